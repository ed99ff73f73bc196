/*
 * Drives the pickup queue's inlet and side drawer on a small stand-alone sale screen, against a
 * backend that records requests and a fixed clock. A test opens the host, whose inlet makes a
 * first count by itself, waits for that count or for a list to settle, then taps, scrolls or
 * fetches and checks the requests sent and the widgets shown. Delayed work is collected in the
 * fixture's list until a test calls runDelayed, so waits of 200 ms or one second take no real
 * time. The stack holding the host has to go before the base fixture does.
 */
#include "order_calling_test_support.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/order_calling/notice/order_calling_notice.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_shake.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

// A sale screen as far as the notice needs one: a tool bar with the inlet
// and the notice drawer as its side drawer.
class NoticeHost : public QWidget {
public:
    // Builds from the inside out. The inlet, the body and the drawer are made without a parent, so
    // no scope can be reached from them while their constructors run; the stack that carries the
    // scope comes in only with openHost.
    NoticeHost() {
        auto* body = new QWidget;
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(20, 20, 20, 20);
        inlet = new OrderCallingNoticeWidget;
        bar->addWidget(inlet);
        bar->addStretch(1);
        auto* column = new QVBoxLayout(body);
        column->addLayout(bar);
        column->addStretch(1);
        scaffold = new KeloScaffold(body, this);
        drawer = new OrderCallingNoticeDrawer;
        scaffold->setDrawer(drawer);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scaffold);
    }
    // Plain pointers for the tests to reach in. The three live inside the host and end with it, so
    // none may be used after closeHost.
    OrderCallingNoticeWidget* inlet;
    KeloScaffold* scaffold;
    OrderCallingNoticeDrawer* drawer;
};

// The sale screen on a route stack of its own (dialogs and toasts of the
// drawer go there; the state's toasts reach the recording navigator).
class OrderCallingNoticeTest : public OrderCallingTest {
protected:
    void SetUp() override {
        OrderCallingTest::SetUp();
        // A fixed moment, 3,847,000 ms (64 minutes 7 seconds) after a round start, so times on the
        // rows do not change from run to run. The LL makes the first product 64 bits wide: it is
        // about 1.77e12, too large for a 32-bit int.
        now = QDateTime::fromMSecsSinceEpoch(1772672400LL * 1000 + (64 * 60 + 7) * 1000);
        KeloScale::setScreenSize({1024, 700});
        stack = std::make_unique<KeloRouteStack>();
        // The scope has to hang on the stack before a page is pushed, since the widgets look it up
        // through their parents.
        scope->attachTo(stack.get());
        showWindow(stack.get(), {1024, 700});
    }
    void TearDown() override {
        // The widgets go first, and their deferred deletes are flushed while the base fixture is
        // still whole; its own teardown comes last.
        stack.reset();
        flushDeletes();
        OrderCallingTest::TearDown();
    }
    NoticeHost* openHost() {
        host = new NoticeHost;
        stack->pushPage(host, u"/host"_s);
        flushDeletes();
        // Lets the event loop run, so that the page gets its show event and the inlet can start.
        spin(milliseconds(50));
        return host;
    }
    void closeHost() {
        // A blank page takes over the stack, so the host goes while the stack stays usable for the
        // next openHost.
        stack->pushPageAndRemoveAll(new QWidget, u"/empty"_s);
        flushDeletes();
        spin(milliseconds(50));
    }
    void saveShot(const QString& name) {
        spin(milliseconds(400));
        // An ASSERT in a helper leaves only the helper: a picture that cannot be saved marks the
        // test as failed, but the calling test goes on.
        ASSERT_TRUE(stack->grab().save(screenshotDir(QStringLiteral(KELO_ORDER_CALLING_SCREENSHOTS)) + u'/' + name + u".png"));
    }
    template <typename T>
    T* topDialog() const {
        // Null when the top route is of another type, which is how a test can tell that no
        // question was asked.
        return qobject_cast<T*>(stack->topRoute());
    }
    std::unique_ptr<KeloRouteStack> stack;
    NoticeHost* host = nullptr;
};

TEST_F(OrderCallingNoticeTest, the_badge_shows_todays_unfinished_orders) {
    struct Case {
        qint64 wait, making, ready;
        QString badge;
    };
    // The badge is the sum of the three numbers: 5 + 4 + 3 shows 12, and 60 + 30 + 10 shows 100 in
    // full, not cut at 99. A sum of 0 leaves the text empty.
    const Case cases[] = {{0, 0, 0, u""_s}, {5, 4, 3, u"12"_s}, {60, 30, 10, u"100"_s}};
    NoticeHost* h = openHost();
    // Otherwise that count could still be on its way and come in during the first case.
    ASSERT_TRUE(waitFor([&] { return count()->state() == 1; }));  // the inlet's first count
    EXPECT_EQ(h->inlet->button()->caption(), u"叫号订单");
    EXPECT_EQ(h->inlet->button()->type(), u"light");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badge.toStdString());
        // Each round adds another rule for the same path, so the test relies on the newest rule
        // being the one that answers.
        backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList({}, 0, c.wait, c.making, c.ready))});
        await(count()->fetch(false));
        EXPECT_EQ(h->inlet->badgeText(), c.badge);
    }
}

TEST_F(OrderCallingNoticeTest, counted_notices_shake_the_inlet_once_it_is_ready) {
    NoticeHost* h = openHost();
    // Two things have to be there before the checks: the result of the first count (state 1) and
    // the inlet's wait in the delayed list.
    ASSERT_TRUE(waitFor([&] { return count()->state() == 1 && !delayed.empty(); }));
    EXPECT_FALSE(h->inlet->isReady());
    EXPECT_EQ(delayed.front().ms, 200);
    // A notice before ready does not shake at once ...
    await(count()->fetch());
    // Two notices are counted by now, one from opening and one from the fetch above, and neither
    // has been shaken.
    EXPECT_FALSE(h->inlet->shakeController()->isShaking());
    EXPECT_EQ(h->inlet->lastShakenCount(), 0);
    runDelayed();
    EXPECT_TRUE(h->inlet->isReady());
    EXPECT_FALSE(h->inlet->shakeController()->isShaking());  // ready draws nothing by itself
    // ... the next draw after ready does, for everything counted so far.
    serveList(3, 500);  // a failed count still counts its notice
    await(count()->fetch());
    EXPECT_TRUE(h->inlet->shakeController()->isShaking());
    // One count from opening, one before ready and the failed one make 3. The number kept is the
    // total counted, not how often the inlet shook.
    EXPECT_EQ(h->inlet->lastShakenCount(), 3);
    // Quick notices each restart the shake.
    for (int i = 0; i < 3; ++i) await(count()->fetch());
    // The 3 from before plus the three fetches just made.
    EXPECT_EQ(h->inlet->lastShakenCount(), 6);
    EXPECT_TRUE(h->inlet->shakeController()->isShaking());
    // A count without notice shakes nothing.
    h->inlet->shakeController()->stop();
    // The shake was stopped by hand just before, so a running one could only come from this fetch.
    await(count()->fetch(false));
    EXPECT_FALSE(h->inlet->shakeController()->isShaking());
}

TEST_F(OrderCallingNoticeTest, the_inlet_opens_todays_first_page_whatever_was_shown_before) {
    NoticeHost* h = openHost();
    // Leaves the repository showing past orders, the state a tap on the inlet has to undo.
    ASSERT_TRUE(await(repo()->fetch({.history = true})));
    // A leftover status in the held query; the tap must still ask for -1.
    req()->current().status = 30;
    // From here on the recorded requests come from the tap, so a size of 1 below shows that it
    // loads once.
    backend.clearRequests();
    tap(h->inlet->button());
    EXPECT_EQ(scope->read(menuDrawerKeyRpProvider)->state(), MenuDrawerKeys::orderCallingNotice);
    EXPECT_TRUE(h->scaffold->isDrawerOpen());
    ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == 1 && !repo()->loading; }));
    const auto r = sent(kCallingListPath).first();
    EXPECT_EQ(query(r, "page"), u"1");
    EXPECT_EQ(query(r, "pageSize"), u"20");
    EXPECT_EQ(query(r, "status"), u"-1");
    // Midnight of the fixture's fixed day, although its clock stands later than that.
    EXPECT_EQ(query(r, "startTime"), u"2026-03-05 00:00:00");
    EXPECT_FALSE(repo()->historyMode);
    EXPECT_TRUE(h->drawer->todayButton()->spec().type == KeloButtonType::primary);
    EXPECT_TRUE(h->drawer->historyButton()->spec().type == KeloButtonType::outline);
}

TEST_F(OrderCallingNoticeTest, past_pickup_pages_on_scrolling_and_finish_all_takes_the_loaded_rows) {
    answerPost(kCallingFinishPath);
    NoticeHost* h = openHost();
    h->scaffold->openDrawer();
    h->drawer->showScope(true);
    // There are 45 past orders, so the first page stops at 20.
    ASSERT_TRUE(waitFor([&] { return repo()->state().list.size() == 20 && !repo()->loading; }));
    EXPECT_TRUE(repo()->historyMode);
    EXPECT_EQ(query(sent(kCallingListPath).last(), "startTime"), u"");
    EXPECT_TRUE(h->drawer->historyButton()->spec().type == KeloButtonType::primary);
    ASSERT_TRUE(h->drawer->list());

    // Finish All with 20 of 45 loaded finishes those 20.
    h->drawer->finishAll();
    auto* alert = topDialog<KeloAlertCustom>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->contentLabel()->text(), u"确认后，所有历史取餐将全部变成「已完成」状态");
    // Popping with 1 is the confirming answer. What follows runs in the dialog's continuation,
    // hence the wait for the request.
    stack->pop(1);
    ASSERT_TRUE(waitFor([&] { return sent(kCallingFinishPath).size() == 1; }));
    const Json finished = body(sent(kCallingFinishPath).first());
    EXPECT_EQ(finished[u"orderId"].size(), 20);
    EXPECT_EQ(finished[u"call"], Json(false));
    // The reload waits one second (the inlet's 200 ms may be waiting too).
    ASSERT_TRUE(waitFor([&] {
        return std::any_of(delayed.begin(), delayed.end(), [](const Delayed& d) { return d.ms == 1000; });
    }));
    runDelayed();  // one second later: the first page of past orders again
    // One list request came from showScope and the second is the reload.
    ASSERT_TRUE(waitFor([&] { return !repo()->loading && sent(kCallingListPath).size() >= 2; }));
    EXPECT_EQ(query(sent(kCallingListPath).last(), "page"), u"1");
    EXPECT_EQ(query(sent(kCallingListPath).last(), "startTime"), u"");

    // Scrolling to the end loads pages 2 and 3, then nothing more.
    auto scrollToEnd = [&] {
        QScrollBar* bar = h->drawer->list()->scrollController();
        // The maximum grows with each page, so it is read again for every jump to the end.
        bar->setValue(bar->maximum());
        spin(milliseconds(100));
    };
    for (int page : {2, 3}) {
        SCOPED_TRACE(page);
        scrollToEnd();
        // The page number of the last request says which load is awaited; the loading flag alone
        // could be false because nothing had started yet.
        ASSERT_TRUE(waitFor([&] { return query(sent(kCallingListPath).last(), "page") == QString::number(page) && !repo()->loading; }));
    }
    // Pages of 20, 20 and 5.
    EXPECT_EQ(repo()->state().list.size(), 45);
    EXPECT_FALSE(repo()->hasMore);
    const qsizetype n = sent(kCallingListPath).size();
    scrollToEnd();
    scrollToEnd();
    EXPECT_EQ(sent(kCallingListPath).size(), n);
}

// Scrolled into the past orders when the next page arrives: the rows there
// are stay (a press on one goes on), and so does the list's place.
TEST_F(OrderCallingNoticeTest, a_page_that_arrives_keeps_the_rows_and_the_place_of_the_list) {
    NoticeHost* h = openHost();
    h->scaffold->openDrawer();
    h->drawer->showScope(true);
    ASSERT_TRUE(waitFor([&] { return repo()->state().list.size() == 20 && !repo()->loading; }));
    settleInput();
    KeloListview* list = h->drawer->list();
    ASSERT_TRUE(list);
    QScrollBar* bar = list->scrollController();
    // A scroll bar clamps its value to its maximum. With more than 500 to go, 400 is taken as it
    // is and lies well short of the end.
    ASSERT_GT(bar->maximum(), 500);
    bar->setValue(400);
    settleInput();
    // A QPointer turns null when its row is deleted, so the last loop can tell a row that was kept
    // from one built anew in the same place.
    QList<QPointer<OrderCallingNoticeRow>> shown;
    for (OrderCallingNoticeRow* r : h->drawer->findChildren<OrderCallingNoticeRow*>())
        if (r->isVisible()) shown << r;
    ASSERT_FALSE(shown.isEmpty());
    // The same call that loaded page one now appends page two, 20 rows becoming 40, while the bar
    // stands at 400.
    const Scrolled scrolled = scrollThenReload(bar, 400, [&] { repo()->fetch({.history = true}); }, [&] {
        return repo()->state().list.size() == 40 && !repo()->loading;
    });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, 400);
    for (const QPointer<OrderCallingNoticeRow>& r : shown) EXPECT_TRUE(r) << "a row on screen was made anew by a page";
}

TEST_F(OrderCallingNoticeTest, a_row_steps_its_order_and_the_drawer_reloads_from_the_top) {
    backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList(callingMix(), 9))});
    answerPost(u"api/order/v1/order/finish-make"_s, 500);  // a failed step reloads all the same
    NoticeHost* h = openHost();
    h->scaffold->openDrawer();
    h->drawer->showScope(false);
    ASSERT_TRUE(waitFor([&] { return repo()->state().list.size() == 9 && !repo()->loading; }));
    spin(milliseconds(300));
    QList<OrderCallingNoticeRow*> rows = h->drawer->findChildren<OrderCallingNoticeRow*>();
    ASSERT_FALSE(rows.isEmpty());
    // Searches the drawer afresh on each call, because a reload may replace rows and a pointer
    // kept across it could dangle. Null when no row has the id.
    auto rowOf = [&](qint64 id) -> OrderCallingNoticeRow* {
        for (OrderCallingNoticeRow* r : h->drawer->findChildren<OrderCallingNoticeRow*>())
            if (r->order().id == id) return r;
        return nullptr;
    };
    // Status 30 of a delivery order: only Notify Again, over the whole column.
    OrderCallingNoticeRow* delivery = rowOf(4);
    ASSERT_TRUE(delivery);
    // The row's own 123 plus the 8 that sizeHint adds.
    EXPECT_EQ(delivery->size(), QSize(323, 131));
    EXPECT_TRUE(delivery->primaryText().isEmpty());
    // From x 228, a width of 95 reaches the row's right edge at 323; the height is the full 123
    // because no primary button shares the column.
    EXPECT_EQ(delivery->secondaryRect(), QRect(228, 0, 95, 123));
    OrderCallingNoticeRow* ready = rowOf(3);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->secondaryRect().height() + ready->primaryRect().height(), 123);

    const qsizetype lists = sent(kCallingListPath).size();
    OrderCallingNoticeRow* making = rowOf(2);
    ASSERT_TRUE(making);
    tap(making, making->primaryRect().center());
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(u"api/order/v1/order/finish-make"_s).size() == 1; }));
    // Exactly one list request more than before the tap, although the step itself was answered
    // with 500.
    ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == lists + 1 && !repo()->loading; }));
    EXPECT_EQ(query(sent(kCallingListPath).last(), "page"), u"1");
}

TEST_F(OrderCallingNoticeTest, drawer_screens_in_both_languages) {
    backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList(callingMix(), 9))});
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        // Set before the host is built, so its widgets start out in the language under test.
        LocaleSettings::instance().setLocale(locale);
        const bool zh = locale == AppLocale::zh;
        NoticeHost* h = openHost();
        ASSERT_TRUE(waitFor([&] { return count()->state() >= 1; }));
        // The inlet with today's six unfinished orders on its badge.
        ASSERT_TRUE(waitFor([&] { return h->inlet->badgeText() == u"6"; }));
        EXPECT_EQ(h->inlet->button()->caption(), zh ? u"叫号订单"_s : u"CallNo."_s);
        expectLayoutClean(stack.get(), zh ? u"notice inlet zh"_s : u"notice inlet en"_s);
        saveShot(zh ? u"notice_inlet_zh"_s : u"notice_inlet_en"_s);
        tap(h->inlet->button());
        ASSERT_TRUE(waitFor([&] { return repo()->state().list.size() == 9 && !repo()->loading; }));
        spin(milliseconds(400));
        EXPECT_EQ(h->drawer->width(), 360);
        EXPECT_EQ(h->drawer->finishAllButton()->size(), QSize(320, 44));
        EXPECT_EQ(h->inlet->badgeText(), u"6");
        expectLayoutClean(stack.get(), zh ? u"notice drawer zh"_s : u"notice drawer en"_s);
        saveShot(zh ? u"notice_drawer_zh"_s : u"notice_drawer_en"_s);
        h->scaffold->closeDrawer();
        // The next round opens a host of its own, so this one must not stay behind to react to the
        // change of language.
        closeHost();
    }
    // The setting belongs to a shared instance; left on English it would change the texts that
    // later checks expect.
    LocaleSettings::instance().setLocale(AppLocale::zh);

    // An empty scope: "No data" and no footer.
    backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList({}, 0))});
    NoticeHost* h = openHost();
    h->scaffold->openDrawer();
    h->drawer->showScope(true);
    ASSERT_TRUE(waitFor([&] { return !repo()->loading && repo()->state().list.isEmpty(); }));
    ASSERT_TRUE(h->drawer->emptyState());
    EXPECT_EQ(h->drawer->emptyState()->text(), u"暂无数据");
    EXPECT_FALSE(h->drawer->finishAllButton()->isVisible());
    h->drawer->finishAll();  // nothing listed: nothing asked
    EXPECT_FALSE(topDialog<KeloAlertCustom>());
}

}  // namespace
}  // namespace kelo::test
