#pragma once
// The broker access the back-end hands the push client: the broker's host and
// port (the port as a text) and the password (`accessToken`); all required.
#include "request/models/base_api_model.h"
#include "utils/json/model.h"

#include <QString>

namespace kelo {

struct MqttInfoModel {
    QString accessToken;
    QString url;
    QString port;
    KELO_JSON_MODEL(MqttInfoModel)
};

// The envelope of GET "api/store/v1/store/get-mqtt-key"; no data when the
// envelope has none.
using MqttInfoInterface = BaseApiModelEx<MqttInfoModel>;

}  // namespace kelo
