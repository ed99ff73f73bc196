#include "services/printer/kelo_printer_image_fetcher.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

QString loadFailure(printer_image::Use use, int status) {
    if (use == printer_image::Use::label) return u"Failed to load image"_s;
    return u"Failed to load image: HTTP "_s + QString::number(status);
}

bool isLoopback(const QUrl& url) {
    const QHostAddress host(url.host());
    return url.host() == u"localhost" || (!host.isNull() && host.isLoopback());
}

// The address a job names: the back-end's picture host, over https or plain
// http (its picture links are often plain).
bool allowedAddress(const QUrl& url) { return url.scheme() == u"https" || url.scheme() == u"http"; }

// Where a redirect may lead: https anywhere, plain http only on this machine,
// nothing else (no file, no other scheme); a plain answer that anyone on the
// way could forge may not send the download on to another host.
bool allowedRedirect(const QUrl& target) {
    if (target.scheme() == u"https") return true;
    return target.scheme() == u"http" && isLoopback(target);
}

}  // namespace

PrintPictureFetch printerImageFetcher(QObject* owner, PrinterImageFetchLimits limits) {
    // The network access is made at the first picture as a child of the
    // owner, and the copies of this fetch that print jobs keep see it only
    // through a guard: were it held by the copies, a job waiting for its
    // picture would keep it (and its network thread) alive past the engine,
    // the network layer and the application object.
    struct Access {
        QPointer<QObject> owner;
        QPointer<QNetworkAccessManager> network;
    };
    auto access = std::make_shared<Access>(Access{owner, {}});
    return [limits, access](const QString& address, printer_image::Use use) -> Future<Result<QImage>> {
        if (!access->owner) return Future<Result<QImage>>::ready(Error::io(loadFailure(use, 0)));
        if (!access->network) access->network = new QNetworkAccessManager(access->owner);
        QNetworkAccessManager* nam = access->network;
        const QUrl url(address);
        if (!url.isValid() || !allowedAddress(url)) return Future<Result<QImage>>::ready(Error::io(loadFailure(use, 0)));
        QNetworkRequest request(url);
        request.setTransferTimeout(int(limits.timeout.count()));
        // A redirect must keep to the same rule: Qt would otherwise follow
        // plain http from a loopback server to any other host.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkReply* reply = nam->get(request);
        QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
            if (allowedRedirect(target)) emit reply->redirectAllowed();
            else reply->abort();
        });
        Promise<Result<QImage>> done;
        // Taken away unfinished with its owner: the job waiting for it is told
        // (a later resolve is ignored, so a finished reply keeps its answer).
        QObject::connect(reply, &QObject::destroyed, [done, use] { done.resolve(Error::io(loadFailure(use, 0))); });
        auto tooBig = [reply, limits](qint64 size) { return size > limits.maxBytes ? (reply->abort(), true) : false; };
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [tooBig](qint64 received, qint64 total) {
            if (!tooBig(total)) tooBig(received);
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done, use, limits] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() != QNetworkReply::NoError || status != 200) {
                done.resolve(Error::io(loadFailure(use, status)));
                return;
            }
            const QByteArray bytes = reply->readAll();
            if (bytes.size() > limits.maxBytes) {
                done.resolve(Error::io(loadFailure(use, status)));
                return;
            }
            done.resolve(printer_image::decode(bytes, use));
        });
        return done.future();
    };
}

}  // namespace kelo
