#pragma once
// The dialog with which the cashier takes on a USB printer that was just
// plugged in: receipt printer (esc, the default) or label printer (tsc). The
// print engine adds the printer with the answer; closing the dialog answers
// nothing.
//
//   showKeloUsbPrinterConnector(nullptr, printer).then(this, [](std::optional<KeloPrinterType> type) {
//       if (type) addUsbPrinter(printer, *type);
//   });
#include "services/printer/model/kelo_printer_model.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <optional>

namespace kelo {

class KeloButton;
class KeloElidedLabel;
class KeloRadioCircle;

class KeloUsbPrinterConnector : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 500;
    static constexpr int dialogHeight = 468;

    explicit KeloUsbPrinterConnector(const KeloPrinterInstance& printer, QWidget* parent = nullptr);

    KeloPrinterType selected() const { return selected_; }
    QWidget* typeButton(KeloPrinterType type) const;
    KeloButton* confirmButton() const { return confirm_; }
    KeloDialogHeader* header() const { return header_; }
    KeloElidedLabel* printerLine() const { return printerLine_; }

private:
    void select(KeloPrinterType type);

    KeloPrinterInstance printer_;
    KeloPrinterType selected_ = KeloPrinterType::esc;
    KeloDialogHeader* header_;
    KeloElidedLabel* printerLine_;
    QWidget* receipt_;
    QWidget* label_;
    KeloButton* confirm_;
};

// Shows the dialog over the stack of `context` (the application's when null).
// The result is the chosen type, or none when the dialog was closed.
Future<std::optional<KeloPrinterType>> showKeloUsbPrinterConnector(const QWidget* context,
                                                                   const KeloPrinterInstance& printer);

}  // namespace kelo
