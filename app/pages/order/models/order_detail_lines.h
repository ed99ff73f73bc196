#pragma once
// The lists of an order detail: goods lines with their platform vouchers,
// the participants of a spliced order with their discount shares, service
// fee lines with their timing rule, and the operation log.
#include "pages/desk/models/desk_service_fee_models.h"
#include "pages/order/models/order_discount_models.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// Read from and written as "tiktok", "meituan", "meituanVoucher", "normal";
// any other text fails the read.
enum class ThirdCouponType { tiktok, meituan, meituanVoucher, normal };

struct ThirdCouponInfo {
    ThirdCouponType type = ThirdCouponType::normal;
    QString name;
    qint64 count = 0;
    QString couponId;
    KELO_JSON_MODEL(ThirdCouponInfo)
};

// One goods line; a set meal carries its parts as lines of their own.
struct OrderDetailGoodsItem {
    qint64 goodsId = 0;
    QString remark;
    QList<QString> attribute;
    double discountPrice = 0;
    QString goodsImage;
    QString goodsName;
    qint64 goodsType = 0;  // 2 weighed: the quantity is weightValue
    QList<QString> ingredient;
    QString optionName;
    double packPrice = 0;
    std::optional<QList<OrderDetailGoodsItem>> subGoods;
    double subtotal = 0;
    qint64 total = 0;
    double weightValue = 0;
    QString weightUnitText;
    std::optional<qint64> refundTotal;
    double unitPrice = 0;
    QString md5;
    QString unit;          // default ""
    QList<ThirdCouponInfo> thirdCouponList;  // default empty
    qint64 isTempGoods = 0;  // default 0
    KELO_JSON_MODEL(OrderDetailGoodsItem)
};

// What each kind of discount took off one participant's goods. The two
// Meituan keys are spelled "meitun" by the back-end.
struct OrderGoodsDiscountData {
    double balanceEquityDiscountPrice = 0;
    double cashierDiscountGoods = 0;
    double cashierOrderDiscount = 0;
    double changePriceDiscount = 0;
    double couponPrice = 0;
    double creditDiscount = 0;
    double creditShopDiscountPrice = 0;
    double douyinVerifyDiscountPrice = 0;
    double equityPrice = 0;
    double friendsPriceDiscountPrice = 0;
    double fullReducePrice = 0;
    double meitunVerifyDiscountPrice = 0;
    double meitunVerifyVoucherDiscountPrice = 0;
    double memberCardDiscountPrice = 0;
    double memberDayDiscountPrice = 0;
    double memberPriceDiscountPrice = 0;
    double nDiscountPrice = 0;
    double smallPriceDiscount = 0;
    double spliceOrderDiscount = 0;
    KELO_JSON_MODEL(OrderGoodsDiscountData)
};

// One participant of a spliced order. isExpanded is view state: the detail
// sets it to false after each fetch and flips it on a tap.
struct OrderDetailSpliceOrderDish {
    QString avatar;
    AppOrderDetailBalanceEquityInfo balanceEquityDiscountInfo;
    OrderDetailCoupon coupon;
    OrderDetailCredit credit;
    AppOrderDetailDeliveryDiscountInfo deliveryDiscountInfo;
    double deliveryPrice = 0;
    OrderGoodsDiscountData discountData;
    double discountPrice = 0;
    qint64 dishId = 0;
    AppOrderDetailFriendsPriceInfo friendsPriceDiscountInfo;
    QList<OrderDetailGoodsItem> goodsList;
    qint64 isCreater = 0;
    AppOrderDetailMemberCardInfo memberCardDiscountInfo;
    AppOrderDetailMemberDayInfo memberDayDiscountInfo;
    AppOrderDetailMemberBirthdayInfo memberBirthdayDiscountInfo;
    OrderDetailMemberEquity memberEquity;
    qint64 memberId = 0;
    AppOrderDetailMemberPriceInfo memberPriceDiscountInfo;
    QString nickname;
    QString openid;
    double packPrice = 0;
    OrderDetailFullReduceInfo pluginFullReduceInfo;
    OrderDetailSaleDouyinVerifyInfo saleDouyinVerifyInfo;
    std::optional<OrderDetailSaleDouyinVerifyInfo> saleDouyinVoucherVerifyInfo;
    OrderDetailSaleMeituanVerifyInfo saleMeituanVerifyInfo;
    OrderDetailSaleMeituanVoucherVerifyInfo saleMeituanVoucherVerifyInfo;
    OrderDetailSaleNdiscountInfo saleNdiscountInfo;
    std::optional<OrderDetailLimitedTimeDiscountInfo> limitedTimeDiscountInfo;
    double newcomerDiscount = 0;
    double subtotal = 0;
    std::optional<bool> isExpanded;
    KELO_JSON_MODEL(OrderDetailSpliceOrderDish)
};

struct OrderServiceFeeTimerRule {
    QString chargingEndTime;
    QList<AssistantDeskServiceChargingRule> chargingRule;  // default empty
    QString chargingStartTime;
    qint64 chargingTime = 0;
    QString openTime;
    QList<QString> payDetail;  // default empty
    double price = 0;
    double serviceLimit = 0;
    qint64 serviceLimitHas = 0;
    qint64 timeEndCharging = 0;
    qint64 timeRule = 0;
    qint64 timeRuleOpenAfter = 0;
    qint64 timeStartCharging = 0;
    // The desk's timer record of this rule, for the desk's timer-details
    // dialog: the like-named values, `payDetail` as the price detail, and the
    // record of a stopped timer (state 3) that no desk or fee owns.
    DeskServiceFeeTimerInfo toDeskServiceFeeTimerInfo() const;
    KELO_JSON_MODEL(OrderServiceFeeTimerRule)
};

struct OrderServiceFeeItem {
    double discountPrice = 0;
    qint64 isRefund = 0;
    QString name;
    double price = 0;
    QString ruleText;
    qint64 serviceType = 0;
    double subtotal = 0;
    OrderServiceFeeTimerRule timerRule;
    KELO_JSON_MODEL(OrderServiceFeeItem)
};

struct OrderLogItem {
    QString createTime;
    QString explain;
    qint64 logType = 0;
    QString logTypeText;
    QString operator_;  // keyed "operator"
    KELO_JSON_MODEL(OrderLogItem)
};

}  // namespace kelo
