/*
 * Turns changes under the device root's usb folder into channel calls, and channel calls into one
 * change signal. UsbDeviceWatcher compares the lpN nodes it finds with the set from its last look
 * and sends a call for each difference. DeviceManager's handler, installed on a channel by its
 * constructor, keeps the latest event and signals when it differs from the one before. The two
 * classes hold no reference to each other and meet only in the channel.
 */
#include "services/printer/device_manager.h"

#include "usbpipe.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPrinterDevices, "kelo.printer.devices")

using namespace Qt::StringLiterals;

namespace kelo {

DeviceManager::DeviceManager(std::shared_ptr<HostMethodChannel> channel, QObject* parent)
    : QObject(parent), channel_(channel ? std::move(channel) : HostMethodChannel::named(QLatin1String(channelName))) {
    // The channel is shared and may outlive this object, so the handler holds a QPointer, which
    // turns null once the manager is destroyed.
    QPointer<DeviceManager> self(this);
    channel_->setMethodCallHandler([self](const QString& method, const Json& argument) {
        // Only an integer names a device; anything else is no event.
        if (self && argument.isInt()) self->handleCall(method, argument.toInt());
        return Future<Result<Json>>::ready(Json(0));
    });
}

DeviceManager::~DeviceManager() {
    channel_->setMethodCallHandler({});
}

DeviceManager& DeviceManager::instance() {
    static DeviceManager* manager = new DeviceManager;  // lives as long as the process
    return *manager;
}

int DeviceManager::handleCall(const QString& method, qint64 argument) {
    DeviceEvent event{argument, EventType::add};
    if (method == u"device_added") {
        event.eventType = EventType::add;
    } else if (method == u"device_removed") {
        event.eventType = EventType::remove;
    } else {
        return 0;
    }
    // Number and type both count: added 0 twice signals once, while added 0, removed 0, added 0
    // signals three times.
    if (last_ && *last_ == event) return 0;
    // Set before the signal, so that a directly connected slot reading lastEvent() gets the event
    // it is told of.
    last_ = event;
    emit changed();
    return 0;
}

UsbDeviceWatcher::UsbDeviceWatcher(QString devRoot, std::shared_ptr<HostMethodChannel> channel, QObject* parent)
    : QObject(parent), devRoot_(std::move(devRoot)), channel_(std::move(channel)), watcher_(new QFileSystemWatcher(this)) {
    // The nodes already there are the baseline, so a printer plugged in before the start is not
    // reported as added.
    present_ = printerNodes(devRoot_);
    watchPaths();
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { rescan(); });
}

UsbDeviceWatcher::~UsbDeviceWatcher() = default;

QString UsbDeviceWatcher::defaultDevRoot() {
    const QString root = qEnvironmentVariable(USBPIPE_DEV_ROOT_ENV);
    return root.isEmpty() ? u"/dev"_s : root;
}

QSet<qint64> UsbDeviceWatcher::printerNodes(const QString& devRoot) {
    QSet<qint64> out;
    const QDir usb(devRoot + u"/usb"_s);
    // QDir::System lets device nodes through, which QDir::Files alone would leave out.
    for (const QString& name : usb.entryList({u"lp*"_s}, QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 n = name.mid(2).toLongLong(&ok, 10);
        // lp0 gives 0 and lp12 gives 12; lp and lpx do not parse, and the digit check refuses
        // lp+1, whose sign toLongLong accepts.
        if (ok && n >= 0 && name.size() > 2 && name.at(2).isDigit()) out.insert(n);
    }
    return out;
}

void UsbDeviceWatcher::watchPaths() {
    const QString usb = devRoot_ + u"/usb"_s;
    const QStringList watched = watcher_->directories();
    if (!watched.contains(devRoot_) && QFileInfo(devRoot_).isDir()) watcher_->addPath(devRoot_);
    // Qt stops watching a directory once it is removed, so the usb folder has to be added again
    // each time it returns.
    if (!watched.contains(usb) && QFileInfo(usb).isDir()) watcher_->addPath(usb);
}

void UsbDeviceWatcher::rescan() {
    // The usb folder may have just appeared (the first printer plugged in).
    watchPaths();
    const QSet<qint64> now = printerNodes(devRoot_);
    QList<qint64> gone(present_.cbegin(), present_.cend());
    gone.erase(std::remove_if(gone.begin(), gone.end(), [&](qint64 n) { return now.contains(n); }), gone.end());
    QList<qint64> added(now.cbegin(), now.cend());
    added.erase(std::remove_if(added.begin(), added.end(), [&](qint64 n) { return present_.contains(n); }),
                added.end());
    std::sort(gone.begin(), gone.end());
    std::sort(added.begin(), added.end());
    // Replaced before the calls go out, so a handler that calls rescan() in turn compares with the
    // new set and sends nothing twice.
    present_ = now;
    // Removals go before additions, each in rising order: from {0, 2} to {1, 2} sends removed 0,
    // then added 1.
    for (qint64 n : gone) {
        qCInfo(lcPrinterDevices) << "USB printer node gone: lp" << n;
        if (channel_) channel_->receiveCall(u"device_removed"_s, Json(n));
    }
    for (qint64 n : added) {
        qCInfo(lcPrinterDevices) << "USB printer node added: lp" << n;
        if (channel_) channel_->receiveCall(u"device_added"_s, Json(n));
    }
}

}  // namespace kelo

#include "moc_device_manager.cpp"
