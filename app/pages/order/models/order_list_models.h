#pragma once
// The order list: the query every order list keeps (filters and paging),
// the reply envelope, the page with its filter options, and one row with its
// buyer and goods lines.
//
// Readers are strict: a required key missing, null or mistyped anywhere fails
// the whole reply. Writers emit every key in declaration order, nulls too.
#include "pages/order/models/order_detail_parts.h"
#include "pages/order/models/order_discount_models.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "request/models/interface_model.h"
#include "utils/json/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// In every coded filter -999 means all; it is sent as it is.
inline constexpr qint64 kOrderFilterAll = -999;

struct OrderListReq {
    qint64 activityType = kOrderFilterAll;
    std::optional<qint64> allBalanceRefund;
    std::optional<qint64> balancePay;
    std::optional<qint64> balanceRefund;
    qint64 cardId = kOrderFilterAll;
    qint64 deliveryType = kOrderFilterAll;    // or a key of the reply's deliverList
    std::optional<QString> goodsName;
    std::optional<QString> id;                // "[1, 2]": limits the list to these orders
    qint64 institutionCode = kOrderFilterAll;
    std::optional<qint64> memberId;
    std::optional<QString> memberKeyword;
    std::optional<QString> memberMobile;
    std::optional<QString> no;
    qint64 noType = 1;
    std::optional<qint64> onlinePay;
    qint64 orderChannel = kOrderFilterAll;
    std::optional<QString> orderNoMobile;
    std::optional<QString> orderKeyword;
    std::optional<qint64> orderKeywordType;
    qint64 orderType = kOrderFilterAll;       // -2: the platform takeout orders
    qint64 page = 1;
    qint64 pageSize = 20;
    QList<qint64> areaCodeId;                 // default empty; one query pair per id
    qint64 payType = kOrderFilterAll;         // or a payType of the reply's payList
    std::optional<QString> receiveKeyword;
    qint64 refundState = kOrderFilterAll;
    std::optional<qint64> abnormalType;       // -1 all, 0 normal, 1 abnormal
    qint64 state = kOrderFilterAll;
    std::optional<qint64> storeBalanceId;
    std::optional<qint64> storeBalancePay;
    std::optional<qint64> storeBalanceRefund;
    qint64 storeId = 0;
    std::optional<qint64> storeUid;
    qint64 takeType = kOrderFilterAll;
    std::optional<QString> time;              // rebuilt from timeSpan when sent
    std::optional<QList<QDateTime>> timeSpan;  // first day, last day; never sent
    qint64 timeType = 1;                      // 1 order, 2 paid, 3 refund, 4 booking, 5 business date
    std::optional<bool> notCheckStoreId;
    std::optional<qint64> isShop;             // 1: mall orders
    std::optional<qint64> vazovevOrderApplyRefund;
    std::optional<qint64> vazovevSource;      // -1 all, 9, 10, 31
    std::optional<QString> vazovevOutOrderId;
    std::optional<QString> vazovevEcoOrderId;
    std::optional<qint64> isGoodsBooking;     // 1: goods-booking orders
    std::optional<qint64> payAndNoClose;
    KELO_JSON_MODEL(OrderListReq)
};

struct PayItem {
    QString name;
    qint64 payType = 0;
    KELO_JSON_MODEL(PayItem)
};

struct DeliveryItem {
    QString name;
    qint64 key = 0;  // -999 is the back-end's own "all"
    KELO_JSON_MODEL(DeliveryItem)
};

struct OrderListBuyInfo {
    QString addressName;  // must be a text; nothing shows it
    qint64 memberId = 0;
    QString memberName;
    QString mobile;
    QString avatar;
    KELO_JSON_MODEL(OrderListBuyInfo)
};

struct OrderListGoodsItem {
    QString goodsImage;
    QString goodsName;
    qint64 goodsType = 0;
    double subtotal = 0;
    qint64 total = 0;
    double unitPrice = 0;
    QString md5;  // the line's identity, matched by coupons
    double packPrice = 0;
    std::optional<QString> thirdCouponTitle;
    KELO_JSON_MODEL(OrderListGoodsItem)
};

struct OrderListItem {
    OrderAfterPayInfo afterPayInfo;
    double alipayPrice = 0;
    double alipayRefundPrice = 0;
    double douyinPrice = 0;        // default 0
    double unionPrice = 0;         // default 0
    double douyinRefundPrice = 0;  // default 0
    double balancePrice = 0;
    double balanceRefundPrice = 0;
    QString bookTime;              // "" when not booked
    OrderListBuyInfo buyInfo;
    qint64 canNullify = 0;
    bool canRefund = false;
    bool canRefundOrder = false;
    double cashPrice = 0;
    QString code;
    QString createTime;
    QString payTime;
    QString customPayName;
    double customPayPrice = 0;
    std::optional<QList<CustomPayItem>> customPayData;  // absent stays absent, not empty
    double deliveryPrice = 0;
    qint64 deliveryState = 0;
    QString deliveryStateText;
    qint64 deliveryType = 0;
    QString deliveryTypeText;
    qint64 deskId = 0;
    qint64 deskOrderFinish = 0;
    qint64 deskOrderId = 0;
    double discountPrice = 0;
    double giveChangePrice = 0;
    QList<OrderListGoodsItem> goodsList;
    double iccardPrice = 0;
    double onAccountPrice = 0;
    qint64 id = 0;
    bool isAfterPay = false;
    qint64 isGroupMeal = 0;
    qint64 isNullify = 0;
    bool isPaid = false;
    qint64 isShop = 0;
    qint64 isSpliceOrder = 0;
    double meituanVoucherPrice = 0;
    qint64 orderChannel = 0;
    QString orderChannelText;
    double orderIncome = 0;        // default 0
    QString orderNo;
    qint64 orderType = 0;
    double packPrice = 0;
    QString payCodeName;
    double payPrice = 0;
    qint64 payType = 0;
    QString payTypeText;
    QString receiveAddress;
    qint64 refundState = 0;
    QString refundTime;
    QString remark;
    qint64 reverseCheckoutOrderType = 0;
    OrderDetailSaleDouyinVerifyInfo saleDouyinVerifyInfo;
    OrderDetailSaleMeituanVerifyInfo saleMeituanVerifyInfo;
    double servicePrice = 0;       // default 0
    double shouldPrice = 0;
    qint64 state = 0;
    qint64 stateReason = 0;
    QString stateReasonText;
    QString storeAreaName;
    QString storeDeskTitle;
    qint64 storeFloorName = 0;
    OrderListStoreInfo storeInfo;
    QString storeMobile;
    QString storeName;
    qint64 takeType = 0;
    double wechatPrice = 0;
    double wechatRefundPrice = 0;
    std::optional<qint64> goodsCount;  // set by the list when it prepares rows
    std::optional<qint64> vazovevSource;
    std::optional<QString> vazovevOutOrderId;
    std::optional<QString> vazovevEcoOrderId;
    std::optional<qint64> vazovevOrderApplyRefund;
    std::optional<qint64> vazovevToSelfDelivery;
    qint64 isGoodsBooking = 0;     // default 0
    QString goodsBookingDate;      // default ""
    QString goodsBookingTimeInterval;  // default ""
    QString areaCodeTitle;         // default ""
    std::optional<QString> abnormalReason;
    std::optional<qint64> abnormalType;
    KELO_JSON_MODEL(OrderListItem)
};

struct OrderListModel {
    qint64 count = 0;  // over all pages
    QList<OrderListItem> list;
    QList<PayItem> payList;
    QList<DeliveryItem> deliverList;
    KELO_JSON_MODEL(OrderListModel)
};

KELO_INTERFACE_MODEL(OrderListInterface, OrderListModel)

}  // namespace kelo
