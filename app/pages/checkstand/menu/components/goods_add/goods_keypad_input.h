#pragma once
// How the add-goods dialog's keypad types into its fields: the quantity (whole
// numbers from 1, capped by the coupon count), the weight (three decimals) and
// the two manual reductions (amount off: two decimals up to the plain unit
// price; x of 10: one decimal up to 10). Pure functions over the field's text
// and selection, so that every key sequence can be checked without widgets.
//
//   KeypadEdit now{field->text(), selection.base, selection.extent};
//   if (auto next = quantityKeyInsert(now, key, maxCount)) field->setText(next->text, next->caret);
#include <QString>

#include <optional>

namespace kelo {

inline const QString keypadDeleteKey = QStringLiteral("del");

// A field's text and selection: `base` where the selection started, `extent`
// where the caret is; an extent below 0 means no caret (the end counts).
struct KeypadEdit {
    QString text;
    int base = -1;
    int extent = -1;
};

// The text a key leaves and where the caret goes.
struct KeypadResult {
    QString text;
    int caret = 0;
    bool operator==(const KeypadResult&) const = default;
};

// Nothing when the key is refused (it would break the field's format).
std::optional<KeypadResult> quantityKeyInsert(const KeypadEdit& edit, const QString& key,
                                              std::optional<qint64> maxCount = std::nullopt);
std::optional<KeypadResult> weightKeyInsert(const KeypadEdit& edit, const QString& key);
// `decimals` 2 and `ceiling` the plain unit price for the amount off, 1 and 10
// for the x-of-10 rate. A text at or above the ceiling becomes the ceiling.
std::optional<KeypadResult> reductionKeyInsert(const KeypadEdit& edit, const QString& key, int decimals,
                                               double ceiling);

// A real as the reduction fields print their ceiling: the shortest text that
// reads back exactly, a whole number keeping ".0" (12 -> "12.0") unless
// `wholeAsInteger` (10 -> "10").
QString keypadRealText(double value, bool wholeAsInteger);
// A number without trailing fraction zeros (12.50 -> "12.5", 3.0 -> "3").
QString keypadDropZero(double value);
// The text read as a real; 0 when it is no number.
double keypadNumber(const QString& text);

}  // namespace kelo
