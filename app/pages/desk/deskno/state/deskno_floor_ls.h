#pragma once
// The store's floors as the floor manager edits them, and the floor the area
// manager shows. The floor list lives until sign-out; the openers fetch it
// before showing a dialog over it.
//
//   DeskNoFloorLs* floors = scope.read(deskNoFloorLsProvider);
//   floors->fetch().then(this, [](bool ok) { ... });
#include "pages/desk/api/desk_no_manage_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QList>
#include <QPointer>
#include <QScrollBar>

#include <optional>

namespace kelo {

class DeskNoFloorLs : public StateNotifier<QList<AreaFloorListItem>> {
    Q_OBJECT
public:
    explicit DeskNoFloorLs(ProviderScope& scope) : scope_(scope) {}

    // The signed-in store's floors; true when the back-end answered with code 0
    // (any other answer leaves the list).
    Future<bool> fetch();
    // A new blank row with a negative id of its own, scrolled into view.
    void add();
    // Sets the number (none: the input is empty) of the rows with `id`.
    void edit(qint64 id, std::optional<qint64> name);
    // A saved floor is deleted at the back-end first (the store's areas are
    // reloaded whatever it answers, the panel's tabs and desks once it is
    // gone) and stays when that fails; a new row goes at once. True when the
    // row is gone.
    Future<bool> deleteRow(qint64 id);
    // Drops the rows added and not saved.
    void invalidDataDrop();
    // Checks the rows (toast and false at the first fault), then adds or
    // renumbers every edited row, one call each; true when all succeeded.
    Future<bool> editConfirm();

    // The table's scroll position, handed over when the table is built.
    void setScrollController(QScrollBar* bar) { scroll_ = bar; }
    QScrollBar* scrollController() const { return scroll_; }
    // A confirm is running.
    bool confirming() const { return confirming_; }

private:
    qint64 nextTempId();

    ProviderScope& scope_;
    DeskNoManageApi api_;
    QPointer<QScrollBar> scroll_;
    qint64 lastTempId_ = 0;
    bool confirming_ = false;
};

// The floor chosen in the area manager: the first floor's id when made, -1
// without floors.
class CurrentFloorId : public StateNotifier<qint64> {
    Q_OBJECT
public:
    explicit CurrentFloorId(ProviderScope& scope);
};

inline const Provider<DeskNoFloorLs> deskNoFloorLsProvider{
    "deskNoFloorLsProvider", [](ProviderScope& s) { return std::make_shared<DeskNoFloorLs>(s); }};
inline const Provider<CurrentFloorId> currentFloorIdProvider{
    "currentFloorIdProvider", [](ProviderScope& s) { return std::make_shared<CurrentFloorId>(s); }};

// A temporary id for a row added now: below every earlier one and below 0,
// so rows added within one millisecond stay apart.
qint64 deskNoTempId(qint64& last);

}  // namespace kelo
