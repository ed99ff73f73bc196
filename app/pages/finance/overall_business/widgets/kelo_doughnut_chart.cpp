/*
 * Draws a list of parts as a ring and shows a box with the figures of the tapped part. New items
 * are filtered into segments, summed, and laid onto the existing pie slices; a tap stores an index
 * into those segments, and the box is then built anew from segment and total. While a part is
 * selected, an event filter on the whole application watches for a press outside the chart. The
 * box is a child of the chart's parent, so the chart itself has to move, hide and delete it.
 */
#include "pages/finance/overall_business/widgets/kelo_doughnut_chart.h"

#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

// Rounds to two decimals by way of hundredths: 1 of 3 is 33.333…, times 100 and rounded 3333, so
// "33.33%". 3 of 4 is whole and gives "75%", 1 of 8 gives "12.50%".
QString doughnutShareText(double value, double total) {
    if (!std::isfinite(value) || !std::isfinite(total) || total == 0) return u"0%"_s;
    const double share = std::round(value / total * 100 * 100) / 100;
    // Two finite numbers can still overflow when divided by a tiny total; the check also keeps
    // infinity out of the integer cast below.
    if (!std::isfinite(share)) return u"0%"_s;
    if (share == std::trunc(share)) return QString::number(qint64(share)) + u'%';
    return QString::number(share, 'f', 2) + u'%';
}

KeloDoughnutTooltip::KeloDoughnutTooltip(const KeloDoughnutChartItem& item, double total, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"KeloDoughnutTooltip"_s);
    setFixedSize(160, 62);
    // Presses go through the box to the chart below it, so a slice under the box can still be
    // tapped.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(6);
    column->addStretch(1);
    auto* first = new QHBoxLayout;
    first->setSpacing(0);
    auto* dot = new QWidget(this);
    dot->setFixedSize(6, 6);
    dot->setStyleSheet(u"background:%1;border-radius:3px;"_s.arg(item.color.name()));
    first->addWidget(dot);
    first->addSpacing(6);
    auto* name = new KeloElidedLabel(item.name, KeloTheme::font(12), KeloColor::white, this);
    first->addWidget(name, 1);
    first->addSpacing(8);
    // A value that is not finite shows as 0.00, in step with the "0%" of the share text.
    value_ = keloLabel(QString::number(std::isfinite(item.value) ? item.value : 0.0, 'f', 2), 12, 400,
                       KeloColor::white, this);
    value_->setTextFormat(Qt::PlainText);
    first->addWidget(value_);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(0);
    // The Chinese word in both languages.
    second->addWidget(keloLabel(LocaleSettings::instance().translations(AppLocale::zh).finance.shared.table.share, 12,
                                400, KeloColor::white, this));
    second->addStretch(1);
    share_ = keloLabel(doughnutShareText(item.value, total), 12, 400, KeloColor::white, this);
    second->addWidget(share_);
    column->addLayout(second);
    column->addStretch(1);
}

QString KeloDoughnutTooltip::valueText() const { return value_->text(); }
QString KeloDoughnutTooltip::shareText() const { return share_->text(); }

void KeloDoughnutTooltip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KeloColor::bubble);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

// The size is fixed before the items are set, because the first rebuild gives the view the chart's
// current rect and nothing resizes it later.
KeloDoughnutChart::KeloDoughnutChart(const QList<KeloDoughnutChartItem>& items, QWidget* parent) : QWidget(parent) {
    setObjectName(u"KeloDoughnutChart"_s);
    setFixedSize(kSize, kSize);
    setItems(items);
}

// The box belongs to the chart's parent and would outlive the chart. If the parent has already
// deleted it, the QPointer is null and the delete does nothing.
KeloDoughnutChart::~KeloDoughnutChart() {
    qApp->removeEventFilter(this);
    delete tooltip_;
}

// Indices used for selection count the segments, not the items passed in: values 5, 0, 3 become
// two segments with a total of 8, and index 1 is the third item. The total is signed while slices
// go by magnitude: 30 and -10 give a total of 20 and shares of 150% and -50%, drawn as three
// quarters and one quarter.
void KeloDoughnutChart::setItems(const QList<KeloDoughnutChartItem>& items) {
    segments_.clear();
    total_ = 0;
    for (const KeloDoughnutChartItem& item : items) {
        // Not a number counts as nothing.
        if (!std::isfinite(item.value) || item.value == 0) continue;
        segments_ << item;
        total_ = Decimal::add(total_, item.value);
    }
    rebuild();
}

void KeloDoughnutChart::rebuild() {
    // The view and the slices there are stay and take the new parts: a
    // report read again while the cashier holds a slice leaves it under the
    // finger. Only slices past the new count go, and new ones come at the end.
    if (segments_.isEmpty()) {
        // The old slices stay in the hidden series and are overwritten by the next parts. The
        // selection stays too, but no index is in range now, so placeTooltip() only removes the
        // box.
        if (view_) view_->hide();
        placeTooltip();
        return;
    }
    if (!view_) {
        auto* chart = new QChart;
        chart->setBackgroundVisible(false);
        chart->setMargins(QMargins());
        chart->setBackgroundRoundness(0);
        chart->legend()->hide();
        chart->setAnimationOptions(QChart::NoAnimation);
        series_ = new QPieSeries;
        series_->setPieSize(1.0);
        series_->setHoleSize(0.58);
        series_->setPieStartAngle(0);
        series_->setPieEndAngle(360);
        chart->addSeries(series_);
        chart->setContentsMargins(-10, -10, -10, -10);
        // The view takes ownership of the chart, and the chart has taken the series, so series_
        // lives as long as view_.
        view_ = new QChartView(chart, this);
        view_->setObjectName(u"doughnutView"_s);
        view_->setRenderHint(QPainter::Antialiasing);
        view_->setFrameShape(QFrame::NoFrame);
        view_->setStyleSheet(u"background: transparent"_s);
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setGeometry(rect());
    }
    while (series_->count() > segments_.size()) series_->remove(series_->slices().constLast());
    for (int i = 0; i < segments_.size(); ++i) {
        // A slice's size is its magnitude: a negative part still shows.
        const qreal size = std::abs(segments_[i].value);
        if (i < series_->count()) {
            // Label, value and colour are all that can differ between parts; pen and click
            // connection stay from when the slice was made.
            QPieSlice* slice = series_->slices().at(i);
            slice->setLabel(segments_[i].name);
            slice->setValue(size);
            slice->setColor(segments_[i].color);
            continue;
        }
        auto* slice = new QPieSlice(segments_[i].name, size);
        slice->setColor(segments_[i].color);
        // A thin line of the card's white between slices.
        slice->setPen(QPen(KeloColor::white, 1.2));
        slice->setLabelVisible(false);
        series_->append(slice);
        // The captured index stays right because slices are only added and removed at the end, so
        // none ever changes its position. Inserting or sorting slices would break it.
        connect(slice, &QPieSlice::clicked, this, [this, i] { selectSegment(i); });
    }
    view_->show();
    placeTooltip();
}

// Any index is accepted; one out of range is remembered but shows no box. Installing the same
// filter again does not stack it, so tapping slice after slice is fine.
void KeloDoughnutChart::selectSegment(int index) {
    selected_ = index;
    qApp->installEventFilter(this);
    placeTooltip();
}

void KeloDoughnutChart::clearSelection() {
    selected_.reset();
    qApp->removeEventFilter(this);
    placeTooltip();
}

void KeloDoughnutChart::placeTooltip() {
    // The box is never updated, only replaced, so new figures cannot leave old text behind.
    // Deleting it also nulls the QPointer, and tooltip() then gives null when the check below
    // returns early.
    delete tooltip_;
    if (!selected_ || *selected_ < 0 || *selected_ >= segments_.size()) return;
    // Over the chart, centred, free to stand out of it: a child of the
    // chart's parent, so it scrolls with it.
    QWidget* top = parentWidget() ? parentWidget() : window();
    tooltip_ = new KeloDoughnutTooltip(segments_[*selected_], total_, top);
    // mapTo() needs an ancestor or the widget itself, and `top` is one or the other.
    const QPoint centre = mapTo(top, rect().center());
    // With the chart at 120 × 120 its centre is (59, 59), so the 160 × 62 box starts 21 to the
    // left of the chart and 28 below its top.
    tooltip_->move(centre - QPoint(tooltip_->width() / 2, tooltip_->height() / 2));
    // A hidden chart must not leave its box standing over the parent.
    if (isVisible()) {
        tooltip_->show();
        tooltip_->raise();
    }
}

// Sees the presses of the whole application but passes them on, so the press that closes the box
// still reaches its target. A press inside the chart's square keeps the selection, even beside the
// ring, and a tap on another slice simply replaces it.
bool KeloDoughnutChart::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && selected_) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        // The same press also passes through the window object, which is not a widget; only the
        // delivery to a widget counts.
        if (w) {
            const QRect area(mapToGlobal(QPoint(0, 0)), size());
            if (!area.contains(me->globalPosition().toPoint())) clearSelection();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KeloDoughnutChart::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Not being a child, the box does not hide along with the chart. The selection is kept.
    if (tooltip_) tooltip_->hide();
}

void KeloDoughnutChart::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The position is relative to the chart's parent, so it is out of date once the chart moves
    // within it.
    if (tooltip_) placeTooltip();
}

}  // namespace kelo

#include "moc_kelo_doughnut_chart.cpp"
