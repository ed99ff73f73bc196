/*
 * Holds the reopened order's record and flag for the whole process; setting or clearing them
 * notifies no listener, so readers see the change when they next ask.
 */
#include "pages/settlement/flow/settlement_reverse_order_info.h"

#include "pages/settlement/flow/order_confirm_rp.h"

namespace kelo {

const Provider<SettlementReverseOrderInfoRp> settlementReverseOrderInfoRpProvider{
    "settlementReverseOrderInfoRpProvider",
    [](ProviderScope&) { return std::make_shared<SettlementReverseOrderInfoRp>(); }, ProviderLife::process};

void SettlementReverseOrderInfoRp::reverseInfoSet(const SettlementReverseInfo& info) {
    info_ = info;
    if (info.orderId > 0) isReverse_ = true;
}

// With a null confirm only the record and flag are reset.
void SettlementReverseOrderInfoRp::reverseInfoClear(OrderConfirmRp* confirm) {
    info_ = SettlementReverseInfo{};
    isReverse_ = false;
    if (confirm) confirm->reverseOrderId = 0;
}

}  // namespace kelo

#include "moc_settlement_reverse_order_info.cpp"
