#pragma once
// The result view of a payment: its outcome, the amount, an optional message,
// a picture and the buttons that end it (back, cancel the payment, retry).
// It is the QR dialog's result view, and in a frame of its own the result
// dialog the checkout shows for a payment that needed no customer action.
// Leaving a failed or timed-out sale's payment cancels the order (after the
// question when that gives up Meituan coupons).
//
//   showPayResDialog(page, env, 47, PayStatus::succeed, PaySituation::quickPay)
//       .then(this, [](std::optional<PayStatus> closed) { ... });
#include "pages/settlement/widgets/pay_dialog_parts.h"
#include "widgets/common/kelo_dialog.h"

#include <functional>
#include <optional>

class QLabel;

namespace kelo {

class KeloButton;
class KeloImage;

struct PayResSpec {
    double payPrice = 0;
    PayStatus payStatus = PayStatus::succeed;
    std::optional<QString> payMsg;
    std::function<void()> onPayAgain;  // absent: Retry closes the dialog with `again`
    std::optional<PaySource> source;
    std::optional<PaySituation> situation;
};

class PayResWidget : public QWidget {
    Q_OBJECT
public:
    PayResWidget(PayDialogEnv env, PayResSpec spec, QWidget* parent = nullptr);

    KeloButton* leftButton() const { return left_; }
    KeloButton* retryButton() const { return retry_; }  // null when the status offers none
    QString title() const;
    QString description() const;
    QString message() const;
    bool showsMeituanLine() const { return meituanLine_ != nullptr; }
    const PayResSpec& spec() const { return spec_; }

private:
    void leftTapped();
    void cancelWhileLoading();
    void leaveAfterFailure();
    void exit(PayStatus status);
    void retranslate();

    PayDialogEnv env_;
    PayResSpec spec_;
    QList<GoodsCartStruct> meituanLines_;
    bool busy_ = false;
    QLabel* title_;
    QLabel* amount_;
    QLabel* message_;
    QLabel* meituanLine_ = nullptr;
    QLabel* description_;
    KeloButton* left_;
    KeloButton* retry_ = nullptr;
};

// The result dialog of a payment without customer action.
class PayResDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 480;
    static constexpr int dialogHeight = 480;

    PayResDialog(PayDialogEnv env, double payPrice, PayStatus payStatus, std::optional<PaySituation> situation,
                 QWidget* parent = nullptr);
    PayResWidget* view() const { return view_; }

private:
    PayResWidget* view_;
};

Future<std::optional<PayStatus>> showPayResDialog(const QWidget* context, PayDialogEnv env, double payPrice,
                                                  PayStatus payStatus, std::optional<PaySituation> situation);

// The picture of an outcome, and its title and description.
QString payStatusPicture(PayStatus status);

}  // namespace kelo
