/*
 * Parses typed text into numbers, filters edits and clamps results to limits. The formatters get
 * the value before and after an edit and return the one to keep; they hold their own copy of the
 * pattern or limit. Text that is no number counts as 0 in keloClampTyped() and then meets the
 * limits.
 */
#include "widgets/common/kelo_input_rules.h"

#include <cmath>

namespace kelo {

std::optional<Number> keloParseNumber(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    // Integers go first because a double holds each whole number only up to 2^53; one too large
    // for 64 bits falls through to the double.
    const qint64 i = t.toLongLong(&ok, 10);
    if (ok) return Number(i);
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return Number(d);
}

Number keloNumberOrZero(QStringView text) { return keloParseNumber(text).value_or(Number(0)); }

bool keloNumberLess(Number a, Number b) {
    if (a.isInt() && b.isInt()) return a.toInt() < b.toInt();
    return a.toReal() < b.toReal();
}

KeloTextEditingValue keloAllowFilter(const QRegularExpression& pattern, const KeloTextEditingValue& value) {
    QString kept;
    const int caret = value.selection.extent;
    const int base = value.selection.base;
    int keptBeforeCaret = 0, keptBeforeBase = 0;
    auto it = pattern.globalMatch(value.text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() == 0) continue;
        const int from = int(m.capturedStart()), to = int(m.capturedEnd());
        kept += m.captured();
        // Counts the kept characters left of the caret: with digits kept from "12a34" and the
        // caret at 3, the matches add 2 and 0, so it lands at 2 in "1234".
        keptBeforeCaret += std::clamp(caret - from, 0, to - from);
        keptBeforeBase += std::clamp(base - from, 0, to - from);
    }
    if (kept == value.text) return value;
    KeloTextSelection sel;
    if (value.selection.isValid()) sel = {keptBeforeBase, keptBeforeCaret};
    return {kept, sel};
}

KeloInputFormatter keloAllowFormatter(const QRegularExpression& pattern) {
    return [pattern](const KeloTextEditingValue&, const KeloTextEditingValue& after) {
        return keloAllowFilter(pattern, after);
    };
}

KeloInputFormatter keloLengthLimitFormatter(int maxLength) {
    return [maxLength](const KeloTextEditingValue& before, const KeloTextEditingValue& after) {
        if (maxLength < 0 || after.text.size() <= maxLength) return after;
        // A full field with no selection refuses a longer text whole; cutting it would let a 9
        // typed after the 1 of "1234" push out the 4.
        if (before.text.size() == maxLength && before.selection.isCollapsed()) return before;
        const auto clamp = [maxLength](int offset) { return std::min(offset, maxLength); };
        KeloTextSelection sel;
        if (after.selection.isValid()) sel = {clamp(after.selection.base), clamp(after.selection.extent)};
        return KeloTextEditingValue{after.text.left(maxLength), sel};
    };
}

// The ^ admits just the leading run, even in a global match: "12a34" keeps "12", and "1.2345"
// keeps "1.23" with two decimals.
const QRegularExpression& keloDigitPattern(bool integerMode, int decimalDigits) {
    static const QRegularExpression integer(QStringLiteral("^\\d+"));
    static const QRegularExpression two(QStringLiteral("^\\d+\\.?\\d{0,2}"));
    static const QRegularExpression three(QStringLiteral("^\\d+\\.?\\d{0,3}"));
    if (integerMode) return integer;
    return decimalDigits == 3 ? three : two;
}

KeloClampOutcome keloClampTyped(QStringView text, std::optional<Number> min, std::optional<Number> max) {
    KeloClampOutcome out;
    out.value = keloNumberOrZero(text);
    if (max && keloNumberLess(*max, out.value)) {
        out.value = *max;
        out.replaced = true;
    }
    // Checked last, so min wins if the limits cross; empty text with a min of 1 gives 1, marked as
    // replaced.
    if (min && keloNumberLess(out.value, *min)) {
        out.value = *min;
        out.replaced = true;
    }
    out.reported = numberText(out.value);
    return out;
}

}  // namespace kelo
