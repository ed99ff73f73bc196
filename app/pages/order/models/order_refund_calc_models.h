#pragma once
// What of an order can still be refunded, and what a composed refund
// amounts to per tender. The back-end does the money arithmetic; the refund
// pages send the choice and show these replies.
#include "pages/order/models/order_detail_lines.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "request/models/interface_model.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The line id the refund bodies use for the delivery fee.
inline constexpr qint64 kDeliveryFeeOrderGoodsId = -9001;

struct CanRefundDelivery {
    QString deliveryTypeText;  // "" for the store's own delivery
    double discountPrice = 0;
    double price = 0;
    double refundPrice = 0;    // already refunded
    double subPrice = 0;
    KELO_JSON_MODEL(CanRefundDelivery)
};

struct CanRefundServiceFee {
    double discountPrice = 0;
    QString name;
    qint64 orderGoodsId = 0;
    double price = 0;
    double refundPrice = 0;
    QString ruleText;
    qint64 serviceType = 0;  // 0 fixed, 1 per guest, 2 share of sale, 3 minimum spend, 4 by time
    double subtotal = 0;
    OrderServiceFeeTimerRule timerRule;
    KELO_JSON_MODEL(CanRefundServiceFee)
};

struct CanRefundGoods {
    QList<QString> attribute;
    double discountPrice = 0;
    QString goodsImage;
    QString goodsName;
    qint64 goodsType = 0;  // 2 weighed
    qint64 id = 0;         // the refund body's orderGoodsId
    QList<QString> ingredient;
    double onceRefundPrice = 0;
    QString optionName;
    double packPrice = 0;
    qint64 refundNum = 0;
    double refundPrice = 0;
    double subtotal = 0;
    qint64 total = 0;
    double unitPrice = 0;
    QString weightUnitText;
    double weightValue = 0;
    KELO_JSON_MODEL(CanRefundGoods)
};

// A default-made value is the refund pages' empty state.
struct OrderCanRefundInfoModel {
    double deliveryPrice = 0;
    qint64 id = 0;
    QString orderNo;
    qint64 orderType = -1;
    CanRefundDelivery refundDeliveryInfo;
    QList<CanRefundGoods> refundGoods;
    QList<QString> refundRemark;
    QString refundRemarkDefault;
    QList<CanRefundServiceFee> refundServiceFee;
    double servicePrice = 0;
    KELO_JSON_MODEL(OrderCanRefundInfoModel)
};

struct RefundCustomPayItem {
    qint64 customPayType = 0;        // every key defaults
    QString payTypeText;
    double payPrice = 0;
    double canRefundPrice = 0;
    double refundCustomPayPrice = 0;  // to refund to this tender
    KELO_JSON_MODEL(RefundCustomPayItem)
};

struct CalcRefundGoods {
    qint64 orderGoodsId = 0;
    double refundPrice = 0;
    KELO_JSON_MODEL(CalcRefundGoods)
};

struct CalcRefundDataRespRefundDetailsItem {
    double payPrice = 0;
    QString payTypeText;
    double refundedPrice = 0;
    KELO_JSON_MODEL(CalcRefundDataRespRefundDetailsItem)
};

// "canRefund…" amounts may still be refunded; "refund…" amounts are what the
// composed refund returns. Keys marked "checked" are kept but never read.
struct OrderRefundDataCalcModel {
    double canRefundReserveDeskDepositDeductPrice = 0;
    double refundReserveDeskDepositDeduct = 0;
    double canRefundAlipayPrice = 0;
    double canRefundBalancePrice = 0;
    double canRefundCashPrice = 0;
    double canRefundOnAccountPrice = 0;
    double canRefundCustomPayPrice = 0;  // checked
    double canRefundDouyinPrice = 0;
    double canRefundUnionPrice = 0;   // default 0
    double canRefundIccardPrice = 0;
    double canRefundWechatPrice = 0;  // default 0
    QString channelText;
    QString customPayName;  // checked
    std::optional<QList<RefundCustomPayItem>> canRefundCustomPayData;
    double deliveryPrice = 0;
    QString orderNo;
    QString orderTypeText;
    double payPrice = 0;
    double refundablePrice = 0;
    double refundAlipay = 0;
    double refundBalance = 0;
    double refundCash = 0;
    qint64 refundCredit = 0;
    double refundCreditPrice = 0;
    double refundCustom = 0;  // checked
    std::optional<QList<CustomPayItem>> refundCustomPayData;
    double refundDouyin = 0;
    double refundUnion = 0;  // default 0
    double refundOnAccount = 0;
    QList<CalcRefundDataRespRefundDetailsItem> refundDetails;
    double refundedPrice = 0;
    QList<CalcRefundGoods> refundGoodsData;
    double refundIccard = 0;
    double refundPrice = 0;
    qint64 refundRuleGoodsRefund = 0;
    double refundWechat = 0;
    double servicePrice = 0;  // checked
    bool hasService = false;  // default false
    KELO_JSON_MODEL(OrderRefundDataCalcModel)
};

KELO_INTERFACE_MODEL(OrderRefundDataCalcInterface, OrderRefundDataCalcModel)

}  // namespace kelo
