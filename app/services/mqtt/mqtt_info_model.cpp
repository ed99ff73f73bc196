/*
 * Binds the broker access and its envelope to their JSON fields, and turns an absent answer into
 * an error before any parsing.
 */
#include "services/mqtt/mqtt_info_model.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(MqttInfoModel, accessToken, url, port)

KELO_JSON_DEFINE(MqttInfoInterface) {
    KELO_FIELDS(code, msg, data);
    KELO_READ_FIRST(data);
}

Result<MqttInfoInterface> MqttInfoInterface::fromAnswer(const std::optional<Json>& answer) {
    if (!answer) return Error::type(QStringLiteral("MqttInfoInterface: no answer"));
    return fromJson(*answer);
}

}  // namespace kelo
