#include "utils/voice/voice_player.h"

#include "utils/voice/voice_assets.h"

#include <algorithm>

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcVoice)

namespace kelo {

VoicePlayer::VoicePlayer(QObject* parent) : QObject(parent) {}

VoicePlayer::~VoicePlayer() {
    if (player_) player_->disconnect(this);
    release();
}

void VoicePlayer::ensurePlayer() {
    if (player_) return;
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        if (state == QMediaPlayer::PlayingState && playing_) emit started();
    });
    // Qt 6.4's GStreamer back-end loses a rate that is set before the stream's
    // length is known (its seek fails unseen) and then ignores the same rate
    // set again; once the length is there the rate is set anew.
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        if (!playing_ || rateApplied_ || duration <= 0 || rate_ == 1.0) return;
        rateApplied_ = true;
        player_->setPlaybackRate(1.0);
        player_->setPlaybackRate(rate_);
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (!playing_) return;
        if (status == QMediaPlayer::EndOfMedia) end(true);
        else if (status == QMediaPlayer::InvalidMedia) end(false, player_->errorString());
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        if (playing_) end(false, text.isEmpty() ? QStringLiteral("playback failed") : text);
    });
}

Result<void> VoicePlayer::playAsset(const QString& assetPath, double rate) {
    auto file = std::make_unique<QFile>(assetResourcePath(assetPath));
    if (!file->open(QIODevice::ReadOnly)) return Error::io(QStringLiteral("missing sound asset: ") + assetPath);
    stop();
    ensurePlayer();
    asset_ = std::move(file);
    // The URL only tells the back-end what the stream is.
    player_->setSourceDevice(asset_.get(), QUrl(QStringLiteral("qrc:/") + assetPath));
    start(rate);
    return {};
}

Result<void> VoicePlayer::playFile(const QString& filePath, double rate, FileAfterPlay after) {
    if (!QFileInfo(filePath).isFile()) return Error::io(QStringLiteral("no sound file: ") + filePath);
    stop();
    ensurePlayer();
    if (after == RemoveWhenDone) removeAfter_ = filePath;
    player_->setSource(QUrl::fromLocalFile(filePath));
    start(rate);
    return {};
}

void VoicePlayer::start(double rate) {
    playing_ = true;
    rate_ = rate;
    rateApplied_ = false;
    playedMs_ = 0;
    player_->setPlaybackRate(rate);
    qCDebug(lcVoice) << "playing" << player_->source() << "at" << rate;
    player_->play();
}

void VoicePlayer::stop() {
    playing_ = false;
    if (player_) player_->stop();
    release();
}

void VoicePlayer::release() {
    if (player_) player_->setSourceDevice(nullptr);
    asset_.reset();
    if (!removeAfter_.isEmpty()) {
        QFile::remove(removeAfter_);
        removeAfter_.clear();
    }
}

void VoicePlayer::end(bool ok, const QString& error) {
    playing_ = false;
    // At the end of the stream it has played through; the position the player
    // last took can lag behind by a second when the machine is busy.
    playedMs_ = ok ? std::max(player_->position(), player_->duration()) : player_->position();
    // Released from the event loop: the player is still inside its signal.
    QMetaObject::invokeMethod(this, [this] {
        if (!playing_) release();
    }, Qt::QueuedConnection);
    if (ok) {
        emit finished();
    } else {
        qCWarning(lcVoice) << "playback failed:" << error;
        emit failed(error);
    }
}

}  // namespace kelo

#include "moc_voice_player.cpp"
