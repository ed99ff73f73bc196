/*
 * Declares plain value records that nest into one tree: the envelope holds an optional confirm
 * record, and that holds the prices, goods lines, coupons, cards and one block per discount or
 * payment. Nested types are held by value, so they have to be defined before the record that uses
 * them. Numbers and flags start at zero or false, so a fresh record is readable at once. An
 * optional marks a value whose absence means something other than zero or empty, and has to be
 * tested before use. The JSON keys are bound in the matching .cpp.
 */
#pragma once
// The confirm answer: the back-end's pricing of the current sale. The
// checkout keeps the whole envelope as its confirm state and replaces it with
// each new answer; only the confirm step edits it (totals, sorting, wipe-zero).
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "pages/settlement/apis/order_confirm_blocks.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "pages/settlement/apis/service_fee_models.h"
#include "request/models/base_api_model.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct AssistantOrderPrice {
    double deliveryPrice = 0;
    double goodsPrice = 0;
    double packPrice = 0;
    double payPrice = 0;
    double subPrice = 0;
    // With goodsPrice 50 and packPrice 2 it becomes 52; deliveryPrice is not part of it. Until the
    // confirm step has run it may be empty.
    std::optional<double> totalPrice;  // the confirm step sets goodsPrice + packPrice
    KELO_JSON_MODEL(AssistantOrderPrice)
};

// One priced goods line; set-meal parts are lines of the same kind.
struct AssistantConfirmOrderGoods {
    qint64 cartId = 0;
    qint64 goodsId = 0;
    qint64 specId = 0;
    // Both lists can be absent as well as empty, so test the optional before walking the list.
    std::optional<QList<GoodsCartExtra>> attrStruct;
    std::optional<QList<GoodsCartExtra>> ingredientStruct;
    qint64 isExchangeGoods = 0;
    QString md5;
    QString name;
    // A weighed line with price 10 and weightValue 0.5 costs 10, not 5: multiplying by the weight
    // again would give a wrong amount.
    qint64 goodsType = 0;  // 2: weighed, `price` is then the line amount
    QString optionName;
    double price = 0;
    // A list of the type inside itself works because QList keeps its elements on the heap; a plain
    // member of the same type would not compile. Empty for a line without parts.
    QList<AssistantConfirmOrderGoods> subOrderGoods;
    QString thumb;
    qint64 total = 0;
    QString uuid;
    qint64 weightUnit = 0;
    double weightValue = 0;
    QString remark;
    qint64 collocationType = 0;
    qint64 orderGoodsId = 0;
    QString unit;
    bool isTempGoods = false;
    qint64 isTimePriceGoods = 0;
    // No value is not the same as 0 for this and the next member, so test them before any
    // arithmetic. notJoinDiscountPrice has no such state: absent and 0 look alike.
    std::optional<double> discountPrice;
    std::optional<double> goodsUnitPrice;
    double notJoinDiscountPrice = 0;
    // Unused by the terminal, kept so that a written answer reads back.
    double ndiscountDiscount = 0;
    double ndiscountDiscountPrice = 0;
    qint64 ndiscountGoodsNum = 0;
    std::optional<bool> ndiscountJoin;
    std::optional<bool> ndiscountJoinAndDiscount;
    QString ndiscountLabel;
    QString weightUnitText;
    std::optional<qint64> saleMethod;
    KELO_JSON_MODEL(AssistantConfirmOrderGoods)
};

struct ApplyGoodsOptionData {
    qint64 goodsId = 0;
    qint64 optionId = 0;
    KELO_JSON_MODEL(ApplyGoodsOptionData)
};

// A member coupon offered for the order.
struct AssistantOrderCoupon {
    QString condition;
    double couponPrice = 0;
    qint64 couponType = 0;    // 1 money off, 2 discount, 3 freight
    qint64 discountType = 0;  // "discount_type"
    QString endTime;
    qint64 id = 0;
    QString name;
    QString startTime;
    QList<qint64> applyGoodsIds;
    QList<ApplyGoodsOptionData> applyGoodsOptionData;
    // Goods 12 with spec 3 gives "12_3". It is bound to JSON like the other members, so a choice
    // set here is written out with the coupon.
    std::optional<QString> applyGoodsId;  // "<goodsId>_<specId>", set by the coupon dialog
    qint64 isOverlying = 0;
    qint64 orderLimit = 0;
    qint64 orderLimitHas = 0;
    qint64 dayUsedLimitHas = 0;
    qint64 dayUsedLimit = 0;
    qint64 couponId = 0;
    KELO_JSON_MODEL(AssistantOrderCoupon)
};

// A rights card of the member.
struct AssistantOrderCard {
    qint64 id = 0;
    QString title;
    QString thumb;
    qint64 thumbType = 0;
    QString thumbDefault;
    QString expireTime;
    QString cardNo;
    qint64 goodsCount = 0;
    QString limitGoods;
    QString limitOrder;
    qint64 orderCount = 0;
    KELO_JSON_MODEL(AssistantOrderCard)
};

struct AppMemberEquity {
    qint64 cardId = 0;
    QString desc;
    qint64 discountType = 0;
    bool enjoy = false;
    qint64 equityType = 0;
    QString name;
    QString rule;
    KELO_JSON_MODEL(AppMemberEquity)
};

struct AppMemberCardData {
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(AppMemberCardData)
};

// One node of a booking tree: days, their times and (precision 0) the times' choices.
struct AppBookItem {
    // The depth depends on the precision kept beside the tree in OrderConfirmStore: at 0 a path
    // runs day, time, choice, otherwise day, time. A leaf has no children.
    QList<AppBookItem> children;
    QString key;    // shown
    QString value;  // sent; "now" for as soon as possible
    KELO_JSON_MODEL(AppBookItem)
};

// Two parallel sets of four, one for self-fetch and one for eating in. Each tree has its own
// precision, so the depth of one says nothing about the other. 0 is also the value of an absent
// precision, so look at the matching flag first.
struct OrderConfirmStore {
    bool canSelffetchBook = false;
    QList<AppBookItem> selffetchBookData;
    qint64 selffetchBookPrecision = 0;
    qint64 selffetchBookShowCalendar = 0;
    bool canEatInBook = false;
    QList<AppBookItem> eatInBookData;
    qint64 eatInBookPrecision = 0;
    qint64 eatInBookShowCalendar = 0;
    KELO_JSON_MODEL(OrderConfirmStore)
};

struct AssistantConfirmOrderReverseCheckoutOrderPayInfo {
    double payPrice = 0;
    QString payTypeText;
    KELO_JSON_MODEL(AssistantConfirmOrderReverseCheckoutOrderPayInfo)
};

struct AssistantConfirmOrderNewcomerDiscountInfo {
    double discountPrice = 0;
    bool join = false;
    KELO_JSON_MODEL(AssistantConfirmOrderNewcomerDiscountInfo)
};

// The confirm record: 74 keys, written in this order.
struct OrderConfirmModel {
    AssistantOrderReserveDeskDepositInfo reserveDeskDepositInfo;
    AssistantOrderOnAccountData onAccountData;
    AssistantOrderBalanceData balanceData;
    AppOrderBalanceEquityDiscount balanceEquityDiscount;
    // The same C++ type as friendsPriceGoodsPriceInfo, memberCardGoodsPriceInfo and
    // memberGoodsPriceInfo, so the compiler does not notice when one is used for another.
    AppConfirmOrderBalanceEquityResp balanceEquityGoodsPriceInfo;
    bool cash = false;
    QList<AssistantOrderCashierDiscountGoods> cashierDiscountGoods;
    QList<AssistantOrderCashierDiscountJoinGoods> cashierDiscountJoinGoods;
    // The two order-wide cashier records are optionals, while the goods-level ones above show
    // their absence by an empty list.
    std::optional<AssistantOrderCashierDiscountJoinOrder> cashierDiscountJoinOrder;
    std::optional<AssistantOrderCashierDiscountOrder> cashierDiscountOrder;
    double cashPrice = 0;
    AssistantOrderCouponDiscount couponDiscount;
    QList<AssistantOrderCoupon> couponList;
    QList<AssistantOrderCoupon> couponNotList;
    AssistantOrderCreditData creditData;
    std::optional<AssistantIcCardData> iccardData;
    double customPayPrice = 0;
    qint64 customPayType = 0;
    QString customPayTypeText;
    // Several custom payments stand here, next to the single type, amount and text above. For
    // items of 10.1 and 5.25 customPayPriceSum gives 15.35; for an empty list it returns the
    // fallback it was passed.
    QList<CustomPayItem> customPayData;
    QString defaultRemark;
    // Shares its type with the member day and birthday rights below, so mixing them up compiles as
    // well.
    AppOrderFriendsPriceEquityDiscount friendsPriceEquityDiscount;
    AppConfirmOrderFriendsPriceInfoResp friendsPriceGoodsPriceInfo;
    double giveChangePrice = 0;
    QList<AssistantConfirmOrderGoods> goods;
    QList<AssistantConfirmOrderGoods> reverseCheckoutOrderInvalidConfirmOrderGoods;
    qint64 goodsNum = 0;
    bool isChannelChange = false;
    AppMemberCardData memberCard;
    AppOrderMemberCardEquityDiscount memberCardEquityDiscount;
    AppConfirmOrderMemberCardPriceInfoResp memberCardGoodsPriceInfo;
    AppOrderMemberDayEquityDiscount memberDayEquityDiscount;
    AppOrderMemberBirthdayEquityDiscount memberBirthdayEquityDiscount;
    std::optional<QList<AppConfirmOrderAddExchangeGoods>> exchangeGoodsData;
    // Borrows the balance right's record only for its shape, a discountPrice and a join flag; it
    // holds the result for exchange goods.
    AssistantOrderBalanceEquityDiscount exchangeGoodsInfo;
    QList<AssistantOrderCard> memberCardList;
    QList<AssistantOrderCard> memberCardNotList;
    QList<AppMemberEquity> memberEquity;
    AssistantOrderMemberEquityDiscount memberEquityDiscount;
    AppConfirmOrderMemberPriceInfoResp memberGoodsPriceInfo;
    QList<qint64> payments;    // online pay types linked to the store
    QList<qint64> paymentWay;  // 1 cash, 2 show a QR code, 3 scan the customer's code
    AppConfirmOrderPluginFullReduceResp pluginFullreduceInfo;
    // The optional twin of pluginFullreduceInfo. The N-discount and limited-time records below
    // come in such pairs too, so code that chooses between the two has to handle a missing twin.
    std::optional<AppConfirmOrderPluginFullReduceResp> pluginFullreduceInfoNoCheckBalance;
    AssistantOrderPrice price;
    AssistantPriceChangeConfirm priceChange;
    AssistantPriceSmallConfirm priceSmall;
    QList<QString> quickRemark;
    bool remarkOpen = false;
    double reverseCheckoutOrderMeituanVoucherPrice = 0;
    QList<AssistantConfirmOrderReverseCheckoutOrderPayInfo> reverseCheckoutOrderPayInfo;
    AssistantConfirmOrderSaleDouyinVerify saleDouyinVerifyInfo;
    // An alias of the type above: coupons and vouchers are told apart by the member name alone.
    AssistantConfirmOrderSaleDouyinVoucherVerify saleDouyinVoucherVerifyInfo;
    // Plain lists that are empty when absent, unlike the optional selectedCouponInfo inside the
    // two verify records.
    QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo> saleDouyinVerifySelectedCoupon;
    QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo> saleDouyinVerifySelectedVoucherCoupon;
    AssistantConfirmOrderSaleMeituanVerify saleMeituanVerifyInfo;
    AssistantConfirmOrderMeituanVerifyVoucherCouponReturnInfo saleMeituanVerifyVoucherCoupon;
    // Empty when the answer carries no such block, while saleMeituanVerifyVoucherCoupon is present
    // as a record even if it holds only zeros.
    std::optional<AssistantConfirmOrderMeituanVerifyVoucherCouponReturnInfo> reverseSaleMeituanVerifyVoucherCoupon;
    AssistantConfirmOrderNdiscountInfo saleNdiscountInfo;
    std::optional<AssistantConfirmOrderNdiscountInfo> saleNdiscountInfoNoCheckBalance;
    std::optional<LimitedTimeDiscountInfo> limitedTimeDiscountInfo;
    std::optional<LimitedTimeDiscountInfo> limitedTimeDiscountInfoNoCheckBalance;
    AssistantConfirmOrderNewcomerDiscountInfo newcomerDiscount;
    OrderConfirmStore store;
    qint64 selffetchAfterMinute = 0;
    AppConfirmOrderServiceGoods serviceGoodsList;
    qint64 showSelffetchAfterMinute = 0;
    QString takeOutAfterTime;
    bool orderGoodsRemarkOpen = false;
    QString orderGoodsDefaultRemark;
    // Unlike quickRemark, this list can be absent, which differs from an empty list.
    std::optional<QList<QString>> orderGoodsQuickRemark;
    // No value differs from an empty string here, and from 0 in diningNum.
    std::optional<QString> bookTime;
    std::optional<qint64> diningNum;
    qint64 reverseAfterOrderId = 0;
    KELO_JSON_MODEL(OrderConfirmModel)
};

// The whole confirm answer; "data" is read first, also for a non-zero code.
struct OrderConfirmInterface : BaseApiModel {
    // Empty in a fresh envelope, so test it before reading prices. As it is read for a non-zero
    // code too, a filled record does not prove that the request succeeded; the code has to be
    // checked separately.
    std::optional<OrderConfirmModel> data;
    KELO_JSON_MODEL(OrderConfirmInterface)
};

}  // namespace kelo
