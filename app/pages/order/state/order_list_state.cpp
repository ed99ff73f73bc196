/*
 * Runs the paged order list: edits a query, sends it, turns replies into rows and selects the
 * first order. A filter change goes through set(), which publishes a copy and calls reFetch() on
 * the registered list; fetch() then makes its last adjustments to the query, sends a snapshot, and
 * the reply replaces or extends the rows. The reply also writes back to the query, giving it the
 * next page number and the filter options. Query and list hold each other through QPointer, so
 * either may be destroyed first. OrderListHolders builds query, page scope, detail and list in
 * that order.
 */
#include "pages/order/state/order_list_state.h"

#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/json/model.h"
#include "utils/clock.h"

#include <QLoggingCategory>
#include <QScrollBar>

namespace kelo {

Q_LOGGING_CATEGORY(lcOrderList, "kelo.order_list")

namespace {

// The element type of the query's id list, whatever integer the record uses.
template <typename List>
List orderListIds(const QVariant& value) {
    List out;
    // A value that is no list gives an empty result, and an element that does not convert to a
    // number becomes 0.
    for (const QVariant& v : value.toList()) out.append(typename List::value_type(v.toLongLong()));
    return out;
}

template <typename Opt>
void orderListSetOptInt(Opt& field, const QVariant& value) {
    // Clearing a field needs an invalid or null variant; a 0 is stored as a real value.
    if (value.isValid() && !value.isNull()) field = value.toLongLong();
    else field = std::nullopt;
}

OrderListReq orderListInitialQuery(qint64 storeId, const QDateTime& now) {
    OrderListReq q{};
    q.activityType = -999;
    q.cardId = -999;
    q.deliveryType = -999;
    q.goodsName = QString();
    q.institutionCode = -999;
    q.memberKeyword = QString();
    q.memberMobile = QString();
    q.noType = 1;
    q.orderChannel = -999;
    q.orderNoMobile = QString();
    q.orderKeyword = QString();
    q.orderKeywordType = 1;
    q.orderType = -999;
    q.page = 1;
    q.pageSize = 20;
    q.areaCodeId = {};
    q.payType = -999;
    q.refundState = -999;
    q.abnormalType = -1;
    q.state = -999;
    q.storeId = storeId;
    q.takeType = -999;
    // The text spans the whole day, 00:00:00 to 23:59:59, while timeSpan keeps the moment itself
    // at both ends: opened at 14:30, both of its entries say 14:30.
    q.time = orderListTimeText(now.date(), now.date());
    q.timeSpan = QList<QDateTime>{now, now};
    q.timeType = 5;
    q.isShop = 0;
    q.vazovevOrderApplyRefund = 0;
    q.vazovevSource = -1;
    q.isGoodsBooking = 0;
    return q;
}

// A copy through the query's writer and reader; the query itself when that fails.
OrderListReq orderListCopy(const OrderListReq& q) {
    Result<OrderListReq> copy = json::copy(q);
    if (!copy) {
        qCWarning(lcOrderList).noquote() << "query copy failed:" << copy.error().message;
        return q;
    }
    return *copy;
}

}  // namespace

QString orderListTimeText(const QDate& first, const QDate& last) {
    return QStringLiteral("[\"%1 00:00:00\", \"%2 23:59:59\"]")
        .arg(first.toString(QStringLiteral("yyyy-MM-dd")), last.toString(QStringLiteral("yyyy-MM-dd")));
}

// Built anew on each call, so the labels come from the translations current at that moment;
// callers should not cache them across a language change.
QList<OrderFilterOption> takeTypeList() {
    const auto& tr = t().order;
    return {{tr.filter.takeType, -999}, {tr.common.takeTypes.instant, 0}, {tr.common.takeTypes.scheduled, 1}};
}

QList<OrderFilterOption> odrChannelList() {
    const auto& c = t().order.filter.channels;
    return {{c.orderSource, -999}, {c.wechatMiniApp, 1}, {c.assistant, 2},     {c.cashierPos, 3},
            {c.pospal, 4},         {c.alipayMiniApp, 5}, {c.douyinMiniApp, 13}};
}

// ---- the query ----

OrderListReqRp::OrderListReqRp(qint64 storeId, const QDateTime& now, QObject* parent)
    : Notifier(parent), initial_(orderListInitialQuery(storeId, now)) {
    current_ = orderListCopy(initial_);
    published_ = orderListCopy(current_);
}

// The current query goes through the JSON copy as well, so both sides hold the same
// written-and-read form. published_ stays a separate object: edits made through current() remain
// invisible to readers of state() until the next publish.
void OrderListReqRp::publish() {
    current_ = orderListCopy(current_);
    published_ = orderListCopy(current_);
    emit changed();
}

// Returns the search to type 1 and empties its fields. orderNoMobile, no and noType are left
// alone; the orderNoMobile key in set() writes the first two itself.
void OrderListReqRp::clearSearchFields() {
    searchType_ = 1;
    current_.orderKeywordType = 1;
    current_.orderKeyword = QString();
    current_.memberKeyword = QString();
    current_.memberMobile = QString();
    current_.goodsName = QString();
    current_.vazovevOutOrderId = QString();
    current_.vazovevEcoOrderId = QString();
}

// Empties every keyword field first, so that the text ends up in just one of them. The search type
// picks the field: with type 3, a third-party takeout query takes the text in vazovevEcoOrderId
// with orderKeywordType 0, any other query takes it in orderKeyword with orderKeywordType 3. The
// keyword type is 0 whenever the text goes somewhere other than orderKeyword.
void OrderListReqRp::searchKeywordSet(const QString& text) {
    OrderListReq& q = current_;
    q.noType = 1;
    q.orderNoMobile = QString();
    q.no = QString();
    q.memberKeyword = QString();
    q.orderKeyword = QString();
    q.vazovevOutOrderId = QString();
    q.vazovevEcoOrderId = QString();
    q.memberMobile = QString();
    q.goodsName = QString();
    const bool third = isThirdTakeout();
    switch (searchType_) {
        case 2:
            if (third) {
                q.vazovevOutOrderId = text;
                q.orderKeywordType = 0;
            } else {
                q.orderKeyword = text;
                q.orderKeywordType = 2;
            }
            break;
        case 3:
            if (third) {
                q.vazovevEcoOrderId = text;
                q.orderKeywordType = 0;
            } else {
                q.orderKeyword = text;
                q.orderKeywordType = 3;
            }
            break;
        case 4:
            q.memberMobile = text;
            q.orderKeywordType = 0;
            break;
        case 5:
            q.goodsName = text;
            q.orderKeywordType = 0;
            break;
        default:
            q.orderKeyword = text;
            q.orderKeywordType = 1;
            break;
    }
}

// The key selects the field by exact text. A key that matches none still resets the page and,
// without noFetch, publishes and refetches.
void OrderListReqRp::set(const QString& key, const QVariant& value, bool noFetch) {
    OrderListReq& q = current_;
    q.page = 1;
    // Converted up front for the numeric keys; a missing or non-numeric value gives 0, not
    // "unset".
    const qint64 n = value.toLongLong();
    if (key == u"timeType") q.timeType = n;
    else if (key == u"time") {
        if (value.isValid() && !value.isNull()) q.time = value.toString();
        else q.time = std::nullopt;
    } else if (key == u"timeSpan") {
        if (value.isValid() && !value.isNull()) {
            QList<QDateTime> dates;
            for (const QVariant& v : value.toList()) dates.append(v.toDateTime());
            q.timeSpan = dates;
        } else {
            q.timeSpan = std::nullopt;
        }
    } else if (key == u"orderType") {
        // Must run before orderType is overwritten, since isThirdTakeout() reads the old type.
        // Only crossing the -2 border clears the search: going from -999 to -2 does, going from 0
        // to 1 keeps the typed keyword.
        if ((n == -2) != isThirdTakeout()) clearSearchFields();
        q.orderType = n;
        q.isShop = 0;
    } else if (key == u"state") q.state = n;
    else if (key == u"abnormalType") orderListSetOptInt(q.abnormalType, value);
    else if (key == u"orderChannel") q.orderChannel = n;
    else if (key == u"takeType") q.takeType = n;
    else if (key == u"deliveryType") q.deliveryType = n;
    else if (key == u"payType") q.payType = n;
    else if (key == u"areaCodeId") q.areaCodeId = orderListIds<decltype(q.areaCodeId)>(value);
    else if (key == u"orderNoMobile") {
        clearSearchFields();
        q.no = QString();
        if (value.isValid() && !value.isNull()) q.orderNoMobile = value.toString();
        else q.orderNoMobile = std::nullopt;
    } else if (key == u"searchKeyword") searchKeywordSet(value.toString());
    else if (key == u"isShop") {
        // The old order type is tested here, before it becomes -999 below. This branch and the
        // orderType branch undo each other's choice: picking an order type sets isShop to 0, and
        // setting isShop drops the order type.
        if (isThirdTakeout()) clearSearchFields();
        q.isShop = n;
        q.orderType = -999;
        q.timeType = 1;
    } else if (key == u"vazovevOrderApplyRefund") q.vazovevOrderApplyRefund = n;
    else if (key == u"vazovevSource") q.vazovevSource = n;
    // The edit is already in current_, so the next request sends it even if nothing was published
    // in between.
    if (noFetch) return;
    publish();
    if (list_) {
        list_->setHasMore(true);
        (void)list_->reFetch();
    }
}

// orderType takes effect only through the refetch, which writes it after the publish and over a
// kept type; with noFetch or no list it is ignored.
void OrderListReqRp::reset(bool keepOrderType, bool noFetch, std::optional<qint64> orderType) {
    if (list_) list_->setHasMore(true);
    current_.page = 1;
    // Saved before current_ is overwritten with the initial query; an unset flag comes back as 0.
    const qint64 isShop = current_.isShop.value_or(0);
    const qint64 isGoodsBooking = current_.isGoodsBooking.value_or(0);
    const qint64 keptType = current_.orderType;
    searchType_ = 1;
    current_ = orderListCopy(initial_);
    if (keepOrderType) current_.orderType = keptType;
    current_.isShop = isShop;
    current_.isGoodsBooking = isGoodsBooking;
    publish();
    if (!noFetch && list_) (void)list_->reFetch(orderType);
    // Counts resets with noFetch too.
    ++resetCount_;
}

// Starts from eight options and removes those the order type does not use. Type 3 keeps four:
// -999, 0, 40 and -10. The label for 30 changes with the type; type 3 may leave it empty because
// 30 is removed there.
QList<OrderFilterOption> OrderListReqRp::statusListGet() const {
    const auto& st = t().order.common.orderStates;
    const auto& fs = t().order.filter.statuses;
    const qint64 type = current_.orderType;
    QString ready;
    switch (type) {
        case -999: ready = fs.pendingPickupOrDelivery; break;
        case 0:
        case 2: ready = fs.pendingPickup; break;
        case 1: ready = fs.pendingDelivery; break;
        case 3: break;
        default: ready = st.served; break;  // 5, 6 and -2: ready
    }
    QList<OrderFilterOption> all = {{fs.placeholder, -999}, {st.pendingPayment, 0}, {st.pendingAcceptance, 10},
                                    {st.preparing, 20},     {ready, 30},            {st.inDelivery, 35},
                                    {st.completed, 40},     {st.closed, -10}};
    QList<qint64> without;
    if (type == 0) without = {35};
    else if (type == 2) without = {35, 30};
    else if (type == 3) without = {10, 20, 30, 35};
    else if (type == -2) without = {0, 35};
    QList<OrderFilterOption> out;
    for (const auto& o : all)
        if (!without.contains(o.value)) out.append(o);
    return out;
}

// Reads back from the field searchKeywordSet() wrote for this search type. Outside type -2, search
// types 2 and 3 live in orderKeyword and need no case of their own; orderNoMobile stands in when
// orderKeyword is empty.
QString OrderListReqRp::searchKeyword() const {
    const OrderListReq& q = current_;
    QString keyword = q.orderKeyword.value_or(QString());
    if (keyword.isEmpty()) keyword = q.orderNoMobile.value_or(QString());
    if (q.orderType == -2) {
        if (searchType_ == 2) return q.vazovevOutOrderId.value_or(QString());
        if (searchType_ == 3) return q.vazovevEcoOrderId.value_or(QString());
    } else {
        if (searchType_ == 4) return q.memberMobile.value_or(QString());
        if (searchType_ == 5) return q.goodsName.value_or(QString());
    }
    return keyword;
}

void OrderListReqRp::setSearchType(int type) {
    if (type == searchType_) return;
    // Has to be stored before set() runs, because searchKeywordSet() chooses the field and the
    // keyword type from it.
    searchType_ = type;
    set(QStringLiteral("searchKeyword"), QString());
}

void OrderListReqRp::takeOptions(const QList<PayItem>& payList, const QList<DeliveryItem>& deliverList) {
    // Once a pay list with entries is held, later calls change neither list and publish nothing.
    // Until then, each call replaces both lists and publishes.
    if (!payList_.isEmpty()) return;
    payList_ = payList;
    deliverList_.clear();
    for (const DeliveryItem& d : deliverList)
        if (d.key != -999) deliverList_.append(d);
    publish();
}

// ---- the rows ----

OrderListRp::OrderListRp(OrderListReqRp* req, OrderDetailRp* detail, std::shared_ptr<OrderApi> api, QObject* parent)
    : Notifier(parent), req_(req), detail_(detail), api_(api ? std::move(api) : std::make_shared<OrderApi>()) {
    // Registers this list as the one that set() and reset() refetch; a list created later on the
    // same query takes its place.
    if (req_) req_->setList(this);
}

OrderListRp::~OrderListRp() {
    // A reply still in flight finds another sequence value and is dropped.
    ++fetchSeq_;
}

void OrderListRp::attachScroll(QScrollBar* bar) {
    // Without this the former bar would go on asking for pages. Passing nullptr only detaches.
    if (scroll_) disconnect(scroll_, nullptr, this, nullptr);
    scroll_ = bar;
    if (bar) connect(bar, &QScrollBar::valueChanged, this, &OrderListRp::onScrollChange);
}

void OrderListRp::onScrollChange() {
    if (!scroll_) return;
    // With a maximum of 1000 the next page is requested from 880 on. The signal fires many times
    // in that zone; fetch() turns away the repeats while one request runs.
    if (scroll_->value() >= scroll_->maximum() - 120) (void)fetch();
}

// Each matched coupon takes one unit off its goods line and gets a line of its own. A line with
// total 3, packPrice 10 and subtotal 30 and two coupons ends as total 1, subtotal 10, plus two
// coupon lines of total 1, subtotal 10. goodsCount is taken before the split and stays 3.
void OrderListRp::prepareRow(OrderListItem& row) {
    qint64 count = 0;
    for (const auto& line : row.goodsList)
        if (line.total > 0) count += line.total;
    row.goodsCount = count;
    const auto& coupons = row.saleDouyinVerifyInfo.douyinVerifyCouponInfo;
    if (coupons) {
        for (const auto& coupon : *coupons) {
            qsizetype found = -1;
            for (qsizetype i = 0; i < row.goodsList.size(); ++i) {
                const auto& line = row.goodsList[i];
                // Lines that already carry a coupon title are passed over, so a titled split-off
                // line is not split again.
                if (line.md5 == coupon.md5 && line.thirdCouponTitle.value_or(QString()).isEmpty()) {
                    found = i;
                    break;
                }
            }
            if (found < 0 || row.goodsList[found].md5.isEmpty()) continue;
            auto copy = json::copy(row.goodsList[found]);
            if (!copy) {
                qCWarning(lcOrderList).noquote() << "goods line copy failed:" << copy.error().message;
                continue;
            }
            copy->thirdCouponTitle = coupon.title;
            copy->total = 1;
            copy->subtotal = row.goodsList[found].packPrice;
            // This reference is valid only until the append below, which may move the list's
            // storage.
            auto& line = row.goodsList[found];
            line.total -= 1;
            const double diff = Decimal::subt(Number(line.subtotal), Number(line.packPrice));
            const Result<double> fixed = Decimal::toFixed(Number(diff), 2);
            // If rounding to two places reports an error, the unrounded difference is kept.
            line.subtotal = fixed ? *fixed : diff;
            row.goodsList.append(*copy);
        }
    }
    // A line whose units all went to coupons now has total 0 and disappears here.
    decltype(row.goodsList) kept;
    for (const auto& line : row.goodsList)
        if (line.total > 0) kept.append(line);
    row.goodsList = kept;
}

Future<Result<bool>> OrderListRp::fetch() {
    if (!hasMore_ || loading_ || !req_) return Future<Result<bool>>::ready(false);
    loading_ = true;
    // Remembered so the reply can tell whether a refetch has happened since.
    const int seq = fetchSeq_;
    OrderListReq& q = req_->current();
    // Filters that do not apply to the order type are neutralised in the current query itself,
    // without a publish, so state() may still show the former values.
    if (q.orderType == 3) q.abnormalType = -1;
    if (q.orderType == -2) {
        q.takeType = -999;
        q.deliveryType = -999;
        q.payType = -999;
        q.orderChannel = -999;
    } else {
        q.vazovevOrderApplyRefund = 0;
        q.vazovevSource = -1;
    }
    // The reply works from this snapshot, as the current query may be edited while the request is
    // out.
    const OrderListReq sent = orderListCopy(q);
    OrderListReq toSend = sent;
    Promise<Result<bool>> out;
    api_->orderListGetV2(toSend, true).then(this, [this, seq, sent, out](const ApiOutcome<OrderListInterface>& outcome) {
        // loading_ is not touched here: by now it belongs to the request that replaced this one.
        if (seq != fetchSeq_) {
            out.resolve(false);
            return;
        }
        if (const Unknown* u = outcome.unknown(); u && u->answerUnread) {
            // Rows, page and hasMore_ stay as they were, so the next fetch() asks for the same
            // page again.
            loading_ = false;
            qCWarning(lcOrderList).noquote() << "order page unreadable";
            out.resolve(Error::type(u->told));
            return;
        }
        // A refusal, or no answer at all, carries what the back-end's
        // refusal carries: no rows.
        const OrderListInterface* r = outcome.answer();
        static const OrderListInterface kNone;
        if (!r) r = &kNone;
        QList<OrderListItem> fresh = r->data ? r->data->list : QList<OrderListItem>{};
        for (auto& row : fresh) prepareRow(row);
        if (sent.page == 1) {
            // The jump can fire onScrollChange(); loading_ is still true, so that does not start
            // another request.
            if (!rows_.isEmpty() && scroll_) scroll_->setValue(0);
            rows_ = fresh;
            if (detail_) {
                if (!rows_.isEmpty()) (void)detail_->fetch(rows_.first().id, {.updateLs = true});
                else detail_->clear();
            }
        } else {
            rows_.append(fresh);
        }
        const qint64 count = r->data ? r->data->count : 0;
        // With 45 orders and 20 per page, 45 > 20 and 45 > 40 lead on to page 3, where 45 > 60
        // ends the paging. Exactly 40 orders end at page 2. A reply without data counts 0 and also
        // ends it, until a refetch or setHasMore(true).
        hasMore_ = count > sent.page * sent.pageSize;
        if (hasMore_ && req_) req_->current().page = sent.page + 1;
        if (req_)
            req_->takeOptions(r->data ? r->data->payList : QList<PayItem>{},
                              r->data ? r->data->deliverList : QList<DeliveryItem>{});
        loading_ = false;
        emit changed();
        out.resolve(outcome.taken() != nullptr);
    });
    return out.future();
}

Future<Result<bool>> OrderListRp::reFetch(std::optional<qint64> orderType) {
    ++fetchSeq_;
    // The dropped reply will not clear this flag, and fetch() would return false at once if it
    // stayed set.
    loading_ = false;
    hasMore_ = true;
    if (req_) {
        req_->current().page = 1;
        if (orderType) req_->current().orderType = *orderType;
    }
    return fetch();
}

// Goes on past the first match, since pages are appended without a check for duplicates and an
// order may appear twice. Watchers are notified even when no row matches.
void OrderListRp::orderUpdate(std::optional<qint64> abnormalType, qint64 orderId, qint64 state) {
    for (auto& row : rows_) {
        if (row.id != orderId) continue;
        row.state = state;
        if (abnormalType) row.abnormalType = *abnormalType;
    }
    emit changed();
}

// ---- the page's holders ----

OrderListHolders::OrderListHolders(ProviderScope* scope, QObject* parent, std::shared_ptr<OrderApi> api,
                                   OrderListReqRp::Clock now)
    : QObject(parent), scope_(scope) {
    // Stays 0 without a scope or a store id.
    qint64 storeId = 0;
    if (scope_)
        if (StoreId* id = scope_->read(storeIdProvider)) storeId = id->state();
    // The clock is read once; a later reset() returns to this day, even if the page stays open
    // past midnight.
    req_ = new OrderListReqRp(storeId, now ? now() : kelo::Clock::now(), this);
    if (scope_) scope_->read(orderListReqRpProvider)->attach(req_);
    pageScope_ = ProviderScope::nested(scope_, this);
    if (parent) pageScope_->attachTo(parent);
    // Both sit in the page's object tree under its scope, which drops them
    // before its children go.
    auto detail = std::make_shared<OrderDetailRp>(pageScope_);
    drawerKey_ = scope_ ? scope_->read(orderChildPageDrawerProvider) : new OrderChildPageDrawer(QString(), this);
    auto list = std::make_shared<OrderListRp>(req_, detail.get(), std::move(api), pageScope_);
    // A detail refresh that asks for it patches the order's row.
    detail->setRowPatch([list = QPointer<OrderListRp>(list.get())](qint64 orderId, qint64 state,
                                                                   std::optional<qint64> abnormalType) {
        // Through the QPointer, a patch arriving after the list is gone does nothing. The
        // arguments change order here: orderUpdate() takes the abnormal type first.
        if (list) list->orderUpdate(abnormalType, orderId, state);
    });
    // The pointers are handed to the scope last, because the list's constructor and the row patch
    // above still need them.
    pageScope_->overrideWith(orderDetailRpProvider, std::move(detail));
    pageScope_->overrideWith(orderListRpProvider, std::move(list));
}

// Searches from the newest back and skips destroyed queries, so when a later page closes, the
// query of an earlier one still open becomes current again.
OrderListReqRp* OrderListReqLink::current() const {
    for (auto it = attached_.crbegin(); it != attached_.crend(); ++it)
        if (*it) return *it;
    return nullptr;
}

void OrderListReqLink::reset(bool keepOrderType, bool noFetch, std::optional<qint64> orderType) {
    if (OrderListReqRp* req = current()) req->reset(keepOrderType, noFetch, orderType);
}

void OrderListReqLink::attach(OrderListReqRp* req) {
    // Drops entries of closed pages, which keeps the list from growing with each visit.
    attached_.removeIf([](const QPointer<OrderListReqRp>& r) { return r.isNull(); });
    attached_.append(req);
}

// Gives an empty string without a scope or a printer manager.
QString orderCashierEquipmentId(ProviderScope* scope) {
    if (!scope) return {};
    const KeloPrinterManager* printer = scope->read(keloPrinterManager);
    return printer ? printer->cashierEquipmentId() : QString();
}

}  // namespace kelo

#include "moc_order_list_state.cpp"
