#pragma once
// The one HTTP client of the application.
//
// An API class calls request() with a path relative to the back-end's base
// address, a method, a JSON body or query parameters. The client adds the
// standard headers, sends the request and hands back the decoded body, which
// the caller reads with the model's reader (request/models/):
//
//   Future<Result<StoreInfoInterface>> BaseApi::storeInfoGet(const Json::Object& query) {
//       return KeloHttpManager::instance()
//           .request(QStringLiteral("api/store/v1/store/get"), KeloHttpMethod::get, {}, query)
//           .map([](const std::optional<Json>& answer) { return StoreInfoInterface::fromJson(answer); });
//   }
//   api.storeInfoGet({{"id", storeId}}).then(this, [this](const Result<StoreInfoInterface>& r) { ... });
//
// The future never fails because of the transport or the server: a failure
// comes back as the local error map {"code": local code, "msg": text, "data":
// null}, which reads like any envelope. A non-zero code is shown for 2 s as a
// toast ("[code] msg" for a decoded answer, "[code]:: msg" for a failure)
// unless showMsg is false; code 110137 is an alert instead (not for the order
// confirmation); the sign-in codes 101101, 102301 and 205001 forget the sign-in
// and go back to the login page, at most once per guard period (5 s), silent
// caller or not; only a caller that asks to be told shows their toast.
//
// An answer of parseOffThreadFrom bytes or more is parsed on a worker thread
// (a menu's goods list is megabytes): the UI thread only hands the bytes over
// and takes the result back. requestRead() reads such an answer into the
// caller's record on the worker as well. Answers are handled on the UI thread
// in the order their replies finished, so a small answer never overtakes a
// large one still being parsed.
//
// Start-up wires the client once: setPreferenceStore() (the sign-in token and
// the ids the headers carry) and setErrorReporter() (the crash reporter). Tests
// call configure() with a loopback base address and short time-outs, and
// resetInstance() between cases.
#include "request/kelo_http_method.h"
#include "request/lost_answer_told.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/seam.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QThreadPool;

namespace kelo {

class PreferenceStore;
struct JsonItems;
namespace http {
struct ApiResponseInfo;
}

// A failure caught while sending a request or reading its answer.
struct HttpFailure {
    enum class Kind {
        // Transport errors of the HTTP layer.
        ConnectionTimeout,  // no connection (TCP and TLS) within the connect time-out
        SendTimeout,        // the request could not be written within the send time-out
        ReceiveTimeout,     // the answer did not come (or stopped coming) within the receive time-out
        BadCertificate,     // TLS failure, or an address the client refuses to use
        BadResponse,        // an HTTP status other than 200
        Cancel,             // the request was cancelled
        ConnectionError,    // refused, host not found, connection closed ...
        UnknownTransport,   // any other transport error
        // Other errors.
        JsonEncode,         // the body cannot be written as JSON
        AnswerTooLarge,     // the answer's body passed the client's bound
        TypeError,          // the answer has the wrong shape
        SocketError,        // a socket error outside the HTTP layer's own kinds
        Other,
    };
    Kind kind = Kind::Other;
    QString message;                         // the error's own text
    int status = 0;                          // BadResponse: the HTTP status (0: no response)
    std::optional<QByteArray> responseBody;  // BadResponse: the body, when there was a response

    bool isTransport() const { return kind <= Kind::UnknownTransport; }
    // "connectionTimeout", "sendTimeout", "receiveTimeout", "badCertificate",
    // "badResponse", "cancel", "connectionError", "unknown", and for the other
    // errors "jsonEncode", "answerTooLarge", "typeError", "socketError", "other".
    static const char* kindName(Kind kind);
};

// A body that is not JSON (a multipart upload): its bytes and their type.
struct HttpRawBody {
    QByteArray bytes;
    QByteArray contentType;  // for example "multipart/form-data; boundary=..."
};
// How much of a request's body is written: (sent, total) bytes.
using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

struct KeloHttpOptions {
    QString apiBase;  // scheme, host and port without a trailing slash; empty: the environment's
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds receiveTimeout{60000};
    std::chrono::milliseconds backToLoginGuard{5000};
    // The largest answer body read; a longer one (an endless stream, say)
    // ends the request with code 414 instead of filling the memory. Above the
    // largest list answer: the goods list of a 50,000-goods channel is about
    // 75 MB as the back-end writes it.
    qint64 maxAnswerBytes = 256ll * 1024 * 1024;
    // Answers from this size on are parsed (and, for requestRead(), read)
    // off the UI thread; below it the hand-over costs more than the parse.
    qint64 parseOffThreadFrom = 32 * 1024;
};

// What the client hands the crash reporter for a connection error, a connect
// time-out or a bad certificate. Never holds a header value (no token).
struct HttpErrorReport {
    QString message;  // "API请求异常"
    QString error;    // "<errorType>: <the error's text>"
    Json hint;        // {"topic", "url" (the path), "method" ("KeloHttpMethod.get"), "errorType", "code"}
};

// What a request came back with, for callers that must tell the back-end's
// answer from the local error map of a failure (whose codes 405-414, 499, -1
// and -2 a back-end code could equal): a pay call whose answer is lost may
// still have charged the customer.
struct HttpOutcome {
    std::optional<Json> body;  // what request() gives
    // The back-end's own envelope: a decoded status 200, or a 400 with its code.
    bool answered = false;
    std::optional<HttpFailure::Kind> failure;  // why there is no answer, when known
    // With LostAnswerTold::byCaller: the toast the client held back for a
    // failure that is no answer of the back-end ("[411]:: ..."); none when
    // it had nothing to tell or told it.
    std::optional<QString> untold;
};

// The back-end's codes that say the sign-in is no longer valid.
bool isSignInCode(qint64 code);

class KeloHttpManager : public QObject {
    Q_OBJECT
public:
    using QueryParameters = Json::Object;
    using ErrorReporter = std::function<void(const HttpErrorReport&)>;

    static constexpr const char* errorTopic = "kelo_http_request";

    // The client, created on first use (after the application object).
    static KeloHttpManager& instance();
    // Ends the client (its pending requests answer 409, silently); the next
    // instance() is a new one with the default options. For tests.
    static void resetInstance();
    // The client if one was made, else null (never makes one).
    static KeloHttpManager* existingInstance();
    // The requests sent and not yet ended (answered, failed or cancelled).
    int requestsInFlight() const { return int(pending_.size()); }

    // Sends one request. `path` may begin with "/" or "//"; a null `data` sends
    // no body; null parameters are left out of the query. See the file comment
    // for what is shown and what comes back.
    Future<std::optional<Json>> request(const QString& path, KeloHttpMethod method, const Json& data = {},
                                        const QueryParameters& queryParameters = {}, bool showMsg = true);
    // The same, telling the back-end's answer from a failure's local map.
    Future<HttpOutcome> requestOutcome(const QString& path, KeloHttpMethod method, const Json& data = {},
                                       const QueryParameters& queryParameters = {}, bool showMsg = true,
                                       LostAnswerTold lostTold = LostAnswerTold::byClient);
    // The same with a prepared body; `progress` follows its upload.
    Future<std::optional<Json>> request(const QString& path, KeloHttpMethod method, HttpRawBody body,
                                        UploadProgress progress, bool showMsg = true);
    // As request(), the body handed to `read` (the local error map of a
    // failure included) and its result returned. A large answer is read on
    // the worker that parsed it, so `read` may use nothing but its argument
    // and its own captures (a model's reader); the result comes back on the
    // UI thread. Toasts, alerts and the sign-in guard are request()'s.
    // With `items`, a large answer's records at their path are handed to
    // them as they are parsed (on the worker's threads) and `read` gets the
    // body with that array empty: a list of tens of thousands of records is
    // read without the tree of all of them (json::parseEach).
    template <typename R>
    Future<R> requestRead(const QString& path, KeloHttpMethod method, const Json& data,
                          const QueryParameters& queryParameters, bool showMsg,
                          std::function<R(const std::optional<Json>&)> read,
                          std::shared_ptr<const JsonItems> items = nullptr) {
        auto slot = std::make_shared<std::optional<R>>();
        AnswerReader reader = [slot, read](const std::optional<Json>& body) { slot->emplace(read(body)); };
        return requestWithReader(path, method, data, queryParameters, showMsg, std::move(reader), std::move(items))
            .map([slot, read = std::move(read)](const std::optional<Json>&) {
                // Every road to the answer reads it first; the check keeps a
                // mistake from reading an empty slot.
                return *slot ? std::move(**slot) : read(std::nullopt);
            });
    }

    // As requestRead(), with what the request came back with: whether the
    // back-end's own envelope came, why not, and (with `lostTold` byCaller)
    // the toast held back for the caller. The outcome's body is not kept:
    // `read` had it.
    template <typename R>
    Future<std::pair<HttpOutcome, R>> requestReadOutcome(const QString& path, KeloHttpMethod method, const Json& data,
                                                         const QueryParameters& queryParameters, bool showMsg,
                                                         LostAnswerTold lostTold,
                                                         std::function<R(const std::optional<Json>&)> read,
                                                         std::shared_ptr<const JsonItems> items = nullptr) {
        auto slot = std::make_shared<std::optional<R>>();
        auto outcome = std::make_shared<HttpOutcome>();
        AnswerReader reader = [slot, read](const std::optional<Json>& body) { slot->emplace(read(body)); };
        return requestWithReader(path, method, data, queryParameters, showMsg, std::move(reader), std::move(items),
                                 outcome, lostTold)
            .map([slot, outcome, read = std::move(read)](const std::optional<Json>&) {
                return std::pair<HttpOutcome, R>(*outcome, *slot ? std::move(**slot) : read(std::nullopt));
            });
    }

    // The local error map {"code", "msg", "data": null} of a failure, texts
    // from the current locale. A connection error also sets the preference
    // "KELO_APP_OFFLINE" to true.
    Json handleException(const HttpFailure& failure);
    // Whether a code of the local error map says the back-end's answer never
    // wholly came: a time-out, a dropped, cut or refused connection, a
    // cancel, an answer too large or unreadable (not a bad status, which the
    // back-end sent, nor a certificate refused).
    static bool isUnansweredCode(qint64 code);

    // Requests sent while one of these lives wait behind every other request
    // for a connection: a big menu's detail batches, a thousand of them, go
    // out a few at a time and must not hold back the page's own calls, nor
    // the detail of a goods the cashier tapped. UI thread only.
    class Background {
    public:
        Background() { ++backgroundDepth_; }
        ~Background() { --backgroundDepth_; }
        Background(const Background&) = delete;
        Background& operator=(const Background&) = delete;
    };

    // Opens the login page over every route, at most once per guard period.
    void backToLoginPageBecauseOfTokenInvalid();

signals:
    // The back-end no longer takes the sign-in (a sign-in code), and the login
    // page is about to open over every route: no sign-out of the cashier's,
    // so what the cashier was doing is kept for the same cashier's return.
    void signInLapsed();

public:
    void configure(const KeloHttpOptions& options);
    const KeloHttpOptions& options() const;
    // The base address requests go to (the configured one, else the environment's).
    QString apiBase() const;
    // The store is not owned; it must outlive the requests that use it.
    void setPreferenceStore(PreferenceStore* store);
    void setErrorReporter(ErrorReporter reporter);

    // "en-US" when the current locale is English, else "zh-CN".
    static QByteArray currentRequestLang();

    ~KeloHttpManager() override;

private:
    explicit KeloHttpManager(QObject* parent);
    struct Pending;
    struct ParsedAnswer;
    static std::shared_ptr<Pending> makePending(const QString& path, KeloHttpMethod method, bool showMsg);
    // Reads an answer into a record and keeps the result; may run on a worker.
    using AnswerReader = std::function<void(const std::optional<Json>&)>;
    Future<std::optional<Json>> requestWithReader(const QString& path, KeloHttpMethod method, const Json& data,
                                                  const QueryParameters& query, bool showMsg, AnswerReader reader,
                                                  std::shared_ptr<const JsonItems> items,
                                                  std::shared_ptr<HttpOutcome> outcome = nullptr,
                                                  LostAnswerTold lostTold = LostAnswerTold::byClient);
    Future<std::optional<Json>> send(const std::shared_ptr<Pending>& p, const Json& data, const QueryParameters& query,
                                     const HttpRawBody* raw);
    void start(const std::shared_ptr<Pending>& p, const Json& data, const QueryParameters& query,
               const HttpRawBody* raw);
    void watch(const std::shared_ptr<Pending>& p);
    void onFinished(const std::shared_ptr<Pending>& p);
    void decode(const std::shared_ptr<Pending>& p, const QByteArray& bytes);
    void parseElsewhere(const std::shared_ptr<Pending>& p, QList<QByteArray> chunks);
    void settle(const std::shared_ptr<Pending>& p, std::function<void()> handle);
    void handleInOrder();
    void handleDecoded(const std::shared_ptr<Pending>& p, http::ApiResponseInfo info);
    void handleFailure(const std::shared_ptr<Pending>& p, const HttpFailure& failure);
    void failLater(const std::shared_ptr<Pending>& p, HttpFailure failure);
    void finish(const std::shared_ptr<Pending>& p, std::optional<Json> result);
    void forgetSignIn();
    void showMessage(const QString& path, qint64 code, const QString& text, bool toastAllowed);
    QByteArray versionText();
    QByteArray versionCodeText();

    static inline int backgroundDepth_ = 0;
    QNetworkAccessManager* nam_ = nullptr;
    KeloHttpOptions options_;
    QPointer<PreferenceStore> store_;
    Seam<void(const HttpErrorReport&), "KeloHttpManager.errorReporter", "request"> reporter_;
    bool backToLoginGuard_ = false;
    std::optional<QByteArray> version_;
    std::optional<QByteArray> versionCode_;
    std::vector<std::shared_ptr<Pending>> pending_;
    // Finished requests in the order their replies finished, each with how
    // its answer is handled (none yet while it is parsed on a worker).
    struct Settled {
        std::shared_ptr<Pending> p;
        std::function<void()> handle;
    };
    std::deque<Settled> settled_;
    bool nextHandleQueued_ = false;  // the next ready answer waits for a later turn
    std::unique_ptr<QThreadPool> parsers_;
};

}  // namespace kelo
