/*
 * Turns loosely typed rows into a card with a tree table on the left and a doughnut on the right.
 * Rows are filtered, sorted and coloured by position into parallel lists, which the card keeps as
 * its content. Setting content matches table rows to parts by key, hands the segments to the
 * chart, and then switches between the two halves and the empty picture. The metric bar only holds
 * and announces a choice; fetching or building new content for it is up to its listener.
 */
#include "pages/finance/overall_business/widgets/overall_business_composition_card.h"

#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

double compositionValue(const Json& v) {
    if (v.isNumber()) return v.toReal();
    if (v.isString()) {
        QString text = v.toString();
        // Signs go first and blanks after, so "12.5 %" reads as 12.5 too.
        text.remove(u'%');
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        // Texts such as "inf" and "nan" convert successfully but count as 0; a NaN would leave the
        // sort below without a valid order.
        return ok && std::isfinite(d) ? d : 0.0;
    }
    return 0.0;
}

// Any key other than "value" means price. The key holds for the top level only, since the
// recursion passes "price".
void sortCompositionDataDescending(QList<CompositionRow>& rows, QStringView valueKey) {
    const bool byValue = valueKey == u"value";
    std::stable_sort(rows.begin(), rows.end(), [byValue](const CompositionRow& a, const CompositionRow& b) {
        // Compared as numbers, so "12.5%" comes before "9%", which a comparison of texts would
        // turn round.
        return compositionValue(byValue ? a.value : a.price) > compositionValue(byValue ? b.value : b.price);
    });
    for (CompositionRow& r : rows)
        if (!r.children.isEmpty()) sortCompositionDataDescending(r.children, u"price");
}

// A parent's price is not recomputed from its children: one at 0 goes together with a child at 5,
// and one at 5 stays even if it loses all its children. A text that is not a number counts as 0
// and is dropped.
QList<CompositionRow> compositionKeepPositive(QList<CompositionRow> rows) {
    QList<CompositionRow> kept;
    for (CompositionRow& r : rows) {
        r.children = compositionKeepPositive(std::move(r.children));
        if (compositionValue(r.price) > 0) kept << std::move(r);
    }
    return kept;
}

QColor compositionColor(int index) {
    static const QRgb palette[] = {0xFF00A870, 0xFFED7B2F, 0xFF5369F8, 0xFFE64A9B, 0xFF4787F0, 0xFF48C79C};
    // The double modulo keeps any index in 0 to 5: 7 gives 1, and -1 gives 5.
    return QColor::fromRgba(palette[((index % 6) + 6) % 6]);
}

namespace {

KeloTreeTableItem compositionItem(const CompositionRow& row, bool textPrice) {
    KeloTreeTableItem item{.name = row.name};
    // A text price is shown as it is even without textPrice. With textPrice, a price that is not a
    // text becomes an empty text, not a number.
    if (textPrice || row.price.isString()) item.price = row.price.isString() ? row.price.toString() : QString();
    else item.value = compositionValue(row.price);
    for (const CompositionRow& c : row.children) item.children << compositionItem(c, textPrice);
    return item;
}

}  // namespace

// Filter, sort, then colour, in this order, because the colour follows the final position. With
// keepPositive, A 10, B 30 and C 0 become B in the first colour and A in the second. Items, keys,
// colours and segments share one index.
CompositionContent buildComposition(QList<CompositionRow> rows, const CompositionOptions& options) {
    if (options.keepPositive) rows = compositionKeepPositive(std::move(rows));
    if (options.sort) sortCompositionDataDescending(rows, options.sortKey);
    CompositionContent out;
    // Without keepPositive an empty list is not flagged, and the card then shows its two halves
    // with nothing in them.
    out.empty = options.keepPositive && rows.isEmpty();
    for (int i = 0; i < rows.size(); ++i) {
        const QColor color = compositionColor(i);
        out.items << compositionItem(rows[i], options.textPrice);
        out.keys << (rows[i].key.isEmpty() ? rows[i].name : rows[i].key);
        out.colors << color;
        const double v = options.textPrice ? compositionValue(rows[i].value) : compositionValue(rows[i].price);
        // The colour travels with the segment, so it still matches the row's dot when the chart
        // leaves out a part of 0 and later indices shift.
        out.segments << KeloDoughnutChartItem{rows[i].name, v, color};
    }
    return out;
}

// ---- metric filter

namespace {

int metricButtonWidth(const QString& label) {
    // Chinese labels by their length; English ones all 60.
    if (LocaleSettings::instance().currentLocale() != AppLocale::zh) return 60;
    return label.size() == 2 ? 48 : label.size() == 4 ? 72 : 60;
}

}  // namespace

namespace {

// The labels are looked up at each call, so calling again after a language switch gives the new
// ones. The metric travels as an int and is cast back when a button is chosen.
QList<KeloButtonRadioGroupOption> overallMetricOptions() {
    const auto& tr = t().finance;
    return {{tr.shared.table.income, int(OverallBusinessMetric::income), {}},
            {tr.shared.metrics.turnover, int(OverallBusinessMetric::turnover), {}},
            {tr.shared.metrics.discountAmount, int(OverallBusinessMetric::discount), {}},
            {tr.handover.tables.discount.orderCount, int(OverallBusinessMetric::orderCount), {}}};
}

}  // namespace

OverallBusinessMetricFilter::OverallBusinessMetricFilter(OverallBusinessMetric value, QWidget* parent)
    : QWidget(parent), value_(value) {
    setObjectName(u"OverallBusinessMetricFilter"_s);
    group_ = new KeloButtonRadioGroup(
        {.options = overallMetricOptions(),
         .value = int(value),
         .font = KeloTheme::font(12),
         .itemSize = {80, 36},
         .widthOf = [](const KeloButtonRadioGroupOption& o) { return metricButtonWidth(o.label); }},
        this);
    connect(group_, &KeloButtonRadioGroup::changed, this, [this](const KeloButtonRadioGroupOption& o) {
        // The value is stored before the signal goes out, so a listener that asks value() gets the
        // new metric. Calling setValue() from outside does not emit this widget's signal itself.
        setValue(OverallBusinessMetric(o.value.toInt()));
        emit changed(value_);
    });
    // A new language on the bar there is: the chosen metric and a press stay.
    onLocaleChanged(group_, [this](const Translations&) { group_->setOptions(overallMetricOptions()); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(group_, 0, Qt::AlignCenter);
}

void OverallBusinessMetricFilter::setValue(OverallBusinessMetric value) {
    value_ = value;
    group_->setValue(int(value));
}

// ---- card

int OverallBusinessCompositionCard::cardWidth() { return (KeloScale::screenSize().width() - 24 - 8) / 2; }

OverallBusinessCompositionCard::OverallBusinessCompositionCard(bool tall, QWidget* filter, QWidget* parent)
    : QWidget(parent), tall_(tall), filter_(filter) {
    setObjectName(u"OverallBusinessCompositionCard"_s);
    setFixedSize(cardWidth(), tall ? 208 : 180);
    // On a screen 1024 wide the card is 496, the inside 468 and the left part 210 after integer
    // division; the right part takes the remaining 258, so no pixel is lost.
    const int inner = cardWidth() - 28;
    const int leftWidth = inner * 45 / 100;

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"compositionRows"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    scroll->setGeometry(14, 14, leftWidth, height() - 28);
    // White under the rows, as the card.
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, KeloColor::white);
    white.setColor(QPalette::Base, KeloColor::white);
    scroll->setPalette(white);
    scroll->viewport()->setPalette(white);
    scroll->viewport()->setAutoFillBackground(true);
    left_ = new QWidget;
    left_->setPalette(white);
    left_->setAutoFillBackground(true);
    rowsColumn_ = new QVBoxLayout(left_);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(0);
    rowsColumn_->addStretch(1);
    rowKeys_ = new KeloKeyedChildren(rowsColumn_, this);
    // The layout has to be on the widget before the scroll area takes it over, else the widget may
    // not show.
    scroll->setWidget(left_);

    right_ = new QWidget(this);
    right_->setGeometry(14 + leftWidth, 14, inner - leftWidth, height() - 28);
    auto* column = new QVBoxLayout(right_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The low card has a stretch above and below, so the content is centred: without a filter, 152
    // inside less the chart's 120 leaves 16 on each side. The tall card starts at the top, where a
    // filter of 36, the gap of 18 and the chart take 174 of 180.
    if (!tall) column->addStretch(1);
    if (filter_) {
        // The filter now belongs to the right half and is deleted with the card.
        filter_->setParent(right_);
        column->addWidget(filter_, 0, Qt::AlignHCenter);
        column->addSpacing(18);
    }
    chart_ = new KeloDoughnutChart({}, right_);
    column->addWidget(chart_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    noData_ = new KeloNoData({}, this);
    noData_->setGeometry(rect().adjusted(14, 14, -14, -14));
    noData_->hide();
    // Has to be last: it reaches the row keeper, the chart, both halves and the empty picture,
    // which must all exist by then.
    setContent({.empty = true});
}

void OverallBusinessCompositionCard::setContent(const CompositionContent& content) {
    // Stored before the rows are updated, because the two callbacks below read content_ and not
    // the argument.
    content_ = content;
    built_ = true;
    // Rows keyed by their part, not its name in the language of now: a part
    // that stays keeps its row (its fold, a press on it and the list's scroll
    // place) across answers and a language switch; only parts that came or
    // went make or drop one.
    QStringList keys = content.keys;
    // Content made by hand may have fewer keys than items: with three items and one key, the
    // second and third use their names.
    for (qsizetype i = keys.size(); i < content.items.size(); ++i) keys << content.items[i].name;
    rowKeys_->update(
        keys,
        [this](int i) {
            return new OverallBusinessTreeTable({.item = content_.items[i], .dotColor = content_.colors.value(i)}, left_);
        },
        [this](QWidget* row, int i) { static_cast<OverallBusinessTreeTable*>(row)->setItem(content_.items[i]); });
    // Taken afresh from the keeper, since the update may have dropped rows and the old list would
    // still point to them.
    rows_.clear();
    for (QWidget* row : rowKeys_->children()) rows_ << static_cast<OverallBusinessTreeTable*>(row);
    // A row keeps its colour dot by position.
    for (int i = 0; i < rows_.size(); ++i) rows_[i]->setDotColor(content.colors.value(i));
    // The chart's selection goes by position: if the first slice was chosen and another part is
    // now largest, the box shows that part.
    chart_->setItems(content.segments);
    layOut();
}

void OverallBusinessCompositionCard::layOut() {
    const bool empty = content_.empty;
    noData_->setVisible(empty);
    // The scroll area puts left_ inside its viewport, hence two steps up.
    left_->parentWidget()->parentWidget()->setVisible(!empty);  // the scroll area
    chart_->setVisible(!empty);
    // The metric stays reachable over the empty picture.
    right_->setVisible(!empty || filter_);
    if (empty) noData_->lower();
    // The empty picture covers the inside of the whole card, so the right half must lie above it
    // for the filter to take taps.
    right_->raise();
}

void OverallBusinessCompositionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    // Moved in by half a pixel so that the 1 wide border falls fully inside the widget and is not
    // cut at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

}  // namespace kelo

#include "moc_overall_business_composition_card.cpp"
