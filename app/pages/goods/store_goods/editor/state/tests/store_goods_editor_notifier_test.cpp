// The goods editor's state against the fixture back-end on loopback: the
// loaded record's normalisation, the category names, the units, the save
// checks in their order and the exact bodies of create, update, sync and the
// checkstand's temporary goods, with the busy flag and `init` between uses.
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "provider/providers.h"
#include "request/api/tests/api_test_support.h"
#include "utils/json/model.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace store_goods;

// These paths have no leading slash; the same constants register the fixture's rules and look up
// the recorded requests.
const QString kGoodsGet = u"api/goods/v1/goods/get"_s;
const QString kGoodsCreate = u"api/goods/v1/goods/create"_s;
const QString kGoodsUpdate = u"api/goods/v1/goods/update"_s;
const QString kGoodsSync = u"api/goods/v1/store/goods/store-assistant-goods-sync"_s;
const QString kCateList = u"api/goods/v1/category/get-list"_s;
const QString kUnits = u"api/goods/v1/goods/unit-list"_s;

// Wraps `data` in the envelope of a successful answer. A non-zero code, as some tests below serve,
// is taken as a refusal.
Json editorOk(const Json& data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}}); }

// Tests vary the id, the name and the children; the other fields are constant filler for a
// category record.
Json editorCategory(qint64 id, const QString& name, Json children = Json::array()) {
    return Json::object({{"createTime", ""}, {"describe", ""}, {"displayOrder", 0}, {"goodsNum", 0}, {"id", id},
                         {"isMustSelect", 0}, {"name", name}, {"status", 1}, {"storeId", 0}, {"thumb", ""},
                         {"level", 1}, {"parentId", 0}, {"children", children}});
}

// Runs a real notifier against canned back-end answers and a preference file in a temporary
// directory. SetUp registers default answers for categories, create, update and sync, and a test
// adds its own rule on top when it needs a different one.
class GoodsEditorStateTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened).value());
        // The notifier reads the brand preference through this scope, so the override lets
        // setBrand decide which catalogue a request names.
        scope.overrideWith(sharedPreferencesProvider, prefs);
        editor = scope.read(storeGoodsEditorNotifierProvider);
        // The notifier starts with store 0. The value 12 is what the expected queries and bodies
        // look for.
        editor->storeId = 12;
        setBrand(false);
        // The tree is 1 with children 11 and 12, followed by 2, which lets the name test tell tree
        // order from id order.
        backend.addRule({.path = kCateList,
                         .body = editorOk(Json::object(
                             {{"count", 2}, {"list", Json::array({editorCategory(1, u"饮品"_s,
                                                                   Json::array({editorCategory(11, u"奶茶"_s),
                                                                                editorCategory(12, u"果茶"_s)})),
                                                    editorCategory(2, u"小吃"_s)})}}))});
        // Create answers 501 and update answers 77, so the returned id also shows which of the two
        // calls was made.
        backend.addRule({.path = kGoodsCreate, .body = editorOk(Json::object({{"id", 501}}))});
        backend.addRule({.path = kGoodsUpdate, .body = editorOk(Json::object({{"id", 77}}))});
        backend.addRule({.path = kGoodsSync, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    }
    // The preference is read again for each request, so a test may switch it after the editor
    // exists.
    void setBrand(bool brand) { ASSERT_TRUE(prefs->setBool(u"isStoreAddBrand"_s, brand).ok()); }
    // The goods sits one level deeper than in other answers: the envelope's data is an object
    // whose own data is the record, as storeGoodsDetailGet unpacks it.
    void serveDetail(const Json& goods) {
        backend.addRule({.path = kGoodsGet, .body = editorOk(Json::object({{"data", goods}}))});
    }
    // A record that passes every check: named, in a category, one priced row.
    void fillValid() {
        // Name, category and price are all the template lacks. Its weight of 1 and its two sale
        // channels already pass the checks.
        editor->goodsInfo.name = u"珍珠奶茶"_s;
        editor->goodsInfo.categoryList = {11};
        (*editor->goodsInfo.spec)[0].price = Json(12.5);
    }
    // Gives the body of the latest request to `path`, or a null value when there was none or it
    // could not be parsed. Call it after the save has been awaited.
    Json bodyOf(const QString& path) {
        const auto requests = backend.requestsTo(path);
        if (requests.isEmpty()) return {};
        auto body = requests.last().bodyJson();
        return body ? *body : Json();
    }

    // Members are destroyed in reverse order, so the scope goes before the preference store, and
    // the store before the directory holding its file. `editor` is a borrowed pointer to the
    // provider's instance.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    StoreGoodsEditorNotifier* editor = nullptr;
};

TEST_F(GoodsEditorStateTest, the_template_and_init) {
    // This is read before any init call, so it shows the constructor's template, whose unit is
    // empty text and whose spec group has id 0.
    const Json fresh = editor->goodsInfo.toJson();
    EXPECT_EQ(fresh[u"unit"], Json(QString()));
    EXPECT_EQ(fresh[u"specStruct"].at(0)[u"id"].toInt(), 0);
    EXPECT_EQ(fresh[u"spec"].at(0)[u"price"], Json(QString()));
    EXPECT_EQ(fresh[u"saleChannel"], Json::array({1, 2}));
    // Just the end of the address is compared, because the host in front of it depends on the
    // environment.
    EXPECT_TRUE(fresh[u"thumb"].toString().endsWith(u"/tea/images/sam_default/default.goods_thumb.png"));
    EXPECT_EQ(fresh[u"categoryId"].toInt(), -1);
    EXPECT_EQ(fresh[u"shelfLifeUnit"].toInt(), 2);

    // One item's leftovers never reach the next use.
    editor->goodsInfo.name = u"上一个"_s;
    editor->goodsInfo.categoryList = {5};
    editor->cateNames = u"旧"_s;
    editor->goodsSyncReq.goodsId = 9;
    editor->init();
    const Json after = editor->goodsInfo.toJson();
    EXPECT_EQ(after[u"name"], Json(QString()));
    EXPECT_TRUE(after[u"unit"].isNull());
    EXPECT_EQ(after[u"specStruct"].at(0)[u"id"].toInt(), -1);
    EXPECT_TRUE(editor->goodsInfo.categoryList.isEmpty());
    EXPECT_TRUE(editor->cateNames.isEmpty());
    EXPECT_EQ(editor->goodsSyncReq.goodsId, 0);
    // The store belongs to the session and not to the item, so init must leave it alone.
    EXPECT_EQ(editor->storeId, 12);
}

TEST_F(GoodsEditorStateTest, booking_and_shelf_life_fields_are_filled_case_by_case) {
    // Each case gives the type and stock before, then the type and stock wanted. The third, {0, 8,
    // 0, 0}, shows an explicit type 0 discarding a stock of 8; the first shows an absent type
    // becoming 1 because the stock is 5.
    const struct {
        std::optional<qint64> type, stock;
        qint64 wantType, wantStock;
    } cases[] = {{std::nullopt, 5, 1, 5}, {std::nullopt, std::nullopt, 0, 0}, {0, 8, 0, 0}, {1, 3, 1, 3},
                 {std::nullopt, 0, 0, 0}};
    for (const auto& c : cases) {
        // A bare struct is used because emptyGoods already carries these values and would leave
        // nothing to fill.
        GoodsStruct g;
        g.bookingStockType = c.type;
        g.bookingInitialStock = c.stock;
        StoreGoodsEditorNotifier::normalizeExpiryFields(g);
        EXPECT_EQ(g.bookingStockType, c.wantType);
        EXPECT_EQ(g.bookingInitialStock.value_or(0), c.wantStock);
        EXPECT_EQ(g.bookingIsFullOfNextDay, 0);
        EXPECT_EQ(g.shelfLifeValue, 0);
        EXPECT_EQ(g.shelfLifeUnit, 2);
        EXPECT_EQ(g.expiryReminderValue, 0);
        EXPECT_EQ(g.expiryReminderUnit, 1);
        EXPECT_EQ(g.saveType, QString());
    }
}

TEST_F(GoodsEditorStateTest, a_loaded_item_is_normalised_and_named_in_tree_order) {
    // The template's JSON serves as a complete record, from which single keys are then removed to
    // imitate fields the back-end left out.
    Json goods = editor->goodsInfo.toJson();
    goods.set(u"id"_s, 77);
    goods.set(u"name"_s, u"鸡翅"_s);
    // The ids are deliberately out of tree order, and 99 is not in the tree.
    goods.set(u"categoryList"_s, Json::array({2, 12, 99}));
    // With the type missing and a stock of 5, the load has to derive type 1.
    goods.remove(u"bookingStockType");
    goods.set(u"bookingInitialStock"_s, 5);
    goods.remove(u"shelfLifeUnit");
    Json spec = goods[u"spec"].at(0);
    spec.set(u"price"_s, 9.0);
    spec.remove(u"recommend");
    goods.set(u"spec"_s, Json::array({spec}));
    // The two groups differ in their maximum: 0 must come back flagged as unlimited, and 2 must
    // not.
    Json unlimited = Json::object({{"id", 3}, {"ingredientMax", 0}, {"ingredientMin", 0}, {"name", "加料"}, {"values", Json::array()}});
    Json limited = Json::object({{"id", 4}, {"ingredientMax", 2}, {"name", "小料"}, {"values", Json::array()}});
    goods.set(u"ingredientList"_s, Json::array({unlimited, limited}));
    serveDetail(goods);

    const auto r = await(editor->storeGoodsDetailGet(77));
    ASSERT_TRUE(r.taken());
    EXPECT_EQ(editor->goodsInfo.id, 77);
    EXPECT_EQ(editor->goodsInfo.bookingStockType, 1);
    EXPECT_EQ(editor->goodsInfo.bookingInitialStock, 5);
    EXPECT_EQ(editor->goodsInfo.shelfLifeUnit, 2);
    EXPECT_EQ(editor->goodsInfo.spec->first().recommend, 0);
    EXPECT_EQ(editor->goodsInfo.ingredientList->at(0).ingredientLimit, true);
    // The flag is expected to be absent and not false, since the load sets it for unlimited groups
    // and leaves the others untouched.
    EXPECT_FALSE(editor->goodsInfo.ingredientList->at(1).ingredientLimit.has_value());
    // Top-level category 1's child before category 2; the unknown id adds no name.
    EXPECT_EQ(editor->cateNames, u"果茶,小吃"_s);
    // The load itself requested the categories, so this query shows the store and the brand
    // preference it used.
    const auto query = backend.requestsTo(kCateList).last();
    EXPECT_EQ(query.queryValue(u"pageSize"), u"9999"_s);
    EXPECT_EQ(query.queryValue(u"storeId"), u"12"_s);
    EXPECT_EQ(query.queryValue(u"isStoreAddBrand"), u"false"_s);
}

TEST_F(GoodsEditorStateTest, a_failed_load_leaves_the_template) {
    // A non-zero code makes this a refusal, which must leave the record exactly as it was.
    backend.addRule({.path = kGoodsGet, .body = Json::object({{"code", 500}, {"msg", "无此商品"}})});
    const Json before = editor->goodsInfo.toJson();
    const auto r = await(editor->storeGoodsDetailGet(8));
    ASSERT_TRUE(r.refusal());
    EXPECT_EQ(r.refusal()->code, 500);
    EXPECT_EQ(editor->goodsInfo.toJson(), before);
    // The category request belongs to a successful load, so none may follow a refusal.
    EXPECT_TRUE(backend.requestsTo(kCateList).isEmpty());
}

TEST_F(GoodsEditorStateTest, units_from_data_list_and_the_default_unit) {
    backend.addRule({.path = kUnits, .body = editorOk(Json::object({{"list", Json::array()}}))});
    // The rule added last answers first and is used up after one request; the empty list
    // registered before it then serves the second call, which must fall back to the default unit.
    backend.addRule({.path = kUnits, .body = editorOk(Json::object({{"list", Json::array({"杯", "份"})}})), .times = 1});
    EXPECT_TRUE(await(editor->goodsUnitListGet()));
    EXPECT_EQ(editor->unitLs, (QList<QString>{u"杯"_s, u"份"_s}));
    EXPECT_TRUE(await(editor->goodsUnitListGet()));
    EXPECT_EQ(editor->unitLs, QList<QString>{u"份"_s});
}

TEST_F(GoodsEditorStateTest, save_checks_in_their_order_the_last_failure_wins) {
    using Edit = std::function<void(GoodsStruct&)>;
    // Expected messages come from the translation table, so a change of wording does not break the
    // cases.
    const auto& v = t().goods.storeGoods.editor.validations;
    auto weighed = [](GoodsStruct& g) { g.type = 2; };
    const struct {
        const char* what;
        Edit edit;
        QString message;
    } cases[] = {
        {"valid", [](GoodsStruct&) {}, QString()},
        {"no price, no name: the name wins", [](GoodsStruct& g) { (*g.spec)[0].price = Json(QString()); g.name.clear(); }, v.enterGoodsName},
        {"no price", [](GoodsStruct& g) { (*g.spec)[0].price = Json(QString()); }, v.fillGoodsPrice(QString())},
        {"no weight", [](GoodsStruct& g) { (*g.spec)[0].weight = 0; }, v.fillGoodsWeight(QString())},
        {"a weighed item needs no weight", [&](GoodsStruct& g) { weighed(g); (*g.spec)[0].weight = 0; }, QString()},
        {"first failing row, price before weight",
         [](GoodsStruct& g) {
             // The first row is complete, the second lacks a weight, and the third, copied from
             // the second, lacks a price as well. The check stops at the second row, so the weight
             // message is expected although a price is missing further down.
             g.hasSpec = 1;
             GoodsDetailSpecData second = g.spec->first();
             second.optionId = 2;
             second.weight = 0;
             GoodsDetailSpecData third = second;
             third.price = Json(QString());
             g.spec->first().optionId = 1;
             g.spec->append(second);
             g.spec->append(third);
         },
         v.fillGoodsWeight(t().goods.storeGoods.editor.specSegment)},
        {"no specs", [](GoodsStruct& g) { g.hasSpec = 1; g.spec = QList<GoodsDetailSpecData>{}; }, v.addSpec},
        {"no category", [](GoodsStruct& g) { g.categoryList.clear(); }, v.selectGoodsCategory},
        {"no channel", [](GoodsStruct& g) { g.saleChannel.clear(); }, v.selectSaleChannel},
        {"barcode of 6", [&](GoodsStruct& g) { weighed(g); (*g.spec)[0].productSn = u"123456"_s; }, v.productSnLength},
        {"barcode of 8", [&](GoodsStruct& g) { weighed(g); (*g.spec)[0].productSn = u"12345678"_s; }, v.productSnLength},
        {"barcode of 7 with a point", [&](GoodsStruct& g) { weighed(g); (*g.spec)[0].productSn = u"1234.56"_s; }, QString()},
        {"barcode of 7 digits", [&](GoodsStruct& g) { weighed(g); (*g.spec)[0].productSn = u"1234567"_s; }, QString()},
        {"absent barcode and PLU", [&](GoodsStruct& g) { weighed(g); (*g.spec)[0].productSn.reset(); (*g.spec)[0].pluCode.reset(); }, QString()},
        {"PLU of 5", [&](GoodsStruct& g) { weighed(g); (*g.spec)[0].pluCode = u"12345"_s; }, v.pluCodeLength},
        {"PLU of 4 with a point", [&](GoodsStruct& g) { weighed(g); (*g.spec)[0].pluCode = u"1.23"_s; }, QString()},
        {"PLU of 4", [&](GoodsStruct& g) { weighed(g); (*g.spec)[0].pluCode = u"0123"_s; }, QString()},
        {"add-on max below min",
         [](GoodsStruct& g) { g.ingredientList = QList<GoodsExtraList>{GoodsExtraList{.ingredientMax = 1, .ingredientMin = 2}}; },
         v.ingredientMaxLessThanMin},
        {"no limit ignores the max",
         [](GoodsStruct& g) {
             // The bounds are the same 1 and 2 as in the case before; the flag alone makes the
             // record pass.
             g.ingredientList = QList<GoodsExtraList>{GoodsExtraList{.ingredientMax = 1, .ingredientMin = 2, .ingredientLimit = true}};
         },
         QString()},
        {"a set meal without items", [](GoodsStruct& g) { g.type = 1; }, v.noCombinationGoods},
        {"a fixed item of 0",
         [](GoodsStruct& g) {
             // One fixed item satisfies the rule that a set meal needs items, so its quantity of 0
             // is the one thing left to fail.
             g.type = 1;
             g.fixedGoods = QList<std::optional<GoodsDetailFixedGoods>>{GoodsDetailFixedGoods{.goodsId = 3, .num = 0}};
         },
         v.fixedGoodsQuantityPositive},
        {"11 optional groups",
         [](GoodsStruct& g) {
             g.type = 1;
             g.optionalGoods = QList<std::optional<qint64>>{};
             for (qint64 i = 1; i <= 11; ++i) g.optionalGoods->append(i);
         },
         v.optionalGoodsMax},
        {"10 optional groups and an empty entry",
         [](GoodsStruct& g) {
             g.type = 1;
             // The list has 11 entries, but the empty one is not counted, which leaves 10 and
             // passes.
             g.optionalGoods = QList<std::optional<qint64>>{std::nullopt};
             for (qint64 i = 1; i <= 10; ++i) g.optionalGoods->append(i);
         },
         QString()},
        {"code with e", [](GoodsStruct& g) { (*g.spec)[0].goodsCode = u"ab3e"_s; }, v.goodsCodeContainsE},
        {"code with E", [](GoodsStruct& g) { (*g.spec)[0].goodsCode = u"E1"_s; }, v.goodsCodeContainsE},
        {"code without", [](GoodsStruct& g) { (*g.spec)[0].goodsCode = u"A100"_s; }, QString()},
    };
    for (const auto& c : cases) {
        // Each case starts again from the template, so an edit cannot leak into the next case and
        // each failure has a single source.
        editor->init();
        fillValid();
        c.edit(editor->goodsInfo);
        EXPECT_EQ(storeGoodsSaveCheck(editor->goodsInfo), c.message) << c.what;
    }
}

TEST_F(GoodsEditorStateTest, a_new_store_item_is_created_with_its_channels_and_closes_the_page) {
    fillValid();
    // Channel 4 is what turns booking on in the request; the template's channels 1 and 2 leave it
    // at 0.
    editor->goodsInfo.saleChannel = {1, 2, 4};
    EXPECT_EQ(await(editor->handleStoreGoodsSubmit(u"add"_s)), 501);
    const Json body = bodyOf(kGoodsCreate);
    EXPECT_EQ(body[u"isSync"].toInt(), 1);
    EXPECT_EQ(body[u"isStoreAddBrand"], Json(false));
    EXPECT_EQ(body[u"syncChannel"], Json::object({{"selffetch", 1}, {"takeout", 1}, {"eatIn", 1}, {"booking", 1}}));
    EXPECT_EQ(body[u"data"][u"storeId"].toInt(), 12);
    EXPECT_EQ(body[u"data"][u"name"], Json(u"珍珠奶茶"_s));
    EXPECT_EQ(body[u"data"][u"spec"].at(0)[u"price"].toReal(), 12.5);
    // Equal field counts show that no field of the record is lost on its way into the request. The
    // record was prepared in place, so both sides are in the same state.
    EXPECT_EQ(body[u"data"].size(), editor->goodsInfo.toJson().size());
    EXPECT_TRUE(backend.requestsTo(kGoodsSync).isEmpty());
    EXPECT_EQ(nav.toasts, QStringList{u"保存成功"_s});
    // The flag is cleared from a posted call after the future resolves, so the test has to wait
    // for it here.
    EXPECT_TRUE(waitFor([&] { return !editor->isSubmitting; }));
}

TEST_F(GoodsEditorStateTest, a_second_quick_save_sends_nothing) {
    fillValid();
    // The first save is left running on purpose: the second must find isSubmitting set and return
    // 0 without sending a request.
    auto first = editor->handleStoreGoodsSubmit(u"add"_s);
    EXPECT_EQ(await(editor->handleStoreGoodsSubmit(u"add"_s)), 0);
    EXPECT_EQ(await(first), 501);
    EXPECT_EQ(backend.requestsTo(kGoodsCreate).size(), 1);
}

TEST_F(GoodsEditorStateTest, a_refused_save_clears_the_flag_and_returns_0) {
    // This rule refuses one request and is then used up, so the retry reaches the answer from
    // SetUp and gets 501.
    backend.addRule({.path = kGoodsCreate, .body = Json::object({{"code", 4001}, {"msg", "名称重复"}}), .times = 1});
    fillValid();
    EXPECT_EQ(await(editor->handleStoreGoodsSubmit(u"add"_s)), 0);
    // After a refusal the flag is cleared before the future resolves, so unlike after a successful
    // save no waiting is needed.
    EXPECT_FALSE(editor->isSubmitting);
    EXPECT_EQ(await(editor->handleStoreGoodsSubmit(u"add"_s)), 501);
}

TEST_F(GoodsEditorStateTest, a_store_edit_updates_then_syncs_with_the_dialog_request) {
    fillValid();
    editor->goodsInfo.id = 77;
    // The sync sends goodsSyncReq unchanged, so the body compared below must hold exactly these
    // four fields.
    editor->goodsSyncReq = {.goodsId = 77, .isRetainPrice = false, .isRetainStock = false, .storeId = 12};
    EXPECT_EQ(await(editor->handleStoreGoodsSubmit(u"edit"_s)), 77);
    // Stopping here when the update is missing matters for the order check below, where a missing
    // path has index -1 and would count as earlier.
    ASSERT_EQ(backend.requestsTo(kGoodsUpdate).size(), 1);
    EXPECT_EQ(bodyOf(kGoodsUpdate)[u"isSync"].toInt(), 1);
    EXPECT_EQ(bodyOf(kGoodsSync), Json::object({{"goodsId", 77}, {"isRetainPrice", false}, {"isRetainStock", false},
                                                {"storeId", 12}}));
    QStringList order;
    // A recorded path may start with a slash, which is cut off to match the constants.
    for (const auto& r : backend.requests()) order << r.path.mid(r.path.startsWith(u'/') ? 1 : 0);
    EXPECT_LT(order.indexOf(kGoodsUpdate), order.indexOf(kGoodsSync));
}

TEST_F(GoodsEditorStateTest, a_brand_edit_sends_isSync_0_and_no_sync) {
    setBrand(true);
    fillValid();
    editor->goodsInfo.id = 77;
    EXPECT_EQ(await(editor->handleStoreGoodsSubmit(u"edit"_s)), 77);
    // A brand edit sends isSync 0 and ends after the update, whereas a store edit sends 1 and goes
    // on to the sync.
    EXPECT_EQ(bodyOf(kGoodsUpdate)[u"isSync"].toInt(), 0);
    EXPECT_EQ(bodyOf(kGoodsUpdate)[u"isStoreAddBrand"], Json(true));
    EXPECT_TRUE(backend.requestsTo(kGoodsSync).isEmpty());
}

TEST_F(GoodsEditorStateTest, a_temporary_goods_save_is_silent_and_keeps_its_store) {
    // The brand preference is on so that the test can show a temporary goods ignoring it: the body
    // must still say false and isSync must stay 1.
    setBrand(true);
    fillValid();
    // A store other than the editor's 12 shows that the save does not overwrite it.
    editor->goodsInfo.storeId = 34;
    editor->goodsInfo.isTempGoods = true;
    EXPECT_EQ(await(editor->handleStoreGoodsSubmit(u"add"_s, true)), 501);
    const Json body = bodyOf(kGoodsCreate);
    EXPECT_EQ(body[u"isSync"].toInt(), 1);
    EXPECT_EQ(body[u"isStoreAddBrand"], Json(false));
    // Takeout is 0 for a temporary goods, and booking is 0 because channel 4 is not among the
    // template's channels.
    EXPECT_EQ(body[u"syncChannel"], Json::object({{"selffetch", 1}, {"takeout", 0}, {"eatIn", 1}, {"booking", 0}}));
    EXPECT_EQ(body[u"data"][u"storeId"].toInt(), 34);
    EXPECT_EQ(body[u"data"][u"isTempGoods"], Json(true));
    EXPECT_TRUE(nav.toasts.isEmpty());
}

TEST_F(GoodsEditorStateTest, placeholders_and_unlimited_add_on_groups_are_written_for_the_wire) {
    fillValid();
    GoodsStruct& g = editor->goodsInfo;
    g.hasSpec = 1;
    g.specStruct.first().id = 8;
    // The group now holds the template's placeholder with id -1 and the real value 81, and the
    // spec list gets a row for optionId 81 beside the one with 0. Just the 81 entries may be sent.
    g.specStruct.first().values.append(GoodsExtraStruct{.id = 81, .name = u"大杯"_s});
    GoodsDetailSpecData big = g.spec->first();
    big.optionId = 81;
    g.spec->append(big);
    // The maximum of 5 is left over from before the limit was lifted; the flag must make it go out
    // as 0.
    g.ingredientList = QList<GoodsExtraList>{GoodsExtraList{.id = 3, .ingredientMax = 5, .ingredientLimit = true}};
    EXPECT_EQ(await(editor->handleStoreGoodsSubmit(u"add"_s)), 501);
    const Json data = bodyOf(kGoodsCreate)[u"data"];
    ASSERT_EQ(data[u"spec"].size(), 1);
    EXPECT_EQ(data[u"spec"].at(0)[u"optionId"].toInt(), 81);
    ASSERT_EQ(data[u"specStruct"].at(0)[u"values"].size(), 1);
    EXPECT_EQ(data[u"specStruct"].at(0)[u"values"].at(0)[u"id"].toInt(), 81);
    EXPECT_EQ(data[u"ingredientList"].at(0)[u"ingredientMax"].toInt(), 0);
}

TEST_F(GoodsEditorStateTest, the_updater_copies_the_record_and_notifies) {
    int changes = 0;
    QObject::connect(editor, &Notifier::changed, &receiver, [&] { ++changes; });
    editor->goodsInfo.name = u"复制"_s;
    editor->goodsInfoUpdater();
    // Exactly one notification is expected for each call.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(editor->goodsInfo.name, u"复制"_s);
    // The empty price must survive the trip through JSON as text; turning into null or 0 would
    // change what the price check sees.
    EXPECT_EQ(editor->goodsInfo.spec->first().price, Json(QString()));
}

}  // namespace
}  // namespace kelo::test
