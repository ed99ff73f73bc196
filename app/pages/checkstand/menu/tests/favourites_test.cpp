// The favourites selector: reading, editing and storing the favourite ids,
// its search, and the dialog from the Add Favorites cell to the saved
// Favourites category.
#include "pages/checkstand/menu/components/favourites/popular_goods_selector_dialog.h"
#include "pages/checkstand/menu/components/goods_list/goods_list.h"
#include "pages/checkstand/menu/menu_sale_ops.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_text_field.h"
#include "menu_test_support.h"
#include "support/cashier.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace menu_test {
namespace {

QList<GoodsListStruct> offered() {
    GoodsListStruct tea = tileGoods(12, u"奶茶"_s, 12);
    tea.goodsCodes = QList<QString>{u"NC-0012"_s};
    GoodsListStruct green = tileGoods(5, u"绿茶"_s, 8);
    GoodsListStruct coffee = tileGoods(7, u"Coffee 拿铁"_s, 18);
    coffee.hasSpec = 1;
    coffee.productSns = QList<QString>{u"6901234567890"_s};
    return {tea, green, coffee};
}

QList<qint64> idsOf(const QList<GoodsListStruct>& goods) {
    QList<qint64> out;
    for (const GoodsListStruct& g : goods) out << g.id;
    return out;
}

TEST(PopularGoodsSelection, stored_text_edits_and_what_is_saved) {
    struct Case {
        QString stored;
        QList<qint64> shown;  // the right-hand list
        QString saved;        // stored again without edits
    };
    const Case cases[] = {
        {u"12,abc,0,5"_s, {12, 5}, u"12,5"_s},
        {u""_s, {}, u""_s},
        {u"999,7"_s, {7}, u"7,999"_s},  // a goods of the other channel stays stored
    };
    for (const Case& c : cases) {
        PopularGoodsSelection s;
        s.init(c.stored, offered());
        EXPECT_EQ(idsOf(s.selected()), c.shown) << c.stored.toStdString();
        EXPECT_EQ(s.storedText(), c.saved) << c.stored.toStdString();
    }

    PopularGoodsSelection s;
    s.init(u"12,5"_s, offered());
    s.select(offered()[0]);  // selected already: taken out
    EXPECT_EQ(idsOf(s.selected()), (QList<qint64>{5}));
    s.select(offered()[2]);
    s.select(offered()[0]);
    EXPECT_EQ(idsOf(s.selected()), (QList<qint64>{5, 7, 12}));
    EXPECT_FALSE(s.upStick(0));  // the first row is the top already
    EXPECT_EQ(idsOf(s.selected()), (QList<qint64>{5, 7, 12}));
    EXPECT_TRUE(s.upStick(2));
    EXPECT_EQ(idsOf(s.selected()), (QList<qint64>{12, 5, 7}));
    s.drag(2, 0);
    EXPECT_EQ(idsOf(s.selected()), (QList<qint64>{5, 7, 12}));
    s.drag(9, 0);  // past the end: the last place
    EXPECT_EQ(s.storedText(), u"7,12,5"_s);
}

TEST(PopularGoodsSelection, search_finds_initials_codes_and_barcodes_in_menu_order) {
    PopularGoodsSelection s;
    s.init({}, offered());
    const std::pair<QString, QList<qint64>> cases[] = {
        {u"nc"_s, {12}},      {u"cha"_s, {12, 5}},   {u"0012"_s, {12}},     {u"4567"_s, {7}},
        {u"coffee"_s, {7}},   {u"Coffee"_s, {7}},    {u"茶"_s, {12, 5}},     {u"xyz"_s, {}},
        {u""_s, {12, 5, 7}},  {u"(.*"_s, {}},
    };
    for (const auto& [text, ids] : cases) {
        s.search(text);
        EXPECT_EQ(idsOf(s.shown()), ids) << text.toStdString();
    }
    // The same text again does nothing.
    s.search(u"nc"_s);
    EXPECT_FALSE(s.search(u"nc"_s));
}

class FavouritesDialog : public MenuPageTest {
protected:
    // Opens the selector from the menu page and waits for its left rows.
    PopularGoodsSelectorDialog* openSelector(CheckStandMenu* page, qsizetype leftRows) {
        openPopularGoodsSelector(page, false);
        PopularGoodsSelectorDialog* dialog = nullptr;
        EXPECT_TRUE(test::waitFor([&] {
            dialog = qobject_cast<PopularGoodsSelectorDialog*>(navigator->topRoute());
            return dialog && dialog->leftRows().size() == leftRows;
        }));
        return dialog;
    }
};

TEST_F(FavouritesDialog, the_add_favorites_cell_opens_it_and_confirm_stores_and_shows_favourites) {
    QList<GoodsListStruct> goods = offered();
    serveMenu(goods, {category(1, u"饮品"_s, {12, 5, 7})});
    cash().popularGoodsCate = 1;
    ASSERT_TRUE(prefs->setString(u"KELO_POPULAR_GOODS12"_s, u"5,999"_s).ok());
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    GoodsListWrapper* grid = page->goodsList()->grid();
    ASSERT_EQ(sale()->currentCateId, -999);
    ASSERT_TRUE(grid->newButton());
    test::tap(grid->viewport(), grid->newButton()->geometry().center());
    auto* dialog = qobject_cast<PopularGoodsSelectorDialog*>(navigator->topRoute());
    ASSERT_TRUE(test::waitFor([&] {
        dialog = qobject_cast<PopularGoodsSelectorDialog*>(navigator->topRoute());
        return dialog && dialog->leftRows().size() == 3;
    }));
    ASSERT_EQ(dialog->rightRows().size(), 1);
    checkBothLanguages(u"favourites_selector"_s);

    // Pinning the first row says so and changes nothing.
    dialog->goodsUpStick(0);
    EXPECT_EQ(navigator->overlay()->toastText(), u"已经置顶了~"_s);
    // Tap the tea on the left: it joins the right.
    test::tap(dialog->leftRows()[0]);
    ASSERT_TRUE(test::waitFor([&] { return dialog->rightRows().size() == 2; }));
    dialog->goodsUpStick(1);
    EXPECT_EQ(idsOf(dialog->selection().selected()), (QList<qint64>{12, 5}));
    dialog->save();
    test::flushDeletes();
    EXPECT_EQ(prefs->getString(u"KELO_POPULAR_GOODS12"_s).value_or(QString()), u"12,5,999"_s);
    EXPECT_EQ(sale()->popularGoodsIds, (QList<qint64>{12, 5, 999}));
    EXPECT_EQ(sale()->currentCateId, -999);
    ASSERT_TRUE(test::waitFor([&] { return grid->goodsCount() == 2 && grid->tileAt(0); }));
    EXPECT_EQ(grid->tileAt(0)->goods().id, 12);
}

TEST_F(FavouritesDialog, opened_from_settings_it_leaves_the_category_and_cancel_keeps_everything) {
    serveMenu(offered(), {category(1, u"饮品"_s, {12, 5, 7})});
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    const qint64 cate = sale()->currentCateId;
    openPopularGoodsSelector(page, false);
    PopularGoodsSelectorDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        dialog = qobject_cast<PopularGoodsSelectorDialog*>(navigator->topRoute());
        return dialog && dialog->leftRows().size() == 3;
    }));
    EXPECT_TRUE(dialog->showsEmptyRight());
    dialog->goodsSelect(offered()[1]);
    dialog->save();
    test::flushDeletes();
    EXPECT_EQ(prefs->getString(u"KELO_POPULAR_GOODS12"_s).value_or(QString()), u"5"_s);
    EXPECT_EQ(sale()->currentCateId, cate);

    openPopularGoodsSelector(page, true);
    ASSERT_TRUE(test::waitFor([&] {
        dialog = qobject_cast<PopularGoodsSelectorDialog*>(navigator->topRoute());
        return dialog && dialog->rightRows().size() == 1;
    }));
    dialog->goodsSelect(offered()[0]);
    KeloNavigator::pop(dialog);  // Cancel
    test::flushDeletes();
    EXPECT_EQ(prefs->getString(u"KELO_POPULAR_GOODS12"_s).value_or(QString()), u"5"_s);
    EXPECT_EQ(sale()->popularGoodsIds, (QList<qint64>{5}));
    EXPECT_EQ(sale()->currentCateId, cate);
}

// A pick redraws only the rows it changed: the other rows on the left and
// the rows already on the right stay the same widgets.
TEST_F(FavouritesDialog, a_pick_keeps_the_rows_it_does_not_change) {
    serveMenu(offered(), {category(1, u"饮品"_s, {12, 5, 7})});
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    PopularGoodsSelectorDialog* dialog = openSelector(page, 3);
    ASSERT_TRUE(dialog);
    QPointer<PopularGoodsItem> second = dialog->leftRows()[1];
    QPointer<PopularGoodsItem> third = dialog->leftRows()[2];
    dialog->goodsSelect(dialog->leftRows()[0]->goods());
    test::flushDeletes();
    ASSERT_TRUE(second && third) << "the rows not picked stay";
    EXPECT_EQ(dialog->leftRows()[1], second.data());
    EXPECT_EQ(dialog->leftRows()[2], third.data());
    ASSERT_EQ(dialog->rightRows().size(), 1);
    QPointer<PopularGoodsItem> firstPick = dialog->rightRows()[0];
    dialog->goodsSelect(third->goods());
    test::flushDeletes();
    ASSERT_EQ(dialog->rightRows().size(), 2);
    EXPECT_TRUE(firstPick) << "the first pick's row stays on the right";
    EXPECT_EQ(dialog->rightRows()[0], firstPick.data());
    EXPECT_TRUE(second) << "the row between stays";
    KeloNavigator::pop(dialog);
    test::flushDeletes();
}


// The scroll bar of the list `row` is in.
QScrollBar* barOf(QWidget* row) {
    for (QWidget* w = row; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area->verticalScrollBar();
    return nullptr;
}

// The first row of `rows` wholly inside its list's view.
PopularGoodsItem* rowInView(const QList<PopularGoodsItem*>& rows) {
    for (PopularGoodsItem* row : rows) {
        QWidget* view = row->parentWidget()->parentWidget();
        const QRect at(row->mapTo(view, QPoint(0, 0)), row->size());
        if (view->rect().contains(at) && at.top() > 0) return row;
    }
    return nullptr;
}

// A cashier with many goods: both lists scrolled down keep their place
// across a pick on the left and a pin on the right, and the search field
// takes every letter while its search runs between the keys, both lists
// change with a pick and the language changes.
TEST_F(FavouritesDialog, the_lists_keep_their_place_and_the_search_every_key_while_rows_change) {
    QList<GoodsListStruct> goods;
    QList<qint64> ids;
    QStringList stored;
    for (int i = 1; i <= 24; ++i) {
        goods << tileGoods(100 + i, (i % 2 ? u"奶茶%1"_s : u"咖啡%1"_s).arg(i), 10 + i);
        ids << 100 + i;
        if (i <= 14) stored << QString::number(100 + i);
    }
    serveMenu(goods, {category(1, u"饮品"_s, ids)});
    ASSERT_TRUE(prefs->setString(u"KELO_POPULAR_GOODS12"_s, stored.join(u',')).ok());
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    PopularGoodsSelectorDialog* dialog = openSelector(page, 24);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->rightRows().size(), 14);
    test::spin(std::chrono::milliseconds(300));  // the dialog's entrance
    test::settleInput();

    // The left list: a row tapped once scrolled down.
    QScrollBar* left = barOf(dialog->leftRows().first());
    ASSERT_NE(left, nullptr);
    ASSERT_GT(left->maximum(), 400);
    QPointer<PopularGoodsItem> picked;
    const test::Scrolled leftScrolled = test::scrollThenReload(left, 400, [&] {
        picked = rowInView(dialog->leftRows());
        ASSERT_TRUE(picked);
        test::tapThroughWindow(picked);
    }, [&] { return dialog->rightRows().size() != 14; });
    ASSERT_TRUE(leftScrolled.arrived) << "the tap picked nothing";
    EXPECT_EQ(leftScrolled.after, 400) << "the left list jumped";

    // The right list: the pin of a row scrolled to.
    QScrollBar* right = barOf(dialog->rightRows().first());
    ASSERT_NE(right, nullptr);
    ASSERT_GT(right->maximum(), 200);
    qint64 pinned = 0;
    const test::Scrolled rightScrolled = test::scrollThenReload(right, 200, [&] {
        PopularGoodsItem* row = rowInView(dialog->rightRows());
        ASSERT_NE(row, nullptr);
        pinned = row->goods().id;
        QWidget* top = row->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, row->mapTo(top, row->pinRect().center()));
    }, [&] { return !dialog->selection().selected().isEmpty() && dialog->selection().selected().first().id == pinned; });
    ASSERT_TRUE(rightScrolled.arrived) << "the pin moved nothing";
    EXPECT_EQ(rightScrolled.after, 200) << "the right list jumped";

    // "cha" typed: the search of "c" runs, a pick changes both lists, then English.
    const qsizetype chosen = dialog->rightRows().size();
    const std::function<void()> between[] = {
        [&] { ASSERT_TRUE(test::waitFor([&] { return dialog->leftRows().size() == 12; })) << "the search of c"; },
        [&] {
            PopularGoodsItem* row = rowInView(dialog->leftRows());
            ASSERT_NE(row, nullptr);
            dialog->goodsSelect(row->goods());
            ASSERT_NE(dialog->rightRows().size(), chosen);
        },
        [&] { LocaleSettings::instance().setLocale(AppLocale::en); },
    };
    const test::Typed typed = test::typeWhileBusy(dialog->searchField(), u"cha"_s, [&](int key) { between[key](); });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(dialog->searchField()->text(), u"cha"_s);
    ASSERT_TRUE(test::waitFor([&] { return dialog->selection().shown().size() == 12; }));
    for (const GoodsListStruct& g : dialog->selection().shown()) EXPECT_TRUE(g.name.startsWith(u"奶茶"_s)) << g.name.toStdString();
    KeloNavigator::pop(dialog);
    test::flushDeletes();
}

}  // namespace
}  // namespace menu_test
