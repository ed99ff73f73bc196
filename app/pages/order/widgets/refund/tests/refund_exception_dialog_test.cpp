// The failed-refund dialog: what each mode shows, when Confirm asks the
// caller and when it only reminds the cashier to tick the offline box, the
// busy state, closing on success only while it is the top route.
#include "pages/order/widgets/refund/refund_exception_dialog.h"
#include "refund_widgets_test_support.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_tap_area.h"

#include <QLabel>

using namespace kelo;
using namespace Qt::Literals::StringLiterals;

namespace refund_exception_dialog_test {

// The caller's request is a promise the fixture holds, so each test decides when it ends and with
// what, and can look at the busy state in between.
class RefundExceptionDialogTest : public test::RefundWidgetTest {
protected:
    // Opens the dialog; `answer` is what the caller's request gives when it ends.
    RefundExceptionDialog* open(bool complete, QString reason = u"微信退款失败"_s, QString way = u"微信支付"_s,
                                double amount = 22.5) {
        // The count restarts with every opening, so a loop over cases can expect exactly 0 or 1
        // for each.
        calls = 0;
        showRefundExceptionDialog(&stack, {.complete = complete,
                                           .failReason = std::move(reason),
                                           .refundWay = std::move(way),
                                           .amount = amount,
                                           .onConfirm = [this] {
                                               ++calls;
                                               // A new request replaces the promise held before, so
                                               // answer() always speaks to the latest one.
                                               pending = std::make_unique<Promise<Result<bool>>>();
                                               return pending->future();
                                           }});
        auto* d = top<RefundExceptionDialog>();
        EXPECT_NE(d, nullptr);
        return d;
    }
    // Needs a confirm that has reached the caller. With no pending promise the assertion leaves
    // this helper only, and the calling test runs on.
    void answer(Result<bool> r) {
        ASSERT_NE(pending, nullptr);
        pending->resolve(std::move(r));
        // Dropped once used, so a second answer without a new request fails the assertion above.
        pending.reset();
        // The continuation runs from the event loop.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    int calls = 0;
    std::unique_ptr<Promise<Result<bool>>> pending;
};

TEST_F(RefundExceptionDialogTest, shows_the_failed_refund_in_both_modes) {
    struct Case {
        bool complete;
        QString reason, way;
        double amount;
        QString title, reasonText, tip, wayText, amountText;
        bool box;
    };
    // The second case passes an empty reason, an empty way and 0: the texts fall back to a dash,
    // while the zero amount still reads as a figure, ￥0.
    const Case cases[] = {
        {false, u"余额不足"_s, u"支付宝"_s, 12.5, u"重新退款"_s, u"失败原因: 余额不足"_s,
         u"若重试还是退款失败，建议您线下退款给客户并选择“退款完成”"_s, u"支付宝"_s, u"￥12.5"_s, false},
        {true, QString(), QString(), 0, u"退款完成"_s, u"失败原因: -"_s, u"退款完成后，将记录为退款成功"_s, u"-"_s,
         u"￥0"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        auto* d = open(c.complete, c.reason, c.way, c.amount);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->size(), QSize(420, 270));
        EXPECT_EQ(d->header()->titleLabel()->text(), c.title);
        EXPECT_EQ(d->failReasonText(), c.reasonText);
        EXPECT_EQ(d->tipText(), c.tip);
        EXPECT_EQ(d->refundWayText(), c.wayText);
        EXPECT_EQ(d->amountText(), c.amountText);
        EXPECT_EQ(d->amountLabel()->palette().color(QPalette::WindowText), KeloColor::danger);
        EXPECT_GE(d->amountLabel()->font().weight(), QFont::DemiBold);
        EXPECT_EQ(d->offlineBox() != nullptr, c.box);
        EXPECT_EQ(d->footer()->confirmButton()->width(), 96);
        // The dialog is popped and its deletion carried out before the next case, so that top()
        // can't find the old one.
        stack.pop();
        test::flushDeletes();
    }
}

TEST_F(RefundExceptionDialogTest, confirm_asks_the_caller_only_when_the_mode_allows_it) {
    struct Case {
        const char* what;
        bool complete;
        int boxTaps, rowTaps;
        bool asks;
    };
    // Box and row switch the same tick. In the last case the box turns it on and the row turns it
    // off again, so Confirm only reminds.
    const Case cases[] = {{"retry sends at once", false, 0, 0, true},
                          {"complete without the tick: only the reminder", true, 0, 0, false},
                          {"complete, box ticked", true, 1, 0, true},
                          {"complete, the row ticks too", true, 0, 1, true},
                          {"complete, ticked and unticked", true, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* d = open(c.complete);
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < c.boxTaps; ++i) tapNow(d->offlineBox());
        for (int i = 0; i < c.rowTaps; ++i) tapNow(d->offlineRow());
        tapNow(d->footer()->confirmButton());
        EXPECT_EQ(calls, c.asks ? 1 : 0);
        // Sending and being busy go together: the dialog is submitting from the moment the caller
        // is asked, and a mere reminder leaves it idle.
        EXPECT_EQ(d->submitting(), c.asks);
        // After a success the dialog closes itself, which takes a moment and is waited for. After
        // a reminder it stays open and has to be popped here.
        if (c.asks) {
            answer(true);
            EXPECT_TRUE(test::waitFor([&] { return top<RefundExceptionDialog>() == nullptr; }));
        } else {
            EXPECT_EQ(toast(), u"请先勾选已完成线下退款"_s);
            stack.pop();
        }
        test::flushDeletes();
    }
}

TEST_F(RefundExceptionDialogTest, while_busy_nothing_but_the_close_icon_acts_and_a_refusal_keeps_the_tick) {
    struct Case {
        const char* what;
        Result<bool> result;
    };
    // The first is an answer that says no, the second a request that failed. The dialog has to
    // come back from both in the same way.
    const Case cases[] = {{"refused", false}, {"failed", Error{Error::Kind::Other, u"transport"_s}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* d = open(true);
        ASSERT_NE(d, nullptr);
        tapNow(d->offlineBox());
        tapNow(d->footer()->confirmButton());
        ASSERT_TRUE(d->submitting());
        // Busy: the buttons and the box are off, a second confirm asks nothing.
        EXPECT_FALSE(d->footer()->confirmButton()->isEnabled() && !d->footer()->confirmButton()->spec().disabled);
        EXPECT_FALSE(d->offlineBox()->isEnabled());
        // The row is a second way to the tick, so turning off the box alone is not enough: a row
        // still active would untick it here.
        tapNow(d->offlineRow());
        EXPECT_TRUE(d->offlineConfirmed());
        // Called directly, past the disabled button, so the count of 1 below shows that confirm()
        // itself turns down a second request.
        d->confirm();
        tapNow(d->footer()->cancelButton());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(top<RefundExceptionDialog>(), d);
        answer(c.result);
        // Back to idle, still open, still ticked.
        EXPECT_FALSE(d->submitting());
        EXPECT_EQ(top<RefundExceptionDialog>(), d);
        EXPECT_TRUE(d->offlineConfirmed());
        EXPECT_TRUE(d->offlineBox()->isEnabled());
        EXPECT_FALSE(d->footer()->confirmButton()->spec().disabled);
        stack.pop();
        test::flushDeletes();
    }
    // The close icon closes while busy; the answer afterwards changes nothing.
    auto* d = open(false);
    // The retry mode needs no tick, so one tap is enough to make the dialog busy.
    tapNow(d->footer()->confirmButton());
    ASSERT_TRUE(d->submitting());
    tapNow(d->header()->closeButton());
    EXPECT_TRUE(test::waitFor([&] { return top<RefundExceptionDialog>() == nullptr; }));
    test::flushDeletes();
    // The promise outlives the dialog, so its continuation runs when the dialog has already been
    // closed and its deletion flushed.
    answer(true);
    EXPECT_EQ(stack.dialogCount(), 0);
}

TEST_F(RefundExceptionDialogTest, a_success_under_another_dialog_closes_nothing) {
    auto* d = open(false);
    tapNow(d->footer()->confirmButton());
    // The alert is put on top while the request is still pending, so the success arrives when the
    // refund dialog is no longer the top route.
    auto* above = new KeloAlertCustom({.content = u"another"_s});
    KeloNavigator::showDialog(&stack, above);
    ASSERT_EQ(top<KeloAlertCustom>(), above);
    answer(true);
    EXPECT_EQ(top<KeloAlertCustom>(), above);
    // Both dialogs remain. Had the success simply popped the top route, the alert would be gone
    // and the count would be 1.
    EXPECT_EQ(stack.dialogCount(), 2);
}

TEST_F(RefundExceptionDialogTest, a_tap_outside_does_not_close_it) {
    auto* d = open(false);
    // The tap goes to the stack, near its top left corner, and not to the dialog.
    test::tap(&stack, QPoint(10, 10));
    EXPECT_EQ(top<RefundExceptionDialog>(), d);
}

TEST_F(RefundExceptionDialogTest, screenshots_of_both_modes) {
    // The reason is much longer than in the other tests, so the pictures show how a long text is
    // laid out. The complete mode is taken with its box ticked.
    for (bool complete : {false, true}) {
        shoot(complete ? u"refund_exception_complete"_s : u"refund_exception_retry"_s, [&] {
            auto* d = open(complete, u"微信退款失败：用户零钱账户异常，请联系顾客核实后再试"_s, u"微信支付"_s, 22);
            if (complete) tapNow(d->offlineBox());
            EXPECT_TRUE(test::waitForAnimationsAtRest(d));  // the tick drawn in
        });
    }
}

}  // namespace refund_exception_dialog_test
