#pragma once
// Where the refund screens put a copied order or refund number: the system
// clipboard, unless a test has put its own sink in its place.
//
//   RefundClipboard::copy(this, orderNo);   // copies, then toasts "Copied"
#include <QString>

#include <functional>

class QWidget;

namespace kelo {

class RefundClipboard {
public:
    using Sink = std::function<void(const QString&)>;
    // Empty: the system clipboard again.
    static void setSink(Sink sink);
    static void setText(const QString& text);
    // setText, then the toast `copied` over `context`'s stack.
    static void copy(const QWidget* context, const QString& text, const QString& copied);
};

}  // namespace kelo
