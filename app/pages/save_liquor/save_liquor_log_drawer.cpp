/*
 * Shows the take-out and postponement records of one deposit in a drawer with two tabs. Choosing a
 * tab only asks the records holder to fetch that type; the holder's change signal then leads to
 * showRecords, which copies the records into that type's pane and shows its table. The table model
 * holds just the record ids, while the cell builders read the pane's list by row index, so list
 * and rows must keep the same order. Type 1 belongs to takeouts_ and type 2 to postponements_
 * throughout.
 */
#include "pages/save_liquor/save_liquor_log_drawer.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/save_liquor/state/save_liquor_state.h"
#include "pages/save_liquor/widgets/save_liquor_parts.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// One line per goods line of a record.
QWidget* recordLinesCell(const QStringList& lines) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (const QString& text : lines) {
        QLabel* label = saveLiquorText(text, 14, 400, KeloColor::text, box);
        // Must stay equal to the 18 per line that showRecords counts when it works out the row
        // height.
        label->setFixedHeight(18);
        l->addWidget(label);
    }
    return saveLiquorCell(box);
}

}  // namespace

SaveLiquorOperateLogDrawer::SaveLiquorOperateLogDrawer(SaveLiquorDetailRp* detail, QWidget* parent)
    : QWidget(parent), detail_(detail), records_(new SaveLiquorOrderRecordRp(detail)) {
    setObjectName(u"SaveLiquorOperateLogDrawer"_s);
    setFixedWidth(670);
    // A plain QWidget paints no background of its own; with auto-fill it is painted in the
    // palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    const auto& tr = t().saveLiquor;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = tr.logDrawer.title, .centerTitle = true, .showClose = true, .width = 670}, this);
    // The scaffold is looked up at the tap, when the drawer sits inside it; with none found the
    // tap does nothing.
    connect(header, &KeloDrawerHeader::closeTapped, this, [this] {
        if (KeloScaffold* s = KeloScaffold::of(this)) s->closeEndDrawer();
    });
    column->addWidget(header);
    auto* facts = new QVBoxLayout;
    facts->setContentsMargins(15, 0, 15, 0);
    facts->setSpacing(12);
    // A copy taken once: the order number and the customer shown do not follow later changes of
    // the detail. Without a detail the facts are built from an empty record.
    const SaveLiquorOrderDetailResp d = detail_ && detail_->detail() ? *detail_->detail() : SaveLiquorOrderDetailResp{};
    auto* orderNo = new OrderInfoItem({.label = tr.shared.orderNo, .labelWidth = 98, .value = d.orderNo}, this);
    facts->addWidget(orderNo);
    auto* customer = new OrderInfoItem(
        {.label = tr.shared.customerInfo, .labelWidth = 98, .value = d.memberName + u' ' + d.memberMobile}, this);
    facts->addWidget(customer);
    column->addLayout(facts);
    column->addSpacing(20);
    auto* line = new KeloDottedLine(640, this);
    column->addWidget(line, 0, Qt::AlignHCenter);
    tabs_ = new KeloTabs({.options = tabOptions(), .value = 1}, this);
    tabs_->setObjectName(u"saveLiquorLogTabs"_s);
    connect(tabs_, &KeloTabs::changed, this, [this](const QVariant& v) { chooseTab(v.toLongLong()); });
    column->addWidget(tabs_, 0, Qt::AlignLeft);
    tableSlot_ = new QVBoxLayout;
    tableSlot_->setContentsMargins(15, 0, 15, 0);
    column->addLayout(tableSlot_, 1);
    // Connected before the first fetch below, so that no change it announces is missed.
    connect(records_, &Notifier::changed, this, &SaveLiquorOperateLogDrawer::showRecords);
    // A language switch sets the texts of the drawer there is: the tab shown,
    // the tables' rows and the place they were scrolled to stay.
    onLocaleChanged(this, [this, header, orderNo, customer](const Translations& all) {
        const auto& tr = all.saveLiquor;
        header->setTitle(tr.logDrawer.title);
        orderNo->setLabel(tr.shared.orderNo);
        customer->setLabel(tr.shared.customerInfo);
        tabs_->setOptions(tabOptions());
        // Columns are rebuilt for the same pane and type the table was made with, or its cells
        // would read the other tab's records. A tab not opened yet has no table and gets the new
        // language when it is made.
        for (auto [pane, type] : {std::pair{&takeouts_, qint64(1)}, std::pair{&postponements_, qint64(2)}})
            if (pane->table) pane->table->retitle(columnsOf(*pane, type));
    });
    // Puts the first table in place before any answer is there. It needs tableSlot_ to exist, as
    // makeTable adds the table to it.
    showRecords();
    records_->fetch(1);
}

QList<KeloTabsOption> SaveLiquorOperateLogDrawer::tabOptions() {
    const auto& tr = t().saveLiquor.logDrawer;
    return {{.label = tr.takeoutRecords, .value = 1}, {.label = tr.postponeRecords, .value = 2}};
}

// The records holder was not made a child of the drawer, so Qt's clean-up of children does not
// reach it. The detail was handed in by the caller and is left alone.
SaveLiquorOperateLogDrawer::~SaveLiquorOperateLogDrawer() { delete records_; }

// Does not swap the tables itself: the old one stays until the records holder announces a change
// and showRecords reads the type from it.
void SaveLiquorOperateLogDrawer::chooseTab(qint64 recordType) {
    recordType_ = recordType;
    tabs_->setValue(recordType);
    records_->fetch(recordType);
}

void SaveLiquorOperateLogDrawer::showRecords() {
    // Each tab has its table, made the first time it shows and kept: records
    // read again keep the rows that stay and the place the cashier scrolled to.
    const qint64 type = records_->recordType();
    // Any type but 1 counts as a postponement, the same split as in columnsOf.
    Pane& pane = type == 1 ? takeouts_ : postponements_;
    if (!pane.table) makeTable(pane, type);
    pane.list = records_->state();
    int most = 1;
    for (const SaveLiquorRecord& r : std::as_const(pane.list)) most = std::max(most, int(r.goodsInfo.size()));
    // All rows of a pane share the height of the record with the most goods lines, plus 24. At
    // least two lines are counted because the operator cell always holds a name and a mobile: one
    // goods line gives 2 * 18 + 24 = 60, three give 3 * 18 + 24 = 78.
    pane.rowHeight = (most == 1 ? 2 : most) * 18 + 24;
    QList<QVariantMap> rows;
    rows.reserve(pane.list.size());
    for (const SaveLiquorRecord& r : std::as_const(pane.list)) rows.append({{u"id"_s, r.id}});
    // The list and the row height are set before this, since the table reads both from the pane
    // when it lays out and draws the new rows.
    pane.model->setRows(rows);
    for (Pane* p : {&takeouts_, &postponements_})
        if (p->table) p->table->setVisible(p == &pane);
    table_ = pane.table;
}

// Builds the columns of one type, bound to one pane. The builders keep the pane's address, so it
// must be a pane that stays where it is, as the drawer's two members do.
QList<KeloTableColumn> SaveLiquorOperateLogDrawer::columnsOf(Pane& pane, qint64 recordType) {
    const auto& c = t().saveLiquor.logDrawer.columns;
    // The cells read the pane's records as they are when a row is drawn.
    Pane* const p = &pane;
    // QList::value gives an empty record for an index past the end, so a row drawn while the list
    // is shorter shows blank cells.
    const auto of = [p](const KeloTableRow& r) { return p->list.value(r.index()); };
    // Makes a cell builder that writes one text per goods line. Both lambdas are captured by value
    // because the builder is called long after columnsOf has returned. Columns built this way line
    // up across a row, as each has the same number of 18-high lines in the same order.
    const auto perLine = [of](const std::function<QString(const SaveLiquorRecordGoods&)>& text) {
        return [of, text](const KeloTableRow& r, int) {
            QStringList lines;
            for (const SaveLiquorRecordGoods& g : of(r).goodsInfo) lines.append(text(g));
            return recordLinesCell(lines);
        };
    };
    // Four columns common to both types, 700 wide together. Take-outs add 452 and postponements
    // 240, so both tables are wider than their 640 and scroll sideways, with the time column
    // frozen.
    QList<KeloTableColumn> columns = {
        {.key = u"createTime"_s, .width = 180, .title = c.operateTime,
         .cellBuilder = [of](const KeloTableRow& r, int) { return saveLiquorTextCell(of(r).createTime); }},
        {.key = u"userName"_s, .width = 120, .title = c.operator_,
         .cellBuilder = [of](const KeloTableRow& r, int) { return recordLinesCell({of(r).userName, of(r).userMobile}); }},
        {.key = u"goodsInfo"_s, .width = 200, .title = c.goodsName,
         .cellBuilder = perLine([](const SaveLiquorRecordGoods& g) { return g.goodsName; })},
        {.key = u"optionName"_s, .width = 200, .title = c.specName,
         .cellBuilder = perLine([](const SaveLiquorRecordGoods& g) { return g.optionName.isEmpty() ? u"-"_s : g.optionName; })},
    };
    if (recordType == 1) {
        columns.append({.key = u"num"_s, .width = 80, .title = c.takeoutQty,
                        .cellBuilder = perLine([](const SaveLiquorRecordGoods& g) { return QString::number(g.num); })});
        columns.append({.key = u"deskName"_s, .width = 144, .title = c.takeoutDesk,
                        .cellBuilder = [of](const KeloTableRow& r, int) { return saveLiquorTextCell(of(r).deskName); }});
        columns.append({.key = u"remark"_s, .width = 228, .title = c.remark,
                        .cellBuilder = [of](const KeloTableRow& r, int) { return saveLiquorTextCell(of(r).remark); }});
    } else {
        columns.append({.key = u"expireDate"_s, .width = 120, .title = c.expireTime,
                        .cellBuilder = perLine([](const SaveLiquorRecordGoods& g) { return saveLiquorDateText(g.expireDate); })});
        columns.append({.key = u"postponeDate"_s, .width = 120, .title = c.postponeDate,
                        .cellBuilder = perLine([](const SaveLiquorRecordGoods& g) { return saveLiquorDateText(g.postponeDate); })});
    }
    for (KeloTableColumn& col : columns) col.titleFont = KeloTheme::font(14, 600);
    return columns;
}

void SaveLiquorOperateLogDrawer::makeTable(Pane& pane, qint64 recordType) {
    Pane* const p = &pane;
    // The model is needed to construct the table, so it starts without a parent and is given to
    // the table afterwards, which then deletes it.
    pane.model = new KeloTableModel;
    // The height is asked for through the pane on each call, so a later change in showRecords
    // reaches this table without making it anew. The width is the drawer's 670 less the slot's two
    // margins of 15.
    auto* table = new KeloTable({.columns = columnsOf(pane, recordType), .data = pane.model, .rowKey = u"id"_s, .headerHeight = 50,
                                 .headerColor = KeloColor::gridHeader, .headerTextColor = KeloColor::text,
                                 .rowHeight = pane.rowHeight, .rowHeightOf = [p](int) { return p->rowHeight; },
                                 .cellPadding = 0, .horizontalScroll = true, .width = 640, .frozenColumns = 1},
                                this);
    table->setObjectName(u"saveLiquorLogTable"_s);
    pane.model->setParent(table);
    pane.table = table;
    tableSlot_->addWidget(table);
}

}  // namespace kelo

#include "moc_save_liquor_log_drawer.cpp"
