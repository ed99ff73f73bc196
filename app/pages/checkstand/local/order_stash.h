#pragma once
// Parking the sale in progress and recalling it later on this terminal. A
// parked order is a row of the local database whose body is the JSON text of
// a GoodsTemporaryListStruct: the bag as shown, the whole local cart, the
// member, order type, tag number, remarks and cashier discounts.
//
// OrderStashRp holds the store's parked orders (newest first) and every
// operation; CurrentStashedOrderRp the one selected in the park drawer;
// OrderStashCount (order_stash_count.h) their number.
//
//   auto* stash = ProviderScope::of(this)->read(orderStashRpProvider);
//   stash->handleOrderStash(tag, remark, remarks, std::nullopt);
//   stash->orderStashPop();
#include "pages/checkstand/local/order_stash_count.h"
#include "pages/checkstand/models/park_record_model.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "services/db/apis/api_order_stash.h"
#include "utils/clock.h"
#include "utils/future.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace kelo {

class CheckStandNotifier;
class KeloMenuDatabase;
class MustPlanRequire;
class OrderRemarkConfigRp;
class PreferenceStore;

// The parked order selected in the drawer; the empty record until one is.
class CurrentStashedOrderRp : public StateNotifier<GoodsTemporaryListStruct> {
public:
    CurrentStashedOrderRp() : StateNotifier(GoodsTemporaryListStruct::emptySelection()) {}
    // Reads the row's body and makes it the selection with the row's id; a
    // body that does not read leaves the selection as it was (false).
    bool set(const DbOrderStash& row);
};

extern const Provider<CurrentStashedOrderRp> currentStashedOrderRpProvider;

// What parking and recalling reach outside the cart engine.
struct OrderStashServices {
    CheckStandNotifier* sale = nullptr;
    KeloMenuDatabase* menu = nullptr;
    PreferenceStore* preferences = nullptr;
    OrderStashCount* count = nullptr;
    CurrentStashedOrderRp* current = nullptr;
    OrderRemarkConfigRp* remarks = nullptr;
    MustPlanRequire* mustPlan = nullptr;
    // Closes the park drawer with a result; by default the navigator's pop.
    std::function<void(const QVariant&)> closeDrawer;
    // Replaces the menu page by the settlement page.
    Seam<void(), "OrderStashServices.openSettlement", "pages/checkstand"> openSettlement;
    std::function<QDateTime()> now = [] { return kelo::Clock::now(); };
};

class OrderStashRp : public StateNotifier<std::vector<DbOrderStash>> {
    Q_OBJECT
public:
    OrderStashRp(DbOrderStashApi api, OrderStashServices services);

    // Reloads the list and the count and selects the newest parked order.
    Future<bool> orderStashLsInit();
    // Parks the sale: the tag number (when it is not empty it is also the
    // park number unless one is given), the remark, the goods remarks by line
    // uuid and the park number typed in the dialog (none: the tag number or
    // the next automatic number). A failed write stops before the sale is
    // reset and gives the database's error.
    Future<Result<void>> handleOrderStash(const std::optional<QString>& plateNumber, const QString& remark,
                                          const std::optional<JsonMap<QString>>& goodsRemarks,
                                          const std::optional<QString>& stashNumber);
    // Reloads; selects the newest, or closes the drawer when none is left.
    Future<bool> stashOrderListGet();
    void odrStashSelect(const DbOrderStash& row);
    // Recalls the selected parked order into the sale and deletes its row.
    Future<bool> orderStashPop();
    // Recalls it and goes to checkout (posting its lines to the server cart
    // first when no member is attached); false when it stays on the menu.
    Future<bool> orderStashCashOut();
    Future<bool> orderStashDelete();
    Future<bool> orderStashListClear();

    // The automatic park number of today: "0001" for the first of the day
    // or of another brand and store, unpadded from 10000. Saves the new
    // counter text "n&yyyy-MM-dd&<brand><store>".
    QString nextAutoNumber();
    static QString autoNumberKey(qint64 brandId, qint64 storeId);

    const DbOrderStashApi& api() const { return api_; }
    const OrderStashServices& services() const { return services_; }

private:
    Future<bool> reload();
    void closeDrawer(const QVariant& result);
    DbOrderStashApi api_;
    OrderStashServices services_;
};

extern const Provider<OrderStashRp> orderStashRpProvider;

}  // namespace kelo
