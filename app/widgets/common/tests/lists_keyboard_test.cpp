/*
 * Taps the keys of a KeloKeyboard panel and checks the edited text, the search signal, the layout
 * and the two forms the panel can take. Keys are found by the label they currently show, so the
 * language and the shift state decide which lookups succeed. The locale lives in a shared
 * singleton; the tests that change it set it back to Chinese as their last step, so that later
 * tests do not inherit English labels.
 */
#include "i18n/locale_settings.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_text_controller.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kelo;

namespace {

// A failed ASSERT here leaves only this helper, not the calling test, so a missing key is reported
// and the test goes on without that tap.
void press(KeloKeyboard& panel, const QString& shown) {
    KeloKeyboardKey* key = panel.keyboard()->keyFor(shown);
    ASSERT_NE(key, nullptr) << shown.toStdString();
    test::tap(key);
}

}  // namespace

TEST(KeloKeyboard, keys_edit_the_search_text_in_both_languages) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const bool zh = locale == AppLocale::zh;
        const QString del = zh ? "删除" : "Delete";
        const QString shift = zh ? "切换" : "Shift";
        const QString ok = zh ? "确定" : "Confirm";

        KeloKeyboard panel({.keywords = ""});
        QSignalSpy search(&panel, &KeloKeyboard::search);
        test::showWindow(&panel, {1024, 288});

        press(panel, del);  // nothing to delete
        EXPECT_EQ(panel.text(), "");
        press(panel, ok);   // an empty search is still a search
        ASSERT_EQ(search.size(), 1);
        EXPECT_EQ(search[0][0].toString(), "");

        press(panel, "A");
        press(panel, "7");
        press(panel, shift);
        EXPECT_FALSE(panel.keyboard()->isCapital());
        EXPECT_EQ(panel.keyboard()->keyFor("A"), nullptr);
        press(panel, "a");
        EXPECT_EQ(panel.keyboard()->shiftKey()->label(), shift);  // function keys keep their texts
        press(panel, shift);
        press(panel, "B");
        // The panel starts in capitals: A and 7 go in, shift makes the next letter a small a, and
        // the second shift brings back the capital B.
        EXPECT_EQ(panel.text(), "A7aB");
        EXPECT_EQ(panel.controller()->text(), "A7aB");
        press(panel, del);
        EXPECT_EQ(panel.text(), "A7a");
        press(panel, ok);
        // The spy still holds the signal of the empty search, so the newest one is read with
        // last().
        EXPECT_EQ(search.last()[0].toString(), "A7a");
        EXPECT_EQ(panel.text(), "A7a");  // confirming changes nothing
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(KeloKeyboard, the_confirm_key_is_54_by_104_in_the_middle_of_the_free_place_of_the_number_block) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    KeloKeyboardInstance keys;
    KeloKeyboardKey* confirm = keys.keyFor(QStringLiteral("Confirm"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->size(), QSize(54, 104));
    const QRect zero = keys.keyFor(QStringLiteral("0"))->geometry();
    const int top = keys.keyFor(QStringLiteral("6"))->geometry().top();
    const int bottom = keys.keyFor(QStringLiteral("3"))->geometry().bottom();
    EXPECT_EQ(confirm->geometry().center().x(), zero.center().x());
    // The gap from the top of key 6 to Confirm must equal the gap from Confirm to the bottom of
    // key 3. QRect::bottom() is one pixel short of the true edge, but that cancels out as both
    // bottoms are taken the same way.
    EXPECT_EQ(confirm->geometry().top() - top, bottom - confirm->geometry().bottom());
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(KeloKeyboard, clear_button_shows_only_while_there_is_text) {
    KeloKeyboard panel({.keywords = "1380013"});
    test::showWindow(&panel, {1024, 288});
    EXPECT_TRUE(panel.clearButton()->isVisible());
    test::tap(panel.clearButton());
    EXPECT_EQ(panel.text(), "");
    EXPECT_FALSE(panel.clearButton()->isVisible());
    // Enters the key without a tap, so the button has to follow the text itself and not the key
    // press.
    panel.applyKey("9");
    EXPECT_TRUE(panel.clearButton()->isVisible());
}

TEST(KeloKeyboard, a_physical_keyboard_gets_the_bar_alone_with_a_search_button) {
    KeloKeyboard bar({.keywords = "NO.12", .keyboardType = KeloInputType::text});
    QSignalSpy search(&bar, &KeloKeyboard::search);
    test::showWindow(&bar, {1024, 80});
    EXPECT_EQ(bar.height(), 80);
    EXPECT_EQ(bar.keyboard(), nullptr);
    ASSERT_NE(bar.searchButton(), nullptr);
    test::tap(bar.searchButton());
    ASSERT_EQ(search.size(), 1);
    EXPECT_EQ(search[0][0].toString(), "NO.12");
    EXPECT_FALSE(bar.field()->isKeypadField());

    KeloKeyboard panel;
    EXPECT_TRUE(panel.field()->isKeypadField());
    EXPECT_EQ(panel.height(), 288);
}
