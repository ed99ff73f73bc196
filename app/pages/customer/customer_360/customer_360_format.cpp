/*
 * Turns the figures of a member's analysis into the texts, colours and day counts that the cards
 * draw. Date texts go through dateOf() to a local calendar date and day counts through
 * clampDays(); an unreadable date stays nullopt until a text function turns it into a dash or a
 * fallback wording. Stage codes feed parallel lookups for name, colour and diagram label, which
 * the timeline builder combines. Nothing is kept between calls apart from one compiled pattern, so
 * the functions need no order of calls.
 */
#include "pages/customer/customer_360/customer_360_format.h"

#include "i18n/translations.h"
#include "utils/decimal.h"
#include "utils/format/date_format.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kelo {

namespace {

constexpr qint64 kMaxDays = 999999;

// A date after today gives a negative count, which becomes 0 here.
qint64 clampDays(qint64 days) { return std::clamp<qint64>(days, 0, kMaxDays); }

std::optional<QDate> dateOf(const QString& text) {
    auto parsed = parseDateTime(text);
    if (!parsed) return std::nullopt;
    // The date is taken after the change to local time, so a moment counts on the day it falls on
    // here: 2024-01-01T20:00Z is 2 January at UTC+8.
    return parsed->toLocalTime().date();
}

const auto& c360() { return t().customer.customerDetail.customer360; }

}  // namespace

QString customerNumberText(std::optional<double> value) {
    if (!value) return QStringLiteral("-");
    const double v = *value;
    // 9e15 lies just under 2^53, up to which a double holds whole numbers exactly, so the cast to
    // qint64 is exact and in range. Larger whole numbers, NaN and infinity take the formatted path
    // below.
    if (std::isfinite(v) && v == std::round(v) && std::fabs(v) < 9e15) return QString::number(qint64(v));
    QString s = QString::number(v, 'f', 2);
    // NaN and infinity print without a point and pass unchanged. 7.999 prints as "8.00", loses
    // both zeros and then the point, and gives "8"; the point stops the loop, so zeros before it
    // stay.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

QString customerPercentText(std::optional<double> value) {
    if (!value) return QStringLiteral("-");
    return customerNumberText(value) + u'%';
}

std::optional<qint64> customerRelativeDays(const std::optional<QString>& time, QDate today) {
    const auto date = dateOf(time.value_or(QString()));
    if (!date) return std::nullopt;
    // These are calendar days, not spans of 24 hours: 23:50 yesterday is already 1 day ago at
    // 00:10 today.
    return clampDays(date->daysTo(today));
}

std::optional<qint64> customerDaysBetween(const QString& from, const QString& to) {
    const auto a = dateOf(from);
    const auto b = dateOf(to);
    if (!a || !b) return std::nullopt;
    return clampDays(a->daysTo(*b));
}

std::optional<CustomerVisitDuration> customerVisitDuration(const std::optional<QString>& time, QDate today) {
    const auto days = customerRelativeDays(time, today);
    if (!days) return std::nullopt;
    const qint64 n = *days + 1;  // the first day counts
    // An entry 88 days ago makes n 89 and is told in days; one 89 days ago makes n 90 and becomes
    // 3 months. At n 135, 4.5 rounds to 5 months.
    if (n < 90) return CustomerVisitDuration{false, n};
    return CustomerVisitDuration{true, qint64(std::round(double(n) / 30.0))};
}

QString customerRelativeTimeText(std::optional<qint64> days, bool naturalDayLabel) {
    if (!days) return QStringLiteral("-");
    const auto& tx = c360();
    // Unlike customerVisitDuration(), the months keep their fraction: 100 days read as 3.33
    // months.
    const QString months = customerNumberText(double(*days) / 30.0);
    if (naturalDayLabel) {
        if (*days == 0) return tx.today;
        if (*days == 1) return tx.yesterday;
        if (*days < 90) return tx.daysAgo(*days);
        return tx.monthsAgo(months);
    }
    if (*days < 90) return tx.daysDuration(*days);
    return tx.monthsDuration(months);
}

std::optional<double> customerAverageOrder(std::optional<double> amount, std::optional<double> count) {
    if (!amount || !count || *count <= 0) return std::nullopt;
    return Decimal::div(*amount, *count, 2);
}

CustomerLifecycleMeta lifecycleMeta(qint64 code) {
    switch (code) {
    case 0: return {QStringLiteral("还在观望的人"), QColor(0x4E5969), QColor(0xE5E6EB)};
    case 1: return {QStringLiteral("刚来尝鲜的朋友"), QColor(0x00A870), QColor(0xE8F8F2)};
    case 2: return {QStringLiteral("回来的老朋友"), QColor(0x0075FF), QColor(0xE8F7FF)};
    case 3: return {QStringLiteral("常来光顾的老朋友"), QColor(0x5369F8), QColor(0xEEF0FE)};
    case 4: return {QStringLiteral("铁杆粉丝"), QColor(0xED589D), QColor(0xFFE8EF)};
    case 5: return {QStringLiteral("好久不见的老朋友"), QColor(0xED7B2F), QColor(0xFEF3E6)};
    case 6: return {QStringLiteral("走掉的老客人"), QColor(0xE34D59), QColor(0xFDECEE)};
    // The pending text follows the language, while the seven descriptions above are fixed. The
    // grey is also the one the timeline gives to unknown codes.
    default: return {c360().pendingEvaluation, QColor(0xAEB0B4), QColor(0xF2F3F5)};
    }
}

qint64 currentLifecycleStage(const CustomerOperationDetail& detail) {
    // The potential flag wins over any stage sent with it: isPotential with lifeCycle 3 gives 0.
    if (detail.isPotential.value_or(false)) return 0;
    return detail.lifeCycle.value_or(kLifecyclePending);
}

QString lifecycleStageName(qint64 code) {
    const auto& s = c360().lifecycleStages;
    switch (code) {
    case 0: return s.potential;
    case 1: return s.newCustomer;
    case 2: return s.returning;
    case 3: return s.active;
    case 4: return s.loyal;
    case 5: return s.silent;
    case 6: return s.lost;
    default: return s.pending;
    }
}

QString lifecycleStageLabel(const CustomerOperationDetail& detail) {
    const QString sent = detail.lifeCycleLabel.value_or(QString());
    // A potential member's sent label is ignored, so the label agrees with the code from
    // currentLifecycleStage(). Blanks count only for the test; a label that is used keeps its own
    // spaces.
    if (detail.isPotential.value_or(false) || sent.trimmed().isEmpty())
        return lifecycleStageName(currentLifecycleStage(detail));
    return sent;
}

QStringList lifecycleChartLabels() {
    const auto& s = c360().lifecycleChartStages;
    // The position in this list is the stage code, and buildCustomerLifecycleTimeline() indexes it
    // that way, so the order and the seven entries must stay.
    return {s.potential, s.newCustomer, s.returning, s.active, s.loyal, s.silent, s.lost};
}

QString lifecycleTipText(qint64 loyalRepurchaseCount, qint64 inactiveDays, qint64 lossDays) {
    const qint64 shown = loyalRepurchaseCount < 1 ? 0 : loyalRepurchaseCount - 1;
    return c360().lifecycleTip(shown, inactiveDays, lossDays);
}

QString customerLifecycleTagDate(const QString& time) {
    const auto date = dateOf(time);
    if (!date) return c360().unknownEntryTime;
    return c360().lifecycleTagDate(date->month(), date->day());
}

QString customerRelativeEntryText(const QString& time, QDate today) {
    const auto days = customerRelativeDays(time, today);
    if (!days) return c360().unknownEntryTime;
    if (*days == 0) return c360().todayEntered;
    return c360().daysAgoEntered(*days);
}

QList<CustomerLifecycleTimelineItem> buildCustomerLifecycleTimeline(const CustomerOperationDetail& detail, QDate today) {
    QList<CustomerLifecycleTimelineItem> items;
    const QStringList chart = lifecycleChartLabels();
    for (const CustomerLifecycleLog& log : detail.lifecycleLogs) {
        if (items.size() == 4) break;
        // Guards chart.at() below, which must not be given an index outside the list; other codes
        // get the pending name and grey.
        const bool known = log.toLifeCycle >= 0 && log.toLifeCycle <= 6;
        QString label = log.toLifeCycleLabel.trimmed().isEmpty() ? QString() : log.toLifeCycleLabel;
        if (label.isEmpty()) label = known ? chart.at(int(log.toLifeCycle)) : c360().lifecycleStages.pending;
        QString time;
        if (log.isLatest) {
            // The latest change shows its display time word for word. Without one, the time the
            // member entered the stage is preferred to the log's own change time.
            if (!log.displayTime.trimmed().isEmpty()) time = log.displayTime;
            else {
                const QString entered = detail.lifeCycleTime.value_or(QString());
                time = customerRelativeEntryText(entered.trimmed().isEmpty() ? log.changeTime : entered, today);
            }
        } else {
            // For older changes the display time is only a source for a date: it is parsed again,
            // and unreadable text ends as the unknown entry time.
            time = customerLifecycleTagDate(log.displayTime.trimmed().isEmpty() ? log.changeTime : log.displayTime);
        }
        items.push_back({label, time, known ? lifecycleMeta(log.toLifeCycle).main : QColor(0xAEB0B4)});
    }
    return items;
}

QColor customerScoreBandColour(std::optional<qint64> rfmScore) {
    // A missing score counts as 0 and so gets the lowest band's grey.
    const qint64 s = rfmScore.value_or(0);
    if (s >= 80) return QColor(0xFFE693);
    if (s >= 60) return QColor(0xA7D0FF);
    if (s >= 40) return QColor(0x85DBBE);
    if (s >= 20) return QColor(0xF7C797);
    return QColor(0xC9CDD4);
}

QList<HighlightRun> highlightRuns(const QString& text, const QStringList& terms, bool dropDash) {
    QStringList kept;
    for (const QString& term : terms) {
        if (term.isEmpty() || (dropDash && term == u"-") || kept.contains(term)) continue;
        kept << term;
    }
    // A pattern of alternatives takes the first one that fits, so "120" must stand before "12", or
    // only the "12" of "120" would be highlighted.
    std::stable_sort(kept.begin(), kept.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // Without terms the joined pattern would be empty and match at every position.
    if (kept.isEmpty()) return {{text, false}};
    QStringList escaped;
    // Escaping keeps the point in a term such as "12.5" from matching any character.
    for (const QString& term : kept) escaped << QRegularExpression::escape(term);
    const QRegularExpression pattern(escaped.join(u'|'));
    QList<HighlightRun> runs;
    qsizetype at = 0;
    auto it = pattern.globalMatch(text);
    // With the terms 12 and 120, "Spent 120 in 12 days" gives "Spent ", 120, " in ", 12 and "
    // days", the two numbers highlighted. Joined, the runs give back the whole text.
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() > at) runs.push_back({text.mid(at, m.capturedStart() - at), false});
        runs.push_back({m.captured(), true});
        at = m.capturedEnd();
    }
    if (at < text.size()) runs.push_back({text.mid(at), false});
    return runs;
}

RecommendationContent splitRecommendationContent(const QString& content) {
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    QStringList lines = content.split(lineEnd);
    RecommendationContent out;
    out.headline = lines.isEmpty() ? QString() : lines.takeFirst().trimmed();
    // Trimming drops blank lines between headline and detail; those inside the detail stay.
    out.detail = lines.join(u'\n').trimmed();
    return out;
}

}  // namespace kelo
