// The goods page against the fixture back-end: its tabs by permission, the
// sold-out marks per spec and channel, on/off sale, the settings tab's saves,
// the channel chooser by the store's sync items, the stock and price
// dialogs' refusals, one save at a time, the linked-goods dialog's own list,
// and screenshots of every tab and dialog in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/cashier.h"
#include "pages/goods/manage/goods_manage_page.h"
#include "pages/goods/manage/widgets/goods_booking_stock_dialog.h"
#include "pages/goods/manage/widgets/goods_dialogs.h"
#include "pages/goods/manage/widgets/goods_kit.h"
#include "pages/goods/manage/widgets/ingredient_ls.h"
#include "pages/goods/manage/widgets/normal_goods_ls.h"
#include "pages/goods/state/goods_notifier.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

#include <tuple>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// SetUp grants this whole set, and a test that needs a key withheld copies the list and takes that
// one key out, so what changes on the page comes from that key alone. A key the page asks for that
// is not listed here counts as not granted in these tests, so a new permission has to be added
// here too.
const QStringList kAllPerms{u"CheckstandGoodsSell.stateChange"_s,    u"CheckstandGoodsSell.priceChange"_s,
                            u"CheckstandGoodsSell.stockChange"_s,    u"CheckstandGoodsSell.attribute"_s,
                            u"CheckstandGoodsSellOff.goods"_s,       u"CheckstandGoodsSellOff.ingredient"_s,
                            u"CheckstandGoodsBooking.stateChange"_s, u"CheckstandGoodsBooking.stockChange"_s,
                            u"CheckstandGoodsBooking.priceChange"_s, u"CheckstandGoodsSetting.manage"_s};

// Builds the answer of a call that went well, marked by code 0. The refusals further down are
// written by hand with code 500 and a message, so a test can tell the two apart by the rule it
// adds. The data is taken by value and moved in, so a temporary costs no copy.
Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// The name goes in twice, as specName and as name, because the goods rows and the stock records
// read it under different keys. The stock figures are the same for each spec made here, 8 left of
// a base of 20 with stockType 1, which is the limited kind. The caller chooses just the price and
// the sold-out mark.
Json spec(qint64 id, const char* name, double price, qint64 sellOff) {
    return Json::object({{"specId", id}, {"specName", name}, {"name", name}, {"price", price}, {"sellOff", sellOff},
                         {"stock", 8}, {"defaultStock", 20}, {"stockType", 1}});
}

// Builds a goods record whose derived fields follow from its specs. Two specs at 12 and 15 give
// hasSpec 1, minPrice 12 and maxPrice 15, while one spec at 18 gives hasSpec 0, minPrice 18 and
// maxPrice 0. The list must hold at least one spec, even for goods without variants, which pass a
// nameless spec of id 0.
Json goodsRow(qint64 id, const char* name, QList<Json> specs, qint64 status = 1, qint64 type = 100) {
    const bool multi = specs.size() > 1;
    // Both ends start at the first spec's price, so the loop needs no artificial extreme to begin
    // with. This is also what makes an empty list a broken call, because first() has nothing to
    // return. A test that wants a row without specs removes allSpec afterwards instead.
    double low = specs.first()[u"price"].toReal(), high = low;
    for (const Json& s : specs) {
        low = std::min(low, s[u"price"].toReal());
        high = std::max(high, s[u"price"].toReal());
    }
    // The id decides one field: goods 2 get createStoreId 5 and the others 0, which is the
    // difference the store badge test looks for. The maximum price is kept at 0 for goods with one
    // spec, so a range can be shown for variants alone. Goods-level stock repeats the spec figures
    // of 8 and 20.
    return Json::object({{"goodsId", id}, {"name", name}, {"thumb", ""}, {"type", type}, {"hasSpec", multi ? 1 : 0},
                         {"createStoreId", id == 2 ? 5 : 0}, {"brandGoodsStatus", 1}, {"status", status},
                         {"disabled", 0}, {"minPrice", low}, {"maxPrice", multi ? high : 0.0}, {"stock", 8},
                         {"defaultStock", 20}, {"stockType", 1}, {"allSpec", Json(Json::Array(specs.begin(), specs.end()))}});
}

// The standard list most tests count rows against. Goods 1 have two specs with the second marked
// sold out, goods 2 and 3 have one spec, and goods 4 are off sale with type 2. By spec and without
// goods 4 that is 2 + 1 + 1 = 4 rows, and by goods it is 4 rows as well, so equal counts on two
// tabs come from different rows.
Json goodsPage() {
    Json::Array rows{goodsRow(1, "珍珠奶茶", {spec(11, "中杯", 12, 0), spec(12, "大杯", 15, 1)}),
                     goodsRow(2, "杨枝甘露", {spec(0, "", 18, 0)}),
                     goodsRow(3, "双人套餐", {spec(0, "", 39, 2)}, 1, 1),
                     goodsRow(4, "称重坚果", {spec(0, "", 5.5, 0)}, 0, 2)};
    // The totals have to agree with the rows above: three goods have status 1 and one has status
    // 0. When a row's status is changed here, these figures and the row counts in the tests need
    // to change with it.
    return envelope(Json::object({{"allCount", 4}, {"count", 4}, {"list", Json(std::move(rows))}, {"sellOutCount", 1},
                                  {"statusDownCount", 1}, {"statusUpCount", 3}}));
}

// A tree with one parent and one leaf at the top. Category 1 has child 11, which the folding tests
// open, and category 2 has no children, so tapping it chooses a category without adding tiles. The
// literal is parsed and unwrapped with value(), so a slip in the text shows up while the fixture
// is set up.
Json categories() {
    return envelope(Json::parse(R"({"count":2,"list":[
        {"describe":"","id":1,"isMustSelect":0,"name":"奶茶","thumb":"","storeId":0,
         "children":[{"describe":"","id":11,"isMustSelect":0,"name":"经典奶茶","thumb":"","children":[]}]},
        {"describe":"","id":2,"isMustSelect":0,"name":"门店特调","thumb":"","storeId":5,"children":[]}]})")
                        .value());
}

// Two fields follow from the id. Add-on 32 gets createStoreId 5 and so carries the store badge,
// and add-on 31 gets stockType 0, which means no stock limit. That is why the tests that open a
// stock dialog from the list tap row 1, add-on 32, whose stock is limited at 12 of 30.
Json ingredient(qint64 id, const char* name, qint64 status, qint64 sellOff, qint64 count) {
    return Json::object({{"createStoreId", id == 32 ? 5 : 0}, {"createTime", "2026-12-01 10:00:00"}, {"defaultStock", 30},
                         {"ingredientId", id}, {"isFullOfNextDay", 1}, {"name", name}, {"thumb", ""},
                         {"openStorePrice", 0}, {"price", 2.0}, {"priceFrom", 0}, {"priceGroup", -1.0},
                         {"status", status}, {"stock", 12}, {"stockType", id == 31 ? 0 : 1}, {"storeId", 5},
                         {"storePrice", 0.0}, {"sellOff", sellOff}, {"goodsCount", count}});
}

// A spec of 8 left of a base of 20, and an add-on the same, as the stock dialogs get them.
goods::GoodsStoreGoodsStockData limitedStock() {
    // Spec 11 is the first spec of goods 1, so the record fits the dialogs made for those goods.
    // The figures are built from qint64 on purpose: the expectations compare whole Numbers with
    // whole Numbers, and a decimal one such as 1.5 is built from a double.
    goods::GoodsStoreGoodsStockData row;
    row.specId = 11;
    row.stockType = 1;
    row.stock = Number(qint64(8));
    row.defaultStock = Number(qint64(20));
    return row;
}

goods::GoodsStoreIngredientListStruct limitedAddOn() {
    // Here the stock is a plain whole number, where the goods record holds a Number. This explains
    // why the two dialogs treat a decimal differently in the tests below: 1.5 can be handed on for
    // goods, but an add-on has no place to keep it.
    goods::GoodsStoreIngredientListStruct addOn;
    addOn.name = u"珍珠"_s;
    addOn.stockType = 1;
    addOn.stock = 8;
    addOn.defaultStock = 20;
    return addOn;
}

// Each test follows the same path: SetUp loads the back-end with answers, open() makes the page,
// the test drives the widgets or the notifier, and then it reads the recorded requests and the
// state. A rule added later for a path is answered before the ones SetUp gave, so a test overrides
// a single answer and leaves the rest. A rule with a count steps aside once it is used up.
class GoodsPageTest : public bag_test::BagScreenTest {
protected:
    // The base set-up must run first, because the navigator, the scope, the preferences and the
    // back-end used below come from it. Permissions are put in the providers before any page
    // exists, so the first tab column is already built from them.
    void SetUp() override {
        BagScreenTest::SetUp();
        // The scale and the window get the same size. The column width tests depend on 1024, since
        // at that width the goods lists fall below the floor of their name column and begin to
        // scroll sideways.
        KeloScale::setScreenSize({1024, 768});
        // The navigator has to be in a real shown window, because several tests send their presses
        // and drags through the window and read isVisible(), which is false for a widget whose
        // window is not shown.
        test::showWindow(navigator.get(), {1024, 768});
        // The page signs the terminal in to the store again, with the saved sign-in.
        (void)prefs->setString(u"KELO_USR_TOKEN"_s, u"token"_s);
        scope.read(accountPermRpProvider)->setState(kAllPerms);
        // The store's own sync list, channelGoodsData, is left empty, so the dialogs offer their
        // channel choosers unless a test fills it in. The system list holds 1, 2 and 3, which is
        // what the settings tab copies when the system choice is taken. Type 1 is the custom
        // choice.
        StorePermModel perms;
        perms.manageBrandGoods = true;
        perms.channelGoodsDataType = 1;
        perms.systemChannelGoodsData = {1, 2, 3};
        scope.read(storePermsRpProvider)->setState(perms);
        answer(u"api/goods/v1/store/goods/get-list"_s, goodsPage());
        answer(u"api/goods/v1/store/goods/get-category-list"_s, categories());
        answer(u"api/goods/v1/ingredient-category/get-list"_s,
               envelope(Json::parse(R"({"count":1,"list":[{"id":3,"name":"小料","storeId":0,"updateTime":""}]})").value()));
        // Add-ons 31, 32 and 33 differ in what the rows need: 31 is on sale without a mark, 32 is
        // off sale and marked sold out, and 33 carries mark 2. Row 1 therefore opens the undo
        // dialog in the sold-out tab, while row 0 opens the one that sets a mark.
        answer(u"api/goods/v1/store/ingredient/get-list"_s,
               envelope(Json::object({{"count", 3},
                                      {"list", Json::array({ingredient(31, "珍珠", 1, 0, 4), ingredient(32, "椰果", 0, 1, 0),
                                                            ingredient(33, "芋圆", 1, 2, 2)})}})));
        // One group of two values serves both the spec and the attribute lists. Value 51 is on
        // sale and 52 is off, so both row states are present. Value 51 is also the id the
        // linked-goods tests ask with.
        const char* values = R"({"count":1,"list":[{"id":50,"name":"温度","parentId":0,"saleStatus":true,"storeId":0,
            "updateTime":"","version":1,"children":[
            {"id":51,"name":"少冰","parentId":50,"saleStatus":true,"storeId":0,"updateTime":"","version":1},
            {"id":52,"name":"去冰","parentId":50,"saleStatus":false,"storeId":0,"updateTime":"","version":1}]}]})";
        answer(u"api/goods/v1/store/spec/get-list"_s, envelope(Json::parse(values).value()));
        answer(u"api/goods/v1/store/attribute/get-list"_s, envelope(Json::parse(values).value()));
        // The saves are answered with success by default, so a test that wants a refusal adds its
        // own rule afterwards. The paths here are the plain saves of the tabs. The batch and
        // initial-stock saves are left to the tests that use them.
        for (const char* path : {"api/goods/v1/store/goods/setSellOffNew", "api/goods/v1/store/goods/set-status",
                                 "api/goods/v1/store/ingredient/set-status", "api/goods/v1/store/ingredient/setSellOffNew",
                                 "api/goods/v1/store/goods/set-stock", "api/goods/v1/store/goods/set-price",
                                 "api/store/v1/store/setPerm", "api/goods/v1/store/spec/set-status"})
            backend.addRule({.path = QString::fromUtf8(path), .body = bag_test::okBody()});
        // The answer is written from the state just set, so permissions fetched while the page
        // opens leave the state as it was. The JSON is taken at this moment and does not follow
        // later changes, which is why a test that alters the permissions sets the provider and
        // this rule together.
        answer(u"api/store/v1/store/getPerm"_s, envelope(scope.read(storePermsRpProvider)->state().toJson()));
        // Booking stock kept per booking date.
        answer(u"api/application/v1/goodsBooking/getSetting"_s,
               envelope(Json::parse(R"({"bookingStockType":2,"deliveryType":[1,2],"receiptPrintBookingTime":1,"receiptPrintType":[1]})")
                            .value()));
        // The store price is open and both specs have one, 11 and 14, beside the standard prices
        // 12 and 15. Since openStorePrice is 1, the price dialog starts with its fields shown. The
        // test that changes the first price to 9.5 expects the goods to end with a range from 9.5
        // to the untouched 14.
        answer(u"api/goods/v1/store/goods/get-price"_s,
               envelope(Json::parse(R"({"data":{"channel":0,"goodsId":1,"openStorePrice":1,"storeId":107,"storeSpec":[
                 {"name":"中杯","openStorePrice":1,"price":12,"priceGroup":-1,"sellOff":0,"specId":11,"storePrice":11},
                 {"name":"大杯","openStorePrice":1,"price":15,"priceGroup":-1,"sellOff":0,"specId":12,"storePrice":14}]}})")
                            .value()));
        // The record sits in a data object inside the envelope's own data, so readers go through
        // two levels. Both specs are limited, with 8 and 3 left, and bookingDate is empty, which
        // sets these apart from the dated records of bookingStock().
        answer(u"api/goods/v1/store/goods/get-stock"_s,
               envelope(Json::parse(R"({"data":{"channel":0,"goodsId":1,"storeId":107,"storeSpec":[
                 {"defaultStock":20,"isFullOfNextDay":0,"name":"中杯","sellOff":0,"specId":11,"stock":8,"stockType":1,"price":12,"bookingDate":""},
                 {"defaultStock":20,"isFullOfNextDay":1,"name":"大杯","sellOff":1,"specId":12,"stock":3,"stockType":1,"price":15,"bookingDate":""}]}})")
                            .value()));
        // The notifier belongs to the provider scope, so this is a borrowed pointer that outlives
        // the pages the tests open and delete. Tests use it to wait for loading to finish and to
        // change the selection without going through a widget.
        goods = scope.read(goodsNotifierProvider);
    }
    // Adds a lasting rule without count or delay. Calling it again for the same path replaces the
    // answer from then on, and requests already answered are not touched. Tests use this to change
    // the data between opening the page and the action under test.
    void answer(const QString& path, Json body) { backend.addRule({.path = path, .body = std::move(body)}); }

    // One picture per language of the page with `openIt` done on it.
    void shoot(const QString& name, const std::function<void(GoodsManage*)>& openIt) {
        // The body runs once for each language and opens a new page in each run, so `openIt` must
        // bring the page to its state from the start. It cannot rely on what the earlier run
        // selected, though the notifier and the back-end rules do carry over.
        inBothLanguages(name, [&] {
            GoodsManage* page = open();
            openIt(page);
            test::spin(std::chrono::milliseconds(400));
            // The page signs in again against a back-end that answers only the goods: that refusal is no part of these shots.
            if (toast().contains(u"[404]"_s)) navigator->overlay()->hideToast();
        });
    }
    // Makes a new page and returns it with the first list loaded. Tests call it again in mid-test
    // to apply changed permissions or answers, because the tab column and view are then built from
    // the present state.
    GoodsManage* open() {
        // Dialogs go before the page they were opened from, so none of them is left on the
        // navigator with a deleted page behind it.
        closeDialogs();
        // On the first call the pointer is null and the delete does nothing. Later calls destroy
        // the old page at once, so its widgets are gone before the new page looks up or builds its
        // own.
        delete page_;
        page_ = place(new GoodsManage(host), true);
        page_->setFixedSize(1024, 768);
        // An empty list counts as not ready, so a test has to give the back-end at least one goods
        // before it calls this. The check is an EXPECT, because an ASSERT cannot be used in a
        // function that returns a value, so the page is handed back even when the wait runs out.
        EXPECT_TRUE(test::waitFor([&] { return !goods->isLoading && !goods->goodsList.isEmpty(); }));
        test::spin(std::chrono::milliseconds(350));
        return page_;
    }
    // Pops while a dialog is on top and stops at the first route that is not one, so the page's
    // own route stays. The limit of four keeps a dialog that will not close from holding the run
    // for good. The wait after each pop lets the closing route leave before the top is read again.
    void closeDialogs() {
        for (int i = 0; i < 4 && qobject_cast<KeloDialogLayout*>(navigator->topRoute()); ++i) {
            navigator->pop();
            test::spin(std::chrono::milliseconds(250));
        }
    }
    // Gives null when the top route is another kind of widget or there is none, which makes it
    // usable both as a way to reach a dialog and as the condition to wait for one. The result is
    // good until the route closes, so it is read again after a save.
    template <typename T>
    T* top() const { return qobject_cast<T*>(navigator->topRoute()); }
    // Looks for a widget of the given class in the current tab: the view itself first, then the
    // first one below it. It starts from the container on each call, so after a tab or sub-tab
    // change it finds the new view. A pointer kept from before such a change may belong to a view
    // that is gone.
    template <typename T>
    T* shown() const {
        QWidget* view = page_ ? page_->container()->view() : nullptr;
        if (!view) return nullptr;
        if (auto* self = qobject_cast<T*>(view)) return self;
        return view->findChild<T*>();
    }
    // The requests come in the order they were made, so first() is the opening load and last() the
    // newest. The list holds what was asked since the last clearRequests(), so a test that repeats
    // an action compares with a size taken beforehand.
    QList<fixture::RecordedRequest> sent(const QString& path) const { return backend.requestsTo(path); }
    // Needs at least one request on the path, because last() on an empty list is not allowed.
    // Callers therefore wait until the path has been asked before they read the body.
    Json lastBody(const QString& path) const { return sent(path).last().bodyJson().value(); }
    // Sends the Confirm button's signal directly instead of a press, so neither the dialog's
    // entrance nor what lies above it matters. The ASSERT leaves this helper alone and not the
    // test that called it, so the test goes on to its own waits when no alert was on top.
    void tapConfirm() {
        auto* alert = top<KeloAlertCustom>();
        ASSERT_TRUE(alert);
        alert->footer()->confirmButton()->tapped();
        test::spin(std::chrono::milliseconds(100));
    }
    GoodsManageContainer* container() const { return page_->container(); }
    // The wait covers the change of view. It does not wait for the list of the new tab, so a test
    // that reads rows after it also waits for isLoading to turn false.
    void choose(GoodsType tab) {
        container()->chooseTab(tab);
        test::spin(std::chrono::milliseconds(400));
    }
    // The sold-out or sale tab's goods or add-on table, opened and shown
    // with its first row, nothing loading; null when it does not come.
    KeloTable* openListTable(GoodsType tab, bool addOns) {
        open();
        // A new page starts on the sold-out tab, so that tab needs no choosing. The two enums
        // place the add-ons differently, which is why the sub-tab index below is 3 for sales and 1
        // for sold out.
        if (tab != GoodsType::sellOff) choose(tab);
        if (addOns) {
            if (tab == GoodsType::sale) shown<GoodsSale>()->chooseSubTab(3);
            else shown<GoodsSellOff>()->chooseSubTab(1);
        }
        KeloTable* table = nullptr;
        // The table is looked up again in each round, since the sub-tab may still be building its
        // view. Pending deletes are carried out first, so the lookup cannot find a table that is
        // already on its way out. Loading of both lists has to be over, because either can still
        // refill the rows.
        const bool came = test::waitFor([&] {
            test::flushDeletes();
            table = addOns ? (shown<IngredientLs>() ? shown<IngredientLs>()->table() : nullptr)
                           : (shown<NormalGoodsLs>() ? shown<NormalGoodsLs>()->table() : nullptr);
            return table && table->isVisible() && table->rowWidget(0) && !goods->isLoading && !goods->ingredientLoading;
        });
        // A plain EXPECT with a null result lets the caller stop with its own ASSERT. The helper
        // returns a pointer, so it cannot use ASSERT itself.
        EXPECT_TRUE(came) << "the list's table";
        test::spin(std::chrono::milliseconds(350));  // the sub-tab's slide
        return came ? table : nullptr;
    }

    // The booking tab in batch mode with every goods chosen, then `batchDialog` opened
    // (one of the list's batch stock dialogs); true once its alert is on top.
    bool openBookingBatch(void (NormalGoodsLs::*batchDialog)()) {
        // There are two waits for loading: the first for the list of the tab, the second for the
        // one batch mode asks again with its larger page. Choosing all before the second answer
        // would act on rows that are about to be replaced. Any wait that runs out returns false,
        // and the caller then stops.
        choose(GoodsType::booking);
        if (!test::waitFor([&] { return !goods->isLoading; })) return false;
        shown<NormalGoodsLs>()->enterBatch();
        if (!test::waitFor([&] { return !goods->isLoading; })) return false;
        // The key tells the notifier which list the choice belongs to. It has to match the tab on
        // screen: this helper passes booking, and the other tests pass sellOff or ingredient.
        goods->goodsSelectedAll(u"booking"_s);
        (shown<NormalGoodsLs>()->*batchDialog)();
        return test::waitFor([&] { return top<KeloAlertCustom>(); });
    }

    GoodsNotifier* goods = nullptr;
    // A guarded pointer, because open() deletes the page and the host that holds it can go first
    // at the end of a test. A null page makes shown() return null instead of reading a deleted
    // one.
    QPointer<GoodsManage> page_;
};

}  // namespace

// The counts come from the two switches. With brand goods and the settings key there are six tabs,
// and taking away either leaves five. The case with neither has four: sold out, sales, store goods
// and booking. A brand setting that is not known is expected to count as no.
TEST_F(GoodsPageTest, the_tab_column_follows_the_permissions) {
    struct Case {
        std::optional<bool> brand;
        bool setting;
        int tabs;
    };
    for (const Case& c : {Case{true, true, 6}, Case{false, true, 5}, Case{std::nullopt, false, 4}, Case{true, false, 5}}) {
        StorePermModel perms = scope.read(storePermsRpProvider)->state();
        perms.manageBrandGoods = c.brand;
        // The permissions go into the provider and into the back-end's answer. With one of them
        // alone, a fetch during opening could put the old permissions back and the column would be
        // counted against the wrong case.
        scope.read(storePermsRpProvider)->setState(perms);
        answer(u"api/store/v1/store/getPerm"_s, envelope(perms.toJson()));
        QStringList keys = kAllPerms;
        if (!c.setting) keys.removeAll(u"CheckstandGoodsSetting.manage"_s);
        scope.read(accountPermRpProvider)->setState(keys);
        open();
        EXPECT_EQ(container()->shownTabs().size(), c.tabs);
        EXPECT_EQ(container()->shownTabs().contains(GoodsType::brand), c.brand.value_or(false));
        EXPECT_TRUE(container()->shownTabs().contains(GoodsType::booking));
        // The page begins on the first tab in each case, whatever other tabs are shown, since
        // open() makes the container anew.
        EXPECT_EQ(container()->current(), GoodsType::sellOff);
    }
}

// Follows one mark from the tap to the list. The tap opens the dialog, the first mark and a second
// channel are ticked, and Confirm sends goods and spec as the pair "1:11". Channel 0 is in the
// request without having been tapped, so the dialog starts with the list's own channel chosen.
TEST_F(GoodsPageTest, opening_lists_listed_goods_and_a_spec_is_marked_sold_out_on_two_channels) {
    open();
    // The request asks for goods on sale, yet the fixture answers with all four whatever the query
    // says. The four rows expected below therefore show that the list leaves goods 4 out by
    // itself.
    EXPECT_EQ(sent(u"api/goods/v1/store/goods/get-list"_s).first().queryValue(u"status"), u"1");
    auto* list = shown<NormalGoodsLs>();
    ASSERT_TRUE(list);
    // Off-sale goods have no spec rows: 2 + 1 + 1 rows of the three listed goods.
    ASSERT_EQ(list->rows().size(), 4);
    EXPECT_EQ(goods_row::text(list->rows()[0], u"specName"), u"中杯");
    list->tapOperate(0);
    test::spin(std::chrono::milliseconds(300));
    auto* channels = top<KeloAlertCustom>()->findChild<ChannelChoose*>();
    ASSERT_TRUE(channels);
    // This is the height with the channel chooser in the dialog. The screenshot test opens the
    // same dialog for a store that syncs the marks and expects 296, so the chooser's part accounts
    // for the difference of 88.
    EXPECT_EQ(top<KeloAlertCustom>()->height(), 384);
    top<KeloAlertCustom>()->findChild<SellOffChoose*>()->boxes()[0]->tapped();
    channels->boxes()[1]->tapped();
    tapConfirm();
    ASSERT_TRUE(test::waitFor([&] { return !sent(u"api/goods/v1/store/goods/setSellOffNew"_s).isEmpty(); }));
    EXPECT_EQ(lastBody(u"api/goods/v1/store/goods/setSellOffNew"_s),
              Json::parse(R"({"storeId":107,"batchGoodsIds":["1:11"],"channels":[0,1],"sellOff":1})").value());
    // The mark has to appear in the notifier's own rows as well, because the table is drawn from
    // them. The first spec of goods 1 started at 0, so a 1 here can only come from the save.
    ASSERT_TRUE(test::waitFor([&] { return goods_row::specs(goods->goodsList[0])[0][u"sellOff"].toInt() == 1; }));
}

// Checks the rule in two steps: the plain function over a table of cases, then one dialog built by
// the real page. The second step shows that the rule reaches both the layout, by the dialog's
// height, and the request, by the channels sent.
TEST_F(GoodsPageTest, the_channel_chooser_follows_the_sync_items) {
    // Item × list × channel → chooser shown.
    struct Case {
        GoodsSyncDialog dialog;
        // The items the store keeps the same on its channels. In the cases below, 1 hides the
        // chooser for prices, 2 for stock, 3 for goods on or off sale, 4 for sold-out marks, 5 for
        // spec values and 7 for add-ons on or off sale. Item 5 leaves attribute values alone.
        QList<qint64> sync;
        // The channel of the list the dialog is opened from. Channel 3 is the booking one: goods
        // prices, goods stock and the batch on or off sale have no chooser there even with nothing
        // synced, while a single goods' on or off sale and an add-on's price keep it.
        qint64 channel;
        bool shown;
    };
    // The cases come in pairs, so that one input changes at a time. Goods stock with item 2 synced
    // is hidden on channel 1, while with items 1 and 3 it is shown on channel 2, so an unrelated
    // item has no effect.
    const Case cases[] = {
        {GoodsSyncDialog::goodsPrice, {}, 0, true},          {GoodsSyncDialog::goodsPrice, {1}, 0, false},
        {GoodsSyncDialog::goodsPrice, {}, 3, false},         {GoodsSyncDialog::goodsStock, {2}, 1, false},
        {GoodsSyncDialog::goodsStock, {}, 3, false},         {GoodsSyncDialog::goodsStock, {1, 3}, 2, true},
        {GoodsSyncDialog::goodsStatus, {3}, 0, false},       {GoodsSyncDialog::goodsStatus, {}, 3, true},
        {GoodsSyncDialog::goodsBatchStatus, {}, 3, false},   {GoodsSyncDialog::goodsBatchStatus, {}, 0, true},
        {GoodsSyncDialog::goodsSellOff, {4}, 0, false},      {GoodsSyncDialog::specStatus, {5}, 0, false},
        {GoodsSyncDialog::attrStatus, {5}, 0, true},         {GoodsSyncDialog::ingredientStatus, {7}, 0, false},
        {GoodsSyncDialog::ingredientSellOff, {4}, 1, false}, {GoodsSyncDialog::ingredientStock, {2}, 0, false},
        {GoodsSyncDialog::ingredientPrice, {}, 3, true},     {GoodsSyncDialog::ingredientPrice, {1}, 0, false},
    };
    int i = 0;
    // The running number in the message names the failing row, since the cases have no names of
    // their own. It goes up in the message part, so it is there for locating a failure and nothing
    // else depends on it.
    for (const Case& c : cases) EXPECT_EQ(goodsChannelChooserShown(c.dialog, c.sync, c.channel), c.shown) << "case " << i++;

    // In a dialog: the row's on/off sale, with and without item 3; what it sends.
    for (const auto& [sync, height, channels] :
         {std::tuple{QList<qint64>{}, 240, "[1,2]"}, std::tuple{QList<qint64>{3}, 190, "[1]"}}) {
        StorePermModel perms = scope.read(storePermsRpProvider)->state();
        // The sync list is changed on a copy of the present state, so the other permissions stay
        // as SetUp left them. The back-end answer two lines on is renewed too, because opening the
        // page may fetch the permissions again.
        perms.channelGoodsData = sync;
        scope.read(storePermsRpProvider)->setState(perms);
        answer(u"api/store/v1/store/getPerm"_s, envelope(perms.toJson()));
        open();
        choose(GoodsType::sale);
        auto* sale = shown<GoodsSale>();
        ASSERT_TRUE(sale);
        // The list is moved to channel 1 before the dialog opens, so the sent channels show where
        // the choice starts. With the chooser, ticking box 2 adds to it and gives [1,2]. With item
        // 3 synced there is no chooser and [1] goes alone.
        sale->chooseChannel(1);
        ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading && goods->channel == 1; }));
        auto* list = shown<NormalGoodsLs>();
        list->tapOperate(0);
        test::spin(std::chrono::milliseconds(300));
        auto* alert = top<KeloAlertCustom>();
        ASSERT_TRUE(alert);
        // The chooser takes 50 of the height in this dialog, 240 with it and 190 without, so a
        // wrong height points to a chooser that was shown or left out by mistake.
        EXPECT_EQ(alert->height(), height);
        if (auto* chooser = alert->findChild<ChannelChoose*>()) chooser->boxes()[2]->tapped();
        // The loop runs twice and the requests add up, so the second pass waits for one more than
        // there were. Waiting for a request at all would pass at once on the first pass's save.
        const qsizetype before = sent(u"api/goods/v1/store/goods/set-status"_s).size();
        tapConfirm();
        ASSERT_TRUE(test::waitFor([&] { return sent(u"api/goods/v1/store/goods/set-status"_s).size() > before; }));
        EXPECT_EQ(lastBody(u"api/goods/v1/store/goods/set-status"_s)[u"channels"], Json::parse(channels).value());
    }
}

// The saves are counted from the start of the test: the system choice, the custom choice, item 4
// on, item 4 off and the tap on the last switch make five. A change that saves once more or once
// less therefore fails the wait for five, even when the last body is right.
TEST_F(GoodsPageTest, the_settings_tab_edits_and_saves_the_whole_model) {
    open();
    choose(GoodsType::setting);
    auto* setting = shown<GoodsSetting>();
    ASSERT_TRUE(setting);
    setting->chooseSystem();
    ASSERT_TRUE(test::waitFor([&] { return !sent(u"api/store/v1/store/setPerm"_s).isEmpty(); }));
    // Taking the system choice copies the system list into the store's own list and sets the type
    // to 0. The whole model is sent, with the fields the tab does not edit among them, so a save
    // from here does not drop the brand or store goods settings.
    EXPECT_EQ(lastBody(u"api/store/v1/store/setPerm"_s),
              Json::parse(R"({"channelGoodsData":[1,2,3],"systemChannelGoodsData":[1,2,3],"channelGoodsDataType":0,
                              "manageBrandGoods":true,"modifyStoreGoods":false})").value());
    // Gives the switch of a row if the row would show it, and null if it is hidden or absent.
    // isVisibleTo() asks about the row alone, so the answer does not depend on whether the page or
    // window is on screen at that moment.
    auto shownSwitch = [&](int row) -> KeloSwitch* {
        auto* sw = setting->rows()[row]->findChild<KeloSwitch*>();
        return sw && sw->isVisibleTo(setting->rows()[row]) ? sw : nullptr;
    };
    EXPECT_EQ(shownSwitch(0), nullptr) << "system: read-only";
    // Held as a guarded pointer over the rebuilds that follow. If the rows were made anew, this
    // would turn null or differ from the first row, and the last check of the tab would tell.
    const QPointer<QWidget> firstRow = setting->rows()[0];
    setting->chooseCustom();
    ASSERT_NE(shownSwitch(0), nullptr);
    // A switch tapped stays under the finger across the answers it brings.
    const QPointer<KeloSwitch> seventh = shownSwitch(int(setting->rows().size()) - 1);
    // Item 4 goes in and out again, so the list is back at [1,2,3] and two saves are on their way
    // when the switch is tapped. The tap then adds 7, which is why the last body is [1,2,3,7] and
    // holds no trace of item 4.
    setting->setItem(4, true);
    setting->setItem(4, false);
    test::tap(seventh);
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/store/v1/store/setPerm"_s).size() == 5; }));
    EXPECT_EQ(lastBody(u"api/store/v1/store/setPerm"_s)[u"channelGoodsData"], Json::parse("[1,2,3,7]").value());
    EXPECT_EQ(lastBody(u"api/store/v1/store/setPerm"_s)[u"channelGoodsDataType"].toInt(), 1);
    EXPECT_TRUE(seventh && seventh->value()) << "the tapped switch is kept and shows on";
    EXPECT_EQ(setting->rows()[0], firstRow.data()) << "the rows are kept";
    // The tab column marks a tab in place: the tiles stay.
    const QList<KeloTapArea*> tiles = container()->entries();
    choose(GoodsType::sale);
    // The lists hold pointers, so equal lists mean the same tile objects in the same order, not
    // just tiles that look alike.
    EXPECT_EQ(container()->entries(), tiles);
}

TEST_F(GoodsPageTest, the_stock_dialogs_store_what_their_parsers_take_and_confirm_checks_nothing) {
    open();
    // The dialogs are made by hand in this test and not by a tap on a row, so the channels a tap
    // would have chosen are set here first.
    goods->channels = {0};
    // The goods dialog: a figure that does not parse stores 0; a negative one,
    // a decimal one and one above the base are handed on as typed.
    struct Case {
        const char* stock;
        Number stored;
    };
    // The first three do not parse and store 0, "1e3" among them, so an exponent is no way to
    // write a number here. The other four parse and are handed on unchanged: -1 below zero, 1.5
    // between whole numbers, and 21 above the base of 20.
    const Case cases[] = {{"", Number(qint64(0))},    {"abc", Number(qint64(0))}, {"1e3", Number(qint64(0))},
                          {"-1", Number(qint64(-1))}, {"1.5", Number(1.5)},       {"21", Number(qint64(21))},
                          {"5", Number(qint64(5))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        // An optional tells a callback that did not run from one that handed over an empty or zero
        // figure. It is made anew for each case, so a value from the case before cannot satisfy
        // the check.
        std::optional<QList<goods::GoodsStoreGoodsStockData>> handed;
        const goods::GoodsStoreGoodsStockData row = limitedStock();
        auto* dialog = new DialogGoodsStockEditor(goods, {.goodsId = 1, .name = u"珍珠奶茶"_s}, {row}, 0,
                                                  [&](const auto& rows) { handed = rows; return Future<bool>::ready(true); }, {});
        KeloNavigator::showDialog(host, dialog);
        test::spin(std::chrono::milliseconds(200));
        // The text is set and the change signal sent by hand, which goes past the box's filter on
        // typed keys. This is how "abc" reaches the parser at all: typed on a keyboard, its
        // letters would be dropped, as the next tests show.
        dialog->stockInputs()[0]->field()->controller()->setText(QString::fromUtf8(c.stock));
        emit dialog->stockInputs()[0]->field()->changed(QString::fromUtf8(c.stock));
        dialog->confirm();
        // There is no wait between Confirm and this check, so the callback has to run inside
        // confirm(). A dialog that handed its records over later would fail here.
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(handed->first().stock, c.stored);
        EXPECT_EQ(handed->first().defaultStock, Number(qint64(20)));
        closeDialogs();
    }

    // The add-on dialog: an emptied box stores 0; a decimal or a text of
    // letters keeps the last whole number typed.
    const goods::GoodsStoreIngredientListStruct addOn = limitedAddOn();
    std::optional<goods::GoodsStoreIngredientListStruct> handed;
    auto* dialog = new DialogIngredientStockEditor(goods, addOn, [&](const auto& edited) { handed = edited; return Future<bool>::ready(true); }, {});
    KeloNavigator::showDialog(host, dialog);
    test::spin(std::chrono::milliseconds(200));
    // Box 0 is the current stock and box 1 the initial one. As with the goods dialog, the text and
    // the signal are given together, so the dialog sees the change as typing while the key filter
    // is left out.
    const auto type = [&](int box, const QString& text) {
        dialog->inputs()[box]->field()->controller()->setText(text);
        emit dialog->inputs()[box]->field()->changed(text);
    };
    type(0, u""_s);
    EXPECT_EQ(dialog->copy().stock, 0);
    // Of these three texts the first alone is a whole number, so the copy stays at 30 through
    // "30.5" and "abc". This differs from an emptied box, which stores 0 as checked just before,
    // so being empty is treated as a figure and not as a failed parse.
    type(0, u"30"_s);
    type(0, u"30.5"_s);
    type(0, u"abc"_s);
    type(1, u"-2"_s);
    dialog->confirm();
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->stock, 30) << "above the base, and the last whole number typed";
    EXPECT_EQ(handed->defaultStock, -2);
    closeDialogs();
}

// Both stock dialogs close at Confirm, before the store answers: the records
// (the add-on's copy) go to the save once, and a second Confirm on the closing
// dialog sends nothing more. Cancel hands nothing over.
TEST_F(GoodsPageTest, the_stock_dialogs_close_at_confirm_and_hand_their_figures_over_once) {
    goods->channels = {0};
    // The same steps run against both dialogs. They have different classes and callbacks, so they
    // are held through their common base and cast back where a box or confirm() is needed.
    for (const bool addOn : {false, true}) {
        SCOPED_TRACE(addOn ? "add-on" : "goods");
        // The promise is made inside the loop and its future is what the save returns. While it is
        // not resolved, the save is still under way, so a dialog that closes in that time cannot
        // have waited for the result.
        Promise<bool> answer;  // never answered while the dialog is looked at
        int saves = 0;
        Number handed;
        KeloDialogLayout* dialog = nullptr;
        if (addOn) {
            auto* d = new DialogIngredientStockEditor(goods, limitedAddOn(), [&](const auto& edited) {
                ++saves;
                handed = Number(edited.stock);
                return answer.future();
            }, {});
            dialog = d;
        } else {
            dialog = new DialogGoodsStockEditor(goods, {.goodsId = 1, .name = u"珍珠奶茶"_s}, {limitedStock()}, 0,
                                                [&](const auto& rows) {
                                                    ++saves;
                                                    handed = rows.first().stock;
                                                    return answer.future();
                                                }, {});
        }
        // The dialog may be deleted once it has closed, so later steps ask this pointer before
        // they touch it. The raw pointer beside it is used for the casts alone.
        QPointer<KeloDialogLayout> open(dialog);
        KeloNavigator::showDialog(host, dialog);
        test::spin(std::chrono::milliseconds(200));
        GoodsDialogInput* box = addOn ? static_cast<DialogIngredientStockEditor*>(dialog)->inputs()[0]
                                      : static_cast<DialogGoodsStockEditor*>(dialog)->stockInputs()[0];
        box->field()->controller()->setText(u"-3"_s);
        emit box->field()->changed(u"-3"_s);
        // The second call comes right after the first, when the dialog may be closing or already
        // gone. The check on the guarded pointer makes the second Confirm harmless in that case,
        // and the count of saves shows that it had no effect if the dialog is still there.
        const auto confirm = [&] {
            if (!open) return;
            if (addOn) static_cast<DialogIngredientStockEditor*>(dialog)->confirm();
            else static_cast<DialogGoodsStockEditor*>(dialog)->confirm();
        };
        confirm();
        confirm();
        EXPECT_EQ(saves, 1) << "a second Confirm on the closing dialog";
        EXPECT_EQ(handed, Number(qint64(-3)));
        ASSERT_TRUE(test::waitFor([&] { return !open || !open->isVisible(); })) << "the dialog waited for the store";
        // The answer comes after the dialog has left and says no. The short wait then gives a late
        // handler the chance to save again, and the count must still be one.
        answer.resolve(false);
        test::spin(std::chrono::milliseconds(50));
        EXPECT_EQ(saves, 1);
    }
    // Cancel: nothing handed over.
    int saves = 0;
    auto* dialog = new DialogGoodsStockEditor(goods, {.goodsId = 1, .name = u"珍珠奶茶"_s}, {limitedStock()}, 0,
                                              [&](const auto&) { ++saves; return Future<bool>::ready(true); }, {});
    QPointer<DialogGoodsStockEditor> open(dialog);
    KeloNavigator::showDialog(host, dialog);
    test::spin(std::chrono::milliseconds(200));
    KeloButton* cancel = nullptr;
    // The button is found by its text in the present language and by being visible, because a
    // dialog can hold buttons it does not show. If several fit, the last one found is used.
    for (KeloButton* b : dialog->findChildren<KeloButton*>())
        if (b->text() == t().common.cancel && b->isVisible()) cancel = b;
    ASSERT_NE(cancel, nullptr);
    test::tap(cancel);
    ASSERT_TRUE(test::waitFor([&] { return !open || !open->isVisible(); }));
    EXPECT_EQ(saves, 0);
}

// Typed on a hardware keyboard, letters never reach a stock box: "abc5"
// is 5, not a text that reads as no number and sells the goods out at 0.
TEST_F(GoodsPageTest, letters_typed_into_a_stock_box_are_not_taken) {
    open();
    goods->channels = {0};
    // Sends real key events to the line edit, so the input filter takes part, unlike the tests
    // that set the text. The old figure is selected and removed first. Without that the keys would
    // be added to the 8 the box starts with.
    const auto typeInto = [](GoodsDialogInput* box, const QString& keys) {
        box->field()->lineEdit()->setFocus();
        box->field()->lineEdit()->selectAll();
        QTest::keyClick(box->field()->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(box->field()->lineEdit(), keys);
    };
    struct Case {
        const char* keys;
        const char* shown;
        Number stored;
    };
    // In the goods box the letters fall away and the rest joins up: "1x2.5" shows 12.5 and stores
    // the decimal 12.5. With "abc" nothing is left, so the box is empty and the stored figure is
    // 0, the same as for a box emptied on purpose.
    for (const Case& c : {Case{"abc5", "5", Number(qint64(5))}, Case{"1x2.5", "12.5", Number(12.5)},
                          Case{"abc", "", Number(qint64(0))} /* the box emptied, as the cashier sees it */}) {
        SCOPED_TRACE(c.keys);
        std::optional<QList<goods::GoodsStoreGoodsStockData>> handed;
        auto* dialog = new DialogGoodsStockEditor(goods, {.goodsId = 1, .name = u"珍珠奶茶"_s}, {limitedStock()}, 0,
                                                  [&](const auto& rows) { handed = rows; return Future<bool>::ready(true); }, {});
        KeloNavigator::showDialog(host, dialog);
        // value(0) gives null while the dialog has no boxes yet, so the wait does not index an
        // empty list. The box has to be visible too, because a hidden one takes no keyboard focus.
        ASSERT_TRUE(test::waitFor([&] { return dialog->stockInputs().value(0) && dialog->stockInputs()[0]->isVisible(); }));
        typeInto(dialog->stockInputs()[0], QString::fromUtf8(c.keys));
        EXPECT_EQ(dialog->stockInputs()[0]->text(), QString::fromUtf8(c.shown));
        dialog->confirm();
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(handed->first().stock, c.stored);
        closeDialogs();
    }
    // The add-on box takes whole numbers: its letters are dropped too.
    std::optional<goods::GoodsStoreIngredientListStruct> handed;
    auto* dialog = new DialogIngredientStockEditor(goods, limitedAddOn(), [&](const auto& edited) { handed = edited; return Future<bool>::ready(true); }, {});
    KeloNavigator::showDialog(host, dialog);
    ASSERT_TRUE(test::waitFor([&] { return dialog->inputs().value(0) && dialog->inputs()[0]->isVisible(); }));
    typeInto(dialog->inputs()[0], u"abc5"_s);
    EXPECT_EQ(dialog->inputs()[0]->text(), u"5"_s);
    dialog->confirm();
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->stock, 5);
    closeDialogs();
}

// Every stock box of the two stock dialogs, typed key by key: letters are
// dropped, an emptied box is what its rule says, a negative stock goes to
// the store to judge, and a figure too long to be held is refused at
// Confirm with a word, nothing handed over and the dialog left open.
TEST_F(GoodsPageTest, the_stock_boxes_refuse_a_figure_too_long_and_hand_over_what_they_show) {
    open();
    goods->channels = {0};
    // Takes any widget and looks for the line edit inside it, because the stock box and the
    // initial stock box are not handled as the same type here. The rest is the usual clearing by
    // selecting all and Backspace, so an empty key string leaves an empty box.
    const auto typeInto = [](QWidget* box, const QString& keys) {
        QLineEdit* edit = box->findChild<QLineEdit*>();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
    };
    const QString tooLarge = t().goods.stockDialog.stockTooLarge;
    // The initial stock of weighed goods is a case of its own, since its box takes decimals where
    // the plain one drops the point. The add-on's two boxes come from the other dialog, which is
    // how the loop decides what to make.
    enum class Box { stock, base, weighedBase, addOnStock, addOnBase };
    struct Case {
        Box box;
        const char* keys;
        const char* shown;
        std::optional<Number> stored;  // nothing: refused, nothing handed over
    };
    // The edge lies at nine digits: 999999999 is taken, while -1000000000 and the longer figures
    // are refused. The plain initial stock drops the point, so "2.5" reads 25, and the weighed one
    // stops after three decimals, so "1.2345" reads 1.234. The shown text is checked apart from
    // the stored figure, because a refused figure stays in the box as typed.
    const Case cases[] = {
        {Box::stock, "abc", "", Number(qint64(0))},
        {Box::stock, "", "", Number(qint64(0))},
        {Box::stock, "12345678901234567890", "12345678901234567890", std::nullopt},
        {Box::stock, "-1000000000", "-1000000000", std::nullopt},
        {Box::stock, "-3", "-3", Number(qint64(-3))},
        {Box::stock, "999999999", "999999999", Number(qint64(999999999))},
        {Box::stock, "7", "7", Number(qint64(7))},
        {Box::base, "2.5", "25", Number(qint64(25))},
        {Box::base, "a1b2", "12", Number(qint64(12))},
        {Box::base, "", "", Number(qint64(0))},
        {Box::base, "12345678901234567890", "12345678901234567890", std::nullopt},
        {Box::weighedBase, "1.2345", "1.234", Number(1.234)},
        {Box::addOnStock, "abc", "", Number(qint64(0))},
        {Box::addOnStock, "12345678901234567890", "12345678901234567890", std::nullopt},
        {Box::addOnStock, "-4", "-4", Number(qint64(-4))},
        {Box::addOnStock, "9", "9", Number(qint64(9))},
        {Box::addOnBase, "99999999999", "99999999999", std::nullopt},
        {Box::addOnBase, "30", "30", Number(qint64(30))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " in box " + std::to_string(int(c.box)));
        // A toast from the case before could still be on screen. Without clearing it, a refusal
        // would seem to be announced when it was not, and an accepted figure would seem to be
        // refused.
        navigator->overlay()->hideToast();
        const bool addOn = c.box == Box::addOnStock || c.box == Box::addOnBase;
        std::optional<Number> handed;
        QPointer<KeloDialogLayout> dialog;
        QWidget* box = nullptr;
        if (addOn) {
            auto* d = new DialogIngredientStockEditor(goods, limitedAddOn(), [&](const auto& edited) {
                // One figure is kept, the one of the box under test, and the other field is left
                // out of the check. Turning the add-on's whole number into a Number lets both
                // dialogs share one comparison.
                handed = Number(c.box == Box::addOnStock ? edited.stock : edited.defaultStock);
                return Future<bool>::ready(true);
            }, {});
            dialog = d;
            KeloNavigator::showDialog(host, d);
            // The second box is waited for even when the first is used, so both are in place
            // before the index picks one.
            ASSERT_TRUE(test::waitFor([&] { return d->inputs().size() == 2 && d->inputs()[1]->isVisible(); }));
            box = d->inputs()[c.box == Box::addOnStock ? 0 : 1];
        } else {
            // Type 2 is what makes the initial stock box accept decimals. It is given for that
            // case alone, so the other goods cases run against the whole-number box.
            auto* d = new DialogGoodsStockEditor(goods, {.goodsId = 1, .name = u"珍珠奶茶"_s, .type = c.box == Box::weighedBase ? 2 : 0},
                                                 {limitedStock()}, 0, [&](const auto& rows) {
                                                     handed = c.box == Box::stock ? rows.first().stock : rows.first().defaultStock;
                                                     return Future<bool>::ready(true);
                                                 }, {});
            dialog = d;
            KeloNavigator::showDialog(host, d);
            ASSERT_TRUE(test::waitFor([&] { return !d->baseInputs().isEmpty() && d->baseInputs()[0]->isVisible(); }));
            box = c.box == Box::stock ? static_cast<QWidget*>(d->stockInputs()[0]) : d->baseInputs()[0];
        }
        typeInto(box, QString::fromUtf8(c.keys));
        EXPECT_EQ(box->findChild<QLineEdit*>()->text(), QString::fromUtf8(c.shown));
        if (addOn) static_cast<DialogIngredientStockEditor*>(dialog.data())->confirm();
        else static_cast<DialogGoodsStockEditor*>(dialog.data())->confirm();
        test::spin(std::chrono::milliseconds(50));
        if (c.stored) {
            ASSERT_TRUE(handed.has_value()) << "refused: " << toast().toStdString();
            EXPECT_EQ(*handed, *c.stored);
            EXPECT_NE(toast(), tooLarge);
        } else {
            EXPECT_FALSE(handed.has_value()) << "a figure too long was handed over";
            EXPECT_EQ(toast(), tooLarge);
            // A refusal must leave the dialog open with the figure in it, so the cashier can
            // shorten it. Comparing the top route with the dialog also catches another dialog
            // having been opened above it.
            EXPECT_EQ(navigator->topRoute(), dialog.data()) << "the refused dialog closed";
        }
        closeDialogs();
    }
}

// Runs in two halves. First a dialog whose prices cannot be fetched and whose save is refused, to
// show that it stays open and the list is not touched. Then a dialog that loads, with texts that
// do and do not parse and two saves under way together.
TEST_F(GoodsPageTest, the_price_dialog_keeps_the_last_parsed_price_and_saves_once_also_after_a_failed_fetch) {
    open();
    goods->channels = {0};
    // A fetch that fails leaves the empty record: no spec rows, the switch
    // off, and Confirm sends that record as it stands; refused, the dialog stays.
    backend.addRule({.path = u"api/goods/v1/store/goods/get-price"_s, .body = Json::object({{"code", 500}, {"msg", "忙"}}), .times = 1});
    // This refusal is good for one request, after which the success rule from SetUp answers again.
    // The count keeps the second half of the test free of it.
    backend.addRule({.path = u"api/goods/v1/store/goods/set-price"_s, .body = Json::object({{"code", 500}, {"msg", "商品不存在"}}),
                     .times = 1});
    // A copy of the rows to compare with after the refused save. The save sends an empty record,
    // and nothing of it may show up in the list.
    const QList<Json> rowsBefore = goods->goodsList;
    auto* failed = new DialogGoodsPriceEditor(goods, 1, true, u"珍珠奶茶"_s, 0, {});
    KeloNavigator::showDialog(host, failed);
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/goods/v1/store/goods/get-price"_s).size() == 1; }));
    test::spin(std::chrono::milliseconds(200));
    EXPECT_FALSE(failed->loaded());
    EXPECT_TRUE(failed->inputs().isEmpty());
    EXPECT_FALSE(failed->storePriceSwitch()->value());
    EXPECT_FALSE(qobject_cast<KeloButton*>(failed->confirmButton())->isButtonDisabled()) << "Confirm is not grey for good";
    test::tap(failed->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/goods/v1/store/goods/set-price"_s).size() == 1; }));
    // The record that was not loaded goes out with ids of 0 and no specs. The channels come from
    // the notifier's choice, which is why [0] is filled in although the rest is empty.
    EXPECT_EQ(lastBody(u"api/goods/v1/store/goods/set-price"_s),
              Json::parse(R"({"data":{"channel":0,"goodsId":0,"openStorePrice":0,"storeId":0,"storeSpec":[],"channels":[0]}})").value());
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(top<DialogGoodsPriceEditor>(), failed) << "a refused save keeps the dialog";
    EXPECT_EQ(goods->goodsList, rowsBefore) << "nothing in the list changed";
    closeDialogs();
    // The first half asked for prices and tried a save. Clearing the requests lets the second half
    // count from zero, so the two saves below are exactly two.
    backend.clearRequests();

    auto* dialog = new DialogGoodsPriceEditor(goods, 1, true, u"珍珠奶茶"_s, 0, {});
    KeloNavigator::showDialog(host, dialog);
    ASSERT_TRUE(test::waitFor([&] { return dialog->loaded(); }));
    const auto type = [&](const QString& text) {
        dialog->inputs()[0]->field()->controller()->setText(text);
        emit dialog->inputs()[0]->field()->changed(text);
    };
    // Any number that parses is taken, a negative one too; a text that does
    // not parse keeps the last parsed price.
    type(u"-1"_s);
    // The second half checks the dialog's record and not the text, because the two can differ:
    // after an empty or lettered text the box shows that text while the record still holds 9.5.
    EXPECT_DOUBLE_EQ(dialog->price().storeSpec.at(0).storePrice, -1);
    type(u"9.5"_s);
    type(u""_s);
    type(u"abc"_s);
    EXPECT_DOUBLE_EQ(dialog->price().storeSpec.at(0).storePrice, 9.5);
    // The delay keeps the first save open long enough for a second Confirm to fall in the same
    // time. With an answer at once the dialog would be closed before the second call.
    backend.addRule({.path = u"api/goods/v1/store/goods/set-price"_s, .body = bag_test::okBody(),
                     .delay = std::chrono::milliseconds(200)});
    // A second Confirm while the first save waits sends again: the same
    // price. The first save taken closes the dialog, and only it.
    dialog->confirm();
    EXPECT_FALSE(qobject_cast<KeloButton*>(dialog->confirmButton())->isButtonDisabled()) << "Confirm is grey while it saves";
    dialog->confirm();
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/goods/v1/store/goods/set-price"_s).size() == 2; }));
    ASSERT_TRUE(test::waitFor([&] { return !top<DialogGoodsPriceEditor>(); }));
    // The route under the dialog is noted after the first answer has closed it. When the second
    // answer comes, the same route has to be on top, because a second pop would take the page away
    // from the cashier.
    const QWidget* under = navigator->topRoute();
    test::spin(std::chrono::milliseconds(400));  // the second answer comes
    EXPECT_EQ(navigator->topRoute(), under) << "the second answer closed the route under the dialog";
    const Json data = lastBody(u"api/goods/v1/store/goods/set-price"_s)[u"data"];
    EXPECT_DOUBLE_EQ(data[u"storeSpec"].at(0)[u"storePrice"].toReal(), 9.5);
    EXPECT_EQ(data[u"channels"], Json::parse("[0]").value());
    // The list's range is worked out again from the saved store prices: 9.5 for the first spec and
    // the untouched 14 for the second. The row had shown 12 to 15 before, so both ends must have
    // moved.
    EXPECT_DOUBLE_EQ(goods_row::real(goods->goodsList[0], u"minPrice"), 9.5);
    EXPECT_DOUBLE_EQ(goods_row::real(goods->goodsList[0], u"maxPrice"), 14);
}

// The side filter answers every change of the goods state; a tile held
// while a list answer comes stays under the finger, and the tap counts.
TEST_F(GoodsPageTest, a_category_tile_held_across_a_list_answer_stays_and_taps_and_a_fold_keeps_the_tiles) {
    open();
    auto* side = shown<GoodsSellOff>();
    ASSERT_TRUE(side);
    CategoryTab* cats = side->categoryTab();
    // The categories are loaded apart from the goods, so open() returning does not mean the side
    // filter is filled. The tile is waited for before any pointer to it is kept.
    ASSERT_TRUE(test::waitFor([&] { return cats->tileOf(2) != nullptr; }));
    test::settleInput();
    const QList<KeloTapArea*> before = cats->tiles();
    const QPointer<KeloTapArea> storeTile = cats->tileOf(2);
    // The number of list requests before the press. The wait inside the press needs more than
    // this, because isLoading is also false before the request has started, and the release would
    // come too early.
    const qsizetype lists = sent(u"api/goods/v1/store/goods/get-list"_s).size();
    // The button goes down, the list is asked again, and the release comes after the answer. The
    // result tells whether the tile lived through it and how many taps it gave. One tap is right:
    // none would mean the press was lost, and two that it was counted twice.
    const test::Pressed pressed = test::pressAcross(storeTile.data(), [&] {
        (void)goods->goodsListGet({.isReset = true, .keepOffset = true});
    }, [&] { return sent(u"api/goods/v1/store/goods/get-list"_s).size() > lists && !goods->isLoading; });
    EXPECT_TRUE(pressed.kept) << "the held tile was made anew";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] { return goods->categoryId == 2 && !goods->isLoading; }));
    test::settleInput();
    EXPECT_EQ(cats->tiles(), before) << "choosing a category keeps the tiles";

    // Opening a parent adds its children under it; the other tiles stay.
    const QPointer<KeloTapArea> parentTile = cats->tileOf(1);
    ASSERT_TRUE(parentTile);
    // Category 1 has one child, so opening it adds a single tile. The tiles already there have to
    // be the same objects, which the pointer comparisons below check for the parent and for the
    // leaf.
    test::tapThroughWindow(parentTile);
    EXPECT_TRUE(cats->isExpanded(1));
    ASSERT_TRUE(cats->tileOf(11)) << "the child shows";
    EXPECT_EQ(cats->tileOf(1), parentTile.data());
    EXPECT_EQ(cats->tileOf(2), storeTile.data());
    EXPECT_EQ(cats->tiles().size(), before.size() + 1);
}

// The cashier types a stock while turning "unlimited" and "reset next day"
// on and off: the fields, the focus and every digit stay.
TEST_F(GoodsPageTest, the_stock_dialogs_keep_their_fields_and_the_focus_while_their_switches_turn) {
    open();
    goods->channels = {0};
    const goods::GoodsStoreGoodsStockData row = limitedStock();
    // The two empty callbacks show that nothing is saved in this test. It looks at the dialog's
    // records and widgets, so Confirm must not be pressed with them.
    auto* dialog = new DialogGoodsStockEditor(goods, {.goodsId = 1, .name = u"珍珠奶茶"_s}, {row}, 0, {}, {});
    KeloNavigator::showDialog(host, dialog);
    test::spin(std::chrono::milliseconds(300));  // the dialog's entrance
    const QPointer<GoodsDialogInput> stock = dialog->stockInputs().value(0);
    const QPointer<QWidget> base = dialog->baseInputs().value(0);
    ASSERT_TRUE(stock && base);
    // The box starts with 8. It is emptied through its controller, so that the typed digits make
    // up the whole text and 24 can be compared exactly.
    stock->field()->controller()->clear();
    const auto tapSwitch = [&](int which) {
        QList<KeloSwitch*> switches = dialog->findChildren<KeloSwitch*>();
        ASSERT_GT(switches.size(), which);
        test::tapThroughWindow(switches[which]);
    };
    // "Unlimited" on after the first key (the initial stock goes), off after the second.
    std::vector<bool> baseShown;
    // Types one key at a time and runs the given step after each, then reports whether the focus
    // held and after which key it went. Two keys make two turns of the switch, so the dialog ends
    // with the limit it began with and the typed figure is still the one that counts.
    const test::Typed typed = test::typeWhileBusy(stock->field(), u"24"_s, [&](int) {
        // What the switch sends on a tap (a tap through the window would also
        // hand the focus to the dialog's barrier, which is the kit's own).
        KeloSwitch* limit = dialog->limitSwitches().value(0);
        emit limit->changed(!limit->value());
        test::settleInput();
        // Records whether the initial stock is on screen after each turn. The expected false and
        // then true show that the field is hidden and brought back, while the pointer check shows
        // that it is the same field.
        baseShown.push_back(base && base->isVisible());
    });
    ASSERT_TRUE(stock) << "the field was made anew";
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(stock->text(), u"24"_s);
    EXPECT_EQ(dialog->records().at(0).stock, Number(qint64(24)));
    EXPECT_EQ(baseShown, (std::vector<bool>{false, true}));
    EXPECT_EQ(dialog->records().at(0).stockType, 1);
    ASSERT_TRUE(base) << "the initial stock field was made anew";
    EXPECT_EQ(dialog->baseInputs().value(0), base.data());
    // The second switch in the dialog resets the stock the next day. It is tapped through the
    // window this time, since the typing is over and the focus no longer matters.
    tapSwitch(1);
    EXPECT_EQ(dialog->records().at(0).isFullOfNextDay, 1);
    EXPECT_TRUE(dialog->findChildren<KeloSwitch*>().value(1)->value());
    ASSERT_TRUE(stock);
    EXPECT_EQ(dialog->stockInputs().value(0), stock.data());
    closeDialogs();

    const goods::GoodsStoreIngredientListStruct addOn = limitedAddOn();
    auto* addOnDialog = new DialogIngredientStockEditor(goods, addOn, {}, {});
    KeloNavigator::showDialog(host, addOnDialog);
    test::spin(std::chrono::milliseconds(300));
    const QPointer<GoodsDialogInput> addOnStock = addOnDialog->inputs().value(0);
    ASSERT_TRUE(addOnStock);
    addOnStock->field()->controller()->clear();
    // The key number is ignored, so the switch turns after both keys, off and on again. stockType
    // is therefore back at 1, and the figure 24 has lived through the time when the limit was
    // lifted.
    const test::Typed addOnTyped = test::typeWhileBusy(addOnStock->field(), u"24"_s, [&](int) {
        KeloSwitch* limit = addOnDialog->findChildren<KeloSwitch*>().value(0);
        emit limit->changed(!limit->value());
    });
    ASSERT_TRUE(addOnStock) << "the field was made anew";
    EXPECT_TRUE(addOnTyped.focusKept) << "the focus went after key " << addOnTyped.lostAt;
    EXPECT_EQ(addOnStock->text(), u"24"_s);
    EXPECT_EQ(addOnDialog->copy().stock, 24);
    EXPECT_EQ(addOnDialog->copy().stockType, 1) << "turned off and on again";
    EXPECT_EQ(addOnDialog->inputs().value(0), addOnStock.data());
    closeDialogs();
}

// The cashier types a store price while a refused save answers and turns the
// store price off and on again: the field, its focus and every digit stay.
TEST_F(GoodsPageTest, the_price_dialogs_keep_their_field_its_focus_and_the_digits_across_a_toggle_and_a_refused_save) {
    open();
    goods->channels = {0};
    auto* dialog = new DialogGoodsPriceEditor(goods, 1, true, u"珍珠奶茶"_s, 0, {});
    KeloNavigator::showDialog(host, dialog);
    ASSERT_TRUE(test::waitFor([&] { return dialog->loaded(); }));
    test::spin(std::chrono::milliseconds(300));  // the dialog's entrance
    const QPointer<GoodsDialogInput> input = dialog->inputs().value(0);
    // The chooser is held as well, because a rebuild of the dialog's body could spare the field
    // and still replace what stands beside it.
    const QPointer<QWidget> chooser = dialog->findChild<ChannelChoose*>();
    ASSERT_TRUE(input);
    input->field()->controller()->clear();
    backend.addRule({.path = u"api/goods/v1/store/goods/set-price"_s, .body = Json::object({{"code", 500}, {"msg", "忙"}}),
                     .times = 1});
    const test::Typed typed = test::typeWhileBusy(input->field(), u"24"_s, [&](int key) {
        // The save is sent after the first key alone, when the price is 2, and the second key is
        // typed after its refusal. The price ends at 24 if the refusal neither resets the record
        // nor moves the caret or focus.
        if (key != 0) return;
        dialog->confirm();
        ASSERT_TRUE(test::waitFor([&] { return !dialog->saving(); }));
    });
    ASSERT_TRUE(input) << "the field was made anew";
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(input->text(), u"24"_s);
    EXPECT_DOUBLE_EQ(dialog->price().storeSpec.at(0).storePrice, 24);
    EXPECT_EQ(sent(u"api/goods/v1/store/goods/set-price"_s).size(), 1);
    EXPECT_TRUE(top<DialogGoodsPriceEditor>()) << "a refused save keeps the dialog";

    // Off shows the price, on the same field again with what was typed.
    KeloSwitch* sw = dialog->storePriceSwitch();
    test::tapThroughWindow(sw);
    EXPECT_EQ(dialog->price().openStorePrice, 0);
    EXPECT_FALSE(sw->value());
    ASSERT_TRUE(input);
    // The field is hidden and not deleted while the store price is off. That is what lets its text
    // come back without being read from the record again.
    EXPECT_FALSE(input->isVisible());
    EXPECT_EQ(dialog->storePriceSwitch(), sw) << "the switch was made anew";
    test::tapThroughWindow(sw);
    EXPECT_EQ(dialog->price().openStorePrice, 1);
    EXPECT_TRUE(sw->value());
    ASSERT_TRUE(input);
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(dialog->inputs().value(0), input.data());
    EXPECT_EQ(input->text(), u"24"_s);
    EXPECT_EQ(dialog->findChild<ChannelChoose*>(), chooser.data()) << "the channel chooser was made anew";
    closeDialogs();

    // The add-on dialog: the same field comes back with its digits.
    goods::GoodsStoreIngredientListStruct addOn;
    // The record is written out in full because the dialog shows its field by it: openStorePrice
    // is 1, so the field is there from the start. The store price of 3 differs from the price of
    // 2, so the two cannot be mixed up.
    addOn.ingredientId = 31;
    addOn.name = u"珍珠"_s;
    addOn.price = 2;
    addOn.priceGroup = -1;
    addOn.openStorePrice = 1;
    addOn.storePrice = 3;
    auto* addOnDialog = new DialogIngredientPriceEditor(goods, addOn, {});
    KeloNavigator::showDialog(host, addOnDialog);
    test::spin(std::chrono::milliseconds(300));
    const QPointer<GoodsDialogInput> addOnInput = addOnDialog->input();
    ASSERT_TRUE(addOnInput);
    addOnInput->field()->controller()->clear();
    // No step is given between the keys here, so this is plain typing. What is looked at for the
    // add-on is the turning of the switch afterwards.
    const test::Typed addOnTyped = test::typeWhileBusy(addOnInput->field(), u"24"_s);
    EXPECT_TRUE(addOnTyped.focusKept);
    KeloSwitch* addOnSwitch = addOnDialog->storePriceSwitch();
    test::tapThroughWindow(addOnSwitch);
    ASSERT_TRUE(addOnInput) << "the field was made anew";
    EXPECT_FALSE(addOnInput->isVisible());
    EXPECT_EQ(addOnDialog->storePriceSwitch(), addOnSwitch);
    test::tapThroughWindow(addOnSwitch);
    ASSERT_TRUE(addOnInput);
    EXPECT_TRUE(addOnInput->isVisible());
    EXPECT_EQ(addOnDialog->input(), addOnInput.data());
    EXPECT_EQ(addOnInput->text(), u"24"_s);
    closeDialogs();
}

namespace {

// Booking stock of two specs over three dates, the second spec's records apart.
Json bookingStock() {
    // Goods 1 with spec 11 on three dates and spec 12 on two, not in order of spec. Grouped, they
    // give {3, 8, unlimited} and {8, 2}. The third date of spec 11 has stockType 0, so its stock
    // of 0 is no figure. The last record is spec 12 on 12-21, which is also the last one when
    // listed group by group.
    return envelope(Json::parse(R"({"data":{"channel":3,"goodsId":1,"storeId":107,"storeSpec":[
      {"defaultStock":20,"isFullOfNextDay":0,"name":"中杯","sellOff":0,"specId":11,"stock":3,"stockType":1,"price":12,"bookingDate":"12-20"},
      {"defaultStock":20,"isFullOfNextDay":0,"name":"大杯","sellOff":0,"specId":12,"stock":8,"stockType":1,"price":15,"bookingDate":"12-20"},
      {"defaultStock":20,"isFullOfNextDay":0,"name":"中杯","sellOff":0,"specId":11,"stock":8,"stockType":1,"price":12,"bookingDate":"12-21"},
      {"defaultStock":20,"isFullOfNextDay":0,"name":"中杯","sellOff":0,"specId":11,"stock":0,"stockType":0,"price":12,"bookingDate":"12-22"},
      {"defaultStock":20,"isFullOfNextDay":0,"name":"大杯","sellOff":0,"specId":12,"stock":2,"stockType":1,"price":15,"bookingDate":"12-21"}]}})")
                        .value());
}

// The goods record a tap on the row would hand to the dialog, for the tests that make it
// themselves. The name and the price range agree with goods 1 of the standard list.
const GoodsStockEditArgs kBookingArgs{.hasSpec = true, .goodsId = 1, .maxPrice = 15, .minPrice = 12, .name = u"珍珠奶茶"_s};

// Puts a group's dates in one short list to compare in a single line. A date without a limit
// becomes -1 whatever its stock says, so an unlimited date is not mistaken for one with nothing
// left.
QList<qint64> stocksOf(const goods::GoodsBookingStockStruct& g) {
    QList<qint64> out;
    for (const auto& r : g.bookingDate) out << (r.stockType == 0 ? -1 : r.stock.toInt());
    return out;
}

}  // namespace

// The name column gets what the others leave of the table, and it is frozen at its floor when that
// is no more than the floor. The table is the window less 376. At 1920 with four columns of 120
// that is 1544 - 480 = 1064, and at 1024 with three it is 648 - 360 = 288.
TEST(GoodsColumns, the_other_columns_keep_their_widths_and_a_name_left_too_little_is_frozen_at_its_floor) {
    // The add-on lists have wider columns, together 610 in sales and 530 in sold out. At 1024 they
    // leave 38 and 118 for the name, both below the floor of 190. At 1366 the sales list leaves
    // 990 - 610 = 380 and nothing needs to be frozen.
    const QList<int> sale{120, 120, 120, 120}, sellOff{120, 120, 120, 120, 120}, booking{120, 120, 120};
    const QList<int> addOnSale{120, 140, 80, 150, 120}, addOnSellOff{120, 140, 150, 120};
    const struct {
        int window, floor;
        const QList<int>* others;
        int name;
        bool frozen;
    } cases[] = {{1024, 200, &sale, 200, true},  // 1024 − 376 − 480 = 168
                 {1920, 200, &sale, 1064, false},
                 {1024, 200, &sellOff, 200, true},
                 {1024, 200, &booking, 288, false},
                 {1056, 200, &sale, 200, true},  // exactly 200 is no more than the floor
                 {1057, 200, &sale, 201, false},
                 {1024, 190, &addOnSale, 190, true},
                 {1024, 190, &addOnSellOff, 190, true},
                 {1366, 190, &addOnSale, 380, false}};
    for (const auto& c : cases) {
        // The window and the number of columns form one number to name the case: 1024 with four
        // columns is traced as 10244.
        SCOPED_TRACE(c.window * 10 + int(c.others->size()));
        const GoodsColumnWidths w = goodsColumnWidths(c.window - 376, c.floor, *c.others);
        EXPECT_EQ(w.name, c.name);
        EXPECT_EQ(w.frozen, c.frozen);
    }
}

// Works on the plain function without a dialog or a page. Two specs with the same stock go in and
// one is chosen, so the second shows whether a change reaches beyond the chosen ids.
TEST(BookingStock, a_batch_adds_takes_off_sets_or_lifts_the_limit_of_the_chosen_specs_only) {
    goods::GoodsBookingStockStruct a{.specId = 11, .name = u"中杯"_s, .bookingDate = {}};
    for (qint64 v : {3, 8}) {
        goods::GoodsStoreGoodsStockData r;
        r.specId = 11;
        r.stockType = 1;
        r.stock = Number(v);
        a.bookingDate << r;
    }
    // A copy under another id. Its records still carry spec 11 inside, so it also shows that the
    // choice goes by the group's id and not by the records'.
    goods::GoodsBookingStockStruct b = a;
    b.specId = 12;
    struct Case {
        EditStockModel edit;
        QList<qint64> stocks;  // -1: unlimited
    };
    // Mode 1 takes off and stops at zero: 3 and 8 less 5 give 0 and 3. Mode 0 adds, giving 8 and
    // 13, and mode 2 sets the figure for both dates. The last case has noLimit set together with a
    // number to add, and the limit is lifted without the number being added.
    const Case cases[] = {{{.number = 5, .mode = 1}, {0, 3}},
                          {{.number = 5, .mode = 0}, {8, 13}},
                          {{.number = 0, .mode = 2}, {0, 0}},
                          {{.number = 3, .mode = 1}, {0, 5}},
                          {{.number = 5, .mode = 0, .noLimit = 1}, {-1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.mode * 10 + c.edit.noLimit);
        const auto out = bookingBatchApplied({a, b}, {11}, c.edit);
        EXPECT_EQ(stocksOf(out[0]), c.stocks);
        EXPECT_EQ(stocksOf(out[1]), (QList<qint64>{3, 8})) << "a spec not chosen is left alone";
        if (c.edit.noLimit == 1) {
            EXPECT_EQ(out[0].bookingDate[1].stock.toInt(), 8) << "the number stays";
        }
    }
    // The button's width follows its text, 68 for two Chinese characters and 75 for a five-letter
    // word. A change of the font or the padding moves both figures.
    EXPECT_EQ(DialogGoodsBookingStockEditor::specButtonWidth(u"中杯"_s), 68);
    EXPECT_EQ(DialogGoodsBookingStockEditor::specButtonWidth(u"Large"_s), 75);
}

// Walks through the dialog in one go: overview, one date, a batch, then a refused batch. The stock
// carries over from step to step, so later figures rest on earlier saves: the second spec goes
// from {8, 2} to {8, 5} and then to {4, 1}.
TEST_F(GoodsPageTest, the_booking_stock_dialog_edits_a_date_and_a_batch_and_saves_every_record) {
    open();
    choose(GoodsType::booking);
    ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading; }));
    // The dated stock replaces the plain answer after the page is open and before the tap. The
    // dialog asks for its records when it is opened from the row, so the rule has to be in place
    // by then.
    answer(u"api/goods/v1/store/goods/get-stock"_s, bookingStock());
    shown<NormalGoodsLs>()->tapStock(0);
    ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsBookingStockEditor>(); }));
    auto* d = top<DialogGoodsBookingStockEditor>();
    EXPECT_EQ(sent(u"api/goods/v1/store/goods/get-stock"_s).last().queryValue(u"channel"), u"3");
    ASSERT_EQ(d->groups().size(), 2) << "records of one spec that came apart form one group";
    EXPECT_EQ(stocksOf(d->groups()[0]), (QList<qint64>{3, 8, -1}));
    // The date cells belong to the chosen spec. The first spec has three dates, and choosing the
    // second leaves two, so a cell's index has to be read against the spec that is current.
    EXPECT_EQ(d->dateCells().size(), 3);
    EXPECT_FALSE(d->footer()->confirmButton()->isVisible()) << "the overview has no Cancel and Confirm";
    d->tapSpec(1);
    EXPECT_EQ(d->dateCells().size(), 2);

    // One date: Custom with nothing typed is refused; then 5 is saved with every record.
    d->tapDate(1);
    ASSERT_EQ(d->view(), DialogGoodsBookingStockEditor::View::date);
    // A date opens on mode 2, which sets the figure, and with no number. Confirm without typing is
    // then refused with a word and no request goes out. An empty number is thus kept apart from a
    // typed 0.
    EXPECT_EQ(d->edit().mode, 2);
    d->confirm();
    EXPECT_EQ(toast(), t().goods.bookingStock.enterStock);
    EXPECT_TRUE(sent(u"api/goods/v1/store/goods/set-stock"_s).isEmpty());
    emit d->numberInput()->changed(u"5"_s);
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return d->view() == DialogGoodsBookingStockEditor::View::overview; }));
    Json data = lastBody(u"api/goods/v1/store/goods/set-stock"_s)[u"data"];
    EXPECT_EQ(data[u"channel"].toInt(), 3);
    ASSERT_EQ(data[u"storeSpec"].toArray().size(), 5);
    // All five records go out although one was edited. The last of them is the second spec on
    // 12-21, which changed from 2 to 5, and its date is checked too, to be sure the figure went to
    // the right day.
    EXPECT_EQ(data[u"storeSpec"].at(4)[u"stock"].toInt(), 5) << "the second spec's second date";
    EXPECT_EQ(data[u"storeSpec"].at(4)[u"bookingDate"].toString(), u"12-21");
    EXPECT_EQ(stocksOf(d->groups()[1]), (QList<qint64>{8, 5}));
    // The date form is gone from the screen: only the overview's texts are drawn.
    const auto formGone = [&] {
        // Old widgets wait for the event loop to be deleted, so they are flushed before the
        // search. Without that, a form already replaced could still be found and reported as
        // drawn.
        test::flushDeletes();
        // The overview has no number field and no on/off choice.
        for (KeloTextField* f : d->findChildren<KeloTextField*>())
            if (f->isVisibleTo(d)) return false;
        return !test::showsText(d, t().goods.bookingStock.noLimitStock) && !test::showsText(d, t().goods.bookingStock.unlimitedTip);
    };
    EXPECT_TRUE(test::waitFor(formGone)) << test::paintedTexts(d).join(u" | ").toStdString();

    // A batch: every spec chosen, the last one stays chosen; Reduce with nothing typed is refused.
    d->startBatch();
    EXPECT_EQ(d->selectedSpecIds(), (QList<qint64>{11, 12}));
    // Both specs are chosen at the start. The first tap takes spec 11 out, and the second would
    // take out the last one left, so it is expected to do nothing.
    d->tapSpec(0);
    d->tapSpec(1);
    EXPECT_EQ(d->selectedSpecIds(), (QList<qint64>{12})) << "the last chosen spec is never dropped";
    d->tapSpec(0);
    emit d->numberInput()->changed(u"4"_s);
    // Changing the mode throws the typed 4 away, so the same Confirm that would have worked before
    // is now refused. The number is typed again afterwards to let the batch through.
    d->chooseMode(1);
    EXPECT_FALSE(d->edit().number) << "Reduce clears the number";
    d->confirm();
    EXPECT_EQ(toast(), t().goods.bookingStock.enterStock);
    emit d->numberInput()->changed(u"4"_s);
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return d->view() == DialogGoodsBookingStockEditor::View::overview; }));
    // Taking 4 off {3, 8, unlimited} gives 0 for the first, since the stock stops at zero, and 4
    // for the second. The unlimited date had a stock of 0 behind it, so once it is limited it
    // shows 0.
    EXPECT_EQ(stocksOf(d->groups()[0]), (QList<qint64>{0, 4, 0})) << "an unlimited date becomes limited";
    EXPECT_EQ(stocksOf(d->groups()[1]), (QList<qint64>{4, 1}));
    EXPECT_EQ(sent(u"api/goods/v1/store/goods/set-stock"_s).size(), 2);
    EXPECT_TRUE(test::waitFor(formGone)) << "the batch form stays drawn: " << test::paintedTexts(d).join(u" | ").toStdString();

    // A refused save keeps the view and the number.
    d->startBatch();
    emit d->numberInput()->changed(u"2"_s);
    // This rule has no count, so further stock saves in this test are refused as well. It is
    // therefore the last step, and nothing after it depends on a save.
    answer(u"api/goods/v1/store/goods/set-stock"_s, Json::object({{"code", 500}, {"msg", "忙"}}));
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/goods/v1/store/goods/set-stock"_s).size() == 3; }));
    test::flushDeletes();
    // The refusal is handled through the event loop, so the events are run before the view is
    // read. Otherwise the view could be right just because the answer had not been looked at.
    QCoreApplication::processEvents();
    EXPECT_EQ(d->view(), DialogGoodsBookingStockEditor::View::batch);
    EXPECT_EQ(d->edit().number, 2);
    EXPECT_EQ(stocksOf(d->groups()[1]), (QList<qint64>{4, 1}));
}

// Saving the initial stock is followed by a fetch of the dates' stock, since the server's figures
// may have changed with it. When this fetch and its retry fail, the save still stands, but the
// stock on screen is old. The dialog then holds back edits until a reload works.
TEST_F(GoodsPageTest, the_booking_initial_stock_saves_then_reloads_once_more_and_offers_a_reload_when_both_fail) {
    open();
    answer(u"api/goods/v1/store/goods/get-stock"_s, bookingStock());
    answer(u"api/goods/v1/store/goods/get-booking-initial-stock"_s,
           envelope(Json::parse(R"({"bookingInitialStock":30,"bookingIsFullOfNextDay":1,"bookingStockType":1,"goodsId":1,
                                    "specList":[],"storeId":107})").value()));
    answer(u"api/goods/v1/store/goods/set-booking-initial-stock"_s, bag_test::okBody());
    // The groups come from the same answer the back-end gives, parsed and grouped here. The last
    // argument is the permission to change the stock: with false the dialog just shows it.
    auto* d = new DialogGoodsBookingStockEditor(goods, kBookingArgs, groupBookingStock(
        goods::StoreGoodsStockInfoInterface::fromJson(bookingStock())->data->data.storeSpec), true);
    KeloNavigator::showDialog(host, d);
    d->startInitialStock();
    ASSERT_TRUE(test::waitFor([&] { return d->view() == DialogGoodsBookingStockEditor::View::initialStock; }));
    EXPECT_EQ(d->initialStock(), 30);
    // The loaded figure is 30. Choosing type 1 and typing 12 leaves the next-day flag alone, so
    // the body below can tell the edited field from the one merely carried along.
    d->chooseInitialStockType(1);
    emit d->numberInput()->changed(u"12"_s);
    // The save's reload fails, and so does its one retry.
    backend.addRule({.path = u"api/goods/v1/store/goods/get-stock"_s, .body = Json::object({{"code", 500}, {"msg", "忙"}}), .times = 2});
    // The answers are counted from here: two more for the reload and its retry, and a third when
    // Reload is pressed. The failing rule is good for two requests, so the third gets the real
    // stock again without the test changing anything.
    const qsizetype before = sent(u"api/goods/v1/store/goods/get-stock"_s).size();
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return !d->isBusy() && sent(u"api/goods/v1/store/goods/get-stock"_s).size() == before + 2; }));
    const Json body = lastBody(u"api/goods/v1/store/goods/set-booking-initial-stock"_s);
    EXPECT_EQ(body[u"bookingInitialStock"].toInt(), 12);
    EXPECT_EQ(body[u"bookingIsFullOfNextDay"].toInt(), 1) << "the loaded flag, unchanged";
    EXPECT_EQ(body[u"goodsIds"], Json::parse("[1]").value());
    EXPECT_TRUE(d->needsReload());
    EXPECT_EQ(toast(), t().goods.bookingStock.stockRefreshFailureTip);
    EXPECT_EQ(d->links().size(), 1) << "only Reload stock";
    d->tapDate(0);
    // A tap on a date while the reload is outstanding leaves the view at the overview. Saving
    // sends the records the dialog holds, so an edit now would write old figures over newer ones.
    EXPECT_EQ(d->view(), DialogGoodsBookingStockEditor::View::overview) << "no edit on stale stock";
    d->reloadStock();
    ASSERT_TRUE(test::waitFor([&] { return !d->needsReload() && !d->isBusy(); }));
    EXPECT_EQ(d->links().size(), 2);
    EXPECT_EQ(sent(u"api/goods/v1/store/goods/get-stock"_s).size(), before + 3);
}

// The booking stock's whole-number fields hold at the largest stock: a
// longer figure typed shows and saves 999999999, never 0 or a cut number.
TEST_F(GoodsPageTest, the_booking_stock_fields_hold_a_figure_too_long_at_the_largest_stock) {
    open();
    answer(u"api/goods/v1/store/goods/get-stock"_s, bookingStock());
    answer(u"api/goods/v1/store/goods/batch-set-stock"_s, bag_test::okBody());
    const QString tooLong = u"12345678901234567890"_s;
    // One date of the booking stock dialog.
    auto* d = new DialogGoodsBookingStockEditor(goods, kBookingArgs, groupBookingStock(
        goods::StoreGoodsStockInfoInterface::fromJson(bookingStock())->data->data.storeSpec), true);
    KeloNavigator::showDialog(host, d);
    test::spin(std::chrono::milliseconds(300));
    d->tapDate(0);
    // Type 1 chooses the custom figure for the date, which is what brings the number field on
    // screen. It has to come before numberInput() is read.
    d->chooseDateStockType(1);
    struct Case {
        const char* keys;
        const char* shown;
        std::optional<qint64> number;
    };
    // These fields hold a long figure at 999999999, unlike the plain stock dialogs, which keep the
    // typed digits and refuse at Confirm. The point is dropped, so "2.5" reads 25. With "abc" the
    // field is empty and the number is 0, which counts as typed.
    for (const Case& c : {Case{"7", "7", qint64(7)}, Case{"abc", "", qint64(0)}, Case{"2.5", "25", qint64(25)},
                          Case{"12345678901234567890", "999999999", qint64(999999999)}}) {
        SCOPED_TRACE(c.keys);
        // The field is asked for anew in each round, so the loop does not rest on the form keeping
        // its widget. The tests on focus check that separately.
        KeloFormInput* input = d->numberInput();
        ASSERT_TRUE(input);
        QLineEdit* edit = input->field()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromUtf8(c.keys));
        EXPECT_EQ(input->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(d->edit().number, c.number);
    }
    closeDialogs();

    // The batch current stock of the booking list.
    ASSERT_TRUE(openBookingBatch(&NormalGoodsLs::batchCurrentStock));
    test::spin(std::chrono::milliseconds(300));
    KeloFormInput* input = top<KeloAlertCustom>()->findChild<KeloFormInput*>();
    ASSERT_TRUE(input && input->isVisible());
    input->field()->lineEdit()->setFocus();
    input->field()->lineEdit()->selectAll();
    QTest::keyClick(input->field()->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(input->field()->lineEdit(), tooLong);
    EXPECT_EQ(input->text(), u"999999999"_s);
    tapConfirm();
    ASSERT_TRUE(test::waitFor([&] { return !sent(u"api/goods/v1/store/goods/batch-set-stock"_s).isEmpty(); }));
    // The sent figure is checked besides the shown one, because the text and the number are kept
    // apart. Twenty digits do not fit a 64-bit number, so without the hold something other than
    // the shown figure could go out.
    EXPECT_EQ(lastBody(u"api/goods/v1/store/goods/batch-set-stock"_s)[u"updateNum"].toInt(), 999999999)
        << "a figure too long was sent as another";
    closeDialogs();
}

// The booking stock's number field while answers and taps arrive between the
// keys: a refused initial-stock save, the batch's spec chosen off, a reload
// of the dates' stock. The form stays as it is: the field keeps its focus and
// every digit, so 24 typed is 24.
TEST_F(GoodsPageTest, the_booking_stock_number_field_keeps_every_digit_while_answers_arrive) {
    open();
    answer(u"api/goods/v1/store/goods/get-stock"_s, bookingStock());
    answer(u"api/goods/v1/store/goods/get-booking-initial-stock"_s,
           envelope(Json::parse(R"({"bookingInitialStock":0,"bookingIsFullOfNextDay":1,"bookingStockType":1,"goodsId":1,
                                    "specList":[],"storeId":107})").value()));
    // The initial-stock save is refused here without a count, so the form stays open however often
    // Confirm is pressed. A success would leave the form and take the number field with it.
    answer(u"api/goods/v1/store/goods/set-booking-initial-stock"_s, Json::object({{"code", 500}, {"msg", "忙"}}));
    enum class Form { initial, batch, date };
    for (Form form : {Form::initial, Form::batch, Form::date}) {
        SCOPED_TRACE(int(form));
        closeDialogs();
        auto* d = new DialogGoodsBookingStockEditor(goods, kBookingArgs, groupBookingStock(
            goods::StoreGoodsStockInfoInterface::fromJson(bookingStock())->data->data.storeSpec), true);
        KeloNavigator::showDialog(host, d);
        test::spin(std::chrono::milliseconds(300));  // the dialog's entrance
        // The disturbance between the two keys, chosen by form. It is kept as a function so that
        // the typing and the checks below are written once for the three forms.
        std::function<void()> between;
        if (form == Form::initial) {
            d->startInitialStock();
            ASSERT_TRUE(test::waitFor([&] { return d->view() == DialogGoodsBookingStockEditor::View::initialStock; }));
            between = [&] {
                const qsizetype before = sent(u"api/goods/v1/store/goods/set-booking-initial-stock"_s).size();
                d->confirm();
                ASSERT_TRUE(test::waitFor([&] {
                    // Waits for the save to be sent and answered. Checking isBusy alone would pass
                    // before the request starts, and the second key would then be typed with the
                    // refusal still to come.
                    return !d->isBusy() && sent(u"api/goods/v1/store/goods/set-booking-initial-stock"_s).size() == before + 1;
                }));
            };
        } else if (form == Form::batch) {
            d->startBatch();
            // Both specs are chosen when a batch starts, so tapping the first one leaves the
            // second. The choice changes without reaching the rule that the last spec stays.
            between = [&] { d->tapSpec(0); };
        } else {
            d->tapDate(0);
            d->chooseDateStockType(1);
            between = [&] {
                const qsizetype before = sent(u"api/goods/v1/store/goods/get-stock"_s).size();
                d->reloadStock();
                // Asks for more than before and not for exactly one more, since a reload may try
                // again. The stock that comes back must not overwrite the digit typed in the
                // meantime.
                ASSERT_TRUE(test::waitFor([&] { return !d->isBusy() && sent(u"api/goods/v1/store/goods/get-stock"_s).size() > before; }));
            };
        }
        test::settleInput();
        const QPointer<KeloFormInput> input = d->numberInput();
        ASSERT_TRUE(input);
        input->controller()->clear();
        const test::Typed typed = test::typeWhileBusy(input, u"24"_s, [&](int key) {
            // Runs after the first key alone, so the second key meets the form as the disturbance
            // left it. A field made anew would get the 4 without the 2, or no key at all.
            if (key == 0) between();
        });
        ASSERT_TRUE(input) << "the field was made anew";
        EXPECT_EQ(d->numberInput(), input.data());
        EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
        EXPECT_EQ(input->text(), u"24"_s);
        // The figure is kept in different places: the initial stock has a value of its own, while
        // a date and a batch share the edit model.
        if (form == Form::initial) EXPECT_EQ(d->initialStock(), 24);
        else EXPECT_EQ(d->edit().number, 24);
    }
    closeDialogs();
}

// The batch booking stock dialogs are made once: a choice tapped between the
// keys (the one already chosen, as a second finger or a slip would) marks
// itself in place, so the number field keeps its focus and 24 typed is 24.
TEST_F(GoodsPageTest, the_booking_batch_dialogs_keep_the_number_field_while_a_choice_is_tapped) {
    // Stock kept as a whole: the refill box and the no-limit row are offered.
    answer(u"api/application/v1/goodsBooking/getSetting"_s,
           envelope(Json::parse(R"({"bookingStockType":1,"deliveryType":[1,2],"receiptPrintBookingTime":1,"receiptPrintType":[1]})")
                        .value()));
    answer(u"api/goods/v1/store/goods/set-booking-initial-stock"_s, bag_test::okBody());
    answer(u"api/goods/v1/store/goods/batch-set-stock"_s, bag_test::okBody());
    struct Case {
        const char* name;
        void (NormalGoodsLs::*open)();
        // The choice tapped again is already the chosen one, so the tap must change nothing. For
        // the initial stock that is the custom choice, number 1, and for the current stock the
        // first choice of its row.
        int choice;          // the radio choice tapped again between the keys, in the order made
        int custom;          // the one that shows the number (-1: shown at once)
        const char* path;    // where Confirm sends the number
        const char* key;
    };
    const Case cases[] = {
        {"initial", &NormalGoodsLs::batchInitialStock, 1, 1, "api/goods/v1/store/goods/set-booking-initial-stock",
         "bookingInitialStock"},
        {"current", &NormalGoodsLs::batchCurrentStock, 0, -1, "api/goods/v1/store/goods/batch-set-stock", "updateNum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ASSERT_TRUE(openBookingBatch(c.open));
        KeloAlertCustom* alert = top<KeloAlertCustom>();
        test::spin(std::chrono::milliseconds(300));  // the dialog's entrance
        // The saved setting decides which rows these dialogs have. This check stops the test if
        // the changed answer did not arrive, because the choice numbers in the cases fit this
        // setting.
        ASSERT_EQ(scope.read(goodsBookingSettingRpProvider)->state().bookingStockType, 1);
        // A choice is the tap area its radio circle sits in.
        const auto choice = [&](int i) -> KeloTapArea* {
            // Replaced widgets still wait for deletion after a choice, and they would shift the
            // numbering of the circles. They are flushed first, and the circles are then taken in
            // the order they were made.
            test::flushDeletes();
            const QList<KeloRadioCircle*> circles = alert->findChildren<KeloRadioCircle*>();
            return i < circles.size() ? qobject_cast<KeloTapArea*>(circles[i]->parentWidget()) : nullptr;
        };
        if (c.custom >= 0) {
            ASSERT_TRUE(choice(c.custom));
            test::tapThroughWindow(choice(c.custom));
        }
        test::flushDeletes();
        const QPointer<KeloFormInput> input = alert->findChild<KeloFormInput*>();
        ASSERT_TRUE(input && input->isVisible());
        input->controller()->clear();
        // The content scrolls: the field is brought into view as a finger would.
        for (QWidget* w = input->parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                // The layout has to be settled before the area scrolls, because a field without
                // its final place would be scrolled to the wrong spot.
                test::settleInput();
                area->ensureWidgetVisible(input);
                break;
            }
        const test::Typed typed = test::typeWhileBusy(input, u"24"_s, [&](int) {
            KeloTapArea* again = choice(c.choice);
            ASSERT_TRUE(again);
            emit again->tapped();  // what the tap sends (a tap through the window gives the dialog's barrier the focus)
        });
        ASSERT_TRUE(input) << "the field was made anew";
        EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
        EXPECT_EQ(input->text(), u"24"_s);
        // The batch stock path may have been asked before in the same run, so one more request
        // than now is waited for before the body is read.
        const qsizetype before = sent(QString::fromUtf8(c.path)).size();
        tapConfirm();
        ASSERT_TRUE(test::waitFor([&] { return sent(QString::fromUtf8(c.path)).size() == before + 1; }));
        EXPECT_EQ(lastBody(QString::fromUtf8(c.path))[QString::fromUtf8(c.key)].toInt(), 24);
    }
    closeDialogs();
}

// The booking stock dialog is made once: the cashier scrolls the spec strip
// to its last spec, edits one of its dates and saves; back in the overview
// the strip, its place and the date cells are the ones there were.
TEST_F(GoodsPageTest, the_booking_stock_dialog_keeps_its_spec_strip_its_place_and_its_cells_across_an_edit) {
    open();
    QList<goods::GoodsBookingStockStruct> groups;
    // Eight specs with long names and three dates each. The length is there to make the strip
    // wider than the dialog, since a strip without room to scroll could not show that its place is
    // kept. The dates start with a stock of 3.
    for (qint64 spec = 11; spec <= 18; ++spec) {
        goods::GoodsBookingStockStruct g{.specId = spec, .name = u"超大杯加冰%1"_s.arg(spec), .bookingDate = {}};
        for (const QString& date : {u"12-20"_s, u"12-21"_s, u"12-22"_s}) {
            goods::GoodsStoreGoodsStockData r;
            r.specId = spec;
            r.name = g.name;
            r.bookingDate = date;
            r.stockType = 1;
            r.stock = Number(qint64(3));
            g.bookingDate << r;
        }
        groups << g;
    }
    auto* d = new DialogGoodsBookingStockEditor(goods, kBookingArgs, groups, true);
    KeloNavigator::showDialog(host, d);
    test::spin(std::chrono::milliseconds(300));  // the dialog's entrance
    ASSERT_EQ(d->specButtons().size(), 8);
    // The strip is the scroll area nearest the spec buttons.
    QScrollArea* strip = nullptr;
    // Climbs from the last button until a scroll area is met. Searching downwards from the dialog
    // could find another area first, such as the one holding the whole content.
    for (QWidget* w = d->specButtons().last(); w && !strip; w = w->parentWidget()) strip = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(strip);
    QScrollBar* side = strip->horizontalScrollBar();
    ASSERT_GT(side->maximum(), 0) << "eight specs run past the strip";
    side->setValue(side->maximum());
    test::settleInput();
    // The place is read before the last spec is tapped, with the strip at its far end. After the
    // edit the bar has to show this same number, so a rebuild that begins at 0 is found out.
    const int place = side->value();
    test::tapThroughWindow(d->specButtons().last());
    ASSERT_EQ(d->currentSpec(), 7);
    const QList<KeloButton*> madeButtons = d->specButtons();
    const QList<KeloTapArea*> madeCells = d->dateCells();
    // The lists are copied into guarded pointers, because plain ones would be left dangling if the
    // dialog made its buttons anew, and comparing them could then pass or crash by chance.
    const QList<QPointer<KeloButton>> buttons(madeButtons.begin(), madeButtons.end());
    const QList<QPointer<KeloTapArea>> cells(madeCells.begin(), madeCells.end());
    ASSERT_EQ(cells.size(), 3);
    test::tapThroughWindow(cells[1]);
    ASSERT_EQ(d->view(), DialogGoodsBookingStockEditor::View::date);
    const test::Typed typed = test::typeWhileBusy(d->numberInput(), u"24"_s);
    EXPECT_TRUE(typed.focusKept);
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return d->view() == DialogGoodsBookingStockEditor::View::overview; }));
    test::settleInput();
    // The last spec's second date takes the typed 24 and the dates beside it stay at 3. This ties
    // the cell tapped to the record changed.
    EXPECT_EQ(stocksOf(d->groups()[7]), (QList<qint64>{3, 24, 3}));
    for (int i = 0; i < buttons.size(); ++i) {
        ASSERT_TRUE(buttons[i]) << "spec button " << i << " was made anew";
        EXPECT_EQ(d->specButtons()[i], buttons[i].data());
    }
    for (int i = 0; i < cells.size(); ++i) {
        ASSERT_TRUE(cells[i]) << "date cell " << i << " was made anew";
        EXPECT_EQ(d->dateCells()[i], cells[i].data());
    }
    // Keeping the widget is not enough, since a kept cell could go on showing the old figure. The
    // text is therefore read from the same cell object.
    EXPECT_TRUE(test::showsText(cells[1], u"24"_s));
    EXPECT_EQ(side->value(), place) << "the strip went back to its start";
    EXPECT_TRUE(test::showsText(d->specButtons().last(), groups.last().name));
    closeDialogs();
}

// The last argument of the dialog stands for the permission. Without it there are no links, and
// calls that would open the date or batch form leave the overview in place, so the check sits in
// the actions and not just in what is shown.
TEST_F(GoodsPageTest, without_the_booking_stock_key_the_booking_stock_only_shows) {
    open();
    auto* d = new DialogGoodsBookingStockEditor(goods, kBookingArgs, groupBookingStock(
        goods::StoreGoodsStockInfoInterface::fromJson(bookingStock())->data->data.storeSpec), false);
    KeloNavigator::showDialog(host, d);
    EXPECT_TRUE(d->links().isEmpty());
    d->tapDate(0);
    d->startBatch();
    EXPECT_EQ(d->view(), DialogGoodsBookingStockEditor::View::overview);
}

TEST_F(GoodsPageTest, the_linked_goods_dialog_fills_the_goods_list_with_the_four_ids_and_the_lists_filters) {
    open();
    // The filters are set on the notifier directly, without a new load, so the one request that
    // follows is the dialog's own. It has to carry the name and the status along with the id.
    goods->keywords = u"奶"_s;
    goods->status = 1;
    const qsizetype before = sent(u"api/goods/v1/store/goods/get-list"_s).size();
    auto* list = shown<NormalGoodsLs>();
    openGoodsCorrelation(list, goods, {{u"specId"_s, Json(51)}}, u"规格"_s);
    ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsCorrelation>() && !top<DialogGoodsCorrelation>()->isLoading(); }));
    ASSERT_EQ(sent(u"api/goods/v1/store/goods/get-list"_s).size(), before + 1);
    const auto q = sent(u"api/goods/v1/store/goods/get-list"_s).last();
    const struct {
        const char16_t* key;
        const char16_t* value;
    } keys[] = {{u"specId", u"51"}, {u"attributeId", u"-1"}, {u"ingredientId", u"-1"}, {u"categoryId", u"-1"},
                {u"name", u"奶"},   {u"status", u"1"},        {u"showAllSpec", u"1"}};
    for (const auto& k : keys) EXPECT_EQ(q.queryValue(k.key), QString::fromUtf16(k.value)) << QString::fromUtf16(k.key).toStdString();
    EXPECT_EQ(top<DialogGoodsCorrelation>()->count(), goods->total);
    // The rows are compared with the notifier's own list, because the dialog has no separate copy:
    // opening it refills the list that lies behind it.
    EXPECT_EQ(top<DialogGoodsCorrelation>()->rows(), goods->goodsList) << "the dialog shows the goods list it filled";
}

TEST_F(GoodsPageTest, the_catalogues_linked_goods_are_the_librarys_list_loaded_with_the_four_ids_and_its_filters) {
    open();
    StoreGoodsNotifier* library = scope.read(storeGoodsNotifierProvider);
    for (const auto& [brand, path, stateKey, stateValue] :
         {std::tuple{false, u"api/goods/v1/store/goods/get-store-private-goods-list"_s, u"disabled"_s, u"1"_s},
          std::tuple{true, u"api/goods/v1/goods/get-list"_s, u"status"_s, u"0"_s}}) {
        // Decides which catalogue the library is in. The two use different paths and a different
        // key for the same filter, so the loop runs the same checks against each.
        scope.read(globalNotifierRiver)->modifyBrandStatus(brand);  // as the goods page's catalogue tabs do
        // One answer serves both catalogues, so it carries the counters of each: statusNum and
        // disabledStautsCount. The spelling of the second key is part of the data and has to stay
        // as it is.
        answer(path, envelope(Json::object({{"count", 1},
                                            {"statusNum", Json::object({{"putawayNum", 1}, {"soldOutNum", 0}})},
                                            {"disabledStautsCount", Json::object({{"disabled", 0}, {"enable", 1}, {"total", 1}})},
                                            {"list", Json::array({goodsRow(9, "品牌奶茶", {spec(0, "", 10, 0)})})}})));
        // The library's filters as its list left them: off sale, weighed goods, a name.
        library->goodsState = 0;
        library->goodsType = 2;
        library->goodsKeywords = u"奶"_s;
        // A row that is not in the answer. After the load the list must hold the answer's single
        // goods, so a list that was added to instead of refilled would show two.
        library->goodsLs = {Json::Object{{u"id"_s, Json(1)}}};
        closeDialogs();
        openGoodsCorrelation(container(), goods, {{u"ingredientId"_s, Json(701)}}, u"加料"_s, u"store"_s);
        ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsCorrelation>() && !top<DialogGoodsCorrelation>()->isLoading(); }));
        ASSERT_FALSE(sent(path).isEmpty()) << path.toStdString();
        const auto q = sent(path).last();
        // The same state of 0 is sent in two ways: as disabled 1 for the store's own goods and as
        // status 0 for the brand's. The page is 1, since the dialog starts its list over whatever
        // page the library had reached.
        const QList<std::pair<QString, QString>> keys{{u"ingredientId"_s, u"701"_s}, {u"specId"_s, u"-1"_s},
                                                      {u"attributeId"_s, u"-1"_s}, {u"categoryId"_s, u"-1"_s},
                                                      {u"name"_s, u"奶"_s},        {u"type"_s, u"2"_s},
                                                      {stateKey, stateValue},        {u"page"_s, u"1"_s},
                                                      {u"isStoreAddBrand"_s, brand ? u"true"_s : u"false"_s}};
        for (const auto& [key, value] : keys) EXPECT_EQ(q.queryValue(key), value) << key.toStdString() << " brand " << brand;
        EXPECT_EQ(top<DialogGoodsCorrelation>()->count(), 1);
        ASSERT_EQ(library->goodsLs.size(), 1) << "the library's list emptied and filled";
        EXPECT_EQ(Json(library->goodsLs.first())[u"name"].toString(), u"品牌奶茶"_s) << "the library's list holds the answer";
        EXPECT_EQ(library->goodsKeywords, u"奶"_s) << "the library's filters stay";
    }
    // An answer that comes after the catalogue was switched starts the load
    // again in the catalogue now shown: the dialog lists the store's own.
    backend.addRule({.path = u"api/goods/v1/goods/get-list"_s, .body = envelope(Json::object({{"count", 2},
                         {"statusNum", Json::object({{"putawayNum", 1}, {"soldOutNum", 0}})},
                         {"list", Json::array({goodsRow(9, "品牌奶茶", {spec(0, "", 10, 0)}), goodsRow(8, "品牌咖啡", {spec(0, "", 10, 0)})})}})),
                     .delay = std::chrono::milliseconds(300)});
    closeDialogs();
    // The own-goods path was asked in the first round already. The count taken here lets the wait
    // see the new request that the switch brings about.
    const qsizetype own = sent(u"api/goods/v1/store/goods/get-store-private-goods-list"_s).size();
    openGoodsCorrelation(container(), goods, {{u"specId"_s, Json(51)}}, u"规格"_s, u"store"_s);
    ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsCorrelation>() != nullptr; }));
    // The loop ended in the brand catalogue, whose answer now takes 300 ms. Switching inside that
    // time makes the answer one for the wrong catalogue. It holds two goods and the store's list
    // one, so the count below tells which of them is shown.
    scope.read(globalNotifierRiver)->modifyBrandStatus(false);
    ASSERT_TRUE(test::waitFor([&] {
        return !top<DialogGoodsCorrelation>()->isLoading() &&
               sent(u"api/goods/v1/store/goods/get-store-private-goods-list"_s).size() > own;
    }));
    EXPECT_EQ(top<DialogGoodsCorrelation>()->count(), 1);
    EXPECT_EQ(sent(u"api/goods/v1/store/goods/get-store-private-goods-list"_s).last().queryValue(u"specId"), u"51")
        << "asked again with the same ids";
}

// Runs each case twice, with the key and without. The first pass proves that the marks and buttons
// are there to be lost, and it supplies the number of dashes the second pass is compared with.
// Without it, an empty table would pass for a refused permission.
TEST_F(GoodsPageTest, without_its_key_a_cell_has_no_edit_mark_its_tap_does_nothing_and_a_dash_stands_for_the_button) {
    enum class Cell { stock, price, operate };
    struct Case {
        GoodsType tab;
        bool addOns;
        const char* key;
        QList<Cell> cells;
    };
    // Each row names the key and the cells that depend on it. For goods in sales, stock, price and
    // state have keys of their own, whereas one key covers the three cells of an add-on there, and
    // one covers both cells in each of the sold-out lists.
    const Case cases[] = {
        {GoodsType::sellOff, false, "CheckstandGoodsSellOff.goods", {Cell::stock, Cell::operate}},
        {GoodsType::sale, false, "CheckstandGoodsSell.stockChange", {Cell::stock}},
        {GoodsType::sale, false, "CheckstandGoodsSell.priceChange", {Cell::price}},
        {GoodsType::sale, false, "CheckstandGoodsSell.stateChange", {Cell::operate}},
        {GoodsType::booking, false, "CheckstandGoodsBooking.stateChange", {Cell::operate}},
        {GoodsType::sale, true, "CheckstandGoodsSell.attribute", {Cell::stock, Cell::price, Cell::operate}},
        {GoodsType::sellOff, true, "CheckstandGoodsSellOff.ingredient", {Cell::stock, Cell::operate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        qsizetype dashesWithKey = 0;
        // The order matters: the dashes counted with the key granted are the base for the pass
        // without it.
        for (bool granted : {true, false}) {
            QStringList keys = kAllPerms;
            if (!granted) keys.removeAll(QString::fromLatin1(c.key));
            scope.read(accountPermRpProvider)->setState(keys);
            open();
            if (c.tab != GoodsType::sellOff) choose(c.tab);
            if (c.addOns) {
                if (c.tab == GoodsType::sale) shown<GoodsSale>()->chooseSubTab(3);
                else shown<GoodsSellOff>()->chooseSubTab(1);
                ASSERT_TRUE(test::waitFor([&] { return shown<IngredientLs>() && shown<IngredientLs>()->table(); }));
            }
            ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading && (c.addOns || (shown<NormalGoodsLs>() && shown<NormalGoodsLs>()->table())); }));
            KeloTable* table = c.addOns ? shown<IngredientLs>()->table() : shown<NormalGoodsLs>()->table();
            const QString prefix = c.addOns ? u"ingredient"_s : u"goods"_s;
            // Row 1: an add-on with limited stock and a store price to edit, a goods row of the list.
            const int row = 1;
            // The rows are made after the list has come, so there have to be more than one before
            // row 1 is used. Stock cells are counted because the goods and the add-on tables both
            // have one in each row.
            ASSERT_TRUE(test::waitFor([&] {
                test::flushDeletes();
                return table->findChildren<QWidget*>(prefix + u"StockCell"_s).size() > row;
            }));
            for (Cell cell : c.cells) {
                if (cell == Cell::operate) {
                    const qsizetype buttons = table->findChildren<KeloButton*>(prefix + u"Operate"_s).size();
                    qsizetype dashes = 0;
                    for (QLabel* l : table->findChildren<QLabel*>())
                        if (l->text() == u"-") ++dashes;
                    EXPECT_EQ(buttons > 0, granted);
                    // Other columns may show "-" too (goods without a variant): a dash more per row stands for the button.
                    if (granted) dashesWithKey = dashes;
                    else EXPECT_GE(dashes, dashesWithKey + table->findChildren<QWidget*>(prefix + u"StockCell"_s).size());
                } else if (c.tab != GoodsType::booking) {
                    // An edit mark is an icon inside the cell. The icons are summed over the whole
                    // table, so with the key some cell has to show one, and without it none may.
                    const QString name = prefix + (cell == Cell::stock ? u"StockCell"_s : u"PriceCell"_s);
                    qsizetype marks = 0;
                    for (QWidget* w : table->findChildren<QWidget*>(name)) marks += w->findChildren<KeloIconView*>().size();
                    // The add-ons of the fixture have no open store price, so with the key granted
                    // nothing is demanded of their price cells. Without the key the absence of
                    // marks is still checked.
                    if (!(c.addOns && cell == Cell::price)) {
                        EXPECT_EQ(marks > 0, granted) << name.toStdString();
                    } else if (!granted) {
                        EXPECT_EQ(marks, 0);
                    }
                }
            }
            if (granted) continue;
            // The taps: nothing asked of the back-end, no dialog.
            ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading && !goods->ingredientLoading; }));
            // Taken after loading has ended, so what follows is due to the taps. The requests from
            // here on are gone through one by one, since unrelated calls may be among them.
            const qsizetype before = backend.requests().size();
            for (Cell cell : c.cells) {
                if (c.addOns) {
                    auto* list = shown<IngredientLs>();
                    if (cell == Cell::stock) list->tapStock(row);
                    else if (cell == Cell::price) list->tapPrice(row);
                    else list->tapOperate(row);
                } else {
                    auto* list = shown<NormalGoodsLs>();
                    if (cell == Cell::stock) list->tapStock(row);
                    else if (cell == Cell::price) list->tapPrice(row);
                    else list->tapOperate(row);
                }
            }
            // A dialog or a request could be put off to the event loop. A few rounds are run, so
            // that an action which starts late is still noticed.
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            EXPECT_EQ(qobject_cast<KeloDialogLayout*>(navigator->topRoute()), nullptr);
            EXPECT_EQ(top<KeloAlertCustom>(), nullptr);
            // (A list the sub-tab still loads may come in, and on a slow run
            // the terminal's own timers ask for orders or the shift.)
            for (qsizetype i = before; i < backend.requests().size(); ++i) {
                // Goods calls are what counts, and among them a list load is allowed. A save or a
                // fetch of prices or stock would mean that a tap got past the missing key.
                const QString& path = backend.requests()[i].path;
                const bool goodsCall = path.contains(u"goods"_s, Qt::CaseInsensitive) || path.contains(u"thirdTakeout"_s);
                if (goodsCall && !path.endsWith(u"get-list"_s)) ADD_FAILURE() << "sent " << path.toStdString();
            }
        }
    }
}

TEST_F(GoodsPageTest, rows_without_specs_with_a_text_flag_or_a_null_picture_still_show_and_act_with_defaults) {
    // Three rows that differ from the usual shape: one without its specs, one whose flag is the
    // text "1", and one whose picture is null. They are sent together, so one odd row must not
    // keep the others from showing.
    Json noSpecs = goodsRow(7, "无规格行", {spec(0, "", 9, 0)});
    noSpecs.remove(u"allSpec");
    Json textFlag = goodsRow(8, "文字标记", {spec(81, "小份", 6, 0), spec(82, "大份", 8, 0)});
    // The flag comes as text where the other rows have a number. The two variants still have to
    // appear as two rows, so it must be read as 1. Read as 0, it would give one row less than
    // expected.
    textFlag.set(u"hasSpec"_s, Json(u"1"_s));
    Json nullThumb = goodsRow(9, "无图", {spec(0, "", 7, 0)});
    nullThumb.set(u"thumb"_s, Json());
    answer(u"api/goods/v1/store/goods/get-list"_s,
           envelope(Json::object({{"allCount", 3}, {"count", 3}, {"list", Json::array({noSpecs, textFlag, nullThumb})},
                                  {"sellOutCount", 0}, {"statusDownCount", 0}, {"statusUpCount", 3}})));
    open();
    auto* list = shown<NormalGoodsLs>();
    ASSERT_TRUE(list);
    // The goods without its specs as one row of spec 0, the two variants, the goods without picture.
    ASSERT_EQ(list->rows().size(), 4);
    EXPECT_EQ(goods_row::integer(list->rows()[0], u"goodsId"), 7);
    EXPECT_EQ(goods_row::integer(list->rows()[0], u"specId"), 0);
    list->tapOperate(0);
    ASSERT_TRUE(test::waitFor([&] { return top<KeloAlertCustom>() != nullptr; }));
    tapConfirm();
    ASSERT_TRUE(test::waitFor([&] { return !sent(u"api/goods/v1/store/goods/setSellOffNew"_s).isEmpty(); }));
    // Goods without specs are addressed with spec 0, in the same "goods:spec" form as the others.
    // The missing list is thus no hindrance to marking them.
    EXPECT_EQ(lastBody(u"api/goods/v1/store/goods/setSellOffNew"_s)[u"batchGoodsIds"], Json::array({"7:0"}));
    ASSERT_TRUE(test::waitFor([&] { return goods_row::integer(shown<NormalGoodsLs>()->rows()[0], u"sellOff") == 1; }))
        << "the mark shows on the row";
    choose(GoodsType::sale);
    // Sales list goods and not specs, so the four rows of the sold-out tab become three here. The
    // goods with two variants take up one row.
    ASSERT_TRUE(test::waitFor([&] { return shown<NormalGoodsLs>() && shown<NormalGoodsLs>()->rows().size() == 3; }));
    EXPECT_TRUE(shown<NormalGoodsLs>()->table());
}

TEST_F(GoodsPageTest, row_names_take_one_or_two_lines_of_their_column) {
    // A short name stays on one line in both languages, in the add-on and goods lists, in and out of batch mode.
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        open();
        shown<GoodsSellOff>()->chooseSubTab(1);
        ASSERT_TRUE(test::waitFor([&] { return shown<IngredientLs>() && shown<IngredientLs>()->table(); }));
        for (bool batch : {false, true}) {
            if (batch) shown<IngredientLs>()->enterBatch();
            QStringList names;
            // The outcome of the wait is not looked at. The names gathered last are compared below
            // instead, so a failure prints what was actually in the table.
            test::waitFor([&] {
                test::flushDeletes();
                names.clear();
                for (QLabel* l : shown<IngredientLs>()->table()->findChildren<QLabel*>(u"goodsRowName"_s)) names << l->text();
                return names.size() == 3;
            });
            EXPECT_EQ(names, (QStringList{u"珍珠"_s, u"椰果"_s, u"芋圆"_s})) << "batch " << batch;
        }
        choose(GoodsType::sale);
        ASSERT_TRUE(test::waitFor([&] { return shown<NormalGoodsLs>() && shown<NormalGoodsLs>()->table(); }));
        QStringList names;
        test::waitFor([&] {
            test::flushDeletes();
            names.clear();
            for (QLabel* l : shown<NormalGoodsLs>()->table()->findChildren<QLabel*>(u"goodsRowName"_s)) names << l->text();
            return names.size() == 4;
        });
        // Goods 4 are in this list although they are off sale, because the sales tab is where they
        // are put back on. The sold-out tab leaves them out.
        EXPECT_EQ(names, (QStringList{u"珍珠奶茶"_s, u"杨枝甘露"_s, u"双人套餐"_s, u"称重坚果"_s}));
    }
    // A long name: two lines of what the column leaves, the second cut.
    const QString longName = u"Brown Sugar Pearl Milk Tea with Cheese Foam, Extra Grass Jelly, Red Beans and Taro Balls"_s;
    for (const auto& [column, batch] : {std::pair{190, false}, std::pair{190, true}, std::pair{320, false}}) {
        // The label is made without a parent, so nothing else would delete it. The smart pointer
        // does so at the end of each round.
        std::unique_ptr<QLabel> label(goodsRowName(longName, column, batch, nullptr));
        const QStringList lines = label->text().split(u'\n');
        ASSERT_EQ(lines.size(), 2) << column;
        EXPECT_TRUE(lines[1].endsWith(u"…"_s)) << lines[1].toStdString();
        // What the column leaves after its padding of 24 and the picture's 58, and 40 more for the
        // tick box in batch mode. A column of 190 gives 108 and in batch 68, and one of 320 gives
        // 238.
        EXPECT_EQ(label->width(), column - 24 - 58 - (batch ? 40 : 0));
        for (const QString& line : lines) EXPECT_LE(keloTextWidth(label->font(), line), label->width()) << line.toStdString();
        // The first line may fall short by no more than about one word. A name broken too early
        // would also make two lines within the width, so the other checks alone would not notice
        // it.
        EXPECT_GE(keloTextWidth(label->font(), lines[0]), label->width() - keloTextWidth(label->font(), u"Cheese "_s))
            << "the first line is filled before the text wraps";
    }
}

namespace {

// The goods or add-on list on screen, and its table.
struct ShownList {
    QWidget* list = nullptr;
    KeloTable* table = nullptr;
};

// Takes the first match that would be visible inside the given widget, so hidden ones of the same
// name are passed over. With no widget, or no visible match, it gives null, which callers check
// before they use the result.
QWidget* firstNamed(QWidget* in, const QString& name) {
    const auto found = in ? in->findChildren<QWidget*>(name) : QList<QWidget*>{};
    for (QWidget* w : found)
        if (w->isVisibleTo(in)) return w;
    return nullptr;
}

}  // namespace

// At this width the name column is at its floor, 200 for goods and 190 for add-ons, and the
// columns between the name and the actions no longer fit. The drag is checked from three sides:
// the name keeps its place, the actions stay in view, and the stock cell moves by exactly the
// scrolled distance.
TEST_F(GoodsPageTest, at_1024_a_finger_scrolls_the_middle_columns_under_the_name_and_the_actions) {
    struct Case {
        GoodsType tab;
        bool addOns;
        qreal nameWidth;
        qreal stockWidth;
    };
    for (const Case& c : {Case{GoodsType::sellOff, false, 200, 120}, Case{GoodsType::sellOff, true, 190, 140},
                          Case{GoodsType::sale, false, 200, 120}, Case{GoodsType::sale, true, 190, 140}}) {
        SCOPED_TRACE(int(c.tab) * 10 + c.addOns);
        KeloTable* table = openListTable(c.tab, c.addOns);
        ASSERT_NE(table, nullptr);
        const KeloTableSpec& spec = table->spec();
        EXPECT_EQ(spec.frozenColumns, 1);
        EXPECT_EQ(spec.frozenTrailingColumns, 1);
        EXPECT_EQ(table->columnWidth(0), c.nameWidth);
        // The columns are found by key, since their order differs between the lists. The price
        // column is checked because the test uses its index, while a missing stock column would
        // leave -1.
        int price = -1, stock = -1;
        for (int i = 0; i < int(spec.columns.size()); ++i) {
            if (spec.columns[i].key == u"minPrice") price = i;
            if (spec.columns[i].key == u"stock") stock = i;
        }
        ASSERT_GE(price, 0);
        EXPECT_EQ(table->columnWidth(price), 120) << "a price range shows whole";
        EXPECT_EQ(table->columnWidth(stock), c.stockWidth);
        QScrollArea* side = table->horizontalArea();
        ASSERT_TRUE(side);
        QScrollBar* bar = side->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_FALSE(bar->isVisible()) << "no desktop scroll bar";

        QWidget* row = table->rowWidget(0);
        const QString prefix = c.addOns ? u"ingredient"_s : u"goods"_s;
        QWidget* name = firstNamed(row, u"goodsRowName"_s);
        QWidget* operate = firstNamed(row, prefix + u"Operate"_s);
        QWidget* stockCell = firstNamed(row, prefix + u"StockCell"_s);
        ASSERT_TRUE(name && operate && stockCell);
        // Places are noted in screen coordinates, as the name and the middle columns may have
        // different parents. Coordinates inside a parent would not change when that parent itself
        // is moved.
        const QPoint nameAt = name->mapToGlobal(QPoint(0, 0));
        const int viewRight = side->viewport()->mapToGlobal(QPoint(side->viewport()->width(), 0)).x();
        const QPoint stockAt = stockCell->mapToGlobal(QPoint(0, 0));
        // A finger drags from the stock cell to the left.
        const QPoint from = stockCell->mapTo(side, stockCell->rect().center());
        // The finger starts on a cell that opens a dialog when tapped. That makes the last two
        // checks worth something: the movement has to be taken as a scroll and not also as a tap
        // on the stock.
        test::drag(side, from, from - QPoint(160, 0));
        // The flick runs out (and bounces back from the end) before the columns are read.
        ASSERT_TRUE(test::waitFor([&] {
            return bar->value() == bar->maximum() && QScroller::scroller(side->viewport())->state() == QScroller::Inactive;
        })) << bar->value() << " of " << bar->maximum();
        QCoreApplication::processEvents();
        EXPECT_EQ(name->mapToGlobal(QPoint(0, 0)), nameAt) << "the name stays";
        EXPECT_LE(operate->mapToGlobal(QPoint(operate->width(), 0)).x(), viewRight) << "the actions stay in view";
        EXPECT_GE(operate->mapToGlobal(QPoint(operate->width(), 0)).x(), viewRight - 24);
        // The cell has moved left by the whole range of the bar, because the wait above ended with
        // the bar at its end. The scroller also had to be at rest, since during the bounce the
        // cell is off by some pixels.
        EXPECT_EQ(stockCell->mapToGlobal(QPoint(0, 0)).x(), stockAt.x() - bar->maximum()) << "the middle moves";
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(qobject_cast<KeloDialogLayout*>(navigator->topRoute()), nullptr) << "a drag is no tap";
        EXPECT_EQ(top<KeloAlertCustom>(), nullptr);
    }
}

// A goods or add-on list answered while the cashier holds a row's button:
// the rows stay, their cells show the new figures in place, and the button
// under the finger is the same one, still pressed, so letting go opens its
// dialog. Before, every answer built the row's cells anew.
TEST_F(GoodsPageTest, an_answer_arriving_while_a_rows_button_is_held_keeps_the_button_and_shows_the_new_price_in_place) {
    struct Case {
        GoodsType tab;
        bool addOns;
        // What the price cell has to contain. In the sold-out tab a row is one spec and shows 13
        // alone. In sales and booking a row is the whole goods and shows a range, so the text
        // starts with 13 and goes on with the tilde.
        const char* newPrice;
    };
    const Case cases[] = {{GoodsType::sellOff, false, "13"},
                          {GoodsType::sale, false, "13~"},
                          {GoodsType::booking, false, "13~"},
                          {GoodsType::sale, true, "2.5"},
                          {GoodsType::sellOff, true, "2.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tab) * 10 + c.addOns);
        // The case before left the back-end with the changed price. The original answers are put
        // back, so that the change from 12 to 13, or from 2 to 2.5, really happens while the
        // button is held.
        answer(u"api/goods/v1/store/goods/get-list"_s, goodsPage());
        answer(u"api/goods/v1/store/ingredient/get-list"_s,
               envelope(Json::object({{"count", 3},
                                      {"list", Json::array({ingredient(31, "珍珠", 1, 0, 4), ingredient(32, "椰果", 0, 1, 0),
                                                            ingredient(33, "芋圆", 1, 2, 2)})}})));
        KeloTable* table = openListTable(c.tab, c.addOns);
        ASSERT_NE(table, nullptr);
        const QString prefix = c.addOns ? u"ingredient"_s : u"goods"_s;
        QWidget* row = table->rowWidget(0);
        auto* button = qobject_cast<KeloButton*>(firstNamed(row, prefix + u"Operate"_s));
        QPointer<QWidget> priceCell = firstNamed(row, prefix + u"PriceCell"_s);
        ASSERT_TRUE(button && priceCell);
        const QPointer<KeloButton> held(button);

        // The finger lands on the button ...
        QWidget* window = button->window();
        // The point is worked out in window coordinates and used for both the press and the
        // release. If the button were moved or replaced in between, the release would miss it and
        // no dialog would open.
        const QPoint at = button->mapTo(window, button->rect().center());
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        // Makes sure the press has reached the button before the answer comes. Otherwise a lost
        // press later could not be told from one that was not there.
        ASSERT_TRUE(button->isPressed());
        // ... and the list's answer comes with the first row's price changed.
        if (c.addOns) {
            Json first = ingredient(31, "珍珠", 1, 0, 4);
            first.set(u"price"_s, Json(2.5));
            answer(u"api/goods/v1/store/ingredient/get-list"_s,
                   envelope(Json::object({{"count", 3},
                                          {"list", Json::array({first, ingredient(32, "椰果", 0, 1, 0), ingredient(33, "芋圆", 1, 2, 2)})}})));
            (void)goods->ingredientListGet(true, true);
            ASSERT_TRUE(test::waitFor([&] { return !goods->ingredientLoading && goods->ingredientList.value(0).price == 2.5; }));
        } else {
            Json page = goodsPage();
            Json::Array rows = page[u"data"][u"list"].toArray();
            // The first spec goes from 12 to 13, so the goods' lowest price becomes 13 and the
            // highest stays 15. Both kinds of row therefore change, the spec's and the goods'.
            rows[0] = goodsRow(1, "珍珠奶茶", {spec(11, "中杯", 13, 0), spec(12, "大杯", 15, 1)});
            answer(u"api/goods/v1/store/goods/get-list"_s,
                   envelope(Json::object({{"allCount", 4}, {"count", 4}, {"list", Json(std::move(rows))}, {"sellOutCount", 1},
                                          {"statusDownCount", 1}, {"statusUpCount", 3}})));
            (void)goods->goodsListGet({.isReset = true, .keepOffset = true});
            ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading && goods_row::real(goods->goodsList.value(0), u"minPrice") == 13; }));
        }
        test::settleInput();
        ASSERT_TRUE(held) << "the held button was deleted";
        // The guarded pointer shows that the old button is alive, and this shows that it is still
        // the one in the row. A kept button that was taken out of the table would pass the first
        // check and fail here.
        EXPECT_EQ(qobject_cast<KeloButton*>(firstNamed(table->rowWidget(0), prefix + u"Operate"_s)), button)
            << "the row's button was made anew under the finger";
        EXPECT_TRUE(button->isPressed()) << "the press was lost";
        ASSERT_TRUE(priceCell) << "the price cell was made anew";
        auto* price = priceCell->findChild<KeloElidedLabel*>();
        ASSERT_TRUE(price);
        EXPECT_TRUE(price->text().contains(QString::fromLatin1(c.newPrice))) << price->text().toStdString();
        // Letting go is a tap on the button: its dialog opens.
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
        // The dialog can open only if the press and the release were joined to one tap on the same
        // button, so this is the result the cashier would see.
        ASSERT_TRUE(test::waitFor([&] { return top<KeloAlertCustom>() != nullptr; })) << "the tap was lost";
        closeDialogs();
    }
}

// The side filter follows the goods state, which changes with every list
// answer: its tiles stay, so a press on a category across an answer chooses
// it, and opening a parent adds its children beside the tiles there are.
TEST_F(GoodsPageTest, the_side_filter_keeps_its_tiles_across_a_list_answer_and_an_opened_parent) {
    // Close to the earlier tile test, but it starts from a loaded table and keeps each tile in a
    // guarded pointer, so a failure names the tile that was lost.
    ASSERT_NE(openListTable(GoodsType::sellOff, false), nullptr);
    CategoryTab* side = shown<CategoryTab>();
    ASSERT_NE(side, nullptr);
    QList<QPointer<KeloTapArea>> kept;
    for (KeloTapArea* t : side->tiles()) kept << t;
    ASSERT_GE(kept.size(), 3);
    KeloTapArea* own = side->tileOf(2);
    ASSERT_NE(own, nullptr);
    // The release waits for loading to be over. The refresh keeps its offset, so the list is
    // filled again at the same place while the finger is down.
    const auto pressed = test::pressAcross(
        own, [&] { (void)goods->goodsListGet({.isReset = true, .keepOffset = true}); }, [&] { return !goods->isLoading; });
    EXPECT_TRUE(pressed.kept) << "the pressed category was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_TRUE(test::waitFor([&] { return goods->categoryId == 2; })) << "the press chose the category";
    test::settleInput();
    for (int i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i]) << "tile " << i << " made anew";
    // The parent opens: its child joins, the tiles there are stay.
    KeloTapArea* parent = side->tileOf(1);
    ASSERT_NE(parent, nullptr);
    test::tapThroughWindow(parent);
    ASSERT_TRUE(test::waitFor([&] { return side->tileOf(11) != nullptr; }));
    EXPECT_EQ(side->tiles().size(), kept.size() + 1);
    for (int i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i]) << "tile " << i << " made anew by the opening";
}

TEST_F(GoodsPageTest, store_made_goods_and_add_ons_carry_the_store_badge_on_their_picture) {
    // Goods 2 and add-on 32 were made by the store (createStoreId 5); the others are the brand's.
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        // The badge's letter depends on the language, so the painted text is compared for each.
        const QString mark = locale == AppLocale::zh ? u"门"_s : u"S"_s;
        for (int tab = 0; tab < 4; ++tab) {
            SCOPED_TRACE(tab);
            // The four rounds are read from the number: odd ones are add-ons, and from 2 on it is
            // the sales tab. The numbers 0 to 3 thus cover sold-out goods, sold-out add-ons, goods
            // on sale and add-ons on sale.
            const bool addOns = tab % 2 == 1;
            open();
            if (tab >= 2) choose(GoodsType::sale);
            if (addOns) {
                if (tab == 3) shown<GoodsSale>()->chooseSubTab(3);
                else shown<GoodsSellOff>()->chooseSubTab(1);
            }
            const QString storeMade = addOns ? u"椰果"_s : u"杨枝甘露"_s;
            QStringList badged, plain;
            ASSERT_TRUE(test::waitFor([&] {
                test::flushDeletes();
                KeloTable* table = addOns ? (shown<IngredientLs>() ? shown<IngredientLs>()->table() : nullptr)
                                          : (shown<NormalGoodsLs>() ? shown<NormalGoodsLs>()->table() : nullptr);
                if (!table || goods->isLoading || goods->ingredientLoading) return false;
                badged.clear();
                plain.clear();
                // The rows are sorted by name into those with a badge and those without. A row
                // that has no name or picture yet ends the round, and the wait tries again, so a
                // half-built table is not judged.
                for (int r = 0; r < table->rowCount(); ++r) {
                    QWidget* row = table->rowWidget(r);
                    auto* name = row ? row->findChild<QLabel*>(u"goodsRowName"_s) : nullptr;
                    auto* thumb = row ? row->findChild<QWidget*>(u"goodsThumb"_s) : nullptr;
                    if (!name || !thumb) return false;
                    (thumb->findChild<QWidget*>(u"goodsStoreBadge"_s) ? badged : plain) << name->text();
                }
                return !badged.isEmpty() || !plain.isEmpty();
            }));
            EXPECT_EQ(badged, QStringList{storeMade});
            EXPECT_GE(plain.size(), 2);
            KeloTable* table = addOns ? shown<IngredientLs>()->table() : shown<NormalGoodsLs>()->table();
            QWidget* badge = table->findChild<QWidget*>(u"goodsStoreBadge"_s);
            ASSERT_TRUE(badge);
            // The place is relative to the picture, so 0, 0 is its own corner wherever the row
            // stands.
            EXPECT_EQ(badge->geometry(), QRect(0, 0, 16, 16)) << "on the picture's top-left corner";
            EXPECT_EQ(test::paintedTexts(badge), QStringList{mark});
        }
    }
}

TEST_F(GoodsPageTest, under_select_all_the_bar_counts_the_lists_total_and_a_row_unticked_counts_the_selection) {
    // In batch mode the goods list answers 1200 goods, four on the first page and four others on
    // every later one: select-all counts them all, loaded or not.
    backend.addRule({.path = u"api/goods/v1/store/goods/get-list"_s, .respond = [](const fixture::RecordedRequest& r) {
                         // The answer depends on the request. Page 1 gives the four usual goods,
                         // later pages give ids 11 to 14, and a page size of 999 gets a total of
                         // 1200. Batch mode therefore needs two pages and loads eight goods, while
                         // the total it names is far larger.
                         Json page = goodsPage();
                         if (r.queryValue(u"page").value_or(u"1"_s) != u"1") {
                             Json::Array later;
                             for (qint64 id = 11; id <= 14; ++id) later.push_back(goodsRow(id, "加购", {spec(0, "", 6, 0)}));
                             page.find(u"data")->set(u"list"_s, Json(std::move(later)));
                         }
                         // Out of batch mode (20 a page) the list is the usual four.
                         if (r.queryValue(u"pageSize") == u"999") page.find(u"data")->set(u"count"_s, Json(1200));
                         return fixture::FixtureReply{.body = page};
                     }});
    answer(u"api/goods/v1/store/ingredient/get-list"_s,
           envelope(Json::object({{"count", 30},
                                  {"list", Json::array({ingredient(31, "珍珠", 1, 0, 4), ingredient(32, "椰果", 0, 1, 0),
                                                        ingredient(33, "芋圆", 1, 2, 2)})}})));
    struct Case {
        GoodsType tab;
        bool addOns;
        // What the bar says with all chosen, after one row is unticked and after it is ticked
        // again. The 1200 is the server's total. Once a row is unticked, the eight loaded goods
        // are what counts, so 7 and then 8. The sold-out list stays at 8, as goods 1 keep their
        // other spec.
        QString all, afterUntick, afterRetick;
    };
    // Unticked: a goods of the sales list (7 goods left); one spec of the two-spec goods of the
    // sold-out list (its other spec keeps it counted: 8 goods).
    for (const Case& c : {Case{GoodsType::sale, false, u"1200"_s, u"7"_s, u"8"_s},
                          Case{GoodsType::sellOff, false, u"1200"_s, u"8"_s, u"8"_s},
                          Case{GoodsType::sellOff, true, u"30"_s, u"2"_s, u"3"_s}}) {
        SCOPED_TRACE(int(c.tab) * 10 + c.addOns);
        open();
        if (c.tab != GoodsType::sellOff) choose(c.tab);
        if (c.addOns) shown<GoodsSellOff>()->chooseSubTab(1);
        ASSERT_TRUE(test::waitFor([&] {
            return (c.addOns ? shown<IngredientLs>() && shown<IngredientLs>()->table() : shown<NormalGoodsLs>() && shown<NormalGoodsLs>()->table()) &&
                   !goods->isLoading && !goods->ingredientLoading;
        }));
        // Read through functions and not kept, because the list view is looked up anew each time.
        // The box itself is then held in a guarded pointer to show that it stays the same one.
        auto count = [&] { return c.addOns ? shown<IngredientLs>()->selectedCountText() : shown<NormalGoodsLs>()->selectedCountText(); };
        auto selectAll = [&] { return c.addOns ? shown<IngredientLs>()->selectAllBox() : shown<NormalGoodsLs>()->selectAllBox(); };
        if (c.addOns) shown<IngredientLs>()->enterBatch();
        else shown<NormalGoodsLs>()->enterBatch();
        ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading && !goods->ingredientLoading && goods->isBatch; }));
        QPointer<KeloCheckbox> box = selectAll();
        ASSERT_TRUE(box && box->isVisible());
        EXPECT_EQ(count(), u"0"_s);
        test::tap(box);
        // Choosing all goes on to load the remaining pages. The wait includes the pending part, so
        // the selection is complete before a row is taken out of it.
        ASSERT_TRUE(test::waitFor([&] { return goods->isSelectedAll && !goods->isLoading && !goods->selectAllPending(); }));
        EXPECT_EQ(count(), c.all);
        EXPECT_TRUE(box && box->isChecked()) << "the same box, ticked in place";
        EXPECT_EQ(selectAll(), box.data());
        // One row unticked: select-all is off and the count is what the selection names.
        const QVariant first = goods->selectedIds.first();
        goods->toggleSelected(first);
        ASSERT_TRUE(test::waitFor([&] { return count() == c.afterUntick; })) << count().toStdString();
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(selectAll(), box.data());
        // The count label is kept, and so are the bar's buttons.
        auto* label = (c.addOns ? shown<IngredientLs>()->batchBar() : shown<NormalGoodsLs>()->batchBar())
                          ->findChild<QLabel*>(c.addOns ? u"ingredientSelectedCount"_s : u"goodsSelectedCount"_s);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), c.afterUntick);
        // Ticked again: still not select-all, so the selection's own count.
        goods->toggleSelected(first);
        EXPECT_TRUE(test::waitFor([&] { return label->text() == c.afterRetick; })) << label->text().toStdString();
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(label, (c.addOns ? shown<IngredientLs>()->batchBar() : shown<NormalGoodsLs>()->batchBar())
                             ->findChild<QLabel*>(c.addOns ? u"ingredientSelectedCount"_s : u"goodsSelectedCount"_s));
        // The selection lives in the notifier, which outlasts the page. It is cleared here, so the
        // next round starts outside batch mode with nothing chosen.
        goods->batchReset();
    }
}

// The batch bars of the goods and the add-on lists (one builder): the bar,
// its select-all box and its buttons stay the same widgets across answers,
// and a press on a button that spans an answer ends as a tap. The buttons
// shown are the mode's.
TEST_F(GoodsPageTest, a_batch_bar_keeps_its_widgets_and_a_press_on_its_button_across_an_answer_taps) {
    struct Case {
        GoodsType tab;
        bool addOns;
        QString enter, leave;
        QStringList batchButtons;
    };
    for (const Case& c : {Case{GoodsType::sale, false, u"goodsBatchEnter"_s, u"goodsBatchCancel"_s,
                               {u"goodsBatchTakeOff"_s, u"goodsBatchPutOn"_s}},
                          Case{GoodsType::sellOff, true, u"ingredientBatchEnter"_s, u"ingredientBatchClear"_s,
                               {u"ingredientBatchUndo"_s, u"ingredientBatchSellOff"_s}}}) {
        SCOPED_TRACE(c.addOns);
        open();
        if (c.tab != GoodsType::sellOff) choose(c.tab);
        if (c.addOns) shown<GoodsSellOff>()->chooseSubTab(1);
        // Gives null while the list is not there yet. It reads the list anew each time, so
        // comparing its result with the kept bar shows whether the list still uses the same one.
        const auto bar = [&]() -> GoodsBatchBar* {
            if (c.addOns) return shown<IngredientLs>() ? shown<IngredientLs>()->batchBar() : nullptr;
            return shown<NormalGoodsLs>() ? shown<NormalGoodsLs>()->batchBar() : nullptr;
        };
        ASSERT_TRUE(test::waitFor([&] {
            return bar() && bar()->isVisible() && bar()->button(c.enter) && !goods->isLoading && !goods->ingredientLoading;
        }));
        // The bar and its box exist before batch mode begins. The box is merely hidden then, so
        // entering the mode has to show it and must not make another.
        const QPointer<GoodsBatchBar> keptBar = bar();
        const QPointer<KeloCheckbox> box = bar()->selectAllBox();
        EXPECT_FALSE(box->isVisible());
        // Batch Operate pressed while the list answers again.
        const auto entered = test::pressAcross<KeloButton>(bar()->button(c.enter), [&] {
            if (c.addOns) goods->ingredientListGet(true);
            else goods->goodsListGet({.isReset = true});
        }, [&] { return !goods->isLoading && !goods->ingredientLoading; });
        EXPECT_TRUE(entered.kept) << "the pressed button was made anew";
        EXPECT_EQ(entered.taps, 1);
        ASSERT_TRUE(test::waitFor([&] { return goods->isBatch && !goods->isLoading && !goods->ingredientLoading; }));
        test::settleInput();
        ASSERT_EQ(bar(), keptBar.data()) << "the bar was made anew";
        EXPECT_EQ(bar()->selectAllBox(), box.data());
        EXPECT_TRUE(box->isVisible());
        // button() names what the bar shows in its present mode, so the enter button is null here
        // although its widget may live on. The mode's own buttons are found in its place.
        EXPECT_EQ(bar()->button(c.enter), nullptr) << "Batch Operate shows in batch mode";
        for (const QString& name : c.batchButtons) EXPECT_NE(bar()->button(name), nullptr) << name.toStdString();
        // Cancel pressed while a push makes the state tell its change.
        const QPointer<KeloButton> leave = bar()->button(c.leave);
        ASSERT_TRUE(leave);
        // The change is told without a request, as happens when something else alters the state.
        // No condition to wait for is given, since the signal is handled at once.
        const auto left = test::pressAcross<KeloButton>(leave, [&] { emit goods->changed(); });
        EXPECT_TRUE(left.kept);
        EXPECT_EQ(left.taps, 1);
        EXPECT_TRUE(test::waitFor([&] { return !goods->isBatch; })) << "the press on Cancel was lost";
        test::settleInput();
        // After leaving batch mode the Cancel button is no longer on show, yet its widget is still
        // alive, like the box and the bar. The bar is thus changed by showing and hiding.
        EXPECT_TRUE(leave && box && keptBar) << "a widget of the bar was made anew";
        EXPECT_FALSE(box->isVisible());
    }
}

// A language switch on the sale tab's list: the same table, rows and scroll,
// with the titles, the filter buttons, the search hint and the row buttons
// in English. Before, the list kept every Chinese text.
TEST_F(GoodsPageTest, a_language_switch_retitles_the_sale_list_in_place) {
    KeloTable* table = openListTable(GoodsType::sale, false);
    ASSERT_NE(table, nullptr);
    NormalGoodsLs* list = shown<NormalGoodsLs>();
    // The table, the search box and the filter button are held over the switch of language. The
    // rows gathered are those visible at that time, as these are the ones whose texts a cashier
    // would see change.
    const QPointer<KeloTable> kept = table;
    QList<QPointer<QWidget>> rows;
    for (int r = 0; r < table->rowCount(); ++r)
        if (QWidget* w = table->rowWidget(r); w && w->isVisible()) rows << w;
    const QPointer<KeloTextField> search = list->searchField();
    const QPointer<KeloButton> all = list->filterButtons().first();

    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_TRUE(kept) << "the table was made anew";
    EXPECT_EQ(list->table(), kept.data());
    for (const QPointer<QWidget>& row : rows) EXPECT_TRUE(row) << "a row was made anew";
    const auto& tr = t().goods.shared.table;
    EXPECT_EQ(table->spec().columns.first().title, tr.goodsName);
    // Guards the comparison above it: if the English title were the same as the Chinese, the
    // column would pass without having been changed.
    EXPECT_NE(tr.goodsName, u"商品名称"_s);
    ASSERT_TRUE(search && all);
    EXPECT_EQ(all->text(), t().common.all);
    EXPECT_EQ(search->findChild<QLineEdit*>()->placeholderText(), t().goods.shared.search.nameOrPinyinBarcodeCode);
    QStringList buttons;
    for (const QPointer<QWidget>& row : rows)
        if (row)
            for (const KeloButton* b : row->findChildren<KeloButton*>()) buttons << b->text();
    // The texts of the row buttons are gathered from the rows kept, so an English text here comes
    // from a row that was there before the switch.
    EXPECT_TRUE(buttons.contains(t().goods.shared.actions.update)) << buttons.join(u", ").toStdString();
    test::expectLayoutClean(navigator.get(), u"goods_sale_list_after_language_switch"_s);
    // Switching back shows that the titles follow the language each time and not just the first,
    // and it leaves the test in the language it began with.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    test::settleInput();
    EXPECT_EQ(table->spec().columns.first().title, u"商品名称"_s);
}

TEST_F(GoodsPageTest, the_lists_end_with_their_own_text_in_both_languages) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const QString end = locale == AppLocale::zh ? u"没有更多了"_s : u"No more orders"_s;
        for (bool addOns : {false, true}) {
            SCOPED_TRACE(addOns);
            open();
            if (addOns) shown<GoodsSellOff>()->chooseSubTab(1);
            KeloTable* table = nullptr;
            ASSERT_TRUE(test::waitFor([&] {
                table = addOns ? (shown<IngredientLs>() ? shown<IngredientLs>()->table() : nullptr)
                               : (shown<NormalGoodsLs>() ? shown<NormalGoodsLs>()->table() : nullptr);
                // The end text belongs to a list with nothing more to load, so hasMore has to be
                // false first. Before that the foot of the table may say something else.
                return table && !goods->isLoading && !goods->ingredientLoading && !goods->hasMore;
            }));
            ASSERT_TRUE(test::waitFor([&] { return table->body()->footerText() == end; }))
                << table->body()->footerText().toStdString();
        }
    }
    // One row is enough for the end text.
    answer(u"api/goods/v1/store/ingredient/get-list"_s,
           envelope(Json::object({{"count", 1}, {"list", Json::array({ingredient(31, "珍珠", 1, 0, 4)})}})));
    LocaleSettings::instance().setLocale(AppLocale::zh);
    open();
    shown<GoodsSellOff>()->chooseSubTab(1);
    ASSERT_TRUE(test::waitFor([&] {
        return shown<IngredientLs>() && shown<IngredientLs>()->table() && goods->ingredientList.size() == 1 &&
               !goods->ingredientLoading;
    }));
    EXPECT_TRUE(test::waitFor([&] { return shown<IngredientLs>()->table()->body()->footerText() == u"没有更多了"; }));
}

TEST_F(GoodsPageTest, a_new_add_on_filter_or_category_brings_the_add_on_table_back_to_its_top) {
    // Twenty rows are enough to let the table scroll by more than 200, which the test asks for.
    // With the usual three there would be no distance to come back from.
    Json::Array many;
    for (qint64 i = 0; i < 20; ++i) many.push_back(ingredient(100 + i, "加料", 1, 0, 1));
    answer(u"api/goods/v1/store/ingredient/get-list"_s,
           envelope(Json::object({{"count", 20}, {"list", Json(std::move(many))}})));
    open();
    choose(GoodsType::sale);
    shown<GoodsSale>()->chooseSubTab(3);
    KeloTable* table = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        table = shown<IngredientLs>() ? shown<IngredientLs>()->table() : nullptr;
        return table && goods->ingredientList.size() == 20 && !goods->ingredientLoading;
    }));
    test::spin(std::chrono::milliseconds(350));
    QPointer<KeloTable> kept(table);
    QScrollBar* bar = table->scrollController();
    ASSERT_GT(bar->maximum(), 200);
    // Three ways to a new list: the status filter through the notifier, a category and a channel
    // through the tab. They run one after the other without undoing the earlier ones, since what
    // matters is the scroll after each.
    const std::function<void()> resets[] = {
        [&] { goods->setFilterStatue(u"ingredient"_s, 1); },  // the status filter of the bar
        [&] {
            goods::FilterSubTabOpt option{u"小料"_s, 3, false, std::nullopt};
            shown<GoodsSale>()->chooseOption(option);  // a category of the side filter
        },
        [&] { shown<GoodsSale>()->chooseChannel(1); },  // a channel
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The table is sent to its end before each step, because the step before has just brought
        // it to the top. Starting at 0 would make the check below true for nothing.
        bar->setValue(bar->maximum());
        ASSERT_GT(bar->value(), 200);
        const qsizetype before = sent(u"api/goods/v1/store/ingredient/get-list"_s).size();
        resets[i]();
        ASSERT_TRUE(test::waitFor([&] {
            return sent(u"api/goods/v1/store/ingredient/get-list"_s).size() > before && !goods->ingredientLoading;
        }));
        EXPECT_TRUE(test::waitFor([&] { return bar->value() == 0; })) << bar->value();
        // The bar at 0 could also belong to a new table. Comparing with the kept one shows that
        // the same table was scrolled.
        EXPECT_EQ(kept.data(), shown<IngredientLs>()->table()) << "the same table, scrolled";
    }
}

// Besides taking the pictures, the steps check what a picture would not fail on by itself, such as
// the height of a dialog or the absence of a chooser.
TEST_F(GoodsPageTest, screenshots_of_the_sold_out_tab_and_its_dialogs) {
    shoot(u"goods_sell_off_tab"_s, [](GoodsManage*) {});
    shoot(u"goods_sell_off_batch"_s, [&](GoodsManage*) {
        shown<NormalGoodsLs>()->enterBatch();
        ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading; }));
        goods->goodsSelectedAll(u"sellOff"_s);
    });
    shoot(u"goods_sell_off_dialog"_s, [&](GoodsManage*) { shown<NormalGoodsLs>()->tapOperate(0); });
    shoot(u"goods_undo_sell_off_dialog"_s, [&](GoodsManage*) { shown<NormalGoodsLs>()->tapOperate(1); });
    {
        // A store that keeps sold-out marks the same on every channel: no channel chooser.
        StorePermModel synced = scope.read(storePermsRpProvider)->state();
        const StorePermModel before = synced;
        // Items 1 to 4 cover prices, stock, on or off sale and sold-out marks, so the goods
        // dialogs opened in this block are without a chooser. The state from before is kept and
        // put back at the end, since later shots expect one.
        synced.channelGoodsData = {1, 2, 3, 4};
        scope.read(storePermsRpProvider)->setState(synced);
        answer(u"api/store/v1/store/getPerm"_s, envelope(synced.toJson()));
        shoot(u"goods_sell_off_dialog_no_chooser"_s, [&](GoodsManage*) {
            shown<NormalGoodsLs>()->tapOperate(0);
            ASSERT_TRUE(test::waitFor([&] { return top<KeloAlertCustom>() != nullptr; }));
            EXPECT_EQ(top<KeloAlertCustom>()->findChild<ChannelChoose*>(), nullptr);
            EXPECT_EQ(top<KeloAlertCustom>()->height(), 296);
        });
        shoot(u"goods_addon_sell_off_dialog_no_chooser"_s, [&](GoodsManage*) {
            shown<GoodsSellOff>()->chooseSubTab(1);
            ASSERT_TRUE(test::waitFor([&] { return !goods->ingredientList.isEmpty() && shown<IngredientLs>(); }));
            // Row 1 is the add-on that is already marked, so the tap opens the undoing dialog.
            // That one asks for no kind of mark, and with the chooser gone too its height comes to
            // 210.
            shown<IngredientLs>()->tapOperate(1);
            ASSERT_TRUE(test::waitFor([&] { return top<KeloAlertCustom>() != nullptr; }));
            EXPECT_EQ(top<KeloAlertCustom>()->findChild<ChannelChoose*>(), nullptr);
            EXPECT_EQ(top<KeloAlertCustom>()->height(), 210) << "undoing a mark: no type chooser either";
        });
        // Prices, stock and on/off sale kept the same on every channel too.
        shoot(u"goods_status_dialog_no_chooser"_s, [&](GoodsManage*) {
            choose(GoodsType::sale);
            shown<NormalGoodsLs>()->tapOperate(0);
            ASSERT_TRUE(test::waitFor([&] { return top<KeloAlertCustom>() != nullptr; }));
            EXPECT_EQ(top<KeloAlertCustom>()->findChild<ChannelChoose*>(), nullptr);
        });
        shoot(u"goods_stock_dialog_no_chooser"_s, [&](GoodsManage*) {
            choose(GoodsType::sale);
            shown<NormalGoodsLs>()->tapStock(0);
            ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsStockEditor>(); }));
            EXPECT_EQ(top<DialogGoodsStockEditor>()->findChild<ChannelChoose*>(), nullptr);
        });
        shoot(u"goods_price_dialog_no_chooser"_s, [&](GoodsManage*) {
            choose(GoodsType::sale);
            shown<NormalGoodsLs>()->tapPrice(0);
            ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsPriceEditor>() && top<DialogGoodsPriceEditor>()->loaded(); }));
            EXPECT_EQ(top<DialogGoodsPriceEditor>()->findChild<ChannelChoose*>(), nullptr);
        });
        // Both the provider and the answer are put back. With one of them left, the next page
        // opened could take up the synced list again.
        scope.read(storePermsRpProvider)->setState(before);
        answer(u"api/store/v1/store/getPerm"_s, envelope(before.toJson()));
    }
    shoot(u"goods_batch_sell_off_dialog"_s, [&](GoodsManage*) {
        shown<NormalGoodsLs>()->enterBatch();
        ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading; }));
        goods->goodsSelectedAll(u"sellOff"_s);
        shown<NormalGoodsLs>()->batchSellOff(false);
    });
    shoot(u"goods_sell_off_addons"_s, [&](GoodsManage*) {
        shown<GoodsSellOff>()->chooseSubTab(1);
        ASSERT_TRUE(test::waitFor([&] { return !goods->ingredientList.isEmpty(); }));
    });
    shoot(u"goods_sell_off_addons_batch"_s, [&](GoodsManage*) {
        shown<GoodsSellOff>()->chooseSubTab(1);
        ASSERT_TRUE(test::waitFor([&] { return !goods->ingredientList.isEmpty() && shown<IngredientLs>(); }));
        shown<IngredientLs>()->enterBatch();
        ASSERT_TRUE(test::waitFor([&] { return !goods->ingredientLoading; }));
        goods->goodsSelectedAll(u"ingredient"_s);
        // The three loaded add-ons are the whole list, so the total and the selection are the same
        // figure here. The test on select-all keeps them apart with a total of 30.
        EXPECT_EQ(shown<IngredientLs>()->selectedCountText(), u"3"_s);
    });
}

TEST_F(GoodsPageTest, screenshots_of_the_sale_tab_and_its_dialogs) {
    shoot(u"goods_sale_tab"_s, [&](GoodsManage*) { choose(GoodsType::sale); });
    shoot(u"goods_sale_batch"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<NormalGoodsLs>()->enterBatch();
        ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading; }));
    });
    // The batch question counts the chosen goods in words that read for one as for many.
    shoot(u"goods_batch_put_on_dialog"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        auto* ls = shown<NormalGoodsLs>();
        ls->enterBatch();
        // The rows are waited for besides the loading, because the row ticked next must exist.
        // Batch mode asks for the list again, so it can be empty for a moment.
        ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading && !ls->rows().isEmpty(); }));
        ls->toggleRow(0);
        ls->batchStatus(1);
        ASSERT_TRUE(test::waitFor([&] { return top<KeloAlertCustom>() != nullptr; }));
        EXPECT_TRUE(test::showsText(top<KeloAlertCustom>(), t().goods.shared.dialogs.confirmPutOnCount(u"1"_s)));
    });
    shoot(u"goods_status_dialog"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<NormalGoodsLs>()->tapOperate(0);
    });
    shoot(u"goods_stock_dialog"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<NormalGoodsLs>()->tapStock(0);
        ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsStockEditor>(); }));
    });
    shoot(u"goods_price_dialog"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<NormalGoodsLs>()->tapPrice(0);
        ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsPriceEditor>() && top<DialogGoodsPriceEditor>()->loaded(); }));
    });
    // Turned in place: the prices without their fields, a spec without its initial stock.
    shoot(u"goods_price_dialog_store_price_off"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<NormalGoodsLs>()->tapPrice(0);
        ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsPriceEditor>() && top<DialogGoodsPriceEditor>()->loaded(); }));
        // The tap goes through the window, so the dialog has to have finished its entrance. Before
        // that the switch is still on the move and the tap could land beside it.
        test::spin(std::chrono::milliseconds(300));
        test::tapThroughWindow(top<DialogGoodsPriceEditor>()->storePriceSwitch());
        EXPECT_EQ(top<DialogGoodsPriceEditor>()->price().openStorePrice, 0);
    });
    shoot(u"goods_stock_dialog_unlimited"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<NormalGoodsLs>()->tapStock(0);
        ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsStockEditor>(); }));
        test::spin(std::chrono::milliseconds(300));
        test::tapThroughWindow(top<DialogGoodsStockEditor>()->limitSwitches().value(0));
        // The field is asked whether it is visible and not whether it exists, as the dialog hides
        // the initial stock and keeps it for when the limit returns.
        EXPECT_FALSE(top<DialogGoodsStockEditor>()->baseInputs().value(0)->isVisible());
    });
    shoot(u"goods_spec_values"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<GoodsSale>()->chooseSubTab(1);
        ASSERT_TRUE(test::waitFor([&] { return !goods->currentSpecs.isEmpty(); }));
    });
    shoot(u"goods_linked_goods_dialog"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<GoodsSale>()->chooseSubTab(2);
        ASSERT_TRUE(test::waitFor([&] { return !goods->currentAttrs.isEmpty(); }));
        // The linked goods are opened from the first attribute value. The wait then asks for a
        // count above 0, so the picture shows a filled dialog and not the loading one.
        shown<GoodsOptionValues>()->tapLinked(0);
        ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsCorrelation>() && top<DialogGoodsCorrelation>()->count() > 0; }));
    });
    shoot(u"goods_sale_addons"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<GoodsSale>()->chooseSubTab(3);
        ASSERT_TRUE(test::waitFor([&] { return !goods->ingredientList.isEmpty(); }));
    });
    // Scrolled sideways to the end: the middle columns under the name and the actions.
    shoot(u"goods_sale_addons_scrolled"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<GoodsSale>()->chooseSubTab(3);
        ASSERT_TRUE(test::waitFor([&] { return !goods->ingredientList.isEmpty() && shown<IngredientLs>()->table(); }));
        test::spin(std::chrono::milliseconds(350));
        // Set directly to its end, which takes the same place as a finished drag but needs no
        // waiting for the scroller.
        QScrollBar* side = shown<IngredientLs>()->table()->horizontalArea()->horizontalScrollBar();
        side->setValue(side->maximum());
    });
    shoot(u"goods_addon_stock_dialog"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<GoodsSale>()->chooseSubTab(3);
        ASSERT_TRUE(test::waitFor([&] { return !goods->ingredientList.isEmpty(); }));
        // Row 1 again, because the first add-on has no stock limit, and its dialog would look
        // different from the limited one pictured here.
        shown<IngredientLs>()->tapStock(1);
    });
    shoot(u"goods_addon_price_dialog"_s, [&](GoodsManage*) {
        choose(GoodsType::sale);
        shown<GoodsSale>()->chooseSubTab(3);
        ASSERT_TRUE(test::waitFor([&] { return !goods->ingredientList.isEmpty(); }));
        shown<IngredientLs>()->tapPrice(1);
    });
}

TEST_F(GoodsPageTest, screenshots_of_the_booking_and_settings_tabs) {
    shoot(u"goods_booking_tab"_s, [&](GoodsManage*) {
        choose(GoodsType::booking);
        ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading; }));
    });
    shoot(u"goods_booking_initial_stock"_s, [&](GoodsManage*) { ASSERT_TRUE(openBookingBatch(&NormalGoodsLs::batchInitialStock)); });
    shoot(u"goods_booking_initial_stock_custom"_s, [&](GoodsManage*) {
        ASSERT_TRUE(openBookingBatch(&NormalGoodsLs::batchInitialStock));
        const QList<KeloRadioCircle*> circles = top<KeloAlertCustom>()->findChildren<KeloRadioCircle*>();
        // With the booking stock kept by date there are two choices in this dialog, and the second
        // is the custom one. The count is checked first, so the index cannot run past the list
        // when a row is added or removed.
        ASSERT_EQ(circles.size(), 2);
        emit qobject_cast<KeloTapArea*>(circles[1]->parentWidget())->tapped();  // Custom
    });
    shoot(u"goods_booking_current_stock"_s, [&](GoodsManage*) { ASSERT_TRUE(openBookingBatch(&NormalGoodsLs::batchCurrentStock)); });
    // Opens the booking stock dialog from the list with dated stock and a loaded initial stock,
    // then hands it to the given step. The answers are set before the tab is chosen, so both are
    // in place whichever form the step opens.
    const auto bookingDialog = [&](const std::function<void(DialogGoodsBookingStockEditor*)>& then) {
        answer(u"api/goods/v1/store/goods/get-stock"_s, bookingStock());
        answer(u"api/goods/v1/store/goods/get-booking-initial-stock"_s,
               envelope(Json::parse(R"({"bookingInitialStock":30,"bookingIsFullOfNextDay":1,"bookingStockType":1,
                                        "goodsId":1,"specList":[],"storeId":107})").value()));
        choose(GoodsType::booking);
        ASSERT_TRUE(test::waitFor([&] { return !goods->isLoading; }));
        shown<NormalGoodsLs>()->tapStock(0);
        ASSERT_TRUE(test::waitFor([&] { return top<DialogGoodsBookingStockEditor>(); }));
        // The step runs while the dialog is on top and gets it as an argument, so it need not look
        // it up. An ASSERT that fails above leaves just this helper, and the picture is then taken
        // of whatever is on screen.
        then(top<DialogGoodsBookingStockEditor>());
    };
    shoot(u"goods_booking_stock_dialog"_s, [&](GoodsManage*) { bookingDialog([](auto*) {}); });
    shoot(u"goods_booking_stock_date"_s, [&](GoodsManage*) { bookingDialog([](auto* d) { d->tapDate(0); }); });
    shoot(u"goods_booking_stock_batch"_s, [&](GoodsManage*) { bookingDialog([](auto* d) { d->startBatch(); }); });
    shoot(u"goods_booking_stock_initial"_s, [&](GoodsManage*) {
        bookingDialog([&](auto* d) {
            // The initial stock is fetched when its form is asked for, so the view changes after
            // an answer and has to be waited for. The date and batch forms in the shots above work
            // on data the dialog already holds.
            d->startInitialStock();
            ASSERT_TRUE(test::waitFor([&] { return d->view() == DialogGoodsBookingStockEditor::View::initialStock; }));
        });
    });
    shoot(u"goods_settings_tab"_s, [&](GoodsManage*) { choose(GoodsType::setting); });
}
