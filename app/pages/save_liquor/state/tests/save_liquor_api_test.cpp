// The saved-liquor calls against the fixture back-end: paths, queries and
// bodies as they reach it, the readers' fallbacks, and the state holders'
// rules that a cashier would notice going wrong (a stale list after a quick
// filter change, an operation under the wrong order, a second operation at
// once, a deposit sent twice).
#include "api_test_support.h"
#include "pages/save_liquor/apis/save_liquor_api.h"
#include "pages/save_liquor/state/save_liquor_state.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

class SaveLiquorApiTest : public test::ApiTest {};

// Wraps an answer's payload in the success envelope, code 0. Passing a default Json() gives a null
// data field, which is how the take-out and deposit answers below are built.
Json liquorEnvelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// One goods line as the detail answer carries it. The deposited num stays at 6 while surplus is
// chosen per test, so a test that sees 6 in an operation line has read the wrong field. The
// default date 2030-01-01 is the one later expected as the starting postpone date.
Json liquorGoods(qint64 goodsId, qint64 surplus, const char* expire = "2030-01-01", bool expired = false) {
    return Json::object({{"canSell", 1}, {"expireDate", expire}, {"goodsId", goodsId}, {"goodsImage", ""},
                         {"goodsName", "酒"}, {"num", 6}, {"optionId", 0}, {"optionName", ""},
                         {"surplusNum", surplus}, {"isExpired", expired}});
}

// A whole order detail around the given goods lines. The order number is derived from the id, so
// id 7 gives SL7.
Json liquorDetail(qint64 id, Json goods) {
    return Json::object({{"cabinetName", ""}, {"createTime", "2024-05-03 09:05:00"}, {"deskId", 0}, {"deskName", ""},
                         {"id", id}, {"memberId", 9}, {"memberMobile", "13800001234"}, {"memberName", "林"},
                         {"orderGoods", std::move(goods)}, {"orderNo", Json(u"SL"_s + QString::number(id))}, {"remark", ""},
                         {"relatedOrderNo", ""}});
}

// The shorter shape an order has in the list answer: no goods, cabinet or table, which come with
// the detail call.
Json liquorRow(qint64 id) {
    return Json::object({{"createTime", "2024-05-03 09:05:00"}, {"id", id}, {"memberId", 9},
                         {"memberMobile", "13800001234"}, {"memberName", "林"}, {"orderNo", Json(u"SL"_s + QString::number(id))}});
}

const QString kListPath = SaveLiquorApi::kBase + u"orderList"_s;
const QString kDetailPath = SaveLiquorApi::kBase + u"orderDetail"_s;

}  // namespace

// Runs the calls through one table. The rules answer with code 7 instead of 0, so reading 7 back
// shows that a refusal's code travels through that call's own result type, besides the check of
// what was sent.
TEST_F(SaveLiquorApiTest, each_call_goes_to_its_path_with_its_query_or_body) {
    const QString paths[] = {u"orderList"_s, u"orderDetail"_s, u"addOrder"_s, u"getLiquorCheck"_s,
                             u"getLiquorVerifyCode"_s, u"getLiquor"_s, u"postpone"_s, u"getSetting"_s, u"orderRecord"_s};
    for (const QString& p : paths) backend.addRule({.path = SaveLiquorApi::kBase + p, .body = Json::object({{"code", 7}, {"msg", "no"}})});
    // The two cabinet calls sit under a different base path from the other nine, so they need
    // rules of their own.
    for (const char* p : {"cabinetList", "cabinetNumberList"})
        backend.addRule({.path = SaveLiquorApi::kAppBase + QLatin1StringView(p), .body = Json::object({{"code", 7}, {"msg", "no"}})});
    const SaveLiquorApi api;
    // The calls resolve to different result types. Mapping each through saveLiquorCode turns them
    // into Future<qint64>, which lets them share the call column of the table.
    auto code = [](auto f) { return f.map([](const auto& r) { return saveLiquorCode(r); }); };
    // surplusNum and goodsImage are left unset on purpose: the expected body of getLiquorCheck
    // below has them as explicit nulls, not left out.
    SaveLiquorRecordGoods line{.expireDate = u"2030-01-01"_s, .goodsId = 3, .goodsName = u"酒"_s, .num = 2,
                               .optionId = 0, .optionName = u""_s, .postponeDate = u"2031-01-01"_s};
    struct Case {
        const char* path;
        QByteArray method;
        QString query;
        QByteArray body;
        std::function<Future<qint64>()> call;
    };
    // Queries and bodies are compared as whole strings, so key order, empty parameters and nulls
    // are part of the expectation. An unset filter still sends memberInfo= and orderNo=, an empty
    // goods list goes as [], and a check without a code sends "code":null where the take-out with
    // one sends "1234".
    const Case cases[] = {
        {"/api/store/v1/assistant/saveLiquor/orderList", "GET", u"memberInfo=&orderNo=&page=1&pageSize=10"_s, "",
         [&] { return code(api.saveLiquorOrderListGet({})); }},
        {"/api/store/v1/assistant/saveLiquor/orderDetail", "GET", u"id=5"_s, "",
         [&] { return code(api.saveLiquorOrderListDetail(5)); }},
        {"/api/store/v1/assistant/saveLiquor/addOrder", "POST", {},
         R"({"cabinetId":0,"cabinetNumberId":0,"deskId":0,"goodsData":[],"memberId":9,"orderId":0,"remark":""})",
         [&] { return code(api.saveLiquorOrderCreate({.memberId = 9})); }},
        {"/api/store/v1/assistant/saveLiquor/getLiquorCheck", "POST", {},
         R"({"deskId":0,"goodsData":[{"expireDate":"2030-01-01","goodsId":3,"goodsName":"酒","num":2,"optionId":0,"optionName":"","postponeDate":"2031-01-01","surplusNum":null,"goodsImage":null}],"orderId":5,"remark":"","code":null})",
         [&] { return code(api.saveLiquorGetLiquorCheck({.goodsData = {line}, .orderId = 5})); }},
        {"/api/store/v1/assistant/saveLiquor/getLiquorVerifyCode", "POST", {},
         R"({"memberId":9,"captchaId":"c1","captchaCode":"ab12"})",
         [&] { return code(api.getLiquorVerifyCode(9, u"c1"_s, u"ab12"_s)); }},
        {"/api/store/v1/assistant/saveLiquor/getLiquor", "POST", {},
         R"({"deskId":4,"goodsData":[],"orderId":5,"remark":"r","code":"1234"})",
         [&] { return code(api.saveLiquorGetLiquor({.deskId = 4, .orderId = 5, .remark = u"r"_s, .code = u"1234"_s})); }},
        {"/api/store/v1/assistant/saveLiquor/postpone", "POST", {}, R"({"goodsData":[],"orderId":5})",
         [&] { return code(api.saveLiquorPostpone({.orderId = 5})); }},
        {"/api/store/v1/assistant/saveLiquor/getSetting", "GET", {}, "", [&] { return code(api.getSaveLiquorSetting()); }},
        {"/api/store/v1/assistant/saveLiquor/orderRecord", "GET", u"orderId=5&recordType=2"_s, "",
         [&] { return code(api.orderRecordGet(5, 2)); }},
        {"/api/application/v1/saveLiquor/cabinetList", "GET", u"storeId=12&isPop=1"_s, "",
         [&] { return code(api.cabinetListGet(12)); }},
        {"/api/application/v1/saveLiquor/cabinetNumberList", "GET", u"storeId=12&cabinetId=0&pageSize=9999&state=1"_s,
         "", [&] { return code(api.cabinetNumberListGet(12, 0)); }},
    };
    for (const Case& c : cases) {
        // Requests are forgotten before each row, so the count of 1 below belongs to this call and
        // last() cannot return the row before.
        backend.clearRequests();
        EXPECT_EQ(await(c.call()), 7) << c.path;
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        EXPECT_EQ(last().method, c.method) << c.path;
        // Both sides pass through the same normalisation, so the comparison does not hang on how
        // either path happens to be written.
        EXPECT_EQ(fixture::normalizedPath(last().path), fixture::normalizedPath(QString::fromLatin1(c.path)));
        // Compared as std::string so that a failure prints readable text, which GoogleTest does
        // not do for a QString by itself.
        EXPECT_EQ(last().query.toStdString(), c.query.toStdString()) << c.path;
        EXPECT_EQ(last().body.toStdString(), c.body.toStdString()) << c.path;
    }
}

// Shows which gaps in a list answer are forgiven: a list that is absent or null still reads as no
// rows, while an answer without count is not read at all.
TEST_F(SaveLiquorApiTest, answers_fall_back_as_the_records_say) {
    struct Case {
        const char* what;
        Json data;
        bool reads;
        qsizetype rows;
    };
    Json noList = Json::object({{"count", 3}});
    Json nullList = Json::object({{"count", 3}, {"list", Json()}});
    Json noCount = Json::object({{"list", Json::array({liquorRow(1)})}});
    // A whole number written as 3.0 has to be accepted as the integer count 3.
    Json realCount = Json::object({{"count", 3.0}, {"list", Json::array({liquorRow(1)})}});
    const Case cases[] = {{"list absent", noList, true, 0},
                          {"list null", nullList, true, 0},
                          {"count missing", noCount, false, 0},
                          {"count as 3.0", realCount, true, 1}};
    const SaveLiquorApi api;
    for (const Case& c : cases) {
        // The rows answer on the same path, so the rule of the row before is removed first.
        backend.clearRules();
        backend.addRule({.path = kListPath, .body = liquorEnvelope(c.data)});
        auto outcome = await(api.saveLiquorOrderListGet({}));
        // taken() gives null when the answer could not be read. The row with count left out ends
        // at the check after the assertion, since there is no data to look into.
        const auto* r = outcome.taken();
        ASSERT_EQ(r != nullptr, c.reads) << c.what;
        if (!r) continue;
        // The three rows that read carry a count of 3, one of them as 3.0, so one constant serves
        // them.
        EXPECT_EQ(r->data->count, 3) << c.what;
        // A list that is not there and an empty one are counted alike here, as 0 rows.
        EXPECT_EQ(r->data->list ? r->data->list->size() : 0, c.rows) << c.what;
    }
    // The all-zero date is shown as a dash, but an empty text stays empty and does not become one.
    EXPECT_EQ(saveLiquorDateText(u"0000-00-00"_s), u"-"_s);
    EXPECT_EQ(saveLiquorDateText(u""_s), u""_s);
    EXPECT_EQ(saveLiquorDateText(u"2030-01-01"_s), u"2030-01-01"_s);
}

TEST_F(SaveLiquorApiTest, small_rules_mask_clamp_and_name_tables) {
    struct Mask {
        QString mobile, shown;
    };
    // Three leading characters, four stars, then what follows the seventh character: 13800001234
    // keeps 1234 at the end, 1380000 has nothing left to add. Shorter input still gets its four
    // stars, and an empty number shows the stars alone.
    for (const Mask& m : {Mask{u"13800001234"_s, u"138****1234"_s}, Mask{u"1380000"_s, u"138****"_s},
                          Mask{u"138"_s, u"138****"_s}, Mask{u""_s, u"****"_s}})
        EXPECT_EQ(saveLiquorMaskedMobile(m.mobile), m.shown) << m.mobile.toStdString();
    struct Qty {
        QString text;
        qint64 max, value;
    };
    // Reading stops at the first character that is no digit, so 3x9 gives 3 and abc gives 0. The
    // thirty nines do not fit in a qint64 and must still end at the maximum, 9999, not wrap round.
    // With a maximum of 0 the result is 0 whatever is typed.
    for (const Qty& q : {Qty{u"12"_s, 5, 5}, Qty{u""_s, 5, 0}, Qty{u"abc"_s, 5, 0}, Qty{u"3x9"_s, 5, 3},
                         Qty{u"999999999999999999999999999999"_s, 9999, 9999}, Qty{u"2"_s, 0, 0}})
        EXPECT_EQ(saveLiquorClampedQty(q.text, q.max), q.value) << q.text.toStdString();
    // Floor 0 drops the floor part and its separator; floor 2 puts them in front of the area and
    // table.
    EXPECT_EQ(saveLiquorDeskText(0, u"Hall"_s, u"8"_s), u"Hall 8桌"_s);
    EXPECT_EQ(saveLiquorDeskText(2, u"Hall"_s, u"8"_s), u"2楼 | Hall 8桌"_s);
    // The locale lives in a process-wide instance, so it is set back to Chinese below. The check
    // between them is an EXPECT, which lets the test go on to that line even when it fails.
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(saveLiquorDeskText(2, u"Hall"_s, u"8"_s), u"F2 | Hall T8"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(SaveLiquorApiTest, a_late_page_of_an_older_filter_never_replaces_the_new_one) {
    // Answers one request and does so 300 ms late, so the first fetch gets it and the fetch
    // started by the filter falls to the quick rule added next.
    backend.addRule({.path = kListPath, .body = liquorEnvelope(Json::object({{"count", 25}, {"list", Json::array({liquorRow(1), liquorRow(2)})}})),
                     .delay = std::chrono::milliseconds(300), .times = 1});
    backend.addRule({.path = kListPath, .body = liquorEnvelope(Json::object({{"count", 1}, {"list", Json::array({liquorRow(7)})}}))});
    backend.addRule({.path = kDetailPath, .body = liquorEnvelope(liquorDetail(7, Json::array({liquorGoods(3, 2)})))});
    SaveLiquorOrderListReqRp req;
    SaveLiquorDetailRp detail;
    // The list works on the filter and the detail through pointers, so both are declared before it
    // and outlive it.
    SaveLiquorOrderListRp list(&req, &detail);
    list.reFetch();
    // No fetch is called here: changing the filter is itself what makes the list ask for page 1
    // again, while the first request is still waiting.
    req.set(u"orderNo"_s, u"SL7"_s);
    // The detail showing order 7 means the new list has arrived and selected its first row.
    ASSERT_TRUE(test::waitFor([&] { return detail.id() == 7; }));
    // 400 ms is longer than the slow rule's 300 ms, so the old page has come in before the checks.
    // Without this wait they would pass before it could do any harm.
    test::spin(std::chrono::milliseconds(400));
    ASSERT_EQ(list.state().size(), 1);
    EXPECT_EQ(list.state().first().id, 7) << "the slow first page was dropped";
    // One row of a count of 1 leaves nothing to load; the dropped page's count of 25 would have
    // said otherwise.
    EXPECT_FALSE(list.hasMore());
}

TEST_F(SaveLiquorApiTest, a_failed_detail_keeps_the_id_of_the_lines_shown_and_one_operation_runs_at_a_time) {
    // The reply depends on the id asked for: order 2 is refused with code 500, any other id is
    // answered with order 1.
    backend.addRule({.path = kDetailPath, .respond = [](const fixture::RecordedRequest& r) {
                         if (r.queryValue(u"id") == u"2"_s) return fixture::FixtureReply{.body = Json::object({{"code", 500}, {"msg", "down"}})};
                         return fixture::FixtureReply{.body = liquorEnvelope(liquorDetail(1, Json::array({liquorGoods(3, 2)})))};
                     }});
    backend.addRule({.path = SaveLiquorApi::kBase + u"getLiquor"_s, .body = liquorEnvelope(Json()), .delay = std::chrono::milliseconds(100)});
    SaveLiquorDetailRp detail;
    EXPECT_TRUE(await(detail.fetch(1)));
    EXPECT_FALSE(await(detail.fetch(2)));
    EXPECT_EQ(detail.id(), 1) << "the id goes with the lines shown";
    ASSERT_EQ(detail.operateGoods().size(), 1);
    // An operation starts from nothing chosen: the quantity is 0 although the line was stored with
    // 6 and has 2 left, and the postpone date starts at the line's own expiry date.
    EXPECT_EQ(detail.operateGoods().first().num, 0);
    EXPECT_EQ(detail.operateGoods().first().postponeDate, u"2030-01-01"_s);
    // Both operations are started without returning to the event loop, and the take-out's answer
    // is held back 100 ms, so the postponement meets one already running.
    auto first = detail.saveLiquorGetLiquor({.orderId = detail.id()});
    auto second = detail.saveLiquorPostpone({.orderId = detail.id()});
    EXPECT_FALSE(await(second)) << "refused while the take-out runs";
    auto r = await(first);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->taken());
    // The detail is read again as part of the operation, so the requests are counted once
    // operating() has gone back to false.
    ASSERT_TRUE(test::waitFor([&] { return !detail.operating(); }));
    EXPECT_EQ(backend.requestsTo(QString(SaveLiquorApi::kBase + u"postpone"_s)).size(), 0);
    // Three detail requests: order 1, the refused order 2, and the reload after the take-out.
    EXPECT_EQ(backend.requestsTo(kDetailPath).size(), 3) << "the detail came again after the take-out";
    EXPECT_TRUE(nav.toasts.contains(u"操作成功"_s));
}

// The guard sits in the request holder itself: the second fetch resolves as busy without reaching
// the back-end, while the first goes on to saved.
TEST_F(SaveLiquorApiTest, a_deposit_confirmed_twice_is_sent_once) {
    backend.addRule({.path = kListPath, .body = liquorEnvelope(Json::object({{"count", 0}, {"list", Json::array()}}))});
    backend.addRule({.path = SaveLiquorApi::kBase + u"addOrder"_s, .body = liquorEnvelope(Json()), .delay = std::chrono::milliseconds(100)});
    SaveLiquorOrderSaveReq req;
    auto a = req.fetch(9, u"13800000009"_s);
    auto b = req.fetch(9, u"13800000009"_s);
    // The second call is awaited first; its refusal comes while the first is still held by the 100
    // ms delay.
    EXPECT_EQ(await(b), SaveLiquorDepositSent::busy);
    EXPECT_EQ(await(a), SaveLiquorDepositSent::saved);
    EXPECT_EQ(backend.requestsTo(QString(SaveLiquorApi::kBase + u"addOrder"_s)).size(), 1);
}
