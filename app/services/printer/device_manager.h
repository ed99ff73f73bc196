#pragma once
// Device-change events of the terminal, heard on the host channel
// "device_manager": "device_added" and "device_removed", each with one
// integer, become the last event, and listeners hear of every event that
// differs from the one before (a repeated event is dropped, so a burst of the
// same notice costs one rescan). Every call is answered 0. The process has
// one instance on the process's channel; tests make their own channels.
//
// On this platform the host side of the channel is UsbDeviceWatcher, which
// watches the USB printer nodes (<dev>/usb/lpN) and calls the channel for
// each node that appears or goes, with its number.
//
//   connect(&DeviceManager::instance(), &DeviceManager::changed, this, [] { ... });
//   HostMethodChannel::named(u"device_manager"_s)->receiveCall(u"device_added"_s, Json(0));   // the host's call
#include "services/host_channel/host_method_channel.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace kelo {

enum class EventType { add, remove };

struct DeviceEvent {
    qint64 eventValue = 0;
    EventType eventType = EventType::add;
    friend bool operator==(const DeviceEvent&, const DeviceEvent&) = default;
};

class DeviceManager : public QObject {
    Q_OBJECT
public:
    static constexpr const char* channelName = "device_manager";

    // Installs its handler on `channel` (the process's "device_manager"
    // channel when null).
    explicit DeviceManager(std::shared_ptr<HostMethodChannel> channel = nullptr, QObject* parent = nullptr);
    ~DeviceManager() override;
    static DeviceManager& instance();

    // The channel whose calls this manager hears.
    const std::shared_ptr<HostMethodChannel>& channel() const { return channel_; }
    // One call of the channel; every call is answered 0.
    int handleCall(const QString& method, qint64 argument);
    // None until the first event; never cleared.
    const std::optional<DeviceEvent>& lastEvent() const { return last_; }

signals:
    // A new event became the last one.
    void changed();

private:
    std::shared_ptr<HostMethodChannel> channel_;
    std::optional<DeviceEvent> last_;
};

// Watches <devRoot>/usb for USB printer nodes (lpN) and calls the channel
// with "device_added" N for each node that appears and "device_removed" N for
// each that goes.
// The folder itself may come and go (it exists only while a USB printer is
// plugged in), so its parent is watched as well.
class UsbDeviceWatcher : public QObject {
    Q_OBJECT
public:
    UsbDeviceWatcher(QString devRoot, std::shared_ptr<HostMethodChannel> channel, QObject* parent = nullptr);
    ~UsbDeviceWatcher() override;

    // The node numbers present at the last look.
    const QSet<qint64>& present() const { return present_; }
    // Looks again now (the watcher also does so on every change it sees).
    void rescan();

    // The node numbers under <devRoot>/usb.
    static QSet<qint64> printerNodes(const QString& devRoot);
    // The root the bridge reads its devices from (its environment setting,
    // else /dev).
    static QString defaultDevRoot();

private:
    void watchPaths();

    QString devRoot_;
    std::shared_ptr<HostMethodChannel> channel_;
    QFileSystemWatcher* watcher_;
    QSet<qint64> present_;
};

}  // namespace kelo
