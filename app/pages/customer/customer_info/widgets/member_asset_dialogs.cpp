/*
 * Lets a cashier adjust a member's points or one stored-value account, and lists the member's
 * accounts with ways to edit them, top up or open their logs. Both edit dialogs take the same
 * path: confirm() reads and checks the fields, ask() gets a yes, and the send then ends as taken,
 * refused or lost. A lost send is remembered in the dialog and, where a provider scope exists, in
 * memberAdjustLostProvider, so a later dialog for the same member or account reads the store
 * before it asks again. Sends and read-backs share send_, whose busy state keeps a second Confirm
 * out. The list dialog opens the account editor and, on result 1, runs the caller's refresh before
 * loading the accounts again.
 */
#include "pages/customer/customer_info/widgets/member_asset_dialogs.h"

#include "pages/customer/customer_info/widgets/member_dialog_frame.h"

#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/member_info/member_sale_pages.h"
#include "pages/customer/state/member_holder.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The row is handed to the column's layout tree at once, so the caller adds widgets to it and has
// nothing to free.
QHBoxLayout* padded(QVBoxLayout* column, int left = 20, int right = 20) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(left, 0, right, 0);
    column->addLayout(row);
    return row;
}

// The grey card at the dialog's top (320 × 150).
QWidget* summaryCard(QWidget* parent) {
    // A plain QWidget paints a style sheet background only with WA_StyledBackground set. The
    // object name in the selector keeps the grey and the rounded corners off the labels and
    // buttons placed inside the card.
    auto* card = new QWidget(parent);
    card->setObjectName(u"memberAssetCard"_s);
    card->setFixedSize(320, 150);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(u"#memberAssetCard{background:#F7F8FA;border-top-left-radius:6px;border-top-right-radius:6px;}"_s);
    return card;
}

// The currency comes from the provider scope around the widget, so a caller passes a widget that
// already sits in the dialog's tree.
QString withSymbol(const QWidget* w, double v) { return CurrencyFormat::formatByRef(ProviderScope::of(w), Number(v)); }

// An adjustment whose outcome is not known, or a change the read found: told
// over the dialog, which stays with what was typed.
void showMemberAdjustUnknown(const QWidget* context, const QString& title, const QString& content) {
    showKeloAlert(context, {.title = title, .content = content, .height = 200, .hideCancel = true});
}

// Gives nullptr when the dialog has no provider scope, and the callers test for that. The lost
// adjustment is then known to the open dialog alone, through its own lostOn_.
MemberAdjustLost* lostAdjustments(const QWidget* dialog) {
    ProviderScope* scope = ProviderScope::of(dialog);
    return scope ? scope->read(memberAdjustLostProvider) : nullptr;
}

}  // namespace

// Each change of the text is written through `into`, so the string it points to must live as long
// as the field; the dialogs pass a member of their own. The field is returned as well, because
// confirm() reads its text directly instead of relying on the last change signal.
KeloTextField* memberAssetRemarkField(QVBoxLayout* column, const QString& hint, QString* into, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(u"memberAssetRemark"_s);
    box->setFixedSize(312, 90);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(u"#memberAssetRemark{background:#FFFFFF;border:1px solid #E5E6EB;border-radius:4px;}"_s);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(10, 6, 10, 6);
    auto* field = new KeloTextField({.decoration = {.hintText = hint}, .maxLines = 3, .maxLength = 200}, box);
    v->addWidget(field);
    QObject::connect(field, &KeloTextField::changed, box, [into](const QString& text) { *into = text; });
    QHBoxLayout* row = padded(column, 24, 24);
    row->addWidget(box);
    return field;
}

// Turns the unsigned entries into signed amounts: mode is 1 to add and -1 to deduct. The bonus
// travels as `balance` and the principal as `rechargeBalance`, which is easy to swap by mistake.
// Deducting 20 of principal and 5 of bonus gives rechargeBalance -20 and balance -5. An account
// without an id is sent as storeBalanceCardId 0.
BrandBalanceRechargeReq memberBalanceAdjustRequest(qint64 memberId, const StoreBalanceMemberBalanceStruct& card, int mode,
                                                   double principal, double bonus, const QString& remark) {
    return {.balance = bonus * mode,
            .memberId = memberId,
            .rechargeBalance = principal * mode,
            .remark = remark,
            .storeBalanceCardId = card.id.value_or(0)};
}

// An empty string means the entry may go on to the question. One amount other than zero is enough,
// so principal 0 with bonus 5 passes. The amounts are checked before the remark, so with both
// absent the cashier is told about the balance first.
QString memberBalanceAdjustError(double principal, double bonus, const QString& remark) {
    if (principal == 0 && bonus == 0) return t().customer.balanceEdit.enterBalance;
    if (remark.isEmpty()) return t().customer.balanceEdit.enterRemark;
    return {};
}

// Works as the balance check does: an empty string lets the adjustment go on, and zero points are
// reported ahead of an absent remark.
QString memberCreditAdjustError(qint64 credit, const QString& remark) {
    if (credit == 0) return t().customer.creditEdit.enterCredit;
    if (remark.isEmpty()) return t().customer.creditEdit.enterRemark;
    return {};
}

// start_ keeps the entry's first text, which setDirection() puts back when the direction or the
// cap changes. The two labels stay blank until that first setDirection() call, so the owner has to
// make it before the row is shown.
MemberAdjustAmount::MemberAdjustAmount(const KeloFormInputSpec& entry, QWidget* parent)
    : QWidget(parent), start_(entry.value.value_or(QString())) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
    row->addWidget(label_);
    row->addStretch(1);
    sign_ = keloLabel(QString(), 16, 600, KeloColor::text, this);
    row->addWidget(sign_);
    input_ = new KeloFormInput(entry, this);
    row->addWidget(input_);
}

// The minimum is 0 because the direction is chosen with the toggles and shown by the sign label; a
// minus typed here would turn a deduction around.
KeloFormInputSpec MemberAdjustAmount::points() {
    return {.value = u"0"_s,
            .size = {80, 30},
            .keyboardType = KeloInputType::number,
            .integerMode = true,
            .min = Number(qint64(0))};
}

// As with points, the entry is a size without a sign. Its start text is "0.0", and the reset in
// setDirection() compares texts, so a typed "0" also goes back to "0.0".
KeloFormInputSpec MemberAdjustAmount::money() {
    return {.value = u"0.0"_s,
            .size = {80, 30},
            .keyboardType = KeloInputType::numberDecimal,
            .decimalMode = true,
            .min = Number(qint64(0))};
}

// Sets label, sign, cap and text together, so an amount typed for one direction is not carried
// into the other. Without a cap the maximum is lifted, which adding needs after a deduction had
// set one. The owner zeroes its own copy of the amount afterwards, because a text already at the
// start is not set again and so brings no change signal from here.
void MemberAdjustAmount::setDirection(const QString& label, bool add, std::optional<Number> cap) {
    label_->setText(label);
    sign_->setText(add ? u"+"_s : u"-"_s);
    input_->setMax(cap);
    if (input_->text() != start_) input_->controller()->setText(start_);
}

// A tap here only reports the side through chosen() and leaves the look alone. The owner settles
// its mode first and then calls setDeduct(), so the highlighted side and the mode used for the
// request stay together. Empty words fall back to the balance dialog's add and deduct texts.
MemberAdjustDirection::MemberAdjustDirection(bool deduct, QWidget* parent, const QString& addWord,
                                             const QString& deductWord)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto& tr = t().customer.balanceEdit;
    add_ = new KeloButton({.text = u"+ "_s + (addWord.isEmpty() ? tr.add : addWord)}, this);
    add_->setObjectName(u"adjustAdd"_s);
    deduct_ = new KeloButton({.text = u"- "_s + (deductWord.isEmpty() ? tr.deduct : deductWord)}, this);
    deduct_->setObjectName(u"adjustDeduct"_s);
    row->addWidget(add_);
    row->addWidget(deduct_);
    setDeduct(deduct);
    connect(add_, &KeloTapArea::tapped, this, [this] { emit chosen(false); });
    connect(deduct_, &KeloTapArea::tapped, this, [this] { emit chosen(true); });
}

void MemberAdjustDirection::setDeduct(bool deduct) {
    // The chosen side: accent border on the light ground; the other grey on white.
    auto look = [](KeloButton* b, bool on) {
        // The button's present spec is the base, so its text survives while the look is replaced.
        // Both buttons go through this on a change, since the side left must lose its accent as
        // the other gains it.
        KeloButtonSpec spec = b->spec();
        spec.type = KeloButtonType::outline;
        spec.size = {160, 38};
        spec.fontSize = 14;
        spec.isOutlineLight = on;
        spec.backgroundColor = on ? KeloColor::accentLight : KeloColor::white;
        spec.radius = 0;
        b->setSpec(spec);
    };
    look(add_, !deduct);
    look(deduct_, deduct);
}

// --- Points -----------------------------------------------------------------------

DialogCreditEdit::DialogCreditEdit(qint64 memberId, qint64 credit, QWidget* parent)
    : KeloDialogLayout(360, 445, nullptr, parent), memberId_(memberId), credit_(credit) {
    setObjectName(u"DialogCreditEdit"_s);
    const auto& tr = t().customer.creditEdit;
    QVBoxLayout* column = memberDialogColumn(this, tr.title);
    QWidget* card = summaryCard(this);
    auto* cv = new QVBoxLayout(card);
    cv->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(16, 16, 16, 0);
    inner->addWidget(keloLabel(tr.currentCredit, 14, 400, KeloColor::secondaryText, card));
    current_ = keloLabel(QString::number(credit), 28, 600, KeloColor::text, card);
    current_->setObjectName(u"creditEditCurrent"_s);
    inner->addWidget(current_);
    cv->addLayout(inner);
    cv->addStretch(1);
    // The toggles span the card's foot.
    direction_ = new MemberAdjustDirection(false, card);
    cv->addWidget(direction_);
    // Points use mode 0 for adding and 1 for deducting, unlike the 1 and -1 of the balance dialog.
    // The request carries the mode itself beside an unsigned amount.
    connect(direction_, &MemberAdjustDirection::chosen, this, [this](bool deduct) { setMode(deduct ? 1 : 0); });
    auto* cardBox = new QVBoxLayout;
    cardBox->setContentsMargins(20, 0, 20, 12);
    cardBox->addWidget(card);
    column->addLayout(cardBox);
    auto* amountBox = new QWidget(this);
    auto* amountColumn = new QVBoxLayout(amountBox);
    amountColumn->setContentsMargins(20, 0, 20, 8);
    amountRow_ = new MemberAdjustAmount(MemberAdjustAmount::points(), amountBox);
    amount_ = amountRow_->input();
    amount_->setObjectName(u"creditEditAmount"_s);
    // An empty or unreadable text converts to 0, which the check in confirm() then refuses as no
    // amount entered.
    connect(amount_, &KeloFormInput::changed, this, [this](const QString& v) { creditAmount_ = v.toLongLong(); });
    amountColumn->addWidget(amountRow_);
    column->addWidget(amountBox);
    // Has to follow the making of amountRow_, which it fills with the label, the sign and the cap
    // for the starting mode.
    showAmount();
    remarkField_ = memberAssetRemarkField(column, tr.enterRemark, &remark_, this);
    column->addStretch(1);
    memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { confirm(); }}));
}

// Prepares the row for the present mode and discards the amount typed so far. With 100 points,
// deducting caps the entry at 100, while adding leaves it without a maximum.
void DialogCreditEdit::showAmount() {
    const auto& tr = t().customer.creditEdit;
    amountRow_->setDirection(tr.creditAction(mode_ == 0 ? tr.add : tr.deduct), mode_ == 0,
                             mode_ == 1 ? std::optional<Number>(Number(credit_)) : std::nullopt);
    creditAmount_ = 0;
}

void DialogCreditEdit::setMode(int mode) {
    // A tap on the side already chosen ends here, so it does not wipe the amount typed.
    if (mode == mode_) return;
    mode_ = mode;
    showAmount();
    direction_->setDeduct(mode_ == 1);
}

void DialogCreditEdit::confirm() {
    // The alert closes as the adjustment goes: a Confirm while it is out asks nothing.
    if (send_.busy()) return;
    // The fields are read again here, so what is checked and sent is what they hold at this
    // moment, even if the last edit has not been reported through a change signal.
    creditAmount_ = amount_->text().toLongLong();
    remark_ = remarkField_->text();
    const QString error = memberCreditAdjustError(creditAmount_, remark_);
    if (!error.isEmpty()) {
        KeloNavigator::showToast(this, error);
        return;
    }
    // A lost one of an earlier dialog for the member is this one's to settle.
    if (MemberAdjustLost* kept = lostAdjustments(this); !lostOn_ && kept && kept->credit.contains(memberId_))
        lostOn_ = kept->credit.value(memberId_);
    // With no lost adjustment on record, the question follows straight away and the points are not
    // read first.
    if (!lostOn_) {
        ask();
        return;
    }
    // The last adjustment may have been made: nothing goes before the
    // member's points are read, and a change found is the cashier's to weigh.
    const qint64 sentOn = *lostOn_;
    // The callback may use `this` because readBack() runs it only while the dialog still exists.
    // sentOn is captured by value, since keepLost() clears lostOn_ inside the callback.
    readBack([this, sentOn](std::optional<qint64> now) {
        const auto& tr = t().customer.creditEdit;
        if (!now) {
            showMemberAdjustUnknown(this, tr.lostTitle, tr.lostUnread);
            return;
        }
        // The doubt is dropped only after a successful read; a failed one returns above and leaves
        // it, so the next Confirm tries the read again. Take a send lost at 100 points: a read of
        // 100 leads to the question, while a read of 150 shows both numbers and waits for a fresh
        // Confirm, which then asks without this detour.
        keepLost(std::nullopt);
        if (*now == sentOn) {
            ask();  // unchanged: the cashier, told it is unknown, confirms this one again
            return;
        }
        showMemberAdjustUnknown(this, tr.lostTitle, tr.changed(QString::number(sentOn), QString::number(*now)));
    });
}

void DialogCreditEdit::ask() {
    // The answer can come after the dialog has gone, so the callback goes through a guarded
    // pointer. Results other than 1 leave the dialog open with nothing sent.
    QPointer<DialogCreditEdit> self(this);
    showKeloAlert(this, {.content = QString(),
                         .height = 152,
                         .width = 320,
                         .titleKey = {QStringLiteral("customer.creditEdit.confirmTitle")}})
        .then(this, [self](DialogResult r) {
            if (self && r == 1) self->send();
        });
}

void DialogCreditEdit::send() {
    const BrandCreditSendReq req{.credit = creditAmount_, .memberId = memberId_, .mode = mode_, .remark = remark_};
    // The points are noted before the call goes out, because the read after a lost send may change
    // credit_. Comparing against the later value could hide that the adjustment went through.
    const qint64 sentOn = credit_;
    QPointer<DialogCreditEdit> self(this);
    auto sent = send_([&req] { return CustomerApi().creditSend(req); });
    // No request was started, so there is no answer to wait for and the dialog stays as it is.
    if (!sent) return;
    sent->then(this, [self, sentOn](const ApiOutcome<BaseApiModel>& answer) {
        if (!self) return;
        // Three endings are told apart. A taken answer closes the dialog with result 1, a refusal
        // leaves it open for a correction, and whatever remains counts as lost. A refusal is not
        // recorded as lost, so the next Confirm needs no read first.
        if (answer.taken()) {
            KeloNavigator::showToast(self, t().customer.creditEdit.success);
            KeloNavigator::pop(self, QVariant(1));
            return;
        }
        if (answer.refusal()) return;  // the client has shown the refusal
        // Lost: the store may have taken it. Told unknown with the points
        // the store shows now; the next Confirm reads them again first.
        self->keepLost(sentOn);
        self->readBack([self](std::optional<qint64> now) {
            if (!self) return;
            const auto& tr = t().customer.creditEdit;
            showMemberAdjustUnknown(self, tr.lostTitle, now ? tr.lost(QString::number(*now)) : tr.lostUnread);
        });
    });
}

// Reads the member's points, updates the card and passes the number on, or nullopt when no usable
// answer came. `then` is not called if the dialog has gone or if send_ does not start the read, so
// a caller cannot count on hearing back.
void DialogCreditEdit::readBack(std::function<void(std::optional<qint64>)> then) {
    QPointer<DialogCreditEdit> self(this);
    auto read = send_([this] { return CustomerApi().memberSearch({.memberId = memberId_}, false); });
    if (!read) return;
    read->then(this, [self, then](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>& r) {
        if (!self) return;
        const auto* a = r.taken();
        // An answer about another member is treated like a failed read, because its points would
        // say nothing about whether this adjustment was made.
        if (!a || !a->data || a->data->id != self->memberId_) return then(std::nullopt);
        // The card is brought up to date before the callback runs, so a message that names the
        // points agrees with the number behind it.
        self->showCredit(a->data->credit);
        then(a->data->credit);
    });
}

// Writes the dialog's own note and the scope's note together: a value records the points before
// the lost send, nullopt clears both. Clearing just one would let confirm() pick the settled case
// up again from the scope.
void DialogCreditEdit::keepLost(std::optional<qint64> sentOn) {
    lostOn_ = sentOn;
    MemberAdjustLost* kept = lostAdjustments(this);
    if (!kept) return;
    if (sentOn) kept->credit.insert(memberId_, *sentOn);
    else kept->credit.remove(memberId_);
}

void DialogCreditEdit::showCredit(qint64 credit) {
    // Returning early on an equal number matters for a deduction, since showAmount() below would
    // clear the amount typed. If 100 are shown and 80 are read, the cap drops to 80 and an entry
    // of 90 goes back to 0.
    if (credit == credit_) return;
    credit_ = credit;
    current_->setText(QString::number(credit));
    // A deduction's cap follows the points shown.
    if (mode_ == 1) showAmount();
}

// --- One account's balance ------------------------------------------------------------

DialogBalanceEdit::DialogBalanceEdit(qint64 memberId, StoreBalanceMemberBalanceStruct card, QWidget* parent)
    : KeloDialogLayout(360, 535, nullptr, parent), memberId_(memberId), card_(std::move(card)) {
    setObjectName(u"DialogBalanceEdit"_s);
    const auto& tr = t().customer.balanceEdit;
    QVBoxLayout* column = memberDialogColumn(this, tr.title);
    QWidget* summary = summaryCard(this);
    auto* outer = new QVBoxLayout(summary);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* sv = new QVBoxLayout;
    sv->setContentsMargins(16, 12, 16, 0);
    outer->addLayout(sv);
    auto* name = keloLabel(card_.name, 14, 600, KeloColor::text, summary);
    sv->addWidget(name);
    auto* amounts = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    total_ = keloLabel(QString(), 24, 600, KeloColor::text, summary);
    total_->setObjectName(u"balanceEditTotal"_s);
    left->addWidget(total_);
    frozen_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, summary);
    left->addWidget(frozen_);
    amounts->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    principalShown_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, summary);
    principalShown_->setAlignment(Qt::AlignRight);
    bonusShown_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, summary);
    bonusShown_->setAlignment(Qt::AlignRight);
    right->addWidget(principalShown_);
    right->addWidget(bonusShown_);
    amounts->addLayout(right);
    sv->addLayout(amounts);
    outer->addStretch(1);
    direction_ = new MemberAdjustDirection(false, summary);
    outer->addWidget(direction_);
    // The mode is a factor here, 1 or -1, because the request multiplies both amounts by it.
    connect(direction_, &MemberAdjustDirection::chosen, this, [this](bool deduct) { setMode(deduct ? -1 : 1); });
    auto* cardBox = new QVBoxLayout;
    cardBox->setContentsMargins(20, 0, 20, 12);
    cardBox->addWidget(summary);
    column->addLayout(cardBox);
    auto* amountBox = new QWidget(this);
    auto* amountColumn = new QVBoxLayout(amountBox);
    amountColumn->setContentsMargins(20, 0, 20, 8);
    // Builds one amount line and ties it to the member that mirrors it. The pointer handed in must
    // be to a member of the dialog, since the connection uses it for as long as the dialog lives.
    auto row = [&](double* into) {
        auto* line = new MemberAdjustAmount(MemberAdjustAmount::money(), amountBox);
        line->setFixedHeight(44);
        connect(line->input(), &KeloFormInput::changed, this, [this, into](const QString& text) {
            *into = text.toDouble();
            refreshSummary();
        });
        amountColumn->addWidget(line);
        return line;
    };
    principalRow_ = row(&principalAmount_);
    principal_ = principalRow_->input();
    principal_->setObjectName(u"balanceEditPrincipal"_s);
    bonusRow_ = row(&rewardAmount_);
    bonus_ = bonusRow_->input();
    bonus_->setObjectName(u"balanceEditBonus"_s);
    column->addWidget(amountBox);
    // Both rows must exist by now, because this sets the direction of the two together.
    showAmounts();
    remarkField_ = memberAssetRemarkField(column, tr.enterRemark, &remark_, this);
    summary_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
    summary_->setObjectName(u"balanceEditSummary"_s);
    summary_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary_->setContentsMargins(20, 8, 20, 0);
    column->addWidget(summary_);
    column->addStretch(1);
    memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { confirm(); }}));
    // The amounts are filled in once the labels and the summary line exist.
    showCard();
    refreshSummary();
}

void DialogBalanceEdit::showCard() {
    const auto& tr = t().customer.balanceEdit;
    total_->setText(CurrencyFormat::symbolByRef(nullptr) + Decimal::dropZero(card_.totalBalance));
    frozen_->setVisible(card_.frozenBalance != 0);
    frozen_->setText(tr.frozenBalance + u' ' + withSymbol(this, card_.frozenBalance));
    principalShown_->setText(tr.principal + u' ' + withSymbol(this, card_.balance));
    bonusShown_->setText(tr.rewardBalance + u' ' + withSymbol(this, card_.rewardBalance));
}

// Principal and bonus have separate caps and cannot cover for one another: an account with 50 of
// principal and 8 of bonus allows at most 50 and 8, not 58 of either. The mirrored amounts go back
// to 0 along with the texts, but the summary line is left for the caller to refresh.
void DialogBalanceEdit::showAmounts() {
    const auto& tr = t().customer.balanceEdit;
    const QString action = mode_ == 1 ? tr.add : tr.deduct;
    auto cap = [this](double v) { return mode_ == -1 ? std::optional<Number>(Number(v)) : std::nullopt; };
    principalRow_->setDirection(tr.principalAction(action), mode_ == 1, cap(card_.balance));
    bonusRow_->setDirection(tr.rewardBalanceAction(action), mode_ == 1, cap(card_.rewardBalance));
    principalAmount_ = 0;
    rewardAmount_ = 0;
}

QString DialogBalanceEdit::summaryText() const { return summary_ ? summary_->text() : QString(); }

void DialogBalanceEdit::refreshSummary() {
    // The summary label is made after the amount rows, so a change reported during construction
    // finds no label yet.
    if (!summary_) return;
    const QString s = mode_ == 1 ? u"+"_s : u"-"_s;
    // Rounding to cents removes the residue of binary fractions. For 0.1 and 0.2 the plain sum is
    // 0.30000000000000004; times 100, rounded and divided again it is 0.3.
    const double sum = std::round((principalAmount_ + rewardAmount_) * 100.0) / 100.0;
    summary_->setText(t().customer.balanceEdit.summary(s + numberText(sum), s + numberText(principalAmount_),
                                                        s + numberText(rewardAmount_)));
}

void DialogBalanceEdit::setMode(int mode) {
    if (mode == mode_) return;
    mode_ = mode;
    // The amounts are cleared before the summary is refreshed, so the summary shows zeros under
    // the new sign and not the old figures.
    showAmounts();
    direction_->setDeduct(mode_ == -1);
    refreshSummary();
}

void DialogBalanceEdit::confirm() {
    if (send_.busy()) return;
    principalAmount_ = principal_->text().toDouble();
    rewardAmount_ = bonus_->text().toDouble();
    remark_ = remarkField_->text();
    const QString error = memberBalanceAdjustError(principalAmount_, rewardAmount_, remark_);
    if (!error.isEmpty()) {
        KeloNavigator::showToast(this, error);
        return;
    }
    // A lost one of an earlier dialog for the account is this one's to settle.
    const QPair<qint64, qint64> account{memberId_, card_.id.value_or(0)};
    // The lookup uses the member and the account together, so an unsettled adjustment on one of
    // the member's accounts does not hold up another. An account without an id is looked up under
    // 0, the same key keepLost() writes.
    if (MemberAdjustLost* kept = lostAdjustments(this); !lostOn_ && kept && kept->balance.contains(account))
        lostOn_ = kept->balance.value(account);
    if (!lostOn_) {
        ask();
        return;
    }
    // The last adjustment may have been made: nothing goes before the
    // account is read, and a change found is the cashier's to weigh.
    const StoreBalanceMemberBalanceStruct sentOn = *lostOn_;
    readBack([this, sentOn](std::optional<StoreBalanceMemberBalanceStruct> now) {
        const auto& tr = t().customer.balanceEdit;
        if (!now) {
            showMemberAdjustUnknown(this, tr.lostTitle, tr.lostUnread);
            return;
        }
        keepLost(std::nullopt);
        // Amounts are doubles, so equality allows half a cent: 12.30 and 12.3000001 count as the
        // same, 12.30 and 12.31 do not. Principal and bonus are compared separately, because a
        // shift between them can leave the total as it was.
        auto same = [](double a, double b) { return std::abs(a - b) < 0.005; };
        if (same(now->balance, sentOn.balance) && same(now->rewardBalance, sentOn.rewardBalance)) {
            ask();  // unchanged: the cashier, told it is unknown, confirms this one again
            return;
        }
        showMemberAdjustUnknown(this, tr.lostTitle,
                                tr.changed(withSymbol(this, sentOn.totalBalance), withSymbol(this, now->totalBalance)));
    });
}

void DialogBalanceEdit::ask() {
    QPointer<DialogBalanceEdit> self(this);
    // The confirm callback is built before the alert it has to close exists, so it gets a shared
    // slot that is filled just after. The slot holds a QPointer and reads as null if the alert has
    // been destroyed by the time the answer comes.
    auto alertRef = std::make_shared<QPointer<QWidget>>();
    auto* alert = new KeloAlertCustom(
        {.content = QString(), .height = 152, .titleKey = {QStringLiteral("customer.balanceEdit.confirmTitle")}},
        {.onConfirm = [self, alertRef] {
            // The alert stays until the answer; a second tap meanwhile sends nothing.
            if (!self) return;
            // The request is put together at the tap, from the amounts and the remark that
            // confirm() checked.
            const BrandBalanceRechargeReq req = memberBalanceAdjustRequest(
                self->memberId_, self->card_, self->mode_, self->principalAmount_, self->rewardAmount_, self->remark_);
            // The account is copied before the send, since the read after a lost answer replaces
            // card_ and the next Confirm needs the figures from before.
            const StoreBalanceMemberBalanceStruct sentOn = self->card_;
            auto sent = self->send_([&req] { return CustomerApi().balanceRecharge(req); });
            if (!sent) return;
            sent->then(self, [self, alertRef, sentOn](const ApiOutcome<BaseApiModel>& answer) {
                // The alert lies over the dialog, so it comes down before the code below closes
                // the dialog or shows another alert.
                if (*alertRef) KeloNavigator::pop(*alertRef);
                if (!self) return;
                if (answer.taken()) {
                    KeloNavigator::showToast(self, t().customer.balanceEdit.success);
                    KeloNavigator::pop(self, QVariant(1));
                    return;
                }
                if (answer.refusal()) return;  // the client has shown the refusal
                // Lost: the store may have taken it. Told unknown with the
                // account as the store shows it now; the next Confirm reads
                // it again first.
                self->keepLost(sentOn);
                self->readBack([self](std::optional<StoreBalanceMemberBalanceStruct> now) {
                    if (!self) return;
                    const auto& tr = t().customer.balanceEdit;
                    showMemberAdjustUnknown(self, tr.lostTitle,
                                            now ? tr.lost(withSymbol(self, now->totalBalance)) : tr.lostUnread);
                });
            });
        }});
    *alertRef = alert;
    KeloNavigator::showDialog(this, alert);
}

void DialogBalanceEdit::keepLost(std::optional<StoreBalanceMemberBalanceStruct> sentOn) {
    lostOn_ = sentOn;
    MemberAdjustLost* kept = lostAdjustments(this);
    if (!kept) return;
    // The key has to match the one confirm() looks up, down to the 0 for an account without an id;
    // otherwise a recorded loss would not be found again.
    const QPair<qint64, qint64> account{memberId_, card_.id.value_or(0)};
    if (sentOn) kept->balance.insert(account, *sentOn);
    else kept->balance.remove(account);
}

// Loads the member's accounts and picks this one out. An answer in which the account no longer
// appears counts as unread, so a lost adjustment stays on record. As with points, `then` stays
// silent if the dialog has gone or the read was not started.
void DialogBalanceEdit::readBack(std::function<void(std::optional<StoreBalanceMemberBalanceStruct>)> then) {
    QPointer<DialogBalanceEdit> self(this);
    auto read = send_([this] { return CustomerApi().memberStoreBalanceListGet({.memberId = memberId_}); });
    if (!read) return;
    read->then(this, [self, then](const ApiOutcome<BaseApiModelEx<MemberStoreBalanceListModel>>& r) {
        if (!self) return;
        const auto* read = r.taken();
        if (!read || !read->data) return then(std::nullopt);
        // The account by its id; the general account is the one without.
        std::optional<StoreBalanceMemberBalanceStruct> found;
        const std::optional<qint64> id = self->card_.id;
        // With no id the general account is taken as it is. With id 7 it is taken only if it
        // carries 7 itself, and the loop below then looks for 7 among the others, where a match
        // replaces it.
        if (!id || (read->data->memberBalanceData.id && *read->data->memberBalanceData.id == *id))
            found = read->data->memberBalanceData;
        for (const auto& a : read->data->list)
            if (id && a.id && *a.id == *id) found = a;
        if (!found) return then(std::nullopt);
        // The comparison has to come before card_ is overwritten, or it would compare the account
        // with itself.
        const bool moved = std::abs(found->balance - self->card_.balance) >= 0.005 ||
                           std::abs(found->rewardBalance - self->card_.rewardBalance) >= 0.005;
        self->card_ = *found;
        self->showCard();
        // A deduction's caps follow the account shown.
        if (moved && self->mode_ == -1) {
            // The typed amounts are cleared only when the figures moved during a deduction.
            // Otherwise they stay, so an unchanged account can go on to the question with what the
            // cashier entered.
            self->showAmounts();
            self->refreshSummary();
        }
        then(found);
    });
}

// --- The balance dialog -------------------------------------------------------------

namespace {

// One stored-value account (320 × 157): its name, the total with the frozen
// part, principal and bonus, the last top-up and the edit icon. Kept while
// its account stays and shown again after each load.
class BalanceAccountCard : public QWidget {
public:
    // The callback receives the account held at the time of the tap, not the one from
    // construction, so a card reused after a load opens the editor with the latest figures.
    BalanceAccountCard(std::function<void(const StoreBalanceMemberBalanceStruct&)> onEdit, QWidget* parent)
        : QWidget(parent), onEdit_(std::move(onEdit)) {
        setObjectName(u"storeBalanceCard"_s);
        setFixedSize(320, 157);
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(u"#storeBalanceCard{background:#F7F8FA;border-radius:6px;}"_s);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(16, 12, 16, 10);
        name_ = new KeloElidedLabel(QString(), KeloTheme::font(14, 600), KeloColor::text, this);
        v->addWidget(name_);
        auto* amounts = new QHBoxLayout;
        auto* left = new QVBoxLayout;
        total_ = keloLabel(QString(), 24, 600, KeloColor::text, this);
        left->addWidget(total_);
        frozen_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        frozen_->setObjectName(u"storeBalanceCardFrozen"_s);
        left->addWidget(frozen_);
        amounts->addLayout(left, 1);
        auto* right = new QVBoxLayout;
        principal_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        principal_->setAlignment(Qt::AlignRight);
        bonus_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        bonus_->setAlignment(Qt::AlignRight);
        right->addWidget(principal_);
        right->addWidget(bonus_);
        amounts->addLayout(right);
        v->addLayout(amounts);
        auto* line = new QWidget(this);
        line->setFixedHeight(1);
        line->setObjectName(u"storeBalanceCut"_s);
        line->setStyleSheet(u"#storeBalanceCut{border-top:1px dashed #E5E6EB;}"_s);
        line->setAttribute(Qt::WA_StyledBackground);
        v->addWidget(line);
        auto* foot = new QHBoxLayout;
        latest_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        foot->addWidget(latest_, 1);
        auto* edit = new KeloTapArea(this);
        edit->setObjectName(u"storeBalanceEdit"_s);
        edit->setFixedSize(28, 28);
        auto* ev = new QVBoxLayout(edit);
        ev->setContentsMargins(0, 0, 0, 0);
        ev->addWidget(new KeloIconView(KeloIcon::edit, 16, KeloColor::accent, edit), 0, Qt::AlignCenter);
        connect(edit, &KeloTapArea::tapped, this, [this] {
            if (onEdit_) onEdit_(account_);
        });
        foot->addWidget(edit);
        v->addLayout(foot);
    }

    // Serves new and kept cards alike, so it sets each text anew and also decides whether the
    // frozen line is visible; a kept card may have had a frozen part before and have none now.
    void showAccount(const StoreBalanceMemberBalanceStruct& a) {
        account_ = a;
        const auto& tr = t().customer.balanceDialog;
        name_->setText(a.name);
        total_->setText(CurrencyFormat::symbolByRef(ProviderScope::of(this)) + Decimal::dropZero(a.totalBalance));
        frozen_->setVisible(a.totalFrozenBalance != 0);
        frozen_->setText(tr.frozenBalance + u' ' + withSymbol(this, a.totalFrozenBalance));
        principal_->setText(tr.capital + u' ' + Decimal::dropZero(a.balance));
        bonus_->setText(tr.rewardBalance + u' ' + withSymbol(this, a.rewardBalance));
        latest_->setText(tr.latestRecharge(a.rechargeTime));
    }

private:
    std::function<void(const StoreBalanceMemberBalanceStruct&)> onEdit_;
    // The account last shown, which the edit icon passes on.
    StoreBalanceMemberBalanceStruct account_;
    KeloElidedLabel* name_;
    QLabel* total_;
    QLabel* frozen_;
    QLabel* principal_;
    QLabel* bonus_;
    QLabel* latest_;
};

}  // namespace

// The two flags decide whether the Top Up and the top-up history buttons are made at all.
// onRefresh and onNavigate may be empty, and both are tested before use.
DialogStoreBalance::DialogStoreBalance(qint64 memberId, std::function<Future<bool>()> onRefresh,
                                       std::function<void(CustomerOrderType)> onNavigate, bool showHistory, bool showTopUp,
                                       QWidget* parent)
    : KeloDialogLayout(360, 502, nullptr, parent),
      memberId_(memberId),
      onRefresh_(std::move(onRefresh)),
      onNavigate_(std::move(onNavigate)) {
    setObjectName(u"DialogStoreBalance"_s);
    const auto& tr = t().customer.balanceDialog;
    QVBoxLayout* column = memberDialogColumn(this, tr.title);
    QHBoxLayout* head = padded(column);
    head->addWidget(keloLabel(tr.currentBalance, 14, 600, KeloColor::text, this));
    head->addSpacing(8);
    total_ = keloLabel(QString(), 14, 600, KeloColor::text, this);
    total_->setObjectName(u"storeBalanceTotal"_s);
    head->addWidget(total_);
    head->addSpacing(8);
    // The frozen part with its warning icon; a tap shows or hides the tip
    // (a touch screen has no hover).
    auto* marker = new QWidget;
    auto* mh = new QHBoxLayout(marker);
    mh->setContentsMargins(0, 0, 0, 0);
    mh->setSpacing(2);
    frozen_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, marker);
    frozen_->setObjectName(u"storeBalanceFrozen"_s);
    mh->addWidget(frozen_);
    mh->addWidget(new KeloIconView(KeloIcon::warning, 12, KeloColor::secondaryText, marker));
    frozenTip_ = new KeloPopup(marker, tr.frozenBalanceTips, 140, true, true, this);
    frozenTip_->setObjectName(u"storeBalanceFrozenTip"_s);
    head->addWidget(frozenTip_);
    head->addStretch(1);
    if (showTopUp) {
        topUp_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.recharge, .size = {64, 32}, .fontSize = 14}, this);
        topUp_->setObjectName(u"storeBalanceTopUp"_s);
        connect(topUp_, &KeloTapArea::tapped, this, &DialogStoreBalance::openTopUp);
        head->addWidget(topUp_);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    auto* content = new QWidget;
    list_ = new QVBoxLayout(content);
    // Two accounts fit under the row with its 32-high Top Up; more scroll.
    list_->setContentsMargins(20, 10, 20, 10);
    list_->setSpacing(12);
    list_->addStretch(1);
    // Keeps the account cards by key, so that rebuild() updates existing ones in place.
    cards_ = new KeloKeyedChildren(list_, this);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(58);
    auto* bh = new QHBoxLayout(bar);
    bh->setSpacing(12);
    bh->addStretch(1);
    if (showHistory) {
        auto* history = new KeloButton({.text = tr.rechargeRecords, .size = {154, 38}, .fontSize = 14}, bar);
        history->setObjectName(u"storeBalanceHistory"_s);
        connect(history, &KeloTapArea::tapped, this, [this] { navigateToCustomerOrder(CustomerOrderType::stored); });
        bh->addWidget(history);
    }
    auto* logs = new KeloButton({.text = tr.balanceLogs, .size = {154, 38}, .fontSize = 14}, bar);
    logs->setObjectName(u"storeBalanceLogs"_s);
    connect(logs, &KeloTapArea::tapped, this, [this] { navigateToCustomerOrder(CustomerOrderType::balance); });
    bh->addWidget(logs);
    bh->addStretch(1);
    column->addWidget(bar);
    // Gives the dialog its first state from the still unloaded accounts, so it opens without
    // waiting for load(). The labels, the frozen marker and cards_ must have been made before
    // this.
    rebuild();
    load();
}

QList<QWidget*> DialogStoreBalance::cards() const { return cards_->children(); }

// Asks for the first page of ten accounts. A failed or empty answer changes nothing, so the
// figures already on screen remain.
void DialogStoreBalance::load() {
    QPointer<DialogStoreBalance> self(this);
    CustomerApi().memberStoreBalanceListGet({.memberId = memberId_, .page = 1, .pageSize = 10}).then(this, [self](const auto& r) {
        const auto* a = r.taken();
        if (!self || !a || !a->data) return;
        self->accounts_ = *a->data;
        self->rebuild();
    });
}

// Shows accounts_ as it stands and makes no request. `shown` and `keys` are filled in step, since
// the callbacks below find an account by the position of its key.
void DialogStoreBalance::rebuild() {
    total_->setText(withSymbol(this, accounts_.totalBalance));
    frozenTip_->setVisible(accounts_.frozenBalance != 0);
    frozen_->setText(t().customer.balanceDialog.frozenBalance + u' ' + withSymbol(this, accounts_.frozenBalance));
    QList<StoreBalanceMemberBalanceStruct> shown;
    QStringList keys;
    // The general account comes first and appears only when this flag is set. Its fixed key keeps
    // its card apart from the store accounts.
    if (accounts_.memberBalanceStoreApply) {
        shown << accounts_.memberBalanceData;
        keys << u"member"_s;
    }
    for (const StoreBalanceMemberBalanceStruct& a : std::as_const(accounts_.list)) {
        shown << a;
        // The id makes the key, as in "store-12", so a renamed account keeps its card. Without an
        // id the name stands in, and a rename then counts as a different account.
        keys << (a.id ? u"store-"_s + QString::number(*a.id) : u"store-"_s + a.name);
    }
    // The first callback makes a card for a new key and the second refreshes a card that stays.
    // The cast in the second holds because the first makes nothing but BalanceAccountCard.
    cards_->update(
        keys,
        [this, &shown](int i) -> QWidget* {
            auto* card = new BalanceAccountCard([this](const StoreBalanceMemberBalanceStruct& a) { openEdit(a); },
                                                list_->parentWidget());
            card->showAccount(shown[i]);
            return card;
        },
        [&shown](QWidget* w, int i) { static_cast<BalanceAccountCard*>(w)->showAccount(shown[i]); });
}

void DialogStoreBalance::openTopUp() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const MemberSalePages::Open open = scope->read(memberSalePagesProvider)->state().deposit.function();
    // With no top-up page registered the tap ends here, before the customer display is told to
    // leave its busy screen for a page that would not come.
    if (!open) return;
    // The customer display leaves its busy screen for the top-up page.
    scope->read(secondScreenUtils)->sendDataToSecondScreen(u"closeBusy"_s);
    QPointer<DialogStoreBalance> self(this);
    open(this, memberId_, QString::fromLatin1(kCustomerManageRoute)).then(this, [self](const QVariant& result) {
        // A page closed without paying changes nothing.
        if (!self || !isMemberDepositSuccess(result)) return;
        self->refreshThenLoad();
    });
}

// The caller's refresh finishes before the accounts are read, and its bool is ignored, so the list
// is loaded after a failed refresh too. Without a refresh callback the load starts at once.
void DialogStoreBalance::refreshThenLoad() {
    if (!onRefresh_) return load();
    QPointer<DialogStoreBalance> self(this);
    onRefresh_().then(this, [self](bool) {
        if (self) self->load();
    });
}

void DialogStoreBalance::openEdit(const StoreBalanceMemberBalanceStruct& card) {
    QPointer<DialogStoreBalance> self(this);
    // The editor takes the account by value, so a rebuild of the list behind it does not alter
    // what is being edited. It closes with 1 after an accepted adjustment, and other results need
    // no reload.
    toDialogResult(KeloNavigator::showDialog(this, new DialogBalanceEdit(memberId_, card)))
        .then(this, [self](DialogResult r) {
            if (self && r == 1) self->refreshThenLoad();
        });
}

void DialogStoreBalance::navigateToCustomerOrder(CustomerOrderType type) {
    // The callback is copied out first because closing the dialog may destroy it, and onNavigate_
    // with it. After the pop only the local copy and the argument are used.
    auto navigate = onNavigate_;
    KeloNavigator::pop(this);
    if (navigate) navigate(type);
}

}  // namespace kelo

#include "moc_member_asset_dialogs.cpp"
