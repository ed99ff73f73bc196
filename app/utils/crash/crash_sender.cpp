/*
 * Drains a folder of JSON event files over HTTP in a loop driven by the replies. flush() starts
 * it, sendNext() posts the first file by name, and onFinished() either deletes that file and calls
 * sendNext() again or stops and arms the timer, which calls flush(). busy_ stays set from the
 * first post until the folder is empty or a send fails.
 */
#include "utils/crash/crash_sender.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_DECLARE_LOGGING_CATEGORY(lcCrash)

namespace kelo::crash {

CrashSender::CrashSender(Dsn dsn, QString spoolDir, std::chrono::milliseconds retryInterval, QObject* parent)
    : QObject(parent), dsn_(std::move(dsn)), spoolDir_(std::move(spoolDir)) {
    retry_.setSingleShot(true);
    retry_.setInterval(retryInterval);
    connect(&retry_, &QTimer::timeout, this, &CrashSender::flush);
}

void CrashSender::flush() {
    if (busy_) return;
    // An explicit flush takes the place of a pending retry, which would otherwise fire on top of
    // it.
    retry_.stop();
    sendNext();
}

void CrashSender::sendNext() {
    // Spool names begin with the time of the event, so name order is age order.
    const QStringList files = QDir(spoolDir_).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        busy_ = false;
        return;
    }
    busy_ = true;
    const QString file = QDir(spoolDir_).filePath(files.front());
    QFile in(file);
    Result<Json> event = in.open(QIODevice::ReadOnly) ? Json::parse(in.readAll()) : Result<Json>(Error::io(file));
    // Such a file would stay first in name order and hold up the newer ones, so it is deleted
    // rather than retried.
    if (!event || !event->isObject()) {
        qCWarning(lcCrash).noquote() << "dropping an unreadable spooled event" << files.front();
        QFile::remove(file);
        sendNext();
        return;
    }
    QNetworkRequest request(dsn_.envelopeUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-sentry-envelope"));
    request.setRawHeader("X-Sentry-Auth", "Sentry sentry_version=7, sentry_client=kelo.crash/1.0, sentry_key=" +
                                              dsn_.publicKey.toUtf8());
    request.setTransferTimeout(30000);
    QNetworkReply* reply = network_.post(request, envelopeFor(*event));
    connect(reply, &QNetworkReply::finished, this, [this, reply, file] { onFinished(reply, file); });
}

void CrashSender::onFinished(QNetworkReply* reply, const QString& file) {
    reply->deleteLater();
    // Without an HTTP answer the attribute is empty and status becomes 0, which is neither
    // accepted nor refused, so a timeout or a lost connection keeps the file and ends in a retry.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool accepted = status >= 200 && status < 300;
    const bool refusedForGood = status >= 400 && status < 500 && status != 408 && status != 429;
    if (accepted || refusedForGood) {
        if (refusedForGood) qCWarning(lcCrash) << "the crash-reporting service refused an event with HTTP" << status;
        QFile::remove(file);
        sendNext();
        return;
    }
    qCInfo(lcCrash).noquote() << "sending crash reports failed, trying again later:"
                              << (status ? QStringLiteral("HTTP %1").arg(status) : reply->errorString());
    busy_ = false;
    retry_.start();
}

}  // namespace kelo::crash

#include "moc_crash_sender.cpp"
