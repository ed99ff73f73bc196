// The menu of a channel (category tree and tiles), the batch detail answer and
// the off-shelf check of bag lines.
#include "model_fixtures.h"
#include "pages/checkstand/models/checkstand_interfaces.h"
#include "pages/checkstand/models/goods_list_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Reads golden JSON into the menu records, writes it back and compares the result, then repeats
// the reads with one value removed or replaced. A row of an edge-case table gives the path to
// edit, the JSON put there or kRemove, the expected error or nullptr, and the text then written at
// that path. Error texts name type and field level by level, so renaming a field breaks them. A
// separate test edits a large QList of tiles next to a vector of their expected texts, and both
// must get the same edits in the same order.
TEST(GoodsListModels, golden_records_round_trip) {
    test::expectRoundTrip("GoodsListStruct", readWrite<GoodsListStruct>);
    test::expectRoundTrip("GoodsDetailBatchModel", readWrite<GoodsDetailBatchModel>);
    test::expectRoundTrip("CartgoodsCheckModel", readWrite<CartgoodsCheckModel>);
    const Json made = GoodsListStruct().toJson();
    // The size counts the keys toJson() writes for a default tile, so adding or dropping a field
    // has to change this number too.
    EXPECT_EQ(made.size(), 56);
    // The code lists are nullable: none on an entry made in code, [] once read.
    EXPECT_TRUE(made[u"goodsCodes"].isNull() && made[u"productSns"].isNull());
    EXPECT_EQ(GoodsCategoryListStruct().toJson().size(), 11);
}

// Follows one answer through a read, a write and a second read of a reduced copy. The ASSERTs
// guard the dereferences after them: a failed read holds an error instead of an answer, and data
// may be empty because null is accepted there.
TEST(GoodsAndCateModel, golden_menu_reads_and_copies_like_the_menu_cache) {
    const Json golden = test::loadFixture("GoodsAndCateInterface");
    auto answer = GoodsAndCateInterface::fromJson(golden);
    ASSERT_TRUE(answer) << answer.error().message.toStdString();
    ASSERT_TRUE(answer->data);
    const GoodsAndCateModel& menu = *answer->data;
    EXPECT_EQ(menu.ndiscountInfo->label, u"第2杯8折");
    EXPECT_EQ(menu.cateList.at(0).children.at(0).id, 4);
    // Stock keeps its fraction; 2.5 must not be cut to 2 as the integer fields are.
    EXPECT_EQ(menu.list.at(0).stock, Number(2.5));
    EXPECT_EQ(menu.list.at(1).stock, Number(0));
    EXPECT_TRUE(menu.list.at(1).isSoldOut());
    EXPECT_FALSE(menu.list.at(2).isSoldOut());

    // Written back, the answer is the golden one but for the remark keys of
    // "ndiscountInfo", which are checked and not kept.
    Json expected = test::edited(golden, QStringLiteral("data/ndiscountInfo"),
                                 test::parseJson(R"({"label":"第2杯8折"})"));
    EXPECT_EQ(test::written(answer->toJson()), test::written(expected));

    // The menu cache's copy drops "ndiscountInfo" and reads the rest back.
    Json written = menu.toJson();
    // With the key gone the second read meets an absent block, which has to succeed and leave the
    // optional empty.
    written.remove(u"ndiscountInfo");
    // Going through text and the parser, not just the Json tree, also proves that the numbers
    // survive being written out.
    auto copy = GoodsAndCateModel::fromJson(*Json::parse(Json::write(written)));
    ASSERT_TRUE(copy) << copy.error().message.toStdString();
    EXPECT_FALSE(copy->ndiscountInfo);
    Json again = copy->toJson();
    // An empty optional is still written, as null, so remove() must find the key here; without
    // this step the two texts would differ by it.
    ASSERT_TRUE(again.remove(u"ndiscountInfo"));
    EXPECT_EQ(test::written(again), test::written(written));
}

// Missing or null children come back as [], while a missing goodsList comes back as null. Integer
// ids are cut, not rounded: 1003.9 is written as 1003.
TEST(GoodsAndCateModel, edge_cases) {
    // Removing the name of the first child of the first category shows how a nested error is
    // built: cateList: [0], then children: [0], then name: missing. Types are not converted, so
    // the string "0" is no int and "true" is no bool.
    test::expectEdgeCases("GoodsAndCateInterface", readWrite<GoodsAndCateInterface>, {
        {"data/ndiscountInfo/additionalRemarksContent", kRemove,
         "GoodsAndCateInterface.data: GoodsAndCateModel.ndiscountInfo: GoodsNdiscountInfo.additionalRemarksContent: missing",
         nullptr},
        {"data/ndiscountInfo/additionalRemarks", R"("true")",
         "GoodsAndCateInterface.data: GoodsAndCateModel.ndiscountInfo: GoodsNdiscountInfo.additionalRemarks: "
         "expected bool, found String",
         nullptr},
        {"data/ndiscountInfo", "null", nullptr, "null"},
        {"data/cateList/1/children", kRemove, nullptr, "[]"},
        {"data/cateList/1/children", "null", nullptr, "[]"},
        {"data/cateList/1/goodsList", kRemove, nullptr, "null"},
        {"data/cateList/1/goodsIdsSort/0", "1003.9", nullptr, "1003"},
        {"data/cateList/0/children/0/name", kRemove,
         "GoodsAndCateInterface.data: GoodsAndCateModel.cateList: [0]: GoodsCategoryListStruct.children: [0]: "
         "GoodsCategoryListStruct.name: missing",
         nullptr},
        {"data/cateList/1", "5", "GoodsAndCateInterface.data: GoodsAndCateModel.cateList: [1]: GoodsCategoryListStruct: "
                                 "expected Map, found int",
         nullptr},
        {"data/list/2/mark", kRemove,
         "GoodsAndCateInterface.data: GoodsAndCateModel.list: [2]: GoodsListStruct.mark: missing", nullptr},
        {"data/canOrder", kRemove, "GoodsAndCateInterface.data: GoodsAndCateModel.canOrder: missing", nullptr},
        {"data", "null", nullptr, "null"},
        {"code", R"("0")", "GoodsAndCateInterface.code: expected int, found String", nullptr},
    });
}

// A missing mark fails at the tile's own field, while a null one is handed to GoodsMarkStruct and
// fails there with "expected Map". Stock keeps 2.5 as it is, but hasSpec is cut from 1.9 to 1.
TEST(GoodsListStruct, edge_cases) {
    // Written for a block that is absent, null, a list or a string, and also when both of its
    // members are unreadable. A numeric string is still accepted as a price: "12.5" gives 12.5.
    const char* const noNewcomer = R"({"newcomerPrice":0.0,"newcomerUsable":false})";
    test::expectEdgeCases("GoodsListStruct", readWrite<GoodsListStruct>, {
        // The lenient newcomer block.
        {"newcomerActivity", kRemove, nullptr, noNewcomer},
        {"newcomerActivity", "null", nullptr, noNewcomer},
        {"newcomerActivity", "[]", nullptr, noNewcomer},
        {"newcomerActivity", R"("9.9")", nullptr, noNewcomer},
        {"newcomerActivity", R"({"newcomerPrice":"12.5","newcomerUsable":true})", nullptr,
         R"({"newcomerPrice":12.5,"newcomerUsable":true})"},
        {"newcomerActivity", R"({"newcomerPrice":"twelve","newcomerUsable":"true"})", nullptr, noNewcomer},
        // Defaults, numbers kept as they were.
        {"goodsCodes", kRemove, nullptr, "[]"},
        {"productSns", "null", nullptr, "[]"},
        {"saleMethod", kRemove, nullptr, "0"},
        {"stock", "2.5", nullptr, "2.5"},
        {"stock", "3", nullptr, "3"},
        {"hasSpec", "1.9", nullptr, "1"},
        {"type", kRemove, nullptr, "null"},
        {"key", kRemove, nullptr, "null"},
        {"num", "4.0", nullptr, "4"},
        {"unknown", "{}", nullptr, kAbsent},
        // Failures.
        {"mark", kRemove, "GoodsListStruct.mark: missing", nullptr},
        {"mark", "null", "GoodsListStruct.mark: GoodsMarkStruct: expected Map, found null", nullptr},
        {"id", R"("1001")", "GoodsListStruct.id: expected int, found String", nullptr},
        {"stock", R"("3")", "GoodsListStruct.stock: expected num, found String", nullptr},
        {"tags/0", "1", "GoodsListStruct.tags: [0]: expected String, found int", nullptr},
        {"memberDayPrice/discount", kRemove, "GoodsListStruct.memberDayPrice: GoodsListMemberDayPriceStruct.discount: missing",
         nullptr},
        {"memberLevelDiscount/open", "1",
         "GoodsListStruct.memberLevelDiscount: MemberLevelDiscountStruct.open: expected bool, found int", nullptr},
    });
}

// Sizes to expect on the way: 3000 tiles after growing, 3005 after the inserts, 2752 after the
// removals and 2753 after the resizes.
TEST(GoodsListStruct, a_list_of_tiles_grown_changed_and_copied_keeps_every_member) {
    // Tiles move in their list by their bytes (a relocatable type): grown
    // by one tile at a time, inserted into, removed from, moved within,
    // copied and detached, every tile keeps its texts, its optional lists,
    // its mark and badges, and the blocks it shares with the others.
    const Json golden = test::loadFixture("GoodsAndCateInterface");
    Result<GoodsListStruct> read = GoodsListStruct::fromJson(golden[u"data"][u"list"].at(0));
    ASSERT_TRUE(read) << read.error().message.toStdString();
    GoodsListStruct base = *read;
    // Set once on base, so that the tiles copied from it can share the text's block; check() looks
    // for that sharing.
    base.describe = u"招牌 "_s + QString(300, u'描');
    base.thumb = u"https://img.example/t.png"_s;
    // The remainders mix the optional parts so that neighbours differ. Tile 6 gets its own mark
    // name, label and limited-time discount and loses its goodsCodes; tile 7 gets none of these
    // changes.
    const auto tile = [&base](int i) {
        GoodsListStruct g = base;  // the describe, thumb and badges shared with base
        g.id = 5000 + i;
        // The padding runs from 0 to 240 characters, since 13 % 7 * 40 is 240. For the tiles made
        // with a negative i the count is negative, which QString turns into an empty text.
        g.name = u"奶茶 "_s + QString::number(i) + QString(i % 7 * 40, u'長');
        g.tags = {QString::number(i), u"hot"_s};
        g.cateIds = {i, i + 1};
        if (i % 3 == 0) g.mark.edit().name = u"新品 "_s + QString::number(i);
        if (i % 4 == 0) g.memberPrice.edit().memberPrice = i + 0.5;
        if (i % 5 == 0) g.goodsCodes = QList<QString>{u"c"_s + QString::number(i)};
        // Clears the list inherited from base. Tiles with a remainder of 2, 3 or 4 keep base's
        // codes, so own, cleared and inherited lists lie side by side.
        if (i % 5 == 1) g.goodsCodes.reset();
        if (i % 6 == 0) g.limitedTimeDiscount = LimitedTimeDiscount{.discount = 8, .tagName = u"限时"_s};
        if (i % 2 == 0) g.ndiscountLabel = QString(u"第二份半价 "_s + QString::number(i));
        g.stock = i % 2 ? Number(i) : Number(i + 0.25);
        g.key = QString(QString::number(i) + u"_1"_s);
        return g;
    };
    const auto text = [](const GoodsListStruct& g) { return json::toText(g).toStdString(); };
    QList<GoodsListStruct> tiles;
    std::vector<std::string> expected;  // each place's tile, as text
    for (int i = 0; i < 3000; ++i) {
        tiles.emplace_back(tile(i));
        // Taken from the tile inside the list right after it is added, before later growth can
        // move it.
        expected.push_back(text(tiles.back()));
    }
    // A failed ASSERT leaves only this lambda, so the later steps of the test still run. Sizes are
    // compared first because the loop indexes expected by the list's positions.
    const auto check = [&](const QList<GoodsListStruct>& list, const char* after) {
        SCOPED_TRACE(after);
        ASSERT_EQ(size_t(list.size()), expected.size());
        for (qsizetype i = 0; i < list.size(); ++i) ASSERT_EQ(text(list[i]), expected[size_t(i)]) << "tile " << i;
        // The blocks the tiles were given by base are still one block.
        EXPECT_TRUE(list[1].describe.sharesWith(base.describe));
        // Place 1 and the middle hold tiles made from base at each check; the default tile added
        // at the end is not looked at here.
        EXPECT_TRUE(list[list.size() / 2].thumb.sharesWith(list[1].thumb));
    };
    check(tiles, "grown one by one");
    tiles.insert(10, tile(-1));
    expected.insert(expected.begin() + 10, text(tile(-1)));
    tiles.insert(0, 3, tile(-2));
    expected.insert(expected.begin(), 3, text(tile(-2)));
    tiles.prepend(tile(-3));
    expected.insert(expected.begin(), text(tile(-3)));
    check(tiles, "inserted into");
    tiles.removeAt(500);
    expected.erase(expected.begin() + 500);
    tiles.remove(100, 250);
    // QList takes a start and a count, the vector a start and an end: 100 to 350 are the same 250
    // tiles.
    expected.erase(expected.begin() + 100, expected.begin() + 350);
    // Place 7 holds tile 3 by now: tile -3 is in front, then three copies of tile -2, then tiles
    // 0, 1, 2 and 3. Its text is compared before the matching entry is erased.
    GoodsListStruct taken = tiles.takeAt(7);
    EXPECT_EQ(text(taken), expected[7]);
    expected.erase(expected.begin() + 7);
    tiles.removeFirst();
    expected.erase(expected.begin());
    check(tiles, "removed from");
    tiles.move(2, 900);
    // The same move on the vector: the entry at 2 goes to 900 and those from 3 to 900 each step
    // down by one. The end is 901 because it is exclusive.
    std::rotate(expected.begin() + 2, expected.begin() + 3, expected.begin() + 901);
    tiles.swapItemsAt(0, 1000);
    std::swap(expected[0], expected[1000]);
    check(tiles, "moved within");
    const QList<GoodsListStruct> copy = tiles;  // shared until one changes
    tiles[3].name = u"改"_s;  // detaches: the copy keeps its tiles
    // Held back from expected for now, because the check of copy still needs the old text at place
    // 3.
    const std::string changed = text(tiles[3]);
    tiles.squeeze();
    // Asks for three times the size after the spare room was given up, so the tiles have to move
    // to a new block while copy keeps the old one.
    tiles.reserve(tiles.size() * 3);
    check(copy, "copied, the original detached");
    expected[3] = changed;
    check(tiles, "detached, squeezed and grown");
    // Detaching copies the tiles but not the characters of their strings. Place 5 was not renamed,
    // so both lists still refer to the same text.
    EXPECT_TRUE(copy[5].name.isSharedWith(tiles[5].name));
    // Two default tiles are added and one is dropped again, so one remains at the end and must
    // read like a GoodsListStruct made in code.
    tiles.resize(tiles.size() + 2);
    expected.push_back(text(GoodsListStruct{}));
    expected.push_back(text(GoodsListStruct{}));
    tiles.resize(tiles.size() - 1);
    expected.pop_back();
    check(tiles, "resized");
}

// Goods must be present and a map: a missing one is reported by GoodsBatchResp, a null one by
// GoodsDetailModel. A code of 0.0 is written as the integer 0.
TEST(GoodsDetailBatchModel, edge_cases) {
    test::expectEdgeCases("GoodsDetailBatchModel", readWrite<GoodsDetailBatchModel>, {
        {"goodsList/1/goods", kRemove, "GoodsDetailBatchModel.goodsList: [1]: GoodsBatchResp.goods: missing", nullptr},
        {"goodsList/1/goods", "null",
         "GoodsDetailBatchModel.goodsList: [1]: GoodsBatchResp.goods: GoodsDetailModel: expected Map, found null", nullptr},
        {"goodsList/0/code", "0.0", nullptr, "0"},
    });
}

// The newcomer block of a bag line is lenient too, and its fallback has a third key,
// unitNewcomerActivityPrice, written as null. The line's memberPrice and the answer's count are
// required.
TEST(CartgoodsCheckModel, edge_cases) {
    test::expectEdgeCases("CartgoodsCheckModel", readWrite<CartgoodsCheckModel>, {
        {"list/0/newcomerActivity", "true", nullptr,
         R"({"newcomerPrice":0.0,"newcomerUsable":false,"unitNewcomerActivityPrice":null})"},
        {"list/0/memberPrice", kRemove, "CartgoodsCheckModel.list: [0]: GoodsCartStruct.memberPrice: missing", nullptr},
        {"count", kRemove, "CartgoodsCheckModel.count: missing", nullptr},
    });
}
