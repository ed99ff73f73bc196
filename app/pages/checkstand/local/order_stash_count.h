#pragma once
// The number of parked orders of the signed-in brand and store, as the shift
// page's reminder and the checkstand read it. It is 0 until counted; change()
// counts the parked orders in the local database again and publishes the
// count. The brand and store are those saved when it counts, not when it was
// built: a screen of the account that left can still ask for the count
// between the sign-out's reset and the next sign-in, and that value then
// serves the next account, whose parks would never be counted.
//
//   auto* stash = ProviderScope::of(this)->read(orderStashCountProvider);
//   connect(stash, &Notifier::changed, this, &Page::rebuild);
//   stash->change();
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "services/db/apis/api_order_stash.h"
#include "utils/future.h"
#include "utils/result.h"

namespace kelo {

class PreferenceStore;

class OrderStashCount : public StateNotifier<int> {
public:
    // Counts the parked orders of that brand and store.
    OrderStashCount(qint64 brandId, qint64 storeId, KeloDatabase* database);
    // Counts those of the brand and store saved in the preferences
    // ("KELO_BRAND_ID", "KELO_STORE_ID", 0 when absent) at each count.
    OrderStashCount(const PreferenceStore* preferences, KeloDatabase* database);

    // Counts again; on success the count is published and given, a failed
    // count keeps the last one and gives the database's error.
    Future<Result<int>> change();

    // The parked orders the next count counts.
    DbOrderStashApi api() const;

private:
    const PreferenceStore* preferences_ = nullptr;
    KeloDatabase* database_ = nullptr;
    DbOrderStashApi api_;
};

// Follows the saved brand and store over the one local database.
extern const Provider<OrderStashCount> orderStashCountProvider;

}  // namespace kelo
