// The voice notices: which clip each notice plays, the queue one at a time
// with its pause, sounds that never start, never end or always fail, the
// booked-order loop, and the push client's counters and loops.
#include "i18n/locale_settings.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/mqtt/mqtt_notice_queue.h"
#include "support/test_support.h"
#include "utils/voice/voice_assets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace kelo {
namespace {

using test::spin;
using test::waitFor;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// What a fake sound does when it is played.
enum class Behaviour { plays, failsAtOnce, failsLater, neverStarts, neverEnds };

// One line per play: "asset <path> <rate>" or "file <path> <rate>".
struct SoundLog {
    // The number of entries is also the index of the next play. Rates are written in short form,
    // so 1.0 appears as "1" and 1.4 as "1.4".
    QStringList plays;
    QList<QByteArray> fileBytes;  // the composed files, read when played
    int live = 0;                 // sounds not yet destroyed
    // Asked once for each play, with an index that counts from 0 over all sounds sharing this log,
    // so a test can spoil the first few plays and let the rest succeed.
    std::function<Behaviour(int playIndex)> behaviour = [](int) { return Behaviour::plays; };
};

// A sound that makes no noise: it notes each play in the shared log and then sends the signals its
// behaviour calls for, from timers. The timers have the sound as their context, so a sound
// destroyed early sends nothing more.
class FakeSound final : public NoticeSound {
public:
    FakeSound(QObject* parent, std::shared_ptr<SoundLog> log) : NoticeSound(parent), log_(std::move(log)) { ++log_->live; }
    ~FakeSound() override { --log_->live; }
    Result<void> playAsset(const QString& path, double rate) override { return play(QStringLiteral("asset ") + path, rate); }
    Result<void> playFile(const QString& path, double rate) override {
        QFile f(path);
        // The bytes are read now because the queue removes a composed file once it has been
        // played. A file that cannot be opened is noted as empty bytes.
        log_->fileBytes.append(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        return play(QStringLiteral("file"), rate);
    }
    void stop() override { stopped_ = true; }

private:
    Result<void> play(const QString& what, double rate) {
        // Taken before the play is added, so the first play has index 0.
        const int index = int(log_->plays.size());
        log_->plays << what + QLatin1Char(' ') + QString::number(rate);
        switch (log_->behaviour(index)) {
        // The failure is the return value here, and no signal follows.
        case Behaviour::failsAtOnce: return Error::io(QStringLiteral("no audio device"));
        case Behaviour::failsLater:
            // Here the play is accepted first and the failure comes by signal, with no `started`
            // before it.
            QTimer::singleShot(5ms, this, [this] { emit failed(QStringLiteral("decoder error")); });
            break;
        // Nothing is ever sent, so only the queue's start timeout can end the wait.
        case Behaviour::neverStarts: break;
        // `started` comes but `finished` never does, which leaves the play timeout to end it.
        case Behaviour::neverEnds: QTimer::singleShot(1ms, this, [this] { emit started(); }); break;
        case Behaviour::plays:
            QTimer::singleShot(1ms, this, [this] { emit started(); });
            // A normal sound starts after 1 ms and ends after 10 ms, unless it was stopped in
            // between; then it does not report an end.
            QTimer::singleShot(10ms, this, [this] {
                if (!stopped_) emit finished();
            });
            break;
        }
        return {};
    }
    std::shared_ptr<SoundLog> log_;
    bool stopped_ = false;
};

// Builds a notice from the fields that choose its clip. Those left out stay unset, which is not
// the same as 0.
MqttNoticeInfo notice(qint64 orderType, std::optional<qint64> status = {}, std::optional<qint64> delivery = {},
                      std::optional<qint64> source = {}) {
    MqttNoticeInfo n;
    n.orderType = orderType;
    n.status = status;
    n.deliveryType = delivery;
    n.vazovevSource = source;
    return n;
}

// Short times that still leave the fake sound room: it starts after 1 ms against a limit of 150
// and ends after 10 ms against 200. The tests below rely on the pause of 30 ms and the three
// attempts.
MqttNoticeSettings fastNotices() {
    MqttNoticeSettings s;
    s.gap = 30ms;
    s.startTimeout = 150ms;
    s.playTimeout = 200ms;
    s.maxAttempts = 3;
    s.bookLoopInterval = 20ms;
    return s;
}

// The locale is shared by the whole process, so it is set to Chinese before and after each test;
// otherwise the test that switches to English would change the clips of later ones.
class NoticeQueueTest : public ::testing::Test {
protected:
    void SetUp() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
    void TearDown() override { LocaleSettings::instance().setLocale(AppLocale::zh); }

    std::unique_ptr<MqttNoticeQueue> makeQueue(MqttNoticeSettings settings = fastNotices()) {
        MqttNoticeQueue::Hooks hooks;
        // The hook copies the shared pointer, so a queue keeps writing to the log that was current
        // when it was made. A test that replaces `log` must do so before it calls `makeQueue`.
        hooks.sound = [log = log](QObject* parent) -> NoticeSound* { return new FakeSound(parent, log); };
        // The clock is read from the fixture at each call: a test moves time by assigning `now`.
        // The queue must not outlive the fixture, whose members these hooks use.
        hooks.now = [this] { return now; };
        hooks.reportWarning = [this](const Json& data, const QString& message) {
            warnings << message;
            lastWarning = data;
        };
        hooks.mergeDir = dir.path();
        return std::make_unique<MqttNoticeQueue>(settings, std::move(hooks));
    }

    std::shared_ptr<SoundLog> log = std::make_shared<SoundLog>();
    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    QStringList warnings;
    Json lastWarning;
    QTemporaryDir dir;
};

TEST(NoticeClip, each_kind_plays_the_clip_its_settings_choose) {
    struct Case {
        const char* name;
        MqttNoticeInfo notice;
        std::function<void(PushVoiceSettings&)> set;
        const char* clip;
    };
    const auto none = [](PushVoiceSettings&) {};
    // Some rows show which field wins. A finished pickup (status 40) still dings with
    // `selfFetchVoiceType` at 1, because it has a setting of its own. Type 5 with delivery type 2
    // plays the no-rider clip, whereas with source 9 and no delivery type it is a platform order.
    // A platform order without a source falls back to the same clip as source 18. An empty clip
    // means that there is no fixed recording.
    const std::vector<Case> cases{
        {"pickup, ding", notice(0), none, "bgm/ding.mp3"},
        {"pickup, spoken", notice(0), [](auto& v) { v.selfFetchVoiceType = 1; }, "bgm/selffetch_order.mp3"},
        {"pickup finished, ding", notice(0, 40), [](auto& v) { v.selfFetchVoiceType = 1; }, "bgm/ding.mp3"},
        {"pickup finished, text 1", notice(0, 40), [](auto& v) { v.selfFetchFinishVoiceType = 1; },
         "bgm/selffetch_order_success1.mp3"},
        {"pickup finished, text 2", notice(0, 40),
         [](auto& v) {
             v.selfFetchFinishVoiceType = 1;
             v.selfFetchFinishVoiceTextType = 2;
         },
         "bgm/selffetch_order_success2.mp3"},
        {"delivery, ding", notice(1), none, "bgm/ding.mp3"},
        {"delivery, spoken", notice(1), [](auto& v) { v.takeOutVoiceType = 1; }, "bgm/takeout_order.mp3"},
        {"rider accepted, whatever the voice type", notice(1, {}, 1), none, "bgm/rider_accept_orders.mp3"},
        {"no rider", notice(5, {}, 2), none, "bgm/no_accepts_orders.mp3"},
        {"delivery anomaly", notice(6, {}, 3), none, "bgm/abnormal_accept_orders.mp3"},
        {"dine-in", notice(2), [](auto& v) { v.eatInVoiceType = 2; }, "bgm/eatin_order.mp3"},
        {"pay-code, ding", notice(3), none, "bgm/ding.mp3"},
        {"pay-code, spoken", notice(3), [](auto& v) { v.paycodeVoiceType = 1; }, "bgm/paycode.mp3"},
        {"platform ding", notice(5, {}, {}, 9), none, "bgm/ding.mp3"},
        {"Meituan", notice(5, {}, {}, 9), [](auto& v) { v.thirdPartyTakeOutVoiceType = 1; }, "bgm/takeout_meituan.mp3"},
        {"Ele.me", notice(6, {}, {}, 10), [](auto& v) { v.thirdPartyTakeOutVoiceType = 1; }, "bgm/takeout_elm.mp3"},
        {"JD (18)", notice(6, {}, {}, 18), [](auto& v) { v.thirdPartyTakeOutVoiceType = 1; }, "bgm/takeout_jd.mp3"},
        {"platform unknown", notice(5), [](auto& v) { v.thirdPartyTakeOutVoiceType = 1; }, "bgm/takeout_jd.mp3"},
        {"table booked", notice(-5, 10), none, "bgm/reserve/desk_order_success.mp3"},
        {"table booking cancelled", notice(-5, -1), none, "bgm/reserve/desk_order_cancel.mp3"},
        {"offline", notice(MqttNoticeInfo::kOffline), none, "bgm/offline.mp3"},
        {"cash received", notice(MqttNoticeInfo::kCashReceived), none, "bgm/cashok.mp3"},
        {"order calling is composed", notice(MqttNoticeInfo::kOrderCalled), none, ""},
        {"a kind without a clip", notice(4), none, ""},
    };
    for (const Case& c : cases) {
        // New settings for each row, so that one row's changes do not reach the next.
        PushVoiceSettings v;
        c.set(v);
        EXPECT_EQ(noticeClip(c.notice, v), QLatin1String(c.clip)) << c.name;
    }
    // The English recording replaces every clip but the ding.
    EXPECT_EQ(bgmAssetPath(QStringLiteral("bgm/eatin_order.mp3"), AppLocale::en), QStringLiteral("assets/bgm_en/eatin_order.mp3"));
    EXPECT_EQ(bgmAssetPath(QStringLiteral("bgm/ding.mp3"), AppLocale::en), QStringLiteral("assets/bgm/ding.mp3"));
}

TEST(NoticeVoiceSettings, read_from_the_cash_settings_keep_defaults_for_absent_keys) {
    // Four keys are given and the rest left out. The defaults checked below include the booking
    // spans of 30 minutes for delivery and 5 for pickup, from which the booked-order test works
    // out its times.
    auto v = PushVoiceSettings::fromJson(
        *Json::parse(R"({"paycodeVoiceType":1,"orderCallingCount":3,"eatInOrderVoiceTips":true,"cateLine":1})"));
    ASSERT_TRUE(v) << v.error().message.toStdString();
    EXPECT_EQ(v->paycodeVoiceType, 1);
    EXPECT_EQ(v->orderCallingCount, 3);
    EXPECT_TRUE(v->eatInOrderVoiceTips);
    EXPECT_TRUE(v->takeOutOrderVoiceTips);
    EXPECT_EQ(v->takeOutBookTimeSpan, 30);
    EXPECT_EQ(v->selfFetchBookTimeSpan, 5);
    EXPECT_EQ(v->selfFetchFinishVoiceTextType, 1);
}

// Covers the order of play, the pause, the release of the players and the moment at which the
// voice settings and the language are read.
TEST_F(NoticeQueueTest, plays_in_order_one_at_a_time_with_the_pause_after_each) {
    auto q = makeQueue();
    QList<qint64> startedAt;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(q.get(), &MqttNoticeQueue::noticeStarted, q.get(), [&] { startedAt << clock.elapsed(); });
    q->append(notice(MqttNoticeInfo::kCashReceived));
    q->startNotice();
    // The queue counts as playing as soon as it is started, before the event loop has run and the
    // sound could report its start.
    EXPECT_TRUE(q->isPlaying());
    EXPECT_EQ(q->noticeQueue().size(), 1) << "the notice stays queued until its sound has started";
    // Three more while the first plays; a second start does nothing.
    q->append(notice(1, {}, 1));
    q->append(notice(-5, 10));
    q->append(notice(MqttNoticeInfo::kOffline));
    q->startNotice();
    ASSERT_TRUE(waitFor([&] { return !q->isPlaying(); }, 3s));
    EXPECT_EQ(log->plays, (QStringList{QStringLiteral("asset assets/bgm/cashok.mp3 1"),
                                       QStringLiteral("asset assets/bgm/rider_accept_orders.mp3 1"),
                                       QStringLiteral("asset assets/bgm/reserve/desk_order_success.mp3 1"),
                                       QStringLiteral("asset assets/bgm/offline.mp3 1")}));
    ASSERT_EQ(startedAt.size(), 4);
    // From one start to the next there are about 9 ms of sound, the pause of 30 ms and 1 ms for
    // the next start, some 40 ms in all; 30 is the lower bound.
    for (int i = 1; i < 4; ++i) EXPECT_GE(startedAt[i] - startedAt[i - 1], 30) << "the sound, then the pause";
    EXPECT_TRUE(q->noticeQueue().isEmpty());
    EXPECT_TRUE(warnings.isEmpty());
    // Lets the event loop release the last player before the live ones are counted.
    spin(50ms);
    EXPECT_EQ(log->live, 0) << "each player is released after its notice";

    // English: the recording of the language, the ding unchanged.
    LocaleSettings::instance().setLocale(AppLocale::en);
    log->plays.clear();
    q->append(notice(2));
    q->voice.eatInVoiceType = 1;
    q->append(notice(2));
    // The first notice was added before the value went to 1 and the second after it, yet neither
    // keeps what it was added with: at the start the value is 0, so the first one dings.
    q->voice.eatInVoiceType = 0;  // read when each notice plays
    q->startNotice();
    ASSERT_TRUE(waitFor([&] { return log->plays.size() == 1; }));
    // Changed once the first sound is under way, so only the second notice sees it and plays the
    // spoken clip.
    q->voice.eatInVoiceType = 1;
    ASSERT_TRUE(waitFor([&] { return !q->isPlaying(); }, 3s));
    EXPECT_EQ(log->plays, (QStringList{QStringLiteral("asset assets/bgm/ding.mp3 1"),
                                       QStringLiteral("asset assets/bgm_en/eatin_order.mp3 1")}));
}

// The same queue with its default sound in place of the fake, so that real recordings are loaded
// and played, one from the assets and one composed file.
TEST_F(NoticeQueueTest, the_application_player_plays_a_notice_and_a_call_to_the_end) {
    MqttNoticeQueue::Hooks hooks;  // the default sound: the voice player
    hooks.reportWarning = [this](const Json&, const QString& message) { warnings << message; };
    hooks.mergeDir = dir.path();
    MqttNoticeSettings settings = fastNotices();
    // Real recordings take far longer than the fake's few milliseconds; with the short limits they
    // would count as hanging.
    settings.startTimeout = 10s;
    settings.playTimeout = 20s;
    MqttNoticeQueue q(settings, std::move(hooks));
    QStringList started;
    QObject::connect(&q, &MqttNoticeQueue::noticeStarted, &q,
                     [&](const MqttNoticeInfo&, const QString& sound, double rate) {
                         // A composed file lies in the merge folder under a name the test does not
                         // know, so any such path is noted as "call". With its rate the entry
                         // reads "call 1.4".
                         started << QStringLiteral("%1 %2").arg(sound.startsWith(dir.path()) ? u"call"_s : sound).arg(rate);
                     });
    q.append(notice(MqttNoticeInfo::kCashReceived));
    MqttNoticeInfo call = notice(MqttNoticeInfo::kOrderCalled);
    call.price = QStringLiteral("7");
    q.append(call);
    q.startNotice();
    ASSERT_TRUE(waitFor([&] { return started.size() == 2 && !q.isPlaying(); }, 30s)) << warnings.join(u';').toStdString();
    EXPECT_EQ(started, (QStringList{QStringLiteral("assets/bgm/cashok.mp3 1"), QStringLiteral("call 1.4")}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u';').toStdString();
    // The file may be removed a little after playing has ended, so the event loop gets some time
    // first.
    spin(100ms);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "the composed call is removed once played";
}

TEST_F(NoticeQueueTest, order_calling_plays_the_composed_announcement_faster) {
    auto q = makeQueue();
    MqttNoticeInfo call = notice(MqttNoticeInfo::kOrderCalled, {}, {}, 9);
    // `price` carries the text that is called out. "A12" becomes the clips for a, 1 and 2, between
    // an opening clip chosen by source 9 and the closing order-calling clip.
    call.price = QStringLiteral("A12");
    q->append(call);
    q->startNotice();
    ASSERT_TRUE(waitFor([&] { return !q->isPlaying(); }, 3s));
    ASSERT_EQ(log->plays, QStringList{QStringLiteral("file 1.4")});
    // The announcement is the plain concatenation of the clips' bytes in spoken order, with
    // nothing in between.
    QByteArray expected;
    for (const char* clip : {"assets/bgm/order_calling_meituan.mp3", "assets/bgm/letter/a.mp3", "assets/bgm/money/1.mp3",
                             "assets/bgm/money/2.mp3", "assets/bgm/order_calling.mp3"}) {
        auto bytes = loadAsset(QLatin1String(clip));
        ASSERT_TRUE(bytes) << clip;
        expected += *bytes;
    }
    // `value(0)` gives empty bytes if no file was played, so the check fails instead of reading
    // past the end.
    EXPECT_EQ(log->fileBytes.value(0), expected);
}

// Each bad sound belongs to the first of two notices, and the test passes only if the second one
// still plays. A sound that did not start is tried up to `maxAttempts` times, with a warning each
// time, and then dropped. One that started has had its turn: it is stopped after the play timeout,
// with one warning and no retry.
TEST_F(NoticeQueueTest, sounds_that_fail_or_hang_never_block_the_queue) {
    struct Case {
        const char* name;
        Behaviour bad;
        int playsOfTheBadNotice;  // tries before it is given up or stopped
        int warnings;
    };
    const std::vector<Case> cases{
        {"fails at once", Behaviour::failsAtOnce, 3, 3},
        {"fails while loading", Behaviour::failsLater, 3, 3},
        {"never starts", Behaviour::neverStarts, 3, 3},
        {"starts and never ends", Behaviour::neverEnds, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced before `makeQueue`, which hands the current log to the queue.
        log = std::make_shared<SoundLog>();
        warnings.clear();
        auto q = makeQueue();
        int dropped = 0;
        QObject::connect(q.get(), &MqttNoticeQueue::noticeDropped, q.get(), [&] { ++dropped; });
        // The first notice's sound misbehaves every time; the second one plays.
        log->behaviour = [bad = c.bad, n = c.playsOfTheBadNotice](int index) {
            return index < n ? bad : Behaviour::plays;
        };
        q->append(notice(MqttNoticeInfo::kOffline));
        q->append(notice(MqttNoticeInfo::kCashReceived));
        q->startNotice();
        // The slowest case is the sound that never starts: three waits of 150 ms and the pauses,
        // well within the five seconds.
        ASSERT_TRUE(waitFor([&] { return log->plays.size() == c.playsOfTheBadNotice + 1 && !q->isPlaying(); }, 5s))
            << log->plays.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(log->plays.last(), QStringLiteral("asset assets/bgm/cashok.mp3 1"));
        EXPECT_EQ(log->plays.count(QStringLiteral("asset assets/bgm/offline.mp3 1")), c.playsOfTheBadNotice);
        EXPECT_TRUE(q->noticeQueue().isEmpty());
        // A notice counts as dropped only if none of its attempts started; the endless sound did
        // start.
        EXPECT_EQ(dropped, c.bad == Behaviour::neverEnds ? 0 : 1);
        EXPECT_EQ(warnings.size(), c.warnings);
        EXPECT_EQ(lastWarning.find(u"topic")->toString(), QStringLiteral("mqtt notice error"));
        // The warning carries the notice as JSON text. -2 is the offline kind, so the last warning
        // came from the first notice and not from the one that played.
        EXPECT_TRUE(lastWarning.find(u"info")->toString().contains(QStringLiteral("\"orderType\":-2")));
        EXPECT_FALSE(lastWarning.find(u"stack")->toString().isEmpty());
    }
    // A notice that has no clip at all is given up the same way.
    log = std::make_shared<SoundLog>();
    warnings.clear();
    auto q = makeQueue();
    q->append(notice(4));
    q->append(notice(MqttNoticeInfo::kCashReceived));
    q->startNotice();
    ASSERT_TRUE(waitFor([&] { return log->plays.size() == 1 && !q->isPlaying(); }, 3s));
    // Three attempts and three warnings as before, but none of them reached a player: the single
    // play in the log is the cash notice.
    EXPECT_EQ(warnings.size(), 3);
}

// A booked notice is due at its booked time less the span of its kind and a further five seconds.
// For the pickup that is 12:30:00 less 15 minutes, 12:15:00, less 5 seconds, 12:14:55. The test
// sets the clock by hand to the second before and to the due second itself.
TEST_F(NoticeQueueTest, booked_orders_move_to_the_queue_before_their_time) {
    auto q = makeQueue();
    q->voice.selfFetchBookTimeSpan = 15;
    auto booked = [](qint64 type, const char* at) {
        MqttNoticeInfo n = notice(type);
        n.isBook = true;
        n.bookTime = QLatin1String(at);
        return n;
    };
    q->append(booked(0, "2024-05-01 12:30:00"), true);  // due at 12:14:55
    q->append(booked(1, "2024-05-01 12:30:00"), true);  // 30 minutes: due at 11:59:55
    q->append(booked(5, "soon"), true);                 // cannot be scheduled
    q->append(booked(6, "2024-05-01 11:00:00"), true);  // already past
    EXPECT_TRUE(q->noticeQueue().isEmpty()) << "booked notices wait in their own list";

    // One second before the delivery is due. Only the booking for 11:00 is late enough to move;
    // the unreadable time costs a warning and its place in the list.
    now = QDateTime(QDate(2024, 5, 1), QTime(11, 59, 54));
    q->bookTick();
    ASSERT_EQ(q->noticeQueue().size(), 1);
    EXPECT_EQ(q->noticeQueue().first().orderType, 6);
    EXPECT_EQ(q->bookNoticeList().size(), 2) << "the unreadable one is dropped, the others kept";
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(q->isPlaying()) << "a move starts the player";

    // The due second itself counts, so the delivery moves now.
    now = QDateTime(QDate(2024, 5, 1), QTime(11, 59, 55));
    q->bookTick();
    // One second short for the pickup, so it is the one booking still waiting.
    now = QDateTime(QDate(2024, 5, 1), QTime(12, 14, 54));
    q->bookTick();
    EXPECT_EQ(q->bookNoticeList().size(), 1);
    now = QDateTime(QDate(2024, 5, 1), QTime(12, 14, 55));
    q->bookTick();
    EXPECT_TRUE(q->bookNoticeList().isEmpty());
    // Three sounds for four bookings: the one with the unreadable time is never played.
    ASSERT_TRUE(waitFor([&] { return log->plays.size() == 3 && !q->isPlaying(); }, 3s));

    // The loop itself ticks on its own.
    q->append(booked(1, "2024-05-01 12:00:00"), true);
    // `now` still stands at 12:14:55, so the booking for 12:00 is overdue and the first tick,
    // after about 20 ms, takes it. The loop runs on a real timer even though the clock is set by
    // hand.
    q->startBookOrderNoticeLoop();
    EXPECT_TRUE(q->bookLoopRunning());
    ASSERT_TRUE(waitFor([&] { return q->bookNoticeList().isEmpty(); }, 1s));
    q->stopBookOrderNoticeLoop();
    EXPECT_FALSE(q->bookLoopRunning());
}

// Tests the client without a broker by calling its router and its connection handler directly. It
// follows the order counter, the refund callback, the voice queue and the two loops from set-up
// through a pushed order to the sign-out.
TEST(MqttClientNotices, counters_and_loops_follow_the_connection) {
    auto log = std::make_shared<SoundLog>();
    MqttNeighbours n;
    n.deviceId = [] { return QStringLiteral("dev-1"); };
    n.noticeSound = [log](QObject* parent) -> NoticeSound* { return new FakeSound(parent, log); };
    n.reportWarning = [](const Json&, const QString&) {};
    KeloMqttSettings s;
    s.newOrderCountInterval = 30ms;
    s.notices = fastNotices();
    MqttBackend b;  // no broker: nothing here connects
    KeloMqttClient client(nullptr, b, n, s);
    client.router()->setTopics(KeloMqttClient::topicsFor(12, 34, QStringLiteral("dev-1")));  // as a connect does
    PushVoiceSettings voice;
    voice.takeOutVoiceType = 1;
    client.setVoiceSettings(voice);

    QStringList calls;
    client.setUpdateNewOrderFn([&](bool isPush, const std::optional<MqttNoticeInfo>& info) {
        // Each call is noted as the push flag and the order id, with -1 for none. "0 -1" is a tick
        // of the counting loop, "1 7" a pushed order with id 7.
        calls << QStringLiteral("%1 %2").arg(isPush).arg(info ? info->orderId.value_or(-1) : -1);
    });
    int refunds = 0;
    client.setUpdateRefundRequestFn([&] { ++refunds; });
    EXPECT_TRUE(client.newOrderCountLoopRunning());
    // Setting the callback started the loop; this waits for one of its ticks, 30 ms apart.
    ASSERT_TRUE(waitFor([&] { return calls.contains(QStringLiteral("0 -1")); }, 1s));

    // A pushed order: the counter with the notice, and its voice.
    const QStringList topics = KeloMqttClient::topicsFor(12, 34, QStringLiteral("dev-1"));
    client.router()->route(topics.at(0),
                           R"({"orderId":7,"orderType":1,"isBook":false,"channel":1})");
    client.router()->route(topics.at(2), "");  // a refund request
    // Routing calls the callbacks before it returns, so both are checked without a wait. The voice
    // needs the event loop and is waited for below.
    EXPECT_TRUE(calls.contains(QStringLiteral("1 7")));
    EXPECT_EQ(refunds, 1);
    ASSERT_TRUE(waitFor([&] { return log->plays.size() == 1; }, 1s));
    EXPECT_EQ(log->plays.first(), QStringLiteral("asset assets/bgm/takeout_order.mp3 1"));

    // Offline stops the loop; setting the callback again restarts it.
    client.stopUpdateNewOrderCountLoop();
    EXPECT_FALSE(client.newOrderCountLoopRunning());
    // Called directly in place of a real connection; it starts the loop for booked orders.
    client.onConnected();
    EXPECT_TRUE(client.notices()->bookLoopRunning());

    // A sign-out ends both loops and takes the callbacks back; the lists stay.
    MqttNoticeInfo later = notice(0);
    // This client has no clock hook, so a time far in the future keeps the notice waiting. The
    // second argument of `append` puts it in the booked list, although `isBook` is not set.
    later.bookTime = QStringLiteral("2099-01-01 00:00:00");
    client.notices()->append(later, true);
    client.mqttDisConnect();
    EXPECT_FALSE(client.newOrderCountLoopRunning());
    EXPECT_FALSE(client.notices()->bookLoopRunning());
    EXPECT_EQ(client.notices()->bookNoticeList().size(), 1);
    // The counting loop has filled the list by now; only calls made after the sign-out may count.
    calls.clear();
    client.router()->route(topics.at(0),
                           R"({"orderId":8,"orderType":1,"isBook":false,"channel":1})");
    client.router()->route(topics.at(2), "");  // a refund request
    // Twice the counter's interval of 30 ms, long enough for a loop that was still running to show
    // itself.
    spin(60ms);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(refunds, 1);
}

}  // namespace
}  // namespace kelo
