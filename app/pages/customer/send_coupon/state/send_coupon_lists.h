#pragma once
// The brand coupons of the coupon-sending page: the filter (name, kind,
// validity type, store) with its page, the coupons loaded so far, and the
// cashier's marks with the quantities to send.
//
// The list pages like the member record lists: page 1 replaces the coupons,
// a later page appends them, more pages exist while page × pageSize is
// below the answer's count, and a failed or unreadable answer counts as an
// empty page with a count of 0 (paging stops until the next search). Every
// coupon received starts with the quantity 1. A filter change, Search or
// Reset made while a page loads is not lost: page 1 of the new filter loads
// once that load ends.
//
//   auto* req = new SendCouponListReqRp(this);
//   auto* list = new SendCouponListRp(req, std::make_shared<SendCouponApi>(), this);
//   list->fetch();                          // page 1
//   req->set(u"couponType"_s, 2);           // page 1 of the discount coupons
//   SendCouponMarks marks; marks.toggle(601, list->state());
//   Json::Object body = marks.body(memberId, list->state());
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/lists/member_list_rp.h"
#include "pages/customer/send_coupon/apis/send_coupon_models.h"
#include "request/models/base_api_model.h"
#include "utils/json/json.h"

#include <QList>
#include <QSet>

#include <memory>

namespace kelo {

class SendCouponApi;
class SendCouponListRp;

class SendCouponListReqRp : public MemberFilterReqRp<CouponListReq, SendCouponListRp> {
public:
    // Starts from all kinds, all validity types, every store, page 1 of 20.
    explicit SendCouponListReqRp(QObject* parent = nullptr);
    // The initial filter again, page 1 loaded, the reset counter raised.
    void reset();

protected:
    // "name" (a text), "couponType", "effective", "storeId" (integers).
    void storeKey(const QString& key, const QVariant& value) override;
};

class SendCouponListRp : public MemberPagedListRp<CouponListReq, BaseApiModelEx<CouponInfoResp>> {
public:
    SendCouponListRp(SendCouponListReqRp* req, std::shared_ptr<SendCouponApi> api, QObject* parent = nullptr);

    // The total count of the last answer (0 after a failed one).
    qint64 count() const { return count_; }
    // Search: page 1 of the request as it stands, the name typed but not
    // submitted included; true when the answer's code was 0.
    Future<bool> reFetch();
    // The quantity of the loaded coupon `id`; in place and unannounced, so
    // the field that typed it keeps its focus and no row is built again.
    void listUpdate(qint64 id, qint64 total);
    // The quantity of a loaded coupon (1 when none is set).
    qint64 totalOf(qint64 id) const;

protected:
    void pageTaken(const CouponInfoResp* data, bool firstPage) override;

private:
    qint64 count_ = 0;
};

// The coupons the cashier marked, by id. Marks outlive filter changes; only
// the coupons loaded now are counted and sent, so the count always matches
// what Confirm sends.
class SendCouponMarks {
public:
    bool isMarked(qint64 id) const { return ids_.contains(id); }
    // Unmarks a marked coupon, marks another.
    void toggle(qint64 id);
    // Every loaded coupon marked, or, when they all are, none.
    void toggleAll(const QList<AssistantCouponListItem>& loaded);
    // At least one coupon is loaded and every one is marked.
    bool allMarked(const QList<AssistantCouponListItem>& loaded) const;
    // The marked coupons among those loaded.
    int count(const QList<AssistantCouponListItem>& loaded) const;
    // {"memberId", "coupons": [{"couponId", "total"}]}: the marked loaded
    // coupons in list order.
    Json::Object body(qint64 memberId, const QList<AssistantCouponListItem>& loaded) const;
    void clear() { ids_.clear(); }

private:
    QSet<qint64> ids_;
};

}  // namespace kelo
