// The customer 360 and tag records and the customer-operation answers: the
// defaults of absent keys, the readiness flag taken from the answer or from
// calculatedAt, and the RFM windows read along their nested path.
#include "model_fixtures.h"
#include "pages/customer/apis/customer_360_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using test::kAbsent;
using test::kRemove;

namespace {

// Feeds JSON to the records' fromJson readers and checks which input is accepted, replaced by a
// default or refused. One kind of test takes a golden fixture and changes a single path in it, so
// the outcome can be put down to that path. The other kind reads an almost empty object to bring
// out the defaults. In the expectEdgeCases tables a row gives the path, its replacement, then
// either the error text or the value written back. Each test loads its own input, so the tests can
// run in whatever order.
TEST(CustomerOperationDetail, readiness_is_the_answers_boolean_or_else_whether_calculated_at_is_a_text) {
    const struct {
        const char* ready;       // JSON text, or nullptr for absent
        const char* calculated;  // JSON text, or nullptr for absent
        bool expected;
    } cases[] = {
        {nullptr, R"("2024-04-11 02:00:00")", true},
        {nullptr, R"("")", false},
        {nullptr, nullptr, false},
        {nullptr, "null", false},
        {"false", R"("2024-04-11 02:00:00")", false},
        {"true", nullptr, true},
        {R"("yes")", R"("2024-04-11 02:00:00")", true},
        {R"("true")", R"("")", false},
        {"1", nullptr, false},
        {"null", R"("x")", true},
    };
    // Loaded once and never changed: test::edited returns a new document, so each case starts from
    // the same fixture and inherits nothing from the case before.
    const Json golden = test::loadFixture("CustomerOperationDetail");
    for (const auto& c : cases) {
        const std::string what = std::string("operationReady ") + (c.ready ? c.ready : "absent") + ", calculatedAt " +
                                 (c.calculated ? c.calculated : "absent");
        // A nullopt removes the key, while the text "null" puts a JSON null in its place. Both are
        // listed because a reader can treat them differently, although here both hand the decision
        // to calculatedAt.
        Json input = test::edited(golden, QStringLiteral("operationReady"),
                                  c.ready ? std::optional<Json>(test::parseJson(c.ready)) : std::nullopt);
        // This edit builds on `input`, not on `golden`; starting from the fixture again would lose
        // the operationReady change made just above.
        input = test::edited(input, QStringLiteral("calculatedAt"),
                             c.calculated ? std::optional<Json>(test::parseJson(c.calculated)) : std::nullopt);
        auto detail = CustomerOperationDetail::fromJson(input);
        ASSERT_TRUE(detail) << what << ": " << detail.error().message.toStdString();
        // Only a real boolean decides by itself. The text "true" with calculatedAt "" gives false,
        // since a text is no boolean and the empty calculatedAt then counts as not ready. Likewise
        // null with "x" gives true: a non-empty text is enough, it need not be a date.
        EXPECT_EQ(detail->operationReady, c.expected) << what;
    }
    // calculatedAt itself stays strict.
    EXPECT_FALSE(CustomerOperationDetail::fromJson(test::edited(golden, QStringLiteral("calculatedAt"), Json(5))));
}

// Every key is missing at once, so this shows the default of each kind: null for optional values
// and nested records, an empty list for lists, false for flags.
TEST(CustomerOperationDetail, absent_keys_read_as_null_empty_or_false) {
    auto detail = CustomerOperationDetail::fromJson(Json::object());
    ASSERT_TRUE(detail) << detail.error().message.toStdString();
    EXPECT_FALSE(detail->memberId);
    EXPECT_FALSE(detail->lifeCycle);
    EXPECT_FALSE(detail->hasRemark);
    EXPECT_TRUE(detail->recommendedActions.isEmpty());
    EXPECT_TRUE(detail->lifecycleLogs.isEmpty());
    EXPECT_FALSE(detail->latestRemark);
    EXPECT_FALSE(detail->recentConsume);
    EXPECT_FALSE(detail->transactionSummary);
    EXPECT_FALSE(detail->operationReady);
    const Json written = detail->toJson();
    // The writer emits a key even when its value is null or a default, so the count is that of the
    // record's keys and not of the input's, which had none. Adding or removing a written field
    // changes 53.
    EXPECT_EQ(written.size(), 53);
    // A list without input is written as [], but a nested record without input as null, so a
    // reader of the output can iterate the list without a null check.
    EXPECT_EQ(test::written(written[u"recommendedActions"]), "[]");
    EXPECT_EQ(test::written(written[u"latestRemark"]), "null");
}

// Covers the line between keys that have a default and keys that must be right. Numbers are
// converted between numeric kinds (2.9 is cut to 2, 5 is written as 5.0), but the text "12" is not
// turned into a number.
TEST(CustomerOperationDetail, nested_records_and_lists_are_strict_per_element) {
    const auto kDetail = &test::readWrite<CustomerOperationDetail>;
    // The errors name the whole way down: removing changeTime from the first log reports the outer
    // key, then [0], then the element's type and key. Note latestRemark: an empty object gives a
    // record of zeros and empty texts, whereas an absent one stays null.
    test::expectEdgeCases("CustomerOperationDetail", kDetail,
                          {
                              {"lifecycleLogs/0/changeTime", kRemove, "CustomerOperationDetail.lifecycleLogs: [0]: CustomerLifecycleLog.changeTime: missing", nullptr},
                              {"lifecycleLogs/0/isLatest", kRemove, nullptr, "false"},
                              {"lifecycleLogs/0/displayTime", "null", nullptr, "\"\""},
                              {"recommendedActions/0", "{}", nullptr, nullptr},
                              {"recommendedActions/0/channels", "null", nullptr, "[]"},
                              {"recommendedActions/0/channels/1", "3", "CustomerOperationDetail.recommendedActions: [0]: CustomerRecommendedAction.channels: [1]: expected String, found int", nullptr},
                              {"recommendedActions/0", "7", "CustomerOperationDetail.recommendedActions: [0]: CustomerRecommendedAction: expected Map, found int", nullptr},
                              {"recommendedActions", "{}", "CustomerOperationDetail.recommendedActions: expected List, found Map", nullptr},
                              {"rDays", "2.9", nullptr, "2"},
                              {"mAmount", "5", nullptr, "5.0"},
                              {"rfmGradeLabel", "3", "CustomerOperationDetail.rfmGradeLabel: expected String, found int", nullptr},
                              {"hasRemark", "null", nullptr, "false"},
                              {"latestRemark", "{}", nullptr,
                               R"({"id":0,"memberId":0,"remark":"","createTime":"","userId":0,"operatorName":"","operatorMobile":""})"},
                              {"transactionSummary/nonOperatingReceiptItems", kRemove, nullptr, "[]"},
                              {"transactionSummary/validOrderCount", "\"12\"", "CustomerOperationDetail.transactionSummary: CustomerOperationTransactionSummary.validOrderCount: expected int, found String", nullptr},
                          });
    // An action without any key reads with every default.
    auto action = CustomerRecommendedAction::fromJson(Json::object());
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->canExecute);
    // As with the detail, defaults are written out too, so an empty action still has its full 28
    // keys.
    EXPECT_EQ(action->toJson().size(), 28);
}

// Three levels are nested here: detail, group and tag. A missing or null list is read as [], but a
// tag without id fails its group and through it the detail; no tag is skipped silently.
TEST(MemberTagDetail, groups_default_to_empty_and_a_bad_tag_fails_the_whole_detail) {
    const auto kTags = &test::readWrite<MemberTagDetail>;
    test::expectEdgeCases("MemberTagDetail", kTags,
                          {
                              {"behaviorDiyLacels", "null", nullptr, "[]"},
                              {"behaviorDiyLacels/0/label", kRemove, nullptr, "[]"},
                              {"behaviorDiyLacels/0/label/1/id", kRemove, "MemberTagDetail.behaviorDiyLacels: [0]: MemberTagGroup.label: [1]: MemberTagItem.id: missing", nullptr},
                              {"behaviorDiyLacels/0/name", "null", "MemberTagDetail.behaviorDiyLacels: [0]: MemberTagGroup.name: expected String, found null", nullptr},
                              {"registrationMonths", kRemove, nullptr, "null"},
                          });
}

// The window is read from low, then day. Whatever breaks the path before day (a list, a text, a
// bare 12) or leaves day null gives 30. A day that is present but no usable number fails the read
// instead: "30" as text, true, or 1e30, which no 64-bit integer can hold.
TEST(CustomerSegmentationRuleConfig, windows_follow_their_nested_path_with_30_as_the_default) {
    const struct {
        const char* frequency;  // JSON text, or nullptr for absent
        std::optional<qint64> days;  // none: the read fails
    } cases[] = {
        {R"({"low":{"day":60}})", 60},
        {R"({"low":{"day":7.9}})", 7},
        {R"({"low":{"day":null}})", 30},
        {R"({"low":{}})", 30},
        {R"({"low":[1,2]})", 30},
        {R"({"low":"x"})", 30},
        {"12", 30},
        {"null", 30},
        {nullptr, 30},
        {R"({"low":{"day":"30"}})", std::nullopt},
        {R"({"low":{"day":true}})", std::nullopt},
        {R"({"low":{"day":1e30}})", std::nullopt},
    };
    const Json golden = test::loadFixture("CustomerSegmentationRuleConfig");
    for (const auto& c : cases) {
        const std::string what = c.frequency ? c.frequency : "absent";
        const Json input = test::edited(golden, QStringLiteral("frequency"),
                                        c.frequency ? std::optional<Json>(test::parseJson(c.frequency)) : std::nullopt);
        auto rules = CustomerSegmentationRuleConfig::fromJson(input);
        ASSERT_EQ(rules.ok(), c.days.has_value()) << what;
        // A case that expects a refusal ends here, because there is no record to look into and
        // `days` holds no value.
        if (!rules) continue;
        EXPECT_EQ(rules->frequencyDays.days, *c.days) << what;
        // The 90 comes from the fixture. It must survive each edit of frequency, which shows that
        // one window's fallback does not spill into the other.
        EXPECT_EQ(rules->transactionAmountDays.days, 90) << what;
    }
    // With both windows absent each falls back to 30, so the 90 seen above cannot have been a
    // default.
    auto defaults = CustomerSegmentationRuleConfig::fromJson(Json::object());
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->frequencyDays.days, 30);
    EXPECT_EQ(defaults->transactionAmountDays.days, 30);
}

// Looks at defaults that a plain zero would get wrong: the life-cycle limits 4, 30 and 60, and a
// preview that counts as enabled unless told otherwise.
TEST(CustomerOperationAnswers, empty_answers_take_the_stated_defaults) {
    auto rules = CustomerBehaviorRuleConfig::fromJson(Json::object());
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->lifeCycleLoyal, 4);
    EXPECT_EQ(rules->lifeCycleInactive, 30);
    EXPECT_EQ(rules->lifeCycleLoss, 60);

    auto preview = CustomerOperationCouponPreview::fromJson(Json::object());
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->enabled);
    EXPECT_FALSE(preview->hasRecommendation);
    EXPECT_FALSE(preview->coupon);
    EXPECT_FALSE(preview->subscribeNoticeOpen);
    EXPECT_FALSE(preview->smsNoticeOpen);

    // A null list is read as an empty one, and the missing count as 0, without failing the answer.
    auto remarks = CustomerOperationRemarkListData::fromJson(test::parseJson(R"({"list":null})"));
    ASSERT_TRUE(remarks);
    EXPECT_EQ(remarks->count, 0);
    EXPECT_TRUE(remarks->list.isEmpty());

    // A send result has no default for ok: a missing one fails the read and is not taken for
    // either outcome.
    EXPECT_FALSE(CustomerOperationCouponSendResult::fromJson(Json::object())) << "ok is required";
    auto sent = CustomerOperationCouponSendResult::fromJson(test::parseJson(R"({"ok":true,"memberCouponId":null})"));
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->ok);
    EXPECT_FALSE(sent->notificationWarning);
    EXPECT_FALSE(CustomerOperationCouponSendResult::fromJson(test::parseJson(R"({"ok":true,"memberCouponId":"9"})")))
        << "a key read and dropped still refuses a text";
    EXPECT_FALSE(CustomerOperationRemarkAddData::fromJson(Json::object())) << "remark is required";
}

TEST(CustomerOperationCoupon, every_required_key_fails_the_preview_even_the_unkept_coupon_id) {
    // couponId is put in so that the document is complete before a key is taken away. Were it
    // absent, each case of the first loop would fail because of couponId and prove nothing about
    // its own key.
    const Json golden = test::edited(test::loadFixture("CustomerOperationCouponPreview"),
                                     QStringLiteral("coupon/couponId"), Json(501));
    for (const char* key : {"couponId", "actionCode", "title", "couponPrice", "thresholdPrice", "validDays"}) {
        const QString path = QStringLiteral("coupon/") + QLatin1String(key);
        EXPECT_FALSE(CustomerOperationCouponPreview::fromJson(test::edited(golden, path, std::nullopt))) << key;
        // A required key refuses null as well as absence, so Json(), which is a JSON null, is
        // tried next to the removal.
        EXPECT_FALSE(CustomerOperationCouponPreview::fromJson(test::edited(golden, path, Json()))) << key << " null";
    }
    // The counterpart: these two keys may be missing from the coupon without failing the preview.
    for (const char* key : {"enabled", "purpose"}) {
        EXPECT_TRUE(CustomerOperationCouponPreview::fromJson(
            test::edited(golden, QStringLiteral("coupon/") + QLatin1String(key), std::nullopt)))
            << key;
    }
    EXPECT_FALSE(CustomerOperationCouponPreview::fromJson(
        test::edited(golden, QStringLiteral("coupon/couponId"), Json(QStringLiteral("501")))));
    // The required keys bind only when there is a coupon. A null in place of the whole record is
    // valid and reads as no coupon.
    auto noCoupon = CustomerOperationCouponPreview::fromJson(test::edited(golden, QStringLiteral("coupon"), Json()));
    ASSERT_TRUE(noCoupon);
    EXPECT_FALSE(noCoupon->coupon);
}

}  // namespace
