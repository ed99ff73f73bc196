// A sale settled by the submit, from each method's own dialogs to the close-up,
// against the fixture back-end: what the submit carries, the customer display,
// the drawer, the cash-received notice and the way back, paid and refused.
#include "pay_dialogs_test_support.h"
#include "pages/settlement/widgets/balance_pay_dialog.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "pages/settlement/widgets/credit_right_dialog.h"
#include "pages/settlement/widgets/custom_pay_dialog.h"
#include "pages/settlement/widgets/ic_card_pay_dialog.h"
#include "pages/settlement/widgets/on_account_dialogs.h"
#include "widgets/common/kelo_form_input.h"

using namespace kelo;
using namespace std::chrono_literals;

namespace {

using namespace Qt::StringLiterals;

// An active prepaid card (id 66) that may pay `available` of the price asked.
Json icCardFound(double available) {
    // The denom is fixed at 100, above the 47 the test asks, so `available` alone decides what the
    // card pays. Status 1 and the wide date range make it a card the dialog accepts.
    return Json::object({{"code", 0}, {"msg", "ok"},
                         {"data", Json::object({{"hasCard", true},
                                                {"cardData", Json::object({{"cardId", 66}, {"cardNo", "3F2A1B0C"},
                                                                           {"cardChipId", ""}, {"denom", 100.0},
                                                                           {"availableDenom", available},
                                                                           {"startDate", "2020-01-01"}, {"endDate", "2099-12-31"},
                                                                           {"permanent", 0}, {"status", 1}})}})}});
}

// One credit customer (id 31) with 200 of credit left and no pay password.
Json oneCreditCustomer() {
    // The 200 left covers the 47 charged, and with openPayPassword 0 the flow goes from the search
    // dialog straight to the confirm dialog, with no password step for the test to fill in.
    const Json person = Json::object({{"departmentType", 0}, {"id", 31}, {"identityType", 1}, {"mobile", "13800001234"},
                                      {"name", "张三"}, {"remark", ""}, {"surplusAmount", 200.0}, {"usedAmount", 0.0},
                                      {"openPayPassword", 0}});
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"list", Json(Json::Array{person})}})}});
}

// With payFinish true the submit answer itself closes the sale, so the test can require that no
// orderPay request follows.
Json settledBySubmit(qint64 orderId) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"orderId", orderId}, {"payFinish", true}})}});
}

class CheckoutByDialogTest : public test::PayDialogTest {
protected:
    // A priced sale (the confirm answer of the fixtures) with `remaining` still to pay.
    void priced(double remaining) {
        // The state is put in directly and not through a request, so the confirm count the test
        // waits for later comes from the method's own recording.
        confirm->setState(OrderConfirmInterface::fromJson(confirmAnswer()).value());
        // Both prices are equal because nothing has been paid yet; a method covers the rest when
        // its amount reaches this figure.
        bill->setState(ComputedOrderPrice{.needPayPrice = remaining, .remainPayPrice = remaining});
    }
    CheckoutNotifiers withMember() {
        // Paying from a balance needs a member on the sale, so the balance row takes these
        // notifiers while the other rows use the plain ones. The change is made on a local copy.
        CheckoutNotifiers n = notifiers();
        n.sale = [] { return CheckoutSale{.memberId = 5001}; };
        return n;
    }
    // Enters `keys` into the dialog on top and confirms it.
    template <typename T>
    void enter(const QStringList& keys) {
        // A failed ASSERT leaves this helper alone, not the test that called it, so the pay lambda
        // still runs on to its return. The ASSERT macros also require the helper to return void.
        T* dialog = shown<T>();
        ASSERT_NE(dialog, nullptr);
        press(dialog, keys);
        confirmTap(dialog);
        ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    }
    // The notifiers carry the address of this relay into the IC-card dialog, which outlives the
    // lambda that opened it. That is why the relay belongs to the fixture and not to the lambda.
    IcCardReaderRelay relay;
};

// One row of the table: how to pay with a method, and what the submit body and the drawer must
// show for it.
struct Method {
    const char* name;
    // Opens the method's dialog and pays with it; true when the dialog starts the payment itself.
    std::function<bool()> pay;
    // The values are compared as serialised text, so the number form counts too: an amount must be
    // written as 50.0, while points must be written as 100.
    std::vector<std::pair<const char*, const char*>> sent;  // submit body keys as written
    int drawerKicks;                                        // when paid
};

}  // namespace

// Runs six methods with two outcomes each, twelve checkouts in all. Cash, the custom method and
// the IC card start the payment from their dialog; on account, balance and points just record the
// method, and the test then starts the payment as the page would.
TEST_F(CheckoutByDialogTest, every_method_settled_by_the_submit_pays_or_fails_through_its_dialog) {
    const Method methods[] = {
        {"cash with change",
         [this] {
             showCashPayDialog(stack.currentPage(), notifiers(), {});
             // 50 given against the 47 asked leaves 3 of change, which the submit must carry as
             // giveChangePrice. Cash is also the one row that expects the drawer to open.
             enter<CashPayDialog>({"5", "0"});
             return true;
         },
         {{"cash", "true"}, {"cashPrice", "50.0"}, {"giveChangePrice", "3.0"}},
         1},
        {"a custom method taking all",
         [this] {
             showCustomPayDialog(stack.currentPage(), notifiers(),
                                 {.payment = {.id = 7, .name = QStringLiteral("转账"), .payType = 7}});
             // The keys 4 and 7 enter 47, the whole rest, so the dialog goes on to pay by itself.
             enter<CustomPayDialog>({"4", "7"});
             return true;
         },
         {{"cash", "false"}, {"customPayData", R"([{"customPayType":7,"customPayPrice":47.0,"customPayName":""}])"}},
         0},
        {"a prepaid IC card covering the rest",
         [this] {
             answer("api/application/v1/icCard/card/get", icCardFound(47));
             CheckoutNotifiers n = notifiers();
             n.icCardReader = &relay;
             showIcCardPayDialog(stack.currentPage(), n, {});
             EXPECT_TRUE(test::waitFor([&] { return qobject_cast<IcCardPayDialog*>(stack.topRoute()) != nullptr; }));
             auto* dialog = qobject_cast<IcCardPayDialog*>(stack.topRoute());
             // Stands for typing: the controller gets the text and the change signal is emitted by
             // hand, so the dialog has the number before search is tapped.
             dialog->input()->field()->controller()->setText(u"3F2A1B0C"_s);
             emit dialog->input()->changed(u"3F2A1B0C"_s);
             test::tap(dialog->searchButton());
             // The card id turning 66 shows that the answer has arrived. The short spin after it
             // lets the panel and the footer settle before Confirm is tapped.
             EXPECT_TRUE(test::waitFor([&] { return dialog->cardInfo().cardId == 66; }));
             test::spin(20ms);
             test::tap(dialog->footer()->confirmButton());
             return true;
         },
         {{"iccardId", "66"}, {"iccardPrice", "47.0"}},
         0},
        {"on account",
         [this] {
             answer("api/store/v1/assistant/onAccount/person-list", oneCreditCustomer());
             runOnAccountPayment(stack.currentPage(), notifiers());
             EXPECT_TRUE(test::waitFor([&] { return qobject_cast<OnAccountSearchDialog*>(stack.topRoute()) != nullptr; }));
             auto* search = qobject_cast<OnAccountSearchDialog*>(stack.topRoute());
             // 1234 is the end of the fixture customer's mobile number. Confirming the search
             // leads to the second dialog, which charges the full 47 without an amount being
             // typed.
             search->input()->field()->controller()->setText(u"1234"_s);
             emit search->input()->changed(u"1234"_s);
             test::tap(search->footer()->confirmButton());
             EXPECT_TRUE(test::waitFor([&] { return qobject_cast<OnAccountConfirmDialog*>(stack.topRoute()) != nullptr; }));
             auto* charge = qobject_cast<OnAccountConfirmDialog*>(stack.topRoute());
             test::tap(charge->footer()->confirmButton());
             EXPECT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
             return false;
         },
         {{"onAccountPersonId", "31"}, {"onAccountPrice", "47.0"}},
         0},
        {"member balance",
         [this] {
             showBalancePayDialog(stack.currentPage(), withMember());
             // 10 is less than the 47 asked, yet the sale still closes, because the fixture's
             // submit answer reports payFinish whatever was recorded.
             enter<BalancePayDialog>({"1", "0"});
             return false;
         },
         {{"balanceDiscount", "true"}, {"usedBalanceVal", "10.0"}},
         0},
        {"points",
         [this] {
             showCreditRightDialog(stack.currentPage(), notifiers());
             enter<CreditRightDialog>({"1", "0", "0"});
             return false;
         },
         {{"usedCredit", "true"}, {"usedCreditVal", "100"}},
         0},
    };
    for (const Method& m : methods) {
        // The twelve runs share one fixture, so each begins with a reset; otherwise the request
        // counts and the recorded method of the run before would leak in. Answers and price are
        // set after it.
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(std::string(m.name) + (refused ? ", refused" : ", paid"));
            resetCheckout();
            answer(test::kConfirmPath, confirmAnswer());
            // A code other than 0 is a refusal. It carries no data, so there is no order for the
            // flow to go on with.
            answer(test::kSubmitPath, refused ? Json::object({{"code", 50010}, {"msg", "库存不足"}}) : settledBySubmit(930));
            priced(47);

            const bool started = m.pay();
            // Filled just when the test starts the payment itself; a dialog that pays on its own
            // hands no status back, so that check is skipped for it.
            std::optional<PayStatus> status;
            if (started) {
                ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; })) << "the dialog pays";
            } else {
                // The page's Pay, once the method is recorded and priced.
                ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
                EXPECT_EQ(sent(test::kSubmitPath), 0) << "recording never pays";
                status = settle(submit->startOrderPay());
            }
            // Gives late effects time to happen, so that the exact counts below would also catch a
            // second submit, result dialog or notice.
            runFor(500);
            ASSERT_EQ(sent(test::kSubmitPath), 1);
            const Json body = lastBody(test::kSubmitPath);
            for (const auto& [key, value] : m.sent) EXPECT_EQ(written(body[QString::fromLatin1(key)]), value) << key;
            // Joins both flags into one text, so a single comparison proves that neither WeChat
            // scan flag is set.
            EXPECT_EQ(written(body[u"wechatScanned"]) + written(body[u"wechatPrimaryScan"]), "falsefalse");
            if (status) {
                EXPECT_EQ(*status, refused ? PayStatus::failed : PayStatus::succeed);
            }
            EXPECT_TRUE(backend.requestsTo(u"api/store/v1/assistant/order/orderPay"_s).isEmpty()) << "no pay call";

            if (refused) {
                EXPECT_TRUE(dialogs.results.isEmpty()) << "no result dialog for a refused submit";
                EXPECT_FALSE(displayed.contains(u"settlementPaySuccess"_s));
                EXPECT_EQ(drawerKicks, 0);
                EXPECT_TRUE(notices.isEmpty());
                EXPECT_EQ(cleared, QList<bool>{false});
            } else {
                EXPECT_EQ(dialogs.results, QList<PayStatus>{PayStatus::succeed});
                EXPECT_EQ(displayed, QStringList{u"settlementPaySuccess"_s});
                EXPECT_EQ(drawerKicks, m.drawerKicks);
                // A paid sale gives one notice whatever the method, unlike the drawer, which
                // depends on the row.
                EXPECT_EQ(notices.size(), 1);
                EXPECT_EQ(cleared, QList<bool>{true});
            }
            // The way back to the menu is the same for a paid and a refused sale; `cleared` is
            // what tells them apart, true against false.
            EXPECT_EQ(routes.routes, QStringList{u"replace:/checkstand/menu"_s});
            EXPECT_FALSE(submit->submitBusy());
        }
    }
}
