// The goods detail with its set-meal groups and selection state: golden
// record, deep copies, edge cases and the data rules it carries.
#include "model_fixtures.h"
#include "pages/checkstand/models/goods_detail_model.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

namespace {

// The deep copy the cart engine makes: write, encode, decode, read.
Result<GoodsDetailModel> deepCopy(const GoodsDetailModel& goods) {
    // Going through encoded bytes means that nothing in the copy can share storage with the
    // original, and that number text and key order are exercised as well as the value tree.
    auto decoded = Json::parse(Json::write(goods.toJson()));
    // A decoding error is handed on as the result's error, so the caller has one place to check
    // for either kind of failure.
    if (!decoded) return decoded.error();
    return GoodsDetailModel::fromJson(*decoded);
}

}  // namespace

TEST(GoodsDetailModel, golden_detail_round_trips_with_all_58_keys) {
    test::expectRoundTrip("GoodsDetailModel", readWrite<GoodsDetailModel>);
    // A default-constructed record has its optional blocks unset, so 58 is reached only if unset
    // fields are written as well.
    EXPECT_EQ(GoodsDetailModel().toJson().size(), 58);
}

TEST(GoodsDetailModel, deep_copy_keeps_the_selection_state) {
    auto goods = GoodsDetailModel::fromJson(test::loadFixture("GoodsDetailModel"));
    ASSERT_TRUE(goods) << goods.error().message.toStdString();
    // With the block unset, the copy also has to bring back an absent value as absent, which is
    // checked further down.
    goods->ndiscountInfo.reset();
    auto copy = deepCopy(*goods);
    ASSERT_TRUE(copy) << copy.error().message.toStdString();
    // This compares the whole record; the checks after it name single values, so that they also
    // catch a field lost in both writing and reading.
    EXPECT_EQ(copy->toJson(), goods->toJson());
    // Two units with their own attribute values.
    ASSERT_TRUE(copy->selectedAttrs);
    // The outer list has one entry per unit, and its size is asserted before both entries are
    // read.
    ASSERT_EQ(copy->selectedAttrs->size(), 2);
    EXPECT_EQ(copy->selectedAttrs->at(0).at(0).id, 701);
    EXPECT_EQ(copy->selectedAttrs->at(1).at(0).id, 702);
    // The second unit has no ingredients, yet its empty list must stay, or the positions would no
    // longer match the units.
    EXPECT_TRUE(copy->selectedIngreds->at(1).isEmpty());
    // The exclusion maps keep their keys in order.
    ASSERT_TRUE(copy->selectMutualRules);
    // These entries are read by position as pairs of key and list, so a container that reordered
    // its keys would fail the checks below.
    ASSERT_EQ(copy->selectMutualRules->size(), 2u);
    EXPECT_EQ(copy->selectMutualRules->at(0).first, u"attr_701");
    EXPECT_EQ(copy->selectMutualRules->at(1).first, u"spec_11");
    EXPECT_EQ(copy->selectMutualRules->at(1).second.at(0).key, u"mutualRulesTwo");
    ASSERT_EQ(copy->selectMutualRulesArr->size(), 2);
    EXPECT_EQ(copy->selectMutualRulesArr->at(1).at(0).first, u"ingredient_901");
    EXPECT_EQ(copy->selectedSpecs->mutualRulesKey->at(0).index, 0);
    EXPECT_EQ(copy->waitCall, 1);
    EXPECT_FALSE(copy->ndiscountInfo);
    // Set-meal parts keep their own state.
    EXPECT_EQ(copy->appOptionalGoods->at(0).goodsInfo.at(0).combineId, 501);
    EXPECT_EQ(copy->fixedGoods->at(0).fixedGoodsNum, 2);
    // Doubles of this size are 1024 apart, so going through one would turn the final 1 into 0.
    EXPECT_EQ(copy->selectedTiktokCoupon->certificateId, 7230000000000000001LL);  // beyond 2^53, exact
}

TEST(GoodsDetailModel, a_copy_changed_in_place_leaves_the_record_it_was_copied_from) {
    // The blocks a record rarely carries are held apart and shared by its
    // copies (the menu cache's records by every lookup's): a change through
    // a copy must reach that copy only, whichever block it touches.
    auto golden = GoodsDetailModel::fromJson(test::loadFixture("GoodsDetailModel"));
    ASSERT_TRUE(golden) << golden.error().message.toStdString();
    // The changes below dereference these blocks without checking, so an empty one has to stop the
    // test here.
    ASSERT_TRUE(golden->ndiscountInfo && golden->appOptionalGoods && golden->fixedGoods && golden->selectedAttrs &&
                golden->selectedIngreds && golden->selectMutualRules && golden->selectMutualRulesArr);
    // Two steps use the first spec, and first() must not be called on an empty list.
    ASSERT_TRUE(golden->spec && !golden->spec->isEmpty());
    // The remaining blocks that the cases change are filled here, with values that differ from the
    // ones the cases write, so that each change is visible in the JSON.
    golden->goodsKey = QStringLiteral("k");
    golden->selectedOptionStr = QStringLiteral("hot");
    golden->defaultSelectedAttrs = golden->selectedAttrs->first();
    // The attribute list serves as ingredients too, since both hold the same element type. It has
    // an entry to change: its first id is 701, and the case sets it to 1.
    golden->defaultSelectedIngreds = golden->selectedAttrs->first();
    // join starts as true because the matching case sets it to false.
    golden->spec->first().limitedTimeDiscount = LimitedTimeDiscount{.discountPrice = 5, .join = true};
    struct Case {
        const char* block;
        std::function<void(GoodsDetailModel&)> change;
    };
    // The changes go in by different routes, such as assigning through the optional, indexing a
    // list, appending, clearing and removing, because each route has to separate the shared block
    // before it writes. A new block held apart needs a case here, and a value in the setup above
    // if the fixture has none.
    const Case cases[] = {
        {"ndiscountInfo", [](GoodsDetailModel& g) { g.ndiscountInfo->label = QStringLiteral("changed"); }},
        {"appOptionalGoods", [](GoodsDetailModel& g) { (*g.appOptionalGoods)[0].goodsInfo[0].addNum = 9; }},
        {"fixedGoods", [](GoodsDetailModel& g) { g.fixedGoods->first().fixedGoodsNum = 9; }},
        {"goodsKey", [](GoodsDetailModel& g) { g.goodsKey->append(u'x'); }},
        {"selectedOptionStr", [](GoodsDetailModel& g) { *g.selectedOptionStr = QStringLiteral("cold"); }},
        {"selectedAttrs", [](GoodsDetailModel& g) { (*g.selectedAttrs)[0].clear(); }},
        {"selectedIngreds", [](GoodsDetailModel& g) { g.selectedIngreds->append(QList<GoodsExtraStruct>{}); }},
        {"defaultSelectedAttrs", [](GoodsDetailModel& g) { g.defaultSelectedAttrs->clear(); }},
        {"defaultSelectedIngreds", [](GoodsDetailModel& g) { (*g.defaultSelectedIngreds)[0].id = 1; }},
        {"selectMutualRules", [](GoodsDetailModel& g) { g.selectMutualRules->clear(); }},
        {"selectMutualRulesArr", [](GoodsDetailModel& g) { g.selectMutualRulesArr->removeLast(); }},
        {"spec limitedTimeDiscount", [](GoodsDetailModel& g) { g.spec->first().limitedTimeDiscount->join = false; }},
    };
    for (const Case& c : cases) {
        // A fresh copy of golden is taken for every case, so one case's change is not meant to
        // carry over into the next.
        const GoodsDetailModel original = *golden;
        // The state is saved before the change; taken afterwards, it would contain any leak and
        // the comparison would prove nothing.
        const Json before = original.toJson();
        GoodsDetailModel copy = original;
        c.change(copy);
        // Without this check, a case that changed nothing would pass the next one trivially.
        EXPECT_NE(copy.toJson(), before) << c.block << ": the copy took the change";
        EXPECT_EQ(original.toJson(), before) << c.block << ": the record copied from is as it was";
        // And the other way: the record changed, its earlier copy kept.
        GoodsDetailModel changed = *golden;
        // The copy must be taken before the change. Here the record that was copied from is the
        // one written to, so sharing has to end from that side as well.
        const GoodsDetailModel earlier = changed;
        c.change(changed);
        // changed began equal to golden, so the earlier copy can be held against the same saved
        // JSON.
        EXPECT_EQ(earlier.toJson(), before) << c.block << ": the earlier copy is as it was";
    }
}

TEST(GoodsDetailModel, edge_cases) {
    // The default depends on the key: a missing or null categoryIds becomes an empty list,
    // saleMethod becomes 0, and ndiscountInfo stays null. An empty selectMutualRules object stays
    // an empty object and does not turn into null. Map keys appear in messages in brackets and
    // quotes, as ["spec_11"], and list positions as bare numbers, as [1].
    test::expectEdgeCases("GoodsDetailModel", readWrite<GoodsDetailModel>, {
        // Defaults for absent or null keys.
        {"categoryIds", kRemove, nullptr, "[]"},
        {"categoryIds", "null", nullptr, "[]"},
        {"mutualRules", kRemove, nullptr, "[]"},
        {"mutualRules", "null", nullptr, "[]"},
        {"saleMethod", kRemove, nullptr, "0"},
        {"saleMethod", "null", nullptr, "0"},
        {"selectedDiscount", "null", nullptr, "null"},
        {"ndiscountInfo", kRemove, nullptr, "null"},
        {"joinMemberLevelDiscount", kRemove, nullptr, "null"},
        {"ndiscountInfo/discount", "8.5", nullptr, "8.5"},  // the number as it was, integer or real
        {"id", "9007199254740993", nullptr, "9007199254740993"},
        {"hasSpec", "1.9", nullptr, "1"},
        {"discountRights", "10", nullptr, "10.0"},
        {"selectMutualRules", "{}", nullptr, "{}"},
        {"unknown", R"({"x": 1})", nullptr, kAbsent},
        // Required keys and kinds, at any depth.
        {"productSn", kRemove, "GoodsDetailModel.productSn: missing", nullptr},
        {"isStoreGoods", "1", "GoodsDetailModel.isStoreGoods: expected bool, found int", nullptr},
        {"id", R"("1001")", "GoodsDetailModel.id: expected int, found String", nullptr},
        {"selectedDiscount/saleTimeDetail", kRemove,
         "GoodsDetailModel.selectedDiscount: StoreCashierDiscountItem.saleTimeDetail: missing", nullptr},
        {"selectMutualRules/spec_11", "7",
         R"(GoodsDetailModel.selectMutualRules: ["spec_11"]: expected List, found int)", nullptr},
        {"selectMutualRulesArr/1/ingredient_901/0/index", kRemove,
         R"(GoodsDetailModel.selectMutualRulesArr: [1]: ["ingredient_901"]: [0]: SelectMutualRules.index: missing)",
         nullptr},
        {"selectedAttrs/1", R"({"id": 702})", "GoodsDetailModel.selectedAttrs: [1]: expected List, found Map", nullptr},
        {"appOptionalGoods/0/goodsInfo/1/unit", kRemove,
         "GoodsDetailModel.appOptionalGoods: [0]: GoodsCombinationStruct.goodsInfo: [1]: GoodsDetailModel.unit: missing",
         nullptr},
        {"appOptionalGoods/0/rule0Num", kRemove,
         "GoodsDetailModel.appOptionalGoods: [0]: GoodsCombinationStruct.rule0Num: missing", nullptr},
        {"fixedGoods/0/spec/0/memberPrice", kRemove,
         "GoodsDetailModel.fixedGoods: [0]: GoodsDetailModel.spec: [0]: GoodsDetailSpecData.memberPrice: missing",
         nullptr},
        {"ndiscountInfo/additionalRemarksContent", kRemove,
         "GoodsDetailModel.ndiscountInfo: GoodsDetailNdiscountInfo.additionalRemarksContent: missing", nullptr},
        {"selectedTiktokCoupon/verifyToken", "0",
         "GoodsDetailModel.selectedTiktokCoupon: TiktokVerifySelectedCoupon.verifyToken: expected String, found int",
         nullptr},
    });
}

TEST(GoodsCombinationStruct, rule_0_wants_an_exact_count_rule_1_a_range) {
    struct Case {
        // exact is used by rule 0, and min and max by rule 1. The rows leave the numbers of the
        // other rule at 0.
        qint64 rule, exact, min, max;
        QList<std::pair<bool, qint64>> parts;  // selected, addNum
        bool satisfied;
    };
    // The count is the sum of addNum over the selected parts. Under rule 1 with limits 1 and 3,
    // parts of 2 and 1 give 3, which is still met because both ends are included, while 4 is not.
    // Under rule 0 with 2 wanted, a single part of 3 fails, so going over is refused as well as
    // falling short.
    const Case cases[] = {
        {0, 2, 0, 0, {{true, 2}, {false, 0}}, true},   // one part twice
        {0, 2, 0, 0, {{true, 1}, {true, 1}}, true},    // two parts once
        {0, 2, 0, 0, {{true, 1}, {false, 1}}, false},  // an unchosen part does not count
        {0, 2, 0, 0, {{true, 3}}, false},
        {1, 0, 1, 3, {{true, 1}}, true},
        {1, 0, 1, 3, {{true, 2}, {true, 1}}, true},
        {1, 0, 1, 3, {{false, 2}}, false},
        {1, 0, 1, 3, {{true, 4}}, false},
        {2, 0, 0, 0, {}, false},  // an unknown rule is never met
    };
    for (const Case& c : cases) {
        // A new group per case keeps parts from one row out of the count of the next.
        GoodsCombinationStruct group;
        group.rule = c.rule;
        group.rule0Num = c.exact;
        group.rule1MinNum = c.min;
        group.rule1MaxNum = c.max;
        for (const auto& [selected, addNum] : c.parts) {
            GoodsDetailModel part;
            part.selected = selected;
            part.addNum = addNum;
            // The part is filled in before it is appended, because the list takes its own copy.
            group.goodsInfo.append(part);
        }
        // The message prints the count beside the rule, which tells a wrong sum from a wrong
        // comparison.
        EXPECT_EQ(group.isSatisfied(), c.satisfied) << "rule " << c.rule << " count " << group.chosenCount();
    }
}

TEST(GoodsDetailModel, availability_and_member_rate) {
    // A store status of 0 rules the part out whatever the sold-out flag says, and a flag of true
    // rules it out even with status 1. Unset values do not stand in the way: with both unset, the
    // part can be chosen.
    const struct {
        std::optional<qint64> storeStatus;
        std::optional<bool> soldOut;
        bool canBeChosen;
    } choice[] = {{0, false, false}, {0, std::nullopt, false}, {1, false, true}, {std::nullopt, std::nullopt, true},
                  {1, true, false}};
    for (const auto& c : choice) {
        GoodsDetailModel part;
        part.storeStatus = c.storeStatus;
        part.isSoldOut = c.soldOut;
        // An unset status is printed as -1, which none of the rows use as a real value.
        EXPECT_EQ(part.canBeChosen(), c.canBeChosen) << c.storeStatus.value_or(-1);
    }
    // Unset counts as taking part, and 0 is the one value here that declines. The row with 2 shows
    // that the test is for not being 0, not for being 1.
    const struct {
        std::optional<qint64> join;
        bool takes;
    } rate[] = {{std::nullopt, true}, {0, false}, {1, true}, {2, true}};
    for (const auto& c : rate) {
        GoodsDetailModel goods;
        goods.joinMemberLevelDiscount = c.join;
        EXPECT_EQ(goods.takesMemberRate(), c.takes) << c.join.value_or(-1);
    }
}
