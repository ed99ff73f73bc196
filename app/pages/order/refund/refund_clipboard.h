#pragma once
// The application's clipboard (widgets/common/kelo_clipboard.h) with a sink
// a test may put in its place, for the refund screens that copy through it.
//
//   RefundClipboard::copy(this, orderNo, t().order.partialRefund.copySuccess);
#include <QString>

#include <functional>

class QWidget;

namespace kelo {

class RefundClipboard {
public:
    using Sink = std::function<void(const QString&)>;
    // Empty: the application's clipboard again.
    static void setSink(Sink sink);
    static void setText(const QString& text);
    // setText, then the toast `copied` over `context`'s stack.
    static void copy(const QWidget* context, const QString& text, const QString& copied);
};

}  // namespace kelo
