/*
 * Runs the order-calling holders against a scripted backend and checks the requests they send, the
 * state they publish and the toasts they show. The board's day is fixed through `now`, and delayed
 * calls pile up in `delayed` until a test runs them with runDelayed(). Futures are awaited
 * directly; a load that a holder starts by itself is awaited through the number of list requests
 * and the loading flag. A rule added later for the same path takes over from the earlier one,
 * which is how a test turns a working endpoint into a failing one.
 */
#include "order_calling_test_support.h"
#include "support/clock_guard.h"

namespace kelo::test {
namespace {

using std::chrono::milliseconds;
using namespace Qt::StringLiterals;

class OrderCallingStateTest : public OrderCallingTest {};

TEST_F(OrderCallingStateTest, the_board_loads_the_whole_day_in_one_request_with_the_default_query) {
    // The repository starts in paged mode, so this has to come before the fetch for one request to
    // bring the whole day.
    repo()->setDrawerFlag();
    EXPECT_TRUE(await(repo()->fetch()));
    ASSERT_EQ(sent(kCallingListPath).size(), 1);
    const auto r = sent(kCallingListPath).first();
    EXPECT_EQ(query(r, "startTime"), u"2026-03-05 00:00:00");
    EXPECT_EQ(query(r, "endTime"), u"2026-03-05 23:59:59");
    EXPECT_EQ(query(r, "page"), u"0");
    EXPECT_EQ(query(r, "status"), u"-1");
    EXPECT_EQ(query(r, "orderType"), u"-1");
    EXPECT_EQ(query(r, "orderChannel"), u"0");
    EXPECT_EQ(query(r, "keywords"), u"");
    // No page size in a single-shot query: absent or sent without a value.
    EXPECT_TRUE(query(r, "pageSize") == u"<absent>" || query(r, "pageSize").isEmpty()) << query(r, "pageSize").toStdString();
    EXPECT_EQ(repo()->state().list.size(), 45);
    // Both sums come from the counters of the reply, not from its rows: 45 rows are listed, yet 6
    // are unfinished and 7 completed.
    EXPECT_EQ(orderCallingUnfinished(repo()->state()), 6);
    EXPECT_EQ(orderCallingCompleted(repo()->state()), 7);
    EXPECT_FALSE(repo()->loading);
    EXPECT_FALSE(repo()->historyMode);
}

TEST_F(OrderCallingStateTest, the_drawer_pages_twenty_at_a_time_until_every_order_is_loaded) {
    struct Step {
        int page;
        int rows;
        bool hasMore;
    };
    // 45 orders at 20 a page: two full pages, then 5 rows, after which hasMore drops.
    const Step steps[] = {{1, 20, true}, {2, 40, true}, {3, 45, false}};
    repo()->resetPage();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        EXPECT_TRUE(await(repo()->fetch()));
        const auto r = sent(kCallingListPath).last();
        EXPECT_EQ(query(r, "page"), QString::number(s.page));
        EXPECT_EQ(query(r, "pageSize"), u"20");
        EXPECT_EQ(repo()->state().list.size(), s.rows);
        // The served ids run from 1, so the last id equals the row count only if no page was
        // repeated, lost or put in front.
        EXPECT_EQ(repo()->state().list.last().id, s.rows);  // pages appended in order
        EXPECT_EQ(repo()->hasMore, s.hasMore);
        EXPECT_EQ(repo()->pageNo, s.page);
    }
    // All 45 are there: nothing more is asked.
    EXPECT_FALSE(await(repo()->fetch()));
    // The fourth fetch returned false without a request, so the count stays at the three pages.
    EXPECT_EQ(sent(kCallingListPath).size(), 3);

    // A reset starts from the first page again, and its reply replaces the list.
    repo()->resetPage(true);
    // Without the reset this fetch would be refused as well, since hasMore is false. 20 rows
    // afterwards, not 65, show that the first page replaces the old rows instead of joining them.
    EXPECT_TRUE(await(repo()->fetch()));
    EXPECT_EQ(query(sent(kCallingListPath).last(), "page"), u"1");
    EXPECT_EQ(repo()->state().list.size(), 20);
}

TEST_F(OrderCallingStateTest, one_list_request_at_a_time_and_pushes_are_skipped_while_paging) {
    // The delay keeps the first request in flight while the second fetch is tried.
    serveList(45, 0, milliseconds(300));
    repo()->setDrawerFlag();
    auto first = repo()->fetch();
    // The flag is up as soon as fetch() returns, before any reply; that is what lets the next call
    // be refused at once.
    EXPECT_TRUE(repo()->loading);
    EXPECT_FALSE(await(repo()->fetch()));  // completes at once, sends nothing
    EXPECT_TRUE(await(first));
    EXPECT_EQ(sent(kCallingListPath).size(), 1);

    // A push-triggered reload works in single-shot mode with the filters kept ...
    req()->current().status = 30;
    EXPECT_TRUE(await(repo()->fetch({.isRefreshByMqtt = true})));
    ASSERT_EQ(sent(kCallingListPath).size(), 2);
    EXPECT_EQ(query(sent(kCallingListPath).last(), "status"), u"30");
    // ... and is skipped while the notice drawer pages the list.
    repo()->resetPage();
    EXPECT_FALSE(await(repo()->fetch({.isRefreshByMqtt = true})));
    EXPECT_EQ(sent(kCallingListPath).size(), 2);
}

TEST_F(OrderCallingStateTest, past_pickup_asks_for_everything_up_to_the_end_of_yesterday) {
    repo()->resetPage();
    EXPECT_TRUE(await(repo()->fetch({.history = true})));
    const auto r = sent(kCallingListPath).last();
    // Past orders have no lower bound: the start is sent empty, and the end is the last second of
    // the day before the board's 5 March.
    EXPECT_EQ(query(r, "startTime"), u"");
    EXPECT_EQ(query(r, "endTime"), u"2026-03-04 23:59:59");
    EXPECT_TRUE(repo()->historyMode);
    EXPECT_EQ(orderCallingScopeText(true), u"历史取餐");
    EXPECT_EQ(orderCallingScopeText(false), u"当日取餐");
}

TEST_F(OrderCallingStateTest, a_refresh_puts_every_filter_back_and_says_so) {
    repo()->setDrawerFlag();
    req()->filterChange(QStringLiteral("orderType"), Json(1));
    // filterChange returns no future, so the test waits for its request and for loading to clear.
    // A second filter change made earlier would find a request running, and its load would be
    // skipped.
    ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == 1 && !repo()->loading; }));
    req()->filterChange(QStringLiteral("keywords"), Json("A12"));
    ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == 2 && !repo()->loading; }));
    EXPECT_EQ(req()->state().keywords.value_or(QString()), u"A12");

    EXPECT_TRUE(await(repo()->fetch({.isRefresh = true})));
    const auto r = sent(kCallingListPath).last();
    EXPECT_EQ(query(r, "orderType"), u"-1");
    EXPECT_EQ(query(r, "keywords"), u"");
    EXPECT_EQ(req()->state().orderType, -1);
    // The fallback "?" tells an absent value from an empty one: after a refresh the keywords must
    // be present and empty.
    EXPECT_EQ(req()->state().keywords.value_or(QStringLiteral("?")), u"");
    // The refresh gives the first toast of the test, so the two filter changes before it showed
    // none.
    EXPECT_EQ(nav.toasts.value(0), u"刷新成功");
}

TEST_F(OrderCallingStateTest, a_failed_list_keeps_the_rows_and_the_page_it_asked_for) {
    repo()->resetPage();
    EXPECT_TRUE(await(repo()->fetch()));
    // From here the list endpoint fails; the 20 rows of page 1 are already held.
    serveList(45, 500);
    EXPECT_FALSE(await(repo()->fetch()));
    EXPECT_EQ(repo()->state().list.size(), 20);
    // pageNo moves on when the page is asked for and is not taken back on failure, so it reads 2
    // while the rows are still those of page 1.
    EXPECT_EQ(repo()->pageNo, 2);
    EXPECT_TRUE(repo()->hasMore);
    EXPECT_FALSE(repo()->loading);
    // A success reply the readers refuse clears the loading flag as well.
    backend.addRule({.method = "GET", .path = kCallingListPath,
                     .body = envelope(Json::object({{"count", "many"}}))});
    // The count is a text where a number is expected, so reading fails although the request
    // succeeded. A loading flag left up on this path would block later fetches, since a running
    // request makes them return false.
    EXPECT_FALSE(await(repo()->fetch()));
    EXPECT_FALSE(repo()->loading);
    EXPECT_EQ(repo()->state().list.size(), 20);
}

TEST_F(OrderCallingStateTest, a_reply_without_lists_is_an_empty_board) {
    Json data = callingList({});
    // Two forms of a missing list are covered: the key left out here, and a null value on the next
    // line. Both must read as empty lists, while the counters beside them are still taken over.
    data.remove(u"list");
    data.set(QStringLiteral("makingOrderId"), Json());
    backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(data)});
    repo()->setDrawerFlag();
    EXPECT_TRUE(await(repo()->fetch()));
    EXPECT_TRUE(repo()->state().list.isEmpty());
    EXPECT_TRUE(repo()->state().makingOrderId.isEmpty());
    EXPECT_EQ(repo()->state().waitSendCount, 3);
}

TEST_F(OrderCallingStateTest, filters_change_the_query_in_place_and_load_single_shot) {
    // `keywords` and `status` are the optional last arguments of filterChange, the values carried
    // over from earlier; the want fields are the query expected afterwards.
    struct Case {
        const char* name;
        QString key;
        Json value;
        std::optional<QString> keywords;
        std::optional<qint64> status;
        qint64 wantStatus;
        std::optional<qint64> wantType;
        std::optional<qint64> wantChannel;
        QString wantKeywords;
    };
    const Case cases[] = {
        {"completed orders of today", u"status"_s, Json(-2), {}, {}, -2, -1, 0, u""_s},
        {"a take type", u"orderType"_s, Json(1), {}, {}, -1, 1, 0, u""_s},
        {"a source keeps a given status", u"orderChannel"_s, Json(3), u"A1"_s, qint64(30), 30, -1, 3, u"A1"_s},
        {"a given -1 leaves the status", u"orderChannel"_s, Json(3), {}, qint64(-1), -1, -1, 3, u""_s},
        {"keywords", u"keywords"_s, Json("138"), {}, {}, -1, -1, 0, u"138"_s},
        {"an unknown key moves only the day", u"desk"_s, Json(5), {}, {}, -1, -1, 0, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the defaults of 5 March, so no filter leaks in from the case
        // before. The reset publishes too, which is why the watcher is connected only after it.
        req()->reset();
        // Whatever the drawer left: the filters load single-shot.
        repo()->resetPage();
        // The day moves on after the reset, so a start time of 6 March proves that filterChange
        // works out the window again, even for an unknown key.
        now = callingNow().addDays(1);
        const qsizetype before = sent(kCallingListPath).size();
        // Lives for one pass of the loop, and its end drops the connection, so `published` counts
        // the signals of one case only.
        QObject watcher;
        int published = 0;
        QObject::connect(req(), &Notifier::changed, &watcher, [&] { ++published; });
        req()->filterChange(c.key, c.value, c.keywords, c.status);
        // Checked without waiting: the query is published once, before filterChange returns.
        EXPECT_EQ(published, 1);
        EXPECT_FALSE(repo()->pagedMode);
        ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == before + 1 && !repo()->loading; }));
        const auto r = sent(kCallingListPath).last();
        EXPECT_EQ(query(r, "status"), QString::number(c.wantStatus));
        EXPECT_EQ(query(r, "page"), u"0");
        EXPECT_EQ(query(r, "startTime"), u"2026-03-06 00:00:00");
        EXPECT_EQ(req()->state().status, c.wantStatus);
        EXPECT_EQ(req()->state().orderType, c.wantType);
        EXPECT_EQ(req()->state().orderChannel, c.wantChannel);
        EXPECT_EQ(req()->state().keywords.value_or(QString()), c.wantKeywords);
        // Back to 5 March, so that the next reset builds its defaults on the old day again.
        now = callingNow();
    }
}

TEST_F(OrderCallingStateTest, finish_all_guards_before_sending) {
    answerPost(kCallingFinishPath);
    // Nothing unfinished on the board: the notice and no request.
    backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList({}, 0, 0, 0, 0))});
    repo()->setDrawerFlag();
    ASSERT_TRUE(await(repo()->fetch()));
    // With all counters at zero the call without ids stops at the notice.
    EXPECT_FALSE(await(repo()->finishAllInOnce()));
    EXPECT_EQ(nav.toasts, QStringList{u"还没有未完成的订单"_s});
    // An empty id list: silently nothing.
    EXPECT_FALSE(await(repo()->finishAllInOnce(QList<qint64>{})));
    EXPECT_EQ(nav.toasts.size(), 1);
    EXPECT_FALSE(repo()->finishing);
    // While one finish runs, another completes with false at once.
    backend.addRule({.method = "POST", .path = kCallingFinishPath, .body = envelope({}), .delay = milliseconds(300)});
    // Left running on purpose: the 300 ms reply holds `finishing` up while order 8 is tried.
    auto running = repo()->finishAllInOnce(QList<qint64>{7});
    EXPECT_FALSE(await(repo()->finishAllInOnce(QList<qint64>{8})));
    EXPECT_TRUE(await(running));
    // One request in the whole test, and it carries order 7, so neither the guards above nor the
    // refused second finish reached the backend. `call` was not given and goes out as false.
    ASSERT_EQ(sent(kCallingFinishPath).size(), 1);
    EXPECT_EQ(body(sent(kCallingFinishPath).first()), Json::object({{"orderId", Json::array({7})}, {"call", false}}));
}

TEST_F(OrderCallingStateTest, finish_all_takes_todays_unfinished_orders_and_reloads_one_second_later) {
    answerPost(kCallingFinishPath);
    serveList(3);
    repo()->setDrawerFlag();
    ASSERT_TRUE(await(repo()->fetch()));
    // Would narrow the list to one take type if finishing used the board's query; the count
    // request below must still ask for -1.
    req()->current().orderType = 2;  // the board's filters play no part
    const qsizetype lists = sent(kCallingListPath).size();

    EXPECT_TRUE(await(repo()->finishAllInOnce()));
    // Finishing first fetches today's orders through the count holder, and the ids 1, 2, 3 of that
    // reply become the finish request.
    ASSERT_EQ(sent(kCallingListPath).size(), lists + 1);  // today's count
    EXPECT_EQ(query(sent(kCallingListPath).last(), "orderType"), u"-1");
    ASSERT_EQ(sent(kCallingFinishPath).size(), 1);
    EXPECT_EQ(body(sent(kCallingFinishPath).first()),
              Json::object({{"orderId", Json::array({1, 2, 3})}, {"call", false}}));
    EXPECT_EQ(nav.toasts.value(0), u"操作成功");
    // The counter is what the inlet shakes on, so a fetch made only to collect ids must leave it
    // alone.
    EXPECT_EQ(count()->state(), 0);  // a count without notice

    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_EQ(delayed.front().ms, 1000);
    // Time alone must not start the reload. It sits in `delayed` with its 1000 ms until
    // runDelayed() fires it.
    spin(milliseconds(50));
    EXPECT_EQ(sent(kCallingListPath).size(), lists + 1);
    runDelayed();
    ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == lists + 2 && !repo()->loading; }));
    const auto reload = sent(kCallingListPath).last();
    // The board was single-shot before, but the reload asks for page 1 with 20 rows: finishing
    // leaves the repository in paged mode.
    EXPECT_EQ(query(reload, "page"), u"1");
    EXPECT_EQ(query(reload, "pageSize"), u"20");
    EXPECT_EQ(query(reload, "orderType"), u"-1");  // refreshed with the defaults
    EXPECT_TRUE(repo()->pagedMode);
    EXPECT_EQ(nav.toasts.value(1), u"刷新成功");

    // The one-order finish of the detail drawer sends the call flag; a
    // failure schedules nothing.
    answerPost(kCallingFinishPath, 500);
    EXPECT_FALSE(await(repo()->finishAllInOnce(QList<qint64>{9}, true)));
    EXPECT_EQ(body(sent(kCallingFinishPath).last()), Json::object({{"orderId", Json::array({9})}, {"call", true}}));
    // runDelayed() emptied the queue above, so an empty queue here means that the failed finish
    // added no reload.
    EXPECT_TRUE(delayed.empty());
    EXPECT_FALSE(repo()->finishing);
}

TEST_F(OrderCallingStateTest, each_status_takes_its_own_step) {
    struct Case {
        qint64 status;
        qint64 orderType;
        const char* path;  // nullptr: no request
    };
    // Status 30 appears twice because the order type decides there: type 2 is finished, while type
    // 1, a delivery, has no step at the counter.
    const Case cases[] = {
        {10, 1, "api/order/v1/order/accept"},  {20, 0, "api/order/v1/order/finish-make"},
        {30, 2, "api/order/v1/order/finish"},  {30, 1, nullptr},
        {35, 0, nullptr},                      {40, 0, nullptr},
    };
    // Cases without a request get a rule on a dummy path; it is never asked for.
    for (const Case& c : cases) answerPost(QString::fromLatin1(c.path ? c.path : "unused"));
    repo()->setDrawerFlag();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << "/" << c.orderType);
        // Requests and toasts are cleared for each case, so the checks below see only what this
        // step caused.
        backend.clearRequests();
        nav.toasts.clear();
        const bool ok = await(repo()->callingOrderStatusChange(77, c.orderType, c.status));
        EXPECT_EQ(ok, c.path != nullptr);
        if (!c.path) {
            EXPECT_TRUE(backend.requests().isEmpty());
            continue;
        }
        ASSERT_EQ(backend.requestsTo(QString::fromLatin1(c.path)).size(), 1);
        EXPECT_EQ(body(backend.requestsTo(QString::fromLatin1(c.path)).first()), Json::object({{"id", 77}}));
        EXPECT_EQ(nav.toasts, QStringList{u"操作成功"_s});
        // The reload starts by itself after the step. Waiting for it to end keeps its request out
        // of the next case and the loading flag down for the next reload.
        ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == 1 && !repo()->loading; }));
    }
    // From the notice drawer: no reload of its own; a failure reloads nothing.
    backend.clearRequests();
    // notFetch leaves the reload to the caller. The step succeeds and sends no list request, which
    // the last check of this test confirms together with the failed step.
    EXPECT_TRUE(await(repo()->callingOrderStatusChange(77, 0, 10, {.isHistory = true, .notFetch = true})));
    answerPost(u"api/order/v1/order/finish-make"_s, 500);
    EXPECT_FALSE(await(repo()->callingOrderStatusChange(77, 0, 20)));
    // Gives a stray reload time to arrive; without the pause the empty check could pass too early.
    spin(milliseconds(100));
    EXPECT_TRUE(sent(kCallingListPath).isEmpty());
}

TEST_F(OrderCallingStateTest, notify_again_calls_the_number_and_reloads_nothing) {
    answerPost(kCallingRepeatPath);
    EXPECT_TRUE(await(repo()->noticeRepeat(42)));
    ASSERT_EQ(sent(kCallingRepeatPath).size(), 1);
    // This endpoint takes the order under "orderId", while the step requests above send it as
    // "id".
    EXPECT_EQ(body(sent(kCallingRepeatPath).first()), Json::object({{"orderId", 42}}));
    EXPECT_EQ(nav.toasts, QStringList{u"通知发送成功"_s});
    EXPECT_TRUE(sent(kCallingListPath).isEmpty());
}

TEST_F(OrderCallingStateTest, todays_count_ignores_the_filters_and_counts_notices_even_when_it_fails) {
    serveList(4);
    // A filter on the board's own query; the count builds its own and must send -1.
    req()->current().status = 30;
    const QList<qint64> ids = await(count()->fetch());
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3, 4}));
    // Taken from the reply's counters, so it is 6 although only four ids are listed.
    EXPECT_EQ(count()->unfinishedCount, 6);
    EXPECT_EQ(count()->state(), 1);
    EXPECT_EQ(query(sent(kCallingListPath).last(), "status"), u"-1");
    EXPECT_EQ(query(sent(kCallingListPath).last(), "startTime"), u"2026-03-05 00:00:00");

    serveList(4, 500);
    EXPECT_TRUE(await(count()->fetch()).isEmpty());
    EXPECT_EQ(count()->unfinishedCount, 6);  // unchanged
    // The notice is counted for the attempt, not for its success, so the inlet still shakes when
    // the request fails. fetch(false) below fails too and leaves the counter at 2.
    EXPECT_EQ(count()->state(), 2);          // still counted
    EXPECT_TRUE(await(count()->fetch(false)).isEmpty());
    EXPECT_EQ(count()->state(), 2);
}

// Two top-level lines with totals 2 and 1; the second holds a sub-item with total 3, there to show
// whether sub-items are counted.
Json detailAnswer(qint64 id) {
    return callingDetail(id, 20, 0, 1, QString(),
                         {callingGoods("拿铁", 2), callingGoods("双人餐", 1, {}, {callingGoods("薯条", 3)})});
}

TEST_F(OrderCallingStateTest, the_detail_loads_one_order_at_a_time_and_prints_the_last_one_asked) {
    EXPECT_EQ(detail()->state().reply.code, -1);
    EXPECT_FALSE(detail()->state().loading);
    backend.addRule({.method = "GET", .path = kOrderDetailPath, .body = detailAnswer(7), .delay = milliseconds(200)});
    auto first = detail()->fetch(7);
    EXPECT_TRUE(detail()->state().loading);
    // The refused call must leave no trace: the checks below still find one request and order 7 as
    // the current one.
    EXPECT_FALSE(await(detail()->fetch(8)));  // ignored: still loading
    EXPECT_TRUE(await(first));
    ASSERT_EQ(sent(kOrderDetailPath).size(), 1);
    EXPECT_EQ(query(sent(kOrderDetailPath).first(), "id"), u"7");
    EXPECT_EQ(query(sent(kOrderDetailPath).first(), "notCheckStoreId"), u"false");
    EXPECT_EQ(detail()->currentOrderId, 7);
    // 2 + 1 = 3; adding the sub-item would give 6.
    EXPECT_EQ(detail()->goodsCount, 3);  // the top-level totals only
    ASSERT_TRUE(detail()->state().reply.data);
    EXPECT_EQ(detail()->state().reply.data->goods.value(1).subGoods->size(), 1);

    answerPost(u"api/order/v1/order/orderPrint"_s);
    // orderPrint takes no order id: it prints currentOrderId, so a detail has to be fetched first.
    EXPECT_TRUE(await(detail()->orderPrint(1)));
    const Json printed = body(backend.requestsTo(u"api/order/v1/order/orderPrint"_s).first());
    EXPECT_EQ(printed, Json::object({{"printType", 1}, {"id", 7}, {"cashierEquipmentId", ""}}));
    EXPECT_EQ(nav.toasts, QStringList{u"已发送打印指令，请查看打印机打印结果"_s});

    // A refused detail is kept as it came; a failed print says nothing.
    backend.addRule({.method = "GET", .path = kOrderDetailPath, .body = envelope({}, 404)});
    EXPECT_FALSE(await(detail()->fetch(9)));
    // fetch returns false, yet the answer is stored with its code, so the drawer can tell a
    // refusal from the untouched state, whose code is -1.
    EXPECT_EQ(detail()->state().reply.code, 404);
    answerPost(u"api/order/v1/order/orderPrint"_s, 500);
    EXPECT_FALSE(await(detail()->orderPrint(0)));
    // Still the one toast of the first print; counting this text keeps other toasts out of the
    // check.
    EXPECT_EQ(nav.toasts.count(u"已发送打印指令，请查看打印机打印结果"_s), 1);
}

TEST_F(OrderCallingStateTest, the_drawer_key_starts_global_and_turns_to_detail) {
    auto* key = scope->read(orderCallingDrawerKeyProvider);
    EXPECT_EQ(key->state(), u"global");
    key->set();
    EXPECT_EQ(key->state(), u"detail");
}

// The holders plug into the push client when they are created; a meal-screen
// push through the broker then counts and, for today's order, reloads.
// A push while the board's list is loading (the answer may be of before
// the change the push tells of): the list is loaded once more after it.
TEST_F(OrderCallingStateTest, a_push_while_the_list_loads_loads_it_again_after) {
    // The delay leaves time for two pushes to arrive before the first answer.
    serveList(3, 0, milliseconds(300));
    repo()->setDrawerFlag();
    auto first = repo()->fetch();
    ASSERT_TRUE(repo()->loading);
    // Refused like any fetch during a load, but remembered in a single flag, so the two pushes ask
    // for one more load and not two.
    EXPECT_FALSE(await(repo()->fetch({.isRefreshByMqtt = true})));
    EXPECT_FALSE(await(repo()->fetch({.isRefreshByMqtt = true})));
    EXPECT_TRUE(await(first));
    // The follow-up load is already under way when the first future completes, so a caller that
    // awaited its own fetch can still find loading true.
    EXPECT_TRUE(repo()->loading) << "the pushes' load starts as the first is answered";
    ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == 2 && !repo()->loading; }));
    EXPECT_EQ(repo()->state().list.size(), 3);
    // Two pushes made one more load; a fetch of the board's own while one
    // runs is skipped as before.
    auto third = repo()->fetch();
    EXPECT_FALSE(await(repo()->fetch()));
    EXPECT_TRUE(await(third));
    EXPECT_FALSE(repo()->loading) << "no load after one of the board's own";
    // One first load, one for both pushes and one of the board's own: the fetch refused in between
    // was not remembered.
    EXPECT_EQ(sent(kCallingListPath).size(), 3);
}

TEST_F(OrderCallingStateTest, meal_screen_pushes_refresh_the_count_and_todays_list) {
    serveList(2);
    repo()->setDrawerFlag();
    (void)count();
    ASSERT_TRUE(awaitValue(client->mqttServeInit(), std::chrono::seconds(20)).value_or(false));
    // A message published before the subscriptions stand could be missed, so the test waits for
    // them first.
    ASSERT_TRUE(waitFor([&] { return push->subscriptions >= 21; }, std::chrono::seconds(10)));
    // Half a minute into the 1st: an order made ten seconds before midnight is yesterday's.
    const ClockGuard clock(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)));
    const QString today = u"2026-03-01 00:00:10"_s;
    const QString yesterday = u"2026-02-28 23:59:50"_s;
    // Only the type and the creation time differ between the pushes, so these two alone decide
    // what is refreshed.
    auto payload = [](qint64 type, const QString& createTime) {
        return Json::write(Json::object({{"type", type}, {"orderType", 0}, {"orderChannel", 1}, {"id", 3}, {"code", "A003"},
                                         {"bookTime", ""}, {"createTime", createTime}, {"orderNo", "N3"}, {"mobile", ""}}));
    };
    struct Case {
        qint64 type;
        QString createTime;
        int counts;  // count fetches it causes
        int lists;   // list reloads it causes
    };
    // Type 1 for an order of today refreshes count and list, type 3 for one of yesterday only the
    // count, and type 0 neither, even for today.
    const Case cases[] = {{1, today, 1, 1}, {3, yesterday, 1, 0}, {0, today, 0, 0}};
    int expectedCounter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.createTime.toStdString());
        backend.clearRequests();
        ASSERT_TRUE(broker.publish(u"kelo-meal-screen-12-34"_s, payload(c.type, c.createTime)));
        expectedCounter += c.counts;
        // The count and the list ask the same path, so requests can only be checked as a sum: 2, 1
        // and 0 for the three cases. With 0 there is nothing to wait for.
        if (c.counts + c.lists > 0) {
            ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == c.counts + c.lists; }, std::chrono::seconds(10)));
        }
        // Time for a surplus request to show up before the exact count is checked.
        spin(milliseconds(300));
        EXPECT_EQ(sent(kCallingListPath).size(), c.counts + c.lists);
        ASSERT_TRUE(waitFor([&] { return count()->state() == expectedCounter; }));
    }
    EXPECT_EQ(count()->unfinishedCount, 6);
    EXPECT_EQ(repo()->state().list.size(), 2);
}

}  // namespace
}  // namespace kelo::test
