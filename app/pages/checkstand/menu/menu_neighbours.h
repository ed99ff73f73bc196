#pragma once
// The thinnest forms of what the menu page places from areas that have not
// landed yet, in one place; each owner replaces its part with the real one:
//   - the redemption entry of the tool bar (group-buy and member coupons),
//   - the parked-orders drawer (park and recall),
//   - the New Item dialog (goods library),
//   - the coupon redemption panels of the goods panel key,
//   - the store-discount strip under the goods grid (store discounts),
//   - the window's resizable switch (window service).
#include "pages/checkstand/models/goods_cart_struct.h"
// The goods dialogs' hold box, placed from here before the desk detail had it.
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_checkbox.h"
#include "pages/desk/api/desk_models.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/json/model.h"
#include "widgets/business/cs_inlet_button.h"

#include <QWidget>

#include <functional>

namespace kelo {


// The tool bar's redemption entry: opens nothing yet.
class ThirdPartyCouponVerifyWidget : public CsInletButton {
    Q_OBJECT
public:
    explicit ThirdPartyCouponVerifyWidget(QWidget* parent = nullptr);
};

// A side drawer or left panel of an area not built yet: an empty white box.
class MenuPlaceholderPanel : public QWidget {
    Q_OBJECT
public:
    // `key` names what it stands for (the panel key or drawer name).
    explicit MenuPlaceholderPanel(const QString& key, int width = 0, QWidget* parent = nullptr);
    QString key() const { return key_; }

private:
    QString key_;
};

// The New Item dialog of the goods library (a store goods of a kind the
// cashier chooses, in `categoryId`); nothing opens yet.
void openNewStoreGoodsDialog(QWidget* from, qint64 categoryId);

// The main window may be resized from now on.
void setMainWindowResizable(QWidget* anyWidgetOfIt, bool resizable);

}  // namespace kelo
