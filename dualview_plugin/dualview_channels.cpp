/*
 * Carries method calls and events between the two ends of named channels, with the method handlers
 * kept in one table per end. invoke() and sendEvent() post their work to the messenger's event
 * queue and look up the handler or the listeners on delivery, so what is installed at that moment
 * counts. Stream handlers, by contrast, run directly inside listen(), cancel() and
 * setStreamHandler().
 */
#include "dualview_channels.h"

#include <memory>

namespace dualview {

Messenger::Messenger(QObject* parent) : QObject(parent) {}
Messenger::~Messenger() = default;

void Messenger::setHandler(Side receiver, const QString& channel, MethodHandler handler) {
    auto& handlers = handlers_[int(receiver)];
    if (handler) {
        handlers.insert(channel, std::move(handler));
    } else {
        handlers.remove(channel);
    }
}

bool Messenger::hasHandler(Side receiver, const QString& channel) const {
    return handlers_[int(receiver)].contains(channel);
}

void Messenger::invoke(Side receiver, const QString& channel, const MethodCall& call, const MethodReply& reply) {
    // The reply answers once, whichever of its functions is used first.
    auto answered = std::make_shared<bool>(false);
    // Copies of this reply share one flag through the shared pointer: after success() on one copy,
    // error() on another does nothing. Functions the caller left empty are skipped.
    MethodReply once{
        [answered, f = reply.success](const QVariant& v) {
            if (*answered) return;
            *answered = true;
            if (f) f(v);
        },
        [answered, f = reply.error](const QString& code, const QString& message, const QVariant& details) {
            if (*answered) return;
            *answered = true;
            if (f) f(code, message, details);
        },
        [answered, f = reply.notImplemented] {
            if (*answered) return;
            *answered = true;
            if (f) f();
        }};
    // Queued even on the messenger's own thread. If the messenger is destroyed first, the posted
    // call is dropped and no reply function runs.
    QMetaObject::invokeMethod(
        this,
        [this, receiver, channel, call, once] {
            const auto& handlers = handlers_[int(receiver)];
            const auto it = handlers.constFind(channel);
            if (it == handlers.constEnd()) {
                once.notImplemented();
                return;
            }
            const MethodHandler handler = *it;  // the handler may replace itself
            handler(call, once);
        },
        Qt::QueuedConnection);
}

void Messenger::setStreamHandler(const QString& channel, std::function<void()> onListen, std::function<void()> onCancel) {
    Stream& s = streams_[channel];
    s.onListen = std::move(onListen);
    s.onCancel = std::move(onCancel);
    // Listeners may have subscribed before the plugin installed its side; the stream then starts
    // here instead of in listen().
    if (!s.sinks.empty() && s.onListen) s.onListen();
}

// Keeps the sinks, so subscriptions outlive the plugin and a later setStreamHandler() starts the
// stream for them.
void Messenger::clearStreamHandler(const QString& channel) {
    auto it = streams_.find(channel);
    if (it == streams_.end()) return;
    it->onListen = nullptr;
    it->onCancel = nullptr;
}

int Messenger::listen(const QString& channel, EventSink sink) {
    Stream& s = streams_[channel];
    const int id = nextSubscription_++;
    const bool first = s.sinks.empty();
    s.sinks.emplace(id, std::move(sink));
    if (first && s.onListen) {
        const auto onListen = s.onListen;
        onListen();
    }
    return id;
}

void Messenger::cancel(const QString& channel, int subscription) {
    auto it = streams_.find(channel);
    // A second cancel of the same id erases nothing and returns here, so onCancel does not run
    // twice.
    if (it == streams_.end() || it->sinks.erase(subscription) == 0) return;
    if (it->sinks.empty() && it->onCancel) {
        const auto onCancel = it->onCancel;
        onCancel();
    }
}

void Messenger::sendEvent(const QString& channel, const QVariant& event) {
    QMetaObject::invokeMethod(
        this,
        [this, channel, event] {
            auto it = streams_.find(channel);
            if (it == streams_.end()) return;
            const auto sinks = it->sinks;  // a sink may cancel itself
            for (const auto& [id, sink] : sinks) {
                if (sink) sink(event);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace dualview
