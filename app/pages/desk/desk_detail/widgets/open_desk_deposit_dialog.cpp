/*
 * Takes a deposit for one desk order: a form on the left and, on the right, either a keypad or the
 * remark input. Tapping a row or field goes through selectType, whose input_ decides which panel
 * shows and which text the keypad's keys change. Keys pass through depositFormKey into the text
 * controllers, and refresh derives the labels and the collect button from the current texts and
 * sex_. submit checks the form, opens the settlement dialog and closes the form only when that
 * answers "success".
 */
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_settlement_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_input_rules.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The widths depend on each other: margin 20, form column 360, gap 20, panel 360 and margin 20 add
// up to 780. Changing one means changing the others or the spacings in the constructor.
constexpr int kFormWidth = 780;
constexpr int kFormHeight = 438;
constexpr int kFormColumn = 360;
constexpr int kFormRowHeight = 56;
constexpr int kFormPanelHeight = 254;

// A tappable form line of fixed size. The separator is drawn on the last pixel row (y = 55 at
// height 56) before the base class paints, so whatever the base draws lies over it.
class DepositFormRow : public KeloTapArea {
public:
    explicit DepositFormRow(QWidget* parent) : KeloTapArea(parent) { setFixedSize(kFormColumn, kFormRowHeight); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setPen(QPen(KeloColor::separator, 1));
        p.drawLine(0, height() - 1, width(), height() - 1);
        KeloTapArea::paintEvent(event);
    }
};

// The fixed width makes the inputs of all rows start at the same x. The label lets mouse events
// through, so a tap on it counts as a tap on the row behind it.
QLabel* formLabel(const QString& text, QWidget* parent) {
    QLabel* l = keloLabel(text, 14, 400, KeloColor::text, parent);
    l->setFixedWidth(112);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

}  // namespace

// Accepts each intermediate state of typing, not just finished amounts: "", "12", "12." and
// "12.34" pass, ".5" and "12.345" do not. Empty has to pass, or the field could not be cleared.
bool depositAmountTypedOk(const QString& text) {
    static const QRegularExpression amount(u"^\\d+\\.?\\d{0,2}$"_s);
    return text.isEmpty() || amount.match(text).hasMatch();
}

// A full number is eleven digits: a 1, a digit from 1 to 9, then nine more. One starting with 10
// fails, and so does one that is still too short, so this suits the check on submit and not the
// one while typing.
bool depositMobileOk(const QString& mobile) {
    static const QRegularExpression pattern(u"^1[1-9]\\d{9}$"_s);
    return pattern.match(mobile).hasMatch();
}

// Works out what the text and caret become after one keypad key, without touching any controller.
// An empty optional means the key is refused and the caller leaves the field as it is.
std::optional<KeloTextEditingValue> depositFormKey(const KeloTextEditingValue& value, const QString& key,
                                                   bool allowDecimal, std::optional<int> maxLength) {
    const QString& text = value.text;
    const int length = int(text.size());
    const KeloTextSelection sel = value.selection;
    // A field without a caret has a negative extent and is edited at its end; the clamp keeps the
    // caret inside the text, so the split below and the new caret position stay in range.
    const int caret = sel.extent < 0 ? length : std::clamp(sel.extent, 0, length);
    const bool selected = sel.isValid() && sel.start() != sel.end();
    KeloTextEditingValue next;
    // With a selection, any key but delete replaces the entire text, not just the selected part:
    // "12.50" with the 5 selected becomes "7" after a 7. Delete takes the caret branch instead.
    if (selected && key != KeloKeyText::del) {
        next = {key, KeloTextSelection::collapsed(int(key.size()))};
    } else {
        const QString before = text.left(caret);
        const QString after = text.mid(caret);
        if (key == KeloKeyText::del) {
            // Nothing stands before the caret, so the value goes back unchanged; this also keeps
            // the new caret from becoming -1.
            if (before.isEmpty()) return value;
            // Removes the character before the caret and keeps the rest: "12.5" with the caret at
            // 2 becomes "1.5" with the caret at 1.
            next = {before.chopped(1) + after, KeloTextSelection::collapsed(caret - 1)};
        } else if (key == KeloKeyText::point && allowDecimal) {
            // An amount holds one point at most. As the first key, a point becomes "0." with the
            // caret behind it, which depositAmountTypedOk accepts, while a lone "." would fail
            // there.
            if (text.contains(u'.')) return std::nullopt;
            if (text.isEmpty()) next = {u"0."_s, KeloTextSelection::collapsed(2)};
            else next = {before + key + after, KeloTextSelection::collapsed(caret + 1)};
        } else {
            next = {before + key + after, KeloTextSelection::collapsed(caret + int(key.size()))};
        }
    }
    // Checked on the result, since a key in the middle can also create too many decimals: a point
    // at caret 1 of "1234" would give "1.234", three decimals, and is refused. A digit before the
    // point stays possible: "12.34" can become "192.34".
    if (allowDecimal) {
        const qsizetype point = next.text.indexOf(u'.');
        if (point >= 0) {
            const qsizetype end = next.text.indexOf(u'.', point + 1);
            if ((end < 0 ? next.text.size() : end) - point - 1 > 2) return std::nullopt;
        }
    } else if (maxLength && next.text.size() > *maxLength) {
        return std::nullopt;
    }
    return next;
}

// Builds the form once. The keypad, the unit and the text of the collect button are still missing
// after the layout and are filled in by rebuildKeypad and refresh at the end, which need the
// widgets made before them.
OpenDeskDepositDialog::OpenDeskDepositDialog(qint64 deskOrderId, QWidget* parent)
    : KeloDialogLayout(kFormWidth, kFormHeight, nullptr, parent), deskOrderId_(deskOrderId),
      amountCtrl_(new KeloTextController({}, this)), contactCtrl_(new KeloTextController({}, this)),
      mobileCtrl_(new KeloTextController({}, this)) {
    setObjectName(u"openDeskDepositDialog"_s);
    setPadding({});
    const auto& tr = t();
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tr.deposit.common.openDeskDeposit, .fontSize = 18, .hideClose = true,
                                            .textAlign = Qt::AlignHCenter},
                                           body));
    auto* panels = new QHBoxLayout;
    panels->setSpacing(20);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);

    amountRow_ = new DepositFormRow(body);
    amountRow_->setObjectName(u"depositAmountRow"_s);
    auto* a = new QHBoxLayout(amountRow_);
    a->setContentsMargins(0, 0, 0, 0);
    a->addWidget(formLabel(tr.deposit.fields.depositAmount, amountRow_));
    // Typed text that is no amount of two decimals leaves the amount as it was.
    amountField_ = new KeloTextField({.controller = amountCtrl_,
                                      .keypadField = true,
                                      .decoration = {.hintText = tr.deposit.common.enter},
                                      .keyboardType = KeloInputType::numberDecimal,
                                      .fontSize = 16,
                                      .fontWeight = 600,
                                      .textAlign = Qt::AlignHCenter,
                                      .formatters = {[](const KeloTextEditingValue& before, const KeloTextEditingValue& after) {
                                          return depositAmountTypedOk(after.text) ? after : before;
                                      }}},
                                     amountRow_);
    amountField_->setObjectName(u"depositAmountField"_s);
    a->addWidget(amountField_, 1);
    unit_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, amountRow_);
    unit_->setAttribute(Qt::WA_TransparentForMouseEvents);
    a->addWidget(unit_);
    // A tap on the row beside the field must also move the focus into the field, hence the true; a
    // tap on the field itself only switches the panel.
    connect(amountRow_, &KeloTapArea::tapped, this, [this] { selectType(u"amount"_s, true); });
    connect(amountField_, &KeloTextField::tapped, this, [this] { selectType(u"amount"_s); });
    left->addWidget(amountRow_);

    auto* contactRow = new DepositFormRow(body);
    auto* c = new QHBoxLayout(contactRow);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(6);
    c->addWidget(formLabel(tr.deposit.fields.contact, contactRow));
    // The contact has no keypad and no connection to selectType: tapping it leaves input_ and the
    // panel as they were, so keypad keys still go to the amount or mobile last selected.
    contactField_ = new KeloTextField({.controller = contactCtrl_,
                                       .decoration = {.hintText = tr.deposit.common.enter},
                                       .textAlign = Qt::AlignRight,
                                       .maxLength = kContactMax},
                                      contactRow);
    contactField_->setObjectName(u"depositContactField"_s);
    c->addWidget(contactField_, 1);
    const KeloButtonSpec sexSpec{.type = KeloButtonType::outline, .size = {52, 30}, .fontSize = 13};
    female_ = new KeloButton(sexSpec, contactRow);
    female_->setText(tr.deposit.common.female);
    male_ = new KeloButton(sexSpec, contactRow);
    male_->setText(tr.deposit.common.male);
    // sex_ is 1 for female and 0 for male; refresh highlights the matching button and submit
    // passes the number on.
    connect(female_, &KeloTapArea::tapped, this, [this] {
        sex_ = 1;
        refresh();
    });
    connect(male_, &KeloTapArea::tapped, this, [this] {
        sex_ = 0;
        refresh();
    });
    c->addWidget(female_);
    c->addWidget(male_);
    left->addWidget(contactRow);

    mobileRow_ = new DepositFormRow(body);
    mobileRow_->setObjectName(u"depositMobileRow"_s);
    auto* m = new QHBoxLayout(mobileRow_);
    m->setContentsMargins(0, 0, 0, 0);
    m->addWidget(formLabel(tr.deposit.fields.mobile, mobileRow_));
    // Static, so the formatter can use it without a capture and still find it after the
    // constructor has returned.
    static const QRegularExpression notDigit(u"\\D"_s);
    mobileField_ = new KeloTextField({.controller = mobileCtrl_,
                                      .keypadField = true,
                                      .decoration = {.hintText = tr.deposit.common.enter},
                                      .keyboardType = KeloInputType::phone,
                                      .textAlign = Qt::AlignRight,
                                      .formatters = {[](const KeloTextEditingValue& before, const KeloTextEditingValue& after) {
                                          // Digits only, eleven at most: anything else is refused while typing.
                                          if (after.text.contains(notDigit) || after.text.size() > kMobileMax) return before;
                                          return after;
                                      }}},
                                     mobileRow_);
    mobileField_->setObjectName(u"depositMobileField"_s);
    m->addWidget(mobileField_, 1);
    connect(mobileRow_, &KeloTapArea::tapped, this, [this] { selectType(u"mobile"_s, true); });
    connect(mobileField_, &KeloTextField::tapped, this, [this] { selectType(u"mobile"_s); });
    left->addWidget(mobileRow_);

    remarkRow_ = new DepositFormRow(body);
    remarkRow_->setObjectName(u"depositRemarkRow"_s);
    auto* r = new QHBoxLayout(remarkRow_);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(4);
    r->addWidget(formLabel(tr.deposit.fields.depositRemark, remarkRow_));
    remarkValue_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::placeholder, remarkRow_);
    remarkValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remarkValue_->setAttribute(Qt::WA_TransparentForMouseEvents);
    r->addWidget(remarkValue_, 1);
    auto* arrow = new KeloIconView(KeloIcon::arrowRight, 16, KeloColor::secondaryText, remarkRow_);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    r->addWidget(arrow);
    connect(remarkRow_, &KeloTapArea::tapped, this, [this] { selectType(u"remark"_s); });
    left->addWidget(remarkRow_);
    left->addStretch(1);
    panels->addLayout(left);

    panel_ = new QStackedWidget(body);
    panel_->setFixedSize(kFormColumn, kFormPanelHeight);
    // The holder keeps page 0 of the stack in place while rebuildKeypad swaps the keypad inside
    // it. The remark panel must be added second, because selectType switches by index.
    keypadHolder_ = new QWidget(panel_);
    new QVBoxLayout(keypadHolder_);
    keypadHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    panel_->addWidget(keypadHolder_);
    auto* notePanel = new QWidget(panel_);
    auto* noteColumn = new QVBoxLayout(notePanel);
    noteColumn->setContentsMargins(0, 0, 0, 0);
    noteColumn->setSpacing(8);
    noteColumn->addWidget(keloLabel(tr.deposit.common.remark, 14, 600, KeloColor::text, notePanel));
    remark_ = new DeskNoteInput({.hint = tr.deposit.openDesk.enterDepositRemark,
                                 .width = kFormColumn,
                                 .lines = 5,
                                 .maxLength = kRemarkMax,
                                 .presetCut = kRemarkMax},
                                notePanel);
    noteColumn->addWidget(remark_, 1);
    connect(remark_, &DeskNoteInput::textChanged, this, [this](const QString&) { refresh(); });
    panel_->addWidget(notePanel);
    panels->addWidget(panel_, 0, Qt::AlignTop);
    column->addLayout(panels);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.deposit.common.cancel, .size = {220, 44}}, body);
    connect(cancel_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    buttons->addWidget(cancel_);
    collect_ = new KeloButton({.type = KeloButtonType::primary, .size = {220, 44}}, body);
    collect_->setObjectName(u"depositCollect"_s);
    connect(collect_, &KeloTapArea::tapped, this, &OpenDeskDepositDialog::submit);
    buttons->addWidget(collect_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    setChild(body);

    // Listens to the controllers and not the fields, because keyPressed writes straight to the
    // controllers.
    for (KeloTextController* ctrl : {amountCtrl_, contactCtrl_, mobileCtrl_})
        connect(ctrl, &KeloTextController::textChanged, this, [this](const QString&) { refresh(); });
    // The presets may arrive after the dialog is closed, so the callback holds the input weakly
    // and does nothing once it is gone.
    QPointer<DeskNoteInput> input(remark_);
    loadDeskRemarkPresets(remark_, [input](const DeskRemarkConfig& cfg) {
        if (input) input->setPresets(cfg.openDeskRemark);
    });
    rebuildKeypad();
    refresh();
}

// Both refresh and submit read the amount here, so the sum on the button and the sum sent come
// from the same conversion.
double OpenDeskDepositDialog::amount() const { return keloNumberOrZero(amountCtrl_->text()).toReal(); }

// Reads back the label, so it gives the unit as of the last refresh.
QString OpenDeskDepositDialog::currencyUnit() const { return unit_->text(); }

// Replaces the keypad by the one input_ calls for, so input_ must be set first. The object name
// also records which kind is showing: selectType compares it, and both places must use the same
// two names.
void OpenDeskDepositDialog::rebuildKeypad() {
    if (keypad_) keypad_->deleteLater();
    const bool mobile = input_ == u"mobile";
    keypad_ = new KeloNumericKeypad({.width = kFormColumn, .height = kFormPanelHeight, .withClear = mobile}, keypadHolder_);
    keypad_->setObjectName(mobile ? u"depositMobileKeypad"_s : u"depositAmountKeypad"_s);
    keypadHolder_->layout()->addWidget(keypad_);
    connect(keypad_, &KeloNumericKeypad::key, this, [this](const QString& key, KeloKeyboardKeyType) { keyPressed(key); });
}

// Makes `name` ("amount", "mobile" or "remark") the current input. The contact always loses focus,
// the others only when they are not the one selected.
void OpenDeskDepositDialog::selectType(const QString& name, bool requestFocus) {
    // The remark needs no keypad, so the old one stays in the hidden page. Going from amount to
    // remark and back reuses it; going from amount to mobile builds a new one.
    const bool keypadChanges = name != u"remark" && keypad_->objectName() != (name == u"mobile" ? u"depositMobileKeypad"_s : u"depositAmountKeypad"_s);
    input_ = name;
    if (name != u"amount") amountField_->editor()->clearFocus();
    contactField_->editor()->clearFocus();
    if (name != u"mobile") mobileField_->editor()->clearFocus();
    if (name != u"remark") remark_->clearFocus();
    if (keypadChanges) rebuildKeypad();
    panel_->setCurrentIndex(name == u"remark" ? 1 : 0);
    if (requestFocus) {
        QPointer<OpenDeskDepositDialog> self(this);
        // Queued, so the focus is set after the current tap has been handled and the panel
        // switched, and not in the middle of it.
        QMetaObject::invokeMethod(this, [self, name] {
            if (!self) return;
            if (name == u"amount") self->amountField_->editor()->setFocus();
            if (name == u"mobile") self->mobileField_->editor()->setFocus();
        }, Qt::QueuedConnection);
    }
    refresh();
}

// Routes a key to the field named by input_; with the remark selected, keys do nothing. Clear is
// handled here for the mobile, as depositFormKey does not know that key and would insert it as
// text.
void OpenDeskDepositDialog::keyPressed(const QString& key) {
    if (input_ == u"amount") {
        if (auto next = depositFormKey(amountCtrl_->value(), key, true, std::nullopt)) amountCtrl_->setValue(*next);
        return;
    }
    if (input_ != u"mobile") return;
    if (key == KeloKeyText::clear) {
        mobileCtrl_->setValue({QString(), KeloTextSelection::collapsed(0)});
        return;
    }
    if (auto next = depositFormKey(mobileCtrl_->value(), key, false, kMobileMax)) mobileCtrl_->setValue(*next);
}

// Recomputes everything shown from the controllers, the remark and sex_, so it can be called after
// any change and in any order. It never writes to the inputs, so it cannot set off another text
// change.
void OpenDeskDepositDialog::refresh() {
    const auto& tr = t();
    ProviderScope* scope = ProviderScope::of(this);
    // The store's own currency, not a fixed sign.
    unit_->setText(CurrencyFormat::runtimeCurrencyTextByRef(scope, tr.deposit.common.currencyUnit));
    const double value = amount();
    // The amount as the number reads, whole amounts with their ".0" (100 as 100.0).
    collect_->setText(
        value > 0 ? tr.deposit.openDesk.collectDepositWithAmount(CurrencyFormat::formatByRef(scope, value, false))
                  : tr.deposit.openDesk.collectDeposit);
    const QString remark = remark_->text();
    remarkValue_->setText(remark.isEmpty() ? tr.deposit.common.select : remark);
    remarkValue_->setColor(remark.isEmpty() ? KeloColor::placeholder : KeloColor::text);
    remarkValue_->setFont(KeloTheme::font(14, remark.isEmpty() ? 400 : 600));
    // Starts from the button's present spec and changes the colours and the light outline alone,
    // so type, size and font size stay as built. Both buttons are set each time, which also clears
    // the one no longer chosen.
    auto look = [](KeloButton* b, bool on) {
        KeloButtonSpec s = b->spec();
        s.borderColor = on ? KeloColor::accent : KeloColor::controlBorder;
        s.textColor = on ? KeloColor::accent : KeloColor::text;
        s.isOutlineLight = on;
        s.backgroundColor = on ? KeloColor::accentLight : KeloColor::white;
        b->setSpec(s);
    };
    look(female_, sex_ == 1);
    look(male_, sex_ == 0);
}

// The checks run in order and stop at the first failure with a single toast: amount, mobile
// present, mobile valid, order id. Contact and remark are not checked and may be empty.
void OpenDeskDepositDialog::submit() {
    const auto& tr = t().deposit.openDesk;
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero.
    if (!(amount() > 0)) return KeloNavigator::showToast(this, tr.amountGreaterThanZero);
    const QString mobile = mobileCtrl_->text();
    if (mobile.isEmpty()) return KeloNavigator::showToast(this, tr.mobileRequired);
    if (!depositMobileOk(mobile)) return KeloNavigator::showToast(this, tr.invalidMobile);
    // The deposit goes to the order the form was opened for, and to no other.
    const qint64 orderId = deskOrderId_;
    if (orderId <= 0) return KeloNavigator::showToast(this, t().deposit.openDesk.deskOrderUnread, 3000);
    const DeskDepositArgs args{.amount = amount(),
                               .contact = contactCtrl_->text(),
                               .sex = sex_,
                               .mobile = mobile,
                               .remark = remark_->text(),
                               .deskOrderId = orderId};
    // Any answer but "success" leaves the form open with its input, so the user can correct it or
    // try again.
    showDeskDepositSettlementDialog(this, args).then(this, [this](const QVariant& r) {
        if (r.toString() == u"success") KeloNavigator::pop(this, u"success"_s);
    });
}

// The result is "success" once the deposit is settled; the cancel button closes the form without a
// value.
Future<QVariant> showOpenDeskDepositDialog(const QWidget* context, qint64 deskOrderId) {
    return KeloNavigator::showDialog(context, new OpenDeskDepositDialog(deskOrderId));
}

}  // namespace kelo

#include "moc_open_desk_deposit_dialog.cpp"
