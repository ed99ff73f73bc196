// The desk order's discount cart against the fixture back-end: the cart
// answer's lines split by item discount and priced at the member rate, the
// coupon corrections of the totals, the display rows merged by discount, the
// request of each load, the discount changes and the save to the desk order.
#include "api_test_support.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/desk_detail/desk_order_shopping_bag_ls.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/settlement/flow/timer_source.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_order_cart_test {

// Total is unit price times units, so cartLine("a", 3, 10) totals 30. Each line gets goodsId 7,
// which leaves md5 as the field that tells two test goods apart; the name is built from it as
// well.
GoodsCartStruct cartLine(const QString& md5, qint64 num, double unitPrice) {
    GoodsCartStruct l;
    l.md5 = md5;
    l.goodsId = 7;
    l.goodsName = u"Tea "_s + md5;
    l.number = num;
    l.unitPrice = unitPrice;
    l.totalPrice = unitPrice * double(num);
    return l;
}

// The type defaults to 1, an amount taken off each unit: value 2 on 3 units is expected to cost 6.
// Callers that leave md5 blank and goodsNum 0 rely on the repository to fill both from the row.
AssistantCashierDiscountJoinGoods itemDiscount(const QString& md5, qint64 goodsNum, qint64 id, double value,
                                               qint64 type = 1) {
    AssistantCashierDiscountJoinGoods d;
    d.md5 = md5;
    d.goodsNum = goodsNum;
    d.cashierDiscountId = id;
    d.discountType = type;
    d.discountValue = value;
    d.name = u"Off"_s;
    return d;
}

// A discountRights of 10 leaves prices as they are, since the rate counts out of ten; a test that
// wants a member rate overwrites it. The total is taken as given and not checked against the
// lines, which lets a case start from a total already cut by an order discount. The count is the
// sum of units, not of lines.
CartListModel cartOf(QList<GoodsCartStruct> lines, double total) {
    CartListModel c = CartListModel::empty();
    c.list = std::move(lines);
    c.discountRights = 10;
    c.totalPrice = total;
    c.count = 0;
    for (const auto& l : c.list) c.count += l.number;
    return c;
}

// Each item discount takes its units out of the matching line into a row of their own, and what is
// left follows as a last row. With 3 units and discounts of 1 and 1 the rows hold 1, 1 and 1; with
// 2 units and one discount of 2 nothing is left, so no empty rest row may appear.
TEST(DeskOrderCartMix, item_discounts_split_off_at_the_undiscounted_price_and_fully_covered_lines_go) {
    struct Case {
        const char* what;
        qint64 units;
        QList<qint64> discounts;     // units of each item discount of md5 "a"
        QList<qint64> expectedNums;  // the output lines' counts, in order
    } cases[] = {
        {"two of three units discounted", 3, {1, 1}, {1, 1, 1}},
        {"every unit discounted", 2, {2}, {2}},
        {"no discount", 4, {}, {4}},
    };
    for (const Case& c : cases) {
        CartListModel cart = cartOf({cartLine(u"a"_s, c.units, 10)}, 10.0 * double(c.units));
        // A rate of 9.5 makes the two prices differ, 10.00 before it and 9.50 after, so a row
        // priced at the wrong one is caught.
        cart.discountRights = 9.5;
        QList<AssistantCashierDiscountJoinGoods> ds;
        for (qint64 n : c.discounts) ds << itemDiscount(u"a"_s, n, 3, 2);
        // The mix reads the discounts the cart answer reports back, and these arrive under the
        // "old" names.
        cart.oldCashierDiscountJoinGoods = ds;
        const QList<GoodsCartStruct> out = DeskOrderCartLsRepo::discountMixToGoodsLs(cart, true);
        // Must stop the test on a mismatch, because the loops below index the rows by the expected
        // counts.
        ASSERT_EQ(out.size(), c.expectedNums.size()) << c.what;
        for (qsizetype i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].number, c.expectedNums[i]) << c.what << i;
            // The price before the member rate stays readable on split and rest rows alike.
            EXPECT_EQ(out[i].selfUnitPrice, 10.0) << c.what;
            EXPECT_EQ(out[i].name, u"Tea a"_s);
        }
        // The split rows come first, in the order of the discounts, so row i belongs to discount
        // i.
        for (qsizetype i = 0; i < c.discounts.size(); ++i) {
            const GoodsCartStruct& split = out[i];
            ASSERT_TRUE(split.goodsCashDiscountInfo) << c.what;
            EXPECT_EQ(split.unitPrice, 10.0) << "a split line keeps the price before the member rate";
            EXPECT_EQ(split.totalPrice, 10.0 * double(c.discounts[i]));
            EXPECT_EQ(split.cashDiscountPrice, 2.0 * double(c.discounts[i]));
        }
        // True just when a rest row exists. In the fully discounted case there is one discount and
        // one row, so the check is skipped; with no discount the rest is the whole line, 4 units
        // at 9.50, or 38.
        if (qsizetype(c.discounts.size()) < out.size()) {
            const GoodsCartStruct& rest = out.last();
            EXPECT_FALSE(rest.goodsCashDiscountInfo);
            EXPECT_EQ(rest.unitPrice, 9.5) << "the member rate of 9.5 on 10.00";
            EXPECT_EQ(rest.totalPrice, 9.5 * double(rest.number)) << c.what;
        }
    }
}

// In each case total and preferential amount still add up to 40 afterwards: the coupon moves money
// between them and creates none. Without an order discount 18 moves, giving 22 and 18. With 10
// left to pay just 10 can move, giving 0 and 40. At a rate of 8 out of ten the discount had
// already taken 3.6 of the coupon's 18, so 14.4 moves: 32 becomes 17.6 and 8 becomes 22.4.
TEST(DeskOrderCartMix, coupons_come_off_the_totals_only_without_a_member_and_never_below_zero) {
    struct Case {
        const char* what;
        bool member;
        // Empty means no order discount. The type decides the correction: 1 takes an amount off, 0
        // is a rate out of ten, 2 makes the order free.
        std::optional<AssistantCashierDiscountJoinOrder> order;
        double total, preferential;  // before: 40 and 0
        double wantTotal, wantPreferential;
    };
    AssistantCashierDiscountJoinOrder amountOff;
    amountOff.cashierDiscountId = 4;
    amountOff.discountType = 1;
    amountOff.discountValue = 30;
    AssistantCashierDiscountJoinOrder rate;
    rate.cashierDiscountId = 5;
    rate.discountType = 0;
    rate.discountValue = 8;
    AssistantCashierDiscountJoinOrder free;
    free.cashierDiscountId = 6;
    free.discountType = 2;
    const Case cases[] = {
        {"no member, no order discount", false, std::nullopt, 40, 0, 22, 18},
        {"with a member nothing moves", true, std::nullopt, 40, 0, 40, 0},
        {"amount off: the total stops at 0", false, amountOff, 10, 30, 0, 40},
        {"a rate gives back what it took of the coupon", false, rate, 32, 8, 17.6, 22.4},
        {"free of charge gives it all back", false, free, 0, 40, 0, 40},
    };
    for (const Case& c : cases) {
        // Two units at 20 with 2 of add-ons. The expected coupon value of 18 is one unit's 20 less
        // those 2, not a figure for both units.
        GoodsCartStruct line = cartLine(u"d"_s, 2, 20);
        line.ingredientPrice = 2;
        CartListModel cart = cartOf({line}, c.total);
        cart.preferentialAmount = c.preferential;
        cart.oldCashierDiscountJoinOrder = c.order;
        TiktokVerifySelectedCoupon coupon;
        // The coupon finds its line by md5.
        coupon.md5 = u"d"_s;
        cart.oldSaleDouyinVerifySelectedCoupon = QList<TiktokVerifySelectedCoupon>{coupon};
        // The call also corrects the totals inside the cart it is given, which is why the checks
        // below read the cart and not just the returned lines.
        const QList<GoodsCartStruct> out = DeskOrderCartLsRepo::discountMixToGoodsLs(cart, c.member);
        ASSERT_EQ(out.size(), 1);
        // The line shows the coupon's full 18 in each case, even where the totals take less of it
        // or none.
        EXPECT_EQ(out[0].thirdCouponDiscount, 18.0) << c.what;
        ASSERT_TRUE(out[0].tiktokCouponInfo);
        // Compared with a rounding tolerance, as results such as 17.6 come from floating point
        // arithmetic.
        EXPECT_DOUBLE_EQ(cart.totalPrice, c.wantTotal) << c.what;
        EXPECT_DOUBLE_EQ(cart.preferentialAmount, c.wantPreferential) << c.what;
    }
}

// The member price arrives for the whole line and is divided by its units: 18 over 4 units gives
// 4.50. The coupon line would come to 24 / 2 = 12 the same way, yet has to stay without one.
TEST(DeskOrderCartMix, a_meituan_coupon_covers_the_units_less_their_add_ons_and_keeps_member_prices_per_line) {
    GoodsCartStruct line = cartLine(u"m"_s, 2, 15);
    line.ingredientPrice = 3;  // both units' add-ons
    line.memberPrice.memberPrice = 24;
    line.memberPrice.memberPriceUsable = true;
    GoodsCartStruct plain = cartLine(u"p"_s, 4, 5);
    plain.memberPrice.memberPrice = 18;
    plain.memberPrice.memberPriceUsable = true;
    CartListModel cart = cartOf({line, plain}, 50);
    AssistantSaleMeituanVerifyReqSelectedCouponInfo m;
    m.md5 = u"m"_s;
    cart.oldSaleMeituanVerifySelectedCoupon = QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>{m};
    const QList<GoodsCartStruct> out = DeskOrderCartLsRepo::discountMixToGoodsLs(cart, true);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].thirdCouponDiscount, 27.0) << "(15 - 3/2 cut to 1.50) x 2";
    EXPECT_FALSE(out[0].memberPrice.unitMemberPrice) << "a coupon line gets no per-unit member price";
    EXPECT_EQ(out[1].memberPrice.unitMemberPrice, 4.5);
}

// Ten lines become eight rows, each standing where its first line stood. The third line joins the
// first across the "b" line between them, so merging isn't limited to neighbours. Discount id 0
// marks a custom discount, where the value must match too, as the id can't tell two of them apart.
TEST(DeskOrderCartMerge, rows_merge_by_goods_and_discount_listing_the_lines_they_stand_for) {
    // The discount covers all units of the line, as on a split line from the mix, and the amount
    // saved is the value times those units.
    auto discounted = [](const QString& md5, qint64 n, qint64 id, double value) {
        GoodsCartStruct l = cartLine(md5, n, 10);
        l.goodsCashDiscountInfo = itemDiscount(md5, n, id, value);
        l.cashDiscountPrice = value * double(n);
        return l;
    };
    GoodsCartStruct weighedA = cartLine(u"w"_s, 1, 30);
    weighedA.goodsType = 2;
    weighedA.id = 11;
    weighedA.weightValue = 0.5;
    // A copy that differs in id alone, so nothing but the rule for weighed goods keeps the two
    // apart.
    GoodsCartStruct weighedB = weighedA;
    weighedB.id = 12;
    GoodsCartStruct couponA = cartLine(u"c"_s, 1, 8);
    couponA.tiktokCouponInfo = TiktokVerifySelectedCoupon{};
    // Same md5 as the line before but a coupon of the other platform; the two still share a row of
    // 1 + 2 units.
    GoodsCartStruct couponB = cartLine(u"c"_s, 2, 8);
    couponB.meituanCouponInfo = AssistantSaleMeituanVerifyReqSelectedCouponInfo{};
    const QList<GoodsCartStruct> rows = DeskOrderGoodsLsForRender::mergeByDiscount({
        discounted(u"a"_s, 1, 3, 2), discounted(u"b"_s, 2, 3, 2), discounted(u"a"_s, 2, 3, 2),
        discounted(u"a"_s, 1, 0, 1.5), discounted(u"a"_s, 1, 0, 2.5), cartLine(u"a"_s, 4, 10),
        weighedA, weighedB, couponA, couponB});
    ASSERT_EQ(rows.size(), 8);
    // Each entry is the md5, two underscores and the units of one merged line. The row must keep
    // them apart, because an item discount set on the row is later sent once per entry.
    EXPECT_EQ(rows[0].md5AndNumLsForDiscountMerge, (QList<QString>{u"a__1"_s, u"a__2"_s}));
    EXPECT_EQ(rows[0].number, 3);
    // The discount's own unit count grows with the row: 1 + 2 = 3, with 10 + 20 = 30 for the total
    // and 2 + 4 = 6 saved.
    EXPECT_EQ(rows[0].goodsCashDiscountInfo->goodsNum, 3);
    EXPECT_EQ(rows[0].totalPrice, 30.0);
    EXPECT_EQ(rows[0].cashDiscountPrice, 6.0);
    EXPECT_EQ(rows[1].md5, u"b"_s) << "another goods, same discount: its own row";
    EXPECT_EQ(rows[2].goodsCashDiscountInfo->discountValue, 1.5) << "custom discounts of other values stay apart";
    EXPECT_EQ(rows[3].goodsCashDiscountInfo->discountValue, 2.5);
    // The undiscounted "a" line gets its own row although discounted "a" rows exist, and a row of
    // one line still lists that line.
    EXPECT_EQ(rows[4].md5AndNumLsForDiscountMerge, (QList<QString>{u"a__4"_s}));
    EXPECT_EQ(rows[5].id, 11) << "weighed lines never merge";
    EXPECT_EQ(rows[6].id, 12);
    EXPECT_EQ(rows[7].number, 3) << "coupon lines merge by md5 alone";
}

// A server cart of two goods that keeps the discounts and coupons it is sent.
class DeskOrderCartTest : public test::ApiTest {
protected:
    static constexpr const char* kCartPath = "api/store/v1/assistant/cart/get-list-post";
    static constexpr const char* kSavePath = "api/store/v1/assistant/desk/order-discount-save";
    static constexpr const char* kDetailPath = "api/store/v1/assistant/desk/desk-order";

    // The environment is overridden before the repository is first read here. Its desk function
    // captures the fixture and not the desk, so the id and state filled in afterwards are what it
    // returns.
    void SetUp() override {
        ApiTest::SetUp();
        auto e = std::make_shared<DeskServiceFeeEnv>();
        e->deskInService = [this] { return desk; };
        e->settleCartType = [] { return qint64(2); };
        e->timers = &timers;
        scope.overrideWith(deskServiceFeeEnvProvider, e);
        desk.id = 8;
        desk.state = 2;
        scope.read(deskDetailRepositoryProvider)->deskId = 8;
        serveCart();
    }
    // A refusal carries the same full cart as a success, so a test of a refused load shows that
    // the code decides and not missing data. Tests call this again to change the answer and rely
    // on the newest rule winning.
    void serveCart(int code = 0) {
        backend.addRule({.path = QString::fromLatin1(kCartPath), .respond = [code](const fixture::RecordedRequest& r) {
                             const Json req = *r.bodyJson();
                             // Units are 3 + 2 = 5 and the total 3 x 10 + 2 x 6 = 42. The total
                             // stays at 42 whatever discounts are sent.
                             CartListModel c = cartOf({cartLine(u"a"_s, 3, 10), cartLine(u"b"_s, 2, 6)}, 42);
                             Json data = c.toJson();
                             // What the request sends under these four keys comes back under the
                             // "old" names, which is how a discount survives the round trip and
                             // reaches the mix.
                             for (const QString& key : {u"cashierDiscountJoinGoods"_s, u"cashierDiscountJoinOrder"_s,
                                                       u"saleDouyinVerifySelectedCoupon"_s, u"saleMeituanVerifySelectedCoupon"_s}) {
                                 QString old = u"old"_s + key;
                                 // Index 3 is the first letter after "old":
                                 // "oldcashierDiscountJoinGoods" becomes
                                 // "oldCashierDiscountJoinGoods".
                                 old[3] = old[3].toUpper();
                                 // Overwrites the member the model already wrote; a key that isn't
                                 // there is not added.
                                 for (auto& member : data.toObject())
                                     if (member.first == old) member.second = req[key];
                             }
                             return fixture::FixtureReply{.body = Json::object({{"code", code}, {"msg", code ? "no" : "ok"}, {"data", data}})};
                         }});
    }
    DeskOrderCartLsRepo* repo() { return scope.read(deskOrderCartLsRepoProvider); }
    // Bodies in the order the requests arrived, so last() is the newest. Each request to the path
    // must carry a JSON body, since the result is dereferenced unchecked.
    QList<Json> sent(const char* path) const {
        QList<Json> out;
        for (const auto& r : backend.requestsTo(QString::fromLatin1(path))) out << *r.bodyJson();
        return out;
    }

    // Declared before the scope along with the timers, so both outlive it: members are destroyed
    // in reverse order, and the environment held by the scope points at them.
    AssistantDeskItem desk;
    ManualTimerSource timers;
    ProviderScope scope;
};

// Until a load has succeeded the request says null for the discounts, even if one was already set.
// From then on the discount in force goes with each load until it is deleted.
TEST_F(DeskOrderCartTest, the_first_load_sends_no_discounts_and_later_ones_the_discounts_in_force) {
    AssistantCashierDiscountJoinOrder order;
    order.cashierDiscountId = 9;
    order.discountValue = 5;
    order.discountType = 1;
    repo()->wholeDiscountChange(order);  // before any good load: held, not yet sent
    ASSERT_TRUE(test::waitFor([&] { return repo()->loaded; }));
    const QList<Json> first = sent(kCartPath);
    ASSERT_EQ(first.size(), 1);
    // Pins the number of keys, so a key added to the request or left out of it fails here.
    EXPECT_EQ(first[0].toObject().size(), 10u) << "exactly the request's ten keys";
    EXPECT_EQ(first[0][u"deskId"].toInt(), 8);
    EXPECT_EQ(first[0][u"channel"].toInt(), 2);
    EXPECT_EQ(first[0][u"orderType"].toInt(), 2);
    EXPECT_TRUE(first[0][u"checkDiscount"].toBool());
    EXPECT_FALSE(first[0][u"inputDiscount"].toBool());
    EXPECT_TRUE(first[0][u"cashierDiscountJoinOrder"].isNull());
    EXPECT_TRUE(first[0][u"cashierDiscountJoinGoods"].isNull());

    // Once a cart is loaded, inputDiscount is the opposite of the fetch argument, and no argument
    // counts as false. The first load above sent false without being asked to.
    const struct {
        std::optional<bool> initFromWidget;
        bool inputDiscount;
    } cases[] = {{std::nullopt, true}, {true, false}, {false, true}};
    // The same discount again, now after a good load: this time it has to reach the server.
    repo()->wholeDiscountChange(order);
    ASSERT_TRUE(test::waitFor([&] { return sent(kCartPath).size() == 2; }));
    EXPECT_EQ(sent(kCartPath).last()[u"cashierDiscountJoinOrder"][u"cashierDiscountId"].toInt(), 9);
    for (const auto& c : cases) {
        // Makes each count start at zero; after the last case exactly one request remains, which
        // the deletion below builds on.
        backend.clearRequests();
        await(repo()->fetch(c.initFromWidget));
        ASSERT_EQ(sent(kCartPath).size(), 1);
        EXPECT_EQ(sent(kCartPath)[0][u"inputDiscount"].toBool(), c.inputDiscount);
        EXPECT_EQ(sent(kCartPath)[0][u"cashierDiscountJoinOrder"][u"cashierDiscountId"].toInt(), 9) << "kept between loads";
    }
    repo()->wholeDiscountDelete();
    EXPECT_FALSE(repo()->state().oldCashierDiscountJoinOrder) << "dropped at once";
    // One request is left from the last case of the loop and the second is the reload started by
    // the deletion.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(QString::fromLatin1(kCartPath)).size() == 2; }));
    EXPECT_TRUE(sent(kCartPath).last()[u"cashierDiscountJoinOrder"].isNull());
}

TEST_F(DeskOrderCartTest, a_load_fills_the_bag_and_the_display_rows_and_a_refused_one_changes_nothing) {
    // Replaces the good answer from SetUp before the repository is read for the first time, so
    // there is no earlier cart to fall back on.
    serveCart(5);
    const CartListModel refused = await(repo()->fetch());
    EXPECT_FALSE(repo()->loaded);
    EXPECT_TRUE(refused.list.isEmpty());
    EXPECT_TRUE(scope.read(deskOrderGoodsLsForRenderProvider)->goodsLs().isEmpty());

    serveCart();
    const CartListModel cart = await(repo()->fetch());
    EXPECT_TRUE(repo()->loaded);
    ASSERT_EQ(cart.list.size(), 2);
    EXPECT_EQ(scope.read(deskOrderShoppingBagLsProvider)->state().size(), 2);
    // Units, 3 + 2, while the list size above counts lines.
    EXPECT_EQ(scope.read(deskOrderShoppingBagLsProvider)->count, 5);
    DeskOrderGoodsLsForRender* shown = scope.read(deskOrderGoodsLsForRenderProvider);
    ASSERT_EQ(shown->goodsLs().size(), 2);
    // Comparing revisions shows that the rows were not even rebuilt; equal contents alone would
    // not.
    const qint64 revision = shown->revision();

    serveCart(5);
    await(repo()->fetch());
    EXPECT_EQ(shown->revision(), revision) << "a refused load leaves the rows";
    EXPECT_EQ(repo()->state().list.size(), 2);
}

// The discount is sent once for each line behind the row, with md5 and units taken from the row.
// Earlier discounts of the same goods are dropped first and the new ones appended, which is why
// "b", set before, leads the list.
TEST_F(DeskOrderCartTest, an_item_discount_on_a_row_covers_each_line_it_stands_for_and_replaces_their_earlier_ones) {
    await(repo()->fetch());
    AssistantCashierDiscountJoinGoods earlier = itemDiscount(u"a"_s, 1, 2, 1);
    AssistantCashierDiscountJoinGoods other = itemDiscount(u"b"_s, 1, 2, 1);
    // Covers 1 of the 2 units of "b", so that goods later shows as a split row and a rest row.
    // Awaiting each change keeps the loads from overlapping.
    ASSERT_TRUE(await(repo()->singleDiscountChange(cartLine(u"b"_s, 1, 6), other)));
    GoodsCartStruct row = scope.read(deskOrderGoodsLsForRenderProvider)->goodsLs().first();
    ASSERT_EQ(row.md5, u"a"_s);
    ASSERT_TRUE(await(repo()->singleDiscountChange(row, earlier)));

    // A row standing for two loaded lines of "a" (2 and 1 units).
    row.md5AndNumLsForDiscountMerge = QList<QString>{u"a__2"_s, u"a__0"_s};
    // The discount names no goods and no units: "a__2" supplies 2, and "a__0" supplies 0, which is
    // raised to 1.
    ASSERT_TRUE(await(repo()->singleDiscountChange(row, itemDiscount(QString(), 0, 6, 8, 0))));
    const Json goods = sent(kCartPath).last()[u"cashierDiscountJoinGoods"];
    ASSERT_EQ(goods.size(), 3);
    EXPECT_EQ(goods.at(0)[u"md5"].toString(), u"b"_s) << "another goods keeps its discount";
    EXPECT_EQ(goods.at(1)[u"md5"].toString(), u"a"_s);
    EXPECT_EQ(goods.at(1)[u"goodsNum"].toInt(), 2);
    EXPECT_EQ(goods.at(1)[u"cashierDiscountId"].toInt(), 6);
    EXPECT_EQ(goods.at(2)[u"goodsNum"].toInt(), 1) << "a count of 0 becomes 1";
    const QList<GoodsCartStruct>& lines = repo()->state().list;
    // The two discounts of 2 and 1 use up all 3 units of "a", so it has no rest row; "b" has 1
    // unit discounted and 1 left.
    ASSERT_EQ(lines.size(), 4) << "two a splits covering all three units, then b split and b rest";
    EXPECT_EQ(lines[0].number + lines[1].number, 3);
    EXPECT_EQ(lines[2].md5, u"b"_s);

    // Removal goes by discount id and takes out both "a" entries in one call. The "b" entry has id
    // 2 and stays.
    AssistantOrderCashierDiscountGoods applied;
    applied.id = 6;
    ASSERT_TRUE(await(repo()->singleDiscountBatchRemove(applied)));
    const Json left = sent(kCartPath).last()[u"cashierDiscountJoinGoods"];
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0)[u"md5"].toString(), u"b"_s);
}

// The discounts are held from the moment they are changed, so a save doesn't have to wait for the
// cart's answer. They also stay in force after a successful save, as the second case sends the
// same ones again.
TEST_F(DeskOrderCartTest, the_save_sends_the_discounts_in_force_and_reloads_the_desk_only_when_taken) {
    DeskOrderDetail detail = DeskOrderDetail::empty();
    detail.deskInfo.id = 8;
    backend.addRule({.path = QString::fromLatin1(kDetailPath), .body = Json::object({{"code", 0}, {"msg", ""}, {"data", detail.toJson()}})});
    await(repo()->fetch());
    AssistantCashierDiscountJoinOrder order;
    // Id 0 is a custom discount: 3 off the order.
    order.cashierDiscountId = 0;
    order.discountType = 1;
    order.discountValue = 3;
    DeskOrderGoodsLsForRender* shown = scope.read(deskOrderGoodsLsForRenderProvider);
    // Taken before the change, so that a higher revision proves its load has been answered.
    const qint64 revision = shown->revision();
    repo()->wholeDiscountChange(order);
    // One load at a time: answers of overlapping loads may come in either order.
    ASSERT_TRUE(test::waitFor([&] { return shown->revision() > revision; }));
    (void)repo()->singleDiscountChange(scope.read(deskOrderGoodsLsForRenderProvider)->goodsLs().first(),
                                       itemDiscount(QString(), 0, 2, 1));
    struct Case {
        int code;
        bool saved;
        int reloads;
    } cases[] = {{0, true, 1}, {7, false, 0}};
    for (const Case& c : cases) {
        backend.clearRequests();
        backend.addRule({.path = QString::fromLatin1(kSavePath), .body = Json::object({{"code", c.code}, {"msg", "m"}, {"data", Json()}})});
        // Started right after the change: the change goes with it.
        EXPECT_EQ(await(repo()->discountConfirm(true)), c.saved);
        // Leaves time for the reload after a success and, in the refused case, for an unwanted one
        // to show up.
        test::spin(std::chrono::milliseconds(100));
        const QList<Json> saves = sent(kSavePath);
        ASSERT_EQ(saves.size(), 1);
        const Json& body = saves[0];
        EXPECT_EQ(body[u"deskId"].toInt(), 8);
        EXPECT_EQ(body[u"remark"].toString(), QString());
        EXPECT_EQ(body[u"cashierDiscountJoinOrder"][u"discountValue"].toReal(), 3.0);
        ASSERT_EQ(body[u"cashierDiscountJoinGoods"].size(), 1);
        // The discount was given with 0 units; the 3 comes from the row it was set on.
        EXPECT_EQ(body[u"cashierDiscountJoinGoods"].at(0)[u"goodsNum"].toInt(), 3);
        for (const char* key : {"orderGoodsRemark", "cashierEquipmentId", "goodsPrinter"})
            EXPECT_TRUE(body[QString::fromLatin1(key)].isNull()) << key;
        EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kDetailPath)).size(), c.reloads) << c.code;
    }
}

}  // namespace desk_order_cart_test
