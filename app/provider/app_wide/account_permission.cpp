/*
 * Lists the fields that the permission models exchange as JSON.
 */
#include "provider/app_wide/account_permission.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(OrderSourceModel, checkstand)
KELO_JSON_FIELDS(AccountPermission, prem, orderSource)

}  // namespace kelo
