// Pushes to a LAN barcode scale played by a loopback TCP server.
#include "services/scale/kelo_dh_net_scale.h"
#include "i18n/locale_settings.h"
#include "support/test_support.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <optional>

namespace kelo {
namespace {

using namespace std::chrono_literals;

// The scale: what it does once a command arrives (or the sender half-closes).
enum class Scale { answerZeroAndStay, answerE1, closeSilently, stayMute, waitForSenderToClose, flood, reset };

// Collects what arrives and acts once the bytes end in CR, LF and 0x03, so a command split over
// several reads is answered when it is complete. received and connections add up over the scale's
// lifetime; tests that compare them exactly take a fresh scale or one nobody has reached yet.
class FakeScale : public QObject {
public:
    explicit FakeScale(Scale behaviour) : behaviour_(behaviour) {
        // With no port given the system picks a free one, which port() hands to the client
        // settings.
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            ++connections;
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                received += s->readAll();
                if (!received.endsWith("\r\n\x03")) return;
                switch (behaviour_) {
                case Scale::answerZeroAndStay: s->write("0"); break;
                case Scale::answerE1: s->write("E1"); break;
                case Scale::closeSilently: s->disconnectFromHost(); break;
                case Scale::flood: s->write(QByteArray(200000, 'E')); break;
                case Scale::reset: s->abort(); break;
                // stayMute and waitForSenderToClose send nothing; the first run ends by the
                // sender's answer timeout, the second by its own close.
                default: break;
                }
            });
            // Qt ends a socket at the peer's end of stream, so a half close
            // by the sender ends this connection too.
            connect(s, &QTcpSocket::readChannelFinished, this, [this] { senderClosed = true; });
        });
    }
    quint16 port() const { return server.serverPort(); }

    QTcpServer server;
    QByteArray received;
    int connections = 0;
    bool senderClosed = false;

private:
    Scale behaviour_;
};

// Waits until the future delivers or the timeout passes. An empty result means no outcome arrived
// in time, which the tests tell apart from a delivered failure.
std::optional<BarcodeScaleResponse> await(const Future<BarcodeScaleResponse>& f, std::chrono::milliseconds timeout = 5s) {
    std::optional<BarcodeScaleResponse> out;
    QObject receiver;
    f.then(&receiver, [&](const BarcodeScaleResponse& r) { out = r; });
    test::waitFor([&] { return out.has_value(); }, timeout);
    return out;
}

// Short times keep the mute case quick: 700 ms for an answer stays well below the 5 s that await
// allows, so the timeout arrives as a result.
NetScaleSettings settingsFor(quint16 port) {
    NetScaleSettings s;
    s.port = port;
    s.answerTimeout = 700ms;
    s.closeDelay = 100ms;
    return s;
}

const QString kScale = QStringLiteral("127.0.0.1");

TEST(KeloDhNetScale, reads_the_scale_answer_into_a_result_code) {
    // An answer of "0" or an end of the connection without text counts as success; other text is a
    // failure carrying that text. The separator differs: scale text follows an ASCII colon and a
    // blank, a socket error a full-width colon.
    const struct {
        Scale scale;
        QString code;
        QString message;
    } cases[] = {
        {Scale::answerZeroAndStay, BarcodeScaleResponse::success, QStringLiteral("下发成功")},
        {Scale::closeSilently, BarcodeScaleResponse::success, QStringLiteral("下发成功")},
        {Scale::answerE1, BarcodeScaleResponse::failed, QStringLiteral("下发失败: E1")},
        {Scale::stayMute, BarcodeScaleResponse::failed, QStringLiteral("下发失败：Socket operation timed out")},
        // An abrupt end by the scale is its end of the connection.
        {Scale::reset, BarcodeScaleResponse::success, QStringLiteral("下发成功")},
        // A flood is read only as far as the bound.
        {Scale::flood, BarcodeScaleResponse::failed, QStringLiteral("下发失败: ") + QString(4096, QLatin1Char('E'))},
    };
    for (const auto& c : cases) {
        FakeScale scale(c.scale);
        const auto r = await(barcodeScaleNetUpload(kScale, QStringLiteral("!0V0001A"), false, settingsFor(scale.port())));
        ASSERT_TRUE(r) << int(c.scale);
        EXPECT_EQ(r->code, c.code) << int(c.scale);
        EXPECT_EQ(r->message, c.message) << int(c.scale);
        // barcodeScaleNetUpload appends the three closing bytes itself, whereas netUpload further
        // down is given them by its caller.
        EXPECT_EQ(scale.received, QByteArray("!0V0001A\r\n\x03")) << int(c.scale);
    }
}

// The scale sends nothing, and the mute case shows that silence alone fails after 700 ms, so
// success here comes from the sender's own close.
TEST(KeloDhNetScale, with_close_the_sending_side_closes_and_the_end_counts_as_success) {
    FakeScale scale(Scale::waitForSenderToClose);
    const auto r = await(barcodeScaleNetUpload(kScale, QStringLiteral("cmd"), true, settingsFor(scale.port())));
    ASSERT_TRUE(r);
    EXPECT_TRUE(scale.senderClosed);
    EXPECT_EQ(r->code, BarcodeScaleResponse::success);
}

TEST(KeloDhNetScale, an_invalid_address_fails_at_once_and_an_unreachable_scale_fails_to_connect) {
    FakeScale scale(Scale::answerZeroAndStay);
    // 256 exceeds the largest octet, 255. The bad address has a code of its own, connectFailed,
    // while an unsuccessful connection gives failed with a different message.
    const auto bad = await(barcodeScaleNetUpload(QStringLiteral("192.168.1.256"), QStringLiteral("x"), false,
                                                 settingsFor(scale.port())));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->code, BarcodeScaleResponse::connectFailed);
    EXPECT_EQ(bad->message, QStringLiteral("条码秤 IP 格式错误：192.168.1.256"));
    EXPECT_EQ(scale.connections, 0);

    const quint16 closedPort = test::freeLoopbackPort();
    const auto down = await(barcodeScaleNetUpload(kScale, QStringLiteral("x"), false, settingsFor(closedPort)));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->code, BarcodeScaleResponse::failed);
    EXPECT_TRUE(down->message.startsWith(QStringLiteral("条码秤连接异常: "))) << down->message.toStdString();
}

TEST(KeloDhNetScale, a_line_beyond_ascii_is_refused_unsent_and_empty_or_long_lines_go_out_whole) {
    FakeScale scale(Scale::answerZeroAndStay);
    // Three ways past ASCII: Chinese characters, an accented letter that would still fit in one
    // Latin-1 byte, and an emoji that takes two UTF-16 units.
    for (const QString& line : {QStringLiteral("!0Z01A日期"), QStringLiteral("caf\u00e9"), QStringLiteral("\U0001F600")}) {
        const auto r = await(barcodeScaleNetUpload(kScale, line, false, settingsFor(scale.port())));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->code, BarcodeScaleResponse::failed) << line.toStdString();
    }
    // No connection so far also keeps received empty, which the exact comparison for the empty
    // line needs.
    EXPECT_EQ(scale.connections, 0);
    const auto empty = await(barcodeScaleNetUpload(kScale, QString(), false, settingsFor(scale.port())));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->code, BarcodeScaleResponse::success);
    EXPECT_EQ(scale.received, QByteArray("\r\n\x03"));
    FakeScale big(Scale::answerZeroAndStay);
    const QString line(64 * 1024, u'7');
    const auto r = await(barcodeScaleNetUpload(kScale, line, false, settingsFor(big.port())));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, BarcodeScaleResponse::success);
    // 65536 characters plus the three closing bytes: 65539.
    EXPECT_EQ(big.received.size(), 64 * 1024 + 3);
}

TEST(KeloDhNetScale, each_push_ends_its_worker_and_a_push_before_init_waits_for_it) {
    FakeScale scale(Scale::stayMute);
    KeloDhNetScale client(settingsFor(scale.port()));
    // Before init the push must stay pending; the fixed 100 ms gives a premature connection time
    // to show.
    const auto pending = client.netUpload(false, kScale, "a\r\n\x03");
    test::spin(100ms);
    EXPECT_EQ(scale.connections, 0);
    client.init();
    const auto r = await(pending);
    ASSERT_TRUE(r);
    EXPECT_EQ(scale.connections, 1);
    // The result may arrive before the worker is gone, so the count is waited for rather than read
    // once.
    EXPECT_TRUE(test::waitFor([&] { return client.runningPushes() == 0; }));
}

TEST(KeloDhNetScale, english_and_chinese_pushes_both_succeed_on_a_good_answer) {
    auto& locale = LocaleSettings::instance();
    const AppLocale before = locale.currentLocale();
    for (AppLocale l : {AppLocale::en, AppLocale::zh}) {
        locale.setLocale(l);
        FakeScale scale(Scale::answerZeroAndStay);
        const auto r = await(barcodeScaleNetUpload(kScale, QStringLiteral("x"), false, settingsFor(scale.port())));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->code, BarcodeScaleResponse::success);
        EXPECT_EQ(r->message, l == AppLocale::en ? QStringLiteral("Push succeeded") : QStringLiteral("下发成功"));
    }
    // The locale is shared by the process, and other tests compare Chinese messages, so the
    // earlier one goes back.
    locale.setLocale(before);
}

// The repeated prefix belongs to the code's value, and the Chinese text stays unescaped in the
// output.
TEST(BarcodeScaleResponse, writes_code_and_message) {
    const BarcodeScaleResponse r{BarcodeScaleResponse::failed, QStringLiteral("下发失败: E1")};
    EXPECT_EQ(Json::write(r.toJson()),
              QByteArray(R"({"code":"BARCODE_SCALE_BARCODE_SCALE_FAILED","message":"下发失败: E1"})"));
}

}  // namespace
}  // namespace kelo
