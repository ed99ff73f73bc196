// The payments page and the logs behind the about page, from the title
// bar's General: a custom pay method the brand deleted meanwhile is refused
// by the store when the cashier offers it (said, its switch stays off), the
// store's 美团团购 withdrawn (its switch goes off with the reload); then, after
// a cash sale, seven taps on the about page's headline open the logs, whose
// print log lists the sale's receipt.
#include "demo_seed.h"
#include "sale_steps.h"
#include "desk_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "support/lost_answers.h"

#include "pages/settings/dev_logs/dev_logs_page.h"
#include "pages/settings/layout/settings_layout.h"
#include "pages/settings/payment/settings_payment.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_tap_area.h"

#include <QScrollBar>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kPaySavePath = u"api/store/v1/assistant/payment/customPaymentSave"_s;
constexpr qint64 kBankTransfer = 1025;  // the brand's method the store does not offer
constexpr qint64 kMeituan = 2048;       // offered by the store

class SettingsPaymentLogs : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    SettingsMenuEntry* menuEntry(SettingsPageType type) {
        SettingsSubMenu* menu = visiblePage<SettingsSubMenu>();
        return menu ? menu->entry(type) : nullptr;
    }
    // The switch of the custom method at `index` among the brand's (after the three built-in ones).
    KeloSwitch* customSwitch(SettingsPayment* page, int index) {
        const QList<KeloSwitch*> all = page->switches();
        return all.size() > 3 + index ? all.at(3 + index) : nullptr;
    }
    // The switch of the brand's method `payType` as the page shows it now (the
    // page makes its rows anew with each answer); nullptr when not shown.
    KeloSwitch* switchOf(qint64 payType) {
        SettingsPayment* page = visiblePage<SettingsPayment>();
        const int i = page ? indexOf(page, payType) : -1;
        return i < 0 ? nullptr : customSwitch(page, i);
    }
    int indexOf(SettingsPayment* page, qint64 payType) {
        for (int i = 0; i < page->methods().size(); ++i)
            if (page->methods().at(i).payType == payType) return i;
        return -1;
    }
    Json offered() { return store().demo().area(u"settings")[u"offered"]; }
    bool isOffered(qint64 payType) {
        const Json all = offered();
        for (const Json& t : all.toArray())
            if (t.toInt() == payType) return true;
        return false;
    }
};

TEST_F(SettingsPaymentLogs, a_deleted_method_is_refused_one_is_withdrawn_and_the_logs_open_behind_the_about_page) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));

    // The payments page: the brand's three methods, two offered.
    SettingsMenuEntry* payments = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (payments = menuEntry(SettingsPageType::payment)) != nullptr; }, u"Payments"_s));
    terminal().tap(payments, u"the settings' Payments"_s);
    SettingsPayment* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        page = visiblePage<SettingsPayment>();
        return page && page->methods().size() == 3 && page->switches().size() == 6;
    }, u"the payments page with the brand's methods"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the payments page"_s);
    ASSERT_NE(switchOf(kBankTransfer), nullptr);
    EXPECT_FALSE(switchOf(kBankTransfer)->value());
    terminal().screenshot(u"payments"_s);

    // The brand deletes 银行转账 at its back office; offering it is refused.
    Json& settings = store().demo().area(u"settings");
    Json methods = Json::array();
    for (const Json& m : settings[u"customPayments"].toArray())
        if (m[u"payType"].toInt() != kBankTransfer) methods.append(m);
    settings.set(u"customPayments"_s, methods);
    terminal().tap(switchOf(kBankTransfer), u"银行转账's switch"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"支付方式不存在"_s); }, u"the refusal"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(kPaySavePath).size(), 1);
    EXPECT_EQ(bodyOf(store().sent(kPaySavePath).last())[u"state"].toInt(), 1);
    EXPECT_FALSE(isOffered(kBankTransfer));
    ASSERT_NE(switchOf(kBankTransfer), nullptr);
    EXPECT_FALSE(switchOf(kBankTransfer)->value()) << "the switch shows what the store holds";
    terminal().expectNotLoading(u"after the refusal"_s);

    // 美团团购 withdrawn: its switch goes off with the reload.
    ASSERT_NE(switchOf(kMeituan), nullptr);
    ASSERT_TRUE(switchOf(kMeituan)->value());
    terminal().tap(switchOf(kMeituan), u"美团团购's switch"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !isOffered(kMeituan); }, u"美团团购 withdrawn"_s));
    EXPECT_EQ(bodyOf(store().sent(kPaySavePath).last())[u"state"].toInt(), 0);
    ASSERT_TRUE(terminal().waitUntil([&] {
        SettingsPayment* now = visiblePage<SettingsPayment>();
        return now && now->methods().size() == 2 && switchOf(kMeituan) && !switchOf(kMeituan)->value();
    }, u"the page reloaded"_s))
        << shown().toStdString();

    // About: seven taps on the headline open the logs.
    SettingsMenuEntry* about = menuEntry(SettingsPageType::aboutUs);
    ASSERT_NE(about, nullptr);
    terminal().tap(about, u"the settings' About"_s);
    QWidget* headline = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        headline = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(u"AboutHeadline"_s))
                if (CashierTerminal::shownAndReachable(w)) headline = w;
        return headline != nullptr;
    }, u"the about page"_s))
        << shown().toStdString();
    EXPECT_EQ(menuEntry(SettingsPageType::logs), nullptr) << "the logs are locked";
    for (int i = 0; i < 7; ++i) terminal().tap(headline, u"the about headline"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"日志页面已开启"_s); }, u"the logs unlocked"_s))
        << shown().toStdString();
    SettingsMenuEntry* logs = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (logs = menuEntry(SettingsPageType::logs)) != nullptr; }, u"the Logs entry"_s))
        << shown().toStdString();
    terminal().tap(logs, u"the settings' Logs"_s);
    DevLogsLayout* devLogs = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        devLogs = visiblePage<DevLogsLayout>();
        return devLogs && devLogs->printLogs() && !devLogs->printLogs()->fetching() && !devLogs->printLogs()->shown().list.empty();
    }, u"the print log"_s))
        << shown().toStdString();
    // The page slides in over the about page: its texts are the cashier's once it stands.
    EXPECT_TRUE(terminal().waitUntil([&] { return shown().contains(u"打印记录"_s); }, u"the print log on screen"_s))
        << shown().toStdString();
    EXPECT_FALSE(devLogs->printLogs()->summary().startsWith(u"0笔订单"_s)) << devLogs->printLogs()->summary().toStdString();
    terminal().screenshot(u"dev_logs"_s);
    terminal().expectSettled(u"on the logs"_s);
}

// A switch whose answer is lost after the store took it: told that it could
// not be confirmed, the methods read again show what the store holds, and it
// is not sent again without the cashier.
KELO_LOSES_ANSWERS(SettingsPaymentLogs, a_switch_whose_answer_is_lost_is_told_and_shows_what_the_store_holds,
                   {"POST", u"api/store/v1/assistant/payment/customPaymentSave"});
TEST_F(SettingsPaymentLogs, a_switch_whose_answer_is_lost_is_told_and_shows_what_the_store_holds) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));
    SettingsMenuEntry* payments = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (payments = menuEntry(SettingsPageType::payment)) != nullptr; }, u"Payments"_s));
    terminal().tap(payments, u"the settings' Payments"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return switchOf(kMeituan) && switchOf(kMeituan)->value(); },
                                     u"美团团购 offered"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the payments page"_s);
    const qsizetype reads = store().sent(u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s).size();
    injectFault(store(), "POST", kPaySavePath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(switchOf(kMeituan), u"美团团购's switch"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"未能确认是否已切换"_s); }, u"told unknown"_s))
        << terminal().toast().toStdString();
    EXPECT_FALSE(isOffered(kMeituan)) << "the store took the withdrawal";
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            return store().sent(u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s).size() > reads &&
                   switchOf(kMeituan) && !switchOf(kMeituan)->value();
        },
        u"the methods read again, 美团团购 off"_s))
        << shown().toStdString();
    EXPECT_EQ(store().sent(kPaySavePath).size(), 1) << "sent again without the cashier";
    terminal().expectSettled(u"after the lost switch"_s);
}

}  // namespace
}  // namespace kelo::scenario
