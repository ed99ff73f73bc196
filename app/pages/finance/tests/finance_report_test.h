#pragma once
// What the finance report tests share: the envelope of a scripted answer, a
// screen test at 1024 × 768 on a fixed "today" (15:30 on 7 March 2024 unless
// the test says another), one report page placed in the window at a time, the
// bodies the back-end got on a path, and the check that a box keeps what it
// shows inside its width (a grid or a scrolling strip may not push a figure
// or a control out of sight).
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/layout_check.h"
#include "utils/clock.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace kelo::finance_test {

inline Json envelope(Json data) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}});
}

// The visible descendants of `box` whose left or right edge lies outside it,
// by object name or class, with the two x ranges.
inline QStringList outsideWidthOf(QWidget* box) {
    QStringList out;
    const QRect bounds = box->rect();
    for (QWidget* w : box->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(box) || w->width() <= 0) continue;
        const QRect r(w->mapTo(box, QPoint(0, 0)), w->size());
        if (r.left() < bounds.left() || r.right() > bounds.right())
            out << QStringLiteral("%1 [%2..%3] outside [%4..%5]")
                       .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                       .arg(r.left())
                       .arg(r.right())
                       .arg(bounds.left())
                       .arg(bounds.right());
    }
    return out;
}

// The texts of `texts` with a Chinese character in them.
using test::chineseOf;

class FinanceReportTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        Clock::set(day_);
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
    }
    void TearDown() override {
        Clock::set(std::nullopt);
        BagScreenTest::TearDown();
    }
    // A new page in place of the last one, once `ready` holds.
    template <typename Page>
    Page* openPage(QPointer<Page>& slot, const std::function<bool(Page*)>& ready) {
        delete slot;
        slot = new Page(host);
        place(slot.data(), true);
        slot->setFixedSize(1024, 768 - 60);
        Page* page = slot.data();
        EXPECT_TRUE(test::waitFor([&] { return ready(page); }));
        return page;
    }
    // Closes the dialogs drawn before.
    void closeDialogs() {
        while (qobject_cast<KeloDialogLayout*>(navigator->topRoute())) navigator->pop();
        test::flushDeletes();
    }
    // Draws the alert the page last asked for as the application's navigator
    // does (this one only records it).
    void drawLastAlert(QWidget* page) {
        ASSERT_FALSE(navigator->alerts.isEmpty());
        (void)showKeloAlert(page, navigator->alerts.last());
        QCoreApplication::processEvents();
    }
    QList<QByteArray> bodiesTo(const QString& path) const {
        QList<QByteArray> out;
        for (const auto& r : backend.requestsTo(path)) out << r.body;
        return out;
    }

    QDateTime day_{QDate(2024, 3, 7), QTime(15, 30)};
};

}  // namespace kelo::finance_test
