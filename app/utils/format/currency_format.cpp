#include "utils/format/currency_format.h"

#include "utils/decimal.h"
#include "utils/seam.h"

#include <QRegularExpression>

namespace kelo {

const QString CurrencyFormat::kHomeSymbol = QStringLiteral("\uFFE5");

namespace {

// Start-up sets it to the general settings' currency.
using CurrencySymbolSeam = Seam<QString(ProviderScope* ref), "CurrencyFormat.symbolSource", "utils/format">;

CurrencySymbolSeam& symbolSource() {
    static CurrencySymbolSeam hook;
    return hook;
}
// Made as the program starts, so the seam is listed before anybody fills or calls it.
[[maybe_unused]] const bool symbolSourceInstanceMade = (symbolSource(), true);

QString orHome(const QString& symbol) { return symbol.isEmpty() ? CurrencyFormat::kHomeSymbol : symbol; }

}  // namespace

QString CurrencyFormat::symbolFrom(qint64 currencyType, const QString& currencySymbol) {
    if (currencyType == 0) return kHomeSymbol;
    return orHome(currencySymbol.trimmed());
}

void CurrencyFormat::setSymbolSource(SymbolSource source) { symbolSource() = std::move(source); }

QString CurrencyFormat::symbolByRef(ProviderScope* ref) {
    const SymbolSource& source = symbolSource();
    return orHome(source ? source(ref) : QString());
}

QString CurrencyFormat::format(std::optional<Number> value, const FormatOptions& options) {
    const Number amount = value.value_or(Number(0));
    const QString digits = options.dropZero ? Decimal::dropZero(amount) : numberText(amount);
    return orHome(options.symbol) + digits;
}

QString CurrencyFormat::formatByRef(ProviderScope* ref, std::optional<Number> value, bool dropZero) {
    return format(value, {.dropZero = dropZero, .symbol = symbolByRef(ref)});
}

QString CurrencyFormat::runtimeCurrencyText(const QString& text, const QString& symbol) {
    if (text.isEmpty()) return text;
    const QString s = orHome(symbol);
    // Every mark in one pass over the text, so that a symbol that holds a yen
    // sign itself ("JP¥") is not replaced again. The alternatives are tried
    // in the order of their precedence: the placeholder, a mark in matching
    // parentheses (full-width or plain), an amount in yuan, a yen sign.
    static const QRegularExpression marks(QStringLiteral(
        "__CURRENCY_SYMBOL__"
        "|\uFF08[\u5143\u00A5\uFFE5]\uFF09|\\([\u5143\u00A5\uFFE5]\\)"
        "|([0-9]+(?:\\.[0-9]+)?)\u5143"
        "|[\u00A5\uFFE5]"));
    QString out;
    out.reserve(text.size() + 8);
    qsizetype from = 0;
    for (auto it = marks.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const QStringView found = m.capturedView();
        if (m.capturedLength(1) > 0) {
            out += m.capturedView(1);  // the amount stays; 元 becomes the symbol
            out += s;
        } else if (found.size() == 3) {
            out += found.front();
            out += s;
            out += found.back();
        } else {
            out += s;
        }
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    if (out.trimmed() == u"\u5143") return s;
    return out;
}

QString CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope* ref, const QString& text) {
    return runtimeCurrencyText(text, symbolByRef(ref));
}

}  // namespace kelo
