// Every member record reads its golden JSON and writes it back byte for
// byte (every key, in order, nulls included), and its copy equals it.
#include "model_fixtures.h"
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/apis/member_search_model.h"

#include <gtest/gtest.h>

namespace {

// T must offer fromJson and toJson. The record is read from its fixture, written in two ways and
// copied; the copy is compared through its text, so T needs no equality operator. The function
// returns void because ASSERT_TRUE can only be used in such a function.
template <typename T>
void expectCustomerCopy(const char* fixture) {
    // Failures below, those inside the helper included, carry the fixture name until this function
    // returns; without it the shared lines would not tell which record failed.
    SCOPED_TRACE(fixture);
    kelo::test::expectRoundTrip(fixture, &kelo::test::readWrite<T>);
    auto model = T::fromJson(kelo::test::loadFixture(fixture));
    // A failed read has no value to dereference, so the check must come before the uses of *model.
    // It leaves only this function, and the caller's loop goes on to the next record.
    ASSERT_TRUE(model) << model.error().message.toStdString();
    // This text serves twice: it must equal what toJson gives when written by Json::write, and it
    // is the reference for the copy below.
    const QByteArray text = kelo::json::toText(*model);
    EXPECT_EQ(text, kelo::Json::write(model->toJson()));
    // Copying returns a result that can hold an error, so it is checked like a read before it is
    // dereferenced.
    auto copy = kelo::json::copy(*model);
    ASSERT_TRUE(copy) << copy.error().message.toStdString();
    EXPECT_EQ(kelo::json::toText(*copy), text);
}

// Each row ties a fixture name to the template instantiated for its type; the name both finds the
// golden file and labels failures, so a new record needs its own row and fixture.
// CustomerOperationCouponPreview cannot join the table, since its golden file does not read
// without an edit; it has the test below.
TEST(CustomerGoldenCopies, every_record_writes_its_golden_json_back_and_copies_exactly) {
    const struct {
        const char* fixture;
        void (*check)(const char*);
    } records[] = {
        {"MemberSearchModel", &expectCustomerCopy<kelo::MemberSearchModel>},
        {"MemberListSearchModel", &expectCustomerCopy<kelo::MemberListSearchModel>},
        {"AssistantMemberAuthQrcodeResp", &expectCustomerCopy<kelo::AssistantMemberAuthQrcodeResp>},
        {"AssistantMemberCheckLoginInfoResp", &expectCustomerCopy<kelo::AssistantMemberCheckLoginInfoResp>},
        {"AssistantMemberReq", &expectCustomerCopy<kelo::AssistantMemberReq>},
        {"AssistantMemberAddReq", &expectCustomerCopy<kelo::AssistantMemberAddReq>},
        {"MemberLevelListModel", &expectCustomerCopy<kelo::MemberLevelListModel>},
        {"MemberStoreBalanceListModel", &expectCustomerCopy<kelo::MemberStoreBalanceListModel>},
        {"BrandMemberChangeMobileLogResp", &expectCustomerCopy<kelo::BrandMemberChangeMobileLogResp>},
        {"MemberCollectInfoResp", &expectCustomerCopy<kelo::MemberCollectInfoResp>},
        {"MemberCollectRecordListModel", &expectCustomerCopy<kelo::MemberCollectRecordListModel>},
        {"CustomerOperationDetail", &expectCustomerCopy<kelo::CustomerOperationDetail>},
        {"MemberTagDetail", &expectCustomerCopy<kelo::MemberTagDetail>},
        {"CustomerOperationRemarkListData", &expectCustomerCopy<kelo::CustomerOperationRemarkListData>},
        {"CustomerOperationRemarkAddData", &expectCustomerCopy<kelo::CustomerOperationRemarkAddData>},
        {"CustomerOperationCouponSendResult", &expectCustomerCopy<kelo::CustomerOperationCouponSendResult>},
        {"CustomerBehaviorRuleConfig", &expectCustomerCopy<kelo::CustomerBehaviorRuleConfig>},
        {"CustomerSegmentationRuleConfig", &expectCustomerCopy<kelo::CustomerSegmentationRuleConfig>},
        {"StoredOrderListReq", &expectCustomerCopy<kelo::StoredOrderListReq>},
        {"MemberCardOrderListReq", &expectCustomerCopy<kelo::MemberCardOrderListReq>},
        {"GiftCardOrderListReq", &expectCustomerCopy<kelo::GiftCardOrderListReq>},
        {"CouponLogReq", &expectCustomerCopy<kelo::CouponLogReq>},
        {"BalanceLogReq", &expectCustomerCopy<kelo::BalanceLogReq>},
        {"CreditLogReq", &expectCustomerCopy<kelo::CreditLogReq>},
        {"MemberCouponListReq", &expectCustomerCopy<kelo::MemberCouponListReq>},
        {"MemberCardManageListReq", &expectCustomerCopy<kelo::MemberCardManageListReq>},
        {"MemberGiftManageListReq", &expectCustomerCopy<kelo::MemberGiftManageListReq>},
        {"CouponListReq", &expectCustomerCopy<kelo::CouponListReq>},
    };
    for (const auto& r : records) r.check(r.fixture);
}

// The coupon preview keeps no couponId, so its writing is the golden answer
// without it; that writing reads back only with the id put back.
TEST(CustomerGoldenCopies, the_coupon_preview_drops_the_coupon_id_it_checks) {
    using kelo::test::loadFixture;
    // Kept const and unedited, because it is used three times: as the base for the edit, as the
    // expected writing, and as the input that must be refused.
    const kelo::Json golden = loadFixture("CustomerOperationCouponPreview");
    // The edit gives a new value with couponId 501 inside coupon and leaves golden as it was.
    auto preview = kelo::CustomerOperationCouponPreview::fromJson(
        kelo::test::edited(golden, QStringLiteral("coupon/couponId"), kelo::Json(501)));
    ASSERT_TRUE(preview) << preview.error().message.toStdString();
    // The 501 put in above must not show here: the writing has to match the golden text, which has
    // no couponId.
    EXPECT_EQ(kelo::test::written(preview->toJson()), kelo::test::written(golden));
    // The same record without the 501 fails, which shows that the id is required on reading even
    // though it is not kept.
    EXPECT_FALSE(kelo::CustomerOperationCouponPreview::fromJson(golden)) << "couponId is required";
}

}  // namespace
