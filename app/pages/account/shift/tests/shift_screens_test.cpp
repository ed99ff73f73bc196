// Every shift screen as the cashier sees it at 1024 × 700, in Chinese and in
// English: each is saved as a screenshot and passes the layout check (every
// text whole, every child inside its parent, no desktop scroll bar). Tables
// wider than the page scroll sideways to their last column; names from the
// back-end show as the characters they have.
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_state.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "pages/account/shift/handover_detail.h"
#include "pages/account/shift/handover_manage.h"
#include "pages/account/shift/handover_record.h"
#include "pages/account/shift/record_detail.h"
#include "shift_test_support.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QImage>
#include <QLabel>
#include <cstdlib>
#include <functional>
#include <QScrollArea>
#include <QScroller>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace kelo;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace shift_test {

namespace {

class ShiftScreensTest : public ShiftScreenTest {
protected:
    void TearDown() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ShiftScreenTest::TearDown();
    }
    // Saves the window as <name>_<language>.png and checks its layout, in
    // Chinese and then in English (the screen follows the switch).
    void checkBothLanguages(const QString& name) {
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            saveShot(name + u'_' + QLatin1StringView(suffix));
            test::expectLayoutClean(navigator.get(), name + u' ' + QLatin1StringView(suffix));
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }
    // The shift page on its records tab once the records have come; null
    // (with the failure reported) otherwise.
    HandoverRecord* openRecords(HandoverManage** shown = nullptr) {
        auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
        if (shown) *shown = page;
        if (!page) {
            ADD_FAILURE() << "no shift page";
            return nullptr;
        }
        test::tap(page->tabButtons().at(1));
        auto* records = qobject_cast<HandoverRecord*>(page->current());
        const bool came = records && test::waitFor([&] {
            return records->table() != nullptr && records->table()->rowCount() > 0;
        });
        EXPECT_TRUE(came) << "the records tab with its rows";
        return came ? records : nullptr;
    }
    // A dialog is opened in the language it is shown in: the title bar's
    // language menu is out of reach while a dialog is up.
    template <typename Dialog>
    void checkDialogInBothLanguages(const QString& name, const std::function<void()>& open) {
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            open();
            ASSERT_NE(top<Dialog>(), nullptr) << name.toStdString();
            saveShot(name + u'_' + QLatin1StringView(suffix));
            test::expectLayoutClean(navigator.get(), name + u' ' + QLatin1StringView(suffix));
            navigator->pop();
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }
    HandoverReqNew* request() { return scope.read(handoverReqNewProvider); }
    template <typename T>
    T* top() {
        return qobject_cast<T*>(navigator->topRoute());
    }
};

// No scroller under `root` flings, bounces or follows a finger.
bool scrollersAtRest(const QWidget* root) {
    for (QAbstractScrollArea* a : root->findChildren<QAbstractScrollArea*>())
        if (QScroller::hasScroller(a->viewport()) && QScroller::scroller(a->viewport())->state() != QScroller::Inactive)
            return false;
    return true;
}

}  // namespace

TEST_F(ShiftScreensTest, the_shift_page_and_its_three_tabs) {
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return scope.read(handoverPreviewProvider)->state().handoverRecordsId == 5001; }));
    checkBothLanguages(QStringLiteral("shift_overview"));

    test::tap(page->tabButtons().at(1));
    auto* records = qobject_cast<HandoverRecord*>(page->current());
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return records->table() != nullptr && records->table()->rowCount() > 0; }));
    checkBothLanguages(QStringLiteral("shift_records"));

    test::tap(page->tabButtons().at(2));
    auto* pending = qobject_cast<NotHandover*>(page->current());
    ASSERT_NE(pending, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return pending->table() != nullptr; }));
    checkBothLanguages(QStringLiteral("shift_pending"));
}

TEST_F(ShiftScreensTest, every_column_of_the_records_is_reached_by_drag_and_by_wheel) {
    HandoverManage* page = nullptr;
    HandoverRecord* records = openRecords(&page);
    ASSERT_NE(records, nullptr);
    KeloTable* table = records->table();
    // The table is no wider than the page; what does not fit scrolls.
    EXPECT_LE(table->mapTo(page, QPoint(table->width(), 0)).x(), page->width());
    KeloTapArea* link = nullptr;
    QAbstractScrollArea* area = nullptr;
    // The scroll range is set when the table's layout runs, a moment after its rows.
    ASSERT_TRUE(test::waitFor([&] {
        link = table->findChild<KeloTapArea*>(QStringLiteral("viewDetail"));
        return link && (area = sideways(link)) != nullptr;
    })) << "the operations column fits, or the table scrolls sideways";
    QScrollBar* bar = area->horizontalScrollBar();
    EXPECT_FALSE(bar->isVisible()) << "no desktop scroll bar";

    // A sideways wheel brings the last column in.
    for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i) {
        const QPointF at(area->viewport()->width() / 2.0, 30);
        QWheelEvent e(at, area->viewport()->mapToGlobal(at), {}, {-120, 0}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
        QCoreApplication::sendEvent(area->viewport(), &e);
    }
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect shown(area->viewport()->mapTo(page, QPoint()), area->viewport()->size());
    EXPECT_TRUE(shown.contains(QRect(link->mapTo(page, QPoint()), link->size())))
        << "查看详情 is on screen once scrolled";

    // A drag to the right brings the first columns back.
    test::drag(area->viewport(), QPoint(100, 70), QPoint(580, 70));
    EXPECT_TRUE(test::waitFor([&] { return bar->value() < bar->maximum() - 100; })) << bar->value();
    // The drag's fling (and its bounce past the first column) is over before
    // the picture and before the end is set: a glide still running would
    // carry the table on under both.
    ASSERT_TRUE(test::waitFor([&] { return scrollersAtRest(page); }));
    saveShot(QStringLiteral("shift_records_scrolled"));

    // In English the table there is takes the links' wider column, and its
    // end still shows both links whole.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_EQ(records->table(), table) << "the table was made anew for the language";
    ASSERT_TRUE(test::waitFor([&] {
        bar->setValue(bar->maximum());
        test::settleInput();
        return bar->value() == bar->maximum() && link->findChild<QLabel*>()->text() == t().account.handover.common.viewDetail;
    }));
    const QRect shownEn(area->viewport()->mapTo(page, QPoint()), area->viewport()->size());
    for (const char* name : {"reprint", "viewDetail"}) {
        auto* l = table->rowWidget(0)->findChild<KeloTapArea*>(QLatin1StringView(name));
        ASSERT_NE(l, nullptr) << name;
        EXPECT_TRUE(shownEn.contains(QRect(l->mapTo(page, QPoint()), l->size()))) << name << " is on screen once scrolled";
    }
    saveShot(QStringLiteral("shift_records_scrolled_en"));
    test::expectLayoutClean(navigator.get(), QStringLiteral("shift_records_scrolled en"));
}

// Whether `w` draws some pixel in `colour` (the core of a glyph, not its
// anti-aliased edge).
static bool drawsIn(QWidget* w, const QColor& colour) {
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <= 24)
                return true;
        }
    return false;
}

// The records' links are links: the accent blue of every link of the
// terminal, in both languages, not the text colour of the cells beside them.
TEST_F(ShiftScreensTest, the_records_links_draw_in_the_accent_blue) {
    HandoverRecord* records = openRecords();
    ASSERT_NE(records, nullptr);
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        test::settleInput();
        for (const char* name : {"reprint", "viewDetail"}) {
            auto* link = records->table()->rowWidget(0)->findChild<KeloTapArea*>(QLatin1StringView(name));
            ASSERT_NE(link, nullptr) << name;
            EXPECT_TRUE(drawsIn(link, KeloColor::accent)) << name << " in " << locale.languageCode().toStdString();
            EXPECT_FALSE(drawsIn(link, KeloColor::text)) << name << " in " << locale.languageCode().toStdString();
        }
    }
}

TEST_F(ShiftScreensTest, an_answer_to_the_records_keeps_the_table_where_it_was_scrolled_sideways) {
    HandoverManage* page = nullptr;
    HandoverRecord* records = openRecords(&page);
    ASSERT_NE(records, nullptr);
    QPointer<KeloTable> table = records->table();
    QAbstractScrollArea* area = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        auto* link = table->findChild<KeloTapArea*>(QStringLiteral("viewDetail"));
        return link && (area = sideways(link)) != nullptr;
    }));
    QScrollBar* bar = area->horizontalScrollBar();
    ASSERT_TRUE(scrolledToTheEnd(bar));
    const int before = bar->value();
    ASSERT_GT(before, 0);
    auto* list = scope.read(handoverRecordRespRpProvider);
    QSignalSpy answered(list, &Notifier::changed);
    list->fetch();
    ASSERT_TRUE(test::waitFor([&] { return answered.count() > 0; }));
    test::settleInput();
    ASSERT_TRUE(table) << "the table was made anew under the finger";
    EXPECT_EQ(records->table(), table.data());
    // The place scrolled to is kept, or the end when the end came nearer: the
    // columns' widths follow the rows built, which on a loaded machine may
    // move the end by a few points either way.
    EXPECT_EQ(bar->value(), std::min(before, bar->maximum())) << "scrolled to " << before << " of " << bar->maximum();
    EXPECT_GT(bar->value(), 0);
    EXPECT_GT(table->rowCount(), 0);
}

TEST_F(ShiftScreensTest, the_staff_select_stays_open_through_its_answer_and_stays_itself_through_a_choice) {
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_NE(page, nullptr);
    test::tap(page->tabButtons().at(1));
    auto* records = qobject_cast<HandoverRecord*>(page->current());
    ASSERT_NE(records, nullptr);
    QPointer<KeloFormSelect> select = records->staffSelect();
    // The staff list arrives while its menu is open (or has already).
    EXPECT_TRUE(test::selectStaysOpen(
        select, [&] { return select && select->isOpen(); }, {},
        [&] { return select && select->menuTexts() == QStringList{u"交班人"_s, u"演示收银员"_s}; }));
    ASSERT_TRUE(select);
    ASSERT_TRUE(select->menu());
    const QList<KeloTapArea*> entries = select->menu()->findChildren<KeloTapArea*>();
    ASSERT_EQ(entries.size(), 2);
    test::tap(entries.at(1));
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverRecordsListNew").last().query.endsWith(u"userId=3001"); }));
    test::settleInput();
    ASSERT_TRUE(select) << "the select was made anew from inside its own tap";
    EXPECT_EQ(records->staffSelect(), select.data());
    EXPECT_EQ(select->selected().label, u"演示收银员"_s);
    records->filter()->resetTapped();
    ASSERT_TRUE(test::waitFor([&] { return select && select->selected().label == u"交班人"_s; }));
    EXPECT_EQ(records->staffSelect(), select.data());
}

TEST_F(ShiftScreensTest, a_press_on_start_handover_that_spans_a_preview_answer_still_taps) {
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_NE(page, nullptr);
    auto* overview = qobject_cast<AccountHandover*>(page->current());
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return overview->actionButton()->text() == u"开始交班"_s; }));
    QPointer<KeloButton> button = overview->actionButton();
    // A text of the overview column, which the answer must leave in place too.
    QPointer<QLabel> typeLine;
    for (QLabel* l : overview->findChildren<QLabel*>())
        if (l->text() == overview->typeLine()) typeLine = l;
    ASSERT_TRUE(typeLine);
    test::settleInput();
    QWidget* top = button->window();
    const QPoint at = button->mapTo(top, button->rect().center());
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
    auto* preview = scope.read(handoverPreviewProvider);
    QSignalSpy answered(preview, &Notifier::changed);
    preview->fetch();
    ASSERT_TRUE(test::waitFor([&] { return answered.count() > 0; }));
    test::settleInput();
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
    test::settleInput();
    EXPECT_TRUE(button) << "the button was made anew under the finger";
    EXPECT_TRUE(typeLine) << "the overview column was made anew";
    EXPECT_EQ(navigator->currentRouteName(), "/handover/detail");
}

TEST_F(ShiftScreensTest, the_handover_detail_and_its_dialogs) {
    auto* page = open<HandoverDetail>(QStringLiteral("/handover/detail"), qint64(5001));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return request()->state().handoverRecordsId == 5001; }));
    checkBothLanguages(QStringLiteral("handover_detail"));

    // The longest amount of the opening-cash field shows whole, its frame too.
    checkDialogInBothLanguages<PettyCashDialog>(QStringLiteral("handover_petty_cash"), [&] {
        (void)showPettyCashDialog(page, t().account.handover.common.pettyCashTitle, 12345678.91);
    });
    checkDialogInBothLanguages<HandoverPriceRemarkDialog>(QStringLiteral("handover_note"), [&] {
        (void)showHandoverPriceRemarkDialog(page, t().account.handover.common.pettyCashTitle, QString(),
                                            [](const QString&) {});
    });
    checkDialogInBothLanguages<ConfirmHandoverDialog>(QStringLiteral("handover_confirm"),
                                                      [&] { test::tap(page->confirmButton()); });
}

TEST_F(ShiftScreensTest, the_collection_table_scrolls_to_its_last_columns_whole_in_both_languages) {
    auto* page = open<HandoverDetail>(QStringLiteral("/handover/detail"), qint64(5001));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return request()->state().handoverRecordsId == 5001; }));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        const auto& c = t().account.handover.collectionTable;
        // The table of this language, laid out (one of the other language
        // may still be waiting for its deletion).
        HandoverCollectionComposition* table = nullptr;
        QAbstractScrollArea* area = nullptr;
        ASSERT_TRUE(test::waitFor([&] {
            test::flushDeletes();
            table = page->findChild<HandoverCollectionComposition*>();
            area = table ? table->findChild<QAbstractScrollArea*>() : nullptr;
            if (!area || area->horizontalScrollBar()->maximum() <= 0) return false;
            for (KeloParagraph* p : table->findChildren<KeloParagraph*>())
                if (p->text() == c.memberCardIncome) return true;
            return false;
        })) << suffix << ": the table, wider than the page, scrolls";
        QScrollBar* bar = area->horizontalScrollBar();
        // Every fling and bounce of the last language's drags is over (the
        // page's own scrolling too, or it takes the next drag).
        ASSERT_TRUE(test::waitFor([&] { return scrollersAtRest(page); })) << suffix;
        // A drag to the left over the rows brings the last columns in.
        for (int i = 0; i < 4 && bar->value() < bar->maximum(); ++i)
            test::drag(area->viewport(), QPoint(700, 60), QPoint(100, 60));
        ASSERT_TRUE(test::waitFor([&] { return bar->value() == bar->maximum(); })) << suffix << ": " << bar->value();
        const QRect shown(area->viewport()->mapTo(page, QPoint()), area->viewport()->size());
        for (const QString& title : {c.storedIncome, c.memberCardIncome}) {
            KeloParagraph* cell = nullptr;
            for (KeloParagraph* p : table->findChildren<KeloParagraph*>())
                if (p->text() == title) cell = p;
            ASSERT_NE(cell, nullptr) << title.toStdString();
            EXPECT_TRUE(shown.contains(QRect(cell->mapTo(page, QPoint()), cell->size())))
                << title.toStdString() << " is on screen once scrolled";
            EXPECT_LE(cell->heightForWidth(cell->width()), cell->height()) << title.toStdString() << " shows whole";
        }
        saveShot(QStringLiteral("handover_detail_table_end_") + QLatin1StringView(suffix));
        bar->setValue(0);
    }
}

TEST_F(ShiftScreensTest, the_wheel_over_a_table_that_fits_scrolls_the_detail_page) {
    auto* page = open<HandoverDetail>(QStringLiteral("/handover/detail"), qint64(5001));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return request()->state().handoverRecordsId == 5001; }));
    test::spin(200ms);
    QWidget* payments = page->paymentSections();
    ASSERT_NE(payments, nullptr);
    QScrollArea* pageScroll = nullptr;
    for (QWidget* p = payments->parentWidget(); p && !pageScroll; p = p->parentWidget())
        pageScroll = qobject_cast<QScrollArea*>(p);
    ASSERT_NE(pageScroll, nullptr);
    ASSERT_GT(pageScroll->verticalScrollBar()->maximum(), 0);
    // A wheel turned over a payment table reaches that table's viewport first
    // (a wheel event sent by hand does not travel up to it by itself).
    const auto tables = payments->findChildren<QAbstractScrollArea*>();
    ASSERT_FALSE(tables.isEmpty());
    QWidget* under = tables.first()->viewport();
    const QPointF at(under->width() / 2.0, under->height() / 2.0);
    QWheelEvent e(at, under->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(under, &e);
    EXPECT_GT(pageScroll->verticalScrollBar()->value(), 0) << "the page scrolls down";
    for (auto* side : payments->findChildren<QAbstractScrollArea*>())
        EXPECT_EQ(side->horizontalScrollBar()->value(), 0) << "no table moved sideways";
}

// The page scroll of a detail page: the area holding its payment sections.
static QScrollArea* shiftPageScroll(QWidget* inner) {
    for (QWidget* p = inner->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) return area;
    return nullptr;
}

TEST_F(ShiftScreensTest, a_language_switch_keeps_the_detail_pages_widgets_and_their_place) {
    auto* page = open<HandoverDetail>(QStringLiteral("/handover/detail"), qint64(5001));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return request()->state().handoverRecordsId == 5001; }));
    QScrollArea* scroll = shiftPageScroll(page->paymentSections());
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return scroll->verticalScrollBar()->maximum() > 100; }));
    const QPointer<QWidget> confirm = page->confirmButton();
    const QPointer<QWidget> payments = page->paymentSections();
    const QPointer<QWidget> pettyBox = page->pettyCashBox();
    const QPointer<QScrollArea> area = scroll;
    auto* header = page->findChild<KeloDrawerHeader*>();
    ASSERT_NE(header, nullptr);
    const QPointer<QWidget> keptHeader = header;
    const auto scrolled = test::scrollThenReload(scroll->verticalScrollBar(), 100,
                                                 [] { LocaleSettings::instance().setLocale(AppLocale::en); });
    ASSERT_TRUE(confirm && payments && pettyBox && area && keptHeader) << "a widget of the page was made anew";
    EXPECT_EQ(page->confirmButton(), confirm.data());
    EXPECT_EQ(scrolled.after, scrolled.before) << "the page stays where it was scrolled";
    const auto& en = t().account.handover.common;
    EXPECT_EQ(page->confirmButton()->text(), en.confirmHandover);
    EXPECT_EQ(page->drawerButton()->text(), en.openCashDrawer);
    EXPECT_EQ(header->titleLabel()->text(), en.detailTitle);
    EXPECT_TRUE(page->timesLine().startsWith(en.startTimeLine(QString()))) << page->timesLine().toStdString();
    bool overviewShown = false;
    for (QLabel* l : page->findChildren<QLabel*>()) overviewShown |= l->text() == en.overview;
    EXPECT_TRUE(overviewShown) << "the heading is in English";
    EXPECT_FALSE(page->paymentSections()->summaryTexts().value(0).contains(u"共")) << "the sections follow the switch";

    auto* record = open<RecordDetail>(QStringLiteral("/record/detail"), qint64(4001));
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return record->daySelector() != nullptr; }));
    const QPointer<QWidget> days = record->daySelector();
    const QPointer<QWidget> reprint = record->reprintButton();
    const QPointer<QWidget> link = record->pettyCashNoteLink();
    LocaleSettings::instance().setLocale(AppLocale::zh);
    test::settleInput();
    ASSERT_TRUE(days && reprint && link) << "a widget of the record detail was made anew";
    EXPECT_EQ(record->daySelector(), days.data());
    EXPECT_EQ(record->reprintButton()->text(), t().account.handover.common.reprint);
    // A new answer with the same days keeps the day selector.
    scope.read(handoverRecordsDetailProvider)->fetch(4001);
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverRecordsDetailNew").size() >= 2; }));
    test::settleInput();
    EXPECT_EQ(record->daySelector(), days.data()) << "the same days keep their selector";
}

TEST_F(ShiftScreensTest, the_same_figures_again_keep_the_tables_where_they_were_scrolled_sideways) {
    auto* page = open<HandoverDetail>(QStringLiteral("/handover/detail"), qint64(5001));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return request()->state().handoverRecordsId == 5001; }));
    auto* table = page->findChild<HandoverCollectionComposition*>();
    ASSERT_NE(table, nullptr);
    auto* area = table->findChild<QAbstractScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->horizontalScrollBar();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 0; }));
    const QPointer<HandoverCollectionComposition> kept = table;
    auto* detail = scope.read(handoverPreviewDetailProvider);
    QSignalSpy answered(detail, &Notifier::changed);
    // The figures asked for again, as a refresh of the page does.
    const auto scrolled = test::scrollThenReload(
        bar, bar->maximum() / 2, [&] { detail->fetch(5001); }, [&] { return answered.count() > 0; });
    ASSERT_TRUE(scrolled.arrived);
    ASSERT_TRUE(kept) << "the table was made anew for the same figures";
    EXPECT_EQ(bar->value(), scrolled.before) << "the table stays where it was scrolled sideways";
}

TEST_F(ShiftScreensTest, the_record_detail) {
    auto* page = open<RecordDetail>(QStringLiteral("/record/detail"), qint64(4001));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return page->daySelector() != nullptr; }));
    checkBothLanguages(QStringLiteral("record_detail"));
}

TEST_F(ShiftScreensTest, a_nickname_and_store_name_holding_markup_show_as_written) {
    const QString nickname = QStringLiteral("<b>Ann</b> &amp; <i>co</i>");
    const QString store = QStringLiteral("<font color=red>Store</font>");
    useSession({.user = [=] { return HandoverSessionUser{.nickname = nickname, .mobile = QStringLiteral("13800000000")}; },
                .store = [=] { return HandoverSessionStore{.name = store}; }});
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return scope.read(handoverPreviewProvider)->state().handoverRecordsId == 5001; }));
    test::spin(100ms);
    int shown = 0;
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->isVisible() && (l->text().contains(nickname) || l->text().contains(store))) {
            ++shown;
            EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text().toStdString();
        }
    EXPECT_GT(shown, 0) << "the page shows the cashier's or the store's name";
}

}  // namespace shift_test
