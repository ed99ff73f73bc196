// The IC-card reader server with real loopback readers.
#include "services/local_server/tcp_server.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>

namespace kelo {
namespace {

using namespace std::chrono_literals;

const QString kLoopback = QStringLiteral("127.0.0.1");

// A reader: a loopback client that collects what the server answers.
struct Reader {
    explicit Reader(quint16 port, const QString& from = {}) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        if (!from.isEmpty()) socket.bind(QHostAddress(from));
        socket.connectToHost(QHostAddress(kLoopback), port);
    }
    bool connected(std::chrono::milliseconds timeout = 15s) {
        return test::waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, timeout);
    }
    bool closedByServer(std::chrono::milliseconds timeout = 3s) {
        return test::waitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, timeout);
    }
    void send(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
    }
    QTcpSocket socket;
    QByteArray received;
};

class TcpServerTest : public ::testing::Test {
protected:
    void SetUp() override { settings.port = test::freeLoopbackPort(); }
    TcpServer& start(const std::optional<QString>& backMsg = QStringLiteral("FX07_O54_CGR")) {
        server = std::make_unique<TcpServer>(settings);
        server->onMessage = [this](const QString& text) {
            messages << text;
            return Result<void>();
        };
        server->startServer(kLoopback, backMsg);
        EXPECT_TRUE(server->isListening());
        return *server;
    }
    TcpServerSettings settings;
    std::unique_ptr<TcpServer> server;
    QStringList messages;
};

TEST_F(TcpServerTest, answers_every_chunk_in_order_and_hands_its_text_to_the_handler) {
    start();
    Reader reader(settings.port);
    ASSERT_TRUE(reader.connected());
    reader.send(R"({"uid":"A1"})");
    ASSERT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGR"; }));
    reader.send("卡号");
    ASSERT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGRFX07_O54_CGR"; }));
    EXPECT_EQ(messages, (QStringList{QStringLiteral(R"({"uid":"A1"})"), QStringLiteral("卡号")}));
    EXPECT_EQ(server->clientCount(), 1);
}

TEST_F(TcpServerTest, without_a_reply_text_answers_the_default_reply_and_restarts_keep_the_first) {
    start(std::nullopt);
    EXPECT_EQ(TcpServer::defaultReply(), QStringLiteral(R"({"message":"Received your data"})"));
    server->stopServer();
    server->startServer(kLoopback, QStringLiteral("ignored"));
    Reader reader(settings.port);
    ASSERT_TRUE(reader.connected());
    reader.send("x");
    EXPECT_TRUE(test::waitFor([&] { return reader.received == TcpServer::defaultReply().toUtf8(); }));
}

TEST_F(TcpServerTest, a_chunk_that_is_not_utf8_or_whose_handler_fails_gets_no_reply_and_the_reader_stays) {
    start();
    server->onMessage = [](const QString& text) -> Result<void> {
        if (text == QLatin1String("refused")) return Error::parse(QStringLiteral("not a card"));
        if (text == QLatin1String("boom")) throw std::runtime_error("handler failed");
        return {};
    };
    Reader reader(settings.port);
    ASSERT_TRUE(reader.connected());
    reader.send(QByteArray("\xff\xfe", 2));
    test::spin(100ms);
    reader.send("refused");
    test::spin(100ms);
    reader.send("boom");
    test::spin(100ms);
    EXPECT_TRUE(reader.received.isEmpty());
    reader.send("ok");
    EXPECT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGR"; }));
    EXPECT_EQ(reader.socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(TcpServerTest, garbage_and_abrupt_disconnects_leave_the_server_serving_with_bounded_chunks) {
    settings.maxChunkBytes = 1024;
    start();
    {
        Reader rude(settings.port);
        ASSERT_TRUE(rude.connected());
        rude.send(QByteArray(200 * 1024, 'g'));
        rude.socket.abort();
    }
    ASSERT_TRUE(test::waitFor([&] { return server->clientCount() == 0; }));
    for (const QString& m : std::as_const(messages)) EXPECT_LE(m.size(), 1024);

    Reader polite(settings.port);
    ASSERT_TRUE(polite.connected());
    polite.send("hello");
    EXPECT_TRUE(test::waitFor([&] { return polite.received.endsWith("FX07_O54_CGR"); }));
    EXPECT_TRUE(server->isListening());
}

// Loopback stands for the store's network: 127.0.1.x and 127.200.x are other
// subnets than the server's 127.0.0.1/24.
TEST_F(TcpServerTest, serves_a_reader_on_another_subnet_of_the_store_s_network) {
    start();
    for (const char* from : {"127.0.1.5", "127.200.3.9", "127.0.0.1"}) {
        Reader reader(settings.port, QString::fromLatin1(from));
        ASSERT_TRUE(reader.connected()) << from;
        reader.send(R"({"uid":"B7"})");
        EXPECT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGR"; })) << from;
        EXPECT_EQ(reader.socket.state(), QAbstractSocket::ConnectedState) << from;
    }
    EXPECT_EQ(messages, QStringList(3, QStringLiteral(R"({"uid":"B7"})")));
}

TEST_F(TcpServerTest, serves_every_reader_that_connects_and_closes_none_that_stays_silent) {
    start();
    Reader silent(settings.port);
    ASSERT_TRUE(silent.connected());
    std::vector<std::unique_ptr<Reader>> readers;
    for (int i = 0; i < 12; ++i) {
        readers.push_back(std::make_unique<Reader>(settings.port));
        ASSERT_TRUE(readers.back()->connected());
    }
    ASSERT_TRUE(test::waitFor([&] { return server->clientCount() == 13; }));
    for (auto& r : readers) r->send("a");
    for (auto& r : readers) ASSERT_TRUE(test::waitFor([&] { return r->received == "FX07_O54_CGR"; }));
    EXPECT_EQ(silent.socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(server->clientCount(), 13);
    silent.send("late");
    EXPECT_TRUE(test::waitFor([&] { return silent.received == "FX07_O54_CGR"; }));
}

TEST_F(TcpServerTest, a_character_split_between_two_reads_reaches_the_handler_whole) {
    start();
    Reader reader(settings.port);
    ASSERT_TRUE(reader.connected());
    const QByteArray bytes = QStringLiteral(R"({"uid":"卡")").toUtf8();
    const qsizetype cut = bytes.indexOf("\xe5\x8d") + 1;  // inside the three bytes of 卡
    reader.send(bytes.left(cut));
    ASSERT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGR"; }));
    reader.send(bytes.mid(cut) + "}");
    ASSERT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGRFX07_O54_CGR"; }));
    EXPECT_EQ(messages.join(QString()), QStringLiteral(R"({"uid":"卡"})"));
}

TEST_F(TcpServerTest, stop_closes_every_reader_and_the_watchdog_and_resets_the_handler) {
    start();
    Reader a(settings.port), b(settings.port);
    ASSERT_TRUE(a.connected() && b.connected());
    ASSERT_TRUE(test::waitFor([&] { return server->clientCount() == 2; }));
    server->stopServer();
    EXPECT_EQ(server->clientCount(), 0);
    EXPECT_FALSE(server->isListening());
    EXPECT_FALSE(server->watchdogRunning());
    EXPECT_FALSE(server->onMessage);
    EXPECT_TRUE(a.closedByServer());
    EXPECT_TRUE(b.closedByServer());
}

TEST_F(TcpServerTest, the_watchdog_starts_the_server_once_the_held_port_is_free) {
    settings.watchdogInterval = 100ms;
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress(kLoopback), settings.port));
    TcpServer s(settings);
    s.startServer(kLoopback);
    EXPECT_FALSE(s.isListening());
    EXPECT_TRUE(s.watchdogRunning());
    test::spin(250ms);
    EXPECT_FALSE(s.isListening());
    holder.close();
    EXPECT_TRUE(test::waitFor([&] { return s.isListening(); }, 2s));
    EXPECT_EQ(s.address(), kLoopback);
}

// A reader whatever its address, a public one included (a store network on
// public addresses), is served. The server and the reader run in a network
// namespace of the test's own, with two such addresses on its loopback.
TEST(TcpServerPeers, a_reader_on_a_public_address_is_served) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/local_server_card_server");
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
    if (ip.isEmpty()) ip = QStandardPaths::findExecutable(QStringLiteral("ip"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (unshare.isEmpty() || ip.isEmpty()) GTEST_SKIP() << "no unshare or ip to make a network namespace with";
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString script = QStringLiteral(
        "\"$1\" link set lo up && \"$1\" addr add 203.0.113.5/32 dev lo && \"$1\" addr add 198.51.100.7/32 dev lo && "
        "exec \"$2\" 8888 203.0.113.5 198.51.100.7");
    child.start(unshare, {QStringLiteral("-rn"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), ip, program});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    const auto printed = [&](const QByteArray& line) {
        out += child.readAll();
        return out.contains(line);
    };
    if (test::waitFor([&] { return child.state() == QProcess::NotRunning || printed("listening\n"); }, 10s) &&
        !printed("listening\n"))
        GTEST_SKIP() << "no network namespace here: " << out.toStdString();
    EXPECT_TRUE(test::waitFor([&] { return printed("reply FX07_O54_CGR"); }, 10s)) << out.toStdString();
    EXPECT_TRUE(printed(R"(text {"uid":"04A1B2"})" "\n")) << out.toStdString();
    child.kill();
    child.waitForFinished();
}

// Peers that connect and say nothing, more of them than the server holds: the
// ones silent longest are closed, a reader that sent last is kept and served.
TEST_F(TcpServerTest, beyond_its_bound_a_new_connection_closes_the_one_silent_longest) {
    settings.maxClients = 3;
    start();
    Reader reader(settings.port);
    ASSERT_TRUE(reader.connected());
    std::vector<std::unique_ptr<Reader>> silent;
    for (int i = 0; i < 2; ++i) {
        silent.push_back(std::make_unique<Reader>(settings.port));
        ASSERT_TRUE(silent.back()->connected());
    }
    ASSERT_TRUE(test::waitFor([&] { return server->clientCount() == 3; }));
    reader.send(R"({"uid":"A1"})");
    ASSERT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGR"; }));
    // Two more: the two silent ones go, oldest first; the reader stays.
    Reader third(settings.port);
    ASSERT_TRUE(silent[0]->closedByServer());
    EXPECT_EQ(silent[1]->socket.state(), QAbstractSocket::ConnectedState);
    Reader fourth(settings.port);
    ASSERT_TRUE(silent[1]->closedByServer());
    ASSERT_TRUE(test::waitFor([&] { return server->clientCount() == 3; }));
    EXPECT_EQ(reader.socket.state(), QAbstractSocket::ConnectedState);
    reader.send(R"({"uid":"A2"})");
    EXPECT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGRFX07_O54_CGR"; }));
    EXPECT_EQ(messages, (QStringList{QStringLiteral(R"({"uid":"A1"})"), QStringLiteral(R"({"uid":"A2"})")}));
}

// A reader that sent its card and is then silent, and 40 peers that connect
// after it and never send, beyond the server's bound: the peers go, the
// longest connected first, and the reader stays and its next card is served.
TEST_F(TcpServerTest, at_its_bound_the_peers_that_never_sent_go_before_a_reader_that_sent_a_card) {
    start();
    ASSERT_EQ(settings.maxClients, 32);
    Reader reader(settings.port);
    ASSERT_TRUE(reader.connected());
    reader.send(R"({"uid":"A1"})");
    ASSERT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGR"; }));
    std::vector<std::unique_ptr<Reader>> silent;
    for (int i = 0; i < 40; ++i) {
        silent.push_back(std::make_unique<Reader>(settings.port));
        ASSERT_TRUE(silent.back()->connected()) << i;
    }
    // 31 of them fit beside the reader; each of the nine after them closes
    // one: the one of them connected longest.
    const auto closed = [&] {
        int n = reader.socket.state() == QAbstractSocket::UnconnectedState ? 1 : 0;
        for (const auto& peer : silent) n += peer->socket.state() == QAbstractSocket::UnconnectedState ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(test::waitFor([&] { return closed() == 9 && server->clientCount() == 32; })) << closed();
    ASSERT_EQ(reader.socket.state(), QAbstractSocket::ConnectedState) << "the reader was closed for a silent peer";
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(silent[i]->socket.state(), i < 9 ? QAbstractSocket::UnconnectedState : QAbstractSocket::ConnectedState) << i;
    reader.send(R"({"uid":"A2"})");
    EXPECT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGRFX07_O54_CGR"; }));
    EXPECT_EQ(messages, (QStringList{QStringLiteral(R"({"uid":"A1"})"), QStringLiteral(R"({"uid":"A2"})")}));
}

// Every peer held has sent: a new connection closes the one silent longest.
TEST_F(TcpServerTest, at_its_bound_with_every_peer_heard_from_a_new_connection_closes_the_one_silent_longest) {
    settings.maxClients = 3;
    start();
    std::vector<std::unique_ptr<Reader>> readers;
    for (int i = 0; i < 3; ++i) {
        readers.push_back(std::make_unique<Reader>(settings.port));
        ASSERT_TRUE(readers.back()->connected());
    }
    ASSERT_TRUE(test::waitFor([&] { return server->clientCount() == 3; }));
    // Heard from in the order 1, 0, 2: the first to connect is not the one silent longest.
    for (int i : {1, 0, 2}) {
        readers[i]->send("a");
        ASSERT_TRUE(test::waitFor([&] { return readers[i]->received == "FX07_O54_CGR"; })) << i;
    }
    Reader late(settings.port);
    ASSERT_TRUE(late.connected());
    ASSERT_TRUE(readers[1]->closedByServer());
    EXPECT_EQ(readers[0]->socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(readers[2]->socket.state(), QAbstractSocket::ConnectedState);
    late.send("b");
    EXPECT_TRUE(test::waitFor([&] { return late.received == "FX07_O54_CGR"; }));
}

// The server in a process of its own whose descriptors run short: 100 peers
// connect and say nothing under a limit of 64, then a reader sends its card
// and is served.
TEST(TcpServerDescriptors, a_reader_is_served_while_silent_peers_would_take_every_descriptor) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/local_server_card_server");
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    const quint16 port = test::freeLoopbackPort();
    QProcess child;
    child.setChildProcessModifier([] {
        const rlimit low{64, 64};
        ::setrlimit(RLIMIT_NOFILE, &low);
    });
    child.start(program, {QString::number(port)});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    const auto printed = [&](const QByteArray& line) {
        out += child.readAllStandardOutput();
        return out.contains(line);
    };
    ASSERT_TRUE(test::waitFor([&] { return printed("listening\n"); }, 10s)) << out.toStdString();

    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 100; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress(kLoopback), port);
    }
    // The reader comes once the peers are in, each held or closed by the
    // server (a server that takes no more leaves some connecting for ever).
    test::waitFor(
        [&] {
            return std::all_of(silent.cbegin(), silent.cend(), [](const std::unique_ptr<QTcpSocket>& p) {
                return p->state() == QAbstractSocket::ConnectedState || p->state() == QAbstractSocket::UnconnectedState;
            });
        },
        20s);
    Reader reader(port);
    ASSERT_TRUE(reader.connected(20s)) << "the reader's connection is not taken";
    reader.send(R"({"uid":"04A1B2"})");
    EXPECT_TRUE(test::waitFor([&] { return reader.received == "FX07_O54_CGR"; }, 20s))
        << "the reader is locked out; received " << reader.received.toStdString();
    EXPECT_TRUE(test::waitFor([&] { return printed(R"(text {"uid":"04A1B2"})" "\n"); }, 5s)) << out.toStdString();
    EXPECT_EQ(child.state(), QProcess::Running);
    child.kill();
    child.waitForFinished();
}

// Messages of the server's log category, as the console shows them.
struct ServerLog {
    ServerLog() {
        lines().clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (context.category && QLatin1StringView(context.category) == QLatin1StringView("kelo.local_server"))
                lines() << text;
        });
    }
    ~ServerLog() { qInstallMessageHandler(previous); }
    static QStringList& lines() {
        static QStringList kept;
        return kept;
    }
    qsizetype count(const QString& start) const {
        return std::count_if(lines().cbegin(), lines().cend(), [&](const QString& l) { return l.startsWith(start); });
    }
    QtMessageHandler previous = nullptr;
};

// 192.0.2.1 is a documentation address that no machine holds: binding to it
// fails here without a packet sent.
TEST(TcpServerStart, an_address_the_terminal_does_not_hold_is_tried_and_tried_again_by_the_watchdog) {
    ServerLog log;
    TcpServerSettings settings;
    settings.port = test::freeLoopbackPort();
    settings.watchdogInterval = 50ms;
    TcpServer s(settings);
    const QString gone = QStringLiteral("192.0.2.1");
    s.startServer(gone, QStringLiteral("FX07_O54_CGR"));
    EXPECT_FALSE(s.isListening());
    EXPECT_TRUE(s.watchdogRunning());
    EXPECT_EQ(log.count(QStringLiteral("Failed to start server: ")), 1);
    ASSERT_TRUE(test::waitFor([&] { return log.count(QStringLiteral("Failed to start server: ")) >= 3; }, 3s));
    EXPECT_GE(log.count(QStringLiteral("Server not running, attempting to restart...")), 2);
    EXPECT_EQ(s.address(), gone);
    EXPECT_FALSE(s.isListening());
    s.stopServer();
    EXPECT_FALSE(s.watchdogRunning());
}

// The rule of the card dialog's handler: a text without "uid" names no card;
// one with it is a JSON object whose "uid", a text, absent or null, is the
// card ("" for the last two); any other text with "uid" fails.
TEST(IcCardUid, a_text_with_uid_is_a_card_object_or_fails_and_one_without_names_none) {
    const struct {
        const char* text;
        std::optional<QString> uid;  // none: no card named
        bool fails;
    } cases[] = {
        {R"({"uid":"04A1B2"})", QStringLiteral("04A1B2"), false},
        {R"({"uid":"  "})", QStringLiteral("  "), false},
        {R"({"uid":""})", QString(), false},
        {R"({"uid":null})", QString(), false},
        {R"({"card":"x","note":"uid"})", QString(), false},
        {"no card here", std::nullopt, false},
        {R"({"card":"x"})", std::nullopt, false},
        {R"({"uid":12})", std::nullopt, true},
        {R"({"uid":"04A)", std::nullopt, true},  // half of an object split over two chunks
        {R"(["uid"])", std::nullopt, true},
        {"uid but not JSON", std::nullopt, true},
    };
    for (const auto& c : cases) {
        const Result<std::optional<QString>> read = icCardUidFromMessage(QString::fromUtf8(c.text));
        ASSERT_EQ(!read, c.fails) << c.text;
        if (read) {
            EXPECT_EQ(*read, c.uid) << c.text;
        }
    }
}

}  // namespace
}  // namespace kelo
