// The strategy rules: which actions a place shows (a table of actions ×
// scenes × ordered goods), the kinds, the ordered goods of the bag and the
// desk, and carrying an action out against the fixture back-end: a top-up
// looks the member up twice, 5 s apart (shortened here), stops at the first
// failed look-up with one toast, and stops silently when the member changes;
// a favourite goods without goods says so.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "pages/customer/customer_360/customer_strategy_texts.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/settlement/flow/settlement_types.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "provider/app_wide/app_state_providers.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace c360_strategy_test {

CustomerRecommendedAction action(const char* type, const char* code, const char* content = "推荐", qint64 goodsId = 0) {
    CustomerRecommendedAction a;
    a.actionType = QString::fromLatin1(type);
    a.actionCode = QString::fromLatin1(code);
    a.content = QString::fromUtf8(content);
    a.goodsId = goodsId;
    return a;
}

QStringList codes(const QList<CustomerRecommendedAction>& actions) {
    QStringList out;
    for (const auto& a : actions) out << a.actionCode + (a.goodsId ? u":"_s + QString::number(a.goodsId) : QString());
    return out;
}

TEST(CustomerStrategyRules, kinds_and_tests) {
    const struct {
        CustomerRecommendedAction a;
        bool favourite, storedValue, reminder;
        CustomerStrategyActionKind kind;
    } cases[] = {
        {action("hint", "favorite_product"), true, false, false, CustomerStrategyActionKind::goods},
        {action("stored_value", "favorite_product"), false, false, false, CustomerStrategyActionKind::unknown},
        {action("hint", "balance_reminder"), false, true, true, CustomerStrategyActionKind::unknown},
        {action("coupon", "balance_reminder"), false, true, true, CustomerStrategyActionKind::unknown},
        {action("stored_value", "potential_stored_value_entry"), false, true, false, CustomerStrategyActionKind::storedValue},
        {action("stored_value", "new_stored_value_hint"), false, true, false, CustomerStrategyActionKind::storedValue},
        {action("stored_value", "active_stored_value_main"), false, true, false, CustomerStrategyActionKind::storedValue},
        {action("stored_value", "loyal_stored_value_high"), false, true, false, CustomerStrategyActionKind::storedValue},
        {action("stored_value", "returned_stored_value_entry"), false, true, false, CustomerStrategyActionKind::storedValue},
        {action("hint", "returned_stored_value_entry"), false, false, false, CustomerStrategyActionKind::unknown},
        {action("stored_value", "Active_stored_value_main"), false, false, false, CustomerStrategyActionKind::unknown},
        {action("coupon", "smart_coupon"), false, false, false, CustomerStrategyActionKind::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.a.actionType + u"/"_s + c.a.actionCode).toStdString());
        EXPECT_EQ(isCustomerFavoriteProductAction(c.a), c.favourite);
        EXPECT_EQ(isCustomerStoredValueAction(c.a), c.storedValue);
        EXPECT_EQ(isCustomerBalanceReminderAction(c.a), c.reminder);
        EXPECT_EQ(customerStrategyActionKind(c.a), c.kind);
    }
}

TEST(CustomerStrategyRules, actions_by_scene_and_ordered_goods) {
    const auto top = action("stored_value", "active_stored_value_main");
    const auto reminder = action("hint", "balance_reminder");
    const auto fav7 = action("hint", "favorite_product", "再来一杯", 7);
    const auto fav8 = action("hint", "favorite_product", "再来一份", 8);
    const auto blank = action("stored_value", "loyal_stored_value_high", "   ");
    const auto coupon = action("coupon", "smart_coupon");
    using Scene = std::optional<CustomerStrategyScene>;
    const Scene none = std::nullopt;
    const Scene bag = CustomerStrategyScene::shoppingBag;
    const Scene desk = CustomerStrategyScene::deskDetail;
    const Scene settle = CustomerStrategyScene::settlement;
    const struct {
        QList<CustomerRecommendedAction> actions;
        Scene scene;
        QSet<qint64> ordered;
        QStringList shown;
    } cases[] = {
        {{fav7, top, coupon, reminder, fav8}, none, {}, {u"active_stored_value_main"_s, u"balance_reminder"_s, u"favorite_product:7"_s, u"favorite_product:8"_s}},
        {{fav7, top, coupon, reminder, fav8}, none, {7}, {u"active_stored_value_main"_s, u"balance_reminder"_s, u"favorite_product:8"_s}},
        {{fav7, top, coupon, reminder, fav8}, settle, {}, {}},
        {{fav7, top, coupon, reminder, fav8}, desk, {}, {u"active_stored_value_main"_s}},
        {{fav7, fav8}, desk, {}, {}},
        {{fav7, top, fav8}, bag, {}, {u"active_stored_value_main"_s}},
        {{fav7, fav8}, bag, {}, {u"favorite_product:7"_s}},
        {{fav7, fav8}, bag, {7}, {u"favorite_product:8"_s}},
        {{fav7, fav8}, bag, {7, 8}, {}},
        {{reminder, fav7}, bag, {}, {u"balance_reminder"_s}},
        {{blank, fav8}, bag, {}, {u"favorite_product:8"_s}},  // blank text is never offered
        {{blank, coupon}, none, {}, {}},
        {{}, bag, {}, {}},
    };
    int row = 0;
    for (const auto& c : cases) {
        CustomerOperationDetail d;
        d.recommendedActions = c.actions;
        EXPECT_EQ(codes(customerStrategyActions(d, c.scene, c.ordered)), c.shown) << "row " << row;
        ++row;
    }
}

TEST(CustomerStrategyRules, ordered_goods_of_the_bag_and_the_desk) {
    GoodsCartStruct weighed = bag_test::line(11, u"称重"_s, 5, 0);
    weighed.weightValue = 0.5;
    GoodsCartStruct none = bag_test::line(12, u"空"_s, 5, 0);
    none.subCartItem = QList<GoodsCartStruct>{bag_test::line(13, u"套餐内"_s, 0, 1)};
    GoodsCartStruct meal = bag_test::line(14, u"套餐"_s, 20, 1);
    meal.subCartItem = QList<GoodsCartStruct>{bag_test::line(15, u"可乐"_s, 0, 1)};
    GoodsCartStruct nanWeight = bag_test::line(16, u"NaN"_s, 5, 0);
    nanWeight.weightValue = std::nan("");
    auto deskItem = [](const char* uuid, qint64 num, qint64 state = 0) {
        AssistantAddGoodsItem i;
        i.uuid = QString::fromLatin1(uuid);
        i.num = num;
        i.state = state;
        return i;
    };
    const QSet<qint64> ids = customerOrderedGoodsIds(
        {weighed, none, meal, nanWeight},
        {deskItem("a:345:b", 1), deskItem("a:346", 1), deskItem("a:347:b", 1, 1), deskItem("a:x:b", 1), deskItem("a:348:b", 0)});
    EXPECT_EQ(ids, (QSet<qint64>{11, 14, 15, 16, 345}));
}

TEST(CustomerStrategyRules, display_name_and_deposit_success) {
    EXPECT_EQ(customerDisplayName(u"  "_s, u"  小李  "_s), u"小李"_s);
    EXPECT_EQ(customerDisplayName(u" 王 "_s, u"小李"_s), u"王"_s);
    EXPECT_TRUE(isMemberDepositSuccess(u"success"_s));
    EXPECT_TRUE(isMemberDepositSuccess(int(PayStatus::succeed)));
    EXPECT_FALSE(isMemberDepositSuccess(QVariant()));
    EXPECT_FALSE(isMemberDepositSuccess(u"fail"_s));
    EXPECT_FALSE(isMemberDepositSuccess(int(PayStatus::failed)));
}

TEST(CustomerStrategyTexts, sentences_by_lifecycle_with_their_highlights) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    auto detail = [](std::optional<qint64> stage, std::optional<qint64> rDays = std::nullopt, bool potential = false) {
        CustomerOperationDetail d;
        d.lifeCycle = stage;
        d.rDays = rDays;
        d.isPotential = potential;
        return d;
    };
    CustomerRecommendedAction fav = action("hint", "favorite_product", "  后端文案  ", 7);
    fav.goodsName = u"珍珠奶茶"_s;
    fav.currentDays = 3;
    CustomerRecommendedAction tierNew = action("stored_value", "new_stored_value_hint", "默认");
    tierNew.storedValueTier = u" main "_s;
    CustomerRecommendedAction active = action("stored_value", "active_stored_value_main", "默认");
    active.storedValueTier = u"entry"_s;
    active.balance = 50;
    active.monthlyConsume = 80;
    CustomerRecommendedAction returned = action("stored_value", "returned_stored_value_entry", "默认");
    returned.storedValueTier = u"high_value"_s;
    const struct {
        CustomerRecommendedAction a;
        CustomerOperationDetail d;
        const char* sentence;
        QStringList highlights;
    } cases[] = {
        {fav, detail(3), "3天前点了“珍珠奶茶”，可再推荐", {u"3"_s, u"珍珠奶茶"_s}},
        {fav, detail(3, std::nullopt, true), "后端文案", {}},
        {fav, detail(std::nullopt), "后端文案", {}},
        {tierNew, detail(1), "未消费客户，可推荐“主力档”储值", {u"主力档"_s}},
        {active, detail(3), "余额低于月均消费￥80，推荐“入门档”储值", {u"低于"_s, u"￥80"_s, u"入门档"_s}},
        {returned, detail(3), "默认", {}},
        {returned, detail(2), "默认", {}},
        {returned, detail(2, 4), "4天前再次回来，可推荐“高价值档”储值", {u"4"_s, u"高价值档"_s}},
    };
    for (const auto& c : cases) {
        const auto d = buildCustomerStrategyDescription(c.a, u"￥"_s, c.d);
        EXPECT_EQ(d.sentence, QString::fromUtf8(c.sentence));
        EXPECT_EQ(d.highlights, c.highlights) << c.sentence;
    }
}

// ---- Carrying out ----------------------------------------------------------

const QString kMemberPath = u"api/store/v1/assistant/member/assistantMember"_s;

Json memberAnswer(qint64 id) {
    MemberSearchModel m = pureMemberInfo();
    m.id = id;
    m.name = u"王小明"_s;
    m.canBalance = true;
    return Json::object({{"code", 0}, {"msg", ""}, {"data", m.toJson()}});
}

class StrategyRunTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        backend.addRule({.path = u"api/store/v1/assistant/cart/get-list-post"_s,
                         .body = Json::object({{"code", 0}, {"msg", ""}, {"data", CartListModel::empty().toJson()}})});
        backend.addRule({.path = u"api/store/v1/assistant/goods/get-list"_s,
                         .body = Json::object({{"code", 0}, {"msg", ""}, {"data", GoodsAndCateModel{}.toJson()}})});
        MemberSearchModel m = pureMemberInfo();
        m.id = 88;
        m.canBalance = true;
        sale->selectedMemberInfo = m;
        scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.stored"_s});
        MemberSalePages pages;
        pages.deposit = [this](const QWidget*, qint64 memberId, const QString& from) {
            depositOpened << memberId;
            depositFrom = from;
            return Future<QVariant>::ready(depositResult);
        };
        scope.read(memberSalePagesProvider)->setState(std::move(pages));
        setCustomerStrategyRecheckMs(150);
    }
    void TearDown() override {
        setCustomerStrategyRecheckMs(5000);
        BagScreenTest::TearDown();
    }
    QList<qint64> lookups() const {
        QList<qint64> ids;
        for (const auto& r : backend.requests())
            if (r.path.endsWith(kMemberPath)) ids << r.queryValue(u"memberId").value_or(QString()).toLongLong();
        return ids;
    }
    QList<qint64> depositOpened;
    QString depositFrom;
    QVariant depositResult = u"success"_s;
};

TEST_F(StrategyRunTest, a_paid_top_up_looks_the_member_up_twice_apart) {
    backend.addRule({.path = kMemberPath, .body = memberAnswer(88)});
    QElapsedTimer clock;
    clock.start();
    QList<qint64> stamps;
    QObject::connect(&backend, &fixture::FixtureBackend::requestReceived, &receiver, [&](const fixture::RecordedRequest& r) {
        if (r.path.endsWith(kMemberPath)) stamps << clock.elapsed();
    });
    EXPECT_TRUE(await(executeCustomerStrategyAction(host, 88, action("stored_value", "active_stored_value_main"), u"/checkstand/menu"_s)));
    EXPECT_EQ(depositOpened, QList<qint64>{88});
    EXPECT_EQ(depositFrom, u"/checkstand/menu"_s);
    EXPECT_EQ(lookups(), (QList<qint64>{88, 88}));
    ASSERT_EQ(stamps.size(), 2);
    EXPECT_GE(stamps[1] - stamps[0], 140);
    EXPECT_TRUE(keys().contains(u"closeBusy"_s)) << "the customer display leaves its busy screen";
}

TEST_F(StrategyRunTest, a_failed_first_look_up_toasts_once_and_makes_no_second) {
    backend.addRule({.path = kMemberPath, .body = Json::object({{"code", 500}, {"msg", "busy"}, {"data", nullptr}})});
    (void)await(executeCustomerStrategyAction(host, 88, action("stored_value", "active_stored_value_main")));
    test::spin(std::chrono::milliseconds(300));
    EXPECT_EQ(lookups().size(), 1);
    EXPECT_EQ(navigator->overlay()->toastText(), t().customer.customerDetail.customer360.rechargeRefreshFailed);
}

TEST_F(StrategyRunTest, the_guards_stop_a_top_up) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int deposits;
    };
    const Case cases[] = {
        {"a member that cannot take stored value", [this] { sale->selectedMemberInfo.canBalance = false; }, 0},
        {"no permission", [this] { scope.read(accountPermRpProvider)->setState({}); }, 0},
        {"another member in hand", [this] { sale->selectedMemberInfo.id = 91; }, 0},
        {"an unpaid page", [this] { depositResult = u"fail"_s; }, 1},
    };
    backend.addRule({.path = kMemberPath, .body = memberAnswer(88)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sale->selectedMemberInfo.id = 88;
        sale->selectedMemberInfo.canBalance = true;
        scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.stored"_s});
        depositResult = u"success"_s;
        depositOpened.clear();
        backend.clearRequests();
        c.arrange();
        (void)await(executeCustomerStrategyAction(host, 88, action("stored_value", "active_stored_value_main")));
        EXPECT_EQ(depositOpened.size(), c.deposits);
        EXPECT_TRUE(lookups().isEmpty());
    }
}

TEST_F(StrategyRunTest, switching_member_during_the_wait_ends_the_refresh_silently) {
    backend.addRule({.path = kMemberPath, .body = memberAnswer(88)});
    bool done = false;
    executeCustomerStrategyAction(host, 88, action("stored_value", "active_stored_value_main")).then(&receiver, [&](bool) { done = true; });
    ASSERT_TRUE(test::waitFor([&] { return lookups().size() == 1; }));
    test::spin(std::chrono::milliseconds(30));
    sale->selectedMemberInfo.id = 91;
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    test::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(lookups().size(), 1);
    EXPECT_NE(navigator->overlay()->toastText(), t().customer.customerDetail.customer360.rechargeRefreshFailed);
}

TEST_F(StrategyRunTest, a_favourite_without_goods_says_so_and_a_reminder_does_nothing) {
    (void)await(executeCustomerStrategyAction(host, 88, action("hint", "favorite_product", "再来", 0)));
    EXPECT_EQ(navigator->overlay()->toastText(), t().checkstand.goodsPanel.empty);
    (void)await(executeCustomerStrategyAction(host, 88, action("hint", "balance_reminder")));
    EXPECT_TRUE(depositOpened.isEmpty());
    EXPECT_TRUE(backend.requests().isEmpty() || lookups().isEmpty());
}

TEST_F(StrategyRunTest, the_sale_in_hand_counts_the_bag_and_the_open_desk_order_of_the_desk_in_service) {
    sale->shoppingBagList = {bag_test::line(7, u"珍珠奶茶"_s, 12)};
    AssistantAddGoodsItem dish;
    dish.uuid = u"desk:345:1"_s;
    dish.num = 1;
    DeskOrderDetail order;
    order.deskInfo.id = 12;
    order.addGoodsOrder = {AssistantAddGoodsOrder{}};
    order.addGoodsOrder[0].addGoods = {dish};
    scope.read(deskDetailRepositoryProvider)->setState(order);
    EXPECT_EQ(customerOrderingGoodsIds(&scope), QSet<qint64>{7}) << "no desk in service";
    sale->deskInService.id = 12;
    EXPECT_EQ(customerOrderingGoodsIds(&scope), (QSet<qint64>{7, 345}));
    sale->deskInService.id = 13;
    EXPECT_EQ(customerOrderingGoodsIds(&scope), QSet<qint64>{7}) << "the detail belongs to another desk";
}

}  // namespace c360_strategy_test
