#pragma once
// The cut-over of the new report data: the reports (and the order detail's
// revenue views) hide what the back-end did not deliver before it.
#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QTime>

namespace kelo {

// Orders created at or before this moment belong to the old report data.
inline const QDateTime kOrderReportCutOver{QDate(2025, 9, 1), QTime(5, 10, 0)};
// The same cut-over for the reports themselves.
inline const QDateTime kReportDataCutOver{QDate(2025, 8, 31), QTime(23, 59, 59)};

// True when `time` lies at or before the cut-over of `kind`: "report" for the
// reports, any other kind for orders. Read as the terminal's local time.
bool isNewReportDataHide(const QDateTime& time, QStringView kind);

}  // namespace kelo
