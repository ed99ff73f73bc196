#include "request/kelo_http_manager.h"

#include "i18n/translations.h"
#include "request/http_codec.h"
#include "request/kelo_env_config.h"
#include "router/navigator.h"
#include "utils/device_id.h"
#include "utils/freed_memory.h"
#include "utils/json/json_items.h"
#include "utils/preference_store.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSharedPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

Q_LOGGING_CATEGORY(lcHttp, "kelo.request")

#ifndef KELO_APP_VERSION
#define KELO_APP_VERSION "0.0.0"
#endif
#ifndef KELO_BUILD_NUMBER
#define KELO_BUILD_NUMBER "0"
#endif

namespace kelo {

bool isSignInCode(qint64 code) { return code == 101101 || code == 102301 || code == 205001; }

namespace {

constexpr qint64 kLoginExpiredCode = 101101;
constexpr qint64 kAlertCode = 110137;
constexpr auto kToastMs = 2000;
// The order confirmation shows code 110137 as a toast: its page handles it.
bool isOrderConfirm(const QString& path) { return path.contains(u"assistant/order/confirm"); }

// A header value with a line break would end the header early; such a value
// is never sent.
bool isSafeHeaderValue(QByteArrayView v) {
    return std::none_of(v.begin(), v.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

Json localErrorMap(qint64 code, const QString& msg) {
    return Json::object({{QStringLiteral("code"), Json(code)}, {QStringLiteral("msg"), msg}, {QStringLiteral("data"), nullptr}});
}

// A request body that can be read once only. Qt resends a request whose
// connection closed before the answer (POST included); for a pay call that
// would charge the customer twice. With this body the resend fails instead,
// and the call ends as an answer that never came.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return bytes_.size() - pos_ + QIODevice::bytesAvailable(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = std::min<qint64>(max, bytes_.size() - pos_);
        std::memcpy(out, bytes_.constData() + pos_, size_t(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 pos_ = 0;
};

// Runs fn and keeps any exception inside: a slot, a timer or an event handler
// must never let one out into the event loop.
template <typename F>
bool runCaught(const char* where, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        qCCritical(lcHttp) << where << "threw:" << e.what();
    } catch (...) {
        qCCritical(lcHttp) << where << "threw an unknown exception";
    }
    return false;
}

// Qt's errors that come with an HTTP status: the answer is judged by the
// status, not by Qt's name for it.
bool isStatusError(QNetworkReply::NetworkError e) {
    const int n = int(e);
    return (n >= 201 && n <= 299 && e != QNetworkReply::ContentReSendError) ||
           e == QNetworkReply::ProtocolInvalidOperationError || (n >= 401 && n <= 499);
}

QPointer<KeloHttpManager> g_instance;

// The phases of a request, each with its own time-out.
enum class Phase { Connecting, Sending, Receiving };

HttpFailure::Kind timeoutKind(Phase phase) {
    switch (phase) {
    case Phase::Connecting: return HttpFailure::Kind::ConnectionTimeout;
    case Phase::Sending: return HttpFailure::Kind::SendTimeout;
    case Phase::Receiving: break;
    }
    return HttpFailure::Kind::ReceiveTimeout;
}

std::chrono::milliseconds timeoutOf(const KeloHttpOptions& o, Phase phase) {
    switch (phase) {
    case Phase::Connecting: return o.connectTimeout;
    case Phase::Sending: return o.sendTimeout;
    case Phase::Receiving: break;
    }
    return o.receiveTimeout;
}

}  // namespace

// ---------------------------------------------------------------------------

const char* HttpFailure::kindName(Kind kind) {
    switch (kind) {
    case Kind::ConnectionTimeout: return "connectionTimeout";
    case Kind::SendTimeout: return "sendTimeout";
    case Kind::ReceiveTimeout: return "receiveTimeout";
    case Kind::BadCertificate: return "badCertificate";
    case Kind::BadResponse: return "badResponse";
    case Kind::Cancel: return "cancel";
    case Kind::ConnectionError: return "connectionError";
    case Kind::UnknownTransport: return "unknown";
    case Kind::JsonEncode: return "jsonEncode";
    case Kind::AnswerTooLarge: return "answerTooLarge";
    case Kind::TypeError: return "typeError";
    case Kind::SocketError: return "socketError";
    case Kind::Other: return "other";
    }
    return "other";
}

// One request in flight. The phase decides which time-out applies: connecting
// (TCP and, for https, the TLS handshake), sending (the body is being
// written), receiving (waiting for the answer or its next bytes).
struct KeloHttpManager::Pending {
    Promise<std::optional<Json>> promise;
    QString path;
    KeloHttpMethod method = KeloHttpMethod::get;
    bool showMsg = true;
    LostAnswerTold lostTold = LostAnswerTold::byClient;
    QPointer<QNetworkReply> reply;
    QTimer* timer = nullptr;  // owned by the reply
    Phase phase = Phase::Connecting;
    std::optional<HttpFailure::Kind> timedOut;
    bool tooLarge = false;
    qint64 bodySize = 0;
    UploadProgress progress;
    bool done = false;
    std::shared_ptr<HttpOutcome> outcome;  // requestOutcome(): filled as the request ends
    AnswerReader reader;                   // requestRead(): given the answer before the future
    std::shared_ptr<const JsonItems> items;  // requestRead(): a large answer's records, as they are parsed
    bool readElsewhere = false;            // the worker that parsed the answer has read it
    // The answer so far, taken from the reply as it comes (reading a menu's
    // 59 MB in one go when it ends held the UI thread for 40-80 ms): one
    // block of its announced length, else a chunk per slice, which the
    // worker that parses a large answer joins.
    QList<QByteArray> received;
    qsizetype receivedSize = 0;
    // A large answer of announced length is written by the network thread
    // straight into one buffer of that length (Qt's download buffer), which
    // the worker parses where it lies: the UI thread neither copies it
    // (a quarter of its time before a 50,000-goods menu's first tile) nor
    // turns the loop for each slice of it.
    QSharedPointer<char> direct;
    bool directChecked = false;

    // Whether the answer lands in a download buffer of its own, to be taken
    // whole once it has come (an answer of `from` bytes or more).
    bool takesDirect(qint64 from) {
        if (directChecked) return !direct.isNull();
        const QVariant buffer = reply->attribute(QNetworkRequest::DownloadBufferAttribute);
        if (!buffer.isValid()) return false;  // not yet known: the headers are still coming
        directChecked = true;
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced >= from) direct = buffer.value<QSharedPointer<char>>();
        return !direct.isNull();
    }

    // Takes what the reply holds so far. A body whose length is announced
    // (within `largest`, and not compressed) is read into one block of that
    // length: a chunk of its own per slice took twice the bytes it held
    // (readAll's spare room), and joining the chunks at the end copied the
    // whole answer once more. A large answer in a download buffer of its
    // own (`directFrom` bytes or more) stays where it is.
    void takeAvailable(qint64 largest, qint64 directFrom) {
        if (received.isEmpty() && takesDirect(directFrom)) return;
        if (received.isEmpty()) {
            bool known = false;
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            const QByteArray coding = reply->rawHeader("Content-Encoding");
            if (known && announced > 0 && announced <= largest && (coding.isEmpty() || coding == "identity")) {
                QByteArray block;
                block.reserve(announced);
                received.append(std::move(block));
            }
        }
        const qint64 available = reply->bytesAvailable();
        if (available <= 0) return;
        if (received.size() == 1 && received.front().capacity() - received.front().size() >= available) {
            QByteArray& block = received.front();
            const qsizetype at = block.size();
            block.resize(at + available);
            const qint64 read = reply->read(block.data() + at, available);
            block.resize(at + std::max<qint64>(read, 0));
            receivedSize += std::max<qint64>(read, 0);
            return;
        }
        QByteArray chunk = reply->readAll();
        receivedSize += chunk.size();
        if (!chunk.isEmpty()) received.append(std::move(chunk));
    }
};

// What a worker made of an answer's bytes.
struct KeloHttpManager::ParsedAnswer {
    Result<http::ApiResponseInfo> info = http::ApiResponseInfo{};
    bool read = false;   // the reader had the body, which is gone
    bool threw = false;  // as an exception out of a handler: the unknown error
};

namespace {
constexpr qint64 kReadBufferBytes = 1024 * 1024;

// The chunks of an answer as one array; one chunk is taken as it is.
QByteArray joined(QList<QByteArray> chunks, qsizetype size) {
    if (chunks.size() == 1) return std::move(chunks.front());
    QByteArray bytes;
    bytes.reserve(size);
    for (QByteArray& c : chunks) {
        bytes.append(c);
        c = QByteArray();
    }
    return bytes;
}

// Hands the answer to the request's reader (unless its worker did) and
// resolves the request's future; a read answer's tree is not kept.
template <typename P>
void resolvePending(P& p, std::optional<Json> result) {
    if (p.reader && !p.readElsewhere) {
        p.reader(result);
        result.reset();
    }
    p.promise.resolve(std::move(result));
}
}  // namespace

KeloHttpManager& KeloHttpManager::instance() {
    if (!g_instance) g_instance = new KeloHttpManager(QCoreApplication::instance());
    return *g_instance;
}

void KeloHttpManager::resetInstance() { delete g_instance.data(); }

KeloHttpManager* KeloHttpManager::existingInstance() { return g_instance.data(); }

KeloHttpManager::KeloHttpManager(QObject* parent)
    : QObject(parent), nam_(new QNetworkAccessManager(this)), parsers_(std::make_unique<QThreadPool>()) {
    // Redirects would carry the token to another address; the back-end does
    // not redirect, so none is followed (a 3xx is a bad answer).
    nam_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Leaves a core to the UI thread (and the HTTP layer's own thread).
    parsers_->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
    parsers_->setObjectName(QStringLiteral("kelo.request.parsers"));
}

KeloHttpManager::~KeloHttpManager() {
    // No worker may still be reading an answer of a request ended here.
    parsers_->clear();
    parsers_->waitForDone();
    settled_.clear();
    // Pending requests end as cancelled, without toasts: nothing is left to
    // show them on.
    auto pending = std::move(pending_);
    for (const auto& p : pending) {
        if (p->reply) {
            p->reply->disconnect(this);
            p->reply->abort();
        }
        if (!p->done) {
            p->done = true;
            p->readElsewhere = false;  // the reader gets the cancellation, not an answer it may have read
            resolvePending(*p, localErrorMap(409, t().feedback.requestCancelled));
        }
    }
}

void KeloHttpManager::configure(const KeloHttpOptions& options) { options_ = options; }
const KeloHttpOptions& KeloHttpManager::options() const { return options_; }

QString KeloHttpManager::apiBase() const {
    return options_.apiBase.isEmpty() ? KeloEnvConfig::instance().getEnvConfig().apiBase : options_.apiBase;
}

void KeloHttpManager::setPreferenceStore(PreferenceStore* store) { store_ = store; }
void KeloHttpManager::setErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

QByteArray KeloHttpManager::currentRequestLang() {
    return LocaleSettings::instance().currentLocale() == AppLocale::en ? QByteArrayLiteral("en-US")
                                                                       : QByteArrayLiteral("zh-CN");
}

QByteArray KeloHttpManager::versionText() {
    if (!version_) {
        const QString v = QCoreApplication::applicationVersion();
        version_ = v.isEmpty() ? QByteArrayLiteral(KELO_APP_VERSION) : v.toUtf8();
    }
    return *version_;
}

QByteArray KeloHttpManager::versionCodeText() {
    if (!versionCode_) versionCode_ = QByteArrayLiteral(KELO_BUILD_NUMBER);
    return *versionCode_;
}

// ---------------------------------------------------------------------------
// Sending

std::shared_ptr<KeloHttpManager::Pending> KeloHttpManager::makePending(const QString& path, KeloHttpMethod method,
                                                                      bool showMsg) {
    auto p = std::make_shared<Pending>();
    p->path = path;
    p->method = method;
    p->showMsg = showMsg;
    return p;
}

Future<std::optional<Json>> KeloHttpManager::request(const QString& path, KeloHttpMethod method, const Json& data,
                                                     const QueryParameters& queryParameters, bool showMsg) {
    auto p = makePending(path, method, showMsg);
    return send(p, data, queryParameters, nullptr);
}

Future<HttpOutcome> KeloHttpManager::requestOutcome(const QString& path, KeloHttpMethod method, const Json& data,
                                                    const QueryParameters& queryParameters, bool showMsg,
                                                    LostAnswerTold lostTold) {
    auto p = makePending(path, method, showMsg);
    p->lostTold = lostTold;
    p->outcome = std::make_shared<HttpOutcome>();
    // The continuation holds the outcome, not the request: no cycle through the promise.
    return send(p, data, queryParameters, nullptr).map([outcome = p->outcome](const std::optional<Json>& body) {
        HttpOutcome out = *outcome;
        out.body = body;
        return out;
    });
}

Future<std::optional<Json>> KeloHttpManager::requestWithReader(const QString& path, KeloHttpMethod method,
                                                               const Json& data, const QueryParameters& query,
                                                               bool showMsg, AnswerReader reader,
                                                               std::shared_ptr<const JsonItems> items,
                                                               std::shared_ptr<HttpOutcome> outcome,
                                                               LostAnswerTold lostTold) {
    auto p = makePending(path, method, showMsg);
    p->reader = std::move(reader);
    p->items = std::move(items);
    p->outcome = std::move(outcome);
    p->lostTold = lostTold;
    return send(p, data, query, nullptr);
}

Future<std::optional<Json>> KeloHttpManager::request(const QString& path, KeloHttpMethod method, HttpRawBody body,
                                                     UploadProgress progress, bool showMsg) {
    auto p = makePending(path, method, showMsg);
    p->progress = std::move(progress);
    return send(p, {}, {}, &body);
}

Future<std::optional<Json>> KeloHttpManager::send(const std::shared_ptr<Pending>& p, const Json& data,
                                                  const QueryParameters& query, const HttpRawBody* raw) {
    Future<std::optional<Json>> future = p->promise.future();
    if (!runCaught("request", [&] { start(p, data, query, raw); }) && !p->done)
        finish(p, localErrorMap(-1, t().feedback.unknownError));
    return future;
}

void KeloHttpManager::start(const std::shared_ptr<Pending>& p, const Json& data, const QueryParameters& query,
                            const HttpRawBody* raw) {
    QUrl url(http::requestAddress(apiBase(), p->path), QUrl::TolerantMode);
    if (const QByteArray q = http::encodeQuery(query); !q.isEmpty()) {
        const QString existing = url.query(QUrl::FullyEncoded);
        url.setQuery(existing.isEmpty() ? QString::fromLatin1(q) : existing + u'&' + QString::fromLatin1(q),
                     QUrl::StrictMode);
    }
    if (auto allowed = checkTransportAllowed(url); !allowed) {
        failLater(p, {HttpFailure::Kind::BadCertificate, allowed.error().message});
        return;
    }
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("application/json; charset=utf-8");
    const bool hasBody = raw || !data.isNull();
    if (raw) {
        body = raw->bytes;
        contentType = raw->contentType;
    } else if (hasBody) {
        if (auto bad = http::unencodableValue(data)) {
            failLater(p, {HttpFailure::Kind::JsonEncode, *bad});
            return;
        }
        body = Json::write(data);
    }

    QNetworkRequest req(url);
    auto header = [&req](const char* name, const QByteArray& value) {
        if (isSafeHeaderValue(value)) req.setRawHeader(name, value);
        else qCWarning(lcHttp) << "header" << name << "left out: its value holds a line break";
    };
    header("x-requested-with", QByteArrayLiteral("XMLHttpRequest"));
    header("X-Client", QByteArrayLiteral("checkstand"));
    header("X-Device", KeloDeviceId::getDeviceId().toUtf8());
    header("X-Lang", currentRequestLang());
    if (store_) {
        if (auto token = store_->getString(QStringLiteral("KELO_USR_TOKEN"))) header("Authorization", token->toUtf8());
        if (auto brand = store_->getInt(QStringLiteral("KELO_BRAND_ID"))) header("X-Brand", QByteArray::number(*brand));
        if (auto storeId = store_->getInt(QStringLiteral("KELO_STORE_ID"))) header("X-Store", QByteArray::number(*storeId));
    }
    header("X-Flavor", QByteArrayLiteral("kelo"));
    header("version", versionText());
    header("versionCode", versionCodeText());
    if (hasBody) req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // An answer of announced length up to the bound comes into a buffer of
    // its own, written by the network thread (see Pending::direct).
    req.setAttribute(QNetworkRequest::MaximumDownloadBufferSizeAttribute, options_.maxAnswerBytes);
    // Qt queues normal and low priority alike: only the rest going high lets
    // them pass the background ones.
    req.setPriority(backgroundDepth_ > 0 ? QNetworkRequest::LowPriority : QNetworkRequest::HighPriority);

    const QByteArray verb = httpMethodText(p->method);
    const bool sendsBody = hasBody || p->method == KeloHttpMethod::post || p->method == KeloHttpMethod::put;
    p->bodySize = body.size();
    if (sendsBody && !body.isEmpty()) {
        // Never sent twice: an edit or a payment whose connection closed
        // before the answer must not reach the back-end again unasked. (An
        // empty body stays buffered: Qt reports no progress for it, so the
        // wait for the answer could not be told from the connecting.)
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        req.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        auto* once = new OneShotBody(body);
        p->reply = nam_->sendCustomRequest(req, verb, once);
        once->setParent(p->reply);
    } else {
        p->reply = sendsBody ? nam_->sendCustomRequest(req, verb, body) : nam_->sendCustomRequest(req, verb);
    }
    // The reply holds at most kReadBufferBytes unread: a large answer then
    // comes in slices, each read in its own turn of the event loop. Unbounded,
    // a 50,000-goods menu came in pieces of tens of megabytes while the loop
    // was busy, and each one's copy held the loop for 10-20 ms.
    p->reply->setReadBufferSize(kReadBufferBytes);
    pending_.push_back(p);
    watch(p);
}

void KeloHttpManager::watch(const std::shared_ptr<Pending>& p) {
    QNetworkReply* reply = p->reply;
    p->timer = new QTimer(reply);
    p->timer->setSingleShot(true);
    std::weak_ptr<Pending> weak = p;
    auto enter = [this, weak](Phase phase) {
        auto s = weak.lock();
        if (!s || s->done) return;
        s->phase = phase;
        s->timer->start(timeoutOf(options_, phase));
    };
    auto phaseOf = [weak] {
        auto s = weak.lock();
        return s ? s->phase : Phase::Receiving;
    };

    connect(p->timer, &QTimer::timeout, this, [this, weak] {
        runCaught("time-out", [&] {
            auto s = weak.lock();
            if (!s || s->done || !s->reply) return;
            s->timedOut = timeoutKind(s->phase);
            s->reply->abort();  // finished() follows with OperationCanceledError
        });
    });
    // Connected: the TLS handshake is done, or the first body bytes went out.
    connect(reply, &QNetworkReply::encrypted, this, [enter, phaseOf] {
        if (phaseOf() == Phase::Connecting) enter(Phase::Sending);
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [enter, phaseOf, weak](qint64 sent, qint64) {
        auto s = weak.lock();
        if (s && s->progress && sent > 0 && !s->done)
            runCaught("upload progress", [&] { s->progress(sent, s->bodySize); });
        if (!s || sent <= 0 || phaseOf() == Phase::Receiving) return;
        // Each written chunk restarts the send time-out; the last one starts
        // the wait for the answer.
        enter(sent >= s->bodySize ? Phase::Receiving : Phase::Sending);
    });
    // Without a body the request is out once its headers are; with one, once
    // its last byte was written (requestSent comes as soon as the body is
    // handed to the transport, long before a big one is on the wire).
    connect(reply, &QNetworkReply::requestSent, this, [enter, weak] {
        auto s = weak.lock();
        if (s && s->bodySize == 0) enter(Phase::Receiving);
    });
    // Every sign of the answer restarts the receive time-out.
    auto answering = [enter] { enter(Phase::Receiving); };
    // A body announced beyond the bound is given up as its headers come: Qt
    // reports the progress of the first bytes only once more come, and a
    // gateway that announces a huge body and sends no more would hold the call.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, answering, weak] {
        answering();
        auto s = weak.lock();
        if (!s || s->done || !s->reply || s->tooLarge) return;
        bool known = false;
        const qint64 announced = s->reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > options_.maxAnswerBytes) {
            s->tooLarge = true;
            s->reply->abort();  // finished() follows
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, answering, weak] {
        answering();
        auto s = weak.lock();
        if (!s || s->done || !s->reply || s->tooLarge) return;
        s->takeAvailable(options_.maxAnswerBytes, options_.parseOffThreadFrom);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, answering, weak](qint64 received, qint64 total) {
        auto s = weak.lock();
        if (!s || s->done || !s->reply) return;
        // A body announced or grown beyond the bound is not read on.
        if (received > options_.maxAnswerBytes || total > options_.maxAnswerBytes) {
            s->tooLarge = true;
            s->reply->abort();  // finished() follows
            return;
        }
        if (received > 0) answering();  // (0, 0) also comes when a request is aborted
    });
    connect(reply, &QNetworkReply::finished, this, [this, weak] {
        auto s = weak.lock();
        if (!s) return;
        if (!runCaught("answer", [&] { onFinished(s); }) && !s->done)
            finish(s, localErrorMap(-1, t().feedback.unknownError));
    });
    enter(Phase::Connecting);
}

void KeloHttpManager::failLater(const std::shared_ptr<Pending>& p, HttpFailure failure) {
    // Answered from the event loop, like every other answer: the caller's
    // stack is never re-entered with toasts or navigation.
    QTimer::singleShot(0, this, [this, p, failure = std::move(failure)] {
        settle(p, [this, p, failure] { handleFailure(p, failure); });
    });
}

void KeloHttpManager::finish(const std::shared_ptr<Pending>& p, std::optional<Json> result) {
    if (p->done) return;
    p->done = true;
    if (p->timer) p->timer->stop();
    if (p->reply) p->reply->deleteLater();
    std::erase(pending_, p);
    resolvePending(*p, std::move(result));
}

// ---------------------------------------------------------------------------
// Answers

void KeloHttpManager::onFinished(const std::shared_ptr<Pending>& p) {
    if (p->done) return;
    QNetworkReply* reply = p->reply;
    if (!reply) return;
    p->timer->stop();
    const auto error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);

    auto fail = [this, &p](HttpFailure f) {
        settle(p, [this, p, f = std::move(f)] { handleFailure(p, f); });
    };
    if (p->tooLarge) {
        fail({HttpFailure::Kind::AnswerTooLarge,
              QStringLiteral("the answer is longer than %1 bytes").arg(options_.maxAnswerBytes)});
        return;
    }
    if (p->timedOut) {
        const auto limit = timeoutOf(options_, p->phase);
        fail({*p->timedOut, QStringLiteral("no progress within %1 ms").arg(limit.count())});
        return;
    }
    if (status.isValid() && (error == QNetworkReply::NoError || isStatusError(error))) {
        const int code = status.toInt();
        p->takeAvailable(options_.maxAnswerBytes, options_.parseOffThreadFrom);
        if (p->direct && code == 200) {
            // The buffer is all the worker needs: the reply goes now, and
            // with it Qt's hold of the buffer, which the worker frees once
            // parsed (not the UI thread, tens of megabytes unmapped).
            const qint64 size = reply->bytesAvailable();
            p->timer = nullptr;
            reply->disconnect(this);
            reply->deleteLater();
            parseElsewhere(p, {QByteArray::fromRawData(p->direct.data(), qsizetype(size))});
            return;
        }
        if (p->direct) {
            // Not an answer parsed elsewhere: its bytes are read as any others.
            p->direct.reset();
            p->takeAvailable(options_.maxAnswerBytes, std::numeric_limits<qint64>::max());
        }
        QList<QByteArray> chunks = std::exchange(p->received, {});
        const qsizetype size = std::exchange(p->receivedSize, 0);
        if (code == 200 && size >= options_.parseOffThreadFrom) {
            parseElsewhere(p, std::move(chunks));
            return;
        }
        QByteArray bytes = joined(std::move(chunks), size);
        if (code == 200) {
            settle(p, [this, p, bytes = std::move(bytes)] { decode(p, bytes); });
            return;
        }
        HttpFailure bad{HttpFailure::Kind::BadResponse, QStringLiteral("Http status error [%1]").arg(code)};
        bad.status = code;
        bad.responseBody = std::move(bytes);
        fail(std::move(bad));
        return;
    }

    HttpFailure f{HttpFailure::Kind::UnknownTransport, reply->errorString()};
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    // Qt wanted to send a request again whose connection closed before the
    // answer, and its one-shot body refused.
    case QNetworkReply::ContentReSendError:
        f.kind = HttpFailure::Kind::ConnectionError;
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        f.kind = timeoutKind(p->phase);
        break;
    case QNetworkReply::SslHandshakeFailedError:
        f.kind = HttpFailure::Kind::BadCertificate;
        break;
    case QNetworkReply::OperationCanceledError:
        f.kind = HttpFailure::Kind::Cancel;
        break;
    case QNetworkReply::UnknownNetworkError:
        f.kind = HttpFailure::Kind::SocketError;
        break;
    default:
        break;
    }
    fail(std::move(f));
}

void KeloHttpManager::decode(const std::shared_ptr<Pending>& p, const QByteArray& bytes) {
    auto info = http::readResponseBody(bytes);
    if (!info) handleFailure(p, {HttpFailure::Kind::TypeError, info.error().message});
    else handleDecoded(p, std::move(*info));
}

namespace {
// Answers from this size on leave no memory behind once read.
constexpr qsizetype kReturnMemoryFrom = 4 * 1024 * 1024;
// Answers from this size on are parsed on several threads.
constexpr qsizetype kSpreadFrom = 4 * 1024 * 1024;

}  // namespace

bool KeloHttpManager::isUnansweredCode(qint64 code) {
    switch (code) {
    case 405: case 406: case 407: case 408: case 409: case 411: case 414: case 499: case -1: case -2: return true;
    default: return false;
    }
}

void KeloHttpManager::parseElsewhere(const std::shared_ptr<Pending>& p, QList<QByteArray> chunks) {
    // Holds back the answers after it until the worker is done.
    settled_.push_back({p, {}});
    std::weak_ptr<Pending> weak = p;
    parsers_->start([this, weak, reader = p->reader, items = p->items, chunks = std::move(chunks),
                     direct = std::exchange(p->direct, {})]() mutable {
        widenThreadHeap();
        qsizetype size = 0;
        for (const QByteArray& c : chunks) size += c.size();
        QByteArray bytes = joined(std::move(chunks), size);
        // The text is this worker's alone (the answer's own block, or the
        // download buffer the reply has let go of) and is not read again:
        // a large list's pages go back as its records are read.
        std::shared_ptr<const JsonItems> reading = items;
        if (items && reader && (direct || bytes.isDetached())) {
            auto own = std::make_shared<JsonItems>(*items);
            own->handBackText = true;
            reading = std::move(own);
        }
        auto parsed = std::make_shared<ParsedAnswer>();
        std::optional<Json> tree;  // dropped once the answer is on its way
        const bool large = bytes.size() >= kReturnMemoryFrom;
        parsed->threw = !runCaught("parsing an answer", [&] {
            // A big list answer is parsed a slice of its records per thread:
            // at 50,000 goods the menu's one tree took half a second on one.
            const int threads = bytes.size() >= kSpreadFrom ? std::clamp(QThread::idealThreadCount(), 1, 6) : 1;
            parsed->info = http::readResponseBody(bytes, threads, reader ? reading.get() : nullptr);
            // The text is not read again: a menu's, tens of megabytes, would
            // sit beside its tree and the records read from it, the most
            // memory the load ever takes. One block, it goes at once.
            bytes = QByteArray();
            direct.reset();
            if (parsed->info && reader) {
                // The tree is read and dropped here: the UI thread's messages
                // need only the code and the text.
                reader(parsed->info->body);
                tree = std::move(parsed->info->body);
                parsed->info->body.reset();
                parsed->read = true;
            }
        });
        // The destructor waits for the workers, so this object is alive.
        QMetaObject::invokeMethod(this, [this, weak, parsed] {
            auto s = weak.lock();
            const auto at = std::find_if(settled_.begin(), settled_.end(), [&](const Settled& e) { return e.p == s; });
            if (!s || at == settled_.end()) return;
            at->handle = [this, s, parsed] {
                if (parsed->threw) {
                    finish(s, localErrorMap(-1, t().feedback.unknownError));
                    return;
                }
                if (!parsed->info) {
                    handleFailure(s, {HttpFailure::Kind::TypeError, parsed->info.error().message});
                    return;
                }
                s->readElsewhere = parsed->read;
                handleDecoded(s, std::move(*parsed->info));
            };
            handleInOrder();
        }, Qt::QueuedConnection);
        // The tree goes after the answer: a menu answer's takes a sixth of a
        // second to free, which the first goods tile need not wait for. What
        // the allocator keeps of it afterwards would stay in the process's
        // memory, so it is handed back.
        tree.reset();
        bytes = QByteArray();
        direct.reset();
        if (large && parsed->read) returnFreedMemory();
    });
}

void KeloHttpManager::settle(const std::shared_ptr<Pending>& p, std::function<void()> handle) {
    if (settled_.empty()) {
        // Nothing ahead of it: handled at once, as it always was.
        if (!runCaught("answer", handle) && !p->done) finish(p, localErrorMap(-1, t().feedback.unknownError));
        return;
    }
    settled_.push_back({p, std::move(handle)});
    handleInOrder();
}

void KeloHttpManager::handleInOrder() {
    if (settled_.empty() || !settled_.front().handle) return;
    Settled next = std::move(settled_.front());
    settled_.pop_front();
    if (!runCaught("answer", next.handle) && !next.p->done)
        finish(next.p, localErrorMap(-1, t().feedback.unknownError));
    // One answer a turn: the detail batches that finished while a big menu
    // list was parsed, handled with it in one go, held the loop for tens of
    // milliseconds.
    if (!settled_.empty() && settled_.front().handle && !std::exchange(nextHandleQueued_, true))
        QMetaObject::invokeMethod(this, [this] {
            nextHandleQueued_ = false;
            handleInOrder();
        }, Qt::QueuedConnection);
}

void KeloHttpManager::handleDecoded(const std::shared_ptr<Pending>& p, http::ApiResponseInfo info) {
    if (p->outcome) p->outcome->answered = true;
    if (info.code == 0) {
        finish(p, std::move(info.body));
        return;
    }
    const Translations& tr = t();
    QString msg = info.msg.value_or(tr.feedback.networkError);
    if (isSignInCode(info.code)) {
        forgetSignIn();
        backToLoginPageBecauseOfTokenInvalid();
    }
    if (info.code == kLoginExpiredCode) msg = tr.feedback.loginExpired;
    // The alert of code 110137 shows even when the caller asked for silence.
    showMessage(p->path, info.code, u'[' + QString::number(info.code) + u"] " + msg, p->showMsg);
    finish(p, std::move(info.body));
}

void KeloHttpManager::handleFailure(const std::shared_ptr<Pending>& p, const HttpFailure& failure) {
    if (p->done) return;
    const Json map = handleException(failure);
    const qint64 code = map.find(u"code")->toInt();
    // A 400 whose body carried the back-end's own non-zero code is its answer.
    const bool answered = failure.kind == HttpFailure::Kind::BadResponse && failure.status == 400 && code != 413;
    if (p->outcome) {
        p->outcome->failure = failure.kind;
        p->outcome->answered = answered;
    }
    const QString msg = map.find(u"msg")->toString();
    qCWarning(lcHttp).noquote() << httpMethodText(p->method) << p->path << "failed:" << HttpFailure::kindName(failure.kind)
                                << code << failure.message;
    if (!msg.isEmpty() && p->showMsg) {
        const QString text = u'[' + QString::number(code) + u"]:: " + msg;
        if (p->outcome && p->lostTold == LostAnswerTold::byCaller && !answered)
            p->outcome->untold = text;
        else
            showMessage(p->path, code, text, true);
    }
    if (isSignInCode(code)) {
        forgetSignIn();
        backToLoginPageBecauseOfTokenInvalid();
    }
    const auto k = failure.kind;
    if (reporter_ && (k == HttpFailure::Kind::ConnectionError || k == HttpFailure::Kind::ConnectionTimeout ||
                      k == HttpFailure::Kind::BadCertificate)) {
        const QString kind = QString::fromLatin1(HttpFailure::kindName(k));
        HttpErrorReport report;
        report.message = QStringLiteral("API请求异常");
        report.error = kind + u": " + failure.message;
        report.hint = Json::object({
            {QStringLiteral("topic"), errorTopic},
            {QStringLiteral("url"), p->path},
            {QStringLiteral("method"), QString(u"KeloHttpMethod." + QString::fromLatin1(httpMethodName(p->method)))},
            {QStringLiteral("errorType"), kind},
            {QStringLiteral("code"), Json(code)},
        });
        runCaught("error reporter", [&] { reporter_(report); });
    }
    finish(p, map);
}

Json KeloHttpManager::handleException(const HttpFailure& failure) {
    const Translations& tr = t();
    const QString& m = failure.message;
    using K = HttpFailure::Kind;
    switch (failure.kind) {
    case K::ConnectionTimeout: return localErrorMap(405, tr.feedback.networkConnectTimeout);
    case K::SendTimeout: return localErrorMap(406, tr.feedback.requestSendTimeout);
    case K::ReceiveTimeout: return localErrorMap(407, tr.feedback.requestReceiveTimeout);
    case K::BadCertificate: return localErrorMap(410, tr.feedback.certificateError(m));
    case K::BadResponse: {
        if (m.contains(u"Http status error") && !m.contains(u"400")) return localErrorMap(412, m);
        // A 400 carries the back-end's envelope. A body that is not a JSON
        // object, or has no usable code, still answers with a local map; a
        // code of 0 would read as a success, so it is 413 too.
        std::optional<Json> body;
        if (failure.responseBody) {
            auto parsed = Json::parse(*failure.responseBody);
            if (parsed && parsed->isObject()) body = std::move(*parsed);
        }
        const std::optional<qint64> bodyCode = body ? http::codeOfBadResponse(*body) : std::nullopt;
        const qint64 code = bodyCode && *bodyCode != 0 ? *bodyCode : 413;
        QString msg = tr.feedback.networkError;
        if (body)
            if (const Json* v = body->find(u"msg"); v && v->isString()) msg = v->toString();
        if (bodyCode == kLoginExpiredCode) msg = tr.feedback.loginExpired;
        return localErrorMap(code, msg);
    }
    case K::Cancel: return localErrorMap(409, tr.feedback.requestCancelled);
    case K::ConnectionError:
        if (store_) {
            if (auto r = store_->setBool(QStringLiteral("KELO_APP_OFFLINE"), true); !r)
                qCWarning(lcHttp) << "cannot save the offline flag:" << r.error().message;
        }
        return localErrorMap(411, tr.feedback.networkConnectionError(m));
    case K::UnknownTransport: return localErrorMap(499, tr.feedback.networkUnknownError(m));
    case K::JsonEncode: return localErrorMap(-1, tr.feedback.jsonParseFailed(m));
    case K::AnswerTooLarge: return localErrorMap(414, tr.feedback.dataParseFailed(m));
    case K::TypeError: return localErrorMap(-2, tr.feedback.dataParseFailed(m));
    case K::SocketError: return localErrorMap(408, tr.feedback.networkConnectionRetry(m));
    case K::Other: break;
    }
    return localErrorMap(-1, tr.feedback.unknownError);
}

// ---------------------------------------------------------------------------
// Sign-in and messages

void KeloHttpManager::forgetSignIn() {
    if (!store_) return;
    for (const char* key : {"KELO_STORE_ID", "KELO_BRAND_ID", "KELO_USR_TOKEN"}) {
        if (auto r = store_->remove(QString::fromLatin1(key)); !r)
            qCWarning(lcHttp) << "cannot remove" << key << ':' << r.error().message;
    }
}

void KeloHttpManager::backToLoginPageBecauseOfTokenInvalid() {
    if (backToLoginGuard_) return;
    backToLoginGuard_ = true;
    if (Navigator* nav = Global::navigator(); nav && nav->hasState()) {
        emit signInLapsed();
        nav->pushNamedAndRemoveUntil(QStringLiteral("/account/login"));
    }
    QTimer::singleShot(options_.backToLoginGuard, this, [this] { backToLoginGuard_ = false; });
}

void KeloHttpManager::showMessage(const QString& path, qint64 code, const QString& text, bool toastAllowed) {
    Navigator* nav = Global::navigator();
    if (code == kAlertCode && nav && nav->hasCurrentContext() && !isOrderConfirm(path)) {
        AlertSpec alert;
        alert.title = t().common.tip;
        alert.content = text;
        alert.height = 200;
        alert.hideCancel = true;
        nav->showAlert(alert);
        return;
    }
    if (!toastAllowed) return;
    if (nav) nav->showToast(text, kToastMs);
    else qCInfo(lcHttp).noquote() << "no navigator for the message of" << path << code;
}

}  // namespace kelo

#include "moc_kelo_http_manager.cpp"
