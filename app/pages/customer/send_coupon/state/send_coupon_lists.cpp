/*
 * Keeps the filter request, the paged coupon list and the marked ids of the coupon-sending page. A
 * filter key is written into the current request, which the list sends through the API; each
 * answer then passes through pageTaken, where the new rows get their quantity. The marks hold ids
 * only and are matched against the rows handed in at each call, so count and body agree when both
 * get the same list.
 */
#include "pages/customer/send_coupon/state/send_coupon_lists.h"

#include "pages/customer/send_coupon/apis/send_coupon_api.h"

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

SendCouponListReqRp::SendCouponListReqRp(QObject* parent)
    : MemberFilterReqRp(CouponListReq::forCouponSending(), parent) {}

void SendCouponListReqRp::reset() {
    resetWith([](CouponListReq&) {}, [](SendCouponListRp& l) { (void)l.fetch(); });
}

void SendCouponListReqRp::storeKey(const QString& key, const QVariant& value) {
    CouponListReq& q = current();
    if (key == u"name") memberListSetText(q.name, value);
    else if (key == u"couponType") memberListSetInt(q.couponType, value);
    else if (key == u"effective") memberListSetInt(q.effective, value);
    else if (key == u"storeId") memberListSetInt(q.storeId, value);
}

SendCouponListRp::SendCouponListRp(SendCouponListReqRp* req, std::shared_ptr<SendCouponApi> api, QObject* parent)
    : MemberPagedListRp(req, [api](CouponListReq& q) { return api->couponListGet(q); }, parent) {
    req->setList(this);
}

Future<bool> SendCouponListRp::reFetch() {
    if (loading()) {
        // Page 1 of this search once the running load ends.
        fetchAfterChange();
        return Future<bool>::ready(false);
    }
    // fetch() loads nothing once the last page is in, so the flag goes up first; otherwise a
    // search after the end of the list would send no request.
    setHasMore(true);
    if (request()) request()->current().page = 1;
    return fetch();
}

void SendCouponListRp::pageTaken(const CouponInfoResp* data, bool firstPage) {
    count_ = data ? data->count : 0;
    if (!data) return;
    QList<AssistantCouponListItem>& all = rows();
    // The new rows already stand at the end of rows(): with 25 rows after a page of 5, from is 20,
    // and rows 0 to 19 keep their typed quantities.
    const qsizetype from = firstPage ? 0 : all.size() - data->list.size();
    for (qsizetype i = std::max<qsizetype>(0, from); i < all.size(); ++i) all[i].total = 1;
}

void SendCouponListRp::listUpdate(qint64 id, qint64 total) {
    for (AssistantCouponListItem& c : rows())
        if (c.id == id) c.total = total;
}

qint64 SendCouponListRp::totalOf(qint64 id) const {
    for (const AssistantCouponListItem& c : state())
        if (c.id == id) return c.total.value_or(1);
    return 1;
}

void SendCouponMarks::toggle(qint64 id) {
    if (!ids_.remove(id)) ids_.insert(id);
}

void SendCouponMarks::toggleAll(const QList<AssistantCouponListItem>& loaded) {
    const bool unmark = allMarked(loaded);
    for (const AssistantCouponListItem& c : loaded) {
        if (unmark) ids_.remove(c.id);
        else ids_.insert(c.id);
    }
}

bool SendCouponMarks::allMarked(const QList<AssistantCouponListItem>& loaded) const {
    // Without this, an empty list would pass the loop and count as fully marked.
    if (loaded.isEmpty()) return false;
    for (const AssistantCouponListItem& c : loaded)
        if (!ids_.contains(c.id)) return false;
    return true;
}

int SendCouponMarks::count(const QList<AssistantCouponListItem>& loaded) const {
    int n = 0;
    for (const AssistantCouponListItem& c : loaded)
        if (ids_.contains(c.id)) ++n;
    return n;
}

Json::Object SendCouponMarks::body(qint64 memberId, const QList<AssistantCouponListItem>& loaded) const {
    Json::Array coupons;
    // A total of 0 goes out as 0; only an unset one becomes 1.
    for (const AssistantCouponListItem& c : loaded)
        if (ids_.contains(c.id))
            coupons.push_back(Json::object({{u"couponId"_s, c.id}, {u"total"_s, c.total.value_or(1)}}));
    return Json::Object{{u"memberId"_s, Json(memberId)}, {u"coupons"_s, Json(std::move(coupons))}};
}

}  // namespace kelo
