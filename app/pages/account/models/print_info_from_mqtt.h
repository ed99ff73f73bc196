#pragma once
// One print job as the back-end sends it (pushed, or in the hand-over
// answer). The shift area only reads and passes these on; printing belongs to
// the print engine.
#include "utils/json/model.h"

#include <QString>

#include <optional>

namespace kelo {

struct PrintInfoFromMqtt {
    qint64 type = 0;  // 0 ticket, otherwise label
    QString body;
    qint64 num = 0;  // copies
    QString clientId;
    QString ip;
    qint64 paperType = 0;
    qint64 direction = 0;
    qint64 printType = -1;  // 5: hand-over ticket
    qint64 deviceLocation = -1;
    QString orderNo;
    QString orderChannel;
    QString orderDisplayNo;
    std::optional<qint64> taskId;
    std::optional<qint64> printId;

    static constexpr qint64 kHandoverPrintType = 5;
    KELO_JSON_MODEL(PrintInfoFromMqtt)
};

}  // namespace kelo
