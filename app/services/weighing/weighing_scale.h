#pragma once
// The weighing scale of the terminal as dialogs use it: the weighing
// settings (until the store settings own them, read from the preference
// "KELO_WEIGHING_SETTING"), and one service that starts the scale those
// settings name and releases it again. Readings arrive in kilograms.
//
//   auto* scale = scope->read(weighingScaleProvider);
//   const WeighingSettings settings = scope->read(weighingSettingsRpProvider)->state();
//   if (scale->start(settings, [this](double kg) { onWeight(kg); })) ...   // dialog opens
//   scale->release();                                                      // dialog goes
//
// A release that fails is reported to the crash reporter as the warning
// "称重端口释放异常" and never shown; the dialog closes normally.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "services/scale/weighing_settings.h"
#include "utils/json/json.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace kelo {

class KeloSunmiScaleService;
class PreferenceStore;

inline const QString weighingSettingKey = QStringLiteral("KELO_WEIGHING_SETTING");

// The weighing settings as state; reload() reads the preference again.
class WeighingSettingsRp : public StateNotifier<WeighingSettings> {
public:
    explicit WeighingSettingsRp(PreferenceStore* prefs = nullptr);
    void reload();
    // Absent, damaged or mistyped values give no device (-1).
    static WeighingSettings fromPreference(const PreferenceStore* prefs);

private:
    PreferenceStore* prefs_;
};

extern const Provider<WeighingSettingsRp> weighingSettingsRpProvider;

class WeighingScale : public QObject {
    Q_OBJECT
public:
    using WeightHandler = std::function<void(double kilograms)>;
    using WarningReporter = std::function<void(const Json& data, const QString& message)>;

    // `sunmi` serves device 4; the crash reporter's warning by default.
    explicit WeighingScale(KeloSunmiScaleService* sunmi = nullptr, WarningReporter reportWarning = {},
                           QObject* parent = nullptr);

    // Starts the scale of `settings` and hands it `onWeight`; false when the
    // settings name no scale (device -1).
    bool start(const WeighingSettings& settings, WeightHandler onWeight);
    // Frees the scale started last; nothing when none runs. A failure is
    // reported, never raised.
    void release();
    bool running() const { return running_; }

    // The warning of a failed release.
    static QString releaseFailureTopic() { return QStringLiteral("称重端口释放异常"); }

private:
    void reportReleaseFailure(const QString& error);

    QPointer<KeloSunmiScaleService> sunmi_;
    WarningReporter reportWarning_;
    int device_ = -1;
    bool running_ = false;
};

extern const Provider<WeighingScale> weighingScaleProvider;

}  // namespace kelo
