#include "pages/secondary_screen/api/second_screen_api.h"

#include "request/api_call.h"

namespace kelo {

Future<Result<BaseApiModelEx<SecondScreenSettingGetModel>>> SecondScreenApi::secondScreenSettingGet(
    const Json::Object& query) const {
    return legacyApiCall<BaseApiModelEx<SecondScreenSettingGetModel>>(
        QStringLiteral("api/brand/v1/setting/checkstandSecondScreenSettingGet"), KeloHttpMethod::get, {}, query);
}

}  // namespace kelo
