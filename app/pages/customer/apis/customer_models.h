#pragma once
// The requests and answers of member lookup, registration and the
// member authorisation QR code.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The lookup request, also the keyword search's (the keyword in mobile).
// Callers set one key; the unset ones still travel, as bare keys.
struct AssistantMemberReq {
    std::optional<qint64> memberId;
    std::optional<QString> mobile;
    std::optional<QString> qrToken;
    KELO_JSON_MODEL(AssistantMemberReq)
};

// The registration form's request. level is never set here: always null.
struct AssistantMemberAddReq {
    QString birthday;
    QString mobile;
    QString name;
    qint64 code = 0;  // the SMS code as a number, 0 without one
    qint64 sex = 2;
    qint64 levelId = 0;
    Json level;
    KELO_JSON_MODEL(AssistantMemberAddReq)
};

}  // namespace kelo
