#pragma once
// Pushed print jobs as the back-end writes them, for the engine's tests.
#include "utils/json/json.h"

#include <QString>

namespace kelo::test {

// One job with one text item `value`; `extra` is appended to the job's keys
// (",\"taskId\":7").
inline QString printJobText(qint64 type, const QString& ip, qint64 location, const QString& value,
                            const QString& extra = {}) {
    using namespace Qt::StringLiterals;
    const QString body = QString::fromUtf8(
        Json::write(Json::array({Json::object({{u"open"_s, true}, {u"value"_s, value}, {u"x"_s, 1}, {u"y"_s, 2}})})));
    return u"{\"type\":%1,\"body\":%2,\"num\":1,\"clientId\":\"\",\"ip\":\"%3\",\"paperType\":1,\"direction\":0,"
           "\"deviceLocation\":%4%5}"_s
        .arg(type)
        .arg(QString::fromUtf8(Json::write(Json(body))), ip)
        .arg(location)
        .arg(extra);
}

}  // namespace kelo::test
