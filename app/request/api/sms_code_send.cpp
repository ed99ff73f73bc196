/*
 * Sends SMS codes and runs the countdowns that hold back the next send. Both classes follow one
 * path: a send goes out, its answer either starts a ticker or offers another try, and each tick
 * lowers countdown_ and reports a new text through the owner's callback. KeloSmsCodeSend posts the
 * request itself and works from a phase, while VerificationCodeTimer is handed its sender and
 * works from canSend_. Each makes its ticker at the first countdown and reuses it afterwards.
 */
#include "request/api/sms_code_send.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "request/api_call.h"
#include "request/kelo_http_manager.h"
#include "request/store_change.h"
#include "router/navigator.h"

#include <QRegularExpression>
#include <QTimer>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const StoreChange kSmsCodeSend{KeloHttpMethod::post, u"api/user/v1/send-message"_s, Settle::safeToResend,
                               u"it sends one more code; the newest one is the one that signs in"_s};

}  // namespace

Future<ApiOutcome<BaseApiModel>> smsCodeSendApi(const SmsCodeSendParams& params) {
    const Json data = Json::object({{"mobile", params.mobile},
                                    {"scene", params.scene},
                                    {"captchaId", params.captchaId},
                                    {"captchaCode", params.captchaCode}});
    return apiChange<BaseApiModel>(kSmsCodeSend, data);
}

// No trimming is done: a space, a dash or a country prefix makes the number fail.
bool isSmsMobile(const QString& mobile) {
    // Anchored as a whole: "$" alone would also accept a trailing line break.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("1[1-9]\\d{9}")));
    return pattern.match(mobile).hasMatch();
}

namespace {

class SecondTicker : public CountdownTicker {
public:
    SecondTicker() { timer_.setInterval(1000); }
    void start(std::function<void()> onTick) override {
        // A restart must drop the earlier callback first; with both connected, each timeout would
        // take two off the countdown.
        timer_.disconnect();
        QObject::connect(&timer_, &QTimer::timeout, [fn = std::move(onTick)] { fn(); });
        timer_.start();
    }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

void toast(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showToast(text, 2000);
}

std::unique_ptr<CountdownTicker> newTicker(const CountdownTickerFactory& factory) {
    return factory ? factory() : makeSecondTicker();
}

}  // namespace

std::unique_ptr<CountdownTicker> makeSecondTicker() {
    return std::make_unique<SecondTicker>();
}

// --- KeloSmsCodeSend ---------------------------------------------------------

KeloSmsCodeSend::KeloSmsCodeSend(std::function<void(const QString&)> onTextChanged, qint64 scene,
                                 CountdownTickerFactory ticker, QObject* parent)
    : QObject(parent),
      onTextChanged_(std::move(onTextChanged)),
      scene_(scene),
      tickerFactory_(std::move(ticker)),
      text_(phaseText()) {
    // A language switch replays the current phase, so a running countdown keeps its number. The
    // constructor fills text_ without calling onTextChanged_, so an owner gets the first label
    // from text().
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, [this] { show(phase_); });
}

KeloSmsCodeSend::~KeloSmsCodeSend() = default;

QString KeloSmsCodeSend::phaseText() const {
    switch (phase_) {
    case Phase::first: return t().account.login.getCode;
    case Phase::waiting: return t().common.pleaseWait;
    case Phase::counting: return t().common.resendIn(countdown_);
    case Phase::resend: return t().common.resend;
    }
    return {};
}

void KeloSmsCodeSend::show(Phase phase) {
    // The phase is stored first because phaseText() reads it.
    phase_ = phase;
    text_ = phaseText();
    if (onTextChanged_) onTextChanged_(text_);
}

Future<KeloSmsCodeSend::Sent> KeloSmsCodeSend::smsCodeSend(const QString& mobile, const QString& captchaId,
                                                           const QString& captchaCode) {
    show(Phase::waiting);
    // Stays true through the request and the whole countdown; a failed send or the last tick
    // clears it.
    sending_ = true;
    Promise<Sent> done;
    smsCodeSendApi({mobile, scene_, captchaId, captchaCode}).then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        // Not answered: a code may be on its way. The cashier is told so, and
        // may ask again (a second code does no harm).
        if (r.unknown()) toast(t().account.login.codeSendUnknown);
        // Refused and unanswered sends alike skip the countdown, so Resend is offered at once; the
        // toast above and the resolved value tell them apart.
        if (!r.taken()) {
            show(Phase::resend);
            sending_ = false;
            done.resolve(r.unknown() ? Sent::unknown : Sent::refused);
            return;
        }
        show(Phase::counting);
        if (!timer_) timer_ = newTicker(tickerFactory_);
        timer_->start([this] { tick(); });  // restarts a running one
        done.resolve(Sent::taken);
    });
    return done.future();
}

// The lowered number is shown before the end is checked, so the last tick reports 0 and then
// Resend. From 60 that takes 60 ticks, after which countdown_ goes back to 60 for the next send.
void KeloSmsCodeSend::tick() {
    --countdown_;
    show(Phase::counting);
    if (countdown_ < 1) {
        timer_->stop();
        show(Phase::resend);
        countdown_ = kCountdownSeconds;
        sending_ = false;
    }
}

// --- VerificationCodeTimer ---------------------------------------------------

VerificationCodeTimer::VerificationCodeTimer(std::function<void(const QString&, bool)> onStateChanged,
                                             VerifyCodeSender send, CountdownTickerFactory ticker, QObject* parent)
    : QObject(parent),
      onStateChanged_(std::move(onStateChanged)),
      send_(std::move(send)),
      tickerFactory_(std::move(ticker)) {}

VerificationCodeTimer::~VerificationCodeTimer() = default;

Future<bool> VerificationCodeTimer::sendVerificationCode(const QString& mobile, const QString& captchaId,
                                                         const QString& captchaCode) {
    // A missing sender is turned down like a running countdown or a bad number, with no request
    // and no toast.
    if (!canSend_ || !isSmsMobile(mobile) || !send_) return Future<bool>::ready(false);
    Promise<bool> done;
    send_(mobile, captchaId, captchaCode).then(this, [this, done](const Result<BaseApiModel>& r) {
        if (!r) {
            reset();
            toast(t().feedback.sendFailedRetry);
            done.resolve(true);
        } else if (r->code != 0) {
            reset();
            toast(r->msg);
            done.resolve(false);
        } else {
            startCountdown();
            toast(t().feedback.verifyCodeSent);
            done.resolve(true);
        }
    });
    return done.future();
}

void VerificationCodeTimer::startCountdown() {
    // A call during a countdown leaves it running; it does not go back to 60.
    if (!canSend_) return;
    canSend_ = false;
    countdown_ = totalSeconds;
    if (onStateChanged_) onStateChanged_(QString::number(countdown_) + u's', false);
    if (!timer_) timer_ = newTicker(tickerFactory_);
    timer_->start([this] { tick(); });
}

void VerificationCodeTimer::tick() {
    --countdown_;
    // Unlike KeloSmsCodeSend::tick(), zero is not shown: 2 becomes "1s", and the next tick goes
    // straight to the get-code text. countdown_ then stays 0 until startCountdown() or reset()
    // refills it.
    if (countdown_ > 0) {
        if (onStateChanged_) onStateChanged_(QString::number(countdown_) + u's', false);
        return;
    }
    stopTimer();
    // Set before the callback, so an owner that asks canSend() there gets true.
    canSend_ = true;
    if (onStateChanged_) onStateChanged_(t().account.login.getCode, true);
}

// Reports the enabled state even when no countdown was running, so the callback must cope with a
// repeat.
void VerificationCodeTimer::reset() {
    stopTimer();
    canSend_ = true;
    countdown_ = totalSeconds;
    if (onStateChanged_) onStateChanged_(t().account.login.getCode, true);
}

void VerificationCodeTimer::stopTimer() {
    // Stopped, not destroyed: this may run inside the ticker's own tick.
    if (timer_) timer_->stop();
}

}  // namespace kelo

#include "moc_sms_code_send.cpp"
