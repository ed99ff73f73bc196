/*
 * Builds the bordered tables that list one refund's goods, service fees and tenders, and an
 * order's refunded service and delivery fees. Answer records are first flattened into maps of
 * ready-formatted text keyed by column; a box puts those maps in its row model, and the tables
 * inside draw from that model. Each box works out its height from its row count, so the row
 * sources and the height formulas have to agree on how many rows there are. The shared base box
 * owns the model, lays its tables out left to right and keeps an outline above them. By-time
 * service fees are the one interactive part: their rule cell carries a link that opens the timer
 * rule by row index.
 */
#include "pages/order/widgets/refund/refund_record_tables.h"

#include "i18n/translations.h"
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/order/models/order_side_models.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

namespace {

using namespace Qt::Literals::StringLiterals;

// These keys tie the row sources to the column specs and to cellText(): a cell is found only when
// all of them use the same string.
const QString kName = u"name"_s;
const QString kRefundTotal = u"refundTotal"_s;
const QString kRefundPrice = u"refundPrice"_s;
const QString kPrice = u"price"_s;
const QString kServiceType = u"serviceType"_s;
const QString kRuleText = u"ruleText"_s;
const QString kSubtotal = u"subtotal"_s;
const QString kGoodsName = u"goodsName"_s;
const QString kSpec = u"spec"_s;
const QString kRed = u"red"_s;

// Amounts become text here, before they enter a row, so the tables never handle the numbers
// themselves.
QString money(double value, const QString& symbol) {
    return CurrencyFormat::format(Number(value), {.symbol = symbol});
}

QString dashWhenEmpty(const QString& text) { return text.isEmpty() ? u"-"_s : text; }

// The thin frame drawn above the table, so the table keeps the box's full height.
class RefundTableFrame : public QWidget {
public:
    explicit RefundTableFrame(QWidget* parent) : QWidget(parent) {
        // The frame covers the whole box, so without this it would take the clicks and wheel
        // events meant for the timer link and the sideways scrolling below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Only the outline is painted; the table underneath has to stay visible.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        // A 1 px pen is centred on its path, so the half-pixel inset puts the line exactly on the
        // outermost pixels. In a box 308 wide it runs from x 0.5 to 307.5; on the plain rectangle
        // half of the line would fall outside the widget.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// Keeps the frame as large as its box and above the tables. It is a child of the box it watches,
// so it goes away with it.
class RefundBoxFrameKeeper : public QObject {
public:
    RefundBoxFrameKeeper(QWidget* box, RefundTableFrame* frame) : QObject(box), frame_(frame) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Resize covers a box whose height is set after construction, as MultiRefundPriceTable
        // does. Show covers the stacking: tables are added after the frame and would otherwise lie
        // on top of it.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            frame_->setGeometry(static_cast<QWidget*>(watched)->rect());
            frame_->raise();
        }
        // The filter only watches; returning true would keep these events from the box itself.
        return false;
    }

private:
    RefundTableFrame* frame_;
};

// A text cell: left-aligned and centred in its height, "red" rows in red.
QWidget* textCell(const QString& text, const QColor& color, int weight = 400, Qt::Alignment align = Qt::AlignLeft) {
    auto* cell = new QWidget;
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(12, 0, 12, 0);
    auto* label = keloLabel(text, 14, weight, color, cell);
    label->setWordWrap(true);
    // Callers pass just the horizontal part of the alignment, since the vertical centring is added
    // here.
    label->setAlignment(align | Qt::AlignVCenter);
    h->addWidget(label, 1);
    return cell;
}

QFont titleFont() { return KeloTheme::font(14, 600); }

// The model is passed in rather than made here, which lets two tables of one box share the same
// rows. `height` should be the box's own height, and "row" has to be present in each row map
// because it serves as the row key.
KeloTableSpec recordTableSpec(QList<KeloTableColumn> columns, KeloTableModel* rows, qreal headerHeight,
                              qreal rowHeight, qreal height) {
    // The money titles carry the currency in Chinese and run long in
    // English: a smaller header and narrower padding keep them whole in the
    // narrow columns (they take a second line where they still do not fit).
    return {.columns = std::move(columns),
            .data = rows,
            .rowKey = u"row"_s,
            .headerHeight = headerHeight,
            .headerFont = titleFont(),
            .headerFontSize = 13,
            .headerTextColor = KeloColor::text,
            .rowHeight = rowHeight,
            .cellPadding = 8,
            .height = height};
}

}  // namespace

// The result sets the row count, and so the height, of the tender table. With 12.5 in cash, the
// other tenders at 0 and a platform source above 0 whose refund amount is 0, it returns two lines:
// cash 12.5 and the platform at 0.
QList<RefundPriceLine> refundPriceLines(const BrandOrderRefundDetailsNewItemRefundPriceItem& price,
                                        qint64 platformSource) {
    const auto& pay = t().order.common.paymentTypes;
    QList<RefundPriceLine> lines;
    auto add = [&](const QString& name, double amount) {
        // Drops zero and negative amounts alike, so a tender the refund did not use takes no row.
        if (amount > 0) lines.append({name, amount});
    };
    add(pay.balance, price.refundBalancePrice);
    add(pay.wechat, price.refundWechatPrice);
    add(pay.alipay, price.refundAlipayPrice);
    add(pay.unionPay, price.refundUnionPrice);
    add(pay.cash, price.refundCashPrice);
    // A filled list of custom tenders replaces the single custom field; the two are never both
    // listed. List entries without a name of their own fall back to the general custom label.
    if (price.refundCustomData && !price.refundCustomData->isEmpty()) {
        for (const RefundCustomDataItem& c : *price.refundCustomData)
            add(c.refundCustomType.isEmpty() ? pay.custom : c.refundCustomType, c.refundCustomPrice);
    } else {
        add(price.refundCustomType, price.refundCustomPrice);
    }
    add(pay.onAccount, price.refundOnAccountPrice);
    add(pay.iccard, price.refundIccardPrice);
    add(pay.deposit, price.refundReserveDeskDepositDeductPrice);
    // The platform's share is its line whatever the amount: the platform paid
    // the refund, and the cashier reads where it went.
    if (platformSource > 0)
        lines.append({orderCodeText(vazovevTakeoutTextMap(), platformSource), price.refundPayPrice});
    return lines;
}

// Type 4 is the by-time fee. The same number is tested in refundServiceFeeDataSource() and
// openTimerRule(), so the three places have to change together.
QString refundServiceFeeTypeText(qint64 serviceType) {
    const auto& s = t().order.common.serviceFeeTypes;
    switch (serviceType) {
    case 0: return s.fixedAmount;
    case 1: return s.byDiners;
    case 2: return s.byConsumptionRatio;
    case 3: return s.topUpConsumption;
    case 4: return s.byDiningTime;
    default: return u"-"_s;
    }
}

QString refundIncludedFeeNote(double deliveryFee, double serviceFee, const QString& symbol) {
    const auto& tr = t().order.refundInfo;
    // The order of the two checks matters: with a service fee of 3 and a delivery fee of 5, only
    // the service fee is named.
    if (serviceFee > 0) return tr.includedServiceFee(money(serviceFee, symbol));
    if (deliveryFee > 0) return tr.includedDeliveryFee(money(deliveryFee, symbol));
    return {};
}

// ---- the box

RefundRecordTableBox::RefundRecordTableBox(int width, int height, QWidget* parent)
    : QWidget(parent), rows_(new KeloTableModel(this)) {
    setFixedSize(width, height);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // Both objects are owned by the box through their parent, so no pointer is kept. Subclasses
    // add their tables later, which is why the keeper has to raise the frame.
    new RefundBoxFrameKeeper(this, new RefundTableFrame(this));
}

// The order of calls is the order on screen and also the order of tables() and columnTitles(). The
// cast relies on the constructor having installed a QHBoxLayout.
KeloTable* RefundRecordTableBox::addTable(KeloTable* table) {
    table->setParent(this);
    static_cast<QHBoxLayout*>(layout())->addWidget(table);
    tables_.append(table);
    return table;
}

QList<KeloTable*> RefundRecordTableBox::tables() const { return tables_; }

// Counts the shared model rather than the tables, so a box with a frozen first column does not
// count its rows twice.
int RefundRecordTableBox::rowCount() const { return rows_->rowCount(); }

QString RefundRecordTableBox::cellText(int row, const QString& key) const {
    // An index outside the rows gives an empty string instead of reaching into the model.
    if (row < 0 || row >= rows_->rowCount()) return {};
    return rows_->row(row).value(key).toString();
}

QStringList RefundRecordTableBox::columnTitles() const {
    QStringList titles;
    for (const KeloTable* table : tables_)
        for (const KeloTableColumn& c : table->spec().columns) titles << c.title;
    return titles;
}

// ---- the tables' row sources: one row per record, its cells by key

QList<QVariantMap> refundGoodsLsSource(const QList<BrandOrderRefundDetailsNewItemGoodsItem>& goods,
                                       const QString& symbol) {
    QList<QVariantMap> rows;
    int i = 0;
    for (const auto& g : goods) {
        // The running index is the row key, so two identical goods lines still remain separate
        // rows.
        rows.append({{u"row"_s, i++},
                     {kGoodsName, g.goodsName},
                     {kSpec, goodsSelectAttrCalc(g.attribute, g.ingredient, g.optionName)},
                     {kRefundTotal, QString::number(g.refundTotal)},
                     {kRefundPrice, money(g.refundPrice, symbol)}});
    }
    return rows;
}

QList<QVariantMap> multiRefundServiceFeeDataSource(const QList<BrandOrderRefundDetailsNewItemServiceFeeRefundItem>& fees,
                                                   const QString& symbol) {
    QList<QVariantMap> rows;
    int i = 0;
    for (const auto& f : fees)
        rows.append({{u"row"_s, i++}, {kName, dashWhenEmpty(f.name)}, {kRefundPrice, money(f.refundPrice, symbol)}});
    return rows;
}

QList<QVariantMap> refundServiceFeeDataSource(const QList<OrderServiceFeeRefundItem>& fees, const QString& symbol) {
    QList<QVariantMap> rows;
    int i = 0;
    for (const auto& f : fees) {
        // Rows keep the order of `fees`: RefundServiceFeeTable uses a row's index to look up the
        // fee again, so sorting or skipping here would open the wrong timer rule. "timed" is not a
        // column; it tells the rule cell whether to add the link.
        rows.append({{u"row"_s, i++},
                     {kName, dashWhenEmpty(f.name)},
                     {kServiceType, refundServiceFeeTypeText(f.serviceType)},
                     {kRuleText, dashWhenEmpty(f.ruleText)},
                     {u"timed"_s, f.serviceType == 4},
                     {kSubtotal, money(f.subtotal, symbol)},
                     {kRefundPrice, money(f.refundPrice, symbol)}});
    }
    return rows;
}

// ---- a refund's goods

MultiRefundGoodsTable::MultiRefundGoodsTable(const QList<BrandOrderRefundDetailsNewItemGoodsItem>& goods,
                                             qint64 refundType, const QString& symbol, QWidget* parent)
    : RefundRecordTableBox(kWidth, heightFor(int(goods.size())), parent) {
    const auto& tr = t().order;
    // A partial refund has no quantity column, and its amount column is 164 wide instead of 80,
    // with the currency in its title.
    const bool partial = refundType == 3;
    rows_->setRows(refundGoodsLsSource(goods, symbol));
    // Same formula as the box height given to the base class: two goods make 60 * 2 + 42 = 162,
    // header included.
    const qreal height = heightFor(int(goods.size()));
    KeloTableColumn name{.key = kGoodsName,
                         .width = 164,
                         .title = tr.refundInfo.goods,
                         .cellBuilder = [this](const KeloTableRow& row, int) -> QWidget* {
                             auto* cell = new QWidget;
                             auto* v = new QVBoxLayout(cell);
                             v->setContentsMargins(12, 0, 12, 0);
                             v->setSpacing(2);
                             // This stretch and the one at the end centre the text in the 60 px
                             // row, whether or not there is a spec line below the name.
                             v->addStretch(1);
                             auto* n = keloLabel(row[kGoodsName].toString(), 14, 600, KeloColor::text, cell);
                             v->addWidget(n);
                             const QString spec = row[kSpec].toString();
                             if (!spec.isEmpty()) {
                                 auto* s = keloLabel(spec, 12, 400, KeloColor::secondaryText, cell);
                                 s->setWordWrap(true);
                                 v->addWidget(s);
                             }
                             v->addStretch(1);
                             return cell;
                         }};
    const QColor amountColor = partial ? KeloColor::text : KeloColor::danger;
    KeloTableColumn amount{.key = kRefundPrice,
                           .width = qreal(partial ? 164 : 80),
                           .title = partial ? CurrencyFormat::runtimeCurrencyText(tr.refundInfo.refundAmountColumn, symbol)
                                            : tr.detail.amount,
                           .titleColor = amountColor,
                           .cellBuilder = [amountColor](const KeloTableRow& row, int) -> QWidget* {
                               // The colour is captured by value because the builder can run after
                               // this constructor has returned.
                               return textCell(row[kRefundPrice].toString(), amountColor);
                           }};
    // The name stays in place; what follows scrolls beside it when the box
    // is too narrow for all the columns.
    addTable(new KeloTable(recordTableSpec({name}, rows_, 42, 60, height)));
    QList<KeloTableColumn> others;
    if (!partial) others.append({.key = kRefundTotal, .width = 80, .title = tr.thirdRefundApply.refundCount});
    others.append(amount);
    // Uses the same model, header height and row height as the name table; if any of them
    // differed, the amounts would no longer line up with their goods.
    KeloTableSpec rest = recordTableSpec(others, rows_, 42, 60, height);
    rest.horizontalScroll = true;
    // The name takes 164 of the 308, which leaves 144. The other columns need 160 (80 + 80), or
    // 164 on a partial refund, so they scroll sideways.
    rest.width = kWidth - 164;
    addTable(new KeloTable(rest));
}

// ---- a refund's service fees

MultiRefundServiceFeeTable::MultiRefundServiceFeeTable(
    const QList<BrandOrderRefundDetailsNewItemServiceFeeRefundItem>& fees, const QString& symbol, int width,
    QWidget* parent)
    : RefundRecordTableBox(width, heightFor(int(fees.size())), parent) {
    const auto& tr = t().order.refundInfo;
    rows_->setRows(multiRefundServiceFeeDataSource(fees, symbol));
    // In a box narrower than the two columns the name gives way.
    KeloTableSpec spec = recordTableSpec(
        {{.key = kName, .width = 200, .title = tr.serviceFee, .flex = true},
         {.key = kRefundPrice, .width = 120, .title = CurrencyFormat::runtimeCurrencyText(tr.refundAmountColumn, symbol)}},
        rows_, 40, 36, heightFor(int(fees.size())));
    // The columns ask for 200 + 120 = 320. At a width of 308 the amount keeps its 120 and the
    // flexible name column is left with 188.
    spec.width = width;
    addTable(new KeloTable(spec));
}

// ---- a refund's tenders

MultiRefundPriceTable::MultiRefundPriceTable(const BrandOrderRefundDetailsNewItemRefundPriceItem& price,
                                             qint64 platformSource, const QString& symbol, QWidget* parent)
    : RefundRecordTableBox(kWidth, 0, parent) {
    const auto& tr = t().order.refundInfo;
    const QList<RefundPriceLine> lines = refundPriceLines(price, platformSource);
    // The height is known only after the unused tenders are dropped, so the base class starts with
    // 0 and the real value is set here. Three lines give 36 * 3 + 42 = 150.
    setFixedHeight(heightFor(int(lines.size())));
    QList<QVariantMap> rows;
    int i = 0;
    for (const auto& l : lines) rows.append({{u"row"_s, i++}, {kName, l.name}, {kPrice, money(l.amount, symbol)}});
    rows_->setRows(rows);
    // The header is 40 in a box of 42 plus the lines: the box keeps the
    // extra two below the last line.
    addTable(new KeloTable(recordTableSpec(
        {{.key = kName, .width = 152, .title = tr.detail},
         {.key = kPrice,
          .width = 153,
          .title = CurrencyFormat::runtimeCurrencyText(tr.refundAmountColumn, symbol),
          .align = u"end"_s,
          .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
              return textCell(row[kPrice].toString(), KeloColor::danger, 400, Qt::AlignRight);
          }}},
        rows_, 40, 36, heightFor(int(lines.size())))));
    // Pins the table to the top left instead of letting the layout centre or stretch it, so the
    // spare pixels end up below and to the right: the columns add up to 305 in a box of 308.
    static_cast<QHBoxLayout*>(layout())->setAlignment(tables().first(), Qt::AlignTop | Qt::AlignLeft);
}

// ---- the order's service fees

RefundServiceFeeTable::RefundServiceFeeTable(const QList<OrderServiceFeeRefundItem>& fees, const QString& symbol,
                                             QWidget* parent)
    : RefundRecordTableBox(kWidth, heightFor(int(fees.size())), parent), fees_(fees) {
    const auto& tr = t().order.refundInfo;
    // The columns below add up to 130 + 120 + 170 + 100 + 120 = 640, the width of the box;
    // widening one means narrowing another.
    rows_->setRows(refundServiceFeeDataSource(fees, symbol));
    auto paid = CurrencyFormat::runtimeCurrencyText(tr.payAmountColumn, symbol);
    auto refunded = CurrencyFormat::runtimeCurrencyText(tr.refundAmountColumn, symbol);
    addTable(new KeloTable(recordTableSpec(
        {{.key = kName, .width = 130, .title = tr.serviceFeeName},
         {.key = kServiceType, .width = 120, .title = tr.serviceFeeType},
         {.key = kRuleText,
          .width = 170,
          .title = tr.rule,
          .cellBuilder = [this](const KeloTableRow& row, int index) -> QWidget* {
              // Fees that are not by time get a plain text cell, and so timerLink() finds nothing
              // for them.
              if (!row[u"timed"_s].toBool()) return textCell(row[kRuleText].toString(), KeloColor::text);
              auto* cell = new QWidget;
              auto* h = new QHBoxLayout(cell);
              h->setContentsMargins(12, 0, 12, 0);
              h->setSpacing(4);
              auto* rule = keloLabel(row[kRuleText].toString(), 14, 400, KeloColor::text, cell);
              rule->setWordWrap(true);
              // The rule text takes the spare width and wraps, while the link keeps its natural
              // size beside it.
              h->addWidget(rule, 1);
              auto* link = new KeloTapArea(cell);
              link->setObjectName(u"refundTimerLink"_s);
              // timerLink() finds the link of a row through this property, as all links share one
              // object name.
              link->setProperty("row", index);
              auto* lh = new QHBoxLayout(link);
              lh->setContentsMargins(0, 0, 0, 0);
              lh->addWidget(keloLabel(t().order.refundInfo.detail, 14, 400, KeloColor::accent, link));
              // With `this` as the context, the connection ends with the table. The index is
              // copied and resolved against fees_, the table's own copy of the list, when the link
              // is tapped.
              QObject::connect(link, &KeloTapArea::tapped, this, [this, index] { openTimerRule(index); });
              h->addWidget(link);
              return cell;
          }},
         {.key = kSubtotal, .width = 100, .title = paid},
         {.key = kRefundPrice, .width = 120, .title = refunded}},
        rows_, 40, 36, heightFor(int(fees.size())))));
}

// Searches the cell widgets that exist at the time of the call, so a row whose cell has not been
// built gives nullptr too.
QWidget* RefundServiceFeeTable::timerLink(int row) const {
    for (auto* link : findChildren<KeloTapArea*>(u"refundTimerLink"_s))
        if (link->property("row").toInt() == row) return link;
    return nullptr;
}

void RefundServiceFeeTable::openTimerRule(int row) {
    // The method is public and can be called without a link, so it checks the index and the fee
    // type itself; a bad row or a fee of another type opens nothing.
    if (row < 0 || row >= fees_.size() || fees_[row].serviceType != 4) return;
    KeloNavigator::showDialog(this, new DeskServiceFeeTimerInfoDialog(fees_[row].timerRule.toDeskServiceFeeTimerInfo(),
                                                                      /*readOnly=*/true));
}

// ---- the order's delivery fee

RefundDeliveryFeeTable::RefundDeliveryFeeTable(const QString& name, double amount, const QString& symbol,
                                               QWidget* parent)
    : RefundRecordTableBox(kWidth, kHeight, parent) {
    const auto& tr = t().order.refundInfo;
    const QString shown = money(amount, symbol);
    // One amount fills both columns, formatted once so the two texts cannot differ.
    rows_->setRows({{{u"row"_s, 0}, {kName, name}, {kSubtotal, shown}, {kRefundPrice, shown}}});
    // Divided as a real number: 640 / 3 is about 213.33 per column, whereas whole pixels would
    // give 639 and leave a gap at the edge.
    const qreal w = kWidth / 3.0;
    addTable(new KeloTable(recordTableSpec({{.key = kName, .width = w, .title = tr.deliveryFee},
                                            {.key = kSubtotal, .width = w, .title = CurrencyFormat::runtimeCurrencyText(tr.payAmountColumn, symbol)},
                                            {.key = kRefundPrice, .width = w, .title = CurrencyFormat::runtimeCurrencyText(tr.refundAmountColumn, symbol)}},
                                           rows_, 40, 36, kHeight)));
}

}  // namespace kelo

#include "moc_refund_record_tables.cpp"
