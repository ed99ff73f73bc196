// The pay tile and the numeric-keypad dialog frame.
#include "settlement_page_test_support.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace kelo;

namespace {

// The four bytes are alpha, red, green and blue. The leading FF makes the fill opaque, so a
// sampled pixel can equal this colour exactly, with nothing of the background mixed in.
const QColor kTileBlue = QColor::fromRgba(0xFF4787F0);
const QColor kCustomFill = QColor::fromRgba(0xFFDADEFF);

// Adds nothing to the shared settlement fixture; the tests take the page stack, the receiver and
// the screenshot helpers from it. Tiles that are only measured or painted are local variables,
// while tiles that get tapped are made on a page pushed to the stack.
class OperatorBtnTest : public test::SettlementScreenTest {};

// A small picture of one colour, as the platform tiles show theirs.
QWidget* colourPicture(const QColor& colour) {
    // It has no parent yet; the caller hands it to a tile through the spec's image.
    auto* w = new QWidget;
    // A child widget paints its palette's Window colour only with this on. Without it the parent
    // would show through and the pixel checks on the picture would see another colour.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

}  // namespace

// The 58 square stands in the middle of the 60-wide tile with one free pixel on each side, hence
// its left edge at x = 1. The sampled points below are in the tile's coordinates, not the
// square's.
TEST_F(OperatorBtnTest, a_tile_is_60_wide_with_a_58_square_its_icon_and_the_caption_below) {
    SettlementOperatorBtn tile({.icon = KeloIcon::payBalance, .iconColor = KeloColor::onPrimary,
                                .label = QStringLiteral("现金支付"), .backgroundColor = kTileBlue});
    tile.resize(tile.size());
    EXPECT_EQ(tile.width(), 60);
    EXPECT_EQ(tile.squareRect(), QRect(1, 0, 58, 58));
    EXPECT_EQ(test::pixel(&tile, {30, 4}), kTileBlue) << "the square's fill";
    // (1, 0) is the square's own top-left pixel, left out by the rounding, while (2, 2) next to it
    // is already filled. The two samples together allow only a small corner radius.
    EXPECT_NE(test::pixel(&tile, {1, 0}), kTileBlue) << "the corners are rounded";
    EXPECT_EQ(test::pixel(&tile, {2, 2}), kTileBlue);
    // Somewhere in the middle of the square the icon is drawn in white.
    const QImage img = tile.grab().toImage();
    // The loops cover the middle 36 x 36 pixels, and each comparison adds 0 or 1. The fill cannot
    // be counted by mistake: its lightness is the mean of its largest and smallest channel, (0xF0
    // + 0x47) / 2, about 155, well below 200.
    int iconPixels = 0;
    for (int y = 11; y < 47; ++y)
        for (int x = 12; x < 48; ++x) iconPixels += img.pixelColor(x, y).lightness() > 200;
    EXPECT_GT(iconPixels, 40) << "the icon shows in the square";
    EXPECT_EQ(tile.captionLines(), QStringList{QStringLiteral("现金支付")});
    // That is at least 96, although this caption fills a single line: the height does not shrink
    // with the caption.
    EXPECT_GE(tile.height(), 58 + 10 + 2 * 14) << "room for two caption lines below the gap";
}

// The square's text is counted in whole characters, not in QChars. The last case shows why: its
// characters take two QChars each, so a cut after six QChars would leave three characters instead
// of six.
TEST_F(OperatorBtnTest, without_icon_or_image_the_square_shows_the_first_six_characters) {
    struct Case {
        const char* name;
        QString label;
        QString square;
    };
    const Case cases[] = {
        {"eight characters are cut to six", QStringLiteral("储值卡转账支付方式"), QStringLiteral("储值卡转账支")},
        {"six characters stay whole", QStringLiteral("银行卡刷卡付"), QStringLiteral("银行卡刷卡付")},
        {"a short name", QStringLiteral("转账"), QStringLiteral("转账")},
        {"latin letters", QStringLiteral("Transfer"), QStringLiteral("Transf")},
        {"a character outside the basic plane counts once", QStringLiteral("𠀀𠀁𠀂𠀃𠀄𠀅𠀆"),
         QStringLiteral("𠀀𠀁𠀂𠀃𠀄𠀅")},
    };
    for (const Case& c : cases) {
        SettlementOperatorBtn tile({.label = c.label, .backgroundColor = kCustomFill});
        EXPECT_EQ(tile.squareText(), c.square) << c.name;
        // The ellipsis is taken out before the check, so a caption cut down to nothing but "…"
        // fails as well as an empty one.
        EXPECT_EQ(tile.captionLines().join(QString()).remove(QChar(0x2026)).isEmpty(), false) << c.name;
        EXPECT_EQ(test::pixel(&tile, {4, 4}), kCustomFill) << c.name;
    }
    SettlementOperatorBtn tile({.label = QStringLiteral("Transfer"), .backgroundColor = kCustomFill});
    EXPECT_EQ(tile.captionLines(), QStringList{QStringLiteral("Transfer")}) << "the caption is the whole label";
    // The square text is drawn blue.
    const QImage img = tile.grab().toImage();
    bool blue = false;
    for (int y = 20; y < 40 && !blue; ++y)
        for (int x = 4; x < 56 && !blue; ++x) {
            const QColor c = img.pixelColor(x, y);
            // The fill has a blue of 255 too, so blue alone proves nothing. Its red of 218 and
            // green of 222 fail the other two limits, while the text colour (83, 105, 248) passes
            // all three.
            blue = c.blue() > 200 && c.red() < 150 && c.green() < 150;
        }
    EXPECT_TRUE(blue) << "the label's start shows in #5369F8";
}

// Chinese text may break between characters, Latin text at its spaces. Five Chinese characters fit
// on one line, so the seven of the fourth case leave two for the second. In "Scan to Pay" the
// space at the break ends up in neither line.
TEST_F(OperatorBtnTest, captions_break_between_words_not_inside_one) {
    struct Case {
        QString label;
        QStringList lines;
    };
    const Case cases[] = {
        {QStringLiteral("出示收款码"), {QStringLiteral("出示收款码")}},
        {QStringLiteral("预付卡支付"), {QStringLiteral("预付卡支付")}},
        {QStringLiteral("银行卡转账"), {QStringLiteral("银行卡转账")}},
        {QStringLiteral("银行卡转账支付"), {QStringLiteral("银行卡转账"), QStringLiteral("支付")}},
        {QStringLiteral("Scan to Pay"), {QStringLiteral("Scan to"), QStringLiteral("Pay")}},
        {QStringLiteral("Prepaid Card"), {QStringLiteral("Prepaid"), QStringLiteral("Card")}},
    };
    for (const Case& c : cases) {
        SettlementOperatorBtn tile({.label = c.label, .backgroundColor = kCustomFill});
        EXPECT_EQ(tile.captionLines(), c.lines) << c.label.toStdString();
    }
}

// Every caption line stays within the tile: a word wider than the tile is
// cut with "…" on its own line too, not cut off at the tile's edges.
TEST_F(OperatorBtnTest, a_long_caption_takes_two_lines_and_ends_with_an_ellipsis) {
    struct Case {
        QString label;
        QList<bool> cut;  // per line: ends with "…"
    };
    // A word that is too wide is cut on its own line and the next word still starts the second
    // one, which is how {true, true} comes about. A single wide word gives one cut line; it is not
    // carried on to a second.
    const Case cases[] = {
        {QStringLiteral("Bank Transfer From The Customer Account"), {false, true}},
        {QStringLiteral("Bankueberweisung Kunde"), {true, false}},
        {QStringLiteral("Bankueberweisung Kundenkonto"), {true, true}},
        {QStringLiteral("Bankueberweisung"), {true}},
    };
    // The same font the tile uses for its caption, or the widths measured here would say nothing
    // about the painted lines. The F variant returns fractions of a pixel, so a line slightly over
    // 60 is not rounded into passing.
    const QFontMetricsF metrics(SettlementOperatorBtn::captionFont());
    for (const Case& c : cases) {
        SettlementOperatorBtn tile({.label = c.label, .backgroundColor = kCustomFill});
        const QStringList lines = tile.captionLines();
        // Must stop the test on a mismatch, since the loop below uses the index of a line to read
        // c.cut.
        ASSERT_EQ(lines.size(), c.cut.size()) << c.label.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].endsWith(QChar(0x2026)), c.cut[i]) << c.label.toStdString() << " line " << i;
            EXPECT_LE(metrics.horizontalAdvance(lines[i]), 60.0) << lines[i].toStdString();
        }
        // As painted, too: the layout check sees a line reaching past the tile.
        tile.show();
        EXPECT_TRUE(test::layoutClean(&tile)) << c.label.toStdString();
    }
}

// The spec carries both an icon and an image, so this also settles which of them wins: the image
// takes the square's place, at the square's own rectangle.
TEST_F(OperatorBtnTest, a_tile_with_an_image_shows_the_image_instead_of_the_square_and_keeps_its_caption) {
    const QColor picture(0xFF, 0xC3, 0x00);
    SettlementOperatorBtn tile({.icon = KeloIcon::payBalance, .iconColor = Qt::white, .label = QStringLiteral("美团核销"),
                                .backgroundColor = kTileBlue, .image = colourPicture(picture)});
    tile.show();
    QCoreApplication::processEvents();
    ASSERT_NE(tile.image(), nullptr);
    EXPECT_EQ(tile.image()->geometry(), QRect(1, 0, 58, 58));
    // These are the places where a square painted over the image would give itself away: its fill
    // near the top, the icon in the middle, and the edge of a rounded corner.
    for (QPoint at : {QPoint(30, 4), QPoint(30, 30), QPoint(2, 1)})
        EXPECT_EQ(test::pixel(&tile, at), picture) << "no square and no icon over the image at " << at.x() << ',' << at.y();
    EXPECT_EQ(tile.captionLines(), QStringList{QStringLiteral("美团核销")});
}

// The counter is read after each tap and must go from 1 to 2, so a tap that ran the action twice
// would show at once.
TEST_F(OperatorBtnTest, a_tap_anywhere_on_the_tile_runs_its_action_once) {
    int taps = 0;
    auto* tile = new SettlementOperatorBtn({.label = QStringLiteral("现金"), .backgroundColor = kTileBlue,
                                            .onTap = [&] { ++taps; }});
    auto* page = new QWidget;
    tile->setParent(page);
    tile->move(100, 100);
    stack.pushPage(page);
    test::flushDeletes();
    test::tap(tile, {30, 20});
    EXPECT_EQ(taps, 1) << "the square";
    // Measured from the bottom edge, because the height depends on the caption. With a height of
    // at least 96 the point lies at y = 88 or lower, well below the square that ends at 58.
    test::tap(tile, {30, tile->height() - 8});
    EXPECT_EQ(taps, 2) << "the caption";
}

// Tiles shown by key: a kept tile takes its new caption and tap and keeps
// its picture; a tap that brings the next tiles (its answer shows them while
// it runs) runs whole, with what it held when the finger let go.
TEST_F(OperatorBtnTest, tiles_by_key_take_their_new_caption_and_tap_in_place) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    KeloKeyedChildren keyed(row);
    QStringList paid;
    QList<SettlementOperatorBtnSpec> specs;
    // Declared ahead of specOf because a tile's action calls it, and assigned only further down.
    // The lambdas capture it by reference, so by the time a tap runs they find the assigned
    // function.
    std::function<void(const QStringList&)> show;
    const auto specOf = [&](const QString& name) {
        // Each call makes a new picture, so a tile that swapped its image on an update would be
        // caught by the comparison with the first picture below.
        return SettlementOperatorBtnSpec{.label = name, .backgroundColor = kCustomFill, .image = colourPicture(Qt::red),
                                         .onTap = [&, name] {
                                             // The answer the tap brings: the list again, renamed.
                                             show({name + u'2'});
                                             // Runs after show() has already cleared specs and
                                             // given this very tile a new action. Reading `name`
                                             // here works only if the running closure is still
                                             // alive; an action dropped at the moment of its
                                             // replacement would break on this line.
                                             paid << name;
                                         }};
    };
    QList<SettlementOperatorBtn*> tiles;
    show = [&](const QStringList& names) {
        specs.clear();
        for (const QString& n : names) specs << specOf(n);
        // The key is the same whatever the name, so a renamed method counts as the same tile. The
        // list repeats that key for each name; this test shows one name at a time, which keeps the
        // key unique.
        tiles = SettlementOperatorBtn::showTiles(keyed, QStringList(names.size(), QStringLiteral("custom:1")), specs, page);
    };
    show({QStringLiteral("转账")});
    stack.pushPage(page);
    test::flushDeletes();
    ASSERT_EQ(tiles.size(), 1);
    // A QPointer turns null when its object is destroyed. A plain pointer could not tell a kept
    // tile from a new one made at the same address.
    QPointer<SettlementOperatorBtn> tile = tiles.first();
    QPointer<QWidget> picture = tile->image();
    show({QStringLiteral("支票")});
    // Pending deletes have to run before the check, or a tile that was replaced and only marked
    // for deletion would still look alive.
    test::flushDeletes();
    ASSERT_TRUE(tile) << "the tile of a key that stays was made anew";
    EXPECT_EQ(tiles.first(), tile.data());
    EXPECT_EQ(tile->label(), QStringLiteral("支票"));
    EXPECT_TRUE(picture && tile->image() == picture.data()) << "the kept tile keeps its picture";
    // The tap first calls show() with "支票2", which renames the tile, and only then notes "支票". So
    // the label is already one step ahead of the payment when both are read.
    test::tap(tile);
    EXPECT_EQ(paid, QStringList{QStringLiteral("支票")}) << "the new tap, run whole";
    EXPECT_EQ(tile->label(), QStringLiteral("支票2"));
    clickLockRelease();
    test::tap(tile);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(paid, (QStringList{QStringLiteral("支票"), QStringLiteral("支票2")}));
}

TEST_F(OperatorBtnTest, screenshot_of_a_row_of_tiles) {
    shootWidget(QStringLiteral("operator_tiles"), [] {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        // The same gap the payment panel keeps between its tiles.
        h->setSpacing(26);
        // The last tile's name is not one of the translated texts, so it is chosen by the language
        // in force when this function runs; the other captions follow it through t().
        const bool en = LocaleSettings::instance().currentLocale() == AppLocale::en;
        h->addWidget(new SettlementOperatorBtn({.icon = KeloIcon::scanPay, .iconColor = KeloColor::onPrimary,
                                                .label = t().settlement.payment.scanPay, .backgroundColor = kTileBlue}));
        h->addWidget(new SettlementOperatorBtn({.icon = KeloIcon::payQr, .iconColor = KeloColor::onPrimary,
                                                .label = t().settlement.payment.showPayCode, .backgroundColor = kTileBlue}));
        h->addWidget(new SettlementOperatorBtn({.icon = KeloIcon::payBalance, .iconColor = KeloColor::onPrimary,
                                                .label = t().settlement.payment.cashPay, .backgroundColor = kTileBlue}));
        h->addWidget(new SettlementOperatorBtn({.label = en ? QStringLiteral("Bank transfer") : QStringLiteral("银行转账付款方式"),
                                                .backgroundColor = kCustomFill}));
        return row;
    });
}

TEST_F(OperatorBtnTest, the_keypad_frame_has_its_sizes_and_its_buttons_at_the_row_ends) {
    auto* dialog = new KeypadDialogLayout({.title = QStringLiteral("改价"), .height = 500});
    KeloNavigator::showDialog(stack.currentPage(), dialog);
    QCoreApplication::processEvents();
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(dialog->width(), 494);
    KeloNumericKeypad* keypad = dialog->keypad();
    EXPECT_EQ(keypad->size(), QSize(446, 282));
    EXPECT_EQ(keypad->keys().size(), 12);
    // Three columns of 148 make 444 and four rows of 70 make 280, which leaves two pixels over in
    // each direction of the 446 x 282 keypad.
    EXPECT_EQ(keypad->cellSize(), QSizeF(148, 70));
    EXPECT_NE(keypad->keyFor(QStringLiteral(".")), nullptr);
    // The keypad and the buttons may have different parents, so their positions are brought into
    // the dialog's coordinates before they are compared.
    const QRect pad(keypad->mapTo(dialog, QPoint()), keypad->size());
    const QRect cancel(dialog->cancelButton()->mapTo(dialog, QPoint()), dialog->cancelButton()->size());
    const QRect confirm(dialog->confirmButton()->mapTo(dialog, QPoint()), dialog->confirmButton()->size());
    EXPECT_EQ(cancel.size(), QSize(216, 44));
    EXPECT_EQ(confirm.size(), QSize(216, 44));
    // Two buttons of 216 take 432 of the keypad's 446, so 14 pixels remain between them when each
    // stands flush with its end of the row.
    EXPECT_EQ(cancel.left(), pad.left()) << "Cancel at the row's left end";
    EXPECT_EQ(confirm.right(), pad.right()) << "Confirm at the row's right end";
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The 5 is what centring
    // leaves above a 44-high button in a 54-high row: (54 - 44) / 2.
    EXPECT_EQ(cancel.top(), pad.bottom() + 1 + 20 + 5) << "20 below the keypad, centred in a 54-high row";
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("取消"));
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("确定"));
}

// The point's cell goes to the delete key, so ten digits and one double key still fill the twelve
// cells of the grid.
TEST_F(OperatorBtnTest, an_integer_only_keypad_has_eleven_keys_without_the_point) {
    auto* dialog = new KeypadDialogLayout({.title = QStringLiteral("积分"), .height = 500, .noDot = true});
    KeloNavigator::showDialog(stack.currentPage(), dialog);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->keypad()->keys().size(), 11);
    EXPECT_EQ(dialog->keypad()->keyFor(QStringLiteral(".")), nullptr);
    EXPECT_EQ(dialog->keypad()->keyFor(KeloKeyText::del)->width(), dialog->keypad()->keyFor(QStringLiteral("0"))->width() * 2)
        << "a double-width delete";
}

TEST_F(OperatorBtnTest, a_disabled_keypad_ignores_keys_while_cancel_and_confirm_still_work) {
    int confirms = 0;
    QStringList keys;
    auto* dialog = new KeypadDialogLayout(
        {.title = QStringLiteral("预付卡"), .height = 500, .onConfirm = [&] { ++confirms; }, .keypadDisabled = true});
    QObject::connect(dialog, &KeypadDialogLayout::key, &receiver, [&](const QString& k, KeloKeyboardKeyType) { keys << k; });
    // Holds two facts: the optional tells whether the dialog has closed at all, and the QVariant
    // inside tells whether it closed with a result. A plain QVariant could not tell "still open"
    // from "closed by Cancel".
    std::optional<QVariant> closed;
    KeloNavigator::showDialog(stack.currentPage(), dialog).then(&receiver, [&](const QVariant& v) { closed = v; });
    QCoreApplication::processEvents();
    // One key of each sort, a digit, the point and delete, since each could be let through on its
    // own.
    for (const QString& k : {QStringLiteral("1"), QStringLiteral("."), KeloKeyText::del}) test::tap(dialog->keypad()->keyFor(k));
    EXPECT_TRUE(keys.isEmpty());
    test::tap(dialog->confirmButton());
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(stack.dialogCount(), 1) << "a confirm that does not close leaves the dialog open";
    // The same open dialog is switched over, which shows that the earlier silence came from the
    // flag and not from a missing connection.
    dialog->setKeypadDisabled(false);
    test::tap(dialog->keypad()->keyFor(QStringLiteral("7")));
    EXPECT_EQ(keys, QStringList{QStringLiteral("7")});
    test::tap(dialog->cancelButton());
    EXPECT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_FALSE(closed->isValid()) << "Cancel closes without a result";
    EXPECT_EQ(stack.dialogCount(), 0);
}

TEST_F(OperatorBtnTest, screenshot_of_the_keypad_frame) {
    shootBothLanguages(QStringLiteral("keypad_frame"), [&] {
        // The content and the title are made inside the lambda, so the texts are read in the
        // language that is set when it runs.
        auto* content = keloLabel(QStringLiteral("0.00"), 20, 600, KeloColor::text, nullptr);
        auto* dialog = new KeypadDialogLayout({.title = t().settlement.discount.change, .height = 500, .content = content});
        KeloNavigator::showDialog(stack.currentPage(), dialog);
    });
}
