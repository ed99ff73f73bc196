#pragma once
// Keeps the system on-screen keyboard away from inputs that the application's
// own keypads serve. Such an input is marked with KeloTextInputFocusNode::mark;
// while a marked input has the focus, the binding (installed once at start-up)
// turns off the toolkit's request for the system keyboard on a tap, and puts
// the application's setting back when the focus moves to any other input.
// Focus, caret and editing are untouched; every other input behaves as usual.
#include <QObject>
#include <QPointer>

namespace kelo {

class KeloTextInputBinding : public QObject {
    Q_OBJECT
public:
    // Installs the binding on the application (once; later calls give the
    // same binding). Nothing without a GUI application.
    static KeloTextInputBinding* install();

private:
    using QObject::QObject;
    Q_SLOT void focusObjectChanged(QObject* focus);

    bool suppressing_ = false;
    bool savedAutoSip_ = false;
};

class KeloTextInputFocusNode {
public:
    // Marks `input` as served by an application keypad.
    static void mark(QObject* input, bool served = true);
    static bool isMarked(const QObject* input);
};

}  // namespace kelo
