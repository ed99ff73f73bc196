// What the order detail asks besides the state steps: the dispatch's
// address and delivery kinds (the store's riders, two courier platforms and
// one that calls either of them), the couriers' fee quotes, the delivery state
// with its log, a platform order's rider, the mall shipment and its
// couriers, the address editor's regions and its update, the goods-booking
// date, the area pickup points and the amounts a whole-order refund gives
// back (the reject and cancel dialogs).
#include "demo_order_steps.h"

#include "utils/decimal.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelo::demo {

// Kept outside order_delivery, next to pickupPointOf(), whose result refers to the ids given here.
// Changing the id of the first point means changing that method too.
Json pickupPoints() {
    const auto point = [](qint64 id, const QString& name, const QString& address) {
        return Json::object({{u"id"_s, id}, {u"name"_s, name}, {u"provinceCityArea"_s, u"上海市 黄浦区"_s},
                             {u"mapAddress"_s, u"演示路 1 号"_s}, {u"address"_s, address}, {u"status"_s, 1}});
    };
    return Json::array({point(1, u"一楼自提点"_s, u"1 楼大堂"_s), point(2, u"二楼自提柜"_s, u"2 楼电梯口"_s),
                        point(3, u"外卖取餐架"_s, u"1 楼侧门"_s)});
}

// Orders of channel 1 get the first pickup point; the rest get 0, which is no point's id.
qint64 pickupPointOf(const Json& order) { return intOf(order, u"orderChannel") == 1 ? 1 : 0; }

namespace order_delivery {

// The store's own riders, and the courier platforms a dispatch can call.
struct Courier {
    // The code identifies the courier in the dispatch list, in the second fee quote and on the
    // order's deliveryType. The key is used only by the first fee quote.
    qint64 code;
    const char16_t* name;
    const char16_t* key;
    double fee;
};
// Codes must stay distinct from each other, from 1 (the store's own riders) and from
// kAggregatorType, because deliveryTypeText() turns a code back into a name.
constexpr Courier kCouriers[] = {{2, u"达达", u"dada", 6.0}, {3, u"顺丰同城", u"sfcity", 8.5}};
// A platform that calls those couriers for the order: the platform picks
// them, or the cashier does ("指派"), each by its code.
constexpr qint64 kAggregatorType = 8;
constexpr char16_t kAggregatorName[] = u"聚合配送";

// The address regions: a province, its city and two districts.
struct Region {
    qint64 code;
    qint64 parent;  // 0: a province
    const char16_t* name;
};
// Each chain of parents must end at 0 without a loop, since update-address climbs it until it
// reaches 0. For example, 330106 leads to 330100, then 330000, then 0.
constexpr Region kRegions[] = {
    {330000, 0, u"浙江省"}, {330100, 330000, u"杭州市"}, {330102, 330100, u"上城区"}, {330106, 330100, u"西湖区"}};

// The order's receiveAddress steps in only when addressInfo holds no address text at all. An
// address that is present but empty is returned empty.
Json addressOf(const Json& order) {
    const Json& a = order[u"addressInfo"];
    return Json::object({{u"address"_s, a[u"address"].isString() ? a[u"address"].toString() : order[u"receiveAddress"].toString()},
                         {u"addressNumber"_s, a[u"addressNumber"].toString()},
                         {u"mobile"_s, a[u"mobile"].toString()},
                         {u"name"_s, a[u"name"].toString()},
                         {u"sex"_s, intOf(a, u"sex")},
                         {u"tag"_s, intOf(a, u"tag")}});
}

// The delivery state follows the order's: to deliver, out, delivered.
std::pair<qint64, QString> deliveryStateOf(const Json& order) {
    // The default takes in every other state, including a closed order, which is therefore
    // reported as still to be delivered.
    switch (intOf(order, u"state")) {
    case kStateDelivering: return {1, u"配送中"_s};
    case kStateCompleted: return {2, u"已送达"_s};
    default: return {0, u"待配送"_s};
    }
}

// There is no separate delivery log: the entries are picked from the order's own log by their
// exact wording. Steps logged as 接单, 出餐, 配送, 送达 give two entries, with states 1 and 2.
Json deliveryLogOf(const Json& order) {
    Json out = Json::array();
    for (const Json& line : order[u"orderLog"].toArray()) {
        const QString what = line[u"explain"].toString();
        // 配送 and 送达 are the labels incrementOrderStatus passes to stepOrder(), so rewording them
        // there would drop those entries here. The -1 marks a line that is not about delivery, as
        // 0 is already a real state.
        const qint64 state = what == u"配送" ? 1 : what == u"送达" ? 2 : what == u"取消配送" ? 0 : -1;
        if (state < 0) continue;
        out.append(Json::object({{u"createTime"_s, line[u"createTime"].toString()},
                                 {u"deliveryState"_s, state},
                                 {u"deliveryStateText"_s, what},
                                 {u"dmMobile"_s, QString()},
                                 {u"dmName"_s, QString()},
                                 {u"reason"_s, QString()}}));
    }
    return out;
}

// Accepts a 1 followed by ten digits, with no spaces or country prefix. The pattern is static so
// that it is compiled once.
bool isMobile(const QString& text) {
    static const QRegularExpression mobile(u"^1\\d{10}$"_s);
    return mobile.match(text).hasMatch();
}

void installDispatch(DemoStore& store) {
    store.on("GET", u"api/order/v1/order/send-info"_s, [&store](const fixture::RecordedRequest& request) {
        const Json* order = store.findOrder ? store.findOrder(queryInt(request, u"id", 0)) : nullptr;
        if (!order) return refuseNoSuchOrder();
        // Code 1 is in neither table, so deliveryTypeText() answers it with its fallback name, the
        // store's own delivery. The couriers and then the aggregator follow it in the list.
        Json kinds = Json::array({Json::object({{u"deliverName"_s, deliveryTypeText(1)}, {u"deliverType"_s, 1}})});
        for (const Courier& c : kCouriers)
            kinds.append(Json::object({{u"deliverName"_s, QString::fromUtf16(c.name)}, {u"deliverType"_s, c.code}}));
        kinds.append(Json::object({{u"deliverName"_s, QString::fromUtf16(kAggregatorName)}, {u"deliverType"_s, kAggregatorType}}));
        return DemoStore::ok(Json::object({{u"address"_s, addressOf(*order)}, {u"deliverList"_s, std::move(kinds)}}));
    });
    store.on("POST", u"api/order/v1/order/orderCalculationDeliveryFee"_s, [&store](const fixture::RecordedRequest& request) {
        // The order only has to exist; its address and goods play no part. Every order is quoted
        // the same 6.0 and 8.5 from kCouriers.
        if (!orderOfBody(store, DemoStore::body(request))) return refuseNoSuchOrder();
        Json list = Json::array();
        for (const Courier& c : kCouriers)
            list.append(Json::object(
                {{u"amount"_s, c.fee}, {u"name"_s, QString::fromUtf16(c.name)}, {u"value"_s, QString::fromUtf16(c.key)}}));
        return DemoStore::ok(Json::object({{u"list"_s, std::move(list)}}));
    });
    // Gives the same quotes as the endpoint above, but names each courier by its numeric code in
    // deliveryCode instead of by its text key in value.
    store.on("POST", u"api/order/v1/order/OrderCalculationRodazurededarDeliveryFee"_s,
             [&store](const fixture::RecordedRequest& request) {
                 if (!orderOfBody(store, DemoStore::body(request))) return refuseNoSuchOrder();
                 Json list = Json::array();
                 for (const Courier& c : kCouriers)
                     list.append(Json::object(
                         {{u"amount"_s, c.fee}, {u"name"_s, QString::fromUtf16(c.name)}, {u"deliveryCode"_s, c.code}}));
                 return DemoStore::ok(Json::object({{u"list"_s, std::move(list)}}));
             });
    store.on("GET", u"api/order/v1/order/delivery-detail"_s, [&store](const fixture::RecordedRequest& request) {
        const Json* order = store.findOrder ? store.findOrder(queryInt(request, u"orderId", 0)) : nullptr;
        if (!order) return refuseNoSuchOrder();
        const auto [state, text] = deliveryStateOf(*order);
        // An order without a known delivery type is still given a text, because deliveryTypeText()
        // falls back to the store's own delivery.
        const qint64 type = intOf(*order, u"deliveryType");
        return DemoStore::ok(Json::object({{u"code"_s, (*order)[u"code"].toString()},
                                           {u"deliveryLog"_s, deliveryLogOf(*order)},
                                           {u"deliveryNo"_s, QString()},
                                           {u"deliveryOrderNo"_s, QString()},
                                           {u"deliveryPrice"_s, (*order)[u"deliveryPrice"].toReal()},
                                           {u"deliveryState"_s, state},
                                           {u"deliveryStateText"_s, text},
                                           {u"deliveryType"_s, type},
                                           {u"deliveryTypeText"_s, deliveryTypeText(type)}}));
    });
    // A platform order's rider: the demo's platforms send none.
    store.on("POST", u"api/application/v1/thirdTakeout/thirdTakeoutStoreGetDeliveryInfo"_s,
             [&store](const fixture::RecordedRequest& request) {
                 if (!orderOfBody(store, DemoStore::body(request))) return refuseNoSuchOrder();
                 return DemoStore::ok(Json::object({{u"deliveryMobile"_s, QString()},
                                                    {u"deliveryName"_s, QString()},
                                                    {u"deliveryPrice"_s, 0},
                                                    {u"deliveryType"_s, 0}}));
             });
    store.on("GET", u"api/application/v1/araeSelfCode/areaSelfCodeList"_s, [](const fixture::RecordedRequest& r) {
        const Json all = pickupPoints();
        const QString name = r.queryValue(u"name").value_or(QString()).trimmed();
        const std::optional<QString> status = r.queryValue(u"status");
        Json list = Json::array();
        for (const Json& p : all.toArray()) {
            if (!name.isEmpty() && !p[u"name"].toString().contains(name)) continue;
            // An empty status means no filter. Text that is not a number converts to 0 and so
            // matches none of the points, which all have status 1.
            if (status && !status->isEmpty() && status->toLongLong() != intOf(p, u"status")) continue;
            list.append(p);
        }
        // A request without paging gets page 1 with up to 999 entries, which covers the whole
        // list.
        return DemoStore::ok(pageOf(list, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 999)));
    });
}

void installShipping(DemoStore& store) {
    store.on("GET", u"api/brand/v1/brandExpressList"_s, [](const fixture::RecordedRequest&) {
        return DemoStore::ok(Json::object({{u"list"_s, Json::array({
            Json::object({{u"code"_s, u"SF"_s}, {u"id"_s, 1}, {u"name"_s, u"顺丰速运"_s}}),
            Json::object({{u"code"_s, u"ZTO"_s}, {u"id"_s, 2}, {u"name"_s, u"中通快递"_s}}),
        })}}));
    });
    // Mall orders ready to ship go out, each with its parcel.
    store.on("POST", u"api/order/v1/order/express-send"_s, [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        const Json& parcels = body[u"expressData"];
        if (!parcels.isArray() || parcels.size() == 0) return DemoStore::refuse(kBadRequest, u"请选择发货订单"_s);
        // The first pass only checks, so one bad parcel refuses the whole request before any order
        // has been shipped.
        for (const Json& p : parcels.toArray()) {
            const Json* order = orderOfBody(store, p);
            if (!order) return refuseNoSuchOrder();
            if (intOf(*order, u"orderType") != 4 || intOf(*order, u"state") != kStateReady) return refuseState(u"发货"_s);
            // A tracking number is required only where needLogistics is 1; other parcels may go
            // out without one. A number made only of spaces counts as missing.
            if (intOf(p, u"needLogistics") == 1 && p[u"logisticsNo"].toString().trimmed().isEmpty())
                return DemoStore::refuse(kBadRequest, u"请输入物流单号"_s);
        }
        for (const Json& p : parcels.toArray()) {
            // Looked up again for each parcel instead of keeping the pointers of the first pass,
            // since stepping one order can move the others in the store.
            Json* order = orderOfBody(store, p);
            // The parcel is stored before the step, so whoever reacts to the new state already
            // finds it on the order. The code kept here is the courier's id as text, for example
            // "2", not its letter code.
            order->set(u"expressInfo"_s, Json::object({{u"deliveryType"_s, intOf(p, u"needLogistics")},
                                                       {u"expressCode"_s, QString::number(intOf(p, u"expressId"))},
                                                       {u"expressName"_s, QString()},
                                                       {u"logisticsNo"_s, p[u"logisticsNo"].toString()},
                                                       {u"sendRemark"_s, p[u"sendRemark"].toString()}}));
            stepOrder(store, *order, kStateDelivering, u"发货"_s);
        }
        return DemoStore::ok();
    });
}

void installAddress(DemoStore& store) {
    for (const char16_t* level : {u"province", u"city", u"area"}) {
        // Worked out before the handler is registered and captured by value, because the loop
        // variable is gone by the time a request arrives.
        const bool top = QStringView(level) == u"province";
        store.on("GET", u"api/common/v1/address/"_s + QString::fromUtf16(level), [top](const fixture::RecordedRequest& request) {
            // Provinces ignore the code sent. For the lower levels a missing code becomes -1,
            // which is nobody's parent, so the list is empty; a default of 0 would return
            // provinces as cities.
            const qint64 parent = top ? 0 : queryInt(request, u"code", -1);
            Json list = Json::array();
            for (const Region& r : kRegions)
                if (r.parent == parent) list.append(Json::object({{u"code"_s, r.code}, {u"name"_s, QString::fromUtf16(r.name)}}));
            return DemoStore::ok(Json::object({{u"data"_s, std::move(list)}}));
        });
    }
    store.on("POST", u"api/order/v1/order/update-address"_s, [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        Json* order = orderOfBody(store, body);
        if (!order) return refuseNoSuchOrder();
        const qint64 state = intOf(*order, u"state");
        // The address can change only until the order is on its way. The closed state is tested
        // separately, so the check does not rely on where its code falls among the others.
        if (state == kStateClosed || state >= kStateDelivering) return refuseState(u"修改地址"_s);
        const QString address = body[u"address"].toString().trimmed();
        const QString name = body[u"name"].toString().trimmed();
        if (address.isEmpty() || name.isEmpty()) return DemoStore::refuse(kBadRequest, u"请填写收货人和地址"_s);
        if (!isMobile(body[u"mobile"].toString())) return DemoStore::refuse(kBadRequest, u"请输入正确的手机号"_s);
        // The region as the seed writes it: province, city and district run together.
        QString area;
        // Climbs from the district to the province, putting each name in front: 330106 gives 西湖区,
        // then 杭州市西湖区, then 浙江省杭州市西湖区. An unknown code ends the climb and leaves the text gathered
        // so far, which is empty if the first code is unknown.
        for (qint64 code = intOf(body, u"addressArea"); code != 0;) {
            const Region* found = nullptr;
            for (const Region& r : kRegions)
                if (r.code == code) found = &r;
            if (!found) break;
            area.prepend(QString::fromUtf16(found->name));
            code = found->parent;
        }
        // This replaces addressInfo as a whole, so optional fields left out of the request do not
        // keep their earlier values.
        order->set(u"addressInfo"_s, Json::object({{u"address"_s, address},
                                                   {u"addressNumber"_s, body[u"addressNumber"].toString()},
                                                   {u"mobile"_s, body[u"mobile"].toString()},
                                                   {u"name"_s, name},
                                                   {u"sex"_s, intOf(body, u"sex")},
                                                   {u"tag"_s, intOf(body, u"tag")},
                                                   {u"provinceCityArea"_s, area},
                                                   {u"addressArea"_s, intOf(body, u"addressArea")}}));
        // The address is held in two places, and both must change together: addressOf() falls back
        // to this one when addressInfo has no address text.
        order->set(u"receiveAddress"_s, address);
        logOrder(store, *order, u"修改配送地址"_s);
        store.changed();
        // The signal carries a copy of the order, so receivers do not hold on to the stored one.
        emit store.orderChanged(Json(*order));
        return DemoStore::ok();
    });
    store.on("POST", u"api/order/v1/order/updateGoodsBookingDate"_s, [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        Json* order = orderOfBody(store, body);
        if (!order) return refuseNoSuchOrder();
        // Only goods-booking orders qualify, and only while they are neither closed nor completed.
        // Unlike the address, the date may still change while the order is being delivered.
        if (intOf(*order, u"isGoodsBooking") != 1 || intOf(*order, u"state") == kStateClosed ||
            intOf(*order, u"state") == kStateCompleted)
            return refuseState(u"修改预订日期"_s);
        const QString date = body[u"goodsBookingDate"].toString();
        const QDate day = QDate::fromString(date, u"yyyy-MM-dd"_s);
        // Today is judged by the store's clock and is itself allowed. The validity test comes
        // first, so text that does not parse as a day is refused here too.
        if (!day.isValid() || day < store.now().date()) return DemoStore::refuse(kBadRequest, u"请选择今天或以后的日期"_s);
        const QString slot = body[u"goodsBookingTimeInterval"].toString().trimmed();
        if (slot.isEmpty()) return DemoStore::refuse(kBadRequest, u"请选择预订时间段"_s);
        // Only a day and slot the order offers.
        if (const Json& offered = (*order)[u"goodsBookingTime"]; offered.isArray()) {
            // The slot must belong to the chosen day; the same slot offered on another day does
            // not count. An order whose goodsBookingTime is not an array skips this check, and any
            // non-empty slot is then accepted.
            bool open = false;
            for (const Json& d : offered.toArray())
                if (d[u"bookingDate"].toString() == date)
                    for (const Json& s : d[u"bookingTimeInterval"].toArray()) open = open || s.toString() == slot;
            if (!open) return DemoStore::refuse(kBadRequest, u"该时间段不可预订"_s);
        }
        order->set(u"goodsBookingDate"_s, date);
        order->set(u"goodsBookingTimeInterval"_s, body[u"goodsBookingTimeInterval"].toString());
        logOrder(store, *order, u"修改预订日期"_s);
        store.changed();
        emit store.orderChanged(Json(*order));
        return DemoStore::ok();
    });
}

// What a whole-order refund gives back: each tender, the fees inside it,
// and both refund kinds offered (with or without restocking).
void installRefundAmounts(DemoStore& store) {
    // This only reports amounts; neither the order nor its payments are changed.
    store.on("POST", u"api/order/v1/refund/getFullRefundInfo"_s, [&store](const fixture::RecordedRequest& request) {
        const Json* order = orderOfBody(store, DemoStore::body(request));
        if (!order) return refuseNoSuchOrder();
        Json details = Json::array();
        double total = 0;
        // An unpaid order gets no refund lines and a total of 0, but its goods count, delivery
        // price and service price are still filled in.
        if ((*order)[u"isPaid"].toBool())
            for (const Tender& t : tendersOf(*order)) {
                details.append(Json::object({{u"refundPayPrice"_s, t.amount}, {u"refundPayTypeText"_s, t.name}}));
                // Added through Decimal at two places because plain doubles drift: 0.1 + 0.2 gives
                // 0.30000000000000004, which would show up in the refund price.
                total = Decimal::add(total, t.amount, 2);
            }
        // What a table's deposit paid goes back as the deposit.
        if (const double deposit = (*order)[u"reserveDeskDepositDeductPrice"].toReal(); (*order)[u"isPaid"].toBool() && deposit > 0) {
            // The deposit gets a line of its own on top of the tenders. With tenders of 80 and a
            // deposit of 20, the answer has both lines and a refundPrice of 100.
            details.append(Json::object({{u"refundPayPrice"_s, deposit}, {u"refundPayTypeText"_s, u"订金"_s}}));
            total = Decimal::add(total, deposit, 2);
        }
        // Counts a line as at least one piece, as goodsTotalOf() does on the calling board, but
        // without falling back to goodsCount: an order with no lines gives 0.
        qint64 goods = 0;
        for (const Json& line : (*order)[u"goods"].toArray()) goods += std::max<qint64>(1, intOf(line, u"total"));
        // The delivery and service prices are sent beside the total and are not added to it here,
        // so adding them to refundPrice would count them twice.
        return DemoStore::ok(Json::object({{u"refundDeliveryPrice"_s, (*order)[u"deliveryPrice"].toReal()},
                                           {u"refundDetails"_s, std::move(details)},
                                           {u"refundGoodsTotal"_s, goods},
                                           {u"refundPrice"_s, total},
                                           {u"refundRuleFullRefund"_s, 3},
                                           {u"refundServicePrice"_s, (*order)[u"servicePrice"].toReal()}}));
    });
}

}  // namespace order_delivery

// The aggregator is checked on its own because it is not in kCouriers. So 8 gives 聚合配送, 3 gives
// 顺丰同城, and 1, 0 or any unlisted code gives 商家配送.
QString deliveryTypeText(qint64 deliveryType) {
    if (deliveryType == order_delivery::kAggregatorType) return QString::fromUtf16(order_delivery::kAggregatorName);
    for (const order_delivery::Courier& c : order_delivery::kCouriers)
        if (c.code == deliveryType) return QString::fromUtf16(c.name);
    return u"商家配送"_s;
}

// The four groups register different paths, so their order does not matter. Their handlers refer
// to the store, which has to outlive them.
void installOrderDeliveryRules(DemoStore& store) {
    order_delivery::installDispatch(store);
    order_delivery::installShipping(store);
    order_delivery::installAddress(store);
    order_delivery::installRefundAmounts(store);
}

}  // namespace kelo::demo
