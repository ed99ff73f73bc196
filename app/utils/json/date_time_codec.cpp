#include "utils/json/date_time_codec.h"

namespace kelo::json {

namespace {

// The digits at [at, at + n) of s, or -1.
int digitsAt(const QString& s, qsizetype at, int n) {
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + int(c - u'0');
    }
    return v;
}

void putDigits(char16_t*& p, int v, int n) {
    for (int i = n - 1; i >= 0; --i) {
        p[i] = char16_t(u'0' + v % 10);
        v /= 10;
    }
    p += n;
}

}  // namespace

QString dateTimeText(const QDateTime& v) {
    // By hand: the locale's formatter costs more than the rest of a filter's copy.
    const QDateTime local = v.timeSpec() == Qt::LocalTime ? v : v.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    if (!d.isValid() || !t.isValid() || d.year() < 0 || d.year() > 9999)
        return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    QString out(23, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    putDigits(p, d.year(), 4);
    *p++ = u'-';
    putDigits(p, d.month(), 2);
    *p++ = u'-';
    putDigits(p, d.day(), 2);
    *p++ = u'T';
    putDigits(p, t.hour(), 2);
    *p++ = u':';
    putDigits(p, t.minute(), 2);
    *p++ = u':';
    putDigits(p, t.second(), 2);
    *p++ = u'.';
    putDigits(p, t.msec(), 3);
    return out;
}

QDateTime dateTimeFromText(const QString& text) {
    // The form this writer gives ("yyyy-MM-ddTHH:mm:ss" with ".zzz" or not)
    // read directly; any other ISO-8601 text (a zone, a space) goes to Qt.
    const qsizetype n = text.size();
    if ((n == 19 || n == 23) && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' && text[13] == u':' &&
        text[16] == u':' && (n == 19 || text[19] == u'.')) {
        const int y = digitsAt(text, 0, 4), mo = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
        const int h = digitsAt(text, 11, 2), mi = digitsAt(text, 14, 2), s = digitsAt(text, 17, 2);
        const int ms = n == 23 ? digitsAt(text, 20, 3) : 0;
        if (y >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && s >= 0 && ms >= 0 && h < 24) {
            const QDate date(y, mo, d);
            const QTime time(h, mi, s, ms);
            if (date.isValid() && time.isValid()) return QDateTime(date, time);
            // Anything unusual (year 0, a 60th second) is Qt's to judge.
        }
    }
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    return parsed.isValid() ? parsed.toLocalTime() : parsed;
}

}  // namespace kelo::json
