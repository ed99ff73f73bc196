/*
 * Turns the numeric codes of a calling order into labels and colours, and its payment timestamp
 * into the times the cards show. The functions keep no state: labels are read through t() on each
 * call, and an unmapped code falls through to an empty text or an invalid colour. Both time
 * functions go through orderCallingPayMs, so they accept and refuse the same timestamps.
 */
#include "pages/order_calling/state/order_calling_texts.h"

#include "i18n/translations.h"
#include "utils/format/date_format.h"

#include <cmath>

namespace kelo {

QString orderCallingStatusText(qint64 status) {
    const auto& s = t().orderCalling.status;
    switch (status) {
    case 10: return s.pendingAccept;
    case 20: return s.making;
    case 30: return s.pendingPickup;
    case 35: return s.delivering;
    case 40: return s.completed;
    default: return {};
    }
}

QString orderCallingOrderTypeText(qint64 orderType) {
    const auto& o = t().orderCalling.orderTypes;
    switch (orderType) {
    case 0:
    case 6: return o.selfPickup;
    case 1:
    case 5: return o.takeout;
    case 2: return o.dineIn;
    case 10: return o.reserve;
    default: return {};
    }
}

QString orderCallingOrderTypeShortText(qint64 orderType) {
    const auto& o = t().orderCalling.orderTypes;
    switch (orderType) {
    case 0:
    case 6: return o.selfShort;
    case 1:
    case 5: return o.takeoutShort;
    case 2: return o.dineInShort;
    default: return {};
    }
}

// Cuts the first five characters, so "2026-03-05 12:30" is shown as "03-05 12:30".
QString orderCallingTakeTypeText(const QString& bookTime, qint64 takeType) {
    if (takeType == 0) return t().orderCalling.takeTypes.immediatePickup;
    const QString shown = bookTime.size() > 5 ? bookTime.mid(5) : bookTime;
    return t().orderCalling.takeTypes.bookingAt(shown);
}

QString orderCallingPrimaryActionText(qint64 orderType, qint64 status) {
    const auto& a = t().orderCalling.actions;
    if (status == 10) return a.startMaking;
    if (status == 20) return a.notifyPickup;
    // Type 1 at status 30 gets no button, in step with callingOrderStatusChange, which sends no
    // request for that pair.
    if (status == 30 && orderType != 1) return a.pickupComplete;
    return {};
}

QString orderCallingSecondaryActionText(qint64 status) {
    return status == 30 ? t().orderCalling.actions.notifyAgain : QString();
}

QColor orderCallingTypeLetterColor(qint64 orderType) {
    switch (orderType) {
    case 0: return QColor(0x00, 0xA8, 0x70);
    case 1:
    case 5:
    case 6: return QColor(0xED, 0x7B, 0x2F);
    case 2: return QColor(0x53, 0x69, 0xF8);
    default: return {};
    }
}

QColor orderCallingTypeTagColor(qint64 orderType) {
    switch (orderType) {
    case 0: return QColor(0x00, 0xA8, 0x70);
    case 1: return QColor(0xED, 0x7B, 0x2F);
    case 2: return QColor(0x47, 0x87, 0xF0);
    case 10: return QColor(0xFE, 0xF3, 0xE6);
    default: return {};
    }
}

std::optional<qint64> orderCallingPayMs(const QString& payTimestamp) {
    // Seconds as decimal digits; anything else (empty, a fraction, a sign,
    // more digits than a 64-bit millisecond count holds) shows no time.
    if (payTimestamp.isEmpty() || payTimestamp.size() > 15) return std::nullopt;
    // toLongLong alone would also take a sign or surrounding spaces, so each character is checked
    // first.
    for (QChar c : payTimestamp) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    bool ok = false;
    const qint64 seconds = payTimestamp.toLongLong(&ok);
    if (!ok) return std::nullopt;
    // Cannot overflow: 15 digits times 1000 stays below 10^18, while 16 digits could pass the
    // 64-bit limit of about 9.22 * 10^18.
    return seconds * 1000;
}

std::optional<qint64> orderCallingWaitMinutes(const QString& payTimestamp, const QDateTime& now) {
    const std::optional<qint64> paid = orderCallingPayMs(payTimestamp);
    if (!paid) return std::nullopt;
    const double minutes = double(now.toMSecsSinceEpoch() - *paid) / 1000.0 / 60.0;
    // A started minute counts as whole: 61 seconds give 2, exactly 60 give 1. A payment a minute
    // or more ahead of `now` gives a negative number.
    return qint64(std::ceil(minutes));
}

QString orderCallingPlacedTime(const QString& payTimestamp) {
    const std::optional<qint64> paid = orderCallingPayMs(payTimestamp);
    if (!paid) return {};
    // yyyy-MM-dd HH:mm:ss: from the sixth to the third-last character.
    const QString full = dayTimeFromTimestamp(*paid);
    // Of 19 characters this keeps 19 - 8 = 11 from index 5: "2026-03-05 09:07:30" becomes "03-05
    // 09:07".
    return full.mid(5, full.size() - 8);
}

}  // namespace kelo
