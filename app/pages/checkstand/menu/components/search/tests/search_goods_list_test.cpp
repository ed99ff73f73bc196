// The search panel on a page of the application's navigator over a sale
// state of the test's own: what typing, focusing, categories and a member
// change show, the way back, and the screenshots in both languages.
#include "pages/checkstand/menu/components/search/search_goods_list.h"

#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/goods_list/goods_category_filter.h"
#include "pages/checkstand/menu/components/goods_list/goods_list.h"
#include "pages/checkstand/menu/components/search/goods_search_input.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "pages/checkstand/menu/tests/menu_test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

GoodsListStruct tile(qint64 id, const QString& name, QList<qint64> cateIds, QList<QString> sns = {}) {
    GoodsListStruct g = menu_test::tileGoods(id, name, 10 + id);
    g.cateIds = std::move(cateIds);
    g.productSns = std::move(sns);
    g.unit = QStringLiteral("杯");
    return g;
}

const QList<GoodsListStruct> kMenuGoods = {
    tile(1, u"珍珠奶茶"_s, {10, 11}, {u"6901234567890"_s}),
    tile(2, u"绿茶"_s, {20}),
    tile(3, u"Coca可乐"_s, {20}, {u"6907777777777"_s}),
    tile(4, u"抹茶拿铁 Latte"_s, {10, 12}),
    tile(5, u"芒果奶昔"_s, {10, 12}),
};

// The menu served by the fixture back-end and loaded by the menu page; the
// search panel then opens on a page of its own beside the bag's column.
class SearchPanelTest : public menu_test::MenuPageTest {
protected:
    void SetUp() override {
        MenuPageTest::SetUp();
        serveMenu(kMenuGoods, {menu_test::category(10, u"奶茶"_s, {1, 4, 5},
                                                   {menu_test::category(11, u"经典"_s, {1}),
                                                    menu_test::category(12, u"新品"_s, {4, 5})}),
                               menu_test::category(20, u"饮料"_s, {2, 3})});
        // The menu cache loaded as the menu page loads it, without the page
        // (which would reload the goods on a member change of its own).
        KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
        bool loaded = false;
        menu->keloLocalizeInit(menu->channel()).then(navigator.get(), [&](const Result<BaseApiModel>&) { loaded = true; });
        ASSERT_TRUE(test::waitFor([&] { return loaded; }));
        bool listed = false;
        sale()->getCategoryList(false).then(navigator.get(), [&](bool) { listed = true; });
        ASSERT_TRUE(test::waitFor([&] { return listed; }));
        ASSERT_EQ(sale()->allGoodsList.size(), kMenuGoods.size());
        sale()->goodsPanelKey = QStringLiteral("searchList");
        open();
    }

    void open() {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* bagColumn = new QWidget(page);
        bagColumn->setFixedWidth(kBagWidth);
        row->addWidget(bagColumn);
        panel = new SearchGoodsList(page);
        row->addWidget(panel, 1);
        navigator->pushPageAndRemoveAll(page, QStringLiteral("/test/search"));
        test::flushDeletes();
        ASSERT_TRUE(test::waitFor([&] { return panel->isVisible(); }));
        test::spin(30ms);
    }
    // Types as the field does, then waits out the pause.
    void type(const QString& text) {
        panel->controller()->setText(text);
        test::spin(std::chrono::milliseconds(SearchGoodsList::searchDebounceMs + 80));
    }
    const GoodsCategoryListStruct& cate(qint64 id) {
        for (const GoodsCategoryListStruct& c : scope.read(checkStandNotifierRiver)->cateList) {
            if (c.id == id) return c;
            for (const GoodsCategoryListStruct& child : c.children)
                if (child.id == id) return child;
        }
        static const GoodsCategoryListStruct none;
        ADD_FAILURE() << "no category " << id;
        return none;
    }

    SearchGoodsList* panel = nullptr;
};

TEST_F(SearchPanelTest, typing_shows_the_matches_after_the_pause) {
    EXPECT_EQ(panel->shownGoodsIds(), (QList<qint64>{1, 2, 3, 4, 5}));
    struct Case {
        const char* why;
        QString text;
        QList<qint64> shown;
    };
    const Case cases[] = {
        // 昔 reads xi and cuo: 芒果奶昔 is "mgnx" and "mgnc" too.
        {"initials, by every reading", u"nc"_s, {1, 5}},
        {"initials in capitals", u"ZZNC"_s, {1}},
        {"full pinyin", u"cha"_s, {1, 2, 4}},
        {"name", u"茶"_s, {1, 2, 4}},
        {"Latin name", u"Latte"_s, {4}},
        {"barcode in part", u"690"_s, {1, 3}},
        {"whole barcode", u"6907777777777"_s, {3}},
        {"regular-expression characters", u".*"_s, {}},
        {"empty text: every goods", QString(), {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        panel->controller()->setText(c.text);
        test::spin(100ms);
        EXPECT_NE(panel->searchText(), c.text.isEmpty() ? u"x"_s : c.text) << c.why << ": searched before the pause";
        test::spin(std::chrono::milliseconds(SearchGoodsList::searchDebounceMs));
        EXPECT_EQ(panel->searchText(), c.text) << c.why;
        EXPECT_EQ(panel->shownGoodsIds(), c.shown) << c.why;
        EXPECT_EQ(panel->showsEmptyState(), c.shown.isEmpty()) << c.why;
    }
}

TEST_F(SearchPanelTest, categories_narrow_and_a_new_search_resets_them) {
    type(u"cha"_s);
    // A first-level category with children filters by its first child.
    panel->selectCategory(cate(10), 1);
    EXPECT_EQ(panel->categoryId(), 10);
    EXPECT_EQ(panel->subCategoryId(), 11);
    EXPECT_EQ(panel->shownGoodsIds(), QList<qint64>{1});
    panel->selectCategory(cate(12), 1);
    EXPECT_EQ(panel->shownGoodsIds(), QList<qint64>{4});
    ASSERT_NE(panel->categoryFilter(), nullptr);
    test::spin(20ms);
    EXPECT_EQ(panel->categoryFilter()->highlightedSubId(), 12);
    // The same text again does nothing: the category stays.
    panel->goodsSearch(u"cha"_s);
    EXPECT_EQ(panel->shownGoodsIds(), QList<qint64>{4});
    EXPECT_EQ(panel->categoryId(), 10);
    // A new text puts the bar back on "All"; the sub-category is kept.
    type(u"ch"_s);
    EXPECT_EQ(panel->categoryId(), -1);
    EXPECT_EQ(panel->categoryIndex(), 0);
    EXPECT_EQ(panel->shownGoodsIds(), (QList<qint64>{1, 2, 4}));
    test::spin(20ms);
    EXPECT_EQ(panel->categoryFilter()->highlightedId(), -1);
    // A category without children; then the empty text shows all, on "All".
    panel->selectCategory(cate(20), 2);
    EXPECT_EQ(panel->shownGoodsIds(), QList<qint64>{2});
    panel->goodsSearch(QString());
    EXPECT_EQ(panel->categoryId(), -1);
    EXPECT_EQ(panel->shownGoodsIds(), (QList<qint64>{1, 2, 3, 4, 5}));
}

TEST_F(SearchPanelTest, a_tap_on_the_category_bar_marks_the_pick_on_the_bar_there_is) {
    type(u"cha"_s);
    test::spin(20ms);
    QPointer<GoodsCategoryFilter> bar = panel->categoryFilter();
    ASSERT_TRUE(bar);
    const auto buttonOf = [&](qint64 id) -> KeloButton* {
        for (KeloButton* b : bar->mainButtons())
            if (b && b->property("cateId").toLongLong() == id) return b;
        return nullptr;
    };
    QPointer<KeloButton> tea = buttonOf(10);
    QPointer<KeloButton> other = buttonOf(20);
    ASSERT_TRUE(tea && other);
    test::tapThroughWindow(tea);
    ASSERT_EQ(panel->categoryId(), 10);
    EXPECT_EQ(panel->shownGoodsIds(), QList<qint64>{1});
    EXPECT_EQ(panel->categoryFilter(), bar.data()) << "the bar was made anew on a pick";
    ASSERT_TRUE(bar);
    EXPECT_TRUE(tea && other) << "a category button was made anew on a pick";
    EXPECT_EQ(bar->highlightedId(), 10);
    EXPECT_EQ(bar->highlightedSubId(), 11);
    // A press on the next category lands as one tap while the pick before
    // it is marked under the finger.
    const test::Pressed pressed = test::pressAcross(other.data(), [&] { panel->selectCategory(cate(12), 1); });
    EXPECT_TRUE(pressed.kept) << "the pressed category was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(panel->categoryId(), 20);
    EXPECT_EQ(panel->categoryFilter(), bar.data());
    EXPECT_EQ(bar->highlightedId(), 20);
}

TEST_F(SearchPanelTest, focusing_the_field_clears_it) {
    type(u"nc"_s);
    panel->selectCategory(cate(20), 2);
    EXPECT_TRUE(panel->showsEmptyState());
    QWidget* editor = panel->input()->field()->editor();
    editor->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(test::waitFor([&] { return editor->hasFocus(); }));
    EXPECT_EQ(panel->controller()->text(), QString());
    test::spin(std::chrono::milliseconds(SearchGoodsList::searchDebounceMs + 80));
    EXPECT_EQ(panel->searchText(), QString());
    EXPECT_EQ(panel->categoryId(), -1);
    EXPECT_EQ(panel->shownGoodsIds(), (QList<qint64>{1, 2, 3, 4, 5}));
}

TEST_F(SearchPanelTest, a_member_change_rebuilds_the_index_two_seconds_later) {
    type(u"cha"_s);
    panel->selectCategory(cate(10), 1);
    EXPECT_EQ(panel->shownGoodsIds(), QList<qint64>{1});
    // The member's menu, from the back-end, holds one more tea of the first
    // sub-category; it is loaded as choosing a member loads it.
    QList<GoodsListStruct> membersMenu = kMenuGoods;
    membersMenu << tile(6, u"红茶"_s, {10, 11});
    serveMenu(membersMenu, {menu_test::category(10, u"奶茶"_s, {1, 4, 5, 6},
                                                {menu_test::category(11, u"经典"_s, {1, 6}),
                                                 menu_test::category(12, u"新品"_s, {4, 5})}),
                            menu_test::category(20, u"饮料"_s, {2, 3})});
    sale()->selectedMemberInfo.id = 88;
    sale()->getCategoryList(false);
    sale()->notifyListenersDebounced();
    test::spin(1500ms);
    EXPECT_EQ(panel->shownGoodsIds(), QList<qint64>{1});
    ASSERT_TRUE(test::waitFor([&] { return panel->shownGoodsIds() == QList<qint64>{1, 6}; }, 2s));
    EXPECT_EQ(panel->searchText(), u"cha"_s);
    EXPECT_EQ(panel->categoryId(), 10);
}

TEST_F(SearchPanelTest, the_back_arrow_returns_to_the_goods_grid) {
    emit panel->header()->backTapped();
    EXPECT_EQ(sale()->goodsPanelKey, QStringLiteral("goodsList"));
}

TEST_F(SearchPanelTest, screenshots) {
    const QString dir = QStringLiteral(KELO_CHECKSTAND_SCREENSHOTS);
    QDir().mkpath(dir);
    struct Shot {
        const char* name;
        QString text;
    };
    for (const Shot& shot : {Shot{"search_results", u"cha"_s}, Shot{"search_empty", u"xyz"_s}}) {
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            open();
            type(shot.text);
            test::spin(300ms);
            const QString file = QLatin1StringView(shot.name) + u'_' + QLatin1StringView(suffix);
            EXPECT_TRUE(navigator->grab().save(dir + u'/' + file + u".png"));
            test::expectLayoutClean(navigator.get(), file);
        }
    }
}

}  // namespace
