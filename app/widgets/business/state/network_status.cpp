/*
 * Keeps the link status by running checks against two replaceable queries. The constructor points
 * them at the observer, registers update() for both link events and starts the first check.
 * update() asks for the connection, then for the addresses, and its future tells whether a new
 * status was stored.
 */
#include "widgets/business/state/network_status.h"

#include "i18n/translations.h"
#include "router/navigator.h"

#include <QTimer>

namespace kelo {

NetworkNotifier::NetworkNotifier(KeloNetworkObserver* observer) : observer_(observer) {
    QPointer<KeloNetworkObserver> watched(observer);
    // The observer may be gone when a query runs; the weak pointer turns that into an error, which
    // keeps the previous state.
    queries_.connected = [watched] {
        if (!watched) return Future<Result<bool>>::ready(Error::io(QStringLiteral("no network observer")));
        return watched->checker().map([](bool connected) { return Result<bool>(connected); });
    };
    queries_.addresses = [] { return KeloNetworkObserver::ip().map([](const QStringList& ips) { return Result<QStringList>(ips); }); };
    if (!observer_) return;
    // The observer holds the registered function, so it goes through a weak pointer and does
    // nothing once the notifier is gone.
    QPointer<NetworkNotifier> self(this);
    const auto check = [self] {
        if (self) (void)self->update();
    };
    observer_->functionRegister(check, kRegistrationName, KeloNetworkType::online);
    observer_->functionRegister(check, kRegistrationName, KeloNetworkType::offline);
    (void)update();
}

Future<bool> NetworkNotifier::update(bool noLoading) {
    Promise<bool> done;
    Navigator* nav = noLoading ? nullptr : Global::navigator();
    if (nav) nav->showLoading(t().common.pleaseWait);
    // Whatever ends the check first (its answer or the time-out) ends it.
    auto finish = [this, nav, done](std::optional<NetworkStatus> status) {
        // The loser of the race returns here, so the overlay is hidden once and a late answer
        // cannot change the state.
        if (done.resolved()) return;
        if (nav) nav->hideLoading();
        // The state is set before the future resolves, so whoever waits on it reads the new
        // status.
        if (status) setState(std::move(*status));
        done.resolve(status.has_value());
    };
    QTimer::singleShot(kQueryTimeout, this, [finish] { finish(std::nullopt); });
    queries_.connected().then(this, [this, finish](const Result<bool>& connected) {
        if (!connected) return finish(std::nullopt);
        if (!*connected) return finish(NetworkStatus{KeloNetworkType::offline, {}});
        queries_.addresses().then(this, [finish](const Result<QStringList>& ips) {
            if (!ips) return finish(std::nullopt);
            finish(NetworkStatus{KeloNetworkType::online, *ips});
        });
    });
    return done.future();
}

QString joinedNetworkIps(const QStringList& ips) { return ips.join(QStringLiteral(" | ")); }

}  // namespace kelo

#include "moc_network_status.cpp"
