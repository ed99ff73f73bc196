// The on-account screens against the fixture back-end: the strict readers,
// the holder editor's checks and its one save, the holder list's paging and
// permissions, the repayment's payment (cash once, the code poll's endings,
// a poll that outlives nothing), the collected list's newest query, the
// money sums, and screenshots of every page and dialog in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/customer/member_deposit/tests/member_sale_tiles_check.h"
#include "pages/on_account/api/on_account_apis.h"
#include "pages/on_account/on_account.h"
#include "pages/on_account/order/order_list.h"
#include "pages/on_account/person/details.h"
#include "pages/on_account/repayment/repayment.h"
#include "pages/on_account/widgets/dialog_person_editor.h"
#include "pages/settlement/flow/pay_dialogs.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/flow/timer_source.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "utils/format/currency_format.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Wraps `data` as an accepted answer: code 0, an empty message and the data. `envelope(Json())`
// still writes the `data` key, unlike the bare object the reader test builds to check an answer
// that lacks the key altogether.
Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", std::move(data)}}); }

// The mobile comes out with 11 digits for any four-digit `1000 + id`: id 601 gives 1601 and so
// "13800001601". The limit is fixed at 1000 and the surplus follows from `used`, so the three
// amounts agree: 10.5 used leaves 989.5.
Json holder(qint64 id, double used, qint64 pin = 0) {
    return Json::object({{"amount", 1000.0}, {"id", id}, {"mobile", QStringLiteral("1380000%1").arg(1000 + id)},
                         {"name", QStringLiteral("客户%1").arg(id)}, {"openPayPassword", pin}, {"remark", ""},
                         {"surplusAmount", 1000.0 - used}, {"usedAmount", used}});
}

// A charged order on which nothing has been repaid yet: `price` and `waitPayPrice` are both `due`
// and `repaymentPrice` is 0. Id 1 gives order 801 with number "GZ1", so the rows can be told apart
// by either.
Json charged(qint64 id, double due) {
    return Json::object({{"createTime", "2024-05-01 12:00:00"}, {"id", id}, {"orderId", 800 + id},
                         {"orderNo", QStringLiteral("GZ%1").arg(id)}, {"price", due}, {"remark", ""},
                         {"repaymentPrice", 0.0}, {"waitPayPrice", due}});
}

// One collected repayment of 20.00 in cash. State 2 stands for a refunded one, and just that state
// gets a real refund time; any other state carries the all-zero time, which the page has to show
// as "-". The same object serves as a row of the list and as the answer of the detail request.
Json repaymentRow(qint64 id, qint64 state) {
    return Json::object({{"channel", 1}, {"channelText", "收银台"}, {"discountPrice", 0.0}, {"id", id},
                         {"orderNo", QStringLiteral("HK%1").arg(id)}, {"payPrice", 20.0}, {"payTime", "2024-05-01 10:00:00"},
                         {"payType", 4}, {"payTypeText", "现金支付"}, {"personId", 601}, {"personMobile", "13800001000"},
                         {"personName", "张会计"}, {"price", 20.0}, {"refundChannel", 0}, {"refundChannelText", ""},
                         {"refundRemark", ""}, {"refundTime", state == 2 ? "2024-05-02 10:00:00" : "0000-00-00 00:00:00"},
                         {"refundUid", 0}, {"refundUserMobile", ""}, {"refundUserName", ""}, {"remark", ""}, {"state", state},
                         {"storeId", 1}, {"storeName", "一店"}, {"uid", 1}, {"userMobile", ""}, {"userName", "王"},
                         {"personCode", "P601"}, {"stateText", "收款"}});
}

// Every permission these screens are tested with, granted in SetUp before a page is made. A test
// about permissions replaces the whole list with a shorter one and then makes a new page.
const QStringList kAllKeys{onAccountPerm::personView, onAccountPerm::personManage, onAccountPerm::personRepayment,
                           onAccountPerm::orderView, onAccountPerm::orderRefund, u"CheckstandPay.cashDrawer"_s};

// The pay dialogs as a test drives them: requests kept, the QR dialog starts
// the checker at once, each closes when the test says so.
class RecordingPayDialogs : public PayDialogs {
public:
    // Empty until the flow opens a QR dialog, so tests wait on `has_value()` to learn that the
    // repayment was submitted and its code fetched.
    std::optional<QrPayRequest> qr;
    std::optional<ScanPayRequest> scan;
    // What the checker reported, in order. It stays empty while the payment is undecided, and also
    // when the cashier closes the dialog first, which is how the poll test tells the two kinds of
    // ending apart.
    QList<PayResult> outcomes;
    // The dialog's closing, resolved by the test. It is replaced at each opening, so resolving it
    // closes the newest dialog and an earlier result can't leak into the next one.
    Promise<std::optional<PayStatus>> closed;
    Future<std::optional<PayStatus>> scanPay(ScanPayRequest request) override {
        scan = std::move(request);
        // A fresh promise must be in place before its future is handed out; the one of an earlier
        // dialog may have been resolved already.
        closed = {};
        return closed.future();
    }
    Future<std::optional<PayStatus>> qrPay(QrPayRequest request) override {
        qr = std::move(request);
        closed = {};
        // The request was moved into `qr`, so the checker and its parameters are read from there
        // and not from `request`. Starting it here, before the future is returned, means the poll
        // is already set up when the flow begins to wait for the dialog to close.
        qr->checkFn(qr->checkParams, [this](const PayResult& r) { outcomes << r; });
        return closed.future();
    }
    // The result page is answered at once with no choice made, so no test has to close it.
    Future<std::optional<PayStatus>> payResult(double, PayStatus, PaySituation) override {
        return Future<std::optional<PayStatus>>::ready(std::nullopt);
    }
};

class OnAccountTest : public bag_test::BagScreenTest {
protected:
    // The base class comes first, because the navigator, the scope and the back-end used below are
    // its own. The answers describe one consistent account: 300 used, three orders of 100.10,
    // 99.95 and 99.95 that add up to it, and a preview that asks for the same 300. Change one
    // figure and the sums checked by the repayment tests change too.
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        // Set before any page exists, since the pages choose their tabs and buttons by these keys.
        scope.read(accountPermRpProvider)->setState(kAllKeys);
        // 45 holders make three pages of 20, 20 and 5, so that the last one is short and paging
        // has an end to find.
        answerHolders(45, 1);
        backend.addRule({.path = u"api/store/v1/onAccount/person-detail"_s,
                         .body = envelope(Json::object({{"amount", 2000.0}, {"id", 601}, {"mobile", "13800001000"},
                                                        {"name", "张会计"}, {"remark", "财务部月结"},
                                                        {"surplusAmount", 1700.0}, {"usedAmount", 300.0}}))});
        // Ways 1, 2 and 3 give the page its cash, present-code and scan tiles; `payments` lists
        // the pay types handed on to the code dialogs.
        backend.addRule({.path = u"api/store/v1/onAccount/repayment-preview"_s,
                         .body = envelope(Json::object({{"amount", 300.0},
                                                        {"orderList", Json::array({charged(1, 100.1), charged(2, 99.95), charged(3, 99.95)})},
                                                        {"paymentWay", Json::array({1, 2, 3})},
                                                        {"payments", Json::array({2, 8})}}))});
        // One store method of pay type 7, which appears as a further tile after the built-in ways.
        // The tile test replaces this answer to make methods come and go.
        backend.addRule({.path = u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s,
                         .body = envelope(Json::object({{"list", Json::array({Json::object(
                                                             {{"id", 1}, {"name", "转账支付方式"}, {"payType", 7},
                                                              {"state", 1}, {"explain", ""}, {"switched", true}})})}}))});
        backend.addRule({.path = u"api/store/v1/onAccount/details"_s,
                         .body = envelope(Json::object({{"count", 0}, {"list", Json::array()}}))});
        // The first row is a standing repayment and the second a refunded one, so both kinds of
        // detail drawer can be opened from the same list.
        answerOrders({repaymentRow(1, 1), repaymentRow(2, 2)});
        backend.addRule({.path = u"api/store/v1/onAccount/order-detail"_s, .body = envelope(repaymentRow(1, 1))});
        // Order 77 is the id later looked for as the flow's unpaid order and in the status query.
        backend.addRule({.path = u"api/store/v1/onAccount/repayment-submit"_s, .body = envelope(Json::object({{"orderId", 77}}))});
        // The charged orders a repayment order wrote off.
        backend.addRule({.path = u"api/store/v1/onAccount/repayment-order-detail"_s,
                         .body = envelope(Json::object({{"list", Json::array({coveredOrder(1, 100.1), coveredOrder(2, 99.95)})}}))});
    }
    // The counterpart of `charged`: the whole price is repaid and nothing is left to pay, as for
    // an order that a repayment has written off.
    static Json coveredOrder(qint64 id, double price) {
        return Json::object({{"createTime", "2024-05-01 12:00:00"}, {"id", id}, {"orderNo", QStringLiteral("GZ00%1").arg(id)},
                             {"price", price}, {"repaymentPrice", price}, {"storeId", 1}, {"storeName", "总店"},
                             {"totalRepaymentPrice", price}, {"waitPayPrice", 0.0}});
    }
    // Installs a paged answer for the holder list. Calling it again lays a newer rule over the
    // earlier one, which is how tests switch head office's setting off and on. `count` is the
    // total over all pages, not the rows of one answer.
    void answerHolders(int count, qint64 personOnAccount) {
        fixture::FixtureRule rule;
        rule.path = u"api/store/v1/onAccount/person-list"_s;
        rule.respond = [count, personOnAccount](const fixture::RecordedRequest& r) {
            // A request without a page counts as page 1.
            const int page = r.queryValue(u"page").value_or(u"1"_s).toInt();
            Json::Array rows;
            // Page 3 of 45 covers indexes 40 to 44 and so ids 641 to 645; a page past the end
            // gives an empty list. Index 1, holder 602, is the one with nothing charged, which the
            // test of the Repay button relies on.
            for (int i = (page - 1) * 20; i < std::min(count, page * 20); ++i) rows.push_back(holder(601 + i, i == 1 ? 0 : 10.5));
            return fixture::FixtureReply{.body = envelope(Json::object(
                                             {{"count", count}, {"list", Json(std::move(rows))}, {"personOnAccount", personOnAccount}}))};
        };
        backend.addRule(rule);
    }
    // Answers `path` with `data(n)` for its n-th request; counts them.
    std::shared_ptr<int> answerCounting(const QString& path, std::function<Json(int n)> data) {
        // Shared between the rule, which the back-end keeps, and the test that reads it, so
        // neither depends on how long the other lives.
        auto count = std::make_shared<int>(0);
        fixture::FixtureRule rule;
        rule.path = path;
        rule.respond = [count, data = std::move(data)](const fixture::RecordedRequest&) {
            // Counted up before the call, so the first request sees n = 1. A test that answers `n
            // % 2` therefore starts with 1 and alternates from there.
            return fixture::FixtureReply{.body = envelope(data(++*count))};
        };
        backend.addRule(std::move(rule));
        return count;
    }
    void answerOrders(Json::Array rows) {
        // The elements of a braced list are evaluated from left to right, so the size is read
        // before `rows` is moved away. With the two fields swapped, the count would be taken from
        // a moved-from array.
        backend.addRule({.path = u"api/store/v1/onAccount/order-list"_s,
                         .body = envelope(Json::object({{"count", qint64(rows.size())}, {"list", Json(std::move(rows))}}))});
    }
    template <typename W>
    W* show(W* w) {
        // Takes down dialogs an earlier step left on top, since they would cover the new page. The
        // bound of three keeps the loop finite should a dialog refuse to close, and the pause lets
        // each closing finish before the next route is looked at.
        for (int i = 0; i < 3 && qobject_cast<KeloDialogLayout*>(navigator->topRoute()); ++i) {
            navigator->pop();
            test::spin(250ms);
        }
        // The page shown before is destroyed here, so raw pointers into it must not be used after
        // the next `show`. `shown_` is a QPointer: if the page has gone by other means it reads
        // null, and deleting null does nothing.
        delete shown_;
        shown_ = w;
        place(w, true);
        w->setFixedSize(1024, 768);
        // Gives the page time to lay itself out and receive its first answers. Tests that depend
        // on a certain answer still wait for it by its content, because this pause promises
        // nothing about it.
        test::spin(350ms);
        return w;
    }
    // The recorded requests to one path. They add up over a whole test unless `clearRequests` is
    // called, so tests that loop over cases clear them at the start of each.
    QList<fixture::RecordedRequest> sent(const QString& path) const { return backend.requestsTo(path); }
    QPointer<QWidget> shown_;
};

}  // namespace

TEST_F(OnAccountTest, readers_are_strict_and_an_envelope_without_data_gives_nothing) {
    OnAccountApi api;
    // Drops the answers from SetUp, leaving just the ones this test gives.
    backend.clearRules();
    // 12.0 for an integer, 12 for a decimal.
    Json item = holder(601, 12);
    // A whole number written as a decimal has to read as the id 601. The opposite direction, a
    // used amount of 12, has to read as the decimal 12.0.
    item.set(u"id"_s, Json(601.0));
    backend.addRule({.path = u"api/store/v1/onAccount/person-list"_s,
                     .body = envelope(Json::object({{"count", 1}, {"list", Json::array({item})}, {"personOnAccount", 1}}))});
    auto read = await(api.onAccountPersonLsGet({}));
    const auto* ok = read.taken();
    // An assertion and not an expectation, because `ok` is dereferenced next. The message tells an
    // answer that could not be read from one that was refused.
    ASSERT_TRUE(ok) << (read.unknown() ? read.unknown()->told.toStdString() : std::string("refused"));
    EXPECT_EQ(ok->data->list.front().id, 601);
    EXPECT_EQ(ok->data->list.front().usedAmount, 12.0);
    for (const Json& remark : {Json(), Json(nullptr)}) {
        backend.clearRules();
        Json bad = holder(601, 12);
        if (remark.isNull() && bad.find(u"remark")) bad.set(u"remark"_s, remark);
        if (!remark.isNull()) bad.remove(u"remark");
        else bad.set(u"remark"_s, Json(nullptr));
        backend.addRule({.path = u"api/store/v1/onAccount/person-list"_s,
                         .body = envelope(Json::object({{"count", 1}, {"list", Json::array({bad})}, {"personOnAccount", 1}}))});
        // The answer is not taken as a whole: one row the reader rejects fails the list instead of
        // giving a shorter one, so a malformed holder can't vanish unnoticed.
        EXPECT_FALSE(await(api.onAccountPersonLsGet({})).taken()) << "a holder without remark reads";
    }
    backend.clearRules();
    backend.addRule({.path = u"api/store/v1/onAccount/person-list"_s, .body = Json::object({{"code", 0}, {"msg", ""}})});
    // With no data to read, the setting comes back as 0, the same value as when head office has
    // switched charging off. The screens thus fall back to the restricted state.
    EXPECT_EQ(await(api.personOnAccountGet()), 0);
    // The refund path keeps its leading slash; the poll is silent.
    backend.addRule({.path = u"/api/store/v1/onAccount/repayment-order-refund"_s, .body = envelope(Json())});
    EXPECT_TRUE(await(api.repaymentOrderRefund(5, u"多付"_s)).taken());
    const auto refunds = sent(u"/api/store/v1/onAccount/repayment-order-refund"_s);
    ASSERT_EQ(refunds.size(), 1);
    // Two fields for the two arguments, the order and the remark, and nothing else in the body.
    EXPECT_EQ(refunds[0].bodyJson()->toObject().size(), 2u);
    backend.addRule({.path = u"api/store/v1/assistant/onAccount/check-order-pay"_s,
                     .body = Json::object({{"code", 500}, {"msg", "busy"}})});
    // Code 500 has to arrive as a refusal, a decided "no" that is kept apart from an answer that
    // could not be read.
    EXPECT_TRUE(await(api.orderPayStatusCheck({{u"orderId"_s, Json(5)}, {u"isQuery"_s, false}})).refusal());
    // Silent: the holders' unreadable answers above were told, the refused poll is not.
    EXPECT_FALSE(toast().contains(u"busy"_s)) << toast().toStdString();
}

TEST_F(OnAccountTest, the_editor_checks_in_order_and_compares_the_pins_even_while_they_are_off) {
    const auto& v = t().onAccount.personEditor.validation;
    struct Case {
        const char* name;
        OnAccountPersonEditReq req;
        // Whether the holder already has a PIN. It relaxes the check: an untouched or short PIN
        // passes for such a holder, while a holder without one gets the password error.
        bool hadPin;
        // The message expected; empty means the check passes.
        QString error;
    };
    // Each failing case leaves the other fields valid, so its message can come from one rule only.
    // Two results are easy to get wrong. A mobile of "0" counts as no mobile at all, while 10 or
    // 12 digits are refused. And "1" against "2" is a mismatch even with `openPayPassword` 0,
    // whereas equal fields pass then.
    const Case cases[] = {
        {"no name", {.amount = 10, .name = ""}, false, v.enterPerson},
        {"spaces pass the name", {.amount = 10, .name = "  "}, false, {}},
        {"10 digits", {.amount = 10, .mobile = "1380000000", .name = "a"}, false, v.mobileLength},
        {"12 digits", {.amount = 10, .mobile = "138000000001", .name = "a"}, false, v.mobileLength},
        {"an erased mobile", {.amount = 10, .mobile = "0", .name = "a"}, false, {}},
        {"no limit", {.amount = 0, .name = "a"}, false, v.enterAmount},
        {"5-digit pin", {.amount = 10, .name = "a", .openPayPassword = 1, .payPassword = "12345", .confirmPassword = "12345"}, false, v.enterPassword},
        {"a new pin of a holder who had one", {.amount = 10, .name = "a", .openPayPassword = 1, .payPassword = "123", .confirmPassword = "123"}, true, {}},
        {"a new pin that differs", {.amount = 10, .name = "a", .openPayPassword = 1, .payPassword = "123", .confirmPassword = "12"}, true, v.passwordMismatch},
        {"mismatch", {.amount = 10, .name = "a", .openPayPassword = 1, .payPassword = "123456", .confirmPassword = "123457"}, false, v.passwordMismatch},
        {"kept pin", {.amount = 10, .name = "a", .openPayPassword = 1}, true, {}},
        {"pin off still compares the fields", {.amount = 10, .name = "a", .openPayPassword = 0, .payPassword = "1", .confirmPassword = "2"}, false, v.passwordMismatch},
        {"pin off with equal fields", {.amount = 10, .name = "a", .openPayPassword = 0, .payPassword = "1", .confirmPassword = "1"}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No error comes back as an empty optional, turned into an empty string here to compare
        // equal with the blank `error` of a passing case.
        EXPECT_EQ(personEditorCheck(c.req, c.hadPin).value_or(QString()), c.error);
    }
}

TEST_F(OnAccountTest, the_editor_saves_once_raises_the_limit_and_closes_on_acceptance) {
    fixture::FixtureRule slow{.path = u"api/store/v1/onAccount/person-create"_s, .body = envelope(Json())};
    // Holds the first save open for 300 ms, long enough for the second Confirm below to arrive
    // while it is still unanswered.
    slow.delay = 300ms;
    backend.addRule(slow);
    // The second argument is the lowest limit the dialog accepts: 0.01 for a new holder, the
    // amount already used for an existing one.
    auto* dialog = new PersonEditorDialog({.name = u"陈"_s}, 0.01);
    std::optional<QVariant> result;
    // `result` is filled when the dialog closes, so waiting for it also proves that the accepted
    // save closed the dialog.
    KeloNavigator::showDialog(host, dialog).then(host, [&](const QVariant& r) { result = r; });
    test::spin(200ms);
    // Calls the handler for leaving the amount field directly. No limit was entered, so it is
    // raised to the bound of 0.01, without which Confirm would stop at the missing limit.
    dialog->amountLeft();
    test::spin(50ms);
    EXPECT_EQ(dialog->request().amount, 0.01);
    dialog->confirm();
    // The second press comes while the save is on its way and must not create a second holder; the
    // request count below is what shows it.
    dialog->confirm();
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->toBool(), true);
    EXPECT_EQ(sent(u"api/store/v1/onAccount/person-create"_s).size(), 1);
    // Edit: a limit below the used amount is raised to it.
    auto* edit = new PersonEditorDialog({.amount = 200, .id = 601, .name = u"张"_s}, 300);
    KeloNavigator::showDialog(host, edit);
    test::spin(200ms);
    edit->amountLeft();
    EXPECT_EQ(edit->request().amount, 300);
    navigator->pop();
}

// Leaving the credit limit raises it to its bound on the field there is: the
// field tapped next keeps its focus and every key typed into it.
TEST_F(OnAccountTest, the_editor_raises_the_limit_in_place_and_the_next_field_keeps_its_keys) {
    auto* dialog = new PersonEditorDialog({.name = u"陈"_s}, 0.01);
    KeloNavigator::showDialog(host, dialog);
    ASSERT_TRUE(test::waitFor([&] { return dialog->isVisible() && dialog->amountInput(); }));
    test::settleInput();
    // QPointers read null once their widget is deleted. Together with the comparison against the
    // dialog's current input, that catches a field that was deleted and one that was merely
    // replaced.
    const QPointer<KeloFormInput> amount = dialog->amountInput();
    const QPointer<KeloFormInput> mobile = dialog->mobileInput();
    // The focus has to be on the amount first. Moving on to the mobile field is then what triggers
    // the raise, at the very moment the new field begins to take keys.
    test::tapThroughWindow(amount->field()->editor());
    ASSERT_TRUE(amount->hasInputFocus());
    const auto typed = test::typeWhileBusy(mobile->field()->editor(), u"1380"_s);
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    // Checked before it is used, since a rebuilt form would leave this pointer null.
    ASSERT_TRUE(mobile);
    EXPECT_EQ(dialog->mobileInput(), mobile.data());
    EXPECT_EQ(mobile->text(), u"1380"_s);
    EXPECT_EQ(dialog->request().mobile, u"1380"_s);
    ASSERT_TRUE(amount);
    EXPECT_EQ(dialog->amountInput(), amount.data());
    // The raised limit must show in the field and stand in the request; either one alone would
    // leave the cashier seeing a different limit from the one that is saved.
    EXPECT_EQ(amount->text(), u"0.01"_s);
    EXPECT_EQ(dialog->request().amount, 0.01);
    navigator->pop();
}

// The PIN switch shows and hides the PIN rows, and the eye shows or masks
// the digits, on the fields there are: what was typed stays.
TEST_F(OnAccountTest, the_editor_pin_switch_and_eye_keep_the_fields) {
    auto* dialog = new PersonEditorDialog({.amount = 10, .name = u"陈"_s}, 0.01);
    KeloNavigator::showDialog(host, dialog);
    ASSERT_TRUE(test::waitFor([&] { return dialog->isVisible(); }));
    test::settleInput();
    auto* on = dialog->findChild<KeloTapArea*>(u"personEditorPinOn"_s);
    auto* off = dialog->findChild<KeloTapArea*>(u"personEditorPinOff"_s);
    ASSERT_TRUE(on && off);
    test::tapThroughWindow(on);
    ASSERT_TRUE(dialog->pinInput() && dialog->pinInput()->isVisible());
    // Taken after the switch is on, when the PIN row is sure to be there, and held through the eye
    // and through switching off and on again.
    const QPointer<KeloFormInput> pin = dialog->pinInput();
    const QPointer<KeloFormInput> name = dialog->nameInput();
    const auto typed = test::typeWhileBusy(pin->field()->editor(), u"1234"_s);
    EXPECT_TRUE(typed.focusKept);
    // The digits start out masked. The eye has to change this mode on the same line edit, because
    // a new field would have lost the four digits.
    EXPECT_EQ(pin->field()->lineEdit()->echoMode(), QLineEdit::Password);
    auto* eye = pin->findChild<KeloTapArea*>(u"personEditorEye"_s);
    ASSERT_TRUE(eye && eye->isVisible());
    test::tapThroughWindow(eye);
    ASSERT_TRUE(pin) << "the eye made the field anew";
    EXPECT_EQ(dialog->pinInput(), pin.data());
    EXPECT_EQ(pin->text(), u"1234"_s);
    EXPECT_EQ(pin->field()->lineEdit()->echoMode(), QLineEdit::Normal);
    test::tapThroughWindow(off);
    // Accepts either a hidden PIN row or no input at all while the PIN is off. The pointer checks
    // after switching on again decide that it was the same field all along.
    EXPECT_FALSE(dialog->pinInput() && dialog->pinInput()->isVisible());
    test::tapThroughWindow(on);
    ASSERT_TRUE(pin && name);
    EXPECT_EQ(dialog->pinInput(), pin.data());
    EXPECT_EQ(dialog->nameInput(), name.data());
    EXPECT_TRUE(pin->isVisible());
    EXPECT_EQ(pin->text(), u"1234"_s);
    // Switching the PIN off and on must not clear it: the typed digits are still in the field and
    // in the request, and the request again says that the PIN is on.
    EXPECT_EQ(dialog->request().payPassword, u"1234"_s);
    EXPECT_EQ(dialog->request().openPayPassword, 1);
    navigator->pop();
}

// The holders' search bar is kept across answers: typed while the switch
// from head office goes off and on with each answer, the field keeps its
// focus and every key; Add Holder greys and comes back on the same button.
TEST_F(OnAccountTest, the_holders_search_keeps_its_field_while_the_switch_changes) {
    // `n % 2` turns head office's switch on with the first answer and flips it with each one
    // after, so every refetch makes the page change its button and its hint.
    const auto answers = answerCounting(u"api/store/v1/onAccount/person-list"_s, [](int n) {
        return Json::object({{"count", 1}, {"list", Json::array({holder(601, 10.5)})}, {"personOnAccount", n % 2}});
    });
    auto* page = show(new OnAccount);
    OnAccountPersonList* list = nullptr;
    // `list` is assigned inside the condition because the page may not have its list yet; each try
    // looks it up again, and it is valid once the wait has succeeded.
    ASSERT_TRUE(test::waitFor([&] { return (list = page->personList()) && list->personOnAccount() == 1; }));
    test::settleInput();
    const QPointer<KeloTextField> field = list->searchField();
    const QPointer<KeloButton> add = list->addButton();
    ASSERT_TRUE(field && add);
    const QString typed = u"1380024"_s;
    // After each key the first page is fetched again and its answer awaited, so the next key meets
    // a page that has just been updated. A field made anew by an answer would lose the focus here
    // and be reported with the key at which it happened.
    const auto result = test::typeWhileBusy(field->editor(), typed, [&](int) {
        // Read before the request goes out. Afterwards the answer might already be counted, and
        // the wait would then look for one more that never comes.
        const int before = *answers;
        list->getPersonList(1);
        test::waitFor([&] { return *answers > before && !list->loading(); });
    });
    EXPECT_TRUE(result.focusKept) << "lost after key " << result.lostAt;
    ASSERT_TRUE(field) << "the field was made anew";
    EXPECT_EQ(field->text(), typed);
    EXPECT_EQ(list->searchField(), field.data());
    ASSERT_TRUE(add) << "Add Holder was made anew";
    EXPECT_EQ(list->addButton(), add.data());
    // Compared with the list's own value and not with a fixed one, so the check holds however many
    // answers came while typing.
    EXPECT_EQ(add->spec().disabled, list->personOnAccount() == 0);
    EXPECT_EQ(test::showsText(list, t().onAccount.personList.enableHint), list->personOnAccount() == 0);
}

TEST_F(OnAccountTest, the_holders_page_through_45_and_follow_the_switch_and_permissions) {
    auto* page = show(new OnAccount);
    OnAccountPersonList* list = nullptr;
    // The list object stands before its rows do, so the wait asks for the first full page and not
    // just for the list.
    ASSERT_TRUE(test::waitFor([&] { return (list = page->personList()) && list->rows().size() == 20; }));
    EXPECT_TRUE(list->more());
    list->getPersonList();
    ASSERT_TRUE(test::waitFor([&] { return list->rows().size() == 40; }));
    list->getPersonList();
    ASSERT_TRUE(test::waitFor([&] { return list->rows().size() == 45; }));
    EXPECT_FALSE(list->more());
    // With `more()` false, the call must send nothing: after the three pages the count of requests
    // is still 3.
    list->getPersonList();
    test::spin(200ms);
    EXPECT_EQ(sent(u"api/store/v1/onAccount/person-list"_s).size(), 3);
    // A search while loading is dropped: its keywords wait for the next fetch.
    list->search(u"x"_s);
    list->search(u"客户602"_s);
    test::spin(300ms);
    EXPECT_EQ(sent(u"api/store/v1/onAccount/person-list"_s).size(), 4);
    // No Repay for a holder with nothing charged.
    list->search(QString());
    // The back-end ignores the keywords, so 20 rows may be standing already from the search
    // before. The pause after this gives the answer to the cleared search time to arrive as well.
    ASSERT_TRUE(test::waitFor([&] { return list->rows().size() == 20; }));
    test::spin(200ms);
    // Looks for the button by its object name inside one row; a row without a widget counts as
    // having none.
    auto repayIn = [&](int row) {
        QWidget* w = list->grid()->rowWidget(row);
        return w && !w->findChildren<QWidget*>(u"onAccountRepay"_s).isEmpty();
    };
    EXPECT_TRUE(repayIn(0));
    // Row 1 is holder 602, whose used amount is 0, so there is nothing to repay.
    EXPECT_FALSE(repayIn(1));
    ASSERT_NE(list->addButton(), nullptr);
    EXPECT_FALSE(list->addButton()->spec().disabled);
    // Switched off by head office: Add Holder greyed.
    answerHolders(20, 0);
    list->search(QString());
    ASSERT_TRUE(test::waitFor([&] { return list->personOnAccount() == 0 && list->addButton() && list->addButton()->spec().disabled; }));
    // Only the collected payments: that tab is shown; neither: no tab at all.
    scope.read(accountPermRpProvider)->setState({onAccountPerm::orderView});
    auto* orders = show(new OnAccount);
    EXPECT_EQ(orders->shown(), OnAccountPageType::onAccountOrder);
    EXPECT_EQ(orders->tabButton(OnAccountPageType::onAccountPerson), nullptr);
    ASSERT_NE(orders->orderList(), nullptr);
    scope.read(accountPermRpProvider)->setState({});
    auto* none = show(new OnAccount);
    // Without a permission neither the tabs nor the lists exist. Callers of `personList()` and
    // `orderList()` thus have to be ready for null.
    EXPECT_EQ(none->tabButton(OnAccountPageType::onAccountOrder), nullptr);
    EXPECT_EQ(none->personList(), nullptr);
    EXPECT_EQ(none->orderList(), nullptr);
}

TEST_F(OnAccountTest, the_collected_list_shows_the_newest_query_and_refunds_once) {
    fixture::FixtureRule slow;
    slow.path = u"api/store/v1/onAccount/order-list"_s;
    slow.respond = [](const fixture::RecordedRequest& r) {
        const QString state = r.queryValue(u"state").value_or(u"-1"_s);
        // The row's id and state both follow the state asked for, so the rows on screen tell which
        // query they came from: state 2 gives row 2, any other gives row 1.
        Json::Array rows{repaymentRow(state == u"2" ? 2 : 1, state == u"2" ? 2 : 1)};
        return fixture::FixtureReply{.body = envelope(Json::object({{"count", 1}, {"list", Json(std::move(rows))}}))};
    };
    // Keeps the first query unanswered while the filter is changed, so that two answers are due
    // and their order matters.
    slow.delay = 300ms;
    backend.addRule(slow);
    auto* page = show(new OnAccount);
    page->tapTab(OnAccountPageType::onAccountOrder);
    OnAccountOrderList* list = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (list = page->orderList()) != nullptr; }));
    // A filter changed while the first page loads: the rows are the new filter's.
    list->rp()->query().state = 2;
    list->rp()->fetch(1);
    ASSERT_TRUE(test::waitFor([&] { return !list->rp()->busy() && !list->rp()->orders().isEmpty() && list->rp()->orders()[0].state == 2; }, 5s));
    // Longer than the 300 ms delay, so an answer to the older query would have arrived by now. The
    // check that follows shows it did not replace the newer rows.
    test::spin(500ms);
    EXPECT_EQ(list->rp()->orders()[0].state, 2);
    EXPECT_EQ(onAccountRefundTimeText(u"0000-00-00 00:00:00"_s), u"-"_s);
    // An empty mobile leaves the name alone, without an empty pair of brackets after it.
    EXPECT_EQ(onAccountUserWithMobile(u"王"_s, QString()), u"王"_s);
    EXPECT_EQ(onAccountUserWithMobile(u"王"_s, u"139"_s), u"王(139)"_s);
    // The refund: one call however many taps, then the list's first page again.
    backend.addRule({.path = u"/api/store/v1/onAccount/repayment-order-refund"_s, .body = envelope(Json()), .delay = 200ms});
    int refunded = 0;
    // The callback runs once the refund was accepted; the page uses such a callback to read its
    // list again. Counting the calls shows that two presses give one refund and one notification.
    auto* refund = new DialogOnAccountRefund(*OnAccountOrderDetailResp::fromJson(repaymentRow(1, 1)), [&] { ++refunded; });
    KeloNavigator::showDialog(host, refund);
    test::spin(200ms);
    refund->confirm();
    refund->confirm();
    ASSERT_TRUE(test::waitFor([&] { return refunded == 1; }));
    EXPECT_EQ(sent(u"/api/store/v1/onAccount/repayment-order-refund"_s).size(), 1);
}

TEST_F(OnAccountTest, a_cash_repayment_submits_once_and_pops_the_dialog_and_the_page) {
    // A page to return to. When the repayment is done, both the amount dialog and the repayment
    // page must go, and the route name of this page is how the test sees it.
    navigator->pushPage(new QWidget, u"/on_account"_s);
    auto* page = new OnAccountRepayment(601);
    navigator->pushPage(page, u"/on_account/repayment"_s);
    // Waits for two separate answers, the preview's ways and the holder, since either may come
    // first.
    ASSERT_TRUE(test::waitFor([&] { return page->state().preview.paymentWay.size() == 3 && page->state().person.person; }));
    EXPECT_EQ(page->state().params.state().repaymentPrice, 300.0);
    // By orders: the two chosen orders' sum, to the cent.
    page->chooseType(2);
    // Choosing type 2 asks for the preview anew and sets the repayment to 0 until orders are
    // picked. Waiting for both keeps the late preview from wiping the sum chosen below.
    ASSERT_TRUE(test::waitFor([&] { return page->state().preview.req.repaymentType == 2 && page->state().params.state().repaymentPrice == 0; }));
    auto* orders = new OnAccountRepaymentOrderDialog(page->state());
    KeloNavigator::showDialog(page, orders);
    orders->toggle(1);
    orders->toggle(2);
    // 100.10 + 99.95 = 200.05, compared exactly: the sum is made in decimals, so no binary
    // rounding may show in the last cent.
    EXPECT_EQ(orders->selectedTotal(), 200.05);
    orders->confirm();
    EXPECT_EQ(page->state().params.state().repaymentPrice, 200.05);
    EXPECT_EQ(page->state().params.state().orderIds, (QList<qint64>{1, 2}));
    fixture::FixtureRule slow{.path = u"api/store/v1/onAccount/repayment-submit"_s,
                              .body = envelope(Json::object({{"orderId", 77}})), .delay = 300ms};
    backend.addRule(slow);
    MemberSaleAmountDialog* cash = repaymentCashPayDialog(page->state());
    KeloNavigator::showDialog(page, cash);
    test::spin(200ms);
    cash->priceChangeInsert(u"50"_s, KeloKeyboardKeyType::wholeNum);
    // 50 is less than the 200.05 due, so there is no change to give, and it shows as 0 and not as
    // a negative amount.
    EXPECT_EQ(cash->change(), 0);
    cash->confirmButton()->tapped();
    EXPECT_EQ(sent(u"api/store/v1/onAccount/repayment-submit"_s).size(), 0) << "cash below the due";
    // Replaces the 50 and is not appended to it: the change becomes 300 - 200.05 = 99.95.
    cash->priceChangeInsert(u"300"_s, KeloKeyboardKeyType::wholeNum);
    EXPECT_EQ(cash->change(), 99.95);
    cash->confirmButton()->tapped();
    // Pressed again while the submission, delayed by 300 ms, is still open; the body is checked
    // only after making sure that there was a single one.
    cash->confirmButton()->tapped();
    ASSERT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == u"/on_account"; }));
    const auto submits = sent(u"api/store/v1/onAccount/repayment-submit"_s);
    ASSERT_EQ(submits.size(), 1);
    const Json body = *submits[0].bodyJson();
    // Pay type 4 is cash. The holder and the repayment type in the body come from the page's
    // preview request, so these checks also show that the flow copied them into the submission.
    EXPECT_EQ(body[u"payType"].toInt(), 4);
    EXPECT_EQ(body[u"personId"].toInt(), 601);
    EXPECT_EQ(body[u"repaymentType"].toInt(), 2);
    EXPECT_EQ(body[u"repaymentPrice"].toReal(), 200.05);
}

TEST_F(OnAccountTest, the_code_poll_ends_on_payment_a_refusal_the_31st_check_or_the_dialog_closing) {
    // One way for the poll to end. `end` is the status reported to the dialog, and it is empty
    // where the dialog was closed before any result.
    struct Case {
        const char* name;
        int paidAt;     // 0: never
        int refuseAt;   // 0: never
        int checks;     // checks answered before the end
        bool closeAfterTwo;
        std::optional<PayStatus> end;
    };
    // Paid from the 3rd check on ends there with success. Without payment the 31st check gives up
    // as failed. A refusal at the 2nd ends at once instead of being tried again. A dialog closed
    // after two checks reports nothing.
    const Case cases[] = {
        {"paid at the 3rd", 3, 0, 3, false, PayStatus::succeed},
        {"never paid", 0, 0, 31, false, PayStatus::failed},
        {"refused", 0, 2, 2, false, PayStatus::failed},
        {"closed by the cashier", 0, 0, 2, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts its own requests, so those of the case before have to go.
        backend.clearRequests();
        int polls = 0;
        fixture::FixtureRule check;
        check.path = u"api/store/v1/assistant/onAccount/check-order-pay"_s;
        check.respond = [&polls, c](const fixture::RecordedRequest&) {
            ++polls;
            // The refusal is looked at before the payment, so a case that sets `refuseAt` fails at
            // that check whatever else it says.
            if (c.refuseAt && polls == c.refuseAt) return fixture::FixtureReply{.body = Json::object({{"code", 500}, {"msg", "no"}})};
            // `paidAt` 0 makes this false at every check; otherwise it turns true at that check
            // and stays so.
            return fixture::FixtureReply{.body = envelope(Json::object({{"payFinish", c.paidAt && polls >= c.paidAt}}))};
        };
        backend.addRule(check);
        backend.addRule({.path = u"api/store/v1/assistant/onAccount/order-pay"_s,
                         .body = envelope(Json::object({{"codeUrl", "weixin://x"}, {"needQuery", true}, {"payFinish", false}}))});
        // Time moves only when the test advances it, so the 3-second poll runs through its whole
        // length without the test waiting for it.
        ManualTimerSource timers;
        OnAccountRepaymentState state({}, timers);
        RecordingPayDialogs dialogs;
        state.submit.flow().setPayDialogs(&dialogs);
        // Set by hand in place of a fetched preview. The flow needs a brand pay type from here
        // before it submits anything.
        state.preview.payments = {2, 8};
        state.preview.req.personId = 601;
        state.params.set(u"repaymentPrice"_s, 50.0);
        state.submit.handleRepaymentSubmit(host, u"wechatPrimaryScan"_s);
        ASSERT_TRUE(test::waitFor([&] { return dialogs.qr.has_value(); }));
        EXPECT_EQ(dialogs.qr->payType, 2);
        EXPECT_EQ(dialogs.qr->payments, (QList<qint64>{2, 8}));
        // 40 rounds are more than the 31 checks of the longest case, so the loop ends by an
        // outcome; the bound just stops a poll that fails to end.
        for (int i = 0; i < 40 && dialogs.outcomes.isEmpty(); ++i) {
            if (c.closeAfterTwo && polls == 2) {
                // Resolving this is the cashier closing the dialog, which has to stop the poll and
                // set the flow free.
                dialogs.closed.resolve(PayStatus::cancel);
                test::spin(50ms);
                const int before = polls;
                // Three poll periods in one step. A timer still running would have sent at least
                // one more check, which the comparison with `before` would show.
                timers.advance(9000);
                test::spin(200ms);
                EXPECT_EQ(polls, before) << "a poll outlived its dialog";
                EXPECT_FALSE(state.submit.submitting());
                break;
            }
            timers.advance(3000);
            const int want = i + 1;
            // One more check is expected after each period, unless the poll has already ended.
            // Waiting for it keeps the clock from running ahead of the answers.
            ASSERT_TRUE(test::waitFor([&] { return polls >= want || !dialogs.outcomes.isEmpty(); }, 5s));
            test::spin(20ms);
        }
        EXPECT_EQ(polls, c.checks);
        if (c.end) {
            ASSERT_FALSE(dialogs.outcomes.isEmpty());
            EXPECT_EQ(dialogs.outcomes.last().status, *c.end);
        } else {
            // The cashier closed the dialog, so no result may be reported to it afterwards,
            // neither a success nor a failure.
            EXPECT_TRUE(dialogs.outcomes.isEmpty());
        }
        const auto pays = sent(u"api/store/v1/assistant/onAccount/order-pay"_s);
        ASSERT_FALSE(pays.isEmpty());
        EXPECT_EQ((*pays[0].bodyJson())[u"payMethod"].toInt(), 0);
        // The running poll asks with isQuery "false"; a retry that asks about a repayment left
        // unpaid uses "true", as the next test checks.
        EXPECT_EQ(sent(u"api/store/v1/assistant/onAccount/check-order-pay"_s).last().queryValue(u"isQuery"), u"false"_s);
        // A toast left by this case could be taken for the next one's.
        if (navigator->overlay()->isToastVisible()) navigator->overlay()->hideToast();
    }
}

// A QR repayment whose dialog the cashier closed unpaid, then taken in cash:
// the customer may have paid the code meanwhile, so the kept repayment order
// is asked first, and the cash sale is compared with it. Paid for the same
// amount and orders: the account was repaid, nothing more is submitted, the
// cashier is told no cash is due; paid while the cash sale is another one
// (30 of the 50): the cash just taken is still submitted and the cashier is
// told of the late payment; unpaid: the cash repayment goes out; the status
// unknown: nothing goes out and the cashier is told to try again. Its status
// query carries the keys of the repayment's: the order and isQuery.
TEST_F(OnAccountTest, a_cash_retry_after_a_qr_repayment_left_unpaid_asks_that_order_first) {
    const struct {
        const char* name;
        int checkCode;
        bool paidMeanwhile;
        double cashPrice;     // what the cash repayment repays
        int repaymentsAfter;  // repayment submissions in all (the QR one included)
        QString told;
        QString alert;
    } cases[] = {
        {"paid meanwhile: repaid once", 0, true, 50, 1, t().onAccount.paymentFlow.paySuccess,
         t().customer.memberSalePay.latePaidSame},
        {"paid meanwhile, another amount in cash: both recorded", 0, true, 30, 2, t().onAccount.paymentFlow.paySuccess,
         t().customer.memberSalePay.latePaidOther},
        {"still unpaid: the cash repayment", 0, false, 50, 2, t().onAccount.paymentFlow.paySuccess, {}},
        {"the status refused: nothing is repaid", 500, false, 50, 1, t().onAccount.paymentFlow.payStatusErrorRetry, {}},
    };
    const QString submitPath = u"api/store/v1/onAccount/repayment-submit"_s;
    const QString checkPath = u"api/store/v1/assistant/onAccount/check-order-pay"_s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        // The newest rule answers: each case's own, over the earlier cases'.
        auto retrying = std::make_shared<bool>(false);
        fixture::FixtureRule check;
        check.path = checkPath;
        check.respond = [retrying, c](const fixture::RecordedRequest&) {
            // A refusal is given in the retry alone; during the first phase the status reads as
            // plainly unpaid in every case.
            if (*retrying && c.checkCode != 0)
                return fixture::FixtureReply{.body = Json::object({{"code", c.checkCode}, {"msg", "busy"}})};
            return fixture::FixtureReply{.body = envelope(Json::object({{"payFinish", *retrying && c.paidMeanwhile}}))};
        };
        backend.addRule(check);
        backend.addRule({.path = u"api/store/v1/assistant/onAccount/order-pay"_s,
                         .body = envelope(Json::object({{"codeUrl", "weixin://x"}, {"needQuery", true}, {"payFinish", false}}))});
        navigator->pushPage(new QWidget, u"/on_account"_s);
        navigator->pushPage(new QWidget, u"/on_account/repayment"_s);
        // Where the cash amount dialog stands when its Confirm pays.
        navigator->pushPage(new QWidget, u"/on_account/repayment/cash"_s);
        ManualTimerSource timers;
        OnAccountRepaymentState state({}, timers);
        RecordingPayDialogs dialogs;
        state.submit.flow().setPayDialogs(&dialogs);
        state.preview.payments = {2, 8};
        state.preview.req.personId = 601;
        state.params.set(u"repaymentPrice"_s, 50.0);
        state.submit.handleRepaymentSubmit(host, memberPayWay::primaryScan);
        ASSERT_TRUE(test::waitFor([&] { return dialogs.qr.has_value(); }));
        dialogs.closed.resolve(PayStatus::cancel);
        // Once the dialog is closed the flow is free again but still remembers order 77. Without
        // that memory the cash retry would have no order to ask about.
        ASSERT_TRUE(test::waitFor([&] { return !state.submit.submitting() && state.submit.flow().unpaidOrderId() == 77; }));
        ASSERT_EQ(sent(submitPath).size(), 1);
        // Checks from the QR phase are cut off by this count, so only those of the retry are
        // judged below.
        const qsizetype checksBefore = sent(checkPath).size();

        *retrying = true;
        navigator->alerts.clear();
        // 50 matches the QR repayment and counts as the same sale; 30 makes it another one. That
        // difference alone decides between submitting nothing more and submitting the cash as
        // well.
        state.params.set(u"repaymentPrice"_s, c.cashPrice);
        state.params.set(u"payType"_s, 4);  // as the cash dialog's Confirm sets it
        state.submit.handleRepaymentSubmit(host, memberPayWay::cash);
        // Repaid, the dialog and the page close; unknown, the flow is free for a retry.
        ASSERT_TRUE(test::waitFor([&] {
            // The new status query is demanded first. The flow is idle before the retry starts, so
            // `!submitting()` alone could be true before anything happened.
            return sent(checkPath).size() > checksBefore &&
                   (c.checkCode == 0 ? navigator->currentRouteName() == u"/on_account" : !state.submit.submitting());
        })) << sent(checkPath).size() << " checks; submits " << sent(submitPath).size() << "; route "
            << navigator->currentRouteName().toStdString();
        // Leaves room for a second query or an extra submission to show up before they are
        // counted.
        test::spin(100ms);
        const auto asked = sent(checkPath).mid(checksBefore);
        ASSERT_EQ(asked.size(), 1) << "the QR repayment's status, once";
        EXPECT_EQ(asked[0].queryValue(u"orderId"_s).value_or(QString()), u"77"_s);
        // Asking about a kept order sends "true", unlike the poll under an open dialog.
        EXPECT_EQ(asked[0].queryValue(u"isQuery"_s).value_or(QString()), u"true"_s);
        // Exactly two keys, orderId and isQuery, in the queries of both phases; a further one
        // would mean the two ways of asking have drifted apart.
        for (const auto& query : sent(checkPath))
            EXPECT_EQ(QUrlQuery(query.query).queryItems().size(), 2) << query.query.toStdString();
        const auto submits = sent(submitPath);
        ASSERT_EQ(submits.size(), c.repaymentsAfter);
        // The first submission is the QR one and the second the cash one, which must carry pay
        // type 4 and the cash amount, not the 50 of the QR repayment.
        if (c.repaymentsAfter == 2) {
            EXPECT_EQ((*submits[1].bodyJson())[u"payType"].toInt(), 4) << "in cash";
            EXPECT_EQ((*submits[1].bodyJson())[u"repaymentPrice"].toReal(), c.cashPrice);
        }
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(navigator->alerts.isEmpty());
        } else {
            ASSERT_EQ(navigator->alerts.size(), 1);
            EXPECT_EQ(navigator->alerts[0].content, c.alert);
        }
        EXPECT_EQ(toast(), c.told);
        // With the status unknown, the order is kept and the dialog stays open, so the next
        // Confirm asks again. Once the repayment is settled, whichever way, the order is forgotten
        // and the following repayment starts without a question.
        if (c.checkCode != 0) {
            EXPECT_EQ(navigator->currentRouteName(), u"/on_account/repayment/cash"_s) << "the dialog stays for the retry";
            EXPECT_EQ(state.submit.flow().unpaidOrderId(), 77) << "and it is asked again then";
        } else {
            EXPECT_EQ(navigator->currentRouteName(), u"/on_account"_s) << "the dialog and the page close: repaid";
            EXPECT_EQ(state.submit.flow().unpaidOrderId(), 0);
        }
        // Clears the routes this case pushed: one is left after a repayment, all three after a
        // refused status. The next case pushes its own and judges by their names.
        for (int i = 0; i < 3 && navigator->currentRouteName().startsWith(u"/on_account"); ++i) {
            navigator->pop();
            test::spin(50ms);
        }
        if (navigator->overlay()->isToastVisible()) navigator->overlay()->hideToast();
    }
}

TEST_F(OnAccountTest, no_brand_pay_type_sends_nothing_and_a_zero_repayment_is_refused) {
    ManualTimerSource timers;
    // A new state has an empty `payments` list, which is the situation wanted here: no brand pay
    // type to pay a code with.
    OnAccountRepaymentState state({}, timers);
    state.params.set(u"repaymentPrice"_s, 10.0);
    state.submit.handleRepaymentSubmit(host, u"wechatScanned"_s);
    test::spin(200ms);
    // The check comes before the submission, so no repayment order is made on the back-end that
    // could then not be paid.
    EXPECT_TRUE(sent(u"api/store/v1/onAccount/repayment-submit"_s).isEmpty());
    EXPECT_EQ(toast(), t().onAccount.paymentFlow.brandPayNotSet);
    state.params.set(u"repaymentPrice"_s, 0.0);
    EXPECT_FALSE(state.canPay(host));
    state.params.set(u"discountPrice"_s, 5.0);
    // A repayment of 0 is still accepted beside a discount of 5, because the discount alone
    // reduces what is owed. Only 0 and 0 together are refused.
    EXPECT_TRUE(state.canPay(host));
}

// The repayment page keeps its rows across the answers: a type button, the
// amount row and Back pressed while the preview or the holder is read
// again land on the widget the cashier pressed.
TEST_F(OnAccountTest, the_repayment_keeps_its_buttons_and_rows_across_answers) {
    auto* page = show(new OnAccountRepayment(601));
    auto& state = page->state();
    ASSERT_TRUE(test::waitFor([&] { return state.preview.dueAmount > 0 && state.person.person.has_value(); }));
    test::settleInput();
    // Starts another preview request and returns the test for its arrival. The notifier's state
    // counts answers, so it is read before the request and any higher value means that a new
    // answer came.
    const auto previewAgain = [&] {
        const int answers = state.preview.state();
        (void)state.preview.fetch();
        return [&state, answers] { return state.preview.state() > answers; };
    };
    // Filled by the step that runs while the finger is down and read by the wait after it, hence
    // declared outside both.
    std::function<bool()> arrived;

    const QPointer<KeloButton> byAccount = page->findChild<KeloButton*>(u"onAccountRepayByAccount"_s);
    ASSERT_TRUE(byAccount);
    // The answer comes between press and release. A button replaced in that time would lose the
    // release, so both the surviving widget and the one tap are checked.
    auto pressed = test::pressAcross(byAccount.data(), [&] { arrived = previewAgain(); }, [&] { return arrived(); });
    EXPECT_TRUE(pressed.kept) << "the type button was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);

    test::settleInput();
    const QPointer<KeloTapArea> amount = page->findChild<KeloTapArea*>(u"onAccountRepayAmount"_s);
    ASSERT_TRUE(amount);
    pressed = test::pressAcross(amount.data(), [&] { arrived = previewAgain(); }, [&] { return arrived(); });
    EXPECT_TRUE(pressed.kept) << "the amount row was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_TRUE(test::waitFor([&] { return dialog<MemberSaleAmountDialog>() != nullptr; })) << "the amount dialog opens";
    // The opened dialog has to go, or it would lie over the Back button pressed next.
    navigator->pop();
    test::spin(250ms);

    const QPointer<KeloButton> back = page->findChild<KeloButton*>(u"onAccountRepayBack"_s);
    ASSERT_TRUE(back);
    // Back is tested against the holder's answer, which has a counter of its own, separate from
    // the preview's.
    const int holders = state.person.state();
    pressed = test::pressAcross(back.data(), [&] { (void)state.person.fetch(601); },
                                [&] { return state.person.state() > holders; });
    EXPECT_TRUE(pressed.kept) << "Back was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
}

// The store's ways come while a finger holds a pay tile of the repayment:
// the tiles are keyed by what they pay with, so the held tile keeps its
// widget; where it stays in its place the release is its one tap (the held
// way's dialog opens), and one that a method gone before it moved from under
// the finger takes no tap, nor does the one now under the finger.
TEST_F(OnAccountTest, a_repayment_tile_held_across_the_store_ways_answer_keeps_its_widget_and_lands) {
    const Json transfer = Json::object({{"id", 1}, {"name", "转账支付方式"}, {"payType", 7}, {"state", 1}, {"explain", ""}, {"switched", true}});
    const Json voucher = Json::object({{"id", 2}, {"name", "代金券"}, {"payType", 8}, {"state", 1}, {"explain", ""}, {"switched", true}});
    const Json cheque = Json::object({{"id", 3}, {"name", "支票"}, {"payType", 9}, {"state", 1}, {"explain", ""}, {"switched", true}});
    // Changes what the next request for the store's methods will get. Nothing moves on screen
    // until that request is made.
    const auto methodsAre = [&](Json::Array list) {
        backend.addRule({.path = u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s,
                         .body = envelope(Json::object({{"list", Json(std::move(list))}}))});
    };
    // Varies the ways alone; amount and orders stay as in SetUp, so the due amount can't be the
    // cause of a change in the tiles.
    const auto waysAre = [&](Json::Array ways) {
        backend.addRule({.path = u"api/store/v1/onAccount/repayment-preview"_s,
                         .body = envelope(Json::object({{"amount", 300.0},
                                                        {"orderList", Json::array({charged(1, 100.1), charged(2, 99.95), charged(3, 99.95)})},
                                                        {"paymentWay", Json(std::move(ways))},
                                                        {"payments", Json::array({2, 8})}}))});
    };
    const auto& tr = t().onAccount.repayment;
    struct Case {
        const char* name;
        QString held;           // the caption of the tile the finger holds
        Json::Array methods;    // the store's methods of the answer
        Json::Array ways;       // the repayment's ways of the answer
        // Which of the two requests is made during the press, so that each kind of answer is tried
        // by itself.
        bool waysAnswer;        // the preview's answer, else the methods'
        QStringList after;      // the captions once it came
        // False where the tiles shift and the held one ends up in another place; no tap may be
        // counted then.
        bool lands;             // the held tile stays under the finger
    };
    // The position decides. Cash is the first tile, so dropping scan after it moves nothing. A
    // cheque added at the end leaves the voucher in place. When the transfer before it goes, the
    // voucher moves up one place and away from the finger.
    const QList<Case> cases{
        {"cash held while the ways drop scan", tr.cashPay, {transfer, voucher}, {1, 2}, true,
         {tr.cashPay, tr.presentPaymentCode, u"转账支付方式"_s, u"代金券"_s}, true},
        {"a method held while a third comes", u"代金券"_s, {transfer, voucher, cheque}, {1, 2, 3}, false,
         {tr.cashPay, tr.scanPay, tr.presentPaymentCode, u"转账支付方式"_s, u"代金券"_s, u"支票"_s}, true},
        {"a method held while the one before it goes", u"代金券"_s, {voucher, cheque}, {1, 2, 3}, false,
         {tr.cashPay, tr.scanPay, tr.presentPaymentCode, u"代金券"_s, u"支票"_s}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the common starting tiles, since the case before left its own answers behind.
        methodsAre({transfer, voucher});
        waysAre({1, 2, 3});
        auto* page = show(new OnAccountRepayment(601));
        auto& state = page->state();
        QPointer<MemberSalePayTiles> tiles = page->tiles();
        ASSERT_TRUE(tiles);
        const auto captions = [&] { return test::tileCaptions(*tiles); };
        // Both the due amount and the five captions are needed, as preview and store methods
        // arrive separately and in either order.
        ASSERT_TRUE(test::waitFor([&] {
            return state.preview.dueAmount > 0 &&
                   captions() == QStringList{tr.cashPay, tr.scanPay, tr.presentPaymentCode, u"转账支付方式"_s, u"代金券"_s};
        })) << captions().join(u',').toStdString();
        // The new answers are prepared here, before the finger goes down; the fetch made during
        // the hold brings them in.
        methodsAre(c.methods);
        waysAre(c.ways);
        const test::HeldTile held = test::holdTileAcross(
            *tiles, c.held,
            [&] {
                // Both branches are cast to void so that they have one type. The methods are read
                // through the tiles' own scope, so it is the list these tiles listen to that gets
                // fetched again.
                c.waysAnswer ? (void)state.preview.fetch()
                             : (void)ProviderScope::of(tiles)->read(customPaymentListRpProvider)->fetch();
            },
            c.after);
        ASSERT_TRUE(held.tile);
        EXPECT_EQ(held.stayed, c.lands) << "the tile stays where the finger is";
        const test::Pressed& pressed = held.pressed;
        if (c.lands) {
            EXPECT_EQ(pressed.taps, 1);
            MemberSaleAmountDialog* d = nullptr;
            ASSERT_TRUE(test::waitFor([&] { return (d = dialog<MemberSaleAmountDialog>()) != nullptr; })) << "the press opened its dialog";
            // Beyond the opening of a dialog, its text must name the held method; a tap passed to
            // a neighbour would open a dialog too, but for another method.
            if (c.held != tr.cashPay) {
                EXPECT_TRUE(test::showsText(d, c.held)) << "the held method's";
            }
        } else {
            EXPECT_EQ(pressed.taps, 0) << "a tile moved from under the finger takes no tap";
            test::settleInput();
            // Checked after the input has settled, so a dialog that opens late would still be
            // caught.
            EXPECT_EQ(dialog<MemberSaleAmountDialog>(), nullptr) << "nor does the tile now under the finger";
        }
    }
}

// The repay amount dialog carries the "Repay All" link over its keypad: the
// keypad keeps its bottom row clear of Cancel / Confirm in both languages.
TEST_F(OnAccountTest, the_amount_dialogs_leave_the_whole_keypad_above_their_buttons) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        for (const QString& key : {u"repaymentPrice"_s, u"discountPrice"_s}) {
            auto* page = show(new OnAccountRepayment(601));
            ASSERT_TRUE(test::waitFor([&] { return page->state().preview.dueAmount > 0; }));
            page->openPrice(key);
            MemberSaleAmountDialog* d = nullptr;
            ASSERT_TRUE(test::waitFor([&] { return (d = dialog<MemberSaleAmountDialog>()) != nullptr && d->isVisible(); }));
            test::spin(100ms);
            // The keypad and the buttons have different parents, so all are mapped to the dialog
            // before they are compared.
            const QRect pad(d->keypad()->mapTo(d, QPoint(0, 0)), d->keypad()->size());
            // The full height is checked as well, because a keypad squeezed to fit would also stay
            // clear of the buttons.
            EXPECT_EQ(d->keypad()->height(), KeypadDialogLayout::keypadSize.height()) << key.toStdString();
            for (KeloButton* b : {d->cancelButton(), d->confirmButton()}) {
                const QRect button(b->mapTo(d, QPoint(0, 0)), b->size());
                EXPECT_LE(pad.bottom(), button.top()) << key.toStdString() << " keypad ends under the button";
                EXPECT_LE(button.bottom(), d->height()) << key.toStdString();
            }
            KeloNavigator::pop(d);
            // Carries out the pending deletions, so the next round can't pick up this closed
            // dialog in place of its own.
            test::flushDeletes();
        }
    }
}

// The drawer is kept across detail answers: its rows that read the same, its
// scroll place and a press on Back go on; the refund's remark typed while
// answers come keeps every key, the cursor and the focus; an answer that
// withdraws the refund and a language switch keep the footer and Back.
TEST_F(OnAccountTest, the_detail_drawer_keeps_its_rows_a_press_and_the_remark_across_answers) {
    // The answer the back-end gives, changed by the test between requests.
    auto shared = std::make_shared<Json>(repaymentRow(1, 1));
    Json& detail = *shared;
    // Long on purpose: the wrapped remark adds to the height, so that the short drawer really has
    // something to scroll.
    detail.set(u"remark"_s, u"月底前结清，联系财务部张会计确认后再开票，发票抬头以合同为准"_s);
    fixture::FixtureRule answer;
    answer.path = u"api/store/v1/onAccount/order-detail"_s;
    answer.respond = [shared](const fixture::RecordedRequest&) { return fixture::FixtureReply{.body = envelope(*shared)}; };
    backend.addRule(answer);
    auto* page = show(new OnAccount);
    page->setFixedSize(1024, 480);  // a short drawer: its rows scroll
    page->tapTab(OnAccountPageType::onAccountOrder);
    ASSERT_TRUE(test::waitFor([&] { return page->orderList() && !page->orderList()->rp()->orders().isEmpty(); }));
    page->orderList()->viewDetails(0);
    ASSERT_TRUE(test::waitFor([&] { return page->scaffold()->isEndDrawerOpen(); }));
    test::spin(400ms);
    auto* drawer = page->findChild<OnAccountOrderDetailDrawer*>();
    ASSERT_TRUE(drawer);
    OnAccountOrderDetailRp* rp = page->detail();
    int answers = 0;
    // The order counts: the answer is edited first, then the counter is read, then the request
    // goes out, so `arrived` can't be met by an earlier answer.
    const auto answerWith = [&](const std::function<void()>& edit) {
        edit();
        answers = rp->state();
        (void)rp->fetch(1);
    };
    const auto arrived = [&] { return rp->state() > answers; };
    QScrollBar* bar = drawer->scroll()->verticalScrollBar();
    // The scroll range is 0 until the rows are laid out, and scrolling to its end would then prove
    // nothing.
    ASSERT_TRUE(test::waitFor([&] {
        test::settleInput();
        return bar->maximum() > 0;
    }));
    // The first row of the drawer, whose text no answer here changes. `value(0)` gives null on an
    // empty list, which the assertion then reports.
    const QPointer<QWidget> store = drawer->scroll()->widget()->findChildren<OrderInfoItem*>().value(0);
    ASSERT_TRUE(store);

    // Scrolled down, then an answer with another remark: the place and the rows that read the same stay.
    const auto reloaded = test::scrollThenReload(
        bar, bar->maximum(), [&] { answerWith([&] { detail.set(u"remark"_s, u"已对账"_s); }); }, arrived);
    ASSERT_TRUE(reloaded.arrived);
    EXPECT_EQ(reloaded.after, reloaded.before);
    EXPECT_TRUE(store) << "a row that reads the same was made anew";
    // Shows that the answer was really applied; an unchanged place and row would otherwise prove
    // little.
    EXPECT_TRUE(test::showsText(drawer, u"已对账"_s));

    // The refund's remark typed while answers come.
    KeloButton* refund = drawer->refundButton();
    ASSERT_TRUE(refund);
    test::tap(refund);
    // `this->` is needed, because the variable being declared has the same name and hides the
    // member function in its own initializer.
    auto* dialog = this->dialog<DialogOnAccountRefund>();
    ASSERT_TRUE(dialog);
    auto* field = dialog->findChild<KeloTextField*>(u"onAccountRefundRemark"_s);
    ASSERT_TRUE(field);
    const QString typed = u"void 24"_s;
    const auto result = test::typeWhileBusy(field->editor(), typed, [&](int key) {
        // The text is different for each key, so every answer really changes the drawer behind the
        // dialog while the cashier types.
        answerWith([&] { detail.set(u"payTypeText"_s, u"现金%1"_s.arg(key)); });
        test::waitFor(arrived);
    });
    EXPECT_TRUE(result.focusKept) << "lost after key " << result.lostAt;
    EXPECT_EQ(field->text(), typed);
    auto* editor = qobject_cast<QPlainTextEdit*>(field->editor());
    ASSERT_TRUE(editor);
    // "void 24" has 7 characters, so the cursor must be at 7. A remark written back into the field
    // by an answer could keep the text and still move the cursor.
    EXPECT_EQ(editor->textCursor().position(), typed.size());
    navigator->pop();
    test::spin(250ms);

    // An answer that says it was refunded meanwhile: the same footer and
    // Back, the refund button gone and Back at the right end.
    const QPointer<KeloDialogFooter> footer = drawer->footer();
    const QPointer<KeloButton> back = footer->cancelButton();
    answerWith([&] { detail.set(u"state"_s, 2); });
    ASSERT_TRUE(test::waitFor(arrived));
    test::settleInput();
    ASSERT_EQ(drawer->footer(), footer.data()) << "the footer was made anew";
    ASSERT_EQ(footer->cancelButton(), back.data());
    EXPECT_EQ(drawer->refundButton(), nullptr);
    // The right edge of Back, measured in the footer, is 12 pixels from the footer's own, so the
    // place of the missing refund button is not left empty.
    EXPECT_EQ(back->mapTo(footer, QPoint(back->width(), 0)).x(), footer->width() - 12);

    // Back pressed while the language switches to English: the press lands
    // and closes the drawer; the same Back reads in English.
    const auto pressed = test::pressAcross(back.data(), [&] { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_TRUE(pressed.kept) << "Back was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(drawer->footer(), footer.data());
    // The drawer has closed, but its button must still exist and follow the language, here and
    // again when it is switched back.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), u"Back"_s);
    EXPECT_TRUE(test::waitFor([&] { return !page->scaffold()->isEndDrawerOpen(); }));
    LocaleSettings::instance().setLocale(AppLocale::zh);
    test::settleInput();
    EXPECT_EQ(back->text(), u"返回"_s);
}

// A holder's account keeps its top across the holder's answers: Repay
// pressed while the holder is read again lands (the repayment opens), and
// the amounts show the new answer on the labels there are.
TEST_F(OnAccountTest, a_holders_top_keeps_repay_and_its_labels_across_answers) {
    // Each answer moves 1.00 from surplus to used, 301 and 1699 first, then 302 and 1698. The two
    // add up to the limit of 2000 every time, and no two answers show the same amounts.
    answerCounting(u"api/store/v1/onAccount/person-detail"_s, [](int n) {
        return Json::object({{"amount", 2000.0}, {"id", 601}, {"mobile", "13800001000"}, {"name", "张会计"},
                             {"remark", "财务部月结"}, {"surplusAmount", 1700.0 - n}, {"usedAmount", 300.0 + n}});
    });
    auto* page = show(new OnAccountDetails(601));
    ASSERT_TRUE(test::waitFor([&] { return page->person().id == 601; }));
    test::settleInput();
    const QPointer<KeloButton> repay = page->repayButton();
    ASSERT_TRUE(repay);
    // The labels themselves in their order, compared again at the end; equal lists mean that none
    // was deleted, added or replaced.
    const QList<QLabel*> labels = page->findChildren<QLabel*>();
    const double before = page->person().usedAmount;
    // The used amount grows with every answer, so a value above `before` shows that the second
    // answer came during the press.
    const auto pressed =
        test::pressAcross(repay.data(), [&] { page->getPersonDetail(); }, [&] { return page->person().usedAmount > before; });
    EXPECT_TRUE(pressed.kept) << "Repay was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_TRUE(test::waitFor([&] { return navigator->currentRoute() == u"/on_account/repayment"_s; }));
    EXPECT_EQ(page->findChildren<QLabel*>(), labels) << "the top's labels were made anew";
    // Formatted in the same way as on the page, so the check follows the currency settings of the
    // scope and not a text written out here.
    const QString used = CurrencyFormat::formatByRef(&scope, page->person().usedAmount);
    const QList<QLabel*> now = page->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(now.begin(), now.end(), [&](QLabel* l) { return l->text() == used; })) << used.toStdString();
}

TEST_F(OnAccountTest, screenshots_of_every_page_and_dialog) {
    // The page is made inside the function that is passed in, so each language gets one built for
    // it.
    inBothLanguages(u"on_account_holders"_s, [&] {
        auto* page = show(new OnAccount);
        ASSERT_TRUE(test::waitFor([&] { return page->personList() && !page->personList()->rows().isEmpty(); }));
        // The search box starts with the kit's search glyph, drawn at its size.
        const auto* glyph = page->findChild<KeloIconView*>(u"onAccountPersonSearchIcon"_s);
        ASSERT_NE(glyph, nullptr);
        EXPECT_TRUE(glyph->isVisible());
        EXPECT_EQ(glyph->size(), QSize(16, 16));
        // Size and glyph are checked besides the picture, since a missing icon fails no layout
        // check by itself.
        EXPECT_EQ(glyph->glyph(), KeloGlyph(KeloIcon::search));
    });
    // Switched off by head office: the hint beside the buttons, Add Holder greyed.
    answerHolders(20, 0);
    inBothLanguages(u"on_account_holders_switched_off"_s, [&] {
        auto* page = show(new OnAccount);
        ASSERT_TRUE(test::waitFor([&] { return page->personList() && !page->personList()->rows().isEmpty(); }));
        EXPECT_TRUE(test::showsText(page, t().onAccount.personList.enableHint));
    });
    // Back to the setting of SetUp, so that the pictures after this don't show the switched-off
    // state.
    answerHolders(45, 1);
    inBothLanguages(u"on_account_collected"_s, [&] {
        auto* page = show(new OnAccount);
        page->tapTab(OnAccountPageType::onAccountOrder);
        ASSERT_TRUE(test::waitFor([&] { return page->orderList() && !page->orderList()->rp()->orders().isEmpty(); }));
    });
    inBothLanguages(u"on_account_drawer"_s, [&] {
        auto* page = show(new OnAccount);
        page->tapTab(OnAccountPageType::onAccountOrder);
        ASSERT_TRUE(test::waitFor([&] { return page->orderList() && !page->orderList()->rp()->orders().isEmpty(); }));
        page->orderList()->viewDetails(0);
        ASSERT_TRUE(test::waitFor([&] { return page->scaffold()->isEndDrawerOpen(); }));
        test::spin(400ms);
    });
    // A repayment refunded already: Back alone, at the right end.
    backend.addRule({.path = u"api/store/v1/onAccount/order-detail"_s, .body = envelope(repaymentRow(2, 2))});
    inBothLanguages(u"on_account_drawer_refunded"_s, [&] {
        auto* page = show(new OnAccount);
        page->tapTab(OnAccountPageType::onAccountOrder);
        ASSERT_TRUE(test::waitFor([&] { return page->orderList() && !page->orderList()->rp()->orders().isEmpty(); }));
        page->orderList()->viewDetails(1);
        // The drawer can open before its answer is there. Whether the refund button is offered
        // depends on the answer, so the wait includes the detail.
        ASSERT_TRUE(test::waitFor([&] { return page->scaffold()->isEndDrawerOpen() && page->detail()->detail; }));
        test::spin(400ms);
        auto* drawer = page->findChild<OnAccountOrderDetailDrawer*>();
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->refundButton(), nullptr);
    });
    inBothLanguages(u"on_account_refund_dialog"_s, [&] {
        // An empty page behind the dialog; `show` also takes down the dialog of the language
        // before.
        show(new QWidget);
        KeloNavigator::showDialog(host, new DialogOnAccountRefund(*OnAccountOrderDetailResp::fromJson(repaymentRow(1, 1)), {}));
    });
    inBothLanguages(u"on_account_add_holder"_s, [&] {
        show(new QWidget);
        KeloNavigator::showDialog(host, new PersonEditorDialog({}, 0.01));
    });
    inBothLanguages(u"on_account_edit_holder"_s, [&] {
        show(new QWidget);
        // A limit of 500 above the 300 used and a PIN switched on: the state in which the editor
        // shows its PIN rows for a holder who is known already.
        auto* d = new PersonEditorDialog({.amount = 500, .id = 601, .name = u"张会计"_s, .openPayPassword = 1}, 300);
        KeloNavigator::showDialog(host, d);
    });
    // A charge and a repayment: the record buttons name what they open, whole.
    auto record = [](qint64 id, qint64 type) {
        return Json::object({{"channel", 1}, {"channelText", "收银台"}, {"createTime", "2024-05-01 12:00:00"}, {"discountPrice", 0.0},
                             {"id", id}, {"orderId", 800 + id}, {"orderNo", QStringLiteral("GZ%1").arg(id)}, {"orderType", type},
                             {"orderTypeText", type == 0 ? "挂账" : "销账"}, {"payType", 4}, {"payTypeText", "现金支付"},
                             {"price", 20.0}, {"remark", ""}, {"storeWaitPayPrice", 20.0}, {"uid", 1}, {"userMobile", ""},
                             {"userName", "王"}});
    };
    backend.addRule({.path = u"api/store/v1/onAccount/details"_s,
                     .body = envelope(Json::object({{"count", 2}, {"list", Json::array({record(1, 0), record(2, 2)})}}))});
    inBothLanguages(u"on_account_details"_s, [&] {
        auto* page = show(new OnAccountDetails(601));
        ASSERT_TRUE(test::waitFor([&] { return page->person().id == 601 && test::showsText(page, t().onAccount.personDetails.repaymentAction); }))
            << test::paintedTexts(page).join(u" | ").toStdString();
        EXPECT_TRUE(test::showsText(page, t().onAccount.personDetails.orderAction));
    });
    inBothLanguages(u"on_account_details_right"_s, [&] {
        auto* page = show(new OnAccountDetails(601));
        ASSERT_TRUE(test::waitFor([&] { return page->grid() != nullptr; }));
        // Some columns lie beyond the right edge of the grid; moving the bar to its maximum brings
        // them into a picture of their own.
        QScrollBar* side = page->grid()->horizontalArea()->horizontalScrollBar();
        side->setValue(side->maximum());
    });
    inBothLanguages(u"on_account_repayment_orders_dialog"_s, [&] {
        show(new QWidget);
        KeloNavigator::showDialog(host, new OnAccountOrderDetailsDialog(7001));
    });
    inBothLanguages(u"on_account_repayment"_s, [&] {
        auto* page = show(new OnAccountRepayment(601));
        ASSERT_TRUE(test::waitFor([&] { return page->state().person.person.has_value(); }));
        page->chooseType(2);
        test::spin(300ms);
    });
    inBothLanguages(u"on_account_order_selector"_s, [&] {
        auto* page = show(new OnAccountRepayment(601));
        // The selector lists the orders of the preview, so it would open empty if it were opened
        // before that answer.
        ASSERT_TRUE(test::waitFor([&] { return !page->state().preview.orderList.isEmpty(); }));
        page->openOrders();
    });
    for (const auto& [name, key] : {std::pair{u"on_account_price_dialog"_s, u"repaymentPrice"_s},
                                    std::pair{u"on_account_discount_dialog"_s, u"discountPrice"_s}})
        inBothLanguages(name, [&, key = key] {
            auto* page = show(new OnAccountRepayment(601));
            ASSERT_TRUE(test::waitFor([&] { return page->state().preview.dueAmount > 0; }));
            page->openPrice(key);
        });
    inBothLanguages(u"on_account_cash_dialog"_s, [&] {
        auto* page = show(new OnAccountRepayment(601));
        ASSERT_TRUE(test::waitFor([&] { return page->state().preview.dueAmount > 0; }));
        page->payCash();
    });
    inBothLanguages(u"on_account_custom_dialog"_s, [&] {
        auto* page = show(new OnAccountRepayment(601));
        ASSERT_TRUE(test::waitFor([&] { return page->state().preview.dueAmount > 0; }));
        // The method is handed over directly, so this picture doesn't wait for the store's methods
        // to arrive.
        page->payCustom({.id = 1, .name = u"转账支付方式"_s, .payType = 7});
    });
    inBothLanguages(u"on_account_remark_dialog"_s, [&] {
        auto* page = show(new OnAccountRepayment(601));
        page->openRemark();
    });
}

// The filter rows of the collected list and a holder's records: a language
// switch with a select open and a reset set what the fields show on the
// widgets there are (the open menu stays open), and the row shows no
// Chinese once in English.
TEST_F(OnAccountTest, the_filter_rows_follow_a_language_switch_and_a_reset_on_the_fields_there_are) {
    // Matches any character of the Han script, and so finds leftover Chinese without a list of the
    // words to look for.
    const QRegularExpression han(u"\\p{Han}"_s);
    struct Case {
        const char* name;
        std::function<QWidget*()> open;  // the page, its filter shown
        QString calendar, select;
        // Reads the filter as the next request would send it; -1 stands for no choice, also where
        // the records' query holds no type at all.
        std::function<QVariant()> queried;  // the select's field in the query
    };
    // Both are filled when a case opens its page and read by its `queried`, so `open` has to run
    // first.
    OnAccountOrderList* list = nullptr;
    OnAccountDetails* details = nullptr;
    const Case cases[] = {
        {"collected",
         [&]() -> QWidget* {
             auto* page = show(new OnAccount);
             page->tapTab(OnAccountPageType::onAccountOrder);
             EXPECT_TRUE(test::waitFor([&] { return (list = page->orderList()) != nullptr && !list->rp()->busy(); }));
             return list;
         },
         u"onAccountOrderCalendar"_s, u"onAccountOrderState"_s, [&] { return QVariant(list->rp()->query().state); }},
        {"records",
         [&]() -> QWidget* {
             details = show(new OnAccountDetails(601));
             EXPECT_TRUE(test::waitFor([&] { return details->person().id == 601; }));
             return details;
         },
         u"onAccountDetailsCalendar"_s, u"onAccountDetailsType"_s,
         [&] { return QVariant(details->query().orderType.value_or(-1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in Chinese, since the one before it ended in English.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        QWidget* page = c.open();
        ASSERT_TRUE(page);
        test::settleInput();
        const QPointer<KeloCalendarFilter> calendar = page->findChild<KeloCalendarFilter*>(c.calendar);
        const QPointer<KeloFormSelect> select = page->findChild<KeloFormSelect*>(c.select);
        const QPointer<QWidget> reset = page->findChild<QWidget*>(u"memberRecordReset"_s);
        ASSERT_TRUE(calendar && select && reset);
        // May be null where a calendar has no choice of time type; the steps that use it are
        // skipped then.
        const QPointer<KeloFormSelect> timeType = calendar->timeTypeSelect();
        QWidget* row = calendar->parentWidget();
        // The counterpart to the last check of the loop: Chinese has to be found here first, or
        // finding none in English would mean nothing.
        EXPECT_TRUE(std::ranges::any_of(test::paintedTexts(row), [&](const QString& s) { return s.contains(han); }));
        // A language switch while the select's menu is open.
        EXPECT_TRUE(test::selectStaysOpen(
            select, [&] { return select && select->isOpen(); }, [] { LocaleSettings::instance().setLocale(AppLocale::en); }))
            << "the open select closed";
        // Widgets marked for later deletion are still alive until this runs, and the QPointers
        // after it would hide that a field was replaced.
        test::flushDeletes();
        ASSERT_TRUE(calendar && select && reset) << "a field of the row was made anew";
        EXPECT_EQ(calendar->timeTypeSelect(), timeType.data());
        EXPECT_FALSE(select->menuTexts().join(u'|').contains(han)) << select->menuTexts().join(u'|').toStdString();
        // The last entry, then Reset: the first again, on the same select.
        select->choose(int(select->menuTexts().size()) - 1);
        test::settleInput();
        // The last entry has to change the query away from -1. Without this, the check after Reset
        // would pass even if choosing had done nothing.
        EXPECT_NE(c.queried().toLongLong(), -1);
        if (timeType) {
            timeType->openMenu();
            // Opens the time type and picks its second entry, so that Reset has a second field to
            // put back; its value has to be 1 afterwards.
            timeType->choose(1);
            test::settleInput();
        }
        test::tapThroughWindow(reset);
        test::flushDeletes();
        ASSERT_TRUE(calendar && select && reset) << "Reset made the row anew";
        EXPECT_EQ(c.queried().toLongLong(), -1);
        // The query and the select are checked apart: Reset could clear the one and leave the
        // other showing the old choice.
        EXPECT_EQ(select->selected().value.toLongLong(), -1) << select->selected().label.toStdString();
        if (timeType) {
            ASSERT_EQ(calendar->timeTypeSelect(), timeType.data());
            EXPECT_EQ(timeType->selected().value.toLongLong(), 1);
        }
        // Read again after Reset, because putting the fields back writes their texts once more and
        // must use the current language for it.
        for (const QString& s : test::paintedTexts(row)) EXPECT_FALSE(s.contains(han)) << s.toStdString();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The collected list's magnifier under the finger while the language
// switches: the button there is takes the new hint, the press lands as one
// tap and the keyword sheet it opens hints in English.
TEST_F(OnAccountTest, a_press_on_the_collected_search_lands_across_a_language_switch) {
    auto* page = show(new OnAccount);
    page->tapTab(OnAccountPageType::onAccountOrder);
    OnAccountOrderList* list = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (list = page->orderList()) != nullptr && !list->rp()->busy(); }));
    const QPointer<KeloTapArea> search = list->findChild<KeloTapArea*>(u"memberRecordSearch"_s);
    ASSERT_TRUE(search);
    // The language changes between press and release, so a button rebuilt by the switch would
    // swallow the tap.
    const auto held = test::pressAcross(search.data(), [] { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_TRUE(held.kept) << "the switch made the search button anew";
    EXPECT_EQ(held.taps, 1);
    ASSERT_TRUE(search);
    EXPECT_EQ(list->findChild<KeloTapArea*>(u"memberRecordSearch"_s), search.data());
    KeloKeyboard* sheet = nullptr;
    // The sheet is looked for as the top route, which also shows that nothing else was opened over
    // it.
    ASSERT_TRUE(test::waitFor([&] { return (sheet = qobject_cast<KeloKeyboard*>(navigator->topRoute())) != nullptr; }))
        << "the tap opened no keyword sheet";
    test::settleInput();
    // `t()` reads the language of the moment, English by now, so a hint kept from before the
    // switch would not match.
    EXPECT_TRUE(test::showsText(sheet, t().onAccount.orderList.searchPlaceholder));
    navigator->pop();
    test::flushDeletes();
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The holders scrolled down while the next page arrives, then a language
// switch: the grid, its rows and the place stay (the tab's content is kept).
TEST_F(OnAccountTest, the_holders_keep_their_place_across_a_page_and_a_language_switch) {
    auto* page = show(new OnAccount);
    OnAccountPersonList* list = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (list = page->personList()) && list->rows().size() == 20 && list->grid(); }));
    test::settleInput();
    const QPointer<KeloTable> grid = list->grid();
    QScrollBar* bar = grid->scrollController();
    // Room for the scroll to 300 below; with less, the bar would stop short of it and the place
    // compared would be another one.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 300; }));
    // The arrival needs 40 rows and the end of loading, so the place is measured after the second
    // page has been added.
    const auto paged = test::scrollThenReload(bar, 300, [&] { list->getPersonList(); },
                                              [&] { return list->rows().size() == 40 && !list->loading(); });
    EXPECT_TRUE(paged.arrived);
    EXPECT_EQ(paged.after, paged.before) << "a page moved the holders";
    // Taken after the second page arrived, so what is compared is the effect of the language
    // switch alone.
    const QPointer<QWidget> row = grid->rowWidget(6);
    const auto switched = test::scrollThenReload(bar, 320, [] { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_EQ(switched.after, switched.before) << "the switch moved the holders";
    ASSERT_TRUE(grid) << "the switch made the grid anew";
    EXPECT_EQ(page->personList(), list);
    // Compared only while the row noted before still exists; if it does, the grid must still show
    // that very widget at index 6.
    EXPECT_TRUE(!row || grid->rowWidget(6) == row.data()) << "the switch made a row anew";
    LocaleSettings::instance().setLocale(AppLocale::zh);
}
