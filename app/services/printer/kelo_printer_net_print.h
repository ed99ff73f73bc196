#pragma once
// Raw printing to LAN printers (TCP, port 9100 by default). The sockets live
// on one long-lived worker thread with its own event loop; the UI side hands
// it copies of the bytes and gets back a copied outcome, so nothing is shared
// and one slow printer never holds up a request for another.
//
// A job counts as printed once the printer, having taken every byte, closes
// the connection. While the printer holds the connection open the job waits,
// however long: a printer paused for its paper or its cover takes the rest
// when it goes on, so a job given up meanwhile would come out and be offered
// for a reprint as well. A printer that closes or resets before taking
// everything, or a connection that the system finds broken, fails the job
// with the cause ("打印异常："); only a printer that cannot be reached gives
// the connection-error text.
//
//   KeloPrinterNetPrint net;
//   net.init();
//   net.netPrint(u"192.168.1.50"_s, bytes, printId).then(this, [](const PrintResponse& r) { ... });
#include "services/db/apis/print_response.h"
#include "utils/future.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QThread;

namespace kelo {

// The port LAN printers listen on: KELO_PRINTER_PORT when it holds a port
// number (a store whose printers listen elsewhere, the demo's loopback
// printer), else 9100.
quint16 lanPrinterPort();

struct NetPrintSettings {
    quint16 port = lanPrinterPort();
    std::chrono::milliseconds connectTimeout{5000};
};

class NetPrintWorker;

class KeloPrinterNetPrint : public QObject {
    Q_OBJECT
public:
    explicit KeloPrinterNetPrint(NetPrintSettings settings = {}, QObject* parent = nullptr);
    ~KeloPrinterNetPrint() override;

    // Starts the worker thread; netPrint before it waits for nothing (the
    // worker's queue takes requests as soon as the thread exists).
    void init();
    // Stops the worker; requests still running end failed without a reply.
    void dispose();

    Future<PrintResponse> netPrint(const QString& ip, const QByteArray& bytes, qint64 printId);

    // Four groups of one to three decimal digits, each 0 to 255; leading
    // zeros allowed and read as decimal ("010" is 10).
    static bool validateIPAddress(const QString& ip);
    // The address with every group read as decimal: "127.0.0.010" → "127.0.0.10".
    static std::optional<QString> decimalAddress(const QString& ip);

    const NetPrintSettings& settings() const { return settings_; }

private:
    NetPrintSettings settings_;
    QThread* thread_ = nullptr;
    QPointer<NetPrintWorker> worker_;
};

// The worker's answer to one request.
struct NetPrintOutcome {
    // connection: the printer was not reached (refused, unreachable, no
    // answer to the connect); waiting: it was, and then failed the job
    // (closed or reset before taking everything, the connection broken).
    enum class Kind { success, connection, waiting, system, unknown };
    Kind kind = Kind::unknown;
    QString detail;
};

}  // namespace kelo
