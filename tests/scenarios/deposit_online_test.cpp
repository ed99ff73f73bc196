// A table's deposit paid online at a restaurant's terminal: on A03's screen
// Collect Deposit, 30 with the guest's mobile, Scan to Pay; the first code
// the gateway refuses (the scan dialog says so and offers another try), the
// second is paid at the store's third status check. Both dialogs close, the
// deposit shows on the table's screen and the store holds it, paid by WeChat,
// on A03's order.
#include "demo_seed.h"
#include "desk_steps.h"
#include "scenario_test.h"

#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_settlement_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_keypad.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kOnlineDepositDesk = 103;  // A03, served, no deposit

class OnlineDeposit : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    QWidget* onTableScreen(const QString& name) {
        if (DeskDetailPage* page = terminal().findShown<DeskDetailPage>())
            for (QWidget* w : page->findChildren<QWidget*>(name))
                if (CashierTerminal::shownAndReachable(w)) return w;
        return nullptr;
    }
    // The deposit records of the store on the desk order `deskOrderId`.
    QList<Json> depositsAtStore(qint64 deskOrderId) {
        QList<Json> out;
        if (const Json* all = store().demo().area(u"deskDeposits").find(u"orders"); all && all->isObject())
            for (const auto& [id, record] : all->toObject())
                if (record[u"deskOrderId"].toInt() == deskOrderId) out << record;
        return out;
    }
};

TEST_F(OnlineDeposit, a_refused_payment_code_is_said_and_the_next_code_pays_the_deposit) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    DeskItem* a03 = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (a03 = shownDeskTile(u"A03"_s)) != nullptr; }, u"A03's tile"_s)) << shown().toStdString();
    terminal().tap(a03, u"the tile of A03"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    DeskDetailRepository* detail = terminal().scope()->read(deskDetailRepositoryProvider);
    ASSERT_TRUE(terminal().waitUntil([&] { return detail->state().deskInfo.id == kOnlineDepositDesk && !detail->isLoading(); },
                                     u"A03's order"_s));
    const qint64 deskOrderId = detail->state().deskOrderId;
    ASSERT_TRUE(depositsAtStore(deskOrderId).isEmpty());

    // The deposit form: 30 and the guest's mobile.
    QWidget* collect = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (collect = onTableScreen(u"deskCollectDeposit"_s)) != nullptr; }, u"Collect Deposit"_s))
        << shown().toStdString();
    terminal().tap(collect, u"Collect Deposit"_s);
    OpenDeskDepositDialog* form = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (form = terminal().findShown<OpenDeskDepositDialog>()) != nullptr; }, u"the deposit form"_s))
        << shown().toStdString();
    for (const QString& key : {u"3"_s, u"0"_s}) terminal().tap(form->keypad()->keyFor(key), u"the amount key "_s + key);
    terminal().tap(form->mobileRow(), u"the deposit's mobile row"_s);
    for (QChar digit : u"13800138000"_s) terminal().tap(form->keypad()->keyFor(QString(digit)), u"the mobile key"_s);
    terminal().tap(form->collectButton(), u"Collect Deposit"_s);
    DeskDepositSettlementDialog* pay = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (pay = terminal().findShown<DeskDepositSettlementDialog>()) != nullptr && pay->tile(u"scan"_s); },
        u"the deposit's Scan to Pay"_s))
        << shown().toStdString();
    terminal().screenshot(u"deposit_pay_methods"_s);

    // The refused code: the scan dialog says so and offers another try.
    terminal().tap(pay->tile(u"scan"_s), u"Scan to Pay"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"in the scan dialog"_s);
    ASSERT_NO_FATAL_FAILURE(scanWithTheGun(terminal(), QString::fromUtf16(demo::kRefusedPayCode)));
    ASSERT_TRUE(terminal().waitText(u"支付失败，请重新确认客户付款码"_s)) << shown().toStdString();
    const QString payPath = u"api/store/v1/deposit/pay"_s;
    ASSERT_EQ(store().sent(payPath).size(), 1);
    const Json refused = bodyOf(store().sent(payPath).last());
    EXPECT_EQ(refused[u"payMethod"].toInt(), 1);
    EXPECT_EQ(refused[u"authCode"].toString(), QString::fromUtf16(demo::kRefusedPayCode));
    EXPECT_TRUE(store().sent(u"api/store/v1/deposit/pay/finish"_s).isEmpty());
    for (const Json& d : depositsAtStore(deskOrderId)) EXPECT_FALSE(d[u"paid"].toBool()) << "nothing paid";
    terminal().screenshot(u"deposit_code_refused"_s);

    // Another try, another code: paid at the third status check.
    ScanPayDialog* scanDialog = terminal().findShown<ScanPayDialog>();
    ASSERT_NE(scanDialog, nullptr);
    ASSERT_NE(scanDialog->retryButton(), nullptr);
    terminal().tap(scanDialog->retryButton(), u"Collect Again"_s);
    // Collect Again leaves the refused try: back at the pay methods, Scan to Pay again.
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<ScanPayDialog>(); }, u"the refused try left"_s))
        << shown().toStdString();
    ASSERT_EQ(terminal().findShown<DeskDepositSettlementDialog>(), pay) << "the deposit's pay methods stay";
    ASSERT_TRUE(terminal().waitUntil([&] { return !pay->busy(); }, u"the pay methods free again"_s));
    terminal().tap(pay->tile(u"scan"_s), u"Scan to Pay again"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(scanWithTheGun(terminal(), u"130000000000000007"_s));
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return !terminal().findShown<ScanPayDialog>() && !terminal().findShown<DeskDepositSettlementDialog>() &&
                     !terminal().findShown<OpenDeskDepositDialog>(); },
        u"the deposit paid and its dialogs closed"_s))
        << shown().toStdString();
    EXPECT_GE(store().sent(u"api/store/v1/deposit/pay/finish"_s).size(), 3);
    QList<Json> paid;
    for (const Json& d : depositsAtStore(deskOrderId))
        if (d[u"paid"].toBool()) paid << d;
    ASSERT_EQ(paid.size(), 1) << "one deposit paid on A03's order";
    EXPECT_DOUBLE_EQ(paid.first()[u"price"].toReal(), 30.0);
    EXPECT_EQ(paid.first()[u"contactMobile"].toString(), u"13800138000"_s);
    // The table's screen shows it.
    ASSERT_TRUE(terminal().waitUntil([&] {
        const DeskOrderDetail& o = detail->state();
        return !detail->isLoading() && o.depositInfo && o.depositInfo->has && o.depositInfo->deposit == 30.0;
    }, u"the deposit on A03's order"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return onTableScreen(u"deskDepositView"_s) != nullptr; }, u"the deposit line"_s))
        << shown().toStdString();
    terminal().screenshot(u"deposit_paid_online"_s);
    terminal().expectSettled(u"on A03's screen"_s);
}

}  // namespace
}  // namespace kelo::scenario
