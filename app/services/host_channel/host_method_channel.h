#pragma once
// A method channel to the host application: named calls with a JSON
// argument, each answered once with a value or an error, in both directions.
// The host registers its side by the channel's name; a channel that no host
// serves answers every call with an error, as an unregistered channel does.
//
//   auto channel = HostMethodChannel::named(u"com.velkaro.tea.checkstand/sunmi_scale"_s);
//   channel->setMethodCallHandler([](const QString& method, const Json& args) { ... });
//   channel->invokeMethod(u"scaleConnect"_s).then(this, [](const Result<Json>& answer) { ... });
//
// The host side (or a test) implements it:
//
//   HostMethodChannel::registerHost(name, [](const QString& method, const Json& args) { ... });
//   channel->receiveCall(u"scaleNetRes"_s, Json(1250));   // a call from the host
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kelo {

class HostMethodChannel : public QObject {
    Q_OBJECT
public:
    // One side's handler of calls: the answer, or an error.
    using Handler = std::function<Future<Result<Json>>(const QString& method, const Json& arguments)>;

    explicit HostMethodChannel(QString name, QObject* parent = nullptr);

    // The process's channel of that name, made on first use.
    static std::shared_ptr<HostMethodChannel> named(const QString& name);
    // The host's side of a channel; an empty handler unregisters it.
    static void registerHost(const QString& name, Handler host);
    static bool hasHost(const QString& name);

    const QString& name() const { return name_; }
    // A call to the host.
    Future<Result<Json>> invokeMethod(const QString& method, const Json& arguments = {});
    // The application's handler of the host's calls; replaces the earlier one.
    void setMethodCallHandler(Handler handler) { handler_ = std::move(handler); }
    // A call from the host to the application; answered after the handler ran.
    Future<Result<Json>> receiveCall(const QString& method, const Json& arguments = {});

private:
    QString name_;
    Handler handler_;
};

}  // namespace kelo
