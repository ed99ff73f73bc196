/*
 * Lists which members of the desk types take part in JSON, and builds two values from the order
 * detail: a blank detail and the panel item for a table. The macros name the members directly, so
 * a renamed member has to be renamed here too, and a new one stays out of the JSON until it is
 * listed.
 */
#include "pages/desk/api/desk_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(AssistantDeskItem, deskOrderId, diningNum, floorName, holdNum, id, name, orderGoodsNum, price,
                 refundGoodsNum, state, isMerge, title, forbid, mergeDeskAimOrderId, mergeDeskAimDeskId,
                 mergeDeskAimTitle, mergeDeskFromTitle, isPreOrder, preOrderCartId)
KELO_JSON_FIELDS(AssistantAreaItem, floorName, id, name)
KELO_JSON_FIELDS(DeskAreaForConsole, areaList)
KELO_JSON_FIELDS(DeskListForConsoleReq, areaId, name, state)
KELO_JSON_FIELDS(AssistantStateItem, all, closed, empty, waitEmpty, waitOrder, waitPay)
KELO_JSON_FIELDS(DeskListForConsole, list, stateList, noPayDeskNum, diningNum, orderPay)
KELO_JSON_FIELDS(AssistantOrderAreaInfo, floorName, id, name)
KELO_JSON_FIELDS(AssistantOrderDeskInfo, holdNum, id, name)
KELO_JSON_FIELDS(AssistantAddGoodsItemDiscountInfo, cashierDiscountId, color, discountType, discountValue, goodsNum,
                 md5, name, reason)

KELO_JSON_DEFINE(AssistantAddGoodsItem) {
    // Calls to the two macros alternate so that the members stay in one running order; gathering
    // the defaulted ones in a single call would change it.
    KELO_FIELDS(attrStruct, goodsName, goodsThumb, goodsType, id, ingredientStruct, num);
    KELO_DEFAULTS(weightValue, weightUnitText);
    KELO_FIELDS(specName);
    KELO_DEFAULTS(remark);
    KELO_FIELDS(state, subCartItem, totalPrice, notJoinDiscountPrice, discountInfo, uuid);
    KELO_DEFAULTS(md5, unit, isTempGoods, isTimePriceGoods, saleMethod);
    KELO_FIELDS(waitCall, cashierDiscount, tiktokDiscount, meituanDiscount);
}

KELO_JSON_FIELDS(AssistantAddGoodsOrder, addGoods, createTime, orderMemberType, remark, id)
KELO_JSON_FIELDS(DepositInfo, contact, contactMobile, deposit, depositType, has, orderId, payTime, payType,
                 payTypeText, remark, sex)

KELO_JSON_DEFINE(DeskOrderDetail) {
    KELO_FIELDS(addGoodsOrder, allGoodsNum, areaInfo);
    KELO_DEFAULTS(cashierDiscountGoods);
    KELO_FIELDS(createTime, payTime, deskInfo, deskOrderId, diningNum, discountPrice, goodsPrice, limitAreaState,
                memberId, orderGoodsNum, orderId, orderNo, payPrice, refundGoodsNum, refundRuleEatinRefundDishes);
    KELO_DEFAULTS(saleDouyinVerifySelectedCoupon, saleMeituanVerifySelectedCoupon);
    KELO_FIELDS(sellPrice, servicePrice, state, waitCallNum, remark, mergeDeskAimOrderId, isMerge, depositInfo);
}

// Marks the absence of an order, area and desk with the id -1, so code that tests for a blank
// detail must compare with -1, not 0. Members not set here keep what the type gives them.
DeskOrderDetail DeskOrderDetail::empty() {
    DeskOrderDetail d;
    d.deskOrderId = -1;
    d.areaInfo.id = -1;
    d.deskInfo.id = -1;
    d.refundRuleEatinRefundDishes = 1;
    d.remark = QString();
    return d;
}

// Flattens the detail into the shape of a panel item. The forbid, pre-order and merge title
// members, and mergeDeskAimDeskId, keep their defaults, since the detail lists no such fields. A
// blank detail gives an item whose deskOrderId and id are both -1.
AssistantDeskItem DeskOrderDetail::toDeskItem() const {
    AssistantDeskItem d;
    d.deskOrderId = deskOrderId;
    d.diningNum = diningNum;
    d.floorName = areaInfo.floorName;
    d.holdNum = deskInfo.holdNum;
    d.id = deskInfo.id;
    // The item's name is the area's and its title the desk's: area Hall with desk A3 gives name
    // Hall and title A3.
    d.name = areaInfo.name;
    d.orderGoodsNum = orderGoodsNum;
    // Shows the amount to pay, not goodsPrice or sellPrice, which the detail holds separately.
    d.price = payPrice;
    d.refundGoodsNum = refundGoodsNum;
    d.state = state;
    d.title = deskInfo.name;
    d.isMerge = isMerge;
    d.mergeDeskAimOrderId = mergeDeskAimOrderId;
    return d;
}

}  // namespace kelo
