// The refund status tag: its text, colour and tip for each abnormal type and
// reason, the tip's width limit, a tap that shows it for a while and a
// resting pointer that shows it too.
#include "pages/order/widgets/refund/refund_status_tag.h"
#include "refund_widgets_test_support.h"
#include "widgets/common/kelo_label.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QPointer>
#include <QHBoxLayout>

using namespace kelo;
using namespace Qt::Literals::StringLiterals;

namespace refund_status_tag_test {

// Checks the tag that marks a refund as running or abnormal, and the bubble that explains it. The
// texts and colours come from a static function and need no widget; the other tests put a real tag
// in a copy of the operation bar, then tap it or send it pointer events. The bubble's timing runs
// on the real clock, so these tests wait for it.
class RefundStatusTagTest : public test::RefundWidgetTest {
protected:
    RefundStatusTag* place(qint64 type, std::optional<QString> reason) {
        // Only one bar stands at a time, so a second call within a test replaces the first. The
        // QPointer turns null if the page has already deleted the bar, and deleting null does
        // nothing.
        delete bar_;
        auto* bar = new QWidget(page->body());
        bar_ = bar;
        auto* h = new QHBoxLayout(bar);
        h->setContentsMargins(16, 12, 16, 12);
        // As in the operation bar: the tag, then the bar's buttons.
        h->addStretch(1);
        auto* tag = new RefundStatusTag(type, reason, bar);
        h->addWidget(tag);
        h->addSpacing(420);
        // Near the bottom of the 700 high window, which leaves room for the bubble above the tag.
        bar->setGeometry(0, 600, 1024, 64);
        bar->show();
        EXPECT_TRUE(test::waitFor([&] { return tag->isVisible(); }));
        return tag;
    }
    QPointer<QWidget> bar_;
};

TEST_F(RefundStatusTagTest, text_colour_and_tip_follow_the_abnormal_type) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    struct Case {
        qint64 type;
        std::optional<QString> reason;
        QString text, tip;
        bool orange;
    };
    // Type 1 ignores the reason. The other types show it with outer blanks trimmed, and a missing
    // or blank reason becomes "Refund failed". Type 7 shows that a number outside 1 to 3 also
    // reads as abnormal.
    const Case cases[] = {{1, u"Card declined"_s, u"Refunding"_s, u"Refund in progress, please try again later"_s, true},
                          {3, u"   "_s, u"Refund abnormal"_s, u"Refund failed"_s, false},
                          {2, std::nullopt, u"Refund abnormal"_s, u"Refund failed"_s, false},
                          {2, u"  Card declined \n"_s, u"Refund abnormal"_s, u"Card declined"_s, false},
                          {7, u"Timeout"_s, u"Refund abnormal"_s, u"Timeout"_s, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto look = RefundStatusTag::lookOf(c.type, c.reason);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.tip, c.tip);
        EXPECT_EQ(look.color == KeloColor::danger, !c.orange);
    }
}

TEST_F(RefundStatusTagTest, a_tap_shows_the_tip_above_for_three_seconds_at_most_300_wide) {
    const QString longReason = QString(u"退款渠道返回错误"_s).repeated(8);
    for (const QString& reason : {u"余额不足"_s, longReason}) {
        SCOPED_TRACE(reason.size());
        auto* tag = place(2, reason);
        EXPECT_FALSE(tag->isBubbleShown());
        tapNow(tag);
        ASSERT_TRUE(tag->isBubbleShown());
        QWidget* bubble = tag->bubble();
        EXPECT_LE(bubble->width(), 300);
        // The short reason stays narrower than the limit; the long one, 64 characters, fills
        // exactly 300.
        EXPECT_EQ(bubble->width() == 300, reason == longReason);
        EXPECT_LT(bubble->mapToGlobal(QPoint(0, bubble->height())).y(), tag->mapToGlobal(QPoint(0, 0)).y() + 1);
        // It goes by itself after its time.
        QElapsedTimer shown;
        shown.start();
        ASSERT_TRUE(test::waitFor([&] { return !tag->isBubbleShown(); }, std::chrono::seconds(6)));
        // The clock starts a little after the bubble appears, so the lower bound sits below the
        // full three seconds.
        EXPECT_GE(shown.elapsed(), 2500);
    }
}

TEST_F(RefundStatusTagTest, a_pointer_resting_on_it_shows_the_tip_and_leaving_early_does_not) {
    auto* tag = place(1, std::nullopt);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), tag->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(tag, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tag, &leave);
    // Long enough for a timer that the leave event failed to stop to show the bubble.
    test::spin(std::chrono::milliseconds(350));
    EXPECT_FALSE(tag->isBubbleShown()) << "left before the delay";
    QCoreApplication::sendEvent(tag, &enter);
    // Entering alone shows nothing yet; the bubble must come later, within two seconds.
    EXPECT_FALSE(tag->isBubbleShown());
    EXPECT_TRUE(test::waitFor([&] { return tag->isBubbleShown(); }, std::chrono::seconds(2)));
}

TEST_F(RefundStatusTagTest, screenshot_of_the_tip) {
    shoot(u"refund_status_tag_tip"_s, [&] {
        auto* tag = place(2, u"微信退款失败：用户零钱账户异常，请联系顾客核实后再试"_s);
        tapNow(tag);
        EXPECT_TRUE(test::waitFor([&] { return tag->isBubbleShown(); }));
    });
}

}  // namespace refund_status_tag_test
