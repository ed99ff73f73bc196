/*
 * Builds the metric cards of the finance pages, along with the helpers those pages share for
 * scrolling, background, cell text and icons. A card creates its child widgets once, at a fixed
 * size, and later figures are written into those same widgets. The setters that return a bool
 * first compare the new data with the layout already built; false means that nothing was changed
 * and the data needs a newly built card. Labels pass through the currency formatter before they
 * are shown, so the text on screen can differ from the label handed in. The four cards draw their
 * border with one shared painter helper.
 */
#include "pages/finance/widgets/finance_cards.h"

#include "pages/finance/widgets/finance_title.h"
#include "utils/decimal.h"

#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

// Integer division drops the remainder, so four cards never exceed the screen width less 48: a
// width of 1280 gives 1232 / 4 = 308, and 1366 gives 1318 / 4 = 329.
int financeCardWidthCalc() { return (KeloScale::screenSize().width() - 24 - 24) / 4; }

// The large-type figure: the label with its help icon (the whole line opens
// the hint, an empty one too), 10 below it the value in 20-pixel type.
class FinanceFigureBlock : public QWidget {
public:
    // Uses the currency text that needs no scope, since the block may not be inside one yet;
    // showEvent() resolves the label again later.
    FinanceFigureBlock(const QString& label, const QString& hint, const QString& value, QWidget* parent)
        : QWidget(parent), rawLabel(label) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* line = new QWidget;
        line->setFixedHeight(20);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        labelView = keloLabel(CurrencyFormat::runtimeCurrencyText(label), 14, 600, KeloColor::text, line);
        // Plain text stops QLabel from guessing at rich text, so a label holding "<" or "&"
        // appears as written.
        labelView->setTextFormat(Qt::PlainText);
        row->addWidget(labelView);
        row->addWidget(new KeloIconView(KeloIcon::helpCircle, 16, KeloColor::secondaryText, line));
        row->addStretch(1);
        hintView = new KeloPopup(line, hint, FinanceSimpleDataCard::kHintWidth, true, false, this);
        hintView->setObjectName(u"financeCardHint"_s);
        auto* top = new QHBoxLayout;
        top->setContentsMargins(0, 0, 0, 0);
        top->addWidget(hintView);
        // The stretch takes the free width, leaving the popup at the left edge.
        top->addStretch(1);
        column->addLayout(top);
        column->addSpacing(10);
        valueView = keloLabel(value, 20, 600, KeloColor::text, this);
        valueView->setTextFormat(Qt::PlainText);
        valueView->setFixedHeight(28);
        column->addWidget(valueView);
    }

    // Replaces all three texts without rebuilding the block. The label is resolved through the
    // scope when there is one, otherwise through the same fallback the constructor uses.
    void set(const QString& label, const QString& hint, const QString& value) {
        // Keeps the unresolved label, because showEvent() has to start from it and not from text
        // in which the currency is already filled in.
        rawLabel = label;
        ProviderScope* scope = ProviderScope::of(this);
        const QString shown =
            scope ? CurrencyFormat::runtimeCurrencyTextByRef(scope, label) : CurrencyFormat::runtimeCurrencyText(label);
        if (labelView->text() != shown) labelView->setText(shown);
        hintView->setTips(hint);
        if (valueView->text() != value) valueView->setText(value);
    }

    QString rawLabel;
    QLabel* labelView;
    QLabel* valueView;
    KeloPopup* hintView;

protected:
    // Runs at each show, so a label set before the block had a scope is corrected by the time it
    // is seen.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // The store's symbol once the card sits in a scope.
        if (ProviderScope* scope = ProviderScope::of(this))
            labelView->setText(CurrencyFormat::runtimeCurrencyTextByRef(scope, rawLabel));
    }
};

// Call this only from the card's own paintEvent(), as a widget can be painted on only there. The
// 1-pixel pen is centred on its path, so the half-pixel inset keeps the whole stroke inside the
// widget; without it the outer half of the border would be clipped.
void paintFinanceCardFrame(QWidget* card) {
    QPainter p(card);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(card->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// A plain child widget does not paint its palette's window colour by itself, so the auto-fill flag
// is needed as well as the colour.
void financePageGround(QWidget* page) {
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, KeloColor::pageGrey);
    page->setPalette(pal);
}

// Neither bar is ever displayed, so nothing on screen takes width from the content. The resizable
// flag makes the content widget follow the width of the viewport.
QScrollArea* financeReportScroll(const QString& name, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    return scroll;
}

// Returns false when the cell is null or not a QLabel, which tells the caller that the text was
// not placed. True also covers a cell that already had this text.
bool financeSetCellText(QWidget* cell, const QString& text) {
    auto* label = qobject_cast<QLabel*>(cell);
    if (!label) return false;
    if (label->text() != text) label->setText(text);
    return true;
}

// NaN and infinity are formatted as 0, so a division by zero upstream does not reach the decimal
// code.
QString financeDropZero(double v) { return Decimal::dropZero(Number(std::isfinite(v) ? v : 0.0)); }

// Installs the page's layout, so the page must not have one yet. The filter keeps its own height
// at the top and the scroll area takes the rest; the area comes back empty for the caller to fill.
QScrollArea* financeReportColumn(QWidget* page, QWidget* filter, const QString& scrollName) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(filter);
    QScrollArea* scroll = financeReportScroll(scrollName, page);
    column->addWidget(scroll, 1);
    return scroll;
}

FinanceNoticeBox::FinanceNoticeBox(QWidget* parent, const QColor& fill, qreal radius)
    : QWidget(parent), fill_(fill), radius_(radius) {}

// With no pen the fill reaches the edges of the widget, so no half-pixel inset is needed here.
void FinanceNoticeBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    p.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

QLabel* financeWarnIcon(QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(QPixmap(u":/assets/images/common/icon.warn.png"_s).scaled(16, 16, Qt::KeepAspectRatio,
                                                                              Qt::SmoothTransformation));
    // The label stays 16 by 16 even if the scaled picture is narrower or lower, so rows with the
    // icon line up.
    icon->setFixedSize(16, 16);
    return icon;
}

// The label, value and hint pointers kept here refer to widgets inside the figure block. The block
// belongs to the card as its Qt child, so they stay valid for as long as the card lives.
FinanceSimpleDataCard::FinanceSimpleDataCard(const QString& label, const QString& hint, const QString& value,
                                             QWidget* parent)
    : QWidget(parent), rawLabel_(label) {
    setObjectName(u"FinanceSimpleDataCard"_s);
    setFixedSize(financeCardWidthCalc(), kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 13);
    column->setSpacing(0);
    auto* block = new FinanceFigureBlock(label, hint, value, this);
    figure_ = block;
    label_ = block->labelView;
    value_ = block->valueView;
    hint_ = block->hintView;
    column->addWidget(block);
    column->addStretch(1);
}

void FinanceSimpleDataCard::set(const QString& label, const QString& hint, const QString& value) {
    rawLabel_ = label;
    figure_->set(label, hint, value);
}

// Gives the text on screen, after currency formatting, which need not equal the label passed to
// set().
QString FinanceSimpleDataCard::label() const { return label_->text(); }
QString FinanceSimpleDataCard::value() const { return value_->text(); }

void FinanceSimpleDataCard::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

void FinanceSimpleDataCard::paintEvent(QPaintEvent*) { paintFinanceCardFrame(this); }

// ---- comparison rows and the other cards

namespace {

QLabel* financeCardText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent) {
    QLabel* l = keloLabel(text, size, weight, color, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

// A figure row of a metric card: label (hint icon and bubble when the hint is
// not empty) at the left, value at the right. New figures and texts are set
// in place; only a hint that comes or goes changes the label's box.
class FinanceDataLine : public QWidget {
public:
    // The icon and the popup are created even for an empty hint, so setData() can switch the hint
    // on or off later without touching the layout. The two texts start empty and are filled by the
    // setData() call at the end, which needs all the widgets in place.
    FinanceDataLine(const FinanceDataCardData& d, int height, qreal labelSize, int labelWeight, qreal valueSize,
                    int valueWeight, int iconSize, QWidget* parent)
        : QWidget(parent), labelSize_(labelSize), valueFont_(KeloTheme::font(valueSize, valueWeight)), iconSize_(iconSize) {
        setFixedHeight(height);
        row_ = new QHBoxLayout(this);
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setSpacing(0);
        label_ = new QWidget;
        auto* labelRow = new QHBoxLayout(label_);
        labelRow->setContentsMargins(0, 0, 0, 0);
        labelRow->setSpacing(4);
        labelView_ = financeCardText(QString(), labelSize, labelWeight, KeloColor::text, label_);
        // The unshrunk font is the starting point of every later fit. Fitting from the current
        // font would make a label smaller with each update and never let it grow back.
        baseFont_ = labelView_->font();
        labelRow->addWidget(labelView_);
        icon_ = new KeloIconView(KeloIcon::helpCircle, iconSize, KeloColor::secondaryText, label_);
        labelRow->addWidget(icon_);
        popup_ = new KeloPopup(label_, d.hint, 220, true, false, this);
        row_->addWidget(popup_);
        row_->addStretch(1);
        row_->addSpacing(8);
        value_ = financeCardText(QString(), valueSize, valueWeight, KeloColor::text, this);
        row_->addWidget(value_);
        setData(d);
    }

    // The room for the label is the card width less 28 for the card's side margins, the width of
    // the value, a gap of 8 and, with a hint, the icon and its gap of 4. On a 308-wide card with a
    // 90-wide value and a 16 icon that is 308 - 28 - 90 - 8 - 20 = 162.
    void setData(const FinanceDataCardData& d) {
        const QString labelText = CurrencyFormat::runtimeCurrencyText(d.label);
        const bool hint = !d.hint.isEmpty();
        // A label too long for the card beside its figure (English ones) is drawn
        // a little smaller, so that 8 stay free before the figure.
        const int room = financeCardWidthCalc() - 28 - QFontMetrics(valueFont_).horizontalAdvance(d.value) - 8 -
                         (hint ? iconSize_ + 4 : 0);
        // A new value alone can change the room, so the font is fitted again even when the label
        // stays the same. The size limit comes to 11 for both label sizes in use: 14 * 4 / 5 is
        // cut to 11, and 12 gives 9, which is raised to 11.
        if (labelView_->text() != labelText || room != room_) {
            labelView_->setFont(keloFitFont(baseFont_, labelText, room, std::max(11, int(labelSize_ * 4 / 5))));
            labelView_->setText(labelText);
            room_ = room;
        }
        if (value_->text() != d.value) value_->setText(d.value);
        icon_->setVisible(hint);
        popup_->setTips(d.hint);
        // Without a hint the label takes no taps.
        popup_->setAttribute(Qt::WA_TransparentForMouseEvents, !hint);
    }

    QString value() const { return value_->text(); }

private:
    qreal labelSize_;
    QFont valueFont_;
    QFont baseFont_;
    int iconSize_;
    // The room of the last fit; -1 means none was done yet, so the first setData() fits the font
    // even for an empty label.
    int room_ = -1;
    QHBoxLayout* row_;
    QWidget* label_;
    QLabel* labelView_;
    KeloIconView* icon_;
    KeloPopup* popup_;
    QLabel* value_;
};

// Both arrows are created here and set() shows at most one. A hidden arrow takes no room, so
// without a trend the rate moves to the right edge.
FinanceCompareRow::FinanceCompareRow(const QString& label, const QString& rate, QWidget* parent) : QWidget(parent) {
    setObjectName(u"financeCompareRow"_s);
    setFixedHeight(18);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    label_ = financeCardText(QString(), 12, 400, KeloColor::secondaryText, this);
    row->addWidget(label_);
    row->addStretch(1);
    rate_ = financeCardText(QString(), 12, 400, KeloColor::secondaryText, this);
    row->addWidget(rate_);
    // Up for a rise, down for a fall; the one that fits shows.
    up_ = new FinanceGlyph(KeloIcon::caretLeftSmall, 14, KeloColor::danger, 0.25, this);
    up_->setFixedSize(14, 18);
    row->addWidget(up_);
    down_ = new FinanceGlyph(KeloIcon::caretLeftSmall, 14, KeloColor::finished, -0.25, this);
    down_->setFixedSize(14, 18);
    row->addWidget(down_);
    set(label, rate);
}

// The rate is a number as text, without the percent sign. "12.5" shows as "12.5%" in the danger
// colour with the up arrow, "-3" as "-3%" in the finished colour with the down arrow. Zero, or
// text that is not a number, gives trend 0: the secondary text colour and no arrow. Trimming
// serves the parsing only; the shown text keeps the rate as it came.
void FinanceCompareRow::set(const QString& label, const QString& rate) {
    bool ok = false;
    const double n = rate.trimmed().toDouble(&ok);
    trend_ = !ok || n == 0 ? 0 : n > 0 ? 1 : -1;
    const QColor color = trend_ > 0 ? KeloColor::danger : trend_ < 0 ? KeloColor::finished : KeloColor::secondaryText;
    if (label_->text() != label) label_->setText(label);
    const QString shown = rate + u'%';
    if (rate_->text() != shown) rate_->setText(shown);
    QPalette pal = rate_->palette();
    pal.setColor(QPalette::WindowText, color);
    rate_->setPalette(pal);
    up_->setVisible(trend_ > 0);
    down_->setVisible(trend_ < 0);
}

QString FinanceCompareRow::rateText() const { return rate_->text(); }

// Two comparison rows are always created, whatever the spec holds, so a later spec can use one or
// both without a rebuild. They start blank, and setSpec() fills or hides them.
FinanceDataCompareCard::FinanceDataCompareCard(const FinanceDataCompareCardSpec& spec, QWidget* parent)
    : QWidget(parent), height_(spec.height) {
    setObjectName(u"FinanceDataCompareCard"_s);
    setFixedSize(financeCardWidthCalc(), spec.height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 13);
    column->setSpacing(0);
    figure_ = new FinanceFigureBlock(spec.label, spec.hint, spec.value, this);
    column->addWidget(figure_);
    column->addStretch(1);
    // 2 between the rows; a hidden row takes no room.
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    column->addLayout(rows);
    for (int i = 0; i < 2; ++i) {
        auto* r = new FinanceCompareRow(QString(), QString(), this);
        rows_ << r;
        rows->addWidget(r);
    }
    setSpec(spec);
}

// The height is fixed at construction and there are only two rows, so another height or a longer
// list is refused before anything is touched.
bool FinanceDataCompareCard::setSpec(const FinanceDataCompareCardSpec& spec) {
    if (spec.height != height_ || spec.compare.size() > rows_.size()) return false;
    figure_->set(spec.label, spec.hint, spec.value);
    // The rows with a label, in order, from the top.
    int shown = 0;
    for (const FinanceCompare& c : spec.compare) {
        if (c.label.isEmpty()) continue;
        // Rows are filled by `shown`, not by position in the list, so a skipped entry leaves no
        // gap. With the labels "" and "A", the second entry goes into row 0 and row 1 is hidden.
        rows_[shown]->set(c.label, c.rate);
        rows_[shown]->setVisible(true);
        ++shown;
    }
    for (int i = shown; i < rows_.size(); ++i) rows_[i]->setVisible(false);
    return true;
}

// Tests isHidden() because isVisible() is also false while the card itself is not on screen; this
// way the rows in use are reported before the first show too.
QList<FinanceCompareRow*> FinanceDataCompareCard::rows() const {
    QList<FinanceCompareRow*> out;
    for (FinanceCompareRow* r : rows_)
        if (!r->isHidden()) out << r;
    return out;
}

KeloPopup* FinanceDataCompareCard::hint() const { return figure_->hintView; }

QString FinanceDataCompareCard::label() const { return figure_->labelView->text(); }
QString FinanceDataCompareCard::value() const { return figure_->valueView->text(); }
void FinanceDataCompareCard::paintEvent(QPaintEvent*) { paintFinanceCardFrame(this); }

// The main figure is lines_[0] and item i is lines_[i + 1]; setSpec() relies on this order. Large
// cards stack full-size lines with fixed gaps, the others put smaller lines under a cut line. The
// height is not adapted to the number of items: a large card with two needs 20 + 4 + 10 + 20 + 14
// + 20 + 4 = 92, plus 27 for the margins, so 119.
FinanceDataCard::FinanceDataCard(const FinanceDataCardSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setObjectName(u"FinanceDataCard"_s);
    setFixedSize(financeCardWidthCalc(), spec.height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 13);
    column->setSpacing(0);
    lines_ << new FinanceDataLine(spec.main, 20, 14, 600, 16, 600, 16, this);
    column->addWidget(lines_.back());
    if (!spec.large) {
        column->addSpacing(11);
        column->addWidget(new KeloCutLine({.width = financeCardWidthCalc() - 24}, this));
        column->addSpacing(13);
    }
    column->addSpacing(4);
    for (int i = 0; i < spec.items.size(); ++i) {
        if (spec.large) {
            column->addSpacing(i == 0 ? 10 : 14);
            lines_ << new FinanceDataLine(spec.items[i], 20, 14, 600, 16, 600, 16, this);
            column->addWidget(lines_.back());
        } else {
            // A stretch between items, with none after the last, spreads the small lines evenly
            // down to the bottom of the card.
            if (i > 0) column->addStretch(1);
            lines_ << new FinanceDataLine(spec.items[i], 18, 12, 400, 12, 400, 14, this);
            column->addWidget(lines_.back());
        }
    }
    // Without stretches between items the spare height has to go below the lines, or the layout
    // would share it out among them.
    if (spec.large || spec.items.isEmpty()) column->addStretch(1);
    column->addSpacing(4);
}

// The number of items, the large flag and the height decide which widgets and gaps were built, so
// a change in one of them cannot be applied in place.
bool FinanceDataCard::setSpec(const FinanceDataCardSpec& spec) {
    if (spec.items.size() != spec_.items.size() || spec.large != spec_.large || spec.height != spec_.height) return false;
    spec_ = spec;
    lines_[0]->setData(spec.main);
    for (int i = 0; i < spec.items.size(); ++i) lines_[i + 1]->setData(spec.items[i]);
    return true;
}

// The main value comes first, then the items in the order of the spec.
QStringList FinanceDataCard::values() const {
    QStringList out;
    for (const FinanceDataLine* line : lines_) out << line->value();
    return out;
}

void FinanceDataCard::paintEvent(QPaintEvent*) { paintFinanceCardFrame(this); }

// The number of rows is fixed here; setRows() then fills the empty labels and sets the column
// widths.
FinanceTableCard::FinanceTableCard(const FinanceTableCardData& header, const QList<FinanceTableCardData>& rows,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"FinanceTableCard"_s);
    setFixedSize(financeCardWidthCalc(), kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 13);
    column->setSpacing(0);
    // Builds one line and also appends its three labels to lines_. The order of the calls
    // therefore matters: the header comes first and becomes lines_[0], and data row i becomes
    // lines_[i + 1].
    const auto line = [this](int weight) {
        auto* w = new QWidget(this);
        w->setFixedHeight(18);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        QLabel* name = financeCardText(QString(), 12, weight, KeloColor::text, w);
        name->setMinimumWidth(60);
        row->addWidget(name, 1);
        QLabel* amount = financeCardText(QString(), 12, weight, KeloColor::text, w);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(amount);
        QLabel* share = financeCardText(QString(), 12, weight, KeloColor::text, w);
        share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(share);
        lines_ << std::array<QLabel*, 3>{name, amount, share};
        return w;
    };
    column->addWidget(line(600));
    column->addSpacing(6);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) column->addSpacing(3);
        column->addWidget(line(400));
    }
    column->addStretch(1);
    setRows(header, rows);
}

// Takes only as many rows as the card was built with; the extra 1 is the header. On false the old
// texts and widths stay.
bool FinanceTableCard::setRows(const FinanceTableCardData& header, const QList<FinanceTableCardData>& rows) {
    if (rows.size() + 1 != lines_.size()) return false;
    // The amount and share columns as wide as their widest text (the header's
    // semibold), the name taking the rest: an English name may be long.
    QFont probe;
    // Measures with the header's weight for all lines, since semibold text is normally the wider
    // one and the lighter rows then fit as well.
    probe.setPixelSize(12);
    probe.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(probe);
    // Both widths include 8 of spare room, and the share column is never under 40. If the widest
    // amount measures 61 and the widest share 28, the columns become 69 and 40, as 28 + 8 = 36 is
    // below the minimum.
    int amountWidth = 0, shareWidth = 40;
    const QList<FinanceTableCardData> all = QList<FinanceTableCardData>{header} + rows;
    for (const FinanceTableCardData& d : all) {
        amountWidth = std::max(amountWidth, metrics.horizontalAdvance(d.amount) + 8);
        shareWidth = std::max(shareWidth, metrics.horizontalAdvance(d.share) + 8);
    }
    for (int i = 0; i < all.size(); ++i) {
        const auto& [name, amount, share] = lines_[i];
        const QString texts[3] = {all[i].name, all[i].amount, all[i].share};
        QLabel* const labels[3] = {name, amount, share};
        for (int k = 0; k < 3; ++k)
            if (labels[k]->text() != texts[k]) labels[k]->setText(texts[k]);
        // Each line has a layout of its own, so the columns align only because every line gets the
        // same fixed widths.
        amount->setFixedWidth(amountWidth);
        share->setFixedWidth(shareWidth);
    }
    return true;
}

// Reads line by line, header first, with name, amount and share in that order: three texts per
// line.
QStringList FinanceTableCard::texts() const {
    QStringList out;
    for (const auto& line : lines_)
        for (const QLabel* l : line) out << l->text();
    return out;
}

void FinanceTableCard::paintEvent(QPaintEvent*) { paintFinanceCardFrame(this); }

}  // namespace kelo

#include "moc_finance_cards.cpp"
