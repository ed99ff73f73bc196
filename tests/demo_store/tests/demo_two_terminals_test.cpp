// Two terminals of the store at once, each signed in as its own cashier,
// driven through the app's own API classes: each terminal's HTTP client
// sends its own device and the token its sign-in got, so what the store
// answers and files is that cashier's.
#include "api_test_support.h"
#include "demo_cart_line.h"
#include "demo_store/demo_order_steps.h"
#include "demo_store/demo_store.h"
#include "pages/account/api/account_api.h"
#include "pages/account/api/handover_api.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/order/api/order_api.h"
#include "pages/settlement/apis/settlement_api.h"
#include "request/api/base_api.h"
#include "utils/decimal.h"
#include "utils/device_id.h"
#include "utils/preference_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kLateCashier = 3002;   // 晚班收银员, of the store that hands over by shift
constexpr qint64 kFrontCashier = 3003;  // 前台收银员, the same store's
const QString kLateMobile = u"13833330004"_s;
const QString kFrontMobile = u"13833330006"_s;
const QString kManagerMobile = u"13800000009"_s;

// A terminal as its HTTP client sends: its device and what its sign-in keeps.
struct Till {
    QString device;
    QString uuidFile;
    std::unique_ptr<PreferenceStore> prefs;
};

class DemoTwoTerminalsTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                            .refuseUndeclaredKeys = true,
                                            .now = [this] { return clock; }});
        ASSERT_TRUE(store->install().ok());
        for (const char* name : {"till-a", "till-b"}) {
            Till t;
            t.device = QString::fromLatin1(name);
            t.uuidFile = dir.filePath(t.device + u".uuid"_s);
            QFile f(t.uuidFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(t.device.toUtf8() + '\n');
            auto prefs = PreferenceStore::open(dir.filePath(t.device + u".json"_s));
            ASSERT_TRUE(prefs.ok());
            t.prefs = std::move(*prefs);
            tills.push_back(std::move(t));
        }
    }
    void TearDown() override {
        KeloHttpManager::instance().setPreferenceStore(nullptr);
        KeloDeviceId::setSourcesForTest({});
        ApiTest::TearDown();
    }

    Till& a() { return tills[0]; }
    Till& b() { return tills[1]; }

    // What follows is sent from `till`.
    void at(Till& till) {
        KeloDeviceId::setSourcesForTest({.productUuidPath = till.uuidFile, .machineIdPath = till.uuidFile});
        KeloHttpManager::instance().setPreferenceStore(till.prefs.get());
    }

    // The cashier `mobile` signs in at `till` and the terminal signs in to the store.
    void signIn(Till& till, const QString& mobile) {
        at(till);
        auto r = answered(AccountApi().accountLogin(AccountApi::passwordLoginBody(mobile, u"123456"_s, {}, {})));
        ASSERT_TRUE(r.ok() && r->code == 0 && r->data) << mobile.toStdString();
        ASSERT_TRUE(till.prefs->setString(u"KELO_USR_TOKEN"_s, r->data->accessToken).ok());
        ASSERT_TRUE(till.prefs->setInt(u"KELO_BRAND_ID"_s, 1001).ok());
        ASSERT_TRUE(till.prefs->setInt(u"KELO_STORE_ID"_s, 2001).ok());
        auto login = answered(BaseApi().padCashStoreLogin());
        ASSERT_TRUE(login.ok() && login->code == 0);
    }
    QString tokenOf(Till& till) { return till.prefs->getString(u"KELO_USR_TOKEN"_s).value_or(QString()); }

    // A pearl milk tea (12.00) sold at the counter of the terminal in front, paid in cash; its order id.
    qint64 sellTea() {
        const Json::Object line = demo_test::teaCartLine(1);
        auto added = answered(CheckstandApi().goodsAddToCart(line));
        EXPECT_TRUE(added.ok() && added->code == 0);
        const OrderConfirmReq req = OrderConfirmReq::initial();
        auto confirmed = answered(SettlementApi().orderConfirmV2(req));
        EXPECT_TRUE(confirmed.ok() && confirmed->code == 0);
        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
        body.cash = true;
        body.cashPrice = 12.0;
        body.giveChangePrice = 0.0;
        auto submitted = answered(SettlementApi().orderSubmitV2(body));
        EXPECT_TRUE(submitted.ok() && submitted->code == 0 && submitted->data);
        return submitted.ok() && submitted->data ? submitted->data->orderId : 0;
    }

    // The whole order refunded from the terminal in front, its kitchen ticket asked for.
    void refundWhole(qint64 orderId) {
        auto info = await(OrderApi().orderCanRefundInfoGet(orderId));
        ASSERT_TRUE(info.taken() && info.taken()->data);
        Json lines = Json::array();
        for (const auto& g : info.taken()->data->refundGoods)
            lines.append(Json::object({{"orderGoodsId", g.id}, {"refundTotal", g.total}, {"weightValue", 0.0}}));
        auto r = await(OrderApi().orderRefundSubmit(Json::object(
            {{"orderId", orderId}, {"refundData", lines}, {"refundType", 1}, {"refundReason", "顾客不想要了"},
             {"refundChannel", 5}, {"orderPrint", true}, {"refundDiyType", 0}, {"isShop", 0}})));
        ASSERT_TRUE(r.taken()) << (r.refusal() ? r.refusal()->message : r.unknown()->told).toStdString();
    }

    PadCashStoreHandoverOpenCheckResp openCheck() {
        auto r = answered(HandoverApi().padCashStoreHandoverOpenCheck());
        EXPECT_TRUE(r.ok() && r->code == 0 && r->data);
        return r.ok() && r->data ? *r->data : PadCashStoreHandoverOpenCheckResp{};
    }
    PadCashStoreHandoverPreviewResp preview() {
        auto r = answered(HandoverApi().padCashStoreHandoverPreview());
        EXPECT_TRUE(r.ok() && r->code == 0 && r->data);
        return r.ok() && r->data ? *r->data : PadCashStoreHandoverPreviewResp{};
    }
    PadCashStoreHandoverPreviewDetailResp shift() {
        auto d = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(preview().handoverRecordsId));
        EXPECT_TRUE(d.ok() && d->code == 0 && d->data);
        return d.ok() && d->data ? *d->data : PadCashStoreHandoverPreviewDetailResp{};
    }
    static PadCashStoreHandoverPreviewDetailPayListItem rowOf(const PadCashStoreHandoverPreviewDetailResp& d, qint64 userId) {
        for (const auto& c : d.cashierList)
            if (c.userId == userId) return c.payTotal;
        return PadCashStoreHandoverPreviewDetailPayListItem::empty();
    }
    void later(int minutes) { clock = clock.addSecs(minutes * 60); }

    QTemporaryDir dir;
    QDateTime clock{QDate(2025, 3, 14), QTime(12, 30)};
    std::vector<Till> tills;
    std::unique_ptr<demo::DemoStore> store;
};

// Two cashiers of the store that hands over by shift sign in on two
// terminals: each has a token of its own, each terminal reads its own
// cashier, and each sale is filed under the cashier who made it, however
// the sign-ins and the sales interleave.
TEST_F(DemoTwoTerminalsTest, each_sign_in_is_its_own_cashier_and_each_sale_is_filed_under_its_cashier) {
    ASSERT_NO_FATAL_FAILURE(signIn(a(), kLateMobile));
    ASSERT_NO_FATAL_FAILURE(signIn(b(), kFrontMobile));
    EXPECT_NE(tokenOf(a()), tokenOf(b()));

    const struct {
        Till* till;
        qint64 userId;
        const char16_t* name;
    } cases[] = {{&a(), kLateCashier, u"晚班收银员"}, {&b(), kFrontCashier, u"前台收银员"}, {&a(), kLateCashier, u"晚班收银员"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        at(*c.till);
        auto user = answered(BaseApi().usrInfoGet());
        ASSERT_TRUE(user.ok() && user->data);
        EXPECT_EQ(user->data->id, c.userId);
        EXPECT_EQ(openCheck().userName, QString::fromUtf16(c.name));
        later(1);
        const qint64 sold = sellTea();
        ASSERT_GT(sold, 0);
        const Json* order = store->findOrder(sold);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ((*order)[u"storeUid"].toInt(), c.userId);
        EXPECT_EQ((*order)[u"storeName"].toString(), QString::fromUtf16(c.name));
    }
    // The shift the two work: each one's row holds that one's cash.
    const PadCashStoreHandoverPreviewDetailResp day = shift();
    EXPECT_DOUBLE_EQ(rowOf(day, kLateCashier).allPrice, 24.0);
    EXPECT_DOUBLE_EQ(rowOf(day, kFrontCashier).allPrice, 12.0);
}

// A cashier refunds an order the other sold: the refund is in the
// refunding cashier's row of the shift, the sale stays in the seller's,
// and the refund's kitchen ticket is for the refunding terminal alone.
TEST_F(DemoTwoTerminalsTest, a_refund_is_the_refunding_cashiers_and_its_ticket_prints_at_the_refunding_terminal) {
    demo::installPushRules(*store);
    QList<Json> pushed;
    store->printJobs = [&](const QList<Json>& jobs) { pushed << jobs; };
    ASSERT_NO_FATAL_FAILURE(signIn(a(), kLateMobile));
    ASSERT_NO_FATAL_FAILURE(signIn(b(), kFrontMobile));
    const PadCashStoreHandoverPreviewDetailResp before = shift();

    at(a());
    later(1);
    const qint64 sold = sellTea();
    ASSERT_GT(sold, 0);
    at(b());
    later(1);
    pushed.clear();
    ASSERT_NO_FATAL_FAILURE(refundWhole(sold));
    ASSERT_FALSE(pushed.isEmpty()) << "the refund's kitchen ticket";
    for (const Json& job : pushed) EXPECT_EQ(job[u"clientId"].toString(), b().device) << Json::write(job).toStdString();

    const PadCashStoreHandoverPreviewDetailResp day = shift();
    const auto late = rowOf(day, kLateCashier), front = rowOf(day, kFrontCashier);
    const auto lateBefore = rowOf(before, kLateCashier), frontBefore = rowOf(before, kFrontCashier);
    EXPECT_DOUBLE_EQ(late.payPrice.value_or(0) - lateBefore.payPrice.value_or(0), 12.0);
    EXPECT_DOUBLE_EQ(late.refundPrice.value_or(0) - lateBefore.refundPrice.value_or(0), 0.0);
    EXPECT_DOUBLE_EQ(front.refundPrice.value_or(0) - frontBefore.refundPrice.value_or(0), 12.0);
    EXPECT_EQ(front.refundNum - frontBefore.refundNum, 1);
}

// A ticket a terminal asks the store for (the day's close) is pushed for
// that terminal alone: each terminal asks once, each job names the asker.
TEST_F(DemoTwoTerminalsTest, a_ticket_asked_for_at_one_terminal_names_that_terminal) {
    demo::installPushRules(*store);
    QList<Json> pushed;
    store->printJobs = [&](const QList<Json>& jobs) { pushed << jobs; };
    ASSERT_NO_FATAL_FAILURE(signIn(a(), kLateMobile));
    ASSERT_NO_FATAL_FAILURE(signIn(b(), kFrontMobile));
    for (Till* till : {&a(), &b()}) {
        at(*till);
        pushed.clear();
        // As the daily close page asks: its day, every channel, its sorts.
        auto r = await(KeloHttpManager::instance().request(
            u"api/store/v1/assistant/data/dailySettlementPrint"_s, KeloHttpMethod::post,
            Json::object({{"date", "2025-03-14"}, {"orderChannel", -1}, {"goodsRankSortType", 1},
                          {"goodsOnlyRefundSortType", 1}, {"goodsRefundReturnSortType", 1}})));
        ASSERT_TRUE(r.has_value() && (*r)[u"code"].toInt() == 0);
        ASSERT_FALSE(pushed.isEmpty()) << "the close's receipt";
        for (const Json& job : pushed) EXPECT_EQ(job[u"clientId"].toString(), till->device);
    }
}

// The store that hands over by shift has one shift for its cashiers: one
// cashier's hand-over ends it on the other's terminal too, and the shift the
// other opens is the first one's on its terminal; in the store that hands
// over by cashier the manager's shift is the manager's own, on both of the
// manager's terminals, and not the store cashier's.
TEST_F(DemoTwoTerminalsTest, a_shift_opened_or_handed_over_at_one_terminal_is_so_at_the_other) {
    ASSERT_NO_FATAL_FAILURE(signIn(a(), kLateMobile));
    ASSERT_NO_FATAL_FAILURE(signIn(b(), kFrontMobile));
    at(a());
    const PadCashStoreHandoverPreviewResp open = preview();
    ASSERT_GT(open.handoverRecordsId, 0);
    at(b());
    EXPECT_EQ(preview().handoverRecordsId, open.handoverRecordsId);
    later(5);
    auto handed = answered(HandoverApi().padCashStoreHandoverNew(
        {.handoverRecordsId = open.handoverRecordsId, .isPrint = false, .pettyCash = 0, .pettyCashRemark = {},
         .submitAmount = 0, .submitAmountRemark = {}}));
    ASSERT_TRUE(handed.ok() && handed->code == 0);
    at(a());
    EXPECT_FALSE(openCheck().isOpen) << "handed over at the other terminal";
    later(5);
    ASSERT_EQ(answered(HandoverApi().padCashStoreHandoverOpen(50))->code, 0);
    at(b());
    const PadCashStoreHandoverOpenCheckResp seen = openCheck();
    EXPECT_TRUE(seen.isOpen);
    EXPECT_EQ(seen.openTime, u"2025-03-14 12:40:00"_s);
    EXPECT_NE(answered(HandoverApi().padCashStoreHandoverOpen(50))->code, 0) << "opened already, at the other terminal";

    // The manager, on two terminals of the store that hands over by cashier.
    ASSERT_NO_FATAL_FAILURE(signIn(a(), kManagerMobile));
    EXPECT_FALSE(openCheck().isOpen) << "the store cashier's shift is not the manager's";
    EXPECT_EQ(preview().handoverRecordsId, 0);
    ASSERT_NO_FATAL_FAILURE(signIn(b(), kManagerMobile));
    later(1);
    ASSERT_EQ(answered(HandoverApi().padCashStoreHandoverOpen(100))->code, 0);
    at(a());
    EXPECT_TRUE(openCheck().isOpen);
    EXPECT_EQ(openCheck().userName, u"店长"_s);
}

// In the store that hands over by cashier the manager and the store cashier
// work a shift each on two terminals, each selling at its own counter: each
// shift page's income is its own shift's, the same as its hand-over detail
// shows, and holds the sales of that shift's cashier alone.
TEST_F(DemoTwoTerminalsTest, each_cashiers_shift_page_shows_the_income_of_that_cashiers_shift_alone) {
    const QString kStoreCashierMobile = u"13800000000"_s;
    ASSERT_NO_FATAL_FAILURE(signIn(a(), kManagerMobile));
    later(1);
    ASSERT_EQ(answered(HandoverApi().padCashStoreHandoverOpen(100))->code, 0);
    ASSERT_NO_FATAL_FAILURE(signIn(b(), kStoreCashierMobile));
    ASSERT_TRUE(openCheck().isOpen) << "the store cashier's shift";
    const PadCashStoreHandoverPreviewResp cashierBefore = preview();

    const struct {
        Till* till;
        int teas;
    } sales[] = {{&a(), 1}, {&b(), 2}, {&a(), 1}};
    for (const auto& s : sales) {
        at(*s.till);
        for (int i = 0; i < s.teas; ++i) {
            later(1);
            ASSERT_GT(sellTea(), 0);
        }
    }

    const struct {
        const char* who;
        Till* till;
        double sold;  // what that cashier sold since the first look
        double before;
    } cases[] = {{"店长", &a(), 24.0, 0.0}, {"演示收银员", &b(), 24.0, cashierBefore.cashierIncomePrice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        at(*c.till);
        const PadCashStoreHandoverPreviewResp page = preview();
        const PadCashStoreHandoverPreviewDetailResp detail = shift();
        EXPECT_DOUBLE_EQ(page.cashierIncomePrice, detail.cashierIncomePrice);
        EXPECT_DOUBLE_EQ(page.nonCashierIncomePrice, detail.nonCashierIncomePrice);
        EXPECT_DOUBLE_EQ(page.totalIncomePrice, detail.totalIncomePrice);
        EXPECT_DOUBLE_EQ(Decimal::subt(page.cashierIncomePrice, c.before, 2), c.sold);
    }
}

}  // namespace
