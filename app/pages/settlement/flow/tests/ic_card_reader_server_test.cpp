// The Wi-Fi card reader's server with loopback readers: started once and only
// for a Wi-Fi reader, replying what the reader expects, and passing texts on
// only while an IC-card dialog holds the relay.
#include "pages/settlement/flow/ic_card_reader_server.h"
#include "support/test_support.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// Plays the card reader. Replies are appended to received without separators, so two of them read
// as one doubled text, and a test has to clear it or count the replies.
struct LoopbackReader {
    explicit LoopbackReader(quint16 port) {
        // The connection belongs to the socket, a member of this object, so it ends before the
        // captured this can dangle.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool connected() { return test::waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }); }
    void send(const QByteArray& bytes) {
        socket.write(bytes);
        // Pushes the bytes out now, so that chunks sent one after another with a wait between them
        // are not held back and joined.
        socket.flush();
    }
    QTcpSocket socket;
    QByteArray received;
};

// The server's lines "Message handler failed: ...": one for each chunk that
// got no reply because the handler failed.
struct FailedChunks {
    // A Qt message handler is a plain function pointer, so the lambda can capture nothing; that is
    // why the count is static and is set to zero for each new object. While installed it swallows
    // all log messages, passing none to the previous handler.
    FailedChunks() {
        count() = 0;
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (context.category && QLatin1StringView(context.category) == QLatin1StringView("kelo.local_server") &&
                text.startsWith(QLatin1String("Message handler failed")))
                ++count();
        });
    }
    // Puts the earlier handler back, so logging returns to normal when the test leaves the scope,
    // also after a failed ASSERT.
    ~FailedChunks() { qInstallMessageHandler(previous); }
    static int& count() {
        static int n = 0;
        return n;
    }
    QtMessageHandler previous = nullptr;
};

class IcCardReaderServerTest : public ::testing::Test {
protected:
    // Each test listens on a port of its own, so it does not depend on a fixed port being free.
    void SetUp() override { settings.port = test::freeLoopbackPort(); }
    TcpServerSettings settings;
    IcCardReaderRelay relay;
    QString address = QStringLiteral("127.0.0.1");
};

}  // namespace

TEST_F(IcCardReaderServerTest, settings_are_read_with_defaults_for_what_is_missing) {
    struct Case {
        const char* json;
        qint64 input;
        IccardConnType conn;
    };
    // A field falls back on its own when it is missing, and also when its type is wrong: "0" as
    // text gives 1, and 7 as connType gives normal. Empty or unreadable text gives both defaults.
    const Case cases[] = {
        {R"({"keyboardInputType":0,"connType":"wifi"})", 0, IccardConnType::wifi},
        {R"({"connType":"normal"})", 1, IccardConnType::normal},
        {"", 1, IccardConnType::normal},
        {"not json", 1, IccardConnType::normal},
        {R"({"keyboardInputType":"0","connType":7})", 1, IccardConnType::normal},
    };
    for (const Case& c : cases) {
        const IcCardReaderSettings s = IcCardReaderSettings::fromText(QString::fromUtf8(c.json));
        EXPECT_EQ(s.keyboardInputType, c.input) << c.json;
        EXPECT_EQ(s.connType, c.conn) << c.json;
    }
}

TEST_F(IcCardReaderServerTest, only_a_wifi_reader_gets_a_server_and_a_missing_address_waits_for_a_later_call) {
    IcCardReaderServer normal(relay, settings, [this] { return address; });
    EXPECT_FALSE(normal.init({}));
    EXPECT_EQ(normal.server(), nullptr);

    QString lan;
    // Captures lan by reference, so the address assigned later is what the second init gets to
    // see.
    IcCardReaderServer server(relay, settings, [&] { return lan; });
    EXPECT_FALSE(server.init({.connType = IccardConnType::wifi})) << "no LAN address yet";
    lan = address;
    ASSERT_TRUE(server.init({.connType = IccardConnType::wifi}));
    TcpServer* first = server.server();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isListening());
    // A repeated call still reports success but must keep the running server; a new one would drop
    // connected readers.
    EXPECT_TRUE(server.init({.connType = IccardConnType::wifi}));
    EXPECT_EQ(server.server(), first) << "started once";
    server.stop();
    EXPECT_EQ(server.server(), nullptr);
}

// Every chunk is answered unless, while a dialog holds the relay, it has
// "uid" and names no card; a card reaches the dialog only, as its identifier.
TEST_F(IcCardReaderServerTest, a_reader_is_answered_and_its_card_reaches_only_a_holder_of_the_relay) {
    IcCardReaderServer server(relay, settings, [this] { return address; });
    ASSERT_TRUE(server.init({.connType = IccardConnType::wifi}));
    QStringList got;
    LoopbackReader reader(settings.port);
    ASSERT_TRUE(reader.connected());
    reader.send(R"({"uid":"A1"})");
    ASSERT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGR"; }));
    reader.send("uid but not JSON");
    ASSERT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGRFX07_O54_CGR"; }))
        << "no dialog open: nothing is read, every chunk answered";
    EXPECT_TRUE(got.isEmpty());

    // The relay is tied to this object's lifetime. It sits in a pointer so that the test can
    // destroy it midway, as a closing dialog would.
    auto owner = std::make_unique<QObject>();
    relay.setHandler(owner.get(), [&](const QString& uid) { got << uid; });
    // Drops the two replies from above, so the counts below start at 0.
    reader.received.clear();
    // A number as uid and an array holding the word both contain "uid" but name no card, so they
    // get no reply. A chunk without "uid" is answered yet not handed to the dialog.
    const struct {
        QByteArray chunk;
        bool answered;
    } chunks[] = {
        {"uid but not JSON", false}, {R"({"uid":12})", false}, {R"(["uid"])", false},
        {R"({"card":"1"})", true},   {R"({"uid":"3F2A1B0C"})", true},
    };
    // One chunk at a time: each is read before the next goes.
    FailedChunks failed;
    int answers = 0;
    for (const auto& c : chunks) {
        // An unanswered chunk gives the reader nothing to wait for, so its log line is the sign
        // that the server has handled it.
        const int failedBefore = FailedChunks::count();
        reader.send(c.chunk);
        if (c.answered) ++answers;
        ASSERT_TRUE(test::waitFor([&] {
            return c.answered ? reader.received.count("FX07_O54_CGR") == answers : FailedChunks::count() == failedBefore + 1;
        })) << c.chunk.toStdString();
    }
    EXPECT_EQ(reader.received, "FX07_O54_CGRFX07_O54_CGR") << "the three that name no card get no reply";
    EXPECT_EQ(got, QStringList{QStringLiteral("3F2A1B0C")});
    EXPECT_EQ(reader.socket.state(), QAbstractSocket::ConnectedState);

    // Destroying the owner releases the relay without a further call. The next card is answered,
    // the third reply since the clear, but got does not grow.
    owner.reset();  // the dialog closed
    reader.send(R"({"uid":"B2"})");
    ASSERT_TRUE(test::waitFor([&] { return reader.received.count("FX07_O54_CGR") == 3; }));
    EXPECT_EQ(got, QStringList{QStringLiteral("3F2A1B0C")});
    EXPECT_TRUE(server.server()->isListening()) << "the server survives";
}
