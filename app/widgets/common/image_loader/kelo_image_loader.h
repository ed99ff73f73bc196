#pragma once
// Downloads pictures for KeloImage and keeps them in a disk cache.
//
// Requests follow the application's transport rules (https to any host, plain
// http only to loopback) and use the process's TLS configuration, which
// start-up extends with the root certificate of the assets. Only answers with
// status 200 whose body is a picture are cached; a failure comes back as an
// error value. Fetches of one address that overlap share one download.
//
//   auto* loader = new KeloImageLoader({}, app);
//   KeloImage::setBackend({.fetch = [loader](const QUrl& url) { return loader->fetch(url); },
//                          .attachBase = env.attachBase});
#include "utils/future.h"
#include "utils/result.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <vector>

class QNetworkAccessManager;

namespace kelo {

struct KeloImageLoaderOptions {
    QString cacheFolder;                         // empty: <the cache location>/images
    qint64 maxCacheBytes = 256ll * 1024 * 1024;  // older files go first beyond it
    std::chrono::milliseconds timeout{30000};    // for the whole transfer
    // The largest picture read; a longer answer ends the download with an
    // error instead of filling the memory.
    qint64 maxDownloadBytes = 20ll * 1024 * 1024;
};

class KeloImageLoader : public QObject {
    Q_OBJECT
public:
    explicit KeloImageLoader(KeloImageLoaderOptions options = {}, QObject* parent = nullptr);
    ~KeloImageLoader() override;

    // The picture at `url`: from the cache, else downloaded.
    Future<Result<QByteArray>> fetch(const QUrl& url);

    QString cacheFolder() const { return options_.cacheFolder; }
    QString cacheFileFor(const QUrl& url) const;
    bool isCached(const QUrl& url) const;
    void clearCache();
    // Downloads under way (one per address).
    int downloadsInFlight() const { return int(waiting_.size()); }

private:
    void download(const QUrl& url);
    void finish(const QString& key, const Result<QByteArray>& result);
    void store(const QUrl& url, const QByteArray& bytes);
    void trimCache();

    KeloImageLoaderOptions options_;
    QNetworkAccessManager* nam_;
    QHash<QString, std::vector<Promise<Result<QByteArray>>>> waiting_;
    qint64 cacheBytes_ = -1;  // counted on the first store
};

// Whether `bytes` hold a picture that Qt can read.
bool keloIsPicture(const QByteArray& bytes);

}  // namespace kelo
