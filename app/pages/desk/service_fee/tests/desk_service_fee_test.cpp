// The two fee holders against the fixture back-end, on a manual clock: the
// load guards, the render items, pricing per situation, the calculator slot,
// the first-run bag refresh, the timed fee's answer, selection, save and timer.
#include "api_test_support.h"
#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/settlement/flow/timer_source.h"
#include "i18n/translations.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

namespace sit = service_fee_situation;

// One fee of each type from 0 to 4, with ids 1 to 5, so a row's id is its type plus one. The
// minimum charge alone starts unjoined, and types 0 and 2 carry cashierDiscount 1. The tests
// compute with these figures: 5 per order, 2.35 per guest, 10 % of the goods other than id 2 up to
// 20, a minimum of 100, and a timed price of 3.
const char* kAllFees =
    R"({"serviceType0":{"autoAddOrder":0,"basePrice":5,"cashierDiscount":1,"creditDiscount":0,"id":1,"join":true,"name":"Order","serviceDiscount":0},)"
    R"("serviceType1":{"autoAddOrder":0,"basePrice":2.35,"cashierDiscount":0,"creditDiscount":0,"id":2,"join":true,"name":"Guest","serviceDiscount":0},)"
    R"("serviceType2":{"autoAddOrder":0,"baseRate":10,"cashierDiscount":1,"creditDiscount":0,"goodsIds":[2],"goodsType":2,"id":3,"join":true,"name":"Rate","serviceDiscount":0,"serviceLimit":20,"serviceLimitHas":1},)"
    R"("serviceType3":{"autoAddOrder":0,"basePrice":100,"cashierDiscount":0,"creditDiscount":0,"goodsType":0,"id":4,"join":false,"name":"Min","serviceDiscount":0},)"
    R"("serviceType4":{"autoAddOrder":0,"cashierDiscount":0,"chargingState":0,"chargingTime":0,"creditDiscount":0,"id":5,"join":true,"name":"Time","serviceDiscount":0,"serviceLimit":0,"serviceLimitHas":0,"timeEndCharging":0,"timeRule":2,"timeRuleOpenAfter":0,"timeStartCharging":0,"price":3}})";

// Wraps a payload in the back-end's success envelope. A payload that is no JSON fails the test
// with its text, so a slip in a literal shows here and not later as a refused load.
Json feeAnswer(const QByteArray& data) {
    QByteArray text(R"({"code":0,"msg":"ok","data":)");
    text.append(data).append('}');
    Result<Json> j = Json::parse(text);
    EXPECT_TRUE(j) << text.toStdString();
    return j ? *j : Json();
}

// The id 5 is that of the timed fee in kAllFees. The markers are filled by number and not by
// position: the price is %1 although it stands last in the text.
QByteArray timerInfo(double price, qint64 state, qint64 minutes) {
    return QStringLiteral(
               R"({"autoAddOrder":0,"cashierDiscount":0,"chargingEndTime":"0000-00-00 00:00:00","chargingStartTime":"2026-12-17 11:00:00",)"
               R"("chargingState":%2,"chargingTime":%3,"creditDiscount":0,"id":5,"name":"Time","openTime":"2026-12-17 10:58:00",)"
               R"("price":%1,"serviceDiscount":0,"serviceLimit":0,"serviceLimitHas":0,"timeEndCharging":0,"timeRule":2,"timeRuleOpenAfter":0,"timeStartCharging":0})")
        .arg(price)
        .arg(state)
        .arg(minutes)
        .toUtf8();
}

// Enough for these tests: the goods id decides whether a fee applies to the line, the total is
// what it counts.
GoodsCartStruct feeLine(qint64 goodsId, double total) {
    GoodsCartStruct l;
    l.goodsId = goodsId;
    l.totalPrice = total;
    return l;
}

// Gives the environment fakes that read the members below or count into them. A test changes the
// desk or the goods by assigning a member, and sees the effects in the counters. The scope builds
// the holders at the first info() or selected().
class DeskServiceFeeTest : public test::ApiTest {
protected:
    // The default is an open desk with id 7, state 1 and three guests. The override has to come
    // before the first use of a holder, because the selection holder reads its environment when it
    // is built.
    void SetUp() override {
        ApiTest::SetUp();
        auto e = std::make_shared<DeskServiceFeeEnv>();
        env = e.get();
        desk.id = 7;
        desk.state = 1;
        desk.diningNum = 3;
        // The fakes capture the fixture and read its members at each call, so later assignments
        // take effect without a new environment.
        e->deskInService = [this] { return desk; };
        e->settleCartType = [this] { return cartType; };
        e->onDeskChanged = [this](QObject* receiver, std::function<void()> fn) {
            // The receiver is the context of the connection, so the callback ends with the holder
            // that asked for it.
            QObject::connect(&deskSignal, &Notifier::changed, receiver, std::move(fn));
        };
        e->menuCartLines = [this] { return menuLines; };
        e->deskOrderLines = [this] { return deskLines; };
        e->orderReverseLines = [this] { return reverseLines; };
        // An empty function is stored like any other, so testing calculator for emptiness tells
        // whether one is installed.
        e->setCalculator = [this](std::function<ServiceFeeMap()> fn) { calculator = std::move(fn); ++calculatorSets; };
        // Plays the menu cache's recomputation: it calls the installed calculator as the cart
        // would and keeps the totals it got.
        e->cartPriceInfoUpdate = [this] {
            ++cartUpdates;
            if (calculator) lastCartTotals = calculator();
        };
        e->shoppingBagListGet = [this] { ++bagRefreshes; };
        e->money = [](double v) -> QString { return u"¥"_s + QString::number(v); };
        e->toast = [this](const QString& text) { toasts << text; };
        // The holders' delays wait for timers.advance and cost no real time. Delays of back-end
        // answers do not run on this clock; tests use waitFor for those.
        e->timers = &timers;
        scope.overrideWith(deskServiceFeeEnvProvider, e);
    }
    void TearDown() override {
        // The locale is shared by the whole process, so it goes back to Chinese for the tests that
        // compare Chinese texts.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    // Assigning desk notifies nobody. Tests change the figures first and then call this, so the
    // holder reads the new ones.
    void deskChanged() { emit deskSignal.changed(); }
    DeskServiceFeeInfoRp* info() { return scope.read(deskServiceFeeInfoRpProvider); }
    SelectedDeskServiceFeeRp* selected() { return scope.read(selectedDeskServiceFeeRpProvider); }
    // Looks the row up again at each call, null when there is none. Do not keep the pointer over a
    // state change, since the list it points into is replaced.
    const ServiceFeeForRender* item(qint64 type) {
        for (const auto& i : selected()->state())
            if (i.serviceType == type) return &i;
        return nullptr;
    }
    // The rule names only the path, so requests by desk and by order get the same configuration;
    // tests tell them apart by the recorded query.
    void serveFees(const QByteArray& data = kAllFees) {
        backend.addRule({.path = u"api/store/v1/assistant/desk/getServiceFee"_s, .body = feeAnswer(data)});
    }
    // The defaults describe a running timer, state 1 at 61 minutes. A delay holds the answer back,
    // so that a test can first look at the configured price.
    void serveTimer(double price, qint64 state = 1, qint64 minutes = 61,
                    std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        backend.addRule({.path = u"api/store/v1/assistant/desk/getTimerInfo"_s,
                         .body = feeAnswer(timerInfo(price, state, minutes)), .delay = delay});
    }
    // Returns once the load itself has ended; the timer request that pricing sends may still be
    // open then.
    bool load(const QString& situation, std::optional<qint64> after = std::nullopt) {
        return await(info()->fetch({.reverseAfterPayOrderId = after, .situation = situation}));
    }

    DeskServiceFeeEnv* env = nullptr;
    ManualTimerSource timers;
    Notifier deskSignal;
    AssistantDeskItem desk;
    qint64 cartType = 2;
    // One list for the menu, one shared by desk detail, discount and settlement, and one for the
    // reverse checkout.
    QList<GoodsCartStruct> menuLines, deskLines, reverseLines;
    std::function<ServiceFeeMap()> calculator;
    int calculatorSets = 0;
    int cartUpdates = 0;
    int bagRefreshes = 0;
    ServiceFeeMap lastCartTotals;
    QStringList toasts;
    // Last, so its holders go before the fakes they call.
    ProviderScope scope;
};

}  // namespace

// Walks the load guards as a table: an allowed load sends one request, a refused one sends none
// and clears hasServiceFee.
TEST_F(DeskServiceFeeTest, loads_only_where_the_situation_allows) {
    // The rows differ in what decides: the menu loads in state 1 but not in state 2, settlement
    // needs cart type 2, and the reverse checkout loads even with state and cart type at 0.
    struct Case {
        const char* what;
        qint64 state;
        qint64 cartType;
        QString situation;
        bool loads;
    } cases[] = {
        {"menu of an open desk", 1, 2, sit::menu, true},
        {"menu of a desk with an order", 2, 2, sit::menu, false},
        {"desk detail of a desk with an order", 2, 2, sit::deskDetail, true},
        {"settlement in desk mode", 3, 2, sit::settlement, true},
        {"settlement at the counter", 0, 0, sit::settlement, false},
        {"reverse checkout at the counter", 0, 0, sit::orderReverse, true},
        {"menu at the counter", 1, 0, sit::menu, false},
    };
    serveFees();
    serveTimer(3);
    for (const Case& c : cases) {
        // One holder goes through all the cases, so the recorded requests are dropped to count
        // this case alone.
        backend.clearRequests();
        desk.state = c.state;
        cartType = c.cartType;
        // Set to true beforehand, so that a refused load is seen to clear it; starting from false
        // would not tell clearing from doing nothing.
        info()->hasServiceFee = true;
        EXPECT_EQ(load(c.situation), c.loads) << c.what;
        EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/getServiceFee"_s).size(), c.loads ? 1 : 0) << c.what;
        EXPECT_EQ(info()->hasServiceFee, c.loads) << c.what;
    }
}

// An order id moves both requests, the configuration's and the timer's, from the desk to the
// order. The parameter not used still goes out, as a bare name without a value.
TEST_F(DeskServiceFeeTest, asks_by_desk_or_by_the_paid_order) {
    serveFees();
    serveTimer(3);
    ASSERT_TRUE(load(sit::deskDetail));
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/getServiceFee"_s).last().query.toStdString(), "deskId=7&afterOrderId");
    EXPECT_FALSE(info()->isReverseAfterPay);
    // The desk's timer request has to be out before the records are cleared; otherwise it could be
    // taken for the order's further down.
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s).isEmpty(); }));
    QCoreApplication::processEvents();
    backend.clearRequests();
    ASSERT_TRUE(load(sit::orderReverse, 900));
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/getServiceFee"_s).last().query.toStdString(), "deskId&afterOrderId=900");
    EXPECT_TRUE(info()->isReverseAfterPay);
    EXPECT_EQ(info()->reverseAfterPayOrderId, 900);
    // The timer state of an after-pay reverse checkout goes by the order too.
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s).isEmpty(); }));
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s).last().query.toStdString(), "deskId&afterOrderId=900");
    // A later load without the order id keeps it stored but is no after-pay load.
    ASSERT_TRUE(load(sit::deskDetail));
    EXPECT_FALSE(info()->isReverseAfterPay);
    EXPECT_EQ(info()->reverseAfterPayOrderId, 900);
}

// Prices all five fee types at once for three guests and three lines of goods.
TEST_F(DeskServiceFeeTest, resolves_render_items_and_prices_them_in_the_desk_situation) {
    serveFees();
    // The timer's answer comes later, so the rows are read as resolved, before it.
    serveTimer(3, 1, 61, std::chrono::milliseconds(800));
    // The rate fee leaves out goods 2, so it counts 80 + 10.05 = 90.05 over two lines. The minimum
    // charge takes all three lines, 130.05.
    deskLines = {feeLine(1, 80), feeLine(2, 40), feeLine(3, 10.05)};
    ASSERT_TRUE(load(sit::deskDetail));
    ASSERT_EQ(selected()->state().size(), 5);
    EXPECT_EQ(selected()->situation, sit::deskDetail);
    EXPECT_EQ(item(0)->ruleText, u"每单¥5"_s);
    EXPECT_EQ(item(0)->detailText, QString());
    // 2.35 for each of 3 guests.
    EXPECT_DOUBLE_EQ(item(1)->price, 7.05);
    EXPECT_EQ(item(1)->detailText, u"就餐人数：3"_s);
    // Rate over goods not listed (id 2 left out): 90.05 -> 9.00 (the customer's part rounded up).
    EXPECT_DOUBLE_EQ(item(2)->price, 9.00);
    EXPECT_EQ(item(2)->detailText, u"商品原价 ¥90.05"_s);
    EXPECT_EQ(item(2)->ruleText, u"10%服务费-商品原价；最多¥20"_s);
    EXPECT_EQ(selected()->rateSuitableGoods.size(), 2);
    EXPECT_DOUBLE_EQ(item(3)->price, 0);  // 130.05 spent against a minimum of 100
    EXPECT_DOUBLE_EQ(selected()->minChargeOriginalPrice, 130.05);
    // Still the configuration's price and its state 0; once the timer's answer is in, the row
    // would read as running.
    EXPECT_DOUBLE_EQ(item(4)->price, 3);
    EXPECT_EQ(item(4)->detailText, u"待计时"_s);
    // Totals: 5 + 7.05 + 9 + 3 (the minimum charge is not joined); discountable 5 + 9.
    const ServiceFeeMap totals = selected()->priceCalc();
    EXPECT_DOUBLE_EQ(totals.value(u"totalServiceFee"_s), 24.05);
    EXPECT_DOUBLE_EQ(totals.value(u"canJoinOrderDiscountServiceFee"_s), 14);
    // The desk detail situation never installs the calculator for a desk with an order.
}

// The rule and detail lines are kept in the items as texts: a language
// switch words every one anew, so a bag or selector shown before it reads
// the new language without the fees being loaded again.
TEST_F(DeskServiceFeeTest, a_language_switch_words_the_rule_and_detail_lines_anew) {
    serveFees();
    serveTimer(3, 1, 61);
    deskLines = {feeLine(1, 80), feeLine(2, 40), feeLine(3, 10.05)};
    ASSERT_TRUE(load(sit::deskDetail));
    // The timer's answer changes row 4 as well, so it is awaited first; what changes afterwards
    // comes from the language alone.
    ASSERT_TRUE(test::waitFor([&] { return item(4) && item(4)->chargingState == 1; })) << "the timer answered";
    const int loads = int(backend.requestsTo(u"api/store/v1/assistant/desk/getServiceFee"_s).size());
    struct Case {
        qint64 type;
        // The expected texts are functions evaluated after each switch; plain strings would stay
        // in the language in which the table was built.
        std::function<QString()> rule, detail;
    };
    // Asks t() at each call, so the rules are those of the language set at that moment.
    const auto r = []() -> const auto& { return t().desk.serviceFee.rule; };
    const std::vector<Case> cases{
        {0, [&] { return r().fixedPerOrder(u"¥5"_s); }, [] { return QString(); }},
        {1, [&] { return r().fixedPerGuest(u"¥2.35"_s); }, [&] { return r().guestCount(u"3"_s); }},
        {2, [&] { return r().rate(u"10"_s, r().rateLimit(u"¥20"_s)); }, [&] { return r().originalPrice(u"¥90.05"_s); }},
        {3, [&] { return r().minCharge(u"¥100"_s); }, [&] { return r().minChargeBase(u"¥100"_s); }},
        {4, [&] { return r().elapsed(deskDurationText(61)); }, [] { return t().desk.serviceFee.state.running; }},
    };
    // English first and then back to Chinese, so that both passes are a real change of language.
    for (AppLocale locale : {AppLocale::en, AppLocale::zh}) {
        const std::string language = locale.languageCode().toStdString();
        int changes = 0;
        // Connected before the switch, so that a notification sent during setLocale is counted
        // too.
        const QMetaObject::Connection counting =
            QObject::connect(selected(), &Notifier::changed, selected(), [&] { ++changes; });
        LocaleSettings::instance().setLocale(locale);
        EXPECT_TRUE(test::waitFor([&] { return changes >= 1; })) << "the bag and the selector hear of the new words";
        // The counter belongs to this pass of the loop; a connection left behind would write to it
        // after it has gone.
        QObject::disconnect(counting);
        for (const Case& c : cases) {
            ASSERT_NE(item(c.type), nullptr) << c.type;
            EXPECT_EQ(item(c.type)->ruleText, c.rule()) << "type " << c.type << ", " << language;
            EXPECT_EQ(item(c.type)->detailText, c.detail()) << "type " << c.type << ", " << language;
        }
    }
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/getServiceFee"_s).size(), loads) << "worded, not loaded";
}

// Odd but readable figures are priced by the rules, while an unreadable answer is turned down as a
// whole and leaves the rows alone.
TEST_F(DeskServiceFeeTest, bad_configurations_price_as_the_rules_say) {
    // Type 9 lies outside 0 to 2 and selects no goods, although the desk has a line of 80. Type 1
    // without ids selects none either, so the minimum charge computes -100 - 0 and ends at 0.
    const QByteArray negative =
        R"({"serviceType0":{"autoAddOrder":0,"basePrice":-5,"cashierDiscount":1,"creditDiscount":0,"id":1,"join":true,"name":"Order","serviceDiscount":0},)"
        R"("serviceType2":{"autoAddOrder":0,"baseRate":-10,"cashierDiscount":1,"creditDiscount":0,"goodsIds":null,"goodsType":9,"id":3,"join":true,"name":"Rate","serviceDiscount":0,"serviceLimit":-1,"serviceLimitHas":1},)"
        R"("serviceType3":{"autoAddOrder":0,"basePrice":-100,"cashierDiscount":0,"creditDiscount":0,"goodsType":1,"id":4,"join":true,"name":"Min","serviceDiscount":0}})";
    serveFees(negative);
    deskLines = {feeLine(1, 80)};
    ASSERT_TRUE(load(sit::deskDetail));
    // Negative amounts count as the store set them and show as such; the
    // rate fee's type 9 takes no goods, so its 0 meets the limit of -1; a
    // minimum charge never goes below 0.
    EXPECT_DOUBLE_EQ(item(0)->price, -5);
    EXPECT_EQ(item(0)->ruleText, u"每单¥-5"_s);
    EXPECT_DOUBLE_EQ(item(2)->price, -1);
    EXPECT_EQ(item(2)->ruleText, u"-10%服务费-商品原价；最多¥-1"_s);
    EXPECT_DOUBLE_EQ(item(3)->price, 0);
    const ServiceFeeMap totals = selected()->priceCalc();
    // -5 - 1 + 0. The minimum charge is the one row without the discount flag, and it adds 0, so
    // both totals are the same.
    EXPECT_DOUBLE_EQ(totals.value(u"totalServiceFee"_s), -6);
    EXPECT_DOUBLE_EQ(totals.value(u"canJoinOrderDiscountServiceFee"_s), -6);

    // A charging rule without its ladder makes the answer unreadable: the items stay.
    const QList<ServiceFeeForRender> before = selected()->state();
    backend.clearRules();
    serveFees(R"({"serviceType4":{"autoAddOrder":0,"cashierDiscount":0,"chargingRule":[{"chargingRule":0,"endTime":"1","exceedPrice":0,"exceedRule":0,"exceedTime":0,"fixedPrice":0,"startTime":"0","unitPrice":1,"unitTime":1}],"chargingState":0,"chargingTime":0,"creditDiscount":0,"id":5,"join":true,"name":"T","serviceDiscount":0,"serviceLimit":0,"serviceLimitHas":0,"timeEndCharging":0,"timeRule":0,"timeRuleOpenAfter":0,"timeStartCharging":0}})");
    EXPECT_FALSE(load(sit::deskDetail));
    EXPECT_EQ(selected()->state(), before);
    // An empty configuration leaves the previous items as well.
    backend.clearRules();
    serveFees("{}");
    // True although no fee came: the configuration was read and resolved, unlike the unreadable
    // one before it.
    EXPECT_TRUE(load(sit::deskDetail));
    EXPECT_FALSE(info()->hasServiceFee);
    EXPECT_EQ(selected()->state(), before);
}

// Follows the calculator from its installation for an open desk in the menu to its removal when
// the desk gets an order.
TEST_F(DeskServiceFeeTest, the_menu_situation_installs_the_calculator_and_refreshes_the_bag_once) {
    // One per-guest fee, so each total is that fee alone and no timer is asked.
    serveFees(R"({"serviceType1":{"autoAddOrder":0,"basePrice":2.35,"cashierDiscount":0,"creditDiscount":0,"id":2,"join":true,"name":"Guest","serviceDiscount":0}})");
    ASSERT_TRUE(load(sit::menu));
    ASSERT_TRUE(calculator);
    // 2.35 × 3. This is already a second pricing, after the one during the load, and it plans no
    // second refresh.
    EXPECT_DOUBLE_EQ(calculator().value(u"totalServiceFee"_s), 7.05);
    // The bag picks up the fees 500 ms after the first calculation, once.
    EXPECT_EQ(cartUpdates, 0);
    // Stopping one millisecond short pins the delay from both sides.
    timers.advance(499);
    EXPECT_EQ(cartUpdates, 0);
    timers.advance(1);
    EXPECT_EQ(cartUpdates, 1);
    EXPECT_EQ(bagRefreshes, 1);
    // The refresh reached priceCalc through the calculator, as the cart does, and got the fee.
    EXPECT_DOUBLE_EQ(lastCartTotals.value(u"totalServiceFee"_s), 7.05);
    selected()->priceCalc();
    // Well past the delay, so another planned refresh would have run by now.
    timers.advance(1000);
    EXPECT_EQ(cartUpdates, 1);

    // Four guests now: recalculated at once.
    desk.diningNum = 4;
    deskChanged();
    EXPECT_DOUBLE_EQ(item(1)->price, 9.40);
    EXPECT_DOUBLE_EQ(calculator().value(u"totalServiceFee"_s), 9.40);
    // The desk takes its first order: the calculator goes back to the empty one.
    desk.state = 2;
    deskChanged();
    EXPECT_FALSE(calculator);
}

// Separates the two steps of a timer answer: the row shows the new price at once, the totals take
// it at the next pricing.
TEST_F(DeskServiceFeeTest, the_timer_answer_updates_the_timed_fee_which_counts_from_the_next_calculation) {
    serveFees(R"({"serviceType4":{"autoAddOrder":0,"cashierDiscount":0,"chargingState":0,"chargingTime":0,"creditDiscount":0,"id":5,"join":true,"name":"Time","serviceDiscount":0,"serviceLimit":0,"serviceLimitHas":0,"timeEndCharging":0,"timeRule":2,"timeRuleOpenAfter":0,"timeStartCharging":0}})");
    // The timer answers a little later than the configuration, so the
    // configuration's own price is seen first (the two can otherwise arrive
    // in one turn of the event loop).
    serveTimer(12.5, 1, 61, std::chrono::milliseconds(500));
    ASSERT_TRUE(load(sit::menu));
    EXPECT_DOUBLE_EQ(item(4)->price, 0);  // no price in the configuration
    EXPECT_EQ(item(4)->chargingStartTime, QString());
    // This waits in real time while the manual clock stands still, so the bag refresh planned by
    // the load is still pending.
    ASSERT_TRUE(test::waitFor([&] { return item(4)->price == 12.5; }));
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s).first().query.toStdString(), "deskId=7&afterOrderId");
    EXPECT_EQ(item(4)->detailText, u"计时中"_s);
    EXPECT_EQ(item(4)->chargingStartTime, u"2026-12-17 11:00:00"_s);
    EXPECT_EQ(selected()->timerInfo.chargingTime, 61);
    // The answer is only published: the cart is not priced again and the
    // bag not refreshed, and no second timer request follows.
    EXPECT_EQ(cartUpdates, 0);
    EXPECT_EQ(bagRefreshes, 0);
    // Lets a repeated request go out, if there were one, before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s).size(), 1);
    // The next calculation (the bag's first refresh) counts the new price.
    timers.advance(500);
    EXPECT_EQ(cartUpdates, 1);
    EXPECT_DOUBLE_EQ(lastCartTotals.value(u"totalServiceFee"_s), 12.5);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s).size() == 2; }));
    // Its own timer answer again changes no total by itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(cartUpdates, 1);
}

// Resolves a configuration directly instead of fetching it, so no order id is stored and the timer
// has nothing to ask by.
TEST_F(DeskServiceFeeTest, a_reverse_checkout_without_a_paid_order_keeps_the_configured_timed_price) {
    cartType = 0;
    // No desk is served, so the two guests come from the argument of serviceFeeResolve below.
    desk = AssistantDeskItem::none();
    // Three lines of 50, of which the second becomes a returned part and the third is exchange
    // goods. reverseCandidates keeps the first, hence a rate fee of 5.00.
    reverseLines = {feeLine(1, 50), feeLine(2, 50)};
    reverseLines[1].isOldReverseGoodsRefund = 1;
    GoodsCartStruct exchange = feeLine(3, 50);
    exchange.isExchangeGoods = 1;
    reverseLines.append(exchange);
    Result<Json> resp = Json::parse(QByteArray(kAllFees));
    ASSERT_TRUE(resp);
    auto fees = DeskServiceFeeResp::fromJson(*resp);
    ASSERT_TRUE(fees);
    info()->serviceFeeResolve(*fees, 2, sit::orderReverse);
    EXPECT_EQ(json::toText(info()->state()), json::toText(*fees));
    // 2.35 × 2, the guests handed to serviceFeeResolve.
    EXPECT_DOUBLE_EQ(item(1)->price, 4.70);  // the item's own diners in a reverse checkout
    EXPECT_DOUBLE_EQ(item(2)->price, 5.00);  // 10 % of the one line left
    EXPECT_DOUBLE_EQ(item(4)->price, 3);
    // Gives a request the chance to go out before the check that there is none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(backend.requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s).isEmpty());
    // Outside desk mode no calculator.
    EXPECT_FALSE(calculator);

    // Saving in a reverse checkout changes the configuration's flags and sends nothing.
    selected()->selectToggle(1);
    selected()->selectToggle(4);
    selected()->saveForOrderReverse();
    EXPECT_FALSE(info()->state().serviceType0->join);
    EXPECT_TRUE(info()->state().serviceType3->join);
    EXPECT_FALSE(item(0)->join);
    EXPECT_TRUE(backend.requestsTo(u"api/store/v1/assistant/desk/saveServiceFee"_s).isEmpty());
}

// Goes through the selector's steps: ticks are flipped, dropped, saved, and saved once more
// against a refusal.
TEST_F(DeskServiceFeeTest, toggling_resetting_and_saving_the_selection) {
    serveFees();
    serveTimer(3);
    ASSERT_TRUE(load(sit::deskDetail));
    int published = 0;
    // Counts notifications, so that the toggle of an unknown id is seen to notify as well.
    QObject::connect(selected(), &Notifier::changed, &receiver, [&] { ++published; });
    // Two toggles cancel each other and leave the fee ticked as loaded.
    selected()->selectToggle(1);
    selected()->selectToggle(1);
    EXPECT_TRUE(item(0)->tempJoin);
    selected()->selectToggle(999);  // no such fee: still published
    EXPECT_EQ(published, 3);
    selected()->selectToggle(2);
    selected()->selectToggle(4);
    // Ids 2 and 4 were flipped just before, so the reset has something to undo in both directions.
    selected()->resetTempJoin();
    for (const auto& i : selected()->state()) EXPECT_EQ(i.tempJoin, i.join) << i.id;

    // Only the per-guest fee chosen.
    for (qint64 id : {1, 3, 5}) selected()->selectToggle(id);
    backend.addRule({.path = u"api/store/v1/assistant/desk/saveServiceFee"_s, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    EXPECT_TRUE(await(selected()->saveToDesk()));
    // The request names all five types, those not chosen as false.
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/saveServiceFee"_s).last().body.toStdString(),
              R"({"deskId":7,"serviceType0":{"join":false},"serviceType1":{"join":true},"serviceType2":{"join":false},)"
              R"("serviceType3":{"join":false},"serviceType4":{"join":false}})");
    EXPECT_EQ(toasts, QStringList{u"保存成功"_s});
    EXPECT_EQ(bagRefreshes, 1);
    // 2.35 × 3: the saved choice now counts, and the fee per order and the timed fee no longer do.
    EXPECT_DOUBLE_EQ(selected()->priceCalc().value(u"totalServiceFee"_s), 7.05);

    // A refused save keeps the pending choice committed on the terminal.
    backend.clearRules();
    backend.addRule({.path = u"api/store/v1/assistant/desk/saveServiceFee"_s, .body = Json::object({{"code", 5}, {"msg", "no"}})});
    selected()->selectToggle(2);
    EXPECT_FALSE(await(selected()->saveToDesk()));
    // The row was joined before the refused save, so this shows that the choice was committed
    // ahead of the answer.
    EXPECT_FALSE(item(1)->join);
    // Still the one message from the first save; a refusal adds no success message.
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_TRUE(backend.requestsTo(u"api/store/v1/assistant/desk/saveServiceFee"_s).last().body.contains(
        R"("serviceType1":{"join":false})"));
}

// An accepted start asks for the timer again after a delay, an accepted change of the start time
// reloads the fees, and a refused start plans nothing.
TEST_F(DeskServiceFeeTest, starting_and_moving_the_timer) {
    serveFees();
    serveTimer(3);
    ASSERT_TRUE(load(sit::deskDetail));
    // The load's own timer request is awaited, so that the counts below start from one.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s).size() == 1; }));
    backend.addRule({.path = u"api/store/v1/assistant/desk/startTimer"_s, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    EXPECT_TRUE(await(selected()->startServiceFeeTimer()));
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/startTimer"_s).last().body, QByteArray(R"({"deskId":7})"));
    // One millisecond short of kTimerRecalcMs: the repricing that asks for the timer has not run
    // yet.
    timers.advance(199);
    QCoreApplication::processEvents();
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s).size(), 1);
    timers.advance(1);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s).size() == 2; }));

    backend.addRule({.path = u"api/store/v1/assistant/desk/modifyTimer"_s, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    // Leaves a pending tick, with id 1 now off, for the reload to discard.
    selected()->selectToggle(1);
    EXPECT_TRUE(await(selected()->modifyServiceFeeTimerStartTime(u"2026-12-17 11:30:00"_s)));
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/desk/modifyTimer"_s).last().body,
              QByteArray(R"({"deskId":7,"time":"2026-12-17 11:30:00"})"));
    // The configuration is loaded again: the pending choice is gone.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/store/v1/assistant/desk/getServiceFee"_s).size() == 2; }));
    ASSERT_TRUE(test::waitFor([&] { return item(0)->tempJoin; }));

    // The same path now answers with a refusal, in place of the accepting rule added above.
    backend.addRule({.path = u"api/store/v1/assistant/desk/startTimer"_s, .body = Json::object({{"code", 3}, {"msg", "no"}})});
    EXPECT_FALSE(await(selected()->startServiceFeeTimer()));
    // No delayed repricing was planned after the refusal.
    EXPECT_EQ(timers.pending(), 0);
}

// The holders last as long as one watcher does, and the calculator leaves the cart with them.
TEST_F(DeskServiceFeeTest, the_holders_go_with_their_last_watcher_and_take_the_calculator_along) {
    serveFees(R"({"serviceType0":{"autoAddOrder":0,"basePrice":5,"cashierDiscount":1,"creditDiscount":0,"id":1,"join":true,"name":"Order","serviceDiscount":0}})");
    // Two plain objects stand for two screens watching at the same time.
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    watchDeskServiceFee(scope, first.get());
    watchDeskServiceFee(scope, second.get());
    ASSERT_TRUE(load(sit::menu));
    ASSERT_TRUE(calculator);
    first.reset();
    QCoreApplication::processEvents();
    // peek does not build a holder, so it tells whether the old one is still there; selected()
    // would make a new one.
    EXPECT_NE(scope.peek(selectedDeskServiceFeeRpProvider), nullptr);
    second.reset();
    EXPECT_EQ(scope.peek(selectedDeskServiceFeeRpProvider), nullptr);
    // Released after the current task: the empty calculator is back then.
    EXPECT_TRUE(test::waitFor([&] { return !calculator; }));
    // These calls build new holders, which start with no rows and nothing loaded.
    EXPECT_TRUE(selected()->state().isEmpty());
    EXPECT_FALSE(info()->loaded);
}

namespace {

// The application's own wiring: the real menu cache and sale state, only the
// cart type and the clock set by the test.
class DeskServiceFeeMenuCacheTest : public test::ApiTest {
protected:
    // Both overrides stand before fromScope builds the environment from the scope, so the hooks
    // work on this menu cache and this sale. The desk is open, with two guests.
    void SetUp() override {
        ApiTest::SetUp();
        menu = std::make_shared<KeloMenuDatabase>();
        scope.overrideWith(keloMenuDatabaseProvider, menu);
        // The short notification delay keeps the wait for the desk change at the end of the test
        // brief.
        scope.overrideWith(checkStandNotifierRiver,
                           std::make_shared<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = std::chrono::milliseconds(5)}));
        CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
        sale->deskInService.id = 7;
        sale->deskInService.state = 1;
        sale->deskInService.diningNum = 2;
        std::shared_ptr<DeskServiceFeeEnv> env = DeskServiceFeeEnv::fromScope(scope);
        env->settleCartType = [] { return qint64(2); };
        env->timers = &clock;
        scope.overrideWith(deskServiceFeeEnvProvider, env);
    }
    ManualTimerSource clock;
    // The sale state holds a plain pointer to this cache. Declared before the scope, it is
    // destroyed after it.
    std::shared_ptr<KeloMenuDatabase> menu;
    ProviderScope scope;
};

}  // namespace

// Reads the total from the real cart, which reaches the fees only through the installed
// calculator.
TEST_F(DeskServiceFeeMenuCacheTest, the_cart_total_takes_the_new_timed_fee_at_the_next_recomputation) {
    backend.addRule({.path = u"api/store/v1/assistant/desk/getServiceFee"_s,
                     .body = feeAnswer(R"({"serviceType1":{"autoAddOrder":0,"basePrice":2.35,"cashierDiscount":1,"creditDiscount":0,"id":2,"join":true,"name":"Guest","serviceDiscount":0},)"
                                       R"("serviceType4":{"autoAddOrder":0,"cashierDiscount":0,"chargingState":1,"chargingTime":30,"creditDiscount":0,"id":5,"join":true,"name":"Time","serviceDiscount":0,"serviceLimit":0,"serviceLimitHas":0,"timeEndCharging":0,"timeRule":0,"timeRuleOpenAfter":0,"timeStartCharging":0,"price":3}})")});
    // The timer's answer comes a little later, as it does from the back-end.
    backend.addRule({.path = u"api/store/v1/assistant/desk/getTimerInfo"_s,
                     .body = feeAnswer(timerInfo(12.5, 1, 61)),
                     .delay = std::chrono::milliseconds(300)});
    DeskServiceFeeInfoRp* info = scope.read(deskServiceFeeInfoRpProvider);
    EXPECT_TRUE(await(info->fetch({.situation = u"menu"_s})));
    // The calculator is the selection holder's: 4.70 for two guests and the configured 3.
    menu->cartPriceInfoUpdate();
    // 2.35 × 2 + 3. The cart holds no goods, so its total is the fees alone.
    EXPECT_DOUBLE_EQ(menu->cartInfo().totalPrice, 7.70);
    // The timer's answer brings 12.50 to the fee rows; the cart keeps its
    // total until it is recomputed, which then counts the new price.
    SelectedDeskServiceFeeRp* selected = scope.read(selectedDeskServiceFeeRpProvider);
    // Waits for the answer to reach the holder, so the unchanged total below is not just a matter
    // of time.
    ASSERT_TRUE(test::waitFor([&] { return selected->timerInfo.price == 12.5; }));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(menu->cartInfo().totalPrice, 7.70);
    menu->cartPriceInfoUpdate();
    // 4.70 + 12.50, with the price the answer brought.
    EXPECT_DOUBLE_EQ(menu->cartInfo().totalPrice, 17.20);
    // Leaving the open state takes the fees out of the cart.
    scope.read(checkStandNotifierRiver)->deskInService.state = 2;
    scope.read(checkStandNotifierRiver)->notifyListenersDebounced();
    // The notification is debounced, so the cart is recomputed until the calculator has gone;
    // without goods or fees its total is 0.
    ASSERT_TRUE(test::waitFor([&] {
        menu->cartPriceInfoUpdate();
        return menu->cartInfo().totalPrice == 0;
    }));
}

// Without an order the hook answers an empty list, and afterwards the order's lines in the
// sequence shown.
TEST(DeskServiceFeeEnvDefaults, the_desk_pages_candidates_are_the_served_order_as_shown) {
    ProviderScope scope;
    std::shared_ptr<DeskServiceFeeEnv> env = DeskServiceFeeEnv::fromScope(scope);
    EXPECT_TRUE(env->deskOrderLines().isEmpty());
    // The state is set directly on the list's holder, so neither a back-end nor a served desk is
    // needed.
    scope.read(deskOrderGoodsLsForRenderProvider)->setState({feeLine(2, 12.5), feeLine(3, 4)});
    const QList<GoodsCartStruct> lines = env->deskOrderLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].goodsId, 2);
    EXPECT_EQ(lines[1].totalPrice, 4);
}
