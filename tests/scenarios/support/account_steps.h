#pragma once
// Signing in with another account of the demo store on the sign-in page
// (a terminal started without a sign-in, or one a hand-over left), as the
// cashier does: the mobile field cleared, the number and the password typed.
#include "cashier_terminal.h"

#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/login_input.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_text_field.h"

#include <gtest/gtest.h>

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

}  // namespace kelo::scenario
