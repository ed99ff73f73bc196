// The local cart: merging, pricing, totals, the saved form across a restart.
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "model_fixtures.h"
#include "request/api/tests/api_test_support.h"
#include "utils/json/model.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <future>

namespace kelo::test {
namespace {

class LocalCartTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        prefs = openPrefs();
        menu = std::make_unique<KeloMenuDatabase>(prefs.get());
        menu->setBrandId(3);
        menu->setStoreId(12);
        menu->setUserId(34);
    }
    std::unique_ptr<PreferenceStore> openPrefs() {
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        EXPECT_TRUE(opened.ok());
        return opened ? std::move(opened).value() : nullptr;
    }
    const CartListModel& cart() const { return menu->cartInfo(); }
    // The next start on the same file (an orderly end writes what is still
    // waiting): its store and menu cache, the saved cart read back.
    struct Restart {
        std::unique_ptr<PreferenceStore> prefs;
        std::unique_ptr<KeloMenuDatabase> menu;
    };
    Restart restart() {
        EXPECT_TRUE(prefs->flush().ok());
        Restart next{openPrefs(), nullptr};
        next.menu = std::make_unique<KeloMenuDatabase>(next.prefs.get());
        next.menu->setBrandId(3);
        next.menu->setStoreId(12);
        next.menu->restoreSavedCart();
        return next;
    }

    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloMenuDatabase> menu;
};

TEST_F(LocalCartTest, equal_adds_merge_by_md5_and_salted_or_weighed_adds_stay_apart) {
    const GoodsDetailModel tea = cartGoods(100, cartSpec(5, 9.9));
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    auto merged = addToCart(*menu, tea);
    ASSERT_TRUE(merged.ok());
    EXPECT_EQ(merged->data, QString());  // merged: the line's (empty) salt
    ASSERT_EQ(cart().list.size(), 1);
    EXPECT_EQ(cart().list[0].number, 2);
    EXPECT_EQ(cart().list[0].totalPrice, 19.8);
    EXPECT_EQ(cart().list[0].reqParams->at(2).second.toInt(), 2);  // "num"
    EXPECT_EQ(cart().count, 2);

    ASSERT_TRUE(addToCart(*menu, tea, {.salt = QStringLiteral("5")}).ok());  // an item discount's id
    EXPECT_EQ(cart().list.size(), 2);
    EXPECT_EQ(cart().list[0].randomSalt, QStringLiteral("5"));  // new lines go on top

    const GoodsDetailModel weighed = cartGoods(200, cartSpec(6, 3.5), 2);
    ASSERT_TRUE(addToCart(*menu, weighed, {.num = 1, .weight = 0.333}).ok());
    ASSERT_TRUE(addToCart(*menu, weighed, {.num = 1, .weight = 0.333}).ok());
    ASSERT_EQ(cart().list.size(), 4);
    EXPECT_EQ(cart().list[0].totalPrice, 1.17);  // 1.1655 cut to 1.16, raised by a cent
    EXPECT_EQ(cart().list[0].weightValue, 0.333);
    EXPECT_EQ(cart().list[1].goodsId, 200);
}

TEST_F(LocalCartTest, a_set_meal_gets_part_lines_and_its_parts_mark_ups) {
    const qint64 partId = 301, optionalPartId = 302;
    menu->setGoodsDetail(0, cartGoods(partId, cartSpec(1, 7, 0.5)));
    menu->setGoodsDetail(0, cartGoods(optionalPartId, cartSpec(2, 4, 0.3)));
    GoodsDetailModel meal = cartGoods(300, cartSpec(9, 20, 1), 1);
    SetMealSelectedInfo fixed;
    fixed.goodsId = partId;
    fixed.specId = 1;
    fixed.number = 2;
    fixed.priceMarkup = 2;
    fixed.uuid = QStringLiteral("12:301:1------");
    fixed.additionalPackingCharges = true;
    SetMealSelectedInfo optional;
    optional.goodsId = optionalPartId;
    optional.specId = 2;
    optional.number = 1;
    optional.combineId = 5;
    optional.uuid = QStringLiteral("12:302:2------");

    ASSERT_TRUE(addToCart(*menu, meal, {.fixedParts = {fixed}}).ok());
    const GoodsCartStruct& line = cart().list[0];
    EXPECT_EQ(line.unitPrice, 24);  // 20 + 2 × 2
    ASSERT_TRUE(line.subCartItem.has_value());
    ASSERT_EQ(line.subCartItem->size(), 1);
    EXPECT_EQ(line.packPrice, 1.5);  // the meal's fee and the part's extra fee

    ASSERT_TRUE(menu->keloCartClear(false).code == 0);
    ASSERT_TRUE(addToCart(*menu, meal, {.fixedParts = {fixed}, .optionalParts = {optional}}).ok());
    const GoodsCartStruct& two = cart().list[0];
    ASSERT_EQ(two.subCartItem->size(), 2);
    const GoodsCartStruct& first = two.subCartItem->at(0);
    const GoodsCartStruct& second = two.subCartItem->at(1);
    EXPECT_EQ(first.goodsId, optionalPartId);  // optional parts first
    EXPECT_EQ(first.id, two.id + 1);
    EXPECT_EQ(second.id, two.id + 2);
    EXPECT_EQ(first.collocationType, 2);
    EXPECT_EQ(first.optionalId, 5);
    EXPECT_EQ(second.collocationType, 1);
    EXPECT_EQ(first.md5, QString());
    EXPECT_FALSE(first.reqParams.has_value());
}

TEST_F(LocalCartTest, an_add_that_cannot_be_priced_leaves_the_cart_alone) {
    ASSERT_TRUE(addToCart(*menu, cartGoods(100, cartSpec(5, 9.9))).ok());
    const QByteArray before = json::toText(cart());
    GoodsDetailModel meal = cartGoods(300, cartSpec(9, 20), 1);
    SetMealSelectedInfo unknownPart;
    unknownPart.goodsId = 999;
    unknownPart.number = 1;
    meal.selectedMeituanCoupon = AssistantSaleMeituanVerifyReqSelectedCouponInfo{};
    EXPECT_FALSE(addToCart(*menu, meal, {.fixedParts = {unknownPart}}).ok());
    GoodsDetailModel noSpec = cartGoods(400, cartSpec(1, 1));
    noSpec.hasSpec = 0;
    noSpec.spec = QList<GoodsDetailSpecData>{};
    EXPECT_FALSE(addToCart(*menu, noSpec).ok());
    EXPECT_EQ(json::toText(cart()), before);
    EXPECT_TRUE(menu->meituanVerifyGoodsMap.empty());
}

TEST_F(LocalCartTest, totals_count_pack_fees_for_takeout_limited_time_reductions_and_service_fees) {
    struct Case {
        const char* name;
        int orderType;
        bool limited;
        ServiceFeeMap fees;
        double total, pack, reductions;
    };
    const Case cases[] = {
        {"takeout pays the pack fee", 0, false, {}, 23.00, 3.00, 0},
        {"dine-in does not", 1, false, {}, 20.00, 0, 0},
        {"limited-time 8 of 10 on 2 units", 1, true, {}, 16.00, 0, 4.00},
        {"service fees add to the total",
         1,
         false,
         {{QStringLiteral("totalServiceFee"), 5.0}, {QStringLiteral("canJoinOrderDiscountServiceFee"), 2.0}},
         25.00,
         0,
         0},
    };
    for (const Case& c : cases) {
        menu->keloCartClear(false);
        menu->setServiceFeeGetFn([fees = c.fees] { return fees; });
        menu->orderTypeChange(c.orderType);
        GoodsDetailSpecData s = cartSpec(5, 10, 1.5);
        if (c.limited) {
            s.limitedTimeDiscount = LimitedTimeDiscount{};
            s.limitedTimeDiscount->join = true;
            s.limitedTimeDiscount->discountPrice = 8;
        }
        GoodsDetailModel g = cartGoods(100, s);
        menu->setGoodsDetail(menu->channel(), g);
        ASSERT_TRUE(addToCart(*menu, g, {.num = 2}).ok()) << c.name;
        EXPECT_DOUBLE_EQ(cart().totalPrice, c.total) << c.name;
        EXPECT_DOUBLE_EQ(cart().packPrice, c.pack) << c.name;
        EXPECT_DOUBLE_EQ(cart().preferentialAmount, c.reductions) << c.name;
    }
    // Limited-time 10 → 8 on three units takes 6.00 off.
    menu->keloCartClear(false);
    menu->setServiceFeeGetFn({});
    GoodsDetailSpecData s = cartSpec(5, 10);
    s.limitedTimeDiscount = LimitedTimeDiscount{};
    s.limitedTimeDiscount->join = true;
    s.limitedTimeDiscount->discountPrice = 8;
    GoodsDetailModel g = cartGoods(100, s);
    menu->setGoodsDetail(menu->channel(), g);
    ASSERT_TRUE(addToCart(*menu, g, {.num = 3}).ok());
    EXPECT_DOUBLE_EQ(cart().preferentialAmount, 6.00);
    EXPECT_DOUBLE_EQ(cart().totalPrice, 24.00);
}

// The totals a tap leaves are kept as the lines change, not walked again;
// after every change of the table they must be, to the bit, the totals a walk
// over the same lines gives from nothing: a second cache given the cart.
TEST_F(LocalCartTest, totals_kept_through_changes_equal_a_walk_over_the_lines) {
    const ServiceFeeMap fees{{QStringLiteral("totalServiceFee"), 5.0},
                             {QStringLiteral("canJoinOrderDiscountServiceFee"), 2.0}};
    menu->setServiceFeeGetFn([fees] { return fees; });
    GoodsDetailSpecData limitedSpec = cartSpec(5, 10.5, 1.5);
    limitedSpec.limitedTimeDiscount = LimitedTimeDiscount{};
    limitedSpec.limitedTimeDiscount->join = true;
    limitedSpec.limitedTimeDiscount->discountPrice = 8.3;
    const GoodsDetailModel tea = cartGoods(100, cartSpec(5, 9.9, 0.5));
    const GoodsDetailModel limited = cartGoods(101, limitedSpec);
    const GoodsDetailModel weighed = cartGoods(200, limitedSpec, 2);
    const GoodsDetailModel cake = cartGoods(102, cartSpec(5, 0.07, 0.01));
    for (const GoodsDetailModel& g : {tea, limited, weighed, cake}) menu->setGoodsDetail(menu->channel(), g);
    auto md5At = [this](qsizetype i) { return cart().list[i].md5; };
    // A server cart whose amounts are not all whole cents: the walk's order
    // of rounding decides, so nothing is kept while such a line is there.
    auto serverCart = [this](double oddTotal) {
        CartListModel server = cart();
        server.list[0].totalPrice = oddTotal;
        server.list[0].notJoinDiscountPrice = 1.5;
        return server;
    };
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"a first line", [&] { ASSERT_TRUE(addToCart(*menu, tea, {.num = 2}).ok()); }},
        {"a limited-time line", [&] { ASSERT_TRUE(addToCart(*menu, limited, {.num = 3}).ok()); }},
        {"a merge into the older line", [&] { ASSERT_TRUE(addToCart(*menu, tea).ok()); }},
        {"a weighed line", [&] { ASSERT_TRUE(addToCart(*menu, weighed, {.num = 1, .weight = 0.333}).ok()); }},
        {"cents that sum past a whole", [&] { ASSERT_TRUE(addToCart(*menu, cake, {.num = 7}).ok()); }},
        {"a count up", [&] { menu->keloCartGoodsCountChange(std::nullopt, 2, md5At(2), 4); }},
        {"a count down", [&] { menu->keloCartGoodsCountChange(std::nullopt, 3, md5At(3), -2); }},
        {"a weight changed", [&] { menu->keloCartGoodsCountChange(std::nullopt, 1, md5At(1), 0.25); }},
        {"the last unit of a line", [&] { menu->keloCartGoodsCountChange(std::nullopt, 0, md5At(0), -7); }},
        {"dine-in drops the pack prices", [&] {
             menu->setOrderType(1);
             menu->cartPriceInfoUpdate();
         }},
        {"a removal", [&] { menu->keloCartGoodsRemove(cart().list[1].id, 1); }},
        {"an order discount", [&] {
             menu->cashierDiscountJoinOrder.cashierDiscountId = 0;
             menu->cashierDiscountJoinOrder.discountType = 1;
             menu->cashierDiscountJoinOrder.discountValue = 3;
             menu->cartPriceInfoUpdate();
         }},
        {"takeout again", [&] {
             menu->setOrderType(0);
             menu->cartPriceInfoUpdate();
         }},
        {"a server cart of odd cents", [&] { menu->syncOnlineDataToLocal(serverCart(4.005), 0); menu->cartPriceInfoUpdate(); }},
        {"a count change beside the odd line", [&] { menu->keloCartGoodsCountChange(std::nullopt, 1, md5At(1), 1); }},
        {"an add beside it", [&] { ASSERT_TRUE(addToCart(*menu, cake, {.num = 3}).ok()); }},
        {"whole cents again, a part no discount takes", [&] {
             menu->syncOnlineDataToLocal(serverCart(4.01), 0);
             menu->cartPriceInfoUpdate();
         }},
        {"a count change under the order discount", [&] { menu->keloCartGoodsCountChange(std::nullopt, 1, md5At(1), 2); }},
        {"an add under it", [&] { ASSERT_TRUE(addToCart(*menu, tea, {.num = 5}).ok()); }},
        {"emptied", [&] { menu->keloCartClear(true); }},
        {"a line after emptying", [&] { ASSERT_TRUE(addToCart(*menu, limited, {.num = 2}).ok()); }},
    };
    for (const Step& step : steps) {
        step.run();
        KeloMenuDatabase walked(nullptr);
        walked.setOrderType(menu->orderType());
        walked.setServiceFeeGetFn([fees] { return fees; });
        walked.cashierDiscountJoinOrder = menu->cashierDiscountJoinOrder;
        walked.setCartInfo(cart());
        walked.cartPriceInfoUpdate();
        const CartListModel& w = walked.cartInfo();
        EXPECT_EQ(cart().count, w.count) << step.name;
        EXPECT_EQ(cart().packPrice, w.packPrice) << step.name;
        EXPECT_EQ(cart().totalPrice, w.totalPrice) << step.name;
        EXPECT_EQ(cart().preferentialAmount, w.preferentialAmount) << step.name;
        EXPECT_EQ(cart().beforeCashierDiscountOrderPrice, w.beforeCashierDiscountOrderPrice) << step.name;
    }
    // The last step's figures by hand: 2 × 10.50 with 2.20 a unit off, the
    // pack fee 3.00, the service fee 5.00; the order discount takes 3.00.
    EXPECT_EQ(cart().count, 2);
    EXPECT_EQ(cart().packPrice, 3.0);
    EXPECT_EQ(cart().preferentialAmount, 7.4);
    EXPECT_EQ(cart().totalPrice, 21.6);
}

// Adds merge into the first line of their md5, wherever lines came and went.
TEST_F(LocalCartTest, an_add_merges_into_the_first_line_of_its_md5_after_lines_came_and_went) {
    const GoodsDetailModel tea = cartGoods(100, cartSpec(5, 9.9));
    const GoodsDetailModel cake = cartGoods(102, cartSpec(5, 4));
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    ASSERT_TRUE(addToCart(*menu, cake).ok());
    // A salted tea on top; its count change drops the salt, so two lines
    // share the plain md5 and the top one is the first of it.
    ASSERT_TRUE(addToCart(*menu, tea, {.num = 2, .salt = QStringLiteral("7")}).ok());
    menu->keloCartGoodsCountChange(std::nullopt, 0, cart().list[0].md5, -1);
    ASSERT_EQ(cart().list.size(), 3);
    ASSERT_EQ(cart().list[0].md5, cart().list[2].md5);
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    EXPECT_EQ(cart().list[0].number, 2);
    EXPECT_EQ(cart().list[2].number, 1);
    // The top tea removed: the next plain add merges into the other one.
    menu->keloCartGoodsRemove(cart().list[0].id, 0);
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    ASSERT_EQ(cart().list.size(), 2);
    EXPECT_EQ(cart().list[1].goodsId, 100);
    EXPECT_EQ(cart().list[1].number, 2);
    // A new goods goes on top and is found by its md5 next time.
    const GoodsDetailModel juice = cartGoods(103, cartSpec(5, 6));
    ASSERT_TRUE(addToCart(*menu, juice).ok());
    ASSERT_TRUE(addToCart(*menu, juice).ok());
    ASSERT_EQ(cart().list.size(), 3);
    EXPECT_EQ(cart().list[0].goodsId, 103);
    EXPECT_EQ(cart().list[0].number, 2);
    EXPECT_EQ(cart().count, 2 + 1 + 2);
}

TEST_F(LocalCartTest, the_stock_check_counts_only_tracked_stock_and_names_the_short_part) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    GoodsDetailModel tea = cartGoods(100, cartSpec(5, 9.9, 0, 3, 1));
    tea.name = QStringLiteral("Tea");
    menu->setGoodsDetail(0, tea);
    auto req = [&](qint64 num, qint64 inBag) {
        Json::Object r{{QStringLiteral("goodsId"), Json(qint64(100))},
                       {QStringLiteral("specId"), Json(qint64(5))},
                       {QStringLiteral("num"), Json(num)},
                       {QStringLiteral("number"), Json(inBag)}};
        return r;
    };
    EXPECT_TRUE(menu->localizeGoodsStockCheck(req(1, 2)));
    EXPECT_FALSE(menu->localizeGoodsStockCheck(req(2, 2)));
    ASSERT_EQ(nav.toasts.size(), 1);
    EXPECT_EQ(nav.toasts.last(), QStringLiteral("\"Tea\" out of stock"));
    tea.spec->first().stockType = 0;
    menu->setGoodsDetail(0, tea);
    EXPECT_TRUE(menu->localizeGoodsStockCheck(req(2, 2)));

    GoodsDetailModel part = cartGoods(301, cartSpec(1, 7, 0, 0, 1));
    part.name = QStringLiteral("Bun");
    part.spec->first().name = QStringLiteral("Big");
    menu->setGoodsDetail(0, part);
    GoodsDetailModel meal = cartGoods(300, cartSpec(9, 20, 0, 10, 1), 1);
    menu->setGoodsDetail(0, meal);
    Json::Object mealReq{{QStringLiteral("goodsId"), Json(qint64(300))},
                         {QStringLiteral("specId"), Json(qint64(9))},
                         {QStringLiteral("num"), Json(qint64(1))},
                         {QStringLiteral("fixedGoodsCart"),
                          Json::array({Json::object({{"goodsId", 301}, {"specId", 1}, {"num", 1}})})}};
    EXPECT_FALSE(menu->localizeGoodsStockCheck(mealReq));
    EXPECT_EQ(nav.toasts.last(), QStringLiteral("Set item Bun (Spec: Big) out of stock"));
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(LocalCartTest, count_changes_renew_the_identity_and_the_last_unit_removes_the_line) {
    const GoodsDetailModel tea = cartGoods(100, cartSpec(5, 9.9));
    ASSERT_TRUE(addToCart(*menu, tea, {.num = 2, .salt = QStringLiteral("7")}).ok());
    const QString saltedMd5 = cart().list[0].md5;
    menu->keloCartGoodsCountChange(std::nullopt, 0, saltedMd5, -1);
    ASSERT_EQ(cart().list.size(), 1);
    EXPECT_EQ(cart().list[0].number, 1);
    EXPECT_EQ(cart().list[0].totalPrice, 9.9);
    EXPECT_EQ(cart().list[0].randomSalt, QString());
    EXPECT_NE(cart().list[0].md5, saltedMd5);
    // With the salt gone the line merges with a plain add of the same goods.
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    ASSERT_EQ(cart().list.size(), 1);
    EXPECT_EQ(cart().list[0].number, 2);

    menu->keloCartGoodsCountChange(std::nullopt, 0, cart().list[0].md5, -1);
    menu->keloCartGoodsCountChange(std::nullopt, 0, cart().list[0].md5, -1);
    EXPECT_TRUE(cart().list.isEmpty());
    EXPECT_EQ(cart().count, 0);
}

TEST_F(LocalCartTest, lines_added_within_one_millisecond_get_distinct_ids) {
    // Quick adds (a scanner burst, a recalled order) land in the same
    // millisecond; every line and set-meal part must still have its own id.
    menu->setGoodsDetail(0, cartGoods(301, cartSpec(31, 0)));
    GoodsDetailModel meal = cartGoods(300, cartSpec(30, 20), 1);
    SetMealSelectedInfo fixed;
    fixed.goodsId = 301;
    fixed.specId = 31;
    fixed.number = 2;
    fixed.uuid = QStringLiteral("12:301:31------");
    for (qint64 id : {1, 2, 3, 4, 5}) ASSERT_TRUE(addToCart(*menu, cartGoods(id, cartSpec(5, 1))).ok());
    ASSERT_TRUE(addToCart(*menu, meal, {.fixedParts = {fixed}}).ok());
    ASSERT_TRUE(addToCart(*menu, cartGoods(6, cartSpec(5, 1))).ok());
    QSet<qint64> ids;
    qsizetype count = 0;
    for (const GoodsCartStruct& line : cart().list) {
        ids.insert(line.id);
        ++count;
        for (const GoodsCartStruct& p : line.subCartItem.value_or(QList<GoodsCartStruct>{})) {
            ids.insert(p.id);
            ++count;
        }
    }
    EXPECT_EQ(ids.size(), count);
    const qint64 second = cart().list[1].id;
    menu->keloCartGoodsRemove(second, 1);
    ASSERT_EQ(cart().list.size(), 6);
    EXPECT_TRUE(std::none_of(cart().list.cbegin(), cart().list.cend(),
                             [&](const GoodsCartStruct& l) { return l.id == second; }));
}

TEST_F(LocalCartTest, removal_by_a_shared_id_takes_the_line_at_the_position_if_it_has_the_id) {
    for (qint64 id : {1, 2, 3}) ASSERT_TRUE(addToCart(*menu, cartGoods(id, cartSpec(5, 1))).ok());
    // Lines 3, 2, 1 (newest first); give two of them the same server id.
    CartListModel c = cart();
    c.list[0].id = 77;
    c.list[2].id = 77;
    c.list[0].md5 = QStringLiteral("a");
    c.list[2].md5 = QStringLiteral("c");
    menu->syncOnlineDataToLocal(c, 0);
    menu->keloCartGoodsRemove(77, 1);  // position 1 lacks the id: the first line with it goes
    ASSERT_EQ(cart().list.size(), 2);
    EXPECT_EQ(cart().list[0].goodsId, 2);
    EXPECT_EQ(cart().list[1].md5, QStringLiteral("c"));
    ASSERT_TRUE(addToCart(*menu, cartGoods(4, cartSpec(5, 1))).ok());
    c = cart();
    c.list[0].id = 77;  // lines 4, 2, 1: two share id 77 again
    menu->syncOnlineDataToLocal(c, 0);
    menu->keloCartGoodsRemove(77, 2);  // the line at the position has the id: it goes
    ASSERT_EQ(cart().list.size(), 2);
    EXPECT_EQ(cart().list[0].goodsId, 4);
    EXPECT_EQ(cart().list[1].goodsId, 2);
    menu->keloCartGoodsRemove(5, 1);  // unknown id: the line at the position
    ASSERT_EQ(cart().list.size(), 1);
    EXPECT_EQ(cart().list[0].goodsId, 4);
}

TEST_F(LocalCartTest, the_bag_reads_a_copy_with_the_category_ids_of_its_goods) {
    GoodsDetailModel tea = cartGoods(100, cartSpec(5, 9.9));
    tea.categoryIds = {4, 8};
    menu->setGoodsDetail(0, tea);
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    CartListInterface copy = menu->keloCartListGet();
    ASSERT_TRUE(copy.data.has_value());
    EXPECT_EQ(copy.data->categoryIds, (QList<qint64>{4, 8}));
    // The copy shares the lines until one side changes them: a copy of a
    // 2,000-line cart costs what one of 200 lines does.
    EXPECT_TRUE(copy.data->list.isSharedWith(cart().list));
    copy.data->list[0].number = 99;
    EXPECT_EQ(cart().list[0].number, 1);
    EXPECT_TRUE(cart().categoryIds.isEmpty());
}

// The bag's copy is a plain value copy; it must be the value the JSON copy
// (written and read back) would give, for the golden cart and a cart the
// engine priced (weighed goods, a set meal, a pack fee).
TEST_F(LocalCartTest, the_bag_s_plain_copy_equals_the_written_and_read_back_cart) {
    auto golden = CartListModel::fromJson(loadFixture("CartListModel"));
    ASSERT_TRUE(golden) << golden.error().message.toStdString();
    auto built = std::make_unique<KeloMenuDatabase>(nullptr);
    built->setStoreId(12);
    GoodsDetailModel part = cartGoods(300, cartSpec(7, 2, 0.5));
    built->setGoodsDetail(0, part);
    GoodsDetailModel meal = cartGoods(301, cartSpec(8, 20), 1);
    built->setGoodsDetail(0, meal);
    ASSERT_TRUE(addToCart(*built, meal, {.fixedParts = {mealPart(300, 7, 2, QStringLiteral("12:300:7"))}}).ok());
    ASSERT_TRUE(addToCart(*built, cartGoods(200, cartSpec(6, 0.333), 2), {.weight = 0.30000000000000004}).ok());
    ASSERT_TRUE(addToCart(*built, cartGoods(100, cartSpec(5, 9.9, 1))).ok());
    for (const CartListModel& c : {*golden, built->cartInfo()}) {
        menu->setCartInfo(c);
        const CartListInterface plain = menu->keloCartListGet();
        ASSERT_TRUE(plain.data);
        auto viaJson = json::copy(c);
        ASSERT_TRUE(viaJson) << viaJson.error().message.toStdString();
        viaJson->categoryIds = plain.data->categoryIds;
        EXPECT_EQ(json::toText(*plain.data), json::toText(*viaJson));
    }
}

TEST_F(LocalCartTest, the_saved_cart_survives_a_restart_and_a_damaged_text_is_ignored) {
    ASSERT_TRUE(addToCart(*menu, cartGoods(100, cartSpec(5, 9.9, 1))).ok());
    ASSERT_TRUE(addToCart(*menu, cartGoods(200, cartSpec(6, 3.5), 2), {.weight = 0.5}).ok());
    const QByteArray saved = json::toText(cart());
    const QString key = QStringLiteral("KELO_LOCALIZE_CARTINFO_3&12");
    EXPECT_EQ(menu->cartPreferenceKey(), key);
    EXPECT_EQ(prefs->getString(key), QString::fromUtf8(saved));

    // A second store on the same file, as after a restart (the cart is written
    // off the UI thread).
    const Restart after = restart();
    EXPECT_EQ(json::toText(after.menu->cartInfo()), saved);

    for (const char* damaged : {"{\"list\": [", "[]", "{\"count\": \"x\"}", "not json"}) {
        ASSERT_TRUE(after.prefs->setString(key, QString::fromLatin1(damaged)).ok());
        KeloMenuDatabase fresh(after.prefs.get());
        fresh.setBrandId(3);
        fresh.setStoreId(12);
        testing::internal::CaptureStderr();
        fresh.restoreSavedCart();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fresh.cartInfo().list.isEmpty()) << damaged;
        EXPECT_NE(log.find("the saved cart does not read"), std::string::npos) << damaged;
    }
}

// The cart names its sale when the first line comes: more lines, a restart
// and the server's copy of the lines keep the name; once the cart is
// emptied, the same goods put in again are another sale, of another name.
TEST_F(LocalCartTest, the_cart_names_its_sale_until_it_is_emptied) {
    const GoodsDetailModel tea = cartGoods(100, cartSpec(5, 9.9));
    EXPECT_FALSE(cart().saleId);
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    const std::optional<QString> first = cart().saleId;
    ASSERT_TRUE(first && !first->isEmpty());
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    ASSERT_TRUE(addToCart(*menu, cartGoods(200, cartSpec(6, 3.5))).ok());
    EXPECT_EQ(cart().saleId, first) << "more of the same sale";

    EXPECT_EQ(restart().menu->cartInfo().saleId, first) << "the same sale after a restart";

    CartListModel server = cart();
    server.saleId.reset();
    menu->syncOnlineDataToLocal(server, 0);
    EXPECT_EQ(cart().saleId, first) << "the server's copy of the lines";

    (void)menu->keloCartClear(false);
    EXPECT_FALSE(cart().saleId);
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    ASSERT_TRUE(cart().saleId);
    EXPECT_NE(cart().saleId, first) << "the same tea after the cart was emptied is another sale";
}

// The sign-in page's reset after a sign-out empties the saved cart; after a
// lapsed sign-in it keeps it, and so does the push channel's disconnect that
// follows, and a start of the application on the sign-in page: the next
// sign-in reads the bag back. Once: the reset after that sign-in's sign-out
// empties it again.
TEST_F(LocalCartTest, the_sign_in_page_keeps_the_saved_cart_of_a_lapsed_sign_in_only) {
    const QString key = QStringLiteral("KELO_LOCALIZE_CARTINFO_3&12");
    ASSERT_TRUE(addToCart(*menu, cartGoods(100, cartSpec(5, 9.9, 1))).ok());
    const QByteArray saved = json::toText(cart());
    menu->keepSavedCartThroughSignIn();
    menu->menuDatabaseClear();
    menu->clearMenuData();
    EXPECT_TRUE(cart().list.isEmpty()) << "the sign-in page shows no bag";
    ASSERT_TRUE(prefs->flush().ok());
    EXPECT_EQ(prefs->getString(key), QString::fromUtf8(saved));

    // The application ends there and starts again on the sign-in page.
    {
        KeloMenuDatabase restarted(prefs.get());
        restarted.setBrandId(3);
        restarted.setStoreId(12);
        restarted.menuDatabaseClear();
        restarted.clearMenuData();
        ASSERT_TRUE(prefs->flush().ok());
        EXPECT_EQ(prefs->getString(key), QString::fromUtf8(saved));
    }

    menu->restoreSavedCart();
    EXPECT_EQ(json::toText(cart()), saved);
    menu->menuDatabaseClear();
    ASSERT_TRUE(prefs->flush().ok());
    menu->restoreSavedCart();
    EXPECT_TRUE(cart().list.isEmpty()) << "a sign-out's reset empties the saved bag";
}

// A counter sale whose submit's answer was lost, held with the bag: saved
// beside it, so that the next start reads it back with the bag; removed when
// it is settled, when a sign-out's reset or forgetSavedCarts takes the saved
// bag, and kept through a lapsed sign-in and a start on the sign-in page. A
// saved record that does not read is dropped, with a log line.
TEST_F(LocalCartTest, a_lost_sale_is_saved_with_the_bag_read_back_after_a_restart_and_goes_with_it) {
    const QString key = QStringLiteral("KELO_LOCALIZE_LOSTSALE_3&12");
    // The checkout's record, opaque to the bag: here a JSON object.
    const auto readBack = [](const QString& text) -> Result<std::any> {
        Result<Json> json = Json::parse(text.toUtf8());
        if (!json || !json->isObject()) return Error::parse(QStringLiteral("not a record"));
        return std::any(text);
    };
    const auto restarted = [&] {
        auto next = std::make_unique<KeloMenuDatabase>(prefs.get());
        next->readLostSale = readBack;
        next->setBrandId(3);
        next->setStoreId(12);
        next->restoreSavedCart();
        return next;
    };
    const QString record = QStringLiteral("{\"body\":{\"cash\":true},\"payPrice\":\"12.00\"}");
    ASSERT_TRUE(addToCart(*menu, cartGoods(100, cartSpec(5, 9.9, 1))).ok());

    menu->holdLostSaleSubmit(std::any(record), record);
    EXPECT_EQ(menu->lostSalePreferenceKey(), key);
    EXPECT_EQ(prefs->getString(key), record) << "on the disk at once";
    {
        const auto next = restarted();
        ASSERT_TRUE(next->lostSaleSubmitHeld()) << "read back with the bag";
        EXPECT_EQ(std::any_cast<QString>(next->lostSaleSubmit()), record);
        EXPECT_EQ(next->cartInfo().list.size(), 1);
        next->dropLostSaleSubmit();
        EXPECT_FALSE(prefs->containsKey(key)) << "settled: removed";
        EXPECT_FALSE(restarted()->lostSaleSubmitHeld());
    }

    // Through a lapsed sign-in and a start on the sign-in page; a sign-out's reset takes it.
    menu->holdLostSaleSubmit(std::any(record), record);
    menu->keepSavedCartThroughSignIn();
    menu->menuDatabaseClear();
    EXPECT_TRUE(menu->lostSaleSubmitHeld());
    {
        KeloMenuDatabase atSignIn(prefs.get());
        atSignIn.setBrandId(3);
        atSignIn.setStoreId(12);
        atSignIn.menuDatabaseClear();
        EXPECT_EQ(prefs->getString(key), record) << "a start on the sign-in page keeps it";
    }
    menu->restoreSavedCart();
    menu->menuDatabaseClear();
    EXPECT_FALSE(menu->lostSaleSubmitHeld());
    EXPECT_FALSE(prefs->containsKey(key)) << "a sign-out's reset takes it with the bag";

    // Another cashier: every store's saved lost sale goes.
    const QString otherStore = QStringLiteral("KELO_LOCALIZE_LOSTSALE_3&13");
    ASSERT_TRUE(prefs->setString(otherStore, record).ok());
    menu->restoreSavedCart();
    menu->holdLostSaleSubmit(std::any(record), record);
    menu->forgetSavedCarts();
    EXPECT_FALSE(menu->lostSaleSubmitHeld());
    EXPECT_FALSE(prefs->containsKey(key));
    EXPECT_FALSE(prefs->containsKey(otherStore));

    for (const char* damaged : {"{\"body\": {", "[]", "not json"}) {
        ASSERT_TRUE(prefs->setString(key, QString::fromLatin1(damaged)).ok());
        testing::internal::CaptureStderr();
        const auto next = restarted();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(next->lostSaleSubmitHeld()) << damaged;
        EXPECT_FALSE(prefs->containsKey(key)) << damaged;
        EXPECT_NE(log.find("the saved lost sale does not read"), std::string::npos) << damaged;
    }
}

// Keeps the preference store's writer busy until released: a background
// text whose making waits, so the carts saved meanwhile wait for the writer.
class BusyWriter {
public:
    explicit BusyWriter(PreferenceStore& prefs) {
        std::shared_future<void> gate = gate_.get_future().share();
        std::promise<void>* entered = &entered_;
        prefs.setStringInBackground(QStringLiteral("busy"), [gate, entered] {
            entered->set_value();
            gate.wait();
            return QStringLiteral("done");
        });
        entered_.get_future().wait();
    }
    ~BusyWriter() { release(); }
    void release() {
        if (released_) return;
        released_ = true;
        gate_.set_value();
    }

private:
    std::promise<void> entered_;
    std::promise<void> gate_;
    bool released_ = false;
};

// The cart saved while the writer is busy waits for it; the next add, count
// change or removal takes it back before touching the lines, so the lines are
// not copied for it, and the newest cart is the one written.
TEST_F(LocalCartTest, changes_while_the_writer_is_busy_copy_no_lines_and_the_newest_cart_is_written) {
    const GoodsDetailModel tea = cartGoods(100, cartSpec(5, 9.9));
    for (qint64 id = 101; id <= 120; ++id) ASSERT_TRUE(addToCart(*menu, cartGoods(id, cartSpec(5, 1))).ok());
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    ASSERT_TRUE(prefs->flush().ok());
    BusyWriter busy(*prefs);
    const GoodsCartStruct* lines = cart().list.constData();
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(addToCart(*menu, tea).ok());  // merges into its line
        ASSERT_TRUE(menu->keloCartGoodsCountChange(std::nullopt, 5, cart().list[5].md5, 1, false).code == 0);
        EXPECT_EQ(cart().list.constData(), lines) << "the lines were copied at change " << i;
    }
    ASSERT_EQ(menu->keloCartGoodsRemove(cart().list[10].id, 10, std::nullopt).code, 0);
    EXPECT_EQ(cart().list.size(), 20);
    EXPECT_EQ(cart().list.constData(), lines) << "the lines were copied at the removal";
    const QByteArray last = json::toText(cart());
    EXPECT_EQ(prefs->getString(menu->cartPreferenceKey()), QString::fromUtf8(last));
    busy.release();
    EXPECT_EQ(json::toText(restart().menu->cartInfo()), last);
}

// An add that changes nothing (a goods that cannot be priced) after the
// waiting cart was taken back hands the cart to the store again.
TEST_F(LocalCartTest, a_refused_add_while_the_writer_is_busy_keeps_the_cart_saved) {
    ASSERT_TRUE(addToCart(*menu, cartGoods(100, cartSpec(5, 9.9))).ok());
    ASSERT_TRUE(prefs->flush().ok());
    BusyWriter busy(*prefs);
    ASSERT_TRUE(addToCart(*menu, cartGoods(200, cartSpec(6, 3))).ok());
    GoodsDetailModel unpriced = cartGoods(300, cartSpec(7, 1));
    unpriced.hasSpec = 0;
    unpriced.spec = QList<GoodsDetailSpecData>{};
    ASSERT_FALSE(addToCart(*menu, unpriced).ok());
    const QByteArray saved = json::toText(cart());
    EXPECT_EQ(prefs->getString(menu->cartPreferenceKey()), QString::fromUtf8(saved));
    busy.release();
    const Restart after = restart();
    EXPECT_EQ(after.menu->cartInfo().list.size(), 2);
    EXPECT_EQ(json::toText(after.menu->cartInfo()), saved);
}

TEST_F(LocalCartTest, switching_order_type_keeps_known_open_and_custom_lines_and_drops_meals_missing_a_part) {
    menu->setGoodsDetail(2, cartGoods(100, cartSpec(5, 1)));
    menu->setGoodsDetail(2, cartGoods(300, cartSpec(9, 20), 1));
    menu->setGoodsDetail(0, cartGoods(301, cartSpec(1, 7)));
    GoodsDetailModel meal = cartGoods(300, cartSpec(9, 20), 1);
    ASSERT_TRUE(addToCart(*menu, meal, {.fixedParts = {mealPart(301, 1, 1, QStringLiteral("12:301:1------"))}}).ok());
    ASSERT_TRUE(addToCart(*menu, cartGoods(100, cartSpec(5, 1))).ok());
    ASSERT_TRUE(addToCart(*menu, cartGoods(555, cartSpec(5, 1))).ok());
    GoodsDetailModel custom = cartGoods(777, cartSpec(5, 1));
    custom.isTempGoods = true;
    ASSERT_TRUE(addToCart(*menu, custom).ok());
    GoodsDetailModel open = cartGoods(-100, cartSpec(5, 1));
    ASSERT_TRUE(addToCart(*menu, open).ok());

    menu->orderTypeChange(1);
    EXPECT_EQ(menu->channel(), KeloMenuDatabase::kDineInChannel);
    QList<qint64> kept;
    for (const auto& l : cart().list) kept << l.goodsId;
    EXPECT_EQ(kept, (QList<qint64>{-100, 777, 100}));
}

TEST_F(LocalCartTest, switching_order_type_prices_the_lines_at_the_new_channel) {
    // Takeout sells goods 100 at 10 with a 1.5 pack fee, dine-in at 12 with
    // none; the item discount of 2 off stays on the line's units.
    menu->setGoodsDetail(0, cartGoods(100, cartSpec(5, 10, 1.5)));
    menu->setGoodsDetail(2, cartGoods(100, cartSpec(5, 12)));
    GoodsDetailModel tea = cartGoods(100, cartSpec(5, 10, 1.5));
    StoreCashierDiscountItem off;
    off.id = 7;
    off.discountType = 1;
    off.discountValue = 2;
    tea.selectedDiscount = off;
    ASSERT_TRUE(addToCart(*menu, tea, {.num = 2, .salt = QStringLiteral("7")}).ok());
    const GoodsCartStruct before = cart().list[0];
    ASSERT_EQ(before.unitPrice, 10);
    ASSERT_EQ(before.cashDiscountPrice, 4);
    ASSERT_DOUBLE_EQ(cart().totalPrice, 19);  // 20 + 3 packing - 4

    struct Step {
        int orderType;
        double unit, total, packing;
    };
    for (const Step& s : {Step{1, 12, 20, 0}, Step{0, 10, 19, 3}}) {
        menu->orderTypeChange(s.orderType);
        ASSERT_EQ(cart().list.size(), 1) << s.orderType;
        const GoodsCartStruct& line = cart().list[0];
        EXPECT_EQ(line.unitPrice, s.unit) << s.orderType;
        EXPECT_EQ(line.totalPrice, s.unit * 2) << s.orderType;
        EXPECT_EQ(line.cashDiscountPrice, 4) << s.orderType;
        EXPECT_EQ(line.id, before.id);
        EXPECT_EQ(line.md5, before.md5);
        EXPECT_DOUBLE_EQ(cart().packPrice, s.packing) << s.orderType;
        EXPECT_DOUBLE_EQ(cart().totalPrice, s.total) << s.orderType;
    }
    // What was saved is the repriced cart.
    EXPECT_TRUE(prefs->getString(menu->cartPreferenceKey())->contains(u"\"unitPrice\":10.0"));
}

}  // namespace
}  // namespace kelo::test
