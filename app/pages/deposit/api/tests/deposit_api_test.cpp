// The deposit calls against the fixture back-end: the queries and the body as
// they reach it, and the strict reading of the answers (every key of a row
// required, only the details' totals optional).
#include "api_test_support.h"
#include "pages/deposit/api/deposit_api.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

class DepositApiTest : public test::ApiTest {};

// Code 0 marks the answer as accepted, so whether a case reads depends on its data alone.
Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// Holds all eleven keys of DepositSummaryItem, so a case breaks only what it changes itself. The
// store id is written as 12.0 on purpose, to prove that a whole number in decimal form still fills
// an integer field. The totals use the same row with an empty date.
Json summaryRow(const char* date) {
    return Json::object({{"availablePrice", 12.5}, {"consumePrice", 30}, {"date", date}, {"depositCount", 3},
                         {"organizationName", "总部"}, {"payPrice", 100}, {"refundPrice", 57.5},
                         {"settlementPrice", 30}, {"storeCode", "S01"}, {"storeId", 12.0}, {"storeName", "一店"}});
}

// Builds a complete DepositDetailsItem by kind of value: 5 amounts, 24 texts, 9 integers and the
// id make its 39 keys. A new required member must be added to the matching list here, or the cases
// expected to read will fail. Only the id differs between rows, which lets a test tell them apart.
Json detailRow(qint64 id) {
    Json::Object o;
    for (const char* key : {"availablePrice", "consumePrice", "payPrice", "refundPrice", "settlementPrice"})
        o.emplace_back(QString::fromLatin1(key), Json(1.5));
    for (const char* key : {"consumeTime", "contact", "contactMobile", "date", "depositTypeText", "linkOrderNo",
                            "memberMobile", "memberName", "orderChannelText", "orderNo", "organizationName", "payTime",
                            "payTypeText", "refundOrderChannelText", "refundTime", "refundUserMobile", "refundUserName",
                            "remark", "stateText", "storeCode", "storeName", "tradeNo", "userMobile", "userName"})
        o.emplace_back(QString::fromLatin1(key), Json(u"x"_s));
    for (const char* key : {"depositOrderId", "depositType", "orderChannel", "payType", "refundOrderChannel",
                            "refundUserId", "state", "storeId", "userId"})
        o.emplace_back(QString::fromLatin1(key), Json(qint64(1)));
    o.emplace_back(u"id"_s, Json(id));
    return Json(std::move(o));
}

const QDateTime kNoon(QDate(2024, 5, 1), QTime(12, 0));

}  // namespace

TEST_F(DepositApiTest, each_call_goes_to_its_path_as_written_with_its_query_or_body) {
    // Refusing every call with code 7 spares the test a valid answer for each type and exercises
    // the toast as well. The refund posts to the path held in its StoreChange, not to kRefundPath,
    // so its rule matches only while both spell the same path.
    for (const QString& path : {DepositApi::kSummaryPath, DepositApi::kDetailsPath, DepositApi::kRefundPath})
        backend.addRule({.path = path, .body = Json::object({{"code", 7}, {"msg", "refused"}})});
    DepositSummaryReq summary{.time = {u"2024-05-01"_s, u"2024-05-01"_s}, .timeSpan = {kNoon, kNoon}};
    DepositDetailsReq details{.time = {u"2024-05-01"_s, u"2024-05-02"_s}, .timeSpan = {kNoon, kNoon.addDays(1)},
                              .storeId = 12, .contactMobile = u"1234"_s};
    // The date-time travels without a zone offset, with milliseconds, and with its colons
    // percent-encoded. A list repeats its key once per element, so this piece appears twice for
    // the summary.
    const QString span = u"timeSpan=2024-05-01T12%3A00%3A00.000"_s;
    struct Case {
        QString path;
        QByteArray method;
        QString query;
        QByteArray body;
        std::function<Future<std::optional<qint64>>()> call;
    };
    // Folds the three outcomes into one comparable value: a refusal gives its code, a taken answer
    // 0, and an unknown one nothing. Expecting 7 therefore rules out both a success and a lost
    // answer. The lambda is generic because the calls return different answer types.
    auto codeOf = [](auto future) {
        return future.map([](const auto& r) {
            if (const Refusal* no = r.refusal()) return std::optional<qint64>(no->code);
            return r.taken() ? std::optional<qint64>(0) : std::nullopt;
        });
    };
    const DepositApi api;
    const Case cases[] = {
        // No type chosen: the summary sends the type, organisation and store as bare keys.
        {u"/api/brand/v1/finance/deposit-bill-summary"_s, "GET",
         u"time=2024-05-01&time=2024-05-01&"_s + span + u"&"_s + span +
             u"&depositType&dimension=1&institutionId&page=1&pageSize=20&storeId"_s,
         "", [&] { return codeOf(api.summaryGet(summary)); }},
        {u"/api/brand/v1/finance/deposit-bill-list"_s, "GET",
         u"time=2024-05-01&time=2024-05-02&"_s + span + u"&timeSpan=2024-05-02T12%3A00%3A00.000"_s +
             u"&timeType=1&depositType=-1&state=-1&orderNo=&linkOrderNo=&payType=-1&institutionId&page=1&pageSize=20"
             u"&storeId=12&contactMobile=1234"_s,
         "", [&] { return codeOf(api.detailsGet(details)); }},
        {u"api/store/v1/deposit/refund"_s, "POST", {}, R"({"orderId":88,"needPrint":0})",
         [&] { return codeOf(api.refund({.orderId = 88, .needPrint = 0})); }},
        {u"api/store/v1/deposit/refund"_s, "POST", {}, R"({"orderId":88,"needPrint":1})",
         [&] { return codeOf(api.refund({.orderId = 88, .needPrint = 1})); }},
    };
    for (const Case& c : cases) {
        // Both refund cases share a path and all cases share the fixture, so requests and toasts
        // are emptied before each call; otherwise the count of one and the single toast would
        // include earlier cases.
        backend.clearRequests();
        nav.toasts.clear();
        EXPECT_EQ(await(c.call()), 7) << c.path.toStdString();
        // Stops here unless exactly one request arrived, since the checks below read the last one.
        ASSERT_EQ(backend.requests().size(), 1);
        EXPECT_EQ(last().method, c.method);
        // Both sides are normalized because the paths differ in form: the two queries start with a
        // slash and the refund does not.
        EXPECT_EQ(fixture::normalizedPath(last().path), fixture::normalizedPath(c.path));
        EXPECT_EQ(last().query.toStdString(), c.query.toStdString());
        EXPECT_EQ(last().body.toStdString(), c.body.toStdString());
        EXPECT_EQ(nav.toasts, QStringList{u"[7] refused"_s}) << "the client shows the refusal";
    }
}

TEST_F(DepositApiTest, answers_are_read_strictly_with_only_the_details_totals_optional) {
    struct Case {
        const char* what;
        bool summary;
        Json data;
        bool reads;
    };
    // The count of 45 beside a single row shows that it is read as sent and not checked against
    // the length of the list.
    Json summaryOk = Json::object({{"count", 45}, {"list", Json::array({summaryRow("2024-05-01")})},
                                   {"totalData", summaryRow("")}});
    Json summaryNoTotals = Json::object({{"count", 45}, {"list", Json::array({summaryRow("2024-05-01")})}});
    // Works on a copy, because summaryOk itself must stay whole for the first case.
    Json summaryNullKey = summaryOk;
    // A null in a required key fails the answer just as a missing key does.
    summaryNullKey.find(u"list")->toArray()[0].set(u"storeName"_s, Json());
    Json detailsNoTotals = Json::object({{"count", 2}, {"list", Json::array({detailRow(1), detailRow(2)})}});
    Json detailsNullTotals = detailsNoTotals;
    // For the optional totals, null and an absent key both read as no value.
    detailsNullTotals.set(u"totalData"_s, Json());
    Json detailsMissingKey = detailsNoTotals;
    // Only the second row is damaged, which shows that one bad row costs the whole answer and is
    // not skipped.
    detailsMissingKey.find(u"list")->toArray()[1].remove(u"availablePrice");
    Json detailsTextAmount = detailsNoTotals;
    // An amount sent as the text "1.5" is not converted to a number.
    detailsTextAmount.find(u"list")->toArray()[0].set(u"payPrice"_s, Json(u"1.5"_s));
    const Case cases[] = {
        {"summary", true, summaryOk, true},
        {"summary without totals", true, summaryNoTotals, false},
        {"summary row with a null", true, summaryNullKey, false},
        {"details without totals", false, detailsNoTotals, true},
        {"details with null totals", false, detailsNullTotals, true},
        {"details row missing a key", false, detailsMissingKey, false},
        {"details amount as text", false, detailsTextAmount, false},
    };
    const DepositApi api;
    for (const Case& c : cases) {
        // Cases of the same kind share a path, so the previous rule is dropped before the new
        // answer is set.
        backend.clearRules();
        backend.addRule({.path = c.summary ? DepositApi::kSummaryPath : DepositApi::kDetailsPath, .body = envelope(c.data)});
        if (c.summary) {
            // A default request will do, as the rule matches by path and only the answer matters
            // here.
            auto outcome = await(api.summaryGet({}));
            // The outcome stays in a named variable because the pointer taken from it is used in
            // the checks below.
            const auto* r = outcome.taken();
            // A null pointer means the answer was not taken, which is what the strict cases
            // expect; their field checks are then skipped.
            ASSERT_EQ(r != nullptr, c.reads) << c.what;
            if (r) {
                ASSERT_TRUE(r->data);
                EXPECT_EQ(r->data->count, 45);
                EXPECT_EQ(r->data->list.at(0).storeId, 12) << "12.0 reads as 12";
                EXPECT_EQ(r->data->list.at(0).availablePrice, 12.5);
            }
        } else {
            auto outcome = await(api.detailsGet({}));
            const auto* r = outcome.taken();
            ASSERT_EQ(r != nullptr, c.reads) << c.what;
            if (r) {
                ASSERT_TRUE(r->data);
                EXPECT_EQ(r->data->list.size(), 2);
                // Holds for both readable details cases, the one without the key and the one with
                // null.
                EXPECT_FALSE(r->data->totalData);
                EXPECT_EQ(r->data->list.at(1).id, 2);
            }
        }
    }
}
