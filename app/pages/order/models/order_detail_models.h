/*
 * Declares one large detail struct that holds its two breakdowns by value, so a single read fills
 * all three. Many names, such as coupon, wechatPrice and memberEquity, occur in each of them as
 * separate members with values of their own, so code must take a value from the struct whose view
 * it fills. The same name can also differ in type or in being optional, which keeps the structs
 * from being interchangeable. The field lists in the .cpp repeat the members and have to change
 * with them.
 */
#pragma once
// The full detail of one order as the detail endpoint answers it, with its
// income and refund breakdowns. A read-only snapshot: each fetch replaces it
// (only the participants' isExpanded flag changes after reading).
//
// Keys the reader only has to find well-typed (marked "checked") are kept as
// fields too; nothing reads them.
#include "pages/order/models/order_detail_lines.h"
#include "pages/order/models/order_detail_parts.h"
#include "pages/order/models/order_discount_models.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "request/models/interface_model.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The business-income tab's breakdown.
struct OrderDetailIncomePriceInfo {
    // Amounts are binary doubles, so sums can be off in the last digits: 0.1 + 0.2 does not
    // compare equal to 0.3. Compare computed totals with a tolerance or after rounding.
    double refundPartPrice = 0;
    double newcomerDiscount = 0;
    // Optional in all three structs of this header, so test it before access; an empty one is not
    // the same as a discount of 0.
    std::optional<OrderDetailLimitedTimeDiscountInfo> limitedTimeDiscountInfo;
    double alipayPrice = 0;
    double douyinPrice = 0;
    double unionPrice = 0;  // default 0
    // A plain number here with the rest in balanceReward, whereas the refund breakdown and the
    // detail itself keep an OrderDetailBalance under this name. Code that handles balance cannot
    // be shared between them unchanged.
    double balance = 0;     // the principal part
    double balanceReward = 0;  // default 0
    AppOrderDetailBalanceEquityInfo balanceEquityDiscountInfo;
    QList<CashierGoodsDiscount> cashierGoodsDiscount;
    CashierOrderDiscount cashierOrderDiscount;
    double cashPrice = 0;
    double onAccountPrice = 0;
    double changePriceDiscount = 0;
    OrderDetailCoupon coupon;
    OrderDetailCredit credit;
    QString customPayName;
    double customPayPrice = 0;
    // Two levels of nothing are possible, no list at all and an empty list, and a caller has to
    // handle both before taking a first item. customPayName and customPayPrice are separate
    // members and do not follow from it.
    std::optional<QList<CustomPayItem>> customPayData;
    AppOrderDetailDeliveryDiscountInfo deliveryDiscountInfo;
    double deliveryPrice = 0;
    double discountPrice = 0;
    AppOrderDetailExchangeGoodsInfo exchangeGoodsInfo;
    AppOrderDetailFriendsPriceInfo friendsPriceDiscountInfo;
    // Optional in this breakdown alone; the refund breakdown and the detail always hold an object,
    // which is default-made until a read fills it.
    std::optional<AppOrderDetailCreditShopInfo> creditShopInfo;
    double goodsPrice = 0;
    double groupMealDiscount = 0;
    AppOrderDetailIccardInfo iccardInfo;
    double incomePrice = 0;
    AppOrderDetailMemberBirthdayInfo memberBirthdayDiscountInfo;
    AppOrderDetailMemberCardInfo memberCardDiscountInfo;
    AppOrderDetailMemberDayInfo memberDayDiscountInfo;
    OrderDetailMemberEquity memberEquity;
    AppOrderDetailMemberPriceInfo memberPriceDiscountInfo;
    double packPrice = 0;
    AppOrderDetailRechargeDiscountInfo rechargeDiscountInfo;
    double refundOnlyPrice = 0;
    OrderDetailSaleDouyinVerifyInfo saleDouyinVerifyInfo;
    // Shares its type with saleDouyinVerifyInfo, so the compiler will not notice the two being
    // swapped. The Meituan pair below has two distinct types.
    OrderDetailSaleDouyinVerifyInfo saleDouyinVoucherVerifyInfo;
    OrderDetailSaleMeituanVerifyInfo saleMeituanVerifyInfo;
    OrderDetailSaleMeituanVoucherVerifyInfo saleMeituanVoucherVerifyInfo;
    OrderDetailSaleNdiscountInfo saleNdiscountInfo;
    OrderDetailFullReduceInfo pluginFullReduceInfo;
    double servicePrice = 0;
    double smallPriceDiscount = 0;
    double spliceOrderDiscount = 0;
    double turnoverPrice = 0;
    double wechatPrice = 0;
    double reserveDeskDepositDeductPrice = 0;
    KELO_JSON_MODEL(OrderDetailIncomePriceInfo)
};

// The refund tab's breakdown: with return, refund only and partial refunds.
struct OrderDetailRefundPriceInfo {
    double reserveDeskDepositDeductPrice = 0;
    double newcomerDiscount = 0;
    std::optional<OrderDetailLimitedTimeDiscountInfo> limitedTimeDiscountInfo;
    double onAccountPrice = 0;
    double alipayPrice = 0;
    double douyinPrice = 0;
    double unionPrice = 0;  // default 0
    // An object, unlike the number of the same name in the income breakdown.
    OrderDetailBalance balance;
    AppOrderDetailBalanceEquityInfo balanceEquityDiscountInfo;
    QList<CashierGoodsDiscount> cashierGoodsDiscount;
    CashierOrderDiscount cashierOrderDiscount;
    double cashPrice = 0;
    double changePriceDiscount = 0;
    OrderDetailCoupon coupon;
    OrderDetailCredit credit;
    AppOrderDetailCreditShopInfo creditShopInfo;
    QString customPayName;
    double customPayPrice = 0;
    std::optional<QList<CustomPayItem>> customPayData;
    AppOrderDetailDeliveryDiscountInfo deliveryDiscountInfo;
    AppOrderDetailExchangeGoodsInfo exchangeGoodsInfo;
    AppOrderDetailFriendsPriceInfo friendsPriceDiscountInfo;
    AppOrderDetailMemberPriceInfo memberPriceDiscountInfo;
    double groupMealDiscount = 0;
    AppOrderDetailIccardInfo iccardInfo;
    AppOrderDetailMemberBirthdayInfo memberBirthdayDiscountInfo;
    AppOrderDetailMemberCardInfo memberCardDiscountInfo;
    AppOrderDetailMemberDayInfo memberDayDiscountInfo;
    OrderDetailMemberEquity memberEquity;
    AppOrderDetailRechargeDiscountInfo rechargeDiscountInfo;
    double refundDiscountPrice = 0;
    // Twelve amounts follow in three groups of four: Goods, Only and Part, each with price, pack,
    // service and delivery. The Part group lists them in another order, so go by name and not by
    // position when copying a group.
    double refundGoodsDelivery = 0;
    double refundGoodsPack = 0;
    double refundGoodsPrice = 0;
    double refundGoodsService = 0;
    double refundOnlyDelivery = 0;
    double refundOnlyPack = 0;
    double refundOnlyPrice = 0;
    double refundOnlyService = 0;
    double refundPartPrice = 0;
    double refundPartPack = 0;
    double refundPartService = 0;
    double refundPartDelivery = 0;
    double refundPrice = 0;
    double refundSellPrice = 0;
    OrderDetailSaleDouyinVerifyInfo saleDouyinVerifyInfo;
    OrderDetailSaleDouyinVerifyInfo saleDouyinVoucherVerifyInfo;
    OrderDetailSaleMeituanVerifyInfo saleMeituanVerifyInfo;
    OrderDetailSaleMeituanVoucherVerifyInfo saleMeituanVoucherVerifyInfo;
    OrderDetailSaleNdiscountInfo saleNdiscountInfo;
    double smallPriceDiscount = 0;
    double spliceOrderDiscount = 0;
    double wechatPrice = 0;
    // The only one of the three structs where this is optional; check it here even though the
    // income breakdown and the detail can be read directly.
    std::optional<OrderDetailFullReduceInfo> pluginFullReduceInfo;
    KELO_JSON_MODEL(OrderDetailRefundPriceInfo)
};

// A default-made detail has zeros, false flags, empty texts and lists, so id 0 or state 0 alone
// does not show that a reply was read.
struct OrderDetailModel {
    double newcomerDiscount = 0;
    double reserveDeskDepositDeductPrice = 0;
    OrderDetailAddressInfo addressInfo;
    QString afterOpenTime;
    OrderAfterPayInfo afterPayInfo;  // checked
    double alipayPrice = 0;
    double douyinPrice = 0;
    double unionPrice = 0;  // default 0
    OrderDetailBalance balance;
    AppOrderDetailBalanceEquityInfo balanceEquityDiscountInfo;
    QString bookTime;
    bool canRefund = false;
    // An integer, unlike the bool flags around it. Changing the type would change which JSON value
    // the reader accepts for this key.
    qint64 canEditAddress = 0;  // default 0
    bool canRefundPartPrice = false;
    bool canRefundOrder = false;
    bool canReverseCheckout = false;
    QList<CashierGoodsDiscount> cashierGoodsDiscount;
    CashierOrderDiscount cashierOrderDiscount;
    double cashPrice = 0;
    double onAccountPrice = 0;
    double changePriceDiscount = 0;
    qint64 closeType = 0;
    QString closeTime;  // checked
    QString code;
    OrderDetailCoupon coupon;
    QString createTime;
    OrderDetailCredit credit;
    AppOrderDetailCreditShopInfo creditShopInfo;
    QString customPayName;
    double customPayPrice = 0;
    std::optional<QList<CustomPayItem>> customPayData;
    AppOrderDetailDeliveryDiscountInfo deliveryDiscountInfo;
    OrderDetailDeliveryInfo deliveryInfo;  // checked
    double deliveryPrice = 0;
    qint64 deliveryState = 0;  // checked
    QString deliveryStateText;
    QString deliveryTime;
    qint64 deliveryType = 0;
    QString deliveryTypeText;
    qint64 deskConsumeTime = 0;  // checked
    qint64 deskId = 0;
    qint64 deskOrderFinish = 0;
    qint64 deskOrderId = 0;
    double discountPrice = 0;
    AppOrderDetailExchangeGoodsInfo exchangeGoodsInfo;
    OrderDetailExpressInfo expressInfo;
    QString finishTime;
    AppOrderDetailFriendsPriceInfo friendsPriceDiscountInfo;
    double giveChangePrice = 0;
    // The goods of the order itself; each participant in spliceOrderDish has a goodsList of its
    // own. A line may hold parts in subGoods, so a walk over this list alone sees set meals but
    // not what is in them.
    QList<OrderDetailGoodsItem> goods;
    double goodsPrice = 0;
    double groupMealDiscount = 0;
    AppOrderDetailIccardInfo iccardInfo;
    qint64 id = 0;
    OrderDetailIncomePriceInfo incomePriceInfo;
    bool isAfterPay = false;
    // A separate key from isAfterPay above, with neither derived from the other here. Since it has
    // a default, 0 can also mean that the reply had no such key.
    qint64 payMode = 0;  // default 0; 1 pay-later
    qint64 isGroupMeal = 0;  // checked
    qint64 isShop = 0;       // checked
    qint64 isSpliceOrder = 0;
    AppOrderDetailMemberBirthdayInfo memberBirthdayDiscountInfo;
    AppOrderDetailMemberCardInfo memberCardDiscountInfo;
    AppOrderDetailMemberDayInfo memberDayDiscountInfo;
    OrderDetailMemberEquity memberEquity;
    OrderDetailMemberInfo memberInfo;
    AppOrderDetailMemberPriceInfo memberPriceDiscountInfo;
    qint64 orderChannel = 0;
    QString orderChannelText;
    QList<OrderLogItem> orderLog;
    QString orderNo;
    QString orderTime;  // checked
    qint64 orderType = 0;
    QString outTradeNo;
    double packPrice = 0;
    double payCodeExtraPrice = 0;
    OrderDetailPayCodeFullReduceInfo payCodeFullReduceInfo;  // checked
    QString payCodeName;
    double payPrice = 0;
    // The dash is not a date, so test for it before parsing; an empty text is the value before any
    // read.
    QString payTime;  // "-" when there is none
    qint64 payType = 0;
    QString payTypeText;
    OrderDetailFullReduceInfo pluginFullReduceInfo;
    OrderDetailPromotionOrderInfo promotionOrderInfo;  // checked
    AppOrderDetailRechargeDiscountInfo rechargeDiscountInfo;
    std::optional<QString> abnormalReason;
    std::optional<qint64> abnormalType;
    QString refundLogFailReason;  // checked
    qint64 refundLogId = 0;
    std::optional<QString> refundPayTypeText;
    // No value and an amount of 0 are different answers, so use has_value() and not a comparison
    // with 0 to tell whether an amount was sent.
    std::optional<double> refundLogAmount;
    QString refundLogStatus;  // checked
    OrderDetailRefundPriceInfo refundPriceInfo;
    // The codes in refundStateMap start at 1, so the initial 0 finds no entry there and gives an
    // empty text.
    qint64 refundState = 0;
    QString refundTime;
    QString remark;
    qint64 remarkCount = 0;               // checked
    qint64 reverseCheckoutOrderType = 0;  // checked
    QString reverseCheckoutReason;
    QList<QString> reverseCheckoutRemark;
    QString reverseCheckoutRemarkDefault;
    OrderDetailSaleDouyinVerifyInfo saleDouyinVerifyInfo;
    OrderDetailSaleDouyinVerifyInfo saleDouyinVoucherVerifyInfo;
    OrderDetailSaleMeituanVerifyInfo saleMeituanVerifyInfo;
    OrderDetailSaleMeituanVoucherVerifyInfo saleMeituanVoucherVerifyInfo;
    OrderDetailSaleNdiscountInfo saleNdiscountInfo;
    std::optional<OrderDetailLimitedTimeDiscountInfo> limitedTimeDiscountInfo;
    double sellPrice = 0;
    // Each fee carries a timerRule by value, even a fee without timing, where the rule holds
    // whatever was read for it. toDeskServiceFeeTimerInfo on that rule gives the record for the
    // timer dialog.
    QList<OrderServiceFeeItem> serviceFee;
    double servicePrice = 0;
    double shouldPrice = 0;
    double smallPriceDiscount = 0;
    double spliceOrderDiscount = 0;
    // May be empty whatever isSpliceOrder says, because a missing list is accepted; check the list
    // before taking a participant. Each participant's isExpanded is optional and can be unset
    // until the detail sets it.
    QList<OrderDetailSpliceOrderDish> spliceOrderDish;  // default empty
    // Its text depends on orderType, so pass both to orderStateText: state 30 gives
    // pendingShipment for type 4, pendingDelivery for type 1 and pendingPickup for type 0. A state
    // outside that table gives an empty text.
    qint64 state = 0;
    qint64 stateReason = 0;  // checked
    QString stateReasonText;
    QString storeAreaName;
    QString storeDeskTitle;
    // A number despite its name and its text neighbours, so it needs converting before it is
    // joined with storeAreaName and storeDeskTitle.
    qint64 storeFloorName = 0;
    OrderListStoreInfo storeInfo;
    QString storeMobile;  // checked
    QString storeName;
    qint64 storeUid = 0;  // checked
    qint64 takeType = 0;  // 1 booked: bookTime joins its text
    QString waitTime;     // checked
    double wechatPrice = 0;
    qint64 isGoodsBooking = 0;
    QString goodsBookingDate;
    QString goodsBookingTimeInterval;
    QList<OrderDetailGoodsBookingTime> goodsBookingTime;
    VazovevOrderInfoModel vazovevOrder;
    // The three area code members are in a default group, so a reply without them still reads; 0
    // and empty texts then stand for no area code.
    qint64 areaCodeId = 0;    // default 0
    QString areaCodeTitle;    // default ""
    QString areaCodeAddress;  // default ""
    KELO_JSON_MODEL(OrderDetailModel)
};

// Ties the interface name to the model as its data type. It needs the complete OrderDetailModel
// above it and its counterpart KELO_INTERFACE_DEFINE in the .cpp.
KELO_INTERFACE_MODEL(OrderDetailInterface, OrderDetailModel)

}  // namespace kelo
