// Cashier discounts: the entry key, the reduction of a line, the order
// discount on the totals, lines kept apart and merged by their discount,
// the manual entry of the goods being configured (typos refused) and
// whether an order discount fits the bag.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "request/api/tests/api_test_support.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

// As the reduction cases below show, type 0 pays `value` tenths of the price, type 1 takes `value`
// off each unit and type 2 makes the units free. An id of 0 is a manual discount and -1 means
// none.
AssistantCashierDiscountJoinGoods entry(qint64 id, qint64 type, double value, qint64 units) {
    AssistantCashierDiscountJoinGoods e;
    e.cashierDiscountId = id;
    e.discountType = type;
    e.discountValue = value;
    e.goodsNum = units;
    return e;
}

StoreCashierDiscountItem storeDiscount(qint64 id, qint64 type, double value) {
    StoreCashierDiscountItem d;
    d.id = id;
    d.discountType = type;
    d.discountValue = value;
    d.color = QStringLiteral("FF0000");
    return d;
}

class CashierDiscountTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        menu.setBrandId(3);
        menu.setStoreId(12);
        menu.setUserId(34);
        // Shortened so that the test waiting for the delayed drop of the order discount finishes
        // quickly.
        menu.orderDiscountResetDelay = 20ms;
        sale = std::make_unique<CheckStandNotifier>(&menu, CheckStandTimings{.notify = 5ms});
    }
    // Makes `g` the goods being configured, in the menu and in the sale, with one unit, then
    // computes its price. The manual-entry test calls this before typing a discount, so that there
    // is a price to reduce.
    void configure(const GoodsDetailModel& g) {
        menu.setGoodsDetail(menu.channel(), g);
        sale->goodsDetail = g;
        sale->goodsCount = 1;
        sale->handleSelectedPricesCalc();
    }
    // Adds `g` with item discount `d` (its salt as the add path makes it).
    void addWith(GoodsDetailModel g, const StoreCashierDiscountItem& d, qint64 num) {
        g.selectedDiscount = d;
        // A manual discount has id 0 whatever its amount, so its value becomes the salt; otherwise
        // 5 off and 2.5 off would share a salt and could not form lines of their own. A store
        // discount is told apart by its id alone.
        const QString salt = d.id == 0 ? Decimal::dropZero(d.discountValue) : QString::number(d.id);
        ASSERT_TRUE(addToCart(menu, g, {.num = num, .salt = salt}).ok());
    }

    KeloMenuDatabase menu;
    // Declared after menu because it holds a pointer to it: members are destroyed in reverse
    // order, so the sale goes before the menu it points to.
    std::unique_ptr<CheckStandNotifier> sale;
};

TEST_F(CashierDiscountTest, entry_keys_keep_a_fraction_digit_for_the_manual_discount) {
    // Only id 0 puts the value into the key, with one fraction digit, so 5 gives "5.0". For ids 12
    // and -1 the value is ignored.
    const struct {
        qint64 id;
        double value;
        const char* key;
    } cases[] = {{12, 8.5, "m__12"}, {0, 5, "m__0__5.0"}, {0, 2.5, "m__0__2.5"}, {0, 0.1, "m__0__0.1"}, {-1, 3, "m__-1"}};
    for (const auto& c : cases)
        EXPECT_EQ(KeloMenuDatabase::goodsDiscountKey(QStringLiteral("m"), c.id, c.value), QString::fromLatin1(c.key));
}

TEST_F(CashierDiscountTest, line_reductions_by_kind) {
    // The rounding is done per unit, before multiplying: 9.99 x 0.88 = 8.7912 is paid as 8.80, so
    // one unit saves 1.19 and three save 3.57. Rounding the sum of 29.97 in the same way would
    // give 3.59 instead. An amount off stops at the unit price, and entries with different unit
    // counts add up: 1 x 1 + 0.5 x 2 = 2.
    const struct {
        const char* name;
        QList<AssistantCashierDiscountJoinGoods> entries;
        double unitPrice;
        double reduction;
    } cases[] = {
        {"x-of-10 8.8 on 9.99: 8.80 paid, 1.19 off", {entry(3, 0, 8.8, 1)}, 9.99, 1.19},
        {"the same on three units", {entry(3, 0, 8.8, 3)}, 9.99, 3.57},
        {"5 off a unit price of 3 takes 3", {entry(4, 1, 5, 2)}, 3, 6},
        {"2 off a unit price of 3", {entry(4, 1, 2, 2)}, 3, 4},
        {"free", {entry(5, 2, 0, 2)}, 7.5, 15},
        {"no discount id", {entry(-1, 2, 0, 2)}, 7.5, 0},
        {"two entries add up", {entry(4, 1, 1, 1), entry(0, 1, 0.5, 2)}, 3, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeloMenuDatabase::goodsCashDiscountPriceCalc(c.entries, c.unitPrice), c.reduction) << c.name;
}

TEST_F(CashierDiscountTest, the_order_discount_works_on_the_total_after_the_line_reductions) {
    menu.orderTypeChange(0);
    // The pack fee belongs to the base: 40 + 1 + 60 = 101.
    const GoodsDetailModel a = cartGoods(3, cartSpec(30, 40, 1));   // 40, pack fee 1
    const GoodsDetailModel b = cartGoods(7, cartSpec(70, 60));      // 60
    ASSERT_TRUE(addToCart(menu, a).ok());
    ASSERT_TRUE(addToCart(menu, b).ok());
    struct Case {
        const char* name;
        qint64 type;
        double value;
        std::optional<qint64> goodsType;
        QList<qint64> goodsIds;
        double total, preferential;
    };
    // goodsType 1 discounts the whole order, 2 only the listed goods and 3 all but those. With
    // goods 7 listed, type 2 takes 2 tenths of 60, which is 12, and leaves 89; type 3 takes 2
    // tenths of 41, which is 8.2, and leaves 92.8. An amount larger than the base is cut to it, so
    // the total stops at 0.
    const Case cases[] = {
        {"none", 0, 0, std::nullopt, {}, 101, 0},
        {"whole order 8 of 10", 0, 8, 1, {}, 80.80, 20.20},
        {"30 off", 1, 30, 1, {}, 71, 30},
        {"200 off a base of 101 takes 101", 1, 200, 1, {}, 0, 101},
        {"free", 2, 0, 1, {}, 0, 101},
        {"only goods 7: 8 of 10 on 60", 0, 8, 2, {7}, 89, 12},
        {"all but goods 7: 8 of 10 on 40 and its pack fee", 0, 8, 3, {7}, 92.8, 8.2},
    };
    for (const Case& c : cases) {
        // Starting from none() keeps the goods ids and type of one case from leaking into the
        // next.
        menu.cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
        if (std::string(c.name) != "none") {
            menu.cashierDiscountJoinOrder.cashierDiscountId = 9;
            menu.cashierDiscountJoinOrder.discountType = c.type;
            menu.cashierDiscountJoinOrder.discountValue = c.value;
            menu.cashierDiscountJoinOrder.goodsType = c.goodsType;
            menu.cashierDiscountJoinOrder.goodsIds = c.goodsIds;
        }
        // The discount fields are written directly, so the totals have to be recomputed before
        // they are read.
        menu.cartPriceInfoUpdate();
        EXPECT_EQ(menu.cartInfo().totalPrice, c.total) << c.name;
        EXPECT_EQ(menu.cartInfo().preferentialAmount, c.preferential) << c.name;
        EXPECT_EQ(menu.cartInfo().beforeCashierDiscountOrderPrice, 101) << c.name;
    }
    // The amount kept out of order discounts stays out of the whole-order base.
    GoodsDetailModel open = cartGoods(-100, cartSpec(1, 10));
    // The steps of addToCart are spelled out here because the request needs an extra key before
    // the add.
    const UuidCalculatorRes uuid = GoodsUtils::uuidCalculator(open, menu.storeId(), 0);
    const UuidMd5CalcRes id = GoodsUtils::uuidMd5Calculator({}, {}, QString(), menu.storeId(), menu.userId(), uuid.uuid);
    Json::Object req = cartRequest(menu, open, uuid, id, {});
    // Of this line's 10, 4 stay out of the discount. The bag is now 111, so 5 tenths are taken of
    // 107 only.
    req.emplace_back(QStringLiteral("notJoinDiscountPrice"), Json(4.0));
    ASSERT_TRUE(menu.localizeGoodsAddToCart(open, id.md5, {}, QString(), req, {}, uuid).ok());
    menu.cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
    menu.cashierDiscountJoinOrder.cashierDiscountId = 9;
    menu.cashierDiscountJoinOrder.discountValue = 5;
    menu.cartPriceInfoUpdate();
    EXPECT_EQ(menu.cartInfo().totalPrice, 57.5);  // (111 - 4) x 0.5 + 4
}

TEST_F(CashierDiscountTest, discounted_units_follow_the_line_and_removing_the_discount_merges_it_back) {
    const GoodsDetailModel tea = cartGoods(100, cartSpec(5, 10));
    const StoreCashierDiscountItem twelve = storeDiscount(12, 1, 2);
    addWith(tea, twelve, 3);
    addWith(tea, twelve, 2);
    ASSERT_EQ(menu.cartInfo().list.size(), 1);
    const QString md5 = menu.cartInfo().list[0].md5;
    // Both adds share one entry whose units are summed. Five units at 2 off give a reduction of
    // 10, and 50 - 10 = 40.
    ASSERT_EQ(menu.cashierDiscountJoinGoods.size(), 1u);
    EXPECT_EQ(menu.cashierDiscountJoinGoods[0].first, md5 + QStringLiteral("__12"));
    EXPECT_EQ(menu.cashierDiscountJoinGoods[0].second.goodsNum, 5);
    EXPECT_EQ(menu.cartInfo().list[0].cashDiscountPrice, 10);
    EXPECT_EQ(menu.cartInfo().totalPrice, 40);

    menu.keloCartGoodsCountChange(menu.cashierDiscountJoinGoods[0].second, 0, md5, 1);
    EXPECT_EQ(menu.cashierDiscountJoinGoods[0].second.goodsNum, 6);
    EXPECT_EQ(menu.cartInfo().list[0].cashDiscountPrice, 12);
    EXPECT_EQ(menu.cartInfo().list[0].md5, md5);

    // Manual discounts of 5 and 2.5 make lines of their own.
    addWith(tea, storeDiscount(0, 1, 5), 1);
    addWith(tea, storeDiscount(0, 1, 2.5), 1);
    EXPECT_EQ(menu.cartInfo().list.size(), 3);
    // Entries are appended in the order they were added, while new cart lines go to the front; the
    // indexes into the two lists therefore do not correspond.
    EXPECT_EQ(menu.cashierDiscountJoinGoods[1].first.right(5), QStringLiteral("__5.0"));
    EXPECT_EQ(menu.cashierDiscountJoinGoods[2].first.right(5), QStringLiteral("__2.5"));

    // A plain line of the same goods, then the store discount taken off the
    // first line: it takes the plain md5 and merges.
    ASSERT_TRUE(addToCart(menu, tea, {.num = 1}).ok());
    ASSERT_EQ(menu.cartInfo().list.size(), 4);
    // The plain line was added last and sits at index 0, which has pushed the first discounted
    // line to index 3.
    const QString plain = menu.cartInfo().list[0].md5;
    menu.selectedGoodsDiscountRemove(12, 2, md5);
    // A change of 0 units without an entry leaves the quantity alone but gives the line its md5
    // without the discount. The entry has to be removed before this, and the merge comes after it,
    // since lines are joined once their md5s agree.
    menu.keloCartGoodsCountChange(std::nullopt, 3, md5, 0);
    EXPECT_EQ(menu.cartInfo().list[3].md5, plain);
    EXPECT_TRUE(menu.cartGoodsMergeByDiscount());
    ASSERT_EQ(menu.cartInfo().list.size(), 3);
    // The 6 units that had the discount and the 1 plain unit. The two entries left are the manual
    // ones, and a second merge finds nothing to join and returns false.
    EXPECT_EQ(menu.cartInfo().list[0].number, 7);
    EXPECT_EQ(menu.cashierDiscountJoinGoods.size(), 2u);
    EXPECT_FALSE(menu.cartGoodsMergeByDiscount());
}

TEST_F(CashierDiscountTest, removing_the_last_line_drops_its_entry_and_later_the_order_discount) {
    addWith(cartGoods(100, cartSpec(5, 10)), storeDiscount(12, 0, 8), 2);
    menu.cashierDiscountJoinOrder.cashierDiscountId = 9;
    // A copy, because the removal below takes the line out of the list.
    const GoodsCartStruct line = menu.cartInfo().list[0];
    menu.keloCartGoodsRemove(line.id, 0, menu.cashierDiscountJoinGoods[0].second);
    EXPECT_TRUE(menu.cashierDiscountJoinGoods.empty());
    EXPECT_EQ(menu.cashierDiscountJoinOrder.cashierDiscountId, 9);  // not at once
    // The reset runs after orderDiscountResetDelay, so the test has to wait for it; right after
    // the removal the id is still 9.
    EXPECT_TRUE(waitFor([&] { return menu.cashierDiscountJoinOrder.cashierDiscountId == -1; }));
}

TEST_F(CashierDiscountTest, the_manual_entry_prices_the_goods_and_refuses_what_does_not_read) {
    configure(cartGoods(1, cartSpec(11, 30)));
    // An empty return value means the entry was accepted; a refusal returns the message.
    EXPECT_EQ(sale->handleGoodsReduceChange(QStringLiteral("reduce"), QStringLiteral("5")), QString());
    EXPECT_EQ(sale->goodsPrice.price, 25);
    EXPECT_EQ(sale->goodsPrice.discountAmount, 5);
    // 25 of 30 is 8.33 tenths, kept to one digit.
    EXPECT_EQ(sale->goodsPrice.discountRate, 8.3);
    EXPECT_TRUE(sale->goodsPrice.isDiscounted);
    ASSERT_TRUE(sale->goodsDetail.selectedDiscount);
    EXPECT_EQ(sale->goodsDetail.selectedDiscount->id, 0);

    configure(cartGoods(2, cartSpec(21, 40)));
    EXPECT_EQ(sale->handleGoodsReduceChange(QStringLiteral("discount"), QStringLiteral("8.5")), QString());
    EXPECT_EQ(sale->goodsDetail.selectedDiscount->discountType, 1);  // every manual discount is an amount off
    // 8.5 tenths of 40 is 34, so the rate is stored as 6 off.
    EXPECT_EQ(sale->goodsDetail.selectedDiscount->discountValue, 6);
    EXPECT_EQ(sale->goodsPrice.price, 34);

    // Typos and rates that would make the goods free or dearer are refused
    // and leave no manual discount.
    const struct {
        const char* kind;
        const char* text;
    } refused[] = {{"reduce", "5..0"}, {"reduce", "abc"}, {"reduce", "-3"}, {"discount", "x"},
                   {"discount", "12"},  {"discount", "-1"}, {"reduce", "inf"}};
    for (const auto& c : refused) {
        // A valid discount is set first in each round, so the checks below prove that a refused
        // entry also clears the one before it and brings the price back to 40.
        sale->handleGoodsReduceChange(QStringLiteral("discount"), QStringLiteral("8.5"));
        // Drops whatever was shown earlier, so that exactly one toast, equal to the returned
        // message, is expected from the refused entry.
        nav.toasts.clear();
        const QString message = sale->handleGoodsReduceChange(QString::fromLatin1(c.kind), QString::fromLatin1(c.text));
        EXPECT_FALSE(message.isEmpty()) << c.text;
        EXPECT_EQ(nav.toasts, QStringList{message}) << c.text;
        EXPECT_FALSE(sale->goodsDetail.selectedDiscount) << c.text;
        EXPECT_EQ(sale->goodsPrice.price, 40) << c.text;
    }
    EXPECT_EQ(sale->handleGoodsReduceChange(QStringLiteral("reduce"), QStringLiteral("abc")),
              t().checkstand.cashDiscount.invalidReduce);
    // A rate of 0 typed as such is no typo: the goods go free.
    EXPECT_TRUE(sale->handleGoodsReduceChange(QStringLiteral("discount"), QStringLiteral("0")).isEmpty());
    ASSERT_TRUE(sale->goodsDetail.selectedDiscount);
    // Stored as an amount like the other rates: 0 tenths of 40 are paid, so 40 comes off.
    EXPECT_EQ(sale->goodsDetail.selectedDiscount->discountValue, 40);
    EXPECT_EQ(sale->goodsPrice.price, 0);

    // An empty text clears the manual discount but keeps a store discount.
    sale->handleGoodsReduceChange(QStringLiteral("reduce"), QStringLiteral("5"));
    sale->handleGoodsReduceChange(QStringLiteral("reduce"), QString());
    EXPECT_FALSE(sale->goodsDetail.selectedDiscount);
    EXPECT_EQ(sale->goodsPrice.discountAmount, 0);
    // Put in directly, not typed. Its id is not 0, which is what sets it apart from a manual
    // discount when the text is emptied.
    sale->goodsDetail.selectedDiscount = storeDiscount(12, 0, 8);
    sale->handleGoodsReduceChange(QStringLiteral("reduce"), QString());
    EXPECT_EQ(sale->goodsDetail.selectedDiscount->id, 12);
}

TEST_F(CashierDiscountTest, an_order_discount_for_goods_the_bag_lacks_is_refused) {
    auto lineOf = [](qint64 goodsId) {
        GoodsCartStruct l;
        l.goodsId = goodsId;
        return l;
    };
    // Type 2 is refused when no line is among the listed goods, type 3 when every line is, as with
    // two lines of goods 3. A whole-order discount, an empty id list and an empty bag are not
    // refused.
    const struct {
        const char* name;
        QList<qint64> bag;
        QList<qint64> ids;
        qint64 type;
        bool refused;
    } cases[] = {
        {"only goods 7, bag of 9", {9}, {7}, 2, true},
        {"only goods 7, bag of 7 and 9", {7, 9}, {7}, 2, false},
        {"all but 3, bag of 3", {3, 3}, {3}, 3, true},
        {"all but 3, bag of 3 and 4", {3, 4}, {3}, 3, false},
        {"whole order", {9}, {7}, 1, false},
        {"no goods listed", {9}, {}, 2, false},
        {"empty bag", {}, {7}, 2, false},
    };
    for (const auto& c : cases) {
        sale->shoppingBagList.clear();
        for (qint64 id : c.bag) sale->shoppingBagList.append(lineOf(id));
        nav.toasts.clear();
        // True means refused, and a refusal also shows one toast; an accepted discount shows none.
        EXPECT_EQ(sale->orderDiscountVerify(c.ids, c.type), c.refused) << c.name;
        EXPECT_EQ(nav.toasts, c.refused ? QStringList{QStringLiteral("无适用该优惠的商品")} : QStringList{}) << c.name;
    }
    // With the same ids, type and empty bag, orderDiscountVerify gave false in the last case above
    // while checkOrderDiscount gives true, so one cannot stand in for the other.
    sale->shoppingBagList.clear();
    EXPECT_TRUE(sale->checkOrderDiscount({7}, 2));  // nothing fits, though nothing is refused
}

}  // namespace
}  // namespace kelo::test
