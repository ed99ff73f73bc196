#pragma once
// The records of submitting, paying, polling and cancelling an order: the
// submit body and its answer, the answer of every pay call, the pay-status
// answer and the cancel request.
#include "pages/settlement/apis/order_confirm_req.h"
#include "request/models/base_api_model.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The printer chosen for one goods line.
struct AssistantSubmitOrderGoodsPrinter {
    qint64 printerId = 0;
    qint64 goodsId = 0;
    KELO_JSON_MODEL(AssistantSubmitOrderGoodsPrinter)
};

struct OrderGoodsRemarkModel {
    QString uuid;    // the cart line's uuid
    QString remark;  // "" when none is kept
    KELO_JSON_MODEL(OrderGoodsRemarkModel)
};

// The submit body: 54 keys, written in this order, nulls included. The
// submit step fills it from the confirm request and answer, the bill and the
// checkout's side state.
struct OrderSubmitRequest {
    std::optional<qint64> onAccountPersonId;
    std::optional<double> onAccountPrice;
    std::optional<QString> onAccountRemark;
    std::optional<bool> afterPay;
    std::optional<QString> appid;  // never filled: the back-end takes it from the store
    bool balanceDiscount = false;
    bool canUseBalanceAll = false;
    bool cash = false;
    std::optional<QList<AssistantCashierDiscountJoinGoods>> cashierDiscountJoinGoods;
    std::optional<AssistantCashierDiscountJoinOrder> cashierDiscountJoinOrder;
    std::optional<QString> cashierEquipmentId;
    std::optional<double> cashPrice;
    qint64 couponId = 0;
    QList<qint64> couponIds;
    std::optional<double> customPayPrice;
    std::optional<qint64> customPayType;
    std::optional<QList<CustomPayItem>> customPayData;
    std::optional<qint64> deskId;
    AssistantOrderEquity equity;
    QList<AppConfirmOrderAddExchangeGoods> exchangeGoodsData;
    qint64 exchangeGoodsId = 0;
    std::optional<QString> flapper;  // the plate number; "" for none
    qint64 freightCouponId = 0;
    std::optional<double> giveChangePrice;
    std::optional<qint64> iccardId;
    std::optional<double> iccardPrice;
    bool isMultiplePay = false;
    std::optional<qint64> memberId;
    std::optional<qint64> needAutoFinish;  // 0 or 1
    std::optional<QList<AssistantConfirmOrderOrderGoods>> orderGoods;
    QList<OrderGoodsRemarkModel> orderGoodsRemark;
    std::optional<qint64> orderType;
    std::optional<qint64> payPrint;
    std::optional<qint64> depositPrint;
    std::optional<AssistantPriceChange> priceChange;
    std::optional<AssistantPriceSmall> priceSmall;
    std::optional<QString> remark;
    std::optional<qint64> reverseCheckoutOrderId;
    std::optional<QList<TiktokVerifySelectedCoupon>> saleDouyinVerifySelectedCoupon;
    std::optional<QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>> saleDouyinVerifySelectedVoucherCoupon;
    std::optional<QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>> saleMeituanVerifySelectedCoupon;
    std::optional<QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo>> saleMeituanVerifySelectedVoucherCoupon;
    std::optional<double> usedBalanceVal;
    std::optional<bool> usedCredit;
    std::optional<qint64> usedCreditVal;
    double wechatPrice = 0;  // what is left for the online payment
    bool wechatPrimaryScan = false;
    bool wechatScanned = false;
    std::optional<QString> bookTime;
    std::optional<QString> bookingTime;
    QList<AssistantSubmitOrderGoodsPrinter> goodsPrinter;
    std::optional<AssistantConfirmOrderServiceFeeNew> orderServiceFeeNew;
    qint64 autoClearDesk = 0;  // 0 or 1
    qint64 thirdPartyCouponVerifyScene = 0;

    // The fields copied one to one from the confirm request; the single
    // member coupon moves into "couponId".
    static OrderSubmitRequest fromConfirmRequest(const OrderConfirmReq& req);
    KELO_JSON_MODEL(OrderSubmitRequest)
};

// The "data" of the submit answer.
struct OrderSubmitResp {
    qint64 orderId = 0;
    bool payFinish = false;  // nothing is left to pay online
    KELO_JSON_MODEL(OrderSubmitResp)
};

struct OrderPayModel {
    std::optional<QString> codeUrl;  // the QR code to show the customer
    bool needQuery = false;
    bool payFinish = false;
    KELO_JSON_MODEL(OrderPayModel)
};

// The whole answer of a pay call.
struct OrderPayInterface : BaseApiModel {
    std::optional<OrderPayModel> data;
    KELO_JSON_MODEL(OrderPayInterface)
};

// The whole answer of a pay-status check; the checker reads "payFinish" of "data".
struct OrderPayResult : BaseApiModel {
    std::optional<Json::Object> data;
    // "payFinish" of the data when it is a boolean.
    std::optional<bool> payFinish() const;
    KELO_JSON_MODEL(OrderPayResult)
};

struct AssistantOrderCancelReverseCheckoutOrderGoods {
    qint64 num = 0;
    qint64 orderGoodsId = 0;
    qint64 refundType = 0;
    std::optional<QString> remark;
    std::optional<QString> md5;
    KELO_JSON_MODEL(AssistantOrderCancelReverseCheckoutOrderGoods)
};

struct AssistantOrderCancelReq {
    qint64 closeType = 0;  // 8: the checkout's unpaid order; 10: a reverse checkout's refund
    qint64 id = 0;
    std::optional<bool> isPayment;
    std::optional<qint64> memberId;
    std::optional<bool> orderPrint;
    std::optional<bool> reverseCheckoutOrder;
    std::optional<QList<AssistantOrderCancelReverseCheckoutOrderGoods>> reverseCheckoutOrderGoods;
    std::optional<QString> reverseCheckoutReason;

    // {"closeType": 8, "id": orderId, "isPayment": true}, the rest null.
    static AssistantOrderCancelReq unpaidOrder(qint64 orderId);
    KELO_JSON_MODEL(AssistantOrderCancelReq)
};

}  // namespace kelo
