#include "pages/customer/customer_360/customer_360_cards.h"

#include "i18n/translations.h"
#include "pages/customer/customer_360/customer_lifecycle_diagram.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelo {

namespace {

const QColor kHighlight(0x5369F8);
const QColor kGrey(0x86909C);
const QColor kBorder(0xE5E6EB);
const QColor kDarkGrey(0x4E5969);
const QColor kIdle(0xC9CDD4);

const auto& tx360() { return t().customer.customerDetail.customer360; }

QVBoxLayout* columnOf(QWidget* w, int spacing = 0, QMargins margins = {}) {
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(margins);
    c->setSpacing(spacing);
    return c;
}

QHBoxLayout* rowOf(QWidget* w, int spacing = 0, QMargins margins = {}) {
    auto* r = new QHBoxLayout(w);
    r->setContentsMargins(margins);
    r->setSpacing(spacing);
    return r;
}

QLabel* label(const QString& text, qreal size, int weight, const QColor& colour, QWidget* parent) {
    return keloLabel(text, size, weight, colour, parent);
}

QString moneyOrDash(ProviderScope* ref, std::optional<double> amount) {
    if (!amount) return QStringLiteral("-");
    return CurrencyFormat::formatByRef(ref, *amount);
}

ProviderScope* refOf(const QWidget* w) {
    ProviderScope* s = ProviderScope::of(w);
    return s ? s : ProviderScope::root();
}

// A text button: a small glyph and a blue label.
KeloTapArea* textLink(KeloGlyph glyph, const QString& text, std::function<void()> action, QWidget* parent) {
    auto* link = new KeloTapArea(parent);
    link->setCursor(Qt::PointingHandCursor);
    link->setMinimumHeight(32);
    auto* r = rowOf(link, 4);
    r->addWidget(new KeloIconView(glyph, 14, kHighlight, link));
    r->addWidget(label(text, 12, 400, kHighlight, link));
    for (QWidget* child : link->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(link, &KeloTapArea::tapped, link, [action = std::move(action)] {
        if (action) action();
    });
    return link;
}

// A fixed-height white card holding one centred widget.
QWidget* centredCard(QWidget* inner, int height, QWidget* parent) {
    auto* box = new QWidget;
    box->setFixedHeight(height);
    auto* c = columnOf(box);
    // The full width (the content centres itself), so a text that wraps
    // gets the height of its lines.
    c->addStretch(1);
    c->addWidget(inner);
    c->addStretch(1);
    return new Customer360Card(box, 12, KeloColor::white, kBorder, parent);
}

// Dots joined by lines: the filled ones blue.
class ProgressTrack : public QWidget {
public:
    ProgressTrack(int dots, int filled, QWidget* parent) : QWidget(parent), dots_(dots), filled_(filled) {
        setFixedHeight(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (dots_ < 1) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double step = dots_ == 1 ? 0 : double(width() - 10) / (dots_ - 1);
        for (int i = 0; i + 1 < dots_; ++i)
            p.fillRect(QRectF(i * step + 10, 4.5, std::max(step - 10, 0.0), 1), i < filled_ - 1 ? kHighlight : kIdle);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < dots_; ++i) {
            p.setBrush(i < filled_ ? kHighlight : kIdle);
            p.drawEllipse(QRectF(i * step, 0, 10, 10));
        }
    }

private:
    int dots_;
    int filled_;
};

// The scale's labels spread from edge to edge, the one of the last filled dot
// in blue; a smaller size when the row is too narrow for 10 pixels.
class ScaleLabels : public QWidget {
public:
    ScaleLabels(QStringList labels, int filled, QWidget* parent)
        : QWidget(parent), labels_(std::move(labels)), filled_(filled) {
        setFixedHeight(14);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (labels_.isEmpty()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = KeloTheme::font(10, 400);
        for (int size = 10; size >= 7; --size) {
            f = KeloTheme::font(size, 400);
            int total = 0;
            for (const QString& l : labels_) total += QFontMetrics(f).horizontalAdvance(l) + 2;
            if (total <= width()) break;
        }
        p.setFont(f);
        const QFontMetrics fm(f);
        const int n = int(labels_.size());
        int used = 0;
        for (const QString& l : labels_) used += fm.horizontalAdvance(l);
        const double gap = n > 1 ? double(width() - used) / (n - 1) : 0;
        double x = 0;
        for (int i = 0; i < n; ++i) {
            const int w = fm.horizontalAdvance(labels_.at(i));
            p.setPen(filled_ > 0 && i == filled_ - 1 ? kHighlight : kDarkGrey);
            p.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, labels_.at(i));
            x += w + gap;
        }
    }

private:
    QStringList labels_;
    int filled_;
};

// A group's tags as chips 22 high, as wide as their text, wrapping onto
// further lines; painted in one widget, so 600 tags cost no 600 widgets.
class TagChips : public QWidget {
public:
    TagChips(QStringList names, QWidget* parent) : QWidget(parent), names_(std::move(names)) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setObjectName(QStringLiteral("tagChips"));
        setProperty("tags", names_);
        const QFontMetrics fm(KeloTheme::font(12, 400));
        for (const QString& n : names_) widths_ << fm.horizontalAdvance(n) + 12;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return place(w, nullptr); }
    QSize sizeHint() const override { return {300, heightForWidth(300)}; }
    QSize minimumSizeHint() const override { return {60, 38}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(KeloTheme::font(12, 400));
        place(width(), &p);
    }

private:
    // Lays the chips out in `w` (8 around, 6 between); paints them when given a painter.
    int place(int w, QPainter* p) const {
        int x = 8;
        int y = 8;
        for (qsizetype i = 0; i < names_.size(); ++i) {
            const int cw = std::min(widths_.at(i), std::max(w - 16, 20));
            if (x > 8 && x + cw > w - 8) {
                x = 8;
                y += 22 + 6;
            }
            if (p) {
                const QRectF box(x + 0.5, y + 0.5, cw - 1, 21);
                p->setPen(QPen(QColor(0xBAC3FC), 1));
                p->setBrush(QColor(0xEEF0FE));
                p->drawRoundedRect(box, 4, 4);
                p->setPen(kHighlight);
                p->drawText(QRect(x + 6, y, cw - 12, 22), Qt::AlignCenter, names_.at(i));
            }
            x += cw + 6;
        }
        return y + 22 + 8;
    }

    QStringList names_;
    QList<int> widths_;
};

struct RfmMetric {
    QString title;
    QString value;
    QString period;
    std::optional<qint64> level;
    std::optional<qint64> score;
    QStringList scale;
};

// The text column's width a metric needs: its title or its value line.
int rfmMetricTextWidth(const RfmMetric& m) {
    const int titleWidth = QFontMetrics(KeloTheme::font(11, 600)).horizontalAdvance(m.title);
    const int valueWidth = QFontMetrics(KeloTheme::font(12, 600)).horizontalAdvance(m.value) +
                           (m.period.isEmpty() ? 0 : QFontMetrics(KeloTheme::font(10, 400)).horizontalAdvance(QStringLiteral(" | ") + m.period));
    return std::max(titleWidth, valueWidth) + 2;
}

// `textWidth` is the same for the three rows, so their tracks line up.
QWidget* rfmMetricRow(const RfmMetric& m, int textWidth, QWidget* parent) {
    auto* row = new QWidget(parent);
    // Narrow gaps leave the scale its room beside a widened text column.
    auto* r = rowOf(row, 4);
    auto* left = new QWidget(row);
    left->setFixedWidth(textWidth);
    auto* lc = columnOf(left, 2);
    lc->addWidget(label(m.title, 11, 600, KeloColor::text, left));
    auto* valueLine = new QWidget(left);
    auto* vr = rowOf(valueLine, 0);
    auto* value = new KeloElidedLabel(m.value, KeloTheme::font(12, 600), kHighlight, valueLine);
    value->setProperty("keloElides", true);
    value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    vr->addWidget(value);
    if (!m.period.isEmpty()) vr->addWidget(label(QStringLiteral(" | ") + m.period, 10, 400, kGrey, valueLine));
    vr->addStretch(1);
    lc->addWidget(valueLine);
    r->addWidget(left);
    const int dots = int(m.scale.size());
    int filled = int(m.level.value_or(0));
    if (filled < 1 || filled > dots) filled = 0;
    auto* middle = new QWidget(row);
    auto* mc = columnOf(middle, 6);
    mc->addWidget(new ProgressTrack(dots, filled, middle));
    mc->addWidget(new ScaleLabels(m.scale, filled, middle));
    r->addWidget(middle, 1);
    QLabel* score = label(m.score ? QString::number(*m.score) + tx360().points : QStringLiteral("--"), 12, 600,
                          kHighlight, row);
    score->setFixedWidth(36);
    score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r->addWidget(score);
    return row;
}

}  // namespace

// ---- Kit --------------------------------------------------------------------

Customer360Card::Customer360Card(QWidget* content, int inset, const QColor& background, const QColor& border,
                                 QWidget* parent)
    : QFrame(parent), background_(background), border_(border) {
    auto* c = columnOf(this, 0, QMargins(inset, inset, inset, inset));
    if (content) {
        content->setParent(this);
        c->addWidget(content);
    }
}

void Customer360Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border_.alpha() == 0 ? Qt::NoPen : QPen(border_, 1));
    p.setBrush(background_);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

Customer360InlineError::Customer360InlineError(const QString& message, std::function<void()> retry, QWidget* parent)
    : QWidget(parent) {
    auto* c = columnOf(this, 4);
    QLabel* text = label(message, 12, 400, kGrey, this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    c->addWidget(text);
    retry_ = textLink(KeloIcon::refresh, tx360().retry, std::move(retry), this);
    c->addWidget(retry_, 0, Qt::AlignHCenter);
}

QWidget* customer360LoadingCard(QWidget* parent) {
    QLabel* spinner = label(t().common.pleaseWait, 12, 400, kGrey, nullptr);
    spinner->setObjectName(QStringLiteral("customer360Loading"));
    spinner->setAlignment(Qt::AlignCenter);
    return centredCard(spinner, 220, parent);
}

QWidget* customer360PendingCard(std::function<void()> refresh, QWidget* parent) {
    return centredCard(new Customer360InlineError(tx360().operationCalculating, std::move(refresh)), 120, parent);
}

QWidget* customer360ErrorCard(const QString& message, std::function<void()> retry, QWidget* parent) {
    return centredCard(new Customer360InlineError(message, std::move(retry)), 180, parent);
}

QWidget* customer360HelpButton(const QString& tip, QWidget* parent) {
    auto* icon = new KeloIconView(KeloIcon::helpCircle, 14, kGrey);
    auto* popup = new KeloPopup(icon, tip, 220, true, true, parent);
    popup->setFixedSize(20, 20);
    return popup;
}

QWidget* customer360DottedDivider(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedHeight(21);
    auto* c = columnOf(box, 0, QMargins(0, 10, 0, 10));
    auto* line = new KeloDottedLine(1, box);
    line->setMinimumWidth(0);
    line->setMaximumWidth(QWIDGETSIZE_MAX);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    c->addWidget(line);
    return box;
}

CustomerHighlightLine::CustomerHighlightLine(const QString& text, const QStringList& terms, QWidget* parent,
                                             int fontSize, bool dropDash)
    : QWidget(parent), runs_(highlightRuns(text, terms, dropDash)), fontSize_(fontSize) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProperty("keloElides", true);  // one line, cut with an ellipsis by design
}

QString CustomerHighlightLine::text() const {
    QString s;
    for (const HighlightRun& r : runs_) s += r.text;
    return s;
}

QSize CustomerHighlightLine::sizeHint() const {
    int w = 0;
    for (const HighlightRun& r : runs_)
        w += QFontMetrics(KeloTheme::font(fontSize_, r.highlighted ? 600 : 400)).horizontalAdvance(r.text);
    return {w, int(std::ceil(fontSize_ * 1.5))};
}

void CustomerHighlightLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont ellipsisFont = KeloTheme::font(fontSize_, 400);
    const int ellipsis = QFontMetrics(ellipsisFont).horizontalAdvance(QStringLiteral("…"));
    const bool fits = sizeHint().width() <= width();
    int x = 0;
    const int limit = fits ? width() : width() - ellipsis;
    for (const HighlightRun& r : runs_) {
        const QFont f = KeloTheme::font(fontSize_, r.highlighted ? 600 : 400);
        const QFontMetrics fm(f);
        QString piece = r.text;
        bool cut = false;
        while (!piece.isEmpty() && x + fm.horizontalAdvance(piece) > limit) {
            piece.chop(1);
            cut = true;
        }
        p.setFont(f);
        p.setPen(r.highlighted ? kHighlight : kDarkGrey);
        p.drawText(QRect(x, 0, fm.horizontalAdvance(piece) + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, piece);
        x += fm.horizontalAdvance(piece);
        if (cut) {
            p.setFont(ellipsisFont);
            p.setPen(kDarkGrey);
            p.drawText(QRect(x, 0, ellipsis + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("…"));
            return;
        }
    }
}

// ---- Summary ---------------------------------------------------------------

QWidget* customerSummarySection(const MemberSearchModel& member, const CustomerOperationDetail& detail,
                                const QString& defaultNickname, QWidget* parent) {
    auto* content = new QWidget;
    auto* c = columnOf(content, 6);
    QString name = customerDisplayName(member.name, member.nickname);
    if (name.isEmpty()) name = defaultNickname.trimmed().isEmpty() ? tx360().defaultNickname : defaultNickname.trimmed();
    const auto duration = customerVisitDuration(detail.firstVisitTime);
    const QString durationText = !duration            ? QStringLiteral("-")
                                 : duration->inMonths ? tx360().monthsDuration(duration->count)
                                                      : tx360().daysDuration(duration->count);
    auto* first = new QWidget(content);
    auto* fr = rowOf(first, 8);
    fr->addWidget(label(name, 14, 600, KeloColor::text, first));
    fr->addWidget(label(QStringLiteral("|"), 12, 400, kGrey, first));
    fr->addWidget(label(tx360().arrivedFor(durationText), 12, 400, kGrey, first));
    fr->addStretch(1);
    c->addWidget(first);
    const bool potential = detail.isPotential.value_or(false);
    auto* second = new QWidget(content);
    auto* sr = rowOf(second, 8);
    if (!potential) {
        QString grade = detail.matrixFeature.value_or(QString()).trimmed();
        if (grade.isEmpty()) grade = detail.rfmGradeLabel.value_or(QString());
        if (grade.isEmpty()) grade = tx360().pendingEvaluation;
        QLabel* g = label(grade, 12, 600, customerScoreBandColour(detail.rfmScore).darker(160), second);
        g->setObjectName(QStringLiteral("customerSummaryGrade"));
        sr->addWidget(g);
        sr->addWidget(label(QStringLiteral("|"), 12, 400, kGrey, second));
    }
    QString strategy = potential ? tx360().potentialStrategy : detail.matrixStrategy.value_or(QString()).trimmed();
    if (strategy.isEmpty()) strategy = tx360().noStrategy;
    auto* s = new KeloElidedLabel(strategy, KeloTheme::font(12, 400), kGrey, second);
    sr->addWidget(s, 1);
    if (!potential) sr->addWidget(customer360HelpButton(tx360().customerFeatureTip, second));
    c->addWidget(second);
    return new Customer360Card(content, 12, QColor(0xF6F7FF), QColor(0xF6F7FF), parent);
}

// ---- Total value -----------------------------------------------------------

QList<CustomerValueLine> customerTotalValueLines(const CustomerOperationDetail& d, const MemberSearchModel& member,
                                                 std::optional<double> registrationMonths, ProviderScope* ref,
                                                 QDate today) {
    const auto& tx = tx360();
    auto money = [ref](std::optional<double> v) { return moneyOrDash(ref, v); };
    auto number = [](std::optional<double> v) { return customerNumberText(v); };
    auto toD = [](std::optional<qint64> v) { return v ? std::optional<double>(double(*v)) : std::nullopt; };
    QList<CustomerValueLine> lines;
    const QString retentionMonths = number(d.retentionMonths);
    const QString predicted = money(d.predictedClv);
    auto retention = [&] { lines.push_back({tx.retentionPrediction(retentionMonths, predicted), {retentionMonths, predicted}}); };
    auto income90 = [&] {
        const QString amount = money(d.orderIncome90);
        lines.push_back({tx.last90Income(amount), {QStringLiteral("90"), amount}});
    };
    auto orders90 = [&] {
        const QString count = number(toD(d.orderCount90));
        const QString amount = money(customerAverageOrder(d.orderIncome90, toD(d.orderCount90)));
        lines.push_back({tx.last90Orders(count, amount), {QStringLiteral("90"), count, amount}});
    };
    const QString registered = registrationMonths && *registrationMonths > 0
                                   ? tx.monthsDuration(number(registrationMonths))
                                   : customerRelativeTimeText(customerRelativeDays(member.createTime, today));
    switch (d.lifeCycle.value_or(kLifecyclePending)) {
    case 0:
        if (d.isInvalidPotential.value_or(false)) {
            lines.push_back({tx.potentialInactive(registered), {registered}});
        } else {
            const auto visitedAt = d.lastVisitTime ? d.lastVisitTime : d.firstVisitTime;
            const QString visited = customerRelativeTimeText(customerRelativeDays(visitedAt, today));
            lines.push_back({tx.potentialVisited(registered, visited), {registered, visited}});
            lines.push_back({tx.potentialContribution(predicted), {predicted}});
        }
        break;
    case 1: {
        const auto average = customerAverageOrder(d.monthlyConsume, d.monthlyFrequency);
        const QString amount = money(d.firstOrderIncome);
        const QString avg = money(average);
        if (!average) lines.push_back({tx.newCustomerFirstOrderUnknown(amount, avg), {amount, avg}});
        else {
            const QString cmp = d.firstOrderIncome.value_or(0) >= *average ? tx.aboveAverage : tx.belowAverage;
            lines.push_back({tx.newCustomerFirstOrder(amount, cmp, avg), {amount, avg}});
        }
        const QString freq = number(d.monthlyFrequency);
        lines.push_back({tx.newCustomerMonthlyFrequency(freq), {freq}});
        retention();
        break;
    }
    case 2: {
        QString churn;
        for (const auto& log : d.lifecycleLogs)
            if (log.toLifeCycle == 6) {
                churn = log.changeTime;
                break;
            }
        QString returnedAt;
        for (const auto& log : d.lifecycleLogs)
            if (log.toLifeCycle == 2) {
                returnedAt = log.changeTime;
                break;
            }
        if (returnedAt.isEmpty()) returnedAt = d.lifeCycleTime.value_or(QString());
        const auto churnDays = customerDaysBetween(churn, returnedAt);
        const QString days = churnDays ? QString::number(*churnDays) : QStringLiteral("-");
        const QString lastConsume = d.lastConsumeTime.value_or(QString());
        const QString returned = customerRelativeTimeText(
            customerRelativeDays(lastConsume.isEmpty() ? returnedAt : lastConsume, today), true);
        lines.push_back({tx.returningAfterChurn(days, returned), {days, returned}});
        lines.push_back({tx.returningKeyPeriod, {QStringLiteral("30"), tx.doubleValue}});
        retention();
        break;
    }
    case 5:
    case 6: {
        auto daysValue = customerRelativeDays(d.lastConsumeTime, today);
        if (!daysValue) daysValue = d.rDays;
        const QString days = number(toD(daysValue));
        if (d.lifeCycle == 5) {
            income90();
            lines.push_back({tx.inactiveDays(days), {days}});
            lines.push_back({tx.inactiveRetention(retentionMonths, predicted), {retentionMonths, predicted}});
        } else {
            lines.push_back({tx.churnedDays(days), {days}});
            lines.push_back({tx.churnedRetention(retentionMonths, predicted), {retentionMonths, predicted}});
        }
        break;
    }
    default:
        income90();
        orders90();
        retention();
    }
    return lines;
}

QWidget* customerTotalValueCard(const CustomerOperationDetail& d, const MemberSearchModel& member,
                                std::optional<double> registrationMonths, QWidget* parent) {
    const auto& tx = tx360();
    ProviderScope* ref = refOf(parent);
    auto* content = new QWidget;
    auto* c = columnOf(content, 4);
    auto* heads = new QWidget(content);
    auto* hr = rowOf(heads, 0);
    auto* values = new QWidget(content);
    auto* vr = rowOf(values, 0);
    const std::pair<QString, QString> headings[] = {{tx.totalValue, tx.totalValueTip},
                                                    {tx.futureContribution, tx.futureContributionTip},
                                                    {tx.historyContribution, tx.historyContributionTip}};
    const std::pair<std::optional<double>, QColor> amounts[] = {
        {d.totalClv, kHighlight}, {d.predictedClv, QColor(0xED7B2F)}, {d.historyClv, QColor(0x00A870)}};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) hr->addSpacing(16);
        auto* head = new QWidget(heads);
        auto* h = rowOf(head, 2);
        h->addStretch(1);
        auto* title = new CustomerFitTitle(headings[i].first, KeloTheme::font(12, 600), KeloColor::text, head);
        head->setMinimumHeight(20);
        h->addWidget(title);
        h->addWidget(customer360HelpButton(headings[i].second, head));
        h->addStretch(1);
        hr->addWidget(head, 1);
        if (i > 0) vr->addWidget(label(i == 1 ? QStringLiteral("=") : QStringLiteral("+"), 16, 600, kGrey, values));
        const QString text = moneyOrDash(ref, amounts[i].first);
        QLabel* amount = label(text, 18, 600, amounts[i].second, values);
        amount->setAlignment(Qt::AlignCenter);
        amount->setFont(keloFitFont(KeloTheme::font(18, 600), text, 90, 10));
        vr->addWidget(amount, 1);
    }
    c->addWidget(heads);
    c->addWidget(values);
    c->addWidget(customer360DottedDivider(content));
    for (const CustomerValueLine& line : customerTotalValueLines(d, member, registrationMonths, ref))
        c->addWidget(new CustomerHighlightLine(line.text, line.highlights, content));
    c->addStretch(1);
    return new Customer360Card(content, 12, QColor(0xF7F8FA), QColor(0xF7F8FA), parent);
}

// ---- Fitted heading and timeline --------------------------------------------

namespace {

constexpr int kTimelineFixed = 10 + 5 + 6;  // marker, gap, gap
QFont timelineLabelFont() { return KeloTheme::font(10, 600); }
QFont timelineTimeFont() { return KeloTheme::font(10, 400); }
bool wrapsWhole(const QFont& f, const QString& text, int width) {
    return keloWrapLines(f, text, width, 2).join(u' ').simplified() == text.simplified();
}
int timelineLabelWidth(const CustomerLifecycleTimelineItem& item) { return keloTextWidth(timelineLabelFont(), item.label); }
// The narrowest width that holds the time in two lines.
int timelineTimeWidth(const CustomerLifecycleTimelineItem& item) {
    const QFont f = timelineTimeFont();
    const int whole = keloTextWidth(f, item.time);
    for (int w = whole / 2; w < whole; ++w)
        if (wrapsWhole(f, item.time, w)) return w;
    return whole;
}

}  // namespace

CustomerFitTitle::CustomerFitTitle(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QWidget(parent), text_(text), colour_(colour) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QFont CustomerFitTitle::shownFont() const { return keloFitFont(font(), text_, width(), kFloorPixels); }

bool CustomerFitTitle::isCut() const { return keloTextWidth(shownFont(), text_) > width(); }

QSize CustomerFitTitle::sizeHint() const { return {keloTextWidth(font(), text_), fontMetrics().height()}; }

QSize CustomerFitTitle::minimumSizeHint() const {
    return {keloTextWidth(keloFitFont(font(), text_, 0, kFloorPixels), text_), fontMetrics().height()};
}

void CustomerFitTitle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFont f = shownFont();
    p.setFont(f);
    p.setPen(colour_);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, keloElide(f, text_, width()));
}

CustomerLifecycleTimeline::CustomerLifecycleTimeline(QList<CustomerLifecycleTimelineItem> items, QWidget* parent)
    : QWidget(parent), items_(std::move(items)) {
    int needed = kWidth;
    for (const auto& item : items_) {
        timeWidths_ << timelineTimeWidth(item);
        needed = std::max(needed, kTimelineFixed + timelineLabelWidth(item) + timeWidths_.last());
    }
    setFixedWidth(std::min(needed, kMaxWidth));
    setFixedHeight(int(items_.size()) * 32);
}

int CustomerLifecycleTimeline::labelBox(qsizetype row) const {
    const int rest = width() - kTimelineFixed;
    return std::max(std::min(timelineLabelWidth(items_.at(row)), rest - timeWidths_.at(row)), rest * 2 / 5);
}

int CustomerLifecycleTimeline::cutRows() const {
    int n = 0;
    for (qsizetype row = 0; row < items_.size(); ++row) {
        const auto& item = items_.at(row);
        const int labelW = labelBox(row);
        if (timelineLabelWidth(item) > labelW || !wrapsWhole(timelineTimeFont(), item.time, width() - kTimelineFixed - labelW))
            ++n;
    }
    return n;
}

void CustomerLifecycleTimeline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = int(items_.size());
    for (int i = 0; i < n; ++i) {
        const auto& item = items_.at(i);
        const int top = i * 32;
        const int mid = top + 16;
        p.setPen(QPen(kBorder, 1));
        if (i > 0) p.drawLine(QPointF(4.5, top), QPointF(4.5, mid));
        if (i < n - 1) p.drawLine(QPointF(4.5, mid), QPointF(4.5, top + 32));
        p.setPen(Qt::NoPen);
        p.setBrush(item.colour);
        p.drawEllipse(QRectF(2, mid - 3, 6, 6));
        const int labelW = labelBox(i);
        p.setFont(timelineLabelFont());
        p.setPen(item.colour);
        p.drawText(QRect(15, top, labelW, 32), Qt::AlignLeft | Qt::AlignVCenter,
                   keloElide(timelineLabelFont(), item.label, labelW));
        p.setFont(timelineTimeFont());
        p.setPen(kGrey);
        const QRect timeBox(15 + labelW + 6, top, width() - kTimelineFixed - labelW, 32);
        p.drawText(timeBox, Qt::AlignRight | Qt::AlignVCenter,
                   keloWrapLines(timelineTimeFont(), item.time, timeBox.width(), 2).join(u'\n'));
    }
}

// ---- RFM -------------------------------------------------------------------

QWidget* customerRfmCard(const CustomerOperationDetail& d, const CustomerOperationRuleConfig& rules, QWidget* parent) {
    const auto& tx = tx360();
    ProviderScope* ref = refOf(parent);
    const bool potential = d.isPotential.value_or(false);
    const bool scored = !potential && d.operationReady;
    const QColor band = customerScoreBandColour(d.rfmScore).darker(150);
    auto* content = new QWidget;
    auto* c = columnOf(content, 4);
    auto* head = new QWidget(content);
    auto* hr = rowOf(head, 6);
    hr->addWidget(label(tx.rfmScore, 14, 600, KeloColor::text, head));
    hr->addWidget(label(potential ? tx.potentialLocked : customerNumberText(d.rfmScore ? std::optional<double>(double(*d.rfmScore)) : std::nullopt),
                        16, 600, band, head));
    if (!potential) hr->addWidget(label(tx.points, 12, 600, band, head));
    auto weight = [](std::optional<qint64> w, const char* fallback) {
        return w ? QString::number(*w) : QString::fromLatin1(fallback);
    };
    hr->addWidget(customer360HelpButton(tx.rfmScoreTip(rules.frequencyDays, rules.transactionAmountDays,
                                                       weight(d.rWeight, "30"), weight(d.fWeight, "30"),
                                                       weight(d.mWeight, "40")),
                                        head));
    hr->addStretch(1);
    c->addWidget(head);
    auto* second = new QWidget(content);
    auto* sr = rowOf(second, 6);
    if (potential) sr->addWidget(label(tx.potentialStrategy, 12, 400, kGrey, second));
    else {
        sr->addWidget(label(tx.belongTo, 12, 400, kGrey, second));
        QString percent = customerPercentText(d.rfmPercentile);
        if (d.rfmPercentile && *d.rfmPercentile <= 20) percent = tx.topPercent(percent);
        sr->addWidget(label(percent, 12, 600, band, second));
        const QString grade = d.rfmGradeLabel.value_or(QString()).isEmpty() ? tx.pendingEvaluation : *d.rfmGradeLabel;
        sr->addWidget(label(grade, 12, 600, band, second));
    }
    sr->addWidget(customer360HelpButton(tx.rfmGradeTip, second));
    sr->addStretch(1);
    c->addWidget(second);
    c->addWidget(customer360DottedDivider(content));
    const QStringList recencyScale{tx.rfmScale.far, tx.rfmScale.farther, tx.rfmScale.middle, tx.rfmScale.nearer,
                                   tx.rfmScale.near};
    const QStringList amountScale{tx.rfmScale.low, tx.rfmScale.lower, tx.rfmScale.middle, tx.rfmScale.higher,
                                  tx.rfmScale.high};
    std::optional<qint64> days = customerRelativeDays(d.recentConsume ? std::optional<QString>(d.recentConsume->consumeTime)
                                                                      : std::nullopt);
    if (!days) days = d.rDays;
    const QString recency = potential    ? tx.pendingConsume
                            : days == 0  ? tx.today
                                         : tx.daysAgo(days ? QString::number(*days) : QStringLiteral("-"));
    const std::optional<qint64> rLevel =
        scored && d.rLevel && *d.rLevel >= 1 && *d.rLevel <= 5 ? std::optional<qint64>(6 - *d.rLevel) : std::optional<qint64>(0);
    const RfmMetric metrics[] = {
        {tx.recentConsume, recency, {}, rLevel, scored ? d.rScore : std::nullopt, recencyScale},
        {tx.consumeFrequency,
         potential ? tx.pendingConsume
                   : tx.consumeCount(customerNumberText(d.fCount ? std::optional<double>(double(*d.fCount)) : std::nullopt)),
         potential ? QString() : tx.statisticsPeriod(rules.frequencyDays), scored ? d.fLevel : std::optional<qint64>(0),
         scored ? d.fScore : std::nullopt, amountScale},
        {tx.consumeAmount, potential ? tx.pendingConsume : moneyOrDash(ref, d.mAmount),
         potential ? QString() : tx.statisticsPeriod(rules.transactionAmountDays), scored ? d.mLevel : std::optional<qint64>(0),
         scored ? d.mScore : std::nullopt, amountScale}};
    // 98 as designed; a longer title or value (English) widens the column of all three.
    int textWidth = 98;
    for (const RfmMetric& m : metrics) textWidth = std::max(textWidth, rfmMetricTextWidth(m));
    textWidth = std::min(textWidth, 150);
    for (const RfmMetric& m : metrics) {
        c->addStretch(1);
        c->addWidget(rfmMetricRow(m, textWidth, content));
    }
    c->addStretch(1);
    return new Customer360Card(content, 12, KeloColor::white, kBorder, parent);
}

// ---- Lifecycle -------------------------------------------------------------

CustomerLifecycleCard::CustomerLifecycleCard(const CustomerOperationDetail& d, const CustomerOperationRuleConfig& rules,
                                             QWidget* parent)
    : Customer360Card(nullptr, 12, KeloColor::white, kBorder, parent) {
    const auto& tx = tx360();
    auto* c = static_cast<QVBoxLayout*>(layout());
    c->setSpacing(4);
    const qint64 stage = currentLifecycleStage(d);
    const CustomerLifecycleMeta meta = lifecycleMeta(stage);
    auto* header = new QWidget(this);
    auto* hr = new KeloFlowLayout(header, 8, 4);
    hr->addWidget(label(tx.lifecycle, 14, 600, KeloColor::text, header));
    chip_ = label(lifecycleStageLabel(d), 12, 400, meta.main, header);
    chip_->setObjectName(QStringLiteral("customerLifecycleChip"));
    chip_->setContentsMargins(6, 1, 6, 1);
    chip_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; border-radius: 4px; }").arg(
        meta.main.name(), meta.background.name()));
    hr->addWidget(chip_);
    hr->addWidget(customer360HelpButton(lifecycleTipText(rules.loyalRepurchaseCount, rules.inactiveDays, rules.lossDays),
                                        header));
    c->addWidget(header);
    auto* ratio = new QWidget(this);
    auto* rr = new KeloFlowLayout(ratio, 6, 4);
    rr->addWidget(label(QStringLiteral("属于") + customerPercentText(d.lifeCycleRatio), 12, 400, kDarkGrey, ratio));
    rr->addWidget(label(meta.description, 12, 600, kHighlight, ratio));
    rr->addWidget(customer360HelpButton(tx.lifecycleRatioTip, ratio));
    c->addWidget(ratio);
    c->addWidget(customer360DottedDivider(this));
    auto* body = new QWidget(this);
    auto* br = rowOf(body, 8);
    chart_ = new CustomerLifecycleChart(stage, lifecycleChartLabels(), tx.currentStage, body);
    br->addWidget(chart_, 1);
    const auto items = buildCustomerLifecycleTimeline(d);
    if (!items.isEmpty()) {
        timeline_ = new CustomerLifecycleTimeline(items, body);
        br->addWidget(timeline_, 0, Qt::AlignVCenter);
    }
    c->addWidget(body, 1);
}

// ---- Tags ------------------------------------------------------------------

CustomerTagsCard::CustomerTagsCard(const MemberTagDetailValue* tags, bool compact, std::function<void()> retry,
                                   QWidget* parent)
    : QFrame(parent) {
    const auto& tx = tx360();
    auto* c = columnOf(this, 0, QMargins(1, 1, 1, 1));
    auto centred = [&](QWidget* w, int height) {
        auto* box = new QWidget(this);
        box->setMinimumHeight(height);
        auto* bc = columnOf(box);
        bc->addWidget(w, 0, Qt::AlignCenter);
        c->addWidget(box);
    };
    if (!tags || tags->isLoading()) {
        centred(label(t().common.pleaseWait, 12, 400, kGrey, nullptr), 80);
        return;
    }
    if (tags->hasError()) {
        centred(new Customer360InlineError(tx.tagsLoadFailed, std::move(retry)), 100);
        return;
    }
    const QList<MemberTagGroup>& groups = tags->value().behaviorDiyLacels;
    if (groups.isEmpty()) {
        centred(label(tx.noTags, 12, 400, kGrey, nullptr), 60);
        return;
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const MemberTagGroup& g = groups.at(i);
        auto* row = new QWidget(this);
        auto* r = rowOf(row, 0);
        auto* name = new QWidget(row);
        name->setFixedWidth(compact ? 82 : 108);
        name->setAutoFillBackground(true);
        QPalette pal = name->palette();
        pal.setColor(QPalette::Window, KeloColor::softFill);
        name->setPalette(pal);
        auto* nc = columnOf(name, 0, QMargins(8, 8, 8, 8));
        const QStringList nameLines = keloWrapLines(KeloTheme::font(12, 600), g.name, (compact ? 82 : 108) - 16, 2);
        QLabel* nameText = label(nameLines.join(u'\n'), 12, 600, KeloColor::text, name);
        nameText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        nc->addWidget(nameText, 1);
        nameCells_ << name;
        r->addWidget(name);
        if (g.label.isEmpty()) {
            auto* empty = new QWidget(row);
            auto* ec = columnOf(empty, 0, QMargins(8, 8, 8, 8));
            ec->addWidget(label(tx.noTags, 12, 400, kGrey, empty));
            r->addWidget(empty, 1);
        } else {
            QStringList names;
            for (const MemberTagItem& tag : g.label) names << tag.name;
            r->addWidget(new TagChips(names, row), 1);
        }
        c->addWidget(row);
        if (i + 1 < groups.size()) {
            auto* divider = new QFrame(this);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: #E5E6EB;"));
            c->addWidget(divider);
        }
    }
}

void CustomerTagsCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace kelo

#include "moc_customer_360_cards.cpp"
