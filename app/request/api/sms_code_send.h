#pragma once
// Sending SMS verification codes and the 60-second resend countdowns, after
// the cashier solved a picture captcha (its id and answer go with the send).
//
//   KeloSmsCodeSend: the sign-in page's send-code link; its text goes to
//   onTextChanged ("获取验证码", "请稍后...", "60s 后重新发送" ... "重新发送").
//   VerificationCodeTimer: the add-member form's button; onStateChanged gets
//   the text and whether the button is usable ("60s", false ... "获取验证码", true).
//
// Countdowns tick once a second on a CountdownTicker; tests pass a ticker
// they drive by hand.
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kelo {

struct SmsCodeSendParams {
    QString mobile;
    qint64 scene = 1;  // the SMS scene of the sign-in input
    QString captchaId;
    QString captchaCode;
};

// POST "api/user/v1/send-message" {"mobile", "scene", "captchaId", "captchaCode"}.
Future<ApiOutcome<BaseApiModel>> smsCodeSendApi(const SmsCodeSendParams& params);

// The mobile numbers an SMS can go to: 11 digits, "1" then not "0".
bool isSmsMobile(const QString& mobile);

// Calls onTick once a second from start() until stop().
class CountdownTicker {
public:
    virtual ~CountdownTicker() = default;
    virtual void start(std::function<void()> onTick) = 0;  // (re)starts
    virtual void stop() = 0;
};
using CountdownTickerFactory = std::function<std::unique_ptr<CountdownTicker>()>;
// A QTimer that ticks every second.
std::unique_ptr<CountdownTicker> makeSecondTicker();

class KeloSmsCodeSend : public QObject {
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 60;

    explicit KeloSmsCodeSend(std::function<void(const QString&)> onTextChanged, qint64 scene = 1,
                             CountdownTickerFactory ticker = {}, QObject* parent = nullptr);
    ~KeloSmsCodeSend() override;

    // How a send ended: taken (the countdown runs), refused, or not answered
    // (a code may be on its way: the cashier is told so, and Resend is offered).
    enum class Sent { taken, refused, unknown };
    // Sends the code. While `sending()` the link is pale and ignores taps (the caller checks).
    Future<Sent> smsCodeSend(const QString& mobile, const QString& captchaId, const QString& captchaCode);

    const QString& text() const { return text_; }
    int countdown() const { return countdown_; }
    bool sending() const { return sending_; }
    qint64 scene() const { return scene_; }

private:
    // Where the sender stands; its text is drawn from it in the current
    // language, so a language switch redraws the link in the new one.
    enum class Phase { first, waiting, counting, resend };
    void show(Phase phase);
    QString phaseText() const;
    void tick();

    std::function<void(const QString&)> onTextChanged_;
    qint64 scene_;
    CountdownTickerFactory tickerFactory_;
    std::unique_ptr<CountdownTicker> timer_;
    Phase phase_ = Phase::first;
    QString text_;
    int countdown_ = kCountdownSeconds;
    bool sending_ = false;
};

// Sends the member-registration code (the member area's CustomerApi.memberRegisterVerifyCodeSend).
using VerifyCodeSender = std::function<Future<Result<BaseApiModel>>(const QString& mobile, const QString& captchaId,
                                                                    const QString& captchaCode)>;

class VerificationCodeTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int totalSeconds = 60;

    VerificationCodeTimer(std::function<void(const QString& text, bool enabled)> onStateChanged, VerifyCodeSender send,
                          CountdownTickerFactory ticker = {}, QObject* parent = nullptr);
    ~VerificationCodeTimer() override;

    // False without a request when a countdown runs or the mobile is not one
    // an SMS can go to. Otherwise sends: true when the code went out, false
    // when the back-end refused it, and true after a failed call too, so
    // that the form closes its captcha dialog; each with its toast.
    Future<bool> sendVerificationCode(const QString& mobile, const QString& captchaId, const QString& captchaCode);
    // Ends any countdown; the button is usable again.
    void reset();
    // Starts the countdown unless one runs.
    void startCountdown();

    bool canSend() const { return canSend_; }
    int countdown() const { return countdown_; }

private:
    void stopTimer();
    void tick();

    std::function<void(const QString&, bool)> onStateChanged_;
    VerifyCodeSender send_;
    CountdownTickerFactory tickerFactory_;
    std::unique_ptr<CountdownTicker> timer_;
    int countdown_ = totalSeconds;
    bool canSend_ = true;
};

}  // namespace kelo
