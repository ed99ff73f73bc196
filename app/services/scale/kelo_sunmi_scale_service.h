#pragma once
// The Sunmi scale, reached through the host's scale service over the method
// channel "com.velkaro.tea.checkstand/sunmi_scale" instead of a serial port.
// The service pushes net weights in grams; the weight handler gets them in
// kilograms.
//
//   auto* scale = scope.read(keloSunmiScaleService);
//   scale->sunmiScaleInit([this](double kg) { setWeight(kg); });   // dialog opens
//   scale->sunmiScaleDispose();                                     // dialog goes away
//
// Without a host serving the channel every call fails; the failure is the
// call's result, and the dialog simply gets no weights.
#include "provider/provider_scope.h"
#include "services/host_channel/host_method_channel.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace kelo {

class KeloSunmiScaleService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* channelName = "com.velkaro.tea.checkstand/sunmi_scale";
    using WeightHandler = std::function<void(double kilograms)>;

    explicit KeloSunmiScaleService(std::shared_ptr<HostMethodChannel> channel = nullptr,
                                   std::chrono::milliseconds reconnectPause = std::chrono::seconds(1),
                                   QObject* parent = nullptr);

    // Keeps the handler; when connected, asks for a disconnect first (without
    // waiting for its answer) and pauses; then connects. Connected when the
    // service answers "connected". A channel error ends it with that error.
    Future<Result<void>> sunmiScaleInit(WeightHandler handler);
    // Disconnects, then forgets the handler. A channel error ends it with
    // that error, leaving the flag and the handler as they were.
    Future<Result<void>> sunmiScaleDispose();

    bool connected() const { return connected_; }
    bool hasWeightHandler() const { return bool(handler_); }
    HostMethodChannel* channel() const { return channel_.get(); }

private:
    Future<Result<Json>> handleHostCall(const QString& method, const Json& arguments);
    Future<Result<void>> connectScale(const Promise<Result<void>>& done);

    std::shared_ptr<HostMethodChannel> channel_;
    std::chrono::milliseconds reconnectPause_;
    bool connected_ = false;
    WeightHandler handler_;
};

// The scale service of the process, created on first read.
extern const Provider<KeloSunmiScaleService> keloSunmiScaleService;

}  // namespace kelo
