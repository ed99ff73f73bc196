/*
 * Finds the route stack a call is meant for and hands the work to it, keeping no state between
 * calls. Calls that carry a widget look the stack up from that widget; popAnywhere, and the dialog
 * and toast calls as a fallback, use the primary stack. The value a dialog is popped with comes
 * back through its future as a QVariant, which toDialogResult narrows to an integer.
 */
#include "widgets/common/kelo_navigator.h"

#include "i18n/translations.h"

#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcNavigator, "kelo.widgets.navigator")

namespace kelo {

namespace {

// Only popAnywhere can arrive here with a null stack, since pop has already returned by then.
void tellNothingToPop(KeloRouteStack* stack) {
    const QString& text = t().common.noBackPage;
    if (stack)
        stack->showToast(text, 2000, KeloToastPosition::bottom);
    else
        qCInfo(lcNavigator) << "nothing to go back to, and no screen to say so";
}

}  // namespace

void KeloNavigator::pop(const QWidget* context, const QVariant& result) {
    KeloRouteStack* stack = KeloRouteStack::of(context);
    if (!stack) return;
    // A dialog closing itself once its answer is in closes itself, not the
    // notice or dialog that came up over it meanwhile.
    if (stack->closeCoveredDialogOf(context, result)) return;
    if (stack->canPop())
        stack->pop(result);
    else
        tellNothingToPop(stack);
}

void KeloNavigator::popAnywhere(const QVariant& result) {
    KeloRouteStack* stack = KeloRouteStack::primary();
    if (stack && stack->canPop())
        stack->pop(result);
    else
        tellNothingToPop(stack);
}

Future<QVariant> KeloNavigator::showDialog(const QWidget* context, QWidget* dialog, const KeloDialogOptions& options) {
    KeloRouteStack* stack = context ? KeloRouteStack::of(context) : nullptr;
    if (!stack) stack = KeloRouteStack::primary();
    // The dialog is deleted here, so the caller must not use the pointer afterwards. The future is
    // already complete with an invalid QVariant, which toDialogResult maps to nothing.
    if (!stack) {
        qCWarning(lcNavigator) << "a dialog was opened before the application's navigator exists";
        delete dialog;
        return Future<QVariant>::ready(QVariant());
    }
    return stack->pushDialog(dialog, options);
}

void KeloNavigator::showToast(const QWidget* context, const QString& text, int durationMs,
                              KeloToastPosition position) {
    KeloRouteStack* stack = context ? KeloRouteStack::of(context) : nullptr;
    if (!stack) stack = KeloRouteStack::primary();
    if (stack)
        stack->showToast(text, durationMs, position);
    else
        qCInfo(lcNavigator) << "toast without a screen:" << text;
}

DialogResult toDialogResult(const QVariant& result) {
    bool ok = false;
    const int v = result.toInt(&ok);
    // Convertible values count too: the string "3" gives 3, while "abc" gives nothing. Zero is an
    // answer, distinct from nothing.
    if (!result.isValid() || !ok) return std::nullopt;
    return v;
}

Future<DialogResult> toDialogResult(const Future<QVariant>& result) {
    return result.map([](const QVariant& v) { return toDialogResult(v); });
}

}  // namespace kelo
