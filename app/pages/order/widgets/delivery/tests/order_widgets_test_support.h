#pragma once
// The order widgets' tests: the fixture back-end with the HTTP client pointed
// at it, a 1024 × 700 route stack with a scope, reading toasts, and zh/en
// screenshots under the layout check.
#include "api_test_support.h"
#include "i18n/locale_settings.h"
#include "provider/provider_scope.h"
#include "support/layout_check.h"
#include "utils/guards.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QTest>

#include <functional>

namespace kelo::test {

class OrderWidgetTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        Global::setNavigator(nullptr);  // toasts and the loading overlay go to the route stack
        KeloScale::setScreenSize({1024, 700});
        scope.attachTo(&stack);
        stack.pushPage(new QWidget, QStringLiteral("/order-list"));
        showWindow(&stack, {1024, 700});
    }
    void TearDown() override {
        while (stack.dialogCount() > 0) stack.pop();
        stack.hideLoading();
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
    QString toast() const { return stack.overlay()->isToastVisible() ? stack.overlay()->toastText() : QString(); }
    void clearToast() { stack.overlay()->hideToast(); }
    // The body of the last request to `path`, as compact JSON.
    QByteArray lastBody(const QString& path) {
        const auto sent = backend.requestsTo(path);
        if (sent.isEmpty()) return {};
        auto parsed = Json::parse(sent.last().body);
        return parsed ? Json::write(*parsed) : sent.last().body;
    }
    // Saves the stack as <name>.png under the order screenshots and checks the layout.
    void shoot(const QString& name) {
        spin(std::chrono::milliseconds(300));
        const QString dirPath = screenshotDir(QStringLiteral(KELO_ORDER_SCREENSHOTS));
        EXPECT_TRUE(stack.grab().save(dirPath + u'/' + name + u".png"));
        expectLayoutClean(&stack, name);
    }
    // Opens with `open` in each language and shoots <name>_zh / <name>_en.
    void shootBothLanguages(const QString& name, const std::function<void()>& open) {
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            open();
            shoot(name + u'_' + QLatin1StringView(suffix));
            while (stack.dialogCount() > 0) stack.pop();
            flushDeletes();
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    ProviderScope scope;
    KeloRouteStack stack;
};

}  // namespace kelo::test
