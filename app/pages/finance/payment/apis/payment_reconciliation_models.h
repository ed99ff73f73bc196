/*
 * Declares the data that passes between the payment reconciliation page and the back-end, with the
 * three calls that carry it. A BusinessOverviewReq goes through reconciliationBody() to become the
 * body for reconciliationDataGet(), whose answer is a PaymentReconciliationResp holding totals, a
 * payment tree and the business types for the filter. Amounts and counts start at 0 and lists
 * start empty, so a record that was never filled reads as no collections.
 */
#pragma once
// The payment reconciliation's records: the request, the collections by
// payment and business type with their comparisons, and the back-end's
// included-in-total setting (whether balance, prepaid-card, on-account and
// deposit spending is counted into the collections).
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/json/model.h"
#include "utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct BusinessOverviewReq {
    bool balanceAndIccard = false;  // the setting, put in before every fetch
    QList<QDateTime> date;          // first and last business day
    bool isBrand = false;
    QList<qint64> organizationIds;
    QList<qint64> storeIds;
    // The same -1 is the filter's value for all types, so the two have to change together.
    qint64 transactionType = -1;    // -1 every business type
    KELO_JSON_MODEL(BusinessOverviewReq)
};

// The two rates are what the overview cards show, yesterdayRate under the first comparison label
// and weekRate under the second.
struct BusinessOverviewPayBillCompare {
    double weekPrice = 0;
    double weekRate = 0;
    double yesterdayPrice = 0;
    double yesterdayRate = 0;
    KELO_JSON_MODEL(BusinessOverviewPayBillCompare)
};

// One payment's amounts, split by business type. The same struct serves as an entry of payList, as
// a child of one and as payListTotal, so a pointer to one member reads the same figure in all
// three.
struct BusinessOverviewPayBillPayListItem {
    double activityReservationPrice = 0;
    double reserveDeskPrice = 0;
    double allPrice = 0;
    double balancePrice = 0;  // top-up collections here
    double cardPrice = 0;
    // Works inside the struct's own definition because QList keeps its elements on the heap; a
    // plain member of the same type could not compile.
    QList<BusinessOverviewPayBillPayListItem> children;
    double codePrice = 0;
    double karoShopPrice = 0;
    double onAccountPrice = 0;
    double giftPrice = 0;
    QString name;
    double orderPrice = 0;
    double shopPrice = 0;
    KELO_JSON_MODEL(BusinessOverviewPayBillPayListItem)
};

// Each amount is paired with its comparison. The overview's three cards take allPrice, orderPrice
// and unOrderPrice.
struct BusinessOverviewPayBillPayData {
    double activityReservationPrice = 0;
    BusinessOverviewPayBillCompare activityReservationPriceCompare;
    double allPrice = 0;
    BusinessOverviewPayBillCompare allPriceCompare;
    double balancePrice = 0;
    BusinessOverviewPayBillCompare balancePriceCompare;
    double cardPrice = 0;
    BusinessOverviewPayBillCompare cardPriceCompare;
    double codePrice = 0;
    BusinessOverviewPayBillCompare codePriceCompare;
    double karoShopPrice = 0;
    BusinessOverviewPayBillCompare karoShopPriceCompare;
    double giftPrice = 0;
    BusinessOverviewPayBillCompare giftPriceCompare;
    double orderPrice = 0;
    BusinessOverviewPayBillCompare orderPriceCompare;
    double shopPrice = 0;
    BusinessOverviewPayBillCompare shopPriceCompare;
    double unOrderPrice = 0;
    BusinessOverviewPayBillCompare unOrderPriceCompare;
    KELO_JSON_MODEL(BusinessOverviewPayBillPayData)
};

struct BusinessOverviewPayBillOnlinePayData {
    qint64 payCount = 0;
    qint64 payCountAlipay = 0;
    qint64 payCountWechat = 0;
    double payPrice = 0;
    double payPriceAlipay = 0;
    double payPriceWechat = 0;
    double payServicePrice = 0;
    double payServicePriceAlipay = 0;
    double payServicePriceWechat = 0;
    qint64 refundCount = 0;
    qint64 refundCountAlipay = 0;
    qint64 refundCountWechat = 0;
    double refundPrice = 0;
    double refundPriceAlipay = 0;
    double refundPriceWechat = 0;
    double refundServicePrice = 0;
    double refundServicePriceAlipay = 0;
    double refundServicePriceWechat = 0;
    double servicePrice = 0;
    double settlementPrice = 0;
    double tradePrice = 0;
    KELO_JSON_MODEL(BusinessOverviewPayBillOnlinePayData)
};

struct BusinessOverviewPayBillVerifyCoupon {
    double couponDiscountPrice = 0;
    double couponRealPrice = 0;
    double orderDiscountPrice = 0;
    double orderPayPrice = 0;
    double platformSubsidy = 0;
    qint64 verifyNum = 0;
    qint64 verifySheetNum = 0;
    KELO_JSON_MODEL(BusinessOverviewPayBillVerifyCoupon)
};

// One choice of the filter's business type list; key is sent back as transactionType.
struct BusinessOverviewTransactionTypeItem {
    qint64 key = 0;
    QString name;
    KELO_JSON_MODEL(BusinessOverviewTransactionTypeItem)
};

struct PaymentReconciliationResp {
    double balancePrice = 0;  // balance spend here
    double iccardPrice = 0;
    double onAccountPrice = 0;
    double reserveDeskDepositDeductPrice = 0;
    // Shown in a notice group of its own, apart from the four amounts above.
    double payCodeBalancePrice = 0;
    BusinessOverviewPayBillOnlinePayData onlinePayData;
    BusinessOverviewPayBillPayData payData;
    QList<BusinessOverviewPayBillPayListItem> payList;
    // The top rows of the business type composition come from here, not from adding up payList.
    BusinessOverviewPayBillPayListItem payListTotal;
    BusinessOverviewPayBillVerifyCoupon verifyCoupon;
    QList<BusinessOverviewTransactionTypeItem> transactionTypeList;
    KELO_JSON_MODEL(PaymentReconciliationResp)
};

struct PaymentReconciliationIncludedInTotalResp {
    std::optional<bool> includeConsumption;  // absent or null: false
    KELO_JSON_MODEL(PaymentReconciliationIncludedInTotalResp)
};

inline const QString kPaymentReconciliationPath = QStringLiteral("api/brand/v1/finance/business-overview-pay-bill");
inline const QString kReportStatisticsSettingPath = QStringLiteral("api/brand/v1/finance/report-statistics-setting");

// The request's JSON with "date" as two day texts (yyyy-MM-dd).
Json reconciliationBody(const BusinessOverviewReq& req);
// The body is built by the caller, which also passes it to its latest-fetch bookkeeping before
// sending.
Future<ApiOutcome<BaseApiModelEx<PaymentReconciliationResp>>> reconciliationDataGet(const Json& body);
// Both silent: a refusal shows nothing.
Future<ApiOutcome<BaseApiModelEx<PaymentReconciliationIncludedInTotalResp>>> reconciliationIncludedInTotalGet();
Future<ApiOutcome<BaseApiModel>> reconciliationIncludedInTotalSet(bool value);

}  // namespace kelo
