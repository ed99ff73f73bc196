#pragma once
// The scan-to-pay dialog: the cashier reads the customer's pay code with a
// scanner gun, the dialog hands it to the opener's pay function, waits for
// the outcome through the opener's status checker and closes with a
// PayStatus. It knows nothing of orders or endpoints. A code that matches no
// pay channel is refused here and never sent; a code that stops arriving
// ends in a time-out with a rescan countdown. Every step leaves a breadcrumb
// (codes only masked).
//
//   showScanPayDialog(page, env, std::move(request)).then(this, [](std::optional<PayStatus> s) { ... });
#include "pages/settlement/flow/pay_dialogs.h"
#include "pages/settlement/widgets/pay_dialog_parts.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCodeScanner;
class KeloImage;

enum class ScanPayStep { waiting, requesting, scanTimeout, invalidCode, paying };
QString enumName(ScanPayStep step);

class ScanPayDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 480;
    static constexpr int dialogHeight = 560;
    static constexpr qint64 kInputTimeoutMs = 3000;
    static constexpr qint64 kPayingReleaseMs = 3000;
    static constexpr int kRetryCountdown = 3;

    ScanPayDialog(PayDialogEnv env, ScanPayRequest request, QWidget* parent = nullptr);
    ~ScanPayDialog() override;

    // The scanner's callbacks.
    void scanResChange(const QString& text);
    void scanResGet(const QString& text);
    void scanTimeout();

    ScanPayStep step() const { return step_; }
    ScanGunType scanGunType() const { return scanGunType_; }
    const QString& scanCode() const { return scanCode_; }
    std::optional<PayStatus> payStatus() const { return payStatus_; }
    bool isPaying() const { return isPaying_; }
    int retryCountdown() const { return retryCountdown_; }
    KeloCodeScanner* scanner() const { return scanner_; }
    // The scan view's one button, or the result view's buttons.
    KeloButton* bottomButton() const { return bottom_; }
    KeloButton* backButton() const { return back_; }
    KeloButton* retryButton() const { return retry_; }
    QString statusText() const;
    PayStatusTextType statusType() const;
    QString codeLine() const;
    QString picture() const { return picture_; }
    QString resultTitle() const;

private:
    void rebuild();
    // The title, amount, picture, code and status of both views.
    QVBoxLayout* startView(QWidget* view, const QString& picture);
    QWidget* scanView();
    QWidget* resultView();
    void showScanStep();  // the scan view there is, for the step
    void setPicture(const QString& picture);
    void startInputTimer();
    void stopInputTimer();
    void retryCountdownStart();
    void resetScanState();
    void payAgain();
    void payFinish();
    void sendScreenData();
    // The opener's status checker, whose final result ends the wait.
    void startChecks();
    void releasePayingLater();
    void orderCancel();
    void orderCancelSteps();
    void closeWith(PayStatus status);
    void resultBack();
    qint64 orderId() const;
    Json crumb(std::initializer_list<std::pair<const char*, Json>> data) const;
    void trail(const QString& message, std::initializer_list<std::pair<const char*, Json>> data,
               bool warning = false) const;
    void retranslate();

    PayDialogEnv env_;
    ScanPayRequest request_;
    ScanGunType scanGunType_ = ScanGunType::scanGun;
    ScanPayStep step_ = ScanPayStep::waiting;
    QString scanCode_;
    QString channel_ = QStringLiteral("unknown");
    std::optional<PayStatus> payStatus_;
    QString payMsg_;
    // What the status checker says of a payment still open (its result cannot
    // be read); empty while the checks are answered.
    QString pollNote_;
    bool isPaying_ = false;
    bool isCanceling_ = false;
    int retryCountdown_ = 0;
    TimerSource::Id inputTimer_ = 0;
    TimerSource::Id retryTimer_ = 0;
    bool resultShown_ = false;

    QPointer<QWidget> view_;
    QPointer<KeloCodeScanner> scanner_;
    QPointer<QLabel> title_;
    QPointer<QLabel> code_;
    QPointer<PayStatusLine> status_;
    QPointer<KeloButton> bottom_;
    QPointer<KeloButton> back_;
    QPointer<KeloButton> retry_;
    QString picture_;
    QVBoxLayout* pictureSlot_ = nullptr;  // in the view shown
    QVBoxLayout* scannerSlot_ = nullptr;
    QPointer<QWidget> pictureWidget_;
};

Future<std::optional<PayStatus>> showScanPayDialog(const QWidget* context, PayDialogEnv env, ScanPayRequest request);

}  // namespace kelo
