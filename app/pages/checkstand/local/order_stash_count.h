#pragma once
// The number of parked orders of the signed-in brand and store, as the shift
// page's reminder and the checkstand read it. It is 0 until counted; change()
// counts the parked orders in the local database again and publishes the
// count. The brand and store are those saved when the value is built, so a
// sign-out's reset gives the next account a count of its own store.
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

class OrderStashCount : public StateNotifier<int> {
public:
    OrderStashCount(qint64 brandId, qint64 storeId, KeloDatabase* database);

    // Counts again; on success the count is published and given, a failed
    // count keeps the last one and gives the database's error.
    Future<Result<int>> change();

    const DbOrderStashApi& api() const { return api_; }

private:
    DbOrderStashApi api_;
};

// Built from the saved brand and store ("KELO_BRAND_ID", "KELO_STORE_ID", 0
// when absent) over the one local database.
extern const Provider<OrderStashCount> orderStashCountProvider;

}  // namespace kelo
