#pragma once
// The outcome of one push to a LAN barcode scale.
#include "utils/json/json.h"

#include <QString>

namespace kelo {

struct BarcodeScaleResponse {
    static inline const QString success = QStringLiteral("BARCODE_SCALE_SUCCESS");
    static inline const QString failed = QStringLiteral("BARCODE_SCALE_BARCODE_SCALE_FAILED");
    static inline const QString connectFailed = QStringLiteral("BARCODE_SCALE_CONNECT_FAILED");

    QString code;
    QString message;

    // {"code": ..., "message": ...}
    Json toJson() const {
        return Json::object({{QStringLiteral("code"), code}, {QStringLiteral("message"), message}});
    }
    bool ok() const { return code == success; }
};

}  // namespace kelo
