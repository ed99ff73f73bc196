#pragma once
// The QR-code pay dialog: the code the back-end made for a payment, for the
// customer to scan with WeChat, Alipay or UnionPay, with buttons that switch
// to another enabled channel (a new code). It starts the opener's status
// checker once, mirrors the code and the outcome on the customer display at
// every redraw, shows the outcome in the result view and closes with a
// PayStatus.
//
//   showQrcodePayDialog(page, env, std::move(request)).then(this, [](std::optional<PayStatus> s) { ... });
#include "pages/settlement/flow/pay_dialogs.h"
#include "pages/settlement/widgets/pay_dialog_parts.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_qr_code_view.h"

#include <QPointer>

class QLabel;

namespace kelo {

class KeloButton;
class KeloQrCodeView;
class PayResWidget;

// The QR pay types of the back-end: WeChat, Alipay and UnionPay (2 to the 33rd).
inline constexpr qint64 kQrPayWechat = 2;
inline constexpr qint64 kQrPayAlipay = 8;
inline constexpr qint64 kQrPayUnionpay = 8589934592LL;

// "wechat", "alipay" or "unionpay": any other type counts as Alipay.
QString qrPayChannelWord(qint64 payType);

class QrcodePayDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 480;
    static constexpr int dialogHeight = 560;
    static constexpr int kQrSide = 220;

    QrcodePayDialog(PayDialogEnv env, QrPayRequest request, QWidget* parent = nullptr);

    qint64 qrPayType() const { return qrPayType_; }
    const QString& qrCodeUrl() const { return qrCodeUrl_; }
    std::optional<PayStatus> payStatus() const { return payStatus_; }
    KeloButton* cancelButton() const { return cancel_; }
    // The switch buttons of the row, in order, with the type each asks for.
    const QList<QPair<KeloButton*, qint64>>& switchButtons() const { return switches_; }
    KeloQrCodeView* codeView() const { return code_; }
    PayResWidget* resultView() const { return result_; }
    QString instruction() const;
    // What the status checker says of the payment still open (its result
    // cannot be read); empty while the checks are answered.
    QString pollNote() const;
    QString amountText() const;

    void qrTypeSwitch(qint64 type);

private:
    void rebuild();
    QWidget* buildCodeView();
    void showCode();  // the code and the channels offered, on the view there is
    void sendScreenData();
    void payFinish();
    void payAgain();
    void orderCancel();
    void orderCancelSteps();
    void retranslate();

    PayDialogEnv env_;
    QrPayRequest request_;
    qint64 qrPayType_;
    QString qrCodeUrl_;
    std::optional<PayStatus> payStatus_;
    QString payMsg_;
    QString pollNote_;
    bool isCanceling_ = false;

    QPointer<QWidget> view_;
    QPointer<QLabel> heading_;
    QPointer<QLabel> amount_;
    QPointer<QLabel> instruction_;
    QPointer<QLabel> note_;
    QPointer<KeloQrCodeView> code_;
    QPointer<KeloButton> cancel_;
    QList<QPair<KeloButton*, qint64>> switches_;                // the switches shown
    QList<QPair<QPointer<KeloButton>, qint64>> allSwitches_;  // one per channel offered
    QPointer<PayResWidget> result_;
};

Future<std::optional<PayStatus>> showQrcodePayDialog(const QWidget* context, PayDialogEnv env, QrPayRequest request);

}  // namespace kelo
