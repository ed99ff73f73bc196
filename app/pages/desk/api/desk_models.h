#pragma once
// The desk console's records: the desk (table) with the summary of its open
// order, the areas, the desk-list query and its answer with the counts per
// state, and a desk's open order with its batches of dishes, its deposit,
// desk and area.
//
// Desk states, shared by every screen: 0 empty, 1 opened and waiting for the
// first order, 2 waiting for payment, 3 pre-billed, 4 settled and waiting to
// be cleared; -1 in a desk-list query means all states.
//
// Callers copy records by writing and reading them back (kelo::json::copy),
// so every writer here writes what its reader reads, empty optional fields as
// null, and lists the reader defaults to [] always as arrays.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The desk codes of `state`.
namespace desk_state {
inline constexpr qint64 all = -1;  // query value only
inline constexpr qint64 empty = 0;
inline constexpr qint64 waitOrder = 1;
inline constexpr qint64 waitPay = 2;
inline constexpr qint64 preCheckout = 3;
inline constexpr qint64 waitClear = 4;
}  // namespace desk_state

// One desk of the panel, the desk in service and the desks of the desk
// selectors. The value-initialised record (every number 0, texts empty,
// optional fields empty) means no desk. `name` is the area's name, `title`
// the desk's own; `floorName` is the floor number despite its key.
struct AssistantDeskItem {
    qint64 deskOrderId = 0;
    qint64 diningNum = 0;
    qint64 floorName = 0;
    qint64 holdNum = 0;  // seats; 0 not set
    qint64 id = 0;
    QString name;
    qint64 orderGoodsNum = 0;
    double price = 0;
    qint64 refundGoodsNum = 0;
    qint64 state = 0;
    std::optional<qint64> isMerge;  // 1: already part of a merge
    QString title;
    std::optional<bool> forbid;  // true: not offered by the desk selectors
    std::optional<qint64> mergeDeskAimOrderId;
    std::optional<qint64> mergeDeskAimDeskId;  // above 0: opening this desk opens that one
    std::optional<QString> mergeDeskAimTitle;
    std::optional<QString> mergeDeskFromTitle;
    std::optional<bool> isPreOrder;  // a booking's pre-order, not a seated desk
    std::optional<QString> preOrderCartId;

    // The empty desk record: no desk in service.
    static AssistantDeskItem none() { return {}; }
    bool operator==(const AssistantDeskItem&) const = default;
    KELO_JSON_MODEL(AssistantDeskItem)
};

struct AssistantAreaItem {
    qint64 floorName = 0;
    qint64 id = 0;  // callers' own entries: -1 all areas, 0 the desks without one
    QString name;
    bool operator==(const AssistantAreaItem&) const = default;
    KELO_JSON_MODEL(AssistantAreaItem)
};

struct DeskAreaForConsole {
    QList<AssistantAreaItem> areaList;
    KELO_JSON_MODEL(DeskAreaForConsole)
};

// The desk-list query; the panel keeps it as state.
struct DeskListForConsoleReq {
    qint64 areaId = -1;  // -1 all areas, 0 the desks without one
    QString name;        // keyword (desk name or pinyin code), "" none
    qint64 state = -1;   // -1 all states
    bool operator==(const DeskListForConsoleReq&) const = default;
    KELO_JSON_MODEL(DeskListForConsoleReq)
};

// Desk counts per state.
struct AssistantStateItem {
    qint64 all = 0;
    qint64 closed = 0;     // state 3
    qint64 empty = 0;      // state 0
    qint64 waitEmpty = 0;  // state 4
    qint64 waitOrder = 0;  // state 1
    qint64 waitPay = 0;    // state 2
    bool operator==(const AssistantStateItem&) const = default;
    KELO_JSON_MODEL(AssistantStateItem)
};

struct DeskListForConsole {
    QList<AssistantDeskItem> list;
    AssistantStateItem stateList;
    qint64 noPayDeskNum = 0;
    qint64 diningNum = 0;
    double orderPay = 0;
    KELO_JSON_MODEL(DeskListForConsole)
};

// The panel's three unpaid totals, kept apart from the answer; no JSON form.
struct UnSettledDeskInfoStruct {
    qint64 noPayDeskNum = 0;
    qint64 diningNum = 0;
    double orderPay = 0;
    bool operator==(const UnSettledDeskInfoStruct&) const = default;
};

struct AssistantOrderAreaInfo {
    qint64 floorName = 0;
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(AssistantOrderAreaInfo)
};

struct AssistantOrderDeskInfo {
    qint64 holdNum = 0;
    qint64 id = 0;
    QString name;  // the desk's own name
    KELO_JSON_MODEL(AssistantOrderDeskInfo)
};

// One discount recorded on a dish line (carried along, shown nowhere).
struct AssistantAddGoodsItemDiscountInfo {
    qint64 cashierDiscountId = 0;
    QString color;
    qint64 discountType = 0;
    qint64 discountValue = 0;
    qint64 goodsNum = 0;
    QString md5;
    QString name;
    QString reason;
    KELO_JSON_MODEL(AssistantAddGoodsItemDiscountInfo)
};

// One dish line of a batch, also a part of a set meal. The desk detail
// attaches the three discount records to copies of its lines itself.
struct AssistantAddGoodsItem {
    QList<GoodsCartExtra> attrStruct;
    QString goodsName;
    QString goodsThumb;
    qint64 goodsType = 0;  // 1 set meal, 2 weighed
    qint64 id = 0;
    QList<GoodsCartExtra> ingredientStruct;
    qint64 num = 0;
    double weightValue = 0;
    QString weightUnitText;
    QString specName;
    QString remark;
    qint64 state = 0;  // -1 returned
    std::optional<QList<AssistantAddGoodsItem>> subCartItem;
    double totalPrice = 0;
    double notJoinDiscountPrice = 0;  // per unit, kept out of discounts
    std::optional<QList<AssistantAddGoodsItemDiscountInfo>> discountInfo;
    QString uuid;
    QString md5;
    QString unit;
    qint64 isTempGoods = 0;
    qint64 isTimePriceGoods = 0;
    qint64 saleMethod = 0;  // 2 member-exclusive
    qint64 waitCall = 0;    // 1 on hold
    std::optional<AssistantOrderCashierDiscountJoinGoods> cashierDiscount;
    std::optional<AssistantSaleDouyinVerifyReqSelectedCouponInfo> tiktokDiscount;
    std::optional<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituanDiscount;
    KELO_JSON_MODEL(AssistantAddGoodsItem)
};

// One batch of dishes added to the order in one go.
struct AssistantAddGoodsOrder {
    QList<AssistantAddGoodsItem> addGoods;
    QString createTime;
    qint64 orderMemberType = 0;  // 0 the cashier, else the customer
    QString remark;
    qint64 id = 0;
    KELO_JSON_MODEL(AssistantAddGoodsOrder)
};

struct DepositInfo {
    QString contact;
    QString contactMobile;
    double deposit = 0;
    qint64 depositType = 0;
    bool has = false;
    qint64 orderId = 0;
    QString payTime;
    qint64 payType = 0;  // 4 cash
    QString payTypeText;
    QString remark;
    qint64 sex = 0;  // 1 "Ms.", else "Mr."
    KELO_JSON_MODEL(DepositInfo)
};

// A desk's open order. The value-initialised record has every number 0; the
// screens hold empty() before the order has been read.
struct DeskOrderDetail {
    QList<AssistantAddGoodsOrder> addGoodsOrder;
    qint64 allGoodsNum = 0;
    AssistantOrderAreaInfo areaInfo;
    QList<AssistantOrderCashierDiscountJoinGoods> cashierDiscountGoods;
    QString createTime;
    QString payTime;  // shorter than 7 characters: not paid
    AssistantOrderDeskInfo deskInfo;
    qint64 deskOrderId = 0;
    qint64 diningNum = 0;
    double discountPrice = 0;
    double goodsPrice = 0;
    qint64 limitAreaState = 0;
    qint64 memberId = 0;
    qint64 orderGoodsNum = 0;
    qint64 orderId = 0;
    QString orderNo;
    double payPrice = 0;
    qint64 refundGoodsNum = 0;
    qint64 refundRuleEatinRefundDishes = 0;  // 1 restock, 3 ask each time, else write off
    QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo> saleDouyinVerifySelectedCoupon;
    QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> saleMeituanVerifySelectedCoupon;
    double sellPrice = 0;
    double servicePrice = 0;
    qint64 state = 0;
    qint64 waitCallNum = 0;
    std::optional<QString> remark;
    std::optional<qint64> mergeDeskAimOrderId;
    std::optional<qint64> isMerge;
    std::optional<DepositInfo> depositInfo;

    // The order held before a desk's order has been read: order, area and
    // desk ids -1, the restock rule 1, every other number 0, texts "".
    static DeskOrderDetail empty();
    // The desk record the desk detail makes the desk in service from this order.
    AssistantDeskItem toDeskItem() const;
    KELO_JSON_MODEL(DeskOrderDetail)
};

}  // namespace kelo
