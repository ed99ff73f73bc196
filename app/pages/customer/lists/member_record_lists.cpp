/*
 * Fills in the request and list holders of the member's record kinds: which filter keys a request
 * takes, which client call a list sends, and what an answer changes besides the rows. A filter
 * change runs from set through storeKey into the current request, then through fetchAfterChange
 * and startFetch to the load; each list's constructor makes that link with setList. Once the rows
 * are in, pageTaken updates the counts or the order detail, and a card order's detail patches its
 * row back through orderUpdate. The last part builds each request and list as a pair, request
 * first.
 */
#include "pages/customer/lists/member_record_lists.h"

#include "pages/order/api/order_api.h"

namespace kelo {

using namespace Qt::StringLiterals;

// --- Value setters ------------------------------------------------------------

void memberListSetText(std::optional<QString>& field, const QVariant& value) {
    // Only a null or invalid variant clears the field; an empty string is stored as a value.
    if (!value.isValid() || value.isNull()) field.reset();
    else field = value.toString();
}

void memberListSetInt(std::optional<qint64>& field, const QVariant& value) {
    // The conversion reports no failure: the text "12" stores 12 and "abc" stores 0, not none.
    if (!value.isValid() || value.isNull()) field.reset();
    else field = value.toLongLong();
}

void memberListSetInt(qint64& field, const QVariant& value) {
    // A plain number has no none, so a null value keeps what the field held.
    if (value.isValid() && !value.isNull()) field = value.toLongLong();
}

void memberListSetFlag(std::optional<bool>& field, const QVariant& value) {
    if (!value.isValid() || value.isNull()) field.reset();
    else field = value.toBool();
}

void memberListSetSpan(std::optional<QList<QDateTime>>& field, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        field.reset();
        return;
    }
    // The metatype must match exactly for the list to be taken as it is; any other list is read
    // item by item below. An item that is no date-time becomes an invalid QDateTime, and a value
    // that is no list stores an empty list.
    if (value.canConvert<QList<QDateTime>>() && value.metaType() == QMetaType::fromType<QList<QDateTime>>()) {
        field = value.value<QList<QDateTime>>();
        return;
    }
    QList<QDateTime> span;
    for (const QVariant& v : value.toList()) span << v.toDateTime();
    field = span;
}

void MemberListBase::fetchAfterChange() {
    // load refuses while hasMore_ is false, so a list read to its end could not start again
    // without this. The page is not touched here: the caller sets it to 1 first, as set does.
    hasMore_ = true;
    if (loading_) {
        // One flag is enough for several changes: the load that follows sends the request as it
        // then stands.
        pendingChange_ = true;
        return;
    }
    startFetch();
}

void MemberListBase::runPendingChange() {
    if (!pendingChange_) return;
    // Cleared before the load starts: without a client the load ends inside startFetch and comes
    // back here, and a flag still set would repeat that without end. hasMore_ is raised again
    // because the load just ended has overwritten it.
    pendingChange_ = false;
    hasMore_ = true;
    startFetch();
}

namespace {

// The keys every dated filter takes.
template <typename Req>
bool memberListStoreRange(Req& req, const QString& key, const QVariant& value) {
    // True means the key was one of these two and is dealt with, so the callers try their own keys
    // only on false.
    if (key == u"time") memberListSetText(req.time, value);
    else if (key == u"timeSpan") memberListSetSpan(req.timeSpan, value);
    else return false;
    return true;
}

}  // namespace

// --- Logs -------------------------------------------------------------------

BalanceLogReqRp::BalanceLogReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent)
    : MemberFilterReqRp(BalanceLogReq::initial(now, member.mobile), parent) {}

void BalanceLogReqRp::setMemberKeyword(const QString& keyword) {
    // Written into the template as well, so a later reset keeps the keyword. Neither write
    // announces the request or loads the list.
    initialRequest().memberKeyword = keyword;
    current().memberKeyword = keyword;
}

void BalanceLogReqRp::reset() {
    // The empty writer leaves the template's values as they are. The loader runs only when no page
    // is loading; otherwise resetWith leaves a pending change and page 1 follows once the load
    // ends.
    resetWith([](BalanceLogReq&) {}, [](BalanceLogRp& l) { (void)l.fetch(); });
}

void BalanceLogReqRp::storeKey(const QString& key, const QVariant& value) { memberListStoreRange(current(), key, value); }

CreditLogReqRp::CreditLogReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent)
    : MemberFilterReqRp(CreditLogReq::initial(now, member.mobile), parent) {}

void CreditLogReqRp::reset() {
    resetWith([](CreditLogReq&) {}, [](CreditLogRp& l) { (void)l.fetch(); });
}

void CreditLogReqRp::storeKey(const QString& key, const QVariant& value) { memberListStoreRange(current(), key, value); }

// Filtered by the member's id, where the balance and credit logs pass the mobile number.
CouponLogReqRp::CouponLogReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent)
    : MemberFilterReqRp(CouponLogReq::initial(now, member.id), parent) {}

void CouponLogReqRp::reset() {
    resetWith([](CouponLogReq&) {}, [](CouponLogRp& l) { (void)l.fetch(); });
}

void CouponLogReqRp::storeKey(const QString& key, const QVariant& value) {
    CouponLogReq& q = current();
    if (memberListStoreRange(q, key, value)) return;
    // A key that matches nothing falls through and changes no field, though set still goes back to
    // page 1.
    if (key == u"couponType") memberListSetInt(q.couponType, value);
    else if (key == u"couponName") memberListSetText(q.couponName, value);
}

// The call holds its own share of the client, so the client lives at least until dropApi or the
// end of the list.
BalanceLogRp::BalanceLogRp(BalanceLogReqRp* req, std::shared_ptr<CustomerApi> api, QObject* parent)
    : MemberPagedListRp(req, [api](BalanceLogReq& q) { return api->balanceLogGet(q); }, parent) {
    // Without this link set and reset would change the request and load nothing. req must not be
    // null here, though the list later copes with a request that is gone.
    req->setList(this);
}

CouponLogRp::CouponLogRp(CouponLogReqRp* req, std::shared_ptr<CustomerApi> api, QObject* parent)
    : MemberPagedListRp(req, [api](CouponLogReq& q) { return api->couponLogGet(q); }, parent) {
    req->setList(this);
}

CreditLogRp::CreditLogRp(CreditLogReqRp* req, std::shared_ptr<CustomerApi> api, QObject* parent)
    : MemberPagedListRp(req, [api](CreditLogReq& q) { return api->creditLogGet(q); }, parent) {
    req->setList(this);
}

// --- Assets -----------------------------------------------------------------

MemberCouponListReqRp::MemberCouponListReqRp(const MemberSearchModel& member, QObject* parent)
    : MemberAssetReqRp(MemberCouponListReq::initial(member.id), &MemberCouponListReq::state, parent) {}

void MemberCouponListReqRp::beforeMemberChange() {
    // Paging is switched on again, since a coupon list read to its end would refuse the next load.
    if (list_) list_->setHasMore(true);
}

MemberCardManageListReqRp::MemberCardManageListReqRp(const MemberSearchModel& member, QObject* parent)
    : MemberAssetReqRp(MemberCardManageListReq::initial(member.id), &MemberCardManageListReq::canUse, parent) {}

MemberGiftManageListReqRp::MemberGiftManageListReqRp(const MemberSearchModel& member, QObject* parent)
    : MemberAssetReqRp(MemberGiftManageListReq::initial(member.id), &MemberGiftManageListReq::exchangeState,
                       parent) {}

MemberCouponListRp::MemberCouponListRp(MemberCouponListReqRp* req, std::shared_ptr<CustomerApi> api,
                                       QObject* parent)
    : MemberPagedListRp(req, [api](MemberCouponListReq& q) { return api->memberCouponListGet(q); }, parent) {
    req->setList(this);
}

Future<bool> MemberCouponListRp::reFetch() {
    // Both steps come before fetch: hasMore_ lets the load through, and page 1 makes the answer
    // replace the rows rather than append to them. The page is set in place, so the request is not
    // announced.
    hasMore_ = true;
    if (auto* req = request()) req->current().page = 1;
    return fetch();
}

void MemberCouponListRp::pageTaken(const MemberCouponListModel* data, bool) {
    // Taken from the answer of every page, not the first alone, and set to 0 when it is absent.
    // load calls this before it emits changed, so a watcher reads the counts together with their
    // rows.
    canUseCount = data ? data->canUseCount : 0;
    notUseCount = data ? data->notUseCount : 0;
    transferCount = data ? data->transferCount : 0;
}

MemberCardManageListRp::MemberCardManageListRp(MemberCardManageListReqRp* req, std::shared_ptr<CustomerApi> api,
                                               QObject* parent)
    : MemberOnePageListRp(req, [api](const MemberCardManageListReq& q) { return api->memberCardManageListGet(q); },
                          parent) {
    req->setList(this);
}

void MemberCardManageListRp::takeCounts(const MemberCardManageListModel* data) {
    canUseCount = data ? data->canUseCount : 0;
    expireCount = data ? data->expireCount : 0;
    deleteCount = data ? data->deleteCount : 0;
}

MemberGiftManageListRp::MemberGiftManageListRp(MemberGiftManageListReqRp* req, std::shared_ptr<CustomerApi> api,
                                               QObject* parent)
    : MemberOnePageListRp(req, [api](const MemberGiftManageListReq& q) { return api->memberGiftCardListGet(q); },
                          parent) {
    req->setList(this);
}

void MemberGiftManageListRp::takeCounts(const MemberGiftManageListModel* data) {
    canUseCount = data ? data->canUseCount : 0;
    notUseCount = data ? data->notUseCount : 0;
}

// --- Orders -----------------------------------------------------------------

namespace {

OrderListReq goodsOrderInitial(const MemberSearchModel& member, const QDateTime& now) {
    const MemberListPeriod period = memberListLast30Days(now);
    OrderListReq q;  // every coded filter starts at all (-999)
    q.time = period.time;
    q.timeSpan = period.timeSpan;
    q.timeType = 1;
    // No member (the store's own list): every member's orders.
    if (member.id > 0) q.memberId = member.id;
    q.noType = 1;
    q.storeId = 0;
    q.notCheckStoreId = true;
    q.orderNoMobile = QString();
    return q;
}

// The keys the member-card and gift-card filters share.
template <typename Req>
bool cardOrderStoreShared(Req& q, const QString& key, const QVariant& value) {
    if (memberListStoreRange(q, key, value)) return true;
    if (key == u"state") memberListSetInt(q.state, value);
    else if (key == u"orderChannel") memberListSetInt(q.orderChannel, value);
    else if (key == u"payType") memberListSetInt(q.payType, value);
    else if (key == u"orderNo") memberListSetText(q.orderNo, value);
    else if (key == u"keywords") memberListSetText(q.keywords, value);
    else if (key == u"memberInfo") memberListSetText(q.memberInfo, value);
    else if (key == u"timeType") memberListSetInt(q.timeType, value);
    else return false;
    return true;
}

// The rows of `id` take the state; the rows are announced again either way.
template <typename Row>
QList<Row> cardOrderPatched(QList<Row> rows, qint64 id, qint64 state) {
    // rows is a copy that shares its storage with the list's own until this loop detaches it, so
    // the held rows stay as they were until replaceRows swaps the result in.
    for (Row& row : rows)
        if (row.id == id) row.state = state;
    return rows;
}

}  // namespace

GoodsOrderListReqRp::GoodsOrderListReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent)
    : MemberFilterReqRp(goodsOrderInitial(member, now), parent) {}

void GoodsOrderListReqRp::reset(std::optional<qint64> orderType) {
    // The order type goes into the copy, not the template, so a later reset without one returns to
    // the template's type.
    resetWith([orderType](OrderListReq& q) { if (orderType) q.orderType = *orderType; },
              [](GoodsOrderListRp& l) { (void)l.fetch(); });
}

void GoodsOrderListReqRp::storeKey(const QString& key, const QVariant& value) {
    OrderListReq& q = current();
    if (memberListStoreRange(q, key, value)) return;
    // A null value clears the filters held as optional and leaves the plain ones as they were,
    // because the field's type picks the setter.
    if (key == u"state") memberListSetInt(q.state, value);
    else if (key == u"orderType") memberListSetInt(q.orderType, value);
    else if (key == u"orderChannel") memberListSetInt(q.orderChannel, value);
    else if (key == u"takeType") memberListSetInt(q.takeType, value);
    else if (key == u"deliveryType") memberListSetInt(q.deliveryType, value);
    else if (key == u"payType") memberListSetInt(q.payType, value);
    else if (key == u"orderNoMobile") memberListSetText(q.orderNoMobile, value);
}

StoredOrderListReqRp::StoredOrderListReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent)
    : MemberFilterReqRp(StoredOrderListReq::initial(now, member.mobile), parent) {}

void StoredOrderListReqRp::setMemberKeyword(const QString& keyword) {
    // The template takes the keyword too, unlike a set of the "memberKeyword" key, whose value the
    // next reset drops.
    initialRequest().memberKeyword = keyword;
    current().memberKeyword = keyword;
}

void StoredOrderListReqRp::reset(std::optional<QString> memberKeyword, std::optional<bool> notCheckStoreId,
                                 std::optional<qint64> storeCashierChannel) {
    // The captured references stay valid because resetWith runs the writer before it returns. An
    // argument left out keeps the template's value, and none of the three is written to the
    // template.
    resetWith([&](StoredOrderListReq& q) {
            if (memberKeyword) q.memberKeyword = *memberKeyword;
            if (notCheckStoreId) q.notCheckStoreId = *notCheckStoreId;
            if (storeCashierChannel) q.storeCashierChannel = *storeCashierChannel;
        },
        [](StoredOrderListRp& l) { (void)l.fetch(); });
}

void StoredOrderListReqRp::storeKey(const QString& key, const QVariant& value) {
    StoredOrderListReq& q = current();
    if (memberListStoreRange(q, key, value)) return;
    if (key == u"state") memberListSetInt(q.state, value);
    else if (key == u"payType") memberListSetInt(q.payType, value);
    else if (key == u"channel") memberListSetInt(q.channel, value);
    else if (key == u"orderNo") memberListSetText(q.orderNo, value);
    else if (key == u"memberKeyword") memberListSetText(q.memberKeyword, value);
    else if (key == u"notCheckStoreId") memberListSetFlag(q.notCheckStoreId, value);
    else if (key == u"storeId") memberListSetInt(q.storeId, value);
    else if (key == u"storeCashierChannel") memberListSetInt(q.storeCashierChannel, value);
}

void MemberCardOrderListReqRp::storeKey(const QString& key, const QVariant& value) {
    MemberCardOrderListReq& q = current();
    if (cardOrderStoreShared(q, key, value)) return;
    if (key == u"getType") memberListSetInt(q.getType, value);
    else if (key == u"title") memberListSetText(q.title, value);
    else if (key == u"cardNo") memberListSetText(q.cardNo, value);
}

void GiftCardOrderListReqRp::storeKey(const QString& key, const QVariant& value) {
    GiftCardOrderListReq& q = current();
    if (cardOrderStoreShared(q, key, value)) return;
    if (key == u"giftType") memberListSetInt(q.giftType, value);
}

GoodsOrderListRp::GoodsOrderListRp(GoodsOrderListReqRp* req, std::shared_ptr<OrderApi> api, QObject* parent)
    : MemberPagedListRp(
          req,
          [api = api ? std::move(api) : std::make_shared<OrderApi>()](OrderListReq& q) {
              // envelopeOutcome adapts the order client's answer to the outcome type that load
              // expects. The client is chosen once, when the call is built, so every page goes
              // through the same one.
              return envelopeOutcome(api->orderListGetV2(q));
          },
          parent) {
    req->setList(this);
}

Future<bool> GoodsOrderListRp::fetch(std::optional<qint64> orderType) {
    // Written into the current request in place, before load reads it, and kept there even when
    // load answers false at once.
    if (orderType && request()) request()->current().orderType = *orderType;
    return load();
}

Future<bool> GoodsOrderListRp::reFetch(qint64 orderType) {
    hasMore_ = true;
    if (request()) request()->current().page = 1;
    return fetch(orderType);
}

StoredOrderListRp::StoredOrderListRp(StoredOrderListReqRp* req, StoredOrderDetailRp* detail,
                                     std::shared_ptr<CustomerApi> api, QObject* parent)
    : MemberPagedListRp(req, [api](StoredOrderListReq& q) { return api->storedOrderListGet(q); }, parent),
      detail_(detail) {
    req->setList(this);
}

Future<bool> StoredOrderListRp::fetch(bool selectFirstOnRefresh) {
    // Kept for the answer of this load only; a load refused at once leaves it.
    if (!loading_) selectFirst_ = selectFirstOnRefresh;
    return load();
}

Future<bool> StoredOrderListRp::reFetch() {
    hasMore_ = true;
    if (request()) request()->current().page = 1;
    return fetch(false);
}

void StoredOrderListRp::pageTaken(const StoredOrderListModel* data, bool firstPage) {
    // Later pages only add rows, so the payment list and the open detail stay with page 1.
    if (!firstPage) return;
    customPaymentList_ = data ? data->customPaymentList : QList<StoredOrderCustomPaymentItem>();
    if (!detail_) return;
    // The rows are already in, so an absent answer shows as an empty list and clears the detail.
    // With selectFirst_ set and rows 31 and 30, the detail of order 31 is asked for.
    if (state().isEmpty()) detail_->clear();
    else if (selectFirst_) (void)detail_->fetch(state().first().id);
}

// req_ keeps the request under its own type, because request() returns the base type, which has no
// selectFirst.
MemberCardOrderListRp::MemberCardOrderListRp(MemberCardOrderListReqRp* req, MemberCardOrderDetailRp* detail,
                                             std::shared_ptr<CustomerApi> api, QObject* parent)
    : MemberPagedListRp(req, [api](MemberCardOrderListReq& q) { return api->memberCardOrderListGet(q); }, parent),
      req_(req), detail_(detail) {
    req->setList(this);
    // Lets the detail patch its row here. The detail may be null, and the list then works without
    // one.
    if (detail) detail->setList(this);
}

Future<bool> MemberCardOrderListRp::fetch(bool selectFirstOnRefresh) {
    // The flag is read when the answer arrives, so a call made during a load must not change it
    // for the load already under way.
    if (!loading_) selectFirst_ = selectFirstOnRefresh;
    return load();
}

Future<bool> MemberCardOrderListRp::reFetch() {
    hasMore_ = true;
    if (request()) request()->current().page = 1;
    return fetch(false);
}

// Called from the detail's fetch with updateLs, so an operated order changes its row without a
// reload that would drop the later pages.
void MemberCardOrderListRp::orderUpdate(qint64 id, qint64 state) { replaceRows(cardOrderPatched(rows(), id, state)); }

// A load begun by a filter change goes through fetch, so it takes the request's selectFirst rather
// than the flag of the load before. When a pending change runs, loading_ is already false, so
// fetch accepts the new flag.
void MemberCardOrderListRp::startFetch() { (void)fetch(req_ && req_->selectFirst()); }

void MemberCardOrderListRp::pageTaken(const MemberCardOrderListModel*, bool firstPage) {
    if (!firstPage || !detail_) return;
    // state() holds the new rows here, but the list has not emitted changed yet: the detail is
    // cleared or asked for before the list's watchers hear of the page.
    if (state().isEmpty()) detail_->clear();
    else if (selectFirst_) (void)detail_->fetch(state().first().id);
}

GiftCardOrderListRp::GiftCardOrderListRp(GiftCardOrderListReqRp* req, GiftCardOrderDetailRp* detail,
                                         std::shared_ptr<CustomerApi> api, QObject* parent)
    : MemberPagedListRp(req, [api](GiftCardOrderListReq& q) { return api->giftCardOrderListGet(q); }, parent),
      req_(req), detail_(detail) {
    req->setList(this);
    if (detail) detail->setList(this);
}

Future<bool> GiftCardOrderListRp::fetch(bool selectFirstOnRefresh) {
    if (!loading_) selectFirst_ = selectFirstOnRefresh;
    return load();
}

// Starts at page 1 with the filters kept and without opening the first row, even where the
// request's selectFirst would ask for it.
Future<bool> GiftCardOrderListRp::reFetch() {
    hasMore_ = true;
    if (request()) request()->current().page = 1;
    return fetch(false);
}

// replaceRows emits changed but leaves the page and hasMore_ alone, so paging goes on from where
// it was after a patch.
void GiftCardOrderListRp::orderUpdate(qint64 id, qint64 state) { replaceRows(cardOrderPatched(rows(), id, state)); }

void GiftCardOrderListRp::startFetch() { (void)fetch(req_ && req_->selectFirst()); }

void GiftCardOrderListRp::pageTaken(const GiftCardOrderListModel*, bool firstPage) {
    if (!firstPage || !detail_) return;
    if (state().isEmpty()) detail_->clear();
    else if (selectFirst_) (void)detail_->fetch(state().first().id);
}

// --- Pairs --------------------------------------------------------------------

BalanceLogLists::BalanceLogLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                                 std::shared_ptr<CustomerApi> api) {
    // The request comes first because the list's constructor calls setList on it. Both get owner
    // as their parent, so the pair's pointers last only as long as owner keeps the objects.
    req = new BalanceLogReqRp(member, now, owner);
    list = new BalanceLogRp(req, std::move(api), owner);
}

CouponLogLists::CouponLogLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                               std::shared_ptr<CustomerApi> api) {
    req = new CouponLogReqRp(member, now, owner);
    list = new CouponLogRp(req, std::move(api), owner);
}

CreditLogLists::CreditLogLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                               std::shared_ptr<CustomerApi> api) {
    req = new CreditLogReqRp(member, now, owner);
    list = new CreditLogRp(req, std::move(api), owner);
}

MemberCouponLists::MemberCouponLists(const MemberSearchModel& member, QObject* owner,
                                     std::shared_ptr<CustomerApi> api) {
    // No time is passed: the asset requests start from the member's id alone.
    req = new MemberCouponListReqRp(member, owner);
    list = new MemberCouponListRp(req, std::move(api), owner);
}

MemberCardManageLists::MemberCardManageLists(const MemberSearchModel& member, QObject* owner,
                                             std::shared_ptr<CustomerApi> api) {
    req = new MemberCardManageListReqRp(member, owner);
    list = new MemberCardManageListRp(req, std::move(api), owner);
}

MemberGiftManageLists::MemberGiftManageLists(const MemberSearchModel& member, QObject* owner,
                                             std::shared_ptr<CustomerApi> api) {
    req = new MemberGiftManageListReqRp(member, owner);
    list = new MemberGiftManageListRp(req, std::move(api), owner);
}

GoodsOrderLists::GoodsOrderLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                                 std::shared_ptr<OrderApi> api) {
    req = new GoodsOrderListReqRp(member, now, owner);
    // A null api is accepted here: the goods list then makes its own OrderApi.
    list = new GoodsOrderListRp(req, std::move(api), owner);
}

StoredOrderLists::StoredOrderLists(const MemberSearchModel& member, const QDateTime& now, StoredOrderDetailRp* detail,
                                   QObject* owner, std::shared_ptr<CustomerApi> api) {
    req = new StoredOrderListReqRp(member, now, owner);
    list = new StoredOrderListRp(req, detail, std::move(api), owner);
}

MemberCardOrderLists::MemberCardOrderLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                                           std::shared_ptr<CustomerApi> api) {
    // The detail takes a copy of api and the list the original, so the move has to stay last. Both
    // then use one client, yet dropApi on one leaves the other's share in place.
    detail = new MemberCardOrderDetailRp(api, owner);
    req = new MemberCardOrderListReqRp(member, now, owner);
    list = new MemberCardOrderListRp(req, detail, std::move(api), owner);
}

GiftCardOrderLists::GiftCardOrderLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                                       std::shared_ptr<CustomerApi> api) {
    // Built before the list, whose constructor registers itself with the detail for the row
    // patches.
    detail = new GiftCardOrderDetailRp(api, owner);
    req = new GiftCardOrderListReqRp(member, now, owner);
    list = new GiftCardOrderListRp(req, detail, std::move(api), owner);
}

}  // namespace kelo
