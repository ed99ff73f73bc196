#include "services/weighing/weighing_scale.h"

#include "provider/providers.h"
#include "services/scale/kelo_serialport.h"
#include "services/scale/kelo_sunmi_scale_service.h"
#include "utils/crash/sentry.h"
#include "utils/preference_store.h"

#include <exception>

namespace kelo {

const Provider<WeighingSettingsRp> weighingSettingsRpProvider{
    "weighingSettingsRp", [](ProviderScope& s) {
        return std::make_shared<WeighingSettingsRp>(s.read(sharedPreferencesProvider));
    }};

const Provider<WeighingScale> weighingScaleProvider{
    "weighingScale", [](ProviderScope& s) { return std::make_shared<WeighingScale>(s.read(keloSunmiScaleService)); }};

WeighingSettingsRp::WeighingSettingsRp(PreferenceStore* prefs)
    : StateNotifier(fromPreference(prefs)), prefs_(prefs) {}

void WeighingSettingsRp::reload() { setState(fromPreference(prefs_)); }

WeighingSettings WeighingSettingsRp::fromPreference(const PreferenceStore* prefs) {
    if (!prefs) return {};
    const std::optional<QString> text = prefs->getString(weighingSettingKey);
    if (!text || text->isEmpty()) return {};
    const Result<Json> json = Json::parse(text->toUtf8());
    if (!json || !json->isObject()) return {};
    return WeighingSettings::fromJson(*json);
}

WeighingScale::WeighingScale(KeloSunmiScaleService* sunmi, WarningReporter reportWarning, QObject* parent)
    : QObject(parent), sunmi_(sunmi), reportWarning_(std::move(reportWarning)) {
    if (!reportWarning_) reportWarning_ = [](const Json& data, const QString& message) {
        sentryCaptureWarning(data, message);
    };
}

bool WeighingScale::start(const WeighingSettings& settings, WeightHandler onWeight) {
    if (settings.weightDevice == int(WeightDevice::none)) return false;
    device_ = settings.weightDevice;
    running_ = true;
    if (device_ == int(WeightDevice::sunmi)) {
        if (sunmi_) (void)sunmi_->sunmiScaleInit(std::move(onWeight));
    } else {
        KeloSerialPort::getPorts(settings, std::move(onWeight));
    }
    return true;
}

void WeighingScale::release() {
    if (!running_) return;
    running_ = false;
    try {
        if (device_ == int(WeightDevice::sunmi)) {
            if (!sunmi_) return;
            sunmi_->sunmiScaleDispose().then(this, [this](const Result<void>& r) {
                if (!r) reportReleaseFailure(r.error().message);
            });
        } else {
            KeloSerialPort::close();
        }
    } catch (const std::exception& e) {
        reportReleaseFailure(QString::fromUtf8(e.what()));
    }
}

void WeighingScale::reportReleaseFailure(const QString& error) {
    reportWarning_(Json::object({{"topic", releaseFailureTopic()}}), error);
}

}  // namespace kelo
