#pragma once
// The system clipboard as the screens use it: a text goes on it, and the
// cashier is told so. The screens never reach the platform's clipboard
// themselves, so a terminal without one copies nothing and still answers.
//
//   KeloClipboard::copy(this, order.refundNo, t().order.detail.copySuccess);
#include <QString>

class QWidget;

namespace kelo {

class KeloClipboard {
public:
    // Puts `text` on the clipboard; false when the platform has none.
    static bool setText(const QString& text);
    // What the clipboard holds now ("" without one).
    static QString text();
    // setText, then the toast `done` over the stack that shows `context`.
    static void copy(const QWidget* context, const QString& text, const QString& done);
};

}  // namespace kelo
