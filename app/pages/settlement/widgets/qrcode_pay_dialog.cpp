/*
 * Runs a QR payment from the first code to its outcome. payStatus_ selects the view: while it is
 * empty the code view stands, and once the checker reports a final status the result view replaces
 * it. The checker, a channel switch and a retry change the state first and then call rebuild,
 * which updates the customer display before it touches the widgets. Cancelling is a separate chain
 * of questions and back-end calls, guarded by isCanceling_, that ends by closing the dialog or by
 * returning to the open payment.
 */
#include "pages/settlement/widgets/qrcode_pay_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settlement/widgets/pay_res_widget.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_qr_code_view.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kQrButtonHeight = 44;
// The buttons follow this order, whatever the order of request_.payments.
constexpr qint64 kQrSwitchOrder[] = {kQrPayWechat, kQrPayAlipay, kQrPayUnionpay};

// An unknown type is named Alipay, the same fallback as in qrSwitchLabel and qrPayChannelWord, so
// the texts and the customer display agree.
QString qrChannelName(qint64 type) {
    const auto& tr = t().settlement.payDialog;
    return type == kQrPayWechat ? tr.wechat : type == kQrPayUnionpay ? tr.unionpay : tr.alipay;
}

QString qrSwitchLabel(qint64 type) {
    const auto& tr = t().settlement.payDialog;
    return type == kQrPayWechat ? tr.switchToWechat : type == kQrPayUnionpay ? tr.switchToUnionpay : tr.switchToAlipay;
}

}  // namespace

// These words are data for the customer display and stay the same in every language, unlike
// qrChannelName.
QString qrPayChannelWord(qint64 payType) {
    return payType == kQrPayWechat ? u"wechat"_s : payType == kQrPayUnionpay ? u"unionpay"_s : u"alipay"_s;
}

// The type and the URL are copied from the member request_, as the parameter has been moved from;
// request_ must stay declared before them. A channel switch changes these copies and leaves the
// request as it was opened.
QrcodePayDialog::QrcodePayDialog(PayDialogEnv env, QrPayRequest request, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent),
      env_(std::move(env)),
      request_(std::move(request)),
      qrPayType_(request_.payType),
      qrCodeUrl_(request_.codeUrl) {
    setPadding(QMargins(20, 0, 20, 20));
    // The view has to exist before the checker starts, so that an answer given at once has
    // something to update.
    rebuild();
    bindTexts(this, [this](const Translations&) { retranslate(); });
    // The checker runs once for the dialog's whole life; a result after it closed is ignored.
    QPointer<QrcodePayDialog> self(this);
    if (request_.checkFn)
        request_.checkFn(request_.checkParams, [self](const PayResult& r) {
            if (!self) return;
            if (r.status == PayStatus::loading) {
                // Still open: the code stays, with what the checker tells under it.
                self->pollNote_ = r.msg.value_or(QString());
                self->retranslate();
                return;
            }
            // A final answer. Status and message must be set before rebuild, which passes both to
            // the result view, and payFinish comes last, when the outcome is already on screen.
            // Since loading returns above, payStatus_ is never loading.
            self->pollNote_.clear();
            self->payStatus_ = r.status;
            self->payMsg_ = r.msg.value_or(QString());
            self->rebuild();
            self->payFinish();
        });
}

// An empty status or again counts as still paying and sends the current channel, code and price.
// Success has its own screen; failed, cancel and timeout all send the error one.
void QrcodePayDialog::sendScreenData() {
    if (!payStatus_ || *payStatus_ == PayStatus::again) {
        env_.display(u"settlementPaying"_s, {{u"qrType"_s, qrPayChannelWord(qrPayType_)},
                                             {u"qrCodeUrl"_s, qrCodeUrl_},
                                             {u"payPrice"_s, numberText(request_.payPrice)}});
        return;
    }
    env_.display(*payStatus_ == PayStatus::succeed ? u"settlementPaySuccess"_s : u"settlementPayError"_s);
}

// Brings display and view in line with payStatus_. A set status makes a new result view. An empty
// one builds the code view if there is none or a result is showing, and otherwise updates the code
// view in place.
void QrcodePayDialog::rebuild() {
    sendScreenData();
    QWidget* view = nullptr;
    if (payStatus_) {
        result_ = new PayResWidget(env_, {.payPrice = request_.settlementPrice,
                                          .payStatus = *payStatus_,
                                          .payMsg = payMsg_,
                                          .onPayAgain = [this] { payAgain(); },
                                          .source = request_.source,
                                          .situation = request_.situation});
        view = result_;
        // switches_ holds plain pointers to buttons of the view being replaced, so it is emptied
        // before the frame deletes them.
        switches_.clear();
    } else if (result_ || !view_ || !cancel_) {
        // Must be cleared before the texts are set: retranslate returns early while result_ is
        // set, and the new labels would stay blank.
        result_ = nullptr;
        view = buildCodeView();
    } else {
        // The code view stays (a press on 取消支付 or a channel goes on): the
        // answer sets the code and which channels are offered.
        showCode();
        retranslate();
        return;
    }
    // The old view leaves the layout at once; the frame deletes it later.
    if (view_ && view_ != view) view_->hide();
    setChild(view);
    view_ = view;
    retranslate();
}

// Creates the widgets without texts and points the members at them; retranslate, called at the end
// of rebuild, fills them in. showCode comes last because it needs the code, the cancel button and
// the full list of switches.
QWidget* QrcodePayDialog::buildCodeView() {
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(8);
    heading_ = keloLabel(QString(), 16, 400, KeloColor::message, nullptr);
    heading_->setAlignment(Qt::AlignCenter);
    column->addWidget(heading_);
    amount_ = keloLabel(QString(), 28, 600, KeloColor::text, nullptr);
    amount_->setAlignment(Qt::AlignCenter);
    column->addWidget(amount_);
    column->addSpacing(8);
    code_ = new KeloQrCodeView;
    code_->setFixedSize(kQrSide, kQrSide);
    column->addWidget(code_, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    instruction_ = keloLabel(QString(), 14, 400, KeloColor::text, nullptr);
    instruction_->setAlignment(Qt::AlignCenter);
    instruction_->setWordWrap(true);
    column->addWidget(instruction_);
    note_ = keloLabel(QString(), 14, 400, KeloColor::danger, nullptr);
    note_->setAlignment(Qt::AlignCenter);
    note_->setWordWrap(true);
    // The note carries the checker's message, which is shown literally even if it contains tags.
    note_->setTextFormat(Qt::PlainText);
    note_->setVisible(false);
    column->addWidget(note_);
    column->addStretch(1);

    // A switch for every channel offered, made once; the one shown hides.
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .size = {dialogWidth - 40, kQrButtonHeight}, .fontSize = 16});
    connect(cancel_, &KeloButton::tapped, this, &QrcodePayDialog::orderCancel);
    row->addWidget(cancel_, 1);
    allSwitches_.clear();
    for (qint64 type : kQrSwitchOrder) {
        // A channel gets a button only if the request offers it and it is listed in
        // kQrSwitchOrder. The current channel gets one too, since it must be available again after
        // a switch.
        if (!request_.payments.contains(type)) continue;
        auto* button = new KeloButton({.type = KeloButtonType::primary, .size = {dialogWidth - 40, kQrButtonHeight}, .fontSize = 16});
        connect(button, &KeloButton::tapped, this, [this, type] { qrTypeSwitch(type); });
        row->addWidget(button, 1);
        allSwitches_ << QPair<QPointer<KeloButton>, qint64>{button, type};
    }
    column->addLayout(row);
    showCode();
    return view;
}

void QrcodePayDialog::showCode() {
    // The widget remembers the URL it was last given, so a rebuild with the same code does not set
    // it again.
    if (code_ && code_->property("shownUrl").toString() != qrCodeUrl_) {
        code_->setData(qrCodeUrl_.toUtf8());
        code_->setProperty("shownUrl", qrCodeUrl_);
    }
    // Cancel and the switches shown share the row's width equally.
    switches_.clear();
    for (const auto& [button, type] : std::as_const(allSwitches_))
        if (button && type != qrPayType_) switches_ << QPair<KeloButton*, qint64>{button.data(), type};
    constexpr int rowWidth = dialogWidth - 40;
    // Each switch shown adds one gap of 12 and one button. In the 440 wide row, two switches give
    // (440 - 24) / 3 = 138 each by integer division, one switch gives 214, and cancel alone takes
    // 440.
    const int width = (rowWidth - 12 * int(switches_.size())) / (int(switches_.size()) + 1);
    auto fit = [width](KeloButton* b) {
        if (b->spec().size.width() == width) return;
        KeloButtonSpec spec = b->spec();
        spec.size = {width, kQrButtonHeight};
        b->setSpec(spec);
    };
    if (cancel_) fit(cancel_);
    for (const auto& [button, type] : std::as_const(allSwitches_)) {
        if (!button) continue;
        button->setVisible(type != qrPayType_);
        if (type != qrPayType_) fit(button);
    }
}

// Sets the texts of the code view, including the poll note, which takes up room only when it has
// something to say. The code view's pointers can be null or belong to a view on its way out, hence
// the checks.
void QrcodePayDialog::retranslate() {
    if (result_) return;  // the result view follows the locale itself
    const auto& tr = t().settlement.payDialog;
    if (heading_) heading_->setText(tr.collectAmount);
    if (amount_)
        amount_->setText(CurrencyFormat::symbolByRef(ProviderScope::of(this)) + u' ' +
                         Decimal::dropZero(Number(request_.payPrice)));
    if (instruction_) instruction_->setText(tr.useAppScan(qrChannelName(qrPayType_)));
    if (note_) {
        note_->setText(pollNote_);
        note_->setVisible(!pollNote_.isEmpty());
    }
    if (cancel_) cancel_->setText(tr.cancel);
    for (const auto& [button, type] : switches_) button->setText(qrSwitchLabel(type));
}

// These three getters also test result_, because the old code view's labels can outlive its
// replacement for a while and would still return their last text.
QString QrcodePayDialog::instruction() const { return instruction_ && !result_ ? instruction_->text() : QString(); }
QString QrcodePayDialog::pollNote() const { return note_ && !result_ && note_->isVisibleTo(this) ? note_->text() : QString(); }
QString QrcodePayDialog::amountText() const { return amount_ && !result_ ? amount_->text() : QString(); }

// Asks for a new code for the same order. URL and type change together and only when the request
// was taken; after a refusal or a lost answer the old code and channel stay and a toast tells why.
// rebuild follows in all three cases.
void QrcodePayDialog::qrTypeSwitch(qint64 type) {
    const Json::Object map{{u"orderId"_s, Json(request_.orderId)}, {u"payMethod"_s, Json(0)}, {u"payType"_s, Json(type)}};
    // The request may bring its own pay function; the order's is used otherwise.
    const SettlementApi::PayFunction pay =
        request_.switchPayFn ? request_.switchPayFn : SettlementApi::orderPayFunction();
    pay(map).then(this, [this, type](const ApiOutcome<OrderPayInterface>& r) {
        // A code asked for and not answered was never shown: the order's
        // status, polled all along, tells whether it was paid.
        if (const Unknown* lost = r.unknown()) {
            KeloNavigator::showToast(this, lost->told);
        } else if (const Refusal* refused = r.refusal()) {
            KeloNavigator::showToast(this, refused->message);
        } else {
            const OrderPayInterface* a = r.taken();
            // An answer without a code URL clears the old one, so the previous channel's code is
            // not shown under the new channel's name.
            qrCodeUrl_ = a->data && a->data->codeUrl ? *a->data->codeUrl : QString();
            qrPayType_ = type;
        }
        rebuild();
    });
}

// Reached only from a final checker answer, with the status it has just set; the opener's function
// decides whether and how to return.
void QrcodePayDialog::payFinish() {
    if (request_.autoBackFn && payStatus_) request_.autoBackFn(*payStatus_, request_.situation);
}

// Clears the outcome so that rebuild goes back to the code view. No new code is requested: the URL
// and the channel are those shown before.
void QrcodePayDialog::payAgain() {
    payStatus_.reset();
    payMsg_.clear();
    pollNote_.clear();
    rebuild();
}

// A tap during a running cancel is ignored. The catch covers what is thrown before
// orderCancelSteps returns; it frees the guard and reports the order and the check parameters if a
// reporter is set.
void QrcodePayDialog::orderCancel() {
    if (isCanceling_) return;
    // A cancel that throws leaves the dialog open and the cashier able to try again.
    try {
        orderCancelSteps();
    } catch (const std::exception& e) {
        isCanceling_ = false;
        Json::Object hint{{u"topic"_s, u"cancel payment error"_s},
                                  {u"info"_s, u"qrcode pay"_s},
                                  {u"orderId"_s, Json(request_.orderId)},
                                  {u"params"_s, QString::fromUtf8(Json::write(Json(request_.checkParams)))}};
        hint.push_back({u"error"_s, QString::fromUtf8(e.what())});
        if (env_.services.reportError) env_.services.reportError(u"取消收款异常"_s, Json(std::move(hint)));
    }
}

void QrcodePayDialog::orderCancelSteps() {
    isCanceling_ = true;
    const bool order = request_.source == PaySource::order;
    // Read afresh at each tap. Any source but order leaves the list empty, which skips the Meituan
    // question and the removal below.
    const QList<GoodsCartStruct> lines = order ? env_.meituanLines() : QList<GoodsCartStruct>{};
    const auto& tr = t().settlement.payDialog;

    // After the removal (and the bag's refresh) of an order's Meituan lines.
    auto afterLines = [this](bool meituanConfirmed) {
        const auto& tr = t().settlement.payDialog;
        // The cashier has already agreed to cancel in the Meituan question, so no second one
        // follows: the order is cancelled and the dialog closes with failed.
        if (meituanConfirmed) {
            env_.display(u"settlementPayError"_s);
            env_.meituanVerifyReset();
            env_.orderCancel().then(this, [this](bool) {
                isCanceling_ = false;
                KeloNavigator::pop(this, payStatusResult(PayStatus::failed));
            });
            return;
        }
        // The roles of the buttons are turned round here: confirm, result 1, means keep waiting
        // for the payment, and any other result gives up collecting and closes with cancel. This
        // branch does not call env_.orderCancel.
        auto* alert = new KeloAlertCustom({.height = 200,
                                           .hideClose = true,
                                           .titleKey = {QStringLiteral("settlement.payDialog.cancelCollect")},
                                           .cancelKey = {QStringLiteral("settlement.payDialog.cancelCollectBtn")},
                                           .confirmKey = {QStringLiteral("settlement.payDialog.waitFinishPay")}});
        alert->setContentWidget(payAlertLines({tr.cancelCollectConfirm, tr.cancelCollectWarning}, {false, true}));
        KeloNavigator::showDialog(this, alert).then(this, [this](const QVariant& r) {
            // Freed for both answers, so that the cancel button works again if the cashier chose
            // to wait.
            isCanceling_ = false;
            if (toDialogResult(r) == 1) return;
            env_.display(u"settlementPayError"_s);
            KeloNavigator::pop(this, payStatusResult(PayStatus::cancel));
        });
    };
    // For an order the removal call is made even with an empty list, and the next step waits for
    // its answer. Everything is captured by value because this can run after orderCancelSteps has
    // returned.
    auto removeThen = [this, order, lines, afterLines](bool meituanConfirmed) {
        if (!order) {
            afterLines(meituanConfirmed);
            return;
        }
        env_.removeMeituanLines(lines, false).then(this, [afterLines, meituanConfirmed](bool) {
            afterLines(meituanConfirmed);
        });
    };
    if (lines.isEmpty()) {
        removeThen(false);
        return;
    }
    // Declining leaves the payment open with nothing removed; the guard must be freed here or the
    // cancel button would stay dead.
    askMeituanCancel(this, tr.cancelCloseOrderAndReverify).then(this, [this, removeThen](bool yes) {
        if (!yes) {
            isCanceling_ = false;
            return;
        }
        removeThen(true);
    });
}

// The opener gets failed after a confirmed Meituan cancel and cancel after a plain one, so both
// values can mean that the cashier stopped the payment.
Future<std::optional<PayStatus>> showQrcodePayDialog(const QWidget* context, PayDialogEnv env, QrPayRequest request) {
    return KeloNavigator::showDialog(context, new QrcodePayDialog(std::move(env), std::move(request)))
        .map([](const QVariant& r) { return payStatusOf(r); });
}

}  // namespace kelo

#include "moc_qrcode_pay_dialog.cpp"
