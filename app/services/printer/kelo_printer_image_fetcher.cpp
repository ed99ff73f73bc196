#include "services/printer/kelo_printer_image_fetcher.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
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

PrintPictureFetch printerImageFetcher(PrinterImageFetchLimits limits) {
    // The fetcher owns its network access, made at the first picture: one
    // kept for the whole process and torn down by the application object at
    // exit would outlive the network layer's own state.
    auto network = std::make_shared<std::unique_ptr<QNetworkAccessManager>>();
    return [limits, network](const QString& address, printer_image::Use use) -> Future<Result<QImage>> {
        if (!*network) *network = std::make_unique<QNetworkAccessManager>();
        QNetworkAccessManager* nam = network->get();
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
