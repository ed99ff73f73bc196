#pragma once
// The daily close page's breakdown tables: the rows each card shows, built
// from the day's replies, and the card frame they share (a header row, the
// rows scrolling inside 320 pixels, a total row or the empty picture).
#include "pages/finance/daily/state/daily_summary_models.h"
#include "widgets/common/kelo_tree_serial_table.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kelo {

struct DailyBreakdown {
    QList<KeloTreeSerialTableItem> rows;
    std::optional<QString> total;  // none: no total row
};

// "100.0", "12.5": the shortest text that reads back, always with a fraction.
QString dailyPlainText(double v);
// part ÷ whole × 100 to four digits, with "%"; 0.0% against 0.
QString dailyShareText(double part, double whole);

DailyBreakdown dailyIncomeBreakdown(const QList<AssistantDailySettlementDataTurnoverIncomeCompose>& compose);
DailyBreakdown dailyDiscountBreakdown(const QList<AssistantDailySettlementDataDiscountCompose>& compose);
DailyBreakdown dailySaleBreakdown(const AssistantDailySettlementDataSalesItemCompose& s);
DailyBreakdown dailyOrderTypeBreakdown(const AssistantDailySettlementDataOrderTypeCompose& o);
DailyBreakdown dailyGoodsSummaryBreakdown(const AssistantDailySettlementDataGoodsSummary& g);
DailyBreakdown dailyRankingBreakdown(const QList<AssistantDailySettlementDataGoodsItem>& items);

// The rows of a ranking (serial, name, quantity, amount; no children) in one
// painted list: hundreds of goods are drawn, not made one widget each.
class DailyRankingList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = KeloTreeSerialTable::rowHeight;
    explicit DailyRankingList(QWidget* parent = nullptr);
    void setRows(const QList<KeloTreeSerialTableItem>& rows);
    const QList<KeloTreeSerialTableItem>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<KeloTreeSerialTableItem> rows_;
};

// The card of a breakdown: (screen width − 32) / 2 wide, 320 high.
class DailyBreakdownCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 320;
    // `header` is taken over; `expanded` opens every top row at first; a
    // `ranking` card draws its flat rows in one list.
    DailyBreakdownCard(QWidget* header, bool expanded = false, bool ranking = false, QWidget* parent = nullptr);
    DailyRankingList* rankingList() const { return ranking_; }
    void setBreakdown(const DailyBreakdown& breakdown);
    const DailyBreakdown& breakdown() const { return breakdown_; }
    QList<KeloTreeSerialTable*> tables() const { return tables_; }
    QWidget* noData() const { return noData_; }
    // The scrolling area of the rows.
    QScrollArea* rowsScroll() const;
    QString totalText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool expanded_;
    DailyRankingList* ranking_ = nullptr;
    DailyBreakdown breakdown_;
    QWidget* rowsBox_;
    class KeloKeyedChildren* rowsKeyed_;
    QVBoxLayout* rowsColumn_;
    QWidget* footer_;
    class QLabel* total_;
    QWidget* noData_;
    QList<KeloTreeSerialTable*> tables_;
};

// A header row of titled cells: (text, width) with width 0 for a flexible
// gap before the next cell.
QWidget* dailyHeaderRow(const QList<std::pair<QString, int>>& cells);

}  // namespace kelo
