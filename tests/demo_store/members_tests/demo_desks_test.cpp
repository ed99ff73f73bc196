// The demo desks through the app's desk console calls: the seeded areas and
// desks with their counts, a desk opened, dishes of its cart added, service
// fees, party size and member, paid by the sale area and cleared; a taken
// desk and the other refusals with their codes; a deskChanged per change.
#include "demo_area_test_support.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/deposit/api/deposit_api.h"
#include "pages/desk/api/desk_console_api.h"
#include "demo_store/demo_push.h"
#include "utils/decimal.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// A line of the desk's server cart as the cart list answers it.
Json deskCartLine(const QString& uuid, const QString& name, qint64 num, double total) {
    // The unit price is the total divided by the number, 24.0 / 2 = 12.0, so num must not be 0.
    // The md5 is built from the uuid, which lets a test expect "u1-md5" for line "u1". The goods
    // id is 1 whatever the name.
    GoodsCartStruct line;
    line.goodsId = 1;
    line.goodsName = name;
    line.number = num;
    line.totalPrice = total;
    line.unitPrice = total / double(num);
    line.uuid = uuid;
    line.md5 = uuid + u"-md5"_s;
    line.unit = u"杯"_s;
    return line.toJson();
}

// A test puts lines into cart, calls addDishes and reads the result through order and tile, the
// two views the store gives of a desk. The changed list records the pushes beside them, so a test
// can also prove that a refused call pushed nothing.
class DemoDesksTest : public test::DemoAreaTest {
public:
    void SetUp() override {
        // The lines below use the store, so the base set-up has to run before them.
        DemoAreaTest::SetUp();
        // The desk cart the terminal filled: the sale area keeps it; here the
        // test gives it, so the desks are proved on their own.
        store->cartLines = [this](qint64, qint64 deskId) { return cart.value(deskId, Json::array()); };
        // The receiver is the connection's context object, so the connection ends when it is
        // destroyed. Every pushed desk is kept in order, and tests compare the size before and
        // after a call.
        QObject::connect(store.get(), &demo::DemoStore::deskChanged, &receiver,
                         [this](const Json& desk) { changed.push_back(desk); });
    }

    // Without a request the list is asked for with no filter. A failed answer fails the test and
    // gives an empty list, so callers can loop over the result at once.
    DeskListForConsole desks(const DeskListForConsoleReq& req = {}) {
        auto r = await(DeskConsoleApi().deskListForConsole(req));
        EXPECT_TRUE(r && r->code == 0 && r->data);
        return r && r->data ? *r->data : DeskListForConsole{};
    }
    // The whole list is fetched again on each call, so the tile shows the desk as it stands after
    // the last change. An id that is not in the list gives a default item and does not fail the
    // test by itself.
    AssistantDeskItem tile(qint64 id) {
        for (const AssistantDeskItem& d : desks().list)
            if (d.id == id) return d;
        return {};
    }
    // This fails the test when the desk has no order. A test that expects such a refusal therefore
    // calls deskOrderDetail itself and compares the code.
    DeskOrderDetail order(qint64 deskId) {
        auto r = await(DeskConsoleApi().deskOrderDetail(deskId));
        EXPECT_TRUE(r && r->code == 0 && r->data) << "desk " << deskId;
        return r && r->data ? *r->data : DeskOrderDetail{};
    }
    // The remark is fixed because the opening test reads it back from the order. Member 0 opens
    // the desk without a member.
    std::optional<qint64> open(qint64 deskId, qint64 guests, qint64 memberId = 0) {
        return codeOf(DeskConsoleApi().deskOpen(deskId, guests, memberId, u"靠窗"_s, 0));
    }
    // The request carries remarks but no dishes: the store takes those from the desk's cart
    // through cartLines. The test must fill cart[deskId] first, or the call is refused for an
    // empty cart.
    std::optional<qint64> addDishes(qint64 deskId, const QString& remark = {},
                                    std::optional<QList<AssistantAddDeskOrderGoodsRemark>> lineRemarks = {}) {
        DeskOrderAddReq req;
        req.deskId = deskId;
        req.remark = remark;
        req.orderGoodsRemark = lineRemarks;
        req.goodsPrinter = QList<AssistantSubmitOrderGoodsPrinter>{};
        return codeOf(DeskConsoleApi().deskOrderAdd(req));
    }

    // Keyed by desk id. Sending the dishes does not empty an entry, so a test replaces it before a
    // second round, or the same lines would be sent again.
    QHash<qint64, Json> cart;
    std::vector<Json> changed;  // the desks of deskChanged, in order
};

}  // namespace

TEST_F(DemoDesksTest, the_seeded_areas_and_desks_are_listed_with_their_counts_and_filters) {
    auto areas = await(DeskConsoleApi().deskAreaForConsole());
    ASSERT_TRUE(areas && areas->code == 0 && areas->data);
    // The size is asserted because at(1) and at(3) are read next, and an index past the end of a
    // QList must not be used.
    ASSERT_EQ(areas->data->areaList.size(), 4);
    EXPECT_EQ(areas->data->areaList.at(1).name, u"包间"_s);
    EXPECT_EQ(areas->data->areaList.at(3).name, u"花园"_s) << "an area without tables";

    const DeskListForConsole all = desks();
    EXPECT_EQ(all.list.size(), 11);
    // The named counts add up to the total: 1 + 5 + 1 + 1 + 3 = 11.
    EXPECT_EQ(all.stateList, (AssistantStateItem{.all = 11, .closed = 1, .empty = 5, .waitEmpty = 1, .waitOrder = 1, .waitPay = 3}));
    // The unpaid totals are those of the desks waiting for payment or pre-billed.
    double unpaid = 0;
    qint64 guests = 0;
    // The totals are built again from the tiles, so the summary fields are compared with a sum the
    // test made itself. The price of each unpaid tile is also compared with its order's payPrice,
    // which ties the list to the order detail.
    for (const AssistantDeskItem& d : all.list)
        if (d.state == desk_state::waitPay || d.state == desk_state::preCheckout) {
            unpaid += d.price;
            guests += d.diningNum;
            EXPECT_DOUBLE_EQ(d.price, order(d.id).payPrice) << d.title.toStdString();
        }
    // This is one more than the three desks counted as waitPay above, because a pre-billed desk
    // has not paid yet either.
    EXPECT_EQ(all.noPayDeskNum, 4);
    // A seeded open desk's dishes are goods of the menu, as cart lines too.
    const Json& seeded = (*store->findDesk(103))[u"orderCart"];
    // An empty cart would let the loop below pass without reading a single line, so at least one
    // is required.
    ASSERT_GT(seeded.size(), 0);
    qint64 seededCount = 0;
    for (const Json& line : seeded.toArray()) {
        auto read = GoodsCartStruct::fromJson(line);
        ASSERT_TRUE(read) << read.error().message.toStdString();
        seededCount += read->number;
    }
    // The tile counts portions and not lines: a line of number 4 adds 4 to the sum.
    EXPECT_EQ(seededCount, tile(103).orderGoodsNum);
    EXPECT_EQ(all.diningNum, guests);
    // Both sides are sums of doubles that may have been added in another order, so a tiny
    // difference is allowed.
    EXPECT_NEAR(all.orderPay, unpaid, 1e-9);

    struct Case {
        const char* name;
        DeskListForConsoleReq req;
        QStringList titles;
        // The expected stateList.all. It follows the area and the keyword but not the state
        // filter: asking for empty desks lists five titles while the count stays at 11.
        qint64 countAll;
    };
    // An areaId of 0 is a filter of its own and finds the desk without an area, while leaving
    // areaId out covers every area. The keyword v0 finds V01 to V03, so case is ignored.
    const Case cases[] = {
        {"one area", {.areaId = 12}, {u"V01"_s, u"V02"_s, u"V03"_s}, 3},
        {"empty desks", {.state = desk_state::empty}, {u"A01"_s, u"V01"_s, u"V03"_s, u"T01"_s, u"W01"_s}, 11},
        {"empty desks of an area", {.areaId = 13, .state = desk_state::empty}, {u"T01"_s}, 1},
        {"keyword in any case", {.name = u"v0"_s}, {u"V01"_s, u"V02"_s, u"V03"_s}, 3},
        {"desks without an area", {.areaId = 0}, {u"W01"_s}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeskListForConsole found = desks(c.req);
        QStringList titles;
        for (const AssistantDeskItem& d : found.list) titles << d.title;
        // The titles are compared as a list, so the order in which the desks come is checked too.
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(found.stateList.all, c.countAll);
    }
}

// Desk 101 goes through a full round: waitOrder when opened, waitPay with its first dishes,
// waitClear once paid, empty after the clear, and then open again. Each step relies on the one
// before, and the number of pushes is checked along the way.
TEST_F(DemoDesksTest, a_desk_opens_takes_dishes_of_its_cart_is_paid_and_cleared) {
    // A reference and not a copy, so it grows with each push during the test.
    const std::vector<Json>& changes = changed;

    ASSERT_EQ(open(101, 3), 0);
    AssistantDeskItem a01 = tile(101);
    EXPECT_EQ(a01.state, desk_state::waitOrder);
    EXPECT_EQ(a01.diningNum, 3);
    DeskOrderDetail opened = order(101);
    EXPECT_EQ(opened.state, desk_state::waitOrder);
    // The tile and the order detail must name the same order, since both describe one desk.
    EXPECT_EQ(opened.deskOrderId, a01.deskOrderId);
    EXPECT_GT(opened.deskOrderId, 0);
    EXPECT_EQ(opened.deskInfo.id, 101);
    EXPECT_EQ(opened.deskInfo.name, u"A01"_s);
    EXPECT_EQ(opened.areaInfo.id, 11);
    EXPECT_EQ(opened.remark, u"靠窗"_s);
    EXPECT_EQ(opened.createTime, u"2025-03-14 12:30:00"_s);
    EXPECT_DOUBLE_EQ(opened.servicePrice, 5.0);  // the per-order fee comes by itself
    // The size is asserted first because back() on an empty vector is undefined.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.back()[u"state"].toInt(), desk_state::waitOrder);

    cart[101] = Json::array({deskCartLine(u"u1"_s, u"珍珠奶茶"_s, 2, 24.0), deskCartLine(u"u2"_s, u"葡式蛋挞"_s, 1, 7.0)});
    // The first remark belongs to the whole batch. The line remark is matched by uuid, so u2 gets
    // it and the remark of u1 stays empty.
    ASSERT_EQ(addDishes(101, u"少冰"_s, QList<AssistantAddDeskOrderGoodsRemark>{{.uuid = u"u2"_s, .remark = u"加热"_s}}), 0);
    DeskOrderDetail first = order(101);
    ASSERT_EQ(first.addGoodsOrder.size(), 1);
    const AssistantAddGoodsOrder& batch = first.addGoodsOrder.first();
    EXPECT_EQ(batch.remark, u"少冰"_s);
    ASSERT_EQ(batch.addGoods.size(), 2);
    EXPECT_EQ(batch.addGoods.at(0).goodsName, u"珍珠奶茶"_s);
    EXPECT_EQ(batch.addGoods.at(0).num, 2);
    EXPECT_EQ(batch.addGoods.at(0).md5, u"u1-md5"_s);
    EXPECT_EQ(batch.addGoods.at(0).remark, QString());
    EXPECT_EQ(batch.addGoods.at(1).remark, u"加热"_s);
    // The two dishes need ids of their own, because later calls such as a return or a move name a
    // dish by its id alone.
    EXPECT_NE(batch.addGoods.at(0).id, batch.addGoods.at(1).id);
    EXPECT_EQ(first.state, desk_state::waitPay);
    EXPECT_DOUBLE_EQ(first.goodsPrice, 31.0);
    // The dishes cost 24.0 + 7.0 = 31.0, and the fee of 5.0 that came with the opening makes it
    // 36.0.
    EXPECT_DOUBLE_EQ(first.payPrice, 36.0);
    EXPECT_EQ(first.orderGoodsNum, 3);
    a01 = tile(101);
    EXPECT_EQ(a01.state, desk_state::waitPay);
    EXPECT_DOUBLE_EQ(a01.price, 36.0);
    EXPECT_EQ(a01.orderGoodsNum, 3);

    // A second round adds a batch; the first stays as it was.
    cart[101] = Json::array({deskCartLine(u"u3"_s, u"杨枝甘露"_s, 1, 18.0)});
    ASSERT_EQ(addDishes(101), 0);
    const DeskOrderDetail second = order(101);
    ASSERT_EQ(second.addGoodsOrder.size(), 2);
    EXPECT_EQ(second.addGoodsOrder.at(0).addGoods.size(), 2);
    // The second batch adds 18.0 to the 36.0 of the first round. The fee of 5.0 belongs to the
    // order, so another batch does not charge it again.
    EXPECT_DOUBLE_EQ(second.payPrice, 54.0);
    // One push came from the opening and one from each of the two rounds.
    EXPECT_EQ(changes.size(), 3);
    // The desk's checkout finds the dishes as cart lines, under the dishes' ids.
    const Json& sent = (*store->findDesk(101))[u"orderCart"];
    // The two lines of the first round and the one of the second are kept together, although the
    // test's own cart was replaced between them.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.at(0)[u"uuid"].toString(), u"u1"_s);
    EXPECT_EQ(sent.at(0)[u"id"].toInt(), second.addGoodsOrder.at(0).addGoods.at(0).id);
    EXPECT_EQ(sent.at(2)[u"goodsName"].toString(), u"杨枝甘露"_s);

    // The sale area pays the desk's order: the desk waits to be cleared.
    emit store->orderPaid(Json::object({{u"id"_s, 9001}, {u"orderNo"_s, u"D20250314001"_s}}),
                          Json::object({{u"deskId"_s, 101}, {u"autoClearDesk"_s, 0}}));
    // The signal is emitted by the test in place of a real sale. Its first object is the paid
    // order, its second the submit request, which names the desk. With autoClearDesk at 0 the desk
    // keeps its order and waits for the clear.
    const DeskOrderDetail paid = order(101);
    EXPECT_EQ(paid.state, desk_state::waitClear);
    EXPECT_EQ(paid.orderId, 9001);
    EXPECT_EQ(paid.orderNo, u"D20250314001"_s);
    // The paid order in the signal carries no time, so this one comes from the store's clock,
    // which still reads the same as at the opening.
    EXPECT_EQ(paid.payTime, u"2025-03-14 12:30:00"_s);
    EXPECT_EQ(tile(101).state, desk_state::waitClear);
    EXPECT_EQ(changes.size(), 4);

    // Clearing a paid desk is a step of its own and pushes a fifth change.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskClose(101, u"结账后清台"_s)), 0);
    a01 = tile(101);
    EXPECT_EQ(a01.state, desk_state::empty);
    EXPECT_EQ(a01.deskOrderId, 0);
    EXPECT_DOUBLE_EQ(a01.price, 0.0);
    EXPECT_EQ(a01.orderGoodsNum, 0);
    EXPECT_EQ(changes.size(), 5);
    EXPECT_EQ(changes.back()[u"state"].toInt(), desk_state::empty);
    // The dishes kept for the checkout go with the order, so the next guests do not find them on
    // their bill.
    EXPECT_EQ((*store->findDesk(101))[u"orderCart"].size(), 0);
    // Empty again: it opens anew with a new order.
    ASSERT_EQ(open(101, 2), 0);
    // The earlier order was copied into paid before the clear, so its id can still be compared. A
    // higher id shows that the new opening did not take over the old order.
    EXPECT_GT(order(101).deskOrderId, paid.deskOrderId);
    EXPECT_TRUE(order(101).addGoodsOrder.isEmpty());
}

// This is the same payment as in the full round except that autoClearDesk is 1, so the desk goes
// from waitPay to empty without a deskClose call.
TEST_F(DemoDesksTest, a_paid_order_whose_submit_asks_for_it_clears_the_desk_at_once) {
    ASSERT_EQ(open(201, 6), 0);
    cart[201] = Json::array({deskCartLine(u"v1"_s, u"拿铁"_s, 1, 18.0)});
    ASSERT_EQ(addDishes(201), 0);
    emit store->orderPaid(Json::object({{u"id"_s, 9002}}), Json::object({{u"deskId"_s, 201}, {u"autoClearDesk"_s, 1}}));
    EXPECT_EQ(tile(201).state, desk_state::empty);
    // A paid order of no desk leaves the desks as they are.
    const DeskListForConsole before = desks();
    emit store->orderPaid(Json::object({{u"id"_s, 9003}}), Json::object({{u"deskId"_s, nullptr}}));
    // The second signal has null for its desk. Comparing the whole stateList shows that no desk
    // moved to another state because of it.
    EXPECT_EQ(desks().stateList, before.stateList);
}

// Desk 203 has no dishes in this test, so its price is made of service fees alone and each change
// to them can be read directly from the total.
TEST_F(DemoDesksTest, service_fees_party_size_and_member_follow_the_desk_consoles_calls) {
    ASSERT_EQ(open(203, 3), 0);
    auto fees = await(DeskConsoleApi().deskServiceFeeGet(std::nullopt, 203));
    ASSERT_TRUE(fees && fees->code == 0 && fees->data);
    ASSERT_TRUE(fees->data->serviceType0 && fees->data->serviceType1);
    // The fee per order is joined as soon as the desk opens, while the fee per guest is offered
    // but waits to be chosen.
    EXPECT_TRUE(fees->data->serviceType0->join);
    EXPECT_FALSE(fees->data->serviceType1->join);
    EXPECT_DOUBLE_EQ(fees->data->serviceType1->basePrice, 2.0);
    ASSERT_TRUE(fees->data->serviceType4);
    EXPECT_FALSE(fees->data->serviceType4->join) << "the timed fee is not chosen by default";

    DeskServiceFeeSaveReq save;
    save.deskId = 203;
    // The fee that is already on has to be sent as well, because a save replaces the whole choice:
    // a fee that is not joined in the request is dropped from the order.
    save.serviceType0.join = true;
    save.serviceType1.join = true;
    ASSERT_EQ(codeOf(DeskConsoleApi().deskServiceFeeSave(save)), 0);
    EXPECT_DOUBLE_EQ(order(203).servicePrice, 11.0);  // 5 + 2 × 3 guests
    // A new party size prices the fee per guest again: 5 + 2 × 4 = 13, without another save.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskDiningNumEdit(203, 4)), 0);
    EXPECT_EQ(order(203).diningNum, 4);
    EXPECT_DOUBLE_EQ(order(203).servicePrice, 13.0);
    EXPECT_DOUBLE_EQ(tile(203).price, 13.0);
    auto chosen = await(DeskConsoleApi().deskServiceFeeGet(std::nullopt, 203));
    ASSERT_TRUE(chosen && chosen->data && chosen->data->serviceType1);
    // The chosen fee is still joined after the party size changed, so the edit changes the amount
    // and not the choice.
    EXPECT_TRUE(chosen->data->serviceType1->join);
    // A reverse checkout asks by its paid order (its charged fees come back
    // chosen, see the sale tests); an order the store does not hold is refused.
    auto unknown = await(DeskConsoleApi().deskServiceFeeGet(77, std::nullopt));
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->code, 0);

    ASSERT_EQ(codeOf(DeskConsoleApi().deskLinkMember(203, 1001)), 0);
    EXPECT_EQ(order(203).memberId, 1001);
    // Member 0 takes the member off the order again.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskLinkMember(203, 0)), 0);
    EXPECT_EQ(order(203).memberId, 0);
    // findDesk gives a pointer, so it is checked before the next line reads through it.
    ASSERT_NE(store->findDesk(203), nullptr);
    EXPECT_EQ((*store->findDesk(203))[u"order"][u"diningNum"].toInt(), 4);
}

// The private room's fees price the dishes sent at their original price:
// 10 % cut to the cent and at most 20, the minimum spend of 100 topped up.
TEST_F(DemoDesksTest, the_room_fees_price_the_dishes_by_rate_with_its_limit_and_top_up_the_minimum_spend) {
    // The count and total make up the single cart line. The last two values are what the rate fee
    // and the minimum spend fee must come to.
    struct Case {
        const char* name;
        qint64 desk;
        qint64 count;
        double total;
        double rate, minimum;
    };
    // For 10.05 the rate gives 1.005, cut to 1.00, and 100 - 10.05 leaves 89.95 to top up. For
    // 240.0 the rate gives 24.0, held at the limit of 20.0. At exactly 100.0 nothing is left to
    // top up.
    const Case cases[] = {
        {"a small order", 101, 1, 10.05, 1.00, 89.95},
        {"past the rate's limit", 201, 4, 240.0, 20.0, 0.0},
        {"exactly the minimum spend", 203, 4, 100.0, 10.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store and do not clear their desk, so each row needs a desk that is
        // still free.
        const qint64 desk = c.desk;
        ASSERT_EQ(open(desk, 2), 0);
        cart[desk] = Json::array({deskCartLine(u"r1"_s, u"拿铁"_s, c.count, c.total)});
        ASSERT_EQ(addDishes(desk), 0);
        auto fees = await(DeskConsoleApi().deskServiceFeeGet(std::nullopt, desk));
        ASSERT_TRUE(fees && fees->data && fees->data->serviceType2 && fees->data->serviceType3);
        EXPECT_FALSE(fees->data->serviceType2->join);
        EXPECT_FALSE(fees->data->serviceType3->join);
        EXPECT_EQ(fees->data->serviceType2->baseRate, 10);
        DeskServiceFeeSaveReq save;
        save.deskId = desk;
        save.serviceType2.join = true;
        save.serviceType3.join = true;
        ASSERT_EQ(codeOf(DeskConsoleApi().deskServiceFeeSave(save)), 0);
        // The request joins just the two room fees, so the fee of 5.0 per order is gone from the
        // sum: a small order pays 1.00 + 89.95 = 90.95. The decimal add keeps the expected value
        // at two places.
        EXPECT_DOUBLE_EQ(order(desk).servicePrice, Decimal::add(c.rate, c.minimum, 2));
        // The sum alone could hide two wrong parts that cancel out, so the price kept for each fee
        // is checked as well.
        const Json& chosen = (*store->findDesk(desk))[u"serviceGoods"];
        EXPECT_DOUBLE_EQ(chosen[u"serviceType2"][u"price"].toReal(), c.rate);
        EXPECT_DOUBLE_EQ(chosen[u"serviceType3"][u"price"].toReal(), c.minimum);
        // The fees are asked for again, since the first answer was read before the save and still
        // shows them as not chosen.
        auto joined = await(DeskConsoleApi().deskServiceFeeGet(std::nullopt, desk));
        ASSERT_TRUE(joined && joined->data && joined->data->serviceType2 && joined->data->serviceType3);
        EXPECT_TRUE(joined->data->serviceType2->join);
        EXPECT_TRUE(joined->data->serviceType3->join);
    }
}

// The desks are picked for their states: 301 is opened here with nothing in its cart, 201 and 203
// are free, 102 is taken and 105 is paid. None of the calls may change them, so the rows do not
// depend on each other.
TEST_F(DemoDesksTest, the_back_end_refuses_what_a_desk_in_its_state_cannot_do) {
    ASSERT_EQ(open(301, 2), 0);
    const size_t changesBefore = changed.size();
    struct Case {
        const char* name;
        // The call is kept as a function so that it runs inside the loop, where a failure is
        // reported with the row's name. Called in the table, all of them would run before the
        // first check.
        std::function<std::optional<qint64>()> call;
        qint64 code;
    };
    // The code tells the reasons apart: 300201 for a desk that is taken, 300202 for one without an
    // order, 300203 for no such desk, 300204 for an empty cart, 300205 for a paid desk and 104401
    // for an unknown member.
    const Case cases[] = {
        {"open a desk just opened", [&] { return open(301, 2); }, 300201},
        {"open a desk taken in the seed", [&] { return open(102, 2); }, 300201},
        {"open a paid desk", [&] { return open(105, 2); }, 300201},
        {"open no such desk", [&] { return open(999, 2); }, 300203},
        {"open for an unknown member", [&] { return open(203, 2, 9999); }, 104401},
        {"add to an empty desk", [&] { return addDishes(201); }, 300202},
        {"add an empty cart", [&] { return addDishes(301); }, 300204},
        {"add to a paid desk", [&] { return addDishes(105); }, 300205},
        {"clear an empty desk", [&] { return codeOf(DeskConsoleApi().deskClose(201, u"空桌台清台"_s)); }, 300202},
        {"order of an empty desk", [&] { return codeOf(DeskConsoleApi().deskOrderDetail(201)); }, 300202},
        {"link an unknown member", [&] { return codeOf(DeskConsoleApi().deskLinkMember(301, 9999)); }, 104401},
        {"party size of an empty desk", [&] { return codeOf(DeskConsoleApi().deskDiningNumEdit(201, 2)); }, 300202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.code);
    }
    EXPECT_EQ(changed.size(), changesBefore);  // a refusal changes no desk
    EXPECT_EQ(tile(301).state, desk_state::waitOrder);
    // One row tried to open this desk for an unknown member. It must still be empty, so the member
    // is refused without leaving the desk half opened.
    EXPECT_EQ(tile(203).state, desk_state::empty);
    // The cashier is shown the back-end's message.
    nav.toasts.clear();
    (void)open(301, 2);
    // The refusals in the loop may have left messages too, so the list was cleared and must now
    // hold the one message of the last call.
    ASSERT_EQ(nav.toasts.size(), 1);
    EXPECT_TRUE(nav.toasts.first().contains(u"桌台已被占用"_s)) << nav.toasts.first().toStdString();
}

namespace {

// With the sale area's own carts: the terminal fills the desk's cart through
// the app's cart call, as the menu page at a desk does.
class DemoDeskSaleTest : public test::DemoAreaTest {};

}  // namespace

TEST_F(DemoDeskSaleTest, the_dishes_sent_to_a_desk_are_those_of_its_cart_on_the_sale_area) {
    // This fixture does not replace cartLines, so the store itself must have set it for the dishes
    // to be found.
    ASSERT_TRUE(store->cartLines);
    ASSERT_EQ(codeOf(DeskConsoleApi().deskOpen(201, 4, 0, QString(), 0)), 0);
    // The request names the dish by goods id and spec id and carries no name, so the name read
    // back later comes from the store. The deskId puts the line into the cart of desk 201.
    const Json::Object add{{u"goodsId"_s, 1}, {u"specId"_s, 10}, {u"num"_s, 2},        {u"md5"_s, u"pearl-md5"_s},
                           {u"uuid"_s, u"pearl"_s}, {u"type"_s, 0}, {u"deskId"_s, 201}, {u"cartType"_s, 2},
                           {u"channel"_s, 0}, {u"weightValue"_s, 0.0}, {u"price"_s, 12.0},
                           {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
                           {u"uuidStrForMd5"_s, u"pearl-md5"_s}, {u"randomSalt"_s, u""_s}, {u"number"_s, 0},
                           {u"printerId"_s, 0}, {u"isTempGoods"_s, false}};
    auto added = answered(CheckstandApi().goodsAddToCart(add));
    ASSERT_TRUE(added && added->code == 0) << (added ? added->msg.toStdString() : added.error().message.toStdString());
    DeskOrderAddReq req;
    req.deskId = 201;
    ASSERT_EQ(codeOf(DeskConsoleApi().deskOrderAdd(req)), 0);
    auto detail = await(DeskConsoleApi().deskOrderDetail(201));
    ASSERT_TRUE(detail && detail->data);
    ASSERT_EQ(detail->data->addGoodsOrder.size(), 1);
    // value(0) gives a default dish when the batch is empty, so the checks below fail instead of
    // reading past the end. It returns a copy, which the const reference keeps alive.
    const AssistantAddGoodsItem& dish = detail->data->addGoodsOrder.first().addGoods.value(0);
    EXPECT_EQ(dish.goodsName, u"珍珠奶茶"_s);
    EXPECT_EQ(dish.num, 2);
    // Two portions at 12.0 each make 24.0.
    EXPECT_DOUBLE_EQ(dish.totalPrice, 24.0);
    EXPECT_DOUBLE_EQ(detail->data->goodsPrice, 24.0);
    // The cart went to the kitchen: its lines are the batch, and a second
    // send finds nothing to send.
    EXPECT_EQ(store->cartLines(0, 201).size(), 0);
    // The same request is sent again, so the difference from the first send lies in the cart,
    // which is now empty.
    EXPECT_NE(codeOf(DeskConsoleApi().deskOrderAdd(req)), 0);
    // Another desk's cart, and the counter's, give this desk nothing.
    EXPECT_EQ(store->cartLines(0, 203).size(), 0);
    EXPECT_EQ(store->cartLines(0, 0).size(), 0);
}

TEST_F(DemoDesksTest, the_discounts_saved_for_a_desk_order_are_its_item_discounts_until_it_is_cleared) {
    ASSERT_EQ(open(101, 2), 0);
    cart[101] = Json::array({deskCartLine(u"u1"_s, u"珍珠奶茶"_s, 3, 36.0)});
    ASSERT_EQ(addDishes(101), 0);
    AssistantCashierDiscountJoinGoods item;
    item.cashierDiscountId = 8;
    item.discountType = 1;
    item.discountValue = 8;
    // The md5 ties the discount to a dish line. It must equal the one deskCartLine made for u1.
    item.md5 = u"u1-md5"_s;
    // The line holds three teas, so the discount is for a part of it, and the number has to come
    // back as 2 and not as the whole line.
    item.goodsNum = 2;
    item.reason = u"老客"_s;
    DeskOrderAddReq save;
    save.deskId = 101;
    // The save takes the same request type as adding dishes, but here it is the discount list that
    // matters and the cart is not sent.
    save.cashierDiscountJoinGoods = QList<AssistantCashierDiscountJoinGoods>{item};
    ASSERT_EQ(codeOf(DeskConsoleApi().deskDiscountSave(save)), 0);
    DeskOrderDetail saved = order(101);
    ASSERT_EQ(saved.cashierDiscountGoods.size(), 1);
    EXPECT_EQ(saved.cashierDiscountGoods.first().md5, u"u1-md5"_s);
    EXPECT_EQ(saved.cashierDiscountGoods.first().goodsNum, 2);
    EXPECT_EQ(saved.cashierDiscountGoods.first().cashierDiscountId, 8);
    // A later save replaces the choice; none clears it.
    save.cashierDiscountJoinGoods = std::nullopt;
    ASSERT_EQ(codeOf(DeskConsoleApi().deskDiscountSave(save)), 0);
    EXPECT_TRUE(order(101).cashierDiscountGoods.isEmpty());
    EXPECT_EQ(codeOf(DeskConsoleApi().deskDiscountSave({.deskId = 201})), 300202);
}

namespace {

// Adds nothing to the base fixture and gives the tests of billing a suite name of their own.
class DemoDeskBillTest : public DemoDesksTest {};

}  // namespace

TEST_F(DemoDeskBillTest, bill_undo_bill_and_undo_checkout_move_the_order_between_its_states) {
    ASSERT_EQ(open(301, 2), 0);
    cart[301] = Json::array({deskCartLine(u"u1"_s, u"珍珠奶茶"_s, 2, 24.0)});
    ASSERT_EQ(addDishes(301), 0);
    // The bill calls name the order and not the desk, so the id is read once here and used in the
    // rows and in the rollback after the payment.
    const qint64 orderId = order(301).deskOrderId;
    // The rows run in sequence on one order and each starts from the state the last one left: the
    // bill can be undone because the row before made it. Moving a row changes what it should
    // expect.
    struct Case {
        const char* what;
        std::function<DeskConsoleApi::Command()> call;
        qint64 code;
        qint64 stateAfter;
    } cases[] = {
        {"undo a bill never made", [&] { return DeskConsoleApi().deskOrderPayCancel(orderId); }, 300202, desk_state::waitPay},
        {"bill", [&] { return DeskConsoleApi().deskWillCheckout(orderId); }, 0, desk_state::preCheckout},
        {"bill twice", [&] { return DeskConsoleApi().deskWillCheckout(orderId); }, 300202, desk_state::preCheckout},
        {"undo the bill", [&] { return DeskConsoleApi().deskOrderPayCancel(orderId); }, 0, desk_state::waitPay},
        {"undo a checkout of an unpaid order", [&] { return DeskConsoleApi().deskOrderRollback(orderId); }, 300202,
         desk_state::waitPay},
        {"bill an unknown order", [&] { return DeskConsoleApi().deskWillCheckout(999999); }, 300202, desk_state::waitPay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is taken anew for each row, because a row that succeeds adds a push.
        const size_t before = changed.size();
        EXPECT_EQ(codeOf(c.call()), c.code);
        EXPECT_EQ(order(301).state, c.stateAfter);
        EXPECT_EQ(tile(301).state, c.stateAfter);
        // A successful call pushes exactly one change and a refused one pushes none.
        EXPECT_EQ(changed.size(), before + (c.code == 0 ? 1 : 0));
    }
    // Paid, then its checkout undone: the change is pushed as a checkout
    // undone (its state alone reads as no event), so the other terminals tell it.
    emit store->orderPaid(Json::object({{u"id"_s, 9301}, {u"orderNo"_s, u"D20250314301"_s}}),
                          Json::object({{u"deskId"_s, 301}, {u"autoClearDesk"_s, 0}}));
    // The rollback is refused for an unpaid order, as a row above shows, so the payment must have
    // reached the desk before it is tried.
    ASSERT_EQ(order(301).state, desk_state::waitClear);
    // The rollback takes the desk order's id and not 9301, the id of the sale that paid it. The
    // order goes back to waitPay with its dishes still to be paid.
    EXPECT_EQ(codeOf(DeskConsoleApi().deskOrderRollback(orderId)), 0);
    EXPECT_EQ(order(301).state, desk_state::waitPay);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back()[u"event"].toInt(), 7) << Json::write(changed.back()).toStdString();
    // The new remark takes the place of the one given when the desk was opened.
    EXPECT_EQ(codeOf(DeskConsoleApi().openDeskRemarkEdit(301, u"生日"_s)), 0);
    EXPECT_EQ(order(301).remark, std::optional<QString>(u"生日"_s));
}

TEST_F(DemoDeskBillTest, the_store_offers_preset_notes_for_the_table_the_clear_and_a_dish_return) {
    const auto r = await(DeskConsoleApi().deskRemarkConfGet());
    // The error is read just when the assertion fails, since the streamed part is not evaluated
    // otherwise.
    ASSERT_TRUE(r) << r.error().message.toStdString();
    ASSERT_TRUE(r->data.has_value());
    // Lists are compared as a whole, so the notes must also come in this order.
    EXPECT_EQ(r->data->openDeskRemark, (QList<QString>{u"靠窗"_s, u"有小孩"_s, u"生日"_s}));
    EXPECT_EQ(r->data->deskClearRemark, (QList<QString>{u"客人离开"_s, u"开错桌"_s}));
    EXPECT_EQ(r->data->refundGoodsRemark, (QList<QString>{u"上菜太慢"_s, u"点错了"_s}));
}

namespace {

// The helpers write an order as short text lines and read the cart kept for checkout, because a
// move or a return has to change both in the same way.
class DemoDeskMovesTest : public DemoDesksTest {
public:
    // The desk in the request is the target. The source desk serves to look up its order id, so it
    // must have an open order, or the lookup itself fails the test.
    std::optional<qint64> transfer(qint64 fromDesk, qint64 toDesk, qint64 batchId, QList<qint64> ids) {
        return codeOf(DeskConsoleApi().deskOrderDishTransform(
            {.deskId = toDesk, .deskOrderId = order(fromDesk).deskOrderId, .dishId = batchId, .ids = std::move(ids)}));
    }
    // A return names the dish line by its id alone and no desk, so it works on whichever desk the
    // line has moved to.
    std::optional<qint64> giveBack(qint64 lineId, qint64 num) {
        return codeOf(DeskConsoleApi().deskGoodsRefund({.id = lineId, .refundRemark = u"点错了"_s, .refundTotal = num}));
    }
    // The lines of every batch are written in order as "name x2". State -1 marks a returned line
    // and adds " returned", so one comparison covers the order, the numbers and the returns.
    static QStringList lines(const DeskOrderDetail& o) {
        QStringList out;
        for (const AssistantAddGoodsOrder& b : o.addGoodsOrder)
            for (const AssistantAddGoodsItem& l : b.addGoods)
                out << u"%1 x%2%3"_s.arg(l.goodsName).arg(l.num).arg(l.state == -1 ? u" returned"_s : QString());
        return out;
    }
    // This reads the store's own record and not an answer. Zero means that no cart line has this
    // dish id, so it also stands for a line that has moved away.
    qint64 cartNumber(qint64 deskId, qint64 dishId) {
        for (const Json& kept : (*store->findDesk(deskId))[u"orderCart"].toArray())
            if (kept[u"id"].toInt() == dishId) return kept[u"num"].toInt();
        return 0;
    }
};

}  // namespace

TEST_F(DemoDeskMovesTest, dishes_move_return_and_desks_merge_as_the_orders_read_afterwards) {
    ASSERT_EQ(open(101, 3), 0);
    cart[101] = Json::array({deskCartLine(u"u1"_s, u"珍珠奶茶"_s, 2, 24.0), deskCartLine(u"u2"_s, u"葡式蛋挞"_s, 1, 7.0)});
    ASSERT_EQ(addDishes(101, u"少冰"_s), 0);
    ASSERT_EQ(open(201, 2), 0);
    cart[201] = Json::array({deskCartLine(u"v1"_s, u"拿铁"_s, 1, 18.0)});
    ASSERT_EQ(addDishes(201), 0);
    // The batch is copied before anything moves, so its ids and its remark can be used after the
    // order has changed.
    const AssistantAddGoodsOrder batch = order(101).addGoodsOrder.value(0);
    // The ids stay with the dishes when they move, which is why the tea can be given back by the
    // same id after it has gone to desk 201.
    const qint64 tea = batch.addGoods.value(0).id, tart = batch.addGoods.value(1).id;

    // The tea moves to V01 as a batch of its own, with its cart line.
    size_t before = changed.size();
    ASSERT_EQ(transfer(101, 201, batch.id, {tea}), 0);
    EXPECT_EQ(changed.size(), before + 2);  // both desks change
    EXPECT_EQ(lines(order(101)), QStringList{u"葡式蛋挞 x1"_s});
    EXPECT_DOUBLE_EQ(order(101).goodsPrice, 7.0);
    const DeskOrderDetail v01 = order(201);
    EXPECT_EQ(lines(v01), (QStringList{u"拿铁 x1"_s, u"珍珠奶茶 x2"_s}));
    // The remark was given for the batch on desk 101 and must follow the tea to its new batch.
    EXPECT_EQ(v01.addGoodsOrder.value(1).remark, u"少冰"_s);
    // The latte's 18.0 and the tea's 24.0 make 42.0.
    EXPECT_DOUBLE_EQ(v01.goodsPrice, 42.0);
    EXPECT_EQ(tile(201).orderGoodsNum, 3);
    EXPECT_EQ(cartNumber(201, tea), 2);
    EXPECT_EQ(cartNumber(101, tea), 0);

    // One of the two teas comes back: the rest stays on the line, the
    // returned one is a returned line beside it and out of the amounts.
    ASSERT_EQ(giveBack(tea, 1), 0);
    EXPECT_EQ(lines(order(201)), (QStringList{u"拿铁 x1"_s, u"珍珠奶茶 x1"_s, u"珍珠奶茶 x1 returned"_s}));
    // The tea line of 24.0 held two, so one returned takes off 12.0: 42.0 - 12.0 = 30.0.
    EXPECT_DOUBLE_EQ(order(201).goodsPrice, 30.0);
    EXPECT_EQ(order(201).refundGoodsNum, 1);
    EXPECT_EQ(tile(201).refundGoodsNum, 1);
    EXPECT_EQ(cartNumber(201, tea), 1);
    // All of the tart comes back: its line is returned, its cart line gone.
    ASSERT_EQ(giveBack(tart, 1), 0);
    EXPECT_EQ(lines(order(101)), QStringList{u"葡式蛋挞 x1 returned"_s});
    // The line now carries the reason of the return as its remark.
    EXPECT_EQ(order(101).addGoodsOrder.value(0).addGoods.value(0).remark, u"点错了"_s);
    EXPECT_DOUBLE_EQ(order(101).goodsPrice, 0.0);
    EXPECT_EQ(cartNumber(101, tart), 0);

    // A01 merges into V01: its dishes and guests join, and it is empty.
    before = changed.size();
    // The first desk takes the guests and the second one is emptied, so swapping the two arguments
    // would leave the wrong table free.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskMerge(201, 101)), 0);
    EXPECT_EQ(changed.size(), before + 2);
    // The loop starts at the count taken before the merge, so earlier pushes are not checked. Both
    // desks must tell the same event.
    for (size_t i = before; i < changed.size(); ++i) EXPECT_EQ(changed[i][u"event"].toInt(), 12) << "a merge " << i;
    EXPECT_EQ(lines(order(201)),
              (QStringList{u"拿铁 x1"_s, u"珍珠奶茶 x1"_s, u"珍珠奶茶 x1 returned"_s, u"葡式蛋挞 x1 returned"_s}));
    // Three guests from A01 join the two of V01.
    EXPECT_EQ(order(201).diningNum, 5);
    EXPECT_DOUBLE_EQ(order(201).goodsPrice, 30.0);
    EXPECT_EQ(tile(201).diningNum, 5);
    EXPECT_EQ(tile(101).state, desk_state::empty);
    // The code is compared directly because the order helper would count this refusal as a
    // failure.
    EXPECT_EQ(codeOf(DeskConsoleApi().deskOrderDetail(101)), 300202);
}

TEST_F(DemoDeskMovesTest, a_move_merge_or_return_the_desks_cannot_take_is_refused_and_changes_nothing) {
    ASSERT_EQ(open(101, 2), 0);
    cart[101] = Json::array({deskCartLine(u"u1"_s, u"珍珠奶茶"_s, 2, 24.0)});
    ASSERT_EQ(addDishes(101), 0);
    ASSERT_EQ(open(201, 2), 0);
    const AssistantAddGoodsOrder batch = order(101).addGoodsOrder.value(0);
    const qint64 tea = batch.addGoods.value(0).id;
    // One of the two teas is given back first. That leaves one to return on the line and makes a
    // returned line for the rows that need one.
    ASSERT_EQ(giveBack(tea, 1), 0);
    // The returned tea stands beside its line, at index 1, with an id of its own.
    const qint64 returned = order(101).addGoodsOrder.value(0).addGoods.value(1).id;
    // V03 holds a cash deposit, on its order at once.
    ASSERT_EQ(open(203, 2), 0);
    auto deposit = await(DeskConsoleApi().deskDepositSubmit(
        {.cash = true, .contact = u"林"_s, .deskOrderId = order(203).deskOrderId, .needPrint = false, .price = 50}));
    ASSERT_TRUE(deposit && deposit->code == 0);
    ASSERT_TRUE(order(203).depositInfo && order(203).depositInfo->has);
    // The lines and the number of pushes are taken after all the setup, so the checks at the end
    // see just what the refused calls did.
    const QStringList a01 = lines(order(101));
    const size_t changesBefore = changed.size();
    struct Case {
        const char* name;
        std::function<std::optional<qint64>()> call;
        qint64 code;
    };
    // A desk in the wrong state answers with its own code, 300202 without an order and 300205 when
    // paid. A request that cannot be met by what the order holds gets 400: returning 2 teas fails
    // because one is left, and in the merge with 203 it is the deposit that stands in the way.
    const Case cases[] = {
        {"move to an empty desk", [&] { return transfer(101, 301, batch.id, {tea}); }, 300202},
        {"move to a paid desk", [&] { return transfer(101, 105, batch.id, {tea}); }, 300205},
        {"move to the same desk", [&] { return transfer(101, 101, batch.id, {tea}); }, 400},
        {"move from another batch", [&] { return transfer(101, 201, batch.id + 999, {tea}); }, 400},
        {"move only a returned dish", [&] { return transfer(101, 201, batch.id, {returned}); }, 400},
        {"merge a desk into itself", [&] { return codeOf(DeskConsoleApi().deskMerge(101, 101)); }, 400},
        {"merge an empty desk", [&] { return codeOf(DeskConsoleApi().deskMerge(101, 301)); }, 300202},
        {"merge into a paid desk", [&] { return codeOf(DeskConsoleApi().deskMerge(105, 101)); }, 300205},
        {"merge a desk holding a deposit", [&] { return codeOf(DeskConsoleApi().deskMerge(101, 203)); }, 400},
        {"return more than is left", [&] { return giveBack(tea, 2); }, 400},
        {"return none", [&] { return giveBack(tea, 0); }, 400},
        {"return a returned dish", [&] { return giveBack(returned, 1); }, 400},
        {"return no such dish", [&] { return giveBack(987654, 1); }, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.code);
    }
    EXPECT_EQ(changed.size(), changesBefore);
    EXPECT_EQ(lines(order(101)), a01);
    // Several rows tried to move a dish here, so an empty order shows that none was moved before
    // its call was refused.
    EXPECT_TRUE(order(201).addGoodsOrder.isEmpty());
    EXPECT_EQ(tile(201).state, desk_state::waitOrder);
}

// A whole table moves as one order, unlike a dish move, which makes a new batch on an order that
// is already open. The target must therefore be free, and the deposit follows because it belongs
// to the order.
TEST_F(DemoDeskMovesTest, a_whole_table_moves_to_a_free_one_with_its_deposit_and_leaves_its_own_free) {
    ASSERT_EQ(open(101, 3), 0);
    cart[101] = Json::array({deskCartLine(u"u1"_s, u"珍珠奶茶"_s, 2, 24.0)});
    ASSERT_EQ(addDishes(101), 0);
    const DeskOrderDetail was = order(101);
    auto deposit = await(DeskConsoleApi().deskDepositSubmit(
        {.cash = true, .contact = u"林"_s, .deskOrderId = was.deskOrderId, .needPrint = false, .price = 50}));
    ASSERT_TRUE(deposit && deposit->code == 0);

    // Refused: a taken table, no such table, the same table; nothing changes.
    const size_t changesBefore = changed.size();
    // Desk 103 is taken, 999 does not exist and 101 is the table the order already sits on.
    for (qint64 target : {103, 999, 101})
        EXPECT_NE(codeOf(DeskConsoleApi().deskTransform(target, was.deskOrderId, false)), 0) << target;
    EXPECT_EQ(changed.size(), changesBefore);
    EXPECT_EQ(codeOf(DeskConsoleApi().deskTransform(203, 987654, false)), 300202) << "no such order";

    ASSERT_EQ(codeOf(DeskConsoleApi().deskTransform(203, was.deskOrderId, true)), 0);
    EXPECT_EQ(changed.size(), changesBefore + 2);
    // Both tables are told of a move (the terminal that moved it marked
    // that), not of a clear and an opening.
    for (size_t i = changesBefore; i < changed.size(); ++i) EXPECT_EQ(changed[i][u"event"].toInt(), 12) << i;
    EXPECT_EQ(tile(101).state, desk_state::empty);
    EXPECT_EQ(codeOf(DeskConsoleApi().deskOrderDetail(101)), 300202);
    const DeskOrderDetail moved = order(203);
    // The order keeps its id, so a terminal that held the id before the move can go on using it.
    EXPECT_EQ(moved.deskOrderId, was.deskOrderId);
    EXPECT_EQ(moved.deskInfo.id, 203);
    EXPECT_EQ(moved.deskInfo.name, u"V03"_s);
    EXPECT_EQ(moved.areaInfo.id, 12);
    EXPECT_EQ(lines(moved), QStringList{u"珍珠奶茶 x2"_s});
    EXPECT_DOUBLE_EQ(moved.goodsPrice, 24.0);
    ASSERT_TRUE(moved.depositInfo && moved.depositInfo->has);
    EXPECT_EQ(tile(203).state, desk_state::waitPay);
    EXPECT_EQ(tile(203).diningNum, 3);
    // The deposit goes back from the table it sits on now.
    EXPECT_EQ(codeOf(DepositApi().refund({.orderId = moved.depositInfo->orderId, .needPrint = false})), 0);
    // No deposit information and a deposit marked as absent both count as none.
    EXPECT_FALSE(order(203).depositInfo && order(203).depositInfo->has);
}

TEST_F(DemoDeskMovesTest, held_dishes_are_listed_until_served) {
    ASSERT_EQ(open(101, 2), 0);
    // The helper makes a plain line, so the mark that the dish is held, waitCall 1, and its spec
    // are set on the JSON before it goes into the cart.
    Json held = deskCartLine(u"u1"_s, u"珍珠奶茶"_s, 2, 24.0);
    held.set(u"waitCall"_s, 1);
    held.set(u"specId"_s, 10);
    cart[101] = Json::array({held, deskCartLine(u"u2"_s, u"葡式蛋挞"_s, 1, 7.0)});
    ASSERT_EQ(addDishes(101), 0);
    const qint64 deskOrderId = order(101).deskOrderId;
    // The held number counts portions: one line of two teas gives 2, while the list below has one
    // entry.
    EXPECT_EQ(order(101).waitCallNum, 2);
    auto listed = await(DeskConsoleApi().deskOrderHoldOnDishes(deskOrderId));
    ASSERT_TRUE(listed && listed->code == 0 && listed->data);
    ASSERT_EQ(listed->data->waitCallGoods.size(), 1);
    const AssistantDeskOrderWaitCallGoods& tea = listed->data->waitCallGoods.first();
    EXPECT_EQ(tea.goodsName, u"珍珠奶茶"_s);
    EXPECT_EQ(tea.goodsMd5, u"u1-md5"_s);
    EXPECT_EQ(tea.goodsNum, 2);
    EXPECT_EQ(tea.goodsId, 1);
    EXPECT_EQ(tea.specId, 10);

    // An empty choice is refused and does not serve everything that is held.
    EXPECT_NE(codeOf(DeskConsoleApi().deskOrderDishesServe({.deskOrderId = deskOrderId})), 0) << "nothing chosen";
    EXPECT_NE(codeOf(DeskConsoleApi().deskOrderDishesServe({.deskOrderId = 987654, .goods = {AssistantDeskOrderStartCook::of(tea)}})), 0);
    const size_t before = changed.size();
    // The entry to serve is built from the listed one, so the call names the dish just as the list
    // gave it.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskOrderDishesServe({.deskOrderId = deskOrderId, .goods = {AssistantDeskOrderStartCook::of(tea)}})), 0);
    EXPECT_EQ(changed.size(), before + 1);
    EXPECT_EQ(order(101).waitCallNum, 0);
    EXPECT_EQ(order(101).addGoodsOrder.value(0).addGoods.value(0).waitCall, 0);
    // This replaces the answer that tea refers into, so tea must not be read from here on.
    listed = await(DeskConsoleApi().deskOrderHoldOnDishes(deskOrderId));
    ASSERT_TRUE(listed && listed->code == 0 && listed->data);
    EXPECT_TRUE(listed->data->waitCallGoods.isEmpty());
}

TEST_F(DemoDeskMovesTest, V02_is_seeded_well_into_its_meal) {
    const DeskOrderDetail v02 = order(202);
    EXPECT_EQ(v02.state, desk_state::waitPay);
    // The second batch begins with the egg tarts. The returned cheesecakes stay in the list but
    // are left out of the amounts and the count below.
    EXPECT_EQ(lines(v02), (QStringList{u"珍珠奶茶 x8"_s, u"杨枝甘露 x6"_s, u"芝士蛋糕 x2 returned"_s, u"葡式蛋挞 x6"_s,
                                       u"芝士蛋糕 x3"_s}));
    EXPECT_EQ(v02.addGoodsOrder.value(1).orderMemberType, 1) << "the guests' own batch";
    EXPECT_EQ(v02.waitCallNum, 6) << "the egg tarts are held";
    EXPECT_EQ(v02.refundGoodsNum, 2);
    // The portions still ordered are 8 + 6 + 6 + 3 = 23, without the two returned.
    EXPECT_EQ(v02.orderGoodsNum, 23);
    ASSERT_EQ(v02.cashierDiscountGoods.size(), 1);
    // The discount points at the second line of the first batch by its md5, so both must be seeded
    // with the same value.
    EXPECT_EQ(v02.cashierDiscountGoods.first().md5, v02.addGoodsOrder.value(0).addGoods.value(1).md5);
    // The tickets test shows the parts: 96.00 for the teas and 42.00 + 66.00 for the second batch.
    // That leaves 108.00 for the six portions of the remaining dish.
    EXPECT_DOUBLE_EQ(v02.goodsPrice, 312.0);
    EXPECT_DOUBLE_EQ(v02.discountPrice, 16.2);
    ASSERT_TRUE(v02.depositInfo && v02.depositInfo->has);
    EXPECT_DOUBLE_EQ(v02.depositInfo->deposit, 200);
    EXPECT_EQ(v02.depositInfo->payType, 4);
    auto listed = await(DeskConsoleApi().deskOrderHoldOnDishes(v02.deskOrderId));
    ASSERT_TRUE(listed && listed->code == 0 && listed->data);
    // Six tarts are held, but they are one line and so one entry.
    EXPECT_EQ(listed->data->waitCallGoods.size(), 1);
    // Its deposit is one the store can give back.
    EXPECT_EQ(codeOf(DepositApi().refund({.orderId = v02.depositInfo->orderId, .needPrint = true})), 0);
    EXPECT_FALSE(order(202).depositInfo && order(202).depositInfo->has);
}

// The table's tickets the terminal asks for are pushed once each, for the
// terminal that asked, with the order's dishes and amounts as they stand;
// one not asked for prints nothing.
TEST_F(DemoDeskMovesTest, the_tables_tickets_print_when_asked_with_the_orders_dishes_and_amounts) {
    // One printed job cut down to what the tests compare, in the sequence in which the store hands
    // the jobs over.
    struct Printed {
        QString title;
        QStringList lines;
        qint64 printType;
        QString clientId;
    };
    QList<Printed> printed;
    // This takes the place of the real job builder and makes one job per ticket, so the size of
    // printed is the number of tickets. The builder is not told which terminal asked, so the
    // client id checked later is set after it returns.
    store->ticketJobs = [](const QString& title, const QStringList& lines, qint64 printType) {
        return QList<Json>{Json::object({{u"title"_s, title}, {u"lines"_s, lines.join(u'|')}, {u"printType"_s, printType},
                                         {u"clientId"_s, u""_s}})};
    };
    // Jobs end up here in place of a printer. The lines were joined with '|' for the job and are
    // split again, so no line of a ticket may hold that sign.
    store->printJobs = [&printed](const QList<Json>& jobs) {
        for (const Json& j : jobs)
            printed.append({j[u"title"].toString(), j[u"lines"].toString().split(u'|'), j[u"printType"].toInt(),
                            j[u"clientId"].toString()});
    };
    const auto code = [](KeloPrintTplType t) { return KeloPrintTemplate::code(t); };
    const QString till = u"till-7"_s;
    const DeskOrderDetail v02 = order(202);
    const qint64 deskOrder = v02.deskOrderId;

    // The kitchen's summary again: every dish still ordered, the held one
    // marked, the returned cheesecakes left out.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskOrderPrint(till, deskOrder, 1, 0)), 0);
    // The last two arguments of the print call choose the tickets: 1, 0 asks for the kitchen's
    // summary and 0, 1 for the split tickets.
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].title, u"厨打总单(补打)"_s);
    EXPECT_EQ(printed[0].printType, code(KeloPrintTplType::kitchenTotal));
    EXPECT_EQ(printed[0].clientId, till);
    // The first three lines are the ticket's head, so the dishes are compared from the fourth on.
    EXPECT_EQ(printed[0].lines.mid(3), (QStringList{u"珍珠奶茶 x8"_s, u"杨枝甘露 x6"_s, u"葡式蛋挞 x6 [叫起]"_s, u"芝士蛋糕 x3"_s}));
    EXPECT_EQ(printed[0].lines.first(), u"桌台: V02"_s);
    // The split tickets: one per dish.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskOrderPrint(till, deskOrder, 0, 1)), 0);
    // The summary from before and four split tickets, one for each dish line that is still
    // ordered. The returned line gets none.
    ASSERT_EQ(printed.size(), 5);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(printed[i].title, u"厨打分单(补打)"_s);
        EXPECT_EQ(printed[i].printType, code(KeloPrintTplType::kitchenSub));
    }
    EXPECT_EQ(printed[4].lines.last(), u"芝士蛋糕 x3"_s);
    EXPECT_NE(codeOf(DeskConsoleApi().deskOrderPrint(till, deskOrder, 0, 0)), 0) << "neither ticket chosen";
    EXPECT_NE(codeOf(DeskConsoleApi().deskOrderPrint(till, 987654, 1, 1)), 0) << "no such order";

    // The guests' own batch's bill, at its dishes' amounts.
    ASSERT_EQ(codeOf(DeskConsoleApi().orderEatInCustomerOrderPrint(till, deskOrder, v02.addGoodsOrder.value(1).id)), 0);
    // The batch is named by its id, so the bill covers that batch and not the whole order.
    ASSERT_EQ(printed.size(), 6);
    EXPECT_EQ(printed[5].title, u"堂食客单"_s);
    EXPECT_EQ(printed[5].printType, code(KeloPrintTplType::guest));
    // The total is that of the batch, 42.00 + 66.00 = 108.00, without the dishes of the first one.
    for (const QString& line : {u"葡式蛋挞 x6 ￥42.00"_s, u"芝士蛋糕 x3 ￥66.00"_s, u"本单合计: ￥108.00"_s})
        EXPECT_TRUE(printed[5].lines.contains(line)) << line.toStdString() << " in " << printed[5].lines.join(u'|').toStdString();
    EXPECT_NE(codeOf(DeskConsoleApi().orderEatInCustomerOrderPrint(till, deskOrder, 987654)), 0) << "no such batch";

    // The pre-bill: the amounts of the order, what the deposit paid and what is left.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskOrderWillCheckPrint(till, deskOrder)), 0);
    ASSERT_EQ(printed.size(), 7);
    EXPECT_EQ(printed[6].title, u"堂食预结单"_s);
    EXPECT_EQ(printed[6].printType, code(KeloPrintTplType::eatInPreSettle));
    // The amounts follow three head lines and four dish lines. The sum runs 312.00 - 16.20 =
    // 295.80 to pay, and the deposit of 200.00 leaves 95.80.
    EXPECT_EQ(printed[6].lines.mid(7), (QStringList{u"商品金额: ￥312.00"_s, u"优惠: -￥16.20"_s, u"应付: ￥295.80"_s,
                                                    u"订金: ￥200.00"_s, u"待付: ￥95.80"_s}));
    EXPECT_EQ(printed[6].lines.value(3), u"珍珠奶茶 x8 ￥96.00"_s);
    // The count so far is the base for the checks below, which add one for each ticket that was
    // asked for.
    const qsizetype asked = printed.size();

    // Two of the eight teas back to stock, with the return ticket; one more without.
    const qint64 tea = v02.addGoodsOrder.value(0).addGoods.value(0).id;
    ASSERT_EQ(codeOf(DeskConsoleApi().deskGoodsRefund({.id = tea, .print = true, .refundRemark = u"上菜太慢"_s, .refundTotal = 2, .refundType = 1})), 0);
    ASSERT_EQ(printed.size(), asked + 1);
    EXPECT_EQ(printed.last().title, u"厨打退菜单"_s);
    EXPECT_EQ(printed.last().printType, code(KeloPrintTplType::kitchenRefund));
    // A refundType of 1 prints the line that says the dishes go back to stock.
    EXPECT_EQ(printed.last().lines.mid(3), (QStringList{u"退菜: 珍珠奶茶 x2"_s, u"退回库存"_s, u"备注: 上菜太慢"_s}));
    ASSERT_EQ(codeOf(DeskConsoleApi().deskGoodsRefund({.id = tea, .print = false, .refundRemark = u"点错了"_s, .refundTotal = 1})), 0);
    // The dish was returned without a ticket, so the count stays where the first return left it.
    EXPECT_EQ(printed.size(), asked + 1);

    // The table moved to V03 with its slip (the five teas left); moved back without one.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskTransform(203, deskOrder, true)), 0);
    ASSERT_EQ(printed.size(), asked + 2);
    EXPECT_EQ(printed.last().title, u"转台单"_s);
    EXPECT_EQ(printed.last().printType, code(KeloPrintTplType::deskTransfer));
    // Eight teas less the two and the one returned leave five on the slip.
    for (const QString& line : {u"原桌台: V02"_s, u"新桌台: V03"_s, u"珍珠奶茶 x5"_s})
        EXPECT_TRUE(printed.last().lines.contains(line)) << line.toStdString() << " in " << printed.last().lines.join(u'|').toStdString();
    ASSERT_EQ(codeOf(DeskConsoleApi().deskTransform(202, deskOrder, false)), 0);
    // The move back was made with the print flag off, so the table changes without a second slip.
    EXPECT_EQ(printed.size(), asked + 2);

    // Clearing the unpaid A03 returns its dishes, written off, on one ticket.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskClose(103, u"客人离开"_s, true, 0)), 0);
    ASSERT_EQ(printed.size(), asked + 3);
    EXPECT_EQ(printed.last().title, u"厨打退菜单"_s);
    // Both dishes of the desk are on a single ticket. The last argument of the clear was 0, which
    // prints them as written off and not as returned to stock.
    EXPECT_EQ(printed.last().lines.mid(3), (QStringList{u"退菜: 珍珠奶茶 x4"_s, u"退菜: 杨枝甘露 x4"_s, u"报损"_s, u"备注: 客人离开"_s}));
    // A paid table's clear returns nothing.
    ASSERT_EQ(codeOf(DeskConsoleApi().deskClose(105, u"结账后清台"_s, true, 0)), 0);
    // The clear asked for a ticket, but this order was paid and has nothing to return.
    EXPECT_EQ(printed.size(), asked + 3);
}

// A ticket of the kitchen goes to the printers that take the kitchen
// ticket, any other to the receipt printers.
TEST(DemoTicketPrinters, a_kitchen_ticket_goes_to_the_kitchens_printers_and_a_receipt_to_the_receipt_printers) {
    // The name in printTypeLs decides which tickets a printer takes, and printNum is the number of
    // copies that the job must carry.
    const auto printer = [](const QString& address, const QString& type) {
        return Json::object({{u"status"_s, 1}, {u"deviceLocation"_s, 1}, {u"ipAddress"_s, address}, {u"type"_s, 0},
                             {u"paperType"_s, 1}, {u"printTypeLs"_s, Json::array({Json::object({{u"name"_s, type}, {u"printNum"_s, 2}})})}});
    };
    const Json printers = Json::array({printer(u"10.0.0.1"_s, u"收银小票"_s), printer(u"10.0.0.2"_s, u"厨房总单"_s)});
    // The slip for a moved table goes to the kitchen's printer with the three kitchen tickets,
    // since the kitchen has to know where the dishes go.
    const struct {
        KeloPrintTplType type;
        const char* address;
    } cases[] = {
        {KeloPrintTplType::kitchenTotal, "10.0.0.2"}, {KeloPrintTplType::kitchenSub, "10.0.0.2"},
        {KeloPrintTplType::kitchenRefund, "10.0.0.2"}, {KeloPrintTplType::deskTransfer, "10.0.0.2"},
        {KeloPrintTplType::eatInPreSettle, "10.0.0.1"}, {KeloPrintTplType::guest, "10.0.0.1"},
        {KeloPrintTplType::deposit, "10.0.0.1"}, {KeloPrintTplType::handover, "10.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KeloPrintTemplate::code(c.type));
        const QList<PrintInfoFromMqtt> jobs = demo::ticketJobs(u"T"_s, {u"a"_s}, KeloPrintTemplate::code(c.type), printers, {});
        // Two printers are given and one job comes back, so the printer that does not take this
        // ticket is left out.
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(jobs[0].ip, QString::fromLatin1(c.address));
        EXPECT_EQ(jobs[0].num, 2);
        EXPECT_EQ(jobs[0].printType, KeloPrintTemplate::code(c.type));
    }
}

// An order printed again prints what its request chose, on the printers
// of each ticket, for the terminal that asked.
TEST(DemoTicketPrinters, an_order_printed_again_prints_the_tickets_its_request_chose) {
    // No number of copies is given here, because these cases compare which tickets are printed and
    // where.
    const auto printer = [](const QString& address, const QString& type) {
        return Json::object({{u"status"_s, 1}, {u"deviceLocation"_s, 1}, {u"ipAddress"_s, address}, {u"type"_s, 0},
                             {u"paperType"_s, 1}, {u"printTypeLs"_s, Json::array({Json::object({{u"name"_s, type}})})}});
    };
    const Json printers = Json::array({printer(u"10.0.0.1"_s, u"收银小票"_s), printer(u"10.0.0.2"_s, u"厨房总单"_s)});
    // The order has two dishes, so a split print must give two tickets, one for each.
    const Json order = Json::object({{u"orderNo"_s, u"2027031400001"_s}, {u"orderType"_s, 0}, {u"code"_s, u"A001"_s},
                                     {u"goods"_s, Json::array({Json::object({{u"goodsName"_s, u"拿铁"_s}, {u"total"_s, 2}}),
                                                               Json::object({{u"goodsName"_s, u"蛋挞"_s}, {u"total"_s, 1}})})}});
    // The request as the terminal sends it, with 1 for a ticket that is wanted and 0 for one that
    // is not. It also names the terminal, which the job has to carry.
    const auto choice = [](int receipt, int summary, int split) {
        return Json::object({{u"orderPrint"_s, receipt}, {u"kitchenAllPrint"_s, summary}, {u"kitchenPrint"_s, split},
                             {u"labelPrint"_s, 0}, {u"id"_s, 1}, {u"cashierEquipmentId"_s, u"till-3"_s}});
    };
    // A request that names no ticket at all prints the receipt, while one that sets them to 0
    // prints nothing, so a missing choice and a 0 must not be treated alike.
    const struct {
        const char* name;
        Json request;
        QStringList printed;  // title @ address
    } cases[] = {
        {"nothing named", Json::object(), {u"收银小票(补打)@10.0.0.1"_s}},
        {"a QR-pay order's", Json::object({{u"orderId"_s, 1}}), {u"收银小票(补打)@10.0.0.1"_s}},
        {"the kitchen summary only", choice(0, 1, 0), {u"厨打总单(补打)@10.0.0.2"_s}},
        {"all three",
         choice(1, 1, 1),
         {u"收银小票(补打)@10.0.0.1"_s, u"厨打总单(补打)@10.0.0.2"_s, u"厨打分单(补打)@10.0.0.2"_s, u"厨打分单(补打)@10.0.0.2"_s}},
        {"none", choice(0, 0, 0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList printed;
        for (const PrintInfoFromMqtt& job : demo::reprintJobs(order, c.request, printers, {})) {
            // The job's body is JSON text holding a list of print items. It is checked to be a
            // list before the title is read from its second item.
            const auto items = Json::parse(job.body.toUtf8());
            ASSERT_TRUE(items && items->isArray());
            printed << items->at(1)[u"value"].toString() + u'@' + job.ip;
            // The job names a terminal just when the request did, and an empty id is expected
            // otherwise.
            EXPECT_EQ(job.clientId, c.request.find(u"cashierEquipmentId") ? u"till-3"_s : QString());
        }
        EXPECT_EQ(printed, c.printed);
    }
    // A split ticket names its own line only.
    const QList<PrintInfoFromMqtt> split = demo::reprintJobs(order, choice(0, 0, 1), printers, {});
    // One ticket comes for each dish in the order of the goods, so index 1 is the tart.
    ASSERT_EQ(split.size(), 2);
    EXPECT_TRUE(split[1].body.contains(u"蛋挞 x1"_s)) << split[1].body.toStdString();
    EXPECT_FALSE(split[1].body.contains(u"拿铁"_s)) << split[1].body.toStdString();
}
