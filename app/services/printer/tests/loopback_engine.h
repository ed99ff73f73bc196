#pragma once
// What the engine's tests and benchmarks share: the environment of an engine
// that prints to loopback printers on one port, signed in as always, with no
// device watcher and no screens; and the read end of a USB printer's FIFO.
#include "services/printer/kelo_printer_manager.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace kelo::test {

inline PrinterEnvironment loopbackPrinterEnvironment(std::function<KeloDatabase*()> database,
                                                     std::function<PreferenceStore*()> preferences, quint16 port,
                                                     std::chrono::milliseconds gap) {
    using namespace std::chrono_literals;
    PrinterEnvironment env;
    env.deviceId = [] { return QStringLiteral("dev-1"); };
    env.database = std::move(database);
    env.preferences = std::move(preferences);
    env.isInitialised = [] { return true; };
    env.toast = [](const QString&) {};
    env.watchUsbDevices = false;
    env.net = {.port = port, .connectTimeout = 1000ms};
    env.queueGap = gap;
    env.receiptInterval = 1h;
    return env;
}

// The read end of a device FIFO, open before the job, drained after it.
class DeviceReader {
public:
    explicit DeviceReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~DeviceReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    DeviceReader(const DeviceReader&) = delete;
    DeviceReader& operator=(const DeviceReader&) = delete;
    // Bytes in the device's buffer, not read yet.
    int pending() const {
        int n = 0;
        ::ioctl(fd_, FIONREAD, &n);
        return n;
    }
    // What arrived since the last drain.
    QByteArray drain() {
        QByteArray out;
        char buffer[8192];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
        return out;
    }

private:
    int fd_;
};

}  // namespace kelo::test
