#include "utils/voice/voice_assets.h"
#include "utils/voice/voice_player.h"

#include "support/test_support.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// What a run of MPEG audio frames says about itself.
struct Stream {
    QString error;  // empty: the bytes are frames and nothing else
    int frames = 0;
    int version = 0;  // 1, 2 (MPEG-2) or 25 (MPEG-2.5)
    int layer = 0;
    int sampleRate = 0;
    int bitrateKbps = 0;  // the same in every frame, else -1
    bool mono = true;
    bool infoFrame = false;  // a Xing/Info header frame (it carries the length of one clip)
};

Stream scan(const QByteArray& b) {
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    static const int kL3v1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kL3v2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    Stream s;
    if (b.startsWith("ID3")) s.error = u"ID3v2 tag"_s;
    qsizetype at = 0;
    while (s.error.isEmpty() && at < b.size()) {
        if (b.size() - at < 4) {
            s.error = u"trailing bytes"_s;
            break;
        }
        const auto* h = reinterpret_cast<const unsigned char*>(b.constData() + at);
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) {
            s.error = b.mid(at, 3) == "TAG" ? u"ID3v1 tag"_s : u"no frame sync at %1"_s.arg(at);
            break;
        }
        const int v = (h[1] >> 3) & 3, layerBits = (h[1] >> 1) & 3;
        const int bri = h[2] >> 4, sri = (h[2] >> 2) & 3, pad = (h[2] >> 1) & 1, mode = h[3] >> 6;
        if (v == 1 || layerBits != 1 || bri == 0 || bri == 15 || sri == 3) {
            s.error = u"not an MPEG Layer III frame at %1"_s.arg(at);
            break;
        }
        const int version = v == 3 ? 1 : v == 2 ? 2 : 25;
        const int kbps = version == 1 ? kL3v1[bri] : kL3v2[bri];
        const int rate = kRates[version == 1 ? 0 : version == 2 ? 1 : 2][sri];
        if (s.frames == 0) {
            s.version = version;
            s.layer = 3;
            s.sampleRate = rate;
            s.bitrateKbps = kbps;
            const qsizetype side = version == 1 ? (mode == 3 ? 17 : 32) : (mode == 3 ? 9 : 17);
            const QByteArray tag = b.mid(at + 4 + side, 4);
            s.infoFrame = tag == "Xing" || tag == "Info";
        } else if (version != s.version || rate != s.sampleRate) {
            s.error = u"format changes at frame %1"_s.arg(s.frames);
            break;
        } else if (kbps != s.bitrateKbps) {
            s.bitrateKbps = -1;
        }
        s.mono = s.mono && mode == 3;
        const int length = (version == 1 ? 144000 : 72000) * kbps / rate + pad;
        if (at + length > b.size()) {
            s.error = u"cut frame at %1"_s.arg(at);
            break;
        }
        at += length;
        ++s.frames;
    }
    return s;
}

QStringList allClips() {
    QStringList paths;
    for (const QString& root : {u":/assets/bgm"_s, u":/assets/bgm_en"_s}) {
        QDirIterator it(root, {u"*.mp3"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) paths << it.next().mid(2);  // "assets/..."
    }
    paths.sort();
    return paths;
}

QByteArray bytesOf(const QString& assetPath) {
    auto r = loadAsset(assetPath);
    EXPECT_TRUE(r) << assetPath.toStdString();
    return r ? *r : QByteArray();
}

TEST(VoiceAssets, every_named_sound_ships_in_both_sets) {
    QStringList needed;
    for (const QString& s : bgmEnglishSounds()) needed << u"assets/bgm/"_s + s << u"assets/bgm_en/"_s + s;
    needed << u"assets/bgm/ding.mp3"_s << u"assets/bgm/order_calling.mp3"_s
           << u"assets/bgm_en/order_calling_prefix.mp3"_s << u"assets/bgm_en/order_calling_suffix.mp3"_s;
    for (int d = 0; d < 10; ++d) needed << u"assets/bgm/money/%1.mp3"_s.arg(d) << u"assets/bgm_en/money/%1.mp3"_s.arg(d);
    for (char c = 'a'; c <= 'z'; ++c) needed << u"assets/bgm/letter/"_s + QLatin1Char(c) + u".mp3";
    for (const QString& path : needed) EXPECT_TRUE(QFile::exists(assetResourcePath(path))) << path.toStdString();
    EXPECT_EQ(bgmEnglishSounds().size(), 22);
    // Nothing ships that no code names.
    needed.sort();
    EXPECT_EQ(allClips(), needed);
}

TEST(VoiceAssets, every_clip_has_the_one_format_that_joins_cleanly) {
    const QStringList clips = allClips();
    ASSERT_GT(clips.size(), 90);
    for (const QString& path : clips) {
        const QByteArray bytes = bytesOf(path);
        const Stream s = scan(bytes);
        EXPECT_TRUE(s.error.isEmpty()) << path.toStdString() << ": " << s.error.toStdString();
        EXPECT_EQ(s.version, 2) << path.toStdString();
        EXPECT_EQ(s.sampleRate, 22050) << path.toStdString();
        EXPECT_EQ(s.bitrateKbps, 48) << path.toStdString();  // constant bit rate
        EXPECT_TRUE(s.mono) << path.toStdString();
        EXPECT_FALSE(s.infoFrame) << path.toStdString();
        // Between a short letter and a long notice: 0.2 s to 6 s of sound.
        EXPECT_GE(s.frames, 8) << path.toStdString();
        EXPECT_LE(s.frames, 230) << path.toStdString();
    }
}

TEST(VoiceAssets, english_recordings_replace_chinese_ones_only_in_english) {
    EXPECT_EQ(bgmAsset(u"bgm/cashok.mp3"_s, AppLocale::en), u"bgm_en/cashok.mp3");
    EXPECT_EQ(bgmAsset(u"bgm/reserve/desk_order_success.mp3"_s, AppLocale::en), u"bgm_en/reserve/desk_order_success.mp3");
    EXPECT_EQ(bgmAsset(u"bgm/ding.mp3"_s, AppLocale::en), u"bgm/ding.mp3");
    EXPECT_EQ(bgmAsset(u"bgm/order_calling.mp3"_s, AppLocale::en), u"bgm/order_calling.mp3");
    EXPECT_EQ(bgmAsset(u"sounds/cashok.mp3"_s, AppLocale::en), u"sounds/cashok.mp3");
    EXPECT_EQ(bgmAsset(u"bgm/cashok.mp3"_s, AppLocale::zh), u"bgm/cashok.mp3");
    EXPECT_EQ(bgmAsset(u"bgm/ding.mp3"_s, AppLocale::zh), u"bgm/ding.mp3");
    EXPECT_EQ(bgmAssetPath(u"bgm/cashok.mp3"_s, AppLocale::en), u"assets/bgm_en/cashok.mp3");
}

TEST(VoiceAssets, order_calling_sequence_names_platform_characters_and_ending) {
    EXPECT_EQ(orderCallingBgmAssetPaths(9, u"A12", AppLocale::zh),
              (QStringList{u"assets/bgm/order_calling_meituan.mp3"_s, u"assets/bgm/letter/a.mp3"_s,
                           u"assets/bgm/money/1.mp3"_s, u"assets/bgm/money/2.mp3"_s, u"assets/bgm/order_calling.mp3"_s}));
    EXPECT_EQ(orderCallingBgmAssetPaths(9, u"A12", AppLocale::en),
              (QStringList{u"assets/bgm_en/order_calling_meituan.mp3"_s, u"assets/bgm_en/order_calling_prefix.mp3"_s,
                           u"assets/bgm/letter/a.mp3"_s, u"assets/bgm_en/money/1.mp3"_s, u"assets/bgm_en/money/2.mp3"_s,
                           u"assets/bgm_en/order_calling_suffix.mp3"_s}));
    EXPECT_EQ(orderCallingBgmAssetPaths(10, u"7", AppLocale::zh).first(), u"assets/bgm/order_calling_elm.mp3");
    EXPECT_EQ(orderCallingBgmAssetPaths(18, u"7", AppLocale::en).first(), u"assets/bgm_en/order_calling_jd.mp3");
    // Other platforms and orders without one start with the code.
    for (std::optional<qint64> source : {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(11)}) {
        EXPECT_EQ(orderCallingBgmAssetPaths(source, u"b0", AppLocale::zh),
                  (QStringList{u"assets/bgm/letter/b.mp3"_s, u"assets/bgm/money/0.mp3"_s, u"assets/bgm/order_calling.mp3"_s}));
    }
    EXPECT_EQ(orderCallingBgmAssetPaths(std::nullopt, u"", AppLocale::en),
              (QStringList{u"assets/bgm_en/order_calling_prefix.mp3"_s, u"assets/bgm_en/order_calling_suffix.mp3"_s}));
    // Every clip of a code of digits and letters exists.
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        for (const QString& p : orderCallingBgmAssetPaths(18, u"Zz09876543210", locale))
            EXPECT_TRUE(QFile::exists(assetResourcePath(p))) << p.toStdString();
    }
}

TEST(VoiceAssets, merge_joins_clip_bytes_into_a_new_file_of_its_own) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(u"voice"_s);
    const QStringList clips = orderCallingBgmAssetPaths(9, u"A12", AppLocale::zh);

    const Result<QString> first = fileMerge(clips, folder);
    ASSERT_TRUE(first) << first.error().message.toStdString();
    EXPECT_TRUE(first->startsWith(folder + u"/call-")) << first->toStdString();
    QFile merged(*first);
    ASSERT_TRUE(merged.open(QIODevice::ReadOnly));
    const QByteArray bytes = merged.readAll();

    QByteArray expected;
    int frames = 0;
    for (const QString& clip : clips) {
        expected += bytesOf(clip);
        frames += scan(bytesOf(clip)).frames;
    }
    EXPECT_EQ(bytes, expected);  // byte for byte, no re-encoding
    const Stream s = scan(bytes);
    EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    EXPECT_EQ(s.frames, frames);
    EXPECT_EQ(s.bitrateKbps, 48);
    EXPECT_FALSE(s.infoFrame);  // nothing that would cut playback after the first clip
    EXPECT_EQ(QFileInfo(*first).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // A second announcement does not overwrite one that may still play.
    const Result<QString> second = fileMerge(orderCallingBgmAssetPaths(9, u"B7", AppLocale::en), folder);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(QFile::exists(*first));
    EXPECT_TRUE(QFile::exists(*second));
}

TEST(VoiceAssets, merge_fails_on_a_missing_clip_and_writes_nothing) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"voice"_s);
    // "-" has no letter clip.
    const Result<QString> r = fileMerge(orderCallingBgmAssetPaths(9, u"A-1", AppLocale::zh), folder);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, Error::Kind::Io);
    EXPECT_TRUE(r.error().message.contains(u"assets/bgm/letter/-.mp3"));
    EXPECT_TRUE(QDir(folder).isEmpty());

    const Result<QString> none = fileMerge({}, folder);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, u"");
}

TEST(VoiceAssets, merge_clears_leftovers_of_earlier_runs) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"voice"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString old = folder + u"/call-old123.mp3", recent = folder + u"/call-new123.mp3",
                  other = folder + u"/notes.txt";
    for (const QString& p : {old, recent, other}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(fileMerge({u"assets/bgm/ding.mp3"_s}, folder));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(recent));  // may still be playing
    EXPECT_TRUE(QFile::exists(other));
}

TEST(VoicePlayer, refuses_sounds_that_do_not_exist_without_starting) {
    VoicePlayer player;
    const Result<void> asset = player.playAsset(u"assets/bgm/nothing.mp3"_s);
    ASSERT_FALSE(asset);
    EXPECT_EQ(asset.error().kind, Error::Kind::Io);
    EXPECT_FALSE(player.playFile(u"/nonexistent/call.mp3"_s));
    EXPECT_FALSE(player.isPlaying());
}

}  // namespace

namespace {

// An MPEG-2 Layer III frame at 22050 Hz holds 576 samples.
qint64 lengthMs(const QByteArray& mp3) { return qint64(scan(mp3).frames) * 576 * 1000 / 22050; }

// What one play of a VoicePlayer did.
struct Played {
    int started = 0, finished = 0, failed = 0;
    qint64 startedAt = -1, endedAt = -1;
    QString error;
    // The stream's position against the wall clock, both taken as the player
    // reported its progress.
    struct Sample {
        qint64 wallMs, positionMs;
    };
    std::vector<Sample> samples;
    // A machine without a sound server may play into an output that does not
    // keep time: the stream then runs through at decoding speed and reports
    // no progress, and nothing about its rate or its clips can be told.
    bool keptTime() const { return !samples.empty(); }
};

Played playToEnd(VoicePlayer& player, const std::function<Result<void>()>& play) {
    Played p;
    QElapsedTimer clock;
    clock.start();
    QObject guard;
    QObject::connect(&player, &VoicePlayer::started, &guard, [&] {
        ++p.started;
        p.startedAt = clock.elapsed();
    });
    QObject::connect(&player, &VoicePlayer::finished, &guard, [&] {
        ++p.finished;
        p.endedAt = clock.elapsed();
    });
    QObject::connect(&player, &VoicePlayer::failed, &guard, [&](const QString& e) {
        ++p.failed;
        p.error = e;
    });
    const Result<void> r = play();
    EXPECT_TRUE(r) << (r ? "" : r.error().message.toStdString());
    if (auto* media = player.findChild<QMediaPlayer*>()) {
        QObject::connect(media, &QMediaPlayer::positionChanged, &guard, [&, media] {
            if (media->position() > 0) p.samples.push_back({clock.elapsed(), media->position()});
        });
    }
    test::waitFor([&] { return p.finished + p.failed > 0; }, 30s);
    test::spin(100ms);  // nothing more arrives
    return p;
}

// No speaker is needed: the audio output plays into whatever sink the
// machine has, and the stream position says how much was decoded and played.
TEST(VoicePlayer, a_merged_announcement_plays_every_clip_as_one_stream) {
    QTemporaryDir dir;
    const QStringList clips = orderCallingBgmAssetPaths(9, u"A12", AppLocale::zh);
    const Result<QString> file = fileMerge(clips, dir.path());
    ASSERT_TRUE(file);
    QByteArray all;
    for (const QString& c : clips) all += bytesOf(c);
    const qint64 expected = lengthMs(all);

    VoicePlayer player;
    const Played p = playToEnd(player, [&] { return player.playFile(*file, 1.0, VoicePlayer::RemoveWhenDone); });
    EXPECT_EQ(p.started, 1);
    ASSERT_EQ(p.finished, 1) << p.error.toStdString();
    EXPECT_EQ(p.failed, 0);
    EXPECT_NEAR(double(player.playedMs()), double(expected), expected * 0.05);
    if (!p.keptTime()) GTEST_SKIP() << "this machine's audio output does not keep time";
    // All five clips, not only the first: a stream that ended at a clip's
    // boundary would have got no further than its first fifth. The last
    // report lags the end by up to a second on a busy machine.
    EXPECT_GE(double(p.samples.back().positionMs), expected * 0.6);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(QFile::exists(*file));  // removed once played
}

TEST(VoicePlayer, an_asset_plays_faster_at_the_calling_rate) {
    const QString clip = u"assets/bgm/no_accepts_orders.mp3"_s;
    const qint64 length = lengthMs(bytesOf(clip));
    ASSERT_GT(length, 2500);

    VoicePlayer player;
    Played p = playToEnd(player, [&] { return player.playAsset(clip, 1.4); });
    ASSERT_EQ(p.finished, 1) << p.error.toStdString();
    EXPECT_NEAR(double(player.playedMs()), double(length), length * 0.05);
    if (!p.keptTime()) GTEST_SKIP() << "this machine's audio output does not keep time";

    // The rate is read off the stream's own progress, well after the start.
    // Timing the whole play instead would count the pipeline's start, which a
    // loaded machine stretches by as much as the rate saves.
    std::erase_if(p.samples, [&](const Played::Sample& s) { return s.positionMs < length * 0.3 || s.positionMs >= length; });
    // A lost rate only makes the play longer and its reports more; too few
    // of them over too short a time is the output not keeping time.
    const double wall = p.samples.size() < 2 ? 0.0 : double(p.samples.back().wallMs - p.samples.front().wallMs);
    if (wall < 300.0) GTEST_SKIP() << "this machine's audio output does not keep time";
    const double rate = double(p.samples.back().positionMs - p.samples.front().positionMs) / wall;
    // 1.0 when the rate was lost.
    EXPECT_NEAR(rate, 1.4, 0.2);
}

}  // namespace
