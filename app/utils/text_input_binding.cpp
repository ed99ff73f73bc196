/*
 * Switches the application's autoSipEnabled property off while a marked input has the focus. The
 * mark is a dynamic property on the input itself; each focus change reads it, and two fields
 * remember the saved setting until an unmarked input, or none, takes the focus.
 */
#include "utils/text_input_binding.h"

#include <QCoreApplication>
#include <QVariant>

namespace kelo {

namespace {
constexpr const char* kServedProperty = "_kelo_keypad_input";
// The widget application's switch for asking the platform for its on-screen
// keyboard when an input is tapped (QApplication::autoSipEnabled).
constexpr const char* kAutoSipProperty = "autoSipEnabled";
}  // namespace

KeloTextInputBinding* KeloTextInputBinding::install() {
    static QPointer<KeloTextInputBinding> binding;
    QCoreApplication* app = QCoreApplication::instance();
    // The QPointer turns null when the application destroys its child, so a later application gets
    // a new binding.
    if (!binding && app && app->metaObject()->indexOfSignal("focusObjectChanged(QObject*)") >= 0) {
        binding = new KeloTextInputBinding(app);
        // By name: this module carries no GUI dependency.
        QObject::connect(app, SIGNAL(focusObjectChanged(QObject*)), binding.data(), SLOT(focusObjectChanged(QObject*)));
    }
    return binding.data();
}

void KeloTextInputBinding::focusObjectChanged(QObject* focus) {
    QObject* app = parent();
    // Without this check, setProperty would add a dynamic property to an application that has none
    // of that name.
    if (!app || !app->property(kAutoSipProperty).isValid()) return;
    const bool served = KeloTextInputFocusNode::isMarked(focus);
    // Saved only on entry: moving between two marked inputs would otherwise save the false set
    // here.
    if (served && !suppressing_) {
        savedAutoSip_ = app->property(kAutoSipProperty).toBool();
        suppressing_ = true;
        app->setProperty(kAutoSipProperty, false);
    } else if (!served && suppressing_) {
        suppressing_ = false;
        app->setProperty(kAutoSipProperty, savedAutoSip_);
    }
}

// Takes effect at the next focus change, not at once.
void KeloTextInputFocusNode::mark(QObject* input, bool served) {
    if (input) input->setProperty(kServedProperty, served);
}

bool KeloTextInputFocusNode::isMarked(const QObject* input) {
    return input && input->property(kServedProperty).toBool();
}

}  // namespace kelo

#include "moc_text_input_binding.cpp"
