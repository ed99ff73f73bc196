#pragma once
// The thinnest forms of what the business components need of areas that have
// not landed yet, in one place; each owner replaces its part here with the
// real one:
//   - the order list's query reset and the order-calling status step (order
//     list and calling),
//   - the cart's coupon selections, the sale screen's page marker and goods
//     panel, the drawer key of the checkstand and desk pages, the desk in
//     service and the cart's re-pricing after a goods reload (cart engine),
//   - the store's saved-liquor switch (store settings).
// They live in their own namespace so that they never clash with the real
// ones while those land.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kelo::standin {

struct OrderListResetOptions {
    bool keepOrderType = false;
    bool noFetch = false;
    std::optional<qint64> orderType;
};

// The order list's query, held as state by every order list.
class OrderListReqRp : public Notifier {
    Q_OBJECT
public:
    using ResetOptions = OrderListResetOptions;
    // Restores the initial query and fetches the first page again unless noFetch.
    void reset(ResetOptions options = {});
    // What the resets asked for, oldest first.
    const QList<ResetOptions>& resets() const { return resets_; }

signals:
    void fetchRequested();

private:
    QList<ResetOptions> resets_;
};

inline const Provider<OrderListReqRp> orderListReqRpProvider{
    "orderListReqRpProvider", [](ProviderScope&) { return std::make_shared<OrderListReqRp>(); }};

class OrderCallingApi {
public:
    // POST "api/application/v1/mealScreen/incrementOrderStatus" with {"orderId"}:
    // the order moves one step on in the calling flow.
    Future<Result<BaseApiModel>> orderChangeStatus(qint64 orderId) const;
};

// The cart's group-buy coupon selections: Douyin ones keyed by the cart line's
// md5 + "++++" + certificate id, Meituan ones by cart line.
class CartCouponSelections : public Notifier {
    Q_OBJECT
public:
    QStringList douyin;
    QStringList meituan;
    bool hasDouyin() const { return !douyin.isEmpty(); }
    void clear() {
        douyin.clear();
        meituan.clear();
        emit changed();
    }
};

inline const Provider<CartCouponSelections> cartCouponSelectionsProvider{
    "cartCouponSelectionsProvider", [](ProviderScope&) { return std::make_shared<CartCouponSelections>(); }};

// The sale screen's page marker ("/checkstand/menu", "/settlement") and its
// left goods panel ("searchList" is the goods search).
class SaleScreenState : public Notifier {
    Q_OBJECT
public:
    QString pageMarker;
    QString goodsPanelKey;
    void setPageMarker(const QString& marker) {
        pageMarker = marker;
        emit changed();
    }
    void setGoodsPanelKey(const QString& key) {
        goodsPanelKey = key;
        emit changed();
    }
};

inline const Provider<SaleScreenState> saleScreenStateProvider{
    "saleScreenStateProvider", [](ProviderScope&) { return std::make_shared<SaleScreenState>(); }};

// The left drawers of the checkstand screen and the desk panel.
enum class MenuDrawerKeys { global, orderStash, member, orderCallingNotice };
// "MenuDrawerKeys." + the value's name.
QString menuDrawerKeyText(MenuDrawerKeys key);

class MenuDrawerKeyRp : public StateNotifier<MenuDrawerKeys> {
    Q_OBJECT
public:
    MenuDrawerKeyRp() : StateNotifier(MenuDrawerKeys::global) {}
};

inline const Provider<MenuDrawerKeyRp> menuDrawerKeyRpProvider{
    "menuDrawerKeyRpProvider", [](ProviderScope&) { return std::make_shared<MenuDrawerKeyRp>(); }};

// The desk being served; id 0 when none is.
class DeskInService : public Notifier {
    Q_OBJECT
public:
    qint64 id = 0;
};

inline const Provider<DeskInService> deskInServiceProvider{
    "deskInServiceProvider", [](ProviderScope&) { return std::make_shared<DeskInService>(); }};

// After a goods reload: the cart keeps only goods still offered and is priced
// anew. This form only counts the calls.
class CartGoodsSync : public Notifier {
    Q_OBJECT
public:
    void keloGoodsDetailSyncNext() {
        ++runs;
        emit changed();
    }
    int runs = 0;
};

inline const Provider<CartGoodsSync> cartGoodsSyncProvider{
    "cartGoodsSyncProvider", [](ProviderScope&) { return std::make_shared<CartGoodsSync>(); }};

// The store's saved-liquor switch (1 on); off until the store settings read it.
class SaveLiquorSwitch : public StateNotifier<int> {
    Q_OBJECT
public:
    SaveLiquorSwitch() : StateNotifier(0) {}
};

inline const Provider<SaveLiquorSwitch> saveLiquorSwitchProvider{
    "saveLiquorSwitchProvider", [](ProviderScope&) { return std::make_shared<SaveLiquorSwitch>(); }};

}  // namespace kelo::standin
