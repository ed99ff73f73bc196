/*
 * Lays out a timed fee's details once and then refreshes the texts in place. The constructor calls
 * build(), which makes the widgets through row() and ends with fill(); later setInfo() and a
 * language change run fill() again on the same widgets. fill() reads info_ and the current
 * translations, and setRow() both sets a row's labels and appends "label|value" to rows_, so the
 * order of its calls is the order rowTexts() reports. Breakdown lines and charging periods vary in
 * number, so two keyed child lists hold them and their keys decide which rows are kept.
 */
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/desk/widgets/desk_dialog_scroll.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// The dialog's width of 480 less the content's side margins of 20 each.
constexpr int kContentWidth = 440;
constexpr int kBreakdownWidth = 360;
constexpr int kBreakdownValue = 200;

// An unset moment arrives as a zero date, so "0000-00-00 00:00:00" becomes "-"; an empty text
// passes through as it is.
QString orDash(const QString& moment) { return moment.startsWith(u"0000") ? u"-"_s : moment; }

// Plain text keeps markup in a back-end string from being rendered; word wrap lets a long value
// grow downwards.
QLabel* infoText(const QString& text, const QColor& colour, QWidget* parent, int weight = 400, qreal size = 14) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(KeloTheme::font(size, weight));
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(colour.name()));
    return l;
}

// A label that acts as a link: it calls onTap when a press on it is released inside it.
class InfoAction : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onTap;

protected:
    // A plain label would let the press go on to its parent, and the release would then go there
    // too; accepting it brings the release here.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Sliding off the label before letting go cancels the tap.
        if (rect().contains(e->position().toPoint()) && onTap) onTap();
    }
};

}  // namespace

DeskServiceFeeTimerInfoDialog::DeskServiceFeeTimerInfoDialog(DeskServiceFeeTimerInfo info, bool readOnly,
                                                             std::function<void(const QString&, const QString&)> onEdit,
                                                             std::function<QString(double)> money, QWidget* parent)
    : KeloDialogLayout(480, 600, nullptr, parent), info_(std::move(info)), readOnly_(readOnly),
      onEdit_(std::move(onEdit)), money_(std::move(money)) {
    setObjectName(u"deskServiceFeeTimerInfoDialog"_s);
    // Must come before build(), whose fill() already formats the price with money_.
    if (!money_) money_ = [](double v) { return CurrencyFormat::format(v); };
    setPadding({});
    build();
    bindTexts(this, [this](const Translations&) {
        // The count is part of each period's key, so raising it before fill() has the period rows
        // made anew in the new language.
        ++language_;
        fill();
    });
}

// The widgets stay; fill() remakes only lines or periods whose keys differ from the last ones.
void DeskServiceFeeTimerInfoDialog::setInfo(DeskServiceFeeTimerInfo info) {
    info_ = std::move(info);
    fill();
}

// Makes one label-and-value row with empty texts. A width of -1 leaves that column at its natural
// size, and `below` is the space under the row. With `instead`, that widget takes the value's
// place and Row::value stays null.
DeskServiceFeeTimerInfoDialog::Row DeskServiceFeeTimerInfoDialog::row(QVBoxLayout* into, int below, int labelWidth,
                                                                      int valueWidth, QWidget* instead, bool action) {
    Row r;
    r.widget = new QWidget;
    auto* line = new QHBoxLayout(r.widget);
    line->setContentsMargins(0, 0, 0, below);
    // Inner rows fill their column exactly: label, a gap of 10, value.
    line->setSpacing(labelWidth > 0 && valueWidth > 0 ? 10 : 12);
    r.label = infoText(QString(), KeloColor::text, r.widget);
    // A label beside a column keeps one line; the column gives way (see fill).
    if (instead) r.label->setWordWrap(false);
    if (labelWidth > 0) {
        r.label->setFixedWidth(labelWidth);
        r.label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    line->addWidget(r.label, 0, Qt::AlignTop);
    line->addStretch();
    if (instead) {
        line->addWidget(instead, 0, Qt::AlignTop);
    } else {
        if (action) {
            auto* a = new InfoAction(QString(), r.widget);
            a->setFont(KeloTheme::font(14));
            a->setStyleSheet(u"color: #5369F8; background: transparent;"_s);
            // The start shown when tapped, not when the row was made.
            a->onTap = [this] {
                if (onEdit_) onEdit_(info_.chargingStartTime, info_.openTime);
            };
            a->setObjectName(u"timerInfoAction"_s);
            line->addWidget(a, 0, Qt::AlignTop);
            // Set only for an action row, so in a read-only dialog edit_ stays null and
            // editAction() returns null.
            edit_ = a;
        }
        r.value = infoText(QString(), KeloColor::text, r.widget);
        r.value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (valueWidth > 0) r.value->setFixedWidth(valueWidth);
        line->addWidget(r.value, 0, Qt::AlignTop);
    }
    // With a null `into` the caller must place the returned widget; the keyed lists take theirs
    // this way.
    if (into) into->addWidget(r.widget);
    return r;
}

// Texts that already match are not set again, but the row is always recorded. A row without a
// value label, such as the breakdown heading, records "label|".
void DeskServiceFeeTimerInfoDialog::setRow(const Row& r, const QString& label, const QString& value) {
    if (r.label->text() != label) r.label->setText(label);
    if (r.value && r.value->text() != value) r.value->setText(value);
    rows_ << label + u'|' + value;
}

void DeskServiceFeeTimerInfoDialog::build() {
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new KeloDialogHeader({.title = t().desk.serviceFee.timerDetail.title}, body_);
    column->addWidget(header_);
    auto* content = new QWidget;
    auto* c = new QVBoxLayout(content);
    c->setContentsMargins(20, 0, 20, 20);
    c->setSpacing(0);
    auto heading = [&] {
        QLabel* h = infoText(QString(), KeloColor::text, content, 700, 14);
        c->addWidget(h);
        c->addSpacing(10);
        return h;
    };
    detailHeading_ = heading();
    amount_ = row(c, 15);
    duration_ = row(c, 15);
    open_ = row(c, 15);
    // The one row that can carry the Edit link, and only when the dialog is not read-only.
    start_ = row(c, 15, -1, -1, nullptr, !readOnly_);
    end_ = row(c, 15);
    breakdown_ = new QWidget;
    auto* b = new QVBoxLayout(breakdown_);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(0);
    lines_ = new KeloKeyedChildren(b, this);
    breakdownRow_ = row(c, 0, -1, -1, breakdown_);
    c->addSpacing(20);
    c->addWidget(new KeloDottedLine(440, content));
    c->addSpacing(20);
    ruleHeading_ = heading();
    timing_ = row(c, 15);
    periodRule_ = row(c, 15);
    auto* periodBox = new QWidget;
    auto* pb = new QVBoxLayout(periodBox);
    pb->setContentsMargins(0, 0, 0, 0);
    pb->setSpacing(0);
    periods_ = new KeloKeyedChildren(pb, this);
    c->addWidget(periodBox);
    effective_ = row(c, 15);
    c->addStretch();
    column->addWidget(deskDialogScroll(content, body_), 1);
    auto* footWrap = new QWidget(body_);
    auto* footRow = new QHBoxLayout(footWrap);
    footRow->setContentsMargins(20, 0, 20, 0);
    footRow->addWidget(new KeloDialogFooter({.onConfirm = [this] { KeloNavigator::pop(this); }, .hideCancel = true}, footWrap));
    column->addWidget(footWrap);
    // Has to follow the last row() call, since fill() reaches into the headings, rows and both
    // lists made above.
    fill();
    setChild(body_);
}

// Clears rows_ first, otherwise a second run would append the rows to the earlier ones.
void DeskServiceFeeTimerInfoDialog::fill() {
    rows_.clear();
    const auto& d = t().desk.serviceFee.timerDetail;
    header_->setTitle(d.title);
    detailHeading_->setText(d.chargingDetail);
    ruleHeading_->setText(d.chargingRule);
    setRow(amount_, d.chargingAmount, money_(info_.price));
    setRow(duration_, d.duration, deskDurationText(info_.chargingTime));
    setRow(open_, d.openTime, info_.openTime);
    setRow(start_, d.startTime, orDash(info_.chargingStartTime));
    // edit_ is declared as a QWidget but holds the InfoAction made in row(), which is a QLabel.
    if (edit_) static_cast<QLabel*>(edit_)->setText(t().desk.serviceFee.actions.edit);
    setRow(end_, d.endTime, orDash(info_.chargingEndTime));
    // The breakdown: "label||value" lines, or a value alone, in a column of
    // 360 that narrows its labels where a longer heading ("Breakdown:")
    // leaves less of the 440 of the row.
    const int headingWidth = keloTextWidth(KeloTheme::font(14), d.chargingBreakdown);
    // A heading 60 wide leaves 440 - 60 - 12 = 368, so the column keeps 360 and its labels get
    // 150. One 100 wide leaves 328, and the labels get 328 - 10 - 200 = 118.
    const int breakdownWidth = std::min(kBreakdownWidth, kContentWidth - headingWidth - 12);
    const int breakdownLabel = breakdownWidth - 10 - kBreakdownValue;
    breakdown_->setFixedWidth(breakdownWidth);
    // A line shows only its text: keyed by it (and the column's width).
    const QString width = QString::number(breakdownLabel) + u'|';
    QStringList lineKeys;
    for (const QString& lineText : info_.priceDetail) lineKeys << width + lineText;
    // Makes only the empty row at the computed label width; the loop below sets the texts, for
    // kept lines as well as new ones.
    lines_->update(lineKeys, [this, breakdownLabel](int) { return row(nullptr, 6, breakdownLabel, kBreakdownValue).widget; });
    for (int i = 0; i < info_.priceDetail.size(); ++i) {
        QWidget* w = lines_->at(i);
        // row() creates the label before the value, so the direct children come in that order.
        const QList<QLabel*> labels = w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        // "09:10-10:15||¥12" shows "09:10-10:15:" beside "¥12"; a line without "||" goes whole
        // into the value beside an empty label.
        const QStringList parts = info_.priceDetail[i].split(u"||"_s);
        const Row r{w, labels.value(0), labels.value(1)};
        if (parts.size() >= 2) setRow(r, parts[0] + u':', parts[1]);
        else setRow(r, QString(), info_.priceDetail[i]);
    }
    // Recorded after its lines, so in rowTexts() the breakdown heading follows them although it is
    // shown beside them.
    setRow(breakdownRow_, d.chargingBreakdown, QString());
    setRow(timing_, d.timingRule, deskServiceFeeTimeRuleText(info_.timeRuleOpenAfter, info_.timeRule));
    setRow(periodRule_, d.periodRule, QString());
    // A period shows only its rule: keyed by the rule's text and the language.
    QStringList periodKeys;
    // The key is the whole rule as JSON, so a change to any serialized field, a price or an hour,
    // remakes that period's row.
    for (const AssistantDeskServiceChargingRule& period : info_.chargingRule)
        periodKeys << QString::number(language_) + u'|' + QString::fromUtf8(json::toText(period));
    periods_->update(periodKeys, [this](int i) {
        const AssistantDeskServiceChargingRule& period = info_.chargingRule[i];
        const auto& d = t().desk.serviceFee.timerDetail;
        auto* inner = new QWidget;
        // Equals a line's label of 150, the gap of 10 and its value of 160.
        inner->setFixedWidth(320);
        auto* in = new QVBoxLayout(inner);
        in->setContentsMargins(0, 0, 0, 0);
        in->setSpacing(0);
        auto line = [&](const QString& label, const QString& value, int below) {
            const Row r = row(in, below, 150, 160);
            r.label->setText(label);
            r.value->setText(value);
        };
        // Rule 0 charges per time unit, 1 by a ladder with a second line for the time beyond it, 2
        // a fixed price. Another value shows the period's range with no price line.
        switch (period.chargingRule) {
        case 0: line(d.unitPrice, d.unitPriceValue(period.unitTime, money_(period.unitPrice)), 4); break;
        case 1:
            line(d.ladderPrice, deskServiceFeeLadderRuleText(period.ladderRule, money_), 4);
            line(d.exceedLadder,
                 period.exceedRule != 0 ? d.exceedUnitPrice(period.exceedTime, money_(period.exceedPrice)) : d.exceedNoCharge, 0);
            break;
        case 2: line(d.fixedPrice, d.fixedPriceValue(money_(period.fixedPrice)), 4); break;
        default: break;
        }
        const Row r = row(nullptr, 8, -1, -1, inner);
        r.label->setText(d.periodRange(period.startTime, period.endTime));
        return r.widget;
    });
    // The rows of each period, in order, for rowTexts().
    for (int i = 0; i < periods_->count(); ++i) {
        QWidget* w = periods_->at(i);
        // The row's direct children are its range label and the `inner` column; the label has no
        // child widgets and so adds nothing here.
        for (QWidget* inner : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            for (QWidget* line : inner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QList<QLabel*> l = line->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
                if (l.size() >= 2) rows_ << l[0]->text() + u'|' + l[1]->text();
            }
        const QList<QLabel*> l = w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        // The period's range goes in after its price lines, with an empty value.
        rows_ << l.value(0)->text() + u'|';
    }
    setRow(effective_, d.effectiveRule, d.effectiveRuleValue(info_.timeStartCharging, info_.timeEndCharging));
}

}  // namespace kelo

#include "moc_desk_service_fee_timer_info_dialog.cpp"
