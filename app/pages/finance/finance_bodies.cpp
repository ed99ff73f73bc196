// The report bodies of the finance tabs, one case per report built.
#include "pages/finance/business_data/business_data_page.h"
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/finance/finance.h"
#include "pages/finance/desk/desk_summary.h"
#include "pages/finance/goods/goods_summary.h"
#include "pages/finance/group_purchase_reconciliation/group_purchase_reconciliation.h"
#include "pages/finance/overall_business/overall_business_page.h"
#include "pages/finance/payment/payment_reconciliation.h"
#include "pages/finance/timespan/time_span_summary.h"

namespace kelo {

// Builds a new widget on each call and keeps none, so asking twice for the same type gives two
// separate bodies, each starting with its own state. Callers get a plain QWidget pointer and know
// nothing of the concrete report behind it.
QWidget* financeReportBody(FinancePageType type, QWidget* parent) {
    switch (type) {
    case FinancePageType::overallBusiness: return new OverallBusiness(parent);
    case FinancePageType::dailySummary: return new DailySummary(parent);
    case FinancePageType::businessData: return new BusinessData(parent);
    case FinancePageType::goodsSummary: return new GoodsSummary(parent);
    case FinancePageType::timeSpanSummary: return new TimeSpanSummary(parent);
    case FinancePageType::deskSummary: return new DeskSummary(parent);
    case FinancePageType::groupPurchaseReconciliation: return new GroupPurchaseReconciliation(parent);
    case FinancePageType::paymentReconciliation: return new PaymentReconciliation(parent);
    // Of the enumerators only businessIncome ends up here, so callers have to cope with a null
    // result. Because of this default, the compiler's usual switch warning stays quiet when a new
    // page type lacks a case.
    default: break;
    }
    return nullptr;
}

}  // namespace kelo
