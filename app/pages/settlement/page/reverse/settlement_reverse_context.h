#pragma once
// What the reverse checkout's columns of the settlement page share: the
// reverse-checkout state of the visit, its start record, and the page's
// ways out (leaving unpaid, the menu for added goods, the edited line).
// The page fills it once; tests fill their own. A hook left empty is skipped.
#include "pages/settlement/flow/settlement_reverse_checkout.h"
#include "pages/settlement/flow/settlement_reverse_order_info.h"
#include "utils/future.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace kelo {

struct SettlementReverseContext {
    QPointer<SettlementReverseCheckout> state;
    QPointer<SettlementReverseOrderInfoRp> info;
    // The member attached to the sale (0: none).
    std::function<qint64()> memberId;
    // Leaving unpaid: the cart emptied (here and on the server), set-meal
    // choices, the edited line and the member dropped, the page closed.
    std::function<void()> leave;
    // The menu opened to add goods, continuing the open-item numbering;
    // true when it closed with the goods chosen.
    std::function<Future<bool>(qint64 nextOpenItemNo)> addGoods;
    // The line loaded as the sale's line being edited (its item discounts).
    std::function<void(QWidget* from, qint64 index, const GoodsCartStruct& line, bool busy)> editLine;

    bool refunded() const { return state && state->refund.isRefunded; }
    SettlementReverseInfo start() const { return info ? info->reverseInfo() : SettlementReverseInfo{}; }
};

}  // namespace kelo
