#pragma once
// The operation records of the selected saved-liquor order, as the order
// page's end drawer: its take-outs and its postponements on two tabs.
#include "pages/save_liquor/apis/save_liquor_models.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class SaveLiquorDetailRp;
class SaveLiquorOrderRecordRp;

class SaveLiquorOperateLogDrawer : public QWidget {
    Q_OBJECT
public:
    explicit SaveLiquorOperateLogDrawer(SaveLiquorDetailRp* detail, QWidget* parent = nullptr);
    ~SaveLiquorOperateLogDrawer() override;
    qint64 recordType() const { return recordType_; }
    void chooseTab(qint64 recordType);
    KeloTable* table() const { return table_; }
    SaveLiquorOrderRecordRp* records() const { return records_; }

private:
    struct Pane {
        QPointer<KeloTable> table;
        KeloTableModel* model = nullptr;
        QList<SaveLiquorRecord> list;
        qreal rowHeight = 60;
    };
    void showRecords();
    // The tab row's options and a tab's columns, in the language now chosen.
    static QList<KeloTabsOption> tabOptions();
    static QList<KeloTableColumn> columnsOf(Pane& pane, qint64 recordType);
    void makeTable(Pane& pane, qint64 recordType);
    QPointer<SaveLiquorDetailRp> detail_;
    SaveLiquorOrderRecordRp* records_;
    qint64 recordType_ = 1;
    KeloTabs* tabs_;
    QVBoxLayout* tableSlot_;
    Pane takeouts_;
    Pane postponements_;
    QPointer<KeloTable> table_;  // the one of the tab shown
};

}  // namespace kelo
