#include "scenario_store.h"

#include "fake_sysfs.h"

#include <QRandomGenerator>

namespace kelo::scenario {

ScenarioStore::ScenarioStore(ScenarioStoreOptions options) : options_(options) {}
ScenarioStore::~ScenarioStore() = default;

namespace {

// The receipt printer on port 9100 of a loopback address that no other
// store of this machine's tests took (a taken one is tried again).
std::unique_ptr<loopback::LoopbackPrinter> listeningPrinter(const QString& dir, QString& address) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        auto* random = QRandomGenerator::global();
        address = QStringLiteral("127.%1.%2.%3").arg(random->bounded(100, 250)).arg(random->bounded(1, 250)).arg(random->bounded(2, 250));
        auto printer = std::make_unique<loopback::LoopbackPrinter>(dir);
        if (printer->listen(9100, QHostAddress(address)).ok()) return printer;
    }
    return nullptr;
}

}  // namespace

bool ScenarioStore::start() {
    // The terminal signs in to the broker as its brand and store (the seed's).
    broker_.addAccount(QStringLiteral("kelo-1001-2001"));
    if (!broker_.start()) {
        error_ = QStringLiteral("mosquitto did not start: ") + broker_.log();
        return false;
    }
    if (options_.brokerRelay) {
        relay_ = std::make_unique<test::BrokerRelay>(broker_.port());
        if (!relay_->listen()) {
            error_ = QStringLiteral("the relay to the broker does not listen");
            return false;
        }
    }
    QString printerAddress;
    printer_ = listeningPrinter(receipts_.path(), printerAddress);
    if (!printer_) {
        error_ = QStringLiteral("no loopback address took the receipt printer on port 9100");
        return false;
    }
    QObject::connect(printer_.get(), &loopback::LoopbackPrinter::jobWritten,
                     [this](const QString&, const QString& text) { printed_ << text; });
    if (options_.usbLabelPrinter) {
        // A label printer on lp0 of a device tree of the test's own, which
        // the bridge reads instead of the machine's (and never writes to a
        // printer of the machine).
        usbTree_ = std::make_unique<usbpipe_test::FakeSysfs>();
        usbTree_->printer("1-1", 0, 0x0483, 0x5743, "MFG:Kelo;MDL:LB40;CMD:TSPL;");
        usbTree_->activate();
        usbDevice_ = QString::fromStdString(usbTree_->lpPath(0));
        usbPrinter_ = std::make_unique<loopback::LoopbackPrinter>(receipts_.filePath(QStringLiteral("usb")));
        if (auto watching = usbPrinter_->watchDevice(usbDevice_); !watching) {
            error_ = watching.error().message;
            return false;
        }
        QObject::connect(usbPrinter_.get(), &loopback::LoopbackPrinter::jobWritten,
                         [this](const QString&, const QString& text) { usbPrinted_ << text; });
    }
    demo_ = std::make_unique<demo::DemoStore>(
        backend_, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                         .brokerPort = broker_.port(),
                                         .terminalBrokerPort = relay_ ? int(relay_->port()) : 0,
                                         .brokerUser = QLatin1String(test::MosquittoBroker::user),
                                         .brokerPassword = QLatin1String(test::MosquittoBroker::password),
                                         .printerAddress = printerAddress,
                                         .usbDevice = usbDevice_,
                                         .refuseUndeclaredKeys = true});
    if (auto installed = demo_->install(); !installed) {
        error_ = installed.error().message;
        return false;
    }
    // The seed's brand and store, which the terminal signs in to.
    push_ = std::make_unique<demo::DemoPush>(*demo_, demo::DemoPushOptions{.usbDevice = usbDevice_});
    push_->start();
    if (auto listening = backend_.listen(); !listening) {
        error_ = listening.error().message;
        return false;
    }
    return true;
}

}  // namespace kelo::scenario
