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

using CustomerRead = QString (*)(const Json&);
template <typename T>
QString customerRead(const Json& json) {
    auto r = T::fromJson(json);
    return r ? QString() : r.error().message;
}

bool customerTakesAnyValue(const QString& path) {
    return path == u"operationReady" || path == u"frequency" || path == u"frequency/low" ||
           path == u"transactionAmount" || path == u"transactionAmount/low";
}

void expectCustomerWrongKindsRefused(const char* fixture, CustomerRead read, const Json& golden, const Json& node,
                                     const QString& at) {
    const auto visit = [&](const QString& path, const Json& child) {
        std::optional<Json> wrong;
        if (child.isString())
            wrong = Json(12);
        else if (!child.isNull())
            wrong = Json(QStringLiteral("1"));
        if (wrong && !customerTakesAnyValue(path)) {
            const QString error = read(kelo::test::edited(golden, path, wrong));
            EXPECT_FALSE(error.isEmpty()) << fixture << " " << path.toStdString() << " = " << kelo::test::written(*wrong);
        }
        expectCustomerWrongKindsRefused(fixture, read, golden, child, path);
    };
    const QString prefix = at.isEmpty() ? at : at + u'/';
    if (node.isObject())
        for (const auto& [key, child] : node.toObject()) visit(prefix + key, child);
    else if (node.isArray())
        for (size_t i = 0; i < node.toArray().size(); ++i) visit(prefix + QString::number(i), node.toArray()[i]);
}

TEST(CustomerGoldenWrongKinds, every_key_of_every_record_refuses_a_value_of_the_wrong_kind) {
    const Json preview = kelo::test::edited(kelo::test::loadFixture("CustomerOperationCouponPreview"),
                                            QStringLiteral("coupon/couponId"), Json(501));
    const Json collect = kelo::test::edited(
        kelo::test::edited(kelo::test::loadFixture("MemberCollectRecordListModel"), QStringLiteral("list/0/orderId"),
                           Json(77)),
        QStringLiteral("list/0/memberMobile"), Json(QStringLiteral("13800138000")));
    const struct {
        const char* fixture;
        CustomerRead read;
        std::optional<Json> golden;  // when the golden file is not the input
    } records[] = {
        {"MemberSearchModel", &customerRead<kelo::MemberSearchModel>, {}},
        {"MemberListSearchModel", &customerRead<kelo::MemberListSearchModel>, {}},
        {"AssistantMemberAuthQrcodeResp", &customerRead<kelo::AssistantMemberAuthQrcodeResp>, {}},
        {"AssistantMemberCheckLoginInfoResp", &customerRead<kelo::AssistantMemberCheckLoginInfoResp>, {}},
        {"MemberLevelListModel", &customerRead<kelo::MemberLevelListModel>, {}},
        {"MemberStoreBalanceListModel", &customerRead<kelo::MemberStoreBalanceListModel>, {}},
        {"BrandMemberChangeMobileLogResp", &customerRead<kelo::BrandMemberChangeMobileLogResp>, {}},
        {"MemberCollectInfoResp", &customerRead<kelo::MemberCollectInfoResp>, {}},
        {"MemberCollectRecordListModel", &customerRead<kelo::MemberCollectRecordListModel>, collect},
        {"CustomerOperationDetail", &customerRead<kelo::CustomerOperationDetail>, {}},
        {"MemberTagDetail", &customerRead<kelo::MemberTagDetail>, {}},
        {"CustomerOperationRemarkListData", &customerRead<kelo::CustomerOperationRemarkListData>, {}},
        {"CustomerOperationRemarkAddData", &customerRead<kelo::CustomerOperationRemarkAddData>, {}},
        {"CustomerOperationCouponPreview", &customerRead<kelo::CustomerOperationCouponPreview>, preview},
        {"CustomerOperationCouponSendResult", &customerRead<kelo::CustomerOperationCouponSendResult>, {}},
        {"CustomerBehaviorRuleConfig", &customerRead<kelo::CustomerBehaviorRuleConfig>, {}},
        {"CustomerSegmentationRuleConfig", &customerRead<kelo::CustomerSegmentationRuleConfig>, {}},
        {"StoredOrderListReq", &customerRead<kelo::StoredOrderListReq>, {}},
        {"MemberCardOrderListReq", &customerRead<kelo::MemberCardOrderListReq>, {}},
        {"GiftCardOrderListReq", &customerRead<kelo::GiftCardOrderListReq>, {}},
        {"CouponLogReq", &customerRead<kelo::CouponLogReq>, {}},
        {"BalanceLogReq", &customerRead<kelo::BalanceLogReq>, {}},
        {"CreditLogReq", &customerRead<kelo::CreditLogReq>, {}},
        {"MemberCouponListReq", &customerRead<kelo::MemberCouponListReq>, {}},
        {"MemberCardManageListReq", &customerRead<kelo::MemberCardManageListReq>, {}},
        {"MemberGiftManageListReq", &customerRead<kelo::MemberGiftManageListReq>, {}},
        {"CouponListReq", &customerRead<kelo::CouponListReq>, {}},
    };
    for (const auto& r : records) {
        const Json golden = r.golden ? *r.golden : kelo::test::loadFixture(r.fixture);
        ASSERT_EQ(r.read(golden), QString()) << r.fixture;
        expectCustomerWrongKindsRefused(r.fixture, r.read, golden, golden, {});
    }
}

}  // namespace
