/*
 * Holds the data that passes between the goods report and its server, with no logic of its own.
 * The page's filter is the common source, while every detail report has its own request type
 * because keys, defaults and list forms differ between the endpoints. A reply wraps one page of
 * rows together with a totals record of the same row type, so whatever a row requires, the totals
 * require too. Plain members stand for required keys and std::optional members for keys that may
 * be missing.
 */
#pragma once
// The goods sales report's wire records: the shared filter of the page, the
// overview's figures and, for each of the five detail reports (goods, specs,
// add-ons, categories, refunds), its request body, its reply and its row.
//
// Request bodies are written with every key in order; the keys a report
// never fills are kelo::Json fields and go out as null. Rows are read
// strictly: a goods row needs every key but `sn`, a spec row its
// `saleTypeText` and `storeId`; the other rows take what comes.
#include "utils/json/json.h"
#include "utils/json/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The page's filter, shared by the overview and the five reports.
struct GoodsSummaryReq {
    QList<QDateTime> date;  // first and last business day; only their dates are sent
    // A single number, whereas the detail requests carry orderChannel and orderType as lists, so a
    // value taken from this filter has to be put into a list for them.
    qint64 orderChannel = -1;
    qint64 orderType = -1;
    // Declares the record's JSON functions; their definitions come from the field list in the
    // .cpp, which has to name every member that should be read or written.
    KELO_JSON_MODEL(GoodsSummaryReq)
};

// Two comparison rates of one figure, in percent.
struct GoodsTurnoverCompare {
    // After a successful read a 0 is the server's own figure, as a missing key fails the read
    // instead of leaving this default.
    double weekRate = 0;
    double yesterdayRate = 0;
    KELO_JSON_MODEL(GoodsTurnoverCompare)
};

// The overview's 37 figures, every key required.
struct GoodsSummaryOverview {
    double discountPrice = 0;
    // A nested object with its own two required keys: leaving out weekRate here makes the whole
    // overview unreadable, not just this comparison.
    GoodsTurnoverCompare discountPriceCompare;
    double discountRate = 0;
    GoodsTurnoverCompare discountRateCompare;
    qint64 eatinCount = 0;
    double eatinRate = 0;
    double goodsPayPrice = 0;
    double goodsPayPriceRate = 0;
    double ingredientPayPrice = 0;
    double ingredientPayPriceRate = 0;
    double packagePayPrice = 0;
    double packagePayPriceRate = 0;
    double payPrice = 0;
    GoodsTurnoverCompare payPriceCompare;
    qint64 refundCount = 0;
    GoodsTurnoverCompare refundCountCompare;
    double refundCountRate = 0;
    qint64 refundGoodsCount = 0;
    double refundGoodsCountRate = 0;
    qint64 refundOnlyCount = 0;
    double refundOnlyCountRate = 0;
    double refundOnlyPrice = 0;
    double refundOnlyOriginalPrice = 0;
    double refundPrice = 0;
    GoodsTurnoverCompare refundPriceCompare;
    qint64 selffetchCount = 0;
    double selffetchRate = 0;
    qint64 sellCount = 0;
    GoodsTurnoverCompare sellCountCompare;
    double sellPrice = 0;
    GoodsTurnoverCompare sellPriceCompare;
    qint64 takeoutCount = 0;
    double takeoutRate = 0;
    qint64 thirdTakeoutCount = 0;
    double thirdTakeoutRate = 0;
    qint64 thirdSelffetchCount = 0;
    double thirdSelffetchRate = 0;
    KELO_JSON_MODEL(GoodsSummaryOverview)
};

// ---- Request bodies -------------------------------------------------------

struct GoodsComprehensiveReq {
    Json attributeId;
    Json categoryId;
    QString endTime;
    Json requestExport;
    // A plain list, so "no goods chosen" can only be an empty list. The spec, add-on, category and
    // refund requests use optional lists for their filters, where unset and empty are two
    // different states.
    QList<qint64> goodsId;
    Json ingredientId;
    qint64 isBrand = 0;
    Json optionId;
    // The spelling is part of the wire key; correcting it here would send a different key.
    qint64 optionMarge = 1;
    QList<qint64> orderChannel;
    Json orderRefundType;
    QList<qint64> orderType;
    Json organization;
    // Pages count from 1: with a pageSize of 20, page 3 stands for rows 41 to 60, and 10,000 rows
    // fill 500 pages.
    qint64 page = 1;
    qint64 pageSize = 20;
    // The default differs by report: 4 here and for refunds, 5 for specs and add-ons. Keep that in
    // mind when copying one request into another.
    qint64 saleType = 4;
    // Works as a pair with sortType. The value is a server column name such as sale_price, not the
    // row's key salePrice, and a new sort sets both fields before page 1 is loaded again.
    QString sort;
    qint64 sortType = 0;
    QString startTime;
    QList<qint64> storeId;
    Json subGoodsOption;
    Json tagId;
    // Only the goods request has this key beside startTime and endTime; it comes last because the
    // body follows the order of the field list.
    Json date;
    KELO_JSON_MODEL(GoodsComprehensiveReq)
};

// Close to the goods request but not a drop-in for it: the typed filter is optionId instead of
// goodsId, statisticalMethod is added, and optionMarge, orderRefundType and date are absent.
struct GoodsSpecSummaryReq {
    Json attributeId;
    Json categoryId;
    QString endTime;
    Json requestExport;
    Json goodsId;
    Json ingredientId;
    Json isBrand;
    // Test it before use: unset means no list at all, which is not the same as a list without
    // entries.
    std::optional<QList<qint64>> optionId;
    QList<qint64> orderChannel;
    QList<qint64> orderType;
    Json organization;
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 saleType = 5;
    QString sort;
    qint64 sortType = 0;
    QString startTime;
    qint64 statisticalMethod = 1;
    std::optional<QList<qint64>> storeId;
    Json subGoodsOption;
    Json tagId;
    KELO_JSON_MODEL(GoodsSpecSummaryReq)
};

// Has the spec request's keys without subGoodsOption, and the optional list moves from optionId to
// ingredientId. Code that fills the filter by key has to pick the right one for each report.
struct GoodsIngredientSummaryReq {
    Json attributeId;
    Json categoryId;
    QString endTime;
    Json requestExport;
    Json goodsId;
    std::optional<QList<qint64>> ingredientId;
    Json isBrand;
    Json optionId;
    QList<qint64> orderChannel;
    QList<qint64> orderType;
    Json organization;
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 saleType = 5;
    QString sort;
    qint64 sortType = 0;
    QString startTime;
    qint64 statisticalMethod = 1;
    std::optional<QList<qint64>> storeId;
    Json tagId;
    KELO_JSON_MODEL(GoodsIngredientSummaryReq)
};

// The odd one out among the detail requests: it has no saleType, statisticalMethod or goodsId.
// Code that sets fields common to the other reports can't be applied to it unchanged.
struct GoodsCateSummaryReq {
    qint64 by = 0;
    std::optional<QList<qint64>> categoryId;
    qint64 categoryType = 1;
    Json exportFlag;  // keyed "export"
    Json isBrand;
    QList<qint64> orderChannel;
    QList<qint64> orderType;
    Json organization;
    qint64 page = 1;
    qint64 pageSize = 20;
    // One number takes the place of the sort and sortType pair, so a column name such as
    // sale_price has no place here.
    qint64 sortField = 0;
    std::optional<QList<qint64>> storeId;
    // The period is a list of texts in a single key, not two separate strings. It starts empty, so
    // the caller has to fill it.
    QList<QString> time;
    KELO_JSON_MODEL(GoodsCateSummaryReq)
};

// The only request with statisticalPeriod, refundType and refundGoodsType. Its statisticalMethod
// starts at 5, against 1 for specs and add-ons.
struct GoodsRefundSummaryReq {
    Json categoryId;
    QString endTime;
    Json exportFlag;  // keyed "export"
    Json goodsId;
    Json isBrand;
    QList<qint64> orderChannel;
    QList<qint64> orderType;
    Json organization;
    qint64 page = 1;
    qint64 pageSize = 20;
    Json refundGoodsType;
    Json refundType;
    qint64 saleType = 4;
    QString sort;
    qint64 sortType = 0;
    QString startTime;
    qint64 statisticalMethod = 5;
    qint64 statisticalPeriod = 3;
    std::optional<QList<qint64>> storeId;
    // A number with a default here, while the goods and spec requests hold the same key as Json.
    qint64 subGoodsOption = 1;
    KELO_JSON_MODEL(GoodsRefundSummaryReq)
};

// ---- Rows -----------------------------------------------------------------

struct ReportGoodsSaleDataGoodsComprehensiveAggregateItem {
    // Plain members make this the strictest row: one row without, say, tagName fails the whole
    // reply, including the 19 good rows of a full page.
    QString categoryName;
    double discountAfterAveragePrice = 0;
    double discountBeforeAveragePrice = 0;
    double discountPrice = 0;
    double discountPriceRate = 0;
    qint64 goodsId = 0;
    QString goodsName;
    QString optionName;
    double orderRate = 0;
    QString organizationText;
    qint64 refundAllTotalNum = 0;
    double refundAllTotalNumRate = 0;
    double refundAllTotalRate = 0;
    double refundOnlyNumRate = 0;
    double refundOnlyRate = 0;
    qint64 refundOnlyTotal = 0;
    qint64 refundTotal = 0;
    double refundTotalNumRate = 0;
    double refundTotalRate = 0;
    qint64 relevanceOrderNum = 0;
    double revenuePrice = 0;
    double revenuePriceRate = 0;
    qint64 saleNum = 0;
    double salePrice = 0;
    double salePriceRate = 0;
    double saleRate = 0;
    // A double despite its name, unlike saleNum and the other counts in this row, so don't narrow
    // it to an integer.
    double salesKCount = 0;
    qint64 saleType = 0;
    QString storeCode;
    QString storeName;
    QString tagName;
    qint64 total = 0;
    double totalRate = 0;
    // The one member of this row that may be missing; test it before reading its value.
    std::optional<QString> sn;
    KELO_JSON_MODEL(ReportGoodsSaleDataGoodsComprehensiveAggregateItem)
};

// Nearly every figure is optional, so a missing costPrice stays distinguishable from a cost of 0.
// Reading an empty optional through * is undefined behaviour, so use value_or() or test it first.
struct ReportGoodsSaleDataGoodsOptionAggregateItme {
    std::optional<double> costPrice;
    std::optional<double> discountPrice;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<double> grossProfit;
    std::optional<double> grossProfitRate;
    std::optional<QString> optionName;
    std::optional<QString> optionValue;
    std::optional<QString> organizationText;
    std::optional<double> rawMaterialsCost;
    std::optional<double> rawMaterialsGrossProfit;
    std::optional<double> rawMaterialsGrossProfitRate;
    std::optional<qint64> refundTotal;
    std::optional<double> refundTotalPrice;
    std::optional<double> refundTotalRate;
    std::optional<double> revenuePrice;
    std::optional<double> revenueRate;
    std::optional<qint64> saleNum;
    std::optional<double> salePrice;
    std::optional<double> saleRate;
    std::optional<qint64> saleType;
    // Required although saleType, its neighbour, is not: a row may carry the text without the
    // number, but not the number alone.
    QString saleTypeText;
    std::optional<QString> storeCode;
    // Also required, while storeCode and storeName may be missing. The 0 is only the value before
    // reading, not a substitute for a missing key.
    qint64 storeId = 0;
    std::optional<QString> storeName;
    std::optional<qint64> total;
    std::optional<double> totalPrice;
    std::optional<QString> sn;
    KELO_JSON_MODEL(ReportGoodsSaleDataGoodsOptionAggregateItme)
};

// No key is required here, so even an empty object reads as a row. Successful reading therefore
// says nothing about which cells have a value.
struct ReportGoodsSaleDataGoodsIngredientItem {
    std::optional<double> costPrice;
    std::optional<double> discountPrice;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<double> grossProfit;
    std::optional<double> grossProfitRate;
    std::optional<QString> ingredientCategoryName;
    std::optional<QString> ingredientName;
    std::optional<QString> optionName;
    std::optional<QString> organizationText;
    std::optional<double> rawMaterialsCost;
    std::optional<double> rawMaterialsGrossProfit;
    std::optional<double> rawMaterialsGrossProfitRate;
    std::optional<qint64> refundTotal;
    std::optional<double> refundTotalPrice;
    std::optional<double> refundTotalRate;
    std::optional<double> revenuePrice;
    std::optional<double> revenueRate;
    std::optional<qint64> saleNum;
    std::optional<double> salePrice;
    std::optional<double> saleRate;
    std::optional<QString> storeCode;
    std::optional<QString> storeName;
    std::optional<qint64> total;
    std::optional<double> totalPrice;
    std::optional<QString> sn;
    KELO_JSON_MODEL(ReportGoodsSaleDataGoodsIngredientItem)
};

// Has neither a goodsId nor a total member, unlike the other four rows, so code written over all
// row types can't rely on those two. A row's identity has to come from its category fields, which
// may be missing themselves.
struct ReportGoodsCateSummaryDataItem {
    std::optional<qint64> categoryId;
    std::optional<qint64> categoryId2;
    std::optional<QString> categoryName;
    std::optional<QString> categoryName2;
    std::optional<double> discountPrice;
    std::optional<double> discountPriceRate;
    std::optional<qint64> goodsSaleNum;
    std::optional<double> goodsSaleNumRate;
    std::optional<double> income;
    std::optional<double> incomeRate;
    std::optional<QString> organizationText;
    std::optional<double> saleTotalPrice;
    std::optional<double> saleTotalPriceRate;
    std::optional<QString> storeCode;
    std::optional<QString> storeName;
    std::optional<QString> sn;
    KELO_JSON_MODEL(ReportGoodsCateSummaryDataItem)
};

struct ReportGoodsSaleDataGoodsRefundItem {
    // A list of texts, whereas categoryName in the goods and category rows is a single text. It
    // can also be unset, so there are three cases to handle: no list, an empty list and one with
    // names.
    std::optional<QList<QString>> categoryName;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<QString> optionName;
    std::optional<QString> organizationText;
    std::optional<qint64> refundGoodsTotal;
    std::optional<double> refundGoodsTotalRate;
    std::optional<qint64> refundOnlyTotal;
    std::optional<double> refundOnlyTotalRate;
    std::optional<double> refundRate;
    // Kept as the text the server sent; nothing here parses it, so comparing two values compares
    // characters and not points in time.
    std::optional<QString> refundTime;
    std::optional<qint64> refundTotal;
    std::optional<double> refundTotalPrice;
    std::optional<double> refundTotalPriceRate;
    std::optional<double> refundTotalRate;
    std::optional<qint64> refundType;
    std::optional<QString> refundTypeText;
    std::optional<qint64> saleNum;
    std::optional<qint64> saleType;
    std::optional<QString> saleTypeText;
    std::optional<QString> storeCode;
    std::optional<qint64> storeId;
    std::optional<QString> storeName;
    std::optional<qint64> total;
    std::optional<double> totalPrice;
    std::optional<QString> sn;
    KELO_JSON_MODEL(ReportGoodsSaleDataGoodsRefundItem)
};

// ---- Replies: {count, list (absent: empty), total} -------------------------

struct GoodsComprehensiveResp {
    // Counts the rows of the whole result, not of this page: a reply can say 10000 and carry 20
    // rows. Use it to work out how many pages there are, and the size of list for the rows at
    // hand.
    qint64 count = 0;
    QList<ReportGoodsSaleDataGoodsComprehensiveAggregateItem> list;
    // Read by the same rules as a row, so the totals of the goods report also need every key but
    // sn, even goodsName and storeCode.
    ReportGoodsSaleDataGoodsComprehensiveAggregateItem total;
    KELO_JSON_MODEL(GoodsComprehensiveResp)
};
struct GoodsSpecSummaryResp {
    qint64 count = 0;
    QList<ReportGoodsSaleDataGoodsOptionAggregateItme> list;
    // Needs saleTypeText and storeId like any spec row, although it sums up many of them.
    ReportGoodsSaleDataGoodsOptionAggregateItme total;
    KELO_JSON_MODEL(GoodsSpecSummaryResp)
};
struct GoodsIngredientSummaryResp {
    qint64 count = 0;
    QList<ReportGoodsSaleDataGoodsIngredientItem> list;
    // The key itself is required, but its content is not: an empty object is accepted and leaves
    // each figure unset.
    ReportGoodsSaleDataGoodsIngredientItem total;
    KELO_JSON_MODEL(GoodsIngredientSummaryResp)
};
struct GoodsCateSummaryResp {
    qint64 count = 0;
    QList<ReportGoodsCateSummaryDataItem> list;
    // Being a category row, it offers sums such as goodsSaleNum and income, but no total or
    // totalPrice.
    ReportGoodsCateSummaryDataItem total;
    KELO_JSON_MODEL(GoodsCateSummaryResp)
};
struct GoodsRefundSummaryResp {
    qint64 count = 0;
    // Stays empty when the key is missing, so an empty list alone doesn't tell a page without
    // refunds from an answer that left the key out.
    QList<ReportGoodsSaleDataGoodsRefundItem> list;
    ReportGoodsSaleDataGoodsRefundItem total;
    KELO_JSON_MODEL(GoodsRefundSummaryResp)
};

}  // namespace kelo
