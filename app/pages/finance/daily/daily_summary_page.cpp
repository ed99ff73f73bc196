/*
 * Builds the daily close page around one report object that holds the request, the open tab, the
 * sort orders and the replies. Filter, tab and sort taps go to the report; its notifiers then call
 * requestChanged, showSection or refreshSection, which draw what the report holds. A change of tab
 * deletes the section and builds a new one, while a new reply refills the widgets already there.
 * Cards and ranking headers are found again by their place in a list, so showSection must create
 * them in the order refreshSection reads them.
 */
#include "pages/finance/daily/daily_summary_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/finance/overall_business/widgets/overall_business_composition_card.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_title.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

// ---- overview

namespace {
// The cash card and the card of income that was not collected carry more figures than the others' room.
constexpr int kCashAndNonCollectionCardHeight = 155;
}  // namespace

// The report is borrowed, not owned: report_ is a guarded pointer that turns null when the report
// goes, and both the refresh tap and rebuild check it first.
DailySummaryTotalOverview::DailySummaryTotalOverview(DailySummaryReport* report, QWidget* parent)
    : QWidget(parent), report_(report) {
    setObjectName(u"DailySummaryTotalOverview"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new FinanceTitleWithRefresher(QString(), QString(), [this] {
        if (report_) report_->fetchSummary();
    }, this);
    column->addWidget(title_);
    cardBox_ = new QWidget(this);
    auto* flow = new KeloFlowLayout(cardBox_, 8, 8);
    flow->setContentsMargins(12, 0, 12, 0);
    keyed_ = new KeloKeyedChildren(flow, this);
    column->addWidget(cardBox_);
    connect(report->summary(), &Notifier::changed, this, &DailySummaryTotalOverview::rebuild);
    // Fills the cards from the state the report already holds, so they stand in the flow before
    // the first reply.
    rebuild();
}

// Collects the specs of the six cards in display order and hands them to the keyed children. It
// runs on each summary change and on each loading change, so running it twice with the same state
// must give the same cards.
void DailySummaryTotalOverview::rebuild() {
    if (!report_) return;
    const auto& m = t().finance.shared.metrics;
    const auto& tip = t().finance.daily.overview.cards;
    const AssistantDailySettlementDataSummaryResp& s = report_->summary()->state();
    title_->setTitle(t().finance.daily.overview.title);
    title_->setUpdateTime(report_->updateTime());
    // The six cards stay; an answer sets their figures in place, so a hint
    // bubble opened on one stays up and the flow keeps its place.
    QList<FinanceDataCardSpec> specs;
    // The first item becomes the card's main figure and the rest its smaller ones: four items give
    // one main and three below. The list is taken by value, so takeFirst works on a copy; it must
    // not be empty, since takeFirst needs an element.
    const auto card = [&specs](QList<FinanceDataCardData> items, int height = FinanceDataCardSpec{}.height) {
        FinanceDataCardData main = items.takeFirst();
        specs << FinanceDataCardSpec{.main = main, .items = items, .height = height};
    };
    // The discount joins two figures in one text: an amount of 12.5 at a rate of 10 reads
    // "12.5(10.0%)". The rate is shown as it comes, with no × 100, so it has to be a percentage
    // already.
    card({{m.turnoverIncomeYuan, tip.turnoverIncome.tips, financeDropZero(s.turnoverIncome)},
          {m.turnoverYuan, tip.turnover.tips, financeDropZero(s.turnoverTotal)},
          {m.discountAmountYuan, tip.discountAmount.tips,
           dailyPlainText(s.turnoverDiscount) + u'(' + dailyPlainText(s.turnoverDiscountRate) + u"%)"_s}});
    // Counts share the formatter of the amounts, hence the cast to double, which holds whole
    // numbers exactly up to 2^53.
    card({{m.validOrders, tip.validOrders.tips, financeDropZero(double(s.validOrderCount))},
          {m.avgBeforeDiscount, tip.avgBeforeDiscount.tips, financeDropZero(s.discountBeforeAveragePrice)},
          {m.avgAfterDiscount, tip.avgAfterDiscount.tips, financeDropZero(s.discountAfterAveragePrice)}});
    card({{m.goodsSales, tip.goodsSales.tips, financeDropZero(double(s.goodsSalesCount))},
          {m.refund, tip.refund.tips, financeDropZero(double(s.goodsRefundCount))},
          {m.refundReturn, tip.refundReturn.tips, financeDropZero(double(s.goodsRefundReturnCount))},
          {m.onlyRefund, tip.onlyRefund.tips, financeDropZero(double(s.goodsOnlyRefundCount))}});
    card({{m.totalCollectionYuan, tip.totalCollection.tips, financeDropZero(s.totalCollectionPrice)},
          {m.businessCollection, tip.businessCollection.tips, financeDropZero(s.turnoverCollectionPrice)},
          {m.otherCollection, tip.otherCollection.tips, financeDropZero(s.turnoverOtherCollectionPrice)}});
    card({{m.cashCollectionYuan, tip.cashCollection.tips, financeDropZero(s.cashRealPrice)},
          {m.collect, tip.collect.tips, financeDropZero(s.cashPrice)},
          {m.cashOut, tip.cashOut.tips, financeDropZero(s.cashRefundPrice)}},
         kCashAndNonCollectionCardHeight);
    card({{m.nonCollectionInIncome, tip.nonCollectionInIncome.tips, financeDropZero(s.nonCollectionPrice)},
          {m.balancePrincipal, tip.balancePrincipal.tips, financeDropZero(s.balancePrice)},
          {m.onAccountConsumption, tip.onAccountConsumption.tips, financeDropZero(s.onAccountPrice)},
          {m.prepaidCard, tip.prepaidCard.tips, financeDropZero(s.iccardPrice)},
          {m.depositConsumption, tip.depositConsumption.tips, financeDropZero(s.reserveDeskDepositDeductPrice)}},
         kCashAndNonCollectionCardHeight);
    // The keys are the positions "0" to "5", equal on each rebuild, so a card is matched by its
    // place and not by its figures. A card inserted in the middle would shift the keys of those
    // after it.
    QStringList keys;
    for (int i = 0; i < specs.size(); ++i) keys << QString::number(i);
    // Both lambdas refer to the local specs, so they may run only during this call. The cast in
    // the second holds because the first creates nothing but FinanceDataCard.
    keyed_->update(
        keys,
        [this, &specs](int i) { return new FinanceDataCard(specs[i], cardBox_); },
        [&specs](QWidget* w, int i) { static_cast<FinanceDataCard*>(w)->setSpec(specs[i]); });
    cards_ = keyed_->children();
}

// ---- the cards of the turnover and goods sections, each by its own name

namespace {

// The card is made without a parent; section() puts it into its box later.
DailyBreakdownCard* numberedCard(const QString& label, const QString& sub) {
    const auto& tb = t().finance.shared.table;
    return new DailyBreakdownCard(dailyHeaderRow({{tb.index, 68}, {label, 200}, {sub, -1}, {tb.amount, 0}}));
}

// The sales item card and the order type card share this header, so a change of its titles or
// widths shows in both.
DailyBreakdownCard* salesItemCard() {
    const auto& tb = t().finance.shared.table;
    return new DailyBreakdownCard(dailyHeaderRow({{tb.index, 68}, {tb.salesItem, 200}, {tb.share, -1}, {tb.income, 0}}));
}

// A ranking card's header sorts its list; the page finds it in the card.
DailyBreakdownCard* rankingCard(const QString& qty, const QString& amount) {
    // The two flags are `expanded`, off because ranking rows have no children to open, and
    // `ranking`, which has the rows drawn in one list.
    return new DailyBreakdownCard(new DailyRankingHeader(qty, amount), false, true);
}

DailyBreakdownCard* dailyBusinessIncomeComposition() {
    const auto& tb = t().finance.shared.table;
    return numberedCard(tb.incomeType, tb.countOrCards);
}

DailyBreakdownCard* dailyBusinessDiscountComposition() {
    return numberedCard(t().finance.daily.discount.headers.discountType, t().finance.shared.table.share);
}

DailyBreakdownCard* dailyBusinessSaleComposition() { return salesItemCard(); }

DailyBreakdownCard* dailyBusinessOrderTypeComposition() { return salesItemCard(); }

// The only card here that passes true for `expanded`, so its top rows start open. Its header
// begins with an empty cell of 20 where the others have a title.
DailyBreakdownCard* dailyBusinessGoodsComposition() {
    const auto& tb = t().finance.shared.table;
    return new DailyBreakdownCard(
        dailyHeaderRow({{QString(), 20}, {tb.metric, 150}, {tb.description, -1}, {tb.amount, 0}}), true);
}

DailyBreakdownCard* dailyBusinessGoodsSaleComposition() {
    const auto& tb = t().finance.shared.table;
    return rankingCard(tb.salesQty, tb.income);
}

DailyBreakdownCard* dailyBusinessGoodsOnlyRefundComposition() {
    const auto& tb = t().finance.shared.table;
    return rankingCard(tb.refundQty, tb.refundAmount);
}

// Built just like the only-refund card; the two are told apart by the rows and the sort key they
// are given in the goods tab.
DailyBreakdownCard* dailyBusinessGoodsRefundReturnComposition() {
    const auto& tb = t().finance.shared.table;
    return rankingCard(tb.refundQty, tb.refundAmount);
}

}  // namespace

// ---- payments table

namespace {

// One width for the header, the payment rows and the total row. The columns line up only while all
// three use it.
constexpr int kCollectionCell = 200;

// The header and the total row read in 14; a payment's row in the size of
// the tree row that holds it (12), so its last figure, which the row draws
// itself, matches the others.
constexpr qreal kCollectionRowText = 12;

// The fixed width keeps a long or short text from moving the columns after it. Plain text is set
// because QLabel would otherwise guess whether a text is rich text.
QLabel* collectionCell(const QString& text, int weight, QWidget* parent, qreal size = 14) {
    QLabel* l = keloLabel(text, size, weight, KeloColor::text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFixedWidth(kCollectionCell);
    return l;
}

// The payment rows and the total row both take their figures from here, so the two cannot differ
// in column order. A new amount also needs a header title and a higher column count in the table's
// width.
QList<double> collectionAmounts(const AssistantDailySettlementDataCollectionItem& i) {
    return {i.allPrice, i.orderPrice, i.balancePrice, i.cardPrice, i.codePrice, i.activityReservationPrice,
            i.karoShopPrice, i.onAccountPrice};
}

// Turns a payment item and its children into tree rows. The row itself draws the name and the
// deposit; the nine figures between them, the count and the eight amounts, come from
// subValueWidget. At level 0 the name gets 20 + 200 − 32 = 188 pixels, and each level down gets
// one indentStep less, which makes up for the indent.
KeloTreeSerialTableItem collectionRow(const AssistantDailySettlementDataCollectionItem& i, int level) {
    KeloTreeSerialTableItem item{.name = i.name, .value = i.reserveDeskPrice};
    // The figures under their headers: the row's arrow cell (deeper rows
    // indented) and its name take the header's lead-in and first column.
    item.labelWidth = 20 + kCollectionCell - (level * KeloTreeSerialTable::indentStep + 32);
    item.valueText = financeDropZero(i.reserveDeskPrice);
    item.valueWidth = kCollectionCell;
    const int weight = level == 0 ? 600 : 400;
    // A function that builds the cells when the row asks for them, which can be after this call.
    // It therefore copies the item: a reference could point into a reply that is gone by then. The
    // widget it returns has no parent, so the row has to take it.
    item.subValueWidget = [i, weight] {
        auto* cells = new QWidget;
        auto* row = new QHBoxLayout(cells);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(collectionCell(QString::number(i.num), weight, cells, kCollectionRowText));
        for (double v : collectionAmounts(i))
            row->addWidget(collectionCell(dailyPlainText(v), weight, cells, kCollectionRowText));
        return cells;
    };
    // An item without children ends the recursion. Child rows get weight 400 instead of 600.
    for (const auto& c : i.children) item.children << collectionRow(c, level + 1);
    return item;
}

}  // namespace

// Puts a table of fixed width into a scroll area: 20 + 11 × 200 + 40 = 2260 pixels. The header is
// part of the scrolled table, so it stays above its columns when the table moves sideways, and it
// also moves away when the rows scroll down.
DailyBusinessCollectionComposition::DailyBusinessCollectionComposition(QWidget* parent) : QWidget(parent) {
    setObjectName(u"DailyBusinessCollectionComposition"_s);
    const auto& h = t().finance.daily.collection.headers;
    // The lead-in, eleven columns and the room of a row's open/close arrow.
    const int width = 20 + 11 * kCollectionCell + 40;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 0, 12, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"collectionScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    keloTouchScroll(scroll);
    auto* table = new QWidget;
    table->setObjectName(u"collectionTable"_s);
    // The fill is painted in the palette's Window color, so white is set on that role.
    table->setAutoFillBackground(true);
    QPalette pal = table->palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    table->setPalette(pal);
    auto* column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Ties the table to the size its layout asks for, so it grows and shrinks as rows are opened,
    // folded or replaced. The scroll area is not resizable and would not do this itself.
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* header = new QWidget(table);
    header->setFixedSize(width, 50);
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(20, 0, 0, 0);
    headRow->setSpacing(0);
    // The titles stand in the order of a row's cells: name, count, the eight of collectionAmounts,
    // then the deposit, 1 + 1 + 8 + 1 = 11. Moving a title without its figure would put amounts
    // under the wrong heading.
    for (const QString& title : {h.paymentMethod, h.countOrCards, h.totalCollectionYuan, h.businessCollectionYuan,
                                 h.topUpCollectionYuan, h.memberCardCollectionYuan, h.qrCollectionYuan,
                                 h.activityReservationCollectionYuan, h.mallCollectionYuan, h.onAccountCollectionYuan,
                                 h.depositCollectionYuan})
        headRow->addWidget(collectionCell(CurrencyFormat::runtimeCurrencyText(title), 600, header));
    headRow->addStretch(1);  // the columns 200 apart, as the rows' cells
    column->addWidget(header);
    auto* rowsBox = new QWidget(table);
    rowsBox->setFixedWidth(width);
    rows_ = new QVBoxLayout(rowsBox);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    rowsKeyed_ = new KeloKeyedChildren(rows_, this);
    column->addWidget(rowsBox);
    scroll->setWidget(table);
    // The view keeps this height however many rows there are; at the top position the header takes
    // 50 of it and 470 are left for rows.
    scroll->setFixedHeight(520);
    outer->addWidget(scroll);
    noData_ = new KeloNoData({}, this);
    noData_->setContentsMargins(0, 20, 0, 20);
    outer->addWidget(noData_);
    // Comes last because setData uses rowsKeyed_ and noData_. With no data the table has just its
    // header, and the empty picture shows.
    setData({});
}

void DailyBusinessCollectionComposition::setData(const AssistantDailySettlementDataCollectionResp& data) {
    // The rows are keyed by their figures: an answer that leaves a pay
    // method as it was keeps its row, opened or folded as the cashier left it.
    QStringList keys;
    for (const auto& item : data.payList) keys << u"row|"_s + QString::fromUtf8(json::toText(item));
    // The total's label is translated, so its key also holds the locale: after a change of
    // language the same figures give a new key and the row is built again. Without payments there
    // is no total key and so no total row.
    if (!data.payList.isEmpty())
        keys << u"total|%1|"_s.arg(LocaleSettings::instance().currentLocale().toString()) +
                    QString::fromUtf8(json::toText(data.payListTotal));
    // Splits the keys into two kinds: with three payments, indexes 0 to 2 are their rows and 3 is
    // the total.
    const int rowCount = int(data.payList.size());
    // No update function is passed, unlike for the overview cards: changed figures mean a changed
    // key, so such a row is made anew here and not refilled.
    rowsKeyed_->update(keys, [this, &data, rowCount](int i) -> QWidget* {
        if (i < rowCount)
            return new KeloTreeSerialTable({.item = collectionRow(data.payList[i], 0), .valueAtEnd = false},
                                           rows_->parentWidget());
        // The back-end's totals as they are, the deposit in the plain form.
        const AssistantDailySettlementDataCollectionItem& t0 = data.payListTotal;
        auto* total = new QWidget(rows_->parentWidget());
        total->setObjectName(u"collectionTotal"_s);
        total->setFixedHeight(50);
        auto* row = new QHBoxLayout(total);
        // The total row has no arrow cell, so the header's own lead-in of 20 and its full cells of
        // 200 already fit under the titles.
        row->setContentsMargins(20, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(collectionCell(t().finance.shared.table.total, 600, total));
        row->addWidget(collectionCell(QString::number(t0.num), 600, total));
        for (double v : collectionAmounts(t0)) row->addWidget(collectionCell(dailyPlainText(v), 600, total));
        row->addWidget(collectionCell(dailyPlainText(t0.reserveDeskPrice), 600, total));
        // Takes the 40 pixels left at the right, 2260 − 20 − 11 × 200. Without it the layout would
        // spread them among the cells and shift the columns.
        row->addStretch(1);
        return total;
    });
    // These are plain pointers and the update may have removed the widgets behind them, so both
    // are read again from the children in place now.
    tables_.clear();
    total_ = nullptr;
    for (int i = 0; i < rowsKeyed_->count(); ++i) {
        // The cast relies on the function above, which makes tree rows for the indexes below
        // rowCount and a plain widget for the total.
        if (i < rowCount) tables_ << static_cast<KeloTreeSerialTable*>(rowsKeyed_->at(i));
        else total_ = rowsKeyed_->at(i);
    }
    noData_->setVisible(data.payList.isEmpty());
}

// ---- ranking header

DailyRankingHeader::DailyRankingHeader(const QString& quantity, const QString& amount, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(50);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    QLabel* goods = keloLabel(t().finance.shared.table.goods, 14, 600, KeloColor::text, this);
    goods->setFixedWidth(200);
    row->addWidget(goods);
    // Builds one sort cell; value is 1 for the quantity and 2 for the amount. The icon is handed
    // back through a reference to the member, because setSortType needs it later.
    const auto cell = [this](const QString& text, FinanceGlyph*& icon, qint64 value) {
        auto* tap = new KeloTapArea(this);
        tap->setObjectName(value == 1 ? u"sortQuantity"_s : u"sortAmount"_s);
        tap->setMinimumHeight(40);
        auto* r = new QHBoxLayout(tap);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(2);
        r->addWidget(keloLabel(text, 14, 600, KeloColor::text, tap));
        icon = new FinanceGlyph(KeloIcon::unfoldMore, 14, KeloColor::secondaryText, 0, tap);
        r->addWidget(icon);
        // A tap only reports its value and leaves the marks alone. They change when the page calls
        // setSortType with the report's sort order, so the header does not run ahead of the
        // report.
        connect(tap, &KeloTapArea::tapped, this, [this, value] { emit sortTapped(value); });
        return tap;
    };
    quantity_ = cell(quantity, quantityIcon_, 1);
    row->addWidget(quantity_);
    row->addStretch(1);
    amount_ = cell(amount, amountIcon_, 2);
    row->addWidget(amount_);
    // Sets the glyph of both icons, so both cells must exist by now.
    setSortType(1);
}

// Both icons are set on each call, which clears the mark of the order used before. A value other
// than 1 or 2 leaves both grey. No signal is sent, so the page can call this from a refresh
// without starting another sort.
void DailyRankingHeader::setSortType(qint64 sortType) {
    sortType_ = sortType;
    // The active order: a dark down arrow; the other: the grey both-ways mark.
    for (auto [icon, value] : {std::pair{quantityIcon_, qint64(1)}, std::pair{amountIcon_, qint64(2)}})
        icon->setGlyph(value == sortType ? KeloIcon::arrowDown2 : KeloIcon::unfoldMore,
                       value == sortType ? QColor(0x25, 0x2B, 0x3B) : KeloColor::secondaryText);
}

// ---- page

DailySummary::DailySummary(QWidget* parent) : QWidget(parent) {
    setObjectName(u"DailySummary"_s);
    financePageGround(this);
    // Made before the overview, which connects to it in its constructor. As a child of the page it
    // lives no longer than the page.
    report_ = new DailySummaryReport(this);
    filter_ = new FinanceFilter(this);
    // Made once, before the first requestChanged, which passes the same button to the filter on
    // each call.
    print_ = new KeloButton({.type = KeloButtonType::primary, .text = t().finance.daily.printSummary, .size = {96, 38},
                             .fontSize = 14},
                            this);
    print_->setObjectName(u"dailyPrint"_s);
    connect(print_, &KeloTapArea::tapped, this, &DailySummary::tapPrint);
    scroll_ = financeReportColumn(this, filter_, u"dailySummaryBody"_s);
    // No parent is needed here: setWidget below makes the scroll area its owner.
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 20);
    bodyColumn->setSpacing(0);
    overview_ = new DailySummaryTotalOverview(report_, body);
    bodyColumn->addWidget(overview_);
    const auto& tabs = t().finance.daily.tabs;
    tabs_ = new KeloTabs({.options = {{tabs.turnover, u"turnover"_s}, {tabs.collection, u"collection"_s}, {tabs.goods, u"goods"_s}},
                          .value = u"turnover"_s,
                          .height = 48},
                         body);
    tabs_->setObjectName(u"dailyTabs"_s);
    // A tap on the tab already shown ends after setValue. For another tab the report is told, and
    // the section changes when its type notifier fires.
    connect(tabs_, &KeloTabs::changed, this, [this](const QVariant& v) {
        tabs_->setValue(v);
        if (v.toString() != shownTab_) report_->showTab(v.toString());
    });
    bodyColumn->addSpacing(8);
    bodyColumn->addWidget(tabs_);
    // Keeps the place between the tabs and the final stretch, so each new section box lands there
    // and not below the stretch.
    sectionSlot_ = new QVBoxLayout;
    bodyColumn->addLayout(sectionSlot_);
    bodyColumn->addStretch(1);
    scroll_->setWidget(body);

    connect(report_->request(), &Notifier::changed, this, &DailySummary::requestChanged);
    connect(report_->type(), &Notifier::changed, this, &DailySummary::showSection);
    // These four do not ask which tab a change belongs to. refreshSection fills the open tab
    // alone, so a reply for another tab just sets the shown widgets to the same data again.
    connect(report_->turnover(), &Notifier::changed, this, &DailySummary::refreshSection);
    connect(report_->collection(), &Notifier::changed, this, &DailySummary::refreshSection);
    connect(report_->goods(), &Notifier::changed, this, &DailySummary::refreshSection);
    connect(report_->goodsSort(), &Notifier::changed, this, &DailySummary::refreshSection);
    // The title's update time is read in rebuild as well, so loading changes trigger it even when
    // the summary itself did not change.
    connect(report_, &DailySummaryReport::loadingChanged, overview_, &DailySummaryTotalOverview::rebuild);
    // The notifiers tell of later changes only, so the starting state is drawn by hand. The
    // fetches follow, when there are widgets to receive their results.
    requestChanged();
    showSection();
    report_->fetchSummary();
    report_->fetchOpenTab();
}

// Copies the request into the filter. The filter's callbacks hand a picked value to report_->set,
// and an accepted one comes back here through the request notifier.
void DailySummary::requestChanged() {
    const DailySummaryReq& r = report_->request()->state();
    filter_->setInputs({.dateRange = r.date,
                        .onDateRangeChange =
                            [this](const QList<QDateTime>& d) {
                                // Refused while the last change loads: the bar shows the request again.
                                if (!report_->set(u"date"_s, QVariant::fromValue(d))) filter_->showInputsAgain();
                            },
                        .orderChannel = int(r.orderChannel),
                        .onOrderChannelChange =
                            [this](int c) {
                                if (!report_->set(u"orderChannel"_s, c)) filter_->showInputsAgain();
                            },
                        .onReset = [this] { report_->reset(); },
                        .isDaily = true,
                        .trailing = print_,
                        .withThirdParty = true,
                        .isBusinessDate = true,
                        .dateLabel = t().finance.daily.businessDate,
                        .calendarType = u"single"_s});
}

// Without a navigator there is no way to confirm, so nothing is printed. The page is given to
// then() as the context, because the answer is handled with its report_. A result other than 1
// ends without printing.
void DailySummary::tapPrint() {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    nav->showAlert({.title = t().finance.daily.confirmPrintSummaryTicket, .height = 136})
        .then(this, [this](DialogResult r) {
            if (r == 1) report_->dailySummaryPrint();
        });
}

// Wraps the card under its title and also appends it to cards_. Since refreshSection reads that
// list by index, the order of the calls decides which data each card gets.
QWidget* DailySummary::section(const QString& title, DailyBreakdownCard* card, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* c = new QVBoxLayout(box);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    c->addWidget(new FinanceTitle(title, nullptr, QMargins(0, 16, 0, 12), box));
    card->setParent(box);
    c->addWidget(card);
    cards_ << card;
    return box;
}

// Replaces the section when the report's tab differs from the one shown; the first call passes the
// check because no box exists yet. A tab name other than the three below leaves an empty box.
void DailySummary::showSection() {
    const QString open = report_->type()->state();
    if (open == shownTab_ && sectionBox_) return;
    // Set before the tabs get their value: the tab handler compares with shownTab_, so a change
    // signal raised by setValue would not ask the report for this tab again.
    shownTab_ = open;
    tabs_->setValue(open);
    // Takes the cards, headers and table inside along; on the first call the pointer is null and
    // nothing happens. cards_ and rankings_ hold plain pointers, so they must be emptied before
    // anything reads them.
    delete sectionBox_;
    cards_.clear();
    rankings_.clear();
    collection_ = nullptr;
    auto* box = new QWidget;
    sectionBox_ = box;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(0);
    // The stretch takes the spare width, so the two cards stay together at the left.
    const auto row = [column](QWidget* a, QWidget* b) {
        auto* r = new QHBoxLayout;
        r->setSpacing(8);
        r->addWidget(a);
        r->addWidget(b);
        r->addStretch(1);
        column->addLayout(r);
    };
    const auto& s = t().finance.daily.sections;
    if (open == u"turnover") {
        // One after the other: the cards keep the order of the sections.
        QWidget* income = section(s.turnoverIncomeComposition, dailyBusinessIncomeComposition(), box);
        // A statement of its own and not an argument of row(): C++ leaves the order of evaluating
        // arguments open, and this card must be number 1 in cards_.
        QWidget* discount = section(s.discountComposition, dailyBusinessDiscountComposition(), box);
        row(income, discount);
        QWidget* sale = section(s.salesItemComposition, dailyBusinessSaleComposition(), box);
        QWidget* types = section(s.orderTypeComposition, dailyBusinessOrderTypeComposition(), box);
        row(sale, types);
    } else if (open == u"collection") {
        // The payments table brings side margins of 12 itself; with the column's own it would
        // stand 24 from the edge.
        column->setContentsMargins(0, 12, 0, 0);
        collection_ = new DailyBusinessCollectionComposition(box);
        column->addWidget(collection_);
    } else if (open == u"goods") {
        const auto sorted = [this](DailyBreakdownCard* card, const QString& key) {
            // Works because the card has taken its header over as a child. A card without a
            // ranking header, such as the goods summary, would give null here and must not pass
            // through.
            auto* header = card->findChild<DailyRankingHeader*>();
            rankings_ << header;
            // The key tells the report which ranking to sort. The connection ends with the header
            // when the section is deleted.
            connect(header, &DailyRankingHeader::sortTapped, this,
                    [this, key](qint64 v) { report_->setGoodsSort(key, v); });
            return card;
        };
        // One after the other, as above: the cards and their sort headers in section order.
        QWidget* first = section(s.goodsSummary, dailyBusinessGoodsComposition(), box);
        QWidget* rank = section(s.goodsRank, sorted(dailyBusinessGoodsSaleComposition(), u"goodsRankSortType"_s), box);
        row(first, rank);
        QWidget* onlyRefund =
            section(s.onlyRefundStats, sorted(dailyBusinessGoodsOnlyRefundComposition(), u"goodsOnlyRefundSortType"_s), box);
        QWidget* refundReturn = section(
            s.refundReturnStats, sorted(dailyBusinessGoodsRefundReturnComposition(), u"goodsRefundReturnSortType"_s), box);
        row(onlyRefund, refundReturn);
    }
    sectionSlot_->addWidget(box);
    // Shows what the report holds for this tab at once, without waiting for its next change.
    refreshSection();
}

// Fills the open section from the report. shownTab_ names the new tab while showSection is still
// building it, so the counts are checked before any index is used.
void DailySummary::refreshSection() {
    const QString& open = shownTab_;
    if (open == u"turnover" && cards_.size() == 4) {
        const AssistantDailySettlementDataTurnoverResp& r = report_->turnover()->state();
        cards_[0]->setBreakdown(dailyIncomeBreakdown(r.turnoverIncomeCompose));
        cards_[1]->setBreakdown(dailyDiscountBreakdown(r.discountCompose));
        cards_[2]->setBreakdown(dailySaleBreakdown(r.salesItemCompose));
        cards_[3]->setBreakdown(dailyOrderTypeBreakdown(r.orderTypeCompose));
    } else if (open == u"collection" && collection_) {
        collection_->setData(report_->collection()->state());
    } else if (open == u"goods" && cards_.size() == 4 && rankings_.size() == 3) {
        const AssistantDailySettlementDataGoodsResp& g = report_->goods()->state();
        const AssistantDailySettlementDataGoodsReq& sort = report_->goodsSort()->state();
        cards_[0]->setBreakdown(dailyGoodsSummaryBreakdown(g.goodsSummary));
        cards_[1]->setBreakdown(dailyRankingBreakdown(g.goodsRank));
        cards_[2]->setBreakdown(dailyRankingBreakdown(g.goodsOnlyRefund));
        cards_[3]->setBreakdown(dailyRankingBreakdown(g.goodsRefundReturn));
        // The goods summary has no sort header, so the headers run one behind the cards:
        // rankings_[0] belongs to cards_[1].
        rankings_[0]->setSortType(sort.goodsRankSortType);
        rankings_[1]->setSortType(sort.goodsOnlyRefundSortType);
        rankings_[2]->setSortType(sort.goodsRefundReturnSortType);
    }
}

}  // namespace kelo

#include "moc_daily_summary_page.cpp"
