/*
 * Keeps one list of area rows per floor in data_ and publishes the shown floor's list as the
 * state. Changes take a copy from itemsOf and hand it back through publish, so both stay in step.
 * Deleting or pinning a saved row waits for the back-end, while new rows change here at once.
 * editConfirm checks the names, has numberSavedAreas look up adds whose answer was lost, then lets
 * sendPending send the rows marked edit. sendPending calls numberSavedAreas again after a failed
 * or lost answer, and lostAdds_ links the two steps.
 */
#include "pages/desk/deskno/state/deskno_area_manage.h"

#include "i18n/translations.h"
#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/deskno/state/deskno_reload.h"
#include "pages/desk/texts/desk_i18n.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo {

QVariantMap DeskAreaManageItem::toJson() const {
    return {{u"name"_s, name}, {u"deskNum"_s, deskNum}, {u"id"_s, id}};
}

DeskAreaManageRepository::DeskAreaManageRepository(ProviderScope& scope) : scope_(scope) {
    const QList<AreaFloorListItem>& floors = scope_.read(deskNoFloorLsProvider)->state();
    // Without floors there is nothing to show: data_ stays empty and the shown floor stays -1.
    if (floors.isEmpty()) return;
    storeId_ = deskNoStoreId(scope_);
    data_ = areaManageDataGet();
    shown_ = floors.first().id;
    if (DeskAreaManager* m = managerOf(shown_)) setState(m->items);
}

QList<DeskAreaManager> DeskAreaManageRepository::areaManageDataGet() const {
    QList<DeskAreaManager> out;
    for (const AreaFloorListItem& f : scope_.read(deskNoFloorLsProvider)->state()) out.append(DeskAreaManager{f.id, {}});
    for (const AreaDeskListItem& a : scope_.read(storeDeskAreaLsProvider)->state().areaDeskList) {
        auto it = std::find_if(out.begin(), out.end(), [&](const DeskAreaManager& m) { return m.id == a.floorId; });
        // An area on a floor the list lacks still gets a manager: floors 1 and 2 with areas on 2
        // and 5 give managers 1 (empty), 2 and 5.
        if (it == out.end()) it = out.insert(out.end(), {a.floorId, {}});
        it->items.append({.id = a.id, .name = a.name, .deskNum = a.deskNum});
    }
    return out;
}

// The pointer leads into data_, so it holds only until data_ next grows. Null means the floor has
// no manager yet.
DeskAreaManager* DeskAreaManageRepository::managerOf(qint64 floorId) {
    for (DeskAreaManager& m : data_)
        if (m.id == floorId) return &m;
    return nullptr;
}

void DeskAreaManageRepository::publish(qint64 floorId, QList<DeskAreaManageItem> rows) {
    DeskAreaManager* m = managerOf(floorId);
    if (!m) m = &*data_.insert(data_.end(), {floorId, {}});
    // Copied, not moved, since the same rows may still go to the state below.
    m->items = rows;
    // A floor left while its call ran keeps the change without showing it.
    if (floorId == shown_) setState(std::move(rows));
}

void DeskAreaManageRepository::add(qint64 floorId) {
    QList<DeskAreaManageItem> rows = itemsOf(floorId);
    // The id is negative, and lastTempId_ keeps two adds within one millisecond apart. With edit
    // set, sendPending picks the row up, but editConfirm refuses it until it has a name.
    rows.append({.id = deskNoTempId(lastTempId_), .edit = true});
    publish(floorId, rows);
    deskNoScrollOneRow(scroll_);
}

QList<DeskAreaManageItem> DeskAreaManageRepository::itemsOf(qint64 floorId) {
    DeskAreaManager* m = managerOf(floorId);
    return m ? m->items : QList<DeskAreaManageItem>();
}

// A floor without a manager shows an empty list; publish makes its manager when the first row is
// added.
void DeskAreaManageRepository::set(qint64 floorId) {
    shown_ = floorId;
    scope_.read(currentFloorIdProvider)->setState(floorId);
    setState(itemsOf(floorId));
}

// Only marks the row as pending; nothing is sent before editConfirm. An id that no row holds
// changes nothing.
void DeskAreaManageRepository::edit(qint64 floorId, qint64 id, const QString& name) {
    QList<DeskAreaManageItem> rows = itemsOf(floorId);
    for (DeskAreaManageItem& row : rows)
        if (row.id == id) {
            row.name = name;
            row.edit = true;
        }
    publish(floorId, rows);
}

Future<bool> DeskAreaManageRepository::deleteRow(qint64 floorId, qint64 id) {
    // Reads the rows when it runs, not when it is made, so changes made while the call was under
    // way survive the removal.
    auto drop = [this, floorId, id] {
        QList<DeskAreaManageItem> rows = itemsOf(floorId);
        rows.removeIf([id](const DeskAreaManageItem& r) { return r.id == id; });
        publish(floorId, rows);
    };
    // A row that was never saved exists only here, so no call is needed.
    if (id <= 0) {
        drop();
        return Future<bool>::ready(true);
    }
    Promise<bool> done;
    api_.deskAreaDelete(id, storeId_).then(this, [this, done, drop](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = deskNoSucceeded(r);
        if (r.unknown()) {
            // The area may be gone: the areas are shown as the store holds them.
            deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
            deskNoReload(scope_, DeskNoList::pageAreas);
        }
        if (ok) {
            drop();
            deskNoReload(scope_, DeskNoList::pageAreas);
        }
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> DeskAreaManageRepository::setTop(qint64 floorId, qint64 id, int index) {
    auto pin = [this, floorId, id, index] {
        // The index is only a hint. If row 7 was tapped at index 2 but now stands at 3, the id
        // does not match and the search below finds it.
        QList<DeskAreaManageItem> rows = itemsOf(floorId);
        // The row may have moved while the call ran; it is found by its id then.
        int at = index >= 0 && index < rows.size() && rows[index].id == id ? index : -1;
        for (int i = 0; i < rows.size() && at < 0; ++i)
            if (rows[i].id == id) at = i;
        // The row was deleted while the call ran, so there is nothing left to move.
        if (at < 0) return false;
        DeskAreaManageItem row = rows.takeAt(at);
        // For a new row this flag is what sendPending passes on as the pin. Other rows keep
        // theirs.
        row.top = true;
        rows.insert(0, row);
        publish(floorId, rows);
        return true;
    };
    if (id <= 0) return Future<bool>::ready(pin());
    Promise<bool> done;
    api_.deskAreaTop(id, storeId_).then(this, [this, done, pin](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = deskNoSucceeded(r);
        if (r.unknown()) {
            deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
            deskNoReload(scope_, DeskNoList::pageAreas);
        }
        if (ok) {
            // The result is ignored: the back-end has pinned the area even if its row is gone
            // here.
            pin();
            deskNoReload(scope_, DeskNoList::pageAreas);
        }
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> DeskAreaManageRepository::numberSavedAreas() {
    // A new row needs an id when its add succeeded (edit is cleared) or its answer was lost. A new
    // row still pending for another reason is left alone.
    auto unnumbered = [this](const DeskAreaManageItem& r) {
        return r.id < 0 && (!r.edit.value_or(false) || lostAdds_.contains(r.id));
    };
    const bool any = std::any_of(data_.cbegin(), data_.cend(), [&](const DeskAreaManager& m) {
        return std::any_of(m.items.cbegin(), m.items.cend(), unnumbered);
    });
    if (!any) {
        // Ids may remain here whose rows were deleted meanwhile; with no row left to match they
        // are dropped.
        lostAdds_.clear();
        return Future<bool>::ready(true);
    }
    Promise<bool> done;
    api_.deskAreaListGet(storeId_).then(this, [this, done, unnumbered](const auto& r) {
        const auto* a = r.taken();
        // Without a list nothing is changed, so lostAdds_ still makes the next confirm read first.
        if (!a || !a->data) {
            if (!lostAdds_.isEmpty()) deskNoToast(t().desk.deskno.feedback.areaAddUnread);
            return done.resolve(false);
        }
        // Names repeat, so a saved area takes the first area of its floor
        // with its name that no row holds yet: the existing ones already hold
        // theirs, what is left was just added.
        QSet<qint64> held;
        // Ids of all floors are collected before any matching. If a row holds "Hall" with id 5 and
        // the store also has "Hall" with id 9 on that floor, a new "Hall" row can only take 9.
        for (const DeskAreaManager& m : std::as_const(data_))
            for (const DeskAreaManageItem& row : m.items)
                if (row.id > 0) held.insert(row.id);
        QStringList foundLost;
        int lostLeft = 0;
        for (DeskAreaManager& m : data_) {
            QList<DeskAreaManageItem> rows = m.items;
            bool changed = false;
            for (DeskAreaManageItem& row : rows) {
                if (!unnumbered(row)) continue;
                // Must be read before the row takes its saved id, because lostAdds_ knows it by
                // its negative one.
                const bool lost = lostAdds_.contains(row.id);
                if (lost) ++lostLeft;
                for (const AreaDeskListItem& saved : a->data->areaDeskList) {
                    if (saved.id <= 0 || saved.floorId != m.id || held.contains(saved.id)) continue;
                    if (saved.name.trimmed() != row.name.trimmed()) continue;
                    row.id = saved.id;
                    row.edit = false;
                    // Marked as taken at once, so that a second new row of the same name takes the
                    // next area and not this one.
                    held.insert(saved.id);
                    changed = true;
                    if (lost) {
                        foundLost << row.name;
                        --lostLeft;
                    }
                    break;
                }
            }
            // The floor already has its manager, so publish does not grow data_ and the loop's
            // reference stays valid.
            if (changed) publish(m.id, rows);
        }
        // Cleared only after the loop, since unnumbered looks rows up in it.
        lostAdds_.clear();
        // Not there: not made, and sent with the next save.
        if (lostLeft > 0) deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
        // One of them there may have been added at another terminal: the
        // cashier is told, and it is not added again.
        for (const QString& name : std::as_const(foundLost))
            showDeskOutcomeUnknown(u"desk.detail.feedback.outcomeUnknownTitle"_s, u"desk.deskno.feedback.areaAddUnknown"_s,
                                   {{u"name"_s, name}});
        done.resolve(true);
    });
    return done.future();
}

Future<bool> DeskAreaManageRepository::editConfirm() {
    // A second confirm during the first would send the same pending rows again, so it is refused.
    if (confirming_) return Future<bool>::ready(false);
    // Floors that are not shown are checked too, because their rows are sent as well.
    for (const DeskAreaManager& m : data_)
        for (const DeskAreaManageItem& row : m.items)
            if (row.name.isEmpty()) {
                deskNoToast(t().desk.deskno.feedback.areaNameRequired);
                return Future<bool>::ready(false);
            }
    if (lostAdds_.isEmpty()) return sendPending();
    // An add whose answer was lost is read back before anything is sent:
    // sent again, it would make a second area of that name.
    confirming_ = true;
    Promise<bool> done;
    numberSavedAreas().then(this, [this, done](bool read) {
        // Released here because sendPending sets the flag again for its own calls. Lost adds found
        // by the read now have edit false and are skipped; those not found still have it and are
        // sent.
        confirming_ = false;
        if (!read) return done.resolve(false);
        sendPending().then(this, [done](bool ok) { done.resolve(ok); });
    });
    return done.future();
}

Future<bool> DeskAreaManageRepository::sendPending() {
    // Floor and id of each row sent, in the order of reqs and calls, so that answer k belongs to
    // sent[k].
    struct Sent {
        qint64 floorId;
        qint64 id;
    };
    QList<Sent> sent;
    QList<AreaEditReq> reqs;
    for (const DeskAreaManager& m : data_)
        for (const DeskAreaManageItem& row : m.items) {
            if (!row.edit.value_or(false)) continue;
            sent.append({m.id, row.id});
            // The temporary id stays here: an add goes out with -1 and carries the pin. A saved
            // row carries none, as setTop has already sent it.
            if (row.id < 0)
                reqs.append({.floorId = m.id, .id = -1, .name = row.name, .storeId = storeId_, .top = row.top.value_or(false)});
            else
                reqs.append({.floorId = m.id, .id = row.id, .name = row.name, .storeId = storeId_});
        }
    QList<DeskNoManageApi::Envelope> calls;
    for (const AreaEditReq& req : reqs) calls << (req.id < 0 ? api_.deskAreaAdd(req) : api_.deskAreaEdit(req));
    confirming_ = true;
    Promise<bool> done;
    deskNoAwaitAll(calls).then(this, [this, done, sent](const QList<ApiOutcome<BaseApiModel>>& answers) {
        confirming_ = false;
        // A row whose own call succeeded is saved: the next confirm does not
        // send it again (an added area would be added twice). One whose
        // answer was lost is read back first.
        for (int k = 0; k < sent.size() && k < answers.size(); ++k) {
            // Only adds are remembered as lost, since repeating one could create a second area.
            if (answers[k].unknown() && sent[k].id < 0) lostAdds_.insert(sent[k].id);
            if (!deskNoSucceeded(answers[k])) continue;
            // Rows are fetched afresh and matched by id, as they may have moved or been deleted
            // during the calls.
            QList<DeskAreaManageItem> rows = itemsOf(sent[k].floorId);
            for (DeskAreaManageItem& row : rows)
                if (row.id == sent[k].id) row.edit = false;
            publish(sent[k].floorId, rows);
        }
        const QString failed = deskNoFailureText(answers);
        if (!failed.isEmpty() || deskNoAnyUnknown(answers)) {
            if (!failed.isEmpty()) deskNoToast(failed);
            // A lost rename sets the same again when saved once more; the
            // page's areas show what the store holds meanwhile.
            if (deskNoAnyUnknown(answers) && lostAdds_.isEmpty()) deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
            deskNoReload(scope_, DeskNoList::pageAreas);
            // The answer is false whatever the read finds, because at least one row failed or is
            // uncertain. The read only gives saved rows their ids before the next attempt.
            numberSavedAreas().then(this, [done](bool) { done.resolve(false); });
            return;
        }
        // With no pending row there is no answer to report, so the confirm succeeds without a
        // toast.
        if (!answers.isEmpty()) deskNoToast(t().desk.deskno.feedback.success);
        done.resolve(true);
    });
    return done.future();
}

}  // namespace kelo

#include "moc_deskno_area_manage.cpp"
