#include "widgets/business/update/kelo_update_client.h"

#include "i18n/translations.h"
#include "request/kelo_env_config.h"
#include "utils/json/json.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrlQuery>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cmath>

namespace kelo {

Q_LOGGING_CATEGORY(lcAppUpdate, "kelo.app_update")

namespace {

constexpr qint64 kMaxReplyBytes = 64 * 1024;
constexpr qint64 kMaxSignatureBytes = 4096;
const QString kFallbackName = QStringLiteral("kelo-installer.bin");

QNetworkRequest updateRequest(const QUrl& url, std::chrono::milliseconds timeout) {
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

// The check's reply: every key optional; a "version" of another type fails.
Result<CheckNewVersionModel> readReply(const Json& reply, const CheckNewVersionModel& running) {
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
    m.downloadUrl = url ? url->value_or(QString()) : QString();
    m.filesize = size ? size->value_or(QString()) : QString();
    m.forceUpdate = flag("forceUpdate");
    m.updateReminder = flag("updateReminder");
    return m;
}

class StreamedDownload : public AppUpdateCheck::Download, public std::enable_shared_from_this<StreamedDownload> {
public:
    StreamedDownload(QNetworkAccessManager* http, std::chrono::milliseconds timeout, QUrl url, QString target,
                     std::function<void(double)> onProgress)
        : http_(http), timeout_(timeout), url_(std::move(url)), file_(target), onProgress_(std::move(onProgress)) {}

    void start() {
        if (auto allowed = checkTransportAllowed(url_); !allowed) return fail(allowed.error().message);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("cannot write ") + file_.fileName());
        file_.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        reply_ = http_->get(updateRequest(url_, timeout_));
        std::weak_ptr<StreamedDownload> weak = shared_from_this();
        QObject::connect(reply_, &QIODevice::readyRead, reply_, [weak] {
            if (auto self = weak.lock()) self->drain();
        });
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
        if (sigReply_) sigReply_->abort();
        fail(QStringLiteral("cancelled"));
    }

private:
    void drain() {
        // As it arrives: the package never sits in memory as a whole.
        while (reply_ && reply_->bytesAvailable() > 0) {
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
        reply->deleteLater();
        if (done_.resolved()) return;
        drain();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (reply->error() != QNetworkReply::NoError || status != 200)
            return fail(QStringLiteral("download failed: %1 %2").arg(status).arg(reply->errorString()));
        file_.close();
        if (length > 0 && file_.size() != length) return fail(QStringLiteral("download truncated"));
        fetchSignature();
    }

    void fetchSignature() {
        QUrl sigUrl = url_;
        sigUrl.setPath(url_.path() + QStringLiteral(".sig"));
        sigReply_ = http_->get(updateRequest(sigUrl, timeout_));
        std::weak_ptr<StreamedDownload> weak = shared_from_this();
        QObject::connect(sigReply_, &QNetworkReply::finished, sigReply_, [weak] {
            auto self = weak.lock();
            if (!self) return;
            QNetworkReply* r = self->sigReply_;
            self->sigReply_ = nullptr;
            r->deleteLater();
            if (self->done_.resolved()) return;
            const QString sigPath = self->file_.fileName() + QStringLiteral(".sig");
            QFile::remove(sigPath);
            const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A missing signature is written as none: the verification refuses the package.
            if (r->error() == QNetworkReply::NoError && status == 200) {
                const QByteArray sig = r->read(kMaxSignatureBytes);
                QFile out(sigPath);
                if (out.open(QIODevice::WriteOnly)) out.write(sig);
            }
            if (self->onProgress_) self->onProgress_(1.0);
            self->done_.resolve(self->file_.fileName());
            self->keepAlive_.reset();
        });
    }

    void fail(const QString& reason) {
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
    QPointer<QNetworkReply> sigReply_;
    Promise<Result<QString>> done_;
    bool cancelled_ = false;
    std::shared_ptr<StreamedDownload> keepAlive_;
};

// Runs on a worker thread: the package's SHA-256, streamed, and the Ed25519
// signature over it. The reason of a refusal as a text.
std::optional<QString> verifyPackage(const QString& path, const QByteArray& publicKeyPem) {
    const auto& tr = t().widgets.updater;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return tr.packageMissing;
    QFile sigFile(path + QStringLiteral(".sig"));
    if (!sigFile.open(QIODevice::ReadOnly)) return tr.signatureMissing;
    const QByteArray signature = sigFile.read(kMaxSignatureBytes);
    if (signature.isEmpty()) return tr.signatureMissing;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return tr.packageMissing;
    const QByteArray digest = hash.result();

    BIO* bio = BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size()));
    EVP_PKEY* key = bio ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    if (!key || EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        return tr.signatureInvalid;
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()),
                                     size_t(signature.size()), reinterpret_cast<const unsigned char*>(digest.constData()),
                                     size_t(digest.size())) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    if (!ok) return tr.signatureInvalid;
    return std::nullopt;
}

}  // namespace

KeloUpdateConfig KeloUpdateConfig::fromBuild() {
    KeloUpdateConfig c;
    // The address is a setting like the back-end's (a test or demo service on
    // loopback); the key that signs packages is not: it stays the build's.
    const QString overridden = qEnvironmentVariable("KELO_UPDATE_BASE");
    c.baseUrl = QUrl(overridden.isEmpty() ? QStringLiteral(KELO_UPDATE_BASE) : overridden);
    if (!c.baseUrl.path().endsWith(u'/')) c.baseUrl.setPath(c.baseUrl.path() + u'/');
    c.publicKeyPem = QByteArray(KELO_UPDATE_PUBLIC_KEY).replace("\\n", "\n");
    return c;
}

KeloUpdateClient::KeloUpdateClient(KeloUpdateConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), http_(new QNetworkAccessManager(this)) {}

KeloUpdateClient::~KeloUpdateClient() = default;

QString KeloUpdateClient::targetName(const QUrl& url) {
    // Only a plain file name: no separator, no "..", no encoded tricks.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,100}$"));
    const QString segment = url.path(QUrl::FullyEncoded).section(u'/', -1);
    if (!plain.match(segment).hasMatch() || segment == u"." || segment == u"..") return kFallbackName;
    return segment;
}

double KeloUpdateClient::progressOf(qint64 received, qint64 total) {
    if (total <= 0 || received <= 0) return 0;
    const double p = std::min(1.0, double(received) / double(total));
    return std::floor(p * 100 + 1e-9) / 100;
}

QString KeloUpdateClient::downloadFolder() {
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
    d->start();
    return d;
}

Future<Result<void>> KeloUpdateClient::verify(const QString& path) const {
    Promise<Result<void>> done;
    const QByteArray key = config_.publicKeyPem;
    QPointer<const KeloUpdateClient> self(this);
    QThreadPool::globalInstance()->start([path, key, done] {
        const std::optional<QString> refused = verifyPackage(path, key);
        // Back on the UI thread, where every future resolves.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, refused] {
            if (refused) done.resolve(Error::argument(*refused));
            else done.resolve(Result<void>());
        }, Qt::QueuedConnection);
    });
    return done.future();
}

void KeloUpdateClient::install(AppUpdateCheck* check) {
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
