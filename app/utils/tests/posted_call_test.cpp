#include "utils/posted_call.h"

#include "support/test_support.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace kelo;

namespace {

class Painted : public QWidget {
public:
    explicit Painted(QStringList& order) : order_(order) { resize(40, 40); }

protected:
    void paintEvent(QPaintEvent*) override { order_.append(QStringLiteral("paint")); }

private:
    QStringList& order_;
};

}  // namespace

// Work put after the next frame comes after the repaint already asked for,
// and after a turn of the loop in which a due timer (as input would) gets
// its go; work put after the pending events comes before that turn.
TEST(PostedCall, after_the_next_frame_comes_the_paint_then_a_turn_of_the_loop_then_the_call) {
    QStringList order;
    Painted widget(order);
    widget.show();
    ASSERT_TRUE(test::waitFor([&] { return !order.isEmpty(); })) << "the first paint";
    order.clear();

    QTimer due;
    due.setInterval(0);
    due.setSingleShot(true);
    QObject::connect(&due, &QTimer::timeout, [&] { order.append(QStringLiteral("timer")); });
    widget.update();
    due.start();
    postAfterNextFrame(&widget, [&] { order.append(QStringLiteral("next frame")); });
    postAfterPendingEvents(&widget, [&] { order.append(QStringLiteral("pending")); });
    ASSERT_TRUE(test::waitFor([&] { return order.contains(QStringLiteral("next frame")); }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("paint"), QStringLiteral("pending"), QStringLiteral("timer"),
                                  QStringLiteral("next frame")}));
}

// A receiver that goes before either step: the call never runs.
TEST(PostedCall, a_call_after_the_next_frame_of_a_receiver_gone_never_runs) {
    QObject anchor;
    for (int goneAfterSteps : {0, 1}) {
        bool ran = false;
        auto receiver = std::make_unique<QObject>();
        postAfterNextFrame(receiver.get(), [&] { ran = true; });
        if (goneAfterSteps == 1) {
            // Gone right after the first step: a call posted after it runs
            // before the second.
            postAfterPendingEvents(&anchor, [&] { receiver.reset(); });
        } else {
            receiver.reset();
        }
        bool later = false;
        postAfterNextFrame(&anchor, [&] { later = true; });
        ASSERT_TRUE(test::waitFor([&] { return later; }));
        EXPECT_FALSE(ran) << "gone after " << goneAfterSteps << " steps";
    }
}
