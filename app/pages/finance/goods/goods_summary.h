#pragma once
// The finance page's goods sales report: the filter bar, then one scrolling
// column of the overview (GoodsSummaryPreview) and the tabbed tables
// (GoodsSummaryTableLayout). The page owns its state (GoodsSummaryState):
// opening the tab again starts from today, all channels, all order types.
#include "pages/finance/goods/state/goods_summary_state.h"
#include "widgets/common/kelo_panel_transition.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class FinanceFilter;
class FinanceTitleWithRefresher;
class KeloTabs;

class GoodsSummaryPreview : public QWidget {
    Q_OBJECT
public:
    explicit GoodsSummaryPreview(GoodsSummaryState* state, QWidget* parent = nullptr);
    // The notice line as it reads (the refund-only count and amount).
    QString noticeText() const;
    // The eight cards: five comparisons, then the three tables.
    QList<QWidget*> cards() const { return cards_; }

private:
    void rebuild();
    GoodsSummaryState* state_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    FinanceTitleWithRefresher* title_ = nullptr;
    QLabel* noticeLabel_ = nullptr;
    QWidget* cardBox_ = nullptr;
    QString notice_;
    QList<QWidget*> cards_;
};

class GoodsSummaryTableLayout : public QWidget {
    Q_OBJECT
public:
    explicit GoodsSummaryTableLayout(GoodsSummaryState* state, QWidget* parent = nullptr);
    KeloTabs* tabs() const { return tabs_; }
    QWidget* table() const { return table_; }
    // The tab swap's transition while it plays, else null.
    PanelTransition* transition() const { return transition_; }

private:
    void showTable();
    GoodsSummaryState* state_;
    KeloTabs* tabs_;
    QVBoxLayout* column_;
    QStackedWidget* stack_ = nullptr;
    QPointer<QWidget> table_;
    QPointer<PanelTransition> transition_;
};

class GoodsSummary : public QWidget {
    Q_OBJECT
public:
    explicit GoodsSummary(QWidget* parent = nullptr);
    GoodsSummaryState* state() const { return state_; }
    FinanceFilter* filter() const { return filter_; }
    GoodsSummaryTableLayout* tables() const { return tables_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyFilter();
    GoodsSummaryState* state_ = nullptr;
    FinanceFilter* filter_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    GoodsSummaryTableLayout* tables_ = nullptr;
    bool started_ = false;
};

}  // namespace kelo
