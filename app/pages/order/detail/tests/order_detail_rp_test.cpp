// The order detail state against the fixture back-end: one fetch at a time,
// the print counts and the rider that follow a detail, the report cut-over,
// a failed fetch that keeps the selection on the order shown, the row patch
// and the address update under the operation guard.
#include "api_test_support.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/order/detail/order_detail_rp.h"

#include <QFile>

using namespace kelo;
using namespace std::chrono_literals;
using kelo::fixture::FixtureRule;

namespace order_detail_rp_test {

Json detailFixture() {
    QFile file(QStringLiteral(KELO_MODEL_FIXTURES "/OrderDetailInterface.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Json::parse(file.readAll()).value();
}

// The detail answer of order `id`, with edits applied to its data.
Json detailOf(qint64 id, const std::function<void(Json&)>& edit = {}) {
    // Each answer starts from a newly parsed fixture, so edits do not add up over several
    // requests. The edit comes after the id and could replace it.
    Json answer = detailFixture();
    Json* data = answer.find(u"data");
    data->set(QStringLiteral("id"), id);
    if (edit) edit(*data);
    return answer;
}

Json ok(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

constexpr const char* kDetail = "api/order/v1/order/detail";
constexpr const char* kLogs = "api/brand/v1/printer/store/brandPrinterTimesLogList";
constexpr const char* kRider = "api/application/v1/thirdTakeout/thirdTakeoutStoreGetDeliveryInfo";

// The print log and the rider have standing answers. The detail has none until a test calls
// answerDetails() or adds its own rule, so that has to come before the first fetch.
class OrderDetailRpTest : public test::ApiTest {
protected:
    void SetUp() override {
        test::ApiTest::SetUp();
        // Template 1 is counted as the order ticket and template 2 as the kitchen ticket, giving 2
        // and 4 in the tests below. The entries name order 1 while the tests load 70001, so the
        // counts do not hang on that member.
        backend.addRule({.method = "GET", .path = kLogs, .body = ok(Json::parse(R"({"list":[
            {"createTime":"","id":1,"orderId":1,"printNum":2,"templateType":1},
            {"createTime":"","id":2,"orderId":1,"printNum":4,"templateType":2}]})").value())});
        backend.addRule({.method = "POST", .path = kRider,
                         .body = ok(Json::parse(R"({"deliveryMobile":"139","deliveryName":"李骑手","deliveryPrice":5,"deliveryType":9})").value())});
        rp.setRowPatch([this](qint64 id, qint64 state, std::optional<qint64> abnormal) { patches.append({id, state, abnormal}); });
    }
    // Answers the detail of any id asked with that id's record.
    void answerDetails(const std::function<void(Json&)>& edit = {}, std::chrono::milliseconds delay = 0ms) {
        // The edit is copied into the rule, which outlives this call. Calling again adds a newer
        // rule that takes over, which is how the tables below change the answer from case to case.
        backend.addRule({.method = "GET", .path = kDetail, .delay = delay,
                         .respond = [edit](const fixture::RecordedRequest& r) {
                             return fixture::FixtureReply{.body = detailOf(r.queryValue(u"id")->toLongLong(), edit)};
                         }});
    }
    struct Patch {
        qint64 id, state;
        std::optional<qint64> abnormal;
    };
    OrderDetailRp rp;
    QList<Patch> patches;
};

TEST_F(OrderDetailRpTest, a_fetch_loads_detail_counts_and_patches_the_row_once) {
    answerDetails([](Json& d) {
        d.set(QStringLiteral("state"), 40);
        d.set(QStringLiteral("abnormalType"), 1);
    });
    int changes = 0;
    QObject::connect(&rp, &Notifier::changed, &receiver, [&] { ++changes; });
    EXPECT_TRUE(await(rp.fetch(70001, {.updateLs = true})));
    // The detail and the counts come from separate requests, yet listeners are told once, when
    // both are in place.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rp.orderId(), 70001);
    ASSERT_TRUE(rp.orderDetail());
    EXPECT_EQ(rp.orderDetail()->id, 70001);
    ASSERT_EQ(rp.orderDetail()->spliceOrderDish.size(), 1);
    EXPECT_EQ(rp.orderDetail()->spliceOrderDish[0].isExpanded, false);
    EXPECT_EQ(rp.printCount(), (OrderPrintCount{.orderPrint = 2, .kitchenPrint = 4}));
    EXPECT_TRUE(rp.showNewReport());
    EXPECT_FALSE(rp.loading());
    // The exact query, with the store check parameter written out as false rather than left off.
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/detail").last().query, u"id=70001&notCheckStoreId=false");
    EXPECT_TRUE(backend.requestsTo(QString::fromLatin1(kRider)).isEmpty()) << "not a platform delivery";
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(patches[0].id, 70001);
    EXPECT_EQ(patches[0].state, 40);
    EXPECT_EQ(patches[0].abnormal, 1);
}

// Null and 0 both have to reach the row as a set 0. An empty optional would fail the comparison,
// since it is not equal to 0.
TEST_F(OrderDetailRpTest, an_order_answered_without_an_abnormal_type_clears_its_rows_mark) {
    // A completed refund exception: the back-end answers the order with no
    // abnormal type at all, so its list row must lose "Refund abnormal".
    const struct {
        Json abnormal;
        qint64 patched;
    } cases[] = {{Json(2), 2}, {Json(nullptr), 0}, {Json(0), 0}};
    for (const auto& c : cases) {
        patches.clear();
        answerDetails([&c](Json& d) { d.set(QStringLiteral("abnormalType"), c.abnormal); });
        ASSERT_TRUE(await(rp.fetch(70001, {.updateLs = true})));
        ASSERT_EQ(patches.size(), 1);
        EXPECT_EQ(patches[0].abnormal, c.patched) << Json::write(c.abnormal).toStdString();
    }
}

// The order ticket count is shown for the delivery orders, 2 here, and stays 0 for the dine-in
// order and the pay-later table order even though the log holds 2. A table alone does not hide it:
// with desk order 3 but no pay-later the count is still 2. The kitchen count is 4 throughout.
TEST_F(OrderDetailRpTest, print_counts_follow_the_order_ticket_of_the_order) {
    struct Case {
        const char* what;
        bool isAfterPay;
        qint64 deskOrderId, orderType;
        qint64 orderPrint;  // the log has template 1 printed twice
    };
    const Case cases[] = {
        {"delivery", false, 0, 1, 2},
        {"delivery with a table, not pay-later", false, 3, 1, 2},
        {"pay-later table order", true, 3, 1, 0},
        {"dine-in", false, 0, 2, 0},
    };
    for (const Case& c : cases) {
        answerDetails([c](Json& d) {
            d.set(QStringLiteral("isAfterPay"), c.isAfterPay);
            d.set(QStringLiteral("deskOrderId"), c.deskOrderId);
            d.set(QStringLiteral("orderType"), c.orderType);
        });
        // A new state for each case, so a count left over from the previous one cannot pass for
        // the result.
        OrderDetailRp fresh;
        EXPECT_TRUE(await(fresh.fetch(70001)));
        EXPECT_EQ(fresh.printCount().orderPrint, c.orderPrint) << c.what;
        EXPECT_EQ(fresh.printCount().kitchenPrint, 4) << c.what;
    }
    // An answer without data: no detail, the counts still asked for.
    backend.addRule({.method = "GET", .path = kDetail, .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", nullptr}})});
    OrderDetailRp empty;
    // An answer with code 0 and null data is a successful fetch without a detail, not a failure.
    EXPECT_TRUE(await(empty.fetch(70001)));
    EXPECT_FALSE(empty.orderDetail());
    EXPECT_EQ(empty.printCount(), (OrderPrintCount{.kitchenPrint = 4}));
    EXPECT_FALSE(empty.showNewReport());
}

TEST_F(OrderDetailRpTest, a_second_row_tapped_while_loading_has_no_effect) {
    // The delay keeps the first fetch open while the second row is tapped.
    answerDetails({}, 150ms);
    Future<bool> first = rp.fetch(70001);
    EXPECT_TRUE(rp.loading());
    // Resolves to false without a request, and the selection stays on 70001; otherwise the first
    // answer would arrive under the wrong order id.
    EXPECT_FALSE(await(rp.fetch(70002)));
    EXPECT_EQ(rp.orderId(), 70001);
    EXPECT_TRUE(await(first));
    EXPECT_EQ(rp.orderDetail()->id, 70001);
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/detail").size(), 1);
}

TEST_F(OrderDetailRpTest, a_failed_fetch_keeps_the_order_shown_selected_and_patches_nothing) {
    answerDetails();
    ASSERT_TRUE(await(rp.fetch(70001)));
    backend.addRule({.method = "GET", .path = kDetail, .body = Json::object({{"code", 4004}, {"msg", "订单不存在"}})});
    int changes = 0;
    QObject::connect(&rp, &Notifier::changed, &receiver, [&] { ++changes; });
    EXPECT_FALSE(await(rp.fetch(70002, {.updateLs = true})));
    // Listeners still hear of the failure once, so a view that showed the loading state can leave
    // it.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rp.orderId(), 70001) << "the operator bar acts on the order it shows";
    EXPECT_EQ(rp.orderDetail()->id, 70001);
    EXPECT_TRUE(patches.isEmpty());
    EXPECT_FALSE(rp.loading());

    // With nothing shown before, a failure selects nothing.
    OrderDetailRp fresh;
    // The refusing rule added above still answers here, so this fetch fails with no earlier order
    // to fall back to.
    EXPECT_FALSE(await(fresh.fetch(70003)));
    EXPECT_EQ(fresh.orderId(), 0);
}

// The rider is asked for with order type 5 unless `vazovevToSelfDelivery` is 1; null counts like
// 0. Type 1 does not ask even with 0.
TEST_F(OrderDetailRpTest, the_rider_only_for_platform_deliveries_the_store_does_not_take_over) {
    struct Case {
        qint64 orderType;
        Json toSelf;
        bool asked;
    };
    const Case cases[] = {{5, 0, true}, {5, nullptr, true}, {5, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        // Makes the rider request count below belong to this case alone.
        backend.clearRequests();
        answerDetails([c](Json& d) {
            d.set(QStringLiteral("orderType"), c.orderType);
            d.find(u"vazovevOrder")->set(QStringLiteral("vazovevToSelfDelivery"), c.toSelf);
        });
        OrderDetailRp fresh;
        EXPECT_TRUE(await(fresh.fetch(70001)));
        EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kRider)).size(), c.asked ? 1 : 0) << c.orderType;
        EXPECT_EQ(fresh.thirdDeliveryInfo().deliveryName, c.asked ? u"李骑手"_qs : QString()) << c.orderType;
    }
}

// The cut-over second itself still belongs to the old side: 05:10:00 is hidden and 05:10:01 is
// shown. A time that cannot be parsed counts as old, so the new views stay hidden.
TEST_F(OrderDetailRpTest, new_report_views_only_after_the_cut_over) {
    struct Case {
        const char* createTime;
        bool shown;
    };
    const Case cases[] = {
        {"2025-09-01 05:09:59", false}, {"2025-09-01 05:10:00", false}, {"2025-09-01 05:10:01", true},
        {"2026-12-17 10:02:13", true},  {"not a time", false},
    };
    for (const Case& c : cases) {
        answerDetails([c](Json& d) { d.set(QStringLiteral("createTime"), QString::fromLatin1(c.createTime)); });
        OrderDetailRp fresh;
        EXPECT_TRUE(await(fresh.fetch(70001)));
        EXPECT_EQ(fresh.showNewReport(), c.shown) << c.createTime;
    }
    const QDateTime report = kReportDataCutOver;
    // True means hide, the reverse of showNewReport(). The second argument names the kind of
    // report, each tested at its own cut-over: hidden at that moment, shown one second later.
    EXPECT_TRUE(isNewReportDataHide(report, u"report"));
    EXPECT_FALSE(isNewReportDataHide(report.addSecs(1), u"report"));
    EXPECT_TRUE(isNewReportDataHide(kOrderReportCutOver, u"order"));
    EXPECT_FALSE(isNewReportDataHide(kOrderReportCutOver.addSecs(1), u"order"));
    EXPECT_TRUE(isNewReportDataHide(kOrderReportCutOver.addSecs(-1), u"order"));
}

TEST_F(OrderDetailRpTest, clear_forgets_the_selection_but_not_the_counts) {
    answerDetails();
    ASSERT_TRUE(await(rp.fetch(70001)));
    rp.clear();
    EXPECT_EQ(rp.orderId(), 0);
    EXPECT_FALSE(rp.orderDetail());
    // The kitchen count from the load is still there after clear(), so a reader must not take a
    // count for proof that an order is selected.
    EXPECT_EQ(rp.printCount().kitchenPrint, 4);
}

TEST_F(OrderDetailRpTest, address_updates_one_at_a_time_then_reload) {
    answerDetails();
    ASSERT_TRUE(await(rp.fetch(70001)));
    backend.addRule({.method = "POST", .path = "api/order/v1/order/update-address",
                     .body = Json::object({{"code", 0}, {"msg", "ok"}}), .delay = 100ms});
    // Drops the first load's detail request, so the single one counted below is the reload after
    // the update.
    backend.clearRequests();
    const OrderUpdateAddressReq req{.address = "文三路 90 号", .orderId = 70001, .sex = 1};
    Future<bool> first = rp.updateAddress(req);
    // Refused by the operation flag while the first update waits out its 100 ms; the count of one
    // POST below confirms that nothing was sent.
    EXPECT_FALSE(await(rp.updateAddress(req)));
    EXPECT_TRUE(await(first));
    EXPECT_FALSE(rp.operating());
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/update-address").size(), 1);
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/detail").size(), 1) << "reloaded after the update";
    EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("配送地址修改成功")});

    backend.addRule({.method = "POST", .path = "api/order/v1/order/update-address", .body = Json::object({{"code", 7}, {"msg", "不行"}})});
    EXPECT_FALSE(await(rp.updateAddress(req)));
    EXPECT_FALSE(rp.operating());
}

TEST(PriceInfoTab, starts_on_revenue_only_where_it_applies) {
    struct Case {
        qint64 state, refundState, payMode, closeType;
        bool showNewReport;
        PriceInfoType tab;
    };
    // With the new report on, revenue comes first for state 40 with pay mode 1, for close type 5
    // and for refund state 2. State 20 in place of 40, or close type 3 in place of 5, falls back
    // to the payment tab. With the report off, the payment tab is expected even for the otherwise
    // matching state 40.
    const Case cases[] = {
        {40, 0, 1, 0, true, PriceInfoType::businessIncome},  // a paid pay-later order
        {20, 0, 1, 0, true, PriceInfoType::payInfo},         // unpaid pay-later
        {0, 0, 0, 5, true, PriceInfoType::businessIncome},
        {0, 0, 0, 3, true, PriceInfoType::payInfo},
        {0, 2, 0, 0, true, PriceInfoType::businessIncome},
        {40, 0, 0, 0, false, PriceInfoType::payInfo},
        {0, 0, 0, 11, false, PriceInfoType::payInfo},
    };
    for (const Case& c : cases) {
        OrderDetailModel order;
        order.state = c.state;
        order.refundState = c.refundState;
        order.payMode = c.payMode;
        order.closeType = c.closeType;
        EXPECT_EQ(priceInfoTabInit(order, c.showNewReport), c.tab) << c.state << "/" << c.closeType;
    }
}

// The drawer is read from the scope again after reset() rather than through the old pointer, so
// the check holds whether the provider kept its object or made a new one with the key carried
// over.
TEST(OrderChildPageDrawer, keeps_its_key_across_sign_out) {
    ProviderScope scope;
    auto* drawer = scope.read(orderChildPageDrawerProvider);
    int changes = 0;
    QObject receiver;
    QObject::connect(drawer, &Notifier::changed, &receiver, [&] { ++changes; });
    drawer->open(orderDrawerKey::refund);
    EXPECT_EQ(drawer->state(), u"refund");
    EXPECT_EQ(changes, 1);
    scope.reset();
    EXPECT_EQ(scope.read(orderChildPageDrawerProvider)->state(), u"refund");
}

}  // namespace order_detail_rp_test
