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
#include "utils/seam.h"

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
    Seam<AssistantDeskItem(), "DeskServiceFeeEnv.deskInService", "pages/desk"> deskInService;
    Seam<qint64(), "DeskServiceFeeEnv.settleCartType", "pages/desk"> settleCartType;
    // Calls `fn` (while `receiver` lives) whenever the desk in service may have changed.
    Seam<void(QObject* receiver, std::function<void()> fn), "DeskServiceFeeEnv.onDeskChanged", "pages/desk">
        onDeskChanged;
    // Candidate goods: the local cart ("menu"), the served desk's order as
    // shown ("deskDetail", "deskDiscount", "settlement"), the reverse
    // checkout's final cart ("orderReverse", unfiltered). The second reads
    // deskOrderGoodsLsForRenderProvider; the settlement page installs the last.
    Seam<QList<GoodsCartStruct>(), "DeskServiceFeeEnv.menuCartLines", "pages/desk"> menuCartLines;
    Seam<QList<GoodsCartStruct>(), "DeskServiceFeeEnv.deskOrderLines", "pages/desk"> deskOrderLines;
    Seam<QList<GoodsCartStruct>(), "DeskServiceFeeEnv.orderReverseLines", "pages/desk"> orderReverseLines;
    // The menu cache's service-fee calculator; an empty function installs
    // the one without fees.
    Seam<void(std::function<ServiceFeeMap()>), "DeskServiceFeeEnv.setCalculator", "pages/desk"> setCalculator;
    // KeloMenuDatabase.cartPriceInfoUpdate and CheckStandNotifier.shoppingBagListGet.
    Seam<void(), "DeskServiceFeeEnv.cartPriceInfoUpdate", "pages/desk"> cartPriceInfoUpdate;
    Seam<void(), "DeskServiceFeeEnv.shoppingBagListGet", "pages/desk"> shoppingBagListGet;
    // The store's money text without trailing fraction zeros.
    Seam<QString(double), "DeskServiceFeeEnv.money", "pages/desk"> money;
    Seam<void(const QString&), "DeskServiceFeeEnv.toast", "pages/desk"> toast;
    Seam<DeskConsoleApi(), "DeskServiceFeeEnv.api", "pages/desk"> api = [] { return DeskConsoleApi(); };
    TimerSource* timers = nullptr;  // nullptr: the shared Qt timers

    static std::shared_ptr<DeskServiceFeeEnv> fromScope(ProviderScope& scope);
};

inline const Provider<DeskServiceFeeEnv> deskServiceFeeEnvProvider{
    "deskServiceFeeEnv", [](ProviderScope& s) { return DeskServiceFeeEnv::fromScope(s); }};

}  // namespace kelo
