#include "widgets/business/state/win_full_screen.h"

#include <QTimer>

#include <algorithm>

namespace kelo {

void WinFullScreen::watch(QObject* watcher) {
    if (std::find(watchers_.begin(), watchers_.end(), watcher) != watchers_.end()) return;
    watchers_.emplace_back(watcher);
    connect(watcher, &QObject::destroyed, this, [this, watcher] { dropWatcher(watcher); });
}

int WinFullScreen::watcherCount() const {
    return int(std::count_if(watchers_.begin(), watchers_.end(), [](const QPointer<QObject>& w) { return !w.isNull(); }));
}

void WinFullScreen::dropWatcher(QObject* watcher) {
    std::erase_if(watchers_, [watcher](const QPointer<QObject>& w) { return w.isNull() || w == watcher; });
    // Nobody watches: the flag is dropped and starts again from its initial
    // value. Not inside the watcher's destruction, whose slots still listen.
    QTimer::singleShot(0, this, [this] {
        if (watcherCount() == 0 && state()) setState(false);
    });
}

}  // namespace kelo

#include "moc_win_full_screen.cpp"
