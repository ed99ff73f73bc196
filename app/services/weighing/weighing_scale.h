#pragma once
// The weighing scale of the terminal as dialogs use it: the weighing
// settings (the preference "KELO_WEIGHING_SETTING", set on the hardware
// settings page), and one service that starts the scale those settings name
// and releases it again. Readings arrive in kilograms.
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
#include "utils/result.h"

#include <QObject>
#include <QVariant>
#include <QPointer>

#include <functional>

namespace kelo {

class KeloSunmiScaleService;
class PreferenceStore;

inline const QString weighingSettingKey = QStringLiteral("KELO_WEIGHING_SETTING");

// The weighing settings as state; reload() reads the preference again.
// Choosing a kind of scale lists the serial ports and picks the kind's
// default port (else the first listed one); every set saves the whole record.
class WeighingSettingsRp : public StateNotifier<WeighingSettings> {
public:
    // The serial ports present, or why they could not be listed.
    using PortLister = std::function<Result<QStringList>()>;

    explicit WeighingSettingsRp(PreferenceStore* prefs = nullptr, PortLister lister = {});
    void reload();
    // "weightDevice" (an integer), "weightPort" (a text) or "ports" (a list
    // of texts); any other key changes and saves nothing.
    void set(const QString& key, const QVariant& value);
    // Lists the ports and sets the port for the kind `type`.
    void getPorts(int type);
    // Nothing stored: no device on "/dev/ttyS4"; damaged or mistyped values
    // fall back to no device.
    static WeighingSettings fromPreference(const PreferenceStore* prefs);
    static WeighingSettings initial();
    // The kind's default port: 1 "COM1", 3 "COM2", 2 "COM8", else "".
    static QString defaultPort(int type);

private:
    PreferenceStore* prefs_;
    PortLister lister_;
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
