#pragma once
// The application's JSON value: objects keep their keys in insertion order
// (the back-end identifies cart lines by an MD5 over written JSON, so key
// order and number text are part of the data), integers stay 64-bit and are
// told apart from reals, texts are QString.
//
//   auto parsed = kelo::Json::parse(bytes);          // Result<Json>
//   if (!parsed) return parsed.error();
//   const kelo::Json* code = parsed->find(u"code");  // nullptr when absent
//   QByteArray text = kelo::Json::write(value);      // compact, ordered
#include "utils/result.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace kelo {

class Json {
public:
    enum class Type : std::uint8_t { Null, Bool, Int, Real, String, Array, Object };
    using Array = std::vector<Json>;
    using Member = std::pair<QString, Json>;
    using Object = std::vector<Member>;

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool b);
    Json(int i);
    Json(qint64 i);
    Json(double d);
    Json(const char* s);
    Json(QString s);
    Json(Array a);
    Json(Object o);
    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(const Json& other);
    Json& operator=(Json&& other) noexcept;
    ~Json();

    static Json object(std::initializer_list<Member> members = {});
    static Json array(std::initializer_list<Json> items = {});

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isInt() const { return type_ == Type::Int; }
    bool isReal() const { return type_ == Type::Real; }
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Real; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    // Unchecked accessors: call only after testing the type.
    bool toBool() const { return b_; }
    qint64 toInt() const { return type_ == Type::Int ? i_ : qint64(d_); }  // reals cut toward zero
    double toReal() const { return type_ == Type::Int ? double(i_) : d_; }
    const QString& toString() const;
    const Array& toArray() const;
    Array& toArray();
    const Object& toObject() const;
    Object& toObject();

    // Object access. find() gives nullptr for an absent key or a non-object.
    const Json* find(QStringView key) const;
    Json* find(QStringView key);
    // Sets a key, keeping its place when present, appending otherwise.
    void set(const QString& key, Json value);
    bool remove(QStringView key);
    // Appends to an array.
    void append(Json value);

    bool operator==(const Json& other) const;
    bool operator!=(const Json& other) const { return !(*this == other); }

    // Strict RFC 8259 parsing of UTF-8 text; the error names the byte offset.
    static Result<Json> parse(QByteArrayView utf8);
    // Compact writing: keys in order, texts as raw UTF-8 with only the quote,
    // the backslash and control characters escaped, integers as 64-bit digits,
    // reals in the number text (numbertext.h): always with a fraction or an
    // exponent, so 5.0 stays a real.
    static QByteArray write(const Json& value);
    void writeTo(QByteArray& out) const;

    static const char* typeName(Type t);

private:
    void destroy();
    void copyFrom(const Json& o);
    Type type_ = Type::Null;
    union {
        bool b_;
        qint64 i_;
        double d_;
        QString* s_;
        Array* a_;
        Object* o_;
    };
};

}  // namespace kelo
