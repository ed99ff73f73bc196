#include "services/printer/kelo_printer_manager.h"

#include "utils/device_id.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPrinter, "kelo.printer")

namespace kelo {

PrintTaskProcessor::PrintTaskProcessor(QObject* parent) : QObject(parent) {}

Future<Result<void>> PrintTaskProcessor::newTask(const QString& jobText, PrintTaskOptions options) {
    PrintJob job;
    if (options.cashDrawerOpen) {
        job.queue = QLatin1StringView(kUsbTicketQueue);
    } else {
        job.queue = QLatin1StringView(kPushedQueue);
        job.body = jobText;
    }
    job.options = std::move(options);
    jobs_.append(job);
    qCInfo(lcPrinter).noquote() << "job queued for" << job.queue << (job.options.viaHandOver ? "(hand-over)" : "");
    emit queued(job);
    return Future<Result<void>>::ready(Result<void>());
}

KeloPrinterManager::KeloPrinterManager(std::function<QString()> deviceId, QObject* parent)
    : QObject(parent), deviceId_(std::move(deviceId)) {
    if (!deviceId_) deviceId_ = [] { return KeloDeviceId::getDeviceId(); };
}

Future<bool> KeloPrinterManager::login() {
    cashierEquipmentId_ = deviceId_();
    if (!processor_) processor_ = new PrintTaskProcessor(this);
    loggedIn_ = true;
    qCInfo(lcPrinter) << "print engine started";
    return Future<bool>::ready(true);
}

void KeloPrinterManager::logout() {
    if (!loggedIn_) return;
    loggedIn_ = false;
    qCInfo(lcPrinter) << "print engine stopped";
}

void KeloPrinterManager::printLogUpload() {
    ++printLogUploads_;
    qCInfo(lcPrinter) << "print log asked for";
}

}  // namespace kelo
