/*
 * Turns route names into pages through the factory and hands them to the inherited route stack,
 * which shows and removes them. Each push builds its page first, so an unknown route returns early
 * and leaves the stack as it was. Alerts, toasts and loading calls are forwarded to the shared
 * widgets.
 */
#include "router/routes/kelo_page_navigator.h"

#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPageNavigator, "kelo.routes.navigator")

namespace kelo {

KeloPageNavigator::KeloPageNavigator(RouteFactory factory, QWidget* parent)
    : KeloRouteStack(parent), factory_(std::move(factory)) {}

KeloPageNavigator::~KeloPageNavigator() {
    // Another navigator may have been installed since; that one must stay.
    if (Global::navigator() == this) Global::setNavigator(nullptr);
}

void KeloPageNavigator::install() { Global::setNavigator(this); }

QWidget* KeloPageNavigator::build(const QString& route, const QVariant& arguments) const {
    QWidget* page = factory_ ? factory_(route, arguments) : nullptr;
    if (!page) qCWarning(lcPageNavigator) << "no page for the route" << route;
    return page;
}

Future<QVariant> KeloPageNavigator::pushNamedForResult(const QString& route, const QVariant& arguments) {
    QWidget* page = build(route, arguments);
    if (!page) return Future<QVariant>::ready(QVariant());
    return pushPage(page, route, arguments);
}

void KeloPageNavigator::pushNamed(const QString& route, const QVariant& arguments) {
    // The future is dropped, as the caller does not ask for the page's result.
    pushNamedForResult(route, arguments);
}

namespace {

// With no current page there is nothing to keep, so even a page with the property takes the
// remove-all path.
bool keepsPageBelow(const KeloPageNavigator& nav, const QWidget* page) {
    return page->property(KeloPageNavigator::kOpensOverProperty).toBool() && nav.currentPage();
}

}  // namespace

void KeloPageNavigator::pushNamedAndRemoveUntil(const QString& route, const QVariant& arguments) {
    QWidget* page = build(route, arguments);
    if (!page) return;
    if (keepsPageBelow(*this, page))
        pushPage(page, route, arguments);
    else
        pushPageAndRemoveAll(page, route, arguments);
}

void KeloPageNavigator::pushReplacementNamed(const QString& route, const QVariant& arguments, bool named) {
    // Read before the push, since afterwards the current page is the new one.
    QWidget* old = currentPage();
    QWidget* page = build(route, arguments);
    if (!page) return;
    pushPage(page, named ? route : QString(), arguments);
    if (page->property(kOpensOverProperty).toBool()) return;
    // The old page goes only after the new one is pushed. On an empty stack `old` is null and this
    // is a plain push.
    if (old) removeRouteOf(old);
}

void KeloPageNavigator::pop(const QVariant& result) {
    KeloNavigator::pop(this, result);  // with nothing to go back to, it says so
}

Future<DialogResult> KeloPageNavigator::showAlert(const AlertSpec& spec) { return showKeloAlert(this, spec); }

// The qualified name reaches the stack's own method; unqualified, this override would call itself
// without end.
void KeloPageNavigator::showToast(const QString& text, int durationMs) { KeloRouteStack::showToast(text, durationMs); }

void KeloPageNavigator::showLoading(const QString& text) { KeloRouteStack::showLoading(text); }

void KeloPageNavigator::hideLoading() { KeloRouteStack::hideLoading(); }

}  // namespace kelo

#include "moc_kelo_page_navigator.cpp"
