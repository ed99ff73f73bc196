/*
 * Checks the floor rows, lists those to send and clears the mark of those that went through. The
 * indexes from deskNoFloorEdited go back into deskNoFloorMarkSaved, so the row list must keep its
 * order in between.
 */
#include "pages/desk/deskno/state/deskno_floors.h"

#include <QSet>

namespace kelo {

DeskNoFloorCheck deskNoFloorCheck(const QList<AreaFloorListItem>& rows) {
    QSet<qint64> seen;
    for (const AreaFloorListItem& row : rows) {
        if (!row.name) return {DeskNoFloorFault::floorRequired, 0};
        if (*row.name <= 0) return {DeskNoFloorFault::floorPositive, 0};
        if (seen.contains(*row.name)) return {DeskNoFloorFault::floorRepeated, *row.name};
        seen.insert(*row.name);
    }
    return {};
}

QList<int> deskNoFloorEdited(const QList<AreaFloorListItem>& rows) {
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].edit.value_or(false)) out << i;
    return out;
}

// sent[k] and succeeded[k] belong to one call: with sent {0, 2} and succeeded {true, false} only
// row 0 loses its mark.
void deskNoFloorMarkSaved(QList<AreaFloorListItem>& rows, const QList<int>& sent, const QList<bool>& succeeded) {
    for (int k = 0; k < sent.size() && k < succeeded.size(); ++k)
        if (succeeded[k] && sent[k] >= 0 && sent[k] < rows.size()) rows[sent[k]].edit = false;
}

}  // namespace kelo
