/*
 * Lists the JSON keys of the checkout request and its nested records, and builds the request's
 * starting states. cleared() sets the common defaults, and initial() calls it and then replaces
 * five null fields with empty or zero values. moveSingleCouponId() later normalises the member
 * coupon choice in place. Since a request is copied through its JSON text, a member missing from
 * its key list would be lost in the copy.
 */
#include "pages/settlement/apis/order_confirm_req.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(AssistantOrderEquityLevel, discount, freight)
KELO_JSON_FIELDS(AssistantOrderEquityCard, cardId, discount, freight)
KELO_JSON_FIELDS(AssistantOrderEquity, card, level, selectType)
KELO_JSON_FIELDS(AssistantPriceSmall, join)
KELO_JSON_FIELDS(AssistantPriceChange, changePrice, join)
KELO_JSON_FIELDS(AssistantConfirmOrderOrderGoodsExtra, id, name, num)
KELO_JSON_FIELDS(AssistantConfirmOrderOrderGoods, attrStruct, collocationType, goodsId, goodsMd5, goodsType,
                 ingredientStruct, memberId, num, optionalId, parentId, remark, specId, storeId, uuid, weightUnit,
                 weightValue, cartId, addCartPrice, notJoinDiscountPrice)
KELO_JSON_FIELDS(AppConfirmOrderAddExchangeGoodsExtra, id, name, num)
KELO_JSON_FIELDS(AppConfirmOrderAddExchangeGoods, attrStruct, ingredientStruct, goodsId, num, price, specId, type,
                 unitPrice)

KELO_JSON_DEFINE(AssistantSaleDouyinVerifyReqSelectedCouponInfo) {
    KELO_FIELDS(couponId, encryptedCode, md5, skuId, title, verifyToken, orderId, couponNo, certificateId,
                discountPrice, number, goodsIds);
    // These two members are plain values, not optionals, so a missing key needs a default. The
    // three groups together keep the keys in the struct's order, with isOld last.
    KELO_DEFAULTS(originalAmount, productId);
    KELO_FIELDS(isOld);
}

KELO_JSON_FIELDS(AssistantSaleMeituanVerifySelectedVoucherCouponInfo, code, meituanCouponId, num, isOld, title)
KELO_JSON_FIELDS(AssistantOrderCashierDiscountJoinGoods, cashierDiscountId, color, discountType, discountValue,
                 goodsNum, md5, name, reason)

KELO_JSON_FIELDS(OrderConfirmReq, afterPay, balanceDiscount, cash, cashierDiscountJoinGoods, cashierDiscountJoinOrder,
                 cashPrice, couponId, couponIds, customPayPrice, customPayType, customPayData, deskId, equity,
                 exchangeGoodsData, freightCouponId, giveChangePrice, isFirst, memberId, orderType, priceChange,
                 priceSmall, reverseCheckoutOrderId, orderGoods, saleDouyinVerifySelectedCoupon,
                 saleDouyinVerifySelectedVoucherCoupon, saleMeituanVerifySelectedCoupon,
                 saleMeituanVerifySelectedVoucherCoupon, usedBalanceVal, usedCredit, usedCreditVal, wechatPrimaryScan,
                 wechatScanned, isMultiplePay, iccardId, iccardPrice, reverseCheckoutOrder, bookTime, bookingTime,
                 orderServiceFeeNew, orderServiceFeeUseNew, reverseAfterOrderId, onAccountPersonId, onAccountPrice,
                 onAccountRemark)

OrderConfirmReq OrderConfirmReq::initial() {
    // Everything not assigned below comes from cleared(), so a default changed there changes here
    // too.
    OrderConfirmReq r = cleared();
    // cleared() leaves this list and orderGoods null; here they are present but empty.
    r.exchangeGoodsData = QList<AppConfirmOrderAddExchangeGoods>{};
    r.orderGoods = QList<AssistantConfirmOrderOrderGoods>{};
    r.onAccountPersonId = 0;
    r.onAccountPrice = 0.0;
    // The optional holds a null string, so has_value() is true, unlike after cleared().
    r.onAccountRemark = QString();
    return r;
}

OrderConfirmReq OrderConfirmReq::cleared() {
    OrderConfirmReq r;
    // The optional payment fields get an explicit false or 0. Optionals not named in this method,
    // such as deskId, memberId and orderType, stay null, and couponIds stays empty.
    r.balanceDiscount = false;
    r.cash = false;
    r.cashPrice = 0.0;
    r.couponId = 0;
    r.customPayPrice = 0.0;
    r.customPayType = 0;
    r.customPayData = QList<CustomPayItem>{};
    // The values go by member order: cardId 0, discount on, freight off. Reordering the struct's
    // members would silently change their meaning.
    r.equity.card = {0, true, false};
    r.equity.level = {true, false};
    r.equity.selectType = 0;
    r.freightCouponId = 0;
    r.giveChangePrice = 0.0;
    r.priceChange = AssistantPriceChange{0, false};
    r.priceSmall = AssistantPriceSmall{false};
    // Only the two voucher lists start empty; saleDouyinVerifySelectedCoupon and
    // saleMeituanVerifySelectedCoupon stay null.
    r.saleDouyinVerifySelectedVoucherCoupon = QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{};
    r.saleMeituanVerifySelectedVoucherCoupon = QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo>{};
    r.usedBalanceVal = 0.0;
    r.usedCredit = false;
    r.wechatPrimaryScan = false;
    r.wechatScanned = false;
    r.isMultiplePay = false;
    r.iccardId = 0;
    r.iccardPrice = 0.0;
    r.bookingTime = QStringLiteral("now");
    return r;
}

void OrderConfirmReq::moveSingleCouponId() {
    // With none or several coupons, both fields keep their values, including an earlier couponId.
    // A list of [37] becomes couponId 37 and an empty list, so a second call changes nothing.
    if (couponIds.size() != 1) return;
    couponId = couponIds.front();
    couponIds.clear();
}

}  // namespace kelo
