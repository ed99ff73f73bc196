#include "services/db/db_row.h"

#include "utils/number_text.h"

namespace kelo::db {

bool fromJsonValue(const Json& j, qint64& out) {
    if (!j.isInt()) return false;
    out = j.toInt();
    return true;
}

bool fromJsonValue(const Json& j, QString& out) {
    if (!j.isString()) return false;
    out = j.toString();
    return true;
}

bool fromJsonValue(const Json& j, double& out) {
    if (!j.isNumber()) return false;
    out = j.toReal();
    return true;
}

bool fromJsonValue(const Json& j, bool& out) {
    if (!j.isBool()) return false;
    out = j.toBool();
    return true;
}

bool fromJsonValue(const Json& j, QDateTime& out) {
    if (j.isInt()) {
        out = QDateTime::fromMSecsSinceEpoch(j.toInt());
        return true;
    }
    if (j.isString()) {
        QDateTime t = QDateTime::fromString(j.toString(), Qt::ISODateWithMs);
        if (!t.isValid()) t = QDateTime::fromString(j.toString(), Qt::ISODate);
        if (!t.isValid()) return false;
        out = t.toLocalTime();
        return true;
    }
    return false;
}

namespace {

QString scalarText(const Json& v) {
    switch (v.type()) {
    case Json::Type::Null: return QStringLiteral("null");
    case Json::Type::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::Type::Int: return QString::number(v.toInt());
    case Json::Type::Real: return kelo::numberText(v.toReal());
    case Json::Type::String: return v.toString();
    case Json::Type::Array:
    case Json::Type::Object: return QString::fromUtf8(Json::write(v));
    }
    return {};
}

}  // namespace

QString jsonMapText(const Json& map) {
    if (!map.isObject()) return scalarText(map);
    QStringList parts;
    for (const auto& [key, value] : map.toObject()) parts << key + QStringLiteral(": ") + scalarText(value);
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

}  // namespace kelo::db
