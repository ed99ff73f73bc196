// The store and user models against their golden answers and edits of them.
#include "model_fixtures.h"
#include "request/models/store_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::EdgeCase;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Reads the store, user, login and permission answers and writes them back, first as whole
// fixtures and then with one key changed at a time. The expectations separate four treatments of a
// key: required, optional and written as null, filled with a default, and checked without being
// kept. Since models nest, from envelope to data to store to its parts, an error text is built up
// from the outside in. AllStoreListModel is not in the round trip here because its writer drops
// "count"; it has its own test at the end.
TEST(StoreModels, golden_answers_round_trip) {
    test::expectRoundTrip("Store", readWrite<Store>);
    test::expectRoundTrip("StoreInfoInterface", readWrite<StoreInfoInterface>);
    test::expectRoundTrip("UsrInfoInterface", readWrite<UsrInfoInterface>);
    test::expectRoundTrip("PadCashStoreLoginInterface", readWrite<PadCashStoreLoginInterface>);
    test::expectRoundTrip("StorePermInterface", readWrite<StorePermInterface>);
    test::expectRoundTrip("IsSingleStoreModel", readWrite<IsSingleStoreModel>);
}

TEST(StoreModels, golden_store_reads_every_part) {
    auto info = StoreInfoInterface::fromJson(test::loadFixture("StoreInfoInterface"));
    ASSERT_TRUE(info) << info.error().message.toStdString();
    // "data" is optional in the envelope, so a good read alone does not prove that there is a
    // store. This has to hold before the reference below is taken.
    ASSERT_TRUE(info->data);
    // This is a reference into info, so info must stay alive and unchanged while s is used.
    const Store& s = info->data->store;
    // 2^53 is 9007199254740992, and this id is one more. A double cannot hold it and would give
    // the even neighbour, ending in 992, so a detour through a real number shows up as a wrong id.
    EXPECT_EQ(s.id, 9007199254740993LL);  // above 2^53: never through a double
    EXPECT_EQ(s.name, u"文三路店");
    // Coordinates are compared with the small tolerance of EXPECT_DOUBLE_EQ and not bit for bit.
    EXPECT_DOUBLE_EQ(s.addressLng, 120.15515);
    EXPECT_TRUE(s.storePerm.modifyStoreGoods);
    ASSERT_TRUE(s.tags);
    // Three entries are expected although the middle one is null. The reader keeps the empty
    // place, so the third tag is still at index 2; dropping nulls would shift the entries after
    // them.
    ASSERT_EQ(s.tags->size(), 3);
    EXPECT_FALSE(s.tags->at(1));
    EXPECT_EQ(s.tags->at(2)->name, u"外卖");
    // Two optional levels are opened in the lines below, and both are checked first, the outer one
    // before the inner one.
    ASSERT_TRUE(s.openingHours && s.openingHours->everyDayTimeSlot);
    // Null can stand at two depths of this list: for one end of a slot, as here, or for the slot
    // as a whole, as in the next line. An end must not be read before its slot is known to be
    // there.
    EXPECT_FALSE(s.openingHours->everyDayTimeSlot->at(1)->at(1));  // ["17:00", null]
    EXPECT_FALSE(s.openingHours->everyDayTimeSlot->at(2));          // null slot
    EXPECT_TRUE(s.openingHours->everyDayTimeSlotNew->at(0).endNext);
    EXPECT_EQ(s.handoverOpenRemind, 1);
    EXPECT_TRUE(s.memberMiniProgram);
    EXPECT_EQ(s.memberMiniProgramVersion, u"1.61.0");
    // "depositOpen" occurs twice with different kinds: an int beside the store and a bool inside
    // it. Each is read from its own key, and neither is derived from the other.
    EXPECT_EQ(info->data->depositOpen, 1);
    EXPECT_EQ(s.depositOpen, true);
}

TEST(Store, edge_cases) {
    // Each row changes one key of the fixture, so a row's error comes from that edit alone. A
    // default is written out like a sent value: after a missing "orderType" the output holds 0,
    // and the two can no longer be told apart. In the nested rows the path in the first column and
    // the error text run in parallel: "tags/0/id" fails as Store.tags, [0], StoreTag.id. A list
    // inside a list gives two indexes in a row, as for "everyDayTimeSlot/0/1". Null is allowed for
    // a tag but not for the end time inside "enterpriseInformation" style required texts, such as
    // its "name".
    test::expectEdgeCases("Store", readWrite<Store>, {
        // Defaults: absent or null give the default, a wrong kind still fails.
        {"meituanStoreId", kRemove, nullptr, R"("")"},
        {"meituanStoreId", "null", nullptr, R"("")"},
        {"meituanStoreId", "5512", "Store.meituanStoreId: expected String, found int", nullptr},
        {"orderType", kRemove, nullptr, "0"},
        {"payModel", "null", nullptr, "0"},
        {"handoverState", kRemove, nullptr, "0"},
        {"handoverMode", kRemove, nullptr, "0"},
        {"handoverType", kRemove, nullptr, "0"},
        {"handoverOpenRemind", "null", nullptr, "0"},
        // The member mini-program: absent means none.
        {"memberMiniProgram", kRemove, nullptr, "false"},
        {"memberMiniProgramVersion", kRemove, nullptr, R"("")"},
        {"memberMiniProgram", "1", "Store.memberMiniProgram: expected bool, found int", nullptr},
        {"reserveDeskOpen", kRemove, nullptr, "false"},
        {"reserveDeskOpen", "1", "Store.reserveDeskOpen: expected bool, found int", nullptr},
        // Optional keys stay empty and are written as null.
        {"vazovevPsiOpen", kRemove, nullptr, "null"},
        {"depositOpen", kRemove, nullptr, "null"},
        {"logo", "null", nullptr, "null"},
        {"id", kRemove, nullptr, "null"},
        {"tags", kRemove, nullptr, "null"},
        // Required keys.
        {"douyinStoreId", kRemove, "Store.douyinStoreId: missing", nullptr},
        {"address", "null", "Store.address: expected String, found null", nullptr},
        {"storePerm", kRemove, "Store.storePerm: missing", nullptr},
        {"restoreTime", "20240501", "Store.restoreTime: expected String, found int", nullptr},
        // Numbers: reals from integers, integers cut toward zero, never from text.
        {"addressLat", "30", nullptr, "30.0"},
        {"businessRules", "2.9", nullptr, "2"},
        {"businessRules", "-2.9", nullptr, "-2"},
        {"businessRules", R"("2")", "Store.businessRules: expected int, found String", nullptr},
        {"addressLng", R"("120.1")", "Store.addressLng: expected double, found String", nullptr},
        {"createStoreGoodsOpen", "0", "Store.createStoreGoodsOpen: expected bool, found int", nullptr},
        // Unknown keys are ignored and not written.
        {"extra", R"({"a": 1})", nullptr, kAbsent},
        // Nested failures name the whole way down.
        {"storePerm/modifyStoreGoods", kRemove, "Store.storePerm: StorePerm.modifyStoreGoods: missing", nullptr},
        {"enterpriseInformation/name", "null",
         "Store.enterpriseInformation: StoreEnterpriseInformation.name: expected String, found null", nullptr},
        {"tags/0/id", R"("1")", "Store.tags: [0]: StoreTag.id: expected int, found String", nullptr},
        {"tags/1", "null", nullptr, "null"},
        {"openingHours/openingHoursDiy/0/weeks", kRemove,
         "Store.openingHours: OpeningHours.openingHoursDiy: [0]: OpeningHoursDiy.weeks: missing", nullptr},
        {"openingHours/everyDayTimeSlot/0/1", "1400",
         "Store.openingHours: OpeningHours.everyDayTimeSlot: [0]: [1]: expected String, found int", nullptr},
        {"openingHours/everyDayTimeSlotNew/0/startNext", kRemove,
         "Store.openingHours: OpeningHours.everyDayTimeSlotNew: [0]: TimeSlotNew.startNext: missing", nullptr},
        {"openingHours/openingHoursDiyNew/0/timeSlotNew", kRemove, nullptr, "null"},
    });
}

TEST(Store, reports_the_first_failing_key_in_reading_order) {
    // "isPauseBusiness" and "restoreTime" are read right after "businessStatus",
    // before "code", although they are written near the end.
    Json json = test::edited(test::loadFixture("Store"), QStringLiteral("code"), std::nullopt);
    // Two required keys are now missing at once, so the error shows which of them is read first.
    json = test::edited(json, QStringLiteral("restoreTime"), std::nullopt);
    auto r = Store::fromJson(json);
    ASSERT_FALSE(r);
    // Reading stops at the first failure and reports that one alone; the missing "code" is not
    // mentioned. Changing the order of reads in the model changes this message even when the set
    // of required keys stays the same.
    EXPECT_EQ(r.error().message, u"Store.restoreTime: missing");
    // With "restoreTime" back in place, the same document fails at "code". The text "x" is enough,
    // since the key is checked for being text and not for holding a time.
    json = test::edited(json, QStringLiteral("restoreTime"), Json("x"));
    r = Store::fromJson(json);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, u"Store.code: missing");
}

TEST(StoreInfoInterface, edge_cases) {
    // "data" may be null or absent, and both are written as null, but an empty list is refused
    // because it is of another kind. "code" is cut like other ints, so 101101.7 becomes 101101. A
    // fault in the store passes through three models, and each adds its name and key to the front
    // of the message. "depositOpen" beside the store refuses true, since at this level it is an
    // int.
    test::expectEdgeCases("StoreInfoInterface", readWrite<StoreInfoInterface>, {
        {"data/depositOpen", kRemove, nullptr, "null"},
        {"data/depositOpen", "true", "StoreInfoInterface.data: StoreInfoModel.depositOpen: expected int, found bool", nullptr},
        {"data/brandName", kRemove, nullptr, "null"},
        {"data/reserveDeskOpen", "null", nullptr, "null"},
        {"data/store", kRemove, "StoreInfoInterface.data: StoreInfoModel.store: missing", nullptr},
        {"data/store/name", "7", "StoreInfoInterface.data: StoreInfoModel.store: Store.name: expected String, found int", nullptr},
        {"data", "null", nullptr, "null"},
        {"data", kRemove, nullptr, "null"},
        {"data", "[]", "StoreInfoInterface.data: StoreInfoModel: expected Map, found List", nullptr},
        {"code", "0.0", nullptr, "0"},
        {"code", "101101.7", nullptr, "101101"},
        {"code", R"("0")", "StoreInfoInterface.code: expected int, found String", nullptr},
        {"msg", kRemove, "StoreInfoInterface.msg: missing", nullptr},
        {"msg", "null", "StoreInfoInterface.msg: expected String, found null", nullptr},
    });
}

TEST(StoreInfoInterface, reads_local_failures_and_reads_data_first) {
    // The HTTP client's local error map reads like any envelope.
    auto local = StoreInfoInterface::fromJson(test::parseJson(R"({"code": 411, "msg": "网络连接异常()...", "data": null})"));
    // A code other than 0 is no read error. The reader checks the shape alone, and the caller has
    // to look at the code and at whether data is there.
    ASSERT_TRUE(local);
    EXPECT_EQ(local->code, 411);
    EXPECT_FALSE(local->data);
    // A broken payload is reported before a missing "msg".
    auto both = StoreInfoInterface::fromJson(test::parseJson(R"({"code": 0, "data": {"brandName": "x"}})"));
    // Two things are wrong in this payload: "data" has no "store", and "msg" is missing. The next
    // line settles which one is named.
    ASSERT_FALSE(both);
    EXPECT_EQ(both.error().message, u"StoreInfoInterface.data: StoreInfoModel.store: missing");
    // With "data" null there is nothing in it to fail, so this read fails on the missing "msg"
    // alone. It shows that the key is still required once "data" has passed.
    EXPECT_FALSE(StoreInfoInterface::fromJson(test::parseJson(R"({"code": 0, "data": null})")));
}

TEST(UserAndLoginModels, edge_cases) {
    // "id" may be missing here, while "avatar" must be sent and "nickname" may not be null. A real
    // 2.0 is taken for "sex", but a version sent as the text "3" is not turned into a number.
    test::expectEdgeCases("UsrInfoInterface", readWrite<UsrInfoInterface>, {
        {"data/avatar", kRemove, "UsrInfoInterface.data: UsrInfoModel.avatar: missing", nullptr},
        {"data/nickname", "null", "UsrInfoInterface.data: UsrInfoModel.nickname: expected String, found null", nullptr},
        {"data/id", kRemove, nullptr, "null"},
        {"data/sex", "2.0", nullptr, "2"},
        {"data/version", R"("3")", "UsrInfoInterface.data: UsrInfoModel.version: expected int, found String", nullptr},
    });
    // A login answer without "data" still reads, so a caller has to check for it before using the
    // start time. When "data" is there, its "startTime" must be text.
    test::expectEdgeCases("PadCashStoreLoginInterface", readWrite<PadCashStoreLoginInterface>, {
        {"data/startTime", "null", "PadCashStoreLoginInterface.data: PadCashStoreLoginModel.startTime: expected String, found null", nullptr},
        {"data", kRemove, nullptr, "null"},
    });
}

TEST(StorePermModel, edge_cases) {
    // The two lists become empty when absent or null, while "channelGoodsDataType" and
    // "manageBrandGoods" stay null, so a missing list cannot be recognised later but a missing
    // plain key can. An object is not taken as a list even when it is empty. Entries are cut one
    // by one: 2.5 becomes 2.
    test::expectEdgeCases("StorePermInterface", readWrite<StorePermInterface>, {
        // Absent lists read as empty and are written back as [].
        {"data/channelGoodsData", kRemove, nullptr, "[]"},
        {"data/systemChannelGoodsData", "null", nullptr, "[]"},
        {"data/channelGoodsData/1", "2.5", nullptr, "2"},
        {"data/channelGoodsData/1", R"("2")",
         "StorePermInterface.data: StorePermModel.channelGoodsData: [1]: expected int, found String", nullptr},
        {"data/channelGoodsData", "{}", "StorePermInterface.data: StorePermModel.channelGoodsData: expected List, found Map", nullptr},
        {"data/channelGoodsDataType", kRemove, nullptr, "null"},
        {"data/manageBrandGoods", kRemove, nullptr, "null"},
        {"data/modifyStoreGoods", kRemove, "StorePermInterface.data: StorePermModel.modifyStoreGoods: missing", nullptr},
    });
    // A missing key counts as false, but the text "true" is refused and does not fall back to that
    // default.
    test::expectEdgeCases("IsSingleStoreModel", readWrite<IsSingleStoreModel>, {
        {"isSingleStore", kRemove, nullptr, "false"},
        {"isSingleStore", R"("true")", "IsSingleStoreModel.isSingleStore: expected bool, found String", nullptr},
    });
}

TEST(AllStoreListModel, reads_the_whole_list_and_checks_count) {
    auto list = AllStoreListModel::fromJson(test::loadFixture("AllStoreListModel"));
    ASSERT_TRUE(list) << list.error().message.toStdString();
    // The entries are indexed below, so the length has to be right first.
    ASSERT_EQ(list->storeList.size(), 2);
    EXPECT_EQ(list->storeList[1].id, 102);
    EXPECT_EQ(list->storeList[1].provinceCityArea, u"上海市/上海市/黄浦区");
    // "count" must be sent and must be a number, yet it is not written again, so a later user has
    // to take the length from the list itself. Entries may not be null here, unlike the tags of a
    // store, and an entry without "organization" fails the whole list.
    test::expectEdgeCases("AllStoreListModel", readWrite<AllStoreListModel>, {
        {"count", kRemove, "AllStoreListModel.count: missing", nullptr},
        {"count", R"("2")", "AllStoreListModel.count: expected int, found String", nullptr},
        {"count", "2.5", nullptr, kAbsent},  // checked, not kept
        {"storeList", kRemove, "AllStoreListModel.storeList: missing", nullptr},
        {"storeList/1/organization", kRemove, "AllStoreListModel.storeList: [1]: AllStoreListItem.organization: missing", nullptr},
        {"storeList/0/id", "101.9", nullptr, "101"},
        {"storeList/0", "null", "AllStoreListModel.storeList: [0]: AllStoreListItem: expected Map, found null", nullptr},
    });
}
