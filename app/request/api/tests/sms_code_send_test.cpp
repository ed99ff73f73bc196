// The SMS code senders and their countdowns, on a ticker the test drives.
#include "api_test_support.h"
#include "i18n/locale_settings.h"
#include "request/api/sms_code_send.h"

using namespace kelo;
using kelo::fixture::FixtureAction;

namespace sms_code_send_test {

// Ticks when the test says so.
class ManualTicker : public CountdownTicker {
public:
    // Nothing ticks here; the first tick comes from advance().
    void start(std::function<void()> onTick) override {
        tick_ = std::move(onTick);
        running = true;
        ++starts;
    }
    // Leaves `tick_` in place, since the callback may stop the ticker while it is itself running.
    void stop() override { running = false; }
    void advance(int seconds) {
        // `running` is checked before every tick, so a callback that stops the ticker ends the
        // loop early, and advancing a ticker that was never started calls nothing.
        for (int i = 0; i < seconds && running; ++i) tick_();
    }
    bool running = false;
    int starts = 0;

private:
    std::function<void()> tick_;
};

// Gives each sender under test a ManualTicker through factory() and keeps a pointer to it, so the
// test can move time forward by hand.
class SmsCodeTest : public test::ApiTest {
protected:
    CountdownTickerFactory factory() {
        return [this] {
            auto t = std::make_unique<ManualTicker>();
            // The sender's side owns the ticker; this pointer only observes it and must not be
            // used once that owner is gone.
            ticker = t.get();
            return t;
        };
    }
    // The message is the same for every code, so the code alone decides how a send ends.
    void answer(qint64 code) {
        backend.addRule({.method = "POST", .path = QStringLiteral("api/user/v1/send-message"),
                         .body = Json::object({{"code", code}, {"msg", "发送太频繁"}})});
    }

    ManualTicker* ticker = nullptr;
};

// The link is drawn in the language that is current, whenever it changes:
// a sender made in Chinese reads English after the switch, in every phase.
TEST_F(SmsCodeTest, a_language_switch_redraws_the_text_in_the_new_language) {
    answer(0);
    // Declared before the sender, whose callback writes to it by reference, so it is destroyed
    // after the sender.
    QStringList texts;
    KeloSmsCodeSend sender([&](const QString& t) { texts << t; }, 1, factory());
    // No send has happened yet: the switch alone must call the callback, which `texts.last()`
    // shows.
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(sender.text(), u"Send Code");
    EXPECT_EQ(texts.last(), u"Send Code");
    EXPECT_EQ(await(sender.smsCodeSend(QStringLiteral("13800138000"), QStringLiteral("c"), QStringLiteral("k"))),
              KeloSmsCodeSend::Sent::taken);
    // Three ticks from 60 leave 57.
    ticker->advance(3);
    EXPECT_EQ(sender.text(), u"Resend in 57s");
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(sender.text(), u"57s 后重新发送");
    // The remaining 57 ticks end the countdown. From here the idle text is "Resend", no longer
    // "Send Code", because a code has been sent.
    ticker->advance(57);
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(sender.text(), u"Resend");
    // LocaleSettings is a shared instance; this switch leaves it in zh, the language the other
    // tests here expect.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(texts.last(), u"重新发送");
}

TEST_F(SmsCodeTest, a_sent_code_counts_down_sixty_seconds) {
    answer(0);
    QStringList texts;
    KeloSmsCodeSend sender([&](const QString& t) { texts << t; }, 3, factory());
    EXPECT_EQ(sender.text(), u"获取验证码");
    EXPECT_FALSE(sender.sending());

    EXPECT_EQ(await(sender.smsCodeSend(QStringLiteral("13800138000"), QStringLiteral("cap-1"), QStringLiteral("7k3d"))),
              KeloSmsCodeSend::Sent::taken);
    const auto& sent = backend.requests().last();
    EXPECT_EQ(sent.path, u"/api/user/v1/send-message");
    // Compared as bytes, so the order of the keys counts too. The scene 3 is the second
    // constructor argument.
    EXPECT_EQ(sent.body, QByteArray(R"({"mobile":"13800138000","scene":3,"captchaId":"cap-1","captchaCode":"7k3d"})"));
    // "60s" is drawn as soon as the answer is taken, without waiting for a tick.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("请稍后..."), QStringLiteral("60s 后重新发送")}));
    EXPECT_TRUE(sender.sending());

    ticker->advance(1);
    EXPECT_EQ(sender.text(), u"59s 后重新发送");
    // 1 + 58 = 59 ticks so far, which leaves one second, and the sender still counts as sending.
    ticker->advance(58);
    EXPECT_EQ(sender.text(), u"1s 后重新发送");
    EXPECT_TRUE(sender.sending());
    ticker->advance(1);
    // The sixtieth tick draws two texts: the zero first, then the resend link.
    EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{QStringLiteral("0s 后重新发送"), QStringLiteral("重新发送")}));
    EXPECT_FALSE(sender.sending());
    // The counter is back at its starting value once the countdown ends, not left at 0.
    EXPECT_EQ(sender.countdown(), 60);
    EXPECT_FALSE(ticker->running);

    // The next send counts from 60 again on the same timer.
    EXPECT_EQ(await(sender.smsCodeSend(QStringLiteral("13800138000"), QStringLiteral("cap-2"), QStringLiteral("x"))),
              KeloSmsCodeSend::Sent::taken);
    EXPECT_EQ(sender.text(), u"60s 后重新发送");
    // Two starts on one ticker show it was reused: a second call of the factory would have pointed
    // `ticker` at a new object with a count of 1.
    EXPECT_EQ(ticker->starts, 2);
}

TEST_F(SmsCodeTest, a_refused_or_failed_send_offers_resend_at_once) {
    for (bool transportFails : {false, true}) {
        // Drops the refusal rule of the first round, so that the second round meets only the
        // dropped connection.
        backend.clearRules();
        if (transportFails) backend.addRule({.path = QStringLiteral("api/user/v1/send-message"), .action = FixtureAction::Drop});
        else answer(100211);
        QStringList texts;
        // The factory sets this pointer, so finding it still null at the end of the round shows
        // that no ticker was even created.
        ticker = nullptr;
        KeloSmsCodeSend sender([&](const QString& t) { texts << t; }, 1, factory());
        // Refused, or not answered (a code may be on its way): no countdown either way.
        EXPECT_EQ(await(sender.smsCodeSend(QStringLiteral("13800138000"), QStringLiteral("c"), QStringLiteral("d"))),
                  transportFails ? KeloSmsCodeSend::Sent::unknown : KeloSmsCodeSend::Sent::refused);
        EXPECT_EQ(texts, (QStringList{QStringLiteral("请稍后..."), QStringLiteral("重新发送")})) << transportFails;
        EXPECT_FALSE(sender.sending());
        EXPECT_EQ(sender.countdown(), 60);
        EXPECT_EQ(ticker, nullptr);  // no countdown was started
    }
}

TEST_F(SmsCodeTest, the_mobile_pattern_of_sms_sends) {
    // Eleven digits, the first a 1 and the second not 0; 12345678901 passes, so the second digit
    // may be 2.
    for (const char* good : {"12345678901", "13800138000", "19999999999"})
        EXPECT_TRUE(isSmsMobile(QString::fromLatin1(good))) << good;
    // Covers a second digit of 0, ten and twelve digits, a wrong first digit, a letter, empty
    // text, outer white space and full-width digits. The trailing newline matters because `$` in a
    // Perl-style pattern also matches just before one.
    for (const char* bad : {"10345678901", "1380013800", "138001380001", "23800138000", "1380013800a", "",
                            " 13800138000", "13800138000\n", "１３８００１３８０００"})
        EXPECT_FALSE(isSmsMobile(QString::fromUtf8(bad))) << bad;
}

// Replaces the HTTP send with a stub, so these tests see only the timer's own rules: when it calls
// the sender, what it toasts and which button states it reports.
class VerificationCodeTimerTest : public SmsCodeTest {
protected:
    // A sender that answers with `next` and counts its calls.
    VerifyCodeSender sender() {
        // Captures the fixture, so `next` is read at each call and a test may change it after
        // building the timer.
        return [this](const QString& mobile, const QString&, const QString&) {
            ++calls;
            lastMobile = mobile;
            return Future<Result<BaseApiModel>>::ready(next);
        };
    }
    Result<BaseApiModel> next = BaseApiModel{0, QStringLiteral("ok")};
    int calls = 0;
    QString lastMobile;
    // Every state reported: the button's text and whether it can be pressed.
    QList<std::pair<QString, bool>> states;
    std::function<void(const QString&, bool)> record = [this](const QString& t, bool e) { states.append({t, e}); };
};

TEST_F(VerificationCodeTimerTest, sends_only_valid_mobiles_and_not_during_a_countdown) {
    VerificationCodeTimer timer(record, sender(), factory());
    // The second digit is 0, so the number is turned away before the sender is called.
    EXPECT_FALSE(await(timer.sendVerificationCode(QStringLiteral("10345678901"), {}, {})));
    EXPECT_EQ(calls, 0);

    EXPECT_TRUE(await(timer.sendVerificationCode(QStringLiteral("12345678901"), QStringLiteral("c"), QStringLiteral("d"))));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastMobile, u"12345678901");
    EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("验证码已发送")});
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last(), std::make_pair(QStringLiteral("60s"), false));
    EXPECT_FALSE(timer.canSend());

    // The number is valid this time; the running countdown alone blocks the send.
    EXPECT_FALSE(await(timer.sendVerificationCode(QStringLiteral("12345678901"), {}, {})));
    EXPECT_EQ(calls, 1);

    ticker->advance(1);
    EXPECT_EQ(states.last(), std::make_pair(QStringLiteral("59s"), false));
    ticker->advance(58);
    EXPECT_EQ(states.last(), std::make_pair(QStringLiteral("1s"), false));
    // Unlike KeloSmsCodeSend, this timer shows no "0s": the last tick goes straight to the usable
    // button.
    ticker->advance(1);
    EXPECT_EQ(states.last(), std::make_pair(QStringLiteral("获取验证码"), true));
    EXPECT_TRUE(timer.canSend());
    EXPECT_FALSE(ticker->running);
    // 60 countdown texts plus the final one make 61, so the two rejected calls reported no state.
    EXPECT_EQ(states.size(), 61);  // "60s" ... "1s", then the usable button
}

TEST_F(VerificationCodeTimerTest, refusals_and_failures_reset_the_button) {
    VerificationCodeTimer timer(record, sender(), factory());
    // A non-zero code is a refusal: the call gives false and the back-end's own message is
    // toasted.
    next = BaseApiModel{2001, QStringLiteral("手机号已注册")};
    EXPECT_FALSE(await(timer.sendVerificationCode(QStringLiteral("13800138000"), {}, {})));
    EXPECT_EQ(nav.toasts.last(), u"手机号已注册");
    EXPECT_EQ(states.last(), std::make_pair(QStringLiteral("获取验证码"), true));
    EXPECT_TRUE(timer.canSend());

    // A call that fails still reports true, so the form closes its captcha.
    next = Error::type(QStringLiteral("BaseApiModel: no answer"));
    EXPECT_TRUE(await(timer.sendVerificationCode(QStringLiteral("13800138000"), {}, {})));
    EXPECT_EQ(nav.toasts.last(), u"发送失败，请重试");
    EXPECT_TRUE(timer.canSend());
    // Still null after both sends, so neither the refusal nor the failure created a ticker.
    EXPECT_EQ(ticker, nullptr);

    // reset() ends a running countdown.
    timer.startCountdown();
    ticker->advance(5);
    EXPECT_EQ(timer.countdown(), 55);
    timer.reset();
    EXPECT_FALSE(ticker->running);
    EXPECT_EQ(timer.countdown(), 60);
    EXPECT_EQ(states.last(), std::make_pair(QStringLiteral("获取验证码"), true));
}

}  // namespace sms_code_send_test
