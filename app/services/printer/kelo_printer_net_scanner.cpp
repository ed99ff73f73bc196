/*
 * Finds LAN printers by trying a TCP connection to each host that shares the first three groups of
 * the terminal's address. scanNetworkPrinters takes the local address, starts 254 probes through
 * checkPrinterPort and gathers their answers in one shared record, whose last answer builds the
 * result. The record has no lock, so the probes must answer on one thread.
 */
#include "services/printer/kelo_printer_net_scanner.h"

#include "services/network/kelo_network_observer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcPrinter)

using namespace Qt::StringLiterals;

namespace kelo {

Future<QString> KeloPrinterNetScanner::getLocalIP() {
    return KeloNetworkObserver::ip().map([](const QStringList& addresses) {
        return addresses.isEmpty() ? QString() : addresses.first();
    });
}

// Must be called on the application's thread, because the socket becomes a child of qApp. The
// timer is the socket's child and goes with it.
Future<bool> KeloPrinterNetScanner::checkPrinterPort(const QString& host, const NetScanSettings& settings) {
    Promise<bool> promise;
    auto* socket = new QTcpSocket(qApp);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    auto finish = [socket, promise](bool ok) {
        // Connect, error and time-out may each come, so the first one decides. Resolving before
        // abort() makes a signal raised by the abort return here.
        if (promise.resolved()) return;
        promise.resolve(ok);
        socket->abort();
        socket->deleteLater();
    };
    QObject::connect(socket, &QTcpSocket::connected, socket, [finish] { finish(true); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [finish] { finish(false); });
    QObject::connect(timer, &QTimer::timeout, socket, [finish] { finish(false); });
    timer->start(settings.probeTimeout);
    socket->connectToHost(QHostAddress(host), settings.port);
    return promise.future();
}

Future<QList<KeloPrinterInstance>> KeloPrinterNetScanner::scanNetworkPrinters(const NetScanSettings& settings) {
    Promise<QList<KeloPrinterInstance>> promise;
    Future<QString> local = settings.localAddress ? settings.localAddress() : getLocalIP();
    local.map([settings, promise](const QString& address) {
        const qsizetype dot = address.lastIndexOf(u'.');
        if (address.isEmpty() || dot < 0) {
            promise.resolve({});
            return 0;
        }
        const QString prefix = address.left(dot);
        struct Scan {
            // 255 entries let the host number be the index; entry 0 stays unused.
            std::vector<bool> answered = std::vector<bool>(255, false);
            int pending = 254;
        };
        auto scan = std::make_shared<Scan>();
        for (int host = 1; host <= 254; ++host) {
            checkPrinterPort(prefix + u'.' + QString::number(host), settings).map([scan, host, prefix, promise](bool ok) {
                scan->answered[std::size_t(host)] = ok;
                // Refused and timed-out probes count down too, so silent hosts cannot keep the
                // scan open.
                if (--scan->pending > 0) return 0;
                QList<KeloPrinterInstance> found;
                for (int h = 1; h <= 254; ++h) {
                    if (!scan->answered[std::size_t(h)]) continue;
                    const QString ip = prefix + u'.' + QString::number(h);
                    found.append(KeloPrinterInstance{1, ip, ip, {}, false, false});
                }
                qCDebug(lcPrinter) << "LAN printers found:" << found.size();
                promise.resolve(found);
                return 0;
            });
        }
        return 0;
    });
    return promise.future();
}

}  // namespace kelo
