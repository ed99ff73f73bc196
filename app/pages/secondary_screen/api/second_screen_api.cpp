/*
 * Sends one GET through apiCall, passing the query on unchanged; the template argument names the
 * model the reply is read into.
 */
#include "pages/secondary_screen/api/second_screen_api.h"

#include "request/api_call.h"

namespace kelo {

Future<ApiOutcome<BaseApiModelEx<SecondScreenSettingGetModel>>> SecondScreenApi::secondScreenSettingGet(
    const Json::Object& query) const {
    return apiCall<BaseApiModelEx<SecondScreenSettingGetModel>>(
        QStringLiteral("api/brand/v1/setting/checkstandSecondScreenSettingGet"), KeloHttpMethod::get, {}, query);
}

}  // namespace kelo
