// The lookup, registration, level, store-balance, mobile-log and
// collect-point records: their defaults, their strict keys and the request
// bodies as written.
#include "model_fixtures.h"
#include "pages/customer/apis/customer_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using test::kAbsent;
using test::kRemove;

namespace {

// Each row gives a path into the golden record, the JSON text put there (kRemove takes the key
// out), the error the read must report, and the text that path must hold once the record is
// written again; one of the last two is nullptr. The messages nest as the readers do: a removed
// avatar in row 1 is reported by AssistantMemberList.avatar, inside [1], inside
// MemberListSearchModel.list. A missing name and a null name both come back as an empty text,
// while a missing avatar fails the whole list.
TEST(CustomerModels, a_search_row_defaults_name_and_blacklist_but_needs_its_avatar) {
    test::expectEdgeCases("MemberListSearchModel", &test::readWrite<MemberListSearchModel>,
                          {
                              {"list/0/name", kRemove, nullptr, "\"\""},
                              {"list/0/name", "null", nullptr, "\"\""},
                              {"list/0/joinBlacklist", kRemove, nullptr, "0"},
                              {"list/1/avatar", kRemove, "MemberListSearchModel.list: [1]: AssistantMemberList.avatar: missing", nullptr},
                              {"list/1/id", "\"1002\"", "MemberListSearchModel.list: [1]: AssistantMemberList.id: expected int, found String", nullptr},
                              {"list/1", "\"x\"", "MemberListSearchModel.list: [1]: AssistantMemberList: expected Map, found String", nullptr},
                              {"list", "{}", "MemberListSearchModel.list: expected List, found Map", nullptr},
                              {"list", kRemove, "MemberListSearchModel.list: missing", nullptr},
                          });
}

// The level rows here have no fallback: a null rights is refused rather than read as an empty
// list, and demote is checked element by element, so a 3 at its first place is reported with its
// own index, [0].
TEST(CustomerModels, levels_and_store_balances_read_strictly) {
    test::expectEdgeCases("MemberLevelListModel", &test::readWrite<MemberLevelListModel>,
                          {
                              {"list/0/demote/0", "3", "MemberLevelListModel.list: [0]: MemberLevelListItem.demote: [0]: expected String, found int", nullptr},
                              {"list/0/rights", "null", "MemberLevelListModel.list: [0]: MemberLevelListItem.rights: expected List, found null", nullptr},
                              {"list/0/state", kRemove, "MemberLevelListModel.list: [0]: MemberLevelListItem.state: missing", nullptr},
                          });
    // A missing memberBalanceData is reported by the outer model, but a null one reaches the
    // nested reader, so that message also names StoreBalanceMemberBalanceStruct. The same struct
    // reads the rows of list, where only some keys may be left out: frozenBalance returns as 0.0,
    // cardNo and id as null with their keys still written, while name is required. The expected
    // 0.0 keeps its decimal point because the value is a double.
    test::expectEdgeCases("MemberStoreBalanceListModel", &test::readWrite<MemberStoreBalanceListModel>,
                          {
                              {"frozenBalance", kRemove, nullptr, "0.0"},
                              {"memberBalanceData", kRemove, "MemberStoreBalanceListModel.memberBalanceData: missing", nullptr},
                              {"memberBalanceData", "null", "MemberStoreBalanceListModel.memberBalanceData: StoreBalanceMemberBalanceStruct: expected Map, found null", nullptr},
                              {"list/0/frozenBalance", kRemove, nullptr, "0.0"},
                              {"list/0/cardNo", kRemove, nullptr, "null"},
                              {"list/0/id", kRemove, nullptr, "null"},
                              {"list/0/storeBalanceId", "null", nullptr, "null"},
                              {"list/0/name", kRemove, "MemberStoreBalanceListModel.list: [0]: StoreBalanceMemberBalanceStruct.name: missing", nullptr},
                              {"list/0/rewardBalance", "\"8.5\"", "MemberStoreBalanceListModel.list: [0]: StoreBalanceMemberBalanceStruct.rewardBalance: expected double, found String", nullptr},
                              {"memberBalanceStoreApply", "1", "MemberStoreBalanceListModel.memberBalanceStoreApply: expected bool, found int", nullptr},
                          });
    // Built directly, without a read, the struct takes its member defaults, so name is an empty
    // text here although fromJson refuses a record without it. Amounts write as 0.0 and the unset
    // cardNo, id and storeBalanceId as null; the comparison is on text, so a changed key order
    // fails too.
    const StoreBalanceMemberBalanceStruct placeholder;
    EXPECT_EQ(test::written(placeholder.toJson()),
              R"({"balance":0.0,"frozenBalance":0.0,"totalFrozenBalance":0.0,"cardNo":null,"id":null,"name":"",)"
              R"("rechargeTime":"","rewardBalance":0.0,"storeBalanceId":null,"totalBalance":0.0})");
}

// Two direct reads cover nearly empty input, then the table covers single edits on the golden
// record.
TEST(CustomerModels, collect_points_default_everything_and_check_the_keys_they_drop) {
    // An object with no keys must still read. QString() compares equal to any empty text, so the
    // name check does not tell a null string from an empty one.
    auto info = MemberCollectInfoResp::fromJson(Json::object());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->activityId, 0);
    EXPECT_EQ(info->activityName, QString());
    EXPECT_EQ(info->targetPointNum, 0);

    // Here list and successTimes are present but null, while count is missing altogether; both
    // forms must end in the default, an empty list and 0.
    auto empty = MemberCollectRecordListModel::fromJson(test::parseJson(R"({"list":null,"successTimes":null})"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count, 0);
    EXPECT_TRUE(empty->list.isEmpty());

    // orderId and memberMobile are checked on reading but not written back, hence kAbsent: orderId
    // 77 reads and then vanishes, while the text "77" still fails the read. A null memberMobile is
    // accepted and dropped in the same way. pointNum 2.5 comes back as 2, and a null remark as an
    // empty text.
    test::expectEdgeCases("MemberCollectRecordListModel", &test::readWrite<MemberCollectRecordListModel>,
                          {
                              {"list/0/orderId", "\"77\"", "MemberCollectRecordListModel.list: [0]: MemberCollectRecordItem.orderId: expected num, found String", nullptr},
                              {"list/0/orderId", "77", nullptr, kAbsent},
                              {"list/0/source", "true", "MemberCollectRecordListModel.list: [0]: MemberCollectRecordItem.source: expected num, found bool", nullptr},
                              {"list/0/memberMobile", "13800138000", "MemberCollectRecordListModel.list: [0]: MemberCollectRecordItem.memberMobile: expected String, found int", nullptr},
                              {"list/0/memberMobile", "null", nullptr, kAbsent},
                              {"totalPointNum", "\"24\"", "MemberCollectRecordListModel.totalPointNum: expected num, found String", nullptr},
                              {"list/0/pointNum", "2.5", nullptr, "2"},
                              {"list/0/remark", "null", nullptr, "\"\""},
                          });
}

// Designated initializers must follow the order in which the members are declared, and a member
// left out keeps its default. That is how the rows show the defaults: null for memberId, qrToken,
// level and refundPrice, 0 for isRenew, an empty remark in the collect adjustment, and page 1 with
// pageSize 10.
TEST(CustomerModels, request_bodies_carry_every_key_in_order) {
    // Each body is written while the table is being built, so the loop below only compares text.
    // Amounts given as whole numbers still go out as doubles, -5 as -5.0, while counts and ids
    // such as credit 30 stay integers. A remark set to QString() is sent as "" and not as null.
    const struct {
        const char* what;
        Json written;
        const char* expected;
    } cases[] = {
        {"lookup by mobile", AssistantMemberReq{.mobile = QStringLiteral("138")}.toJson(),
         R"({"memberId":null,"mobile":"138","qrToken":null})"},
        {"registration", AssistantMemberAddReq{.birthday = QStringLiteral("1990-05-01"), .mobile = QStringLiteral("13800138000"),
                                               .name = QStringLiteral("A"), .code = 1357, .sex = 1, .levelId = 7}
                             .toJson(),
         R"({"birthday":"1990-05-01","mobile":"13800138000","name":"A","code":1357,"sex":1,"levelId":7,"level":null})"},
        {"card bind", MemberCardManualBindReq{.memberCardId = 5, .memberId = 9}.toJson(),
         R"({"memberCardId":5,"memberId":9,"isRenew":0})"},
        {"card refund without a price", MemberCardRefundReq{.orderId = 41}.toJson(),
         R"({"orderId":41,"refundPrice":null})"},
        {"negative balance change",
         BrandBalanceRechargeReq{.balance = -5, .memberId = 9, .rechargeBalance = -20, .remark = QStringLiteral("fix"),
                                 .storeBalanceCardId = 0}
             .toJson(),
         R"({"balance":-5.0,"memberId":9,"rechargeBalance":-20.0,"remark":"fix","storeBalanceCardId":0})"},
        {"points", BrandCreditSendReq{.credit = 30, .memberId = 9, .mode = 1, .remark = QString()}.toJson(),
         R"({"credit":30,"memberId":9,"mode":1,"remark":""})"},
        {"collect adjust", MemberCollectAdjustReq{.memberId = 9, .adjustType = 2, .pointNum = 3}.toJson(),
         R"({"memberId":9,"adjustType":2,"pointNum":3,"remark":""})"},
        {"store balances", MemberStoreBalanceListReq{.memberId = 9}.toJson(), R"({"memberId":9,"page":1,"pageSize":10})"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed name tells which body
    // differed.
    for (const auto& c : cases) EXPECT_EQ(test::written(c.written), c.expected) << c.what;
}

}  // namespace
