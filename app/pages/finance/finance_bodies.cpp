// The report bodies of the finance tabs, one case per report built.
#include "pages/finance/finance.h"

namespace kelo {

QWidget* financeReportBody(FinancePageType type, QWidget* parent) {
    switch (type) {
    default: break;
    }
    (void)parent;
    return nullptr;
}

}  // namespace kelo
