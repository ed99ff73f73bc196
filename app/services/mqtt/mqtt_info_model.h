#pragma once
// The broker access the back-end hands the push client: the broker's host and
// port (the port as a text) and the password (`accessToken`); all required.
#include "utils/json/model.h"

#include <QString>

#include <optional>

namespace kelo {

struct MqttInfoModel {
    QString accessToken;
    QString url;
    QString port;
    KELO_JSON_MODEL(MqttInfoModel)
};

// The envelope of GET "api/store/v1/store/get-mqtt-key": code (any number,
// cut to an integer), msg, and the access, none when the envelope has no data.
struct MqttInfoInterface {
    qint64 code = 0;
    QString msg;
    std::optional<MqttInfoModel> data;
    // An absent answer (no body) is an error.
    static Result<MqttInfoInterface> fromAnswer(const std::optional<Json>& answer);
    KELO_JSON_MODEL(MqttInfoInterface)
};

}  // namespace kelo
