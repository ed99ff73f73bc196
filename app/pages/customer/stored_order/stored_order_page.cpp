#include "pages/customer/stored_order/stored_order_page.h"

#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/lists/member_record_lists.h"
#include "pages/customer/stored_order/store_order_filter.h"
#include "pages/customer/stored_order/store_order_parts.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

bool storedOrderRefundInStore(qint64 refundChannel, const QString& refundChannelText) {
    // The code does not depend on the wording or the language; older answers
    // send the text alone.
    if (refundChannel != 0) return refundChannel == 2 || refundChannel == 3;
    return refundChannelText.contains(u"收银") || refundChannelText.contains(u"cashier", Qt::CaseInsensitive) ||
           refundChannelText.contains(u"助手");
}

namespace {

constexpr qint64 kStoredAll = -999;
const QColor kRewardCoupon(0x2E, 0x9D, 0xE4);
const QColor kRewardMoney(0x56, 0xBA, 0x00);
const QColor kRewardCount(0xFF, 0x98, 0x20);
constexpr int kFixedPayOptions = 6;

}  // namespace

StoredOrder::StoredOrder(QWidget* parent) : StoreOrderFrame(u"StoredOrder"_s, parent), api_(std::make_shared<CustomerApi>()) {
    detail_ = new StoredOrderDetailRp(api_, this);
    // Every member's orders: the keyword stays empty.
    auto lists = StoredOrderLists(MemberSearchModel{}, kelo::Clock::now(), detail_, this, api_);
    req_ = lists.req;
    list_ = lists.list;
    bind(req_, list_, detail_);
}

void StoredOrder::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    resetAll();
}

void StoredOrder::resetAll() {
    detail_->clear();
    req_->reset(QString(), false, 1);
    rebuildFilter();  // the reset counter rises after the request is announced
}

int StoredOrder::resetCount() const { return req_->resetCount(); }

QList<QWidget*> StoredOrder::filterControls(QWidget* bar) {
    const StoredOrderListReq& q = req_->state();
    const auto& f = t().customer.storedOrder.filter;
    QPointer<StoredOrderListReqRp> r(req_);
    QList<MemberRecordOption> custom;
    for (const StoredOrderCustomPaymentItem& c : list_ ? list_->customPaymentList() : QList<StoredOrderCustomPaymentItem>())
        custom.append({c.name, c.payType});
    const QList<MemberRecordOption> pays = storeOrderPayOptions(f.payMethod, 0, custom);
    payOptions_ = int(pays.size());
    QPointer<StoredOrder> self(this);
    return {storeOrderRangeField(f.orderTime, req_, bar),
            storeOrderSelect({{f.orderStatus, kStoredAll}, {f.rechargeSuccess, 1}, {f.refunded, -2}}, q.state.value_or(kStoredAll),
                             req_, u"state"_s, bar),
            storeOrderSelect({{f.rechargeChannel, 0}, {f.wechat, 1}, {f.alipay, 5}, {f.douyin, 13}, {f.pos, 3}},
                             q.channel.value_or(0), req_, u"channel"_s, bar),
            // "All" takes the key out of the request rather than sending 0.
            memberRecordSelect(pays, q.payType.value_or(0),
                               [r](qint64 v) { if (r) r->set(u"payType"_s, v == 0 ? QVariant() : QVariant(v)); }, bar),
            storeOrderSearch(f.orderNoPlaceholder, req_, u"orderNo"_s,
                             [](const StoredOrderListReq& s) { return s.orderNo.value_or(QString()); }, bar),
            memberRecordResetButton(f.reset, [self] { if (self) self->resetAll(); }, bar)};
}

int StoredOrder::rowCount() const { return int(list_->state().size()); }

StoreOrderCardSpec StoredOrder::cardSpec(int row) const {
    const StoredOrderListItem& o = list_->state()[row];
    return {.id = o.id,
            .title = CurrencyFormat::formatByRef(ProviderScope::of(this), Number(o.payPrice), false),
            .titlePx = 18,
            .titleColor = KeloColor::danger,
            .payTime = o.payTime,
            .stateText = o.stateText,
            .done = o.state == 1,
            .avatar = o.memberInfo.avatar,
            .who = o.memberInfo.mobile.isEmpty() ? o.memberInfo.nickname : o.memberInfo.mobile,
            .channel = o.channel,
            .orderNo = o.orderNo};
}

qint64 StoredOrder::selectedId() const { return detail_->state() ? detail_->state()->id : 0; }

void StoredOrder::cardTapped(qint64 id) { (void)detail_->fetch(id); }
bool StoredOrder::hasMore() const { return list_->hasMore(); }
bool StoredOrder::loading() const { return list_->loading(); }
void StoredOrder::fetchNext() { (void)list_->fetch(); }
QString StoredOrder::endText() const { return t().customer.storedOrder.noMore; }
QString StoredOrder::emptyDetailText() const { return t().customer.storedOrderDetail.empty; }

void StoredOrder::cardsSynced() {
    // New custom pay methods arrived with page 1: the payment select shows them.
    if (filterRow() && int(list_->customPaymentList().size()) + kFixedPayOptions != payOptions_) rebuildFilter(true);
}

bool StoredOrder::buildDetail(QHBoxLayout* columns, QWidget* body) {
    const std::optional<BalanceOrderDetailResp>& od = detail_->state();
    if (!od) return false;
    const BalanceOrderDetailResp& d = *od;
    const auto& tr = t().customer.storedOrderDetail;
    ProviderScope* ref = ProviderScope::of(this);
    // Each panel's labels share one column, so its values start in one line.
    const int leftLabel = storeOrderLabelWidth({tr.customerLabel, tr.rechargeType});
    const int rightLabel = storeOrderLabelWidth({tr.orderNo, tr.rechargeTime, tr.rechargeChannel, tr.store, tr.operator_,
                                                 tr.refundTime, tr.operationChannel});

    // Reward panel: what the top-up was and what it gave besides.
    auto* reward = new QWidget;
    reward->setObjectName(u"storedOrderRewardPanel"_s);
    QVBoxLayout* lv = storeOrderPanelColumn(reward, 4);
    storeOrderAddTitle(lv, d.ruleName, 600, d.stateText, 14, d.state == 1, reward);
    lv->addWidget(storeOrderInfoRow(tr.customerLabel, d.memberInfo.mobile, leftLabel, reward));
    lv->addWidget(storeOrderInfoRow(tr.rechargeType, d.storeBalanceData.id != 0 ? tr.storeStoredValueCard : tr.memberStoredValueCard,
                                    leftLabel, reward));
    const BalanceItemReward& rw = d.reward;
    if (rw.anyJoined()) {
        lv->addSpacing(8);
        lv->addWidget(storeOrderSection(tr.rewardDetails, reward));
        if (rw.couponReward.join)
            for (const CouponRewardItem& c : rw.couponReward.value)
                lv->addWidget(storeOrderRewardRow(tr.coupon, c.name.value_or(QString()), u"x "_s + QString::number(c.num),
                                                  kRewardCoupon, reward));
        if (rw.balanceReward.join)
            lv->addWidget(storeOrderRewardRow(tr.balance, tr.balance,
                                              CurrencyFormat::formatByRef(ref, Number(rw.balanceReward.value), false),
                                              kRewardMoney, reward));
        if (rw.creditReward.join)
            lv->addWidget(storeOrderRewardRow(tr.points, tr.points, QString::number(rw.creditReward.value) + tr.points,
                                              kRewardCount, reward));
    }
    lv->addStretch(1);

    // Information panel: the order, its payment and its refund.
    auto* info = new QWidget;
    info->setObjectName(u"storedOrderInfoPanel"_s);
    QVBoxLayout* iv = storeOrderPanelColumn(info, 4);
    iv->addWidget(storeOrderCopyRow(tr.orderNo, d.orderNo, rightLabel, tr.copySuccess, info));
    iv->addWidget(storeOrderInfoRow(tr.rechargeTime, d.payTime, rightLabel, info));
    iv->addWidget(storeOrderInfoRow(tr.rechargeChannel, d.channelText, rightLabel, info));
    const bool inStore = d.channel == 2 || d.channel == 3;
    if (inStore && !d.storeData.name.isEmpty()) iv->addWidget(storeOrderInfoRow(tr.store, d.storeData.name, rightLabel, info));
    if (inStore && (!d.userName.isEmpty() || !d.userMobile.isEmpty()))
        iv->addWidget(storeOrderInfoRow(tr.operator_, storeOrderOperatorText(d.userName, d.userMobile), rightLabel, info));
    iv->addSpacing(20);
    storeOrderAddPayBlock(iv, {.header = tr.payInfo, .payTypeText = d.payTypeText, .payPrice = d.payPrice, .payRowAtZero = true,
                               .amountTitle = tr.payAmount},
                          ref, info);
    if (d.state == -2) {
        iv->addSpacing(18);
        QWidget* refundHead = storeOrderSection(tr.refundInfo, info);
        refundHead->setObjectName(u"storedOrderRefundInfo"_s);
        iv->addWidget(refundHead);
        iv->addWidget(storeOrderInfoRow(tr.refundTime, d.refundTime, rightLabel, info));
        if (storedOrderRefundInStore(d.refundChannel, d.refundChannelText)) {
            if (!d.refundStoreData.name.isEmpty())
                iv->addWidget(storeOrderInfoRow(tr.store, d.refundStoreData.name, rightLabel, info));
            if (!d.refundChannelText.isEmpty())
                iv->addWidget(storeOrderInfoRow(tr.operationChannel, d.refundChannelText, rightLabel, info));
        }
        if (!d.refundUserName.isEmpty() || !d.refundUserMobile.isEmpty())
            iv->addWidget(storeOrderInfoRow(tr.operator_, storeOrderOperatorText(d.refundUserName, d.refundUserMobile),
                                            rightLabel, info));
    }
    iv->addStretch(1);
    storeOrderAddPanels(columns, reward, info, body);
    return true;
}

KeloButton* StoredOrder::buildAction(QWidget* footer) {
    // The refund for a permitted cashier.
    ProviderScope* ref = ProviderScope::of(this);
    const bool allowed = ref && ref->read(accountPermRpProvider)->has(u"CheckstandCustomerBalance.refund"_s);
    if (!allowed || !detail_->state() || !detail_->state()->canRefund) return nullptr;
    auto* b = new KeloButton({.type = KeloButtonType::primary, .text = t().customer.storedOrderDetail.refund, .size = {90, 44},
                              .fontSize = 16, .fillColor = KeloColor::danger},
                             footer);
    b->setObjectName(u"storedOrderRefund"_s);
    connect(b, &KeloTapArea::tapped, this, &StoredOrder::tapRefund);
    return b;
}

void StoredOrder::tapRefund() {
    if (!detail_->state()) return;
    const qint64 id = detail_->state()->id;
    QPointer<StoredOrder> self(this);
    auto alertRef = std::make_shared<QPointer<QWidget>>();
    auto* alert = new KeloAlertCustom(
        {.title = t().customer.storedOrderDetail.refundConfirm, .content = QString(), .height = 152},  // the kit's frame needs 152 for a title-only alert
        {.onConfirm = [self, alertRef, id] {
            // One refund however often Confirm is tapped while it is sent.
            if (!self || self->refunding_) return;
            self->refunding_ = true;
            self->api_->balanceRefund(id).then(self, [self, alertRef, id](const Result<BaseApiModel>& r) {
                if (*alertRef) KeloNavigator::pop(*alertRef);
                self->refunding_ = false;
                if (!r || r->code != 0) {
                    KeloNavigator::showToast(self, r ? r->msg : t().feedback.unknownError);
                    return;
                }
                KeloNavigator::showToast(self, t().customer.operationSuccess);
                QPointer<StoredOrderListRp> list(self->list_);
                // The refunded order stays chosen: the list comes back without
                // choosing its first row.
                self->detail_->fetch(id).then(self, [list](bool) { if (list) (void)list->reFetch(); });
            });
        }});
    alert->setObjectName(u"storedOrderRefundConfirm"_s);
    *alertRef = alert;
    KeloNavigator::showDialog(this, alert, {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_stored_order_page.cpp"
