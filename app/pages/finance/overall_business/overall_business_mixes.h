#pragma once
// The rows of the overall business page's six mix cards, built from the
// period's reply: the revenue by means of payment, the discounts by kind,
// the order types and sources by the chosen metric, the sales items and the
// valid orders. Each gives the card's content (filtered, sorted, coloured).
#include "pages/finance/overall_business/state/overall_business_models.h"
#include "pages/finance/overall_business/widgets/overall_business_composition_card.h"

namespace kelo {

// Left to right with decimal adds, at most two fraction digits.
double financeDecimalSum(const QList<double>& amounts);

CompositionContent businessIncomeComposition(const OverallBusinessResp& resp);
CompositionContent discountPriceComposition(const OverallBusinessResp& resp);
CompositionContent orderTypeComposition(const OverallBusinessListItem& total, OverallBusinessMetric metric);
CompositionContent orderSourceComposition(const OverallBusinessListItem& total, OverallBusinessMetric metric);
CompositionContent saleItemComposition(const OverallBusinessListItem& total);
CompositionContent validOrderComposition(const OverallBusinessListItem& total);
// "12.5%", "25.0%", "0.0%": goods discount of goods sales.
QString overallDiscountShareText(double discount, double turnover);

}  // namespace kelo
