#pragma once
// The title bar's own record of the window's full-screen state. It changes
// only through change(), which the title bar calls after it has set the
// window itself; it is never read back from the window.
//
// The flag lasts while something watches it: when its last watcher goes (the
// login page has no title bar), it starts again from false.
//
//   auto* flag = scope->read(winFullScreenProvider);
//   flag->watch(this);
//   connect(flag, &Notifier::changed, this, &Bar::rebuild);
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QPointer>

#include <vector>

namespace kelo {

class WinFullScreen : public StateNotifier<bool> {
    Q_OBJECT
public:
    WinFullScreen() : StateNotifier(false) {}
    void change() { setState(!state()); }
    // Counts `watcher` among the flag's watchers until it is destroyed.
    void watch(QObject* watcher);
    int watcherCount() const;

private:
    void dropWatcher(QObject* watcher);
    std::vector<QPointer<QObject>> watchers_;
};

// The window's, so it outlives a sign-out; it resets itself when unwatched.
inline const Provider<WinFullScreen> winFullScreenProvider{
    "winFullScreenProvider", [](ProviderScope&) { return std::make_shared<WinFullScreen>(); }, ProviderLife::process};

}  // namespace kelo
