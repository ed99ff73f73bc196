#include "i18n/translations.h"
#include "pages/account/account_login.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kelo;

TEST(AccountLogin, shows_its_texts_in_the_language_switched_to) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    AccountLogin page;
    auto* title = page.findChild<QLabel*>(QStringLiteral("appName"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("合盈收银"));
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(title->text(), QStringLiteral("KELO POS"));
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(title->text(), QStringLiteral("合盈收银"));
}
