// The saved-liquor screens against the demo store's saved liquor: the list
// and detail, a take-out refused without the member's code and done with it,
// the quantity rules, a postponement, the deposit's checks in their order
// and its goods, the records drawer, the pickers, and screenshots of every
// page and dialog in both languages.
#include "demo_store/demo_store.h"
#include "support/cashier.h"
#include "support/clock_guard.h"
#include "pages/account/graphical_code_dialog.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/customer/state/member_holder.h"
#include "pages/customer/state/saved_liquor_member.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "pages/order/models/order_list_models.h"
#include "pages/save_liquor/save_liquor_log_drawer.h"
#include "pages/save_liquor/save_liquor_operations.h"
#include "pages/save_liquor/save_liquor_order_add.h"
#include "pages/save_liquor/save_liquor_order_ls.h"
#include "pages/save_liquor/state/save_liquor_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_pull_refresh.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"
#include "pages/order/widgets/detail/order_info_item.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

const QString kLiquor = u"api/store/v1/assistant/saveLiquor/"_s;

// Records `from` to `to` of one type (1 take-outs, 2 postponements) of order 3026,
// one goods line each, as the records call answers them.
Json liquorRecords(qint64 type, int from, int to) {
    Json list = Json::array();
    // Both ends are included. The fields follow the number, so record 12 has goods 8012, quantity
    // 12 and the day 2026-12-12. The day repeats after ten records, so tests tell records apart by
    // id.
    for (int i = from; i <= to; ++i)
        list.append(Json::object(
            {{"id", Json(qint64(i))},
             {"recordType", Json(type)},
             {"createTime", Json(u"2026-12-1%1 10:00:00"_s.arg(i % 10))},
             {"deskName", Json(u"A%1"_s.arg(i))},
             {"remark", Json(u""_s)},
             {"uid", Json(qint64(7))},
             {"userMobile", Json(u"13800000000"_s)},
             {"userName", Json(u"店员%1"_s.arg(i))},
             {"goodsInfo", Json::array({Json::object({{"expireDate", Json(u"2027-01-01"_s)},
                                                      {"goodsId", Json(qint64(8000 + i))},
                                                      {"goodsName", Json(u"茅台%1"_s.arg(i))},
                                                      {"num", Json(qint64(i))},
                                                      {"optionId", Json(qint64(0))},
                                                      {"optionName", Json(u""_s)},
                                                      {"postponeDate", Json(u"2027-02-01"_s)}})})}}));
    return Json::object({{"code", Json(qint64(0))}, {"msg", Json(u"ok"_s)}, {"data", Json::object({{"list", list},
                                                                                    {"memberId", Json(qint64(1))},
                                                                                    {"memberMobile", Json(u""_s)},
                                                                                    {"memberName", Json(u""_s)},
                                                                                    {"orderId", Json(qint64(3026))},
                                                                                    {"orderNo", Json(u""_s)}})}});
}

// Sets the saved-liquor page on the test host, with the demo store answering behind it. open()
// builds a fresh page and waits for its first order; the other helpers reach state through that
// page's scope, so pointers read from it end with the page and have to be read again after the
// next open().
class SaveLiquorPageTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        // The scale is set to the same size as the window before a page is built, so the pixel
        // positions, scroll distances and column widths the tests name hold.
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        // The store's clock is fixed at 2026-12-19 10:00, so what counts as expired does not
        // depend on the day the tests run. The line dated 2026-12-01 in order 3026 is past its
        // date by this clock.
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                            .now = [] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); }});
        ASSERT_TRUE(store->install().ok());
        // The permissions are in place before a page is built; the first test then expects the
        // take-out button to be there.
        scope.read(accountPermRpProvider)
            ->setState({u"CheckstandSaveLiquor.view"_s, u"CheckstandSaveLiquor.save"_s, u"CheckstandSaveLiquor.get"_s});
    }
    void TearDown() override {
        // The page goes before the base class takes down what it was placed in. page_ is a
        // QPointer, so it is null if the page is already gone, and deleting null does nothing.
        delete page_;
        BagScreenTest::TearDown();
    }
    // Can be called again within a test, as the screenshots do: it leaves the open routes, drops
    // the page from before and returns a new one with order 3026, the first in the list, loaded.
    SaveLiquorOrderLs* open() {
        // Routes left open are popped one at a time, each with 100 ms to leave, until the host is
        // on top again.
        while (navigator->topRoute() != host) {
            navigator->pop();
            test::spin(std::chrono::milliseconds(100));
        }
        delete page_;
        auto* page = new SaveLiquorOrderLs(host);
        page_ = page;
        place(page, true);
        page->setFixedSize(1024, 768);
        // An EXPECT, since the fatal assertions can be used only in functions that return void. A
        // time-out is recorded here, but the caller still gets its page and goes on.
        EXPECT_TRUE(test::waitFor([&] { return detail() && detail()->id() == 3026 && !detail()->loading(); }));
        test::spin(std::chrono::milliseconds(200));
        return page;
    }
    // Null until a page has been opened, and again once it is deleted, which lets the wait in
    // open() call it safely in its condition.
    SaveLiquorDetailRp* detail() const { return page_ ? page_->scope()->read(saveLiquorDetailRpProvider) : nullptr; }
    // The records drawer of the first order, shown on its own with 30 take-outs read; null when they did not come.
    std::unique_ptr<SaveLiquorOperateLogDrawer> openRecordsOf30() {
        open();
        // Added once the page is loaded and before the drawer exists, because the drawer asks for
        // its records by itself when it is made.
        backend.addRule({.method = "GET", .path = kLiquor + u"orderRecord"_s, .body = liquorRecords(1, 1, 30)});
        auto drawer = std::make_unique<SaveLiquorOperateLogDrawer>(detail());
        // At this height thirty rows do not fit, which gives the scroll tests their distance.
        drawer->resize(670, 700);
        drawer->show();
        if (!test::waitFor([&] { return drawer->records()->state().size() == 30; })) return nullptr;
        test::settleInput();
        return drawer;
    }
    // Waits for a dialog of type T and returns it, or null after the time-out. The wait's own
    // result is not needed because found tells the same, so callers check the pointer.
    template <typename T>
    T* top() {
        T* found = nullptr;
        test::waitFor([&] { return (found = dialog<T>()) != nullptr; });
        return found;
    }
    QList<fixture::RecordedRequest> sent(const QString& call) const { return backend.requestsTo(QString(kLiquor + call)); }
    // Works on the page already open; it does not call open() itself, unlike openDeposit() below.
    SaveLiquorOrderTakeout* openTakeout() {
        page_->openTakeout();
        return top<SaveLiquorOrderTakeout>();
    }
    SaveLiquorOrderAdd* openDeposit() {
        open();
        page_->openDeposit();
        return top<SaveLiquorOrderAdd>();
    }
    // The test navigator confirms every alert at once; the alert asked is checked.
    void expectAlert(const QString& title) {
        ASSERT_TRUE(test::waitFor([&] { return !navigator->alerts.isEmpty(); }));
        // The alert is taken off the list, so a later call waits for a new one and cannot match
        // this one again.
        EXPECT_EQ(navigator->alerts.takeLast().title, title);
    }
    // Goes through the whole way to a code: tapping send brings up the picture dialog, whose
    // answer is typed and confirmed, and the helper returns once the SMS dialog is on top again.
    // Its assertions leave only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void sendCode(SaveLiquorSmsCodeDialog* sms) {
        sms->tapSend();
        auto* captcha = top<GraphicalCodeDialog>();
        ASSERT_NE(captcha, nullptr);
        // The dialog is there before its picture, which comes with a separate answer.
        ASSERT_TRUE(test::waitFor([&] { return !captcha->picture().isNull(); }));
        captcha->codeInput()->controller()->setText(u"ab12"_s);
        captcha->confirm();
        ASSERT_TRUE(test::waitFor([&] { return dialog<SaveLiquorSmsCodeDialog>() == sms; }));
    }
    std::unique_ptr<demo::DemoStore> store;
    // A QPointer, since the page can be destroyed along with its host as well as by this class.
    QPointer<SaveLiquorOrderLs> page_;
};

}  // namespace

TEST_F(SaveLiquorPageTest, the_first_order_is_selected_and_a_card_tap_loads_another) {
    SaveLiquorOrderLs* page = open();
    auto* list = page->scope()->read(saveLiquorOrderListRpProvider);
    EXPECT_EQ(list->state().size(), 10);
    EXPECT_TRUE(list->hasMore());
    // With no filter set, both filter parameters are still sent, empty, and pages hold 10 orders.
    EXPECT_EQ(sent(u"orderList"_s).first().query, u"memberInfo=&orderNo=&page=1&pageSize=10"_s);
    EXPECT_TRUE(page->operatorBar()->isVisible());
    ASSERT_TRUE(page->operatorBar()->takeoutButton());
    // The next pages until the count is reached (26 orders: 3 pages).
    EXPECT_TRUE(test::waitFor([&] { return !list->loading(); }));
    // Each fetch adds the next page to the rows there are: 10, then 20, then 26. The last brings
    // 6, which meets the count, so hasMore() turns false.
    list->fetch();
    ASSERT_TRUE(test::waitFor([&] { return list->state().size() == 20; }));
    list->fetch();
    ASSERT_TRUE(test::waitFor([&] { return list->state().size() == 26; }));
    EXPECT_FALSE(list->hasMore());
    // A filter fetches page 1 again and selects its first order.
    page->filter()->mobileField()->controller()->setText(u"13800000002"_s);
    page->filter()->submit(u"memberInfo"_s);
    // Waits for the member on the first row, not merely for loading to end: until the answer
    // comes, the list still holds the unfiltered rows.
    ASSERT_TRUE(test::waitFor([&] { return !list->state().isEmpty() && list->state().first().memberId == 1002 && !detail()->loading(); }));
    EXPECT_EQ(sent(u"orderList"_s).last().queryValue(u"page"), u"1"_s);
    EXPECT_EQ(detail()->id(), list->state().first().id);
    // Emptying the box is a filter change too, so the list is back to its first 10 orders and not
    // to the 26 loaded before.
    page->filter()->clearBox(u"memberInfo"_s);
    ASSERT_TRUE(test::waitFor([&] { return list->state().size() == 10 && detail()->id() == 3026; }));
}

TEST_F(SaveLiquorPageTest, pulling_the_list_down_loads_page_1_again_and_a_refused_reload_ends_as_failed) {
    SaveLiquorOrderLs* page = open();
    auto* list = page->scope()->read(saveLiquorOrderListRpProvider);
    ASSERT_TRUE(test::waitFor([&] { return !list->loading(); }));
    // A second page is loaded first, so the list has 20 rows and a reload that kept or appended to
    // them would show in the size.
    list->fetch();
    ASSERT_TRUE(test::waitFor([&] { return list->state().size() == 20 && !list->loading(); }));
    // The fifth order is selected, so the return to 3026 after the pull is a real change of the
    // detail.
    detail()->fetch(list->state().at(4).id);
    ASSERT_TRUE(test::waitFor([&] { return detail()->id() == list->state().at(4).id && !detail()->loading(); }));
    // From here the list requests are the pulls' own: one after the first pull, two after the
    // second.
    backend.clearRequests();
    KeloPullRefresh* refresher = page->list()->refresher();
    ASSERT_NE(refresher, nullptr);
    QWidget* view = page->list()->listview()->viewport();
    test::drag(view, {170, 20}, {170, 300});
    // Completed is a passing state. It is checked here, and the return to idle is awaited further
    // down before another pull begins.
    ASSERT_TRUE(test::waitFor([&] { return refresher->state() == KeloPullRefresh::State::completed; }))
        << int(refresher->state());
    // The first page alone again, its first order shown.
    EXPECT_EQ(list->state().size(), 10);
    ASSERT_EQ(sent(u"orderList"_s).size(), 1);
    EXPECT_EQ(sent(u"orderList"_s).first().queryValue(u"page"), u"1"_s);
    EXPECT_TRUE(list->hasMore());
    EXPECT_TRUE(test::waitFor([&] { return detail()->id() == 3026; })) << detail()->id();
    ASSERT_TRUE(test::waitFor([&] { return refresher->state() == KeloPullRefresh::State::idle; }));

    fixture::FixtureRule refused;
    refused.path = kLiquor + u"orderList"_s;
    refused.body = Json::object({{u"code"_s, Json(500)}, {u"msg"_s, Json(u"busy"_s)}});
    // Refuses one request, the next pull's, after which the demo store answers the path again.
    refused.times = 1;
    backend.addRule(refused);
    test::drag(view, {170, 20}, {170, 300});
    ASSERT_TRUE(test::waitFor([&] { return refresher->state() == KeloPullRefresh::State::failed; }))
        << int(refresher->state());
    // The refused pull sent one request and was not repeated by itself.
    EXPECT_EQ(sent(u"orderList"_s).size(), 2);
}

// The order list scrolled down when the next page arrives, and the
// filter's phone field typed into while the list and a detail answer: the
// list stays where it was and the field takes every key.
TEST_F(SaveLiquorPageTest, the_order_list_keeps_its_place_and_the_filter_every_key_while_answers_arrive) {
    SaveLiquorOrderLs* page = open();
    auto* list = page->scope()->read(saveLiquorOrderListRpProvider);
    list->fetch();
    ASSERT_TRUE(test::waitFor([&] { return list->state().size() == 20 && !list->loading(); }));
    test::settleInput();
    QScrollBar* bar = page->list()->listview()->scrollController();
    // Two pages must be tall enough to scroll to 300, or the place kept below would prove nothing.
    ASSERT_GT(bar->maximum(), 300);
    const qsizetype pages = sent(u"orderList"_s).size();
    // Page 3 is loaded with the bar at 300. Its arrival is told by one more list request than
    // before together with loading having ended; loading alone is also false before the request
    // starts.
    const test::Scrolled scrolled = test::scrollThenReload(bar, 300, [&] { list->fetch(); }, [&] {
        return sent(u"orderList"_s).size() > pages && !list->loading();
    });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.before, 300);
    EXPECT_EQ(scrolled.after, 300);

    // Taken now, because the first answer below reloads the list while the later steps still need
    // an order other than the first.
    const qint64 other = list->state().at(3).id;
    // One entry for each key of 1380, picked by the key's index: the list from page 1, another
    // order's detail, the next page, and nothing after the last key.
    const std::function<void()> answers[] = {
        [&] {
            list->reFetch();
            // The list read again chooses its first order and reads its
            // detail; that read ends before another order is asked for.
            ASSERT_TRUE(test::waitFor([&] { return !list->loading(); }));
            test::settleInput();
            ASSERT_TRUE(test::waitFor([&] { return !detail()->loading(); }));
        },
        [&] {
            detail()->fetch(other);
            ASSERT_TRUE(test::waitFor([&] { return detail()->id() == other && !detail()->loading(); }));
        },
        [&] { list->fetch(); },
        [] {},
    };
    // The typing is not submitted, so the list stays unfiltered; what is checked is that the focus
    // and the text outlive the answers.
    const test::Typed typed =
        test::typeWhileBusy(page->filter()->mobileField(), u"1380"_s, [&](int key) { answers[key](); });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(page->filter()->mobileField()->text(), u"1380"_s);
}

TEST_F(SaveLiquorPageTest, the_cards_stay_under_the_finger_while_the_tapped_order_loads) {
    SaveLiquorOrderLs* page = open();
    auto* list = page->scope()->read(saveLiquorOrderListRpProvider);
    ASSERT_GE(list->state().size(), 2);
    const qint64 second = list->state().at(1).id;
    QList<QWidget*> built = page->list()->listview()->findChildren<QWidget*>(u"saveLiquorCard"_s);
    ASSERT_GE(built.size(), 2);
    // findChildren follows the object tree and not the screen, so the cards are sorted by their
    // height on the page to make index 1 the second order's card.
    std::sort(built.begin(), built.end(),
              [page](QWidget* a, QWidget* b) { return a->mapTo(page, QPoint()).y() < b->mapTo(page, QPoint()).y(); });
    // A QPointer turns null when its widget is destroyed. That is how this test, and those below,
    // tell a widget that was updated from one that was replaced.
    QList<QPointer<QWidget>> cards;
    for (QWidget* c : built) cards << c;
    // The second card is tapped; the detail it loads marks it without
    // building the cards anew (a drag begun meanwhile keeps them).
    QWidget* secondCard = built.at(1);
    ASSERT_NE(secondCard, nullptr);
    test::tap(secondCard);
    ASSERT_TRUE(test::waitFor([&] { return detail()->id() == second && !detail()->loading(); }));
    // Leaves time for work the answer queued, such as a late rebuild of the cards, before they are
    // looked at.
    test::spin(std::chrono::milliseconds(100));
    for (const QPointer<QWidget>& c : cards) EXPECT_TRUE(c) << "a card was built anew";
}

TEST_F(SaveLiquorPageTest, the_same_order_read_again_keeps_the_detail_its_scroll_and_a_held_records_link) {
    SaveLiquorOrderLs* page = open();
    SaveLiquorOrderDetail* pane = page->detailPanel();
    QPointer<QScrollArea> scroll = pane->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The pane may overflow by less than 40, so the target is held to its maximum; a larger value
    // would be cut by the bar and fail the comparison later.
    const int to = std::min(bar->maximum(), 40);
    bar->setValue(to);
    test::settleInput();
    QPointer<QWidget> link = pane->logsLink();
    ASSERT_TRUE(link);
    // The finger is on the records link while the same order is read again.
    QWidget* top = link->window();
    // The window and the point are kept apart from the link, so the release at the end still has
    // somewhere to go if the link did not survive.
    const QPoint at = link->mapTo(top, link->rect().center());
    // Sent to the window and not to the link, so Qt finds the widget under the point and keeps it
    // as the pressed one, as with a real finger.
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    backend.clearRequests();
    detail()->fetch(detail()->id());
    // The request has to be seen as well, since loading() is also false before the fetch has
    // begun.
    ASSERT_TRUE(test::waitFor([&] { return !sent(u"orderDetail"_s).isEmpty() && !detail()->loading(); }));
    test::settleInput();
    EXPECT_TRUE(scroll) << "the detail pane was made anew";
    EXPECT_TRUE(link) << "the held records link was made anew";
    // The check above does not stop the test, so the scroll area may be gone at this point and
    // must not be used unasked.
    if (scroll) {
        EXPECT_EQ(scroll->verticalScrollBar()->value(), to) << "the detail jumped";
    }
    // Ends the press, so no button stays held for what follows.
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
    test::settleInput();
}

TEST_F(SaveLiquorPageTest, a_take_out_needs_the_members_code_and_the_wrong_one_is_refused) {
    open();
    SaveLiquorOrderTakeout* takeout = openTakeout();
    ASSERT_NE(takeout, nullptr);
    // With the quantities still at 0 the tap stops at a message, and the store is not asked to
    // check anything.
    takeout->takeOut();
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"请输入取出数量"_s; }));
    EXPECT_TRUE(sent(u"getLiquorCheck"_s).isEmpty());
    // Quantities: clamped to what is left; expired and empty lines read-only.
    struct Qty {
        int line;
        QString typed;
        qint64 kept;
    };
    ASSERT_NE(takeout->quantityField(0), nullptr);
    QLabel* expiredMark = nullptr;
    for (QLabel* l : takeout->findChildren<QLabel*>())
        if (l->text() == u"已过期"_s) expiredMark = l;
    ASSERT_NE(expiredMark, nullptr);
    EXPECT_EQ(expiredMark->palette().color(QPalette::WindowText), KeloColor::danger);
    EXPECT_TRUE(takeout->quantityField(1)->field()->lineEdit()->isReadOnly()) << "expired";
    EXPECT_TRUE(takeout->quantityField(2)->field()->lineEdit()->isReadOnly()) << "nothing left";
    // The first line has 2 bottles left, so 12 ends as 2, an emptied field counts as 0, and 1
    // stays 1. The rows run on the same field in this order, which leaves 1 in it for the next
    // step.
    for (const Qty& q : {Qty{0, u"12"_s, 2}, Qty{0, u""_s, 0}, Qty{0, u"1"_s, 1}}) {
        QLineEdit* edit = takeout->quantityField(q.line)->field()->lineEdit();
        edit->selectAll();
        // An empty text has no keys to type, so the selected content is deleted instead.
        if (q.typed.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
        else QTest::keyClicks(edit, q.typed);
        EXPECT_EQ(detail()->operateGoods()[q.line].num, q.kept) << q.typed.toStdString();
    }
    // A take-out the store refuses (nothing in it): the detail comes again and
    // the fields show the zeros that would be sent.
    auto* setting = page_->scope()->read(saveLiquorGetSettingProvider);
    // Whether the take-out asks for a code depends on this setting, so the test waits until it has
    // been read before it taps anything that uses it.
    ASSERT_TRUE(test::waitFor([&] { return setting->known(); }));
    detail()->saveLiquorGetLiquor({.orderId = detail()->id()});
    ASSERT_TRUE(test::waitFor([&] { return !detail()->operating(); }));
    detail()->fetch(detail()->id());
    // Reading the detail again builds the operation lines anew at 0. The field must follow: were
    // it to keep showing 1, the cashier would see a quantity that is not sent.
    ASSERT_TRUE(test::waitFor([&] { return !detail()->loading() && takeout->quantityField(0)->text() == u"0"_s; }));
    EXPECT_EQ(detail()->operateGoods()[0].num, 0);
    QLineEdit* first = takeout->quantityField(0)->field()->lineEdit();
    first->selectAll();
    QTest::keyClicks(first, u"1"_s);
    EXPECT_EQ(detail()->operateGoods()[0].num, 1);
    takeout->remark()->setText(u"生日"_s);
    // The store asks for the code: the plain alert never shows, the SMS dialog does.
    takeout->takeOut();
    auto* sms = top<SaveLiquorSmsCodeDialog>();
    ASSERT_NE(sms, nullptr);
    // One check call in all: the first tap ended at the quantity message and did not send any.
    ASSERT_EQ(sent(u"getLiquorCheck"_s).size(), 1);
    // Lines with quantity 0 are left out, so one of the order's lines goes. Its postpone date
    // equals its expiry date because nobody changed it, and the code is null since this call comes
    // before the code is asked for.
    EXPECT_EQ(sent(u"getLiquorCheck"_s).first().body.toStdString(),
              R"({"deskId":0,"goodsData":[{"expireDate":"2027-01-17","goodsId":8001,"goodsName":"茅台飞天 53度","num":1,"optionId":8101,"optionName":"500ml","postponeDate":"2027-01-17","surplusNum":2,"goodsImage":""}],"orderId":3026,"remark":"生日","code":null})");
    EXPECT_EQ(sms->prompt(), u"给138****0001的手机号发送验证码"_s);
    // A code-less take-out: the store refuses it, the dialog stays and says why.
    sms->handleCodeConfirm();
    ASSERT_TRUE(test::waitFor([&] { return sms->errorText() == u"验证码错误"_s; }));
    EXPECT_EQ(sent(u"getLiquor"_s).size(), 2) << "the refused empty one, then this";
    ASSERT_NO_FATAL_FAILURE(sendCode(sms));
    EXPECT_EQ(sent(u"getLiquorVerifyCode"_s).first().body.toStdString(), R"({"memberId":1001,"captchaId":"demo-captcha-1","captchaCode":"ab12"})");
    // The count starts at 60 as soon as the code is sent, and the prompt changes from will send to
    // sent.
    EXPECT_EQ(sms->sendText(), u"60s 后重新发送"_s);
    EXPECT_EQ(sms->prompt(), u"已给138****0001的手机号发送验证码"_s);
    sms->tapSend();
    EXPECT_EQ(dialog<SaveLiquorSmsCodeDialog>(), sms) << "taps during the count do nothing";
    // Traced: 1, 12, 129, back to 12, 123, 1234. The 5 comes when four digits are there and is
    // dropped. The numpad key gives the same digit as the plain one.
    for (const char* key : {"Numpad 1", "2", "9", "backspace", "3", "4", "5"}) sms->physicalKey(QString::fromLatin1(key));
    EXPECT_EQ(sms->code(), u"1234"_s) << "four kept";
    sms->physicalKey(u"Enter"_s);
    ASSERT_TRUE(test::waitFor([&] { return dialog<SaveLiquorOrderTakeout>() == nullptr && toast() == u"取出成功"_s; }));
    EXPECT_EQ(QJsonDocument::fromJson(sent(u"getLiquor"_s).last().body).object().value(u"code"_s).toString(), u"1234"_s);
    // Two bottles were left and one was taken, so the detail read after the operation shows 1.
    ASSERT_TRUE(test::waitFor([&] { return !detail()->operating() && detail()->detail()->orderGoods[0].surplusNum == 1; }));
}

// The take-out page typed into while its answers arrive: the remark takes
// every key with a table picked, the detail read again and the store's
// setting answering between them, and the quantity typed across a table
// pick lands in the same field.
TEST_F(SaveLiquorPageTest, the_take_out_page_keeps_what_is_typed_while_answers_arrive) {
    open();
    SaveLiquorOrderTakeout* takeout = openTakeout();
    ASSERT_NE(takeout, nullptr);
    auto* req = page_->scope()->read(saveLiquorOrderSaveReqProvider);
    auto* setting = page_->scope()->read(saveLiquorGetSettingProvider);
    ASSERT_TRUE(test::waitFor([&] { return setting->known() && !detail()->loading(); }));
    auto* remark = takeout->findChild<KeloTextField*>(u"saveLiquorTakeoutRemark"_s);
    ASSERT_NE(remark, nullptr);
    // The remark is under the lines: scrolled to, as a finger would.
    for (QWidget* w = remark->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(remark);
    // One answer for each key of VIP8: a table picked, the detail again, the setting again, and
    // nothing after the last.
    const std::function<void()> answers[] = {
        [&] { req->setDesk(5, u"A1"_s); },
        [&] {
            // Fetches the same order and waits for it, so the answer has been applied before the
            // next key is typed.
            detail()->fetch(detail()->id());
            ASSERT_TRUE(test::waitFor([&] { return !detail()->loading(); }));
        },
        [&] { setting->fetch(); },
        [] {},
    };
    const test::Typed typed = test::typeWhileBusy(remark, u"VIP8"_s, [&](int key) { answers[key](); });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(takeout->remark()->text(), u"VIP8"_s);

    // Held as a QPointer, so the check after the table pick can tell the same field from a new one
    // showing the same text.
    QPointer<KeloFormInput> qty = takeout->quantityField(0);
    ASSERT_TRUE(qty);
    const test::Typed one = test::typeWhileBusy(qty->field()->lineEdit(), u"2"_s, [&](int) { req->setDesk(6, u"A2"_s); });
    EXPECT_TRUE(one.focusKept);
    ASSERT_TRUE(qty) << "a table pick made the quantity field anew";
    EXPECT_EQ(qty->text(), u"2"_s);
    // The line has 2 left, so the typed 2 is the largest quantity that passes unclamped.
    EXPECT_EQ(detail()->operateGoods()[0].num, 2);
}

// The SMS code typed on the keyboard while the resend countdown ticks: the
// dialog keeps the focus and every digit lands in its boxes.
TEST_F(SaveLiquorPageTest, the_sms_code_takes_every_key_while_the_countdown_ticks) {
    open();
    // Shown straight over the order page without a take-out behind it, since only the code boxes
    // and the countdown matter here.
    auto* sms = new SaveLiquorSmsCodeDialog(page_->scope(), {}, QString());
    KeloNavigator::showDialog(page_, sms);
    ASSERT_EQ(top<SaveLiquorSmsCodeDialog>(), sms);
    ASSERT_NO_FATAL_FAILURE(sendCode(sms));
    // Looks among the dialog's own children, so a timer inside one of its nested widgets is not
    // taken for the countdown.
    auto* countdown = sms->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(countdown, nullptr);
    ASSERT_TRUE(countdown->isActive());
    countdown->setInterval(50);  // sixty ticks take three seconds, four keys need four
    sms->setFocus();
    test::settleInput();
    // Whichever widget takes the focus when the dialog is given it, that same one must still have
    // it after each tick.
    QPointer<QWidget> focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    for (const QChar digit : u"1234"_s) {
        QTest::keyClicks(QApplication::focusWidget(), QString(digit));
        // The text is noted after the key and awaited to change, so a tick falls between any two
        // digits.
        const QString before = sms->sendText();
        ASSERT_TRUE(test::waitFor([&] { return sms->sendText() != before; })) << "no tick";
        test::settleInput();
        EXPECT_EQ(QApplication::focusWidget(), focused.data()) << "the focus left after " << QString(digit).toStdString();
    }
    EXPECT_EQ(sms->code(), u"1234"_s);
    KeloNavigator::pop(sms);
}

// The store's setting cannot be read: the plain confirmation applies. Confirm
// checks the take-out, asks, and sends it without a code; this store asks
// for the member's code, so it refuses it, and the cashier reads why.
TEST_F(SaveLiquorPageTest, while_the_stores_setting_is_unread_the_plain_confirmation_applies_and_a_refusal_is_told) {
    // Put in place before open(), because the page reads the setting when it opens and not at the
    // tap.
    store->on("GET", kLiquor + u"getSetting"_s, [](const fixture::RecordedRequest&) {
        return demo::DemoStore::refuse(500, u"设置读取失败"_s);
    });
    open();
    SaveLiquorOrderTakeout* takeout = openTakeout();
    ASSERT_NE(takeout, nullptr);
    auto* setting = page_->scope()->read(saveLiquorGetSettingProvider);
    ASSERT_TRUE(test::waitFor([&] { return sent(u"getSetting"_s).size() == 1; }));
    // Gives the refused answer time to come in; checked sooner, known() would be false simply
    // because nothing had arrived.
    test::spin(std::chrono::milliseconds(100));
    ASSERT_FALSE(setting->known());
    // Set in the state directly, since how the field takes typing is not the matter here.
    detail()->operateGoods()[0].num = 1;
    takeout->takeOut();
    ASSERT_NO_FATAL_FAILURE(expectAlert(u"确认取出"_s));
    ASSERT_TRUE(test::waitFor([&] { return sent(u"getLiquor"_s).size() == 1; }));
    EXPECT_EQ(sent(u"getLiquorCheck"_s).size(), 1);
    EXPECT_EQ(sent(u"getSetting"_s).size(), 1) << "read when the page opened, not at the tap";
    EXPECT_TRUE(QJsonDocument::fromJson(sent(u"getLiquor"_s).first().body).object().value(u"code"_s).isNull());
    ASSERT_TRUE(test::waitFor([&] { return toast().contains(u"验证码错误"_s); })) << toast().toStdString();
    // Waits for both the operation and the detail's reading to end, so the bottles checked below
    // are settled.
    ASSERT_TRUE(test::waitFor([&] { return !detail()->operating() && !detail()->loading(); }));
    EXPECT_EQ(dialog<SaveLiquorOrderTakeout>(), takeout) << "the page stays";
    EXPECT_EQ(detail()->detail()->orderGoods[0].surplusNum, 2) << "nothing was taken";
    EXPECT_EQ(dialog<SaveLiquorSmsCodeDialog>(), nullptr);
}

TEST_F(SaveLiquorPageTest, a_postponement_sends_every_line_with_bottles_and_reloads_the_detail) {
    open();
    page_->openPostpone();
    auto* postpone = top<SaveLiquorOrderPostpone>();
    ASSERT_NE(postpone, nullptr);
    // Changes the date of the first line alone; the others keep their own expiry date as the
    // postpone date.
    postpone->pickDate(0, QDate(2030, 3, 5));
    postpone->postpone();
    ASSERT_NO_FATAL_FAILURE(expectAlert(u"确认延期"_s));
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"延期成功"_s; }));
    // Lines are read from the body by position. The one without bottles is left out, which moves
    // the lines after it up by one; the expired line stays at 1 and is still sent.
    const QJsonObject body = QJsonDocument::fromJson(sent(u"postpone"_s).first().body).object();
    const QJsonArray lines = body.value(u"goodsData"_s).toArray();
    ASSERT_EQ(lines.size(), 3) << "the line without bottles is left out";
    EXPECT_EQ(lines[0].toObject().value(u"postponeDate"_s).toString(), u"2030-03-05"_s);
    EXPECT_EQ(lines[1].toObject().value(u"postponeDate"_s).toString(), u"2026-12-01"_s) << "untouched lines go as they are";
    // The new date shows up as the line's expiry date once the detail has been read again, so this
    // waits for the store's answer and not for a value kept on the page.
    ASSERT_TRUE(test::waitFor([&] { return detail()->detail()->orderGoods[0].expireDate == u"2030-03-05"_s; }));
}

// An order of many goods: the postponement page scrolled down to its last
// lines when the detail is read again keeps its place and its date fields,
// and a date dialog opened on one of them stays open across it.
TEST_F(SaveLiquorPageTest, the_postpone_page_keeps_its_place_and_an_open_date_while_the_detail_comes_again) {
    // The demo store's own order has too few lines to scroll, so an order with the same id and ten
    // goods is built here and answers in its place.
    SaveLiquorOrderDetailResp order;
    order.id = 3026;
    order.orderNo = u"SL202612190026"_s;
    order.memberId = 1001;
    order.memberName = u"张三"_s;
    order.memberMobile = u"13800000001"_s;
    order.cabinetName = u"红酒柜 A01"_s;
    order.createTime = u"2026-12-01 10:00:00"_s;
    for (int i = 1; i <= 10; ++i) {
        SaveLiquorOrderGoods g;
        g.canSell = 1;
        g.expireDate = u"2027-01-17"_s;
        g.goodsId = 9000 + i;
        g.goodsName = u"红酒 %1号"_s.arg(i);
        g.num = 2;
        // A line without bottles has no part in a postponement; with 2 left on each, the ten lines
        // give ten date fields.
        g.surplusNum = 2;
        order.orderGoods << g;
    }
    // In place before open(), so the first reading of the detail already brings the ten lines, and
    // so do the later ones.
    backend.addRule({.method = "GET", .path = kLiquor + u"orderDetail"_s,
                     .body = Json::object({{"code", Json(qint64(0))}, {"msg", Json(u"ok"_s)}, {"data", order.toJson()}})});
    open();
    ASSERT_EQ(detail()->operateGoods().size(), 10);
    page_->openPostpone();
    auto* postpone = top<SaveLiquorOrderPostpone>();
    ASSERT_NE(postpone, nullptr);
    test::spin(std::chrono::milliseconds(400));  // the page's entrance
    test::settleInput();
    auto* scroll = postpone->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    QList<QPointer<KeloCalendarFilter>> fields;
    for (KeloCalendarFilter* f : postpone->findChildren<KeloCalendarFilter*>()) fields << f;
    ASSERT_EQ(fields.size(), 10);
    // Starts a reading and returns the test for its arrival. The number of requests before it is
    // captured by value, so each call waits for its own request and not for an earlier one.
    const auto readAgain = [&] {
        const qsizetype asked = sent(u"orderDetail"_s).size();
        detail()->fetch(detail()->id());
        return [this, asked] { return sent(u"orderDetail"_s).size() > asked && !detail()->loading(); };
    };
    // Filled by the step that starts the reading and called by the step that waits, so one
    // variable serves both reloads below.
    std::function<bool()> arrived;
    const test::Scrolled scrolled = test::scrollThenReload(bar, 200, [&] { arrived = readAgain(); }, [&] { return arrived(); });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.before, 200);
    EXPECT_EQ(scrolled.after, 200) << "the page jumped";
    for (const QPointer<KeloCalendarFilter>& f : fields) EXPECT_TRUE(f) << "a date field was made anew";

    // The last line's date, in view at the bottom.
    bar->setValue(bar->maximum());
    test::settleInput();
    // The tenth line has goods id 9000 + 10 = 9010, and the field's name carries that id followed
    // by a 0.
    QPointer<KeloCalendarFilter> last = postpone->findChild<KeloCalendarFilter*>(u"saveLiquorPostponeDate_90100"_s);
    ASSERT_TRUE(last);
    // The condition tests the field before its picker, since a rebuilt page would leave the field
    // null.
    EXPECT_TRUE(test::selectStaysOpen(
        last, [&] { return last && last->picker() && last->picker()->isVisible(); },
        [&] { arrived = readAgain(); }, [&] { return arrived(); }))
        << "the date dialog closed when the detail came";
    ASSERT_TRUE(last);
    ASSERT_NE(last->picker(), nullptr);
    // The date dialog is cancelled, so no date changes, and the postponement page must be the one
    // on top after it.
    last->picker()->cancel();
    ASSERT_TRUE(test::waitFor([&] { return dialog<SaveLiquorOrderPostpone>() == postpone; }));
}

TEST_F(SaveLiquorPageTest, the_take_out_and_postpone_pages_host_the_member_drawer_of_their_route) {
    open();
    struct Case {
        std::function<void()> push;
        std::function<KeloScaffold*()> frame;
        QString route;
    };
    // The frame is found by a function and not stored, because the page does not exist until its
    // push has run. A page that did not come gives null, which the assertion below reports with
    // its route.
    const QList<Case> cases{
        {[&] { page_->openTakeout(); }, [&] { auto* p = top<SaveLiquorOrderTakeout>(); return p ? p->scaffold() : nullptr; },
         u"save_liquor/order-takeout"_s},
        {[&] { page_->openPostpone(); }, [&] { auto* p = top<SaveLiquorOrderPostpone>(); return p ? p->scaffold() : nullptr; },
         u"save_liquor/order-postpone"_s}};
    for (const Case& c : cases) {
        c.push();
        KeloScaffold* frame = c.frame();
        ASSERT_NE(frame, nullptr) << c.route.toStdString();
        auto* drawer = qobject_cast<MemberDrawer*>(frame->drawer());
        ASSERT_NE(drawer, nullptr) << c.route.toStdString();
        // The drawer has to carry the route of the page it sits in, since that path is what
        // decides whose member it works on.
        EXPECT_EQ(drawer->fromPath(), c.route);
        // These pages work on the sale's member, not the deposit's.
        EXPECT_EQ(memberHolderKindOf(c.route), MemberHolderKind::sale);
        frame->openDrawer();
        EXPECT_TRUE(test::waitFor([&] { return frame->isDrawerOpen() && drawer->isVisible(); })) << c.route.toStdString();
        EXPECT_EQ(drawer->view(), u"select"_s);
        frame->closeDrawer();
        // The page is popped, given 350 ms to leave and then really deleted, so the next case
        // starts without it.
        navigator->pop();
        test::spin(std::chrono::milliseconds(350));
        test::flushDeletes();
    }
}

TEST_F(SaveLiquorPageTest, the_deposit_checks_come_in_order_and_a_stored_deposit_reloads_the_list) {
    // Two minutes before midnight at February's end: 30 days on lands in March.
    const test::ClockGuard clock(QDateTime(QDate(2026, 2, 28), QTime(23, 58)));
    // The clock is already held at 2026-02-28 23:58 here, so the dates the form works out start
    // from that evening.
    SaveLiquorOrderAdd* add = openDeposit();
    ASSERT_NE(add, nullptr);
    auto* req = add->scope()->read(saveLiquorOrderSaveReqProvider);
    auto* member = add->scope()->read(saveLiquorCustomerInfoRpProvider);
    // The deposit form has a scope of its own, so its state must be read through add->scope(); the
    // page's holder is a different object.
    EXPECT_NE(req, page_->scope()->read(saveLiquorOrderSaveReqProvider)) << "the deposit's own request";
    add->confirm();
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"请选择客户"_s; }));
    member->memberSearch(u"13800000001"_s);
    ASSERT_TRUE(test::waitFor([&] { return member->member().id == 1001; }));
    // The keys join a goods id and an option id with an underscore; goods without options have 0
    // after it.
    add->handleGoodsListGet({u"8001_8101"_s, u"8004_0"_s});
    ASSERT_TRUE(test::waitFor([&] { return req->state().goodsData.size() == 2; }));
    // 28 February plus 30 days: 2026 is no leap year, so the first day on is 1 March and the
    // thirtieth is 30 March.
    EXPECT_EQ(req->state().goodsData[0].expireDate, u"2026-03-30"_s) << "30 days on";
    EXPECT_EQ(req->state().goodsData[1].expireDate, u""_s) << "no keeping days: no date";
    struct Check {
        const char* what;
        std::function<void()> change;
        QString toast;
    };
    // Each step mends what the one before broke and leaves the next fault. In the first, the
    // second line has no date either, yet the message is about the quantity, which shows that it
    // is checked first. In the second the quantity is 2, and the empty date of the other line is
    // what stops it.
    const Check checks[] = {
        {"a line without quantity", [&] {
             auto lines = req->state().goodsData;
             lines[0].num = 0;
             req->setGoods(lines);
         }, u"请输入商品数量"_s},
        {"a line without date", [&] {
             auto lines = req->state().goodsData;
             lines[0].num = 2;
             req->setGoods(lines);
         }, u"请选择过期时间"_s},
    };
    for (const Check& c : checks) {
        c.change();
        // The last message is taken away first; otherwise a toast still on screen could satisfy
        // the wait.
        navigator->overlay()->hideToast();
        add->confirm();
        EXPECT_TRUE(test::waitFor([&] { return toast() == c.toast; })) << c.what;
    }
    auto lines = req->state().goodsData;
    lines[1].expireDate = u"2027-06-01"_s;
    req->setGoods(lines);
    req->setCabinetNumber(101, u"红酒柜 A01"_s);
    // Counted before confirming, so that the reload after the deposit can be told from the
    // requests made when the page opened.
    const qsizetype listed = sent(u"orderList"_s).size();
    // Confirmed twice in a row, without the event loop between; a single addOrder must come of it.
    add->confirm();
    add->confirm();
    ASSERT_NO_FATAL_FAILURE(expectAlert(u"确认存酒"_s));
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"存酒成功"_s && dialog<SaveLiquorOrderAdd>() == nullptr; }));
    ASSERT_EQ(sent(u"addOrder"_s).size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(sent(u"addOrder"_s).first().body).object();
    EXPECT_EQ(body.value(u"memberId"_s).toInt(), 1001);
    // Choosing a place sets the number's id, 101, and leaves cabinetId at 0.
    EXPECT_EQ(body.value(u"cabinetId"_s).toInt(), 0);
    EXPECT_EQ(body.value(u"cabinetNumberId"_s).toInt(), 101);
    EXPECT_EQ(body.value(u"goodsData"_s).toArray().size(), 2);
    ASSERT_TRUE(test::waitFor([&] { return sent(u"orderList"_s).size() > listed; })) << "page 1 again";
    EXPECT_EQ(sent(u"orderList"_s).last().queryValue(u"page"), u"1"_s);
}

TEST_F(SaveLiquorPageTest, a_quantity_typed_on_the_deposit_form_lands_whole_while_answers_arrive) {
    SaveLiquorOrderAdd* add = openDeposit();
    ASSERT_NE(add, nullptr);
    auto* req = add->scope()->read(saveLiquorOrderSaveReqProvider);
    auto* member = add->scope()->read(saveLiquorCustomerInfoRpProvider);
    auto* settings = add->scope()->read(saveLiquorGetSettingProvider);
    add->handleGoodsListGet({u"8001_8101"_s, u"8004_0"_s});
    ASSERT_TRUE(test::waitFor([&] { return req->state().goodsData.size() == 2; }));
    QPointer<KeloFormInput> qty;
    // The fields are built after the goods arrive in the state, so the one for 8004_0 is awaited
    // separately.
    ASSERT_TRUE(test::waitFor([&] { return (qty = add->findChild<KeloFormInput*>(u"saveLiquorAddQty_8004_0"_s)) != nullptr; }));
    // A new line starts with quantity 1. The field is emptied first, so the two keys make 24 and
    // not 124.
    qty->controller()->setText(QString());
    test::settleInput();
    // Between the keys: the member's answer, then the store's settings.
    const std::function<void()> answers[] = {
        [&] {
            // Compared with the count afterwards, this shows that the search really went to the
            // store and was not met by a member already held.
            const qsizetype asked = backend.requests().size();
            member->memberSearch(u"13800000001"_s);
            ASSERT_TRUE(test::waitFor([&] { return member->member().id == 1001 && backend.requests().size() > asked; }));
        },
        [&] {
            bool answered = false;
            // The form is the context of the continuation, which ties the callback to the form's
            // life.
            settings->fetch().then(add, [&](bool) { answered = true; });
            ASSERT_TRUE(test::waitFor([&] { return answered; }));
        },
    };
    const auto typed = test::typeWhileBusy(qty, u"24"_s, [&](int key) { answers[key](); });
    ASSERT_TRUE(qty) << "the quantity field was made anew";
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(qty->text(), u"24"_s);
    // The state must hold 24: a 2 or a 4 here would mean that an answer between the keys had reset
    // the field or the line.
    EXPECT_EQ(req->state().goodsData[1].num, 24);
    EXPECT_EQ(req->state().goodsData[0].num, 1) << "the other line kept its quantity";
}

TEST_F(SaveLiquorPageTest, a_related_order_brings_its_member_and_table_which_stay_when_it_is_cleared) {
    SaveLiquorOrderAdd* add = openDeposit();
    ASSERT_NE(add, nullptr);
    auto* req = add->scope()->read(saveLiquorOrderSaveReqProvider);
    auto* member = add->scope()->read(saveLiquorCustomerInfoRpProvider);
    OrderListItem order;
    order.id = 88;
    order.orderNo = u"P202612190001"_s;
    order.deskId = 12;
    order.storeFloorName = 2;
    order.storeAreaName = u"包间"_s;
    order.storeDeskTitle = u"8"_s;
    order.buyInfo.memberId = 1002;
    // Ids and order items are passed side by side. The table is taken over from the item, while
    // the member is looked up by id 1002, which is why that one is awaited.
    add->applyRelatedOrder({88}, {order});
    ASSERT_TRUE(test::waitFor([&] { return member->member().id == 1002; }));
    EXPECT_EQ(req->state().orderId, 88);
    EXPECT_EQ(req->relatedOrderText, u"P202612190001"_s);
    EXPECT_EQ(req->state().deskId, 12);
    // Built from floor 2, area 包间 and table 8 of the order, in the floor | area table form.
    EXPECT_EQ(req->deskText, u"2楼 | 包间 8桌"_s);
    // Empty lists stand for a cleared choice: the order id goes back to 0 and its text to empty.
    add->applyRelatedOrder({}, {});
    EXPECT_EQ(req->state().orderId, 0);
    EXPECT_EQ(req->relatedOrderText, u""_s);
    EXPECT_EQ(req->state().deskId, 12) << "the table stays";
    EXPECT_EQ(member->member().id, 1002) << "the member stays";
    // Of two goods choices the later one fills the lines, whatever answers first.
    add->handleGoodsListGet({u"8001_8101"_s, u"8002_8201"_s});
    add->handleGoodsListGet({u"8003_0"_s});
    ASSERT_TRUE(test::waitFor([&] { return !req->state().goodsData.isEmpty(); }));
    // The answer for the first choice may come after the second's. The pause lets it arrive; the
    // first had two goods, so a size of 1 shows that it was dropped.
    test::spin(std::chrono::milliseconds(200));
    ASSERT_EQ(req->state().goodsData.size(), 1);
    EXPECT_EQ(req->state().goodsData.first().goodsId, 8003);
}

TEST_F(SaveLiquorPageTest, the_records_drawer_follows_the_tab_chosen_last) {
    open();
    auto* drawer = new SaveLiquorOperateLogDrawer(detail());
    // The drawer has no parent here, so the pointer owns it and frees it when an assertion ends
    // the test early.
    std::unique_ptr<SaveLiquorOperateLogDrawer> owned(drawer);
    ASSERT_TRUE(test::waitFor([&] { return drawer->records()->state().size() == 1; }));
    EXPECT_EQ(drawer->records()->state().first().recordType, 1);
    // Three switches without waiting leave several readings under way at once, and an answer for
    // the other tab may come in after the last choice.
    drawer->chooseTab(2);
    drawer->chooseTab(1);
    drawer->chooseTab(2);
    // Four requests: the one the drawer made when it opened and one for each switch. Going back to
    // a tab asks again.
    ASSERT_TRUE(test::waitFor([&] { return sent(u"orderRecord"_s).size() == 4; }));
    test::spin(std::chrono::milliseconds(200));
    ASSERT_EQ(drawer->records()->state().size(), 1);
    EXPECT_EQ(drawer->records()->state().first().recordType, 2);
}

// The records drawer scrolled down a long list of take-outs when they are
// read again (the order was just operated on): the table and the rows that
// stay are the same, and the list stays where the cashier scrolled it; the
// other tab has its own table, and coming back finds the first as it was.
TEST_F(SaveLiquorPageTest, the_records_drawer_keeps_its_rows_and_scroll_place_when_the_records_are_read_again) {
    const auto records = liquorRecords;
    const std::unique_ptr<SaveLiquorOperateLogDrawer> owned = openRecordsOf30();
    SaveLiquorOperateLogDrawer* drawer = owned.get();
    ASSERT_TRUE(drawer);
    QPointer<KeloTable> table = drawer->table();
    ASSERT_TRUE(table);
    ASSERT_GT(table->scrollController()->maximum(), 400);
    QPointer<QWidget> row;  // one on screen once scrolled, record 10

    // Read again: one record left, one joined at the end.
    const Json next = records(1, 2, 31);
    backend.addRule({.method = "GET", .path = kLiquor + u"orderRecord"_s, .body = next});
    const qsizetype asked = sent(u"orderRecord"_s).size();
    // The row is fetched inside the starting step, which runs after the scroll, since index 9 has
    // to be looked up when it is on screen.
    const test::Scrolled scrolled = test::scrollThenReload(table->scrollController(), 400, [&] {
        row = table->rowWidget(9);
        ASSERT_TRUE(row);
        drawer->records()->fetch(1);
    }, [&] {
        return sent(u"orderRecord"_s).size() > asked && drawer->records()->state().last().id == 31;
    });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.before, 400);
    ASSERT_TRUE(table) << "the records read again made the table anew";
    EXPECT_EQ(drawer->table(), table.data());
    // Record 10 moves from index 9 to index 8 in the new answer, so keeping its widget means that
    // rows are matched by record and not by position.
    EXPECT_TRUE(row) << "a row that stayed was made anew";
    // The first record left above: the rows below keep their place on screen.
    EXPECT_NEAR(scrolled.after, 400 - table->rowHeightAt(0), 1);

    backend.addRule({.method = "GET", .path = kLiquor + u"orderRecord"_s, .body = records(2, 1, 3)});
    drawer->chooseTab(2);
    ASSERT_TRUE(test::waitFor([&] { return drawer->records()->recordType() == 2 && drawer->records()->state().size() == 3; }));
    test::settleInput();
    ASSERT_TRUE(drawer->table());
    // The postponements have a table of their own. The first one must still exist, merely hidden,
    // which the same pointer shows here and on the way back.
    EXPECT_NE(drawer->table(), table.data());
    EXPECT_FALSE(table->isVisibleTo(drawer));
    // The rule for type 2 still answers the path, so the take-outs are put back before their tab
    // is chosen.
    backend.addRule({.method = "GET", .path = kLiquor + u"orderRecord"_s, .body = next});
    drawer->chooseTab(1);
    ASSERT_TRUE(test::waitFor([&] { return drawer->records()->recordType() == 1 && drawer->records()->state().size() == 30; }));
    test::settleInput();
    EXPECT_EQ(drawer->table(), table.data());
    EXPECT_TRUE(table->isVisibleTo(drawer));
}

// The records drawer open on a long list of take-outs, scrolled down, while
// the language switches under a finger held on the take-outs' tab: the
// title, the order's two labels, the tabs and the columns' titles show
// English on the widgets there are, and the press ends as that tab's tap,
// which reads the take-outs again into the rows there are, where they were.
TEST_F(SaveLiquorPageTest, the_records_drawer_takes_a_language_switch_in_place_under_a_held_tab) {
    // Set before the drawer is built, so the starting texts are Chinese whatever the locale was.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    const std::unique_ptr<SaveLiquorOperateLogDrawer> owned = openRecordsOf30();
    SaveLiquorOperateLogDrawer* drawer = owned.get();
    ASSERT_TRUE(drawer);
    // Looks the texts up when called, so the same function gives Chinese before the switch and
    // English after it.
    const auto texts = [] {
        const auto& tr = t().saveLiquor;
        const auto& c = tr.logDrawer.columns;
        return QStringList{tr.logDrawer.title, tr.logDrawer.takeoutRecords, tr.logDrawer.postponeRecords,
                           c.operateTime, c.operator_, c.goodsName, c.takeoutQty};
    };
    // A copy made now; after the switch it is used to show that none of these texts is still
    // painted.
    const QStringList chinese = texts();
    for (const QString& text : chinese) EXPECT_TRUE(test::showsText(drawer, text)) << text.toStdString();
    QPointer<KeloTable> table = drawer->table();
    ASSERT_TRUE(table);
    const QList<OrderInfoItem*> facts = drawer->findChildren<OrderInfoItem*>();
    ASSERT_EQ(facts.size(), 2);
    QList<QPointer<OrderInfoItem>> kept{facts[0], facts[1]};
    QList<QPointer<KeloTabItem>> tabs;
    for (KeloTabItem* tab : drawer->findChildren<KeloTabItem*>()) tabs << tab;
    ASSERT_EQ(tabs.size(), 2);
    table->scrollController()->setValue(300);
    test::settleInput();
    // The value is read back, as the bar may hold it to a smaller maximum than 300; the comparison
    // after the reload uses what it really was.
    const int scrolled = table->scrollController()->value();
    ASSERT_GT(scrolled, 0);
    QPointer<QWidget> row = table->rowWidget(8);  // one on screen once scrolled
    ASSERT_TRUE(row);

    const qsizetype asked = sent(u"orderRecord"_s).size();
    // The language changes between press and release. One tap must come of it, which needs the tab
    // under the finger to stay the same widget.
    const auto pressed = test::pressAcross(tabs[0].data(), [] { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_TRUE(pressed.kept) << "the held tab outlived the switch";
    EXPECT_EQ(pressed.taps, 1);
    // Exactly one request more: the switch itself does not read the records, the tap does.
    ASSERT_TRUE(test::waitFor([&] { return sent(u"orderRecord"_s).size() == asked + 1; })) << "the tap read the take-outs again";
    test::spin(std::chrono::milliseconds(200));
    test::settleInput();
    for (const auto& f : kept) ASSERT_TRUE(f) << "an order line was made anew";
    for (const auto& tab : tabs) EXPECT_TRUE(tab) << "a tab was made anew";
    ASSERT_TRUE(table) << "the take-outs' table was made anew";
    EXPECT_EQ(drawer->table(), table.data());
    EXPECT_TRUE(row) << "a row was made anew";
    EXPECT_EQ(table->scrollController()->value(), scrolled);
    const auto& tr = t().saveLiquor;
    const QString colon = t().widgets.calendarFilter.labelColon;
    // The labels are put together from the order or customer text and the language's own colon, so
    // both parts have to be renewed.
    EXPECT_EQ(kept[0]->labelText(), tr.shared.orderNo + colon);
    EXPECT_EQ(kept[1]->labelText(), tr.shared.customerInfo + colon);
    for (const QString& text : texts()) EXPECT_TRUE(test::showsText(drawer, text)) << text.toStdString();
    // This looks at what is painted, so a widget whose text was set anew but which still shows the
    // old one would be caught.
    const QStringList shown = test::paintedTexts(drawer);
    for (const QString& text : chinese) EXPECT_FALSE(shown.contains(text)) << text.toStdString();
    test::expectLayoutClean(drawer, u"records drawer en"_s);
    EXPECT_TRUE(drawer->grab().save(test::screenshotDir(QStringLiteral(KELO_BAG_SCREENSHOTS)) +
                                    u"/save_liquor_log_drawer_switched_en.png"_s));
    // The locale is shared by the whole process and is put back for the tests that follow.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The cabinet and table pickers mark a choice on the rows there are: a tap
// keeps the list's rows and scroll, and a press held on a tab while the
// store's tabs arrive lands on it.
TEST_F(SaveLiquorPageTest, the_picker_marks_a_choice_in_place_and_a_press_on_a_tab_lands_across_the_tabs_answer) {
    using Picker = SaveLiquorPickerDialog;
    // Left unresolved for now, so the store's tabs stay on their way until the test delivers them
    // under the held finger.
    Promise<QList<Picker::Tab>> tabs;
    QList<Picker::Entry> cabinets;
    // Ids 501 to 530. Thirty entries make the list long enough to scroll, and none has the id 0,
    // which is what an empty choice is compared with below.
    for (int i = 1; i <= 30; ++i) cabinets.append({.id = 500 + i, .label = u"A-%1"_s.arg(i), .text = u"A-%1"_s.arg(i)});
    QList<qint64> asked;
    // The picker's own tab is there at once, so its entries can load while the store's tabs are
    // awaited. Each request for entries is noted with its tab, to be counted at the end.
    auto* picker = new Picker({.title = u"存放位置"_s,
                               .heading = u"柜号"_s,
                               .tabs = [&] { return tabs.future(); },
                               .ownTabs = {{.id = 0, .label = u"全部"_s}},
                               .entries = [&](qint64 tab) {
                                   asked << tab;
                                   return Future<QList<Picker::Entry>>::ready(cabinets);
                               }});
    KeloNavigator::showDialog(nullptr, picker);
    ASSERT_EQ(top<Picker>(), picker);
    ASSERT_TRUE(test::waitFor([&] { return picker->entryLabels().size() == 30; }));
    test::settleInput();
    const QList<QScrollArea*> scrolls = picker->findChildren<QScrollArea*>();
    // Two scroll areas, of which the second holds the entries.
    ASSERT_EQ(scrolls.size(), 2);
    QScrollBar* bar = scrolls[1]->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(300);
    test::settleInput();
    QList<QPointer<KeloTapArea>> rows;
    for (KeloTapArea* row : picker->findChildren<KeloTapArea*>(u"saveLiquorPickerEntry"_s)) rows << row;
    ASSERT_EQ(rows.size(), 30);

    // The row in the middle of the view, tapped.
    KeloTapArea* chosen = nullptr;
    // Takes the first row that starts more than 100 pixels below the top of the view, so the tap
    // falls on a row that is in sight after the scroll.
    for (const QPointer<KeloTapArea>& row : rows)
        if (row->mapTo(scrolls[1]->viewport(), QPoint(0, 0)).y() > 100 && !chosen) chosen = row;
    ASSERT_NE(chosen, nullptr);
    test::tapThroughWindow(chosen);
    EXPECT_NE(picker->selectedId(), 0);
    // A choice must not rebuild the list, which would put it back at the top and replace the rows
    // checked next.
    EXPECT_EQ(bar->value(), 300) << "the list jumped";
    for (const QPointer<KeloTapArea>& row : rows) EXPECT_TRUE(row) << "a row was made anew";
    EXPECT_TRUE(chosen->findChild<KeloRadioCircle*>()->isSelected());

    // The store's tabs arrive while the finger is on "全部".
    QList<SubMenuItem*> tabItems = picker->findChildren<SubMenuItem*>();
    ASSERT_EQ(tabItems.size(), 1);
    // The finger is released once three tabs are there: the picker's own and the two that arrived.
    const test::Pressed pressed = test::pressAcross(
        tabItems.first(), [&] { tabs.resolve({{.id = 7, .label = u"大厅"_s}, {.id = 8, .label = u"包间"_s}}); },
        [&] { return picker->findChildren<SubMenuItem*>().size() == 3; });
    EXPECT_TRUE(pressed.kept) << "the tab under the finger was made anew";
    EXPECT_EQ(pressed.taps, 1);
    // Asked for tab 0 when the picker opened and again at the tap. The arrival of the store's tabs
    // did not ask for any entries.
    EXPECT_EQ(asked, (QList<qint64>{0, 0})) << "the tap on the tab asked its list again";
    KeloNavigator::popAnywhere();
}

TEST_F(SaveLiquorPageTest, screenshots_of_every_page_and_dialog) {
    inBothLanguages(u"save_liquor_order_list"_s, [&] { open(); });
    // The pull-down indicator while a reload runs.
    fixture::FixtureRule slow;
    slow.path = kLiquor + u"orderList"_s;
    slow.delay = std::chrono::seconds(2);  // under the client's time-out
    slow.times = 1;  // the pull's request alone
    inBothLanguages(u"save_liquor_order_list_refreshing"_s, [&] {
        open();
        // Added after open(), so the page's first reading is quick and the one slowed by two
        // seconds is the pull's.
        backend.addRule(slow);
        KeloPullRefresh* refresher = page_->list()->refresher();
        test::drag(page_->list()->listview()->viewport(), {170, 20}, {170, 300});
        // Waits until the list has come to rest, with a pull distance of 0, while the reload still
        // runs; the picture then shows the indicator in its steady place.
        ASSERT_TRUE(test::waitFor([&] { return refresher->state() == KeloPullRefresh::State::refreshing &&
                                               refresher->pullDistance() == 0; }));
    });
    inBothLanguages(u"save_liquor_log_drawer"_s, [&] {
        open();
        page_->openLogs();
        test::spin(std::chrono::milliseconds(400));
    });
    // Builds on the page that the step before left open.
    inBothLanguages(u"save_liquor_takeout"_s, [&] { openTakeout(); });
    inBothLanguages(u"save_liquor_sms_code"_s, [&] {
        SaveLiquorOrderTakeout* t = openTakeout();
        // The quantity is put into the field and also into the state: QLineEdit::setText does not
        // count as an edit by the user and does not send textEdited.
        t->quantityField(0)->field()->lineEdit()->setText(u"1"_s);
        detail()->operateGoods()[0].num = 1;
        t->takeOut();
        // Waits for the SMS dialog, so the picture is not taken while the check is still under
        // way.
        top<SaveLiquorSmsCodeDialog>();
    });
    inBothLanguages(u"save_liquor_postpone"_s, [&] {
        open();
        page_->openPostpone();
        top<SaveLiquorOrderPostpone>();
    });
    inBothLanguages(u"save_liquor_order_add"_s, [&] {
        open();
        page_->openDeposit();
        auto* add = top<SaveLiquorOrderAdd>();
        add->scope()->read(saveLiquorCustomerInfoRpProvider)->memberSearch(u"13800000001"_s);
        add->handleGoodsListGet({u"8001_8101"_s, u"8003_0"_s});
        // The two goods are looked up at the store, so the table is examined once both lines are
        // in the state.
        test::waitFor([&] { return add->scope()->read(saveLiquorOrderSaveReqProvider)->state().goodsData.size() == 2; });
        // The goods table's columns at their own widths, wider in all than
        // its 892: it scrolls sideways, Delete last.
        ASSERT_NE(add->goodsTable(), nullptr);
        QList<std::pair<QString, qreal>> widths;
        for (const KeloTableColumn& c : add->goodsTable()->spec().columns) widths.append({c.key, c.width});
        // The widths add up to 952, which is 60 more than the table's 892. Columns squeezed to fit
        // would fail here, and the bar below would have nothing to scroll.
        EXPECT_EQ(widths, (QList<std::pair<QString, qreal>>{{u"goodsName"_s, 252}, {u"optionName"_s, 140}, {u"num"_s, 160},
                                                           {u"expireDate"_s, 160}, {u"canSell"_s, 120}, {u"colOperate"_s, 120}}));
        EXPECT_EQ(add->goodsTable()->width(), 892);
        ASSERT_NE(add->goodsTable()->horizontalArea(), nullptr);
        EXPECT_GT(add->goodsTable()->horizontalArea()->horizontalScrollBar()->maximum(), 0);
    });
    inBothLanguages(u"save_liquor_cabinet_selector"_s, [&] {
        open();
        page_->openDeposit();
        top<SaveLiquorOrderAdd>()->openCabinetSelector();
        auto* picker = top<SaveLiquorPickerDialog>();
        // The picture is taken once the four places are listed. The picker is tested in the
        // condition because top() may have returned null.
        test::waitFor([&] { return picker && picker->entryLabels().size() == 4; });
    });
    inBothLanguages(u"save_liquor_desk_selector"_s, [&] {
        open();
        page_->openDeposit();
        top<SaveLiquorOrderAdd>()->openDeskSelector();
        auto* picker = top<SaveLiquorPickerDialog>();
        test::waitFor([&] { return picker && !picker->entryLabels().isEmpty(); });
    });
}
