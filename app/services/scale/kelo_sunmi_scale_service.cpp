/*
 * Turns the traffic between the app and the host's scale service into one connection flag and one
 * weight handler. Outgoing connect and disconnect requests settle the caller's future when the
 * host answers; incoming calls land in handleHostCall, which updates the flag and passes weights
 * on. The handler is set by sunmiScaleInit and dropped when the host reports a disconnect or a
 * dispose succeeds, so weights flow again only after another init.
 */
#include "services/scale/kelo_sunmi_scale_service.h"

#include <QLoggingCategory>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcScale)

namespace kelo {

const Provider<KeloSunmiScaleService> keloSunmiScaleService{
    "keloSunmiScaleService", [](ProviderScope&) { return std::make_shared<KeloSunmiScaleService>(); },
    ProviderLife::process};

KeloSunmiScaleService::KeloSunmiScaleService(std::shared_ptr<HostMethodChannel> channel,
                                             std::chrono::milliseconds reconnectPause, QObject* parent)
    : QObject(parent),
      channel_(channel ? std::move(channel) : HostMethodChannel::named(QLatin1String(channelName))),
      reconnectPause_(reconnectPause) {
    // The weak guard lets a host call that comes after the service's destruction still get an
    // empty success instead of touching a dead object.
    channel_->setMethodCallHandler([guard = QPointer<KeloSunmiScaleService>(this)](const QString& method,
                                                                                  const Json& arguments) {
        if (!guard) return Future<Result<Json>>::ready(Json());
        return guard->handleHostCall(method, arguments);
    });
}

Future<Result<Json>> KeloSunmiScaleService::handleHostCall(const QString& method, const Json& arguments) {
    if (method == u"scaleConnected") {
        connected_ = true;
    } else if (method == u"scaleDisconnected") {
        connected_ = false;
        handler_ = {};
    } else if (method == u"scaleNetRes") {
        if (!arguments.isNumber()) {
            qCWarning(lcScale).noquote() << "scale service: a weight that is not a number";
        } else if (handler_) {
            // Grams to kilograms: a pushed 1500 reaches the handler as 1.5. The connection flag is
            // not consulted.
            handler_(arguments.toReal() / 1000.0);
        }
    }
    // Every call, known or not, gets an empty success.
    return Future<Result<Json>>::ready(Json());
}

Future<Result<void>> KeloSunmiScaleService::sunmiScaleInit(WeightHandler handler) {
    handler_ = std::move(handler);
    Promise<Result<void>> done;
    if (!connected_) return connectScale(done);
    // A fresh session: the old one ends first; its answer is not awaited.
    channel_->invokeMethod(QStringLiteral("scaleDisconnect")).then(this, [](const Result<Json>&) {});
    QTimer::singleShot(reconnectPause_, this, [this, done] { connectScale(done); });
    return done.future();
}

// Settles the promise it is given, so the direct call and the one delayed by the timer both
// complete the future that sunmiScaleInit returned.
Future<Result<void>> KeloSunmiScaleService::connectScale(const Promise<Result<void>>& done) {
    channel_->invokeMethod(QStringLiteral("scaleConnect")).then(this, [this, done](const Result<Json>& answer) {
        if (!answer) {
            qCWarning(lcScale).noquote() << "scale service: connect failed -" << answer.error().message;
            done.resolve(answer.error());
            return;
        }
        // Another answer that is not an error still succeeds but leaves the flag as it was.
        if (answer->isString() && answer->toString() == u"connected") connected_ = true;
        done.resolve(Result<void>());
    });
    return done.future();
}

Future<Result<void>> KeloSunmiScaleService::sunmiScaleDispose() {
    Promise<Result<void>> done;
    channel_->invokeMethod(QStringLiteral("scaleDisconnect")).then(this, [this, done](const Result<Json>& answer) {
        if (!answer) {
            done.resolve(answer.error());
            return;
        }
        // Weights pushed while the answer is pending can still reach the handler, since dispose
        // drops it only once the answer is in.
        connected_ = false;
        handler_ = {};
        done.resolve(Result<void>());
    });
    return done.future();
}

}  // namespace kelo

#include "moc_kelo_sunmi_scale_service.cpp"
