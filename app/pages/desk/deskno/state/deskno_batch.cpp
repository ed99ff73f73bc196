/*
 * Turns the form into numbered desk rows for the preview, and those rows into the body sent.
 * deskNoBatchCreate stops at the first fault and then returns no rows; it may still have changed
 * the form's start number.
 */
#include "pages/desk/deskno/state/deskno_batch.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

bool capacityValid(const std::optional<qint64>& n) { return !n || (*n >= 1 && *n <= 99); }

}  // namespace

DeskNoBatchRun deskNoBatchCreate(DeskNoBatchForm& form) {
    DeskNoBatchRun run;
    auto fail = [&run](DeskNoBatchFault f) {
        run.fault = f;
        return run;
    };
    if (form.prefix.isEmpty()) return fail(DeskNoBatchFault::prefixRequired);
    if (!form.startNum || *form.startNum < 1) return fail(DeskNoBatchFault::startRequired);
    if (!form.endNum || *form.endNum < 1) return fail(DeskNoBatchFault::endRequired);
    if (!capacityValid(form.holdNum)) return fail(DeskNoBatchFault::holdNumInvalid);
    // With start 8 and end 5 the start becomes 5, and the run is the single number 5.
    if (*form.endNum < *form.startNum) form.startNum = form.endNum;
    // Counted before any row is made, so a huge range costs nothing.
    if (*form.endNum - *form.startNum >= kDeskNoBatchMax) return fail(DeskNoBatchFault::tooMany);
    QStringList skipped;
    for (qint64 d : form.excludeDigits) skipped << QString::number(d);
    for (qint64 n = *form.startNum; n <= *form.endNum; ++n) {
        const QString digits = QString::number(n);
        bool skip = false;
        // The number is searched as text: with 7 and 13 skipped, 17 and 131 are left out while 31
        // stays.
        for (const QString& s : skipped) skip = skip || digits.contains(s);
        if (skip) continue;
        DeskNoSaveReq row;
        row.areaId = form.areaId;
        row.areaName = deskNoBatchAreaLabel(form.areaName);
        row.holdNum = form.holdNum;
        // Counts the rows kept, not the numbers: 3 to 5 without 4 gives ids -1 and -2.
        row.id = -(qint64(run.rows.size()) + 1);
        row.status = form.status;
        row.title = form.prefix + digits;
        run.rows.append(row);
    }
    if (run.rows.isEmpty()) return fail(DeskNoBatchFault::nothingLeft);
    return run;
}

QString deskNoBatchAreaLabel(const QString& areaName) { return areaName.isEmpty() ? u"-"_s : areaName; }

DeskNoBatchAddReq deskNoBatchBody(const QList<DeskNoSaveReq>& rows) {
    DeskNoBatchAddReq body;
    // Works on a copy of each row, so the preview keeps its negative ids and empty capacities.
    for (DeskNoSaveReq row : rows) {
        row.id = 0;
        row.holdNum = row.holdNum.value_or(0);
        body.list.append(row);
    }
    return body;
}

QString deskNoSkippedText(const QList<qint64>& digits) {
    QStringList out;
    for (qint64 d : digits) out << QString::number(d);
    return out.join(u',');
}

}  // namespace kelo
