#pragma once
// What the two service-fee holders reach outside the desk console: the desk
// in service and the cart type, the goods of each situation, the menu
// cache's service-fee calculator slot, the shopping bag, the store's money
// text, toasts and time. fromScope() wires the application's own; tests
// override deskServiceFeeEnvProvider with their fakes.
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/api/desk_models.h"
#include "provider/provider_scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kelo {

class TimerSource;

// A QObject so the holders can keep it by QPointer: both live in the same
// scope and may be released in any order.
class DeskServiceFeeEnv : public QObject {
    Q_OBJECT
public:
    using Lines = std::function<QList<GoodsCartStruct>()>;

    // The desk in service (the empty record when none) and the settle cart type.
    std::function<AssistantDeskItem()> deskInService;
    std::function<qint64()> settleCartType;
    // Calls `fn` (while `receiver` lives) whenever the desk in service may have changed.
    std::function<void(QObject* receiver, std::function<void()> fn)> onDeskChanged;
    // Candidate goods: the local cart ("menu"), the served desk's order as
    // shown ("deskDetail", "deskDiscount", "settlement"), the reverse
    // checkout's final cart ("orderReverse", unfiltered). The second reads
    // deskOrderGoodsLsForRenderProvider; the settlement page installs the last.
    Lines menuCartLines;
    Lines deskOrderLines;
    Lines orderReverseLines;
    // The menu cache's service-fee calculator; an empty function installs
    // the one without fees.
    std::function<void(std::function<ServiceFeeMap()>)> setCalculator;
    // KeloMenuDatabase.cartPriceInfoUpdate and CheckStandNotifier.shoppingBagListGet.
    std::function<void()> cartPriceInfoUpdate;
    std::function<void()> shoppingBagListGet;
    // The store's money text without trailing fraction zeros.
    std::function<QString(double)> money;
    std::function<void(const QString&)> toast;
    std::function<DeskConsoleApi()> api = [] { return DeskConsoleApi(); };
    TimerSource* timers = nullptr;  // nullptr: the shared Qt timers

    static std::shared_ptr<DeskServiceFeeEnv> fromScope(ProviderScope& scope);
};

inline const Provider<DeskServiceFeeEnv> deskServiceFeeEnvProvider{
    "deskServiceFeeEnv", [](ProviderScope& s) { return DeskServiceFeeEnv::fromScope(s); }};

}  // namespace kelo
