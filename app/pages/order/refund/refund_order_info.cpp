/*
 * Lays out an order's summary on a refund screen: a number that copies on tap, four labelled
 * values and a table of payments. The constructor builds the widgets without texts; retranslate
 * fills in the labels and then calls setData with the kept calc_ and info_, so new data and a new
 * language take the same path. setData writes the values, shows or hides the link to the refund
 * records and passes the payments to the table, which sets its own height. Amounts use the
 * currency found through the widget's provider scope.
 */
#include "pages/order/refund/refund_order_info.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_clipboard.h"
#include "pages/order/ui/order_clamped_text.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

namespace {

// Used for the box's margins and again for the width left to the payment table, so the two stay in
// step.
constexpr int kInfoPadding = 12;

// The bordered box the summary sits in.
class RefundInfoBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(KeloColor::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

QString refundMoney(const QWidget* w, double amount) {
    return CurrencyFormat::formatByRef(ProviderScope::of(w), amount);
}

}  // namespace

// The last column takes what the two fixed ones leave, but never less than kRefundedMin, so on a
// narrow page the table becomes wider than the width asked for. The 2 added to both sides of the
// size is the layout's margin of 1 all round.
RefundDetailTable::RefundDetailTable(int width, QWidget* parent) : QWidget(parent), rows_(new KeloTableModel(this)) {
    setObjectName(QStringLiteral("refundDetailTable"));
    const auto& tr = t().order.partialRefund;
    const int refunded = std::max(kRefundedMin, width - kTenderColumn - kPaidColumn);
    QFont cell = KeloTheme::font(12);
    auto column = [](const QString& key, int w, const QString& title, const QString& align, QColor color) {
        return KeloTableColumn{.key = key, .width = qreal(w), .title = title, .align = align, .titleColor = color};
    };
    table_ = new KeloTable({.columns = {column(QStringLiteral("payTypeText"), kTenderColumn, tr.paymentDetails, {}, {}),
                                        column(QStringLiteral("payPrice"), kPaidColumn, tr.payAmount, {}, {}),
                                        column(QStringLiteral("refundedPrice"), refunded, tr.refundedAmount,
                                               QStringLiteral("end"), KeloColor::danger)},
                            .data = rows_,
                            .rowKey = QStringLiteral("payTypeText"),
                            .headerHeight = kHeaderHeight,
                            .headerFontSize = 12,
                            .rowHeight = kRowHeight,
                            .height = kHeaderHeight + 2},
                           this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(table_);
    setFixedSize(kTenderColumn + kPaidColumn + refunded + 2, kHeaderHeight + 2);
}

// Amounts become finished text here, symbol included, so a change of currency needs the rows built
// again.
QList<QVariantMap> refundDetailListSource(const QString& symbol, const QList<CalcRefundDataRespRefundDetailsItem>& items) {
    QList<QVariantMap> rows;
    for (const auto& d : items)
        rows << QVariantMap{{QStringLiteral("payTypeText"), d.payTypeText},
                            {QStringLiteral("payPrice"), CurrencyFormat::format(d.payPrice, {.symbol = symbol})},
                            {QStringLiteral("refundedPrice"), CurrencyFormat::format(d.refundedPrice, {.symbol = symbol})}};
    return rows;
}

// Payments of 0 or less are left out: amounts of 50, 0 and 20 give two rows. The height follows
// the rows that remain, and an empty list leaves just the header.
void RefundDetailTable::setDetails(const QList<CalcRefundDataRespRefundDetailsItem>& details) {
    QList<CalcRefundDataRespRefundDetailsItem> shown;
    for (const auto& d : details)
        if (d.payPrice > 0) shown << d;
    const QList<QVariantMap> rows = refundDetailListSource(CurrencyFormat::symbolByRef(ProviderScope::of(this)), shown);
    rows_->setRows(rows);
    const int h = int(rows.size()) * kRowHeight + kHeaderHeight + 2;
    // The table gets the height without the two margin units, which belong to this widget around
    // it.
    table_->setFixedHeight(h - 2);
    setFixedHeight(h);
}

// Reads the formatted texts back from the model in column order, so it reflects the last
// setDetails.
QList<QStringList> RefundDetailTable::shownRows() const {
    QList<QStringList> out;
    for (const QVariantMap& r : rows_->rows())
        out << QStringList{r.value(QStringLiteral("payTypeText")).toString(), r.value(QStringLiteral("payPrice")).toString(),
                           r.value(QStringLiteral("refundedPrice")).toString()};
    return out;
}

RefundOrderInfo::RefundOrderInfo(int width, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("refundOrderInfo"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    title_ = keloLabel({}, 16, 600, KeloColor::text, this);
    column->addWidget(title_);

    auto* box = new RefundInfoBox(this);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(kInfoPadding, kInfoPadding, kInfoPadding, kInfoPadding);
    inner->setSpacing(10);

    orderNoArea_ = new KeloTapArea(box);
    orderNoArea_->setObjectName(QStringLiteral("refundOrderNoCopy"));
    auto* noRow = new QHBoxLayout(orderNoArea_);
    noRow->setContentsMargins(0, 0, 0, 0);
    noRow->setSpacing(4);
    orderNoLabel_ = keloLabel({}, 14, 400, KeloColor::secondaryText, orderNoArea_);
    orderNoText_ = new OrderClampedText({}, KeloTheme::font(14), KeloColor::text, 2, orderNoArea_);
    orderNoText_->setProperty("keloElides", true);
    auto* icon = new KeloIconView(KeloIcon::copy, 14, KeloColor::secondaryText, orderNoArea_);
    // The children let the mouse through, so a press anywhere on the row reaches the tap area
    // beneath them.
    for (QWidget* w : {static_cast<QWidget*>(orderNoLabel_), static_cast<QWidget*>(orderNoText_), static_cast<QWidget*>(icon)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    noRow->addWidget(orderNoLabel_, 0, Qt::AlignTop);
    noRow->addWidget(orderNoText_, 1);
    noRow->addWidget(icon, 0, Qt::AlignTop);
    // orderNo_ is read at the moment of the tap, so the current number is copied in full even when
    // the two-line text is cut short.
    connect(orderNoArea_, &KeloTapArea::tapped, this,
            [this] { KeloClipboard::copy(this, orderNo_, t().order.partialRefund.copySuccess); });
    inner->addWidget(orderNoArea_);

    // Label and value rows, the labels in an 88-wide column.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(10);
    grid->setColumnMinimumWidth(0, kLabelWidth);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < 4; ++i) {
        auto* label = keloLabel({}, 14, 400, KeloColor::secondaryText, box);
        label->setFixedWidth(kLabelWidth);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setWordWrap(true);
        auto* value = keloLabel({}, 14, 400, KeloColor::text, box);
        value->setWordWrap(true);
        // Order data is shown literally; with automatic detection a QLabel would render text that
        // looks like markup.
        value->setTextFormat(Qt::PlainText);
        // The position carries the meaning: channel, order type, paid and refunded. setData,
        // retranslate and the text getters all rely on this order.
        labels_ << label;
        values_ << value;
        grid->addWidget(label, i, 0, Qt::AlignTop);
        // The fourth value stays out of the grid here because it shares its cell with the link, in
        // a row of their own built below.
        if (i < 3) grid->addWidget(value, i, 1, Qt::AlignTop);
    }
    // The refunded amount and, once something was refunded, the link to the records.
    auto* refundedRow = new QWidget(box);
    auto* rr = new QHBoxLayout(refundedRow);
    rr->setContentsMargins(0, 0, 0, 0);
    rr->setSpacing(8);
    // Created under the box like the others, the value moves to the row that holds the link beside
    // it.
    values_[3]->setParent(refundedRow);
    rr->addWidget(values_[3]);
    link_ = new KeloTapArea(refundedRow);
    link_->setObjectName(QStringLiteral("refundDetailsLink"));
    auto* lr = new QHBoxLayout(link_);
    lr->setContentsMargins(0, 0, 0, 0);
    linkText_ = keloLabel({}, 14, 400, KeloColor::danger, link_);
    linkText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lr->addWidget(linkText_);
    link_->setCursor(Qt::PointingHandCursor);
    connect(link_, &KeloTapArea::tapped, this, &RefundOrderInfo::refundDetailsRequested);
    rr->addWidget(link_);
    rr->addStretch(1);
    grid->addWidget(refundedRow, 3, 1, Qt::AlignTop);
    inner->addLayout(grid);

    detail_ = new RefundDetailTable(width - 2 * kInfoPadding, box);
    inner->addWidget(detail_);
    column->addWidget(box);
    column->addStretch(1);
    // Bound last, since retranslate writes to the labels, the link and the payment table, which
    // must all exist by then.
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

// Adds at most one remark to the paid amount. With 58 paid, a service fee of 5 and a delivery fee
// of 6, only the 5 is mentioned; without the service fee the 6 is, worded as shipping for order
// type 4 and as delivery for the others. The service fee comes from info, the other amounts from
// calc.
QString RefundOrderInfo::paidText(const OrderRefundDataCalcModel& calc, const OrderCanRefundInfoModel& info,
                                  const QString& symbol) {
    const auto& tr = t().order.partialRefund;
    auto money = [&](double v) { return CurrencyFormat::format(v, {.symbol = symbol}); };
    QString text = money(calc.payPrice);
    // The service fee's remark stands in for the delivery fee's.
    if (info.servicePrice > 0) return text + tr.includedServiceFee(money(info.servicePrice));
    if (calc.deliveryPrice > 0)
        text += info.orderType == 4 ? tr.includedShippingFee(money(calc.deliveryPrice))
                                    : tr.includedDeliveryFee(money(calc.deliveryPrice));
    return text;
}

void RefundOrderInfo::setData(const OrderRefundDataCalcModel& calc, const OrderCanRefundInfoModel& info) {
    // Kept so that a language change can fill the summary again; retranslate passes these very
    // members back in, which makes the assignments harmless self-assignments.
    calc_ = calc;
    info_ = info;
    // The clamped text takes its content when it is created, so a new number means a new widget.
    // Comparing first spares that on a refill with the same order.
    if (orderNo_ != calc.orderNo) {
        orderNo_ = calc.orderNo;
        auto* fresh = new OrderClampedText(orderNo_, KeloTheme::font(14), KeloColor::text, 2, orderNoArea_);
        fresh->setProperty("keloElides", true);
        // The replacement needs the same settings as the first text; without this one, presses on
        // the number would no longer reach the tap area.
        fresh->setAttribute(Qt::WA_TransparentForMouseEvents);
        orderNoArea_->layout()->replaceWidget(orderNoText_, fresh);
        delete orderNoText_;
        orderNoText_ = fresh;
    }
    values_[0]->setText(calc.channelText);
    values_[1]->setText(calc.orderTypeText);
    values_[2]->setText(paidText(calc, info, CurrencyFormat::symbolByRef(ProviderScope::of(this))));
    values_[3]->setText(refundMoney(this, calc.refundedPrice));
    // With nothing refunded there are no records to open, so the link is hidden while the amount
    // stays.
    link_->setVisible(calc.refundedPrice > 0);
    detail_->setDetails(calc.refundDetails);
}

QString RefundOrderInfo::channelText() const { return values_[0]->text(); }
QString RefundOrderInfo::typeText() const { return values_[1]->text(); }
QString RefundOrderInfo::paidText() const { return values_[2]->text(); }
QString RefundOrderInfo::refundedText() const { return values_[3]->text(); }

// The labels take a full-width colon in every language. Refilling the data comes last and is
// needed because the remark in the paid amount is translated too; before the first setData it
// works on default values.
void RefundOrderInfo::retranslate() {
    const auto& tr = t().order.partialRefund;
    title_->setText(tr.orderInfoSection);
    orderNoLabel_->setText(tr.orderNo + u'：');
    const QString labels[] = {tr.orderChannel, tr.orderType, tr.payAmount, tr.refundedAmount};
    for (int i = 0; i < 4; ++i) labels_[i]->setText(labels[i] + u'：');
    linkText_->setText(tr.aftersaleDetails);
    setData(calc_, info_);
}

}  // namespace kelo

#include "moc_refund_order_info.cpp"
