#include "pages/customer/stored_order/stored_order_page.h"

#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/lists/member_record_lists.h"
#include "pages/customer/stored_order/store_order_parts.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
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

QScrollArea* storedScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    scroll->setWidget(content);
    return scroll;
}

QFont storedFont(int px, int weight) {
    QFont f;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QColor stateColor(qint64 state) { return state == 1 ? KeloColor::finished : KeloColor::danger; }

QWidget* sectionHeader(const QString& title, QWidget* parent) {
    auto* header = keloLabel(title, 14, 600, KeloColor::text, parent);
    header->setObjectName(u"storedOrderSection"_s);
    header->setFixedHeight(40);
    header->setContentsMargins(12, 0, 12, 0);
    header->setStyleSheet(u"#storedOrderSection{background:#F2F5F8;}"_s);
    return header;
}

// A tag box in the row's colour, the name, then the trailing text.
QWidget* rewardRow(const QString& tag, const QString& name, const QString& trailing, const QColor& color, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(u"storedOrderRewardRow"_s);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(8);
    QColor white(Qt::white);
    white.setAlphaF(0.9);
    auto* box = keloLabel(tag, 12, 700, white, row);
    box->setObjectName(u"storedOrderRewardTag"_s);
    box->setFixedSize(48, 20);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(u"#storedOrderRewardTag{background:%1;border-radius:4px;}"_s.arg(color.name()));
    h->addWidget(box);
    h->addWidget(new KeloElidedLabel(name, storedFont(14, 400), KeloColor::text, row), 1);
    h->addWidget(keloLabel(trailing, 14, 400, KeloColor::text, row));
    return row;
}

QWidget* infoRow(const QString& label, const QString& value, int labelWidth, QWidget* parent) {
    auto* row = new OrderInfoItem({.label = label, .labelWidth = labelWidth, .labelAlignment = Qt::AlignLeft, .value = value}, parent);
    row->setContentsMargins(0, 4, 0, 4);
    return row;
}

// --- Card ------------------------------------------------------------------

class StoredOrderCard : public KeloTapArea {
public:
    StoredOrderCard(const StoredOrderListItem& o, ProviderScope* ref, QWidget* parent) : KeloTapArea(parent), id_(o.id) {
        setObjectName(u"storedOrderCard"_s);
        setFixedSize(StoredOrder::kCardWidth, StoredOrder::kCardHeight);
        setAttribute(Qt::WA_StyledBackground);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(12, 8, 12, 8);
        v->setSpacing(6);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(keloLabel(CurrencyFormat::formatByRef(ref, Number(o.payPrice), false), 18, 600, KeloColor::danger, this));
        top->addStretch(1);
        top->addWidget(keloLabel(storeOrderCompactTime(o.payTime) + u"  "_s, 12, 400, KeloColor::secondaryText, this));
        top->addWidget(keloLabel(o.stateText, 12, 700, stateColor(o.state), this));
        v->addLayout(top);
        v->addWidget(new KeloDottedLine(StoredOrder::kCardWidth - 24, this));
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(6);
        bottom->addWidget(new KeloImage({.thumb = o.memberInfo.avatar, .defaultImg = u"assets/images/common/default.usr.png"_s,
                                         .width = 20, .height = 20, .radius = 10},
                                        this));
        auto* who = new KeloElidedLabel(o.memberInfo.mobile.isEmpty() ? o.memberInfo.nickname : o.memberInfo.mobile,
                                        storedFont(12, 400), KeloColor::text, this);
        who->setObjectName(u"storedOrderMember"_s);
        bottom->addWidget(who, 1);
        bottom->addWidget(storeOrderChannelTagView(o.channel, this));
        auto* no = keloLabel(t().customer.storedOrder.singleNo(storeOrderShortNo(o.orderNo)), 12, 400, KeloColor::secondaryText, this);
        no->setObjectName(u"storedOrderShortNo"_s);
        bottom->addWidget(no);
        v->addLayout(bottom);
        setSelected(false);
    }
    qint64 id() const { return id_; }
    void setSelected(bool on) {
        if (on == selected_ && !property("styled").isNull()) return;
        selected_ = on;
        setProperty("styled", true);
        setProperty("selected", on);
        setStyleSheet(on ? u"#storedOrderCard{border:1px solid #5369F8;background:#F6F7FF;border-radius:4px;}"_s
                         : u"#storedOrderCard{border:1px solid #E5E6EB;background:#FFFFFF;border-radius:4px;}"_s);
    }

private:
    qint64 id_;
    bool selected_ = false;
};

}  // namespace

// --- Page ------------------------------------------------------------------

StoredOrder::StoredOrder(QWidget* parent) : QWidget(parent), api_(std::make_shared<CustomerApi>()) {
    setObjectName(u"StoredOrder"_s);
    detail_ = new StoredOrderDetailRp(api_, this);
    // Every member's orders: the keyword stays empty.
    auto lists = StoredOrderLists(MemberSearchModel{}, QDateTime::currentDateTime(), detail_, this, api_);
    req_ = lists.req;
    list_ = lists.list;

    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    rebuildFilter();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    listStack_ = new QStackedWidget(this);
    listStack_->setFixedWidth(kListWidth);
    auto* empty = new QWidget(listStack_);
    auto* ev = new QVBoxLayout(empty);
    ev->addStretch(1);
    ev->addWidget(new KeloNoData({.text = t().order.list.empty, .image = u"assets/images/order/empty.order.png"_s,
                                  .imageSize = {90, 100}},
                                 empty));
    ev->addSpacing(40);  // raised 20 px above the middle
    ev->addStretch(1);
    listStack_->addWidget(empty);
    cards_ = new QWidget;
    cards_->setObjectName(u"storedOrderCards"_s);
    cardColumn_ = new QVBoxLayout(cards_);
    cardColumn_->setContentsMargins(12, 12, 12, 12);
    cardColumn_->setSpacing(8);
    endLine_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, cards_);
    endLine_->setAlignment(Qt::AlignCenter);
    endLine_->setFixedHeight(30);
    cardColumn_->addWidget(endLine_);
    cardColumn_->addStretch(1);
    scroll_ = storedScroll(cards_, listStack_);
    scroll_->setObjectName(u"storedOrderList"_s);
    listStack_->addWidget(scroll_);
    row->addWidget(listStack_);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &StoredOrder::maybeLoadMore);
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &StoredOrder::maybeLoadMore);

    auto* right = new QWidget(this);
    right->setObjectName(u"storedOrderRight"_s);
    right->setAttribute(Qt::WA_StyledBackground);
    right->setStyleSheet(u"#storedOrderRight{border-left:1px solid #E9ECF0;}"_s);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(0);
    detailHost_ = new QWidget(right);
    auto* dh = new QVBoxLayout(detailHost_);
    dh->setContentsMargins(0, 0, 0, 0);
    rv->addWidget(detailHost_, 1);
    footer_ = new QWidget(right);
    footer_->setObjectName(u"storedOrderFooter"_s);
    footer_->setFixedHeight(64);
    footer_->setAttribute(Qt::WA_StyledBackground);
    footer_->setStyleSheet(u"#storedOrderFooter{background:#FFFFFF;border-top:1px solid #E9ECF0;}"_s);
    auto* fh = new QHBoxLayout(footer_);
    fh->setContentsMargins(16, 0, 16, 0);
    fh->addStretch(1);
    rv->addWidget(footer_);
    row->addWidget(right, 1);
    outer_->addLayout(row, 1);

    connect(list_, &Notifier::changed, this, &StoredOrder::syncCards);
    connect(req_, &Notifier::changed, this, &StoredOrder::rebuildFilter);
    connect(detail_, &Notifier::changed, this, [this] {
        markSelected();
        rebuildDetail();
    });
    if (ProviderScope* scope = ProviderScope::of(parent))
        connect(scope->read(accountPermRpProvider), &Notifier::changed, this, &StoredOrder::rebuildDetail);
    syncCards();
    rebuildDetail();
}

int StoredOrder::cardCount() const { return cardColumn_->count() - 2; }

QWidget* StoredOrder::card(int index) const {
    if (index < 0 || index >= cardCount()) return nullptr;
    return cardColumn_->itemAt(index)->widget();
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

void StoredOrder::rebuildFilter() {
    // Made anew only by a reset (its controls show the restored values).
    if (filter_ && filterResetCount_ == req_->resetCount()) return;
    filterResetCount_ = req_->resetCount();
    if (filter_) {
        filter_->hide();  // a Reset tapped in it is still being delivered
        filter_->deleteLater();
    }
    auto* bar = new QWidget(this);
    bar->setObjectName(u"storedOrderFilter"_s);
    bar->setFixedHeight(52);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(12, 7, 12, 7);
    h->setSpacing(12);
    const StoredOrderListReq& q = req_->state();
    const auto& f = t().customer.storedOrder.filter;
    QPointer<StoredOrderListReqRp> r(req_);
    h->addWidget(memberRecordDateField(f.orderTime, q.timeSpan.value_or(QList<QDateTime>()),
                                       [r](QDate a, QDate b) {
                                           if (!r) return;
                                           r->set(u"time"_s, memberListPeriodText(a, b), true);
                                           r->set(u"timeSpan"_s, QVariant(QList<QVariant>{QDateTime(a, QTime(0, 0)),
                                                                                           QDateTime(b, QTime(0, 0))}));
                                       },
                                       bar));
    h->addWidget(memberRecordSelect({{f.orderStatus, kStoredAll}, {f.rechargeSuccess, 1}, {f.refunded, -2}},
                                    q.state.value_or(kStoredAll), [r](qint64 v) { if (r) r->set(u"state"_s, v); }, bar));
    h->addWidget(memberRecordSelect({{f.rechargeChannel, 0}, {f.wechat, 1}, {f.alipay, 5}, {f.douyin, 13}, {f.pos, 3}},
                                    q.channel.value_or(0), [r](qint64 v) { if (r) r->set(u"channel"_s, v); }, bar));
    QList<MemberRecordOption> pays{{f.payMethod, 0}, {t().customer.storedOrder.filter.wechat, 2}, {f.alipay, 8},
                                   {f.douyin, 2097152}, {f.unionpay, 8589934592LL}, {f.cash, 4}};
    for (const StoredOrderCustomPaymentItem& c : list_ ? list_->customPaymentList() : QList<StoredOrderCustomPaymentItem>())
        pays.append({c.name, c.payType});
    h->addWidget(memberRecordSelect(pays, q.payType.value_or(0),
                                    [r](qint64 v) { if (r) r->set(u"payType"_s, v == 0 ? QVariant() : QVariant(v)); }, bar));
    h->addWidget(memberRecordSearchButton(
        f.orderNoPlaceholder, [r] { return r ? r->state().orderNo.value_or(QString()) : QString(); },
        [r](const QString& text) { if (r) r->set(u"orderNo"_s, text); }, bar));
    QPointer<StoredOrder> self(this);
    h->addWidget(memberRecordResetButton(f.reset, [self] { if (self) self->resetAll(); }, bar));
    h->addStretch(1);
    if (filter_) outer_->replaceWidget(filter_, bar);
    else outer_->insertWidget(0, bar);
    filter_ = bar;
}

void StoredOrder::syncCards() {
    const QList<StoredOrderListItem>& rows = list_->state();
    ProviderScope* ref = ProviderScope::of(this);
    // A later page only adds cards; a first page (a reload after a refund
    // among them) replaces them, as its rows may have changed.
    const bool append = nextPageAsked_ && !rows.isEmpty() && cardCount() > 0 && cardCount() <= rows.size() &&
                        rows.first().id == firstCardId_;
    nextPageAsked_ = false;
    if (!append) {
        while (cardCount() > 0) {
            QLayoutItem* item = cardColumn_->takeAt(0);
            delete item->widget();
            delete item;
        }
    }
    for (int i = cardCount(); i < rows.size(); ++i) {
        auto* c = new StoredOrderCard(rows[i], ref, cards_);
        const qint64 id = rows[i].id;
        QPointer<StoredOrderDetailRp> d(detail_);
        connect(c, &KeloTapArea::tapped, this, [d, id] { if (d) (void)d->fetch(id); });
        cardColumn_->insertWidget(i, c);
    }
    firstCardId_ = rows.isEmpty() ? 0 : rows.first().id;
    const auto& tr = t();
    endLine_->setText(list_->hasMore() ? tr.order.list.loadingMore : tr.customer.storedOrder.noMore);
    listStack_->setCurrentIndex(rows.isEmpty() ? 0 : 1);
    markSelected();
    if (filter_ && list_->customPaymentList().size() + 6 != filter_->property("payOptions").toInt()) {
        // New custom pay methods arrived with page 1: the payment select shows them.
        filterResetCount_ = -1;
        rebuildFilter();
        filter_->setProperty("payOptions", int(list_->customPaymentList().size() + 6));
    }
}

void StoredOrder::markSelected() {
    const qint64 selected = detail_->state() ? detail_->state()->id : 0;
    for (int i = 0; i < cardCount(); ++i)
        if (auto* c = static_cast<StoredOrderCard*>(card(i))) c->setSelected(selected != 0 && c->id() == selected);
}

void StoredOrder::maybeLoadMore() {
    QScrollBar* bar = scroll_->verticalScrollBar();
    const int room = std::max(0, bar->maximum() - bar->value());
    if (room < kLoadMoreRoom && list_->hasMore() && !list_->loading() && !list_->state().isEmpty()) {
        nextPageAsked_ = true;
        (void)list_->fetch();
    }
}

void StoredOrder::rebuildDetail() {
    if (detailBody_) detailBody_->deleteLater();
    if (refund_) refund_->deleteLater();
    refund_ = nullptr;
    auto* body = new QWidget(detailHost_);
    detailBody_ = body;
    detailHost_->layout()->addWidget(body);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    const std::optional<BalanceOrderDetailResp>& od = detail_->state();
    const auto& tr = t().customer.storedOrderDetail;
    if (!od) {
        columns->addWidget(new KeloNoData({.text = tr.empty, .image = u"assets/images/order/empty.order_detail.png"_s,
                                           .imageSize = {130, 130}},
                                          body),
                           1);
        return;
    }
    const BalanceOrderDetailResp& d = *od;
    ProviderScope* ref = ProviderScope::of(this);
    // Each panel's labels share one column, so its values start in one line.
    const auto colon = [](const QStringList& labels) {
        QStringList out;
        for (const QString& l : labels) out << l + u"："_s;
        return OrderInfoItem::labelColumnWidth(out, 72);
    };
    const int leftLabel = colon({tr.customerLabel, tr.rechargeType});
    const int rightLabel = colon({tr.orderNo, tr.rechargeTime, tr.rechargeChannel, tr.store, tr.operator_, tr.refundTime,
                                  tr.operationChannel});

    // Reward panel: what the top-up was and what it gave besides.
    auto* reward = new QWidget;
    reward->setObjectName(u"storedOrderRewardPanel"_s);
    auto* lv = new QVBoxLayout(reward);
    lv->setContentsMargins(16, 16, 16, 16);
    lv->setSpacing(4);
    auto* title = new QHBoxLayout;
    title->setSpacing(12);
    auto* rule = keloLabel(d.ruleName, 18, 600, KeloColor::text, reward);
    rule->setWordWrap(true);
    title->addWidget(rule, 1);
    title->addWidget(keloLabel(d.stateText, 14, 600, stateColor(d.state), reward), 0, Qt::AlignTop);
    lv->addLayout(title);
    lv->addSpacing(8);
    lv->addWidget(infoRow(tr.customerLabel, d.memberInfo.mobile, leftLabel, reward));
    lv->addWidget(infoRow(tr.rechargeType, d.storeBalanceData.id != 0 ? tr.storeStoredValueCard : tr.memberStoredValueCard, leftLabel, reward));
    const BalanceItemReward& rw = d.reward;
    if (rw.anyJoined()) {
        lv->addSpacing(8);
        lv->addWidget(sectionHeader(tr.rewardDetails, reward));
        if (rw.couponReward.join)
            for (const CouponRewardItem& c : rw.couponReward.value)
                lv->addWidget(rewardRow(tr.coupon, c.name.value_or(QString()), u"x "_s + QString::number(c.num), kRewardCoupon, reward));
        if (rw.balanceReward.join)
            lv->addWidget(rewardRow(tr.balance, tr.balance, CurrencyFormat::formatByRef(ref, Number(rw.balanceReward.value), false),
                                    kRewardMoney, reward));
        if (rw.creditReward.join)
            lv->addWidget(rewardRow(tr.points, tr.points, QString::number(rw.creditReward.value) + tr.points, kRewardCount, reward));
    }
    lv->addStretch(1);
    auto* rewardScroll = storedScroll(reward, body);
    rewardScroll->setFixedWidth(304);
    columns->addWidget(rewardScroll);

    // Information panel: the order, its payment and its refund.
    auto* info = new QWidget;
    info->setObjectName(u"storedOrderInfoPanel"_s);
    auto* iv = new QVBoxLayout(info);
    iv->setContentsMargins(16, 16, 16, 16);
    iv->setSpacing(4);
    auto* copy = new KeloTapArea(info);
    copy->setObjectName(u"storedOrderCopyNo"_s);
    auto* ch = new QHBoxLayout(copy);
    ch->setContentsMargins(0, 4, 0, 4);
    ch->setSpacing(0);
    auto* noLabel = keloLabel(tr.orderNo + u"："_s, 14, 400, KeloColor::secondaryText, copy);
    noLabel->setFixedWidth(rightLabel);
    noLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ch->addWidget(noLabel, 0, Qt::AlignTop);
    auto* no = keloLabel(d.orderNo, 14, 400, KeloColor::text, copy);
    no->setWordWrap(true);
    ch->addWidget(no, 1);
    ch->addWidget(new KeloIconView(KeloIcon::copy, 20, KeloColor::accent, copy), 0, Qt::AlignTop);
    const QString orderNo = d.orderNo;
    connect(copy, &KeloTapArea::tapped, this, [this, orderNo] {
        KeloClipboard::copy(this, orderNo, t().customer.storedOrderDetail.copySuccess);
    });
    iv->addWidget(copy);
    iv->addWidget(infoRow(tr.rechargeTime, d.payTime, rightLabel, info));
    iv->addWidget(infoRow(tr.rechargeChannel, d.channelText, rightLabel, info));
    const bool inStore = d.channel == 2 || d.channel == 3;
    if (inStore && !d.storeData.name.isEmpty()) iv->addWidget(infoRow(tr.store, d.storeData.name, rightLabel, info));
    if (inStore && (!d.userName.isEmpty() || !d.userMobile.isEmpty()))
        iv->addWidget(infoRow(tr.operator_, storeOrderOperatorText(d.userName, d.userMobile), rightLabel, info));
    iv->addSpacing(20);
    iv->addWidget(sectionHeader(tr.payInfo, info));
    iv->addSpacing(8);
    iv->addWidget(new SettlementInfoItem({.title = d.payTypeText, .value = d.payPrice, .showWhenZero = true}, info));
    auto* total = new QHBoxLayout;
    total->addWidget(keloLabel(tr.payAmount, 16, 600, KeloColor::text, info), 1);
    auto* amount = keloLabel(CurrencyFormat::formatByRef(ref, Number(d.payPrice), false), 20, 600, KeloColor::danger, info);
    amount->setObjectName(u"storedOrderPayAmount"_s);
    total->addWidget(amount);
    iv->addLayout(total);
    if (d.state == -2) {
        iv->addSpacing(18);
        auto* refundHead = sectionHeader(tr.refundInfo, info);
        refundHead->setObjectName(u"storedOrderRefundInfo"_s);
        refundHead->setStyleSheet(u"#storedOrderRefundInfo{background:#F2F5F8;}"_s);
        iv->addWidget(refundHead);
        iv->addWidget(infoRow(tr.refundTime, d.refundTime, rightLabel, info));
        if (storedOrderRefundInStore(d.refundChannel, d.refundChannelText)) {
            if (!d.refundStoreData.name.isEmpty()) iv->addWidget(infoRow(tr.store, d.refundStoreData.name, rightLabel, info));
            if (!d.refundChannelText.isEmpty()) iv->addWidget(infoRow(tr.operationChannel, d.refundChannelText, rightLabel, info));
        }
        if (!d.refundUserName.isEmpty() || !d.refundUserMobile.isEmpty())
            iv->addWidget(infoRow(tr.operator_, storeOrderOperatorText(d.refundUserName, d.refundUserMobile), rightLabel, info));
    }
    iv->addStretch(1);
    auto* infoScroll = storedScroll(info, body);
    infoScroll->setObjectName(u"storedOrderInfoScroll"_s);
    infoScroll->setStyleSheet(u"#storedOrderInfoScroll{border-left:1px solid #E9ECF0;}"_s);
    columns->addWidget(infoScroll, 1);

    // Footer: the refund for a permitted cashier.
    const bool allowed = ref && ref->read(accountPermRpProvider)->has(u"CheckstandCustomerBalance.refund"_s);
    if (allowed && d.canRefund) {
        refund_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.refund, .size = {90, 44}, .fontSize = 16,
                                  .fillColor = KeloColor::danger},
                                 footer_);
        refund_->setObjectName(u"storedOrderRefund"_s);
        connect(refund_, &KeloTapArea::tapped, this, &StoredOrder::tapRefund);
        static_cast<QHBoxLayout*>(footer_->layout())->addWidget(refund_);
    }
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
