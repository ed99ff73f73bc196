// The goods sale endpoints against the fixture back-end: every method's path,
// HTTP method and parameters, which calls keep the client's failure toast,
// the store price records the checkstand's price override reads, a refusal
// told apart from a lost answer, which a change leaves to its caller.
#include "pages/goods/api/goods_api.h"
#include "request/api/tests/api_test_support.h"

#include <QUrlQuery>

#include <functional>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;
using GoodsApiTest = ApiTest;

// The price reply wraps its record twice, so the test steps through three levels: the taken
// envelope, its data, and the data inside that. Each ASSERT stands before the first use of its
// level, because going on after a failed check would read through an empty value.
TEST_F(GoodsApiTest, price_info_sends_its_query_and_reads_the_store_specs) {
    backend.addRule({.path = QStringLiteral("api/goods/v1/store/goods/get-price"),
                     .body = Json::parse(R"({"code":0,"msg":"ok","data":{"data":{"channel":2,"goodsId":7,
                        "openStorePrice":1,"storeId":5,"storeSpec":[{"name":"中杯","openStorePrice":1,"price":12,
                        "priceGroup":-1,"sellOff":0,"specId":70,"storePrice":13.5}]}}})")
                                 .value()});
    const auto outcome = await(GoodsApi().goodsPriceInfoGet({.storeId = 5, .goodsId = 7, .channel = 2}));
    const auto* r = outcome.taken();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->data);
    ASSERT_EQ(r->data->data.storeSpec.size(), 1);
    EXPECT_EQ(r->data->data.storeSpec.first().specId, 70);
    EXPECT_DOUBLE_EQ(r->data->data.storeSpec.first().storePrice, 13.5);
    EXPECT_EQ(last().method, "GET");
    // Reading the parameters by name leaves their order open here; the table in calls() compares
    // whole query strings, where order counts.
    const QUrlQuery query(last().query);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("storeId")), u"5");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("goodsId")), u"7");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("channel")), u"2");
}

// A refusal is a readable answer whose code is not 0. Its code and message have to reach the
// caller unchanged, here 4001 with its text.
TEST_F(GoodsApiTest, price_update_posts_the_body_and_carries_a_refusal_in_the_envelope) {
    backend.addRule({.path = QStringLiteral("api/goods/v1/store/goods/set-price"),
                     .body = Json::object({{"code", 4001}, {"msg", "价格不合法"}})});
    // The body carries its own "data" level. The last check expects the very same object at the
    // back-end, so the method may neither wrap it again nor add keys.
    const Json::Object body{{QStringLiteral("data"), Json::object({{"goodsId", 7}, {"channel", 0}})}};
    const auto r = await(GoodsApi().goodsPriceUpdate(body));
    ASSERT_TRUE(r.refusal());
    EXPECT_EQ(r.refusal()->code, 4001);
    EXPECT_EQ(r.refusal()->message, u"价格不合法");
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(Json::parse(last().body).value(), Json(body));
}

// How a call came back.
enum class Came { taken, refused, unknown };

// One row per method: what it sends and whether a refusal gets the client's toast.
struct Call {
    // Used three times per row: as the rule's path, as the expected end of the requested path, and
    // as the trace label that names the failing row.
    const char* path;
    const char* method;
    // True where a refused call must leave the toast list empty; false where exactly one toast is
    // expected.
    bool silent;
    // Gives methods with different reply types one signature. The GoodsApi passed in is a
    // temporary, which lives until the await around the call has finished.
    std::function<Future<Came>(const GoodsApi&)> send;
    const char* query = "";  // expected query, keys in order
    const char* body = "";   // expected JSON body
};

// Reduces a method's own reply type to a Came value, so that futures of unrelated types fit into
// one table.
template <typename F>
Future<Came> done(F&& f) {
    return std::forward<F>(f).map([](const auto& r) {
        // Unknown is what remains when the result is neither taken nor refused, so a lost and an
        // unreadable answer both end there.
        return r.taken() ? Came::taken : r.refusal() ? Came::refused : Came::unknown;
    });
}

// Shared by the rows whose method takes a ready-made JSON body; its content matters only in that
// it has to arrive as {"storeId":5}.
const Json::Object kBody{{u"storeId"_s, Json(5)}};

// The rows are written by hand, so a new GoodsApi method is covered once it gets a row. The two
// price calls are missing here because they have tests of their own above.
QList<Call> calls() {
    using goods::GoodsBookingInitialStockGetReq;
    // Expected strings include what a method adds by itself: storeGoodsCateGet(1, 5) also sends
    // sortType=0, and the spec list adds page=1 and pageSize=9999. Mind the positional requests:
    // {5, 7, 3} means store, goods, channel, while the booking request {7, 5} starts with the
    // goods.
    return {
        {"api/goods/v1/store/goods/get-category-list", "GET", false,
         [](const GoodsApi& a) { return done(a.storeGoodsCateGet(1, 5)); }, "channel=1&storeId=5&sortType=0"},
        {"api/goods/v1/store/goods/get-list", "GET", true,
         [](const GoodsApi& a) { return done(a.storeGoodsGet({{u"page"_s, Json(1)}})); }, "page=1"},
        {"api/goods/v1/store/goods/set-status", "POST", true,
         [](const GoodsApi& a) { return done(a.goodsStatusChange(kBody)); }, "", R"({"storeId":5})"},
        {"api/goods/v1/store/goods/setSellOffNew", "POST", false,
         [](const GoodsApi& a) { return done(a.goodsSellOffNew(kBody)); }, "", R"({"storeId":5})"},
        {"api/goods/v1/store/goods/get-stock", "GET", false,
         [](const GoodsApi& a) { return done(a.goodsStockInfoGet({5, 7, 3})); }, "storeId=5&goodsId=7&channel=3"},
        {"api/goods/v1/store/goods/set-stock", "POST", false,
         [](const GoodsApi& a) { return done(a.goodsStockUpdate(kBody)); }, "", R"({"storeId":5})"},
        {"api/goods/v1/store/goods/batch-set-stock", "POST", false,
         [](const GoodsApi& a) {
             // unlimitedStockState and updateType are not set here but still go out as 0, so
             // leaving a field unset does not leave its key out.
             return done(a.goodsStockBatchUpdate({.channel = 3, .goodsIds = {7, 8}, .storeId = 5, .updateNum = 4}));
         },
         "",
         R"({"channel":3,"goodsIds":[7,8],"storeId":5,"unlimitedStockState":0,"updateNum":4,"updateType":0})"},
        {"api/goods/v1/store/goods/get-booking-initial-stock", "GET", false,
         [](const GoodsApi& a) { return done(a.goodsBookingInitialStockGet(GoodsBookingInitialStockGetReq{7, 5})); },
         "goodsId=7&storeId=5"},
        {"api/goods/v1/store/goods/set-booking-initial-stock", "POST", false,
         [](const GoodsApi& a) {
             // Unset fields show two forms in the expected body: bookingInitialStock and remark
             // become null, bookingIsFullOfNextDay becomes 0.
             return done(a.goodsBookingInitialStockBatchUpdate({.bookingStockType = 1, .goodsIds = {7}, .storeId = 5}));
         },
         "",
         R"({"bookingInitialStock":null,"bookingIsFullOfNextDay":0,"bookingStockType":1,"goodsIds":[7],"remark":null,"storeId":5})"},
        {"api/application/v1/goodsBooking/getSetting", "GET", false,
         [](const GoodsApi& a) { return done(a.goodsBookingSettingGet()); }, ""},
        {"api/goods/v1/store/spec/get-list", "GET", false,
         [](const GoodsApi& a) { return done(a.goodsSpecListGet(5, 2)); }, "page=1&pageSize=9999&storeId=5&channel=2"},
        {"api/goods/v1/store/spec/set-status", "POST", false,
         [](const GoodsApi& a) { return done(a.goodsSpecSaleStatusChange(kBody)); }, "", R"({"storeId":5})"},
        {"api/goods/v1/store/attribute/get-list", "GET", false,
         [](const GoodsApi& a) { return done(a.goodsAttrListGet(5, 1)); }, "page=1&pageSize=9999&storeId=5&channel=1"},
        {"api/goods/v1/store/attribute/set-status", "POST", false,
         [](const GoodsApi& a) { return done(a.goodsAttrSaleStatusChange(kBody)); }, "", R"({"storeId":5})"},
        {"api/goods/v1/ingredient-category/get-list", "GET", false,
         [](const GoodsApi& a) { return done(a.ingredientCateGet(5)); }, "page=1&pageSize=9999&storeId=5&getAll=1"},
        {"api/goods/v1/store/ingredient/get-list", "GET", false,
         [](const GoodsApi& a) { return done(a.ingredientListGet({{u"page"_s, Json(2)}})); }, "page=2"},
        {"api/goods/v1/store/ingredient/set-status", "POST", false,
         [](const GoodsApi& a) { return done(a.ingredientStatusChange(kBody)); }, "", R"({"storeId":5})"},
        {"api/goods/v1/store/ingredient/setSellOffNew", "POST", false,
         [](const GoodsApi& a) { return done(a.ingredientSellOffNew(kBody)); }, "", R"({"storeId":5})"},
        {"api/goods/v1/store/ingredient/set-stock", "POST", false,
         [](const GoodsApi& a) { return done(a.ingredientStockSet(kBody)); }, "", R"({"storeId":5})"},
        {"api/goods/v1/store/ingredient/set-price", "POST", false,
         [](const GoodsApi& a) { return done(a.ingredientPriceSet(kBody)); }, "", R"({"storeId":5})"},
        {"api/application/v1/thirdTakeout/thirdTakeoutSyncDishStatus", "POST", false,
         [](const GoodsApi& a) { return done(a.thirdTakeoutSyncDishStatusGet({}, {9})); }, "",
         R"({"goodsId":[],"ingredientId":[9]})"},
    };
}

// Each row is answered with a refusal, since that one answer lets a single pass check both the
// request sent and the toast shown.
TEST_F(GoodsApiTest, every_method_uses_its_path_method_and_parameters_and_only_two_are_silent) {
    for (const Call& c : calls()) {
        SCOPED_TRACE(c.path);
        // The back-end and the toast list live through the whole loop, so what the previous row
        // left has to go first.
        backend.clearRules();
        backend.addRule({.path = QString::fromUtf8(c.path), .body = Json::object({{"code", 500123}, {"msg", "不行"}})});
        nav.toasts.clear();
        // Recorded requests are not cleared, so the count is taken relative to this point; exactly
        // one more means no retry and no side request.
        const qsizetype before = backend.requests().size();
        EXPECT_EQ(await(c.send(GoodsApi())), Came::refused);
        ASSERT_EQ(backend.requests().size(), before + 1);
        EXPECT_TRUE(last().path.endsWith(QString::fromUtf8(c.path))) << last().path.toStdString();
        EXPECT_EQ(last().method, c.method);
        // The whole string is compared, so a POST row, whose query is empty, also proves that
        // nothing slipped into the URL.
        EXPECT_EQ(last().query, QString::fromUtf8(c.query));
        // An empty expected body starts with the terminating zero and takes the else branch, which
        // demands that no body was sent.
        if (*c.body) EXPECT_EQ(Json::parse(last().body).value(), Json::parse(c.body).value());
        else EXPECT_TRUE(last().body.isEmpty());
        if (c.silent) EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
        else EXPECT_EQ(nav.toasts, QStringList{u"[500123] 不行"_s});
    }
}

TEST_F(GoodsApiTest, an_unreadable_answer_is_the_calls_error) {
    // The stock reply nests its object twice; one level does not read.
    backend.addRule({.path = u"api/goods/v1/store/goods/get-stock"_s,
                     .body = Json::parse(R"({"code":0,"msg":"ok","data":{"channel":0,"goodsId":7,"storeId":5,
                        "storeSpec":[]}})")
                                 .value()});
    // The answer has code 0 and is valid JSON, yet its record does not fit the model; that must
    // not pass for a refusal.
    const auto r = await(GoodsApi().goodsStockInfoGet({5, 7, 0}));
    ASSERT_TRUE(r.unknown());
    EXPECT_TRUE(r.unknown()->answerUnread);
}

// A change whose answer never comes may have been made: it is neither taken
// nor refused, and the client leaves telling it to the caller; a read's lost
// answer is told by the client.
TEST_F(GoodsApiTest, a_lost_answer_comes_back_unknown_and_only_a_reads_is_told_by_the_client) {
    for (const Call& c : calls()) {
        SCOPED_TRACE(c.path);
        // A silent read fits neither expectation below, as the else branch wants a toast. The
        // method is wrapped in QByteArray to compare text, not pointers.
        if (QByteArray(c.method) == "GET" && c.silent) continue;
        backend.clearRules();
        backend.addRule({.path = QString::fromUtf8(c.path), .action = fixture::FixtureAction::Drop});
        nav.toasts.clear();
        EXPECT_EQ(await(c.send(GoodsApi())), Came::unknown);
        // The silent flag plays no part for changes here: set-stock shows a toast when refused but
        // none when its answer is lost.
        if (QByteArray(c.method) == "POST")
            EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
        else
            EXPECT_FALSE(nav.toasts.isEmpty());
    }
}

}  // namespace
}  // namespace kelo::test
