#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_tab_button_row.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include "support/cashier.h"
#include "support/test_support.h"
#include "widget_test_util.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

QStringList pageNumbers(const KeloPagination& p) {
    QStringList out;
    for (int i = 0; i < p.pageButtons().size(); ++i)
        out << (p.isCurrentButton(i) ? QStringLiteral("[%1]") : QStringLiteral("%1")).arg(p.pageNumberAt(i));
    return out;
}

}  // namespace

TEST(KeloPagination, window_of_page_numbers_follows_the_current_page) {
    struct Case {
        int page, n, start, end;
    };
    for (const Case c : {Case{1, 10, 0, 10}, {10, 10, 0, 10}, {11, 10, 10, 20}, {20, 10, 10, 20}, {21, 20, 20, 40},
                         {6, 5, 5, 10}, {5, 5, 0, 5}}) {
        const KeloPageWindow w = KeloPageWindow::of(c.page, c.n);
        EXPECT_EQ(w.rangeStart, c.start) << c.page << "/" << c.n;
        EXPECT_EQ(w.rangeEnd, c.end) << c.page << "/" << c.n;
    }
}

TEST(KeloPagination, shows_the_pages_of_the_window_with_the_current_one_marked) {
    KeloPagination seven({.pageTotal = 7, .currentPage = 6, .pageButtonCount = 5});
    EXPECT_EQ(pageNumbers(seven), QStringList({"[6]", "7"}));

    KeloPagination ten({.pageTotal = 10, .currentPage = 10, .pageButtonCount = 10});
    EXPECT_EQ(ten.pageButtons().size(), 10);
    EXPECT_EQ(pageNumbers(ten).first(), "1");
    EXPECT_EQ(pageNumbers(ten).last(), "[10]");
}

TEST(KeloPagination, every_press_reports_the_clamped_page) {
    KeloPagination pager({.pageTotal = 20, .currentPage = 1, .pageButtonCount = 10});
    test::showWindow(&pager, {600, 60});
    QSignalSpy spy(&pager, &KeloPagination::pageChanged);

    test::tap(pager.previousButton());  // nothing before page 1, still reported
    test::tap(pager.firstButton());
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(spy[1][0].toInt(), 1);

    pager.changePage(3);
    test::tap(pager.lastButton());
    EXPECT_EQ(spy.last()[0].toInt(), 20);
    EXPECT_EQ(pager.window().rangeStart, 10);
    EXPECT_EQ(pageNumbers(pager).last(), "[20]");
    test::tap(pager.nextButton());
    EXPECT_EQ(spy.last()[0].toInt(), 20);

    test::tap(pager.pageButtons().at(2));  // "13"
    EXPECT_EQ(spy.last()[0].toInt(), 13);
    EXPECT_EQ(pager.currentPage(), 13);
}

// A new page count or a reload sets the pages on the buttons there are: a
// press held on one across it lands, as the number it shows then; only the
// buttons a new count adds or takes away are made or dropped.
TEST(KeloPagination, new_pages_keep_the_buttons_and_a_press_held_across_them_lands) {
    KeloPagination pager({.pageTotal = 20, .currentPage = 4, .pageButtonCount = 5});
    test::showWindow(&pager, {600, 60});
    QSignalSpy spy(&pager, &KeloPagination::pageChanged);
    const QList<KeloTapArea*> before = pager.pageButtons();
    ASSERT_EQ(pageNumbers(pager), QStringList({"1", "2", "3", "[4]", "5"}));

    // A reload: 18 pages, back at page 1, while the finger is on "3".
    const test::Pressed pressed = test::pressAcross(before.at(2), [&] { pager.setPages(18, 1); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_EQ(spy.size(), 1) << "only the tap is reported, not the new pages";
    EXPECT_EQ(spy.last()[0].toInt(), 3);
    EXPECT_EQ(pageNumbers(pager), QStringList({"1", "2", "[3]", "4", "5"}));
    EXPECT_EQ(pager.pageButtons(), before) << "the buttons were made anew";

    pager.setPages(3, 3);
    EXPECT_EQ(pageNumbers(pager), QStringList({"1", "2", "[3]"}));
    EXPECT_EQ(pager.pageButtons(), before.mid(0, 3)) << "the buttons that stay are the same widgets";
    pager.setPages(0, 5);
    EXPECT_EQ(pager.currentPage(), 1);
    EXPECT_TRUE(pager.pageButtons().isEmpty());
    pager.setPages(12, 7);
    EXPECT_EQ(pageNumbers(pager), QStringList({"6", "[7]", "8", "9", "10"}));
    EXPECT_EQ(spy.size(), 1);
}

TEST(KeloTabs, highlights_the_owners_value_and_reports_every_tap) {
    KeloTabs tabs({.options = {{"基础", 1}, {"打印", 2}, {"支付", 3, {}, 4}}, .value = 2});
    test::showWindow(&tabs, {600, 64});
    QSignalSpy spy(&tabs, &KeloTabs::changed);

    const auto items = tabs.items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[1]->isSelected());
    EXPECT_EQ(items[1]->labelColor(), KeloColor::accent);
    EXPECT_EQ(items[0]->labelColor(), KeloColor::secondaryText);

    test::tap(items[1]);  // the selected tab again
    test::tap(items[0]);
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 2);
    EXPECT_EQ(spy[1][0].toInt(), 1);
    EXPECT_TRUE(items[1]->isSelected());  // the owner has not answered yet

    // A value that matches no option: every label grey, no underline.
    tabs.setValue(99);
    auto under = [&](KeloTabItem* item, int y) { return test::pixel(&tabs, {item->geometry().center().x(), y}); };
    ASSERT_TRUE(test::waitFor([&] { return under(items[1], 62) == KeloColor::white; }, 1s));
    for (auto* item : items) EXPECT_FALSE(item->isSelected());

    // A thicker underline leaves the bar's height alone.
    tabs.setValue(3);
    EXPECT_EQ(items[2]->indicatorWidth(), 4);
    ASSERT_TRUE(test::waitFor([&] { return under(items[2], 60) == KeloColor::accent; }, 1s));
    EXPECT_EQ(under(items[2], 59), KeloColor::white);
    EXPECT_EQ(tabs.height(), 64);
}

// New options (a count in a title after a push, a language switch) set the
// tabs there are: a press held on one across them ends as one tap of that
// tab, which shows its new label; only a tab added or taken away is made or
// dropped.
TEST(KeloTabs, new_options_keep_the_tabs_and_a_press_held_across_them_lands) {
    KeloTabs tabs({.options = {{u"全部(3)"_s, -1}, {u"自提(1)"_s, 0}, {u"外卖(2)"_s, 1}}, .value = -1});
    test::showWindow(&tabs, {600, 64});
    QSignalSpy spy(&tabs, &KeloTabs::changed);
    const QList<KeloTabItem*> before = tabs.items();
    const QPointer<KeloTabItem> pickup = before.at(1);
    const test::Pressed pressed =
        test::pressAcross(pickup.data(), [&] { tabs.setOptions({{u"全部(4)"_s, -1}, {u"自提(2)"_s, 0}, {u"外卖(2)"_s, 1}}); });
    EXPECT_TRUE(pressed.kept) << "the tab was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.last()[0].toInt(), 0);
    ASSERT_TRUE(pickup);
    EXPECT_EQ(pickup->label(), u"自提(2)"_s);
    EXPECT_EQ(tabs.items(), before);
    EXPECT_TRUE(before[0]->isSelected());

    // A tab taken away drops that tab alone; one added comes after the kept ones.
    tabs.setOptions({{u"全部(4)"_s, -1}, {u"外卖(2)"_s, 1}, {u"堂食(1)"_s, 2}});
    test::settleInput();
    ASSERT_EQ(tabs.items().size(), 3);
    EXPECT_EQ(tabs.items()[0], before[0]);
    EXPECT_EQ(tabs.items()[1], before[2]);
    EXPECT_FALSE(pickup) << "the tab taken away is dropped";
    EXPECT_EQ(tabs.items()[2]->label(), u"堂食(1)"_s);
    EXPECT_LT(tabs.items()[1]->geometry().right(), tabs.items()[2]->geometry().left());
}

// New options that lay the bar out again (a language switch, longer counts,
// another order) move the held tab from under the finger, which has not
// moved: the release still ends as one tap of the tab the press began on,
// never lost and never a tap of the neighbour now under the finger.
TEST(KeloTabs, a_press_held_across_a_relayout_lands_once_on_the_tab_it_began_on) {
    const QList<KeloTabsOption> zh{{u"全部"_s, -1}, {u"外卖配送中心订单"_s, 1}, {u"自提"_s, 0}};
    struct Case {
        const char* name;
        int held;  // the index of the tab pressed, in `zh`
        QList<KeloTabsOption> next;
    } const cases[] = {
        {"a longer tab before it moves it right", 1, {{u"All orders of the day"_s, -1}, {u"外卖配送中心订单"_s, 1}, {u"自提"_s, 0}}},
        {"its own label shorter puts the finger over the next tab", 1, {{u"全部"_s, -1}, {u"D"_s, 1}, {u"Pick-up"_s, 0}}},
        {"a shorter tab before it moves it left", 2, {{u"A"_s, -1}, {u"D"_s, 1}, {u"自提"_s, 0}}},
        {"another order puts it first", 2, {{u"自提"_s, 0}, {u"全部"_s, -1}, {u"外卖配送中心订单"_s, 1}}},
    };
    for (const Case& c : cases) {
        KeloTabs tabs({.options = zh, .value = -1});
        test::showWindow(&tabs, {800, 64});
        QSignalSpy spy(&tabs, &KeloTabs::changed);
        const QPointer<KeloTabItem> held = tabs.items().at(c.held);
        const QRect before = held->geometry();
        const test::Pressed pressed = test::pressAcross(held.data(), [&] {
            tabs.setOptions(c.next);
            QCoreApplication::processEvents();
        });
        ASSERT_TRUE(held) << c.name << ": the tab was made anew under the finger";
        EXPECT_NE(held->geometry(), before) << c.name << ": the tab did not move";
        EXPECT_EQ(pressed.taps, 1) << c.name;
        EXPECT_EQ(spy.size(), 1) << c.name << ": the tap was lost or went to another tab";
        if (!spy.isEmpty()) {
            EXPECT_EQ(spy.last()[0], zh.at(c.held).value) << c.name;
        }
        EXPECT_FALSE(held->isPressed()) << c.name;
    }
}

// The page tabs of the deposit and on-account pages: a change of the tabs (a
// language switch, a count in a title, the chosen tab) sets the buttons there
// are, so a press held on one across it ends as one tap of that tab; only a
// tab taken away or added drops or makes a button.
TEST(KeloTabButtonRow, a_press_spanning_new_tabs_lands_on_the_kept_button) {
    KeloTabButtonRow row({.size = {124, 40}, .fontSize = 14});
    QList<int> taps;
    row.onTap = [&](int id) { taps << id; };
    row.setTabs({{1, u"个人挂账"_s, u"tabPerson"_s}, {2, u"挂账收款 (3)"_s, u"tabOrder"_s}}, 1);
    test::showWindow(&row, {600, 60});
    const QPointer<KeloButton> person = row.button(u"tabPerson"_s);
    const QPointer<KeloButton> order = row.button(u"tabOrder"_s);
    ASSERT_TRUE(person && order);
    EXPECT_EQ(order->spec().type, KeloButtonType::outline);

    struct Case {
        const char* name;
        QList<KeloTabButtonRow::Tab> tabs;
        int chosen;
    } const cases[] = {
        {"a language switch", {{1, u"Holders"_s, u"tabPerson"_s}, {2, u"A/R Collected (3)"_s, u"tabOrder"_s}}, 1},
        {"a count in a title", {{1, u"Holders"_s, u"tabPerson"_s}, {2, u"A/R Collected (4)"_s, u"tabOrder"_s}}, 1},
        {"another chosen tab", {{1, u"Holders"_s, u"tabPerson"_s}, {2, u"A/R Collected (4)"_s, u"tabOrder"_s}}, 2},
    };
    for (const Case& c : cases) {
        taps.clear();
        const test::Pressed pressed = test::pressAcross(order.data(), [&] { row.setTabs(c.tabs, c.chosen); });
        EXPECT_TRUE(pressed.kept) << c.name << ": the button was made anew under the finger";
        EXPECT_EQ(pressed.taps, 1) << c.name;
        EXPECT_EQ(taps, QList<int>({2})) << c.name;
        EXPECT_EQ(row.button(u"tabPerson"_s), person.data()) << c.name;
        EXPECT_EQ(row.button(u"tabOrder"_s), order.data()) << c.name;
        EXPECT_EQ(order->spec().text, c.tabs[1].text) << c.name;
        EXPECT_EQ(order->spec().type, c.chosen == 2 ? KeloButtonType::primary : KeloButtonType::outline) << c.name;
        EXPECT_EQ(person->spec().type, c.chosen == 1 ? KeloButtonType::primary : KeloButtonType::outline) << c.name;
    }

    // A tab taken away (a permission gone) leaves no button; the other stays.
    row.setTabs({{2, u"A/R Collected"_s, u"tabOrder"_s}}, 2);
    EXPECT_TRUE(!person || (!person->parent() && !person->isVisible())) << "the taken tab's button is still shown";
    EXPECT_EQ(row.button(u"tabPerson"_s), nullptr);
    EXPECT_EQ(row.button(u"tabOrder"_s), order.data());
    // Given back, it comes first again.
    row.setTabs({{1, u"Holders"_s, u"tabPerson"_s}, {2, u"A/R Collected"_s, u"tabOrder"_s}}, 1);
    KeloButton* again = row.button(u"tabPerson"_s);
    ASSERT_NE(again, nullptr);
    test::settleInput();
    EXPECT_LT(again->geometry().x(), order->geometry().x());
}
