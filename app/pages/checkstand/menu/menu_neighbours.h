#pragma once
// The thinnest forms of what the menu page places from areas that have not
// landed yet, in one place; each owner replaces its part with the real one:
//   - the redemption entry of the tool bar (group-buy and member coupons),
//   - the parked-orders drawer (park and recall),
//   - the desk deposit dialog, the desk order's sending and its remark
//     dialog (desk detail),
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

// The desk deposit question for a desk order; nothing is asked yet.
void openDeskDepositDialog(QWidget* from, qint64 deskOrderId);

// The open order of the desk being served and the sending of the bag to it.
// In its own namespace so that it never clashes with the desk detail's
// holder of the same name while that lands.
namespace standin {

class DeskDetailRepository : public Notifier {
    Q_OBJECT
public:
    explicit DeskDetailRepository(ProviderScope& scope);

    DeskOrderDetail order;  // the desk's open order as last loaded
    QString remark;         // the order's remark, sent with the next order
    bool adding() const { return adding_; }
    void setRemark(const QString& text);

    // Sends the local cart's lines to the desk's order (false at once while
    // a send runs). A desk waiting to be cleared is cleared and opened again
    // first. On success the cart is emptied here and on the server, the desk
    // reloaded and the menu page closed; on failure without a member only the
    // server cart is emptied, so the cashier can send again. Answers whether
    // the back-end took the order.
    Future<bool> deskOrderAdd(qint64 memberId, const QList<OrderGoodsRemarkModel>& goodsRemarks);
    void deskOrderAddingStateCancel();

    // The print engine's terminal id sent with the order; set at start-up.
    std::function<QString()> cashierEquipmentId;

private:
    void finish(bool ok);
    ProviderScope& scope_;
    bool adding_ = false;
};

inline const Provider<DeskDetailRepository> deskDetailRepositoryProvider{
    "standinDeskDetailRepository", [](ProviderScope& s) { return std::make_shared<DeskDetailRepository>(s); }};

}  // namespace standin

// The bag lines and their set-meal parts as the uuids whose remarks a desk
// order carries, and those with a remark in `remarks` as the order's goods
// remarks (none when no line has one).
QStringList deskOrderGoodsRemarkItemsFromCart(const QList<GoodsCartStruct>& lines);
QList<OrderGoodsRemarkModel> buildDeskOrderGoodsRemarks(const QStringList& items, const JsonMap<QString>& remarks);

// The dialog in which the desk order's remark is written.
void showDeskOrderRemarkDialog(QWidget* from);

// The main window may be resized from now on.
void setMainWindowResizable(QWidget* anyWidgetOfIt, bool resizable);

}  // namespace kelo
