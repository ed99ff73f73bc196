#pragma once
// The finance page's area and table summary: the filter bar (business dates
// and the dimension) over one grid of the turnover by table, area or floor,
// its totals row first, 30 rows a page appended as the grid is scrolled to
// its end. The newest filter wins: a change while a page loads is applied at
// once, the older answer dropped and page 1 of the new filter fetched.
#include "pages/finance/desk/apis/desk_summary_models.h"
#include "provider/notifier.h"
#include "widgets/common/kelo_table.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kelo {

class FinanceFilter;

class DeskSummaryRespRp : public StateNotifier<AreaDeskTurnoverListResp> {
    Q_OBJECT
public:
    explicit DeskSummaryRespRp(std::function<DeskSummaryReq()> req);
    bool loading() const { return loading_; }
    bool more() const { return more_; }
    qint64 page() const { return page_; }
    // Page 1 (isReset) or the next page; true when rows came.
    Future<bool> fetch(bool isReset = false);

private:
    std::function<DeskSummaryReq()> req_;
    bool loading_ = false;
    bool more_ = true;
    qint64 page_ = 1;
    quint64 generation_ = 0;
};

class DeskSummaryReqRp : public StateNotifier<DeskSummaryReq> {
    Q_OBJECT
public:
    explicit DeskSummaryReqRp(qint64 storeId);
    void attach(DeskSummaryRespRp* resp) { resp_ = resp; }
    // "time" (two QDateTime) or "dimension" (an integer); a value of the
    // wrong type fails (false) and the request stays.
    bool set(const QString& key, const QVariant& value);
    void reset();

private:
    qint64 storeId_;
    QPointer<DeskSummaryRespRp> resp_;
};

// A cell as the grid shows it: "—" for nothing; rates whole or shortest
// with "%"; amounts without a fraction when whole.
QString deskSummaryCellText(const QString& column, const QVariant& value);

class DeskSummary : public QWidget {
    Q_OBJECT
public:
    explicit DeskSummary(QWidget* parent = nullptr);
    DeskSummaryReqRp* req() const { return req_; }
    DeskSummaryRespRp* resp() const { return resp_; }
    KeloTable* grid() const { return grid_; }
    // The column keys the dimension shows.
    static QStringList columnKeys(qint64 dimension);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyFilter();
    // The rows of the answer on the grid there is; a grid is made only for
    // other columns (a new dimension, a title of another width).
    void deskSummaryTable();
    void onAnswer();
    QList<KeloTableColumn> columns(const QStringList& keys) const;

    DeskSummaryReqRp* req_;
    DeskSummaryRespRp* resp_;
    FinanceFilter* filter_;
    class KeloFormSelect* dimension_ = nullptr;
    QVBoxLayout* column_;
    QList<qreal> shownWidths_;
    QStringList shownTitles_;
    QPointer<KeloTable> grid_;
    KeloTableModel* model_;
    int shownRows_ = 0;
    qint64 shownDimension_ = 0;
    bool started_ = false;
};

}  // namespace kelo
