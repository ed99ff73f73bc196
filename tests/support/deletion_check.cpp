#include "support/deletion_check.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QPointer>
#include <QScrollBar>

#include <private/qmetaobject_p.h>
#include <private/qobject_p.h>
#include <private/qwidget_p.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kelo::test {
namespace {

enum class Use { focus, press, scroll };

const char* useText(Use use) {
    switch (use) {
    case Use::focus: return "the focused";
    case Use::press: return "the pressed";
    case Use::scroll: return "the scrolled viewport";
    }
    return "";
}

// What runs: a signal's emission or an event's delivery, innermost last.
struct RunContext {
    bool signal = false;
    QPointer<QObject> object;  // null when the object was already going
    const QMetaObject* meta = nullptr;
    int index = 0;  // signal index, or the event's type
    bool tap = false;
    bool deferredDelete = false;
};

struct Watched {
    // Cleared with the widget even when it is deleted with its signals
    // blocked (no destroyed then).
    QPointer<QWidget> alive;
    QMetaObject::Connection gone;
    QString described;  // taken while the widget was whole: its destructor leaves a QWidget
    QHash<const QObject*, QString> above;  // the names of its parents, for the same reason
    int uses = 0;       // a bit per Use
};

// Set to true on a widget shown for one step of a flow (a login card, the
// view a drawer or a page shows for one kind of work, a scanner input that
// lives while a code can be read): when the flow moves on it leaves whole, as
// a route does.
constexpr const char* kStepProperty = "keloStep";

bool isGoing(QWidget* w) {
    const QObjectPrivate* d = QObjectPrivate::get(w);
    return d->wasDeleted || d->isDeletingChildren || d->deleteLaterCalled || QWidgetPrivate::get(w)->data.in_destructor;
}

// The route (a child of the route stack), the step of a flow (a widget
// marked `keloStep`) or the window that shows `w`.
QWidget* pageOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isWindow()) return p;
        if (p->property(kStepProperty).toBool()) return p;
        QWidget* up = p->parentWidget();
        if (up && up->inherits("kelo::KeloRouteStack")) return p;
    }
    return nullptr;
}

QString nameOf(const QObject* o, const QMetaObject* meta) {
    QString out = QString::fromLatin1(meta->className());
    if (!o) return out;
    if (!o->objectName().isEmpty()) out += QStringLiteral(" '") + o->objectName() + u'\'';
    return out;
}

QString describe(QWidget* w) {
    QString out = nameOf(w, w->metaObject());
    const QVariant text = w->property("text");
    if (text.metaType().id() == QMetaType::QString && !text.toString().isEmpty())
        out += QStringLiteral(" \"") + text.toString().left(40) + u'"';
    QStringList path;
    QWidget* page = pageOf(w);
    for (QWidget* p = w->parentWidget(); p && path.size() < 6; p = p->parentWidget()) {
        path.prepend(nameOf(p, p->metaObject()));
        if (p == page) break;
    }
    if (!path.isEmpty()) out += QStringLiteral(" (in ") + path.join(QStringLiteral(" > ")) + u')';
    return out;
}

bool isAncestorOrSelf(const QObject* maybe, const QObject* of) {
    for (const QObject* p = of; p; p = p->parent())
        if (p == maybe) return true;
    return false;
}

QString describeContext(const RunContext& c, QWidget* root) {
    if (c.signal) {
        const QMetaMethod signal = QMetaObjectPrivate::signal(c.meta, c.index);
        const QString emitted = QString::fromLatin1(c.meta->className()) + QStringLiteral("::") +
                                QString::fromLatin1(signal.methodSignature());
        if (!c.object) return QStringLiteral("a slot connected to ") + emitted;
        const QObjectList receivers = QObjectPrivate::get(c.object.data())->receiverList(signal.methodSignature().constData());
        for (QObject* r : receivers)
            if (isAncestorOrSelf(r, root))
                return QStringLiteral("a slot of ") + nameOf(r, r->metaObject()) + QStringLiteral(" connected to ") + emitted;
        QStringList names;
        for (QObject* r : receivers)
            if (names.size() < 4) names.append(nameOf(r, r->metaObject()));
        return QStringLiteral("a slot connected to ") + emitted +
               (names.isEmpty() ? QString() : QStringLiteral(" (receivers: ") + names.join(QStringLiteral(", ")) + u')');
    }
    const QString receiver = nameOf(c.object.data(), c.meta);
    if (c.index == QEvent::MetaCall) return QStringLiteral("a queued call on ") + receiver + QStringLiteral(" (a continuation or an invoked slot)");
    if (c.index == QEvent::Timer) return QStringLiteral("a timer event of ") + receiver;
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(c.index);
    return QStringLiteral("the handler of %1 on ").arg(QString::fromLatin1(type ? type : "an event")) + receiver;
}

class DeletionCheck : public QObject {
public:
    static DeletionCheck& instance() {
        static DeletionCheck* check = new DeletionCheck;  // lives as long as the process
        return *check;
    }

    // The spies are registered once and stay registered until the process
    // ends; ending the check only makes them ignore what follows. Qt reads
    // the registration twice for each emission, without a lock: once to
    // choose the emission with spies, then again to call them. A thread that
    // emits between the two reads while another clears the registration
    // finds none and crashes (the network managers' threads, the database's
    // worker and the parsers emit until the application's very end, which
    // comes after the checked application's destructor). Signals of other
    // threads are never followed: the check is the UI thread's.
    void install() {
        if (installed_) return;
        installed_ = true;
        if (!registered_) {
            registered_ = true;
            uiThread_ = std::this_thread::get_id();
            spies_.signal_begin_callback = &DeletionCheck::signalBegins;
            spies_.signal_end_callback = &DeletionCheck::signalEnds;
            qt_register_signal_spy_callbacks(&spies_);
        }
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
    }
    void uninstall() {
        if (!installed_) return;
        installed_ = false;
        running_.clear();
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);
        const QList<QWidget*> all = watched_.keys();
        for (QWidget* w : all) unwatch(w, Use::focus), unwatch(w, Use::press), unwatch(w, Use::scroll);
    }

    void setActive(bool active) {
        active_ = active;
        reported_.clear();
        if (pressed_) unwatch(pressed_, Use::press);
        pressed_ = nullptr;
    }

    bool notify(QApplication* app, QObject* receiver, QEvent* event) {
        if (!onUiThread() || busy_ || !installed_) return app->QApplication::notify(receiver, event);
        const QEvent::Type type = event->type();
        if (receiver->isWidgetType()) noteInput(static_cast<QWidget*>(receiver), type);
        checkPending();
        RunContext c;
        c.signal = false;
        if (!QObjectPrivate::get(receiver)->wasDeleted) c.object = receiver;
        c.meta = receiver->metaObject();
        c.index = type;
        c.tap = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                type == QEvent::MouseButtonDblClick || type == QEvent::TouchBegin || type == QEvent::TouchEnd;
        c.deferredDelete = type == QEvent::DeferredDelete;
        running_.push_back(std::move(c));
        const bool result = app->QApplication::notify(receiver, event);
        checkPending();
        running_.pop_back();
        return result;
    }

private:
    static void signalBegins(QObject* sender, int index, void**) {
        DeletionCheck& self = instance();
        if (!self.onUiThread() || self.busy_ || !self.installed_) return;
        // Not at a destroyed(): the widget that says it is gone has cleared
        // its guarded pointers already.
        if (index != 0) self.checkPending();
        RunContext c;
        c.signal = true;
        if (index != 0 && !QObjectPrivate::get(sender)->wasDeleted &&
            !(sender->isWidgetType() && QWidgetPrivate::get(static_cast<QWidget*>(sender))->data.in_destructor))
            c.object = sender;
        c.meta = sender->metaObject();
        c.index = index;
        self.running_.push_back(std::move(c));
    }
    static void signalEnds(QObject*, int) {
        DeletionCheck& self = instance();
        if (!self.onUiThread() || self.busy_ || !self.installed_ || self.running_.empty()) return;
        if (self.running_.back().index != 0 || !self.running_.back().signal) self.checkPending();
        self.running_.pop_back();
    }

    void noteInput(QWidget* w, QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            // The press goes first to the widget under the finger, then up
            // to the parent that takes it: the first one is the one pressed.
            if (!pressed_) {
                pressed_ = w;
                watch(w, Use::press);
            }
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            // Let go before the release is handled: what a tap does is the
            // cashier's own doing.
            if (pressed_) unwatch(pressed_, Use::press);
            pressed_ = nullptr;
            break;
        case QEvent::Polish:
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) followScrolling(area);
            break;
        default: break;
        }
    }

    void followScrolling(QAbstractScrollArea* area) {
        if (followed_.value(area)) return;
        followed_.insert(area, area);
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            connect(bar, &QAbstractSlider::valueChanged, this, [this, area = QPointer<QAbstractScrollArea>(area)] {
                if (area) scrolled(area);
            });
        }
        scrolled(area);
    }

    void scrolled(QAbstractScrollArea* area) {
        QWidget* viewport = area->viewport();
        if (!viewport) return;
        const bool away = area->horizontalScrollBar()->value() != area->horizontalScrollBar()->minimum() ||
                          area->verticalScrollBar()->value() != area->verticalScrollBar()->minimum();
        if (away) watch(viewport, Use::scroll);
        else unwatch(viewport, Use::scroll);
    }

    void focusMoved(QWidget* old, QWidget* now) {
        if (old && watched_.contains(old)) {
            // A focused widget being deleted gives up the focus in its
            // destructor, before it says it is destroyed.
            if (QWidgetPrivate::get(old)->data.in_destructor || QObjectPrivate::get(old)->wasDeleted) gone(old);
            unwatch(old, Use::focus);
        }
        if (now) watch(now, Use::focus);
    }

    void watch(QWidget* w, Use use) {
        auto it = watched_.find(w);
        if (it != watched_.end() && !it->alive) {
            reported_.remove(w);
            watched_.erase(it);
            it = watched_.end();
        }
        if (it == watched_.end()) {
            Watched entry;
            entry.alive = w;
            entry.described = describe(w);
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) entry.above.insert(p, nameOf(p, p->metaObject()));
            entry.gone = connect(w, &QObject::destroyed, this, [this](QObject* o) { gone(static_cast<QWidget*>(o)); });
            it = watched_.insert(w, entry);
        }
        it->uses |= 1 << int(use);
    }
    void unwatch(QWidget* w, Use use) {
        auto it = watched_.find(w);
        if (it == watched_.end()) return;
        it->uses &= ~(1 << int(use));
        if (it->uses != 0) return;
        disconnect(it->gone);
        watched_.erase(it);
    }

    // A watched widget in its destructor.
    void gone(QWidget* w) {
        auto it = watched_.find(w);
        if (it == watched_.end()) return;
        const Watched entry = *it;
        disconnect(it->gone);
        watched_.erase(it);
        if (w == pressed_) pressed_ = nullptr;
        const bool wasReported = reported_.remove(w);
        // A deferred delete was judged when deleteLater was called.
        for (const RunContext& c : running_)
            if (c.deferredDelete) return;
        // The emission that tells of the deletion (destroyed, focusChanged)
        // is not what deleted it.
        if (!wasReported && !running_.empty()) judge(w, entry, running_.size() - 1);
    }

    // Widgets handed to deleteLater since the last look (or one of their
    // parents), judged against what ran: `within` contexts of running_.
    void checkPending() {
        if (!active_ || watched_.isEmpty()) return;
        for (auto it = watched_.cbegin(); it != watched_.cend(); ++it) {
            // One deleted with its signals blocked stays until its address
            // is watched again.
            if (!it->alive) continue;
            QWidget* w = it.key();
            if (reported_.contains(w)) continue;
            bool later = false;
            for (QWidget* p = w; p; p = p->parentWidget()) {
                if (QObjectPrivate::get(p)->deleteLaterCalled) {
                    later = true;
                    break;
                }
                if (p->isWindow()) break;
            }
            if (later && judge(w, *it, running_.size())) reported_.insert(w);
            else if (later) reported_.insert(w);  // judged once: not a fault
        }
    }

    // Fails the test when deleting `w` now loses what the cashier does.
    bool judge(QWidget* w, const Watched& entry, size_t within) {
        if (!active_ || within == 0 || entry.uses == 0) return false;  // the test's own code
        QWidget* page = pageOf(w);
        if (!page) return false;
        QWidget* root = nullptr;
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (isGoing(p)) root = p;
            if (p == page) break;
        }
        if (!root || root == page || isGoing(page)) return false;  // a route or a window leaving
        if (!page->isVisible()) return false;
        bool tapped = false;
        for (size_t i = 0; i < within; ++i) tapped = tapped || running_[i].tap;
        int uses = entry.uses;
        if (tapped) uses &= 1 << int(Use::press);
        if (uses == 0) return false;
        const Use use = (uses & (1 << int(Use::press))) ? Use::press : (uses & (1 << int(Use::focus))) ? Use::focus : Use::scroll;
        busy_ = true;
        QString by = describeContext(running_[within - 1], root);
        QStringList outer;
        for (size_t i = within - 1; i-- > 0 && outer.size() < 3;) outer.append(describeContext(running_[i], root));
        if (!outer.isEmpty()) by += QStringLiteral(", within ") + outer.join(QStringLiteral(", within "));
        const QString message =
            QStringLiteral("deletion check: %1 %2 was deleted while its page %3 is shown (deleted with %4), by %5")
                .arg(QString::fromLatin1(useText(use)), entry.described, nameOf(page, page->metaObject()),
                     root == w ? QStringLiteral("itself") : entry.above.value(root, nameOf(root, root->metaObject())), by);
        busy_ = false;
        ADD_FAILURE() << message.toStdString();
        return true;
    }

    // Compared with no object of the application: other threads ask it
    // while the application goes.
    bool onUiThread() const { return registered_ && std::this_thread::get_id() == uiThread_; }

    QSignalSpyCallbackSet spies_{};
    bool registered_ = false;
    std::thread::id uiThread_;
    bool installed_ = false;
    bool active_ = false;
    bool busy_ = false;
    std::vector<RunContext> running_;
    QHash<QWidget*, Watched> watched_;
    QSet<QWidget*> reported_;
    QHash<QObject*, QPointer<QObject>> followed_;
    QPointer<QWidget> pressed_;
};

}  // namespace

CheckedApplication::CheckedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    DeletionCheck::instance().install();
}

CheckedApplication::~CheckedApplication() { DeletionCheck::instance().uninstall(); }

bool CheckedApplication::notify(QObject* receiver, QEvent* event) {
    return DeletionCheck::instance().notify(this, receiver, event);
}

void setDeletionCheckActive(bool active) { DeletionCheck::instance().setActive(active); }

void endDeletionCheck() { DeletionCheck::instance().uninstall(); }

void startDeletionCheck() { DeletionCheck::instance().install(); }

}  // namespace kelo::test
