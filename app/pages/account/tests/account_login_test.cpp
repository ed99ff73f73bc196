/*
 * Switches the locale from Chinese to English and back while one sign-in page stays alive,
 * checking that its existing slogan label changes text in place; the locale is set on a shared
 * instance, so the test ends on Chinese.
 */
#include "i18n/translations.h"
#include "pages/account/account_login.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kelo;

TEST(AccountLogin, shows_its_texts_in_the_language_switched_to) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    AccountLogin page;
    auto* slogan = page.findChild<QLabel*>(QStringLiteral("slogan"));
    ASSERT_NE(slogan, nullptr);
    EXPECT_EQ(slogan->text(), QStringLiteral("铺合盈，让您的生意一触即发"));
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(slogan->text(), QStringLiteral("Velkaro helps your business take off instantly."));
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(slogan->text(), QStringLiteral("铺合盈，让您的生意一触即发"));
}
