#pragma once
// The step a scanned order ticket asks for (the order-calling board, the
// order pages and the menu read tickets): its order moves on one status.
// Every step moves it again, so a step whose answer was lost is not asked
// again blind: the cashier is told its outcome is not known, and the next
// scan of that ticket reads the order and shows its status instead of
// stepping it; a scan after that steps it as usual.
//
//   orderTicketStep(id);  // the answer is told here, the board reloads itself
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QSet>

#include <memory>

namespace kelo {

// The tickets whose step's outcome is not known, for the life of the process.
struct OrderTicketSteps {
    QSet<qint64> unknown;
};

inline const Provider<OrderTicketSteps> orderTicketStepsProvider{
    "orderTicketSteps", [](ProviderScope&) { return std::make_shared<OrderTicketSteps>(); }, ProviderLife::process};

// Asks the order's next status, or, after an unknown outcome of its last
// step, reads the order and tells its status. Completes once told.
Future<bool> orderTicketStep(qint64 orderId);

}  // namespace kelo
