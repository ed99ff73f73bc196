#pragma once
// The print engine: the printer manager, which starts for the signed-in
// store and stops after a sign-out, and its task processor, through which
// pushed and local jobs come in. The processor filters each job, writes it to
// the local print log, queues it in one of four queues (USB or LAN, ticket or
// label; one job at a time each, a pause between jobs), builds its bytes and
// hands them to its transport. Every result reaches handlePrintRes, which
// stores it in the log and, for back-end print tasks, as a receipt in the
// preference store that is sent until the back-end acknowledges it. A job a
// crash left unfinished is taken up at the store's next sign-in: printed when
// it was still queued and is recent, finished as failed when it was queued
// and is old; one that was being sent is not sent again and is reported as
// not known to have printed, to the back-end and to the cashier. A job that
// its printer does not take is held, however long, and the cashier is told
// of it and of the jobs behind it.
// A back-end task pushed again while its job waits or prints is not taken
// twice, across a start of the engine again too; pushed again after that, it
// is a reprint asked for and prints.
//
//   KeloPrinterManager* printer = scope.read(keloPrinterManager);
//   printer->login();
//   if (PrintTaskProcessor* tasks = printer->printTaskProcessor())
//       tasks->newTask({}, {.cashDrawerOpen = true});   // kick the drawers of the receipt printers
#include "provider/provider_scope.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "router/navigator.h"
#include "services/db/apis/api_print_log.h"
#include "services/printer/kelo_print_data_processor.h"
#include "services/printer/kelo_printer_net_print.h"
#include "services/printer/kelo_printer_usb.h"
#include "services/printer/model/kelo_printer_api_models.h"
#include "services/printer/model/kelo_printer_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace kelo {

class DeviceManager;
class HostMethodChannel;
class KeloDatabase;
class PreferenceStore;
class UsbDeviceWatcher;
class KeloPrinterManager;

struct PrintTaskOptions {
    // A cash-drawer job: the job text is ignored (callers pass "").
    bool cashDrawerOpen = false;
    // A job handed over as a record (a reprint, the hand-over's tickets,
    // expiry labels); the job text is ignored then.
    std::optional<PrintInfoFromMqtt> rePrintInfo;
    // The receipt of a shift hand-over, printed while the terminal signs out.
    bool viaHandOver = false;
};

// A printer of the store's list as the engine uses it: the back-end's row,
// with the engine's own connection state in `isConnect`.
using StorePrinterRow = BrandPrinterList;

// What the engine needs of the rest of the application; start-up fills it.
struct PrinterEnvironment {
    Seam<QString(), "PrinterEnvironment.deviceId", "services/printer"> deviceId;
    Seam<KeloDatabase*(), "PrinterEnvironment.database", "services/printer"> database;
    Seam<PreferenceStore*(), "PrinterEnvironment.preferences", "services/printer"> preferences;
    Seam<bool(const QString&), "PrinterEnvironment.hasPermission", "services/printer"> hasPermission;
    // The global state's initialised flag.
    Seam<bool(), "PrinterEnvironment.isInitialised", "services/printer"> isInitialised;
    Seam<bool(), "PrinterEnvironment.printFailedNotice", "services/printer"> printFailedNotice;
    Seam<void(const QString&), "PrinterEnvironment.toast", "services/printer"> toast;
    // A longer word to the cashier (a printer not taking its job, jobs a
    // restart cannot vouch for), shown for `durationMs`.
    Seam<void(const QString&, int durationMs), "PrinterEnvironment.notice", "services/printer"> notice;
    // Posts one receipt; fails unless signed in to that brand and store and
    // the back-end answers code 0.
    Seam<Future<Result<void>>(std::optional<QString> remark, qint64 brandId, qint64 storeId, qint64 status,
                              qint64 taskId),
         "PrinterEnvironment.localPrinterNotify", "services/printer">
        localPrinterNotify;
    // Posts the print log's upload body; the answer's envelope or nothing.
    Seam<Future<std::optional<Json>>(const Json& body), "PrinterEnvironment.uploadPrintLog", "services/printer">
        uploadPrintLog;
    // USB printing; the bridge library when not set.
    std::function<Future<PrintResponse>(const PrintInfoForPrinter&)> usbPrint;
    PrintPictureFetch fetchPicture;
    // The bridge library that the USB transport loads (a name or a path).
    QString usbLibrary = QStringLiteral("libusbpipe.so");

    // Fetches this terminal's printers from the back-end; start-up sets it
    // to the printer API (without it the list stays as it is).
    Seam<Future<ApiOutcome<BaseApiModelEx<BrandPrinterListResp>>>(const PrinterListReq&),
         "PrinterEnvironment.printerListGet", "services/printer">
        printerListGet;
    // Finds the LAN printers; none when not set (it probes every address of
    // the terminal's network, which only the running application may do).
    std::function<Future<QList<KeloPrinterInstance>>()> scanNetwork;
    // The print system that driver printers are listed from and written to
    // (a socket path or "host:port"); empty: the one the system is set to.
    QString driverServer;

    // Asks the cashier what a USB printer that was just plugged in is
    // (the found-printer dialog; start-up sets it): receipt, label or
    // nothing. Without it nothing is offered.
    Seam<Future<std::optional<KeloPrinterType>>(const KeloPrinterInstance&), "PrinterEnvironment.offerUsbPrinter",
         "services/printer">
        offerUsbPrinter;
    // Adds a printer to the store's list and reloads the list; true once
    // saved. The printer API's save when not set.
    std::function<Future<bool>(const BrandPrinter&)> addPrinter;
    // The printer channel (the process's channel of that name when not set):
    // the host's calls reach methodInvokeProcessor through it.
    std::shared_ptr<HostMethodChannel> printerChannel;
    // Calls to the host side of the printer channel ("connect"); through
    // the channel when not set, which fails every call with its text where
    // no host serves it.
    std::function<Future<Result<Json>>(const QString& method, const Json& arguments)> invokeHost;
    // The ids of the store's failed server print tasks (the printer API's
    // collector when not set) and the notice that shows them (the printer
    // settings' dialog, which start-up installs); the notice's future ends
    // when it closes.
    std::function<Future<std::optional<QSet<qint64>>>()> failedTaskIds;
    Seam<Future<DialogResult>(const QSet<qint64>&), "PrinterEnvironment.showFailedNotice", "services/printer">
        showFailedNotice;
    // Where device events come from: the process's device manager, fed by
    // a watcher of <usbDevRoot>/usb (empty: the bridge's device root).
    DeviceManager* devices = nullptr;
    QString usbDevRoot;
    bool watchUsbDevices = true;

    NetPrintSettings net;
    // From the first scan after sign-in to the connection of the list's printers.
    std::chrono::milliseconds connectInitDelay{5000};
    std::chrono::milliseconds queueGap{2000};
    std::chrono::milliseconds drawerWait{200};
    std::chrono::milliseconds receiptInterval{30000};
    // From a new USB printer's arrival to the dialog that offers it.
    std::chrono::milliseconds usbOfferDelay{2000};
    std::chrono::milliseconds failedNoticeInterval{300000};
    // A job an earlier run left queued is printed at the next sign-in only
    // when it was made this long ago at most (midnight between or not).
    std::chrono::milliseconds restartReprintAge{std::chrono::minutes(10)};
    // How often the row of a job that the log could not take is tried again.
    std::chrono::milliseconds logRetryInterval{5000};
    // From a job's bytes going to its printer to the word that the printer is
    // not taking it, when it has not finished by then (by the settable clock).
    std::chrono::milliseconds stallNotice{15000};
    std::chrono::milliseconds noticeDuration{8000};
};

class PrintTaskProcessor : public QObject {
    Q_OBJECT
public:
    enum Queue { netTicket, netLabel, usbTicket, usbLabel };
    // A pushed text this long or longer (in UTF-16 units) is read on the pool.
    static constexpr qsizetype kReadOnPoolFrom = 64 * 1024;

    PrintTaskProcessor(KeloPrinterManager* manager, qint64 brandId, qint64 storeId, QString equipmentId,
                       std::shared_ptr<PrintLogApi> printLog);

    // Filters, logs and queues one job (not waiting for it to print); the
    // error of an unreadable payload goes to the caller.
    Future<Result<void>> newTask(const QString& payload, PrintTaskOptions options = {});

    qint64 brandId() const { return brandId_; }
    qint64 storeId() const { return storeId_; }
    const QSet<qint64>& queuedIds() const { return queuedIds_; }
    QSet<qint64>& queuedIds() { return queuedIds_; }
    // Jobs waiting or printing in a queue.
    qsizetype queueLength(Queue q) const { return queues_[q].size(); }
    bool idle() const;

    // The engine started again (a new sign-in, or the store's state read
    // again for the same store) while `previous` still takes jobs: the jobs
    // this one takes are logged and queued after those, in the order they
    // came, so a task pushed again meanwhile is known for the job it is.
    void followOn(PrintTaskProcessor* previous);
    // Jobs taken and not yet logged and queued, here or by the processors before.
    bool chainActive() const;

signals:
    // The jobs taken are all logged and queued, those of the processors before too.
    void chainDrained();

private:
    struct Accept {
        std::optional<PrintInfoFromMqtt> job;  // none while a pushed text is being read
        quint64 readId = 0;
        Promise<Result<void>> done;
    };
    static Result<PrintInfoFromMqtt> readPushedJob(const QString& payload);
    // The read job (or its error) takes its place in the chain, which goes on.
    void settleRead(quint64 id, const Result<PrintInfoFromMqtt>& read, const PrintTaskOptions& options);
    // Why a read job goes no further (none when it goes on to the log).
    static std::optional<QString> filterReason(const PrintInfoFromMqtt& job, const PrintTaskOptions& options,
                                               const QString& equipmentId);
    // Whether a read job goes on to the log and its printer; one that does
    // not is recorded with the reason.
    bool admit(PrintInfoFromMqtt& job, const PrintTaskOptions& options);
    // The job's log row as it waits for its printer.
    static DbPrintLog queuedRow(const PrintInfoFromMqtt& job, const QList<StorePrinterRow>& printers);
    void runChain();
    void accept(PrintInfoFromMqtt job, std::function<void()> next);
    void dispense(const PrintInfoFromMqtt& job);
    void startQueue(Queue q);
    Future<bool> startPrint(const PrintInfoFromMqtt& job);
    Future<bool> sendDataToPrinter(const PrintInfoFromMqtt& job);
    void recordFiltered(const PrintInfoFromMqtt& job, const QString& reason);
    void reportFailure(const PrintInfoFromMqtt& job, const QString& error);
    // A job's result from its transport: recorded, and a failure told to the cashier.
    void finished(const PrintInfoFromMqtt& job, const PrintResponse& result, bool viaChannel = false);
    static Queue queueOf(const PrintInfoFromMqtt& job);
    // The job at the head of `q` has begun to go to its printer: if it has
    // not finished a while later, the cashier is told that the printer is
    // not taking it, and of the jobs waiting behind it (again as more come).
    void watchStall(Queue q);
    void tellStall(Queue q);

    QPointer<KeloPrinterManager> manager_;
    QPointer<PrintTaskProcessor> previous_;
    qint64 brandId_;
    qint64 storeId_;
    QString equipmentId_;
    std::shared_ptr<PrintLogApi> printLog_;
    std::deque<Accept> chain_;
    bool chainBusy_ = false;
    quint64 nextRead_ = 1;
    QSet<qint64> queuedIds_;
    std::array<std::deque<PrintInfoFromMqtt>, 4> queues_;
    std::array<bool, 4> busy_{};
    struct Stall {
        QPointer<QObject> watch;  // lives while the head job is being sent (utils/clock_timer.h)
        bool told = false;
    };
    std::array<Stall, 4> stalls_;
};

class KeloPrinterManager : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kFallbackPrintIdStart = 2147483647;
    static constexpr const char* kPrinterChannel = "com.velkaro.tea.checkstand/printer";

    explicit KeloPrinterManager(PrinterEnvironment environment = {}, QObject* parent = nullptr);
    ~KeloPrinterManager() override;

    // What start-up fills in; read at each login.
    PrinterEnvironment& environment() { return env_; }

    // Starts the engine for the signed-in store (brand and store from the
    // preference store): a new task processor, the receipt timer and a first
    // flush. Completes at once.
    Future<bool> login();
    // Stops the receipt timer; the processor and its queues go on.
    void logout();
    bool isLoggedIn() const { return receiptTimer_ != nullptr; }

    // This terminal's equipment id: "" until the first login, then the device id.
    const QString& cashierEquipmentId() const { return cashierEquipmentId_; }
    // Null until the first login.
    PrintTaskProcessor* printTaskProcessor() const { return processor_; }

    // Every print result ends here.
    void handlePrintRes(const PrintResponse& response);
    // A result reported through the printer channel (the USB transport):
    // dropped, as the channel drops it, while the global state is not
    // initialised (after a sign-out): a success leaves its row "PRINTING",
    // a failure is written to its row (no receipt goes out for its task).
    void handleChannelPrintRes(const PrintResponse& response);
    // Sends the stored receipts of the signed-in store.
    Future<bool> flushPrintReceipts();
    // The back-end asked for the print log (a push).
    void printLogUpload();
    // Kicks the drawers of the connected and LAN receipt printers.
    Future<bool> openCashDrawerByPrinter();

    // The store's printers and the printers found (identifier → printer).
    QList<StorePrinterRow>& printerList() { return printerList_; }
    QHash<QString, KeloPrinterInstance>& printerCache() { return printerCache_; }

    // Fetches this terminal's printers, the first page of 100 (Bluetooth ones
    // left out), each marked connected as the cache of found printers says;
    // on a refusal or a failure the old list stays. A fetch while one runs
    // does nothing. Once per sign-in the list's printers are then connected.
    Future<bool> printerLsGet();
    // Forgets the printers found and finds them again: the LAN, then the
    // USB and driver printers, each reported as "printerDiscover".
    Future<bool> printerInstanceScan();
    // The printers found: all for -1, else those of that type that are not
    // in the store's list yet.
    QList<KeloPrinterInstance> printerInstanceLsGet(qint64 printerType) const;
    // Keeps a found printer. A discovery keeps a state already known; a USB
    // printer back under a new identifier replaces its old entry.
    void discoveredPrinterInstanceCache(const KeloPrinterInstance& instance, bool viaDiscover);
    // The connection state of a printer, in the list and in the cache alike.
    void printerLsConnectedStatusChange(const QString& identifier, bool connected);
    // A call of the printer channel ("printerDiscover", "reconnect",
    // "disconnected", "printRes", ...), ignored until the global state is
    // initialised.
    void methodInvokeProcessor(const QString& method, const QString& argument);
    // Called when a row's connection changes and after the connections are set up.
    void setPrinterListListener(std::function<void()> fn) { listListener_ = fn ? std::move(fn) : [] {}; }
    // Called whenever the printers found change.
    void setInstanceListener(std::function<void()> fn) { instanceListener_ = fn ? std::move(fn) : [] {}; }
    void injectFnRollback() { instanceListener_ = [] {}; }
    // The host printer channel's last "bluetoothPower" call (off at start).
    bool bluetoothPower() const { return bluetoothPower_; }
    // An older version kept a USB printer under the address "usb" and the
    // device it was on in a preference; the row takes that device's
    // identifier (saved on the back-end, not awaited), else stays "usb".
    StorePrinterRow oldUsbPrinterAdapt(StorePrinterRow row);

    // A picture of a label template as the label prints it: the address
    // (relative ones under the attachment base) fetched like a job's
    // pictures, scaled down within maxWidth × maxHeight dots and made black
    // and white by the print threshold, alpha kept. Fails with "Failed to
    // load image" (no 200 answer, too large, too slow) or "Failed to decode
    // image".
    Future<Result<QImage>> loadThresholdPreviewImage(const QString& address, int maxHeight, int maxWidth);

    // Asks the printer service to connect a printer; the answer's text.
    // Never fails: a failure comes back as "401: " + its message (the
    // service's own refusal) or as the error's text.
    Future<QString> printerConnect(qint64 location, const QString& identifier);
    // Offers a USB printer that was plugged in and is not in the list: after
    // a pause the found-printer dialog, then the printer added as a receipt
    // or label printer and connected, with a toast either way. True once added.
    Future<bool> connectNewUsbPrinter(const KeloPrinterInstance& instance);

    // Device events rescan the printers found and report each printer that
    // came ("printerAttached") or went ("disconnected"); from login to logout.
    void addListener();
    void removeListener();
    bool isListening() const { return listening_; }
    // Runs after every device event; true when it rescanned.
    Future<bool> handleDeviceEvent();

    // The failed-print notice: a check every few minutes while switched on
    // (at login when the cash setting says so, and by the settings switch).
    void printFailedLogNoticeLoop();
    void printFailedLogNoticeStop();
    bool failedNoticeRunning() const { return noticeTimer_ != nullptr; }
    // One check: the store's failed tasks, shown when there are any; true
    // when the notice was shown (and has closed).
    Future<bool> handlePrintFailedLogNotice();

    // Test print results go to this callback while a connection test runs.
    void injectFnForConnTestSet(std::function<void(const PrintResponse&)> fn);
    void injectFnForConnTestRollback();

    static QString receiptPrefix(qint64 brandId, qint64 storeId);
    // The preference that keeps, across a crash, the back-end task of each
    // job of the store that waits for its result ({"printId": taskId, ...}).
    static QString taskJournalKey(qint64 brandId, qint64 storeId);
    // Task results not yet stored as receipts (and tasks awaiting their result).
    qsizetype pendingReceiptCount() const { return pendingTasks_.size() + pendingResults_.size(); }

    KeloPrinterNetPrint* netPrint() { return &net_; }

private:
    friend class PrintTaskProcessor;
    struct PendingTask {
        qint64 brandId = 0;
        qint64 storeId = 0;
        qint64 taskId = 0;
    };
    bool taskPending(qint64 brandId, qint64 storeId, qint64 taskId) const;
    // The name the store gave the printer at `identifier`, else the one it
    // was found under, else the identifier.
    QString printerNameOf(const QString& identifier) const;
    void saveTaskJournal(qint64 brandId, qint64 storeId);
    // A result into the job's row (or the row still to be written), the job
    // out of the queued ids.
    void recordResult(const PrintResponse& response);
    // At the first sign-in of a store in this process: the recent jobs an
    // earlier run left queued are printed (never a hand-over ticket), the
    // older ones finished as failed; the ones it left printing are not sent
    // again (they may have printed): they end failed with the word that
    // nobody knows, their tasks are reported so, and the cashier is told
    // which they were.
    void recoverUnfinishedJobs();
    Future<bool> savePendingPrintReceipt(qint64 printId);
    // A job whose row the log refused (locked, full) prints under a local id
    // and its row is written later, with its result once known.
    struct Unlogged {
        DbPrintLog row;
        std::optional<PrintResponse> result;
        std::optional<qint64> rowId;  // once written
        bool adding = false;
        bool sending = false;
    };
    qint64 keepUnlogged(const DbPrintLog& row);
    // The row to mark for a job's print id (0 while its row is not written);
    // `sending`: the job's bytes are about to go.
    qint64 loggedRowOf(qint64 printId, bool sending);
    void retryUnlogged();
    QHash<qint64, Unlogged> unlogged_;
    QPointer<QTimer> logRetryTimer_;
    void flushKeys(QStringList keys, QString prefix, QTimer* timer, Promise<bool> done);

    PrinterEnvironment env_;
    KeloPrinterNetPrint net_;
    KeloPrinterUsb usb_;
    QString cashierEquipmentId_;
    QPointer<PrintTaskProcessor> processor_;
    std::shared_ptr<PrintLogApi> printLog_;
    QHash<qint64, PendingTask> pendingTasks_;
    QHash<qint64, PrintResponse> pendingResults_;
    qint64 fallbackPrintId_ = kFallbackPrintIdStart;
    QSet<QString> recoveredStores_;  // "brand.store" of the stores whose unfinished jobs were taken up
    Future<bool> printerLsConnectInit();
    Future<bool> discoverUsbPrinters();
    bool reportUsbScan(const Result<QString>& scanned);

    QList<StorePrinterRow> printerList_;
    QHash<QString, KeloPrinterInstance> printerCache_;
    QStringList cacheOrder_;  // identifiers in the order they were found
    qint64 storeId_ = 0;
    bool listLoading_ = false;
    bool connectInitDone_ = false;
    bool bluetoothPower_ = false;
    // The printer settings' slots: no-ops until a screen installs its own.
    std::function<void()> listListener_ = [] {};
    std::function<void()> instanceListener_ = [] {};
    QPointer<QTimer> receiptTimer_;
    bool flushing_ = false;
    bool uploading_ = false;
    std::function<void(const PrintResponse&)> connTest_ = [](const PrintResponse&) {};
    bool connTestOn_ = false;
    bool ownsChannelHost_ = false;

    DeviceManager* devices() const;
    UsbDeviceWatcher* usbWatcher_ = nullptr;
    QMetaObject::Connection deviceListener_;
    bool listening_ = false;
    bool deviceScanBusy_ = false;
    bool deviceScanAgain_ = false;
    QPointer<QObject> noticeTimer_;  // the failed-print check repeats while it lives (utils/clock_timer.h)
    bool noticeBusy_ = false;
    // The failed tasks the cashier was shown and closed the notice on without
    // printing them again: a later check opens the notice only for others.
    QSet<qint64> noticeDismissed_;
    QString noticeStore_;  // "brand.store" the running check is for
};

// The print engine of the process.
inline const Provider<KeloPrinterManager> keloPrinterManager{
    "keloPrinterManager", [](ProviderScope&) { return std::make_shared<KeloPrinterManager>(); }, ProviderLife::process};

}  // namespace kelo
