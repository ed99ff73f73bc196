#include "utils/posted_call.h"

#include "utils/future.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace kelo {
namespace {
class CallEvent : public QEvent {
public:
    CallEvent(QObject* receiver, std::function<void()> fn)
        : QEvent(type()), receiver_(receiver), fn_(std::move(fn)) {}
    static QEvent::Type type() {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    void run() {
        if (receiver_) detail::runGuarded("posted call", fn_);
    }

private:
    QPointer<QObject> receiver_;
    std::function<void()> fn_;
};

// Takes the posted calls on the UI thread; made with the application.
class CallRunner : public QObject {
public:
    using QObject::QObject;
    bool event(QEvent* e) override {
        if (e->type() != CallEvent::type()) return QObject::event(e);
        static_cast<CallEvent*>(e)->run();
        return true;
    }
};
}  // namespace

void postAfterPendingEvents(QObject* receiver, std::function<void()> fn) {
    auto* app = QCoreApplication::instance();
    if (!app) return detail::runGuarded("posted call", fn);
    static QPointer<CallRunner> runner;
    if (!runner) runner = new CallRunner(app);
    QCoreApplication::postEvent(runner, new CallEvent(receiver, std::move(fn)), Qt::LowEventPriority);
}

void postAfterNextFrame(QObject* receiver, std::function<void()> fn) {
    // The first call comes after the repaints already posted, in the turn
    // that draws them; what it posts waits for the next turn.
    postAfterPendingEvents(receiver, [receiver, fn = std::move(fn)]() mutable {
        postAfterPendingEvents(receiver, std::move(fn));
    });
}

}  // namespace kelo
