// The store's member order pages: a top-up order refunded from the
// stored-value tab. The refunded ids are kept in the "memberOrders" area, so
// the order lists and details read them back as refunded; a second refund of
// the same order is refused as the back-end does.
#include "demo_store.h"

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {
constexpr QStringView kArea = u"memberOrders";
constexpr QStringView kStoredRefunded = u"storedRefunded";
}  // namespace

bool demoStoredOrderRefunded(DemoStore& store, qint64 id) {
    const Json* ids = store.area(kArea).find(kStoredRefunded);
    if (!ids) return false;
    for (const Json& v : ids->toArray())
        if (v.toInt() == id) return true;
    return false;
}

void installMemberOrderRules(DemoStore& store) {
    DemoStore* s = &store;
    store.on("POST", u"api/member/v1/balance/refund"_s, [s](const fixture::RecordedRequest& r) {
        const auto body = r.bodyJson();
        const qint64 id = body ? (*body)[u"id"].toInt() : 0;
        if (!demoStoredOrderKnown(id)) return DemoStore::refuse(100404, u"订单不存在"_s);
        if (demoStoredOrderRefunded(*s, id) || demoStoredOrderSeededState(id) != 1)
            return DemoStore::refuse(100400, u"订单已退款"_s);
        Json& area = s->area(kArea);
        if (!area.find(kStoredRefunded)) area.set(kStoredRefunded.toString(), Json::array());
        area.find(kStoredRefunded)->toArray().push_back(Json(id));
        s->changed();
        return DemoStore::ok();
    });
}

}  // namespace kelo::demo
