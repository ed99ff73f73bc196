/*
 * Runs the two steps that may come before leaving a page: one refuses with a toast while coupons
 * are held, the other empties both coupon maps and restores the saved cart type. Without a
 * provider scope both return false and change nothing.
 */
#include "widgets/business/business_navigation.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_navigator.h"

namespace kelo {

bool douyinCouponBlocksLeaving(const QWidget* context) {
    ProviderScope* scope = ProviderScope::of(context);
    KeloMenuDatabase* menu = scope ? scope->read(keloMenuDatabaseProvider) : nullptr;
    if (!menu || menu->tiktokVerifyGoodsMap.empty()) return false;
    KeloNavigator::showToast(context, t().widgets.menu.tiktokCouponBlocked);
    return true;
}

bool endTemporaryCartType(const QWidget* context) {
    ProviderScope* scope = ProviderScope::of(context);
    SettleCartType* type = scope ? scope->read(settleCartTypeProvider) : nullptr;
    if (!type || type->state() == type->savedType()) return false;
    if (KeloMenuDatabase* menu = scope->read(keloMenuDatabaseProvider)) {
        menu->tiktokVerifyGoodsMap.clear();
        menu->meituanVerifyGoodsMap.clear();
    }
    // Set after the maps are emptied, so whatever reacts to the new type finds no coupons left.
    type->set(type->savedType());
    return true;
}

}  // namespace kelo
