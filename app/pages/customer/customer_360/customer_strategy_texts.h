#pragma once
// The sentence shown for a recommended action: for top-ups and favourite
// goods the terminal writes its own from the action's figures and the
// member's lifecycle, with the figures to highlight; any other action shows
// the back-end's text.
//
//   const auto d = buildCustomerStrategyDescription(action, u"￥"_s, detail);
//   new CustomerHighlightLine(d.sentence, d.highlights, this, 12, false);
#include "pages/customer/apis/customer_360_models.h"

#include <QString>
#include <QStringList>

namespace kelo {

struct CustomerStrategyDescription {
    QString sentence;
    QStringList highlights;
};

CustomerStrategyDescription buildCustomerStrategyDescription(const CustomerRecommendedAction& action,
                                                             const QString& currencySymbol,
                                                             const CustomerOperationDetail& detail);

// The same sentence as rich text for a label: its figures in the accent colour.
QString customerStrategyRichText(const CustomerRecommendedAction& action, const QString& currencySymbol,
                                 const CustomerOperationDetail& detail);

}  // namespace kelo
