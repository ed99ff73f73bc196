#pragma once
// Closing routes from anywhere. Every dialog of the kit closes through here.
//
//   KeloNavigator::pop(this, 1);        // from a widget: closes the top route of
//                                       // the stack that shows it, with 1 (from
//                                       // a dialog another route covers: that dialog)
//   KeloNavigator::popAnywhere();       // from a service or timer: through the
//                                       // application's navigator
//
// When there is nothing to go back to, both tell the user so with a toast at the
// bottom of the screen.
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_route_stack.h"

#include <QVariant>

class QWidget;

namespace kelo {

class KeloNavigator {
public:
    // Nothing happens when `context` is gone or not on a route stack.
    static void pop(const QWidget* context, const QVariant& result = {});
    static void popAnywhere(const QVariant& result = {});

    // Opens `dialog` as a modal route over the stack that shows `context` (the
    // application's stack when `context` is null). The future gets the result
    // the dialog was popped with.
    static Future<QVariant> showDialog(const QWidget* context, QWidget* dialog, const KeloDialogOptions& options = {});

    // The toast of the stack that shows `context` (else the application's).
    static void showToast(const QWidget* context, const QString& text, int durationMs = 2000,
                          KeloToastPosition position = KeloToastPosition::center);
};

// A route result as a dialog result: an integer, or nothing.
DialogResult toDialogResult(const QVariant& result);
Future<DialogResult> toDialogResult(const Future<QVariant>& result);

}  // namespace kelo
