#pragma once
// The custom item dialog ("Add Custom Item") of the quick-pay bar: something
// not on the menu, sold by count or weighed. The cashier enters its name,
// unit, price, quantity or weight (a connected scale fills the weight in),
// an optional kitchen printer and a note; Confirm creates it as a temporary
// store goods through the goods editor, remembers its id among the custom
// items, loads its detail into the menu cache and adds one line of it to the
// bag. The template goods is the goods editor's, reset when the dialog goes.
//
//   openTemporaryGoodsAddDialog(this);
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kelo {

namespace store_goods {
struct GoodsDetailSpecData;
}

class CheckStandNotifier;
class DeskDishHoldOnCheckbox;
class KeloButton;
class KeloDialogRemarkInput;
class KeloFormInput;
class KeloFormSelect;
class KeloSwitch;
class ProviderScope;
class StoreGoodsEditorNotifier;
class WeighingScale;
struct GoodsDetailModel;

class TemporaryGoodsAddDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 850;

    explicit TemporaryGoodsAddDialog(ProviderScope* scope, QWidget* parent = nullptr);
    ~TemporaryGoodsAddDialog() override;

    // Grams per unit of a weight unit code (0 g, 2 jin, any other 1000).
    static double weightUnitGramRatio(qint64 code);
    // `weight` from one unit code to another, three decimals.
    static double convertWeightByUnit(double weight, qint64 from, qint64 to);
    // A quick note's button width: 24 plus 14 per CJK character, 7 per other.
    static int quickNoteWidth(const QString& note);

    double quantity() const { return quantity_; }
    qint64 printerId() const { return printerId_; }
    QString note() const { return note_; }
    qint64 holdFlag() const { return hold_; }
    bool scaleOpen() const { return scaleOpen_; }
    bool saving() const { return saving_; }

    // What taps and the scale do (tests call them).
    void weightChange(double kilograms);
    void handleWeightGoodsSwitchChange();
    void handleWeightUnitChange(qint64 code);
    void appendQuickNote(const QString& note);
    void confirm();
    // The reading the scale continues from, less the bag's weighed lines when continuous weighing is on.
    double continuousWeighingValue(qint64 unit, double weight) const;

    KeloFormInput* nameInput() const { return name_; }
    KeloFormInput* priceInput() const { return price_; }
    KeloFormInput* quantityInput() const { return quantityInput_; }
    KeloFormSelect* unitSelect() const { return unitSelect_; }
    KeloFormSelect* printerSelect() const { return printerSelect_; }
    KeloSwitch* weighedSwitch() const { return weighed_; }
    KeloDialogRemarkInput* noteInput() const { return noteInput_; }
    QList<KeloButton*> quickNoteButtons() const { return quickNotes_; }
    DeskDishHoldOnCheckbox* holdBox() const { return holdBox_; }
    KeloDialogFooter* footer() const { return footer_; }

private:
    void rebuild();
    QWidget* buildForm();
    // The unit names and the kitchen printers on the selects there are.
    void refreshChoices();
    QWidget* row(QWidget* left, QWidget* right);
    void syncWeightInputValue(double weight);
    void weightSerialPort();
    void closeWeightSerialPort();
    qint64 weightUnit() const;
    // The record's first spec row, which holds the price and weight unit; none before a record.
    store_goods::GoodsDetailSpecData* firstSpec() const;
    void finishAdd(GoodsDetailModel data);

    QPointer<ProviderScope> scope_;
    QPointer<CheckStandNotifier> sale_;
    QPointer<StoreGoodsEditorNotifier> editor_;
    QPointer<WeighingScale> scale_;
    qint64 storeId_ = 0;
    bool remarkOpen_ = false;
    QStringList defaultRemarks_;

    double quantity_ = 1;
    qint64 printerId_ = 0;
    QString note_;
    qint64 hold_ = 0;
    bool scaleOpen_ = false;
    double heldReading_ = 0;
    bool readingHeld_ = false;
    std::optional<double> suppressedReading_;
    bool syncing_ = false;
    bool saving_ = false;
    bool unitChosen_ = false;
    bool formWeighed_ = false;  // the shape the form was made for

    QVBoxLayout* column_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    KeloFormInput* name_ = nullptr;
    KeloFormInput* price_ = nullptr;
    KeloFormInput* quantityInput_ = nullptr;
    KeloFormSelect* unitSelect_ = nullptr;
    KeloFormSelect* printerSelect_ = nullptr;
    KeloSwitch* weighed_ = nullptr;
    KeloDialogRemarkInput* noteInput_ = nullptr;
    QList<KeloButton*> quickNotes_;
    DeskDishHoldOnCheckbox* holdBox_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
};

Future<DialogResult> openTemporaryGoodsAddDialog(const QWidget* from);

}  // namespace kelo
