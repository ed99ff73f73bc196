// The refund pages' shared pieces: the stepper's reports and bounds, the
// reason box's tags (their widths, the 200-character cut, made once a
// second after the box of the presets passed by then), and the order summary's paid text, refunded link,
// tender rows and copy, with zh/en screenshots of the reason box.
#include "pages/order/refund/order_remark_input.h"
#include "pages/order/refund/refund_add_minus.h"
#include "widgets/common/kelo_clipboard.h"
#include "pages/order/refund/refund_order_info.h"
#include "refund_test_support.h"
#include "support/cashier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace kelo;
using namespace kelo::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace refund_widgets_test {

using Report = std::pair<QString, int>;

// Widgets given to host() must be made with new: the page's layout makes them children of the
// page, and they are destroyed along with it. Those only read or driven through their controller
// can live on the test's own stack.
class RefundWidgetsTest : public test::RefundScreenTest {
protected:
    // A page on the stack holding `w`, laid out as a screen shows it.
    QWidget* host(QWidget* w) {
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(40, 40, 40, 40);
        // The alignment keeps the widget at its own size in the corner. Without it the layout
        // could stretch the widget across the page, and the size checks would measure the page
        // instead.
        v->addWidget(w, 0, Qt::AlignLeft | Qt::AlignTop);
        v->addStretch(1);
        stack.pushPage(page, u"/refund-piece"_s);
        // Lets the pending layout and show events run, so sizes and visibility can be read as soon
        // as host() returns.
        QCoreApplication::processEvents();
        return page;
    }
};

// The buttons' look follows the quantity the owner last passed, while the text follows the taps.
// No owner answers here, so the two drift apart, and the table checks both.
TEST_F(RefundWidgetsTest, the_stepper_reports_each_tap_with_its_kind_then_as_a_change_within_its_bounds) {
    struct Case {
        const char* what;
        // The starting count and the maximum.
        int refundTotal, num;
        QString taps;  // '+' plus, '-' minus
        QList<Report> reports;
        QString text;
        bool plusEnabled, minusEnabled;
    };
    // A count within bounds is reported as one change. One out of bounds is reported as two, both
    // with the corrected value: from 2 of 3, the second plus reports add 4, then change 3 twice,
    // and the text ends at 3. In the first case minus still looks disabled at text 1, because the
    // owner's quantity is still 0.
    const Case cases[] = {
        {"plus from 0 of 3", 0, 3, u"+"_s, {{u"add"_s, 1}, {u"change"_s, 1}}, u"1"_s, true, false},
        {"minus from 0 is refused", 0, 3, u"-"_s, {}, u"0"_s, true, false},
        {"plus at the maximum is refused", 3, 3, u"+"_s, {}, u"3"_s, false, true},
        {"minus from 2", 2, 3, u"-"_s, {{u"minus"_s, 1}, {u"change"_s, 1}}, u"1"_s, true, true},
        // The owner never hands the count back: the buttons keep the start
        // states, so a tap past the bound reports one past it, then the bound twice.
        {"past the maximum", 2, 3, u"++"_s,
         {{u"add"_s, 3}, {u"change"_s, 3}, {u"add"_s, 4}, {u"change"_s, 3}, {u"change"_s, 3}}, u"3"_s, true, true},
        {"past zero", 1, 3, u"--"_s,
         {{u"minus"_s, 0}, {u"change"_s, 0}, {u"minus"_s, -1}, {u"change"_s, 0}, {u"change"_s, 0}}, u"0"_s, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read-only, so the buttons are the sole way to change the count here; typing has its own
        // test below.
        auto* stepper = new RefundAddMinus({.refundTotal = c.refundTotal, .num = c.num, .readOnly = true});
        QList<Report> reports;
        QObject::connect(stepper, &RefundAddMinus::changed, &receiver, [&](const QString& k, int v) { reports << Report{k, v}; });
        host(stepper);
        // tapNow releases the click lock before each tap; otherwise the second tap of "++" or "--"
        // could be dropped as a double click. The cast gives both branches of the conditional one
        // type.
        for (QChar t : c.taps) tapNow(t == u'+' ? static_cast<QWidget*>(stepper->plusButton()) : stepper->minusButton());
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(stepper->controller()->text(), c.text);
        EXPECT_EQ(stepper->plusButton()->enabledLook(), c.plusEnabled);
        EXPECT_EQ(stepper->minusButton()->enabledLook(), c.minusEnabled);
        // The stepper has to be gone before the next round, as its connection holds a reference to
        // this round's `reports`.
        stack.pop();
        flushDeletes();
    }
}

TEST_F(RefundWidgetsTest, a_typed_count_is_brought_into_bounds_and_the_owner_quantity_moves_the_buttons) {
    struct Case {
        const char* what;
        // The maximum; the starting quantity is 1 in each case.
        int num;
        QString typed;
        QList<Report> reports;
        QString text;
    };
    // An empty field counts as 1, then is held to the maximum. With 3 left, 1 is reported and the
    // field stays empty so the cashier can go on typing; with 0 left, the 1 is cut to 0, "0" is
    // written back and the change is reported twice.
    const Case cases[] = {
        {"above the maximum", 3, u"10"_s, {{u"change"_s, 3}, {u"change"_s, 3}}, u"3"_s},
        {"negative", 3, u"-2"_s, {{u"change"_s, 0}, {u"change"_s, 0}}, u"0"_s},
        {"cleared counts as one", 3, u""_s, {{u"change"_s, 1}}, u""_s},
        {"cleared with nothing left", 0, u""_s, {{u"change"_s, 0}, {u"change"_s, 0}}, u"0"_s},
        {"in range", 3, u"2"_s, {{u"change"_s, 2}}, u"2"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefundAddMinus stepper({.refundTotal = 1, .num = c.num});
        QList<Report> reports;
        QObject::connect(&stepper, &RefundAddMinus::changed, &receiver, [&](const QString& k, int v) { reports << Report{k, v}; });
        // Setting the controller's text takes the place of typing, so this stepper needs no page
        // or focus.
        stepper.controller()->setText(c.typed);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(stepper.controller()->text(), c.text);
    }
    // Made without a report; the buttons follow the owner's quantity, not the count.
    RefundAddMinus stepper({.refundTotal = 0, .num = 2, .readOnly = true});
    QSignalSpy spy(&stepper, &RefundAddMinus::changed);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(stepper.field()->lineEdit() == nullptr || stepper.field()->lineEdit()->isReadOnly());
    // Two steps reach the maximum of 2, yet minus still looks disabled because the owner's
    // quantity is 0. Only setRefundTotal(2) turns plus off and minus on.
    stepper.add();
    stepper.add();
    EXPECT_EQ(stepper.value(), 2);
    EXPECT_FALSE(stepper.minusButton()->enabledLook());
    stepper.setRefundTotal(2);
    EXPECT_FALSE(stepper.plusButton()->enabledLook());
    EXPECT_TRUE(stepper.minusButton()->enabledLook());
    EXPECT_EQ(stepper.size().height(), 38);
    EXPECT_EQ(stepper.plusButton()->size(), QSize(38, 38));
}

TEST_F(RefundWidgetsTest, reason_tags_are_as_wide_as_their_characters_and_append_up_to_200) {
    // A tag is 24 wide plus 14 for each Chinese character and 8 for any other, spaces included:
    // two Chinese characters give 52, "cold" with its two trailing spaces 24 + 6 × 8 = 72.
    // Full-width brackets count 8 each, and an empty reason keeps the bare 24.
    const std::pair<QString, int> widths[] = {{u"错单"_s, 52}, {u"cold  "_s, 72}, {u"上错菜 A"_s, 24 + 3 * 14 + 2 * 8},
                                             {u""_s, 24}, {u"（）"_s, 24 + 16}};
    for (const auto& [reason, width] : widths) EXPECT_EQ(OrderRemarkInput::tagWidth(reason), width) << reason.toStdString();

    auto* input = new OrderRemarkInput({.presetReasons = {u"错单"_s, u"0123456789"_s}});
    host(input);
    // Passing the presets at construction does not make the tags at once, so every test here waits
    // for tagsMade() before touching them.
    ASSERT_TRUE(waitFor([&] { return input->tagsMade(); }));
    ASSERT_EQ(input->tags().size(), 2);
    EXPECT_EQ(input->tags()[0]->size(), QSize(52, 30));
    EXPECT_EQ(input->tags()[1]->width(), 24 + 10 * 8);
    // Tapping a tag twice appends its reason twice: a tag is no toggle.
    tapNow(input->tags()[0]);
    tapNow(input->tags()[0]);
    EXPECT_EQ(input->text(), u"错单错单"_s);
    EXPECT_EQ(input->editor()->toPlainText(), u"错单错单"_s);

    // 195 characters leave room for 5, so the ten-character reason is cut to "01234" rather than
    // refused whole.
    input->controller()->setText(QString(195, u'x'));
    tapNow(input->tags()[1]);
    EXPECT_EQ(input->text(), QString(195, u'x') + u"01234"_s);
    EXPECT_EQ(input->counterText(), u"200/200"_s);
    // A full box refuses typing.
    input->editor()->setFocus();
    // Typing goes through the editor and not through a tag, so the limit has to hold on that way
    // in too.
    QTest::keyClicks(input->editor(), u"z"_s);
    EXPECT_EQ(input->text().size(), 200);
    EXPECT_FALSE(input->text().contains(u'z'));
}

// The tags are made once, a second after the box: of the presets passed
// last by then (an owner's empty list first, its presets just after), never
// of presets that come later; a box without presets has none for good. The
// hint follows every change and is never the text.
TEST_F(RefundWidgetsTest, the_reason_tags_are_made_a_second_after_the_box_of_the_presets_passed_by_then) {
    KeloTextController* handed = nullptr;
    QElapsedTimer made;
    // Started before the box is made, so the time measured cannot be shorter than the box's own
    // wait. The check for 900 rather than 1000 leaves room for a timer that fires slightly early.
    made.start();
    auto* input = new OrderRemarkInput({.onControllerCreated = [&](KeloTextController* c) { handed = c; }});
    host(input);
    EXPECT_EQ(handed, input->controller());
    EXPECT_EQ(input->placeholder(), t().order.fullRefund.enterRefundRemark);
    // The second call replaces the empty list of the first. An empty list must not settle the
    // matter early, or an owner whose presets load late would get no tags.
    input->setPresetReasons({});
    input->setPresetReasons({u"菜品质量问题"_s, u"顾客取消"_s});
    input->setHintText(u"顾客取消"_s);
    EXPECT_EQ(input->placeholder(), u"顾客取消"_s);
    // Holds because nothing so far has waited: host() only handles events already pending.
    EXPECT_TRUE(input->tags().isEmpty()) << "none in the first second";
    EXPECT_FALSE(input->tagRow()->isVisible());
    ASSERT_TRUE(waitFor([&] { return input->tagsMade(); }));
    EXPECT_GE(made.elapsed(), 900) << "a second after the box";
    ASSERT_EQ(input->tags().size(), 2);
    EXPECT_EQ(input->tags()[0]->text(), u"菜品质量问题"_s);
    EXPECT_TRUE(input->tagRow()->isVisible());
    EXPECT_EQ(input->text(), u""_s);  // a hint, never the text
    // Presets that come later change nothing; the hint still follows.
    KeloButton* first = input->tags()[0];
    input->setPresetReasons({u"上错菜了"_s});
    input->setPresetReasons({});
    ASSERT_EQ(input->tags().size(), 2);
    EXPECT_EQ(input->tags()[0], first);
    EXPECT_TRUE(input->tagRow()->isVisible());
    // An empty hint brings back the translated default instead of leaving the box without one.
    input->setHintText({});
    EXPECT_EQ(input->placeholder(), t().order.fullRefund.enterRefundRemark);

    // Presets only after the second: none, for good.
    auto* late = new OrderRemarkInput;
    host(late);
    // tagsMade() turns true even with no presets: it says that the moment has passed, not that
    // there are tags.
    ASSERT_TRUE(waitFor([&] { return late->tagsMade(); }));
    late->setPresetReasons({u"菜品质量问题"_s});
    // Gives a delayed rebuild time to show itself before the row is checked for staying empty.
    spin(100ms);
    EXPECT_TRUE(late->tags().isEmpty());
    EXPECT_FALSE(late->tagRow()->isVisible());
    // The reverse checkout's narrower box.
    OrderRemarkInput narrow({.width = 296});
    EXPECT_EQ(narrow.width(), 296);
    EXPECT_EQ(OrderRemarkInput(OrderRemarkInputSpec{}).boxWidth(), 410);
}

// Presets arriving again while the cashier holds a tag or has scrolled the
// row change nothing: the press ends as one tap and appends its reason, the
// row stays where it was scrolled.
TEST_F(RefundWidgetsTest, the_reason_tags_stay_under_a_finger_when_the_presets_come_again) {
    const QStringList presets{u"菜品质量问题"_s, u"顾客取消"_s, u"上错菜了"_s, u"等待时间太长"_s};
    auto* input = new OrderRemarkInput({.presetReasons = presets});
    host(input);
    ASSERT_TRUE(waitFor([&] { return input->tagsMade(); }));
    test::settleInput();
    auto* bar = input->tagRow()->horizontalScrollBar();
    // The tags must overflow the row; if they fitted, the scroll position would be 0 before and
    // after and the check below would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    const QList<KeloButton*> tags = input->tags();
    // The reload brings a fifth reason, so a row that took it in would change its tags and its
    // scroll range.
    const auto scrolled = test::scrollThenReload(
        bar, bar->maximum(), [&] { input->setPresetReasons(presets + QStringList{u"其他原因"_s}); });
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_EQ(input->tags(), tags);
    // Back to the start, so that the second tag is in view for the press.
    bar->setValue(0);
    test::settleInput();
    // Becomes null if the button is deleted during the press, so a rebuild fails the test instead
    // of leaving a dangling pointer.
    QPointer<KeloButton> cancel = input->tags()[1];
    const auto pressed = test::pressAcross(cancel.data(), [&] {
        // The same reason comes second again, so a rebuilt row would look right under the finger.
        // Only the kept button, the single tap and the unchanged list tell the difference.
        input->setPresetReasons({u"其他原因"_s, u"顾客取消"_s});
    });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(input->text(), u"顾客取消"_s);
    EXPECT_EQ(input->tags(), tags);
}

// Holds what the order summary reads from a calc answer. The service fee is not here: it comes
// from OrderCanRefundInfoModel, which each test fills itself.
OrderRefundDataCalcModel calcWith(double pay, double delivery, QList<CalcRefundDataRespRefundDetailsItem> details = {},
                                  double refunded = 0) {
    OrderRefundDataCalcModel c;
    c.orderNo = u"R202612180001"_s;
    c.channelText = u"收银台"_s;
    c.orderTypeText = u"堂食"_s;
    c.payPrice = pay;
    c.deliveryPrice = delivery;
    c.refundDetails = std::move(details);
    c.refundedPrice = refunded;
    return c;
}

TEST_F(RefundWidgetsTest, the_paid_text_names_the_service_fee_else_the_delivery_or_shipping_fee) {
    struct Case {
        const char* what;
        double pay, delivery, service;
        qint64 orderType;
        QString zh, en;
    };
    // The fee is named as part of the amount and not added to it. Order type 4 calls it shipping
    // and type 1 delivery, and a service fee displaces either: 40 paid with 6 for delivery and 2
    // for service names only the 2.
    const Case cases[] = {
        {"delivery order", 30, 5, 0, 1, u"￥30（含配送费￥5）"_s, u"￥30 (incl. delivery fee ￥5)"_s},
        {"mall order", 30, 5, 0, 4, u"￥30（含运费￥5）"_s, u"￥30 (incl. shipping fee ￥5)"_s},
        {"service fee only", 48.5, 0, 4.5, 2, u"￥48.5（含服务费￥4.5）"_s, u"￥48.5 (incl. service fee ￥4.5)"_s},
        {"both fees: the service fee's", 40, 6, 2, 1, u"￥40（含服务费￥2）"_s, u"￥40 (incl. service fee ￥2)"_s},
        {"no fee", 12.5, 0, 0, 0, u"￥12.5"_s, u"￥12.5"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderCanRefundInfoModel info;
        info.orderType = c.orderType;
        info.servicePrice = c.service;
        // Set before each call, as the words are picked when the text is built. TearDown puts the
        // language back to zh.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        EXPECT_EQ(RefundOrderInfo::paidText(calcWith(c.pay, c.delivery), info, u"￥"_s), c.zh);
        LocaleSettings::instance().setLocale(AppLocale::en);
        EXPECT_EQ(RefundOrderInfo::paidText(calcWith(c.pay, c.delivery), info, u"￥"_s), c.en);
    }
}

TEST_F(RefundWidgetsTest, the_summary_links_the_records_once_refunded_and_lists_the_tenders_that_took_money) {
    auto* info = new RefundOrderInfo(300);
    host(info);
    QSignalSpy asked(info, &RefundOrderInfo::refundDetailsRequested);
    OrderCanRefundInfoModel can;
    can.orderType = 2;
    // WeChat paid nothing, so its row is left out although the answer lists it. Two rows remain,
    // and the table is 2 × 36 + 42 = 114 high.
    info->setData(calcWith(30, 0, {{.payPrice = 20, .payTypeText = u"现金"_s, .refundedPrice = 0},
                                   {.payPrice = 0, .payTypeText = u"微信"_s, .refundedPrice = 0},
                                   {.payPrice = 10, .payTypeText = u"余额"_s, .refundedPrice = 0}}),
                  can);
    QCoreApplication::processEvents();
    EXPECT_EQ(info->refundedText(), u"￥0"_s);
    EXPECT_FALSE(info->detailsLink()->isVisible());
    EXPECT_EQ(info->detailTable()->shownRows(),
              (QList<QStringList>{{u"现金"_s, u"￥20"_s, u"￥0"_s}, {u"余额"_s, u"￥10"_s, u"￥0"_s}}));
    EXPECT_EQ(info->detailTable()->height(), 2 * 36 + 42);

    // Passing data again replaces the earlier figures. The refunded 8.5 is what brings up the link
    // to the records; at 0 it stayed hidden.
    info->setData(calcWith(30, 0, {{.payPrice = 30, .payTypeText = u"现金"_s, .refundedPrice = 8.5}}, 8.5), can);
    QCoreApplication::processEvents();
    EXPECT_EQ(info->refundedText(), u"￥8.5"_s);
    ASSERT_TRUE(info->detailsLink()->isVisible());
    tapNow(info->detailsLink());
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(info->channelText(), u"收银台"_s);
    EXPECT_EQ(info->typeText(), u"堂食"_s);

    // The whole order number area copies the number, and the toast is the cashier's sign that it
    // worked.
    tapNow(info->orderNoArea());
    EXPECT_EQ(KeloClipboard::text(), u"R202612180001"_s);
    EXPECT_EQ(toast(), t().order.partialRefund.copySuccess);
}

TEST_F(RefundWidgetsTest, screenshots_of_the_reason_box) {
    // The callback runs once per language and builds a new page each time, since the pages are
    // popped between the two. It does its own waiting, so no `ready` is passed.
    shootBothLanguages(u"refund_reason_input"_s, [this] {
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(40, 40, 40, 40);
        v->setSpacing(30);
        auto* full = new OrderRemarkInput(
            {.hintText = {}, .presetReasons = {u"菜品质量问题"_s, u"顾客不想要了"_s, u"上错菜"_s, u"出餐太慢"_s, u"Wrong order"_s}});
        full->controller()->setText(u"顾客反馈口味偏咸"_s);
        v->addWidget(full);
        auto* bare = new OrderRemarkInput({.width = 296});
        v->addWidget(bare);
        v->addStretch(1);
        stack.pushPage(page, u"/refund-piece"_s);
        // The full box: its five tags, its text and its count; the bare one only its own hint.
        ASSERT_TRUE(waitFor([&] { return full->tagsMade() && bare->tagsMade(); }));
        test::settleInput();
        // A failed ASSERT leaves only this callback; shootBothLanguages goes on and still takes
        // the picture.
        ASSERT_EQ(full->tags().size(), 5);
        for (KeloButton* tag : full->tags()) EXPECT_TRUE(tag->isVisible()) << tag->text().toStdString();
        EXPECT_TRUE(test::showsText(full, u"Wrong order"_s));
        EXPECT_TRUE(test::showsText(full, full->counterText()));
        // Its tags have been made too, but from no presets, so the row stays hidden and takes no
        // part in the picture.
        EXPECT_FALSE(bare->tagRow()->isVisible());
        EXPECT_EQ(bare->placeholder(), t().order.fullRefund.enterRefundRemark);
    });
}

}  // namespace refund_widgets_test
