/*
 * Turns the reports of an owned connectivity source into a stored online state, a signal and runs
 * of functions registered by name. A report enters through onReport, which drops a repeat, stores
 * the new state, emits onlineChanged and then runs the table that fits the state. checker() and
 * ip() stand beside this path: they look when asked and write neither the stored state nor the
 * tables. No lock guards the tables or the state, so calls and reports belong on one thread.
 */
#include "services/network/kelo_network_observer.h"

#include <QLoggingCategory>
#include <QNetworkInterface>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcNetwork, "kelo.network")

namespace kelo {

QString keloNetworkTypeText(KeloNetworkType type) {
    return type == KeloNetworkType::online ? QStringLiteral("KeloNetworkType.online")
                                           : QStringLiteral("KeloNetworkType.offline");
}

namespace {

using Table = std::vector<std::pair<QString, KeloNetworkObserver::Fn>>;

// A linear search over a vector keeps the order of registration, which is the order the functions
// run in.
Table::iterator findName(Table& t, const QString& name) {
    return std::find_if(t.begin(), t.end(), [&](const auto& e) { return e.first == name; });
}

}  // namespace

KeloNetworkObserver& KeloNetworkObserver::instance() {
    static KeloNetworkObserver* observer =
        new KeloNetworkObserver(std::make_unique<SystemConnectivitySource>());  // lives as long as the process
    return *observer;
}

KeloNetworkObserver::KeloNetworkObserver(std::unique_ptr<ConnectivitySource> source, QObject* parent)
    : QObject(parent), connectivity_(std::move(source)) {
    // Connected before the first query, so a change the source emits during that query already
    // reaches onReport. The query's own answer is dropped here and does not set isOnline_.
    connect(connectivity_.get(), &ConnectivitySource::connectivityChanged, this, &KeloNetworkObserver::onReport);
    (void)checker();
}

KeloNetworkObserver::~KeloNetworkObserver() = default;

void KeloNetworkObserver::functionRegister(Fn fn, const QString& name, KeloNetworkType type) {
    Table& t = type == KeloNetworkType::online ? onlineFns_ : offlineFns_;
    if (auto it = findName(t, name); it != t.end()) {
        it->second = std::move(fn);
    } else {
        t.emplace_back(name, std::move(fn));
    }
}

void KeloNetworkObserver::functionUnRegister(const QString& name) {
    // One call removes at most one entry: a name held in both tables needs a second call to leave
    // the offline one.
    if (auto it = findName(onlineFns_, name); it != onlineFns_.end()) {
        onlineFns_.erase(it);
    } else if (auto off = findName(offlineFns_, name); off != offlineFns_.end()) {
        offlineFns_.erase(off);
    }
}

QStringList KeloNetworkObserver::registeredNames(KeloNetworkType type) const {
    QStringList names;
    for (const auto& e : type == KeloNetworkType::online ? onlineFns_ : offlineFns_) names << e.first;
    return names;
}

bool KeloNetworkObserver::reportHasConnection(const ConnectivityReport& r) {
    return r.contains(ConnectivityResult::wifi) || r.contains(ConnectivityResult::ethernet) ||
           r.contains(ConnectivityResult::mobile);
}

bool KeloNetworkObserver::reportCountsAsOnline(const ConnectivityReport& r) {
    // An empty list gives false, like {none}; {none, vpn} gives true because one kind other than
    // none is enough.
    return std::any_of(r.begin(), r.end(), [](ConnectivityResult k) { return k != ConnectivityResult::none; });
}

Future<bool> KeloNetworkObserver::checker() {
    return connectivity_->checkConnectivity().map([](const ConnectivityReport& r) { return reportHasConnection(r); });
}

QStringList KeloNetworkObserver::ipv4Addresses(const std::vector<QList<QHostAddress>>& interfaces) {
    QStringList out;
    for (const auto& addresses : interfaces) {
        for (const QHostAddress& a : addresses) {
            if (a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback() || a.isLinkLocal()) continue;
            out << a.toString();
        }
    }
    return out;
}

Future<QStringList> KeloNetworkObserver::ip() {
    std::vector<QList<QHostAddress>> interfaces;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        QList<QHostAddress> addresses;
        for (const QNetworkAddressEntry& e : i.addressEntries()) addresses << e.ip();
        interfaces.push_back(std::move(addresses));
    }
    return Future<QStringList>::ready(ipv4Addresses(interfaces));
}

void KeloNetworkObserver::runAll(const Table& fns) {
    // A copy: a function may register or remove functions while they run.
    const Table copy = fns;
    for (const auto& [name, fn] : copy) {
        // Calling an empty std::function would throw, so an entry without a target is skipped
        // without a warning.
        if (!fn) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            qCWarning(lcNetwork) << "network function" << name << "failed:" << e.what();
        } catch (...) {
            qCWarning(lcNetwork) << "network function" << name << "failed";
        }
    }
}

void KeloNetworkObserver::onlineFnOperate() { runAll(onlineFns_); }
void KeloNetworkObserver::offlineFnOperate() { runAll(offlineFns_); }

// The comparison covers order as well as content, and a change from {wifi} to {ethernet} runs the
// online functions again although the state stays online. haveReport_ lets the first report
// through even when it is empty and so equals the initial lastReport_.
void KeloNetworkObserver::onReport(const ConnectivityReport& report) {
    // Only a changed list of kinds is a report.
    if (haveReport_ && report == lastReport_) return;
    // All three fields are set before the signal and the functions, so code called from either
    // reads the new state through isOnline().
    haveReport_ = true;
    lastReport_ = report;
    isOnline_ = reportCountsAsOnline(report);
    qCDebug(lcNetwork) << "network" << (isOnline_ ? "online" : "offline");
    emit onlineChanged(isOnline_);
    if (isOnline_) {
        onlineFnOperate();
    } else {
        offlineFnOperate();
    }
}

}  // namespace kelo

#include "moc_kelo_network_observer.cpp"
