/*
 * Shows a desk order's deposit and runs its refund as a chain of asynchronous steps. A tap on
 * refund first settles any earlier unknown outcome through DeskDetailRepository, then asks for
 * confirmation, sends the request and reads the desk again before deciding whether to close. The
 * repository's state also drives the visibility of the refund button while the dialog is shown.
 * Since the dialog may be gone when a step finishes, the continuations hold it through QPointer
 * and check it first, and busy_ blocks a second tap while a read or a refund is running.
 */
#include "pages/desk/desk_detail/widgets/desk_deposit_info_dialog.h"

#include "i18n/translations.h"
#include "pages/deposit/api/deposit_api.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/texts/desk_i18n.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kInfoWidth = 680;
constexpr int kInfoHeight = 330;
constexpr int kConfirmWidth = 440;
constexpr int kConfirmHeight = 220;
constexpr int kCashNoticeHeight = 44;

// The loading overlay belongs to the global navigator, not to the dialog, so it does not vanish
// with the dialog: each call with true needs one with false. Without a navigator both calls do
// nothing.
void refundLoading(bool on) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    if (on) nav->showLoading(t().deposit.common.pleaseWait);
    else nav->hideLoading();
}

}  // namespace

// "2025-03-03 09:05:00" gives "09:05", the five characters from index 11. An empty text has fewer
// than 16 characters and comes back empty.
QString deskDepositPayTimeText(const QString& payTime) {
    if (payTime.size() < 16) return payTime;
    return payTime.mid(11, 5);
}

// State 4 overrules everything else: type 0 in state 4 gives false. In other states only type 1
// looks at the store's switch, so type 1 with the switch off gives false and type 0 with it off
// gives true.
bool deskDepositRefundable(qint64 depositType, bool storeDepositOpen, qint64 deskOrderState) {
    return (depositType != 1 || storeDepositOpen) && deskOrderState != 4;
}

// The cash variant is taller by the notice's share, 220 + 44 = 264, so the extra line does not
// squeeze the rows below it.
DeskDepositRefundConfirmDialog::DeskDepositRefundConfirmDialog(bool cash, QWidget* parent)
    : KeloDialogLayout(kConfirmWidth, kConfirmHeight + (cash ? kCashNoticeHeight : 0), nullptr, parent) {
    setObjectName(u"deskDepositRefundConfirm"_s);
    const auto& tr = t().deposit;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 24, 4, 20);
    column->setSpacing(12);
    QLabel* title = keloLabel(tr.refund.confirmTitle, 18, 700, KeloColor::text, body);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    QLabel* desc = keloLabel(tr.refund.desc, 14, 400, KeloColor::text, body);
    desc->setWordWrap(true);
    column->addWidget(desc);
    if (cash) {
        cashNotice_ = keloLabel(tr.refund.cashNotice, 14, 700, KeloColor::danger, body);
        cashNotice_->setObjectName(u"depositCashNotice"_s);
        cashNotice_->setWordWrap(true);
        column->addWidget(cashNotice_);
    }
    printRow_ = new KeloTapArea(body);
    printRow_->setObjectName(u"depositRefundPrint"_s);
    auto* row = new QHBoxLayout(printRow_);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(0);
    // The box starts checked to match print_'s initial true; the two defaults must change
    // together. It is read-only because the row's tap handler does the toggling.
    printBox_ = new KeloCheckBox2({.checked = true, .readOnly = true}, printRow_);
    row->addWidget(printBox_);
    QLabel* label = keloLabel(u" "_s + tr.fields.printRefundTicket, 14, 400, KeloColor::text, printRow_);
    // Lets a press on the text fall through to the row, so the whole row toggles and not just the
    // space around the label.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    row->addStretch(1);
    // print_ is the value that counts and is flipped first; the box is then set from it and is
    // never read back.
    connect(printRow_, &KeloTapArea::tapped, this, [this] {
        print_ = !print_;
        printBox_->setChecked(print_);
    });
    column->addWidget(printRow_);
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addStretch(1);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.common.cancel, .size = {140, 48}}, body);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.common.confirm, .size = {140, 48}}, body);
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(cancel_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    // Confirm pops a bool even when printing is off. QVariant(false) is still valid, and that
    // validity is what separates "refund without a receipt" from Cancel, which pops nothing.
    connect(confirm_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this, QVariant(print_)); });
    setChild(body);
}

Future<QVariant> showDeskDepositRefundConfirmDialog(const QWidget* context, bool cash) {
    return KeloNavigator::showDialog(context, new DeskDepositRefundConfirmDialog(cash), {.barrierDismissible = true});
}

DeskDepositInfoDialog::DeskDepositInfoDialog(const DepositInfo& deposit, QWidget* parent)
    : KeloDialogLayout(kInfoWidth, kInfoHeight, nullptr, parent), deposit_(deposit) {
    setObjectName(u"deskDepositInfoDialog"_s);
    setPadding({});
    const auto& tr = t().deposit;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = tr.common.depositInfo, .hideClose = true, .textAlign = Qt::AlignHCenter},
                                        body);
    back_ = new KeloTapArea(header);
    back_->setObjectName(u"depositInfoBack"_s);
    auto* backRow = new QHBoxLayout(back_);
    backRow->setContentsMargins(0, 0, 0, 0);
    backRow->setSpacing(4);
    auto* chevron = new KeloIconView(KeloIcon::chevronLeft, 16, KeloColor::text, back_);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    backRow->addWidget(chevron);
    QLabel* backText = keloLabel(tr.common.back, 14, 400, KeloColor::text, back_);
    backText->setAttribute(Qt::WA_TransparentForMouseEvents);
    backRow->addWidget(backText);
    // The back area is a child of the header but in no layout, so it is positioned by hand. Its
    // size is the hint raised to at least 80 by 28, which keeps a short translation easy to hit.
    back_->move(16, 18);
    back_->resize(back_->sizeHint().expandedTo({80, 28}));
    connect(back_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    column->addWidget(header);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(24, 8, 24, 0);
    columns->setSpacing(40);
    auto makeColumn = [&] {
        auto* c = new QVBoxLayout;
        c->setSpacing(18);
        columns->addLayout(c, 1);
        return c;
    };
    QVBoxLayout* left = makeColumn();
    QVBoxLayout* right = makeColumn();
    // Besides laying out the row, this appends the value widget to values_. The order of the calls
    // below is therefore the order of rowTexts(): all left rows have to be added before the right
    // ones.
    auto addRow = [&](QVBoxLayout* into, const QString& label, QWidget* value) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(keloLabel(label, 14, 700, KeloColor::text, body));
        row->addStretch(1);
        row->addWidget(value);
        into->addLayout(row);
        values_ << value;
    };
    auto value = [&](const QString& text, const QColor& color) { return keloLabel(text, 14, 400, color, body); };
    addRow(left, tr.fields.depositAmount,
           value(CurrencyFormat::formatByRef(nullptr, deposit_.deposit, false), KeloColor::danger));
    addRow(left, tr.fields.contact,
           value(deposit_.contact + u"   "_s + (deposit_.sex == 1 ? tr.common.female : tr.common.male), KeloColor::text));
    addRow(left, tr.fields.mobile, value(deposit_.contactMobile, KeloColor::text));
    const bool noRemark = deposit_.remark.isEmpty();
    auto* remark = new KeloElidedLabel(noRemark ? tr.common.noRemark : deposit_.remark, KeloTheme::font(14, 400),
                                       noRemark ? KeloColor::placeholder : KeloColor::text, body);
    remark->setObjectName(u"depositInfoRemark"_s);
    remark->setProperty("keloElides", true);  // one line with an ellipsis
    remark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remark->setFixedWidth(180);
    remark_ = remark;
    addRow(left, tr.fields.depositRemark, remark);
    addRow(right, tr.fields.depositType, value(depositTypeText(deposit_.depositType), KeloColor::text));
    addRow(right, tr.fields.payType, value(deposit_.payTypeText, KeloColor::danger));
    addRow(right, tr.fields.payTime, value(deskDepositPayTimeText(deposit_.payTime), KeloColor::text));
    left->addStretch(1);
    right->addStretch(1);
    column->addLayout(columns, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 24);
    footer->setSpacing(20);
    footer->addStretch(1);
    refund_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.refund.refundDeposit, .size = {140, 48}}, body);
    refund_->setObjectName(u"depositRefund"_s);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.common.confirm, .size = {140, 48}}, body);
    footer->addWidget(refund_);
    footer->addWidget(confirm_);
    footer->addStretch(1);
    column->addLayout(footer);
    connect(refund_, &KeloTapArea::tapped, this, [this] { refundDeposit(); });
    connect(confirm_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    setChild(body);
    // Hidden until updateFooter() has looked at the store and the desk order, which first happens
    // in showEvent(). Without a ProviderScope it stays hidden.
    refund_->setVisible(false);
}

// The remark is a KeloElidedLabel while the other values come from keloLabel, so both types are
// tried. A row added with another kind of widget would be left out silently, shifting the
// positions after it.
QStringList DeskDepositInfoDialog::rowTexts() const {
    QStringList out;
    for (QWidget* v : values_) {
        if (auto* l = qobject_cast<QLabel*>(v)) out << l->text();
        else if (auto* e = qobject_cast<KeloElidedLabel*>(v)) out << e->text();
    }
    return out;
}

// A widget can be shown more than once, for instance after being hidden, so watching_ limits the
// connection to the first time; a second one would run updateFooter() twice per change. The
// provider lookup waits until here because it starts from this widget.
void DeskDepositInfoDialog::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    if (watching_) return;
    watching_ = true;
    if (ProviderScope* scope = ProviderScope::of(this))
        connect(scope->read(deskDetailRepositoryProvider), &Notifier::changed, this, &DeskDepositInfoDialog::updateFooter);
    // The signal only reports later changes, so the current state has to be applied once by hand.
    updateFooter();
}

// Runs again on each repository change, so the button can disappear while the dialog is open, for
// example when the order reaches state 4. A store setting not known yet counts as deposits off,
// which hides the button for type 1 but not for type 0.
void DeskDepositInfoDialog::updateFooter() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const bool depositOpen = scope->read(storeInfoRpProvider)->state().depositOpen.value_or(false);
    const qint64 state = scope->read(deskDetailRepositoryProvider)->state().state;
    refund_->setVisible(deskDepositRefundable(deposit_.depositType, depositOpen, state));
}

// First half of the refund: makes sure the repository's picture of the deposit is current, then
// hands over to askAndRefund(). busy_ covers the read and is released when it ends; askAndRefund()
// sets it again for the request itself.
void DeskDepositInfoDialog::refundDeposit() {
    if (busy_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    QPointer<DeskDepositInfoDialog> self(this);
    QPointer<DeskDetailRepository> held = scope->read(deskDetailRepositoryProvider);
    // A refund left unknown and unread is read before another goes: the
    // deposit may be given back already.
    busy_ = true;
    held->readIfUnsettled().then(this, [self, held](bool read) {
        if (!self) return;
        self->busy_ = false;
        // A failed read leaves the earlier refund's outcome open, so no new one is offered; the
        // user is told and the dialog stays for another attempt.
        if (!read || !held) return self->tellRefund(u"deposit.refund.outcomeUnknownUnread"_s);
        // The read went through and the deposit is no longer on the order, so there is nothing
        // left to refund. The dialog shows an outdated record and closes after telling the user.
        if (!self->depositHeld(*held)) {
            self->tellRefund(u"deposit.refund.outcomeUnknownGiven"_s);
            if (self->isVisible()) KeloNavigator::pop(self);
            return;
        }
        self->askAndRefund();
    });
}

// The order id must match as well: if the desk meanwhile carries a deposit of another order, the
// one shown here counts as no longer held.
bool DeskDepositInfoDialog::depositHeld(const DeskDetailRepository& held) const {
    const std::optional<DepositInfo>& d = held.state().depositInfo;
    return d && d->has && d->orderId == deposit_.orderId;
}

void DeskDepositInfoDialog::tellRefund(const QString& contentKey) {
    showDeskOutcomeUnknown(u"deposit.refund.outcomeUnknownTitle"_s, contentKey);
}

void DeskDepositInfoDialog::askAndRefund() {
    QPointer<DeskDepositInfoDialog> self(this);
    // Pay type 4 is the one that brings up the cash notice in the confirmation.
    showDeskDepositRefundConfirmDialog(this, deposit_.payType == 4).then(this, [self](const QVariant& answer) {
        // An invalid answer means Cancel or a tap outside. The other two checks cover this dialog
        // having been destroyed or hidden while the question was open.
        if (!self || !answer.isValid() || !self->isVisible()) return;
        self->busy_ = true;
        refundLoading(true);
        DepositApi().refund({.orderId = self->deposit_.orderId, .needPrint = answer.toBool()})
            .then(self.data(), [self](const ApiOutcome<BaseApiModel>& r) {
                // Comes before the check of self: the overlay must go even if the dialog was
                // destroyed during the request, or it would stay over the application.
                refundLoading(false);
                if (!self) return;
                ProviderScope* scope = ProviderScope::of(self);
                // A refusal ends the attempt with the dialog open and busy_ released, so the
                // button works again. No read follows.
                if (r.refusal() || !scope) {
                    self->busy_ = false;
                    return;
                }
                QPointer<DeskDetailRepository> held = scope->read(deskDetailRepositoryProvider);
                // Carries the text of an unknown outcome into the next step, since r is only a
                // reference to this step's result. The continuation below branches on whether it
                // is empty.
                const QString told = r.unknown() ? r.unknown()->told : QString();
                held->fetch().then(self.data(), [self, held, told](bool read) {
                    if (!self) return;
                    self->busy_ = false;
                    // With nothing to tell, the dialog closes whether or not the read worked; the
                    // fetch is there to refresh the desk behind it.
                    if (told.isEmpty()) {
                        if (self->isVisible()) KeloNavigator::pop(self);
                        return;
                    }
                    // Lost: money may have gone back, maybe by another
                    // terminal's refund of the same deposit. The table's
                    // order read again says whether the deposit is still held.
                    if (!read || !held) {
                        // Leaves a mark for the next tap on refund: readIfUnsettled() in
                        // refundDeposit() then has to read the order before another request can go
                        // out.
                        if (held) held->markUnsettled();
                        return self->tellRefund(u"deposit.refund.outcomeUnknownUnread"_s);
                    }
                    // The order still carries the deposit, so the dialog stays open and the refund
                    // can be tried again.
                    if (self->depositHeld(*held)) return KeloNavigator::showToast(self, told);
                    self->tellRefund(u"deposit.refund.outcomeUnknownGiven"_s);
                    if (self->isVisible()) KeloNavigator::pop(self);
                });
            });
    });
}

Future<QVariant> showDeskDepositInfoDialog(const QWidget* context, const DepositInfo& deposit) {
    return KeloNavigator::showDialog(context, new DeskDepositInfoDialog(deposit));
}

}  // namespace kelo

#include "moc_desk_deposit_info_dialog.cpp"
