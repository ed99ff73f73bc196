// The served time of a desk and the desk detail holder against the fixture
// back-end: nothing without a served desk or while a load runs, the loaded
// order replaces the held one, and a detail with a service fee loads the
// desk's fees for the desk detail 200 ms later.
#include "api_test_support.h"
#include "i18n/locale_settings.h"
#include "pages/desk/desk_detail/desk_cost_time.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/settlement/flow/timer_source.h"
#include "utils/json/model.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_detail_test {

TEST(DeskCostTime, whole_minutes_rounded_up_at_least_one_in_both_languages) {
    const QDateTime now = QDateTime::fromString(u"2025-03-03 10:00:00"_s, u"yyyy-MM-dd HH:mm:ss"_s);
    struct Case {
        QString open;
        std::optional<QString> end;
        QString zh, en;
    } cases[] = {
        {u"2025-03-03 09:01:00"_s, std::nullopt, u"59分钟"_s, u"59 min"_s},
        {u"2025-03-03 09:00:00"_s, std::nullopt, u"1小时0分钟"_s, u"1h 0m"_s},
        {u"2025-03-03 09:00:01"_s, std::nullopt, u"1小时0分钟"_s, u"1h 0m"_s},  // 59 min 59 s counts as 60
        {u"2025-03-03 08:59:59"_s, std::nullopt, u"1小时1分钟"_s, u"1h 1m"_s},
        {u"2025-03-03 09:59:30"_s, std::nullopt, u"1分钟"_s, u"1 min"_s},
        {u"2025-03-03 10:00:00"_s, std::nullopt, u"1分钟"_s, u"1 min"_s},       // just opened
        {u"2025-03-03 08:00:00"_s, u"2025-03-03 08:45:00"_s, u"45分钟"_s, u"45 min"_s},
        {u"2025-03-03 09:30:00"_s, u"not a time"_s, u"30分钟"_s, u"30 min"_s},  // unreadable end: now
        {QString(), std::nullopt, QString(), QString()},
        {u"0000-00-00 00:00:00"_s, std::nullopt, QString(), QString()},
    };
    for (const Case& c : cases) {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        EXPECT_EQ(deskCostTimeGet(c.open, c.end, now), c.zh) << c.open.toStdString();
        LocaleSettings::instance().setLocale(AppLocale::en);
        EXPECT_EQ(deskCostTimeGet(c.open, c.end, now), c.en) << c.open.toStdString();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

class DeskDetailRepositoryTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        auto e = std::make_shared<DeskServiceFeeEnv>();
        e->deskInService = [this] { return desk; };
        e->settleCartType = [] { return qint64(2); };
        e->onDeskChanged = [](QObject*, std::function<void()>) {};
        e->setCalculator = [](std::function<ServiceFeeMap()>) {};
        e->cartPriceInfoUpdate = [] {};
        e->shoppingBagListGet = [] {};
        e->money = [](double v) { return QString::number(v); };
        e->toast = [](const QString&) {};
        e->timers = &timers;
        scope.overrideWith(deskServiceFeeEnvProvider, e);
        desk.id = 5;
        desk.state = 2;
        repo()->deskId = 5;
    }
    void serveDetail(const QString& createTime, double servicePrice) {
        DeskOrderDetail detail = DeskOrderDetail::empty();
        detail.createTime = createTime;
        detail.servicePrice = servicePrice;
        QByteArray text(R"({"code":0,"msg":"ok","data":)");
        text.append(json::toText(detail)).append('}');
        Result<Json> body = Json::parse(text);
        ASSERT_TRUE(body);
        backend.addRule({.path = u"api/store/v1/assistant/desk/desk-order"_s, .body = *body});
    }
    int requestsTo(const QString& path) const {
        int n = 0;
        for (const auto& r : backend.requests())
            if (fixture::normalizedPath(r.path) == path) ++n;
        return n;
    }
    DeskDetailRepository* repo() {
        DeskDetailRepository* r = scope.read(deskDetailRepositoryProvider);
        r->timers = &timers;
        return r;
    }

    AssistantDeskItem desk;
    ManualTimerSource timers;
    ProviderScope scope;
};

TEST_F(DeskDetailRepositoryTest, loads_the_held_table_and_nothing_without_one) {
    serveDetail(u"2025-03-03 09:05:00"_s, 0);
    repo()->deskId = 0;
    EXPECT_FALSE(await(repo()->fetch({.notClearMember = true})));
    EXPECT_TRUE(backend.requests().isEmpty());

    repo()->deskId = 5;
    EXPECT_TRUE(await(repo()->fetch({.notClearMember = true})));
    EXPECT_EQ(repo()->state().createTime, u"2025-03-03 09:05:00"_s);
    ASSERT_EQ(backend.requests().size(), 1);
    EXPECT_EQ(last().queryValue(u"deskId"), std::optional<QString>(u"5"_s));
}

// An order held from an earlier load must not stand for the table once a
// load of it fails or the table is cleared: nothing (a deposit, a payment)
// may then be done to it as if it were the table's.
// A network fault shows no table empty: a failed reload keeps the order the
// table held, its deposit with it, while another table's order is held no
// more once a load for this one fails; a clear leaves none.
TEST_F(DeskDetailRepositoryTest, a_failed_reload_keeps_the_tables_order_and_a_clear_leaves_none) {
    const QString loadPath = u"api/store/v1/assistant/desk/desk-order"_s;
    auto orderOf = [](qint64 deskId, qint64 deskOrderId) {
        DeskOrderDetail order = DeskOrderDetail::empty();
        order.deskOrderId = deskOrderId;
        order.deskInfo.id = deskId;
        order.state = 2;
        order.depositInfo = DepositInfo{.deposit = 50, .has = true, .orderId = 9001};
        QByteArray text(R"({"code":0,"msg":"ok","data":)");
        text.append(json::toText(order)).append('}');
        return *Json::parse(text);
    };
    const struct {
        const char* what;
        std::optional<Json> answer;  // none: the request is dropped
    } failures[] = {
        {"refused", *Json::parse(R"({"code":500,"msg":"busy","data":null})")},
        {"lost", std::nullopt},
        {"unreadable", *Json::parse(R"({"code":0,"msg":"ok","data":{"deskOrderId":"x"}})")},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        for (const qint64 reloaded : {5, 6}) {
            repo()->deskId = 5;
            backend.clearRules();
            backend.addRule({.path = loadPath, .body = orderOf(5, 77), .times = 1});
            ASSERT_TRUE(await(repo()->fetch({.notClearMember = true})));
            ASSERT_TRUE(repo()->holdsTable());
            repo()->deskId = reloaded;
            if (f.answer) backend.addRule({.path = loadPath, .body = *f.answer});
            else backend.addRule({.path = loadPath, .action = fixture::FixtureAction::Drop});
            EXPECT_FALSE(await(repo()->fetch({.notClearMember = true})));
            if (reloaded == 5) {
                EXPECT_EQ(repo()->state().deskOrderId, 77) << "the table shown empty";
                EXPECT_EQ(repo()->state().state, 2);
                ASSERT_TRUE(repo()->state().depositInfo);
                EXPECT_TRUE(repo()->state().depositInfo->has) << "its deposit gone";
                EXPECT_TRUE(repo()->holdsTable());
            } else {
                EXPECT_EQ(repo()->state().deskOrderId, DeskOrderDetail::empty().deskOrderId) << "table 5's order under 6";
                EXPECT_FALSE(repo()->holdsTable());
            }
        }
    }
    repo()->deskId = 5;
    backend.clearRules();
    backend.addRule({.path = loadPath, .body = orderOf(5, 77), .times = 1});
    ASSERT_TRUE(await(repo()->fetch({.notClearMember = true})));
    backend.addRule({.path = u"api/store/v1/assistant/desk/order-clear"_s,
                     .body = *Json::parse(R"({"code":0,"msg":"ok","data":null})")});
    EXPECT_TRUE(await(repo()->deskClose(u"guests left"_s)));
    EXPECT_EQ(repo()->state().deskOrderId, DeskOrderDetail::empty().deskOrderId);
}

TEST_F(DeskDetailRepositoryTest, loads_asked_for_while_one_runs_are_answered_by_one_more_load) {
    serveDetail(u"2025-03-03 09:05:00"_s, 0);
    Future<bool> first = repo()->fetch({.notClearMember = true});
    EXPECT_TRUE(repo()->isLoading());
    // A pushed change arrives while the first answer is on its way: its state
    // is read by the load that follows, however many ask meanwhile.
    Future<bool> second = repo()->fetch({.notClearMember = true});
    Future<bool> third = repo()->fetch({.notClearMember = true});
    serveDetail(u"2025-03-03 09:06:00"_s, 0);
    EXPECT_TRUE(await(first));
    EXPECT_TRUE(await(second));
    EXPECT_TRUE(await(third));
    EXPECT_EQ(requestsTo(u"api/store/v1/assistant/desk/desk-order"_s), 2);
    EXPECT_EQ(repo()->state().createTime, u"2025-03-03 09:06:00"_s);
    EXPECT_FALSE(repo()->isLoading());
}

TEST_F(DeskDetailRepositoryTest, a_detail_with_a_service_fee_loads_the_fees_200_ms_later_when_asked) {
    const QString feePath = u"api/store/v1/assistant/desk/getServiceFee"_s;
    struct Case {
        double servicePrice;
        bool fetchServiceFee;
        QString front;  // the screen in front when the fees are due
        int feeLoads;
    } cases[] = {{6, true, u"/desk/detail"_s, 1},
                 {0, true, u"/desk/detail"_s, 0},
                 {6, false, u"/desk/detail"_s, 0},
                 // The table's menu over its screen prices the fees from its own cart.
                 {6, true, u"/checkstand/menu"_s, 0}};
    for (const Case& c : cases) {
        backend.clearRequests();
        nav.route = c.front;
        serveDetail(u"2025-03-03 09:05:00"_s, c.servicePrice);
        EXPECT_TRUE(await(repo()->fetch({.fetchServiceFee = c.fetchServiceFee, .notClearMember = true})));
        timers.advance(DeskDetailRepository::kServiceFeeDelayMs - 1);
        test::spin(std::chrono::milliseconds(50));
        EXPECT_EQ(requestsTo(feePath), 0);
        timers.advance(1);
        EXPECT_TRUE(test::waitFor([&] { return requestsTo(feePath) >= c.feeLoads; }));
        test::spin(std::chrono::milliseconds(50));
        EXPECT_EQ(requestsTo(feePath), c.feeLoads) << c.servicePrice << c.fetchServiceFee << c.front.toStdString();
    }
}

TEST_F(DeskDetailRepositoryTest, a_new_party_size_is_sent_for_the_served_desk_and_the_desk_reloaded) {
    const QString editPath = u"api/store/v1/assistant/desk/edit-dining-num"_s;
    const QString loadPath = u"api/store/v1/assistant/desk/desk-order"_s;
    struct Case {
        const char* what;
        qint64 size;
        int code;  // the back-end's answer to the edit
        bool result;
        int edits;
        int loads;
    } cases[] = {
        {"a party of six", 6, 0, true, 1, 1},
        {"the largest party", 99999999, 0, true, 1, 1},
        {"none (the dialog cancelled)", 0, 0, false, 0, 0},
        {"below none", -3, 0, false, 0, 0},
        {"refused by the back-end", 6, 500, false, 1, 0},
    };
    serveDetail(u"2025-03-03 09:05:00"_s, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearRequests();
        backend.addRule({.path = editPath,
                         .body = *Json::parse(QStringLiteral(R"({"code":%1,"msg":"m","data":null})").arg(c.code).toUtf8())});
        EXPECT_EQ(await(repo()->diningNumChange(c.size)), c.result);
        EXPECT_EQ(requestsTo(editPath), c.edits);
        EXPECT_EQ(requestsTo(loadPath), c.loads);
        if (c.edits) {
            const Json body = *backend.requestsTo(editPath).last().bodyJson();
            EXPECT_EQ(body[u"deskId"].toInt(), 5);
            EXPECT_EQ(body[u"diningNum"].toInt(), c.size);
        }
    }
}

// The service fees follow the table in service, not the sale's copy of it:
// the menu page empties that copy when it closes while the table's screen
// still serves the table. Its timed fee is then asked for that table, its
// per-guest fee counts its guests, and a new party size prices it again.
class DeskInServiceFeesTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        scope.overrideWith(deskServiceFeeEnvProvider, deskServiceFeeEnvOfDeskInService(scope));
        Result<Json> none = Json::parse(R"({"code":0,"msg":"ok","data":null})");
        ASSERT_TRUE(none);
        backend.addRule({.path = kTimerPath, .body = *none});
    }
    std::optional<QString> lastTimerDesk() const {
        for (auto it = backend.requests().rbegin(); it != backend.requests().rend(); ++it)
            if (fixture::normalizedPath(it->path) == kTimerPath) return it->queryValue(u"deskId"_s).value_or(u"none"_s);
        return std::nullopt;
    }
    static ServiceFeeForRender fee(qint64 type) {
        ServiceFeeForRender f;
        f.id = type + 1;
        f.serviceType = type;
        f.join = f.tempJoin = true;
        if (type == 1) f.basePrice = 2.0;
        return f;
    }
    static double perGuestPrice(const SelectedDeskServiceFeeRp& fees) {
        for (const ServiceFeeForRender& f : fees.state())
            if (f.serviceType == 1) return f.price;
        return -1;
    }
    const QString kTimerPath = u"api/store/v1/assistant/desk/getTimerInfo"_s;
    ProviderScope scope;
};

TEST_F(DeskInServiceFeesTest, the_fees_of_a_table_whose_menu_closed_are_those_of_the_table_in_service) {
    AssistantDeskItem table = AssistantDeskItem::none();
    table.id = 7;
    table.state = 1;
    table.diningNum = 3;
    scope.read(deskInServiceProvider)->set(table);
    // The menu page over the table closes.
    scope.read(checkStandNotifierRiver)->deskInService = AssistantDeskItem{};

    SelectedDeskServiceFeeRp* fees = scope.read(selectedDeskServiceFeeRpProvider);
    fees->situation = service_fee_situation::deskDetail;
    fees->add({fee(1), fee(4)});
    ASSERT_TRUE(test::waitFor([&] { return lastTimerDesk().has_value(); })) << "no timer read";
    EXPECT_EQ(lastTimerDesk(), std::optional<QString>(u"7"_s));
    EXPECT_DOUBLE_EQ(perGuestPrice(*fees), 6.0);

    // Four guests now: the per-guest fee follows at once.
    table.diningNum = 4;
    scope.read(deskInServiceProvider)->set(table);
    EXPECT_DOUBLE_EQ(perGuestPrice(*fees), 8.0);
    EXPECT_EQ(fees->state().first().detailText, t().desk.serviceFee.rule.guestCount(u"4"_s));
}

}  // namespace desk_detail_test
