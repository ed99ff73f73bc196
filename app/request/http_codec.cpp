/*
 * Turns a request's path and parameters into address and query text, and the bytes of an answer
 * into an ApiResponseInfo. The functions keep no shared state. encodeQuery hands each parameter to
 * appendParameter, which recurses through arrays and objects and writes single values through
 * scalarText. Two readers treat the answer's code differently: readResponseBody rejects one that
 * is not an integer, while codeOfBadResponse also accepts digits in a text and gives nothing for
 * the rest.
 */
#include "request/http_codec.h"

#include "utils/json/json_items.h"

#include <QUrl>

#include <cmath>

namespace kelo::http {

QString requestAddress(const QString& apiBase, const QString& path) {
    QString address = apiBase + u'/' + path;
    const qsizetype separator = address.indexOf(u":/");
    // An address with a second ":/" is left as it is.
    if (separator >= 0 && address.indexOf(u":/", separator + 1) < 0) {
        QString tail = address.mid(separator + 2);
        tail.replace(QStringLiteral("//"), QStringLiteral("/"));
        address = address.left(separator + 2) + tail;
    }
    return address;
}

namespace {

QByteArray scalarText(const Json& v) {
    switch (v.type()) {
    case Json::Type::String: return v.toString().toUtf8();
    case Json::Type::Bool: return v.toBool() ? "true" : "false";
    case Json::Type::Int:
    case Json::Type::Real:
    case Json::Type::Array:
    case Json::Type::Object: return Json::write(v);
    case Json::Type::Null: break;
    }
    return {};
}

// An array repeats its key and an object puts the member name in brackets: {"a": [1, null], "b":
// {"c": true}} gives a=1&a&b%5Bc%5D=true. An empty array or object writes nothing, so its key is
// absent.
void appendParameter(QByteArray& out, const QByteArray& key, const Json& value) {
    if (value.isNull()) {
        // The back-end tells "no value" from an absent key: a null goes as the bare key.
        if (!out.isEmpty()) out += '&';
        out += QUrl::toPercentEncoding(QString::fromUtf8(key));
        return;
    }
    if (value.isArray()) {
        for (const Json& item : value.toArray()) appendParameter(out, key, item);
        return;
    }
    if (value.isObject()) {
        for (const auto& [name, item] : value.toObject()) appendParameter(out, key + '[' + name.toUtf8() + ']', item);
        return;
    }
    if (!out.isEmpty()) out += '&';
    out += QUrl::toPercentEncoding(QString::fromUtf8(key));
    out += '=';
    out += QUrl::toPercentEncoding(QString::fromUtf8(scalarText(value)));
}

}  // namespace

QByteArray encodeQuery(const Json::Object& parameters) {
    QByteArray out;
    for (const auto& [name, value] : parameters) appendParameter(out, name.toUtf8(), value);
    return out;
}

// JSON has no NaN or infinity. The search goes depth first and returns the text for the first such
// number; no value means the data can be encoded.
std::optional<QString> unencodableValue(const Json& data) {
    switch (data.type()) {
    case Json::Type::Real: {
        const double d = data.toReal();
        if (std::isfinite(d)) return std::nullopt;
        const QString text = std::isnan(d) ? QStringLiteral("NaN") : d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        return u"Converting object to an encodable object failed: " + text;
    }
    case Json::Type::Array:
        for (const Json& item : data.toArray())
            if (auto e = unencodableValue(item)) return e;
        return std::nullopt;
    case Json::Type::Object:
        for (const auto& member : data.toObject())
            if (auto e = unencodableValue(member.second)) return e;
        return std::nullopt;
    default: return std::nullopt;
    }
}

Result<ApiResponseInfo> readResponseBody(QByteArrayView bytes, int threads, const JsonItems* items) {
    ApiResponseInfo info;
    if (bytes.trimmed().isEmpty()) return info;
    // `items` takes precedence over `threads`, which alone selects the spread parse only above 1.
    auto parsed = items           ? json::parseEach(bytes, *items, threads)
                  : threads > 1 ? Json::parseSpread(bytes, {"data", "list"}, threads)
                                : Json::parse(bytes);
    if (!parsed) return Error::type(u"the answer is not JSON: " + parsed.error().message);
    if (parsed->isNull()) return info;
    if (!parsed->isObject())
        return Error::type(u"the answer is a JSON " + QString::fromLatin1(Json::typeName(parsed->type())) +
                           u", not an object");
    if (const Json* code = parsed->find(u"code")) {
        // A null code is an error here, while a null msg is accepted below.
        if (!code->isInt())
            return Error::type(u"\"code\" is a " + QString::fromLatin1(Json::typeName(code->type())) +
                               u", not an integer");
        info.code = code->toInt();
    }
    if (const Json* msg = parsed->find(u"msg")) {
        if (msg->isString()) info.msg = msg->toString();
        else if (!msg->isNull())
            return Error::type(u"\"msg\" is a " + QString::fromLatin1(Json::typeName(msg->type())) + u", not a text");
    }
    // Moved last, because `code` and `msg` point into `parsed`.
    info.body = std::move(*parsed);
    return info;
}

std::optional<qint64> codeOfBadResponse(const Json& body) {
    const Json* code = body.find(u"code");
    if (!code) return std::nullopt;
    if (code->isInt()) return code->toInt();
    if (code->isString()) {
        bool ok = false;
        // " 42 " gives 42; "4x" or a number too large for 64 bits gives no code.
        const qint64 n = code->toString().trimmed().toLongLong(&ok, 10);
        if (ok) return n;
    }
    return std::nullopt;
}

}  // namespace kelo::http
