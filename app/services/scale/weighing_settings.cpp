/*
 * Converts the weighing settings to and from their JSON record, checking each field by itself so
 * that a bad one does not cost the others.
 */
#include "services/scale/weighing_settings.h"

namespace kelo {

WeighingSettings WeighingSettings::fromJson(const Json& json) {
    WeighingSettings s;
    if (const Json* d = json.find(u"weightDevice"); d && d->isNumber()) s.weightDevice = int(d->toInt());
    if (const Json* p = json.find(u"weightPort"); p && p->isString()) s.weightPort = p->toString();
    if (const Json* list = json.find(u"ports"); list && list->isArray())
        for (const Json& port : list->toArray())
            if (port.isString()) s.ports.append(port.toString());
    return s;
}

Json WeighingSettings::toJson() const {
    Json list = Json::array();
    for (const QString& port : ports) list.append(Json(port));
    return Json::object({{QStringLiteral("weightDevice"), weightDevice},
                         {QStringLiteral("weightPort"), weightPort},
                         {QStringLiteral("ports"), std::move(list)}});
}

}  // namespace kelo
