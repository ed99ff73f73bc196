#include "services/printer/kelo_printer_usb.h"

#include "i18n/translations.h"
#include "services/printer/kelo_printer_by_driver.h"
#include "usbpipe.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

#include <dlfcn.h>

#include <limits>
#include <optional>

Q_LOGGING_CATEGORY(lcPrinterUsb, "kelo.printer.usb")

using namespace Qt::StringLiterals;

namespace kelo {

struct KeloPrinterUsb::Bridge {
    void* library = nullptr;
    usbpipe_scan_fn scan = nullptr;
    usbpipe_open_fn open = nullptr;
    usbpipe_print_fn print = nullptr;
    usbpipe_close_fn close = nullptr;
    usbpipe_free_fn release = nullptr;

    // The text copied, then released with the bridge's own function.
    std::optional<QString> take(char* text) const {
        if (!text) return std::nullopt;
        QString out = QString::fromUtf8(text);
        release(text);
        return out;
    }
};

namespace {

const QString kSuccess = u"PRINT_SUCCESS"_s;
const QString kFailed = u"PRINTER_PRINT_FAILED"_s;

template <typename F>
F symbol(void* library, const char* name) {
    return reinterpret_cast<F>(::dlsym(library, name));
}

}  // namespace

KeloPrinterUsb::KeloPrinterUsb(QString library, QObject* parent) : QObject(parent), library_(std::move(library)) {
    // One job at a time per queue already; two queues (tickets, labels) may
    // print at once.
    workers_.setMaxThreadCount(2);
}

KeloPrinterUsb::~KeloPrinterUsb() {
    workers_.waitForDone();
    if (bridge_) ::dlclose(bridge_->library);
    delete bridge_;
}

Result<const KeloPrinterUsb::Bridge*> KeloPrinterUsb::bridge() {
    QMutexLocker lock(&loading_);
    if (bridge_) return static_cast<const Bridge*>(bridge_);
    void* library = ::dlopen(library_.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return Error::io(u"USB printer bridge not loaded: "_s + QString::fromUtf8(::dlerror()));
    auto* b = new Bridge{library,
                         symbol<usbpipe_scan_fn>(library, USBPIPE_SCAN),
                         symbol<usbpipe_open_fn>(library, USBPIPE_OPEN),
                         symbol<usbpipe_print_fn>(library, USBPIPE_PRINT),
                         symbol<usbpipe_close_fn>(library, USBPIPE_CLOSE),
                         symbol<usbpipe_free_fn>(library, USBPIPE_FREE)};
    if (!b->scan || !b->open || !b->print || !b->close || !b->release) {
        ::dlclose(library);
        delete b;
        return Error::io(u"USB printer bridge lacks an export: "_s + library_);
    }
    bridge_ = b;
    return static_cast<const Bridge*>(bridge_);
}

Future<PrintResponse> KeloPrinterUsb::usbPrint(const PrintInfoForPrinter& job) {
    const auto& texts = t().services.printer;
    Promise<PrintResponse> done;
    PrintResponse failed{kFailed, texts.printFailed, job.printId};
    QPointer<KeloPrinterUsb> self(this);
    if (KeloPrinterWindowsByDriver::isDriverIdentifier(job.identifier)) {
        const QString success = texts.printSuccess;
        workers_.start([job, failed, success, done, self, server = driverServer_] {
            const KeloPrinterWindowsByDriver drivers(server);
            const QString failure = drivers.write(drivers.printerNameOf(job.identifier), job.printData);
            PrintResponse r = failed;
            if (failure.isEmpty()) r = {kSuccess, success, job.printId};
            else r.message = failure;
            QMetaObject::invokeMethod(
                self.data(), [done, r] { done.resolve(r); }, Qt::QueuedConnection);
        });
        return done.future();
    }
    Result<const Bridge*> loaded = bridge();
    if (!loaded) {
        qCWarning(lcPrinterUsb).noquote() << loaded.error().message;
        failed.message = loaded.error().message;
        done.resolve(failed);
        return done.future();
    }
    if (job.printData.size() > std::numeric_limits<int>::max()) {
        done.resolve(failed);
        return done.future();
    }
    const Bridge* b = *loaded;
    const QString success = texts.printSuccess;
    const QString closeError = texts.printCloseChannelError;
    workers_.start([b, job, failed, success, closeError, done, self] {
        PrintResponse r = failed;
        const QByteArray path = job.identifier.toUtf8();
        char* handle = b->open(path.constData());
        const QString opened = handle ? QString::fromUtf8(handle) : QString();
        if (!handle || opened.contains(u"打印机连接失败"_s)) {
            b->release(handle);
            if (!opened.isEmpty()) r.message = opened;
        } else {
            const std::optional<QString> printed =
                b->take(b->print(handle, reinterpret_cast<const unsigned char*>(job.printData.constData()),
                                 int(job.printData.size())));
            const int closed = b->close(handle);
            // The handle text is released only once it was closed.
            b->release(handle);
            if (printed && !printed->contains(u"打印失败"_s)) {
                r = {kSuccess, closed ? success : success + u": "_s + closeError, job.printId};
            } else if (printed) {
                r.message = *printed;
            }
        }
        QMetaObject::invokeMethod(
            self.data(), [done, r] { done.resolve(r); }, Qt::QueuedConnection);
    });
    return done.future();
}

Future<QString> KeloPrinterUsb::connect(const QString& identifier) {
    Promise<QString> done;
    if (KeloPrinterWindowsByDriver::isDriverIdentifier(identifier)) {
        done.resolve(u"connect success"_s);
        return done.future();
    }
    Result<const Bridge*> loaded = bridge();
    if (!loaded) {
        done.resolve(u"401: "_s + loaded.error().message);
        return done.future();
    }
    const Bridge* b = *loaded;
    QPointer<KeloPrinterUsb> self(this);
    workers_.start([b, identifier, done, self] {
        const QByteArray path = identifier.toUtf8();
        char* handle = b->open(path.constData());
        const QString opened = handle ? QString::fromUtf8(handle) : QString();
        QString reply;
        if (!handle || opened.contains(u"打印机连接失败"_s)) {
            reply = u"401: "_s + (opened.isEmpty() ? t().services.printer.printCloseChannelError : opened);
            b->release(handle);
        } else {
            b->close(handle);
            b->release(handle);
            reply = u"connect success"_s;
        }
        QMetaObject::invokeMethod(
            self.data(), [done, reply] { done.resolve(reply); }, Qt::QueuedConnection);
    });
    return done.future();
}

Future<Result<QString>> KeloPrinterUsb::scan() {
    Promise<Result<QString>> done;
    Result<const Bridge*> loaded = bridge();
    if (!loaded) {
        done.resolve(loaded.error());
        return done.future();
    }
    const Bridge* b = *loaded;
    QPointer<KeloPrinterUsb> self(this);
    workers_.start([b, done, self] {
        std::optional<QString> text = b->take(b->scan());
        Result<QString> r = text ? Result<QString>(*text)
                                 : Result<QString>(Error::io(u"USB printer DLL scan returned a null buffer"_s));
        QMetaObject::invokeMethod(
            self.data(), [done, r] { done.resolve(r); }, Qt::QueuedConnection);
    });
    return done.future();
}

Future<QList<KeloPrinterInstance>> KeloPrinterUsb::driverPrinters() {
    Promise<QList<KeloPrinterInstance>> done;
    QPointer<KeloPrinterUsb> self(this);
    workers_.start([done, self, server = driverServer_] {
        const QList<KeloPrinterInstance> found = KeloPrinterWindowsByDriver(server).get();
        QMetaObject::invokeMethod(
            self.data(), [done, found] { done.resolve(found); }, Qt::QueuedConnection);
    });
    return done.future();
}

}  // namespace kelo

#include "moc_kelo_printer_usb.cpp"
