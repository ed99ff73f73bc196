#include "utils/text_input_binding.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>

namespace kelo {

namespace {
constexpr const char* kServedProperty = "_kelo_keypad_input";
}

KeloTextInputBinding* KeloTextInputBinding::install() {
    static KeloTextInputBinding* binding = nullptr;
    if (!binding && QCoreApplication::instance()) {
        binding = new KeloTextInputBinding(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(binding);
    }
    return binding;
}

bool KeloTextInputBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::RequestSoftwareInputPanel && KeloTextInputFocusNode::isMarked(watched)) return true;
    return QObject::eventFilter(watched, event);
}

void KeloTextInputFocusNode::mark(QObject* input, bool served) {
    if (input) input->setProperty(kServedProperty, served);
}

bool KeloTextInputFocusNode::isMarked(const QObject* input) {
    return input && input->property(kServedProperty).toBool();
}

}  // namespace kelo
