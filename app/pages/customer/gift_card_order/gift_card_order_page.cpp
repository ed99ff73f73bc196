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

QString giftCardOrderStateText(qint64 state) {
    const auto& s = t().customer.giftCardOrder.state;
    if (state == 10) return s.completed;
    if (state == -10) return s.refunded;
    return s.pendingPayment;
}

GiftCardOrder::GiftCardOrder(QWidget* parent) : StoreCardOrderPage(u"GiftCardOrder"_s, parent) { bindHolders(); }

QList<QWidget*> GiftCardOrder::filterControls(QWidget* bar) {
    const GiftCardOrderListReq& q = req_->state();
    const auto& f = t().customer.giftCardOrder.filter;
    const auto& s = t().customer.storedOrder.filter;
    const QList<MemberRecordOption> custom = customPayOptions();
    QPointer<GiftCardOrder> self(this);
    return {storeOrderRangeField(f.openCardTime, req_, bar),
            storeOrderSelect({{f.purchaseChannel, -999}, {s.wechat, 1}, {s.alipay, 5}, {s.douyin, 13}, {s.pos, 3}, {f.assistant, 2}},
                             q.orderChannel.value_or(-999), req_, u"orderChannel"_s, bar),
            storeOrderSelect({{f.orderStatus, -1}, {giftCardOrderStateText(10), 10}, {giftCardOrderStateText(-10), -10}},
                             q.state.value_or(-1), req_, u"state"_s, bar),
            storeOrderSelect({{f.cardType, 0}, {f.couponCard, 1}, {f.cashCard, 2}, {f.memberCard, 3}, {f.comboCard, 4}},
                             q.giftType.value_or(0), req_, u"giftType"_s, bar),
            storeOrderSelect(storeOrderPayOptions(f.paymentMethod, -999, custom), q.payType.value_or(-999), req_,
                             u"payType"_s, bar),
            storeOrderSearch(f.searchPlaceholder, req_, u"keywords"_s,
                             [](const GiftCardOrderListReq& r) { return r.keywords.value_or(QString()); }, bar),
            memberRecordResetButton(f.reset, [self] { if (self) self->resetAll(); }, bar)};
}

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

bool GiftCardOrder::buildDetail(QHBoxLayout* columns, QWidget* body) {
    if (!detail_->detail() || detail_->orderId() == 0) return false;
    const GiftCardOrderDetailModel& d = *detail_->detail();
    const auto& tr = t().customer.giftCardOrderDetail;
    ProviderScope* ref = ProviderScope::of(this);

    // Overview: the card, its state, the customer, the card type and content.
    auto* overview = new QWidget;
    overview->setObjectName(u"giftCardOverviewPanel"_s);
    QVBoxLayout* lv = storeOrderPanelColumn(overview, 4);
    storeOrderAddTitle(lv, d.giftCardName, 700, giftCardOrderStateText(d.state), 18, d.state == 10, overview);
    // The customer and the card type, a row each: both fit in either language.
    const int whoLabel = storeOrderLabelWidth({tr.customerLabel, tr.cardTypeLabel});
    lv->addWidget(storeOrderInfoRow(tr.customerLabel, d.memberMobile, whoLabel, overview));
    lv->addWidget(storeOrderInfoRow(tr.cardTypeLabel, d.giftTypeText, whoLabel, overview));
    const GiftCardGiftContent& c = d.giftContent;
    if (c.couponNum > 0 || c.cashAmount > 0 || !c.memberCardName.isEmpty()) {
        lv->addSpacing(8);
        lv->addWidget(storeOrderSection(tr.cardContent, overview));
        if (c.couponNum >= 1)
            lv->addWidget(storeOrderRewardRow(tr.coupon, tr.coupon, u"x "_s + QString::number(c.couponNum), kGiftContentCoupon, overview));
        if (c.cashAmount > 0)
            lv->addWidget(storeOrderRewardRow(tr.cash, CurrencyFormat::formatByRef(ref, Number(c.cashAmount)), u"x 1"_s,
                                              kGiftContentCash, overview));
        if (!c.memberCardName.isEmpty())
            lv->addWidget(storeOrderRewardRow(tr.memberCard, c.memberCardName, u"x 1"_s, kGiftContentCard, overview));
    }
    lv->addStretch(1);

    // Information: the order, its payment and its refund.
    auto* info = new QWidget;
    info->setObjectName(u"giftCardOrderInfoPanel"_s);
    QVBoxLayout* iv = storeOrderPanelColumn(info, 8);
    const int label = storeOrderLabelWidth({tr.orderNo, tr.cardNo, tr.purchaseTime, tr.purchaseType, tr.purchaseChannel, tr.store,
                                            tr.operator_, tr.refundTime});
    iv->addWidget(storeOrderCopyRow(tr.orderNo, d.orderNo, label, tr.copySuccess, info));
    iv->addWidget(storeOrderCopyRow(tr.cardNo, d.cardNo, label, tr.copySuccess, info));
    iv->addWidget(storeOrderInfoRow(tr.purchaseTime, d.payTime, label, info));
    iv->addWidget(storeOrderInfoRow(tr.purchaseType, d.giftTypeText, label, info));
    iv->addWidget(storeOrderInfoRow(tr.purchaseChannel, d.orderChannelText, label, info));
    iv->addWidget(storeOrderInfoRow(tr.store, d.storeName, label, info));
    if (!d.userName.isEmpty())
        iv->addWidget(storeOrderInfoRow(tr.operator_, storeOrderOperatorText(d.userName, d.userMobile), label, info));
    iv->addSpacing(20);
    storeOrderAddPayBlock(iv, {.header = tr.payInfo, .payTypeText = d.payTypeText, .payPrice = d.payPrice, .amountTitle = tr.payAmount},
                          ref, info);
    if (d.state == -10) {
        iv->addSpacing(18);
        QWidget* head = storeOrderSection(tr.refundInfo, info);
        head->setObjectName(u"giftCardRefundInfo"_s);
        iv->addWidget(head);
        iv->addWidget(storeOrderInfoRow(tr.refundTime, d.refundTime, label, info));
        iv->addWidget(storeOrderInfoRow(tr.store, d.refundStoreName, label, info));
        iv->addWidget(storeOrderInfoRow(tr.operator_, storeOrderOperatorText(d.refundUserName, d.refundUserMobile), label, info));
        // A refund always returns the whole paid amount.
        iv->addWidget(storeOrderAmountRow(tr.refundAmount, d.payPrice, ref, info));
    }
    iv->addStretch(1);
    storeOrderAddPanels(columns, overview, info, body);
    return true;
}

KeloButton* GiftCardOrder::buildAction(QWidget* footer) {
    ProviderScope* ref = ProviderScope::of(this);
    const bool allowed = ref && ref->read(accountPermRpProvider)->has(u"CheckstandOrderGiftCard.refund"_s);
    if (!allowed || !detail_->detail() || detail_->detail()->canRefund != 1) return nullptr;
    auto* b = new KeloButton({.type = KeloButtonType::primary, .text = t().customer.giftCardOrderDetail.refund, .size = {90, 44},
                              .fontSize = 16, .fillColor = KeloColor::danger},
                             footer);
    b->setObjectName(u"giftCardOrderRefund"_s);
    connect(b, &KeloTapArea::tapped, this, &GiftCardOrder::tapRefund);
    return b;
}

void GiftCardOrder::tapRefund() {
    if (!detail_->detail()) return;
    QPointer<GiftCardOrder> self(this);
    auto alertRef = std::make_shared<QPointer<QWidget>>();
    auto* alert = new KeloAlertCustom({.title = t().customer.giftCardOrderDetail.refundConfirm, .content = QString()},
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
    const qint64 id = d.id;
    QPointer<QWidget> dialog(alert);
    CustomerApi().giftCardRefund({.orderId = id, .refundPrice = d.payPrice}).then(this, [this, id, dialog](const Result<BaseApiModel>& r) {
        if (!r || r->code != 0) {
            refunding_ = false;
            KeloNavigator::showToast(this, r ? r->msg : t().feedback.unknownError);
            return;
        }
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
