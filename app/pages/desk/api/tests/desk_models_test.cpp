// The desk records read strictly, write in the back-end's key order and copy
// through JSON unchanged; the operations' bodies carry their nulls.
#include "pages/desk/api/desk_models.h"
#include "pages/desk/api/desk_requests.h"
#include "pages/desk/models/desk_service_fee_models.h"
#include "pages/settlement/apis/service_fee_models.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// A parse failure is a non-fatal expectation that prints the text, and the caller goes on with an
// empty Json, so one bad literal fails the test without ending it. The text may be any JSON value,
// not just an object: the key-rule table passes bare values such as 2.0 and null.
Json deskModelsJson(const char* text) {
    Result<Json> j = Json::parse(QByteArray(text));
    EXPECT_TRUE(j) << text;
    return j ? *j : Json();
}

std::string deskModelsText(const Json& j) { return Json::write(j).toStdString(); }

// The writer test compares its output with this text byte for byte, so key order, spacing and
// number format all count here. The nullable fields all hold values, which lets a round trip show
// that none is dropped. The list test also searches for the title pair literally.
const char* kDeskItem =
    R"({"deskOrderId":11,"diningNum":3,"floorName":2,"holdNum":6,"id":5,"name":"Hall","orderGoodsNum":4,)"
    R"("price":88.5,"refundGoodsNum":1,"state":2,"isMerge":1,"title":"A5","forbid":false,"mergeDeskAimOrderId":12,)"
    R"("mergeDeskAimDeskId":6,"mergeDeskAimTitle":"A6","mergeDeskFromTitle":"A4","isPreOrder":true,"preOrderCartId":"c1"})";

// Nullable keys are spelled out as null and most flags already hold the value the reader falls
// back to. The dish line test relies on that: it removes a key and expects the same text back. Of
// the keys it removes, only md5 has a value, m1, that differs from its default.
const char* kGoodsItem =
    R"({"attrStruct":[],"goodsName":"Tea","goodsThumb":"t.png","goodsType":0,"id":31,"ingredientStruct":[],"num":2,)"
    R"("weightValue":0.0,"weightUnitText":"","specName":"Cup","remark":"","state":0,"subCartItem":null,)"
    R"("totalPrice":12.0,"notJoinDiscountPrice":0.0,"discountInfo":null,"uuid":"u-1","md5":"m1","unit":"",)"
    R"("isTempGoods":0,"isTimePriceGoods":0,"saleMethod":0,"waitCall":0,"cashierDiscount":null,)"
    R"("tiktokDiscount":null,"meituanDiscount":null})";

// The order leaves out cashierDiscountGoods, depositInfo and its own remark on purpose, so the
// order test can see what absent keys become. The remark inside addGoodsOrder belongs to the
// nested record. The dish text goes in at the single %1.
QString deskOrderText() {
    return QStringLiteral(
               R"({"addGoodsOrder":[{"addGoods":[%1],"createTime":"2026-12-17 12:00:00","orderMemberType":0,"remark":"","id":7}],)"
               R"("allGoodsNum":2,"areaInfo":{"floorName":1,"id":3,"name":"Hall"},)"
               R"("createTime":"2026-12-17 11:58:00","payTime":"","deskInfo":{"holdNum":4,"id":5,"name":"A5"},)"
               R"("deskOrderId":11,"diningNum":3,"discountPrice":0,"goodsPrice":12,"limitAreaState":0,"memberId":0,)"
               R"("orderGoodsNum":2,"orderId":0,"orderNo":"","payPrice":12,"refundGoodsNum":0,)"
               R"("refundRuleEatinRefundDishes":1,"sellPrice":12,"servicePrice":0,"state":2,"waitCallNum":0})")
        .arg(QString::fromLatin1(kGoodsItem));
}

}  // namespace

TEST(DeskModels, a_desk_record_round_trips_in_the_writer_order) {
    auto desk = AssistantDeskItem::fromJson(deskModelsJson(kDeskItem));
    ASSERT_TRUE(desk) << desk.error().message.toStdString();
    // Comparing raw text rather than parsed values makes a moved key or a changed number format
    // fail. The error text in the line above is only evaluated when the assertion fails, so
    // calling error() there is never done on a good result.
    EXPECT_EQ(json::toText(*desk).toStdString(), kDeskItem);

    // Empty merge fields, forbid, isPreOrder and preOrderCartId come back empty, not false or 0.
    const AssistantDeskItem none = AssistantDeskItem::none();
    // The equality check alone would pass if none() itself held false or 0, because the copy would
    // hold the same. The has_value checks close that gap: for forbid, no value and false are
    // different states.
    auto copy = json::copy(none);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, none);
    EXPECT_FALSE(copy->forbid.has_value());
    EXPECT_FALSE(copy->isPreOrder.has_value());
    EXPECT_FALSE(copy->mergeDeskAimDeskId.has_value());
    // Plain fields are written as 0 or an empty string and optional ones as null; no key is left
    // out. The price shows as 0.0, not 0, because it is a real number.
    EXPECT_EQ(json::toText(none).toStdString(),
              R"({"deskOrderId":0,"diningNum":0,"floorName":0,"holdNum":0,"id":0,"name":"","orderGoodsNum":0,)"
              R"("price":0.0,"refundGoodsNum":0,"state":0,"isMerge":null,"title":"","forbid":null,)"
              R"("mergeDeskAimOrderId":null,"mergeDeskAimDeskId":null,"mergeDeskAimTitle":null,)"
              R"("mergeDeskFromTitle":null,"isPreOrder":null,"preOrderCartId":null})");
}

TEST(DeskModels, desk_record_reading_follows_the_key_rules) {
    // Each row changes one key of the good desk record. The value is itself JSON text, so 5
    // without inner quotes is a number and "\"5\"" is a string.
    struct Case {
        const char* what;
        const char* key;
        const char* value;  // nullptr: the key removed
        bool reads;
        // Left empty in rows that must not read. Calling an empty std::function throws, so the
        // loop tests it before use.
        std::function<void(const AssistantDeskItem&)> check;
    };
    // Numbers pass between whole and real: 2.0 gives floor 2, 3.9 is cut to 3 rather than rounded
    // to 4, and 12 gives a price of 12.0. Other type changes are refused, such as text for a
    // number or 1 for a flag. A missing key is accepted for the optional isMerge but not for
    // title.
    const Case cases[] = {
        {"floor as a real", "floorName", "2.0", true, [](auto& d) { EXPECT_EQ(d.floorName, 2); }},
        {"a fraction is cut", "diningNum", "3.9", true, [](auto& d) { EXPECT_EQ(d.diningNum, 3); }},
        {"price as an integer", "price", "12", true, [](auto& d) { EXPECT_EQ(d.price, 12.0); }},
        {"merged into desk 5", "mergeDeskAimDeskId", "5", true, [](auto& d) { EXPECT_EQ(d.mergeDeskAimDeskId, 5); }},
        {"absent isMerge", "isMerge", nullptr, true, [](auto& d) { EXPECT_FALSE(d.isMerge); }},
        {"title missing", "title", nullptr, false, {}},
        {"id as text", "id", "\"5\"", false, {}},
        {"state null", "state", "null", false, {}},
        {"forbid as a number", "forbid", "1", false, {}},
        {"name as a number", "name", "3", false, {}},
    };
    for (const Case& c : cases) {
        // The record is parsed afresh for each row, so a change made for one row can't reach the
        // next.
        Json j = deskModelsJson(kDeskItem);
        if (c.value) j.set(QString::fromLatin1(c.key), deskModelsJson(c.value));
        else j.remove(QString::fromLatin1(c.key));
        auto d = AssistantDeskItem::fromJson(j);
        // This is an ASSERT, so the first row with the wrong outcome ends the test and later rows
        // do not run.
        ASSERT_EQ(bool(d), c.reads) << c.what;
        if (d && c.check) c.check(*d);
        if (!d) {
            // A refusal must name the key at fault in its message, so that a rejected reply can be
            // traced to one field.
            EXPECT_TRUE(d.error().message.contains(QString::fromLatin1(c.key))) << c.what << ": "
                                                                              << d.error().message.toStdString();
        }
    }
}

// One unreadable desk refuses the whole list; it is not skipped with the others kept. The same
// holds for a bad count in the nested stateList.
TEST(DeskModels, a_desk_list_with_a_broken_desk_is_not_read) {
    const QString good = QStringLiteral(
                             R"({"list":[%1],"stateList":{"all":9,"closed":1,"empty":3,"waitEmpty":1,"waitOrder":2,"waitPay":2},)"
                             R"("noPayDeskNum":4,"diningNum":10,"orderPay":120.5})")
                             .arg(QString::fromLatin1(kDeskItem));
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid while it is parsed. Storing constData() in a variable first would leave it dangling.
    auto list = DeskListForConsole::fromJson(deskModelsJson(good.toUtf8().constData()));
    ASSERT_TRUE(list) << list.error().message.toStdString();
    EXPECT_EQ(list->list.size(), 1);
    EXPECT_EQ(list->stateList.all, 9);
    EXPECT_EQ(list->stateList.closed, 1);
    EXPECT_EQ(list->orderPay, 120.5);

    QString broken = good;
    // The trailing comma goes too, which keeps the text valid JSON, so the refusal comes from the
    // missing title and not from the parser. If the title in kDeskItem changes, this replacement
    // matches nothing and the expectation below fails.
    broken.replace(u"\"title\":\"A5\","_s, QString());
    EXPECT_FALSE(DeskListForConsole::fromJson(deskModelsJson(broken.toUtf8().constData())));
    QString noCounts = good;
    // The key stays and only its type changes, from the number 2 to the text "2".
    noCounts.replace(u"\"waitPay\":2"_s, u"\"waitPay\":\"2\""_s);
    EXPECT_FALSE(DeskListForConsole::fromJson(deskModelsJson(noCounts.toUtf8().constData())));
}

TEST(DeskModels, defaults_of_the_query_and_the_counts) {
    // A query nobody filled in still sends all three keys, with -1 rather than 0 or null for the
    // area and the state.
    EXPECT_EQ(json::toText(DeskListForConsoleReq{}).toStdString(), R"({"areaId":-1,"name":"","state":-1})");
    EXPECT_EQ(json::toText(AssistantStateItem{}).toStdString(),
              R"({"all":0,"closed":0,"empty":0,"waitEmpty":0,"waitOrder":0,"waitPay":0})");
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the initialiser at its commas into more macro arguments.
    EXPECT_EQ(UnSettledDeskInfoStruct{}, (UnSettledDeskInfoStruct{0, 0, 0.0}));
}

TEST(DeskModels, a_desk_order_defaults_its_lists_and_round_trips) {
    auto order = DeskOrderDetail::fromJson(deskModelsJson(deskOrderText().toUtf8().constData()));
    ASSERT_TRUE(order) << order.error().message.toStdString();
    // The two kinds of absent key differ: a list becomes an empty list, while depositInfo and
    // remark become no value. The payTime that was sent as an empty string stays an empty string.
    EXPECT_TRUE(order->cashierDiscountGoods.isEmpty());
    EXPECT_FALSE(order->depositInfo.has_value());
    EXPECT_FALSE(order->remark.has_value());
    EXPECT_EQ(order->payTime, u""_s);
    const std::string text = json::toText(*order).toStdString();
    // Each searched fragment runs on into the next key, so it pins the place of a defaulted key as
    // well as its value. The last one ends with the closing brace, which makes depositInfo the
    // final key.
    EXPECT_NE(text.find(R"("cashierDiscountGoods":[],"createTime")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("saleDouyinVerifySelectedCoupon":[],"saleMeituanVerifySelectedCoupon":[],"sellPrice")"),
              std::string::npos);
    EXPECT_NE(text.find(R"("remark":null,"mergeDeskAimOrderId":null,"isMerge":null,"depositInfo":null})"),
              std::string::npos);
    // The copy is compared with the first written text, not with the input, because the input
    // lacks the defaulted keys. Once the defaults are filled in, another pass must change nothing.
    auto copy = json::copy(*order);
    ASSERT_TRUE(copy);
    EXPECT_EQ(json::toText(*copy).toStdString(), text);

    // The desk detail's desk record from the order.
    const AssistantDeskItem desk = order->toDeskItem();
    // The desk record is put together from two parts of the order. The id 5, seats 4 and title A5
    // come from deskInfo, whose name becomes the title; the name Hall and floor 1 come from
    // areaInfo.
    EXPECT_EQ(desk.id, 5);
    EXPECT_EQ(desk.title, u"A5"_s);
    EXPECT_EQ(desk.name, u"Hall"_s);
    EXPECT_EQ(desk.floorName, 1);
    EXPECT_EQ(desk.holdNum, 4);
    EXPECT_EQ(desk.price, 12.0);
    EXPECT_EQ(desk.state, 2);

    // The empty order marks its ids with -1, unlike AssistantDeskItem::none(), which uses 0. Its
    // remark is an empty string, whereas an order read without that key has no remark at all.
    const DeskOrderDetail empty = DeskOrderDetail::empty();
    EXPECT_EQ(empty.deskOrderId, -1);
    EXPECT_EQ(empty.areaInfo.id, -1);
    EXPECT_EQ(empty.deskInfo.id, -1);
    EXPECT_EQ(empty.refundRuleEatinRefundDishes, 1);
    EXPECT_EQ(empty.remark, u""_s);
    EXPECT_FALSE(empty.depositInfo.has_value());
}

TEST(DeskModels, dish_lines_default_their_flags_but_need_waitCall) {
    // These keys may be missing from a dish line. A key added here must hold its default value in
    // kGoodsItem, or get its own adjustment like md5 below.
    const char* defaulted[] = {"weightValue", "weightUnitText", "remark", "md5", "unit",
                               "isTempGoods", "isTimePriceGoods", "saleMethod"};
    for (const char* key : defaulted) {
        Json j = deskModelsJson(kGoodsItem);
        j.remove(QString::fromLatin1(key));
        auto line = AssistantAddGoodsItem::fromJson(j);
        ASSERT_TRUE(line) << key;
        // Written back with the value it took, in its place.
        std::string expected = deskModelsText(deskModelsJson(kGoodsItem));
        // The 10 is the length of the replaced text "md5":"m1", quotes and colon included. The
        // result is an empty md5 in the same position.
        if (std::string(key) == "md5") expected.replace(expected.find(R"("md5":"m1")"), 10, R"("md5":"")");
        EXPECT_EQ(deskModelsText(line->toJson()), expected) << key;
    }
    Json noWait = deskModelsJson(kGoodsItem);
    // The fixture's waitCall is 0, the same as a default would be, yet its absence must refuse the
    // line instead of being filled in.
    noWait.remove(u"waitCall");
    EXPECT_FALSE(AssistantAddGoodsItem::fromJson(noWait));
    // Counts keys, including those holding null, so adding or dropping one in the fixture shows up
    // here.
    EXPECT_EQ(deskModelsJson(kGoodsItem).size(), 26);
}

TEST(DeskModels, a_dish_line_with_its_attached_discounts_and_parts_round_trips) {
    Json j = deskModelsJson(kGoodsItem);
    // A dish line's parts are dish lines themselves, read by the same reader. The nested one has a
    // null subCartItem, which ends the recursion.
    j.set(u"subCartItem"_s, Json::array({deskModelsJson(kGoodsItem)}));
    // discountInfo is a list of discounts, while cashierDiscount is a single object. The second
    // also has null for color and name, so both the filled and the null form pass through the
    // copy.
    j.set(u"discountInfo"_s,
          deskModelsJson(R"([{"cashierDiscountId":3,"color":"#f00","discountType":1,"discountValue":90,"goodsNum":1,"md5":"m1","name":"VIP","reason":""}])"));
    j.set(u"cashierDiscount"_s,
          deskModelsJson(R"({"cashierDiscountId":3,"color":null,"discountType":1,"discountValue":9.0,"goodsNum":1,"md5":"m1","name":null,"reason":"r"})"));
    j.set(u"meituanDiscount"_s,
          deskModelsJson(R"({"code":"MT1","md5":"m1","meituanCouponId":4,"title":"T","goodsNum":null,"discountPrice":null,"isOld":null,"numForCheckout":null})"));
    auto line = AssistantAddGoodsItem::fromJson(j);
    ASSERT_TRUE(line) << line.error().message.toStdString();
    auto copy = json::copy(*line);
    ASSERT_TRUE(copy);
    EXPECT_EQ(json::toText(*copy), json::toText(*line));
    // Presence and size are asserted before anything is dereferenced, since reading an empty
    // optional is undefined behaviour.
    ASSERT_TRUE(copy->subCartItem && copy->subCartItem->size() == 1);
    ASSERT_TRUE(copy->cashierDiscount);
    EXPECT_EQ(copy->cashierDiscount->reason, u"r"_s);
    ASSERT_TRUE(copy->meituanDiscount);
    EXPECT_EQ(copy->meituanDiscount->code, u"MT1"_s);
}

TEST(DeskRequests, bodies_write_their_keys_in_order_with_nulls) {
    DeskOrderAddReq discountSave;
    discountSave.deskId = 5;
    // An empty list that is set is written as [], and a list left unset as null. This request has
    // both: cashierDiscountJoinGoods gives [] and the untouched cashierDiscountJoinOrder gives
    // null.
    discountSave.cashierDiscountJoinGoods = QList<AssistantCashierDiscountJoinGoods>{};
    discountSave.saleDouyinVerifySelectedCoupon = QList<TiktokVerifySelectedCoupon>{};
    discountSave.saleMeituanVerifySelectedCoupon = QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>{};

    AssistantSaleMeituanVerifyReqSelectedCouponInfo mt;
    mt.code = u"MT"_s;
    mt.md5 = u"m"_s;
    DeskOrderAddReq twoUses;
    twoUses.deskId = 6;
    // Using a coupon twice is expressed by repeating the entry; numForCheckout stays null in both.
    twoUses.saleMeituanVerifySelectedCoupon = QList{mt, mt};
    twoUses.cashierEquipmentId = u"EQ-1"_s;

    // The values are positional, in the order the body writes them: cash, contact, contactMobile,
    // customPayType, deskOrderId, needPrint, price, remark, sex. Cash goes with a null pay type,
    // the custom deposit with 9. The whole number 50 is written as 50.0.
    DeskDepositSubmitReq cashDeposit{true, u"Li"_s, u"138"_s, std::nullopt, 11, true, 50, u""_s, 1};
    DeskDepositSubmitReq customDeposit{false, u"Li"_s, u"138"_s, 9, 11, false, 50, u"r"_s, 0};

    DeskGoodsRefundReq plainRefund;
    plainRefund.id = 31;
    plainRefund.refundTotal = 2;

    AssistantDeskOrderWaitCallGoods held;
    held.goodsId = 1;
    held.goodsMd5 = u"m"_s;
    held.specId = 2;
    // Only the goods id, spec id and md5 of the held dish reach the body; its other fields are not
    // sent.
    DeskOrderDishesServeReq serve{11, {AssistantDeskOrderStartCook::of(held)}};

    struct Case {
        const char* what;
        // The text is produced while the table is built, so the requests above must be complete by
        // then; later changes would not be seen.
        QByteArray text;
        const char* expected;
    } cases[] = {
        {"discount save", json::toText(discountSave),
         R"({"cashierDiscountJoinGoods":[],"cashierDiscountJoinOrder":null,"deskId":5,"orderGoodsRemark":null,"remark":"",)"
         R"("saleDouyinVerifySelectedCoupon":[],"saleMeituanVerifySelectedCoupon":[],"cashierEquipmentId":null,"goodsPrinter":null})"},
        {"a coupon for two uses goes twice", json::toText(twoUses),
         R"({"cashierDiscountJoinGoods":null,"cashierDiscountJoinOrder":null,"deskId":6,"orderGoodsRemark":null,"remark":"",)"
         R"("saleDouyinVerifySelectedCoupon":null,"saleMeituanVerifySelectedCoupon":[)"
         R"({"code":"MT","md5":"m","meituanCouponId":0,"title":"","goodsNum":null,"discountPrice":null,"isOld":null,"numForCheckout":null},)"
         R"({"code":"MT","md5":"m","meituanCouponId":0,"title":"","goodsNum":null,"discountPrice":null,"isOld":null,"numForCheckout":null}],)"
         R"("cashierEquipmentId":"EQ-1","goodsPrinter":null})"},
        {"cash deposit", json::toText(cashDeposit),
         R"({"cash":true,"contact":"Li","contactMobile":"138","customPayType":null,"deskOrderId":11,"needPrint":true,"price":50.0,"remark":"","sex":1})"},
        {"custom pay type deposit", json::toText(customDeposit),
         R"({"cash":false,"contact":"Li","contactMobile":"138","customPayType":9,"deskOrderId":11,"needPrint":false,"price":50.0,"remark":"r","sex":0})"},
        {"a return without discounts", json::toText(plainRefund),
         R"({"id":31,"print":true,"refundRemark":"","refundTotal":2,"refundType":0,"refundGoodsDiscount":null,)"
         R"("refundGoodsDouyinCoupon":null,"refundGoodsMeituanCoupon":null})"},
        {"dish move", json::toText(DeskOrderDishTransformReq{6, 11, 7, {31, 32}}),
         R"({"deskId":6,"deskOrderId":11,"dishId":7,"ids":[31,32]})"},
        {"serving held dishes", json::toText(serve), R"({"deskOrderId":11,"goods":[{"goodsId":1,"specId":2,"goodsMd5":"m"}]})"},
        {"payment query", json::toText(DeskDepositPaymentQueryReq{42, false}), R"({"orderId":42,"isQuery":false})"},
        {"fresh return", json::toText(DeskGoodsRefundReq{}),
         R"({"id":0,"print":true,"refundRemark":"","refundTotal":0,"refundType":0,"refundGoodsDiscount":null,)"
         R"("refundGoodsDouyinCoupon":null,"refundGoodsMeituanCoupon":null})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text.toStdString(), c.expected) << c.what;
}

TEST(DeskRequests, answers_read_by_the_rules) {
    struct Case {
        const char* what;
        std::function<bool()> reads;
        bool expected;
    } cases[] = {
        {"deposit submit without orderId", [] {
             // True only if the empty object reads and orderId has no value, so a reader that
             // filled in 0 would fail the row.
             auto r = DeskDepositSubmitResp::fromJson(deskModelsJson("{}"));
             return r && !r->orderId;
         }, true},
        {"payment query without payFinish", [] { return bool(DeskDepositPaymentQueryResp::fromJson(deskModelsJson("{}"))); }, true},
        {"held dish without subCartItem", [] {
             // The next row differs only in having an empty subCartItem, which shows that the key
             // itself is required while an empty list is fine.
             return bool(DeskOrderHoldOnDishes::fromJson(deskModelsJson(
                 R"({"waitCallGoods":[{"attrStruct":[],"goodsId":1,"goodsMd5":"m","goodsName":"n","goodsNum":1,"goodsType":0,"ingredientStruct":[],"specId":2,"specName":"s","totalPrice":3}]})")));
         }, false},
        {"held dish with empty parts", [] {
             return bool(DeskOrderHoldOnDishes::fromJson(deskModelsJson(
                 R"({"waitCallGoods":[{"attrStruct":[],"goodsId":1,"goodsMd5":"m","goodsName":"n","goodsNum":1,"goodsType":0,"ingredientStruct":[],"specId":2,"specName":"s","subCartItem":[],"totalPrice":3}]})")));
         }, true},
        {"remark list with a number", [] {
             // One entry of the wrong type refuses the whole configuration, not just that entry.
             return bool(DeskRemarkConfig::fromJson(deskModelsJson(R"({"openDeskRemark":["a",1],"deskClearRemark":[],"refundGoodsRemark":[]})")));
         }, false},
        {"remark config missing a list", [] {
             return bool(DeskRemarkConfig::fromJson(deskModelsJson(R"({"openDeskRemark":[],"deskClearRemark":[]})")));
         }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.reads(), c.expected) << c.what;

    DeskOrderHoldOnDishes held;
    // A dish that was never filled in writes its parts as an empty list, so the key the reader
    // insists on is present. indexOf gives -1 when the text is not found.
    held.waitCallGoods.append(AssistantDeskOrderWaitCallGoods{});
    EXPECT_NE(json::toText(held).indexOf("\"subCartItem\":[]"), -1);
}
