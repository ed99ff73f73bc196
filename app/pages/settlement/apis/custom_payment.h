#pragma once
// One of the store's own pay methods (a voucher, a transfer ...), as the
// store's payment settings list them; its `payType` names it in a checkout.
#include "utils/json/model.h"

#include <QString>

#include <optional>

namespace kelo {

struct CustomPayment {
    qint64 id = 0;
    QString name;        // the method's dialog title
    qint64 payType = 0;  // the method in the checkout request
    qint64 state = 0;
    QString explain;
    std::optional<bool> switched;
    KELO_JSON_MODEL(CustomPayment)
};

}  // namespace kelo
