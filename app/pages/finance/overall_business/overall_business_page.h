#pragma once
// The overall business report (tab "综合营业"): the filter, the revenue
// overview with its comparisons and the balance notice, then six mix cards.
// It owns its request and reply: opened again it starts from today.
#include "pages/finance/overall_business/state/overall_business_state.h"
#include "pages/finance/overall_business/widgets/overall_business_composition_card.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class FinanceFilter;
class FinanceTitleWithRefresher;
class FinanceDataCompareCard;

// The overview: the title with the update time, the balance notice and the
// eight figures.
class BusinessIncomeOverview : public QWidget {
    Q_OBJECT
public:
    BusinessIncomeOverview(OverallBusinessRespRp* resp, QWidget* parent = nullptr);
    void rebuild();
    FinanceTitleWithRefresher* title() const { return title_; }
    QWidget* notice() const { return notice_; }
    QLabel* noticeText() const { return noticeText_; }
    QList<QWidget*> cards() const { return cards_; }

private:
    QPointer<OverallBusinessRespRp> resp_;
    FinanceTitleWithRefresher* title_;
    QWidget* notice_;
    QLabel* noticeText_;
    QWidget* cardBox_;
    QList<QWidget*> cards_;
};

class OverallBusiness : public QWidget {
    Q_OBJECT
public:
    explicit OverallBusiness(QWidget* parent = nullptr);

    OverallBusinessReqRp* request() const { return req_; }
    OverallBusinessRespRp* reply() const { return resp_; }
    FinanceFilter* filter() const { return filter_; }
    BusinessIncomeOverview* overview() const { return overview_; }
    QScrollArea* scroller() const { return scroll_; }
    OverallBusinessCompositionCard* incomeCard() const { return income_; }
    OverallBusinessCompositionCard* discountCard() const { return discount_; }
    OverallBusinessCompositionCard* orderTypeCard() const { return orderType_; }
    OverallBusinessCompositionCard* orderSourceCard() const { return orderSource_; }
    OverallBusinessCompositionCard* saleItemCard() const { return saleItem_; }
    OverallBusinessCompositionCard* validOrderCard() const { return validOrder_; }
    OverallBusinessMetricFilter* orderTypeMetric() const { return orderTypeMetric_; }
    OverallBusinessMetricFilter* orderSourceMetric() const { return orderSourceMetric_; }
    // Whether the sales mix section shows.
    bool saleItemShown() const;

private:
    // The scrolling column under the filter: the overview and the six mix cards.
    QWidget* businessIncomeBody();
    void requestChanged();
    void replyChanged();
    // A titled card; `title` gives the title in the language of now.
    QWidget* section(std::function<QString()> title, QWidget* card);

    OverallBusinessReqRp* req_;
    OverallBusinessRespRp* resp_;
    FinanceFilter* filter_;
    QScrollArea* scroll_;
    BusinessIncomeOverview* overview_;
    OverallBusinessCompositionCard* income_;
    OverallBusinessCompositionCard* discount_;
    OverallBusinessCompositionCard* orderType_;
    OverallBusinessCompositionCard* orderSource_;
    OverallBusinessCompositionCard* saleItem_;
    OverallBusinessCompositionCard* validOrder_;
    OverallBusinessMetricFilter* orderTypeMetric_;
    OverallBusinessMetricFilter* orderSourceMetric_;
    QWidget* saleSection_;
    QHBoxLayout* lastRow_;
};

}  // namespace kelo
