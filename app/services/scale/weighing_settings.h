#pragma once
// The terminal's weighing settings (preference KELO_WEIGHING_SETTING, a JSON
// object), as far as the scale readers use them.
#include "utils/json/json.h"

#include <QString>

namespace kelo {

// The kinds of weighing device: -1 none, 1 OS2-series, 2 Dahua, 3 Qihua
// (serial scales), 4 Sunmi (the host's scale service).
enum class WeightDevice : int { none = -1, os2 = 1, dahua = 2, qihua = 3, sunmi = 4 };

struct WeighingSettings {
    int weightDevice = -1;
    QString weightPort;

    // Absent or mistyped fields keep their defaults.
    static WeighingSettings fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace kelo
