#include "utils/format/currency_format.h"

#include "utils/decimal.h"

#include <gtest/gtest.h>

using kelo::CurrencyFormat;
using kelo::Number;
using namespace Qt::StringLiterals;

namespace {

// The shape of the general settings' currency record.
struct Setting {
    std::optional<QString> currencySymbol;
    qint64 currencyType = 0;
};

const QString kYuan = QStringLiteral("\uFFE5");

TEST(CurrencyFormat, symbol_comes_from_the_setting_unless_it_is_the_home_currency) {
    struct Case {
        std::optional<Setting> setting;
        QString want;
    } cases[] = {
        {Setting{u"$"_s, 0}, kYuan},          // type 0 is always the home currency
        {Setting{u" $ "_s, 1}, u"$"_s},       // trimmed
        {Setting{u"HK$"_s, 2}, u"HK$"_s},
        {Setting{u""_s, 1}, kYuan},
        {Setting{u" \t"_s, 1}, kYuan},
        {Setting{std::nullopt, 1}, kYuan},
        {std::nullopt, kYuan},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurrencyFormat::symbolFromSetting(c.setting), c.want)
            << (c.setting && c.setting->currencySymbol ? c.setting->currencySymbol->toStdString() : "none");
    }
}

TEST(CurrencyFormat, format_puts_the_symbol_before_the_amount) {
    EXPECT_EQ(CurrencyFormat::format(12.50), kYuan + u"12.5");
    EXPECT_EQ(CurrencyFormat::format(3.0), kYuan + u"3");
    EXPECT_EQ(CurrencyFormat::format(12.50, {.dropZero = false}), kYuan + u"12.5");
    EXPECT_EQ(CurrencyFormat::format(3.0, {.dropZero = false}), kYuan + u"3.0");
    EXPECT_EQ(CurrencyFormat::format(Number(7), {.dropZero = false}), kYuan + u"7");
    EXPECT_EQ(CurrencyFormat::format(-0.5, {.symbol = u"$"_s}), u"$-0.5");
    EXPECT_EQ(CurrencyFormat::format(std::nullopt), kYuan + u"0");
    EXPECT_EQ(CurrencyFormat::format(std::nullopt, {.symbol = u"$"_s}), u"$0");
    // Amounts come from Decimal, so floating-point noise never reaches the screen.
    EXPECT_EQ(CurrencyFormat::format(kelo::Decimal::add(0.1, 0.2)), kYuan + u"0.3");
}

TEST(CurrencyFormat, runtime_text_replaces_every_money_mark) {
    const QString usd = u"$"_s;
    struct Case {
        const char16_t* text;
        QString symbol;
        const char16_t* want;
    } cases[] = {
        {u"营业收入(__CURRENCY_SYMBOL__)", usd, u"营业收入($)"},
        {u"__CURRENCY_SYMBOL____CURRENCY_SYMBOL__", usd, u"$$"},
        {u"合计100.5元", usd, u"合计100.5$"},
        {u"满100元减20元", usd, u"满100$减20$"},
        {u"合计100元", {}, u"合计100￥"},
        {u" 元 ", usd, u"$"},
        {u"金额（元）", usd, u"金额（$）"},
        {u"金额(元)", usd, u"金额($)"},
        {u"金额（¥）", usd, u"金额（$）"},
        {u"金额(¥)", usd, u"金额($)"},
        {u"金额（￥）", usd, u"金额（$）"},
        {u"金额(￥)", usd, u"金额($)"},
        {u"￥12与¥3", usd, u"$12与$3"},
        {u"单价 元/斤", usd, u"单价 元/斤"},  // a unit, not an amount
        {u"1.元", usd, u"1.元"},
        {u"1.2.3元", usd, u"1.2.3$"},
        {u"金额（元)", usd, u"金额（元)"},    // unmatched parentheses stay
        {u"", usd, u""},
        {u"no marks", usd, u"no marks"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(CurrencyFormat::runtimeCurrencyText(text, c.symbol), QString::fromUtf16(c.want)) << text.toStdString();
    }
}

TEST(CurrencyFormat, a_symbol_that_holds_a_yen_sign_is_put_in_once) {
    // Replacing the marks one after the other would turn the inserted "JP¥"
    // into "JPJP¥" when the remaining yen signs are replaced.
    EXPECT_EQ(CurrencyFormat::runtimeCurrencyText(u"合计(__CURRENCY_SYMBOL__) 100元"_s, u"JP\u00A5"_s),
              u"合计(JP\u00A5) 100JP\u00A5"_s);
    // A symbol that looks like a replacement pattern is taken literally.
    EXPECT_EQ(CurrencyFormat::runtimeCurrencyText(u"100元"_s, u"\\1$0"_s), u"100\\1$0"_s);
}

TEST(CurrencyFormat, by_ref_functions_use_the_installed_symbol_source) {
    EXPECT_EQ(CurrencyFormat::symbolByRef(nullptr), kYuan);  // nothing installed yet

    kelo::ProviderScope* seen = reinterpret_cast<kelo::ProviderScope*>(0x1);
    QString storeSymbol = u"$"_s;
    CurrencyFormat::setSymbolSource([&](kelo::ProviderScope* ref) {
        seen = ref;
        return storeSymbol;
    });
    EXPECT_EQ(CurrencyFormat::formatByRef(nullptr, 9.90), u"$9.9");
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(CurrencyFormat::formatByRef(nullptr, 9.90, false), u"$9.9");
    EXPECT_EQ(CurrencyFormat::runtimeCurrencyTextByRef(nullptr, u"找零(元)"_s), u"找零($)");

    storeSymbol.clear();  // signed out, or the store has no symbol
    EXPECT_EQ(CurrencyFormat::symbolByRef(nullptr), kYuan);

    CurrencyFormat::setSymbolSource(nullptr);
    EXPECT_EQ(CurrencyFormat::formatByRef(nullptr, 1), kYuan + u"1");
}

}  // namespace
