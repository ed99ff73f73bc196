#pragma once
// LAN printer discovery: every host .1 to .254 of the terminal's /24 is
// probed on the printer port at once, each with a short connect time-out;
// the hosts that accept are the printers found, in address order.
//
//   KeloPrinterNetScanner::scanNetworkPrinters().then(this, [](const QList<KeloPrinterInstance>& found) {...});
#include "services/printer/kelo_printer_net_print.h"
#include "services/printer/model/kelo_printer_model.h"
#include "utils/future.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

namespace kelo {

struct NetScanSettings {
    quint16 port = lanPrinterPort();
    std::chrono::milliseconds probeTimeout{600};
    // The terminal's IPv4 address ("" when none); the network observer's
    // first address when not given.
    std::function<Future<QString>()> localAddress;
};

class KeloPrinterNetScanner {
public:
    static Future<QList<KeloPrinterInstance>> scanNetworkPrinters(const NetScanSettings& settings = {});
    static Future<bool> checkPrinterPort(const QString& host, const NetScanSettings& settings);
    static Future<QString> getLocalIP();
};

}  // namespace kelo
