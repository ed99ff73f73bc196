#include "widgets/business/business_navigation.h"

#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "widgets/business/state/neighbours.h"
#include "widgets/common/kelo_navigator.h"

namespace kelo {

bool douyinCouponBlocksLeaving(const QWidget* context) {
    ProviderScope* scope = ProviderScope::of(context);
    if (!scope || !scope->read(standin::cartCouponSelectionsProvider)->hasDouyin()) return false;
    KeloNavigator::showToast(context, t().widgets.menu.tiktokCouponBlocked);
    return true;
}

}  // namespace kelo
