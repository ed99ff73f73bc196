#pragma once
// The cashier's sale state. This build holds what the terminal's mode needs:
// whether the sale is taken at a desk, and emptying the cart (the server's
// and the local one).
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

namespace kelo {

class CheckStandNotifier : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;

    bool isDesk() const { return isDesk_; }
    void setDesk(bool desk);

    // Empties the local cart unless notRemoveLocal, and the server cart when
    // removeOnline; completes with the server's answer (code 0 when nothing
    // was asked of it).
    Future<Result<BaseApiModel>> cartGoodsEmpty(bool removeOnline = false, bool notRemoveLocal = false);

private:
    bool isDesk_ = false;
};

inline const Provider<CheckStandNotifier> checkStandNotifierRiver{
    "checkStandNotifierRiver", [](ProviderScope&) { return std::make_shared<CheckStandNotifier>(); }};

}  // namespace kelo
