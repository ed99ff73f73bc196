#pragma once
// Steps of the member scenarios: the demo's member taken on the menu by the
// member drawer's pad, a top-up of the member paid in cash, and the customer
// page as several scenarios reach it (the seeded member found by mobile on
// the page's pad, the tiles of the member's assets).
#include "cashier_terminal.h"
#include "demo_seed.h"

#include <gtest/gtest.h>

namespace kelo::scenario {

// From the menu: the member found by mobile on the member drawer's pad and
// taken for the sale; the drawer closes on the bag that names the member.
inline void takeMemberByMobile(CashierTerminal& terminal, const QString& mobile = kMemberMobile) {
    using namespace Qt::StringLiterals;
    const auto shown = [&terminal] { return terminal.shownTexts().join(u" | ").toStdString(); };
    terminal.tapText(u"点击选择客户"_s);
    for (QChar digit : mobile) terminal.tapKey(QString(digit));
    terminal.tapKey(u"确定"_s);
    // The one match is taken at once: the drawer shows the member.
    ASSERT_TRUE(terminal.waitText(u"取消选择"_s)) << shown();
    terminal.expectNotLoading(u"on the member's details"_s);
    terminal.tapText(u"选择客户"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findText(u"取消选择"_s) == nullptr; }, u"the member taken"_s))
        << shown();
}

// From the menu with the member taken: the top-up page, its first tier paid
// in cash, back on the menu.
inline void topUpFirstTierInCash(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    const auto shown = [&terminal] { return terminal.shownTexts().join(u" | ").toStdString(); };
    ASSERT_TRUE(terminal.waitText(u"储值"_s)) << shown();
    terminal.tapText(u"储值"_s);
    ASSERT_TRUE(terminal.waitRoute(u"/customer/member-deposit"_s)) << terminal.route().toStdString();
    ASSERT_TRUE(terminal.waitText(u"储值满减券"_s)) << shown();
    terminal.expectNotLoading(u"on the top-up page"_s);
    terminal.tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal.waitText(u"找零"_s)) << shown();
    terminal.tapText(u"结算"_s);
    ASSERT_TRUE(terminal.waitRoute(u"/checkstand/menu"_s)) << terminal.route().toStdString();
    terminal.expectNotLoading(u"after the top-up"_s);
}

// From the menu: Customers, the member's mobile on the pad, Confirm; the
// member's detail with Switch Customer.
inline void openSeededMember(CashierTerminal& terminal, const QString& mobile = kMemberMobile) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"客户管理"_s);
    ASSERT_TRUE(terminal.waitText(kSearchHint)) << terminal.shownTexts().join(u" | ").toStdString();
    for (QChar digit : mobile) terminal.tapKey(QString(digit));
    terminal.tapText(u"确定"_s);
    ASSERT_TRUE(terminal.waitText(u"切换会员"_s)) << terminal.shownTexts().join(u" | ").toStdString();
}

// The overview's asset tile `name` ("balance", "credit", "collect" ...) on screen.
inline QWidget* memberAssetTile(const QString& name) {
    using namespace Qt::StringLiterals;
    QWidget* found = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (QWidget* w : top->findChildren<QWidget*>(u"memberAsset-"_s + name))
            if (CashierTerminal::shownAndReachable(w)) found = w;
    return found;
}

}  // namespace kelo::scenario
