#pragma once
// Stand-ins for the order detail side that the order list places and calls:
// the selected order and the end drawers of refunds. Each
// keeps exactly the interface the list uses; the order detail area replaces
// them. The detail panel, the operator bar, the void dialog and the detail's
// own drawers (address, delivery, courier, rider, log) are the real ones.
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/dialogs/order_nullify_dialog.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/seam.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace kelo {

inline const seam::StandIn orderChildPageDrawerStandIn{"orderChildPageDrawerFor", "pages/order", "refunds"};

// The end drawer for a refund drawer key, or nullptr for a key without one.
// `keys` limits the keys a page offers.
QWidget* orderChildPageDrawerFor(const QString& key, const QStringList& keys);

}  // namespace kelo
