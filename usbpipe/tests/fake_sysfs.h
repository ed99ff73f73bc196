#pragma once
// A throw-away sysfs and /dev tree for the bridge: USB devices with their
// attribute files, interfaces with usbmisc/lpN entries, and lp nodes that are
// FIFOs (or whatever the test links there).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace usbpipe_test {

class FakeSysfs {
public:
    FakeSysfs() {
        char pattern[] = "/tmp/usbpipe-XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(devicesDir());
        std::filesystem::create_directories(root_ + "/dev/usb");
    }
    ~FakeSysfs() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FakeSysfs(const FakeSysfs&) = delete;
    FakeSysfs& operator=(const FakeSysfs&) = delete;

    const std::string& root() const { return root_; }
    std::string sysRoot() const { return root_ + "/sys"; }
    std::string devRoot() const { return root_ + "/dev"; }
    std::string devicesDir() const { return root_ + "/sys/bus/usb/devices"; }
    std::string lpPath(int n) const { return devRoot() + "/usb/lp" + std::to_string(n); }

    // Writes the attribute file exactly as given (no line feed is added).
    void attribute(const std::string& entry, const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(devicesDir() + "/" + entry);
        std::ofstream(devicesDir() + "/" + entry + "/" + name, std::ios::binary) << bytes;
    }
    // An attribute that cannot be read: a directory in the file's place.
    void unreadable(const std::string& entry, const std::string& name) {
        std::filesystem::create_directories(devicesDir() + "/" + entry + "/" + name);
    }

    // A device as the kernel shows it: hexadecimal ids with a line feed.
    void device(const std::string& name, unsigned vendor, unsigned product, unsigned deviceClass = 0) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04x\n", vendor);
        attribute(name, "idVendor", hex);
        std::snprintf(hex, sizeof hex, "%04x\n", product);
        attribute(name, "idProduct", hex);
        std::snprintf(hex, sizeof hex, "%02x\n", deviceClass);
        attribute(name, "bDeviceClass", hex);
    }

    // Interface `name`:1.0 of class `interfaceClass`; with lp >= 0 it is bound
    // to usblp as lpN, and the node is made as a FIFO.
    void interface(const std::string& device, unsigned interfaceClass, int lp = -1, const std::string& ieee1284 = {}) {
        const std::string entry = device + ":1.0";
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x\n", interfaceClass);
        attribute(entry, "bInterfaceClass", hex);
        if (lp < 0) return;
        std::filesystem::create_directories(devicesDir() + "/" + entry + "/usbmisc/lp" + std::to_string(lp));
        if (!ieee1284.empty()) attribute(entry, "ieee1284_id", ieee1284 + "\n");
        ::mkfifo(lpPath(lp).c_str(), 0600);
    }

    // A printer in one call: device, printer interface and lp node.
    void printer(const std::string& name, int lp, unsigned vendor, unsigned product, const std::string& ieee1284 = {}) {
        device(name, vendor, product);
        interface(name, 7, lp, ieee1284);
    }

    // Points the bridge at this tree for the calls that follow.
    void activate() const {
        ::setenv("USBPIPE_SYSFS_ROOT", sysRoot().c_str(), 1);
        ::setenv("USBPIPE_DEV_ROOT", devRoot().c_str(), 1);
    }

private:
    std::string root_;
};

}  // namespace usbpipe_test
