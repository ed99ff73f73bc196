/*
 * Picks a cut-over by `kind` and compares inclusively, so the cut-over moment itself still counts
 * as old.
 */
#include "pages/finance/overall_business/state/is_new_report_data_hide.h"

namespace kelo {

bool isNewReportDataHide(const QDateTime& time, QStringView kind) {
    // 02:00 on 1 September 2025 is past the "report" cut-over but still old for any other kind.
    return time <= (kind == u"report" ? kReportDataCutOver : kOrderReportCutOver);
}

}  // namespace kelo
