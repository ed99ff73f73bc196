// The language menu follows the service's mode and the current locale.
#include "i18n/widgets/language_switcher.h"

#include "i18n/app_locale_service.h"
#include "i18n/translations.h"
#include "support/test_support.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace kelo {
namespace {

class LanguageSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppLocaleService::instance().setSystemLanguageSource([] { return QStringLiteral("en"); });
        AppLocaleService::instance().setMode(AppLocaleMode::zh);
    }
    void TearDown() override {
        AppLocaleService::instance().setMode(AppLocaleMode::zh);
        test::spin(std::chrono::milliseconds(10));
    }
};

TEST_F(LanguageSwitcherTest, shows_the_current_mode_in_the_current_language) {
    LanguageSwitcher switcher;
    struct Case {
        AppLocaleMode mode;
        const char16_t* label;
    };
    // The system language is English here, so following it shows English.
    const Case cases[] = {{AppLocaleMode::zh, u"简体中文"},
                          {AppLocaleMode::en, u"English"},
                          {AppLocaleMode::system, u"System Default"}};
    for (const Case& c : cases) {
        AppLocaleService::instance().setMode(c.mode);
        ASSERT_TRUE(test::waitFor([&] { return switcher.label() == QStringView(c.label); }))
            << switcher.label().toStdString();
    }
    EXPECT_EQ(switcher.sizeHint().height(), 40);
    // The same mode in the Chinese locale.
    AppLocaleService::instance().setSystemLanguageSource([] { return QStringLiteral("zh"); });
    AppLocaleService::instance().setMode(AppLocaleMode::system);
    ASSERT_TRUE(test::waitFor([&] { return switcher.label() == u"跟随系统"; })) << switcher.label().toStdString();
}

TEST_F(LanguageSwitcherTest, its_menu_offers_the_three_modes_and_applies_the_choice) {
    LanguageSwitcher switcher;
    const QList<QAction*> actions = switcher.menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), u"跟随系统");
    EXPECT_EQ(actions[1]->text(), u"简体中文");
    EXPECT_EQ(actions[2]->text(), u"English");

    actions[2]->trigger();
    EXPECT_EQ(AppLocaleService::instance().mode(), AppLocaleMode::en);
    EXPECT_EQ(t().locale(), AppLocale::en);
    ASSERT_TRUE(test::waitFor([&] { return switcher.label() == u"English"; }));
    EXPECT_EQ(actions[0]->text(), u"System Default");  // the menu follows the locale too
    EXPECT_EQ(actions[1]->text(), u"简体中文");

    actions[1]->trigger();
    EXPECT_EQ(t().locale(), AppLocale::zh);
    ASSERT_TRUE(test::waitFor([&] { return switcher.label() == u"简体中文"; }));
}

}  // namespace
}  // namespace kelo
