#pragma once
// The deletion check of every widget and scenario test: while a test drives
// a screen, a widget the cashier is using must outlive whatever the program
// does meanwhile. Using it means: it holds the focus, it is under a press
// that has not been let go, or it is the viewport of a list scrolled away
// from its start. When such a widget is deleted (or handed to deleteLater)
// from a slot or an event while its page is still shown, the running test
// fails with the widget, its place and the slot that deleted it: a screen
// that rebuilds its children on a state change, an answer or a timer, where
// it should change what they show (docs/architecture.md, section 9).
//
// Not counted: a window or a route of the route stack that leaves (a dialog
// closing, a page popped), a step of a flow that leaves whole (a widget with
// the dynamic property `keloStep` set to true: a login card, the view a
// drawer or a page shows for one kind of work, a scanner input that lives
// while a code can be read), a page that is not shown, what the test's own code
// deletes outside any slot, and what a tap removes that is not the tapped
// widget itself (a row's delete button taking the row with a focused field:
// the cashier asked for it).
//
// The test main installs it for every test program; nothing opts in.
#include <QApplication>

namespace kelo::test {

// The application of a test program: the same QApplication, its event
// delivery watched by the deletion check.
class CheckedApplication : public QApplication {
public:
    CheckedApplication(int& argc, char** argv);
    ~CheckedApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;
};

// Whether the check reports (the test main turns it on for each test and off
// between them).
void setDeletionCheckActive(bool active);

// The check's end, as the checked application's destructor ends it, and its
// start again: for the check's own tests.
void endDeletionCheck();
void startDeletionCheck();

}  // namespace kelo::test
