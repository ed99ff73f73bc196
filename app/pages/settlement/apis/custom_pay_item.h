#pragma once
// The amount paid with one of the store's own pay methods, and the two
// helpers order screens use to list and total them.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct CustomPayItem {
    qint64 customPayType = 0;   // absent reads as 0
    double customPayPrice = 0;  // absent reads as 0
    QString customPayName;      // absent reads as ""
    KELO_JSON_MODEL(CustomPayItem)
};

// The order's custom payments for display: the list when it has entries,
// else one item of type 0 from the single name and amount, else nothing.
QList<CustomPayItem> customPayItems(const std::optional<QList<CustomPayItem>>& items, const QString& name,
                                    double price);
// The total of the items in decimal arithmetic (two places after each
// addition); `fallback` for no items.
double customPayPriceSum(const std::optional<QList<CustomPayItem>>& items, double fallback);

}  // namespace kelo
