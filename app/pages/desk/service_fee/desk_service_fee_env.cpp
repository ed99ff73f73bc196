/*
 * Wires the fee holders' callbacks to the application's sale state, menu cache, desk order and
 * navigator. Those that need the scope hold it by a weak pointer and look up their provider at
 * each call. Once the scope is gone, the desk reads as none, the cart type as 0 and the goods as
 * empty lists, and the sale and menu actions do nothing.
 */
#include "pages/desk/service_fee/desk_service_fee_env.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "provider/app_wide/settle_cart_type.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"

namespace kelo {

std::shared_ptr<DeskServiceFeeEnv> DeskServiceFeeEnv::fromScope(ProviderScope& scope) {
    auto env = std::make_shared<DeskServiceFeeEnv>();
    QPointer<ProviderScope> ref(&scope);
    // Read at each call: the sale state and the menu cache may be rebuilt for a new store.
    auto sale = [ref]() -> CheckStandNotifier* { return ref ? ref->read(checkStandNotifierRiver) : nullptr; };
    auto menu = [ref]() -> KeloMenuDatabase* { return ref ? ref->read(keloMenuDatabaseProvider) : nullptr; };
    env->deskInService = [sale] {
        CheckStandNotifier* s = sale();
        return s ? s->deskInService : AssistantDeskItem::none();
    };
    // 0 stands for no cart type; the fee fetch goes on only for 2, except in the reverse checkout.
    env->settleCartType = [ref]() -> qint64 {
        SettleCartType* type = ref ? ref->read(settleCartTypeProvider) : nullptr;
        return type ? type->state() : 0;
    };
    env->onDeskChanged = [sale](QObject* receiver, std::function<void()> fn) {
        // With `receiver` as the connection's context, Qt drops the connection when the receiver
        // is destroyed, so `fn` may use it.
        if (CheckStandNotifier* s = sale()) QObject::connect(s, &Notifier::changed, receiver, std::move(fn));
    };
    env->menuCartLines = [menu] {
        KeloMenuDatabase* m = menu();
        return m ? m->cartInfo().list : QList<GoodsCartStruct>{};
    };
    // The served desk's order as its pages show it (empty until the desk detail fills it).
    env->deskOrderLines = [ref] {
        DeskOrderGoodsLsForRender* shown = ref ? ref->read(deskOrderGoodsLsForRenderProvider) : nullptr;
        return shown ? shown->state() : QList<GoodsCartStruct>{};
    };
    // Empty until the owner of the reverse checkout's goods replaces this callback.
    env->orderReverseLines = [] { return QList<GoodsCartStruct>{}; };
    env->setCalculator = [menu](std::function<ServiceFeeMap()> fn) {
        KeloMenuDatabase* m = menu();
        if (!m) return;
        // Calling an empty std::function throws, so the menu cache is given one that returns no
        // fees.
        if (!fn) fn = [] { return ServiceFeeMap{}; };
        m->setServiceFeeGetFn(std::move(fn));
    };
    env->cartPriceInfoUpdate = [menu] {
        if (KeloMenuDatabase* m = menu()) m->cartPriceInfoUpdate();
    };
    env->shoppingBagListGet = [sale] {
        if (CheckStandNotifier* s = sale()) s->shoppingBagListGet();
    };
    env->money = [ref](double v) { return CurrencyFormat::formatByRef(ref.data(), v, true); };
    env->toast = [](const QString& text) {
        if (Navigator* nav = Global::navigator()) nav->showToast(text);
    };
    return env;
}

}  // namespace kelo

#include "moc_desk_service_fee_env.cpp"
