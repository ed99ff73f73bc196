// The settings and shared answer models against their golden answers.
#include "model_fixtures.h"
#include "request/models/settings_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Checks the settings models, and a few small answer models, in both directions: JSON read into a
// model and the model written back. Most tests hand a fixture name and a readWrite codec to the
// shared helpers, which make the edits and compare the outcome. GeneralSettingInterfaceModel
// stands apart because its writer gives back less than its reader checks, so its output is spelled
// out in full. The temporary goods setting also has a rule of its own, enabledForStore, which is
// tested on models built by hand and on one read from JSON.
TEST(SettingsModels, golden_answers_round_trip) {
    test::expectRoundTrip("GoodsSettingInterface", readWrite<GoodsSettingInterface>);
    test::expectRoundTrip("CheckstandTemporaryGoodsSettingSetReq", readWrite<CheckstandTemporaryGoodsSettingSetReq>);
    test::expectRoundTrip("PriceSmallSettingInterfaceModel", readWrite<PriceSmallSettingInterfaceModel>);
    test::expectRoundTrip("BrandExpressListResp", readWrite<BrandExpressListResp>);
    test::expectRoundTrip("CustomerInfoInterface", readWrite<CustomerInfoInterface>);
    test::expectRoundTrip("OrderGoodsBookingOrderCountResp", readWrite<OrderGoodsBookingOrderCountResp>);
    test::expectRoundTrip("FileUploadResp", readWrite<FileUploadResp>);
}

TEST(GeneralSettingInterfaceModel, keeps_what_the_application_uses_and_writes_it_in_order) {
    // The fixture is not put through expectRoundTrip, since several of its keys are validated and
    // then dropped. The tests below compare chosen fields first and then the whole written text.
    auto general = GeneralSettingInterfaceModel::fromJson(test::loadFixture("GeneralSettingInterfaceModel"));
    ASSERT_TRUE(general) << general.error().message.toStdString();
    // The currency, refund and register parts are optional and reached with an arrow, while the
    // order part is required and held directly. The arrow is valid only when the part was read, so
    // the fixture must keep these parts.
    EXPECT_EQ(general->currencySetting->currencySymbol, u"$");
    EXPECT_EQ(general->orderSetting.eatInRemark, (QList<QString>{QStringLiteral("少辣"), QStringLiteral("不要香菜")}));
    EXPECT_EQ(general->refundSetting->cashierAccountAuth, true);
    // In the text below, a part that was read but has nothing to keep is written as {}, as with
    // "pickupCodeSetting" and "shareSetting". A part that was absent is written as null instead,
    // so the two cases stay apart in the output.
    EXPECT_EQ(general->registerSetting->mobileVerify, true);
    // Validated keys are not kept, so the writer leaves them out.
    EXPECT_EQ(test::written(general->toJson()),
              R"({"currencySetting":{"currencySymbol":"$","currencyType":1},)"
              R"("goodsSetting":{"brandSync":1,"channelGoodsData":[1,2],"defaultSearch":"奶茶","hostSearch":["奶茶","咖啡"],)"
              R"("openDefaultSearch":true,"openHostSearch":true,"openLike":false,"openSearch":true,"shareDescType":1,)"
              R"("shareDivPrefix":"好物推荐","showSellOut":true},)"
              R"("orderSetting":{"eatInRemark":["少辣","不要香菜"],"eatInRemarkOpen":true,"orderGoodsRemarkOpen":true,)"
              R"("orderGoodsRemarkDefault":"去冰","orderGoodsRemark":["去冰","少糖"]},)"
              R"("pickupCodeSetting":{},"refundSetting":{"cashierAccountAuth":true},"shareSetting":{},)"
              R"("registerSetting":{"mobileVerify":true}})");
}

TEST(GeneralSettingInterfaceModel, edge_cases) {
    // Each row is one edit of the same fixture. A written value of kAbsent with no error means the
    // key was accepted and then left out, as for "bookSelfFinishTime" 30.5. The same key as text
    // fails, so leaving a key out of the writer does not free it from the type check.
    // "hoppingCodeStore" shows a third case: it may be missing, but when it is there its entries
    // must be ints. Errors start at the outer model and name the part before the key that failed.
    test::expectEdgeCases("GeneralSettingInterfaceModel", readWrite<GeneralSettingInterfaceModel>, {
        // Only the order settings are required; each other part may be missing.
        {"orderSetting", kRemove, "GeneralSettingInterfaceModel.orderSetting: missing", nullptr},
        {"currencySetting", kRemove, nullptr, "null"},
        {"goodsSetting", "null", nullptr, "null"},
        {"pickupCodeSetting", kRemove, nullptr, "null"},
        {"refundSetting", kRemove, nullptr, "null"},
        {"shareSetting", "null", nullptr, "null"},
        {"registerSetting", kRemove, nullptr, "null"},
        // A validated key fails the read although nothing keeps it.
        {"refundSetting/uploadVoucherNum", kRemove,
         "GeneralSettingInterfaceModel.refundSetting: RefundSettingModel.uploadVoucherNum: missing", nullptr},
        {"refundSetting/refundOpen", "1",
         "GeneralSettingInterfaceModel.refundSetting: RefundSettingModel.refundOpen: expected bool, found int", nullptr},
        {"orderSetting/bookSelfFinishTime", "30.5", nullptr, kAbsent},
        {"orderSetting/bookSelfFinishTime", R"("30")",
         "GeneralSettingInterfaceModel.orderSetting: OrderSettingModel.bookSelfFinishTime: expected int, found String", nullptr},
        {"orderSetting/takeoutRemark", kRemove,
         "GeneralSettingInterfaceModel.orderSetting: OrderSettingModel.takeoutRemark: missing", nullptr},
        {"orderSetting/eatInRemark/0", "null",
         "GeneralSettingInterfaceModel.orderSetting: OrderSettingModel.eatInRemark: [0]: expected String, found null", nullptr},
        {"orderSetting/orderGoodsRemark", kRemove, nullptr, "null"},
        {"orderSetting/orderGoodsRemarkOpen", "null", nullptr, "null"},
        {"pickupCodeSetting/stopCode", kRemove,
         "GeneralSettingInterfaceModel.pickupCodeSetting: PickupCodeSettingModel.stopCode: missing", nullptr},
        {"pickupCodeSetting/hoppingCodeStore", kRemove, nullptr, kAbsent},
        {"pickupCodeSetting/hoppingCodeStore/0", R"("101")",
         "GeneralSettingInterfaceModel.pickupCodeSetting: PickupCodeSettingModel.hoppingCodeStore: [0]: expected int, found String", nullptr},
        {"pickupCodeSetting/type", kRemove, nullptr, kAbsent},
        {"pickupCodeSetting/type", "true",
         "GeneralSettingInterfaceModel.pickupCodeSetting: PickupCodeSettingModel.type: expected int, found bool", nullptr},
        {"shareSetting/shareImage", "null",
         "GeneralSettingInterfaceModel.shareSetting: ShareSettingModel.shareImage: expected String, found null", nullptr},
        {"currencySetting/currencyType", kRemove,
         "GeneralSettingInterfaceModel.currencySetting: CurrencySettingModel.currencyType: missing", nullptr},
        {"currencySetting/currencySymbol", kRemove, nullptr, "null"},
        {"registerSetting/mobileVerify", R"("true")",
         "GeneralSettingInterfaceModel.registerSetting: RegisterSettingModel.mobileVerify: expected bool, found String", nullptr},
        {"goodsSetting/hostSearch", kRemove, "GeneralSettingInterfaceModel.goodsSetting: GoodsSettingModel.hostSearch: missing", nullptr},
        {"goodsSetting/brandSync", kRemove, nullptr, "null"},
        {"extra", "1", nullptr, kAbsent},
    });
}

TEST(GoodsSettingInterface, edge_cases) {
    // "shareDescType" is cut and not rounded: 2.99 becomes 2. "data" may be null, but once it is
    // an object its required keys count, so a missing "openLike" fails the whole read. The goods
    // settings are the same model as in the general settings; just the front of the error differs.
    test::expectEdgeCases("GoodsSettingInterface", readWrite<GoodsSettingInterface>, {
        {"data/channelGoodsData", kRemove, nullptr, "null"},
        {"data/shareDescType", "2.99", nullptr, "2"},
        {"data/openLike", kRemove, "GoodsSettingInterface.data: GoodsSettingModel.openLike: missing", nullptr},
        {"data", "null", nullptr, "null"},
        {"msg", kRemove, "GoodsSettingInterface.msg: missing", nullptr},
    });
}

TEST(CheckstandTemporaryGoodsSettingSetReq, edge_cases) {
    // Both lists turn absent or null into an empty list, so the written form no longer shows
    // whether the key was sent. A single text is not wrapped into a list but refused. The list
    // default does not extend to the plain keys: "isOpen" must be sent, and a missing
    // "isTempDishEnabled" stays null.
    test::expectEdgeCases("CheckstandTemporaryGoodsSettingSetReq", readWrite<CheckstandTemporaryGoodsSettingSetReq>, {
        // Absent lists read as empty and go back as [].
        {"storeId", kRemove, nullptr, "[]"},
        {"defaultRemarkArr", kRemove, nullptr, "[]"},
        {"storeId", "null", nullptr, "[]"},
        {"storeId/0", "101.5", nullptr, "101"},
        {"storeId/0", R"("101")", "CheckstandTemporaryGoodsSettingSetReq.storeId: [0]: expected int, found String", nullptr},
        {"defaultRemarkArr", R"("临时菜")", "CheckstandTemporaryGoodsSettingSetReq.defaultRemarkArr: expected List, found String", nullptr},
        {"isTempDishEnabled", kRemove, nullptr, "null"},
        {"isOpen", kRemove, "CheckstandTemporaryGoodsSettingSetReq.isOpen: missing", nullptr},
        {"limitType", R"("2")", "CheckstandTemporaryGoodsSettingSetReq.limitType: expected int, found String", nullptr},
        {"defaultRemark", "null", "CheckstandTemporaryGoodsSettingSetReq.defaultRemark: expected String, found null", nullptr},
    });
}

TEST(CheckstandTemporaryGoodsSettingSetReq, covers_the_store_by_limit_type) {
    // One setting and the answer expected for store 42, the store asked about in every row.
    struct Case {
        bool isOpen;
        qint64 limitType;
        QList<qint64> storeId;
        bool enabled;
    };
    // Type 1 covers every store and ignores the list, so {7} still covers 42. Type 2 covers the
    // listed stores and type 3 the ones not listed: with {5}, store 42 is out under type 2 and in
    // under type 3. An empty list therefore means no store for type 2 and every store for type 3.
    // When isOpen is false the answer is false whatever the type and list say.
    const Case cases[] = {
        {true, 1, {}, true},
        {true, 1, {7}, true},
        {true, 2, {}, false},
        {true, 2, {5, 42}, true},
        {true, 2, {5}, false},
        {true, 3, {}, true},
        {true, 3, {42}, false},
        {true, 3, {5}, true},
        {true, 0, {42}, false},  // an unknown type covers no store
        {true, 4, {}, false},
        {false, 1, {}, false},
        {false, 2, {42}, false},
        {false, 3, {}, false},
    };
    for (const Case& c : cases) {
        // A new setting is made for each row, so no list or type is carried over from the row
        // before.
        CheckstandTemporaryGoodsSettingSetReq s;
        s.isOpen = c.isOpen;
        s.limitType = c.limitType;
        s.storeId = c.storeId;
        // The failure text shows the length of the list and not its ids, so look up the row by
        // type and length together.
        EXPECT_EQ(s.enabledForStore(42), c.enabled) << c.isOpen << " " << c.limitType << " " << c.storeId.size();
    }
    // Written back after a read without the lists, both go out as [].
    auto read = CheckstandTemporaryGoodsSettingSetReq::fromJson(
        test::parseJson(R"({"defaultRemark": "", "isOpen": true, "limitType": 3, "remarkOpen": false})"));
    // The model is used through the arrow from here on, which needs a successful read.
    ASSERT_TRUE(read);
    // The absent list was read as empty, and type 3 with no store listed shuts none out, so 42 is
    // covered.
    EXPECT_TRUE(read->enabledForStore(42));
    // The reader does not work this field out: a missing "isTempDishEnabled" is left empty. A
    // caller has to ask enabledForStore for a given store and put the answer in, as is done here,
    // before the model is written.
    read->isTempDishEnabled = read->enabledForStore(42);
    EXPECT_EQ(test::written(read->toJson()),
              R"({"defaultRemark":"","defaultRemarkArr":[],"isOpen":true,"limitType":3,"remarkOpen":false,"storeId":[],"isTempDishEnabled":true})");
}

TEST(SharedAnswers, edge_cases) {
    // "open" has no default, so neither a missing key nor null may pass as false.
    test::expectEdgeCases("PriceSmallSettingInterfaceModel", readWrite<PriceSmallSettingInterfaceModel>, {
        {"open", kRemove, "PriceSmallSettingInterfaceModel.open: missing", nullptr},
        {"open", "null", "PriceSmallSettingInterfaceModel.open: expected bool, found null", nullptr},
    });
    // An error in one entry fails the whole list; entries are not skipped. The index in the
    // message counts from 0, so [1] is the second entry.
    test::expectEdgeCases("BrandExpressListResp", readWrite<BrandExpressListResp>, {
        {"list", kRemove, "BrandExpressListResp.list: missing", nullptr},
        {"list/1/id", kRemove, "BrandExpressListResp.list: [1]: BrandExpressListItem.id: missing", nullptr},
        {"list/0/code", "1", "BrandExpressListResp.list: [0]: BrandExpressListItem.code: expected String, found int", nullptr},
        {"list/0/id", "1.9", nullptr, "1"},
    });
    // The envelope may come without "data", but a "data" object has to be complete. Removing
    // "phone" fails while removing the whole object reads and is written as null.
    test::expectEdgeCases("CustomerInfoInterface", readWrite<CustomerInfoInterface>, {
        {"data/phone", kRemove, "CustomerInfoInterface.data: CustomerInfoModel.phone: missing", nullptr},
        {"data/image", "null", "CustomerInfoInterface.data: CustomerInfoModel.image: expected String, found null", nullptr},
        {"data", kRemove, nullptr, "null"},
    });
    // A count of 12.9 is cut to 12. The same number as text is refused and not parsed.
    test::expectEdgeCases("OrderGoodsBookingOrderCountResp", readWrite<OrderGoodsBookingOrderCountResp>, {
        {"count", "12.9", nullptr, "12"},
        {"count", R"("12")", "OrderGoodsBookingOrderCountResp.count: expected int, found String", nullptr},
        {"count", kRemove, "OrderGoodsBookingOrderCountResp.count: missing", nullptr},
    });
    // Whole reals are accepted for the sizes, so a width of 640.0 is written as 640. "url" and
    // "ext" are plain required texts, for which neither absence nor null will do.
    test::expectEdgeCases("FileUploadResp", readWrite<FileUploadResp>, {
        {"size", R"("20480")", "FileUploadResp.size: expected int, found String", nullptr},
        {"width", "640.0", nullptr, "640"},
        {"url", kRemove, "FileUploadResp.url: missing", nullptr},
        {"ext", "null", "FileUploadResp.ext: expected String, found null", nullptr},
    });
}
