#pragma once
// Steps of the member scenarios: the demo's member taken on the menu by the
// member drawer's pad, a top-up of the member paid in cash, a new customer's
// registration form and its SMS code, the coupon dialog and drawer closed,
// and the customer page as several scenarios reach it (the seeded member
// found by mobile on the page's pad, the tiles of the member's assets and
// their dialogs).
#include "cashier_terminal.h"
#include "demo_seed.h"

#include "pages/account/graphical_code_dialog.h"
#include "pages/customer/member_lookup/member_add_form.h"
#include "support/test_support.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_table.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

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

// From the menu: a mobile no member has, searched on the member drawer's
// pad, and the drawer's offer to add the customer taken; the registration
// form (nullptr with a failure when it does not come).
inline MemberAddForm* openRegistrationFor(CashierTerminal& terminal, const QString& mobile) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"点击选择客户"_s);
    for (QChar digit : mobile) terminal.tapKey(QString(digit));
    terminal.tapKey(u"确定"_s);
    if (!terminal.waitText(u"找不到该客户，是否添加客户"_s)) {
        ADD_FAILURE() << "no offer to add the customer: " << terminal.shownTexts().join(u" | ").toStdString();
        return nullptr;
    }
    terminal.tapKey(u"添加客户"_s);
    MemberAddForm* form = nullptr;
    if (!terminal.waitUntil([&] { return (form = terminal.findShown<MemberAddForm>()) != nullptr; },
                            u"the registration form"_s))
        ADD_FAILURE() << "no registration form: " << terminal.shownTexts().join(u" | ").toStdString();
    return form;
}

// On the registration form: the SMS code asked for, the captcha's picture
// answered with the demo's code.
inline void sendRegistrationCode(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"获取验证码"_s);
    GraphicalCodeDialog* captcha = nullptr;
    ASSERT_TRUE(terminal.waitUntil(
        [&] { return (captcha = terminal.findShown<GraphicalCodeDialog>()) != nullptr && !captcha->picture().isNull(); },
        u"the captcha"_s))
        << terminal.shownTexts().join(u" | ").toStdString();
    terminal.screenshot(u"the_captcha"_s);
    terminal.type(captcha->codeInput(), u"2468"_s);
    terminal.tapText(u"确定"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findShown<GraphicalCodeDialog>() == nullptr; },
                                   u"the captcha closed"_s))
        << terminal.shownTexts().join(u" | ").toStdString();
}

// The member's coupon dialog closed by its close icon, then the member
// drawer by its Choose Customer: back on the menu with the member.
inline void closeCouponDialogAndDrawer(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    KeloDialogHeader* header = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (KeloDialogHeader* h : top->findChildren<KeloDialogHeader*>())
            if (h->isVisible() && h->window()->isVisible() && h->closeButton()) header = h;
    ASSERT_NE(header, nullptr);
    terminal.tap(header->closeButton(), u"the coupon dialog's close icon"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findText(u"优惠券管理"_s) == nullptr; }, u"the dialog closed"_s));
    terminal.tapText(u"选择客户"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findText(u"取消选择"_s) == nullptr; }, u"the drawer closed"_s));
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

// The alert titled `title` on screen, its words read and closed by its OK;
// its words (empty, with a failure, when none came).
inline QString closeToldAlert(CashierTerminal& terminal, const QString& title) {
    KeloAlertCustom* alert = nullptr;
    EXPECT_TRUE(terminal.waitUntil([&] {
        alert = terminal.findShown<KeloAlertCustom>();
        return alert && terminal.findText(title);
    }, QStringLiteral("the alert ") + title)) << terminal.shownTexts().join(u" | ").toStdString();
    if (!alert) return {};
    terminal.screenshot(QStringLiteral("told"));
    const QString content = alert->contentLabel() ? alert->contentLabel()->text() : QString();
    terminal.tap(alert->footer()->confirmButton(), QStringLiteral("the alert's OK"));
    EXPECT_TRUE(terminal.waitUntil([&] { return terminal.findText(title) == nullptr; }, QStringLiteral("the alert closed")));
    return content;
}

// The close mark of `dialog` tapped; it goes.
template <typename D>
void closeByItsMark(CashierTerminal& terminal, D* dialog, const QString& what) {
    ASSERT_NE(dialog, nullptr) << what.toStdString();
    auto* header = dialog->template findChild<KeloDialogHeader*>();
    ASSERT_NE(header, nullptr);
    QPointer<D> alive(dialog);
    terminal.tap(header->closeButton(), what);
    ASSERT_TRUE(test::waitFor([&] { return alive.isNull() || !alive->isVisible(); }, kPatience)) << what.toStdString();
}

// Whether the asset dialog `D` on screen names tab `index` so (a tab draws its words itself).
template <typename D>
bool assetTabReads(CashierTerminal& terminal, int index, const QString& label) {
    return terminal.waitUntil(
        [&] {
            D* d = terminal.findShown<D>();
            return d && d->tabs()->items().size() > index && d->tabs()->items()[index]->label() == label;
        },
        QStringLiteral("the tab ") + label);
}

// The asset dialog's grid dragged to its end, as a finger does to reach the
// actions in its last column.
template <typename D>
void dragAssetGridToActions(CashierTerminal& terminal) {
    D* d = terminal.findShown<D>();
    ASSERT_TRUE(d && d->table() && d->table()->horizontalArea());
    QScrollBar* bar = d->table()->horizontalArea()->horizontalScrollBar();
    bar->setValue(bar->maximum());
}

}  // namespace kelo::scenario
