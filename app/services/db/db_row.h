#pragma once
// Value semantics of the row records, derived once from each row's field
// table: equality, hash, text form, JSON writing and reading.
//
//   struct Row { qint64 id; std::optional<QString> name; };
//   struct RowFields {
//       static constexpr auto fields() {
//           return std::make_tuple(db::field("id", &Row::id), db::field("name", &Row::name));
//       }
//   };
//   bool same = db::rowEquals<RowFields>(a, b);
#include "services/db/db_query.h"
#include "utils/json/json.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QStringList>

#include <optional>
#include <tuple>
#include <type_traits>

namespace kelo::db {

template <typename Row, typename T>
struct Field {
    const char* key;
    T Row::*member;
};

template <typename Row, typename T>
constexpr Field<Row, T> field(const char* key, T Row::*member) {
    return {key, member};
}

// `Traits::fields()` gives the row's field table.
template <typename Traits, typename F>
void forEachField(F&& f) {
    std::apply([&](const auto&... fs) { (f(fs), ...); }, Traits::fields());
}

// --- JSON of one value ------------------------------------------------------

inline Json toJsonValue(qint64 v) { return Json(v); }
inline Json toJsonValue(const QString& v) { return Json(v); }
inline Json toJsonValue(double v) { return Json(v); }
inline Json toJsonValue(bool v) { return Json(v); }
inline Json toJsonValue(const QDateTime& v) { return Json(qint64(v.toMSecsSinceEpoch())); }
template <typename T>
Json toJsonValue(const std::optional<T>& v) {
    return v ? toJsonValue(*v) : Json();
}

// Reads a present, non-null JSON value into `out`; false on a wrong type.
bool fromJsonValue(const Json& j, qint64& out);
bool fromJsonValue(const Json& j, QString& out);
bool fromJsonValue(const Json& j, double& out);  // an integer is accepted
bool fromJsonValue(const Json& j, bool& out);
bool fromJsonValue(const Json& j, QDateTime& out);  // epoch ms (local) or ISO 8601 text

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
Result<void> readField(const char* rowName, const Json& obj, const char* key, T& out) {
    const Json* j = obj.find(QString::fromLatin1(key));
    if constexpr (IsOptional<T>::value) {
        if (!j || j->isNull()) {
            out.reset();
            return {};
        }
        typename T::value_type v{};
        if (!fromJsonValue(*j, v)) {
            return Error::type(QStringLiteral("%1.%2 has the wrong type").arg(QLatin1String(rowName), QLatin1String(key)));
        }
        out = std::move(v);
        return {};
    } else {
        if (!j || j->isNull()) {
            return Error::type(QStringLiteral("%1.%2 is missing or null").arg(QLatin1String(rowName), QLatin1String(key)));
        }
        if (!fromJsonValue(*j, out)) {
            return Error::type(QStringLiteral("%1.%2 has the wrong type").arg(QLatin1String(rowName), QLatin1String(key)));
        }
        return {};
    }
}

// --- Row operations ---------------------------------------------------------

template <typename Traits, typename Row>
bool rowEquals(const Row& a, const Row& b) {
    bool same = true;
    forEachField<Traits>([&](const auto& f) { same = same && (a.*(f.member) == b.*(f.member)); });
    return same;
}

inline size_t hashValue(const QDateTime& v, size_t seed) { return ::qHash(v.toMSecsSinceEpoch(), seed); }
inline size_t hashValue(double v, size_t seed) { return ::qHash(v, seed); }
template <typename T>
size_t hashValue(const T& v, size_t seed) {
    return ::qHash(v, seed);
}
template <typename T>
size_t hashValue(const std::optional<T>& v, size_t seed) {
    return v ? hashValue(*v, seed) : ::qHash(0x9e3779b9u, seed);
}

template <typename Traits, typename Row>
size_t rowHash(const Row& r, size_t seed) {
    forEachField<Traits>([&](const auto& f) {
        seed ^= hashValue(r.*(f.member), 0) + 0x9e3779b9u + (seed << 6) + (seed >> 2);
    });
    return seed;
}

// "Name(key: value, key: value)", every field present, in table order.
template <typename Traits, typename Row>
QString rowText(const char* className, const Row& r) {
    QStringList parts;
    forEachField<Traits>([&](const auto& f) { parts << QLatin1String(f.key) + QStringLiteral(": ") + fieldText(r.*(f.member)); });
    return QLatin1String(className) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

template <typename Traits, typename Row>
Json rowJson(const Row& r) {
    Json obj = Json::object();
    forEachField<Traits>([&](const auto& f) { obj.set(QLatin1String(f.key), toJsonValue(r.*(f.member))); });
    return obj;
}

template <typename Traits, typename Row>
Result<Row> rowFromJson(const char* className, const Json& json) {
    if (!json.isObject()) return Error::type(QLatin1String(className) + QStringLiteral(": not a JSON object"));
    Row r;
    std::optional<Error> failure;
    forEachField<Traits>([&](const auto& f) {
        if (failure) return;
        auto ok = readField(className, json, f.key, r.*(f.member));
        if (!ok) failure = ok.error();
    });
    if (failure) return *failure;
    return r;
}

// Reading a result row whose columns are in field-table order.
inline Result<void> readColumn(const RowReader& r, int i, qint64& out) {
    auto v = r.integer(i);
    if (!v) return v.error();
    out = *v;
    return {};
}
inline Result<void> readColumn(const RowReader& r, int i, std::optional<qint64>& out) {
    auto v = r.optInteger(i);
    if (!v) return v.error();
    out = *v;
    return {};
}
inline Result<void> readColumn(const RowReader& r, int i, QString& out) {
    auto v = r.text(i);
    if (!v) return v.error();
    out = std::move(*v);
    return {};
}
inline Result<void> readColumn(const RowReader& r, int i, std::optional<QString>& out) {
    auto v = r.optText(i);
    if (!v) return v.error();
    out = std::move(*v);
    return {};
}
inline Result<void> readColumn(const RowReader& r, int i, double& out) {
    auto v = r.real(i);
    if (!v) return v.error();
    out = *v;
    return {};
}
inline Result<void> readColumn(const RowReader& r, int i, std::optional<bool>& out) {
    auto v = r.optBoolean(i);
    if (!v) return v.error();
    out = *v;
    return {};
}
inline Result<void> readColumn(const RowReader& r, int i, QDateTime& out) {
    auto v = r.dateTime(i);
    if (!v) return v.error();
    out = *v;
    return {};
}
inline Result<void> readColumn(const RowReader& r, int i, std::optional<QDateTime>& out) {
    auto v = r.optDateTime(i);
    if (!v) return v.error();
    out = *v;
    return {};
}

template <typename Traits, typename Row>
Result<Row> rowRead(const RowReader& r) {
    Row row;
    int i = 0;
    std::optional<Error> failure;
    forEachField<Traits>([&](const auto& f) {
        if (failure) return;
        auto ok = readColumn(r, i++, row.*(f.member));
        if (!ok) failure = ok.error();
    });
    if (failure) return *failure;
    return row;
}

// Value sets: the field table of a companion names each holder's column.
template <typename C, typename T>
struct HolderField {
    const char* key;
    const char* column;
    Value<T> C::*member;
};

template <typename C, typename T>
constexpr HolderField<C, T> holder(const char* key, const char* column, Value<T> C::*member) {
    return {key, column, member};
}

template <typename Traits, typename C>
ValueSet companionValues(const C& c) {
    ValueSet v;
    forEachField<Traits>([&](const auto& f) { v.add(f.column, c.*(f.member)); });
    return v;
}

template <typename Traits, typename C>
QString companionText(const char* className, const C& c) {
    QStringList parts;
    forEachField<Traits>([&](const auto& f) { parts << QLatin1String(f.key) + QStringLiteral(": ") + holderText(c.*(f.member)); });
    return QLatin1String(className) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Defines a row record's value operations (equality, text form, JSON, hash)
// and its value set's (present columns, text form) from their field tables.
#define KELO_DB_ROW_DEFINE(Row, RowFields, Companion, CompanionFields)                                           \
    bool Row::operator==(const Row& o) const { return ::kelo::db::rowEquals<RowFields>(*this, o); }              \
    QString Row::toString() const { return ::kelo::db::rowText<RowFields>(#Row, *this); }                        \
    ::kelo::Json Row::toJson() const { return ::kelo::db::rowJson<RowFields>(*this); }                           \
    ::kelo::Result<Row> Row::fromJson(const ::kelo::Json& json) {                                                \
        return ::kelo::db::rowFromJson<RowFields, Row>(#Row, json);                                              \
    }                                                                                                            \
    size_t qHash(const Row& row, size_t seed) { return ::kelo::db::rowHash<RowFields>(row, seed); }             \
    ::kelo::db::ValueSet Companion::values() const { return ::kelo::db::companionValues<CompanionFields>(*this); } \
    QString Companion::toString() const { return ::kelo::db::companionText<CompanionFields>(#Companion, *this); }

// The text form of a toJson map: "{key: value, ...}", texts unquoted, null as
// null, booleans true/false, integers in decimal, date-times as milliseconds.
QString jsonMapText(const Json& map);

}  // namespace kelo::db
