/*
 * Serves rule-based HTTP answers over loopback and records what clients asked. Each accepted
 * socket gets a Connection, a state machine that collects a header block, has the backend decide
 * an Answer, reads the body, records the request and writes the response before it turns to the
 * next request. Rules are matched once the headers are in, while control calls under __fixture/
 * are worked out after the body. The connections share the backend's rules, request list and
 * check, and are driven by Qt signals and timers, so a running event loop is needed.
 * BlackHoleListener stands apart: it fills its own accept queue so that further connection
 * attempts hang.
 */
#include "fixture_backend.h"

#include <QTextStream>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcFixture, "kelo.fixture")

namespace kelo::fixture {

namespace {

// Checked while the blank line that ends the headers has not arrived yet; past this size the
// request gets a 431.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
// A Content-Length above this is answered with 400 before the body is waited for.
constexpr qint64 kMaxBodyBytes = 256LL * 1024 * 1024;
// From this size a response body is written apart from its head.
constexpr qsizetype kOwnWriteFrom = 1024 * 1024;

// A status not listed, such as the 431 and 501 passed to fail(), goes out with the word "Status";
// HTTP clients act on the number.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The spelling must match exactly, case included: "stopreading" is an error, not a fallback to
// Respond.
Result<FixtureAction> actionFromText(const QString& text) {
    if (text == u"respond") return FixtureAction::Respond;
    if (text == u"drop") return FixtureAction::Drop;
    if (text == u"stall") return FixtureAction::Stall;
    if (text == u"truncate") return FixtureAction::Truncate;
    if (text == u"stopReading") return FixtureAction::StopReading;
    if (text == u"oversize") return FixtureAction::Oversize;
    return Error::argument(u"unknown action \"" + text + u'"');
}

Json envelope(int code, const QString& msg) {
    return Json::object({{QStringLiteral("code"), code}, {QStringLiteral("msg"), msg}});
}

}  // namespace

// Only leading slashes go. Case, inner double slashes and a trailing slash still count, so
// "/api/x/" becomes "api/x/" and does not match "api/x".
QString normalizedPath(QStringView path) {
    qsizetype i = 0;
    while (i < path.size() && path[i] == u'/') ++i;
    return path.mid(i).toString();
}

// ---------------------------------------------------------------------------
// Rules

Result<FixtureRule> FixtureRule::fromJson(const Json& json) {
    if (!json.isObject()) return Error::type(QStringLiteral("a rule must be a JSON object"));
    // Starts from the struct's defaults, so an absent optional key leaves its default in place.
    // Null counts as absent too, except for "body". Unknown keys are ignored, and holdWhile and
    // respond can only be set from C++.
    FixtureRule rule;
    const Json* path = json.find(u"path");
    if (!path || !path->isString()) return Error::type(QStringLiteral("\"path\" must be a text"));
    rule.path = path->toString();
    if (const Json* m = json.find(u"method"); m && !m->isNull()) {
        if (!m->isString()) return Error::type(QStringLiteral("\"method\" must be a text"));
        // answerFor() compares methods exactly, so "get" in a file has to become "GET" here.
        rule.method = m->toString().toUpper().toLatin1();
    }
    if (const Json* s = json.find(u"status"); s && !s->isNull()) {
        if (!s->isInt() || s->toInt() < 100 || s->toInt() > 999)
            return Error::type(QStringLiteral("\"status\" must be an integer from 100 to 999"));
        rule.status = int(s->toInt());
    }
    // No null check: "body": null is a value of its own, which answerFor() writes as JSON, whereas
    // a missing key leaves the response body empty.
    if (const Json* b = json.find(u"body")) rule.body = *b;
    if (const Json* r = json.find(u"rawBody"); r && !r->isNull()) {
        if (!r->isString()) return Error::type(QStringLiteral("\"rawBody\" must be a text"));
        rule.rawBody = r->toString().toUtf8();
    }
    if (const Json* c = json.find(u"contentType"); c && !c->isNull()) {
        if (!c->isString()) return Error::type(QStringLiteral("\"contentType\" must be a text"));
        rule.contentType = c->toString().toUtf8();
    }
    if (const Json* d = json.find(u"delayMs"); d && !d->isNull()) {
        if (!d->isInt() || d->toInt() < 0) return Error::type(QStringLiteral("\"delayMs\" must be a non-negative integer"));
        rule.delay = std::chrono::milliseconds(d->toInt());
    }
    if (const Json* a = json.find(u"action"); a && !a->isNull()) {
        if (!a->isString()) return Error::type(QStringLiteral("\"action\" must be a text"));
        auto action = actionFromText(a->toString());
        if (!action) return action.error();
        rule.action = *action;
    }
    if (const Json* t = json.find(u"times"); t && !t->isNull()) {
        // The count is taken down per match and the rule is removed at zero, so it starts at 1 or
        // more. For a rule without limit the key is left out; -1 is refused here.
        if (!t->isInt() || t->toInt() < 1) return Error::type(QStringLiteral("\"times\" must be a positive integer"));
        rule.times = int(t->toInt());
    }
    return rule;
}

// ---------------------------------------------------------------------------
// Recorded requests

std::optional<QByteArray> RecordedRequest::header(QByteArrayView name) const {
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    // nullopt means the header was not sent; one sent with an empty value returns an engaged
    // optional holding an empty array.
    return std::nullopt;
}

// Wire order is kept and a header sent twice is listed twice, so tests can check both.
QList<QByteArray> RecordedRequest::headerNames() const {
    QList<QByteArray> names;
    names.reserve(headers.size());
    for (const auto& h : headers) names.append(h.first);
    return names;
}

Result<Json> RecordedRequest::bodyJson() const {
    // A body of whitespace alone also reads as null instead of failing in the parser.
    if (body.trimmed().isEmpty()) return Json();
    return Json::parse(body);
}

// The first match wins when a key is repeated. QUrlQuery leaves "+" as a plus sign and does not
// turn it into a space.
std::optional<QString> RecordedRequest::queryValue(QStringView name) const {
    // Keys compared decoded: QUrlQuery keeps a list key's brackets encoded ("type%5B%5D").
    for (const auto& [key, value] : QUrlQuery(query).queryItems(QUrl::FullyDecoded))
        if (key == name) return value;
    return std::nullopt;
}

Json RecordedRequest::toJson() const {
    // Headers become an array of [name, value] pairs, not an object, because an object would lose
    // repeated names and could lose the wire order.
    Json::Array hs;
    hs.reserve(size_t(headers.size()));
    for (const auto& [n, v] : headers)
        hs.push_back(Json::array({QString::fromLatin1(n), QString::fromUtf8(v)}));
    return Json::object({
        {QStringLiteral("method"), QString::fromLatin1(method)},
        {QStringLiteral("path"), path},
        {QStringLiteral("query"), query},
        {QStringLiteral("headers"), Json(std::move(hs))},
        {QStringLiteral("body"), QString::fromUtf8(body)},
        {QStringLiteral("bodyComplete"), bodyComplete},
    });
}

// ---------------------------------------------------------------------------
// One answer, as decided for a request

struct FixtureBackend::Answer {
    // fail() fills the first five members by position, so their order matters. A default Answer is
    // an immediate 200 with an empty body.
    FixtureAction action = FixtureAction::Respond;
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    std::chrono::milliseconds delay{0};
    std::function<bool()> holdWhile;
    std::function<FixtureReply(const RecordedRequest&)> respond;  // run once the body is read
};

// ---------------------------------------------------------------------------
// One client connection: reads requests one after another and answers each.

class FixtureBackend::Connection : public QObject {
public:
    // The backend is the parent of the connection and the connection of the socket, so deleting
    // either owner takes the socket with it. A client that disconnects ends its connection through
    // deleteLater().
    Connection(QTcpSocket* socket, FixtureBackend* backend) : QObject(backend), socket_(socket), backend_(backend) {
        socket_->setParent(this);
        connect(socket_, &QTcpSocket::readyRead, this, [this] { process(); });
        connect(socket_, &QTcpSocket::disconnected, this, [this] { deleteLater(); });
    }

private:
    // process() reads only in Headers and Body. In Answering, new bytes wait until the response is
    // out; Stopped is final, and nothing more is read or written.
    enum class State { Headers, Body, Answering, Stopped };

    // readBody() returns false on every path, so one call serves at most one request. For bytes of
    // a following request, answer() schedules a new call instead of recursing.
    void process() {
        while (state_ == State::Headers || state_ == State::Body) {
            if (state_ == State::Headers && !readHeaders()) return;
            if (state_ == State::Body && !readBody()) return;
        }
    }

    bool readHeaders() {
        buffer_ += socket_->readAll();
        // The whole buffer is searched, not just the new bytes, so a delimiter split over two
        // reads is still found.
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buffer_.size() > kMaxHeaderBytes) fail(431, "header too large");
            return false;
        }
        const QByteArray head = buffer_.left(end);
        // The 4 is the length of the delimiter. What remains is the start of the body or of the
        // next request.
        buffer_.remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        // Exactly three parts are required. A doubled space yields an empty part: "GET  /
        // HTTP/1.1" splits into four and is refused.
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        if (start.size() != 3 || !start[2].startsWith("HTTP/1.")) {
            fail(400, "malformed request line");
            return false;
        }
        current_ = RecordedRequest{};
        current_.method = start[0];
        const QByteArray target = start[1];
        const qsizetype q = target.indexOf('?');
        // The target is cut at "?" before decoding, so an encoded question mark stays in the path:
        // "/a%3Fb?x=1" gives path "/a?b" and query "x=1". The query stays encoded for queryValue()
        // to split.
        current_.path = QString::fromUtf8(QByteArray::fromPercentEncoding(q < 0 ? target : target.left(q)));
        current_.query = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
        // HTTP/1.0 closes by default and HTTP/1.1 stays open; a Connection header in the loop
        // below replaces this default.
        closeAfter_ = start[2] == "HTTP/1.0";
        // Reset for each request: without a Content-Length there is no body, and the length of the
        // previous request must not carry over.
        bodyLength_ = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
            const qsizetype colon = line.indexOf(':');
            // Refuses a line without a colon (-1) and one with an empty name (0).
            if (colon <= 0) {
                fail(400, "malformed header line");
                return false;
            }
            const QByteArray name = line.left(colon);
            const QByteArray value = line.mid(colon + 1).trimmed();
            current_.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
                bool ok = false;
                bodyLength_ = value.toLongLong(&ok);
                if (!ok || bodyLength_ < 0 || bodyLength_ > kMaxBodyBytes) {
                    fail(400, "bad Content-Length");
                    return false;
                }
            } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
                // readBody() knows the end of a body only from Content-Length, so another framing
                // cannot be followed.
                fail(501, "chunked request bodies are not supported");
                return false;
            } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
                closeAfter_ = value.compare("close", Qt::CaseInsensitive) == 0;
            }
        }
        // A rule's answer is decided now, so that it can refuse to read the
        // body; a control call needs its body and is answered once it is read.
        control_ = backend_->isControl(current_);
        // This can use up one of the rule's times before the body has arrived, so an upload broken
        // off halfway still counts.
        if (!control_) answer_ = backend_->answerFor(current_);
        if (!control_ && answer_.action == FixtureAction::StopReading) {
            // readBody() will not run for this request, so it is recorded here with what has come
            // so far. With Content-Length 1000 and 200 bytes buffered, the body holds 200 bytes
            // and bodyComplete is false; a short body that came along with the headers is
            // complete.
            current_.body = buffer_.left(bodyLength_);
            current_.bodyComplete = current_.body.size() == bodyLength_;
            buffer_.clear();
            backend_->record(current_);
            state_ = State::Stopped;
            // Leave the rest in the kernel's buffers: the client's upload stalls.
            socket_->setReadBufferSize(1);
            return false;
        }
        state_ = State::Body;
        return true;
    }

    bool readBody() {
        // Asks for the missing bytes only, so a following request stays in the socket. Without a
        // body the length is 0 and both tests pass straight through.
        if (buffer_.size() < bodyLength_) buffer_ += socket_->read(bodyLength_ - buffer_.size());
        if (buffer_.size() < bodyLength_) return false;
        current_.body = buffer_.left(bodyLength_);
        buffer_.remove(0, bodyLength_);
        // Control calls are not recorded, so reading __fixture/requests does not add to the list
        // it returns.
        if (control_) answer_ = backend_->controlAnswer(current_);
        else backend_->record(current_);
        // An unmatched request has the default Respond action, so the check sees it too and a
        // refusal replaces the 404. Only the body and status of the refusal are used, with 200
        // when it sets no status; the rule's delay and holdWhile still apply.
        if (!control_ && answer_.action == FixtureAction::Respond && backend_->check_) {
            if (std::optional<FixtureReply> refusal = backend_->check_(current_)) {
                answer_.body = refusal->rawBody ? *refusal->rawBody : Json::write(refusal->body);
                answer_.status = refusal->status.value_or(200);
                answer_.contentType = "application/json; charset=utf-8";
                // Without this the block below would call the rule's function and overwrite the
                // refusal.
                answer_.respond = nullptr;
            }
        }
        if (!control_ && answer_.respond) {
            const FixtureReply reply = answer_.respond(current_);
            answer_.body = reply.rawBody ? *reply.rawBody : Json::write(reply.body);
            if (reply.status) answer_.status = *reply.status;
            if (reply.action) answer_.action = *reply.action;
            if (reply.delay) answer_.delay = *reply.delay;
            answer_.respond = nullptr;
        }
        // Set before any wait, so that a readyRead during the delay does not start on the next
        // request. The timer is bound to this object and does not fire once the connection is
        // deleted.
        state_ = State::Answering;
        if (answer_.delay.count() > 0)
            QTimer::singleShot(answer_.delay, this, [this] { answerOnceFree(); });
        else
            answerOnceFree();
        return false;
    }

    void answerOnceFree() {
        // Polls through a timer rather than a loop, because the event loop has to keep running for
        // the awaited condition to change.
        if (answer_.holdWhile && answer_.holdWhile()) {
            QTimer::singleShot(std::chrono::milliseconds(10), this, [this] { answerOnceFree(); });
            return;
        }
        answer();
    }

    void answer() {
        switch (answer_.action) {
        case FixtureAction::Drop:
            // abort() closes at once and discards unsent data, so the client sees the connection
            // end without a response.
            socket_->abort();
            deleteLater();
            return;
        case FixtureAction::Stall:
        // StopReading gets here only from a rule function's reply. The body has been read by then,
        // so it acts like Stall.
        case FixtureAction::StopReading:
            state_ = State::Stopped;
            return;
        case FixtureAction::Truncate:
            // A body of 101 bytes sends 50 and announces 101, so the client is left waiting for 51
            // bytes when the connection closes.
            writeResponse(answer_.body.left(answer_.body.size() / 2), answer_.body.size());
            socket_->flush();
            socket_->disconnectFromHost();
            state_ = State::Stopped;
            return;
        case FixtureAction::Oversize:
            // The cast makes the shift happen in qsizetype; a plain int is too narrow to be
            // shifted by 40. The result is 1,099,511,627,776 bytes.
            writeResponse(answer_.body, qsizetype(1) << 40);
            socket_->flush();
            state_ = State::Stopped;
            return;
        case FixtureAction::Respond:
            writeResponse(answer_.body, answer_.body.size());
            break;
        }
        if (closeAfter_) {
            // Unlike abort(), this lets the pending bytes go out before the socket closes.
            socket_->disconnectFromHost();
            state_ = State::Stopped;
            return;
        }
        // For bytes that came during Answering, readyRead has already fired and been ignored, so
        // process() has to be called again for them below.
        state_ = State::Headers;
        // A request that arrived while this one was being answered.
        if (!buffer_.isEmpty() || socket_->bytesAvailable() > 0) QTimer::singleShot(0, this, [this] { process(); });
    }

    // The announced length is a separate argument because Truncate and Oversize promise more than
    // the body they pass.
    void writeResponse(const QByteArray& body, qsizetype announced) {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer_.status) + ' ' + reasonPhrase(answer_.status) + "\r\n";
        if (!answer_.contentType.isEmpty()) out += "Content-Type: " + answer_.contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(announced) + "\r\n";
        out += closeAfter_ ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
        out += "\r\n";
        // A large body goes as it is held: the socket keeps it as a chunk of
        // its own instead of a copy, so a menu of 59 MB starts going out at
        // once rather than after a fresh 59 MB of memory is filled with it.
        // A small one goes with the head in one write: a second small write
        // waits for the client's delayed acknowledgement of the first
        // (Nagle), some 40 ms an answer.
        if (body.size() < kOwnWriteFrom) {
            out += body;
            socket_->write(out);
            return;
        }
        socket_->write(out);
        socket_->write(body);
    }

    // Answers at once and closes, because after a malformed head the start of the next request is
    // unknown. The request is not recorded, and the caller must return false right after so that
    // process() stops.
    void fail(int status, const char* why) {
        qCWarning(lcFixture) << "bad request:" << why;
        answer_ = Answer{FixtureAction::Respond, status, "text/plain", QByteArray(why), {}};
        closeAfter_ = true;
        state_ = State::Answering;
        answer();
    }

    QTcpSocket* socket_;
    FixtureBackend* backend_;
    State state_ = State::Headers;
    // Bytes taken from the socket but not yet consumed: part of a header block, the start of a
    // body or a following request.
    QByteArray buffer_;
    RecordedRequest current_;
    Answer answer_;
    qint64 bodyLength_ = 0;
    bool closeAfter_ = false;
    bool control_ = false;
};

// ---------------------------------------------------------------------------
// The back-end

FixtureBackend::FixtureBackend(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &FixtureBackend::onNewConnection);
}

// The server and the connections are children, deleted by the QObject base after this class's own
// members are gone.
FixtureBackend::~FixtureBackend() = default;

Result<void> FixtureBackend::listen(quint16 port, const QHostAddress& address) {
    if (!address.isLoopback()) return Error::argument(QStringLiteral("the fixture back-end listens on loopback only"));
    if (!server_->listen(address, port)) return Error::io(server_->errorString());
    return {};
}

quint16 FixtureBackend::port() const { return server_->serverPort(); }

QString FixtureBackend::baseUrl() const {
    const QHostAddress a = server_->serverAddress();
    const QString host = a.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + a.toString() + u']' : a.toString();
    return u"http://" + host + u':' + QString::number(port());
}

Result<int> FixtureBackend::loadFolder(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) return Error::io(u"no fixture folder " + folder);
    int count = 0;
    // The name order decides precedence, since later rules win: for the same path, a rule in
    // 20-b.json beats one in 10-a.json. Subfolders are not searched.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) return Error::io(name + u": " + file.errorString());
        auto parsed = Json::parse(file.readAll());
        if (!parsed) return Error::parse(name + u": " + parsed.error().message);
        // A file holds one rule or an array of rules.
        Json::Array items = parsed->isArray() ? parsed->toArray() : Json::Array{*parsed};
        for (const Json& item : items) {
            auto rule = FixtureRule::fromJson(item);
            // A failure here leaves the rules added so far in rules_, while baseRules_ keeps its
            // former state.
            if (!rule) return Error::parse(name + u": " + rule.error().message);
            addRule(std::move(*rule));
            ++count;
        }
    }
    // Takes the whole list, including rules of earlier folders and any added by addRule() before
    // this call. Rules added later are dropped by a reset.
    baseRules_ = rules_;
    return count;
}

void FixtureBackend::addRule(FixtureRule rule) { rules_.append(std::move(rule)); }
// baseRules_ stays, so a later /__fixture/reset brings the loaded rules back.
void FixtureBackend::clearRules() { rules_.clear(); }
int FixtureBackend::ruleCount() const { return int(rules_.size()); }
void FixtureBackend::setControlEnabled(bool enabled) { controlEnabled_ = enabled; }
// Hangs on requestReceived, so control calls and malformed requests, which are not recorded, do
// not appear in the log.
void FixtureBackend::logRequestsTo(QTextStream& out) {
    connect(this, &FixtureBackend::requestReceived, this, [&out](const RecordedRequest& r) {
        out << r.method << ' ' << r.path << (r.query.isEmpty() ? QString() : u'?' + r.query) << Qt::endl;
    });
}
// This is the live list, not a copy: references to its elements may become invalid when the next
// request is appended.
const QList<RecordedRequest>& FixtureBackend::requests() const { return requests_; }
void FixtureBackend::clearRequests() { requests_.clear(); }

QList<RecordedRequest> FixtureBackend::requestsTo(QStringView path) const {
    const QString wanted = normalizedPath(path);
    QList<RecordedRequest> out;
    for (const auto& r : requests_)
        if (normalizedPath(r.path) == wanted) out.append(r);
    return out;
}

void FixtureBackend::onNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) new Connection(socket, this);
}

// Appends before emitting, so a directly connected slot finds the request in requests(). Those
// slots run before the response is written.
void FixtureBackend::record(const RecordedRequest& request) {
    requests_.append(request);
    emit requestReceived(request);
}

bool FixtureBackend::isControl(const RecordedRequest& request) const {
    // The slash is part of the prefix, so a bare "__fixture" is an ordinary path. With control
    // disabled, these paths go through the rules like any other.
    return controlEnabled_ && normalizedPath(request.path).startsWith(u"__fixture/");
}

QList<QPair<QByteArray, QString>> FixtureBackend::routes() const {
    QList<QPair<QByteArray, QString>> out;
    out.reserve(rules_.size());
    for (const FixtureRule& rule : rules_) out.append({rule.method, normalizedPath(rule.path)});
    return out;
}

// Connections look at check_ for each request, so a change also affects clients already connected.
// An empty function turns the check off.
void FixtureBackend::setRequestCheck(RequestCheck check) { check_ = std::move(check); }

FixtureBackend::Answer FixtureBackend::answerFor(const RecordedRequest& request) {
    const QString path = normalizedPath(request.path);
    // Runs backwards so that the rule added last wins.
    for (qsizetype i = rules_.size() - 1; i >= 0; --i) {
        FixtureRule& rule = rules_[i];
        if (normalizedPath(rule.path) != path) continue;
        if (!rule.method.isEmpty() && rule.method != request.method) continue;
        Answer a;
        a.action = rule.action;
        a.status = rule.status;
        a.contentType = rule.contentType;
        a.delay = rule.delay;
        a.holdWhile = rule.holdWhile;
        // A function comes before rawBody, and rawBody before body; with none of them set the
        // response body is empty.
        if (rule.respond) a.respond = rule.respond;
        else if (rule.rawBody) a.body = *rule.rawBody;
        else if (rule.body) a.body = Json::write(*rule.body);
        // With times = 2, the first match leaves 1 and the second removes the rule, after which an
        // older rule for the same path can answer. The default -1 is not counted. Removal comes
        // last because it ends the reference held in rule.
        if (rule.times > 0 && --rule.times == 0) rules_.removeAt(i);
        return a;
    }
    Answer none;
    none.status = 404;
    none.contentType = "application/json; charset=utf-8";
    none.body = Json::write(envelope(404, u"no fixture for " + QString::fromLatin1(request.method) + u' ' + request.path));
    return none;
}

FixtureBackend::Answer FixtureBackend::controlAnswer(const RecordedRequest& request) {
    const QString path = normalizedPath(request.path);
    Answer a;
    a.contentType = "application/json; charset=utf-8";
    // Fills the outer Answer, whose content type is already set, and returns a copy of it.
    auto reply = [&a](int status, const Json& body) {
        a.status = status;
        a.body = Json::write(body);
        return a;
    };
    const QByteArray& method = request.method;
    if (path == u"__fixture/requests" && method == "GET") {
        Json::Array list;
        list.reserve(size_t(requests_.size()));
        for (const auto& r : requests_) list.push_back(r.toJson());
        Json body = envelope(0, QStringLiteral("ok"));
        body.set(QStringLiteral("data"), Json(std::move(list)));
        return reply(200, body);
    }
    if (path == u"__fixture/requests" && method == "DELETE") {
        requests_.clear();
        return reply(200, envelope(0, QStringLiteral("ok")));
    }
    if (path == u"__fixture/reset" && method == "POST") {
        // Rules used up since the last loadFolder() return with the counts they had at that time.
        rules_ = baseRules_;
        requests_.clear();
        return reply(200, envelope(0, QStringLiteral("ok")));
    }
    if (path == u"__fixture/rule" && method == "POST") {
        auto parsed = Json::parse(request.body);
        if (!parsed) return reply(400, envelope(400, parsed.error().message));
        Json::Array items = parsed->isArray() ? parsed->toArray() : Json::Array{*parsed};
        // Collected apart first, so one bad item in an array leaves rules_ unchanged. Once
        // appended, the new rules take precedence over the existing ones.
        QList<FixtureRule> added;
        for (const Json& item : items) {
            auto rule = FixtureRule::fromJson(item);
            if (!rule) return reply(400, envelope(400, rule.error().message));
            added.append(std::move(*rule));
        }
        rules_.append(added);
        return reply(200, envelope(0, QStringLiteral("ok")));
    }
    return reply(404, envelope(404, u"unknown control endpoint " + QString::fromLatin1(method) + u' ' + path));
}

// ---------------------------------------------------------------------------
// A port that takes no connection

BlackHoleListener::BlackHoleListener() : server_(std::make_unique<QTcpServer>()) {}

// The destructor's body runs before the members are destroyed, so the filler sockets go before the
// server.
BlackHoleListener::~BlackHoleListener() { qDeleteAll(fillers_); }

Result<void> BlackHoleListener::open(const QHostAddress& address, quint16 port) {
    // Must come before listen(), which hands the backlog size to the system.
    server_->setListenBacklogSize(0);
    if (!address.isLoopback()) return Error::argument(QStringLiteral("a black hole listens on loopback only"));
    if (!server_->listen(address, port)) return Error::io(server_->errorString());
    // Never accept: the kernel's accept queue fills up with our own sockets,
    // and from then on the kernel drops every new connection attempt.
    server_->pauseAccepting();
    // The kernel may complete a few connections even with a backlog of 0, so the sockets are added
    // one by one until one hangs.
    for (int i = 0; i < 16; ++i) {
        auto* s = new QTcpSocket;
        s->connectToHost(address, server_->serverPort());
        // A connection can complete without being accepted, as the kernel does the handshake. One
        // still waiting after 300 ms is taken as the sign that the queue is full.
        if (!s->waitForConnected(300)) {
            delete s;
            return {};
        }
        // Has to stay open: each of these sockets occupies a place in the queue.
        fillers_.append(s);
    }
    return Error::io(QStringLiteral("the listen queue did not fill up"));
}

quint16 BlackHoleListener::port() const { return server_->serverPort(); }

QString BlackHoleListener::baseUrl() const { return u"http://127.0.0.1:" + QString::number(port()); }

}  // namespace kelo::fixture

#include "moc_fixture_backend.cpp"
