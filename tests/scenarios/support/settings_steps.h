#pragma once
// Steps of the settings page: the language the cashier reads the terminal in,
// chosen on the display settings as the cashier does.
#include "cashier_terminal.h"
#include "desk_steps.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settings/display/settings_display.h"
#include "pages/settings/widgets/settings_cards.h"
#include "widgets/common/kelo_form_select.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelo::scenario {

// From a page with the title bar: General, its display settings, and the
// language whose entry reads `entry` ("English", "简体中文") chosen in its
// picker; the texts switch at once. The settings page stays.
inline void chooseLanguage(CashierTerminal& terminal, const QString& entry, AppLocale locale) {
    using namespace Qt::StringLiterals;
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(terminal, u"/settings"_s));
    ASSERT_TRUE(terminal.waitText(t().settings.layout.tabs.display)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.tapText(t().settings.layout.tabs.display);
    SettingsPicker* picker = nullptr;
    ASSERT_TRUE(terminal.waitUntil(
        [&] {
            SettingsDisplay* page = visiblePage<SettingsDisplay>();
            picker = page ? page->findChild<SettingsPicker*>() : nullptr;
            return picker && CashierTerminal::shownAndReachable(picker);
        },
        u"the language choice"_s));
    terminal.tap(picker, u"the language choice"_s);
    // The menu's entries are painted rows; the finger goes to the row of the language.
    QWidget* choices = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (choices = picker->menu()) != nullptr; }, u"the languages"_s));
    const QStringList entries = keloMenuTexts(choices);
    const int at = int(entries.indexOf(entry));
    ASSERT_GE(at, 0) << entries.join(u" | "_s).toStdString();
    const QPoint row(choices->width() / 2, choices->height() * (2 * at + 1) / (2 * int(entries.size())));
    QTest::mouseClick(choices->window()->windowHandle(), Qt::LeftButton, {}, choices->mapTo(choices->window(), row));
    ASSERT_TRUE(terminal.waitUntil([&] { return t().locale() == locale; }, u"the language "_s + entry));
    ASSERT_TRUE(terminal.waitText(t().settings.layout.tabs.display)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.expectNotLoading(u"on the display settings"_s);
}

}  // namespace kelo::scenario
