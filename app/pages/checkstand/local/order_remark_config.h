#pragma once
// The goods remarks of the sale's cart lines, keyed by line uuid, that a
// parked order takes along and a recall gives back.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/json/model.h"

#include <QString>

#include <algorithm>

namespace kelo {

class OrderRemarkConfigRp : public StateNotifier<JsonMap<QString>> {
public:
    OrderRemarkConfigRp() = default;
    // Replaces the remarks by a copy of `remarks` and announces them.
    void restore(const JsonMap<QString>& remarks) { setState(remarks); }
    // Stores `remark` under a line's uuid and announces the new map.
    void set(const QString& remark, const QString& uuid) {
        JsonMap<QString> next = state();
        auto it = std::find_if(next.begin(), next.end(), [&](const auto& e) { return e.first == uuid; });
        if (it == next.end()) next.emplace_back(uuid, remark);
        else it->second = remark;
        setState(std::move(next));
    }
};

inline const Provider<OrderRemarkConfigRp> orderRemarkConfigRpProvider{
    "orderRemarkConfigRpProvider", [](ProviderScope&) { return std::make_shared<OrderRemarkConfigRp>(); }};

}  // namespace kelo
