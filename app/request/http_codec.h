#pragma once
// The pure parts of the HTTP client: the request address, the query text, the
// check that a body can be written as JSON, and the reading of an answer body.
#include "utils/json/json.h"
#include "utils/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelo {
struct JsonItems;
}

namespace kelo::http {

// The base address followed by "/" and the path. When the result contains the
// scheme separator ":/" exactly once, every pair of slashes after it becomes
// one slash, left to right in one pass: "api/x", "/api/x" reach the same
// address, "//api/x" keeps one doubled slash before the path.
QString requestAddress(const QString& apiBase, const QString& path);

// The percent-encoded query text of the parameters, in their order, "" when
// there are none. Texts go as they are, numbers and booleans as their JSON
// text, a null value as the bare key without "=", an array repeats its key
// for each element (an empty array writes nothing), an object nests as
// key[name].
QByteArray encodeQuery(const Json::Object& parameters);

// The error text for a body that JSON cannot carry (NaN or an infinity
// anywhere in it), nothing when the whole value can be written.
std::optional<QString> unencodableValue(const Json& data);

// What the client reads from an answer before it decides what to show.
struct ApiResponseInfo {
    qint64 code = 0;             // 0 when the body or its "code" is absent
    std::optional<QString> msg;  // absent when the body has none
    std::optional<Json> body;    // nothing for an empty body
};

// Reads the body of a 200 answer. Empty (or only white space, or the JSON
// literal null) is no body. Anything else must be a JSON object whose "code",
// when present, is an integer and whose "msg", when present, is a text; every
// other shape is a type error (Error::Kind::Type) naming what was wrong.
// With threads above 1, a list answer's records ("data", "list") are parsed
// on that many threads (Json::parseSpread), the same body read. With items,
// the records of the array they name are handed to them as they are parsed
// and the body holds that array empty (json::parseEach).
Result<ApiResponseInfo> readResponseBody(QByteArrayView bytes, int threads = 1, const JsonItems* items = nullptr);

// The body's "code" as the failure table reads it from a bad answer: an
// integer, or a text that holds one; nothing otherwise.
std::optional<qint64> codeOfBadResponse(const Json& body);

}  // namespace kelo::http
