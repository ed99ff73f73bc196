/*
 * Builds the line tables of a partial refund: goods, service fees and the delivery fee. Each
 * table's rebuild turns its input and its ticks into columns and row maps and hands them to the
 * shared show, which changes as little of the grid as it can. A tap on a tick goes through
 * tickCell to the table's toggle, which updates the selection, emits selectionChanged and then
 * refreshes the rows. Ticks exist only while partRefundType is 1; with another value the selection
 * is emptied.
 */
#include "pages/order/refund/partial/refund_line_tables.h"

#include "i18n/translations.h"
#include "pages/order/models/order_side_models.h"
#include "pages/order/refund/partial/refund_line_grid.h"
#include "pages/order/ui/order_goods_cell.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Serves both as the tick column's key and as the row map's entry that tickColumn reads the state
// from.
const QString kSelect = QStringLiteral("select");

// What makes a grid: its columns and their widths. Their titles (another
// language) are set in place.
QString columnsSignature(const QList<KeloTableColumn>& columns) {
    // Gives text such as "goodsName:300;unitPrice:120;". A column added, removed, moved or resized
    // changes it, and show then builds a new grid.
    QString s;
    for (const KeloTableColumn& c : columns) s += c.key + u':' + QString::number(c.width) + u';';
    return s;
}

// Kept apart from the signature so that show can tell a mere change of titles from a change of
// columns.
QString columnTitles(const QList<KeloTableColumn>& columns) {
    QString s;
    for (const KeloTableColumn& c : columns) s += c.title + u';';
    return s;
}

KeloTableColumn textColumn(const QString& key, const QString& title, qreal width) {
    return KeloTableColumn{.key = key, .width = width, .title = title};
}

}  // namespace

// Searches from the back, so with two entries for one id, 5.00 and then 3.00, the answer is 3.00.
// An id without an entry gives 0.
double refundableOf(const QList<CalcRefundGoods>& data, qint64 orderGoodsId) {
    for (auto it = data.rbegin(); it != data.rend(); ++it)
        if (it->orderGoodsId == orderGoodsId) return it->refundPrice;
    return 0;
}

// ---- the shared part

PartialRefundLineTable::PartialRefundLineTable(int pageWidth, QWidget* parent)
    : QWidget(parent), pageWidth_(pageWidth), box_(new QVBoxLayout(this)), rows_(new KeloTableModel(this)) {
    // The row model belongs to this widget and not to a grid, so it outlives each grid that show
    // replaces.
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(0);
}

// Picks the cheapest way to show the new content: new titles only, single rows, all rows, or a new
// grid. frozenCount and rowHeight are used only when a grid is built; a change in them alone does
// not replace an existing one.
void PartialRefundLineTable::show(const QList<KeloTableColumn>& columns, int frozenCount, int rowHeight,
                               QList<QVariantMap> rows) {
    const QString signature = columnsSignature(columns);
    const QString titles = columnTitles(columns);
    // shownColumns_ holds the signature and then the titles. There is no return after this branch,
    // because the rows may carry new texts as well.
    if (grid_ && signature == shownColumns_.value(0) && titles != shownColumns_.value(1)) {
        // A new language: the header's titles change, the rows and where
        // the cashier scrolled to stay.
        grid_->retitle(columns);
        shownColumns_ = {signature, titles};
    }
    // Lines are the same when their ids agree one by one in the same order; a line added, removed
    // or moved makes this false.
    const bool sameLines = [&] {
        if (rows.size() != rows_->rows().size()) return false;
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i].value(QStringLiteral("id")) != rows_->row(i).value(QStringLiteral("id"))) return false;
        return true;
    }();
    if (grid_ && signature == shownColumns_.value(0) && sameLines) {
        // A recalculation changes a few figures: only those rows are drawn again.
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i] != rows_->row(i)) rows_->setRow(i, rows[i]);
        return;
    }
    // The model must be filled before the grid is touched: both fitRows and the constructor of a
    // new grid take their height from its row count.
    rows_->setRows(std::move(rows));
    if (grid_ && signature == shownColumns_.value(0)) {
        grid_->fitRows();
        return;
    }
    if (grid_) {
        // Hiding takes the old grid out of the layout at once. Its deletion waits for the event
        // loop, since this call may stem from a tap on one of its own cells that is still being
        // handled.
        grid_->hide();
        grid_->deleteLater();
    }
    shownColumns_ = {signature, titles};
    grid_ = new RefundLineGrid({.columns = columns,
                                .frozenCount = frozenCount,
                                .rows = rows_,
                                .width = qreal(pageWidth_ - 24),
                                .headerHeight = kHeaderHeight,
                                .rowHeight = qreal(rowHeight)},
                               this);
    box_->addWidget(grid_);
}

// The id and the tick state are read from the row when its cell is built, so a changed state shows
// once the row is set again in the model.
KeloTableColumn PartialRefundLineTable::tickColumn(std::function<void(qint64 id)> onTap) const {
    return KeloTableColumn{.key = kSelect, .width = kSelectWidth, .cellBuilder = [this, onTap](const KeloTableRow& r, int) {
                               const qint64 id = r.value(QStringLiteral("id")).toLongLong();
                               return tickCell(r.value(kSelect).toBool(), [onTap, id] { onTap(id); });
                           }};
}

// The cell is returned without a parent; whoever places it takes ownership.
QWidget* PartialRefundLineTable::tickCell(bool ticked, std::function<void()> onTap) const {
    auto* box = new KeloTapArea;
    box->setObjectName(QStringLiteral("refundLineTick"));
    box->setFixedSize(40, 40);
    auto* lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* mark = new KeloRadio(ticked, false, box);
    lay->addWidget(mark, 0, Qt::AlignCenter);
    // With this table as the context object, the connection ends when the table is destroyed, even
    // if the cell were still there.
    connect(box, &KeloTapArea::tapped, this, [onTap = std::move(onTap)] { onTap(); });
    return box;
}

// The result is finished text that is stored in the row maps, so another currency symbol shows
// only after the next rebuild.
QString PartialRefundLineTable::money(double value) const {
    return CurrencyFormat::format(value, {.symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this))});
}

QString PartialRefundLineTable::moneyTitle(const QString& title) const {
    return CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(this), title);
}

// ---- goods

PartialRefundGoodsTable::PartialRefundGoodsTable(const PartialRefundGoodsTableInput& input, int pageWidth, QWidget* parent)
    : PartialRefundLineTable(pageWidth, parent), input_(input) {
    setObjectName(QStringLiteral("refundGoodsTable"));
    if (input_.partRefundType != 1) selected_.clear();
    rebuild();
}

// The order matters: rebuild reads both input_ and selected_. Clearing the ticks here does not
// emit selectionChanged.
void PartialRefundGoodsTable::setInput(const PartialRefundGoodsTableInput& input) {
    input_ = input;
    // Without ticks no line stays chosen; with them the table keeps its own list.
    if (input_.partRefundType != 1) selected_.clear();
    rebuild();
}

int PartialRefundGoodsTable::nameColumnWidth(int pageWidth, qint64 orderType, qint64 partRefundType) {
    // The 5 or 6 stand for the columns beside the name; orderType 2 has no packPrice column and so
    // one less. This must stay in step with the columns added in rebuild.
    int w = pageWidth - (orderType == 2 ? 5 * kColumnWidth : 6 * kColumnWidth) - 24;
    if (partRefundType == 1) w -= 40;
    // On a narrow page the minimum wins; the columns then exceed the grid's width and the right
    // part scrolls.
    return std::max(w, kNameMin);
}

// A line with total 2 gives "2". For goodsType 2 the weight follows, as in "1(0.5kg)".
QString PartialRefundGoodsTable::orderedText(const CanRefundGoods& line) {
    QString text = QString::number(line.total);
    if (line.goodsType == 2) text += u'(' + numberText(line.weightValue) + line.weightUnitText + u')';
    return text;
}

// Separate from orderedText so that the cell can show it in another colour; 3 ordered and 1
// refunded read "3/1" together.
QString PartialRefundGoodsTable::refundedCountText(const CanRefundGoods& line) {
    return u'/' + QString::number(line.refundNum);
}

// The goodsName and total cells are drawn from input_, not from these texts. The entries are still
// needed, because show compares whole maps to find the rows to draw again.
QVariantMap PartialRefundGoodsTable::rowOf(const CanRefundGoods& line) const {
    return {{QStringLiteral("id"), QVariant(qlonglong(line.id))},
            {kSelect, selected_.contains(line.id)},
            {QStringLiteral("goodsName"), line.goodsName},
            {QStringLiteral("unitPrice"), money(line.unitPrice)},
            {QStringLiteral("packPrice"), money(line.packPrice)},
            {QStringLiteral("total"), QString(orderedText(line) + refundedCountText(line))},
            {QStringLiteral("subtotal"), money(line.subtotal)},
            {QStringLiteral("refundedPrice"), money(line.refundPrice)},
            {QStringLiteral("refundPrice"), money(refundableOf(input_.refundGoodsData, line.id))}};
}

// The selection keeps the order of tapping: from [4], a tap on 7 gives [4, 7], and a tap on 4 then
// gives [7].
void PartialRefundGoodsTable::toggle(qint64 id) {
    if (input_.partRefundType != 1) return;
    if (!selected_.removeOne(id)) selected_.append(id);
    emit selectionChanged(selected_);
    // Only the tapped line shows a change.
    for (int i = 0; i < int(input_.refundGoods.size()); ++i)
        if (input_.refundGoods[i].id == id) rows()->setRow(i, rowOf(input_.refundGoods[i]));
}

void PartialRefundGoodsTable::rebuild() {
    const auto& tr = t().order;
    const bool ticks = input_.partRefundType == 1;
    QList<KeloTableColumn> cols;
    if (ticks) {
        cols << tickColumn([this](qint64 id) { toggle(id); });
    }
    const int nameWidth = nameColumnWidth(pageWidth(), input_.orderType, input_.partRefundType);
    cols << KeloTableColumn{.key = QStringLiteral("goodsName"),
                            .width = qreal(nameWidth),
                            .title = tr.refundInfo.goods,
                            .cellBuilder = [this](const KeloTableRow&, int i) -> QWidget* {
                                // setInput replaces input_ before the model gets its new rows, so
                                // an index from the old rows can lie past the end of a shorter
                                // list.
                                if (i < 0 || i >= int(input_.refundGoods.size())) return nullptr;
                                const CanRefundGoods& g = input_.refundGoods[i];
                                return goodsCellWidgetGet(goodsSelectAttrCalc(g.attribute, g.ingredient, g.optionName),
                                                          g.goodsImage, g.goodsName);
                            }};
    cols << textColumn(QStringLiteral("unitPrice"), moneyTitle(tr.refundInfo.unitPrice), kColumnWidth);
    // The condition has to match the column count in nameColumnWidth, or the name column gets the
    // wrong share of the page.
    if (input_.orderType != 2)
        cols << textColumn(QStringLiteral("packPrice"), moneyTitle(tr.refundInfo.packFee), kColumnWidth);
    cols << KeloTableColumn{.key = QStringLiteral("total"),
                            .width = kColumnWidth,
                            .title = tr.refundInfo.orderedAndRefunded,
                            .cellBuilder = [this](const KeloTableRow&, int i) -> QWidget* {
                                if (i < 0 || i >= int(input_.refundGoods.size())) return nullptr;
                                const CanRefundGoods& g = input_.refundGoods[i];
                                auto* cell = new QWidget;
                                auto* lay = new QHBoxLayout(cell);
                                lay->setContentsMargins(0, 0, 0, 0);
                                lay->setSpacing(0);
                                lay->addWidget(keloLabel(orderedText(g), 14, 400, KeloColor::text, cell));
                                lay->addWidget(keloLabel(refundedCountText(g), 14, 400, KeloColor::secondaryText, cell));
                                return cell;
                            }};
    cols << textColumn(QStringLiteral("subtotal"), moneyTitle(tr.refundInfo.payAmountColumn), kColumnWidth);
    cols << textColumn(QStringLiteral("refundedPrice"), moneyTitle(tr.partialRefund.refundedAmount), kColumnWidth);
    cols << textColumn(QStringLiteral("refundPrice"), moneyTitle(tr.partialRefund.refundableAmountColumn), kColumnWidth);
    QList<QVariantMap> rows;
    rows.reserve(input_.refundGoods.size());
    for (const CanRefundGoods& g : input_.refundGoods) rows << rowOf(g);
    // The name column stays frozen in either case; with ticks the tick column in front of it makes
    // two.
    show(cols, ticks ? 2 : 1, kRowHeight, std::move(rows));
}

// ---- service fees

PartialRefundServiceFeeTable::PartialRefundServiceFeeTable(const PartialRefundServiceFeeTableInput& input, int pageWidth, QWidget* parent)
    : PartialRefundLineTable(pageWidth, parent), input_(input), selected_(input.selectedIds) {
    // The starting ticks come from input.selectedIds, unlike in the goods table, and are dropped
    // again when the refund type has none.
    setObjectName(QStringLiteral("refundServiceFeeTable"));
    if (input_.partRefundType != 1) selected_.clear();
    rebuild();
}

// The selectedIds of a later input are not read: after construction the table's own list counts.
void PartialRefundServiceFeeTable::setInput(const PartialRefundServiceFeeTableInput& input) {
    input_ = input;
    if (input_.partRefundType != 1) selected_.clear();
    rebuild();
}

int PartialRefundServiceFeeTable::firstColumnWidth(int pageWidth, qint64 partRefundType) {
    // 600 covers the four columns of 150 and 220 the rule column. A page of 1200 leaves 356 for
    // the name, less the tick column if there is one and never below kFirstMin.
    int w = pageWidth - 600 - 220 - 24;
    if (partRefundType == 1) w -= kSelectWidth;
    return std::max(w, kFirstMin);
}

QString PartialRefundServiceFeeTable::serviceTypeText(qint64 serviceType) {
    const auto& tr = t().order.common.serviceFeeTypes;
    switch (serviceType) {
    case 0: return tr.fixedAmount;
    case 1: return tr.byDiners;
    case 2: return tr.byConsumptionRatio;
    case 3: return tr.topUpConsumption;
    case 4: return tr.byDiningTime;
    // An unknown type leaves the cell's text empty.
    default: return {};
    }
}

void PartialRefundServiceFeeTable::toggle(qint64 orderGoodsId) {
    if (input_.partRefundType != 1) return;
    if (!selected_.removeOne(orderGoodsId)) selected_.append(orderGoodsId);
    emit selectionChanged(selected_);
    // A full rebuild is still cheap on screen: columns and ids are unchanged, so show sets only
    // the tapped line's row again.
    rebuild();
}

void PartialRefundServiceFeeTable::rebuild() {
    const auto& tr = t().order;
    const bool ticks = input_.partRefundType == 1;
    QList<KeloTableColumn> cols;
    if (ticks) {
        cols << tickColumn([this](qint64 id) { toggle(id); });
    }
    cols << textColumn(QStringLiteral("name"), tr.refundInfo.serviceFeeName, firstColumnWidth(pageWidth(), input_.partRefundType));
    cols << textColumn(QStringLiteral("serviceType"), tr.refundInfo.serviceFeeType, 150);
    cols << textColumn(QStringLiteral("ruleText"), tr.refundInfo.rule, 220);
    cols << textColumn(QStringLiteral("subtotal"), moneyTitle(tr.refundInfo.payAmountColumn), 150);
    cols << textColumn(QStringLiteral("refundedPrice"), moneyTitle(tr.partialRefund.refundedAmount), 150);
    cols << textColumn(QStringLiteral("refundPrice"), moneyTitle(tr.partialRefund.refundableAmountColumn), 150);
    QList<QVariantMap> rows;
    for (const CanRefundServiceFee& f : input_.refundServiceFee) {
        // The line is identified by orderGoodsId throughout: here, in the selection and in the
        // lookup of the refundable amount.
        rows << QVariantMap{{QStringLiteral("id"), QVariant(qlonglong(f.orderGoodsId))},
                            {kSelect, selected_.contains(f.orderGoodsId)},
                            {QStringLiteral("name"), f.name},
                            {QStringLiteral("serviceType"), serviceTypeText(f.serviceType)},
                            {QStringLiteral("ruleText"), f.ruleText},
                            {QStringLiteral("subtotal"), money(f.subtotal)},
                            {QStringLiteral("refundedPrice"), money(f.refundPrice)},
                            {QStringLiteral("refundPrice"), money(refundableOf(input_.refundGoodsData, f.orderGoodsId))}};
    }
    show(cols, ticks ? 2 : 1, kRowHeight, std::move(rows));
}

// ---- delivery fee

PartialRefundDeliveryFeeTable::PartialRefundDeliveryFeeTable(const PartialRefundDeliveryFeeTableInput& input, int pageWidth, QWidget* parent)
    : PartialRefundLineTable(pageWidth, parent), input_(input), selected_(input.selected) {
    setObjectName(QStringLiteral("refundDeliveryFeeTable"));
    // The starting tick comes from the input, but it holds only for the refund type that has
    // ticks. A later setInput keeps the table's own tick.
    if (input_.partRefundType != 1) selected_ = false;
    rebuild();
}

void PartialRefundDeliveryFeeTable::setInput(const PartialRefundDeliveryFeeTableInput& input) {
    input_ = input;
    if (input_.partRefundType != 1) selected_ = false;
    rebuild();
}

int PartialRefundDeliveryFeeTable::firstColumnWidth(int pageWidth, qint64 partRefundType) {
    // 600 covers the three columns of 200, so a page of 1200 leaves 576 before the tick column and
    // the minimum are applied.
    int w = pageWidth - 600 - 24;
    if (partRefundType == 1) w -= kSelectWidth;
    return std::max(w, kFirstMin);
}

// There is a single line, so a flag takes the place of an id list, and the id handed over by
// tickColumn is ignored.
void PartialRefundDeliveryFeeTable::toggle() {
    if (input_.partRefundType != 1) return;
    selected_ = !selected_;
    emit selectionChanged(selected_);
    rebuild();
}

void PartialRefundDeliveryFeeTable::rebuild() {
    const auto& tr = t().order;
    const bool ticks = input_.partRefundType == 1;
    QList<KeloTableColumn> cols;
    if (ticks) {
        cols << tickColumn([this](qint64) { toggle(); });
    }
    cols << textColumn(QStringLiteral("deliveryType"), tr.refundInfo.deliveryFee, firstColumnWidth(pageWidth(), input_.partRefundType));
    cols << textColumn(QStringLiteral("subPrice"), moneyTitle(tr.refundInfo.payAmount), 200);
    cols << textColumn(QStringLiteral("refundedPrice"), moneyTitle(tr.partialRefund.refundedAmount), 200);
    cols << textColumn(QStringLiteral("refundPrice"), moneyTitle(tr.partialRefund.refundableAmountColumn), 200);
    const CanRefundDelivery& d = input_.refundDeliveryInfo;
    // The fixed id makes show treat this as the same line each time, so new figures or a tick
    // update the row in place. The refundable amount comes straight from the input, without a
    // search through calc lines.
    const QList<QVariantMap> rows{
        {{QStringLiteral("id"), QVariant(qlonglong(kDeliveryFeeOrderGoodsId))},
         {kSelect, selected_},
         {QStringLiteral("deliveryType"), d.deliveryTypeText.isEmpty() ? tr.partialRefund.merchantSelfDelivery : d.deliveryTypeText},
         {QStringLiteral("subPrice"), money(d.price)},
         {QStringLiteral("refundedPrice"), money(d.refundPrice)},
         {QStringLiteral("refundPrice"), money(input_.refundableDelivery)}}};
    show(cols, ticks ? 2 : 1, kRowHeight, rows);
}

}  // namespace kelo

#include "moc_refund_line_tables.cpp"
