/*
 * Shows a store's gift-card orders on the shared store-order page: the overrides supply filter
 * controls, card texts, detail panels and the footer's refund button. Controls work on the request
 * in req_, cards are read from list_, and the panels and the refund read the chosen order from
 * detail_. A refund goes from tapRefund, which asks for confirmation, to refund, which sends it
 * and reads the order and the list again. The flag refunding_ blocks a second run meanwhile, and
 * lostRefund_ makes the next tap read an order whose refund had an unclear outcome.
 */
#include "pages/customer/gift_card_order/gift_card_order_page.h"

#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/lists/member_record_lists.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/customer/stored_order/store_order_filter.h"
#include "pages/customer/stored_order/store_order_parts.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kGiftContentCoupon(0x2E, 0x9D, 0xE4);
const QColor kGiftContentCash(0x56, 0xBA, 0x00);
const QColor kGiftContentCard(0xFF, 0x98, 0x20);

}  // namespace

// Cards, the overview, the state filter and the unknown-outcome message share this mapping, so one
// order reads the same everywhere. A state such as 99 falls through to pending payment.
QString giftCardOrderStateText(qint64 state) {
    const auto& s = t().customer.giftCardOrder.state;
    if (state == 10) return s.completed;
    if (state == -10) return s.refunded;
    return s.pendingPayment;
}

// bindHolders() runs in this body because virtual calls made here already reach this class's
// overrides, which they would not from the base's constructor.
GiftCardOrder::GiftCardOrder(QWidget* parent)
    : StoreCardOrderPage(u"GiftCardOrder"_s, u"giftCardOverviewPanel"_s, u"giftCardOrderInfoPanel"_s, parent) { bindHolders(); }

// Each select falls back to the value of its own first option when the request field is unset, so
// "no filter" shows as that option: -999 for channel and pay method, -1 for state, 0 for card
// type. Change a fallback and its option together, or an unset field matches no entry.
QList<MemberRecordControl> GiftCardOrder::filterControls() {
    const GiftCardOrderListReq& q = req_->state();
    const auto& f = t().customer.giftCardOrder.filter;
    const auto& s = t().customer.storedOrder.filter;
    // The reset callback is stored in the returned control and may run later, so it checks that
    // the page still exists.
    QPointer<GiftCardOrder> self(this);
    return {storeOrderRangeField(f.openCardTime, req_),
            storeOrderSelect({{f.purchaseChannel, -999}, {s.wechat, 1}, {s.alipay, 5}, {s.douyin, 13}, {s.pos, 3}, {f.assistant, 2}},
                             q.orderChannel.value_or(-999), req_, u"orderChannel"_s),
            storeOrderSelect({{f.orderStatus, -1}, {giftCardOrderStateText(10), 10}, {giftCardOrderStateText(-10), -10}},
                             q.state.value_or(-1), req_, u"state"_s),
            storeOrderSelect({{f.cardType, 0}, {f.couponCard, 1}, {f.cashCard, 2}, {f.memberCard, 3}, {f.comboCard, 4}},
                             q.giftType.value_or(0), req_, u"giftType"_s),
            storeOrderSelect(payOptions(), q.payType.value_or(-999), req_, u"payType"_s),
            storeOrderSearch(f.searchPlaceholder, req_, u"keywords"_s,
                             [](const GiftCardOrderListReq& r) { return r.keywords.value_or(QString()); }),
            memberRecordResetControl(f.reset, [self] { if (self) self->resetAll(); })};
}

// The -999 given here has to equal the payType fallback in filterControls, which selects from this
// list.
QList<MemberRecordOption> GiftCardOrder::payOptions() const {
    return storeOrderPayOptions(t().customer.giftCardOrder.filter.paymentMethod, -999, customPayOptions());
}

// The row indexes the loaded list directly, so it must be below the list's size. An empty mobile
// number becomes "-", while the optional channel is passed on as it is and a card without one gets
// no channel tag.
StoreOrderCardSpec GiftCardOrder::cardSpec(int row) const {
    const GiftCardOrderListItem& o = list_->state()[row];
    return {.id = o.id,
            .title = o.giftCardName,
            .titleWeight = 700,
            .payTime = o.payTime,
            .stateText = giftCardOrderStateText(o.state),
            .done = o.state == 10,
            .who = o.memberMobile.isEmpty() ? u"-"_s : o.memberMobile,
            .channel = o.orderChannel,
            .orderNo = o.orderNo};
}

QString GiftCardOrder::endText() const { return t().customer.giftCardOrder.endReached; }
QString GiftCardOrder::emptyDetailText() const { return t().customer.giftCardOrderDetail.empty; }

// Needs a loaded detail, which the first line dereferences. Both row lists are built in full from
// it on each call, so nothing from the previously shown order has to be cleared by hand.
void GiftCardOrder::showDetail() {
    const GiftCardOrderDetailModel& d = *detail_->detail();
    const auto& tr = t().customer.giftCardOrderDetail;
    ProviderScope* ref = ProviderScope::of(this);

    // Overview: the card, its state, the customer, the card type and content.
    QList<StoreOrderRow> left;
    left << storeOrderTitleLine(u"card"_s, d.giftCardName, 700, giftCardOrderStateText(d.state), 18, d.state == 10)
         << memberPanelGap(u"title"_s, 8, kOverviewSpacing);
    // The customer and the card type, a row each: both fit in either language.
    const int whoLabel = storeOrderLabelWidth({tr.customerLabel, tr.cardTypeLabel});
    left << storeOrderInfoLine(u"customer"_s, tr.customerLabel, d.memberMobile, whoLabel)
         << storeOrderInfoLine(u"cardType"_s, tr.cardTypeLabel, d.giftTypeText, whoLabel);
    const GiftCardGiftContent& c = d.giftContent;
    // The gap and heading are added only if at least one content row follows, so this condition
    // must cover each row test below it. With 3 coupons, 50 in cash and a card name, three rows
    // follow; with none of them the whole section is left out.
    if (c.couponNum > 0 || c.cashAmount > 0 || !c.memberCardName.isEmpty()) {
        left << memberPanelGap(u"content"_s, 8, kOverviewSpacing) << storeOrderSectionLine(u"content"_s, tr.cardContent);
        if (c.couponNum >= 1)
            left << storeOrderRewardLine(u"coupon"_s, tr.coupon, tr.coupon, u"x "_s + QString::number(c.couponNum), kGiftContentCoupon);
        // The cash value stands in the row's text and the count stays 1: an amount of 50 is one
        // item worth 50, not fifty items.
        if (c.cashAmount > 0)
            left << storeOrderRewardLine(u"cash"_s, tr.cash, CurrencyFormat::formatByRef(ref, Number(c.cashAmount)), u"x 1"_s,
                                         kGiftContentCash);
        if (!c.memberCardName.isEmpty())
            left << storeOrderRewardLine(u"memberCard"_s, tr.memberCard, c.memberCardName, u"x 1"_s, kGiftContentCard);
    }
    showMemberPanelRows(overviewRows_, left);

    // Information: the order, its payment and its refund.
    QList<StoreOrderRow> right;
    // The refund time label is measured even for orders that show no refund, so the value column
    // keeps its place when an order turns refunded.
    const int label = storeOrderLabelWidth({tr.orderNo, tr.cardNo, tr.purchaseTime, tr.purchaseType, tr.purchaseChannel, tr.store,
                                            tr.operator_, tr.refundTime});
    right << storeOrderCopyLine(u"orderNo"_s, tr.orderNo, d.orderNo, label, tr.copySuccess)
          << storeOrderCopyLine(u"cardNo"_s, tr.cardNo, d.cardNo, label, tr.copySuccess)
          << storeOrderInfoLine(u"payTime"_s, tr.purchaseTime, d.payTime, label)
          << storeOrderInfoLine(u"giftType"_s, tr.purchaseType, d.giftTypeText, label)
          << storeOrderInfoLine(u"channel"_s, tr.purchaseChannel, d.orderChannelText, label)
          << storeOrderInfoLine(u"store"_s, tr.store, d.storeName, label);
    if (!d.userName.isEmpty())
        right << storeOrderInfoLine(u"operator"_s, tr.operator_, storeOrderOperatorText(d.userName, d.userMobile), label);
    storeOrderAddPayRows(right, {.header = tr.payInfo, .payTypeText = d.payTypeText, .payPrice = d.payPrice, .amountTitle = tr.payAmount},
                         kInfoSpacing, ref);
    if (d.state == -10)
        // A refund always returns the whole paid amount.
        storeOrderAddRefundRows(right,
                                {.header = tr.refundInfo, .name = u"giftCardRefundInfo"_s, .timeLabel = tr.refundTime, .time = d.refundTime,
                                 .storeLabel = tr.store, .store = d.refundStoreName, .operatorLabel = tr.operator_,
                                 .operatorText = storeOrderOperatorText(d.refundUserName, d.refundUserMobile),
                                 .amountTitle = tr.refundAmount, .amount = d.payPrice},
                                label, kInfoSpacing, ref);
    showMemberPanelRows(infoRows_, right);
}

// A missing provider scope counts as no permission. Apart from the account's permission, the
// back-end's canRefund decides, not the order's state.
bool GiftCardOrder::refundOffered() const {
    ProviderScope* ref = ProviderScope::of(this);
    const bool allowed = ref && ref->read(accountPermRpProvider)->has(u"CheckstandOrderGiftCard.refund"_s);
    return allowed && detail_->detail() && detail_->detail()->canRefund == 1;
}

// Returns null when no refund is offered. The button is a child of the footer, which therefore
// owns it.
KeloButton* GiftCardOrder::buildAction(QWidget* footer) {
    if (!refundOffered()) return nullptr;
    auto* b = new KeloButton({.type = KeloButtonType::primary, .text = t().customer.giftCardOrderDetail.refund, .size = {90, 44},
                              .fontSize = 16, .fillColor = KeloColor::danger},
                             footer);
    b->setObjectName(u"giftCardOrderRefund"_s);
    connect(b, &KeloTapArea::tapped, this, &GiftCardOrder::tapRefund);
    return b;
}

// The refund stays under the finger while it is offered (it acts on the
// order chosen when tapped); a new language sets its text.
bool GiftCardOrder::keepAction(KeloButton* action) {
    if (!action || !refundOffered()) return false;
    if (action->text() != t().customer.giftCardOrderDetail.refund) action->setText(t().customer.giftCardOrderDetail.refund);
    return true;
}

void GiftCardOrder::tapRefund() {
    if (!detail_->detail() || refunding_) return;
    QPointer<GiftCardOrder> self(this);
    // A lostRefund_ of 0 means no refund is in doubt. Only the order in doubt takes this detour;
    // another order goes straight to the confirmation.
    if (const qint64 id = detail_->detail()->id; lostRefund_ == id) {
        // The last refund of it may have been made: the order is read before anything goes.
        refunding_ = true;
        detail_->fetch(id, true).then(this, [self, id](bool read) {
            if (!self) return;
            self->refunding_ = false;
            if (!read) return tellMemberOrderRefundUnknown(std::nullopt);
            // Both this and refunding_ must be reset before tapRefund is called again below: the
            // busy flag would stop that call at its first line, and the kept id would lead it into
            // another read instead of the confirmation.
            self->lostRefund_ = 0;
            const auto& d = self->detail_->detail();
            // Another order may have been chosen during the read, so the id is compared before the
            // confirmation opens. It must not ask about an order the user did not tap.
            if (d && d->id == id && d->canRefund == 1) return self->tapRefund();
            tellMemberOrderRefundUnknown(d ? giftCardOrderStateText(d->state) : QString(), true);
        });
        return;
    }
    // The confirm callback is created before the alert it needs, so it shares a heap slot that is
    // filled once the alert exists. The QPointer inside reads null after the alert is deleted, and
    // then no refund is sent.
    auto alertRef = std::make_shared<QPointer<QWidget>>();
    auto* alert = new KeloAlertCustom(
        {.content = QString(), .titleKey = {QStringLiteral("customer.giftCardOrderDetail.refundConfirm")}},
        {.onConfirm = [self, alertRef] {
            if (self && *alertRef) self->refund(*alertRef);
        }});
    alert->setObjectName(u"giftCardRefundConfirm"_s);
    *alertRef = alert;
    KeloNavigator::showDialog(this, alert, {.barrierDismissible = false});
}

void GiftCardOrder::refund(QWidget* alert) {
    // One refund however often Confirm is tapped while it is sent.
    if (refunding_ || !detail_->detail()) return;
    refunding_ = true;
    const GiftCardOrderDetailModel& d = *detail_->detail();
    // The id is copied because the replies arrive later, when detail_ may hold something else and
    // the reference d can no longer be relied on.
    const qint64 id = d.id;
    QPointer<QWidget> dialog(alert);
    CustomerApi().giftCardRefund({.orderId = id, .refundPrice = d.payPrice}).then(this, [this, id, dialog](const ApiOutcome<BaseApiModel>& r) {
        // A refusal leaves the dialog open and releases the flag, so Confirm can be tapped again.
        // Nothing is read again, as the order has not changed through this request.
        if (const Refusal* no = r.refusal()) {
            refunding_ = false;
            KeloNavigator::showToast(this, no->message);
            return;
        }
        if (r.unknown()) {
            // The order may be refunded: read again, told as the store shows
            // it; the next tap reads it first.
            lostRefund_ = id;
            detail_->fetch(id, true).then(this, [this, id, dialog](bool read) {
                if (dialog) KeloNavigator::pop(dialog);
                refunding_ = false;
                const auto& d = detail_->detail();
                // The state is told only if the read succeeded and still concerns this order;
                // otherwise the outcome is reported as unknown.
                tellMemberOrderRefundUnknown(read && d && d->id == id ? std::optional<QString>(giftCardOrderStateText(d->state))
                                                                      : std::nullopt);
            });
            return;
        }
        // The order is read first, then the list, and only then does the dialog close. The flag
        // stays set throughout, so a Confirm tapped during either read sends nothing. The results
        // of the reads are ignored because the refund itself has already succeeded.
        detail_->fetch(id).then(this, [this, dialog](bool) {
            list_->reFetch().then(this, [this, dialog](bool) {
                if (dialog) KeloNavigator::pop(dialog, 1);
                KeloNavigator::showToast(this, t().customer.operationSuccess);
                refunding_ = false;
            });
        });
    });
}

}  // namespace kelo

#include "moc_gift_card_order_page.cpp"
