#pragma once
// The refund records of an order (what it was paid with, what was refunded
// in total and per tender, each refund with its goods and amounts), the
// platform's refund request, and the partial refund body.
//
// Keys the reader only has to find well-typed (marked "checked") are kept as
// fields too; nothing reads them.
#include "pages/order/models/order_detail_lines.h"
#include "pages/order/models/order_detail_parts.h"
#include "pages/order/models/order_refund_calc_models.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct BrandOrderRefundDetailsNewPayInfo {
    double reserveDeskDepositDeductPrice = 0;
    double alipayPrice = 0;
    double douyinPrice = 0;
    double unionPrice = 0;  // default 0
    double balancePrice = 0;
    double cashPrice = 0;
    QString customName;
    double customPrice = 0;
    std::optional<QList<CustomPayItem>> customPayData;
    double iccardPrice = 0;
    double onAccountPrice = 0;
    double payDeliveryPrice = 0;
    qint64 payGoodsTotal = 0;
    double payPrice = 0;
    double wechatPrice = 0;
    KELO_JSON_MODEL(BrandOrderRefundDetailsNewPayInfo)
};

struct BrandOrderRefundDetailNewVazovevOrderMergePay {
    double payPrice = 0;
    QString payType;
    KELO_JSON_MODEL(BrandOrderRefundDetailNewVazovevOrderMergePay)
};

struct BrandOrderRefundDetailNewVazovevOrder {
    QString vazovevEcoOrderId;
    QList<BrandOrderRefundDetailNewVazovevOrderMergePay> vazovevOrderMergePay;
    QString vazovevOutOrderId;
    qint64 vazovevSource = 0;
    KELO_JSON_MODEL(BrandOrderRefundDetailNewVazovevOrder)
};

struct OrderServiceFeeRefundItem {
    double discountPrice = 0;
    QString name;
    qint64 orderGoodsId = 0;  // what a partial refund sends for this fee
    double price = 0;
    double refundPrice = 0;
    QString ruleText;
    qint64 serviceType = 0;
    double subtotal = 0;
    OrderServiceFeeTimerRule timerRule;
    KELO_JSON_MODEL(OrderServiceFeeRefundItem)
};

struct RefundCustomDataItem {
    QString refundCustomType;      // default ""
    double refundCustomPrice = 0;  // default 0
    KELO_JSON_MODEL(RefundCustomDataItem)
};

struct BrandOrderRefundDetailsNewItemRefundPriceItem {
    double refundAlipayPrice = 0;
    double refundUnionPrice = 0;  // default 0
    double refundBalancePrice = 0;
    double refundCashPrice = 0;
    double refundOnAccountPrice = 0;
    double refundCustomPrice = 0;
    QString refundCustomType;
    std::optional<QList<RefundCustomDataItem>> refundCustomData;
    double refundIccardPrice = 0;
    double refundPayDeliveryPrice = 0;
    double refundPayPrice = 0;
    double refundWechatPrice = 0;
    double refundReserveDeskDepositDeductPrice = 0;
    KELO_JSON_MODEL(BrandOrderRefundDetailsNewItemRefundPriceItem)
};

struct BrandOrderRefundDetailsNewItemServiceFeeRefundItem {
    QString name;
    qint64 orderGoodsId = 0;
    double refundPrice = 0;
    KELO_JSON_MODEL(BrandOrderRefundDetailsNewItemServiceFeeRefundItem)
};

struct BrandOrderRefundDetailsNewItemGoodsItem {
    QList<QString> attribute;  // default empty
    QString goodsName;
    QList<QString> ingredient;  // default empty
    QString optionName;
    double refundPrice = 0;
    qint64 refundTotal = 0;
    KELO_JSON_MODEL(BrandOrderRefundDetailsNewItemGoodsItem)
};

// One refund of the order.
struct BrandOrderRefundDetailsNewItem {
    qint64 allRefund = 0;  // 1: the whole order
    QString createTime;
    QString manager;
    qint64 refundChannel = 0;
    QString refundChannelText;
    QList<BrandOrderRefundDetailsNewItemGoodsItem> refundGoods;
    QString refundNo;
    BrandOrderRefundDetailsNewItemRefundPriceItem refundPrice;
    QString refundReason;
    QString refundRemark;
    QString refundTime;
    qint64 refundType = 0;  // 1 refund only, 2 with return, 3 partial
    std::optional<qint64> refundPartType;  // 0 custom amount, else chosen items
    QList<BrandOrderRefundDetailsNewItemServiceFeeRefundItem> serviceFee;  // default empty
    qint64 status = 0;  // after-sale state
    qint64 storeId = 0;
    QString storeName;
    qint64 userId = 0;
    KELO_JSON_MODEL(BrandOrderRefundDetailsNewItem)
};

// The after-sale type and the refund type texts a refund record shows.
QString refundAftersaleTypeText(const BrandOrderRefundDetailsNewItem& item);
QString refundTypeText(const BrandOrderRefundDetailsNewItem& item, bool isReverseCheckout);

struct RefundOrderDetailNewGoodsItem {
    QList<QString> attribute;
    double discountPrice = 0;
    QString goodsImage;
    QString goodsName;
    qint64 goodsType = 0;
    QList<QString> ingredient;
    qint64 isExchangeGoods = 0;
    QString optionName;
    double packPrice = 0;
    double refundPrice = 0;
    qint64 refundTotal = 0;
    QList<OrderDetailGoodsItem> subGoods;  // default empty
    double subtotal = 0;
    qint64 total = 0;
    double unitPrice = 0;
    QString weightUnitText;
    double weightValue = 0;
    QString remark;
    QString refundTypeText;
    qint64 reverseCheckoutRefundTotal = 0;
    QString unit;  // default ""
    KELO_JSON_MODEL(RefundOrderDetailNewGoodsItem)
};

struct OrderRefundInfoModel {
    double refundReserveDeskDepositDeduct = 0;
    std::optional<BrandOrderRefundDetailNewVazovevOrder> vazovevOrder;
    OrderDetailAddressInfo addressInfo;  // checked
    QString bookTime;                    // checked
    QString code;
    QString customPayName;
    qint64 deliveryType = 0;  // checked
    QString deliveryTypeText;
    OrderDetailExpressInfo expressInfo;  // checked
    QList<RefundOrderDetailNewGoodsItem> goods;
    QString goodsBookingDate;          // checked
    QString goodsBookingTimeInterval;  // checked
    qint64 id = 0;
    qint64 isGoodsBooking = 0;  // checked
    bool isReverseCheckout = false;
    OrderDetailMemberInfo memberInfo;  // checked
    qint64 orderChannel = 0;           // checked
    QString orderChannelText;          // checked
    QList<OrderLogItem> orderLog;      // checked
    QString orderNo;                   // checked
    qint64 orderType = 0;              // checked
    BrandOrderRefundDetailsNewPayInfo payInfo;
    qint64 payType = 0;
    QString payTypeText;
    double refundAlipay = 0;
    double refundBalance = 0;
    double refundCash = 0;
    double refundCustom = 0;
    std::optional<QList<CustomPayItem>> refundCustomData;
    double refundDouyin = 0;
    double refundDelivery = 0;
    QList<BrandOrderRefundDetailsNewItem> refundDetail;
    qint64 refundGoodsTotal = 0;
    double refundIccard = 0;
    QString refundLogFailReason;  // checked
    qint64 refundLogId = 0;       // checked
    QString refundLogStatus;      // checked
    double refundOnAccount = 0;
    double refundPrice = 0;
    double refundWechat = 0;
    QString remark;          // checked
    qint64 remarkCount = 0;  // checked
    QList<OrderServiceFeeRefundItem> serviceFee;
    qint64 state = 0;              // checked
    OrderListStoreInfo storeInfo;  // checked
    qint64 takeType = 0;           // checked
    QString visitorMobile;         // checked
    QString visitorName;           // checked
    KELO_JSON_MODEL(OrderRefundInfoModel)
};

struct ThirdTakeoutGetRefundDataGoods {
    qint64 count = 0;
    qint64 goodsId = 0;
    qint64 orderGoodsId = 0;
    QString name;
    qint64 refundCount = 0;
    double refundPrice = 0;
    QList<QString> ingredient;
    KELO_JSON_MODEL(ThirdTakeoutGetRefundDataGoods)
};

// A delivery platform's refund request for an order.
struct ThirdTakeoutGetRefundDataResp {
    QString vazovevEcoOrderId;
    QString vazovevOutOrderId;
    QString applyTime;
    QString code;
    QString createTime;
    QList<ThirdTakeoutGetRefundDataGoods> goods;  // default empty
    QString orderNo;
    QString reason;
    QString storeName;
    qint64 refundType = 0;  // 1: cancel the whole order; else a goods refund
    double totalRefundAmount = 0;
    std::optional<qint64> vazovevSource;
    KELO_JSON_MODEL(ThirdTakeoutGetRefundDataResp)
};

struct RefundPartialGoodsData {
    qint64 orderGoodsId = 0;  // kDeliveryFeeOrderGoodsId for the delivery fee
    KELO_JSON_MODEL(RefundPartialGoodsData)
};

// One custom tender's share of a refund, as the refund bodies send it.
struct RefundCustomPayShare {
    qint64 customPayType = 0;
    double refundCustomPayPrice = 0;
    KELO_JSON_MODEL(RefundCustomPayShare)
};

struct RefundPartialSubmitReq {
    std::optional<QString> authAccount;
    std::optional<QString> authPassword;  // already encrypted by the authorisation dialog
    qint64 orderId = 0;
    std::optional<qint64> partRefundType;  // 0 custom amount, 1 chosen items
    double refundAlipayPrice = 0;
    double refundBalancePrice = 0;
    double refundCashPrice = 0;
    qint64 refundChannel = 5;
    double refundCustomPrice = 0;
    QList<RefundCustomPayItem> refundCustomPayData;  // each with its name and refundable amount
    QList<RefundPartialGoodsData> refundData;
    double refundIccardPrice = 0;
    double refundOnAccountPrice = 0;
    QString refundReason;
    double refundWechatPrice = 0;
    double refundDouyinPrice = 0;
    double refundUnionPrice = 0;
    double refundReserveDeskDepositDeductPrice = 0;
    KELO_JSON_MODEL(RefundPartialSubmitReq)
};

}  // namespace kelo
