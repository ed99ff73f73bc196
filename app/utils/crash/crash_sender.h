#pragma once
// Sends the spooled events to the crash-reporting service, one at a time and
// oldest first; an event is deleted once the service took it (2xx) or refused
// it for good (a 4xx other than 408 and 429). Other failures are tried again
// after the retry interval.
#include "utils/crash/crash_event.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace kelo::crash {

class CrashSender : public QObject {
    Q_OBJECT
public:
    CrashSender(Dsn dsn, QString spoolDir, std::chrono::milliseconds retryInterval, QObject* parent = nullptr);

    // Starts sending what is in the spool, unless a send is under way.
    void flush();

private:
    void sendNext();
    void onFinished(QNetworkReply* reply, const QString& file);

    Dsn dsn_;
    QString spoolDir_;
    QNetworkAccessManager network_;
    QTimer retry_;
    bool busy_ = false;
};

}  // namespace kelo::crash
