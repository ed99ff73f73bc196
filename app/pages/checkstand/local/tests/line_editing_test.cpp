// Opening a bag line for editing: the uuid read back into the goods' choices,
// bad uuids refused with nothing changed, the item-discount entry found under
// the line's key, and a set meal's optional group rebuilt from its part lines.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "request/api/tests/api_test_support.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

// Each value costs 1 and starts without a choice made, so every selected option adds exactly 1 per
// unit to the prices expected below.
GoodsExtraList optionGroup(qint64 id, QList<qint64> valueIds) {
    GoodsExtraList g;
    g.id = id;
    g.name = QStringLiteral("G") + QString::number(id);
    for (qint64 v : valueIds) {
        GoodsExtraStruct e;
        e.id = v;
        e.name = QStringLiteral("V") + QString::number(v);
        e.price = 1;
        g.values.append(e);
    }
    return g;
}

// Spec 4 costs 10 and spec 5 costs 12, so the price alone tells which was taken. The ids of
// attributes (3, 4, 7, 8) and add-ons (9, 10) do not overlap, which makes a mix-up between the two
// visible.
GoodsDetailModel optionedGoods() {
    GoodsDetailModel g = cartGoods(100, cartSpec(4, 10));
    g.spec->append(cartSpec(5, 12));
    g.attributeList = QList<GoodsExtraList>{optionGroup(1, {3, 4}), optionGroup(2, {7, 8})};
    g.ingredientList = QList<GoodsExtraList>{optionGroup(6, {9, 10})};
    return g;
}

// Lists the chosen values in group order; a value whose choice was never set is left out like one
// set to false.
QList<qint64> selectedIds(const QList<GoodsExtraList>& groups) {
    QList<qint64> out;
    for (const GoodsExtraList& g : groups)
        for (const GoodsExtraStruct& v : g.values)
            if (v.selected == true) out << v.id;
    return out;
}

class LineEditingTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        prefs = std::move(opened).value();
        // The store id is saved in the preferences as well as set on the menu below. Editing a set
        // meal needs the saved one, as the last test shows by removing it.
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 12).ok());
        menu = std::make_unique<KeloMenuDatabase>(prefs.get());
        menu->setStoreId(12);
        sale = std::make_unique<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = 5ms});
    }
    // The md5 "abc" is the key under which the discount test files its entry, so changing it here
    // breaks that lookup. Set-meal tests overwrite the goods id.
    GoodsCartStruct line(const QString& uuid, qint64 number = 1) {
        GoodsCartStruct l;
        l.goodsId = 100;
        l.uuid = uuid;
        l.md5 = QStringLiteral("abc");
        l.number = number;
        l.weightValue = 0;
        return l;
    }

    // The order of these members matters: each of the last two holds a raw pointer to the one
    // before it, and destruction runs in reverse, with the directory removed last.
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloMenuDatabase> menu;
    std::unique_ptr<CheckStandNotifier> sale;
};

TEST_F(LineEditingTest, the_uuid_selects_the_spec_attributes_and_add_ons_of_the_line) {
    sale->goodsDetail = optionedGoods();
    // The uuid has three pieces split by "---". The first ends in the spec id 5, the second lists
    // attributes 3 and 7 split by "/", and the third is add-on 9 with its count 2.
    ASSERT_TRUE(await(sale->cartGoodsInfoMixinGoodsDetail(line(QStringLiteral("12:100:5---3/7---9-2"), 3), 4)).ok());
    const GoodsDetailModel& g = sale->goodsDetail;
    EXPECT_EQ(g.selectedSpecs->specId, 5);
    EXPECT_FALSE(g.spec->at(0).selected.value_or(false));
    EXPECT_TRUE(g.spec->at(1).selected.value_or(false));
    EXPECT_EQ(selectedIds(*g.attributeList), (QList<qint64>{3, 7}));
    EXPECT_EQ(selectedIds(*g.ingredientList), (QList<qint64>{9}));
    EXPECT_EQ(g.ingredientList->at(0).values[0].number, 2);
    ASSERT_EQ(g.selectedAttrs->size(), 1);
    // The choices are stored as a list of lists: one outer entry, holding both attributes.
    EXPECT_EQ(g.selectedAttrs->at(0).size(), 2);
    EXPECT_FALSE(g.selectedAttrs->at(0)[0].parentName.has_value());
    ASSERT_EQ(g.selectedIngreds->size(), 1);
    EXPECT_EQ(g.selectMutualRulesArr->size(), 1);
    EXPECT_EQ(sale->goodsCount, 3);
    EXPECT_EQ(sale->currentEditingCartIndex, 4);
    EXPECT_EQ(sale->currentEditingCartGoods->uuid, QStringLiteral("12:100:5---3/7---9-2"));
    // This is the price of one unit, 16, although the line has 3 of them; the count is kept apart
    // in goodsCount.
    EXPECT_EQ(sale->goodsPrice.price, 12 + 2 + 2);  // spec, two attributes, add-on twice

    // Empty option pieces keep the default choice and store empty unit lists.
    sale->goodsDetail = optionedGoods();
    ASSERT_TRUE(await(sale->cartGoodsInfoMixinGoodsDetail(line(QStringLiteral("12:100:4------")), 0)).ok());
    // The outer list still has its one entry, and that entry is empty, so indexing at(0) stays
    // valid for a line without options.
    EXPECT_EQ(sale->goodsDetail.selectedAttrs->at(0).size(), 0);
    EXPECT_EQ(sale->goodsDetail.selectedIngreds->at(0).size(), 0);
}

TEST_F(LineEditingTest, a_uuid_that_does_not_read_ends_with_an_error_and_changes_nothing) {
    // In turn: no option pieces, the add-on piece missing, no spec id, a spec that is no number,
    // an attribute that is no number, and an add-on count that is no number.
    const char* bad[] = {"12:100:5", "12:100:5---3/7", "12:100---3---", "12:100:x------", "12:100:5---3/a---",
                         "12:100:5------9-b"};
    for (const char* uuid : bad) {
        sale->goodsDetail = optionedGoods();
        // 7 and -1 are values a successful edit would replace, with the line's count 1 and the
        // index 2, so an early write shows up.
        sale->goodsCount = 7;
        sale->currentEditingCartIndex = -1;
        // Comparing the whole goods as text catches a partial change too, such as a spec already
        // selected when a later piece turns out unreadable.
        const QByteArray before = json::toText(sale->goodsDetail);
        EXPECT_FALSE(await(sale->cartGoodsInfoMixinGoodsDetail(line(QString::fromLatin1(uuid)), 2)).ok()) << uuid;
        EXPECT_EQ(json::toText(sale->goodsDetail), before) << uuid;
        EXPECT_EQ(sale->goodsCount, 7) << uuid;
        EXPECT_EQ(sale->currentEditingCartIndex, -1) << uuid;
    }
    // Without several specs the spec piece is not read.
    GoodsDetailModel single = optionedGoods();
    // The uuid used here is one of the refused ones above; with hasSpec at 0 its missing spec id
    // no longer matters.
    single.hasSpec = 0;
    sale->goodsDetail = single;
    EXPECT_TRUE(await(sale->cartGoodsInfoMixinGoodsDetail(line(QStringLiteral("12:100---3---")), 0)).ok());
}

TEST_F(LineEditingTest, the_item_discount_comes_from_the_entry_under_the_lines_key) {
    StoreCashierDiscountItem manual;
    manual.id = 0;
    manual.discountType = 1;
    manual.discountValue = 8.5;
    menu->selectedGoodsDiscountSet(manual, 1, QStringLiteral("abc"));
    GoodsCartStruct l = line(QStringLiteral("12:100:4------"));
    // A copy of the stored entry, so the changes made to the line further down leave the menu's
    // entry as it is.
    AssistantCashierDiscountJoinGoods shown = menu->cashierDiscountJoinGoods[0].second;
    l.goodsCashDiscountInfo = shown;
    sale->goodsDetail = optionedGoods();
    ASSERT_TRUE(await(sale->cartGoodsInfoMixinGoodsDetail(l, 0)).ok());
    // The entry's key joins the line's md5, the discount id and the value, which is how the line
    // finds it again.
    EXPECT_EQ(menu->cashierDiscountJoinGoods[0].first, QStringLiteral("abc__0__8.5"));
    ASSERT_TRUE(sale->goodsDetail.selectedDiscount);
    EXPECT_EQ(sale->goodsDetail.selectedDiscount->discountValue, 8.5);
    EXPECT_EQ(sale->editingGoodsDiscount.cashierDiscountId, 0);
    EXPECT_EQ(sale->goodsPrice.price, 1.5);  // 10 with the default attributes' 0, 8.5 off

    // From the desk's order-discount page the line's own entry wins.
    l.goodsCashDiscountInfo->cashierDiscountId = 31;
    l.goodsCashDiscountInfo->discountType = 0;
    l.goodsCashDiscountInfo->discountValue = 9;
    sale->goodsDetail = optionedGoods();
    // With the last argument true the line's own entry, id 31, is used. The menu still holds the
    // 8.5 reduction, which would give 1.5 instead of 9.
    ASSERT_TRUE(await(sale->cartGoodsInfoMixinGoodsDetail(l, 0, true)).ok());
    EXPECT_EQ(sale->goodsDetail.selectedDiscount->id, 31);
    EXPECT_EQ(sale->goodsPrice.price, 9);
}

TEST_F(LineEditingTest, a_set_meal_rebuilds_its_optional_group_and_fixed_parts_from_its_part_lines) {
    GoodsDetailModel meal = cartGoods(300, cartSpec(9, 20), 1);
    GoodsCombinationStruct group;
    group.id = 5;
    group.name = QStringLiteral("Drinks");
    // The group asks for at least 1 and at most 2 units, so the two drinks below fill it exactly.
    group.rule = 1;
    group.rule1MinNum = 1;
    group.rule1MaxNum = 2;
    group.goodsInfo = {cartGoods(302, cartSpec(2, 4))};
    meal.appOptionalGoods = QList<GoodsCombinationStruct>{group};
    GoodsDetailModel fixedPart = cartGoods(301, cartSpec(1, 7));
    fixedPart.fixedGoodsNum = 2;
    meal.fixedGoods = QList<GoodsDetailModel>{fixedPart};
    sale->goodsDetail = meal;

    GoodsCartStruct l = line(QStringLiteral("12:300:9------"));
    l.goodsId = 300;
    GoodsCartStruct drink;
    drink.goodsId = 302;
    drink.specId = 2;
    drink.optionalId = 5;
    drink.uuid = QStringLiteral("12:302:2------");
    drink.number = 1;
    // The same part twice, each with number 1, must come back as one cart entry with number 2 and
    // as addNum 2 on the group's goods.
    l.subCartItem = QList<GoodsCartStruct>{drink, drink};  // two units
    ASSERT_TRUE(await(sale->cartGoodsInfoMixinGoodsDetail(l, 0)).ok());
    ASSERT_EQ(sale->optionalGroupStatus.size(), 1);
    EXPECT_EQ(sale->optionalGroupStatus[0].num, 2);
    EXPECT_TRUE(sale->optionalGroupStatus[0].status);
    ASSERT_EQ(sale->optionalGoodsCart.size(), 1);
    EXPECT_EQ(sale->optionalGoodsCart[0].number, 2);
    EXPECT_EQ(sale->optionalGoodsCart[0].optionalId, 5);
    EXPECT_EQ(sale->goodsDetail.appOptionalGoods->at(0).goodsInfo[0].addNum, 2);
    // The fixed part has no line: unselected, yet listed with its own count.
    EXPECT_EQ(sale->goodsDetail.fixedGoods->at(0).selected, false);
    ASSERT_EQ(sale->fixedGoodsCart.size(), 1);
    // With no part line to read, the count comes from fixedGoodsNum.
    EXPECT_EQ(sale->fixedGoodsCart[0].number, 2);

    // Without the saved store id a set meal is not edited.
    ASSERT_TRUE(prefs->remove(QStringLiteral("KELO_STORE_ID")).ok());
    // Starts again from the untouched meal, so only the missing store id can cause the failure.
    // The menu's own store id is still 12 and does not stand in for the saved one.
    sale->goodsDetail = meal;
    EXPECT_FALSE(await(sale->cartGoodsInfoMixinGoodsDetail(l, 0)).ok());
}

}  // namespace
}  // namespace kelo::test
