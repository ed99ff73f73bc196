/*
 * Joins the widget that shows pages and the navigator behind Global in one object. A push writes
 * its route to `pushed`, lets the builder make the page and hands that page to the stack, while
 * the other calls go straight to the kit.
 */
#pragma once
// A route stack installed as the global navigator for screen tests: pages
// are built by the test's function, every push is recorded by route
// ("replace:<route>" for a replacement), and alerts, toasts and the loading
// indicator are the kit's own.
#include "router/navigator.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"

#include <QStringList>
#include <QVariant>

#include <functional>

namespace kelo::test {

class RecordingNavigator : public KeloRouteStack, public Navigator {
public:
    using Builder = std::function<QWidget*(const QString& route, const QVariant& args)>;
    explicit RecordingNavigator(Builder build) : build_(std::move(build)) { Global::setNavigator(this); }
    ~RecordingNavigator() override {
        // Clears the global only while it still points here, so a navigator installed later stays
        // in place when this one goes.
        if (Global::navigator() == this) Global::setNavigator(nullptr);
    }
    bool hasState() const override { return true; }
    bool hasCurrentContext() const override { return currentPage() != nullptr; }
    void pushNamed(const QString& route, const QVariant& arguments) override {
        // Recorded before the builder runs, so a push made while building comes after this one in
        // the list.
        pushed << route;
        pushPage(build_(route, arguments), route, arguments);
    }
    void pushNamedAndRemoveUntil(const QString& route, const QVariant& arguments) override {
        // Recorded like a plain push, so `pushed` alone does not tell the two apart.
        pushed << route;
        pushPageAndRemoveAll(build_(route, arguments), route, arguments);
    }
    void pushReplacementNamed(const QString& route, const QVariant& arguments, bool) override {
        pushed << QStringLiteral("replace:") + route;
        // Clears the whole stack, not just the top page; the builder gets the route without the
        // prefix.
        pushPageAndRemoveAll(build_(route, arguments), route, arguments);
    }
    void pop(const QVariant& result = {}) override { KeloNavigator::pop(this, result); }
    QString currentRoute() const override { return currentRouteName(); }
    Future<DialogResult> showAlert(const AlertSpec& spec) override { return showKeloAlert(this, spec); }
    // The class name in front is needed here and below: without it the override would call itself.
    void showToast(const QString& text, int durationMs) override { KeloRouteStack::showToast(text, durationMs); }
    void showLoading(const QString& text) override { KeloRouteStack::showLoading(text); }
    int showPassingLoading(const QString& text) override { return KeloRouteStack::showPassingLoading(text); }
    void hidePassingLoading(int mark) override { KeloRouteStack::hidePassingLoading(mark); }
    void hideLoading() override { KeloRouteStack::hideLoading(); }
    QStringList pushed;

private:
    Builder build_;
};

}  // namespace kelo::test
