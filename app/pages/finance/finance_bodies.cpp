// The report bodies of the finance tabs, one case per report built.
#include "pages/finance/finance.h"
#include "pages/finance/overall_business/overall_business_page.h"

namespace kelo {

QWidget* financeReportBody(FinancePageType type, QWidget* parent) {
    switch (type) {
    case FinancePageType::overallBusiness: return new OverallBusiness(parent);
    default: break;
    }
    return nullptr;
}

}  // namespace kelo
