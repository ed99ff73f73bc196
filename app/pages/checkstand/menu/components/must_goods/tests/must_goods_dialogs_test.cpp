// The required-items dialogs over a sale state of its own: the header's
// counts under both rules (rule 1 counts the listed goods together, as the
// plan's check does), the tiles in required-items mode whose steppers fill
// the bag while the list stays open, the warning's two roads, and
// screenshots.
#include "../../goods_add/tests/goods_dialog_test_support.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/checkstand/menu/components/must_goods/must_goods_dialogs.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "support/cashier.h"

#include <QScrollArea>
#include <QScrollBar>

namespace goods_dialog_test {
namespace {

GoodsListStruct planGoods(qint64 id, const QString& name, qint64 number, qint64 mustAllNum = 1) {
    GoodsListStruct g;
    g.id = id;
    g.name = name;
    g.unit = QStringLiteral("份");
    g.minPrice = 2;
    g.stock = Number(qint64(99));
    g.number = number;
    g.mustAllNum = mustAllNum;
    return g;
}

GetStoreMustPlanResp plan(qint64 rule, qint64 type, qint64 num) {
    GetStoreMustPlanResp p;
    p.planId = 3;
    p.mustRule = rule;
    p.mustType = type;
    p.mustNum = num;
    return p;
}

TEST(MustGoodsCounts, rule_one_counts_the_listed_goods_together) {
    struct Case {
        const char* name;
        GetStoreMustPlanResp plan;
        QList<qint64> numbers;
        qint64 guests;
        qint64 selected, needed;
    };
    const Case cases[] = {
        {"1 and 1 against a fixed 2 is complete", plan(1, 1, 2), {1, 1}, 1, 2, 2},
        {"per guest at a desk of 4", plan(1, 0, 1), {1}, 4, 1, 4},
        {"per guest without a desk", plan(1, 0, 1), {0}, 1, 0, 1},
        {"no goods listed", plan(1, 1, 2), {}, 1, 0, 2},
        {"rule 0 counts nothing here", plan(0, 1, 2), {3}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        QList<GoodsListStruct> goods;
        for (qint64 n : c.numbers) goods << planGoods(goods.size() + 1, QStringLiteral("茶位"), n);
        const MustGoodsCounts counts = mustGoodsCounts(c.plan, goods, c.guests);
        EXPECT_EQ(counts.selected, c.selected) << c.name;
        EXPECT_EQ(counts.needed, c.needed) << c.name;
    }
}

class MustGoodsDialogTest : public GoodsDialogTest {
protected:
    void setPlan(const GetStoreMustPlanResp& p, const QList<GoodsListStruct>& goods) {
        scope.read(mustPlanRpProvider)->setState(p);
        scope.read(mustPlanGoodsListProvider)->set(goods);
    }
    MustGoodsListDialog* openList() {
        showMustGoodsListDialog(page());
        auto* d = topDialog<MustGoodsListDialog>();
        EXPECT_NE(d, nullptr);
        return d;
    }
};

TEST_F(MustGoodsDialogTest, the_header_follows_the_rule_and_the_bag) {
    setPlan(plan(1, 1, 2), {planGoods(1, QStringLiteral("茶位"), 1), planGoods(2, QStringLiteral("纸巾"), 0)});
    MustGoodsListDialog* d = openList();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(860, 560));
    EXPECT_TRUE(d->headerText().contains(t().checkstand.mustGoodsList.remaining(1).toHtmlEscaped())) << d->headerText().toStdString();
    ASSERT_EQ(d->tiles().size(), 2);
    EXPECT_EQ(d->tiles().first()->tileRect().width(), MustGoodsListDialog::tileWidth);
    // The bag's next count reaches the dialog.
    scope.read(mustPlanGoodsListProvider)->set({planGoods(1, QStringLiteral("茶位"), 1), planGoods(2, QStringLiteral("纸巾"), 1)});
    EXPECT_TRUE(d->headerText().contains(t().checkstand.mustGoodsList.completed));
    navigator->pop();
    test::flushDeletes();

    setPlan(plan(0, 1, 0), {planGoods(1, QStringLiteral("茶位"), 0, 2)});
    d = openList();
    EXPECT_EQ(d->headerText(), t().checkstand.mustGoodsList.confirmInfo.toHtmlEscaped());
}

TEST_F(MustGoodsDialogTest, a_tile_stepper_puts_the_goods_into_the_bag_and_cancel_keeps_it) {
    configure(plainGoods(1, QStringLiteral("茶位"), 2));
    setPlan(plan(0, 1, 0), {planGoods(1, QStringLiteral("茶位"), 0, 2)});
    MustGoodsListDialog* d = openList();
    ASSERT_EQ(d->tiles().size(), 1);
    auto* stepper = qobject_cast<KeloAddAndMinus*>(d->tiles().first()->requiredControl());
    ASSERT_NE(stepper, nullptr);
    test::tap(stepper->plusButton());
    ASSERT_TRUE(test::waitFor([&] { return menu.cartInfo().list.size() == 1; }));
    EXPECT_EQ(navigator->dialogCount(), 1) << "the list stays open";
    test::tap(d->footer()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; }));
    EXPECT_EQ(menu.cartInfo().list.size(), 1);
}

// The list keeps its tiles across the bag's changes: the tile stays, and
// once its count shows, the stepper under the finger stays for the next taps.
TEST_F(MustGoodsDialogTest, repeated_plus_taps_keep_the_tile_and_its_stepper) {
    configure(plainGoods(1, QStringLiteral("茶位"), 2));
    setPlan(plan(0, 1, 0), {planGoods(1, QStringLiteral("茶位"), 0, 2)});
    MustGoodsListDialog* d = openList();
    ASSERT_EQ(d->tiles().size(), 1);
    QPointer<GoodsItem> tile = d->tiles().first();
    test::tap(qobject_cast<KeloAddAndMinus*>(tile->requiredControl())->plusButton());
    ASSERT_TRUE(test::waitFor([&] { return menu.cartInfo().list.size() == 1; }));
    scope.read(mustPlanGoodsListProvider)->set({planGoods(1, QStringLiteral("茶位"), 1, 2)});
    test::flushDeletes();
    ASSERT_TRUE(tile) << "the tile stays across the bag's change";
    QPointer<KeloAddAndMinus> stepper = qobject_cast<KeloAddAndMinus*>(tile->requiredControl());
    ASSERT_TRUE(stepper);
    for (int pieces = 2; pieces <= 3; ++pieces) {
        test::tap(stepper->plusButton());
        scope.read(mustPlanGoodsListProvider)->set({planGoods(1, QStringLiteral("茶位"), pieces, 2)});
        test::flushDeletes();
        ASSERT_TRUE(tile && stepper) << pieces << ": the tile and its stepper stay";
        EXPECT_EQ(d->tiles(), QList<GoodsItem*>{tile.data()});
        EXPECT_EQ(stepper->shownValue(), QString::number(pieces));
    }
}

// A plan of many goods, the list scrolled down to them: a plus tapped on a
// tile there changes the bag, and the plan's counts come back with it; the
// list stays where it was and every tile is the same widget. A new language
// leaves it where it was too.
TEST_F(MustGoodsDialogTest, the_list_keeps_its_place_and_tiles_while_the_bag_and_the_counts_change) {
    QList<GoodsListStruct> goods;
    for (int i = 1; i <= 12; ++i) {
        goods << planGoods(i, QStringLiteral("茶位%1").arg(i), 0, 1);
        menu.setGoodsDetail(menu.channel(), plainGoods(i, QStringLiteral("茶位%1").arg(i), 2));
    }
    setPlan(plan(0, 1, 0), goods);
    MustGoodsListDialog* d = openList();
    ASSERT_EQ(d->tiles().size(), 12);
    test::spin(300ms);  // the dialog's entrance
    test::settleInput();
    // The list's own (the alert keeps a message view of its own, hidden).
    auto* scroll = d->findChild<QScrollArea*>(QStringLiteral("mustGoodsScroll"));
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    QList<QPointer<GoodsItem>> tiles;
    for (GoodsItem* tile : d->tiles()) tiles << tile;
    qint64 tapped = 0;
    const test::Scrolled scrolled = test::scrollThenReload(bar, 200, [&] {
        // The first tile wholly in view once scrolled.
        GoodsItem* inView = nullptr;
        for (GoodsItem* tile : d->tiles()) {
            const QRect at(tile->mapTo(scroll->viewport(), QPoint(0, 0)), tile->size());
            if (!inView && at.top() > 0 && scroll->viewport()->rect().contains(at)) inView = tile;
        }
        ASSERT_NE(inView, nullptr);
        tapped = inView->goods().id;
        auto* stepper = qobject_cast<KeloAddAndMinus*>(inView->requiredControl());
        ASSERT_NE(stepper, nullptr);
        test::tapThroughWindow(stepper->plusButton());
        ASSERT_TRUE(test::waitFor([&] { return menu.cartInfo().list.size() == 1; })) << "the plus added nothing";
        // The plan counts the bag again.
        QList<GoodsListStruct> counted = goods;
        for (GoodsListStruct& g : counted)
            if (g.id == tapped) g.number = 1;
        scope.read(mustPlanGoodsListProvider)->set(counted);
    }, [&] { return d->tiles().size() == 12; });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.before, 200);
    EXPECT_EQ(scrolled.after, 200) << "the list jumped";
    for (const QPointer<GoodsItem>& tile : tiles) EXPECT_TRUE(tile) << "a tile was made anew";
    for (GoodsItem* tile : d->tiles())
        if (tile->goods().id == tapped) {
            EXPECT_EQ(qobject_cast<KeloAddAndMinus*>(tile->requiredControl())->shownValue(), QStringLiteral("1"));
        }
    // A new language: the header and the tiles speak it, the place stays.
    const test::Scrolled switched = test::scrollThenReload(
        bar, 150, [] { LocaleSettings::instance().setLocale(AppLocale::en); },
        [&] { return d->headerText() == t().checkstand.mustGoodsList.confirmInfo.toHtmlEscaped(); });
    ASSERT_TRUE(switched.arrived) << d->headerText().toStdString();
    EXPECT_EQ(switched.after, 150) << "the language switch moved the list";
    EXPECT_EQ(d->tiles().size(), 12);
}

// A language switch while the cashier's finger is on a goods with add-ons
// (its tile and its choose button both open the add-goods dialog): the tile
// and its button stay, show the new language (the title too), and the press
// lands as one tap.
TEST_F(MustGoodsDialogTest, a_press_held_across_a_language_switch_lands_on_the_same_tile) {
    GoodsListStruct withExtras = planGoods(1, QStringLiteral("茶位"), 0, 2);
    withExtras.hasExtra = true;
    configure(plainGoods(1, QStringLiteral("茶位"), 2));
    struct Case {
        const char* name;
        std::function<KeloTapArea*(GoodsItem*)> pressed;
    };
    const Case cases[] = {
        {"the tile", [](GoodsItem* tile) -> KeloTapArea* { return tile; }},
        {"its choose button",
         [](GoodsItem* tile) -> KeloTapArea* { return qobject_cast<KeloButton*>(tile->requiredControl()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleSettings::instance().setLocale(AppLocale::zh);
        setPlan(plan(0, 1, 0), {withExtras});
        MustGoodsListDialog* d = openList();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->tiles().size(), 1);
        const QPointer<GoodsItem> tile = d->tiles().first();
        const QPointer<KeloButton> choose = qobject_cast<KeloButton*>(tile->requiredControl());
        ASSERT_TRUE(choose);
        KeloTapArea* area = c.pressed(tile);
        ASSERT_NE(area, nullptr);
        // The tap opens the add-goods path; only the count of taps matters here.
        const auto held = test::pressAcross(area, [] { LocaleSettings::instance().setLocale(AppLocale::en); });
        EXPECT_TRUE(held.kept) << "the switch made the pressed widget anew";
        EXPECT_EQ(held.taps, 1);
        ASSERT_TRUE(tile && choose) << "the switch made the tile or its button anew";
        EXPECT_EQ(d->tiles(), QList<GoodsItem*>{tile.data()});
        EXPECT_EQ(choose->text(), t().checkstand.goodsPanel.chooseSpec);
        EXPECT_TRUE(test::showsText(tile, goodsRequiredLabel(2, withExtras.unit)));
        EXPECT_TRUE(test::showsText(d, t().checkstand.mustGoodsList.title)) << "the title stayed in Chinese";
        ASSERT_TRUE(test::waitFor([&] { return !navigator->overlay()->isLoading(); })) << "the tap's goods came";
        while (navigator->dialogCount() > 0) navigator->pop();
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(MustGoodsDialogTest, the_warning_skips_or_leads_to_the_list) {
    int proceeded = 0;
    scope.read(mustPlanRequireProvider)->setState(false);
    mustGoodsCheckThen(page(), [&] { ++proceeded; });
    EXPECT_EQ(proceeded, 1) << "nothing missing: straight on";

    scope.read(mustPlanRequireProvider)->setState(true);
    setPlan(plan(1, 1, 1), {planGoods(1, QStringLiteral("茶位"), 0)});
    mustGoodsCheckThen(page(), [&] { ++proceeded; });
    auto* tips = topDialog<MustGoodsTipsDialog>();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->size(), QSize(412, 152));
    test::tap(tips->footer()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return proceeded == 2; })) << "Skip & Send Order goes on";
    EXPECT_EQ(navigator->dialogCount(), 0);

    mustGoodsCheckThen(page(), [&] { ++proceeded; });
    tips = topDialog<MustGoodsTipsDialog>();
    ASSERT_NE(tips, nullptr);
    test::tap(tips->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return topDialog<MustGoodsListDialog>() != nullptr; }));
    EXPECT_EQ(navigator->dialogCount(), 1) << "the warning closed first";
    EXPECT_EQ(proceeded, 2);
}

TEST_F(MustGoodsDialogTest, screenshots) {
    // The third goods has add-ons: its tile shows the choose button.
    GoodsListStruct rice = planGoods(3, QStringLiteral("米饭"), 0);
    rice.hasExtra = true;
    shootBothLanguages(QStringLiteral("must_goods_list"), [&] {
        setPlan(plan(1, 1, 3), {planGoods(1, QStringLiteral("茶位费"), 1), planGoods(2, QStringLiteral("湿纸巾"), 0), rice});
        openList();
    });
    shootBothLanguages(QStringLiteral("must_goods_required_labels"), [&] {
        setPlan(plan(0, 1, 0), {planGoods(1, QStringLiteral("茶位费"), 0, 2), planGoods(2, QStringLiteral("湿纸巾"), 1, 1)});
        openList();
    });
    shootBothLanguages(QStringLiteral("must_goods_tips"), [&] {
        scope.read(mustPlanRequireProvider)->setState(true);
        mustGoodsCheckThen(page(), [] {});
    });
}

}  // namespace
}  // namespace goods_dialog_test
