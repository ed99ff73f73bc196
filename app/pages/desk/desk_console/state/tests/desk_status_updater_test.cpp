// The desk push updater on a fake clock: one table of event type, registered
// route, own-change marks with their timing and the desk in service, with
// what each case reloads, the notice it shows and what its OK does; marks
// kept per desk; and the mark names it accepts.
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_console/state/tests/desk_console_test_support.h"
#include "i18n/locale_settings.h"
#include "router/navigator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelo;
using namespace desk_console_test;
using namespace Qt::StringLiterals;

namespace desk_status_updater_test {

// A navigator that records what the updater asks of it; alerts wait for the test.
class NoticeNavigator : public Navigator {
public:
    QList<AlertSpec> alerts;
    // Runs parallel to alerts: open[i] belongs to alerts[i]. Resolving it with 1 stands for OK,
    // with nullopt for closing the notice without OK.
    QList<Promise<DialogResult>> open;
    QStringList removedUntil;
    int pops = 0;
    bool dialog = false;  // a dialog shows over the pages
    bool hasState() const override { return true; }
    bool dialogShowing() const override { return dialog; }
    bool hasCurrentContext() const override { return true; }
    void pushNamed(const QString&, const QVariant&) override {}
    void pushNamedAndRemoveUntil(const QString& route, const QVariant&) override { removedUntil << route; }
    void pop(const QVariant&) override { ++pops; }
    // Stays empty, so the results of the cases depend on the route given to registerPage and not
    // on the navigator.
    QString currentRoute() const override { return {}; }
    Future<DialogResult> showAlert(const AlertSpec& spec) override {
        alerts << spec;
        open << Promise<DialogResult>();
        return open.last().future();
    }
    void showToast(const QString&, int) override {}
    void showLoading(const QString&) override {}
    void hideLoading() override {}
};

// Timers of the updater on a clock the test moves.
struct FakeClock {
    struct Timer {
        qint64 due;
        // Becomes null when the receiver dies, and the timer is then dropped without running, as
        // QTimer::singleShot does with a context object.
        QPointer<QObject> receiver;
        std::function<void()> fn;
    };
    qint64 now = 0;
    std::vector<Timer> timers;
    // Counts from the clock's present moment. Inside a running timer that is the timer's own due
    // time, so a chain of timers keeps its exact distances even within one long advance.
    void after(int ms, QObject* receiver, std::function<void()> fn) { timers.push_back({now + ms, receiver, std::move(fn)}); }
    // Runs what falls due up to and including t, earliest first. The earliest is searched anew in
    // each pass because a callback may add timers: one that runs at 3000 and asks for 500 more is
    // followed at 3500 in the same call.
    void advanceTo(qint64 t) {
        for (;;) {
            auto it = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
            if (it == timers.end() || it->due > t) break;
            // Taken out of the list before it runs, since the callback may add timers and so
            // invalidate the iterator.
            Timer timer = std::move(*it);
            timers.erase(it);
            now = timer.due;
            if (timer.receiver) timer.fn();
            // Lets queued continuations run at this moment of the clock, before the next timer
            // moves it on.
            QCoreApplication::processEvents();
        }
        now = t;
        QCoreApplication::processEvents();
    }
};

struct Mark {
    qint64 at;
    const char* mark;
    std::optional<qint64> desk;  // absent: the desk in service
};

class DeskStatusUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Also called by the table tests before each case: a fresh updater, clock and records.
        updater.reset();
        nav.alerts.clear();
        nav.open.clear();
        nav.removedUntil.clear();
        nav.pops = 0;
        nav.dialog = false;
        // Also throws away the timers left by the previous case, whose windows would otherwise end
        // in this one.
        clock = FakeClock{};
        detailReloads = 0;
        while (!held.pending.empty()) held.answer(0, deskListAnswer({{.id = 7}}));
        // The notices are compared as Chinese texts, so the locale must not depend on what ran
        // before.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        Global::setNavigator(&nav);
        scope.overrideWith(deskPanelBackendProvider, std::make_shared<DeskPanelBackend>(held.backend()));
        // The hooks read the fixture's members when called, so the desk in service and the counter
        // are the current ones, and the updater's timers land on the fake clock.
        scope.overrideWith(deskStatusUpdaterHooksProvider,
                           std::make_shared<DeskStatusUpdaterHooks>(DeskStatusUpdaterHooks{
                               .deskInServiceId = [this] { return served; },
                               .reloadDeskDetail = [this] { ++detailReloads; },
                               .after = [this](int ms, QObject* r, std::function<void()> fn) { clock.after(ms, r, std::move(fn)); }}));
        updater = std::make_unique<DeskStatusUpdater>(scope);
        watchDeskPanel(scope, &panel);
        // The panel needs a finished opening load: before it a reload asks nothing, and the count
        // of reloads would stay at zero whatever the updater did.
        auto first = scope.read(deskPanelDeskLsProvider)->fetch(true);
        held.answer(0, deskListAnswer({{.id = 7}}));
        ASSERT_TRUE(test::waitFor([&] { return !scope.read(deskPanelDeskLsProvider)->loading(); }));
        // Takes the opening load out of the count, so that what is left are reloads caused by
        // events.
        held.asked.clear();
    }
    // The navigator is a member of the fixture, so the global pointer must be cleared before the
    // fixture is destroyed.
    void TearDown() override { Global::setNavigator(nullptr); }
    // Panel reloads asked for since the set-up (each answered at once).
    int panelReloads() {
        while (!held.pending.empty()) held.answer(0, deskListAnswer({{.id = 7}}));
        QCoreApplication::processEvents();
        // A total since the set-up, not since the last call, so asking twice in a row gives the
        // same number.
        return int(held.asked.size());
    }

    ProviderScope scope;
    QObject panel;
    QObject page;
    HeldDeskBackend held;
    NoticeNavigator nav;
    FakeClock clock;
    // Declared after the scope, the clock and the navigator, and so destroyed before them.
    std::unique_ptr<DeskStatusUpdater> updater;
    qint64 served = 7;
    int detailReloads = 0;
};

TEST_F(DeskStatusUpdaterTest, events_by_type_route_marks_timing_and_desk_in_service) {
    // On OK, keep brings just the detail reload, closePage adds one pop, and toPanel goes to the
    // panel route instead. Rows without a notice have none.
    enum Ok { none, keep, closePage, toPanel };
    struct Case {
        const char* what;
        qint64 type;
        // An empty text is not the same as nullptr: it registers the page with an empty route, as
        // for a panel that has been deactivated.
        const char* route;        // nullptr: no page registered
        // A first mark fixes the end of its window. With marks at 0 and 2000 the window still ends
        // at 3000, so the event at 3500 is treated as another terminal's and shows its notice.
        QList<Mark> marks;
        // May lie before a mark's moment: the payment row has its event at 0 and its mark at 1000.
        qint64 eventAt = 0;       // ms
        qint64 desk = 7;          // the event's desk; the desk in service is 7
        qint64 cartType = 2;
        bool panelReload = false;
        int detailReloads = 0;    // before any OK
        const char* notice = nullptr;
        Ok ok = none;             // what OK does (a detail reload comes first unless toPanel)
    };
    // In the rows without marks and with cartType 2, the type alone decides the panel reload: 9,
    // 10, 11 and 14 bring none, the others do. The registered route and the desk in service decide
    // the detail reload and the notice. With cartType 0 nothing happens.
    const Case cases[] = {
        {"open on panel", 1, "/desk/panel", {}, 0, 7, 2, true, 0, nullptr},
        {"open on detail", 1, "/desk/detail", {}, 0, 7, 2, true, 0, nullptr},
        {"type 9", 9, "/desk/detail", {}, 0, 7, 2, false, 0, nullptr},
        {"type 11", 11, "/desk/detail", {}, 0, 7, 2, false, 0, nullptr},
        {"unknown 0", 0, "/desk/detail", {}, 0, 7, 2, true, 0, nullptr},
        {"unknown -3", -3, "/desk/detail", {}, 0, 7, 2, true, 0, nullptr},
        {"unknown 99", 99, "/desk/detail", {}, 0, 7, 2, true, 0, nullptr},
        {"new order on detail", 2, "/desk/detail", {}, 0, 7, 2, true, 1, "当前桌台已添加新订单，请查看", keep},
        {"second order code", 3, "/desk/detail", {}, 0, 7, 2, true, 1, "当前桌台已添加新订单，请查看", keep},
        {"new order, other desk", 2, "/desk/detail", {}, 0, 8, 2, true, 0, nullptr},
        {"returned items on detail", 14, "/desk/detail", {}, 0, 7, 2, false, 1, nullptr},
        {"discounts on detail", 10, "/desk/detail", {}, 0, 7, 2, false, 1, nullptr},
        {"transfer on detail", 13, "/desk/detail", {}, 0, 7, 2, true, 1, nullptr},
        {"member on detail", 15, "/desk/detail", {}, 0, 7, 2, true, 1, "当前桌台关联会员已变更，请查看", keep},
        {"cleared on detail", 6, "/desk/detail", {}, 0, 7, 2, true, 0, "当前桌台已完成清台", toPanel},
        {"pre-bill on discount page", 4, "/desk/order-discount", {}, 0, 7, 2, true, 0, "当前桌台已预结，请查看", keep},
        {"paid on discount page", 5, "/desk/order-discount", {}, 0, 7, 2, true, 0, "当前桌台待清台，请查看", closePage},
        {"bill undone on discount page", 8, "/desk/order-discount", {}, 0, 7, 2, true, 1, nullptr},
        {"discounts on discount page", 10, "/desk/order-discount", {}, 0, 7, 2, false, 0, nullptr},
        {"checkout undone on discount page", 7, "/desk/order-discount", {}, 0, 7, 2, true, 0, "当前桌台已撤销结账，请查看", closePage},
        {"moved on discount page", 12, "/desk/order-discount", {}, 0, 7, 2, true, 0, "当前桌台已转台", toPanel},
        {"new order on menu", 2, "/checkstand/menu", {}, 0, 7, 2, true, 1, nullptr},
        {"discounts on menu", 10, "/checkstand/menu", {}, 0, 7, 2, false, 1, nullptr},
        {"pre-bill on menu", 4, "/checkstand/menu", {}, 0, 7, 2, true, 0, "当前桌台已预结，请查看", closePage},
        {"cleared on menu", 6, "/checkstand/menu", {}, 0, 7, 2, true, 0, "当前桌台已完成清台", toPanel},
        {"new order at settlement", 2, "/settlement", {}, 0, 7, 2, true, 0, nullptr},
        {"pre-bill at settlement", 4, "/settlement", {}, 0, 7, 2, true, 0, nullptr},
        {"returned items at settlement", 14, "/settlement", {}, 0, 7, 2, false, 0, nullptr},
        {"bill undone at settlement", 8, "/settlement", {}, 0, 7, 2, true, 0, "当前桌台已撤销买单，请查看", closePage},
        {"moved at settlement", 12, "/settlement", {}, 0, 7, 2, true, 0, "当前桌台已转台", toPanel},
        {"panel deactivated", 2, "", {}, 0, 7, 2, true, 0, nullptr},
        {"no page", 2, nullptr, {}, 0, 7, 2, true, 0, nullptr},
        {"counter mode", 2, "/desk/detail", {}, 0, 7, 0, false, 0, nullptr},
        {"counter mode, type 5", 5, "/desk/detail", {}, 0, 7, 0, false, 0, nullptr},
        // Own changes.
        {"own order 1 s ago", 2, "/desk/detail", {{0, "selfAddDish"}}, 1000, 7, 2, false, 0, nullptr},
        {"own order 4 s ago", 2, "/desk/detail", {{0, "selfAddDish"}}, 4000, 7, 2, true, 1, "当前桌台已添加新订单，请查看", keep},
        {"second mark does not extend", 2, "/desk/detail", {{0, "selfAddDish"}, {2000, "selfAddDish"}}, 3500, 7, 2,
         true, 1, "当前桌台已添加新订单，请查看", keep},
        {"own payment 1 s after", 5, "/desk/detail", {{1000, "selfPayed"}}, 0, 7, 2, false, 0, nullptr},
        {"own payment 1 s before", 5, "/desk/detail", {{0, "selfPayed"}}, 1000, 7, 2, false, 0, nullptr},
        {"own payment 3 s before", 5, "/desk/detail", {{0, "selfPayed"}}, 3000, 7, 2, true, 1, "当前桌台待清台，请查看", keep},
        {"own clear", 6, "/desk/detail", {{0, "selfDeskClear"}}, 500, 7, 2, false, 0, nullptr},
        {"mark of another kind", 4, "/desk/detail", {{0, "selfAddDish"}}, 500, 7, 2, true, 1, "当前桌台已预结，请查看", keep},
        {"mark of another desk", 2, "/desk/panel", {{0, "selfAddDish", 8}}, 500, 7, 2, true, 0, nullptr},
        {"own order, other terminal's desk", 2, "/desk/detail", {{0, "selfAddDish"}}, 500, 9, 2, true, 0, nullptr},
        {"tile marks the desk it opens", 1, "/desk/panel", {{0, "selfOpenDesk", 9}}, 500, 9, 2, false, 0, nullptr},
        {"to-pay marks nothing", 2, "/desk/detail", {{0, "selfToPay"}, {0, "selfToPayCancel"}}, 500, 7, 2, true, 1,
         "当前桌台已添加新订单，请查看", keep},
        {"unknown mark", 2, "/desk/detail", {{0, "selfAddDishes"}}, 500, 7, 2, true, 1, "当前桌台已添加新订单，请查看", keep},
    };
    for (const Case& c : cases) {
        // Runs the whole set-up again, so no mark, timer or notice of the row before reaches this
        // one.
        SetUp();
        updater->setCartType(c.cartType);
        if (c.route) updater->registerPage(&page, QString::fromLatin1(c.route));
        // Marks and the event in the order of their moments.
        std::vector<std::pair<qint64, std::function<void()>>> steps;
        // The mark is captured by value, since the step runs after this loop has ended.
        for (const Mark& m : c.marks)
            steps.push_back({m.at, [this, m] { updater->selfStatusChangeMark(QString::fromLatin1(m.mark), m.desk); }});
        steps.push_back({c.eventAt, [this, &c] { (void)updater->deskStatusChange(c.desk, c.type); }});
        // Stable, so steps at the same moment keep the order in which they were added, such as the
        // two to-pay marks at 0.
        std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [at, fn] : steps) {
            // The clock moves first, so a mark whose window has ended by this moment is gone when
            // the step runs.
            clock.advanceTo(at);
            fn();
        }
        // One millisecond short of the 3 s that type 5 waits. The mark is looked at after that
        // wait: marked at 0 with a 5 s window, an event at 1000 is judged at 4000 and kept quiet,
        // while one at 3000 is judged at 6000 and shown.
        clock.advanceTo(c.eventAt + 2999);
        if (c.type == 5 && c.cartType == 2) { EXPECT_EQ(panelReloads(), 0) << c.what << ": type 5 waits 3 s"; }
        // Well beyond the 3 s wait and the longest window of 5 s, so a late or second reload or
        // notice would be caught too.
        clock.advanceTo(c.eventAt + 20000);
        EXPECT_EQ(panelReloads() > 0, c.panelReload) << c.what;
        EXPECT_LE(panelReloads(), 1) << c.what;
        EXPECT_EQ(detailReloads, c.detailReloads) << c.what;
        // Must stop on a mismatch, because the first alert and its promise are read below.
        ASSERT_EQ(nav.alerts.size(), c.notice ? 1 : 0) << c.what;
        if (!c.notice) {
            EXPECT_TRUE(nav.removedUntil.isEmpty()) << c.what;
            EXPECT_EQ(nav.pops, 0) << c.what;
            continue;
        }
        const AlertSpec& a = nav.alerts[0];
        EXPECT_EQ(a.content, QString::fromUtf8(c.notice)) << c.what;
        EXPECT_EQ(a.title, u"提示"_s) << c.what;
        EXPECT_EQ(a.confirmText, u"我知道了"_s) << c.what;
        EXPECT_TRUE(a.hideCancel) << c.what;
        nav.open[0].resolve(1);
        // Two turns of the event loop: the continuation of the notice may itself queue work that
        // needs another turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(nav.removedUntil, c.ok == toPanel ? QStringList{u"/desk/panel"_s} : QStringList{}) << c.what;
        EXPECT_EQ(nav.pops, c.ok == closePage ? 1 : 0) << c.what;
        // For a new order on the detail page this goes from 1 to 2; for a cleared desk it stays 0,
        // as the page is left anyway.
        EXPECT_EQ(detailReloads, c.detailReloads + (c.ok == toPanel ? 0 : 1)) << c.what;
    }
}

TEST_F(DeskStatusUpdaterTest, a_notice_closed_without_ok_changes_nothing) {
    updater->setCartType(2);
    updater->registerPage(&page, u"/settlement"_s);
    (void)updater->deskStatusChange(7, 12);
    ASSERT_EQ(nav.alerts.size(), 1);
    // The same event at the same page leads to the panel when OK is pressed, so this shows that
    // the move hangs on OK and not on the notice being over.
    nav.open[0].resolve(std::nullopt);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(nav.removedUntil.isEmpty());
    EXPECT_EQ(nav.pops, 0);
}

// The settlement's "Paid" dialog stays open past the paid desk's 3 s: the
// event waits for it; the close-up that follows its closing marks
// "selfPayed", so this terminal's own payment brings no "ready to clear"
// notice over the result (whose OK closed the result, not the page). A
// payment elsewhere shows its notice once the dialog is gone.
TEST_F(DeskStatusUpdaterTest, a_paid_desks_notice_waits_until_the_dialogs_are_closed) {
    const QString readyToClear = u"当前桌台待清台，请查看"_s;
    for (bool ownPayment : {true, false}) {
        SCOPED_TRACE(ownPayment ? "this terminal's payment" : "a payment elsewhere");
        SetUp();
        updater->setCartType(2);
        updater->registerPage(&page, u"/settlement"_s);
        nav.dialog = true;  // the Paid dialog
        // Set when the event's future finishes, which has to happen whether the event ends in a
        // notice or in silence.
        bool handled = false;
        (void)updater->deskStatusChange(7, 5).then(&page, [&](bool) { handled = true; });
        // The 3 s are over here, but the dialog is still up. The event is neither shown nor
        // dropped; it has to be taken up again later.
        clock.advanceTo(3000);
        EXPECT_TRUE(nav.alerts.isEmpty()) << "the notice came over the Paid dialog";
        clock.advanceTo(20000);
        EXPECT_TRUE(nav.alerts.isEmpty()) << "the notice came over the Paid dialog";
        // The cashier closes the Paid dialog; the close-up marks its payment.
        nav.dialog = false;
        // Set after the dialog has closed and before the clock moves, so the mark is in place when
        // the updater next looks. Made at 20000, its window lasts until 25000.
        if (ownPayment) updater->selfStatusChangeMark(u"selfPayed"_s);
        // Half a second is enough for the updater to notice that the dialog is gone and finish the
        // event.
        clock.advanceTo(20500);
        QCoreApplication::processEvents();
        EXPECT_TRUE(handled);
        if (ownPayment) {
            EXPECT_TRUE(nav.alerts.isEmpty()) << "this terminal's own payment told as another's";
        } else {
            ASSERT_EQ(nav.alerts.size(), 1);
            EXPECT_EQ(nav.alerts[0].content, readyToClear);
        }
        // The notice is left unanswered here, so no page may have been closed.
        EXPECT_EQ(nav.pops, 0);
    }
}

TEST_F(DeskStatusUpdaterTest, a_page_that_is_gone_gets_no_notice) {
    updater->setCartType(2);
    {
        QObject gone;
        // The page dies at the end of this block while its route was the detail page, where type 2
        // for desk 7 would otherwise show a notice.
        updater->registerPage(&gone, u"/desk/detail"_s);
    }
    (void)updater->deskStatusChange(7, 2);
    EXPECT_TRUE(nav.alerts.isEmpty());
    // The panel's reload does not depend on a page, so it still happens once.
    EXPECT_EQ(panelReloads(), 1);
}

TEST_F(DeskStatusUpdaterTest, marks_fall_back_per_desk_after_their_windows) {
    struct Case {
        const char* mark;
        qint64 window;
    };
    for (const Case& c : {Case{"selfAddDish", 3000}, Case{"selfPayed", 5000}, Case{"selfMemberLink", 3000}}) {
        // Puts the clock back to 0, so each window's length is also the moment at which it ends.
        SetUp();
        const QString mark = QString::fromLatin1(c.mark);
        updater->selfStatusChangeMark(mark);        // the desk in service, 7
        // A second desk under the same name: both marks stand side by side, and desk 9 stays
        // unmarked.
        updater->selfStatusChangeMark(mark, 8);
        EXPECT_TRUE(updater->isMarked(mark, 7)) << c.mark;
        EXPECT_TRUE(updater->isMarked(mark, 8)) << c.mark;
        EXPECT_FALSE(updater->isMarked(mark, 9)) << c.mark;
        // The window excludes its end: at 2999 a 3 s mark still holds, at 3000 it is gone.
        clock.advanceTo(c.window - 1);
        EXPECT_TRUE(updater->isMarked(mark, 7)) << c.mark;
        clock.advanceTo(c.window);
        EXPECT_FALSE(updater->isMarked(mark, 7)) << c.mark;
        EXPECT_FALSE(updater->isMarked(mark, 8)) << c.mark;
    }
}

}  // namespace desk_status_updater_test
