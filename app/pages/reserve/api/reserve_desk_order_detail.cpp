/*
 * Defines the JSON mapping of a booking's detail, with defaults for its fields.
 */
#include "pages/reserve/api/reserve_desk_order_detail.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(ReserveDeskOrderDetailRp) {
    KELO_DEFAULTS(id, deskName, deposit, seats, reserveTime, contact, mobile, remark, defaultRemark);
}

}  // namespace kelo
