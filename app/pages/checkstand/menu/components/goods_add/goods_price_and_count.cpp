/*
 * Lays out a fixed-width column with two price rows, a box for the count or the weight, and a
 * keypad, and keeps them in step with a snapshot of values from the host. A key goes to the field
 * named by active_, which focus reports keep up to date, and is turned into new text by a rule for
 * that field. Edits of the count and the reductions leave as signals, while the weight goes
 * straight to CheckStandNotifier. Results come back through setValues(), which overwrites a field
 * just where it disagrees with the state. For weighed goods a scale writes into the same weight
 * field, so its readings take the path of typed weights.
 */
#include "pages/checkstand/menu/components/goods_add/goods_price_and_count.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "services/weighing/weighing_scale.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kPanelGrey{0xE7, 0xE9, 0xEE};
const QColor kPanelHighlight{0xDA, 0xDE, 0xFF};

// The rounded box around each row of the panel.
class PcPriceWrapper : public QWidget {
public:
    PcPriceWrapper(int width, int height, QWidget* parent) : QWidget(parent) { setFixedSize(width, height); }
    // Skips the repaint when nothing flips, as refreshTexts() calls this on every focus report and
    // every new set of values.
    void setHighlighted(bool on) {
        if (on == highlighted_) return;
        highlighted_ = on;
        update();
    }
    bool highlighted() const { return highlighted_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, rect(), 4, highlighted_ ? kPanelHighlight : kPanelGrey);
    }

private:
    bool highlighted_ = false;
};

// Maps 0 to an empty text, so a reduction that is not set opens as a blank field, the same look
// setValues() gives it when both reductions are zero.
QString pcNumberText(double v) { return v == 0 ? QString() : keypadDropZero(v); }

}  // namespace

GoodsPriceAndCount::GoodsPriceAndCount(ProviderScope* scope, const PriceAndCountValues& values, QWidget* parent)
    : QWidget(parent), scope_(scope), values_(values) {
    // Without a scope sale_ stays null: weight edits then reach no notifier, and startScale()
    // returns at once.
    if (scope_) sale_ = scope_->read(checkStandNotifierRiver);
    busyTimer_ = new QTimer(this);
    // Single shot, and start() on a running timer begins it anew, so the busy window is counted
    // from the latest key press, not the first.
    busyTimer_->setSingleShot(true);
    busyTimer_->setInterval(timings_.keypadBusy);
    connect(busyTimer_, &QTimer::timeout, this, [this] { busy_ = false; });
    // Gives the keys a target before any focus report has come in.
    active_ = values_.goodsType == 2 ? weightField : countField;
    lastReading_ = values_.weight;
    setFixedWidth(columnWidth);
    // Has to run before startScale(): readings are written to weightCtrl_, which countBox()
    // creates.
    build();
    startScale();
}

GoodsPriceAndCount::~GoodsPriceAndCount() { releaseScale(); }

// Null means the field was not built: the count of weighed goods, the weight of counted goods, or
// a reduction that is hidden or unsupported. insert() relies on this to drop the key.
KeloTextController* GoodsPriceAndCount::controllerOf(const QString& field) const {
    if (field == countField) return stepper_ ? stepper_->controller() : nullptr;
    if (field == weightField) return weightCtrl_;
    if (field == reduceField) return reduceCtrl_;
    if (field == discountField) return discountCtrl_;
    return nullptr;
}

void GoodsPriceAndCount::build() {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    const auto& tr = t().checkstand.goodsDialog;
    // Without reduction fields a price box takes the whole column; with them each row is shared by
    // two boxes of 140.
    const bool wide = !values_.showReduction;
    auto addRow = [&](QWidget* price, const QString& reductionKind) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(price);
        if (values_.showReduction) row->addWidget(reductionBox(reductionKind));
        row->addStretch(1);
        col->addLayout(row);
    };
    addRow(priceRow(tr.unitPrice, &unitPrice_, wide), reduceField);
    addRow(priceRow(tr.currentPrice, &salePrice_, wide), discountField);
    col->addWidget(countBox());
    col->addWidget(keypad());
    col->addStretch(1);
    // Needs the boxes built above: countBox() sets one of weightField_ and stepper_, and keypad()
    // sets keypadBox_. The proxy makes a click between the keys land in the editor of that field;
    // focusReport() moves it later.
    QWidget* first = weightField_ ? static_cast<QWidget*>(weightField_) : (stepper_ ? stepper_->field() : nullptr);
    if (auto* f = qobject_cast<KeloTextField*>(first)) keypadBox_->setFocusProxy(f->editor());
    refreshTexts();
}

// Hands the amount label back through the pointer and leaves it empty; refreshTexts() fills it, so
// the box itself holds no price.
QWidget* GoodsPriceAndCount::priceRow(const QString& label, QLabel** amount, bool wide) {
    auto* box = new PcPriceWrapper(wide ? columnWidth : 140, 52, this);
    *amount = keloLabel({}, 14, 600, KeloColor::text, box);
    QLabel* caption = keloLabel(label, wide ? 13 : 12, 600, KeloColor::text, box);
    if (wide) {
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(6);
        row->addWidget(caption);
        row->addStretch(1);
        (*amount)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(*amount);
    } else {
        // Beside a reduction field the caption goes over the amount, so both
        // fit the narrow box in either language.
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(10, 6, 10, 6);
        col->setSpacing(2);
        col->addWidget(caption);
        col->addWidget(*amount);
    }
    return box;
}

// The kind serves as object name prefix, as key in reduceBoxes_ and selections_, and as argument
// of reductionChanged(). For weighed goods or a pre-order desk no controller is made, so
// controllerOf() gives null for both kinds and setValues() passes over them.
QWidget* GoodsPriceAndCount::reductionBox(const QString& kind) {
    const bool reduce = kind == reduceField;
    const auto& tr = t().checkstand.cashDiscount;
    auto* box = new PcPriceWrapper(140, 52, this);
    box->setObjectName(kind + QStringLiteral("Box"));
    reduceBoxes_.insert(kind, box);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(10, 4, 6, 4);
    col->setSpacing(0);
    col->addWidget(keloLabel(reduce ? tr.reduce : tr.discount, 12, 600, KeloColor::text, box));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addStretch(1);
    const bool weighed = values_.goodsType == 2;
    if (weighed || values_.preOrderDesk) {
        // Reductions are not offered here; a tap says why.
        auto* blank = new KeloTapArea(box);
        blank->setObjectName(kind + QStringLiteral("Unsupported"));
        blank->setFixedSize(62, 26);
        // Weighed goods win when both reasons hold: the toast then names the weight, not the
        // pre-order desk.
        connect(blank, &KeloTapArea::tapped, this, [this, weighed] {
            const auto& d = t().checkstand.goodsDialog;
            KeloNavigator::showToast(this, weighed ? d.reduceUnsupportedForWeight : d.reduceUnsupportedForPreorder);
        });
        row->addWidget(blank);
    } else {
        // The opening text is set in the constructor, before textChanged is connected below, so
        // showing an existing reduction does not report it as an edit.
        auto* ctrl = new KeloTextController(pcNumberText(reduce ? values_.reduceAmount : values_.discountRate), this);
        auto* field = new KeloTextField({.controller = ctrl,
                                         .keypadField = true,
                                         .textInputAction = KeloInputAction::done,
                                         .fontSize = 16,
                                         .fontWeight = 600,
                                         .textAlign = Qt::AlignRight,
                                         .readOnly = true},
                                        box);
        field->setObjectName(kind + QStringLiteral("Input"));
        field->setFixedSize(62, 26);
        row->addWidget(field);
        (reduce ? reduceCtrl_ : discountCtrl_) = ctrl;
        (reduce ? reduceInput_ : discountInput_) = field;
        watchFocus(field, kind);
        connect(ctrl, &KeloTextController::textChanged, this, [this, kind](const QString& text) {
            emit reductionChanged(kind, text);
        });
    }
    QLabel* suffix = keloLabel(reduce ? CurrencyFormat::symbolByRef(scope_) : tr.discountUnit, 12, 400,
                               KeloColor::secondaryText, box);
    suffix->setMinimumWidth(30);
    suffix->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(suffix);
    col->addLayout(row);
    return box;
}

// Builds either the weight field or the stepper, by goods type. The pointer of the other stays
// null, and the rest of the class tests these pointers rather than the type.
QWidget* GoodsPriceAndCount::countBox() {
    const auto& tr = t().checkstand.goodsDialog;
    auto* box = new PcPriceWrapper(columnWidth, 108, this);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(12, 0, 12, 0);
    col->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    if (values_.goodsType == 2) {
        top->addWidget(keloLabel(tr.weight, 14, 600, KeloColor::text, box));
        top->addStretch(1);
        weightCtrl_ = new KeloTextController(keypadDropZero(values_.weight), this);
        weightField_ = new KeloTextField({.controller = weightCtrl_,
                                          .keypadField = true,
                                          .fontSize = 18,
                                          .fontWeight = 600,
                                          .textAlign = Qt::AlignRight,
                                          .autofocus = true,
                                          .readOnly = true},
                                         box);
        weightField_->setObjectName(QStringLiteral("weightInput"));
        weightField_->setFixedSize(62, 36);
        top->addWidget(weightField_);
        top->addWidget(keloLabel(CheckStandNotifier::weightUnitText(values_.weightUnit.value_or(-1)), 14, 400,
                                 KeloColor::text, box));
        watchFocus(weightField_, weightField);
        connect(weightCtrl_, &KeloTextController::textChanged, this, &GoodsPriceAndCount::weightTextChanged);
    } else {
        top->addWidget(keloLabel(tr.quantity, 14, 600, KeloColor::text, box));
        top->addStretch(1);
        // A goods without a maxCount gets 99999 as the stepper's upper limit, while insert()
        // passes the missing limit on to quantityKeyInsert() as it is.
        stepper_ = new KeloAddAndMinus({.value = int(values_.count),
                                        .max = int(values_.maxCount.value_or(99999)),
                                        .min = int(values_.startQuantity),
                                        .editable = true,
                                        .showValue = true},
                                       box);
        stepper_->setObjectName(QStringLiteral("countStepper"));
        top->addWidget(stepper_);
        // Just the kind "change" carries a number. Other kinds go out with nullopt, so the
        // receiver has to work from the kind and its own count.
        connect(stepper_, &KeloAddAndMinus::changed, this, [this](const QString& kind, int value) {
            emit countChanged(kind, kind == u"change" ? std::optional<qint64>(value) : std::nullopt);
        });
        // The stepper bypasses watchFocus(): its loss of focus is reported at once, and it has no
        // entry in selections_, which is why insert() checks for null there.
        connect(stepper_, &KeloAddAndMinus::focusChanged, this,
                [this](bool has) { focusReport(countField, has); });
    }
    col->addLayout(top, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(keloLabel(tr.subtotal, 14, 600, KeloColor::text, box));
    bottom->addStretch(1);
    subtotal_ = keloLabel({}, 24, 600, KeloColor::accent, box);
    subtotal_->setObjectName(QStringLiteral("subtotal"));
    bottom->addWidget(subtotal_);
    col->addLayout(bottom, 1);
    return box;
}

QWidget* GoodsPriceAndCount::keypad() {
    auto* box = new PcPriceWrapper(columnWidth, 214, this);
    // A key press leaves the focus (and so the selection) on the active
    // field: the keys take no focus, and a click here goes to the field.
    box->setFocusPolicy(Qt::ClickFocus);
    keypadBox_ = box;
    auto* flow = new KeloFlowLayout(box, 6, 4);
    flow->setContentsMargins(5, 8, 5, 8);
    // Each word is the text handed to pressKey() and the end of the object name, as in "key_7";
    // the delete key swaps its label for an icon but keeps its word.
    const QStringList keyTexts = QStringLiteral("1 2 3 4 5 6 7 8 9 0 . del").split(u' ');
    for (const QString& k : keyTexts) {
        KeloKeyboardKeySpec spec{.label = k, .size = {84, 44}, .fontSize = 20};
        if (k == keypadDeleteKey) {
            spec.label.clear();
            spec.icon = KeloIcon::deleteBlack;
            spec.iconSize = 22;
        }
        auto* key = new KeloKeyboardKey(spec, box);
        key->setObjectName(QStringLiteral("key_") + k);
        keys_.insert(k, key);
        flow->addWidget(key);
        connect(key, &KeloTapArea::tapped, this, [this, k] { pressKey(k); });
    }
    return box;
}

// Derives everything from values_ and active_ and writes to no input field, so it can be called
// after any change without starting an edit.
void GoodsPriceAndCount::refreshTexts() {
    const QString unit = values_.goodsType == 2
                             ? u'/' + CheckStandNotifier::weightUnitText(values_.weightUnit.value_or(-1))
                             : QString();
    unitPrice_->setText(CurrencyFormat::formatByRef(scope_, Number(values_.plainPrice)) + unit);
    salePrice_->setText(CurrencyFormat::formatByRef(scope_, Number(values_.salePrice)));
    subtotal_->setText(CurrencyFormat::symbolByRef(scope_) + Decimal::dropZero(Number(values_.subtotal)));
    // One reduction is enough to light both boxes: with reduceAmount 5 and discountRate 0 the
    // discount box is highlighted too.
    const bool anyReduction = values_.reduceAmount > 0 || values_.discountRate > 0;
    // The cast holds because reductionBox() puts PcPriceWrapper objects into this map; a box of
    // another class must not be added to it.
    for (QWidget* b : reduceBoxes_) static_cast<PcPriceWrapper*>(b)->setHighlighted(anyReduction);
    // The point is no key of a quantity.
    if (auto* dot = keys_.value(QStringLiteral(".")))
        dot->setProperty("keloUnavailable", active_ == countField);
}

// Reports a gain of focus at once but a loss after a delay, and then asks the editor again. Focus
// that went away and came back in the meantime is thus reported as a gain, not as leaving the
// field.
void GoodsPriceAndCount::watchFocus(KeloTextField* field, const QString& key) {
    QPointer<KeloTextField> guard(field);
    selections_.insert(key, new KeypadFocusSelection(field, field->controller()));
    connect(field, &KeloTextField::focusChanged, this, [this, guard, key](bool has) {
        if (!guard) return;
        if (has) {
            focusReport(key, true);
            return;
        }
        // With this as context the call is dropped if the panel is destroyed first. A panel hidden
        // by then reports nothing, so closing it does not emit reductionLeft() from here.
        QTimer::singleShot(timings_.focusLossDelay, this, [this, guard, key] {
            if (guard && isVisible()) focusReport(key, guard->editorHasFocus());
        });
    });
}

// A loss counts just while the field is still the active one. Going from the reduce to the
// discount field, the gain sets active_ to the discount first; the delayed loss of the reduce
// field then matches nothing, so reductionLeft() is not emitted for a move between the two.
void GoodsPriceAndCount::focusReport(const QString& field, bool hasFocus) {
    if (hasFocus) {
        active_ = field;
        QWidget* input = field == countField ? static_cast<QWidget*>(stepper_ ? stepper_->field() : nullptr)
                         : field == weightField ? weightField_
                         : field == reduceField ? reduceInput_
                                                : discountInput_;
        if (auto* f = qobject_cast<KeloTextField*>(input); keypadBox_ && f) keypadBox_->setFocusProxy(f->editor());
    } else if (active_ == field && !busy_) {
        active_.clear();
        if (field == reduceField || field == discountField) emit reductionLeft();
    }
    refreshTexts();
}

// Ignores a key when no field is active, and the point while the count is; the property set in
// refreshTexts() marks that key, this check enforces it.
void GoodsPriceAndCount::pressKey(const QString& key) {
    if (active_.isEmpty() || (active_ == countField && key == u".")) return;
    // Set before the edit, so a focus loss that the edit itself sets off already falls in the busy
    // window.
    busy_ = true;
    busyTimer_->start();
    insert(active_, key);
}

// Applies one key to the text and selection of a field by that field's own rule. The rule decides
// whether the key is accepted: without a result the text and caret stay as they were and
// afterKey() is not called.
void GoodsPriceAndCount::insert(const QString& field, const QString& key) {
    KeloTextController* ctrl = controllerOf(field);
    if (!ctrl) return;
    if (KeypadFocusSelection* selection = selections_.value(field)) selection->beforeKey();
    // Read after beforeKey(), so that whatever it does to the selection is part of the edit.
    const KeypadEdit edit{ctrl->text(), ctrl->selection().base, ctrl->selection().extent};
    std::optional<KeypadResult> r;
    if (field == countField) r = quantityKeyInsert(edit, key, values_.maxCount);
    else if (field == weightField) r = weightKeyInsert(edit, key);
    else if (field == reduceField) r = reductionKeyInsert(edit, key, 2, values_.plainPrice);
    else if (field == discountField) r = reductionKeyInsert(edit, key, 1, 10);
    if (!r) return;
    ctrl->setValue({r->text, KeloTextSelection::collapsed(r->caret)});
    if (KeypadFocusSelection* selection = selections_.value(field)) selection->afterKey();
}

// Runs for a change of the weight text from any source: a key, the scale or setValues(). The
// number is parsed now and sent on the next turn of the event loop; weightsInFlight_ counts those
// still waiting, so after two quick changes it is 2 and setValues() leaves the field alone until
// both are sent.
void GoodsPriceAndCount::weightTextChanged(const QString& text) {
    // The engine takes the weight as a task of its own, after the field's change.
    const double weight = keypadNumber(text);
    // The notifier may be gone by the time the call runs; the guarded pointer is then null and the
    // weight is dropped.
    QPointer<CheckStandNotifier> sale = sale_;
    ++weightsInFlight_;
    QTimer::singleShot(0, this, [this, sale, weight] {
        // Lowered before the call, so a setValues() made from inside handleGoodsWeightChange() no
        // longer treats this weight as on its way.
        --weightsInFlight_;
        if (sale) sale->handleGoodsWeightChange(weight);
    });
}

// Stores the new values before touching any field, so slots set off by the writes below already
// see them. The weight is written back just when a scale is in use (canWeight_), it changed since
// the last call and the field reads differently.
void GoodsPriceAndCount::setValues(const PriceAndCountValues& values) {
    const PriceAndCountValues old = values_;
    values_ = values;
    // Readings come faster than the state's debounced notice: while the field
    // has a newer weight on its way, the notice's weight is already stale, and
    // writing it back would start the two chasing each other.
    if (canWeight_ && weightCtrl_ && weightsInFlight_ == 0 && values.weight != old.weight &&
        keypadNumber(weightCtrl_->text()) != values.weight)
        weightCtrl_->setText(keypadDropZero(values.weight));
    if (stepper_ && stepper_->count() != values.count) stepper_->setValue(int(values.count));
    if (values.showReduction && reduceCtrl_ && discountCtrl_) {
        // Blanks both fields even if the old values were zero too, so a text that led to no
        // reduction does not stay behind.
        if (values.discountRate == 0 && values.reduceAmount == 0) {
            if (!reduceCtrl_->text().isEmpty()) reduceCtrl_->setText({});
            if (!discountCtrl_->text().isEmpty()) discountCtrl_->setText({});
        } else if (values.discountRate != old.discountRate || values.reduceAmount != old.reduceAmount) {
            // The field being typed into keeps the cashier's text while it reads the same.
            if (keypadNumber(discountCtrl_->text()) != values.discountRate)
                discountCtrl_->setText(keypadDropZero(values.discountRate));
            if (keypadNumber(reduceCtrl_->text()) != values.reduceAmount)
                reduceCtrl_->setText(keypadDropZero(values.reduceAmount));
        }
    }
    refreshTexts();
}

// Unit 0 is grams and unit 2 is 500 g; others, and a missing unit, keep the kilograms. A reading
// of 1.25 gives 1250 for unit 0, 2.5 for unit 2 and 1.25 for unit 1.
double GoodsPriceAndCount::kilogramsToUnit(double kilograms, std::optional<qint64> unit) {
    if (unit == 0) return cartNum(DecimalMethod::multi, kilograms, 1000);
    if (unit == 2) return cartNum(DecimalMethod::multi, kilograms, 2);
    return kilograms;
}

// Lines may be in different units, so each goes through grams first: units 1 and 3 count as 1000
// g, unit 2 as 500 g, the rest as grams. A line of 3 in unit 2 is 1500 g, which adds 1.5 to a sum
// in unit 1.
double GoodsPriceAndCount::bagWeightInUnit(const CheckStandNotifier& sale, std::optional<qint64> unit) {
    double sum = 0;
    for (const GoodsCartStruct& line : sale.shoppingBagList) {
        double grams = line.weightValue;
        if (line.weightUnit == 1 || line.weightUnit == 3) grams = line.weightValue * 1000;
        else if (line.weightUnit == 2) grams = line.weightValue * 500;
        double inUnit = grams;
        if (unit == 1 || unit == 3) inUnit = grams / 1000;
        else if (unit == 2) inUnit = grams / 500;
        sum = cartNum(DecimalMethod::add, sum, inUnit);
    }
    return sum;
}

// Does nothing for counted goods or when no device is set. canWeight_ then also records that this
// panel took the scale, which releaseScale() checks.
void GoodsPriceAndCount::startScale() {
    if (!scope_ || values_.goodsType != 2) return;
    const WeighingSettings settings = scope_->read(weighingSettingsRpProvider)->state();
    canWeight_ = settings.weightDevice != int(WeightDevice::none);
    if (!canWeight_) return;
    // Read once, so a change of this setting while the panel is open has no effect on it.
    continuousWeighing_ = scope_->read(globalNotifierRiver)->cashSettings.continuousWeighing;
    // A first reading equal to the weight already shown counts as a repeat and does not touch the
    // field.
    lastReading_ = values_.weight;
    scale_ = scope_->read(weighingScaleProvider);
    // A reading delivered after the panel is destroyed finds a null pointer and is ignored.
    QPointer<GoodsPriceAndCount> self(this);
    scale_->start(settings, [self](double kg) {
        if (self) self->onScaleWeight(kg);
    });
}

// Writes a new reading into the weight field, from where weightTextChanged() passes it on. While
// the panel is hidden it returns before lastReading_ is updated, so the same weight still counts
// as new once the panel shows again.
void GoodsPriceAndCount::onScaleWeight(double kilograms) {
    if (!canWeight_ || !weightCtrl_ || !isVisible()) return;
    const double w = kilogramsToUnit(kilograms, values_.weightUnit);
    // Compares what the scale reports, before the bag is subtracted. A steady scale therefore does
    // not overwrite a weight the cashier typed in the meantime.
    if (w == lastReading_) return;
    lastReading_ = w;
    QString text = keypadDropZero(w);
    if (continuousWeighing_ && sale_) {
        // When weighing continuously, goods already in the bag are taken to be still on the scale.
        // In unit 0, a reading of 1.5 kg is 1500; with 600 in the bag the field gets 900, and with
        // 1600 it gets 0, not a negative weight.
        const double inBag = bagWeightInUnit(*sale_, values_.weightUnit);
        text = w > inBag ? keypadDropZero(cartNum(DecimalMethod::subt, w, inBag)) : QStringLiteral("0");
    }
    weightCtrl_->setText(text);
    // Leaves the whole reading selected, and insert() hands that selection to weightKeyInsert()
    // with the next key.
    weightCtrl_->selectAll();
}

// A panel that took no scale releases none. Clearing canWeight_ first makes a second call do
// nothing and lets onScaleWeight() turn away readings that still come in.
void GoodsPriceAndCount::releaseScale() {
    if (!canWeight_ || !scale_) return;
    canWeight_ = false;
    scale_->release();
}

}  // namespace kelo

#include "moc_goods_price_and_count.cpp"
