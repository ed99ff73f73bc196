#pragma once
// The single receiver of desk push events on a terminal. In desk mode it
// reloads the panel's desk list for most events and, when the event concerns
// the desk served on a registered page (desk detail, order discounts, the
// menu adding dishes, settlement), reloads that desk's detail and shows a
// notice whose OK closes what is no longer valid.
//
// Own changes: an operation that changes a desk marks it first
// (selfStatusChangeMark), and the event it causes on that desk is not
// echoed for 3 s ("selfPayed" 5 s). Marks are kept per desk, so another
// terminal's change of another desk is never swallowed by this terminal's
// mark.
//
// The push client's desk slot is set when the updater is created, through a
// guarded pointer: a call after the updater is gone does nothing.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace kelo {

class SettleCartType;

// What the updater reaches outside the desk console; tests replace it.
struct DeskStatusUpdaterHooks {
    // The id of the desk in service, 0 when none.
    Seam<qint64(), "DeskStatusUpdaterHooks.deskInServiceId", "pages/desk"> deskInServiceId;
    // Reloads the detail of the desk in service.
    Seam<void(), "DeskStatusUpdaterHooks.reloadDeskDetail", "pages/desk"> reloadDeskDetail;
    // Runs fn after ms on the UI thread while receiver lives.
    Seam<void(int ms, QObject* receiver, std::function<void()> fn), "DeskStatusUpdaterHooks.after", "pages/desk"> after;
};

// The default reads the desk in service from its holder and reloads the
// desk detail holder.
DeskStatusUpdaterHooks defaultDeskStatusUpdaterHooks(ProviderScope& scope);

inline const Provider<DeskStatusUpdaterHooks> deskStatusUpdaterHooksProvider{
    "deskStatusUpdaterHooks",
    [](ProviderScope& s) { return std::make_shared<DeskStatusUpdaterHooks>(defaultDeskStatusUpdaterHooks(s)); },
    ProviderLife::process};

// The self-change flags: one per suppressing mark and desk, raised while an
// event of this terminal's own change of that desk may still arrive.
class DeskStatusSelfChange {
public:
    void set(const QString& mark, qint64 deskId, bool raised) { flags_[{mark, deskId}] = raised; }
    bool isSet(const QString& mark, qint64 deskId) const {
        auto it = flags_.find({mark, deskId});
        return it != flags_.end() && it->second;
    }

private:
    std::map<std::pair<QString, qint64>, bool> flags_;
};

class DeskStatusUpdater : public QObject {
    Q_OBJECT
public:
    // The ten marks that suppress an event type, and the two that suppress nothing.
    static const QStringList& suppressingMarks();
    // The mark that suppresses `type`, empty for types no mark suppresses.
    static QString markFor(qint64 type);

    explicit DeskStatusUpdater(ProviderScope& scope);

    // 2 is desk mode; follows the terminal's cart type.
    qint64 cartType() const { return cartType_; }
    void setCartType(qint64 type) { cartType_ = type; }
    // Takes the cart type from the scope's SettleCartType and follows its
    // changes, also when a new one was built for another store.
    void followCartType();

    // The desk-related page that registered last, and its route.
    QPointer<QObject> pageContext;
    QString pageRoute;
    void registerPage(QObject* context, const QString& route) {
        pageContext = context;
        pageRoute = route;
    }

    // Handles one desk event; true when it got past the mode and mark checks.
    Future<bool> deskStatusChange(qint64 deskId, qint64 type);
    // Records this terminal's own change of `deskId` (the desk in service
    // when absent). Unknown marks are ignored.
    void selfStatusChangeMark(const QString& mark, std::optional<qint64> deskId = std::nullopt);
    bool isMarked(const QString& mark, qint64 deskId) const;

private:
    void afterMs(int ms, std::function<void()> fn);
    bool handle(qint64 deskId, qint64 type);
    void handleOnceNoDialog(qint64 deskId, qint64 type, Promise<bool> done, bool looked);
    void notice(qint64 type, const QString& tip);
    void reloadDetail();

    ProviderScope& scope_;
    qint64 cartType_ = 0;
    QPointer<SettleCartType> followed_;
    DeskStatusSelfChange selfChange_;
};

// The updater of the process; reading it installs the push client's desk slot.
extern const Provider<DeskStatusUpdater> deskStatusUpdater;

}  // namespace kelo
