/*
 * Turns the plugin messenger's callbacks into futures and signals over the main, sub and status
 * channels. Outgoing calls go through invokeOn, and those where only success matters drop the
 * reply value. Incoming main calls are emitted directly, while sub calls are acknowledged, queued
 * and emitted later by a single-shot timer. The sub channel has no handler until ensureViceChannel
 * runs, which notifyReady does by itself. A null messenger is accepted: calls then answer with an
 * error and listening gives an empty handle.
 */
#include "pages/secondary_screen/api/dualview_client.h"

#include "dualview_plugin.h"

#include <utility>

namespace kelo {

namespace {

Error missingPlugin(const QString& channel) {
    return Error::platform(QStringLiteral("MISSING_PLUGIN"), QStringLiteral("No plugin answers ") + channel);
}

// The three callbacks hold copies of one promise, so whichever the messenger runs settles the
// returned future. A null messenger and a channel nobody answers give the same MISSING_PLUGIN
// error, so callers handle both alike.
Future<Result<QVariant>> invokeOn(dualview::Messenger* messenger, dualview::Side side, const QString& channel,
                                  const QString& method, const QVariant& arguments) {
    if (!messenger) return Future<Result<QVariant>>::ready(missingPlugin(channel));
    Promise<Result<QVariant>> done;
    messenger->invoke(side, channel, {method, arguments},
                      {[done](const QVariant& v) { done.resolve(v); },
                       [done](const QString& code, const QString& message, const QVariant&) {
                           done.resolve(Error::platform(code, message));
                       },
                       [done, channel] { done.resolve(missingPlugin(channel)); }});
    return done.future();
}

// Any reply value counts as success; an error passes through unchanged.
Future<Result<void>> dropValue(Future<Result<QVariant>> f) {
    return f.map([](const Result<QVariant>& r) -> Result<void> {
        if (!r) return r.error();
        return {};
    });
}

}  // namespace

DualviewClient::DualviewClient(dualview::Messenger* messenger, QObject* parent)
    : QObject(parent), messenger_(messenger) {
    viceTimer_.setSingleShot(true);
    viceTimer_.setInterval(kViceCallDelay);
    // The delay is a single millisecond, so the timer asks for millisecond accuracy in place of
    // Qt's default coarse type.
    viceTimer_.setTimerType(Qt::PreciseTimer);
    connect(&viceTimer_, &QTimer::timeout, this, &DualviewClient::deliverViceCalls);
    if (!messenger_) return;
    // Calls from the display engine: taken and answered with no value.
    messenger_->setHandler(dualview::Side::app, QString::fromLatin1(dualview::kMainChannel),
                           [self = QPointer<DualviewClient>(this)](const dualview::MethodCall& call,
                                                                   const dualview::MethodReply& reply) {
                               // Answered before the signal, so the sender has its reply even when
                               // a slot takes long or destroys this client.
                               reply.success({});
                               if (self) emit self->mainCall(call.method, call.arguments);
                           });
}

// The messenger may be gone already, which the QPointer shows as null. The sub handler is cleared
// only if this client installed it, so a client that never did leaves that channel alone.
DualviewClient::~DualviewClient() {
    if (!messenger_) return;
    messenger_->setHandler(dualview::Side::app, QString::fromLatin1(dualview::kMainChannel), {});
    if (viceChannel_) messenger_->setHandler(dualview::Side::app, QString::fromLatin1(dualview::kSubChannel), {});
}

// The flag must match a whole argument: "--dualview=1" does not count, and without a route option
// the route is "/", giving false. "--route=subMain" alone gives true.
bool DualviewClient::isSecondaryScreen(const QStringList& args) {
    if (args.contains(QStringLiteral("--dualview"))) return true;
    return defaultRouteName(args) == u"subMain";
}

QString DualviewClient::defaultRouteName(const QStringList& args) {
    static const QString option = QStringLiteral("--route=");
    // The first matching argument wins, and a bare "--route=" gives an empty name, not "/".
    for (const QString& arg : args)
        if (arg.startsWith(option)) return arg.mid(option.size());
    return QStringLiteral("/");
}

Future<Result<QVariant>> DualviewClient::invokeMain(const QString& method, const QVariant& arguments) {
    return invokeOn(messenger_, dualview::Side::platform, QString::fromLatin1(dualview::kMainChannel), method, arguments);
}

Future<Result<void>> DualviewClient::sendMsgToViceScreen(const QVariantMap& message) {
    return dropValue(invokeMain(QStringLiteral("text"), message));
}

Future<Result<SubScreenStatus>> DualviewClient::status() {
    return invokeMain(QStringLiteral("getStatus"), {}).map([](const Result<QVariant>& r) -> Result<SubScreenStatus> {
        if (!r) return r.error();
        // Checked before toMap(), which turns an invalid variant into an empty map that would pass
        // for a real status.
        if (!r->isValid() || r->isNull())
            return Error::platform(QStringLiteral("SUBSCREEN_NO_STATUS"), QStringLiteral("getStatus answered null"));
        return SubScreenStatus::fromMap(r->toMap());
    });
}

Future<Result<void>> DualviewClient::doubleScreenShow() { return dropValue(invokeMain(QStringLiteral("doubleScreenShow"), {})); }

Future<Result<void>> DualviewClient::doubleScreenCancel() {
    return dropValue(invokeMain(QStringLiteral("doubleScreenCancel"), {}));
}

void DualviewClient::queueViceCall(const QString& method, const QVariant& arguments) {
    viceQueue_.append({method, arguments});
    // A running timer is not restarted, so a steady stream of calls cannot put delivery off. Three
    // calls within the delay start it once, and one timeout emits all three in order.
    if (viceTimer_.isActive()) return;
    // Both engines share one thread: the display takes its calls a moment
    // later, in order, so that the cashier's side hears each acknowledgement
    // before the display rebuilds, as it would from an engine of its own.
    viceTimer_.start();
}

void DualviewClient::deliverViceCalls() {
    // The queue is emptied before anything is emitted: a call that arrives during the loop goes
    // into a fresh list and starts the timer again, instead of changing the list being walked. The
    // local copy also outlives the client if a slot deletes it.
    const auto calls = std::exchange(viceQueue_, {});
    QPointer<DualviewClient> self(this);
    for (const auto& [method, arguments] : calls) {
        if (!self) return;  // a handler closed the display
        emit viceCall(method, arguments);
    }
}

void DualviewClient::ensureViceChannel() {
    // Repeated calls do nothing. Without a messenger the flag stays false, so the destructor has
    // no sub handler to clear.
    if (viceChannel_ || !messenger_) return;
    viceChannel_ = true;
    messenger_->setHandler(dualview::Side::app, QString::fromLatin1(dualview::kSubChannel),
                           [self = QPointer<DualviewClient>(this)](const dualview::MethodCall& call,
                                                                   const dualview::MethodReply& reply) {
                               // Acknowledged as soon as it is taken; the screen hears of it afterwards.
                               reply.success({});
                               if (!self) return;
                               self->queueViceCall(call.method, call.arguments);
                           });
}

Future<Result<void>> DualviewClient::notifyReady() {
    // Installed before readiness is reported, so that calls sent in answer to it find a handler.
    ensureViceChannel();
    return dropValue(invokeOn(messenger_, dualview::Side::platform, QString::fromLatin1(dualview::kSubChannel),
                              QStringLiteral("__subscreen_ready"), {}));
}

std::shared_ptr<void> DualviewClient::listenStatus(StatusListener listener) {
    if (!messenger_) return {};
    const QString channel = QString::fromLatin1(dualview::kStatusChannel);
    // The handle keeps its own guarded pointer and does not refer to the client, so it may outlive
    // both the client and the messenger.
    QPointer<dualview::Messenger> messenger = messenger_;
    const int id = messenger_->listen(channel, [listener = std::move(listener)](const QVariant& event) {
        if (event.typeId() != QMetaType::QVariantMap) {
            listener(Error::platform(QStringLiteral("SUBSCREEN_BAD_STATUS"), QStringLiteral("status event is not a map")));
            return;
        }
        listener(SubScreenStatus::fromMap(event.toMap()));
    });
    // The handle points at nothing and exists for its deleter, which cancels the listener when the
    // last copy is released. Whoever subscribes must keep it, or the events stop at once.
    return std::shared_ptr<void>(nullptr, [messenger, channel, id](void*) {
        if (messenger) messenger->cancel(channel, id);
    });
}

}  // namespace kelo

#include "moc_dualview_client.cpp"
