#pragma once
// The terminal's weighing settings (preference KELO_WEIGHING_SETTING, a JSON
// object): the kind of scale, its serial port and the ports that were listed
// when the kind was chosen.
#include "utils/json/json.h"

#include <QString>
#include <QStringList>

namespace kelo {

// The kinds of weighing device: -1 none, 1 OS2-series, 2 Dahua, 3 Qihua
// (serial scales), 4 Sunmi (the host's scale service).
enum class WeightDevice : int { none = -1, os2 = 1, dahua = 2, qihua = 3, sunmi = 4 };

struct WeighingSettings {
    int weightDevice = -1;
    QString weightPort;
    QStringList ports;

    // Absent or mistyped fields keep their defaults (-1, "", none); the
    // writer always writes all three.
    static WeighingSettings fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const WeighingSettings&) const = default;
};

}  // namespace kelo
