#pragma once
// A loopback HTTP/1.1 back-end for tests and the demo run.
//
// It answers requests from rules (method + path -> status, body, delay or a
// misbehaviour), loaded from a folder of JSON files or added at run time, and
// records every request it got with its headers in wire order. See README.md in
// this folder for the file format and the control endpoints.
//
//   #include "fixture_backend/fixture_backend.h"
//   kelo::fixture::FixtureBackend backend;
//   backend.listen();                                   // a free loopback port
//   backend.addRule({.method = "GET", .path = "api/store/v1/store/get",
//                    .body = kelo::Json::object({{"code", 0}, {"msg", "ok"}})});
//   client.configure({.apiBase = backend.baseUrl()});
//   ... request ...
//   backend.requests().last().header("X-Store");
#include "utils/json/json.h"
#include "utils/result.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTextStream;

class QTcpServer;
class QTcpSocket;

namespace kelo::fixture {

// What the back-end does with a request that a rule matched.
enum class FixtureAction {
    Respond,      // answer with status and body
    Drop,         // close the connection without answering
    Stall,        // keep the connection open and never answer
    Truncate,     // announce the whole body, send half of it, close
    StopReading,  // stop reading the request (its body stays unread) and never answer
    Oversize,     // announce a body of a terabyte, send the start of it and never more
};

struct RecordedRequest;

// What a rule answered by a function gives back for one request. The rule's
// own status, content type, delay and action apply unless the reply sets them.
struct FixtureReply {
    Json body;
    std::optional<QByteArray> rawBody;  // sent byte for byte instead of `body`
    std::optional<int> status;
    std::optional<FixtureAction> action;
    std::optional<std::chrono::milliseconds> delay;  // this answer's wait: one request of several comes late
};

struct FixtureRule {
    QByteArray method;                // "GET", "POST" ...; empty matches any method
    QString path;                     // leading slashes are ignored when matching
    int status = 200;
    std::optional<Json> body;         // written compactly, keys in their order
    std::optional<QByteArray> rawBody;  // sent byte for byte instead of `body`
    QByteArray contentType = "application/json; charset=utf-8";
    std::chrono::milliseconds delay{0};
    // Once the delay is over, the answer waits while this holds (looked at
    // every 10 ms): an answer that must come after something the test
    // waits for, however long a loaded machine takes to bring it.
    std::function<bool()> holdWhile;
    FixtureAction action = FixtureAction::Respond;
    int times = -1;                   // how many requests it answers; -1 = every one
    // When set, the answer is made from the whole request (its body read) by
    // this function instead of `body`/`rawBody`: batch calls that answer the
    // ids asked, a server-side cart that keeps state between calls.
    std::function<FixtureReply(const RecordedRequest&)> respond;

    // Reads one rule from its JSON form (see README.md).
    static Result<FixtureRule> fromJson(const Json& json);
};

struct RecordedRequest {
    QByteArray method;
    QString path;                                   // as sent, leading slashes kept
    QString query;                                  // the raw query text, without "?"
    QList<QPair<QByteArray, QByteArray>> headers;   // in wire order, names as sent
    QByteArray body;
    bool bodyComplete = true;                       // false after StopReading

    // The value of the first header with this name (case-insensitive).
    std::optional<QByteArray> header(QByteArrayView name) const;
    QList<QByteArray> headerNames() const;
    Json toJson() const;
    // The body read as JSON (an empty body reads as null).
    Result<Json> bodyJson() const;
    // The value of a query parameter (percent-decoded), if present.
    std::optional<QString> queryValue(QStringView name) const;
};

class FixtureBackend : public QObject {
    Q_OBJECT
public:
    explicit FixtureBackend(QObject* parent = nullptr);
    ~FixtureBackend() override;

    // Listens on a loopback address; port 0 picks a free port.
    Result<void> listen(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    quint16 port() const;
    // "http://127.0.0.1:<port>", the API base to configure a client with.
    QString baseUrl() const;

    // Adds the rules of every *.json file of the folder (sorted by name).
    // Returns the number of rules read; a bad file fails with its name.
    Result<int> loadFolder(const QString& folder);
    // A later rule wins over an earlier one for the same request.
    void addRule(FixtureRule rule);
    void clearRules();
    int ruleCount() const;
    // The method (empty: any) and normalised path of every rule, in order.
    QList<QPair<QByteArray, QString>> routes() const;

    // A check run on every request once its body is read, before the rule
    // that matched it answers: a reply it gives answers instead (the way a
    // back-end refuses a malformed request before any handler sees it). A
    // rule's misbehaviour (drop, stall ...) still wins: it happens first.
    using RequestCheck = std::function<std::optional<FixtureReply>(const RecordedRequest&)>;
    void setRequestCheck(RequestCheck check);

    // The /__fixture/ control endpoints (for the executable).
    void setControlEnabled(bool enabled);
    // Writes each request's method, path and query to `out` as it arrives
    // (the executables' log); `out` must outlive the backend.
    void logRequestsTo(QTextStream& out);

    const QList<RecordedRequest>& requests() const;
    void clearRequests();
    // The recorded requests whose path (leading slashes ignored) equals `path`.
    QList<RecordedRequest> requestsTo(QStringView path) const;

signals:
    void requestReceived(const kelo::fixture::RecordedRequest& request);

private:
    class Connection;
    struct Answer;
    void onNewConnection();
    bool isControl(const RecordedRequest& request) const;
    Answer answerFor(const RecordedRequest& request);
    Answer controlAnswer(const RecordedRequest& request);
    void record(const RecordedRequest& request);

    QTcpServer* server_ = nullptr;
    QList<FixtureRule> rules_;
    QList<FixtureRule> baseRules_;  // the folders' rules, restored by /__fixture/reset
    QList<RecordedRequest> requests_;
    bool controlEnabled_ = false;
    RequestCheck check_;
};

// A loopback port that takes no connection: its listen queue is full, so a
// client's connection attempt hangs until its own connect time-out. For tests
// of connect time-outs without touching any other address.
class BlackHoleListener {
public:
    BlackHoleListener();
    ~BlackHoleListener();
    BlackHoleListener(const BlackHoleListener&) = delete;
    BlackHoleListener& operator=(const BlackHoleListener&) = delete;
    // On a loopback address and port of the caller's choice (a free port for 0).
    Result<void> open(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    QString baseUrl() const;

private:
    std::unique_ptr<QTcpServer> server_;
    QList<QTcpSocket*> fillers_;
};

// "api/x" for "/api/x", "//api/x" and "api/x".
QString normalizedPath(QStringView path);

}  // namespace kelo::fixture
