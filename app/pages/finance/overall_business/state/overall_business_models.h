#pragma once
// The overall business report's wire records.
//
// OverallBusinessReq is the request as the filter keeps it; the call sends
// its "time" as two day texts. OverallBusinessListItem holds the figures of
// the period's total row that the page reads; the per-channel and per-type
// figures ("channel3Income", "type0Turnover" ...) are required too and read
// through figure().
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

struct OverallBusinessListItem {
    double income = 0, turnover = 0, discount = 0, shopDiscount = 0, groupDiscount = 0, orderExpend = 0;
    double beforeUnitPrice = 0, unitPrice = 0;
    qint64 diningNum = 0;
    double beforeDiningUnitPrice = 0, diningUnitPrice = 0;
    double aliPrice = 0, douyinPrice = 0, unionPrice = 0, wechatPrice = 0, cashPrice = 0, balancePrice = 0,
           balanceReward = 0, iccardPrice = 0, onAccountPrice = 0, reserveDeskDepositDeductPrice = 0,
           creditDiscount = 0;
    double dyGroupPrice = 0, dyGroupDiscount = 0, dyVoucherGroupPrice = 0, dyVoucherGroupDiscount = 0;
    double mtGroupPrice = 0, mtGroupDiscount = 0, mtVoucherGroupPrice = 0, mtVoucherGroupDiscount = 0;
    double thirdTakeoutMtPrice = 0, thirdTakeoutMtDiscountPrice = 0, thirdTakeoutElmPrice = 0,
           thirdTakeoutElmDiscountPrice = 0, thirdTakeoutJdPrice = 0, thirdTakeoutJdDiscountPrice = 0;
    double goodsTurnover = 0, goodsDiscount = 0, goodsIncome = 0, packTurnover = 0, packDiscount = 0, packIncome = 0,
           deliveryTurnover = 0, deliveryDiscount = 0, deliveryIncome = 0, serviceTurnover = 0, serviceDiscount = 0,
           serviceIncome = 0;
    double partRefundGoodsPrice = 0, partRefundPackPrice = 0, partRefundServicePrice = 0, partRefundDeliveryPrice = 0,
           partNewRefundGoodsPrice = 0, partNewRefundPackPrice = 0, partNewRefundServicePrice = 0,
           partNewRefundDeliveryPrice = 0;
    qint64 validOrderCount = 0, payOrderCount = 0, invalidOrderCount = 0, refundRefusalCount = 0,
           refundTimeoutCount = 0, refundDeliveryCount = 0, refundRorderCount = 0, refundRpriceCountGoods = 0;
    JsonMap<double> customPrice;
    Json::Object shopDiscountList;
    KELO_JSON_MODEL(OverallBusinessListItem)

    // The channel and order type figures, by key; kept from the row read.
    Json::Object figures;
    double figure(const QString& key) const;
    // The amount of a discount kind: a number, or a numeric text; else 0.
    double shopDiscountOf(const QString& key) const;
    double customPriceOf(const QString& key) const;
};

// The channel and order type codes whose four figures each row carries.
inline constexpr int kOverallChannelCodes[] = {10, 11, 12, 1, 2, 3, 5, 13};
inline constexpr int kOverallTypeCodes[] = {0, 1, 2, 5, 6};

struct OverallBusinessResp {
    qint64 count = 0;
    QList<OverallBusinessBillPayTypeItem> payTypeList;
    QList<OverallBusinessBillShopDiscountTypeItem> shopDiscountTypeList;
    OverallBusinessListItem total;
    // "list" must be a list; its rows are not read.
    static Result<OverallBusinessResp> fromJson(const Json& json);
};

}  // namespace kelo
