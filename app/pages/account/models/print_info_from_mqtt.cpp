/*
 * Ties each member of a print job to its JSON key, the five KELO_DEFAULTS members declared apart.
 */
#include "pages/account/models/print_info_from_mqtt.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(PrintInfoFromMqtt) {
    KELO_FIELDS(type, body, num, clientId, ip, paperType, direction);
    KELO_DEFAULTS(printType, deviceLocation, orderNo, orderChannel, orderDisplayNo);
    KELO_FIELDS(taskId, printId);
}

}  // namespace kelo
