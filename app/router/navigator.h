#pragma once
// The one navigator of the application (`Global.navigatorKey`). Code without a
// screen of its own (the HTTP client, the global state, the print engine, the
// push client) opens routes, dialogs and toasts only through it. The widget
// layer installs the real implementation at start-up; tests install a fake.
//
//   if (auto* nav = Global::navigator(); nav && nav->hasState())
//       nav->pushNamedAndRemoveUntil("/account/login");
#include "utils/future.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace kelo {

// What a dialog returned: 1 confirmed, 0 cancelled, nothing when closed with
// its close icon or otherwise.
using DialogResult = std::optional<int>;

// A text of the text tree by its dotted key ("order.refund.confirmTitle"),
// with the parameters of a parameterised one (a name from the back-end goes
// in as it came): what a dialog reads again when the language switches.
struct TextKey {
    QString key;
    QVariantMap args;
    bool isEmpty() const { return key.isEmpty(); }
};

struct AlertSpec {
    QString title;            // empty: the default "提示" / "Notice"
    QString content;
    int height = 152;
    int width = 412;
    bool hideCancel = false;
    bool hideConfirm = false;
    bool hideClose = false;
    QString cancelText;       // empty: the default
    QString confirmText;      // empty: the default
    // The same texts by key: an alert that shows reads them in the new
    // language on a switch. A key given stands for its text above.
    TextKey titleKey;
    TextKey contentKey;
    TextKey cancelKey;
    TextKey confirmKey;
};

class Navigator {
public:
    virtual ~Navigator() = default;
    // True once the root view is up and routes can be pushed.
    virtual bool hasState() const = 0;
    // True when there is a current page to show a dialog over.
    virtual bool hasCurrentContext() const = 0;
    virtual void pushNamed(const QString& route, const QVariant& arguments = {}) = 0;
    // The same, completing with the result the page is popped with (nothing
    // when it is removed, refused, or the navigator cannot tell).
    virtual Future<QVariant> pushNamedForResult(const QString& route, const QVariant& arguments = {}) {
        pushNamed(route, arguments);
        return Future<QVariant>::ready(QVariant());
    }
    // Pushes `route` and removes every route below it.
    virtual void pushNamedAndRemoveUntil(const QString& route, const QVariant& arguments = {}) = 0;
    virtual void pop(const QVariant& result = {}) = 0;
    // Replaces the top page by the page of `route` in one step, without a
    // transition; the routes below stay. With `named` false the new page's
    // route carries no name.
    virtual void pushReplacementNamed(const QString& route, const QVariant& arguments = {}, bool named = true) {
        (void)named;
        pop();
        pushNamed(route, arguments);
    }
    virtual QString currentRoute() const = 0;
    // True while a dialog or an alert shows over the pages.
    virtual bool dialogShowing() const { return false; }
    virtual Future<DialogResult> showAlert(const AlertSpec& spec) = 0;
    virtual void showToast(const QString& text, int durationMs = 2000) = 0;
    virtual void showLoading(const QString& text = {}) = 0;
    virtual void hideLoading() = 0;
    // The loading mark over work the cashier need not wait on (a scale's
    // upload): every touch goes through it to what lies below. The number it
    // gives hides it and nothing shown after it.
    virtual int showPassingLoading(const QString& text) {
        showLoading(text);
        return 0;
    }
    virtual void hidePassingLoading(int mark) {
        (void)mark;
        hideLoading();
    }
};

class Global {
public:
    static Navigator* navigator();
    // Installs the process-wide navigator; nullptr uninstalls it.
    static void setNavigator(Navigator* navigator);
};

}  // namespace kelo
