/*
 * Builds the JSON answers of the meal screen and the order detail, serves them from the fixture
 * back-end and reads back what was requested. Rows go into a list, the list into an envelope, and
 * the envelope into a rule for one path. The detail builders start from a saved answer on disk and
 * overwrite only some of its fields. The test class puts its own clock, timers and push client
 * into the scope, so a test sets `now` and calls runDelayed() instead of waiting out a delay. The
 * accessors read through the scope and need it alive.
 */
#pragma once
// What the order-calling tests share: the fixture back-end with a meal-screen
// list that answers the page asked for, a real push client on a mosquitto
// broker of the test's own, the scope with a fixed day and a manual timer
// source, and the rows of a calling order.
#include "pages/order_calling/state/order_calling_state.h"
#include "request/api/tests/api_test_support.h"
#include "services/mqtt/tests/mosquitto_broker.h"
#include "services/mqtt/tests/mqtt_test_support.h"
#include "services/printer/kelo_printer_manager.h"

#include <QFile>
#include <QUrlQuery>

#include <memory>

namespace kelo::test {

inline const QString kCallingListPath = QStringLiteral("api/application/v1/mealScreen/orderList");
inline const QString kCallingFinishPath = QStringLiteral("api/application/v1/mealScreen/mealScreenOneClickFinish");
inline const QString kCallingRepeatPath = QStringLiteral("api/application/v1/mealScreen/mealScreenCallAgain");
inline const QString kOrderDetailPath = QStringLiteral("api/order/v1/order/detail");

// 2026-03-05 09:04:07, local time.
inline QDateTime callingNow() { return QDateTime(QDate(2026, 3, 5), QTime(9, 4, 7)); }

// One calling order as the meal screen lists it.
inline Json callingRow(qint64 id, qint64 status = 20, qint64 orderType = 0, qint64 takeType = 0,
                       const QString& payTimestamp = QStringLiteral("1772672400"), qint64 source = 0) {
    // A non-zero `takeType` is what fills `bookTime`; otherwise it is the empty string. The code
    // pads the id to three digits, so id 3 gives A003, while the order number just appends the id
    // and grows with it.
    return Json::object({{"bookTime", takeType ? "2026-03-05 18:30" : ""},
                         {"code", QStringLiteral("A%1").arg(id, 3, 10, QLatin1Char('0'))},
                         {"createTime", "2026-03-05 08:40:00"},
                         {"goodsTotal", 2},
                         {"id", id},
                         {"mobile", "13800000000"},
                         {"orderChannel", 1},
                         {"orderNo", QStringLiteral("2026030508400000%1").arg(id)},
                         {"orderType", orderType},
                         {"payTimestamp", payTimestamp},
                         {"status", status},
                         {"takeType", takeType},
                         {"vazovevSource", source}});
}

// The board of `rows` with counts; `count` defaults to the rows' number.
inline Json callingList(const Json::Array& rows, qint64 count = -1, qint64 wait = 1, qint64 making = 2, qint64 ready = 3) {
    // Apart from `count`, the numbers do not follow from `rows`: nine rows still say 1 waiting, 2
    // making and 3 ready unless told otherwise. The page tests expect totals worked out from these
    // constants.
    return Json::object({{"count", count < 0 ? qint64(rows.size()) : count},
                         {"eatinCount", 4},
                         {"thirdTakeoutCount", 1},
                         {"finishCount", 6},
                         {"list", Json(rows)},
                         {"makingCount", making},
                         {"makingOrderGoodsNum", 7},
                         {"makingOrderId", Json::array({11, 12})},
                         {"makingOrderNum", 2},
                         {"selffetchCount", 3},
                         {"sendingCount", 1},
                         {"takeoutCount", 2},
                         {"waitOrderCount", wait},
                         {"waitSendCount", ready}});
}

// The board's mix: every status, a booked order, platform orders.
inline Json::Array callingMix() {
    return {callingRow(1, 10, 0), callingRow(2, 20, 2), callingRow(3, 30, 0, 1), callingRow(4, 30, 1),
            callingRow(5, 35, 5), callingRow(6, 40, 6), callingRow(7, 20, 1, 0, QStringLiteral("1772672400"), 9),
            callingRow(8, 10, 2, 0, QString(), 10), callingRow(9, 30, 3, 0, QStringLiteral("abc"), 31)};
}

inline Json envelope(Json data, qint64 code = 0) {
    Json out = Json::object({{"code", code}, {"msg", code == 0 ? "ok" : "后端拒绝"}});
    // Null data leaves the key out altogether, which is how answerPost() replies and how
    // serveList() refuses.
    if (!data.isNull()) out.set(QStringLiteral("data"), std::move(data));
    return out;
}

// `base` with `keys` set (added or replaced in place).
inline Json withKeys(Json base, std::initializer_list<Json::Member> keys) {
    for (const auto& [k, v] : keys) base.set(k, v);
    return base;
}

// A full order detail of the order records' golden answer, with the fields
// the calling drawer shows set; `goods` lines are made from its first line.
inline Json callingDetail(qint64 id, qint64 state, qint64 orderType, qint64 channel, const QString& mobile,
                          const std::vector<Json>& goods) {
    QFile file(QStringLiteral(KELO_ORDER_FIXTURES "/OrderDetailInterface.json"));
    if (!file.open(QIODevice::ReadOnly)) return Json();
    Json answer = Json::parse(file.readAll()).value();
    Json data = answer[u"data"];
    // The member object is changed on its own first, since setting `memberInfo` below replaces it
    // as a whole; this way the other fields of the saved member survive.
    Json member = withKeys(data[u"memberInfo"], {{"nickname", "小王"}, {"mobile", mobile}});
    Json::Array lines(goods.begin(), goods.end());
    // The order number has one zero more than the one callingRow() makes: for id 3 it is
    // 202603050840000003 here and 20260305084000003 there. A test can thus tell which of the two
    // answers a screen took it from.
    data = withKeys(data, {{"id", id}, {"code", QStringLiteral("A%1").arg(id, 3, 10, QLatin1Char('0'))},
                           {"orderNo", QStringLiteral("20260305084000000%1").arg(id)}, {"orderType", orderType},
                           {"orderChannel", channel}, {"state", state}, {"createTime", "2026-03-05 08:40:00"},
                           {"memberInfo", member}, {"goods", Json(lines)}});
    answer.set(QStringLiteral("data"), data);
    return answer;
}

// One goods line of that detail.
inline Json callingGoods(const char* name, qint64 total, std::optional<qint64> refunded = {}, std::vector<Json> parts = {}) {
    QFile file(QStringLiteral(KELO_ORDER_FIXTURES "/OrderDetailInterface.json"));
    if (!file.open(QIODevice::ReadOnly)) return Json();
    const Json line = Json::parse(file.readAll()).value()[u"data"][u"goods"].at(0);
    // No `refunded` gives a null `refundTotal`, not 0, and no `parts` a null `subGoods` with type
    // 0. Passing parts sets the type to 1, so the two fields cannot disagree.
    return withKeys(line, {{"goodsName", name},
                           {"total", total},
                           {"refundTotal", refunded ? Json(*refunded) : Json()},
                           {"goodsType", parts.empty() ? 0 : 1},
                           {"subGoods", parts.empty() ? Json() : Json(Json::Array(parts.begin(), parts.end()))}});
}

class OrderCallingTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // A broker that does not start ends SetUp here with `push` and `scope` still null;
        // resetting them in TearDown then does nothing.
        ASSERT_TRUE(broker.start());
        push = std::make_unique<MqttHarness>(broker);
        scope = std::make_unique<ProviderScope>();
        // The raw pointer has to be taken before release() empties the harness's own one.
        client = push->client.get();
        scope->overrideWith(keloMqttClient, std::shared_ptr<KeloMqttClient>(push->client.release()));
        // Both lambdas reach into the fixture: the clock reads `now` at each call, so assigning
        // `now` in mid-test takes effect, and a timer request is only queued in `delayed`.
        scope->overrideWith(orderCallingTimeProvider,
                            std::make_shared<OrderCallingTime>(OrderCallingTime{
                                [this] { return now; },
                                [this](int ms, QObject* receiver, std::function<void()> fn) {
                                    delayed.push_back({ms, receiver, std::move(fn)});
                                }}));
        serveList(45);
    }
    void TearDown() override {
        // The scope goes first: it holds the client that came from the harness and the lambdas
        // that point at this fixture.
        scope.reset();
        push.reset();
        ApiTest::TearDown();
    }

    // The meal-screen list holds `total` orders (ids 1 …, status 20); a paged
    // query gets its page, a single-shot one every order.
    void serveList(qint64 total, qint64 code = 0, std::chrono::milliseconds delay = {}) {
        backend.addRule({.method = "GET", .path = kCallingListPath, .delay = delay,
                         .respond = [total, code](const fixture::RecordedRequest& r) {
                             const qint64 size = r.queryValue(u"pageSize").value_or(QString()).toLongLong();
                             const qint64 page = r.queryValue(u"page").value_or(QString()).toLongLong();
                             qint64 first = 1, last = total;
                             // With 45 orders, size 20 and page 3 give ids 41 to 45; page 4 would
                             // start at 61, past the last, and gives no rows. `count` stays 45 on
                             // each page. A missing parameter reads as 0 and leaves the full
                             // range.
                             if (size > 0 && page > 0) {
                                 first = (page - 1) * size + 1;
                                 last = std::min(total, page * size);
                             }
                             Json::Array rows;
                             for (qint64 id = first; id <= last; ++id) rows.push_back(callingRow(id));
                             return fixture::FixtureReply{.body = envelope(code == 0 ? callingList(rows, total) : Json(), code)};
                         }});
    }
    void answerPost(const QString& path, qint64 code = 0) {
        backend.addRule({.method = "POST", .path = path, .body = envelope({}, code)});
    }

    QList<fixture::RecordedRequest> sent(const QString& path) const { return backend.requestsTo(path); }
    static QString query(const fixture::RecordedRequest& r, const char* key) {
        // "<absent>" keeps a parameter that was not sent apart from one sent empty, as the cleared
        // keyword filter is.
        return r.queryValue(QString::fromLatin1(key)).value_or(QStringLiteral("<absent>"));
    }
    static Json body(const fixture::RecordedRequest& r) {
        Result<Json> j = r.bodyJson();
        return j ? *j : Json();
    }

    OrderCallingReq* req() { return scope->read(orderCallingReqProvider); }
    OrderCallingLsRepository* repo() { return scope->read(orderCallingLsRepositoryProvider); }
    TodayOrderCallingCount* count() { return scope->read(todayOrderCallingCountProvider); }
    OrderCallingDetail* detail() { return scope->read(orderCallingDetailProvider); }

    MosquittoBroker broker;
    std::unique_ptr<MqttHarness> push;
    KeloMqttClient* client = nullptr;  // the scope owns it
    // The calls put off by the state, run by runDelayed().
    struct Delayed {
        // Kept for a test to look at; runDelayed() ignores it.
        int ms;
        QPointer<QObject> receiver;
        std::function<void()> fn;
    };
    std::vector<Delayed> delayed;
    void runDelayed() {
        // The list is moved out first, so a call that puts off another one appends to the fresh
        // `delayed` and waits for the next run. Calls whose receiver has been destroyed in the
        // meantime are skipped.
        auto due = std::move(delayed);
        delayed.clear();
        for (auto& d : due)
            if (d.receiver) d.fn();
    }
    QDateTime now = callingNow();
    std::unique_ptr<ProviderScope> scope;
};

}  // namespace kelo::test
