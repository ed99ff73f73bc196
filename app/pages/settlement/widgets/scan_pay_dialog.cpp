/*
 * Reads a pay code, sends it and follows the payment to its result, with step_ and payStatus_ as
 * the state the views are drawn from. Partial input reaches scanResChange and a complete code
 * scanResGet, which calls the opener's pay function; an answer of loading hands over to
 * startChecks. State is changed first and rebuild called after it: it keeps the scan view or swaps
 * in the result view and ends in retranslate, which sets the texts. isPaying_ shuts out further
 * codes during a payment, isCanceling_ a second cancel.
 */
#include "pages/settlement/widgets/scan_pay_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settlement/widgets/pay_res_widget.h"
#include "utils/validators.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr auto kScanCategory = "c_scan_pay";
constexpr int kScanPicture = 120;
constexpr int kScanButtonHeight = 44;
// The 40 is the 20 px padding on both sides set in the constructor: 480 - 40 = 440.
constexpr int kScanRowWidth = ScanPayDialog::dialogWidth - 40;
// Two buttons and the 12 px spacing of the result row fill the full width: (440 - 12) / 2 = 214,
// and 214 + 12 + 214 = 440.
constexpr int kScanHalfWidth = (kScanRowWidth - 12) / 2;

// An empty channel gives the same "unknown" that channel_ starts with, so breadcrumbs of a resumed
// payment, which reads no code, carry that word too.
QString scanChannelName(std::optional<PaymentCodeChannel> channel) {
    if (!channel) return u"unknown"_s;
    switch (*channel) {
    case PaymentCodeChannel::wechat: return u"wechat"_s;
    case PaymentCodeChannel::alipay: return u"alipay"_s;
    case PaymentCodeChannel::unionpay: return u"unionpay"_s;
    }
    return u"unknown"_s;
}

// The label is made without a parent; the layout it is added to gives it one.
QLabel* scanCentredLabel(qreal size, int weight, const QColor& color) {
    auto* label = keloLabel(QString(), size, weight, color, nullptr);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// These names go into breadcrumbs and reports. The switch has no default, so a compiler with
// switch warnings on points out a step added without a name.
QString enumName(ScanPayStep step) {
    switch (step) {
    case ScanPayStep::waiting: return u"waiting"_s;
    case ScanPayStep::requesting: return u"requesting"_s;
    case ScanPayStep::scanTimeout: return u"scanTimeout"_s;
    case ScanPayStep::invalidCode: return u"invalidCode"_s;
    case ScanPayStep::paying: return u"paying"_s;
    }
    return {};
}

ScanPayDialog::ScanPayDialog(PayDialogEnv env, ScanPayRequest request, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), env_(std::move(env)), request_(std::move(request)) {
    setPadding(QMargins(20, 0, 20, 20));
    // Taken once at opening: a change of the setting reaches the next dialog, not this one.
    scanGunType_ = scanGunTypeOf(env_.cashSettings().scanPayCodeType);
    trail(u"scan_pay_dialog_open"_s,
          {{"scan_type", enumName(scanGunType_)},
           {"pay_price", request_.payPrice},
           {"settlement_price", request_.settlementPrice},
           {"situation", enumName(request_.situation)},
           {"source", request_.source ? enumName(*request_.source) : QString()},
           {"is_support_camera", false}});
    if (request_.resume) {
        // A payment under way before this dialog: its result is waited for, no code read.
        step_ = ScanPayStep::paying;
        // Loading counts as no result in rebuild, so the resumed dialog starts in the scan view
        // with the waiting text and the cancel button.
        payStatus_ = PayStatus::loading;
        isPaying_ = true;
    }
    rebuild();
    // Texts are set again through the same method that rebuild uses, so a text set elsewhere would
    // be lost at the next call.
    bindTexts(this, [this](const Translations&) { retranslate(); });
    if (request_.resume) startChecks();
}

ScanPayDialog::~ScanPayDialog() {
    // Written first, while step_ and payStatus_ still tell how far the dialog got.
    trail(u"scan_pay_dialog_dispose"_s,
          {{"last_step", enumName(step_)}, {"last_pay_status", payStatus_ ? enumName(*payStatus_) : QString()}});
    isPaying_ = false;
    stopInputTimer();
    env_.clock().cancel(retryTimer_);
}

// Searches the opener's pay parameters, as the dialog has no order id of its own; 0 when there is
// none, which is then what breadcrumbs and error reports show.
qint64 ScanPayDialog::orderId() const {
    for (const auto& [key, value] : request_.payParams)
        if (key == u"orderId") return value.toInt();
    return 0;
}

// Puts order_id in front of the given pairs, so callers need not pass it. Keys are read as Latin-1
// and must stay plain ASCII words.
Json ScanPayDialog::crumb(std::initializer_list<std::pair<const char*, Json>> data) const {
    Json::Object o{{u"order_id"_s, Json(orderId())}};
    for (const auto& [k, v] : data) o.push_back({QString::fromLatin1(k), v});
    return Json(std::move(o));
}

void ScanPayDialog::trail(const QString& message, std::initializer_list<std::pair<const char*, Json>> data,
                          bool warning) const {
    env_.breadcrumb(QString::fromLatin1(kScanCategory), message, crumb(data), warning);
}

// --- Views -------------------------------------------------------------------

void ScanPayDialog::rebuild() {
    // A result is a status other than loading; no status yet and loading both belong to the scan
    // view.
    const bool result = payStatus_ && *payStatus_ != PayStatus::loading;
    // A result view is not built twice. Leaving one goes through payAgain, which clears the status
    // before it calls rebuild.
    if (result && resultShown_ && view_) return;
    // bottom_ exists in the scan view only, since resultView sets it to null. After payAgain it is
    // therefore null and a new scan view is built, although resultShown_ is already false.
    if (!result && !resultShown_ && view_ && bottom_) {
        // The scan view stays while the scan goes on (a press on 取消 goes
        // on, the hidden input keeps what it reads): the step sets what it shows.
        showScanStep();
        retranslate();
        return;
    }
    // Set before retranslate, which chooses between the two sets of texts by this flag.
    resultShown_ = result;
    QWidget* view = result ? resultView() : scanView();
    // The old view leaves the layout at once; the frame deletes it later.
    if (view_ && view_ != view) view_->hide();
    setChild(view);
    view_ = view;
    retranslate();
}

// Points title_, code_, status_ and the picture members at the new view, so from here on the
// setters no longer reach the old one. Widgets specific to a view are added by the caller to the
// column returned.
QVBoxLayout* ScanPayDialog::startView(QWidget* view, const QString& picture) {
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    title_ = scanCentredLabel(18, 600, KeloColor::text);
    title_->setFixedHeight(KeloMetric::dialogHeaderHeight);
    column->addWidget(title_);
    column->addWidget(new PayAmountBar(request_.payPrice));
    column->addStretch(1);
    // The picture has a layout of its own, so setPicture can exchange it without disturbing its
    // place between the stretches.
    pictureSlot_ = new QVBoxLayout;
    pictureSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(pictureSlot_);
    // Forgets the old view's picture. Otherwise setPicture would return early when the name is the
    // same and leave the new view without one.
    pictureWidget_ = nullptr;
    setPicture(picture);
    code_ = scanCentredLabel(14, 400, KeloColor::text);
    // A label guesses the format by default; scanned text that resembles markup has to appear
    // character for character.
    code_->setTextFormat(Qt::PlainText);
    // Room for two lines and 2 px over: with a line spacing of 20 that is 42. A longer code is cut
    // off and does not push the layout apart.
    code_->setMaximumHeight(2 * code_->fontMetrics().lineSpacing() + 2);
    column->addWidget(code_);
    status_ = new PayStatusLine;
    column->addWidget(status_);
    column->addStretch(1);
    return column;
}

// The picture of the view: made anew only when it is another one.
void ScanPayDialog::setPicture(const QString& picture) {
    if (pictureWidget_ && picture == picture_) return;
    picture_ = picture;
    if (pictureWidget_) {
        // Deletion waits for the event loop; hiding at once keeps the old and the new picture from
        // standing side by side until then.
        pictureWidget_->hide();
        pictureWidget_->deleteLater();
    }
    // No picture: the camera's placeholder.
    if (picture.isEmpty())
        pictureWidget_ = new CameraEmpty;
    else
        pictureWidget_ = new KeloImage({.thumb = picture, .width = qreal(kScanPicture), .height = qreal(kScanPicture),
                                        .fit = KeloBoxFit::contain, .exactSize = true});
    pictureSlot_->addWidget(pictureWidget_, 0, Qt::AlignHCenter);
}

// Brings the existing scan view in line with step_ without rebuilding it. Both the picture and the
// scanner are left alone when the step does not change them, so it can be called repeatedly.
void ScanPayDialog::showScanStep() {
    const bool camera = scanGunType_ == ScanGunType::camera && step_ == ScanPayStep::waiting;
    // The empty name stands for the camera placeholder and is used just while a camera waits; from
    // the next step on the camera type shows the scanner gun picture too.
    setPicture(camera                              ? QString()
               : step_ == ScanPayStep::scanTimeout ? u"assets/images/settlement/cash_failed.png"_s
                                                   : u"assets/images/settlement/scan_gun.png"_s);
    // While waiting there is no code to show, and a hidden label also makes codeLine return an
    // empty string.
    code_->setVisible(step_ != ScanPayStep::waiting && !scanCode_.isEmpty());
    // The hidden scanner input only while a code can be read.
    const bool reads = scanGunType_ == ScanGunType::scanGun &&
                       (step_ == ScanPayStep::waiting || step_ == ScanPayStep::requesting);
    if (reads && !scanner_) {
        auto* scanner = new KeloCodeScanner({.onScan = [this](const QString& code) { scanResGet(code); },
                                             .onInput = [this](const QString& text) { scanResChange(text); },
                                             .onScanTimeout = [this] { scanTimeout(); },
                                             .keepFocus = true});
        // The input takes no room but has to exist and hold the focus, as the scanner gun's
        // characters arrive there.
        scanner->setFixedSize(0, 0);
        scanner->setProperty(kKeloStepProperty, true);
        scannerSlot_->addWidget(scanner);
        scanner_ = scanner;
    } else if (!reads && scanner_) {
        // Later: the input's own scan may be what ended the reading.
        scanner_->hide();
        scanner_->deleteLater();
        // Cleared here and not left to the QPointer, which would hold the input until its
        // deletion; a rescan before that would then get no new scanner.
        scanner_ = nullptr;
    }
}

QWidget* ScanPayDialog::scanView() {
    // The old scanner belongs to the view being replaced. With the pointer cleared, showScanStep
    // makes one for this view.
    scanner_ = nullptr;
    auto* view = new QWidget;
    QVBoxLayout* column = startView(view, QString());
    // Has to be there before showScanStep below, which puts the scanner into it.
    scannerSlot_ = new QVBoxLayout;
    scannerSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(scannerSlot_);
    bottom_ = new KeloButton({.type = KeloButtonType::outline, .size = {kScanRowWidth, kScanButtonHeight}, .fontSize = 16});
    bottom_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One button with two meanings. In the time-out step it rescans, and only once the countdown
    // is at 0; in the other steps of this view it starts the cancel.
    connect(bottom_, &KeloButton::tapped, this, [this] {
        if (step_ == ScanPayStep::scanTimeout) {
            if (retryCountdown_ == 0) resetScanState();
            return;
        }
        orderCancel();
    });
    column->addWidget(bottom_);
    back_ = nullptr;
    retry_ = nullptr;
    showScanStep();
    return view;
}

QWidget* ScanPayDialog::resultView() {
    auto* view = new QWidget;
    // There are two pictures for all results: a cancelled payment shows the failed one and differs
    // by its texts alone.
    QVBoxLayout* column = startView(view, payStatusPicture(*payStatus_ == PayStatus::succeed ? PayStatus::succeed
                                                                                             : PayStatus::failed));

    scanner_ = nullptr;
    bottom_ = nullptr;
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    const PayStatus s = *payStatus_;
    // Success and cancel leave nothing to try again, so a single full-width button is offered;
    // other results get back and retry at half width.
    const bool alone = s == PayStatus::succeed || s == PayStatus::cancel;
    back_ = new KeloButton({.type = KeloButtonType::outline,
                            .size = {alone ? kScanRowWidth : kScanHalfWidth, kScanButtonHeight},
                            .fontSize = 16});
    back_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(back_, 1);
    if (alone) {
        retry_ = nullptr;
        connect(back_, &KeloButton::tapped, this, &ScanPayDialog::resultBack);
    } else {
        // Going back from a failure is reported to the opener as a cancel, not as a failure.
        connect(back_, &KeloButton::tapped, this, [this] { closeWith(PayStatus::cancel); });
        retry_ = new KeloButton({.type = KeloButtonType::primary, .size = {kScanHalfWidth, kScanButtonHeight}, .fontSize = 16});
        retry_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(retry_, 1);
        // A refused code was never sent, so this dialog can scan again itself. After a payment
        // that was tried, the opener gets the status again and decides how to go on.
        connect(retry_, &KeloButton::tapped, this, [this] {
            if (step_ == ScanPayStep::invalidCode)
                payAgain();
            else
                closeWith(PayStatus::again);
        });
    }
    column->addLayout(row);
    return view;
}

// Sets all texts from the current state. Besides rebuild, it runs on each countdown tick, on each
// change of the input and when the status checker reports a payment still open.
void ScanPayDialog::retranslate() {
    const auto& tr = t().settlement.payDialog;
    const QString codeText = tr.paymentCode(scanCode_);
    if (resultShown_) {
        // Valid because resultShown_ is true only while payStatus_ has a value; payAgain clears
        // both before the next call comes here.
        const PayStatus s = *payStatus_;
        if (title_) title_->setText(s == PayStatus::succeed  ? tr.status.succeed
                                    : s == PayStatus::cancel ? tr.status.cancel
                                                             : tr.status.failed);
        if (code_) code_->setText(codeText);
        if (status_) {
            if (s == PayStatus::succeed)
                status_->setStatus(PayStatusTextType::success, tr.desc.succeed);
            else if (s == PayStatus::cancel)
                status_->setStatus(PayStatusTextType::error, tr.desc.cancel);
            else if (step_ == ScanPayStep::invalidCode)
                status_->setStatus(PayStatusTextType::error, tr.invalidPaymentCode);
            else
                status_->setStatus(PayStatusTextType::error, tr.scanPayFailedConfirmCode);
        }
        if (back_) back_->setText(tr.back);
        if (retry_) retry_->setText(tr.payAgain);
        return;
    }
    if (title_) title_->setText(tr.scanPayTitle);
    if (code_) code_->setText(codeText);
    if (status_) {
        switch (step_) {
        case ScanPayStep::waiting:
            status_->setStatus(PayStatusTextType::info,
                               scanGunType_ == ScanGunType::scanGun ? tr.scanGunHint : tr.cameraScanHint);
            break;
        case ScanPayStep::paying:
            // A note from the checker replaces the waiting text and is shown as an error; the next
            // open answer without a message brings the waiting text back.
            if (pollNote_.isEmpty())
                status_->setStatus(PayStatusTextType::warning, tr.waitPayResult);
            else
                status_->setStatus(PayStatusTextType::error, pollNote_);
            break;
        case ScanPayStep::scanTimeout: status_->setStatus(PayStatusTextType::error, tr.scanFailedRetry); break;
        // In this view that is the requesting step: an invalid code comes with a failed status and
        // is shown by the result view.
        default: status_->setStatus(PayStatusTextType::warning, tr.requesting); break;
        }
    }
    if (bottom_) {
        if (step_ == ScanPayStep::scanTimeout) {
            bottom_->setText(retryCountdown_ > 0 ? tr.retryScanWithCountdown(QString::number(retryCountdown_))
                                                 : tr.retryScan);
            // Disabled while the countdown runs. The other branch has to enable the button again,
            // since the same button is kept for the next steps.
            bottom_->setButtonDisabled(retryCountdown_ > 0);
        } else {
            bottom_->setText(step_ == ScanPayStep::paying ? tr.cancelPayment : t().common.cancel);
            bottom_->setButtonDisabled(false);
        }
    }
}

QString ScanPayDialog::statusText() const { return status_ ? status_->text() : QString(); }
PayStatusTextType ScanPayDialog::statusType() const { return status_ ? status_->type() : PayStatusTextType::info; }
// Visibility is asked relative to the dialog, so the answer is also right while the dialog itself
// is not on screen.
QString ScanPayDialog::codeLine() const { return code_ && code_->isVisibleTo(this) ? code_->text() : QString(); }
QString ScanPayDialog::resultTitle() const { return resultShown_ && title_ ? title_->text() : QString(); }

// --- Scanning ----------------------------------------------------------------

void ScanPayDialog::scanResChange(const QString& text) {
    // Input that arrives late, after the time-out, a refusal or the start of a payment, must not
    // overwrite the code those steps show and log.
    if (isPaying_ || step_ == ScanPayStep::paying || step_ == ScanPayStep::scanTimeout ||
        step_ == ScanPayStep::invalidCode)
        return;
    const QString code = text.trimmed();
    if (code.isEmpty()) return;
    scanCode_ = code;
    // The first input moves waiting to requesting; the label was hidden until then. Scanner and
    // picture stay the same for a gun, so no rebuild is needed while characters come in.
    const bool changed = step_ != ScanPayStep::requesting;
    step_ = ScanPayStep::requesting;
    // Each input starts the wait afresh, so the limit is 3000 ms since the last one, not since the
    // first.
    startInputTimer();
    if (changed && code_) code_->setVisible(true);
    retranslate();
}

void ScanPayDialog::startInputTimer() {
    stopInputTimer();
    inputTimer_ = env_.clock().singleShot(kInputTimeoutMs, this, [this] {
        // The timer has fired, so its id is dropped before scanTimeout, which would otherwise
        // cancel an id no longer in use.
        inputTimer_ = 0;
        scanTimeout();
    });
}

void ScanPayDialog::stopInputTimer() {
    env_.clock().cancel(inputTimer_);
    inputTimer_ = 0;
}

void ScanPayDialog::scanResGet(const QString& text) {
    if (isPaying_ || step_ == ScanPayStep::scanTimeout || step_ == ScanPayStep::invalidCode) return;
    const QString code = text.trimmed();
    if (code.isEmpty()) return;
    // Stores the complete code and enters the requesting step even if no partial input came
    // before. It also starts the input timer, which the next line must stop, or a time-out could
    // follow a code already read.
    scanResChange(code);
    stopInputTimer();
    const std::optional<PaymentCodeChannel> channel = PaymentCodeValidator::channelOf(scanCode_);
    channel_ = scanChannelName(channel);
    trail(u"scan_code_received"_s, {{"scan_type", enumName(scanGunType_)},
                                    {"code_length", qint64(scanCode_.size())},
                                    {"code_masked", maskPayCode(scanCode_)},
                                    {"channel", channel_}});
    // No channel means nothing is sent: isPaying_ stays false, and failed with the invalidCode
    // step gives the result view its own text and a retry inside this dialog.
    if (!channel) {
        step_ = ScanPayStep::invalidCode;
        payStatus_ = PayStatus::failed;
        payMsg_ = t().settlement.payDialog.invalidPaymentCode;
        if (env_.services.reportWarning)
            env_.services.reportWarning(
                u"扫码支付-付款码格式校验失败"_s,
                crumb({{"scan_type", enumName(scanGunType_)},
                       {"code_length", qint64(scanCode_.size())},
                       {"code_masked", maskPayCode(scanCode_)},
                       {"situation", enumName(request_.situation)},
                       {"source", request_.source ? enumName(*request_.source) : QString()}}));
        rebuild();
        return;
    }
    // Set before the pay function is called, so a second scan during the request is turned away at
    // the top of this method.
    isPaying_ = true;
    trail(u"pay_request_start"_s, {{"channel", channel_},
                                   {"pay_price", request_.payPrice},
                                   {"situation", enumName(request_.situation)},
                                   {"source", request_.source ? enumName(*request_.source) : QString()}});
    // The code goes into a copy. request_ keeps the opener's parameters, so scanning again does
    // not add a second authCode, and error reports of a cancel do not contain it.
    Json::Object params = request_.payParams;
    params.push_back({u"authCode"_s, scanCode_});
    QPointer<ScanPayDialog> self(this);
    // A copy for the callback, which can no longer read request_ when the dialog is deleted.
    const ScanPayRequest request = request_;
    // The answer is handled also when the dialog has gone: a payment under way
    // still starts its status checker.
    request_.payFn(params).then(QCoreApplication::instance(), [self, request](const PayResult& r) {
        if (!self) {
            if (r.status == PayStatus::loading) request.checkFn(request.checkParams, [](const PayResult&) {});
            return;
        }
        self->trail(u"pay_request_end"_s,
                    {{"channel", self->channel_}, {"state", enumName(r.status)}, {"msg", r.msg.value_or(QString())}},
                    r.status == PayStatus::failed);
        self->payStatus_ = r.status;
        self->payMsg_ = r.msg.value_or(QString());
        // The payment is open, not decided: the scan view stays with the waiting text, isPaying_
        // stays true and the checker brings the result.
        if (r.status == PayStatus::loading) {
            self->step_ = ScanPayStep::paying;
            self->rebuild();
            self->startChecks();
            return;
        }
        self->rebuild();
        self->sendScreenData();
        self->payFinish();
        self->releasePayingLater();
    });
}

// The callback can come several times. Loading only updates the note; another status takes the
// same closing steps as a direct answer of the pay function.
void ScanPayDialog::startChecks() {
    QPointer<ScanPayDialog> self(this);
    request_.checkFn(request_.checkParams, [self](const PayResult& end) {
        if (!self) return;
        if (end.status == PayStatus::loading) {
            // Still open: the dialog waits on, saying what the checker tells.
            self->pollNote_ = end.msg.value_or(QString());
            self->retranslate();
            return;
        }
        self->pollNote_.clear();
        self->trail(u"pay_checker_callback"_s,
                    {{"channel", self->channel_}, {"state", enumName(end.status)}, {"msg", end.msg.value_or(QString())}},
                    end.status == PayStatus::failed);
        self->payStatus_ = end.status;
        self->payMsg_ = end.msg.value_or(QString());
        self->rebuild();
        self->sendScreenData();
        self->payFinish();
        self->releasePayingLater();
    });
}

// Codes stay locked out for another 3000 ms after the result, unless resetScanState clears the
// flag earlier.
void ScanPayDialog::releasePayingLater() {
    env_.clock().singleShot(kPayingReleaseMs, this, [this] { isPaying_ = false; });
}

void ScanPayDialog::scanTimeout() {
    // Reached from the scanner and from the input timer. Without any character read the dialog
    // goes on waiting, so an idle scanner never ends in a time-out.
    if (isPaying_ || step_ == ScanPayStep::paying || step_ == ScanPayStep::invalidCode || scanCode_.isEmpty()) return;
    step_ = ScanPayStep::scanTimeout;
    stopInputTimer();
    // Before rebuild, so the button appears disabled with the full count at once.
    retryCountdownStart();
    trail(u"scan_input_timeout"_s,
          {{"scan_type", enumName(scanGunType_)},
           {"code_length", qint64(scanCode_.size())},
           {"code_masked", maskPayCode(scanCode_)}},
          true);
    rebuild();
}

// Counts 3, 2, 1 in steps of a second; the tick that reaches 0 stops the timer, and the same
// tick's retranslate enables the rescan button.
void ScanPayDialog::retryCountdownStart() {
    env_.clock().cancel(retryTimer_);
    retryCountdown_ = kRetryCountdown;
    retryTimer_ = env_.clock().repeat(1000, this, [this] {
        if (retryCountdown_ > 0) --retryCountdown_;
        if (retryCountdown_ <= 0) {
            env_.clock().cancel(retryTimer_);
            retryTimer_ = 0;
        }
        retranslate();
    });
}

// Back to waiting with an empty code. payStatus_ is not touched: after a time-out there is none,
// and payAgain clears it beforehand.
void ScanPayDialog::resetScanState() {
    stopInputTimer();
    env_.clock().cancel(retryTimer_);
    retryTimer_ = 0;
    retryCountdown_ = 0;
    scanCode_.clear();
    step_ = ScanPayStep::waiting;
    isPaying_ = false;
    rebuild();
}

void ScanPayDialog::payAgain() {
    trail(u"pay_again"_s, {{"last_pay_status", payStatus_ ? enumName(*payStatus_) : QString()},
                           {"last_step", enumName(step_)}});
    // Must come before resetScanState, whose rebuild would otherwise still find a result.
    payStatus_.reset();
    payMsg_.clear();
    pollNote_.clear();
    resultShown_ = false;
    resetScanState();
}

// Tells the opener of the final status; an opener without autoBackFn gets it when the dialog
// closes.
void ScanPayDialog::payFinish() {
    if (!request_.autoBackFn || !payStatus_) return;
    trail(u"pay_finish"_s,
          {{"pay_status", enumName(*payStatus_)}, {"pay_msg", payMsg_}, {"situation", enumName(request_.situation)}},
          *payStatus_ != PayStatus::succeed);
    request_.autoBackFn(*payStatus_, request_.situation);
}

void ScanPayDialog::sendScreenData() {
    // An absent source compares unequal to order, so payments without a source send nothing
    // either.
    if (request_.source != PaySource::order || !payStatus_) return;
    env_.display(*payStatus_ == PayStatus::succeed ? u"settlementPaySuccess"_s : u"settlementPayError"_s);
}

// Connected for success and cancel only, so payStatus_ has a value here.
void ScanPayDialog::resultBack() {
    const PayStatus s = *payStatus_;
    if (s == PayStatus::succeed && env_.cashSettings().payOKAutoBack) return;  // the auto-return closes up
    // A successful quick pay is the one case that ends through closeUp; the rest return their
    // status to the opener.
    if (s != PayStatus::succeed || request_.situation != PaySituation::quickPay) {
        closeWith(s);
        return;
    }
    env_.closeUp(s, request_.situation);
}

void ScanPayDialog::closeWith(PayStatus status) { KeloNavigator::pop(this, payStatusResult(status)); }

// --- Cancel ------------------------------------------------------------------

void ScanPayDialog::orderCancel() {
    if (isCanceling_) return;
    // A cancel that throws leaves the dialog open and the cashier able to try again.
    try {
        orderCancelSteps();
    } catch (const std::exception& e) {
        // The steps set the flag before anything can throw; left true, it would block every later
        // tap on cancel.
        isCanceling_ = false;
        Json::Object hint{{u"order_id"_s, Json(orderId())},
                                  {u"topic"_s, u"cancel payment error"_s},
                                  {u"info"_s, u"scan pay"_s},
                                  {u"params"_s, QString::fromUtf8(Json::write(Json(request_.payParams)))}};
        hint.push_back({u"error"_s, QString::fromUtf8(e.what())});
        if (env_.services.reportError) env_.services.reportError(u"取消收款异常"_s, Json(std::move(hint)));
    }
}

void ScanPayDialog::orderCancelSteps() {
    // Stays set while a question is open and while the lines are removed and the order cancelled,
    // so a second tap opens no second question.
    isCanceling_ = true;
    trail(u"order_cancel_tap"_s, {{"step", enumName(step_)},
                                  {"source", request_.source ? enumName(*request_.source) : QString()},
                                  {"situation", enumName(request_.situation)}});
    // Looked up for order payments only; with an empty list the plain cancel question below is
    // asked.
    const QList<GoodsCartStruct> lines =
        request_.source == PaySource::order ? env_.meituanLines() : QList<GoodsCartStruct>{};
    const auto& tr = t().settlement.payDialog;
    if (!lines.isEmpty()) {
        // The steps run in sequence, each started by the end of the one before: remove the lines,
        // reset the verification, cancel the order, close. The dialog closes last, as the
        // callbacks are bound to it.
        askMeituanCancel(this, tr.cancelNeedReverifyMeituan).then(this, [this, lines](bool yes) {
            if (!yes) {
                isCanceling_ = false;
                trail(u"order_cancel_dismissed"_s, {{"reason", u"meituan_verify_keep"_s}});
                return;
            }
            env_.removeMeituanLines(lines, false).then(this, [this](bool) {
                env_.meituanVerifyReset();
                env_.orderCancel().then(this, [this](bool) {
                    isCanceling_ = false;
                    trail(u"order_cancel_confirmed"_s, {{"reason", u"meituan_verify_remove"_s}});
                    closeWith(PayStatus::failed);
                });
            });
        });
        return;
    }
    auto* alert = new KeloAlertCustom({.height = 220,
                                       .hideClose = true,
                                       .titleKey = {QStringLiteral("settlement.payDialog.cancelCollect")},
                                       .cancelKey = {QStringLiteral("settlement.payDialog.cancelCollectBtn")},
                                       .confirmKey = {QStringLiteral("settlement.payDialog.waitFinishPay")}});
    alert->setContentWidget(payAlertLines({tr.cancelCollectConfirm, tr.cancelCollectWarning, tr.cancelCollectRefundWarning},
                                          {false, true, true}));
    KeloNavigator::showDialog(this, alert).then(this, [this](const QVariant& r) {
        isCanceling_ = false;
        // The confirm button carries the text for waiting, so 1 means keep the payment. Any other
        // result gives up the collection and closes with cancel.
        if (toDialogResult(r) == 1) {
            trail(u"order_cancel_dismissed"_s, {{"reason", u"wait_for_pay"_s}});
            return;
        }
        trail(u"order_cancel_confirmed"_s, {{"source", request_.source ? enumName(*request_.source) : QString()}});
        env_.display(u"settlementPayError"_s);
        closeWith(PayStatus::cancel);
    });
}

// The status passed to closeWith travels through the navigator as a QVariant and is turned back by
// payStatusOf; the optional leaves room for a closing without a status.
Future<std::optional<PayStatus>> showScanPayDialog(const QWidget* context, PayDialogEnv env, ScanPayRequest request) {
    return KeloNavigator::showDialog(context, new ScanPayDialog(std::move(env), std::move(request)))
        .map([](const QVariant& r) { return payStatusOf(r); });
}

}  // namespace kelo

#include "moc_scan_pay_dialog.cpp"
