// The cart line: golden line with set-meal parts, the lenient newcomer block
// and its normaliser, read defaults and failures.
#include "model_fixtures.h"
#include "pages/checkstand/models/goods_cart_struct.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

// The count is taken from a default-constructed line, so it holds only if unset fields are written
// too. Adding or removing a key of the record means changing the 73 here and in the name.
TEST(GoodsCartStruct, golden_line_round_trips_with_all_73_keys) {
    test::expectRoundTrip("GoodsCartStruct", readWrite<GoodsCartStruct>);
    const Json written = GoodsCartStruct().toJson();
    EXPECT_EQ(written.size(), 73);
    // Two conditions, because the key has to be there and hold null; a writer that left unset
    // fields out would fail the first one.
    EXPECT_TRUE(written.find(u"isInvalidReverseGoods") && written[u"isInvalidReverseGoods"].isNull());
    // The member is called number, but its JSON key is "num". Writing it under the member's name
    // would break the format.
    EXPECT_TRUE(written.find(u"num") && !written.find(u"number"));
    EXPECT_EQ(test::written(GoodsCartExtra().toJson()), R"({"id":0,"parentId":null,"name":"","num":0,"price":null})");
}

TEST(GoodsCartStruct, reads_every_part_of_the_golden_line) {
    auto line = GoodsCartStruct::fromJson(test::loadFixture("GoodsCartStruct"));
    ASSERT_TRUE(line) << line.error().message.toStdString();
    // 2^53 is 9007199254740992, and a double cannot hold the next integer, so a reader going
    // through double would give an id that is one too small.
    EXPECT_EQ(line->id, 9007199254740993LL);  // above 2^53: from the number text, not a double
    EXPECT_EQ(line->number, 2);
    EXPECT_EQ(line->ingredientStruct->at(0).number, 2);
    // The size is asserted first because the next line reads index 1.
    ASSERT_EQ(line->subCartItem->size(), 2);
    EXPECT_EQ(line->subCartItem->at(1).collocationType, 2);
    EXPECT_EQ(line->reqParams->at(3).first, u"price");  // the request map keeps its order
    EXPECT_EQ(line->goodsCashDiscountInfo->selectedDiscount->id, 31);
    // 8589934592 is 2^33, so this id would not survive a 32-bit integer.
    EXPECT_EQ(line->meituanCouponInfo->meituanCouponId, 8589934592LL);
    EXPECT_EQ(line->isInvalidReverseGoods, 1);
    EXPECT_EQ(line->newcomerActivity.unitNewcomerActivityPrice, 12.5);
}

TEST(GoodsCartStruct, newcomer_block_is_lenient_in_the_line_and_its_parts) {
    // This is the written form of a block that gave nothing usable: price 0.0, not usable, and a
    // unit price of null rather than 0.0.
    const char* const empty = R"({"newcomerPrice":0.0,"newcomerUsable":false,"unitNewcomerActivityPrice":null})";
    for (const char* at : {"newcomerActivity", "subCartItem/1/newcomerActivity"}) {
        // The cases hold bare pointers into this string, so it must outlive the call to
        // expectEdgeCases.
        const std::string path = at;
        // Each row gives the path, the replacement JSON, the expected error or null, and the
        // expected written value. No row expects an error. Numeric strings are trimmed and parsed,
        // so " 12.50 " gives 12.5 and "8" gives 8.0, while "abc" falls back to 0.0 and "x" to
        // null. The flag takes a real bool: neither 1 nor "true" sets it. Bad fields fall back one
        // by one, so "8" is kept beside a bad price.
        test::expectEdgeCases("GoodsCartStruct", readWrite<GoodsCartStruct>, {
            {path.c_str(), kRemove, nullptr, empty},
            {path.c_str(), "null", nullptr, empty},
            {path.c_str(), "12", nullptr, empty},
            {path.c_str(), "[12]", nullptr, empty},
            {path.c_str(), R"({"newcomerPrice":" 12.50 ","newcomerUsable":true})", nullptr,
             R"({"newcomerPrice":12.5,"newcomerUsable":true,"unitNewcomerActivityPrice":null})"},
            {path.c_str(), R"({"newcomerPrice":"","newcomerUsable":1,"unitNewcomerActivityPrice":"x"})",
             nullptr, empty},
            {path.c_str(), R"({"newcomerPrice":"abc","newcomerUsable":"true","unitNewcomerActivityPrice":"8"})", nullptr,
             R"({"newcomerPrice":0.0,"newcomerUsable":false,"unitNewcomerActivityPrice":8.0})"},
        });
    }
}

// The normaliser works on raw JSON before any record is read. The checks cover its output, its
// untouched input, and its agreement with GoodsCartStruct::fromJson.
TEST(GoodsCartStruct, normaliser_copies_and_never_changes_its_input) {
    // The line's own block mixes an unparseable unit price, an unknown key, a price given as a
    // string and keys out of order. The block of part 0 is not an object at all.
    const Json line = test::edited(
        test::edited(test::loadFixture("GoodsCartStruct"), QStringLiteral("newcomerActivity"),
                     test::parseJson(R"({"unitNewcomerActivityPrice":"no","newcomerUsable":true,"x":1,"newcomerPrice":"3"})")),
        QStringLiteral("subCartItem/0/newcomerActivity"), Json(QStringLiteral("broken")));
    // The bytes are kept from before the call, so a write into storage shared with the input would
    // show in the comparison after it.
    const QByteArray before = Json::write(line);
    const Json out = cartJsonWithNewcomerDefaults(line);
    EXPECT_EQ(Json::write(line), before);
    // "3" becomes 3.0, the unknown x is dropped and the price moves to the front. The bad unit
    // price is left out here, whereas a written GoodsCartStruct shows that key as null.
    EXPECT_EQ(test::written(out[u"newcomerActivity"]), R"({"newcomerPrice":3.0,"newcomerUsable":true})");
    EXPECT_EQ(test::written(out[u"subCartItem"].at(0)[u"newcomerActivity"]),
              R"({"newcomerPrice":0.0,"newcomerUsable":false})");
    // The key keeps its place; the rest of the line is untouched.
    EXPECT_EQ(out.toObject().at(21).first, u"newcomerActivity");
    // The original newcomer blocks are put back into a copy of the output. If the text then equals
    // the input's, the normaliser touched nothing else. This relies on set replacing a value
    // without moving its key.
    Json rest = out;
    rest.set(QStringLiteral("newcomerActivity"), line[u"newcomerActivity"]);
    // All parts are restored, not just the edited part 0, because the normaliser may rewrite the
    // block of any part that is an object.
    for (qsizetype i = 0; i < line[u"subCartItem"].size(); ++i)
        rest.find(u"subCartItem")->toArray()[size_t(i)].set(QStringLiteral("newcomerActivity"),
                                                            line[u"subCartItem"].at(i)[u"newcomerActivity"]);
    EXPECT_EQ(Json::write(rest), before);
    // Reading the line is reading its normalised copy.
    auto direct = GoodsCartStruct::fromJson(line);
    // Both results are checked before they are dereferenced. Equal JSON means that a caller may
    // normalise first or not and still get the same record.
    auto normalised = GoodsCartStruct::fromJson(out);
    ASSERT_TRUE(direct && normalised);
    EXPECT_EQ(direct->toJson(), normalised->toJson());
    // Parts that are not objects, and a "subCartItem" that is not a list, stay as they are.
    const Json odd = test::parseJson(R"({"subCartItem":[1,{"a":1}]})");
    // The number 1 stays a number, while the object beside it gains a default block. The line had
    // no block either, so its own is added after the existing key.
    EXPECT_EQ(test::written(cartJsonWithNewcomerDefaults(odd)),
              R"({"subCartItem":[1,{"a":1,"newcomerActivity":{"newcomerPrice":0.0,"newcomerUsable":false}}],)"
              R"("newcomerActivity":{"newcomerPrice":0.0,"newcomerUsable":false}})");
    // The object standing where the list belongs gains no block, but the line around it still
    // does.
    EXPECT_EQ(test::written(cartJsonWithNewcomerDefaults(test::parseJson(R"({"subCartItem":{"a":1}})"))),
              R"({"subCartItem":{"a":1},"newcomerActivity":{"newcomerPrice":0.0,"newcomerUsable":false}})");
    // A value that is not an object comes back as it was, so the normaliser can be given any JSON
    // and leaves refusing it to the reader.
    EXPECT_EQ(test::written(cartJsonWithNewcomerDefaults(Json::array({1}))), "[1]");
}

TEST(GoodsCartStruct, edge_cases) {
    // Reals given for integers are cut toward zero, so 12.9 gives 12 and -1.2 gives -1, and an
    // integer is accepted for a real. Strings are not parsed here, unlike in the newcomer block:
    // "2" for num is an error. Messages build up from the outside in, with the record and key,
    // then the list index, then the nested record and its key, so a change to one reader's wording
    // affects many rows.
    test::expectEdgeCases("GoodsCartStruct", readWrite<GoodsCartStruct>, {
        // Read defaults.
        {"weightValue", kRemove, nullptr, "0.0"},
        {"weightUnit", "null", nullptr, "0"},
        {"unit", kRemove, nullptr, R"("")"},
        {"randomSalt", "null", nullptr, R"("")"},
        {"saleMethod", kRemove, nullptr, "0"},
        {"notJoinDiscountPrice", kRemove, nullptr, "0.0"},
        {"cartId", kRemove, nullptr, "null"},
        {"isInvalidReverseGoods", kRemove, nullptr, "null"},
        {"subCartItem", "null", nullptr, "null"},
        {"reqParams", "{}", nullptr, "{}"},
        // Numbers.
        {"goodsId", "12.0", nullptr, "12"},
        {"goodsId", "12.9", nullptr, "12"},
        {"cateIds", "[3.7, -1.2]", nullptr, "[3,-1]"},
        {"unitPrice", "25", nullptr, "25.0"},
        {"num", R"("2")", "GoodsCartStruct.num: expected int, found String", nullptr},
        {"invalid", "0", "GoodsCartStruct.invalid: expected bool, found int", nullptr},
        {"unknown", "1", nullptr, kAbsent},
        // Strict blocks and nested records.
        {"memberPrice", kRemove, "GoodsCartStruct.memberPrice: missing", nullptr},
        {"ndiscountInfo", "[]", "GoodsCartStruct.ndiscountInfo: GoodsCartNdiscountStruct: expected Map, found List",
         nullptr},
        {"balanceEquity/balanceEquityUsable", kRemove,
         "GoodsCartStruct.balanceEquity: GoodsCartBalanceEquityPriceStruct.balanceEquityUsable: missing", nullptr},
        {"limitedTimeDiscount/join", kRemove, "GoodsCartStruct.limitedTimeDiscount: LimitedTimeDiscount.join: missing",
         nullptr},
        {"subCartItem", R"({"goodsId": 1})", "GoodsCartStruct.subCartItem: expected List, found Map", nullptr},
        {"subCartItem/1", "5", "GoodsCartStruct.subCartItem: [1]: GoodsCartStruct: expected Map, found int", nullptr},
        {"subCartItem/0/memberDayPrice", kRemove, "GoodsCartStruct.subCartItem: [0]: GoodsCartStruct.memberDayPrice: missing",
         nullptr},
        {"attrStruct/0", "701", "GoodsCartStruct.attrStruct: [0]: GoodsCartExtra: expected Map, found int", nullptr},
        {"ingredientStruct/0/num", kRemove,
         "GoodsCartStruct.ingredientStruct: [0]: GoodsCartExtra.num: missing", nullptr},
        {"md5AndNumLsForDiscountMerge/0", "2", "GoodsCartStruct.md5AndNumLsForDiscountMerge: [0]: expected String, found int",
         nullptr},
        {"reqParams", "[]", "GoodsCartStruct.reqParams: expected Map, found List", nullptr},
        {"tiktokCouponInfo/md5", kRemove, "GoodsCartStruct.tiktokCouponInfo: TiktokVerifySelectedCoupon.md5: missing",
         nullptr},
        {"meituanCouponInfo/meituanCouponId", R"("8589934592")",
         "GoodsCartStruct.meituanCouponInfo: AssistantSaleMeituanVerifyReqSelectedCouponInfo.meituanCouponId: "
         "expected int, found String",
         nullptr},
        {"goodsCashDiscountInfo/goodsNum", kRemove,
         "GoodsCartStruct.goodsCashDiscountInfo: AssistantCashierDiscountJoinGoods.goodsNum: missing", nullptr},
    });
}
