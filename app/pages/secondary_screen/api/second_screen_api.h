#pragma once
// The customer display's endpoint: the settings the brand saved for a store.
//
//   SecondScreenApi().secondScreenSettingGet({{u"storeId"_s, storeId}}).then(this, [](const auto& r) { ... });
#include "pages/secondary_screen/api/second_screen_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

namespace kelo {

class SecondScreenApi {
public:
    // GET "api/brand/v1/setting/checkstandSecondScreenSettingGet" with the query ({"storeId"}).
    Future<ApiOutcome<BaseApiModelEx<SecondScreenSettingGetModel>>> secondScreenSettingGet(const Json::Object& query) const;
};

}  // namespace kelo
