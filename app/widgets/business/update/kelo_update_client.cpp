/*
 * Asks the update service for a newer version, streams the offered installer to disk and has its
 * signature checked, each step answering through a future. install puts the three steps into an
 * AppUpdateCheck as its checker, downloader and verifier. A failed request for a version reads as
 * no update, whereas a failed download or a refused signature is an error. Requests share the
 * client's one QNetworkAccessManager, and downloads go into one temporary folder. The signature
 * check runs in the background and hands its verdict back through the application's event loop.
 */
#include "widgets/business/update/kelo_update_client.h"

#include "i18n/translations.h"
#include "request/kelo_env_config.h"
#include "utils/background_work.h"
#include "utils/json/json.h"
#include "widgets/business/update/authenticode.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <cmath>

namespace kelo {

Q_LOGGING_CATEGORY(lcAppUpdate, "kelo.app_update")

namespace {

constexpr qint64 kMaxReplyBytes = 64 * 1024;
const QString kFallbackName = QStringLiteral("kelo-installer.bin");

// The transfer timeout counts time without any data, not the whole transfer, so a large installer
// may take longer than it. Redirects are followed, except from https to http.
QNetworkRequest updateRequest(const QUrl& url, std::chrono::milliseconds timeout) {
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

// The check's reply: every key optional; a "version" of another type fails.
Result<CheckNewVersionModel> readReply(const Json& reply, const CheckNewVersionModel& running) {
    // Returns running unchanged when nothing newer is offered, and an error for a version that is
    // no text or that compareVersions refuses. A missing version is compared as 0.0.0, and a
    // result other than 1 counts as not newer.
    CheckNewVersionModel none = running;
    if (!reply.isObject()) return none;
    auto text = [&reply](const char* key) -> Result<std::optional<QString>> {
        const Json* v = reply.find(QString::fromLatin1(key));
        if (!v || v->isNull()) return std::optional<QString>();
        if (!v->isString()) return Error::type(QStringLiteral("update reply: \"%1\" is not a text").arg(QLatin1StringView(key)));
        return std::optional<QString>(v->toString());
    };
    auto flag = [&reply](const char* key) {
        const Json* v = reply.find(QString::fromLatin1(key));
        return v && v->isBool() && v->toBool();
    };
    auto version = text("version");
    if (!version) return version.error();
    auto newer = compareVersions(version->value_or(QStringLiteral("0.0.0")), running.currentVersion);
    if (!newer) return newer.error();
    if (*newer != 1) return none;
    CheckNewVersionModel m = running;
    m.version = version->value_or(QString());
    auto url = text("downloadUrl");
    auto size = text("filesize");
    // A link or size of the wrong type becomes an empty text here, unlike the version, whose wrong
    // type fails the whole reply.
    m.downloadUrl = url ? url->value_or(QString()) : QString();
    m.filesize = size ? size->value_or(QString()) : QString();
    m.forceUpdate = flag("forceUpdate");
    m.updateReminder = flag("updateReminder");
    return m;
}

// The offered link is fetched over http or https alike: what is run is only
// ever an installer whose code signature checks out, whoever carried it.
Result<void> downloadAllowed(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        return Error::argument(u"not a download address: " + url.toDisplayString(QUrl::RemoveUserInfo));
    return {};
}

// One transfer from the network into a file. done_ resolves once, with the file's path or with an
// error, and keepAlive_ is released right after. The object must be owned by a shared_ptr before
// start runs, since start calls shared_from_this.
class StreamedDownload : public AppUpdateCheck::Download, public std::enable_shared_from_this<StreamedDownload> {
public:
    StreamedDownload(QNetworkAccessManager* http, std::chrono::milliseconds timeout, QUrl url, QString target,
                     std::function<void(double)> onProgress)
        : http_(http), timeout_(timeout), url_(std::move(url)), file_(target), onProgress_(std::move(onProgress)) {}

    void start() {
        // Both early failures come before a reply exists, so the caller receives a download that
        // is already resolved. An empty target, from a folder that could not be made, fails at the
        // open.
        if (auto allowed = downloadAllowed(url_); !allowed) return fail(allowed.error().message);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("cannot write ") + file_.fileName());
        file_.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        reply_ = http_->get(updateRequest(url_, timeout_));
        // The handlers hold weak references, so the connections do not own the download;
        // keepAlive_ does until it is resolved. Without that self-reference, a caller keeping just
        // the future would lose the transfer.
        std::weak_ptr<StreamedDownload> weak = shared_from_this();
        QObject::connect(reply_, &QIODevice::readyRead, reply_, [weak] {
            if (auto self = weak.lock()) self->drain();
        });
        // The last step is held back: 1.0 is reported in mainFinished, once the size on disk has
        // been compared. An unknown total arrives as -1 and reports nothing, since received <
        // total is then false.
        QObject::connect(reply_, &QNetworkReply::downloadProgress, reply_, [weak](qint64 received, qint64 total) {
            if (auto self = weak.lock(); self && self->onProgress_ && received < total)
                self->onProgress_(KeloUpdateClient::progressOf(received, total));
        });
        QObject::connect(reply_, &QNetworkReply::finished, reply_, [weak] {
            if (auto self = weak.lock()) self->mainFinished();
        });
        keepAlive_ = shared_from_this();
    }

    Future<Result<QString>> finished() override { return done_.future(); }

    void cancel() override {
        cancelled_ = true;
        if (reply_) reply_->abort();
        fail(QStringLiteral("cancelled"));
    }

private:
    void drain() {
        // As it arrives: the package never sits in memory as a whole.
        while (reply_ && reply_->bytesAvailable() > 0) {
            // A short write, as on a full disk, aborts the reply, and the error it then carries
            // makes mainFinished fail and remove the file.
            const QByteArray chunk = reply_->read(256 * 1024);
            if (file_.write(chunk) != chunk.size()) {
                reply_->abort();
                return;
            }
        }
    }

    void mainFinished() {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        // The reply is still emitting its signal, so it is deleted later; its status, headers and
        // error can be read until then.
        reply->deleteLater();
        if (done_.resolved()) return;
        drain();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (reply->error() != QNetworkReply::NoError || status != 200)
            return fail(QStringLiteral("download failed: %1 %2").arg(status).arg(reply->errorString()));
        // Closing writes out what QFile still buffers, so the size read afterwards is the real
        // one. A missing Content-Length reads as 0 and skips the comparison.
        file_.close();
        if (length > 0 && file_.size() != length) return fail(QStringLiteral("download truncated"));
        if (onProgress_) onProgress_(1.0);
        done_.resolve(file_.fileName());
        keepAlive_.reset();
    }

    void fail(const QString& reason) {
        // The first result stands, so a second call does no harm, as when cancel calls this after
        // an abort that has already failed the transfer. The partial file goes before the result
        // is announced.
        if (done_.resolved()) return;
        file_.close();
        file_.remove();
        qCInfo(lcAppUpdate).noquote() << "installer download:" << reason;
        done_.resolve(Error::io(reason));
        keepAlive_.reset();
    }

    QNetworkAccessManager* http_;
    std::chrono::milliseconds timeout_;
    QUrl url_;
    QFile file_;
    std::function<void(double)> onProgress_;
    QPointer<QNetworkReply> reply_;
    Promise<Result<QString>> done_;
    bool cancelled_ = false;
    std::shared_ptr<StreamedDownload> keepAlive_;
};

// The reason of a refusal, as the toast shows it.
QString refusalText(AuthenticodeRefusal refusal) {
    // The texts come from the current translations, so this belongs on the UI thread; verify calls
    // it after returning there.
    const auto& tr = t().widgets.updater;
    switch (refusal) {
    case AuthenticodeRefusal::missing: return tr.packageMissing;
    case AuthenticodeRefusal::unsigned_: return tr.signatureMissing;
    case AuthenticodeRefusal::invalid: return tr.signatureInvalid;
    case AuthenticodeRefusal::untrusted: return tr.signatureUntrusted;
    case AuthenticodeRefusal::foreign: return tr.signerNotPublisher;
    }
    return tr.signatureInvalid;
}

}  // namespace

KeloUpdateConfig KeloUpdateConfig::fromBuild() {
    KeloUpdateConfig c;
    // The address is a setting like the back-end's (a test or demo service on
    // loopback); the publisher whose signature an installer must carry is
    // not: it stays the build's.
    const QString overridden = qEnvironmentVariable("KELO_UPDATE_BASE");
    c.baseUrl = QUrl(overridden.isEmpty() ? QStringLiteral(KELO_UPDATE_BASE) : overridden);
    // Without the closing slash, resolving a relative path would replace the last segment: /app
    // with api/x gives /api/x, while /app/ gives /app/api/x.
    if (!c.baseUrl.path().endsWith(u'/')) c.baseUrl.setPath(c.baseUrl.path() + u'/');
    c.publisher = QStringLiteral(KELO_UPDATE_PUBLISHER);
    return c;
}

KeloUpdateClient::KeloUpdateClient(KeloUpdateConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), http_(new QNetworkAccessManager(this)) {}

KeloUpdateClient::~KeloUpdateClient() = default;

QString KeloUpdateClient::targetName(const QUrl& url) {
    // Only a plain file name: no separator, no "..", no encoded tricks.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,100}$"));
    // The path stays percent-encoded, so %2F does not turn into a separator, and the % itself
    // fails the pattern: /rel/kelo-1.2.exe gives kelo-1.2.exe, /rel/a%20b.exe the fallback. The
    // names . and .. do pass the pattern and need their own test.
    const QString segment = url.path(QUrl::FullyEncoded).section(u'/', -1);
    if (!plain.match(segment).hasMatch() || segment == u"." || segment == u"..") return kFallbackName;
    return segment;
}

double KeloUpdateClient::progressOf(qint64 received, qint64 total) {
    if (total <= 0 || received <= 0) return 0;
    const double p = std::min(1.0, double(received) / double(total));
    // Rounds down to whole hundredths, so 999 of 1000 shows 0.99. The small addend repairs
    // products just under a whole number: 0.29 * 100 is 28.999999999999996 in double and would
    // drop to 0.28.
    return std::floor(p * 100 + 1e-9) / 100;
}

QString KeloUpdateClient::downloadFolder() {
    // Made on first use and then kept, also when creation failed; callers then get an empty path
    // each time.
    if (!folder_) {
        folder_ = std::make_unique<QTemporaryDir>();
        if (folder_->isValid())
            QFile::setPermissions(folder_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder_->isValid() ? folder_->path() : QString();
}

Future<Result<CheckNewVersionModel>> KeloUpdateClient::checkNewVersion(qint64 brandId, const CheckNewVersionModel& running) {
    Promise<Result<CheckNewVersionModel>> done;
    QUrl url = config_.baseUrl.resolved(QUrl(QStringLiteral("api/win-update-json")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("brandId"), QString::number(brandId));
    query.addQueryItem(QStringLiteral("currentVersion"), running.currentVersion);
    query.addQueryItem(QStringLiteral("flavor"), QStringLiteral("kelo"));
    url.setQuery(query);
    if (auto allowed = checkTransportAllowed(url); !allowed) {
        qCInfo(lcAppUpdate).noquote() << "update check refused:" << allowed.error().message;
        done.resolve(running);
        return done.future();
    }
    QNetworkReply* reply = http_->get(updateRequest(url, config_.timeout));
    connect(reply, &QNetworkReply::finished, this, [reply, done, running] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Any failure of the request reads as an empty reply: no newer version.
        if (reply->error() != QNetworkReply::NoError || status != 200) return done.resolve(running);
        const QByteArray body = reply->read(kMaxReplyBytes);
        auto json = Json::parse(body);
        // A body that does not parse, perhaps because it was cut at the limit, is passed on as a
        // default Json.
        done.resolve(readReply(json ? *json : Json(), running));
    });
    return done.future();
}

std::shared_ptr<AppUpdateCheck::Download> KeloUpdateClient::download(const QString& url,
                                                                    std::function<void(double)> onProgress) {
    const QUrl parsed(url);
    const QString folder = downloadFolder();
    auto d = std::make_shared<StreamedDownload>(http_, config_.timeout, parsed,
                                                folder.isEmpty() ? QString() : folder + u'/' + targetName(parsed),
                                                std::move(onProgress));
    // Called after make_shared has returned, because shared_from_this has no owner to share with
    // inside the constructor.
    d->start();
    return d;
}

Future<Result<void>> KeloUpdateClient::verify(const QString& path) const {
    Promise<Result<void>> done;
    const QList<QSslCertificate> roots =
        config_.trustedRoots ? *config_.trustedRoots : QSslConfiguration::defaultConfiguration().caCertificates();
    const QString publisher = config_.publisher;
    // The worker gets copies and does not touch the client, which may be destroyed meanwhile. The
    // roots are read before, on the calling thread.
    runInBackground([path, roots, publisher, done] {
        const std::optional<AuthenticodeRefusal> refused = checkAuthenticode(path, roots, publisher);
        if (refused) qCInfo(lcAppUpdate) << "installer refused:" << int(*refused);
        // Back on the UI thread, where every future resolves (and the texts are read).
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, refused] {
            if (refused) done.resolve(Error::argument(refusalText(*refused)));
            else done.resolve(Result<void>());
        }, Qt::QueuedConnection);
    });
    return done.future();
}

void KeloUpdateClient::install(AppUpdateCheck* check) {
    // The callbacks may outlive the client, so they test a QPointer. Without a client the checker
    // answers with the running version and the verifier with an error, so no installer passes
    // unverified.
    QPointer<KeloUpdateClient> self(this);
    check->setChecker([self](qint64 brand) {
        if (!self) return Future<Result<CheckNewVersionModel>>::ready(AppUpdateCheck::runningVersion());
        return self->checkNewVersion(brand, AppUpdateCheck::runningVersion());
    });
    check->setDownloader([self](const QString& url, std::function<void(double)> onProgress) -> std::shared_ptr<AppUpdateCheck::Download> {
        if (!self) return AppUpdateCheck().download(url, std::move(onProgress));
        return self->download(url, std::move(onProgress));
    });
    check->setVerifier([self](const QString& path) {
        if (!self) return Future<Result<void>>::ready(Error::io(QStringLiteral("no update client")));
        return self->verify(path);
    });
}

}  // namespace kelo

#include "moc_kelo_update_client.cpp"
