#pragma once
// What the report pages share about their requests: the values their
// holders' set(key, value) takes, and the filter bar wired to such a holder.
//
//   filter_->setInputs(financeReportFilterInputs(req.date, req.orderChannel, req.orderType, this,
//       [rp](const QString& k, const QVariant& v) { return rp->set(k, v); }, [rp] { rp->reset(); }));
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_latest_fetch.h"
#include "utils/json/json.h"

#include <QDateTime>
#include <QList>
#include <QVariant>

#include <functional>
#include <optional>

namespace kelo {

// An integer of any width; a real or a text is the wrong type (false).
bool financeIntValue(const QVariant& value, qint64& out);
// A list of two QDateTime; none for anything else.
std::optional<QList<QDateTime>> financeDateRange(const QVariant& value);

// The bar's dates, channel and order type (none: no select) calling `set`
// with "date", "orderChannel" or "orderType", and Reset calling `reset`,
// while `guard` lives.
FinanceFilterInputs financeReportFilterInputs(const QList<QDateTime>& dates, std::optional<qint64> channel,
                                              std::optional<qint64> type, QObject* guard,
                                              std::function<bool(const QString&, const QVariant&)> set,
                                              std::function<void()> reset);

}  // namespace kelo
