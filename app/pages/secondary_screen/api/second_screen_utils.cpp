/*
 * Keeps the cashier's view of the customer display and decides which messages may go to it. Status
 * arrives from the subscription and from the query after each switch; both end in handleStatus,
 * which updates the flags and starts the settings sync when the display turns ready. A shared
 * generation counter rises when the display is switched off, reported not ready or disposed of,
 * and so stops a sync begun earlier. The client and the hooks should be set before initialize,
 * which without a client does nothing and reports success.
 */
#include "pages/secondary_screen/api/second_screen_utils.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSecondScreen, "kelo.secondary_screen")

namespace kelo {

namespace {

bool isPayCodeMessage(const QString& key) {
    return key == QLatin1StringView("settlementPaying") || key == QLatin1StringView("depositPaying");
}

// These two codes only go unlogged; the send still gives false.
bool isSilentFailure(const Error& e) {
    return e.code == QLatin1StringView("SUBSCREEN_NOT_READY") || e.code == QLatin1StringView("SUBSCREEN_CLOSED");
}

QString codeOf(const Error& e) { return e.isPlatform() ? e.code : e.message; }

}  // namespace

SecondScreenUtils::SecondScreenUtils(QObject* parent) : QObject(parent) {}
SecondScreenUtils::~SecondScreenUtils() { dispose(); }

void SecondScreenUtils::setClient(DualviewClient* client) { client_ = client; }
void SecondScreenUtils::setHooks(SecondScreenHooks hooks) { hooks_ = std::move(hooks); }

Future<Result<void>> SecondScreenUtils::initialize(bool switchOn) {
    if (disposed_ || !client_) return Future<Result<void>>::ready(Result<void>());
    const bool repeated = statusSubscription_ != nullptr;
    if (!repeated) {
        QPointer<SecondScreenUtils> self(this);
        statusSubscription_ = client_->listenStatus([self](const Result<SubScreenStatus>& status) {
            if (!self) return;
            // A failed event leaves the flags as they were; only a real status changes them.
            if (!status) {
                qCDebug(lcSecondScreen).noquote() << "Secondary screen status failed: " + status.error().message;
                return;
            }
            self->handleStatus(*status);
        });
    }
    Promise<Result<void>> done;
    setEnabled(switchOn).then(this, [this, done, repeated](const Result<void>& r) {
        const auto finish = [done](const Result<void>& result) {
            // Platform errors end here as success, so a host without the plugin can still start:
            // MISSING_PLUGIN from showing the window is logged and the caller gets an ok result.
            // Other errors are passed on.
            if (!result && result.error().isPlatform()) {
                qCDebug(lcSecondScreen).noquote() << "Secondary screen initialization failed: " + result.error().code;
                return done.resolve(Result<void>());
            }
            done.resolve(result);
        };
        if (!r || !repeated || !available_ || disposed_ || !hooks_.loadSettings) return finish(r);
        hooks_.loadSettings().then(this, finish);
    });
    return done.future();
}

// Works in steps: record the wish, show or cancel the window, then ask for the status, whose own
// enabled value replaces the wish in handleStatus.
Future<Result<void>> SecondScreenUtils::setEnabled(bool on) {
    if (disposed_ || !client_) return Future<Result<void>>::ready(Result<void>());
    const bool previous = enabled_;
    enabled_ = on;
    // Done before the plugin answers, so sends stop at once and a running sync gives up at its
    // next step.
    if (!on) {
        ready_ = false;
        ++generation_;
    }
    Promise<Result<void>> done;
    // Only platform errors are undone. If the display was off and showing it fails, enabled_
    // returns to false and doubleScreenCancel is sent. ready_ stays false until a status reports
    // it again. The caller gets the first error, even when the undoing fails too.
    const auto rollBack = [this, done, previous](const Error& error) {
        if (!error.isPlatform()) return done.resolve(error);
        enabled_ = previous;
        ready_ = false;
        auto again = previous ? client_->doubleScreenShow() : client_->doubleScreenCancel();
        again.then(this, [done, error](const Result<void>& r) {
            if (!r && r.error().isPlatform())
                qCDebug(lcSecondScreen).noquote() << "Secondary screen switch rollback failed: " + r.error().code;
            done.resolve(error);
        });
    };
    (on ? client_->doubleScreenShow() : client_->doubleScreenCancel())
        .then(this, [this, done, rollBack](const Result<void>& shown) {
            if (!shown) return rollBack(shown.error());
            if (disposed_) return done.resolve(Result<void>());
            client_->status().then(this, [this, done, rollBack](const Result<SubScreenStatus>& status) {
                if (!status) return rollBack(status.error());
                handleStatus(*status);
                done.resolve(Result<void>());
            });
        });
    return done.future();
}

void SecondScreenUtils::handleStatus(const SubScreenStatus& status) {
    if (disposed_) return;
    // Both changes are worked out before the flags below are overwritten; afterwards old and new
    // could no longer be compared.
    const bool becameAvailable = !available_ && status.available;
    const bool becameReady = !ready_ && status.ready;
    available_ = status.available;
    ready_ = status.ready;
    enabled_ = status.enabled;
    if (!status.ready) ++generation_;
    // Called for every status, changed or not, while the settings are loaded only when the display
    // turns available.
    if (hooks_.availabilityChanged) hooks_.availabilityChanged(status.available);
    if (becameAvailable && hooks_.loadSettings) {
        hooks_.loadSettings().then(this, [](const Result<void>& r) {
            if (!r) qCDebug(lcSecondScreen).noquote() << "Secondary screen settings failed: " + r.error().message;
        });
    }
    // Comes after the flags are stored, because the sync sends through the gate in
    // sendDataToSecondScreen, which reads them.
    if (becameReady) syncBasicSettings(generation_);
}

// Sends the three updates one after another, each starting once the one before has settled,
// whether or not it was taken; the result is that of the last. Started with generation 4, the
// chain stops with false if a not-ready status has raised the counter to 5 by the time a step
// returns.
Future<bool> SecondScreenUtils::syncBasicSettings(quint64 generation) {
    Promise<bool> done;
    const QVariantMap setting = hooks_.screenSetting ? hooks_.screenSetting() : QVariantMap();
    sendDataToSecondScreen(QStringLiteral("screenSetting"), setting).then(this, [this, done, generation](bool) {
        if (disposed_ || generation != generation_ || !hooks_.syncRuntimeSettings) return done.resolve(false);
        hooks_.syncRuntimeSettings().then(this, [this, done, generation](bool) {
            if (disposed_ || generation != generation_ || !hooks_.syncLocale) return done.resolve(false);
            hooks_.syncLocale().then(this, [done](bool sent) { done.resolve(sent); });
        });
    });
    return done.future();
}

Future<bool> SecondScreenUtils::sendDataToSecondScreen(const QString& key, const QVariantMap& value,
                                                       std::optional<bool> hiddenCode) {
    if (link_) link_(key, value);
    // A message refused here is dropped, not queued; the basic settings reach the display later
    // through the sync when it becomes ready.
    if (disposed_ || !client_ || !available_ || !enabled_ || !ready_) return Future<bool>::ready(false);
    if (hooks_.switchedOn && !hooks_.switchedOn()) return Future<bool>::ready(false);
    // An explicit argument overrides the hook, and with neither the code counts as shown. With the
    // hook true, "depositPaying" is held back, but passing false for hiddenCode lets it through.
    const bool hidden = hiddenCode ? *hiddenCode : (hooks_.payCodeHidden && hooks_.payCodeHidden());
    if (hidden && isPayCodeMessage(key)) return Future<bool>::ready(false);
    const QVariantMap message{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
    return client_->sendMsgToViceScreen(message).map([](const Result<void>& sent) {
        if (!sent && !isSilentFailure(sent.error()))
            qCDebug(lcSecondScreen).noquote() << "Secondary screen send failed: " + codeOf(sent.error());
        return sent.ok();
    });
}

// May be called more than once, and the destructor calls it too. Releasing the subscription ends
// the status events, and the raised generation stops a running sync. The display window is not
// closed here.
void SecondScreenUtils::dispose() {
    if (disposed_) return;
    disposed_ = true;
    ++generation_;
    statusSubscription_.reset();
}

}  // namespace kelo

#include "moc_second_screen_utils.cpp"
