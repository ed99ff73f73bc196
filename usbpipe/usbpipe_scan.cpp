// Discovery: the USB devices under <sysfs>/bus/usb/devices that have a
// printer-class interface bound to usblp (an lp node), as the JSON device list.
#include "usbpipe.h"
#include "usbpipe_internal.h"
#include "usbpipe_log.h"
#include "usbpipe_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace usbpipe {

namespace {

// One printer as enumeratePrinters gathers it and appendDevice writes it. A text whose attribute
// is missing stays empty, which is no error.
struct DeviceRecord {
    std::string usbDevicePath;
    std::string sysfsName;          // "1-1.4": stands in for the serial fallback
    std::uint8_t descriptor[16]{};  // the head of the device descriptor
    std::string manufacturer;
    std::string serialNumber;
    std::string product;
    std::string friendlyName;
    std::string description;

    std::uint8_t deviceClass() const { return descriptor[4]; }
    // The ids are stored low byte first: 0x83 at offset 8 and 0x04 at offset 9 give 0x0483, listed
    // as 1155.
    std::uint16_t vendorId() const { return std::uint16_t(descriptor[8] | (descriptor[9] << 8)); }
    std::uint16_t productId() const { return std::uint16_t(descriptor[10] | (descriptor[11] << 8)); }
};

// A variable that is set but empty counts as unset.
std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string(fallback);
}

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path) {
    // openat, because the library exports a function of its own called "open". O_NONBLOCK keeps
    // the call from waiting if the path is a FIFO.
    const int fd = ::openat(AT_FDCWD, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buffer[4096];
    bool failed = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, std::size_t(n));
            // Checked after the append, so a larger file comes back cut off a little above 1 MiB
            // instead of being refused.
            if (out.size() > (1u << 20)) break;  // a sysfs attribute is at most a page
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // EINTR skips this and reads again. Any other error discards the bytes collected so
            // far, so a text broken off by it is not taken for a complete one.
            failed = true;
            break;
        }
    }
    closeDescriptor(fd);
    if (failed) return std::nullopt;
    return out;
}

// A text attribute without its one trailing line feed; empty when unreadable.
std::string readAttribute(const std::string& dir, const char* name) {
    // From here on a missing file and an empty one look the same.
    std::string text = readFile(dir + "/" + name).value_or(std::string());
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// A hexadecimal attribute such as idVendor ("0483"); 0 when unreadable.
unsigned hexAttribute(const std::string& dir, const char* name) {
    const std::string text = readAttribute(dir, name);
    if (text.empty()) return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    // No digit consumed gives 0; characters after the digits are ignored.
    return end == text.c_str() ? 0u : unsigned(v);
}

// The names in byte order, since readdir promises none; the choice of interface and the order of
// the list rest on it. "1-1.10" therefore comes before "1-1.2". A directory that cannot be opened
// gives an empty list.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// "MFG:EPSON;CMD:ESC/POS;MDL:TM-T20;" gives "EPSON TM-T20".
std::string friendlyNameOf(const std::string& ieee1284) {
    std::string mfg, mdl;
    std::size_t start = 0;
    while (start < ieee1284.size()) {
        std::size_t end = ieee1284.find(';', start);
        if (end == std::string::npos) end = ieee1284.size();
        const std::string field = ieee1284.substr(start, end - start);
        const std::size_t colon = field.find(':');
        // Only the first colon separates key from value, so a value may hold more of them. For
        // each key the first non-empty value wins.
        if (colon != std::string::npos) {
            const std::string key = field.substr(0, colon);
            if (key == "MFG" && mfg.empty()) mfg = field.substr(colon + 1);
            if (key == "MDL" && mdl.empty()) mdl = field.substr(colon + 1);
        }
        // After a last field without a semicolon this passes the end of the text, which ends the
        // loop.
        start = end + 1;
    }
    if (mfg.empty()) return mdl;
    if (mdl.empty()) return mfg;
    return mfg + " " + mdl;
}

// What printerInterfaceOf finds: the node name, which becomes part of the device path, and the raw
// id text for friendlyNameOf, empty when unreadable.
struct PrinterInterface {
    std::string lpName;  // "lp0"
    std::string ieee1284;
};

// The device's first interface of the USB printer class with an lp node.
std::optional<PrinterInterface> printerInterfaceOf(const std::string& devicesDir, const std::string& device,
                                                   const std::vector<std::string>& entries) {
    // The colon keeps a device apart from those behind it: "1-1:" matches "1-1:1.0" but not
    // "1-1.4:1.0".
    const std::string prefix = device + ":";
    for (const std::string& name : entries) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string dir = devicesDir + "/" + name;
        // 7 is the USB printer class. An unreadable attribute reads as 0 and is passed over.
        if (hexAttribute(dir, "bInterfaceClass") != 7) continue;
        // Without a usbmisc directory the list is empty and the search moves on to the next
        // interface.
        for (const std::string& node : entriesOf(dir + "/usbmisc")) {
            if (node.compare(0, 2, "lp") == 0) return PrinterInterface{node, readAttribute(dir, "ieee1284_id")};
        }
    }
    return std::nullopt;
}

// Fills the bytes that the record's accessors read, preferably from the binary descriptors file.
// If that is missing or shorter than 16 bytes, they are rebuilt from the text attributes.
void readDescriptor(const std::string& dir, DeviceRecord& record) {
    const std::string raw = readFile(dir + "/descriptors").value_or(std::string());
    if (raw.size() >= 16) {
        std::copy_n(reinterpret_cast<const std::uint8_t*>(raw.data()), 16, record.descriptor);
        return;
    }
    const unsigned vendor = hexAttribute(dir, "idVendor");
    const unsigned productId = hexAttribute(dir, "idProduct");
    // 18 and 1 are the length and type that open a standard device descriptor. The ids go in low
    // byte first, as vendorId and productId expect; bytes not set here stay 0.
    record.descriptor[0] = 18;
    record.descriptor[1] = 1;
    record.descriptor[4] = std::uint8_t(hexAttribute(dir, "bDeviceClass"));
    record.descriptor[8] = std::uint8_t(vendor & 0xFF);
    record.descriptor[9] = std::uint8_t((vendor >> 8) & 0xFF);
    record.descriptor[10] = std::uint8_t(productId & 0xFF);
    record.descriptor[11] = std::uint8_t((productId >> 8) & 0xFF);
}

// Changes only A to Z, so the bytes of UTF-8 characters survive and the Chinese keyword can still
// be found.
std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

// Why the device counts as a printer, for the log. It is listed because it
// has a printer-class interface with an lp node; the names only say so.
std::string identification(const DeviceRecord& record) {
    if (record.deviceClass() == 7) return "Identified printer by device class";
    const std::string product = lowerAscii(record.product);
    const std::string friendly = lowerAscii(record.friendlyName);
    // The first keyword in this order wins, wherever it stands in the names: "POS Printer" is
    // logged under "printer".
    for (const char* keyword : {"printer", "打印机", "pos"}) {
        if (product.find(keyword) != std::string::npos || friendly.find(keyword) != std::string::npos) {
            return std::string("Identified printer by keyword: ") + keyword;
        }
    }
    return "Identified printer by device class";
}

// Lowercase digits without padding, built from the last to the first: 239 gives "ef", 7 gives "7".
// The do-while makes 0 come out as "0", not as an empty text.
std::string hexByte(unsigned value) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % 16]);
        value /= 16;
    } while (value);
    return out;
}

std::vector<DeviceRecord> enumeratePrinters() {
    logMessage("Starting USB device scan...");
    const std::string devicesDir = envOr(USBPIPE_SYSFS_ROOT_ENV, "/sys") + "/bus/usb/devices";
    const std::string devRoot = envOr(USBPIPE_DEV_ROOT_ENV, "/dev");
    // entriesOf gives the same empty list for an unreadable directory as for an empty one, so this
    // separate open is what lets the failure be logged.
    DIR* probe = ::opendir(devicesDir.c_str());
    if (!probe) {
        logError("SetupDiGetClassDevs failed");
        return {};
    }
    ::closedir(probe);
    // Devices and their interfaces are siblings in this directory, so one listing serves both the
    // loop and each search in printerInterfaceOf.
    const std::vector<std::string> entries = entriesOf(devicesDir);
    std::vector<DeviceRecord> printers;
    for (const std::string& name : entries) {
        if (name.find(':') != std::string::npos) continue;  // an interface, not a device
        // Caught per device: an exception drops this one from the list and the scan goes on with
        // the next.
        try {
            const std::string dir = devicesDir + "/" + name;
            const auto printer = printerInterfaceOf(devicesDir, name, entries);
            if (!printer) continue;  // nothing to print through
            DeviceRecord record;
            record.sysfsName = name;
            // With the default root, "lp0" becomes "/dev/usb/lp0".
            record.usbDevicePath = devRoot + "/usb/" + printer->lpName;
            readDescriptor(dir, record);
            record.manufacturer = readAttribute(dir, "manufacturer");
            record.product = readAttribute(dir, "product");
            record.serialNumber = readAttribute(dir, "serial");
            record.friendlyName = friendlyNameOf(printer->ieee1284);
            logMessage("Found USB device: \n  Product: " + record.product + "\n  Manufacturer: " + record.manufacturer +
                       "\n  Description: " + record.description + "\n  Friendly Name: " + record.friendlyName +
                       "\n  Device Class: 0x" + hexByte(record.deviceClass()));
            logMessage(identification(record));
            logMessage("Adding printer device: " + record.friendlyName);
            // Added last, once every field is filled, so an exception above leaves no half-filled
            // record in the list.
            printers.push_back(std::move(record));
        } catch (const std::exception& e) {
            logError(std::string("Exception while processing device: ") + e.what());
        }
    }
    logMessage("Device scan completed. Found " + std::to_string(printers.size()) + " printer(s)");
    return printers;
}

// Matches a run of blanks at either end. Built on first use and then shared, as compiling a regex
// is costly.
const std::regex& outerBlanks() {
    static const std::regex expression("^\\s+|\\s+$", std::regex::ECMAScript);
    return expression;
}

// regex_replace replaces every match, so both ends are stripped while inner blanks stay; a text of
// blanks alone becomes empty.
std::string trimmed(const std::string& text) { return std::regex_replace(text, outerBlanks(), ""); }

// The key is written without escaping, so it must be a plain literal. The trailing comma means
// that another member has to follow.
void appendMember(std::string& out, const char* key, const std::string& value) {
    out += '"';
    out += key;
    out += "\": ";
    appendJsonString(out, value);
    out += ',';
}

// Writes one JSON object. The ids and the position are written as texts, in decimal. The position
// is the index in this scan's list, so a printer's deviceId can change when others are plugged in
// or removed.
void appendDevice(std::string& out, const DeviceRecord& record, std::size_t position) {
    std::string serial = trimmed(record.serialNumber);
    // A serial of blanks alone also counts as missing. The sysfs name tells the port, so this
    // substitute changes when the printer is moved to another one.
    if (serial.empty()) serial = record.sysfsName;
    out += '{';
    appendMember(out, "serialNumber", serial);
    appendMember(out, "productId", std::to_string(record.productId()));
    appendMember(out, "vendorId", std::to_string(record.vendorId()));
    appendMember(out, "deviceId", std::to_string(position));
    appendMember(out, "usbDevicePath", record.usbDevicePath);
    appendMember(out, "productName", record.product);
    appendMember(out, "printerName", trimmed(record.friendlyName));
    appendMember(out, "identifier", record.usbDevicePath);
    // Written by hand because it is a number and the last member, with no comma after it.
    out += "\"printerType\": 2}";
}

}  // namespace

}  // namespace usbpipe

// Turns the records into a JSON array. With no printer, or no readable device directory, the
// result is "[]", not null. The catch keeps exceptions from crossing the C interface.
extern "C" char* usbpipe_scan_impl(void) {
    using namespace usbpipe;
    try {
        logMessage("Starting printer scan...");
        const std::vector<DeviceRecord> printers = enumeratePrinters();
        std::string list = "[";
        for (std::size_t i = 0; i < printers.size(); ++i) {
            if (i > 0) list += ',';
            appendDevice(list, printers[i], i);
        }
        list += ']';
        logMessage("Scan completed. Found" + std::to_string(printers.size()) + " printer(s)");
        return allocText(list);
    } catch (const std::exception&) {
        return nullptr;  // only allocation can fail here
    }
}
