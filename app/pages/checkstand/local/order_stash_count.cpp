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
    const PreferenceStore* prefs = s.read(sharedPreferencesProvider);
    return std::make_shared<OrderStashCount>(orderStashCountSavedId(prefs, "KELO_BRAND_ID"),
                                             orderStashCountSavedId(prefs, "KELO_STORE_ID"),
                                             s.read(keloDatabaseProvider));
}};

OrderStashCount::OrderStashCount(qint64 brandId, qint64 storeId, KeloDatabase* database)
    : StateNotifier(0), api_(brandId, storeId, database) {}

Future<Result<int>> OrderStashCount::change() {
    Promise<Result<int>> done;
    api_.getCount().then(this, [this, done](const Result<qint64>& n) {
        if (!n) {
            qCWarning(lcOrderStashCount).noquote() << "parked orders not counted:" << n.error().message;
            done.resolve(n.error());
            return;
        }
        setState(int(*n));
        done.resolve(state());
    });
    return done.future();
}

}  // namespace kelo
