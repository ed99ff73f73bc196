#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/desk/widgets/desk_dialog_scroll.h"
#include "utils/format/currency_format.h"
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

constexpr int kContentWidth = 440;
constexpr int kBreakdownWidth = 360;
constexpr int kBreakdownValue = 200;

QString orDash(const QString& moment) { return moment.startsWith(u"0000") ? u"-"_s : moment; }

QLabel* infoText(const QString& text, const QColor& colour, QWidget* parent, int weight = 400, qreal size = 14) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(KeloTheme::font(size, weight));
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(colour.name()));
    return l;
}

class InfoAction : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onTap;

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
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
    if (!money_) money_ = [](double v) { return CurrencyFormat::format(v); };
    setPadding({});
    bindTexts(this, [this](const Translations&) { build(); });
}

void DeskServiceFeeTimerInfoDialog::setInfo(DeskServiceFeeTimerInfo info) {
    info_ = std::move(info);
    build();
}

QWidget* DeskServiceFeeTimerInfoDialog::row(QVBoxLayout* into, const QString& label, const QString& value, int below,
                                           int labelWidth, int valueWidth, QWidget* instead, const QString& action,
                                           std::function<void()> onAction) {
    auto* w = new QWidget;
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, below);
    // Inner rows fill their column exactly: label, a gap of 10, value.
    line->setSpacing(labelWidth > 0 && valueWidth > 0 ? 10 : 12);
    QLabel* l = infoText(label, KeloColor::text, w);
    // A label beside a column keeps one line; the column gives way (see build).
    if (instead) l->setWordWrap(false);
    if (labelWidth > 0) {
        l->setFixedWidth(labelWidth);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    line->addWidget(l, 0, Qt::AlignTop);
    line->addStretch();
    if (instead) {
        line->addWidget(instead, 0, Qt::AlignTop);
    } else {
        if (!action.isEmpty()) {
            auto* a = new InfoAction(action, w);
            a->setFont(KeloTheme::font(14));
            a->setStyleSheet(u"color: #5369F8; background: transparent;"_s);
            a->onTap = std::move(onAction);
            a->setObjectName(u"timerInfoAction"_s);
            line->addWidget(a, 0, Qt::AlignTop);
            edit_ = a;
        }
        QLabel* v = infoText(value, KeloColor::text, w);
        v->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (valueWidth > 0) v->setFixedWidth(valueWidth);
        line->addWidget(v, 0, Qt::AlignTop);
    }
    into->addWidget(w);
    rows_ << label + u'|' + value;
    return w;
}

void DeskServiceFeeTimerInfoDialog::build() {
    if (body_) {
        // Later: an Edit tap inside the old body may be what rebuilds it.
        body_->hide();
        body_->deleteLater();
    }
    rows_.clear();
    edit_ = nullptr;
    const auto& d = t().desk.serviceFee.timerDetail;
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = d.title}, body_));
    auto* content = new QWidget;
    auto* c = new QVBoxLayout(content);
    c->setContentsMargins(20, 0, 20, 20);
    c->setSpacing(0);
    auto heading = [&](const QString& text) {
        QLabel* h = infoText(text, KeloColor::text, content, 700, 14);
        c->addWidget(h);
        c->addSpacing(10);
    };
    heading(d.chargingDetail);
    row(c, d.chargingAmount, money_(info_.price), 15);
    row(c, d.duration, deskDurationText(info_.chargingTime), 15);
    row(c, d.openTime, info_.openTime, 15);
    if (readOnly_) {
        row(c, d.startTime, orDash(info_.chargingStartTime), 15);
    } else {
        const QString start = info_.chargingStartTime, open = info_.openTime;
        row(c, d.startTime, orDash(start), 15, -1, -1, nullptr, t().desk.serviceFee.actions.edit, [this, start, open] {
            if (onEdit_) onEdit_(start, open);
        });
    }
    row(c, d.endTime, orDash(info_.chargingEndTime), 15);
    // The breakdown: "label||value" lines, or a value alone, in a column of
    // 360 that narrows its labels where a longer heading ("Breakdown:")
    // leaves less of the 440 of the row.
    const int headingWidth = keloTextWidth(KeloTheme::font(14), d.chargingBreakdown);
    const int breakdownWidth = std::min(kBreakdownWidth, kContentWidth - headingWidth - 12);
    const int breakdownLabel = breakdownWidth - 10 - kBreakdownValue;
    auto* breakdown = new QWidget;
    breakdown->setFixedWidth(breakdownWidth);
    auto* b = new QVBoxLayout(breakdown);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(0);
    for (const QString& lineText : info_.priceDetail) {
        const QStringList parts = lineText.split(u"||"_s);
        if (parts.size() >= 2) row(b, parts[0] + u':', parts[1], 6, breakdownLabel, kBreakdownValue);
        else row(b, QString(), lineText, 6, breakdownLabel, kBreakdownValue);
    }
    row(c, d.chargingBreakdown, QString(), 0, -1, -1, breakdown);
    c->addSpacing(20);
    auto* dotted = new KeloDottedLine(440, content);
    c->addWidget(dotted);
    c->addSpacing(20);
    heading(d.chargingRule);
    row(c, d.timingRule, deskServiceFeeTimeRuleText(info_.timeRuleOpenAfter, info_.timeRule), 15);
    row(c, d.periodRule, QString(), 15);
    for (const AssistantDeskServiceChargingRule& period : info_.chargingRule) {
        auto* inner = new QWidget;
        inner->setFixedWidth(320);
        auto* i = new QVBoxLayout(inner);
        i->setContentsMargins(0, 0, 0, 0);
        i->setSpacing(0);
        switch (period.chargingRule) {
        case 0: row(i, d.unitPrice, d.unitPriceValue(period.unitTime, money_(period.unitPrice)), 4, 150, 160); break;
        case 1:
            row(i, d.ladderPrice, deskServiceFeeLadderRuleText(period.ladderRule, money_), 4, 150, 160);
            row(i, d.exceedLadder,
                period.exceedRule != 0 ? d.exceedUnitPrice(period.exceedTime, money_(period.exceedPrice)) : d.exceedNoCharge,
                0, 150, 160);
            break;
        case 2: row(i, d.fixedPrice, d.fixedPriceValue(money_(period.fixedPrice)), 4, 150, 160); break;
        default: break;
        }
        row(c, d.periodRange(period.startTime, period.endTime), QString(), 8, -1, -1, inner);
    }
    row(c, d.effectiveRule, d.effectiveRuleValue(info_.timeStartCharging, info_.timeEndCharging), 15);
    c->addStretch();
    column->addWidget(deskDialogScroll(content, body_), 1);
    auto* footWrap = new QWidget(body_);
    auto* footRow = new QHBoxLayout(footWrap);
    footRow->setContentsMargins(20, 0, 20, 0);
    footRow->addWidget(new KeloDialogFooter({.onConfirm = [this] { KeloNavigator::pop(this); }, .hideCancel = true}, footWrap));
    column->addWidget(footWrap);
    setChild(body_);
}

}  // namespace kelo

#include "moc_desk_service_fee_timer_info_dialog.cpp"
