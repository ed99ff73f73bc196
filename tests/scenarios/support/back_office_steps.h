#pragma once
// Steps of the back office's scenarios: an alert read and closed, a pay code
// scanned, and the stock-management day close reached from the menu's shift
// page.
#include "cashier_terminal.h"
#include "sale_steps.h"

#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelo::scenario {

// The alert that shows `title`: its message (pictured as `picture` when
// named), and the alert closed by `button`; "" and a failure when none shows.
inline QString readAlert(CashierTerminal& terminal, const QString& title, const QString& button,
                         const QString& picture = {}) {
    using namespace Qt::StringLiterals;
    KeloAlertCustom* alert = nullptr;
    const bool came = terminal.waitUntil(
        [&] { return terminal.findText(title) && (alert = terminal.findShown<KeloAlertCustom>()) != nullptr; },
        u"the alert "_s + title);
    EXPECT_TRUE(came) << "no alert " << title.toStdString() << ": " << terminal.shownTexts().join(u" | ").toStdString();
    if (!came) return {};
    const QString content = alert->contentLabel()->text();
    if (!picture.isEmpty()) terminal.screenshot(picture);
    terminal.closeDialog(title, button);
    return content;
}

// The alert on screen, whatever its title: its message (pictured as
// `picture`), and the alert confirmed.
inline QString confirmAlert(CashierTerminal& terminal, const QString& picture) {
    using namespace Qt::StringLiterals;
    KeloAlertCustom* alert = nullptr;
    const bool came = terminal.waitUntil([&] { return (alert = terminal.findShown<KeloAlertCustom>()) != nullptr; },
                                         u"an alert"_s);
    EXPECT_TRUE(came) << terminal.shownTexts().join(u" | ").toStdString() << " / toast " << terminal.toast().toStdString();
    if (!came) return {};
    const QString content = alert->contentLabel()->text();
    terminal.screenshot(picture);
    terminal.tap(alert->footer()->confirmButton(), u"the alert's OK"_s);
    EXPECT_TRUE(terminal.waitUntil([&] { return terminal.findShown<KeloAlertCustom>() == nullptr; }, u"the alert closed"_s));
    return content;
}

// The scan dialog on screen reads the customer's pay code `code` from the
// scan gun, and shows the payment looked for (a lost pay answer is no failure).
inline void scanPayCodeLookedFor(CashierTerminal& terminal, const QString& code) {
    using namespace Qt::StringLiterals;
    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) terminal.failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
    ASSERT_NE(scanner, nullptr);
    QTest::keyClicks(scanner, code);
    QTest::keyClick(scanner, Qt::Key_Return);
    ASSERT_TRUE(terminal.waitText(u"获取支付结果中，可提醒顾客尽快完成支付…"_s)) << terminal.shownTexts().join(u" | ").toStdString();
    EXPECT_EQ(terminal.findText(u"支付失败"_s), nullptr);
}

// From the menu: the shift page's Daily Close towards the stock-management
// service, its records loaded.
inline void openStockDailyClose(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"员工账号"_s);
    terminal.tapText(u"交接班"_s);
    ASSERT_TRUE(terminal.waitRoute(u"/handover/manage"_s)) << terminal.route().toStdString();
    terminal.tapText(u"日结"_s);
    ASSERT_TRUE(terminal.waitRoute(u"/account/daily_settlement"_s)) << terminal.route().toStdString();
    ASSERT_TRUE(terminal.waitText(u"日结记录"_s)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.expectNotLoading(u"on the daily close"_s);
}

}  // namespace kelo::scenario
