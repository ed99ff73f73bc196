/*
 * Sits as a direct child of a window, filters its close events and carries out its window
 * operations. A close request arrives in eventFilter(), which either lets it through or swallows
 * it and tells closeRequested() and the listeners. destroy() raises a flag for the length of its
 * own close, so that this one passes. The size switch is static and keeps its state as a property
 * on the window, so it also works where no service is installed.
 */
#include "widgets/business/state/kelo_window_service.h"

#include <QCloseEvent>
#include <QWidget>
#include <QWindow>

namespace kelo {

KeloWindowService::KeloWindowService(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("KeloWindowService"));
    window->installEventFilter(this);
}

KeloWindowService* KeloWindowService::install(QWidget* window) {
    if (!window) return nullptr;
    if (auto* existing = window->findChild<KeloWindowService*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
    return new KeloWindowService(window);
}

KeloWindowService* KeloWindowService::of(const QWidget* w) {
    if (!w) return nullptr;
    return w->window()->findChild<KeloWindowService*>(QString(), Qt::FindDirectChildrenOnly);
}

void KeloWindowService::setPreventClose(bool prevent) { preventClose_ = prevent; }

void KeloWindowService::addCloseListener(QObject* owner, std::function<void()> fn) {
    // An owner has one listener at most: adding again replaces the earlier one and puts it last in
    // the order.
    removeCloseListener(owner);
    listeners_.push_back({owner, std::move(fn)});
}

void KeloWindowService::removeCloseListener(const QObject* owner) {
    // Listeners whose owner has died are swept out here too; until then they stay in the list and
    // are skipped.
    std::erase_if(listeners_, [owner](const Listener& l) { return !l.owner || l.owner == owner; });
}

int KeloWindowService::closeListenerCount() const {
    return int(std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return !l.owner.isNull(); }));
}

void KeloWindowService::close() { window_->close(); }

void KeloWindowService::destroy() {
    // QWidget::close() delivers the close event before it returns, so the flag is needed only
    // around this call.
    destroying_ = true;
    window_->close();
    destroying_ = false;
}

void KeloWindowService::minimize() { window_->showMinimized(); }

void KeloWindowService::setFullScreen(bool fullScreen) {
    // The other state bits are kept, so a maximized window is maximized again after full screen.
    if (fullScreen) window_->setWindowState(window_->windowState() | Qt::WindowFullScreen);
    else window_->setWindowState(window_->windowState() & ~Qt::WindowFullScreen);
}

bool KeloWindowService::isFullScreen() const { return window_->windowState() & Qt::WindowFullScreen; }

namespace {
// The window's own minimum, kept while its size is held.
constexpr char kMinimumBeforeHeld[] = "keloMinimumBeforeHeld";

QWidget* windowShowing(const QWidget* w) {
    if (!w) return nullptr;
    if (KeloWindowService* service = KeloWindowService::of(w)) return service->window();
    return w->window();
}
}  // namespace

void KeloWindowService::setResizable(const QWidget* anyWidgetOfIt, bool resizable) {
    QWidget* win = windowShowing(anyWidgetOfIt);
    if (!win) return;
    if (resizable) {
        if (const QVariant kept = win->property(kMinimumBeforeHeld); kept.isValid()) {
            win->setMinimumSize(kept.toSize());
            win->setProperty(kMinimumBeforeHeld, QVariant());
        }
        win->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        return;
    }
    // Only the first hold records the minimum; a second one would store the held size instead. A
    // window with a minimum of 800x600 held at 1280x800 gets 800x600 back.
    if (!win->property(kMinimumBeforeHeld).isValid()) win->setProperty(kMinimumBeforeHeld, win->minimumSize());
    win->setFixedSize(win->size());
}

bool KeloWindowService::isResizable(const QWidget* anyWidgetOfIt) {
    QWidget* win = windowShowing(anyWidgetOfIt);
    // The stored minimum doubles as the mark of a held window.
    return win && !win->property(kMinimumBeforeHeld).isValid();
}

void KeloWindowService::startSystemMove() {
    emit systemMoveStarted();
    if (QWindow* handle = window_->windowHandle()) (void)handle->startSystemMove();
}

bool KeloWindowService::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close && preventClose_ && !destroying_) {
        // Ignoring the event makes close() report a refusal, and returning true below keeps it
        // from the window's own handler.
        event->ignore();
        emit closeRequested();
        // A listener may remove itself (or others) while it runs.
        const std::vector<Listener> now = listeners_;
        for (const Listener& l : now)
            if (l.owner && l.fn) l.fn();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kelo

#include "moc_kelo_window_service.cpp"
