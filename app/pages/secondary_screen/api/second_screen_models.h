#pragma once
// The customer display's settings as the brand saved them for a store. A
// new record holds the defaults a display shows before (or without) them.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct SecondScreenSettingGetModel {
    qint64 busyShowPayQrcode = 1;     // 1: the pay code is shown while paying
    qint64 busyShowShoppingList = 1;  // 1: the cart is shown while taking the order
    qint64 busyStyle = 1;
    // Absent or null stay absent (written back as null); the first-use record has empty lists.
    std::optional<QList<QString>> buysImages = QList<QString>{};  // pictures while busy (the back-end's spelling)
    qint64 buysImagesSwitchTime = 3;  // seconds
    std::optional<QList<QString>> idleImages = QList<QString>{};  // pictures while idle
    qint64 idleImagesSwitchTime = 3;  // seconds
    qint64 isDefault = 1;
    bool isFirst = true;  // the store never saved its settings
    qint64 storeType = 1;
    std::optional<QList<qint64>> storeTypeStoreId = QList<qint64>{};
    KELO_JSON_MODEL(SecondScreenSettingGetModel)
};

}  // namespace kelo
