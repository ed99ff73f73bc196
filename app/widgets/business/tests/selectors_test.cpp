// The goods, spec-goods and order pickers against the fixture back-end: the
// queries they send, paging with the choice kept across pages, single
// choice, disabled rows, the limit of the spec-goods picker, filters and
// reset, the back-end's refusals, and their screens in both languages.
#include "widgets/business/goods_selector.h"
#include "widgets/business/order_selector.h"
#include "widgets/business/spec_goods_selector.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "support/cashier.h"
#include "widgets/business/tests/business_test_support.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"
#include "support/clock_guard.h"
#include "support/layout_check.h"
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/business/selector_parts.h"

#include <QLabel>
#include <QScrollBar>

using namespace kelo;
using namespace business_test;
using namespace std::chrono_literals;

namespace {

// The store every test in this fixture runs as. It shows up in the queries as otherStoreIds[]=9001
// or storeId=9001, and in the catalogue as the owner of the even ids.
constexpr qint64 kStoreId = 9001;

// A catalogue of `count` goods with ids 1 … count, answered page by page.
Json catalogueGoods(int id) {
    // The id decides the traits, so a test can pick a row by what it needs: multiples of 3 have
    // specs and a whole price, multiples of 4 have status 0, multiples of 5 have type 2, and odd
    // ids have a null store. Id 12, for example, has specs, status 0, type 0 and store 9001; id 15
    // has specs, status 1, type 2 and no store.
    return Json::object({{"id", id},
                         {"name", QStringLiteral("商品%1").arg(id)},
                         {"thumb", ""},
                         {"hasSpec", id % 3 == 0 ? 1 : 0},
                         {"minPrice", id % 3 == 0 ? Json(12) : Json(8.5)},
                         {"maxPrice", 18.5},
                         {"status", id % 4 == 0 ? 0 : 1},
                         {"type", id % 5 == 0 ? 2 : 0},
                         {"storeId", id % 2 == 0 ? Json(kStoreId) : Json()},
                         {"isTimePriceGoods", 0},
                         {"saleMethod", 0}});
}

// A goods-by-spec row with every key its strict reader requires.
Json specRow(int i) {
    // Even rows carry a spec name and the whole price 12, odd rows an empty name and 9.9, so both
    // ways of showing a cell appear side by side. Row 1 has goods 101 and option 501, which makes
    // its key "101_501". The "id" is sent as null, yet the tests find the key there in goods(), so
    // the picker fills it in.
    return Json::object({{"categoryName", Json::array({"饮品", "热销"})},
                         {"costPrice", 0},
                         {"goodsCode", ""},
                         {"goodsId", 100 + i},
                         {"goodsName", QStringLiteral("规格商品%1").arg(i)},
                         {"goodsType", 0},
                         {"hasSpec", i % 2 == 0 ? 1 : 0},
                         {"isFullOfNextDay", 0},
                         {"name", i % 2 == 0 ? Json("大杯") : Json("")},
                         {"optionId", 500 + i},
                         {"packingFee", 0},
                         {"price", i % 2 == 0 ? Json(12) : Json(9.9)},
                         {"productSn", ""},
                         {"shopSell", 1},
                         {"status", i % 4 == 0 ? 0 : 1},
                         {"stock", 0},
                         {"stockType", 0},
                         {"thumb", ""},
                         {"weight", 0},
                         {"id", nullptr},
                         {"depositExpireDay", 0}});
}

// A request without a page counts as page 1. A page that is no number would become 0, as toInt()
// gives 0 on failure.
int pageOf(const fixture::RecordedRequest& r) { return r.queryValue(u"page").value_or(QStringLiteral("1")).toInt(); }

// A test first adds back-end rules, then opens a picker over `page`, drives it through its own
// methods, and waits on the recorded requests before it checks anything. The same dialog therefore
// has a known number of requests behind it at each step.
class SelectorsTest : public BusinessTest {
protected:
    // The store id is in its provider before any picker is made, because the first query goes out
    // on opening and already carries it. A page is pushed as well, since the dialogs are shown
    // over one.
    void SetUp() override {
        BusinessTest::SetUp();
        scope.read(storeIdProvider)->setState(kStoreId);
        page = routePage(QStringLiteral("/settings"));
        navigator->pushPage(page, QStringLiteral("/settings"));
    }
    // Page p answers ids (p - 1) * 20 + 1 up to the smaller of `count` and p * 20. With 41 goods,
    // page 3 starts at 41 and ends at 41, so it has one row; a page past the end has none. The 20
    // is fixed here and must match the pageSize the pickers send.
    void serveCatalogue(qint64 count, std::chrono::milliseconds delay = 0ms) {
        backend.addRule({.path = QStringLiteral("api/goods/v1/goods/get-list"),
                         .delay = delay,
                         .respond = [count](const fixture::RecordedRequest& r) {
                             const int p = pageOf(r);
                             Json list = Json::array();
                             for (qint64 id = (p - 1) * 20 + 1; id <= std::min<qint64>(count, p * 20); ++id)
                                 list.append(catalogueGoods(int(id)));
                             return fixture::FixtureReply{.body = envelope(Json::object(
                                                              {{"count", count},
                                                               {"statusNum", Json::object({{"putawayNum", 1}, {"soldOutNum", 0}})},
                                                               {"list", list}}))};
                         }});
    }
    // Cuts pages as serveCatalogue does, but from specRow, and it answers without delay.
    void serveSpecs(qint64 count) {
        backend.addRule({.path = QStringLiteral("api/goods/v1/goods/getSpecList"),
                         .respond = [count](const fixture::RecordedRequest& r) {
                             const int p = pageOf(r);
                             Json list = Json::array();
                             for (qint64 i = (p - 1) * 20 + 1; i <= std::min<qint64>(count, p * 20); ++i)
                                 list.append(specRow(int(i)));
                             return fixture::FixtureReply{
                                 .body = envelope(Json::object({{"count", count}, {"list", list}}))};
                         }});
    }
    // A missing dialog is reported with EXPECT because googletest's ASSERT macros cannot be used
    // in a function that returns a value. The pointer handed back may then be null.
    template <typename D>
    D* open(QWidget* dialog) {
        KeloNavigator::showDialog(page, dialog);
        D* shown = top<D>();
        EXPECT_NE(shown, nullptr);
        return shown;
    }
    // `requests` is the total since the last clearRequests(), not the number of new ones. The
    // count makes sure the request has reached the back-end, and loading() that its answer has
    // been taken in; neither alone would do. A failed ASSERT leaves only this helper, so the test
    // itself goes on.
    template <typename D>
    void waitIdle(D* d, int requests) {
        ASSERT_TRUE(test::waitFor([&] { return int(backend.requests().size()) >= requests && !d->loading(); }))
            << "requests: " << backend.requests().size();
        // Gives work queued by the answer one turn of the event loop before the caller looks at
        // the widgets.
        QCoreApplication::processEvents();
    }
    static QList<qint64> ids(const QVariantList& keys) {
        QList<qint64> out;
        for (const QVariant& k : keys) out << k.toLongLong();
        return out;
    }
    // Ticks the box of the row whose key is `key` as a tap would.
    void tickGoods(GoodsSelector* d, qint64 id) {
        // The row is looked up by key because its index depends on the page: id 25 is row 4 of
        // page 2. Only the page on show is searched, and an id that is not on it fails the test
        // without stopping it.
        for (int r = 0; r < d->table()->rowCount(); ++r)
            if (d->table()->rowKeyOf(r).toLongLong() == id) return d->single() ? d->table()->chooseRow(r) : d->table()->toggleRow(r);
        ADD_FAILURE() << "no row " << id;
    }

    // The page the dialogs are shown over, set anew for each test in SetUp.
    QWidget* page = nullptr;
};

TEST_F(SelectorsTest, goods_selector_keeps_preselected_ids_across_pages_and_sends_its_query) {
    serveCatalogue(41);
    // The list starts with -1, an id no row has, so a callback that never ran cannot pass for one
    // that gave an empty list.
    QList<qint64> confirmed{-1};
    // The three ids cover three situations: 3 is on page 1, while 45 and 999 are on no page of a
    // catalogue of 41. None of them may be lost for lack of a row.
    auto* d = open<GoodsSelector>(new GoodsSelector(
        {.selectedIds = {3, 45, 999}, .onConfirm = [&](const QList<qint64>& r) { confirmed = r; }}));
    waitIdle(d, 1);

    const auto& first = backend.requests().last();
    // The query is decoded first because the brackets in keys such as "type[]" may arrive
    // percent-encoded. It is then split at "&" so that whole pairs are compared: "page=1" matches
    // neither "page=10" nor "pageSize=20".
    for (const auto& [key, value] : QList<QPair<QString, QString>>{{"status", "-1"},
                                                                   {"page", "1"},
                                                                   {"pageSize", "20"},
                                                                   {"otherStoreIds[]", "9001"},
                                                                   {"type[]", "-1"},
                                                                   {"showBrand", "true"},
                                                                   {"allGoods", "true"}})
        EXPECT_TRUE(QUrl::fromPercentEncoding(first.query.toUtf8()).split(u'&').contains(key + u'=' + value))
            << key.toStdString() << " in " << first.query.toStdString();
    EXPECT_EQ(d->pageCount(), 3) << "41 goods in pages of 20";
    ASSERT_NE(d->pager(), nullptr);
    EXPECT_EQ(d->table()->rowCount(), 20);
    // The table's selected() knows only the keys of the page on show, while the dialog's own
    // selected() and the footer cover all pages. Hence one key here and three in the footer.
    EXPECT_EQ(ids(d->table()->selected()), QList<qint64>{3});
    EXPECT_EQ(d->footerText(), "已选择 3 个商品") << "ids on pages never opened count from the start";

    d->goodsListGet(3);
    waitIdle(d, 2);
    EXPECT_EQ(d->table()->rowCount(), 1);
    EXPECT_EQ(ids(d->table()->selected()), QList<qint64>{}) << "45 is not in a catalogue of 41";
    d->goodsListGet(2);
    waitIdle(d, 3);
    // 25 is ticked and then unticked, so only 22 joins. It is expected between 3 and 45, which
    // means the ids come in ascending order and not in the order of the taps.
    tickGoods(d, 25);
    tickGoods(d, 22);
    tickGoods(d, 25);
    EXPECT_EQ(d->selected(), (QList<qint64>{3, 22, 45, 999}));

    // Going back asks the back-end again, as the fourth request, so the tick on 3 has to be put
    // back from the dialog's own list and not from rows kept around.
    d->goodsListGet(1);
    waitIdle(d, 4);
    EXPECT_EQ(ids(d->table()->selected()), QList<qint64>{3}) << "page 1 keeps its ticks";
    tickGoods(d, 3);
    EXPECT_EQ(d->selected(), (QList<qint64>{22, 45, 999})) << "an unticked preselected id is gone for good";
    d->confirm();
    EXPECT_EQ(confirmed, (QList<qint64>{22, 45, 999}));
}

TEST_F(SelectorsTest, goods_selector_single_choice_disabled_rows_and_the_select_all_box) {
    serveCatalogue(30);
    // `expected` is the list handed to onConfirm. For the multiple case it is empty because that
    // branch unticks everything again before it confirms.
    struct Case {
        const char* name;
        bool single;
        QList<qint64> disabled;
        QList<qint64> expected;
    } cases[] = {
        {"single: a page-2 choice replaces the page-1 one", true, {}, {23}},
        {"multiple: select-all skips disabled rows", false, {2, 4}, {}},
    };
    for (const Case& c : cases) {
        // The recorded requests are dropped for each case, so the numbers given to waitIdle start
        // from 1 again.
        backend.clearRequests();
        QList<qint64> confirmed{-1};
        auto* d = open<GoodsSelector>(new GoodsSelector({.selectedIds = {},
                                                        .disabledIds = c.disabled,
                                                        .single = c.single,
                                                        .onConfirm = [&](const QList<qint64>& r) { confirmed = r; }}));
        waitIdle(d, 1);
        if (c.single) {
            EXPECT_EQ(d->table()->headerCheckbox(), nullptr) << c.name;
            // 5 is on page 1 and 23 on page 2. Page 1 is no longer loaded when 23 is chosen, so
            // replacing 5 cannot rely on its row being there.
            tickGoods(d, 5);
            d->goodsListGet(2);
            waitIdle(d, 2);
            tickGoods(d, 23);
        } else {
            tickGoods(d, 2);
            EXPECT_TRUE(d->selected().isEmpty()) << c.name << ": a disabled row cannot be ticked";
            // With 2 and 4 disabled, 18 of the 20 rows of page 1 are taken. The 10 goods on page 2
            // stay out, as the box speaks for the page on show.
            d->table()->toggleAll(true);
            QList<qint64> expected;
            for (qint64 id = 1; id <= 20; ++id)
                if (!c.disabled.contains(id)) expected << id;
            EXPECT_EQ(d->selected(), expected) << c.name;
            d->table()->toggleAll(false);
        }
        d->confirm();
        EXPECT_EQ(confirmed, c.expected) << c.name << ": confirm with nothing chosen gives an empty list";
        test::flushDeletes();
    }
}

TEST_F(SelectorsTest, goods_selector_ignores_a_page_asked_while_one_loads) {
    serveCatalogue(60, 300ms);
    auto* d = open<GoodsSelector>(new GoodsSelector({.selectedIds = {}}));
    waitIdle(d, 1);
    // The 300 ms delay keeps page 2 under way while page 3 is asked for. loading() has to be true
    // as soon as goodsListGet returns, as no event has been handled in between.
    d->goodsListGet(2);
    ASSERT_TRUE(d->loading());
    d->goodsListGet(3);
    waitIdle(d, 2);
    // Waits longer than the delay of one answer, so that a request for page 3 that was only put
    // off would be recorded by now.
    test::spin(400ms);
    ASSERT_EQ(backend.requests().size(), 2);
    EXPECT_EQ(pageOf(backend.requests().last()), 2);
    EXPECT_EQ(d->page(), 2);
}

TEST_F(SelectorsTest, goods_selector_answers_of_the_back_end) {
    const Json noStatus = Json::object({{"putawayNum", 0}, {"soldOutNum", 0}});
    // Each case opens on a good page 1 of 40 goods, that is 20 rows and 2 pages, and then gets
    // `answer` for page 2. The figures after it are what the picker shows then: code 314004 clears
    // the rows, while another error code leaves the 20 rows and 2 pages of page 1.
    struct Case {
        const char* name;
        Json answer;
        int rows;
        int pageCount;
        bool pager;
        QString toast;
    } cases[] = {
        {"314004: an empty catalogue of one page", Json::object({{"code", 314004}, {"msg", "无商品"}}), 0, 1, true, {}},
        {"another code: toast, rows kept", Json::object({{"code", 500}, {"msg", "服务繁忙"}}), 20, 2, true, "服务繁忙"},
        {"count 0 hides the pager",
         envelope(Json::object({{"count", 0}, {"statusNum", noStatus}, {"list", Json::array()}})), 0, 0, false, {}},
        {"a negative count hides the pager",
         envelope(Json::object({{"count", -7}, {"statusNum", noStatus}, {"list", Json::array()}})), 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        // Both rules of the previous case go, or its special answer would meet the first page of
        // this one.
        backend.clearRules();
        backend.clearRequests();
        serveCatalogue(40);
        auto* d = open<GoodsSelector>(new GoodsSelector({.selectedIds = {}}));
        waitIdle(d, 1);
        // Added once page 1 is in, this rule takes over from the catalogue rule for the same path,
        // so page 2 is the first request it answers.
        backend.addRule({.path = QStringLiteral("api/goods/v1/goods/get-list"), .body = c.answer});
        d->goodsListGet(2);
        waitIdle(d, 2);
        EXPECT_EQ(d->table()->rowCount(), c.rows) << c.name;
        EXPECT_EQ(d->pageCount(), c.pageCount) << c.name;
        EXPECT_EQ(d->pager() != nullptr, c.pager) << c.name;
        EXPECT_EQ(d->page(), 2) << c.name << ": the page asked is taken over";
        if (!c.toast.isEmpty()) {
            EXPECT_EQ(navigator->overlay()->toastText(), c.toast) << c.name;
        }
        KeloNavigator::pop(d);
        test::flushDeletes();
    }
}

// Page 1 loaded again (a search, a filter) sets the pager back at page 1 on
// the buttons there are: a press held on "3" across that answer still asks
// for page 3. Before, the pager was made anew under the finger.
TEST_F(SelectorsTest, a_press_on_a_page_button_lands_across_page_1_loaded_again) {
    serveCatalogue(45);
    auto* d = open<GoodsSelector>(new GoodsSelector({.selectedIds = {}}));
    waitIdle(d, 1);
    // A QPointer turns null when its widget is deleted, so it tells a pager kept from a new one in
    // its place. A plain pointer could not show that.
    const QPointer<KeloPagination> pager = d->pager();
    ASSERT_TRUE(pager);
    ASSERT_EQ(pager->pageButtons().size(), 3);
    // The buttons are indexed from 0: index 1 is page 2, and index 2, pressed below, is page 3.
    test::tapThroughWindow(pager->pageButtons().at(1));
    waitIdle(d, 2);
    EXPECT_EQ(d->page(), 2);
    EXPECT_EQ(pager->currentPage(), 2);
    // The press goes down on "3", page 1 is loaded while it is held, and it is let go once a third
    // request is recorded and the picker is idle. Requests so far are the opening, page 2 and page
    // 1; the tap that lands makes the fourth.
    const test::Pressed pressed = test::pressAcross(
        pager->pageButtons().at(2), [&] { d->goodsListGet(1); },
        [&] { return backend.requests().size() >= 3 && !d->loading(); });
    EXPECT_TRUE(pressed.kept) << "the pager was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(d->pager(), pager.data());
    waitIdle(d, 4);
    EXPECT_EQ(d->page(), 3) << "the held page is the one asked";
    EXPECT_EQ(pager->currentPage(), 3);
}

TEST_F(SelectorsTest, goods_tags_and_price_texts) {
    auto goods = [](std::initializer_list<Json::Member> m) { return Json::object(m).toObject(); };
    // `kinds` is compared as a list, so the order of the tags counts as well as which ones appear.
    // A type of 2 gives the one tag "weight" even with hasSpec set, though the price is still
    // shown as a range. Without a minPrice the price text is empty.
    struct Case {
        const char* name;
        Json::Object goods;
        QStringList kinds;
        QString price;
    } cases[] = {
        {"plain goods", goods({{"minPrice", 8.5}}), {}, "8.5"},
        {"weighed wins over spec", goods({{"type", 2}, {"hasSpec", 1}, {"minPrice", 3}, {"maxPrice", 5}}),
         {"weight"}, "3~5"},
        {"spec goods show a range", goods({{"hasSpec", 1}, {"minPrice", 12}, {"maxPrice", 18.5}}), {"spec"}, "12~18.5"},
        {"set meal of the store at market price, exclusive",
         goods({{"type", 1}, {"storeId", 7}, {"isTimePriceGoods", 1}, {"saleMethod", 2}, {"minPrice", 20}}),
         {"setMeal", "store", "timePrice", "exclusive"}, "20"},
        {"null store and flags count as 0", goods({{"storeId", nullptr}, {"isTimePriceGoods", nullptr}}), {}, ""},
    };
    for (const Case& c : cases) {
        QStringList kinds;
        for (const GoodsSelectorTag& tag : GoodsSelector::goodsTags(c.goods)) kinds << tag.kind;
        EXPECT_EQ(kinds, c.kinds) << c.name;
        EXPECT_EQ(GoodsSelector::priceText(c.goods), c.price) << c.name;
    }
    // The kind is a fixed word, while the text beside it follows the language, here Chinese.
    EXPECT_EQ(GoodsSelector::goodsTags(goods({{"type", 2}})).first().text, "称重");
}

TEST_F(SelectorsTest, goods_selector_screens) {
    serveCatalogue(41);
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        // The language is set before the picker is built, so this checks texts laid out in that
        // language from the start.
        LocaleSettings::instance().setLocale(locale);
        backend.clearRequests();
        // Ticked, disabled and plain rows all appear on the first page, so one picture covers the
        // three looks.
        auto* d = open<GoodsSelector>(new GoodsSelector({.selectedIds = {1, 3}, .disabledIds = {2}}));
        waitIdle(d, 1);
        EXPECT_EQ(d->size(), QSize(780, 580));
        test::expectLayoutClean(navigator.get(), QStringLiteral("goods selector"));
        saveShot(locale == AppLocale::zh ? QStringLiteral("goods_selector_zh") : QStringLiteral("goods_selector_en"));
        KeloNavigator::pop(d);
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// ---- spec goods

class SpecSelectorsTest : public SelectorsTest {
protected:
    // Adds the rule, opens the picker and waits for one request more than are recorded so far, so
    // it also works in the middle of a test that has made requests before. The default of 45 rows
    // makes three pages.
    SpecGoodsSelector* openSpec(SpecGoodsSelectorSpec spec, int rows = 45) {
        serveSpecs(rows);
        auto* d = open<SpecGoodsSelector>(new SpecGoodsSelector(std::move(spec)));
        waitIdle(d, int(backend.requests().size()) + 1);
        return d;
    }
    // Keys of served rows by their number: keys(1, 2) is "101_501" and "102_502", the first two
    // rows of page 1.
    static QStringList keys(int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i) out << SpecGoodsSelector::rowKey(100 + i, 500 + i);
        return out;
    }
    // Keys for choices made on no served page, such as "90_1" and "91_1". Their option is 1 while
    // served options start at 501, so they never meet a row.
    static QStringList elsewhere(int n) {
        QStringList out;
        for (int i = 0; i < n; ++i) out << QStringLiteral("9%1_1").arg(i);
        return out;
    }
};

TEST_F(SpecSelectorsTest, sends_its_query_and_shows_rows_by_spec) {
    auto* d = openSpec({.selectedKeys = {}});
    const auto& r = backend.requests().last();
    for (const auto& [key, value] : QList<QPair<QString, QString>>{
             {"containStoreGoods", "1"}, {"name", ""}, {"page", "1"}, {"pageSize", "20"}, {"status", "-1"}, {"type", "0"},
             {"isSaveLiquor", "0"}})
        EXPECT_EQ(r.queryValue(key), value) << key.toStdString();
    EXPECT_EQ(d->pageCount(), 3);
    ASSERT_EQ(d->table()->rowCount(), 20);
    // Row 0 is served row 1, an odd one with an empty spec name and the price 9.9; row 1 is served
    // row 2, with a named spec and the price 12. The checks below use the two to cover both forms
    // of each cell.
    EXPECT_EQ(d->table()->rowKeyOf(0).toString(), "101_501");
    EXPECT_EQ(d->table()->cellText(0, QStringLiteral("spec")), "-") << "an empty spec name";
    EXPECT_EQ(d->table()->cellText(1, QStringLiteral("spec")), "大杯");
    EXPECT_EQ(d->table()->cellText(1, QStringLiteral("minPrice")), "12.0") << "a whole price keeps its fraction";
    EXPECT_EQ(d->table()->cellText(0, QStringLiteral("minPrice")), "9.9");
    EXPECT_EQ(d->table()->cellText(0, QStringLiteral("categoryName")), "饮品,热销");
}

TEST_F(SpecSelectorsTest, the_limit_holds_for_single_ticks_and_the_select_all_box) {
    // The count is the earlier choice plus what still fits: 25 elsewhere and a limit of 30 leave
    // room for 5 of the 20 rows, and the refusal shows the toast. In the last case 19 + 1 equals
    // the page size of 20, yet the box must stay unticked, so comparing counts would not be enough
    // to decide it.
    struct Case {
        const char* name;
        std::optional<int> maxCount;
        QStringList chosenElsewhere;
        QStringList tick;  // keys of page 1 ticked one by one
        bool selectAll;
        int expectedCount;
        bool toast;
        bool allBoxTicked;
    } cases[] = {
        {"29 of 30: one more fits", 30, elsewhere(29), keys(1, 1), false, 30, false, false},
        {"30 of 30: the 31st is refused", 30, elsewhere(29), keys(1, 2), false, 30, true, false},
        {"25 elsewhere: select-all takes the first 5", 30, elsewhere(25), {}, true, 30, true, false},
        {"no limit: select-all takes the page", std::nullopt, elsewhere(25), {}, true, 45, false, true},
        {"19 elsewhere and one ticked is not the page", std::nullopt, elsewhere(19), keys(1, 1), false, 20, false, false},
    };
    for (const Case& c : cases) {
        backend.clearRules();
        backend.clearRequests();
        // A toast left over from the case before would be taken for this one's.
        navigator->overlay()->hideToast();
        auto* d = openSpec({.selectedKeys = c.chosenElsewhere, .maxCount = c.maxCount});
        // toggleRow wants an index, so the key is looked up in the goods of the page on show,
        // whose id holds the row key.
        for (const QString& key : c.tick)
            for (int i = 0; i < d->goods().size(); ++i)
                if (d->goods()[i].id == key) d->toggleRow(i);
        if (c.selectAll) d->goodsSelectedAll();
        EXPECT_EQ(d->selected().size(), c.expectedCount) << c.name;
        EXPECT_EQ(navigator->overlay()->isToastVisible(), c.toast) << c.name;
        if (c.toast) {
            EXPECT_EQ(navigator->overlay()->toastText(), "最多选择30个商品") << c.name;
        }
        EXPECT_EQ(d->allSelected(), c.allBoxTicked) << c.name;
        EXPECT_EQ(d->allBox()->isChecked(), c.allBoxTicked) << c.name;
        if (c.selectAll) {
            EXPECT_EQ(d->selected().mid(0, c.chosenElsewhere.size()), c.chosenElsewhere) << c.name << ": others stay first";
            if (!c.maxCount) {
                // Every row of the page is ticked now, so the second call takes them off again and
                // must leave the 25 chosen elsewhere untouched and in their order.
                d->goodsSelectedAll();
                EXPECT_EQ(d->selected(), c.chosenElsewhere) << c.name << ": unticking takes exactly the page's rows";
            } else {
                // The rows are taken from the top of the page until the limit is reached, so
                // 101_501 to 105_505 follow the earlier keys.
                EXPECT_EQ(d->selected().mid(c.chosenElsewhere.size()), keys(1, 5)) << c.name;
            }
        }
        KeloNavigator::pop(d);
        test::flushDeletes();
    }
}

TEST_F(SpecSelectorsTest, preselected_records_come_back_without_their_page) {
    // The record is handed in without an id, as a caller may hold it; the picker has to work out
    // "7_70" from goodsId and optionId to match it with the key.
    store_goods::GoodsSpecMapList kept;
    kept.goodsId = 7;
    kept.optionId = 70;
    kept.goodsName = QStringLiteral("未打开的页");
    QStringList confirmedKeys;
    QList<store_goods::GoodsSpecMapList> confirmedGoods;
    // The three keys differ in where their record can come from: 7_70 is handed in, 102_502 is
    // found on page 1 once that has loaded, and 8_80 has none at all. The ids are confirmed in
    // full, the records only as far as they are known.
    auto* d = openSpec({.selectedKeys = {QStringLiteral("7_70"), QStringLiteral("102_502"), QStringLiteral("8_80")},
                        .selectedGoods = {kept},
                        .onConfirm = [&](const QStringList& k) { confirmedKeys = k; },
                        .onGoodsConfirm = [&](const QList<store_goods::GoodsSpecMapList>& g) { confirmedGoods = g; }});
    EXPECT_EQ(d->footerText(), "已选择 3 个商品");
    d->toggleRow(0);  // 101_501 joins
    d->confirm();
    // Keys chosen earlier keep their order and a new tick goes to the end, although 101_501 stands
    // above 102_502 on the page.
    EXPECT_EQ(confirmedKeys, (QStringList{"7_70", "102_502", "8_80", "101_501"}));
    QStringList goodsKeys;
    for (const auto& g : confirmedGoods) goodsKeys << g.id.value_or(QString());
    EXPECT_EQ(goodsKeys, (QStringList{"7_70", "102_502", "101_501"}))
        << "the record without id got its key; 8_80 came without a record and its page never loaded";
    EXPECT_EQ(confirmedGoods.first().goodsName, "未打开的页");
}

TEST_F(SpecSelectorsTest, filters_and_reset_keep_the_choice) {
    auto category = [](qint64 id, const char* name) {
        return Json::object({{"createTime", ""}, {"describe", ""}, {"displayOrder", 0}, {"goodsNum", 0}, {"id", id},
                             {"isMustSelect", 0}, {"name", name}, {"status", 1}, {"storeId", 0}, {"thumb", ""},
                             {"level", 1}, {"parentId", 0}, {"children", Json::array()}});
    };
    // Two categories are served so that the field has to join names and the query has to carry ids
    // the test can look for.
    backend.addRule({.path = QStringLiteral("api/goods/v1/category/get-list"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"count", 2}, {"list", Json::array({category(11, "饮品"),
                                                                                                       category(12, "小吃")})}})}})});
    auto* d = openSpec({.selectedKeys = {QStringLiteral("101_501")}});

    d->search()->setText(QStringLiteral("奶茶"));
    // The submitted signal is what starts the search, so it is sent by hand after the text is set,
    // as the field would do when the cashier submits.
    emit d->search()->field()->submitted(QStringLiteral("奶茶"));
    waitIdle(d, 2);
    EXPECT_EQ(backend.requests().last().queryValue(u"name"), "奶茶");

    d->openStatusMenu();
    ASSERT_NE(d->statusMenu(), nullptr);
    EXPECT_EQ(keloMenuTexts(d->statusMenu()), (QStringList{"全部", "上架", "下架"}));
    // The index counts the menu's entries from 0, so 1 is "上架", and the query must turn it into
    // status 1.
    keloMenuChoose(d->statusMenu(), 1);
    waitIdle(d, 3);
    EXPECT_EQ(backend.requests().last().queryValue(u"status"), "1");
    EXPECT_EQ(d->statusButton()->shownText(), "上架");

    d->openCategoryPicker();
    auto* picker = top<store_goods::GoodsCateSelector>();
    ASSERT_NE(picker, nullptr);
    // The picker loads its categories by itself, so its boxes can be reached only after the two
    // have arrived.
    ASSERT_TRUE(test::waitFor([&] { return picker->categories().size() == 2; }));
    EXPECT_EQ(picker->nameInput(), nullptr) << "no create row in this picker";
    EXPECT_EQ(backend.requestsTo(u"/api/goods/v1/category/get-list").last().queryValue(u"showBrand"), "true");
    // The signals stand for taps on the boxes. They only mark the categories; the goods are asked
    // for again when the picker confirms.
    emit picker->boxOf(11)->changed(true);
    emit picker->boxOf(12)->changed(true);
    picker->confirm();
    waitIdle(d, 4);
    // The names here are joined by the full-width comma, unlike the categoryName cell of the
    // table, which uses a plain one.
    EXPECT_EQ(d->categoryField()->shownText(), "饮品，小吃");
    EXPECT_TRUE(backend.requests().last().query.contains(QStringLiteral("categoryIds=11"))) << backend.requests().last().query.toStdString();

    // One request must carry all the defaults together, and the widgets must go back with it:
    // empty search text, the caption on the status button and the placeholder in the category
    // field.
    d->reset();
    waitIdle(d, 5);
    const auto& r = backend.requests().last();
    EXPECT_EQ(r.queryValue(u"status"), "-1");
    EXPECT_EQ(r.queryValue(u"name"), "");
    EXPECT_FALSE(r.query.contains(QStringLiteral("categoryIds=11")));
    EXPECT_EQ(d->search()->text(), "");
    EXPECT_EQ(d->statusButton()->shownText(), "商品状态");
    EXPECT_TRUE(d->categoryField()->showsPlaceholder());
    EXPECT_EQ(d->selected(), QStringList{"101_501"}) << "the choice survives filters and reset";

    backend.addRule({.path = QStringLiteral("api/goods/v1/goods/getSpecList"),
                     .body = Json::object({{"code", 600}, {"msg", "查询失败"}})});
    // The newly added rule refuses page 2, so the message must be shown while the 20 rows from
    // before stay in the table.
    d->goodsListGet(2);
    waitIdle(d, 6);
    EXPECT_EQ(navigator->overlay()->toastText(), "查询失败");
    EXPECT_EQ(d->table()->rowCount(), 20) << "the rows stay";
}

// A language switch while a picker is open sets its texts on the widgets
// there are: the table, its rows, the header cells and the select-all box
// stay, and so does the place the cashier scrolled the rows to.
TEST_F(SpecSelectorsTest, a_language_switch_keeps_the_pickers_table_header_and_scroll) {
    serveCatalogue(45);
    auto* goods = open<GoodsSelector>(new GoodsSelector({}));
    waitIdle(goods, 1);
    const auto& zh = t().widgets.selector.common;
    // The Chinese captions are copied before the language changes, since the switched texts can no
    // longer be asked for them.
    const QStringList captions{zh.goodsName, zh.image, zh.status, zh.spec, zh.goodsCategory};
    // Lists the labels that still show one of the Chinese captions, so an empty result means that
    // all of them were translated. Labels hidden within `root` are left out, as nobody sees them.
    const auto chinese = [&captions](QWidget* root) {
        QStringList shown;
        for (QLabel* l : root->findChildren<QLabel*>())
            if (l->isVisibleTo(root) && captions.contains(l->text())) shown << l->text();
        return shown;
    };
    QPointer<KeloTable> table = goods->table();
    ASSERT_TRUE(table);
    QPointer<QScrollBar> bar = table->scrollController();
    // A scroll bar clamps its value to the maximum, so the rows must be long enough for 200 to be
    // a real position; otherwise the later comparison would fail for another reason.
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(200);
    test::settleInput();
    // One row is followed as well as the table, because a table that stays could still replace its
    // rows.
    QPointer<QWidget> row = table->rowWidget(4);
    ASSERT_TRUE(row);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_TRUE(table) << "a language switch made the goods table anew";
    EXPECT_EQ(goods->table(), table.data());
    EXPECT_TRUE(row) << "a language switch made a row anew";
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->value(), 200);
    EXPECT_EQ(chinese(goods), QStringList{});
    // The second half starts from Chinese again, so that its own switch to English is a change.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    KeloNavigator::pop(goods);
    test::flushDeletes();

    auto* d = openSpec({});
    QPointer<KeloCheckbox> all = d->allBox();
    ASSERT_TRUE(all);
    // The header row is two parents up from the select-all box, so a change in how the box is
    // nested changes what is watched here.
    QWidget* headerRow = all->parentWidget()->parentWidget();
    QList<QPointer<QWidget>> header;
    for (QWidget* cell : headerRow->findChildren<QWidget*>()) header << cell;
    // Guards against passing on an almost empty list, in case the walk up the parents ends at the
    // wrong widget.
    ASSERT_GE(header.size(), 5);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_TRUE(all) << "a language switch made the select-all box anew";
    EXPECT_EQ(d->allBox(), all.data());
    int gone = 0;
    // isNull() adds 1 for each header widget that was deleted, so the sum shows how many were
    // replaced and not just that some were.
    for (const QPointer<QWidget>& w : header) gone += w.isNull();
    EXPECT_EQ(gone, 0) << "widgets made anew by a language switch";
    EXPECT_EQ(chinese(d), QStringList{});
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The name search typed into while pages answer: every key lands in the
// focused field, which keeps the focus.
TEST_F(SpecSelectorsTest, the_name_search_takes_every_key_while_pages_answer) {
    auto* d = openSpec({});
    int asked = int(backend.requests().size());
    // The callback runs during the typing: it loads page 2 and waits for the answer, so keys are
    // typed with a fresh reload of the table in between. `asked` is raised first, as waitIdle
    // wants the total that includes this request.
    const test::Typed typed = test::typeWhileBusy(d->search()->field(), QStringLiteral("ab12"), [&](int) {
        d->goodsListGet(2);
        waitIdle(d, ++asked);
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(d->search()->text(), QStringLiteral("ab12"));
}

TEST_F(SpecSelectorsTest, spec_goods_selector_screens) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        // openSpec adds its rule again on each round, so the rules of the round before are dropped
        // first.
        backend.clearRules();
        backend.clearRequests();
        auto* d = openSpec({.selectedKeys = {QStringLiteral("102_502")}, .maxCount = 30});
        EXPECT_EQ(d->size(), QSize(780, 580));
        test::expectLayoutClean(navigator.get(), QStringLiteral("spec goods selector"));
        saveShot(locale == AppLocale::zh ? QStringLiteral("spec_goods_selector_zh")
                                         : QStringLiteral("spec_goods_selector_en"));
        KeloNavigator::pop(d);
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace

// ---- orders

namespace {

// An order row of the demo store, as the back-end sends it, with the fields
// the picker shows set.
Json orderRow(qint64 id, qint64 state, qint64 orderType, const QString& member = QStringLiteral("王女士")) {
    // The file is read once, on the first call, and the first row of its first rule serves as the
    // pattern. When the file cannot be opened or parsed the pattern is a null Json, and the rows
    // built on it then have only the fields set below.
    static const Json demoRow = [] {
        QFile file(QStringLiteral(KELO_DEMO_FIXTURES "/orders.json"));
        if (!file.open(QIODevice::ReadOnly)) return Json();
        const Result<Json> rules = Json::parse(file.readAll());
        return rules ? rules->at(0)[u"body"][u"data"][u"list"].at(0) : Json();
    }();
    // Each call changes a copy, so one test's order does not leak into the next.
    Json row = demoRow;
    row.set(QStringLiteral("id"), id);
    row.set(QStringLiteral("orderNo"), QStringLiteral("2026121710%1").arg(id));
    row.set(QStringLiteral("state"), state);
    row.set(QStringLiteral("orderType"), orderType);
    row.set(QStringLiteral("createTime"), QStringLiteral("2026-12-17 12:30:00"));
    // The buyer is changed apart and put back as a whole, which keeps its other fields from the
    // demo row.
    Json buyer = row[u"buyInfo"];
    buyer.set(QStringLiteral("memberName"), member);
    buyer.set(QStringLiteral("mobile"), QStringLiteral("13800001111"));
    row.set(QStringLiteral("buyInfo"), buyer);
    return row;
}

// `count` is passed apart from the rows, so a test can claim 41 orders, and get 3 pages, while it
// serves only two.
Json orderPage(qint64 count, const QList<Json>& rows) {
    Json list = Json::array();
    for (const Json& r : rows) list.append(r);
    return envelope(Json::object({{"count", count}, {"list", list}, {"payList", Json::array()}, {"deliverList", Json::array()}}));
}

QString decodedQuery(const fixture::RecordedRequest& r) { return QUrl::fromPercentEncoding(r.query.toUtf8()); }
// Compares whole decoded pairs, so "orderNoMobile=" matches only an empty value. That is also why
// the time values can be written with their plain quotes and spaces.
bool hasPair(const fixture::RecordedRequest& r, const QString& pair) { return decodedQuery(r).split(u'&').contains(pair); }

// The picker sends two kinds of request to one path, its page query and the query for the
// preselected orders. The helpers tell them apart by an "id" that starts with "[", and count only
// the page queries, since the other kind may come at any moment.
class OrderSelectorTest : public SelectorsTest {
protected:
    // The page query answers `rows` of `count`; the preselected-orders query
    // (it carries "id") answers `preselected`, or never when `stallPreselected`.
    void serveOrders(qint64 count, QList<Json> rows, QList<Json> preselected = {}, bool stallPreselected = false) {
        // One rule has to serve both kinds, as they share the path. The lists are captured by
        // value because the rule outlives this call.
        backend.addRule({.path = QStringLiteral("api/order/v1/order/list"),
                         .respond = [=](const fixture::RecordedRequest& r) {
                             if (!r.queryValue(u"id").value_or(QString()).startsWith(u'['))
                                 return fixture::FixtureReply{.body = orderPage(count, rows)};
                             if (stallPreselected) return fixture::FixtureReply{.action = fixture::FixtureAction::Stall};
                             return fixture::FixtureReply{.body = orderPage(qint64(preselected.size()), preselected)};
                         }});
    }
    QList<fixture::RecordedRequest> pageQueries() const {
        QList<fixture::RecordedRequest> out;
        for (const auto& r : backend.requests())
            if (!r.queryValue(u"id").value_or(QString()).startsWith(u'[')) out << r;
        return out;
    }
    // Takes the place of waitIdle for orders: `n` counts page queries since the last
    // clearRequests(). A stalled preselected query does not hold it up, as loading() follows the
    // pages.
    void waitPages(OrderSelector* d, int n) {
        ASSERT_TRUE(test::waitFor([&] { return int(pageQueries().size()) >= n && !d->loading(); }));
        QCoreApplication::processEvents();
    }
};

TEST_F(OrderSelectorTest, opens_on_the_days_dine_in_orders_with_the_preselected_one_counted) {
    // Half a minute into the 1st: the day asked for is the new one, not the month that just ended.
    const test::ClockGuard clock(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)));
    // The preselected query is stalled on purpose, so the test can show that the page, the footer
    // and confirm all work before the record has arrived.
    serveOrders(41, {orderRow(1, 40, 2), orderRow(2, 20, 2)}, {orderRow(2, 20, 2)}, true);
    QList<qint64> ids{-1};
    QList<OrderListItem> orders;
    auto* d = open<OrderSelector>(new OrderSelector(
        {.selectedIds = {2}, .onConfirm = [&](const QList<qint64>& i, const QList<OrderListItem>& o) {
             ids = i;
             orders = o;
         }}));
    waitPages(d, 1);
    // Held as a copy, since pageQueries() returns a temporary list.
    const fixture::RecordedRequest pageQuery = pageQueries().first();
    const QString today = QStringLiteral("2026-03-01");
    for (const QString& pair : {QStringLiteral("orderType=2"), QStringLiteral("payAndNoClose=1"), QStringLiteral("storeId=9001"),
                                QStringLiteral("page=1"), QStringLiteral("pageSize=20"), QStringLiteral("noType=-999"),
                                QStringLiteral("state=-999"), QStringLiteral("timeType=1"), QStringLiteral("isGoodsBooking=0"),
                                QStringLiteral("vazovevSource=-1"),
                                QStringLiteral("time=[\"%1 00:00:00\", \"%1 23:59:59\"]").arg(today)})
        EXPECT_TRUE(hasPair(pageQuery, pair)) << pair.toStdString() << " in " << decodedQuery(pageQuery).toStdString();
    EXPECT_EQ(d->pageCount(), 3);
    EXPECT_EQ(d->footerText(), "已选择 1 个订单") << "the preselected id counts at once";
    EXPECT_EQ(d->table()->rowCount(), 2);
    // Row 1 is order 2, the preselected one. Its box is found by object name in the row widget, so
    // the name is part of what this test relies on.
    auto* box = d->table()->rowWidget(1)->findChild<KeloCheckbox*>(QStringLiteral("OrderRowBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked()) << "the preselected order is ticked on the page on show";

    // The list is kept in a variable so that the search and the comparison with end() use
    // iterators of the same list.
    const auto all = backend.requests();
    const auto preselectedQuery = std::find_if(all.begin(), all.end(), [](const auto& r) {
        return r.queryValue(u"id").value_or(QString()).startsWith(u'[');
    });
    ASSERT_NE(preselectedQuery, all.end()) << "the preselected orders are asked for without waiting";
    EXPECT_EQ(preselectedQuery->queryValue(u"id"), "[2]");
    // The lookup by id must not be narrowed by the page's own filter: it asks with orderType=-999
    // where the page asks with 2, and in one large page.
    EXPECT_TRUE(hasPair(*preselectedQuery, QStringLiteral("pageSize=99999")));
    EXPECT_TRUE(hasPair(*preselectedQuery, QStringLiteral("orderType=-999")));

    // The id is known and is confirmed, but there is no record to go with it yet, so the two lists
    // handed over may differ in length.
    d->confirm();
    EXPECT_EQ(ids, QList<qint64>{2});
    EXPECT_TRUE(orders.isEmpty()) << "confirmed before the preselected records came";
}

// The order search typed into while pages answer takes every key; a
// language switch then sets the header's titles on the cells there are.
TEST_F(OrderSelectorTest, the_search_takes_every_key_and_a_language_switch_keeps_the_header) {
    serveOrders(2, {orderRow(1, 40, 2), orderRow(2, 20, 2)}, {});
    auto* d = open<OrderSelector>(new OrderSelector({.selectedIds = {}}));
    waitPages(d, 1);
    // Counting starts from the queries already sent, and each key adds one that is waited for
    // before the typing goes on.
    int pages = int(pageQueries().size());
    const test::Typed typed = test::typeWhileBusy(d->searchField()->field(), QStringLiteral("1380"), [&](int) {
        d->orderListGet();
        waitPages(d, ++pages);
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(d->searchField()->text(), QStringLiteral("1380"));

    // The Chinese title is copied while that language is still set, as it is what the labels are
    // searched by.
    const QString zhStatus = t().widgets.selector.common.status;
    QList<QPointer<QLabel>> titles;
    for (QLabel* l : d->findChildren<QLabel*>())
        if (l->text() == zhStatus) titles << l;
    // Without a label found, the loop below would check nothing and the test would pass for no
    // reason.
    ASSERT_FALSE(titles.isEmpty());
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    for (const QPointer<QLabel>& l : titles) {
        ASSERT_TRUE(l) << "a language switch made a header cell anew";
        EXPECT_EQ(l->text(), t().widgets.selector.common.status);
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(OrderSelectorTest, a_tick_toggles_one_order_and_filters_keep_the_choice) {
    // Two minutes before midnight on a month's last day: reset still means this day.
    const test::ClockGuard clock(QDateTime(QDate(2026, 4, 30), QTime(23, 58)));
    // Only one order can be chosen at a time, so the ticks below go through choosing, replacing
    // and clearing before the filters start. selectedOrders() must follow selected() at each step.
    serveOrders(2, {orderRow(1, 40, 2), orderRow(2, 20, 2)}, {});
    auto* d = open<OrderSelector>(new OrderSelector({.selectedIds = {}}));
    waitPages(d, 1);
    d->toggleRow(0);
    EXPECT_EQ(d->selected(), QList<qint64>{1});
    ASSERT_EQ(d->selectedOrders().size(), 1);
    d->toggleRow(1);
    EXPECT_EQ(d->selected(), QList<qint64>{2}) << "another order replaces the choice";
    d->toggleRow(1);
    EXPECT_TRUE(d->selected().isEmpty()) << "the chosen order again leaves nothing chosen";
    EXPECT_TRUE(d->selectedOrders().isEmpty());
    // Order 1 is chosen once more so that the filters and the reset have a choice to keep.
    d->toggleRow(0);

    d->search(QStringLiteral("1380000"));
    waitPages(d, 2);
    EXPECT_TRUE(hasPair(pageQueries().last(), QStringLiteral("orderNoMobile=1380000")));
    d->clearSearch();
    waitPages(d, 3);
    // Clearing still sends the key, with an empty value, and starts a fetch of its own.
    EXPECT_TRUE(hasPair(pageQueries().last(), QStringLiteral("orderNoMobile=")));

    const QDateTime from(QDate(2026, 12, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 12, 3), QTime(0, 0));
    // The end is given as midnight at the start of 3 December but is sent as 23:59:59, so the last
    // day counts in full.
    d->setRange({from, to});
    waitPages(d, 4);
    // waitPages is content with four queries or more, so the extra time lets a second fetch for
    // the same range show up before the exact count is checked.
    test::spin(100ms);
    EXPECT_EQ(pageQueries().size(), 4) << "a date range fetches once";
    EXPECT_TRUE(hasPair(pageQueries().last(), QStringLiteral("time=[\"2026-12-01 00:00:00\", \"2026-12-03 23:59:59\"]")));

    d->reset();
    waitPages(d, 5);
    const QString today = QStringLiteral("2026-04-30");
    EXPECT_TRUE(hasPair(pageQueries().last(), QStringLiteral("time=[\"%1 00:00:00\", \"%1 23:59:59\"]").arg(today)))
        << "reset brings back the current day";
    EXPECT_TRUE(hasPair(pageQueries().last(), QStringLiteral("orderType=2")));
    EXPECT_EQ(d->selected(), QList<qint64>{1}) << "reset keeps the choice";

    backend.addRule({.path = QStringLiteral("api/order/v1/order/list"), .body = Json::object({{"code", 700}, {"msg", "查询太频繁"}})});
    d->goToPage(1);
    // The toast is part of the wait because the text is read straight after it; the rows of the
    // last good answer must outlive the refusal.
    ASSERT_TRUE(test::waitFor([&] { return !d->loading() && navigator->overlay()->isToastVisible(); }));
    EXPECT_EQ(navigator->overlay()->toastText(), "查询太频繁");
    EXPECT_EQ(d->table()->rowCount(), 2) << "the rows stay";
}

TEST_F(OrderSelectorTest, state_texts_by_state_and_order_type) {
    // Only states 30 and 35 depend on the order type: 30 reads "已出餐" for type 5, "待发货" for type 4
    // and "待取餐" for type 2, while 35 differs between type 4 and type 1. The unlisted state 25
    // gives an empty text.
    struct Case {
        qint64 state;
        qint64 orderType;
        QString zh;
        QString en;
    } cases[] = {
        {-10, 2, "已关闭", "Closed"},  {0, 2, "待支付", "Unpaid"},       {10, 1, "待接单", "New"},
        {20, 2, "制作中", "Preparing"}, {30, 5, "已出餐", "Ready"},      {30, 4, "待发货", "To Ship"},
        {30, 2, "待取餐", "Ready for Pickup"}, {35, 4, "待收货", "To Receive"}, {35, 1, "配送中", "Out for Delivery"},
        {40, 0, "已完成", "Completed"}, {25, 2, "", ""},
    };
    for (const Case& c : cases) {
        OrderListItem order;
        order.state = c.state;
        order.orderType = c.orderType;
        // One order is asked for its text under both languages, so the text must be looked up on
        // each call and not kept from the first.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        EXPECT_EQ(OrderSelector::orderStateText(order), c.zh) << c.state << "/" << c.orderType;
        LocaleSettings::instance().setLocale(AppLocale::en);
        EXPECT_EQ(OrderSelector::orderStateText(order), c.en) << c.state << "/" << c.orderType;
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(OrderSelectorTest, order_selector_screens) {
    // The rows are picked for their looks: a long buyer name, several states, and state 25, whose
    // text is empty. The count of 23 gives two pages, so the pager is in the picture as well. The
    // rule serves both rounds, as only the requests are cleared between them.
    serveOrders(23, {orderRow(1, 40, 2, QStringLiteral("王女士")), orderRow(2, 20, 2, QStringLiteral("Alexander Montgomery-Smith")),
                     orderRow(3, 30, 2), orderRow(4, 0, 2), orderRow(5, 25, 2)},
                {orderRow(2, 20, 2)});
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        backend.clearRequests();
        auto* d = open<OrderSelector>(new OrderSelector({.selectedIds = {2}}));
        waitPages(d, 1);
        EXPECT_EQ(d->size(), QSize(780, 580));
        test::expectLayoutClean(navigator.get(), QStringLiteral("order selector"));
        saveShot(locale == AppLocale::zh ? QStringLiteral("order_selector_zh") : QStringLiteral("order_selector_en"));
        KeloNavigator::pop(d);
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace

namespace {

TEST_F(SelectorsTest, the_demo_store_answers_both_goods_pickers) {
    // From here the demo files answer in place of generated rows, so the figures below follow from
    // their content and change with it.
    ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
    auto* goods = open<GoodsSelector>(new GoodsSelector({.selectedIds = {}}));
    waitIdle(goods, 1);
    EXPECT_EQ(goods->table()->rowCount(), 20);
    EXPECT_EQ(goods->pageCount(), 2);
    KeloNavigator::pop(goods);
    test::flushDeletes();
    auto* specs = open<SpecGoodsSelector>(new SpecGoodsSelector({.selectedKeys = {}}));
    // The count is 2 because the goods picker's request is still recorded.
    waitIdle(specs, 2);
    EXPECT_EQ(specs->table()->rowCount(), 20);
    EXPECT_EQ(specs->pageCount(), 2);
}

}  // namespace

namespace {

TEST_F(OrderSelectorTest, the_preselected_order_record_arrives_and_is_confirmed) {
    // The two answers name different buyers for order 2: 王女士 on the page and 李先生 in the
    // preselected query. The confirmed record therefore shows which of the two the picker hands
    // over.
    serveOrders(2, {orderRow(1, 40, 2), orderRow(2, 20, 2)}, {orderRow(2, 20, 2, QStringLiteral("李先生"))});
    QList<qint64> ids;
    QList<OrderListItem> orders;
    auto* d = open<OrderSelector>(new OrderSelector(
        {.selectedIds = {2}, .onConfirm = [&](const QList<qint64>& i, const QList<OrderListItem>& o) {
             ids = i;
             orders = o;
         }}));
    waitPages(d, 1);
    // waitPages does not wait for the preselected query, so the record needs a wait of its own
    // before confirm.
    ASSERT_TRUE(test::waitFor([&] { return !d->selectedOrders().isEmpty(); }));
    d->confirm();
    EXPECT_EQ(ids, QList<qint64>{2});
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders.first().buyInfo.memberName, "李先生");
}

}  // namespace

namespace {

TEST_F(SelectorsTest, closing_a_picker_while_it_loads_leaves_no_loading_overlay) {
    // The delay keeps the answer away long enough for the picker to be closed while its request is
    // still open.
    serveCatalogue(41, 300ms);
    auto* d = open<GoodsSelector>(new GoodsSelector({.selectedIds = {}}));
    ASSERT_TRUE(test::waitFor([&] { return navigator->overlay()->isLoading(); }));
    KeloNavigator::pop(d);
    test::flushDeletes();
    // Makes sure that the request really went out, so that an answer is on its way to a dialog
    // that no longer exists.
    ASSERT_TRUE(test::waitFor([&] { return backend.requests().size() == 1; }));
    // Longer than the 300 ms delay, so the late answer has come in by the time the overlay is
    // checked.
    test::spin(500ms);
    EXPECT_FALSE(navigator->overlay()->isLoading()) << "the overlay would hold every tap";
}

}  // namespace
