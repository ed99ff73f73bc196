/*
 * Checks shared building blocks: colours, fitting text to a width, drawn lines, shaking, popups,
 * headers, remark input, page drawers and window scaling. Pure functions are compared with tables
 * or single values; widgets are shown, tapped or dragged and then read back through geometry,
 * signals and pixels. Movements take time, so the tests wait for an end state, and use a short
 * fixed spin where nothing should happen. Locale and scale are shared by the whole process, and
 * the tests that change them set them back before they end.
 */
#include "i18n/translations.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_remark_input.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_shake.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

// The rejected texts cover wrong lengths, letters that are no hex digits, and "#+12345", which has
// six characters after the hash and would get past a number parser that takes a sign.
TEST(KeloHexColor, reads_rgb_and_argb_texts) {
    EXPECT_EQ(keloHexColor("#5369f8").rgba(), 0xFF5369F8u);
    EXPECT_EQ(keloHexColor("5369F8").rgba(), 0xFF5369F8u);
    // Eight digits put the alpha first, so it is 80 here; six digits give the full alpha FF.
    EXPECT_EQ(keloHexColor("80FF0000").rgba(), 0x80FF0000u);
    EXPECT_EQ(keloHexColor("#80ff0000").alpha(), 0x80);
    // Anything else gives the fallback.
    for (const char* bad : {"", "#FFF", "GG0000", "#12345", "123456789", "#+12345"})
        EXPECT_EQ(keloHexColor(bad, Qt::red), QColor(Qt::red)) << bad;
    EXPECT_EQ(KeloHexColor("#5369f8"), QColor(0x53, 0x69, 0xF8));
    EXPECT_EQ(KeloHexColor("80FF0000").alpha(), 0x80);
}

TEST(KeloFitFont, shrinks_a_text_a_pixel_at_a_time_to_its_width_but_not_below_the_floor) {
    const QFont base = KeloTheme::font(14);
    const QString text = QStringLiteral("Booking Time");
    // Measured at run time and used for the widths of the cases, so they hold with whatever font
    // is installed.
    const int full = keloTextWidth(base, text);
    struct Case {
        const char* name;
        int width;
        int floor;
        int expected;  // pixel size; 0: the largest that fits
    };
    const Case cases[] = {
        {"fits as it is", full, 11, 14},
        {"a little short", full - 4, 8, 0},
        {"far too short stops at the floor", full / 3, 11, 11},
    };
    for (const Case& c : cases) {
        const QFont f = keloFitFont(base, text, c.width, c.floor);
        // Two cases have a known size: 14 when the full width is there, and 11 when only a third
        // of it is, where the floor stops the shrinking whether the text fits or not.
        if (c.expected) {
            EXPECT_EQ(f.pixelSize(), c.expected) << c.name;
            continue;
        }
        EXPECT_LT(f.pixelSize(), 14) << c.name;
        EXPECT_LE(keloTextWidth(f, text), c.width) << c.name;
        // The exact size depends on the font, so the next larger one is tried instead of comparing
        // with a number.
        QFont larger = f;
        larger.setPixelSize(f.pixelSize() + 1);
        EXPECT_GT(keloTextWidth(larger, text), c.width) << c.name << ": no larger size would fit";
        EXPECT_EQ(f.families(), base.families()) << c.name;
    }
}

TEST(KeloFitLines, wraps_first_then_shrinks_to_the_kits_smallest_size_and_cuts_only_there) {
    const QFont base = KeloTheme::font(14);
    // This word sets the line width in several cases: it just fits at 14, while both words
    // together do not.
    const int management = keloTextWidth(base, QStringLiteral("Management"));
    QFont at12 = base;
    // The word's width at this size makes a line that is too narrow at 14 and 13 and just right at
    // 12, which forces that result.
    at12.setPixelSize(12);
    struct Case {
        const char* name;
        QString text;
        int width;
        int maxLines;
        int pixelSize;
        QStringList lines;  // empty: only checked to fit and be cut
        bool cut;
    };
    const Case cases[] = {
        {"fits as it is", QStringLiteral("Deposit"), management, 2, 14, {QStringLiteral("Deposit")}, false},
        {"two lines at its size", QStringLiteral("Deposit Management"), management, 2, 14,
         {QStringLiteral("Deposit"), QStringLiteral("Management")}, false},
        {"a word wider than the line shrinks it", QStringLiteral("Deposit Management"),
         keloTextWidth(at12, QStringLiteral("Management")), 2, 12, {QStringLiteral("Deposit"), QStringLiteral("Management")},
         false},
        {"one line only shrinks it, then cuts", QStringLiteral("Deposit Management"), management, 1, 11, {}, true},
        {"Chinese breaks between characters", QStringLiteral("订金管理订金管理"), keloTextWidth(base, QStringLiteral("订金管理")),
         2, 14, {QStringLiteral("订金管理"), QStringLiteral("订金管理")}, false},
        {"far too narrow stops at 11 and cuts", QStringLiteral("Deposit Management"), 30, 2, 11, {}, true},
    };
    for (const Case& c : cases) {
        const KeloFittedLines fitted = keloFitLines(base, c.text, c.width, c.maxLines);
        EXPECT_EQ(fitted.font.pixelSize(), c.pixelSize) << c.name;
        EXPECT_EQ(fitted.cut, c.cut) << c.name;
        EXPECT_LE(fitted.lines.size(), c.maxLines) << c.name;
        // Widths are checked with the returned font, not with base, since the lines were broken at
        // the returned size.
        for (const QString& line : fitted.lines) EXPECT_LE(keloTextWidth(fitted.font, line), c.width) << c.name;
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(fitted.lines, c.lines) << c.name;
        }
        if (c.cut) {
            EXPECT_TRUE(fitted.lines.last().endsWith(QChar(0x2026))) << c.name;
        }
        EXPECT_EQ(fitted.font.families(), base.families()) << c.name;
    }
    // The kit's smallest size for a text: four fifths of it, never below 11.
    EXPECT_EQ(keloSmallestPixelSize(14), 11);
    EXPECT_EQ(keloSmallestPixelSize(20), 16);
    // 12 * 4 / 5 = 9.6 is raised to 11, while 20 * 4 / 5 = 16 stands above the floor and 14 gives
    // 11.2, which comes out as 11.
    EXPECT_EQ(keloSmallestPixelSize(12), 11);
}

TEST(KeloCutLine, centres_its_caption_over_the_line) {
    EXPECT_EQ(stringWidth(QStringLiteral("退款信息"), 14), 56);
    // The Chinese character counts the full 14; the letter, the digit and the space count half of
    // it, 7 each.
    EXPECT_EQ(stringWidth(QStringLiteral("A1 退"), 14), 14 + 3 * 7);

    KeloCutLine line({.width = 336, .margin = QMargins(0, 20, 0, 20), .text = QStringLiteral("退款信息")});
    EXPECT_EQ(line.size(), QSize(336, 40));
    // 56 of text and 32 more make 88, which starts at (336 - 88) / 2 = 124; the height of 20 sits
    // in the middle of the 40 that the two margins give.
    EXPECT_EQ(line.captionRect(), QRect(124, 10, 88, 20));
    const QImage img = line.grab().toImage();
    // x = 130 is inside the caption, which runs from 124 to 212, but left of its centred text.
    EXPECT_EQ(img.pixelColor(130, 20), QColor(Qt::white));  // the caption covers the dashes
    EXPECT_EQ(img.pixelColor(2, 20).rgb(), KeloColor::controlBorder.rgb());

    KeloCutLine plain({.width = 200, .margin = QMargins(0, 10, 0, 10)});
    EXPECT_TRUE(plain.captionRect().isEmpty());
    EXPECT_EQ(KeloDottedLine(150).size(), QSize(150, 1));
}

TEST(ShakeAnimation, swings_through_the_angle_sequence) {
    const qreal r = 0.1;
    // The angle reaches r at 0.1 and -r at 0.6. The points at half the angle, 0.2, 0.45 and 0.8,
    // lie midway in time between their neighbours, as straight lines between the turning points
    // require.
    const std::vector<std::pair<qreal, qreal>> points = {{0, 0},     {0.1, r},      {0.2, r / 2}, {0.3, 0},
                                                         {0.45, -r / 2}, {0.6, -r}, {0.8, -r / 2}, {1, 0}};
    for (auto [t, angle] : points) EXPECT_NEAR(ShakeAnimationWidget::angleAt(t, r), angle, 1e-9) << t;
}

TEST(ShakeAnimation, a_shake_swings_four_times_then_rests) {
    ShakeAnimationController ctl;
    ctl.start();  // nothing attached yet
    EXPECT_FALSE(ctl.isShaking());

    // The count of 3 comes on top of the first swing, which makes four. The widget has no parent,
    // so the test deletes it further down.
    auto* shake = new ShakeAnimationWidget(new QLabel("bell"), 0.1, ShakeAnimationType::rotateShake, 3, &ctl);
    shake->show();
    QElapsedTimer clock;
    clock.start();
    ctl.start();
    EXPECT_TRUE(ctl.isShaking());
    test::spin(500ms);
    ctl.start();  // restarts from the beginning
    clock.restart();
    ASSERT_TRUE(test::waitFor([&] { return !ctl.isShaking(); }, 4s));
    // Both bounds count from the restart: four swings in 1500 to 2600 ms mean 375 to 650 ms for
    // each.
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_LE(clock.elapsed(), 2600);
    EXPECT_NEAR(shake->angle(), 0, 1e-9);

    ctl.start();
    test::spin(50ms);
    ctl.stop();
    EXPECT_FALSE(ctl.isShaking());
    // A finished shake ends at angle 0, a stopped one keeps the angle of that moment.
    const qreal held = shake->angle();
    test::spin(100ms);
    EXPECT_EQ(shake->angle(), held);  // stopped where it was

    // After dispose the controller ignores start, though the widget still exists.
    ctl.dispose();
    ctl.start();
    EXPECT_FALSE(ctl.isShaking());
    delete shake;
    ShakeAnimationController other;
    {
        // The controller outlives this widget, so the link between them must end with the widget,
        // or start would reach for a dead object.
        ShakeAnimationWidget gone(new QLabel("x"), 0.1, ShakeAnimationType::rotateShake, 3, &other);
    }
    other.start();  // the widget went away: nothing happens
    EXPECT_FALSE(other.isShaking());
}

TEST(KeloPopup, a_tap_shows_the_bubble_above_and_a_second_tap_or_the_timer_hides_it) {
    // The same steps run with the bubble in the page and in the top layer, so both must give the
    // same geometry.
    for (bool overlay : {false, true}) {
        QWidget window;
        auto* popup = new KeloPopup(new QLabel("?"), "Tip text", 200, overlay, false, &window);
        popup->move(300, 300);
        test::showWindow(&window);
        QWidget* bubble = popup->bubble();

        test::tap(popup);
        // The shown flag turns with the tap itself, while the widget's visibility is waited for,
        // so the flag is what answers at once.
        EXPECT_TRUE(popup->isBubbleShown());
        ASSERT_TRUE(test::waitFor([&] { return bubble->isVisible(); }));
        EXPECT_EQ(bubble->width(), 200);
        // QRect::bottom() is the last row inside, hence the + 1: the bubble ends at 294, 6 pixels
        // above the popup at 300.
        EXPECT_EQ(bubble->geometry().bottom() + 1, 300 - 6);
        EXPECT_EQ(bubble->x(), 300);

        test::tap(popup);
        EXPECT_FALSE(popup->isBubbleShown());
        ASSERT_TRUE(test::waitFor([&] { return !bubble->isVisible(); }));

        popup->setHideAfter(100);
        test::tap(popup);
        ASSERT_TRUE(test::waitFor([&] { return bubble->isVisible(); }));
        ASSERT_TRUE(test::waitFor([&] { return !bubble->isVisible(); }, 2s)) << overlay;
    }
}

TEST(KeloPopup, the_top_layer_bubble_can_sit_below_and_goes_with_its_popup) {
    QWidget window;
    auto* popup = new KeloPopup(new QLabel("?"), "Tip", 150, true, true, &window);
    popup->move(100, 100);
    test::showWindow(&window);
    QPointer<QWidget> bubble = popup->bubble();
    test::tap(popup);
    ASSERT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->y(), 100 + popup->height() + 6);

    popup->setHideAfter(50);
    // The first tap hides the bubble left open above, the second shows it again and starts the 50
    // ms timer that is still pending at the delete.
    test::tap(popup);
    test::tap(popup);  // shown again, timer running
    delete popup;
    test::spin(120ms);  // the timer of a popup that is gone does nothing
    // A QPointer goes null when its object is destroyed, so this shows that the bubble is not left
    // behind in the top layer.
    EXPECT_TRUE(bubble.isNull());
}

TEST(KeloDrawerHeader, a_centred_title_keeps_30_pixels_on_the_left_even_without_back) {
    QWidget window;
    auto* head = new KeloDrawerHeader({.title = "Member", .centerTitle = true, .showClose = true, .width = 400}, &window);
    test::showWindow(&window);
    EXPECT_EQ(head->size(), QSize(400, 64));
    // The area keeps its place and stays tappable without an arrow in it: the title starts at 16 +
    // 30 = 46, and a tap on the empty space still emits backTapped.
    EXPECT_EQ(head->backArea()->geometry().left(), 16);
    EXPECT_EQ(head->backArea()->width(), 30);
    EXPECT_EQ(head->titleLabel()->x(), 16 + 30);

    QSignalSpy back(head, &KeloDrawerHeader::backTapped), close(head, &KeloDrawerHeader::closeTapped);
    test::tap(head->backArea());
    test::tap(head->closeButton());
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(close.count(), 1);

    auto* withBack = new KeloDrawerHeader({.title = "Detail", .showBack = true, .showBorder = true, .width = 400},
                                          &window);
    withBack->move(0, 100);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    withBack->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(withBack->closeButton(), nullptr);
    EXPECT_EQ(withBack->titleLabel()->parentWidget(), withBack->backArea());  // right after the arrow
    // The title is a child of the back area, so its x counts from there.
    EXPECT_EQ(withBack->titleLabel()->x(), 20 + 6);
    EXPECT_EQ(test::pixel(withBack, {200, 63}).rgb(), KeloColor::separator.rgb());
}

TEST(KeloDialogRemarkInput, shows_the_default_remark_and_refuses_a_51st_character) {
    KeloDialogRemarkInput plain;
    EXPECT_EQ(plain.placeholder(), QStringLiteral("请输入备注"));
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(plain.placeholder(), "Enter note");
    // Later tests in this process share the locale. The checks before this line are EXPECTs, so a
    // failure among them does not skip it.
    LocaleSettings::instance().setLocale(AppLocale::zh);

    KeloDialogRemarkInput remark(QStringLiteral("少冰"));
    EXPECT_EQ(remark.placeholder(), QStringLiteral("少冰"));
    QSignalSpy changes(&remark, &KeloDialogRemarkInput::textChanged);
    remark.show();
    remark.editor()->setFocus();
    QTest::keyClicks(remark.editor(), QString(50, u'a'));
    EXPECT_EQ(remark.text().size(), 50);
    QTest::keyClicks(remark.editor(), "b");
    EXPECT_EQ(remark.text(), QString(50, u'a'));
    EXPECT_EQ(changes.last()[0].toString(), QString(50, u'a'));
    EXPECT_EQ(remark.counterText(), "50/50");
    // Refused wherever the caret stands: the typed character does not push the last one out.
    QTextCursor caret = remark.editor()->textCursor();
    caret.setPosition(10);
    remark.editor()->setTextCursor(caret);
    // An input that inserted first and then cut at 50 would hold ten a, one c and 39 a here.
    QTest::keyClicks(remark.editor(), "c");
    EXPECT_EQ(remark.text(), QString(50, u'a'));
    EXPECT_EQ(remark.controller()->text(), remark.text());
    QSignalSpy done(&remark, &KeloDialogRemarkInput::submitted);
    QTest::keyClick(remark.editor(), Qt::Key_Return);
    // Return submits and puts no line break into the text.
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(remark.text().contains(u'\n'));
}

TEST(KeloScaffold, drawers_slide_in_over_the_page_and_a_tap_outside_closes_them) {
    auto* body = new QLabel("body");
    KeloScaffold page(body);
    auto* menu = new QWidget;
    menu->setFixedWidth(200);
    page.setDrawer(menu);
    auto* detail = new QWidget;
    detail->setFixedWidth(300);
    page.setEndDrawer(detail);
    QSignalSpy changed(&page, &KeloScaffold::drawerChanged);
    test::showWindow(&page, {800, 600});

    page.openDrawer();
    ASSERT_TRUE(test::waitFor([&] { return menu->geometry() == QRect(0, 0, 200, 600); }));
    EXPECT_EQ(changed.count(), 1);
    test::tap(&page, QPoint(600, 300));
    ASSERT_TRUE(test::waitFor([&] { return !menu->isVisible(); }));
    EXPECT_FALSE(page.isDrawerOpen());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed.last()[0].toBool());

    page.openEndDrawer();
    // The right drawer ends at the page's edge: 800 - 300 = 500.
    ASSERT_TRUE(test::waitFor([&] { return detail->geometry() == QRect(500, 0, 300, 600); }));
    // A page rebuilt under its open drawer: the new body stays below the drawer.
    auto* rebuilt = new QLabel("rebuilt");
    page.setBody(rebuilt);
    QCoreApplication::processEvents();
    // childAt gives the topmost child at the point, so it tells the stacking order, which
    // isVisible() cannot.
    QWidget* under = page.childAt(650, 300);
    EXPECT_TRUE(under == detail || detail->isAncestorOf(under)) << "the drawer, not the new body, takes a tap";
}

// A red count badge of the page under a drawer: the drawer covers it (the
// bag's badges once showed through the member drawer), also when its count
// changes while the drawer is open; it shows again once the drawer closed.
TEST(KeloScaffold, a_drawer_covers_the_badges_of_the_page) {
    auto* body = new QWidget;
    auto* button = new KeloButton({.text = "Park", .badgeCount = 3}, body);
    button->move(300, 200);
    KeloScaffold page(body);
    auto* drawer = new QWidget;
    drawer->setFixedWidth(600);
    // A plain child QWidget paints no background by itself; without this the page, and the badge
    // with it, would show through.
    drawer->setAutoFillBackground(true);
    auto* own = new KeloButton({.text = "Members", .badgeCount = 2}, drawer);
    own->move(200, 300);
    page.setEndDrawer(drawer);
    test::showWindow(&page, {800, 600});
    QWidget* badge = button->badgeWidget();
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->isVisible());
    // A point of the badge's red, clear of its digits, as the page draws it.
    const auto redAt = [&page](const QWidget* b) {
        // The page is rendered anew at each call, so the colour is what ends up on top;
        // isVisible() can stay true for a widget that is covered.
        const QPoint at = b->mapTo(&page, QPoint(3, b->height() / 2));
        return page.grab().toImage().pixelColor(at).rgb() == KeloColor::danger.rgb();
    };
    EXPECT_TRUE(redAt(badge));

    page.openEndDrawer();
    // The drawer covers x from 200 to 800, and with it the button at 300.
    ASSERT_TRUE(test::waitFor([&] { return drawer->geometry() == QRect(200, 0, 600, 600); }));
    EXPECT_FALSE(redAt(badge)) << "the badge shows through the drawer";
    button->setBadgeCount(4);
    QCoreApplication::processEvents();
    EXPECT_FALSE(redAt(badge)) << "the badge's new count came up through the drawer";
    // The drawer's own badge shows over the drawer.
    QWidget* ownBadge = own->badgeWidget();
    ASSERT_NE(ownBadge, nullptr);
    EXPECT_TRUE(ownBadge->isVisible());
    EXPECT_TRUE(redAt(ownBadge));

    page.closeEndDrawer();
    ASSERT_TRUE(test::waitFor([&] { return !drawer->isVisible(); }));
    EXPECT_TRUE(redAt(badge));
}

// A page whose left edge holds a button and, below it, a list that scrolls
// by touch (as the sale's bag does), with a 200-wide left drawer.
class KeloScaffoldEdgeSwipe : public ::testing::Test {
protected:
    void SetUp() override {
        auto* body = new QWidget;
        button = new QPushButton(QStringLiteral("edge"), body);
        button->setGeometry(0, 0, 300, 100);
        QObject::connect(button, &QPushButton::clicked, body, [this] { ++clicks; });
        auto* list = new QScrollArea(body);
        list->setGeometry(0, 100, 300, 400);
        auto* column = new QWidget;
        // 2000 pixels of content in a view 400 high leave the list room to scroll, so it competes
        // with the page for a drag.
        column->setFixedSize(300, 2000);
        list->setWidget(column);
        keloTouchScroll(list);
        scroll = list->verticalScrollBar();
        page = std::make_unique<KeloScaffold>(body);
        menu = new QWidget;
        menu->setFixedWidth(200);
        page->setDrawer(menu);
        test::showWindow(page.get(), {800, 600});
    }

    // The plain pointers below serve to look at widgets in the page; the fixture deletes none of
    // them itself.
    std::unique_ptr<KeloScaffold> page;
    QPushButton* button = nullptr;
    QScrollBar* scroll = nullptr;
    QWidget* menu = nullptr;
    int clicks = 0;
};

TEST_F(KeloScaffoldEdgeSwipe, a_drag_to_the_right_from_the_left_edge_opens_the_drawer) {
    struct Case {
        const char* name;
        QPoint from, to;
        bool opens;
    };
    // Start, direction and length decide. The up and down case moves 35 to the right but 300 up,
    // so it is no swipe; the last one stops 4 pixels short of the slop.
    const Case cases[] = {
        {"from the edge over the button", {4, 50}, {200, 60}, true},
        {"from the edge over the scrolling list", {10, 300}, {220, 290}, true},
        {"from the last pixel of the edge", {KeloScaffold::edgeSwipeWidth - 1, 300}, {200, 300}, true},
        {"from beyond the edge", {KeloScaffold::edgeSwipeWidth + 10, 300}, {250, 300}, false},
        {"from the edge, but up and down", {5, 450}, {40, 150}, false},
        {"from the edge, to the left", {15, 300}, {0, 300}, false},
        {"from the edge, shorter than the slop", {5, 300}, {5 + KeloScaffold::touchSlop - 4, 300}, false},
    };
    for (const Case& c : cases) {
        test::drag(page.get(), c.from, c.to);
        if (c.opens) {
            EXPECT_TRUE(test::waitFor([&] { return menu->isVisible() && menu->geometry().left() == 0; })) << c.name;
            EXPECT_TRUE(page->isDrawerOpen()) << c.name;
            EXPECT_EQ(scroll->value(), 0) << c.name << ": the list did not scroll";
            page->closeDrawer();
            ASSERT_TRUE(test::waitFor([&] { return !menu->isVisible(); })) << c.name;
        } else {
            // There is no end state to wait for when nothing should happen, so a wrong opening
            // gets 50 ms to show up.
            test::spin(50ms);
            EXPECT_FALSE(page->isDrawerOpen()) << c.name;
        }
        EXPECT_EQ(clicks, 0) << c.name << ": a drag is no tap";
        // Each case starts from the top of the list, whatever the one before it scrolled.
        scroll->setValue(0);
    }
}

TEST_F(KeloScaffoldEdgeSwipe, a_tap_at_the_edge_is_still_a_tap_before_and_after_a_swipe) {
    // This point is inside the swipe edge and on the button, so the page may watch the press but
    // has to let the tap through.
    test::tap(page.get(), {5, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(page->isDrawerOpen());
    // After a swipe the next tap on the button counts again: the swipe left no press held.
    test::drag(page.get(), {5, 50}, {200, 50});
    ASSERT_TRUE(test::waitFor([&] { return page->isDrawerOpen(); }));
    EXPECT_EQ(clicks, 1);
    page->closeDrawer();
    // The drawer has to be gone before the next tap: 200 wide, it would lie over the button at x =
    // 5.
    ASSERT_TRUE(test::waitFor([&] { return !menu->isVisible(); }));
    test::tap(page.get(), {5, 50});
    EXPECT_EQ(clicks, 2);
}

TEST_F(KeloScaffoldEdgeSwipe, a_drag_to_the_left_over_the_open_drawer_closes_it) {
    auto* item = new QPushButton(QStringLiteral("entry"), menu);
    item->setGeometry(20, 20, 160, 80);
    int entries = 0;
    QObject::connect(item, &QPushButton::clicked, menu, [&] { ++entries; });
    struct Case {
        const char* name;
        QPoint from, to;
        bool closes;
    };
    // The first drag starts on the drawer's button, which spans x from 20 to 180. The two cases
    // that leave the drawer open come last, and the tap after the loop relies on that.
    const Case cases[] = {
        {"across the drawer's button", {150, 60}, {20, 70}, true},
        {"across the dimmed page beside it", {500, 300}, {300, 300}, true},
        {"up the drawer", {100, 500}, {110, 200}, false},
        {"to the right over the drawer", {50, 300}, {190, 300}, false},
    };
    for (const Case& c : cases) {
        // In the last case the drawer is still open from the one before, and this call leaves it
        // so.
        page->openDrawer();
        ASSERT_TRUE(test::waitFor([&] { return menu->geometry().left() == 0; })) << c.name;
        test::drag(page.get(), c.from, c.to);
        if (c.closes) {
            EXPECT_TRUE(test::waitFor([&] { return !menu->isVisible(); })) << c.name;
            EXPECT_FALSE(page->isDrawerOpen()) << c.name;
        } else {
            test::spin(50ms);
            EXPECT_TRUE(page->isDrawerOpen()) << c.name;
        }
        EXPECT_EQ(entries, 0) << c.name << ": a drag is no tap";
        EXPECT_EQ(clicks, 0) << c.name;
    }
    // A tap on the drawer's button is still one, and leaves it open.
    test::tap(item);
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(page->isDrawerOpen());
}

TEST(KeloScale, follows_the_window_against_the_design_size) {
    // The screen size is shared by the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QSize before = KeloScale::screenSize();
    QWidget window;
    KeloScale::track(&window);
    QSignalSpy changed(KeloScale::instance(), &KeloScale::changed);
    // Twice the design size of 1024 by 768, so lengths and texts double.
    window.resize(2048, 1536);
    window.show();
    // Qt holds back the resize event of a hidden widget until it is shown, so the new size is
    // known only from here on.
    QCoreApplication::processEvents();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(KeloScale::w(100), 200);
    EXPECT_EQ(KeloScale::h(100), 200);
    EXPECT_DOUBLE_EQ(KeloScale::sp(16), 32);

    // The minimum window: the height counts as at least 700, texts follow the smaller factor.
    KeloScale::setScreenSize({1024, 600});
    EXPECT_EQ(KeloScale::w(100), 100);
    // The height of 600 counts as 700, so 768 * 700 / 768 = 700. Texts take that factor too, about
    // 0.911, since the width's is 1, and 16 becomes about 14.58.
    EXPECT_EQ(KeloScale::h(768), 700);
    EXPECT_NEAR(KeloScale::sp(16), 16 * 700.0 / 768.0, 1e-9);
    KeloScale::setScreenSize(before);
}
