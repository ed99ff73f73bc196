#pragma once
// The voice notices of the push client: new orders, delivery states, finished
// pickups, table reservations, order calling, the payment-received sound and
// the offline warning. Notices are played one at a time, oldest first, each
// with a player of its own and a pause after it; booked orders wait in a list
// of their own until shortly before their booked time.
//
// A clip that never starts or always fails does not hold up the queue: the
// start is bounded in time, a notice that failed `maxAttempts` times is
// dropped, and a clip that never reports its end is stopped after
// `playTimeout`.
//
//   queue.append(notice, notice.isBook);  // the push router, the global state
//   queue.startNotice();
#include "request/models/push_models.h"
#include "services/mqtt/push_voice_settings.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>

class QTimer;

namespace kelo {

// One notice's sound. Each play ends in exactly one of finished() and
// failed(), after started(), unless it fails at once (an error returned) or
// is stopped.
class NoticeSound : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // An asset by its path below the application ("assets/bgm/ding.mp3").
    virtual Result<void> playAsset(const QString& assetPath, double rate) = 0;
    // A composed announcement on disk; the file is removed once it has played.
    virtual Result<void> playFile(const QString& filePath, double rate) = 0;
    virtual void stop() = 0;

signals:
    void started();
    void finished();
    void failed(const QString& error);
};

// Makes the sound of one notice; the default plays through kelo::VoicePlayer.
using NoticeSoundFactory = std::function<NoticeSound*(QObject* parent)>;
NoticeSoundFactory voiceNoticeSound();

struct MqttNoticeSettings {
    // The pause after each notice before the next one.
    std::chrono::milliseconds gap{1500};
    // How long a clip may take to start, and to play once started.
    std::chrono::milliseconds startTimeout{10000};
    std::chrono::milliseconds playTimeout{60000};
    // A notice that failed this many times in a row is dropped.
    int maxAttempts = 3;
    // The booked-order loop.
    std::chrono::milliseconds bookLoopInterval{5000};
};

// The clip of a notice below "assets/", in its Chinese form ("bgm/ding.mp3");
// the player takes the recording of the current language. Empty for the
// order-calling notice (its announcement is composed) and for a kind that has
// no clip.
QString noticeClip(const MqttNoticeInfo& notice, const PushVoiceSettings& voice);

// What the notice queue uses of its surroundings; each empty one has a default.
struct MqttNoticeHooks {
    NoticeSoundFactory sound;                // voiceNoticeSound()
    std::function<QDateTime()> now;          // the current local time
    // The crash reporter's warning (data, message).
    std::function<void(const Json& data, const QString& message)> reportWarning;
    // Where composed announcements are written; empty: the voice cache folder.
    QString mergeDir;
};

class MqttNoticeQueue : public QObject {
    Q_OBJECT
public:
    using Hooks = MqttNoticeHooks;

    explicit MqttNoticeQueue(MqttNoticeSettings settings = {}, MqttNoticeHooks hooks = {}, QObject* parent = nullptr);
    ~MqttNoticeQueue() override;

    PushVoiceSettings voice;

    // Appends a notice to the playing queue, or a booked one to the list
    // that the booked-order loop watches. Playing starts with startNotice().
    void append(const MqttNoticeInfo& notice, bool booked = false);
    // Plays the first queued notice unless one is playing.
    void startNotice();
    // The path of the composed calling announcement of an order-calling notice.
    Result<QString> getOrderCallingBgm(const MqttNoticeInfo& notice) const;

    // (Re)starts the booked-order loop; stop ends it.
    void startBookOrderNoticeLoop();
    void stopBookOrderNoticeLoop();
    bool bookLoopRunning() const;
    // One turn of the loop: booked notices whose time has come move to the queue.
    void bookTick();

    const QList<MqttNoticeInfo>& noticeQueue() const { return queue_; }
    const QList<MqttNoticeInfo>& bookNoticeList() const { return booked_; }
    bool isPlaying() const { return playing_; }
    const MqttNoticeSettings& settings() const { return settings_; }

signals:
    // A notice's sound has started (its clip, or the composed file).
    void noticeStarted(const kelo::MqttNoticeInfo& notice, const QString& sound, double rate);
    // A notice given up after its attempts, or a booked one that cannot be scheduled.
    void noticeDropped(const kelo::MqttNoticeInfo& notice, const QString& error);

private:
    void onStarted(quint64 attempt);
    void onFinished(quint64 attempt);
    void onFailed(quint64 attempt, const QString& error);
    void onStuck(quint64 attempt);
    // Ends the current sound and, after the pause, plays the next notice.
    void next();
    void releaseSound();
    void warn(const MqttNoticeInfo& notice, const QString& error);

    MqttNoticeSettings settings_;
    MqttNoticeHooks hooks_;
    QList<MqttNoticeInfo> queue_;
    QList<MqttNoticeInfo> booked_;
    bool playing_ = false;
    bool started_ = false;
    quint64 attempt_ = 0;      // the current attempt; 0 when none is open
    quint64 lastAttempt_ = 0;
    int headFailures_ = 0;     // failed attempts of the first notice
    MqttNoticeInfo current_;
    QString currentSound_;
    double currentRate_ = 1.0;
    QPointer<NoticeSound> sound_;
    QTimer* watchdog_ = nullptr;  // the start and play bounds
    QTimer* gapTimer_ = nullptr;
    QTimer* bookTimer_ = nullptr;
};

}  // namespace kelo
