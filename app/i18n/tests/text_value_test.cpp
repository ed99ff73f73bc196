// Parameter values, text functions and the English-to-Chinese fallback, on
// small hand-made tables.
#include "i18n/text_value.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelo {
namespace {

using namespace std::string_view_literals;

// The position in this list is the index that the pieces use: 0 is name, 1 is spec.
constexpr std::u16string_view kNameSpec[] = {u"name"sv, u"spec"sv};
// A piece is either a parameter, given by its index, or fixed text, marked -1. With name 奶茶 and
// spec 大杯 the four pieces join to 奶茶「规格：大杯」库存不足.
constexpr detail::TextPiece kSpecZhPieces[] = {{{}, 0}, {u"「规格："sv, -1}, {{}, 1}, {u"」库存不足"sv, -1}};
// The counts are written by hand, 4 pieces and 2 names, and must follow any change to the arrays.
constexpr detail::TextTemplateData kSpecZh{kSpecZhPieces, 4, kNameSpec, 2};
constexpr std::u16string_view kCount[] = {u"count"sv};
// Index 0 stands twice, so one argument fills two places: a count of 3 gives 3/3.
constexpr detail::TextPiece kTwiceZhPieces[] = {{{}, 0}, {u"/"sv, -1}, {{}, 0}};
constexpr detail::TextTemplateData kTwiceZh{kTwiceZhPieces, 3, kCount, 1};

// A row holds either a fixed text and a null template, or no text and a pointer to a template.
constexpr detail::TextRow kZhRows[] = {
    {u"t.confirm"sv, u"确定"sv, nullptr},
    {u"t.onlyChinese"sv, u"只有中文"sv, nullptr},
    {u"t.emptyInEnglish"sv, u"中文不空"sv, nullptr},
    {u"t.goodsSpecOutOfStock"sv, {}, &kSpecZh},
    {u"t.twice"sv, {}, &kTwiceZh},
};
// Smaller than the Chinese table on purpose. A key that is absent here and a key present with an
// empty text must behave differently, and the fallback test needs both.
constexpr detail::TextRow kEnRows[] = {
    {u"t.confirm"sv, u"Confirm"sv, nullptr},
    {u"t.emptyInEnglish"sv, u""sv, nullptr},
};
// Each span gives the namespace, its rows and their number, which must match the array. The keys
// in the rows carry the namespace themselves, as in t.confirm.
constexpr detail::TextRowSpan kZhParts[] = {{u"t"sv, kZhRows, 5}};
constexpr detail::TextRowSpan kEnParts[] = {{u"t"sv, kEnRows, 2}};

// Built on first use and then shared by the tests. The rows are constants that last for the whole
// program, so the table can refer to them at any time.
const detail::KeyTable& zhTable() {
    static const detail::KeyTable t(kZhParts);
    return t;
}
const detail::KeyTable& enTable() {
    static const detail::KeyTable t(kEnParts);
    return t;
}

TEST(TextArg, inserts_the_plain_text_form_of_each_value) {
    EXPECT_EQ(TextArg(QStringLiteral(" a b ")).text(), u" a b ");  // texts unchanged, spaces included
    EXPECT_EQ(TextArg("门店").text(), u"门店");                       // UTF-8 literals
    EXPECT_EQ(TextArg(QStringView(u"x")).text(), u"x");
    EXPECT_EQ(TextArg(1234567).text(), u"1234567");                   // no grouping
    EXPECT_EQ(TextArg(-42).text(), u"-42");
    // The two ends of the 64-bit ranges: this value has no positive counterpart in its own type,
    // and the unsigned one below does not fit a signed number.
    EXPECT_EQ(TextArg(std::numeric_limits<qint64>::min()).text(), u"-9223372036854775808");
    EXPECT_EQ(TextArg(std::numeric_limits<quint64>::max()).text(), u"18446744073709551615");
    EXPECT_EQ(TextArg(0.1).text(), u"0.1");                           // shortest form, no noise
    // The type of the value decides the form: this is a double and turns to an exponent, while the
    // integer 1234567 above keeps all its digits.
    EXPECT_EQ(TextArg(1e6).text(), u"1e+06");
    EXPECT_EQ(TextArg(2.5f).text(), u"2.5");
    const QString a = QStringLiteral("a");
    // With Qt's string builder, % gives an unfinished concatenation and not a QString; it has to
    // be accepted as an argument too.
    EXPECT_EQ(TextArg(a % QStringLiteral("b")).text(), u"ab");
}

TEST(TextValue, a_text_function_fills_every_place_of_its_parameters) {
    // The null second table means that there is no fallback, so the answer comes from the Chinese
    // table alone.
    const auto v = detail::lookup(zhTable(), nullptr, u"t.goodsSpecOutOfStock");
    ASSERT_TRUE(v && v->isFunction());
    EXPECT_TRUE(v->text().isEmpty());
    EXPECT_EQ(v->parameterNames(), (QStringList{QStringLiteral("name"), QStringLiteral("spec")}));
    // Named: the order of the arguments does not matter.
    EXPECT_EQ(*(*v)({{u"spec", TextArg("大杯")}, {u"name", TextArg("奶茶")}}), u"奶茶「规格：大杯」库存不足");
    // call() takes the parameters as a map from name to variant, and numbers in it get the same
    // plain form as a TextArg: 7 and 1.5.
    EXPECT_EQ(*v->call({{QStringLiteral("name"), 7}, {QStringLiteral("spec"), 1.5}}), u"7「规格：1.5」库存不足");
    const auto twice = detail::lookup(zhTable(), nullptr, u"t.twice");
    EXPECT_EQ(*(*twice)({{u"count", 3}}), u"3/3");
}

TEST(TextValue, wrong_parameters_are_argument_errors) {
    const auto v = detail::lookup(zhTable(), nullptr, u"t.goodsSpecOutOfStock");
    ASSERT_TRUE(v);
    struct Case {
        const char* what;
        Result<QString> result;
        Error::Kind kind;
        const char* mentions;
    };
    // The calls run while this array is built, and the loop below only inspects the stored
    // results. In the "twice" case every name is known and none is missing, so only the repeated
    // name can be the error. The last two cases have the right names but values without a text
    // form, hence the kind Type.
    const Case cases[] = {
        {"missing", (*v)({{u"name", TextArg("a")}}), Error::Kind::Argument, "spec"},
        {"none", (*v)(), Error::Kind::Argument, "name"},
        {"unknown", (*v)({{u"name", TextArg("a")}, {u"spec", TextArg("b")}, {u"size", TextArg("c")}}),
         Error::Kind::Argument, "size"},
        {"twice", (*v)({{u"name", TextArg("a")}, {u"name", TextArg("b")}, {u"spec", TextArg("c")}}),
         Error::Kind::Argument, "name"},
        {"case", (*v)({{u"Name", TextArg("a")}, {u"spec", TextArg("b")}}), Error::Kind::Argument, "Name"},
        {"map missing", v->call({{QStringLiteral("name"), QStringLiteral("a")}}), Error::Kind::Argument, "spec"},
        {"no text form", v->call({{QStringLiteral("name"), QVariantList{1, 2}}, {QStringLiteral("spec"), 1}}),
         Error::Kind::Type, "name"},
        {"invalid value", v->call({{QStringLiteral("name"), QVariant()}, {QStringLiteral("spec"), 1}}),
         Error::Kind::Type, "name"},
    };
    for (const Case& c : cases) {
        // A result must be known to have failed before its error is read.
        ASSERT_FALSE(c.result.ok()) << c.what;
        EXPECT_EQ(c.result.error().kind, c.kind) << c.what;
        EXPECT_TRUE(c.result.error().message.contains(QLatin1StringView(c.mentions))) << c.what;
        // The key is part of the message as well, so that the text concerned can be found from the
        // error alone.
        EXPECT_TRUE(c.result.error().message.contains(u"t.goodsSpecOutOfStock")) << c.what;
    }
    // A fixed text takes no parameters.
    const auto fixed = detail::lookup(zhTable(), nullptr, u"t.confirm");
    // Called without arguments, a fixed text gives itself, so a caller need not ask first which
    // kind of value it holds.
    EXPECT_EQ(*(*fixed)(), u"确定");
    EXPECT_FALSE((*fixed)({{u"count", 1}}).ok());
}

TEST(TextValue, the_english_table_answers_first_and_chinese_fills_its_gaps) {
    // Asks the English table first and hands over the Chinese one as the fallback, the reverse of
    // the lookups above that have none.
    auto en = [](QStringView key) { return detail::lookup(enTable(), &zhTable(), key); };
    EXPECT_EQ(en(u"t.confirm")->text(), u"Confirm");         // never the Chinese text when English has one
    EXPECT_EQ(en(u"t.onlyChinese")->text(), u"只有中文");    // English lacks it: the Chinese answer
    const auto empty = en(u"t.emptyInEnglish");              // an empty text is an answer
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->text().isEmpty());
    EXPECT_TRUE(en(u"t.goodsSpecOutOfStock")->isFunction());  // a Chinese text function through the fallback
    // Neither table has the key, so the fallback ends without a value instead of giving an empty
    // text, which would look like a real answer.
    EXPECT_FALSE(en(u"t.unknown"));
    EXPECT_FALSE(detail::lookup(zhTable(), nullptr, u"t.unknown"));
}

}  // namespace
}  // namespace kelo
