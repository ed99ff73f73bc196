#include "utils/json/json.h"
#include "utils/json/json_items.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

using kelo::Json;
using kelo::Result;
using namespace Qt::StringLiterals;

namespace {

QByteArray roundTrip(const char* text) {
    auto parsed = Json::parse(QByteArrayView(text));
    if (!parsed) return "ERROR: " + parsed.error().message.toUtf8();
    return Json::write(*parsed);
}

}  // namespace

TEST(JsonParse, reads_valid_documents_and_writes_them_back_compactly) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"null", "null"},
        {" true ", "true"},
        {"false", "false"},
        {"0", "0"},
        {"-0", "0"},
        {"-0.0", "-0.0"},
        {"12", "12"},
        {"12.0", "12.0"},
        {"1.50", "1.5"},
        {"1e2", "100.0"},
        {"1E-7", "1e-7"},
        {"2.5e+21", "2.5e+21"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"9223372036854775808", "9223372036854776000.0"},
        {"-9223372036854775809", "-9223372036854776000.0"},
        {"123456789012345678901234567890", "1.2345678901234568e+29"},
        {"1e-400", "0.0"},
        {"-1e-400", "-0.0"},
        {"0.000001", "0.000001"},
        {"\"\"", "\"\""},
        {"\"a\\\"b\\\\c\\/d\"", "\"a\\\"b\\\\c/d\""},
        {"\"\\b\\f\\n\\r\\t\\u0001\\u001F\"", "\"\\b\\f\\n\\r\\t\\u0001\\u001f\""},
        {"\"\\u00e9\\u4E2D\"", "\"é中\""},
        {"\"\\ud83d\\ude00\"", "\"😀\""},
        {"\"\\ud83d\"", "\"\\ud83d\""},            // a lone surrogate survives as an escape
        {"\"价格 😀 é\"", "\"价格 😀 é\""},
        {"[]", "[]"},
        {"{}", "{}"},
        {" [ 1 , [ ] , { } , \"x\" ] ", "[1,[],{},\"x\"]"},
        {"{\"b\":1,\"a\":2,\"c\":{\"z\":null,\"y\":[true]}}", "{\"b\":1,\"a\":2,\"c\":{\"z\":null,\"y\":[true]}}"},
        {"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":3,\"b\":2}"},  // last value, first place
        {"\xEF\xBB\xBF{}", "{}"},
    };
    for (const Case& c : cases) EXPECT_EQ(roundTrip(c.in), QByteArray(c.out)) << c.in;
}

TEST(JsonParse, keeps_integers_and_reals_apart) {
    auto v = Json::parse(QByteArrayView("[5, 5.0, 5e0, 9007199254740993, 1.7976931348623157e308]"));
    ASSERT_TRUE(v);
    const Json::Array& a = v->toArray();
    EXPECT_TRUE(a[0].isInt());
    EXPECT_TRUE(a[1].isReal());
    EXPECT_TRUE(a[2].isReal());
    ASSERT_TRUE(a[3].isInt());
    EXPECT_EQ(a[3].toInt(), 9007199254740993LL);  // never through a double
    EXPECT_EQ(a[4].toReal(), std::numeric_limits<double>::max());
}

TEST(JsonParse, rejects_invalid_documents_naming_the_byte_offset) {
    struct Case {
        QByteArray in;
        int offset;
    };
    const Case cases[] = {
        {"", 0},
        {"   ", 3},
        {"nul", 0},
        {"True", 0},
        {"01", 0},
        {"-", 0},
        {"-a", 0},
        {"1.", 0},
        {".5", 0},
        {"+1", 0},
        {"1e", 0},
        {"1e+", 0},
        {"0x10", 1},
        {"NaN", 0},
        {"Infinity", 0},
        {"1e400", 0},
        {"[1,]", 3},
        {"[1 2]", 3},
        {"[1", 2},
        {"{\"a\" 1}", 5},
        {"{\"a\":1,}", 7},
        {"{a:1}", 1},
        {"{\"a\":1", 6},
        {"\"abc", 0},
        {"\"a\tb\"", 2},
        {"\"a\nb\"", 2},
        {"\"\\x\"", 1},
        {"\"\\u12G4\"", 1},
        {"\"\\u12\"", 1},
        {"\"\xC3\"", 1},            // truncated sequence
        {"\"\xC0\xAF\"", 1},        // overlong "/"
        {"\"\xE0\x80\xAF\"", 1},    // overlong, three bytes
        {"\"\xED\xA0\x80\"", 1},    // an encoded surrogate
        {"\"\xF4\x90\x80\x80\"", 1},  // above U+10FFFF
        {"\"\xFF\"", 1},
        {"\"\x80\"", 1},
        {"\"\xE4\xB8\"", 1},        // cut inside a character
        {"1 2", 2},
        {"{} x", 3},
        {QByteArray("[\0]", 3), 1},
    };
    for (const Case& c : cases) {
        auto r = Json::parse(c.in);
        ASSERT_FALSE(r) << c.in.toStdString();
        EXPECT_EQ(r.error().kind, kelo::Error::Kind::Parse);
        EXPECT_TRUE(r.error().message.startsWith(QStringLiteral("JSON parse error at byte %1:").arg(c.offset)))
            << c.in.toStdString() << " -> " << r.error().message.toStdString();
    }
}

TEST(JsonParse, limits_nesting_so_a_hostile_body_cannot_overflow_the_stack) {
    auto nested = [](int depth, char open, char close) {
        return QByteArray(QByteArray(depth, open) + QByteArray(depth, close));
    };
    EXPECT_TRUE(Json::parse(nested(Json::kMaxDepth, '[', ']')));
    EXPECT_FALSE(Json::parse(nested(Json::kMaxDepth + 1, '[', ']')));
    EXPECT_FALSE(Json::parse(QByteArray(1'000'000, '[')));
    QByteArray objects;
    for (int i = 0; i < 100'000; ++i) objects += "{\"a\":";
    auto r = Json::parse(objects);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().message.contains(u"nesting")) << r.error().message.toStdString();
}

TEST(JsonParse, large_object_with_many_keys_stays_fast_and_merges_repeats) {
    QByteArray big = "{";
    for (int i = 0; i < 50'000; ++i) big += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
    big += "\"k7\":-1}";
    auto r = Json::parse(big);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 50'000);
    EXPECT_EQ((*r)[u"k7"].toInt(), -1);
    EXPECT_EQ(r->toObject()[7].first, u"k7");

    // Repeats of keys seen before and after the index took over, one written
    // with an escape: each keeps its first place and takes the last value.
    QByteArray mixed = "{";
    for (int i = 0; i < 300; ++i) mixed += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
    mixed += R"("k2":-2,"k40":-40,"\u006b299":-299,"k250":-250,"k300":300})";
    auto m = Json::parse(mixed);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->size(), 301);
    for (const int k : {2, 40, 250, 299}) {
        EXPECT_EQ(m->toObject()[size_t(k)].first, u"k" + QString::number(k));
        EXPECT_EQ(m->toObject()[size_t(k)].second.toInt(), -k);
    }
    EXPECT_EQ(m->toObject()[300].first, u"k300");
}

TEST(JsonParse, small_object_merges_a_repeated_key_however_it_is_written) {
    // Plain, escaped and non-ASCII writings of one key, and keys long enough
    // to be hashed by words.
    const struct {
        const char* text;
        const char16_t* key;
    } cases[] = {
        {R"({"key":1,"a":0,"\u006bey":2})", u"key"},
        {R"({"中文":1,"a":0,"\u4e2d\u6587":2})", u"中文"},
        {R"({"memberPriceUsable":1,"a":0,"memberPrice\u0055sable":2})", u"memberPriceUsable"},
        {R"({"abcdefgh":1,"a":0,"abcdefgh":2})", u"abcdefgh"},
        {R"({"x":1,"a":0,"\u0078":2})", u"x"},
    };
    for (const auto& c : cases) {
        auto r = Json::parse(QByteArrayView(c.text));
        ASSERT_TRUE(r) << c.text;
        ASSERT_EQ(r->size(), 2) << c.text;
        EXPECT_EQ(r->toObject()[0].first, QString::fromUtf16(c.key)) << c.text;
        EXPECT_EQ(r->toObject()[0].second.toInt(), 2) << c.text;
    }
    // Keys that differ only after their eighth byte, or in their length, stay apart.
    auto apart = Json::parse(R"({"abcdefghA":1,"abcdefghB":2,"abcdefgh":3,"abcdefg":4})");
    ASSERT_TRUE(apart);
    EXPECT_EQ(apart->size(), 4);
}

TEST(JsonParse, a_text_ends_or_decodes_at_its_first_special_byte_wherever_it_stands) {
    // The quote, an escape, a control character or a non-ASCII character at
    // every place of a text of up to twenty bytes, with text on both sides.
    for (int at = 0; at <= 20; ++at) {
        const QByteArray before(at, 'a');
        const QByteArray after(20 - at, 'b');
        const struct {
            QByteArray inner;
            QString value;  // empty: the text is refused
        } cases[] = {
            {before + R"(\")" + after, QString::fromLatin1(before + '"' + after)},
            {before + R"(\\)" + after, QString::fromLatin1(before + '\\' + after)},
            {before + R"(\u0041)" + after, QString::fromLatin1(before + 'A' + after)},
            {before + R"(\u00e9)" + after, QString::fromLatin1(before) + u"é" + QString::fromLatin1(after)},
            {before + "中" + after, QString::fromLatin1(before) + u"中" + QString::fromLatin1(after)},
            {before + '\x01' + after, QString()},
            {before + '\n' + after, QString()},
            {before + '\x7f' + after, QString::fromLatin1(before + '\x7f' + after)},
            {before + " ~!" + after, QString::fromLatin1(before + " ~!" + after)},
        };
        for (const auto& c : cases) {
            const QByteArray alone = '"' + c.inner + '"';
            const QByteArray inObject = "{\"k\":\"" + c.inner + "\",\"" + c.inner + "\":1}";
            for (const QByteArray& text : {alone, inObject}) {
                auto r = Json::parse(text);
                if (c.value.isEmpty()) {
                    EXPECT_FALSE(r) << text.constData();
                    continue;
                }
                ASSERT_TRUE(r) << text.constData();
                if (r->isString()) {
                    EXPECT_EQ(r->toString(), c.value) << text.constData();
                } else {
                    EXPECT_EQ((*r)[u"k"].toString(), c.value) << text.constData();
                    EXPECT_EQ(r->toObject()[1].first, c.value) << text.constData();
                }
            }
        }
    }
    // Unterminated at every length.
    for (int n = 0; n <= 20; ++n) EXPECT_FALSE(Json::parse(QByteArray('"' + QByteArray(n, 'a')))) << n;
}

namespace {
// A list answer whose items have texts holding commas, brackets, braces,
// quotes and escapes, nested lists, a "list" key deeper down and one beside
// "data": a split must follow strings and brackets, not bytes.
QByteArray awkwardListAnswer() {
    QByteArray items;
    for (int i = 0; i < 40; ++i) {
        if (i) items += i % 3 ? "," : " ,\n ";
        items += R"({"id":)" + QByteArray::number(i) +
                 R"(,"name":"a, [b] {c} \"d\", \\","list":[1,[2,{"list":[]}]],"x":{"y":"]"}})";
    }
    return R"({"code":0,"list":[9],"data":{"count":40,"list":[)" + items + R"(],"cateList":[{"list":[1,2]}]},"msg":"ok"})";
}
}  // namespace

TEST(JsonParse, spread_over_threads_reads_what_one_parse_reads) {
    const QByteArray good = awkwardListAnswer();
    QByteArray bom = "\xEF\xBB\xBF" + good;
    QByteArray twice = good;
    twice.replace(R"("cateList")", R"("list":[1,2],"cateList")");  // the later one wins, as parse() reads it
    QByteArray escapedKey = good;
    escapedKey.replace(R"("count":40,"list")", R"("count":40,"li\u0073t")");
    QByteArray badItem = good;
    badItem.replace(R"({"id":7,)", R"({"id":7,,)");
    QByteArray trailing = good;
    trailing.replace(R"(],"cateList")", R"(,],"cateList")");
    QByteArray cut = good.left(good.size() / 2);
    const QByteArray noList = R"({"code":0,"data":{"rows":[1,2,3,4,5,6,7,8,9,10,11,12]}})";
    const QByteArray notArray = R"({"code":0,"data":{"list":{"a":[1,2,3,4,5,6,7,8,9,10,11,12]}}})";
    const QByteArray fewItems = R"({"code":0,"data":{"list":[1,2,3]}})";
    for (const QByteArray& text : {good, bom, twice, escapedKey, badItem, trailing, cut, noList, notArray, fewItems}) {
        for (int threads : {1, 2, 5}) {
            Result<Json> one = Json::parse(text);
            Result<Json> spread = Json::parseSpread(text, {"data", "list"}, threads);
            ASSERT_EQ(bool(one), bool(spread)) << text.left(80).toStdString() << " on " << threads;
            if (one) EXPECT_EQ(Json::write(*spread), Json::write(*one)) << text.left(80).toStdString() << " on " << threads;
            else EXPECT_EQ(spread.error().message, one.error().message);
        }
    }
    Result<Json> spread = Json::parseSpread(good, {"data", "list"}, 4);
    ASSERT_TRUE(spread);
    ASSERT_EQ((*spread)[u"data"][u"list"].size(), 40);
    EXPECT_EQ((*spread)[u"data"][u"list"].at(39)[u"name"].toString(), u"a, [b] {c} \"d\", \\");
}

TEST(JsonParse, items_handed_over_one_by_one_make_what_one_parse_reads) {
    // The texts of the spread parse, and a few that only a hand-over can get
    // wrong: an empty list, a "data" replaced by a later key (its list must
    // not be handed over), a list whose items are not objects.
    const QByteArray good = awkwardListAnswer();
    QByteArray twice = good;
    twice.replace(R"("cateList")", R"("list":[1,2],"cateList")");
    QByteArray dataReplaced = good;
    dataReplaced.replace(R"("msg":"ok")", R"("data":5)");
    QByteArray badItem = good;
    badItem.replace(R"({"id":7,)", R"({"id":7,,)");
    QByteArray badRest = good;
    badRest.replace(R"("msg":"ok")", R"("msg":ok)");
    const QByteArray cut = good.left(good.size() / 2);
    const QByteArray empty = R"({"code":0,"data":{"list":[ ],"count":0}})";
    const QByteArray scalars = R"({"code":0,"data":{"list":[1,"two",null,[3]]}})";
    const QByteArray noList = R"({"code":0,"data":{"rows":[1,2,3]}})";
    for (const QByteArray& text : {good, twice, dataReplaced, badItem, badRest, cut, empty, scalars, noList}) {
        for (int threads : {1, 3}) {
            const std::string name = text.left(60).toStdString() + " on " + std::to_string(threads);
            std::mutex lock;
            std::optional<qsizetype> count;
            std::map<qsizetype, Json> handed;
            int twiceHanded = 0;
            JsonItems sink{{"data", "list"},
                           [&](qsizetype n) { count = n; },
                           [&](qsizetype index, Json&& item) {
                               const std::lock_guard guard(lock);
                               twiceHanded += handed.count(index) ? 1 : 0;
                               handed[index] = std::move(item);
                           }};
            Result<Json> one = Json::parse(text);
            Result<Json> each = kelo::json::parseEach(text, sink, threads);
            ASSERT_EQ(bool(one), bool(each)) << name;
            EXPECT_EQ(twiceHanded, 0) << name;
            if (!one) {
                EXPECT_EQ(each.error().message, one.error().message) << name;
                continue;
            }
            const bool handsOver = text == good || text == empty || text == scalars;
            ASSERT_EQ(bool(count), handsOver) << name;
            if (!count) {
                EXPECT_TRUE(handed.empty()) << name;
                EXPECT_EQ(Json::write(*each), Json::write(*one)) << name;
                continue;
            }
            // Handed over: the list is left empty, and its items put back
            // make the one parse's value.
            ASSERT_EQ(qsizetype(handed.size()), *count) << name;
            Json* list = each->find(u"data")->find(u"list");
            ASSERT_TRUE(list && list->isArray()) << name;
            EXPECT_EQ(list->size(), 0) << name;
            for (auto& [index, item] : handed) list->append(std::move(item));
            EXPECT_EQ(Json::write(*each), Json::write(*one)) << name;
        }
    }
}

TEST(JsonParse, a_kept_state_reads_each_text_as_a_parse_of_its_own) {
    // Texts one after another through one state: the caches of an earlier
    // text (a key written plainly and with an escape, a short value with
    // the same bytes in another place, a value too long to be cached) and
    // the stacks a failed parse left behind must not leak into the next.
    const QByteArray texts[] = {
        R"({"name":"珍珠","unit":"cup","list":[{"name":"a"},{"name":"b"}]})",
        R"({"na\u006de":"cup","unit":"珍珠","list":[]})",
        R"({"name":"a-text-longer-than-any-cached-one-by-far","list":[1,2,[3,{"x":"cup"}]]})",
        R"({"name":"cut","list":[{"name":"a"},)",
        R"([{"unit":"cup"},{"unit":"cup","unit":"mug"}])",
        R"({"a":1,,"b":2})",
        R"("cup")",
        R"({"name":"a","list":[{"name":"b"}]})",
    };
    kelo::JsonParseState kept;
    for (int pass = 0; pass < 2; ++pass) {
        for (const QByteArray& text : texts) {
            Result<Json> alone = Json::parse(text);
            Result<Json> reused = Json::parse(text, kept);
            ASSERT_EQ(bool(alone), bool(reused)) << text.toStdString();
            if (alone) EXPECT_EQ(*reused, *alone) << text.toStdString();
            else EXPECT_EQ(reused.error().message, alone.error().message);
        }
    }
}

TEST(JsonWrite, writes_keys_in_order_texts_raw_and_numbers_exactly) {
    Json v = Json::object({
        {u"z"_s, 1},
        {u"a"_s, 5.0},
        {u"m"_s, Json::array({qint64(INT64_MAX), qint64(INT64_MIN), -0.5, 59.7, 1e21, 1e-7, 0.1 + 0.2})},
        {u"t"_s, QString::fromUtf8("中\"\\\x01\x1f\n/\x7f")},
        {u"n"_s, Json()},
        {u"b"_s, false},
    });
    EXPECT_EQ(Json::write(v),
              QByteArray("{\"z\":1,\"a\":5.0,\"m\":[9223372036854775807,-9223372036854775808,-0.5,59.7,1e+21,1e-7,"
                         "0.30000000000000004],\"t\":\"中\\\"\\\\\\u0001\\u001f\\n/\x7f\",\"n\":null,\"b\":false}"));
}

TEST(JsonWrite, writes_null_for_values_json_cannot_carry) {
    const double inf = std::numeric_limits<double>::infinity();
    Json v = Json::array({std::numeric_limits<double>::quiet_NaN(), inf, -inf});
    EXPECT_EQ(Json::write(v), QByteArray("[null,null,null]"));
}

TEST(JsonValue, set_keeps_a_key_in_place_and_equality_is_exact) {
    Json v = Json::object({{u"a"_s, 1}, {u"b"_s, 2}});
    v.set(u"a"_s, u"x");
    v.set(u"c"_s, 3);
    EXPECT_EQ(Json::write(v), QByteArray(R"({"a":"x","b":2,"c":3})"));
    EXPECT_TRUE(v.remove(u"b"));
    EXPECT_FALSE(v.remove(u"b"));
    EXPECT_EQ(Json::write(v), QByteArray(R"({"a":"x","c":3})"));

    EXPECT_NE(Json(1), Json(1.0));
    EXPECT_NE(Json::object({{u"a"_s, 1}, {u"b"_s, 2}}), Json::object({{u"b"_s, 2}, {u"a"_s, 1}}));
    EXPECT_EQ(*Json::parse(QByteArrayView(R"({"a":[1,2.5,"x"]})")), Json::object({{u"a"_s, Json::array({1, 2.5, u"x"})}}));

    EXPECT_TRUE(v[u"missing"].isNull());
    EXPECT_EQ(v.find(u"missing"), nullptr);
    EXPECT_TRUE(Json(3).at(0).isNull());
    EXPECT_EQ(Json(2.9).toInt(), 2);
    EXPECT_EQ(Json(-2.9).toInt(), -2);
    EXPECT_EQ(Json(1e300).toInt(), INT64_MAX);
}

TEST(JsonValue, copies_and_moves_keep_nested_values) {
    Json inner = Json::object({{u"k"_s, Json::array({1, u"two"})}});
    Json outer = Json::object({{u"inner"_s, inner}});
    Json copy = outer;
    copy.find(u"inner")->set(u"k"_s, 0);
    EXPECT_EQ(Json::write(outer), QByteArray(R"({"inner":{"k":[1,"two"]}})"));
    // Assigning a value its own member must not read freed memory.
    outer = std::move(*outer.find(u"inner"));
    EXPECT_EQ(Json::write(outer), QByteArray(R"({"k":[1,"two"]})"));
    outer = outer.toObject()[0].second;
    EXPECT_EQ(Json::write(outer), QByteArray(R"([1,"two"])"));
}

TEST(JsonParse, reals_read_to_the_double_nearest_their_text) {
    // Prices and amounts as a back-end writes them, numbers at the edges of
    // the short way (2^53, ten to the 22nd) and past them, each against the
    // double the compiler makes of the same literal.
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"9.0", 9.0}, {"9.5", 9.5}, {"0.1", 0.1}, {"4.35", 4.35}, {"-12.25", -12.25}, {"0.000001", 0.000001},
        {"1e3", 1e3}, {"1E3", 1e3}, {"2.50E+1", 25.0}, {"-1.5e-3", -1.5e-3}, {"1e22", 1e22}, {"1e-22", 1e-22},
        {"1e23", 1e23}, {"1e-23", 1e-23}, {"9007199254740992.0", 9007199254740992.0},
        {"9007199254740993.0", 9007199254740993.0}, {"1234567890123456789.5", 1234567890123456789.5},
        {"123456789012345678e-5", 123456789012345678e-5}, {"0.30000000000000004", 0.30000000000000004},
        {"1.7976931348623157e308", 1.7976931348623157e308}, {"4.9e-324", 4.9e-324}, {"-0.0", -0.0}, {"0e0", 0.0},
        {"100e-2", 1.0}, {"0.1e1", 1.0}, {"1e0000000000000000000001", 10.0},
    };
    for (const Case& c : cases) {
        Result<Json> v = Json::parse(QByteArrayView(c.text));
        ASSERT_TRUE(v) << c.text;
        ASSERT_TRUE(v->isReal()) << c.text;
        EXPECT_EQ(v->toReal(), c.value) << c.text;
        EXPECT_EQ(std::signbit(v->toReal()), std::signbit(c.value)) << c.text;
    }
    // Many more against from_chars, bit for bit: digits of every length up
    // to twenty, the point anywhere, powers of ten either way.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200'000; ++i) {
        const int digits = 1 + int(random() % 20);
        std::string text = random() % 4 == 0 ? "-" : "";
        std::string mantissa = std::to_string(1 + random() % 9);
        while (int(mantissa.size()) < digits) mantissa += char('0' + random() % 10);
        const int point = int(random() % (mantissa.size() + 1));
        text += point == 0 ? "0." + mantissa : mantissa.substr(0, size_t(point)) + "." + mantissa.substr(size_t(point));
        if (text.back() == '.') text += '0';
        if (random() % 2) text += (random() % 2 ? "e" : "E") + std::to_string(int(random() % 61) - 30);
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        Result<Json> v = Json::parse(QByteArrayView(text.data(), qsizetype(text.size())));
        ASSERT_TRUE(v && v->isReal()) << text;
        ASSERT_EQ(std::bit_cast<quint64>(v->toReal()), std::bit_cast<quint64>(expected)) << text;
    }
}

TEST(JsonParse, long_texts_decode_to_their_characters) {
    // Texts of 10 KB: plain ASCII, Chinese, four-byte characters, escapes
    // between them at every offset, each against the text it writes.
    struct Case {
        QByteArray json;  // the text's JSON, quotes included
        QString value;
    };
    std::vector<Case> cases;
    const QString ascii(10240, u'a');
    cases.push_back({'"' + ascii.toUtf8() + '"', ascii});
    QString chinese;
    for (int i = 0; i < 3413; ++i) chinese += QChar(0x5BAB + i % 40);
    cases.push_back({'"' + chinese.toUtf8() + '"', chinese});
    QString emoji;
    for (int i = 0; i < 2560; ++i) emoji += QString::fromUcs4(U"\U0001F600");
    cases.push_back({'"' + emoji.toUtf8() + '"', emoji});
    for (int every : {1, 7, 63, 64, 65, 1000}) {
        QByteArray json = "\"";
        QString value;
        for (int i = 0; json.size() < 10240; ++i) {
            if (i % every == every - 1) {
                static const char* const escapes[] = {R"(\")", R"(\\)", R"(\/)", R"(\n)", R"(\t)", R"(\u00e9)", R"(\ud83d\ude00)"};
                static const QString decoded[] = {u"\""_s, u"\\"_s, u"/"_s, u"\n"_s, u"\t"_s, u"é"_s, QString::fromUcs4(U"\U0001F600")};
                json += escapes[i % 7];
                value += decoded[i % 7];
            } else if (i % 5 == 0) {
                json += "杯";
                value += u"杯"_s;
            } else {
                json += char('a' + i % 26);
                value += QChar(u'a' + i % 26);
            }
        }
        json += '"';
        cases.push_back({json, value});
    }
    for (const Case& c : cases) {
        Result<Json> v = Json::parse(c.json);
        ASSERT_TRUE(v) << c.json.left(40).toStdString();
        ASSERT_TRUE(v->isString());
        EXPECT_EQ(v->toString(), c.value) << c.json.left(40).toStdString();
        // The same text as a member of a record, and cut short or spoilt
        // near its end: the error names the byte a short text names.
        Result<Json> inObject = Json::parse(QByteArray("{\"name\":" + c.json + ",\"id\":1}"));
        ASSERT_TRUE(inObject);
        EXPECT_EQ((*inObject)[u"name"].toString(), c.value);
        const QByteArray cut = c.json.left(c.json.size() - 1);
        Result<Json> unterminated = Json::parse(cut);
        ASSERT_FALSE(unterminated);
        EXPECT_EQ(unterminated.error().message, u"JSON parse error at byte 0: unterminated text"_s);
        const QByteArray spoilt = cut + "\xC3\x28\"";
        Result<Json> bad = Json::parse(spoilt);
        ASSERT_FALSE(bad);
        EXPECT_EQ(bad.error().message, QStringLiteral("JSON parse error at byte %1: invalid UTF-8").arg(cut.size()));
        const QByteArray control = cut + "\x01\"";
        Result<Json> controlled = Json::parse(control);
        ASSERT_FALSE(controlled);
        EXPECT_EQ(controlled.error().message,
                  QStringLiteral("JSON parse error at byte %1: control character in text").arg(cut.size()));
    }
}

TEST(JsonParse, a_list_of_long_records_is_split_where_one_parse_reads_it) {
    // Records whose texts hold quotes, backslashes, brackets and commas at
    // every offset of their bytes, so that every mark falls on every place
    // of the blocks the list is looked through in; and the same list cut,
    // or with a bad escape in its names.
    QByteArray items;
    const int count = 300;
    for (int i = 0; i < count; ++i) {
        if (i) items += i % 2 ? "," : " ,\n";
        QByteArray name;
        for (int k = 0; k < i % 130; ++k) name += char('a' + k % 26);
        static const char* const marks[] = {R"(\")", R"(\\)", "[", "]", "{", "}", ",", R"(\\\")", "杯"};
        name.insert(qsizetype(i % (name.size() + 1)), marks[i % 9]);
        items += R"({"id":)" + QByteArray::number(i) + R"(,"name":")" + name + R"(","tags":[["x"],{"a":"]"}],"n":-1.5e2})";
    }
    const QByteArray good = R"({"code":0,"data":{"count":300,"list":[)" + items + R"(],"more":[1]},"msg":"ok"})";
    QByteArray badEscape = good;
    badEscape.replace(R"(,"name":"ab)", R"(,"name":"ab\)");
    const QByteArray cut = good.left(good.size() * 2 / 3);
    for (const QByteArray& text : {good, badEscape, cut}) {
        for (int threads : {1, 3, 7}) {
            Result<Json> one = Json::parse(text);
            Result<Json> spread = Json::parseSpread(text, {"data", "list"}, threads);
            ASSERT_EQ(bool(one), bool(spread)) << threads;
            if (!one) {
                EXPECT_EQ(spread.error().message, one.error().message);
                continue;
            }
            EXPECT_EQ(Json::write(*spread), Json::write(*one)) << threads;
            std::mutex lock;
            std::map<qsizetype, Json> handed;
            std::optional<qsizetype> told;
            kelo::JsonItems sink{{"data", "list"}, [&](qsizetype n) { told = n; },
                                 [&](qsizetype index, Json&& item) {
                                     const std::lock_guard guard(lock);
                                     handed[index] = std::move(item);
                                 }};
            Result<Json> each = kelo::json::parseEach(text, sink, threads);
            ASSERT_TRUE(each);
            ASSERT_EQ(told, std::optional<qsizetype>(count)) << threads;
            ASSERT_EQ(qsizetype(handed.size()), count);
            Json* list = each->find(u"data")->find(u"list");
            for (auto& [index, item] : handed) list->append(std::move(item));
            EXPECT_EQ(Json::write(*each), Json::write(*one)) << threads;
        }
    }
}

TEST(JsonParse, a_large_text_read_in_order_and_handed_back_as_it_goes_reads_as_one_parse) {
    // A list of some megabytes whose text is the parse's own: the text
    // behind the items read goes back to the system as they are read (on
    // one thread they come in order), so an item that does not parse is
    // told from what is left of the text, and must be told as a parse of
    // the whole text tells it, whichever slice it falls in.
    QByteArray items;
    const int count = 40000;
    for (int i = 0; i < count; ++i)
        items += QByteArray(i ? "," : "") + R"({"id":)" + QByteArray::number(i) + R"(,"name":"招牌奶茶 )" + QByteArray::number(i) +
                 R"(","tags":["hot",{"a":"]"}],"price":)" + QByteArray::number(10 + i % 97) + ".5}";
    const QByteArray good = R"({"code":0,"data":{"count":40000,"list":[ )" + items + R"( ],"more":[1]},"msg":"ok"})";
    ASSERT_GT(good.size(), 3 * 1000 * 1000);
    const auto spoiled = [&good](const QByteArray& at, const QByteArray& to) {
        QByteArray text = good;
        const qsizetype where = text.indexOf(at);
        EXPECT_GE(where, 0) << at.toStdString();
        return text.replace(where, at.size(), to);
    };
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"whole", good},
        {"the first item broken", spoiled(R"({"id":0,)", R"({"id":0,,)")},
        {"an item deep in the text broken", spoiled(R"({"id":30000,)", R"({"id":30000,"x":tru,)")},
        {"a comma missing between two items", spoiled(R"(.5},{"id":20001,)", R"(.5} {"id":20001,)")},
        {"two items broken, in two slices", spoiled(R"({"id":29000,)", R"({"id":29000,1)").replace(R"({"id":14000,)", R"({"id":14000,"y")")},
        {"the last item broken", spoiled(R"({"id":39999,)", R"({"id":39999,"x":"\q",)")},
        {"a bad byte in a name", spoiled("招牌奶茶 25000", "招牌奶茶 \xff")},
        {"cut inside the list", good.left(good.size() * 3 / 4)},
    };
    for (const auto& c : cases) {
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads));
            const Result<Json> one = Json::parse(c.text);
            // The parse's own copy, given up to it.
            QByteArray own(c.text.constData(), c.text.size());
            std::mutex lock;
            std::optional<qsizetype> told, toldInOrder;
            std::map<qsizetype, Json> handed;
            bool outOfOrder = false;
            kelo::JsonItems sink{{"data", "list"},
                                 [&](qsizetype n) { told = n; },
                                 [&](qsizetype index, Json&& item) {
                                     const std::lock_guard guard(lock);
                                     if (toldInOrder && index != qsizetype(handed.size())) outOfOrder = true;
                                     handed[index] = std::move(item);
                                 }};
            sink.beginInOrder = [&](qsizetype n) { toldInOrder = n; };
            sink.handBackText = true;
            Result<Json> each = kelo::json::parseEach(own, sink, threads);
            own = QByteArray();
            ASSERT_EQ(bool(each), bool(one));
            EXPECT_FALSE(outOfOrder);
            if (!one) {
                EXPECT_EQ(each.error().message.toStdString(), one.error().message.toStdString());
                continue;
            }
            // One thread hands the items over in order as it meets them,
            // their count not known before; several tell it all at once.
            EXPECT_EQ(toldInOrder, threads == 1 ? std::optional<qsizetype>(-1) : std::nullopt);
            EXPECT_EQ(told, threads == 1 ? std::nullopt : std::optional<qsizetype>(count));
            ASSERT_EQ(qsizetype(handed.size()), count);
            Json* list = each->find(u"data")->find(u"list");
            ASSERT_TRUE(list && list->isArray());
            for (auto& [index, item] : handed) list->append(std::move(item));
            EXPECT_EQ(Json::write(*each), Json::write(*one));
        }
    }
}

TEST(JsonParse, a_key_of_the_path_repeated_around_a_list_read_in_one_pass) {
    // Read in one pass, the text behind the items is gone: a key of the
    // path repeated after the list (parse() keeps the later value) cannot
    // be read again, so the parse fails and says so; repeated before it,
    // the later list is the one handed over, as parse() keeps it. Several
    // threads find the list first and read such a text as parse() does.
    QByteArray items;
    for (int i = 0; i < 3000; ++i) items += QByteArray(i ? "," : "") + R"({"id":)" + QByteArray::number(i) + "}";
    const QByteArray list = R"("list":[)" + items + "]";
    const struct {
        const char* what;
        QByteArray text;
        bool failsInOnePass;  // else the 3,000 items are handed over
    } cases[] = {
        {"the list's key after it", R"({"data":{)" + list + R"(,"list":[7]},"code":0})", true},
        {"the list's object's key after it", R"({"data":{)" + list + R"(},"data":{"list":[]}})", true},
        {"the list's key before it", R"({"data":{"list":5,)" + list + R"(},"code":0})", false},
        {"a key off the path repeated", R"({"data":{)" + list + R"(,"n":1,"n":2},"x":{"data":1}})", false},
    };
    for (const auto& c : cases) {
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads));
            const Result<Json> one = Json::parse(c.text);
            ASSERT_TRUE(one);
            QByteArray own(c.text.constData(), c.text.size());
            std::mutex lock;
            std::map<qsizetype, Json> handed;
            kelo::JsonItems sink{{"data", "list"},
                                 [](qsizetype) {},
                                 [&](qsizetype index, Json&& item) {
                                     const std::lock_guard guard(lock);
                                     handed[index] = std::move(item);
                                 }};
            sink.beginInOrder = [](qsizetype) {};
            sink.handBackText = true;
            Result<Json> each = kelo::json::parseEach(own, sink, threads);
            if (threads == 1 && c.failsInOnePass) {
                ASSERT_FALSE(each);
                EXPECT_NE(each.error().message.indexOf(u"repeated after the list"), -1)
                    << each.error().message.toStdString();
                continue;
            }
            ASSERT_TRUE(each);
            // Whatever was handed over put back, the value is parse()'s.
            Json* at = each->find(u"data");
            at = at ? at->find(u"list") : nullptr;
            if (!handed.empty()) {
                ASSERT_TRUE(at && at->isArray() && at->size() == 0);
                for (auto& [index, item] : handed) at->append(std::move(item));
            }
            EXPECT_EQ(qsizetype(handed.size()), c.failsInOnePass ? 0 : 3000);
            EXPECT_EQ(Json::write(*each), Json::write(*one));
        }
    }
}
