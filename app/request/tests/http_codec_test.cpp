/*
 * Pins down how the client's codec turns a call into an address and a query string, and how it
 * reads an answer's envelope back. The tests call free functions with literal inputs and compare
 * exact text, so no socket and no client is involved. On the way out, a value that JSON cannot
 * carry is named in a message; on the way in, a body is read strictly, while the code of a bad
 * response is read more leniently.
 */
#include "request/http_codec.h"

#include <gtest/gtest.h>

#include <limits>

using kelo::Json;
namespace http = kelo::http;

TEST(RequestAddress, one_two_or_no_leading_slashes) {
    const QString base = QStringLiteral("https://api.example");
    EXPECT_EQ(http::requestAddress(base, "api/brand/v1/setting/get"), "https://api.example/api/brand/v1/setting/get");
    EXPECT_EQ(http::requestAddress(base, "/api/brand/v1/setting/get"), "https://api.example/api/brand/v1/setting/get");
    // One slash joins base and path, then each pair of slashes becomes one in a single pass. Here
    // the join makes three, which end as two; below, "a///b" likewise ends as "a//b" and not
    // "a/b".
    EXPECT_EQ(http::requestAddress(base, "//api/brand/v1/x"), "https://api.example//api/brand/v1/x");
    EXPECT_EQ(http::requestAddress(base, "api//a///b"), "https://api.example/api/a//b");
    // A second scheme separator turns the rule off.
    EXPECT_EQ(http::requestAddress(base, "/x?u=http://y"), "https://api.example//x?u=http://y");
    EXPECT_EQ(http::requestAddress(QStringLiteral("http://127.0.0.1:18080"), "/api/x"), "http://127.0.0.1:18080/api/x");
}

TEST(EncodeQuery, values_in_order_and_percent_encoded) {
    const Json::Object params = {
        {"page", 1},
        {"name", "a b&c=d"},
        {"flag", true},
        {"none", nullptr},
        {"price", 2.5},
        {"ids", Json::array({1, 2})},
        {"f", Json::object({{"k", "v"}})},
        {"名", "茶"},
    };
    // A space goes as %20 rather than +, a list repeats its key, an object's key goes in encoded
    // brackets, and a null leaves the bare key without an equals sign. The order is that of the
    // object.
    EXPECT_EQ(http::encodeQuery(params),
              "page=1&name=a%20b%26c%3Dd&flag=true&none&price=2.5&ids=1&ids=2&f%5Bk%5D=v&%E5%90%8D=%E8%8C%B6");
    EXPECT_EQ(http::encodeQuery({}), "");
}

TEST(EncodeQuery, nulls_go_as_bare_keys_and_empty_lists_as_nothing) {
    struct Case {
        Json::Object params;
        const char* query;
    };
    const Case cases[] = {
        {{{"only", nullptr}}, "only"},
        {{{"orderKeyword", nullptr}, {"page", 1}}, "orderKeyword&page=1"},
        {{{"page", 1}, {"orderKeyword", nullptr}}, "page=1&orderKeyword"},
        {{{"a b", nullptr}}, "a%20b"},
        {{{"areaCodeId", Json::array()}, {"page", 1}}, "page=1"},
        {{{"areaCodeId", Json::array({3, 7})}}, "areaCodeId=3&areaCodeId=7"},
        {{{"f", Json::object({{"k", nullptr}})}}, "f%5Bk%5D"},
    };
    for (const Case& c : cases) EXPECT_EQ(http::encodeQuery(c.params), c.query) << c.query;
}

TEST(UnencodableValue, finds_nan_and_infinities_at_any_depth) {
    EXPECT_FALSE(http::unencodableValue(Json::object({{"a", Json::array({1, 2.5, "x", nullptr})}})));
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(http::unencodableValue(Json::object({{"a", Json::array({std::nan("")})}})),
              "Converting object to an encodable object failed: NaN");
    EXPECT_EQ(http::unencodableValue(Json(inf)), "Converting object to an encodable object failed: Infinity");
    EXPECT_EQ(http::unencodableValue(Json::object({{"b", -inf}})), "Converting object to an encodable object failed: -Infinity");
}

TEST(ReadResponseBody, accepts_objects_empty_bodies_and_null) {
    struct Case {
        const char* body;
        qint64 code;
        std::optional<QString> msg;
        // Tells an empty or null body from a decoded envelope, since both can come out with code 0
        // and no message.
        bool hasBody;
    };
    const Case cases[] = {
        {R"({"code":0,"msg":"ok","data":{"a":1}})", 0, QStringLiteral("ok"), true},
        {R"({"data":1})", 0, std::nullopt, true},  // no code: a success
        {R"({"code":4001})", 4001, std::nullopt, true},
        {R"({"code":7,"msg":null})", 7, std::nullopt, true},
        {"", 0, std::nullopt, false},
        {"  \r\n", 0, std::nullopt, false},
        {"null", 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto r = http::readResponseBody(QByteArrayView(c.body));
        ASSERT_TRUE(r.ok()) << c.body;
        EXPECT_EQ(r->code, c.code) << c.body;
        EXPECT_EQ(r->msg, c.msg) << c.body;
        EXPECT_EQ(r->body.has_value(), c.hasBody) << c.body;
    }
}

TEST(ReadResponseBody, rejects_wrong_shapes_as_type_errors) {
    // 0.0 fails although it equals zero: the code must be written as an integer. A null code fails
    // too, while a null message is accepted above; the last body lacks its closing brace.
    for (const char* body : {"<html>oops</html>", "[1,2]", "\"text\"", "42", R"({"code":"0"})", R"({"code":0.0})",
                             R"({"code":null})", R"({"code":true})", R"({"code":0,"msg":5})", R"({"code":0,"msg":{}})",
                             R"({"code":0)"}) {
        auto r = http::readResponseBody(QByteArrayView(body));
        ASSERT_FALSE(r.ok()) << body;
        EXPECT_EQ(r.error().kind, kelo::Error::Kind::Type) << body;
        EXPECT_FALSE(r.error().message.isEmpty());
    }
}

TEST(CodeOfBadResponse, integers_and_integer_texts_only) {
    EXPECT_EQ(http::codeOfBadResponse(Json::object({{"code", 5001}})), 5001);
    // Text is accepted here though readResponseBody() rejects it, and blanks around it are
    // ignored. 5001.0 is a real number, so it gives no code.
    EXPECT_EQ(http::codeOfBadResponse(Json::object({{"code", "101101"}})), 101101);
    EXPECT_EQ(http::codeOfBadResponse(Json::object({{"code", " 12 "}})), 12);
    EXPECT_FALSE(http::codeOfBadResponse(Json::object({{"code", 5001.0}})));
    EXPECT_FALSE(http::codeOfBadResponse(Json::object({{"code", "x1"}})));
    EXPECT_FALSE(http::codeOfBadResponse(Json::object({{"msg", "no code"}})));
    EXPECT_FALSE(http::codeOfBadResponse(Json::object({{"code", nullptr}})));
}
