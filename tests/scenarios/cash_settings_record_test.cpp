// A cash settings record that an earlier run left unreadable (its park
// number key missing, as damage leaves it): the terminal signs in all the
// same and runs on a new record's values, so the menu offers the new
// record's quick-pay shortcuts and not the stored Open Drawer; nothing is
// said to the cashier, and the stored text stays as it was until the first
// change on the cash settings writes the whole record again, complete and
// readable.
// The demo terminal's record, as scripts/run puts it in place before the
// first start, reads: the menu offers Redeem, and the cash settings' switch
// takes it off the menu and puts it back.
// The General entry's steps scroll the title bar: its scroll area first.
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>

#include "desk_steps.h"
#include "scenario_test.h"

#include "pages/checkstand/menu/utils_bar.h"
#include "pages/settings/cash/settings_cash.h"
#include "pages/settings/models/cash_settings.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class CashRecordUnreadable : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    std::optional<QString> storedText() { return terminal().preferences()->getString(u"KELO_CASH_SETTING"_s); }
    // The menu's quick-pay entry of a shortcut code, when it shows.
    QWidget* quickPayEntry(qint64 type) {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(u"quickPay_"_s + QString::number(type)))
                if (CashierTerminal::shownAndReachable(w)) return w;
        return nullptr;
    }
};

TEST_F(CashRecordUnreadable, the_terminal_runs_on_a_new_record_until_a_change_writes_it_whole) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    // Open Drawer alone, two rows of categories, and no park number key.
    CashSettings earlier;
    earlier.quickBuyTypeList = {quickOpenDrawer};
    earlier.cateLine = 2;
    Json damaged = earlier.toJson();
    damaged.remove(u"orderStashAutoNo"_s);
    const QString text = QString::fromUtf8(Json::write(damaged));
    ASSERT_TRUE(terminal().preferences()->setString(u"KELO_CASH_SETTING"_s, text).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();

    // The new record's shortcuts: Scan to Pay, not the stored Open Drawer.
    ASSERT_TRUE(terminal().waitUntil([&] { return quickPayEntry(quickScanPay) != nullptr; }, u"Scan to Pay"_s))
        << shown().toStdString();
    EXPECT_EQ(quickPayEntry(quickOpenDrawer), nullptr) << shown().toStdString();
    EXPECT_EQ(terminal().toast(), QString()) << "nothing is said to the cashier";
    EXPECT_EQ(storedText(), text) << "the stored text is left as it was";
    terminal().screenshot(u"menu_on_a_new_record"_s);

    // The cash settings show the new record; Open Drawer switched on is
    // saved with the whole record.
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));
    terminal().tapText(u"收银设置"_s);
    ASSERT_TRUE(terminal().waitText(u"点单页-分类展示"_s)) << shown().toStdString();
    CashNormalSettings* general = visiblePage<CashNormalSettings>();
    ASSERT_TRUE(general);
    KeloButton* drawer = nullptr;
    for (KeloButton* b : general->quickButtons())
        if (b->text() == u"开钱箱"_s) drawer = b;
    ASSERT_TRUE(drawer);
    general->scrollArea()->ensureWidgetVisible(drawer, 0, 80);
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(drawer); }, u"the card in view"_s));
    EXPECT_EQ(storedText(), text) << "nothing written before a change";
    terminal().tap(drawer, u"Open Drawer"_s);
    Result<CashSettings> saved = Error::type(u"not yet"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        const std::optional<QString> now = storedText();
        if (!now || *now == text) return false;
        saved = json::readModel<CashSettings>(now->toUtf8());
        return true;
    }, u"the record saved"_s));
    ASSERT_TRUE(saved) << saved.error().message.toStdString();
    EXPECT_EQ(saved->quickBuyTypeList, (QList<qint64>{quickScanPay, quickDiscount, quickOpenDrawer}));
    EXPECT_TRUE(saved->orderStashAutoNo) << "the missing key written with the new record's value";
    EXPECT_EQ(saved->cateLine, 1) << "the unread record's other values are not taken";
    terminal().expectSettled(u"after the save"_s);
}

class DemoCashRecord : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // Whether the menu's tool bar offers Redeem, once the menu shows.
    std::optional<bool> redeemOffered() {
        UtilsBar* bar = nullptr;
        if (!terminal().waitUntil([&] { return (bar = terminal().findShown<UtilsBar>()) != nullptr; }, u"the tool bar"_s))
            return std::nullopt;
        terminal().expectNotLoading(u"on the menu"_s);
        return bar->entryNames().contains(u"ThirdPartyCouponVerifyWidget"_s);
    }
    void tapRedemptionSwitch() {
        ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));
        terminal().tapText(u"收银设置"_s);
        ASSERT_TRUE(terminal().waitText(u"点单页-分类展示"_s)) << shown().toStdString();
        CashNormalSettings* general = visiblePage<CashNormalSettings>();
        ASSERT_TRUE(general);
        KeloSwitch* redeem = general->switchOf(u"核销（美团、抖音、积分商城、优惠券）"_s);
        ASSERT_NE(redeem, nullptr);
        general->scrollArea()->ensureWidgetVisible(redeem, 0, 80);
        ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(redeem); }, u"the switch in view"_s));
        terminal().tap(redeem, u"the redemption switch"_s);
        ASSERT_NO_FATAL_FAILURE(menuFromTitleBar(terminal()));
    }
};

TEST_F(DemoCashRecord, the_demo_record_reads_and_the_switch_takes_redeem_off_the_menu_and_back) {
    QFile demo(demoCashSettingsFile());
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly)) << demo.fileName().toStdString();
    const QString record = QString::fromUtf8(demo.readAll());
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setString(u"KELO_CASH_SETTING"_s, record).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    EXPECT_EQ(redeemOffered(), true) << shown().toStdString();

    ASSERT_NO_FATAL_FAILURE(tapRedemptionSwitch());
    EXPECT_EQ(redeemOffered(), false) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapRedemptionSwitch());
    EXPECT_EQ(redeemOffered(), true) << shown().toStdString();
    const std::optional<QString> saved = terminal().preferences()->getString(u"KELO_CASH_SETTING"_s);
    ASSERT_TRUE(saved);
    const Result<CashSettings> read = json::readModel<CashSettings>(saved->toUtf8());
    ASSERT_TRUE(read) << read.error().message.toStdString();
    EXPECT_TRUE(read->thirdCouponVerify);
    terminal().expectSettled(u"after the switches"_s);
}

}  // namespace
}  // namespace kelo::scenario
