// The hand-over detail with its corrections and confirmation, the whole
// hand-over from the shift page to the login page, and the record detail,
// through the route table against the fixture back-end's demo store.
#include "pages/account/api/handover_state.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "pages/account/shift/handover_detail.h"
#include "pages/account/shift/handover_manage.h"
#include "pages/account/shift/record_detail.h"
#include "shift_test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

#include <QPlainTextEdit>
#include <QPointer>

using namespace kelo;
using namespace std::chrono_literals;

namespace shift_test {

namespace {

// Helpers for driving the detail page as a cashier would: open it, type into its dialogs and look
// at what the request holds. The dialogs are found as the navigator's top route.
class HandoverDetailTest : public ShiftScreenTest {
protected:
    // Opens the detail of the demo shift and waits for its figures.
    HandoverDetail* openDetail() {
        auto* page = open<HandoverDetail>(QStringLiteral("/handover/detail"), qint64(5001));
        EXPECT_NE(page, nullptr);
        // The request takes on the id 5001 with the shift's figures. Going on before that could
        // compare the amounts of a page not yet filled.
        EXPECT_TRUE(test::waitFor([&] { return request()->state().handoverRecordsId == 5001; }));
        return page;
    }
    HandoverReqNew* request() { return scope.read(handoverReqNewProvider); }

    template <typename T>
    T* top() {
        // Gives nullptr when the top route is of another type, so the tests use it both to reach a
        // dialog and to check that none is open.
        return qobject_cast<T*>(navigator->topRoute());
    }
    // Types `keys` into the open amount dialog and confirms it.
    void enterAmount(const QStringList& keys) {
        auto* dialog = top<PettyCashDialog>();
        ASSERT_NE(dialog, nullptr);
        // The dialog selects the shown amount, and this may come after it has opened. Waiting for
        // the full selection makes the first key replace "100"; an earlier key might be added to
        // it instead.
        ASSERT_TRUE(test::waitFor([&] {
            return dialog->amountField()->controller()->selection() ==
                   KeloTextSelection::range(0, int(dialog->amountField()->text().size()));
        }));
        for (const QString& k : keys) test::tap(dialog->keypad()->keyFor(k));
        test::tap(dialog->confirmButton());
    }
    // Confirms the open note dialog with `note`.
    void enterNote(const QString& note) {
        auto* dialog = top<HandoverPriceRemarkDialog>();
        ASSERT_NE(dialog, nullptr);
        // Replaces the whole text, so a note already in the field does not mix with the new one.
        dialog->field()->controller()->setText(note);
        test::tap(dialog->footer()->confirmButton());
    }
    // The answer comes a moment later, so a second tap lands before it.
    void answerHandover(const Json& body) {
        backend.addRule({.method = "POST", .path = endpoint("padCashStoreHandoverNew"), .body = body, .delay = 100ms});
    }
};

// Only the text differs between jobs. The hand-over test reads the body to tell the receipts apart
// and compares the print type with the hand-over's.
Json printJob(const char* body) {
    return Json::object({{"type", 0}, {"body", body}, {"num", 1}, {"clientId", ""}, {"ip", ""}, {"paperType", 80},
                         {"direction", 0}, {"printType", 5}});
}

}  // namespace

// The page and the request have to agree: opening cash 100 and cash in 250.5 make a cash out of
// 350.5, both on the cards and in the state sent later.
TEST_F(HandoverDetailTest, the_detail_shows_the_shift_and_fills_the_request) {
    HandoverDetail* page = openDetail();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cardAmounts(), (QStringList{"￥100", "￥250.5", "￥350.5"}));
    EXPECT_EQ(request()->state().pettyCash, 100.0);
    EXPECT_EQ(request()->state().submitAmount, 350.5);
    EXPECT_EQ(page->timesLine(), "开班时间：2024-05-20 09:00:00    交班时间：2026/03/05 09:04:07");
    EXPECT_NE(page->submitAmountBox(), nullptr);  // blind hand-over: the cash out is typed
    EXPECT_EQ(page->paymentSections()->summaryTexts().at(0), "共 2 次收款 0 次退款，收款合计 ￥250.5 元");
    EXPECT_EQ(page->orderColumns()->orderTable()->rowTexts().at(0), (QStringList{"堂食", "2", "3", "￥250.5"}));
    saveShot(QStringLiteral("handover_detail"));
}

// Goes through both corrections in one sitting, as each builds on the amounts left by the one
// before. A note is asked for when the typed amount differs from the expected one: the registered
// opening cash, or opening cash plus cash in.
TEST_F(HandoverDetailTest, corrections_ask_for_a_note_only_when_the_amount_differs) {
    HandoverDetail* page = openDetail();
    // The registered opening cash needs no note.
    page->correctPettyCash();
    enterAmount({"1", "0", "0"});
    // There is no event to wait for when a dialog should not appear, so the event loop runs a
    // short while before the check.
    test::spin(20ms);
    EXPECT_EQ(top<HandoverPriceRemarkDialog>(), nullptr);
    EXPECT_EQ(request()->state().pettyCash, 100.0);

    // 150 asks for a note; cancelling it drops the new amount.
    page->correctPettyCash();
    enterAmount({"1", "5", "0"});
    ASSERT_NE(top<HandoverPriceRemarkDialog>(), nullptr);
    test::tap(top<HandoverPriceRemarkDialog>()->footer()->cancelButton());
    // The amount is taken over only together with its note; until then the request keeps 100.
    EXPECT_EQ(request()->state().pettyCash, 100.0);
    page->correctPettyCash();
    enterAmount({"1", "5", "0"});
    enterNote(QStringLiteral("多放50"));
    EXPECT_EQ(request()->state().pettyCash, 150.0);
    // The cash out follows the opening cash: 150 + 250.5 = 400.5.
    EXPECT_EQ(request()->state().submitAmount, 400.5);
    EXPECT_EQ(request()->state().pettyCashRemark, "多放50");
    EXPECT_EQ(page->cardAmounts(), (QStringList{"￥150", "￥250.5", "￥400.5"}));

    // Exactly opening cash + cash in needs no note; 300 does.
    page->correctSubmitAmount();
    // 400.5 is what the corrected opening cash of 150 leads to, so the dialog closes without
    // asking for a note.
    enterAmount({"4", "0", "0", ".", "5"});
    test::spin(20ms);
    EXPECT_EQ(top<HandoverPriceRemarkDialog>(), nullptr);
    page->correctSubmitAmount();
    enterAmount({"3", "0", "0"});
    enterNote(QStringLiteral("少100"));
    EXPECT_EQ(request()->state().submitAmount, 300.0);
    EXPECT_EQ(request()->state().submitAmountRemark, "少100");

    // Back to the registered opening cash: the cash out follows, its note stays.
    page->correctPettyCash();
    enterAmount({"1", "0", "0"});
    EXPECT_EQ(request()->state().pettyCash, 100.0);
    // The typed 300 is replaced by the computed 100 + 250.5, while the note entered for it is left
    // in the request.
    EXPECT_EQ(request()->state().submitAmount, 350.5);
    EXPECT_EQ(request()->state().submitAmountRemark, "少100");
}

// Opens the dialog anew with 100 for each case and compares the number handed back, not only the
// text in the field.
TEST_F(HandoverDetailTest, the_amount_dialog_reads_keys_as_an_amount) {
    struct Case {
        const char* name;
        QStringList keys;
        std::optional<double> result;
    };
    // Traced: "5" replaces 100; "." then "5" is read as 0.5; in 12.345 the third fraction digit is
    // not taken, which leaves 12.34; "1" then "del" leaves nothing, read as 0.
    const Case cases[] = {
        {"the first key replaces the shown amount", {"5"}, 5},
        {"a leading point", {".", "5"}, 0.5},
        {"two fraction digits at most", {"1", "2", ".", "3", "4", "5"}, 12.34},
        {"deleting everything gives 0", {"1", "del"}, 0},
    };
    openDetail();
    for (const Case& c : cases) {
        // The outer optional says whether the dialog has answered, the inner one what it answered.
        // Cancelling is an answer without an amount, so a single optional could not tell it from
        // no answer yet.
        std::optional<std::optional<double>> got;
        showPettyCashDialog(navigator->currentPage(), QStringLiteral("备用金"), 100).then(&receiver, [&](std::optional<double> r) {
            got = r;
        });
        EXPECT_EQ(top<PettyCashDialog>()->amountField()->text(), "100") << c.name;
        enterAmount(c.keys);
        ASSERT_TRUE(test::waitFor([&] { return got.has_value(); })) << c.name;
        EXPECT_EQ(*got, c.result) << c.name;
    }
    std::optional<std::optional<double>> cancelled;
    showPettyCashDialog(navigator->currentPage(), QStringLiteral("备用金"), 100).then(&receiver, [&](std::optional<double> r) {
        cancelled = r;
    });
    test::tap(top<PettyCashDialog>()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return cancelled.has_value(); }));
    EXPECT_EQ(*cancelled, std::nullopt);
}

// The callback runs on confirm only, so `confirmed` stays without a value after a cancel, even
// with a full field.
TEST_F(HandoverDetailTest, the_note_takes_200_characters_and_only_confirm_hands_it_over) {
    openDetail();
    std::optional<QString> confirmed;
    showHandoverPriceRemarkDialog(navigator->currentPage(), QStringLiteral("备用金"), QString(),
                                  [&](const QString& note) { confirmed = note; });
    auto* dialog = top<HandoverPriceRemarkDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field()->plainTextEdit()->placeholderText(), "请输入备用金备注");
    dialog->field()->plainTextEdit()->setFocus();
    // The keys are typed one by one, as setting the text directly might bypass the limit. Of the
    // 205 characters the last five are not taken.
    QTest::keyClicks(dialog->field()->plainTextEdit(), QString(205, u'a'));
    EXPECT_EQ(dialog->remark().size(), 200);
    EXPECT_EQ(dialog->counterText(), "200/200");
    test::tap(dialog->footer()->cancelButton());
    EXPECT_FALSE(confirmed.has_value());

    showHandoverPriceRemarkDialog(navigator->currentPage(), QStringLiteral("上交金额"), QString(),
                                  [&](const QString& note) { confirmed = note; });
    test::tap(top<HandoverPriceRemarkDialog>()->footer()->confirmButton());
    // An optional holding an empty string differs from one without a value, so this also proves
    // that the callback ran.
    EXPECT_EQ(confirmed, QString());  // an empty note is a note
}

// In this session the cash out is not typed but follows from the opening cash, so the page has no
// box for it.
TEST_F(HandoverDetailTest, an_open_handover_shows_the_cash_out_as_text_and_the_drawer_needs_its_permission) {
    int drawers = 0;
    bool allowed = false;
    useSession({.store = [] { return HandoverSessionStore{.handoverMode = 1}; },
                .hasPermission = [&](const QString& key) { return allowed && key == HandoverSession::kCashDrawerPermission; },
                .openCashDrawer = [&] { ++drawers; }});
    HandoverDetail* page = openDetail();
    EXPECT_EQ(page->submitAmountBox(), nullptr);
    page->correctPettyCash();
    enterAmount({"1", "2", "0"});
    enterNote(QStringLiteral("x"));
    // 120 + 250.5 = 370.5, shown on the third card as text.
    EXPECT_EQ(page->cardAmounts().at(2), "￥370.5");
    test::tap(page->drawerButton());
    EXPECT_EQ(drawers, 0);
    allowed = true;
    test::tap(page->drawerButton());
    EXPECT_EQ(drawers, 1);
}

// Plays the hand-over from start to login and records the order of its effects in `events`. The
// answer holds two receipts, which have to be printed before the connections are closed.
TEST_F(HandoverDetailTest, the_whole_handover_ends_on_the_login_page_with_the_receipts_printed_once) {
    answerHandover(Json::object({{"code", 0}, {"msg", "ok"},
                                 {"data", Json::object({{"printData", Json::array({printJob("交班单"), printJob("按结算日")})}})}}));
    QStringList events;
    useSession({.signOut = {.mqttDisconnect = [&] { events << "mqtt"; },
                            .printerLogout = [&] { events << "printer"; },
                            .printHandoverJob = [&](const PrintInfoFromMqtt& j) {
                                // A job with another print type would be recorded with a "?"
                                // behind its text and fail the comparison below.
                                events << j.body + (j.printType == PrintInfoFromMqtt::kHandoverPrintType ? "" : "?");
                            }}});
    auto* manage = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_NE(manage, nullptr);
    auto* overview = qobject_cast<AccountHandover*>(manage->current());
    ASSERT_TRUE(test::waitFor([&] { return overview->actionButton()->text() == "开始交班"; }));
    test::tap(overview->actionButton());
    ASSERT_EQ(navigator->currentRouteName(), "/handover/detail");
    // The confirmation sends the request's state, so the test waits for the computed cash out
    // before it taps.
    ASSERT_TRUE(test::waitFor([&] { return request()->state().submitAmount == 350.5; }));
    // Has to be set before the confirmation. The test expects the receipts first and the
    // disconnects as a later step, and this keeps the time between them short.
    request()->setShutdownDelay(100ms);
    auto* detail = qobject_cast<HandoverDetail*>(navigator->currentPage());

    test::tap(detail->confirmButton());
    auto* confirm = top<ConfirmHandoverDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->printBox()->isChecked());
    test::tap(confirm->footer()->confirmButton());
    // A second confirmation before the answer sends nothing more.
    test::tap(detail->confirmButton());
    // The answer is held back for 100 ms, so this second confirmation falls while the first
    // request is still under way.
    test::tap(top<ConfirmHandoverDialog>()->footer()->confirmButton());

    ASSERT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == "/account/login"; }));
    // A single route means that the hand-over pages are gone from the stack and back cannot lead
    // to them.
    EXPECT_EQ(navigator->routeCount(), 1);
    // Waiting for exactly two entries needs a gap after the receipts; the other two are waited for
    // on their own.
    ASSERT_TRUE(test::waitFor([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (QStringList{"交班单", "按结算日"}));
    ASSERT_TRUE(test::waitFor([&] { return events.size() == 4; }));
    EXPECT_EQ(events.mid(2), (QStringList{"mqtt", "printer"}));
    ASSERT_EQ(sent("padCashStoreHandoverNew").size(), 1);
    // The body is compared as text, so the order of the keys and the form of the numbers, 100.0
    // and not 100, count as well.
    EXPECT_EQ(sent("padCashStoreHandoverNew").at(0).body,
              R"({"handoverRecordsId":5001,"isPrint":true,"pettyCash":100.0,"pettyCashRemark":"","submitAmount":350.5,"submitAmountRemark":""})");
}

// Two failures in a row on one page: first no answer at all, then a refusal. After both, the
// corrections have to be there still and nothing may be printed.
TEST_F(HandoverDetailTest, a_handover_without_an_answer_or_refused_leaves_the_cashier_on_the_detail) {
    // The stalled request ends only through the receive timeout, so short limits keep the wait
    // short.
    KeloHttpManager::instance().configure(
        {.apiBase = backend.baseUrl(), .connectTimeout = 300ms, .sendTimeout = 300ms, .receiveTimeout = 300ms});
    // The rule is used up after one request, which leaves the second hand-over to the rule added
    // further down.
    backend.addRule({.method = "POST", .path = endpoint("padCashStoreHandoverNew"), .action = fixture::FixtureAction::Stall,
                     .times = 1});
    // The shift's record, read after the lost answer: not handed over.
    backend.addRule({.path = endpoint("padCashStoreHandoverRecordsDetailNew"),
                     .body = Json::object({{"code", 7001}, {"msg", "交班记录不存在"}}), .times = 1});
    int printed = 0;
    useSession({.signOut = {.printHandoverJob = [&](const PrintInfoFromMqtt&) { ++printed; }}});
    HandoverDetail* page = openDetail();
    page->correctPettyCash();
    enterAmount({"1", "2", "0"});
    enterNote(QStringLiteral("补"));
    test::tap(page->confirmButton());
    auto* confirm = top<ConfirmHandoverDialog>();
    test::tap(confirm->printBox());  // untick: the back-end decides what to print
    test::tap(confirm->footer()->confirmButton());
    // busy() turns false only after the record has been read too, which is why the next check can
    // count that request at once.
    ASSERT_TRUE(test::waitFor([&] { return !request()->busy(); }));
    // Read before anything more: the record says the shift is still open, so
    // the cashier hears why it failed and may hand over again.
    EXPECT_EQ(sent("padCashStoreHandoverRecordsDetailNew").size(), 1);
    EXPECT_TRUE(sent("padCashStoreHandoverRecordsDetailNew").last().query.contains(u"recordId=5001"));
    EXPECT_FALSE(request()->unsettled());
    EXPECT_FALSE(navigator->overlay()->toastText().isEmpty());
    EXPECT_EQ(navigator->currentRouteName(), "/handover/detail");
    // The corrected opening cash and the cash out that follows from it, 120 + 250.5, outlive the
    // failure, so the cashier need not type them again.
    EXPECT_EQ(page->cardAmounts(), (QStringList{"￥120", "￥250.5", "￥370.5"}));

    answerHandover(Json::object({{"code", 5001}, {"msg", "交班失败"}}));
    test::tap(page->confirmButton());
    // The box unticked in the first dialog is still unticked in a new one.
    EXPECT_FALSE(top<ConfirmHandoverDialog>()->printBox()->isChecked());
    test::tap(top<ConfirmHandoverDialog>()->footer()->confirmButton());
    // The count belongs to the condition: a busy() that is false before the second request is sent
    // cannot end the wait too early.
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverNew").size() == 2 && !request()->busy(); }));
    test::spin(50ms);
    EXPECT_EQ(navigator->currentRouteName(), "/handover/detail");
    EXPECT_TRUE(sent("padCashStoreHandoverNew").last().body.contains(R"("isPrint":false,"pettyCash":120.0,"pettyCashRemark":"补")"));
    EXPECT_EQ(printed, 0);
}

// Follows a record through its first answer, a change of day, a second answer with one more day,
// and then the note and reprint dialogs.
TEST_F(HandoverDetailTest, record_detail_shows_each_day_and_reprints_on_confirmation) {
    Json::Object day{{"balancePrice", 0},  {"balanceRewardPrice", 0}, {"cashPrice", 250.5}, {"iccardPrice", 0},
                     {"onAccountPrice", 0}, {"orderTypeList", Json::array()}, {"orderTypeTotal", Json::object({{"dineNum", 0}, {"orderType", 0}, {"orderTypeText", ""}, {"turnoverPrice", 0}, {"validOrderNum", 0}})},
                     {"outOrderList", Json::array()}, {"outOrderTotal", Json::object({{"payNum", 0}, {"payPrice", 0}, {"realPayPrice", 0}, {"refundNum", 0}, {"refundPrice", 0}, {"transactionType", 0}, {"transactionTypeText", ""}})},
                     {"payList", Json::array()}, {"payTotal", Json::object({{"allPrice", 0}, {"balancePrice", 0}, {"reserveDeskPrice", 0}, {"cardPrice", 0}, {"children", Json::array()}, {"name", ""}, {"onAccountPrice", 0}, {"orderPrice", 0}, {"payNum", 0}, {"payType", 0}, {"refundNum", 0}})},
                     {"date", "2024-05-18"}, {"pettyCash", 100}, {"pettyCashRemark", "早班留"}, {"submitAmount", 350.5},
                     {"submitAmountRemark", ""}, {"totalIncomePrice", 250.5}};
    // The second day turns the notes round: none for the opening cash, one for the cash out.
    // Changing the day therefore has to switch both links.
    Json::Object second = day;
    for (auto& [k, v] : second) {
        if (k == u"date") v = Json("2024-05-19");
        if (k == u"pettyCash") v = Json(50);
        if (k == u"pettyCashRemark") v = Json("");
        if (k == u"submitAmountRemark") v = Json("少交");
    }
    backend.addRule({.path = endpoint("padCashStoreHandoverRecordsDetailNew"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"endTime", "2024-05-19 17:30:00"},
                                                                  {"list", Json::array({Json(day), Json(second)})},
                                                                  {"startTime", "2024-05-18 09:00:00"},
                                                                  {"handoverType", 1}})}})});
    useSession({.cashierEquipmentId = [] { return QStringLiteral("eq-7"); }});
    auto* page = open<RecordDetail>(QStringLiteral("/record/detail"), qint64(4001));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->daySelector(), nullptr);  // before the answer: no days, zero amounts
    // Checked right after opening, when the answer cannot have been handled yet, as the page asks
    // for the record only from the event loop.
    EXPECT_EQ(page->cardAmounts(), (QStringList{"￥0", "￥0", "￥0"}));
    ASSERT_TRUE(test::waitFor([&] { return page->daySelector() != nullptr; }));
    EXPECT_EQ(sent("padCashStoreHandoverRecordsDetailNew").last().query, "recordId=4001");
    EXPECT_EQ(page->timesLine(), "开班时间：2024-05-18 09:00:00    交班时间：2024-05-19 17:30:00");
    EXPECT_EQ(page->daySelector()->selectedIndex(), 0);
    EXPECT_EQ(page->cardAmounts(), (QStringList{"￥100", "￥250.5", "￥350.5"}));
    // Visibility is asked relative to the page, so the result does not depend on whether the
    // window itself is on screen.
    EXPECT_TRUE(page->pettyCashNoteLink()->isVisibleTo(page));
    EXPECT_FALSE(page->submitAmountNoteLink()->isVisibleTo(page));
    EXPECT_NE(page->paymentSections()->modeSwitch(), nullptr);
    page->paymentSections()->setMode(1);
    page->selectDay(1);
    EXPECT_EQ(page->cardAmounts().at(0), "￥50");
    EXPECT_FALSE(page->pettyCashNoteLink()->isVisibleTo(page));
    EXPECT_TRUE(page->submitAmountNoteLink()->isVisibleTo(page));
    EXPECT_EQ(page->paymentSections()->mode(), 1);  // the mode stays across days
    // Another answer with one more day keeps the selector and offers the day.
    const QPointer<KeloButtonRadioGroup> days = page->daySelector();
    Json::Object third = second;
    for (auto& [k, v] : third)
        if (k == u"date") v = Json("2024-05-20");
    // Same path as the rule above, with three days. The fetch below has to be answered by this
    // newer rule, or the awaited end time would not come.
    backend.addRule({.path = endpoint("padCashStoreHandoverRecordsDetailNew"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"endTime", "2024-05-20 17:30:00"},
                                                                  {"list", Json::array({Json(day), Json(second), Json(third)})},
                                                                  {"startTime", "2024-05-18 09:00:00"},
                                                                  {"handoverType", 1}})}})});
    scope.read(handoverRecordsDetailProvider)->fetch(4001);
    // The new end time marks the second answer. The selector cannot serve for that, since it is
    // there from the first one.
    ASSERT_TRUE(test::waitFor([&] { return page->timesLine().contains(u"2024-05-20 17:30:00"); }));
    EXPECT_TRUE(days) << "the day selector was made anew for other days";
    EXPECT_EQ(page->daySelector(), days.data());
    ASSERT_EQ(page->daySelector()->options().size(), 3);
    EXPECT_EQ(page->daySelector()->options().at(2).label, "2024-05-20");
    // Day 1 was chosen before the second answer and stays chosen, though the selector got new
    // options.
    EXPECT_EQ(page->daySelector()->selectedIndex(), 1);
    test::tap(page->submitAmountNoteLink());
    auto* note = top<KeloAlertCustom>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->header()->titleLabel()->text(), "上交金额备注");
    EXPECT_EQ(note->footer()->cancelButton(), nullptr);  // only the confirm button
    test::tap(note->footer()->confirmButton());
    EXPECT_EQ(top<KeloAlertCustom>(), nullptr);

    test::tap(page->reprintButton());
    auto* alert = top<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    // Cancelling has to send nothing; only the second round, which is confirmed, leads to a print
    // request.
    test::tap(alert->footer()->cancelButton());
    EXPECT_TRUE(sent("padCashStoreHandoverRecordsPrintNew").isEmpty());
    test::tap(page->reprintButton());
    test::tap(top<KeloAlertCustom>()->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator->overlay()->toastText() == "已发送打印指令，请查看打印机打印结果"; }));
    // Besides the record's id the request carries the equipment id that the session gives at the
    // time.
    EXPECT_EQ(sent("padCashStoreHandoverRecordsPrintNew").at(0).body, R"({"recordId":4001,"cashierEquipmentId":"eq-7"})");
}

// The answer has neither days nor a hand-over type. The page then shows the empty day and the
// collection table, as for a record that is not by shift.
TEST_F(HandoverDetailTest, a_record_without_days_shows_an_empty_day) {
    backend.addRule({.path = endpoint("padCashStoreHandoverRecordsDetailNew"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"endTime", "e"}, {"list", Json::array()}, {"startTime", "s"}})}})});
    auto* page = open<RecordDetail>(QStringLiteral("/record/detail"), qint64(4002));
    // The amounts are ￥0 before and after this answer, so only the time line can tell that it has
    // arrived.
    ASSERT_TRUE(test::waitFor([&] { return page->timesLine().contains(u"交班时间：e"); }));
    EXPECT_EQ(page->daySelector(), nullptr);
    EXPECT_EQ(page->cardAmounts(), (QStringList{"￥0", "￥0", "￥0"}));
    EXPECT_TRUE(page->paymentSections()->cashierCollectionTable()->showsPlaceholder());
    EXPECT_TRUE(page->orderColumns()->orderTable()->showsPlaceholder());
    EXPECT_TRUE(page->orderColumns()->outOrderTable()->showsPlaceholder());
    EXPECT_FALSE(page->pettyCashNoteLink()->isVisibleTo(page));
}

}  // namespace shift_test
