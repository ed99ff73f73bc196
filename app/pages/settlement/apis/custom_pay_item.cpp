#include "pages/settlement/apis/custom_pay_item.h"

#include "utils/decimal.h"
#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(CustomPayItem) { KELO_DEFAULTS(customPayType, customPayPrice, customPayName); }

QList<CustomPayItem> customPayItems(const std::optional<QList<CustomPayItem>>& items, const QString& name,
                                    double price) {
    if (items && !items->isEmpty()) return *items;
    if (name.isEmpty() && price == 0) return {};
    return {CustomPayItem{0, price, name}};
}

double customPayPriceSum(const std::optional<QList<CustomPayItem>>& items, double fallback) {
    if (!items || items->isEmpty()) return fallback;
    double sum = 0;
    for (const auto& item : *items) {
        sum = Decimal::add(sum, item.customPayPrice);
        // Only a value with no plain fraction (infinite) cannot be fixed; it stays as it is.
        if (auto fixed = Decimal::toFixed(sum, 2)) sum = *fixed;
    }
    return sum;
}

}  // namespace kelo
