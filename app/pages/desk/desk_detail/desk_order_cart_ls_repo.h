#pragma once
// The served desk's order priced as a cart by the back-end's cart service,
// while the cashier works on its discounts. fetch() posts the desk's cart
// request (after the first good load with the discounts and coupons in
// force), splits every item discount onto a line of its own and hands the
// lines to the bag list and, merged by discount, to the display list. The
// change operations edit the discounts in force in place before the load
// they start, so a save right after them sends the change; discountConfirm()
// saves them to the desk's order.
//
//   repo->singleDiscountChange(row, join).then(this, [repo](bool) { repo->discountConfirm(); });
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/settlement/apis/order_confirm_blocks.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <optional>

namespace kelo {

class DeskOrderCartLsRepo : public StateNotifier<CartListModel> {
    Q_OBJECT
public:
    explicit DeskOrderCartLsRepo(ProviderScope& scope);

    // channel 2, checkDiscount on, inputDiscount off, order type 2, the rest null.
    static CartListReq defaultRequest();

    CartListReq cartListReq = defaultRequest();
    bool loaded = false;

    // Fills the request's member (the sale's, 0 without one) and desk (the desk in service).
    void build();

    // The state after the load; a refused load changes nothing.
    Future<CartListModel> fetch(std::optional<bool> initFromWidget = std::nullopt);
    // True when the back-end saved the discounts; the desk detail then reloads.
    Future<bool> discountConfirm(bool notClearMember = false);
    // Gives every unit of a display row `discount` (its own md5 and count are
    // ignored), dropping the row's earlier item discounts; completes after the reload.
    Future<bool> singleDiscountChange(const GoodsCartStruct& row, const AssistantCashierDiscountJoinGoods& discount);
    // Drops every item discount of the row's md5s, also those shown on other rows.
    void singleDiscountRemove(const GoodsCartStruct& row, bool withoutFetch = false);
    // Drops every entry of the applied discount's id; completes after the reload.
    Future<bool> singleDiscountBatchRemove(const AssistantOrderCashierDiscountGoods& discount);
    void wholeDiscountChange(const AssistantCashierDiscountJoinOrder& discount);
    void wholeDiscountDelete();

    // The answer's lines with every item discount split off, the member
    // rate applied and the coupon amounts corrected on the cart's totals
    // (only without a member). `cart`'s totals are adjusted in place.
    static QList<GoodsCartStruct> discountMixToGoodsLs(CartListModel& cart, bool hasMember);

private:
    qint64 deskInServiceId() const;
    qint64 memberId() const;
    void editDiscounts(const std::function<void(CartListModel&)>& edit);

    ProviderScope& scope_;
};

inline const Provider<DeskOrderCartLsRepo> deskOrderCartLsRepoProvider{
    "deskOrderCartLsRepo", [](ProviderScope& s) {
        auto repo = std::make_shared<DeskOrderCartLsRepo>(s);
        repo->build();
        return repo;
    }};

}  // namespace kelo
