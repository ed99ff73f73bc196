#pragma once
// What both tabs of the deposit bills page share: the texts and colours of
// the codes, the filter options, money as the page shows it, and the grid's
// cells.
#include "widgets/common/kelo_form_select.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

#include <optional>

class QVBoxLayout;
class QWidget;

namespace kelo {

// 1 collected, 2 refunded, 3 used; any other value "All".
QString depositStateText(qint64 state);
QColor depositStateColor(qint64 state);
// 4 is cash; any other tender by the bill's own name.
QString depositPayTypeText(qint64 payType, const QString& payTypeText);
// "-" for a text that is blank, else the text as it is.
QString depositEmptyDash(const QString& text);
// The name with the mobile in full-width brackets ("-" stands for none).
QString depositOperatorText(const QString& name, const QString& mobile);
// The amount rounded to two decimals, with the store's symbol and trailing
// zeros dropped.
QString depositMoney(const QWidget* context, double amount);
// The two dates as "yyyy-MM-dd".
QList<QString> depositTimeParam(const QList<QDateTime>& dates);

// -1 (shown "Deposit Type", listed "All"), 1 open-table, 0 reserved table.
QList<KeloFormSelectOption> depositTypeOptions();
// -1, 1 collected, 2 refunded, 3 used.
QList<KeloFormSelectOption> depositStateOptions();
// 1 business date, 2 payment, 3 consume, 4 refund time.
QList<KeloFormSelectOption> depositTimeTypeOptions();

// A grid cell: one line of plain text (cut with an ellipsis), in `color` when valid.
QWidget* depositTextCell(const QString& text, const QColor& color = {});
// A grid header cell: the title in bold, with `tips` followed by the help
// icon, the whole opening the tip in a bubble 260 wide.
QWidget* depositGridLabel(const QString& text, const QString& tips = {});
// A grid cell holding an accent link that emits through `onTap`.
QWidget* depositLinkCell(const QString& text, std::function<void()> onTap);
// Sets the text of a cell of depositTextCell or depositLinkCell in place
// (a press on the link goes on); false for any other cell.
bool depositCellSetText(QWidget* cell, const QString& text);

class KeloTable;
class KeloTableModel;
struct KeloTableSpec;

// The grid's place in a deposit tab: the grid of the rows, or the no-data
// view without rows. The grid is made with the rows that first come.
class DepositGridSlot {
public:
    DepositGridSlot(QWidget* owner, QVBoxLayout* slot);
    // `append`: the rows follow those shown. `spec` gives the grid's columns
    // and sizes (its model is the slot's) when it is made. `more` tells
    // whether more rows may come; `loadMore` runs after the drawing pass that
    // showed the end of the rows, while they may.
    void show(const QList<QVariantMap>& rows, bool append, const std::function<KeloTableSpec()>& spec,
              std::function<bool()> more, std::function<void()> loadMore);
    KeloTable* grid() const { return grid_; }
    // The header's titles in the language of now, on the grid there is.
    void retitle();
    KeloTableModel* model() const { return model_; }
    int shownRows() const;
    // The end row's text once no more rows come; none: the deposit tabs' own.
    void setEndText(std::function<QString()> text) { endText_ = std::move(text); }

private:
    QWidget* owner_;
    QVBoxLayout* slot_;
    KeloTableModel* model_;
    KeloTable* grid_ = nullptr;
    std::function<QString()> endText_;
    std::function<KeloTableSpec()> spec_;
    QWidget* empty_ = nullptr;
};

}  // namespace kelo
