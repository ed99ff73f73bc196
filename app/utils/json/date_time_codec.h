#pragma once
// The JSON form of QDateTime fields: local date-times written without a zone,
// with milliseconds, and read back from any ISO-8601 date-time (a zone, when
// given, is honoured and the value turned into local time). Include it in the
// model .cpp files that declare QDateTime fields, after model_def.h; every
// model shares this one definition.
#include "utils/json/model_def.h"

#include <QDateTime>

namespace kelo::json {
// "yyyy-MM-ddTHH:mm:ss.zzz" of the local time.
QString dateTimeText(const QDateTime& v);
// Any ISO-8601 date-time, as local time; invalid when it does not read.
QDateTime dateTimeFromText(const QString& text);
}  // namespace kelo::json

template <>
struct kelo::json::Codec<QDateTime> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, QDateTime& out, Error& error) {
        if (!v.isString()) return mismatch(v, "date-time text", error);
        QDateTime parsed = dateTimeFromText(v.toString());
        if (!parsed.isValid()) {
            error = Error::type(QStringLiteral("expected a date-time, found \"%1\"").arg(v.toString()));
            return false;
        }
        out = std::move(parsed);
        return true;
    }
    static Json write(const QDateTime& v) { return Json(dateTimeText(v)); }
};
