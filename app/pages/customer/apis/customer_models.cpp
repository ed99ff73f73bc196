#include "pages/customer/apis/customer_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(AssistantMemberReq, memberId, mobile, qrToken)

KELO_JSON_DEFINE(AssistantMemberAddReq) {
    KELO_FIELDS(birthday, mobile, name, code, sex, levelId);
    KELO_DEFAULTS(level);
}

}  // namespace kelo
