/*
 * Supplies the JSON reading and writing for the account structs, with one field list per type. The
 * envelopes share a macro that adds their payload to the fields of BaseApiModel.
 */
#include "pages/account/models/account_models.h"

#include "utils/json/model_def.h"

namespace kelo {

// The member names double as the JSON keys, so renaming a member changes what is exchanged with
// the back-end. The order of a list is the order in which its keys are written, and a member left
// out of its list is neither read nor written.
KELO_JSON_FIELDS(LoginInfoModel, accessExpire, accessToken, needPassword, refreshAfter)
KELO_JSON_FIELDS(BrandOrStoreListItem, id, industry, isTry, logo, name, brandVersion)
KELO_JSON_FIELDS(BrandListModel, brandNum, count, list, selfCreateCount)
KELO_JSON_FIELDS(StoreListModel, count, list)
KELO_JSON_FIELDS(UsrRegisterReq, industryId, mobile, password, storeName, viCode)
KELO_JSON_FIELDS(UsrRegisterResp, accessExpire, accessToken, brandId, refreshAfter, storeId)
KELO_JSON_FIELDS(BrandIndustryStruct, children, label, value)
KELO_JSON_FIELDS(Item, key, value)
KELO_JSON_FIELDS(StoreCreateInfoInitResp, industryList, storeNumList)
KELO_JSON_FIELDS(LoginConflictCheck, logging)
KELO_JSON_FIELDS(GetCaptchaResp, captchaId, imageData)

// {code, msg, data}: "data" is read first, so a bad payload is the error reported.
#define KELO_ACCOUNT_ENVELOPE_DEFINE(Type) \
    KELO_JSON_DEFINE(Type) {               \
        KELO_BASE(BaseApiModel)            \
        KELO_FIELDS(data)                  \
        KELO_READ_FIRST(data)              \
    }

KELO_ACCOUNT_ENVELOPE_DEFINE(LoginRespInterface)
KELO_ACCOUNT_ENVELOPE_DEFINE(BrandListInterface)
KELO_ACCOUNT_ENVELOPE_DEFINE(StoreListInterface)
KELO_ACCOUNT_ENVELOPE_DEFINE(LoginConflictCheckRes)

#undef KELO_ACCOUNT_ENVELOPE_DEFINE

}  // namespace kelo
