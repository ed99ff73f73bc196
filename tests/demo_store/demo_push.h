#pragma once
// The demo store's pushes: what the cloud back-end publishes on the store's
// MQTT topics, made from the store's state as it changes.
//
// - After a paid sale, the tickets the submit asked for, as print jobs in the
//   print engine's format: the customer receipt ("payPrint" not 0) and the
//   kitchen ticket on the printers that take them, a label per cup on the
//   label printers; each with the sale's lines. An order printed again: the
//   tickets its request chose.
// - A new-order event for each new order, an order-status event when an
//   order changes, a desk event when a desk changes, an order-calling event
//   when the calling board changes, a goods update when the goods sale
//   control changes goods of the menu.
// - The test push the push client asks for in its health check.
//
//   kelo::demo::DemoPush push(store);   // after store.install(): its rules win over the seed's
//   push.start();                       // connects to the store's broker options
//
// The publisher is one MQTT connection (the push client's connection class);
// what is published before it is connected waits and goes out in order once
// it is. Without a broker port it publishes nothing.
#include "demo_store.h"
#include "services/printer/model/kelo_printer_model.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

namespace kelo {
class MqttConnection;
}

namespace kelo::demo {

struct DemoPushOptions {
    // The brand and store whose topics the terminal subscribes to (the seed's).
    qint64 brandId = 1001;
    qint64 storeId = 2001;
    // The store's name at the head of each ticket.
    QString storeName = QStringLiteral("演示门店");
    // The device that the jobs of USB printers are sent to instead of the
    // printer's own (the bridge's test device); empty: no job goes to a USB
    // printer, so a demo never writes to a real printer of the machine.
    QString usbDevice;
    // The publisher's client id on the broker.
    QString clientId = QStringLiteral("kelo-demo-store");
};

// The jobs of a paid sale for the store's printers (the printer list's
// "list"), in the order receipt, kitchen ticket, labels.
QList<PrintInfoFromMqtt> saleJobs(const Json& order, const Json& submit, const Json& printers,
                                  const DemoPushOptions& options);
// The tickets of an order printed again, those the request chose
// ("orderPrint" the receipt, unless it says 0; "kitchenAllPrint" the
// kitchen summary, "kitchenPrint" a split ticket per line, "labelPrint"
// the cup labels), for the terminal of its "cashierEquipmentId".
QList<PrintInfoFromMqtt> reprintJobs(const Json& order, const Json& request, const Json& printers,
                                     const DemoPushOptions& options);
// A ticket of plain lines (a hand-over receipt) for the receipt printers,
// or, of a kitchen template (a kitchen reprint, a returned dish, a table
// moved), for the printers that take the kitchen ticket.
QList<PrintInfoFromMqtt> ticketJobs(const QString& title, const QStringList& lines, qint64 printType,
                                    const Json& printers, const DemoPushOptions& options);
// The store's printers: the printers area's list, or the seed's.
Json storePrinters(DemoStore& store);
// The push credential call, the test push's request and the ticket jobs
// call (the publisher installs them; without a broker the credential call
// hands out no access).
void installPushRules(DemoStore& store);

class DemoPush : public QObject {
    Q_OBJECT
public:
    explicit DemoPush(DemoStore& store, DemoPushOptions options = {}, QObject* parent = nullptr);
    ~DemoPush() override;

    // Connects to the broker of the store's options; nothing without a port.
    void start();
    bool connected() const { return connected_; }
    const DemoPushOptions& options() const { return options_; }

    // A store topic: prefix + brand + "-" + store ("kelo-print-1001-2001").
    QString topic(QStringView prefix) const;
    // Publishes at QoS 1 (or queues until connected).
    void publish(const QString& topic, const QByteArray& payload);
    // Print jobs on the print topic, each kept as a print task first.
    void publishJobs(QList<PrintInfoFromMqtt> jobs);

signals:
    void connectedChanged(bool connected);
    // A message was handed to the broker connection.
    void published(const QString& topic, const QByteArray& payload);

private:
    void onOrderPaid(const Json& order, const Json& submit);
    void onOrderChanged(const Json& order);
    void onDeskChanged(const Json& desk);
    void onCallingChanged();
    void flush();

    DemoStore& store_;
    DemoPushOptions options_;
    MqttConnection* connection_ = nullptr;
    bool connected_ = false;
    QList<std::pair<QString, QByteArray>> pending_;
    std::map<qint64, std::pair<qint64, qint64>> desks_;  // desk id: state and goods count last seen
};

}  // namespace kelo::demo
