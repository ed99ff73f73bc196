#include "pages/order/models/order_list_models.h"

#include "request/models/interface_model_def.h"

namespace kelo {

KELO_JSON_DEFINE(OrderListItem) {
    KELO_FIELDS(id, orderType)
    KELO_DEFAULTS(bookTime)
    KELO_FIELDS(payPrice)
    KELO_DEFAULTS(code)
    KELO_FIELDS(state)
}

KELO_JSON_DEFINE(OrderListModel) { KELO_DEFAULTS(list) }

KELO_INTERFACE_DEFINE(OrderListInterface)

}  // namespace kelo
