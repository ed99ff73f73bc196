/*
 * Lists the JSON keys of the submit, pay, pay-status and cancel records, and holds the few methods
 * that do more than carry data. fromConfirmRequest() starts a submit body from the checkout
 * request, leaving the remaining fields for its caller to fill. payFinish() reads one flag out of
 * a loosely typed status answer, and unpaidOrder() prepares a cancel request.
 */
#include "pages/settlement/apis/order_submit_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(AssistantSubmitOrderGoodsPrinter, printerId, goodsId)
KELO_JSON_FIELDS(OrderGoodsRemarkModel, uuid, remark)

KELO_JSON_FIELDS(OrderSubmitRequest, onAccountPersonId, onAccountPrice, onAccountRemark, afterPay, appid,
                 balanceDiscount, canUseBalanceAll, cash, cashierDiscountJoinGoods, cashierDiscountJoinOrder,
                 cashierEquipmentId, cashPrice, couponId, couponIds, customPayPrice, customPayType, customPayData,
                 deskId, equity, exchangeGoodsData, exchangeGoodsId, flapper, freightCouponId, giveChangePrice,
                 iccardId, iccardPrice, isMultiplePay, memberId, needAutoFinish, orderGoods, orderGoodsRemark,
                 orderType, payPrint, depositPrint, priceChange, priceSmall, remark, reverseCheckoutOrderId,
                 saleDouyinVerifySelectedCoupon, saleDouyinVerifySelectedVoucherCoupon,
                 saleMeituanVerifySelectedCoupon, saleMeituanVerifySelectedVoucherCoupon, usedBalanceVal, usedCredit,
                 usedCreditVal, wechatPrice, wechatPrimaryScan, wechatScanned, bookTime, bookingTime, goodsPrinter,
                 orderServiceFeeNew, autoClearDesk, thirdPartyCouponVerifyScene)

OrderSubmitRequest OrderSubmitRequest::fromConfirmRequest(const OrderConfirmReq& req) {
    // Fields not assigned below keep their defaults even where the request has a member of the
    // same name: exchangeGoodsData, orderGoods, reverseCheckoutOrderId, isMultiplePay, bookTime,
    // bookingTime and orderServiceFeeNew.
    OrderSubmitRequest s;
    s.onAccountPersonId = req.onAccountPersonId;
    s.onAccountPrice = req.onAccountPrice;
    s.onAccountRemark = req.onAccountRemark;
    s.afterPay = req.afterPay;
    s.balanceDiscount = req.balanceDiscount;
    // The submit body holds a plain bool, so null and false in the request both become false. The
    // two wechat flags below are treated the same way.
    s.cash = req.cash.value_or(false);
    s.cashierDiscountJoinGoods = req.cashierDiscountJoinGoods;
    s.cashierDiscountJoinOrder = req.cashierDiscountJoinOrder;
    s.cashPrice = req.cashPrice;
    // Same rule as OrderConfirmReq::moveSingleCouponId(), but req is const and stays unchanged.
    // For couponIds [37] the body gets couponId 37 and an empty list, whatever req.couponId holds.
    if (req.couponIds.size() == 1) {
        s.couponId = req.couponIds.front();
    } else {
        // With an empty list this keeps a couponId that moveSingleCouponId() has already moved.
        s.couponId = req.couponId;
        s.couponIds = req.couponIds;
    }
    s.customPayPrice = req.customPayPrice;
    s.customPayType = req.customPayType;
    s.customPayData = req.customPayData;
    s.deskId = req.deskId;
    s.equity = req.equity;
    s.freightCouponId = req.freightCouponId;
    s.giveChangePrice = req.giveChangePrice;
    s.iccardId = req.iccardId;
    s.iccardPrice = req.iccardPrice;
    s.memberId = req.memberId;
    s.orderType = req.orderType;
    s.priceChange = req.priceChange;
    s.priceSmall = req.priceSmall;
    s.saleDouyinVerifySelectedCoupon = req.saleDouyinVerifySelectedCoupon;
    s.saleDouyinVerifySelectedVoucherCoupon = req.saleDouyinVerifySelectedVoucherCoupon;
    s.saleMeituanVerifySelectedCoupon = req.saleMeituanVerifySelectedCoupon;
    s.saleMeituanVerifySelectedVoucherCoupon = req.saleMeituanVerifySelectedVoucherCoupon;
    s.usedBalanceVal = req.usedBalanceVal;
    s.usedCredit = req.usedCredit;
    s.usedCreditVal = req.usedCreditVal;
    s.wechatPrimaryScan = req.wechatPrimaryScan.value_or(false);
    s.wechatScanned = req.wechatScanned.value_or(false);
    return s;
}

KELO_JSON_DEFINE(OrderSubmitResp) {
    KELO_FIELDS(orderId, payFinish);
    // OrderSubmitResp has no orderCode member, so the key is given with its type here instead of
    // being listed as a field.
    KELO_CHECK(std::optional<QString>, orderCode);
}

KELO_JSON_FIELDS(OrderPayModel, codeUrl, needQuery, payFinish)

KELO_JSON_DEFINE(OrderPayInterface) {
    KELO_BASE(BaseApiModel);
    KELO_FIELDS(data);
    KELO_READ_FIRST(data);
}

KELO_JSON_DEFINE(OrderPayResult) {
    KELO_BASE(BaseApiModel);
    // data stays a raw JSON object here, while OrderPayInterface reads it into an OrderPayModel.
    // That is why payFinish() has to check the value's type itself.
    KELO_FIELDS(data);
    KELO_READ_FIRST(data);
}

std::optional<bool> OrderPayResult::payFinish() const {
    // An empty result means the answer did not tell, which callers must keep apart from a definite
    // false.
    if (!data) return std::nullopt;
    // The first entry with this key decides. A number such as 1 is not converted to true; it gives
    // an empty result.
    for (const auto& [key, value] : *data)
        if (key == u"payFinish") return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
    return std::nullopt;
}

KELO_JSON_FIELDS(AssistantOrderCancelReverseCheckoutOrderGoods, num, orderGoodsId, refundType, remark, md5)
KELO_JSON_FIELDS(AssistantOrderCancelReq, closeType, id, isPayment, memberId, orderPrint, reverseCheckoutOrder,
                 reverseCheckoutOrderGoods, reverseCheckoutReason)

AssistantOrderCancelReq AssistantOrderCancelReq::unpaidOrder(qint64 orderId) {
    AssistantOrderCancelReq r;
    // The remaining optionals stay null, so the request names no member and no reverse-checkout
    // goods.
    r.closeType = 8;
    r.id = orderId;
    r.isPayment = true;
    return r;
}

}  // namespace kelo
