/*
 * Builds the customer page's record tabs and the end drawer that shows one order's detail. A tab
 * function creates a host widget, asks for a list and its filter request, describes columns, rows
 * and controls as callbacks in a MemberRecordTabSpec, and starts the first query. Controls write
 * to the request; the table reads the list. Tapping an order number loads that order's detail
 * first, then passes a key to the page's drawer, whose body is built by makeMemberOrderDrawer. Tab
 * and drawer meet in the providers of the page's scope, above all MemberOrderDrawerSource, so what
 * the drawer reads must be set before it opens.
 */
#include "pages/customer/customer_info/widgets/customer_record_tabs.h"

#include "i18n/translations.h"
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/customer_info/widgets/member_order_detail_panels.h"
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "pages/customer/lists/member_record_lists.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/order/widgets/detail/order_detail.h"
#include "widgets/common/kelo_drawer_header.h"
#include "pages/order/state/order_list_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "utils/clock.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

namespace kelo {

using namespace Qt::StringLiterals;

// The stored-order detail and the chosen row index are created here, so the drawer can read them
// whether or not a stored-order tab was built. The gift-card and member-card slots are filled
// later, by cardOrderOpener, with the detail holder of the tab whose order was opened.
MemberOrderDrawerSource::MemberOrderDrawerSource(QObject* parent)
    : Notifier(parent),
      stored(new StoredOrderDetailRp(std::make_shared<CustomerApi>(), this)),
      storedIndex(new StoredOrderIndex(this)) {}

namespace {

// The option value for "no filter" where 0 is a real choice: in the goods orders 0 means pending
// payment as a state and pickup as an order type, and -10 means closed. Filters without that clash
// use 0 or -1 for the same purpose.
constexpr qint64 kAll = -999;

QString recordTimeText(QDate first, QDate last) { return memberListPeriodText(first, last); }

// Both ends are put at midnight, so the second value is the start of the last day and not its end:
// 1 to 3 May gives 1 May 00:00 and 3 May 00:00.
QList<QVariant> spanVariant(QDate first, QDate last) {
    return {QVariant(QDateTime(first, QTime(0, 0))), QVariant(QDateTime(last, QTime(0, 0)))};
}

// Sets the confirmed range as the tabs do: the text quietly, then the dates,
// which loads page 1.
template <typename Req>
void setRecordRange(Req* req, QDate first, QDate last) {
    // The trailing true makes this first write quiet. With the two writes swapped, the load would
    // start while the text still named the previous range.
    req->set(u"time"_s, recordTimeText(first, last), true);
    req->set(u"timeSpan"_s, QVariant(spanVariant(first, last)));
}

// The key must be the one under which the tab's row callback stores the cell's value; rename them
// together. The title is a finished text, so it has to be looked up again whenever the columns are
// asked for.
KeloTableColumn recordColumn(const QString& key, int width, const QString& title) {
    return {.key = key, .width = qreal(width), .title = title};
}

// The triple cells of the balance log: each amount in its shortest exact
// form with a fraction part (100 reads 100.0).
QString recordTriple(double a, double b, double c) {
    // Callers pass the total first, then the balance part, then the reward part: 200, 150 and 50
    // read "200.0 / 150.0 / 50.0".
    return numberText(a) + u" / "_s + numberText(b) + u" / "_s + numberText(c);
}

QString couponStoreTypeText(qint64 type) {
    const auto& tr = t().customer.couponLog.storeType;
    switch (type) {
    case 1: return tr.all;
    case 2: return tr.includeStores;
    case 3: return tr.excludeStores;
    default: return {};  // a kind this terminal does not know shows nothing
    }
}

// The opener of an order's drawer: the page's end drawer once the detail
// has loaded; nothing while it loads or when it failed.
void openOrderDrawer(QWidget* from, QStringView key) {
    // The load is not checked here; callers run this from the success branch of their fetch. The
    // key is handed to the drawer provider before the page opens its end drawer, so the drawer
    // already knows what to show when it appears. Without a provider scope above the widget
    // nothing happens.
    ProviderScope* scope = ProviderScope::of(from);
    if (!scope) return;
    scope->read(orderChildPageDrawerProvider)->open(key);
    if (KeloScaffold* page = KeloScaffold::of(from)) page->openEndDrawer();
}

// Fills the part of the spec that is the same for the tabs here; the caller still has to add the
// row, column, control and end-text callbacks.
template <typename List, typename Req>
MemberRecordTabSpec recordBase(const QString& name, List* list, Req* req) {
    MemberRecordTabSpec spec;
    spec.name = name;
    spec.list = list;
    spec.request = req;
    // The callbacks can outlive the list, hence the guarded pointers: once the list is gone,
    // rowCount gives 0 and hasMore gives false. The tabs' row callbacks rely on this, as they use
    // the list without a test and need an index from 0 to rowCount - 1.
    QPointer<Req> r(req);
    QPointer<List> l(list);
    spec.rowCount = [l] { return l ? int(l->state().size()) : 0; };
    spec.hasMore = [l] { return l && l->hasMore(); };
    spec.fetchNext = [l] {
        if (l) (void)l->fetch();
    };
    return spec;
}


// The controls every bar describes from its request: the date range, a
// select on one key, the order-number search and Reset.
template <typename Req>
MemberRecordControl rangeControl(const QString& label, QPointer<Req> r) {
    // The shown range is read when the control is described, with an empty list where no range is
    // set. The confirm callback keeps the guarded pointer and does nothing once the request is
    // gone.
    return memberRecordDateControl(label, r->state().timeSpan.value_or(QList<QDateTime>()),
                                   [r](QDate a, QDate b) { if (r) setRecordRange(r.data(), a, b); });
}
template <typename Req>
MemberRecordControl selectControl(const QList<MemberRecordOption>& options, qint64 value, QPointer<Req> r,
                                  const QString& key) {
    // The key serves twice, as the control's identity and as the name of the request field, so it
    // must be spelled as the request knows it. Picking the option with value 40 in the control
    // "state" calls set("state", 40). The shown value is the one passed in by the caller, taken
    // when the bar was described.
    return memberRecordSelectControl(key, options, value, [r, key](qint64 v) { if (r) r->set(key, v); });
}
template <typename Req>
MemberRecordControl orderNoSearch(const QString& placeholder, QPointer<Req> r) {
    // Unlike the select, this control gets a function that reads the request's order number at the
    // time of the call, and no fixed text. An unset number reads as an empty string.
    return memberRecordSearchControl(
        placeholder, [r] { return r ? r->state().orderNo.value_or(QString()) : QString(); },
        [r](const QString& text) { if (r) r->set(u"orderNo"_s, text); });
}
template <typename Req>
MemberRecordControl resetControl(const QString& text, QPointer<Req> r) {
    return memberRecordResetControl(text, [r] { if (r) r->reset(); });
}

// The order number column: a link that opens row `index` of order `id`.
KeloTableColumn orderNoColumn(const QString& title, std::function<void(int index, qint64 id)> open) {
    // The cell is a widget and not plain text, so it needs two entries of the row map: "orderNo"
    // for the link's text and "id" for the order to open. A tab that uses this column must put
    // "id" in its rows besides "rowKey".
    KeloTableColumn no = recordColumn(u"orderNo"_s, 265, title);
    no.cellBuilder = [open](const KeloTableRow& row, int index) -> QWidget* {
        const qint64 id = row.value(u"id"_s).toLongLong();
        return memberRecordOrderLink(row.value(u"orderNo"_s).toString(), [open, index, id] { open(index, id); });
    };
    return no;
}

// A card order's detail: the drawer names it once it has loaded, and the
// page's drawer source keeps the tab's detail holder for the panel.
template <typename Detail>
std::function<void(int, qint64)> cardOrderOpener(QPointer<QWidget> h, QPointer<Detail> d,
                                                 QPointer<Detail> MemberOrderDrawerSource::*slot, QStringView key) {
    // The member pointer picks the field of MemberOrderDrawerSource to fill, so one opener serves
    // gift cards and member cards. The row index is ignored, as these details are found by order
    // id. The host is tested again after the fetch because the tab may have been deleted while the
    // answer was on its way.
    return [h, d, slot, key](int, qint64 id) {
        if (!h || !d) return;
        d->fetch(id).then(h, [h, d, slot, key](bool ok) {
            if (!ok || !h) return;
            // Must come before the drawer opens: giftCardView and memberCardView read the detail
            // from this slot and give an empty view while it is null.
            if (ProviderScope* scope = ProviderScope::of(h)) scope->read(memberOrderDrawerSourceProvider)->*slot = d;
            openOrderDrawer(h, key);
        });
    };
}

// The spec is moved into the tab, so a caller must have taken the pointers it still needs before
// this call. The host is the tab's parent and deletes it; the layout lets the tab fill the host to
// its edges.
MemberRecordTab* hostTab(QWidget* host, MemberRecordTabSpec spec) {
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    auto* tab = new MemberRecordTab(std::move(spec), host);
    v->addWidget(tab);
    return tab;
}

// --- Logs -------------------------------------------------------------------

QWidget* balanceLogTab(const MemberSearchModel& member, const QDateTime& now, QWidget* parent) {
    auto* host = new CustomerBalanceLog(parent);
    auto lists = BalanceLogLists(member, now, host);
    MemberRecordTabSpec spec = recordBase(u"CustomerBalanceLog"_s, lists.list, lists.req);
    QPointer<BalanceLogRp> l(lists.list);
    QPointer<BalanceLogReqRp> r(lists.req);
    spec.row = [l](int i) {
        const BalanceLogItem& b = l->state()[i];
        // The two triples are the state after the change and the change itself. A storeBalanceData
        // id of 0 or less means the amount is not tied to a store's card, and the general
        // stored-value card text is shown; with an id of 7 the entry's own name is shown.
        return QVariantMap{
            {u"rowKey"_s, b.id},
            {u"afterPrice"_s, recordTriple(b.afterPrice, b.afterBalance, b.afterRewardBalance)},
            {u"createTime"_s, b.createTime},
            {u"price"_s, recordTriple(b.price, b.balance, b.rewardBalance)},
            {u"consumeText"_s, b.consumeText},
            {u"storeBalanceData"_s,
             b.storeBalanceData.id <= 0 ? t().customer.balanceLog.memberStoredValueCard : b.storeBalanceData.name},
            {u"remark"_s, b.remark}};
    };
    QPointer<QWidget> h(host);
    // Titles are looked up inside the callback and not captured, so a new call gives them in the
    // language and currency of that moment. The scope is found from the host at the call for the
    // same reason, and is null once the host is gone.
    spec.columns = [h] {
        const auto& tr = t().customer.balanceLog;
        ProviderScope* ref = h ? ProviderScope::of(h) : nullptr;
        return QList<KeloTableColumn>{
            recordColumn(u"afterPrice"_s, 220, CurrencyFormat::runtimeCurrencyTextByRef(ref, tr.currentBalanceColumn)),
            recordColumn(u"createTime"_s, 176, tr.changeTime),
            recordColumn(u"price"_s, 220, CurrencyFormat::runtimeCurrencyTextByRef(ref, tr.changeAmountColumn)),
            recordColumn(u"consumeText"_s, 170, tr.changeType),
            recordColumn(u"storeBalanceData"_s, 150, tr.balanceOwner),
            recordColumn(u"remark"_s, 120, tr.remark)};
    };
    spec.endText = [] { return t().customer.balanceLog.endReached; };
    // The whole bar is described anew from the request at a call, which is how the controls come
    // to show the values in force after a filter or a Reset. A request that is gone gives an empty
    // bar.
    spec.controls = [r]() -> QList<MemberRecordControl> {
        if (!r) return {};
        const auto& tr = t().customer.balanceLog;
        return {rangeControl(tr.filterTime, r), resetControl(tr.reset, r)};
    };
    hostTab(host, std::move(spec));
    // The member's mobile has to be on the request before the fetch below, or the first query
    // would start without it.
    lists.req->setMemberKeyword(member.mobile);
    (void)lists.list->fetch();
    return host;
}

// Built like the balance log, but a change here is a single number without currency or parts, so
// the columns need neither recordTriple nor the provider scope.
QWidget* creditLogTab(const MemberSearchModel& member, const QDateTime& now, QWidget* parent) {
    auto* host = new CustomerCreditLog(parent);
    auto lists = CreditLogLists(member, now, host);
    MemberRecordTabSpec spec = recordBase(u"CustomerCreditLog"_s, lists.list, lists.req);
    QPointer<CreditLogRp> l(lists.list);
    QPointer<CreditLogReqRp> r(lists.req);
    spec.row = [l](int i) {
        const CreditLogItem& c = l->state()[i];
        return QVariantMap{{u"rowKey"_s, c.id},
                           {u"nowCredit"_s, QString::number(c.nowCredit)},
                           {u"createTime"_s, c.createTime},
                           {u"credit"_s, QString::number(c.credit)},
                           {u"consumeText"_s, c.consumeText}};
    };
    spec.columns = [] {
        const auto& tr = t().customer.creditLog.columns;
        return QList<KeloTableColumn>{recordColumn(u"nowCredit"_s, 180, tr.currentCredit),
                                      recordColumn(u"createTime"_s, 200, tr.changeTime),
                                      recordColumn(u"credit"_s, 180, tr.changeCredit),
                                      recordColumn(u"consumeText"_s, 200, tr.changeType)};
    };
    spec.endText = [] { return t().customer.creditLog.endReached; };
    spec.controls = [r]() -> QList<MemberRecordControl> {
        if (!r) return {};
        const auto& tr = t().customer.creditLog;
        return {rangeControl(tr.filterTime, r), resetControl(tr.reset, r)};
    };
    hostTab(host, std::move(spec));
    (void)lists.list->fetch();
    return host;
}

// The coupon log's name box: typed text goes out only when submitted; the
// clear mark shows while a submitted name holds; the text is the box's own,
// emptied by the clear mark and by a Reset. Shown again, it keeps what is
// typed and takes the hint of a new language.
constexpr int kCouponNameWidth = 104;
constexpr int kCouponNameClearWidth = 18;
constexpr const char* kCouponNameResets = "couponNameResets";  // the resets the box has emptied itself for

// Brings a standing box up to date in place instead of building it again, which is what keeps
// typed but unsubmitted text and the cursor. The parts are found by object name, so the names here
// must match those given in makeCouponNameBox; a box without them is left as it is.
void showCouponNameBox(QWidget* box, const QString& name, int resets) {
    auto* input = box->findChild<KeloFormInput*>(u"couponNameInput"_s);
    auto* clear = box->findChild<QWidget*>(u"couponNameClear"_s);
    if (!input || !clear) return;
    input->setPlaceholder(t().customer.couponLog.filter.couponNamePlaceholder);
    // The box remembers the reset count it last acted on. With 2 remembered and 2 passed the typed
    // text stays; with 3 passed the text is emptied and 3 is remembered, so the next refresh
    // leaves new typing alone.
    if (box->property(kCouponNameResets).toInt() != resets) {
        box->setProperty(kCouponNameResets, resets);
        input->controller()->setText(QString());
    }
    clear->setVisible(!name.isEmpty());
    // The input gives up room for the clear mark: 104 wide without it, 104 - 18 - 2 = 84 with it.
    // Of the box's 140, the margins (14), the search icon (14) and one gap (4) leave 108, and 84 +
    // 4 + 18 = 106 fits in that.
    input->setFixedWidth(name.isEmpty() ? kCouponNameWidth : kCouponNameWidth - kCouponNameClearWidth - 2);
}

QWidget* makeCouponNameBox(QPointer<CouponLogReqRp> r, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(u"couponNameBox"_s);
    box->setFixedSize(140, 38);
    box->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the box's object name, so the border and background do not spread to
    // the input and icons inside it; a rule without a selector would reach the child widgets too.
    box->setStyleSheet(u"#couponNameBox{border:1px solid #E5E6EB;border-radius:4px;background:#FFFFFF;}"_s);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(8, 0, 6, 0);
    h->setSpacing(4);
    h->addWidget(new KeloIconView(KeloIcon::search, 14, KeloColor::secondaryText, box));
    const QString current = r ? r->state().couponName.value_or(QString()) : QString();
    auto* input = new KeloFormInput({.value = current,
                                     .size = {kCouponNameWidth, 36},
                                     .placeholder = t().customer.couponLog.filter.couponNamePlaceholder,
                                     .bordered = false,
                                     .padding = QMargins(0, 0, 0, 0)},
                                    box);
    input->setObjectName(u"couponNameInput"_s);
    h->addWidget(input, 1);
    QObject::connect(input, &KeloFormInput::submitted, box, [r](const QString& text) {
        if (r) r->set(u"couponName"_s, text);
    });
    auto* clear = new KeloTapArea(box);
    clear->setObjectName(u"couponNameClear"_s);
    clear->setFixedSize(kCouponNameClearWidth, 36);
    auto* cv = new QVBoxLayout(clear);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->addWidget(new KeloIconView(KeloIcon::closeCircle, 14, KeloColor::secondaryText, clear), 0, Qt::AlignCenter);
    h->addWidget(clear);
    QObject::connect(clear, &KeloTapArea::tapped, box, [r, input] {
        // The input has to be emptied here by hand. Setting the request's name to empty hides the
        // mark at the next refresh, but showCouponNameBox leaves the text alone as long as the
        // reset count is unchanged.
        input->controller()->setText(QString());
        if (r) r->set(u"couponName"_s, QString());
    });
    // Must be set before the call below. An unset property reads as 0, so a box built after two
    // resets would see 0 against 2, take it for a new Reset and wipe the name it was just given.
    box->setProperty(kCouponNameResets, r ? r->resetCount() : 0);
    showCouponNameBox(box, current, r ? r->resetCount() : 0);
    return box;
}

MemberRecordControl couponNameBox(QPointer<CouponLogReqRp> r) {
    const QString name = r ? r->state().couponName.value_or(QString()) : QString();
    const int resets = r ? r->resetCount() : 0;
    // make builds the box and reads the request at that time; show refreshes a box that already
    // stands, with the name and reset count captured when the control was described. A later
    // change of the request therefore reaches the box with the next description of the bar.
    return {.key = u"couponName"_s,
            .make = [r](QWidget* parent) { return makeCouponNameBox(r, parent); },
            .show = [name, resets](QWidget* box) { showCouponNameBox(box, name, resets); }};
}

QWidget* couponLogTab(const MemberSearchModel& member, const QDateTime& now, QWidget* parent) {
    auto* host = new CustomerCouponLog(parent);
    auto lists = CouponLogLists(member, now, host);
    MemberRecordTabSpec spec = recordBase(u"CustomerCouponLog"_s, lists.list, lists.req);
    spec.frozenColumns = 0;
    // Its four controls are wider than the tab beside the member column.
    spec.scrollingBar = true;
    QPointer<CouponLogRp> l(lists.list);
    QPointer<CouponLogReqRp> r(lists.req);
    spec.row = [l](int i) {
        const CouponLogItem& c = l->state()[i];
        return QVariantMap{{u"rowKey"_s, c.id},
                           {u"name"_s, c.name},
                           {u"remark"_s, c.remark},
                           {u"couponTypeText"_s, c.couponTypeText},
                           {u"content"_s, c.content},
                           {u"storeType"_s, couponStoreTypeText(c.storeType)},
                           {u"createTime"_s, c.createTime},
                           {u"usedTime"_s, c.usedTime}};
    };
    spec.columns = [] {
        const auto& tr = t().customer.couponLog.columns;
        return QList<KeloTableColumn>{
            recordColumn(u"name"_s, 110, tr.couponName),       recordColumn(u"remark"_s, 110, tr.remark),
            recordColumn(u"couponTypeText"_s, 110, tr.couponType), recordColumn(u"content"_s, 176, tr.content),
            recordColumn(u"storeType"_s, 108, tr.storeType),   recordColumn(u"createTime"_s, 176, tr.receiveTime),
            recordColumn(u"usedTime"_s, 176, tr.usedTime)};
    };
    spec.endText = [] { return t().customer.couponLog.endReached; };
    spec.controls = [r]() -> QList<MemberRecordControl> {
        if (!r) return {};
        const auto& tr = t().customer.couponLog.filter;
        // The first entry carries the filter's own name as its label and the value 0, which is
        // also what an unset coupon type reads as. An untouched filter thus shows its name, and a
        // chosen one shows the type.
        const QList<MemberRecordOption> types{{tr.couponType, 0},     {tr.cashCoupon, 1},     {tr.discountCoupon, 2},
                                              {tr.shippingCoupon, 3}, {tr.goodsCoupon, 4},    {tr.exchangeCoupon, 5},
                                              {tr.buyAGetBCoupon, 6}, {tr.writeOffCoupon, 7}};
        return {rangeControl(tr.usedTime, r),
                selectControl(types, r->state().couponType.value_or(0), r, u"couponType"_s),
                couponNameBox(r), resetControl(tr.reset, r)};
    };
    hostTab(host, std::move(spec));
    (void)lists.list->fetch();
    return host;
}

// --- Goods and pay-code orders -------------------------------------------------

struct GoodsSourceOption {
    // Matched against the values of odrChannelList(), which supplies the label; a value that list
    // does not hold is not offered.
    qint64 value;
    const char* account;  // the account's source key; none: always offered
};

// Builds the source filter in the fixed order of the table below, whatever the order of the
// account's sources. For an account with "pospal" and "wxapp", and channels 1, 4 and 13 in the
// channel list, the values are -999, 1, 4, 13, 8, 9. The last two are added without looking at the
// account.
QList<MemberRecordOption> goodsSourceOptions(const QList<QString>& accountSources) {
    const auto& f = t().customer.paycodeOrderFilter;
    QList<MemberRecordOption> out{{f.orderSource, kAll}};
    static const GoodsSourceOption known[] = {{1, "wxapp"}, {2, "assistant"}, {3, "checkstand"},
                                              {4, "pospal"}, {5, "alipay"}, {13, nullptr}};
    const QList<OrderFilterOption> channels = odrChannelList();
    for (const GoodsSourceOption& k : known) {
        if (k.account && !accountSources.contains(QLatin1StringView(k.account))) continue;
        for (const OrderFilterOption& c : channels)
            if (c.value == k.value) out << MemberRecordOption{c.label, c.value};
    }
    out << MemberRecordOption{f.wechatH5, 8} << MemberRecordOption{f.alipayH5, 9};
    return out;
}

// The order type is needed because the state texts are kept per type. A code that the type's table
// lacks gives an empty cell.
QString goodsStateText(qint64 orderType, qint64 state) {
    for (const auto& [code, text] : getOrderStateMap(orderType))
        if (code == state) return text;
    return {};
}

// One builder for two tabs that share list, request and row types; payCode picks the host class,
// texts, columns, filters and first query. The cast gives both branches of the conditional a
// common type, which two unrelated host pointers do not have.
QWidget* goodsOrderTab(const MemberSearchModel& member, const QDateTime& now, bool payCode, QWidget* parent) {
    QWidget* host = payCode ? static_cast<QWidget*>(new CustomerPayCodeOrder(parent)) : new CustomerGoodsOrder(parent);
    auto lists = GoodsOrderLists(member, now, host);
    MemberRecordTabSpec spec =
        recordBase(payCode ? u"CustomerPayCodeOrder"_s : u"CustomerGoodsOrder"_s, lists.list, lists.req);
    spec.scrollingBar = !payCode;
    QPointer<GoodsOrderListRp> l(lists.list);
    QPointer<GoodsOrderListReqRp> r(lists.req);
    QPointer<QWidget> h(host);
    spec.fetchNext = [l] {
        if (l) (void)l->fetch();
    };
    spec.row = [l, h](int i) {
        const OrderListItem& o = l->state()[i];
        ProviderScope* ref = h ? ProviderScope::of(h) : nullptr;
        // The order id is stored twice on purpose: "rowKey" identifies the row to the table and
        // "id" is what the order number's link opens. The state text is worked out from the type
        // and the code together.
        return QVariantMap{{u"rowKey"_s, o.id},
                           {u"id"_s, o.id},
                           {u"orderNo"_s, o.orderNo},
                           {u"storeInfo"_s, o.storeInfo.name},
                           {u"createTime"_s, o.createTime},
                           {u"shouldPrice"_s, CurrencyFormat::formatByRef(ref, Number(o.shouldPrice))},
                           {u"orderType"_s, orderTypeText(o.orderType)},
                           {u"orderChannelText"_s, o.orderChannelText},
                           {u"state"_s, goodsStateText(o.orderType, o.state)}};
    };
    // The detail loads first; the drawer opens only on its success.
    auto open = [h](int, qint64 id) {
        if (!h) return;
        ProviderScope* scope = ProviderScope::of(h);
        if (!scope) return;
        // This is the holder that makeMemberOrderDrawer reads for its goods body, through the same
        // provider, so a goods order needs no slot in MemberOrderDrawerSource.
        OrderDetailRp* detail = scope->read(orderDetailRpProvider);
        if (!detail) return;
        detail->fetch(id, {.notCheckStoreId = true}).then(h, [h](bool ok) {
            if (ok && h) openOrderDrawer(h, memberOrderDrawer::goods);
        });
    };
    spec.columns = [payCode, open] {
        const auto& g = t().customer.goodsOrder.columns;
        const auto& p = t().customer.paycodeOrderList.columns;
        QList<KeloTableColumn> cols{orderNoColumn(payCode ? p.orderNo : g.orderNo, open),
                                    recordColumn(u"storeInfo"_s, 130, payCode ? p.storeInfo : g.storeInfo),
                                    recordColumn(u"createTime"_s, 170, payCode ? p.createTime : g.createTime),
                                    recordColumn(u"shouldPrice"_s, 130, payCode ? p.payAmount : g.payAmount),
                                    recordColumn(u"orderType"_s, 90, payCode ? p.orderType : g.orderType)};
        if (!payCode) cols << recordColumn(u"orderChannelText"_s, 100, g.orderSource);
        cols << recordColumn(u"state"_s, 90, payCode ? p.orderStatus : g.orderStatus);
        return cols;
    };
    spec.endText = [payCode] {
        return payCode ? t().customer.paycodeOrderList.endReached : t().customer.goodsOrder.endReached;
    };
    spec.controls = [r, h, payCode]() -> QList<MemberRecordControl> {
        if (!r) return {};
        const OrderListReq& q = r->state();
        const auto& pf = t().customer.paycodeOrderFilter;
        QList<MemberRecordControl> out;
        auto keyword = [r] { return r ? r->state().orderNoMobile.value_or(QString()) : QString(); };
        auto search = [r](const QString& text) { if (r) r->set(u"orderNoMobile"_s, text); };
        // The pay-code bar returns early with its own four controls. Its Reset passes 3, the value
        // this tab's first load hands to reFetch below; keep the two alike, so that Reset and
        // opening the tab ask the same way.
        if (payCode) {
            out << rangeControl(pf.orderTime, r)
                << selectControl({{pf.orderStatus, kAll}, {pf.pendingPayment, 0}, {pf.completed, 40}, {pf.closed, -10}},
                                 q.state, r, u"state"_s)
                << memberRecordSearchControl(pf.searchPlaceholder, keyword, search)
                << memberRecordResetControl(pf.reset, [r] { if (r) r->reset(3); });
            return out;
        }
        const auto& gf = t().customer.goodsOrder.filter;
        out << rangeControl(gf.orderTime, r);
        ProviderScope* scope = h ? ProviderScope::of(h) : nullptr;
        // The source filter depends on the account. Without a scope or with no sources the select
        // is left out entirely; with at least one source it is offered, even if none of them
        // matches a known entry.
        const QList<QString> sources = scope ? scope->read(accountPermRpProvider)->checkstandOrderSources() : QList<QString>();
        if (!sources.isEmpty()) out << selectControl(goodsSourceOptions(sources), q.orderChannel, r, u"orderChannel"_s);
        out << selectControl({{gf.orderType, kAll}, {gf.pickup, 0}, {gf.delivery, 1}, {gf.dineIn, 2}}, q.orderType, r,
                             u"orderType"_s)
            << selectControl({{gf.orderStatus, kAll},
                              {gf.pendingPayment, 0},
                              {gf.pendingAcceptance, 10},
                              {gf.preparing, 20},
                              {gf.pendingPickupOrDelivery, 30},
                              {gf.inDelivery, 35},
                              {gf.completed, 40},
                              {gf.closed, -10}},
                             q.state, r, u"state"_s)
            << memberRecordSearchControl(pf.searchPlaceholder, keyword, search) << resetControl(gf.reset, r);
        return out;
    };
    hostTab(host, std::move(spec));
    (void)lists.list->reFetch(payCode ? 3 : kAll);
    return host;
}

// --- Gift-card, member-card and top-up orders --------------------------------------

QWidget* giftCardOrderTab(const MemberSearchModel& member, const QDateTime& now, QWidget* parent) {
    // The tab's own detail holder comes with its lists and is handed to the drawer source when an
    // order is opened. In the table, state 10 reads as completed and any other value as refunded.
    auto* host = new CustomerGiftCardOrder(parent);
    auto lists = GiftCardOrderLists(member, now, host);
    MemberRecordTabSpec spec = recordBase(u"CustomerGiftCardOrder"_s, lists.list, lists.req);
    spec.scrollingBar = true;
    QPointer<GiftCardOrderListRp> l(lists.list);
    QPointer<GiftCardOrderListReqRp> r(lists.req);
    QPointer<QWidget> h(host);
    spec.row = [l, h](int i) {
        const GiftCardOrderListItem& o = l->state()[i];
        const auto& st = t().customer.giftCardOrder.state;
        return QVariantMap{{u"rowKey"_s, o.id},
                           {u"id"_s, o.id},
                           {u"orderNo"_s, o.orderNo},
                           {u"giftCardName"_s, o.giftCardName},
                           {u"giftTypeText"_s, o.giftTypeText},
                           {u"payPrice"_s, CurrencyFormat::formatByRef(h ? ProviderScope::of(h) : nullptr, Number(o.payPrice))},
                           {u"payTypeText"_s, o.payTypeText},
                           {u"payTime"_s, o.payTime},
                           {u"state"_s, o.state == 10 ? st.completed : st.refunded}};
    };
    auto open = cardOrderOpener<GiftCardOrderDetailRp>(h, lists.detail, &MemberOrderDrawerSource::giftCard,
                                                        memberOrderDrawer::giftCard);
    spec.columns = [open] {
        const auto& c = t().customer.giftCardOrder.columns;
        return QList<KeloTableColumn>{orderNoColumn(c.orderNo, open),
                                      recordColumn(u"giftCardName"_s, 130, c.giftCardName),
                                      recordColumn(u"giftTypeText"_s, 130, c.giftCardType),
                                      recordColumn(u"payPrice"_s, 130, c.payAmount),
                                      recordColumn(u"payTypeText"_s, 130, c.payMethod),
                                      recordColumn(u"payTime"_s, 170, c.purchaseTime),
                                      recordColumn(u"state"_s, 90, c.orderStatus)};
    };
    spec.endText = [] { return t().customer.giftCardOrder.endReached; };
    spec.controls = [r]() -> QList<MemberRecordControl> {
        if (!r) return {};
        const GiftCardOrderListReq& q = r->state();
        const auto& f = t().customer.giftCardOrder.filter;
        const auto& st = t().customer.giftCardOrder.state;
        // Two different "no filter" values are used: -1 for the state and 0 for the card type,
        // whose real kinds start at 1. They must match the fallbacks in value_or, or an untouched
        // filter would find no option to show.
        return {rangeControl(f.purchaseTime, r),
                selectControl({{f.orderStatus, -1}, {st.completed, 10}, {st.refunded, -10}}, q.state.value_or(-1), r,
                              u"state"_s),
                selectControl({{f.cardType, 0}, {f.couponCard, 1}, {f.cashCard, 2}, {f.memberCard, 3}, {f.comboCard, 4}},
                              q.giftType.value_or(0), r, u"giftType"_s),
                orderNoSearch(f.orderNoPlaceholder, r), resetControl(f.reset, r)};
    };
    hostTab(host, std::move(spec));
    (void)lists.list->fetch();
    return host;
}

QWidget* memberCardOrderTab(const MemberSearchModel& member, const QDateTime& now, QWidget* parent) {
    auto* host = new CustomerMemberCardOrder(parent);
    auto lists = MemberCardOrderLists(member, now, host);
    MemberRecordTabSpec spec = recordBase(u"CustomerMemberCardOrder"_s, lists.list, lists.req);
    spec.scrollingBar = true;
    QPointer<MemberCardOrderListRp> l(lists.list);
    QPointer<MemberCardOrderListReqRp> r(lists.req);
    QPointer<QWidget> h(host);
    // State 1 reads as completed and any other value as refunded, while the filter below asks for
    // refunded orders with 2.
    spec.row = [l, h](int i) {
        const MemberCardOrderListItem& o = l->state()[i];
        const auto& st = t().customer.memberCardOrder.state;
        return QVariantMap{{u"rowKey"_s, o.id},
                           {u"id"_s, o.id},
                           {u"orderNo"_s, o.orderNo},
                           {u"memberCardTitle"_s, o.memberCardTitle},
                           {u"payPrice"_s, CurrencyFormat::formatByRef(h ? ProviderScope::of(h) : nullptr, Number(o.payPrice))},
                           {u"payTypeText"_s, o.payTypeText},
                           {u"payTime"_s, o.payTime},
                           {u"state"_s, o.state == 1 ? st.completed : st.refunded}};
    };
    auto open = cardOrderOpener<MemberCardOrderDetailRp>(h, lists.detail, &MemberOrderDrawerSource::memberCard,
                                                          memberOrderDrawer::memberCard);
    spec.columns = [open] {
        const auto& c = t().customer.memberCardOrder.columns;
        return QList<KeloTableColumn>{orderNoColumn(c.orderNo, open),
                                      recordColumn(u"memberCardTitle"_s, 130, c.cardName),
                                      recordColumn(u"payPrice"_s, 130, c.payAmount),
                                      recordColumn(u"payTypeText"_s, 130, c.payMethod),
                                      recordColumn(u"payTime"_s, 170, c.purchaseTime),
                                      recordColumn(u"state"_s, 90, c.orderStatus)};
    };
    spec.endText = [] { return t().customer.memberCardOrder.endReached; };
    spec.controls = [r]() -> QList<MemberRecordControl> {
        if (!r) return {};
        const MemberCardOrderListReq& q = r->state();
        const auto& f = t().customer.memberCardOrder.filter;
        const auto& st = t().customer.memberCardOrder.state;
        // Here -1 has to mean "no filter" for the purchase type, since 0 is a real choice, an
        // ordinary purchase.
        return {rangeControl(f.purchaseTime, r),
                selectControl({{f.purchaseType, -1},
                               {f.purchase, 0},
                               {f.renew, 1},
                               {f.manualAdd, 2},
                               {f.manualRenew, 3},
                               {f.giftCardExchange, 4},
                               {f.codeExchange, 5},
                               {f.luckyDraw, 6}},
                              q.getType.value_or(-1), r, u"getType"_s),
                selectControl({{f.orderStatus, -1}, {st.completed, 1}, {st.refunded, 2}}, q.state.value_or(-1), r,
                              u"state"_s),
                orderNoSearch(f.orderNoPlaceholder, r), resetControl(f.reset, r)};
    };
    QWidget* tab = hostTab(host, std::move(spec));
    // After the first frame, while the tab still shows: the initial query.
    QTimer::singleShot(0, tab, [tab, r] {
        if (r && tab->isVisible()) r->reset();
    });
    return host;
}

QWidget* storedOrderTab(const MemberSearchModel& member, const QDateTime& now, QWidget* parent) {
    auto* host = new CustomerStoredOrder(parent);
    // The scope is looked up from the parent the tab is built into, and through it the drawer
    // source is reached at construction, because the lists need the detail holder right away.
    ProviderScope* scope = ProviderScope::of(parent);
    MemberOrderDrawerSource* source = scope ? scope->read(memberOrderDrawerSourceProvider) : nullptr;
    // Tab and drawer share the source's holder, so what a row loads is what the drawer shows.
    // Without a source the tab gets a holder of its own, and the table still works.
    StoredOrderDetailRp* detail = source ? source->stored : new StoredOrderDetailRp(std::make_shared<CustomerApi>(), host);
    auto lists = StoredOrderLists(member, now, detail, host);
    // Leaves the request with the drawer source, so that a refund made in the drawer can reset
    // this tab's list. A tab built later replaces the entry.
    if (source) source->storedReq = lists.req;
    MemberRecordTabSpec spec = recordBase(u"CustomerStoredOrder"_s, lists.list, lists.req);
    spec.scrollingBar = true;
    QPointer<StoredOrderListRp> l(lists.list);
    QPointer<StoredOrderListReqRp> r(lists.req);
    QPointer<StoredOrderDetailRp> d(detail);
    QPointer<QWidget> h(host);
    spec.row = [l, h](int i) {
        const StoredOrderListItem& o = l->state()[i];
        ProviderScope* ref = h ? ProviderScope::of(h) : nullptr;
        return QVariantMap{{u"rowKey"_s, o.id},
                           {u"id"_s, o.id},
                           {u"orderNo"_s, o.orderNo},
                           {u"payPrice"_s, CurrencyFormat::format(Number(o.payPrice), {.symbol = CurrencyFormat::symbolByRef(ref)})},
                           {u"payTypeText"_s, o.payTypeText},
                           {u"payTime"_s, o.payTime},
                           {u"channelText"_s, o.channelText},
                           {u"stateText"_s, o.stateText}};
    };
    auto open = [h, d](int index, qint64 id) {
        if (!h || !d) return;
        d->fetch(id).then(h, [h, index](bool ok) {
            if (!ok || !h) return;
            // The index is the row's position in the list, not the order id. It has to be set
            // before the drawer opens, because storedView gives an empty view while the index is
            // -1; the change also makes an existing panel rebuild.
            if (ProviderScope* s = ProviderScope::of(h)) s->read(memberOrderDrawerSourceProvider)->storedIndex->setState(index);
            openOrderDrawer(h, memberOrderDrawer::stored);
        });
    };
    spec.columns = [open] {
        const auto& c = t().customer.storedOrder.columns;
        return QList<KeloTableColumn>{orderNoColumn(c.orderNo, open),
                                      recordColumn(u"payPrice"_s, 130, c.payAmount),
                                      recordColumn(u"payTypeText"_s, 130, c.payMethod),
                                      recordColumn(u"payTime"_s, 170, c.rechargeTime),
                                      recordColumn(u"channelText"_s, 90, c.rechargeChannel),
                                      recordColumn(u"stateText"_s, 90, c.orderStatus)};
    };
    spec.endText = [] { return t().customer.storedOrder.endReached; };
    spec.controls = [r]() -> QList<MemberRecordControl> {
        if (!r) return {};
        const StoredOrderListReq& q = r->state();
        const auto& f = t().customer.storedOrder.filter;
        return {rangeControl(f.orderTime, r),
                selectControl({{f.rechargeChannel, 0}, {f.wechat, 1}, {f.alipay, 5}, {f.douyin, 13}, {f.pos, 3}},
                              q.channel.value_or(0), r, u"channel"_s),
                selectControl({{f.orderStatus, kAll}, {f.rechargeSuccess, 1}, {f.refunded, -2}}, q.state.value_or(kAll), r,
                              u"state"_s),
                orderNoSearch(f.orderNoPlaceholder, r), resetControl(f.reset, r)};
    };
    hostTab(host, std::move(spec));
    // As in the balance log, the mobile goes on the request before the first fetch.
    lists.req->setMemberKeyword(member.mobile);
    (void)lists.list->fetch();
    return host;
}

}  // namespace

namespace {
// The drawer's box: the page slides it in at the width it asks for.
class MemberOrderDrawerBox : public QWidget {
public:
    static constexpr int kWidth = 664;
    MemberOrderDrawerBox() { setFixedWidth(kWidth); }
    // Fixing the width does not change the size hint, which would still follow the layout's
    // content. The override makes both say 664 and leaves the height to the content.
    QSize sizeHint() const override { return {kWidth, QWidget::sizeHint().height()}; }
};
}  // namespace

namespace {

using Rows = QList<std::pair<QString, QString>>;

// Joins a name and a mobile into one cell: "A" and "B" give two lines, one empty part gives the
// other alone without a blank line, and two empty parts give an empty text.
QString twoLines(const QString& a, const QString& b) { return b.isEmpty() ? a : a.isEmpty() ? b : a + u'\n' + b; }

// The refund facts of an undone order; the store row only when it has a name.
template <typename Texts>
Rows refundFacts(const Texts& tr, const QString& time, const QString& store, const QString& user, const QString& mobile,
                 const QString& channel) {
    // The text types of the three details differ but share the member names used here, hence the
    // template. Unlike the store, the operator's row stays even when name and mobile are both
    // empty.
    Rows rows{{tr.refundTime, time}};
    if (!store.isEmpty()) rows.append({tr.store, store});
    rows.append({tr.operator_, twoLines(user, mobile)});
    rows.append({tr.operationChannel, channel});
    return rows;
}

// Turns the loaded detail into the plain values the panel draws. With no holder, no order chosen
// or no detail loaded, the view is returned as it was created, without touching its empty flag.
MemberOrderDetailView giftCardView(MemberOrderDrawerSource* source, ProviderScope* scope) {
    MemberOrderDetailView v;
    GiftCardOrderDetailRp* rp = source->giftCard;
    if (!rp || rp->orderId() == 0 || !rp->detail()) return v;
    // A reference into the holder, valid while this view is being built. The callbacks below run
    // later, when a re-read may have replaced the detail, so they capture copies such as the id
    // and the request body and not d.
    const GiftCardOrderDetailModel& d = *rp->detail();
    const auto& tr = t().customer.giftCardOrderDetail;
    v.empty = false;
    const bool done = d.state == 10;
    v.stateText = done ? tr.completed : tr.refundSuccess;
    v.stateColor = done ? KeloColor::finished : KeloColor::danger;
    v.leftLines = {tr.customer(d.memberMobile), tr.cardType(d.giftTypeText)};
    v.cardName = d.giftCardName;
    v.cardNo = d.cardNo;
    // Style 1: the address of the card's picture; otherwise its colour.
    if (d.styleType == 1) v.cardPicture = d.giftCardImage;
    else v.cardColor = keloHexColor(d.giftCardImage, QColor());
    v.orderNo = d.orderNo;
    v.rows = {{tr.purchaseTime, d.payTime}, {tr.purchaseChannel, d.orderChannelText}};
    if (!d.storeName.isEmpty()) v.rows.append({tr.store, d.storeName});
    if (!d.userName.isEmpty() || !d.userMobile.isEmpty()) v.rows.append({tr.operator_, twoLines(d.userName, d.userMobile)});
    v.payType = d.payTypeText;
    v.payPrice = d.payPrice;
    if (!done)
        v.refundRows = refundFacts(tr, d.refundTime, d.refundStoreName, d.refundUserName, d.refundUserMobile, d.refundChannelText);
    // Two independent conditions: the order itself must be refundable, and the account must hold
    // the permission. Either one failing leaves the footer off.
    v.footer = d.canRefund == 1 && scope->read(accountPermRpProvider)->has(u"CheckstandCustomer.giftCardRefund"_s);
    v.button = tr.refund;
    v.confirmTitle = tr.refundConfirm;
    // The whole paid amount: there is no partial refund of a card.
    const MemberCardRefundReq body{.orderId = d.id, .refundPrice = d.payPrice};
    v.request = [body] { return CustomerApi().giftCardRefund(body); };
    QPointer<GiftCardOrderDetailRp> held(rp);
    v.done = [held](QWidget*) {
        if (held) held->orderOperated(0);
    };
    const qint64 id = d.id;
    // Gives the state text after a fresh load, or nothing when the load failed, the holder is gone
    // or it now holds another order. If order 12 is re-read while order 15 has been loaded into
    // the same holder, the ids differ and the state of 15 is not reported for 12.
    v.reread = [held, id] {
        if (!held) return Future<std::optional<QString>>::ready(std::nullopt);
        return held->fetch(id, true).map([held, id](bool read) -> std::optional<QString> {
            if (!read || !held || !held->detail() || held->detail()->id != id) return std::nullopt;
            const auto& tx = t().customer.giftCardOrderDetail;
            return held->detail()->state == 10 ? tx.completed : tx.refundSuccess;
        });
    };
    return v;
}

// Follows giftCardView, with the state text taken from the detail as sent. State 1 decides the
// colour and whether refund facts are listed: any other state is drawn in the danger colour and
// gets those rows.
MemberOrderDetailView memberCardView(MemberOrderDrawerSource* source, ProviderScope* scope) {
    MemberOrderDetailView v;
    MemberCardOrderDetailRp* rp = source->memberCard;
    if (!rp || rp->orderId() == 0 || !rp->detail()) return v;
    const MemberCardOrderDetailModel& d = *rp->detail();
    const auto& tr = t().customer.memberCardOrderDetail;
    v.empty = false;
    v.stateText = d.stateText;
    v.stateColor = d.state == 1 ? KeloColor::finished : KeloColor::danger;
    v.leftLines = {tr.customer(d.memberMobile)};
    v.cardName = d.memberCardTitle;
    v.cardLine = tr.validUntil(d.expireTime);
    v.cardNo = d.memberCardNo;
    if (d.memberCardThumbType == 1) v.cardPicture = d.memberCardThumb;
    else v.cardColor = keloHexColor(d.memberCardThumbDefault, QColor());
    // The card's own text colour for all three texts (none sent: the defaults).
    if (d.fontColor.argb != 0) v.cardInk = QColor::fromRgba(d.fontColor.argb);
    v.orderNo = d.orderNo;
    v.rows = {{tr.purchaseType, d.getTypeText},
              {tr.purchaseTime, d.payTime},
              {tr.purchaseChannel, d.orderChannelText},
              {tr.store, d.storeName},
              {tr.operator_, twoLines(d.createUserName, d.createUserMobile)}};
    v.payType = d.payTypeText;
    v.payPrice = d.payPrice;
    if (d.state != 1)
        v.refundRows = refundFacts(tr, d.refundTime, d.refundStoreName, d.refundUserName, d.refundUserMobile, d.refundChannelText);
    v.footer = d.canRefund && scope->read(accountPermRpProvider)->has(u"CheckstandCustomer.memberCardRefund"_s);
    // For type 6, the lucky draw of the tab's filter, the button text is empty, while the confirm
    // title is still built from the operation's text. The footer flag above does not look at the
    // type.
    v.button = d.getType == 6 ? QString() : memberCardOperationText(d.getType);
    v.confirmTitle = tr.confirmAction(memberCardOperationText(d.getType));
    const MemberCardRefundReq body{.orderId = d.id, .refundPrice = d.payPrice};
    v.request = [body] { return CustomerApi().memberCardRefund(body); };
    QPointer<MemberCardOrderDetailRp> held(rp);
    v.done = [held](QWidget*) {
        if (held) held->orderOperated(0);
    };
    const qint64 id = d.id;
    v.reread = [held, id] {
        if (!held) return Future<std::optional<QString>>::ready(std::nullopt);
        return held->fetch(id, true).map([held, id](bool read) -> std::optional<QString> {
            if (!read || !held || !held->detail() || held->detail()->id != id) return std::nullopt;
            return held->detail()->stateText;
        });
    };
    return v;
}

// Needs two things, a chosen row index and a loaded detail; with either lacking the view comes
// back as created. Both live in the shared drawer source, where the stored-order tab puts them.
MemberOrderDetailView storedView(MemberOrderDrawerSource* source, ProviderScope* scope) {
    MemberOrderDetailView v;
    if (source->storedIndex->state() == -1 || !source->stored->state()) return v;
    const BalanceOrderDetailResp& d = *source->stored->state();
    const auto& tr = t().customer.storedOrderDetail;
    v.empty = false;
    v.title = d.ruleName;
    v.stateText = d.stateText;
    v.stateColor = d.state == 1 ? KeloColor::finished : KeloColor::danger;
    v.leftLines = {tr.customer(d.memberInfo.mobile),
                   tr.type(d.storeBalanceData.id != 0 ? tr.storeStoredValueCard : tr.memberStoredValueCard)};
    // A reward part counts when its join flag is set, whatever its value says. The parts appear in
    // the order coupons, balance, points; a coupon with num 2 adds a line with "x 2", and several
    // coupons add one line each.
    const BalanceItemReward& reward = d.reward;
    if (reward.couponReward.join)
        for (const CouponRewardItem& c : reward.couponReward.value)
            v.rewards.append({u"coupon"_s, c.name.value_or(QString()), u"x "_s + QString::number(c.num)});
    if (reward.balanceReward.join)
        v.rewards.append({u"balance"_s, tr.balance, CurrencyFormat::formatByRef(scope, Number(reward.balanceReward.value))});
    if (reward.creditReward.join)
        v.rewards.append({u"points"_s, tr.points, QString::number(reward.creditReward.value) + tr.points});
    v.orderNo = d.orderNo;
    v.rows = {{tr.rechargeTime, d.payTime},
              {tr.rechargeChannel, d.channelText},
              {tr.store, d.storeData.name},
              {tr.operator_, twoLines(d.userName, d.userMobile)}};
    v.payType = d.payTypeText;
    v.payPrice = d.payPrice;
    // Refund facts are tied to -2 exactly, while the danger colour above covers any state other
    // than 1. An order in some third state is therefore red but lists no refund rows.
    if (d.state == -2)
        v.refundRows =
            refundFacts(tr, d.refundTime, d.refundStoreData.name, d.refundUserName, d.refundUserMobile, d.refundChannelText);
    v.footer = d.canRefund && scope->read(accountPermRpProvider)->has(u"CheckstandCustomer.storedRefund"_s);
    v.button = tr.refund;
    v.confirmTitle = tr.refundConfirm;
    const qint64 id = d.id;
    // The refund is asked for by id alone, without a price, unlike the two card refunds, which
    // send the paid amount.
    v.request = [id] { return CustomerApi().balanceRefund(id); };
    QPointer<StoredOrderListReqRp> req(source->storedReq);
    // The toast and the scaffold are both found from the panel, so the drawer is closed last,
    // after the message is shown and the list's request is reset. The request is guarded because
    // the tab may be gone while the drawer still stands.
    v.done = [req](QWidget* panel) {
        KeloNavigator::showToast(panel, t().customer.operationSuccess);
        if (req) req->reset();
        if (KeloScaffold* page = KeloScaffold::of(panel)) page->closeEndDrawer();
    };
    QPointer<StoredOrderDetailRp> held(source->stored);
    // Works on the holder that the tab's rows also load into, so the id test is what keeps another
    // order's state from being returned for this one.
    v.reread = [held, id] {
        if (!held) return Future<std::optional<QString>>::ready(std::nullopt);
        return held->fetch(id).map([held, id](bool read) -> std::optional<QString> {
            if (!read || !held || !held->state() || held->state()->id != id) return std::nullopt;
            return held->state()->stateText;
        });
    };
    return v;
}

}  // namespace

// Returns the drawer without a parent, so the caller takes it over, or null when the page has no
// scope, the key is unknown or there is no goods detail holder. The panels' callbacks keep the
// scope and the source as plain pointers; both must outlive the drawer.
QWidget* makeMemberOrderDrawer(QStringView key, QWidget* page) {
    ProviderScope* scope = ProviderScope::of(page);
    const bool known = key == memberOrderDrawer::goods || key == memberOrderDrawer::giftCard ||
                       key == memberOrderDrawer::memberCard || key == memberOrderDrawer::stored;
    if (!scope || !known) return nullptr;
    auto* drawer = new MemberOrderDrawerBox;
    drawer->setObjectName(u"memberOrderDrawer"_s);
    drawer->setAutoFillBackground(true);
    QPalette pal = drawer->palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    drawer->setPalette(pal);
    auto* column = new QVBoxLayout(drawer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = t().customer.manage.orderDetail, .showClose = true}, drawer);
    QObject::connect(header, &KeloDrawerHeader::closeTapped, drawer, [drawer] {
        if (KeloScaffold* s = KeloScaffold::of(drawer)) s->closeEndDrawer();
    });
    column->addWidget(header);
    MemberOrderDrawerSource* source = scope->read(memberOrderDrawerSourceProvider);
    QWidget* body = nullptr;
    if (key == memberOrderDrawer::goods) {
        OrderDetailRp* order = scope->read(orderDetailRpProvider);
        if (!order) {
            // The header is already a child of the box and is deleted with it; without this the
            // parentless box would leak.
            delete drawer;
            return nullptr;
        }
        body = new OrderDetail(order, scope->read(orderChildPageDrawerProvider), std::nullopt, drawer);
    } else if (key == memberOrderDrawer::giftCard) {
        // The panel gets a function and not a finished view, so that a rebuild reads the source
        // again and shows what has been loaded or refunded since.
        body = new GiftCardOrderDetail(source->giftCard, [source, scope] { return giftCardView(source, scope); }, drawer);
    } else if (key == memberOrderDrawer::memberCard) {
        body = new MemberOrderDetailPanel(source->memberCard, [source, scope] { return memberCardView(source, scope); }, drawer);
    } else {
        auto* panel = new MemberOrderDetailPanel(source->stored, [source, scope] { return storedView(source, scope); }, drawer);
        // The stored view depends on the row index as well as on the detail holder given to the
        // panel, so a change of the index needs its own connection to trigger a rebuild.
        QObject::connect(source->storedIndex, &Notifier::changed, panel, &MemberOrderDetailPanel::rebuild);
        body = panel;
    }
    column->addWidget(body, 1);
    return drawer;
}

// Gives null for customer360, which has no record list, so callers must expect it. The switch has
// no default branch, which lets a compiler warn when a new type is not handled; such a value would
// also end in null.
QWidget* makeCustomerRecordTab(CustomerOrderType type, const MemberSearchModel& member, QWidget* parent) {
    // Read once and passed down, so that the whole tab is built from one moment, even when
    // midnight falls in between.
    const QDateTime now = kelo::Clock::now();
    QWidget* tab = nullptr;
    switch (type) {
    case CustomerOrderType::customer360: return nullptr;
    case CustomerOrderType::goods: tab = goodsOrderTab(member, now, false, parent); break;
    case CustomerOrderType::payCode: tab = goodsOrderTab(member, now, true, parent); break;
    case CustomerOrderType::couponRecord: tab = couponLogTab(member, now, parent); break;
    case CustomerOrderType::balance: tab = balanceLogTab(member, now, parent); break;
    case CustomerOrderType::credits: tab = creditLogTab(member, now, parent); break;
    case CustomerOrderType::giftCard: tab = giftCardOrderTab(member, now, parent); break;
    case CustomerOrderType::memberCard: tab = memberCardOrderTab(member, now, parent); break;
    case CustomerOrderType::stored: tab = storedOrderTab(member, now, parent); break;
    }
    if (tab) tab->setObjectName(u"memberRecordPanel"_s);
    return tab;
}

}  // namespace kelo
