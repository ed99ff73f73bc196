/*
 * Each test runs against one ProviderScope and the scripted back-end inherited from ApiTest. SetUp
 * fills them in a fixed order: preferences and overrides, navigator, signed-in state, canned
 * replies, and the window last. A test then normally calls serveMenu() with its goods and
 * openMenu() to get the page, changes state through cash() or sale(), and may finish with
 * checkBothLanguages(). The free functions build goods, categories and details that agree with
 * each other, so a tile and its later detail answer match.
 */
#pragma once
// What the menu page tests share: the fixture back-end on loopback with the
// HTTP client pointed at it and a menu served from goods made in code (the
// batch detail call answers the ids it is asked), a preference file, the real
// route table behind the application's navigator in a 1024 × 700 window, an
// account signed in as state, and screenshots in both languages.
#include "i18n/locale_settings.h"
#include "pages/account/api/handover_open.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/check_stand_menu.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "request/api/tests/api_test_support.h"
#include "router/routes/kelo_page_navigator.h"
#include "router/routes/kelo_routes.h"
#include "support/layout_check.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace menu_test {

using namespace kelo;
using namespace Qt::StringLiterals;

// Every canned reply in this fixture goes through here, so the rules below spell out only the
// payload under "data".
inline Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}}); }

// A menu tile made in code.
inline GoodsListStruct tileGoods(qint64 id, const QString& name, double price) {
    GoodsListStruct g;
    g.id = id;
    g.name = name;
    g.minPrice = price;
    g.realPrice = price;
    g.stock = Number(qint64(100));
    // Derived from the id so that different tiles never share a spec: tile 7 gets spec 70.
    // detailOf() falls back to the same formula.
    g.specId = id * 10;
    return g;
}

inline GoodsCategoryListStruct category(qint64 id, const QString& name, const QList<qint64>& goods,
                                        const QList<GoodsCategoryListStruct>& children = {}) {
    GoodsCategoryListStruct c;
    c.id = id;
    c.name = name;
    c.level = 1;
    c.goodsIdsSort = goods;
    c.children = children;
    // Children may come from category() too, which marks them level 1, so level and parent are
    // overwritten here: child 2 placed under category 1 ends with level 2 and parentId 1. Only
    // direct children are touched, so a third layer would keep level 2.
    for (GoodsCategoryListStruct& child : c.children) {
        child.level = 2;
        child.parentId = id;
    }
    return c;
}

// The detail of a tile: one spec of its price, nothing to choose.
inline GoodsDetailModel detailOf(const GoodsListStruct& g) {
    GoodsDetailModel d;
    d.id = g.id;
    d.name = g.name;
    d.type = g.type.value_or(0);
    d.hasSpec = g.hasSpec;
    // The same value CartListModel::empty() starts with, where 10 stands for no member discount.
    d.discountRights = 10;
    GoodsDetailSpecData spec;
    // The detail must name the spec the tile named, or a line added from one would not match the
    // other.
    spec.specId = g.specId.value_or(g.id * 10);
    spec.price = g.minPrice;
    spec.stock = 100;
    d.spec = QList<GoodsDetailSpecData>{spec};
    d.attributeList = QList<GoodsExtraList>{};
    d.ingredientList = QList<GoodsExtraList>{};
    return d;
}

class MenuPageTest : public test::ApiTest {
protected:
    // A failed ASSERT leaves only this method; GoogleTest then skips the test body but still runs
    // TearDown, which therefore has to cope with a navigator that was never made.
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(prefsDir.isValid());
        // The file lies in this fixture object's own temporary directory, and GoogleTest makes a
        // new object for each test, so no preference carries over.
        auto opened = PreferenceStore::open(prefsDir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened);
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        // Brand 3 and store 12 come back in signIn(), as provider state and in the menu database.
        // Change them in all places together.
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 3).ok());
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 12).ok());
        // Overridden before the first read from the scope below, so whatever is made from it gets
        // this store.
        scope.overrideWith(sharedPreferencesProvider, prefs);
        // Set before any page exists, because widgets size themselves from it: UtilsBar takes this
        // width less the bag when shown. Keep it equal to the window size at the end of SetUp.
        KeloScale::setScreenSize({1024, 700});
        navigator = std::make_unique<KeloPageNavigator>(
            [](const QString& route, const QVariant& args) { return KeloRoutes::build(route, args); });
        // Widgets look up their scope with ProviderScope::of(), as UtilsBar does; attaching it
        // here lets pages under the navigator find the test's scope.
        scope.attachTo(navigator.get());
        navigator->install();
        // The sale state answers quickly in tests.
        scope.overrideWith(checkStandNotifierRiver,
                           std::make_shared<CheckStandNotifier>(scope.read(keloMenuDatabaseProvider),
                                                                CheckStandTimings{.notify = std::chrono::milliseconds(5)}));
        signIn();
        // The replies are in place before the window is shown, so a request sent on start-up
        // already has its answer.
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/cart/check-goods"),
                         .body = envelope(Json::object({{"count", 0}, {"list", Json::array({})}}))});
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/cart/empty-cart"), .body = envelope(Json())});
        // The order-calling queue the title bar polls: empty.
        backend.addRule({.path = QStringLiteral("api/application/v1/mealScreen/orderList"),
                         .body = envelope(Json::object({{"count", 0}, {"eatinCount", 0}, {"thirdTakeoutCount", 0}, {"finishCount", 0},
                                                        {"list", Json::array({})}, {"makingCount", 0}, {"makingOrderGoodsNum", 0},
                                                        {"makingOrderId", Json::array({})}, {"makingOrderNum", 0}, {"selffetchCount", 0},
                                                        {"sendingCount", 0}, {"takeoutCount", 0}, {"waitOrderCount", 0},
                                                        {"waitSendCount", 0}}))});
        test::showWindow(navigator.get(), {1024, 700});
    }
    // The locale is process-wide, so a language left behind would reach the next test in the same
    // run. The navigator and its pages go before the base class takes down its part; reset() on an
    // empty pointer does nothing.
    void TearDown() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        navigator.reset();
        ApiTest::TearDown();
    }

    // Signed in as state: the global sign-in already ran online.
    void signIn(const QStringList& permissions = {}) {
        scope.read(storeIdProvider)->setState(12);
        Store store = StoreInfoRp::initialStore();
        store.name = QStringLiteral("演示门店");
        scope.read(storeInfoRpProvider)->setState(store);
        // Empty by default, which hides the finance entry. A test can call signIn() again with a
        // key containing "CheckstandFinance" to bring it in.
        scope.read(accountPermRpProvider)->setState(permissions);
        UsrInfoModel user;
        user.nickname = QStringLiteral("演示收银员");
        scope.read(usrInfoRpProvider)->setState(user);
        GlobalNotifier* global = scope.read(globalNotifierRiver);
        global->isLogin = true;
        global->storeId = 12;
        global->brandId = 3;
        // Starts from the present state and changes one field, so the rest of the handover answer
        // stays as it was.
        PadCashStoreHandoverOpenCheckResp open = scope.read(handoverOpenProvider)->state();
        open.isOpen = true;
        scope.read(handoverOpenProvider)->setState(open);
        KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
        menu->setBrandId(3);
        menu->setStoreId(12);
    }
    // A reference into the notifier, so settings are changed in place. UtilsBar compares its
    // redemption switch on first show and when the notifier emits changed, so set it before
    // openMenu() or have the notifier signal afterwards.
    CashSettings& cash() { return scope.read(globalNotifierRiver)->cashSettings; }
    CheckStandNotifier* sale() { return scope.read(checkStandNotifierRiver); }

    // Serves `goods` under `cates` on both channels; details for the ids asked.
    void serveMenu(const QList<GoodsListStruct>& goods, const QList<GoodsCategoryListStruct>& cates) {
        Json::Array list, cateJson;
        for (const GoodsListStruct& g : goods) list.push_back(g.toJson());
        for (const GoodsCategoryListStruct& c : cates) cateJson.push_back(c.toJson());
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"),
                         .body = envelope(Json::object({{"count", qint64(goods.size())}, {"discountRights", 10.0},
                                                        {"cateList", Json(std::move(cateJson))},
                                                        {"list", Json(std::move(list))}, {"canOrder", true},
                                                        {"canNotOrderTip", ""}, {"orderUnit", false}}))});
        QHash<qint64, GoodsListStruct> byId;
        // With a repeated id the last one wins here, while the list reply still carries both.
        for (const GoodsListStruct& g : goods) byId.insert(g.id, g);
        // The responder runs after serveMenu() has returned, so it holds its own copy of the goods
        // instead of a reference to the argument.
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one"),
                         .respond = [byId](const fixture::RecordedRequest& r) {
                             Json::Array out;
                             const auto body = r.bodyJson();
                             for (const Json& g : body->find(u"goodsList")->toArray()) {
                                 const qint64 id = g.find(u"id")->toInt();
                                 // Unknown ids are left out without an error: asked for 1 and 9
                                 // with only 1 served, the reply has one entry.
                                 if (!byId.contains(id)) continue;
                                 out.push_back(Json::object(
                                     {{"code", 0}, {"id", id}, {"goods", detailOf(byId.value(id)).toJson()}}));
                             }
                             return fixture::FixtureReply{
                                 .body = envelope(Json::object({{"goodsList", Json(std::move(out))}}))};
                         }});
    }

    // Opens the menu page and waits until it shows its layout.
    CheckStandMenu* openMenu(const QVariant& args = {}) {
        navigator->pushNamed(QStringLiteral("/checkstand/menu"), args);
        test::flushDeletes();
        auto* page = qobject_cast<CheckStandMenu*>(navigator->currentPage());
        // EXPECT rather than ASSERT, since a GoogleTest ASSERT can't be used in a function that
        // returns a value. Callers must check for nullptr, which comes back when the route built
        // some other page; a page that never got ready is still returned, with the failure
        // recorded.
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        EXPECT_TRUE(test::waitFor([page] { return page->isReady(); })) << "the page never became ready";
        // Leaves time for the sale state's 5 ms notifications to arrive before the test looks at
        // the page.
        test::spin(std::chrono::milliseconds(60));
        return page;
    }

    void saveShot(const QString& name) {
        // KELO_MENU_SCREENSHOTS has to expand to a string literal, as it is joined to "/" at
        // compile time below.
        QDir().mkpath(QStringLiteral(KELO_MENU_SCREENSHOTS));
        test::spin(std::chrono::milliseconds(300));
        ASSERT_TRUE(navigator->grab().save(QStringLiteral(KELO_MENU_SCREENSHOTS "/") + name + u".png"));
    }
    // Saves <name>_zh and <name>_en and checks the layout in both.
    void checkBothLanguages(const QString& name) {
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            // Listeners of the sale state refresh as well, so texts they made in the previous
            // language are not left in the picture. The 80 ms wait below is well over the 5 ms
            // delay.
            if (CheckStandNotifier* s = sale()) s->notifyListenersDebounced();
            test::spin(std::chrono::milliseconds(80));
            saveShot(name + u'_' + QLatin1StringView(suffix));
            // Checked after the shot, so a layout that fails still has its picture on disk.
            test::expectLayoutClean(navigator.get(), name + u' ' + QLatin1StringView(suffix));
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    // Members are destroyed from the last to the first: the navigator before the scope attached to
    // it, and the directory after the store whose file it holds.
    QTemporaryDir prefsDir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    std::unique_ptr<KeloPageNavigator> navigator;
};

}  // namespace menu_test
