/*
 * Checks a list that builds only the rows in view: their offsets, the requests for more data and
 * the footer's text. The remaining tests cover the placeholder for empty data and the loading
 * spinners. Most list tests go through ListviewFixture, which records requests and shows the list
 * at a known size, with rows of fixed height so that positions can be worked out by hand. Tests
 * that read translated text set the shared locale first, and those that switch to English return
 * it to Chinese.
 */
#include "i18n/locale_settings.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

QWidget* row(int i, int height = 50) {
    auto* l = new QLabel(QStringLiteral("row %1").arg(i));
    l->setFixedHeight(height);
    return l;
}

struct ListviewFixture {
    KeloListview list;
    QSignalSpy loadMore;
    // The list is declared before the spy that connects to it, and the spy is in place before the
    // window shows, so a request raised by the first layout is recorded.
    explicit ListviewFixture(KeloListviewSpec spec, QSize size = {400, 300}) : list(spec), loadMore(&list, &KeloListview::loadMore) {
        test::showWindow(&list, size);
    }
};

}  // namespace

TEST(KeloListview, builds_only_the_items_on_screen) {
    int built = 0;
    ListviewFixture f({.itemCount = 10000, .itemBuilder = [&](int i) { ++built; return row(i); }});
    // 300 pixels hold six rows of 50; the seventh allows for one partly in view.
    EXPECT_LE(f.list.builtItemCount(), 7);
    EXPECT_EQ(f.list.contentHeight(), 10000 * 50);

    // 250000 / 50 is row 5000. The checks follow without running the event loop, so the new rows
    // have to be built within setValue itself.
    f.list.scrollController()->setValue(250000);
    EXPECT_NE(f.list.itemWidget(5000), nullptr);
    EXPECT_EQ(f.list.itemWidget(0), nullptr);
    EXPECT_EQ(f.list.itemWidget(5000)->y(), 0);
    EXPECT_LE(f.list.builtItemCount(), 7);
    // Two screens of at most seven rows make 14, with a little to spare; building the rows passed
    // over by the jump would go far beyond that.
    EXPECT_LE(built, 16);
}

TEST(KeloListview, items_of_their_own_height_move_the_ones_below) {
    ListviewFixture f({.padding = QMargins(0, 10, 0, 0), .itemCount = 5, .itemBuilder = [](int i) { return row(i, i == 1 ? 120 : 40); }});
    // The padding of 10 comes first, so row 0 is at 10, row 1 at 50 and, after its 120 pixels, row
    // 2 at 170.
    EXPECT_EQ(f.list.itemOffset(0), 10);
    EXPECT_EQ(f.list.itemOffset(2), 10 + 40 + 120);
    EXPECT_EQ(f.list.itemWidget(2)->y(), 170);

    // A built item that grows pushes the rest down.
    f.list.itemWidget(0)->setFixedHeight(90);
    // Row 0 grows from 40 to 90, so row 2 moves by 50 from 170 to 220. The list may follow only
    // after a layout event, hence the wait, and the null check covers a moment when row 2 is not
    // built.
    ASSERT_TRUE(test::waitFor([&] { return f.list.itemWidget(2) && f.list.itemWidget(2)->y() == 220; }, 1s));
}

TEST(KeloListview, asks_for_more_near_the_end_and_when_a_short_page_leaves_room) {
    ListviewFixture f({.itemCount = 3, .itemBuilder = [](int i) { return row(i); }});
    QSignalSpy& spy = f.loadMore;

    // Three rows do not fill 300 pixels: nothing can scroll, so the list asks
    // at once instead of waiting for a scroll that cannot come.
    ASSERT_TRUE(test::waitFor([&] { return spy.size() > 0; }, 1s));
    // Waits on after the first request so that a repeated one would have time to show up.
    test::spin(50ms);
    EXPECT_EQ(spy.size(), 1);

    // A page that fills the view: no further request until the user scrolls.
    spy.clear();
    f.list.setItemCount(30);
    // Gives a request queued by the new count time to arrive before its absence is checked.
    test::spin(50ms);
    EXPECT_EQ(spy.size(), 0);
    f.list.scrollController()->setValue(100);  // far from the end
    EXPECT_EQ(spy.size(), 0);
    // Being 100 pixels short of the end already counts as near it, so the request comes before the
    // user reaches the last row.
    f.list.scrollController()->setValue(f.list.scrollController()->maximum() - 100);
    EXPECT_EQ(spy.size(), 1);
    f.list.scrollController()->setValue(f.list.scrollController()->maximum());
    EXPECT_EQ(spy.size(), 2);  // the list does not hold back repeated calls

    // An empty list asks for nothing.
    ListviewFixture empty({.itemCount = 0});
    test::spin(50ms);
    EXPECT_EQ(empty.loadMore.size(), 0);
}

TEST(KeloListview, footer_shows_loading_end_of_list_or_nothing) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    struct Case {
        int count;
        bool loading, showFooter;
        QString text;
        bool spinner;
    };
    // The end text needs at least two rows: with none or one the footer is visible but blank.
    // Loading takes its place and adds the spinner, while a hidden footer has neither text nor
    // spinner even during loading.
    for (const Case& c : {Case{1, false, true, "", false}, Case{0, false, true, "", false},
                          Case{2, false, true, "已经到底了", false}, Case{2, true, true, "加载中", true},
                          Case{2, true, false, "", false}}) {
        ListviewFixture f({.loading = c.loading, .itemCount = c.count, .itemBuilder = [](int i) { return row(i); },
                   .showFooter = c.showFooter});
        EXPECT_EQ(f.list.footerText(), c.text) << c.count << c.loading << c.showFooter;
        EXPECT_EQ(f.list.footerSpinnerShown(), c.spinner);
        EXPECT_EQ(f.list.footer()->isVisible(), c.showFooter);
    }
    ListviewFixture f({.itemCount = 4, .itemBuilder = [](int i) { return row(i); }, .showFooter = true});
    EXPECT_EQ(f.list.contentHeight(), 4 * 50 + 50);  // 10 above, a 20-pixel line, 20 below
    LocaleSettings::instance().setLocale(AppLocale::en);
    // The same list gives the English text, so the footer follows a change of language without
    // being built again.
    EXPECT_EQ(f.list.footerText(), "No more");
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(KeloListview, a_lists_own_end_text_shows_with_any_count_and_gives_way_to_loading) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    for (int count : {1, 2, 30}) {
        // A count of 1 is among the cases because the built-in end text stays blank there, while a
        // text given by the caller does not.
        ListviewFixture f({.itemCount = count, .itemBuilder = [](int i) { return row(i); }, .showFooter = true,
                           .endText = [] { return QStringLiteral("没有更多了"); }});
        EXPECT_EQ(f.list.footerText(), "没有更多了") << count;
        f.list.setLoading(true);
        EXPECT_EQ(f.list.footerText(), "加载中") << count;
        EXPECT_TRUE(f.list.footerSpinnerShown());
        f.list.setLoading(false);
        EXPECT_EQ(f.list.footerText(), "没有更多了") << count;
    }
}

TEST(KeloListview, the_end_text_is_centred_in_the_band_that_shows) {
    // A grid wider than its view, scrolled sideways: the text stays where it is seen.
    ListviewFixture f({.itemCount = 4, .itemBuilder = [](int i) { return row(i); }, .showFooter = true}, {1200, 400});
    auto* label = f.list.footer()->findChild<KeloElidedLabel*>();
    ASSERT_TRUE(label);
    // Maps the label's centre into the footer's coordinates, since the label's own rect always
    // starts at 0.
    auto centre = [&] { return label->mapTo(f.list.footer(), label->rect().center()).x(); };
    EXPECT_NEAR(centre(), f.list.footer()->width() / 2, 2);
    // The band starts at 700 and is 400 wide, so its middle is 700 + 200 = 900.
    f.list.setFooterBand(700, 400);
    QCoreApplication::processEvents();
    EXPECT_NEAR(centre(), 900, 2);
    // A width of -1 lifts the band, and the text goes back to the middle of the whole footer.
    f.list.setFooterBand(0, -1);
    QCoreApplication::processEvents();
    EXPECT_NEAR(centre(), f.list.footer()->width() / 2, 2);
}

TEST(KeloListview, hands_over_its_controller_before_the_first_build) {
    QScrollBar* handed = nullptr;
    bool builtBefore = false;
    int builds = 0;
    // The list is never shown and no events run, so the callback has to come from the constructor.
    // It notes the build count at that moment, as rows may be built right after it.
    KeloListview list({.itemCount = 100,
                       .itemBuilder = [&](int i) { ++builds; return row(i); },
                       .onControllerReady = [&](QScrollBar* bar) { handed = bar; builtBefore = builds > 0; }});
    EXPECT_EQ(handed, list.scrollController());
    EXPECT_FALSE(builtBefore);
}

TEST(KeloNoData, shows_the_default_picture_and_text_in_both_languages) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    KeloNoData empty;
    EXPECT_EQ(empty.text(), "暂无数据");
    EXPECT_EQ(empty.picture()->size(), QSize(90, 90));
    test::showWindow(&empty, {300, 300});
    const QImage img = empty.grab().toImage();
    // The picture is drawn: some pixel of its box is not white.
    const QRect box = empty.picture()->geometry();
    bool drawn = false;
    // Samples every third pixel and stops at the first one that is not white, which is enough to
    // tell a drawn picture from a blank box.
    for (int y = box.top(); y < box.bottom() && !drawn; y += 3)
        for (int x = box.left(); x < box.right() && !drawn; x += 3) drawn = img.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(empty.text(), "No data");
    LocaleSettings::instance().setLocale(AppLocale::zh);
    // A text given by the caller takes the place of the translated default.
    EXPECT_EQ(KeloNoData({.text = "没有挂单"}).text(), "没有挂单");
}

// The spinner's picture is decoded and scaled for its box on a worker, once
// for every spinner of that picture and size; none reads it while painting.
TEST(KeloSpinningPicture, reads_its_picture_once_off_the_ui_thread) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("spinner.png"));
    QImage red(200, 200, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file));
    // The counter covers all pictures, so decodes left from earlier work must finish before exact
    // numbers can be expected.
    ASSERT_TRUE(test::waitFor([] { return KeloImage::decodesInFlight() == 0; }));

    KeloSpinningPicture first(file, {24, 24});
    EXPECT_EQ(KeloImage::decodesInFlight(), 1) << "the picture is not read on the UI thread";
    KeloSpinningPicture waiting(file, {24, 24});
    EXPECT_EQ(KeloImage::decodesInFlight(), 1) << "one decode for the picture and size";
    ASSERT_TRUE(test::waitFor([] { return KeloImage::decodesInFlight() == 0; }));
    QImage blue(200, 200, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    // The file turns blue only after the decode is done. A later spinner that still shows red must
    // therefore have its picture from memory and not from the file.
    ASSERT_TRUE(blue.save(file));

    KeloSpinningPicture later(file, {24, 24});
    EXPECT_EQ(KeloImage::decodesInFlight(), 0) << "a later spinner takes it from the caches";
    for (KeloSpinningPicture* s : {&first, &waiting, &later}) {
        // Pixel 12, 12 is at the middle of the 24 by 24 box, which stays covered by the picture at
        // any angle of the spin.
        ASSERT_TRUE(test::waitFor([&] { return s->grab().toImage().pixelColor(12, 12) == QColor(Qt::red); }));
    }
}

TEST(KeloPageLoading, spins_while_it_shows) {
    KeloPageLoading loading({.text = "加载中"});
    // Before the first show there is nothing to animate; showing starts the spinner and hiding
    // stops it again.
    EXPECT_FALSE(loading.spinner()->isSpinning());
    test::showWindow(&loading, {400, 300});
    EXPECT_TRUE(loading.spinner()->isSpinning());
    const qreal before = loading.spinner()->turn();
    // The angle advances through the event loop, so time has to pass there before the two readings
    // can differ.
    test::spin(100ms);
    EXPECT_NE(loading.spinner()->turn(), before);
    loading.hide();
    EXPECT_FALSE(loading.spinner()->isSpinning());
}
