// The locale settings: loading roots, switching, and screens that follow.
#include "i18n/translations.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kelo {
namespace {

// Every test leaves the process-wide settings in Chinese.
class LocaleSettingsTest : public ::testing::Test {
protected:
    // This switch calls receivers that are still connected. The locals of the test body are gone
    // by now, so a callback that captures them must hang on a receiver that ended with the body.
    void TearDown() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

TEST(AppLocale, lists_chinese_then_english_with_bare_language_codes) {
    const AppLocaleUtils& utils = AppLocaleUtils::instance();
    EXPECT_EQ(utils.baseLocale(), AppLocale::zh);
    ASSERT_EQ(utils.locales(), (QList<AppLocale>{AppLocale::zh, AppLocale::en}));
    EXPECT_EQ(AppLocale::zh.languageCode(), u"zh");
    EXPECT_EQ(AppLocale::en.languageCode(), u"en");
    EXPECT_EQ(AppLocale::en.toString(), u"AppLocale.en");
    const QList<QLocale> supported = utils.supportedLocales();
    // Must hold before the two elements are indexed below.
    ASSERT_EQ(supported.size(), 2);
    EXPECT_EQ(supported[0].language(), QLocale::Chinese);
    EXPECT_EQ(supported[1].language(), QLocale::English);
    EXPECT_EQ(utils.fromLanguageCode(u"en"), AppLocale::en);
    // Codes match exactly: upper case, an added region and the empty string all give no locale
    // instead of falling back to the base one.
    EXPECT_FALSE(utils.fromLanguageCode(u"EN"));
    EXPECT_FALSE(utils.fromLanguageCode(u"zh_CN"));
    EXPECT_FALSE(utils.fromLanguageCode(u""));
}

TEST(LocaleSettings, starts_in_chinese_and_builds_english_only_when_first_chosen) {
    // An object of its own instead of the shared instance, in which an earlier test may already
    // have loaded English.
    LocaleSettings settings;
    EXPECT_EQ(settings.currentLocale(), AppLocale::zh);
    EXPECT_FALSE(settings.isLoaded(AppLocale::en));
    // Not loaded yet: asking for the English root gives the Chinese one.
    EXPECT_EQ(&settings.translations(AppLocale::en), &settings.translations(AppLocale::zh));

    QList<AppLocale> changed;
    // Connected before the first switch, so that every change is counted.
    QObject::connect(&settings, &LocaleSettings::localeChanged, [&](AppLocale l) { changed.append(l); });
    EXPECT_EQ(settings.setLocale(AppLocale::en), AppLocale::en);
    // Kept as an address: the comparisons below check that it is the same root object, not merely
    // one with equal texts.
    const Translations* en = &settings.currentTranslations();
    EXPECT_EQ(en->locale(), AppLocale::en);
    EXPECT_EQ(settings.setLocale(AppLocale::en), AppLocale::en);  // built once, no second signal
    EXPECT_EQ(&settings.currentTranslations(), en);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0], AppLocale::en);

    // Back and forth: both roots stay alive and are reused.
    const Translations* zh = &settings.translations(AppLocale::zh);
    settings.setLocale(AppLocale::zh);
    settings.setLocale(AppLocale::en);
    EXPECT_EQ(&settings.translations(AppLocale::zh), zh);
    EXPECT_EQ(&settings.translations(AppLocale::en), en);
    // The first switch to English, the one back to Chinese and the second to English make 3; the
    // repeated choice of English added none.
    EXPECT_EQ(changed.size(), 3);
}

TEST_F(LocaleSettingsTest, setting_the_current_locale_again_rebuilds_no_screen) {
    int calls = 0;
    QObject receiver;
    // Registering alone does not call the function, unlike bindTexts(), which runs its function at
    // once. The count therefore stays at 0 if setLocale() sees no change.
    onLocaleChanged(&receiver, [&](const Translations&) { ++calls; });
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(calls, 0);
}

TEST_F(LocaleSettingsTest, live_widgets_show_the_new_texts_after_a_switch_and_back) {
    QWidget screen;
    // The screen owns the three widgets as their parent, so the raw pointers are good for as long
    // as it lives.
    auto* title = new QLabel(&screen);
    auto* ok = new QPushButton(&screen);
    auto* error = new QLabel(&screen);
    // The function fetches each text from the root it is handed. Keeping a text from an earlier
    // call would leave the old language on the widget after a switch.
    bindTexts(&screen, [&](const Translations& tr) {
        title->setText(tr.common.tip);
        ok->setText(tr.common.confirm);
        error->setText(tr.feedback.certificateError("E1"));
    });
    EXPECT_EQ(ok->text(), u"确定");  // set at once

    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(kelo::t().locale(), AppLocale::en);
    EXPECT_EQ(title->text(), t().common.tip);
    EXPECT_EQ(ok->text(), u"Confirm");
    EXPECT_EQ(error->text(), u"Certificate error (E1)...");

    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(ok->text(), u"确定");
    EXPECT_EQ(error->text(), u"证书异常(E1)...");
    // The Chinese root whatever the current locale.
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(AppLocale::zh.translations().common.confirm, u"确定");
    EXPECT_EQ(AppLocale::en.translations().common.confirm, u"Confirm");
}

TEST_F(LocaleSettingsTest, a_closed_screen_is_no_longer_called_and_a_throwing_one_does_not_escape) {
    int calls = 0;
    // Held by pointer so that it can be destroyed in the middle of the test, between two switches.
    auto screen = std::make_unique<QWidget>();
    onLocaleChanged(screen.get(), [&](const Translations&) { ++calls; });
    QObject faulty;
    // Stays registered through both switches, so each setLocale() below also has to return
    // normally although this receiver throws.
    onLocaleChanged(&faulty, [](const Translations&) { throw std::runtime_error("broken screen"); });
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(calls, 1);
    // Destroying the receiver ends its registration. The next switch leaves the count at 1, and
    // the function is not run for a widget that is gone.
    screen.reset();
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kelo
