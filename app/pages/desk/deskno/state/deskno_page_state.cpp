/*
 * Loads the store's desks and area counts, switches the area shown, runs the sort mode, and saves
 * or deletes single desks. The holders reach each other through the scope: a change of area first
 * ends sort mode, then stores the new area, then has the desk list fetch, which reads the area id
 * from there. Answers come later through futures; request counters drop overtaken lists, and busy
 * flags refuse a second delete, sort save or submit while one runs. The page's holders are dropped
 * when the last registered watcher is destroyed.
 */
#include "pages/desk/deskno/state/deskno_page_state.h"

#include "i18n/translations.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/deskno/state/deskno_editor.h"
#include "pages/desk/deskno/state/deskno_reload.h"
#include "provider/app_wide/app_state_providers.h"
#include "router/navigator.h"

#include <QPointer>

#include <set>

namespace kelo {

namespace {

// The screens that keep the page's holders alive. The pointers serve only as keys and are not
// dereferenced, because an entry is erased while its object is already being destroyed.
class DeskNoPageWatchers : public QObject {
public:
    std::set<QObject*> live;
};

const Provider<DeskNoPageWatchers> deskNoPageWatchersProvider{
    "deskNoPageWatchers", [](ProviderScope&) { return std::make_shared<DeskNoPageWatchers>(); }};

}  // namespace

AreaDeskListItem deskNoAllArea(qint64 deskNum) {
    return {.deskNum = deskNum, .floorId = -1, .floorName = -999, .id = -1, .name = t().desk.deskno.manage.allDesks};
}

AreaDeskListItem deskNoUnassignedArea(qint64 deskNum) {
    return {.deskNum = deskNum, .floorId = 0, .floorName = -1, .id = 0, .name = t().desk.common.unassignedArea};
}

Future<bool> StoreDeskNoLs::fetch() {
    const qint64 storeId = deskNoStoreId(scope_);
    if (storeId == 0) return Future<bool>::ready(false);
    // The id is taken at the time of the call, so a change of area must be stored before fetch()
    // is called.
    const qint64 areaId = scope_.read(currentDeskNoAreaProvider)->state().id;
    const quint64 ask = ++asked_;
    Promise<bool> done;
    DeskNoManageApi().deskListGet({.areaId = areaId, .page = 1, .pageSize = 9999, .storeId = storeId})
        .then(this, [this, ask, done](const ApiOutcome<BaseApiModelEx<BrandStoreDeskList>>& r) {
            // An older answer that arrives after a newer request would show another area's desks.
            const auto* a = r.taken();
            const bool ok = a && ask == asked_;
            // An accepted answer without data empties the list, whereas a failed or overtaken one
            // leaves it as it was.
            if (ok) setState(a->data ? a->data->list : QList<BrandStoreDeskListItem>{});
            done.resolve(ok);
        });
    return done.future();
}

Future<bool> StoreDeskNoLs::deleteDesk(qint64 deskId) {
    if (busy_) return Future<bool>::ready(false);
    busy_ = true;
    Promise<bool> done;
    DeskNoManageApi().deskNoBatchDelete(deskId).then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        busy_ = false;
        // A lost answer also gives false, although the lists reload for it too; false therefore
        // does not prove that the desk still exists.
        const bool ok = r.taken() != nullptr;
        // Lost, the desk may be gone: the lists are shown as the store holds them.
        if (r.unknown()) deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
        if (ok || r.unknown()) {
            (void)fetch();
            (void)scope_.read(storeDeskAreaLsProvider)->fetch();
            deskNoReload(scope_, DeskNoList::panelDesks);
        }
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> StoreDeskAreaLs::fetch() {
    const quint64 ask = ++asked_;
    Promise<bool> done;
    DeskNoManageApi().deskAreaListGet(deskNoStoreId(scope_))
        .then(this, [this, ask, done](const ApiOutcome<BaseApiModelEx<DeskAreaList>>& r) {
            const auto* a = r.taken();
            // Unlike in the desk list, an accepted answer without data counts as a failure here,
            // and the areas shown stay.
            const bool ok = a && a->data && ask == asked_;
            if (ok) setState(*a->data);
            done.resolve(ok);
        });
    return done.future();
}

Future<bool> CurrentDeskNoArea::set(const AreaDeskListItem& area) {
    if (area.id == state().id) return Future<bool>::ready(false);
    Promise<bool> done;
    // The old area stays the state until its order has been saved or dropped. Only then is the new
    // one stored, which fetch() needs in order to ask for the right desks. The result is true
    // whether or not that load succeeds, as it is not waited for.
    scope_.read(deskNoSortStatusProvider)->leaveWithoutSave().then(this, [this, area, done](bool) {
        setState(area);
        (void)scope_.read(storeDeskNoLsProvider)->fetch();
        done.resolve(true);
    });
    return done.future();
}

void DeskNoSortStatus::set(bool on) {
    if (on) {
        const auto& desks = scope_.read(storeDeskNoLsProvider)->state();
        if (desks.isEmpty()) {
            if (Navigator* nav = Global::navigator()) nav->showToast(t().desk.deskno.feedback.noDesk);
            if (state()) setState(false);
            return;
        }
        current_.clear();
        current_.reserve(desks.size());
        for (const BrandStoreDeskListItem& desk : desks) current_.append(desk.id);
        // Both lists start out equal, so changed() stays false until a drop moves a desk, and
        // moving it back makes it false again.
        starting_ = current_;
        setState(true);
        return;
    }
    current_.clear();
    starting_.clear();
    setState(false);
}

// Positions outside the list are ignored. With the ids 7, 8, 9, sort(0, 2) takes the last desk to
// the front and gives 9, 7, 8.
void DeskNoSortStatus::sort(int newIndex, int oldIndex) {
    if (oldIndex < 0 || oldIndex >= current_.size() || newIndex < 0 || newIndex >= current_.size()) return;
    if (oldIndex == newIndex) return;
    current_.move(oldIndex, newIndex);
    // The state is only the on/off flag and does not change with a drop, so the listeners are told
    // of the new order directly.
    emit Notifier::changed();
}

Future<bool> DeskNoSortStatus::save(bool isLeave) {
    if (saving_) return Future<bool>::ready(false);
    saving_ = true;
    Promise<bool> done;
    api_.deskNoSortSave(current_).then(this, [this, isLeave, done](const ApiOutcome<BaseApiModel>& r) {
        // Refused and lost answers both end here, with sort mode and the current order kept so
        // that the user can save again.
        if (!r.taken()) {
            saving_ = false;
            // Lost, the order may stand: saving again sets the same.
            if (r.unknown()) deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
            done.resolve(false);
            return;
        }
        // The panel shows the area's desks in this order too.
        deskNoReload(scope_, DeskNoList::panelDesks | DeskNoList::panelAreas);
        // saving_ is cleared only here on success, so a second save is refused until the reload
        // below is over as well.
        auto finish = [this, done] {
            saving_ = false;
            set(false);
            done.resolve(true);
        };
        if (isLeave) {
            finish();
            return;
        }
        // Until this reload answers, the desk list still holds the order from before the save, so
        // sort mode ends after it. It ends even if the reload fails, since the order is already
        // saved.
        scope_.read(storeDeskNoLsProvider)->fetch().then(this, [finish](bool) { finish(); });
    });
    return done.future();
}

Future<bool> DeskNoSortStatus::leaveWithoutSave() {
    if (!state()) return Future<bool>::ready(true);
    if (!changed()) {
        set(false);
        return Future<bool>::ready(true);
    }
    // Without a navigator the question cannot be asked, so the changed order is dropped rather
    // than holding up the caller.
    Navigator* nav = Global::navigator();
    if (!nav) {
        set(false);
        return Future<bool>::ready(true);
    }
    Promise<bool> done;
    nav->showAlert({.title = t().desk.deskno.feedback.saveSortConfirm, .content = {}})
        .then(this, [this, done](DialogResult result) {
            if (result != 1) {
                set(false);
                done.resolve(true);
                return;
            }
            // The result of the save is ignored: a failed save leaves sort mode on, so it is
            // switched off here, and the caller goes on with true either way.
            save(true).then(this, [this, done](bool) {
                set(false);
                done.resolve(true);
            });
        });
    return done.future();
}

DeskNoEditor::DeskNoEditor(ProviderScope& scope) : scope_(scope) { (void)reset(); }

DeskNoSaveReq DeskNoEditor::reset(bool noSet) {
    // Outside the page the area is all desks, without creating the page's holder.
    const CurrentDeskNoArea* area = scope_.peek(currentDeskNoAreaProvider);
    DeskNoSaveReq req = deskNoEditorDefault(area ? area->state().id : -1);
    if (!noSet) {
        draft_ = req;
        setState(req);
    }
    return req;
}

void DeskNoEditor::set(DeskNoSaveReq req) {
    if (req.holdNum && *req.holdNum == 0) req.holdNum.reset();
    // The draft is copied before the request is moved into the state; the other way round it would
    // take a moved-from value.
    draft_ = req;
    setState(std::move(req));
}

// Edits made through draft() bypass setState(), so listeners learn of them when the draft is
// published here.
void DeskNoEditor::forceUpdate() { setState(draft_); }

Future<bool> DeskNoEditor::submit() {
    if (submitting_) return Future<bool>::ready(false);
    // A copy, so that the callbacks judge the desk that was sent even if draft() is edited while
    // the call runs.
    const DeskNoSaveReq req = draft_;
    const auto& fb = t().desk.deskno.feedback;
    switch (deskNoEditorCheck(req)) {
    case DeskNoEditorFault::titleRequired:
        if (Navigator* nav = Global::navigator()) nav->showToast(fb.deskNameRequired);
        return Future<bool>::ready(false);
    case DeskNoEditorFault::holdNumInvalid:
        if (Navigator* nav = Global::navigator()) nav->showToast(fb.holdNumInvalid);
        return Future<bool>::ready(false);
    case DeskNoEditorFault::none:
        break;
    }
    // Set only after the checks, so that a return with a fault does not leave the editor locked.
    submitting_ = true;
    Promise<bool> done;
    DeskNoManageApi().deskNoSave(deskNoEditorBody(req)).then(this, [this, done, req](const ApiOutcome<BaseApiModel>& r) {
        // The editor outlives the page, so the page's lists are looked up with peek() and reload
        // only if they exist.
        auto reloaded = [this] {
            if (StoreDeskNoLs* desks = scope_.peek(storeDeskNoLsProvider)) (void)desks->fetch();
            if (StoreDeskAreaLs* areas = scope_.peek(storeDeskAreaLsProvider)) (void)areas->fetch();
            deskNoReload(scope_, DeskNoList::panelDesks | DeskNoList::panelAreas);
        };
        if (!r.unknown()) {
            submitting_ = false;
            if (r.taken()) reloaded();
            return done.resolve(r.taken() != nullptr);
        }
        // Lost: a desk title is the store's once, so the store's desks say
        // whether a new one stands; an edit stays open to be saved again.
        deskNoTitlesAtStore(scope_).then(this, [this, done, req, reloaded](const std::optional<QHash<QString, qint64>>& titles) {
            // The flag is held through the title lookup as well: a submit repeated before that
            // could add the same new desk twice.
            submitting_ = false;
            deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
            reloaded();
            // id 0 marks a new desk. If its title is found at the store, the lost save counts as
            // done; an edit or a failed lookup gives false.
            const bool stands = req.id == 0 && titles && titles->contains(req.title);
            done.resolve(stands);
        });
    });
    return done.future();
}

// Asks with area -1, so the area shown does not narrow the list. No value means that the read
// failed, while an empty hash means a store without desks; a caller must keep the two apart.
Future<std::optional<QHash<QString, qint64>>> deskNoTitlesAtStore(ProviderScope& scope) {
    return DeskNoManageApi()
        .deskListGet({.areaId = -1, .page = 1, .pageSize = 9999, .storeId = deskNoStoreId(scope)})
        .map([](const ApiOutcome<BaseApiModelEx<BrandStoreDeskList>>& r) -> std::optional<QHash<QString, qint64>> {
            const auto* a = r.taken();
            if (!a) return std::nullopt;
            QHash<QString, qint64> titles;
            for (const BrandStoreDeskListItem& d : a->data.value_or(BrandStoreDeskList{}).list) titles.insert(d.title, d.id);
            return titles;
        });
}

void watchDeskNoPage(ProviderScope& scope, QObject* watcher) {
    if (!watcher) return;
    DeskNoPageWatchers* w = scope.read(deskNoPageWatchersProvider);
    // A screen that registers twice is counted and connected once.
    if (!w->live.insert(watcher).second) return;
    // The scope may be gone before the watcher is, so the callback holds guarded pointers and does
    // nothing once either is null.
    QPointer<ProviderScope> scopeRef(&scope);
    QPointer<DeskNoPageWatchers> self(w);
    QObject::connect(watcher, &QObject::destroyed, w, [scopeRef, self, watcher] {
        if (!self || !scopeRef) return;
        self->live.erase(watcher);
        if (!self->live.empty()) return;
        // The watcher set is dropped last, after the holders it stands for; the next
        // watchDeskNoPage() call starts with a new one.
        for (const ProviderBase* p : std::initializer_list<const ProviderBase*>{
                 &deskNoSortStatusProvider, &storeDeskNoLsProvider, &storeDeskAreaLsProvider,
                 &currentDeskNoAreaProvider, &deskNoPageWatchersProvider})
            scopeRef->invalidate(*p);
    });
}

// Uses peek() so that asking for the count does not create the set.
int deskNoPageWatcherCount(ProviderScope& scope) {
    DeskNoPageWatchers* w = scope.peek(deskNoPageWatchersProvider);
    return w ? int(w->live.size()) : 0;
}

}  // namespace kelo

#include "moc_deskno_page_state.cpp"
