#pragma once
// The channels between the application and the customer-display plugin, one
// messenger per engine (the cashier's engine and the display's engine).
//
// A method call carries a method name and a QVariant argument; QVariant keeps
// integers and reals apart, so a price sent as 12 is not the 12.0 the display
// expects. Calls are delivered through the event loop, never inside invoke(),
// and each is answered once: success (with or without a value), an error with
// a code and a message, or "not implemented" when the channel has no handler.
//
//   messenger->setHandler(Side::platform, "screen_plugin_main_channel", [](const MethodCall&, const MethodReply& reply) {
//       reply.success({});
//   });
//   messenger->invoke(Side::platform, "screen_plugin_main_channel", {"getStatus", {}}, MethodReply{...});
#include "dualview_export.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>

namespace dualview {

struct MethodCall {
    QString method;
    QVariant arguments;  // invalid: a call without arguments
};

// Exactly one of the three is used by whoever answers.
struct MethodReply {
    std::function<void(const QVariant& value)> success;
    std::function<void(const QString& code, const QString& message, const QVariant& details)> error;
    std::function<void()> notImplemented;
};

using MethodHandler = std::function<void(const MethodCall& call, const MethodReply& reply)>;

// A channel has two ends: the plugin's (platform) and the application's. Each
// end installs its own handler and invokes the other end.
enum class Side { platform, app };

class DUALVIEW_API Messenger : public QObject {
    Q_OBJECT
public:
    explicit Messenger(QObject* parent = nullptr);
    ~Messenger() override;

    // Installs (or, with an empty handler, removes) the handler of `channel`
    // at the `receiver` end.
    void setHandler(Side receiver, const QString& channel, MethodHandler handler);
    bool hasHandler(Side receiver, const QString& channel) const;
    // Delivers `call` to the `receiver` end's handler of `channel` from the
    // event loop. The reply's functions run at most once; without a handler
    // the call is answered "not implemented".
    void invoke(Side receiver, const QString& channel, const MethodCall& call, const MethodReply& reply);

    // Event channels: the plugin installs listen and cancel handlers and
    // sends events while someone listens; the application subscribes.
    using EventSink = std::function<void(const QVariant& event)>;
    void setStreamHandler(const QString& channel, std::function<void()> onListen, std::function<void()> onCancel);
    void clearStreamHandler(const QString& channel);
    // The first listener starts the plugin's side (its listen handler runs),
    // the last one to cancel stops it.
    int listen(const QString& channel, EventSink sink);
    void cancel(const QString& channel, int subscription);
    // Sends one event to every listener of `channel` (from the event loop).
    void sendEvent(const QString& channel, const QVariant& event);

private:
    struct Stream {
        std::function<void()> onListen;
        std::function<void()> onCancel;
        std::map<int, EventSink> sinks;
    };
    QHash<QString, MethodHandler> handlers_[2];
    QHash<QString, Stream> streams_;
    int nextSubscription_ = 1;
};

}  // namespace dualview
