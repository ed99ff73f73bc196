/*
 * Lays out the item refund page and keeps it in step with one FullRefundFlow, which holds the
 * request and the figures while the widgets only show them. Steppers, tender fields, refund type
 * and the print box write into the flow; its changed signal comes back through rebuild, which
 * refills rows, notes, tenders and footer from the flow's current state. Confirming first flushes
 * the tender fields and waits for an outstanding calc, then submits directly or through the
 * authorisation dialog, depending on the cashier's permissions. The page leaves through close,
 * whose route result becomes the bool that openFullRefundPage hands to its caller.
 */
#include "pages/order/refund/order_refund_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/models/order_side_models.h"
#include "pages/order/refund/order_remark_input.h"
#include "pages/order/refund/refund_add_minus.h"
#include "widgets/common/kelo_clipboard.h"
#include "pages/order/refund/refund_order_info.h"
#include "pages/order/refund/refund_outcome_notice.h"
#include "pages/order/refund/refund_permission.h"
#include "pages/order/refund/refund_price_table.h"
#include "pages/order/ui/order_goods_cell.h"
#include "pages/order/widgets/reason/order_reject_auth_dialog.h"
#include "pages/order/widgets/refund/refund_info_drawer.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kNoticeFill{0xF6, 0xF7, 0xFF};
// These keys tie the row maps to the columns: buildRows writes them, the cell builders read them
// and refreshRows compares and replaces them. A key that differs in one of these places gives an
// empty cell or a row that is not found.
const QString kIdKey = QStringLiteral("id");
const QString kRefundPriceKey = QStringLiteral("refundPrice");
const QString kRefundTotalKey = QStringLiteral("refundTotal");
// Stands in for the red amount until the note is escaped.
const QString kRedMark = QStringLiteral("\u0001");

QString plainNumber(double v) { return Decimal::dropZero(Number(v)); }

// A note of grey, plain and red parts as one rich text, every part escaped.
QString noteHtml(const QString& grey, const QString& body, const QString& red) {
    // The body carries kRedMark where the red amount belongs, so the translated sentence decides
    // its position. A body without the mark comes out without any red part, which is how the
    // credit note uses this.
    QString html = QStringLiteral("<span style=\"color:%1\">%2</span>")
                       .arg(KeloColor::secondaryText.name(), grey.toHtmlEscaped());
    QString b = body.toHtmlEscaped();
    // The mark is replaced only after the body has been escaped. The other way round, the span
    // itself would be escaped and its tags would show as text.
    b.replace(kRedMark, QStringLiteral("<span style=\"color:%1\">%2</span>").arg(KeloColor::danger.name(), red.toHtmlEscaped()));
    return html + b;
}

// The notes are built by noteHtml, so the label is set to rich text outright instead of leaving Qt
// to guess the format from the string.
QLabel* noteLabel(QWidget* parent) {
    auto* l = keloLabel({}, 14, 400, KeloColor::text, parent);
    l->setTextFormat(Qt::RichText);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setWordWrap(true);
    return l;
}

QLabel* sectionTitle(QWidget* parent) { return keloLabel({}, 16, 600, KeloColor::text, parent); }

// The highlighted box that shows the fixed refund type's notice.
class RefundTypeBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The pen is switched off because the default one would draw an outline around the fill;
    // antialiasing smooths the rounded corners.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kNoticeFill);
        p.drawRoundedRect(rect(), 4, 4);
    }
};

}  // namespace

// Builds the widgets from top to bottom, then binds the texts, connects the flow and starts it
// last. Many labels are created empty and get their words in the bindTexts callback or in rebuild,
// so a new widget that rebuild touches must exist before that point.
OrderRefundPage::OrderRefundPage(const OrderRefundArgs& args, QWidget* parent)
    : QWidget(parent), args_(args), flow_(new FullRefundFlow(args.orderId, args.orderType, this)) {
    setObjectName(QStringLiteral("orderRefundPage"));
    setProperty(kKeloEntryPageProperty, true);  // notices wait until the cashier leaves
    // The flow asks this before an unproven refund is sent again. It is set before start, so the
    // question is in place before anything can be submitted.
    flow_->decideResend = [this](const OpenRefundAttempt& open) { return askSendRefundAgain(this, open); };
    const auto& tr = t().order;
    const auto& fr = tr.fullRefund;
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = fr.title, .showBack = true, .showBorder = true, .height = 60}, page);
    connect(header, &KeloDrawerHeader::backTapped, this, [this] { close(false); });
    pageColumn->addWidget(header);

    scroll_ = new QScrollArea(page);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The goods table scrolls inside the page: a press reaches it at once,
    // as in every touch-scrolled area.
    keloTouchScroll(scroll_);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("orderRefundBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(10);

    // Order number, copyable.
    orderNoArea_ = new KeloTapArea(body);
    orderNoArea_->setObjectName(QStringLiteral("orderRefundOrderNo"));
    auto* noRow = new QHBoxLayout(orderNoArea_);
    noRow->setContentsMargins(0, 0, 0, 0);
    noRow->setSpacing(4);
    orderNo_ = keloLabel({}, 14, 400, KeloColor::text, orderNoArea_);
    orderNo_->setTextFormat(Qt::PlainText);
    orderNo_->setWordWrap(true);
    auto* copy = new KeloIconView(KeloIcon::copy, 14, KeloColor::secondaryText, orderNoArea_);
    // The label and the icon lie on top of the tap area and would otherwise be the widgets that
    // receive the press. Letting mouse events through makes the whole row one target.
    orderNo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    copy->setAttribute(Qt::WA_TransparentForMouseEvents);
    noRow->addWidget(orderNo_);
    noRow->addWidget(copy);
    noRow->addStretch(1);
    // Copies the bare number from the flow's info, not the label's text, which has the translated
    // prefix in front. It is read at the tap, since the info is not there yet while the page is
    // being built.
    connect(orderNoArea_, &KeloTapArea::tapped, this,
            [this] { KeloClipboard::copy(this, flow_->info().orderNo, t().order.fullRefund.copySuccess); });
    column->addWidget(orderNoArea_);

    // The goods table.
    rows_ = new KeloTableModel(this);
    auto col = [this](const QString& key, qreal w, const QString& title, const QString& align = {}) {
        return KeloTableColumn{.key = key, .width = w,
                               .title = CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(this), title), .align = align};
    };
    // The order matters: columns 0, 6 and 7 are adjusted by index below, so a column added or
    // moved here needs those indexes changed too. Apart from the goods column the widths add up to
    // 736.
    QList<KeloTableColumn> columns{
        col(QStringLiteral("goodsName"), 240, fr.goods),
        col(QStringLiteral("unitPrice"), 80, fr.unitPrice),
        col(QStringLiteral("packPrice"), 100, fr.packFee),
        col(QStringLiteral("total"), 124, fr.orderedAndRefunded),
        col(QStringLiteral("subtotal"), 92, fr.payAmountColumn),
        col(QStringLiteral("refundedPrice"), 76, tr.partialRefund.refundedAmount),
        col(kRefundTotalKey, 156, tr.thirdRefundApply.refundCount, QStringLiteral("center")),
        col(kRefundPriceKey, 108, fr.refundAmountColumn, QStringLiteral("end")),
    };
    columns[0].flex = true;
    columns[0].cellBuilder = [this](const KeloTableRow& row, int) -> QWidget* {
        return goodsCellWidgetGet(row[QStringLiteral("optionText")].toString(), row[QStringLiteral("goodsImage")].toString(),
                                  row[QStringLiteral("goodsName")].toString());
    };
    // The cell takes only the id from the row and asks the flow for the quantity and the bound.
    // The quantity stored in the row still matters, as refreshRows compares it to see whether a
    // row has changed.
    columns[6].cellBuilder = [this](const KeloTableRow& row, int) -> QWidget* {
        return stepperCell(row[kIdKey].toLongLong());
    };
    columns[7].titleColor = KeloColor::danger;
    columns[7].titleFont = KeloTheme::font(12, 600);
    columns[7].cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
        auto* l = keloLabel(row[kRefundPriceKey].toString(), 14, 600, KeloColor::danger, nullptr);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // The table starts at the height of its header alone; buildRows sets the real height once the
    // number of lines is known.
    table_ = new KeloTable({.columns = columns,
                            .data = rows_,
                            .rowKey = kIdKey,
                            .headerHeight = kHeaderHeight,
                            .headerFontSize = 12,
                            .rowHeight = kRowHeight,
                            .cellPadding = 8,
                            .height = kHeaderHeight,
                            // The page's width at 1024, the goods column taking the rest, so the
                            // table ends where the fee notes under it do.
                            .width = qreal(1024 - 2 * kMargin)},
                           body);
    table_->setObjectName(QStringLiteral("orderRefundGoods"));
    column->addWidget(table_);

    deliveryNote_ = noteLabel(body);
    serviceNote_ = noteLabel(body);
    creditNote_ = noteLabel(body);
    // The notes stay hidden until refreshNotes finds a fee or a credit to tell, so the column
    // keeps no gap for them.
    for (QLabel* n : {deliveryNote_, serviceNote_, creditNote_}) {
        n->hide();
        column->addWidget(n);
    }

    // Refund type and reason | order summary | tenders.
    auto* columns3 = new QHBoxLayout;
    columns3->setSpacing(kMargin);
    auto* left = new QWidget(body);
    left->setFixedWidth(kLeftColumn);
    auto* lc = new QVBoxLayout(left);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(10);
    lc->addWidget(sectionTitle(left));
    auto* typeLabel = keloLabel({}, 14, 400, KeloColor::secondaryText, left);
    lc->addWidget(typeLabel);
    // The option values 1 and 2 are the refund types themselves: they go to setRefundType
    // unchanged, and refreshRefundType selects the button by the same number.
    typeGroup_ = new KeloButtonGroup({.options = {{tr.common.refundTypes.refundOnlyNoRestock, 1, {}},
                                                  {tr.common.refundTypes.refundRestock, 2, {}}},
                                      .size = QSize(kLeftColumn / 2 - 6, 38),
                                      .fontSize = 12},
                                     left);
    // An empty selection is no refund type, so it is not passed on. refreshRefundType itself sets
    // an empty one while the flow's type is -1.
    connect(typeGroup_, &KeloButtonGroup::changed, this, [this](const QList<int>& v) {
        if (!v.isEmpty()) flow_->setRefundType(v.first());
    });
    lc->addWidget(typeGroup_);
    typeNotice_ = keloLabel({}, 12, 400, KeloColor::secondaryText, left);
    typeNotice_->setWordWrap(true);
    lc->addWidget(typeNotice_);
    // This box and the button group with its notice stand in for each other: refreshRefundType
    // shows the group when the cashier may choose and the box when the type is fixed.
    typeBox_ = new RefundTypeBox(left);
    auto* tb = new QVBoxLayout(typeBox_);
    tb->setContentsMargins(12, 10, 12, 10);
    typeBoxNotice_ = keloLabel({}, 13, 400, KeloColor::accent, typeBox_);
    typeBoxNotice_->setWordWrap(true);
    tb->addWidget(typeBoxNotice_);
    lc->addWidget(typeBox_);
    auto* reasonLabel = keloLabel({}, 14, 400, KeloColor::secondaryText, left);
    lc->addWidget(reasonLabel);
    reason_ = new OrderRemarkInput({.width = kLeftColumn}, left);
    lc->addWidget(reason_);
    lc->addStretch(1);
    columns3->addWidget(left, 0, Qt::AlignTop);

    info_ = new RefundOrderInfo(kMiddleColumn, body);
    connect(info_, &RefundOrderInfo::refundDetailsRequested, this, &OrderRefundPage::openRefundRecords);
    columns3->addWidget(info_, 0, Qt::AlignTop);

    auto* right = new QWidget(body);
    auto* rc = new QVBoxLayout(right);
    rc->setContentsMargins(0, 0, 0, 0);
    rc->setSpacing(10);
    auto* rightTitle = sectionTitle(right);
    rc->addWidget(rightTitle);
    tenders_ = new RefundPriceTable(right);
    // Edits go straight to the flow, which cuts the amounts to their caps and asks for a new
    // split. The result returns to the table through rebuild, not as an answer to this signal.
    connect(tenders_, &RefundPriceTable::reported, flow_, &FullRefundFlow::reportTenders);
    rc->addWidget(tenders_);
    rc->addStretch(1);
    columns3->addWidget(right, 0, Qt::AlignTop);
    columns3->addStretch(1);
    column->addLayout(columns3);
    column->addStretch(1);
    scroll_->setWidget(body);
    pageColumn->addWidget(scroll_, 1);

    // The footer bar.
    auto* footer = new QWidget(page);
    footer->setObjectName(QStringLiteral("orderRefundFooter"));
    footer->setFixedHeight(68);
    auto* fr_ = new QHBoxLayout(footer);
    fr_->setContentsMargins(kMargin, 0, kMargin + 8, 0);
    fr_->setSpacing(16);
    fr_->addStretch(1);
    printRow_ = new KeloTapArea(footer);
    printRow_->setObjectName(QStringLiteral("orderRefundPrintRow"));
    auto* pr = new QHBoxLayout(printRow_);
    pr->setContentsMargins(0, 0, 0, 0);
    pr->setSpacing(0);
    printBox_ = new KeloCheckBox2({.checked = flow_->printKitchenTicket()}, printRow_);
    auto* printLabel = keloLabel({}, 14, 400, KeloColor::text, printRow_);
    printLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    pr->addWidget(printBox_);
    pr->addWidget(printLabel);
    // A tap on the row only flips the box. The flow is written from the box's own changed signal,
    // so there is one place that stores the choice.
    connect(static_cast<KeloTapArea*>(printRow_), &KeloTapArea::tapped, this, [this] { printBox_->setChecked(!printBox_->isChecked()); });
    connect(printBox_, &KeloCheckBox2::changed, this, [this](bool on) { flow_->setPrintKitchenTicket(on); });
    // Orders of type 4 are shop orders, which get no kitchen ticket choice.
    printRow_->setVisible(args_.orderType != 4);
    fr_->addWidget(printRow_);
    summary_ = keloLabel({}, 14, 600, KeloColor::danger, footer);
    fr_->addWidget(summary_);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .text = t().common.cancel, .size = QSize(100, 44), .fontSize = 16},
                             footer);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = t().common.confirm, .size = QSize(100, 44),
                               .fontSize = 16},
                              footer);
    confirm_->setObjectName(QStringLiteral("orderRefundConfirm"));
    connect(cancel_, &KeloButton::tapped, this, [this] { close(false); });
    connect(confirm_, &KeloButton::tapped, this, &OrderRefundPage::confirm);
    fr_->addWidget(cancel_);
    fr_->addWidget(confirm_);
    pageColumn->addWidget(footer);

    scaffold_ = new KeloScaffold(page, this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(scaffold_);

    // Besides the fixed labels the callback runs rebuild, because the order number, notes, stepper
    // texts and footer mix translated words with data. The locals are captured as pointers, which
    // stay valid because the page's widget tree owns those widgets.
    bindTexts(this, [=, this](const Translations& texts) {
        const auto& f = texts.order.fullRefund;
        header->setTitle(f.title);
        typeLabel->setText(f.refundType);
        reasonLabel->setText(f.refundRemark);
        rightTitle->setText(f.refundInfoSection);
        printLabel->setText(u' ' + f.printKitchenRefundTicket);
        // The section title has no variable of its own and is reached as the first item of the
        // left column. It must stay first there, and a label, or the cast picks the wrong widget.
        static_cast<QLabel*>(left->layout()->itemAt(0)->widget())->setText(f.refundTypeSection);
        rebuild();
    });
    // Qt calls slots in the order they were connected, so the page shows the new split before
    // resumeConfirm may submit it. Swapping these two lines would let a waiting confirmation run
    // on widgets that still hold the previous answer.
    connect(flow_, &FullRefundFlow::changed, this, &OrderRefundPage::rebuild);
    connect(flow_, &FullRefundFlow::changed, this, &OrderRefundPage::resumeConfirm);
    flow_->start();
}

// Builds the quantity cell of one line: a stepper bounded by what is left to refund, or the fully
// refunded text when nothing is left or the id is unknown. The search runs to the end, so the last
// line of a repeated id counts, as in the flow's own index.
QWidget* OrderRefundPage::stepperCell(qint64 orderGoodsId) {
    const CanRefundGoods* line = nullptr;
    for (const CanRefundGoods& g : flow_->info().refundGoods)
        if (g.id == orderGoodsId) line = &g;
    const int left = line ? FullRefundFlow::refundableUnits(*line) : 0;
    if (left <= 0) {
        auto* l = keloLabel(t().order.fullRefund.allRefunded, 14, 400, KeloColor::secondaryText, nullptr);
        l->setAlignment(Qt::AlignCenter);
        return l;
    }
    auto* stepper = new RefundAddMinus({.refundTotal = flow_->quantityOf(orderGoodsId), .num = left, .readOnly = true});
    stepper->setObjectName(QStringLiteral("refundStepper_%1").arg(orderGoodsId));
    connect(stepper, &RefundAddMinus::changed, this, [this, orderGoodsId](const QString&, int v) { onStep(orderGoodsId, v); });
    // Remembered by id so that onStep and refreshRows can correct the number shown without
    // rebuilding the row.
    steppers_.insert(orderGoodsId, stepper);
    return stepper;
}

// Null when the line has no stepper, either because its cell has not been built or because the
// widget is gone, so callers check the result.
RefundAddMinus* OrderRefundPage::stepperOf(qint64 orderGoodsId) const { return steppers_.value(orderGoodsId).data(); }

void OrderRefundPage::onStep(qint64 orderGoodsId, int value) {
    // A tap reports twice (its kind, then "change"): each report asks for a split.
    if (!flow_->setQuantity(orderGoodsId, value)) return;
    // The flow may have cut the value, so the stepper is set to what was kept. With 3 units
    // refundable, a report of 5 is stored as 3 and the stepper shows 3.
    if (RefundAddMinus* s = stepperOf(orderGoodsId)) s->setRefundTotal(flow_->quantityOf(orderGoodsId));
    refreshFooter();
}

// Makes every row anew from the refundable info, for the first answer and for each later one taken
// in. Changes of quantity or split alone go through refreshRows instead.
void OrderRefundPage::buildRows() {
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    QList<QVariantMap> rows;
    rows.reserve(flow_->info().refundGoods.size());
    for (const CanRefundGoods& g : flow_->info().refundGoods) {
        // Reads as ordered over already refunded: 3 ordered and 1 refunded give 3/1. Goods of type
        // 2 carry their weight in between, so with 1.5 kg the same line reads 3(1.5kg)/1.
        QString total = QString::number(g.total);
        if (g.goodsType == 2) total += u'(' + plainNumber(g.weightValue) + g.weightUnitText + u')';
        total += u'/' + QString::number(g.refundNum);
        rows << QVariantMap{{kIdKey, g.id},
                            {QStringLiteral("goodsName"), g.goodsName},
                            {QStringLiteral("goodsImage"), g.goodsImage},
                            {QStringLiteral("optionText"), goodsSelectAttrCalc(g.attribute, g.ingredient, g.optionName)},
                            {QStringLiteral("unitPrice"), plainNumber(g.unitPrice)},
                            {QStringLiteral("packPrice"), plainNumber(g.packPrice)},
                            {QStringLiteral("total"), total},
                            {QStringLiteral("subtotal"), CurrencyFormat::format(g.subtotal, {.symbol = symbol})},
                            {QStringLiteral("refundedPrice"), CurrencyFormat::format(g.refundPrice, {.symbol = symbol})},
                            {kRefundTotalKey, flow_->quantityOf(g.id)},
                            {kRefundPriceKey, CurrencyFormat::format(flow_->lineRefund(g.id), {.symbol = symbol})}};
    }
    // Cleared before the rows are set, since building the new cells registers their steppers here.
    // Clearing afterwards could drop the new entries and leave onStep without a widget to correct.
    steppers_.clear();
    rows_->setRows(std::move(rows));
    // The table grows with its lines up to kVisibleRows and scrolls beyond that. An empty list
    // still gets the height of one row.
    const int shown = std::min<int>(int(flow_->info().refundGoods.size()), kVisibleRows);
    table_->setFixedHeight(kHeaderHeight + std::max(shown, 1) * kRowHeight);
    // Notes which answer the rows belong to. In rebuild, 0 means no rows were built so far, and a
    // number other than infoReads means the info was read again since.
    rowsBuiltFor_ = flow_->infoReads();
}

void OrderRefundPage::refreshRows() {
    // Only the figures of this refund change between answers: the rows on
    // screen are rebuilt by the table, the rest when they scroll in.
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    QList<QVariantMap> rows = rows_->rows();
    bool any = false;
    for (QVariantMap& r : rows) {
        const qint64 id = r.value(kIdKey).toLongLong();
        const QString price = CurrencyFormat::format(flow_->lineRefund(id), {.symbol = symbol});
        const int qty = flow_->quantityOf(id);
        // The price is compared as formatted text, so a difference the cashier could not see does
        // not rebuild the table.
        if (r.value(kRefundPriceKey).toString() != price || r.value(kRefundTotalKey).toInt() != qty) {
            r.insert(kRefundPriceKey, price);
            r.insert(kRefundTotalKey, qty);
            any = true;
        }
    }
    // With no row changed the cells stay as they are, and only the steppers are set back to the
    // flow's quantities. Entries whose widget has gone are skipped.
    if (!any) {
        for (auto it = steppers_.cbegin(); it != steppers_.cend(); ++it)
            if (it.value()) it.value()->setRefundTotal(flow_->quantityOf(it.key()));
        return;
    }
    steppers_.clear();
    rows_->setRows(std::move(rows));
}

// Runs on each changed signal and from the text binding, so it must also work before anything is
// loaded: then no rows are built and the rest shows the flow's initial models. Preset reasons and
// the notice of open refunds belong to the first load only and are not repeated when the info is
// read again.
void OrderRefundPage::rebuild() {
    const FullRefundFlow& f = *flow_;
    orderNo_->setText(t().order.fullRefund.orderNo + f.info().orderNo);
    if (f.loaded() && rowsBuiltFor_ == 0) {
        buildRows();
        reason_->setPresetReasons(f.info().refundRemark);
        // A refund of the order left without a known result: the cashier
        // sees it before choosing again.
        tellOpenRefunds(this, f.openRefunds());
    } else if (f.loaded() && rowsBuiltFor_ != f.infoReads()) {
        // What is refundable was read again: a line refunded elsewhere shows
        // fully refunded, a stepper its new bound.
        buildRows();
    } else if (rowsBuiltFor_ != 0) {
        refreshRows();
    }
    reason_->setHintText(f.info().refundRemarkDefault);
    refreshNotes();
    refreshRefundType();
    info_->setData(f.calc(), f.info());
    tenders_->setData({.calc = f.calc(),
                       .selectedTotal = f.selectedTotal(),
                       .orderedTotal = f.orderedTotal(),
                       .symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this))});
    refreshFooter();
}

void OrderRefundPage::refreshNotes() {
    const FullRefundFlow& f = *flow_;
    const auto& tr = t().order;
    const auto& fr = tr.fullRefund;
    ProviderScope* ref = ProviderScope::of(this);
    // The delivery and service fees count as refunded only when no unit remains. With 3 units
    // ordered and 1 refunded before, choosing 2 shows a delivery fee of 5 in red as 5, while
    // choosing 1 shows it as 0.
    const bool all = f.allItemsRefunded();
    const OrderCanRefundInfoModel& info = f.info();
    const bool delivery = (info.orderType == 1 || info.orderType == 4) && info.deliveryPrice > 0;
    deliveryNote_->setVisible(delivery);
    if (delivery) {
        const QString name = args_.orderType == 4 ? tr.rejectDialog.shippingFee.trimmed() : tr.detail.deliveryFee;
        const QString red = CurrencyFormat::formatByRef(ref, all ? info.deliveryPrice : 0);
        deliveryNote_->setText(noteHtml(fr.deliveryRefundTip(name),
                                        fr.deliveryRefundAmount(name, CurrencyFormat::formatByRef(ref, info.deliveryPrice), kRedMark),
                                        red));
    }
    // Whether there is a service fee is told by the latest calc, while its amount comes from the
    // refundable info.
    serviceNote_->setVisible(f.calc().hasService);
    if (f.calc().hasService) {
        const QString red = CurrencyFormat::formatByRef(ref, all ? info.servicePrice : 0);
        serviceNote_->setText(noteHtml(fr.serviceRefundTip,
                                       fr.serviceRefundAmount(CurrencyFormat::formatByRef(ref, info.servicePrice), kRedMark),
                                       red));
    }
    // This note has no grey part and no red mark, so both are passed empty and the whole sentence
    // appears in the label's own colour.
    creditNote_->setVisible(f.calc().refundCreditPrice > 0);
    if (f.calc().refundCreditPrice > 0)
        creditNote_->setText(noteHtml({}, fr.creditRefundNotice(CurrencyFormat::formatByRef(ref, f.calc().refundCreditPrice),
                                                                QString::number(f.calc().refundCredit)),
                                      {}));
}

// Rule 3 leaves the type to the cashier; under any other rule the type is fixed and only its
// notice is shown. A rule of 1, for example, starts the flow at type 2, so the box shows the
// restock notice. Both notice labels are filled, though one of them is hidden.
void OrderRefundPage::refreshRefundType() {
    const auto& fr = t().order.fullRefund;
    const int type = flow_->refundType();
    const QString notice = type == 2 ? fr.refundRestockNotice : fr.refundOnlyNotice;
    const bool choice = flow_->calc().refundRuleGoodsRefund == 3;
    typeGroup_->setVisible(choice);
    typeNotice_->setVisible(choice);
    typeBox_->setVisible(!choice);
    typeGroup_->setValue(type == -1 ? QList<int>{} : QList<int>{type});
    typeNotice_->setText(notice);
    typeBoxNotice_->setText(notice);
}

// The count is the flow's current choice, but the amount is that of the last calc taken. Right
// after a step the two can differ until the answer arrives and rebuild calls this again.
void OrderRefundPage::refreshFooter() {
    summary_->setText(t().order.fullRefund.currentRefundSummary(
        QString::number(flow_->selectedTotal()), CurrencyFormat::formatByRef(ProviderScope::of(this), flow_->calc().refundPrice)));
}

QString OrderRefundPage::summaryText() const { return summary_->text(); }
// Tests isHidden, which is about the label itself, because isVisible would also be false while the
// page or a parent is not on screen. The round trip through a document fragment removes the colour
// spans.
QString OrderRefundPage::deliveryNoteText() const { return deliveryNote_->isHidden() ? QString() : QTextDocumentFragment::fromHtml(deliveryNote_->text()).toPlainText(); }
QString OrderRefundPage::serviceNoteText() const { return serviceNote_->isHidden() ? QString() : QTextDocumentFragment::fromHtml(serviceNote_->text()).toPlainText(); }
QString OrderRefundPage::creditNoteText() const { return creditNote_->isHidden() ? QString() : QTextDocumentFragment::fromHtml(creditNote_->text()).toPlainText(); }

void OrderRefundPage::confirm() {
    // Ignores further taps while a submission is in flight or an earlier tap still waits for its
    // calc, so one confirmation does not become two.
    if (flow_->submitting() || confirmWaiting_) return;
    if (flow_->selectedTotal() <= 0) {
        KeloNavigator::showToast(this, t().order.fullRefund.selectRefundGoods);
        return;
    }
    // An amount typed a moment ago counts: it is reported now, and the
    // submission waits for the split the back-end makes of it, so what the
    // fields show is what is refunded.
    tenders_->flushReport();
    // Any calc still out holds the confirmation back, whether it came from the flush or from a
    // stepper. Only the wish to confirm is remembered; resumeConfirm later runs this method again
    // from the top, with all its checks.
    if (flow_->calcPending()) {
        confirmWaiting_ = true;
        return;
    }
    ProviderScope* scope = ProviderScope::of(this);
    QList<QString> perms;
    bool authorisation = false;
    // Without a scope the permission list stays empty and no authorisation is assumed; a missing
    // refund setting likewise counts as none required. The decision itself is left to
    // refundPermissionFor.
    if (scope) {
        perms = scope->read(accountPermRpProvider)->state();
        const auto& setting = scope->read(generalSettingRpProvider)->state().refundSetting;
        authorisation = setting && setting->cashierAccountAuth;
    }
    // The reason is read only now and must be in the flow's map before either way of submitting,
    // because the submission sends that map.
    flow_->setReason(reason_->text());
    switch (refundPermissionFor(RefundKind::items, args_.shownOrderType, args_.goodsBooking, perms, authorisation)) {
    case RefundPermission::direct: submitDirect(); break;
    case RefundPermission::authorise: submitAuthorised(); break;
    case RefundPermission::refused:
        // Neither the right nor an authoriser the brand asks for: nothing
        // is sent, and the page stays as it is.
        break;
    }
}

// Called on each changed signal, but acts only once no calc is out: with 5 sent and 4 answered it
// keeps waiting.
void OrderRefundPage::resumeConfirm() {
    if (!confirmWaiting_ || flow_->calcPending()) return;
    // Must be cleared before confirm is called, which returns at once while the flag is set.
    confirmWaiting_ = false;
    confirm();
}

// Closes the page only for a refund that was taken. After any other outcome it stays open with the
// cashier's choices, so they can be changed or sent again.
void OrderRefundPage::submitDirect() {
    flow_->submit(std::nullopt).then(this, [this](const RefundOutcome& outcome) {
        if (outcome.fate != RefundFate::taken) {
            // Refused: the client has shown why. A result not known is told.
            tellRefundOutcome(this, outcome);
            return;
        }
        KeloNavigator::showToast(this, t().order.fullRefund.submitSuccess);
        close(true);
    });
}

void OrderRefundPage::submitAuthorised() {
    // The dialog and the submission can outlive the page, so the callbacks hold a guarded pointer.
    // If the page has gone, nothing is sent and the dialog is told false.
    QPointer<OrderRefundPage> self(this);
    showOrderRejectAuthDialog(this, {.isWholeOrder = false,
                                     .onConfirm = [self](const QString& account, const QString& password) {
                                         if (!self) return Future<bool>::ready(false);
                                         return self->flow_->submit(RefundAuthorisation{account, password})
                                             .map([self](const RefundOutcome& outcome) {
                                                 // The page is checked again, as it may have been
                                                 // closed between sending and the answer. The bool
                                                 // returned does not depend on it and tells the
                                                 // dialog whether the refund was taken.
                                                 if (outcome.fate != RefundFate::taken && self) tellRefundOutcome(self, outcome);
                                                 return outcome.fate == RefundFate::taken;
                                             });
                                     }})
        .then(this, [this](DialogResult r) {
            // Any result other than 1 leaves the page open and unchanged. The outcome of a failed
            // attempt was already told while the dialog was submitting.
            if (r != 1) return;
            KeloNavigator::showToast(this, t().order.fullRefund.submitSuccess);
            close(true);
        });
}

void OrderRefundPage::openRefundRecords() { openRefundInfoDrawer(scaffold_->body(), args_.orderId); }

void OrderRefundPage::close(bool refunded) {
    // Left after a refund whose result is not known (or an earlier one found
    // made): the detail reads the order again, so what it shows is the
    // store's, not what it held before.
    if (!refunded) refunded = flow_->mayHaveRefunded();
    // An invalid QVariant stands for no refund and reads as false in openFullRefundPage, so the
    // caller sees true only when the order may have changed. A page outside a route stack has
    // nothing to remove.
    if (KeloRouteStack* stack = KeloRouteStack::of(this))
        stack->removeRouteOf(this, refunded ? QVariant(true) : QVariant());
}

// Uses the stack the context belongs to and falls back to the primary one. With neither, the
// future is ready with false and no page is created, so no request is sent.
Future<bool> openFullRefundPage(const QWidget* context, const OrderRefundArgs& args) {
    KeloRouteStack* stack = KeloRouteStack::of(context);
    if (!stack) stack = KeloRouteStack::primary();
    if (!stack) return Future<bool>::ready(false);
    return stack->pushPage(new OrderRefundPage(args), QStringLiteral("/order-refund"))
        .map([](const QVariant& r) { return r.toBool(); });
}

}  // namespace kelo

#include "moc_order_refund_page.cpp"
