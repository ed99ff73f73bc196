// The weighing settings read from the preference file, and the scale service:
// a serial scale on a socat pseudo-terminal pair weighs until released, no
// device starts nothing, and a release that fails is reported, not raised.
#include "services/scale/kelo_serialport.h"
#include "services/scale/kelo_sunmi_scale_service.h"
#include "services/weighing/tests/pty_scale.h"
#include "services/weighing/weighing_scale.h"
#include "support/test_support.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelo {
namespace {

using namespace std::chrono_literals;

// Damage shows at two levels. Text that is no JSON object gives the initial settings with port
// "/dev/ttyS4"; an object with absent or mistyped fields goes through fromJson(), whose default
// port is empty.
TEST(WeighingSettingsRpTest, reads_the_preference_and_falls_back_to_no_device) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
    ASSERT_TRUE(opened);
    PreferenceStore& prefs = **opened;
    const struct {
        const char* stored;  // null: absent
        int device;
        const char* port;
    } cases[] = {
        {nullptr, -1, "/dev/ttyS4"},
        {"", -1, "/dev/ttyS4"},
        {"not json {", -1, "/dev/ttyS4"},
        {"[1,2]", -1, "/dev/ttyS4"},
        {R"({"weightDevice":2,"weightPort":"/dev/ttyS1"})", 2, "/dev/ttyS1"},
        {R"({"weightDevice":"4","weightPort":7})", -1, ""},
        {R"({"weightDevice":4})", 4, ""},
    };
    for (const auto& c : cases) {
        // The cases share one store, so the absent case has to remove the key and every other case
        // overwrites what the one before it left.
        if (c.stored) (void)prefs.setString(weighingSettingKey, QString::fromUtf8(c.stored));
        else (void)prefs.remove(weighingSettingKey);
        // Built anew for each case, because the constructor is what reads the preference.
        WeighingSettingsRp rp(&prefs);
        EXPECT_EQ(rp.state().weightDevice, c.device) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(rp.state().weightPort, QString::fromUtf8(c.port)) << (c.stored ? c.stored : "absent");
    }
    EXPECT_EQ(WeighingSettingsRp(nullptr).state().weightDevice, -1);
}

// The port is the kind's default if it is listed or if nothing is listed, else the first listed
// one: OS2 wants COM1, so {COM3, COM1} gives COM1 and {COM3, COM4} gives COM3.
TEST(WeighingSettingsRpTest, choosing_a_kind_lists_the_ports_picks_one_and_saves_three_times) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
    ASSERT_TRUE(opened);
    PreferenceStore& prefs = **opened;
    const struct {
        const char* name;
        int kind;
        std::optional<QStringList> listed;  // none: the listing fails
        const char* port;
        QStringList ports;
    } cases[] = {
        {"none clears port and ports", -1, QStringList{"COM1"}, "", {}},
        {"no ports: the kind's default", 1, QStringList{}, "COM1", {}},
        {"Dahua without ports", 2, QStringList{}, "COM8", {}},
        {"Qihua without ports", 3, QStringList{}, "COM2", {}},
        {"OS2 finds its default among others", 1, QStringList{"COM3", "COM1"}, "COM1", {"COM3", "COM1"}},
        {"OS2 without its default takes the first", 1, QStringList{"COM3", "COM4"}, "COM3", {"COM3", "COM4"}},
        {"repeated names appear once", 3, QStringList{"/dev/ttyS0", "/dev/ttyS0", "/dev/ttyUSB0"}, "/dev/ttyS0",
         {"/dev/ttyS0", "/dev/ttyUSB0"}},
        {"a failed listing empties the ports and keeps the port", 2, std::nullopt, "KEPT", {}},
    };
    for (const auto& c : cases) {
        std::optional<QStringList> listed = c.listed;
        int saves = 0;
        // Stands in for the machine's ports, so the result does not depend on the hardware the
        // test runs on.
        WeighingSettingsRp rp(&prefs, [&]() -> Result<QStringList> {
            if (!listed) return Error::io(QStringLiteral("no serial ports"));
            return *listed;
        });
        // The marks KEPT and OLD show which fields a choice replaced: a failed listing must leave
        // KEPT while OLD goes.
        WeighingSettings start;
        start.weightPort = QStringLiteral("KEPT");
        start.ports = {QStringLiteral("OLD")};
        rp.setState(start);
        // Connected after setState(), so the starting state is not counted. What is counted are
        // the change signals, not writes to the file.
        QObject::connect(&rp, &Notifier::changed, [&] { ++saves; });
        // The listing and the nested sets for port and ports run inside this call, so the final
        // state can be checked right after it.
        rp.set(QStringLiteral("weightDevice"), c.kind);
        EXPECT_EQ(rp.state().weightDevice, c.kind) << c.name;
        EXPECT_EQ(rp.state().weightPort, QString::fromUtf8(c.port)) << c.name;
        EXPECT_EQ(rp.state().ports, c.ports) << c.name;
        const auto stored = Json::parse(prefs.getString(weighingSettingKey).value_or(QString()).toUtf8());
        ASSERT_TRUE(stored) << c.name;
        EXPECT_EQ(WeighingSettings::fromJson(*stored), rp.state()) << c.name << ": the last save holds all three";
        // A listing that works changes kind, port and ports; a failed one leaves out the port,
        // hence 2. Both are lower bounds, since the outer set() also sets the state once more at
        // its end.
        EXPECT_GE(saves, c.listed ? 3 : 2) << c.name;
    }
    // Starts from what the last case saved: kind 2, port KEPT and no ports.
    WeighingSettingsRp rp(&prefs);
    const WeighingSettings before = rp.state();
    rp.set(QStringLiteral("unknown"), 5);
    EXPECT_EQ(rp.state(), before);
    rp.set(QStringLiteral("weightPort"), QStringLiteral("COM9"));
    // A second object on the same store sees COM9, so the value reached the store and not just the
    // state of `rp`.
    EXPECT_EQ(WeighingSettingsRp(&prefs).state().weightPort, QStringLiteral("COM9")) << "written at once";
}

// Gives each test its own pseudo-terminal scale and collects the warnings that would otherwise go
// to the crash reporter.
class WeighingScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // If this fails, gtest skips the test body but still runs TearDown(), so stop() must cope
        // with a scale that only half started.
        ASSERT_TRUE(scale.start(dir.path()));
        portPath = scale.portPath;
    }
    void TearDown() override { scale.stop(); }
    void play(const QByteArray& bytes) { scale.play(bytes); }

    // Declared before `scale` and so destroyed after it: the directory with the port links
    // outlives socat.
    QTemporaryDir dir;
    test::PtyScale scale;
    QString portPath;
    QList<std::pair<Json, QString>> warnings;
    WeighingScale::WarningReporter recorder = [this](const Json& d, const QString& m) { warnings.push_back({d, m}); };
};

TEST_F(WeighingScaleTest, a_serial_scale_weighs_until_released) {
    WeighingScale weighing(nullptr, recorder);
    QList<double> kg;
    // Kind 1 takes the serial branch of start() and opens the port named here, the reader's end of
    // the pair.
    ASSERT_TRUE(weighing.start(WeighingSettings{1, portPath}, [&](double w) { kg << w; }));
    EXPECT_TRUE(weighing.running());
    EXPECT_TRUE(KeloSerialPort::isOpen());
    play("S   0.250kg     ");
    ASSERT_TRUE(test::waitFor([&] { return !kg.isEmpty(); }, 3s));
    EXPECT_DOUBLE_EQ(kg.first(), 0.25);
    weighing.release();
    EXPECT_FALSE(weighing.running());
    EXPECT_FALSE(KeloSerialPort::isOpen());
    // The feeding end stays open after the release, so the write still succeeds; the short spin
    // gives a stray reading time to show up.
    play("S   0.500kg     ");
    test::spin(150ms);
    EXPECT_EQ(kg.size(), 1) << "no reading after the release";
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(WeighingScaleTest, no_device_starts_nothing_and_a_release_then_does_nothing) {
    WeighingScale weighing(nullptr, recorder);
    // Refused before anything is marked as running, which is why the release below returns at once
    // and has no failure to report.
    EXPECT_FALSE(weighing.start(WeighingSettings{-1, portPath}, [](double) {}));
    EXPECT_FALSE(KeloSerialPort::isOpen());
    weighing.release();
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(WeighingScaleTest, a_failed_release_is_reported_as_the_warning_and_not_raised) {
    // Without a host serving the scale channel every call fails.
    KeloSunmiScaleService sunmi(nullptr, 1ms);
    WeighingScale weighing(&sunmi, recorder);
    // start() gives true although the connect will fail, since it does not wait for the Sunmi
    // service's answer. The release therefore has something to dispose of.
    ASSERT_TRUE(weighing.start(WeighingSettings{4, {}}, [](double) {}));
    weighing.release();
    // The failure comes back through a future, so the event loop has to run before the warning
    // exists.
    ASSERT_TRUE(test::waitFor([&] { return !warnings.isEmpty(); }, 3s));
    EXPECT_EQ(warnings.first().first, Json::object({{"topic", "称重端口释放异常"}}));
    EXPECT_FALSE(warnings.first().second.isEmpty());
    // A failed release still counts as released: the flag was cleared before the service was
    // asked.
    EXPECT_FALSE(weighing.running());
}

}  // namespace
}  // namespace kelo
