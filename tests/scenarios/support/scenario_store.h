#pragma once
// The store around the terminal in a scenario: the demo back-end on a free
// loopback port and a real mosquitto broker whose address and credentials
// the demo hands out, which carries the demo's print jobs to the terminal,
// and the store's LAN receipt printer: a loopback printer on a loopback
// address of its own (the terminal prints to port 9100 of a printer's
// address, so each store takes another address). It lives in the test process, so a terminal that is
// quit or killed and started again meets the same store.
#include "demo_store/demo_push.h"
#include "demo_store/demo_store.h"
#include "fixture_backend/fixture_backend.h"
#include "loopback_printer/loopback_printer.h"
#include "services/mqtt/tests/broker_relay.h"
#include "services/mqtt/tests/mosquitto_broker.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace usbpipe_test {
class FakeSysfs;
}

namespace kelo::scenario {

struct ScenarioStoreOptions {
    // The store's USB label printer ("饮品标签机") on this machine: the USB
    // bridge's test device, a FIFO that a loopback printer reads, which the
    // labels of the store's USB printers are sent to. The bridge lists it
    // as the one USB printer present (a sysfs of its own for the process).
    bool usbLabelPrinter = false;
    // The network between the terminal and the broker passes a relay that a
    // test can break (`brokerRelay()`); the store's own publisher goes to the
    // broker directly.
    bool brokerRelay = false;
};

class ScenarioStore {
public:
    explicit ScenarioStore(ScenarioStoreOptions options = {});
    ~ScenarioStore();

    // Starts the broker and the back-end; false with the reason in `error()`.
    bool start();
    QString error() const { return error_; }

    QString apiBase() const { return backend_.baseUrl(); }
    fixture::FixtureBackend& backend() { return backend_; }
    demo::DemoStore& demo() { return *demo_; }
    const demo::DemoStore* demoStore() const { return demo_.get(); }
    test::MosquittoBroker& broker() { return broker_; }
    // With `brokerRelay`: the terminal's way to the broker.
    test::BrokerRelay* brokerRelay() { return relay_.get(); }

    // The texts of the jobs the receipt printer printed, oldest first.
    QStringList printed() const { return printed_; }
    loopback::LoopbackPrinter& printer() { return *printer_; }
    // The USB label printer (with `usbLabelPrinter`): its device node, the
    // texts of what it printed, and the printer itself.
    QString usbDevice() const { return usbDevice_; }
    QStringList usbPrinted() const { return usbPrinted_; }
    loopback::LoopbackPrinter* usbPrinter() { return usbPrinter_.get(); }

    // The recorded requests to `path` (leading slashes ignored).
    QList<fixture::RecordedRequest> sent(QStringView path) const { return backend_.requestsTo(path); }

private:
    fixture::FixtureBackend backend_;
    test::MosquittoBroker broker_;
    std::unique_ptr<test::BrokerRelay> relay_;
    std::unique_ptr<demo::DemoStore> demo_;
    std::unique_ptr<demo::DemoPush> push_;
    QTemporaryDir receipts_;
    std::unique_ptr<loopback::LoopbackPrinter> printer_;
    QStringList printed_;
    ScenarioStoreOptions options_;
    std::unique_ptr<usbpipe_test::FakeSysfs> usbTree_;
    std::unique_ptr<loopback::LoopbackPrinter> usbPrinter_;
    QString usbDevice_;
    QStringList usbPrinted_;
    QString error_;
};

}  // namespace kelo::scenario
