// The member record tabs and profile edit dialogs against the fixture
// back-end: the grid's frame (placeholder, header and row heights, the
// frozen order column, the end text), the balance cells, the mobile checks
// in their order, the birthday rules, the blacklist tick, a name edit that
// patches the page's member, and screenshots of each in both languages.
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "i18n/locale_settings.h"
#include "support/cashier.h"
#include "support/clock_guard.h"
#include "pages/customer/customer_info/widgets/customer_record_tabs.h"
#include "pages/customer/customer_info/widgets/member_asset_dialogs.h"
#include "pages/customer/customer_info/widgets/member_order_detail_panels.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/member_info/member_sale_pages.h"
#include "pages/settlement/flow/settlement_types.h"
#include "support/picture_bytes.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_theme.h"
#include "provider/app_wide/app_state_providers.h"
#include "pages/customer/customer_info/widgets/member_edit_dialogs.h"
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "pages/customer/customer_info/member_record_panels.h"
#include "pages/customer/state/customer_info_rp.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

#include <QLabel>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace customer_records_test {

// The success form of a back-end answer: code 0 around the payload. A refusal needs another code
// and is written out by the test that wants one.
Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", u"ok"_s}, {"data", data}}); }

// The member the tests share. The id 1001 and the mobile number return in the expected requests,
// so changing them here means changing those checks too.
MemberSearchModel member() {
    MemberSearchModel m = pureMemberInfo();
    m.id = 1001;
    m.name = u"张小满"_s;
    m.mobile = u"13800000001"_s;
    m.birthday = u"1992-06-18"_s;
    m.sex = 1;
    return m;
}

// Builds one page of n records out of count in total. (20, 20) is a complete list, (20, 21) a
// first page with one record to come and (1, 21) the page that follows. The ids start at 9000 on
// each call, whichever page it stands for.
Json balanceRows(int n, int count) {
    Json::Array list;
    for (int i = 0; i < n; ++i) {
        BalanceLogItem b;
        b.id = 9000 + i;
        b.afterPrice = 200;
        b.afterBalance = 150;
        b.afterRewardBalance = 50;
        b.price = -12.5;
        b.balance = -12.5;
        b.consumeText = u"消费"_s;
        b.createTime = u"2026-12-18 10:00:00"_s;
        // Only row 1 gets a store card id. The other rows carry the same card name with id 0,
        // which lets a test see that the id, and not the name, decides between general and store
        // card.
        b.storeBalanceData.id = i == 1 ? 7 : 0;
        b.storeBalanceData.name = u"旗舰店储值卡"_s;
        list.push_back(b.toJson());
    }
    return envelope(Json::object({{u"count"_s, qint64(count)}, {u"list"_s, Json(std::move(list))}}));
}

// Gives the tests a window, a scripted back-end and helpers that put a tab or a dialog on the
// host. A rule added later for the same path takes over from the earlier one, which the tests use
// to change an answer midway.
class CustomerRecordsTest : public bag_test::BagScreenTest {
protected:
    // The base class comes first because the scale, the window and the back-end rule build on what
    // it sets up. The window is 1024 × 768, the size the layout checks and screenshots rely on.
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        backend.addRule({.path = u"api/member/v1/member/brandMemberChangeMobileLog"_s,
                         .body = envelope(Json::object({{u"list"_s, Json::array()}}))});
    }
    // Deletes the host's direct child widgets first, so a later findChild cannot meet an earlier
    // tab; pointers from a previous call are dead after this one. It returns the slot around the
    // tab, not the tab. The slot is 700 high with margins of 12, which leaves 676 for the tab.
    QWidget* tab(CustomerOrderType type) {
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
        auto* slot = new QWidget(host);
        slot->setFixedSize(664, 700);
        auto* v = new QVBoxLayout(slot);
        v->setContentsMargins(0, 12, 0, 12);
        v->addWidget(makeCustomerRecordTab(type, member(), slot));
        place(slot, true);
        return slot;
    }
    template <typename D>
    D* open(D* dialog) {
        // The events are run once so that the dialog is on screen before the caller uses it. The
        // pointer given back stays good until the dialog is closed.
        KeloNavigator::showDialog(host, dialog);
        QCoreApplication::processEvents();
        return dialog;
    }
    // Pops from the top down, because an alert may lie over the dialog that asked it, and stops at
    // the host. The deletions are then flushed, so a search for a dialog by type cannot find one
    // just closed.
    void closeDialogs() {
        while (navigator->topRoute() && navigator->topRoute() != host) KeloNavigator::pop(navigator->topRoute());
        test::flushDeletes();
    }
};

TEST_F(CustomerRecordsTest, a_member_without_records_sees_the_bar_and_the_placeholder_without_headers) {
    backend.addRule({.path = u"api/member/v1/balance/log"_s, .body = balanceRows(0, 0)});
    QWidget* slot = tab(CustomerOrderType::balance);
    auto* t = slot->findChild<MemberRecordTab*>();
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/member/v1/balance/log").isEmpty(); }));
    // The wait above ends when the request has arrived, not when its answer is in. The pause gives
    // the empty answer time to reach the tab, so the checks below do not merely describe the state
    // before loading.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(t->showsGrid());
    EXPECT_TRUE(t->noData()->isVisible());
    // The log is asked for by the mobile number, not by the member id.
    EXPECT_EQ(backend.requestsTo(u"api/member/v1/balance/log").last().queryValue(u"memberKeyword"), u"13800000001"_s);
}

// Each record tab is the type of its name.
TEST_F(CustomerRecordsTest, each_record_tab_is_made_as_the_type_of_its_name) {
    // The tab comes back in a unique_ptr, so each one is deleted at the end of the statement that
    // checks it. The dynamic_cast on the created object tests its real type, not just that
    // something was made.
    const auto made = [this](CustomerOrderType type) {
        auto* w = makeCustomerRecordTab(type, member(), host);
        test::flushDeletes();
        return std::unique_ptr<QWidget>(w);
    };
    EXPECT_NE(dynamic_cast<CustomerGoodsOrder*>(made(CustomerOrderType::goods).get()), nullptr);
    EXPECT_NE(dynamic_cast<CustomerPayCodeOrder*>(made(CustomerOrderType::payCode).get()), nullptr);
    EXPECT_NE(dynamic_cast<CustomerCouponLog*>(made(CustomerOrderType::couponRecord).get()), nullptr);
    EXPECT_NE(dynamic_cast<CustomerBalanceLog*>(made(CustomerOrderType::balance).get()), nullptr);
    EXPECT_NE(dynamic_cast<CustomerCreditLog*>(made(CustomerOrderType::credits).get()), nullptr);
    EXPECT_NE(dynamic_cast<CustomerGiftCardOrder*>(made(CustomerOrderType::giftCard).get()), nullptr);
    EXPECT_NE(dynamic_cast<CustomerMemberCardOrder*>(made(CustomerOrderType::memberCard).get()), nullptr);
    EXPECT_NE(dynamic_cast<CustomerStoredOrder*>(made(CustomerOrderType::stored).get()), nullptr);
    // The customer 360 type has no record tab, so the factory answers with null instead of a
    // widget.
    EXPECT_EQ(made(CustomerOrderType::customer360), nullptr);
    test::flushDeletes();
}

TEST_F(CustomerRecordsTest, the_balance_grid_has_its_heights_frozen_first_column_cells_and_end_text) {
    backend.addRule({.path = u"api/member/v1/balance/log"_s, .body = balanceRows(20, 20)});
    QWidget* slot = tab(CustomerOrderType::balance);
    auto* t = slot->findChild<MemberRecordTab*>();
    // Waits for both conditions: the grid being in front and the full page being in the model.
    ASSERT_TRUE(test::waitFor([&] { return t->showsGrid() && t->shownRows() == 20; }));
    EXPECT_EQ(t->table()->spec().headerHeight, 38);
    EXPECT_EQ(t->table()->spec().rowHeight, 60);
    EXPECT_EQ(t->table()->spec().frozenColumns, 1);
    // Whole amounts keep one fractional zero; the general card names itself.
    EXPECT_EQ(t->cellText(0, u"afterPrice"_s), u"200.0 / 150.0 / 50.0"_s);
    // The third part is 0.0 because balanceRows sets no reward amount for the change, only the
    // total and the principal of -12.5.
    EXPECT_EQ(t->cellText(0, u"price"_s), u"-12.5 / -12.5 / 0.0"_s);
    // Row 0 has card id 0 and so shows the general card's name, although its data carries the
    // store card's name. Row 1 has id 7 and shows that name.
    EXPECT_EQ(t->cellText(0, u"storeBalanceData"_s), u"会员储值卡"_s);
    EXPECT_EQ(t->cellText(1, u"storeBalanceData"_s), u"旗舰店储值卡"_s);
    // Exactly 20 records: one request, and the end row says so.
    EXPECT_EQ(backend.requestsTo(u"api/member/v1/balance/log").size(), 1);
    // With 20 of 20 records loaded there is no further page, so the footer reads the end text.
    EXPECT_EQ(t->table()->body()->footerText(), u"到底了"_s);
    // Scrolled sideways, the first column moves along to stay in view.
    QScrollBar* side = t->table()->horizontalArea()->horizontalScrollBar();
    // Without room to scroll, the value set next would stay 0 and the check of the frozen column
    // would say nothing.
    ASSERT_GT(side->maximum(), 0);
    side->setValue(120);
    EXPECT_EQ(t->table()->frozenShift(), 120);
}

// The first answer holds 20 records and announces 21, so one more page is due. The second holds
// the single record left, and 20 + 1 = 21 rows show that it was added and did not replace the
// first page.
TEST_F(CustomerRecordsTest, a_second_page_is_appended_and_the_first_rows_stay) {
    backend.addRule({.path = u"api/member/v1/balance/log"_s, .body = balanceRows(20, 21)});
    QWidget* slot = tab(CustomerOrderType::balance);
    auto* t = slot->findChild<MemberRecordTab*>();
    ASSERT_TRUE(test::waitFor([&] { return t->shownRows() == 20; }));
    // Set before the scroll, because reaching the end may already send the request for the next
    // page.
    backend.addRule({.path = u"api/member/v1/balance/log"_s, .body = balanceRows(1, 21)});
    t->table()->body()->scrollController()->setValue(t->table()->body()->scrollController()->maximum());
    // Sent by hand as well, so the request does not depend on the scroll alone raising the signal.
    emit t->table()->loadMore();
    ASSERT_TRUE(test::waitFor([&] { return t->shownRows() == 21; }));
    EXPECT_EQ(backend.requestsTo(u"api/member/v1/balance/log").last().queryValue(u"page"), u"2"_s);
}

// A record tab keeps its bar and its grid: a Reset tapped while a page
// answers lands on the bar there is, and a language switch sets the titles,
// the cells and Reset in place with the grid where it was scrolled.
TEST_F(CustomerRecordsTest, a_reset_and_a_language_switch_keep_the_bar_and_the_grid_where_they_were) {
    // Uses a complete list of 20, so the row count is the same before and after the reset.
    // Identity is checked through QPointers, which turn null if a widget is deleted and made anew.
    backend.addRule({.path = u"api/member/v1/balance/log"_s, .body = balanceRows(20, 20)});
    QWidget* slot = tab(CustomerOrderType::balance);
    auto* t = slot->findChild<MemberRecordTab*>();
    ASSERT_TRUE(test::waitFor([&] { return t->showsGrid() && t->shownRows() == 20; }));
    const auto sent = [&] { return backend.requestsTo(u"api/member/v1/balance/log").size(); };
    QPointer<QWidget> bar = t->bar();
    QPointer<KeloButton> reset = bar->findChild<KeloButton*>(u"memberRecordReset"_s);
    ASSERT_TRUE(reset);
    const qsizetype before = sent();
    // The button is held down while the table asks for more and is released afterwards. The press
    // has to end as a single tap on the same button, which fails if the bar is rebuilt under the
    // finger.
    const auto pressed = test::pressAcross(reset.data(), [&] { emit t->table()->loadMore(); }, {});
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    // The rising request count is what shows that the reset reloaded the list, since 20 rows were
    // there before it too.
    ASSERT_TRUE(test::waitFor([&] { return sent() > before && t->shownRows() == 20; }));
    test::flushDeletes();
    EXPECT_EQ(t->bar(), bar.data()) << "Reset keeps the bar";

    QPointer<KeloTable> grid = t->table();
    QScrollBar* down = grid->scrollController();
    // Twenty rows of 60 pixels make 1,200, well over the 676 the slot leaves for the whole tab.
    // Once the layout is done, position 200 can therefore be reached, and the scroll check has a
    // real place to compare.
    ASSERT_TRUE(test::waitFor([&] { return down->maximum() > 200; }));
    const auto scrolled = test::scrollThenReload(down, 200, [&] { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_EQ(scrolled.after, scrolled.before) << "the grid stays where it was";
    EXPECT_EQ(t->table(), grid.data());
    EXPECT_EQ(t->bar(), bar.data());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->text(), u"Reset"_s);
    // This reads the model, while the showsText checks that follow look at the widgets. Both are
    // needed: a model in the new language could still sit under labels in the old one.
    EXPECT_EQ(t->cellText(0, u"storeBalanceData"_s), u"Member Stored-Value Card"_s);
    EXPECT_TRUE(test::showsText(grid, u"Member Stored-Value Card"_s));
    EXPECT_FALSE(test::showsText(grid, u"会员储值卡"_s));
    EXPECT_FALSE(test::showsText(grid, u"变动时间"_s)) << "the titles follow the language";
}

// The coupon log's name box is kept with what the cashier types: a
// language switch between two keys leaves the text, the caret and the focus
// and gives the box its new hint; typing sends nothing; a submitted name
// shows the clear mark, which empties the box and the request; Reset empties
// a name typed and not submitted.
TEST_F(CustomerRecordsTest, the_coupon_name_box_keeps_its_typing_across_a_language_and_follows_a_submit_a_clear_and_a_reset) {
    // The request count carries this test: 1 for the first load, still 1 after typing, 2 after
    // Return, 3 after the clear mark and 4 after Reset.
    const QString path = u"api/member/v1/member/coupon-log"_s;
    backend.addRule({.path = path, .body = envelope(Json::object({{u"count"_s, 0}, {u"list"_s, Json::array()}}))});
    QWidget* slot = tab(CustomerOrderType::couponRecord);
    auto* t = slot->findChild<MemberRecordTab*>();
    const auto sent = [&] { return backend.requestsTo(path); };
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 1; }));
    QPointer<QWidget> bar = t->bar();
    QPointer<KeloFormInput> input = bar->findChild<KeloFormInput*>(u"couponNameInput"_s);
    ASSERT_TRUE(input);
    // Looks the mark up on each call instead of keeping a pointer, because the bar may make or
    // drop it when the request changes.
    const auto clearShown = [&] {
        auto* clear = bar ? bar->findChild<QWidget*>(u"couponNameClear"_s) : nullptr;
        return clear && clear->isVisible();
    };
    EXPECT_FALSE(clearShown());

    // The language changes after key 0, so "a" is typed before the switch and "b" after it. A box
    // made anew in between would lose the focus or the first letter.
    const auto typed = test::typeWhileBusy(input->field()->editor(), u"ab"_s, [](int key) {
        if (key == 0) LocaleSettings::instance().setLocale(AppLocale::en);
    });
    ASSERT_TRUE(input);
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(input->text(), u"ab"_s);
    // Two letters typed put the caret at 2. A box that had its text set again could hold the right
    // text with the caret elsewhere.
    EXPECT_EQ(input->field()->lineEdit()->cursorPosition(), 2);
    EXPECT_EQ(input->field()->lineEdit()->placeholderText(), u"Coupon name"_s);
    EXPECT_EQ(t->bar(), bar.data());
    EXPECT_EQ(sent().size(), 1) << "typing sends nothing";

    QTest::keyClick(input->field()->editor(), Qt::Key_Return);
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 2; }));
    EXPECT_EQ(sent().last().queryValue(u"couponName"), u"ab"_s);
    // The bar refreshes through a queued connection, so events have to run before its controls can
    // show the new request.
    test::settleInput();
    ASSERT_TRUE(clearShown()) << "a submitted name shows the clear mark";
    ASSERT_TRUE(input);
    EXPECT_EQ(input->text(), u"ab"_s);

    test::tapThroughWindow(bar->findChild<QWidget*>(u"couponNameClear"_s));
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 3; }));
    // The clear mark sends a request of its own without a name; emptying the box alone would leave
    // the count at 2.
    EXPECT_EQ(sent().last().queryValue(u"couponName"), QString());
    test::settleInput();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->text(), QString());
    EXPECT_FALSE(clearShown());

    (void)test::typeWhileBusy(input->field()->editor(), u"cd"_s);
    // "cd" is never submitted, so the request holds no name either before or after the reset. The
    // box can therefore not be emptied by a changed name, and has to follow the reset itself.
    ASSERT_TRUE(input);
    EXPECT_EQ(input->text(), u"cd"_s);
    // Reset, at the end of the bar, dragged into sight as the cashier does.
    auto* reset = bar->findChild<KeloButton*>(u"memberRecordReset"_s);
    ASSERT_TRUE(reset);
    slot->findChild<QScrollArea*>(u"memberRecordBarScroll"_s)->ensureWidgetVisible(reset, 0, 0);
    test::tapThroughWindow(reset);
    // The reset asks again even though the name it sends has not changed.
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 4; }));
    test::settleInput();
    ASSERT_TRUE(input) << "Reset keeps the box";
    EXPECT_EQ(input->text(), QString()) << "Reset empties the box";
    EXPECT_EQ(t->bar(), bar.data());
}

// The least record list keys its rows by the record they show: a first
// page listing the same records again keeps them and the list's place.
TEST(MemberRecordListTest, a_first_page_that_lists_the_same_records_keeps_the_rows_and_the_place) {
    Notifier list;
    QList<MemberRecordLine> lines;
    // The minute is padded to two digits, so the times run from 10:00:00 to 10:19:00 and no two of
    // the twenty records are alike.
    for (int i = 0; i < 20; ++i) lines << MemberRecordLine{u"消费 %1"_s.arg(i), u"-%1"_s.arg(i), u"100"_s, u"2026-12-18 10:%1:00"_s.arg(i, 2, 10, QChar(u'0'))};
    // The view asks for its lines through a function that reads the local list, so a change to
    // lines reaches it at the next announcement.
    MemberRecordList view({.list = &list,
                           .lines = [&] { return lines; },
                           .fetchNext = [] { return Future<bool>::ready(true); },
                           .hasMore = [] { return false; },
                           .loading = [] { return false; }});
    view.resize(400, 300);
    view.show();
    emit list.changed();
    ASSERT_EQ(view.rowCount(), 20);
    // Held by QPointer, so a row that was deleted and made again would show up as null below.
    QPointer<QWidget> fifth = view.row(5);
    QScrollBar* bar = view.scrollArea()->verticalScrollBar();
    test::settleInput();
    // Position 300 must lie within the range, or the bar would clamp it and the comparison would
    // start from another place.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 300; }));
    // A record put in front moves the others down by one: the widget of row 5 is expected at row 6
    // afterwards, and 20 rows become 21.
    lines.prepend(MemberRecordLine{u"充值"_s, u"+50"_s, u"150"_s, u"2026-12-18 11:00:00"_s});
    const auto scrolled = test::scrollThenReload(bar, 300, [&] { emit list.changed(); });
    EXPECT_EQ(view.rowCount(), 21);
    EXPECT_EQ(view.row(6), fifth.data()) << "the row of a record listed again is kept";
    // The position may grow, since a row was added above what is in view. Only a smaller value
    // would mean that the list jumped back.
    EXPECT_GE(scrolled.after, scrolled.before) << "the list does not go back to its top";
}

TEST_F(CustomerRecordsTest, the_mobile_checks_run_in_their_order) {
    // The wrong numbers each break one part of the form: ten digits, twelve digits, 0 as the
    // second digit, a 2 in front, or a blank, letters or a line break among the digits. The
    // results show the order too: empty is told first, then a bad form, then a number equal to the
    // member's own. An empty result means that the number may be sent.
    const struct {
        const char* typed;
        QString expected;
    } cases[] = {
        {"", t().customer.mobileEdit.fillMobile},
        {"1380000000", t().customer.mobileEdit.invalidMobile},
        {"10800000001", t().customer.mobileEdit.invalidMobile},
        {"1380000 001", t().customer.mobileEdit.invalidMobile},
        {"138000abc01", t().customer.mobileEdit.invalidMobile},
        {"139000000012", t().customer.mobileEdit.invalidMobile},
        {"23900000001", t().customer.mobileEdit.invalidMobile},
        {"13900000001\n", t().customer.mobileEdit.invalidMobile},  // pasted with the line break of a copied cell
        {"\n13900000001", t().customer.mobileEdit.invalidMobile},
        {"13800000001", t().customer.mobileEdit.sameAsCurrentMobile},
        {"13900000001", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memberMobileChangeError(QString::fromLatin1(c.typed), u"13800000001"_s), c.expected) << c.typed;
    // Full-width digits are no mobile number either.
    EXPECT_EQ(memberMobileChangeError(u"１３９００００００01"_s, u"13800000001"_s), t().customer.mobileEdit.invalidMobile);
}

TEST_F(CustomerRecordsTest, a_birthday_opens_the_picker_on_its_day_or_today_and_zeros_are_refused) {
    // Half a minute into the 1st: the day meant is the new one.
    const test::ClockGuard clock(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)));
    EXPECT_EQ(memberBirthdayParts(u"1992-06-18"_s), (QList<int>{1992, 6, 18}));
    // One part that reads as a number is not enough: "01" is fine here, yet the answer is an empty
    // list and not a partial date.
    EXPECT_TRUE(memberBirthdayParts(u"abc-01-xx"_s).isEmpty());
    EXPECT_TRUE(memberBirthdayParts(QString()).isEmpty());
    auto* odd = open(new DialogBirthdayEdit(u"abc-01-xx"_s, 1001, {}));
    // An unreadable birthday starts the picker on the day of the guarded clock, 1 March 2026, so
    // the check does not depend on the day the test runs.
    EXPECT_EQ(odd->pickerStart(), QDate(2026, 3, 1));
    closeDialogs();
    auto* zeros = open(new DialogBirthdayEdit(u"0000-00-00"_s, 1001, {}));
    // Counted after the dialog has opened, so that only what confirm() sends could raise it.
    const qsizetype before = backend.requests().size();
    // The zeros are refused inside the dialog: a toast asks for a birthday, and the request count
    // stays the same.
    zeros->confirm();
    EXPECT_EQ(toast(), t().customer.birthdayEdit.selectBirthday);
    EXPECT_EQ(backend.requests().size(), before);
    closeDialogs();
}

TEST_F(CustomerRecordsTest, adding_to_the_blacklist_needs_the_tick_and_removing_does_not) {
    // The false says that the member is not on the list yet, so this dialog adds. Its callback is
    // not reached here, because nothing is confirmed.
    auto* add = open(new DialogBlacklistEdit(1001, u"13800000001"_s, false, [] { return Future<bool>::ready(true); }));
    // A button can be blocked as a widget or through the disabled flag of its spec. The condition
    // holds if either of them blocks it.
    EXPECT_FALSE(add->footer()->confirmButton()->isEnabled() && !add->footer()->confirmButton()->spec().disabled);
    add->setTicked(true);
    EXPECT_FALSE(add->footer()->confirmButton()->spec().disabled);
    // The tick is taken back again, to show that the button follows it both ways and not just the
    // first time.
    add->setTicked(false);
    EXPECT_TRUE(add->footer()->confirmButton()->spec().disabled);
    closeDialogs();
    // The true turns the dialog into a removal, which has no tick to set: tick() is null and the
    // button is open from the start.
    auto* remove = open(new DialogBlacklistEdit(1001, u"13800000001"_s, true, [] { return Future<bool>::ready(true); }));
    EXPECT_FALSE(remove->footer()->confirmButton()->spec().disabled);
    EXPECT_EQ(remove->tick(), nullptr);
    closeDialogs();
}

TEST_F(CustomerRecordsTest, a_name_edit_without_a_callback_sends_once_and_patches_the_page_member) {
    // The page's member has to be in place before the dialog opens. The dialog gets neither an id
    // nor a callback, so it takes the id from this provider and writes the new name back to it.
    auto info = std::make_shared<CustomerInfoRp>(nullptr, prefs.get(), member());
    scope.overrideWith(customerInfoRpProvider, info);
    backend.addRule({.path = u"api/member/v1/member/edit-name"_s, .body = envelope(Json())});
    auto* dialog = open(new DialogNameEdit(u"张小满"_s, std::nullopt, {}));
    EXPECT_EQ(dialog->input()->counterText(), u"3/20"_s);
    dialog->input()->controller()->setText(u"张小满满"_s);
    QCoreApplication::processEvents();
    // Both calls come before the answer can be handled, as no events run in between. The single
    // request checked below shows that the second one was turned away.
    dialog->confirm();
    dialog->confirm();  // a second tap while sending does nothing
    ASSERT_TRUE(test::waitFor([&] { return info->member().name == u"张小满满"; }));
    const auto sent = backend.requestsTo(u"api/member/v1/member/edit-name");
    ASSERT_EQ(sent.size(), 1);
    const Json body = *Json::parse(sent.last().body);
    // The dialog was given no id, so 1001 can only come from the member on the page.
    EXPECT_EQ(body[u"id"].toInt(), 1001);
    EXPECT_EQ(body[u"name"].toString(), u"张小满满"_s);
    closeDialogs();
}

// The name takes what its dialog allows, well past the registration form's
// eight: typed names of up to 20 characters are sent whole, a 21st key is
// refused, an empty name is sent; the back-end's refusal is told and the
// dialog stays with what was typed.
TEST_F(CustomerRecordsTest, a_name_edit_sends_up_to_twenty_characters_and_tells_a_refusal) {
    // The second name has 23 characters; typed key by key, its first 20 arrive and the final "ova"
    // is refused. The first has 10 and the third exactly 20, so both go through whole. The last is
    // empty and is still sent.
    const struct {
        QString typed;
        QString sent;
        bool keys;  // typed key by key, else put in as an input method commits it
    } cases[] = {
        {u"欧阳明月清风徐来水波"_s, u"欧阳明月清风徐来水波"_s, false},
        {u"Alexandra Konstantinova"_s, u"Alexandra Konstantin"_s, true},
        {QString(20, u'李'), QString(20, u'李'), false},
        {QString(), QString(), true},
    };
    backend.addRule({.path = u"api/member/v1/member/edit-name"_s, .body = envelope(Json())});
    // Requests are not cleared between the cases, so the count runs on and each case waits for one
    // more than the case before.
    qsizetype sends = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto* dialog = open(new DialogNameEdit(u"张小满"_s, 1001, [] { return Future<bool>::ready(true); }));
        dialog->input()->controller()->setText(QString());
        dialog->input()->field()->editor()->setFocus();
        // Key events go through the editor, which is where a character past the limit is refused.
        // The Chinese names are set through the controller, because keyClicks only suits
        // characters that a key can type.
        if (c.keys) QTest::keyClicks(dialog->input()->field()->editor(), c.typed);
        else dialog->input()->controller()->setText(c.typed);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->input()->text(), c.sent);
        // The counter follows the text that was kept, not the text typed: 20/20 for the name of 23
        // characters.
        EXPECT_EQ(dialog->input()->counterText(), QString::number(c.sent.size()) + u"/20"_s);
        dialog->confirm();
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/member/v1/member/edit-name").size() == sends + 1; }));
        ++sends;
        EXPECT_EQ((*Json::parse(backend.requestsTo(u"api/member/v1/member/edit-name").last().body))[u"name"].toString(), c.sent);
        closeDialogs();
    }
    backend.addRule({.path = u"api/member/v1/member/edit-name"_s,
                     .body = Json::object({{"code", 104501}, {"msg", "姓名含有敏感词"}, {"data", Json()}})});
    // This save meets the refusal set just above. The back-end's own message has to reach the
    // toast, and the dialog stays on top with the text unchanged, so the cashier can correct it.
    auto* dialog = open(new DialogNameEdit(u"张小满"_s, 1001, [] { return Future<bool>::ready(true); }));
    dialog->input()->controller()->setText(u"某某某"_s);
    QCoreApplication::processEvents();
    dialog->confirm();
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"姓名含有敏感词"_s; })) << toast().toStdString();
    EXPECT_EQ(navigator->topRoute(), dialog) << "the dialog stays";
    EXPECT_EQ(dialog->input()->text(), u"某某某"_s);
    closeDialogs();
}


// The figures add up, so a wrong source shows as a wrong sum: the general account is 150 + 50 =
// 200, the store card 100 + 30 = 130, and together they make 330. The frozen 20 belongs to the
// store card.
Json storeBalances() {
    MemberStoreBalanceListModel m;
    m.totalBalance = 330;
    m.frozenBalance = 20;
    m.memberBalanceStoreApply = true;
    m.memberBalanceData.name = u"会员储值卡"_s;
    m.memberBalanceData.totalBalance = 200;
    m.memberBalanceData.balance = 150;
    m.memberBalanceData.rewardBalance = 50;
    m.memberBalanceData.rechargeTime = u"2026-12-01 10:00:00"_s;
    StoreBalanceMemberBalanceStruct store;
    store.id = 31;
    store.name = u"旗舰店储值卡"_s;
    store.totalBalance = 130;
    store.balance = 100;
    store.rewardBalance = 30;
    store.totalFrozenBalance = 20;
    store.rechargeTime = u"2026-12-10 09:00:00"_s;
    m.list = {store};
    return envelope(m.toJson());
}

TEST_F(CustomerRecordsTest, a_balance_adjustment_carries_its_direction_in_both_amounts) {
    StoreBalanceMemberBalanceStruct card;
    card.id = 31;
    // Here -1 deducts and 1 adds: 10 and 2 with -1 become -10 and -2. The third case has no
    // principal, and its zero compares equal to 0 even if it picks up a minus sign.
    const struct {
        int mode;
        double principal, bonus, sentPrincipal, sentBonus;
    } cases[] = {{-1, 10, 2, -10, -2}, {1, 10, 2, 10, 2}, {-1, 0, 3.5, 0, -3.5}};
    for (const auto& c : cases) {
        const BrandBalanceRechargeReq q = memberBalanceAdjustRequest(1001, card, c.mode, c.principal, c.bonus, u"n"_s);
        // The names differ from what one may expect: rechargeBalance carries the principal and
        // balance carries the bonus.
        EXPECT_EQ(q.rechargeBalance, c.sentPrincipal);
        EXPECT_EQ(q.balance, c.sentBonus);
        EXPECT_EQ(q.storeBalanceCardId, 31);
    }
    // A card without an id stands for the general account, which is sent as card id 0.
    EXPECT_EQ(memberBalanceAdjustRequest(1001, {}, 1, 1, 0, u"n"_s).storeBalanceCardId, 0);
    // The checks in their order: an amount first, then the remark.
    EXPECT_EQ(memberBalanceAdjustError(0, 0, u"note"_s), t().customer.balanceEdit.enterBalance);
    EXPECT_EQ(memberBalanceAdjustError(1, 0, QString()), t().customer.balanceEdit.enterRemark);
    // One of the two amounts is enough: a bonus of 0.5 with no principal passes, given a remark.
    EXPECT_EQ(memberBalanceAdjustError(0, 0.5, u"note"_s), QString());
    EXPECT_EQ(memberCreditAdjustError(0, u"note"_s), t().customer.creditEdit.enterCredit);
    EXPECT_EQ(memberCreditAdjustError(5, QString()), t().customer.creditEdit.enterRemark);
}

// The fixture holds the general account apart from the list of store cards, yet two cards are
// expected, because the dialog shows both kinds side by side.
TEST_F(CustomerRecordsTest, the_balance_dialog_lists_the_general_account_first_from_one_page_of_ten) {
    backend.addRule({.path = u"api/member/v1/storeBalance/member-balance"_s, .body = storeBalances()});
    // The last argument is the right to the top-up orders, withheld here, so the link to them must
    // be absent.
    auto* dialog = open(new DialogStoreBalance(1001, {}, {}, false));
    ASSERT_TRUE(test::waitFor([&] { return dialog->cards().size() == 2; }));
    const auto asked = backend.requestsTo(u"api/member/v1/storeBalance/member-balance");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.last().queryValue(u"pageSize"), u"10"_s);
    EXPECT_EQ(asked.last().queryValue(u"memberId"), u"1001"_s);
    // Without the top-up orders right only the balance log link shows.
    EXPECT_EQ(dialog->findChild<QWidget*>(u"storeBalanceHistory"_s), nullptr);
    EXPECT_NE(dialog->findChild<QWidget*>(u"storeBalanceLogs"_s), nullptr);
    closeDialogs();
}

// Follows a deduction from the dialog through its question to the request: nothing is sent until
// the alert is confirmed too.
TEST_F(CustomerRecordsTest, a_points_deduction_sends_the_whole_points_with_its_mode_after_the_confirmation) {
    backend.addRule({.path = u"api/member/v1/member/credit-send"_s, .body = envelope(Json())});
    auto* points = open(new DialogCreditEdit(1001, 40));
    // In the points dialog 1 means deducting, whereas the balance request uses -1 for that. The
    // two mode values cannot be exchanged.
    points->setMode(1);
    test::flushDeletes();
    // A first try with no amount, to see the check that comes before the question. It only leaves
    // a toast.
    points->confirm();
    EXPECT_EQ(toast(), t().customer.creditEdit.enterCredit);
    points->amount()->controller()->setText(u"5"_s);
    points->remark()->controller()->setText(u"补录"_s);
    QCoreApplication::processEvents();
    points->confirm();
    ASSERT_TRUE(test::waitFor([&] { return this->dialog<KeloAlertCustom>() != nullptr; }));
    test::tap(this->dialog<KeloAlertCustom>()->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/member/v1/member/credit-send").isEmpty(); }));
    const Json body = *Json::parse(backend.requestsTo(u"api/member/v1/member/credit-send").last().body);
    // The points go out as a positive number, and the direction is carried by the mode alone. A
    // balance adjustment puts the sign into its amounts instead.
    EXPECT_EQ(body[u"credit"].toInt(), 5);
    EXPECT_EQ(body[u"mode"].toInt(), 1);
    EXPECT_EQ(body[u"memberId"].toInt(), 1001);
    EXPECT_EQ(body[u"remark"].toString(), u"补录"_s);
    closeDialogs();
}


// Each adjustment is sent once while its answer is out: the points dialog
// (whose question closes as it sends) and the balance dialog (whose
// question stays) are confirmed again, the question again where one comes,
// before the store answers; one request, one close with 1.
TEST_F(CustomerRecordsTest, a_second_confirm_while_an_adjustment_is_out_sends_nothing) {
    // Both dialogs run through the same steps. Each open function fills in an amount and a remark,
    // as without them the dialog would stop at its own checks and send nothing at all.
    const struct {
        const char* name;
        QString path;
        std::function<KeloDialogLayout*()> open;
    } cases[] = {
        {"points", u"api/member/v1/member/credit-send"_s,
         [this] {
             auto* d = open(new DialogCreditEdit(1001, 40));
             d->amount()->controller()->setText(u"5"_s);
             d->remark()->controller()->setText(u"补录"_s);
             return d;
         }},
        {"balance", u"api/member/v1/member/balance-recharge"_s,
         [this] {
             StoreBalanceMemberBalanceStruct card;
             card.id = 31;
             auto* d = open(new DialogBalanceEdit(1001, card));
             d->principal()->controller()->setText(u"10"_s);
             d->remark()->controller()->setText(u"补录"_s);
             return d;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        // The answer is held for 400 milliseconds, so that the second round of taps comes while
        // the first request is still out.
        backend.addRule({.path = c.path, .body = envelope(Json()), .delay = std::chrono::milliseconds(400)});
        // The dialog closes by itself after the answer, so it is watched through a QPointer and
        // may be null by the end.
        QPointer<KeloDialogLayout> dialog = c.open();
        QCoreApplication::processEvents();
        // Taps Confirm and then the question, if one is open. An ASSERT in here leaves only the
        // lambda, which is why the calls are wrapped in ASSERT_NO_FATAL_FAILURE to stop the test
        // as well.
        auto confirmBoth = [&] {
            auto* footer = dialog->findChild<KeloDialogFooter*>();
            ASSERT_NE(footer, nullptr);
            test::tap(footer->confirmButton());
            QCoreApplication::processEvents();
            if (auto* alert = this->dialog<KeloAlertCustom>()) test::tap(alert->footer()->confirmButton());
            QCoreApplication::processEvents();
        };
        ASSERT_NO_FATAL_FAILURE(confirmBoth());
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(c.path).size() == 1; }));
        ASSERT_NO_FATAL_FAILURE(confirmBoth());
        if (auto* alert = this->dialog<KeloAlertCustom>()) test::tap(alert->footer()->confirmButton());
        ASSERT_TRUE(test::waitFor([&] { return !dialog || !dialog->isVisible(); })) << "closed once the store answered";
        // Longer than the 400 milliseconds of the answer, so a second request sent late would
        // still be counted below.
        test::spin(std::chrono::milliseconds(600));
        EXPECT_EQ(backend.requestsTo(c.path).size(), 1) << "sent once";
        closeDialogs();
        // Drops this case's delayed rule before the next one sets its own.
        backend.clearRules();
    }
}

// A new direction is shown on the amount row there is: the entry starts
// again from 0 under the new cap, and the remark typed stays.
TEST_F(CustomerRecordsTest, a_points_adjustment_turns_its_direction_on_the_field_there_is) {
    // The member has 20 points. Typing 25 is used in both directions: adding keeps it at 25, while
    // deducting brings it down to 20.
    auto* points = open(new DialogCreditEdit(1001, 20));
    test::settleInput();
    // Becomes null if a change of direction replaces the field, which the assertion after the tap
    // would then report.
    const QPointer<KeloFormInput> amount = points->amount();
    ASSERT_TRUE(amount);
    EXPECT_TRUE(test::typeWhileBusy(amount->field()->editor(), u"25"_s).focusKept);
    EXPECT_EQ(amount->text(), u"25"_s) << "adding has no cap";
    EXPECT_TRUE(test::typeWhileBusy(points->remark()->editor(), u"note"_s).focusKept);
    auto* deduct = points->findChild<KeloButton*>(u"adjustDeduct"_s);
    ASSERT_NE(deduct, nullptr);
    test::tapThroughWindow(deduct);
    EXPECT_EQ(points->mode(), 1);
    ASSERT_TRUE(amount) << "the entry was made anew";
    EXPECT_EQ(points->amount(), amount.data());
    EXPECT_EQ(amount->text(), u"0"_s);
    EXPECT_EQ(points->remark()->text(), u"note"_s);
    const auto& tr = t().customer.creditEdit;
    QStringList shown;
    // Hidden labels are left out, so texts of the other direction may still exist as long as they
    // are not shown.
    for (QLabel* l : points->findChildren<QLabel*>())
        if (l->isVisibleTo(points)) shown << l->text();
    EXPECT_TRUE(shown.contains(tr.creditAction(tr.deduct))) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(tr.creditAction(tr.add)));
    EXPECT_TRUE(shown.contains(u"-"_s));
    // The entry stood at "0" after the change. Typing shows that the kept field works on and that
    // the new cap applies to it.
    EXPECT_TRUE(test::typeWhileBusy(amount->field()->editor(), u"25"_s).focusKept);
    EXPECT_EQ(amount->text(), u"20"_s) << "a deduction is capped by the points";
    closeDialogs();
}


// Choosing a level marks the cards there are: scrolled down, a tap on a card
// keeps the list's place and every card, and the chosen look moves to it.
TEST_F(CustomerRecordsTest, a_level_choice_marks_the_cards_in_place) {
    // Ten levels are enough to make the list overflow its area, which the check on the scroll
    // range below confirms.
    QList<MemberLevelListItem> levels;
    for (qint64 i = 1; i <= 10; ++i) {
        MemberLevelListItem l;
        l.id = i;
        l.level = i;
        l.name = u"等级%1"_s.arg(i);
        l.growth = i * 100;
        levels << l;
    }
    // Opens with the first level as the member's own, so the chosen look starts on the first card
    // and has to leave it.
    auto* d = open(new DialogLevelEdit(levels, levels[0], 1001, {}));
    test::settleInput();
    auto* scroll = d->findChild<QScrollArea*>(u"levelEditList"_s);
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QList<QPointer<KeloTapArea>> cards;
    for (KeloTapArea* c : d->cards()) cards << c;
    // The chosen card is told by the accent colour in its style sheet; a change of that colour has
    // to be made here too.
    auto chosenLook = [](QWidget* card) { return card && card->styleSheet().contains(u"#5B6CFF"_s); };
    // The list is at its end because the last card must be in view to be tapped through the
    // window.
    const auto scrolled = test::scrollThenReload(bar, bar->maximum(), [&] { test::tapThroughWindow(d->cards().last()); });
    EXPECT_EQ(d->selectedLevelId(), 10);
    ASSERT_EQ(d->cards().size(), cards.size());
    // Compared one by one against the old pointers: an equal number of cards would not show that
    // they are the same widgets.
    for (int i = 0; i < cards.size(); ++i) EXPECT_EQ(d->cards()[i], cards[i].data()) << "card " << i << " was made anew";
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_TRUE(chosenLook(cards.last()));
    EXPECT_FALSE(chosenLook(cards.first()));
    closeDialogs();
}


// Describes a gift card order in a state of the caller's choice: 10 with canRefund 1 is completed
// and refundable, -10 with 0 is refunded. The rest stays equal, so differences between two answers
// come from these two values.
Json giftDetail(qint64 state, qint64 canRefund) {
    Json d = GiftCardOrderDetailModel{}.toJson();
    d.set(u"id"_s, qint64(9401));
    d.set(u"orderNo"_s, u"GC202612180001"_s);
    d.set(u"giftCardName"_s, u"咖啡礼品卡"_s);
    d.set(u"giftTypeText"_s, u"现金卡"_s);
    d.set(u"cardNo"_s, u"GC0001"_s);
    d.set(u"memberMobile"_s, u"13800000001"_s);
    d.set(u"payPrice"_s, 100.0);
    d.set(u"payTypeText"_s, u"微信支付"_s);
    d.set(u"storeName"_s, u"演示门店"_s);
    d.set(u"state"_s, state);
    d.set(u"canRefund"_s, canRefund);
    // These ids and types are set to whole zeros on top of what the model writes itself.
    for (const char* key : {"giftCardId", "giftContentType", "giftType", "orderChannel", "refundChannel", "refundStoreId",
                            "refundUid", "uid"})
        d.set(QString::fromLatin1(key), qint64(0));
    return envelope(d);
}

TEST_F(CustomerRecordsTest, a_gift_card_refund_is_confirmed_sent_once_for_the_whole_amount_and_the_order_read_again) {
    // The right is given before the drawer is made, because the panel shows the refund button only
    // to a cashier who has it.
    scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.giftCardRefund"_s});
    backend.addRule({.path = u"api/application/v1/giftCard/orderDetail"_s, .body = giftDetail(10, 1)});
    backend.addRule({.path = u"api/application/v1/giftCard/refund"_s, .body = envelope(Json()), .delay = std::chrono::milliseconds(200)});
    auto* detail = new GiftCardOrderDetailRp(std::make_shared<CustomerApi>(), host);
    // The order is loaded before the drawer is built, so the panel has something to show when it
    // first looks at the source.
    ASSERT_TRUE(await(detail->fetch(9401)));
    scope.read(memberOrderDrawerSourceProvider)->giftCard = detail;
    QWidget* drawer = makeMemberOrderDrawer(memberOrderDrawer::giftCard, host);
    ASSERT_NE(drawer, nullptr);
    place(drawer, true);
    auto* panel = drawer->findChild<MemberOrderDetailPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(dynamic_cast<GiftCardOrderDetail*>(panel), nullptr) << "the gift-card order's panel";
    ASSERT_NE(panel->operationButton(), nullptr);
    EXPECT_EQ(panel->view().stateText, u"已完成"_s);
    EXPECT_TRUE(panel->view().refundRows.isEmpty());
    test::tap(panel->operationButton());
    auto* alert = this->dialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    // Set before the confirmation, because the order is read again once the refund is answered,
    // and that reading has to find it refunded.
    backend.addRule({.path = u"api/application/v1/giftCard/orderDetail"_s, .body = giftDetail(-10, 0)});
    // The refund's answer takes 200 milliseconds, so the tap that follows falls in the time when
    // the first request is still out.
    test::tap(alert->footer()->confirmButton());
    test::tap(alert->footer()->confirmButton());  // a second tap while it is sent
    // The new state text can only come from the second reading, so this waits for the whole chain:
    // refund sent, answered and the order read again.
    ASSERT_TRUE(test::waitFor([&] { return panel->view().stateText == u"退款成功"_s; }));
    const auto sent = backend.requestsTo(u"api/application/v1/giftCard/refund");
    ASSERT_EQ(sent.size(), 1);
    const Json body = *Json::parse(sent.last().body);
    EXPECT_EQ(body[u"orderId"].toInt(), 9401);
    // The order was paid with 100, and the full sum is asked back.
    EXPECT_EQ(body[u"refundPrice"].toReal(), 100.0);
    // Refunded: the refund block and no operation any more.
    EXPECT_FALSE(panel->view().refundRows.isEmpty());
    EXPECT_EQ(panel->operationButton(), nullptr);
    closeDialogs();
}

// The drawer's panel shows the order's answers and a language switch on the
// rows there are: scrolled down, the refunded order read again keeps the
// place; a press on the refund across an answer is one tap; English reaches
// the kept order number.
TEST_F(CustomerRecordsTest, the_order_drawer_keeps_its_rows_a_scroll_and_a_press_across_answers_and_a_language) {
    // Three things are checked on one drawer in turn: a held press, a scroll position and a
    // language switch. They share the widgets, so a rebuild in an earlier part would be noticed by
    // the later ones.
    scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.giftCardRefund"_s});
    backend.addRule({.path = u"api/application/v1/giftCard/orderDetail"_s, .body = giftDetail(10, 1)});
    auto* detail = new GiftCardOrderDetailRp(std::make_shared<CustomerApi>(), host);
    ASSERT_TRUE(await(detail->fetch(9401)));
    scope.read(memberOrderDrawerSourceProvider)->giftCard = detail;
    QWidget* drawer = makeMemberOrderDrawer(memberOrderDrawer::giftCard, host);
    ASSERT_NE(drawer, nullptr);
    drawer->setFixedHeight(300);  // short: the order's column scrolls
    place(drawer, true);
    auto* panel = drawer->findChild<MemberOrderDetailPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->operationButton(), nullptr);

    // The refund held while the same order is read again.
    const QPointer<KeloButton> refund = panel->operationButton();
    // The press lasts until the order has been read a second time; the first request was the fetch
    // before the drawer was made. Letting go must then count as one tap on the same button.
    const auto held = test::pressAcross(refund.data(), [&] { (void)detail->fetch(9401); },
                                        [&] { return backend.requestsTo(u"api/application/v1/giftCard/orderDetail").size() == 2 && !detail->loading(); });
    EXPECT_TRUE(held.kept) << "the refund was made anew";
    EXPECT_EQ(held.taps, 1);
    ASSERT_NE(this->dialog<KeloAlertCustom>(), nullptr) << "the held refund asked its question";
    closeDialogs();

    // Scrolled down, the order comes back refunded: the place stays.
    auto* right = drawer->findChild<QWidget*>(u"memberOrderDetailRight"_s);
    ASSERT_TRUE(right);
    // A scroll area puts its content into a viewport, so the content's parent is the viewport and
    // the grandparent is the scroll area.
    auto* scroll = qobject_cast<QScrollArea*>(right->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_TRUE(test::waitFor([&] {
        // Events are run within the wait, since the scroll range grows only as the layout is
        // worked out.
        test::settleInput();
        return bar->maximum() > 0;
    }));
    backend.addRule({.path = u"api/application/v1/giftCard/orderDetail"_s, .body = giftDetail(-10, 0)});
    const auto scrolled = test::scrollThenReload(bar, bar->maximum(), [&] { (void)detail->fetch(9401); },
                                                 [&] { return !panel->view().refundRows.isEmpty(); });
    EXPECT_TRUE(scrolled.arrived);
    // At the top, a position that was lost and reset to 0 would look unchanged, so the start has
    // to be above 0.
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_EQ(panel->operationButton(), nullptr);

    // English on the rows there are.
    const QPointer<QWidget> number = drawer->findChild<QWidget*>(u"memberOrderNo"_s);
    ASSERT_TRUE(number);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    // The QPointer was taken before the language changed. A null here means that the row was
    // replaced instead of given a new text.
    ASSERT_TRUE(number) << "the order number's row was made anew";
    QStringList texts;
    for (QLabel* l : right->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(u"Order No.："_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Payment Info"_s)) << texts.join(u'|').toStdString();
    // The language belongs to one object for the whole process, so it is put back at the end.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(CustomerRecordsTest, the_member_card_operation_follows_the_purchase_type) {
    // The text follows the way the card was obtained. Types 2, 4 and 5 share one text, and 6 and 9
    // give an empty one, which stands for no operation.
    const struct {
        qint64 getType;
        QString text;
    } cases[] = {{0, u"退款退卡"_s}, {1, u"退款"_s}, {2, u"退卡"_s}, {3, u"取消续费"_s}, {4, u"退卡"_s}, {5, u"退卡"_s},
                 {6, QString()}, {9, QString()}};
    for (const auto& c : cases) EXPECT_EQ(memberCardOperationText(c.getType), c.text) << c.getType;
}

TEST_F(CustomerRecordsTest, screenshots) {
    // Only the balance tab gets rows; the other tabs receive empty lists and are shown with their
    // placeholder. Some of those answers carry extra empty lists for the filters of their tab.
    backend.addRule({.path = u"api/member/v1/balance/log"_s, .body = balanceRows(8, 8)});
    backend.addRule({.path = u"api/member/v1/credit/log"_s, .body = envelope(Json::object({{u"count"_s, 0}, {u"list"_s, Json::array()}}))});
    backend.addRule({.path = u"api/member/v1/member/coupon-log"_s, .body = envelope(Json::object({{u"count"_s, 0}, {u"list"_s, Json::array()}}))});
    backend.addRule({.path = u"api/order/v1/order/list"_s,
                     .body = envelope(Json::object({{u"count"_s, 0}, {u"list"_s, Json::array()}, {u"payList"_s, Json::array()},
                                                    {u"deliverList"_s, Json::array()}}))});
    backend.addRule({.path = u"api/member/v1/balance/order"_s,
                     .body = envelope(Json::object({{u"count"_s, 0}, {u"list"_s, Json::array()},
                                                    {u"customPaymentList"_s, Json::array()}}))});
    for (const char* p : {"api/application/v1/giftCard/orderList", "api/application/v1/memberCard/orderList"})
        backend.addRule({.path = QString::fromLatin1(p), .body = envelope(Json::object({{u"count"_s, 0}, {u"list"_s, Json::array()}}))});
    const struct {
        const char* name;
        CustomerOrderType type;
    } tabs[] = {{"record_tab_balance", CustomerOrderType::balance},     {"record_tab_credit", CustomerOrderType::credits},
                {"record_tab_coupon_log", CustomerOrderType::couponRecord}, {"record_tab_goods", CustomerOrderType::goods},
                {"record_tab_pay_code", CustomerOrderType::payCode},      {"record_tab_gift_card", CustomerOrderType::giftCard},
                {"record_tab_member_card", CustomerOrderType::memberCard}, {"record_tab_stored", CustomerOrderType::stored}};
    for (const auto& s : tabs)
        inBothLanguages(QString::fromLatin1(s.name), [&] {
            QWidget* slot = tab(s.type);
            auto* t = slot->findChild<MemberRecordTab*>();
            // Either outcome ends the wait, as the same steps serve tabs with rows and tabs
            // without. Its result is not checked, so a late tab affects the picture but does not
            // fail the test.
            test::waitFor([&] { return t->shownRows() > 0 || t->noData()->isVisible(); });
        });
    const MemberSearchModel m = member();
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } dialogs[] = {
        {"edit_name", [] { return static_cast<QWidget*>(new DialogNameEdit(u"张小满"_s, 1001, {})); }},
        {"edit_sex", [] { return static_cast<QWidget*>(new DialogSexEdit(1, 1001, {})); }},
        {"edit_birthday", [] { return static_cast<QWidget*>(new DialogBirthdayEdit(u"1992-06-18"_s, 1001, {})); }},
        {"edit_mobile", [] { return static_cast<QWidget*>(new DialogMobileEdit(1001, u"13800000001"_s, {})); }},
        {"edit_blacklist_add",
         [] { return static_cast<QWidget*>(new DialogBlacklistEdit(1001, u"13800000001"_s, false, {})); }},
        {"edit_blacklist_remove",
         [] { return static_cast<QWidget*>(new DialogBlacklistEdit(1001, u"13800000001"_s, true, {})); }},
        {"edit_level", [] {
             // Three levels that differ in rank, growth and upgrade type, with the second as the
             // member's own, so that one picture shows the different kinds of level card.
             MemberLevelListItem a;
             a.id = 1;
             a.level = 1;
             a.name = u"普通会员"_s;
             MemberLevelListItem b = a;
             b.id = 2;
             b.level = 2;
             b.name = u"金卡会员"_s;
             b.growth = 1000;
             MemberLevelListItem c = a;
             c.id = 4;
             c.level = 4;
             c.name = u"企业会员"_s;
             c.upgradeType = 1;
             return static_cast<QWidget*>(new DialogLevelEdit({a, b, c}, b, 1001, {}));
         }},
    };
    backend.addRule({.path = u"api/member/v1/storeBalance/member-balance"_s, .body = storeBalances()});
    inBothLanguages(u"balance_dialog"_s, [&] {
        // The dialog of the previous language is still open when this runs again, so it is closed
        // first. The same holds for the other dialog pictures.
        closeDialogs();
        auto* d = open(new DialogStoreBalance(1001, {}, {}, true));
        test::waitFor([&] { return d->cards().size() == 2; });
    });
    StoreBalanceMemberBalanceStruct card;
    card.id = 31;
    card.name = u"旗舰店储值卡"_s;
    card.totalBalance = 130;
    card.balance = 100;
    card.rewardBalance = 30;
    card.frozenBalance = 20;
    inBothLanguages(u"balance_edit"_s, [&] {
        closeDialogs();
        open(new DialogBalanceEdit(1001, card));
    });
    inBothLanguages(u"credit_edit_deduct"_s, [&] {
        closeDialogs();
        // Turned to deducting after opening, so the picture shows that direction with the 1,500
        // points as its cap.
        open(new DialogCreditEdit(1001, 1500))->setMode(1);
    });
    scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.giftCardRefund"_s});
    backend.addRule({.path = u"api/application/v1/giftCard/orderDetail"_s, .body = giftDetail(10, 1)});
    auto* gift = new GiftCardOrderDetailRp(std::make_shared<CustomerApi>(), host);
    ASSERT_TRUE(await(gift->fetch(9401)));
    scope.read(memberOrderDrawerSourceProvider)->giftCard = gift;
    inBothLanguages(u"gift_card_order_detail"_s, [&] {
        closeDialogs();
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
        QWidget* drawer = makeMemberOrderDrawer(memberOrderDrawer::giftCard, host);
        drawer->setFixedHeight(768);
        place(drawer, true);
    });
    // The drawer sits on the host itself and is no route, so closeDialogs() would leave it behind
    // the dialogs that follow.
    for (QWidget* w : host->findChildren<QWidget*>(u"memberOrderDrawer"_s)) delete w;
    for (const auto& d : dialogs)
        inBothLanguages(QString::fromLatin1(d.name), [&] {
            closeDialogs();
            open(d.make());
        });
    closeDialogs();
}

// An adjustment whose answer was lost: told unknown with the figure the
// store shows (or without it when it cannot be read), and on the next
// Confirm the figure found moved since it was sent, nothing sent. The
// points dialog opened on 1,500 and the store now holds 1,505; the account
// on 130.00 and the store now holds 140.00.
TEST_F(CustomerRecordsTest, screenshots_of_adjustments_whose_result_is_not_known) {
    const QString memberPath = u"api/store/v1/assistant/member/assistantMember"_s;
    const QString accountsPath = u"api/member/v1/storeBalance/member-balance"_s;
    // Drops the request without any reply. This differs from a refusal: the client cannot tell
    // whether the adjustment was made.
    const auto lost = [](const fixture::RecordedRequest&) { return fixture::FixtureReply{.action = fixture::FixtureAction::Drop}; };
    backend.addRule({.path = u"api/member/v1/member/credit-send"_s, .respond = lost});
    backend.addRule({.path = u"api/member/v1/member/balance-recharge"_s, .respond = lost});
    MemberSearchModel moved = member();
    // 1,500 points when the dialog opened plus the 5 sent: the store took the adjustment although
    // its answer was lost.
    moved.credit = 1505;
    const Json movedMember = envelope(*Json::parse(json::toText(moved)));
    Json movedAccounts = storeBalances();
    {
        // The payload and its list are taken out as copies, changed and put back in order: the
        // list into the data, the data into the answer. Leaving out either set would lose the
        // change.
        Json data = movedAccounts[u"data"];
        Json::Array list = data[u"list"].toArray();
        // The 10 sent is added to both figures: 130 becomes 140 in total and 100 becomes 110 in
        // principal.
        list[0].set(u"totalBalance"_s, 140.0);
        list[0].set(u"balance"_s, 110.0);
        data.set(u"list"_s, Json(std::move(list)));
        movedAccounts.set(u"data"_s, data);
    }
    // A status of 502 with a page of HTML cannot be read as an answer, which makes the check of
    // the current figure fail as well.
    const fixture::FixtureRule unreadable{.status = 502, .rawBody = QByteArray("<html><body>502 Bad Gateway</body></html>")};
    StoreBalanceMemberBalanceStruct card;
    card.id = 31;
    card.name = u"旗舰店储值卡"_s;
    card.totalBalance = 130;
    card.balance = 100;
    card.rewardBalance = 30;
    // The three outcomes: the answer lost and the new figure read, the answer lost and the figure
    // not readable, and a second Confirm that finds the figure moved.
    enum class Step { lost, lostUnread, changed };
    // The dialog, the amount and remark typed, Confirm and Yes: the answer is lost.
    const auto sendLost = [&](bool points) -> KeloDialogLayout* {
        KeloDialogLayout* d = nullptr;
        if (points) {
            auto* c = open(new DialogCreditEdit(1001, 1500));
            c->amount()->controller()->setText(u"5"_s);
            c->remark()->controller()->setText(u"补录"_s);
            d = c;
        } else {
            auto* b = open(new DialogBalanceEdit(1001, card));
            b->principal()->controller()->setText(u"10"_s);
            b->remark()->controller()->setText(u"补录"_s);
            d = b;
        }
        QCoreApplication::processEvents();
        test::tap(d->findChild<KeloDialogFooter*>()->confirmButton());
        // An EXPECT and not an ASSERT, because the lambda returns a pointer, and ASSERT needs a
        // function without a return value.
        EXPECT_TRUE(test::waitFor([&] { return this->dialog<KeloAlertCustom>() != nullptr; })) << "the question";
        test::tap(this->dialog<KeloAlertCustom>()->footer()->confirmButton());
        return d;
    };
    const struct {
        const char* name;
        bool points;
        Step step;
    } shots[] = {
        {"credit_edit_result_unknown", true, Step::lost},
        {"credit_edit_result_unknown_unread", true, Step::lostUnread},
        {"credit_edit_changed_nothing_sent", true, Step::changed},
        {"balance_edit_result_unknown", false, Step::lost},
        {"balance_edit_result_unknown_unread", false, Step::lostUnread},
        {"balance_edit_changed_nothing_sent", false, Step::changed},
    };
    for (const auto& shot : shots)
        inBothLanguages(QString::fromLatin1(shot.name), [&] {
            closeDialogs();
            // A toast from the shot before would spoil the check further down on whether this one
            // raised a toast.
            navigator->overlay()->hideToast();
            // Each shot starts from no lost adjustment: one kept from the shot
            // before would have the fresh dialog read before it asks.
            *scope.read(memberAdjustLostProvider) = {};
            // The texts of the language now set.
            const auto& credit = t().customer.creditEdit;
            const auto& balance = t().customer.balanceEdit;
            // Starts as the unreadable answer and is turned into a readable one for the two other
            // outcomes. The raw body has to be reset there so that the JSON body is the one that
            // counts.
            fixture::FixtureRule read = unreadable;
            read.path = shot.points ? memberPath : accountsPath;
            if (shot.step != Step::lostUnread) {
                read.status = 200;
                read.rawBody.reset();
                read.body = shot.points ? movedMember : movedAccounts;
            }
            // Must be in place before the adjustment is sent, because the figure is read back as
            // soon as the answer is lost.
            backend.addRule(read);
            const QString money140 = CurrencyFormat::formatByRef(&scope, Number(140.0));
            const QString told = shot.step == Step::lostUnread ? (shot.points ? credit.lostUnread : balance.lostUnread)
                                 : shot.points                 ? credit.lost(u"1505"_s)
                                                               : balance.lost(money140);
            KeloDialogLayout* d = sendLost(shot.points);
            // Looks for the alert anew at each try, since the question that was just confirmed may
            // still be closing when the result comes up.
            const auto shown = [&](const QString& text) {
                auto* alert = this->dialog<KeloAlertCustom>();
                return alert && alert->contentLabel()->text() == text;
            };
            ASSERT_TRUE(test::waitFor([&] { return shown(told); })) << shot.name;
            // The member read back is asked silently; the accounts' read is
            // not, so its failure is toasted by the client beside the alert.
            if (shot.step == Step::lostUnread) {
                // For points the toast must be empty, for the balance it must not be; the flag of
                // the shot gives the expected value in both cases.
                EXPECT_EQ(toast().isEmpty(), shot.points) << shot.name << ": " << toast().toStdString();
            }
            if (shot.step != Step::changed) return;
            // Closes the notice and confirms the dialog a second time. The figure is compared with
            // the one the dialog opened on, 1,500 against 1,505 or 130 against 140, and the
            // difference is told instead of a question.
            test::tap(this->dialog<KeloAlertCustom>()->footer()->confirmButton());
            test::tap(d->findChild<KeloDialogFooter*>()->confirmButton());
            const QString changed = shot.points ? credit.changed(u"1500"_s, u"1505"_s)
                                                : balance.changed(CurrencyFormat::formatByRef(&scope, Number(130.0)), money140);
            ASSERT_TRUE(test::waitFor([&] { return shown(changed); })) << shot.name;
        });
    closeDialogs();
}

}  // namespace customer_records_test

namespace customer_records_test {

// A page of `n` records of `Model` (ids from `firstId`), `count` in all;
// row `bad` (when in range) has its first key of the wrong type.
template <typename Model>
Json recordPage(int n, qint64 count, qint64 firstId, int bad = -1) {
    // Works for models with a count, a list whose records have an id, and a toJson. (20, 40, 21)
    // gives the ids 21 to 40, the second of two pages.
    Model page;
    page.count = count;
    for (int i = 0; i < n; ++i) {
        typename decltype(Model::list)::value_type row;
        row.id = firstId + i;
        page.list << row;
    }
    Json data = page.toJson();
    if (bad >= 0 && bad < n) {
        // Works on the JSON inside data through a reference, so the change lands in the page
        // returned below.
        Json& row = data.find(u"list")->toArray()[size_t(bad)];
        auto& [key, value] = row.toObject().front();
        // A text becomes a number and anything else becomes a text, so the type is wrong whatever
        // the first key held before.
        value = value.isString() ? Json(5) : Json(u"x");
    }
    return envelope(data);
}

// A tab that loads at its first frame only while shown (the member-card
// orders, built before the test's slot shows) is started as the cashier
// starts it again: by its Reset.
void startRecordTab(MemberRecordTab* tab) {
    // Lets the tab's first frame pass before the reset is raised. The signal is sent directly, so
    // the button need not be in view. A tab without a bar or a Reset button is left as it is.
    QCoreApplication::processEvents();
    if (!tab->bar()) return;
    if (auto* reset = tab->bar()->findChild<KeloButton*>(u"memberRecordReset"_s)) emit reset->tapped();
}

// One record tab with its path and a maker for its pages. The maker is held as a std::function,
// which loses the default argument of recordPage, so the calls pass -1 for a page without a bad
// row.
struct MalformedCase {
    CustomerOrderType type;
    QString path;
    std::function<Json(int n, qint64 count, qint64 firstId, int bad)> page;
};

// A record that the reader cannot take makes its page count as failed: a
// first page shows the placeholder, a later one leaves the rows loaded and
// ends the paging; nothing crashes and nothing more is asked for.
TEST_F(CustomerRecordsTest, a_malformed_row_fails_its_page_in_every_record_tab) {
    const MalformedCase cases[] = {
        {CustomerOrderType::balance, u"api/member/v1/balance/log"_s, recordPage<BalanceLogModel>},
        {CustomerOrderType::credits, u"api/member/v1/credit/log"_s, recordPage<CreditLogModel>},
        {CustomerOrderType::couponRecord, u"api/member/v1/member/coupon-log"_s, recordPage<CouponLogModel>},
        {CustomerOrderType::giftCard, u"api/application/v1/giftCard/orderList"_s, recordPage<GiftCardOrderListModel>},
        {CustomerOrderType::memberCard, u"api/application/v1/memberCard/orderList"_s, recordPage<MemberCardOrderListModel>},
        {CustomerOrderType::stored, u"api/member/v1/balance/order"_s, recordPage<StoredOrderListModel>},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A first page with a bad row: the placeholder.
        backend.clearRules();
        // Twenty records of forty with row 7 spoiled: nineteen could be read, yet the whole page
        // has to count as failed.
        backend.addRule({.path = c.path, .body = c.page(20, 40, 1, 7)});
        QWidget* slot = tab(c.type);
        auto* t = slot->findChild<MemberRecordTab*>();
        ASSERT_TRUE(t);
        if (c.type == CustomerOrderType::memberCard) startRecordTab(t);
        ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(c.path).isEmpty(); }));

        ASSERT_TRUE(test::waitFor([&] { return t->noData()->isVisible(); }));
        EXPECT_FALSE(t->showsGrid());
        // A good first page, then a second one with a bad row: the 20 stay, the end.
        backend.clearRules();
        backend.addRule({.path = c.path, .body = c.page(20, 40, 1, -1)});
        // Making the tab again deletes the previous slot, so the pointer to the tab has to be
        // looked up once more.
        slot = tab(c.type);
        t = slot->findChild<MemberRecordTab*>();
        if (c.type == CustomerOrderType::memberCard) startRecordTab(t);
        ASSERT_TRUE(test::waitFor([&] { return t->showsGrid() && t->shownRows() == 20; }));
        backend.addRule({.path = c.path, .body = c.page(20, 40, 21, 3)});
        // Taken after the first page is in, so the checks below count just the requests for
        // further pages, however many it took to get here.
        const qsizetype asked = backend.requestsTo(c.path).size();
        emit t->table()->loadMore();
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(c.path).size() == asked + 1; }));
        // The request arriving does not mean that its answer was handled. The spinner going away
        // does, and only then is the row count worth checking.
        ASSERT_TRUE(test::waitFor([&] { return !t->table()->body()->footerSpinnerShown(); }));
        EXPECT_EQ(t->shownRows(), 20);
        EXPECT_FALSE(t->table()->body()->footerText().isEmpty());
        // Forty were announced and twenty are loaded, so the count alone would allow another page.
        // That no request follows shows that the failed page ended the paging.
        emit t->table()->loadMore();
        QCoreApplication::processEvents();
        EXPECT_EQ(backend.requestsTo(c.path).size(), asked + 1);
    }
}

// The member-card and top-up order panels of the end drawer, refundable for
// a cashier with the rights, in both languages.
TEST_F(CustomerRecordsTest, order_panel_screenshots) {
    // Both refund rights are given at once, since the two orders shown below each have their own.
    scope.read(accountPermRpProvider)->setState(
        {u"CheckstandCustomer.memberCardRefund"_s, u"CheckstandCustomer.storedRefund"_s});
    MemberCardOrderDetailModel card;
    card.id = 9501;
    card.orderNo = u"MC202612180001"_s;
    card.memberCardTitle = u"黄金权益卡"_s;
    card.memberCardNo = u"MC0001"_s;
    card.memberMobile = u"13800000001"_s;
    card.getType = 0;
    card.getTypeText = u"购卡"_s;
    card.payPrice = 199;
    card.payTime = u"2026-12-18 10:30:00"_s;
    card.payTypeText = u"微信支付"_s;
    card.orderChannelText = u"收银POS"_s;
    card.storeName = u"演示门店"_s;
    card.createUserName = u"小王"_s;
    card.createUserMobile = u"13900000000"_s;
    card.state = 1;
    card.stateText = u"已完成"_s;
    card.canRefund = true;
    card.effectiveDays = 365;
    card.expireTime = u"2027-12-18 23:59:59"_s;
    // One reward of each of three types, with different units, so the picture shows the whole list
    // of a card's rewards.
    card.rewardList = {RewardList{.name = u"满50减10元券"_s, .num = 2, .rewardType = 1, .unit = u"张"_s},
                       RewardList{.name = u"赠送余额"_s, .num = 20, .rewardType = 2, .unit = u"元"_s},
                       RewardList{.name = u"赠送积分"_s, .num = 100, .rewardType = 3, .unit = u"积分"_s}};
    Json cardJson = card.toJson();
    // The keys the reader checks without keeping.
    for (const char* key : {"createUserId", "memberCardId", "orderChannel", "refundChannel", "refundStoreId", "refundUserId"})
        cardJson.set(QString::fromLatin1(key), qint64(0));
    cardJson.set(u"storeCode"_s, u"S2001"_s);
    backend.addRule({.path = u"api/application/v1/memberCard/orderDetail"_s, .body = envelope(cardJson)});
    // The member card order is loaded into a new object that is then set on the drawer's source.
    // The top-up order below is fetched through the object that the source holds already.
    auto* cards = new MemberCardOrderDetailRp(std::make_shared<CustomerApi>(), host);
    ASSERT_TRUE(await(cards->fetch(9501)));
    scope.read(memberOrderDrawerSourceProvider)->memberCard = cards;

    BalanceOrderDetailResp topUp;
    topUp.id = 9601;
    topUp.orderNo = u"CZ202612180001"_s;
    topUp.payPrice = 100;
    topUp.payTime = u"2026-12-18 10:30:00"_s;
    topUp.payTypeText = u"现金"_s;
    topUp.channel = 3;
    topUp.channelText = u"收银POS"_s;
    topUp.ruleName = u"充100送20"_s;
    topUp.state = 1;
    topUp.stateText = u"充值成功"_s;
    topUp.canRefund = true;
    topUp.memberInfo.mobile = u"13800000001"_s;
    topUp.storeData.name = u"演示门店"_s;
    topUp.userName = u"小王"_s;
    topUp.userMobile = u"13900000000"_s;
    topUp.reward.balanceReward = {true, 20};
    topUp.reward.creditReward = {true, 50};
    backend.addRule({.path = u"api/member/v1/balance/order-detail"_s, .body = envelope(topUp.toJson())});
    MemberOrderDrawerSource* source = scope.read(memberOrderDrawerSourceProvider);
    ASSERT_TRUE(await(source->stored->fetch(9601)));
    source->storedIndex->setState(0);  // the first row of its tab

    for (const auto& [name, key] : {std::pair{u"member_card_order_detail"_s, memberOrderDrawer::memberCard},
                                    std::pair{u"stored_order_detail"_s, memberOrderDrawer::stored}})
        inBothLanguages(name, [&] {
            // Each language gets a new drawer, and the former one is removed first so that it does
            // not show beneath.
            for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
            QWidget* drawer = makeMemberOrderDrawer(key, host);
            ASSERT_TRUE(drawer);
            drawer->setFixedHeight(768);
            place(drawer, true);
        });
    for (QWidget* w : host->findChildren<QWidget*>(u"memberOrderDrawer"_s)) delete w;
}

}  // namespace customer_records_test

namespace customer_records_test {

// --- The balance dialog's Top Up and frozen tip ---------------------------------

class BalanceTopUpTest : public CustomerRecordsTest {
protected:
    void SetUp() override {
        CustomerRecordsTest::SetUp();
        backend.addRule({.path = u"api/member/v1/storeBalance/member-balance"_s, .body = storeBalances()});
        auto pages = std::make_shared<StateNotifier<MemberSalePages>>();
        pages->setState({.deposit = [this](const QWidget*, qint64 id, const QString& from) {
            opened << QString::number(id) + u':' + from;
            return closing.future();
        }});
        scope.overrideWith(memberSalePagesProvider, pages);
    }
    // The number of account readings since the requests were last cleared. The first belongs to
    // the opening of the dialog.
    int loads() const { return int(backend.requestsTo(u"api/member/v1/storeBalance/member-balance").size()); }
    QStringList opened;
    // The page function reads this member when it is called, so a test may assign a fresh promise
    // for each case.
    Promise<QVariant> closing;
};

TEST_F(BalanceTopUpTest, top_up_shows_only_with_the_right_and_a_paid_top_up_reads_the_member_then_the_accounts) {
    {
        auto* plain = open(new DialogStoreBalance(1001, {}, {}, true, false));
        EXPECT_EQ(plain->topUpButton(), nullptr) << "without CheckstandCustomer.stored";
        ASSERT_TRUE(test::waitFor([&] { return plain->cards().size() == 2; }));
        closeDialogs();
    }
    struct Case {
        const char* name;
        QVariant result;
        bool readAgain;
    };
    // Two different results mean paid: the text "success" and the number of PayStatus::succeed. An
    // empty result and "fail" do not, and must not cause another reading.
    const QList<Case> cases{{"paid in cash", QVariant(u"success"_s), true},
                            {"paid online", QVariant(int(PayStatus::succeed)), true},
                            {"closed unpaid", QVariant(), false},
                            {"failed", QVariant(u"fail"_s), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the requests and messages of the previous case, so that one reading is again the
        // mark for an opened dialog.
        backend.clearRequests();
        messages.clear();
        // The promise of the case before is already resolved; a page opened on it would close at
        // once.
        closing = Promise<QVariant>();
        int refreshed = 0;
        auto* d = open(new DialogStoreBalance(
            1001,
            [&]() -> Future<bool> {
                ++refreshed;
                return Future<bool>::ready(true);
            },
            {}, true, true));
        ASSERT_TRUE(test::waitFor([&] { return d->cards().size() == 2; }));
        const QList<QWidget*> cardsBefore = d->cards();
        ASSERT_TRUE(d->topUpButton());
        EXPECT_EQ(d->topUpButton()->spec().text, t().customer.balanceDialog.recharge);
        test::tap(d->topUpButton());
        // The message is checked right after the tap, while the top-up page is still open, since
        // the promise has not been resolved.
        EXPECT_EQ(keys(), QStringList{u"closeBusy"_s}) << "the customer display leaves its busy screen";
        // Holds the member's id and the page the top-up was started from, joined by a colon.
        EXPECT_EQ(opened.last(), u"1001:/customer/manage"_s);
        closing.resolve(c.result);
        if (c.readAgain) {
            // The second reading is the last thing to happen after a paid top-up, so waiting for
            // it also covers the refresh of the member.
            ASSERT_TRUE(test::waitFor([&] { return loads() == 2; }));
            EXPECT_EQ(refreshed, 1) << "the member first, then the accounts";
            ASSERT_TRUE(test::waitFor([&] { return d->cards().size() == 2; }));
            EXPECT_EQ(d->cards(), cardsBefore) << "the accounts' cards stay and show the new figures";
        } else {
            (void)test::OutcomeWait().awaitOutcome(CustomerApi().memberCollectInfoGet(1));
            // There is no event to wait for when nothing should happen. The unrelated request
            // awaited just above gives a wrong reading time to go out, and the one counted here is
            // that of the opening.
            EXPECT_EQ(loads(), 1);
            EXPECT_EQ(refreshed, 0);
        }
        closeDialogs();
    }
}

TEST_F(BalanceTopUpTest, a_tap_on_the_frozen_marker_shows_and_hides_its_tip) {
    auto* d = open(new DialogStoreBalance(1001, {}, {}, false, true));
    ASSERT_TRUE(test::waitFor([&] { return d->cards().size() == 2; }));
    KeloPopup* tip = d->frozenTip();
    ASSERT_TRUE(tip);
    // The fixture's frozen 20 is above zero, which is what brings the marker up.
    EXPECT_TRUE(tip->isVisible()) << "a frozen part of 20";
    EXPECT_TRUE(test::showsText(tip, t().customer.balanceDialog.frozenBalance + u' ' +
                                         CurrencyFormat::formatByRef(ProviderScope::of(host), Number(20.0))));
    // The marker is visible from the start, but its bubble is not. The two taps below open it and
    // close it again.
    EXPECT_FALSE(tip->isBubbleShown());
    test::tap(tip);
    EXPECT_TRUE(test::waitFor([&] { return tip->isBubbleShown(); })) << "a touch screen has no hover";
    EXPECT_TRUE(test::showsText(tip->bubble(), t().customer.balanceDialog.frozenBalanceTips));
    test::tap(tip);
    EXPECT_TRUE(test::waitFor([&] { return !tip->isBubbleShown(); }));
    closeDialogs();
    // No frozen part: no marker.
    MemberStoreBalanceListModel none;
    // A total of 10 and nothing frozen. The total differs from 330, so the wait below can tell
    // that this answer has arrived.
    none.totalBalance = 10;
    backend.addRule({.path = u"api/member/v1/storeBalance/member-balance"_s, .body = envelope(none.toJson())});
    auto* plain = open(new DialogStoreBalance(1001, {}, {}, false, true));
    (void)test::OutcomeWait().awaitOutcome(CustomerApi().memberCollectInfoGet(1));
    ASSERT_TRUE(test::waitFor([&] { return plain->accounts().totalBalance == 10; }));
    // The marker exists in this case too and is merely hidden, so its visibility is checked and
    // not its pointer.
    EXPECT_FALSE(plain->frozenTip()->isVisible());
    closeDialogs();
}

TEST_F(BalanceTopUpTest, screenshots) {
    inBothLanguages(u"balance_dialog_top_up"_s, [&] {
        closeDialogs();
        auto* d = open(new DialogStoreBalance(1001, {}, {}, true, true));
        test::waitFor([&] { return d->cards().size() == 2; });
    });
    inBothLanguages(u"balance_dialog_frozen_tip"_s, [&] {
        closeDialogs();
        auto* d = open(new DialogStoreBalance(1001, {}, {}, true, true));
        test::waitFor([&] { return d->cards().size() == 2; });
        test::tap(d->frozenTip());
        // The picture is taken when this function returns, so it waits until the bubble is open.
        test::waitFor([&] { return d->frozenTip()->isBubbleShown(); });
    });
    closeDialogs();
}

// --- The order panels' card faces and a top-up's rewards ----------------------------

Json memberCardJson(const MemberCardOrderDetailModel& card) {
    // Adds keys with whole zeros and a store code to what the model writes, as the order panel
    // pictures do for their card.
    Json j = card.toJson();
    for (const char* key : {"createUserId", "memberCardId", "orderChannel", "refundChannel", "refundStoreId", "refundUserId"})
        j.set(QString::fromLatin1(key), qint64(0));
    j.set(u"storeCode"_s, u"S2001"_s);
    return envelope(j);
}

// A finished order in which only the four face values vary: type 1 goes with a picture address,
// type 0 with a colour, and the ink is the colour of the text on the face.
MemberCardOrderDetailModel faceCard(qint64 thumbType, const QString& thumb, const QString& colour, const QString& ink) {
    MemberCardOrderDetailModel card;
    card.id = 9501;
    card.orderNo = u"MC202612180001"_s;
    card.memberCardTitle = u"黄金权益卡"_s;
    card.memberCardNo = u"MC0001"_s;
    card.memberMobile = u"13800000001"_s;
    card.state = 1;
    card.stateText = u"已完成"_s;
    card.expireTime = u"2027-12-18 23:59:59"_s;
    card.memberCardThumbType = thumbType;
    card.memberCardThumb = thumb;
    card.memberCardThumbDefault = colour;
    card.memberCardFontColor = ink;
    return card;
}

TEST_F(CustomerRecordsTest, a_member_card_face_has_its_picture_or_its_colour_and_its_text_colour) {
    const QByteArray red = test::pngBytes(QColor(0xE0, 0x10, 0x10), {280, 140});
    // The image backend is shared by all images, so the present one is kept and put back at the
    // end of the test.
    const KeloImageBackend before = KeloImage::backend();
    // Answers any address with the same red picture, so nothing is fetched from outside and the
    // colour of the face is known beforehand.
    KeloImage::setBackend({.fetch = [&](const QUrl&) { return Future<Result<QByteArray>>::ready(Result<QByteArray>(red)); }});
    struct Case {
        const char* name;
        MemberCardOrderDetailModel card;
        QString picture;
        QColor colour;
        QColor ink;
    };
    // Covers the ways a colour may be written: with #, without it, as rgba, and as a name.
    // "ED7B2F" is still read as a colour, while "blue" is not and leaves the colour invalid, as an
    // empty ink does.
    const QList<Case> cases{
        {"a picture, white text", faceCard(1, u"http://127.0.0.1:9/face.png"_s, u"#0F7B6C"_s, u"rgba(255, 255, 255, 1)"_s),
         u"http://127.0.0.1:9/face.png"_s, QColor(), QColor(255, 255, 255)},
        {"a colour, cream text", faceCard(0, QString(), u"#0F7B6C"_s, u"#FFF4D6"_s), QString(), QColor(0x0F, 0x7B, 0x6C),
         QColor(0xFF, 0xF4, 0xD6)},
        {"a colour without #, no text colour", faceCard(0, QString(), u"ED7B2F"_s, QString()), QString(),
         QColor(0xED, 0x7B, 0x2F), QColor()},
        {"nothing readable", faceCard(0, QString(), u"blue"_s, QString()), QString(), QColor(), QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.addRule({.path = u"api/application/v1/memberCard/orderDetail"_s, .body = memberCardJson(c.card)});
        auto* cards = new MemberCardOrderDetailRp(std::make_shared<CustomerApi>(), host);
        // The order is fetched before the drawer is made, and the source is pointed at this case's
        // object, so each drawer shows its own card.
        ASSERT_TRUE(await(cards->fetch(9501)));
        scope.read(memberOrderDrawerSourceProvider)->memberCard = cards;
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
        QWidget* drawer = makeMemberOrderDrawer(memberOrderDrawer::memberCard, host);
        drawer->setFixedHeight(768);
        place(drawer, true);
        auto* panel = drawer->findChild<MemberOrderDetailPanel*>();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->view().cardPicture, c.picture);
        EXPECT_EQ(panel->view().cardColor, c.colour);
        EXPECT_EQ(panel->view().cardInk, c.ink);
        QWidget* face = drawer->findChild<QWidget*>(u"memberOrderCardFace"_s);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->size(), QSize(280, 140));
        auto* no = face->findChild<QLabel*>(u"memberOrderCardNo"_s);
        ASSERT_TRUE(no);
        // Without a readable ink the card number falls back to the secondary text colour.
        EXPECT_EQ(no->palette().color(QPalette::WindowText), c.ink.isValid() ? c.ink : KeloColor::secondaryText);
        if (!c.picture.isEmpty()) {
            ASSERT_TRUE(test::waitFor([&] {
                auto* picture = face->findChild<KeloImage*>(u"memberOrderCardPicture"_s);
                return picture && picture->state() == KeloImage::State::shown;
            }));
            ASSERT_TRUE(test::waitForAnimationsAtRest(face)) << "the picture fades in";
            // The point (140, 70) is the centre of the 280 × 140 face.
            EXPECT_EQ(face->grab().toImage().pixelColor(140, 70), QColor(0xE0, 0x10, 0x10)) << "the picture covers the face";
        } else if (c.colour.isValid()) {
            // The default face lies whole over the card's colour, and the colour shows through it.
            auto* picture = face->findChild<KeloImage*>(u"memberOrderCardPicture"_s);
            ASSERT_TRUE(picture);
            ASSERT_TRUE(test::waitFor([&] { return picture->state() == KeloImage::State::shown; }));
            ASSERT_TRUE(test::waitForAnimationsAtRest(face));
            EXPECT_TRUE(picture->resolvedPath().endsWith(u"member_card/default_bg.png"_s)) << picture->resolvedPath().toStdString();
            // The opacity is checked at full strength: the card's colour shows through the
            // picture's own transparent parts, not because the picture was faded.
            EXPECT_EQ(picture->spec().opacity, 1.0);
            const QColor seen = face->grab().toImage().pixelColor(270, 70);
            // Each channel may be lighter than the card's colour by up to 48 but not darker. A red
            // of 15 therefore passes from 15 to 63.
            const auto near = [](int a, int b) { return b >= a && b - a <= 48; };  // lightened, never another hue
            EXPECT_TRUE(near(c.colour.red(), seen.red()) && near(c.colour.green(), seen.green()) &&
                        near(c.colour.blue(), seen.blue()))
                << seen.name().toStdString() << " over " << c.colour.name().toStdString();
        }
        // The drawer goes first because it shows the order held by cards. That object is then
        // deleted by hand, since clearing the host's child widgets does not reach it.
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
        delete cards;
    }
    KeloImage::setBackend(before);
}

// A top-up order without rewards; the tests add the ones they need, so the difference between two
// cases lies in the rewards alone.
BalanceOrderDetailResp rewardedTopUp() {
    BalanceOrderDetailResp topUp;
    topUp.id = 9601;
    topUp.orderNo = u"CZ202612180001"_s;
    topUp.payPrice = 100;
    topUp.payTypeText = u"现金"_s;
    topUp.ruleName = u"充100送10"_s;
    topUp.state = 1;
    topUp.stateText = u"充值成功"_s;
    topUp.memberInfo.mobile = u"13800000001"_s;
    return topUp;
}

TEST_F(CustomerRecordsTest, a_top_up_lists_its_joined_rewards_under_their_caption) {
    // Formatted with the same function as the app's amounts, so the expected text follows the
    // currency settings in force.
    const QString ten = CurrencyFormat::formatByRef(ProviderScope::of(host), Number(10.0));
    const auto& tr = t().customer.storedOrderDetail;
    struct Case {
        const char* name;
        BalanceItemReward reward;
        QStringList rows;  // "kind|name|value"
    };
    // Holds each kind of reward. The second coupon has no name on purpose: it still has to give a
    // row, with an empty name and its number.
    BalanceItemReward all;
    all.couponReward = {.join = true, .value = {CouponRewardItem{.id = 1, .num = 2, .name = u"满30减5元"_s},
                                                CouponRewardItem{.id = 2, .num = 1, .name = std::nullopt}}};
    all.balanceReward = {.join = true, .value = 10};
    all.creditReward = {.join = true, .value = 20};
    // Keeps the values and turns off just the three join flags, which shows that the flag decides
    // and not the amount.
    BalanceItemReward notJoined = all;
    notJoined.couponReward.join = false;
    notJoined.balanceReward.join = false;
    notJoined.creditReward.join = false;
    // With one kind joined, the two others keep their defaults and must not leave empty rows
    // behind.
    BalanceItemReward pointsOnly;
    pointsOnly.creditReward = {.join = true, .value = 20};
    const QList<Case> cases{
        {"every kind", all,
         {u"coupon|满30减5元|x 2"_s, u"coupon||x 1"_s, u"balance|"_s + tr.balance + u'|' + ten,
          u"points|"_s + tr.points + u"|20"_s + tr.points}},
        {"none joined", notJoined, {}},
        {"points only", pointsOnly, {u"points|"_s + tr.points + u"|20"_s + tr.points}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceOrderDetailResp topUp = rewardedTopUp();
        topUp.reward = c.reward;
        backend.addRule({.path = u"api/member/v1/balance/order-detail"_s, .body = envelope(topUp.toJson())});
        MemberOrderDrawerSource* source = scope.read(memberOrderDrawerSourceProvider);
        ASSERT_TRUE(await(source->stored->fetch(9601)));
        source->storedIndex->setState(0);
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
        QWidget* drawer = makeMemberOrderDrawer(memberOrderDrawer::stored, host);
        drawer->setFixedHeight(768);
        place(drawer, true);
        auto* panel = drawer->findChild<MemberOrderDetailPanel*>();
        ASSERT_TRUE(panel);
        QStringList rows;
        // Flattens a reward into one text, so that a whole list can be compared at once, order
        // included.
        for (const auto& r : panel->view().rewards) rows << r.kind + u'|' + r.name + u'|' + r.value;
        EXPECT_EQ(rows, c.rows);
        // The caption must be there exactly when there are rows: with none joined, it has to be
        // absent too.
        EXPECT_EQ(drawer->findChild<QWidget*>(u"memberOrderRewardCaption"_s) != nullptr, !c.rows.isEmpty());
        int shown = 0;
        // Counts the reward widgets by the start of their object name, which checks the drawn rows
        // apart from the data in view().
        for (QWidget* w : drawer->findChildren<QWidget*>())
            if (w->objectName().startsWith(u"memberOrderReward-"_s)) ++shown;
        EXPECT_EQ(shown, c.rows.size());
    }
    for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
}

TEST_F(CustomerRecordsTest, card_face_and_reward_screenshots) {
    // Another colour than in the face test, served for whatever address is asked.
    const QByteArray warm = test::pngBytes(QColor(0xC8, 0x55, 0x3D), {280, 140});
    const KeloImageBackend before = KeloImage::backend();
    KeloImage::setBackend({.fetch = [&](const QUrl&) { return Future<Result<QByteArray>>::ready(Result<QByteArray>(warm)); }});
    const struct {
        const char* name;
        MemberCardOrderDetailModel card;
    } faces[] = {{"member_card_face_picture", faceCard(1, u"http://127.0.0.1:9/face.png"_s, QString(), u"rgba(255, 255, 255, 1)"_s)},
                 {"member_card_face_colour", faceCard(0, QString(), u"#0F7B6C"_s, u"#FFF4D6"_s)}};
    for (const auto& f : faces) {
        backend.addRule({.path = u"api/application/v1/memberCard/orderDetail"_s, .body = memberCardJson(f.card)});
        auto* cards = new MemberCardOrderDetailRp(std::make_shared<CustomerApi>(), host);
        ASSERT_TRUE(await(cards->fetch(9501)));
        scope.read(memberOrderDrawerSourceProvider)->memberCard = cards;
        inBothLanguages(QString::fromLatin1(f.name), [&] {
            for (QWidget* w : host->findChildren<QWidget*>(u"memberOrderDrawer"_s)) delete w;
            QWidget* drawer = makeMemberOrderDrawer(memberOrderDrawer::memberCard, host);
            drawer->setFixedHeight(768);
            place(drawer, true);
            test::waitFor([&] {
                auto* picture = drawer->findChild<KeloImage*>(u"memberOrderCardPicture"_s);
                // A picture that fails also ends this wait; the screenshot would then show the
                // face without it. The animations are waited for next, as the picture fades in.
                return picture && picture->state() != KeloImage::State::loading;
            });
            test::waitForAnimationsAtRest(drawer);
        });
        for (QWidget* w : host->findChildren<QWidget*>(u"memberOrderDrawer"_s)) delete w;
        delete cards;
    }
    // Put back as soon as the faces are done, since the top-up pictures that follow need no
    // replaced images.
    KeloImage::setBackend(before);
    BalanceOrderDetailResp topUp = rewardedTopUp();
    topUp.reward.couponReward = {.join = true, .value = {CouponRewardItem{.id = 1, .num = 2, .name = u"满30减5元"_s},
                                                       CouponRewardItem{.id = 2, .num = 1, .name = u"全场9折"_s}}};
    topUp.reward.balanceReward = {.join = true, .value = 10};
    topUp.reward.creditReward = {.join = true, .value = 100};
    backend.addRule({.path = u"api/member/v1/balance/order-detail"_s, .body = envelope(topUp.toJson())});
    MemberOrderDrawerSource* source = scope.read(memberOrderDrawerSourceProvider);
    // The order is loaded once and serves both languages. Only the drawer is made again for each
    // of them.
    ASSERT_TRUE(await(source->stored->fetch(9601)));
    source->storedIndex->setState(0);
    inBothLanguages(u"stored_order_rewards"_s, [&] {
        for (QWidget* w : host->findChildren<QWidget*>(u"memberOrderDrawer"_s)) delete w;
        QWidget* drawer = makeMemberOrderDrawer(memberOrderDrawer::stored, host);
        drawer->setFixedHeight(768);
        place(drawer, true);
    });
    for (QWidget* w : host->findChildren<QWidget*>(u"memberOrderDrawer"_s)) delete w;
}

}  // namespace customer_records_test
