/*
 * Plays queued notices one after another and feeds booked ones into the same queue when they fall
 * due. startNotice() opens a numbered attempt on the first notice; the sound's signals or the
 * watchdog close it, and the gap timer then releases the sound and starts the next. Handlers
 * ignore a number other than attempt_, so a late report cannot touch the following notice. A
 * notice stays in queue_ until its sound starts, which is what makes a retry possible.
 */
#include "services/mqtt/mqtt_notice_queue.h"

#include "utils/clock.h"
#include "utils/crash/sentry.h"
#include "utils/format/date_format.h"
#include "utils/voice/voice_assets.h"
#include "utils/voice/voice_player.h"

#include <QLoggingCategory>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcMqtt)

namespace kelo {

namespace {

// The notice kinds that the global state and the router make themselves.
constexpr qint64 kNoticeReservation = -5;

// A notice's sound through the application's voice player.
class VoiceNoticeSound final : public NoticeSound {
public:
    explicit VoiceNoticeSound(QObject* parent) : NoticeSound(parent), player_(new VoicePlayer(this)) {
        connect(player_, &VoicePlayer::started, this, &NoticeSound::started);
        connect(player_, &VoicePlayer::finished, this, &NoticeSound::finished);
        connect(player_, &VoicePlayer::failed, this, &NoticeSound::failed);
    }
    Result<void> playAsset(const QString& assetPath, double rate) override { return player_->playAsset(assetPath, rate); }
    Result<void> playFile(const QString& filePath, double rate) override {
        // startNotice() composes the announcement anew for each attempt, so a file removed after
        // one try is not missed by the next.
        return player_->playFile(filePath, rate, VoicePlayer::RemoveWhenDone);
    }
    void stop() override { player_->stop(); }

private:
    VoicePlayer* player_;
};

// An empty result means there is no delivery state to announce, and noticeClip() goes on to the
// clip of the order itself.
QString deliveryStateClip(qint64 deliveryType) {
    switch (deliveryType) {
    case 1: return QStringLiteral("bgm/rider_accept_orders.mp3");
    case 2: return QStringLiteral("bgm/no_accepts_orders.mp3");
    case 3: return QStringLiteral("bgm/abnormal_accept_orders.mp3");
    default: return {};
    }
}

QString spokenOrDing(qint64 voiceType, const char* spoken) {
    return voiceType != 0 ? QLatin1String(spoken) : QStringLiteral("bgm/ding.mp3");
}

}  // namespace

NoticeSoundFactory voiceNoticeSound() {
    return [](QObject* parent) -> NoticeSound* { return new VoiceNoticeSound(parent); };
}

// For kinds 1, 5 and 6 a delivery state wins over the voice type: orderType 1 with deliveryType 2
// gives no_accepts_orders.mp3 even when takeOutVoiceType is 0 and a new order would only ding.
QString noticeClip(const MqttNoticeInfo& n, const PushVoiceSettings& v) {
    const QString delivery = deliveryStateClip(n.deliveryType.value_or(0));
    switch (n.orderType) {
    case 0:
        if (n.status == 40) {
            if (v.selfFetchFinishVoiceType == 0) return QStringLiteral("bgm/ding.mp3");
            return v.selfFetchFinishVoiceTextType == 1 ? QStringLiteral("bgm/selffetch_order_success1.mp3")
                                                       : QStringLiteral("bgm/selffetch_order_success2.mp3");
        }
        return spokenOrDing(v.selfFetchVoiceType, "bgm/selffetch_order.mp3");
    case 1:
        if (!delivery.isEmpty()) return delivery;
        return spokenOrDing(v.takeOutVoiceType, "bgm/takeout_order.mp3");
    case 2: return spokenOrDing(v.eatInVoiceType, "bgm/eatin_order.mp3");
    case 3: return spokenOrDing(v.paycodeVoiceType, "bgm/paycode.mp3");
    case 5:
    case 6:
        if (!delivery.isEmpty()) return delivery;
        if (v.thirdPartyTakeOutVoiceType == 0) return QStringLiteral("bgm/ding.mp3");
        // An absent source counts as 0 and so takes the default clip.
        switch (n.vazovevSource.value_or(0)) {
        case 9: return QStringLiteral("bgm/takeout_meituan.mp3");
        case 10: return QStringLiteral("bgm/takeout_elm.mp3");
        default: return QStringLiteral("bgm/takeout_jd.mp3");
        }
    case kNoticeReservation:
        return n.status == 10 ? QStringLiteral("bgm/reserve/desk_order_success.mp3")
                              : QStringLiteral("bgm/reserve/desk_order_cancel.mp3");
    case MqttNoticeInfo::kOffline: return QStringLiteral("bgm/offline.mp3");
    case MqttNoticeInfo::kCashReceived: return QStringLiteral("bgm/cashok.mp3");
    default: return {};
    }
}

MqttNoticeQueue::MqttNoticeQueue(MqttNoticeSettings settings, MqttNoticeHooks hooks, QObject* parent)
    : QObject(parent), settings_(settings), hooks_(std::move(hooks)) {
    // The defaults are filled in once here because calling an empty std::function throws; later
    // code calls the hooks unchecked. An empty mergeDir stays, as getOrderCallingBgm() tests for
    // it.
    if (!hooks_.sound) hooks_.sound = voiceNoticeSound();
    if (!hooks_.now) hooks_.now = [] { return kelo::Clock::now(); };
    if (!hooks_.reportWarning) {
        hooks_.reportWarning = [](const Json& data, const QString& message) { sentryCaptureWarning(data, message); };
    }
    watchdog_ = new QTimer(this);
    watchdog_->setSingleShot(true);
    // One timer serves both bounds, and started_ tells which of them ran out: before the start the
    // notice may be retried, after it the clip is only stopped.
    connect(watchdog_, &QTimer::timeout, this, [this] {
        if (started_) {
            onStuck(attempt_);
        } else {
            onFailed(attempt_, QStringLiteral("the notice's sound did not start in time"));
        }
    });
    gapTimer_ = new QTimer(this);
    gapTimer_->setSingleShot(true);
    // playing_ must be cleared first, since startNotice() returns at once while it is set. With an
    // empty queue it stays false, and the next outside call starts playing.
    connect(gapTimer_, &QTimer::timeout, this, [this] {
        releaseSound();
        playing_ = false;
        startNotice();
    });
    bookTimer_ = new QTimer(this);
    connect(bookTimer_, &QTimer::timeout, this, &MqttNoticeQueue::bookTick);
}

// Disconnecting before the stop keeps a signal raised by stopping from reaching a queue that is
// being destroyed.
MqttNoticeQueue::~MqttNoticeQueue() {
    if (sound_) {
        sound_->disconnect(this);
        sound_->stop();
    }
}

void MqttNoticeQueue::append(const MqttNoticeInfo& notice, bool booked) {
    (booked ? booked_ : queue_).append(notice);
}

void MqttNoticeQueue::startNotice() {
    if (playing_ || queue_.isEmpty()) return;
    // Set before anything can wait, so one notice is prepared at a time.
    playing_ = true;
    started_ = false;
    // A copy, because the notice leaves queue_ once its sound starts while later signals and
    // warnings still need it.
    current_ = queue_.first();
    // The counter only grows, so a number is not used again after attempt_ has gone back to 0, and
    // 0 itself stays free for "none open".
    const quint64 attempt = ++lastAttempt_;
    attempt_ = attempt;

    const bool calling = current_.orderType == MqttNoticeInfo::kOrderCalled;
    const double rate = calling ? 1.4 : 1.0;
    QString sound;
    if (calling) {
        auto file = getOrderCallingBgm(current_);
        if (!file) {
            onFailed(attempt, file.error().message);
            return;
        }
        sound = *file;
    } else {
        const QString clip = noticeClip(current_, voice);
        if (clip.isEmpty()) {
            onFailed(attempt, QStringLiteral("no clip for the notice kind %1").arg(current_.orderType));
            return;
        }
        sound = bgmAssetPath(clip);
    }

    NoticeSound* s = hooks_.sound(this);
    sound_ = s;
    currentSound_ = sound;
    currentRate_ = rate;
    connect(s, &NoticeSound::started, this, [this, attempt] { onStarted(attempt); });
    connect(s, &NoticeSound::finished, this, [this, attempt] { onFinished(attempt); });
    connect(s, &NoticeSound::failed, this, [this, attempt](const QString& e) { onFailed(attempt, e); });
    // Started before the play call: if the sound reports its start from within that call,
    // onStarted() replaces this bound with the play bound, which a later start here would
    // overwrite.
    watchdog_->start(settings_.startTimeout);
    const Result<void> played = calling ? s->playFile(sound, rate) : s->playAsset(sound, rate);
    // If failed() was already emitted during the call, attempt_ is 0 by now and this second report
    // is ignored.
    if (!played) onFailed(attempt, played.error().message);
}

void MqttNoticeQueue::onStarted(quint64 attempt) {
    // The started_ check keeps a repeated signal from removing a second notice from the queue.
    if (attempt != attempt_ || started_) return;
    started_ = true;
    // Played: the notice leaves the queue.
    if (!queue_.isEmpty()) queue_.removeFirst();
    headFailures_ = 0;
    watchdog_->start(settings_.playTimeout);
    emit noticeStarted(current_, currentSound_, currentRate_);
}

void MqttNoticeQueue::onFinished(quint64 attempt) {
    if (attempt != attempt_) return;
    // Without this the notice would stay first in the queue and be played again.
    if (!started_) onStarted(attempt);  // a sound too short to be seen playing
    next();
}

void MqttNoticeQueue::onStuck(quint64 attempt) {
    if (attempt != attempt_) return;
    qCWarning(lcMqtt).noquote() << "KELO MQTT:: a notice's sound did not end in time; it is stopped";
    warn(current_, QStringLiteral("the notice's sound did not end in time"));
    next();
}

void MqttNoticeQueue::onFailed(quint64 attempt, const QString& error) {
    if (attempt != attempt_) return;
    // A notice that had started is already out of the queue, so counting its failure would charge
    // the one behind it.
    const bool wasStarted = started_;
    // Closing the attempt first makes further reports from the same sound stale.
    attempt_ = 0;
    watchdog_->stop();
    releaseSound();
    playing_ = false;
    qCWarning(lcMqtt).noquote() << "KELO MQTT:: notice failed -" << error;
    warn(current_, error);
    if (!wasStarted && !queue_.isEmpty()) {
        // The notice stays first for another try, unless it has had its tries.
        if (++headFailures_ >= settings_.maxAttempts) {
            // With maxAttempts 3, the first two failures leave the notice in place and the third
            // removes it; the count then restarts for its successor.
            const MqttNoticeInfo dropped = queue_.takeFirst();
            headFailures_ = 0;
            qCWarning(lcMqtt).noquote() << "KELO MQTT:: notice dropped after" << settings_.maxAttempts << "failures";
            emit noticeDropped(dropped, error);
        }
    }
    // Whatever failed, the queue goes on after the pause.
    if (!queue_.isEmpty()) {
        // Set again for the length of the pause, so that a startNotice() call from outside cannot
        // cut it short.
        playing_ = true;
        gapTimer_->start(settings_.gap);
    }
}

// playing_ stays true until the gap timer fires, even when the queue is empty, so a notice
// appended meanwhile also waits out the pause.
void MqttNoticeQueue::next() {
    attempt_ = 0;
    watchdog_->stop();
    if (sound_) {
        sound_->disconnect(this);
        sound_->stop();
    }
    // The player is released after the pause, then the next notice plays.
    gapTimer_->start(settings_.gap);
}

void MqttNoticeQueue::releaseSound() {
    if (!sound_) return;
    NoticeSound* s = sound_;
    sound_ = nullptr;
    s->disconnect(this);
    s->stop();
    // Deletion is deferred because this can run inside a signal of the same sound, by way of
    // onFailed().
    s->deleteLater();
}

void MqttNoticeQueue::warn(const MqttNoticeInfo& notice, const QString& error) {
    const Json data = Json::object({
        {QStringLiteral("topic"), Json(QStringLiteral("mqtt notice error"))},
        {QStringLiteral("stack"), Json(sentryCurrentStackTrace())},
        {QStringLiteral("info"), Json(QString::fromUtf8(Json::write(notice.toJson())))},
    });
    hooks_.reportWarning(data, error);
}

Result<QString> MqttNoticeQueue::getOrderCallingBgm(const MqttNoticeInfo& notice) const {
    const QStringList clips = orderCallingBgmAssetPaths(notice.vazovevSource, notice.price.value_or(QString()));
    return hooks_.mergeDir.isEmpty() ? fileMerge(clips) : fileMerge(clips, hooks_.mergeDir);
}

void MqttNoticeQueue::startBookOrderNoticeLoop() {
    bookTimer_->start(settings_.bookLoopInterval);
}

void MqttNoticeQueue::stopBookOrderNoticeLoop() {
    bookTimer_->stop();
}

bool MqttNoticeQueue::bookLoopRunning() const {
    return bookTimer_->isActive();
}

void MqttNoticeQueue::bookTick() {
    const qint64 now = hooks_.now().toMSecsSinceEpoch();
    bool moved = false;
    QList<MqttNoticeInfo> waiting;
    for (const MqttNoticeInfo& n : std::as_const(booked_)) {
        auto bookedAt = parseDateTime(n.bookTime.value_or(QString()));
        if (!bookedAt) {
            // It can never be scheduled; the others still are.
            qCWarning(lcMqtt).noquote() << "KELO MQTT:: a booked notice without a readable booked time is dropped";
            warn(n, QStringLiteral("unreadable booked time: ") + n.bookTime.value_or(QString()));
            emit noticeDropped(n, bookedAt.error().message);
            continue;
        }
        // Minutes; kinds other than 0 and 1 share the third-party span.
        const qint64 lead = n.orderType == 0   ? voice.selfFetchBookTimeSpan
                            : n.orderType == 1 ? voice.takeOutBookTimeSpan
                                               : voice.thirdPartyTakeOutBookTimeSpan;
        // Due 5 seconds ahead of the lead: booked for 12:00:00 with a lead of 30, it moves at the
        // first turn from 11:29:55 on. A booked time already past is due at once.
        if (now >= bookedAt->toMSecsSinceEpoch() - lead * 60000 - 5000) {
            queue_.append(n);
            moved = true;
        } else {
            waiting.append(n);
        }
    }
    booked_ = std::move(waiting);
    // Called once after the whole pass; if a notice is playing this does nothing, and the gap
    // timer reaches the moved ones later.
    if (moved) startNotice();
}

}  // namespace kelo

#include "moc_mqtt_notice_queue.cpp"
