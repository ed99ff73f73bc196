/*
 * Defines the plain value structs that carry the daily close report to and from the back-end. The
 * request and the sort orders go out; the replies come back and are kept as page state, where a
 * default-built reply (zeros and empty lists) stands for no data yet. KELO_JSON_MODEL ties the
 * structs to JSON, except that the turnover reply and its order type part declare a fromJson of
 * their own and no toJson. Breakdown rows nest through a children list of their own type.
 */
#pragma once
// The daily close report's wire records: the day asked for, the goods sort
// orders, and the four replies (summary, turnover, payments, goods). Every
// key of a reply is required.
#include "utils/json/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kelo {

struct DailySummaryReq {
    // The page's default request holds the same moment twice, as start and end, so a second entry
    // is normal and must not be taken for a second day to send.
    QList<QDateTime> date;  // only the first day is sent
    // The default request and Reset use -1, which stands for all channels and is sent as it is.
    qint64 orderChannel = -1;
    KELO_JSON_MODEL(DailySummaryReq)
};

// 1 by quantity, 2 by amount.
struct AssistantDailySettlementDataGoodsReq {
    // Each of the three goods lists has its own order, so changing one leaves the other two as
    // they were.
    qint64 goodsOnlyRefundSortType = 1;
    qint64 goodsRankSortType = 1;
    qint64 goodsRefundReturnSortType = 1;
    KELO_JSON_MODEL(AssistantDailySettlementDataGoodsReq)
};

struct AssistantDailySettlementDataSummaryResp {
    double balancePrice = 0, cashPrice = 0, cashRealPrice = 0, cashRefundPrice = 0, discountAfterAveragePrice = 0,
           discountBeforeAveragePrice = 0;
    qint64 goodsOnlyRefundCount = 0, goodsRefundCount = 0, goodsRefundReturnCount = 0, goodsSalesCount = 0;
    double iccardPrice = 0, nonCollectionPrice = 0, onAccountPrice = 0, reserveDeskDepositDeductPrice = 0,
           totalCollectionPrice = 0, turnoverCollectionPrice = 0, turnoverDiscount = 0, turnoverDiscountRate = 0,
           turnoverIncome = 0, turnoverOtherCollectionPrice = 0, turnoverTotal = 0;
    qint64 validOrderCount = 0;
    KELO_JSON_MODEL(AssistantDailySettlementDataSummaryResp)
};

struct AssistantDailySettlementDataDiscountCompose {
    // A list of the struct's own type compiles because QList keeps its elements on the heap; a
    // direct member of that type would not.
    QList<AssistantDailySettlementDataDiscountCompose> children;
    QString name;
    double price = 0;
    double rate = 0;
    KELO_JSON_MODEL(AssistantDailySettlementDataDiscountCompose)
};

struct AssistantDailySettlementDataTurnoverIncomeCompose {
    QList<AssistantDailySettlementDataTurnoverIncomeCompose> children;
    QString name;
    qint64 num = 0;
    double price = 0;
    KELO_JSON_MODEL(AssistantDailySettlementDataTurnoverIncomeCompose)
};

// Four groups (delivery, goods, pack, service) with the same three figures each: discount, income
// and turnover.
struct AssistantDailySettlementDataSalesItemCompose {
    double deliveryDiscount = 0, deliveryIncome = 0, deliveryTurnover = 0, goodsDiscount = 0, goodsIncome = 0,
           goodsTurnover = 0, packDiscount = 0, packIncome = 0, packTurnover = 0, serviceDiscount = 0,
           serviceIncome = 0, serviceTurnover = 0;
    KELO_JSON_MODEL(AssistantDailySettlementDataSalesItemCompose)
};

// Six figures per order type 0, 1, 2, 5, 6.
struct DailyOrderTypeFigures {
    // Designated initializers must follow this declaration order, so moving a field breaks code
    // such as {.income = 6, .turnover = 7, .validOrderCount = 2}.
    double beforeUnitPrice = 0, discount = 0, income = 0, turnover = 0, unitPrice = 0;
    qint64 validOrderCount = 0;
};
struct AssistantDailySettlementDataOrderTypeCompose {
    DailyOrderTypeFigures type0, type1, type2, type5, type6;
    // The reply's keys are flat, the order type being part of the name (type2Income,
    // type2Turnover), while the struct groups them per type; hence a reader of its own.
    static Result<AssistantDailySettlementDataOrderTypeCompose> fromJson(const Json& json);
};

struct AssistantDailySettlementDataTurnoverResp {
    QList<AssistantDailySettlementDataDiscountCompose> discountCompose;
    AssistantDailySettlementDataOrderTypeCompose orderTypeCompose;
    AssistantDailySettlementDataSalesItemCompose salesItemCompose;
    QList<AssistantDailySettlementDataTurnoverIncomeCompose> turnoverIncomeCompose;
    static Result<AssistantDailySettlementDataTurnoverResp> fromJson(const Json& json);
};

struct AssistantDailySettlementDataCollectionItem {
    double activityReservationPrice = 0, reserveDeskPrice = 0, allPrice = 0, balancePrice = 0, cardPrice = 0;
    // A sub-row has the same figures as its parent, and the total row of the reply uses this type
    // too.
    QList<AssistantDailySettlementDataCollectionItem> children;
    double codePrice = 0, karoShopPrice = 0, giftPrice = 0;
    QString name;
    qint64 num = 0;
    double onAccountPrice = 0, orderPrice = 0;
    qint64 payType = 0;
    double shopPrice = 0;
    KELO_JSON_MODEL(AssistantDailySettlementDataCollectionItem)
};

struct AssistantDailySettlementDataCollectionResp {
    QList<AssistantDailySettlementDataCollectionItem> payList;
    // The total arrives as a row of its own beside the list, so it isn't summed from payList here.
    AssistantDailySettlementDataCollectionItem payListTotal;
    KELO_JSON_MODEL(AssistantDailySettlementDataCollectionResp)
};

struct AssistantDailySettlementDataGoodsItem {
    QString name;
    qint64 num = 0;
    double price = 0;
    KELO_JSON_MODEL(AssistantDailySettlementDataGoodsItem)
};

struct AssistantDailySettlementDataGoodsSummary {
    double goodsDiscountPrice = 0, goodsIncomePrice = 0;
    qint64 goodsOnlyRefundCount = 0, goodsOrderCount = 0, goodsRefundReturnCount = 0, goodsSalesCount = 0;
    double goodsSalesPrice = 0;
    KELO_JSON_MODEL(AssistantDailySettlementDataGoodsSummary)
};

struct AssistantDailySettlementDataGoodsResp {
    // The three lists share one row type; which order each comes in is decided by the matching
    // sort type of the request.
    QList<AssistantDailySettlementDataGoodsItem> goodsOnlyRefund;
    QList<AssistantDailySettlementDataGoodsItem> goodsRank;
    QList<AssistantDailySettlementDataGoodsItem> goodsRefundReturn;
    AssistantDailySettlementDataGoodsSummary goodsSummary;
    KELO_JSON_MODEL(AssistantDailySettlementDataGoodsResp)
};

}  // namespace kelo
