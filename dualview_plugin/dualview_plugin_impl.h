/*
 * Declares the plugin object with the state that spans turns of the event loop: what the
 * application asked for, which window and engine exist now, and which replies are still owed.
 * Screen signals, the timer and D-Bus change it between calls, so an open display is replaced
 * through syncDisplay() and closeDisplay(), which keep these fields in step.
 */
#pragma once
// The plugin object: the channels, the forwarding with its pending replies,
// the display window and the display engine (see dualview_plugin.h).
#include "dualview_plugin.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

class QScreen;

namespace dualview {

class DisplayWindow;

class DualviewPlugin : public QObject {
    Q_OBJECT
public:
    DualviewPlugin(Registrar* registrar, Messenger* mainMessenger);
    ~DualviewPlugin() override;

private:
    // Held jointly by pending_ and the functions given to the receiver, so a late answer finds an
    // empty result rather than a freed object.
    struct PendingReply {
        std::optional<MethodReply> result;  // empty once answered
        std::chrono::steady_clock::time_point deadline;
    };
    // Members are destroyed in reverse order: the registrar and its plugins before the messenger
    // they may use.
    struct DisplayEngine {
        std::unique_ptr<Messenger> messenger;
        std::unique_ptr<Registrar> registrar;
    };

    void handleMainCall(const MethodCall& call, const MethodReply& reply);
    void handleSubCall(quint64 generation, const MethodCall& call, const MethodReply& reply);
    void forwardCall(Messenger* target, const QString& channel, const MethodCall& call, const MethodReply& reply);
    void sweepPendingReplies();
    QVariantMap buildStatus() const;
    void sendStatus();

    QString mainScreenName() const;
    QScreen* selectScreen(const QString& mainName) const;
    void queueSync();
    QString syncDisplay();
    QString createDisplay(QScreen* target);
    void closeDisplay();
    void watchScreen(QScreen* screen);
    void watchMainWindow();

private slots:
    // Must remain a slot: the D-Bus connection finds it by its signature text.
    void onPrepareForSleep(bool sleeping);

private:
    Registrar* registrar_;
    QPointer<Messenger> main_;
    QTimer replyTimer_;  // "timer 1": runs only while replies are pending
    QPointer<DisplayWindow> display_;
    bool enabled_ = false;
    bool ready_ = false;
    bool syncPosted_ = false;
    bool resumed_ = false;
    bool listening_ = false;
    QString mainMonitorName_;
    QString displayMonitorName_;
    std::unique_ptr<DisplayEngine> engine_;
    // Raised on building and on closing: a display built as 1 closes at 2, and the next becomes 3
    // at the earliest.
    quint64 generation_ = 0;
    quint64 lastReplyId_ = 0;
    std::map<quint64, std::shared_ptr<PendingReply>> pending_;
    bool mainWindowWatched_ = false;
};

}  // namespace dualview
