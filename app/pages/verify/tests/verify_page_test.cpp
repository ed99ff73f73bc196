// The ticket verification page against the fixture back-end: entering codes
// (the button, Enter, the scanner), the stepper's bounds, a redemption that
// goes out once and reloads the records, a record's cancellation, the camera
// mode's notice, and screenshots of every view in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/verify/verify_ls.h"
#include "pages/verify/verify_views.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "support/cashier.h"
#include "support/layout_check.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Full paths taken from VerifyApi::kBase, on which the rules answer and the sent requests are
// counted.
const QString kDetail = VerifyApi::kBase + u"ticketVerifyDetail"_s;
const QString kConfirm = VerifyApi::kBase + u"ticketConfirmVerify"_s;
const QString kList = VerifyApi::kBase + u"ticketRecordList"_s;
const QString kRecord = VerifyApi::kBase + u"ticketRecordDetail"_s;
const QString kCancel = VerifyApi::kBase + u"ticketCancelVerify"_s;

Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", std::move(data)}}); }

// The id is fixed at 7, which the redemption bodies below expect; the uses left are what the tests
// vary, out of a total of 5.
Json ticket(qint64 left) {
    return Json::object({{"activitySubtitle", "周末午后 · 茶艺体验"}, {"activityThumb", ""}, {"activityTitle", "春茶品鉴会"},
                         {"allVerifyNum", 5}, {"buyerMobile", "13800001234"}, {"buyerName", "林女士"}, {"id", 7},
                         {"sessionDate", "2026-12-20"}, {"sessionTimeInterval", "14:00-16:00"}, {"sessionWeek", "周六"},
                         {"storeAddress", "滨江路 88 号"}, {"storeName", "Kelo 茶舍 滨江店"}, {"surplusVerifyNum", left},
                         {"ticketNumber", "YY20261219001"}, {"ticketTitle", "双人票"}, {"ticketDesc", "含两杯特调"},
                         {"unitPrice", 99.0}, {"salesMethod", 1}});
}

// State 1 is a redeemed record, -1 a cancelled one, which its card marks as such.
Json item(qint64 id, qint64 state) {
    return Json::object({{"activityTitle", "春茶品鉴会"}, {"id", id}, {"memberMobile", "13800001234"},
                         {"memberNickname", "林女士"}, {"ticketNumber", "YY20261219001"}, {"ticketStallTitle", "双人票"},
                         {"userMobile", "13900000000"}, {"userName", "王店长"}, {"verifyNum", 2},
                         {"verifyTime", "2026-12-19 10:00:00"}, {"state", state}});
}

// The record behind a card, made from a ticket without its two use counts. The state decides the
// rest: 1 can be cancelled and has empty refund texts, -1 cannot be and carries the time and the
// person of the cancellation. The id is 55 whichever record was asked for.
Json record(qint64 state) {
    Json r = ticket(3);
    r.remove(u"allVerifyNum");
    r.remove(u"surplusVerifyNum");
    r.set(u"id"_s, Json(qint64(55)));
    // The first element names std::pair and so gives the list its element type; the bare braces
    // after it convert to that type.
    for (auto [k, v] : {std::pair{"memberMobile", "13800001234"}, {"memberNickname", "林女士"}, {"userMobile", "13900000000"},
                        {"userName", "王店长"}, {"verifyTime", "2026-12-19 10:00:00"},
                        {"refundTime", state == -1 ? "2026-12-19 11:00:00" : ""},
                        {"refundUserMobile", state == -1 ? "13900000000" : ""}, {"refundUserName", state == -1 ? "王店长" : ""}})
        r.set(QString::fromLatin1(k), Json(QString::fromUtf8(v)));
    r.set(u"verifyNum"_s, Json(qint64(2)));
    r.set(u"canCancel"_s, Json(state == 1));
    r.set(u"state"_s, Json(state));
    return r;
}

class VerifyPageTest : public bag_test::BagScreenTest {
protected:
    // Lays down the answers most tests share. A test that needs another answer adds a rule for the
    // same path later, and the newer rule is the one that answers.
    void SetUp() override {
        // Runs first, as the navigator, the scope and the back-end used below belong to the base
        // fixture.
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        // Scanner mode; with 0 the page shows its camera notice instead.
        scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 1;
        backend.addRule({.path = kDetail, .body = envelope(ticket(4))});
        // A count of 2 with two rows is the whole list, so no second page is asked for by itself.
        backend.addRule({.path = kList, .body = envelope(Json::object({{"count", 2}, {"list", Json::array({item(55, 1), item(56, -1)})}}))});
        backend.addRule({.path = kRecord, .body = envelope(record(1))});
        // The delay keeps a redemption under way long enough for a second confirm to fall into it.
        backend.addRule({.path = kConfirm, .body = envelope(Json()), .delay = std::chrono::milliseconds(50)});
        backend.addRule({.path = kCancel, .body = envelope(Json())});
    }
    // Gives a fresh page with its two records loaded. It may be called several times in one test,
    // as the screenshots do, so it first takes away what the call before left: open dialogs, then
    // the old page.
    VerifyLs* open() {
        // Bounded at three, so a dialog that does not go away cannot hang the test.
        for (int i = 0; i < 3 && qobject_cast<KeloDialogLayout*>(navigator->topRoute()); ++i) {
            navigator->pop();
            test::spin(std::chrono::milliseconds(250));
        }
        // page_ is a QPointer: it is null when the page has gone already, and deleting null does
        // nothing.
        delete page_;
        auto* page = new VerifyLs(host);
        page_ = page;
        place(page, true);
        page->setFixedSize(1024, 768);
        // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and cannot stand
        // in a method that returns one. The same holds in lookUp().
        EXPECT_TRUE(test::waitFor([&] { return page->holders().records.state().size() == 2; }));
        test::spin(std::chrono::milliseconds(200));
        return page;
    }
    // Enters the code by the confirm button and returns the ticket's view. When no ticket appears
    // in time, the expectation fails and the result is null.
    VerifyDetail* lookUp(VerifyLs* page, const QString& code) {
        page->scan()->field()->setText(code);
        page->scan()->tapConfirm();
        EXPECT_TRUE(test::waitFor([&] { return page->ticket() != nullptr; }));
        return page->ticket();
    }
    // The built card item of record `index` in the records column, once the column is laid out.
    static QWidget* builtRecord(VerifyLs* page, int index) {
        KeloListview* list = page->records()->list();
        if (!list) return nullptr;
        test::settleInput();
        QWidget* found = nullptr;
        // Visits the items that are built, so an index outside them leaves the result null;
        // callers check it before use.
        list->forEachBuiltItem([&](int i, QWidget* w) {
            if (i == index) found = w;
        });
        return found;
    }
    QPointer<VerifyLs> page_;
};

}  // namespace

TEST_F(VerifyPageTest, codes_are_entered_by_the_button_enter_and_the_scanner_as_the_rules_say) {
    VerifyLs* page = open();
    EXPECT_EQ(page->title(), u""_s);
    EXPECT_FALSE(page->backButton()->isVisible());
    // An empty field gets two different answers: the button asks for a ticket number, while Enter
    // submits the empty text as a code, which is refused for want of "YY". Neither sends a
    // request, so the next one counted is the first.
    page->scan()->tapConfirm();
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"请输入票号"_s; }));
    page->scan()->submitField();
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"无效的核销码"_s; })) << "Enter with an empty field";
    page->scan()->field()->setText(u"YY20261219001?3"_s);
    page->scan()->submitField();
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kDetail).size() == 1; }));
    // The request is counted before its answer has been handled; the pause lets the refusal
    // happen, so the checks below do not pass merely by being early.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_NE(page->scan(), nullptr) << "3 claimed, 4 left: refused";
    EXPECT_EQ(page->scan()->field()->text(), u"YY20261219001?3"_s) << "the text stays";
    // The scanner's text begins with a space. The ticket number is sent as written, space
    // included, and the claim of 4 equals the uses left, so the ticket opens.
    page->scan()->scanned(u" YY20261219001?4"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->ticket() != nullptr; }));
    EXPECT_EQ(backend.requestsTo(kDetail).last().queryValue(u"ticketNumber"), u" YY20261219001"_s);
    EXPECT_EQ(page->title(), u"门票详情"_s);
    // Going back gives a code entry with an empty field, not the one with the refused text.
    page->tapBack();
    ASSERT_NE(page->scan(), nullptr);
    EXPECT_EQ(page->scan()->field()->text(), u""_s);
}

TEST_F(VerifyPageTest, the_stepper_keeps_to_one_through_the_uses_left) {
    // The bounds are 1 and 4, starting at 1, so minus has nowhere to go.
    VerifyAddMinus s(1, 4);
    EXPECT_FALSE(s.canMinus());
    struct Case {
        const char* typed;
        const char* shown;
        int current;
    };
    // Run in order on one stepper. A number out of bounds is rewritten in the field, 9 to 4 and 0
    // to 1, whereas text that is no number stays as typed and the count is 1 meanwhile.
    const Case cases[] = {{"9", "4", 4}, {"0", "1", 1}, {"", "", 1}, {"abc", "abc", 1}, {"3", "3", 3}};
    for (const Case& c : cases) {
        s.controller()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(s.controller()->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(s.current(), c.current) << c.typed;
    }
    s.setValue(4);
    EXPECT_FALSE(s.canAdd());
    s.add();
    EXPECT_EQ(s.current(), 3) << "plus at the bound does nothing";
    // No uses left: no count shown or taken, and the text rule does not loop.
    VerifyAddMinus none(1, 0);
    EXPECT_FALSE(none.canAdd());
    EXPECT_FALSE(none.canMinus());
    EXPECT_EQ(none.controller()->text(), u""_s);
    // The inner editor, to see that the field itself refuses typing and not just the two buttons.
    auto* field = none.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isReadOnly());
    // Uses given back (a redemption cancelled elsewhere) offer the smallest count again; none left, none.
    none.setMax(3);
    EXPECT_EQ(none.controller()->text(), u"1"_s);
    EXPECT_FALSE(field->isReadOnly());
    EXPECT_TRUE(none.canAdd());
    none.add();
    EXPECT_EQ(none.current(), 2);
    // The count had been raised to 2; losing the last uses empties the text and puts the count
    // back to 1, so nothing of the old choice remains.
    none.setMax(0);
    EXPECT_EQ(none.controller()->text(), u""_s);
    EXPECT_EQ(none.current(), 1);
    EXPECT_TRUE(field->isReadOnly());
}

TEST_F(VerifyPageTest, a_redemption_goes_out_once_and_reloads_the_records_from_page_one) {
    VerifyLs* page = open();
    VerifyDetail* detail = lookUp(page, u"YY20261219001"_s);
    // The stepper starts at 1, so one step up chooses 2 of the 4 uses left.
    detail->stepper()->add();
    EXPECT_EQ(detail->chosenCount(), 2);
    // Opening the page has read the list already, so the reload is counted from here.
    const auto lists = backend.requestsTo(kList).size();
    // The second confirm falls within the 50 ms the first one's answer takes and must send
    // nothing.
    detail->confirm();
    detail->confirm();
    // A redemption that went through leads back to the code entry.
    ASSERT_TRUE(test::waitFor([&] { return page->scan() != nullptr; }));
    ASSERT_EQ(backend.requestsTo(kConfirm).size(), 1);
    EXPECT_EQ(backend.requestsTo(kConfirm).first().body.toStdString(), R"({"id":7,"varifyNum":2})");
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kList).size() == lists + 1; }));
    EXPECT_EQ(backend.requestsTo(kList).last().queryValue(u"page"), u"1"_s);

    // A ticket shown without uses left is still asked for, with the
    // smallest count: the store judges it and its refusal is told.
    backend.addRule({.path = kDetail, .body = envelope(ticket(0))});
    // A refusal with its own message, which has to reach the cashier.
    backend.addRule({.path = kConfirm, .body = Json::object({{"code", 40002}, {"msg", "该门票已无剩余核销次数"}})});
    detail = lookUp(page, u"YY20261219001"_s);
    // The field shows no count, yet the stepper's count is still 1, and that is what the body
    // below carries.
    EXPECT_EQ(detail->stepper()->controller()->text(), u""_s);
    detail->confirm();
    // Two in all: the requests of the first half were not cleared.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kConfirm).size() == 2; }));
    EXPECT_EQ(backend.requestsTo(kConfirm).last().body.toStdString(), R"({"id":7,"varifyNum":1})");
    ASSERT_TRUE(test::waitFor([&] { return toast().contains(u"该门票已无剩余核销次数"_s); })) << toast().toStdString();
    EXPECT_EQ(page->ticket(), detail) << "the ticket stays";
}

TEST_F(VerifyPageTest, a_record_opens_in_place_of_the_ticket_and_its_cancellation_gives_the_uses_back) {
    VerifyLs* page = open();
    lookUp(page, u"YY20261219001"_s);
    // Index 0 is record 55, which can be cancelled; a ticket is open at this moment, so its holder
    // must end up empty.
    page->records()->tapRecord(0);
    ASSERT_TRUE(test::waitFor([&] { return page->record() != nullptr; }));
    EXPECT_EQ(page->holders().ticket.id(), 0);
    EXPECT_EQ(page->title(), u"核销详情"_s);
    // The button is there because the answer says canCancel; the wait after the cancellation
    // relies on it going away.
    ASSERT_NE(page->record()->cancelButton(), nullptr);
    page->record()->tapCancel();
    KeloAlertCustom* alert = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (alert = dialog<KeloAlertCustom>()) != nullptr; }));
    // Put in place before the question is confirmed, so the record read again afterwards comes
    // back cancelled, with no button and with its refund time.
    backend.addRule({.path = kRecord, .body = envelope(record(-1))});
    // Tapped twice in a row without the event loop running in between, as a hasty finger would.
    alert->footer()->confirmButton()->tapped();
    alert->footer()->confirmButton()->tapped();
    ASSERT_TRUE(test::waitFor([&] { return page->record() && !page->record()->cancelButton(); }));
    ASSERT_EQ(backend.requestsTo(kCancel).size(), 1) << "a second tap while it runs sends nothing";
    EXPECT_EQ(backend.requestsTo(kCancel).first().body.toStdString(), R"({"id":55})");
    EXPECT_TRUE(page->record()->panelTexts().contains(u"取消时间：2026-12-19 11:00:00"_s));
}

// A drag down from the top of the records reloads them from page 1.
TEST_F(VerifyPageTest, a_pull_down_reloads_the_records) {
    VerifyLs* page = open();
    KeloListview* list = page->records()->list();
    ASSERT_NE(list, nullptr);
    // Counted after the page's own first load, so exactly one request more is the pull's.
    const auto before = backend.requestsTo(kList).size();
    QWidget* area = list->viewport();
    // A finger's pull, the content dragged well past the list's top.
    test::drag(area, {100, 20}, {100, 20 + 4 * VerifyList::kPullDistance});
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kList).size() == before + 1; }));
    EXPECT_EQ(backend.requestsTo(kList).last().queryValue(u"page"), u"1"_s);
    // The request going out is not the end: the indicator may hide only once the reload has
    // finished.
    ASSERT_TRUE(test::waitFor([&] { return !page->records()->refreshing(); }));
    EXPECT_FALSE(page->records()->refreshIndicator()->isVisible());
}

TEST_F(VerifyPageTest, camera_mode_shows_its_notice_and_typing_still_works) {
    // Set before open(), so the page is built in camera mode.
    scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 0;
    VerifyLs* page = open();
    ASSERT_NE(page->scan(), nullptr);
    EXPECT_TRUE(page->scan()->cameraMode());
    EXPECT_NE(page->scan()->cameraEmpty(), nullptr);
    // No scanner is made in this mode; a code can still be typed, as the lookup at the end shows.
    EXPECT_EQ(page->scan()->scanner(), nullptr);
    lookUp(page, u"YY20261219001"_s);
}

TEST_F(VerifyPageTest, screenshots_of_the_scan_the_ticket_the_record_the_cancellation_and_the_camera_notice) {
    inBothLanguages(u"verify_scan"_s, [&] { open(); });
    inBothLanguages(u"verify_ticket_detail"_s, [&] { lookUp(open(), u"YY20261219001"_s); });
    // Answers with no uses left from here on, for the picture of a used ticket; the rule with 4 is
    // put back after it for the views that follow.
    backend.addRule({.path = kDetail, .body = envelope(ticket(0))});
    inBothLanguages(u"verify_ticket_used"_s, [&] { lookUp(open(), u"YY20261219001"_s); });
    backend.addRule({.path = kDetail, .body = envelope(ticket(4))});
    inBothLanguages(u"verify_record_detail"_s, [&] {
        VerifyLs* page = open();
        page->records()->tapRecord(0);
        ASSERT_TRUE(test::waitFor([&] { return page->record() != nullptr; }));
    });
    inBothLanguages(u"verify_cancel_dialog"_s, [&] {
        VerifyLs* page = open();
        page->records()->tapRecord(0);
        ASSERT_TRUE(test::waitFor([&] { return page->record() != nullptr; }));
        page->record()->tapCancel();
        // Gives the dialog time to come up before the picture is taken.
        test::spin(std::chrono::milliseconds(300));
    });
    // Comes last, since the setting stays for the rest of the test and would turn the other
    // pictures into camera mode.
    scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 0;
    inBothLanguages(u"verify_camera_empty"_s, [&] { open(); });
}

// The count typed into a ticket's stepper while the same ticket answers
// again (looked up twice, its uses left changed by another till): the
// ticket stays the widget it was, the field keeps its focus and every key,
// and the uses left show the new answer.
TEST_F(VerifyPageTest, a_count_typed_while_the_ticket_answers_again_keeps_the_field_and_its_keys) {
    // Forty uses, so that 12 lies within the bounds; with the usual 4 the stepper would rewrite
    // the typed text to "4".
    backend.addRule({.path = kDetail, .body = envelope(ticket(40))});
    VerifyLs* page = open();
    const QPointer<VerifyDetail> detail = lookUp(page, u"YY20261219001"_s);
    ASSERT_TRUE(detail);
    test::settleInput();
    auto* field = detail->stepper()->findChild<KeloTextField*>();
    ASSERT_NE(field, nullptr);
    // Emptied first, so the keys give "12". Behind the 1 shown at the start they would make 112,
    // which the bound would cut to 40.
    detail->stepper()->controller()->setText(QString());
    int answers = 0;
    // Between the keys the ticket is looked up again with one use fewer: 39 after the first key
    // and 38 after the second. The waits let each answer arrive before the next key, since a
    // lookup made during another is turned away.
    const auto typed = test::typeWhileBusy(field->editor(), u"12"_s, [&](int key) {
        backend.addRule({.path = kDetail, .body = envelope(ticket(39 - key))});
        const auto before = backend.requestsTo(kDetail).size();
        // Asked of the holder directly, because the page shows the ticket and no code entry at
        // this point.
        page->holders().ticket.fetch(u"YY20261219001"_s).then(page, [&](bool) { ++answers; });
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kDetail).size() > before && answers == key + 1; }));
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    // The QPointer is null once the view is destroyed, so this tells a view that was updated from
    // one that was replaced.
    ASSERT_TRUE(detail) << "the ticket was made anew";
    EXPECT_EQ(page->ticket(), detail.data());
    EXPECT_EQ(detail->stepper()->controller()->text(), u"12"_s);
    EXPECT_EQ(detail->chosenCount(), 12);
    EXPECT_EQ(detail->stepper()->max(), 38) << "the uses left of the last answer";
    // 38 left from the last answer, of the ticket's unchanged total of 5; the fixture does not tie
    // the two numbers together.
    EXPECT_TRUE(test::showsText(detail, t().verify.detail.remainingVerifyCount + u"38/"_s +
                                            t().verify.shared.verifyCountWithUnit(u"5"_s)));
}

// A code typed while the records reload and the language switches: the
// code entry keeps its field, the focus and every key, and shows English.
TEST_F(VerifyPageTest, a_code_typed_while_the_records_reload_and_the_language_switches_keeps_its_keys) {
    VerifyLs* page = open();
    const QPointer<VerifyScan> scan = page->scan();
    ASSERT_TRUE(scan);
    // Six keys: the records reload after the second, the language changes after the fourth, and
    // the last two are typed into the switched page. A field made anew by either event would lose
    // the focus or the keys before it.
    const auto typed = test::typeWhileBusy(scan->input()->editor(), u"YY2026"_s, [&](int key) {
        if (key == 1) page->holders().records.reFetch();
        if (key == 3) LocaleSettings::instance().setLocale(AppLocale::en);
        test::spin(std::chrono::milliseconds(20));
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_TRUE(scan) << "the code entry was made anew";
    EXPECT_EQ(page->scan(), scan.data());
    EXPECT_EQ(scan->field()->text(), u"YY2026"_s);
    const QRegularExpression han(u"\\p{Han}"_s);
    // No Han character may be painted any more, which finds every text that missed the switch
    // without listing them.
    for (const QString& text : test::paintedTexts(scan)) EXPECT_FALSE(text.contains(han)) << text.toStdString();
    EXPECT_TRUE(test::showsText(scan, t().verify.shared.confirmVerify));
    // The locale belongs to one shared instance and would carry over into the next test, where
    // Chinese texts are expected.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The records scrolled down while the next page arrives: the list, the
// cards built so far and the place stay.
TEST_F(VerifyPageTest, the_records_keep_their_place_and_cards_while_a_page_arrives) {
    fixture::FixtureRule pages;
    pages.path = kList;
    // Sixty records in pages of 20, so there is a next page after the first. Page 2 gives the
    // indexes 20 to 39, that is the ids 120 to 139.
    pages.respond = [](const fixture::RecordedRequest& r) {
        const int page = r.queryValue(u"page").value_or(u"1"_s).toInt();
        Json::Array rows;
        for (int i = (page - 1) * 20; i < std::min(60, page * 20); ++i) rows.push_back(item(100 + i, 1));
        return fixture::FixtureReply{.body = envelope(Json::object({{"count", 60}, {"list", Json(std::move(rows))}}))};
    };
    backend.addRule(pages);
    // The steps of open() without its wait, which expects exactly two records where this list
    // starts with twenty.
    delete page_;
    auto* page = new VerifyLs(host);
    page_ = page;
    place(page, true);
    page->setFixedSize(1024, 768);
    ASSERT_TRUE(test::waitFor([&] { return page->holders().records.state().size() >= 20; }));
    test::settleInput();
    const QPointer<KeloListview> list = page->records()->list();
    ASSERT_TRUE(list);
    QScrollBar* bar = list->scrollController();
    // The range has to reach past 600 before the test scrolls to 500; a shorter one would hold the
    // bar back, and the place compared would not be the one asked for.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 600; }));
    QPointer<QWidget> card;
    const auto size = page->holders().records.state().size();
    const auto scrolled = test::scrollThenReload(
        bar, 500,
        [&] {
            list->forEachBuiltItem([&](int i, QWidget* w) {
                // Keeps the first item visited whose lower edge lies below the scroll position,
                // which is the card at the top of the view, partly scrolled out or not.
                if (!card && list->itemOffset(i) + w->height() > bar->value()) card = w;
            });
            // The scroll may have asked for the next page itself; a second fetch would be turned
            // away, so it is left out.
            if (!page->holders().records.loading()) page->holders().records.fetch();
        },
        [&] { return page->holders().records.state().size() > size && !page->holders().records.loading(); });
    ASSERT_TRUE(scrolled.arrived);
    // The rows are appended, so nothing above the view changes height and the bar must stand where
    // it stood.
    EXPECT_EQ(scrolled.after, scrolled.before) << "the records jumped";
    ASSERT_TRUE(list) << "the list was made anew";
    EXPECT_EQ(page->records()->list(), list.data());
    EXPECT_TRUE(card) << "the card at the top of the view was made anew";
}

// A ticket shown while a count is typed, another answer of it (a new title)
// and a language switch arrive between the keys, then Confirm Redeem held
// across a switch back: the information panel and the caption over the
// stepper are the widgets they were and show the new texts, the field keeps
// every key, and the press ends as one redemption.
TEST_F(VerifyPageTest, a_ticket_takes_new_texts_and_a_language_switch_on_its_panel_while_a_count_is_typed) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    backend.addRule({.path = kDetail, .body = envelope(ticket(40))});
    VerifyLs* page = open();
    const QPointer<VerifyDetail> detail = lookUp(page, u"YY20261219001"_s);
    ASSERT_TRUE(detail);
    test::settleInput();
    QPointer<TicketInfoPanel> panel = detail->infoPanel();
    // Held by QPointer like the panel, so a widget replaced during the typing shows as null.
    QPointer<KeloCutLine> caption = detail->countCaption();
    ASSERT_TRUE(panel && caption);
    EXPECT_TRUE(test::showsText(panel, u"春茶品鉴会"_s));
    auto* field = detail->stepper()->findChild<KeloTextField*>();
    ASSERT_NE(field, nullptr);
    detail->stepper()->controller()->setText(QString());
    const auto typed = test::typeWhileBusy(field->editor(), u"12"_s, [&](int key) {
        // After the first key the same ticket answers with a new title; after the second the
        // language changes. Waiting for the answer keeps the two events apart, so the switch works
        // on the new title.
        if (key == 0) {
            Json renamed = ticket(40);
            renamed.set(u"activityTitle"_s, Json(u"冬茶品鉴会"_s));
            backend.addRule({.path = kDetail, .body = envelope(renamed)});
            bool answered = false;
            page->holders().ticket.fetch(u"YY20261219001"_s).then(page, [&](bool) { answered = true; });
            ASSERT_TRUE(test::waitFor([&] { return answered; }));
        } else {
            LocaleSettings::instance().setLocale(AppLocale::en);
            test::settleInput();
        }
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_TRUE(detail) << "the ticket was made anew";
    ASSERT_TRUE(panel) << "the information panel was made anew";
    ASSERT_TRUE(caption) << "the caption was made anew";
    EXPECT_EQ(detail->infoPanel(), panel.data());
    EXPECT_EQ(detail->stepper()->controller()->text(), u"12"_s);
    EXPECT_EQ(caption->text(), u"Select uses"_s);
    // Titles and names are data and stay Chinese; the labels around them must have changed.
    for (const QString& text : {u"冬茶品鉴会"_s, u"Session"_s, u"Contact: 林女士"_s, u"Phone: 13800001234"_s})
        EXPECT_TRUE(test::showsText(panel, text)) << text.toStdString();
    const QStringList shown = test::paintedTexts(panel);
    // The old title and the Chinese session label must be gone, not merely joined by the new
    // texts.
    for (const QString& text : {u"春茶品鉴会"_s, u"场次时间"_s}) EXPECT_FALSE(shown.contains(text)) << text.toStdString();
    test::expectLayoutClean(page, u"ticket switched en"_s);
    EXPECT_TRUE(page->grab().save(test::screenshotDir(QStringLiteral(KELO_BAG_SCREENSHOTS)) +
                                  u"/verify_ticket_detail_switched_en.png"_s));

    const qsizetype sent = backend.requestsTo(kConfirm).size();
    // The language goes back to Chinese while the button is held down. A button made anew would
    // lose the press, and a press counted twice would redeem twice.
    const auto pressed = test::pressAcross(detail->confirmButton(), [] { LocaleSettings::instance().setLocale(AppLocale::zh); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kConfirm).size() == sent + 1; }));
    // The typed 12 has come through the new answer and both switches into the body.
    EXPECT_EQ(backend.requestsTo(kConfirm).last().body.toStdString(), R"({"id":7,"varifyNum":12})");
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// A record open with Cancel Verify held across a language switch: the view,
// its panels and the button stay, they show English, and the press opens
// the cancellation's question.
TEST_F(VerifyPageTest, a_record_takes_a_language_switch_in_place_under_a_held_cancel) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    VerifyLs* page = open();
    page->records()->tapRecord(0);
    // Waits for the button as well as the view, as pointers to both are taken next.
    ASSERT_TRUE(test::waitFor([&] { return page->record() && page->record()->cancelButton(); }));
    test::settleInput();
    const QPointer<VerifyRecordDetail> record = page->record();
    const QPointer<TicketInfoPanel> panel = record->infoPanel();
    const QPointer<KeloButton> cancel = record->cancelButton();
    const auto pressed = test::pressAcross(cancel.data(), [] { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_TRUE(pressed.kept) << "Cancel Verify outlived the switch";
    EXPECT_EQ(pressed.taps, 1);
    // The question comes from the press released after the switch, so the button has kept its
    // action along with its place.
    ASSERT_TRUE(test::waitFor([&] { return dialog<KeloAlertCustom>() != nullptr; }));
    ASSERT_TRUE(record && panel) << "the record's view was made anew";
    EXPECT_EQ(page->record(), record.data());
    EXPECT_EQ(record->infoPanel(), panel.data());
    EXPECT_EQ(page->title(), u"Verify Detail"_s);
    // Compared as a whole list, so a missing, extra or misplaced line fails too. The verifier's
    // name is data and stays as sent.
    EXPECT_EQ(record->panelTexts(), (QStringList{u"Ticket No.: YY20261219001"_s, u"Verify Time:2026-12-19 10:00:00"_s,
                                                 u"Uses:2"_s, u"Verifier:王店长 13900000000"_s}));
    EXPECT_EQ(cancel->text(), u"Cancel Verify"_s);
    EXPECT_TRUE(test::showsText(panel, u"Contact: 林女士"_s));
    // The question is closed and its widgets are deleted first, so the layout check and the
    // picture show the record alone.
    navigator->pop();
    test::flushDeletes();
    test::expectLayoutClean(page, u"record switched en"_s);
    EXPECT_TRUE(page->grab().save(test::screenshotDir(QStringLiteral(KELO_BAG_SCREENSHOTS)) +
                                  u"/verify_record_detail_switched_en.png"_s));
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// A record's card held across a language switch and the records read again:
// the card stays, shows English, and the press opens its record.
TEST_F(VerifyPageTest, a_record_card_takes_a_language_switch_in_place_under_a_press) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    VerifyLs* page = open();
    // Index 1 is record 56, the cancelled one, whose card carries a state label that must change
    // with the language.
    QPointer<QWidget> second = builtRecord(page, 1);
    ASSERT_TRUE(second);
    auto* card = second->findChild<KeloTapArea*>(u"verifyRecordCard"_s);
    ASSERT_TRUE(card);
    EXPECT_TRUE(test::showsText(second, u"已取消"_s));
    const qsizetype lists = backend.requestsTo(kList).size();
    // The test asks for no reload itself: the switch has to bring one about, and the press is
    // released once the list has been read again.
    const auto pressed = test::pressAcross(card, [] { LocaleSettings::instance().setLocale(AppLocale::en); },
                                           [&] { return backend.requestsTo(kList).size() > lists && !page->holders().records.loading(); });
    EXPECT_TRUE(pressed.kept) << "the card was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] { return page->record() != nullptr; }));
    // The fixture's record answers with the id 55 whatever was asked; the holder keeps the id it
    // asked for, so 56 shows that the right card was opened.
    EXPECT_EQ(page->holders().record.id(), 56);
    ASSERT_TRUE(second);
    for (const QString& text : {u"Cancelled"_s, u"Verify Time"_s, u"Ticket Type"_s, u"Verifier"_s, u"Member"_s})
        EXPECT_TRUE(test::showsText(second, text)) << text.toStdString();
    // Looks for the Chinese labels alone, since names and titles on the card remain Chinese. The
    // \s* allows for labels spaced out between their characters.
    const QRegularExpression labels(u"核销时间|票\\s*档|已取消|会\\s*员"_s);
    for (const QString& text : test::paintedTexts(second)) EXPECT_FALSE(text.contains(labels)) << text.toStdString();
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// A card kept while a new record comes before it opens its own record, not
// the one now at the index it was built at.
TEST_F(VerifyPageTest, a_kept_card_opens_its_own_record_after_one_came_before_it) {
    VerifyLs* page = open();
    // The card of record 55, built at index 0.
    QPointer<QWidget> first = builtRecord(page, 0);
    ASSERT_TRUE(first);
    // Record 57 now comes first and moves 55 to index 1. A card that remembered its index would
    // open 57.
    backend.addRule({.path = kList, .body = envelope(Json::object(
                                        {{"count", 3}, {"list", Json::array({item(57, 1), item(55, 1), item(56, -1)})}}))});
    page->holders().records.reFetch();
    // Waits for the three rows and the end of the load; the settling after it lets the column
    // rebuild before the card is judged.
    ASSERT_TRUE(test::waitFor([&] { return page->holders().records.state().size() == 3 && !page->holders().records.loading(); }));
    test::settleInput();
    ASSERT_TRUE(first) << "the card of record 55 was made anew";
    test::tap(first->findChild<KeloTapArea*>(u"verifyRecordCard"_s));
    // The id is 0 until a record has loaded, and then the one asked for, so it tells 55 from 57
    // although the fixture's answer is the same for both.
    ASSERT_TRUE(test::waitFor([&] { return page->holders().record.id() != 0; }));
    EXPECT_EQ(page->holders().record.id(), 55);
}
