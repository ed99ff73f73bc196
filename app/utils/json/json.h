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
//
// Typed records read and write themselves through the model layer
// (utils/json/model.h).
#include "utils/number_text.h"
#include "utils/result.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <concepts>
#include <cstring>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelo {

// A parse's set-up kept for many small texts of one kind (the lines of a
// cart being copied): the value stacks and the key and text caches are made
// once instead of per text, and a key or short text one of them decoded is
// shared by the next.
class JsonParseState {
public:
    JsonParseState();
    ~JsonParseState();
    JsonParseState(const JsonParseState&) = delete;
    JsonParseState& operator=(const JsonParseState&) = delete;
    struct State;  // the parser's

private:
    friend class Json;
    std::unique_ptr<State> state_;
};

class Json {
public:
    enum class Type : std::uint8_t { Null, Bool, Int, Real, String, Array, Object };
    using Array = std::vector<Json>;
    using Member = std::pair<QString, Json>;
    using Object = std::vector<Member>;

    // Objects and arrays nested deeper than this are refused by parse(), so a
    // hostile body cannot exhaust the stack.
    static constexpr int kMaxDepth = 512;

    Json() : type_(Type::Null), i_(0) {}  // null
    Json(std::nullptr_t) : Json() {}
    Json(bool b) : type_(Type::Bool), b_(b) {}
    Json(int i) : type_(Type::Int), i_(i) {}
    Json(qint64 i) : type_(Type::Int), i_(i) {}
    // Other integer types (long, unsigned ...); unsigned values beyond the
    // signed 64-bit range become reals.
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, int> && !std::same_as<I, qint64>)
    Json(I i) : Json(Number(i)) {}
    Json(double d) : type_(Type::Real), d_(d) {}
    Json(Number n);
    Json(const char* s);  // UTF-8
    Json(const char16_t* s);
    Json(QString s) : type_(Type::String) { new (&s_) QString(std::move(s)); }
    Json(Array a) : type_(Type::Array) { new (&a_) Array(std::move(a)); }
    Json(Object o) : type_(Type::Object) { new (&o_) Object(std::move(o)); }
    Json(const Json& other);
    Json(Json&& other) noexcept { relocateFrom(other); }
    Json& operator=(const Json& other);
    Json& operator=(Json&& other) noexcept {
        if (this != &other) {
            // Take other's content before this one is torn down: other may
            // be a member of this value.
            Json tmp(std::move(other));
            if (type_ >= Type::String) destroy();
            relocateFrom(tmp);
        }
        return *this;
    }
    ~Json() {
        if (type_ >= Type::String) destroy();
    }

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

    // Unchecked accessors: call only after testing the type. A value of
    // another type gives false, 0, an empty text, list or object (the
    // non-const list and object accessors turn the value into an empty one
    // first).
    bool toBool() const { return type_ == Type::Bool && b_; }
    // Reals are cut toward zero; beyond the 64-bit range they saturate.
    qint64 toInt() const { return type_ == Type::Int ? i_ : type_ == Type::Real ? Number(d_).toInt() : 0; }
    double toReal() const { return type_ == Type::Int ? double(i_) : type_ == Type::Real ? d_ : 0.0; }
    Number toNumber() const { return type_ == Type::Int ? Number(i_) : Number(toReal()); }
    const QString& toString() const;
    const Array& toArray() const;
    Array& toArray();
    const Object& toObject() const;
    Object& toObject();

    // Number of members of an object or items of an array, else 0.
    qsizetype size() const;

    // Object access. find() gives nullptr for an absent key or a non-object.
    const Json* find(QStringView key) const;
    Json* find(QStringView key);
    // The member's value, or null when absent (or not an object).
    const Json& operator[](QStringView key) const;
    // The array's item, or null when out of range (or not an array).
    const Json& at(qsizetype index) const;
    // Sets a key, keeping its place when present, appending otherwise; a
    // value that is not an object becomes an empty object first.
    void set(const QString& key, Json value);
    bool remove(QStringView key);
    // Appends to an array; a value that is not an array becomes an empty
    // array first.
    void append(Json value);

    // Exact equality: same types (1 != 1.0), same members in the same order.
    bool operator==(const Json& other) const;
    bool operator!=(const Json& other) const { return !(*this == other); }

    // Strict RFC 8259 parsing of UTF-8 text; the error (Error::Kind::Parse)
    // names the byte offset. A leading byte order mark is skipped. Integers
    // that fit 64 bits stay integers, any other number is a real; of
    // repeated keys the last value wins, at the first key's place.
    static Result<Json> parse(QByteArrayView utf8);
    // The same, with the state kept in `kept` across many parses.
    static Result<Json> parse(QByteArrayView utf8, JsonParseState& kept);
    // The same value parse() gives, the array at the object keys `path`
    // (e.g. "data", "list") read on `threads` threads, a slice of its items
    // each: a large list answer is mostly that array. Whatever the slices
    // cannot stand for (the path absent or named twice, a key of it written
    // with escapes, an item that does not parse) is left to parse(), so
    // errors are its own.
    static Result<Json> parseSpread(QByteArrayView utf8, const std::vector<QByteArrayView>& path, int threads);
    // Compact writing: keys in order, texts as raw UTF-8 with only the quote,
    // the backslash and control characters escaped (and lone surrogates as
    // \udxxx, which UTF-8 cannot carry), integers as 64-bit digits, reals in
    // the number text (utils/number_text.h): always with a fraction or an
    // exponent, so 5.0 stays a real. NaN and the infinities have no JSON
    // form and are written as null.
    static QByteArray write(const Json& value);
    void writeTo(QByteArray& out) const;
    // Appends a text as write() writes a string value, quotes included.
    static void writeText(QByteArray& out, const QString& text);

    static const char* typeName(Type t);

private:
    void destroy() noexcept;
    void copyFrom(const Json& o);
    // Moves by taking the bytes: QString and std::vector hold no pointers
    // into themselves, so their representation may change address (Qt
    // relocates QString the same way). Leaves o null.
    void relocateFrom(Json& o) noexcept {
        std::memcpy(static_cast<void*>(this), static_cast<const void*>(&o), sizeof(Json));
        o.type_ = Type::Null;
        o.i_ = 0;
    }

    Type type_;
    union {
        bool b_;
        qint64 i_;
        double d_;
        QString s_;
        Array a_;
        Object o_;
    };
};

}  // namespace kelo
