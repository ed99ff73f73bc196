#pragma once
// The overall business report's wire records.
//
// OverallBusinessReq is the request as the filter keeps it; the call sends
// its "time" as two day texts. The reply carries the report rows and the
// period's total row, every figure of the page coming from the total.
#include "utils/json/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct OverallBusinessReq {
    std::optional<qint64> discountType;
    std::optional<qint64> expendType;
    std::optional<qint64> requestExport;
    std::optional<qint64> incomeType;
    bool isBrand = false;
    bool isMonth = false;
    qint64 orderChannel = -1;
    qint64 orderType = -1;
    std::optional<QList<qint64>> organizationIds;
    qint64 page = 1;
    qint64 pageSize = 9999999;
    std::optional<QList<qint64>> storeIds;
    QList<QDateTime> time;
    KELO_JSON_MODEL(OverallBusinessReq)
};

struct OverallBusinessBillPayTypeItem {
    QString key;
    QString name;
    KELO_JSON_MODEL(OverallBusinessBillPayTypeItem)
};

struct OverallBusinessBillShopDiscountTypeItem {
    QString key;
    QString name;
    KELO_JSON_MODEL(OverallBusinessBillShopDiscountTypeItem)
};

// The six figures of the orders of one channel or one order type; on the
// wire they stand flat in the row, under the channel's or type's prefix
// ("channel3Income", "type0ValidOrderCount").
struct OverallBusinessFigures {
    double beforeUnitPrice = 0, discount = 0, income = 0, turnover = 0, unitPrice = 0;
    qint64 validOrderCount = 0;
};
#define KELO_OVERALL_FIGURE_MEMBERS(p)                                                                         \
    double p##BeforeUnitPrice = 0, p##Discount = 0, p##Income = 0, p##Turnover = 0, p##UnitPrice = 0; \
    qint64 p##ValidOrderCount = 0;

// One report row, or the period's total row. Every key is required but
// "unionPrice", which reads as 0 when absent.
struct OverallBusinessListItem {
    double aliPrice = 0, douyinPrice = 0, unionPrice = 0, balancePrice = 0, balanceReward = 0;
    double beforeDiningUnitPrice = 0, beforeUnitPrice = 0, cashPrice = 0;
    KELO_OVERALL_FIGURE_MEMBERS(channel10)
    KELO_OVERALL_FIGURE_MEMBERS(channel11)
    KELO_OVERALL_FIGURE_MEMBERS(channel12)
    KELO_OVERALL_FIGURE_MEMBERS(channel1)
    KELO_OVERALL_FIGURE_MEMBERS(channel2)
    KELO_OVERALL_FIGURE_MEMBERS(channel3)
    KELO_OVERALL_FIGURE_MEMBERS(channel5)
    KELO_OVERALL_FIGURE_MEMBERS(channel13)
    QString city;
    double creditDiscount = 0;
    JsonMap<double> customPrice;
    QString date;
    double deliveryDiscount = 0, deliveryIncome = 0, deliveryTurnover = 0;
    qint64 diningNum = 0;
    double diningUnitPrice = 0, discount = 0;
    double dyGroupDiscount = 0, dyGroupPrice = 0, dyVoucherGroupDiscount = 0, dyVoucherGroupPrice = 0;
    qint64 goodsCount = 0;
    double goodsDiscount = 0, goodsIncome = 0, goodsTurnover = 0, groupDiscount = 0, iccardPrice = 0;
    qint64 id = 0;
    double income = 0;
    qint64 invalidOrderCount = 0;
    double mtGroupDiscount = 0, mtGroupPrice = 0, mtVoucherGroupDiscount = 0, mtVoucherGroupPrice = 0;
    double onAccountPrice = 0, reserveDeskDepositDeductPrice = 0, orderExpend = 0;
    QString organizationName;
    double packDiscount = 0, packIncome = 0, packTurnover = 0;
    double partNewRefundDeliveryPrice = 0, partNewRefundGoodsPrice = 0, partNewRefundPackPrice = 0,
           partNewRefundServicePrice = 0, partRefundDeliveryPrice = 0, partRefundGoodsPrice = 0,
           partRefundPackPrice = 0, partRefundServicePrice = 0;
    qint64 payOrderCount = 0, refundDeliveryCount = 0, refundRefusalCount = 0, refundRorderCount = 0,
           refundRpriceCountGoods = 0, refundTimeoutCount = 0;
    double serviceDiscount = 0, serviceIncome = 0, serviceTurnover = 0, shopDiscount = 0;
    Json::Object shopDiscountList;
    QString storeCode;
    qint64 storeId = 0;
    QString storeName;
    double thirdTakeoutElmDiscountPrice = 0, thirdTakeoutElmPrice = 0, thirdTakeoutJdDiscountPrice = 0,
           thirdTakeoutJdPrice = 0, thirdTakeoutMtDiscountPrice = 0, thirdTakeoutMtPrice = 0;
    double turnover = 0;
    KELO_OVERALL_FIGURE_MEMBERS(type0)
    KELO_OVERALL_FIGURE_MEMBERS(type1)
    KELO_OVERALL_FIGURE_MEMBERS(type2)
    KELO_OVERALL_FIGURE_MEMBERS(type5)
    KELO_OVERALL_FIGURE_MEMBERS(type6)
    double unitPrice = 0;
    qint64 validOrderCount = 0;
    double wechatPrice = 0;
    KELO_JSON_MODEL(OverallBusinessListItem)

    // The figures of an order channel (10, 11, 12, 1, 2, 3, 5, 13) or an
    // order type (0, 1, 2, 5, 6); all 0 for another code.
    OverallBusinessFigures channel(int code) const;
    OverallBusinessFigures orderType(int code) const;
    // The amount of a discount kind: a number, or a numeric text; else 0.
    double shopDiscountOf(const QString& key) const;
    double customPriceOf(const QString& key) const;
};
#undef KELO_OVERALL_FIGURE_MEMBERS

struct OverallBusinessResp {
    qint64 count = 0;
    QList<OverallBusinessListItem> list;
    QList<OverallBusinessBillPayTypeItem> payTypeList;
    QList<OverallBusinessBillShopDiscountTypeItem> shopDiscountTypeList;
    OverallBusinessListItem total;
    KELO_JSON_MODEL(OverallBusinessResp)
};

}  // namespace kelo
