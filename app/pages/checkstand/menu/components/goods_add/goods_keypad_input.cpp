#include "pages/checkstand/menu/components/goods_add/goods_keypad_input.h"

#include <QLocale>

#include <cmath>

namespace kelo {

namespace {

struct KeypadSplit {
    QString before;
    QString after;
    int extent = 0;
    bool collapsed = true;
    bool wholeSelected = false;
};

KeypadSplit splitAtCaret(const KeypadEdit& edit) {
    KeypadSplit s;
    const int len = int(edit.text.size());
    s.extent = edit.extent < 0 ? len : std::min(edit.extent, len);
    const int base = edit.base < 0 ? s.extent : std::min(edit.base, len);
    s.collapsed = base == s.extent;
    s.wholeSelected = len > 0 && std::abs(s.extent - base) == len;
    s.before = edit.text.left(s.extent);
    s.after = edit.text.mid(s.extent);
    return s;
}

int decimalsOf(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? 0 : int(text.size() - dot - 1);
}

// Keys a decimal field refuses: a second point, a digit beyond the decimals
// (unless the whole text is selected, so the key replaces it).
bool refusedByFormat(const QString& text, const QString& key, int decimals, bool wholeSelected) {
    if (!text.contains(u'.')) return false;
    if (key == u".") return true;
    return decimalsOf(text) >= decimals && key != keypadDeleteKey && !wholeSelected;
}

std::optional<KeypadResult> deleteBeforeCaret(const KeypadSplit& s) {
    if (s.before.isEmpty()) return std::nullopt;
    return KeypadResult{s.before.chopped(1) + s.after, s.extent - 1};
}

// A key at the caret: "del" removes the character before it (nothing before
// it: the key is refused), any other key goes in at the caret.
std::optional<KeypadResult> keyAtCaret(const KeypadSplit& s, const QString& key, int caretAfter) {
    if (key == keypadDeleteKey) return deleteBeforeCaret(s);
    return KeypadResult{s.before + key + s.after, caretAfter};
}

}  // namespace

double keypadNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString keypadRealText(double value, bool wholeAsInteger) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    QString s = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!s.contains(u'.') && !wholeAsInteger) s += QStringLiteral(".0");
    return s;
}

QString keypadDropZero(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    // Six decimals at most: money and weights never need more, and the
    // float noise of a product (0.1 * 3) is gone.
    QString s = QString::number(value, 'f', 6);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.'))) s.chop(1);
    return s == u"-0" ? QStringLiteral("0") : s;
}

std::optional<KeypadResult> quantityKeyInsert(const KeypadEdit& edit, const QString& key,
                                              std::optional<qint64> maxCount) {
    if (key == u".") return std::nullopt;
    const KeypadSplit s = splitAtCaret(edit);
    KeypadResult r{key, 1};
    if (s.collapsed || key == keypadDeleteKey) {
        const auto at = keyAtCaret(s, key, s.extent + int(key.size()));
        if (!at) return std::nullopt;
        r = *at;
    }
    if (r.text.isEmpty() || r.text == u"0") r = {QStringLiteral("1"), 1};
    // A leading zero left by a deletion ("105" -> "05") is no whole number of its own.
    while (r.text.size() > 1 && r.text.startsWith(u'0')) {
        r.text.remove(0, 1);
        r.caret = std::max(0, r.caret - 1);
    }
    if (maxCount) {
        bool ok = false;
        const qint64 n = r.text.toLongLong(&ok);
        if (!ok || n > *maxCount) r = {QString::number(*maxCount), int(QString::number(*maxCount).size())};
    }
    return r;
}

std::optional<KeypadResult> weightKeyInsert(const KeypadEdit& edit, const QString& key) {
    KeypadSplit s = splitAtCaret(edit);
    if (refusedByFormat(edit.text, key, 3, s.wholeSelected)) return std::nullopt;
    // A lone leading zero is replaced by the first digit.
    if (s.before == u"0" && key != u".") s.before.clear();
    // A point replacing the whole text starts a fraction of nothing.
    KeypadResult r = key == u"." ? KeypadResult{QStringLiteral("0."), 2} : KeypadResult{key, 1};
    if (s.collapsed || key == keypadDeleteKey) {
        const auto at = keyAtCaret(s, key, s.before.isEmpty() ? int(key.size()) : s.extent + int(key.size()));
        if (!at) return std::nullopt;
        r = *at;
    }
    if (r.text.isEmpty() || r.text == u"0") r = {QStringLiteral("0"), 1};
    return r;
}

std::optional<KeypadResult> reductionKeyInsert(const KeypadEdit& edit, const QString& key, int decimals,
                                               double ceiling) {
    const KeypadSplit s = splitAtCaret(edit);
    if (refusedByFormat(edit.text, key, decimals, s.wholeSelected)) return std::nullopt;
    if (key == u"." && decimals <= 0) return std::nullopt;
    KeypadResult r{key, 1};
    if (s.collapsed || key == keypadDeleteKey) {
        const auto at = keyAtCaret(s, key, s.extent + int(key.size()));
        if (!at) return std::nullopt;
        r = *at;
    }
    // The ceiling holds for a replacing key too: a reduction above the plain
    // unit price (or a rate above 10) would price the goods below nothing.
    if (!r.text.isEmpty() && keypadNumber(r.text) >= ceiling) {
        const QString c = keypadRealText(ceiling, decimals < 2);
        r = {c, int(c.size())};
    }
    return r;
}

}  // namespace kelo
