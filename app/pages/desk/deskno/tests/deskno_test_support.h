#pragma once
// What the desk-number screens' tests share: the demo store's floors, areas
// and desks on a loopback back-end, an app-wide scope with a signed-in store
// and its own preference file, a 1024 × 768 route stack as the application's
// navigator (alerts answer `answer`; toasts kept), a page under the screens,
// the top dialog of a type and screenshots with the layout check.
#include "api_test_support.h"
#include "demo_store/demo_store.h"
#include "i18n/locale_settings.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "provider/providers.h"
#include "support/layout_check.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace deskno_test {

// The bag tests' navigator, with the answer its alerts give chosen by the
// test (or, with `drawAlerts`, the alerts drawn as the application's
// navigator draws them, answered by taps) and its toasts kept.
class DeskNoTestNavigator : public bag_test::BagTestNavigator {
public:
    kelo::DialogResult answer = 1;
    bool drawAlerts = false;
    QStringList toasts;
    kelo::Future<kelo::DialogResult> showAlert(const kelo::AlertSpec& spec) override {
        alerts << spec;
        if (drawAlerts) return kelo::showKeloAlert(this, spec);
        return kelo::Future<kelo::DialogResult>::ready(answer);
    }
    void showToast(const QString& text, int durationMs) override {
        toasts << text;
        BagTestNavigator::showToast(text, durationMs);
    }
};

class DeskNoScreenTest : public kelo::test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        kelo::KeloScale::setScreenSize({1024, 768});
        auto opened = kelo::PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<kelo::PreferenceStore>(std::move(opened.value()));
        (void)prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 35);
        (void)prefs->setInt(QStringLiteral("KELO_STORE_ID"), storeId);
        scope.overrideWith(kelo::sharedPreferencesProvider, prefs);
        store = std::make_unique<kelo::demo::DemoStore>(
            backend, kelo::demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir()});
        ASSERT_TRUE(store->install().ok());
        navigator = std::make_unique<DeskNoTestNavigator>();
        scope.attachTo(navigator.get());
        kelo::Global::setNavigator(navigator.get());
        host = new QWidget;
        host->setObjectName(QStringLiteral("host"));
        navigator->pushPage(host, QStringLiteral("/settings"));
        kelo::test::showWindow(navigator.get(), {1024, 768});
    }
    void TearDown() override {
        kelo::Global::setNavigator(nullptr);
        navigator.reset();
        kelo::LocaleSettings::instance().setLocale(kelo::AppLocale::zh);
        ApiTest::TearDown();
    }

    // The top route as T, once one is shown.
    template <typename T>
    T* topDialog() {
        T* found = nullptr;
        kelo::test::waitFor([&] {
            kelo::test::flushDeletes();
            return (found = qobject_cast<T*>(navigator->topRoute())) != nullptr;
        });
        return found;
    }
    QString toast() const { return navigator->overlay()->isToastVisible() ? navigator->overlay()->toastText() : QString(); }
    // Saves the window as `name`.png under the desk-number pictures and checks its layout.
    void saveShot(const QString& name) {
        const QString folder = QStringLiteral(KELO_DESKNO_SCREENSHOTS);
        QDir().mkpath(folder);
        kelo::test::spin(std::chrono::milliseconds(250));
        ASSERT_TRUE(navigator->grab().save(folder + u'/' + name + QStringLiteral(".png")));
        kelo::test::expectLayoutClean(navigator.get(), name);
    }
    // Runs `shoot` once in Chinese and once in English, the pictures named with "_zh" and "_en".
    template <typename F>
    void inBothLanguages(const QString& name, F&& shoot) {
        for (auto [locale, suffix] : {std::pair{kelo::AppLocale::zh, "zh"}, std::pair{kelo::AppLocale::en, "en"}}) {
            kelo::LocaleSettings::instance().setLocale(locale);
            shoot();
            saveShot(name + u'_' + QLatin1StringView(suffix));
        }
        kelo::LocaleSettings::instance().setLocale(kelo::AppLocale::zh);
    }

    qint64 storeId = 107;
    QTemporaryDir dir;
    std::shared_ptr<kelo::PreferenceStore> prefs;
    kelo::ProviderScope scope;
    std::unique_ptr<kelo::demo::DemoStore> store;
    std::unique_ptr<DeskNoTestNavigator> navigator;
    QWidget* host = nullptr;
};

}  // namespace deskno_test
