#pragma once
// The refund screens' tests: the fixture back-end with the HTTP client
// pointed at it, a 1024 × 700 route stack with a scope, and zh/en
// screenshots under the layout check.
#include "api_test_support.h"
#include "i18n/locale_settings.h"
#include "provider/provider_scope.h"
#include "support/layout_check.h"
#include "utils/guards.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QTest>

namespace kelo::test {

class RefundScreenTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        Global::setNavigator(nullptr);  // toasts go to the route stack
        KeloScale::setScreenSize({1024, 700});
        scope.attachTo(&stack);
        stack.pushPage(new QWidget, QStringLiteral("/order-list"));
        showWindow(&stack, {1024, 700});
    }
    void TearDown() override {
        while (stack.dialogCount() > 0) stack.pop();
        while (stack.routeCount() > 1) stack.pop();
        flushDeletes();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    template <typename T>
    T* top() {
        return qobject_cast<T*>(stack.topRoute());
    }
    void tapNow(QWidget* w) {
        clickLockRelease();
        tap(w);
    }
    QString toast() const { return stack.overlay()->toastText(); }
    // Opens with `open` in each language, waits for `ready`, saves
    // <name>_<language>.png and checks the layout.
    void shootBothLanguages(const QString& name, const std::function<void()>& open,
                            const std::function<bool()>& ready = {}) {
        const QString dirPath = screenshotDir(QStringLiteral(KELO_REFUND_SCREENSHOTS));
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            open();
            if (ready) {
                EXPECT_TRUE(waitFor(ready)) << name.toStdString() << " never got ready";
            }
            EXPECT_TRUE(test::waitForAnimationsAtRest(&stack)) << name.toStdString();
            const QString file = name + u'_' + QLatin1StringView(suffix);
            EXPECT_TRUE(stack.grab().save(dirPath + u'/' + file + u".png"));
            expectLayoutClean(&stack, file);
            while (stack.dialogCount() > 0) stack.pop();
            while (stack.routeCount() > 1) stack.pop();
            flushDeletes();
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    ProviderScope scope;
    KeloRouteStack stack;
};

}  // namespace kelo::test
