/*
 * Opens and closes a second window that follows the machine's screens, and relays calls between
 * the cashier's engine and the engine built in that window. Show requests, screen changes,
 * wake-ups and close requests end in syncDisplay(), which compares the wanted state with the open
 * display and builds or tears down the difference. Calls to the display pass only after it has
 * reported ready. forwardCall() keeps each caller's reply in pending_ until the receiver, the
 * sweep timer or closeDisplay() takes it, and generation_ ties an engine's calls to its lifetime.
 */
#include "dualview_plugin.h"

#include "dualview_plugin_impl.h"

#include <QCloseEvent>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <QtDebug>

#include <functional>

// Incomplete type for the host, which can only hand it back to
// DualviewEngineRegistryGetRegistrar(). It lives on the stack of createDisplay(), so the pointer
// must not be kept after the callback returns.
struct EngineRegistry {
    dualview::Registrar* registrar;
};

namespace dualview {

namespace {

DualviewRegistrantCallback registrantCallback = nullptr;
// True while the host's callback runs; registration calls made from inside it return at once.
bool registering = false;

// Method names are compared whole and with case. A name from the application that is not in this
// list is meant for the display and is forwarded.
const QString kGetStatus = QStringLiteral("getStatus");
const QString kSupportDoubleScreen = QStringLiteral("supportDoubleScreen");
const QString kCheckOverlay = QStringLiteral("checkOverlayPermission");
const QString kRequestOverlay = QStringLiteral("requestOverlayPermission");
const QString kShow = QStringLiteral("doubleScreenShow");
const QString kCancel = QStringLiteral("doubleScreenCancel");
const QString kReady = QStringLiteral("__subscreen_ready");

constexpr std::chrono::seconds kReplyTimeout{5};
// The toolkit's name in the failure texts.
const QString kToolkit = QStringLiteral("Qt");

}  // namespace

// The window that covers the customer's screen. It never takes the focus or
// input from the cashier's window; a close request only asks the plugin to
// switch the display off.
class DisplayWindow : public QWidget {
public:
    explicit DisplayWindow(std::function<void()> onCloseRequest)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                               Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
          onCloseRequest_(std::move(onCloseRequest)) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(QStringLiteral("Customer display"));
        setFocusPolicy(Qt::NoFocus);
    }
    void setClosing() { closing_ = true; }

protected:
    // Until setClosing() is called, a close is refused and passed on as a request. The window is
    // therefore not destroyed inside its own event handler: the plugin does that later from the
    // event loop.
    void closeEvent(QCloseEvent* event) override {
        if (closing_) return;
        event->ignore();
        if (onCloseRequest_) onCloseRequest_();
    }
    void resizeEvent(QResizeEvent* event) override {
        // The display engine's view fills the window.
        for (QObject* child : children()) {
            // Child windows such as dialogs keep their own geometry; only embedded widgets are
            // stretched.
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) w->setGeometry(rect());
        }
        QWidget::resizeEvent(event);
    }

private:
    std::function<void()> onCloseRequest_;
    bool closing_ = false;
};

Registrar::Registrar(Messenger* m, QWidget* v) : messenger(m), view(v) {}
Registrar::~Registrar() = default;

DualviewPlugin::DualviewPlugin(Registrar* registrar, Messenger* mainMessenger)
    : registrar_(registrar), main_(mainMessenger) {
    replyTimer_.setInterval(100);
    connect(&replyTimer_, &QTimer::timeout, this, &DualviewPlugin::sweepPendingReplies);
    main_->setHandler(Side::platform, QString::fromLatin1(kMainChannel),
                      [this](const MethodCall& call, const MethodReply& reply) { handleMainCall(call, reply); });
    // If the application subscribed earlier, the listen handler runs within this call and the
    // first status is queued before the constructor ends.
    main_->setStreamHandler(
        QString::fromLatin1(kStatusChannel),
        [this] {
            listening_ = true;
            sendStatus();
        },
        [this] { listening_ = false; });
    mainMonitorName_ = mainScreenName();
    // The display follows the screens as they come, go and change, and the
    // main window as it moves from one screen to another.
    auto* app = qGuiApp;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        // A screen plugged in later needs its own geometry connection; the loop below covers just
        // those present now.
        watchScreen(s);
        queueSync();
    });
    connect(app, &QGuiApplication::screenRemoved, this, [this](QScreen*) { queueSync(); });
    for (QScreen* s : QGuiApplication::screens()) watchScreen(s);
    watchMainWindow();
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a system bus the plugin still works, but the display is not rebuilt after sleep.
    if (bus.isConnected()) {
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(onPrepareForSleep(bool)));
    }
}

DualviewPlugin::~DualviewPlugin() {
    // The installed handlers capture this object, so they are removed before it goes. The
    // messenger may already have been destroyed, in which case main_ is null.
    if (main_) {
        main_->setHandler(Side::platform, QString::fromLatin1(kMainChannel), {});
        main_->clearStreamHandler(QString::fromLatin1(kStatusChannel));
    }
    listening_ = false;
    closeDisplay();
}

void DualviewPlugin::watchScreen(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { queueSync(); });
}

// The native window handle can be missing until the main window is first created, so each sync
// tries again; the flag keeps it to one connection.
void DualviewPlugin::watchMainWindow() {
    if (mainWindowWatched_ || !registrar_->view) return;
    QWidget* window = registrar_->view->window();
    if (QWindow* handle = window->windowHandle()) {
        connect(handle, &QWindow::screenChanged, this, [this](QScreen*) {
            // The main window moved: the display may have to leave that screen.
            if (mainScreenName() != mainMonitorName_) queueSync();
        });
        mainWindowWatched_ = true;
    }
}

void DualviewPlugin::onPrepareForSleep(bool sleeping) {
    // The signal comes with true before sleep and with false after waking; only the second matters
    // here.
    if (sleeping) return;
    resumed_ = true;  // after sleep the display is built anew
    queueSync();
}

void DualviewPlugin::handleMainCall(const MethodCall& call, const MethodReply& reply) {
    const QString& m = call.method;
    if (m == kGetStatus) {
        reply.success(buildStatus());
    } else if (m == kSupportDoubleScreen) {
        reply.success(buildStatus().value(QStringLiteral("available")));
    } else if (m == kCheckOverlay) {
        reply.success(true);
    } else if (m == kRequestOverlay) {
        reply.success({});
    } else if (m == kShow) {
        enabled_ = true;
        // Runs directly rather than queued, so that the reply can carry the failure text. With no
        // second screen the result is success and the display opens once a screen appears. After a
        // failure enabled_ stays true, so the next screen change tries again.
        const QString failure = syncDisplay();
        if (failure.isEmpty()) {
            reply.success({});
        } else {
            reply.error(QStringLiteral("SUBSCREEN_CREATE_FAILED"), failure, {});
        }
    } else if (m == kCancel) {
        enabled_ = false;
        // Pending calls are answered SUBSCREEN_CLOSED in here, before the cancel call gets its own
        // reply.
        closeDisplay();
        sendStatus();
        reply.success({});
    } else if (enabled_ && ready_ && engine_ && engine_->messenger) {
        forwardCall(engine_->messenger.get(), QString::fromLatin1(kSubChannel), call, reply);
    } else {
        reply.error(QStringLiteral("SUBSCREEN_NOT_READY"),
                    QStringLiteral("Secondary screen is closed, unavailable, or not ready"), {});
    }
}

void DualviewPlugin::handleSubCall(quint64 generation, const MethodCall& call, const MethodReply& reply) {
    // The number was captured when the engine was built. A call still queued when its display
    // closed carries the old number and cannot mark a newer display as ready.
    if (generation != generation_) {
        reply.error(QStringLiteral("SUBSCREEN_CLOSED"), QStringLiteral("Secondary engine has been replaced"), {});
        return;
    }
    if (call.method == kReady) {
        ready_ = true;
        reply.success({});
        sendStatus();
        return;
    }
    // Everything else goes to the application's end of the main channel, under the same time-out
    // as calls in the other direction.
    if (main_) forwardCall(main_, QString::fromLatin1(kMainChannel), call, reply);
}

// Parks the caller's reply in a PendingReply shared by the map and the three functions given to
// the receiver. A call forwarded at t = 0 s and answered at 2 s reaches its caller; one answered
// at 7 s finds the result already taken by the sweep.
void DualviewPlugin::forwardCall(Messenger* target, const QString& channel, const MethodCall& call,
                                 const MethodReply& reply) {
    auto pending = std::make_shared<PendingReply>();
    pending->result = reply;
    pending->deadline = std::chrono::steady_clock::now() + kReplyTimeout;
    pending_.emplace(++lastReplyId_, pending);
    replyTimer_.start();  // restarts the period when running
    // Whoever answers first takes the caller's reply; later answers find it gone.
    auto take = [pending]() -> std::optional<MethodReply> {
        std::optional<MethodReply> r = std::move(pending->result);
        // A moved-from optional still counts as holding a value; without the reset a second answer
        // would call emptied functions.
        pending->result.reset();
        return r;
    };
    target->invoke(Side::app, channel, MethodCall{call.method, call.arguments},
                   MethodReply{[take](const QVariant& v) {
                                   if (auto r = take()) r->success(v);
                               },
                               [take](const QString& code, const QString& message, const QVariant& details) {
                                   if (auto r = take()) r->error(code, message, details);
                               },
                               [take] {
                                   if (auto r = take()) r->notImplemented();
                               }});
}

// Fails the overdue calls and also drops entries that were answered since the last tick, because
// take() empties the result but leaves the entry in the map.
void DualviewPlugin::sweepPendingReplies() {
    const auto now = std::chrono::steady_clock::now();
    for (auto it = pending_.begin(); it != pending_.end();) {
        PendingReply& p = *it->second;
        if (p.result && p.deadline <= now) {
            // The result is emptied before the error runs, so an answer arriving from now on is
            // ignored.
            MethodReply r = std::move(*p.result);
            p.result.reset();
            r.error(QStringLiteral("SUBSCREEN_TIMEOUT"), QStringLiteral("Receiver did not acknowledge within five seconds"),
                    {});
        }
        it = p.result ? std::next(it) : pending_.erase(it);
    }
    if (pending_.empty()) replyTimer_.stop();
}

QString DualviewPlugin::mainScreenName() const {
    if (!registrar_->view) return {};
    QScreen* s = registrar_->view->window()->screen();
    return s ? s->name() : QString();
}

// A screen other than the main window's with a non-empty geometry: the one
// the display uses now if it still qualifies, else the smallest name.
QScreen* DualviewPlugin::selectScreen(const QString& mainName) const {
    QScreen* best = nullptr;
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name() == mainName || s->geometry().isEmpty()) continue;
        // With the main window on OFF-1 and OFF-0 and OFF-2 free, a display on OFF-2 stays there,
        // while a new display goes to OFF-0.
        if (!displayMonitorName_.isEmpty() && s->name() == displayMonitorName_) return s;
        if (!best || s->name() < best->name()) best = s;
    }
    return best;
}

QVariantMap DualviewPlugin::buildStatus() const {
    return {{QStringLiteral("available"), selectScreen(mainScreenName()) != nullptr},
            {QStringLiteral("enabled"), enabled_},
            {QStringLiteral("ready"), ready_}};
}

void DualviewPlugin::sendStatus() {
    // The status is a snapshot taken now and delivered later from the event loop, so quick changes
    // arrive as separate events in order.
    if (listening_ && main_) main_->sendEvent(QString::fromLatin1(kStatusChannel), buildStatus());
}

// Merges a burst of screen signals into one sync: five changes in the same turn of the event loop
// post a single call.
void DualviewPlugin::queueSync() {
    if (syncPosted_) return;
    syncPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QString failure = syncDisplay();
            if (!failure.isEmpty()) qDebug().noquote() << QStringLiteral("Dualview: ") + failure;
        },
        Qt::QueuedConnection);
}

// Brings the display in line with enabled_ and the screens. Returns an empty text on success, and
// also when nothing is to be shown; otherwise the reason for the failure.
QString DualviewPlugin::syncDisplay() {
    // Cleared first, so that a change arriving during this sync posts another one.
    syncPosted_ = false;
    watchMainWindow();
    mainMonitorName_ = mainScreenName();
    QScreen* target = selectScreen(mainMonitorName_);
    if (!enabled_ || !target) {
        closeDisplay();
        sendStatus();
        return {};
    }
    // Reached only when a display is wanted, so a wake-up while it is off stays noted until the
    // next show.
    if (resumed_) {
        closeDisplay();
        resumed_ = false;
    }
    if (display_ && displayMonitorName_ != target->name()) closeDisplay();  // a display moves by being rebuilt
    if (!display_) {
        const QString failure = createDisplay(target);
        if (!failure.isEmpty()) {
            // createDisplay() leaves the window and engine it had made so far in place when it
            // fails; this removes them.
            closeDisplay();
            sendStatus();
            return failure;
        }
    }
    // Set after any closeDisplay() above, which clears the name. From here on selectScreen()
    // favours this screen.
    displayMonitorName_ = target->name();
    display_->setScreen(target);
    // Repeated for a display that is already open, which is how it follows a change of resolution
    // or position.
    display_->setGeometry(target->geometry());
    display_->show();
    display_->raise();
    // The window must have a native handle on the wanted screen; otherwise it could cover the
    // cashier's screen, so it is closed again.
    if (!display_->windowHandle() || display_->windowHandle()->screen() != target) {
        closeDisplay();
        sendStatus();
        return QStringLiteral("Could not position the customer display fullscreen");
    }
    sendStatus();
    return {};
}

QString DualviewPlugin::createDisplay(QScreen* target) {
    if (!registrantCallback) return QStringLiteral("Host must register its secondary-engine plugin callback");
    display_ = new DisplayWindow([this] {
        // With enabled_ cleared, the queued sync takes its closing branch.
        enabled_ = false;
        queueSync();  // the synchronisation closes the display and sends the status
    });
    display_->setScreen(target);
    display_->setGeometry(target->geometry());
    engine_ = std::make_unique<DisplayEngine>();
    engine_->messenger = std::make_unique<Messenger>();
    engine_->registrar = std::make_unique<Registrar>(engine_->messenger.get(), display_.data());
    // Passed by value into the handler, so the handler keeps this engine's number while
    // generation_ moves on.
    const quint64 generation = ++generation_;
    engine_->messenger->setHandler(Side::platform, QString::fromLatin1(kSubChannel),
                                   [this, generation](const MethodCall& call, const MethodReply& reply) {
                                       handleSubCall(generation, call, reply);
                                   });
    EngineRegistry registry{engine_->registrar.get()};
    registering = true;
    registrantCallback(&registry);
    registering = false;
    // The callback reports nothing back; a direct child widget in the window is the sign that the
    // host built its engine.
    if (!display_ || display_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
        return QStringLiteral("Could not create secondary ") + kToolkit + QStringLiteral(" engine");
    for (QWidget* w : display_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The window got its size before these children existed, so resizeEvent() has not fitted
        // them.
        w->setGeometry(display_->rect());
        w->show();
    }
    return {};
}

// Ends the display and everything that depends on it; it may be called when none is open. The
// generation changes first, so calls from the old engine are refused even while its messenger
// lives on.
void DualviewPlugin::closeDisplay() {
    ++generation_;
    ready_ = false;
    displayMonitorName_.clear();
    // Emptied before the errors are sent, so a caller that reacts by making a new call does not
    // alter the map being walked.
    const auto pending = std::move(pending_);
    pending_.clear();
    replyTimer_.stop();
    for (const auto& [id, p] : pending) {
        if (!p->result) continue;
        MethodReply r = std::move(*p->result);
        p->result.reset();
        if (main_) r.error(QStringLiteral("SUBSCREEN_CLOSED"), QStringLiteral("Secondary screen was closed"), {});
    }
    if (engine_) {
        if (engine_->messenger) engine_->messenger->setHandler(Side::platform, QString::fromLatin1(kSubChannel), {});
        // Destroys the plugins registered on the display engine while their messenger still
        // exists.
        engine_->registrar.reset();
        // Calls already queued on the old engine's messenger may still be on
        // their way through the event loop; it goes after them.
        engine_->messenger.release()->deleteLater();
        engine_.reset();
    }
    if (display_) {
        QPointer<DisplayWindow> window = display_;
        // The member is cleared before the window is deleted, so code run during the deletion sees
        // no open display.
        display_.clear();
        window->setClosing();
        window->hide();
        delete window.data();  // the display engine's widgets go with it
    }
}

}  // namespace dualview

extern "C" {

DUALVIEW_API void DualviewPluginRegisterWithRegistrar(dualview::Registrar* registrar) {
    if (dualview::registering || !registrar || !registrar->messenger) return;
    // The registrar owns the plugin, and the plugin keeps a plain pointer to it, so the registrar
    // must stay at the same address.
    registrar->plugins.push_back(std::make_unique<dualview::DualviewPlugin>(registrar, registrar->messenger));
}

DUALVIEW_API void DualviewPluginSetRegistrantCallback(DualviewRegistrantCallback callback) {
    dualview::registrantCallback = callback;
}

DUALVIEW_API dualview::Registrar* DualviewEngineRegistryGetRegistrar(EngineRegistry* registry,
                                                                     const char* pluginName) {
    if (!registry || !pluginName || qstrcmp(pluginName, dualview::kPluginName) != 0) return nullptr;
    // The returned registrar belongs to the display engine and is destroyed when the display
    // closes.
    return registry->registrar;
}

}
