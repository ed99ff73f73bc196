#pragma once
// The main window's service: what the title bar and the updater do with the
// frameless window (close prevention with its close listeners, close and
// destroy, minimise, full screen, a window move by the pointer), and the
// resizable switch that the full-screen sale pages turn off while shown.
//
// Start-up installs it on the main window; it filters the window's close
// events. While close prevention is on, a request to close the window (the
// title bar's close button, the system's close command) does not close it:
// the listeners hear of it instead. Prevention is off until the first title
// bar turns it on; only destroy() ends the window regardless.
//
//   auto* win = KeloWindowService::of(this);
//   if (win && !win->isPreventClose()) win->setPreventClose(true);
//   win->addCloseListener(this, [this] { showLogout(); });
//   KeloWindowService::setResizable(this, false);   // a page that holds the window's size
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace kelo {

class KeloWindowService : public QObject {
    Q_OBJECT
public:
    // The service of `window` (made once; later calls give the same one).
    static KeloWindowService* install(QWidget* window);
    // The service of the window that shows `w`; nullptr when none is installed.
    static KeloWindowService* of(const QWidget* w);

    QWidget* window() const { return window_; }

    bool isPreventClose() const { return preventClose_; }
    void setPreventClose(bool prevent);

    // `fn` runs on every close request while prevention is on, until `owner`
    // goes away or removeCloseListener(owner).
    void addCloseListener(QObject* owner, std::function<void()> fn);
    void removeCloseListener(const QObject* owner);
    int closeListenerCount() const;

    // A close request: closes the window unless prevention is on.
    void close();
    // Closes the window at once, whatever the prevention says.
    void destroy();
    void minimize();
    void setFullScreen(bool fullScreen);
    bool isFullScreen() const;
    // Starts moving the window with the pointer (the platform may refuse).
    void startSystemMove();

    // Holds the size of the window that shows `anyWidgetOfIt` (its service's
    // window when one is installed), or gives it back: the window's own
    // minimum returns and the maximum is lifted.
    static void setResizable(const QWidget* anyWidgetOfIt, bool resizable);
    static bool isResizable(const QWidget* anyWidgetOfIt);

signals:
    void closeRequested();
    void systemMoveStarted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeloWindowService(QWidget* window);

    struct Listener {
        QPointer<QObject> owner;
        std::function<void()> fn;
    };
    QWidget* window_;
    bool preventClose_ = false;
    bool destroying_ = false;
    std::vector<Listener> listeners_;
};

}  // namespace kelo
