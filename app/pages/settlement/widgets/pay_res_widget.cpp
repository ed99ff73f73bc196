/*
 * Shows how a payment ended and decides what leaving the view does. The constructor picks the
 * widgets from the status in the spec, which stays the same for the view's life, and retranslate
 * fills in their texts. A tap on the left button goes by status and source to a plain exit, to a
 * confirmed cancel while the payment is loading, or to cancelling the order after a failure. The
 * two cancelling paths run through several asynchronous steps, hold busy_ meanwhile, and end by
 * closing the surrounding dialog with a PayStatus.
 */
#include "pages/settlement/widgets/pay_res_widget.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kResButtonHeight = 44;
constexpr int kResPicture = 120;

// A status without a case of its own reads as failed, so a timeout has the failed title;
// resDescription falls back in the same way.
QString resTitle(PayStatus status) {
    const auto& s = t().settlement.payDialog.status;
    switch (status) {
    case PayStatus::loading: return s.loading;
    case PayStatus::succeed: return s.succeed;
    case PayStatus::cancel: return s.cancel;
    default: return s.failed;
    }
}

QString resDescription(PayStatus status) {
    const auto& d = t().settlement.payDialog.desc;
    switch (status) {
    case PayStatus::loading: return d.loading;
    case PayStatus::succeed: return d.succeed;
    case PayStatus::cancel: return d.cancel;
    default: return d.failed;
    }
}

}  // namespace

// Cancel has no picture of its own and shares the failed one, as a timeout does.
QString payStatusPicture(PayStatus status) {
    switch (status) {
    case PayStatus::loading: return QStringLiteral("assets/images/settlement/cash_loading.png");
    case PayStatus::succeed: return QStringLiteral("assets/images/settlement/cash_success.png");
    default: return QStringLiteral("assets/images/settlement/cash_failed.png");
    }
}

// The Meituan lines are read from the member env_, because the parameter has been moved from by
// then; this relies on env_ being declared before meituanLines_. They are taken once, so the
// texts, questions and removals below all work on the same list.
PayResWidget::PayResWidget(PayDialogEnv env, PayResSpec spec, QWidget* parent)
    : QWidget(parent), env_(std::move(env)), spec_(std::move(spec)), meituanLines_(env_.meituanLines()) {
    const PayStatus status = spec_.payStatus;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 20);
    column->setSpacing(8);
    title_ = keloLabel(QString(), 18, 600, KeloColor::text, nullptr);
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    amount_ = keloLabel(QString(), 28, 600, KeloColor::text, nullptr);
    amount_->setAlignment(Qt::AlignCenter);
    column->addWidget(amount_);
    message_ = keloLabel(spec_.payMsg.value_or(QString()), 14, 400, KeloColor::message, nullptr);
    // Without this QLabel would guess the format and could render tags inside the message as
    // markup.
    message_->setTextFormat(Qt::PlainText);  // the back-end's message
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    column->addWidget(message_);
    // Only a timeout shows this line. For a failed order the same matter is put as a question in
    // leaveAfterFailure. The pointer stays null otherwise, which showsMeituanLine reports and
    // retranslate checks.
    if (!meituanLines_.isEmpty() && status == PayStatus::timeout) {
        meituanLine_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, nullptr);
        meituanLine_->setAlignment(Qt::AlignCenter);
        meituanLine_->setWordWrap(true);
        column->addWidget(meituanLine_);
    }
    // This stretch and the equal one after the picture share the spare height, keeping the picture
    // midway between message and description.
    column->addStretch(1);
    column->addWidget(new KeloImage({.thumb = payStatusPicture(status), .width = qreal(kResPicture),
                                     .height = qreal(kResPicture), .fit = KeloBoxFit::contain, .exactSize = true}),
                      0, Qt::AlignHCenter);
    column->addStretch(1);
    description_ = keloLabel(QString(), 14, 400, KeloColor::message, nullptr);
    description_->setAlignment(Qt::AlignCenter);
    description_->setWordWrap(true);
    column->addWidget(description_);
    column->addSpacing(12);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // The view fills its frame less the frame's side margins; one button or two halves.
    const int rowWidth = PayResDialog::dialogWidth - 40;
    // The 12 is the row's spacing. With a dialog width of 480 the row has 440, so a failed payment
    // gets two buttons of (440 - 12) / 2 = 214 and any other status one of 440.
    const int width = status == PayStatus::failed ? (rowWidth - 12) / 2 : rowWidth;
    left_ = new KeloButton({.type = KeloButtonType::outline, .size = {width, kResButtonHeight}, .fontSize = 16});
    row->addWidget(left_, 1);
    connect(left_, &KeloButton::tapped, this, &PayResWidget::leftTapped);
    if (status == PayStatus::failed) {
        retry_ = new KeloButton({.type = KeloButtonType::primary, .size = {width, kResButtonHeight}, .fontSize = 16});
        row->addWidget(retry_, 1);
        // With a handler the opener decides what happens and this view closes nothing itself; the
        // QR dialog uses that to put its code view back.
        connect(retry_, &KeloButton::tapped, this, [this] {
            if (spec_.onPayAgain)
                spec_.onPayAgain();
            else
                KeloNavigator::pop(this, payStatusResult(PayStatus::again));
        });
    }
    column->addLayout(row);
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

// Sets every text except the message, which is the opener's and is not translated.
void PayResWidget::retranslate() {
    const auto& tr = t().settlement.payDialog;
    const PayStatus status = spec_.payStatus;
    title_->setText(resTitle(status));
    amount_->setText(payAmountText(this, spec_.payPrice));
    description_->setText(resDescription(status));
    if (meituanLine_) meituanLine_->setText(tr.needReverifyMeituan);
    // An absent source compares unequal to order, so a failure then offers "back" and not "cancel
    // payment". That matches leftTapped, which cancels the order only for an order source.
    const bool order = spec_.source == PaySource::order;
    switch (status) {
    case PayStatus::loading: left_->setText(tr.cancelPayment); break;
    case PayStatus::failed: left_->setText(order ? tr.cancelPayment : tr.back); break;
    case PayStatus::timeout: left_->setText(tr.gotIt); break;
    default: left_->setText(tr.back); break;
    }
    if (retry_) retry_->setText(tr.payAgain);
}

QString PayResWidget::title() const { return title_->text(); }
QString PayResWidget::description() const { return description_->text(); }
QString PayResWidget::message() const { return message_->text(); }

// busy_ drops further taps while a question is open or a cancel is running, so neither is started
// twice. Success, cancel, and a failure or timeout outside an order go straight to exit.
void PayResWidget::leftTapped() {
    if (busy_) return;
    const PayStatus status = spec_.payStatus;
    if (status == PayStatus::loading) {
        cancelWhileLoading();
        return;
    }
    if ((status == PayStatus::failed || status == PayStatus::timeout) && spec_.source == PaySource::order) {
        leaveAfterFailure();
        return;
    }
    exit(status);
}

// Asks first, and only result 1 goes on; any other answer frees the button again. For an order
// with Meituan lines the sequence is removal, verification reset, order cancel, then closing with
// failed. Without them the order is cancelled at once and the dialog closes with cancel.
void PayResWidget::cancelWhileLoading() {
    const auto& tr = t().settlement.payDialog;
    QStringList lines{tr.waitCustomerPay};
    if (!meituanLines_.isEmpty()) lines << tr.cancelNeedReverifyMeituan;
    auto* alert = new KeloAlertCustom({.height = 200,
                                       .titleKey = {QStringLiteral("settlement.payDialog.orderNotFinished")},
                                       .cancelKey = {QStringLiteral("settlement.payDialog.waitPay")},
                                       .confirmKey = {QStringLiteral("settlement.payDialog.confirmCancel")}});
    alert->setContentWidget(payAlertLines(lines, {false, true}));
    busy_ = true;
    KeloNavigator::showDialog(this, alert).then(this, [this](const QVariant& r) {
        if (toDialogResult(r) != 1) {
            busy_ = false;
            return;
        }
        const bool meituan = spec_.source == PaySource::order && !meituanLines_.isEmpty();
        auto cancel = [this, meituan] {
            if (meituan) env_.meituanVerifyReset();
            env_.orderCancel().then(this, [this, meituan](bool) {
                busy_ = false;
                KeloNavigator::pop(this, payStatusResult(meituan ? PayStatus::failed : PayStatus::cancel));
            });
        };
        if (!meituan) {
            cancel();
            return;
        }
        // The cancel lambda is captured by value, since this callback's locals may be gone when
        // the removal answers.
        env_.removeMeituanLines(meituanLines_, true).then(this, [cancel](bool) { cancel(); });
    });
}

// Runs for a failed or timed-out order. Meituan lines are removed before the order is cancelled,
// and the view closes with its own status once the cancel has answered.
void PayResWidget::leaveAfterFailure() {
    const PayStatus status = spec_.payStatus;
    busy_ = true;
    auto proceed = [this, status] {
        auto cancel = [this, status] {
            if (!meituanLines_.isEmpty()) env_.meituanVerifyReset();
            env_.orderCancel().then(this, [this, status](bool) {
                busy_ = false;
                exit(status);
            });
        };
        if (meituanLines_.isEmpty()) {
            cancel();
            return;
        }
        env_.removeMeituanLines(meituanLines_, true).then(this, [cancel](bool) { cancel(); });
    };
    // Only a failed payment with Meituan lines is asked about; a timeout goes on directly, its
    // view having shown the Meituan line already.
    if (meituanLines_.isEmpty() || status != PayStatus::failed) {
        proceed();
        return;
    }
    askMeituanCancel(this, t().settlement.payDialog.cancelNeedReverifyMeituan).then(this, [this, proceed](bool yes) {
        if (!yes) {
            busy_ = false;
            return;
        }
        proceed();
    });
}

// An absent situation counts as normalPay. So a success without one closes the dialog with
// succeed, while a quickPay success is handed to env_.closeUp. Every other status closes the
// dialog, whatever the situation.
void PayResWidget::exit(PayStatus status) {
    const PaySituation situation = spec_.situation.value_or(PaySituation::normalPay);
    if (status == PayStatus::succeed && env_.cashSettings().payOKAutoBack) return;  // the auto-return closes up
    if (status != PayStatus::succeed || situation != PaySituation::quickPay) {
        KeloNavigator::pop(this, payStatusResult(status));
        return;
    }
    env_.closeUp(status, situation);
}

PayResDialog::PayResDialog(PayDialogEnv env, double payPrice, PayStatus payStatus,
                           std::optional<PaySituation> situation, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent) {
    // No source, message or retry handler is set here. A failure therefore leaves without
    // cancelling the order, and Retry closes the dialog with again.
    view_ = new PayResWidget(std::move(env), {.payPrice = payPrice, .payStatus = payStatus, .situation = situation});
    setChild(view_);
}

Future<std::optional<PayStatus>> showPayResDialog(const QWidget* context, PayDialogEnv env, double payPrice,
                                                  PayStatus payStatus, std::optional<PaySituation> situation) {
    return KeloNavigator::showDialog(context, new PayResDialog(std::move(env), payPrice, payStatus, situation))
        .map([](const QVariant& r) { return payStatusOf(r); });
}

}  // namespace kelo

#include "moc_pay_res_widget.cpp"
