/*
 * Answers picture requests from a disk cache or the network. fetch() checks the address, tries the
 * cache file, and otherwise queues a promise in waiting_; only the first promise for an address
 * starts download(). Each outcome of a download ends in finish(), which empties that queue, and a
 * good picture passes through store() and trimCache() first. cacheBytes_ is the running size of
 * the cache folder, with -1 meaning that it has to be counted again.
 */
#include "widgets/common/image_loader/kelo_image_loader.h"

#include "request/kelo_env_config.h"
#include "utils/atomic_file.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcImageLoader, "kelo.image")

namespace kelo {

// Decodes the whole picture, which fetch() also pays for on a cache hit. The format is found from
// the bytes; the content type a server declares plays no part.
bool keloIsPicture(const QByteArray& bytes) {
    if (bytes.isEmpty()) return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Reading the header is not enough: a cut-off file has a good one.
    return reader.canRead() && !reader.read().isNull();
}

KeloImageLoader::KeloImageLoader(KeloImageLoaderOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), nam_(new QNetworkAccessManager(this)) {
    // The default is written back into the options, so cacheFolder() reports the real path.
    if (options_.cacheFolder.isEmpty())
        options_.cacheFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath("images");
    // Every hop of a redirect keeps to the rules of the first address (see
    // download()); Qt's own policies would follow plain http from a loopback
    // server to any other host.
    nam_->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    nam_->setTransferTimeout(int(options_.timeout.count()));
}

KeloImageLoader::~KeloImageLoader() {
    // Waiting screens learn that their picture will not come.
    const auto keys = waiting_.keys();
    // finish() removes entries from waiting_, so the loop runs over a copy of the keys.
    for (const QString& key : keys) finish(key, Error::io(QStringLiteral("the image loader closed")));
}

QString KeloImageLoader::cacheFileFor(const QUrl& url) const {
    // The hash covers the full address with its query, so "a.png?v=1" and "a.png?v=2" are separate
    // files. Its 40 hex digits make a valid file name whatever the address contains.
    const QByteArray key = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
    return QDir(options_.cacheFolder).filePath(QString::fromLatin1(key));
}

bool KeloImageLoader::isCached(const QUrl& url) const { return QFileInfo::exists(cacheFileFor(url)); }

void KeloImageLoader::clearCache() {
    QDir(options_.cacheFolder).removeRecursively();
    // The next store() creates the folder again and trimCache() recounts it. Downloads under way
    // are not stopped and still write their file.
    cacheBytes_ = -1;
}

Future<Result<QByteArray>> KeloImageLoader::fetch(const QUrl& url) {
    Promise<Result<QByteArray>> promise;
    Future<Result<QByteArray>> future = promise.future();
    // Checked before the cache, so a refused address gets an error even if a file for it exists.
    if (const Result<void> allowed = checkTransportAllowed(url); !allowed) {
        promise.resolve(allowed.error());
        return future;
    }
    QFile cached(cacheFileFor(url));
    if (cached.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = cached.readAll();
        if (keloIsPicture(bytes)) {
            promise.resolve(bytes);
            return future;
        }
        cached.remove();  // damaged: fetch it again
    }
    const QString key = QString::fromLatin1(url.toEncoded());
    // A key in waiting_ means that a download is running. This must be read before the next line,
    // where operator[] inserts the key.
    const bool first = !waiting_.contains(key);
    waiting_[key].push_back(promise);
    if (first) download(url);
    return future;
}

void KeloImageLoader::download(const QUrl& url) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = nam_->get(request);
    // Under the user-verified policy Qt holds each redirect until redirectAllowed() is emitted.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (checkTransportAllowed(target))
            emit reply->redirectAllowed();
        else
            reply->abort();  // finished() follows with the abort's error
    });
    // Key and url stay those of the first address, so a redirected picture is cached and answered
    // under the address that was asked for.
    const QString key = QString::fromLatin1(url.toEncoded());
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, tooLarge](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown, and then only the received bytes count. A
        // declared length above the limit ends the download at the first progress signal; a
        // picture of exactly the limit passes.
        if (*tooLarge || (received <= options_.maxDownloadBytes && total <= options_.maxDownloadBytes)) return;
        *tooLarge = true;
        // The flag is set before this call because abort() can emit finished() before it returns.
        reply->abort();  // finished() follows
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, key, tooLarge] {
        reply->deleteLater();
        // Tested first: the abort also leaves a network error, which would hide the real reason.
        if (*tooLarge) {
            qCInfo(lcImageLoader) << "image download too large:" << url.toDisplayString(QUrl::RemoveQuery);
            return finish(key, Error::io(QStringLiteral("the picture is larger than %1 bytes").arg(options_.maxDownloadBytes)));
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means that no HTTP answer came, as with a refused connection. A 404 sets
        // error() as well but has a status, so it is reported below as "HTTP 404".
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            qCInfo(lcImageLoader) << "image download failed:" << url.toDisplayString(QUrl::RemoveQuery)
                                  << reply->errorString();
            return finish(key, Error::io(reply->errorString()));
        }
        if (status != 200) {
            qCInfo(lcImageLoader) << "image download answered" << status << url.toDisplayString(QUrl::RemoveQuery);
            return finish(key, Error::io(QStringLiteral("HTTP %1").arg(status)));
        }
        const QByteArray bytes = reply->readAll();
        if (!keloIsPicture(bytes)) {
            qCInfo(lcImageLoader) << "not a picture:" << url.toDisplayString(QUrl::RemoveQuery);
            return finish(key, Error::parse(QStringLiteral("the answer is not a picture")));
        }
        // Stored before the waiters hear of it, so isCached() can already be true in their
        // callbacks. A failed write is only logged; they still get the bytes.
        store(url, bytes);
        finish(key, bytes);
    });
}

void KeloImageLoader::finish(const QString& key, const Result<QByteArray>& result) {
    // The entry leaves waiting_ before any promise resolves, so a callback that fetches the same
    // address again starts a new download instead of joining a finished one.
    const std::vector<Promise<Result<QByteArray>>> promises = waiting_.take(key);
    for (const auto& p : promises) p.resolve(result);
}

void KeloImageLoader::store(const QUrl& url, const QByteArray& bytes) {
    if (!QDir().mkpath(options_.cacheFolder)) return;
    const QString path = cacheFileFor(url);
    // Zero for a new file. Replacing 300 bytes by 500 then adds 200 to the running size, not 500.
    const qint64 before = QFileInfo(path).size();
    if (const Result<void> written = writeFileAtomically(path, bytes, FileDurability::Atomic); !written) {
        qCInfo(lcImageLoader) << "image cache write failed:" << written.error().message;
        return;
    }
    if (cacheBytes_ >= 0) cacheBytes_ += bytes.size() - before;
    trimCache();
}

void KeloImageLoader::trimCache() {
    struct Entry {
        QString path;
        qint64 size;
        QDateTime modified;
    };
    std::vector<Entry> files;
    const bool counted = cacheBytes_ >= 0;
    // The usual way out: the folder is listed only when the size is unknown or over the limit.
    if (counted && cacheBytes_ <= options_.maxCacheBytes) return;
    qint64 total = 0;
    QDirIterator it(options_.cacheFolder, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        files.push_back({info.filePath(), info.size(), info.lastModified()});
        total += info.size();
    }
    cacheBytes_ = total;
    if (total <= options_.maxCacheBytes) return;
    // The oldest go first, down to three quarters of the limit.
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.modified < b.modified; });
    for (const Entry& e : files) {
        // With a limit of 256 MiB, removal stops at 192 MiB, which leaves room for further stores
        // before the next listing. Age is the time of writing, as a cache hit does not touch the
        // file.
        if (cacheBytes_ <= options_.maxCacheBytes * 3 / 4) break;
        // A file that cannot be removed stays in the count, and the loop goes on to the next one.
        if (QFile::remove(e.path)) cacheBytes_ -= e.size;
    }
}

}  // namespace kelo

#include "moc_kelo_image_loader.cpp"
