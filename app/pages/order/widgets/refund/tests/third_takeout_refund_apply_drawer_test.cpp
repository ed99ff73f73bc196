// The platform refund request drawer against the fixture back-end: what a
// whole-order and a partial request show, the approval's two steps and their
// bodies, a retry after a failed store step that asks the
// platform again, Approve held back until the request is in, rejecting, the
// permission, and the busy guard.
#include "pages/order/models/order_refund_record_models.h"
#include "pages/order/widgets/refund/third_takeout_refund_apply_drawer.h"
#include "refund_widgets_test_support.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace kelo;
using namespace Qt::Literals::StringLiterals;

namespace third_takeout_refund_apply_drawer_test {

// Drives the drawer in which a cashier answers a platform's refund request, with each reply set by
// rules on the fixture back-end. A test sets the rules, opens the drawer, which loads the request,
// then taps Approve or Reject and waits until nothing is being submitted. Approval goes through a
// confirm dialog, answers the platform first and then refunds the store's order; rejection only
// answers the platform. The checks read the recorded request bodies, so the log is cleared after
// opening wherever requests are counted from that point. Rules must be in place before the drawer
// opens.
constexpr const char* kLoad = "api/application/v1/thirdTakeout/thirdTakeoutGetRefundData";
constexpr const char* kAnswer = "api/application/v1/thirdTakeout/thirdTakeoutAgreeAndCancelOrder";
// The store's step uses one of these two paths: a whole-order request cancels the order, a partial
// one submits its lines.
constexpr const char* kCancel = "api/order/v1/order/cancel";
constexpr const char* kSubmit = "api/order/v1/refund/submit-refund-data";

// Type 1 is a whole-order request and carries no goods; any other type gets three lines. Passing
// no source leaves the platform unset, which is a case of its own.
ThirdTakeoutGetRefundDataResp request(qint64 refundType, std::optional<qint64> source = 9) {
    ThirdTakeoutGetRefundDataResp q;
    q.refundType = refundType;
    q.applyTime = u"2026-12-18 10:20:00"_s;
    q.reason = u"商品洒漏"_s;
    q.orderNo = u"202612180001000102"_s;
    q.vazovevOutOrderId = u"MT8802120345"_s;
    q.vazovevEcoOrderId = u"ECO55102"_s;
    q.createTime = u"2026-12-18 10:00:00"_s;
    q.storeName = u"演示门店"_s;
    q.code = u"M102"_s;
    q.vazovevSource = source;
    q.totalRefundAmount = 34;
    if (refundType != 1) {
        // The line amounts 12 + 10 + 12 make up the total of 34. The ids 301 to 303 and the
        // quantities 1, 1 and 2 come back in the body of the partial refund.
        q.goods = {{2, 11, 301, u"珍珠奶茶"_s, 1, 12, {u"珍珠"_s, u"椰果"_s}},
                   {1, 12, 302, u"美式咖啡"_s, 1, 10, {}},
                   {3, 13, 303, u"芒果班戟"_s, 2, 12, {}}};
    }
    return q;
}

class ThirdTakeoutRefundApplyDrawerTest : public test::RefundWidgetTest {
protected:
    // The base class has to run first, as it makes the page and the scope used here. The order id
    // 81002 is the one expected in the request bodies. Without this permission the drawer has no
    // Approve or Reject button.
    void SetUp() override {
        test::RefundWidgetTest::SetUp();
        OrderDetailModel order;
        order.id = 81002;
        loadDetail(order);
        scope.read(accountPermRpProvider)->setState({u"CheckstandOrder.thirdRefund"_s});
    }
    // Sets the whole back-end anew, so a test can call it again to change the replies under an
    // open drawer. Each code other than 0 makes that step fail; storeCode covers both store paths,
    // and the delay holds back only the platform's answer. It needs rp loaded, because the detail
    // reply is built from it.
    void rules(const ThirdTakeoutGetRefundDataResp& q, qint64 loadCode = 0, qint64 answerCode = 0,
               qint64 storeCode = 0, std::chrono::milliseconds delay = {}) {
        backend.clearRules();
        backend.addRule({.method = "POST", .path = QString::fromLatin1(kLoad), .body = envelope(q.toJson(), loadCode)});
        backend.addRule({.method = "POST", .path = QString::fromLatin1(kAnswer), .body = envelope(nullptr, answerCode),
                         .delay = delay});
        for (const char* path : {kCancel, kSubmit})
            backend.addRule({.method = "POST", .path = QString::fromLatin1(path), .body = envelope(nullptr, storeCode)});
        // clearRules() also dropped the rule that loadDetail() had added, and a finished approval
        // reads the detail again.
        backend.addRule({.method = "GET", .path = u"api/order/v1/order/detail"_s, .body = envelope(rp->orderDetail()->toJson())});
        // The order's refund records, read around the store's step: none yet.
        backend.addRule({.method = "GET", .path = u"api/order/v1/refund/detail-new"_s,
                         .body = envelope(OrderRefundInfoModel{}.toJson())});
    }
    // Pass false when the load is meant to fail, since loaded() would then never turn true and the
    // wait would be reported as a failure.
    ThirdTakeoutOrderRefundApplyInfoDrawer* open(bool waitLoaded = true) {
        auto* d = openDrawer(new ThirdTakeoutOrderRefundApplyInfoDrawer(rp.get(), page));
        if (waitLoaded) {
            // An ASSERT would not compile here: gtest allows it only in functions that return
            // void.
            EXPECT_TRUE(test::waitFor([&] { return d->loaded(); }));
        }
        return d;
    }
    // Approve, then the dialog's choices and Confirm.
    void approve(ThirdTakeoutOrderRefundApplyInfoDrawer* d, bool restock, bool untickPrint) {
        tapNow(d->approveButton());
        RefundConfirmDialog* dialog = nullptr;
        ASSERT_TRUE(test::waitFor([&] { return (dialog = top<RefundConfirmDialog>()) != nullptr; }));
        // Option 2 is refund and restock. Without this tap the dialog's first choice stands.
        if (restock) tapNow(dialog->option(2));
        // The print row starts ticked, so one tap turns printing off.
        if (untickPrint) tapNow(dialog->printRow());
        tapNow(dialog->confirmButton());
        EXPECT_TRUE(test::waitFor([&] { return top<RefundConfirmDialog>() == nullptr; }));
    }
    // Waits for the end of the whole answer, including the store's step after an approval. Call it
    // only after the tap or confirmation that starts the submission; before that, submitting() is
    // already false and it returns at once.
    void settle(ThirdTakeoutOrderRefundApplyInfoDrawer* d) {
        ASSERT_TRUE(test::waitFor([&] { return !d->submitting(); }));
    }
};

TEST_F(ThirdTakeoutRefundApplyDrawerTest, shows_a_whole_order_or_a_partial_request) {
    struct Case {
        const char* what;
        ThirdTakeoutGetRefundDataResp q;
        QString type, serial;
        // -1 means that no goods table is expected at all, which differs from a table with no
        // rows.
        int rows;
    };
    // A missing source reads as Meituan, while an unknown one, 77, gives an empty name and so a
    // serial that starts with a blank.
    const Case cases[] = {{"whole order", request(1), u"退单"_s, u"美团 M102"_s, -1},
                          {"partial, no source: Meituan", request(2, std::nullopt), u"部分退款"_s, u"美团 M102"_s, 3},
                          {"JD", request(1, 31), u"退单"_s, u"京东 M102"_s, -1},
                          {"unknown platform", request(1, 77), u"退单"_s, u" M102"_s, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rules(c.q);
        auto* d = open();
        EXPECT_EQ(d->rowValue(u"refundType"_s), c.type);
        EXPECT_EQ(d->rowValue(u"serialNo"_s), c.serial);
        EXPECT_EQ(d->rowValue(u"reason"_s), u"商品洒漏"_s);
        EXPECT_EQ(d->rowValue(u"ecoOrderNo"_s), u"ECO55102"_s);
        // A whole-order request shows the bare amount. A partial one has the label inside the
        // value itself.
        EXPECT_EQ(d->rowValue(u"total"_s),
                  c.rows < 0 ? u"￥34"_s : QString(t().order.thirdRefundApply.totalRefundAmount + u"：￥34"));
        EXPECT_EQ(d->goodsTable() != nullptr, c.rows >= 0);
        if (c.rows >= 0) {
            EXPECT_EQ(d->goodsTable()->rowCount(), c.rows);
            // Headings 40, three lines of 80 and a closing 50 give 330.
            EXPECT_EQ(d->goodsTable()->height(), 40 + 80 * c.rows + 50);
            EXPECT_EQ(d->goodsTable()->cellText(0, u"ingredient"_s), u"珍珠/椰果"_s);
            EXPECT_EQ(d->goodsTable()->cellText(2, u"refundPrice"_s), u"￥12"_s);
        }
        // Takes the drawer away and runs the pending deletions, so the next case opens on an empty
        // page.
        page->setEndDrawer(nullptr);
        test::flushDeletes();
    }
}

// A long partial request, scrolled to its end: a refused rejection keeps the
// drawer where the cashier was, and a copy pressed while it comes lands.
TEST_F(ThirdTakeoutRefundApplyDrawerTest, a_refusal_keeps_the_scrolled_request_and_a_press_on_a_copy) {
    ThirdTakeoutGetRefundDataResp q = request(2);
    // Six copies of the first line, each with its own id and name, bring the table to nine lines,
    // enough to make the drawer scroll.
    for (int i = 0; i < 6; ++i) {
        auto g = q.goods.first();
        g.orderGoodsId = 400 + i;
        g.name = u"加料奶茶 %1"_s.arg(i);
        q.goods.append(g);
    }
    // The load works but each answer is refused, 300 ms late. The delay leaves time to have a
    // finger down when the refusal arrives.
    rules(q, 0, 500, 0, std::chrono::milliseconds(300));
    auto* d = open();
    // Direct children only, so that a scroll area nested deeper, such as one in a table, is not
    // picked up.
    auto* area = d->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    test::settleInput();
    ASSERT_GT(bar->maximum(), 0) << "the request is longer than the drawer";
    // Turns null if the table is deleted, so a rebuilt table fails the comparison below even if it
    // lands at the same address.
    const QPointer<KeloTable> goods = d->goodsTable();
    const test::Scrolled scrolled = test::scrollThenReload(
        bar, bar->maximum(), [&] { tapNow(d->rejectButton()); },
        [&] { return backend.requestsTo(QString::fromLatin1(kAnswer)).size() == 1 && !d->submitting(); });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_TRUE(page->isEndDrawerOpen()) << "a refused rejection keeps the drawer";
    EXPECT_EQ(d->goodsTable(), goods.data()) << "the request's table is kept";

    bar->setValue(0);
    test::settleInput();
    KeloTapArea* copy = d->copyArea(u"orderNo"_s);
    ASSERT_NE(copy, nullptr);
    const test::Pressed pressed = test::pressAcross(
        // The earlier rejection's second try, sent as the finger comes down.
        copy, [&] { emit d->rejectButton()->tapped(); },
        [&] { return backend.requestsTo(QString::fromLatin1(kAnswer)).size() == 2 && !d->submitting(); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(KeloClipboard::text(), u"202612180001000102"_s);
}

// A request whose data reads in Latin letters, opened in Chinese and (when it
// runs past the drawer) scrolled to its end: a switch to English sets the
// title, the labels, the sections, the table's headings and the buttons in
// place; every widget and the place stay.
TEST_F(ThirdTakeoutRefundApplyDrawerTest, a_language_switch_keeps_the_request_and_the_place) {
    for (qint64 refundType : {2, 1}) {
        SCOPED_TRACE(refundType == 1 ? "whole order" : "partial");
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ThirdTakeoutGetRefundDataResp q = request(refundType);
        q.reason = u"Spilled"_s;
        q.storeName = u"Demo Store"_s;
        // Three sample lines are overwritten and five are added, which gives eight. No Chinese
        // sample name or ingredient may remain, or the check for Chinese text would fail on data
        // instead of on labels. A whole-order request skips the loop.
        for (int i = 0; i < 8 && refundType != 1; ++i) {
            auto g = request(2).goods.first();
            g.orderGoodsId = 400 + i;
            g.name = u"Milk tea %1"_s.arg(i);
            g.ingredient = {u"Pearls"_s, u"Coconut"_s};
            if (i < q.goods.size()) q.goods[i] = g;
            else q.goods.append(g);
        }
        rules(q);
        auto* d = open();
        auto* area = d->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(area, nullptr);
        QScrollBar* bar = area->verticalScrollBar();
        test::settleInput();
        // Only the long partial request has to scroll; a whole-order one may fit.
        if (refundType != 1) {
            ASSERT_GT(bar->maximum(), 0) << "the request is longer than the drawer";
        }
        ASSERT_FALSE(test::showsNoChinese(d)) << "it reads Chinese first";
        // Notes the widgets before the switch, so that gone() can count those that did not survive
        // it.
        const test::HeldWidgets held(d);
        const test::Scrolled scrolled =
            test::scrollThenReload(bar, bar->maximum(), [] { LocaleSettings::instance().setLocale(AppLocale::en); });
        EXPECT_EQ(scrolled.after, scrolled.before);
        EXPECT_TRUE(test::showsNoChinese(d));
        EXPECT_EQ(held.gone(), 0) << "widgets were made anew";
        // Read after the switch, so the expected texts below are the English ones.
        const auto& tr = t().order.thirdRefundApply;
        EXPECT_EQ(d->rowValue(u"refundType"_s), refundType == 1 ? t().order.common.aftersaleTypes.cancelOrder
                                                                : t().order.common.aftersaleTypes.partialRefund);
        EXPECT_EQ(d->rowValue(u"serialNo"_s), t().order.common.platforms.meituan + u" M102"_s);
        EXPECT_EQ(d->approveButton()->spec().text, tr.agreeRefund);
        EXPECT_EQ(d->rejectButton()->spec().text, tr.reject);
        if (refundType != 1) {
            EXPECT_EQ(d->goodsTable()->spec().columns.value(1).title, tr.purchaseCount);
            EXPECT_EQ(d->goodsTable()->rowCount(), 8);
        }
        test::expectLayoutClean(&stack, u"platform refund request switched to English"_s);
        page->setEndDrawer(nullptr);
        test::flushDeletes();
    }
}

TEST_F(ThirdTakeoutRefundApplyDrawerTest, approving_answers_the_platform_then_refunds_the_store_s_order) {
    struct Case {
        const char* what;
        qint64 refundType;
        bool restock, untickPrint;
        const char* storePath;
        QByteArray storeBody;
    };
    // The bodies are compared as written text, so the order of the fields and any extra field
    // count too. In the partial body each listed line is sent with its id and quantity, and
    // unticking the print row gives "orderPrint":false.
    const Case cases[] = {
        {"whole order: cancel", 1, false, false, kCancel,
         R"({"id":81002,"refundType":1,"orderPrint":true,"isShop":0,"closeType":8,"refundReason":"商品洒漏"})"},
        {"partial: the listed lines", 2, true, true, kSubmit,
         R"({"orderId":81002,"refundData":[{"orderGoodsId":301,"refundTotal":1,"weightValue":0},)"
         R"({"orderGoodsId":302,"refundTotal":1,"weightValue":0},{"orderGoodsId":303,"refundTotal":2,"weightValue":0}],)"
         R"("refundType":2,"isShop":0,"refundReason":"商品洒漏","orderPrint":false})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rules(request(c.refundType));
        auto* d = open();
        // Drops what opening the drawer sent, so a detail request found below must come from the
        // reload after the approval.
        backend.clearRequests();
        approve(d, c.restock, c.untickPrint);
        settle(d);
        // Type 1 tells the platform yes; a rejection sends type 2.
        EXPECT_EQ(bodiesTo(kAnswer), QList<Json>{Json::object({{"orderId", 81002}, {"type", 1}})});
        ASSERT_EQ(bodiesTo(c.storePath).size(), 1);
        EXPECT_EQ(Json::write(bodiesTo(c.storePath).first()), c.storeBody);
        // This compares pointers, not text. It works because the cases hold kCancel or kSubmit
        // themselves, so a new case must use these constants and not a literal of its own.
        EXPECT_TRUE(bodiesTo(c.storePath == kCancel ? kSubmit : kCancel).isEmpty());
        // Done: the detail reloads and the drawer closes.
        EXPECT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/order/v1/order/detail"_s).isEmpty(); }));
        EXPECT_TRUE(test::waitFor([&] { return !page->isEndDrawerOpen(); }));
        page->setEndDrawer(nullptr);
        test::flushDeletes();
    }
}

TEST_F(ThirdTakeoutRefundApplyDrawerTest, a_retry_after_a_failed_step_sends_both_requests_again) {
    struct Case {
        const char* what;
        qint64 answerCode, storeCode;
        int platformCalls, storeCalls;
        bool closed;
    };
    // A refusal by the platform, code 500, stops the approval before the store's step: one call,
    // then none. If the store's step fails, each has been called once. The drawer stays open
    // either way.
    const Case cases[] = {{"platform refuses: nothing else", 500, 0, 1, 0, false},
                          {"store step fails: open, the platform answered once", 0, 500, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rules(request(1), 0, c.answerCode, c.storeCode);
        auto* d = open();
        backend.clearRequests();
        approve(d, false, false);
        settle(d);
        EXPECT_EQ(bodiesTo(kAnswer).size(), c.platformCalls);
        EXPECT_EQ(bodiesTo(kCancel).size(), c.storeCalls);
        EXPECT_TRUE(page->isEndDrawerOpen());
        EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/detail"_s).isEmpty());
        // The second approval, once both steps would pass.
        rules(request(1));
        backend.clearRequests();
        approve(d, false, false);
        settle(d);
        // This holds in the second case as well, where the platform had already accepted: the
        // drawer does not remember that answer and starts again from the first step.
        EXPECT_EQ(bodiesTo(kAnswer), QList<Json>{Json::object({{"orderId", 81002}, {"type", 1}})})
            << "the platform is asked again";
        EXPECT_EQ(bodiesTo(kCancel).size(), 1);
        EXPECT_TRUE(test::waitFor([&] { return !page->isEndDrawerOpen(); }));
        page->setEndDrawer(nullptr);
        test::flushDeletes();
    }
}

TEST_F(ThirdTakeoutRefundApplyDrawerTest, approve_waits_for_the_request_and_reject_only_answers_the_platform) {
    // A failed load: the drawer shows the empty request and Approve stays off.
    rules(request(2), 500);
    auto* failed = open(false);
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(QString::fromLatin1(kLoad)).isEmpty(); }));
    // The request is recorded before its reply has been handled, so this gives the refused load
    // time to reach the drawer.
    test::spin(std::chrono::milliseconds(200));
    EXPECT_FALSE(failed->loaded());
    EXPECT_EQ(failed->rowValue(u"refundType"_s), u"部分退款"_s);
    EXPECT_TRUE(failed->approveButton()->spec().disabled);
    tapNow(failed->approveButton());
    // Goes past the disabled button, to check that approve() itself refuses to start without a
    // loaded request.
    failed->approve();
    EXPECT_EQ(top<RefundConfirmDialog>(), nullptr);
    EXPECT_TRUE(backend.requestsTo(QString::fromLatin1(kAnswer)).isEmpty());
    // Reject still works: type 2, then the drawer closes, the detail is not reloaded.
    rules(request(2));
    tapNow(failed->rejectButton());
    EXPECT_TRUE(test::waitFor([&] { return !page->isEndDrawerOpen(); }));
    EXPECT_EQ(bodiesTo(kAnswer), QList<Json>{Json::object({{"orderId", 81002}, {"type", 2}})});
    EXPECT_TRUE(bodiesTo(kCancel).isEmpty());
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/detail"_s).isEmpty());
}

TEST_F(ThirdTakeoutRefundApplyDrawerTest, while_an_answer_is_in_flight_nothing_more_is_sent) {
    // The answer takes 400 ms, so the taps below fall while it is still on the way.
    rules(request(1), 0, 0, 0, std::chrono::milliseconds(400));
    auto* d = open();
    backend.clearRequests();
    tapNow(d->rejectButton());
    // Checked without a wait: the flag must be up as soon as the tap returns, or a quick second
    // tap would send another answer.
    ASSERT_TRUE(d->submitting());
    tapNow(d->rejectButton());
    tapNow(d->approveButton());
    EXPECT_EQ(top<RefundConfirmDialog>(), nullptr);
    settle(d);
    EXPECT_EQ(bodiesTo(kAnswer).size(), 1);
}

TEST_F(ThirdTakeoutRefundApplyDrawerTest, closing_during_an_approval_reloads_nothing) {
    // Holds the answer for 300 ms so that the drawer can be closed before it arrives.
    rules(request(1), 0, 0, 0, std::chrono::milliseconds(300));
    auto* d = open();
    backend.clearRequests();
    approve(d, false, false);
    page->closeEndDrawer();
    // Still reads the closed drawer, so closing must not delete it at once.
    settle(d);
    EXPECT_EQ(bodiesTo(kAnswer).size(), 1);
    // The platform's answer was already sent, but an approval whose drawer has closed stops there:
    // no store step follows and the detail is not read again.
    EXPECT_TRUE(bodiesTo(kCancel).isEmpty());
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/detail"_s).isEmpty());
}

TEST_F(ThirdTakeoutRefundApplyDrawerTest, without_the_permission_there_is_no_footer_and_numbers_copy) {
    // Takes back the permission granted in SetUp, before the drawer is built.
    scope.read(accountPermRpProvider)->setState({});
    rules(request(1));
    auto* d = open();
    EXPECT_EQ(d->approveButton(), nullptr);
    EXPECT_EQ(d->rejectButton(), nullptr);
    // Copying does not depend on the permission. Each key must put its own number on the
    // clipboard, so a mixed-up row is noticed.
    for (const auto& [key, value] : {std::pair{u"orderNo"_s, u"202612180001000102"_s},
                                     std::pair{u"platformOrderNo"_s, u"MT8802120345"_s},
                                     std::pair{u"ecoOrderNo"_s, u"ECO55102"_s}}) {
        ASSERT_NE(d->copyArea(key), nullptr);
        tapNow(d->copyArea(key));
        EXPECT_EQ(KeloClipboard::text(), value);
        EXPECT_EQ(toast(), u"复制成功"_s);
    }
}

TEST_F(ThirdTakeoutRefundApplyDrawerTest, screenshots_of_the_drawer_and_its_dialog) {
    rules(request(2));
    // The function runs once in Chinese and once in English, each time with a new drawer; the
    // rules set above serve both.
    shoot(u"platform_refund_request_drawer"_s, [&] {
        open();
        test::spin(std::chrono::milliseconds(400));
    });
    shoot(u"platform_refund_confirm_dialog"_s, [&] {
        auto* d = open();
        tapNow(d->approveButton());
        // ASSERT is allowed inside this lambda because it returns nothing.
        ASSERT_TRUE(test::waitFor([&] { return top<RefundConfirmDialog>() != nullptr; }));
        test::spin(std::chrono::milliseconds(400));
    });
}

// The approval's dialog open with its choices made when the language
// switches: it reads in English at once, on the rows there are, and the
// choices stay as the cashier made them.
TEST_F(ThirdTakeoutRefundApplyDrawerTest, the_confirm_dialog_follows_a_language_switch_and_keeps_the_choices) {
    rules(request(2));
    auto* d = open();
    tapNow(d->approveButton());
    RefundConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (dialog = top<RefundConfirmDialog>()) != nullptr; }));
    tapNow(dialog->option(2));
    tapNow(dialog->printRow());
    // Kept from before the switch, to show afterwards that the row is the same widget and was not
    // built again.
    KeloTapArea* restock = dialog->option(2);
    ASSERT_FALSE(test::chineseOf(test::paintedTexts(dialog)).isEmpty()) << "it reads Chinese first";
    LocaleSettings::instance().setLocale(AppLocale::en);
    // Handles events posted by the switch before the dialog is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(top<RefundConfirmDialog>(), dialog);
    EXPECT_EQ(dialog->option(2), restock);
    EXPECT_TRUE(test::showsNoChinese(dialog));
    EXPECT_TRUE(test::showsText(dialog, AppLocale::en.translations().order.refundConfirmDialog.refundRestock));
    test::expectLayoutClean(dialog, u"refund confirm en"_s);
    // The stored choices and the visible box are checked separately, since a relabelled row could
    // lose its tick while the value stays.
    EXPECT_EQ(dialog->refundType(), 2);
    EXPECT_FALSE(dialog->orderPrint());
    EXPECT_FALSE(dialog->printBox()->isChecked());
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace third_takeout_refund_apply_drawer_test
