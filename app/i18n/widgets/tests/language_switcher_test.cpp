// The language menu follows the service's mode and the current locale.
#include "i18n/widgets/language_switcher.h"

#include "i18n/app_locale_service.h"
#include "i18n/translations.h"
#include "support/test_support.h"

#include "widgets/common/kelo_form_select.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelo {
namespace {

// The locale service is one instance for the whole process, so a mode set in one test would still
// hold in the next. SetUp and TearDown both put it at zh, and SetUp also fixes the system language
// to English so that the machine's own language never decides a result.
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

// Each label is awaited rather than read at once, because the switcher may take up a mode change
// only after setMode has returned.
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
    // The mode is already system after the last case, so only the system language differs: the
    // label goes from "System Default" to "跟随系统".
    AppLocaleService::instance().setMode(AppLocaleMode::system);
    ASSERT_TRUE(test::waitFor([&] { return switcher.label() == u"跟随系统"; })) << switcher.label().toStdString();
}

TEST_F(LanguageSwitcherTest, its_menu_offers_the_three_modes_marks_the_current_one_and_applies_the_choice) {
    LanguageSwitcher switcher;
    switcher.resize(switcher.sizeHint());
    switcher.show();
    const QColor accent(0x53, 0x69, 0xF8), text(0x27, 0x2E, 0x3B);
    switcher.openMenu();
    ASSERT_TRUE(switcher.menu());
    EXPECT_EQ(keloMenuTexts(switcher.menu()), (QStringList{u"跟随系统"_s, u"简体中文"_s, u"English"_s}));
    // The colours come in menu order and the accent marks the current mode: zh, set in SetUp, is
    // the second entry.
    EXPECT_EQ(keloMenuColors(switcher.menu()), (QList<QColor>{text, accent, text}));
    // The kit's menu: a frameless pop-up, no desktop menu.
    EXPECT_TRUE(switcher.menu()->windowFlags().testFlag(Qt::FramelessWindowHint));

    // Entries count from 0, so 2 is English. The mode and the locale are checked right after the
    // choice, while the label and the closing of the menu are waited for.
    keloMenuChoose(switcher.menu(), 2);
    EXPECT_EQ(AppLocaleService::instance().mode(), AppLocaleMode::en);
    EXPECT_EQ(t().locale(), AppLocale::en);
    // The old menu must be gone before openMenu is called again, or the checks below could read
    // its entries instead of the new ones.
    ASSERT_TRUE(test::waitFor([&] { return switcher.label() == u"English" && !switcher.menu(); }));
    switcher.openMenu();
    ASSERT_TRUE(switcher.menu());
    // The menu follows the locale and the new mode.
    EXPECT_EQ(keloMenuTexts(switcher.menu()), (QStringList{u"System Default"_s, u"简体中文"_s, u"English"_s}));
    EXPECT_EQ(keloMenuColors(switcher.menu()), (QList<QColor>{text, text, accent}));

    keloMenuChoose(switcher.menu(), 1);
    EXPECT_EQ(t().locale(), AppLocale::zh);
    ASSERT_TRUE(test::waitFor([&] { return switcher.label() == u"简体中文"; }));
}

}  // namespace
}  // namespace kelo
