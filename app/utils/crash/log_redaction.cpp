#include "utils/crash/log_redaction.h"

#include <QRegularExpression>

namespace kelo {

namespace {

enum class Secret { none, phone, hidden };

Secret secretOfKey(const QString& key) {
    const QString k = key.toLower();
    for (const char* word : {"token", "password", "pwd", "secret", "authorization"})
        if (k.contains(QLatin1String(word))) return Secret::hidden;
    if ((k.contains(u"address") || k.endsWith(u"addr")) && !k.startsWith(u"ip") && !k.startsWith(u"mac"))
        return Secret::hidden;
    if (k.contains(u"phone") || k.contains(u"mobile")) return Secret::phone;
    // "tel", "receiverTel", "telNo", never "hotel" or "title".
    const qsizetype at = key.indexOf(u"tel", 0, Qt::CaseInsensitive);
    if (at >= 0) {
        const bool startsWord = at == 0 || key.at(at) == u'T';
        const bool endsWord = at + 3 == key.size() || key.at(at + 3).isUpper() || !key.at(at + 3).isLetter();
        if (startsWord && endsWord) return Secret::phone;
    }
    return Secret::none;
}

QString maskedPhone(const QString& value) {
    if (value.size() < 8) return QStringLiteral("***");
    return value.left(3) + QString(value.size() - 7, u'*') + value.right(4);
}

}  // namespace

QString redactForLog(QStringView text, qsizetype maxChars) {
    // Only the excerpt is kept, so only it (and a margin, for a value that
    // runs over its end) is searched: a pushed print job of megabytes would
    // hold the UI thread for seconds in the expressions below.
    constexpr qsizetype kMargin = 4096;
    const qsizetype whole = text.size();
    QString out = (maxChars >= 0 && whole > maxChars + kMargin ? text.first(maxChars + kMargin) : text).toString();
    // "key": "value" or "key": 123, also with escaped quotes (\"key\":\"value\").
    static const QRegularExpression member(
        QStringLiteral(R"RE((\\*")([A-Za-z_][A-Za-z0-9_]*)\1\s*:\s*(?:\1((?:(?!\1).)*)\1|(-?\d+)))RE"));
    QString rebuilt;
    qsizetype copied = 0;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = member.match(out, from);
        if (!m.hasMatch()) break;
        const Secret secret = secretOfKey(m.captured(2));
        if (secret == Secret::none) {
            // Look on right after the key: its value may hold escaped JSON.
            from = m.capturedEnd(2);
            continue;
        }
        const bool quoted = m.capturedStart(3) >= 0;
        const int valueGroup = quoted ? 3 : 4;
        QString masked = secret == Secret::phone ? maskedPhone(m.captured(valueGroup)) : QStringLiteral("***");
        if (!quoted) masked = m.captured(1) + masked + m.captured(1);  // the number becomes a text
        rebuilt += QStringView(out).mid(copied, m.capturedStart(valueGroup) - copied);
        rebuilt += masked;
        copied = from = m.capturedEnd(valueGroup);
    }
    if (copied > 0) {
        rebuilt += QStringView(out).mid(copied);
        out = std::move(rebuilt);
    }
    // Mobile numbers anywhere else (a remark, a receipt line).
    static const QRegularExpression mobile(QStringLiteral(R"((?<!\d)(1[3-9]\d)\d{4}(\d{4})(?!\d))"));
    out.replace(mobile, QStringLiteral("\\1****\\2"));
    if (out.size() > maxChars) {
        qsizetype cut = maxChars;
        if (cut > 0 && out.at(cut - 1).isHighSurrogate()) --cut;
        // Counted in the whole text when only its beginning was searched.
        const qsizetype left = (out.size() - cut) + (whole > maxChars + kMargin ? whole - (maxChars + kMargin) : 0);
        // A new string of the excerpt's size: truncating would keep the
        // whole text's buffer behind a short excerpt, for as long as the
        // log or a crash report holds it.
        out = QStringView(out).first(cut).toString() + QStringLiteral("…(+%1)").arg(left);
    }
    return out;
}

}  // namespace kelo
