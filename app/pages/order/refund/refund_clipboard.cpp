/*
 * Sends copied text to the sink when one is set and to the application's clipboard otherwise; copy
 * shows its toast either way.
 */
#include "pages/order/refund/refund_clipboard.h"

#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_navigator.h"

namespace kelo {

namespace {
// Created on first use, so setting it does not depend on static initialisation order.
RefundClipboard::Sink& clipboardSink() {
    static RefundClipboard::Sink sink;
    return sink;
}
}  // namespace

void RefundClipboard::setSink(Sink sink) { clipboardSink() = std::move(sink); }

void RefundClipboard::setText(const QString& text) {
    if (clipboardSink()) clipboardSink()(text);
    else KeloClipboard::setText(text);
}

void RefundClipboard::copy(const QWidget* context, const QString& text, const QString& copied) {
    setText(text);
    KeloNavigator::showToast(context, copied);
}

}  // namespace kelo
