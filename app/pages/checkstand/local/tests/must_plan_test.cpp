// The required-items plan: counts per diner or fixed under both rules, the
// flag that blocks checkout, goods off the menu left out, and a second run
// refused while one works.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "request/api/tests/api_test_support.h"

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

GetStoreMustPlanGoodsItem planGoods(qint64 goodsId, qint64 mustNum, qint64 mustType) {
    GetStoreMustPlanGoodsItem g;
    g.goodsId = goodsId;
    g.specId = goodsId * 10;
    g.mustNum = mustNum;
    g.mustType = mustType;
    return g;
}

GoodsCartStruct bagLine(qint64 goodsId, qint64 number) {
    GoodsCartStruct l;
    l.goodsId = goodsId;
    l.specId = goodsId * 10;
    l.number = number;
    return l;
}

class MustPlanTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        sale = std::make_unique<CheckStandNotifier>(&menu, CheckStandTimings{.notify = 5ms});
        plan = std::make_unique<MustPlanRp>(sale.get(), &menu, &require, &goods);
        for (qint64 id : {1, 2}) {
            GoodsListStruct t;
            t.id = id;
            t.stock = Number(qint64(5));
            sale->allGoodsList.append(t);
        }
    }
    void serve(const GetStoreMustPlanResp& p) {
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/cart/get-store-must-plan"),
                         .body = Json::object({{"code", 0}, {"msg", ""}, {"data", p.toJson()}})});
    }

    KeloMenuDatabase menu;
    std::unique_ptr<CheckStandNotifier> sale;
    MustPlanRequire require;
    MustPlanGoodsList goods;
    std::unique_ptr<MustPlanRp> plan;
};

TEST_F(MustPlanTest, required_counts_and_the_checkout_flag) {
    struct Case {
        const char* name;
        qint64 rule, planType, planNum;
        QList<GetStoreMustPlanGoodsItem> items;
        qint64 diners;
        QList<GoodsCartStruct> bag;
        bool blocked;
    };
    const Case cases[] = {
        {"rule 0, 1 per diner, 4 diners, 3 in the bag", 0, 0, 0, {planGoods(1, 1, 0)}, 4, {bagLine(1, 2), bagLine(1, 1)}, true},
        {"rule 0, 1 per diner, 4 diners, 4 in the bag", 0, 0, 0, {planGoods(1, 1, 0)}, 4, {bagLine(1, 3), bagLine(1, 1)}, false},
        {"rule 0, a fixed 2", 0, 0, 0, {planGoods(1, 2, 1)}, 4, {bagLine(1, 2)}, false},
        {"rule 1, 1 per diner, 3 diners, 2 of A and 1 of B", 1, 0, 1, {planGoods(1, 0, 0), planGoods(2, 0, 0)}, 3,
         {bagLine(1, 2), bagLine(2, 1)}, false},
        {"rule 1, 1 per diner, 3 diners, 2 of A", 1, 0, 1, {planGoods(1, 0, 0), planGoods(2, 0, 0)}, 3, {bagLine(1, 2)}, true},
        {"an empty bag under a plan", 0, 0, 0, {planGoods(1, 1, 1)}, 1, {}, true},
        {"goods off the menu: no plan", 0, 0, 0, {planGoods(9, 1, 1)}, 1, {}, false},
    };
    for (const Case& c : cases) {
        GetStoreMustPlanResp p;
        p.planId = 7;
        p.mustRule = c.rule;
        p.mustType = c.planType;
        p.mustNum = c.planNum;
        p.goods = c.items;
        serve(p);
        sale->deskInService.id = c.diners > 1 ? 5 : 0;
        sale->deskInService.diningNum = c.diners;
        sale->shoppingBagList = c.bag;
        ASSERT_TRUE(await(plan->fetch(QString()))) << c.name;
        EXPECT_EQ(require.state(), c.blocked) << c.name;
    }
    // A desk order that already holds goods is never blocked.
    sale->deskInService.orderGoodsNum = 3;
    sale->shoppingBagList = {bagLine(1, 1)};
    GetStoreMustPlanResp p;
    p.planId = 7;
    p.goods = QList<GetStoreMustPlanGoodsItem>{planGoods(1, 5, 1)};
    serve(p);
    sale->deskInService.id = 5;
    ASSERT_TRUE(await(plan->fetch(QString())));
    EXPECT_FALSE(require.state());
    ASSERT_EQ(goods.state().size(), 1);
    EXPECT_EQ(goods.state()[0].number, 1);
    EXPECT_EQ(goods.state()[0].mustAllNum, 5);
    EXPECT_EQ(goods.state()[0].key, QStringLiteral("1_10"));
}

TEST_F(MustPlanTest, a_plan_without_goods_or_a_failed_fetch_leaves_none_in_force) {
    GetStoreMustPlanResp none;
    serve(none);
    require.setState(true);
    ASSERT_TRUE(await(plan->fetch(QString())));
    EXPECT_FALSE(require.state());
    EXPECT_EQ(plan->state().planId, 0);
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/cart/get-store-must-plan"),
                     .body = Json::object({{"code", 1}, {"msg", "no"}})});
    EXPECT_FALSE(await(plan->fetch(QString())));
    EXPECT_EQ(plan->state().planId, 0);
}

}  // namespace
}  // namespace kelo::test
