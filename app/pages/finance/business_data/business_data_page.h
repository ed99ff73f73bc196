#pragma once
// The business data report (tab "经营数据"): the filter, the four overview
// cards (order amounts, revenue, paid orders with their comparisons, revenue
// by order type) and the payments and refunds per method.
#include "pages/finance/business_data/state/business_data_state.h"

#include <QWidget>

class QGridLayout;
class QScrollArea;

namespace kelo {

class FinanceFilter;
class FinanceTitleWithRefresher;
class KeloKeyedChildren;

// The rows of the pay/refund table: the total first, then the methods whose
// figures are not all 0; each row's seven cell texts ("-" for the total's share).
QList<QStringList> assistantTurnoverPayListSource(const BusinessDataResp& resp);

class BusinessData : public QWidget {
    Q_OBJECT
public:
    explicit BusinessData(QWidget* parent = nullptr);
    BusinessDataReport* report() const { return report_; }
    FinanceFilter* filter() const { return filter_; }
    QList<QWidget*> cards() const { return cards_; }
    QWidget* payTable() const { return table_; }
    QScrollArea* scroller() const { return scroll_; }

private:
    void requestChanged();
    void replyChanged();

    BusinessDataReport* report_;
    FinanceFilter* filter_;
    QScrollArea* scroll_;
    FinanceTitleWithRefresher* title_;
    QWidget* cardBox_;
    QList<QWidget*> cards_;
    QWidget* table_;
    QGridLayout* grid_;
    KeloKeyedChildren* cells_;
};

}  // namespace kelo
