#pragma once
// The application's side of the customer-display plugin's channels. Each
// engine has its own client over its own messenger: the cashier's engine
// shows and hides the display, watches its status and sends it messages; the
// display engine receives them (viceCall) and reports that it is ready.
//
//   DualviewClient client(messenger);
//   client.sendMsgToViceScreen({{"key", "cardPrice"}, {"value", prices}})
//       .then(this, [](const Result<void>& r) { if (!r) qDebug() << r.error().code; });
//
// Failures are platform errors (Error::Kind::Platform) with the plugin's code:
// "SUBSCREEN_NOT_READY", "SUBSCREEN_TIMEOUT", "SUBSCREEN_CLOSED", ...; a
// channel without the plugin answers "MISSING_PLUGIN".
#include "i18n/app_locale_service.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <chrono>
#include <utility>

#include <functional>
#include <memory>

namespace dualview {
class Messenger;
}

namespace kelo {

class DualviewClient : public QObject {
    Q_OBJECT
public:
    explicit DualviewClient(dualview::Messenger* messenger, QObject* parent = nullptr);
    ~DualviewClient() override;

    // True when one start argument is exactly "--dualview" (how the plugin
    // starts the display), else when the engine's default route is "subMain"
    // (a host that starts the display with that initial route).
    static bool isSecondaryScreen(const QStringList& args);
    // The initial route a host gives with a start argument "--route=<name>";
    // "/" without one.
    static QString defaultRouteName(const QStringList& args);

    // Invokes "text" with {"key", "value"} on the main channel.
    Future<Result<void>> sendMsgToViceScreen(const QVariantMap& message);
    // "getStatus"; a null answer is a failure.
    Future<Result<SubScreenStatus>> status();
    Future<Result<void>> doubleScreenShow();
    Future<Result<void>> doubleScreenCancel();
    // The display engine's readiness ("__subscreen_ready" on the sub channel).
    Future<Result<void>> notifyReady();

    // The status events while the returned handle lives: the plugin sends the
    // current status at once, then every change. An event that is not a map
    // arrives as an error.
    using StatusListener = std::function<void(const Result<SubScreenStatus>&)>;
    std::shared_ptr<void> listenStatus(StatusListener listener);

    // Makes sure the sub channel's handler is installed (the display engine
    // calls it before it listens to viceCall).
    void ensureViceChannel();

    // From a call's acknowledgement to the display taking it.
    static constexpr std::chrono::milliseconds kViceCallDelay{1};
    // Calls acknowledged that viceCall has not yet brought to the display.
    qsizetype queuedViceCalls() const { return viceQueue_.size(); }

signals:
    // A call forwarded to the display engine, after it was acknowledged.
    void viceCall(const QString& method, const QVariant& arguments);
    // A call the display engine sent to the cashier's engine.
    void mainCall(const QString& method, const QVariant& arguments);

private:
    Future<Result<QVariant>> invokeMain(const QString& method, const QVariant& arguments);
    void queueViceCall(const QString& method, const QVariant& arguments);
    void deliverViceCalls();

    QPointer<dualview::Messenger> messenger_;
    bool viceChannel_ = false;
    QList<std::pair<QString, QVariant>> viceQueue_;
    QTimer viceTimer_;
};

}  // namespace kelo
