#pragma once
// The order list as the order endpoints answer it. Only the fields the
// application core reads are kept; the order area adds the rest.
#include "request/models/interface_model.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct OrderListItem {
    qint64 id = 0;
    qint64 orderType = 0;  // 0 self-fetch, 1 take-out, 2 eat-in, 3 pay-code, 5 and 6 outside take-out
    QString bookTime;      // default ""; empty for an order that is not booked
    double payPrice = 0;
    QString code;          // default ""; the take code customers see
    qint64 state = 0;      // 0 and -10: not yet a live order (unpaid, closed)
    KELO_JSON_MODEL(OrderListItem)
};

struct OrderListModel {
    QList<OrderListItem> list;  // default empty
    KELO_JSON_MODEL(OrderListModel)
};

KELO_INTERFACE_MODEL(OrderListInterface, OrderListModel)

}  // namespace kelo
