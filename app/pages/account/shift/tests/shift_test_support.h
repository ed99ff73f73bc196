#pragma once
// What the shift screens' tests share: the fixture back-end on loopback with
// the demo store's shift answers, the HTTP client pointed at it, the real
// route table behind the application's navigator in a 1024 × 700 window, the
// app-wide scope with a session of a fixed clock, and screenshots.
#include "pages/account/api/handover_session.h"
#include "request/api/tests/api_test_support.h"
#include "router/routes/kelo_page_navigator.h"
#include "router/routes/kelo_routes.h"
#include "support/cashier.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace shift_test {

inline const QString kHandoverPath = QStringLiteral("api/store/v1/assistant/handover/");
inline QString endpoint(const char* name) { return kHandoverPath + QLatin1StringView(name); }

// 2026-03-05 09:04:07, local time.
inline QDateTime fixedNow() { return QDateTime(QDate(2026, 3, 5), QTime(9, 4, 7)); }

class ShiftScreenTest : public kelo::test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
        kelo::KeloScale::setScreenSize({1024, 700});
        navigator = std::make_unique<kelo::KeloPageNavigator>(
            [](const QString& route, const QVariant& args) { return kelo::KeloRoutes::build(route, args); });
        scope.attachTo(navigator.get());
        navigator->install();
        useSession({});
        kelo::test::showWindow(navigator.get(), {1024, 700});
        navigator->activateWindow();
        (void)QTest::qWaitForWindowActive(navigator.get());
    }
    void TearDown() override {
        navigator.reset();
        ApiTest::TearDown();
    }

    // The session with the demo user and store, the fixed clock and the
    // given hooks on top.
    void useSession(kelo::HandoverSessionHooks hooks) {
        if (!hooks.user)
            hooks.user = [] {
                return kelo::HandoverSessionUser{.nickname = QStringLiteral("演示收银员"),
                                                 .mobile = QStringLiteral("13800000000")};
            };
        if (!hooks.store) hooks.store = [] { return kelo::HandoverSessionStore{.name = QStringLiteral("演示门店")}; };
        if (!hooks.clock) hooks.clock = fixedNow;
        scope.overrideWith(kelo::handoverSessionProvider, std::make_shared<kelo::HandoverSession>(std::move(hooks)));
    }

    // Opens `route` and returns its page as T once it is on top.
    template <typename T>
    T* open(const QString& route, const QVariant& args = {}) {
        navigator->pushNamed(route, args);
        kelo::test::flushDeletes();
        return qobject_cast<T*>(navigator->currentPage());
    }

    // Saves what the window shows under the build folder.
    void saveShot(const QString& name) {
        kelo::test::spin(std::chrono::milliseconds(400));  // transitions and pictures settle
        ASSERT_TRUE(navigator->grab().save(kelo::test::screenshotDir(QStringLiteral(KELO_SHIFT_SCREENSHOTS)) + u'/' + name + u".png"));
    }

    // A tap on `w` after its scrolling areas have brought it on screen.
    static void tapShown(QWidget* w) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w, 0, 0);
        QCoreApplication::processEvents();
        kelo::test::tap(w);
    }

    // The scrolling area that holds `w` and scrolls sideways.
    static QAbstractScrollArea* sideways(QWidget* w) {
        for (QWidget* p = w; p; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p); area && area->horizontalScrollBar()->maximum() > 0)
                return area;
        return nullptr;
    }
    // Scrolls `bar` to its far end once the columns are laid out (a loaded
    // machine may still be widening them, which moves the end).
    static bool scrolledToTheEnd(QScrollBar* bar) {
        return kelo::test::waitFor([&] {
            const int end = bar->maximum();
            bar->setValue(end);
            kelo::test::settleInput();
            return end > 0 && bar->maximum() == end && bar->value() == end;
        });
    }

    QList<kelo::fixture::RecordedRequest> sent(const char* name) const { return backend.requestsTo(endpoint(name)); }

    kelo::ProviderScope scope;
    std::unique_ptr<kelo::KeloPageNavigator> navigator;
};

}  // namespace shift_test
