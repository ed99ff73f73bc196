#pragma once
// Money as the screens show it: the store's currency symbol in front of the
// amount, and texts whose money marks ("__CURRENCY_SYMBOL__", the yuan sign,
// "元" after a number) are replaced by that symbol before display.
//
//   CurrencyFormat::format(12.50);                              // "￥12.5"
//   CurrencyFormat::format(3.0, {.dropZero = false, .symbol = u"$"_s});  // "$3.0"
//   CurrencyFormat::runtimeCurrencyText(tr.desk.dishTransform.amount, u"$"_s);  // "金额($)"
//   CurrencyFormat::formatByRef(ProviderScope::of(this), total); // the signed-in store's symbol
//
// The store's symbol lives in its general settings, which the app-wide state
// holds. This module does not know that state; whoever owns it installs the
// lookup once with setSymbolSource(), and the *ByRef functions use it. Until
// then (and when it gives "") the home-currency symbol "￥" is used.
#include "utils/number_text.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace kelo {

class ProviderScope;

class CurrencyFormat {
public:
    // The home-currency symbol, U+FFE5 (fullwidth yen sign).
    static const QString kHomeSymbol;

    // The symbol of a currency setting: "￥" for type 0 (the home currency)
    // whatever its symbol, else its symbol without surrounding white space,
    // and "￥" when that is empty or there is no setting. Works for any
    // record with `currencyType` and an optional `currencySymbol` (the
    // general settings' CurrencySettingModel).
    template <typename Setting>
    static QString symbolFromSetting(const Setting* setting) {
        if (!setting) return kHomeSymbol;
        return symbolFrom(setting->currencyType, setting->currencySymbol ? *setting->currencySymbol : QString());
    }
    template <typename Setting>
    static QString symbolFromSetting(const std::optional<Setting>& setting) {
        return symbolFromSetting(setting ? &*setting : static_cast<const Setting*>(nullptr));
    }
    static QString symbolFrom(qint64 currencyType, const QString& currencySymbol);

    // The lookup of the signed-in store's symbol in the app-wide state of
    // `ref` (the root scope when null); it gives "" when nothing is known.
    using SymbolSource = std::function<QString(ProviderScope* ref)>;
    static void setSymbolSource(SymbolSource source);
    static QString symbolByRef(ProviderScope* ref);

    struct FormatOptions {
        bool dropZero = true;  // "12.5" for 12.50 and "3" for 3.0; false: the number's own text ("3.0")
        QString symbol;        // "" : "￥"
    };
    // The symbol followed directly by the amount; no amount counts as 0.
    static QString format(std::optional<Number> value, const FormatOptions& options);
    static QString format(std::optional<Number> value) { return format(value, FormatOptions{}); }
    static QString formatByRef(ProviderScope* ref, std::optional<Number> value, bool dropZero = true);

    // `text` with its money marks replaced by `symbol` ("" : "￥"), in this
    // order: "__CURRENCY_SYMBOL__"; "（元）" and "(元)"; the yen signs in
    // parentheses, "（¥）" "(¥)" "（￥）" "(￥)"; "元" right after a number
    // ("100元", "100.5元"); every other "￥", then "¥". A text that is then
    // "元" alone (surrounding space aside) becomes the symbol. Any other "元"
    // stays ("元/斤").
    static QString runtimeCurrencyText(const QString& text, const QString& symbol = {});
    static QString runtimeCurrencyTextByRef(ProviderScope* ref, const QString& text);
};

}  // namespace kelo
