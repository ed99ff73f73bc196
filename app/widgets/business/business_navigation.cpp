#include "widgets/business/business_navigation.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/kelo_menu_database.h"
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

}  // namespace kelo
