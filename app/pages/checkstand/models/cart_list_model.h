#pragma once
// The cart as a whole: the server cart answer, the saved local cart and the
// table order cart, with totals, applied discounts and coupons, activity
// states and table service fees; and the table's server-cart request.
//
// The local cart is stored as the writer's JSON text and copies are a write
// and read back, so writer and reader are inverse for everything here.
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The cart's n-th-item activity; carried, not interpreted.
struct GoodsCartSaleNdiscountInfo {
    qint64 activityType = 0;  // 1 n-th item at `discount`, 2 second at half, 3 buy one get one, 0 none
    bool additionalRemarks = false;
    QString additionalRemarksContent;
    double discount = 0;
    double discountPrice = 0;  // what the activity takes off the cart
    qint64 goodsNum = 0;
    bool isJoin = false;
    bool isSatisfy = false;
    QString label;
    qint64 shortNum = 0;  // items still missing to meet the condition
    KELO_JSON_MODEL(GoodsCartSaleNdiscountInfo)
};

// The full-reduction activity; carried. Note `additionalRemarks`: an integer
// here, a boolean in the n-th-item activity.
struct GoodsCartPluginFullReduceResq {
    qint64 additionalRemarks = 0;
    QString additionalRemarksContent;
    double distanceNextLevel = 0;
    double distanceNextLevelReduce = 0;
    qint64 fullNum = 0;
    double fullPrice = 0;
    qint64 fullReduceType = 0;  // 1 spend to save, 2 spend & discount, 3 buy more save more, 4 quantity discount
    bool isEndLevel = false;
    bool isJoin = false;
    double reduce = 0;
    double reduceDiscount = 0;
    qint64 reduceType = 0;
    bool satisfy = false;
    KELO_JSON_MODEL(GoodsCartPluginFullReduceResq)
};

// A cashier discount the back-end applied (to goods or to the order).
struct AssistantCartCashierDiscountGoods {
    double discountPrice = 0;
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(AssistantCartCashierDiscountGoods)
};
using AssistantCartCashierDiscountOrder = AssistantCartCashierDiscountGoods;

// What one platform's group-buy coupons take off the cart.
struct AssistantCartOrderSaleDouyinVerify {
    double discountPrice = 0;
    bool isJoin = false;
    KELO_JSON_MODEL(AssistantCartOrderSaleDouyinVerify)
};
using AssistantCartOrderSaleMeituanVerify = AssistantCartOrderSaleDouyinVerify;

// Table service fees. Per order (type 0) and per guest (type 1): `basePrice`.
struct CartOrderServiceType0 {
    qint64 autoAddOrder = 0;
    double basePrice = 0;
    qint64 cashierDiscount = 0;  // 1: takes part in the order-level cashier discount
    qint64 creditDiscount = 0;
    qint64 id = 0;
    QString name;
    double price = 0;  // the fee as the back-end reports it
    qint64 serviceDiscount = 0;
    qint64 total = 0;
    KELO_JSON_MODEL(CartOrderServiceType0)
};
using CartOrderServiceType1 = CartOrderServiceType0;

// A percentage of the undiscounted price of the goods in scope, at most
// `serviceLimit` when `serviceLimitHas` is 1. Scope `goodsType`: 0 all
// goods, 1 only `goodsIds`, 2 all but `goodsIds`.
struct CartOrderServiceType2 {
    qint64 autoAddOrder = 0;
    qint64 baseRate = 0;  // per cent
    qint64 cashierDiscount = 0;
    qint64 creditDiscount = 0;
    QList<qint64> goodsIds;  // default []
    qint64 goodsType = 0;
    qint64 id = 0;
    QString name;
    double price = 0;
    qint64 serviceDiscount = 0;
    double serviceLimit = 0;
    qint64 serviceLimitHas = 0;
    qint64 total = 0;
    KELO_JSON_MODEL(CartOrderServiceType2)
};

// A minimum spend: what is missing up to `basePrice`.
struct CartOrderServiceType3 {
    qint64 autoAddOrder = 0;
    double basePrice = 0;
    qint64 cashierDiscount = 0;
    qint64 creditDiscount = 0;
    QList<qint64> goodsIds;  // default []
    qint64 goodsType = 0;
    qint64 id = 0;
    QString name;
    double price = 0;
    qint64 serviceDiscount = 0;
    qint64 total = 0;
    KELO_JSON_MODEL(CartOrderServiceType3)
};

// By the time charged, in minutes.
struct CartOrderServiceType4 {
    qint64 autoAddOrder = 0;
    qint64 cashierDiscount = 0;
    qint64 chargingTime = 0;
    qint64 creditDiscount = 0;
    qint64 id = 0;
    QString name;
    double price = 0;
    qint64 serviceDiscount = 0;
    qint64 total = 0;
    KELO_JSON_MODEL(CartOrderServiceType4)
};

// One record per fee kind; none: the table has no fee of that kind.
struct CartOrderServiceGoods {
    std::optional<CartOrderServiceType0> serviceType0;
    std::optional<CartOrderServiceType1> serviceType1;
    std::optional<CartOrderServiceType2> serviceType2;
    std::optional<CartOrderServiceType3> serviceType3;
    std::optional<CartOrderServiceType4> serviceType4;
    KELO_JSON_MODEL(CartOrderServiceGoods)
};

struct CartListModel {
    double beforeCashierDiscountOrderPrice = 0;  // payable before the order-level cashier discount
    std::optional<CartOrderServiceGoods> cartOrderServiceGoods;
    std::optional<QList<AssistantCartCashierDiscountGoods>> cashierDiscountGoods;
    std::optional<AssistantCartCashierDiscountOrder> cashierDiscountOrder;
    QList<qint64> categoryIds;  // default []
    qint64 count = 0;           // the sum of the lines' counts
    double discountRights = 0;  // member discount in tenths, 10: none
    QList<GoodsCartStruct> list;
    GoodsCartSaleNdiscountInfo ndiscountInfo;
    std::optional<QList<AssistantCashierDiscountJoinGoods>> oldCashierDiscountJoinGoods;
    std::optional<AssistantCashierDiscountJoinOrder> oldCashierDiscountJoinOrder;
    std::optional<QList<TiktokVerifySelectedCoupon>> oldSaleDouyinVerifySelectedCoupon;
    std::optional<QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>> oldSaleMeituanVerifySelectedCoupon;
    double packPrice = 0;
    std::optional<GoodsCartPluginFullReduceResq> pluginFullReduceInfo;
    double preferentialAmount = 0;  // total of the discounts
    std::optional<AssistantCartOrderSaleDouyinVerify> saleDouyinVerifySelectedCoupon;
    std::optional<AssistantCartOrderSaleMeituanVerify> saleMeituanVerifyInfo;
    double totalPrice = 0;                         // payable
    qint64 memberPriceBalancePayType = 0;          // default 0; 1 or 2: member prices tied to stored-value payment
    qint64 memberLevelDiscountBalancePayType = 0;  // default 0; likewise for the member-level discount
    bool hasBalanceEquityDiscount = false;         // default false
    std::optional<bool> onPaying;                  // client: the settlement page works on the local cart
    // Client: the sale these lines make up, named when its first line comes
    // and forgotten when the cart is emptied. It stays with the lines through
    // a restart, a lapsed sign-in and a park, so an online payment that comes
    // late is matched to its own sale, never to a later one of the same lines.
    std::optional<QString> saleId;

    // No lines, totals 0, discountRights 10, the empty activity, lists empty.
    static CartListModel empty();
    KELO_JSON_MODEL(CartListModel)
};

// The table's server-cart request.
struct CartListReq {
    std::optional<QList<AssistantCashierDiscountJoinGoods>> cashierDiscountJoinGoods;
    std::optional<AssistantCashierDiscountJoinOrder> cashierDiscountJoinOrder;
    qint64 channel = 2;
    std::optional<bool> checkDiscount;
    std::optional<qint64> deskId;
    std::optional<bool> inputDiscount;
    std::optional<qint64> memberId;
    qint64 orderType = 2;
    std::optional<QList<TiktokVerifySelectedCoupon>> saleDouyinVerifySelectedCoupon;
    std::optional<QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>> saleMeituanVerifySelectedCoupon;
    KELO_JSON_MODEL(CartListReq)
};

}  // namespace kelo
