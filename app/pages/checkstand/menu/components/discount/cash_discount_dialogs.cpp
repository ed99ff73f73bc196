/*
 * Builds two dialogs and the functions that open them, each giving its result as a future. An open
 * function connects the dialog's answered signal to a shared optional, and the future reads that
 * optional once the dialog has closed. Each confirm therefore emits first and pops second, while
 * cancelling pops without emitting and leaves the optional empty. In the custom discount dialog
 * entry_ and type_ hold the state: keys and tabs change them, and refreshEntry pushes them out to
 * the field. In the reason dialog typing and shortcut taps both end up in reason_, which is what
 * confirm reads.
 */
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"

#include "i18n/translations.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

// A box with a 1-point border and rounded corners around its content.
class BorderBox : public QWidget {
public:
    BorderBox(QColor border, int radius, QWidget* parent = nullptr) : QWidget(parent), border_(border), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border_, 1));
        p.setBrush(Qt::white);
        // The pen is centred on the path, so the path is inset by half its width: in a 320-wide
        // box it runs from 0.5 to 319.5 and the line covers 0 to 320. Without the inset the outer
        // half of the border would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    }

private:
    QColor border_;
    int radius_;
};

// Paints only the backing of the keypad; the keys are child widgets drawn over it, and it shows
// through the grid's margins and gaps.
class KeypadPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, rect(), 4, QColor(0xFFE7E9EE));
    }
};

// The header's close icon.
class CloseGlyph : public KeloTapArea {
public:
    using KeloTapArea::KeloTapArea;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(KeloColor::secondaryText);
        // The icon is a character of the icon font, so this font has to be set before drawText for
        // the right shape to appear.
        p.setFont(keloIconFont(24));
        p.drawText(rect(), Qt::AlignCenter, KeloIcon::close.text());
    }
};

// Cancel and Confirm, 96 × 38 each, right-aligned in a 68-high row.
QWidget* dialogFooter(QWidget* parent, std::function<void()> onCancel, std::function<void()> onConfirm) {
    auto* footer = new QWidget(parent);
    footer->setObjectName(QStringLiteral("cashDiscountDialogFooter"));
    // 68 less the 15 above and 15 below leaves 38, exactly the height of the buttons; change these
    // together.
    footer->setFixedHeight(68);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 15, 20, 15);
    row->setSpacing(12);
    row->addStretch();
    auto* cancel = new KeloButton({.type = KeloButtonType::outline, .text = t().common.cancel, .size = {96, 38}}, footer);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* confirm = new KeloButton({.type = KeloButtonType::primary, .text = t().common.confirm, .size = {96, 38}}, footer);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    // The footer is the context of both connections, so they end with it. The callbacks hold a
    // pointer to the dialog, of which the footer is a descendant.
    QObject::connect(cancel, &KeloTapArea::tapped, footer, std::move(onCancel));
    QObject::connect(confirm, &KeloTapArea::tapped, footer, std::move(onConfirm));
    row->addWidget(cancel);
    row->addWidget(confirm);
    return footer;
}

}  // namespace

// Builds every widget once; afterwards only texts, hints and the tab change. maxAmount is kept as
// given and takes effect while keys are entered, through keyboardTextInsert; confirm does not
// compare against it again.
CashDiscountCustomDialog::CashDiscountCustomDialog(double maxAmount, std::optional<qint64> scope,
                                                   const StoreCashierDiscountCustom& setting, QWidget* parent)
    : QWidget(parent), maxAmount_(maxAmount), type_(kCashDiscountChangePrice) {
    setObjectName(QStringLiteral("cashDiscountCustomDialog"));
    // An item discount offers both kinds; the order discount follows the store.
    const StoreCashierDiscountCustom inForce = scope == 1 ? StoreCashierDiscountCustom{} : setting;
    // An empty scope compares unequal to 1, so it counts as the order discount here. type_ has to
    // be settled before the tabs are made, as it is their starting value.
    if (scope != 1 && !inForce.reduceOpen) type_ = kCashDiscountRate;
    const auto& tx = t().checkstand.cashDiscount;
    QList<KeloTabsOption> tabs;
    // Equal flags show both tabs, whether both are on or both off, so the list is never empty.
    // With only discountOpen set there is a single rate tab, and type_ was already moved to the
    // rate above.
    const bool both = inForce.reduceOpen == inForce.discountOpen;
    if (both || inForce.reduceOpen) tabs.append({.label = tx.reduce, .value = kCashDiscountChangePrice});
    if (both || inForce.discountOpen) tabs.append({.label = tx.discount, .value = kCashDiscountRate});

    auto* frame = new KeloDialogLayout(368, 520, nullptr, this);
    frame->setPadding({});
    auto* body = new QWidget(frame);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QWidget(body);
    head->setFixedHeight(64);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(tabs.size() == 1 ? 80 : 30, 0, 0, 0);
    tabs_ = new KeloTabs({.options = tabs, .value = type_, .height = 64, .width = 270, .noBorder = true}, head);
    tabs_->setObjectName(QStringLiteral("cashDiscountTabs"));
    connect(tabs_, &KeloTabs::changed, this, [this](const QVariant& v) { discountTypeChange(v.toString()); });
    headRow->addWidget(tabs_);
    headRow->addStretch();
    auto* close = new CloseGlyph(head);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFixedSize(44, 44);
    // Closes without emitting answered, as Cancel does, so the opener's future yields an empty
    // optional.
    connect(close, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    headRow->addWidget(close);
    headRow->addSpacing(10);
    column->addWidget(head);

    auto* entryBox = new BorderBox(QColor(0xFFE5E6EB), 8, body);
    entryBox->setObjectName(QStringLiteral("cashDiscountEntry"));
    entryBox->setFixedSize(320, 70);
    auto* entryRow = new QHBoxLayout(entryBox);
    entryRow->setContentsMargins(16, 0, 16, 0);
    entryRow->setSpacing(0);
    // Shared by the dialog and the field: refreshEntry writes text and caret here. It belongs to
    // the dialog, not to the field.
    controller_ = new KeloTextController(QString(), this);
    KeloTextFieldSpec fieldSpec;
    fieldSpec.controller = controller_;
    fieldSpec.keypadField = true;
    fieldSpec.autofocus = true;
    // Keeps typing out of the field, because confirm reads entry_ and would not see text entered
    // directly into the field.
    fieldSpec.readOnly = true;
    fieldSpec.fontSize = 30;
    fieldSpec.fontWeight = 600;
    fieldSpec.textColor = QColor(0xFF272E3B);
    fieldSpec.textAlign = Qt::AlignRight;
    fieldSpec.decoration.hintColor = QColor(0xFFC9CDD4);
    field_ = new KeloTextField(fieldSpec, entryBox);
    field_->setObjectName(QStringLiteral("cashDiscountField"));
    entryRow->addWidget(field_, 1);
    suffix_ = new QLabel(entryBox);
    suffix_->setObjectName(QStringLiteral("cashDiscountSuffix"));
    // Plain text shows the currency symbol literally; a QLabel would otherwise decide by itself
    // whether its text is markup.
    suffix_->setTextFormat(Qt::PlainText);
    suffix_->setFont(KeloTheme::font(24));
    suffix_->setStyleSheet(QStringLiteral("color:#86909C;"));
    entryRow->addWidget(suffix_);
    auto* entryWrap = new QHBoxLayout;
    entryWrap->addStretch();
    entryWrap->addWidget(entryBox);
    entryWrap->addStretch();
    column->addLayout(entryWrap);
    column->addSpacing(12);

    auto* pad = new KeypadPanel(body);
    pad->setObjectName(QStringLiteral("cashDiscountKeypad"));
    pad->setFixedSize(320, 268);
    auto* grid = new QGridLayout(pad);
    // Margins and gaps of 8 leave 288 × 228 of the 320 × 268 panel for 3 columns and 4 rows, that
    // is 96 × 57 a cell, just enough for keys of 94 × 56.
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(8);
    // Each string is both the key's label and the value handed to cashDiscountKeyApply, so
    // renaming one here changes what those rules receive. The order is also the order on the pad.
    const QStringList keys{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                           QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("."), QStringLiteral("del")};
    for (int i = 0; i < keys.size(); ++i) {
        KeloKeyboardKeySpec keySpec;
        keySpec.label = keys[i];
        if (keys[i] == u"del") keySpec.icon = KeloIcon::deleteBlack;
        keySpec.size = {94, 56};
        keySpec.fontSize = 20;
        auto* key = new KeloKeyboardKey(keySpec, pad);
        key->setObjectName(u"key_" + keys[i]);
        // The key's string is copied into the lambda, since the tap comes long after this loop and
        // its list are gone.
        connect(key, &KeloTapArea::tapped, this, [this, k = keys[i]] { keyboardTextInsert(k); });
        // Fills the grid row by row: "0" has index 9 and lands in row 3, column 0, followed by "."
        // and the delete key in columns 1 and 2.
        grid->addWidget(key, i / 3, i % 3);
    }
    auto* padWrap = new QHBoxLayout;
    padWrap->addStretch();
    padWrap->addWidget(pad);
    padWrap->addStretch();
    column->addLayout(padWrap);
    // The fixed parts add up to 64 + 70 + 12 + 268 + 68 = 482 of the 520 height; the stretch takes
    // the rest and keeps the footer at the bottom.
    column->addStretch();
    column->addWidget(dialogFooter(body, [this] { KeloNavigator::pop(this); }, [this] { confirm(); }));
    frame->setChild(body);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // Comes last because refreshEntry uses field_, suffix_ and controller_ without checking them
    // for null.
    refreshEntry();
}

QString CashDiscountCustomDialog::entryText() const { return entry_.text; }

// Drops the entry with its caret, as the same digits mean something else under the other kind: an
// 8 typed as money off would turn into a rate of 8 tenths. Setting the tab's value keeps it in
// step when the change does not come from a tap. A type other than kCashDiscountChangePrice is
// treated as the rate by refreshEntry and confirm.
void CashDiscountCustomDialog::discountTypeChange(const QString& type) {
    type_ = type;
    entry_ = {};
    if (tabs_) tabs_->setValue(type);
    refreshEntry();
}

// Replaces the whole entry with the one the rules return, so text and caret change together. The
// kind and the maximum go along with each key, as the rules take both.
void CashDiscountCustomDialog::keyboardTextInsert(const QString& key) {
    entry_ = cashDiscountKeyApply(entry_, key, type_, maxAmount_);
    refreshEntry();
}

// Carries state one way, from type_ and entry_ to the widgets, and reads nothing back. Call it
// after changing either of them.
void CashDiscountCustomDialog::refreshEntry() {
    const auto& tx = t().checkstand.cashDiscount;
    const bool amount = type_ == kCashDiscountChangePrice;
    field_->setHintText(amount ? tx.reduceHint : tx.discountHint);
    // The constructor also gets here, at a point where a dialog made without a parent may not find
    // a scope above it; the root scope then supplies the symbol.
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this) ? ProviderScope::of(this) : ProviderScope::root());
    // The two leading spaces set the unit off from the digits, as the row itself has a spacing of
    // 0.
    suffix_->setText(u"  " + (amount ? symbol : tx.discountUnit));
    controller_->setValue({entry_.text, KeloTextSelection::collapsed(int(entry_.caret))});
}

void CashDiscountCustomDialog::confirm() {
    const auto& tx = t().checkstand.cashDiscount;
    const bool amount = type_ == kCashDiscountChangePrice;
    const double value = entry_.text.toDouble();
    // Only an empty entry is refused: a level of 0 typed as such gives the
    // order away, as the cashier asked.
    if (entry_.text.isEmpty()) {
        KeloNavigator::showToast(this, amount ? tx.invalidReduce : tx.invalidDiscount);
        return;
    }
    // On the rate tab the text "7.5" becomes {7.5, 0}; on the amount tab the same text becomes
    // {7.5, 1}.
    CashDiscountCustomAnswer answer{value, amount ? qint64(1) : qint64(0)};
    // Must come before pop: the opener's slot stores the answer during this call, and the future
    // reads it after the dialog closes.
    emit answered(answer);
    KeloNavigator::pop(this, 1);
}

CashDiscountReasonDialog::CashDiscountReasonDialog(const QList<QString>& shortcuts, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cashDiscountReasonDialog"));
    const auto& tx = t().checkstand.cashDiscount;
    auto* frame = new KeloDialogLayout(460, 292, nullptr, this);
    frame->setPadding({});
    auto* body = new QWidget(frame);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tx.reasonTitle}, body));
    column->addSpacing(10);

    auto* box = new BorderBox(QColor(0xFFE5E6EB), 8, body);
    box->setObjectName(QStringLiteral("cashDiscountReasonBox"));
    box->setFixedSize(412, 90);
    auto* boxRow = new QVBoxLayout(box);
    boxRow->setContentsMargins(12, 11, 12, 11);
    KeloTextFieldSpec spec;
    // The spec names no controller, so appendShortcut reaches the text through the field's own
    // controller().
    spec.maxLines = 3;
    spec.fontSize = 14;
    spec.textColor = QColor(0xFF272E3B);
    spec.decoration.hintText = tx.reasonRequired;
    spec.decoration.hintColor = QColor(0xFFC9CDD4);
    field_ = new KeloTextField(spec, box);
    field_->setObjectName(QStringLiteral("cashDiscountReasonField"));
    // Mirrors each edit into reason_, the only copy that confirm and appendShortcut look at.
    connect(field_, &KeloTextField::changed, this, [this](const QString& text) { reason_ = text; });
    boxRow->addWidget(field_);
    auto* boxWrap = new QHBoxLayout;
    boxWrap->setContentsMargins(24, 0, 24, 0);
    boxWrap->addWidget(box);
    column->addLayout(boxWrap);
    column->addSpacing(10);

    // The shortcut reasons scroll sideways by drag in one 412 × 30 row.
    auto* strip = new QScrollArea(body);
    strip->setObjectName(QStringLiteral("cashDiscountShortcuts"));
    strip->setFixedSize(412, 30);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(strip);
    auto* chips = new QWidget(strip);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    // Makes one chip for each entry, in the given order. An empty list leaves the strip blank at
    // its fixed size, so the rest of the dialog stays in place.
    for (const QString& r : shortcuts) {
        auto* chip = new KeloButton(
            {.type = KeloButtonType::outline, .text = r, .size = {cashDiscountReasonButtonWidth(r), 30}, .fontSize = 14}, chips);
        chip->setObjectName(QStringLiteral("shortcutReason"));
        connect(chip, &KeloTapArea::tapped, this, [this, r] { appendShortcut(r); });
        chipRow->addWidget(chip);
    }
    chipRow->addStretch();
    strip->setWidget(chips);
    strip->setWidgetResizable(false);
    // The scroll area does not resize its content here, so chips has to take its natural width
    // itself, after the last chip is added. Three chips of 160 with gaps of 8 make 496, which
    // leaves 84 to scroll in the 412-wide strip.
    chips->adjustSize();
    auto* stripWrap = new QHBoxLayout;
    stripWrap->setContentsMargins(24, 0, 24, 0);
    stripWrap->addWidget(strip);
    column->addLayout(stripWrap);
    column->addSpacing(20);
    column->addStretch();
    column->addWidget(dialogFooter(body, [this] { KeloNavigator::pop(this); }, [this] { confirm(); }));
    frame->setChild(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

// Adds the text at the end of the reason, wherever the caret stands, and with no separator: "A"
// followed by "B" gives "AB", and a second tap adds the same text again. The caret then moves to
// the end so that typing goes on from there.
void CashDiscountReasonDialog::appendShortcut(const QString& r) {
    reason_ += r;
    field_->controller()->setValue({reason_, KeloTextSelection::collapsed(int(reason_.size()))});
}

void CashDiscountReasonDialog::confirm() {
    if (reason_.isEmpty()) {
        KeloNavigator::showToast(this, t().checkstand.cashDiscount.reasonRequired);
        return;
    }
    emit answered(reason_);
    KeloNavigator::pop(this, 1);
    // Runs after pop and still uses field_, so it counts on the dialog outliving the pop call.
    field_->clearFocus();
}

Future<std::optional<CashDiscountCustomAnswer>> openCashDiscountCustomDialog(QWidget* from, double maxAmount,
                                                                             std::optional<qint64> scope) {
    // A widget's own scope is used when there is one to start from, the root scope otherwise; with
    // no scope at all the default setting applies. The setting is copied at this moment, so a
    // later change does not reach a dialog already open.
    ProviderScope* s = from ? ProviderScope::of(from) : ProviderScope::root();
    const StoreCashierDiscountCustom setting = s ? s->read(globalNotifierRiver)->cashDiscountCustom : StoreCashierDiscountCustom{};
    auto* dialog = new CashDiscountCustomDialog(maxAmount, scope, setting);
    // Shared by the slot and the future's mapping, because this function returns before the
    // cashier answers and a local variable would be gone by then.
    auto answer = std::make_shared<std::optional<CashDiscountCustomAnswer>>();
    QObject::connect(dialog, &CashDiscountCustomDialog::answered, [answer](const CashDiscountCustomAnswer& a) { *answer = a; });
    // The value passed to pop is ignored; only a stored answer tells Confirm from Cancel or the
    // close icon.
    return KeloNavigator::showDialog(from, dialog).map([answer](const QVariant&) { return *answer; });
}

// Works like openCashDiscountCustomDialog. As confirm refuses an empty reason, a string that comes
// back has text in it, and an empty optional means the dialog was closed without one.
Future<std::optional<QString>> openCashDiscountReasonDialog(QWidget* from, const QList<QString>& shortcuts) {
    auto* dialog = new CashDiscountReasonDialog(shortcuts);
    auto answer = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &CashDiscountReasonDialog::answered, [answer](const QString& r) { *answer = r; });
    return KeloNavigator::showDialog(from, dialog).map([answer](const QVariant&) { return *answer; });
}

}  // namespace kelo

#include "moc_cash_discount_dialogs.cpp"
