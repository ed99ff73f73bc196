// The reservation calls against the fixture back-end: each path as written,
// its method and body, and the readers' edge cases (absent lists, integers
// as decimals and decimals as integers, the settings' required lists).
#include "api_test_support.h"
#include "model_fixtures.h"
#include "pages/reserve/api/reserve_api.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// The tests run on what the base fixture gives them: `backend` answers by path and keeps the
// requests, `last()` is the newest of these, `nav` collects the toasts and `await` waits for a
// call's outcome.
class ReserveApiTest : public test::ApiTest {};

// A success answer: code 0 with the record under `data`. The refusals of the first test carry code
// 7 and no `data`.
Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

const QString kBase = u"/api/application/v1/reserveDesk/"_s;

}  // namespace

// Each call is answered with a refusal, so no record has to be made up for it: what counts here is
// the request as sent and how the refusal comes back to the caller.
TEST_F(ReserveApiTest, each_call_goes_to_its_path_with_its_method_and_body) {
    ReserveDeskOrderListReq list;
    list.startTime = u"2024-05-01 00:00:00"_s;
    list.endTime = u"2024-05-07 23:59:59"_s;
    list.storeId = 12;
    // Set so that the expected body can show it is left out, while `timeText` and `week`, set
    // next, do travel.
    list.timeSpan = QList<QDateTime>{QDateTime(QDate(2024, 5, 1), QTime(9, 0))};
    list.timeText = u"05-01 周三"_s;
    list.week = u"周三"_s;
    ReserveDeskOrderCreateReq create;
    create.contact = u"王"_s;
    create.mobile = u"13800000000"_s;
    create.reserveTime = u"2024-05-01"_s;
    // The day "2024-05-01" and this slot "18:30" must leave as one text, "2024-05-01 18:30:00".
    create.time = u"18:30"_s;
    create.timeSpan = QList<QDateTime>{QDateTime(QDate(2024, 5, 1), QTime(0, 0))};
    create.seats = 4;
    create.deskId = 3;
    create.deposit = 50;
    // The calls answer with different records; cut down to the outcome's code they share one type,
    // which lets `Case::call` hold any of them.
    auto codeOf = [](auto future) {
        return future.map([](const auto& r) { return test::outcomeCode(r); });
    };
    struct Case {
        QString action;
        QByteArray method;
        QString query;
        QByteArray body;
        // Held back as a function so the request goes out inside the loop, once its rule is in
        // place. The lambdas refer to `list`, `create` and `api`, which outlive the loop.
        std::function<Future<std::optional<qint64>>()> call;
    };
    const ReserveApi api;
    const Case cases[] = {
        {u"reserve-desk-order-list"_s, "POST", {},
         R"({"endTime":"2024-05-07 23:59:59","page":1,"pageSize":10,"startTime":"2024-05-01 00:00:00","status":-99,)"
         R"("storeId":12,"mobile":"","timeText":"05-01 周三","week":"周三"})",
         [&] { return codeOf(api.reserveDeskOrderListGet(list)); }},
        {u"reserveDeskOrderListDate"_s, "GET", {}, "", [&] { return codeOf(api.reserveDeskOrderListDate()); }},
        {u"reserve-desk-order-detail"_s, "GET", u"id=9"_s, "", [&] { return codeOf(api.reserveDeskOrderListDetail(9)); }},
        {u"reserveDeskStoreDeskOrderGoodsGetNew"_s, "POST", {}, R"({"orderId":9})",
         [&] { return codeOf(api.reserveDeskStoreDeskOrderGoodsGetNew(9)); }},
        {u"reserve-desk-order-confirm"_s, "POST", {}, R"({})",
         [&] { return codeOf(api.reserveDeskOrderConfirm(Json::object({}))); }},
        {u"reserve-desk-order-confirm"_s, "POST", {}, R"({"reserveTime":"2024-05-01 18:30:00"})",
         [&] { return codeOf(api.reserveDeskOrderConfirm(Json::object({{"reserveTime", "2024-05-01 18:30:00"}}))); }},
        // The slot is folded into the day with seconds; time and timeSpan stay home.
        {u"reserve-desk-order-create"_s, "POST", {},
         R"({"areaId":-1,"areaName":null,"contact":"王","defaultRemark":null,"id":0,"orderId":0,"mobile":"13800000000",)"
         R"("remark":"","reserveTime":"2024-05-01 18:30:00","seats":4,"sex":1,"deskId":3,"deskName":null,"deposit":50.0})",
         [&] { return codeOf(api.reserveDeskOrderCreate(create)); }},
        {u"reserve-desk-order-finish"_s, "POST", {}, R"({"orderId":9,"finishType":1})",
         [&] { return codeOf(api.reserveDeskOrderFinish(9, 1)); }},
        {u"reserve-desk-order-cancel"_s, "POST", {}, R"({"orderId":9})", [&] { return codeOf(api.reserveDeskOrderCancel(9)); }},
        {u"reserve-desk-order-refund"_s, "POST", {}, R"({"orderId":9})", [&] { return codeOf(api.reserveDeskOrderRefund(9)); }},
        // The desks' bookings take the slot without seconds, or "" without one.
        {u"reserveDeskStoreDeskList"_s, "POST", {}, R"({"deskId":[1,2],"reserveTime":"2024-05-01 18:30"})",
         [&] { return codeOf(api.reserveDeskStoreDeskListGet({1, 2}, u"2024-05-01 18:30"_s)); }},
        {u"reserveDeskStoreDeskList"_s, "POST", {}, R"({"deskId":[],"reserveTime":""})",
         [&] { return codeOf(api.reserveDeskStoreDeskListGet({}, {})); }},
    };
    for (const Case& c : cases) {
        // Requests and toasts start from nothing in each round, so that the count of one and the
        // single toast below belong to this case.
        backend.clearRequests();
        backend.addRule({.path = kBase + c.action, .body = Json::object({{"code", 7}, {"msg", "refused"}})});
        nav.toasts.clear();
        EXPECT_EQ(await(c.call()), 7) << c.action.toStdString();
        // An assertion, not an expectation: `last()` below needs a request to look at.
        ASSERT_EQ(backend.requests().size(), 1);
        EXPECT_EQ(last().method, c.method) << c.action.toStdString();
        EXPECT_EQ(last().path, kBase + c.action);
        EXPECT_EQ(last().query.toStdString(), c.query.toStdString());
        EXPECT_EQ(last().body.toStdString(), c.body.toStdString()) << c.action.toStdString();
        // The user sees the code in brackets before the back-end's own message: code 7 and
        // "refused" give "[7] refused".
        EXPECT_EQ(nav.toasts, QStringList{u"[7] refused"_s});
    }
}

TEST_F(ReserveApiTest, readers_take_absent_lists_and_number_kinds_as_the_records_say) {
    const ReserveApi api;
    // A page without its list reads, with no list.
    backend.addRule({.path = kBase + u"reserve-desk-order-list"_s,
                     .body = envelope(Json::object({{"count", 0}, {"deskCount", 0}}))});
    auto page = await(api.reserveDeskOrderListGet({}));
    // The outcome and then its data are asserted before the line that reads through both pointers.
    ASSERT_TRUE(page.taken());
    ASSERT_TRUE(page.taken()->data);
    EXPECT_FALSE(page.taken()->data->list.has_value());

    // Decimals take integers, integers cut decimals; a booking without one of its keys is refused.
    Json booking = test::loadFixture("ReserveDeskOrderDetailRp");
    // An integer field cuts toward zero, so 3.7 must read as 3 and not 4. The deposit goes the
    // other way: the integer 50 must fill a double.
    booking.set(u"id"_s, 3.7);
    booking.set(u"deposit"_s, 50);
    backend.addRule({.path = kBase + u"reserve-desk-order-detail"_s, .body = envelope(booking)});
    auto detail = await(api.reserveDeskOrderListDetail(3));
    ASSERT_TRUE(detail.taken());
    ASSERT_TRUE(detail.taken()->data);
    EXPECT_EQ(detail.taken()->data->id, 3);
    EXPECT_DOUBLE_EQ(detail.taken()->data->deposit, 50.0);
    booking.remove(u"remark"_s);
    // The whole booking's rule has the same path; it goes first, so that only the shortened
    // booking can answer.
    backend.clearRules();
    backend.addRule({.path = kBase + u"reserve-desk-order-detail"_s, .body = envelope(booking)});
    // An answer that cannot be read counts as an unknown outcome, not as a refusal: the call
    // reached the back-end, but what it did cannot be told.
    EXPECT_TRUE(await(api.reserveDeskOrderListDetail(3)).unknown()) << "a booking without its remark";

    // The booking settings need their areas and slots; the quick remarks may be absent.
    const Json area = Json::object({{"deskNum", 0}, {"id", 1}, {"image", ""}, {"maxSeats", 8}, {"minSeats", 2}, {"name", "大厅"}});
    const Json segment = Json::object({{"date", "2024-05-01"}, {"time", Json::array({"18:30"})}, {"week", "周三"}});
    // No `defaultRemark` is set here, which is why the cases that read expect it without a value.
    // `areaList` and `reserveTimeSegment` are plain lists in the record, so dropping either makes
    // the reading fail.
    Json settings = Json::object({{"areaList", Json::array({area})}, {"backgroundImage", ""}, {"distance", ""}, {"notice", ""},
                                  {"reserveTimeSegment", Json::array({segment})}, {"reserveTimeType", 1}, {"id", 5},
                                  {"checkstandReserve", 2}});
    struct Case {
        const char* what;
        const char* drop;
        bool reads;
    };
    for (const Case& c : {Case{"whole", "", true}, Case{"no quick remarks", "defaultRemark", true},
                          Case{"no areas", "areaList", false}, Case{"no slots", "reserveTimeSegment", false}}) {
        Json data = settings;
        // An empty `drop` leaves the settings whole.
        if (*c.drop) data.remove(QString::fromLatin1(c.drop));
        backend.clearRules();
        backend.addRule({.path = kBase + u"reserve-desk-order-confirm"_s, .body = envelope(data)});
        auto r = await(api.reserveDeskOrderConfirm({}));
        EXPECT_EQ(r.taken() != nullptr, c.reads) << c.what;
        // The cases that must fail have no record to look into; for them the comparison above is
        // the whole test.
        if (const auto* a = r.taken(); a && a->data) {
            EXPECT_FALSE(a->data->defaultRemark.has_value()) << c.what;
            EXPECT_EQ(a->data->checkstandReserve, 2);
        }
    }
}
