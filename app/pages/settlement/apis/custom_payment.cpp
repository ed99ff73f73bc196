/*
 * Binds CustomPayment to JSON under its own member names.
 */
#include "pages/settlement/apis/custom_payment.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(CustomPayment) { KELO_FIELDS(id, name, payType, state, explain, switched); }

}  // namespace kelo
