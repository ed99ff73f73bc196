#pragma once
// Watches the machine's connectivity and runs the functions other areas
// registered by name for the moments the network goes offline or comes back.
// It also answers on demand whether there is a Wi-Fi, Ethernet or mobile
// connection now, and which IPv4 addresses the interfaces have.
//
//   auto& net = KeloNetworkObserver::instance();
//   net.functionRegister([this] { reconnect(); }, QStringLiteral("mqttOn"), KeloNetworkType::online);
//   net.checker().then(this, [](bool connected) { ... });
#include "services/network/connectivity_source.h"
#include "utils/future.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kelo {

enum class KeloNetworkType { online, offline };
// "KeloNetworkType.online" / "KeloNetworkType.offline".
QString keloNetworkTypeText(KeloNetworkType type);

class KeloNetworkObserver : public QObject {
    Q_OBJECT
public:
    using Fn = std::function<void()>;

    // The process-wide observer over the system's connectivity, created on
    // first use and kept for the life of the process.
    static KeloNetworkObserver& instance();

    // An observer over the given source (tests inject theirs).
    explicit KeloNetworkObserver(std::unique_ptr<ConnectivitySource> source, QObject* parent = nullptr);
    ~KeloNetworkObserver() override;

    // The last known state: true from creation until a report counts as offline.
    bool isOnline() const { return isOnline_; }

    // Stores fn under the name in the table of `type`, replacing a function
    // already stored there under that name (which keeps its place).
    void functionRegister(Fn fn, const QString& name, KeloNetworkType type);
    // Removes the name from the online table when it is there, else from the
    // offline table.
    void functionUnRegister(const QString& name);
    QStringList registeredNames(KeloNetworkType type) const;

    // True when the current report holds Wi-Fi, Ethernet or mobile.
    Future<bool> checker();
    // The IPv4 addresses of all interfaces in the system's order, without
    // loopback and link-local addresses.
    static Future<QStringList> ip();

    void onlineFnOperate();
    void offlineFnOperate();

    // The two readings of a report: a change counts as online with any kind
    // but none; checker() wants a Wi-Fi, Ethernet or mobile connection.
    static bool reportCountsAsOnline(const ConnectivityReport& report);
    static bool reportHasConnection(const ConnectivityReport& report);

    // The IPv4 addresses in the given per-interface lists, as ip() filters them.
    static QStringList ipv4Addresses(const std::vector<QList<QHostAddress>>& interfaces);

signals:
    void onlineChanged(bool online);

private:
    void onReport(const ConnectivityReport& report);
    static void runAll(const std::vector<std::pair<QString, Fn>>& fns);

    std::unique_ptr<ConnectivitySource> connectivity_;
    bool isOnline_ = true;
    bool haveReport_ = false;
    ConnectivityReport lastReport_;
    std::vector<std::pair<QString, Fn>> onlineFns_;
    std::vector<std::pair<QString, Fn>> offlineFns_;
};

}  // namespace kelo
