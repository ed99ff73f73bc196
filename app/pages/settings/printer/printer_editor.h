#pragma once
// The printer editor: one dialog for a new printer and for an existing one.
// It edits a working configuration in place (connection, cloud credentials,
// paper, feed lines, the line spacing kept per address, and the switch,
// copies and scene of every print template), checks it on Confirm and hands
// it to the caller's save, which closes it. The line spacing of a receipt
// printer that is not a cloud printer is stored under
// "KELO_PRINTER_LETTER_SPACING_" + its address before the save.
#include "services/printer/model/kelo_printer_api_models.h"
#include "services/printer/model/kelo_printer_model.h"
#include "widgets/common/kelo_dialog.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloButtonGroup;
class KeloCheckbox;
class KeloDialogFooter;
class KeloFormInput;
class PreferenceStore;

struct PrinterEditorArgs {
    KeloPrinterDeviceLocation deviceLocation = KeloPrinterDeviceLocation::online;
    KeloPrinterType printerType = KeloPrinterType::esc;
    QString deviceName;               // a new printer's name (the picked device's)
    QString identifier;               // the picked or stored address
    std::optional<BrandPrinter> printer;  // set: an edit
    std::function<void()> onDelete;
    std::function<void(const BrandPrinter&)> onSave;
};

// One print template of the editor's tables.
struct PrinterTemplateRow {
    const char* category;  // key under settings.printer.editor.categories
    const char* key;       // key under settings.printer.templates and .descriptions
    std::optional<qint64> BrandPrinter::*print;
    std::optional<qint64> BrandPrinter::*copies;
    std::optional<qint64> BrandPrinter::*scene;  // null: no scene
};
// The 28 receipt templates in their seven categories, then the three label ones.
const QList<PrinterTemplateRow>& printerReceiptTemplates();
const QList<PrinterTemplateRow>& printerLabelTemplates();

inline constexpr int kPrinterLineSpacingMin = 10;
inline constexpr int kPrinterLineSpacingMax = 240;
QString printerLineSpacingKey(const QString& address);
// The stored line spacing of an address: 10 when absent or unreadable,
// clamped to 10-240.
int printerLineSpacingOf(const PreferenceStore* prefs, const QString& address);

// A new printer's configuration (the defaults of the editor).
BrandPrinter newPrinterRecord(KeloPrinterDeviceLocation location, KeloPrinterType type, const QString& name,
                              const QString& equipmentNo);
// The first message of Confirm's checks, or none.
std::optional<QString> printerEditorCheck(const BrandPrinter& info, KeloPrinterDeviceLocation location,
                                          KeloPrinterType type);
// "添加局域网小票打印机" / "Add LAN Receipt Printer".
QString localizedPrinterEditorTitle(const BrandPrinter& info, bool isEdit);

class PrinterEditor : public KeloDialogLayout {
    Q_OBJECT
public:
    PrinterEditor(PrinterEditorArgs args, PreferenceStore* prefs, const QString& equipmentNo,
                  QWidget* parent = nullptr);

    BrandPrinter& info() { return info_; }
    int lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(int value);
    bool isEdit() const { return args_.printer.has_value(); }
    const PrinterEditorArgs& args() const { return args_; }

    // The form's writes (each shows in place what depends on it).
    void setName(const QString& name);
    void setIpAddress(const QString& ip);
    void setBrand(qint64 brand);
    void setSn(const QString& sn);
    void setKey(const QString& key);
    void setPaperType(qint64 paper);
    void setFeedLine(qint64 lines);
    void setOrderTypes(const QList<int>& types);
    void setTemplate(const PrinterTemplateRow& row, qint64 on);
    void setCategory(const QString& category, qint64 on);
    // 0 off, 1 some, 2 all.
    int categoryState(const QString& category) const;

    void confirm();
    void askDelete();
    KeloDialogFooter* footer() const { return footer_; }
    QScrollArea* scroll() const { return scroll_; }
    QWidget* form() const { return form_; }
    // The widget of a row by its object name (tests).
    QWidget* row(const QString& name) const;

private:
    QWidget* buildForm();
    void refresh();

    PrinterEditorArgs args_;
    PreferenceStore* prefs_;
    BrandPrinter info_;
    int lineSpacing_ = kPrinterLineSpacingMin;
    QScrollArea* scroll_;
    QPointer<QWidget> form_;
    KeloDialogFooter* footer_;
    // The parts of the form that follow the cashier's choices.
    QList<std::pair<qint64, KeloButton*>> brandButtons_;
    QLabel* snLabel_ = nullptr;
    KeloFormInput* snInput_ = nullptr;
    QWidget* keyRow_ = nullptr;
    KeloButtonGroup* paper_ = nullptr;
    QLabel* spacingHint_ = nullptr;
    KeloButtonGroup* orderTypes_ = nullptr;
    QList<std::pair<PrinterTemplateRow, KeloCheckbox*>> templateBoxes_;
    QHash<QString, KeloCheckbox*> categoryBoxes_;
};

}  // namespace kelo
