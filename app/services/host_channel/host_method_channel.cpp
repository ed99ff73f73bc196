/*
 * Keeps a process-wide registry that maps a channel name to the host's handler and to the channel
 * object in use. A call to the host looks its handler up by name at the moment of the call, so a
 * host may register before or after the channel is made. A call from the host goes to the handler
 * stored in the channel object itself. Both directions end in callHandler, which turns an
 * exception into an error answer.
 */
#include "services/host_channel/host_method_channel.h"

#include <QHash>

namespace kelo {

namespace {

struct HostChannelRegistry {
    QHash<QString, HostMethodChannel::Handler> hosts;
    // Weak, so the registry doesn't keep a channel alive: once the last holder lets go, the next
    // named() makes a new one without the old handler.
    QHash<QString, std::weak_ptr<HostMethodChannel>> channels;
};

HostChannelRegistry& hostChannelRegistry() {
    static HostChannelRegistry registry;
    return registry;
}

Future<Result<Json>> callHandler(const HostMethodChannel::Handler& handler, const QString& method,
                                 const Json& arguments) {
    // Covers what the handler throws before it returns its future.
    try {
        return handler(method, arguments);
    } catch (const std::exception& e) {
        return Future<Result<Json>>::ready(Error::io(QString::fromUtf8(e.what())));
    } catch (...) {
        return Future<Result<Json>>::ready(Error::io(QStringLiteral("the channel's handler failed")));
    }
}

}  // namespace

HostMethodChannel::HostMethodChannel(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

std::shared_ptr<HostMethodChannel> HostMethodChannel::named(const QString& name) {
    auto& slot = hostChannelRegistry().channels[name];
    if (auto existing = slot.lock()) return existing;
    auto channel = std::make_shared<HostMethodChannel>(name);
    slot = channel;
    return channel;
}

void HostMethodChannel::registerHost(const QString& name, Handler host) {
    if (host) {
        hostChannelRegistry().hosts.insert(name, std::move(host));
    } else {
        hostChannelRegistry().hosts.remove(name);
    }
}

bool HostMethodChannel::hasHost(const QString& name) { return hostChannelRegistry().hosts.contains(name); }

Future<Result<Json>> HostMethodChannel::invokeMethod(const QString& method, const Json& arguments) {
    // value() returns a copy, so a host that unregisters itself during the call doesn't destroy
    // the function being run.
    const auto host = hostChannelRegistry().hosts.value(name_);
    if (!host) {
        return Future<Result<Json>>::ready(
            Error::io(QStringLiteral("no implementation found for method %1 on channel %2").arg(method, name_)));
    }
    return callHandler(host, method, arguments);
}

Future<Result<Json>> HostMethodChannel::receiveCall(const QString& method, const Json& arguments) {
    if (!handler_) return Future<Result<Json>>::ready(Json());
    return callHandler(handler_, method, arguments);
}

}  // namespace kelo

#include "moc_host_method_channel.cpp"
