#pragma once
// The customer page as several scenarios reach it: the seeded member found
// by mobile on the page's pad, and the tiles of the member's assets.
#include "cashier_terminal.h"
#include "demo_seed.h"

#include <gtest/gtest.h>

namespace kelo::scenario {

// From the menu: Customers, the member's mobile on the pad, Confirm; the
// member's detail with Switch Customer.
inline void openSeededMember(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"客户管理"_s);
    ASSERT_TRUE(terminal.waitText(kSearchHint)) << terminal.shownTexts().join(u" | ").toStdString();
    for (QChar digit : kMemberMobile) terminal.tapKey(QString(digit));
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
