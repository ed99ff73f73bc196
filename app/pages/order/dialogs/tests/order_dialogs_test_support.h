/*
 * Gives the order dialog tests a live sale state and a window to open dialogs over. SetUp builds
 * in dependency order: preferences with a brand and a store id, the menu database on them, the
 * sale on the menu; the scope is attached to the stack before the first page is pushed and shown.
 * A test then opens its dialog from that page, fetches it with top, which gives null for another
 * route type, and drives it with tapNow.
 */
#pragma once
// The order dialogs' tests: the fixture back-end with the HTTP client pointed
// at it, a 1024 × 700 route stack with a scope, the sale state of the
// checkstand, and zh/en screenshots under the layout check.
#include "api_test_support.h"
#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/provider_scope.h"
#include "support/layout_check.h"
#include "utils/guards.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QTemporaryDir>
#include <QTest>

namespace kelo::test {

class OrderDialogTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        Global::setNavigator(nullptr);  // toasts go to the route stack
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        prefs = std::move(opened).value();
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 3).ok());
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 12).ok());
        menu = std::make_unique<KeloMenuDatabase>(prefs.get());
        sale = std::make_unique<CheckStandNotifier>(menu.get());
        KeloScale::setScreenSize({1024, 700});
        scope.attachTo(&stack);
        stack.pushPage(new QWidget, QStringLiteral("/order-list"));
        showWindow(&stack, {1024, 700});
    }
    // Open dialogs are popped and their deletion flushed before the sale is reset, because a
    // dialog can hold a plain pointer to it. The locale is shared by the whole process, so it is
    // put back here even for a test that stopped early on an ASSERT.
    void TearDown() override {
        while (stack.dialogCount() > 0) stack.pop();
        flushDeletes();
        sale.reset();
        menu.reset();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    template <typename T>
    T* top() {
        return qobject_cast<T*>(stack.topRoute());
    }
    void tapNow(QWidget* w) {
        // Releasing the click lock first lets two tapNow calls in a row both reach the button,
        // which the double confirm tests rely on.
        clickLockRelease();
        tap(w);
    }
    // Opens with `open` in each language, saves <name>_<language>.png and checks the layout.
    void shootBothLanguages(const QString& name, const std::function<void()>& open) {
        const QString dirPath = screenshotDir(QStringLiteral(KELO_ORDER_SCREENSHOTS));
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            open();
            spin(std::chrono::milliseconds(400));
            const QString file = name + u'_' + QLatin1StringView(suffix);
            EXPECT_TRUE(stack.grab().save(dirPath + u'/' + file + u".png"));
            expectLayoutClean(&stack, file);
            while (stack.dialogCount() > 0) stack.pop();
            flushDeletes();
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    // Members are destroyed in reverse order, so the stack goes before the scope attached to it,
    // and the preferences before the directory that holds their file.
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloMenuDatabase> menu;
    std::unique_ptr<CheckStandNotifier> sale;
    ProviderScope scope;
    KeloRouteStack stack;
};

}  // namespace kelo::test
