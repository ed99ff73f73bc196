// The demo store's desks: the areas and desks of the seed (desk.json), whose
// state then follows what the terminal does: open, add dishes (the desk
// cart becomes a batch of the desk's order), party size, member link,
// service fees and the timed fee's timer, payment (the sale area's paid order with the desk's id),
// held dishes served, dishes moved to another desk, a whole order moved to a
// free desk, desks merged, dishes returned and clear. Every change emits
// deskChanged with the desk as the list shows it. The tickets the terminal
// asks for go to the store's printers: a deposit and its refund, the
// kitchen tickets printed again, a batch's bill, the pre-bill, the slip of
// a table moved and the return ticket of dishes returned (one by one or by
// clearing an unpaid table).
//
// State ("desks"): {"areas": [area ...], "desks": [desk ...]}. A desk is the
// desk list's record plus "areaId", "serviceJoin" (the fee types chosen for
// its order, by type), "order" (its open order as the desk order detail
// answers it, null while the desk is empty), "orderCart" (the order's dishes
// as the cart lines they were sent from, each under its dish's id),
// "timerStart" (when the timed fee's timer began, absent before),
// "discounts" (the discounts of the order: the discount page's last save as it
// was sent, with those that came with dishes added) and "serviceGoods" (the
// chosen fees priced, as the confirm lists them). The desk's checkout prices
// the last three. The records are made and read through the app's own desk
// models, so an answer is what the app reads.
#include "demo_order_steps.h"
#include "demo_store.h"

#include "pages/desk/api/desk_models.h"
#include "pages/desk/api/desk_requests.h"
#include "pages/desk/models/desk_service_fee_models.h"
#include "pages/settlement/apis/service_fee_models.h"
#include "utils/decimal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// The back-end's codes of the desk calls.
constexpr qint64 kDeskTaken = 300201;
constexpr qint64 kDeskNotOpen = 300202;
constexpr qint64 kDeskUnknown = 300203;
constexpr qint64 kDeskCartEmpty = 300204;
constexpr qint64 kDeskPaid = 300205;
constexpr qint64 kDeskDepositHeld = 300206;
constexpr qint64 kDeskBookingDepositBase = 90000;  // a booking's deposit order: this plus the booking id
constexpr qint64 kDeskMemberUnknown = 104401;
// The desk event of an order moved or merged to another desk.
constexpr qint64 kDeskEventMoved = 12;
// The desk event of dishes added, named: the push cannot tell it from an
// opening for a desk whose state it has not seen change before.
constexpr qint64 kDeskEventDishesAdded = 2;
// The desk event of a checkout undone, named: paid back to waiting for
// payment is no change of state the push reads an event from.
constexpr qint64 kDeskEventCheckoutUndone = 7;

// V02 is seeded as a table well into its meal: a dish held back, a dish
// returned, an item discount, a customer's own batch and a cash deposit.
constexpr qint64 kSeedServedDesk = 202;

// The dishes of the seeded open desks' orders: goods of the demo menu.
struct DeskSeedDish {
    qint64 goodsId;
    qint64 specId;
    const char16_t* name;
    double unitPrice;
    const char16_t* unit;
};
constexpr DeskSeedDish kDeskSeedDishes[] = {{1, 10, u"珍珠奶茶", 12.0, u"杯"},
                                            {6, 60, u"杨枝甘露", 18.0, u"杯"},
                                            {13, 130, u"芝士蛋糕", 22.0, u"块"},
                                            {15, 150, u"葡式蛋挞", 7.0, u"个"}};

// The timed fee: 6.00 for each half hour begun, its timer started by hand.
constexpr double kTimedFeeUnitPrice = 6.0;
constexpr qint64 kTimedFeeUnitMinutes = 30;
const QString kTimerNotStarted = u"0000-00-00 00:00:00"_s;

// The private room's fees: 10 % of the goods' original price, at most
// 20.00, and the minimum spend of 100.00 topped up; neither chosen by default.
constexpr qint64 kRoomFeeRate = 10;
constexpr double kRoomFeeLimit = 20.0;
constexpr double kRoomMinimumSpend = 100.0;

// The store's fees: per order (chosen when a desk opens), per guest, the
// private room's two and by time (none of these chosen by default).
DeskServiceFeeResp deskStoreFees() {
    DeskServiceFeeResp fees;
    AssistantDeskServiceType0 perOrder;
    perOrder.autoAddOrder = 1;
    perOrder.basePrice = 5.0;
    perOrder.id = 1;
    perOrder.name = u"服务费"_s;
    AssistantDeskServiceType1 perGuest;
    perGuest.basePrice = 2.0;
    perGuest.id = 2;
    perGuest.name = u"茶位费"_s;
    AssistantDeskServiceType4 timed;
    timed.id = 3;
    timed.name = u"计时费"_s;
    timed.timeRule = 2;
    AssistantDeskServiceChargingRule rule;
    rule.chargingRule = 0;
    rule.startTime = u"00:00"_s;
    rule.endTime = u"23:59"_s;
    rule.unitPrice = kTimedFeeUnitPrice;
    rule.unitTime = kTimedFeeUnitMinutes;
    timed.chargingRule = {rule};
    AssistantDeskServiceType2 rate;
    rate.id = 4;
    rate.name = u"包间服务费"_s;
    rate.baseRate = kRoomFeeRate;
    rate.goodsType = 0;
    rate.serviceLimit = kRoomFeeLimit;
    rate.serviceLimitHas = 1;
    AssistantDeskServiceType3 minimum;
    minimum.id = 5;
    minimum.name = u"包间低消"_s;
    minimum.basePrice = kRoomMinimumSpend;
    minimum.goodsType = 0;
    fees.serviceType0 = perOrder;
    fees.serviceType1 = perGuest;
    fees.serviceType2 = rate;
    fees.serviceType3 = minimum;
    fees.serviceType4 = timed;
    return fees;
}

// The data of the seed rule answering `path` (null when there is none).
Json deskSeedData(const Json& rules, QStringView path) {
    for (const Json& rule : rules.toArray())
        if (rule[u"path"].toString() == path) return rule[u"body"][u"data"];
    return nullptr;
}

class DeskArea {
public:
    explicit DeskArea(DemoStore& store) : store_(store) {}

    Json& area() { return store_.area(u"desks"); }

    // Seeds an empty state from the seed folder's desk.json.
    void seed() {
        if (area().find(u"desks")) return;
        Json rules = Json::array();
        if (QFile file(QDir(store_.options().seedFolder).filePath(u"desk.json"_s)); file.open(QIODevice::ReadOnly))
            if (auto parsed = Json::parse(file.readAll()); parsed && parsed->isArray()) rules = std::move(*parsed);
        Json areas = deskSeedData(rules, u"api/store/v1/assistant/desk/desk-area")[u"areaList"];
        if (!areas.isArray()) areas = Json::array();
        area().set(u"areas"_s, areas);
        Json desks = Json::array();
        int dish = 0;
        const Json seededList = deskSeedData(rules, u"api/store/v1/assistant/desk/desk-list")[u"list"];
        for (const Json& seeded : seededList.toArray()) {
            auto item = AssistantDeskItem::fromJson(seeded);
            if (!item) continue;
            Json desk = item->toJson();
            qint64 areaId = 0;
            for (const Json& a : areas.toArray())
                if (a[u"name"].toString() == item->name && a[u"floorName"].toInt() == item->floorName) areaId = a[u"id"].toInt();
            desk.set(u"areaId"_s, areaId);
            // Whether a scan of the desk's code opens its menu (1) or the home page (0).
            if (const Json* status = seeded.find(u"status")) desk.set(u"status"_s, *status);
            desk.set(u"serviceJoin"_s, Json::object());
            desk.set(u"order"_s, nullptr);
            desk.set(u"orderCart"_s, Json::array());
            if (item->state != desk_state::empty) {
                DeskOrderDetail order = newOrder(desk, item->deskOrderId, item->diningNum, 0, QString());
                order.state = item->state;
                if (item->id == kSeedServedDesk) {
                    seedServedTable(desk, order);
                } else if (item->orderGoodsNum > 0) {
                    // The seed's dish count, spread over two dishes of the menu.
                    AssistantAddGoodsOrder batch = newBatch(QString());
                    Json orderCart = Json::array();
                    const qint64 first = (item->orderGoodsNum + 1) / 2;
                    for (qint64 num : {first, item->orderGoodsNum - first}) {
                        if (num < 1) continue;
                        const DeskSeedDish& d = kDeskSeedDishes[dish++ % std::size(kDeskSeedDishes)];
                        const GoodsCartStruct line = seedLine(d, num);
                        batch.addGoods.append(dishOf(line, {}));
                        Json kept = line.toJson();
                        kept.set(u"id"_s, batch.addGoods.last().id);
                        orderCart.append(std::move(kept));
                    }
                    order.addGoodsOrder.append(batch);
                    desk.set(u"orderCart"_s, std::move(orderCart));
                }
                if (item->state == desk_state::waitClear) order.payTime = order.createTime;
                desk.set(u"order"_s, order.toJson());
                recount(desk);
            }
            desks.append(std::move(desk));
        }
        area().set(u"desks"_s, std::move(desks));
    }

    // The seeded V02: the cashier's batch (milk tea, mango with 15 % off,
    // two cheesecakes returned), the guests' own batch from the table's code
    // (egg tarts held back, cheesecakes) and 200 in cash as its deposit.
    void seedServedTable(Json& desk, DeskOrderDetail& order) {
        Json orderCart = Json::array();
        auto add = [&](AssistantAddGoodsOrder& batch, const DeskSeedDish& d, qint64 num, qint64 waitCall, qint64 state) {
            GoodsCartStruct line = seedLine(d, num);
            line.waitCall = waitCall;
            batch.addGoods.append(dishOf(line, {}));
            AssistantAddGoodsItem& dish = batch.addGoods.last();
            dish.state = state;
            if (state == 0) {
                Json kept = line.toJson();
                kept.set(u"id"_s, dish.id);
                orderCart.append(std::move(kept));
            } else {
                dish.remark = u"点错了"_s;
            }
            return dish.md5;
        };
        AssistantAddGoodsOrder cashier = newBatch(u"少冰"_s);
        add(cashier, kDeskSeedDishes[0], 8, 0, 0);
        const QString mango = add(cashier, kDeskSeedDishes[1], 6, 0, 0);
        add(cashier, kDeskSeedDishes[2], 2, 0, -1);
        AssistantAddGoodsOrder guests = newBatch(QString());
        guests.orderMemberType = 1;
        add(guests, kDeskSeedDishes[3], 6, 1, 0);
        add(guests, kDeskSeedDishes[2], 3, 0, 0);
        order.addGoodsOrder = {cashier, guests};
        order.refundGoodsNum = 2;
        order.remark = u"生日宴，靠窗"_s;
        AssistantCashierDiscountJoinGoods discount;
        discount.cashierDiscountId = 0;
        discount.color = u"5369F8"_s;
        discount.discountType = 0;
        discount.discountValue = 8.5;
        discount.goodsNum = 6;
        discount.md5 = mango;
        discount.name = u"八五折"_s;
        discount.reason = u"老顾客"_s;
        appendItemDiscounts(order, {discount});
        // 15 % of the six mangoes at 18.
        order.discountPrice = 16.2;
        desk.set(u"discounts"_s, Json::object({{u"deskId"_s, kSeedServedDesk},
                                                 {u"cashierDiscountJoinGoods"_s, Json::array({discount.toJson()})}}));
        desk.set(u"orderCart"_s, std::move(orderCart));
        const qint64 depositId = store_.nextId(u"depositOrderId", 9001);
        DeskDepositSubmitReq sent;
        sent.cash = true;
        sent.contact = u"王"_s;
        sent.contactMobile = u"13800138000"_s;
        sent.deskOrderId = order.deskOrderId;
        sent.needPrint = 0;
        sent.price = 200;
        sent.remark = u"生日宴"_s;
        sent.sex = 1;
        Json record = sent.toJson();
        record.set(u"checks"_s, 0);
        record.set(u"paid"_s, true);
        record.set(u"payType"_s, 4);  // taken in cash
        deposits().set(QString::number(depositId), std::move(record));
        order.depositInfo = DepositInfo{.contact = sent.contact,
                                        .contactMobile = sent.contactMobile,
                                        .deposit = sent.price,
                                        .depositType = 1,
                                        .has = true,
                                        .orderId = depositId,
                                        .payTime = order.createTime,
                                        .payType = 4,
                                        .payTypeText = u"现金"_s,
                                        .remark = sent.remark,
                                        .sex = sent.sex};
    }

    Json::Array& desks() {
        if (!area().find(u"desks")) seed();
        return area().find(u"desks")->toArray();
    }

    Json* byId(qint64 id) {
        for (Json& d : desks())
            if (d[u"id"].toInt() == id && id > 0) return &d;
        return nullptr;
    }

    // The desk as the desk list shows it (the app's record, without the
    // area, fees and order).
    static Json publicView(const Json& desk) {
        auto item = AssistantDeskItem::fromJson(desk);
        return item ? item->toJson() : Json();
    }

    fixture::FixtureReply areaList() {
        return DemoStore::ok(Json::object({{u"areaList"_s, area()[u"areas"]}}));
    }

    // The desks of one area (or all), by keyword and state; the counts are
    // those of the area and keyword, the unpaid totals the store's.
    fixture::FixtureReply list(const fixture::RecordedRequest& r) {
        bool ok = false;
        qint64 areaId = r.queryValue(u"areaId").value_or(QString()).toLongLong(&ok);
        if (!ok) areaId = -1;
        qint64 state = r.queryValue(u"state").value_or(QString()).toLongLong(&ok);
        if (!ok) state = desk_state::all;
        const QString keyword = r.queryValue(u"name").value_or(QString()).trimmed();
        DeskListForConsole answer;
        for (const Json& d : desks()) {
            const auto item = AssistantDeskItem::fromJson(d);
            if (!item) continue;
            if (item->state == desk_state::waitPay || item->state == desk_state::preCheckout) {
                ++answer.noPayDeskNum;
                answer.diningNum += item->diningNum;
                answer.orderPay = Decimal::add(answer.orderPay, item->price, 2);
            }
            if (areaId >= 0 && d[u"areaId"].toInt() != areaId) continue;
            if (!keyword.isEmpty() && !item->title.contains(keyword, Qt::CaseInsensitive)) continue;
            AssistantStateItem& c = answer.stateList;
            ++c.all;
            switch (item->state) {
            case desk_state::empty: ++c.empty; break;
            case desk_state::waitOrder: ++c.waitOrder; break;
            case desk_state::waitPay: ++c.waitPay; break;
            case desk_state::preCheckout: ++c.closed; break;
            case desk_state::waitClear: ++c.waitEmpty; break;
            default: break;
            }
            if (state == desk_state::all || item->state == state) answer.list.append(*item);
        }
        return DemoStore::ok(answer.toJson());
    }

    fixture::FixtureReply orderDetail(const fixture::RecordedRequest& r) {
        Json* desk = byId(r.queryValue(u"deskId").value_or(QString()).toLongLong());
        if (!desk) return DemoStore::refuse(kDeskUnknown, u"桌台不存在"_s);
        if ((*desk)[u"order"].isNull()) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        return DemoStore::ok((*desk)[u"order"]);
    }

    fixture::FixtureReply open(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json* desk = byId(body[u"deskId"].toInt());
        if (!desk) return DemoStore::refuse(kDeskUnknown, u"桌台不存在"_s);
        if ((*desk)[u"state"].toInt() != desk_state::empty || !(*desk)[u"order"].isNull())
            return DemoStore::refuse(kDeskTaken, u"桌台已被占用，请刷新后重试"_s);
        const qint64 memberId = body[u"memberId"].toInt();
        if (!memberKnown(memberId)) return DemoStore::refuse(kDeskMemberUnknown, u"会员不存在"_s);
        const qint64 guests = std::max<qint64>(1, body[u"diningNum"].toInt());
        DeskOrderDetail order = newOrder(*desk, store_.nextId(u"deskOrderId", 30001), guests, std::max<qint64>(0, memberId),
                                         body[u"remark"].toString());
        bookingDeposit(order, body[u"reserveDeskOrderId"].toInt());
        desk->set(u"order"_s, order.toJson());
        // The booking it was opened for, whose deposit it takes once the booking is seated.
        desk->set(u"openedForBooking"_s, std::max<qint64>(0, body[u"reserveDeskOrderId"].toInt()));
        // The fees a desk takes by itself are chosen at once.
        Json join = Json::object();
        const DeskServiceFeeResp fees = deskStoreFees();
        if (fees.serviceType0 && fees.serviceType0->autoAddOrder == 1) join.set(u"0"_s, true);
        if (fees.serviceType1 && fees.serviceType1->autoAddOrder == 1) join.set(u"1"_s, true);
        desk->set(u"serviceJoin"_s, std::move(join));
        recount(*desk);
        return changed(*desk);
    }

    fixture::FixtureReply addOrder(const fixture::RecordedRequest& r) {
        auto req = DeskOrderAddReq::fromJson(DemoStore::body(r));
        if (!req) return DemoStore::refuse(400, u"参数错误"_s);
        OpenDesk open = openDesk(req->deskId);
        if (open.refusal) return *open.refusal;
        Json* desk = open.desk;
        DeskOrderDetail* order = &open.order;
        if (order->state == desk_state::waitClear) return DemoStore::refuse(kDeskPaid, u"桌台已结账，请清台后再下单"_s);
        const Json lines = store_.cartLines ? store_.cartLines(order->memberId, req->deskId) : Json::array();
        QHash<QString, QString> remarks;
        for (const auto& remark : req->orderGoodsRemark.value_or(QList<AssistantAddDeskOrderGoodsRemark>{}))
            remarks.insert(remark.uuid, remark.remark);
        AssistantAddGoodsOrder batch = newBatch(req->remark);
        Json orderCart = (*desk)[u"orderCart"].isArray() ? (*desk)[u"orderCart"] : Json::array();
        for (const Json& line : lines.toArray()) {
            auto cart = GoodsCartStruct::fromJson(line);
            if (!cart) continue;
            batch.addGoods.append(dishOf(*cart, remarks));
            // The dish as the cart line it was, under the dish's id, for the
            // desk's checkout.
            Json kept = line;
            kept.set(u"id"_s, batch.addGoods.last().id);
            orderCart.append(std::move(kept));
        }
        if (batch.addGoods.isEmpty()) return DemoStore::refuse(kDeskCartEmpty, u"购物车为空"_s);
        // The table's cart went to the kitchen: its lines are the batch now.
        if (store_.takeDeskCart) store_.takeDeskCart(req->deskId);
        desk->set(u"orderCart"_s, std::move(orderCart));
        keepSentDiscounts(*desk, *order, *req);
        order->addGoodsOrder.append(batch);
        order->state = desk_state::waitPay;
        desk->set(u"order"_s, order->toJson());
        recount(*desk);
        // The batch goes to the kitchen now, the table's first as its
        // kitchen ticket, a later one as dishes added; the table pays after
        // eating, and its checkout prints no kitchen ticket again.
        QStringList kitchen = ticketHead(*order);
        for (const AssistantAddGoodsItem& dish : batch.addGoods)
            kitchen << ticketDish(dish) + (dish.waitCall == 1 ? u" [叫起]"_s : QString());
        if (!req->remark.isEmpty()) kitchen << u"整单备注: "_s + req->remark;
        pushTicket(store_, order->addGoodsOrder.size() == 1 ? StoreTicket::kitchenOrder : StoreTicket::dishAdd, kitchen,
                   req->cashierEquipmentId.value_or(QString()));
        return changed(*desk, kDeskEventDishesAdded);
    }

    // The discounts chosen on the desk order's discount page: the order keeps
    // its item discounts (the desk detail splits its lines by them) and the
    // whole choice for the checkout; the amounts are the confirm's to price.
    fixture::FixtureReply saveDiscounts(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        auto req = DeskOrderAddReq::fromJson(body);
        if (!req) return DemoStore::refuse(400, u"参数错误"_s);
        OpenDesk open = openDesk(req->deskId);
        if (open.refusal) return *open.refusal;
        Json* desk = open.desk;
        DeskOrderDetail* order = &open.order;
        order->cashierDiscountGoods.clear();
        appendItemDiscounts(*order, req->cashierDiscountJoinGoods.value_or(QList<AssistantCashierDiscountJoinGoods>{}));
        desk->set(u"order"_s, order->toJson());
        desk->set(u"discounts"_s, body);
        recount(*desk);
        return changed(*desk);
    }

    fixture::FixtureReply clear(const fixture::RecordedRequest& r) {
        Json* desk = byId(DemoStore::body(r)[u"deskId"].toInt());
        if (!desk) return DemoStore::refuse(kDeskUnknown, u"桌台不存在"_s);
        if ((*desk)[u"order"].isNull()) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        // Clearing an unpaid table returns its dishes: the kitchen's return
        // ticket when asked for.
        const Json body = DemoStore::body(r);
        const DeskOrderDetail order = *orderOf(*desk);
        const QList<AssistantAddGoodsItem> dishes = orderedDishes(order);
        if (order.state != desk_state::waitClear && printAsked(body[u"print"]) && !dishes.isEmpty()) {
            QStringList lines = ticketHead(order);
            for (const AssistantAddGoodsItem& dish : dishes) lines << u"退菜: "_s + ticketDish(dish);
            lines << (body[u"refundType"].toInt() == 1 ? u"退回库存"_s : u"报损"_s) << u"备注: "_s + body[u"remark"].toString();
            pushTicket(store_, StoreTicket::dishReturn, lines);
        }
        empty(*desk);
        return changed(*desk);
    }

    fixture::FixtureReply diningNum(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        OpenDesk open = openDesk(body[u"deskId"].toInt());
        if (open.refusal) return *open.refusal;
        Json* desk = open.desk;
        DeskOrderDetail* order = &open.order;
        if (body[u"diningNum"].toInt() < 1) return DemoStore::refuse(400, u"就餐人数须大于0"_s);
        order->diningNum = body[u"diningNum"].toInt();
        desk->set(u"order"_s, order->toJson());
        recount(*desk);
        return changed(*desk);
    }

    fixture::FixtureReply linkMember(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        OpenDesk open = openDesk(body[u"deskId"].toInt());
        if (open.refusal) return *open.refusal;
        Json* desk = open.desk;
        DeskOrderDetail* order = &open.order;
        const qint64 memberId = body[u"memberId"].toInt();
        if (!memberKnown(memberId)) return DemoStore::refuse(kDeskMemberUnknown, u"会员不存在"_s);
        order->memberId = std::max<qint64>(0, memberId);
        desk->set(u"order"_s, order->toJson());
        return changed(*desk);
    }

    // The store's fees with the desk's choice; a reverse checkout's order
    // (afterOrderId, no desk) gets those it was charged chosen.
    // Bill, undo bill and undo checkout move the order between waiting for
    // payment, billed and paid; a request for another state is refused.
    fixture::FixtureReply orderStep(const fixture::RecordedRequest& r, qint64 from, qint64 to) {
        const qint64 orderId = DemoStore::body(r)[u"deskOrderId"].toInt();
        for (Json& desk : desks()) {
            auto order = orderOf(desk);
            if (!order || order->deskOrderId != orderId) continue;
            if (order->state != from) return DemoStore::refuse(kDeskNotOpen, u"桌台状态已变化，请刷新"_s);
            order->state = to;
            if (to != desk_state::waitClear) order->payTime.clear();
            desk.set(u"order"_s, order->toJson());
            recount(desk);
            return changed(desk);
        }
        return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
    }

    // The checkout undone: the table waits to be paid again, and what its
    // paid order took goes back the way it was paid (the order refunded
    // whole, with its ticket), so the table is paid once in the end. Its
    // deposit stays on the table's order for the next checkout.
    fixture::FixtureReply undoCheckout(const fixture::RecordedRequest& r) {
        const qint64 orderId = DemoStore::body(r)[u"deskOrderId"].toInt();
        for (Json& desk : desks()) {
            auto order = orderOf(desk);
            if (!order || order->deskOrderId != orderId) continue;
            if (order->state != desk_state::waitClear) return DemoStore::refuse(kDeskNotOpen, u"桌台状态已变化，请刷新"_s);
            if (Json* paid = order->orderId > 0 && store_.findOrder ? store_.findOrder(order->orderId) : nullptr;
                paid && (*paid)[u"isPaid"].toBool()) {
                paid->set(u"checkoutUndone"_s, true);
                // Refunded elsewhere already: nothing is left to give back.
                if (store_.refundWhole) (void)store_.refundWhole(order->orderId, u"撤销结账"_s);
            }
            order->state = desk_state::waitPay;
            order->payTime.clear();
            order->orderId = 0;
            order->orderNo.clear();
            desk.set(u"order"_s, order->toJson());
            recount(desk);
            return changed(desk, kDeskEventCheckoutUndone);
        }
        return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
    }

    fixture::FixtureReply remark(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        OpenDesk open = openDesk(body[u"deskId"].toInt());
        if (open.refusal) return *open.refusal;
        open.order.remark = body[u"remark"].toString();
        open.desk->set(u"order"_s, open.order.toJson());
        return changed(*open.desk);
    }

    // Dishes of one batch move to another open table's order as a batch of
    // their own (with their cart lines, so each checkout prices its own);
    // returned dishes stay, and a batch left empty goes.
    fixture::FixtureReply transferDishes(const fixture::RecordedRequest& r) {
        auto req = DeskOrderDishTransformReq::fromJson(DemoStore::body(r));
        if (!req) return DemoStore::refuse(400, u"参数错误"_s);
        Json* from = deskOfOrder(req->deskOrderId);
        if (!from) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        OpenDesk to = openDesk(req->deskId);
        if (to.refusal) return *to.refusal;
        if (to.desk == from) return DemoStore::refuse(400, u"不能转到本桌"_s);
        DeskOrderDetail source = *orderOf(*from);
        if (source.state == desk_state::waitClear || to.order.state == desk_state::waitClear)
            return DemoStore::refuse(kDeskPaid, u"桌台已结账"_s);
        auto batch = std::find_if(source.addGoodsOrder.begin(), source.addGoodsOrder.end(),
                                  [&](const AssistantAddGoodsOrder& b) { return b.id == req->dishId; });
        if (batch == source.addGoodsOrder.end()) return DemoStore::refuse(400, u"批次不存在"_s);
        AssistantAddGoodsOrder moved = newBatch(batch->remark);
        moved.orderMemberType = batch->orderMemberType;
        QList<AssistantAddGoodsItem> kept;
        for (const AssistantAddGoodsItem& line : batch->addGoods)
            (req->ids.contains(line.id) && line.state == 0 ? moved.addGoods : kept).append(line);
        if (moved.addGoods.isEmpty()) return DemoStore::refuse(400, u"请选择要转的菜品"_s);
        batch->addGoods = kept;
        if (kept.isEmpty()) source.addGoodsOrder.erase(batch);
        to.order.addGoodsOrder.append(moved);
        if (to.order.state == desk_state::waitOrder) to.order.state = desk_state::waitPay;
        Json fromCart = Json::array();
        Json toCart = (*to.desk)[u"orderCart"].isArray() ? (*to.desk)[u"orderCart"] : Json::array();
        for (const Json& line : (*from)[u"orderCart"].toArray())
            (req->ids.contains(line[u"id"].toInt()) ? toCart : fromCart).append(line);
        from->set(u"orderCart"_s, std::move(fromCart));
        to.desk->set(u"orderCart"_s, std::move(toCart));
        from->set(u"order"_s, source.toJson());
        to.desk->set(u"order"_s, to.order.toJson());
        recount(*from);
        recount(*to.desk);
        (void)changed(*from);
        return changed(*to.desk);
    }

    // The whole open order moves to a free table, with its dishes, fees,
    // discounts and deposit; the table it left is free.
    fixture::FixtureReply transferOrder(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json* from = deskOfOrder(body[u"deskOrderId"].toInt());
        if (!from) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        Json* to = byId(body[u"deskId"].toInt());
        if (!to) return DemoStore::refuse(kDeskUnknown, u"桌台不存在"_s);
        if (to == from) return DemoStore::refuse(400, u"不能转到本桌"_s);
        if ((*to)[u"state"].toInt() != desk_state::empty || !(*to)[u"order"].isNull())
            return DemoStore::refuse(kDeskTaken, u"桌台已被占用，请刷新后重试"_s);
        DeskOrderDetail order = *orderOf(*from);
        order.areaInfo = {.floorName = (*to)[u"floorName"].toInt(), .id = (*to)[u"areaId"].toInt(), .name = (*to)[u"name"].toString()};
        order.deskInfo = {.holdNum = (*to)[u"holdNum"].toInt(), .id = (*to)[u"id"].toInt(), .name = (*to)[u"title"].toString()};
        to->set(u"order"_s, order.toJson());
        for (const char16_t* key : {u"orderCart", u"serviceJoin"}) to->set(QString::fromUtf16(key), (*from)[key]);
        if (from->find(u"discounts")) to->set(u"discounts"_s, (*from)[u"discounts"]);
        to->set(u"refundGoodsNum"_s, (*from)[u"refundGoodsNum"]);
        recount(*to);
        if (printAsked(body[u"print"])) {
            QStringList lines{u"原桌台: "_s + (*from)[u"title"].toString(), u"新桌台: "_s + (*to)[u"title"].toString(),
                              u"人数: "_s + QString::number(order.diningNum), u"时间: "_s + nowText()};
            for (const AssistantAddGoodsItem& dish : orderedDishes(order)) lines << ticketDish(dish);
            pushTicket(store_, StoreTicket::deskTransfer, lines);
        }
        empty(*from);
        // Both desks are told of the move, not of a clear and an opening.
        (void)changed(*from, kDeskEventMoved);
        return changed(*to, kDeskEventMoved);
    }

    // The dishes of an order held back, as the serve dialog lists them.
    fixture::FixtureReply heldDishes(const fixture::RecordedRequest& r) {
        Json* desk = deskOfOrder(r.queryValue(u"deskOrderId").value_or(QString()).toLongLong());
        if (!desk) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        QHash<qint64, Json> cartOf;
        for (const Json& line : (*desk)[u"orderCart"].toArray()) cartOf.insert(line[u"id"].toInt(), line);
        DeskOrderHoldOnDishes held;
        const DeskOrderDetail order = *orderOf(*desk);
        for (const AssistantAddGoodsOrder& batch : order.addGoodsOrder)
            for (const AssistantAddGoodsItem& dish : batch.addGoods)
                if (dish.waitCall == 1 && dish.state == 0) held.waitCallGoods.append(heldDish(dish, cartOf.value(dish.id)));
        return DemoStore::ok(held.toJson());
    }

    // Held dishes named by their md5 go to the kitchen.
    fixture::FixtureReply serveDishes(const fixture::RecordedRequest& r) {
        auto req = DeskOrderDishesServeReq::fromJson(DemoStore::body(r));
        if (!req) return DemoStore::refuse(400, u"参数错误"_s);
        Json* desk = deskOfOrder(req->deskOrderId);
        if (!desk) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        if (req->goods.isEmpty()) return DemoStore::refuse(400, u"请选择要起菜的菜品"_s);
        QSet<QString> md5s;
        for (const AssistantDeskOrderStartCook& g : req->goods) md5s.insert(g.goodsMd5);
        DeskOrderDetail order = *orderOf(*desk);
        for (AssistantAddGoodsOrder& batch : order.addGoodsOrder)
            for (AssistantAddGoodsItem& dish : batch.addGoods)
                if (md5s.contains(dish.md5)) dish.waitCall = 0;
        Json cart = Json::array();
        for (Json line : (*desk)[u"orderCart"].toArray()) {
            if (md5s.contains(line[u"md5"].toString())) line.set(u"waitCall"_s, 0);
            cart.append(std::move(line));
        }
        desk->set(u"orderCart"_s, std::move(cart));
        desk->set(u"order"_s, order.toJson());
        recount(*desk);
        return changed(*desk);
    }

    // The table merged in gives its dishes, guests and item discounts to the
    // aim's order and is empty afterwards. One holding a deposit is refused:
    // the deposit belongs to its own order.
    fixture::FixtureReply mergeDesks(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        OpenDesk aim = openDesk(body[u"aimDeskId"].toInt());
        if (aim.refusal) return *aim.refusal;
        OpenDesk from = openDesk(body[u"fromDeskId"].toInt());
        if (from.refusal) return *from.refusal;
        if (aim.desk == from.desk) return DemoStore::refuse(400, u"不能与本桌并台"_s);
        if (aim.order.state == desk_state::waitClear || from.order.state == desk_state::waitClear)
            return DemoStore::refuse(kDeskPaid, u"桌台已结账"_s);
        if (from.order.depositInfo && from.order.depositInfo->has) return DemoStore::refuse(400, u"该桌台有订金，不能并台"_s);
        aim.order.addGoodsOrder.append(from.order.addGoodsOrder);
        aim.order.cashierDiscountGoods.append(from.order.cashierDiscountGoods);
        aim.order.diningNum += from.order.diningNum;
        if (aim.order.state == desk_state::waitOrder && !aim.order.addGoodsOrder.isEmpty()) aim.order.state = desk_state::waitPay;
        Json cart = (*aim.desk)[u"orderCart"].isArray() ? (*aim.desk)[u"orderCart"] : Json::array();
        for (const Json& line : (*from.desk)[u"orderCart"].toArray()) cart.append(line);
        aim.desk->set(u"orderCart"_s, std::move(cart));
        aim.desk->set(u"order"_s, aim.order.toJson());
        recount(*aim.desk);
        empty(*from.desk);
        (void)changed(*from.desk, kDeskEventMoved);
        return changed(*aim.desk, kDeskEventMoved);
    }

    // A dish line's return: all of it marks the line returned; part of it
    // leaves the rest on the line and the returned part as a returned line
    // beside it. The checkout's cart line keeps what is left.
    fixture::FixtureReply refundDish(const fixture::RecordedRequest& r) {
        auto req = DeskGoodsRefundReq::fromJson(DemoStore::body(r));
        if (!req) return DemoStore::refuse(400, u"参数错误"_s);
        for (Json& desk : desks()) {
            auto order = orderOf(desk);
            if (!order) continue;
            for (AssistantAddGoodsOrder& batch : order->addGoodsOrder)
                for (qsizetype i = 0; i < batch.addGoods.size(); ++i) {
                    AssistantAddGoodsItem& line = batch.addGoods[i];
                    if (line.id != req->id || req->id < 1) continue;
                    if (order->state == desk_state::waitClear) return DemoStore::refuse(kDeskPaid, u"桌台已结账"_s);
                    if (line.state != 0) return DemoStore::refuse(400, u"菜品已退"_s);
                    if (req->refundTotal < 1 || req->refundTotal > line.num) return DemoStore::refuse(400, u"退菜数量有误"_s);
                    const qint64 left = line.num - req->refundTotal;
                    if (req->print)
                        pushTicket(store_, StoreTicket::dishReturn,
                                   ticketHead(*order) << u"退菜: "_s + ticketDish(line, req->refundTotal)
                                                      << (req->refundType == 1 ? u"退回库存"_s : u"报损"_s)
                                                      << u"备注: "_s + req->refundRemark);
                    keepCartNumber(desk, line.id, left);
                    if (left == 0) {
                        line.state = -1;
                        line.remark = req->refundRemark;
                    } else {
                        AssistantAddGoodsItem returned = line;
                        returned.id = store_.nextId(u"deskDishId", 50001);
                        returned.num = req->refundTotal;
                        returned.totalPrice = Decimal::multi(Decimal::div(line.totalPrice, double(line.num), 4), double(req->refundTotal), 2);
                        returned.state = -1;
                        returned.remark = req->refundRemark;
                        line.totalPrice = Decimal::subt(line.totalPrice, returned.totalPrice, 2);
                        line.num = left;
                        batch.addGoods.insert(i + 1, returned);
                    }
                    order->refundGoodsNum += req->refundTotal;
                    desk.set(u"order"_s, order->toJson());
                    recount(desk);
                    desk.set(u"refundGoodsNum"_s, order->refundGoodsNum);
                    return changed(desk);
                }
        }
        return DemoStore::refuse(400, u"菜品不存在"_s);
    }

    // Table deposits: a cash or custom deposit is paid at once; an online
    // one is paid on the third status check after its payment started (a
    // deposit order whose pay call never came is never paid). An order that
    // holds a deposit takes no other.
    fixture::FixtureReply depositSubmit(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        // The print flag is a boolean; 1 or 0 is refused.
        if (!body[u"needPrint"].isBool()) return DemoStore::refuse(400, u"参数错误：needPrint 应为布尔值"_s);
        if (!body[u"cash"].isBool()) return DemoStore::refuse(400, u"参数错误：cash 应为布尔值"_s);
        if (!body[u"deskOrderId"].isInt()) return DemoStore::refuse(400, u"参数错误：deskOrderId 应为整数"_s);
        auto req = DeskDepositSubmitReq::fromJson(body);
        if (!req) return DemoStore::refuse(400, u"参数错误"_s);
        if (req->price <= 0) return DemoStore::refuse(400, u"订金金额需大于0"_s);
        Json* desk = deskOfOrder(req->deskOrderId);
        if (!desk) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        // A table's order carries one deposit: another is taken once it was returned.
        if (const auto order = orderOf(*desk); order && order->depositInfo && order->depositInfo->has)
            return DemoStore::refuse(kDeskDepositHeld, u"该桌台已收取订金，请勿重复收取"_s);
        const qint64 id = store_.nextId(u"depositOrderId", 9001);
        Json record = req->toJson();
        record.set(u"checks"_s, 0);
        deposits().set(QString::number(id), record);
        if (req->cash) depositPaid(id, 4, u"现金"_s);
        else if (req->customPayType) depositPaid(id, *req->customPayType, u"自定义支付"_s);
        store_.changed();
        return DemoStore::ok(Json::object({{u"orderId"_s, id}}));
    }

    fixture::FixtureReply depositPay(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 id = body[u"orderId"].toInt();
        if (!deposits().find(QString::number(id))) return DemoStore::refuse(kNoSuchSaleOrderCode, u"订金订单不存在"_s);
        // The gateway refuses the demo's refused payment code, as at the sale's payment.
        if (body[u"authCode"].isString() && body[u"authCode"].toString().trimmed() == QStringView(kRefusedPayCode))
            return DemoStore::refuse(kPayRefusedCode, u"付款码无效，支付失败"_s);
        deposits().find(QString::number(id))->set(u"payStarted"_s, true);
        store_.changed();
        return DemoStore::ok(Json::object({{u"codeUrl"_s, Json(QString(u"https://demo.kelo.local/deposit/"_s + QString::number(id)))},
                                           {u"needQuery"_s, true},
                                           {u"payFinish"_s, false}}));
    }

    fixture::FixtureReply depositFinish(const fixture::RecordedRequest& r) {
        const QString id = r.queryValue(u"orderId").value_or(QString());
        Json* record = deposits().find(id);
        if (!record) return DemoStore::refuse(kNoSuchSaleOrderCode, u"订金订单不存在"_s);
        const qint64 checks = (*record)[u"checks"].toInt() + ((*record)[u"payStarted"].toBool() ? 1 : 0);
        record->set(u"checks"_s, checks);
        if (checks >= 3 && !(*record)[u"paid"].toBool()) depositPaid(id.toLongLong(), 2, u"微信支付"_s);
        store_.changed();
        return DemoStore::ok(Json::object({{u"payFinish"_s, (*record)[u"paid"].toBool()}}));
    }

    fixture::FixtureReply depositRefund(const fixture::RecordedRequest& r) {
        const qint64 id = DemoStore::body(r)[u"orderId"].toInt();
        Json* record = deposits().find(QString::number(id));
        // Given back once: refunded, or spent on its table's bill (what it held
        // beyond the bill went back at that checkout).
        if (!record || !(*record)[u"paid"].toBool() || (*record)[u"refunded"].toBool() ||
            (*record)[u"deductOrderId"].toInt() > 0)
            return DemoStore::refuse(400, u"订金不可退"_s);
        record->set(u"refunded"_s, true);
        record->set(u"refundTime"_s, store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s));
        // Given back out of the drawer of the cashier at the till.
        record->set(u"givenBackBy"_s, cashierNow(store_));
        if (printAsked(DemoStore::body(r)[u"needPrint"]))
            pushTicket(store_, StoreTicket::depositRefund,
                       {u"退订金: "_s + QString::number((*record)[u"price"].toReal(), 'f', 2),
                        // Given back the way it was paid.
                        u"退款方式: "_s + payMethodName(store_, (*record)[u"payType"].toInt()),
                        u"联系人: "_s + (*record)[u"contact"].toString(),
                        u"联系电话: "_s + (*record)[u"contactMobile"].toString(),
                        u"时间: "_s + (*record)[u"refundTime"].toString()});
        if (Json* desk = deskOfOrder((*record)[u"deskOrderId"].toInt())) {
            DeskOrderDetail order = *orderOf(*desk);
            order.depositInfo = DepositInfo{};
            desk->set(u"order"_s, order.toJson());
            return changed(*desk);
        }
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply serviceFees(const fixture::RecordedRequest& r) {
        DeskServiceFeeResp fees = deskStoreFees();
        // Each kind chosen or not, and the timed fee at what it has run up.
        auto choose = [&fees](const std::function<bool(int kind)>& chosen, qint64 state, qint64 minutes, double price) {
            if (fees.serviceType0) fees.serviceType0->join = chosen(0);
            if (fees.serviceType1) fees.serviceType1->join = chosen(1);
            if (fees.serviceType2) fees.serviceType2->join = chosen(2);
            if (fees.serviceType3) fees.serviceType3->join = chosen(3);
            if (fees.serviceType4) {
                fees.serviceType4->join = chosen(4);
                fees.serviceType4->chargingState = state;
                fees.serviceType4->chargingTime = minutes;
                fees.serviceType4->price = price;
            }
        };
        // A paid order being checked out again: the fees it was charged are
        // chosen, its timer stopped when it was paid.
        if (const qint64 after = r.queryValue(u"afterOrderId").value_or(QString()).toLongLong(); after > 0) {
            const Json* order = store_.findOrder ? store_.findOrder(after) : nullptr;
            if (!order) return DemoStore::refuse(kDeskUnknown, u"订单不存在"_s);
            const Json& charged = (*order)[u"serviceGoods"];
            const Json& timed = charged[u"serviceType4"];
            choose([&charged](int kind) { return charged[QString(u"serviceType"_s + QString::number(kind))].isObject(); }, 3,
                   timed[u"chargingTime"].toInt(), timed[u"price"].toReal());
            return DemoStore::ok(fees.toJson());
        }
        if (const Json* desk = byId(r.queryValue(u"deskId").value_or(QString()).toLongLong())) {
            const Json& join = (*desk)[u"serviceJoin"];
            const DeskServiceFeeTimerInfo timer = timerOf(*desk);
            choose([&join](int kind) { return join[QString::number(kind)].toBool(); }, timer.chargingState,
                   timer.chargingTime, timer.price);
        }
        return DemoStore::ok(fees.toJson());
    }

    // The timed fee of a desk: running from its "timerStart", each half hour
    // begun charged.
    DeskServiceFeeTimerInfo timerOf(const Json& desk) const {
        const AssistantDeskServiceType4 fee = *deskStoreFees().serviceType4;
        DeskServiceFeeTimerInfo info;
        info.id = fee.id;
        info.name = fee.name;
        info.chargingRule = fee.chargingRule;
        info.timeRule = fee.timeRule;
        info.chargingStartTime = kTimerNotStarted;
        info.chargingEndTime = kTimerNotStarted;
        const auto order = orderOf(desk);
        info.openTime = order ? order->createTime : QString();
        const QString start = desk[u"timerStart"].toString();
        const QDateTime started = QDateTime::fromString(start, u"yyyy-MM-dd HH:mm:ss"_s);
        if (!order || !started.isValid()) return info;
        info.chargingState = 1;
        info.chargingStartTime = start;
        // Both read as text, so the clock's zone cannot shift the elapsed time.
        const qint64 seconds = std::max<qint64>(0, started.secsTo(QDateTime::fromString(nowText(), u"yyyy-MM-dd HH:mm:ss"_s)));
        info.chargingTime = seconds / 60;
        const qint64 units = (seconds + kTimedFeeUnitMinutes * 60 - 1) / (kTimedFeeUnitMinutes * 60);
        info.price = Decimal::multi(kTimedFeeUnitPrice, double(units), 2);
        info.priceDetail = {u"计时||"_s + QString::number(info.chargingTime) + u"分钟"_s,
                            u"费用||"_s + QString::number(info.price, 'f', 2)};
        return info;
    }

    // By desk, or by the paid order for a reversal.
    fixture::FixtureReply timerInfo(const fixture::RecordedRequest& r) {
        const Json* desk = nullptr;
        const QString after = r.queryValue(u"afterOrderId").value_or(QString());
        // A paid order's timer stopped when it was paid, at what it had run up.
        if (const Json* paid = !after.isEmpty() && store_.findOrder ? store_.findOrder(after.toLongLong()) : nullptr) {
            const AssistantDeskServiceType4 fee = *deskStoreFees().serviceType4;
            DeskServiceFeeTimerInfo info;
            static_cast<ServiceFeeSettings4&>(info) = fee;
            const Json& ranUp = (*paid)[u"serviceGoods"][u"serviceType4"];
            info.chargingStartTime = kTimerNotStarted;
            info.chargingEndTime = kTimerNotStarted;
            info.chargingState = 3;
            info.chargingTime = ranUp[u"chargingTime"].toInt();
            info.price = ranUp[u"price"].toReal();
            return DemoStore::ok(info.toJson());
        }
        if (!after.isEmpty())
            desk = deskOfOrder(after.toLongLong());
        else
            desk = byId(r.queryValue(u"deskId").value_or(QString()).toLongLong());
        if (!desk) return DemoStore::refuse(kDeskUnknown, u"桌台不存在"_s);
        return DemoStore::ok(timerOf(*desk).toJson());
    }

    // Start sets the timer to now, modify to the time sent (not later than now).
    fixture::FixtureReply setTimer(const fixture::RecordedRequest& r, bool start) {
        const Json body = DemoStore::body(r);
        OpenDesk open = openDesk(body[u"deskId"].toInt());
        if (open.refusal) return *open.refusal;
        QString time = nowText();
        if (!start) {
            time = body[u"time"].toString();
            const QDateTime at = QDateTime::fromString(time, u"yyyy-MM-dd HH:mm:ss"_s);
            if (!at.isValid() || at > QDateTime::fromString(nowText(), u"yyyy-MM-dd HH:mm:ss"_s)) return DemoStore::refuse(400, u"计时开始时间无效"_s);
        } else if (timerOf(*open.desk).chargingState == 1) {
            return DemoStore::refuse(400, u"计时已开始"_s);
        }
        open.desk->set(u"timerStart"_s, time);
        return changed(*open.desk);
    }

    fixture::FixtureReply saveServiceFees(const fixture::RecordedRequest& r) {
        auto req = DeskServiceFeeSaveReq::fromJson(DemoStore::body(r));
        if (!req) return DemoStore::refuse(400, u"参数错误"_s);
        Json* desk = byId(req->deskId);
        if (!desk) return DemoStore::refuse(kDeskUnknown, u"桌台不存在"_s);
        if ((*desk)[u"order"].isNull()) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        const DeskServiceFeeResp fees = deskStoreFees();
        Json join = Json::object();
        if (fees.serviceType0) join.set(u"0"_s, req->serviceType0.join);
        if (fees.serviceType1) join.set(u"1"_s, req->serviceType1.join);
        if (fees.serviceType2) join.set(u"2"_s, req->serviceType2.join);
        if (fees.serviceType3) join.set(u"3"_s, req->serviceType3.join);
        if (fees.serviceType4) join.set(u"4"_s, req->serviceType4.join);
        desk->set(u"serviceJoin"_s, std::move(join));
        recount(*desk);
        return changed(*desk);
    }

    // The table's payment was given up at the checkout: the order made for
    // it stays unpaid no more (the checkout sends no cancel of a table's order).
    fixture::FixtureReply payGivenUp(const fixture::RecordedRequest& r) {
        Json* desk = byId(DemoStore::body(r)[u"deskId"].toInt());
        if (!desk) return DemoStore::refuse(kDeskUnknown, u"桌台不存在"_s);
        if (const auto order = orderOf(*desk); order && store_.closeTableOrders) store_.closeTableOrders(order->deskOrderId);
        return DemoStore::ok();
    }

    // A paid sale of a desk's order: the desk waits to be cleared, or is
    // cleared at once when the submit asked for it.
    void paid(const Json& paidOrder, const Json& submit) {
        Json* desk = byId(submit[u"deskId"].toInt());
        if (!desk) return;
        auto order = orderOf(*desk);
        if (!order) return;
        if (submit[u"autoClearDesk"].toInt() == 1) {
            empty(*desk);
        } else {
            order->state = desk_state::waitClear;
            order->payTime = store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
            order->orderId = paidOrder[u"id"].toInt();
            order->orderNo = paidOrder[u"orderNo"].toString();
            desk->set(u"order"_s, order->toJson());
            recount(*desk);
        }
        (void)changed(*desk);
    }

private:
    static void appendItemDiscounts(DeskOrderDetail& order, const QList<AssistantCashierDiscountJoinGoods>& items) {
        for (const AssistantCashierDiscountJoinGoods& d : items)
            order.cashierDiscountGoods.append({.cashierDiscountId = d.cashierDiscountId,
                                               .color = d.color,
                                               .discountType = d.discountType,
                                               .discountValue = d.discountValue,
                                               .goodsNum = d.goodsNum,
                                               .md5 = d.md5,
                                               .name = d.name,
                                               .reason = d.reason});
    }

    // The bag's discounts that came with its dishes join the order's: item
    // discounts are added (they name the sent lines), an order discount
    // replaces the one before.
    static void keepSentDiscounts(Json& desk, DeskOrderDetail& order, const DeskOrderAddReq& req) {
        const QList<AssistantCashierDiscountJoinGoods> items = req.cashierDiscountJoinGoods.value_or(QList<AssistantCashierDiscountJoinGoods>{});
        const bool wholeOrder = req.cashierDiscountJoinOrder && req.cashierDiscountJoinOrder->cashierDiscountId >= 0;
        if (items.isEmpty() && !wholeOrder) return;
        Json saved = desk[u"discounts"].isObject() ? desk[u"discounts"] : Json::object({{u"deskId"_s, req.deskId}});
        Json kept = saved[u"cashierDiscountJoinGoods"].isArray() ? saved[u"cashierDiscountJoinGoods"] : Json::array();
        for (const AssistantCashierDiscountJoinGoods& d : items) kept.append(d.toJson());
        saved.set(u"cashierDiscountJoinGoods"_s, std::move(kept));
        if (wholeOrder) saved.set(u"cashierDiscountJoinOrder"_s, req.cashierDiscountJoinOrder->toJson());
        desk.set(u"discounts"_s, std::move(saved));
        appendItemDiscounts(order, items);
    }

    // The desk of a request with its open order, or the refusal of a desk
    // that does not exist or is not open.
    struct OpenDesk {
        Json* desk = nullptr;
        DeskOrderDetail order;
        std::optional<fixture::FixtureReply> refusal;
    };
    // A print flag, written as a boolean or as 1.
    static bool printAsked(const Json& flag) { return flag.isBool() ? flag.toBool() : flag.isNumber() && flag.toInt() == 1; }

    // A dish as the table's tickets name it: "拿铁(大杯/少冰) x2", a weighed
    // one by its weight; `num` (when positive) instead of the dish's count.
    static QString ticketDish(const AssistantAddGoodsItem& dish, qint64 num = 0) {
        QStringList spec;
        if (!dish.specName.isEmpty()) spec << dish.specName;
        for (const GoodsCartExtra& a : dish.attrStruct) spec << a.name;
        for (const GoodsCartExtra& i : dish.ingredientStruct) spec << i.name;
        const QString name = spec.isEmpty() ? dish.goodsName : dish.goodsName + u'(' + spec.join(u'/') + u')';
        if (dish.goodsType == 2)  // a weighed dish goes back whole
            return name + u' ' + QString::number(dish.weightValue, 'f', 3) + (dish.weightUnitText.isEmpty() ? u"kg"_s : dish.weightUnitText);
        return name + u" x"_s + QString::number(num > 0 ? num : dish.num);
    }
    static QString ticketMoney(double v) { return u"￥"_s + QString::number(v, 'f', 2); }
    // The lines each ticket of a table starts with.
    QStringList ticketHead(const DeskOrderDetail& order) const {
        return {u"桌台: "_s + order.deskInfo.name, u"人数: "_s + QString::number(order.diningNum), u"时间: "_s + nowText()};
    }
    static QList<AssistantAddGoodsItem> orderedDishes(const DeskOrderDetail& order) {
        QList<AssistantAddGoodsItem> out;
        for (const AssistantAddGoodsOrder& batch : order.addGoodsOrder)
            for (const AssistantAddGoodsItem& dish : batch.addGoods)
                if (dish.state == 0) out.append(dish);
        return out;
    }

public:
    // The kitchen tickets of a table's order printed again: the summary of
    // every dish still ordered, or one split ticket per dish, or both.
    fixture::FixtureReply kitchenReprint(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json* desk = deskOfOrder(body[u"deskOrderId"].toInt());
        if (!desk) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        const bool summary = printAsked(body[u"kitchenAllPrint"]);
        const bool split = printAsked(body[u"kitchenPrint"]);
        if (!summary && !split) return DemoStore::refuse(400, u"请选择要打印的制作单"_s);
        const DeskOrderDetail order = *orderOf(*desk);
        const QList<AssistantAddGoodsItem> dishes = orderedDishes(order);
        if (dishes.isEmpty()) return DemoStore::refuse(400, u"没有可打印的菜品"_s);
        const QString client = body[u"cashierEquipmentId"].toString();
        if (summary) {
            QStringList lines = ticketHead(order);
            for (const AssistantAddGoodsItem& dish : dishes)
                lines << ticketDish(dish) + (dish.waitCall == 1 ? u" [叫起]"_s : QString());
            pushTicket(store_, StoreTicket::kitchenTotal, lines, client);
        }
        if (split)
            for (const AssistantAddGoodsItem& dish : dishes)
                pushTicket(store_, StoreTicket::kitchenSplit, ticketHead(order) << ticketDish(dish), client);
        return DemoStore::ok();
    }

    // The bill of one batch of a table's order, at its dishes' amounts.
    fixture::FixtureReply guestBill(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json* desk = deskOfOrder(body[u"deskOrderId"].toInt());
        if (!desk) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        const DeskOrderDetail order = *orderOf(*desk);
        const qint64 batchId = body[u"goodsOrderId"].toInt();
        for (const AssistantAddGoodsOrder& batch : order.addGoodsOrder) {
            if (batch.id != batchId) continue;
            QStringList lines = ticketHead(order);
            lines << u"下单时间: "_s + batch.createTime;
            double total = 0;
            bool any = false;
            for (const AssistantAddGoodsItem& dish : batch.addGoods) {
                if (dish.state != 0) continue;
                lines << ticketDish(dish) + u' ' + ticketMoney(dish.totalPrice);
                total = Decimal::add(total, dish.totalPrice, 2);
                any = true;
            }
            if (!any) return DemoStore::refuse(400, u"该批次没有可打印的菜品"_s);
            lines << u"本单合计: "_s + ticketMoney(total);
            pushTicket(store_, StoreTicket::guestBill, lines, body[u"cashierEquipmentId"].toString());
            return DemoStore::ok();
        }
        return DemoStore::refuse(400, u"批次不存在"_s);
    }

    // The pre-bill: every dish still ordered, the fees, the discount, what
    // the deposit already paid and what is left to pay.
    fixture::FixtureReply preBill(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json* desk = deskOfOrder(body[u"deskOrderId"].toInt());
        if (!desk) return DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        const DeskOrderDetail order = *orderOf(*desk);
        QStringList lines = ticketHead(order);
        for (const AssistantAddGoodsItem& dish : orderedDishes(order)) lines << ticketDish(dish) + u' ' + ticketMoney(dish.totalPrice);
        lines << u"商品金额: "_s + ticketMoney(order.goodsPrice);
        if (order.servicePrice > 0) lines << u"服务费: "_s + ticketMoney(order.servicePrice);
        if (order.discountPrice > 0) lines << u"优惠: -"_s + ticketMoney(order.discountPrice);
        lines << u"应付: "_s + ticketMoney(order.payPrice);
        if (order.depositInfo && order.depositInfo->has && order.depositInfo->deposit > 0) {
            lines << u"订金: "_s + ticketMoney(order.depositInfo->deposit);
            lines << u"待付: "_s + ticketMoney(std::max(0.0, Decimal::subt(order.payPrice, order.depositInfo->deposit, 2)));
        }
        pushTicket(store_, StoreTicket::preBill, lines, body[u"cashierEquipmentId"].toString());
        return DemoStore::ok();
    }

private:

    Json& deposits() {
        Json& a = store_.area(u"deskDeposits");
        if (!a.find(u"orders")) a.set(u"orders"_s, Json::object());
        return *a.find(u"orders");
    }

public:
    // The desk as it stands now: an unpaid table's fees counted again, the
    // timed fee having run on since the last change.
    Json* current(qint64 id) {
        Json* desk = byId(id);
        if (desk && !(*desk)[u"order"].isNull() && (*desk)[u"state"].toInt() != desk_state::waitClear) recount(*desk);
        return desk;
    }

private:
    // The desk whose open order holds the deposit order `depositOrderId`.
    Json* heldBy(qint64 depositOrderId) {
        for (Json& d : desks()) {
            const auto order = orderOf(d);
            if (order && order->depositInfo && order->depositInfo->has && order->depositInfo->orderId == depositOrderId) return &d;
        }
        return nullptr;
    }
    // The desk whose open order holds the deposit of the booking `bookingId`:
    // by its deposit order, or, a deposit the guest paid online having none,
    // as the deposit of the booking the table was opened for.
    Json* heldForBooking(qint64 bookingId) {
        if (Json* desk = heldBy(kDeskBookingDepositBase + bookingId)) return desk;
        for (Json& d : desks()) {
            const auto order = orderOf(d);
            if (order && order->depositInfo && order->depositInfo->has && order->depositInfo->depositType == 0 &&
                order->depositInfo->orderId == 0 && d[u"openedForBooking"].toInt() == bookingId)
                return &d;
        }
        return nullptr;
    }

public:
    // A booking marked seated after its table opened for it (Seat & Serve):
    // the table's order takes its deposit now.
    // The table opened for it last is the one it is seated at (an earlier
    // one opened over the booking had walk-in guests).
    void bookingSeated(qint64 bookingId) {
        Json* seated = nullptr;
        qint64 newest = 0;
        for (Json& d : desks()) {
            const auto order = orderOf(d);
            if (order && d[u"openedForBooking"].toInt() == bookingId && order->deskOrderId > newest) {
                seated = &d;
                newest = order->deskOrderId;
            }
        }
        auto order = seated ? orderOf(*seated) : std::nullopt;
        if (!order || (order->depositInfo && order->depositInfo->has) || order->state == desk_state::waitClear) return;
        bookingDeposit(*order, bookingId);
        if (!order->depositInfo || !order->depositInfo->has) return;
        seated->set(u"order"_s, order->toJson());
        (void)changed(*seated);
    }

    // A deposit given back elsewhere (a booking's on its page or the deposit
    // bills'): the table's order that held it holds it no more, so its bill
    // takes nothing off for it.
    void depositGivenBack(qint64 depositOrderId) {
        Json* desk = heldBy(depositOrderId);
        // A booking's deposit order is numbered after its booking.
        if (!desk && depositOrderId > kDeskBookingDepositBase) desk = heldForBooking(depositOrderId - kDeskBookingDepositBase);
        if (!desk) return;
        DeskOrderDetail order = *orderOf(*desk);
        order.depositInfo = DepositInfo{};
        desk->set(u"order"_s, order.toJson());
        (void)changed(*desk);
    }

private:
    Json* deskOfOrder(qint64 deskOrderId) {
        for (Json& d : desks()) {
            const auto order = orderOf(d);
            if (order && deskOrderId > 0 && order->deskOrderId == deskOrderId) return &d;
        }
        return nullptr;
    }

    // A booking seated at its table brings its paid deposit, not yet
    // refunded nor spent, to the table's order as a reserved table's
    // deposit (its deposit order numbered as the reservations area numbers
    // it). A table opened for walk-in guests names the booking it was
    // booked for too (the terminal sends the booking of a conflict for
    // either choice): only a booking marked as arrived is seated (before
    // the table opens, or just after, as Seat & Serve marks it), and its
    // deposit goes to one table.
    void bookingDeposit(DeskOrderDetail& order, qint64 bookingId) {
        if (bookingId <= 0 || heldForBooking(bookingId)) return;
        const Json& bookings = store_.area(u"reservations")[u"bookings"];
        if (!bookings.isArray()) return;
        for (const Json& b : bookings.toArray()) {
            if (b[u"id"].toInt() != bookingId) continue;
            const double deposit = b[u"deposit"].toReal();
            if (deposit <= 0 || !b[u"depositPaid"].toBool() || b[u"isRefund"].toBool() ||
                b[u"depositDeductPrice"].toReal() > 0 || b[u"status"].toInt() != 20)
                return;
            order.depositInfo = DepositInfo{.contact = b[u"contact"].toString(),
                                            .contactMobile = b[u"mobile"].toString(),
                                            .deposit = deposit,
                                            .depositType = 0,
                                            .has = true,
                                            // Paid online by the guest: no deposit order of the store's.
                                            .orderId = b[u"onlineDeposit"].toBool() ? 0 : kDeskBookingDepositBase + bookingId,
                                            .payTime = order.createTime,
                                            .payType = b[u"payType"].toInt(),
                                            .payTypeText = b[u"payTypeText"].toString(),
                                            .remark = b[u"remark"].toString(),
                                            .sex = b[u"sex"].toInt()};
            return;
        }
    }

    // The deposit is on its table's order from now on.
    void depositPaid(qint64 id, qint64 payType, const QString& payTypeText) {
        Json* record = deposits().find(QString::number(id));
        if (!record) return;
        record->set(u"paid"_s, true);
        // When and by what: the shift counts the deposit among its collections.
        record->set(u"payType"_s, payType);
        record->set(u"payTime"_s, store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s));
        record->set(u"takenBy"_s, cashierNow(store_));
        Json* desk = deskOfOrder((*record)[u"deskOrderId"].toInt());
        if (!desk) return;
        DeskOrderDetail order = *orderOf(*desk);
        order.depositInfo = DepositInfo{.contact = (*record)[u"contact"].toString(),
                                        .contactMobile = (*record)[u"contactMobile"].toString(),
                                        .deposit = (*record)[u"price"].toReal(),
                                        .depositType = 1,
                                        .has = true,
                                        .orderId = id,
                                        .payTime = store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s),
                                        .payType = payType,
                                        .payTypeText = payTypeText,
                                        .remark = (*record)[u"remark"].toString(),
                                        .sex = (*record)[u"sex"].toInt()};
        desk->set(u"order"_s, order.toJson());
        (void)changed(*desk);
        if (printAsked((*record)[u"needPrint"]))
            pushTicket(
                store_, StoreTicket::deposit,
                {u"桌台: "_s + (*desk)[u"title"].toString(),
                 u"订金: "_s + QString::number((*record)[u"price"].toReal(), 'f', 2), u"支付方式: "_s + payTypeText,
                 u"联系人: "_s + (*record)[u"contact"].toString(),
                 u"联系电话: "_s + (*record)[u"contactMobile"].toString(), u"时间: "_s + order.depositInfo->payTime});
    }

    OpenDesk openDesk(qint64 deskId) {
        OpenDesk o;
        o.desk = byId(deskId);
        auto order = o.desk ? orderOf(*o.desk) : std::nullopt;
        if (!o.desk) o.refusal = DemoStore::refuse(kDeskUnknown, u"桌台不存在"_s);
        else if (!order) o.refusal = DemoStore::refuse(kDeskNotOpen, u"桌台未开台"_s);
        else o.order = std::move(*order);
        return o;
    }

    bool memberKnown(qint64 memberId) const {
        return memberId < 1 || (store_.findMember && store_.findMember(memberId));
    }

    // `event`: the desk event the back-end names the change by, when the
    // desk's state alone does not tell it (a move or merge).
    fixture::FixtureReply changed(const Json& desk, qint64 event = 0) {
        store_.changed();
        Json view = publicView(desk);
        if (event > 0) view.set(u"event"_s, event);
        emit store_.deskChanged(view);
        return DemoStore::ok();
    }

    std::optional<DeskOrderDetail> orderOf(const Json& desk) const {
        if (desk[u"order"].isNull()) return std::nullopt;
        auto order = DeskOrderDetail::fromJson(desk[u"order"]);
        if (!order) return std::nullopt;
        return *order;
    }

    QString nowText() const { return store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s); }

    DeskOrderDetail newOrder(const Json& desk, qint64 deskOrderId, qint64 guests, qint64 memberId, const QString& remark) {
        DeskOrderDetail order = DeskOrderDetail::empty();
        order.deskOrderId = deskOrderId;
        order.diningNum = guests;
        order.memberId = memberId;
        order.remark = remark;
        order.state = desk_state::waitOrder;
        order.createTime = nowText();
        order.areaInfo = {.floorName = desk[u"floorName"].toInt(), .id = desk[u"areaId"].toInt(), .name = desk[u"name"].toString()};
        order.deskInfo = {.holdNum = desk[u"holdNum"].toInt(), .id = desk[u"id"].toInt(), .name = desk[u"title"].toString()};
        return order;
    }

    AssistantAddGoodsOrder newBatch(const QString& remark) {
        AssistantAddGoodsOrder batch;
        batch.createTime = nowText();
        batch.remark = remark;
        batch.id = store_.nextId(u"deskBatchId", 40001);
        return batch;
    }

    // A seeded dish as the cart line it would have been sent from.
    GoodsCartStruct seedLine(const DeskSeedDish& d, qint64 num) {
        GoodsCartStruct line;
        line.goodsId = d.goodsId;
        line.specId = d.specId;
        line.goodsName = QString::fromUtf16(d.name);
        line.number = num;
        line.unitPrice = d.unitPrice;
        line.originalPrice = d.unitPrice;
        line.totalPrice = Decimal::multi(d.unitPrice, num, 2);
        line.unit = QString::fromUtf16(d.unit);
        line.uuid = u"seed:"_s + QString::number(store_.nextId(u"deskSeedLine", 1));
        line.md5 = line.uuid;
        // The add request it would have come from, so the checkout prices it from the menu.
        line.reqParams = Json::Object{{u"goodsId"_s, d.goodsId}, {u"specId"_s, d.specId}, {u"num"_s, num},
                                      {u"type"_s, 0},           {u"uuid"_s, line.uuid},  {u"md5"_s, line.md5}};
        return line;
    }

    // One cart line as a dish of the batch; set-meal parts as its sub-lines.
    AssistantAddGoodsItem dishOf(const GoodsCartStruct& cart, const QHash<QString, QString>& remarks) {
        AssistantAddGoodsItem line;
        line.attrStruct = cart.attrStruct.value_or(QList<GoodsCartExtra>{});
        line.goodsName = cart.goodsName;
        line.goodsThumb = cart.goodsThumb;
        line.goodsType = cart.goodsType;
        line.id = store_.nextId(u"deskDishId", 50001);
        line.ingredientStruct = cart.ingredientStruct.value_or(QList<GoodsCartExtra>{});
        line.num = cart.number;
        line.weightValue = cart.weightValue;
        if (cart.goodsType == 2) line.weightUnitText = weightUnitName(cart.weightUnit);
        line.specName = cart.specName;
        line.remark = remarks.value(cart.uuid);
        line.totalPrice = cart.totalPrice;
        line.uuid = cart.uuid;
        line.md5 = cart.md5;
        line.unit = cart.unit;
        line.isTempGoods = cart.goodsId == -100 ? 1 : 0;
        line.waitCall = cart.waitCall.value_or(0);
        QList<AssistantAddGoodsItem> parts;
        for (const GoodsCartStruct& part : cart.subCartItem.value_or(QList<GoodsCartStruct>{}))
            parts.append(dishOf(part, remarks));
        line.subCartItem = parts;
        return line;
    }

    // A held dish with the goods and spec of the cart line it came from.
    static AssistantDeskOrderWaitCallGoods heldDish(const AssistantAddGoodsItem& dish, const Json& cartLine) {
        AssistantDeskOrderWaitCallGoods held;
        held.attrStruct = dish.attrStruct;
        held.goodsId = cartLine[u"goodsId"].toInt();
        held.goodsMd5 = dish.md5;
        held.goodsName = dish.goodsName;
        held.goodsNum = dish.num;
        held.goodsType = dish.goodsType;
        held.ingredientStruct = dish.ingredientStruct;
        held.specId = cartLine[u"specId"].toInt();
        held.specName = dish.specName;
        held.totalPrice = dish.totalPrice;
        const Json parts = cartLine[u"subCartItem"];
        const QList<AssistantAddGoodsItem> dishParts = dish.subCartItem.value_or(QList<AssistantAddGoodsItem>{});
        for (qsizetype i = 0; i < dishParts.size(); ++i)
            held.subCartItem.append(heldDish(dishParts[i], parts.isArray() && i < parts.size() ? parts.toArray()[i] : Json()));
        return held;
    }

    // The checkout's cart line of a dish keeps `num` of it (none: it goes),
    // its amount and add request following.
    static void keepCartNumber(Json& desk, qint64 dishId, qint64 num) {
        Json cart = Json::array();
        for (const Json& kept : desk[u"orderCart"].toArray()) {
            if (kept[u"id"].toInt() != dishId) {
                cart.append(kept);
                continue;
            }
            if (num < 1) continue;
            Json line = kept;
            const qint64 was = std::max<qint64>(1, kept[u"num"].toInt());
            line.set(u"num"_s, num);
            line.set(u"totalPrice"_s, Decimal::multi(Decimal::div(kept[u"totalPrice"].toReal(), double(was), 4), double(num), 2));
            if (line[u"reqParams"].isObject()) {
                Json params = line[u"reqParams"];
                params.set(u"num"_s, num);
                line.set(u"reqParams"_s, std::move(params));
            }
            cart.append(std::move(line));
        }
        desk.set(u"orderCart"_s, std::move(cart));
    }

    // The order's amounts and the desk's tile from its dishes and fees.
    void recount(Json& desk) {
        auto order = orderOf(desk);
        if (!order) return;
        double goods = 0;
        qint64 count = 0;
        qint64 held = 0;
        for (const AssistantAddGoodsOrder& batch : order->addGoodsOrder)
            for (const AssistantAddGoodsItem& line : batch.addGoods) {
                if (line.state != 0) continue;
                goods = Decimal::add(goods, line.totalPrice, 2);
                count += line.num;
                if (line.waitCall == 1) held += line.num;
            }
        order->waitCallNum = held;
        const DeskServiceFeeResp fees = deskStoreFees();
        const Json& join = desk[u"serviceJoin"];
        double service = 0;
        // The chosen fees as the checkout lists them: per order once, per guest by the party size.
        Json chosen = Json::object();
        auto choose = [&](const QString& type, const AssistantDeskServiceType0& fee, qint64 times) {
            AppConfirmOrderServiceType0 line;
            static_cast<ServiceFeeSettings0&>(line) = fee;
            line.total = times;
            line.price = Decimal::multi(fee.basePrice, times, 2);
            service = Decimal::add(service, line.price, 2);
            chosen.set(type, line.toJson());
        };
        if (fees.serviceType0 && join[u"0"].toBool()) choose(u"serviceType0"_s, *fees.serviceType0, 1);
        if (fees.serviceType1 && join[u"1"].toBool()) choose(u"serviceType1"_s, *fees.serviceType1, order->diningNum);
        // The room's fees count every dish sent at its original price: the
        // rate's share of it is cut to the cent, the minimum spend tops it up.
        if (fees.serviceType2 && join[u"2"].toBool()) {
            AppConfirmOrderServiceType2 line;
            static_cast<ServiceFeeSettings2&>(line) = *fees.serviceType2;
            line.total = 1;
            line.price = std::floor(goods * double(fees.serviceType2->baseRate) + 1e-6) / 100.0;
            if (fees.serviceType2->serviceLimitHas == 1) line.price = std::min(line.price, fees.serviceType2->serviceLimit);
            service = Decimal::add(service, line.price, 2);
            chosen.set(u"serviceType2"_s, line.toJson());
        }
        if (fees.serviceType3 && join[u"3"].toBool()) {
            AppConfirmOrderServiceType3 line;
            static_cast<ServiceFeeSettings3&>(line) = *fees.serviceType3;
            line.total = 1;
            line.price = std::max(0.0, Decimal::subt(fees.serviceType3->basePrice, goods, 2));
            service = Decimal::add(service, line.price, 2);
            chosen.set(u"serviceType3"_s, line.toJson());
        }
        // The timed fee, ticked and its timer running: what it has run up by now.
        if (const DeskServiceFeeTimerInfo timer = timerOf(desk); fees.serviceType4 && join[u"4"].toBool() && timer.chargingState == 1) {
            AppConfirmOrderServiceType4 line;
            static_cast<ServiceFeeSettings4&>(line) = *fees.serviceType4;
            line.total = 1;
            line.chargingTime = timer.chargingTime;
            line.price = timer.price;
            service = Decimal::add(service, line.price, 2);
            chosen.set(u"serviceType4"_s, line.toJson());
        }
        desk.set(u"serviceGoods"_s, std::move(chosen));
        order->goodsPrice = goods;
        // The table's sales: its dishes and its fees, before any discount.
        order->sellPrice = Decimal::add(goods, service, 2);
        order->servicePrice = service;
        order->payPrice = Decimal::subt(Decimal::add(goods, service, 2), order->discountPrice, 2);
        order->orderGoodsNum = count;
        order->allGoodsNum = count;
        desk.set(u"order"_s, order->toJson());
        desk.set(u"state"_s, order->state);
        desk.set(u"deskOrderId"_s, order->deskOrderId);
        desk.set(u"diningNum"_s, order->diningNum);
        desk.set(u"orderGoodsNum"_s, order->orderGoodsNum);
        desk.set(u"price"_s, order->payPrice);
    }

    void empty(Json& desk) {
        desk.set(u"order"_s, nullptr);
        desk.set(u"orderCart"_s, Json::array());
        desk.remove(u"discounts");
        desk.remove(u"serviceGoods");
        desk.remove(u"timerStart");
        desk.remove(u"openedForBooking");
        desk.set(u"serviceJoin"_s, Json::object());
        desk.set(u"state"_s, desk_state::empty);
        desk.set(u"deskOrderId"_s, 0);
        desk.set(u"diningNum"_s, 0);
        desk.set(u"orderGoodsNum"_s, 0);
        desk.set(u"refundGoodsNum"_s, 0);
        desk.set(u"price"_s, 0.0);
    }

    DemoStore& store_;
};

}  // namespace

void installDeskRules(DemoStore& store) {
    auto desks = std::make_shared<DeskArea>(store);
    desks->seed();
    // A desk read for its checkout: its timed fee at what it has run up now.
    store.findDesk = [desks](qint64 id) { return desks->current(id); };
    store.depositGivenBack = [desks](qint64 depositOrderId) { desks->depositGivenBack(depositOrderId); };
    store.bookingSeated = [desks](qint64 bookingId) { desks->bookingSeated(bookingId); };
    QObject::connect(&store, &DemoStore::orderPaid, &store,
                     [desks](const Json& order, const Json& submit) { desks->paid(order, submit); });
    const QString base = u"api/store/v1/assistant/desk/"_s;
    store.on("GET", base + u"desk-area", [desks](const auto&) { return desks->areaList(); });
    store.on("GET", base + u"desk-list", [desks](const auto& r) { return desks->list(r); });
    store.on("GET", base + u"desk-order", [desks](const auto& r) { return desks->orderDetail(r); });
    store.on("POST", base + u"order-open", [desks](const auto& r) { return desks->open(r); });
    store.on("POST", u"api/store/v1/assistant/order/add-desk-order"_s, [desks](const auto& r) { return desks->addOrder(r); });
    store.on("POST", base + u"order-clear", [desks](const auto& r) { return desks->clear(r); });
    store.on("POST", base + u"order-discount-save", [desks](const auto& r) { return desks->saveDiscounts(r); });
    store.on("POST", base + u"edit-dining-num", [desks](const auto& r) { return desks->diningNum(r); });
    store.on("POST", base + u"desk-link-member", [desks](const auto& r) { return desks->linkMember(r); });
    store.on("POST", base + u"orderTransferOfFood", [desks](const auto& r) { return desks->transferDishes(r); });
    store.on("POST", base + u"merge-desk", [desks](const auto& r) { return desks->mergeDesks(r); });
    store.on("POST", base + u"order-transfer", [desks](const auto& r) { return desks->transferOrder(r); });
    store.on("GET", base + u"getCallingGoods", [desks](const auto& r) { return desks->heldDishes(r); });
    store.on("POST", base + u"startCook", [desks](const auto& r) { return desks->serveDishes(r); });
    store.on("POST", base + u"refund-goods", [desks](const auto& r) { return desks->refundDish(r); });
    store.on("GET", base + u"getServiceFee", [desks](const auto& r) { return desks->serviceFees(r); });
    // The store's preset notes of the table, clear and dish-return dialogs.
    store.on("GET", base + u"getSettings", [](const auto&) {
        auto texts = [](std::initializer_list<const char*> items) {
            Json list = Json::array();
            for (const char* t : items) list.append(QString::fromUtf8(t));
            return list;
        };
        return DemoStore::ok(Json::object({{"openDeskRemark", texts({"靠窗", "有小孩", "生日"})},
                                           {"deskClearRemark", texts({"客人离开", "开错桌"})},
                                           {"refundGoodsRemark", texts({"上菜太慢", "点错了"})}}));
    });
    store.on("POST", base + u"saveServiceFee", [desks](const auto& r) { return desks->saveServiceFees(r); });
    store.on("GET", base + u"getTimerInfo", [desks](const auto& r) { return desks->timerInfo(r); });
    store.on("POST", base + u"startTimer", [desks](const auto& r) { return desks->setTimer(r, true); });
    store.on("POST", base + u"modifyTimer", [desks](const auto& r) { return desks->setTimer(r, false); });
    store.on("POST", base + u"order-set-willCheckout",
             [desks](const auto& r) { return desks->orderStep(r, desk_state::waitPay, desk_state::preCheckout); });
    store.on("POST", base + u"order-cancel-pay",
             [desks](const auto& r) { return desks->orderStep(r, desk_state::preCheckout, desk_state::waitPay); });
    store.on("POST", base + u"order-revoke-order", [desks](const auto& r) { return desks->undoCheckout(r); });
    store.on("POST", base + u"desk-order-set-remark", [desks](const auto& r) { return desks->remark(r); });
    store.on("POST", u"api/store/v1/deposit/submit"_s, [desks](const auto& r) { return desks->depositSubmit(r); });
    store.on("POST", u"api/store/v1/deposit/pay"_s, [desks](const auto& r) { return desks->depositPay(r); });
    store.on("GET", u"api/store/v1/deposit/pay/finish"_s, [desks](const auto& r) { return desks->depositFinish(r); });
    store.on("POST", u"api/store/v1/deposit/refund"_s, [desks](const auto& r) { return desks->depositRefund(r); });
    // The kitchen reprint, a batch's bill and the pre-bill, pushed to the store's printers.
    store.on("POST", base + u"order-print", [desks](const auto& r) { return desks->kitchenReprint(r); });
    store.on("POST", base + u"order-eat-in-customer-order-print", [desks](const auto& r) { return desks->guestBill(r); });
    store.on("POST", base + u"order-pre-print", [desks](const auto& r) { return desks->preBill(r); });
    // The checkout tells the back-end that a desk is being paid and that its
    // payment ended without success; the desk's state does not change.
    store.on("POST", base + u"orderPaying", [](const auto&) { return DemoStore::ok(); });
    store.on("POST", base + u"order-pay-fail", [desks](const auto& r) { return desks->payGivenUp(r); });
}

}  // namespace kelo::demo
