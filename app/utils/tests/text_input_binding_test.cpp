// The application's keypads keep the system keyboard away from the inputs
// they serve; every other input keeps the application's setting.
#include "utils/text_input_binding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace kelo {
namespace {

void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

void focus(QWidget* w) {
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

TEST(KeloTextInputBinding, a_keypad_input_with_the_focus_never_asks_for_the_system_keyboard) {
    KeloTextInputBinding* binding = KeloTextInputBinding::install();
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(KeloTextInputBinding::install(), binding);
    // A touch terminal: a tap on an input asks the platform for its keyboard.
    qApp->setAutoSipEnabled(true);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* keypad = new QLineEdit;
    auto* plain = new QLineEdit;
    auto* other = new QLineEdit;
    layout->addWidget(keypad);
    layout->addWidget(plain);
    layout->addWidget(other);
    KeloTextInputFocusNode::mark(keypad);
    KeloTextInputFocusNode::mark(other);
    EXPECT_TRUE(KeloTextInputFocusNode::isMarked(keypad));
    EXPECT_FALSE(KeloTextInputFocusNode::isMarked(plain));
    EXPECT_FALSE(KeloTextInputFocusNode::isMarked(nullptr));
    window.show();
    QApplication::setActiveWindow(&window);

    struct Step {
        QLineEdit* input;
        bool systemKeyboard;
    } const steps[] = {{keypad, false}, {plain, true}, {keypad, false}, {other, false}, {plain, true}};
    for (const Step& s : steps) {
        focus(s.input);
        ASSERT_TRUE(s.input->hasFocus());
        EXPECT_EQ(qApp->autoSipEnabled(), s.systemKeyboard) << s.input->objectName().toStdString();
    }
    // The keypad input keeps its editing.
    focus(keypad);
    typeText(keypad, QStringLiteral("12.5"));
    EXPECT_EQ(keypad->text(), QStringLiteral("12.5"));

    // An application that keeps the system keyboard off finds it off again.
    focus(plain);
    qApp->setAutoSipEnabled(false);
    focus(keypad);
    focus(plain);
    EXPECT_FALSE(qApp->autoSipEnabled());

    // Unmarked, the input is like any other.
    qApp->setAutoSipEnabled(true);
    KeloTextInputFocusNode::mark(keypad, false);
    focus(keypad);
    EXPECT_TRUE(qApp->autoSipEnabled());
}

}  // namespace
}  // namespace kelo
