/*
 * Runs USB jobs through a bridge library loaded at run time, and driver-printer jobs through the
 * print system. A job goes from usbPrint to startWrite, which gives it a detached thread; connect,
 * scan and driverPrinters use the two-thread pool instead. Results come back as queued calls on
 * the transport's own thread, where the promises are resolved. The Bridge is shared by all calls
 * and immutable once loaded, while Owner lets a job's thread find out under a lock whether the
 * transport still exists.
 */
#include "services/printer/kelo_printer_usb.h"

#include "i18n/translations.h"
#include "services/printer/kelo_printer_by_driver.h"
#include "usbpipe.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

#include <dlfcn.h>
#include <pthread.h>

#include <limits>
#include <optional>
#include <system_error>
#include <thread>

Q_LOGGING_CATEGORY(lcPrinterUsb, "kelo.printer.usb")

using namespace Qt::StringLiterals;

namespace kelo {

// The library is never closed: a job's thread may still be inside it (a
// write that never returns) when the transport ends.
struct KeloPrinterUsb::Bridge {
    void* library = nullptr;
    usbpipe_scan_fn scan = nullptr;
    usbpipe_open_fn open = nullptr;
    usbpipe_print_fn print = nullptr;
    usbpipe_close_fn close = nullptr;
    // Text from the bridge has to be freed by the bridge, whose allocator need not be the one this
    // program uses.
    usbpipe_free_fn release = nullptr;

    // The text copied, then released with the bridge's own function.
    std::optional<QString> take(char* text) const {
        if (!text) return std::nullopt;
        QString out = QString::fromUtf8(text);
        release(text);
        return out;
    }
};

// The transport as a job's thread sees it: gone once the transport ends, so
// a write that returns after that hands its result to nobody.
struct KeloPrinterUsb::Owner {
    // Held both while a result is posted and while the destructor clears `transport`, so the
    // object cannot end between the check and the post.
    QMutex mutex;
    KeloPrinterUsb* transport = nullptr;
};

namespace {

const QString kSuccess = u"PRINT_SUCCESS"_s;
const QString kFailed = u"PRINTER_PRINT_FAILED"_s;

template <typename F>
F symbol(void* library, const char* name) {
    // A missing export gives null here; bridge() checks for that before the pointers are used.
    return reinterpret_cast<F>(::dlsym(library, name));
}

}  // namespace

KeloPrinterUsb::KeloPrinterUsb(QString library, QObject* parent)
    : QObject(parent), library_(std::move(library)), owner_(std::make_shared<Owner>()) {
    owner_->transport = this;
    // Listing and connecting only: short calls, two at a time.
    workers_.setMaxThreadCount(2);
}

// The pointer is cleared first, under the lock, so a job that finishes later posts nothing.
// Waiting for the pool then keeps this object alive while pool calls still post to it; a QPointer
// becomes null only in the QObject destructor, which runs after this one.
KeloPrinterUsb::~KeloPrinterUsb() {
    {
        QMutexLocker lock(&owner_->mutex);
        owner_->transport = nullptr;
    }
    // The pool's calls end by themselves; a job's write may never.
    workers_.waitForDone();
}

// The lock makes concurrent first uses load the library once. `bridge_` is set only when loading
// and all five lookups succeed, so a failure leaves it empty and the next call tries again.
Result<std::shared_ptr<const KeloPrinterUsb::Bridge>> KeloPrinterUsb::bridge() {
    QMutexLocker lock(&loading_);
    if (bridge_) return bridge_;
    // RTLD_NOW makes unresolved functions fail here, where the error can be reported, and not in
    // the middle of a job. RTLD_LOCAL keeps the library's names out of later symbol lookups.
    void* library = ::dlopen(library_.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return Error::io(u"USB printer bridge not loaded: "_s + QString::fromUtf8(::dlerror()));
    auto b = std::make_shared<Bridge>(Bridge{library,
                                             symbol<usbpipe_scan_fn>(library, USBPIPE_SCAN),
                                             symbol<usbpipe_open_fn>(library, USBPIPE_OPEN),
                                             symbol<usbpipe_print_fn>(library, USBPIPE_PRINT),
                                             symbol<usbpipe_close_fn>(library, USBPIPE_CLOSE),
                                             symbol<usbpipe_free_fn>(library, USBPIPE_FREE)});
    // Closing is possible here because no caller has been given a pointer into the library yet.
    if (!b->scan || !b->open || !b->print || !b->close || !b->release) {
        ::dlclose(library);
        return Error::io(u"USB printer bridge lacks an export: "_s + library_);
    }
    bridge_ = std::move(b);
    return bridge_;
}

// The thread holds its own references to the owner and the promise and never touches `this`, so it
// can outlast the transport. For the same reason `write` must capture copies only. `printId` is
// used just for the answer given when no thread can be started.
Future<PrintResponse> KeloPrinterUsb::startWrite(qint64 printId, std::function<PrintResponse()> write) {
    Promise<PrintResponse> done;
    std::shared_ptr<Owner> owner = owner_;
    try {
        std::thread([owner, done, write = std::move(write)] {
            ::pthread_setname_np(::pthread_self(), "kelo-usb-job");
            // Runs before the lock is taken; a write that hangs while holding the mutex would
            // block the destructor.
            const PrintResponse r = write();
            QMutexLocker lock(&owner->mutex);
            // Posted while the transport lives; its end drops what is still posted.
            if (owner->transport)
                QMetaObject::invokeMethod(owner->transport, [done, r] { done.resolve(r); }, Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error& e) {
        qCWarning(lcPrinterUsb) << "no thread for a USB job:" << e.what();
        return Future<PrintResponse>::ready({kFailed, t().services.printer.printError(QString::fromUtf8(e.what())), printId});
    }
    return done.future();
}

Future<PrintResponse> KeloPrinterUsb::usbPrint(const PrintInfoForPrinter& job) {
    // Texts are looked up on the calling thread and copied into the job, so the job's thread does
    // not touch the translations.
    const auto& texts = t().services.printer;
    PrintResponse failed{kFailed, texts.printFailed, job.printId};
    const QString success = texts.printSuccess;
    if (KeloPrinterWindowsByDriver::isDriverIdentifier(job.identifier)) {
        // `driverServer_` is copied in, so a later setDriverServer affects only jobs started after
        // it. An empty string from write() means success; anything else becomes the failure
        // message.
        return startWrite(job.printId, [job, failed, success, server = driverServer_] {
            const KeloPrinterWindowsByDriver drivers(server);
            const QString failure = drivers.write(drivers.printerNameOf(job.identifier), job.printData);
            PrintResponse r = failed;
            if (failure.isEmpty()) r = {kSuccess, success, job.printId};
            else r.message = failure;
            return r;
        });
    }
    Result<std::shared_ptr<const Bridge>> loaded = bridge();
    if (!loaded) {
        qCWarning(lcPrinterUsb).noquote() << loaded.error().message;
        failed.message = loaded.error().message;
        return Future<PrintResponse>::ready(failed);
    }
    // The bridge takes the length as an int, so a job above 2147483647 bytes would be cut or turn
    // negative in the cast. It fails here before the printer is opened.
    if (job.printData.size() > std::numeric_limits<int>::max()) return Future<PrintResponse>::ready(failed);
    const QString closeError = texts.printCloseChannelError;
    return startWrite(job.printId, [b = *loaded, job, failed, success, closeError] {
        PrintResponse r = failed;
        const QByteArray path = job.identifier.toUtf8();
        char* handle = b->open(path.constData());
        // The handle is itself text, and a failed connect is reported in it. A non-null pointer is
        // therefore not enough: the text must be searched as well.
        const QString opened = handle ? QString::fromUtf8(handle) : QString();
        if (!handle || opened.contains(u"打印机连接失败"_s)) {
            b->release(handle);
            if (!opened.isEmpty()) r.message = opened;
            return r;
        }
        const std::optional<QString> printed =
            b->take(b->print(handle, reinterpret_cast<const unsigned char*>(job.printData.constData()),
                             int(job.printData.size())));
        const int closed = b->close(handle);
        // The handle text is released only once it was closed.
        b->release(handle);
        // The print reply decides the result. A null reply keeps the general failure text, and a
        // reply containing the failure words becomes the message. A close that returns 0 after a
        // good print still counts as success, with ": " and the close error appended, since the
        // paper is already out.
        if (printed && !printed->contains(u"打印失败"_s)) {
            r = {kSuccess, closed ? success : success + u": "_s + closeError, job.printId};
        } else if (printed) {
            r.message = *printed;
        }
        return r;
    });
}

Future<QString> KeloPrinterUsb::connect(const QString& identifier) {
    Promise<QString> done;
    if (KeloPrinterWindowsByDriver::isDriverIdentifier(identifier)) {
        // Answered at once without asking the print system, so this does not show that the queue
        // exists.
        done.resolve(u"connect success"_s);
        return done.future();
    }
    Result<std::shared_ptr<const Bridge>> loaded = bridge();
    if (!loaded) {
        done.resolve(u"401: "_s + loaded.error().message);
        return done.future();
    }
    QPointer<KeloPrinterUsb> self(this);
    workers_.start([b = *loaded, identifier, done, self, closeError = t().services.printer.printCloseChannelError] {
        const QByteArray path = identifier.toUtf8();
        char* handle = b->open(path.constData());
        const QString opened = handle ? QString::fromUtf8(handle) : QString();
        QString reply;
        if (!handle || opened.contains(u"打印机连接失败"_s)) {
            // A null or empty reply has no reason to show, so the close-channel text stands in
            // after "401: ".
            reply = u"401: "_s + (opened.isEmpty() ? closeError : opened);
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
    Result<std::shared_ptr<const Bridge>> loaded = bridge();
    if (!loaded) {
        done.resolve(loaded.error());
        return done.future();
    }
    QPointer<KeloPrinterUsb> self(this);
    workers_.start([b = *loaded, done, self] {
        // take() copies the list and releases the bridge's buffer. Null becomes an error, while an
        // empty string is still a valid result.
        std::optional<QString> text = b->take(b->scan());
        Result<QString> r = text ? Result<QString>(*text)
                                 : Result<QString>(Error::io(u"USB printer DLL scan returned a null buffer"_s));
        QMetaObject::invokeMethod(
            self.data(), [done, r] { done.resolve(r); }, Qt::QueuedConnection);
    });
    return done.future();
}

// Needs no bridge, so driver printers are listed even when the USB library cannot be loaded.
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
