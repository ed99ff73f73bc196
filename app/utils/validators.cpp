/*
 * Checks and takes apart short texts: payment codes and IPv4 addresses go through anchored regular
 * expressions, order ids and versions through plain searching and splitting. The patterns are
 * function-local statics, built on the first call and reused. Digits are matched as 0 to 9
 * explicitly, so digits of other scripts are refused.
 */
#include "utils/validators.h"

#include <QRegularExpression>

namespace kelo {

namespace {

// Whole-text patterns: anchoredPattern, because "$" alone would also accept a
// text that ends in a line break (scanners send one).
QRegularExpression whole(const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

bool matches(const QRegularExpression& re, QStringView text) { return re.match(text).hasMatch(); }

// True for an empty text, which is what lets compareVersions accept an empty part as 0.
bool isAsciiDigits(QStringView s) {
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

}  // namespace

QString toString(PaymentCodeChannel channel) {
    switch (channel) {
        case PaymentCodeChannel::wechat: return QStringLiteral("PaymentCodeChannel.wechat");
        case PaymentCodeChannel::alipay: return QStringLiteral("PaymentCodeChannel.alipay");
        case PaymentCodeChannel::unionpay: return QStringLiteral("PaymentCodeChannel.unionpay");
    }
    return {};
}

std::optional<PaymentCodeChannel> PaymentCodeValidator::channelOf(QStringView code) {
    static const QRegularExpression wechat = whole(QStringLiteral("1[0-6][0-9]{16}"));
    static const QRegularExpression alipay = whole(QStringLiteral("(2[5-9]|30)[0-9]{14,22}"));
    static const QRegularExpression unionpay = whole(QStringLiteral("62[0-9]{17}"));
    // Removes the line break a scanner appends, which the anchored patterns would refuse.
    const QStringView c = code.trimmed();
    // The prefixes do not overlap (10 to 16, 25 to 30, 62), so at most one pattern can match.
    if (matches(wechat, c)) return PaymentCodeChannel::wechat;
    if (matches(alipay, c)) return PaymentCodeChannel::alipay;
    if (matches(unionpay, c)) return PaymentCodeChannel::unionpay;
    return std::nullopt;
}

std::optional<QString> ipDecimalForm(QStringView text) {
    static const QRegularExpression ip = whole(QStringLiteral(R"(([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3}))"));
    const QRegularExpressionMatch m = ip.match(text);
    if (!m.hasMatch()) return std::nullopt;
    QString out;
    for (int i = 1; i <= 4; ++i) {
        // Base 10 is what makes "010" ten. The pattern allows at most 999 here, so the conversion
        // cannot overflow and the upper limit is the one check left.
        const int v = m.capturedView(i).toInt(nullptr, 10);
        if (v > 255) return std::nullopt;
        if (i > 1) out += u'.';
        out += QString::number(v);
    }
    return out;
}

bool ipValidator(QStringView text) { return ipDecimalForm(text).has_value(); }

QString getOrderIdFromUrl(QStringView url) {
    const QString lower = url.toString().toLower();
    static const QString key = QStringLiteral("orderid=");
    const qsizetype at = lower.indexOf(key);
    if (at < 0) return {};
    const qsizetype from = at + key.size();
    const qsizetype end = lower.indexOf(u'&', from);
    // For "ticket?orderid=ab12&s=1" the key is at 7, the id starts at 15 and "&" is at 19, so four
    // characters are taken. A length of -1 takes the rest when no "&" follows.
    return lower.mid(from, end < 0 ? -1 : end - from);
}

Result<int> compareVersions(QStringView a, QStringView b) {
    const QList<QStringView> pa = a.split(u'.');
    const QList<QStringView> pb = b.split(u'.');
    // A part without its leading zeros; "" stands for 0.
    auto significant = [](QStringView part) {
        qsizetype i = 0;
        while (i < part.size() && part[i] == u'0') ++i;
        return part.mid(i);
    };
    // Every part of both texts is checked before any is compared; otherwise "2.x" against "1"
    // would give 1 from the first part and hide the error.
    for (const QList<QStringView>* parts : {&pa, &pb}) {
        for (QStringView p : *parts) {
            if (!isAsciiDigits(p)) return Error::argument(QStringLiteral("version part is not a number: ") + p);
        }
    }
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        // A part beyond the end becomes an empty view, just as "0" or "000" does once stripped, so
        // "1.2" equals "1.2.0".
        const QStringView x = i < pa.size() ? significant(pa[i]) : QStringView();
        const QStringView y = i < pb.size() ? significant(pb[i]) : QStringView();
        // Digit strings without leading zeros: the longer is the larger, and
        // equal lengths compare as texts. No integer type limits the length.
        if (x.size() != y.size()) return x.size() > y.size() ? 1 : -1;
        const int c = x.compare(y);
        if (c != 0) return c > 0 ? 1 : -1;
    }
    return 0;
}

}  // namespace kelo
