#pragma once
// The declaration side of JSON models: include it in the .cpp that defines a
// model (see model.h for the whole picture).
//
//   KELO_JSON_DEFINE(Store) {
//       KELO_FIELDS(logo, address, addressLat);   // required, or optional for std::optional
//       KELO_DEFAULTS(meituanStoreId, orderType); // absent or null keep the initial value
//       KELO_FIELD_KEY(number, "num");            // a key named unlike its field
//       KELO_READ_DEFAULT(tags, QList<QString>()); // std::optional: none in a record made
//                                                 // in code, [] for an absent or null key
//       KELO_CHECK(bool, bookSelfFinish);         // validated like a field, not kept, not written
//       KELO_BASE(BaseApiModel);                  // the base model's fields (put it first)
//       KELO_READ_FIRST(isPauseBusiness);         // read these keys first: decides which
//                                                 // failing key a read reports
//   }
//
// A base model's KELO_READ_FIRST does not carry over to a derived model. A
// model with KELO_CHECK keys does not read back its own writing (the checked
// keys are not written); such models are read-only answers.
//
// A field type of your own gets a Codec specialisation, visible to the model
// .cpp files that use it:
//
//   template <> struct kelo::json::Codec<QDateTime> {
//       static constexpr bool nullable = false;
//       static bool read(const Json& v, QDateTime& out, Error& error);  // error: "expected ..., found ..."
//       static Json write(const QDateTime& v);
//   };
#include "utils/json/model.h"
#include "utils/json/text_reader.h"
#include "utils/shared_optional.h"

#include <QList>

#include <bit>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace kelo::json {

// Sets error to "expected <expected>, found <the value's type>"; returns false.
bool mismatch(const Json& value, const char* expected, Error& error);
// Prefixes error's message with "[index]: " (list elements).
void atIndex(Error& error, qsizetype index);
// Prefixes error's message with "[\"key\"]: " (values of a JsonMap).
void atKey(Error& error, const QString& key);

template <typename T>
struct Codec;

// Appends the JSON text of a value: the bytes Json::write(Codec<T>::write(v))
// gives, written without building the value where the codec can.
template <typename T>
void appendText(QByteArray& out, const T& v);

// Reads a T at the reader's cursor straight from the text: with the codec's
// own text reader where it has one, else the value's tree read by the codec.
// False: it could not, and the caller reads the whole record's tree.
template <typename T>
bool readTextOf(TextReader& in, T& out);

template <>
struct Codec<bool> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, bool& out, Error& error);
    static Json write(bool v) { return Json(v); }
    static bool readText(TextReader& in, bool& out) { return in.readBool(out); }
    static void writeText(QByteArray& out, bool v) { v ? appendRawBytes(out, "true", 4) : appendRawBytes(out, "false", 5); }
};

template <>
struct Codec<double> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, double& out, Error& error);
    static Json write(double v) { return Json(v); }
    static bool readText(TextReader& in, double& out) { return in.readReal(out); }
    static void writeText(QByteArray& out, double v);
};

template <>
struct Codec<QString> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, QString& out, Error& error);
    static Json write(const QString& v) { return Json(v); }
    static bool readText(TextReader& in, QString& out) { return in.readString(out); }
    static void writeText(QByteArray& out, const QString& v) { Json::writeText(out, v); }
};

template <>
struct Codec<Number> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, Number& out, Error& error);
    static Json write(Number v) { return Json(v); }
    static bool readText(TextReader& in, Number& out) {
        Json v;
        if (!in.readNumber(v)) return false;
        out = v.toNumber();
        return true;
    }
};

// Any value, null included, kept as it stands.
template <>
struct Codec<Json> {
    static constexpr bool nullable = true;
    static bool read(const Json& v, Json& out, Error&) {
        out = v;
        return true;
    }
    static Json write(const Json& v) { return v; }
    static bool readText(TextReader& in, Json& out) { return in.readValue(out); }
    static void writeText(QByteArray& out, const Json& v) { v.writeTo(out); }
};

// A JSON object kept raw (maps of the back-end that no model describes).
template <>
struct Codec<Json::Object> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, Json::Object& out, Error& error);
    static Json write(const Json::Object& v) { return Json(v); }
    static void writeText(QByteArray& out, const Json::Object& v);
};

// Any JSON number, cut toward zero; out of the type's range fails.
bool readInteger(const Json& v, qint64 min, qint64 max, qint64& out, Error& error);

template <std::integral I>
    requires(!std::same_as<I, bool>)
struct Codec<I> {
    static constexpr bool nullable = false;
    // The range a number read into I may have.
    static constexpr qint64 lo = std::is_signed_v<I> ? qint64(std::numeric_limits<I>::min()) : 0;
    static constexpr qint64 hi = sizeof(I) < sizeof(qint64) || std::is_signed_v<I> ? qint64(std::numeric_limits<I>::max()) : INT64_MAX;
    static bool read(const Json& v, I& out, Error& error) {
        qint64 x;
        if (!readInteger(v, lo, hi, x, error)) return false;
        out = static_cast<I>(x);
        return true;
    }
    static Json write(I v) { return Json(Number(v)); }
    static bool readText(TextReader& in, I& out) {
        qint64 x;
        if (!in.readInteger(lo, hi, x)) return false;
        out = static_cast<I>(x);
        return true;
    }
    static void writeText(QByteArray& out, I v) {
        if constexpr (sizeof(I) < sizeof(qint64) || std::is_signed_v<I>) {
            char buf[kNumberTextMax];
            appendRawBytes(out, buf, writeNumberText(qint64(v), buf));
        } else {
            write(v).writeTo(out);  // beyond the signed range it is a real
        }
    }
};

template <typename E>
    requires std::is_enum_v<E>
struct Codec<E> {
    static constexpr bool nullable = false;
    using U = std::underlying_type_t<E>;
    static bool read(const Json& v, E& out, Error& error) {
        U u;
        if (!Codec<U>::read(v, u, error)) return false;
        out = static_cast<E>(u);
        return true;
    }
    static Json write(E v) { return Codec<U>::write(static_cast<U>(v)); }
    static bool readText(TextReader& in, E& out) {
        U u{};
        if (!readTextOf(in, u)) return false;
        out = static_cast<E>(u);
        return true;
    }
    static void writeText(QByteArray& out, E v) { appendText(out, static_cast<U>(v)); }
};

template <typename T>
struct Codec<std::optional<T>> {
    static constexpr bool nullable = true;
    static bool read(const Json& v, std::optional<T>& out, Error& error) {
        if (v.isNull()) {
            out.reset();
            return true;
        }
        if (!out) out.emplace();
        return Codec<T>::read(v, *out, error);
    }
    static Json write(const std::optional<T>& v) { return v ? Codec<T>::write(*v) : Json(); }
    static bool readText(TextReader& in, std::optional<T>& out) {
        if (in.peek() == TextReader::Token::Null) {
            out.reset();
            return in.readNull();
        }
        if (!out) out.emplace();
        return readTextOf(in, *out);
    }
    static void writeText(QByteArray& out, const std::optional<T>& v) {
        if (v)
            appendText(out, *v);
        else
            appendRawBytes(out, "null", 4);
    }
};

// An empty list or text read is the one empty value every record shares: a
// record of a large list often holds [] or "" where another would hold
// none, and a block of its own for each took more than an inline optional.
template <typename T>
struct Codec<SharedOptional<T>> {
    static constexpr bool nullable = true;
    static bool read(const Json& v, SharedOptional<T>& out, Error& error) {
        if (v.isNull()) {
            out.reset();
            return true;
        }
        T fresh{};
        if (!Codec<T>::read(v, fresh, error)) return false;
        keep(out, std::move(fresh));
        return true;
    }
    static void keep(SharedOptional<T>& out, T&& fresh) {
        if constexpr (requires(const T& t) { t.isEmpty(); }) {
            if (fresh.isEmpty()) {
                static const SharedOptional<T> empty = T{};
                out = empty;
                return;
            }
        }
        out = std::move(fresh);
    }
    static Json write(const SharedOptional<T>& v) { return v ? Codec<T>::write(*v) : Json(); }
    static bool readText(TextReader& in, SharedOptional<T>& out) {
        if (in.peek() == TextReader::Token::Null) {
            out.reset();
            return in.readNull();
        }
        T fresh{};
        if (!readTextOf(in, fresh)) return false;
        keep(out, std::move(fresh));
        return true;
    }
    static void writeText(QByteArray& out, const SharedOptional<T>& v) {
        if (v)
            appendText(out, *v);
        else
            appendRawBytes(out, "null", 4);
    }
};

// Read and written as the T it holds; a value read equal to T{} is kept as
// no block (sameValue), so the empty blocks of a large list take no memory.
template <typename T>
struct Codec<SharedValue<T>> {
    static constexpr bool nullable = Codec<T>::nullable;
    static bool read(const Json& v, SharedValue<T>& out, Error& error) {
        T fresh{};
        if (!Codec<T>::read(v, fresh, error)) return false;
        keep(out, std::move(fresh));
        return true;
    }
    static Json write(const SharedValue<T>& v) { return Codec<T>::write(v.get()); }
    static bool readText(TextReader& in, SharedValue<T>& out) {
        T fresh{};
        if (!readTextOf(in, fresh)) return false;
        keep(out, std::move(fresh));
        return true;
    }
    static void writeText(QByteArray& out, const SharedValue<T>& v) { appendText(out, v.get()); }
    static void keep(SharedValue<T>& out, T&& fresh);
};

template <typename List>
struct ListCodec {
    static constexpr bool nullable = false;
    using T = typename List::value_type;
    static bool read(const Json& v, List& out, Error& error) {
        if (!v.isArray()) return mismatch(v, "List", error);
        const Json::Array& items = v.toArray();
        // Made at its size and filled in place: growing a list element by
        // element compiles its relocation code for every record type.
        List fresh(qsizetype(items.size()));
        auto slot = fresh.begin();
        qsizetype i = 0;
        for (const Json& item : items) {
            if (!Codec<T>::read(item, *slot, error)) {
                atIndex(error, i);
                return false;
            }
            ++slot;
            ++i;
        }
        out = std::move(fresh);
        return true;
    }
    // Lists of plain values only: a list of records grown item by item
    // would compile its relocation for every record type, and the goods
    // list's records hold none but plain ones.
    static bool readText(TextReader& in, List& out)
        requires(std::is_arithmetic_v<T> || std::same_as<T, QString> || std::same_as<T, Number>)
    {
        if (!in.enterArray()) return false;
        List fresh;
        if (!in.emptyArray()) {
            for (bool closed = false;;) {
                T item{};
                if (!readTextOf(in, item)) return false;
                fresh.push_back(std::move(item));
                if (!in.nextItem(closed)) {
                    if (!closed) return false;
                    break;
                }
            }
        }
        out = std::move(fresh);
        return true;
    }
    static Json write(const List& v) {
        Json::Array items;
        items.reserve(size_t(v.size()));
        for (const T& item : v) items.push_back(Codec<T>::write(item));
        return Json(std::move(items));
    }
    static void writeText(QByteArray& out, const List& v) {
        out.append('[');
        bool first = true;
        for (const T& item : v) {
            if (!first) out.append(',');
            first = false;
            appendText(out, item);
        }
        out.append(']');
    }
};

template <typename T>
struct Codec<QList<T>> : ListCodec<QList<T>> {};
template <typename T>
struct Codec<std::vector<T>> : ListCodec<std::vector<T>> {};

// JsonMap<T>: an object, every value read as a T; written in its order.
// (Json::Object, the map of raw values, has its own codec above.)
template <typename T>
struct Codec<std::vector<std::pair<QString, T>>> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, std::vector<std::pair<QString, T>>& out, Error& error) {
        if (!v.isObject()) return mismatch(v, "Map", error);
        const Json::Object& members = v.toObject();
        out.clear();
        out.reserve(members.size());
        for (const Json::Member& m : members) {
            out.emplace_back(m.first, T{});
            if (!Codec<T>::read(m.second, out.back().second, error)) {
                atKey(error, m.first);
                return false;
            }
        }
        return true;
    }
    static Json write(const std::vector<std::pair<QString, T>>& v) {
        Json::Object members;
        members.reserve(v.size());
        for (const auto& [key, value] : v) members.emplace_back(key, Codec<T>::write(value));
        return Json(std::move(members));
    }
    static void writeText(QByteArray& out, const std::vector<std::pair<QString, T>>& v) {
        out.append('{');
        bool first = true;
        for (const auto& [key, value] : v) {
            if (!first) out.append(',');
            first = false;
            Json::writeText(out, key);
            out.append(':');
            appendText(out, value);
        }
        out.append('}');
    }
};

// A lenient model (LenientModel, model.h) takes any value, absent included.
template <DeclaredModel T>
struct Codec<T> {
    static constexpr bool nullable = LenientModel<T>;
    static bool read(const Json& v, T& out, Error& error) {
        if constexpr (LenientModel<T>) {
            out = T::fromAnyJson(v);
            return true;
        } else {
            return readInto(T::jsonModel(), v, &out, error);
        }
    }
    static Json write(const T& v) { return writeFrom(T::jsonModel(), &v); }
    static void writeText(QByteArray& out, const T& v) { writeTextFrom(T::jsonModel(), &v, out); }
    static bool readText(TextReader& in, T& out)
        requires(!LenientModel<T>)
    {
        return readTextInto(T::jsonModel(), in, &out);
    }
};

// Records with a reader and writer of their own (the envelope templates).
template <typename T>
    requires(!DeclaredModel<T> && requires(const Json& j, const T& t) {
        { T::fromJson(j) } -> std::same_as<Result<T>>;
        { t.toJson() } -> std::same_as<Json>;
    })
struct Codec<T> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, T& out, Error& error) {
        Result<T> r = T::fromJson(v);
        if (!r) {
            error = r.error();
            return false;
        }
        out = std::move(r).value();
        return true;
    }
    static Json write(const T& v) { return v.toJson(); }
};

template <typename T>
concept TextCodec = requires(QByteArray& out, const T& v) { Codec<T>::writeText(out, v); };

template <typename T>
bool readTextOf(TextReader& in, T& out) {
    if constexpr (requires(TextReader& r, T& o) { Codec<T>::readText(r, o); }) {
        return Codec<T>::readText(in, out);
    } else {
        Json v;
        Error error;
        return in.readValue(v) && Codec<T>::read(v, out, error);
    }
}

template <typename T>
void appendText(QByteArray& out, const T& v) {
    if constexpr (TextCodec<T>)
        Codec<T>::writeText(out, v);
    else
        Codec<T>::write(v).writeTo(out);
}

template <typename T>
struct IsSameValueList : std::false_type {};
template <typename T>
struct IsSameValueList<QList<T>> : std::true_type {};
template <typename T>
struct IsSameValueList<std::vector<T>> : std::true_type {};
template <typename T>
struct IsSameValueOptional : std::false_type {};
template <typename T>
struct IsSameValueOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsSameValueOptional<SharedOptional<T>> : std::true_type {};
template <typename T>
struct IsSharedValue : std::false_type {};
template <typename T>
struct IsSharedValue<SharedValue<T>> : std::true_type {};
template <typename T>
struct IsSameValuePair : std::false_type {};
template <typename T>
struct IsSameValuePair<std::pair<QString, T>> : std::true_type {};

// Whether two values are written as the same text (see sameText in
// model.h): compared as values where their text follows from the value
// alone, reals bit for bit (two reals of one text have the same bits, NaN
// aside), any other type by writing both.
template <typename T>
bool sameValue(const T& a, const T& b) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T> || std::is_same_v<T, QString>) {
        return a == b;
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
    } else if constexpr (IsSharedValue<T>::value) {
        return sameValue(a.get(), b.get());
    } else if constexpr (IsSameValueOptional<T>::value) {
        return a.has_value() == b.has_value() && (!a.has_value() || sameValue(*a, *b));
    } else if constexpr (IsSameValueList<T>::value) {
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0; i < qsizetype(a.size()); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    } else if constexpr (IsSameValuePair<T>::value) {
        return a.first == b.first && sameValue(a.second, b.second);
    } else if constexpr (DeclaredModel<T>) {
        return sameFields(T::jsonModel(), &a, &b);
    } else {
        QByteArray x, y;
        appendText(x, a);
        appendText(y, b);
        return x == y;
    }
}

template <typename T>
void Codec<SharedValue<T>>::keep(SharedValue<T>& out, T&& fresh) {
    static const T none{};
    if (sameValue(fresh, none))
        out.clear();
    else
        out = std::move(fresh);
}

// A list of models copied item by item, each written as text and read back
// on its own (see copyInto); only lists of models have this step.
template <typename List>
bool copyItems(const void* from, void* to, Error& error) {
    using T = typename List::value_type;
    const List& items = *static_cast<const List*>(from);
    List fresh(qsizetype(items.size()));
    auto slot = fresh.begin();
    QByteArray text;
    // One parse set-up for all the items: a fresh one for each item cost
    // allocations of several kilobytes per line, whose freeing and merging
    // grew faster than the lines.
    JsonParseState parsing;
    qsizetype i = 0;
    for (const T& item : items) {
        text.resize(0);  // keeps its capacity for the next item
        Codec<T>::writeText(text, item);
        Result<Json> parsed = Json::parse(text, parsing);
        if (!parsed) {
            error = parsed.error();
            atIndex(error, i);
            return false;
        }
        if (!Codec<T>::read(*parsed, *slot, error)) {
            atIndex(error, i);
            return false;
        }
        ++slot;
        ++i;
    }
    *static_cast<List*>(to) = std::move(fresh);
    return true;
}

template <typename T>
struct IsModelList : std::false_type {};
template <DeclaredModel T>
struct IsModelList<QList<T>> : std::true_type {};
template <DeclaredModel T>
struct IsModelList<std::vector<T>> : std::true_type {};

template <typename T>
constexpr auto copyItemsOf() -> bool (*)(const void*, void*, Error&) {
    if constexpr (IsModelList<T>::value)
        return &copyItems<T>;
    else
        return nullptr;
}

// One field's type, erased.
struct FieldOps {
    bool (*read)(const Json& v, void* field, Error& error);
    Json (*write)(const void* field);
    void (*writeText)(const void* field, QByteArray& out);
    bool (*check)(const Json& v, Error& error);  // reads into a throw-away value (checked keys only)
    bool nullable;
    bool (*copyItems)(const void* from, void* to, Error& error) = nullptr;  // lists of models only
    bool (*readText)(TextReader& in, void* field) = nullptr;                 // kept fields only
    bool (*same)(const void* a, const void* b) = nullptr;                    // kept fields only
    void (*copy)(void* to, const void* from) = nullptr;                      // kept fields only
};

// A kept field is read and written; a checked key is only validated. Each
// gets only the steps it uses, so a model does not compile the others.
template <typename T>
inline constexpr FieldOps kFieldOps = {
    [](const Json& v, void* f, Error& e) { return Codec<T>::read(v, *static_cast<T*>(f), e); },
    [](const void* f) { return Codec<T>::write(*static_cast<const T*>(f)); },
    [](const void* f, QByteArray& out) { appendText(out, *static_cast<const T*>(f)); },
    nullptr,
    Codec<T>::nullable,
    copyItemsOf<T>(),
    [](TextReader& in, void* f) { return readTextOf(in, *static_cast<T*>(f)); },
    [](const void* a, const void* b) { return sameValue(*static_cast<const T*>(a), *static_cast<const T*>(b)); },
    [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); },
};

template <typename T>
inline constexpr FieldOps kCheckOps = {
    nullptr,
    nullptr,
    nullptr,
    [](const Json& v, Error& e) {
        T tmp{};
        return Codec<T>::read(v, tmp, e);
    },
    Codec<T>::nullable,
};

class ModelInfo {
public:
    enum class Kind : std::uint8_t { Plain, Default, Check };
    struct Field {
        QString key;
        std::ptrdiff_t offset;  // from the start of the model; unused for Check
        const FieldOps* ops;
        Kind kind;
        QByteArray keyText = {};  // ',' and the quoted key with its ':', as the text writer puts it
        QByteArray keyUtf8 = {};  // the key's bytes, as a plain key is written
        bool keyPlain = false;    // printable ASCII without quote or backslash
        // Default fields: what an absent or null key puts in the member;
        // none keeps the member's initial value.
        void (*readDefault)(void* field) = nullptr;
    };

    const char* name = "";
    std::vector<Field> fields;      // declaration order, the writer's order
    std::vector<int> readOrder;     // indexes into fields

    // The field of a key, trying `hint` first (keys tend to arrive in the
    // declared order); -1 for an unknown key.
    int find(QStringView key, int hint) const;
    // The same for a key's bytes.
    int findUtf8(QByteArrayView key, int hint) const;
    // Builds the key index and the read order; `first` keys are read first.
    void finish(const std::vector<QString>& first);

private:
    std::vector<int> slots_;  // open addressing: field index + 1, 0 for empty
    std::vector<size_t> hashes_;
    size_t mask_ = 0;
};

// Appends one field to a table under construction; out of line, so that a
// model's declaration compiles to one call per field.
void addField(ModelInfo& info, const char* key, std::ptrdiff_t offset, const FieldOps* ops, ModelInfo::Kind kind);

template <typename T>
class Builder {
public:
    using Model = T;

    static ModelInfo build(const char* name, void (*describe)(Builder&)) {
        Builder b;
        b.info_.name = name;
        describe(b);
        b.info_.finish(b.first_);
        return std::move(b.info_);
    }

    // A field named key: required, or optional when it is a std::optional.
    template <typename C, typename M>
    Builder& field(const char* key, M C::*member) {
        return add<M>(key, offsetOf(member), ModelInfo::Kind::Plain);
    }
    // Absent or null keep the member's initial value.
    template <typename C, typename M>
    Builder& withDefault(const char* key, M C::*member) {
        return add<M>(key, offsetOf(member), ModelInfo::Kind::Default);
    }
    // Absent or null put readDefault's value into the member (a record made
    // in code keeps the member's initial value).
    template <typename C, typename M>
    Builder& withReadDefault(const char* key, M C::*member, void (*readDefault)(void* field)) {
        add<M>(key, offsetOf(member), ModelInfo::Kind::Default);
        info_.fields.back().readDefault = readDefault;
        return *this;
    }
    // A key that is read and validated as an M but not kept nor written.
    template <typename M>
    Builder& check(const char* key) {
        addField(info_, key, 0, &kCheckOps<M>, ModelInfo::Kind::Check);
        return *this;
    }
    // The fields of a base model, in its order.
    template <typename B>
        requires std::is_base_of_v<B, T>
    Builder& base() {
        const std::ptrdiff_t shift = reinterpret_cast<const char*>(static_cast<const B*>(&probe_)) - reinterpret_cast<const char*>(&probe_);
        for (ModelInfo::Field f : B::jsonModel().fields) {
            if (f.kind != ModelInfo::Kind::Check) f.offset += shift;
            info_.fields.push_back(std::move(f));
        }
        return *this;
    }
    Builder& readFirst(std::initializer_list<const char*> keys) {
        for (const char* k : keys) first_.push_back(QString::fromUtf8(k));
        return *this;
    }

private:
    template <typename C, typename M>
    std::ptrdiff_t offsetOf(M C::*member) const {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another model");
        return reinterpret_cast<const char*>(&(probe_.*member)) - reinterpret_cast<const char*>(&probe_);
    }
    template <typename M>
    Builder& add(const char* key, std::ptrdiff_t offset, ModelInfo::Kind kind) {
        addField(info_, key, offset, &kFieldOps<M>, kind);
        return *this;
    }

    T probe_{};  // a real object to measure member offsets on
    ModelInfo info_;
    std::vector<QString> first_;
};

template <typename T>
Result<T> read(const Json& json) {
    T out{};
    Error error;
    if (!readInto(T::jsonModel(), json, &out, error)) return error;
    return out;
}

}  // namespace kelo::json

// --- Declaration macros -----------------------------------------------------

#define KELO_JSON_PP_PARENS ()
#define KELO_JSON_PP_EXPAND(...) KELO_JSON_PP_EXPAND4(KELO_JSON_PP_EXPAND4(KELO_JSON_PP_EXPAND4(KELO_JSON_PP_EXPAND4(__VA_ARGS__))))
#define KELO_JSON_PP_EXPAND4(...) KELO_JSON_PP_EXPAND3(KELO_JSON_PP_EXPAND3(KELO_JSON_PP_EXPAND3(KELO_JSON_PP_EXPAND3(__VA_ARGS__))))
#define KELO_JSON_PP_EXPAND3(...) KELO_JSON_PP_EXPAND2(KELO_JSON_PP_EXPAND2(KELO_JSON_PP_EXPAND2(KELO_JSON_PP_EXPAND2(__VA_ARGS__))))
#define KELO_JSON_PP_EXPAND2(...) KELO_JSON_PP_EXPAND1(KELO_JSON_PP_EXPAND1(KELO_JSON_PP_EXPAND1(KELO_JSON_PP_EXPAND1(__VA_ARGS__))))
#define KELO_JSON_PP_EXPAND1(...) __VA_ARGS__
// Applies m(arg, x) to every x of the list (up to 256).
#define KELO_JSON_PP_FOR_EACH(m, arg, ...) __VA_OPT__(KELO_JSON_PP_EXPAND(KELO_JSON_PP_FOR_EACH_STEP(m, arg, __VA_ARGS__)))
#define KELO_JSON_PP_FOR_EACH_STEP(m, arg, x, ...) m(arg, x) __VA_OPT__(KELO_JSON_PP_FOR_EACH_AGAIN KELO_JSON_PP_PARENS(m, arg, __VA_ARGS__))
#define KELO_JSON_PP_FOR_EACH_AGAIN() KELO_JSON_PP_FOR_EACH_STEP

#define KELO_JSON_PP_FIELD(method, name) \
    kelo_json_b.method(#name, &std::remove_reference_t<decltype(kelo_json_b)>::Model::name);
#define KELO_JSON_PP_CHECK(type, name) kelo_json_b.template check<type>(#name);
#define KELO_JSON_PP_KEY(unused, name) #name,

// Fields named as their keys: required, or optional for std::optional members.
#define KELO_FIELDS(...) KELO_JSON_PP_FOR_EACH(KELO_JSON_PP_FIELD, field, __VA_ARGS__)
// Fields whose absent or null key keeps the member's initial value.
#define KELO_DEFAULTS(...) KELO_JSON_PP_FOR_EACH(KELO_JSON_PP_FIELD, withDefault, __VA_ARGS__)
// One field under a key of another name.
#define KELO_FIELD_KEY(name, key) \
    kelo_json_b.field(key, &std::remove_reference_t<decltype(kelo_json_b)>::Model::name);
#define KELO_DEFAULT_KEY(name, key) \
    kelo_json_b.withDefault(key, &std::remove_reference_t<decltype(kelo_json_b)>::Model::name);
// A field whose absent or null key reads as the value given (an expression of
// the member's type), while a record made in code keeps its initial value.
#define KELO_READ_DEFAULT(name, ...)                                                              \
    kelo_json_b.withReadDefault(#name, &std::remove_reference_t<decltype(kelo_json_b)>::Model::name, \
                                [](void* kelo_json_field) {                                        \
                                    using KeloJsonField =                                          \
                                        decltype(std::remove_reference_t<decltype(kelo_json_b)>::Model::name); \
                                    *static_cast<KeloJsonField*>(kelo_json_field) = __VA_ARGS__;   \
                                });
// Keys that are validated as `type` (required unless std::optional) and dropped.
#define KELO_CHECK(type, ...) KELO_JSON_PP_FOR_EACH(KELO_JSON_PP_CHECK, type, __VA_ARGS__)
// The base model's fields, first.
#define KELO_BASE(B) kelo_json_b.template base<B>();
// Keys read before the others (the rest follow in declaration order).
#define KELO_READ_FIRST(...) kelo_json_b.readFirst({KELO_JSON_PP_FOR_EACH(KELO_JSON_PP_KEY, _, __VA_ARGS__)});

// Defines the members that KELO_JSON_MODEL declared; the braces that follow
// hold the field declarations.
#define KELO_JSON_DEFINE(Type)                                                                 \
    const ::kelo::json::ModelInfo& Type::jsonModel() {                                         \
        static const ::kelo::json::ModelInfo info = ::kelo::json::Builder<Type>::build(#Type, &Type::describeJson); \
        return info;                                                                           \
    }                                                                                          \
    ::kelo::Result<Type> Type::fromJson(const ::kelo::Json& json) {                            \
        return ::kelo::json::read<Type>(json);                                                 \
    }                                                                                          \
    ::kelo::Json Type::toJson() const {                                                        \
        return ::kelo::json::writeFrom(jsonModel(), this);                                     \
    }                                                                                          \
    void Type::describeJson([[maybe_unused]] ::kelo::json::Builder<Type>& kelo_json_b)

// A model whose fields are all plain and named as their keys.
#define KELO_JSON_FIELDS(Type, ...) \
    KELO_JSON_DEFINE(Type) {        \
        KELO_FIELDS(__VA_ARGS__)    \
    }
