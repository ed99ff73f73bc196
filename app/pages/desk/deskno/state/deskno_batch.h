#pragma once
// The desks of a numbered run: the prefix followed by each sequence number
// from start to end that contains none of the skipped digits as text (13
// skips 113 and 130, 4 every number with a 4).
#include "pages/desk/api/desk_no_manage_api.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The skip choices offered, in their order.
inline constexpr qint64 kDeskNoSkipChoices[] = {4, 7, 13};
// One run makes at most this many desks: a longer range would freeze the
// screen and, far enough, overflow the numbers.
inline constexpr qint64 kDeskNoBatchMax = 1000;

struct DeskNoBatchForm {
    qint64 areaId = -1;
    QString areaName;  // the area's label; empty for the pseudo-areas
    QString prefix;
    std::optional<qint64> holdNum;
    std::optional<qint64> startNum;
    std::optional<qint64> endNum;
    QList<qint64> excludeDigits;  // in the order they were ticked
    qint64 status = 1;
};

enum class DeskNoBatchFault { none, prefixRequired, startRequired, endRequired, holdNumInvalid, tooMany, nothingLeft };

struct DeskNoBatchRun {
    DeskNoBatchFault fault = DeskNoBatchFault::none;
    QList<DeskNoSaveReq> rows;  // ids -1, -2, ... in the preview
};

// Checks the form in its order and generates the run; a start above the end
// becomes the end (the form's startNum follows).
DeskNoBatchRun deskNoBatchCreate(DeskNoBatchForm& form);
// The area label a generated row carries: "-" for a run in no area of its own.
QString deskNoBatchAreaLabel(const QString& areaName);
// The body sent: every row with id 0 and a missing capacity as 0.
DeskNoBatchAddReq deskNoBatchBody(const QList<DeskNoSaveReq>& rows);
// "13,4": the skipped digits as the toast lists them.
QString deskNoSkippedText(const QList<qint64>& digits);

}  // namespace kelo
