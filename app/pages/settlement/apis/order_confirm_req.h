#pragma once
// The checkout request: everything the cashier has chosen for the sale that
// the back-end needs to price it. One request per checkout, edited in place
// by the checkout and the settlement screen and sent with every confirm; the
// submit body is built from the same fields. Copies are made by writing it
// as JSON text and reading it back, so its reader takes all its writer gives.
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "pages/settlement/apis/service_fee_models.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct AssistantOrderEquityLevel {
    bool discount = false;
    bool freight = false;
    KELO_JSON_MODEL(AssistantOrderEquityLevel)
};

struct AssistantOrderEquityCard {
    qint64 cardId = 0;  // 0: no right card
    bool discount = false;
    bool freight = false;
    KELO_JSON_MODEL(AssistantOrderEquityCard)
};

struct AssistantOrderEquity {
    AssistantOrderEquityCard card;
    AssistantOrderEquityLevel level;
    qint64 selectType = 0;  // 1: the member-level discount is taken
    KELO_JSON_MODEL(AssistantOrderEquity)
};

struct AssistantPriceSmall {
    bool join = false;
    KELO_JSON_MODEL(AssistantPriceSmall)
};

struct AssistantPriceChange {
    double changePrice = 0;
    bool join = false;
    KELO_JSON_MODEL(AssistantPriceChange)
};

struct AssistantConfirmOrderOrderGoodsExtra {
    qint64 id = 0;
    QString name;
    qint64 num = 0;
    KELO_JSON_MODEL(AssistantConfirmOrderOrderGoodsExtra)
};

// A goods line of a reverse checkout's final cart.
struct AssistantConfirmOrderOrderGoods {
    std::optional<QList<AssistantConfirmOrderOrderGoodsExtra>> attrStruct;
    std::optional<qint64> collocationType;
    qint64 goodsId = 0;
    QString goodsMd5;
    std::optional<qint64> goodsType;
    std::optional<QList<AssistantConfirmOrderOrderGoodsExtra>> ingredientStruct;
    std::optional<qint64> memberId;
    qint64 num = 0;
    std::optional<qint64> optionalId;
    std::optional<qint64> parentId;  // a set-meal part: its set meal's cartId; 0 for a main line
    std::optional<QString> remark;
    std::optional<qint64> specId;
    qint64 storeId = 0;
    QString uuid;
    std::optional<qint64> weightUnit;
    std::optional<double> weightValue;
    std::optional<qint64> cartId;  // position in the final cart; parts "100" + position + part number
    std::optional<double> addCartPrice;
    std::optional<double> notJoinDiscountPrice;
    KELO_JSON_MODEL(AssistantConfirmOrderOrderGoods)
};

struct AppConfirmOrderAddExchangeGoodsExtra {
    qint64 id = 0;
    QString name;
    qint64 num = 0;
    KELO_JSON_MODEL(AppConfirmOrderAddExchangeGoodsExtra)
};

// One exchange-goods line taken from the offer list.
struct AppConfirmOrderAddExchangeGoods {
    std::optional<QList<AppConfirmOrderAddExchangeGoodsExtra>> attrStruct;
    std::optional<QList<AppConfirmOrderAddExchangeGoodsExtra>> ingredientStruct;
    qint64 goodsId = 0;
    qint64 num = 0;
    double price = 0;  // unit price × units
    qint64 specId = 0;
    std::optional<qint64> type;
    double unitPrice = 0;
    KELO_JSON_MODEL(AppConfirmOrderAddExchangeGoods)
};

// A Douyin voucher chosen for the order.
struct AssistantSaleDouyinVerifyReqSelectedCouponInfo {
    std::optional<qint64> couponId;
    QString encryptedCode;
    QString md5;
    QString skuId;
    QString title;
    QString verifyToken;
    std::optional<QString> orderId;
    std::optional<QString> couponNo;
    std::optional<qint64> certificateId;
    std::optional<double> discountPrice;
    std::optional<qint64> number;
    std::optional<QList<qint64>> goodsIds;
    double originalAmount = 0;  // absent reads as 0
    QString productId;          // absent reads as ""
    std::optional<qint64> isOld;
    KELO_JSON_MODEL(AssistantSaleDouyinVerifyReqSelectedCouponInfo)
};

// A Meituan voucher chosen for the order.
struct AssistantSaleMeituanVerifySelectedVoucherCouponInfo {
    QString code;
    qint64 meituanCouponId = 0;
    qint64 num = 0;
    std::optional<qint64> isOld;
    QString title;
    KELO_JSON_MODEL(AssistantSaleMeituanVerifySelectedVoucherCouponInfo)
};

// A store discount applied to one goods line, as the confirm answer and the
// desk order records carry it.
struct AssistantOrderCashierDiscountJoinGoods {
    qint64 cashierDiscountId = 0;
    std::optional<QString> color;
    qint64 discountType = 0;
    double discountValue = 0;
    qint64 goodsNum = 0;
    QString md5;
    std::optional<QString> name;
    QString reason;
    KELO_JSON_MODEL(AssistantOrderCashierDiscountJoinGoods)
};

struct OrderConfirmReq {
    std::optional<bool> afterPay;
    bool balanceDiscount = false;
    std::optional<bool> cash;
    std::optional<QList<AssistantCashierDiscountJoinGoods>> cashierDiscountJoinGoods;
    std::optional<AssistantCashierDiscountJoinOrder> cashierDiscountJoinOrder;
    std::optional<double> cashPrice;
    qint64 couponId = 0;
    QList<qint64> couponIds;
    std::optional<double> customPayPrice;
    std::optional<qint64> customPayType;
    std::optional<QList<CustomPayItem>> customPayData;
    std::optional<qint64> deskId;
    AssistantOrderEquity equity;
    std::optional<QList<AppConfirmOrderAddExchangeGoods>> exchangeGoodsData;
    qint64 freightCouponId = 0;
    std::optional<double> giveChangePrice;
    std::optional<bool> isFirst;
    std::optional<qint64> memberId;
    std::optional<qint64> orderType;  // 2: dine-in
    std::optional<AssistantPriceChange> priceChange;
    std::optional<AssistantPriceSmall> priceSmall;
    std::optional<qint64> reverseCheckoutOrderId;
    std::optional<QList<AssistantConfirmOrderOrderGoods>> orderGoods;
    std::optional<QList<TiktokVerifySelectedCoupon>> saleDouyinVerifySelectedCoupon;
    std::optional<QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>> saleDouyinVerifySelectedVoucherCoupon;
    std::optional<QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>> saleMeituanVerifySelectedCoupon;
    std::optional<QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo>> saleMeituanVerifySelectedVoucherCoupon;
    std::optional<double> usedBalanceVal;
    std::optional<bool> usedCredit;
    std::optional<qint64> usedCreditVal;
    std::optional<bool> wechatPrimaryScan;  // pay by a QR code the customer scans
    std::optional<bool> wechatScanned;      // pay by scanning the customer's pay code
    std::optional<bool> isMultiplePay;
    std::optional<qint64> iccardId;
    std::optional<double> iccardPrice;
    std::optional<bool> reverseCheckoutOrder;
    std::optional<QString> bookTime;
    std::optional<QString> bookingTime;
    std::optional<AssistantConfirmOrderServiceFeeNew> orderServiceFeeNew;
    std::optional<bool> orderServiceFeeUseNew;
    std::optional<qint64> reverseAfterOrderId;
    std::optional<qint64> onAccountPersonId;
    std::optional<double> onAccountPrice;
    std::optional<QString> onAccountRemark;

    // The request of a new checkout: no payments, member rights at their
    // defaults (both discounts on), booking "now".
    static OrderConfirmReq initial();
    // What the settlement page starts a checkout from: the initial request
    // with the exchange goods, reverse-checkout lines and on-account fields empty.
    static OrderConfirmReq cleared();
    // A single chosen member coupon travels as "couponId" with an empty list.
    void moveSingleCouponId();
    KELO_JSON_MODEL(OrderConfirmReq)
};

}  // namespace kelo
