#pragma once
// The terminal's own network link: whether a Wi-Fi, Ethernet or mobile
// connection is up and which IPv4 addresses the machine holds. It looks at the
// local link only, never at the back-end.
//
// One notifier for the life of the process: at its first use it registers its
// check with the network observer under "networkCheckerWidget" for both kinds
// of link event (one function per name and kind, so a second registration
// replaces the first) and runs the first check. Each check asks whether the
// machine is connected and, when it is, for the addresses; then the state is
// replaced. A failed query keeps the previous state.
//
//   auto* net = scope->read(networkProvider);
//   connect(net, &Notifier::changed, this, &Entry::rebuild);
//   net->state().ips.last();   // the address the IC-card server binds to
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "services/network/kelo_network_observer.h"
#include "utils/future.h"
#include "utils/result.h"

#include <chrono>
#include <functional>

#include <QPointer>
#include <QStringList>

namespace kelo {

struct NetworkStatus {
    KeloNetworkType networkType = KeloNetworkType::online;
    QStringList ips;  // always empty while offline
    bool operator==(const NetworkStatus&) const = default;
};

class NetworkNotifier : public StateNotifier<NetworkStatus> {
    Q_OBJECT
public:
    static inline const QString kRegistrationName = QStringLiteral("networkCheckerWidget");

    // `observer` (not owned) is kept for the notifier's whole life.
    explicit NetworkNotifier(KeloNetworkObserver* observer);

    // A query that gives no answer within this time counts as failed.
    static constexpr std::chrono::milliseconds kQueryTimeout{5000};

    // One check; true when it replaced the state. With noLoading false the
    // application's loading overlay shows while it runs and always goes away
    // again, also when a query fails.
    Future<bool> update(bool noLoading = true);
    KeloNetworkObserver* observer() const { return observer_; }

    // The two queries of a check; an error keeps the previous state. They
    // default to the observer's checker() and ip(); tests give their own.
    struct Queries {
        std::function<Future<Result<bool>>()> connected;
        std::function<Future<Result<QStringList>>()> addresses;
    };
    void setQueries(Queries queries) { queries_ = std::move(queries); }

private:
    QPointer<KeloNetworkObserver> observer_;
    Queries queries_;
};

// The observer the network status uses; tests put their own in first.
inline const Provider<KeloNetworkObserver> networkObserverProvider{
    "networkObserverProvider",
    [](ProviderScope&) { return std::shared_ptr<KeloNetworkObserver>(&KeloNetworkObserver::instance(), [](auto*) {}); },
    ProviderLife::process};

inline const Provider<NetworkNotifier> networkProvider{
    "networkProvider",
    [](ProviderScope& s) { return std::make_shared<NetworkNotifier>(s.read(networkObserverProvider)); },
    ProviderLife::process};

// The addresses as the information dialog shows them.
QString joinedNetworkIps(const QStringList& ips);

}  // namespace kelo
