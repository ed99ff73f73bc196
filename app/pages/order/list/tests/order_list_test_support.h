/*
 * Builds a complete small application around each test, lets the test drive it through routes and
 * taps, and reads the outcome back from the requests the fixture back-end recorded. A test
 * registers its replies and permissions first and then calls open(), which pushes the route and
 * waits for the list request it causes. The back-end, the provider scope and the navigator are
 * shared by the helpers, so rules and requests pile up within a test until they are cleared. Waits
 * with a condition suit things that must happen; settle() is a fixed pause.
 */
#pragma once
// What the order pages' tests share: the fixture back-end on loopback with
// the HTTP client pointed at it, the application's navigator over the kit's
// route stack in a 1024 × 700 window (the order routes build the order
// pages, every other route a plain page named after it), the app-wide scope
// with a preference file and an account's permissions, and screenshots in
// both languages under the layout check.
#include "api_test_support.h"
#include "order_list_test_rows.h"

#include "i18n/locale_settings.h"
#include "pages/order/list/order_batch_print.h"
#include "pages/order/list/order_filter.h"
#include "pages/order/list/order_list_column.h"
#include "pages/order/list/order_ls.h"
#include "pages/order/state/order_list_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "support/layout_check.h"
#include "utils/guards.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/recording_navigator.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace order_list_test {

using namespace kelo;

inline const QString kListPath = QStringLiteral("api/order/v1/order/list");
inline const QString kShopListPath = QStringLiteral("api/application/v1/shop/orderList");
inline const QString kBatchPrintPath = QStringLiteral("api/order/v1/order/batch-print");
inline const QString kAreaPath = QStringLiteral("api/application/v1/araeSelfCode/areaSelfCodeList");

// Granted in full by SetUp. A test that needs fewer replaces the list before it opens its page.
inline const QStringList kAllPermissions = {QStringLiteral("CheckstandOrder.view"),
                                            QStringLiteral("CheckstandOrderMall.view"),
                                            QStringLiteral("CheckstandOrder.nullify")};

using OrderTestNavigator = test::RecordingNavigator;

// Base of the order page tests. A derived fixture can bring in further pages by overriding
// buildRoute().
class OrderPageTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // A failed ASSERT ends SetUp early; the test body is then skipped but TearDown still runs,
        // which is why TearDown allows for a missing navigator.
        ASSERT_TRUE(prefsDir.isValid());
        auto opened = PreferenceStore::open(prefsDir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened);
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 77));
        scope.overrideWith(sharedPreferencesProvider, prefs);
        // The same size as the window shown below. Keep the two equal, because tests compare
        // widget sizes with literal pixel values.
        KeloScale::setScreenSize({1024, 700});
        // Runs when a route is pushed, by which time `navigator` is assigned and a derived
        // buildRoute() is in effect.
        navigator = std::make_unique<OrderTestNavigator>([this](const QString& route, const QVariant& args) {
            return buildRoute(route, args);
        });
        // Attached before the first page is pushed, so that pages find the scope from the start.
        scope.attachTo(navigator.get());
        // A plain page at the bottom of the stack, so that the page under test can be popped.
        navigator->pushPage(new QWidget, QStringLiteral("/checkstand/menu"));
        test::showWindow(navigator.get(), {1024, 700});
        // The result of the wait is dropped: a platform that does not activate the window costs
        // time but does not fail the test.
        navigator->activateWindow();
        (void)QTest::qWaitForWindowActive(navigator.get());
        setPermissions(kAllPermissions);
        answerSideRules();
    }
    // The detail of any order and an empty list of pickup points.
    void answerSideRules() {
        // Kept apart from SetUp's other steps because a test that clears the rules has to call
        // this again.
        backend.addRule(detailRule());
        backend.addRule({.method = "GET", .path = QStringLiteral("api/brand/v1/printer/store/brandPrinterTimesLogList"),
                         .body = Json::object({{"code", 0}, {"msg", "ok"}})});
        backend.addRule({.method = "GET", .path = kAreaPath,
                         .body = Json::object({{"code", 0}, {"msg", "ok"},
                                               {"data", Json::object({{"count", 0}, {"list", Json::array({})}})}})});
    }
    void TearDown() override {
        while (navigator && navigator->dialogCount() > 0) navigator->pop();
        // The widgets go first, deferred deletions included, while the back-end and the scope they
        // use still exist.
        navigator.reset();
        test::flushDeletes();
        // The locale belongs to the whole process, and other tests compare Chinese texts.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }

    virtual QWidget* buildRoute(const QString& route, const QVariant& args) {
        if (route == u"/order-list") return new OrderLs(args, navigator.get());
        if (route == u"/order-batch-print") return new OrderBatchPrintLs(args, nullptr, navigator.get());
        auto* page = new QWidget;
        page->setObjectName(u"route:" + route);
        return page;
    }

    void setPermissions(const QStringList& permissions) { scope.read(accountPermRpProvider)->setState(permissions); }
    GlobalNotifier* global() { return scope.read(globalNotifierRiver); }

    // Answers the list on both paths with `body`.
    void answerList(const Json& body, std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        // A `delay` holds the reply back, which keeps the page in its loading state for that long.
        backend.addRule({.method = "GET", .path = kListPath, .body = body, .delay = delay});
        backend.addRule({.method = "GET", .path = kShopListPath, .body = body, .delay = delay});
    }
    // Returns a copy in the order of arrival, with store and mall requests together.
    QList<fixture::RecordedRequest> listRequests() const {
        QList<fixture::RecordedRequest> out;
        for (const auto& r : backend.requests())
            if (fixture::normalizedPath(r.path) == kListPath || fixture::normalizedPath(r.path) == kShopListPath)
                out << r;
        return out;
    }
    QString lastParam(const char* name) const {
        const auto all = listRequests();
        // The two markers tell apart a list that was not requested at all and a request without
        // this parameter, and a failing comparison prints which it was.
        if (all.isEmpty()) return QStringLiteral("<none>");
        return all.last().queryValue(QString::fromLatin1(name)).value_or(QStringLiteral("<absent>"));
    }

    // Opens `route` and waits for its first list request to be answered.
    template <typename T>
    T* open(const QString& route, const QVariant& args = {}) {
        // Counted before the push, because the page may send its request while it is being built.
        const qsizetype before = listRequests().size();
        navigator->pushNamed(route, args);
        test::flushDeletes();
        auto* page = qobject_cast<T*>(navigator->currentPage());
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. A
        // page of the wrong type therefore comes back as null, and the caller has to check.
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(test::waitFor([&] { return listRequests().size() > before; })) << "the first load";
        settle();
        return page;
    }
    // Lets replies arrive and layouts run.
    void settle() {
        // A reply delayed beyond these 120 ms needs a waitFor() in the test.
        test::spin(std::chrono::milliseconds(120));
        test::flushDeletes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    void tapNow(QWidget* w) {
        // Releases the lock against rapid repeated clicks, so that a tap soon after another one is
        // not swallowed.
        clickLockRelease();
        test::tap(w);
    }

    // Saves the window as <name>_<zh|en>.png after `prepare` ran in that
    // language, and checks the layout.
    void shootBothLanguages(const QString& name, const std::function<void()>& prepare,
                            const std::function<void()>& after = {}) {
        const QString dir = test::screenshotDir(QStringLiteral(KELO_ORDER_SCREENSHOTS));
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            // Called after the language is set, so the page is built in it. It runs twice and must
            // not depend on what its first run left behind.
            prepare();
            test::spin(std::chrono::milliseconds(450));  // transitions, sheets and pictures settle
            const QString file = name + u'_' + QLatin1StringView(suffix);
            EXPECT_TRUE(navigator->grab().save(dir + u'/' + file + u".png"));
            test::expectLayoutClean(navigator.get(), file);
            // Runs after the picture is taken and usually takes the page down again, so that the
            // second language starts from the same stack.
            if (after) after();
            test::flushDeletes();
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    // Members are destroyed in reverse order: the navigator first, the directory with the
    // preference file last.
    QTemporaryDir prefsDir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    std::unique_ptr<OrderTestNavigator> navigator;
};

// A full page of rows of every kind the cards show.
inline QList<OrderListItem> sampleRows() {
    QList<OrderListItem> rows;
    // First in the list, so this is the order the page selects on opening. Tests look up 70001 and
    // 70002 by id.
    OrderListItem a = orderRow(70001);
    a.orderType = 2;
    a.storeDeskTitle = QStringLiteral("A08");
    a.areaCodeTitle = QStringLiteral("一楼");
    a.buyInfo.memberId = 5;
    a.buyInfo.mobile = QStringLiteral("138****0001");
    rows << a;
    OrderListItem b = orderRow(70002);
    b.orderType = 1;
    b.takeType = 1;
    b.bookTime = QStringLiteral("2026-12-17 12:30");
    // With this value the card's reason reads 退款中.
    b.abnormalType = 1;
    b.state = 30;
    b.orderChannel = 1;
    rows << b;
    OrderListItem c = orderRow(70003);
    c.orderType = 5;
    // Platform 9 together with the refund request below gives the reason 申请退款, and it also keeps
    // the void action away.
    c.vazovevSource = 9;
    c.vazovevOrderApplyRefund = 1;
    c.buyInfo.mobile = QStringLiteral("139****8888");
    rows << c;
    OrderListItem d = orderRow(70004);
    d.orderType = 3;
    d.payCodeName = QStringLiteral("收款码一号");
    // State 0 is one for which voiding is not offered.
    d.state = 0;
    d.reverseCheckoutOrderType = 1;
    rows << d;
    OrderListItem e = orderRow(70005);
    e.isGoodsBooking = 1;
    e.goodsBookingDate = QStringLiteral("2026-12-20");
    e.goodsBookingTimeInterval = QStringLiteral("10:00-12:00");
    e.isSpliceOrder = 1;
    // Already voided, so its row carries the grey form of the action.
    e.isNullify = 1;
    e.orderChannel = 13;
    rows << e;
    return rows;
}

}  // namespace order_list_test
