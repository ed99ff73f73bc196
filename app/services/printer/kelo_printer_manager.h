#pragma once
// The print engine's entry points as the rest of the application sees them:
// the print manager, which starts for the signed-in store and stops after a
// sign-out, and its task processor, through which pushed and local jobs come
// in.
//
// This build of the engine keeps the jobs in order, each in the queue of the
// printer it goes to; the transports that write them to the printers join
// the processor later.
//
//   KeloPrinterManager* printer = scope.read(keloPrinterManager);
//   printer->login();
//   if (PrintTaskProcessor* tasks = printer->printTaskProcessor())
//       tasks->newTask({}, {.cashDrawerOpen = true});   // open the drawer of the ticket printer
#include "provider/provider_scope.h"
#include "services/printer/model/kelo_printer_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

struct PrintTaskOptions {
    // A cash-drawer job: the job text is ignored (callers pass "").
    bool cashDrawerOpen = false;
    // A job handed over as a record (a reprint, the hand-over's tickets,
    // expiry labels); the job text is ignored then.
    std::optional<PrintInfoFromMqtt> rePrintInfo;
    // The receipt of a shift hand-over, printed while the terminal signs out.
    bool viaHandOver = false;
};

// One job waiting for its printer.
struct PrintJob {
    QString queue;    // the printer's queue: kUsbTicketQueue for the drawer
    qint64 type = 0;  // 0 ticket, otherwise label
    QString body;     // the job text as the back-end sent it; empty for the drawer
    qint64 copies = 1;
    QString address;  // the printer's address; empty when the queue names the printer
    PrintTaskOptions options;
};

class PrintTaskProcessor : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kUsbTicketQueue = "usb-ticket";
    static constexpr const char* kPushedQueue = "pushed";

    explicit PrintTaskProcessor(QObject* parent = nullptr);

    // Takes one job: with cashDrawerOpen a drawer job (type 0, empty body, one
    // copy, no address) for the USB ticket printer, else the job text as it
    // came. Completes once the job is queued.
    Future<Result<void>> newTask(const QString& jobText, PrintTaskOptions options = {});
    const QList<PrintJob>& jobs() const { return jobs_; }

signals:
    void queued(const kelo::PrintJob& job);

private:
    QList<PrintJob> jobs_;
};

class KeloPrinterManager : public QObject {
    Q_OBJECT
public:
    explicit KeloPrinterManager(std::function<QString()> deviceId = {}, QObject* parent = nullptr);

    // Starts the engine for the signed-in store: the equipment id becomes the
    // device id and the task processor is there. Completes at once; a second
    // login keeps the processor and its queues.
    Future<bool> login();
    // Stops the engine after a sign-out; jobs still queued stay.
    void logout();
    bool isLoggedIn() const { return loggedIn_; }

    // This terminal's equipment id: "" until the first login, then the device id.
    const QString& cashierEquipmentId() const { return cashierEquipmentId_; }
    // Null until the first login.
    PrintTaskProcessor* printTaskProcessor() const { return processor_; }

    // The back-end asked for the print log (a push); counted until the log
    // store uploads it.
    void printLogUpload();
    int printLogUploadRequests() const { return printLogUploads_; }

private:
    std::function<QString()> deviceId_;
    QString cashierEquipmentId_;
    QPointer<PrintTaskProcessor> processor_;
    bool loggedIn_ = false;
    int printLogUploads_ = 0;
};

// The print engine of the process.
inline const Provider<KeloPrinterManager> keloPrinterManager{
    "keloPrinterManager", [](ProviderScope&) { return std::make_shared<KeloPrinterManager>(); }, ProviderLife::process};

}  // namespace kelo
