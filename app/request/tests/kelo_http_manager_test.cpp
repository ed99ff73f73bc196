// The HTTP client over real loopback sockets, against the fixture back-end.
#include "fixture_backend/fixture_backend.h"
#include "i18n/translations.h"
#include "request/api_call.h"
#include "request/kelo_http_manager.h"
#include "request/models/base_api_model.h"
#include "router/navigator.h"
#include "request/trusted_roots.h"
#include "support/test_support.h"
#include "support/recording_http_server.h"
#include "utils/device_id.h"
#include "utils/json/json_items.h"
#include "utils/json/model_def.h"
#include "utils/preference_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace std::chrono_literals;
using kelo::AlertSpec;
using kelo::AppLocale;
using kelo::Global;
using kelo::HttpErrorReport;
using kelo::HttpFailure;
using kelo::Json;
using kelo::KeloHttpManager;
using kelo::KeloHttpMethod;
using kelo::LocaleSettings;
using kelo::fixture::FixtureAction;
using kelo::fixture::FixtureBackend;
using kelo::fixture::FixtureRule;

namespace http_client_test {

// Records what the client asks of the navigator.
class RecordingNavigator : public kelo::Navigator {
public:
    // What hasState() answers. Set false, it puts the client in the time before a root view
    // exists, when a lapsed sign-in must still clear the saved keys but open no page and announce
    // nothing.
    bool state = true;
    // What hasCurrentContext() answers. Without a context, code 110137 cannot open its alert and
    // is told as a toast instead.
    bool context = true;
    // Makes showToast() throw before it records, so a test can check that an answer still reaches
    // its caller when showing it fails.
    bool throwOnToast = false;
    QStringList toasts;
    QList<int> toastDurations;
    QList<AlertSpec> alerts;
    QStringList pushes;

    bool hasState() const override { return state; }
    bool hasCurrentContext() const override { return context; }
    // Both kinds of push go into one list, so the tests see which route was opened but not by
    // which of the two calls.
    void pushNamed(const QString& route, const QVariant&) override { pushes << route; }
    void pushNamedAndRemoveUntil(const QString& route, const QVariant&) override { pushes << route; }
    void pop(const QVariant&) override {}
    QString currentRoute() const override { return {}; }
    kelo::Future<kelo::DialogResult> showAlert(const AlertSpec& spec) override {
        alerts << spec;
        return kelo::Future<kelo::DialogResult>::ready(1);
    }
    void showToast(const QString& text, int durationMs) override {
        if (throwOnToast) throw std::runtime_error("toast layer broken");
        toasts << text;
        toastDurations << durationMs;
    }
    void showLoading(const QString&) override {}
    void hideLoading() override {}
    // Counts what the user would have seen as a message. Route changes are not in it, so zero does
    // not rule out a push.
    int shown() const { return int(toasts.size() + alerts.size()); }
};

// Has no data key at all, unlike localMap(): a back-end envelope may leave it out, while the
// errors the client makes itself carry data as null.
Json envelope(qint64 code, const QString& msg) { return Json::object({{"code", Json(code)}, {"msg", msg}}); }

Json localMap(qint64 code, const QString& msg) {
    return Json::object({{"code", Json(code)}, {"msg", msg}, {"data", nullptr}});
}

QString text(const Json& map, QStringView key) {
    const Json* v = map.find(key);
    return v && v->isString() ? v->toString() : QString();
}

qint64 codeOf(const std::optional<Json>& map) {
    const Json* v = map ? map->find(u"code") : nullptr;
    // A number no case expects means no answer, no code, or a code that is not an integer. Zero
    // would not do, as it is the code of success.
    return v && v->isInt() ? v->toInt() : -999999;
}

// Gives each test a fixture back-end on loopback, a preference file in a temporary directory, a
// recording navigator and a list of error reports, and wires them into the one KeloHttpManager
// instance. That instance is shared by the process, so SetUp() and TearDown() both reset it;
// call() then turns its asynchronous answer into a return value. The store and the report list are
// reached through pointers, so they must outlive the client.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The back-end listens first because freshClient() takes its address as the API base, and
        // the store is opened before its pointer is handed over there.
        ASSERT_TRUE(backend.listen().ok());
        auto opened = kelo::PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        store = std::move(*opened);
        Global::setNavigator(&nav);
        LocaleSettings::instance().setLocale(AppLocale::zh);
        freshClient();
    }
    // A new client (its back-to-login guard clear), wired like start-up does.
    void freshClient() {
        // Dropping the instance is what clears the guard: the next client() call makes a new one,
        // which has neither test options, store nor reporter until the lines below set them again.
        KeloHttpManager::resetInstance();
        configure({});
        client().setPreferenceStore(store.get());
        client().setErrorReporter([this](const HttpErrorReport& r) { reports.append(r); });
    }
    void TearDown() override {
        // The client goes before the members it was given: the store by raw pointer, and a
        // reporter that captures this fixture. Navigator and locale are global to the process, so
        // they are put back for the next test; a pointer to the destroyed nav would otherwise stay
        // behind.
        KeloHttpManager::resetInstance();
        Global::setNavigator(nullptr);
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    static KeloHttpManager& client() { return KeloHttpManager::instance(); }

    void configure(kelo::KeloHttpOptions o) {
        // An option still at the client's own default counts as unset and gets a short value fit
        // for tests. So a receive time-out of 30 s is kept, while 60 s becomes 3 s. The whole set
        // is passed on each call: a field that a test leaves out goes back to these values and not
        // to what an earlier configure() gave.
        if (o.apiBase.isEmpty()) o.apiBase = backend.baseUrl();
        if (o.connectTimeout == 30s) o.connectTimeout = 3s;
        if (o.sendTimeout == 30s) o.sendTimeout = 3s;
        if (o.receiveTimeout == 60s) o.receiveTimeout = 3s;
        if (o.backToLoginGuard == 5s) o.backToLoginGuard = 1s;
        client().configure(o);
    }

    void signIn() {
        // Three keys that make up a sign-in, and a cash setting that does not belong to it: the
        // sign-in tests check that the first three are forgotten and the last one stays.
        ASSERT_TRUE(store->setString("KELO_USR_TOKEN", "tok-secret-1").ok());
        ASSERT_TRUE(store->setInt("KELO_BRAND_ID", 12).ok());
        ASSERT_TRUE(store->setInt("KELO_STORE_ID", 34).ok());
        ASSERT_TRUE(store->setString("KELO_CASH_SETTING", "{}").ok());
    }

    void answer(const QString& path, int status, const Json& body) {
        backend.addRule({.path = path, .status = status, .body = body});
    }
    void answerRaw(const QString& path, int status, const QByteArray& body) {
        // The bytes go out as given and labelled text/html, JSON bodies included. Tests that
        // expect such a body to be decoded therefore also show that the client does not go by the
        // content type.
        backend.addRule({.path = path, .status = status, .rawBody = body, .contentType = "text/html"});
    }

    std::optional<Json> call(const QString& path, KeloHttpMethod method = KeloHttpMethod::get, const Json& data = {},
                             const KeloHttpManager::QueryParameters& query = {}, bool showMsg = true) {
        // Two layers: the outer one says whether the callback has run, the inner one is the
        // answer, which has no value for an empty body. With a single optional, an empty answer
        // would look like none and the wait would run to its end.
        std::optional<std::optional<Json>> out;
        // Declared after out, so it is destroyed first: the callback is bound to it, and an answer
        // that comes after a failed wait cannot write to a variable that is gone.
        QObject receiver;
        client().request(path, method, data, query, showMsg).then(&receiver, [&](const std::optional<Json>& v) { out = v; });
        EXPECT_TRUE(kelo::test::waitFor([&] { return out.has_value(); }, 15s)) << path.toStdString();
        // Let queued work (toasts after the answer, guard timers) settle.
        kelo::test::spin(10ms);
        return out ? *out : std::nullopt;
    }

    QTemporaryDir dir;
    FixtureBackend backend;
    std::unique_ptr<kelo::PreferenceStore> store;
    RecordingNavigator nav;
    QList<HttpErrorReport> reports;
};

}  // namespace http_client_test

using namespace http_client_test;

// ---------------------------------------------------------------------------
// Headers and addresses

TEST_F(HttpClientTest, time_outs_and_the_login_guard_default_to_30_30_60_and_5_seconds) {
    // SetUp() has already installed the short test values, so the defaults show only on an
    // instance that configure() has not touched.
    KeloHttpManager::resetInstance();
    const kelo::KeloHttpOptions& o = client().options();
    EXPECT_EQ(o.connectTimeout, 30s);
    EXPECT_EQ(o.sendTimeout, 30s);
    EXPECT_EQ(o.receiveTimeout, 60s);
    EXPECT_EQ(o.backToLoginGuard, 5s);
    EXPECT_TRUE(o.apiBase.isEmpty());  // the environment's
}

// The application's end waits for what is in flight: a request counts from
// its sending until its answer, and no client is made just to be asked.
TEST_F(HttpClientTest, a_request_is_in_flight_from_its_sending_to_its_answer) {
    backend.addRule({.path = QStringLiteral("/slow"), .status = 200, .body = Json::object({{QStringLiteral("code"), 0}}), .delay = 300ms});
    EXPECT_EQ(client().requestsInFlight(), 0);
    std::optional<std::optional<Json>> out;
    QObject receiver;
    client().request(QStringLiteral("/slow"), KeloHttpMethod::get).then(&receiver, [&](const std::optional<Json>& v) { out = v; });
    // Read without a turn of the event loop in between, so the count must already rise inside
    // request() and not when the socket gets to work.
    EXPECT_EQ(client().requestsInFlight(), 1);
    ASSERT_TRUE(kelo::test::waitFor([&] { return out.has_value(); }, 15s));
    EXPECT_TRUE(out->has_value());
    EXPECT_EQ(client().requestsInFlight(), 0);
    // The order matters: client() creates an instance when there is none, so calling it after the
    // reset would undo what the last line checks.
    EXPECT_EQ(KeloHttpManager::existingInstance(), &client());
    KeloHttpManager::resetInstance();
    EXPECT_EQ(KeloHttpManager::existingInstance(), nullptr);
}

TEST_F(HttpClientTest, sends_every_header_in_order) {
    signIn();
    answer("api/h", 200, envelope(0, "ok"));
    call("api/h");
    ASSERT_EQ(backend.requests().size(), 1);
    const auto& r = backend.requests().first();
    const QList<QByteArray> ours = {"x-requested-with", "X-Client", "X-Device", "X-Lang", "Authorization",
                                    "X-Brand",          "X-Store",  "X-Flavor", "version", "versionCode"};
    // Keeps the order of arrival while dropping the transport's own headers, so one comparison
    // covers order, absence and repetition of the ten names.
    QList<QByteArray> sent;
    for (const QByteArray& name : r.headerNames())
        if (ours.contains(name)) sent << name;
    EXPECT_EQ(sent, ours) << r.headerNames().join(", ").toStdString();
    // Ours go together, after the transport's "Host".
    EXPECT_EQ(r.headerNames().mid(1, ours.size()), ours) << r.headerNames().join(", ").toStdString();
    EXPECT_EQ(r.header("x-requested-with"), "XMLHttpRequest");
    EXPECT_EQ(r.header("X-Client"), "checkstand");
    EXPECT_EQ(r.header("X-Device"), kelo::KeloDeviceId::getDeviceId().toUtf8());
    EXPECT_EQ(r.header("X-Lang"), "zh-CN");
    // The language travels in X-Lang alone; an Accept-Language is the transport's own, never ours.
    EXPECT_LE(r.headerNames().count("Accept-Language"), 1);
    EXPECT_NE(r.header("Accept-Language"), "zh-CN");
    EXPECT_EQ(r.header("Authorization"), "tok-secret-1");  // no scheme word
    EXPECT_EQ(r.header("X-Brand"), "12");
    EXPECT_EQ(r.header("X-Store"), "34");
    EXPECT_EQ(r.header("X-Flavor"), "kelo");
    // A test program need not have an application version set; the header then falls back to the
    // project's.
    EXPECT_EQ(r.header("version"), QCoreApplication::applicationVersion().isEmpty()
                                       ? QByteArray(KELO_TEST_PROJECT_VERSION)
                                       : QCoreApplication::applicationVersion().toUtf8());
    EXPECT_EQ(r.header("versionCode"), KELO_TEST_BUILD_NUMBER);
}

TEST_F(HttpClientTest, leaves_out_sign_in_headers_that_are_not_saved_and_follows_the_locale) {
    answer("api/h", 200, envelope(0, "ok"));
    // The language changes after the client was made and no configure() follows, so X-Lang must
    // follow the locale at the time of the request. signIn() was not called either, and headers
    // without a saved value are left out rather than sent empty.
    LocaleSettings::instance().setLocale(AppLocale::en);
    call("api/h");
    const auto& r = backend.requests().last();
    EXPECT_FALSE(r.header("Authorization"));
    EXPECT_FALSE(r.header("X-Brand"));
    EXPECT_FALSE(r.header("X-Store"));
    EXPECT_EQ(r.header("X-Lang"), "en-US");
    EXPECT_NE(r.header("Accept-Language"), "en-US");
}

TEST_F(HttpClientTest, path_forms_query_and_body_on_the_wire) {
    answer("api/brand/v1/setting/get", 200, envelope(0, "ok"));
    call("api/brand/v1/setting/get");
    call("/api/brand/v1/setting/get");
    call("//api/brand/v1/setting/get");
    const auto& rs = backend.requests();
    ASSERT_EQ(rs.size(), 3);
    EXPECT_EQ(rs[0].path, "/api/brand/v1/setting/get");
    EXPECT_EQ(rs[1].path, "/api/brand/v1/setting/get");
    // The address keeps one doubled slash (http_codec_test); Qt's HTTP layer
    // sends it with the redundant separator removed.
    EXPECT_EQ(rs[2].path, "/api/brand/v1/setting/get");

    answer("api/q", 200, envelope(0, "ok"));
    call("api/q", KeloHttpMethod::get, {}, {{"page", 1}, {"name", "a b&c"}, {"brandId", nullptr}, {"ids", Json::array({1, 2})}});
    EXPECT_EQ(backend.requests().last().query, "page=1&name=a%20b%26c&brandId&ids=1&ids=2");
    EXPECT_EQ(backend.requests().last().method, "GET");
    EXPECT_FALSE(backend.requests().last().header("Content-Type"));
    call("api/q", KeloHttpMethod::get, {}, {});
    EXPECT_EQ(backend.requests().last().query, "");

    // The body must be the very bytes Json::write() gives. Keys out of alphabetical order, text
    // beyond ASCII and a real 5.0 are values that a second writer could easily put down
    // differently.
    const Json data = Json::object({{"z", 1}, {"a", "茶"}, {"p", 5.0}});
    call("api/q", KeloHttpMethod::post, data);
    EXPECT_EQ(backend.requests().last().method, "POST");
    EXPECT_EQ(backend.requests().last().body, Json::write(data));
    EXPECT_EQ(backend.requests().last().header("Content-Type"), "application/json; charset=utf-8");
    // A POST without data sends a body of no bytes and says so in Content-Length; the missing
    // argument is not written out as "null".
    call("api/q", KeloHttpMethod::post);
    EXPECT_EQ(backend.requests().last().body, "");
    EXPECT_EQ(backend.requests().last().header("Content-Length"), "0");
    call("api/q", KeloHttpMethod::put, Json::array({1}));
    EXPECT_EQ(backend.requests().last().method, "PUT");
    call("api/q", KeloHttpMethod::delete_);
    EXPECT_EQ(backend.requests().last().method, "DELETE");
}

// ---------------------------------------------------------------------------
// Decoded answers

TEST_F(HttpClientTest, decoded_answers_come_back_whole_and_non_zero_codes_are_toasted) {
    struct Case {
        const char* path;
        QByteArray body;
        // Nothing when the code is zero or missing. Otherwise a decoded answer is told as "[code]
        // text"; failures, a 400 with a readable code included, read "[code]:: text", which is how
        // the tests tell the two apart.
        std::optional<QString> toast;
    };
    const Case cases[] = {
        {"api/ok", R"({"code":0,"msg":"ok","data":{"b":1,"a":2}})", std::nullopt},
        {"api/nocode", R"({"data":[1]})", std::nullopt},
        {"api/empty", "", std::nullopt},
        {"api/nomsg", R"({"code":4001})", QStringLiteral("[4001] 网络异常，请稍后")},
        {"api/msg", R"({"code":5001,"msg":"库存不足","data":null})", QStringLiteral("[5001] 库存不足")},
    };
    for (const auto& c : cases) {
        backend.addRule({.path = c.path, .rawBody = c.body});
        nav.toasts.clear();
        nav.toastDurations.clear();
        const auto result = call(c.path);
        if (c.body.isEmpty()) EXPECT_FALSE(result) << c.path;
        else EXPECT_EQ(result, *Json::parse(c.body)) << c.path;
        if (c.toast) {
            EXPECT_EQ(nav.toasts, QStringList{*c.toast}) << c.path;
            EXPECT_EQ(nav.toastDurations, QList<int>{2000});
        } else {
            EXPECT_TRUE(nav.toasts.isEmpty()) << c.path;
        }
        // showMsg false: the same answer, nothing shown.
        nav.toasts.clear();
        const auto silent = call(c.path, KeloHttpMethod::get, {}, {}, false);
        EXPECT_EQ(silent, result) << c.path;
        EXPECT_TRUE(nav.toasts.isEmpty()) << c.path;
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(HttpClientTest, wrong_shaped_answers_give_local_codes_never_a_success) {
    struct Case {
        const char* path;
        int status;
        QByteArray body;
        // The code the client puts in its own answer. -2 is a 200 whose body has the wrong shape.
        // A 400 passes on a usable code, even one written as text ("6001" gives 6001), and becomes
        // 413 without one. The other statuses here give 412 whatever the body says, so a 500
        // carrying code 0 is still a failure, and so are 204 and 302.
        qint64 code;
        QString msgStart;
    };
    const QString dataParse = QStringLiteral("数据解析失败(");
    const QString networkError = QStringLiteral("网络异常，请稍后");
    const Case cases[] = {
        {"api/html200", 200, "<html>maintenance</html>", -2, dataParse},
        {"api/array", 200, "[1,2]", -2, dataParse},
        {"api/textcode", 200, R"({"code":"0","msg":"ok"})", -2, dataParse},
        {"api/realcode", 200, R"({"code":1.5,"msg":"ok"})", -2, dataParse},
        {"api/numbermsg", 200, R"({"code":3,"msg":5})", -2, dataParse},
        {"api/400json", 400, R"({"code":5001,"msg":"参数错误","data":{"x":1}})", 5001, QStringLiteral("参数错误")},
        {"api/400textcode", 400, R"({"code":"6001","msg":"t"})", 6001, QStringLiteral("t")},
        {"api/400html", 400, "<html><body>Bad Request</body></html>", 413, networkError},
        {"api/400empty", 400, "", 413, networkError},
        {"api/400zero", 400, R"({"code":0,"msg":"ok"})", 413, QStringLiteral("ok")},
        {"api/400nomsg", 400, R"({"code":7001})", 7001, networkError},
        {"api/500", 500, R"({"code":0,"msg":"ok"})", 412, QStringLiteral("Http status error [500]")},
        {"api/404", 404, "", 412, QStringLiteral("Http status error [404]")},
        {"api/204", 204, "", 412, QStringLiteral("Http status error [204]")},
        {"api/302", 302, "", 412, QStringLiteral("Http status error [302]")},
    };
    for (const auto& c : cases) {
        backend.addRule({.path = c.path, .status = c.status, .rawBody = c.body});
        nav.toasts.clear();
        const auto result = call(c.path);
        ASSERT_TRUE(result) << c.path;
        // The case "api/400zero" is the sharp one: its body says code 0, which would read as
        // success, so the code turns into 413 while the words "ok" are kept.
        EXPECT_EQ(codeOf(result), c.code) << c.path;
        EXPECT_TRUE(text(*result, u"msg").startsWith(c.msgStart)) << c.path << " " << text(*result, u"msg").toStdString();
        // The answer is built anew and not passed through: the object that came as data with the
        // first 400 is gone, and null is in its place.
        EXPECT_EQ(result->toObject().size(), 3u) << c.path;
        EXPECT_TRUE(result->find(u"data") && result->find(u"data")->isNull()) << c.path;
        ASSERT_EQ(nav.toasts.size(), 1) << c.path;
        EXPECT_EQ(nav.toasts[0], u'[' + QString::number(c.code) + u"]:: " + text(*result, u"msg")) << c.path;
    }
    EXPECT_TRUE(reports.isEmpty());
}

// A loopback peer run on a thread of its own, started and stopped there. The
// peer type listens on a free port (`listen()`, `port`) and lets go of its
// connections in `stop()`.
template <typename Peer>
class PeerThread {
public:
    // The peer changes thread while it still has no server or sockets. They are made in listen(),
    // which start() runs over there, so they belong to the peer's thread from the beginning.
    PeerThread() { peer_.moveToThread(&thread_); }
    ~PeerThread() {
        // Sockets must be deleted on the thread they live on, so stop() is run there and waited
        // for before the event loop is told to quit. The call blocks until that loop picks it up,
        // so start() has to have been called before this object goes away.
        QMetaObject::invokeMethod(&peer_, [this] { peer_.stop(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool start() {
        thread_.start();
        bool ok = false;
        // Blocks until listen() has returned on the other thread, which is why ok can be captured
        // by reference and why the port is known once start() returns. Calling it from the peer's
        // own thread would deadlock.
        QMetaObject::invokeMethod(&peer_, [&] { ok = peer_.listen(); }, Qt::BlockingQueuedConnection);
        return ok;
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:") + QString::number(peer_.port); }
    const Peer& peer() const { return peer_; }
    Peer& peer() { return peer_; }  // set up before start()

private:
    QThread thread_;
    Peer peer_;
};

// A loopback peer that listens on a free port and hands each connection it
// accepts to `accepted`.
class LoopbackPeer : public QObject {
public:
    bool listen() {
        server_ = new QTcpServer(this);
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) accepted(socket);
        });
        const bool ok = server_->listen(QHostAddress::LocalHost);
        port = server_->serverPort();
        return ok;
    }
    virtual void stop() {
        // Accepted sockets are children of the server, so they go with it, and their signals may
        // still fire while they do.
        delete server_;
        server_ = nullptr;
    }
    std::atomic<quint16> port = 0;

protected:
    virtual void accepted(QTcpSocket* socket) = 0;

private:
    QTcpServer* server_ = nullptr;
};

// An HTTP peer that answers 200 with a chunked body that never ends, one
// chunk each time the last one is written, counting the bytes it sent. It
// runs on a thread of its own: on the client's thread its writes would
// compete with the client's reading for one event loop, and under a loaded
// machine the client would see the bytes late.
class EndlessBodyPeer : public LoopbackPeer {
public:
    void stop() override {
        // This cuts the signal connections and does not close the sockets. Deleting the server
        // next deletes them too, and a disconnected handler running then would work on this set
        // and on a socket being destroyed.
        for (QTcpSocket* socket : std::as_const(started_)) socket->disconnect();
        LoopbackPeer::stop();
    }
    std::atomic<qint64> sent = 0;
    std::atomic<bool> closed = false;

private:
    void accepted(QTcpSocket* socket) override {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            socket->readAll();
            // A request can arrive in several pieces, each with a readyRead. Only the first may
            // write the response head, or a second status line would land in the middle of the
            // body.
            if (started_.contains(socket)) return;
            started_.insert(socket);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
            more(socket);
        });
        // The next chunk waits until the last has left the buffer. Memory stays bounded, and when
        // the client stops reading, the stream stalls instead of piling up.
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
            if (socket->bytesToWrite() == 0) more(socket);
        });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            started_.remove(socket);
            closed = true;
            socket->deleteLater();
        });
    }
    void more(QTcpSocket* socket) {
        if (socket->state() != QAbstractSocket::ConnectedState) return;
        // 10000 is hexadecimal for the 65536 spaces that follow, so a chunk is 7 + 65536 + 2 =
        // 65545 bytes on the wire, which is what sent adds up. Spaces are legal before a JSON
        // value, so nothing but the length gives the client a reason to stop.
        static const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, ' ') + "\r\n";
        socket->write(chunk);
        sent += chunk.size();
    }
    QSet<QTcpSocket*> started_;
};
using EndlessBodyServer = PeerThread<EndlessBodyPeer>;

// An HTTP peer that answers 200 with the body it is given in chunks of
// 64 KB (no length announced), then ends the body.
class ChunkedBodyPeer : public LoopbackPeer {
public:
    QByteArray body;  // set before start()

private:
    void accepted(QTcpSocket* socket) override {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            socket->readAll();
            QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
            // Splits the body without its length being announced anywhere. A body of 150000 bytes
            // goes as chunks of 65536, 65536 and 18928, headed 10000, 10000 and 49f0; the empty
            // chunk written last ends it.
            for (qsizetype at = 0; at < body.size(); at += 0x10000) {
                const QByteArray chunk = body.mid(at, 0x10000);
                out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
            }
            socket->write(out + "0\r\n\r\n");
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

TEST_F(HttpClientTest, an_answer_body_beyond_the_bound_ends_the_call_with_a_local_error) {
    constexpr qint64 bound = 1024 * 1024;
    EXPECT_EQ(kelo::KeloHttpOptions{}.maxAnswerBytes, 256ll * 1024 * 1024);
    configure({.maxAnswerBytes = bound});
    // Just under the bound: read as usual.
    QByteArray fits = R"({"code":0,"msg":")" + QByteArray(bound - 40, 'x') + R"("})";
    // The text around the filler takes 19 bytes, so this body is 1048576 - 40 + 19 = 1048555
    // bytes, 21 under the bound.
    ASSERT_LE(fits.size(), bound);
    answerRaw("api/fits", 200, fits);
    EXPECT_EQ(codeOf(call("api/fits")), 0);
    // Announced longer than the bound.
    answerRaw("api/long", 200, R"({"code":0,"msg":")" + QByteArray(2 * bound, 'x') + R"("})");
    nav.toasts.clear();
    const auto longAnswer = call("api/long");
    EXPECT_EQ(codeOf(longAnswer), 414);
    EXPECT_EQ(text(*longAnswer, u"msg"), u"数据解析失败(the answer is longer than 1048576 bytes)");
    EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("[414]:: 数据解析失败(the answer is longer than 1048576 bytes)")});

    // A body that never ends: the client stops reading soon after the bound.
    EndlessBodyServer endless;
    ASSERT_TRUE(endless.start());
    // The receive time-out is set well beyond the 10 s limit checked below, so a quick end with
    // 414 must come from the bound and not from the clock.
    configure({.apiBase = endless.baseUrl(), .receiveTimeout = 30s, .maxAnswerBytes = bound});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(codeOf(call("api/endless")), 414);
    EXPECT_LT(clock.elapsed(), 10000);
    // The peer thread notices the close only when it is next scheduled; on a
    // busy machine that can take seconds.
    EXPECT_TRUE(kelo::test::waitFor([&] { return endless.peer().closed.load(); }, 30s));
    EXPECT_GT(endless.peer().sent.load(), bound);  // the stream went on; the call ended anyway
    EXPECT_TRUE(reports.isEmpty());
}

// A gateway that announces a body far beyond any answer and then sends a few
// bytes of it: the call ends at once with the local error, it does not wait
// for bytes that will never come.
TEST_F(HttpClientTest, an_answer_announced_beyond_the_bound_ends_the_call_at_once) {
    configure({.receiveTimeout = 60s});
    backend.addRule({.path = QStringLiteral("api/announced"), .rawBody = QByteArray(R"({"code":0,"msg":"","data":")"),
                     .action = kelo::fixture::FixtureAction::Oversize});
    for (KeloHttpMethod method : {KeloHttpMethod::get, KeloHttpMethod::post}) {
        QElapsedTimer clock;
        clock.start();
        // 414 is the code for an answer past the bound; a call that sat waiting for the missing
        // bytes would end as a receive time-out with 407.
        EXPECT_EQ(codeOf(call("api/announced", method, Json::object({{"orderId", 7}}))), 414);
        EXPECT_LT(clock.elapsed(), 10000) << "no wait for the receive time-out";
    }
}

// ---------------------------------------------------------------------------
// Transport failures

TEST_F(HttpClientTest, connection_refused_is_a_reported_connection_error_and_marks_offline) {
    signIn();
    // A port picked because it is free has no listener, so the connection is refused. signIn()
    // comes first so that there is a token that could leak into the report.
    configure({.apiBase = u"http://127.0.0.1:" + QString::number(kelo::test::freeLoopbackPort())});
    const auto result = call("api/store/v1/store/get", KeloHttpMethod::post);
    EXPECT_EQ(codeOf(result), 411);
    EXPECT_TRUE(text(*result, u"msg").startsWith("网络连接异常(")) << text(*result, u"msg").toStdString();
    EXPECT_TRUE(text(*result, u"msg").endsWith(")..."));
    EXPECT_EQ(store->getBool("KELO_APP_OFFLINE"), true);
    ASSERT_EQ(nav.toasts.size(), 1);
    EXPECT_EQ(nav.toasts[0], "[411]:: " + text(*result, u"msg"));

    ASSERT_EQ(reports.size(), 1);
    const auto& r = reports[0];
    EXPECT_EQ(r.message, "API请求异常");
    // Compared whole, so an extra field would fail too. The address is the path as the caller gave
    // it, without the host.
    EXPECT_EQ(r.hint, Json::object({{"topic", KeloHttpManager::errorTopic},
                                    {"url", "api/store/v1/store/get"},
                                    {"method", "KeloHttpMethod.post"},
                                    {"errorType", "connectionError"},
                                    {"code", 411}}));
    EXPECT_TRUE(r.error.startsWith("connectionError: "));
    EXPECT_FALSE(Json::write(r.hint).contains("tok-secret-1"));
    EXPECT_FALSE(r.error.contains("tok-secret-1"));
}

TEST_F(HttpClientTest, dropped_and_cut_connections_are_connection_errors) {
    backend.addRule({.path = "api/drop", .action = FixtureAction::Drop});
    // Truncate announces the whole length but sends part of it. The call must then end as 411,
    // like a dropped connection, and not as a body that fails to parse with -2.
    backend.addRule({.path = "api/cut", .body = envelope(0, "0123456789abcdef"), .action = FixtureAction::Truncate});
    EXPECT_EQ(codeOf(call("api/drop")), 411);
    EXPECT_EQ(codeOf(call("api/cut")), 411);
    EXPECT_EQ(reports.size(), 2);
    // A request with a body whose connection closed before the answer is
    // not sent again: the back-end sees it once.
    const qsizetype before = backend.requests().size();
    EXPECT_EQ(codeOf(call("api/drop", KeloHttpMethod::post, Json::object({{"a", 1}}))), 411);
    EXPECT_EQ(codeOf(call("api/drop", KeloHttpMethod::put, Json::array({1}))), 411);
    // The count was taken after the GETs above, so it covers just the POST and the PUT: one
    // arrival for each, where a repeat by the transport would show as three or more.
    EXPECT_EQ(backend.requests().size(), before + 2);
}

// A caller that tells a lost answer itself (a submit that may have gone
// through) gets the toast the client would have shown, and nothing is shown
// meanwhile; the back-end's own refusals are toasted at once as ever.
TEST_F(HttpClientTest, a_lost_answer_told_by_its_caller_is_held_back_and_handed_over) {
    answer("api/refused", 200, envelope(50001, "库存不足"));
    answer("api/bad", 400, envelope(50002, "参数错误"));
    backend.addRule({.path = "api/drop", .action = FixtureAction::Drop});
    backend.addRule({.path = "api/cut", .body = envelope(0, "0123456789abcdef"), .action = FixtureAction::Truncate});
    answerRaw("api/gateway", 502, "<html>502 Bad Gateway</html>");
    const struct {
        const char* path;
        // True when the back-end's own refusal could be read, whatever the HTTP status: the 400
        // here counts as answered, the 502 with a page of HTML does not.
        bool answered;
    } cases[] = {{"api/refused", true}, {"api/bad", true}, {"api/drop", false}, {"api/cut", false}, {"api/gateway", false}};
    for (const auto& c : cases) {
        nav.toasts.clear();
        // The first call goes the ordinary way just to learn the toast. The second asks for the
        // same path with byCaller, and its text must be that very toast, shown by the client or
        // handed over in untold, so the table needs no texts of its own.
        call(c.path);
        ASSERT_EQ(nav.toasts.size(), 1) << c.path;
        const QString shown = nav.toasts.front();
        nav.toasts.clear();
        std::optional<kelo::HttpOutcome> outcome;
        QObject receiver;
        client()
            .requestOutcome(c.path, KeloHttpMethod::get, {}, {}, true, kelo::LostAnswerTold::byCaller)
            .then(&receiver, [&](const kelo::HttpOutcome& o) { outcome = o; });
        ASSERT_TRUE(kelo::test::waitFor([&] { return outcome.has_value(); }, 15s)) << c.path;
        kelo::test::spin(10ms);
        EXPECT_EQ(outcome->answered, c.answered) << c.path;
        if (c.answered) {
            EXPECT_EQ(nav.toasts, QStringList{shown}) << c.path;
            EXPECT_FALSE(outcome->untold) << c.path;
        } else {
            EXPECT_TRUE(nav.toasts.isEmpty()) << c.path << ": nothing told before the caller knows";
            EXPECT_EQ(outcome->untold.value_or(QString()), shown) << c.path;
        }
    }
}

// An envelope whose data is a whole number.
struct CountAnswer : kelo::BaseApiModelEx<qint64> {
    static kelo::Result<CountAnswer> fromJson(const Json& json) {
        // The generic envelope reader leaves data to this function. A value such as "seven" makes
        // the whole read fail, so even with code 0 the answer counts as unknown, not taken.
        auto read = kelo::BaseApiModelEx<qint64>::fromJson(json, [](const Json& d) -> kelo::Result<qint64> {
            if (!d.isInt()) return kelo::Error::type(QStringLiteral("data: expected an integer"));
            return d.toInt();
        });
        if (!read) return read.error();
        return CountAnswer{std::move(read).value()};
    }
};

// The request path's three outcomes: the back-end took it, refused it (its
// code and words), or left no readable answer. A lost answer never reads as
// a refusal, whatever local code the client gave it; a change's lost answer
// is told by its caller (nothing shown meanwhile), a read's by the client.
TEST_F(HttpClientTest, every_answer_is_taken_refused_or_unknown_and_a_lost_one_is_never_a_refusal) {
    using kelo::ApiOutcome;
    using kelo::BaseApiModelEx;
    answer("api/o/taken", 200, Json::object({{"code", 0}, {"msg", "ok"}, {"data", 7}}));
    answer("api/o/nocode", 200, Json::object({{"data", 8}}));
    answer("api/o/refused", 200, envelope(50001, "库存不足"));
    answer("api/o/silent", 200, Json::object({{"code", 4001}}));
    answer("api/o/bad", 400, envelope(50002, "参数错误"));
    answer("api/o/lapsed", 200, envelope(101101, "x"));
    answer("api/o/refusedodd", 200, Json::object({{"code", 50003}, {"msg", "满了"}, {"data", "not a number"}}));
    answer("api/o/wrongdata", 200, Json::object({{"code", 0}, {"msg", "ok"}, {"data", "seven"}}));
    // The client itself uses 411 for a lost connection. Here the back-end sends that number in a
    // readable answer, so it has to come out as a refusal: the number alone must not decide.
    answer("api/o/411", 200, envelope(411, "the back-end's own 411"));
    backend.addRule({.path = "api/o/drop", .action = FixtureAction::Drop});
    backend.addRule({.path = "api/o/cut", .body = envelope(0, "0123456789abcdef"), .action = FixtureAction::Truncate});
    backend.addRule({.path = "api/o/empty", .status = 200, .rawBody = QByteArray()});
    answerRaw("api/o/gateway", 502, "<html>502 Bad Gateway</html>");
    answerRaw("api/o/html", 200, "<!DOCTYPE html><html>maintenance</html>");
    enum Kind { taken, refused, unknown };
    const struct {
        const char* path;
        Kind kind;
        qint64 code;        // refused: the back-end's code
        const char* words;  // refused: its words
        // False where a refusal has no readable envelope: "api/o/silent" brings no message and
        // "api/o/refusedodd" has text as its data. Code and words are still known, so it stays a
        // refusal.
        bool answer;        // refused: its envelope read too
    } cases[] = {
        {"api/o/taken", taken, 0, "", true},
        // No code: the client shows nothing, but the envelope does not read.
        {"api/o/nocode", unknown, 0, "", false},
        {"api/o/refused", refused, 50001, "库存不足", true},
        {"api/o/silent", refused, 4001, "网络异常，请稍后", false},
        {"api/o/bad", refused, 50002, "参数错误", true},
        {"api/o/lapsed", refused, 101101, "登录状态已过期，请重新登录", true},
        {"api/o/refusedodd", refused, 50003, "满了", false},
        {"api/o/411", refused, 411, "the back-end's own 411", true},
        {"api/o/wrongdata", unknown, 0, "", false},
        {"api/o/drop", unknown, 0, "", false},
        {"api/o/cut", unknown, 0, "", false},
        {"api/o/empty", unknown, 0, "", false},
        {"api/o/gateway", unknown, 0, "", false},
        {"api/o/html", unknown, 0, "", false},
    };
    const kelo::StoreChange change{KeloHttpMethod::post, QStringLiteral("api/o/any"), kelo::Settle::toldUnknown,
                                   QStringLiteral("a test's")};
    for (const auto& c : cases) {
        // Each path runs as a read through apiCall() and as a change told by its caller. The
        // outcome must be the same both ways; what differs is who shows a lost answer.
        for (const bool asChange : {false, true}) {
            // Inside the loop because "api/o/lapsed" makes the client forget the sign-in, and the
            // cases after it should start from the same state.
            signIn();
            nav.toasts.clear();
            using Envelope = CountAnswer;
            std::optional<ApiOutcome<Envelope>> out;
            QObject receiver;
            const QString path = QString::fromLatin1(c.path);
            // outcomeCall() is used directly since it takes a path per case, whereas apiChange()
            // takes path and method from a declared StoreChange, as checked at the end.
            auto future = asChange ? kelo::api_detail::outcomeCall<Envelope>(path, KeloHttpMethod::post, Json::object({{"a", 1}}), {}, true,
                                                                          kelo::LostAnswerTold::byCaller)
                                   : kelo::apiCall<Envelope>(path, KeloHttpMethod::get);
            future.then(&receiver, [&](const ApiOutcome<Envelope>& o) { out = o; });
            ASSERT_TRUE(kelo::test::waitFor([&] { return out.has_value(); }, 15s)) << c.path;
            kelo::test::spin(10ms);
            const std::string at = std::string(c.path) + (asChange ? " (a change)" : " (a read)");
            // These three checks together say that exactly one of the pointers is set, and that it
            // is the right one.
            EXPECT_EQ(out->taken() != nullptr, c.kind == taken) << at;
            EXPECT_EQ(out->refusal() != nullptr, c.kind == refused) << at;
            EXPECT_EQ(out->unknown() != nullptr, c.kind == unknown) << at;
            if (c.kind == taken) {
                EXPECT_EQ(out->taken()->data.value_or(-1), 7) << at;
                EXPECT_TRUE(nav.toasts.isEmpty()) << at;
            }
            if (c.kind == refused) {
                EXPECT_EQ(out->refusal()->code, c.code) << at;
                EXPECT_EQ(out->refusal()->message, QString::fromUtf8(c.words)) << at;
                EXPECT_EQ(out->answer() != nullptr, c.answer) << at;
                // The back-end's refusal is shown by the client either way.
                EXPECT_EQ(nav.toasts.size(), 1) << at;
            }
            if (c.kind == unknown) {
                EXPECT_FALSE(out->unknown()->told.isEmpty()) << at;
                EXPECT_EQ(out->answer(), nullptr) << at;
                // A read's lost answer is the client's to show; a change's is its caller's.
                EXPECT_EQ(nav.toasts.size(), asChange ? 0 : 1) << at << ": " << nav.toasts.join(u'|').toStdString();
            }
        }
    }
    // A change goes to the path and with the method it is declared with.
    backend.clearRequests();
    answer("api/o/any", 200, envelope(0, "ok"));
    std::optional<ApiOutcome<kelo::BaseApiModel>> done;
    QObject receiver;
    kelo::apiChange<kelo::BaseApiModel>(change, Json::object({{"b", 2}})).then(&receiver, [&](const auto& o) { done = o; });
    ASSERT_TRUE(kelo::test::waitFor([&] { return done.has_value(); }, 15s));
    EXPECT_TRUE(done->taken());
    ASSERT_EQ(backend.requests().size(), 1);
    EXPECT_EQ(backend.requests().front().method, "POST");
    EXPECT_EQ(backend.requests().front().body, QByteArray(R"({"b":2})"));
}

// A peer that reads each request and then closes the connection in good
// order without answering, counting the requests it read.
struct ClosingPeerServer : QObject {
    // Has the listen(), stop() and port that PeerThread calls for; being a template, PeerThread
    // needs no common base class.
    bool listen() {
        server = new QTcpServer(this);
        connect(server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server->nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Collected per socket, as a request may come in pieces. Closing is put off
                    // until headers and body are wholly read: a socket closed with unread data can
                    // reset the connection, and this test wants an orderly end.
                    buffered[socket] += socket->readAll();
                    const QByteArray& got = buffered[socket];
                    const qsizetype end = got.indexOf("\r\n\r\n");
                    if (end < 0) return;
                    // The search runs on a lower-case copy, whose offsets match those of the
                    // request as it came. 15 is the length of "content-length:", and a request
                    // without the header counts as having no body. For the body {"a":1} the value
                    // is 7, so the request is whole at end + 4 + 7 bytes.
                    const qsizetype at = got.toLower().indexOf("content-length:");
                    const qsizetype length = at < 0 ? 0 : got.mid(at + 15, got.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                    if (got.size() < end + 4 + length) return;
                    ++requests;
                    buffered.remove(socket);
                    socket->disconnectFromHost();
                });
            }
        });
        const bool ok = server->listen(QHostAddress::LocalHost);
        port = server->serverPort();
        return ok;
    }
    void stop() { delete server; }
    QTcpServer* server = nullptr;
    QHash<QTcpSocket*, QByteArray> buffered;
    std::atomic<quint16> port = 0;
    std::atomic<int> requests = 0;
};
using ClosingPeer = PeerThread<ClosingPeerServer>;

TEST_F(HttpClientTest, a_request_with_a_body_is_not_sent_again_when_the_connection_closes_before_the_answer) {
    ClosingPeer peer;
    ASSERT_TRUE(peer.start());
    configure({.apiBase = peer.baseUrl()});
    EXPECT_EQ(codeOf(call("api/edit", KeloHttpMethod::post, Json::object({{"a", 1}}))), 411);
    EXPECT_EQ(codeOf(call("api/edit", KeloHttpMethod::put, Json::array({1}))), 411);
    // Two calls, two requests read by the peer. A repeat sent by the transport would raise the
    // count, and for a change to the store that could mean making it twice.
    EXPECT_EQ(peer.peer().requests.load(), 2);
}

TEST_F(HttpClientTest, time_outs_are_told_apart) {
    configure({.connectTimeout = 400ms, .sendTimeout = 400ms, .receiveTimeout = 400ms});

    // Receive: the request went out, no answer came.
    backend.addRule({.path = "api/stall", .action = FixtureAction::Stall});
    QElapsedTimer clock;
    clock.start();
    auto r = call("api/stall");
    EXPECT_EQ(codeOf(r), 407);
    EXPECT_EQ(text(*r, u"msg"), "请求接收超时...");
    // Slightly below the 400 ms set, to allow for coarse timers, yet high enough to show that the
    // client did wait.
    EXPECT_GE(clock.elapsed(), 350);
    EXPECT_EQ(nav.toasts.value(0), "[407]:: 请求接收超时...");
    EXPECT_TRUE(reports.isEmpty());  // receive time-outs are not reported

    // Receive, again: the answer starts and then stops coming.
    backend.addRule({.path = "api/slow", .body = envelope(0, "ok"), .delay = 1500ms});
    EXPECT_EQ(codeOf(call("api/slow")), 407);

    // A slow answer within the time-out is fine.
    backend.addRule({.path = "api/fine", .body = envelope(0, "ok"), .delay = 150ms});
    EXPECT_EQ(codeOf(call("api/fine")), 0);

    EXPECT_EQ(codeOf(call("api/stall", KeloHttpMethod::post, Json::object({{"a", 1}}))), 407);
    // Send: the server stops reading the body, the upload stalls.
    backend.addRule({.path = "api/upload", .action = FixtureAction::StopReading});
    // 24 MiB is more than the socket buffers at both ends are likely to take, so the upload really
    // stands still once the server stops reading. A small body would vanish into those buffers,
    // and the call would end as 407 instead of 406.
    const Json big = Json::object({{"blob", QString(24 * 1024 * 1024, u'x')}});
    EXPECT_EQ(codeOf(call("api/upload", KeloHttpMethod::post, big)), 406);
    EXPECT_TRUE(reports.isEmpty());

    // Connect: nobody takes the connection.
    kelo::fixture::BlackHoleListener hole;
    ASSERT_TRUE(hole.open().ok());
    configure({.apiBase = hole.baseUrl(), .connectTimeout = 400ms, .sendTimeout = 400ms, .receiveTimeout = 400ms});
    nav.toasts.clear();
    r = call("api/connect");
    EXPECT_EQ(codeOf(r), 405);
    EXPECT_EQ(nav.toasts.value(0), "[405]:: 网络连接超时...");
    // A connect time-out is reported, unlike the send and receive ones above, which left the list
    // of reports empty.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].hint.find(u"errorType")->toString(), "connectionTimeout");
    EXPECT_EQ(reports[0].hint.find(u"code")->toInt(), 405);
}

TEST_F(HttpClientTest, a_tls_handshake_that_never_ends_is_a_connect_time_out) {
    QTcpServer silent;  // takes the connection, says nothing
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Just the connect time-out is shortened. The TCP connection itself succeeds, so 405 shows
    // that the handshake is counted as part of connecting; the receive time-out stays at 3 s and
    // would give 407.
    configure({.apiBase = u"https://127.0.0.1:" + QString::number(silent.serverPort()), .connectTimeout = 400ms});
    EXPECT_EQ(codeOf(call("api/x")), 405);
}

TEST_F(HttpClientTest, an_untrusted_certificate_is_a_reported_bad_certificate) {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS back-end";
    kelo::test::RecordingHttpServer tls;
    ASSERT_TRUE(tls.start(kelo::test::RecordingHttpServer::Tls));
    configure({.apiBase = tls.baseUrl()});
    const auto r = call("api/x");
    EXPECT_EQ(codeOf(r), 410);
    EXPECT_TRUE(text(*r, u"msg").startsWith("证书异常(")) << text(*r, u"msg").toStdString();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].hint.find(u"errorType")->toString(), "badCertificate");
    // The peer saw no request: the handshake failed before anything of it went out.
    EXPECT_TRUE(tls.requests.empty());
}

TEST_F(HttpClientTest, a_root_added_to_the_trust_store_carries_requests_over_https) {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS back-end";
    kelo::test::RecordingHttpServer tls;
    ASSERT_TRUE(tls.start(kelo::test::RecordingHttpServer::Tls));
    EXPECT_FALSE(kelo::initTrustedRoots("not a certificate"));
    // Comes after a call that must fail without harm: text that is no certificate is turned down,
    // and a proper one is still accepted afterwards.
    ASSERT_TRUE(kelo::initTrustedRoots(tls.certificatePem()));
    signIn();
    configure({.apiBase = tls.baseUrl()});
    tls.answer = R"({"code":0,"msg":"ok","data":{"id":7}})";
    const auto r = call("api/store/v1/store/get", KeloHttpMethod::post, Json::object({{"id", 7}}));
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, *Json::parse(tls.answer));
    ASSERT_EQ(tls.requests.size(), 1u);
    EXPECT_TRUE(tls.requests[0].head.startsWith("POST /api/store/v1/store/get HTTP/1.1"));
    EXPECT_TRUE(tls.requests[0].head.contains("Authorization: tok-secret-1"));
    EXPECT_EQ(tls.requests[0].body, R"({"id":7})");
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(HttpClientTest, refuses_plain_http_to_other_hosts_and_sends_nothing) {
    signIn();
    answer("api/x", 200, envelope(0, "ok"));
    // 0.0.0.0 is not loopback for the rule, but would still reach this machine
    // (and the fixture) if the rule were broken: no test ever leaves loopback.
    configure({.apiBase = u"http://0.0.0.0:" + QString::number(backend.port())});
    const auto r = call("api/x");
    // Shares 410 with a bad certificate, so the word in the message is what shows that the
    // transport rule refused it.
    EXPECT_EQ(codeOf(r), 410);
    EXPECT_TRUE(text(*r, u"msg").contains("loopback"));
    kelo::test::spin(100ms);
    EXPECT_TRUE(backend.requests().isEmpty());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports[0].error.contains("tok-secret-1"));
}

TEST_F(HttpClientTest, a_body_that_json_cannot_carry_is_not_sent) {
    answer("api/x", 200, envelope(0, "ok"));
    const auto r = call("api/x", KeloHttpMethod::post, Json::object({{"price", std::nan("")}}));
    // The body is checked before anything is sent. NaN has no form in JSON, and the words in
    // brackets are those unencodableValue() gives for it.
    EXPECT_EQ(r, localMap(-1, "JSON数据解析失败(Converting object to an encodable object failed: NaN)"));
    kelo::test::spin(50ms);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(HttpClientTest, failure_table_for_errors_no_server_can_provoke) {
    // Feeds handleException() directly, so no peer has to bring the failure about. Messages the
    // client words itself come in both languages; words sent by the back-end, as with 6001, stay
    // as they came.
    struct Case {
        HttpFailure failure;
        qint64 code;
        const char* zh;
        const char* en;
    };
    // The exception to keeping the back-end's words: for 101101 its "x" is replaced by the
    // client's own text, whether the code comes as a number or as text.
    const QByteArray expired400 = R"({"code":101101,"msg":"x"})";
    const Case cases[] = {
        {{HttpFailure::Kind::ConnectionTimeout, "x"}, 405, "网络连接超时...", "Network connection timed out..."},
        {{HttpFailure::Kind::SendTimeout, "x"}, 406, "请求发送超时...", "Request send timed out..."},
        {{HttpFailure::Kind::ReceiveTimeout, "x"}, 407, "请求接收超时...", "Request receive timed out..."},
        {{HttpFailure::Kind::BadCertificate, "self-signed"}, 410, "证书异常(self-signed)...", "Certificate error (self-signed)..."},
        {{HttpFailure::Kind::Cancel, "x"}, 409, "网络数据请求取消", "Request cancelled."},
        {{HttpFailure::Kind::ConnectionError, "refused"}, 411, "网络连接异常(refused)...", "Network error (refused)..."},
        {{HttpFailure::Kind::UnknownTransport, "odd"}, 499, "网络异常，未知错误(odd)...", "Unknown network error (odd)..."},
        {{HttpFailure::Kind::UnknownTransport, ""}, 499, "网络异常，未知错误()...", "Unknown network error ()..."},
        {{HttpFailure::Kind::JsonEncode, "Cyclic error in JSON stringify"}, -1,
         "JSON数据解析失败(Cyclic error in JSON stringify)", "JSON parse failed (Cyclic error in JSON stringify)"},
        {{HttpFailure::Kind::TypeError, "bad"}, -2, "数据解析失败(bad)", "Data parse failed (bad)"},
        {{HttpFailure::Kind::SocketError, "reset"}, 408, "网络连接异常(reset)，请稍后...", "Network error (reset). Please wait..."},
        {{HttpFailure::Kind::Other, "x"}, -1, "未知错误", "Unknown error."},
        {{HttpFailure::Kind::BadResponse, "Http status error [502]"}, 412, "Http status error [502]", "Http status error [502]"},
        {{HttpFailure::Kind::BadResponse, "no answer"}, 413, "网络异常，请稍后", "Network error. Please try again later."},
        {{HttpFailure::Kind::BadResponse, "Http status error [400]", 400, QByteArray(R"({"code":6001,"msg":"参数错误"})")},
         6001, "参数错误", "参数错误"},
        {{HttpFailure::Kind::BadResponse, "Http status error [400]", 400, expired400}, 101101,
         "登录状态已过期，请重新登录", "Login expired. Please sign in again."},
        {{HttpFailure::Kind::BadResponse, "Http status error [400]", 400, QByteArray(R"({"code":"101101","msg":"x"})")},
         101101, "登录状态已过期，请重新登录", "Login expired. Please sign in again."},
    };
    for (const AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        for (const auto& c : cases) {
            const QString msg = QString::fromUtf8(locale == AppLocale::zh ? c.zh : c.en);
            // The whole map is compared, so data must be there as null for each kind. JsonEncode
            // and Other share -1 and differ in the message alone.
            EXPECT_EQ(client().handleException(c.failure), localMap(c.code, msg)) << msg.toStdString();
        }
    }
}

TEST_F(HttpClientTest, texts_follow_the_locale) {
    // Changed after the client was made, as in the header test: texts are picked when an error is
    // told, not when the client is created.
    LocaleSettings::instance().setLocale(AppLocale::en);
    configure({.receiveTimeout = 300ms});
    backend.addRule({.path = "api/stall", .action = FixtureAction::Stall});
    answer("api/expired", 200, envelope(101101, "x"));
    answer("api/nomsg", 200, Json::object({{"code", 4001}}));
    EXPECT_EQ(codeOf(call("api/stall")), 407);
    call("api/expired");
    call("api/nomsg");
    EXPECT_EQ(nav.toasts, (QStringList{"[407]:: Request receive timed out...", "[101101] Login expired. Please sign in again.",
                                       "[4001] Network error. Please try again later."}));
}

// ---------------------------------------------------------------------------
// Sign-in codes

TEST_F(HttpClientTest, sign_in_codes_forget_the_sign_in_and_go_to_login) {
    struct Case {
        const char* path;
        int status;
        Json body;
        // Both roads are in the table: a decoded 200 ("[code] text") and a 400 ("[code]:: text").
        // For 101101 the client uses its own text; the other two codes keep the back-end's words.
        QString toast;
    };
    const Case cases[] = {
        {"api/a", 200, envelope(101101, "x"), QStringLiteral("[101101] 登录状态已过期，请重新登录")},
        {"api/b", 200, envelope(102301, "账号已在别处登录"), QStringLiteral("[102301] 账号已在别处登录")},
        {"api/c", 200, envelope(205001, "门店已停用"), QStringLiteral("[205001] 门店已停用")},
        {"api/d", 400, envelope(205001, "门店已停用"), QStringLiteral("[205001]:: 门店已停用")},
        {"api/e", 400, envelope(101101, "x"), QStringLiteral("[101101]:: 登录状态已过期，请重新登录")},
    };
    for (const auto& c : cases) {
        // Put back for each case, as the one before it removed the keys; without this the checks
        // below would pass on an empty store.
        signIn();
        nav.toasts.clear();
        nav.pushes.clear();
        answer(c.path, c.status, c.body);
        call(c.path);
        EXPECT_EQ(nav.toasts, QStringList{c.toast}) << c.path;
        EXPECT_EQ(nav.pushes, QStringList{"/account/login"}) << c.path;
        for (const char* key : {"KELO_USR_TOKEN", "KELO_BRAND_ID", "KELO_STORE_ID"})
            EXPECT_FALSE(store->containsKey(key)) << c.path << " " << key;
        // Forgetting the sign-in is not clearing the store: what was saved beside the three keys
        // stays.
        EXPECT_TRUE(store->containsKey("KELO_CASH_SETTING")) << c.path;
        // The guard could hold back the next case's push, coming within the same second, so a
        // client with a clear guard takes over.
        freshClient();
    }
}

TEST_F(HttpClientTest, back_to_login_at_most_once_per_guard_period) {
    answer("api/expired", 200, envelope(101101, "x"));
    std::vector<std::optional<Json>> results;
    QObject receiver;
    // Sent together, so three expired answers come back close to each other, inside the 1 s guard
    // of configure(). One opens the login page; the others still tell their toast.
    for (int i = 0; i < 3; ++i)
        client().request("api/expired", KeloHttpMethod::get).then(&receiver, [&](const std::optional<Json>& v) {
            results.push_back(v);
        });
    ASSERT_TRUE(kelo::test::waitFor([&] { return results.size() == 3; }));
    kelo::test::spin(20ms);
    EXPECT_EQ(nav.pushes.size(), 1);
    EXPECT_EQ(nav.toasts.size(), 3);  // each still shows its own toast

    // 100 ms more than the guard period; after it an expired answer opens the login page again.
    kelo::test::spin(1100ms);  // past the guard
    call("api/expired");
    EXPECT_EQ(nav.pushes.size(), 2);
}

// A silent request (a payment's status checks) that meets a sign-in code
// still forgets the sign-in and opens the login page, once per guard
// period, and shows nothing: several such requests at once leave no toasts
// over the login page. The lapse is announced once, as the login page
// opens, and not without a root view to open it in.
TEST_F(HttpClientTest, silent_requests_still_forget_the_sign_in_and_show_nothing) {
    int lapses = 0;
    // The client is also the context object, so the connection ends with it. The check inside
    // fixes the order: the signal comes before the push, so listeners run before the route
    // changes.
    QObject::connect(&client(), &KeloHttpManager::signInLapsed, &client(), [&] {
        EXPECT_TRUE(nav.pushes.isEmpty()) << "told before the login page opens";
        ++lapses;
    });
    signIn();
    answer("api/expired", 200, envelope(101101, "x"));
    answer("api/refused", 400, envelope(102301, "账号已在别处登录"));
    answer("api/closed", 200, envelope(205001, "门店已停用"));
    for (const char* path : {"api/expired", "api/refused", "api/closed", "api/expired"}) {
        call(path, KeloHttpMethod::get, {}, {}, false);
        EXPECT_FALSE(store->containsKey("KELO_USR_TOKEN")) << path;
        // Signs in again after each path so that there is a token to lose. The guard covers the
        // push and the signal but not the removal of the keys, which has to happen on each answer.
        signIn();
    }
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u" | ").toStdString();
    EXPECT_TRUE(nav.alerts.isEmpty());
    EXPECT_EQ(nav.pushes, QStringList{"/account/login"});
    EXPECT_EQ(lapses, 1) << "within the guard period the login page is not opened again";

    // Without a root view yet there is nowhere to go, but the keys still go.
    freshClient();
    lapses = 0;
    QObject::connect(&client(), &KeloHttpManager::signInLapsed, &client(), [&] { ++lapses; });
    signIn();
    nav.state = false;
    nav.pushes.clear();
    call("api/expired", KeloHttpMethod::get, {}, {}, false);
    EXPECT_TRUE(nav.pushes.isEmpty());
    EXPECT_EQ(lapses, 0);
    EXPECT_FALSE(store->containsKey("KELO_USR_TOKEN"));
}

// ---------------------------------------------------------------------------
// Code 110137

TEST_F(HttpClientTest, code_110137_is_an_alert_except_for_the_order_confirmation) {
    // The same code and message come back from three paths, and the confirm path alone gets a
    // toast while a page is open, so the choice hangs on the request's path. "api/fail" brings the
    // code with a 400.
    answer("api/store/v1/assistant/order/submit", 200, envelope(110137, "请先交班"));
    answer("api/store/v1/assistant/order/confirm", 200, envelope(110137, "请先交班"));
    answer("api/fail", 400, envelope(110137, "请先交班"));

    call("api/store/v1/assistant/order/submit");
    ASSERT_EQ(nav.alerts.size(), 1);
    EXPECT_TRUE(nav.toasts.isEmpty());
    const AlertSpec& a = nav.alerts[0];
    EXPECT_EQ(a.title, "提示");
    EXPECT_EQ(a.content, "[110137] 请先交班");
    EXPECT_EQ(a.height, 200);
    EXPECT_TRUE(a.hideCancel);
    EXPECT_FALSE(a.hideConfirm);
    EXPECT_FALSE(a.hideClose);

    // A decoded answer shows the alert even when the caller asked for silence.
    call("api/store/v1/assistant/order/submit", KeloHttpMethod::get, {}, {}, false);
    EXPECT_EQ(nav.alerts.size(), 2);

    call("api/store/v1/assistant/order/confirm");
    EXPECT_EQ(nav.toasts, QStringList{"[110137] 请先交班"});
    EXPECT_EQ(nav.alerts.size(), 2);

    call("api/fail");
    ASSERT_EQ(nav.alerts.size(), 3);
    EXPECT_EQ(nav.alerts[2].content, "[110137]:: 请先交班");
    // After a failure, silence means silence.
    call("api/fail", KeloHttpMethod::get, {}, {}, false);
    EXPECT_EQ(nav.alerts.size(), 3);

    // No page to show it over: a toast.
    nav.context = false;
    // There is no context from here on, so the submit path that opened an alert above now falls
    // back to a toast, and the count of alerts stays.
    nav.toasts.clear();
    call("api/store/v1/assistant/order/submit");
    EXPECT_EQ(nav.toasts, QStringList{"[110137] 请先交班"});
    EXPECT_EQ(nav.alerts.size(), 3);
}

// ---------------------------------------------------------------------------
// Robustness

TEST_F(HttpClientTest, a_throwing_navigator_never_stops_the_answer) {
    // An exception from the toast would cost the caller its answer if the client let it through.
    // Tried on a decoded refusal and then on a failed connection.
    nav.throwOnToast = true;
    answer("api/x", 200, envelope(5001, "x"));
    EXPECT_TRUE(call("api/x").has_value());
    configure({.apiBase = u"http://127.0.0.1:" + QString::number(kelo::test::freeLoopbackPort())});
    EXPECT_TRUE(call("api/y").has_value());
}

TEST_F(HttpClientTest, reset_answers_pending_requests_as_cancelled_without_showing_anything) {
    backend.addRule({.path = "api/stall", .action = FixtureAction::Stall});
    std::optional<std::optional<Json>> out;
    QObject receiver;
    client().request("api/stall", KeloHttpMethod::get).then(&receiver, [&](const std::optional<Json>& v) { out = v; });
    // Waits until the request has really arrived, so the reset meets one in flight and not one
    // still to be sent.
    ASSERT_TRUE(kelo::test::waitFor([&] { return backend.requests().size() == 1; }));
    KeloHttpManager::resetInstance();
    ASSERT_TRUE(kelo::test::waitFor([&] { return out.has_value(); }));
    // Pending callers are not dropped: they get an answer shaped like the other local errors, with
    // code 409, but it is not shown.
    EXPECT_EQ(*out, localMap(409, "网络数据请求取消"));
    EXPECT_EQ(nav.shown(), 0);
}

TEST_F(HttpClientTest, an_answer_after_its_receiver_is_gone_does_nothing) {
    backend.addRule({.path = "api/slow", .body = envelope(0, "ok"), .delay = 100ms});
    bool ran = false;
    {
        // Lives for this block only, so it is gone before the answer, which is held for 100 ms.
        // The 300 ms spin afterwards gives that answer time to come, and the request itself is
        // still sent once.
        QObject receiver;
        client().request("api/slow", KeloHttpMethod::get).then(&receiver, [&](const std::optional<Json>&) { ran = true; });
    }
    kelo::test::spin(300ms);
    EXPECT_FALSE(ran);
    EXPECT_EQ(backend.requests().size(), 1);
}

// ---------------------------------------------------------------------------
// Large answers: parsed, and for requestRead() read, on a worker thread

namespace http_client_test {

struct MenuItem {
    qint64 id = 0;
    QString name;
    double price = 0;
    std::optional<QList<QString>> tags;
    KELO_JSON_MODEL(MenuItem)
};
KELO_JSON_DEFINE(MenuItem) { KELO_FIELDS(id, name, price, tags); }
using MenuPage = kelo::BaseApiModelEx<kelo::BaseListModel<MenuItem>>;

// A threshold no body can reach, so the answer is parsed on the UI thread; the tests use 0 for the
// opposite, where even a small body goes to a worker.
constexpr qint64 kNeverOffThread = std::numeric_limits<qint64>::max();

// An answer of `count` menu items, as the back-end writes it (about 75
// bytes an item), with the envelope's code and text.
QByteArray menuAnswer(int count, qint64 code = 0, const QString& msg = QStringLiteral("ok")) {
    Json::Array list;
    // Prices run from 9.5 to 15.5 by i % 7, all of them halves that binary holds exactly, so they
    // survive writing and reading. Item 3000 has 3000 % 7 = 4 and costs 13.5.
    for (int i = 1; i <= count; ++i)
        list.push_back(Json::object({{"id", i}, {"name", QString(u"招牌奶茶 " + QString::number(i))},
                                     {"price", 9.5 + i % 7}, {"tags", Json::array({"hot", "新品"})}}));
    return Json::write(Json::object({{"code", Json(code)}, {"msg", msg},
                                     {"data", Json::object({{"count", count}, {"list", Json(std::move(list))}})}}));
}

}  // namespace http_client_test

TEST_F(HttpClientTest, an_answer_parsed_on_a_worker_comes_back_as_one_parsed_on_the_ui_thread) {
    const QByteArray page = menuAnswer(3000);
    ASSERT_GT(page.size(), 200 * 1024);
    QByteArray corrupt = page;
    // Lands on the second byte of a three-byte character. 0xff occurs nowhere in UTF-8, and the
    // length stays the same, so the text alone is wrong and not the JSON around it.
    corrupt[corrupt.indexOf("招牌奶茶 1500") + 1] = '\xff';  // inside a text: not UTF-8
    QByteArray unquoted = page;
    // Blanks the opening quote of a key past the middle, so a parser has worked through half the
    // page before it meets the error.
    unquoted[unquoted.indexOf("\"name\"", page.size() / 2)] = ' ';
    QByteArray textCode = page;
    textCode.replace("{\"code\":0,", "{\"code\":\"0\",");
    struct Case {
        const char* path;
        QByteArray body;
        qint64 code;  // what the UI thread has always given
        int status = 200;
        FixtureAction action = FixtureAction::Respond;
    };
    const Case cases[] = {
        {"api/page", page, 0},
        {"api/truncated", page.left(page.size() / 2), -2},
        {"api/corrupt", corrupt, -2},
        {"api/unquoted", unquoted, -2},
        {"api/trailing", page + "}", -2},
        {"api/array", '[' + page + ']', -2},
        {"api/textcode", textCode, -2},
        {"api/refused", menuAnswer(3000, 5001, QStringLiteral("库存不足")), 5001},
        {"api/signedout", menuAnswer(3000, 101101, QStringLiteral("expired")), 101101},
        // Its whole length announced, half of it sent: the answer never
        // wholly came, whatever the bytes that did.
        {"api/cut", page, 411, 200, FixtureAction::Truncate},
        // A large body with a status of its own: the back-end's refusal, or
        // a bad answer.
        {"api/refused400", menuAnswer(3000, 5001, QStringLiteral("库存不足")), 5001, 400},
        {"api/failed500", page, 412, 500},
    };
    // What a call leaves behind: its answer, what was shown, where it went,
    // and whether the sign-in survived.
    struct Seen {
        std::optional<Json> answer;
        QStringList toasts;
        QStringList pushes;
        bool signedIn = false;
        bool operator==(const Seen&) const = default;
    };
    auto seen = [&](const Case& c, qint64 offThreadFrom) {
        // The guard left by a lost sign-in on the first road could otherwise keep the second from
        // opening the login page.
        freshClient();
        configure({.parseOffThreadFrom = offThreadFrom});
        signIn();
        nav.toasts.clear();
        nav.pushes.clear();
        Seen out;
        out.answer = call(c.path);
        out.toasts = nav.toasts;
        out.pushes = nav.pushes;
        out.signedIn = store->getString("KELO_USR_TOKEN").has_value();
        return out;
    };
    for (const Case& c : cases) {
        backend.addRule({.path = c.path, .status = c.status, .rawBody = c.body, .action = c.action});
        // The same rule serves both runs, once on the UI thread and once on a worker, and what the
        // two calls leave behind is compared. An expected code per case keeps two equal but wrong
        // results from passing.
        const Seen onUi = seen(c, kNeverOffThread);
        const Seen onWorker = seen(c, 0);
        EXPECT_EQ(codeOf(onUi.answer), c.code) << c.path;
        EXPECT_TRUE(onWorker == onUi) << c.path << ": " << (onWorker.answer ? Json::write(*onWorker.answer).left(200).toStdString() : "none")
                                      << " / " << onWorker.toasts.join(u'|').toStdString();
    }
    // The table means something: the whole page, a parse error naming its
    // byte, a refusal toasted, a lost sign-in sent to the login page.
    EXPECT_EQ(seen(cases[0], 0).answer, *Json::parse(page));
    // The numbers are positions in the table above: 1 the half page, 7 the refusal, 8 the lost
    // sign-in. Adding a case in front of them shifts these.
    EXPECT_TRUE(text(*seen(cases[1], 0).answer, u"msg").contains(u"byte")) << text(*seen(cases[1], 0).answer, u"msg").toStdString();
    EXPECT_EQ(seen(cases[7], 0).toasts, QStringList{QStringLiteral("[5001] 库存不足")});
    const Seen signedOut = seen(cases[8], 0);
    EXPECT_EQ(signedOut.pushes, QStringList{QStringLiteral("/account/login")});
    EXPECT_FALSE(signedOut.signedIn);
    // Only the cut answer is a connection error, reported on both roads.
    ASSERT_EQ(reports.size(), 2);
    for (const HttpErrorReport& r : reports) EXPECT_EQ(r.hint[u"url"].toString(), u"api/cut");
}

TEST_F(HttpClientTest, records_read_on_a_worker_equal_those_read_on_the_ui_thread_and_fail_alike) {
    const QByteArray page = menuAnswer(3000);
    QByteArray wrongKind = page;
    // Item 2999 is next to last, so the fault sits behind nearly the whole page of good records.
    wrongKind.replace("\"name\":\"招牌奶茶 2999\"", "\"name\":2999");  // a record's text is a number
    QByteArray missing = page;
    missing.replace("\"count\":3000,", "");
    const std::pair<const char*, QByteArray> bodies[] = {
        {"api/menu", page},
        {"api/menu-cut", page.left(page.size() - 100)},
        {"api/menu-kind", wrongKind},
        {"api/menu-count", missing},
    };
    auto read = [&](const char* path, qint64 offThreadFrom) {
        freshClient();
        configure({.parseOffThreadFrom = offThreadFrom});
        std::optional<kelo::ApiOutcome<MenuPage>> out;
        QObject receiver;
        kelo::apiCall<MenuPage>(QString::fromLatin1(path), KeloHttpMethod::get, {}, {}, false)
            .then(&receiver, [&](const kelo::ApiOutcome<MenuPage>& r) { out = r; });
        EXPECT_TRUE(kelo::test::waitFor([&] { return out.has_value(); }, 15s)) << path;
        return out.value_or(kelo::ApiOutcome<MenuPage>::unknown({.told = QStringLiteral("no answer")}));
    };
    // Written back as text, so records compare field by field.
    auto described = [](const kelo::ApiOutcome<MenuPage>& r) -> QByteArray {
        // An answer left unread and one that was lost are told apart as well, so the two roads
        // must agree on why an answer is unknown and not just that it is.
        if (const kelo::Unknown* u = r.unknown())
            return "unknown " + QByteArray(u->answerUnread ? "unread " : "lost ") + u->told.toUtf8();
        if (const kelo::Refusal* no = r.refusal()) return "refused " + QByteArray::number(no->code);
        const MenuPage* got = r.taken();
        QByteArray out = QByteArray::number(got->code) + ' ' + got->msg.toUtf8();
        if (!got->data) return out + " no data";
        out += " count " + QByteArray::number(got->data->count);
        for (const MenuItem& item : got->data->list) out += ' ' + kelo::json::toText(item);
        return out;
    };
    for (const auto& [path, body] : bodies) {
        backend.addRule({.path = path, .rawBody = body});
        const kelo::ApiOutcome<MenuPage> onUi = read(path, kNeverOffThread);
        const kelo::ApiOutcome<MenuPage> onWorker = read(path, 0);
        // For a page that reads, both sides are text that holds the code, the message, the count
        // and each record, so a difference in one field of one record fails.
        EXPECT_EQ(described(onWorker), described(onUi)) << path;
    }
    const kelo::ApiOutcome<MenuPage> whole = read("api/menu", 0);
    const MenuPage* read3000 = whole.taken();
    ASSERT_TRUE(read3000);
    ASSERT_TRUE(read3000->data);
    ASSERT_EQ(read3000->data->list.size(), 3000);
    EXPECT_EQ(read3000->data->list[2999].name, QStringLiteral("招牌奶茶 3000"));
    EXPECT_EQ(read3000->data->list[2999].tags, (QList<QString>{QStringLiteral("hot"), QStringLiteral("新品")}));
    // A cut body, or a record of the wrong kind, is no answer that reads:
    // unknown, never the back-end's refusal.
    for (const char* path : {"api/menu-cut", "api/menu-kind"}) {
        const kelo::ApiOutcome<MenuPage> unread = read(path, 0);
        EXPECT_TRUE(unread.unknown()) << path;
        EXPECT_FALSE(unread.refusal()) << path;
    }
}

// A list answer's records handed to the caller as they are parsed (no tree
// of them all): what the caller makes of them and the envelope is what it
// makes of the whole answer read on the UI thread, whatever the answer.
TEST_F(HttpClientTest, records_handed_over_as_they_are_parsed_read_as_the_whole_answer_does) {
    const QByteArray page = menuAnswer(3000);
    QByteArray wrongKind = page;
    wrongKind.replace("\"name\":\"招牌奶茶 2999\"", "\"name\":2999");
    QByteArray badText = page;
    badText[badText.indexOf("招牌奶茶 1500") + 1] = '\xff';
    const std::pair<const char*, QByteArray> bodies[] = {
        {"api/each", page},
        {"api/each-cut", page.left(page.size() - 100)},
        {"api/each-kind", wrongKind},
        {"api/each-text", badText},
        {"api/each-refused", menuAnswer(3000, 5001, QStringLiteral("库存不足"))},
        {"api/each-empty", menuAnswer(0)},
    };
    struct Read {
        QByteArray described;
        qsizetype handed = 0;  // records handed over as parsed
    };
    auto read = [&](const char* path, qint64 offThreadFrom) {
        freshClient();
        configure({.parseOffThreadFrom = offThreadFrom});
        // The caller's records, each read into its place as it is parsed.
        struct Records {
            QList<MenuItem> items;
            std::atomic<qsizetype> handed = 0;
            std::atomic<bool> failed = false;
        };
        auto records = std::make_shared<Records>();
        auto sink = std::make_shared<kelo::JsonItems>();
        sink->path = {"data", "list"};
        // Sizes the list once before the records come, so each take() writes to its own index and
        // nothing is moved. The counter and the flag are atomic since take() can run off the UI
        // thread.
        sink->begin = [records](qsizetype n) { records->items.resize(n); };
        sink->take = [records](qsizetype i, Json&& item) {
            ++records->handed;
            kelo::Result<MenuItem> r = MenuItem::fromJson(item);
            if (r) records->items.data()[i] = std::move(*r);
            else records->failed = true;
        };
        auto describe = [records](const std::optional<Json>& body) -> QByteArray {
            if (!body) return "no body";
            kelo::Result<MenuPage> r = MenuPage::fromJson(*body);
            if (!r) return "error: " + r.error().message.toUtf8();
            QByteArray out = QByteArray::number(r->code) + ' ' + r->msg.toUtf8();
            // Comes before the handed records are looked at: a cut page may already have handed
            // some over, but its answer is the local error with null data, and those records must
            // not count.
            if (!r->data) return out + " no data";
            // Records that went to the sink are used from there; on the UI road none were handed
            // over, so the list comes from the answer itself. For the empty page both are empty.
            const QList<MenuItem>& items = records->handed ? records->items : r->data->list;
            if (records->failed) return out + " a record unreadable";
            for (const MenuItem& item : items) out += ' ' + kelo::json::toText(item);
            return out;
        };
        std::optional<Read> out;
        QObject receiver;
        client()
            .requestRead<QByteArray>(QString::fromLatin1(path), KeloHttpMethod::get, {}, {}, false, describe, sink)
            .then(&receiver, [&](const QByteArray& d) { out = Read{d, records->handed}; });
        EXPECT_TRUE(kelo::test::waitFor([&] { return out.has_value(); }, 15s)) << path;
        return out.value_or(Read{"no answer"});
    };
    for (const auto& [path, body] : bodies) {
        backend.addRule({.path = path, .rawBody = body});
        const Read onUi = read(path, kNeverOffThread);
        const Read onWorker = read(path, 0);
        EXPECT_EQ(onUi.handed, 0) << path;
        // A record whose text is a number reads as unreadable either way.
        if (std::string_view(path) == "api/each-kind") {
            // On the UI road the whole page fails to read; on a worker the envelope reads and the
            // sink's own flag reports the bad record. The texts differ, so they are checked apart
            // from the rest.
            EXPECT_TRUE(onUi.described.startsWith("error: ")) << onUi.described.left(200).toStdString();
            EXPECT_TRUE(onWorker.described.endsWith("unreadable")) << onWorker.described.left(200).toStdString();
        } else
            EXPECT_EQ(onWorker.described, onUi.described) << path;
    }
    // The records did come one by one, and the whole list with them.
    const Read whole = read("api/each", 0);
    EXPECT_EQ(whole.handed, 3000);
    EXPECT_TRUE(whole.described.startsWith("0 ok {\"id\":1,")) << whole.described.left(100).toStdString();
    EXPECT_TRUE(whole.described.endsWith("{\"id\":3000,\"name\":\"招牌奶茶 3000\",\"price\":13.5,\"tags\":[\"hot\",\"新品\"]}"))
        << whole.described.right(100).toStdString();
    EXPECT_TRUE(read("api/each-cut", 0).described.startsWith("-2 ")) << read("api/each-cut", 0).described.toStdString();
}

// Without an announced length the body comes in pieces of its own; it is
// the same answer whole, on the UI thread and on a worker.
TEST_F(HttpClientTest, an_answer_of_unannounced_length_comes_whole) {
    const QByteArray page = http_client_test::menuAnswer(3000);
    PeerThread<ChunkedBodyPeer> chunked;
    chunked.peer().body = page;
    ASSERT_TRUE(chunked.start());
    // 3000 items are more than 200 KB, so the body comes in at least four chunks, and their joins
    // must leave no trace in the parsed answer.
    for (const qint64 offThreadFrom : {kNeverOffThread, qint64(0)}) {
        freshClient();
        configure({.apiBase = chunked.baseUrl(), .parseOffThreadFrom = offThreadFrom});
        EXPECT_EQ(call("api/chunked"), *Json::parse(page)) << offThreadFrom;
    }
}

TEST_F(HttpClientTest, a_large_answer_is_read_off_the_ui_thread_and_later_answers_wait_for_it) {
    // 64 KiB lies between the two answers: the big one goes to a worker, the small one stays on
    // the UI thread, as the thread checks at the end confirm.
    configure({.parseOffThreadFrom = 64 * 1024});
    const QByteArray big = menuAnswer(2000);
    ASSERT_GT(big.size(), 64 * 1024);
    answerRaw("api/big", 200, big);
    answer("api/small", 200, envelope(0, "small"));
    QThread* const ui = QThread::currentThread();
    // The big answer's reader waits on the worker until the test lets it go.
    QSemaphore release;
    std::atomic<bool> reading = false;
    std::atomic<QThread*> bigReadOn = nullptr, smallReadOn = nullptr;
    QStringList order;
    QObject receiver;
    auto readCode = [](const std::optional<Json>& body) { return codeOf(body); };
    client()
        .requestRead<qint64>("api/big", KeloHttpMethod::get, {}, {}, true,
                             [&, readCode](const std::optional<Json>& body) {
                                 bigReadOn = QThread::currentThread();
                                 reading = true;
                                 (void)release.tryAcquire(1, 5000);
                                 return readCode(body) == 0 && body->find(u"data")->find(u"list")->size() == 2000 ? 1 : -1;
                             })
        .then(&receiver, [&](qint64 v) { order << u"big " + QString::number(v); });
    ASSERT_TRUE(kelo::test::waitFor([&] { return reading.load(); }));
    client()
        .requestRead<qint64>("api/small", KeloHttpMethod::get, {}, {}, true,
                             [&, readCode](const std::optional<Json>& body) {
                                 smallReadOn = QThread::currentThread();
                                 return readCode(body);
                             })
        .then(&receiver, [&](qint64 v) { order << u"small " + QString::number(v); });
    // The small answer is in and held back behind the big one.
    ASSERT_TRUE(kelo::test::waitFor([&] { return backend.requests().size() == 2; }));
    // Time for the small answer to arrive and be handled if it were not held back; the order must
    // still be empty.
    kelo::test::spin(200ms);
    EXPECT_TRUE(order.isEmpty()) << order.join(u", ").toStdString();
    release.release();
    ASSERT_TRUE(kelo::test::waitFor([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("big 1"), QStringLiteral("small 0")}));
    EXPECT_NE(bigReadOn.load(), ui);
    EXPECT_EQ(smallReadOn.load(), ui);
    EXPECT_EQ(nav.shown(), 0);
}

// The answers that came while a big one was parsed are handled one a turn
// after it, in order: handled in one go, a big menu's backlog of detail
// batches held the loop for tens of milliseconds.
TEST_F(HttpClientTest, answers_held_behind_a_large_one_are_handled_one_a_turn_in_order) {
    configure({.parseOffThreadFrom = 64 * 1024});
    answerRaw("api/big", 200, menuAnswer(2000));
    const QStringList smalls{QStringLiteral("api/a"), QStringLiteral("api/b"), QStringLiteral("api/c")};
    for (const QString& path : smalls) answer(path, 200, envelope(0, "small"));
    QSemaphore release;
    // The big reader is held until the smalls are in; freed however the test
    // ends, so a failed step cannot leave the worker waiting.
    const auto freeReader = qScopeGuard([&] { release.release(); });
    std::atomic<bool> reading = false;
    // Plain integers will do, as the small readers run on the UI thread. -1 means the big callback
    // has not run; 0 would already be a valid count.
    int smallsRead = 0, smallsReadWhenBigCame = -1;
    QStringList order;
    QObject receiver;
    client()
        .requestRead<qint64>("api/big", KeloHttpMethod::get, {}, {}, true,
                             [&](const std::optional<Json>& body) {
                                 reading = true;
                                 (void)release.tryAcquire(1, 120000);
                                 return codeOf(body);
                             })
        .then(&receiver, [&](qint64) {
            smallsReadWhenBigCame = smallsRead;
            order << QStringLiteral("api/big");
        });
    ASSERT_TRUE(kelo::test::waitFor([&] { return reading.load(); }));
    for (const QString& path : smalls)
        client()
            .requestRead<qint64>(path, KeloHttpMethod::get, {}, {}, true,
                                 [&](const std::optional<Json>& body) {
                                     ++smallsRead;
                                     return codeOf(body);
                                 })
            .then(&receiver, [&, path](qint64) { order << path; });
    ASSERT_TRUE(kelo::test::waitFor([&] { return backend.requests().size() == 4; }, 60s));
    // Room for the small answers to come in and queue (the test holds either way).
    kelo::test::spin(200ms);
    EXPECT_EQ(smallsRead, 0);
    release.release();
    ASSERT_TRUE(kelo::test::waitFor([&] { return order.size() == 4; }, 60s));
    // The big answer first, as it came first; the smalls went out on
    // connections of their own, so they may have come back in any order.
    EXPECT_EQ(order.first(), QStringLiteral("api/big"));
    EXPECT_EQ(QSet<QString>(order.begin() + 1, order.end()), QSet<QString>(smalls.begin(), smalls.end()));
    // When the big callback runs, at most one small answer may have been read. A backlog handled
    // in one go could make this 3.
    EXPECT_LE(smallsReadWhenBigCame, 1) << "the held answers are not handled in the big one's turn";
}

TEST_F(HttpClientTest, reset_while_a_worker_reads_an_answer_gives_the_reader_the_cancellation) {
    configure({.parseOffThreadFrom = 0});
    answer("api/r", 200, envelope(0, "ok"));
    QSemaphore never;
    std::atomic<bool> reading = false;
    std::optional<qint64> out;
    QObject receiver;
    client()
        .requestRead<qint64>("api/r", KeloHttpMethod::get, {}, {}, true,
                             [&](const std::optional<Json>& body) {
                                 // The reader runs twice: on the worker with the real answer, then
                                 // on the UI thread with the cancellation. Only the first run
                                 // waits, for 300 ms on a semaphore nobody releases, which keeps
                                 // the worker busy while the client is reset.
                                 if (QThread::currentThread() != qApp->thread()) {
                                     reading = true;
                                     (void)never.tryAcquire(1, 300);
                                 }
                                 return codeOf(body);
                             })
        .then(&receiver, [&](qint64 v) { out = v; });
    ASSERT_TRUE(kelo::test::waitFor([&] { return reading.load(); }));
    KeloHttpManager::resetInstance();  // waits for the worker
    ASSERT_TRUE(kelo::test::waitFor([&] { return out.has_value(); }));
    // The worker was given code 0; what it made of that is thrown away, and the reader's result
    // for the 409 envelope is handed over instead.
    EXPECT_EQ(*out, 409);
    EXPECT_EQ(nav.shown(), 0);
}
