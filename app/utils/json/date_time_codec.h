#pragma once
// The JSON form of QDateTime fields: local date-times written without a zone,
// with milliseconds, and read back from any ISO-8601 date-time (a zone, when
// given, is honoured and the value turned into local time). Include it in the
// model .cpp files that declare QDateTime fields, after model_def.h; every
// model shares this one definition.
#include "utils/json/model_def.h"

#include <QDateTime>

template <>
struct kelo::json::Codec<QDateTime> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, QDateTime& out, Error& error) {
        if (!v.isString()) return mismatch(v, "date-time text", error);
        QDateTime parsed = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (!parsed.isValid()) {
            error = Error::type(QStringLiteral("expected a date-time, found \"%1\"").arg(v.toString()));
            return false;
        }
        out = parsed.toLocalTime();
        return true;
    }
    static Json write(const QDateTime& v) {
        return Json(v.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    }
};
