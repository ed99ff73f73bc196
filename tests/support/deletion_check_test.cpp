// The deletion check of the test main: a view that deletes the widget the
// cashier holds (focused, pressed, a scrolled list) from a slot fails the
// test with the widget and the slot; a view that changes what its widgets
// show, a page that leaves, or a tap that removes another row does not.
#include "support/cashier.h"
#include "support/deletion_check.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using ::testing::HasSubstr;

// A shown page with a panel (a field, a button and a scrolled list in it) and
// a source of state whose change runs the view's slot.
struct CheckedScreen {
    std::unique_ptr<QWidget> page = std::make_unique<QWidget>();
    QObject source;  // its objectNameChanged stands for a notifier's change
    QPointer<QWidget> panel;
    QPointer<QLineEdit> field;
    QPointer<QPushButton> button;
    QPointer<QScrollArea> list;

    CheckedScreen() {
        page->setObjectName(QStringLiteral("checkedPage"));
        page->resize(400, 400);
        auto* layout = new QVBoxLayout(page.get());
        panel = new QWidget;
        panel->setObjectName(QStringLiteral("panel"));
        auto* inner = new QVBoxLayout(panel);
        field = new QLineEdit;
        field->setObjectName(QStringLiteral("amount"));
        button = new QPushButton(QStringLiteral("Pay"));
        button->setObjectName(QStringLiteral("pay"));
        list = new QScrollArea;
        list->setObjectName(QStringLiteral("records"));
        auto* tall = new QLabel(QStringLiteral("rows"));
        tall->setMinimumHeight(2000);
        list->setWidget(tall);
        list->setFixedHeight(120);
        inner->addWidget(field);
        inner->addWidget(button);
        inner->addWidget(list);
        layout->addWidget(panel);
        page->show();
        page->activateWindow();
        QApplication::setActiveWindow(page.get());
        kelo::test::settleInput();
    }
    void onChange(const std::function<void()>& slot) {
        QObject::connect(&source, &QObject::objectNameChanged, page.get(), slot);
    }
    void change() { source.setObjectName(source.objectName() + u'x'); }
};

// The failures `drive` adds, without failing this test.
QStringList failuresOf(const std::function<void()>& drive) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        drive();
    }
    QStringList out;
    for (int i = 0; i < results.size(); ++i) out.append(QString::fromStdString(results.GetTestPartResult(i).message()));
    return out;
}

// The failures of a state change that comes while the cashier has the field
// focused.
QStringList changeWithTheFieldFocused(CheckedScreen& s) {
    return failuresOf([&] {
        kelo::test::tapThroughWindow(s.field);
        ASSERT_EQ(QApplication::focusWidget(), s.field.data());
        s.change();
        kelo::test::settleInput();
    });
}

TEST(DeletionCheck, fails_when_a_state_change_deletes_the_focused_field) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "deleteLater" : "delete");
        CheckedScreen s;
        s.onChange([&s, later] { later ? s.panel->deleteLater() : delete s.panel.data(); });
        const QStringList failures = changeWithTheFieldFocused(s);
        ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
        EXPECT_THAT(failures[0].toStdString(), HasSubstr("the focused QLineEdit 'amount'"));
        EXPECT_THAT(failures[0].toStdString(), HasSubstr("deleted with QWidget 'panel'"));
        EXPECT_THAT(failures[0].toStdString(), HasSubstr("a slot of QWidget 'checkedPage' connected to QObject::objectNameChanged"));
        EXPECT_TRUE(s.panel.isNull());
    }
}

TEST(DeletionCheck, fails_when_an_answer_deletes_the_pressed_button) {
    CheckedScreen s;
    const QStringList failures = failuresOf([&] {
        QWidget* top = s.page.get();
        const QPoint at = s.button->mapTo(top, s.button->rect().center());
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        QTimer::singleShot(0, s.page.get(), [&s] { delete s.button.data(); });
        kelo::test::waitFor([&] { return s.button.isNull(); });
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        kelo::test::settleInput();
    });
    ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
    EXPECT_THAT(failures[0].toStdString(), HasSubstr("the pressed QPushButton 'pay' \"Pay\""));
    EXPECT_THAT(failures[0].toStdString(), HasSubstr("deleted with itself"));
}

TEST(DeletionCheck, fails_when_a_timer_remakes_a_scrolled_list) {
    CheckedScreen s;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, s.page.get(), [&s] { delete s.list.data(); });
    const QStringList failures = failuresOf([&] {
        s.list->verticalScrollBar()->setValue(300);
        timer.start(0);
        kelo::test::waitFor([&] { return s.list.isNull(); });
    });
    ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
    EXPECT_THAT(failures[0].toStdString(), HasSubstr("the scrolled viewport QWidget 'qt_scrollarea_viewport'"));
    EXPECT_THAT(failures[0].toStdString(), HasSubstr("deleted with QScrollArea 'records'"));
    EXPECT_THAT(failures[0].toStdString(), HasSubstr("connected to QTimer::timeout()"));
}

// What the check lets pass: each case would fail if the check counted it.
TEST(DeletionCheck, passes_what_keeps_the_cashiers_place) {
    struct Case {
        const char* name;
        std::function<void(CheckedScreen&)> drive;
    };
    const std::vector<Case> cases = {
        {"a change shown in place",
         [](CheckedScreen& s) {
             s.onChange([&s] { s.button->setText(QStringLiteral("Pay 12")); });
             kelo::test::tapThroughWindow(s.field);
             s.list->verticalScrollBar()->setValue(300);
             s.change();
         }},
        {"a panel nobody uses made anew",
         [](CheckedScreen& s) {
             s.onChange([&s] { delete s.panel.data(); });
             if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
             s.change();
         }},
        {"a page that is not shown",
         [](CheckedScreen& s) {
             s.onChange([&s] { delete s.panel.data(); });
             kelo::test::tapThroughWindow(s.field);
             s.page->hide();
             s.change();
         }},
        {"a window that closes",
         [](CheckedScreen& s) {
             auto* dialog = new QWidget;
             auto* field = new QLineEdit(dialog);
             dialog->show();
             QApplication::setActiveWindow(dialog);
             field->setFocus();
             kelo::test::settleInput();
             s.onChange([dialog] { delete dialog; });
             s.change();
         }},
        {"a tap that removes the row of the focused field",
         [](CheckedScreen& s) {
             s.button->setFocusPolicy(Qt::NoFocus);
             QObject::connect(s.button, &QPushButton::clicked, s.page.get(), [&s] { delete s.field.data(); });
             kelo::test::tapThroughWindow(s.field);
             kelo::test::tapThroughWindow(s.button);
         }},
        {"the test's own code",
         [](CheckedScreen& s) {
             kelo::test::tapThroughWindow(s.field);
             delete s.panel.data();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckedScreen s;
        const QStringList failures = failuresOf([&] {
            c.drive(s);
            kelo::test::settleInput();
        });
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    }
}

// Other threads (the network managers', the database's worker, the answer
// parsers) emit until the application's very end, which comes after the
// check has ended: an emission caught in the check's end goes on as if there
// were no check. Each end meets emissions on the way on a machine with more
// than one core.
TEST(DeletionCheck, emissions_of_other_threads_go_on_through_the_checks_end) {
    std::atomic<bool> stop{false};
    std::atomic<long> emitted{0};
    std::thread emitter([&] {
        QObject sender;
        int heard = 0;
        QObject::connect(&sender, &QObject::objectNameChanged, [&heard] { ++heard; });
        for (long i = 0; !stop.load(std::memory_order_relaxed); ++i) {
            sender.setObjectName(i % 2 ? QStringLiteral("a") : QStringLiteral("b"));
            emitted.store(heard, std::memory_order_relaxed);
        }
    });
    while (emitted.load() == 0) std::this_thread::yield();
    for (int i = 0; i < 200000; ++i) {
        kelo::test::endDeletionCheck();
        kelo::test::startDeletionCheck();
    }
    stop = true;
    emitter.join();
    EXPECT_GT(emitted.load(), 0);

    // The check started again still reports.
    CheckedScreen s;
    s.onChange([&s] { delete s.panel.data(); });
    const QStringList failures = changeWithTheFieldFocused(s);
    ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
    EXPECT_THAT(failures[0].toStdString(), HasSubstr("the focused QLineEdit 'amount'"));
}

}  // namespace
