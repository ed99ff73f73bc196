// The ways a member sale may be paid, against the fixture back-end: what each
// provider asks, what it keeps of each answer, and that a failed load keeps
// what was there.
#include "api_test_support.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/customer/member_deposit/state/member_deposit_notifier.h"
#include "pages/settlement/flow/timer_source.h"

#include <gtest/gtest.h>

using namespace kelo;

namespace {

const QString kSupportPath = QStringLiteral("api/store/v1/assistant/member/assistantPayBalancePayment");
const QString kCustomPath = QStringLiteral("api/store/v1/assistant/payment/storeCustomPaymentAvailable");

class MemberCardPaymentsTest : public test::ApiTest {};

// A text that does not parse is noted as a failure with the text itself and gives a default Json,
// so the remaining cases still run.
Json answer(const char* text) {
    auto r = Json::parse(QByteArrayView(text));
    EXPECT_TRUE(r) << text;
    return r ? *r : Json();
}

}  // namespace

TEST_F(MemberCardPaymentsTest, the_supported_payments_are_kept_on_code_zero_only) {
    struct Case {
        const char* what;
        const char* body;
        bool ok;
        QList<qint64> payments, paymentWay;  // the state afterwards
    } cases[] = {
        {"both lists", R"({"code":0,"msg":"","data":{"payments":[2,8],"paymentWay":[1,2,3]}})", true, {2, 8}, {1, 2, 3}},
        {"no online pay type", R"({"code":0,"msg":"","data":{"payments":[],"paymentWay":[1]}})", true, {}, {1}},
        {"refused: the last answer stays", R"({"code":5,"msg":"no"})", false, {}, {1}},
        {"unreadable: the last answer stays", R"({"code":0,"msg":"","data":{"payments":"2"}})", false, {}, {1}},
    };
    // One provider serves all the cases, so the order of the table matters: the two failing rows
    // expect the empty payments and the {1} left by the second row. A provider built for each row
    // would have no last answer to keep.
    SupportPaymentRp rp;
    for (const Case& c : cases) {
        // Without this the count of one request below would hold for the first row only.
        backend.clearRequests();
        // Each pass adds another rule for the same path, and the expectations hold only if the
        // newest one answers.
        backend.addRule({.path = kSupportPath, .body = answer(c.body)});
        EXPECT_EQ(await(rp.fetch()), c.ok) << c.what;
        EXPECT_EQ(rp.state().payments, c.payments) << c.what;
        EXPECT_EQ(rp.state().paymentWay, c.paymentWay) << c.what;
        ASSERT_EQ(backend.requests().size(), 1) << c.what;
        EXPECT_EQ(last().query.toStdString(), "from=0") << c.what;
    }
}

TEST_F(MemberCardPaymentsTest, the_custom_methods_are_the_answers_list_in_its_order) {
    struct Case {
        const char* what;
        const char* body;
        bool ok;
        QStringList names;
    } cases[] = {
        {"two methods",
         R"({"code":0,"msg":"","data":{"list":[{"id":1,"name":"代金券","payType":101,"state":1,"explain":""},)"
         R"({"id":2,"name":"美团","payType":102,"state":1,"explain":""}]}})",
         true, {QStringLiteral("代金券"), QStringLiteral("美团")}},
        {"refused: kept", R"({"code":9,"msg":"no"})", false, {QStringLiteral("代金券"), QStringLiteral("美团")}},
        {"no list: empty", R"({"code":0,"msg":"","data":{}})", true, {}},
        {"no data: empty", R"({"code":0,"msg":""})", true, {}},
    };
    // The list is carried from row to row: the refused row must still show both names, while the
    // two rows after it succeed without any method and must empty it.
    CustomPaymentListRp rp;
    for (const Case& c : cases) {
        backend.addRule({.path = kCustomPath, .body = answer(c.body)});
        EXPECT_EQ(await(rp.fetch()), c.ok) << c.what;
        QStringList names;
        for (const CustomPayment& p : rp.state()) names << p.name;
        // Comparing the two string lists checks the order of the methods as well as their names.
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST_F(MemberCardPaymentsTest, the_providers_start_loading_as_they_are_built) {
    backend.addRule({.path = kSupportPath, .body = answer(R"({"code":0,"msg":"","data":{"payments":[2],"paymentWay":[2]}})")});
    backend.addRule({.path = kCustomPath,
                     .body = answer(R"({"code":0,"msg":"","data":{"list":[{"id":1,"name":"券","payType":7,"state":1,"explain":""}]}})")});
    // The rules are set before the scope, because reading a provider is what starts its load; no
    // fetch is called here.
    ProviderScope scope;
    auto* support = scope.read(supportPaymentRpProvider);
    auto* custom = scope.read(customPaymentListRpProvider);
    // The two loads end independently, so both are awaited; the assert also ends the test before
    // front() is called on an empty list.
    ASSERT_TRUE(test::waitFor([&] { return !support->state().payments.isEmpty() && !custom->state().isEmpty(); }));
    EXPECT_EQ(custom->state().front().payType, 7);
}

TEST_F(MemberCardPaymentsTest, the_top_up_asks_for_its_own_payments) {
    backend.addRule({.path = kSupportPath, .body = answer(R"({"code":0,"msg":"","data":{"payments":[2],"paymentWay":[1,3]}})")});
    ManualTimerSource clock;
    MemberDepositNotifier deposit({}, clock);
    int changes = 0;
    // Counts the notifications: the accepted answer gives one, and the refusal that follows must
    // not add a second.
    QObject::connect(&deposit, &Notifier::changed, [&] { ++changes; });
    EXPECT_TRUE(await(deposit.handleSupportPaymentMethodGet()));
    // The path is the same as for the card sale, and the query tells them apart: from=0 there,
    // from=1 here.
    EXPECT_EQ(last().query.toStdString(), "from=1");
    EXPECT_EQ(deposit.supportPayment().paymentWay, (QList<qint64>{1, 3}));
    EXPECT_EQ(changes, 1);
    backend.addRule({.path = kSupportPath, .body = answer(R"({"code":3,"msg":"down"})")});
    EXPECT_FALSE(await(deposit.handleSupportPaymentMethodGet()));
    EXPECT_EQ(deposit.supportPayment().payments, QList<qint64>{2});
    EXPECT_EQ(changes, 1);
}
