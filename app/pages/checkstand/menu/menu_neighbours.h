#pragma once
// The thinnest forms of what the menu page places from areas that have not
// landed yet, in one place; each owner replaces its part with the real one:
//   - the parked-orders drawer (park and recall),
//   - the store-discount strip under the goods grid (store discounts).
#include "pages/checkstand/models/goods_cart_struct.h"
// The goods dialogs' hold box, placed from here before the desk detail had it.
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_checkbox.h"
#include "pages/desk/api/desk_models.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/json/model.h"

#include <QWidget>

#include <functional>

namespace kelo {


}  // namespace kelo
