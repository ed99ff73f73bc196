// The reservation page's notifiers against the fixture back-end: paging by
// count, the newest query winning over a load under way, the detail's
// guards and refresh after an operation, the desks' bookings by the form's
// time, and the deposit refund's two roads.
#include "api_test_support.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "pages/reserve/state/reserve_list_state.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kBase = u"/api/application/v1/reserveDesk/"_s;
const QString kListPath = u"/api/application/v1/reserveDesk/reserve-desk-order-list"_s;

Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

Json row(qint64 id) {
    return Json::object({{"area", "大厅"}, {"clientTypeText", "收银"}, {"contact", "王先生"}, {"createTime", ""},
                         {"id", id}, {"memberId", 0}, {"memberMobile", ""}, {"memberNickname", ""},
                         {"mobile", "13800000000"}, {"reserveTime", "2024-05-01 18:30"}, {"seats", 4}, {"status", 10},
                         {"storeName", ""}, {"deskName", "A1"}, {"existGoods", false}});
}

// A page of `count` bookings in all, answering the page asked for.
fixture::FixtureReply pageOf(const fixture::RecordedRequest& r, qint64 count) {
    const Json body = Json::parse(r.body) ? *Json::parse(r.body) : Json::object({});
    const qint64 page = body[u"page"].toInt();
    const qint64 size = body[u"pageSize"].toInt();
    Json list = Json::array({});
    for (qint64 i = (page - 1) * size; i < std::min(count, page * size); ++i) list.append(row(i + 1));
    return fixture::FixtureReply{.body = envelope(Json::object({{"count", count}, {"deskCount", 0}, {"list", list}}))};
}

class ReserveStateTest : public test::ApiTest {
protected:
    void SetUp() override {
        test::ApiTest::SetUp();
        ReserveDeskOrderDetailRp booking;
        booking.id = 1;
        booking.status = 10;
        booking.remark = u"靠窗"_s;
        booking.defaultRemark = {u"生日"_s, u"安静"_s};
        backend.addRule({.path = kBase + u"reserve-desk-order-detail"_s, .body = envelope(booking.toJson())});
        backend.addRule({.path = kBase + u"reserveDeskStoreDeskOrderGoodsGetNew"_s,
                         .body = envelope(Json::object({}))});
    }
    QObject page;
    ProviderScope outer;
};

}  // namespace

TEST_F(ReserveStateTest, pages_follow_the_count_and_stop_at_its_end) {
    struct Case {
        qint64 count;
        int pagesLoaded;
    };
    for (const Case& c : {Case{25, 3}, Case{10, 1}, Case{0, 1}}) {
        backend.clearRequests();
        backend.addRule({.path = kListPath,
                         .respond = [n = c.count](const fixture::RecordedRequest& r) { return pageOf(r, n); }});
        QObject host;
        ProviderScope* scope = reservePageScope(&outer, &host, QDate(2024, 5, 1));
        ReserveDeskListRp* list = scope->read(reserveDeskListRpProvider);
        EXPECT_TRUE(await(list->reFetch()));
        for (int i = 0; i < 5; ++i) {
            list->scrolled(1000, 1100);  // within 120 px of the end
            ASSERT_TRUE(test::waitFor([&] { return !list->loading(); }));
        }
        EXPECT_EQ(backend.requestsTo(kListPath).size(), c.pagesLoaded) << c.count;
        EXPECT_EQ(list->state().size(), c.count);
        EXPECT_FALSE(list->hasMore);
        EXPECT_EQ(list->total, c.count);
        // The first booking is shown; none clears the detail.
        ReserveDeskDetailRp* detail = scope->read(reserveDeskDetailRpProvider);
        ASSERT_TRUE(test::waitFor([&] { return !detail->loading(); }));
        EXPECT_EQ(detail->orderId, c.count ? 1 : 0) << c.count;
    }
}

TEST_F(ReserveStateTest, a_new_query_during_a_load_wins_over_the_old_answer) {
    // The first window answers late with its rows; the phone search answers at once with one row.
    // The last rule added answers first.
    backend.addRule({.path = kListPath,
                     .respond = [](const fixture::RecordedRequest& r) { return pageOf(r, 1); }});
    backend.addRule({.path = kListPath, .delay = 400ms, .times = 1,
                     .respond = [](const fixture::RecordedRequest& r) { return pageOf(r, 5); }});
    ProviderScope* scope = reservePageScope(&outer, &page, QDate(2024, 5, 1));
    ReserveDeskListRp* list = scope->read(reserveDeskListRpProvider);
    ReserveDeskListReqRp* req = scope->read(reserveDeskListReqRpProvider);
    Future<bool> old = list->reFetch();
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kListPath).size() == 1; }));
    req->set(u"mobile"_s, u"0000"_s);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kListPath).size() == 2; }));
    EXPECT_TRUE(backend.requestsTo(kListPath).last().body.contains("\"mobile\":\"0000\""));
    ASSERT_TRUE(test::waitFor([&] { return list->state().size() == 1; }));
    // The late answer of the old window comes and changes nothing.
    EXPECT_FALSE(await(old));
    EXPECT_EQ(list->state().size(), 1);
    EXPECT_EQ(list->total, 1);
    EXPECT_FALSE(list->loading());
}
