#pragma once
// The desk-number page's state: the area shown, its desks, the areas with
// their desk counts and the sort mode. They live in the root scope, so the
// page's dialogs reach them with ProviderScope::of(this)->read(...):
//
//   auto* desks = scope->read(storeDeskNoLsProvider);
//   (void)desks->fetch();                                   // the shown area's desks
//   (void)scope->read(storeDeskAreaLsProvider)->fetch();    // the area counts
//
// They last while someone watches them: the page calls watchDeskNoPage(scope,
// this), and so does any other screen that reads them (the finance report's
// desk list); with the last watcher gone they are dropped and the next visit
// starts from the all-desks area. Outside the page the area is all desks, so
// StoreDeskNoLs::fetch loads every desk of the store.
#include "pages/desk/api/desk_no_manage_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QHash>
#include <QList>

#include <optional>

namespace kelo {

// The two pseudo-areas of the area column: all desks (-1) and unassigned (0).
AreaDeskListItem deskNoAllArea(qint64 deskNum = 0);
AreaDeskListItem deskNoUnassignedArea(qint64 deskNum = 0);

class StoreDeskNoLs : public StateNotifier<QList<BrandStoreDeskListItem>> {
    Q_OBJECT
public:
    explicit StoreDeskNoLs(ProviderScope& scope) : scope_(scope) {}
    // The desks of the current area, page 1 of 9999. Nothing is asked without
    // a signed-in store; a failed answer keeps the list. Of overlapping loads
    // the newest answer wins. True when the list was replaced.
    Future<bool> fetch();
    // Deletes one desk (one at a time: a second call while one runs gives
    // false at once). On success the desks, the area counts and the panel's
    // desks reload; the caller closes its editor.
    Future<bool> deleteDesk(qint64 deskId);
    bool deleting() const { return busy_; }

private:
    ProviderScope& scope_;
    bool busy_ = false;
    quint64 asked_ = 0;
};

class StoreDeskAreaLs : public StateNotifier<DeskAreaList> {
    Q_OBJECT
public:
    explicit StoreDeskAreaLs(ProviderScope& scope) : scope_(scope) {}
    // The areas and counts; asked also without a signed-in store. The newest
    // answer wins; a failed one keeps the list.
    Future<bool> fetch();

private:
    ProviderScope& scope_;
    quint64 asked_ = 0;
};

class CurrentDeskNoArea : public StateNotifier<AreaDeskListItem> {
    Q_OBJECT
public:
    explicit CurrentDeskNoArea(ProviderScope& scope) : StateNotifier(deskNoAllArea()), scope_(scope) {}
    // Shows another area: a changed order of the area left is offered for
    // saving first, then its desks load. The same area again does nothing.
    // True when the area changed.
    Future<bool> set(const AreaDeskListItem& area);
    // Replaces the area shown in place (a renamed or moved area) without
    // leaving sort mode or reloading.
    void replace(const AreaDeskListItem& area) { setState(area); }

private:
    ProviderScope& scope_;
};

class DeskNoSortStatus : public StateNotifier<bool> {
    Q_OBJECT
public:
    explicit DeskNoSortStatus(ProviderScope& scope) : StateNotifier(false), scope_(scope) {}
    // true: the shown desks' order becomes both the current and the starting
    // order ("No tables yet" and no sort mode without desks); false: both
    // are emptied.
    void set(bool on);
    // The drop of the grid: the desk at `oldIndex` moves to `newIndex`.
    void sort(int newIndex, int oldIndex);
    // Sends the current order. On success the desks reload (not when
    // leaving), then sort mode ends; and the panel's desks and areas reload.
    // A failure stays in sort mode.
    Future<bool> save(bool isLeave = false);
    // Before the area changes or the page closes: a changed order asks
    // "Save table order for this area?" (1 saves without reloading); sort
    // mode ends in every case. Resolves once that is done.
    Future<bool> leaveWithoutSave();

    const QList<qint64>& current() const { return current_; }
    const QList<qint64>& starting() const { return starting_; }
    bool changed() const { return current_ != starting_; }
    bool saving() const { return saving_; }

private:
    ProviderScope& scope_;
    DeskNoManageApi api_;
    QList<qint64> current_;
    QList<qint64> starting_;
    bool saving_ = false;
};

// The desk editor's request, kept for the life of the process: "add" starts
// from reset(), "edit" from set() with the tapped desk. The dialog edits
// draft() in place; forceUpdate() republishes it.
class DeskNoEditor : public StateNotifier<DeskNoSaveReq> {
    Q_OBJECT
public:
    explicit DeskNoEditor(ProviderScope& scope);
    // A new desk in the area shown; made the state unless `noSet`.
    DeskNoSaveReq reset(bool noSet = false);
    // The desk to edit; capacity 0 shows as none.
    void set(DeskNoSaveReq req);
    DeskNoSaveReq& draft() { return draft_; }
    void forceUpdate();
    // Checks (a toast names the fault) and saves; on success the page's
    // desks and areas and the panel's desks and areas reload. True when saved.
    Future<bool> submit();
    bool submitting() const { return submitting_; }

private:
    ProviderScope& scope_;
    DeskNoSaveReq draft_;
    bool submitting_ = false;
};

inline const Provider<StoreDeskNoLs> storeDeskNoLsProvider{
    "storeDeskNoLs", [](ProviderScope& s) { return std::make_shared<StoreDeskNoLs>(s); }};
inline const Provider<StoreDeskAreaLs> storeDeskAreaLsProvider{
    "storeDeskAreaLs", [](ProviderScope& s) { return std::make_shared<StoreDeskAreaLs>(s); }};
inline const Provider<CurrentDeskNoArea> currentDeskNoAreaProvider{
    "currentDeskNoArea", [](ProviderScope& s) { return std::make_shared<CurrentDeskNoArea>(s); }};
inline const Provider<DeskNoSortStatus> deskNoSortStatusProvider{
    "deskNoSortStatus", [](ProviderScope& s) { return std::make_shared<DeskNoSortStatus>(s); }};

inline const Provider<DeskNoEditor> deskNoEditorProvider{
    "deskNoEditor", [](ProviderScope& s) { return std::make_shared<DeskNoEditor>(s); }, ProviderLife::process};

// Counts `watcher` among those of the four holders until it is destroyed;
// they go with the last one.
// The store's desk titles with their ids, read from its whole desk list;
// nothing when the read fails.
Future<std::optional<QHash<QString, qint64>>> deskNoTitlesAtStore(ProviderScope& scope);

void watchDeskNoPage(ProviderScope& scope, QObject* watcher);
int deskNoPageWatcherCount(ProviderScope& scope);

}  // namespace kelo
