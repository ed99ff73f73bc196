#pragma once
// The goods remarks of the sale's cart lines, keyed by line uuid, that a
// parked order takes along and a recall gives back.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/json/model.h"

#include <QString>

namespace kelo {

class OrderRemarkConfigRp : public StateNotifier<JsonMap<QString>> {
public:
    OrderRemarkConfigRp() = default;
    // Replaces the remarks by a copy of `remarks` and announces them.
    void restore(const JsonMap<QString>& remarks) { setState(remarks); }
};

inline const Provider<OrderRemarkConfigRp> orderRemarkConfigRpProvider{
    "orderRemarkConfigRpProvider", [](ProviderScope&) { return std::make_shared<OrderRemarkConfigRp>(); }};

}  // namespace kelo
