#pragma once
// The small dialogs of the printer settings: the connection tester (a real
// test print through the back-end, "Connected" only for a printed result),
// the rename dialog, the printer type selector of the add flow and the
// LAN, USB and Bluetooth pickers of found printers.
//
//   KeloNavigator::showDialog(this, new PrinterConnTester(row, printers), {.barrierDismissible = true});
//   KeloNavigator::showDialog(this, new NetPrinterSelector(printers)).then(this, [](const QVariant& r) {
//       if (auto picked = PrinterSelectedRes::fromVariant(r)) ...;
//   });
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "services/printer/model/kelo_printer_api_models.h"
#include "services/printer/model/kelo_printer_model.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QScrollArea;
class QTimer;
class QVariantAnimation;
class QVBoxLayout;

namespace kelo {

class KeloDialogFooter;
class KeloDialogHeader;
class KeloFormInput;
class KeloKeyedChildren;
class KeloTapArea;

// ------------------------------------------------------------ connection tester

// The test print of one printer: "loading" until the engine reports the
// job's result ("success" only for a printed job) or the request is refused
// ("fail"); without a result it turns until the cashier closes it.
class PrinterConnTester : public KeloDialogLayout {
    Q_OBJECT
public:
    PrinterConnTester(const BrandPrinterList& printer, PrinterLsRp* printers, QWidget* parent = nullptr);
    ~PrinterConnTester() override;

    const QString& status() const { return status_; }
    QString title() const;
    // The result of a test job, as the engine hands it over.
    void testStatusChange(const PrintResponse& response);

private:
    void printerTest();
    void setStatus(const QString& status);

    BrandPrinterList printer_;
    QPointer<PrinterLsRp> printers_;
    QString status_ = QStringLiteral("loading");
    bool started_ = false;
    KeloDialogHeader* header_;
    QLabel* picture_;
    QVariantAnimation* spin_;
};

// ------------------------------------------------------------ name editor

class PrinterNameEditor : public KeloAlertCustom {
    Q_OBJECT
public:
    PrinterNameEditor(const QString& name, std::function<void(const QString&)> onSave, QWidget* parent = nullptr);
    KeloFormInput* input() const { return input_; }
    const QString& name() const { return name_; }
    void confirm();

private:
    QString name_;
    std::function<void(const QString&)> onSave_;
    KeloFormInput* input_;
};

// ------------------------------------------------------------ type selector

// Closes with {"deviceLocation": connection code, "printerType": 0 receipt / 1 label}.
class PrinterTypeSelector : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit PrinterTypeSelector(QWidget* parent = nullptr);
    KeloPrinterType printerType() const { return printerType_; }
    KeloPrinterDeviceLocation deviceLocation() const { return deviceLocation_; }
    void choosePrinterType(KeloPrinterType type);
    void chooseDeviceLocation(KeloPrinterDeviceLocation location);
    KeloTapArea* card(const QString& name) const;
    KeloDialogFooter* footer() const { return footer_; }
    static QVariantMap result(KeloPrinterDeviceLocation location, KeloPrinterType type);

private:
    void refresh();

    KeloPrinterType printerType_ = KeloPrinterType::esc;
    KeloPrinterDeviceLocation deviceLocation_ = KeloPrinterDeviceLocation::online;
    QList<KeloTapArea*> cards_;
    KeloDialogFooter* footer_;
};

// ------------------------------------------------------------ pickers

// The printer chosen in a picker; both texts empty after "Add Manually".
struct PrinterSelectedRes {
    QString printerName;
    QString identifier;
    QVariant toVariant() const;
    static std::optional<PrinterSelectedRes> fromVariant(const QVariant& v);
};

// The found printers of one connection that the store's list does not hold
// yet. Opening installs the engine's list hook (and scans nothing); closing
// takes it back. USB and Bluetooth connect the chosen printer first and stay
// open on a refusal, showing the engine's reply.
class PrinterPicker : public KeloDialogLayout {
    Q_OBJECT
public:
    PrinterPicker(KeloPrinterDeviceLocation kind, PrinterLsRp* printers, QWidget* parent = nullptr);
    ~PrinterPicker() override;

    KeloPrinterDeviceLocation kind() const { return kind_; }
    const QList<KeloPrinterInstance>& printers() const { return found_; }
    const QString& selectedIdentifier() const { return selectedIdentifier_; }
    QString countText() const;
    QString rowText(int row) const;
    QString emptyText() const;

    void printerUpdater();
    void toggle(int row, bool on);
    void rescan();
    void next();
    void addManually();
    QList<KeloTapArea*> rows() const { return rowViews_; }
    KeloDialogFooter* footer() const { return footer_; }

private:
    void rebuild();
    void rollback();

    KeloPrinterDeviceLocation kind_;
    QPointer<PrinterLsRp> state_;
    QList<KeloPrinterInstance> found_;
    QString selectedIdentifier_;
    QString selectedName_;
    bool hooked_ = false;
    QVBoxLayout* body_;
    QWidget* empty_ = nullptr;       // shown while nothing is found
    QScrollArea* list_ = nullptr;    // the found printers, made once
    KeloKeyedChildren* rowKeys_ = nullptr;
    QList<KeloTapArea*> rowViews_;
    QLabel* count_;
    KeloDialogFooter* footer_;
};

class NetPrinterSelector : public PrinterPicker {
    Q_OBJECT
public:
    explicit NetPrinterSelector(PrinterLsRp* printers, QWidget* parent = nullptr)
        : PrinterPicker(KeloPrinterDeviceLocation::net, printers, parent) {}
};
class UsbPrinterSelector : public PrinterPicker {
    Q_OBJECT
public:
    explicit UsbPrinterSelector(PrinterLsRp* printers, QWidget* parent = nullptr)
        : PrinterPicker(KeloPrinterDeviceLocation::usb, printers, parent) {}
};
// The type selector's Bluetooth card leads here; Bluetooth printers reach
// the list only through the host printer channel.
class BluetoothPrinterSelector : public PrinterPicker {
    Q_OBJECT
public:
    explicit BluetoothPrinterSelector(PrinterLsRp* printers, QWidget* parent = nullptr)
        : PrinterPicker(KeloPrinterDeviceLocation::bt, printers, parent) {}
};

}  // namespace kelo
