#pragma once
// The code-to-text functions of the calling screens (the board's cards, the
// detail drawer and the notice rows), in the current language, and the
// times the cards show. Unknown codes give the empty text; a caller shows no
// button and no tag for an empty text.
#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kelo {

// 10 New, 20 Preparing, 30 Ready for Pickup, 35 Out for Delivery, 40 Completed.
QString orderCallingStatusText(qint64 status);
// The long order-type text of the detail drawer's tag.
QString orderCallingOrderTypeText(qint64 orderType);
// The type letter of the cards and notice rows.
QString orderCallingOrderTypeShortText(qint64 orderType);
// "Pickup Now" for take type 0, else "Book: " and the book time without its
// year (the whole text when it has five characters or fewer).
QString orderCallingTakeTypeText(const QString& bookTime, qint64 takeType);
// The step button: Start (10), Notify (20), Picked Up (30 unless delivery).
QString orderCallingPrimaryActionText(qint64 orderType, qint64 status);
// Notify Again for status 30.
QString orderCallingSecondaryActionText(qint64 status);

// The letter tag's colour on the cards and notice rows; invalid for none.
QColor orderCallingTypeLetterColor(qint64 orderType);
// The type tag's colour in the detail drawer; invalid for none.
QColor orderCallingTypeTagColor(qint64 orderType);

// The payment time in milliseconds: the whole-seconds digits of
// `payTimestamp` followed by "000". Nothing for an empty text or one that is
// not made of digits only.
std::optional<qint64> orderCallingPayMs(const QString& payTimestamp);
// Whole minutes waited since payment, rounded up; nothing without a payment time.
std::optional<qint64> orderCallingWaitMinutes(const QString& payTimestamp, const QDateTime& now);
// "MM-dd HH:mm" of the payment time in local time; empty without one.
QString orderCallingPlacedTime(const QString& payTimestamp);

}  // namespace kelo
