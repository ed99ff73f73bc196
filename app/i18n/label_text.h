#pragma once
// Where a label text meets its value on screen. A label text ends in its
// colon and nothing after it ("Total:", "总金额："): a full-width colon
// carries its own room, an ASCII one is followed by a space that the screen
// puts in, so the texts stay as their tables give them.
//
//   amount->setText(labelled(t().secondaryScreen.totalAmountLabel, total));  // "Total: ¥12.00", "总金额：¥12.00"
//   html = escaped(label) + labelGap(label) + value;                          // when the two are styled apart
#include <QString>

namespace kelo {

inline QString labelGap(const QString& label) { return label.endsWith(u':') ? QStringLiteral(" ") : QString(); }

inline QString labelled(const QString& label, const QString& value) { return label + labelGap(label) + value; }

}  // namespace kelo
