#pragma once
// The key naming what the end drawer of the showing page holds. A control
// sets the key, then opens the drawer of its page; the page shows the
// content of the key current at that moment and an empty drawer for any key
// it does not know. It lives as long as the application: other pages use it
// for their own drawers too ("addMember", "goodsOrderDetail").
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QString>

#include <memory>

namespace kelo {

// The drawers of the order pages.
namespace orderDrawerKey {
inline constexpr QStringView log = u"log";
inline constexpr QStringView refund = u"refund";
inline constexpr QStringView refundApply = u"refundApply";
inline constexpr QStringView delivery = u"delivery";
inline constexpr QStringView express = u"express";
inline constexpr QStringView thirdDelivery = u"thirdDelivery";
inline constexpr QStringView addressEditor = u"addressEditor";
}  // namespace orderDrawerKey

class OrderChildPageDrawer : public StateNotifier<QString> {
public:
    using StateNotifier::StateNotifier;
    void open(QStringView key) { setState(key.toString()); }
};

inline const Provider<OrderChildPageDrawer> orderChildPageDrawerProvider{
    "orderChildPageDrawer", [](ProviderScope&) { return std::make_shared<OrderChildPageDrawer>(); },
    ProviderLife::process};

}  // namespace kelo
