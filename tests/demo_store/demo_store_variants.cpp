// Stores that differ from the seed's by one setting of the back-end, each
// seen by an account of its own, so the states the seed's store never shows
// can be tried without changing what the other accounts see:
//
//   13833330001  a required-items plan: every sale must hold one 芝士蛋糕
//                (rule 0, a fixed count, not put in the bag by itself);
//   13833330002  item discounts: "新品八折" (8 of 10) on 美式咖啡 and
//                珍珠奶茶, "立减2元" (2.00 off a unit) on 珍珠奶茶;
//   13833330003  an add-on deal (超值换购): one 葡式蛋挞 at 3.00 with a
//                sale (the store refuses any other add-on line, see
//                demo_sale.cpp);
//   13833330004  a store that works in shifts and hands them over by shift
//   13833330006  (handoverType 1), blind (handoverMode 0): its cashiers
//                晚班收银员 and 前台收银员 share the shift (with
//                演示收银员, who opened the demo's first one), and
//                yesterday's late shift is still not handed over
//                (demo_shift.cpp answers by the store's setting);
//   13833330005  a cashier who may put a sale on a holder's account (the
//                permission CheckstandPay.onAccount): the settlement
//                offers 挂账消费 (holders in demo_on_account.cpp).
//
// Each setting is answered where the back-end answers it: the plan by the
// plan endpoint, the discounts by the cashier-discount settings, the deal by
// the exchange-goods list, the hand-over's type and mode by the store record.
#include "demo_order_steps.h"

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

const QString kMustPlanAccount = u"13833330001"_s;
const QString kItemDiscountAccount = u"13833330002"_s;
const QString kExchangeAccount = u"13833330003"_s;
const QString kByShiftAccount = u"13833330004"_s;
const QString kSecondByShiftAccount = u"13833330006"_s;
const QString kOnAccountSaleAccount = u"13833330005"_s;

bool signedInAs(const DemoStore& store, const QString& mobile) {
    return store.signedIn && store.signedIn()[u"mobile"].toString() == mobile;
}

// The plan: one 芝士蛋糕 in every sale. It names the goods and its spec (a
// goods without specs has the one, 130): a bag line counts for the plan by
// both.
Json requiredItemsPlan() {
    const Json cake = Json::object({{u"displayOrder"_s, 1},
                                    {u"goodsId"_s, 13},
                                    {u"mustNum"_s, 1},
                                    {u"mustType"_s, 1},
                                    {u"specId"_s, 130}});
    return Json::object({{u"autoAddCart"_s, 0},
                         {u"goods"_s, Json::array({cake})},
                         {u"mustRule"_s, 0},
                         {u"mustType"_s, 0},
                         {u"mustNum"_s, 0},
                         {u"planId"_s, 9001},
                         {u"triggerType"_s, 0}});
}

// A store item discount in the shape of the settings' lists.
Json itemDiscount(qint64 id, const QString& name, qint64 type, double value, const QList<qint64>& goodsIds,
                  const QString& color) {
    Json goods = Json::array();
    for (qint64 g : goodsIds) goods.append(g);
    return Json::object({{u"color"_s, color},
                         {u"discountRange"_s, 1},
                         {u"discountType"_s, type},
                         {u"discountValue"_s, value},
                         {u"goodsIds"_s, std::move(goods)},
                         {u"goodsType"_s, 2},
                         {u"id"_s, id},
                         {u"name"_s, name},
                         {u"reason"_s, Json::array()},
                         {u"reasonOpen"_s, 0},
                         {u"saleTime"_s, 0},
                         {u"saleTimeArr"_s, Json::array()},
                         {u"saleTimeDetail"_s, Json::array()}});
}

// The add-on deal: one 葡式蛋挞 (goods 15, spec 150) at 3.00 instead of 7.00.
Json addOnDeal() {
    const Json tart = Json::object({{u"attributeList"_s, Json::array()},
                                    {u"exchangePrice"_s, 3.0},
                                    {u"goodsId"_s, 15},
                                    {u"goodsName"_s, u"葡式蛋挞"_s},
                                    {u"goodsThumb"_s, QString()},
                                    {u"limitNum"_s, 1},
                                    {u"price"_s, 7.0},
                                    {u"specId"_s, 150},
                                    {u"specName"_s, QString()},
                                    {u"stock"_s, 8}});
    return Json::object({{u"count"_s, 1},
                         {u"detailTitle"_s, u"加购优惠"_s},
                         {u"id"_s, 7001},
                         {u"limitNum"_s, 1},
                         {u"list"_s, Json::array({tart})},
                         {u"popFrameState"_s, 0},
                         {u"popFrameTitle"_s, u"超值换购"_s}});
}

}  // namespace

void installStoreVariantRules(DemoStore& store) {
    const QString planPath = u"api/store/v1/assistant/cart/get-store-must-plan"_s;
    const Json noPlan = store.seedData(u"sale_extras.json"_s, u"cart/get-store-must-plan");
    store.on("GET", planPath, [&store, noPlan](const fixture::RecordedRequest&) {
        return DemoStore::ok(signedInAs(store, kMustPlanAccount) ? requiredItemsPlan() : noPlan);
    });

    const QString discountPath = u"api/store/v1/assistant/order/getStoreCashierDiscount"_s;
    const Json seeded = store.seedData(u"checkstand.json"_s, u"order/getStoreCashierDiscount");
    store.on("GET", discountPath, [&store, seeded](const fixture::RecordedRequest&) {
        Json settings = seeded;
        if (signedInAs(store, kItemDiscountAccount))
            settings.set(u"goodsDiscountList"_s,
                         Json::array({itemDiscount(51, u"新品八折"_s, 0, 8, {8, 1}, u"E34D59"_s),
                                      itemDiscount(52, u"立减2元"_s, 1, 2, {1}, u"5369F8"_s)}));
        return DemoStore::ok(std::move(settings));
    });

    // The other stores offer no deal (the seed's empty list).
    const Json noDeal = store.seedData(u"sale_extras.json"_s, u"exchangeGoods/list");
    store.exchangeOffer = [&store] { return signedInAs(store, kExchangeAccount) ? addOnDeal() : Json(); };
    store.on("GET", u"api/store/v1/assistant/exchangeGoods/list"_s, [&store, noDeal](const fixture::RecordedRequest&) {
        return DemoStore::ok(signedInAs(store, kExchangeAccount) ? addOnDeal() : noDeal);
    });

    if (const DemoStore::Handler keys = store.handlerOf("GET", u"api/brand/v1/manage/managerPrem"_s))
        store.on("GET", u"api/brand/v1/manage/managerPrem"_s, [keys, &store](const fixture::RecordedRequest& r) {
            fixture::FixtureReply reply = keys(r);
            Json* data = reply.body.find(u"data");
            if (!signedInAs(store, kOnAccountSaleAccount) || !data || !data->isObject()) return reply;
            Json prem = (*data)[u"prem"].isArray() ? (*data)[u"prem"] : Json::array();
            prem.append(u"CheckstandPay.onAccount"_s);
            data->set(u"prem"_s, std::move(prem));
            return reply;
        });

    if (const DemoStore::Handler info = store.handlerOf("GET", u"api/store/v1/store/get"_s))
        store.on("GET", u"api/store/v1/store/get"_s, [info, &store](const fixture::RecordedRequest& r) {
            fixture::FixtureReply reply = info(r);
            Json* data = reply.body.find(u"data");
            Json* shop = data && data->isObject() ? data->find(u"store") : nullptr;
            if (!(signedInAs(store, kByShiftAccount) || signedInAs(store, kSecondByShiftAccount)) || !shop || !shop->isObject())
                return reply;
            shop->set(u"handoverState"_s, 1);
            shop->set(u"handoverType"_s, 1);
            shop->set(u"handoverMode"_s, 0);
            return reply;
        });
}

}  // namespace kelo::demo
