#include "services/scale/weighing_settings.h"

namespace kelo {

WeighingSettings WeighingSettings::fromJson(const Json& json) {
    WeighingSettings s;
    if (const Json* d = json.find(u"weightDevice"); d && d->isNumber()) s.weightDevice = int(d->toInt());
    if (const Json* p = json.find(u"weightPort"); p && p->isString()) s.weightPort = p->toString();
    return s;
}

Json WeighingSettings::toJson() const {
    return Json::object({{QStringLiteral("weightDevice"), weightDevice}, {QStringLiteral("weightPort"), weightPort}});
}

}  // namespace kelo
