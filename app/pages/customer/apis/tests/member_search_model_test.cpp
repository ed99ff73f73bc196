// The member record: its strict reader, the defaults of the later keys, the
// 21 keys it writes, and the empty member that every holder resets to.
#include "model_fixtures.h"
#include "pages/customer/apis/member_search_model.h"

#include <gtest/gtest.h>

using namespace kelo;
using test::EdgeCase;
using test::kAbsent;
using test::kRemove;

namespace {

// Names the instantiation once for the record, so that the rows below are handed to a plain
// function pointer with no template argument to repeat.
constexpr auto kMember = &test::readWrite<MemberSearchModel>;

// A row holds a key, the JSON text put there, the error expected or null, and the value expected
// in the written record. A fraction is cut towards zero (12.9 gives 12, -3.7 gives -3), while a
// string or a bool is refused where a number belongs. Null or a removed key is an error for a
// first key such as couponNum, but gives the default for a later one such as levelId. A later key
// still refuses a wrong type.
TEST(MemberSearchModel, reads_numbers_strictly_and_defaults_only_the_later_keys) {
    test::expectEdgeCases("MemberSearchModel", kMember,
                          {
                              {"id", "12.9", nullptr, "12"},
                              {"id", "-3.7", nullptr, "-3"},
                              {"balance", "5", nullptr, "5.0"},
                              {"credit", "420.99", nullptr, "420"},
                              {"id", "\"12\"", "MemberSearchModel.id: expected int, found String", nullptr},
                              {"id", "1e30", "MemberSearchModel.id: integer out of range: 1e+30", nullptr},
                              {"id", "true", "MemberSearchModel.id: expected int, found bool", nullptr},
                              {"mobile", "null", "MemberSearchModel.mobile: expected String, found null", nullptr},
                              {"mobile", kRemove, "MemberSearchModel.mobile: missing", nullptr},
                              {"mobile", "13800138000", "MemberSearchModel.mobile: expected String, found int", nullptr},
                              {"avatar", kRemove, "MemberSearchModel.avatar: missing", nullptr},
                              {"sex", kRemove, "MemberSearchModel.sex: missing", nullptr},
                              {"couponNum", "null", "MemberSearchModel.couponNum: expected int, found null", nullptr},
                              {"cardNum", kRemove, nullptr, "0"},
                              {"levelId", "null", nullptr, "0"},
                              {"giftCardAllNum", kRemove, nullptr, "0"},
                              {"openPayPassword", kRemove, nullptr, "0"},
                              {"joinBlacklist", "null", nullptr, "0"},
                              {"joinBlacklist", "\"1\"", "MemberSearchModel.joinBlacklist: expected int, found String", nullptr},
                              {"memberCycleText", kRemove, nullptr, "\"\""},
                              {"fromChannelText", "null", nullptr, "\"\""},
                              {"fromStoreName", kRemove, nullptr, "\"\""},
                              {"fromStoreName", "7", "MemberSearchModel.fromStoreName: expected String, found int", nullptr},
                              {"canBalance", kRemove, nullptr, "null"},
                              {"canBalance", "false", nullptr, "false"},
                              {"canBalance", "1", "MemberSearchModel.canBalance: expected bool, found int", nullptr},
                              {"unknownKey", "[1, 2]", nullptr, kAbsent},
                          });
}

// The text is compared whole, so a changed key order fails here as much as a changed default. The
// defaults that are neither zero nor empty text are sex 2 and canBalance false; a removed
// canBalance reads as null instead.
TEST(MemberSearchModel, the_empty_member_writes_its_21_keys_and_reads_back_equal) {
    const MemberSearchModel empty = pureMemberInfo();
    EXPECT_FALSE(empty.isSelected());
    EXPECT_EQ(test::written(empty.toJson()),
              R"({"avatar":"","balance":0.0,"birthday":"","couponNum":0,"createTime":"","credit":0,"id":0,)"
              R"("levelName":"","mobile":"","name":"","nickname":"","sex":2,"canBalance":false,"levelId":0,)"
              R"("memberCycleText":"","cardNum":0,"giftCardAllNum":0,"openPayPassword":0,"fromChannelText":"",)"
              R"("fromStoreName":"","joinBlacklist":0})");
    EXPECT_EQ(empty.toJson().size(), 21);
    // The first keys have no defaults in the reader, so this passes because the empty member
    // writes them too.
    auto back = MemberSearchModel::fromJson(empty.toJson());
    // Asserted, since the next line dereferences the result.
    ASSERT_TRUE(back) << back.error().message.toStdString();
    EXPECT_EQ(*back, empty);
}

TEST(MemberSearchModel, resetting_twice_gives_two_equal_independent_records) {
    MemberSearchModel first = pureMemberInfo();
    MemberSearchModel second = pureMemberInfo();
    EXPECT_EQ(first, second);
    first.id = 9;
    first.name = QStringLiteral("changed");
    // Compared with a fresh reset as well, so a shared record changed through `first` would show
    // either here or in the id below.
    EXPECT_EQ(second, pureMemberInfo()) << "a change of one reset touches no other";
    EXPECT_EQ(pureMemberInfo().id, 0);
}

TEST(MemberSearchModel, a_copy_is_a_new_equal_record) {
    auto member = MemberSearchModel::fromJson(test::loadFixture("MemberSearchModel"));
    ASSERT_TRUE(member);
    EXPECT_TRUE(member->isSelected());
    // The copy is a result that can fail, hence the check before it is dereferenced.
    auto copy = json::copy(*member);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, *member);
    // Changes the copy after the equality check; the original must keep the fixture's level name.
    copy->levelName = QStringLiteral("银卡");
    EXPECT_EQ(member->levelName, QStringLiteral("金卡"));
}

}  // namespace
