#pragma once
// Signing in with another account of the demo store on the sign-in page
// (a terminal started without a sign-in, or one a hand-over left), as the
// cashier does: the mobile field cleared, the number and the password typed;
// and signing out through the title bar's close button.
#include "cashier_terminal.h"
#include "scenario_store.h"

#include "i18n/translations.h"
#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/login_input.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_text_field.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelo::scenario {

// `landing` is the page the sign-in ends on (the tables' panel in desk mode).
inline void signInWith(CashierTerminal& terminal, const QString& mobile,
                       const QString& landing = QStringLiteral("/checkstand/menu")) {
    using namespace Qt::StringLiterals;
    ASSERT_TRUE(terminal.waitRoute(u"/account/login"_s)) << terminal.route().toStdString();
    LoginCard* card = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (card = terminal.findShown<LoginCard>()) != nullptr; }, u"the login card"_s));
    terminal.tap(card->mobileInput()->field(), u"the mobile field"_s);
    if (card->mobileInput()->clearButton()->isVisible()) terminal.tap(card->mobileInput()->clearButton(), u"the mobile's clear"_s);
    terminal.tap(card->mobileInput()->field(), u"the mobile field"_s);
    terminal.type(mobile);
    terminal.tap(card->secondInput()->field(), u"the password field"_s);
    terminal.type(QString::fromUtf16(kCashierPassword));
    terminal.tap(card->submitButton(), u"the sign-in button"_s);
    ASSERT_TRUE(terminal.waitRoute(landing)) << terminal.route().toStdString();
    terminal.expectNotLoading(u"after the sign-in of "_s + mobile);
}

// The shifts open at the store: a cashier's own (a store that hands over by
// cashier) or the one of the store that hands over by shift ("byShift"),
// each naming who opened it.
inline Json openShiftWhere(ScenarioStore& store, const std::function<bool(const Json&)>& matches) {
    using namespace Qt::StringLiterals;
    const Json& open = store.demo().area(u"shift")[u"openShifts"];
    for (const Json& shift : open.isArray() ? open.toArray() : Json::Array())
        if (matches(shift)) return shift;
    return Json();
}
// The open shift the account `mobile` opened; null when there is none.
inline Json openShiftOpenedBy(ScenarioStore& store, const QString& mobile) {
    using namespace Qt::StringLiterals;
    return openShiftWhere(store, [&](const Json& s) { return s[u"userMobile"].toString() == mobile; });
}
// The open shift of the store that hands over by shift; null when there is none.
inline Json storesOpenShift(ScenarioStore& store) {
    using namespace Qt::StringLiterals;
    return openShiftWhere(store, [](const Json& s) { return s[u"byShift"].toBool(); });
}

// Signs out through the title bar's close button and the sign-out of the
// dialog it opens, as the cashier does; the sign-in page is then up.
inline void signOutByCloseButton(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    WindowsTitleBarCloseButton* close = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (close = terminal.findShown<WindowsTitleBarCloseButton>()) != nullptr; },
                                   u"the close button"_s));
    terminal.tap(close, u"the close button"_s);
    terminal.tapText(t().widgets.accountInfo.logout);
    ASSERT_TRUE(terminal.waitRoute(u"/account/login"_s)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.expectNotLoading(u"after the sign-out"_s);
}

}  // namespace kelo::scenario
