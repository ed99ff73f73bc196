#pragma once
// Plays one sound at a time through the default audio output (Qt
// Multimedia; on Debian its GStreamer back-end needs gstreamer1.0-plugins-good
// for MP3). The audio back-end starts on the first play, not before.
//
//   auto* player = new kelo::VoicePlayer(this);
//   connect(player, &kelo::VoicePlayer::finished, this, &Notices::next);
//   connect(player, &kelo::VoicePlayer::failed, this, &Notices::skip);
//   if (auto r = player->playAsset(kelo::bgmAssetPath(u"bgm/cashok.mp3"_s)); !r) skip(r.error().message);
//
// Every play ends in exactly one of finished() and failed(), unless stop()
// or a new play comes first; errors known at once (a missing asset or file)
// are returned instead.
#include "utils/result.h"

#include <QObject>
#include <QString>

#include <memory>

class QAudioOutput;
class QFile;
class QMediaPlayer;

namespace kelo {

class VoicePlayer : public QObject {
    Q_OBJECT
public:
    enum FileAfterPlay { KeepFile, RemoveWhenDone };

    explicit VoicePlayer(QObject* parent = nullptr);
    ~VoicePlayer() override;

    // An asset by its path below the application ("assets/bgm/cashok.mp3").
    Result<void> playAsset(const QString& assetPath, double rate = 1.0);
    // A file on disk (a merged announcement); RemoveWhenDone deletes it once
    // it has played, failed or been replaced.
    Result<void> playFile(const QString& filePath, double rate = 1.0, FileAfterPlay after = KeepFile);
    // Ends the current sound without a signal.
    void stop();
    bool isPlaying() const { return playing_; }
    // How far the last sound got, in milliseconds of the stream.
    qint64 playedMs() const { return playedMs_; }

signals:
    void started();
    void finished();
    void failed(const QString& error);

private:
    void ensurePlayer();
    void start(double rate);
    void release();
    void end(bool ok, const QString& error = {});

    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    std::unique_ptr<QFile> asset_;
    QString removeAfter_;
    bool playing_ = false;
    double rate_ = 1.0;
    bool rateApplied_ = false;
    qint64 playedMs_ = 0;
};

}  // namespace kelo
