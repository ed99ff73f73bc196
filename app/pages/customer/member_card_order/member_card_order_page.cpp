/*
 * Supplies the member-card order page with its filters, list cards, detail rows and action button,
 * and carries out the refund or return behind that button. The filters work on the request state,
 * and both detail panels are built from the loaded order. A tap opens the dialog, which checks the
 * amount, sends it, then reads the order and the list again before it closes. When the outcome is
 * unknown, the dialog closes with kOutcomeUnknown and the page keeps the order's id in
 * lostRefund_, so that the next tap reads the order before anything is sent.
 */
#include "pages/customer/member_card_order/member_card_order_page.h"

#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/customer_info/widgets/member_order_detail_panels.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/lists/member_record_lists.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/customer/stored_order/store_order_filter.h"
#include "pages/customer/stored_order/store_order_parts.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kCardRewardCoupon(0x2E, 0x9D, 0xE4);
const QColor kCardRewardMoney(0x56, 0xBA, 0x00);
const QColor kCardRewardCount(0xFF, 0x98, 0x20);
constexpr int kCardDialogWidth = 600;
constexpr int kCardDialogHeight = 250;
// The question alone: two lines of its tip fit in both languages.
constexpr int kCardQuestionHeight = 180;

// Types 2, 4 and 5 share the wording of a return, and a type without a case gives an empty title.
QString cardDialogTitle(qint64 getType) {
    const auto& tr = t().customer.memberCardOrderDetail;
    switch (getType) {
    case 0: return tr.refundAndReturnTitle;
    case 1: return tr.refundTitle;
    case 2:
    case 4:
    case 5: return tr.returnConfirm;
    case 3: return tr.cancelRenewalConfirm;
    default: return {};
    }
}

// Has the same cases as cardDialogTitle and must keep them, or the title and the tip would speak
// of different actions.
QString cardDialogTip(qint64 getType) {
    const auto& tr = t().customer.memberCardOrderDetail;
    switch (getType) {
    case 0: return tr.refundAndReturnTip;
    case 1: return tr.refundTip;
    case 2:
    case 4:
    case 5: return tr.returnTip;
    case 3: return tr.cancelRenewalTip;
    default: return {};
    }
}

// The label, "：" in a grey column (84 wide, or the longer label's width), then the value.
QWidget* cardDialogRow(const QString& label, int labelWidth, QWidget* value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* name = keloLabel(label + u"："_s, 14, 400, KeloColor::secondaryText, row);
    name->setFixedWidth(labelWidth);
    h->addWidget(name);
    value->setParent(row);
    h->addWidget(value);
    h->addStretch(1);
    return row;
}

// A reward line's trailing text by its type; none for a type the page does not show.
std::optional<std::pair<QString, QColor>> cardRewardValue(const RewardList& r, ProviderScope* ref) {
    // Coupons get an x before the count, money the currency format found through ref, types 3 and
    // 4 the bare count. Counts lose their decimals through the cast: a coupon num of 3 shows as x
    // 3 and then the unit.
    switch (r.rewardType) {
    case 1: return std::pair{u"x "_s + QString::number(qint64(r.num)) + r.unit, kCardRewardCoupon};
    case 2: return std::pair{CurrencyFormat::formatByRef(ref, Number(r.num)) + r.unit, kCardRewardMoney};
    case 3:
    case 4: return std::pair{QString::number(qint64(r.num)) + r.unit, kCardRewardCount};
    default: return std::nullopt;
    }
}

}  // namespace

QString memberCardOrderActionText(qint64 getType) { return memberCardOperationText(getType); }

// Decides two things at once: whether the dialog shows an amount field, and whether the typed
// amount or the full price is sent. Types 0 and 1 are the filter's purchase and renewal.
bool memberCardRefundTakesAmount(qint64 getType) { return getType == 0 || getType == 1; }

// Gives the amount to send, or nothing when it is out of range; a type that takes no amount gives
// the paid price whatever was typed. With 199 paid, 0.01 is 1 cent and passes, 199.01 is 19901
// against 19900 and is refused, and so is 0. Rounding is needed since 1.15 * 100 falls just short
// of 115 as a double.
std::optional<double> memberCardRefundPrice(qint64 getType, double payPrice, double typed) {
    if (!memberCardRefundTakesAmount(getType)) return payPrice;
    // Cents compared, so 0.01 and the paid amount itself pass.
    const qint64 cents = qRound64(typed * 100);
    if (cents < 1 || cents > qRound64(payPrice * 100)) return std::nullopt;
    return typed;
}

// --- Refund dialog -----------------------------------------------------------

MemberCardRefundDialog::MemberCardRefundDialog(const MemberCardOrderDetailModel& detail, MemberCardOrderDetailRp* detailRp,
                                               MemberCardOrderListRp* list, QWidget* parent)
    : KeloAlertCustom(memberCardRefundTakesAmount(detail.getType)
                          ? AlertSpec{.title = cardDialogTitle(detail.getType), .content = QString(),
                                      .height = kCardDialogHeight, .width = kCardDialogWidth}
                          : AlertSpec{.title = cardDialogTitle(detail.getType), .content = cardDialogTip(detail.getType),
                                      .height = kCardQuestionHeight},
                      {.onConfirm = [this] { submit(); }}, parent),
      detail_(detail), detailRp_(detailRp), list_(list), refundPrice_(detail.payPrice) {
    setObjectName(u"memberCardRefundDialog"_s);
    // The plain question is complete with its title and tip; it has no amount field, and
    // refundPrice_ stays at the paid price.
    if (!memberCardRefundTakesAmount(detail.getType)) return;
    const auto& tr = t().customer.memberCardOrderDetail;
    ProviderScope* ref = ProviderScope::of(parent);
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    // The labels are measured with their colon, as cardDialogRow adds it, and both rows get the
    // same width so that the values line up.
    const int labelWidth = OrderInfoItem::labelColumnWidth({tr.payAmount + u"："_s, tr.refundAmount + u"："_s}, 84);
    v->addWidget(cardDialogRow(tr.payAmount, labelWidth, keloLabel(CurrencyFormat::formatByRef(ref, Number(detail.payPrice)), 14, 400,
                                                       KeloColor::text, nullptr),
                               content));
    amount_ = new KeloFormInput({.value = Decimal::dropZero(Number(detail.payPrice)),
                                 .size = {270, 38},
                                 .keyboardType = KeloInputType::numberDecimal,
                                 .decimalMode = true,
                                 .min = Number(0.01),
                                 .max = Number(detail.payPrice)});
    amount_->setObjectName(u"memberCardRefundAmount"_s);
    // A text that is no number, the empty one included, becomes 0, which memberCardRefundPrice
    // refuses; a cleared field therefore cannot send the amount typed before it.
    connect(amount_, &KeloFormInput::changed, this, [this](const QString& text) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        refundPrice_ = ok ? v : 0;
    });
    v->addWidget(cardDialogRow(tr.refundAmount, labelWidth, amount_, content));
    auto* tip = keloLabel(cardDialogTip(detail.getType), 14, 400, KeloColor::secondaryText, content);
    tip->setWordWrap(true);
    tip->setContentsMargins(labelWidth, 0, 0, 0);  // under the values
    v->addWidget(tip);
    setContentWidget(content);
}

// Runs on Confirm: check the amount, send, then end in one of three ways. A refusal leaves the
// dialog open for another try, an unknown outcome closes it with kOutcomeUnknown, and a success
// closes it with 1 after the reloads. busy_ is cleared on a refusal only.
void MemberCardRefundDialog::submit() {
    if (busy_) return;
    const std::optional<double> price = memberCardRefundPrice(detail_.getType, detail_.payPrice, refundPrice_);
    if (!price) {
        KeloNavigator::showToast(this, t().customer.memberCardOrderDetail.invalidRefundAmount);
        return;
    }
    busy_ = true;
    const qint64 id = detail_.id;
    // Answers after the dialog closed are dropped with it.
    CustomerApi().memberCardRefund({.orderId = id, .refundPrice = *price}).then(this, [this, id](const ApiOutcome<BaseApiModel>& r) {
        if (const Refusal* no = r.refusal()) {
            busy_ = false;
            KeloNavigator::showToast(this, no->message);
            return;
        }
        if (r.unknown()) {
            // Still busy: the order may be refunded. It is read again, and
            // the page tells what the store shows; the next tap reads it first.
            if (!detailRp_) return KeloNavigator::pop(this, kOutcomeUnknown);
            // The result of this read is not looked at: read or not, the dialog closes as unknown,
            // and the page decides what to tell.
            detailRp_->fetch(id, true).then(this, [this](bool) { KeloNavigator::pop(this, kOutcomeUnknown); });
            return;
        }
        // Still busy: the order is refunded, a further Confirm must not send again.
        auto close = [this] {
            KeloNavigator::showToast(this, t().customer.operationSuccess);
            KeloNavigator::pop(this, 1);
        };
        if (!detailRp_) return close();
        // The detail is read first, then the list, and the success toast waits for both. Whether
        // they succeed does not matter, as the refund itself is already made. close is copied into
        // the callbacks because the function that defined it has returned by then.
        detailRp_->fetch(id).then(this, [this, close](bool) {
            if (!list_) return close();
            list_->reFetch().then(this, [close](bool) { close(); });
        });
    });
}

// --- Page --------------------------------------------------------------------

MemberCardOrder::MemberCardOrder(QWidget* parent)
    : StoreCardOrderPage(u"MemberCardOrder"_s, u"memberCardOverviewPanel"_s, u"memberCardOrderInfoPanel"_s, parent) { bindHolders(); }

QList<MemberRecordControl> MemberCardOrder::filterControls() {
    // An unset field is shown by the value of its first option, -999 for channel and pay type and
    // -1 for state and purchase type; the fallback and that option must stay equal. For the pay
    // type the option's value is set in payOptions.
    const MemberCardOrderListReq& q = req_->state();
    const auto& f = t().customer.memberCardOrder.filter;
    const auto& s = t().customer.storedOrder.filter;
    QPointer<MemberCardOrder> self(this);
    return {storeOrderRangeField(f.openCardTime, req_),
            storeOrderSelect({{f.purchaseChannel, -999}, {f.systemBackend, 6}, {s.wechat, 1}, {s.alipay, 5}, {s.douyin, 13},
                              {s.pos, 3}},
                             q.orderChannel.value_or(-999), req_, u"orderChannel"_s),
            storeOrderSelect({{f.orderStatus, -1},
                              {t().customer.memberCardOrder.state.completed, 1},
                              {t().customer.memberCardOrder.state.refunded, 2}},
                             q.state.value_or(-1), req_, u"state"_s),
            storeOrderSelect({{f.purchaseType, -1},
                              {f.purchase, 0},
                              {f.renew, 1},
                              {f.manualAdd, 2},
                              {f.manualRenew, 3},
                              {f.giftCardExchange, 4},
                              {f.codeExchange, 5},
                              {f.luckyDraw, 6},
                              {f.levelUpgrade, 7}},
                             q.getType.value_or(-1), req_, u"getType"_s),
            storeOrderSelect(payOptions(), q.payType.value_or(-999), req_, u"payType"_s),
            storeOrderSearch(f.searchPlaceholder, req_, u"keywords"_s,
                             [](const MemberCardOrderListReq& r) { return r.keywords.value_or(QString()); }),
            memberRecordResetControl(f.reset, [self] { if (self) self->resetAll(); })};
}

QList<MemberRecordOption> MemberCardOrder::payOptions() const {
    return storeOrderPayOptions(t().customer.memberCardOrder.filter.paymentMethod, -999, customPayOptions());
}

// row must be a valid index into the list as it stands now. State 1 is the filter's completed, so
// a refunded order, state 2, is drawn as not done.
StoreOrderCardSpec MemberCardOrder::cardSpec(int row) const {
    const MemberCardOrderListItem& o = list_->state()[row];
    return {.id = o.id,
            .title = o.memberCardTitle,
            .payTime = o.payTime,
            .stateText = o.stateText,
            .done = o.state == 1,
            .who = o.memberMobile,
            .channel = o.orderChannel,
            .posPalChannel = false,
            .orderNo = o.orderNo};
}

QString MemberCardOrder::endText() const { return t().customer.memberCardOrder.endReached; }
QString MemberCardOrder::emptyDetailText() const { return t().customer.memberCardOrderDetail.empty; }

// Needs a loaded detail, since it is read here without a check. Builds the rows of both panels
// anew from it and leaves showing them to showMemberPanelRows.
void MemberCardOrder::showDetail() {
    const MemberCardOrderDetailModel& d = *detail_->detail();
    const auto& tr = t().customer.memberCardOrderDetail;
    ProviderScope* ref = ProviderScope::of(this);

    // Overview: the card, its state, the customer, the validity and the rewards.
    QList<StoreOrderRow> left;
    left << storeOrderTitleLine(u"card"_s, d.memberCardTitle, 600, d.stateText, 18, d.state == 1)
         << memberPanelGap(u"title"_s, 8, kOverviewSpacing);
    // Type 1 is valid until a date and shows effectiveDate; any other type, a missing one
    // included, shows a number of days, so effectiveDays of 365 goes into validDays as 365.
    const bool fixedDate = d.effectiveType.value_or(0) == 1;
    const QString validLabel = fixedDate ? tr.expiryTime : tr.validity;
    const QString customerLabel = t().customer.storedOrderDetail.customerLabel;
    const int leftLabel = storeOrderLabelWidth({customerLabel, validLabel});
    left << storeOrderInfoLine(u"customer"_s, customerLabel, d.memberMobile, leftLabel)
         << storeOrderInfoLine(u"validity"_s, validLabel,
                               fixedDate ? d.effectiveDate.value_or(QString()) : tr.validDays(QString::number(d.effectiveDays)),
                               leftLabel);
    if (!d.rewardList.isEmpty()) {
        left << memberPanelGap(u"rewards"_s, 8, kOverviewSpacing)
             << storeOrderSectionLine(u"rewards"_s, t().customer.storedOrderDetail.rewardDetails);
        for (const RewardList& r : d.rewardList)
            if (const auto value = cardRewardValue(r, ref))
                left << storeOrderRewardLine(QString(), r.rewardTypeText, r.name, value->first, value->second);
    }
    showMemberPanelRows(overviewRows_, left);

    // Information: the order, its payment and its refund.
    QList<StoreOrderRow> right;
    // Measured over the operator and refund time labels too, even when those rows are left out, so
    // the values do not shift from one order to the next.
    const int label = storeOrderLabelWidth({tr.orderNo, tr.cardNo, tr.purchaseTime, tr.purchaseType, tr.purchaseChannel,
                                            tr.store, tr.operator_, tr.refundTime});
    right << storeOrderCopyLine(u"orderNo"_s, tr.orderNo, d.orderNo, label, tr.copySuccess)
          << storeOrderCopyLine(u"cardNo"_s, tr.cardNo, d.memberCardNo, label, tr.copySuccess)
          << storeOrderInfoLine(u"payTime"_s, tr.purchaseTime, d.payTime, label)
          << storeOrderInfoLine(u"getType"_s, tr.purchaseType, d.getTypeText, label)
          << storeOrderInfoLine(u"channel"_s, tr.purchaseChannel, d.orderChannelText.isEmpty() ? u"-"_s : d.orderChannelText, label)
          << storeOrderInfoLine(u"store"_s, tr.store, d.storeName, label);
    if (!d.createUserName.isEmpty())
        right << storeOrderInfoLine(u"operator"_s, tr.operator_, storeOrderOperatorText(d.createUserName, d.createUserMobile), label);
    storeOrderAddPayRows(right, {.header = tr.payInfo, .payTypeText = d.payTypeText, .payPrice = d.payPrice, .amountTitle = tr.payAmount},
                         kInfoSpacing, ref);
    if (d.state == 2)
        storeOrderAddRefundRows(right,
                                {.header = tr.refundInfo, .name = u"memberCardRefundInfo"_s, .timeLabel = tr.refundTime, .time = d.refundTime,
                                 .storeLabel = tr.store, .store = d.refundStoreName, .operatorLabel = tr.operator_,
                                 .operatorText = storeOrderOperatorText(d.refundUserName, d.refundUserMobile),
                                 .amountTitle = tr.refundAmount, .amount = d.refundPrice},
                                label, kInfoSpacing, ref);
    showMemberPanelRows(infoRows_, right);
}

// The empty text means no action: it is returned without a provider scope, without the refund
// permission, with no detail loaded, or when the order's own canRefund is off. buildAction and
// keepAction both rely on it, so they cannot disagree about whether there is a button.
QString MemberCardOrder::offeredAction() const {
    ProviderScope* ref = ProviderScope::of(this);
    const bool allowed = ref && ref->read(accountPermRpProvider)->has(u"CheckstandOrderMemberCard.refund"_s);
    const std::optional<MemberCardOrderDetailModel>& d = detail_->detail();
    if (!allowed || !d || !d->canRefund) return {};
    return memberCardOrderActionText(d->getType);
}

namespace {

// 134 wide, or wider for a longer label ("Refund & Close Card").
KeloButtonSpec cardActionSpec(const QString& text) {
    // The 32 leaves room beside the text: a label 120 wide gives 152, one 80 wide gives 112 and is
    // raised to 134.
    const int width = std::max(134, QFontMetrics(storeOrderFont(16, 400)).horizontalAdvance(text) + 32);
    return {.type = KeloButtonType::primary, .text = text, .size = {width, 44}, .fontSize = 16, .fillColor = KeloColor::danger};
}

}  // namespace

KeloButton* MemberCardOrder::buildAction(QWidget* footer) {
    const QString text = offeredAction();
    if (text.isEmpty()) return nullptr;
    auto* b = new KeloButton(cardActionSpec(text), footer);
    b->setObjectName(u"memberCardOrderAction"_s);
    // The handler reads the order at the tap and not here, which lets keepAction keep the button
    // for another order.
    connect(b, &KeloTapArea::tapped, this, &MemberCardOrder::tapAction);
    return b;
}

// The action stays under the finger while one is offered (it acts on the
// order chosen when tapped); a new language or purchase type sets its text.
bool MemberCardOrder::keepAction(KeloButton* action) {
    const QString text = offeredAction();
    if (!action || text.isEmpty()) return false;
    if (action->text() != text) action->setSpec(cardActionSpec(text));
    return true;
}

namespace {

QString memberCardOrderState(const MemberCardOrderDetailRp* detail) {
    return detail && detail->detail() ? detail->detail()->stateText : QString();
}

}  // namespace

// Opens the refund dialog, unless the last refund of this order ended unknown; then the order is
// read first and the dialog opens only if it can still be refunded.
void MemberCardOrder::tapAction() {
    if (!detail_->detail()) return;
    const qint64 id = detail_->detail()->id;
    QPointer<MemberCardOrder> self(this);
    if (lostRefund_ == id) {
        // The last refund of it may have been made: the order is read before anything goes.
        detail_->fetch(id, true).then(this, [self, id](bool read) {
            if (!self) return;
            // lostRefund_ stays set, so the next tap reads again; nothing is sent on a failed
            // read.
            if (!read) return tellMemberOrderRefundUnknown(std::nullopt);
            // Must come before the call of tapAction below, which would otherwise take this same
            // branch and read again without end.
            self->lostRefund_ = 0;
            const auto& d = self->detail_->detail();
            // canRefund still on means the lost refund was not made, as far as the store shows. If
            // another order was chosen meanwhile, or this one can no longer be refunded, no dialog
            // opens and the state is told instead.
            if (d && d->id == id && d->canRefund) return self->tapAction();
            tellMemberOrderRefundUnknown(memberCardOrderState(self->detail_), true);
        });
        return;
    }
    auto* dialog = new MemberCardRefundDialog(*detail_->detail(), detail_, list_, this);
    KeloNavigator::showDialog(this, dialog, {.barrierDismissible = false}).then(this, [self, id](const QVariant& r) {
        if (!self || r.toInt() != MemberCardRefundDialog::kOutcomeUnknown) return;
        self->lostRefund_ = id;
        // The state is told only if the detail still belongs to this order; otherwise it would be
        // another order's.
        const bool shown = self->detail_->detail() && self->detail_->detail()->id == id;
        tellMemberOrderRefundUnknown(shown ? std::optional<QString>(memberCardOrderState(self->detail_)) : std::nullopt);
    });
}

}  // namespace kelo

#include "moc_member_card_order_page.cpp"
