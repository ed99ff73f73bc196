#pragma once
// The number entry rules of the kit's inputs, as plain functions: reading a
// typed number, the allow-filters that restrict what can be typed, and the
// clamping of a typed value to its bounds.
//
//   keloAllowFilter(keloDigitPattern(false, 2), {"12.3456", caret 7})  // "12.34", caret 5
//   keloClampTyped(u"250", std::nullopt, Number(200))                  // {200, "200", replaced}
#include "utils/number_text.h"
#include "widgets/common/kelo_text_controller.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace kelo {

// A typed number: digits alone are an integer, anything else that reads as a
// finite real is a real ("12.50", ".5", "1e3"); surrounding white space is
// ignored. Nothing for any other text, "" included.
std::optional<Number> keloParseNumber(QStringView text);
// The typed number, or 0 when the text is not one.
Number keloNumberOrZero(QStringView text);
// Numeric order of two numbers of either kind.
bool keloNumberLess(Number a, Number b);

// Restricts an edit: given the value before and after it, the value to keep.
using KeloInputFormatter = std::function<KeloTextEditingValue(const KeloTextEditingValue& before,
                                                              const KeloTextEditingValue& after)>;
// Keeps only the parts of the new text that `pattern` matches, in order; the
// caret keeps its place among the kept characters.
KeloInputFormatter keloAllowFormatter(const QRegularExpression& pattern);
KeloTextEditingValue keloAllowFilter(const QRegularExpression& pattern, const KeloTextEditingValue& value);

// Refuses edits beyond `maxLength` characters: a longer text is cut to the
// limit, and typing into a full text without a selection changes nothing.
KeloInputFormatter keloLengthLimitFormatter(int maxLength);

// The digit filter of a number input: "^\d+" in integer mode, else two
// fraction digits ("^\d+\.?\d{0,2}"), or three when `decimalDigits` is 3.
const QRegularExpression& keloDigitPattern(bool integerMode, int decimalDigits);

struct KeloClampOutcome {
    Number value;      // the number after clamping (0 for a text that is no number)
    QString reported;  // its canonical text: "7" for 007, "12.5" for 12.50, "0" for ""
    bool replaced = false;  // the text must be replaced by `reported` (a bound was applied)
};
// Clamps a typed text to `max`, then to `min`.
KeloClampOutcome keloClampTyped(QStringView text, std::optional<Number> min, std::optional<Number> max);

}  // namespace kelo
