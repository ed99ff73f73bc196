#pragma once
// Keeps the system on-screen keyboard away from inputs that the application's
// own keypads serve. Such an input is marked with KeloTextInputFocusNode::mark;
// the binding, installed once at start-up, swallows the request to show the
// system keyboard while a marked input has the focus. Focus, caret and
// editing are untouched; every other input behaves as usual.
#include <QObject>

namespace kelo {

class KeloTextInputBinding : public QObject {
    Q_OBJECT
public:
    // Installs the binding on the application (once; later calls do nothing).
    static KeloTextInputBinding* install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

class KeloTextInputFocusNode {
public:
    // Marks `input` as served by an application keypad.
    static void mark(QObject* input, bool served = true);
    static bool isMarked(const QObject* input);
};

}  // namespace kelo
