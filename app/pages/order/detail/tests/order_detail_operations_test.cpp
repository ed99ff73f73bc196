// The order operations of the detail state against the fixture back-end: each
// operation's path and body, the one operation flag that drops a second
// request, "Done" and the refetch with the list row on success only, the
// print commands with the equipment id and the delayed count refresh, the
// refund-exception checks and the splice-order toggle.
#include "api_test_support.h"
#include "i18n/translations.h"
#include "pages/order/detail/order_detail_rp.h"

#include <QFile>

using namespace kelo;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace order_detail_operations_test {

// The file is read and parsed again on every call, so a caller may edit the tree it gets without
// the change showing up in a later answer.
Json operationsDetailFixture() {
    QFile file(QStringLiteral(KELO_MODEL_FIXTURES "/OrderDetailInterface.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Json::parse(file.readAll()).value();
}

// An answer without a "data" member. Code 0 is what the operations take for success;
// envelope(5001) gives {"code":5001,"msg":"refused"} and stands for a refusal.
Json envelope(qint64 code) { return Json::object({{"code", code}, {"msg", code == 0 ? "ok" : "refused"}}); }

constexpr const char* kDetailPath = "api/order/v1/order/detail";

// The back-end rules and the hooks of `rp` are lambdas over this fixture's members. A test steers
// the answers by changing `edit` and `printLog`, and reads what `rp` did from `patched`, `delays`
// and `delayed`. The rules look at those members when a request arrives, not when the rule is
// added, so a change takes effect on the next request.
class OrderDetailOperationsTest : public test::ApiTest {
protected:
    void SetUp() override {
        test::ApiTest::SetUp();
        // `printLog` is read at answer time, so a test can load an order with one set of counts
        // and let the delayed refresh find another without adding a rule.
        backend.addRule({.method = "GET", .path = "api/brand/v1/printer/store/brandPrinterTimesLogList",
                         .respond = [this](const fixture::RecordedRequest&) {
                             return fixture::FixtureReply{.body = Json::object(
                                 {{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"list", printLog}})}})};
                         }});
        // The id from the query is written into the answer, so `rp` receives the order it asked
        // for whichever id that was. The edit runs after it and has the last word on the data.
        backend.addRule({.method = "GET", .path = kDetailPath, .respond = [this](const fixture::RecordedRequest& r) {
                             Json answer = operationsDetailFixture();
                             Json* data = answer.find(u"data");
                             data->set(QStringLiteral("id"), r.queryValue(u"id")->toLongLong());
                             if (edit) edit(*data);
                             return fixture::FixtureReply{.body = answer};
                         }});
        // Keeps the id alone, because the tests here ask whether and how often a row was patched.
        // The state and the abnormal type passed along are not looked at.
        rp.setRowPatch([this](qint64 id, qint64, std::optional<qint64>) { patched << id; });
        rp.setCashierEquipmentId([] { return QStringLiteral("EQ-5"); });
        // Stores the wait and the callback instead of starting a timer. A test can check the
        // length of the wait and run the callback itself, with no real second passing.
        rp.setDelay([this](std::chrono::milliseconds wait, std::function<void()> run) {
            delays << wait;
            delayed.push_back(std::move(run));
        });
    }
    // Loads order 70001 with `e` applied to its detail.
    void load(std::function<void(Json&)> e = {}) {
        // The edit stays in place after the load, so the refetch that follows an operation answers
        // with the same changes. Calling load() without an argument goes back to the plain
        // fixture.
        edit = std::move(e);
        // A failed ASSERT returns from this helper, not from the test that called it. A test that
        // must stop there wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(await(rp.fetch(70001)));
        // Forgets the load's own traffic. From here on, one detail request or one patched row was
        // caused by the operation under test.
        backend.clearRequests();
        patched.clear();
    }
    // A later rule for the same path takes over from an earlier one, which lets a test turn a
    // refusal or a dropped connection into a success halfway through. The delay keeps a request in
    // flight for tests of the operation flag.
    void answer(const char* path, qint64 code, std::chrono::milliseconds delay = 0ms) {
        backend.addRule({.method = "POST", .path = QString::fromLatin1(path), .body = envelope(code), .delay = delay});
    }
    // Takes the newest request to the path. With none sent it returns an empty Json, so the
    // comparison in the test fails instead of last() being called on an empty list.
    Json bodyOf(const char* path) const {
        const auto sent = backend.requestsTo(QString::fromLatin1(path));
        return sent.isEmpty() ? Json() : sent.last().bodyJson().value();
    }
    int detailFetches() const { return int(backend.requestsTo(QString::fromLatin1(kDetailPath)).size()); }

    OrderDetailRp rp;
    // Applied to each answer of the standing detail rule while set; an empty function leaves the
    // fixture as it is.
    std::function<void(Json&)> edit;
    Json printLog = Json::array();
    QList<qint64> patched;
    QList<std::chrono::milliseconds> delays;
    // Callbacks handed to the delay hook, oldest first. They run when a test calls them and are
    // dropped by clear().
    std::vector<std::function<void()>> delayed;
};

// The cases share one `rp`, so each also depends on the flag having been freed by the one before.
// Path and `isShop` change together: a mall order (type 4) goes to the shop path with 1, other
// orders to the order path with 0.
TEST_F(OrderDetailOperationsTest, each_operation_sends_its_request_and_refetches_with_the_list_row) {
    struct Case {
        const char* what;
        // The type the loaded order has, which need not be the type passed to the call.
        // orderFinish receives just an id, so its choice between the two finish paths has to come
        // from the loaded order. orderCancel goes by its argument: with nullopt on a loaded type 4
        // it still uses the plain cancel path and `isShop` 0.
        qint64 loadedType;
        std::function<Future<bool>(OrderDetailRp&)> run;
        const char* path;
        const char* body;
    };
    const Case cases[] = {
        {"cancel of a dine-in order", 2,
         [](OrderDetailRp& r) { return r.orderCancel(8, 70001, false, 2); }, "api/order/v1/order/cancel",
         R"({"id":70001,"closeType":8,"orderPrint":false,"authAccount":null,"authPassword":null,"refundType":null,"isShop":0})"},
        {"cancel of a mall order with authorisation", 4,
         [](OrderDetailRp& r) {
             // The authorisation values reach the body unchanged. Where a caller leaves them out,
             // as in the case above, the three members are sent as null rather than omitted.
             return r.orderCancel(2, 70001, true, 4,
                                  {.authAccount = u"boss"_s, .authPassword = u"c2VjcmV0"_s, .refundType = 1});
         },
         "api/application/v1/shop/cancel",
         R"({"id":70001,"closeType":2,"orderPrint":true,"authAccount":"boss","authPassword":"c2VjcmV0","refundType":1,"isShop":1})"},
        {"cancel without an order type", 4, [](OrderDetailRp& r) { return r.orderCancel(8, 70001, false, std::nullopt); },
         "api/order/v1/order/cancel",
         R"({"id":70001,"closeType":8,"orderPrint":false,"authAccount":null,"authPassword":null,"refundType":null,"isShop":0})"},
        {"accept", 1, [](OrderDetailRp& r) { return r.orderAccept(70001); }, "api/order/v1/order/accept", R"({"id":70001})"},
        {"refuse", 1, [](OrderDetailRp& r) { return r.orderRefuse(70001); }, "api/order/v1/order/refusal", R"({"id":70001})"},
        {"finish make", 1, [](OrderDetailRp& r) { return r.orderFinishMake(70001); }, "api/order/v1/order/finish-make",
         R"({"id":70001})"},
        {"finish of a pickup order", 0, [](OrderDetailRp& r) { return r.orderFinish(70001); }, "api/order/v1/order/finish",
         R"({"id":70001,"isShop":0})"},
        {"finish of a mall order", 4, [](OrderDetailRp& r) { return r.orderFinish(70001); },
         "api/application/v1/shop/finish", R"({"id":70001,"isShop":1})"},
        {"own delivery done", 1, [](OrderDetailRp& r) { return r.orderSelfDeliveryFinish(70001); },
         "api/order/v1/order/finish-delivery", R"({"id":70001})"},
        {"stop delivery", 1, [](OrderDetailRp& r) { return r.orderCancelDelivery(70001); },
         "api/order/v1/order/cancelDelivery", R"({"orderId":70001})"},
        {"send with the dialog's map as it is", 1,
         [](OrderDetailRp& r) {
             // The remark is a single space and must arrive as one: the map is neither trimmed nor
             // extended on its way to the body.
             return r.orderSend(Json::parse(R"({"orderId":70001,"deliveryType":7,"dispatchMode":2,"remark":" "})")
                                    .value()
                                    .toObject());
         },
         "api/order/v1/order/send", R"({"orderId":70001,"deliveryType":7,"dispatchMode":2,"remark":" "})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The type is copied into the closure because the edit runs a second time, for the refetch
        // after the operation.
        load([type = c.loadedType](Json& d) { d.set(QStringLiteral("orderType"), type); });
        nav.toasts.clear();
        answer(c.path, 0);
        EXPECT_TRUE(await(c.run(rp)));
        // The comparison is on the written text, so the order of the members, explicit nulls and
        // the kind of each value (70001, not "70001") all count.
        EXPECT_EQ(Json::write(bodyOf(c.path)), QByteArray(c.body));
        EXPECT_EQ(nav.toasts, QStringList{t().order.operator_.operationSuccess});
        EXPECT_EQ(detailFetches(), 1);
        // One id in the list means that the refetch patched the row exactly once; a second patch
        // would show up as a second entry.
        EXPECT_EQ(patched, QList<qint64>{70001});
        EXPECT_FALSE(rp.operating());
    }
}

TEST_F(OrderDetailOperationsTest, express_send_posts_the_shipments) {
    load([](Json& d) { d.set(QStringLiteral("orderType"), 4); });
    answer("api/order/v1/order/express-send", 0);
    const auto req = OrderExpressSendReq::fromJson(
        Json::parse(R"({"expressData":[{"expressId":4,"id":70001,"logisticsNo":"SF100","needLogistics":1,"sendRemark":""}]})")
            .value());
    // The request is dereferenced below, so a body that does not parse must end the test here with
    // the parser's message.
    ASSERT_TRUE(req.ok()) << req.error().message.toStdString();
    EXPECT_TRUE(await(rp.orderExpressSend(*req)));
    const Json body = bodyOf("api/order/v1/order/express-send");
    ASSERT_NE(body.find(u"expressData"), nullptr);
    // Just the shipments are compared, member by member as text, against what the request itself
    // serialises to; other members of the body are left open.
    EXPECT_EQ(Json::write(*body.find(u"expressData")), Json::write(req->toJson()[u"expressData"]));
}

TEST_F(OrderDetailOperationsTest, a_refused_operation_shows_no_toast_refetches_nothing_and_frees_the_flag) {
    load();
    answer("api/order/v1/order/cancel", 5001);
    nav.toasts.clear();
    EXPECT_FALSE(await(rp.orderCancel(2, 70001, false, 2, {.refundType = 2})));
    // Rules out "Done" and no more. The list may hold another toast, such as a message about the
    // refusal, so it is not compared with an empty one.
    EXPECT_FALSE(nav.toasts.contains(t().order.operator_.operationSuccess));
    EXPECT_EQ(detailFetches(), 0);
    EXPECT_TRUE(patched.isEmpty());
    EXPECT_FALSE(rp.operating());
    // A dropped connection is a failure too, and the cashier may try again.
    backend.addRule({.method = "POST", .path = "api/order/v1/order/accept", .action = fixture::FixtureAction::Drop});
    EXPECT_FALSE(await(rp.orderAccept(70001)));
    EXPECT_FALSE(rp.operating());
    // Replaces the dropping rule. The accept that succeeds next shows that neither the refusal nor
    // the lost connection left the flag set or the order held back.
    answer("api/order/v1/order/accept", 0);
    EXPECT_TRUE(await(rp.orderAccept(70001)));
}

TEST_F(OrderDetailOperationsTest, one_operation_at_a_time_a_second_is_dropped_without_a_request) {
    load();
    // The 200 ms keep the first accept unanswered while the other calls are tried. Without them it
    // might finish early and the later calls would be let through.
    answer("api/order/v1/order/accept", 0, 200ms);
    answer("api/order/v1/order/orderPrint", 0);
    // Not awaited on purpose: the flag must be set as soon as the call returns, before any answer
    // has come.
    Future<bool> first = rp.orderAccept(70001);
    EXPECT_TRUE(rp.operating());
    EXPECT_FALSE(await(rp.orderAccept(70001)));
    EXPECT_FALSE(await(rp.orderCancel(8, 70001, false, 2)));
    // Sending and both kinds of print share the one flag with accept and cancel. Each of these
    // calls resolves to false at once, so awaiting them does not wait for the first.
    EXPECT_FALSE(await(rp.orderSend({})));
    EXPECT_FALSE(await(rp.orderPrint({{u"id"_s, Json(qint64(70001))}})));
    EXPECT_FALSE(await(rp.payCodeOrderPrint({{u"orderId"_s, Json(qint64(70001))}})));
    EXPECT_TRUE(await(first));
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/accept").size(), 1);
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/cancel").isEmpty());
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/orderPrint").isEmpty());
    EXPECT_EQ(nav.toasts.count(t().order.operator_.operationSuccess), 1);
}

TEST_F(OrderDetailOperationsTest, the_flag_holds_until_the_refetch_after_success_has_answered) {
    load();
    answer("api/order/v1/order/finish-make", 0);
    // Added after load(), so the slowness hits the refetch and not the first load.
    backend.addRule({.method = "GET", .path = kDetailPath, .body = operationsDetailFixture(), .delay = 200ms});
    Future<bool> done = rp.orderFinishMake(70001);
    // The detail request goes out after the POST has succeeded. Once it has been seen, the flag
    // can be held just by the refetch; a check made earlier would prove no more than that the POST
    // was pending.
    ASSERT_TRUE(test::waitFor([&] { return detailFetches() == 1; }));
    EXPECT_TRUE(rp.operating()) << "an operation on the order being reloaded would act on its old state";
    EXPECT_TRUE(await(done));
    EXPECT_FALSE(rp.operating());
}

// The path depends on `deskOrderId` in the map: 88 selects the pay-later print, while a missing or
// null one selects the ordinary ticket. In all four cases the body must carry "EQ-5", the id
// supplied by the hook in SetUp, even where the map came with "old".
TEST_F(OrderDetailOperationsTest, prints_carry_the_equipment_id_and_refresh_the_counts_a_second_later) {
    struct Case {
        const char* what;
        Json::Object map;
        const char* path;
    };
    const Case cases[] = {
        {"order ticket", {{u"id"_s, Json(qint64(70001))}, {u"orderPrint"_s, Json(qint64(1))}},
         "api/order/v1/order/orderPrint"},
        {"a null desk order id", {{u"id"_s, Json(qint64(70001))}, {u"deskOrderId"_s, Json(nullptr)}},
         "api/order/v1/order/orderPrint"},
        {"pay-later desk order", {{u"id"_s, Json(qint64(70001))}, {u"deskOrderId"_s, Json(qint64(88))}},
         "api/order/v1/order/orderAfterPayPrint"},
        {"an equipment id already in the map is replaced",
         {{u"id"_s, Json(qint64(70001))}, {u"cashierEquipmentId"_s, Json(u"old"_s)}}, "api/order/v1/order/orderPrint"},
    };
    answer("api/order/v1/order/orderPrint", 0);
    answer("api/order/v1/order/orderAfterPayPrint", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        nav.toasts.clear();
        // Leaves the lists empty for the print that follows, so the single delay and the front
        // callback checked below belong to it.
        delays.clear();
        delayed.clear();
        printLog = Json::array();
        EXPECT_TRUE(await(rp.orderPrint(c.map)));
        const Json body = bodyOf(c.path);
        ASSERT_TRUE(body.isObject());
        EXPECT_EQ(body[u"cashierEquipmentId"].toString(), u"EQ-5");
        EXPECT_EQ(body[u"id"].toInt(), 70001);
        EXPECT_EQ(nav.toasts, QStringList{t().order.operator_.printCommandSent});
        EXPECT_EQ(detailFetches(), 0) << "a print does not reload the order";
        EXPECT_FALSE(rp.operating());
        // Fatal because delayed.front() below needs an entry; calling it on an empty vector is
        // undefined.
        ASSERT_EQ(delays, QList<std::chrono::milliseconds>{1000ms});
        // The refresh: the counts of the log now, and one re-render.
        printLog = Json::parse(R"([{"createTime":"","id":1,"orderId":70001,"printNum":3,"templateType":1}])").value();
        int changes = 0;
        // Connected after the print has finished, so that the counter sees the refresh alone.
        QObject::connect(&rp, &Notifier::changed, &receiver, [&] { ++changes; });
        // Starts the refresh by hand. It asks the back-end for the log, so its result comes later
        // and the test waits for the notification before it reads the count.
        delayed.front()();
        ASSERT_TRUE(test::waitFor([&] { return changes == 1; }));
        EXPECT_EQ(rp.printCount().orderPrint, 3);
        // The lambda refers to `changes`, which ends with this pass of the loop. Left connected,
        // it would write to a dead variable when the next case loads.
        QObject::disconnect(&rp, &Notifier::changed, &receiver, nullptr);
    }
}

TEST_F(OrderDetailOperationsTest, a_refused_print_refreshes_nothing_and_the_pay_code_print_goes_unchanged) {
    load();
    answer("api/order/v1/order/orderPrint", 3001);
    nav.toasts.clear();
    EXPECT_FALSE(await(rp.orderPrint({{u"id"_s, Json(qint64(70001))}})));
    // No wait was recorded, so a refused print did not even schedule the count refresh.
    EXPECT_TRUE(delays.isEmpty());
    EXPECT_FALSE(nav.toasts.contains(t().order.operator_.printCommandSent));
    EXPECT_FALSE(rp.operating());

    nav.toasts.clear();
    answer("api/application/v1/payCode/payCodeOrderPrint", 0);
    EXPECT_TRUE(await(rp.payCodeOrderPrint({{u"orderId"_s, Json(qint64(70001))}})));
    // The whole body is compared: unlike orderPrint, this command gets no `cashierEquipmentId`
    // added.
    EXPECT_EQ(Json::write(bodyOf("api/application/v1/payCode/payCodeOrderPrint")), QByteArray(R"({"orderId":70001})"));
    EXPECT_EQ(nav.toasts, QStringList{t().order.operator_.printCommandSent});
    EXPECT_TRUE(delays.isEmpty()) << "no count refresh for a QR-pay ticket";
    EXPECT_FALSE(rp.operating());
}

// Opening needs all of it at once: abnormal type 2 or 3, the asked log equal to the order's own,
// the asked order equal to the loaded one, and no operation running. Each refused row breaks one
// of these. The "log 0" row has matching ids, 0 and 0, and is still refused, because 0 does not
// count as a log.
TEST_F(OrderDetailOperationsTest, the_refund_exception_opens_only_for_the_loaded_order_and_its_log) {
    struct Case {
        const char* what;
        Json abnormalType;
        // `refundLogId` is put into the loaded order; `logId` and `orderId` are what the caller
        // asks about.
        qint64 refundLogId, logId, orderId;
        bool busy, openable;
    };
    const Case cases[] = {
        {"exception 2", 2, 31, 31, 70001, false, true},
        {"exception 3", 3, 31, 31, 70001, false, true},
        {"in progress", 1, 31, 31, 70001, false, false},
        {"no problem", nullptr, 31, 31, 70001, false, false},
        {"another log", 2, 31, 32, 70001, false, false},
        {"log 0", 2, 0, 0, 70001, false, false},
        {"another order", 2, 31, 31, 70002, false, false},
        {"while an operation runs", 2, 31, 31, 70001, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load([c](Json& d) {
            d.set(QStringLiteral("abnormalType"), c.abnormalType);
            d.set(QStringLiteral("refundLogId"), c.refundLogId);
        });
        if (c.busy) {
            ASSERT_TRUE(rp.beginOperation());
        }
        EXPECT_EQ(rp.refundExceptionOpenable(c.logId, c.orderId), c.openable);
        // Runs for the idle cases as well, where nothing was begun, so that the next load starts
        // with the flag free either way.
        rp.endOperation();
    }
    OrderDetailRp empty;
    // With no order loaded, the zeros asked about must not pass as a match.
    EXPECT_FALSE(empty.refundExceptionOpenable(0, 0));
}

TEST_F(OrderDetailOperationsTest, a_refund_exception_is_retried_or_completed_after_a_fresh_check) {
    const auto exception = [](Json& d) {
        d.set(QStringLiteral("abnormalType"), 2);
        d.set(QStringLiteral("refundLogId"), 31);
    };
    answer("api/order/v1/order/retryRefund", 0);
    answer("api/order/v1/order/refundComplete", 0);
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        load(exception);
        nav.toasts.clear();
        // A copy, standing for what the dialog was opened with. The order inside `rp` is replaced
        // by later fetches while this one keeps its values.
        const OrderDetailModel opened = *rp.orderDetail();
        const Result<bool> r = await(rp.submitRefundException(opened, complete));
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(*r);
        // Completing differs from retrying in the path and in the extra "confirmed":true; the
        // order and log ids are the same in both.
        const char* path = complete ? "api/order/v1/order/refundComplete" : "api/order/v1/order/retryRefund";
        EXPECT_EQ(Json::write(bodyOf(path)),
                  QByteArray(complete ? R"({"orderId":70001,"logId":31,"confirmed":true})" : R"({"orderId":70001,"logId":31})"));
        EXPECT_EQ(nav.toasts, QStringList{t().order.operator_.operationSuccess});
        EXPECT_EQ(patched, QList<qint64>{70001});
        EXPECT_FALSE(rp.operating());
    }

    // The order left its exception after the dialog opened: nothing is sent.
    load(exception);
    const OrderDetailModel opened = *rp.orderDetail();
    // The back-end now answers abnormal type 0, while `opened` still says 2 with log 31. Judged by
    // the snapshot alone the retry would go out, so the refusal below has to come from the current
    // order. The result is ok with false: the check worked and nothing was submitted.
    load([](Json& d) { d.set(QStringLiteral("abnormalType"), 0); });
    nav.toasts.clear();
    const Result<bool> stale = await(rp.submitRefundException(opened, false));
    ASSERT_TRUE(stale.ok());
    EXPECT_FALSE(*stale);
    EXPECT_EQ(nav.toasts, QStringList{t().order.operator_.refundUnavailable});
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/retryRefund").isEmpty());

    // A refused retry: false, no toast, the flag free again.
    load(exception);
    answer("api/order/v1/order/retryRefund", 7001);
    nav.toasts.clear();
    const Result<bool> refused = await(rp.submitRefundException(*rp.orderDetail(), false));
    ASSERT_TRUE(refused.ok());
    EXPECT_FALSE(*refused);
    EXPECT_FALSE(nav.toasts.contains(t().order.operator_.operationSuccess));
    EXPECT_FALSE(rp.operating());

    // An unreadable answer is a failure the client has reported: the flag is free again.
    backend.addRule({.method = "POST", .path = "api/order/v1/order/retryRefund", .rawBody = QByteArray("not json")});
    const Result<bool> broken = await(rp.submitRefundException(*rp.orderDetail(), false));
    // Either an error or a plain false is accepted here; what must not come back is a success.
    EXPECT_FALSE(broken.ok() && *broken);
    EXPECT_FALSE(rp.operating());
}

TEST_F(OrderDetailOperationsTest, toggling_a_dish_flips_only_that_dish_and_an_unknown_one_changes_nothing) {
    load();
    ASSERT_FALSE(rp.orderDetail()->spliceOrderDish.isEmpty());
    const qint64 dishId = rp.orderDetail()->spliceOrderDish.front().dishId;
    int changes = 0;
    QObject::connect(&rp, &Notifier::changed, &receiver, [&] { ++changes; });
    // The offset gives an id that no dish of the fixture has. Nothing flips, and listeners are not
    // notified either, so there is no needless re-render.
    rp.toggleExpansion(dishId + 1000);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(rp.orderDetail()->spliceOrderDish.front().isExpanded, false);
    rp.toggleExpansion(dishId);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rp.orderDetail()->spliceOrderDish.front().isExpanded, true);
    rp.toggleExpansion(dishId);
    EXPECT_EQ(rp.orderDetail()->spliceOrderDish.front().isExpanded, false);
    OrderDetailRp empty;
    empty.toggleExpansion(dishId);  // no order loaded: nothing to flip
}

// An operation whose answer is lost may have gone through: never "Done" nor
// a failure, the order read again with its row and the cashier told what it
// shows. When that read fails too, the next operation on the order reads it
// first and sends nothing; once read, it sends.
TEST_F(OrderDetailOperationsTest, a_lost_answer_reads_the_order_again_and_an_unread_one_holds_the_next_operation) {
    // Records the alerts and answers each at once with 1. An operation that waits for its dialog
    // can then finish without anybody pressing a button.
    struct AlertNavigator : test::ToastNavigator {
        QList<AlertSpec> alerts;
        Future<DialogResult> showAlert(const AlertSpec& spec) override {
            alerts << spec;
            return Future<DialogResult>::ready(1);
        }
    } told;
    Global::setNavigator(&told);
    // The wrapper ends the test if the load failed. State 20 is the one the alert has to name
    // further down, as "制作中".
    ASSERT_NO_FATAL_FAILURE(load([](Json& d) { d.set(QStringLiteral("state"), 20); }));
    backend.addRule({.method = "POST", .path = "api/order/v1/order/finish-make", .action = fixture::FixtureAction::Drop});

    EXPECT_FALSE(await(rp.orderFinishMake(70001)));
    EXPECT_EQ(detailFetches(), 1) << "read again";
    EXPECT_EQ(patched, QList<qint64>{70001});
    ASSERT_EQ(told.alerts.size(), 1);
    EXPECT_EQ(told.alerts[0].title, t().order.operator_.outcomeUnknownTitle);
    // The text comes from the order as read after the loss, so the cashier sees its present state
    // and can judge whether the operation went through.
    EXPECT_TRUE(told.alerts[0].content.contains(t().order.operator_.outcomeOrderNow(u"制作中"_s)))
        << told.alerts[0].content.toStdString();
    EXPECT_FALSE(told.toasts.contains(t().order.operator_.operationSuccess));
    EXPECT_FALSE(rp.operating());

    // Lost again, and the read after it fails.
    backend.clearRequests();
    // Good for one request: the read after the lost answer gets the 500, and the standing rule
    // answers the detail again after that. This is what lets the next operation's read succeed.
    backend.addRule({.method = "GET", .path = kDetailPath, .status = 500, .rawBody = QByteArray("<html>busy</html>"), .times = 1});
    EXPECT_FALSE(await(rp.orderFinishMake(70001)));
    ASSERT_EQ(told.alerts.size(), 2);
    EXPECT_TRUE(told.alerts[1].content.contains(t().order.operator_.outcomeOrderUnread)) << told.alerts[1].content.toStdString();
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/finish-make"_s).size(), 1);

    // The next one reads first and sends nothing; the one after sends.
    backend.clearRequests();
    // False although the read succeeds. The call is used up by reading the order, and the cashier
    // has to repeat the operation after seeing its state.
    EXPECT_FALSE(await(rp.orderFinishMake(70001)));
    EXPECT_EQ(detailFetches(), 1);
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/finish-make"_s).isEmpty()) << "nothing sent before the read";
    EXPECT_TRUE(told.toasts.contains(t().order.operator_.outcomeOrderRead));
    answer("api/order/v1/order/finish-make", 0);
    EXPECT_TRUE(await(rp.orderFinishMake(70001)));
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/finish-make"_s).size(), 1);
    // `told` is a local variable, so the global navigator must point back to the fixture's own
    // before it goes out of scope.
    Global::setNavigator(&nav);
}

}  // namespace order_detail_operations_test
