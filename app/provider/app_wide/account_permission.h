#pragma once
// The signed-in account's permissions: the permission keys and the order
// sources it may see at the checkstand.
#include "utils/json/model.h"

#include <QList>
#include <QString>

namespace kelo {

struct OrderSourceModel {
    QList<QString> checkstand;  // the order sources shown at the checkstand
    KELO_JSON_MODEL(OrderSourceModel)
};

struct AccountPermission {
    QList<QString> prem;  // permission keys, e.g. "CheckstandOrder.view"
    OrderSourceModel orderSource;
    KELO_JSON_MODEL(AccountPermission)
};

}  // namespace kelo
