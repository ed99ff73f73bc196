/*
 * Tells which kinds of network the machine has and signals when that changes. Qt's network
 * information backend is used when one can be loaded; otherwise a timer polls the interface list.
 * Both ways end in refresh(), which compares a new reading with the last and emits only on a
 * difference.
 */
#include "services/network/connectivity_source.h"

#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcNetwork)

namespace kelo {

// The switch has no default, so a compiler can warn about a newly added kind; the last return
// catches values outside the enum.
QString connectivityResultName(ConnectivityResult r) {
    switch (r) {
    case ConnectivityResult::wifi: return QStringLiteral("wifi");
    case ConnectivityResult::ethernet: return QStringLiteral("ethernet");
    case ConnectivityResult::mobile: return QStringLiteral("mobile");
    case ConnectivityResult::none: return QStringLiteral("none");
    case ConnectivityResult::vpn: return QStringLiteral("vpn");
    case ConnectivityResult::bluetooth: return QStringLiteral("bluetooth");
    case ConnectivityResult::other: return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

namespace {

// Never yields vpn or bluetooth. A virtual interface falls to the default and counts as ethernet.
ConnectivityResult kindOf(QNetworkInterface::InterfaceType t) {
    switch (t) {
    case QNetworkInterface::Wifi: return ConnectivityResult::wifi;
    case QNetworkInterface::Ppp:
    case QNetworkInterface::Phonet:
    case QNetworkInterface::Ieee802154:
    case QNetworkInterface::SixLoWPAN: return ConnectivityResult::mobile;
    case QNetworkInterface::Ieee1394:
    case QNetworkInterface::Fddi:
    case QNetworkInterface::CanBus: return ConnectivityResult::other;
    default: return ConnectivityResult::ethernet;  // Ethernet, and wired kinds Qt cannot name
    }
}

}  // namespace

ConnectivityReport SystemConnectivitySource::interfaceReport() {
    ConnectivityReport report;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        // An interface counts only when it is up, running and has an address; a plugged-in port
        // still without one is left out.
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) || i.addressEntries().isEmpty()) {
            continue;
        }
        const ConnectivityResult k = kindOf(i.type());
        // Each kind is listed once: two wired ports give a single ethernet.
        if (!report.contains(k)) report << k;
    }
    // The report is never empty: having no usable interface is stated as none.
    if (report.isEmpty()) report << ConnectivityResult::none;
    return report;
}

SystemConnectivitySource::SystemConnectivitySource(QObject* parent, int pollIntervalMs) : ConnectivitySource(parent) {
    // The backend is one object for the whole process, so one that is already loaded is used
    // again.
    backend_ = QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend();
    if (backend_) {
        QNetworkInformation* info = QNetworkInformation::instance();
        qCDebug(lcNetwork) << "connectivity from the backend" << info->backendName();
        // One change of network may fire both signals; refresh() drops the second if the report is
        // the same.
        connect(info, &QNetworkInformation::reachabilityChanged, this, &SystemConnectivitySource::refresh);
        connect(info, &QNetworkInformation::transportMediumChanged, this, &SystemConnectivitySource::refresh);
    } else {
        qCDebug(lcNetwork) << "no network information backend: polling the interface list";
        poll_ = new QTimer(this);
        poll_->setInterval(pollIntervalMs);
        connect(poll_, &QTimer::timeout, this, &SystemConnectivitySource::refresh);
        poll_->start();
    }
    // Needs backend_ to be set already, since current() branches on it. The starting state is
    // stored without a signal, so listeners ask checkConnectivity() for it.
    last_ = current();
}

ConnectivityReport SystemConnectivitySource::current() const {
    if (!backend_) return interfaceReport();
    const QNetworkInformation* info = QNetworkInformation::instance();
    // Comes before the medium, which says nothing about being connected. Every other reachability,
    // unknown included, goes on to the medium.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected) return {ConnectivityResult::none};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi: return {ConnectivityResult::wifi};
    case QNetworkInformation::TransportMedium::Ethernet: return {ConnectivityResult::ethernet};
    case QNetworkInformation::TransportMedium::Cellular: return {ConnectivityResult::mobile};
    case QNetworkInformation::TransportMedium::Bluetooth: return {ConnectivityResult::bluetooth};
    case QNetworkInformation::TransportMedium::Unknown: break;
    }
    // A backend that knows reachability but not the medium: the interfaces
    // tell the medium.
    return interfaceReport();
}

void SystemConnectivitySource::refresh() {
    const ConnectivityReport now = current();
    if (now == last_) return;
    // Stored before the signal, so a slot that leads back into refresh() does not emit the same
    // report again.
    last_ = now;
    emit connectivityChanged(now);
}

// Takes a fresh reading but leaves last_ alone, so a change first seen here is still signalled by
// the next refresh().
Future<ConnectivityReport> SystemConnectivitySource::checkConnectivity() { return Future<ConnectivityReport>::ready(current()); }

}  // namespace kelo

#include "moc_connectivity_source.cpp"
