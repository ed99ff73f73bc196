/*
 * Turns the parts of a daily settlement into numbered rows with an optional total, and shows them
 * in a card. The builder functions each make a DailyBreakdown, with amounts added and shares
 * worked out through Decimal. DailyBreakdownCard::setBreakdown then hands the rows either to
 * foldable tables that are kept between updates or, for a ranking, to one widget that paints its
 * lines itself. The footer appears when there are rows and the builder gave a total, so a builder
 * that leaves the total unset has none.
 */
#include "pages/finance/daily/daily_breakdowns.h"

#include "i18n/translations.h"
#include "pages/finance/overall_business/widgets/overall_business_composition_card.h"
#include "pages/finance/widgets/finance_cards.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

// Infinity and NaN are shown as zero, so a bad figure never reaches the text.
QString dailyPlainText(double v) { return numberText(std::isfinite(v) ? v : 0.0); }

// Works out part / whole * 100 in decimal: 25 of 200 gives 12.5 and reads "12.5%". When the
// calculation fails or its result isn't finite, the share falls back to zero, which covers a day
// whose whole is 0.
QString dailyShareText(double part, double whole) {
    const Result<Number> r = Decimal::getNumPro({DecimalMethod::div, DecimalMethod::multi},
                                                {Number(part), Number(whole), Number(100)}, 4);
    const double v = r && std::isfinite(r->toReal()) ? r->toReal() : 0.0;
    return dailyPlainText(v) + u'%';
}

namespace {


// Adds in decimal steps, so that 0.1 and 0.2 make 0.3 without a binary remainder. A step that
// fails leaves the sum as it was, and an empty list gives 0.
double dailySum(const QList<double>& values) {
    double sum = 0;
    for (double v : values) {
        const Result<double> s = Decimal::getNum(DecimalMethod::add, sum, v);
        sum = s ? *s : sum;
    }
    return sum;
}

// A goods summary note: one line where there is room for it, else two
// (never narrower than that needs), so the amount beside it keeps its place.
class DailyNoteLabel : public QLabel {
public:
    DailyNoteLabel(const QString& text, int weight) {
        setText(text);
        setTextFormat(Qt::PlainText);
        setFont(KeloTheme::font(12, weight));
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, KeloColor::secondaryText);
        setPalette(pal);
        // Wrapping is what allows the second line once the layout gives the label less than its
        // full width.
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The preferred width is the whole note on one line. One pixel less than the table's row
    // height keeps the label from making its row taller.
    QSize sizeHint() const override { return {lineWidth(), KeloTreeSerialTable::rowHeight - 1}; }
    // Half the line and 24 spare pixels, as words seldom break exactly in the middle: a note 200
    // wide may shrink to 124. For a short note that would be more than its full width, so the
    // smaller of the two is taken. The minimum height of 0 leaves the height to the row.
    QSize minimumSizeHint() const override { return {std::min(lineWidth(), lineWidth() / 2 + 24), 0}; }

private:
    // A little over the text's advance: the label's own wrapping needs it to keep one line.
    int lineWidth() const { return QFontMetrics(font()).horizontalAdvance(text()) + 4; }
};

// Shared by most builders. A value that isn't finite becomes 0 here, which also matters to
// sameDailyRow: NaN is unequal to itself and would make a row look changed on each update.
KeloTreeSerialTableItem dailyRow(const QString& serial, const QString& name, double value,
                                 std::optional<QString> sub = std::nullopt) {
    KeloTreeSerialTableItem item{.name = name, .value = std::isfinite(value) ? value : 0.0};
    item.serial = serial;
    item.subValueText = std::move(sub);
    return item;
}

}  // namespace

// Rows with a price of 0 are left out and use up no number: prices 10, 0 and 5 give rows 1 and 2
// and a total of 15. The column beside the amount is the count.
DailyBreakdown dailyIncomeBreakdown(const QList<AssistantDailySettlementDataTurnoverIncomeCompose>& compose) {
    DailyBreakdown out;
    QList<double> kept;
    int i = 0;
    for (const auto& e : compose) {
        if (e.price == 0) continue;
        ++i;
        kept << e.price;
        KeloTreeSerialTableItem row = dailyRow(QString::number(i), e.name, e.price, QString::number(e.num));
        // Children are all kept, even those with a price of 0, so their numbers run on without
        // gaps.
        int j = 0;
        for (const auto& c : e.children)
            row.children << dailyRow(u"%1.%2"_s.arg(i).arg(++j), c.name, c.price, QString::number(c.num));
        out.rows << row;
    }
    out.total = dailyPlainText(dailySum(kept));
    return out;
}

// Top rows are filtered and numbered as in dailyIncomeBreakdown, but carry a rate where that one
// has a count. The reply's rate is already a percentage and just gets its sign.
DailyBreakdown dailyDiscountBreakdown(const QList<AssistantDailySettlementDataDiscountCompose>& compose) {
    DailyBreakdown out;
    QList<double> kept;
    const auto rate = [](double r) -> QString { return dailyPlainText(r) + u'%'; };
    int i = 0;
    for (const auto& e : compose) {
        if (e.price == 0) continue;
        ++i;
        kept << e.price;
        KeloTreeSerialTableItem row = dailyRow(QString::number(i), e.name, e.price, rate(e.rate));
        // Left-out rows keep their numbers: 1.1, 1.3.
        int j = 0;
        for (const auto& c : e.children) {
            ++j;
            // The counter has moved on before this check, unlike at the top level, and that is
            // what leaves the gaps. A child left out here takes its own children with it, whatever
            // their prices.
            if (c.price == 0) continue;
            const QString serial = u"%1.%2"_s.arg(i).arg(j);
            KeloTreeSerialTableItem child = dailyRow(serial, c.name, c.price, rate(c.rate));
            int k = 0;
            for (const auto& g : c.children) {
                ++k;
                if (g.price == 0) continue;
                child.children << dailyRow(serial + u'.' + QString::number(k), g.name, g.price, rate(g.rate));
            }
            row.children << child;
        }
        out.rows << row;
    }
    out.total = dailyPlainText(dailySum(kept));
    return out;
}

// Always gives four rows, zero or not. The share beside each income is of the four incomes
// together, while the discount rate inside a row is of that row's own sales: 50 off 200 reads 25%.
DailyBreakdown dailySaleBreakdown(const AssistantDailySettlementDataSalesItemCompose& s) {
    const auto& m = t().finance.shared.metrics;
    const double total = dailySum({s.goodsIncome, dailySum({s.packIncome, dailySum({s.deliveryIncome, s.serviceIncome})})});
    DailyBreakdown out;
    const auto part = [&](int n, const QString& name, double turnover, double discount, double income,
                          const QString& incomeName) {
        KeloTreeSerialTableItem row = dailyRow(QString::number(n), name, income, dailyShareText(income, total));
        const auto child = [](const QString& label, const QString& text) {
            // The figure travels as ready text because one of the four is a percentage. The value
            // stays 0 in all of them, so sameDailyRow has to compare valueText to see a change.
            KeloTreeSerialTableItem c = dailyRow(QString(), label, 0);
            c.valueText = text;
            return c;
        };
        row.children = {child(m.salesAmount, dailyPlainText(turnover)), child(m.discountAmount, dailyPlainText(discount)),
                        child(incomeName, dailyPlainText(income)), child(m.discountRate, dailyShareText(discount, turnover))};
        out.rows << row;
    };
    part(1, m.goods, s.goodsTurnover, s.goodsDiscount, s.goodsIncome, m.goodsIncome);
    part(2, m.packingFee, s.packTurnover, s.packDiscount, s.packIncome, m.packingFeeIncome);
    part(3, m.deliveryFee, s.deliveryTurnover, s.deliveryDiscount, s.deliveryIncome, m.deliveryFeeIncome);
    part(4, m.serviceFee, s.serviceTurnover, s.serviceDiscount, s.serviceIncome, m.serviceFeeIncome);
    out.total = dailyPlainText(total);
    return out;
}

DailyBreakdown dailyOrderTypeBreakdown(const AssistantDailySettlementDataOrderTypeCompose& o) {
    const auto& m = t().finance.shared.metrics;
    const auto& ty = t().finance.shared.orderTypes;
    // The five incomes are added in one chain. If it fails the total is 0, and the shares below
    // then fall back to zero as well.
    const Result<Number> sum = Decimal::getNumPro(
        {DecimalMethod::add, DecimalMethod::add, DecimalMethod::add, DecimalMethod::add},
        {Number(o.type0.income), Number(o.type1.income), Number(o.type2.income), Number(o.type5.income),
         Number(o.type6.income)});
    const double total = sum ? sum->toReal() : 0.0;
    DailyBreakdown out;
    int n = 0;
    // The order of this list sets the numbers 1 to 5. The pairs hold pointers into the argument,
    // which outlives the loop, so the figures are not copied.
    for (const auto& [name, f] : {std::pair{ty.pickup, &o.type0}, std::pair{ty.delivery, &o.type1},
                                  std::pair{ty.dineIn, &o.type2}, std::pair{ty.thirdPartyDelivery, &o.type5},
                                  std::pair{ty.thirdPartyPickup, &o.type6}}) {
        KeloTreeSerialTableItem row = dailyRow(QString::number(++n), name, f->income, dailyShareText(f->income, total));
        row.children = {dailyRow(QString(), m.turnover, f->turnover), dailyRow(QString(), m.discountAmount, f->discount),
                        dailyRow(QString(), m.turnoverIncome, f->income),
                        dailyRow(QString(), m.validOrderCount, double(f->validOrderCount))};
        out.rows << row;
    }
    out.total = dailyPlainText(total);
    return out;
}

// Gives no total, so the card shows no footer under these rows. The rows have no numbers either,
// and the explaining note stands where other tables have a count or rate.
DailyBreakdown dailyGoodsSummaryBreakdown(const AssistantDailySettlementDataGoodsSummary& g) {
    const auto& i = t().finance.daily.goodsSummary.items;
    const auto row = [](const QString& name, double value, const QString& note, int weight = 600) {
        KeloTreeSerialTableItem r{.name = name, .value = value};
        r.valueText = financeDropZero(value);
        r.labelWidth = 150;
        r.subValueText = note;
        // The amount keeps its room at the end: a long note (the English
        // ones) takes a second line in what is left between label and amount.
        r.subValueWidget = [note, weight] { return static_cast<QWidget*>(new DailyNoteLabel(note, weight)); };
        return r;
    };
    KeloTreeSerialTableItem sales = row(i.goodsSales.name, double(g.goodsSalesCount), i.goodsSales.explain);
    sales.children = {row(i.goodsSales.children.orderedQty.name, double(g.goodsOrderCount),
                          i.goodsSales.children.orderedQty.explain, 400),
                      row(i.goodsSales.children.refundReturn.name, double(g.goodsRefundReturnCount),
                          i.goodsSales.children.refundReturn.explain, 400),
                      row(i.goodsSales.children.onlyRefund.name, double(g.goodsOnlyRefundCount),
                          i.goodsSales.children.onlyRefund.explain, 400)};
    return {.rows = {sales, row(i.salesAmount.name, g.goodsSalesPrice, i.salesAmount.explain),
                     row(i.discountAmount.name, g.goodsDiscountPrice, i.discountAmount.explain),
                     row(i.goodsIncome.name, g.goodsIncomePrice, i.goodsIncome.explain)}};
}

// Numbers the goods in the order they come in, with no sorting or filtering. The total stays
// unset, so a ranking has no footer.
DailyBreakdown dailyRankingBreakdown(const QList<AssistantDailySettlementDataGoodsItem>& items) {
    DailyBreakdown out;
    int n = 0;
    for (const auto& g : items) out.rows << dailyRow(QString::number(++n), g.name, g.price, QString::number(g.num));
    return out;
}

// ---- card

namespace {

// Tells whether a kept table may stay as it is. The note's widget factory can't be compared, but
// the text it shows is also in subValueText, so a changed note is still seen. The child counts are
// compared before the loop, which keeps its index valid for both rows.
bool sameDailyRow(const KeloTreeSerialTableItem& a, const KeloTreeSerialTableItem& b) {
    if (a.name != b.name || a.value != b.value || a.serial != b.serial || a.valueText != b.valueText ||
        a.subValueText != b.subValueText || a.children.size() != b.children.size())
        return false;
    for (qsizetype i = 0; i < a.children.size(); ++i)
        if (!sameDailyRow(a.children[i], b.children[i])) return false;
    return true;
}

}  // namespace

// The width of a cell also says how it is placed. Above 0 it is fixed; at 0 a stretch comes first,
// which pushes the label to the right, and an empty text leaves just the stretch; below 0 the
// label takes its natural width. The widget has no parent yet, so the caller owns it until the
// card's constructor takes it over.
QWidget* dailyHeaderRow(const QList<std::pair<QString, int>>& cells) {
    auto* header = new QWidget;
    header->setFixedHeight(50);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    for (const auto& [text, width] : cells) {
        if (width == 0) {
            row->addStretch(1);
            if (text.isEmpty()) continue;
        }
        QLabel* l = keloLabel(text, 14, 600, KeloColor::text, header);
        l->setTextFormat(Qt::PlainText);
        if (width > 0) l->setFixedWidth(width);
        row->addWidget(l);
    }
    return header;
}

DailyRankingList::DailyRankingList(QWidget* parent) : QWidget(parent) {
    setObjectName(u"DailyRankingList"_s);
    setFixedHeight(0);
}

void DailyRankingList::setRows(const QList<KeloTreeSerialTableItem>& rows) {
    rows_ = rows;
    // The height is set to hold all rows, so the scroll area around the list knows how far it can
    // move. With the same number of rows there is no resize, hence the explicit repaint.
    setFixedHeight(int(rows_.size()) * kRowHeight);
    update();
}

void DailyRankingList::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect clip = event->rect();
    // Only rows touching the area to repaint are drawn, which keeps scrolling a long ranking
    // cheap. If a row were 50 high, an area from 120 to 260 would draw rows 2 to 5. With no rows
    // the last index is -1 and the loop doesn't run.
    const int first = std::max(0, clip.top() / kRowHeight);
    const int last = std::min(int(rows_.size()) - 1, clip.bottom() / kRowHeight);
    const QFont bold = KeloTheme::font(14, 600);
    const QFont grey = KeloTheme::font(14);
    for (int i = first; i <= last; ++i) {
        const KeloTreeSerialTableItem& r = rows_[i];
        const QRect line(12, i * kRowHeight, width() - 24, kRowHeight - 1);
        p.setFont(bold);
        p.setPen(KeloColor::text);
        p.drawText(line.adjusted(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, r.serial.value_or(QString()));
        // The right edge is moved so that the name is 150 wide whatever the card's width. It ends
        // at 198 and the count begins at 200, so a long name is cut with dots before it reaches
        // the count.
        const QRect name = line.adjusted(48, 0, -(line.width() - 48 - 150), 0);
        p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(bold).elidedText(r.name, Qt::ElideRight, name.width()));
        p.setFont(grey);
        p.setPen(KeloColor::secondaryText);
        p.drawText(line.adjusted(200, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, r.subValueText.value_or(QString()));
        p.setFont(bold);
        p.setPen(KeloColor::text);
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, Decimal::dropZero(Number(r.value)));
        p.fillRect(QRect(0, (i + 1) * kRowHeight - 1, width(), 1), KeloColor::separator);
    }
}

DailyBreakdownCard::DailyBreakdownCard(QWidget* header, bool expanded, bool ranking, QWidget* parent)
    : QWidget(parent), expanded_(expanded) {
    setObjectName(u"DailyBreakdownCard"_s);
    setFixedSize(OverallBusinessCompositionCard::cardWidth(), kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    // The card becomes the header's owner here, so the caller must not delete it.
    header->setParent(this);
    column->addWidget(header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    rowsBox_ = new QWidget;
    rowsColumn_ = new QVBoxLayout(rowsBox_);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(0);
    if (ranking) {
        ranking_ = new DailyRankingList(rowsBox_);
        rowsColumn_->addWidget(ranking_);
    }
    // Takes up the spare height, so a few rows stay at the top and aren't spread over the card.
    rowsColumn_->addStretch(1);
    rowsKeyed_ = new KeloKeyedChildren(rowsColumn_, this);
    scroll->setWidget(rowsBox_);
    column->addWidget(scroll, 1);
    noData_ = new KeloNoData({}, this);
    noData_->setContentsMargins(0, 20, 0, 20);
    column->addWidget(noData_);
    footer_ = new QWidget(this);
    footer_->setFixedHeight(50);
    auto* foot = new QHBoxLayout(footer_);
    foot->setContentsMargins(12, 0, 12, 0);
    QLabel* name = keloLabel(t().finance.shared.table.total, 14, 600, KeloColor::text, footer_);
    name->setFixedWidth(68);
    foot->addWidget(name);
    foot->addStretch(1);
    total_ = keloLabel(QString(), 14, 600, KeloColor::text, footer_);
    total_->setTextFormat(Qt::PlainText);
    foot->addWidget(total_);
    column->addWidget(footer_);
    // Must come last, as it uses the widgets made above. It starts the card in its empty state,
    // with the no-data picture and no footer.
    setBreakdown({});
}

QScrollArea* DailyBreakdownCard::rowsScroll() const {
    // The scroll area puts its content inside a viewport, so it is two parents up. This holds once
    // setWidget has been called in the constructor.
    return qobject_cast<QScrollArea*>(rowsBox_->parentWidget()->parentWidget());
}

// Asks whether the footer was hidden on purpose, not whether it is on screen, so the answer is
// also right while the card itself isn't shown yet.
QString DailyBreakdownCard::totalText() const { return footer_->isHidden() ? QString() : total_->text(); }

void DailyBreakdownCard::setBreakdown(const DailyBreakdown& breakdown) {
    // Painting is held back until the rows are all in place, so no half-changed list is seen.
    rowsBox_->setUpdatesEnabled(false);
    if (ranking_) {
        ranking_->setRows(breakdown.rows);
    } else {
        // The rows are keyed by their names: a kept row stays open or folded
        // as the cashier left it, and only a changed one draws its figures
        // again; the card's scroll position stays.
        QStringList keys;
        for (const KeloTreeSerialTableItem& row : breakdown.rows) keys << row.name;
        // Both callbacks refer to the caller's breakdown, so they are good only during this call.
        // A new table starts open or folded as the card was told; a kept one gets its item set
        // only when something in it differs.
        rowsKeyed_->update(
            keys,
            [this, &breakdown](int i) -> QWidget* {
                return new KeloTreeSerialTable({.item = breakdown.rows[i], .initiallyExpanded = expanded_}, rowsBox_);
            },
            [&breakdown](QWidget* w, int i) {
                auto* table = static_cast<KeloTreeSerialTable*>(w);
                if (!sameDailyRow(breakdown.rows[i], table->item())) table->setItem(breakdown.rows[i]);
            });
        // Collected again on each update, since tables may have been added, dropped or moved.
        tables_.clear();
        for (QWidget* w : rowsKeyed_->children()) tables_ << static_cast<KeloTreeSerialTable*>(w);
    }
    breakdown_ = breakdown;
    rowsBox_->setUpdatesEnabled(true);
    const bool empty = breakdown.rows.isEmpty();
    noData_->setVisible(empty);
    rowsBox_->parentWidget()->parentWidget()->setVisible(!empty);
    // Both conditions are needed. An income list with nothing but zero prices still has a total,
    // yet no rows, so the no-data picture stands alone.
    footer_->setVisible(!empty && breakdown.total.has_value());
    total_->setText(breakdown.total.value_or(QString()));
}

void DailyBreakdownCard::paintEvent(QPaintEvent*) { paintFinanceCardFrame(this); }

}  // namespace kelo

#include "moc_daily_breakdowns.cpp"
