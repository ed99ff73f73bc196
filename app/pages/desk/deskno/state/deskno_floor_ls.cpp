#include "pages/desk/deskno/state/deskno_floor_ls.h"

#include "i18n/translations.h"
#include "pages/desk/deskno/state/deskno_floors.h"
#include "pages/desk/deskno/state/deskno_reload.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace kelo {

qint64 deskNoTempId(qint64& last) {
    qint64 id = -QDateTime::currentMSecsSinceEpoch();
    if (last < 0 && id >= last) id = last - 1;
    last = id;
    return id;
}

qint64 DeskNoFloorLs::nextTempId() { return deskNoTempId(lastTempId_); }

Future<bool> DeskNoFloorLs::fetch() {
    Promise<bool> done;
    api_.deskFloorListGet(deskNoStoreId(scope_)).then(this, [this, done](const auto& r) {
        const auto* a = r.taken();
        if (a) setState(a->data ? a->data->list : QList<AreaFloorListItem>());
        done.resolve(a != nullptr);
    });
    return done.future();
}

void DeskNoFloorLs::add() {
    QList<AreaFloorListItem> rows = state();
    AreaFloorListItem row;
    row.id = nextTempId();
    row.edit = true;
    rows.append(row);
    setState(rows);
    deskNoScrollOneRow(scroll_);
}

void DeskNoFloorLs::edit(qint64 id, std::optional<qint64> name) {
    QList<AreaFloorListItem> rows = state();
    for (AreaFloorListItem& row : rows)
        if (row.id == id) {
            row.name = name;
            row.edit = true;
        }
    setState(rows);
}

Future<bool> DeskNoFloorLs::deleteRow(qint64 id) {
    auto drop = [this, id] {
        QList<AreaFloorListItem> rows = state();
        rows.removeIf([id](const AreaFloorListItem& r) { return r.id == id; });
        setState(rows);
    };
    if (id < 0) {
        drop();
        return Future<bool>::ready(true);
    }
    Promise<bool> done;
    api_.deskFloorDelete(deskNoStoreId(scope_), id).then(this, [this, done, drop](const ApiOutcome<BaseApiModel>& r) {
        // The floor's areas went with it, or the list may have changed meanwhile.
        deskNoReload(scope_, DeskNoList::pageAreas);
        if (r.unknown()) {
            // The floor may be gone: the floors are shown as the store holds them.
            deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
            (void)fetch();
            deskNoReload(scope_, DeskNoList::panelDesks | DeskNoList::panelAreas);
            return done.resolve(false);
        }
        const bool ok = deskNoSucceeded(r);
        if (ok) {
            drop();
            // Its tables are unassigned now: the panel's tabs and tiles show it too.
            deskNoReload(scope_, DeskNoList::panelDesks | DeskNoList::panelAreas);
        }
        done.resolve(ok);
    });
    return done.future();
}

void DeskNoFloorLs::invalidDataDrop() {
    QList<AreaFloorListItem> rows = state();
    rows.removeIf([](const AreaFloorListItem& r) { return r.id < 0; });
    setState(rows);
}

Future<bool> DeskNoFloorLs::editConfirm() {
    if (confirming_) return Future<bool>::ready(false);
    const auto& fb = t().desk.deskno.feedback;
    const DeskNoFloorCheck check = deskNoFloorCheck(state());
    switch (check.fault) {
    case DeskNoFloorFault::floorRequired:
        deskNoToast(fb.floorRequired);
        return Future<bool>::ready(false);
    case DeskNoFloorFault::floorPositive:
        deskNoToast(fb.floorPositive);
        return Future<bool>::ready(false);
    case DeskNoFloorFault::floorRepeated:
        deskNoToast(fb.floorRepeated(QString::number(check.floor)));
        return Future<bool>::ready(false);
    case DeskNoFloorFault::none:
        break;
    }
    const qint64 storeId = deskNoStoreId(scope_);
    const QList<int> sent = deskNoFloorEdited(state());
    QList<qint64> sentIds;
    QList<DeskNoManageApi::Envelope> calls;
    for (int i : sent) {
        const AreaFloorListItem& row = state()[i];
        sentIds << row.id;
        calls << (row.id < 0 ? api_.deskFloorAdd(storeId, *row.name) : api_.deskFloorEdit(storeId, *row.name, row.id));
    }
    confirming_ = true;
    Promise<bool> done;
    deskNoAwaitAll(calls).then(this, [this, done, sentIds](const QList<ApiOutcome<BaseApiModel>>& answers) {
        confirming_ = false;
        const QString failed = deskNoFailureText(answers);
        const bool unknown = deskNoAnyUnknown(answers);
        if (failed.isEmpty() && !unknown) {
            deskNoToast(t().desk.deskno.feedback.success);
            (void)fetch();
            deskNoReload(scope_, DeskNoList::pageAreas | DeskNoList::panelAreas);
            done.resolve(true);
            return;
        }
        // A row whose own call succeeded is saved: it is not sent again by
        // the next confirm (an added floor would be added twice).
        QList<AreaFloorListItem> rows = state();
        QList<int> sentRows;
        QList<bool> succeeded;
        QSet<qint64> lost;
        for (int k = 0; k < sentIds.size() && k < answers.size(); ++k) {
            int at = -1;
            for (int i = 0; i < rows.size() && at < 0; ++i)
                if (rows[i].id == sentIds[k]) at = i;
            sentRows << at;
            succeeded << deskNoSucceeded(answers[k]);
            if (answers[k].unknown()) lost.insert(sentIds[k]);
        }
        deskNoFloorMarkSaved(rows, sentRows, succeeded);
        setState(rows);
        if (!failed.isEmpty()) deskNoToast(failed);
        // A row whose answer was lost may be saved all the same, and an
        // added floor that was saved has no id of its own yet, so deleting or
        // changing it here would reach nothing or add it twice: the floors are
        // read back (floor numbers are unique in a store), and each row takes
        // what the store holds.
        const bool unnumbered = std::any_of(rows.cbegin(), rows.cend(),
                                            [](const AreaFloorListItem& r) { return r.id < 0 && !r.edit.value_or(false); });
        if (!unnumbered && lost.isEmpty()) return done.resolve(false);
        if (!lost.isEmpty()) deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
        api_.deskFloorListGet(deskNoStoreId(scope_)).then(this, [this, done, lost](const auto& r) {
            if (const auto* a = r.taken(); a && a->data) {
                QList<AreaFloorListItem> now = state();
                for (AreaFloorListItem& row : now) {
                    if (!row.name) continue;
                    const bool lostHere = lost.contains(row.id);
                    if (!lostHere && (row.id >= 0 || row.edit.value_or(false))) continue;
                    for (const AreaFloorListItem& saved : a->data->list) {
                        if (saved.id <= 0 || saved.name != row.name) continue;
                        // A lost edit stands when its floor has the number sent.
                        if (lostHere && row.id > 0 && saved.id != row.id) continue;
                        row.id = saved.id;
                        row.edit = false;
                    }
                }
                setState(now);
                deskNoReload(scope_, DeskNoList::pageAreas | DeskNoList::panelAreas);
            }
            done.resolve(false);
        });
    });
    return done.future();
}

CurrentFloorId::CurrentFloorId(ProviderScope& scope) : StateNotifier(-1) {
    const auto& floors = scope.read(deskNoFloorLsProvider)->state();
    if (!floors.isEmpty()) setState(floors.first().id);
}

}  // namespace kelo

#include "moc_deskno_floor_ls.cpp"
