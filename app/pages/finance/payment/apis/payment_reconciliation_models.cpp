/*
 * Turns the reconciliation records into JSON and back and makes the three back-end calls. The
 * figures are posted with a body that reconciliationBody() has prepared, while the
 * included-in-total setting is read and written at one path, by GET and POST. Each call hands back
 * a Future with the outcome and leaves the checks of code and data to the caller.
 */
#include "pages/finance/payment/apis/payment_reconciliation_models.h"

#include "request/api_call.h"
#include "utils/format/date_format.h"
#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

// The names listed are the members of the structs in the header, so renaming a member there means
// renaming it here as well.
KELO_JSON_FIELDS(BusinessOverviewReq, balanceAndIccard, date, isBrand, organizationIds, storeIds, transactionType)
KELO_JSON_FIELDS(BusinessOverviewPayBillCompare, weekPrice, weekRate, yesterdayPrice, yesterdayRate)
KELO_JSON_FIELDS(BusinessOverviewPayBillPayListItem, activityReservationPrice, reserveDeskPrice, allPrice, balancePrice,
                 cardPrice, children, codePrice, karoShopPrice, onAccountPrice, giftPrice, name, orderPrice, shopPrice)
KELO_JSON_FIELDS(BusinessOverviewPayBillPayData, activityReservationPrice, activityReservationPriceCompare, allPrice,
                 allPriceCompare, balancePrice, balancePriceCompare, cardPrice, cardPriceCompare, codePrice,
                 codePriceCompare, karoShopPrice, karoShopPriceCompare, giftPrice, giftPriceCompare, orderPrice,
                 orderPriceCompare, shopPrice, shopPriceCompare, unOrderPrice, unOrderPriceCompare)
KELO_JSON_FIELDS(BusinessOverviewPayBillOnlinePayData, payCount, payCountAlipay, payCountWechat, payPrice,
                 payPriceAlipay, payPriceWechat, payServicePrice, payServicePriceAlipay, payServicePriceWechat,
                 refundCount, refundCountAlipay, refundCountWechat, refundPrice, refundPriceAlipay, refundPriceWechat,
                 refundServicePrice, refundServicePriceAlipay, refundServicePriceWechat, servicePrice,
                 settlementPrice, tradePrice)
KELO_JSON_FIELDS(BusinessOverviewPayBillVerifyCoupon, couponDiscountPrice, couponRealPrice, orderDiscountPrice,
                 orderPayPrice, platformSubsidy, verifyNum, verifySheetNum)
KELO_JSON_FIELDS(BusinessOverviewTransactionTypeItem, key, name)
KELO_JSON_FIELDS(PaymentReconciliationResp, balancePrice, iccardPrice, onAccountPrice, reserveDeskDepositDeductPrice,
                 payCodeBalancePrice, onlinePayData, payData, payList, payListTotal, verifyCoupon, transactionTypeList)
KELO_JSON_FIELDS(PaymentReconciliationIncludedInTotalResp, includeConsumption)

Json reconciliationBody(const BusinessOverviewReq& req) {
    Json body = req.toJson();
    Json::Array days;
    // Only the ends of the list count: three dates keep the outer two, and a single date is sent
    // twice as a one-day range. An empty list gives an empty array.
    if (!req.date.isEmpty()) days = {Json(dayTimeGet(req.date.first())), Json(dayTimeGet(req.date.last()))};
    // Replaces the date entry of the request's own JSON; the other fields go out as they are.
    body.set(QStringLiteral("date"), Json(std::move(days)));
    return body;
}

Future<ApiOutcome<BaseApiModelEx<PaymentReconciliationResp>>> reconciliationDataGet(const Json& body) {
    return apiCall<BaseApiModelEx<PaymentReconciliationResp>>(kPaymentReconciliationPath, KeloHttpMethod::post, body);
}

Future<ApiOutcome<BaseApiModelEx<PaymentReconciliationIncludedInTotalResp>>> reconciliationIncludedInTotalGet() {
    return apiCall<BaseApiModelEx<PaymentReconciliationIncludedInTotalResp>>(kReportStatisticsSettingPath,
                                                                             KeloHttpMethod::get, Json(), {}, false);
}

namespace {
// The path has to stay the same as kReportStatisticsSettingPath, which the read uses. Sending the
// change twice does no harm, because the body carries the value itself and not a flip.
const StoreChange kReportStatisticsSettingSet{KeloHttpMethod::post, QStringLiteral("api/brand/v1/finance/report-statistics-setting"),
                                              Settle::safeToResend, QStringLiteral("sets the switch to the value sent")};
}  // namespace

Future<ApiOutcome<BaseApiModel>> reconciliationIncludedInTotalSet(bool value) {
    return apiChange<BaseApiModel>(kReportStatisticsSettingSet,
                                   Json::object({{QStringLiteral("includeConsumption"), Json(value)}}), {}, false);
}

}  // namespace kelo
