// The serial scale reading through a pseudo-terminal pair made by socat: the
// reader opens one end as its scale port, the test plays the scale on the
// other.
#include "services/scale/kelo_serialport.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace kelo {
namespace {

using namespace std::chrono_literals;

// Each test gets its own socat pair; raw mode without echo passes bytes through unchanged, which
// matters for the carriage returns and line feeds in the streams. The port state behind
// KeloSerialPort is process-wide, so TearDown must undo what SetUp and the test put there.
class SerialScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        portPath = dir.filePath(QStringLiteral("scale"));
        feedPath = dir.filePath(QStringLiteral("feed"));
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("pty,raw,echo=0,link=") + portPath, QStringLiteral("pty,raw,echo=0,link=") + feedPath});
        ASSERT_TRUE(socat.waitForStarted());
        // socat makes the links some time after it has started, so a running process alone is not
        // enough.
        ASSERT_TRUE(test::waitFor([&] { return QFile::exists(portPath) && QFile::exists(feedPath); }));
        KeloSerialPort::setPortLister([this] { return QStringList{QStringLiteral("COM1"), portPath}; });
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process.
        feed = ::open(QFile::encodeName(feedPath).constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(feed, 0);
    }
    void TearDown() override {
        // Closing comes first: the handler and the lister capture the fixture and must not be
        // called once it is gone.
        KeloSerialPort::close();
        KeloSerialPort::setPortLister(nullptr);
        if (feed >= 0) ::close(feed);
        socat.kill();
        socat.waitForFinished();
    }
    void start(int device) {
        KeloSerialPort::getPorts(WeighingSettings{device, portPath}, [this](double kg) { weights.push_back(kg); });
        ASSERT_TRUE(KeloSerialPort::isOpen());
    }
    void play(const QByteArray& bytes) { ASSERT_EQ(::write(feed, bytes.constData(), bytes.size()), bytes.size()); }

    QTemporaryDir dir;
    QString portPath, feedPath;
    QProcess socat;
    int feed = -1;
    std::vector<double> weights;
};

TEST_F(SerialScaleTest, reads_the_weights_of_each_scale_kind_from_its_stream) {
    // The streams are whole multiples of eight bytes, so the last weight needs no further input.
    // Kind 3 arrives as "+  1.500", "kg\r\n    ", "-0.250  ", "kg      ".
    const struct {
        int device;
        QByteArray stream;
        std::vector<double> weights;
    } cases[] = {
        {1, "S   1.234kg     S   0.50kg      ", {1.234, 0.5}},
        {2, QByteArray("\r  1234 \r0500\n  "), {1.234, 0.5}},
        {3, "+  1.500kg\r\n    -0.250  kg      ", {1.5, -0.25}},
    };
    for (const auto& c : cases) {
        weights.clear();
        // getPorts closes the previous reading, so each kind begins with an empty decoder.
        start(c.device);
        play(c.stream);
        EXPECT_TRUE(test::waitFor([&] { return weights.size() >= c.weights.size(); }, 3s)) << c.device;
        EXPECT_EQ(weights, c.weights) << c.device;
    }
}

TEST_F(SerialScaleTest, reads_whole_chunks_of_eight_bytes_only) {
    start(1);
    play("S   1.234");  // nine bytes: the ninth waits for the next chunk
    // Nothing signals that a weight is not coming, so a fixed wait has to do.
    test::spin(150ms);
    EXPECT_TRUE(weights.empty());
    play("kg     ");  // the waiting "4" and these make the chunk "4kg     "
    ASSERT_TRUE(test::waitFor([&] { return weights.size() == 1; }, 3s));
    EXPECT_DOUBLE_EQ(weights[0], 1.234);
}

TEST_F(SerialScaleTest, garbage_without_markers_keeps_the_reading_going) {
    start(2);
    // 4096 bytes are 512 full chunks outside a frame, which the decoder skips; the frame that
    // follows fills exactly one more chunk, and 0750 grams give 0.75.
    play(QByteArray(4096, 'x'));
    play(QByteArray("\r0750 ") + QByteArray(2, ' '));
    ASSERT_TRUE(test::waitFor([&] { return !weights.empty(); }, 3s));
    EXPECT_DOUBLE_EQ(weights.back(), 0.75);
}

TEST_F(SerialScaleTest, close_stops_the_weights_and_get_ports_opens_again) {
    start(1);
    KeloSerialPort::close();
    EXPECT_FALSE(KeloSerialPort::isOpen());
    KeloSerialPort::close();  // nothing open: nothing happens
    // Two full chunks, enough to complete a weight if a reader were still attached.
    play("S   1.00kg      ");
    test::spin(200ms);
    EXPECT_TRUE(weights.empty());
    start(1);
    play("S   3.00kg      ");
    ASSERT_TRUE(test::waitFor([&] { return !weights.empty(); }, 3s));
    EXPECT_DOUBLE_EQ(weights.back(), 3.0);
}

TEST_F(SerialScaleTest, a_port_that_is_not_listed_or_a_kind_that_is_not_serial_opens_nothing) {
    KeloSerialPort::getPorts(WeighingSettings{1, QStringLiteral("COM9")}, [](double) {});
    EXPECT_FALSE(KeloSerialPort::isOpen());
    // -1 is the value fromJson falls back to; 4 lies just above the serial kinds.
    for (int device : {-1, 4}) {
        KeloSerialPort::getPorts(WeighingSettings{device, portPath}, [](double) {});
        EXPECT_FALSE(KeloSerialPort::isOpen()) << device;
    }
    // Settings are stored even when no port opens, so the last kind tried is visible.
    EXPECT_EQ(KeloSerialPort::weightSettingsInfo().weightDevice, 4);
}

TEST_F(SerialScaleTest, a_vanished_port_ends_the_reading) {
    start(2);
    ::close(feed);
    // Marks the descriptor as closed so TearDown does not close it a second time.
    feed = -1;
    socat.kill();
    socat.waitForFinished();
    EXPECT_TRUE(test::waitFor([] { return !KeloSerialPort::isOpen(); }, 3s));
}

TEST(WeighingSettings, reads_its_fields_with_defaults) {
    auto parsed = Json::parse(R"({"weightDevice":2,"weightPort":"COM3","ports":["COM3",7,"COM1"]})");
    ASSERT_TRUE(parsed);
    const auto s = WeighingSettings::fromJson(*parsed);
    EXPECT_EQ(s.weightDevice, 2);
    EXPECT_EQ(s.weightPort, QStringLiteral("COM3"));
    EXPECT_EQ(s.ports, (QStringList{QStringLiteral("COM3"), QStringLiteral("COM1")})) << "a port that is no text is left out";
    // A kind given as text is not converted: "2" falls back to -1.
    const auto d = WeighingSettings::fromJson(Json::object({{QStringLiteral("weightDevice"), QStringLiteral("2")}}));
    EXPECT_EQ(d.weightDevice, -1);
    EXPECT_EQ(d.weightPort, QString());
    EXPECT_TRUE(d.ports.isEmpty());
    EXPECT_EQ(Json::write(s.toJson()), QByteArray(R"({"weightDevice":2,"weightPort":"COM3","ports":["COM3","COM1"]})"));
}

}  // namespace
}  // namespace kelo
