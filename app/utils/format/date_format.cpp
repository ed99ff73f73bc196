#include "utils/format/date_format.h"

#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"
#include "utils/clock.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace kelo {

namespace {

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

bool chinese() { return LocaleSettings::instance().currentLocale() == AppLocale::zh; }

}  // namespace

Result<QDateTime> parseDateTime(QStringView text) {
    static const QRegularExpression iso(QRegularExpression::anchoredPattern(QStringLiteral(
        "([0-9]{4})-?([0-9]{2})-?([0-9]{2})"
        "(?:[ T]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
        "( ?[zZ]| ?([-+])([0-9]{2})(?::?([0-9]{2}))?)?)?")));
    const QRegularExpressionMatch m = iso.match(text);
    auto fail = [&] { return Error::parse(QStringLiteral("not a date-time: ") + text); };
    if (!m.hasMatch()) return fail();
    auto num = [&](int group) { return m.capturedView(group).isEmpty() ? 0 : m.capturedView(group).toInt(); };
    const QDate date(num(1), num(2), num(3));
    // Milliseconds: the first three fraction digits; finer ones are cut.
    const int ms = m.capturedView(7).isEmpty() ? 0 : m.capturedView(7).left(3).toString().leftJustified(3, u'0').toInt();
    const QTime time(num(4), num(5), num(6), ms);
    if (!date.isValid() || !time.isValid()) return fail();
    if (m.capturedView(8).isEmpty()) {
        const QDateTime local(date, time);
        if (!local.isValid()) return fail();  // inside a daylight-saving gap
        return local;
    }
    int offsetSeconds = 0;
    if (!m.capturedView(9).isEmpty()) {
        const int h = num(10), mi = num(11);
        if (h > 23 || mi > 59) return fail();
        offsetSeconds = (h * 3600 + mi * 60) * (m.capturedView(9) == u"-" ? -1 : 1);
    }
    return QDateTime(date, time, QTimeZone::utc()).addSecs(-offsetSeconds).toLocalTime();
}

QDateTime dateTimeFromNowGet(int days, std::optional<QDateTime> startDate) {
    const QDateTime start = startDate ? *startDate : kelo::Clock::now();
    if (days == 0) return start;
    return start.addMSecs(-qint64(days) * 24 * 3600 * 1000);
}

QString dayTimeGet(const QDateTime& dateTime, DayTimeParts parts) {
    const QDateTime local = dateTime.toLocalTime();
    const QDate d = local.date();
    QString text = QString::number(d.year()) + u'-' + two(d.month()) + u'-' + two(d.day());
    if (!parts.h) return text;
    const QTime t = local.time();
    text += u' ' + two(t.hour());
    if (parts.m) {
        text += u':' + two(t.minute());
        if (parts.s) text += u':' + two(t.second());
    }
    return text;
}

QString dayTimeFormNowGet(int days, bool withTime) {
    return dayTimeGet(dateTimeFromNowGet(days), {.h = withTime, .m = withTime, .s = withTime});
}

QString dayTimeFromTimestamp(qint64 milliseconds) {
    return dayTimeGet(QDateTime::fromMSecsSinceEpoch(milliseconds), {.h = true, .m = true, .s = true});
}

qint64 dayBetweenTwoDate(const QDateTime& a, const QDateTime& b) {
    return a.msecsTo(b) / (qint64(24) * 3600 * 1000);
}

Result<QString> formatToHourMinute(QStringView text) {
    if (text.isEmpty()) return QString();
    const Result<QDateTime> dt = parseDateTime(text);
    if (!dt) return dt.error();
    return QString(two(dt->time().hour()) + u':' + two(dt->time().minute()));
}

QString formatToChineseDateTime(QStringView text, bool showOnlyDate) {
    if (text.isEmpty()) return {};
    const Result<QDateTime> dt = parseDateTime(text);
    if (!dt) return {};
    const QDate d = dt->date();
    QString out = chinese() ? QString(QString::number(d.month()) + u"\u6708" + QString::number(d.day()) + u"\u65E5")
                            : QString(two(d.month()) + u'/' + two(d.day()));
    if (!showOnlyDate) out += u' ' + two(dt->time().hour()) + u':' + two(dt->time().minute());
    return out;
}

Result<bool> DateHelper::isSameDay(QStringView text) {
    const Result<QDateTime> dt = parseDateTime(text);
    if (!dt) return dt.error();
    return dt->date() == kelo::Clock::today();
}

QString zeroAdd(QStringView text) {
    if (text.size() == 1) return u'0' + text;
    return text.toString();
}

double stringWidth(QStringView text, double unitWidth, double ratio) {
    double width = 0;
    for (char32_t c : text.toUcs4()) width += (c >= 0x4E00 && c <= 0x9FA5) ? unitWidth : unitWidth / ratio;
    return width;
}

}  // namespace kelo
