/*
 * Gives each test a complete scene around the desk panel and the means to script and observe it.
 * openScene builds the provider scope, preferences and navigator and scripts a default answer;
 * openPanel then pushes the panel's route and waits in settle until its loads are done. A test
 * changes what the next load receives through answerAreas and answerDesks, in that order, and
 * reads the requests back through deskLoads. closeScene takes everything down with the pages going
 * before the scope they read from, and has to run before another openScene.
 */
#pragma once
// What the desk panel's screen tests share: the fixture back-end on loopback
// answering the desk list and areas from a script the test changes, a route
// stack that records pushes and builds the panel for "/desk/panel", the
// app-wide scope with a signed-in store, and screenshots in both languages.
#include "api_test_support.h"

#include "i18n/locale_settings.h"
#include "pages/desk/desk_console/desk_open_flow.h"
#include "pages/desk/desk_console/desk_panel.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_console/state/tests/desk_console_test_support.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "support/layout_check.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/recording_navigator.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace desk_panel_test {

using namespace kelo;
using namespace desk_console_test;

// Used both for the scripted rule and for looking up the recorded requests, so the two agree on
// the path.
inline const QString kDeskListPath = QStringLiteral("api/store/v1/assistant/desk/desk-list");
inline const QString kAreaPath = QStringLiteral("api/store/v1/assistant/desk/desk-area");

using DeskTestNavigator = test::RecordingNavigator;

// The desks of a store in every state: free, open, to pay, pre-billed, to
// clear, a booked free desk and a desk merged into another.
inline QList<DeskSpec> everyStateDesks() {
    // The order matters, as tests pick desks by index: index 2 is A03 with id 3, which is also the
    // desk B02 is merged into. A change of states here must be matched in everyStateCounts.
    return {{.id = 1, .title = QStringLiteral("A01"), .state = 0, .holdNum = 4},
            {.id = 2, .title = QStringLiteral("A02"), .state = 1, .price = 0, .diningNum = 2, .holdNum = 4},
            {.id = 3, .title = QStringLiteral("A03"), .state = 2, .price = 268.5, .diningNum = 3, .holdNum = 6,
             .orderGoodsNum = 8, .refundGoodsNum = 1},
            {.id = 4, .title = QStringLiteral("A04"), .state = 3, .price = 88, .diningNum = 4, .holdNum = 4,
             .orderGoodsNum = 5},
            {.id = 5, .title = QStringLiteral("A05"), .state = 4, .price = 126, .diningNum = 2, .holdNum = 2,
             .orderGoodsNum = 4},
            {.id = 6, .title = QStringLiteral("B01"), .state = 0, .holdNum = 8},
            {.id = 7, .title = QStringLiteral("B02"), .state = 2, .price = 45, .diningNum = 2, .holdNum = 4,
             .orderGoodsNum = 2, .mergeAimDeskId = 3, .mergeAimTitle = QStringLiteral("A03")},
            {.id = 8, .title = QStringLiteral("B03"), .state = 0, .holdNum = 0}};
}

// The counts are sent as given, not worked out from the desks: 3 + 1 + 2 + 1 + 1 = 8, with two
// desks in state 2 (A03 and B02).
inline Counts everyStateCounts() { return {.all = 8, .closed = 1, .empty = 3, .waitEmpty = 1, .waitOrder = 1, .waitPay = 2}; }

// Holds one scene at a time. hooks() and buildRoute() are the points where a derived fixture can
// change the scene, and openScene reads them on each call.
class DeskPanelTest : public test::ApiTest {
protected:
    // The base goes first because openScene already uses its back-end. If an assertion in
    // openScene fails here, GoogleTest skips the test body.
    void SetUp() override {
        ApiTest::SetUp();
        openScene();
    }
    void TearDown() override {
        closeScene();
        ApiTest::TearDown();
    }
    // A fresh scope, stack and script on the same back-end (table tests call
    // both between their cases).
    void openScene() {
        scope_ = std::make_unique<ProviderScope>();
        // Rules and requests are cleared together, so deskLoads counts from the start of this
        // scene.
        backend.clearRules();
        backend.clearRequests();
        ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
        ASSERT_TRUE(prefsDir.isValid());
        auto opened = PreferenceStore::open(prefsDir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened);
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        // Overrides are placed before the navigator exists, so no page can read a provider ahead
        // of them.
        sc().overrideWith(sharedPreferencesProvider, prefs);
        sc().overrideWith(deskOpenFlowHooksProvider, std::make_shared<DeskOpenFlowHooks>(hooks()));
        KeloScale::setScreenSize({1024, 700});
        navigator = std::make_unique<DeskTestNavigator>([this](const QString& route, const QVariant& args) {
            return buildRoute(route, args);
        });
        // Lets widgets below the navigator find this scope, as ProviderScope::of(panel) does.
        sc().attachTo(navigator.get());
        sc().read(globalNotifierRiver)->handoverRemindShown = true;  // no open-shift dialog unless a test asks
        test::showWindow(navigator.get(), {1024, 700});
        // Key presses need an active window, or the search field would not hold the focus.
        navigator->activateWindow();
        (void)QTest::qWaitForWindowActive(navigator.get());
        // The areas come first, since answerDesks is the call that publishes them.
        answerAreas({{11, 1, QStringLiteral("大厅")}, {12, 2, QStringLiteral("包间")}});
        answerDesks(everyStateDesks(), everyStateCounts());
    }
    void closeScene() {
        while (navigator && navigator->dialogCount() > 0) navigator->pop();
        // The pages go while the scope still exists: the navigator is reset and the deferred
        // deletions are run before scope_ is released.
        navigator.reset();
        test::flushDeletes();
        scope_.reset();
        test::flushDeletes();
        // The language is shared by the whole process, so a test that ends in English would
        // otherwise pass it on to the next.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        // Global must not keep pointing at the navigator just destroyed.
        Global::setNavigator(&nav);
    }
    ProviderScope& sc() { return *scope_; }

    virtual DeskOpenFlowHooks hooks() { return {}; }
    // Routes other than the panel get a blank page named after the route, enough for checks of the
    // navigation without building the real screens.
    virtual QWidget* buildRoute(const QString& route, const QVariant&) {
        if (route == u"/desk/panel") return new DeskPanel;
        auto* page = new QWidget;
        page->setObjectName(u"route:" + route);
        return page;
    }

    // Also publishes the stored areas again. The totals are plain arguments and do not follow from
    // the desks passed in.
    void answerDesks(const QList<DeskSpec>& desks, Counts counts, qint64 noPay = 3, qint64 guests = 9, double unpaid = 439.5) {
        backend.addRule({.method = "GET", .path = kAreaPath, .body = areas_});
        backend.addRule({.method = "GET", .path = kDeskListPath, .body = deskListAnswer(desks, counts, noPay, guests, unpaid)});
    }
    // Takes effect only with the next answerDesks.
    void answerAreas(const QList<std::tuple<qint64, qint64, QString>>& areas) { areas_ = areaAnswer(areas); }

    DeskPanel* openPanel() {
        navigator->pushNamed(QStringLiteral("/desk/panel"), {});
        test::flushDeletes();
        // Null when the current page is not a DeskPanel, so callers assert on the result before
        // using it.
        auto* panel = qobject_cast<DeskPanel*>(navigator->currentPage());
        EXPECT_NE(panel, nullptr);
        settle();
        return panel;
    }
    // Waits for the list holder to exist and have no load running, then gives timers and
    // animations ms more milliseconds. Deferred deletions and posted layout requests are run last,
    // so that geometry read afterwards is current.
    void settle(int ms = 250) {
        EXPECT_TRUE(test::waitFor([&] {
            auto* desks = sc().peek(deskPanelDeskLsProvider);
            return desks && !desks->loading() && desks->loadsInFlight() == 0;
        }));
        test::spin(std::chrono::milliseconds(ms));
        test::flushDeletes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QList<fixture::RecordedRequest> deskLoads() const { return backend.requestsTo(kDeskListPath); }

    // prepare runs once per language, after the switch and before the wait, so its changes are in
    // the picture. The language is zh again afterwards.
    void shootBothLanguages(const QString& name, const std::function<void()>& prepare = {}) {
        const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_SCREENSHOTS));
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            if (prepare) prepare();
            test::spin(std::chrono::milliseconds(450));
            const QString file = name + u'_' + QLatin1StringView(suffix);
            EXPECT_TRUE(navigator->grab().save(dir + u'/' + file + u".png"));
            test::expectLayoutClean(navigator.get(), file);
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    // Declared first and so destroyed last: the directory outlives the preference store that was
    // opened in it.
    QTemporaryDir prefsDir;
    std::shared_ptr<PreferenceStore> prefs;
    std::unique_ptr<ProviderScope> scope_;
    // Declared after scope_, so it is also destroyed before it if closeScene did not run.
    std::unique_ptr<DeskTestNavigator> navigator;
    Json areas_;
};

}  // namespace desk_panel_test
