#pragma once
// The daily close report (tab "数据日结"): one business day and channel, the
// print button, the day's summary cards, and the turnover, payments and
// goods tabs with their breakdowns. It owns its report: opened again it
// starts from today, all channels and the turnover tab.
#include "pages/finance/daily/daily_breakdowns.h"
#include "pages/finance/daily/state/daily_summary_state.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kelo {

class FinanceFilter;
class FinanceTitleWithRefresher;
class KeloButton;
class KeloTabs;

class DailySummaryTotalOverview : public QWidget {
    Q_OBJECT
public:
    explicit DailySummaryTotalOverview(DailySummaryReport* report, QWidget* parent = nullptr);
    void rebuild();
    FinanceTitleWithRefresher* title() const { return title_; }
    QList<QWidget*> cards() const { return cards_; }

private:
    QPointer<DailySummaryReport> report_;
    FinanceTitleWithRefresher* title_;
    QWidget* cardBox_;
    class KeloKeyedChildren* keyed_;
    QList<QWidget*> cards_;
};

// The payments table: a row per pay method, the total row, scrolling sideways.
class DailyBusinessCollectionComposition : public QWidget {
    Q_OBJECT
public:
    explicit DailyBusinessCollectionComposition(QWidget* parent = nullptr);
    void setData(const AssistantDailySettlementDataCollectionResp& data);
    QList<KeloTreeSerialTable*> tables() const { return tables_; }
    QWidget* totalRow() const { return total_; }
    QWidget* noData() const { return noData_; }

private:
    QVBoxLayout* rows_;
    class KeloKeyedChildren* rowsKeyed_;
    QList<KeloTreeSerialTable*> tables_;
    QWidget* total_ = nullptr;
    QWidget* noData_;
};

// A ranking's header: "商品", the quantity and the amount sort cells.
class DailyRankingHeader : public QWidget {
    Q_OBJECT
public:
    DailyRankingHeader(const QString& quantity, const QString& amount, QWidget* parent = nullptr);
    void setSortType(qint64 sortType);
    qint64 sortType() const { return sortType_; }
    class KeloTapArea* cell(qint64 value) const { return value == 1 ? quantity_ : amount_; }
    class FinanceGlyph* icon(qint64 value) const { return value == 1 ? quantityIcon_ : amountIcon_; }

signals:
    void sortTapped(qint64 value);

private:
    class KeloTapArea* quantity_;
    class KeloTapArea* amount_;
    class FinanceGlyph* quantityIcon_;
    class FinanceGlyph* amountIcon_;
    qint64 sortType_ = 1;
};

class DailySummary : public QWidget {
    Q_OBJECT
public:
    explicit DailySummary(QWidget* parent = nullptr);

    DailySummaryReport* report() const { return report_; }
    FinanceFilter* filter() const { return filter_; }
    KeloButton* printButton() const { return print_; }
    DailySummaryTotalOverview* overview() const { return overview_; }
    KeloTabs* tabs() const { return tabs_; }
    QScrollArea* scroller() const { return scroll_; }
    // The open tab's cards (the payments tab: its table).
    QList<DailyBreakdownCard*> cards() const { return cards_; }
    DailyBusinessCollectionComposition* collectionTable() const { return collection_; }
    QList<DailyRankingHeader*> rankingHeaders() const { return rankings_; }
    void tapPrint();

private:
    void requestChanged();
    void showSection();
    void refreshSection();
    QWidget* section(const QString& title, DailyBreakdownCard* card, QWidget* parent);

    DailySummaryReport* report_;
    FinanceFilter* filter_;
    KeloButton* print_;
    QScrollArea* scroll_;
    DailySummaryTotalOverview* overview_;
    KeloTabs* tabs_;
    QVBoxLayout* sectionSlot_;
    QPointer<QWidget> sectionBox_;
    QList<DailyBreakdownCard*> cards_;
    QList<DailyRankingHeader*> rankings_;
    QPointer<DailyBusinessCollectionComposition> collection_;
    QString shownTab_;
};

}  // namespace kelo
