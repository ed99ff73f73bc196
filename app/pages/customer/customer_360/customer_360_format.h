#pragma once
// The figures and texts of the customer 360 panel: numbers and percentages,
// day counts (never negative, at most 999999), visit durations, relative
// times, the lifecycle stage table and timeline, the score band colours and
// the highlighted runs of a description line.
//
//   customerNumberText(12.5);                  // "12.5"
//   customerPercentText(std::nullopt);         // "-"
//   customerVisitDuration(u"2024-01-01"_s);    // {months, 4}
//   lifecycleMeta(currentLifecycleStage(detail)).main;  // the stage colour
//
// Every function that counts days takes today's date, the current date unless
// a test gives one.
#include "pages/customer/apis/customer_360_models.h"
#include "utils/clock.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelo {

struct Translations;

// "-" for nothing; an integral value without decimals; else at most two
// decimals with the trailing zeros dropped (0.001 gives "0", -0.001 "-0").
QString customerNumberText(std::optional<double> value);
// "-" for nothing, else the number text and "%" (12.5 is 12.5%).
QString customerPercentText(std::optional<double> value);

// Whole days from the date of `time` to today, 0…999999; nothing when the
// text is not a date-time.
std::optional<qint64> customerRelativeDays(const std::optional<QString>& time, QDate today = kelo::Clock::today());
// Whole days from the date of `from` to the date of `to`, 0…999999.
std::optional<qint64> customerDaysBetween(const QString& from, const QString& to);

// How long a member has been coming: days (the first day counts) below 90,
// else months of 30 days rounded half away from zero.
struct CustomerVisitDuration {
    bool inMonths = false;
    qint64 count = 0;
    bool operator==(const CustomerVisitDuration&) const = default;
};
std::optional<CustomerVisitDuration> customerVisitDuration(const std::optional<QString>& time,
                                                          QDate today = kelo::Clock::today());
// "-" for nothing; with the natural day label today / yesterday / N days ago /
// N months ago, else N days / N months (months = days ÷ 30, two decimals).
QString customerRelativeTimeText(std::optional<qint64> days, bool naturalDayLabel = false);
// amount ÷ count with two decimals; nothing without both or for a count ≤ 0.
std::optional<double> customerAverageOrder(std::optional<double> amount, std::optional<double> count);

// ---- Lifecycle -------------------------------------------------------------

// Stage codes 0 potential … 6 lost; anything else is pending.
struct CustomerLifecycleMeta {
    QString description;  // Chinese in both languages, as the brand's texts
    QColor main;
    QColor background;
};
inline constexpr qint64 kLifecyclePending = -1;
CustomerLifecycleMeta lifecycleMeta(qint64 code);
// 0 when isPotential is true, else lifeCycle, else -1.
qint64 currentLifecycleStage(const CustomerOperationDetail& detail);
// The chip's label: the stage's text when potential or when the back-end's
// label is blank, else the back-end's label as sent.
QString lifecycleStageLabel(const CustomerOperationDetail& detail);
// The stage's label in the stage table, "Pending" for other codes.
QString lifecycleStageName(qint64 code);
// The seven diagram labels in code order.
QStringList lifecycleChartLabels();
// The lifecycle help with the loyal count shown as configured − 1 (0 below 1).
QString lifecycleTipText(qint64 loyalRepurchaseCount, qint64 inactiveDays, qint64 lossDays);

struct CustomerLifecycleTimelineItem {
    QString label;
    QString time;
    QColor colour;
};
// The first four stage changes as sent, the latest with how long ago it was
// entered, the others with their date.
QList<CustomerLifecycleTimelineItem> buildCustomerLifecycleTimeline(const CustomerOperationDetail& detail,
                                                                    QDate today = kelo::Clock::today());
// "3/5" / "3月5日" of a date text; "Entry time unavailable" when unreadable.
QString customerLifecycleTagDate(const QString& time);
// "Entered today" / "Entered N days ago"; "Entry time unavailable" when unreadable.
QString customerRelativeEntryText(const QString& time, QDate today = kelo::Clock::today());

// ---- Scores and highlights -------------------------------------------------

// The RFM score band: 80+ gold, 60–79 blue, 40–59 green, 20–39 orange, else grey.
QColor customerScoreBandColour(std::optional<qint64> rfmScore);

struct HighlightRun {
    QString text;
    bool highlighted = false;
    bool operator==(const HighlightRun&) const = default;
};
// Cuts `text` into plain runs and runs of the terms (literal, case-sensitive,
// longest first, no overlap). Empty terms are dropped, and "-" too when
// `dropDash`.
QList<HighlightRun> highlightRuns(const QString& text, const QStringList& terms, bool dropDash = true);

// The headline (first line, trimmed) and the rest joined by line feeds, trimmed.
struct RecommendationContent {
    QString headline;
    QString detail;
};
RecommendationContent splitRecommendationContent(const QString& content);

}  // namespace kelo
