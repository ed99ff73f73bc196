/*
 * Ties three shared objects into one tab: the request holds the filter, the list holds the rows
 * and the detail holds the chosen order. The hooks read these objects when called, so the cards,
 * the selection and the refund button follow their state. The detail is drawn in two steps:
 * buildDetail() makes the panels for an order, and updateDetail() refills them while the order's
 * id stays the same. A refund runs from tapRefund() through a confirmation to the back-end, then
 * reads the order again before the list. An answer that got lost is remembered, so the next tap on
 * that order reads it before offering the refund again.
 */
#include "pages/customer/stored_order/stored_order_page.h"

#include "i18n/locale_settings.h"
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
#include "widgets/common/kelo_keyed_children.h"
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

// A code other than 0 settles the answer and the text is not looked at: 3 with an empty text is
// true, 5 with the text "cashier" is false.
bool storedOrderRefundInStore(qint64 refundChannel, const QString& refundChannelText) {
    // The code does not depend on the wording or the language; older answers
    // send the text alone.
    if (refundChannel != 0) return refundChannel == 2 || refundChannel == 3;
    // Reached with code 0 alone. Parts of the text are enough, so "收银台" matches through "收银", and
    // "Cashier POS" matches because the English word is compared without regard to case.
    return refundChannelText.contains(u"收银") || refundChannelText.contains(u"cashier", Qt::CaseInsensitive) ||
           refundChannelText.contains(u"助手");
}

namespace {

// The status filter's value for "all". It is both the first option's value and the fallback for an
// unset state, so the two must stay equal for the select to show that option.
constexpr qint64 kStoredAll = -999;
const QColor kRewardCoupon(0x2E, 0x9D, 0xE4);
const QColor kRewardMoney(0x56, 0xBA, 0x00);
const QColor kRewardCount(0xFF, 0x98, 0x20);
// Added to the number of custom methods both in filterControls() and in cardsSynced(), so the two
// sums differ when the number of custom methods has changed.
constexpr int kFixedPayOptions = 6;

}  // namespace

// The order of these steps matters: StoredOrderLists() takes the detail, and bind() takes all
// three objects. The one api_ serves the detail, the lists and the refund call.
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
    // A widget gets a show event each time it becomes visible again. Without the flag a later one
    // would drop the chosen order and the filter the cashier had set.
    if (started_) return;
    started_ = true;
    resetAll();
}

// The detail is cleared before the request is reset, so selectedId() already gives 0 when the new
// first page is asked for.
void StoredOrder::resetAll() {
    detail_->clear();
    req_->reset(QString(), false, 1);
}

// Reads the values to show from the request's present state, so calling it again after a reset
// gives controls with the restored values. `req` must not be null; a null `list` just means no
// custom payment methods.
QList<MemberRecordControl> storedOrderFilter(StoredOrderListReqRp* req, const StoredOrderListRp* list,
                                             std::function<void()> reset) {
    const StoredOrderListReq& q = req->state();
    const auto& f = t().customer.storedOrder.filter;
    // The payment select's callback can be called long after this function returns, so it holds a
    // guarded pointer and does nothing once the request is gone.
    QPointer<StoredOrderListReqRp> r(req);
    QList<MemberRecordOption> custom;
    for (const StoredOrderCustomPaymentItem& c : list ? list->customPaymentList() : QList<StoredOrderCustomPaymentItem>())
        custom.append({c.name, c.payType});
    const QList<MemberRecordOption> pays = storeOrderPayOptions(f.payMethod, 0, custom);
    // The status values are the back-end's order states, the same ones cardSpec() and showDetail()
    // test: 1 is a successful top-up, -2 a refunded one.
    return {storeOrderRangeField(f.orderTime, req),
            storeOrderSelect({{f.orderStatus, kStoredAll}, {f.rechargeSuccess, 1}, {f.refunded, -2}}, q.state.value_or(kStoredAll),
                             req, u"state"_s),
            storeOrderSelect({{f.rechargeChannel, 0}, {f.wechat, 1}, {f.alipay, 5}, {f.douyin, 13}, {f.pos, 3}},
                             q.channel.value_or(0), req, u"channel"_s),
            // "All" takes the key out of the request rather than sending 0.
            memberRecordSelectControl(u"payType"_s, pays, q.payType.value_or(0),
                                      [r](qint64 v) { if (r) r->set(u"payType"_s, v == 0 ? QVariant() : QVariant(v)); }),
            storeOrderSearch(f.orderNoPlaceholder, req, u"orderNo"_s,
                             [](const StoredOrderListReq& s) { return s.orderNo.value_or(QString()); }),
            memberRecordResetControl(f.reset, std::move(reset))};
}

// Notes how many payment options this bar was made with, for cardsSynced() to compare. With two
// custom methods payOptions_ becomes 8.
QList<MemberRecordControl> StoredOrder::filterControls() {
    // The bar is shown again when the store's custom payment methods change.
    payOptions_ = kFixedPayOptions + int(list_->customPaymentList().size());
    QPointer<StoredOrder> self(this);
    return storedOrderFilter(req_, list_, [self] { if (self) self->resetAll(); });
}

int StoredOrder::rowCount() const { return int(list_->state().size()); }

// `row` must lie within rowCount(), as it is not checked here. A member without a mobile number is
// shown by nickname.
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

// 0 stands for no order chosen.
qint64 StoredOrder::selectedId() const { return detail_->state() ? detail_->state()->id : 0; }

void StoredOrder::cardTapped(qint64 id) { (void)detail_->fetch(id); }
bool StoredOrder::hasMore() const { return list_->hasMore(); }
bool StoredOrder::loading() const { return list_->loading(); }
void StoredOrder::fetchNext() { (void)list_->fetch(); }
QString StoredOrder::endText() const { return t().customer.storedOrder.noMore; }
QString StoredOrder::emptyDetailText() const { return t().customer.storedOrderDetail.empty; }

// Does nothing until there is a bar. If the bar was made with 6 options and page 1 brings one
// custom method, 7 differs from 6 and the bar is shown again; filterControls() then notes 7, so
// the next page with the same methods leaves it alone.
void StoredOrder::cardsSynced() {
    // New custom pay methods arrived with page 1: the payment select shows them.
    if (filterRow() && int(list_->customPaymentList().size()) + kFixedPayOptions != payOptions_) showFilter();
}

// False means that no order is chosen and no panel was made. Otherwise both keyed panels come
// first, because storeOrderKeyedPanel() sets rewardRows_ and infoRows_, which showDetail() fills.
bool StoredOrder::buildDetail(QHBoxLayout* columns, QWidget* body) {
    const std::optional<BalanceOrderDetailResp>& od = detail_->state();
    if (!od) return false;
    shownId_ = od->id;
    QWidget* reward = storeOrderKeyedPanel(u"storedOrderRewardPanel"_s, 4, rewardRows_);
    QWidget* info = storeOrderKeyedPanel(u"storedOrderInfoPanel"_s, 4, infoRows_);
    showDetail();
    storeOrderAddPanels(columns, reward, info, body);
    return true;
}

bool StoredOrder::updateDetail(QWidget*) {
    // Another order starts at the top of fresh panels.
    const std::optional<BalanceOrderDetailResp>& od = detail_->state();
    // The guarded pointers turn null when the panels are deleted, so rows are not put into a panel
    // that has gone even if the id still matches.
    if (!od || od->id != shownId_ || !rewardRows_ || !infoRows_) return false;
    showDetail();
    return true;
}

// Needs a chosen order: both callers check the state before they come here. Each call lists the
// rows of both panels from the start, and the keys decide which widgets stay. When an order goes
// from paid to refunded, the title's key changes and that row is made anew, while the order
// number's key is the same and its row stays under a finger.
void StoredOrder::showDetail() {
    const BalanceOrderDetailResp& d = *detail_->state();
    const auto& tr = t().customer.storedOrderDetail;
    ProviderScope* ref = ProviderScope::of(this);
    const QString locale = LocaleSettings::instance().currentLocale().toString();
    // Each panel's labels share one column, so its values start in one line.
    const int leftLabel = storeOrderLabelWidth({tr.customerLabel, tr.rechargeType});
    // The refund labels are measured even when there is no refund. The width is part of each row's
    // key, so a column that grew with the refund rows would make the rows above them anew.
    const int rightLabel = storeOrderLabelWidth({tr.orderNo, tr.rechargeTime, tr.rechargeChannel, tr.store, tr.operator_,
                                                 tr.refundTime, tr.operationChannel});
    // Joins the kind of row, the locale and the texts with bars. These rows have no `set`, so
    // whatever can change on a row must be in its key, or the old widget would stay with the old
    // text. The locale makes a language switch replace them all.
    const auto keyOf = [&locale](QStringView name, const QStringList& parts) -> QString {
        return name.toString() + u'|' + locale + u'|' + parts.join(u'|');
    };
    // The builder copies its texts and width, so it does not depend on this call's locals or on
    // the detail's state when it runs.
    const auto infoRow = [&](const QString& label, const QString& value, int width) {
        return StoreOrderRow{keyOf(u"info", {label, value, QString::number(width)}), [label, value, width](QWidget* panel) {
                                  return storeOrderInfoRow(label, value, width, panel);
                              }};
    };
    // A given `name` becomes the strip's object name, by which the refund section can be found in
    // the page.
    const auto section = [&](const QString& title, const QString& name = QString()) {
        return StoreOrderRow{keyOf(u"section", {title, name}), [title, name](QWidget* panel) {
                                  QWidget* head = storeOrderSection(title, panel);
                                  if (!name.isEmpty()) head->setObjectName(name);
                                  return head;
                              }};
    };

    // Reward panel: what the top-up was and what it gave besides.
    QList<StoreOrderRow> left;
    {
        const QString title = d.ruleName, state = d.stateText;
        const bool done = d.state == 1;
        left << StoreOrderRow{keyOf(u"title", {title, state, QString::number(done)}), [title, state, done](QWidget* panel) {
                                   return storeOrderTitleRow(title, 600, state, 14, done, panel);
                               }};
    }
    left << memberPanelGap(u"0"_s, 8, 4);
    left << infoRow(tr.customerLabel, d.memberInfo.mobile, leftLabel);
    // A store balance with an id other than 0 marks a top-up of a store card; without one it was
    // the member's own card.
    left << infoRow(tr.rechargeType, d.storeBalanceData.id != 0 ? tr.storeStoredValueCard : tr.memberStoredValueCard, leftLabel);
    const BalanceItemReward& rw = d.reward;
    // With no reward joined, the gap and the section title are left out too, so the panel ends
    // after the card type.
    if (rw.anyJoined()) {
        left << memberPanelGap(u"1"_s, 8, 4) << section(tr.rewardDetails);
        const auto reward = [&](const QString& tag, const QString& name, const QString& trailing, const QColor& color) {
            left << StoreOrderRow{keyOf(u"reward", {tag, name, trailing, color.name()}),
                                   [tag, name, trailing, color](QWidget* panel) {
                                       return storeOrderRewardRow(tag, name, trailing, color, panel);
                                   }};
        };
        // One row for each coupon. A count of 2 reads "x 2", and a coupon without a name gets an
        // empty one.
        if (rw.couponReward.join)
            for (const CouponRewardItem& c : rw.couponReward.value)
                reward(tr.coupon, c.name.value_or(QString()), u"x "_s + QString::number(c.num), kRewardCoupon);
        // The balance reward is money and goes through the currency format; the points below are a
        // plain number followed by the word for points.
        if (rw.balanceReward.join)
            reward(tr.balance, tr.balance, CurrencyFormat::formatByRef(ref, Number(rw.balanceReward.value), false), kRewardMoney);
        if (rw.creditReward.join)
            reward(tr.points, tr.points, QString::number(rw.creditReward.value) + tr.points, kRewardCount);
    }
    // The list is handed over whole, so a row missing from it leaves the panel.
    showMemberPanelRows(rewardRows_, left);

    // Information panel: the order, its payment and its refund.
    QList<StoreOrderRow> right;
    {
        const QString orderNo = d.orderNo;
        const QString label = tr.orderNo, copied = tr.copySuccess;
        // The toast text is not in the key. It changes with the language alone, and the locale in
        // the key covers that.
        right << StoreOrderRow{keyOf(u"copy", {label, orderNo, QString::number(rightLabel)}),
                                [label, orderNo, rightLabel, copied](QWidget* panel) {
                                    return storeOrderCopyRow(label, orderNo, rightLabel, copied, panel);
                                }};
    }
    right << infoRow(tr.rechargeTime, d.payTime, rightLabel);
    right << infoRow(tr.rechargeChannel, d.channelText, rightLabel);
    // The store and operator rows belong to a top-up made in the store. For another channel both
    // are left out even if the answer carries the names.
    const bool inStore = d.channel == 2 || d.channel == 3;
    if (inStore && !d.storeData.name.isEmpty()) right << infoRow(tr.store, d.storeData.name, rightLabel);
    if (inStore && (!d.userName.isEmpty() || !d.userMobile.isEmpty()))
        right << infoRow(tr.operator_, storeOrderOperatorText(d.userName, d.userMobile), rightLabel);
    // Gap keys count up within one panel. The reward panel uses 0 and 1 as well, which do not
    // clash because each panel keeps its own rows.
    right << memberPanelGap(u"0"_s, 20, 4) << section(tr.payInfo) << memberPanelGap(u"1"_s, 8, 4);
    {
        const QString payType = d.payTypeText, amountTitle = tr.payAmount;
        const double price = d.payPrice;
        // The price enters the key with two decimals, 101 as "101.00". showWhenZero keeps the
        // payment method in sight for an order of 0.
        right << StoreOrderRow{keyOf(u"payType", {payType, QString::number(price, 'f', 2)}), [payType, price](QWidget* panel) {
                                    return new SettlementInfoItem({.title = payType, .value = price, .showWhenZero = true}, panel);
                                }};
        right << StoreOrderRow{keyOf(u"amount", {amountTitle, QString::number(price, 'f', 2)}),
                                [amountTitle, price, ref](QWidget* panel) {
                                    return storeOrderAmountRow(amountTitle, price, ref, panel);
                                }};
    }
    // Leaving this block out takes the refund rows away again when the order is read with another
    // state.
    if (d.state == -2) {
        right << memberPanelGap(u"2"_s, 18, 4) << section(tr.refundInfo, u"storedOrderRefundInfo"_s);
        right << infoRow(tr.refundTime, d.refundTime, rightLabel);
        if (storedOrderRefundInStore(d.refundChannel, d.refundChannelText)) {
            if (!d.refundStoreData.name.isEmpty()) right << infoRow(tr.store, d.refundStoreData.name, rightLabel);
            if (!d.refundChannelText.isEmpty()) right << infoRow(tr.operationChannel, d.refundChannelText, rightLabel);
        }
        // The operator stands outside the in-store test: whoever made the refund is shown for each
        // channel, provided a name or a mobile number came with it.
        if (!d.refundUserName.isEmpty() || !d.refundUserMobile.isEmpty())
            right << infoRow(tr.operator_, storeOrderOperatorText(d.refundUserName, d.refundUserMobile), rightLabel);
    }
    showMemberPanelRows(infoRows_, right);
}

// Asks for the right and the order anew on each call, so buildAction() and keepAction() agree
// after a change of either. Without a provider scope the answer is no.
bool StoredOrder::refundOffered() const {
    // The refund for a permitted cashier.
    ProviderScope* ref = ProviderScope::of(this);
    const bool allowed = ref && ref->read(accountPermRpProvider)->has(u"CheckstandCustomerBalance.refund"_s);
    return allowed && detail_->state() && detail_->state()->canRefund;
}

KeloButton* StoredOrder::buildAction(QWidget* footer) {
    if (!refundOffered()) return nullptr;
    auto* b = new KeloButton({.type = KeloButtonType::primary, .text = t().customer.storedOrderDetail.refund, .size = {90, 44},
                              .fontSize = 16, .fillColor = KeloColor::danger},
                             footer);
    b->setObjectName(u"storedOrderRefund"_s);
    // The button carries no order id; tapRefund() reads the chosen order when tapped, which is
    // what lets the same button stay when another refundable order is chosen.
    connect(b, &KeloTapArea::tapped, this, &StoredOrder::tapRefund);
    return b;
}

// The refund stays under the finger while it is offered (it acts on the
// order chosen when tapped); a new language sets its text.
bool StoredOrder::keepAction(KeloButton* action) {
    if (!action || !refundOffered()) return false;
    if (action->text() != t().customer.storedOrderDetail.refund) action->setText(t().customer.storedOrderDetail.refund);
    return true;
}

// Takes one of two ways: the confirmation, or, for an order whose last refund got no clear answer,
// a read of the order first. The id is fixed at the tap, so Confirm refunds the order that was
// asked about even if the detail changes meanwhile. Opening the question does not set refunding_,
// so closing it leaves nothing to undo.
void StoredOrder::tapRefund() {
    if (!detail_->state() || refunding_) return;
    const qint64 id = detail_->state()->id;
    QPointer<StoredOrder> self(this);
    if (lostRefund_ == id) {
        // The last refund of it may have been made: the order is read before anything goes.
        refunding_ = true;
        detail_->fetch(id).then(this, [self, id](bool read) {
            if (!self) return;
            self->refunding_ = false;
            // lostRefund_ keeps the id when the read fails, so the next tap tries the read again
            // instead of offering the refund.
            if (!read) return tellMemberOrderRefundUnknown(std::nullopt);
            // Must be cleared before tapRefund() is called below, or that call would come back
            // into this branch and read the order again.
            self->lostRefund_ = 0;
            const auto& d = self->detail_->state();
            // Another card may have been tapped during the read, so the id is compared before the
            // question is asked.
            if (d && d->id == id && d->canRefund) return self->tapRefund();
            if (self->list_) (void)self->list_->reFetch();
            tellMemberOrderRefundUnknown(d ? d->stateText : QString(), true);
        });
        return;
    }
    // Confirm's callback is written before the alert exists, so it gets a shared box that is
    // filled once the alert is made. The guarded pointer inside turns null if the alert is deleted
    // first, and the pop is then skipped.
    auto alertRef = std::make_shared<QPointer<QWidget>>();
    auto* alert = new KeloAlertCustom(
        {.content = QString(),
         .height = 152,
         .titleKey = {QStringLiteral(
             "customer.storedOrderDetail.refundConfirm")}},  // the kit's frame needs 152 for a title-only alert
        {.onConfirm = [self, alertRef, id] {
            // One refund however often Confirm is tapped while it is sent.
            if (!self || self->refunding_) return;
            // Set before the request goes out, because the alert stays open until the answer and
            // Confirm can be tapped again.
            self->refunding_ = true;
            self->api_->balanceRefund(id).then(self, [self, alertRef, id](const ApiOutcome<BaseApiModel>& r) {
                if (*alertRef) KeloNavigator::pop(*alertRef);
                if (r.unknown()) {
                    // The money may be back: the order read again and told as
                    // the store shows it; the next tap reads it first.
                    self->lostRefund_ = id;
                    // refunding_ stays true until this read has ended, so no second refund can
                    // start while the first one's result is unknown.
                    QPointer<StoredOrderListRp> list(self->list_);
                    self->detail_->fetch(id).then(self, [self, list, id](bool read) {
                        self->refunding_ = false;
                        if (list) (void)list->reFetch();
                        const auto& d = self->detail_->state();
                        // The state text is passed on only if the read succeeded and the same
                        // order is still chosen; otherwise nothing is claimed about the refund.
                        tellMemberOrderRefundUnknown(read && d && d->id == id ? std::optional<QString>(d->stateText)
                                                                              : std::nullopt);
                    });
                    return;
                }
                self->refunding_ = false;
                // A refusal changed nothing, so the message is shown and neither the order nor the
                // list is read again.
                if (const Refusal* no = r.refusal()) {
                    KeloNavigator::showToast(self, no->message);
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
    // A tap beside the alert closes it. Before Confirm that sends nothing; a refund already sent
    // still runs to its end.
    KeloNavigator::showDialog(this, alert, {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_stored_order_page.cpp"
