/*
 * Counts the parked orders through the local database and publishes the number as notifier state.
 * With preferences, the query object is rebuilt from the saved ids at each count; without them,
 * the one made at construction is reused. The database answers later, and a good count reaches the
 * listeners through the state and the caller through the future.
 */
#include "pages/checkstand/local/order_stash_count.h"

#include "provider/providers.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOrderStashCount, "kelo.checkstand.stash")

namespace kelo {

namespace {

qint64 orderStashCountSavedId(const PreferenceStore* prefs, const char* key) {
    return prefs ? prefs->getInt(QString::fromLatin1(key)).value_or(0) : 0;
}

}  // namespace

const Provider<OrderStashCount> orderStashCountProvider{"orderStashCountProvider", [](ProviderScope& s) {
    return std::make_shared<OrderStashCount>(s.read(sharedPreferencesProvider), s.read(keloDatabaseProvider));
}};

OrderStashCount::OrderStashCount(qint64 brandId, qint64 storeId, KeloDatabase* database)
    : StateNotifier(0), database_(database), api_(brandId, storeId, database) {}

// The api_ built here with ids 0 and 0 only fills the field: api() passes over it while
// preferences_ is set.
OrderStashCount::OrderStashCount(const PreferenceStore* preferences, KeloDatabase* database)
    : StateNotifier(0), preferences_(preferences), database_(database), api_(0, 0, database) {}

DbOrderStashApi OrderStashCount::api() const {
    if (!preferences_) return api_;
    return DbOrderStashApi(orderStashCountSavedId(preferences_, "KELO_BRAND_ID"),
                           orderStashCountSavedId(preferences_, "KELO_STORE_ID"), database_);
}

Future<Result<int>> OrderStashCount::change() {
    Promise<Result<int>> done;
    api().getCount().then(this, [this, done](const Result<qint64>& n) {
        if (!n) {
            qCWarning(lcOrderStashCount).noquote() << "parked orders not counted:" << n.error().message;
            done.resolve(n.error());
            return;
        }
        // The state is set before the promise resolves, so a caller continuing from the future
        // already reads the new count here.
        setState(int(*n));
        done.resolve(state());
    });
    return done.future();
}

}  // namespace kelo
