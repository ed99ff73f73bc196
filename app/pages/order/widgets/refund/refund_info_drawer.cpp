/*
 * Builds the side drawer that shows what was paid and what was refunded on one order: a goods
 * table, fee tables, two summary cards and one card for each refund record. The constructor draws
 * the drawer without data and sends one request; the answer goes through showInfo, which stores it
 * in the shared State and has rebuild draw the content again. rebuild creates the tables, the
 * summary and the first record cards, and addRecordCards puts in the remaining ones over later
 * event loop passes. Those passes rely on State: the number of cards already made is the index of
 * the next record, and the generation number tells a pass that its content has been replaced. The
 * refreshed signal goes out once the whole answer is on screen.
 */
#include "pages/order/widgets/refund/refund_info_drawer.h"

#include "i18n/translations.h"
#include "pages/order/api/order_api.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/order/models/order_side_models.h"
#include "pages/order/ui/order_goods_cell.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/order/widgets/refund/refund_record_tables.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace kelo {

namespace {

using namespace Qt::Literals::StringLiterals;

// The goods table's width is RefundInfoDrawer::kWidth less twice this value, so margin and table
// change together.
constexpr int kBodyMargin = 12;
constexpr int kColumnWidth = 320;

QString moneyIn(const QString& symbol, double value) { return CurrencyFormat::format(Number(value), {.symbol = symbol}); }

// A money line of a card: its currency text, shown unless the amount is 0.
RefundInfoItemConf moneyLine(const QString& label, double amount, const QString& symbol) {
    return {.label = label, .value = moneyIn(symbol, amount), .amount = amount};
}

// The field to add up is a parameter, so one loop serves the paid card (subtotal) and the refunded
// card (refundPrice); an empty list gives 0. It adds through Decimal::add because plain double
// addition drifts: 0.1 + 0.2 gives 0.30000000000000004.
double sumOf(const QList<OrderServiceFeeRefundItem>& fees, double OrderServiceFeeRefundItem::*field) {
    double sum = 0;
    for (const auto& f : fees) sum = Decimal::add(sum, f.*field);
    return sum;
}

// The platform source of the answer; 0, no platform, when it names none.
qint64 platformSourceOf(const OrderRefundInfoModel* info) {
    return info && info->vazovevOrder ? info->vazovevOrder->vazovevSource : 0;
}

QWidget* rule(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new QWidget(parent);
    // A plain QWidget paints no ground of its own, so without this the palette colour set below
    // would not show.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, KeloColor::separator);
    line->setPalette(pal);
    // Only the thickness is fixed; the length comes from the layout that holds the line.
    if (orientation == Qt::Horizontal) line->setFixedHeight(1);
    else line->setFixedWidth(1);
    return line;
}

// The widest single word of the labels: a label column narrower than one
// word would cut it (English labels are longer than the Chinese ones).
int labelColumnFor(const QList<RefundInfoItemConf>& items, bool bold) {
    const QFont font = KeloTheme::font(14, bold ? 600 : 400);
    // kLabelWidth is the floor: a long word widens the column, short words never narrow it. Labels
    // wrap at spaces, so "Refund amount" needs room only for the wider of its two words, while a
    // label without spaces is measured as a whole.
    int widest = RefundInfoCardItem::kLabelWidth;
    for (const auto& item : items)
        for (const QString& word : item.label.split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, keloTextWidth(KeloTheme::font(14, item.bold ? 600 : 400), word));
    (void)font;
    return widest;
}

}  // namespace

// ---- summary cards

RefundInfoCardItem::RefundInfoCardItem(const QString& label, const QString& value, bool bold, const QString& note,
                                       bool highlight, int labelWidth, QWidget* parent)
    : QWidget(parent) {
    // The weight applies to the whole row, but the highlight colour goes to the value and the note
    // only; the label keeps the normal text colour.
    const int weight = bold ? 600 : 400;
    const QColor color = highlight ? KeloColor::danger : KeloColor::text;
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(0);
    label_ = keloLabel(label, 14, weight, KeloColor::text, this);
    label_->setFixedWidth(labelWidth);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(label_);
    value_ = keloLabel(value, 14, weight, color, this);
    // A minimum and not a fixed width: short amounts end at the same right edge from row to row,
    // and a long one can still grow instead of being cut.
    value_->setMinimumWidth(kValueWidth);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(value_);
    if (!note.isEmpty()) {
        // Beside a wide label the note takes a second line rather than leave the card.
        note_ = keloLabel(note, 14, weight, color, this);
        note_->setWordWrap(true);
        h->addWidget(note_, 1);
    } else {
        // With no note to take the spare width, the stretch does, which keeps label and value at
        // the left as in the rows that have a note.
        h->addStretch(1);
    }
}

QString RefundInfoCardItem::label() const { return label_->text(); }
QString RefundInfoCardItem::value() const { return value_->text(); }
// The note label is made only for a non-empty note, hence the test.
QString RefundInfoCardItem::note() const { return note_ ? note_->text() : QString(); }
QColor RefundInfoCardItem::valueColor() const { return value_->palette().color(QPalette::WindowText); }

RefundInfoCard::RefundInfoCard(const QList<RefundInfoItemConf>& items, bool highlight, QWidget* parent)
    : QWidget(parent) {
    setFixedWidth(kWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 8, 0, 8);
    v->setSpacing(0);
    int labelWidth = RefundInfoCardItem::kLabelWidth;
    // Measured over all items, also those the next loop leaves out for a zero amount, so the label
    // column does not depend on which amounts happen to be 0. One width is passed to every row,
    // which lines their values up.
    for (const auto& item : items) labelWidth = std::max(labelWidth, labelColumnFor({item}, item.bold));
    for (const auto& item : items) {
        // Only items that carry an amount can be dropped. The goods count sets none and therefore
        // stays even at 0, while a payment line with 0.00 disappears; a negative amount is shown.
        if (item.amount && *item.amount == 0) continue;
        auto* row = new RefundInfoCardItem(item.label, item.value, item.bold, item.note, highlight, labelWidth, this);
        rows_.append(row);
        v->addWidget(row);
    }
    v->addStretch(1);
}

// Lists every possible payment line, zero or not, and leaves it to RefundInfoCard to drop the zero
// ones. Before the answer is there, info is null and a default-built pay info stands in, so the
// same code draws the empty drawer.
QList<RefundInfoItemConf> refundPaidCardItems(const OrderRefundInfoModel* info, const QString& symbol) {
    const auto& tr = t().order.refundInfo;
    const auto& pay = t().order.common.paymentTypes;
    const BrandOrderRefundDetailsNewPayInfo p = info ? info->payInfo : BrandOrderRefundDetailsNewPayInfo{};
    const double serviceFee = info ? sumOf(info->serviceFee, &OrderServiceFeeRefundItem::subtotal) : 0;
    QList<RefundInfoItemConf> items{
        {.label = tr.payGoods, .value = QString::number(p.payGoodsTotal), .bold = true},
        {.label = tr.payAmount,
         .value = moneyIn(symbol, p.payPrice),
         .bold = true,
         .note = refundIncludedFeeNote(p.payDeliveryPrice, serviceFee, symbol),
         .amount = p.payPrice},
        moneyLine(pay.balance, p.balancePrice, symbol),
        moneyLine(pay.wechat, p.wechatPrice, symbol),
        moneyLine(pay.alipay, p.alipayPrice, symbol),
        moneyLine(pay.unionPay, p.unionPrice, symbol),
        moneyLine(pay.iccard, p.iccardPrice, symbol),
        moneyLine(pay.cash, p.cashPrice, symbol)};
    // Custom payments can be several, each with its own line; one without a name gets the general
    // custom label.
    for (const CustomPayItem& c : customPayItems(p.customPayData, p.customName, p.customPrice))
        items.append(moneyLine(c.customPayName.isEmpty() ? pay.custom : c.customPayName, c.customPayPrice, symbol));
    // On a platform order this line carries the full paid price and not a share of it: with 58.00
    // paid, both the pay amount line and the platform line show 58.00.
    if (const qint64 source = platformSourceOf(info); source != 0)
        items.append(moneyLine(orderCodeText(vazovevTakeoutTextMap(), source), p.payPrice, symbol));
    items.append(moneyLine(pay.onAccount, p.onAccountPrice, symbol));
    items.append(moneyLine(pay.deposit, p.reserveDeskDepositDeductPrice, symbol));
    return items;
}

QList<RefundInfoItemConf> refundRefundedCardItems(const OrderRefundInfoModel* info, const QString& symbol) {
    const auto& tr = t().order.refundInfo;
    const auto& pay = t().order.common.paymentTypes;
    // Has to be a named object that lives to the end of the function, since r below is a reference
    // and binds to it when info is null. With two const lvalues the conditional copies nothing.
    const OrderRefundInfoModel none;
    const OrderRefundInfoModel& r = info ? *info : none;
    const double serviceFee = sumOf(r.serviceFee, &OrderServiceFeeRefundItem::refundPrice);
    QList<RefundInfoItemConf> items{
        {.label = tr.refundGoods, .value = QString::number(r.refundGoodsTotal), .bold = true},
        {.label = tr.refundAmount,
         .value = moneyIn(symbol, r.refundPrice),
         .bold = true,
         .note = refundIncludedFeeNote(r.refundDelivery, serviceFee, symbol),
         .amount = r.refundPrice},
        moneyLine(pay.balance, r.refundBalance, symbol),
        moneyLine(pay.wechat, r.refundWechat, symbol),
        moneyLine(pay.alipay, r.refundAlipay, symbol),
        moneyLine(pay.douyin, r.refundDouyin, symbol),
        moneyLine(pay.iccard, r.refundIccard, symbol),
        moneyLine(pay.cash, r.refundCash, symbol)};
    // Itemised custom refunds win; the single refundCustom total is used only when the list is
    // absent or empty. Adding both would risk showing the same money twice.
    if (r.refundCustomData && !r.refundCustomData->isEmpty()) {
        for (const CustomPayItem& c : *r.refundCustomData)
            items.append(moneyLine(c.customPayName.isEmpty() ? pay.custom : c.customPayName, c.customPayPrice, symbol));
    } else {
        items.append(moneyLine(info ? r.customPayName : pay.custom, r.refundCustom, symbol));
    }
    // As on the paid card, the platform line repeats the full refund price. The test is on info,
    // so a null info adds no such line.
    if (const qint64 source = platformSourceOf(info); source != 0)
        items.append(moneyLine(orderCodeText(vazovevTakeoutTextMap(), source), r.refundPrice, symbol));
    items.append(moneyLine(pay.onAccount, r.refundOnAccount, symbol));
    items.append(moneyLine(pay.deposit, r.refundReserveDeskDepositDeduct, symbol));
    return items;
}

// ---- the drawer

struct RefundInfoDrawer::State {
    OrderApi api;
    // Empty until an answer has come; this is how rebuild tells the waiting drawer from an
    // answered one, and loaded() needs it set.
    std::optional<OrderRefundInfoModel> info;
    QWidget* body = nullptr;
    QVBoxLayout* column = nullptr;
    // The part that rebuild replaces whole. The goods, paid, refunded, records and cards pointers
    // lead into it, so they must be set anew each time it changes.
    QPointer<QWidget> content;
    KeloTable* goods = nullptr;
    // Made at the first rebuild and kept for the drawer's life; later rebuilds only give it new
    // rows.
    KeloTableModel* goodsRows = nullptr;
    RefundInfoCard* paid = nullptr;
    RefundInfoCard* refunded = nullptr;
    QList<QWidget*> records;
    // The record cards are put in a few at a time: those of the first
    // screen with the rest of the drawer, the others in the next passes of
    // the event loop, so a long history neither holds the drawer's first
    // picture nor the loop.
    QVBoxLayout* cards = nullptr;
    // Kept from the last rebuild so that record cards added in later passes use the same symbol as
    // the tables above them.
    QString symbol;
    // Goes up by one at each rebuild; a queued pass compares the number it was queued with to see
    // whether it still applies.
    quint64 generation = 0;
};

namespace {

// A sub-goods row's grey band, painted by the row itself: the table's row
// paints its white ground over a filled background.
class RefundSubGoodsBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), KeloColor::softFill); }
};

// With 7 records the passes add 3, 3 and 1 cards, the first of them inside rebuild itself.
constexpr int kRecordsAtOnce = 3;
}  // namespace

RefundInfoDrawer::RefundInfoDrawer(qint64 orderId, QWidget* parent)
    : QWidget(parent), orderId_(orderId), state_(new State) {
    setObjectName(u"refundInfoDrawer"_s);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* header =
        new KeloDrawerHeader({.title = t().order.refundInfo.title, .centerTitle = true, .showClose = true}, this);
    connect(header, &KeloDrawerHeader::closeTapped, this, &RefundInfoDrawer::closeDrawer);
    v->addWidget(header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport and scrolls only vertically; the goods table,
    // which can be wider, has its own horizontal scrolling.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    state_->body = new QWidget;
    state_->column = new QVBoxLayout(state_->body);
    state_->column->setContentsMargins(kBodyMargin - 1, 0, kBodyMargin, 20);
    state_->column->setSpacing(0);
    scroll->setWidget(state_->body);
    v->addWidget(scroll, 1);
    // Needs body and column from above. Drawing before the request gives the drawer its header,
    // table heading and summary at once, without waiting for the answer.
    rebuild();
    request();
}

// Frees the State record only. The widgets it points to are children in the Qt tree and go with
// the drawer.
RefundInfoDrawer::~RefundInfoDrawer() { delete state_; }

bool RefundInfoDrawer::loaded() const {
    // An answer alone is not enough: a card must exist for each of its records. With 7 records
    // this stays false after the first 3 cards; an answer with no records is loaded straight away.
    return state_->info.has_value() && state_->records.size() == state_->info->refundDetail.size();
}
KeloTable* RefundInfoDrawer::goodsTable() const { return state_->goods; }
RefundInfoCard* RefundInfoDrawer::paidCard() const { return state_->paid; }
RefundInfoCard* RefundInfoDrawer::refundedCard() const { return state_->refunded; }
QList<QWidget*> RefundInfoDrawer::recordCards() const { return state_->records; }
QWidget* RefundInfoDrawer::body() const { return state_->body; }

void RefundInfoDrawer::closeDrawer() {
    // Outside a scaffold there is nothing to close, and the tap has no effect.
    if (auto* s = KeloScaffold::of(this)) s->closeEndDrawer();
}

void RefundInfoDrawer::request() {
    // An id of 0 means no order, as makeRefundInfoDrawer passes when there is no detail. The
    // drawer then keeps its empty form, loaded() stays false and refreshed is never emitted.
    if (orderId_ == 0) return;
    // One request per opening; an answer after the drawer went is dropped
    // with the drawer (the continuation runs only while it lives).
    state_->api.orderRefundInfoGet(orderId_).then(this, [this](const auto& outcome) {
        const auto* r = outcome.taken();
        // Without a result to show, the drawer stays as the constructor drew it.
        if (!r) return;
        // A reply without data still counts as an answer: the default-built model is stored, so
        // info is set from here on.
        showInfo(r->data ? *r->data : OrderRefundInfoModel{});
    });
}

void RefundInfoDrawer::showInfo(const OrderRefundInfoModel& info) {
    state_->info = info;
    rebuild();
    // True here only if the first pass made all cards, that is for up to 3 records. For longer
    // histories the last timer pass in addRecordCards emits instead, so each answer gives one
    // signal.
    if (loaded()) emit refreshed();
}


namespace {

QWidget* goodsTableOf(const OrderRefundInfoModel* info, const QString& symbol, KeloTableModel* rows,
                      QWidget* parent) {
    // A null info gives a table with no rows, just its heading. The rows go into the caller's
    // model, which the new table then reads, and the returned widget is always a KeloTable, which
    // rebuild relies on for its cast.
    const auto& tr = t().order.refundInfo;
    const bool reverse = info && info->isReverseCheckout;
    QList<QVariantMap> list;
    int subRows = 0;
    if (info) {
        int i = 0;
        for (const auto& g : info->goods) {
            QVariantList subs;
            for (const auto& s : g.subGoods) {
                subs.append(QVariantMap{{u"spec"_s, goodsSelectAttrCalc(s.attribute, s.ingredient, s.optionName)},
                                        {u"image"_s, s.goodsImage},
                                        {u"name"_s, s.goodsName},
                                        {u"total"_s, QString::number(s.total)}});
            }
            // Counted along with the rows because each sub-goods line takes a full row's height in
            // the table height worked out below.
            subRows += int(subs.size());
            // The unit goes behind the price only if there is one and goodsType is not 1;
            // otherwise an empty string is stored, and the price cell adds no second label.
            const bool perUnit = !g.unit.isEmpty() && g.goodsType != 1;
            // A dash stands for goods with nothing returned by reverse checkout, and likewise for
            // an empty remark inside the text.
            QString reverseText = u"-"_s;
            if (g.reverseCheckoutRefundTotal > 0)
                reverseText = tr.reverseDetailValue(QString::number(g.reverseCheckoutRefundTotal), g.refundTypeText,
                                                    g.remark.isEmpty() ? u"-"_s : g.remark);
            // The running number is the table's row key, so two lines of the same goods stay
            // separate rows.
            list.append(QVariantMap{{u"row"_s, i++},
                         {u"goodsName"_s, g.goodsName},
                         {u"image"_s, g.goodsImage},
                         {u"spec"_s, goodsSelectAttrCalc(g.attribute, g.ingredient, g.optionName)},
                         {u"unitPrice"_s, moneyIn(symbol, g.unitPrice)},
                         {u"unit"_s, perUnit ? g.unit : QString()},
                         {u"packPrice"_s, moneyIn(symbol, g.packPrice)},
                         {u"refundTotal"_s, QString(QString::number(g.total) + u'/' + QString::number(g.refundTotal))},
                         {u"subtotal"_s, moneyIn(symbol, g.subtotal)},
                         {u"refundPrice"_s, moneyIn(symbol, g.refundPrice)},
                         {u"reverse"_s, reverseText},
                         {u"subGoods"_s, subs}});
        }
    }
    rows->setRows(list);
    const auto money = [&](const QString& title) { return CurrencyFormat::runtimeCurrencyText(title, symbol); };
    QList<KeloTableColumn> columns{
        {.key = u"goodsName"_s,
         .width = 286,
         .title = tr.goods,
         .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
             return goodsCellWidgetGet(row[u"spec"_s].toString(), row[u"image"_s].toString(),
                                       row[u"goodsName"_s].toString());
         },
         .expandBuilder = [](const KeloTableRow& row, qreal width, int) -> QWidget* {
             const QVariantList subs = row[u"subGoods"_s].toList();
             // Goods without sub-goods get no expanded part, in step with subRows, which counts
             // nothing for them.
             if (subs.isEmpty()) return nullptr;
             auto* box = new QWidget;
             // 80 for each sub-goods line must agree with the line height below and with the table
             // height formula, or the last lines would be cut or leave a gap.
             box->setFixedSize(int(width), 80 * int(subs.size()));
             auto* v = new QVBoxLayout(box);
             v->setContentsMargins(0, 0, 0, 0);
             v->setSpacing(0);
             for (const QVariant& s : subs) {
                 const QVariantMap m = s.toMap();
                 auto* line = new RefundSubGoodsBand(box);
                 line->setFixedHeight(80);
                 auto* h = new QHBoxLayout(line);
                 h->setContentsMargins(0, 0, 0, 0);
                 h->setSpacing(0);
                 QWidget* cell = goodsCellWidgetGet(m[u"spec"_s].toString(), m[u"image"_s].toString(),
                                                    m[u"name"_s].toString(), {}, line);
                 cell->setFixedWidth(420);
                 h->addWidget(cell);
                 auto* total = keloLabel(m[u"total"_s].toString(), 14, 400, KeloColor::text, line);
                 total->setFixedWidth(100);
                 total->setContentsMargins(12, 0, 12, 0);
                 h->addWidget(total);
                 h->addStretch(1);
                 v->addWidget(line);
             }
             return box;
         }},
        {.key = u"unitPrice"_s,
         .width = 110,
         .title = money(tr.unitPrice),
         .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
             auto* cell = new QWidget;
             auto* h = new QHBoxLayout(cell);
             h->setContentsMargins(12, 0, 12, 0);
             h->setSpacing(0);
             h->addWidget(keloLabel(row[u"unitPrice"_s].toString(), 14, 400, KeloColor::text, cell));
             const QString unit = row[u"unit"_s].toString();
             if (!unit.isEmpty())
                 h->addWidget(keloLabel(u'/' + unit, 12, 400, KeloColor::secondaryText, cell), 0, Qt::AlignBottom);
             h->addStretch(1);
             return cell;
         }},
        {.key = u"packPrice"_s, .width = 120, .title = money(tr.packFee)},
        {.key = u"refundTotal"_s, .width = 110, .title = tr.orderedAndRefunded},
        {.key = u"subtotal"_s, .width = 120, .title = money(tr.payAmountColumn)},
        {.key = u"refundPrice"_s, .width = 120, .title = money(tr.refundAmountColumn)}};
    // The column appears only for a reverse checkout order, though every row holds its text either
    // way. It comes last, so the other columns keep their places.
    if (reverse) {
        columns.append({.key = u"reverse"_s,
                        .width = 140,
                        .title = tr.reverseDetail,
                        .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                            auto* cell = new QWidget;
                            auto* h = new QHBoxLayout(cell);
                            h->setContentsMargins(12, 0, 12, 0);
                            auto* l = keloLabel(row[u"reverse"_s].toString(), 12, 400, KeloColor::text, cell);
                            l->setWordWrap(true);
                            h->addWidget(l);
                            return cell;
                        }});
    }
    // Heading plus 80 for each goods and sub-goods line: 2 goods, one of them with 3 sub-goods,
    // give 50 + 80 * 5 = 450. At its full height the table needs no vertical scrolling of its own
    // inside the drawer's scroll area.
    const int height = 50 + 80 * (int(list.size()) + subRows);
    auto* table = new KeloTable({.columns = columns,
                                 .data = rows,
                                 .rowKey = u"row"_s,
                                 .headerHeight = 50,
                                 .headerFont = KeloTheme::font(14, 600),
                                 .rowHeight = 80,
                                 .horizontalScroll = true,
                                 .height = qreal(height),
                                 .width = qreal(RefundInfoDrawer::kWidth - 2 * kBodyMargin)},
                                parent);
    table->setObjectName(u"refundInfoGoodsTable"_s);
    table->setFixedHeight(height);
    return table;
}

// The layout must stay a QVBoxLayout: recordCardOf gets it back through layout() and casts it
// without a check.
QWidget* infoColumn(QWidget* parent) {
    auto* c = new QWidget(parent);
    c->setFixedWidth(kColumnWidth);
    auto* v = new QVBoxLayout(c);
    v->setContentsMargins(0, 12, 0, 12);
    v->setSpacing(8);
    return c;
}

QWidget* recordCardOf(const BrandOrderRefundDetailsNewItem& r, const OrderRefundInfoModel& info,
                      const QString& symbol, QWidget* parent) {
    const auto& tr = t().order.refundInfo;
    // The platform belongs to the order and not to the single record, so it is taken from info and
    // is the same on all cards.
    const qint64 source = platformSourceOf(&info);
    auto* card = new QWidget(parent);
    card->setObjectName(u"refundRecordCard"_s);
    auto* h = new QHBoxLayout(card);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    QWidget* left = infoColumn(card);
    auto* lv = static_cast<QVBoxLayout*>(left->layout());
    // Each column's labels share one width, so its values start in one line.
    const int leftLabels = OrderInfoItem::labelColumnWidth(
        {tr.aftersaleType, tr.aftersaleNo, tr.aftersaleStatus, tr.applyTime, tr.finishTime}, 84, true);
    const int rightLabels = OrderInfoItem::labelColumnWidth(
        {tr.aftersaleSource, tr.store, tr.operator_, tr.refundType, tr.refundReason, tr.refundRemark}, 84);
    // Picks the label width by the column the row goes into; anything other than the left layout
    // gets the right column's width.
    auto item = [&](QVBoxLayout* into, const QString& label, const QString& value, bool bold = false,
                    QWidget* trailing = nullptr) {
        auto* row = new OrderInfoItem({.label = label, .labelWidth = into == lv ? leftLabels : rightLabels, .value = value,
                                       .bold = bold, .trailingWidget = trailing, .noEndGap = trailing != nullptr});
        into->addWidget(row);
        return row;
    };
    item(lv, tr.aftersaleType, refundAftersaleTypeText(r), true);
    auto* copy = new KeloGlyphButton(KeloIcon::copy, 16, KeloColor::accent);
    copy->setObjectName(u"refundNoCopy"_s);
    copy->setFixedSize(28, 28);
    // The refund number is copied into the handler because r refers to the stored answer, which
    // showInfo can replace while this button still exists.
    QObject::connect(copy, &KeloTapArea::tapped, copy, [copy, no = r.refundNo] {
        KeloClipboard::copy(copy, no, t().order.detail.copySuccess);
    });
    item(lv, tr.aftersaleNo, r.refundNo, false, copy);
    item(lv, tr.aftersaleStatus, orderCodeText(refundStateMap(), r.status));
    item(lv, tr.applyTime, r.createTime);
    item(lv, tr.finishTime, r.refundTime);
    // A refund of the whole order shows only the text rows; the goods, fee and price breakdowns
    // here and in the right column are for partial refunds.
    const bool whole = r.allRefund == 1;
    if (!whole) {
        // Adds up refunded pieces and not lines: 2 of one dish and 1 of another give 3. The sum is
        // shown unless refundType is 3, which gets a category row without a value instead.
        qint64 count = 0;
        for (const auto& g : r.refundGoods) count += g.refundTotal;
        lv->addWidget(r.refundType == 3
                          ? new RefundInfoCardItem(tr.refundCategory, QString(), true, QString(), true, 84)
                          : new RefundInfoCardItem(tr.goodsCount, QString::number(count), true, QString(), true, 84));
        lv->addWidget(new MultiRefundGoodsTable(r.refundGoods, r.refundType, symbol), 0, Qt::AlignHCenter);
        if (!r.serviceFee.isEmpty())
            lv->addWidget(new MultiRefundServiceFeeTable(r.serviceFee, symbol, MultiRefundGoodsTable::kWidth), 0,
                          Qt::AlignHCenter);
    }
    lv->addStretch(1);
    h->addWidget(left);
    h->addWidget(rule(Qt::Vertical, card));
    QWidget* right = infoColumn(card);
    auto* rv = static_cast<QVBoxLayout*>(right->layout());
    // For a platform order the takeout text replaces the record's own channel text.
    item(rv, tr.aftersaleSource, source != 0 ? tr.thirdTakeout : r.refundChannelText);
    item(rv, tr.store, r.storeName);
    item(rv, tr.operator_, r.manager);
    item(rv, tr.refundType, refundTypeText(r, info.isReverseCheckout));
    item(rv, tr.refundReason, r.refundReason);
    item(rv, tr.refundRemark, r.refundRemark);
    if (!whole) {
        // The record's own service fees, summed for the note beside the refund amount; they are
        // not added to the amount itself.
        double fees = 0;
        for (const auto& f : r.serviceFee) fees = Decimal::add(fees, f.refundPrice);
        rv->addWidget(new RefundInfoCardItem(tr.refundAmount, moneyIn(symbol, r.refundPrice.refundPayPrice), true,
                                             refundIncludedFeeNote(r.refundPrice.refundPayDeliveryPrice, fees, symbol),
                                             true, 84));
        rv->addWidget(new MultiRefundPriceTable(r.refundPrice, source, symbol), 0, Qt::AlignHCenter);
    }
    rv->addStretch(1);
    h->addWidget(right);
    return card;
}

}  // namespace

void RefundInfoDrawer::rebuild() {
    // The drawer is drawn again from the answer: the old content goes whole.
    if (state_->content) {
        // deleteLater waits for the event loop, so the old content is hidden first. A hidden
        // widget takes no room in the layout, and old and new content never show one above the
        // other.
        state_->content->hide();
        state_->content->deleteLater();
    }
    // Must be emptied before addRecordCards runs, which takes the size of this list as the index
    // of the next record.
    state_->records.clear();
    // Makes any pass still queued for the old content stop when its turn comes.
    ++state_->generation;
    // Read again at each rebuild; the first one runs in the constructor, which
    // openRefundInfoDrawer calls before the page is given the drawer.
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    state_->symbol = symbol;
    const OrderRefundInfoModel* info = state_->info ? &*state_->info : nullptr;
    // Built apart and put in at the end: children made inside a shown
    // drawer are each shown through a queued call, and fifty records of
    // twenty lines are thousands of them.
    auto* content = new QWidget;
    state_->content = content;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    // The drawer is the parent, and not the content, so the model survives when the content is
    // replaced.
    if (!state_->goodsRows) state_->goodsRows = new KeloTableModel(this);
    state_->goods = static_cast<KeloTable*>(goodsTableOf(info, symbol, state_->goodsRows, content));
    v->addWidget(state_->goods);
    // Both fee tables are left out when there is nothing to list: no service fees, or a delivery
    // refund of 0.
    if (info && !info->serviceFee.isEmpty()) v->addWidget(new RefundServiceFeeTable(info->serviceFee, symbol, content));
    if (info && info->refundDelivery != 0)
        v->addWidget(new RefundDeliveryFeeTable(info->deliveryTypeText.isEmpty() ? u"-"_s : info->deliveryTypeText,
                                                info->refundDelivery, symbol, content));
    auto* summary = new QWidget(content);
    auto* sh = new QHBoxLayout(summary);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(0);
    state_->paid = new RefundInfoCard(refundPaidCardItems(info, symbol), false, summary);
    state_->refunded = new RefundInfoCard(refundRefundedCardItems(info, symbol), true, summary);
    sh->addWidget(state_->paid, 0, Qt::AlignTop);
    sh->addStretch(1);
    sh->addWidget(state_->refunded, 0, Qt::AlignTop);
    v->addWidget(summary);
    // The stretch has to be the last item when addRecordCards starts, because that method inserts
    // at count() - 1, just before it.
    v->addStretch(1);
    state_->cards = v;
    // addRecordCards reads the stored answer without a check, so it may run only once there is
    // one.
    if (info) addRecordCards();
    state_->column->addWidget(content);
}

// Adds the next few cards and queues itself until all are in. It expects info to be set and
// content and cards to come from the latest rebuild.
void RefundInfoDrawer::addRecordCards() {
    const OrderRefundInfoModel& info = *state_->info;
    QVBoxLayout* v = state_->cards;
    QWidget* content = state_->content;
    // Goes on from the cards already made and stops at the end of the list: with 7 records and 6
    // cards it is min(7, 9) = 7, so one card is added.
    const qsizetype end = std::min<qsizetype>(info.refundDetail.size(), state_->records.size() + kRecordsAtOnce);
    for (qsizetype i = state_->records.size(); i < end; ++i) {
        // A rule under every record but the last; the stretch stays last.
        if (i > 0) v->insertWidget(v->count() - 1, rule(Qt::Horizontal, content));
        QWidget* card = recordCardOf(info.refundDetail[i], info, state_->symbol, content);
        state_->records.append(card);
        v->insertWidget(v->count() - 1, card);
    }
    if (loaded()) return;
    // A zero timer returns to the event loop first, so painting and input get their turn between
    // passes. With the drawer as context, a pass still waiting is dropped when the drawer goes.
    QTimer::singleShot(0, this, [this, generation = state_->generation] {
        // A rebuild since then has started its own chain of passes; without this test the old
        // chain would go on adding cards to the new content as well.
        if (generation != state_->generation || !state_->content) return;
        addRecordCards();
        // Only the pass that completes the list gets here with loaded() true, as no further one is
        // queued after it.
        if (loaded()) emit refreshed();
    });
}

RefundInfoDrawer* makeRefundInfoDrawer(const OrderDetailRp* detail, QWidget* parent) {
    // Without a provider or a loaded order the id is 0, for which the drawer sends no request.
    const qint64 id = detail && detail->orderDetail() ? detail->orderDetail()->id : 0;
    return new RefundInfoDrawer(id, parent);
}

bool openRefundInfoDrawer(const QWidget* context, qint64 orderId) {
    auto* page = KeloScaffold::of(context);
    // Checked before the drawer is made, so a context outside a scaffold creates nothing and sends
    // no request.
    if (!page) return false;
    // Each opening makes a new drawer and with it a new request, so the figures are fetched anew.
    // It has to be set before openEndDrawer is called.
    page->setEndDrawer(new RefundInfoDrawer(orderId));
    page->openEndDrawer();
    return true;
}

}  // namespace kelo

#include "moc_refund_info_drawer.cpp"
