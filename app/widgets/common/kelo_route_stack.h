#pragma once
// The stack of routes that fills the main window: full pages, modal dialogs
// over them, and on top of everything one overlay layer with the toast and the
// loading indicator.
//
// Each route completes its future when it leaves the stack: with the result
// given to pop(), or with no result when it is removed by a push that clears
// the stack or when the stack itself goes away.
//
//   stack->pushDialog(alert).then(this, [](const QVariant& r) { ... });
//   stack->pop(1);   // closes the top route (here the dialog) with 1
#include "utils/future.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <vector>

class QLabel;
class QTimer;

namespace kelo {

struct KeloDialogOptions {
    bool barrierDismissible = false;  // a tap outside closes the dialog (no result)
    QColor barrierColor;              // invalid: the standard dimming
    // Where the dialog sits; Qt::AlignBottom alone makes a bottom sheet as
    // wide as the screen.
    Qt::Alignment alignment = Qt::AlignCenter;
    // A notice that comes up by itself, not from the cashier's tap: a tap
    // beside it reaches the page or drawer under it (the notice stays), and
    // it neither dims the page nor takes the keyboard from it.
    bool letsTapsBeside = false;
};

// Set to true on a page where the cashier enters what he works on (a goods
// item, a refund, a top-up): a notice that can wait opens only once it is left.
inline constexpr const char* kKeloEntryPageProperty = "keloEntryPage";
// Set to true on a widget shown for one step of a flow in place of another
// (a login card, the view a drawer or a page shows for one kind of work, a
// scanner input that lives while a code can be read): when the flow moves
// on it leaves whole, as a route does, and the screen tests' deletion check
// counts it as a page of its own.
inline constexpr const char* kKeloStepProperty = "keloStep";

enum class KeloToastPosition { center, bottom };

// The toast and loading layer. It lets taps through, except while loading.
class KeloOverlayLayer : public QWidget {
    Q_OBJECT
public:
    explicit KeloOverlayLayer(QWidget* parent = nullptr);

    // Toasts over `page` appear within `area` (a part of the page) instead of
    // the whole screen: a page of two panels keeps them off the line between.
    static void setToastArea(QWidget* page, QWidget* area);

    // A newer toast replaces the one on screen, with its own duration. It
    // sits within the top page's toast area, off the focused field.
    void showToast(const QString& text, int durationMs = 2000, KeloToastPosition position = KeloToastPosition::center);
    void hideToast();
    bool isToastVisible() const;
    QString toastText() const;

    // Blocks input to everything below until hideLoading().
    void showLoading(const QString& text = {});
    // The same mark letting every input through to what lies below. The
    // number it gives hides it alone: a layer shown after it stays. Over a
    // blocking layer it changes nothing and gives 0.
    int showPassingLoading(const QString& text);
    // True when the mark was shown and has gone.
    bool hidePassingLoading(int mark);
    void hideLoading();
    bool isLoading() const { return loading_; }
    bool blocksInput() const { return loading_ && blocking_; }
    QString loadingText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();
    QRect toastArea() const;
    // Shows the box with `text` as a new mark, taking input or letting it through.
    void showLoadingBox(const QString& text, bool blocking);

    QWidget* toast_;
    QLabel* toastLabel_;
    QTimer* toastTimer_;
    KeloToastPosition toastPosition_ = KeloToastPosition::center;
    QWidget* loadingBox_;
    QLabel* loadingLabel_;
    QTimer* spinTimer_;
    int spinAngle_ = 0;
    bool loading_ = false;
    bool blocking_ = false;
    int mark_ = 0;
    QPointer<QWidget> focusBefore_;
};

class KeloRouteStack : public QWidget {
    Q_OBJECT
public:
    explicit KeloRouteStack(QWidget* parent = nullptr);
    ~KeloRouteStack() override;

    // A full page on top; the pages below it stay alive but hidden.
    Future<QVariant> pushPage(QWidget* page, const QString& name = {}, const QVariant& arguments = {});
    // `page` becomes the only route; every other route completes with no result.
    Future<QVariant> pushPageAndRemoveAll(QWidget* page, const QString& name = {}, const QVariant& arguments = {});
    // A modal dialog centred over the routes below it; `dialog` keeps its size.
    Future<QVariant> pushDialog(QWidget* dialog, const KeloDialogOptions& options = {});

    // True when there is a route to go back from (a second page or a dialog).
    bool canPop() const;
    // Closes the top route with `result`; the first page is never closed.
    bool pop(const QVariant& result = {});
    // Closes the route that holds `w` (and only it) with `result`.
    bool removeRouteOf(const QWidget* w, const QVariant& result = {});
    // Closes the dialog that holds `w` when another route is over it (a
    // notice or a second dialog opened while its answer was out); false,
    // changing nothing, when `w` is in the top route or on a page.
    bool closeCoveredDialogOf(const QWidget* w, const QVariant& result = {});

    int routeCount() const { return int(routes_.size()); }
    int dialogCount() const;
    // The name of the top page (dialogs have no name).
    QString currentRouteName() const;
    QVariant currentRouteArguments() const;
    QWidget* currentPage() const;
    QWidget* topRoute() const;  // the top page or dialog content

    KeloOverlayLayer* overlay() const { return overlay_; }
    void showToast(const QString& text, int durationMs = 2000, KeloToastPosition position = KeloToastPosition::center);
    // The loading layer belongs to the top route of the moment: when that
    // route leaves (a failed step that goes back to another page), the work
    // that would have hidden it went with it, so the layer goes too.
    void showLoading(const QString& text = {});
    void hideLoading();
    // The passing mark of the overlay, going with its route as the layer does.
    int showPassingLoading(const QString& text);
    void hidePassingLoading(int mark);

    // The stack that shows `w`, through its parents; nullptr when none does.
    static KeloRouteStack* of(const QWidget* w);
    // The application's stack: the installed global navigator, when it is one.
    static KeloRouteStack* primary();

signals:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Route {
        QPointer<QWidget> surface;  // the page itself, or the dialog's barrier
        QPointer<QWidget> content;
        QString name;
        QVariant arguments;
        bool dialog = false;
        bool tapsBeside = false;  // a dialog that lets taps beside it through
        Promise<QVariant> done;
        QPointer<QWidget> focusBefore;  // given back when the route closes
    };
    Future<QVariant> add(Route route);
    // Keyboard input (a scanner types too) stays in the top dialog, and in the
    // overlay while loading.
    void guardFocus(QWidget* now);
    QWidget* focusOwner() const;
    void focusInto(QWidget* area);
    void discard(Route& route, const QVariant& result);
    void restack();

    std::vector<Route> routes_;
    KeloOverlayLayer* overlay_;
    QPointer<QWidget> loadingOwner_;  // the route surface on top when loading began
};

}  // namespace kelo
