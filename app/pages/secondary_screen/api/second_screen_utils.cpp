#include "pages/secondary_screen/api/second_screen_utils.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSecondScreen, "kelo.secondary_screen")

namespace kelo {

namespace {

bool isPayCodeMessage(const QString& key) {
    return key == QLatin1StringView("settlementPaying") || key == QLatin1StringView("depositPaying");
}

bool isExpectedSendFailure(const QString& message) {
    return message.contains(QLatin1StringView("SUBSCREEN_NOT_READY")) ||
           message.contains(QLatin1StringView("SUBSCREEN_CLOSED"));
}

}  // namespace

SecondScreenUtils::SecondScreenUtils(QObject* parent) : QObject(parent) {}

void SecondScreenUtils::setLink(StatusQuery status, MessageSender send) {
    status_ = std::move(status);
    send_ = std::move(send);
}

void SecondScreenUtils::setAvailabilityListener(std::function<void(bool)> listener) {
    availability_ = std::move(listener);
}

void SecondScreenUtils::setPayCodeHiddenByDefault(std::function<bool()> hidden) { payCodeHidden_ = std::move(hidden); }

void SecondScreenUtils::initialize(bool enabled) {
    enabled_ = enabled;
    if (!status_) return;
    status_().then(this, [this](const Result<ViceScreenStatus>& status) {
        if (!status) {
            qCDebug(lcSecondScreen).noquote() << "no customer display:" << status.error().message;
            return;
        }
        if (status->available && availability_) availability_(true);
    });
}

Future<bool> SecondScreenUtils::sendDataToSecondScreen(const QString& key, const QVariantMap& value,
                                                       std::optional<bool> hiddenCode) {
    if (!enabled_ || !status_ || !send_) return Future<bool>::ready(false);
    const bool hidden = hiddenCode ? *hiddenCode : (payCodeHidden_ && payCodeHidden_());
    if (hidden && isPayCodeMessage(key)) return Future<bool>::ready(false);
    Promise<bool> done;
    const QVariantMap message{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
    status_().then(this, [this, done, message, key](const Result<ViceScreenStatus>& status) {
        if (!status || !status->available || !status->enabled || !status->ready) {
            done.resolve(false);
            return;
        }
        send_(message).then(this, [done, key](const Result<void>& sent) {
            if (!sent && !isExpectedSendFailure(sent.error().message))
                qCWarning(lcSecondScreen).noquote() << "customer display message" << key << "failed:" << sent.error().message;
            done.resolve(sent.ok());
        });
    });
    return done.future();
}

}  // namespace kelo
