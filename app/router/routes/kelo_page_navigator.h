#pragma once
// The application's navigator: named routes over the route stack of the main
// window, with the alerts, toasts and loading indicator that code without a
// screen of its own asks for through kelo::Global::navigator().
//
//   auto* nav = new KeloPageNavigator(&KeloRoutes::build, window);
//   nav->install();                                  // becomes Global::navigator()
//   nav->pushNamed(KeloRoutes::initialRoute);
#include "router/navigator.h"
#include "widgets/common/kelo_route_stack.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace kelo {

class KeloPageNavigator : public KeloRouteStack, public Navigator {
    Q_OBJECT
public:
    // Builds the page of a route. A null page means the name is no route: the
    // push is refused and logged.
    using RouteFactory = std::function<QWidget*(const QString& route, const QVariant& arguments)>;

    explicit KeloPageNavigator(RouteFactory factory, QWidget* parent = nullptr);

    // A page with this property true (the not-found page) is always pushed
    // over the current page, also where it was to replace it: its Back
    // returns there with the sale as it was, where a replaced order screen
    // left only the sign-out.
    static constexpr const char* kOpensOverProperty = "keloOpensOverPage";
    // Uninstalls itself when it is the global navigator.
    ~KeloPageNavigator() override;

    // Makes this the process-wide navigator (Global::navigator()).
    void install();

    // The future completes with the result the page is popped with, or with
    // nothing when the page is removed or refused.
    Future<QVariant> pushNamedForResult(const QString& route, const QVariant& arguments = {}) override;

    // Navigator
    bool hasState() const override { return true; }
    bool hasCurrentContext() const override { return currentPage() != nullptr; }
    void pushNamed(const QString& route, const QVariant& arguments = {}) override;
    void pushNamedAndRemoveUntil(const QString& route, const QVariant& arguments = {}) override;
    // Closes the top route; with nothing to go back to, says so in a toast.
    void pop(const QVariant& result = {}) override;
    void pushReplacementNamed(const QString& route, const QVariant& arguments = {}, bool named = true) override;
    // The name of the top page; dialogs have none.
    QString currentRoute() const override { return currentRouteName(); }
    bool dialogShowing() const override { return dialogCount() > 0; }
    Future<DialogResult> showAlert(const AlertSpec& spec) override;
    void showToast(const QString& text, int durationMs = 2000) override;
    void showLoading(const QString& text = {}) override;
    void hideLoading() override;
    int showPassingLoading(const QString& text) override { return KeloRouteStack::showPassingLoading(text); }
    void hidePassingLoading(int mark) override { KeloRouteStack::hidePassingLoading(mark); }

private:
    QWidget* build(const QString& route, const QVariant& arguments) const;

    RouteFactory factory_;
};

}  // namespace kelo
