// Configuring and adding goods on the sale state: count and weight entry, the
// refusals before an add, where an add goes (local cart, or the server cart
// first with a member), start and order quantities, and the checks that every
// required option, set-meal part and must-select category is there.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "request/api/tests/api_test_support.h"

#include <cmath>
#include <limits>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

const QString kAddPath = QStringLiteral("api/store/v1/assistant/cart/add");

// Builds one option value; parentId ties it to its group. Without a number the value is selected
// but carries no count, which the validator takes as 1.
GoodsExtraStruct choice(qint64 id, qint64 group, std::optional<qint64> number = std::nullopt, bool selected = true) {
    GoodsExtraStruct v;
    v.id = id;
    v.parentId = group;
    v.selected = selected;
    v.number = number;
    return v;
}

// Builds an option group with two values whose ids derive from the group's: group 2 holds 21 and
// 22. By default the group is not required and has no minimum.
GoodsExtraList group(qint64 id, const QString& name, std::optional<qint64> required = 0,
                     std::optional<qint64> least = std::nullopt) {
    GoodsExtraList g;
    g.id = id;
    g.name = name;
    g.required = required;
    g.ingredientMin = least;
    g.values = {choice(id * 10 + 1, id), choice(id * 10 + 2, id)};
    return g;
}

// Drives the sale state through a whole add: configure() puts a goods in place, add() runs the add
// to its end, and linesOf() reads the result from the local cart.
class GoodsAddingTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        sale = std::make_unique<CheckStandNotifier>(&menu, CheckStandTimings{.notify = 10ms});
    }
    // Makes `g` the goods being configured, as a load from the cache does.
    void configure(const GoodsDetailModel& g, qint64 count = 1) {
        // Stored under the current channel, so lookups of the goods' detail by id find the same
        // goods that is being configured.
        menu.setGoodsDetail(menu.channel(), g);
        // The bag shows only lines of goods the menu lists.
        if (std::none_of(sale->allGoodsList.cbegin(), sale->allGoodsList.cend(),
                         [&](const GoodsListStruct& t) { return t.id == g.id; })) {
            // Added only once per goods id. A goods configured again keeps its first tile, with
            // the limits it had then.
            GoodsListStruct tile;
            tile.id = g.id;
            tile.name = g.name;
            tile.type = g.type;
            tile.startQuantity = g.startQuantity;
            tile.startQuantityLimit = g.startQuantityLimit;
            tile.orderQuantity = g.orderQuantity;
            tile.orderQuantityLimit = g.orderQuantityLimit;
            sale->allGoodsList.append(tile);
        }
        sale->goodsDetail = g;
        sale->goodsCount = count;
        // Comes last, since the prices are worked out from the goods just put in place.
        sale->handleSelectedPricesCalc();
    }
    // Runs one add and waits for its answer. An empty result means that the add was refused before
    // it was tried; a result with a code other than 0 means that it was tried and failed.
    std::optional<BaseApiModel> add(AddToBagOptions o = {}) {
        std::optional<BaseApiModel> seen;
        bool done = false;
        // The callback writes to locals of this function, which is why the wait below comes before
        // the return.
        sale->handleAddToShoppingBag(std::move(o)).then(&receiver, [&](const std::optional<BaseApiModel>& r) {
            seen = r;
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return seen;
    }
    // Sums the quantities of a goods over all its lines, so the result is units and not a number
    // of lines.
    double linesOf(qint64 goodsId) const {
        double n = 0;
        for (const GoodsCartStruct& l : menu.cartInfo().list)
            if (l.goodsId == goodsId) n += l.number;
        return n;
    }

    // Declared before the sale, which keeps a pointer to it and must be destroyed first.
    KeloMenuDatabase menu;
    std::unique_ptr<CheckStandNotifier> sale;
};

TEST_F(GoodsAddingTest, weights_keep_three_decimals_cut_and_bad_weights_are_refused) {
    const struct {
        // Digits past the third decimal are cut, not rounded: 2.9999 gives 2.999, not 3. The first
        // entry is 0.3 with floating-point noise, which must go.
        double in;
        double stored;
    } kept[] = {{0.30000000000000004, 0.3}, {1.23456, 1.234}, {2.9999, 2.999}, {0.5, 0.5}, {0, 0}, {12, 12}};
    for (const auto& c : kept) {
        EXPECT_TRUE(sale->handleGoodsWeightChange(c.in)) << c.in;
        // An exact comparison, so the stored value must be the very double that the decimal
        // literal gives.
        EXPECT_EQ(sale->goodsWeight, c.stored) << c.in;
    }
    // A known good weight, so that each refusal below can be seen to leave it untouched. Zero is
    // accepted above; negative, NaN and infinite values are not.
    sale->handleGoodsWeightChange(0.75);
    for (double bad : {-0.1, std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(sale->handleGoodsWeightChange(bad)) << bad;
        EXPECT_EQ(sale->goodsWeight, 0.75) << bad;
    }
}

TEST_F(GoodsAddingTest, count_changes_by_mode_and_never_below_zero) {
    configure(cartGoods(1, cartSpec(11, 5)));
    // "change" sets the given count, while "add" and "minus" step by one and need no count: 4,
    // then 5, then 4 again.
    EXPECT_TRUE(sale->handleGoodsCountChange(4, QStringLiteral("change")));
    EXPECT_EQ(sale->goodsCount, 4);
    EXPECT_TRUE(sale->handleGoodsCountChange(std::nullopt, QStringLiteral("add")));
    EXPECT_EQ(sale->goodsCount, 5);
    EXPECT_TRUE(sale->handleGoodsCountChange(std::nullopt, QStringLiteral("minus")));
    EXPECT_EQ(sale->goodsCount, 4);
    // "change" without a count has nothing to set and is refused, as is a negative count.
    EXPECT_FALSE(sale->handleGoodsCountChange(std::nullopt, QStringLiteral("change")));
    EXPECT_FALSE(sale->handleGoodsCountChange(-2, QStringLiteral("change")));
    // Zero is the lowest count allowed, so setting it works and a further "minus" is refused with
    // the count still 0.
    EXPECT_TRUE(sale->handleGoodsCountChange(0, QStringLiteral("change")));
    EXPECT_FALSE(sale->handleGoodsCountChange(std::nullopt, QStringLiteral("minus")));
    EXPECT_EQ(sale->goodsCount, 0);
}

TEST_F(GoodsAddingTest, weight_unit_texts) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    const struct {
        qint64 code;
        // Codes 1 and 3 give the same text, and a code outside 0 to 3 gives an empty string, not a
        // fallback unit.
        const char* text;
    } cases[] = {{0, "g"}, {1, "kg"}, {2, "jin (500g)"}, {3, "kg"}, {4, ""}, {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(CheckStandNotifier::weightUnitText(c.code), QString::fromUtf8(c.text)) << c.code;
    // The text is looked up on each call, so a change of locale shows at once.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(CheckStandNotifier::weightUnitText(2), QStringLiteral("斤"));
}

TEST_F(GoodsAddingTest, without_a_member_an_add_makes_one_local_line_and_sends_nothing) {
    configure(cartGoods(1, cartSpec(11, 12.5)), 2);
    std::optional<BaseApiModel> seenByCb;
    // The callback and the returned future both get the outcome, and the test checks them
    // separately.
    const auto r = add({.cb = [&](const BaseApiModel& m) { seenByCb = m; }});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 0);
    ASSERT_TRUE(seenByCb);
    EXPECT_EQ(seenByCb->code, 0);
    EXPECT_TRUE(backend.requests().isEmpty());
    ASSERT_EQ(menu.cartInfo().list.size(), 1);
    EXPECT_EQ(menu.cartInfo().list[0].number, 2);
    // Two units at 12.5 make 25.
    EXPECT_EQ(menu.cartInfo().totalPrice, 25);
    ASSERT_EQ(sale->shoppingBagList.size(), 1);  // the bag follows the cart
    EXPECT_FALSE(sale->addingToBag);
}

TEST_F(GoodsAddingTest, with_a_member_the_server_add_goes_first_and_a_refusal_leaves_the_cart) {
    sale->selectedMemberInfo.id = 7;
    configure(cartGoods(1, cartSpec(11, 3)));
    // The 150ms delay keeps the first add waiting long enough for the second to run into it. The
    // rule serves one request only.
    backend.addRule({.path = kAddPath, .body = Json::object({{"code", 0}, {"msg", "ok"}}), .delay = 150ms, .times = 1});
    std::optional<BaseApiModel> first;
    bool firstDone = false;
    // Called directly because add() would wait for the answer, and the second add has to come
    // before it.
    sale->handleAddToShoppingBag().then(&receiver, [&](const std::optional<BaseApiModel>& r) {
        first = r;
        firstDone = true;
    });
    // A second add while the first waits is refused at once.
    std::optional<BaseApiModel> second;
    const auto refused = add({.cb = [&](const BaseApiModel& m) { second = m; }});
    // The refused add gives an empty result through the future, but code -1 through the callback.
    EXPECT_FALSE(refused);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code, -1);
    // The first add is still waiting for the server, so nothing may be in the local cart yet.
    EXPECT_TRUE(menu.cartInfo().list.isEmpty());
    ASSERT_TRUE(waitFor([&] { return firstDone; }));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->code, 0);
    EXPECT_EQ(linesOf(1), 1);
    const auto posted = backend.requestsTo(kAddPath);
    // One request for two adds: the refusal is made before anything is sent.
    ASSERT_EQ(posted.size(), 1);
    const auto body = posted[0].bodyJson();
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)[u"goodsId"].toInt(), 1);
    EXPECT_EQ((*body)[u"num"].toInt(), 1);
    // The server gets the same md5 as the local line carries, so both carts know the line by the
    // same key.
    EXPECT_EQ((*body)[u"md5"].toString(), menu.cartInfo().list[0].md5);
    EXPECT_EQ((*body)[u"price"].toReal(), 3);

    sale->goodsLimitBuyInfo.initialized = true;
    // The key is the goods id and the spec id joined by an underscore, here goods 1 with spec 11.
    sale->goodsLimitBuyInfo.goodsLimitBuyMap[QStringLiteral("1_11")] = {};
    backend.addRule({.path = kAddPath, .body = Json::object({{"code", 1}, {"msg", "no"}})});
    const auto r = add();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 1);
    EXPECT_EQ(linesOf(1), 1);
    // A refusal by the server drops the purchase-limit bookkeeping, so the counts held from before
    // the refusal are not used again.
    EXPECT_FALSE(sale->goodsLimitBuyInfo.initialized);
    EXPECT_TRUE(sale->goodsLimitBuyInfo.goodsLimitBuyMap.empty());
}

// A quick add (a tile tap) that comes while another add waits for the server
// cart is not refused: it waits, then adds the goods it was loaded with, even
// though another goods was loaded meanwhile.
TEST_F(GoodsAddingTest, a_quick_add_during_an_add_waits_and_adds_its_own_goods) {
    sale->selectedMemberInfo.id = 7;
    backend.addRule({.path = kAddPath, .body = Json::object({{"code", 0}, {"msg", "ok"}}), .delay = 150ms});
    QList<qint64> answered;
    // Loads a goods and taps it straight away, without waiting. Only adds that end with code 0 are
    // noted, in the order in which they finish.
    auto quickAdd = [&](qint64 goodsId) {
        configure(cartGoods(goodsId, cartSpec(goodsId * 10, 3)));
        sale->quickAddToShoppingBag({.cb = [](const BaseApiModel&) {}})
            .then(&receiver, [&answered, goodsId](const std::optional<BaseApiModel>& r) {
                if (r && r->code == 0) answered << goodsId;
            });
    };
    quickAdd(1);
    // The flag must be set before the call returns, or the next tap would not know that it has to
    // wait.
    ASSERT_TRUE(sale->addingToBag);
    // This loads goods 2 over goods 1 while the first add is still under way, so each add has to
    // work from its own copy of the goods.
    quickAdd(2);
    quickAdd(1);
    configure(cartGoods(3, cartSpec(30, 3)));  // a later load changes nothing queued
    ASSERT_TRUE(waitFor([&] { return answered.size() == 3; })) << answered.size();
    // The answers come in the order of the taps, and the repeated tap on goods 1 is neither merged
    // nor lost.
    EXPECT_EQ(answered, (QList<qint64>{1, 2, 1}));
    EXPECT_EQ(linesOf(1), 2);
    EXPECT_EQ(linesOf(2), 1);
    // Goods 3 was loaded but never tapped, so a queued add that read the current goods would show
    // up here.
    EXPECT_EQ(linesOf(3), 0);
    EXPECT_EQ(backend.requestsTo(kAddPath).size(), 3);
    EXPECT_FALSE(sale->addingToBag);
}

TEST_F(GoodsAddingTest, a_start_quantity_tops_the_bag_up_to_it) {
    GoodsDetailModel g = cartGoods(1, cartSpec(11, 1));
    // The start quantity of 3 counts only with this switch at 1.
    g.startQuantityLimit = 1;
    g.startQuantity = 3;
    g.orderQuantity = 100;
    configure(g);
    // An explicit addNum is taken as it is, without the top-up; this is how the bag gets to hold
    // fewer units than the start quantity.
    add({.addNum = 1});  // one unit already in the bag
    // Rebuilds the bag from the cart, so that the next add starts from the lines now in it.
    sale->shoppingBagListGet();
    ASSERT_EQ(linesOf(1), 1);
    // The configured count is 1, but 3 are needed and 1 is there, so 2 are added.
    add();
    EXPECT_EQ(linesOf(1), 3);  // topped up by 2
    sale->shoppingBagListGet();
    add();
    EXPECT_EQ(linesOf(1), 4);  // at the start quantity: the configured count
}

TEST_F(GoodsAddingTest, an_order_quantity_refuses_an_add_past_it) {
    GoodsDetailModel g = cartGoods(1, cartSpec(11, 1));
    g.name = QStringLiteral("Tea");
    g.orderQuantityLimit = 1;
    g.orderQuantity = 5;
    g.spec->first().name = QStringLiteral("L");
    // The chosen spec is a copy of its own, separate from the spec list, so both get the name that
    // the toast shows.
    g.selectedSpecs->name = QStringLiteral("L");
    // The limit is 5. Adding 4 fits, 2 more would make 6 and are refused whole rather than cut to
    // 1, and then 1 more reaches exactly 5.
    configure(g, 4);
    ASSERT_TRUE(add());
    EXPECT_EQ(linesOf(1), 4);
    sale->goodsCount = 2;
    std::optional<BaseApiModel> seen;
    // The refusal reaches the callback as code -1, while the future gives an empty result.
    EXPECT_FALSE(add({.cb = [&](const BaseApiModel& m) { seen = m; }}));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->code, -1);
    EXPECT_EQ(nav.toasts.last(), QStringLiteral("商品 Tea L 限购 5 件，已加购 4 件"));
    EXPECT_EQ(linesOf(1), 4);
    sale->goodsCount = 1;
    ASSERT_TRUE(add());
    EXPECT_EQ(linesOf(1), 5);
    // The bookkeeping counts only units that were added, so the refused 2 are not in it.
    EXPECT_EQ(sale->goodsLimitBuyInfo.goodsLimitBuyMap.at(QStringLiteral("1_11")).addedNum, 5);
}

TEST_F(GoodsAddingTest, refusals_before_an_add_name_the_reason) {
    GoodsDetailModel noSpecs = cartGoods(1, cartSpec(11, 1));
    // An empty list, not a missing one: the goods has specs as such, but none is left to choose.
    noSpecs.spec = QList<GoodsDetailSpecData>{};
    GoodsDetailModel setMeal = cartGoods(2, cartSpec(21, 20), 1);
    SetMealSelectedInfo soldOut;
    soldOut.goodsId = 5;
    soldOut.goodsName = QStringLiteral("Cola");
    soldOut.isSoldOut = true;
    // Both specs sold out (one marked off, one whose counted stock is 0), as
    // the default choice leaves it: no spec chosen.
    GoodsDetailModel allSoldOut = cartGoods(3, cartSpec(31, 9.5, 0, 0, 1));
    allSoldOut.name = QStringLiteral("测试双杯茶");
    allSoldOut.spec->append(cartSpec(32, 12, 0, 0, 1));
    // Replaces the spec that the goods came with by a blank one, so the refusal cannot rest on a
    // chosen spec.
    allSoldOut.selectedSpecs = GoodsUtils::pureGoodsDetailSpecData();
    allSoldOut.isSoldOut = true;
    const struct {
        const char* name;
        GoodsDetailModel goods;
        QList<SetMealSelectedInfo> fixed;
        // In the short case Drinks is marked true and Sides false, so the toast has to skip the
        // first group and name the second.
        QList<OptionalGroupStatus> groups;
        QString toast;
        // Whether the callback is called. With all specs disabled it is not, and only the toast
        // and the empty result tell of the refusal.
        bool cb;
    } cases[] = {
        {"all specs disabled", noSpecs, {}, {}, QStringLiteral("所有规格均已禁用"), false},
        {"set-meal part sold out", setMeal, {soldOut}, {}, QStringLiteral("商品 Cola 已售罄，套餐暂不可售"), true},
        {"optional group short", setMeal, {}, {{9, QStringLiteral("Drinks"), true, 1}, {8, QStringLiteral("Sides"), false, 0}},
         QStringLiteral("商品组 [Sides] 所选数量不足，请继续选择"), true},
        {"every spec sold out", allSoldOut, {}, {}, QStringLiteral("「测试双杯茶」库存不足"), true},
    };
    for (const auto& c : cases) {
        configure(c.goods);
        // Both lists are set for every case, so parts left from the case before cannot decide the
        // outcome.
        sale->fixedGoodsCart = c.fixed;
        sale->optionalGroupStatus = c.groups;
        int cbCalls = 0;
        EXPECT_FALSE(add({.cb = [&](const BaseApiModel&) { ++cbCalls; }})) << c.name;
        EXPECT_EQ(cbCalls, c.cb ? 1 : 0) << c.name;
        ASSERT_FALSE(nav.toasts.isEmpty()) << c.name;
        EXPECT_EQ(nav.toasts.last(), c.toast) << c.name;
        EXPECT_TRUE(menu.cartInfo().list.isEmpty()) << c.name;
        // The flag must be clear after each refusal, or the next add would be held back as if one
        // were still running.
        EXPECT_FALSE(sale->addingToBag) << c.name;
    }
}

TEST_F(GoodsAddingTest, a_set_meal_is_priced_with_its_parts) {
    GoodsDetailModel meal = cartGoods(2, cartSpec(21, 20), 1);
    configure(meal);
    SetMealSelectedInfo part;
    part.goodsId = 5;
    part.price = 2;
    part.originPrice = 2;
    part.number = 2;
    sale->optionalGoodsCart = {part};
    // The part's price counts once per unit: 20 for the meal plus 2 times 2 makes 24, and the
    // original price follows the same sum.
    sale->setMealParamsUpdate();
    EXPECT_EQ(sale->goodsPrice.price, 24);
    EXPECT_EQ(sale->goodsPrice.originPrice, 24);
    sale->setMealParamsClear();
    EXPECT_TRUE(sale->optionalGoodsCart.isEmpty());
}

TEST_F(GoodsAddingTest, required_options_name_the_first_gap_of_each_unit) {
    GoodsDetailModel g = cartGoods(1, cartSpec(11, 1));
    g.attributeList = QList<GoodsExtraList>{group(1, QStringLiteral("辣度"))};
    // Group 2 is required but has no minimum; group 3 is optional but asks for at least 2. The two
    // rules are checked separately.
    g.ingredientList = QList<GoodsExtraList>{group(2, QStringLiteral("加料"), 1), group(3, QStringLiteral("小料"), 0, 2)};
    const GoodsExtraStruct spicy = choice(11, 1), topping = choice(21, 2);
    const struct {
        const char* name;
        // The outer list has one entry per unit of the goods, the inner one the values chosen for
        // that unit.
        QList<QList<GoodsExtraStruct>> attrs;
        QList<QList<GoodsExtraStruct>> ingreds;
        QString toast;  // empty: passes
        // Keys of the gaps in the first unit, made of the option kind and the group id. They stay
        // empty when only the second unit has a gap.
        QStringList unit0Keys;
    } cases[] = {
        {"complete", {{spicy}}, {{topping, choice(31, 3, 2)}}, {}, {}},
        {"one unit, no attribute", {{}}, {{topping, choice(31, 3, 2)}}, QStringLiteral("请选择\"辣度\"后加购"),
         {QStringLiteral("attr_1")}},
        {"unit 2 lacks its attribute", {{spicy}, {}}, {{topping, choice(31, 3, 2)}, {topping, choice(31, 3, 2)}},
         QStringLiteral("请选择商品2的\"辣度\"后加购"), {}},
        {"required add-on not selected", {{spicy}}, {{choice(21, 2, 1, false), choice(31, 3, 2)}},
         QStringLiteral("\"加料\"为必选小料，请选择后加购"), {QStringLiteral("ingredient_2")}},
        {"selected without a count counts 1", {{spicy}}, {{topping, choice(31, 3)}},
         QStringLiteral("\"小料\"最少选择2件"), {QStringLiteral("ingredient_3")}},
        {"every gap is marked", {{}}, {{}}, QStringLiteral("请选择\"辣度\"后加购"),
         {QStringLiteral("attr_1"), QStringLiteral("ingredient_2"), QStringLiteral("ingredient_3")}},
    };
    for (const auto& c : cases) {
        g.selectedAttrs = c.attrs;
        g.selectedIngreds = c.ingreds;
        nav.toasts.clear();
        EXPECT_EQ(sale->checkRequiredIngredientsStatus(g), c.toast.isEmpty()) << c.name;
        // One toast at most, for the first gap found, even when several groups lack a choice. It
        // gives the unit's number, counted from 1, only when there is more than one unit.
        EXPECT_EQ(nav.toasts, c.toast.isEmpty() ? QStringList{} : QStringList{c.toast}) << c.name;
        // The validator looks at the unit with index 0 alone and lists all its gaps, attributes
        // before add-ons.
        const GoodsOptionsValidationResult r = GoodsOptionsValidator::validate(g, 0);
        EXPECT_EQ(r.invalidOptionKeys, c.unit0Keys) << c.name;
        // With no gap there is no first key, rather than an empty string.
        EXPECT_EQ(r.firstInvalidOptionKey(), c.unit0Keys.isEmpty() ? std::nullopt : std::optional(c.unit0Keys.first()))
            << c.name;
    }
    // The required group is checked for a selected value only, not its minimum.
    g.ingredientList->first().ingredientMin = 3;
    g.selectedAttrs = QList<QList<GoodsExtraStruct>>{{spicy}};
    g.selectedIngreds = QList<QList<GoodsExtraStruct>>{{topping, choice(31, 3, 2)}};
    // Group 2 has one value without a count, below its new minimum of 3, and still passes because
    // a value is selected.
    EXPECT_TRUE(sale->checkRequiredIngredientsStatus(g));
}

TEST_F(GoodsAddingTest, a_goods_with_a_missing_option_is_not_added) {
    GoodsDetailModel g = cartGoods(1, cartSpec(11, 1));
    g.attributeList = QList<GoodsExtraList>{group(1, QStringLiteral("Size"))};
    configure(g);
    // The group is there but no value has been chosen for it, so the add stops before the cart is
    // touched.
    EXPECT_FALSE(add());
    EXPECT_TRUE(menu.cartInfo().list.isEmpty());
    // Only the id changes. The missing option is the same as before, so the exemption alone lets
    // the add through.
    g.id = -100;  // the open item is exempt
    configure(g);
    ASSERT_TRUE(add());
    EXPECT_EQ(menu.cartInfo().list.size(), 1);
}

TEST_F(GoodsAddingTest, incomplete_set_meal_parts_are_listed_once_per_name) {
    GoodsDetailModel meal = cartGoods(2, cartSpec(21, 20), 1);
    GoodsDetailModel burger = cartGoods(5, cartSpec(51, 0));
    // The burger needs an attribute and the fries a required add-on, so a part that carries
    // neither counts as incomplete.
    burger.attributeList = QList<GoodsExtraList>{group(1, QStringLiteral("Doneness"))};
    GoodsDetailModel fries = cartGoods(6, cartSpec(61, 0));
    fries.ingredientList = QList<GoodsExtraList>{group(2, QStringLiteral("Dip"), 1)};
    // The fries are both a fixed part and part of optional group 9, which lets one goods appear in
    // both messages.
    meal.fixedGoods = QList<GoodsDetailModel>{burger, fries};
    GoodsCombinationStruct drinks;
    drinks.id = 9;
    drinks.goodsInfo = {fries};
    meal.appOptionalGoods = QList<GoodsCombinationStruct>{drinks};
    configure(meal);
    // Builds a chosen part with no options unless attributes are given. The message uses the
    // set-meal name, not the goods' own name.
    auto part = [](qint64 goodsId, const QString& name, QList<GoodsCartExtra> attrs = {}) {
        SetMealSelectedInfo p;
        p.goodsId = goodsId;
        p.setmealName = name;
        p.attrStruct = attrs;
        p.combineId = 9;
        return p;
    };
    GoodsCartExtra rare;
    // Value 11 of group 1 fills the burger's "Doneness" group, so the part that carries it must be
    // left out of the message.
    rare.id = 11;
    rare.parentId = 1;
    // Two burgers without their option give one name, the fries give the second, and the complete
    // burger gives none.
    sale->fixedGoodsCart = {part(5, QStringLiteral("汉堡")), part(5, QStringLiteral("汉堡")), part(6, QStringLiteral("薯条")),
                            part(5, QStringLiteral("好汉堡"), {rare})};
    sale->optionalGoodsCart = {part(6, QStringLiteral("薯条"))};
    // One sentence per kind of part, fixed before optional. A name already listed among the fixed
    // parts is listed again among the optional ones.
    EXPECT_EQ(sale->checkCustomGoodsRequiredStatus(),
              (QStringList{QStringLiteral("请定制固定搭配的[汉堡]、[薯条]"), QStringLiteral("请定制可选搭配的[薯条]")}));
    LocaleSettings::instance().setLocale(AppLocale::en);
    // The same state gives the English text, with a comma between the names in place of the
    // Chinese mark.
    EXPECT_EQ(sale->checkCustomGoodsRequiredStatus().first(), QStringLiteral("Customize fixed combo: [汉堡], [薯条]"));
}

TEST_F(GoodsAddingTest, pay_now_needs_the_goods_alone_to_cover_the_must_select_categories) {
    configure(cartGoods(1, cartSpec(11, 1)));
    const struct {
        QList<qint64> must;
        QList<qint64> goodsCategories;
        bool ok;
    } cases[] = {{{}, {}, true}, {{3}, {3, 4}, true}, {{3}, {4}, false}, {{3, 4}, {3, 4}, false}};
    for (const auto& c : cases) {
        sale->mustSelectCateIds = c.must;
        sale->cateIds = c.goodsCategories;
        nav.toasts.clear();
        EXPECT_EQ(sale->mustSelectCheckForImmediateCash(), c.ok) << c.must.size();
        // A failed check gives one toast, a passed one none.
        EXPECT_EQ(nav.toasts.size(), c.ok ? 0 : 1);
    }
    // A set meal: its parts' categories, read from the take-away cache.
    GoodsDetailModel drink = cartGoods(5, cartSpec(51, 0));
    drink.categoryIds = {3};
    GoodsDetailModel side = cartGoods(6, cartSpec(61, 0));
    side.categoryIds = {4};
    // The parts are stored under the take-away channel because that is where the check looks up
    // their categories, whatever the current channel is.
    menu.setGoodsDetail(KeloMenuDatabase::kTakeAwayChannel, drink);
    menu.setGoodsDetail(KeloMenuDatabase::kTakeAwayChannel, side);
    configure(cartGoods(2, cartSpec(21, 20), 1));
    SetMealSelectedInfo p5, p6;
    p5.goodsId = 5;
    p6.goodsId = 6;
    sale->mustSelectCateIds = {3, 4};
    // Part 5 covers category 3 only, so 4 is still open until part 6 joins as an optional part.
    // Fixed and optional parts count together.
    sale->fixedGoodsCart = {p5};
    EXPECT_FALSE(sale->mustSelectCheckForImmediateCash());
    sale->optionalGoodsCart = {p6};
    EXPECT_TRUE(sale->mustSelectCheckForImmediateCash());
}

TEST(SubGoodsSelection, parts_without_options_merge_and_unselected_optional_parts_are_skipped) {
    GoodsDetailModel cola = cartGoods(5, cartSpec(51, 0));
    cola.name = QStringLiteral("Cola");
    cola.selectedSpecs->name = QStringLiteral("L");
    // The fixed part comes twice. With no options to tell the units apart, they become one entry
    // with number 2 instead of two entries.
    cola.fixedGoodsNum = 2;
    cola.priceMarkup = 1.5;
    const SubGoodsSelection fixed = selectedSubGoodsLsGet({cola}, 34, SubGoodsMode::settled, 1);
    ASSERT_EQ(fixed.selectedList.size(), 1);
    EXPECT_EQ(fixed.selectedList[0].number, 2);
    // The display name joins goods, spec and count, while the set-meal name joins goods and spec
    // with a hyphen and leaves out the count.
    EXPECT_EQ(fixed.selectedList[0].name, QStringLiteral("ColaL x 2"));
    EXPECT_EQ(fixed.selectedList[0].setmealName, QStringLiteral("Cola-L"));
    // A part without options has nothing left to choose, so it counts as customized from the
    // start.
    EXPECT_EQ(fixed.selectedList[0].customed, true);
    // Only parts chosen from an optional group carry a group id; the optional call below passes 9
    // and gets it back.
    EXPECT_FALSE(fixed.selectedList[0].optionalId.has_value());
    EXPECT_EQ(fixed.goodsList[0].selectedOptionStr, QStringLiteral("L"));

    GoodsDetailModel fries = cartGoods(6, cartSpec(61, 0));
    fries.name = QStringLiteral("Fries");
    fries.selected = true;
    fries.addNum = 1;
    // Has a count of 3 but is not selected, so the count must be ignored: the total is 1, not 4.
    GoodsDetailModel skipped = cola;
    skipped.selected = false;
    skipped.addNum = 3;
    const SubGoodsSelection optional = selectedSubGoodsLsGet({skipped, fries}, 34, SubGoodsMode::optional, 1, 9);
    EXPECT_EQ(optional.addedCount, 1);
    ASSERT_EQ(optional.selectedList.size(), 1);
    EXPECT_EQ(optional.selectedList[0].goodsId, 6);
    EXPECT_EQ(optional.selectedList[0].optionalId, 9);
    // With no spec name, the name is followed directly by the count.
    EXPECT_EQ(optional.selectedList[0].name, QStringLiteral("Fries x 1"));
}

TEST_F(GoodsAddingTest, a_goods_tapped_before_its_detail_is_in_is_fetched_on_its_own) {
    // The menu's list is in and its batch of details answers late: a tap
    // then gets the goods' detail at once, not "not found".
    Json::Array list;
    for (qint64 id : {1, 2}) {
        GoodsListStruct g;
        g.id = id;
        g.name = QStringLiteral("g");
        g.minPrice = 2;
        g.stock = 10;
        list.push_back(g.toJson());
    }
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"count", 2}, {"discountRights", 10.0}, {"cateList", Json::array({})},
                                                                  {"list", Json(std::move(list))}, {"canOrder", true},
                                                                  {"canNotOrderTip", ""}, {"orderUnit", false}})}})});
    // Answers with whatever ids the request asks for, so the same function serves both the menu's
    // batch and the fetch of a single goods.
    auto details = [](const fixture::RecordedRequest& r) {
        Json::Array out;
        const auto body = r.bodyJson();
        for (const Json& g : body->find(u"goodsList")->toArray()) {
            const qint64 id = g.find(u"id")->toInt();
            out.push_back(Json::object({{"code", 0}, {"id", id}, {"goods", cartGoods(id, cartSpec(1, 2)).toJson()}}));
        }
        return fixture::FixtureReply{.body = Json::object(
            {{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"goodsList", Json(std::move(out))}})}})};
    };
    const QString batchPath = QStringLiteral("api/store/v1/assistant/goods/get-batch-one");
    backend.addRule({.path = batchPath, .respond = details});
    // Matched before the rule above because it was added later, and used up by one request. The
    // batch therefore takes 1.5 seconds, and the fetch after it is answered at once.
    backend.addRule({.path = batchPath, .delay = 1500ms, .times = 1, .respond = details});
    bool listed = false, loaded = false;
    menu.keloLocalizeInit(0, {.listIn = [&](std::shared_ptr<void>) { listed = true; }}).then(&receiver, [&](const Result<BaseApiModel>&) { loaded = true; });
    // Waiting until the batch has been sent makes sure that it takes the slow rule. A tap before
    // that would take the slow rule itself.
    ASSERT_TRUE(waitFor([&] { return listed && backend.requestsTo(batchPath).size() == 1; }));

    const GoodsDetailGetRes got = await(sale->handleGoodsDetailGet({}, 0, {.id = 2}));
    // The batch is still out, so the detail can only have come from the tap's own request.
    EXPECT_FALSE(loaded);
    EXPECT_EQ(got.resp.code, 0);
    ASSERT_TRUE(got.resp.data.has_value());
    EXPECT_EQ(got.resp.data->id, 2);
    EXPECT_EQ(sale->goodsDetail.id, 2) << "the goods being configured";
    // The load must end before the test does, since its callbacks write to locals here. The 10
    // seconds leave ample room for the slow batch.
    ASSERT_TRUE(waitFor([&] { return loaded; }, 10s));
}

// Units taken from a Douyin coupon: one line each, with a certificate of the
// coupon for these goods that no bag line holds yet, or a blank one; the
// coupon counts off only the units that landed.
TEST_F(GoodsAddingTest, douyin_coupon_units_are_lines_of_their_own_and_only_landed_ones_count_off) {
    // Builds one coupon unit for a goods. The code is derived from the certificate, so unit(1, 11)
    // has the code enc-11.
    auto unit = [](qint64 goodsId, qint64 certificate) {
        SaleDouyinVerifyCertificatePrepareItem c;
        c.encryptedCode = QStringLiteral("enc-%1").arg(certificate);
        c.goodsId = goodsId;
        c.skuId = QStringLiteral("sku-%1").arg(goodsId);
        c.certificateId = certificate;
        return c;
    };
    const struct {
        const char* name;
        bool member;
        QList<SaleDouyinVerifyCertificatePrepareItem> units;
        // A held certificate stays in the coupon's list but must not be given out again: with 11
        // held, three units get 12, 13 and a blank one, and 11 is what the list still shows.
        QList<qint64> heldBefore;      // certificates bag lines hold already
        qint64 refuseServerAdd;        // the n-th server add refused (0: none)
        // In the first case certificate 21 belongs to goods 2, so the third unit of goods 1 gets a
        // blank one, and 21 stays on the coupon.
        QList<qint64> linesWith;       // certificates of the new lines (0: blank)
        qint64 code;
        QList<qint64> leftAfter;       // certificates still free on the coupon
    } cases[] = {
        {"two certificates for three units", false, {unit(1, 11), unit(1, 12), unit(2, 21)}, {}, 0, {11, 12, 0}, 0, {21}},
        {"a held certificate is skipped", false, {unit(1, 11), unit(1, 12), unit(1, 13)}, {11}, 0, {12, 13, 0}, 0, {11}},
        {"the store refuses one unit", true, {unit(1, 11), unit(1, 12), unit(1, 13)}, {}, 2, {}, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one sale and one menu, so cart, bound coupons and recorded requests are
        // reset for each.
        menu.keloCartClear(false);
        menu.tiktokVerifyGoodsMap.clear();
        backend.clearRequests();
        for (qint64 held : c.heldBefore)
            menu.tiktokVerifyGoodsMap.emplace_back(QStringLiteral("held++++%1").arg(held),
                                                   TiktokVerifySelectedCoupon{.encryptedCode = QStringLiteral("enc-%1").arg(held),
                                                                              .certificateId = held});
        sale->selectedMemberInfo.id = c.member ? 7 : 0;
        int serverAdds = 0;
        if (c.member)
            backend.addRule({.path = kAddPath, .respond = [&, refuse = c.refuseServerAdd](const fixture::RecordedRequest&) {
                                 // Counted from 1, so only the n-th add is refused. The number is
                                 // copied into the rule, which outlives this pass of the loop.
                                 const bool no = ++serverAdds == refuse;
                                 return fixture::FixtureReply{.body = Json::object({{"code", no ? 1 : 0}, {"msg", no ? "券已被使用" : "ok"}})};
                             }});
        sale->goodsPanelKey = QStringLiteral("tiktokVerifyList");
        sale->tiktokVerifyInfo = TiktokVerifyGoodsLsModel{};
        // Three units are free and none used, and the goods is configured with a count of 3, so a
        // full success uses up the coupon.
        sale->tiktokVerifyInfo.couponNum = 3;
        sale->tiktokVerifyInfo.usedCouponNum = 0;
        sale->tiktokVerifyInfo.goodsMap = c.units;
        sale->tiktokVerifyInfo.verifyToken = QStringLiteral("vt-1");
        sale->tiktokVerifyInfo.title = QStringLiteral("双人套餐");
        configure(cartGoods(1, cartSpec(11, 9)), 3);

        const auto r = add();
        ASSERT_TRUE(r);
        // One refused unit makes the whole add report -1, although the other two units are in the
        // cart.
        EXPECT_EQ(r->code, c.code);
        // Two of the three units land when the server refuses one, otherwise all three.
        const qint64 landed = c.refuseServerAdd ? 2 : 3;
        // One line of one unit for each unit that landed.
        ASSERT_EQ(menu.cartInfo().list.size(), landed);
        for (const GoodsCartStruct& line : menu.cartInfo().list) EXPECT_EQ(line.number, 1);
        QList<qint64> bound;
        for (const auto& [key, coupon] : menu.tiktokVerifyGoodsMap)
            if (!key.startsWith(u"held")) bound << coupon.certificateId.value_or(-1);
        ASSERT_EQ(bound.size(), landed);
        QList<qint64> left;
        for (const auto& u : sale->tiktokVerifyInfo.goodsMap.value_or(QList<SaleDouyinVerifyCertificatePrepareItem>{}))
            left << u.certificateId;
        if (c.refuseServerAdd) {
            // The refused unit's certificate is still free, the others are bound.
            ASSERT_EQ(left.size(), 1);
            EXPECT_FALSE(bound.contains(left.first()));
            // The refusal of the second unit does not stop the third from being sent.
            EXPECT_EQ(serverAdds, 3);
        } else {
            // Sorted on both sides, because what matters is which certificates were bound and not
            // in which order.
            std::sort(bound.begin(), bound.end());
            QList<qint64> expected = c.linesWith;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(bound, expected);
            EXPECT_EQ(left, c.leftAfter);
        }
        // Free and used units still add up to 3: after the refusal there are 1 free and 2 used.
        EXPECT_EQ(sale->tiktokVerifyInfo.couponNum, 3 - landed);
        EXPECT_EQ(sale->tiktokVerifyInfo.usedCouponNum.value_or(0), landed);
        if (!c.member) {
            EXPECT_EQ(sale->shoppingBagList.size(), landed) << "the bag follows the cart";
        }
        // The flag must also be cleared after a partly refused add, or the goods could not be
        // added again.
        EXPECT_FALSE(sale->addingToBag);
    }
}

}  // namespace
}  // namespace kelo::test
