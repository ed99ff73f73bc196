#pragma once
// What the settlement page's checkout gets beyond its own notifiers: the
// cart engine's sale (member and the menu cache's coupon and discount
// selections) and its bag hooks, the reverse checkout of the visit when a
// paid order is re-settled, and the Wi-Fi IC-card reader's LAN server,
// which runs while the page is open.
#include "pages/settlement/flow/checkout_services.h"
#include "pages/settlement/flow/ic_card_reader_relay.h"
#include "pages/settlement/flow/order_confirm_rp.h"
#include "pages/settlement/page/reverse/settlement_reverse_context.h"

#include <QObject>

#include <memory>

namespace kelo {

class IcCardReaderServer;
class ProviderScope;
class TimerSource;
struct SettlementEnv;

// The sale the checkout reads and the bag hooks of the pay dialogs, from
// the cart engine of the scope (nothing when it has none).
void installCartEngineServices(CheckoutServices& services, ProviderScope* scope);
// The checkout's hooks into the running application (the checkout wiring),
// with the checkstand's plate-number counters.
void installAppServices(CheckoutServices& services, ProviderScope* scope);
// How the bag closes up a counter sale found taken after its checkout went
// (KeloMenuDatabase::closeUpLostSale): with the checkout's own services; and
// how such a sale saved with the bag is read back (readLostSale).
void installLostSaleCloseUp(ProviderScope* scope);

class SettlementPageExtras : public QObject {
    Q_OBJECT
public:
    // Reverse mode is taken once, now. `env` gets the reverse hooks and the card-reader relay.
    SettlementPageExtras(ProviderScope* scope, SettlementEnv& env, const CheckoutServices& services, TimerSource& timers,
                         QObject* parent = nullptr);
    // Leaving the page ends the reverse checkout and stops the reader's server.
    ~SettlementPageExtras() override;

    bool reverseMode() const { return reverse_ != nullptr; }
    SettlementReverseCheckout* reverse() const { return reverse_.get(); }
    const SettlementReverseContext& reverseContext() const { return context_; }
    // The reverse goods list opens a line for its item discounts through this.
    void setEditLine(std::function<void(QWidget* from, qint64 index, const GoodsCartStruct& line)> editLine);
    // The first confirm: a reverse checkout names the paid order, its table and order type.
    FirstConfirmArgs firstConfirmArgs() const;
    // Starts the reader's server when the reader is set to Wi-Fi.
    void startIcCardReader();
    IcCardReaderServer* icCardReaderServer() const { return server_.get(); }
    IcCardReaderRelay* icCardReaderRelay() { return &relay_; }

private:
    ProviderScope* scope_;
    QPointer<OrderConfirmRp> confirm_;
    QPointer<SettlementReverseOrderInfoRp> info_;
    std::unique_ptr<SettlementReverseCheckout> reverse_;
    SettlementReverseContext context_;
    IcCardReaderRelay relay_;
    std::unique_ptr<IcCardReaderServer> server_;
};

}  // namespace kelo
