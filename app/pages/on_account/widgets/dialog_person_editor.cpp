/*
 * Builds the dialog that adds or edits one account holder, and makes sure an add whose answer was
 * lost is not blindly sent twice. The input fields write straight into one request object, and
 * confirming validates that object before anything is sent. An edit goes out directly, while an
 * add first reads the holders already listed under the name. If the add's answer is lost, that
 * list is kept in a process-wide record and compared with a later read to decide whether the add
 * was taken. A saving flag blocks a second confirm until the running one has ended.
 */
#include "pages/on_account/widgets/dialog_person_editor.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/on_account/api/on_account_apis.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"
#include "router/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QSet>

#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
constexpr int kRowWidth = 550;
// 88 as designed; the English labels need more.
int editorLabelWidth() { return LocaleSettings::instance().currentLocale() == AppLocale::en ? 120 : 88; }
constexpr double kMaxAmount = 999999999.99;

// A holder's add whose answer was lost: what was sent, and the holders the
// store listed under its name just before. It stays until a read of the
// holders settles it, for the life of the process: the next Confirm, in
// this dialog or one opened again, reads them before anything is sent.
struct PersonLostCreate {
    OnAccountPersonEditReq sent;
    // The baseline for the comparison: an id in this set existed before the add, so it can't be
    // the holder the add made, however alike it looks.
    QSet<qint64> before;
};
// One slot shared by every instance of the dialog. The reference lets callers fill it, read it and
// reset it in place; an empty optional means no add is waiting to be settled.
std::optional<PersonLostCreate>& personLostCreate() {
    static std::optional<PersonLostCreate> lost;
    return lost;
}

// "0" stands for no mobile, so both sides of a comparison go through here: a holder listed with
// "0" and one sent with an empty string count as equal.
QString holderMobile(const QString& mobile) { return mobile == u"0" ? QString() : mobile; }

// A listed holder with every value a create sent (the PIN itself is never listed).
bool holderAsSent(const OnAccountPersonListItem& p, const OnAccountPersonEditReq& r) {
    // Amounts are doubles, so they match within half a cent: 49.999 equals 50, while 49.99 does
    // not.
    return p.name == r.name && holderMobile(p.mobile) == holderMobile(r.mobile) && p.remark == r.remark &&
           std::abs(p.amount - r.amount) < 0.005 && p.openPayPassword == r.openPayPassword;
}

// The holders the store lists under `name`; none when they could not be read.
Future<std::optional<QList<OnAccountPersonListItem>>> holdersNamed(const QString& name) {
    return OnAccountApi()
        .onAccountPersonLsGet({.keywords = name, .page = 1, .pageSize = 100})
        .map([](const ApiOutcome<BaseApiModelEx<OnAccountPersonLsResp>>& r)
                 -> std::optional<QList<OnAccountPersonListItem>> {
            const auto* a = r.taken();
            // No value and an empty list mean different things to the callers. No value stops
            // them, because nothing is known; an empty list is a real answer saying nobody has
            // this name, and lets an add go ahead.
            if (!a) return std::nullopt;
            return a->data ? a->data->list : QList<OnAccountPersonListItem>{};
        });
}

QSet<qint64> holderIds(const QList<OnAccountPersonListItem>& list) {
    QSet<qint64> ids;
    for (const auto& p : list) ids.insert(p.id);
    return ids;
}

// Goes through the global navigator and needs no dialog pointer. With alert set the message is a
// dialog with a single button, otherwise a passing toast; without a navigator nothing is shown.
void tellEditor(const QString& content, bool alert) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    if (!alert) {
        nav->showToast(content);
        return;
    }
    nav->showAlert({.title = t().onAccount.personEditor.lostUnknownTitle, .content = content, .height = 200,
                    .hideCancel = true});
}

QLabel* editorNote(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Plain text keeps Qt from reading markup into the string, which it would otherwise detect by
    // itself.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(KeloTheme::font(12));
    l->setStyleSheet(u"color: %1;"_s.arg(KeloColor::placeholder.name()));
    return l;
}
}  // namespace

// Returns the first rule that fails, in the order of the form's rows, or no value when the request
// may be sent. hadPin says whether the holder came with a PIN already on.
std::optional<QString> personEditorCheck(const OnAccountPersonEditReq& req, bool hadPin) {
    const auto& v = t().onAccount.personEditor.validation;
    if (req.name.isEmpty()) return v.enterPerson;
    // The mobile is optional: empty and "0" pass, but anything else must have 11 characters, so
    // "138" is turned down.
    if (!req.mobile.isEmpty() && req.mobile != u"0" && req.mobile.size() != 11) return v.mobileLength;
    // Written as a negation so that NaN fails as well as zero and negative amounts.
    if (!(req.amount > 0)) return v.enterAmount;
    // A holder without a PIN needs one; a kept PIN may stay empty.
    if (req.openPayPassword == 1 && !hadPin && req.payPassword.size() < 6) return v.enterPassword;
    if (req.payPassword != req.confirmPassword) return v.passwordMismatch;
    return std::nullopt;
}

// hadPin_ is worked out from req_, since the parameter has been moved from by then; req_ must
// therefore be declared before hadPin_ in the class. It records the state at opening and does not
// follow the PIN switch: an id below 1 always gives false.
PersonEditorDialog::PersonEditorDialog(OnAccountPersonEditReq req, double minAmount, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent),
      req_(std::move(req)),
      minAmount_(minAmount),
      hadPin_(req_.id >= 1 && req_.openPayPassword == 1) {
    setObjectName(u"PersonEditorDialog"_s);
    const auto& tr = t().onAccount.personEditor;
    setPadding(QMargins());
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = req_.id < 1 ? tr.addTitle : tr.editTitle}));
    auto* scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* body = new QWidget;
    form_ = new QVBoxLayout(body);
    form_->setContentsMargins(20, 12, 20, 0);
    form_->setSpacing(0);
    scroll->setWidget(body);
    // The stretch gives the form all the height left over, so the footer stays in place while the
    // rows scroll.
    column->addWidget(scroll, 1);
    auto* footer = new KeloDialogFooter({.onConfirm = [this] { confirm(); }});
    footer->setContentsMargins(20, 0, 20, 0);
    column->addWidget(footer);
    setChild(box);
    // Must come after form_ has been set on its body widget, because the rows take that widget as
    // their parent.
    buildForm();
}

QString PersonEditorDialog::amountText() const {
    const QString text = Decimal::dropZero(Number(req_.amount));
    return text.isEmpty() ? u"0"_s : text;
}

// Runs once, from the constructor. Each field starts from req_ and writes its changes back there,
// so confirming reads req_ and not the widgets.
void PersonEditorDialog::buildForm() {
    const auto& tr = t().onAccount.personEditor;
    QWidget* parent = form_->parentWidget();
    // Returns the whole form item so that the PIN rows can later be hidden together with their
    // labels.
    auto row = [&](const QString& label, bool required, QWidget* child, int height = 50) {
        auto* item = new KeloFormItem({.label = label, .required = required, .width = kRowWidth, .height = height,
                                       .labelWidth = editorLabelWidth()}, child, parent);
        form_->addWidget(item);
        return item;
    };
    name_ = new KeloFormInput({.value = req_.name, .size = {400, 50}, .placeholder = tr.enterName});
    name_->setObjectName(u"personEditorName"_s);
    connect(name_, &KeloFormInput::changed, this, [this](const QString& v) { req_.name = v; });
    row(tr.personLabel, true, name_);

    mobile_ = new KeloFormInput({.value = req_.mobile, .size = {400, 50}, .placeholder = tr.enterMobile,
                                 .keyboardType = KeloInputType::number, .integerMode = true, .maxLength = 11});
    mobile_->setObjectName(u"personEditorMobile"_s);
    connect(mobile_, &KeloFormInput::changed, this, [this](const QString& v) { req_.mobile = v; });
    row(tr.mobileLabel, false, mobile_);

    remark_ = new KeloFormInput({.value = req_.remark, .size = {400, 50}, .placeholder = tr.enterRemark});
    remark_->setObjectName(u"personEditorRemark"_s);
    connect(remark_, &KeloFormInput::changed, this, [this](const QString& v) { req_.remark = v; });
    row(tr.remarkLabel, false, remark_);

    auto* amountRow = new QWidget;
    auto* ar = new QHBoxLayout(amountRow);
    ar->setContentsMargins(0, 6, 0, 6);
    ar->setSpacing(8);
    amount_ = new KeloFormInput({.value = amountText(), .size = {120, 38}, .placeholder = tr.enterAmount,
                                 .keyboardType = KeloInputType::numberDecimal, .decimalMode = true, .max = kMaxAmount},
                                amountRow);
    amount_->setObjectName(u"personEditorAmount"_s);
    // Text that is no number, such as an emptied field, gives 0 here; leaving the field then
    // raises it to the lowest allowed amount.
    connect(amount_, &KeloFormInput::changed, this, [this](const QString& v) { req_.amount = v.toDouble(); });
    // The lower bound is applied on leaving, not on each key. With a minimum of 100, typing 150
    // starts with 1, which would be replaced at once.
    connect(amount_, &KeloFormInput::focusChanged, this, [this](bool has) {
        if (!has) amountLeft();
    });
    ar->addWidget(amount_);
    auto* symbol = new QLabel(CurrencyFormat::symbolByRef(ProviderScope::of(this)), amountRow);
    symbol->setFont(KeloTheme::font(14));
    ar->addWidget(symbol);
    // Only a stored holder can have used part of the limit, so a new one gets no hint.
    if (req_.id >= 1) {
        auto* hint = editorNote(tr.usedAmountHint(CurrencyFormat::formatByRef(ProviderScope::of(this), minAmount_)), amountRow);
        ar->addWidget(hint);
    }
    ar->addStretch(1);
    row(tr.amountLabel, true, amountRow);

    auto* pinSwitch = new QWidget;
    auto* ps = new QHBoxLayout(pinSwitch);
    ps->setContentsMargins(0, 0, 0, 0);
    ps->setSpacing(24);
    // Both circles start unselected; showPin() marks the right one at the end. The tap handler
    // copies the loop variable, which is gone by the time of a tap.
    for (bool on : {true, false}) {
        auto* choice = new KeloTapArea(pinSwitch);
        choice->setObjectName(on ? u"personEditorPinOn"_s : u"personEditorPinOff"_s);
        auto* cl = new QHBoxLayout(choice);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(8);
        auto* circle = new KeloRadioCircle(false, std::nullopt, choice);
        (on ? pinOnMark_ : pinOffMark_) = circle;
        cl->addWidget(circle);
        auto* label = new QLabel(on ? tr.open : tr.close, choice);
        label->setFont(KeloTheme::font(14));
        cl->addWidget(label);
        choice->setMinimumHeight(44);
        connect(choice, &KeloTapArea::tapped, this, [this, on] { choosePin(on); });
        ps->addWidget(choice);
    }
    ps->addStretch(1);
    row(tr.payPasswordLabel, false, pinSwitch);
    auto* noteRow = new QWidget(parent);
    auto* nr = new QHBoxLayout(noteRow);
    // The left margin is the label column plus its gap, which lines the note up with the inputs
    // above in either label width.
    nr->setContentsMargins(editorLabelWidth() + KeloFormItem::labelGap, 0, 0, 16);
    nr->addWidget(editorNote(tr.payPasswordHint, noteRow), 1);
    form_->addWidget(noteRow);

    // The PIN rows are there while the PIN is on; the eye masks or shows the
    // digits of its field.
    auto pinInput = [&](QString* text, bool* hidden, const QString& name) {
        // text and hidden point to members of the dialog, so the handlers may use them after this
        // function has returned. They copy the pointers for that reason; references to these
        // locals would dangle.
        auto* eye = new KeloTapArea;
        eye->setFixedSize(36, 36);
        eye->setObjectName(u"personEditorEye"_s);
        auto* el = new QHBoxLayout(eye);
        el->setContentsMargins(0, 0, 0, 0);
        auto* masked = new KeloIconView(KeloIcon::browseOff, 20, KeloColor::secondaryText, eye);
        auto* shown = new KeloIconView(KeloIcon::browseOn, 20, KeloColor::secondaryText, eye);
        for (KeloIconView* icon : {masked, shown}) {
            // Lets taps fall through the icon to the tap area around it.
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            el->addWidget(icon, 0, Qt::AlignCenter);
        }
        masked->setVisible(*hidden);
        shown->setVisible(!*hidden);
        auto* input = new KeloFormInput({.value = *text, .size = {400, 50}, .placeholder = tr.enterPassword,
                                         .keyboardType = KeloInputType::number, .integerMode = true, .maxLength = 6,
                                         .obscureText = *hidden, .suffix = eye});
        input->setObjectName(name);
        // The field's own digits: a PIN keeps its leading zeros.
        connect(input, &KeloFormInput::changed, this, [text, input](const QString&) { *text = input->text(); });
        connect(eye, &KeloTapArea::tapped, this, [hidden, input, masked, shown] {
            *hidden = !*hidden;
            masked->setVisible(*hidden);
            shown->setVisible(!*hidden);
            // Only the echo mode changes, so the field's text stays the real digits whether they
            // are masked or not.
            if (QLineEdit* line = input->field()->lineEdit())
                line->setEchoMode(*hidden ? QLineEdit::Password : QLineEdit::Normal);
        });
        return input;
    };
    pin_ = pinInput(&req_.payPassword, &pinHidden_, u"personEditorPin"_s);
    // A holder who has a PIN may leave it empty to keep it. The row then isn't marked required,
    // and it is 75 high instead of 50 to fit the hint under the field.
    if (hadPin_) {
        auto* box = new QWidget;
        auto* bl = new QVBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(4);
        pin_->setParent(box);
        bl->addWidget(pin_);
        bl->addWidget(editorNote(tr.keepPasswordHint, box));
        pinRow_ = row(tr.accountPasswordLabel, false, box, 75);
    } else {
        pinRow_ = row(tr.accountPasswordLabel, true, pin_);
    }
    confirm_ = pinInput(&req_.confirmPassword, &confirmHidden_, u"personEditorConfirmPin"_s);
    confirmRow_ = row(tr.confirmPasswordLabel, !hadPin_, confirm_);
    form_->addStretch(1);
    // Last, because it touches both circles and both PIN rows, which must exist by now.
    showPin();
}

// Brings the circles and PIN rows in line with req_.openPayPassword, the one place where the
// choice is held.
void PersonEditorDialog::showPin() {
    const bool on = req_.openPayPassword == 1;
    pinOnMark_->setSelected(on);
    pinOffMark_->setSelected(!on);
    pinRow_->setVisible(on);
    confirmRow_->setVisible(on);
}

void PersonEditorDialog::choosePin(bool on) {
    req_.openPayPassword = on ? 1 : 0;
    showPin();
}

// Raises a limit that is too low to the larger of minAmount_ and 0.01. With a minimum of 120.5, an
// entry of 100 becomes 120.5; with a minimum of 0, an empty field becomes 0.01.
void PersonEditorDialog::amountLeft() {
    const double bound = minAmount_ > 0.01 ? minAmount_ : 0.01;
    if (req_.amount >= bound) return;
    req_.amount = bound;
    // Shown in the field there is: the field tapped next keeps its focus.
    if (amount_) amount_->controller()->setText(amountText());
}

// Order matters: the amount is corrected before the check reads it, and the flag is set only after
// the check passes, so a failed check leaves the button usable.
void PersonEditorDialog::confirm() {
    if (saving_) return;  // a second tap would add a second holder
    // A limit still being typed counts as left first.
    if (amount_ && amount_->hasInputFocus()) amountLeft();
    if (const auto error = personEditorCheck(req_, hadPin_)) {
        KeloNavigator::showToast(this, *error, 2000);
        return;
    }
    // From here on, every path that leaves the dialog open has to clear the flag again, or Confirm
    // would stay dead.
    saving_ = true;
    if (req_.id >= 1) return saveEdit();
    // An add of this holder whose answer was lost is settled before anything
    // goes again; another holder's add is no second try of it and goes on its
    // own, the lost one waiting for its own.
    if (const auto& lost = personLostCreate();
        lost && lost->sent.name == req_.name && holderMobile(lost->sent.mobile) == holderMobile(req_.mobile))
        return settleLostCreate(true);
    // Becomes null when the dialog is destroyed, so an answer that arrives later can tell.
    QPointer<PersonEditorDialog> self(this);
    // The holders under the name before the add: one new since then with all
    // that was sent is what a lost answer may have made.
    holdersNamed(req_.name).then(this, [self](const std::optional<QList<OnAccountPersonListItem>>& before) {
        if (!self) return;
        if (!before) {
            self->saving_ = false;  // the client has told why; nothing was sent
            return;
        }
        self->sendCreate(holderIds(*before));
    });
}

// Sends the add. before must have been read ahead of this call, or the new holder could be in the
// baseline and never be recognised.
void PersonEditorDialog::sendCreate(const QSet<qint64>& before) {
    // A copy, so the record of a lost add holds what was really sent even if the fields change
    // while the request is under way.
    const OnAccountPersonEditReq body = req_;
    QPointer<PersonEditorDialog> self(this);
    // Held by the application: a lost answer is kept even when the dialog
    // was closed meanwhile.
    OnAccountApi().personCreate(body).then(qApp, [self, body, before](const ApiOutcome<BaseApiModel>& r) {
        if (r.unknown()) {
            // Recorded before the dialog is looked at: if it was closed, the record waits for the
            // next matching add.
            personLostCreate() = PersonLostCreate{.sent = body, .before = before};
            if (self) self->settleLostCreate(false);
            return;
        }
        if (!self) return;
        self->saving_ = false;
        if (r.taken()) KeloNavigator::pop(self, true);
    });
}

// Needs a lost add on record. It compares a fresh read with the baseline: with ids 4 and 7 before,
// a matching 9 now means the add was taken; still only 4 and 7 means it was not; matching 9 and 10
// leave it open. sendIfNotTaken is true when the user has just pressed Confirm, and false right
// after the answer was lost.
void PersonEditorDialog::settleLostCreate(bool sendIfNotTaken) {
    QPointer<PersonEditorDialog> self(this);
    holdersNamed(personLostCreate()->sent.name)
        .then(this, [self, sendIfNotTaken](const std::optional<QList<OnAccountPersonListItem>>& now) {
            if (!self) return;
            std::optional<PersonLostCreate>& lost = personLostCreate();
            const auto& tr = t().onAccount.personEditor;
            // Looked up again after the wait, because the record is shared and may have been
            // settled meanwhile.
            if (!lost) {
                self->saving_ = false;
                return;
            }
            // An unreadable list proves nothing, so the record stays and the next Confirm for this
            // holder reads again.
            if (!now) {
                self->saving_ = false;
                tellEditor(tr.lostUnknownUnread, true);
                return;
            }
            QList<OnAccountPersonListItem> fresh;
            for (const auto& p : *now)
                if (!lost->before.contains(p.id) && holderAsSent(p, lost->sent)) fresh << p;
            if (fresh.size() == 1) {
                // The one holder new since the add, with all it sent: the add was taken.
                lost.reset();
                self->saving_ = false;
                KeloNavigator::pop(self, true);
                return;
            }
            if (fresh.isEmpty()) {
                // Nothing like it since: the add was not taken.
                lost.reset();
                // Sends the form as it stands now. The list just read serves as the new baseline,
                // and the saving flag stays set for the new request.
                if (sendIfNotTaken) return self->sendCreate(holderIds(*now));
                self->saving_ = false;
                tellEditor(tr.lostNotSaved, false);
                return;
            }
            // Several alike: this add may be among them, or none of them.
            QStringList lines;
            // The record is kept in this case. Each candidate is listed with its amount to two
            // decimals, 50 as "50.00", so the user can judge.
            for (const auto& p : fresh)
                lines << tr.lostPersonLine(p.name, holderMobile(p.mobile), QString::number(p.amount, 'f', 2));
            self->saving_ = false;
            tellEditor(tr.lostUnknownListed(lines.join(u'\n')), true);
        });
}

// Needs no baseline or record, unlike an add: the id names the holder, so one read of it can show
// whether the edit arrived.
void PersonEditorDialog::saveEdit() {
    const OnAccountPersonEditReq body = req_;
    QPointer<PersonEditorDialog> self(this);
    OnAccountApi().personEdit(body).then(this, [self, body](const ApiOutcome<BaseApiModel>& r) {
        if (!self) return;
        if (r.taken()) {
            self->saving_ = false;
            KeloNavigator::pop(self, true);
            return;
        }
        // A refusal is a definite answer, so nothing has to be read back; the dialog stays open
        // with its values.
        if (r.refusal()) {
            self->saving_ = false;
            return;
        }
        // Its answer lost, the edit may have been saved: the holder as the
        // store holds it tells, and sending it again would do no harm.
        OnAccountApi().onAccountPersonDetailGet(body.id).then(self, [self, body](const auto& held) {
            if (!self) return;
            self->saving_ = false;
            const auto* a = held.taken();
            // The read failed too, so the outcome stays unknown and the message says so instead of
            // claiming that nothing was saved.
            if (!a || !a->data) return tellEditor(t().onAccount.personEditor.editUnknown, false);
            const OnAccountPersonDetailResp& p = *a->data;
            if (p.name == body.name && holderMobile(p.mobile) == holderMobile(body.mobile) && p.remark == body.remark &&
                std::abs(p.amount - body.amount) < 0.005)
                return KeloNavigator::pop(self, true);
            tellEditor(t().onAccount.personEditor.lostNotSaved, false);
        });
    });
}

}  // namespace kelo

#include "moc_dialog_person_editor.cpp"
