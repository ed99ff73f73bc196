#pragma once
// USB printing through the bridge library, and printing to the raw queues
// of the print system for jobs whose identifier names a driver printer
// ("DriverName:..."). The bridge is loaded by name on first use and
// kept for the life of the process (a failed load is retried at the next
// use); one job is open, one write, close. Bridge calls never run on the UI
// thread. The bridge writes a job in one blocking request with no time
// limit of its own (a job given up half printed would be printed again), so
// a printer that stops reading (paper out) holds that write for as long as
// it likes: each job's write has a thread of its own, which nothing waits
// for, so the job holds up only its own queue. Listing the printers,
// connecting one and listing the driver printers run on a small pool of
// their own beside the jobs, and the transport ends without waiting for a
// write that never returns.
//
//   KeloPrinterUsb usb;
//   usb.usbPrint({bytes, 2, u"/dev/usb/lp0"_s, {}, u"esc"_s, printId, {}})
//       .then(this, [](const PrintResponse& r) { ... });
#include "services/printer/model/kelo_printer_model.h"
#include "utils/future.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace kelo {

class KeloPrinterUsb : public QObject {
    Q_OBJECT
public:
    // `library` is the name (or path) handed to dlopen.
    explicit KeloPrinterUsb(QString library = QStringLiteral("libusbpipe.so"), QObject* parent = nullptr);
    ~KeloPrinterUsb() override;

    // Prints one job; the answer arrives on the UI thread: "PRINT_SUCCESS"
    // with "打印成功" (and the close failure appended when the channel did
    // not close), or "PRINTER_PRINT_FAILED" with the bridge's text.
    Future<PrintResponse> usbPrint(const PrintInfoForPrinter& job);
    // Opens and closes the printer to see that it answers: "connect success",
    // or "401: " and the reason (the bridge's text, or why it is not there).
    // A driver printer is reached through the print system, which holds it.
    Future<QString> connect(const QString& identifier);
    // The bridge's JSON list of the USB printers present.
    Future<Result<QString>> scan();
    // The driver printers of the print system, listed on a worker thread.
    Future<QList<KeloPrinterInstance>> driverPrinters();
    // The print system that driver printers are reached through (a socket
    // path or "host:port"); empty: the one the system is set to.
    void setDriverServer(const QString& server) { driverServer_ = server; }

private:
    struct Bridge;
    struct Owner;
    Result<std::shared_ptr<const Bridge>> bridge();
    // Runs one job's write on a thread of its own; `write` gives the result.
    Future<PrintResponse> startWrite(qint64 printId, std::function<PrintResponse()> write);

    QString library_;
    QString driverServer_;
    QMutex loading_;
    std::shared_ptr<const Bridge> bridge_;
    // What a job's thread reaches back to: this transport while it lives.
    std::shared_ptr<Owner> owner_;
    QThreadPool workers_;
};

}  // namespace kelo
