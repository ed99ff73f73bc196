/*
 * Drives the loopback HTTP fixture server over real sockets and checks what it puts on the wire,
 * byte by byte. Most tests add rules to a server living in the test, send hand-written requests
 * through exchange() or a Client, and compare the answer with the rule and with what the server
 * recorded. Bytes arrive through Qt signals, so waiting goes through waitFor(), which has to let
 * events run, and not through a plain sleep. One test starts the built program as a separate
 * process and talks to it through the port it prints. Rule loading from folders and a listener
 * that accepts nothing are covered too.
 */
#include "fixture_backend/fixture_backend.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using kelo::Json;
using kelo::fixture::FixtureAction;
using kelo::fixture::FixtureBackend;
using kelo::fixture::FixtureRule;

namespace fixture_backend_test {

// What one exchange() brought back. A status of 0 with an empty head means that no complete head
// arrived, which is how the tests recognise a dropped or stalled request.
struct RawAnswer {
    int status = 0;
    QByteArray head;
    QByteArray body;
    bool closed = false;  // the server closed the connection
};

// Sends raw request bytes and collects what comes back until the announced
// body is complete, the connection closes or the time runs out.
RawAnswer exchange(quint16 port, const QByteArray& request, std::chrono::milliseconds timeout = 3s) {
    // The socket is declared before the locals its handlers write to, so it is destroyed after
    // `got`. That is why the handlers have to be cut off before the function returns.
    QTcpSocket socket;
    RawAnswer answer;
    QByteArray got;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { got += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { answer.closed = true; });
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Written before the connection is up: Qt buffers the bytes and sends them once the socket
    // connects.
    socket.write(request);
    // Decides whether the first answer is whole. It is run again on all bytes gathered so far, so
    // an answer split over several reads needs no state of its own.
    auto complete = [&] {
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (end < 0) return false;
        const QByteArray head = got.left(end);
        const qsizetype cl = head.toLower().indexOf("content-length:");
        // Without an announced length the end of the body can't be known from the bytes, so the
        // answer counts as whole when the server closes.
        if (cl < 0) return answer.closed;
        const qsizetype eol = head.indexOf('\r', cl);
        // 15 is the length of "content-length:". The value runs to the end of its line, or to the
        // end of the head when it is the last header, because left(end) cut off the final line
        // break. "Content-Length: 29" thus gives " 29", trimmed to 29.
        const qint64 length = head.mid(cl + 15, eol < 0 ? -1 : eol - cl - 15).trimmed().toLongLong();
        return got.size() - end - 4 >= length;
    };
    // The result is left unchecked on purpose of the interface: on a timeout the caller gets
    // whatever came, and the stall test depends on that. A close also ends the wait, since a cut
    // body never reaches its announced length.
    kelo::test::waitFor([&] { return complete() || answer.closed; }, timeout);
    const qsizetype end = got.indexOf("\r\n\r\n");
    if (end >= 0) {
        answer.head = got.left(end);
        answer.body = got.mid(end + 4);
        // "HTTP/1.1 " is nine characters, so the three digits of the status start at offset 9.
        answer.status = answer.head.mid(9, 3).toInt();
    }
    socket.disconnect();  // closing it below is not the server's doing
    return answer;
}

QByteArray get(const QByteArray& target) { return "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n"; }

// The length is counted from the body in bytes; the server needs it to tell where this request
// ends and the next begins.
QByteArray post(const QByteArray& target, const QByteArray& body) {
    return "POST " + target + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body;
}

// A parse failure is recorded but does not stop the test; the caller then goes on with an empty
// Json, so it must still check for the members it reads.
Json parsed(const QByteArray& bytes) {
    auto j = Json::parse(bytes);
    EXPECT_TRUE(j.ok()) << bytes.toStdString();
    return j ? *j : Json();
}

// ASSERT_TRUE returns from this helper alone, so a failed open marks the test as failed while the
// caller carries on. The file is flushed and closed when `f` goes out of scope, before anything
// loads it.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// googletest builds a new object for each test, so rules and recorded requests never pass from one
// test to another. The port is chosen at listen(), so tests must ask backend.port() for it.
class FixtureBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backend.listen().ok()); }
    FixtureBackend backend;
};

}  // namespace fixture_backend_test

using namespace fixture_backend_test;

// The first two rules name the same path, with and without the leading slash, and the later one
// wins: the GET gets v 2. The POST rule is newer still but does not hide them from a GET. A rule
// without a method answers here too, and with `times` at 1 it is spent after one answer, so the
// second request gets 404.
TEST_F(FixtureBackendTest, answers_rules_by_path_and_method_latest_first) {
    backend.addRule({.method = "GET", .path = "api/a", .body = Json::object({{"v", 1}})});
    backend.addRule({.method = "GET", .path = "/api/a", .body = Json::object({{"v", 2}})});
    backend.addRule({.method = "POST", .path = "api/a", .status = 400, .body = Json::object({{"v", 3}})});
    backend.addRule({.path = "api/once", .body = Json::object({{"v", 4}}), .times = 1});

    auto a = exchange(backend.port(), get("//api/a"));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, R"({"v":2})");
    auto b = exchange(backend.port(), post("/api/a", "{}"));
    EXPECT_EQ(b.status, 400);
    EXPECT_EQ(b.body, R"({"v":3})");
    EXPECT_EQ(exchange(backend.port(), get("/api/once")).status, 200);
    EXPECT_EQ(exchange(backend.port(), get("/api/once")).status, 404);
    EXPECT_EQ(exchange(backend.port(), get("/api/none")).status, 404);
}

TEST_F(FixtureBackendTest, records_headers_in_wire_order_with_query_and_body) {
    backend.addRule({.path = "api/x", .body = Json::object({{"code", 0}})});
    // Header names are out of alphabetical order, so sorting them would show. The body {"k":1} is
    // the 7 bytes announced.
    const QByteArray request =
        "POST //api/x?b=2&a=1 HTTP/1.1\r\nZ-Last: z\r\nHost: h\r\nA-First: a\r\nContent-Length: 7\r\n\r\n{\"k\":1}";
    EXPECT_EQ(exchange(backend.port(), request).status, 200);

    ASSERT_EQ(backend.requests().size(), 1);
    const auto& r = backend.requests().first();
    EXPECT_EQ(r.method, "POST");
    // The path is recorded as sent, with both slashes, while requestsTo() finds the same request
    // by the rule's spelling without any.
    EXPECT_EQ(r.path, "//api/x");
    EXPECT_EQ(r.query, "b=2&a=1");
    EXPECT_EQ(r.headerNames(), (QList<QByteArray>{"Z-Last", "Host", "A-First", "Content-Length"}));
    EXPECT_EQ(r.header("a-first"), "a");
    EXPECT_EQ(r.body, R"({"k":1})");
    EXPECT_EQ(backend.requestsTo(u"api/x").size(), 1);
}

TEST_F(FixtureBackendTest, serves_keep_alive_requests_one_after_another_on_one_connection) {
    backend.addRule({.path = "api/x", .body = Json::object({{"n", 1}})});
    // Both requests leave in one write, so the second may already be in the server's buffer while
    // the first is being answered. It has to be kept and served afterwards, not thrown away with
    // the first.
    const QByteArray two = get("/api/x") + get("/api/x");
    QTcpSocket socket;
    QByteArray got;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { got += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, backend.port());
    socket.write(two);
    EXPECT_TRUE(kelo::test::waitFor([&] { return got.count("HTTP/1.1 200") == 2; }));
    EXPECT_EQ(backend.requests().size(), 2);
}

// A body of `size` bytes that shows where a byte went missing or came twice.
QByteArray markedBody(qsizetype size) {
    // Marks stand 4093 bytes apart and their letter comes from the offset: 0 gives 'a', 4093 gives
    // 'l' (4093 % 26 = 11), 8186 gives 'w'. The sequence repeats after 26 marks, or 106418 bytes,
    // so a lost or doubled block of a common size such as 4096 shifts the marks and breaks the
    // comparison.
    QByteArray body(size, 'x');
    for (qsizetype i = 0; i < body.size(); i += 4093) body[i] = char('a' + i % 26);
    return body;
}

// A large body is written apart from its head, a small one with it: either
// way the bytes on the wire are the answer's, whole or cut as told, and the
// next answer on the connection follows the whole of it.
TEST_F(FixtureBackendTest, answers_of_every_size_come_byte_for_byte_and_in_turn) {
    struct Case {
        qsizetype size;
        FixtureAction action;
    };
    // The sizes include the last byte count below 1 MiB and 1 MiB itself, for whole answers. Both
    // truncated sizes are odd, which pins down the rounding: of 4194305 bytes, 2097152 come.
    const Case cases[] = {{2, FixtureAction::Respond},
                          {1024 * 1024 - 1, FixtureAction::Respond},
                          {1024 * 1024, FixtureAction::Respond},
                          {9 * 1024 * 1024 + 7, FixtureAction::Respond},
                          {1024 * 1024 - 1, FixtureAction::Truncate},
                          {4 * 1024 * 1024 + 1, FixtureAction::Truncate}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, action " << int(c.action));
        const QByteArray body = markedBody(c.size);
        // The path is the same in all cases; the newest rule wins, so this one hides those of the
        // earlier rounds.
        backend.addRule({.path = "api/big", .rawBody = body, .action = c.action});
        backend.addRule({.path = "api/next", .rawBody = QByteArray("after")});
        // A truncated answer ends its connection, so no second answer can be expected and a single
        // exchange() is enough. The head must still announce the full size, although half the body
        // comes.
        if (c.action == FixtureAction::Truncate) {
            auto cut = exchange(backend.port(), get("/api/big"), 10s);
            EXPECT_TRUE(cut.closed);
            EXPECT_TRUE(cut.head.contains(QByteArray(QByteArray("Content-Length: ") + QByteArray::number(c.size))));
            EXPECT_TRUE(cut.body == body.left(c.size / 2));
            continue;
        }
        QTcpSocket socket;
        QByteArray got;
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { got += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, backend.port());
        socket.write(get("/api/big") + get("/api/next"));
        // The marked body can't end in "after", as its marks are single letters far apart in a run
        // of 'x'. Seeing that ending therefore means the second answer is in.
        ASSERT_TRUE(kelo::test::waitFor([&] { return got.endsWith("after"); }, 10s)) << got.size() << " bytes came";
        const qsizetype firstEnd = got.indexOf("\r\n\r\n");
        ASSERT_GE(firstEnd, 0);
        EXPECT_TRUE(got.left(firstEnd).contains(QByteArray(QByteArray("Content-Length: ") + QByteArray::number(c.size))));
        // Taking exactly c.size bytes and then requiring a status line right behind them catches a
        // missing byte as well as a surplus one.
        EXPECT_TRUE(got.mid(firstEnd + 4, c.size) == body);
        EXPECT_TRUE(got.mid(firstEnd + 4 + c.size).startsWith("HTTP/1.1 200"));
    }
}

// A client on its own connection: what came and whether the server closed it.
struct Client {
    // The handlers hold `this`, so a Client must stay where it was built; its QTcpSocket member
    // already rules out copying.
    explicit Client(quint16 port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            // For a paced client the data stays in the socket until the test reads it.
            if (!paced) got += socket.readAll();
        });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    // The bytes after the first answer's head: its body and what follows it.
    QByteArray afterHead() const {
        // Empty until the head is complete, so waits on its size do not count head bytes as body.
        const qsizetype end = got.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : got.mid(end + 4);
    }
    QTcpSocket socket;
    QByteArray got;
    bool closed = false;
    bool paced = false;  // read by the test a little at a time instead
};

// Every kind of answer, its body large, on a keep-alive connection with the
// next request already sent behind it: the answer comes whole as told and the
// one behind it follows, or the connection ends the way the rule says.
TEST_F(FixtureBackendTest, every_kind_of_large_answer_keeps_its_bytes_and_the_next_request_in_turn) {
    const QByteArray big = markedBody(3 * 1024 * 1024 + 5);
    int looks = 0;
    // The check is asked before the rules answer: a reply from it replaces the rule's, so
    // "api/refused" gives 400 and "no" despite its large rule body. std::nullopt lets the rules
    // decide.
    backend.setRequestCheck([](const kelo::fixture::RecordedRequest& r) -> std::optional<kelo::fixture::FixtureReply> {
        if (r.path.endsWith(u"refused")) return kelo::fixture::FixtureReply{.rawBody = QByteArray("no"), .status = 400};
        return std::nullopt;
    });
    backend.addRule({.path = "api/next", .rawBody = QByteArray("after")});
    backend.addRule({.path = "api/whole", .rawBody = big});
    backend.addRule({.path = "api/late", .rawBody = big, .delay = 30ms});
    // True on looks 1 and 2 and false on look 3, so the answer is let go at the third look.
    backend.addRule({.path = "api/held", .rawBody = big, .holdWhile = [&looks] { return ++looks < 3; }});
    backend.addRule({.path = "api/made", .respond = [&big](const kelo::fixture::RecordedRequest&) {
                         return kelo::fixture::FixtureReply{.rawBody = big, .delay = 20ms};
                     }});
    backend.addRule({.path = "api/refused", .rawBody = big});
    backend.addRule({.path = "api/oversize", .rawBody = big, .action = FixtureAction::Oversize});
    backend.addRule({.path = "api/drop", .rawBody = big, .action = FixtureAction::Drop});
    backend.addRule({.path = "api/stall", .rawBody = big, .action = FixtureAction::Stall});
    backend.addRule({.path = "api/cut", .respond = [&big](const kelo::fixture::RecordedRequest&) {
                         return kelo::fixture::FixtureReply{.rawBody = big, .action = FixtureAction::Truncate};
                     }});

    // What follows the first answer: the next answers on the same connection, a close by the
    // server, or a connection left open on which the later request is not taken.
    enum class Then { Next, Closed, Open };
    struct Case {
        const char* name;
        QByteArray requests;
        // 0 means that no byte may come; the announced length and body are then not compared.
        int status;
        QByteArray announced;  // the Content-Length of the first answer
        QByteArray body;       // the first answer's body as it must come
        Then then;
    };
    const QByteArray size = QByteArray::number(big.size());
    // An HTTP/1.0 request without a keep-alive header: the server closes after answering, and its
    // status line still says HTTP/1.1.
    const QByteArray http10 = "GET /api/whole HTTP/1.0\r\nHost: x\r\n\r\n";
    const Case cases[] = {
        {"delayed", get("/api/late") + get("/api/next"), 200, size, big, Then::Next},
        {"held", get("/api/held") + get("/api/next"), 200, size, big, Then::Next},
        {"made by a function", get("/api/made") + get("/api/next"), 200, size, big, Then::Next},
        {"refused by the check", get("/api/refused") + get("/api/next"), 400, "2", "no", Then::Next},
        {"no rule, behind a large one", get("/api/whole") + get("/api/none") + get("/api/next"), 200, size, big,
         Then::Next},
        {"one request after HTTP/1.0", http10, 200, size, big, Then::Closed},
        {"oversize", get("/api/oversize") + get("/api/next"), 200, "1099511627776", big, Then::Open},
        {"cut", get("/api/cut") + get("/api/next"), 200, size, big.left(big.size() / 2), Then::Closed},
        {"dropped", get("/api/drop") + get("/api/next"), 0, "", "", Then::Closed},
        {"stalled", get("/api/stall") + get("/api/next"), 0, "", "", Then::Open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The backend gathers requests across all cases, so both counts are taken beforehand and
        // compared as differences.
        const qsizetype recorded = backend.requests().size();
        const qsizetype nextsBefore = backend.requestsTo(u"api/next").size();
        Client client(backend.port());
        client.socket.write(c.requests);
        const QByteArray head = c.status ? QByteArray("HTTP/1.1 " + QByteArray::number(c.status)) : QByteArray();
        switch (c.then) {
        case Then::Next:
            // A close ends the wait as well, so a connection that breaks fails in the checks below
            // without running out the ten seconds.
            ASSERT_TRUE(kelo::test::waitFor([&] { return client.got.endsWith("after") || client.closed; }, 10s))
                << client.got.size() << " bytes came";
            break;
        case Then::Closed:
            ASSERT_TRUE(kelo::test::waitFor([&] { return client.closed; }, 10s)) << client.got.size() << " bytes came";
            break;
        case Then::Open:
            // Nothing ends it: wait for the request to be taken and what body
            // it brings; the one behind it is never read.
            ASSERT_TRUE(kelo::test::waitFor(
                [&] { return backend.requests().size() > recorded && client.afterHead().size() >= c.body.size(); }, 10s))
                << client.got.size() << " bytes came";
            EXPECT_FALSE(client.closed);
            EXPECT_EQ(backend.requestsTo(u"api/next").size(), nextsBefore);
            break;
        }
        EXPECT_TRUE(client.got.startsWith(head)) << client.got.left(40).toStdString();
        if (!c.status) {
            EXPECT_TRUE(client.got.isEmpty()) << client.got.size() << " bytes came";
            continue;
        }
        // The line break is part of the match; without it an announced "2" would also match a
        // longer number starting with 2.
        EXPECT_TRUE(client.got.contains(QByteArray("Content-Length: " + c.announced + "\r\n")));
        const QByteArray rest = client.afterHead();
        EXPECT_TRUE(rest.left(c.body.size()) == c.body) << rest.size() << " bytes after the head";
        const QByteArray behind = rest.mid(c.body.size());
        if (c.then == Then::Next) {
            EXPECT_TRUE(behind.startsWith("HTTP/1.1 ")) << behind.left(40).toStdString();
            EXPECT_TRUE(behind.endsWith("\r\n\r\nafter"));
            // One status line per request after the first. The case with three requests expects
            // two: the 404 for the path without a rule, then "after". That is why the check above
            // does not fix the status.
            EXPECT_EQ(behind.count("HTTP/1.1 "), c.requests.count("GET ") - 1);
        } else {
            EXPECT_TRUE(behind.isEmpty()) << behind.size() << " bytes more";
        }
    }
}

// The same large answer to a client reading a little at a time, one closing
// half way through and one reading at once, all three at the same time: each
// reader gets it whole, the early close harms no other, and the rule's body
// is the same for the next client.
TEST_F(FixtureBackendTest, a_large_answer_goes_whole_to_slow_and_fast_readers_past_one_that_closes_early) {
    const QByteArray big = markedBody(9 * 1024 * 1024 + 7);
    backend.addRule({.path = "api/big", .rawBody = big});
    backend.addRule({.path = "api/next", .rawBody = QByteArray("after")});
    const QByteArray two = get("/api/big") + get("/api/next");

    Client slow(backend.port());
    slow.paced = true;
    // Caps what Qt holds for this socket at 16 KiB. Without the cap Qt would take in the whole
    // answer at network speed, and the server would never meet a slow reader.
    slow.socket.setReadBufferSize(16 * 1024);
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [&] { slow.got += slow.socket.read(8 * 1024); });
    // An interval of 0 fires on every pass of the event loop, and each firing takes at most 8 KiB.
    // The body of 9437191 bytes therefore needs at least 1153 reads, between which the other
    // clients are served.
    pace.start(0);
    Client quitter(backend.port());
    // Connected after the handler in Client's constructor, and Qt calls handlers in the order they
    // were connected, so `got` already holds the newest bytes here. abort() drops the connection
    // at once, with the rest of the answer still to come.
    QObject::connect(&quitter.socket, &QTcpSocket::readyRead, [&] {
        if (quitter.got.size() >= 2 * 1024 * 1024) quitter.socket.abort();
    });
    Client fast(backend.port());
    // The requests go out after all three clients are set up, so the large answers overlap in
    // time.
    for (Client* c : {&slow, &quitter, &fast}) c->socket.write(two);

    ASSERT_TRUE(kelo::test::waitFor([&] { return fast.got.endsWith("after") && slow.got.endsWith("after"); }, 30s))
        << "fast " << fast.got.size() << ", slow " << slow.got.size() << " bytes";
    pace.stop();
    EXPECT_GE(quitter.got.size(), 2 * 1024 * 1024);
    for (Client* c : {&slow, &fast}) {
        EXPECT_TRUE(c->afterHead().left(big.size()) == big);
        EXPECT_TRUE(c->afterHead().mid(big.size()).startsWith("HTTP/1.1 200"));
        EXPECT_FALSE(c->closed);
    }

    const auto again = exchange(backend.port(), get("/api/big"), 10s);
    EXPECT_EQ(again.status, 200);
    EXPECT_TRUE(again.body == big);
    // Slow, quitter, fast and the last exchange: a request counts even when its client leaves
    // before the answer is complete.
    EXPECT_EQ(backend.requestsTo(u"api/big").size(), 4);
}

TEST_F(FixtureBackendTest, answers_from_a_function_of_the_request_and_keeps_its_state) {
    // A batch call answering exactly the ids asked, and a counter kept between calls.
    int calls = 0;
    backend.addRule({.method = "POST", .path = "api/batch", .respond = [&calls](const kelo::fixture::RecordedRequest& r) {
        // Counted before the body is looked at, so a refused call counts too. The refused one is
        // sent last and leaves the expected 1 and 2 alone.
        ++calls;
        Json::Array out;
        auto body = r.bodyJson();
        // The order matters: the parse result is tested before it is dereferenced, and `ids` is
        // found before its type is asked.
        if (!body || !body->isObject() || !body->find(u"ids") || !body->find(u"ids")->isArray())
            return kelo::fixture::FixtureReply{.body = Json::object({{"code", 400}}), .status = 400};
        for (const Json& id : body->find(u"ids")->toArray()) out.push_back(Json::object({{"id", id}}));
        return kelo::fixture::FixtureReply{.body = Json::object({{"calls", calls}, {"data", Json(std::move(out))}})};
    }});
    // The function makes the reply while the delay stays with the rule. queryValue() decodes
    // escapes, so "a%20b" comes back as "a b".
    backend.addRule({.path = "api/q", .delay = 200ms, .respond = [](const kelo::fixture::RecordedRequest& r) {
        return kelo::fixture::FixtureReply{.body = Json::object({{"id", r.queryValue(u"id").value_or(QStringLiteral("none"))}})};
    }});
    backend.addRule({.path = "api/gone", .respond = [](const kelo::fixture::RecordedRequest&) {
        return kelo::fixture::FixtureReply{.action = FixtureAction::Drop};
    }});

    EXPECT_EQ(exchange(backend.port(), post("/api/batch", R"({"ids":[3,1,2]})")).body,
              R"({"calls":1,"data":[{"id":3},{"id":1},{"id":2}]})");
    EXPECT_EQ(exchange(backend.port(), post("/api/batch", R"({"ids":[7]})")).body, R"({"calls":2,"data":[{"id":7}]})");
    EXPECT_EQ(exchange(backend.port(), post("/api/batch", "not json")).status, 400);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(exchange(backend.port(), get("/api/q?id=a%20b")).body, R"({"id":"a b"})");
    // Slightly below the 200 ms of the rule, as Qt's timers may fire a little early.
    EXPECT_GE(clock.elapsed(), 180);  // the rule's delay still applies
    EXPECT_TRUE(exchange(backend.port(), get("/api/gone")).closed);
}

// A held answer comes once the test lets it go, after its delay, not at a
// time: the hold is looked at again until it ends.
TEST_F(FixtureBackendTest, a_held_answer_comes_once_the_hold_ends) {
    int looks = 0;
    // The hold answers true on looks 1 to 3 and false on look 4. Exactly 4 at the end shows that
    // the server kept asking and stopped once it was let go.
    backend.addRule({.path = "api/held", .body = Json::object({{"code", 0}}), .delay = 20ms,
                     .holdWhile = [&looks] { return ++looks < 4; }});
    const auto held = exchange(backend.port(), get("/api/held"));
    EXPECT_EQ(held.status, 200);
    EXPECT_EQ(held.body, R"({"code":0})");
    EXPECT_EQ(looks, 4) << "answered while held, or looked at after it was let go";
}

TEST_F(FixtureBackendTest, misbehaves_as_told) {
    backend.addRule({.path = "api/raw", .status = 400, .rawBody = QByteArray("<html>bad</html>"), .contentType = "text/html"});
    backend.addRule({.path = "api/drop", .action = FixtureAction::Drop});
    // The body is 29 bytes long, and half of that rounds down to 14, which ends right after the
    // letters msg.
    backend.addRule({.path = "api/cut", .body = Json::object({{"code", 0}, {"msg", "0123456789"}}),
                     .action = FixtureAction::Truncate});
    backend.addRule({.path = "api/slow", .body = Json::object({{"code", 0}}), .delay = 300ms});
    backend.addRule({.path = "api/stall", .action = FixtureAction::Stall});

    auto raw = exchange(backend.port(), get("/api/raw"));
    EXPECT_EQ(raw.status, 400);
    EXPECT_EQ(raw.body, "<html>bad</html>");
    EXPECT_TRUE(raw.head.contains("Content-Type: text/html"));

    auto dropped = exchange(backend.port(), get("/api/drop"));
    EXPECT_TRUE(dropped.closed);
    EXPECT_EQ(dropped.status, 0);

    auto cut = exchange(backend.port(), get("/api/cut"));
    EXPECT_TRUE(cut.closed);
    EXPECT_TRUE(cut.head.contains("Content-Length: 29"));  // {"code":0,"msg":"0123456789"}
    EXPECT_EQ(cut.body, R"({"code":0,"msg)");

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(exchange(backend.port(), get("/api/slow")).status, 200);
    EXPECT_GE(clock.elapsed(), 280);

    // A stalled request has no end to wait for, so this call always uses up its time; the short
    // timeout keeps the test from taking the default three seconds.
    auto stalled = exchange(backend.port(), get("/api/stall"), 400ms);
    EXPECT_EQ(stalled.status, 0);
    EXPECT_FALSE(stalled.closed);
}

TEST_F(FixtureBackendTest, loads_rule_files_and_names_the_bad_one) {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.json"), R"({"method":"GET","path":"api/one","status":200,"body":{"code":0,"z":1,"a":2}})");
    // A file may hold one rule or an array of them: one from a.json and two from here make the 3
    // expected below.
    writeFile(dir.filePath("b.json"), R"([{"path":"api/two","rawBody":"x","delayMs":5},{"path":"api/three","action":"drop"}])");
    auto loaded = backend.loadFolder(dir.path());
    ASSERT_TRUE(loaded.ok()) << loaded.error().message.toStdString();
    EXPECT_EQ(*loaded, 3);
    // Keys keep the file's order on the wire.
    EXPECT_EQ(exchange(backend.port(), get("/api/one")).body, R"({"code":0,"z":1,"a":2})");

    const QList<QPair<const char*, QByteArray>> bad = {
        {"no path", R"({"status":200})"},
        {"wrong status", R"({"path":"x","status":"200"})"},
        {"unknown action", R"({"path":"x","action":"explode"})"},
        {"not JSON", R"({"path":)"},
    };
    for (const auto& [why, text] : bad) {
        QTemporaryDir other;
        writeFile(other.filePath("broken.json"), text);
        // A separate backend for each bad file, never listening, as loading needs no port. The
        // error must start with the file's name, so that a broken file can be found in a folder of
        // many.
        FixtureBackend b;
        auto r = b.loadFolder(other.path());
        ASSERT_FALSE(r.ok()) << why;
        EXPECT_TRUE(r.error().message.startsWith("broken.json")) << why;
    }
}

TEST(FixtureDemo, demo_fixtures_all_load) {
    FixtureBackend backend;
    // The macro must expand to a string literal, because QStringLiteral works at compile time.
    auto loaded = backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES));
    ASSERT_TRUE(loaded.ok()) << loaded.error().message.toStdString();
    EXPECT_GT(*loaded, 5);
}

TEST(FixtureProgram, prints_its_port_and_obeys_the_control_endpoints) {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.json"), R"({"path":"api/base","body":{"code":0,"msg":"base"}})");
    QProcess program;
    program.start(QStringLiteral(KELO_FIXTURE_BACKEND_EXE),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--fixtures"), dir.path(),
                   QStringLiteral("--quiet")});
    ASSERT_TRUE(program.waitForStarted());
    // The program prints its port after it has begun to listen, and flushes it, so once the line
    // is here connections can be made. Its messages go to standard error and do not mix with this
    // line.
    ASSERT_TRUE(kelo::test::waitFor([&] { return program.canReadLine(); }));
    // A line that is not a number becomes 0, which the next check refuses.
    const quint16 port = quint16(program.readLine().trimmed().toUInt());
    ASSERT_GT(port, 0);

    EXPECT_EQ(exchange(port, get("/api/base")).status, 200);
    auto added = exchange(port, post("/__fixture/rule", R"({"method":"GET","path":"api/new","status":400,"body":{"code":7}})"));
    EXPECT_EQ(added.status, 200);
    // The query takes no part in matching the rule, yet it is recorded, as the check on the second
    // request shows.
    EXPECT_EQ(exchange(port, get("/api/new?x=1")).body, R"({"code":7})");
    EXPECT_EQ(exchange(port, post("/__fixture/rule", R"({"path":1})")).status, 400);

    Json recorded = parsed(exchange(port, get("/__fixture/requests")).body);
    const Json* data = recorded.find(u"data");
    ASSERT_TRUE(data && data->isArray());
    // The two are /api/base and /api/new?x=1, in the order they were sent.
    ASSERT_EQ(data->toArray().size(), 2u);  // control calls are not recorded
    EXPECT_EQ(data->toArray()[1].find(u"query")->toString(), "x=1");

    EXPECT_EQ(exchange(port, post("/__fixture/reset", "")).status, 200);
    EXPECT_EQ(exchange(port, get("/api/new")).status, 404);   // runtime rules gone
    EXPECT_EQ(exchange(port, get("/api/base")).status, 200);  // file rules stay
    // The program runs its event loop until it is ended from outside. Waiting afterwards lets
    // QProcess see the exit before it is destroyed.
    program.kill();
    program.waitForFinished();
}

TEST(BlackHole, takes_no_connection) {
    kelo::fixture::BlackHoleListener hole;
    ASSERT_TRUE(hole.open().ok());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, hole.port());
    kelo::test::spin(300ms);
    // Passes whether the attempt is still pending or has already failed; what must not happen
    // within the 300 ms is a completed connection.
    EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState);
}
