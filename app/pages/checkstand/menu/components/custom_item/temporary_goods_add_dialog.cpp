/*
 * Lets a cashier create a one-off goods, sold by count or by weight, and puts it straight into the
 * shopping bag. The form writes into the editor's goodsInfo and into quantity_, note_, printerId_
 * and hold_, and rebuild() brings the widgets in line with that state whenever the editor or the
 * printer list changes. For a weighed item, weightSerialPort() starts the scale and its readings
 * pass through weightChange() into the quantity field until closeWeightSerialPort(). confirm()
 * checks the entries, submits the goods, remembers its id and fetches its detail, which
 * finishAdd() turns into a bag line before closing the dialog.
 */
#include "pages/checkstand/menu/components/custom_item/temporary_goods_add_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "pages/checkstand/menu/components/goods_add/goods_keypad_input.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/checkstand/menu/menu_neighbours.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "services/weighing/weighing_scale.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_remark_input.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

namespace {

// Label and field take 140 + 240 = 380 of the 404 item width, which leaves 24 spare.
constexpr int kTempFieldWidth = 240;
constexpr int kTempFieldHeight = 50;
constexpr int kTempItemWidth = 404;
constexpr int kTempLabelWidth = 140;

// A null widget, or one that sits outside a scope, falls back to the root scope.
ProviderScope* tempGoodsScope(const QWidget* w) {
    ProviderScope* s = w ? ProviderScope::of(w) : nullptr;
    return s ? s : ProviderScope::root();
}

// The weight units in the order the select lists them.
QList<KeloFormSelectOption> tempWeightUnitOptions() {
    // The second value is the code stored in weightUnit and read by weightUnitGramRatio(). The
    // list order differs from the numeric order, so a code must not be taken for a list index.
    const auto& u = t().checkstand.goodsItem.weightUnits;
    return {{u.jin, qint64(2)}, {u.gongjin, qint64(3)}, {u.gram, qint64(0)}, {u.kilogram, qint64(1)}};
}

// The number a field holds: 0 when it holds none.
double tempNumber(const QString& text) { return keypadNumber(text); }

}  // namespace

// Without a scope, sale_ and editor_ are not looked up; rebuild(), weightSerialPort() and
// confirm() test for this and return early.
TemporaryGoodsAddDialog::TemporaryGoodsAddDialog(ProviderScope* scope, QWidget* parent)
    : KeloDialogLayout(dialogWidth, 340, nullptr, parent), scope_(scope) {
    setObjectName(QStringLiteral("temporaryGoodsAddDialog"));
    if (scope_) {
        sale_ = scope_->read(checkStandNotifierRiver);
        editor_ = scope_->read(storeGoodsEditorNotifierProvider);
        storeId_ = scope_->read(globalNotifierRiver)->storeId;
        const CheckstandTemporaryGoodsSettingSetReq& setting = scope_->read(temporaryGoodsSettingRpProvider)->state();
        remarkOpen_ = setting.remarkOpen;
        defaultRemarks_ = setting.defaultRemarkArr;
    }
    // The remark row built in buildForm() is 150 high, so the frame grows from 340 to 500 when
    // remarks are on. The setting has to be read before this point.
    setFrameSize(dialogWidth, remarkOpen_ ? 500 : 340);

    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(new KeloDialogHeader({.title = t().checkstand.tempGoods.title, .padding = QMargins()}, body));
    column_->addSpacing(10);
    scroll_ = new QScrollArea(body);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    column_->addWidget(scroll_, 1);

    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] { KeloNavigator::pop(this); }},
                                   body);
    footer_->setObjectName(QStringLiteral("tempGoodsFooter"));
    holdBox_ = new DeskDishHoldOnCheckbox(hold_, footer_);
    connect(holdBox_, &DeskDishHoldOnCheckbox::changed, this, [this](qint64 v) {
        hold_ = v;
        rebuild();
    });
    footer_->setLeading(holdBox_);
    column_->addWidget(footer_);
    setChild(body);

    if (editor_) {
        // Whatever the last use left behind, this item starts empty.
        editor_->init();
        // Connected after init(), so resetting the goods does not trigger a rebuild before the
        // dialog is set up.
        connect(editor_, &Notifier::changed, this, &TemporaryGoodsAddDialog::rebuild);
        editor_->goodsUnitListGet();
    }
    // Printers may arrive while the dialog is open; rebuild() then refreshes the select without
    // making a new form.
    if (scope_) connect(scope_->read(printerLsRpProvider), &Notifier::changed, this, &TemporaryGoodsAddDialog::rebuild);
    // The first call finds no widget in scroll_ and so creates the form. It comes before the scale
    // is started, because a reading is written into quantityInput_.
    rebuild();
    weightSerialPort();
}

TemporaryGoodsAddDialog::~TemporaryGoodsAddDialog() {
    closeWeightSerialPort();
    // The next custom item, and the goods editor, start from an empty goods.
    if (editor_) editor_->init();
}

// Grams in one unit: code 0 is 1 and code 2 is 500. Codes 1 and 3 are both 1000, and an unknown
// code is treated the same way.
double TemporaryGoodsAddDialog::weightUnitGramRatio(qint64 code) {
    if (code == 0) return 1;
    if (code == 2) return 500;
    return 1000;
}

// Goes through grams and keeps three decimals: 1.5 in unit 3 becomes 1.5 * 1000 / 500 = 3 in unit
// 2, and 250 in unit 0 becomes 0.25 in unit 3. Equal units return the weight untouched, without
// rounding.
double TemporaryGoodsAddDialog::convertWeightByUnit(double weight, qint64 from, qint64 to) {
    if (from == to) return weight;
    return Decimal::getPrecisionNum(Number(weight * weightUnitGramRatio(from) / weightUnitGramRatio(to)), 3);
}

// Estimates the button width from the text: 24 of padding, 14 for a character in the range U+4E00
// to U+9FA5 and 7 for others. Two Chinese characters give 24 + 28 = 52, and "AB" gives 24 + 14 =
// 38.
int TemporaryGoodsAddDialog::quickNoteWidth(const QString& note) {
    int w = 24;
    for (QChar c : note) w += (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) ? 14 : 7;
    return w;
}

// The pointer leads into the editor's own list, so writing through it changes the goods to be
// saved. It holds only until that list changes, which is why callers ask for it again instead of
// storing it. It is null when there is no editor or no spec.
store_goods::GoodsDetailSpecData* TemporaryGoodsAddDialog::firstSpec() const {
    if (!editor_ || !editor_->goodsInfo.spec || editor_->goodsInfo.spec->isEmpty()) return nullptr;
    return &editor_->goodsInfo.spec->first();
}

// Falls back to 3, the unit weightChange() assumes for scale readings, when there is no spec.
qint64 TemporaryGoodsAddDialog::weightUnit() const {
    const store_goods::GoodsDetailSpecData* spec = firstSpec();
    return spec ? spec->weightUnit : 3;
}

// The stretch pushes the two items to opposite edges. The layouts take over ownership of the
// widgets passed in.
QWidget* TemporaryGoodsAddDialog::row(QWidget* left, QWidget* right) {
    auto* w = new QWidget;
    auto* r = new QHBoxLayout(w);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(0);
    r->addWidget(left);
    r->addStretch(1);
    if (right) r->addWidget(right);
    return w;
}

// Runs on every editor or printer change, so it has to be cheap to repeat and must not disturb
// typing. The form is replaced only when the item switches between count and weight; otherwise
// just the choices and the hold box are updated.
void TemporaryGoodsAddDialog::rebuild() {
    if (!editor_) return;
    store_goods::GoodsStruct& goods = editor_->goodsInfo;
    // A unit the cashier chose is kept; an unset one takes the default.
    if (!editor_->unitLs.isEmpty() && (!unitChosen_ || goods.unit.value_or(QString()).isEmpty()))
        goods.unit = t().checkstand.goodsItem.defaultUnit;
    // The form is made for its shape (a count or a weighed item) and set in
    // place on every answer: a field the cashier types in keeps its focus and
    // digits, an open select stays open.
    const bool weighed = goods.type == 2;
    if (!scroll_->widget() || weighed != formWeighed_) {
        // Focus is noted before the old form is taken out, since its widgets lose focus with it.
        // Only the name field gets focus back, on the new widget that buildForm() stores in name_.
        const QPointer<QWidget> focused = QApplication::focusWidget();
        const bool nameFocused = name_ && focused && name_->isAncestorOf(focused);
        QWidget* old = scroll_->takeWidget();
        // Deletion is deferred, because an event of a widget in the old form may still be on the
        // call stack.
        if (old) old->deleteLater();
        // These pointers belong to buttons of the old form, so they are dropped before buildForm()
        // adds the new ones.
        quickNotes_.clear();
        formWeighed_ = weighed;
        scroll_->setWidget(buildForm());
        if (nameFocused && name_) name_->field()->editor()->setFocus();
    }
    // Needs unitSelect_ and printerSelect_, so it has to follow the form's creation.
    refreshChoices();
    const bool desk = scope_ && scope_->read(settleCartTypeProvider)->state() == SettleCartType::kDesk;
    // Hiding the box leaves hold_ as it was.
    holdBox_->setVisible(desk);
    holdBox_->setValue(hold_);
}

// Fields start from goodsInfo, quantity_, printerId_ and note_ and write back on edits. That is
// how the cashier's entries survive when switching between count and weight throws the form away.
// Signals are connected after the initial value is given.
QWidget* TemporaryGoodsAddDialog::buildForm() {
    const auto& tr = t().checkstand.tempGoods;
    store_goods::GoodsStruct& goods = editor_->goodsInfo;
    const bool weighed = goods.type == 2;
    const QString unit = goods.unit.value_or(QString());
    auto* form = new QWidget;
    auto* col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto item = [](const QString& label, bool required, QWidget* child) {
        return new KeloFormItem({.label = label,
                                 .required = required,
                                 .width = kTempItemWidth,
                                 .height = kTempFieldHeight,
                                 .labelWidth = kTempLabelWidth,
                                 .margin = QMargins(0, 0, 0, 16)},
                                child);
    };
    const QSize fieldSize(kTempFieldWidth, kTempFieldHeight);

    // Row 1: name and the weighed switch.
    name_ = new KeloFormInput({.value = goods.name, .size = fieldSize, .placeholder = tr.enterPlaceholder,
                               .maxLength = 40, .showCounter = true});
    name_->setObjectName(QStringLiteral("tempGoodsName"));
    connect(name_->controller(), &KeloTextController::textChanged, this, [this](const QString& v) {
        if (editor_) editor_->goodsInfo.name = v;
    });
    auto* switchBox = new QWidget;
    switchBox->setFixedSize(kTempFieldWidth, kTempFieldHeight);
    auto* sb = new QHBoxLayout(switchBox);
    sb->setContentsMargins(0, 0, 0, 0);
    sb->addStretch(1);
    weighed_ = new KeloSwitch({.value = weighed, .alignment = Qt::AlignRight | Qt::AlignVCenter}, switchBox);
    weighed_->setObjectName(QStringLiteral("tempGoodsWeighed"));
    connect(weighed_, &KeloSwitch::changed, this, [this](bool) {
        // Deferred to the event loop because the handler replaces the form, and with it this
        // switch, while the switch is still emitting. The signal's bool is not used: the handler
        // flips goods.type itself, so one signal must mean one flip.
        QTimer::singleShot(0, this, [this] { handleWeightGoodsSwitchChange(); });
    });
    sb->addWidget(weighed_);
    col->addWidget(row(item(tr.name, true, name_), item(tr.weightGoods, true, switchBox)));

    // Row 2: the unit (weight unit of a weighed item) and the price.
    if (weighed) {
        // The weight units are fixed and are passed in here; refreshChoices() fills the options
        // only for a count item.
        unitSelect_ = new KeloFormSelect(
            {.options = tempWeightUnitOptions(), .value = weightUnit(), .size = fieldSize, .placeholder = tr.selectPlaceholder});
        connect(unitSelect_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            const qint64 code = v.toLongLong();
            // The code is copied out first and the change applied after the select has finished
            // its own signal handling.
            QTimer::singleShot(0, this, [this, code] { handleWeightUnitChange(code); });
        });
    } else {
        // The default unit the item starts with is offered too when the store's
        // names lack it (an English terminal's "ea" among Chinese names), so the
        // select shows the unit that will be saved.
        // The default unit is set once the store's names came: the select follows.
        unitSelect_ = new KeloFormSelect(
            {.value = unit, .size = fieldSize, .placeholder = tr.selectPlaceholder, .resetOnValueChange = true});
        connect(unitSelect_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            if (!editor_) return;
            editor_->goodsInfo.unit = v.toString();
            // From now on rebuild() keeps this unit instead of putting the default back, unless
            // the unit becomes empty.
            unitChosen_ = true;
        });
    }
    unitSelect_->setObjectName(QStringLiteral("tempGoodsUnit"));
    const std::optional<double> price = firstSpec() ? storeGoodsSpecPrice(firstSpec()->price) : std::nullopt;
    price_ = new KeloFormInput({.value = price ? keypadDropZero(*price) : QString(),
                                .size = fieldSize,
                                .placeholder = tr.enterPlaceholder,
                                .keyboardType = KeloInputType::numberDecimal,
                                .maxLength = 6});
    price_->setObjectName(QStringLiteral("tempGoodsPrice"));
    connect(price_->controller(), &KeloTextController::textChanged, this, [this](const QString& text) {
        // Looked up on each edit, since a pointer kept from when the form was built could outlive
        // the spec list it points into.
        store_goods::GoodsDetailSpecData* spec = firstSpec();
        if (!spec) return;
        // An erased price is no price: it is asked for again rather than saved as 0.
        spec->price = text.trimmed().isEmpty() ? Json(QString()) : Json(tempNumber(text));
    });
    col->addWidget(row(item(weighed ? tr.weightUnit : tr.goodsUnit, true, unitSelect_), item(tr.price, true, price_)));

    // Row 3: quantity or weight, and the kitchen printer.
    quantityInput_ = new KeloFormInput({.value = keypadDropZero(quantity_),
                                        .size = fieldSize,
                                        .placeholder = tr.enterPlaceholder,
                                        .keyboardType = KeloInputType::numberDecimal,
                                        .decimalDigits = weighed ? 3 : 2,
                                        .maxLength = 9});
    quantityInput_->setObjectName(QStringLiteral("tempGoodsQuantity"));
    connect(quantityInput_->controller(), &KeloTextController::textChanged, this, [this](const QString& text) {
        quantity_ = tempNumber(text);
        // syncing_ marks text written by syncWeightInputValue(), which must not count as typing.
        // Without it, a scale reading would suppress itself.
        if (!editor_ || editor_->goodsInfo.type != 2 || syncing_) return;
        // An overtyped reading is not applied again.
        suppressedReading_ = readingHeld_ ? std::optional(heldReading_) : std::nullopt;
    });
    // Starts disabled; refreshChoices() enables it as soon as there is a printer to choose.
    printerSelect_ = new KeloFormSelect(
        {.value = printerId_, .size = fieldSize, .placeholder = tr.noPrinter, .disabled = true});
    printerSelect_->setObjectName(QStringLiteral("tempGoodsPrinter"));
    connect(printerSelect_, &KeloFormSelect::changed, this,
            [this](const QVariant& v, const QVariant&) { printerId_ = v.toLongLong(); });
    col->addWidget(row(item(weighed ? t().checkstand.goodsDialog.weight : tr.quantity, true, quantityInput_),
                       item(tr.printer, false, printerSelect_)));

    // Cleared so that, with remarks off, appendQuickNote() sees null and returns.
    noteInput_ = nullptr;
    if (remarkOpen_) {
        auto* noteBox = new QWidget;
        auto* nb = new QVBoxLayout(noteBox);
        nb->setContentsMargins(0, 0, 0, 0);
        nb->setSpacing(8);
        noteInput_ = new KeloDialogRemarkInput({}, noteBox);
        noteInput_->setObjectName(QStringLiteral("tempGoodsNote"));
        noteInput_->setText(note_);
        connect(noteInput_, &KeloDialogRemarkInput::textChanged, this, [this](const QString& text) { note_ = text; });
        nb->addWidget(noteInput_);
        if (!defaultRemarks_.isEmpty()) {
            auto* strip = new QScrollArea(noteBox);
            strip->setFrameShape(QFrame::NoFrame);
            // The strip has a fixed width and hidden scroll bars, so notes that do not fit are
            // reached by dragging sideways.
            strip->setFixedSize(640, 30);
            strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            keloTouchScroll(strip);
            auto* chips = new QWidget;
            auto* cr = new QHBoxLayout(chips);
            cr->setContentsMargins(0, 0, 0, 0);
            cr->setSpacing(8);
            for (const QString& r : defaultRemarks_) {
                auto* b = new KeloButton({.type = KeloButtonType::outline, .text = r, .size = {quickNoteWidth(r), 30},
                                          .fontSize = 14},
                                         chips);
                connect(b, &KeloTapArea::tapped, this, [this, r] { appendQuickNote(r); });
                quickNotes_ << b;
                cr->addWidget(b);
            }
            cr->addStretch(1);
            strip->setWidget(chips);
            nb->addWidget(strip);
        }
        auto* noteItem = new KeloFormItem({.label = t().checkstand.shoppingBag.remark,
                                           .width = dialogWidth - 40,
                                           .height = 150,
                                           .labelWidth = kTempLabelWidth,
                                           .alignTop = true},
                                          noteBox);
        col->addWidget(noteItem);
    }
    col->addStretch(1);
    return form;
}

// Expects the form and the editor to exist, which rebuild() ensures. It touches neither the text
// fields nor the focus.
void TemporaryGoodsAddDialog::refreshChoices() {
    const auto& tr = t().checkstand.tempGoods;
    const store_goods::GoodsStruct& goods = editor_->goodsInfo;
    if (goods.type != 2) {
        // The default unit the item starts with is offered too when the store's
        // names lack it (an English terminal's "ea" among Chinese names), so the
        // select shows the unit that will be saved.
        const QString unit = goods.unit.value_or(QString());
        QList<KeloFormSelectOption> units;
        if (!unit.isEmpty() && !editor_->unitLs.contains(unit)) units.append({unit, unit});
        for (const QString& u : editor_->unitLs) units.append({u, u});
        unitSelect_->setOptions(units);
        unitSelect_->setValue(unit);
    }
    QList<KeloFormSelectOption> printers;
    if (scope_)
        for (const BrandPrinterList& p : scope_->read(printerLsRpProvider)->state())
            if (p.type == 0 && p.status == 1) printers.append({p.name, p.id});
    printerSelect_->setOptions(printers);
    printerSelect_->setPlaceholder(printers.isEmpty() ? tr.noPrinter : tr.selectPlaceholder);
    printerSelect_->setDisabled(printers.isEmpty());
}

// Adds the note directly after the existing text with no separator, cuts the result to the input's
// maximum length and puts the cursor at the end. The part of a note beyond the limit is dropped.
void TemporaryGoodsAddDialog::appendQuickNote(const QString& note) {
    if (!noteInput_) return;
    const QString text = QString(noteInput_->text() + note).left(KeloDialogRemarkInput::maxLength);
    noteInput_->setText(text);
    noteInput_->controller()->setSelection(KeloTextSelection::collapsed(int(text.size())));
    note_ = text;
}

// Starts the scale only for a weighed item with a device configured; otherwise it just records
// that nothing is open. Set goods.type before calling.
void TemporaryGoodsAddDialog::weightSerialPort() {
    if (!scope_ || !editor_) return;
    const WeighingSettings settings = scope_->read(weighingSettingsRpProvider)->state();
    scaleOpen_ = editor_->goodsInfo.type == 2 && settings.weightDevice != int(WeightDevice::none);
    if (!scaleOpen_) return;
    // Forgetting the held reading makes the first one after a start count as new, even if it
    // equals the last one before.
    readingHeld_ = false;
    heldReading_ = 0;
    scale_ = scope_->read(weighingScaleProvider);
    // The scale may still call back after the dialog is gone; the guarded pointer turns such a
    // reading into a no-op.
    QPointer<TemporaryGoodsAddDialog> self(this);
    scale_->start(settings, [self](double kg) {
        if (self) self->weightChange(kg);
    });
}

// scaleOpen_ tells whether a release is owed, so the destructor can call this even after the
// weighed switch has already closed the port.
void TemporaryGoodsAddDialog::closeWeightSerialPort() {
    if (!scaleOpen_) return;
    // The scale reports its own release failure to the crash reporter.
    if (scale_) scale_->release();
    scaleOpen_ = false;
}

// Readings come in kilograms and are compared in the unit shown. Those arriving while the dialog
// is hidden or the item is sold by count are dropped.
void TemporaryGoodsAddDialog::weightChange(double kilograms) {
    if (!isVisible() || !editor_ || editor_->goodsInfo.type != 2) return;
    const qint64 unit = weightUnit();
    const double w = convertWeightByUnit(kilograms, 3, unit);
    if (suppressedReading_ && *suppressedReading_ == w) return;
    // A different reading lifts the suppression for good. After 1.2 was overtyped, taking the
    // goods off gives 0, and a later 1.2 is applied again.
    suppressedReading_.reset();
    // A steady scale repeats its value; skipping repeats avoids rewriting and reselecting the
    // field each time. The raw reading is held, before continuous weighing subtracts anything.
    if (readingHeld_ && heldReading_ == w) return;
    heldReading_ = w;
    readingHeld_ = true;
    syncWeightInputValue(continuousWeighingValue(unit, w));
}

// With continuous weighing the goods already in the bag stay on the scale, so their weight is
// subtracted. In unit 3, a reading of 1.2 with bag lines of 0.5 in unit 3 and 300 in unit 0 gives
// 1.2 - 0.8 = 0.4. A reading at or below the total gives 0, never a negative weight.
double TemporaryGoodsAddDialog::continuousWeighingValue(qint64 unit, double weight) const {
    const bool continuous = scope_ && scope_->read(globalNotifierRiver)->cashSettings.continuousWeighing;
    if (!continuous || !sale_) return weight;
    double total = 0;
    for (const GoodsCartStruct& line : sale_->shoppingBagList)
        total = Decimal::getPrecisionNum(Number(total + convertWeightByUnit(line.weightValue, line.weightUnit, unit)), 3);
    return weight > total ? Decimal::getPrecisionNum(Number(weight - total), 3) : 0;
}

void TemporaryGoodsAddDialog::syncWeightInputValue(double weight) {
    quantity_ = weight;
    syncing_ = true;
    if (quantityInput_) {
        const QString text = keypadDropZero(weight);
        // The whole text is selected, so the next key typed replaces the weight instead of adding
        // digits to it.
        quantityInput_->controller()->setValue({text, KeloTextSelection{0, int(text.size())}});
    }
    syncing_ = false;
}

void TemporaryGoodsAddDialog::handleWeightGoodsSwitchChange() {
    if (!editor_) return;
    store_goods::GoodsStruct& goods = editor_->goodsInfo;
    // The type has to change before the calls below: weightSerialPort() opens only for type 2, and
    // rebuild() compares the type with the form's current shape.
    goods.type = goods.type == 2 ? 0 : 2;
    suppressedReading_.reset();
    readingHeld_ = false;
    if (goods.type == 2) weightSerialPort();
    else closeWeightSerialPort();
    rebuild();
}

void TemporaryGoodsAddDialog::handleWeightUnitChange(qint64 code) {
    if (!firstSpec()) return;
    // The old unit is read before it is overwritten, because the conversions below all start from
    // it.
    const qint64 old = weightUnit();
    if (code == old) return;
    // Remembered readings move to the new unit as well, so the next identical reading still
    // matches. A held 1.2 in unit 3 becomes 2.4 in unit 2, just as weightChange() will compute it
    // for 1.2 kilograms.
    if (readingHeld_) heldReading_ = convertWeightByUnit(heldReading_, old, code);
    if (suppressedReading_) suppressedReading_ = convertWeightByUnit(*suppressedReading_, old, code);
    firstSpec()->weightUnit = code;
    const double converted = convertWeightByUnit(quantity_, old, code);
    rebuild();
    // Written as a sync so the converted figure is not mistaken for typing: 0.5 in unit 2 becomes
    // 250 in unit 0.
    syncWeightInputValue(converted);
}

// Checks run from the top of the form down and stop at the first failure with a toast. saving_ is
// set only once they have passed, so a refused attempt does not block the next one, while a second
// tap during saving is ignored.
void TemporaryGoodsAddDialog::confirm() {
    if (!editor_ || !sale_ || saving_) return;
    const auto& tr = t().checkstand.tempGoods;
    store_goods::GoodsStruct& goods = editor_->goodsInfo;
    const bool weighed = goods.type == 2;
    const QString specWord = goods.hasSpec == 1 ? tr.specLabel : QString();
    auto refuse = [this](const QString& text) { KeloNavigator::showToast(this, text); };
    if (goods.name.isEmpty()) return refuse(tr.nameRequired);
    if (!weighed && goods.unit.value_or(QString()).isEmpty()) return refuse(tr.unitRequired);
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(quantity_ > 0)) return refuse(weighed ? tr.weightRequired(specWord) : tr.quantityRequired);
    // The typed text is checked as well as the number, because "3.0" parses to 3 and would pass
    // the whole-number test.
    const QString typed = quantityInput_ ? quantityInput_->text() : QString();
    if (!weighed && (typed.contains(u'.') || std::floor(quantity_) != quantity_)) return refuse(tr.integerQuantityOnly);
    const QList<store_goods::GoodsDetailSpecData> specs = goods.spec.value_or(QList<store_goods::GoodsDetailSpecData>{});
    for (const store_goods::GoodsDetailSpecData& s : specs)
        if (!storeGoodsSpecPrice(s.price)) return refuse(tr.priceRequired(specWord));
    // This is the spec's own weight field, not the quantity entered in the form, and it is checked
    // for count items too.
    for (const store_goods::GoodsDetailSpecData& s : specs)
        if (!s.weight || *s.weight <= 0) return refuse(tr.weightRequired(specWord));

    goods.storeId = storeId_;
    goods.isTempGoods = true;
    saving_ = true;
    auto* stack = KeloRouteStack::primary();
    if (stack) stack->showLoading(tr.saving);
    QPointer<TemporaryGoodsAddDialog> self(this);
    // Shared ending for each outcome. The loading overlay belongs to the route stack, so it is
    // hidden before checking whether the dialog still exists.
    auto stop = [self, stack](const QString& message = {}) {
        if (stack) stack->hideLoading();
        if (!self) return;
        self->saving_ = false;
        if (!message.isEmpty()) KeloNavigator::showToast(self, message);
    };
    editor_->handleStoreGoodsSubmit(QStringLiteral("add"), true).then(this, [self, stop](qint64 id) {
        // A refused creation was shown by the client; a second save answers 0.
        if (!self || id <= 0 || !self->sale_ || !self->sale_->menuDatabase) return stop();
        KeloMenuDatabase* menu = self->sale_->menuDatabase;
        QList<qint64> ids = menu->localizeTempGoodsIdsGet();
        // The id is stored before the detail is requested, so a failed request does not lose the
        // goods just created.
        ids.append(id);
        menu->localizeTempGoodsIdsSet(ids);
        const Json::Object query{{QStringLiteral("channel"), Json(QStringLiteral("0"))}, {QStringLiteral("id"), Json(id)}};
        self->sale_->checkstandApi.goodsDetailGet(query, false).then(self, [self, stop](const ApiOutcome<GoodsDetailInterface>& r) {
            if (!self) return stop();
            const GoodsDetailInterface* a = r.taken();
            if (!a || !a->data) {
                // The goods exists and is remembered; the cashier may add it from the menu.
                const Refusal* refused = r.refusal();
                return stop(refused && !refused->message.isEmpty() ? refused->message
                                                                   : t().checkstand.goodsPanel.addToCartFailed);
            }
            self->finishAdd(*a->data);
            stop();
        });
    });
}

// Takes its own copy of the detail. The cache is filled first, and the copy is then reshaped into
// the single spec the cashier entered.
void TemporaryGoodsAddDialog::finishAdd(GoodsDetailModel data) {
    if (!sale_ || !sale_->menuDatabase || !editor_) return;
    KeloMenuDatabase* menu = sale_->menuDatabase;
    // Later lookups of this goods hit the cache on both channels.
    menu->setGoodsDetail(0, data);
    menu->setGoodsDetail(2, data);
    const store_goods::GoodsDetailSpecData* tmpl = firstSpec();
    // Dividing by 10.0 rather than 10 keeps the fraction: 95 becomes 9.5.
    const GoodsOptions opt = GoodsUtils::selectedOptInitCalculator(data, data.discountRights / 10.0);
    GoodsDetailSpecData spec;
    // Price and weight unit come from the form's goods in the editor, not from the fetched detail.
    spec.price = tmpl ? storeGoodsSpecPrice(tmpl->price).value_or(0) : 0;
    spec.weightUnit = tmpl ? tmpl->weightUnit : 3;
    spec.packingFee = 0;
    spec.specId = 0;
    spec.stock = 9999;
    spec.stockType = 0;
    spec.recommend = 0;
    spec.showStock = 0;
    // No special price applies to a custom item.
    spec.memberPrice.memberPriceUsable = false;
    spec.memberPrice.disableShow = true;
    spec.memberCardPrice.hasMemberCard = true;
    spec.balanceEquityPrice.hasBalance = true;
    spec.friendsPrice.hasFriendsPrice = true;
    data.spec = QList<GoodsDetailSpecData>{spec};
    data.attributeList = opt.attributeList;
    data.ingredientList = opt.ingredientList;
    data.goodsKey = opt.goodsKey;
    data.isSoldOut = opt.isSoldOut;
    // Both data.spec and selectedSpecs hold copies, so spec has to be complete before either is
    // assigned.
    data.selectedSpecs = spec;
    data.selectedAttrs = opt.selectedAttrs;
    data.selectedIngreds = opt.selectedIngreds;
    data.selectMutualRules = opt.selectMutualRules;
    data.selectMutualRulesArr = opt.selectMutualRulesArr;
    data.waitCall = hold_;
    sale_->goodsDetail = data;
    // Takes no arguments and works on the notifier's state, so goodsDetail has to be set first.
    sale_->handleSelectedPricesCalc();
    const bool weighed = data.type == 2;
    if (weighed) sale_->goodsWeight = quantity_;
    // Worked out now, with the note copied beside it, because the continuation below runs after
    // data has gone out of scope. It is the key under which the remark is stored.
    const QString uuid = GoodsUtils::uuidCalculator(data, storeId_, 0).uuid;
    const QString note = note_;
    QPointer<TemporaryGoodsAddDialog> self(this);
    AddToBagOptions o;
    o.cb = [](const BaseApiModel&) {};
    // A weighed item is added as one piece with its weight in goodsWeight. For a count, confirm()
    // has already refused fractions, so the cast drops nothing.
    o.addNum = weighed ? 1 : qint64(quantity_);
    o.printerId = printerId_;
    o.isTempGoods = true;
    sale_->handleAddToShoppingBag(o).then(this, [self, note, uuid](const std::optional<BaseApiModel>&) {
        if (!self) return;
        if (self->scope_) self->scope_->read(orderRemarkConfigRpProvider)->set(note, uuid);
        // The result 1 tells an added item from a cancel, which pops without a value.
        KeloNavigator::pop(self, 1);
    });
}

// The scope is taken from the calling widget and handed to the dialog, so both work with the same
// notifiers. The future delivers the dialog's result once it closes.
Future<DialogResult> openTemporaryGoodsAddDialog(const QWidget* from) {
    return toDialogResult(KeloNavigator::showDialog(from, new TemporaryGoodsAddDialog(tempGoodsScope(from))));
}

}  // namespace kelo

#include "moc_temporary_goods_add_dialog.cpp"
