// The finance page: its tabs by permission, the first report chosen after
// opening, the current tab tapped again, and screenshots in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/finance/finance.h"
#include "provider/app_wide/app_state_providers.h"
#include "i18n/locale_settings.h"
#include "support/cashier.h"
#include "support/clock_guard.h"
#include "widgets/common/kelo_button.h"

#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

class FinancePageTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
    }
    Finance* open(const QStringList& perms) {
        scope.read(accountPermRpProvider)->setState(perms);
        delete page_;
        page_ = new Finance(host);
        shown.clear();
        QObject::connect(page_.data(), &Finance::bodyChanged, page_.data(), [this](FinancePageType t) { shown << t; });
        place(page_.data(), true);
        page_->setFixedSize(1024, 768);
        QCoreApplication::processEvents();
        return page_;
    }
    QStringList labels() const {
        QStringList out;
        for (KeloButton* b : page_->tabButtons()) out << b->spec().text;
        return out;
    }
    FinancePageType current() { return scope.read(financeProvider)->state(); }
    // The reports under the tabs read "today" for their filters: a fixed day.
    const test::ClockGuard clock_{QDateTime(QDate(2024, 3, 7), QTime(15, 30))};
    QPointer<Finance> page_;
    QList<FinancePageType> shown;
};

}  // namespace

TEST_F(FinancePageTest, tabs_follow_the_held_keys_in_tab_order_and_the_first_permitted_is_chosen_after_opening) {
    struct Case {
        QStringList perms;
        QStringList tabs;
        FinancePageType chosen;
    };
    const Case cases[] = {
        {{u"CheckstandFinance.goodsSummary"_s, u"CheckstandFinance.groupPurchaseReconciliation"_s},
         {u"商品销售"_s, u"团购对账"_s},
         FinancePageType::groupPurchaseReconciliation},
        {{u"CheckstandFinance.dailySummary"_s}, {u"数据日结"_s}, FinancePageType::dailySummary},
        {{u"CheckstandFinance.dailySummary"_s, u"CheckstandFinance.businessIncome"_s},
         {u"综合营业"_s, u"数据日结"_s},
         FinancePageType::overallBusiness},
        // Unknown, repeated and differently cased keys give nothing more.
        {{u"CheckstandFinance.receivables"_s, u"CheckstandFinance.receivables"_s, u"checkstandfinance.businessData"_s,
          u"CheckstandFinance.unknown"_s},
         {u"收款对账"_s},
         FinancePageType::paymentReconciliation},
    };
    for (const Case& c : cases) {
        // The last visit's choice is shown first, then replaced.
        scope.read(financeProvider)->setState(FinancePageType::dailySummary);
        Finance* page = open(c.perms);
        EXPECT_EQ(labels(), c.tabs) << c.perms.join(u',').toStdString();
        ASSERT_TRUE(test::waitFor([&] { return current() == c.chosen; }));
        EXPECT_EQ(page->shownType(), c.chosen);
        const QList<FinancePageType> expected = c.chosen == FinancePageType::dailySummary
                                                    ? QList{FinancePageType::dailySummary}
                                                    : QList{FinancePageType::dailySummary, c.chosen};
        EXPECT_EQ(shown, expected);
        for (KeloButton* b : page->tabButtons())
            EXPECT_EQ(b->spec().type, b == page->tabButton(c.chosen) ? KeloButtonType::primary : KeloButtonType::outline);
    }
}

TEST_F(FinancePageTest, no_finance_key_gives_an_empty_bar_and_body_and_the_choice_stays) {
    scope.read(financeProvider)->setState(FinancePageType::businessIncome);
    Finance* page = open({u"CheckstandOrder.view"_s});
    test::spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(page->tabButtons().isEmpty());
    EXPECT_EQ(page->body(), nullptr);
    EXPECT_EQ(current(), FinancePageType::businessIncome);
}

TEST_F(FinancePageTest, a_tap_chooses_its_report_the_current_tab_keeps_its_body_and_the_tabs_keep_their_snapshot) {
    Finance* page = open({u"CheckstandFinance.businessIncome"_s, u"CheckstandFinance.dailySummary"_s});
    ASSERT_TRUE(test::waitFor([&] { return current() == FinancePageType::overallBusiness; }));
    // The opening's fade ends first.
    ASSERT_TRUE(test::waitFor([&] { return page->findChildren<QWidget*>(u"panelTransition"_s).isEmpty(); }));
    QWidget* body = page->body();
    page->tabButton(FinancePageType::overallBusiness)->tapped();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->body(), body);
    EXPECT_TRUE(page->findChildren<QWidget*>(u"panelTransition"_s).isEmpty()) << "no fade for the current tab";
    page->tabButton(FinancePageType::dailySummary)->tapped();
    EXPECT_EQ(current(), FinancePageType::dailySummary);
    EXPECT_EQ(page->shownType(), FinancePageType::dailySummary);
    EXPECT_EQ(page->tabButton(FinancePageType::dailySummary)->spec().type, KeloButtonType::primary);
    scope.read(accountPermRpProvider)->setState({u"CheckstandFinance.goodsSummary"_s});
    QCoreApplication::processEvents();
    EXPECT_EQ(labels(), (QStringList{u"综合营业"_s, u"数据日结"_s}));
}

const QStringList allFinanceKeys{u"CheckstandFinance.businessIncome"_s, u"CheckstandFinance.goodsSummary"_s,
                                 u"CheckstandFinance.timeSpanSummary"_s, u"CheckstandFinance.deskSummary"_s,
                                 u"CheckstandFinance.businessData"_s, u"CheckstandFinance.receivables"_s,
                                 u"CheckstandFinance.groupPurchaseReconciliation"_s, u"CheckstandFinance.dailySummary"_s};

// The tab row is wider than the screen and scrolls sideways: it stays where
// the cashier scrolled it while a report is chosen and its answers arrive and
// while the language switches, and a tab held across them is one tap.
TEST_F(FinancePageTest, the_tab_row_keeps_its_place_and_a_held_tab_across_answers_and_a_language_switch) {
    Finance* page = open(allFinanceKeys);
    ASSERT_TRUE(test::waitFor([&] { return current() == FinancePageType::overallBusiness && page->bodySettled(); }));
    auto* row = page->findChild<QScrollArea*>(u"financeTabBar"_s);
    ASSERT_NE(row, nullptr);
    QScrollBar* bar = row->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 10) << "eight tabs are wider than the screen";
    const int end = bar->maximum();
    const test::Scrolled chosen = test::scrollThenReload(
        bar, end, [&] { page->tapTab(FinancePageType::dailySummary); },
        [&] { return page->shownType() == FinancePageType::dailySummary && page->bodySettled(); });
    EXPECT_TRUE(chosen.arrived);
    EXPECT_EQ(chosen.before, end);
    EXPECT_EQ(chosen.after, chosen.before) << "another report's body and answers leave the row where it was";
    const test::Scrolled switched = test::scrollThenReload(bar, end / 2, [&] { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_EQ(switched.after, end / 2) << "the language switch leaves the row where it was";
    EXPECT_EQ(labels().first(), t().finance.nav.overallBusiness);

    // The last tab held while the language switches back and a report answers: one tap, on the same button.
    bar->setValue(bar->maximum());
    KeloButton* groupBuy = page->tabButton(FinancePageType::groupPurchaseReconciliation);
    ASSERT_NE(groupBuy, nullptr);
    const test::Pressed held = test::pressAcross(groupBuy, [&] {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        page->tapTab(FinancePageType::goodsSummary);
    }, [&] { return page->bodySettled(); });
    EXPECT_TRUE(held.kept) << "the tab was made anew under the finger";
    EXPECT_EQ(held.taps, 1);
    EXPECT_EQ(current(), FinancePageType::groupPurchaseReconciliation);
    EXPECT_EQ(page->tabButton(FinancePageType::groupPurchaseReconciliation), groupBuy);
    EXPECT_EQ(groupBuy->spec().text, u"团购对账"_s);
}

TEST_F(FinancePageTest, screenshots_of_the_tab_bar_with_every_tab) {
    const QStringList all{u"CheckstandFinance.businessIncome"_s, u"CheckstandFinance.goodsSummary"_s,
                          u"CheckstandFinance.timeSpanSummary"_s, u"CheckstandFinance.deskSummary"_s,
                          u"CheckstandFinance.businessData"_s, u"CheckstandFinance.receivables"_s,
                          u"CheckstandFinance.groupPurchaseReconciliation"_s, u"CheckstandFinance.dailySummary"_s};
    inBothLanguages(u"finance_tabs"_s, [&] {
        scope.read(financeProvider)->setState(FinancePageType::goodsSummary);
        open(all);
        ASSERT_TRUE(test::waitFor([&] { return current() == FinancePageType::overallBusiness; }));
        test::spin(std::chrono::milliseconds(350));
    });
    // The chosen tab with the longest label draws it as the others do.
    inBothLanguages(u"finance_tabs_long_label_chosen"_s, [&] {
        Finance* page = open(all);
        ASSERT_TRUE(test::waitFor([&] { return current() == FinancePageType::overallBusiness && page->bodySettled(); }));
        page->tapTab(FinancePageType::paymentReconciliation);
        ASSERT_TRUE(test::waitFor([&] { return page->shownType() == FinancePageType::paymentReconciliation && page->bodySettled(); }));
    });
}

// Each tab is one button of the same size in either language, and shows on
// the 1024-wide screen far enough to be tapped where it lies, its label
// inside it and drawn alike whether it is chosen or not.
TEST_F(FinancePageTest, every_tab_keeps_its_size_and_is_tapped_where_it_shows_on_the_screen_in_both_languages) {
    for (auto [locale, lang] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        Finance* page = open(allFinanceKeys);
        ASSERT_TRUE(test::waitFor([&] { return current() == FinancePageType::overallBusiness && page->bodySettled(); }));
        auto* row = page->findChild<QScrollArea*>(u"financeTabBar"_s);
        ASSERT_NE(row, nullptr);
        QWidget* view = row->viewport();
        ASSERT_EQ(row->horizontalScrollBar()->value(), 0);
        ASSERT_EQ(page->tabButtons().size(), 8);
        for (KeloButton* b : page->tabButtons()) {
            const std::string name = std::string(lang) + " " + b->text().toStdString();
            EXPECT_EQ(b->size(), QSize(124, 40)) << name;
            const QRect seen = QRect(b->mapTo(view, QPoint(0, 0)), b->size()) & view->rect();
            EXPECT_GE(seen.width(), b->width() / 2) << name << ": " << seen.width() << " px on the screen";
            const QString label = b->shownLabel();
            const int px = b->shownLabelFont().pixelSize();
            // Each line within the inset, with the pixel of rounding the layout check allows.
            const QStringList lines = label.split(u'\n');
            for (const QString& line : lines)
                EXPECT_LE(QFontMetricsF(b->shownLabelFont()).horizontalAdvance(line),
                          b->width() - 2 * Finance::kTabLabelInset + 1)
                    << name;
            // The lines' height within the button, but for the half pixel of the font's leading.
            EXPECT_LE(lines.size() * QFontMetricsF(b->shownLabelFont()).height(), b->height() + 1) << name;
            EXPECT_GE(px, 11) << name;
            if (locale == AppLocale::zh) {
                EXPECT_TRUE(label == b->text() && px == 14) << name;
            }
            // Whole: two lines at the full size before a smaller one, never cut.
            EXPECT_EQ(QString(label).remove(u'\n').remove(u' '), QString(b->text()).remove(u' '))
                << name << ": " << label.toStdString();
            if (b->text() == t().finance.nav.paymentReconciliation && locale == AppLocale::en) {
                EXPECT_EQ(lines.size(), 2) << name;
                EXPECT_EQ(px, 14) << name;
            }
            const auto type = FinancePageType(b->property("financePageType").toInt());
            test::tap(b, b->mapFrom(view, seen.center()));
            EXPECT_TRUE(test::waitFor([&] { return current() == type; })) << name;
            EXPECT_EQ(b->spec().type, KeloButtonType::primary) << name;
            EXPECT_EQ(b->shownLabel(), label) << name << ": chosen";
            EXPECT_EQ(b->shownLabelFont().pixelSize(), px) << name << ": chosen";
        }
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// A finger drags the tab row sideways, whether it lands on a tab or between
// two, and the tab it landed on is not chosen by the drag.
TEST_F(FinancePageTest, a_drag_along_the_tab_row_scrolls_it_without_choosing_a_tab) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    Finance* page = open(allFinanceKeys);
    ASSERT_TRUE(test::waitFor([&] { return current() == FinancePageType::overallBusiness && page->bodySettled(); }));
    auto* row = page->findChild<QScrollArea*>(u"financeTabBar"_s);
    ASSERT_NE(row, nullptr);
    QScrollBar* bar = row->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 10) << "eight tabs are wider than the screen";
    KeloButton* goods = page->tabButton(FinancePageType::goodsSummary);
    ASSERT_NE(goods, nullptr);
    const QPoint onTab = goods->mapTo(row->viewport(), goods->rect().center());
    const QPoint between = goods->mapTo(row->viewport(), QPoint(goods->width() + 4, goods->height() / 2));
    for (auto [what, from] : {std::pair{"on a tab", onTab}, std::pair{"between tabs", between}}) {
        bar->setValue(0);
        test::drag(row->viewport(), from, from - QPoint(400, 0));
        EXPECT_TRUE(test::waitFor([&] { return bar->value() == bar->maximum(); })) << what << ": at " << bar->value();
        EXPECT_EQ(current(), FinancePageType::overallBusiness) << what << ": a drag is no tap";
        // Dragged to its end, the row shows its last tab whole.
        KeloButton* last = page->tabButtons().last();
        const QRect at(last->mapTo(row->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(row->viewport()->rect().contains(at)) << what << ": the last tab at " << at.x() << "-" << at.right();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}
