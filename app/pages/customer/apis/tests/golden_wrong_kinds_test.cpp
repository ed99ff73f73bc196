// Every key of every golden member record, at any depth, refuses a value of
// the wrong kind: a text where a number belongs, a number where a text
// belongs, a text for a boolean, a list or an object. Only the readers that
// look past a value decide otherwise: operationReady falls back to
// calculatedAt, and an RFM window's step that is not an object gives the
// default window.
#include "model_fixtures.h"
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/apis/member_search_model.h"

#include <gtest/gtest.h>

namespace {

using kelo::Json;

// Answers true for the paths whose readers accept a value of another kind. The comparison is
// exact, so a key below frequency/low is not covered by this list. Only the path is looked at and
// not the record, so an entry applies to whichever record has a key at that path.
bool customerTakesAnyValue(const QString& path) {
    return path == u"operationReady" || path == u"frequency" || path == u"frequency/low" ||
           path == u"transactionAmount" || path == u"transactionAmount/low";
}

// Three steps for each record: choose its input, prove that the input reads, then hand it to the
// helper that puts wrong kinds in. The two inputs prepared first are for records whose golden file
// leaves out keys that the reader checks.
TEST(CustomerGoldenWrongKinds, every_key_of_every_record_refuses_a_value_of_the_wrong_kind) {
    // Without couponId the preview does not read at all, so the unedited golden file would already
    // fail the check that comes before the wrong kinds.
    const Json preview = kelo::test::edited(kelo::test::loadFixture("CustomerOperationCouponPreview"),
                                            QStringLiteral("coupon/couponId"), Json(501));
    // The collect records read without these two keys, but then there would be nothing at those
    // paths to replace. The values are of the right kinds, a number for orderId and a text for
    // memberMobile, so the prepared record still reads. The edits are nested because each one
    // returns the changed record.
    const Json collect = kelo::test::edited(
        kelo::test::edited(kelo::test::loadFixture("MemberCollectRecordListModel"), QStringLiteral("list/0/orderId"),
                           Json(77)),
        QStringLiteral("list/0/memberMobile"), Json(QStringLiteral("13800138000")));
    // The read function is a plain pointer to readError for the type, which lets records of
    // different types share one table. An empty {} in the last column leaves the optional unset.
    const struct {
        const char* fixture;
        kelo::test::ModelRead read;
        std::optional<Json> golden;  // when the golden file is not the input
    } records[] = {
        {"MemberSearchModel", &kelo::test::readError<kelo::MemberSearchModel>, {}},
        {"MemberListSearchModel", &kelo::test::readError<kelo::MemberListSearchModel>, {}},
        {"AssistantMemberAuthQrcodeResp", &kelo::test::readError<kelo::AssistantMemberAuthQrcodeResp>, {}},
        {"AssistantMemberCheckLoginInfoResp", &kelo::test::readError<kelo::AssistantMemberCheckLoginInfoResp>, {}},
        {"MemberLevelListModel", &kelo::test::readError<kelo::MemberLevelListModel>, {}},
        {"MemberStoreBalanceListModel", &kelo::test::readError<kelo::MemberStoreBalanceListModel>, {}},
        {"BrandMemberChangeMobileLogResp", &kelo::test::readError<kelo::BrandMemberChangeMobileLogResp>, {}},
        {"MemberCollectInfoResp", &kelo::test::readError<kelo::MemberCollectInfoResp>, {}},
        {"MemberCollectRecordListModel", &kelo::test::readError<kelo::MemberCollectRecordListModel>, collect},
        {"CustomerOperationDetail", &kelo::test::readError<kelo::CustomerOperationDetail>, {}},
        {"MemberTagDetail", &kelo::test::readError<kelo::MemberTagDetail>, {}},
        {"CustomerOperationRemarkListData", &kelo::test::readError<kelo::CustomerOperationRemarkListData>, {}},
        {"CustomerOperationRemarkAddData", &kelo::test::readError<kelo::CustomerOperationRemarkAddData>, {}},
        {"CustomerOperationCouponPreview", &kelo::test::readError<kelo::CustomerOperationCouponPreview>, preview},
        {"CustomerOperationCouponSendResult", &kelo::test::readError<kelo::CustomerOperationCouponSendResult>, {}},
        {"CustomerBehaviorRuleConfig", &kelo::test::readError<kelo::CustomerBehaviorRuleConfig>, {}},
        {"CustomerSegmentationRuleConfig", &kelo::test::readError<kelo::CustomerSegmentationRuleConfig>, {}},
        {"StoredOrderListReq", &kelo::test::readError<kelo::StoredOrderListReq>, {}},
        {"MemberCardOrderListReq", &kelo::test::readError<kelo::MemberCardOrderListReq>, {}},
        {"GiftCardOrderListReq", &kelo::test::readError<kelo::GiftCardOrderListReq>, {}},
        {"CouponLogReq", &kelo::test::readError<kelo::CouponLogReq>, {}},
        {"BalanceLogReq", &kelo::test::readError<kelo::BalanceLogReq>, {}},
        {"CreditLogReq", &kelo::test::readError<kelo::CreditLogReq>, {}},
        {"MemberCouponListReq", &kelo::test::readError<kelo::MemberCouponListReq>, {}},
        {"MemberCardManageListReq", &kelo::test::readError<kelo::MemberCardManageListReq>, {}},
        {"MemberGiftManageListReq", &kelo::test::readError<kelo::MemberGiftManageListReq>, {}},
        {"CouponListReq", &kelo::test::readError<kelo::CouponListReq>, {}},
    };
    for (const auto& r : records) {
        // The fixture is loaded only when the row brings no input of its own; collect and preview
        // take the first branch.
        const Json golden = r.golden ? *r.golden : kelo::test::loadFixture(r.fixture);
        // An empty text means that the read succeeded. This has to hold first, since a record
        // refused as it stands would make each later refusal meaningless. The assertion sits in
        // the test body itself, so a failure here ends the test and skips the remaining records.
        ASSERT_EQ(r.read(golden), QString()) << r.fixture;
        // The exemptions go along as a function, which the helper can ask about a path.
        kelo::test::expectWrongKindsRefused(r.fixture, r.read, golden, customerTakesAnyValue);
    }
}

}  // namespace
