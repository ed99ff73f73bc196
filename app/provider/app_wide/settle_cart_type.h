#pragma once
// The terminal's cart type: 0 the counter, 2 desk mode (table service). It is
// saved per brand and store ("KELO_SETTLE_CART_TYPE_<brand>_<store>") and
// switches the menu cache and the sale state between the take-away and the
// dine-in channel.
//
// The desk status updater follows the value (changed()); a temporary switch
// (the desk status bar's return to the counter) also tells the desk service
// and the menu page through counterModeForNow(), and keeps the saved type, so
// the global menu can bring the saved mode back.
//
//   scope.read(settleCartTypeProvider)->set(2);        // desk mode, saved
//   scope.read(settleCartTypeProvider)->set(0, true);  // counter for now; savedType() stays 2
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QString>

namespace kelo {

class SettleCartType : public StateNotifier<qint64> {
    Q_OBJECT
public:
    static constexpr qint64 kDesk = 2;

    // Reads the saved type of the signed-in brand and store (0 when absent)
    // and puts the menu cache on its channel.
    explicit SettleCartType(ProviderScope& scope);

    // "KELO_SETTLE_CART_TYPE_<brandId>_<storeId>".
    static QString key(qint64 brandId, qint64 storeId);

    // Sets and saves the type, switches the channel and empties the cart (the
    // server's too). A temporary switch keeps savedType() and the saved
    // preference, so a restart comes back in the saved mode.
    void set(qint64 type, bool temporary = false);
    qint64 savedType() const { return savedType_; }

signals:
    // After a temporary switch: the desk in service is left and the menu
    // page opens its member drawer.
    void counterModeForNow();

private:
    ProviderScope& scope_;
    qint64 savedType_ = 0;
};

inline const Provider<SettleCartType> settleCartTypeProvider{
    "settleCartTypeProvider", [](ProviderScope& s) { return std::make_shared<SettleCartType>(s); }};

}  // namespace kelo
