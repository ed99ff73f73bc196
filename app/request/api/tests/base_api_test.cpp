// BaseApi against the fixture back-end: each method's request on the wire
// (method, path, query, body) and the reading of its answer.
#include "api_test_support.h"
#include "request/api/base_api.h"
#include "utils/preference_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace kelo;
using kelo::fixture::FixtureAction;
using kelo::fixture::FixtureBackend;
using kelo::fixture::FixtureRule;

namespace base_api_test {

// A golden answer of the model tests.
Json golden(const char* name) {
    QFile file(QStringLiteral(KELO_MODEL_FIXTURES "/") + QLatin1StringView(name) + QStringLiteral(".json"));
    // EXPECT rather than ASSERT, because ASSERT can only return from a void function. A missing or
    // broken file is therefore recorded as a failure, and the test goes on with an empty Json.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    auto r = Json::parse(file.readAll());
    EXPECT_TRUE(r) << name;
    return r ? *r : Json();
}

// Wraps bare model data in the back-end's success envelope. Some golden files already hold a whole
// envelope and are passed without it; wrapping one of those would put an envelope inside `data`.
Json ok(Json data) {
    return Json::object({{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}});
}

// What a call gave: "" when its answer was taken, the refusal's words, or
// "unknown: " and what the cashier is told.
template <typename T>
Future<QString> outcome(const Future<ApiOutcome<T>>& f) {
    // Turning each result into text lets calls with different model types share one table and one
    // comparison. The last branch may dereference unknown() because a result that is neither taken
    // nor refused is an unanswered one.
    return f.map([](const ApiOutcome<T>& r) -> QString {
        if (r.taken()) return QString();
        if (const Refusal* refused = r.refusal()) return QStringLiteral("refused: ") + refused->message;
        return QStringLiteral("unknown: ") + r.unknown()->told;
    });
}

// Adds a preference store in a temporary folder to the shared fixture, so saved values start empty
// for each test and leave nothing behind. The client is given a plain pointer while the fixture
// keeps ownership; the base TearDown resets the client before the members here are destroyed.
class BaseApiTest : public test::ApiTest {
protected:
    void SetUp() override {
        // Must run first: the base SetUp replaces and configures the client, so a store set before
        // it would have gone to the earlier instance.
        test::ApiTest::SetUp();
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        prefs = std::move(*opened);
        KeloHttpManager::instance().setPreferenceStore(prefs.get());
    }

    // Paths are written with a leading slash in the big table and without one elsewhere. The rule
    // answers by method and path alone; the query and body are checked afterwards from the
    // recorded request.
    void answer(const char* method, const char* path, Json body) {
        backend.addRule({.method = method, .path = QString::fromLatin1(path), .body = std::move(body)});
    }

    // Declared before prefs, so it is destroyed after it: the folder outlives the store whose file
    // lies in it.
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
};

// A table of calls, each run against a rule of its own. A row fixes both directions: what must
// reach the back-end, compared as exact text, and an answer that must read into the call's model.
// A new method of BaseApi needs one more row here. Since bodies are compared as text, the order of
// their keys counts too.
TEST_F(BaseApiTest, every_method_sends_its_request_and_reads_its_answer) {
    struct Case {
        const char* method;
        const char* sent;   // the path as it reaches the back-end
        const char* query;  // the raw query text
        const char* body;   // the body as sent; "" for none
        Json answer;
        std::function<Future<QString>(const BaseApi&)> call;
    };
    const Json cashDiscounts = Json::parse(R"({"customSetting": {"discountOpen": true, "discountReason": false,
        "reduceOpen": true, "shortcutReason": ["熟客"]}, "goodsDiscountList": [], "orderDiscountList": [],
        "reduceSetting": {"open": true}})").value();
    // Only two fields are set. The expected body shows that the others are still sent, as an empty
    // list or as null, rather than left out.
    StorePermModel perm;
    perm.channelGoodsData = {1, 2};
    perm.modifyStoreGoods = true;
    const Case cases[] = {
        // Sent as "//api/..."; Qt's HTTP layer drops the redundant separator on the wire.
        {"GET", "/api/brand/v1/setting/checkstandTemporaryGoodsSettingGet", "", "",
         ok(golden("CheckstandTemporaryGoodsSettingSetReq")),
         [](const BaseApi& a) { return outcome(a.checkstandTemporaryGoodsSettingGet()); }},
        {"GET", "/api/store/v1/assistant/order/getStoreCashierDiscount", "", "", ok(cashDiscounts),
         [](const BaseApi& a) { return outcome(a.cashDiscountInfoGet()); }},
        {"GET", "/api/store/v1/store/getPerm", "", "", golden("StorePermInterface"),
         [](const BaseApi& a) { return outcome(a.storePermGet()); }},
        {"POST", "/api/store/v1/store/setPerm", "",
         R"({"channelGoodsData":[1,2],"systemChannelGoodsData":[],"channelGoodsDataType":null,"manageBrandGoods":null,"modifyStoreGoods":true})",
         ok(nullptr), [perm](const BaseApi& a) { return outcome(a.storePermSet(perm)); }},
        {"GET", "/api/store/v1/assistant/user/is-single-store", "", "", ok(golden("IsSingleStoreModel")),
         [](const BaseApi& a) { return outcome(a.isSingleStoreGet()); }},
        {"GET", "/api/brand/v1/setting/get", "", "", ok(golden("GeneralSettingInterfaceModel")),
         [](const BaseApi& a) { return outcome(a.generalSettingGet()); }},
        {"GET", "/api/brand/v1/setting/getGoodsSetting", "", "", golden("GoodsSettingInterface"),
         [](const BaseApi& a) { return outcome(a.getGoodsSetting()); }},
        {"GET", "/api/store/v1/assistant/user/get-info", "", "", golden("UsrInfoInterface"),
         [](const BaseApi& a) { return outcome(a.usrInfoGet()); }},
        {"GET", "/api/store/v1/store/get", "id=101", "", golden("StoreInfoInterface"),
         [](const BaseApi& a) { return outcome(a.storeInfoGet({{QStringLiteral("id"), Json(101)}})); }},
        {"POST", "/api/store/v1/store/store-save-type", "", R"({"identify":"name","value":"文三路店"})", ok(nullptr),
         [](const BaseApi& a) { return outcome(a.storeInfoSave(QStringLiteral("name"), QStringLiteral("文三路店"))); }},
        {"POST", "/api/brand/v1/brand/save-type", "", R"({"identify":"logo","value":"https://attach/x.png"})", ok(nullptr),
         [](const BaseApi& a) { return outcome(a.brandInfoSave(QStringLiteral("logo"), QStringLiteral("https://attach/x.png"))); }},
        {"POST", "/api/store/v1/assistant/handover/padCashStoreLogin", "", "", golden("PadCashStoreLoginInterface"),
         [](const BaseApi& a) { return outcome(a.padCashStoreLogin()); }},
        {"GET", "/api/store/v1/store/get-list", "pageSize=999999", "", ok(golden("AllStoreListModel")),
         [](const BaseApi& a) { return outcome(a.allStoreListGet()); }},
        {"GET", "/api/brand/v1/brandExpressList", "", "", ok(golden("BrandExpressListResp")),
         [](const BaseApi& a) { return outcome(a.brandExpressListGet()); }},
        {"GET", "/api/common/v1/customer/customer-info", "", "", golden("CustomerInfoInterface"),
         [](const BaseApi& a) { return outcome(a.customerInfoGet()); }},
        {"GET", "/api/store/v1/assistant/setting/priceSmallSetting", "", "", ok(golden("PriceSmallSettingInterfaceModel")),
         [](const BaseApi& a) { return outcome(a.priceSmallGet()); }},
        {"GET", "/api/order/v1/order/goodsBookingOrderCount", "", "", ok(golden("OrderGoodsBookingOrderCountResp")),
         [](const BaseApi& a) { return outcome(a.goodsBookingOrderCountGet()); }},
    };
    const BaseApi api(prefs.get());
    for (const Case& c : cases) {
        // Forgets the previous row's request, so that the count below speaks of this call alone.
        backend.clearRequests();
        answer(c.method, c.sent, c.answer);
        EXPECT_EQ(await(c.call(api)).toStdString(), "") << c.sent;
        // Exactly one request: a call that sent nothing or sent twice fails here. ASSERT stops the
        // test, since last() would otherwise hand back an empty record and the checks below would
        // only add noise.
        ASSERT_EQ(backend.requests().size(), 1) << c.sent;
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray(c.method)) << c.sent;
        EXPECT_EQ(r.path.toStdString(), c.sent);
        EXPECT_EQ(r.query.toStdString(), c.query) << c.sent;
        EXPECT_EQ(r.body.toStdString(), c.body) << c.sent;
    }
    // Checked once after the loop: a toast from any of the rows would still be in the list, and is
    // printed on failure.
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
}

TEST_F(BaseApiTest, answers_carry_their_models) {
    answer("GET", "api/store/v1/store/get", golden("StoreInfoInterface"));
    auto store = answered(BaseApi().storeInfoGet({{QStringLiteral("id"), Json(101)}}));
    ASSERT_TRUE(store) << store.error().message.toStdString();
    ASSERT_TRUE(store->data);
    EXPECT_EQ(store->data->store.name, u"文三路店");
    // This id is 2^53 + 1, the first whole number a double cannot hold. Read through a double it
    // would come back as 9007199254740992, so the check proves that ids stay 64-bit integers all
    // the way.
    EXPECT_EQ(store->data->store.id, 9007199254740993LL);

    answer("GET", "api/brand/v1/setting/get", ok(golden("GeneralSettingInterfaceModel")));
    auto general = answered(BaseApi().generalSettingGet());
    ASSERT_TRUE(general && general->data);
    EXPECT_TRUE(general->data->refundSetting->cashierAccountAuth);

    // The test push: taken, whatever its data.
    const Json pushed = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"sent", 3.0}})}});
    answer("POST", "api/store/v1/store/storeMqttTest", pushed);
    EXPECT_TRUE(await(BaseApi().mqttConnectable(QStringLiteral("dev-42"))).taken());
    EXPECT_EQ(last().body, QByteArray(R"({"deviceId":"dev-42"})"));
}

// The brand id is looked up in the preference store at each call and goes into the query only when
// it is stored as an integer. One BaseApi object serves all the cases, so a value cached at
// construction would fail them.
TEST_F(BaseApiTest, customer_info_names_the_brand_only_when_an_integer_is_saved) {
    answer("GET", "api/common/v1/customer/customer-info", golden("CustomerInfoInterface"));
    const BaseApi api(prefs.get());
    struct Case {
        std::function<void()> set;
        const char* query;
    };
    // The cases run in order on one store, each replacing what the last one left. Zero is still
    // sent, so what counts is that a value is there and not that it is non-zero. The text "7" is
    // not converted: it gives an empty query, although the integer 7 gives brandId=7.
    const Case cases[] = {
        {[&] { (void)prefs->remove(QStringLiteral("KELO_CURRENT_BRAND_ID")); }, ""},
        {[&] { (void)prefs->setInt(QStringLiteral("KELO_CURRENT_BRAND_ID"), 7); }, "brandId=7"},
        {[&] { (void)prefs->setInt(QStringLiteral("KELO_CURRENT_BRAND_ID"), 0); }, "brandId=0"},
        {[&] { (void)prefs->setString(QStringLiteral("KELO_CURRENT_BRAND_ID"), QStringLiteral("7")); }, ""},
    };
    for (const Case& c : cases) {
        c.set();  // read at the time of the call
        EXPECT_EQ(await(outcome(api.customerInfoGet())).toStdString(), "");
        EXPECT_EQ(last().query.toStdString(), c.query);
    }
    // Without a store no brand can be named.
    EXPECT_EQ(await(outcome(BaseApi().customerInfoGet())).toStdString(), "");
    EXPECT_EQ(last().query.toStdString(), "");
}

// An empty parameter list must leave the query text empty and still be a normal request whose
// answer is taken.
TEST_F(BaseApiTest, an_empty_query_sends_none) {
    answer("GET", "api/store/v1/store/get", golden("StoreInfoInterface"));
    EXPECT_EQ(await(outcome(BaseApi().storeInfoGet({}))).toStdString(), "");
    EXPECT_EQ(last().query.toStdString(), "");
}

// Sets the two ways a call can fail side by side. A refusal is an answer: the caller gets its code
// and words, with no data, after the client has shown them. A dropped connection is not an answer
// and carries no refusal.
TEST_F(BaseApiTest, back_end_refusals_reach_the_caller_after_the_toast) {
    answer("GET", "api/store/v1/assistant/user/get-info", Json::object({{"code", 3001}, {"msg", "用户不存在"}}));
    auto user = answered(BaseApi().usrInfoGet());
    ASSERT_TRUE(user) << user.error().message.toStdString();
    EXPECT_EQ(user->code, 3001);
    EXPECT_EQ(user->msg, u"用户不存在");
    EXPECT_FALSE(user->data);
    EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("[3001] 用户不存在")});

    // A transport failure is no refusal: its outcome is unknown, the client
    // tells a read's, a change's is left to its caller.
    nav.toasts.clear();
    // No method is given in this rule. storePermGet() is a read, so the client itself tells the
    // cashier, with exactly one toast.
    backend.addRule({.path = QStringLiteral("api/store/v1/store/getPerm"), .action = FixtureAction::Drop});
    auto perm = await(BaseApi().storePermGet());
    ASSERT_TRUE(perm.unknown());
    EXPECT_FALSE(perm.refusal());
    ASSERT_EQ(nav.toasts.size(), 1);
    EXPECT_TRUE(nav.toasts.at(0).startsWith(u"[411]:: ")) << nav.toasts.at(0).toStdString();
    nav.toasts.clear();
    // The same drop on a change shows no toast. The words wait in `told`, and a caller that
    // ignores an unknown outcome leaves the cashier without any message.
    backend.addRule({.path = QStringLiteral("api/store/v1/store/store-save-type"), .action = FixtureAction::Drop});
    auto saved = await(BaseApi().storeInfoSave(QStringLiteral("name"), QStringLiteral("x")));
    ASSERT_TRUE(saved.unknown());
    EXPECT_TRUE(saved.unknown()->told.startsWith(u"[411]:: ")) << saved.unknown()->told.toStdString();
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
}

// Each answer arrives but cannot be read, by its shape or for want of a body. Such a call must
// count as unknown and not as refused: the back-end may have carried it out.
TEST_F(BaseApiTest, bodies_that_fail_to_read_leave_the_outcome_unknown) {
    struct Case {
        FixtureRule rule;
        std::function<Future<QString>()> call;
        // Names the case in a failure message. The comparison itself is with the network-error
        // text the cashier is told.
        const char* error;
    };
    Json wrongStore = golden("StoreInfoInterface");
    // Starts from an answer that reads and changes one field to a number, so nothing else can be
    // the cause. Both find() results are dereferenced, so the golden file must contain data and
    // store.
    wrongStore.find(u"data")->find(u"store")->set(QStringLiteral("douyinStoreId"), Json(5));
    // The four cases go from deep to shallow: a field of the wrong type inside a nested model, a
    // list item without a required field, an envelope that has a code of 0 but no msg, and a body
    // with no bytes at all. The third shows that a code of 0 alone does not make an answer taken.
    const Case cases[] = {
        {{.path = QStringLiteral("api/store/v1/store/get"), .body = wrongStore},
         [] { return outcome(BaseApi().storeInfoGet({})); },
         "StoreInfoInterface.data: StoreInfoModel.store: Store.douyinStoreId: expected String, found int"},
        {{.path = QStringLiteral("api/store/v1/store/get-list"),
          .body = ok(Json::object({{"count", 1}, {"storeList", Json::array({Json::object({{"id", "1"}})})}}))},
         [] { return outcome(BaseApi().allStoreListGet()); },
         "AllStoreListModel.storeList: [0]: AllStoreListItem.address: missing"},
        {{.path = QStringLiteral("api/brand/v1/brand/save-type"), .body = Json::object({{"code", 0}})},
         [] { return outcome(BaseApi().brandInfoSave(QStringLiteral("name"), QStringLiteral("x"))); },
         "BaseApiModel.msg: missing"},
        {{.path = QStringLiteral("api/store/v1/assistant/handover/padCashStoreLogin"), .rawBody = QByteArray()},
         [] { return outcome(BaseApi().padCashStoreLogin()); },
         "no answer from api/store/v1/assistant/handover/padCashStoreLogin"},
    };
    // What did not read is logged by its key path; the cashier is told of a
    // network failure.
    for (const Case& c : cases) {
        backend.addRule(c.rule);
        EXPECT_EQ(await(c.call()).toStdString(), "unknown: " + t().feedback.networkError.toStdString()) << c.error;
    }
    // mqttConnectable() takes an answer whatever its data, as tested above, but it still needs an
    // envelope: an empty body leaves it unknown.
    backend.addRule({.path = QStringLiteral("api/store/v1/store/storeMqttTest"), .rawBody = QByteArray()});
    EXPECT_TRUE(await(BaseApi().mqttConnectable(QStringLiteral("d"))).unknown());
}

// Guards the demo fixtures against the models: a field that becomes required in a model, but is
// absent from the demo folder, fails here before it can break the demo sign-in. Only reading is
// checked, not the values.
TEST_F(BaseApiTest, the_demo_store_answers_read_with_their_models) {
    // The demo run signs in against these answers; each must read.
    auto loaded = backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES));
    // Without the folder each call below would fail for the same reason, so the test stops here
    // with the loader's own message.
    ASSERT_TRUE(loaded) << loaded.error().message.toStdString();
    const BaseApi api(prefs.get());
    const std::function<Future<QString>()> calls[] = {
        [&] { return outcome(api.padCashStoreLogin()); },
        [&] { return outcome(api.generalSettingGet()); },
        [&] { return outcome(api.getGoodsSetting()); },
        [&] { return outcome(api.checkstandTemporaryGoodsSettingGet()); },
        [&] { return outcome(api.priceSmallGet()); },
        [&] { return outcome(api.goodsBookingOrderCountGet()); },
        [&] { return outcome(api.storeInfoGet({{QStringLiteral("id"), Json(1)}})); },
        [&] { return outcome(api.usrInfoGet()); },
        [&] { return outcome(api.isSingleStoreGet()); },
        [&] { return outcome(api.storePermGet()); },
        [&] { return outcome(api.allStoreListGet()); },
        [&] { return outcome(api.customerInfoGet()); },
    };
    for (const auto& call : calls) {
        // Cleared so that the path printed on failure belongs to this call and not to the one
        // before it.
        backend.clearRequests();
        EXPECT_EQ(await(call()).toStdString(), "") << last().path.toStdString();
    }
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
}

}  // namespace base_api_test
