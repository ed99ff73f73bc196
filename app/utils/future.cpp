/*
 * Calls continuations behind a catch that logs what escapes them under the caller's label, and
 * queues work on the application object's event loop, where it passes through the same catch when
 * its turn comes.
 */
#include "utils/future.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <exception>

Q_LOGGING_CATEGORY(lcFuture, "kelo.future")

namespace kelo::detail {

void runGuarded(const char* where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        qCCritical(lcFuture) << where << "continuation threw:" << e.what();
    } catch (...) {
        qCCritical(lcFuture) << where << "continuation threw an unknown exception";
    }
}

void runGuardedCall(const char* where, void (*call)(void* context), void* context) {
    try {
        call(context);
    } catch (const std::exception& e) {
        qCCritical(lcFuture) << where << "continuation threw:" << e.what();
    } catch (...) {
        qCCritical(lcFuture) << where << "continuation threw an unknown exception";
    }
}

void postToEventLoop(std::function<void()> fn) {
    auto* app = QCoreApplication::instance();
    // Without an application object there is no loop to queue on, so fn runs here, before
    // postToEventLoop returns.
    if (!app) {
        runGuarded("postToEventLoop", fn);
        return;
    }
    QMetaObject::invokeMethod(app, [fn = std::move(fn)] { runGuarded("event loop", fn); }, Qt::QueuedConnection);
}

}  // namespace kelo::detail
