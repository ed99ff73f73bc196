#pragma once
// The calling screens' tests: the state tests' back-end, broker and fixed
// clock, plus the application's navigator in a 1024 × 700 window that opens
// the board by its route, and screenshots.
#include "order_calling_test_support.h"
#include "pages/order_calling/order_calling.h"
#include "router/routes/kelo_page_navigator.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QtTest/QTest>

namespace kelo::test {

class OrderCallingScreenTest : public OrderCallingTest {
protected:
    void SetUp() override {
        OrderCallingTest::SetUp();
        // 2026-03-05 09:04:07 is 64 minutes and 7 seconds after the rows' payment.
        now = QDateTime::fromMSecsSinceEpoch(1772672400LL * 1000 + (64 * 60 + 7) * 1000);
        KeloScale::setScreenSize({1024, 700});
        navigator = std::make_unique<KeloPageNavigator>([](const QString& route, const QVariant&) -> QWidget* {
            if (route == u"/order/order-calling") return new OrderCalling;
            return new QWidget;
        });
        scope->attachTo(navigator.get());
        navigator->install();
        showWindow(navigator.get(), {1024, 700});
    }
    void TearDown() override {
        navigator.reset();
        flushDeletes();
        OrderCallingTest::TearDown();
    }

    OrderCalling* openBoard() {
        navigator->pushNamedAndRemoveUntil(QStringLiteral("/order/order-calling"));
        flushDeletes();
        auto* page = qobject_cast<OrderCalling*>(navigator->currentPage());
        waitFor([&] { return !repo()->loading && !sent(kCallingListPath).isEmpty(); });
        spin(std::chrono::milliseconds(50));
        return page;
    }

    void saveShot(const QString& name) {
        spin(std::chrono::milliseconds(400));  // drawers and pictures settle
        ASSERT_TRUE(navigator->grab().save(screenshotDir(QStringLiteral(KELO_ORDER_CALLING_SCREENSHOTS)) + u'/' + name + u".png"));
    }

    QString toast() const { return navigator->overlay()->toastText(); }
    // The dialog on top, if it is a T.
    template <typename T>
    T* topDialog() const {
        return qobject_cast<T*>(navigator->topRoute());
    }

    std::unique_ptr<KeloPageNavigator> navigator;
};

}  // namespace kelo::test
