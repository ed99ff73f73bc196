#pragma once
// The floor manager's rows before and after a confirm: every row needs a
// floor number above 0, no number twice (reported at its second row, in list
// order), and a row whose own call succeeded is no longer sent again.
#include "pages/desk/api/desk_no_manage_api.h"

#include <QList>

namespace kelo {

enum class DeskNoFloorFault { none, floorRequired, floorPositive, floorRepeated };

struct DeskNoFloorCheck {
    DeskNoFloorFault fault = DeskNoFloorFault::none;
    qint64 floor = 0;  // the repeated number
};

DeskNoFloorCheck deskNoFloorCheck(const QList<AreaFloorListItem>& rows);
// The rows that a confirm sends, in list order (those marked edited).
QList<int> deskNoFloorEdited(const QList<AreaFloorListItem>& rows);
// After a confirm: the rows whose call succeeded lose their mark, so a retry
// after a partial failure does not add them a second time.
void deskNoFloorMarkSaved(QList<AreaFloorListItem>& rows, const QList<int>& sent, const QList<bool>& succeeded);

}  // namespace kelo
