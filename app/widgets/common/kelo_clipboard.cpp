#include "widgets/common/kelo_clipboard.h"

#include "widgets/common/kelo_navigator.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kelo {

bool KeloClipboard::setText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(text);
    return true;
}

QString KeloClipboard::text() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void KeloClipboard::copy(const QWidget* context, const QString& text, const QString& done) {
    setText(text);
    KeloNavigator::showToast(context, done);
}

}  // namespace kelo
