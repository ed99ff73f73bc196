// One sale through the cart's own operations against the fixture back-end:
// the menu loaded in batches, plain, weighed and set-meal goods, an item and
// an order discount, a pushed price change, and a restart that finds the same
// cart in the preference file. Each step checks the totals the price rules
// give (9.99 at 8.8 of 10: 1.19 off; 0.333 at 3.5 = 1.17; a set meal of 20 with
// 2 × 2 mark-up = 24; 8.00 at a limited-time 6.00).
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "request/api/tests/api_test_support.h"
#include "utils/json/model.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

namespace kelo::test {
namespace {

// The values serve directly as goods ids in the menu, in the detail answers and in the checks on
// cart lines.
enum : qint64 { kTea = 1, kRice = 2, kMeal = 3, kPart = 4, kLimited = 5 };

// The back-end rules read members of the fixture, so a price changed during a test is what the
// next detail request gets.
class ScriptedSaleTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        prefs = openPrefs();
        ASSERT_TRUE(prefs);
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 3).ok());
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 12).ok());
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_U_ID"), 34).ok());
        serveMenu();
    }
    // Used for the first start and again for the restart, on the same file. It gives null when the
    // file cannot be opened, which the callers assert on.
    std::unique_ptr<PreferenceStore> openPrefs() {
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        return opened ? std::move(opened).value() : nullptr;
    }

    // The third argument of cartGoods is the goods type, 2 for weighed and 1 for a set meal, and
    // must match the types on the tiles in serveMenu. Any id without a case of its own gets the
    // limited-time goods.
    GoodsDetailModel detailOf(qint64 id) const {
        switch (id) {
        case kTea: return cartGoods(kTea, cartSpec(10, teaPrice));
        case kRice: return cartGoods(kRice, cartSpec(20, 3.5), 2);
        case kMeal: return cartGoods(kMeal, cartSpec(30, 20), 1);
        case kPart: return cartGoods(kPart, cartSpec(40, 5));
        default: {
            GoodsDetailSpecData s = cartSpec(50, 8);
            s.limitedTimeDiscount = LimitedTimeDiscount{};
            // The line takes part in the offer at 6 instead of 8, so it adds 6 to the total and 2
            // to the amount saved.
            s.limitedTimeDiscount->join = true;
            s.limitedTimeDiscount->discountPrice = 6;
            return cartGoods(kLimited, s);
        }
        }
    }
    void serveMenu() {
        Json::Array list;
        for (qint64 id : {kTea, kRice, kMeal, kPart, kLimited}) {
            GoodsListStruct g;
            g.id = id;
            g.name = QStringLiteral("Goods ") + QString::number(id);
            g.stock = qint64(10);
            g.type = id == kRice ? 2 : id == kMeal ? 1 : 0;
            list.push_back(g.toJson());
        }
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"),
                         .body = Json::object({{"code", 0}, {"msg", "ok"},
                                               {"data", Json::object({{"count", 5}, {"discountRights", 10.0},
                                                                      {"cateList", Json::array({})},
                                                                      {"list", Json(std::move(list))},
                                                                      {"canOrder", true}, {"canNotOrderTip", ""},
                                                                      {"orderUnit", false}})}})});
        // Answers for exactly the ids in the request and builds every detail when asked. A fixed
        // body would go on sending the tea at its first price after the push.
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one"),
                         .respond = [this](const fixture::RecordedRequest& r) {
                             Json::Array out;
                             const Result<Json> body = r.bodyJson();
                             for (const Json& g : (*body)[u"goodsList"].toArray()) {
                                 const qint64 id = g[u"id"].toInt();
                                 out.push_back(Json::object({{"code", 0}, {"id", id}, {"goods", detailOf(id).toJson()}}));
                             }
                             return fixture::FixtureReply{.body = Json::object(
                                 {{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"goodsList", Json(std::move(out))}})}})};
                         }});
    }
    std::unique_ptr<KeloMenuDatabase> loadedMenu(PreferenceStore* store) {
        auto m = std::make_unique<KeloMenuDatabase>(store);
        // Expectations are used here because gtest's ASSERT macros need a function returning void,
        // and this one returns the menu.
        const Result<BaseApiModel> r = await(m->keloLocalizeInit(KeloMenuDatabase::kTakeAwayChannel, {.isFirstInit = true}));
        EXPECT_TRUE(r.ok() && r->code == 0);
        return m;
    }
    // The cached detail, as the add dialog gets it.
    GoodsDetailModel menuGoods(KeloMenuDatabase& m, qint64 id) {
        // An id that is not cached is reported by the code check, and the test goes on with an
        // empty model instead of reading a missing value.
        const GoodsDetailInterface d = m.keloGetGoodsDetail(id);
        EXPECT_EQ(d.code, 0) << id;
        return d.data.value_or(GoodsDetailModel{});
    }
    // EXPECT_EQ compares doubles exactly, so the cart has to deliver amounts settled to the cent;
    // a sum with a leftover binary fraction would fail.
    void expectTotals(const KeloMenuDatabase& m, double total, double preferential, const char* step) {
        EXPECT_EQ(m.cartInfo().totalPrice, total) << step;
        EXPECT_EQ(m.cartInfo().preferentialAmount, preferential) << step;
    }

    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    double teaPrice = 9.99;
};

TEST_F(ScriptedSaleTest, a_sale_keeps_its_totals_through_discounts_a_price_push_and_a_restart) {
    std::unique_ptr<KeloMenuDatabase> menu = loadedMenu(prefs.get());
    ASSERT_EQ(menu->detailCount(0), 5);
    EXPECT_EQ(menu->storeId(), 12);

    // A tea at 8.8 of 10 (cashier discount 3): 9.99, 1.19 off.
    GoodsDetailModel tea = menuGoods(*menu, kTea);
    // Type 0 is a rate out of 10. The reduction is 9.99 × 0.12 = 1.1988, cut to 1.19 and not
    // rounded to 1.20, so 8.80 is left to pay.
    StoreCashierDiscountItem rate;
    rate.id = 3;
    rate.discountType = 0;
    rate.discountValue = 8.8;
    rate.color = QStringLiteral("FF0000");
    tea.selectedDiscount = rate;
    ASSERT_TRUE(addToCart(*menu, tea, {.salt = QStringLiteral("3")}).ok());
    expectTotals(*menu, 8.80, 1.19, "tea with its discount");

    // Weighed goods go by weight with a number of 0. 0.333 × 3.5 = 1.1655 is rounded to 1.17, and
    // 8.80 + 1.17 = 9.97.
    ASSERT_TRUE(addToCart(*menu, menuGoods(*menu, kRice), {.num = 0, .weight = 0.333}).ok());
    EXPECT_EQ(menu->cartInfo().list[0].totalPrice, 1.17);
    expectTotals(*menu, 9.97, 1.19, "weighed rice");

    // The meal costs 20 and its part comes twice with a mark-up of 2, so 20 + 2 × 2 = 24. The
    // part's own price of 5 is not added. The total becomes 9.97 + 24 = 33.97.
    ASSERT_TRUE(addToCart(*menu, menuGoods(*menu, kMeal), {.fixedParts = {[] {
                                                               SetMealSelectedInfo p = mealPart(kPart, 40, 2, QStringLiteral("12:4:40------"));
                                                               p.priceMarkup = 2;
                                                               return p;
                                                           }()}})
                    .ok());
    EXPECT_EQ(menu->cartInfo().list[0].unitPrice, 24);
    expectTotals(*menu, 33.97, 1.19, "set meal");

    // The offer price raises the total by 6 to 39.97, and the 2 saved join the tea's 1.19 to make
    // 3.19.
    ASSERT_TRUE(addToCart(*menu, menuGoods(*menu, kLimited)).ok());
    expectTotals(*menu, 39.97, 3.19, "limited-time goods");
    ASSERT_EQ(menu->cartInfo().list.size(), 4);

    // 30 off the whole order, then taken away again.
    menu->cashierDiscountJoinOrder.cashierDiscountId = 9;
    menu->cashierDiscountJoinOrder.discountType = 1;
    menu->cashierDiscountJoinOrder.discountValue = 30;
    menu->cashierDiscountJoinOrder.goodsType = 1;
    menu->cartPriceInfoUpdate();
    expectTotals(*menu, 9.97, 33.19, "order discount");
    menu->cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
    menu->cartPriceInfoUpdate();
    expectTotals(*menu, 39.97, 3.19, "order discount taken away");

    // The tea goes up to 12.00 in the back-end: the push rebuilds its line,
    // which keeps its identity and its discount, now 1.44 off the new price.
    const GoodsCartStruct teaLine = menu->cartInfo().list.last();
    ASSERT_EQ(teaLine.goodsId, kTea);
    // The price must change before the sync, which fetches the tea's detail again.
    teaPrice = 12;
    MqttGoodsUpdate push;
    push.goodsIds = QList<qint64>{kTea};
    ASSERT_TRUE(await(menu->keloGoodsDetailSync(push, 0)));
    const GoodsCartStruct pushed = menu->cartInfo().list.last();
    EXPECT_EQ(pushed.unitPrice, 12);
    EXPECT_EQ(pushed.id, teaLine.id);
    EXPECT_EQ(pushed.md5, teaLine.md5);
    EXPECT_EQ(pushed.randomSalt, QStringLiteral("3"));
    // 12 × 0.12 = 1.44, so the tea now costs 10.56. With rice 1.17, meal 24 and limited-time goods
    // 6 the total is 41.73, and 1.44 + 2 = 3.44 are saved.
    EXPECT_EQ(pushed.cashDiscountPrice, 1.44);
    expectTotals(*menu, 41.73, 3.44, "after the price push");

    // A restart: the same cart and totals from the preference file.
    const QByteArray before = json::toText(menu->cartInfo());
    // The menu uses the preferences through a raw pointer, so it goes first. The flush then brings
    // the cart to the file before the store is closed and opened anew.
    menu.reset();
    ASSERT_TRUE(prefs->flush().ok());
    prefs.reset();
    std::unique_ptr<PreferenceStore> reopened = openPrefs();
    ASSERT_TRUE(reopened);
    // The back-end still serves the tea at 12, so loading the menu again gives no reason for the
    // saved lines to change.
    std::unique_ptr<KeloMenuDatabase> restarted = loadedMenu(reopened.get());
    ASSERT_EQ(restarted->cartInfo().list.size(), 4);
    expectTotals(*restarted, 41.73, 3.44, "after the restart");
    EXPECT_EQ(json::toText(restarted->cartInfo()), before);
}

}  // namespace
}  // namespace kelo::test
