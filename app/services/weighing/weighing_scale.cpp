/*
 * Keeps the terminal's weighing settings in step with their preference and runs the scale they
 * name. The settings state reads the preference when it is built or reloaded, and each accepted
 * set() changes the state first and then writes the whole record. The scale service takes a copy
 * of such settings at start(), hands the reading handler to either the Sunmi service or the serial
 * port, and remembers the kind so that release() ends the same one.
 */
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
    }, ProviderLife::process};

const Provider<WeighingScale> weighingScaleProvider{
    "weighingScale", [](ProviderScope& s) { return std::make_shared<WeighingScale>(s.read(keloSunmiScaleService)); }};

WeighingSettingsRp::WeighingSettingsRp(PreferenceStore* prefs, PortLister lister)
    : StateNotifier(fromPreference(prefs)), prefs_(prefs), lister_(std::move(lister)) {
    if (!lister_) lister_ = [] { return Result<QStringList>(KeloSerialPort::listPorts()); };
}

void WeighingSettingsRp::reload() { setState(fromPreference(prefs_)); }

// This port holds only while nothing usable is stored; choosing a kind replaces it by way of
// defaultPort() and the listing.
WeighingSettings WeighingSettingsRp::initial() {
    WeighingSettings s;
    s.weightPort = QStringLiteral("/dev/ttyS4");
    return s;
}

QString WeighingSettingsRp::defaultPort(int type) {
    switch (type) {
    case 1: return QStringLiteral("COM1");
    case 3: return QStringLiteral("COM2");
    case 2: return QStringLiteral("COM8");
    default: return {};
    }
}

WeighingSettings WeighingSettingsRp::fromPreference(const PreferenceStore* prefs) {
    if (!prefs) return initial();
    const std::optional<QString> text = prefs->getString(weighingSettingKey);
    if (!text || text->isEmpty()) return initial();
    const Result<Json> json = Json::parse(text->toUtf8());
    // An array such as [1,2] parses but is no record, so it counts as nothing stored.
    if (!json || !json->isObject()) return initial();
    return WeighingSettings::fromJson(*json);
}

// Choosing a kind nests: getPorts() calls set() again for the port and the ports, and each of
// these saves by itself. Those two keys do not lead back to getPorts(), so the nesting ends there.
void WeighingSettingsRp::set(const QString& key, const QVariant& value) {
    WeighingSettings next = state();
    if (key == u"weightDevice") {
        next.weightDevice = value.toInt();
        setState(next);  // getPorts reads the new kind's record
        getPorts(next.weightDevice);
        // Takes over the port and ports the nested calls have just set; without it the setState()
        // below would put the old ones back.
        next = state();
    } else if (key == u"weightPort") {
        next.weightPort = value.toString();
    } else if (key == u"ports") {
        next.ports = value.toStringList();
    } else {
        return;
    }
    setState(next);
    if (prefs_) (void)prefs_->setString(weighingSettingKey, QString::fromUtf8(Json::write(next.toJson())));
}

void WeighingSettingsRp::getPorts(int type) {
    QStringList listed;
    QString port;
    // For "no device" nothing is listed, and the empty port and list below clear both fields.
    if (type != -1) {
        Result<QStringList> found = lister_();
        if (!found) {
            set(QStringLiteral("ports"), QStringList());
            // Returns before the port is touched, so the earlier choice survives a listing that
            // failed.
            return;
        }
        listed = *found;
        port = defaultPort(type);
        // An empty list keeps the kind's default, so a port can be set before the hardware is
        // there.
        if (!listed.isEmpty() && !listed.contains(port)) port = listed.first();
    }
    listed.removeDuplicates();
    set(QStringLiteral("weightPort"), port);
    set(QStringLiteral("ports"), listed);
}

WeighingScale::WeighingScale(KeloSunmiScaleService* sunmi, WarningReporter reportWarning, QObject* parent)
    : QObject(parent), sunmi_(sunmi), reportWarning_(std::move(reportWarning)) {
    if (!reportWarning_) reportWarning_ = [](const Json& data, const QString& message) {
        sentryCaptureWarning(data, message);
    };
}

bool WeighingScale::start(const WeighingSettings& settings, WeightHandler onWeight) {
    if (settings.weightDevice == int(WeightDevice::none)) return false;
    // Kept for release(), which must free the kind that was started even if the settings have
    // changed since.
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
    // Cleared before the attempt, so a second release does nothing, even while the first still
    // waits for its answer or after it failed.
    running_ = false;
    try {
        if (device_ == int(WeightDevice::sunmi)) {
            if (!sunmi_) return;
            // The Sunmi service fails through its future, the serial port through an exception;
            // both end in reportReleaseFailure().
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

#include "moc_weighing_scale.cpp"
