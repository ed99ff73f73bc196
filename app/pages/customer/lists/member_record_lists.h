#pragma once
// The record lists of the member shown on the customer page, by kind:
//   - the logs: balance, coupon use and points (date range and filters);
//   - the assets: the member's coupons (paged), bound member cards and gift
//     cards (one page of 20), each with the per-tab counts of the last answer;
//   - the orders: goods, top-up, member-card and gift-card orders. A first
//     page of top-up, member-card or gift-card orders also shows its first
//     order's detail (when asked) or clears the detail when it is empty.
//
// A request holder takes the member when it is made (the record tabs make
// their holders for the member they show) and the moment that fixes its
// 30-day range; a reset returns to that range, not to the current day.
// Each list holds its own client; the holder that owns both ends them.
//
//   BalanceLogLists logs(member, kelo::Clock::now(), this);
//   logs.req->set(u"time"_s, text);   // page 1 again with the new range
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/lists/member_list_rp.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/order/models/order_list_models.h"

#include <memory>

namespace kelo {

class OrderApi;

// --- Logs -------------------------------------------------------------------

class BalanceLogRp;
class CouponLogRp;
class CreditLogRp;

// The keys "time" and "timeSpan".
class BalanceLogReqRp : public MemberFilterReqRp<BalanceLogReq, BalanceLogRp> {
public:
    BalanceLogReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent = nullptr);
    // The member of the template and of the current request, in place:
    // nothing announced, nothing loaded.
    void setMemberKeyword(const QString& keyword);
    // The template request again, page 1, and a load.
    void reset();

protected:
    void storeKey(const QString& key, const QVariant& value) override;
};

class CreditLogReqRp : public MemberFilterReqRp<CreditLogReq, CreditLogRp> {
public:
    CreditLogReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent = nullptr);
    void reset();

protected:
    void storeKey(const QString& key, const QVariant& value) override;
};

// The keys "time", "timeSpan", "couponType" and "couponName".
class CouponLogReqRp : public MemberFilterReqRp<CouponLogReq, CouponLogRp> {
public:
    CouponLogReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent = nullptr);
    void reset();

protected:
    void storeKey(const QString& key, const QVariant& value) override;
};

class BalanceLogRp : public MemberPagedListRp<BalanceLogReq, BaseApiModelEx<BalanceLogModel>> {
public:
    BalanceLogRp(BalanceLogReqRp* req, std::shared_ptr<CustomerApi> api, QObject* parent = nullptr);
};
class CouponLogRp : public MemberPagedListRp<CouponLogReq, BaseApiModelEx<CouponLogModel>> {
public:
    CouponLogRp(CouponLogReqRp* req, std::shared_ptr<CustomerApi> api, QObject* parent = nullptr);
};
class CreditLogRp : public MemberPagedListRp<CreditLogReq, BaseApiModelEx<CreditLogModel>> {
public:
    CreditLogRp(CreditLogReqRp* req, std::shared_ptr<CustomerApi> api, QObject* parent = nullptr);
};

// --- Assets -----------------------------------------------------------------

class MemberCouponListRp;
class MemberCardManageListRp;
class MemberGiftManageListRp;

// The tab filter of an asset dialog: coupons `state` (0 unused, 1 expired,
// 2 gifted), cards `canUse` (1 valid, 0 expired, 2 deleted), gift cards
// `exchangeState` (0 unredeemed, 1 redeemed).
template <typename Req, typename List>
class MemberAssetReqRp : public MemberListReqRp<Req> {
public:
    MemberAssetReqRp(Req initial, qint64 Req::*tab, QObject* parent)
        : MemberListReqRp<Req>(std::move(initial), parent), tab_(tab) {}
    void setList(List* list) { list_ = list; }
    // The dialog's member, page 1, announced; nothing loaded.
    void setMemberId(qint64 id) {
        beforeMemberChange();
        this->current().page = 1;
        this->current().memberId = id;
        this->forceUpdate();
    }
    // Another tab (or the same again): page 1 and a load.
    void set(qint64 value) {
        this->current().page = 1;
        this->current().*tab_ = value;
        this->forceUpdate();
        if (list_) list_->fetchAfterChange();
    }

protected:
    virtual void beforeMemberChange() {}
    qint64 Req::*tab_;
    QPointer<List> list_;
};

class MemberCouponListReqRp : public MemberAssetReqRp<MemberCouponListReq, MemberCouponListRp> {
public:
    MemberCouponListReqRp(const MemberSearchModel& member, QObject* parent = nullptr);

protected:
    void beforeMemberChange() override;
};
class MemberCardManageListReqRp : public MemberAssetReqRp<MemberCardManageListReq, MemberCardManageListRp> {
public:
    MemberCardManageListReqRp(const MemberSearchModel& member, QObject* parent = nullptr);
};
class MemberGiftManageListReqRp : public MemberAssetReqRp<MemberGiftManageListReq, MemberGiftManageListRp> {
public:
    MemberGiftManageListReqRp(const MemberSearchModel& member, QObject* parent = nullptr);
};

// The member's coupons, paged, with the three tab counts.
class MemberCouponListRp : public MemberPagedListRp<MemberCouponListReq, BaseApiModelEx<MemberCouponListModel>> {
public:
    MemberCouponListRp(MemberCouponListReqRp* req, std::shared_ptr<CustomerApi> api, QObject* parent = nullptr);
    // Page 1 again after an operation on the coupons.
    Future<bool> reFetch();
    qint64 canUseCount = 0;
    qint64 notUseCount = 0;
    qint64 transferCount = 0;

protected:
    void pageTaken(const MemberCouponListModel* data, bool firstPage) override;
};

// A list of one page of 20, the counts beside it; no paging.
template <typename Req, typename Envelope>
class MemberOnePageListRp : public MemberListBase {
public:
    using Model = typename decltype(Envelope::data)::value_type;
    using Row = typename decltype(Model::list)::value_type;
    using Call = std::function<Future<ApiOutcome<Envelope>>(const Req&)>;

    MemberOnePageListRp(MemberListReqRp<Req>* req, Call call, QObject* parent)
        : MemberListBase(parent), req_(req), call_(std::move(call)) {}
    const QList<Row>& state() const { return rows_; }
    void dropApi() { call_ = nullptr; }

    Future<bool> fetch() {
        if (loading_ || !req_) return Future<bool>::ready(false);
        loading_ = true;
        Promise<bool> done;
        auto finish = [this, done](const Envelope* reply) {
            const Model* data = reply && reply->data ? &*reply->data : nullptr;
            rows_ = data ? data->list : QList<Row>();
            takeCounts(data);
            loading_ = false;
            emit changed();
            done.resolve(reply && reply->code == 0);
            runPendingChange();
        };
        if (!call_) {
            finish(nullptr);
            return done.future();
        }
        call_(req_->current()).then(this, [this, finish](const ApiOutcome<Envelope>& r) {
            finish(call_ ? r.answer() : nullptr);
        });
        return done.future();
    }
    // Page 1 again (every load is page 1) after an operation on the assets.
    Future<bool> reFetch() {
        if (req_) req_->current().page = 1;
        return fetch();
    }

protected:
    void startFetch() override { (void)fetch(); }
    virtual void takeCounts(const Model* data) = 0;

private:
    QPointer<MemberListReqRp<Req>> req_;
    Call call_;
    QList<Row> rows_;
};

class MemberCardManageListRp
    : public MemberOnePageListRp<MemberCardManageListReq, BaseApiModelEx<MemberCardManageListModel>> {
public:
    MemberCardManageListRp(MemberCardManageListReqRp* req, std::shared_ptr<CustomerApi> api,
                           QObject* parent = nullptr);
    qint64 canUseCount = 0;
    qint64 expireCount = 0;
    qint64 deleteCount = 0;

protected:
    void takeCounts(const MemberCardManageListModel* data) override;
};

class MemberGiftManageListRp
    : public MemberOnePageListRp<MemberGiftManageListReq, BaseApiModelEx<MemberGiftManageListModel>> {
public:
    MemberGiftManageListRp(MemberGiftManageListReqRp* req, std::shared_ptr<CustomerApi> api,
                           QObject* parent = nullptr);
    qint64 canUseCount = 0;
    qint64 notUseCount = 0;

protected:
    void takeCounts(const MemberGiftManageListModel* data) override;
};

// --- Orders -----------------------------------------------------------------

class GoodsOrderListRp;
class StoredOrderListRp;
class MemberCardOrderListRp;
class GiftCardOrderListRp;

// The member's goods orders of every type and store: the member by id, the
// order type that reFetch or fetch wrote staying in place until a reset.
class GoodsOrderListReqRp : public MemberFilterReqRp<OrderListReq, GoodsOrderListRp> {
public:
    GoodsOrderListReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent = nullptr);
    // The template again (all order types unless one is given) and a load.
    void reset(std::optional<qint64> orderType = std::nullopt);

protected:
    void storeKey(const QString& key, const QVariant& value) override;
};

class StoredOrderListReqRp : public MemberFilterReqRp<StoredOrderListReq, StoredOrderListRp> {
public:
    StoredOrderListReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent = nullptr);
    void setMemberKeyword(const QString& keyword);
    // The template again with the given keys written over it, and a load
    // that shows its first order.
    void reset(std::optional<QString> memberKeyword = std::nullopt, std::optional<bool> notCheckStoreId = std::nullopt,
               std::optional<qint64> storeCashierChannel = std::nullopt);

protected:
    void storeKey(const QString& key, const QVariant& value) override;
};

// The card and gift-card order filters: the member's template, and a reset
// whose `selectFirst` holds for the loads of later filter changes too.
template <typename Req, typename List>
class CardOrderFilterReqRp : public MemberFilterReqRp<Req, List> {
public:
    CardOrderFilterReqRp(const MemberSearchModel& member, const QDateTime& now, QObject* parent = nullptr)
        : MemberFilterReqRp<Req, List>(Req::initial(now, member.mobile), parent) {}
    // The template again (the member filter given, "" for all members), and a load.
    void reset(std::optional<QString> memberInfo = std::nullopt, bool selectFirst = false) {
        selectFirst_ = selectFirst;
        this->resetWith([&](Req& q) { if (memberInfo) q.memberInfo = *memberInfo; },
                        [selectFirst](List& l) { (void)l.fetch(selectFirst); });
    }
    bool selectFirst() const { return selectFirst_; }

private:
    bool selectFirst_ = false;
};

class MemberCardOrderListReqRp : public CardOrderFilterReqRp<MemberCardOrderListReq, MemberCardOrderListRp> {
public:
    using CardOrderFilterReqRp::CardOrderFilterReqRp;

protected:
    void storeKey(const QString& key, const QVariant& value) override;
};

class GiftCardOrderListReqRp : public CardOrderFilterReqRp<GiftCardOrderListReq, GiftCardOrderListRp> {
public:
    using CardOrderFilterReqRp::CardOrderFilterReqRp;

protected:
    void storeKey(const QString& key, const QVariant& value) override;
};

class GoodsOrderListRp : public MemberPagedListRp<OrderListReq, OrderListInterface> {
public:
    GoodsOrderListRp(GoodsOrderListReqRp* req, std::shared_ptr<OrderApi> api, QObject* parent = nullptr);
    // With an order type, it is written into the request first.
    Future<bool> fetch(std::optional<qint64> orderType = std::nullopt);
    // Page 1 of the given order type.
    Future<bool> reFetch(qint64 orderType);
};

// The top-up orders; a first page keeps the store's custom pay methods.
class StoredOrderListRp : public MemberPagedListRp<StoredOrderListReq, BaseApiModelEx<StoredOrderListModel>> {
public:
    StoredOrderListRp(StoredOrderListReqRp* req, StoredOrderDetailRp* detail, std::shared_ptr<CustomerApi> api,
                      QObject* parent = nullptr);
    Future<bool> fetch(bool selectFirstOnRefresh = true);
    Future<bool> reFetch();
    const QList<StoredOrderCustomPaymentItem>& customPaymentList() const { return customPaymentList_; }

protected:
    void startFetch() override { (void)fetch(); }
    void pageTaken(const StoredOrderListModel* data, bool firstPage) override;

private:
    QPointer<StoredOrderDetailRp> detail_;
    QList<StoredOrderCustomPaymentItem> customPaymentList_;
    bool selectFirst_ = true;
};

class MemberCardOrderListRp
    : public MemberPagedListRp<MemberCardOrderListReq, BaseApiModelEx<MemberCardOrderListModel>> {
public:
    MemberCardOrderListRp(MemberCardOrderListReqRp* req, MemberCardOrderDetailRp* detail,
                          std::shared_ptr<CustomerApi> api, QObject* parent = nullptr);
    Future<bool> fetch(bool selectFirstOnRefresh = false);
    Future<bool> reFetch();
    // The state of the rows of `id`, the rows announced again.
    void orderUpdate(qint64 id, qint64 state);

protected:
    void startFetch() override;
    void pageTaken(const MemberCardOrderListModel* data, bool firstPage) override;

private:
    QPointer<MemberCardOrderListReqRp> req_;
    QPointer<MemberCardOrderDetailRp> detail_;
    bool selectFirst_ = false;
};

class GiftCardOrderListRp : public MemberPagedListRp<GiftCardOrderListReq, BaseApiModelEx<GiftCardOrderListModel>> {
public:
    GiftCardOrderListRp(GiftCardOrderListReqRp* req, GiftCardOrderDetailRp* detail,
                        std::shared_ptr<CustomerApi> api, QObject* parent = nullptr);
    Future<bool> fetch(bool selectFirstOnRefresh = false);
    Future<bool> reFetch();
    void orderUpdate(qint64 id, qint64 state);

protected:
    void startFetch() override;
    void pageTaken(const GiftCardOrderListModel* data, bool firstPage) override;

private:
    QPointer<GiftCardOrderListReqRp> req_;
    QPointer<GiftCardOrderDetailRp> detail_;
    bool selectFirst_ = false;
};

// --- Pairs --------------------------------------------------------------------

// A request and its list made together and ended together (the record tab or
// dialog that shows them owns the pair).
template <typename Req, typename List>
struct MemberListPair {
    Req* req = nullptr;
    List* list = nullptr;
};

struct BalanceLogLists : MemberListPair<BalanceLogReqRp, BalanceLogRp> {
    BalanceLogLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                    std::shared_ptr<CustomerApi> api = std::make_shared<CustomerApi>());
};
struct CouponLogLists : MemberListPair<CouponLogReqRp, CouponLogRp> {
    CouponLogLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                   std::shared_ptr<CustomerApi> api = std::make_shared<CustomerApi>());
};
struct CreditLogLists : MemberListPair<CreditLogReqRp, CreditLogRp> {
    CreditLogLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                   std::shared_ptr<CustomerApi> api = std::make_shared<CustomerApi>());
};
struct MemberCouponLists : MemberListPair<MemberCouponListReqRp, MemberCouponListRp> {
    MemberCouponLists(const MemberSearchModel& member, QObject* owner,
                      std::shared_ptr<CustomerApi> api = std::make_shared<CustomerApi>());
};
struct MemberCardManageLists : MemberListPair<MemberCardManageListReqRp, MemberCardManageListRp> {
    MemberCardManageLists(const MemberSearchModel& member, QObject* owner,
                          std::shared_ptr<CustomerApi> api = std::make_shared<CustomerApi>());
};
struct MemberGiftManageLists : MemberListPair<MemberGiftManageListReqRp, MemberGiftManageListRp> {
    MemberGiftManageLists(const MemberSearchModel& member, QObject* owner,
                          std::shared_ptr<CustomerApi> api = std::make_shared<CustomerApi>());
};
struct GoodsOrderLists : MemberListPair<GoodsOrderListReqRp, GoodsOrderListRp> {
    GoodsOrderLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                    std::shared_ptr<OrderApi> api = nullptr);
};
// The order pairs with their detail holder.
struct StoredOrderLists : MemberListPair<StoredOrderListReqRp, StoredOrderListRp> {
    StoredOrderLists(const MemberSearchModel& member, const QDateTime& now, StoredOrderDetailRp* detail,
                     QObject* owner, std::shared_ptr<CustomerApi> api = std::make_shared<CustomerApi>());
};
struct MemberCardOrderLists : MemberListPair<MemberCardOrderListReqRp, MemberCardOrderListRp> {
    MemberCardOrderDetailRp* detail = nullptr;
    MemberCardOrderLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                         std::shared_ptr<CustomerApi> api = std::make_shared<CustomerApi>());
};
struct GiftCardOrderLists : MemberListPair<GiftCardOrderListReqRp, GiftCardOrderListRp> {
    GiftCardOrderDetailRp* detail = nullptr;
    GiftCardOrderLists(const MemberSearchModel& member, const QDateTime& now, QObject* owner,
                       std::shared_ptr<CustomerApi> api = std::make_shared<CustomerApi>());
};

}  // namespace kelo
