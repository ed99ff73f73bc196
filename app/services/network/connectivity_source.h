#pragma once
// Where the network observer gets its connectivity reports: the list of the
// machine's connection kinds now, and a signal when that list changes.
//
// The system source uses Qt's network information backend when one loads, and
// otherwise the interface list (polled): interfaces that are up and running
// with an address count by their type. Tests inject their own source.
#include "utils/future.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace kelo {

enum class ConnectivityResult { wifi, ethernet, mobile, none, vpn, bluetooth, other };
using ConnectivityReport = QList<ConnectivityResult>;

QString connectivityResultName(ConnectivityResult r);

class ConnectivitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The current report.
    virtual Future<ConnectivityReport> checkConnectivity() = 0;

signals:
    // Emitted when the list of kinds changed.
    void connectivityChanged(const kelo::ConnectivityReport& report);
};

class SystemConnectivitySource : public ConnectivitySource {
    Q_OBJECT
public:
    explicit SystemConnectivitySource(QObject* parent = nullptr, int pollIntervalMs = 5000);
    Future<ConnectivityReport> checkConnectivity() override;
    // Whether Qt's network information backend is in use (else the polled list).
    bool usesNetworkInformation() const { return backend_; }
    // The report of the machine's interfaces: kinds of those up, running and
    // addressed (loopback left out); {none} when there is none.
    static ConnectivityReport interfaceReport();

private:
    ConnectivityReport current() const;
    void refresh();
    bool backend_ = false;
    ConnectivityReport last_;
    QTimer* poll_ = nullptr;
};

}  // namespace kelo
