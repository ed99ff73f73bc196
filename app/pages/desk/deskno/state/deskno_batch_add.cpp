/*
 * Holds the form and the preview rows generated from it, and sends those rows as one batch. rows_
 * is the working list and the state is its last published copy, so setState(rows_) also serves to
 * refresh the inputs when only the form changed. batchListCreate replaces the rows, edits and
 * followAreas alter them, and deskNoSubmit checks and sends them.
 */
#include "pages/desk/deskno/state/deskno_batch_add.h"

#include "i18n/translations.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/deskno/state/deskno_reload.h"
#include "pages/desk/texts/desk_i18n.h"

using namespace Qt::StringLiterals;

#include <algorithm>

namespace kelo {

namespace {

// Empty or non-numeric text gives no value, so clearing the capacity field means no capacity. A 0
// is kept as a number and refused on submit.
std::optional<qint64> batchNumberOf(const QString& text) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

DeskNoBatchAdd::DeskNoBatchAdd(ProviderScope& scope) : scope_(scope) {
    const AreaDeskListItem& area = scope_.read(currentDeskNoAreaProvider)->state();
    form_.areaId = area.id;
    // The pseudo-areas have negative floor numbers and no label of their own.
    form_.areaName = area.floorName >= 0 ? deskAreaNameValueText(area.id, area.floorName, area.name) : QString();
}

void DeskNoBatchAdd::setArea(qint64 areaId, const QString& areaName) {
    form_.areaId = areaId;
    form_.areaName = areaName;
}

void DeskNoBatchAdd::followAreas(const QList<AreaDeskListItem>& areas) {
    // The label an area reads as now; none when the list no longer holds it.
    const auto labelOf = [&areas](qint64 id) -> std::optional<QString> {
        for (const AreaDeskListItem& a : areas)
            if (a.id == id) return deskAreaNameValueText(a.id, a.floorName, a.name);
        return std::nullopt;
    };
    // Ids of 0 and below name no area of the store, so they are not looked up. A change to the
    // form alone is not published here.
    if (form_.areaId > 0) {
        if (const auto label = labelOf(form_.areaId)) form_.areaName = *label;
        else setArea(0, QString());
    }
    bool changed = false;
    for (DeskNoSaveReq& row : rows_) {
        if (row.areaId <= 0) continue;
        const auto label = labelOf(row.areaId);
        const qint64 id = label ? row.areaId : 0;
        const QString name = deskNoBatchAreaLabel(label.value_or(QString()));
        // Unchanged rows are skipped, so an identical area list does not publish again.
        if (id == row.areaId && row.areaName == name) continue;
        row.areaId = id;
        row.areaName = name;
        changed = true;
    }
    if (changed) setState(rows_);
}

bool DeskNoBatchAdd::batchListCreate() {
    const auto& fb = t().desk.deskno.feedback;
    // Takes the form by reference and may lower its start number, even when a fault follows.
    DeskNoBatchRun run = deskNoBatchCreate(form_);
    switch (run.fault) {
    case DeskNoBatchFault::prefixRequired: deskNoToast(fb.deskPrefixRequired); break;
    case DeskNoBatchFault::startRequired: deskNoToast(fb.startNoRequired); break;
    case DeskNoBatchFault::endRequired: deskNoToast(fb.endNoRequired); break;
    case DeskNoBatchFault::holdNumInvalid: deskNoToast(fb.holdNumInvalid); break;
    case DeskNoBatchFault::tooMany: deskNoToast(fb.tooManyDesks(QString::number(kDeskNoBatchMax))); break;
    case DeskNoBatchFault::nothingLeft: deskNoToast(fb.noDeskAfterFilter(deskNoSkippedText(form_.excludeDigits))); break;
    case DeskNoBatchFault::none:
        // The new run replaces the preview whole, along with edits and deletions made in it.
        rows_ = std::move(run.rows);
        setState(rows_);
        return true;
    }
    // The start may have followed the end; the inputs show it.
    setState(rows_);
    return false;
}

// With start 9 and end 5, leaving the start input makes both 5, while leaving the end input makes
// both 9. Nothing happens while either is empty.
void DeskNoBatchAdd::adjustStartNum() {
    if (form_.startNum && form_.endNum && *form_.endNum < *form_.startNum) {
        form_.startNum = form_.endNum;
        setState(rows_);
    }
}

void DeskNoBatchAdd::adjustEndNum() {
    if (form_.startNum && form_.endNum && *form_.endNum < *form_.startNum) {
        form_.endNum = form_.startNum;
        setState(rows_);
    }
}

// A newly ticked digit goes to the end, which keeps the order of ticking for the toast.
void DeskNoBatchAdd::toggleExcludeDigit(qint64 digit) {
    if (form_.excludeDigits.contains(digit)) form_.excludeDigits.removeAll(digit);
    else form_.excludeDigits.append(digit);
    setState(rows_);
}

// The state lags behind rows_ until something else publishes. An index outside the list or another
// field name is ignored.
void DeskNoBatchAdd::deskNoEdit(int index, const QString& field, const QString& text) {
    if (index < 0 || index >= rows_.size()) return;
    if (field == u"title") rows_[index].title = text;
    else if (field == u"holdNum") rows_[index].holdNum = batchNumberOf(text);
}

void DeskNoBatchAdd::deskNoDelete(qint64 id) {
    rows_.removeIf([id](const DeskNoSaveReq& r) { return r.id == id; });
    setState(rows_);
}

Future<bool> DeskNoBatchAdd::deskNoSubmit() {
    // Stays refused until the answer, or the check after a lost answer, has come in, so the batch
    // is not sent twice.
    if (submitting_) return Future<bool>::ready(false);
    const auto& fb = t().desk.deskno.feedback;
    for (const DeskNoSaveReq& row : rows_) {
        if (row.title.isEmpty()) {
            deskNoToast(fb.deskNameRequired);
            return Future<bool>::ready(false);
        }
        // An empty capacity passes here and goes out as 0; a typed one must be 1 to 99.
        if (row.holdNum && (*row.holdNum < 1 || *row.holdNum > 99)) {
            deskNoToast(fb.holdNumCheck);
            return Future<bool>::ready(false);
        }
    }
    submitting_ = true;
    Promise<bool> done;
    // The preview can still change while the call runs, so the check after a lost answer compares
    // the titles that were really sent.
    const QList<DeskNoSaveReq> sent = rows_;
    DeskNoManageApi().deskNoBatchAdd(deskNoBatchBody(rows_)).then(this, [this, done, sent](const ApiOutcome<BaseApiModel>& r) {
        const DeskNoLists lists =
            DeskNoList::pageDesks | DeskNoList::pageAreas | DeskNoList::panelDesks | DeskNoList::panelAreas;
        if (!r.unknown()) {
            submitting_ = false;
            const bool ok = deskNoSucceeded(r);
            if (ok) deskNoReload(scope_, lists);
            return done.resolve(ok);
        }
        // Lost: desk titles are the store's once, so the store's desks say
        // whether the batch stands; all there, it is done.
        deskNoTitlesAtStore(scope_).then(this, [this, done, sent, lists](const std::optional<QHash<QString, qint64>>& titles) {
            // Released only now, since until the titles are read it is open whether the batch was
            // saved.
            submitting_ = false;
            deskNoToast(t().desk.deskno.feedback.outcomeUnknown);
            deskNoReload(scope_, lists);
            // Unread titles or a single missing one count as not saved, so the result is false.
            const bool stands = titles && std::all_of(sent.cbegin(), sent.cend(), [&](const DeskNoSaveReq& row) {
                                    return titles->contains(row.title);
                                });
            done.resolve(stands);
        });
    });
    return done.future();
}

void DeskNoBatchAdd::forceUpdate() { setState(rows_); }

}  // namespace kelo

#include "moc_deskno_batch_add.cpp"
