#pragma once
// The features a signed-in account may open from the title bar and the side
// menu: one entry per row of the table whose condition holds, in the table's
// order. Permissions are keys of the account's permission list; desk mode
// means the current cart type is 2.
#include "widgets/common/kelo_icon.h"

#include <QList>
#include <QString>

namespace kelo {

class ProviderScope;

struct FeatureEntry {
    KeloGlyph icon;
    QString title;
    QString route;
    bool operator==(const FeatureEntry&) const = default;
};

struct FeatureConditions {
    QList<QString> permissions;
    bool deskMode = false;
    int saveLiquorSwitch = 0;  // the store's saved-liquor switch, 1 on
};

QList<FeatureEntry> featureEntries(const FeatureConditions& conditions);
// The conditions as the scope holds them now (permissions, cart type, switch).
FeatureConditions featureConditions(ProviderScope* scope);

inline const QString kCheckstandRoute = QStringLiteral("/checkstand/menu");
inline const QString kDeskPanelRoute = QStringLiteral("/desk/panel");
inline const QString kOrderListRoute = QStringLiteral("/order-list");
inline const QString kOrderBookingRoute = QStringLiteral("/order-booking");
inline const QString kSettingsRoute = QStringLiteral("/settings");
inline const QString kHandoverRoute = QStringLiteral("/handover/manage");

}  // namespace kelo
