/*
 * Sells an item that has no catalogue goods: a button opens a dialog where the unit price and the
 * count are keyed in, and the sale state turns them into a cart line. A key goes from the keypad
 * through pressKey to the controller of the active field; the change signals of price and count
 * then update the subtotal, and refresh copies the dialog's state to its widgets. Which field is
 * active follows the focus, with a delay that lets a keypad press keep it. The controllers must
 * exist before the cards that use them, and all the cards before the first calculation.
 */
#include "pages/checkstand/menu/components/open_item/unnumbered_goods_add_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/menu/components/open_item/open_item_keypad.h"
#include "pages/checkstand/menu/menu_neighbours.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kOpenItemPanelGrey{0xF2, 0xF3, 0xF5};

// A white card of a fixed size, as the dialog's rows are drawn.
class OpenItemCard : public QWidget {
public:
    OpenItemCard(int width, int height, QWidget* parent) : QWidget(parent) { setFixedSize(width, height); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, QRectF(rect()), 4, KeloColor::white);
    }
};

// The dialog's light grey panel inside the frame.
class OpenItemPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, QRectF(rect()), 8, kOpenItemPanelGrey);
    }
};

// A null widget, or one outside any scope, gets the root scope. The code below still tests the
// result for null.
ProviderScope* openItemScope(const QWidget* w) {
    ProviderScope* s = w ? ProviderScope::of(w) : nullptr;
    return s ? s : ProviderScope::root();
}

double openItemNumber(const QString& text) { return keypadNumber(text); }

QString openItemMoneyText(double value) { return Decimal::dropZero(Number(value)); }

}  // namespace

// ---- Entry button ----

UnNumberedGoodsAddWidget::UnNumberedGoodsAddWidget(QWidget* parent)
    : CsInletButton(KeloIcon::add, QStringLiteral("dark"), t().widgets.inletButtons.unnumberedGoods, parent) {
    setObjectName(QStringLiteral("UnNumberedGoodsAddWidget"));
    bindTexts(this, [this](const Translations& tr) { setCaption(tr.widgets.inletButtons.unnumberedGoods); });
    // The scope is looked up at the tap and not kept from the constructor, since the button can be
    // placed under its page later. The dialog gets the settings as they stand at that moment.
    connect(this, &KeloTapArea::tapped, this, [this] {
        ProviderScope* scope = openItemScope(this);
        if (!scope) return;
        openUnNumberedGoodsAddDialog(this, {.config = scope->read(globalNotifierRiver)->unNumberedGoodsConfig});
    });
    if (ProviderScope* scope = openItemScope(this))
        connect(scope->read(globalNotifierRiver), &Notifier::changed, this, &UnNumberedGoodsAddWidget::refresh);
    refresh();
}

// The refresh waits for the next turn of the event loop, so the button does not hide itself in the
// middle of its own show event.
void UnNumberedGoodsAddWidget::showEvent(QShowEvent* event) {
    CsInletButton::showEvent(event);
    // Placed before the page joined the scope: the setting is read again.
    if (ProviderScope* scope = openItemScope(this))
        if (!scope->read(globalNotifierRiver)->unNumberedGoodsConfig.open) QTimer::singleShot(0, this, [this] { refresh(); });
}

// Having no scope counts as the setting being off, so the button hides.
void UnNumberedGoodsAddWidget::refresh() {
    ProviderScope* scope = openItemScope(this);
    setVisible(scope && scope->read(globalNotifierRiver)->unNumberedGoodsConfig.open);
}

// ---- Dialog ----

UnNumberedGoodsAddDialog::UnNumberedGoodsAddDialog(ProviderScope* scope, const UnNumberedGoodsDialogArgs& args,
                                                   QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope), args_(args) {
    setObjectName(QStringLiteral("unNumberedGoodsAddDialog"));
    setPadding(QMargins());
    // Without a scope there is no sale state either, and confirm and payNow then return at once.
    if (scope_) sale_ = scope_->read(checkStandNotifierRiver);

    // Each accepted key restarts this timer, and keyPressed_ stays true until it fires. Its 210 ms
    // outlast the 200 ms wait after a focus loss, so a key pressed during that wait is still
    // remembered when it ends. Keep it the longer of the two.
    keyTimer_ = new QTimer(this);
    keyTimer_->setSingleShot(true);
    keyTimer_->setInterval(timings_.keypadBusy);
    connect(keyTimer_, &QTimer::timeout, this, [this] { keyPressed_ = false; });

    // Opening: the given numbers or the starting ones.
    subtotal_ = args_.totalPrice.value_or(QStringLiteral("0"));
    // A count outside the range moves to the nearer end, so 0 becomes 1. A missing count is 1 too.
    count_ = std::clamp<qint64>(args_.count.value_or(1), 1, kOpenItemMaxCount);
    // An excluded amount of 0 opens with the box off and its field empty, just like a missing one.
    excludeOn_ = args_.notJoinDiscountPrice.value_or(0) > 0;
    hold_ = args_.waitCall.value_or(0);
    lastUnitPrice_ = args_.unitPrice.value_or(QString());

    // The cards hand these controllers to their fields, so they are made first. Their change
    // signals are connected only after the cards are built, because the handlers end in refresh,
    // which touches the widgets.
    unitPriceCtrl_ = new KeloTextController(lastUnitPrice_, this);
    countCtrl_ = new KeloTextController(QString::number(count_), this);
    countCtrl_->setSelection(KeloTextSelection::collapsed(int(countCtrl_->text().size())));
    // excludeOn_ is true only if the argument holds a value above zero, so the dereference has one
    // to read.
    excludedCtrl_ = new KeloTextController(
        excludeOn_ ? openItemMoneyText(*args_.notJoinDiscountPrice) : QString(), this);

    auto* panel = new OpenItemPanel;
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(20, 0, 20, 0);
    col->setSpacing(0);

    auto* header = new KeloDialogHeader(
        {.title = args_.config.name, .padding = QMargins(), .fontSize = 22, .textAlign = Qt::AlignCenter}, panel);
    header->setObjectName(QStringLiteral("openItemHeader"));
    header->setFixedHeight(68);
    col->addWidget(header);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(10);
    left->addWidget(buildUnitPriceCard());
    left->addWidget(buildInfoRow());
    left->addWidget(buildSubtotalRow());
    left->addStretch(1);
    body->addLayout(left);
    body->addStretch(1);

    auto* keys = new QWidget(panel);
    // A press between the keys leaves the focus on the active field.
    keys->setFocusPolicy(Qt::ClickFocus);
    auto* keysCol = new QVBoxLayout(keys);
    keysCol->setContentsMargins(0, 0, 0, 0);
    keypad_ = new KeloNumericKeypad({.width = 360, .height = 270}, keys);
    keypad_->setObjectName(QStringLiteral("openItemKeypad"));
    keysCol->addWidget(keypad_);
    keysCol->addStretch(1);
    connect(keypad_, &KeloNumericKeypad::key, this, [this](const QString& k, KeloKeyboardKeyType) { pressKey(k); });
    body->addWidget(keys, 0, Qt::AlignTop);
    col->addLayout(body, 1);
    col->addWidget(buildFooter());
    setChild(panel);
    // The proxy passes a click between the keys on to an editor. It starts at the unit price, and
    // watchFocus moves it to each field that gains the focus.
    keys->setFocusProxy(unitPriceField_->editor());

    watchFocus(unitPriceField_, unitPriceField);
    watchFocus(countField_, countField);
    watchFocus(excludedField_, excludedField);
    // The excluded amount has no such handler: it affects neither the subtotal nor the validity of
    // the price, and is read when a button is tapped.
    connect(unitPriceCtrl_, &KeloTextController::textChanged, this, &UnNumberedGoodsAddDialog::onUnitPriceChange);
    connect(countCtrl_, &KeloTextController::textChanged, this, &UnNumberedGoodsAddDialog::onCountChange);

    // The visibility of the pay-now button depends on the plan state, so a plan coming into force
    // while the dialog is open hides the button through this refresh.
    if (scope_) {
        connect(scope_->read(mustPlanRequireProvider), &Notifier::changed, this, &UnNumberedGoodsAddDialog::refresh);
        connect(scope_->read(globalNotifierRiver), &Notifier::changed, this, &UnNumberedGoodsAddDialog::refresh);
    }
    bindTexts(this, [this](const Translations&) { refresh(); });
    // Sets priceInvalid_ from the opening price, so the buttons start disabled when there is none.
    // With a price above zero, price times count takes the place of the given total.
    totalPriceCalc();
}

UnNumberedGoodsAddDialog::~UnNumberedGoodsAddDialog() {
    // The fields' controllers are children made before the panel, so they go
    // first when the dialog does; the focus leaves the fields (which tell
    // their controllers of the selection they drop) while the controllers live.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
}

QString UnNumberedGoodsAddDialog::unitPriceText() const { return unitPriceCtrl_->text(); }
QString UnNumberedGoodsAddDialog::excludedText() const { return excludedCtrl_->text(); }

// A missing scope counts as not being at a desk, which hides the hold box.
bool UnNumberedGoodsAddDialog::deskMode() const {
    return scope_ && scope_->read(settleCartTypeProvider)->state() == SettleCartType::kDesk;
}

// All three conditions must hold: no desk, no plan in force and no settlement reverse flag.
// refresh uses the answer for the button's visibility, and payNow asks again at the tap.
bool UnNumberedGoodsAddDialog::payNowShown() const {
    const bool planInForce = scope_ && scope_->read(mustPlanRequireProvider)->state();
    return !deskMode() && !planInForce && !(sale_ && sale_->isSettlementReverse);
}

QWidget* UnNumberedGoodsAddDialog::buildUnitPriceCard() {
    const auto& tr = t().checkstand.unnumberedGoods;
    auto* card = new OpenItemCard(360, 100, this);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(16, 8, 16, 8);
    col->setSpacing(4);

    auto* first = new QHBoxLayout;
    first->setSpacing(0);
    QLabel* label = keloLabel(tr.unitPrice + u'(' + CurrencyFormat::symbolByRef(scope_) + u')', 14, 600,
                              KeloColor::text, card);
    label->setObjectName(QStringLiteral("unitPriceLabel"));
    first->addWidget(label);
    first->addStretch(1);
    KeloInputDecoration hint;
    hint.hintText = QStringLiteral("0");
    // Read-only, because the text comes from pressKey through the controller. The field still
    // takes the focus, which makes it the active one; its autofocus agrees with the starting value
    // of active_.
    unitPriceField_ = new KeloTextField({.controller = unitPriceCtrl_,
                                         .keypadField = true,
                                         .decoration = hint,
                                         .fontSize = 16,
                                         .fontWeight = 700,
                                         .textAlign = Qt::AlignRight,
                                         .autofocus = true,
                                         .readOnly = true},
                                        card);
    unitPriceField_->setObjectName(QStringLiteral("unitPriceInput"));
    unitPriceField_->setFixedSize(160, 36);
    first->addWidget(unitPriceField_);
    col->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    // The box shows the state; a tap on it or on its label switches it.
    auto* toggle = new KeloTapArea(card);
    toggle->setObjectName(QStringLiteral("notJoinDiscountSwitch"));
    auto* t2 = new QHBoxLayout(toggle);
    t2->setContentsMargins(0, 0, 0, 0);
    t2->setSpacing(6);
    // Read-only, so that the mark is set from one place: setNotJoinDiscount flips excludeOn_ and
    // refresh passes it on to the box.
    excludeBox_ = new KeloCheckBox2({.checked = excludeOn_, .readOnly = true}, toggle);
    t2->addWidget(excludeBox_);
    QLabel* excludeLabel = keloLabel(tr.notJoinDiscount, 14, 400, KeloColor::text, toggle);
    // Qt delivers mouse events over the label to the tap area behind it.
    excludeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    t2->addWidget(excludeLabel);
    connect(toggle, &KeloTapArea::tapped, this, &UnNumberedGoodsAddDialog::setNotJoinDiscount);
    second->addWidget(toggle);
    second->addStretch(1);
    KeloInputDecoration excludedHint;
    excludedHint.hintText = QStringLiteral("0");
    excludedField_ = new KeloTextField({.controller = excludedCtrl_,
                                        .keypadField = true,
                                        .decoration = excludedHint,
                                        .fontSize = 14,
                                        .fontWeight = 600,
                                        .textAlign = Qt::AlignRight,
                                        .readOnly = true},
                                       card);
    excludedField_->setObjectName(QStringLiteral("notJoinDiscountPriceInput"));
    excludedField_->setFixedSize(110, 32);
    excludedField_->setEnabled(excludeOn_);
    second->addWidget(excludedField_);
    col->addLayout(second);
    return card;
}

QWidget* UnNumberedGoodsAddDialog::buildInfoRow() {
    auto* card = new OpenItemCard(360, 60, this);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    row->addWidget(keloLabel(t().checkstand.unnumberedGoods.quantity, 14, 600, KeloColor::text, card));
    row->addStretch(1);

    // The quantity input: minus, the field, plus in 198 × 40.
    auto* input = new QWidget(card);
    input->setObjectName(QStringLiteral("countInput"));
    input->setFixedSize(198, 40);
    auto* in = new QHBoxLayout(input);
    in->setContentsMargins(0, 0, 0, 0);
    in->setSpacing(4);
    auto stepButton = [input](const QString& text) {
        auto* b = new KeloButton({.type = KeloButtonType::outline, .text = text, .size = {40, 40}, .fontSize = 22}, input);
        return b;
    };
    minus_ = stepButton(QStringLiteral("−"));
    minus_->setObjectName(QStringLiteral("countMinus"));
    plus_ = stepButton(QStringLiteral("+"));
    plus_->setObjectName(QStringLiteral("countPlus"));
    countField_ = new KeloTextField({.controller = countCtrl_,
                                     .keypadField = true,
                                     .fontSize = 16,
                                     .fontWeight = 600,
                                     .textAlign = Qt::AlignCenter,
                                     .readOnly = true},
                                    input);
    countField_->setObjectName(QStringLiteral("countField"));
    countField_->setFixedSize(110, 40);
    in->addWidget(minus_);
    in->addWidget(countField_);
    in->addWidget(plus_);
    // Tapping the field while it has the focus brings no focus change, so watchFocus would not
    // select the text again. This handler does.
    connect(countField_, &KeloTextField::tapped, this, &UnNumberedGoodsAddDialog::selectCountInput);
    // The step goes through the field's text: setCount writes it, and the change signal brings
    // count_ and the subtotal up to date. The selection asked for by selectCountInput is made a
    // turn later, so it covers the new number: stepping down from 3 leaves a selected 2.
    connect(minus_, &KeloTapArea::tapped, this, [this] {
        if (count_ <= 1) return;
        selectCountInput();
        setCount(count_ - 1);
    });
    // Stops at the same limit at which refresh disables the button.
    connect(plus_, &KeloTapArea::tapped, this, [this] {
        if (count_ >= kOpenItemMaxCount) return;
        selectCountInput();
        setCount(count_ + 1);
    });
    row->addWidget(input);
    return card;
}

QWidget* UnNumberedGoodsAddDialog::buildSubtotalRow() {
    auto* card = new QWidget(this);
    card->setFixedWidth(360);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(0);
    QLabel* label = keloLabel({}, 14, 600, KeloColor::text, card);
    label->setObjectName(QStringLiteral("subtotalLabel"));
    bindTexts(label, [this, label](const Translations& tr) {
        const QString symbol = u'(' + CurrencyFormat::symbolByRef(scope_) + u')';
        // Chinese keeps a space between the word and the symbol.
        const bool zh = LocaleSettings::instance().currentLocale() == AppLocale::zh;
        label->setText(tr.checkstand.unnumberedGoods.subtotal + (zh ? QStringLiteral(" ") : QString()) + symbol);
    });
    row->addWidget(label);
    row->addStretch(1);
    subtotalLabel_ = keloLabel(subtotal_, 16, 700, KeloColor::text, card);
    subtotalLabel_->setObjectName(QStringLiteral("subtotal"));
    row->addWidget(subtotalLabel_);
    return card;
}

QWidget* UnNumberedGoodsAddDialog::buildFooter() {
    const auto& tr = t().checkstand.unnumberedGoods;
    auto* footer = new QWidget(this);
    footer->setFixedHeight(70);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    payNow_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.immediateCash, .size = {220, 44},
                              .isOutlineLight = true},
                             footer);
    payNow_->setObjectName(QStringLiteral("openItemPayNow"));
    connect(payNow_, &KeloTapArea::tapped, this, &UnNumberedGoodsAddDialog::payNow);
    row->addWidget(payNow_);
    row->addSpacing(12);
    holdBox_ = new DeskDishHoldOnCheckbox(hold_, footer);
    // The value is stored before refresh, which writes hold_ back into the box and would otherwise
    // restore the old choice.
    connect(holdBox_, &DeskDishHoldOnCheckbox::changed, this, [this](qint64 v) {
        hold_ = v;
        refresh();
    });
    row->addWidget(holdBox_);
    row->addSpacing(10);
    // Any mode other than "edit" counts as adding, here as in refresh and confirm.
    const bool edit = args_.mode == u"edit";
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = edit ? tr.edit : tr.add, .size = {220, 44}},
                              footer);
    confirm_->setObjectName(QStringLiteral("openItemConfirm"));
    connect(confirm_, &KeloTapArea::tapped, this, &UnNumberedGoodsAddDialog::confirm);
    row->addWidget(confirm_);
    row->addStretch(1);
    return footer;
}

void UnNumberedGoodsAddDialog::refresh() {
    // confirm_ is the last widget to be built, so while it is null others used below may be null
    // as well.
    if (!confirm_) return;
    const auto& tr = t().checkstand.unnumberedGoods;
    confirm_->setText(args_.mode == u"edit" ? tr.edit : tr.add);
    payNow_->setText(tr.immediateCash);
    // Both buttons depend on the unit price alone. An excluded amount that is too high is found at
    // the tap, where it can be explained with a toast.
    confirm_->setButtonDisabled(priceInvalid_);
    payNow_->setButtonDisabled(priceInvalid_);
    payNow_->setVisible(payNowShown());
    holdBox_->setVisible(deskMode());
    holdBox_->setValue(hold_);
    subtotalLabel_->setText(subtotal_);
    minus_->setButtonDisabled(count_ <= 1);
    plus_->setButtonDisabled(count_ >= kOpenItemMaxCount);
    excludeBox_->setChecked(excludeOn_);
    excludedField_->setEnabled(excludeOn_);
}

void UnNumberedGoodsAddDialog::totalPriceCalc() {
    const double price = openItemNumber(unitPriceCtrl_->text());
    // The product is rounded to two decimals by its last argument and then loses its trailing
    // zeros: 3 at 2.50 gives 7.5. Without a price above zero the subtotal text keeps its last
    // value, and the buttons are disabled.
    if (price > 0) {
        if (auto product = Decimal::getNum(DecimalMethod::multi, Number(double(count_)), Number(price), 2))
            subtotal_ = openItemMoneyText(*product);
    }
    // Written as !(price > 0) so that a NaN counts as invalid too. It must be set before refresh,
    // which reads it for the buttons.
    priceInvalid_ = unitPriceCtrl_->text().isEmpty() || !(price > 0);
    refresh();
}

void UnNumberedGoodsAddDialog::onUnitPriceChange() {
    // The text is compared with the last one, so a signal without a new price changes nothing in
    // the excluded amount. With the exclusion on, a price going from 12 to 125 turns an excluded 5
    // into 0; an empty excluded field stays empty.
    const QString text = unitPriceCtrl_->text();
    // A new price makes the excluded amount typed for the old one meaningless.
    if (text != lastUnitPrice_ && excludeOn_ && !excludedCtrl_->text().isEmpty()) excludedCtrl_->setText(QStringLiteral("0"));
    lastUnitPrice_ = text;
    totalPriceCalc();
}

// Reads the count back from the field, whoever wrote it. Text that is no number, such as an empty
// field, counts as 1, and so does 0. The text itself is left alone, so the field can be empty
// while count_ is 1.
void UnNumberedGoodsAddDialog::onCountChange() {
    bool ok = false;
    const qint64 n = countCtrl_->text().toLongLong(&ok);
    count_ = std::clamp<qint64>(ok ? n : 1, 1, kOpenItemMaxCount);
    totalPriceCalc();
}

// Ties active_ to the focus. Gaining it acts at once and selects the text; losing it acts after a
// delay, because a press on the keypad may take the focus away for a moment.
void UnNumberedGoodsAddDialog::watchFocus(KeloTextField* field, const QString& key) {
    QPointer<KeloTextField> guard(field);
    connect(field, &KeloTextField::focusChanged, this, [this, guard, key](bool has) {
        if (!guard) return;
        if (has) {
            guard->controller()->selectAll();
            active_ = key;
            // The keypad's parent is the host widget around the keys. A click between them now
            // returns the focus to this field and not to the unit price.
            if (QWidget* keys = keypad_ ? keypad_->parentWidget() : nullptr) keys->setFocusProxy(guard->editor());
            return;
        }
        // A keypad key pressed meanwhile keeps the field it types into.
        QTimer::singleShot(timings_.focusLossDelay, this, [this, key] {
            if (!keyPressed_ && active_ == key) active_.clear();
        });
    });
}

// Any name other than these two gives the unit price, even an empty one, which is why pressKey
// returns early when no field is active.
KeloTextController* UnNumberedGoodsAddDialog::controllerOf(const QString& field) const {
    if (field == countField) return countCtrl_;
    if (field == excludedField) return excludedCtrl_;
    return unitPriceCtrl_;
}

// Works on a copy of the field's text and selection and writes the result back through the
// controller, whose change signal runs the calculations for price and count.
void UnNumberedGoodsAddDialog::pressKey(const QString& key) {
    if (active_.isEmpty()) return;
    // The count is a whole number. The point is dropped here, before it is recorded as a key
    // press.
    if (key == u"." && active_ == countField) return;
    keyPressed_ = true;
    keyTimer_->start();
    KeloTextController* ctrl = controllerOf(active_);
    const KeypadEdit edit{ctrl->text(), ctrl->selection().base, ctrl->selection().extent};
    const auto r = active_ == countField ? openItemCountKeyInsert(edit, key) : openItemAmountKeyInsert(edit, key);
    // No result means that the key was not accepted and the text stays. The press has still
    // restarted the timer above.
    if (!r) return;
    // Text and caret are set together, which also ends the selection made when the field gained
    // the focus.
    ctrl->setValue({r->text, KeloTextSelection::collapsed(r->caret)});
}

// Writes only the text, clamped first, so 0 is written as 1. count_ follows in onCountChange.
void UnNumberedGoodsAddDialog::setCount(qint64 n) {
    const QString text = QString::number(std::clamp<qint64>(n, 1, kOpenItemMaxCount));
    countCtrl_->setValue({text, KeloTextSelection::collapsed(int(text.size()))});
}

void UnNumberedGoodsAddDialog::selectCountInput() {
    // Set directly, since no focus signal comes if the field has the focus already.
    active_ = countField;
    countField_->editor()->setFocus(Qt::OtherFocusReason);
    QPointer<KeloTextField> field(countField_);
    // Waits a turn so that it runs after a setCount by the caller, which collapses the selection.
    // If the focus has moved on by then, nothing is selected.
    QTimer::singleShot(0, this, [field] {
        if (field && field->editorHasFocus()) field->controller()->selectAll();
    });
}

void UnNumberedGoodsAddDialog::setNotJoinDiscount() {
    excludeOn_ = !excludeOn_;
    // Must come before the focus is moved, because it enables the excluded field and Qt gives no
    // focus to a disabled widget.
    refresh();
    if (!excludeOn_) {
        // The amount goes with the switch, so turning the exclusion on again starts from an empty
        // field.
        excludedCtrl_->clear();
        return;
    }
    QPointer<KeloTextField> field(excludedField_);
    QTimer::singleShot(0, this, [field] {
        if (field) field->editor()->setFocus(Qt::OtherFocusReason);
    });
}

// With the exclusion off the result is 0.0, which is a value and lets the caller go on; only an
// empty optional stops it. The limit is the price of one unit, not the subtotal: at 3 pieces of 10
// each, an excluded 10 passes and 12 is refused.
std::optional<double> UnNumberedGoodsAddDialog::validatedNotJoinDiscountPrice() {
    if (!excludeOn_) return 0.0;
    const double excluded = openItemNumber(excludedCtrl_->text());
    if (excluded > openItemNumber(unitPriceCtrl_->text())) {
        KeloNavigator::showToast(this, t().checkstand.unnumberedGoods.notJoinDiscountPriceLimit);
        return std::nullopt;
    }
    return excluded;
}

// Adding is a single call to the sale state. Editing prepares the changed line in goodsDetail
// first and then calls cartGoodsRemove with the index of the edited one, so these steps must keep
// their order.
void UnNumberedGoodsAddDialog::confirm() {
    if (priceInvalid_ || !sale_) return;
    const auto excluded = validatedNotJoinDiscountPrice();
    if (!excluded) return;
    const double price = openItemNumber(unitPriceCtrl_->text());
    const QString name = args_.config.name;
    if (args_.mode != u"edit") {
        // The sale state refreshes the bag and closes the dialog on success.
        sale_->handleUnNumberedGoodsAddToShoppingBag(name, count_, *excluded, price, {}, false, hold_);
        return;
    }
    // The edited line keeps its number: the one of its spec id, which also
    // holds numbers of 100 and more that two characters of the name cannot.
    std::optional<qint64> number = args_.goodsIdx;
    // The line set by editUnNumberedGoodsLine wins over the number in the arguments.
    if (sale_->currentEditingCartGoods) number = sale_->currentEditingCartGoods->specId;
    sale_->unNumberedGoodsDetailGet(name, count_, *excluded, price, number);
    // unNumberedGoodsDetailGet is not given the hold flag, so it is written into goodsDetail after
    // that call and before the cart changes.
    sale_->goodsDetail.waitCall = hold_;
    CartGoodsRemoveArgs removal;
    removal.index = sale_->currentEditingCartIndex;
    // The dialog may be closed before the answer comes. A false answer leaves it open with its
    // entries.
    QPointer<UnNumberedGoodsAddDialog> self(this);
    sale_->cartGoodsRemove(false, removal).then(this, [self](bool done) {
        if (self && done) KeloNavigator::pop(self);
    });
}

// Goes through a row of checks, adds the item to the bag and opens the settlement once that has
// succeeded. The checks that show a toast come after the silent ones on price and visibility.
void UnNumberedGoodsAddDialog::payNow() {
    if (priceInvalid_ || !sale_ || !payNowShown()) return;
    if (!sale_->canOrder) {
        KeloNavigator::showToast(this, sale_->canNotOrderTip);
        return;
    }
    if (!sale_->mustSelectCheckForImmediateCash()) return;
    const auto excluded = validatedNotJoinDiscountPrice();
    if (!excluded || submitting_) return;
    // Keeps a second tap from adding the item again while the first request runs. It is cleared by
    // the answer, or below when no answer will come.
    submitting_ = true;
    QPointer<UnNumberedGoodsAddDialog> self(this);
    auto answered = [self](const BaseApiModel& r) {
        if (!self) return;
        self->submitting_ = false;
        if (r.code != 0 || !self->sale_) return;
        // Runs either at once or after localizeCash, so it tests the dialog again: one closed or
        // hidden in the meantime no longer leads to the settlement.
        auto toSettlement = [self] {
            if (!self || !self->isVisible()) return;
            KeloNavigator::pop(self);
            if (auto* nav = Global::navigator()) nav->pushNamed(QStringLiteral("/settlement"));
        };
        // With a member the settlement opens straight away; without one localizeCash has to run
        // first.
        if (self->sale_->hasMember()) return toSettlement();
        self->sale_->localizeCash().then(self, [self, toSettlement](bool ok) {
            if (!self) return;
            // A failed localizeCash ends here unless the sale has gained a member since.
            if (!ok && self->sale_ && !self->sale_->hasMember()) return;
            toSettlement();
        });
    };
    // hold_ is not passed: its box is shown at a desk only, and there payNowShown has already
    // ended this method.
    sale_->handleUnNumberedGoodsAddToShoppingBag(args_.config.name, count_, *excluded,
                                                 openItemNumber(unitPriceCtrl_->text()), answered, true)
        .then(this, [self](const std::optional<BaseApiModel>& r) {
            // Refused before it ran: the callback never comes.
            if (self && !r) self->submitting_ = false;
        });
}

// The scope comes from the asking widget, because the dialog is made without a parent to find it
// through.
Future<DialogResult> openUnNumberedGoodsAddDialog(const QWidget* from, const UnNumberedGoodsDialogArgs& args) {
    return toDialogResult(KeloNavigator::showDialog(from, new UnNumberedGoodsAddDialog(openItemScope(from), args)));
}

void editUnNumberedGoodsLine(QWidget* from, qint64 position, const GoodsCartStruct& line) {
    ProviderScope* scope = openItemScope(from);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    if (!sale) return;
    // The name after the number the sale state wrote in front of it.
    const QString prefix = zeroAdd(QString::number(line.specId));
    // The whole prefix is cut, whatever its length: 105Tea with the prefix 105 gives Tea. A name
    // that does not start with it loses its first two characters.
    const QString name = line.goodsName.startsWith(prefix) ? line.goodsName.mid(prefix.size()) : line.goodsName.mid(2);
    sale->unNumberedGoodsDetailGet(name, line.number, line.notJoinDiscountPrice, line.unitPrice, line.specId);
    // The line being edited, as the edit reads it, before its choices are
    // mixed in (not awaited).
    sale->currentEditingCartGoods = line;
    // confirm reads both when the edit is saved: the line for its spec id, the position as the
    // index to remove. They must be set before the dialog opens.
    sale->currentEditingCartIndex = position;
    sale->cartGoodsInfoMixinGoodsDetail(line, position);
    UnNumberedGoodsDialogArgs args;
    args.config.name = name;
    args.config.open = true;
    args.config.orderUnit = false;
    // These texts seed the dialog as they are, so a price of 8.00 opens as 8.
    args.totalPrice = Decimal::dropZero(Number(line.totalPrice));
    args.unitPrice = Decimal::dropZero(Number(line.unitPrice));
    args.count = line.number;
    args.notJoinDiscountPrice = line.notJoinDiscountPrice;
    args.mode = QStringLiteral("edit");
    args.waitCall = line.waitCall;
    args.goodsIdx = line.specId;
    openUnNumberedGoodsAddDialog(from, args);
}

}  // namespace kelo

#include "moc_unnumbered_goods_add_dialog.cpp"
