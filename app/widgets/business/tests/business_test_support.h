#pragma once
// What the business components' tests share: the fixture back-end on
// loopback with the HTTP client pointed at it, the application's navigator in
// a 1024 × 700 window that carries the window service (every route builds a
// plain page named after it, so the tests see where a tap leads), the app-wide scope, helpers to sign an account in as state, and
// screenshots.
#include "pages/account/api/handover_open.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "request/api/tests/api_test_support.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "utils/preference_store.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

namespace business_test {

using namespace kelo;

inline Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}}); }

// The page a route builds here: empty, named "route:" + the route.
inline QWidget* routePage(const QString& route) {
    auto* page = new QWidget;
    page->setObjectName(u"route:" + route);
    return page;
}

// The application's navigator as far as these components use it, over the
// kit's route stack, with routePage() for every route.
class TestPageNavigator : public KeloRouteStack, public Navigator {
public:
    TestPageNavigator() { Global::setNavigator(this); }
    ~TestPageNavigator() override {
        if (Global::navigator() == this) Global::setNavigator(nullptr);
    }
    bool hasState() const override { return true; }
    bool hasCurrentContext() const override { return currentPage() != nullptr; }
    void pushNamed(const QString& route, const QVariant& arguments) override { pushPage(routePage(route), route, arguments); }
    void pushNamedAndRemoveUntil(const QString& route, const QVariant& arguments) override {
        pushPageAndRemoveAll(routePage(route), route, arguments);
    }
    void pushReplacementNamed(const QString& route, const QVariant& arguments, bool named) override {
        QWidget* old = currentPage();
        pushPage(routePage(route), named ? route : QString(), arguments);
        if (old) removeRouteOf(old);
    }
    void pop(const QVariant& result = {}) override { KeloNavigator::pop(this, result); }
    QString currentRoute() const override { return currentRouteName(); }
    Future<DialogResult> showAlert(const AlertSpec& spec) override { return showKeloAlert(this, spec); }
    void showToast(const QString& text, int durationMs) override { KeloRouteStack::showToast(text, durationMs); }
    void showLoading(const QString& text) override { KeloRouteStack::showLoading(text); }
    int showPassingLoading(const QString& text) override { return KeloRouteStack::showPassingLoading(text); }
    void hidePassingLoading(int mark) override { KeloRouteStack::hidePassingLoading(mark); }
    void hideLoading() override { KeloRouteStack::hideLoading(); }
};

class BusinessTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(prefsDir.isValid());
        auto opened = PreferenceStore::open(prefsDir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened);
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        scope.overrideWith(sharedPreferencesProvider, prefs);
        KeloScale::setScreenSize({1024, 700});
        navigator = std::make_unique<TestPageNavigator>();
        scope.attachTo(navigator.get());
        window = KeloWindowService::install(navigator.get());
        test::showWindow(navigator.get(), {1024, 700});
        navigator->activateWindow();
        (void)QTest::qWaitForWindowActive(navigator.get());
    }
    void TearDown() override {
        if (window) window->setPreventClose(false);
        navigator.reset();
        ApiTest::TearDown();
    }

    void signIn(const QStringList& permissions, qint64 handoverState = 0) {
        scope.read(accountPermRpProvider)->setState(permissions);
        Store store = StoreInfoRp::initialStore();
        store.name = QStringLiteral("演示门店");
        store.handoverState = handoverState;
        scope.read(storeInfoRpProvider)->setState(store);
        BrandInfo brand = BrandInfoRp::initialBrand();
        brand[QStringLiteral("brandName")] = QStringLiteral("演示品牌");
        scope.read(brandInfoRpProvider)->setState(brand);
        UsrInfoModel user;
        user.nickname = QStringLiteral("演示收银员");
        user.mobile = QStringLiteral("13800000000");
        scope.read(usrInfoRpProvider)->setState(user);
        scope.read(globalNotifierRiver)->handoverStartTime = QStringLiteral("2024-05-01 09:30:00");
    }
    void setShift(bool isOpen, const QString& openTime = {}) {
        PadCashStoreHandoverOpenCheckResp open = scope.read(handoverOpenProvider)->state();
        open.isOpen = isOpen;
        open.openTime = openTime;
        scope.read(handoverOpenProvider)->setState(open);
    }
    // The back-end's open-shift check answers with the shift as set now.
    void answerShiftCheck(bool isOpen, const QString& openTime = {}) {
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/handover/padCashStoreHandoverOpenCheck"),
                         .body = envelope(Json::object({{"brandName", "b"}, {"isOpen", isOpen}, {"loginTime", ""},
                                                        {"openTime", openTime}, {"storeName", "s"}, {"userAvatar", ""},
                                                        {"userMobile", ""}, {"userName", ""}}))});
    }

    // A Douyin coupon bound to a cart line, as the sale's coupon redemption
    // stores it in the menu cache, and taken off again.
    void holdDouyinCoupon(bool held) {
        KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
        if (!held) return menu->tiktokVerifyGoodsDelete(9, QStringLiteral("md5"));
        TiktokVerifySelectedCoupon coupon;
        coupon.md5 = QStringLiteral("md5");
        coupon.certificateId = 9;
        menu->tiktokVerifyGoodsSet(coupon);
    }

    // A page with `bar` on top in the real route stack, under `name`.
    template <typename T>
    T* top() {
        test::flushDeletes();
        return qobject_cast<T*>(navigator->topRoute());
    }

    void saveShot(const QString& name) {
        QDir().mkpath(QStringLiteral(KELO_BUSINESS_SCREENSHOTS));
        test::spin(std::chrono::milliseconds(400));  // drawers, dialogs and pictures settle
        ASSERT_TRUE(navigator->grab().save(QStringLiteral(KELO_BUSINESS_SCREENSHOTS "/") + name + u".png"));
    }

    QTemporaryDir prefsDir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    std::unique_ptr<TestPageNavigator> navigator;
    // Goes with the window: a fixture may end the window before this tear-down.
    QPointer<KeloWindowService> window;
};

}  // namespace business_test
