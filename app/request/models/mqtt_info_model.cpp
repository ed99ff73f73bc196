/*
 * Declares the JSON fields of the push client's broker access.
 */
#include "request/models/mqtt_info_model.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(MqttInfoModel, accessToken, url, port)

}  // namespace kelo
