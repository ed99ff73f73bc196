#pragma once
// Device-change events of the terminal: "device_added" and "device_removed",
// each with one integer, become the last event, and listeners hear of every
// event that differs from the one before (a repeated event is dropped, so a
// burst of the same notice costs one rescan). The process has one instance;
// tests make their own.
//
// The calls come from UsbDeviceWatcher, which watches the USB printer nodes
// (<dev>/usb/lpN) and reports each node that appears or goes with its number.
//
//   connect(&DeviceManager::instance(), &DeviceManager::changed, this, [] { ... });
//   DeviceManager::instance().handleCall(u"device_added"_s, 0);   // as the watcher does
#include <QObject>
#include <QSet>
#include <QString>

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
    explicit DeviceManager(QObject* parent = nullptr);
    static DeviceManager& instance();

    // One call of the "device_manager" channel; every call is answered 0.
    int handleCall(const QString& method, qint64 argument);
    // None until the first event; never cleared.
    const std::optional<DeviceEvent>& lastEvent() const { return last_; }

signals:
    // A new event became the last one.
    void changed();

private:
    std::optional<DeviceEvent> last_;
};

// Watches <devRoot>/usb for USB printer nodes (lpN) and reports each node
// that appears as "device_added" N and each that goes as "device_removed" N.
// The folder itself may come and go (it exists only while a USB printer is
// plugged in), so its parent is watched as well.
class UsbDeviceWatcher : public QObject {
    Q_OBJECT
public:
    UsbDeviceWatcher(QString devRoot, DeviceManager* devices, QObject* parent = nullptr);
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
    DeviceManager* devices_;
    QFileSystemWatcher* watcher_;
    QSet<qint64> present_;
};

}  // namespace kelo
