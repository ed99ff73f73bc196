#pragma once
// Asks for an authorising account when the signed-in one may not cancel or
// refund the order. The password leaves the dialog only encrypted, as the
// back-end expects: "<password>-<epoch milliseconds>" under the terminal's
// shared key (see AESUtils). The callback performs the operation; the dialog
// closes with 1 when it yields true and stays open with the typed values
// otherwise. Without a configured key it says so and sends nothing.
//
//   showOrderRejectAuthDialog(this, {.isWholeOrder = true, .onConfirm = [](const QString& a, const QString& p) {
//       return rp->orderCancel(2, id, print, type, {.authAccount = a, .authPassword = p});
//   }});
#include "widgets/common/kelo_dialog.h"

#include <functional>

namespace kelo {

class KeloFormInput;

struct OrderRejectAuthArgs {
    bool isWholeOrder = true;  // false: a refund
    std::function<Future<bool>(const QString& account, const QString& encryptedPassword)> onConfirm;
    std::function<qint64()> nowMs;  // absent: the system clock
};

class OrderRejectAuthDialog : public KeloAlertCustom {
    Q_OBJECT
public:
    static constexpr int kWidth = 412;
    static constexpr int kHeight = 305;
    static constexpr QSize kInput{270, 38};

    explicit OrderRejectAuthDialog(OrderRejectAuthArgs args, QWidget* parent = nullptr);

    // "<password>-<milliseconds>", the text that is encrypted.
    static QString plainText(const QString& password, qint64 epochMs);

    KeloFormInput* accountInput() const { return account_; }
    KeloFormInput* passwordInput() const { return password_; }
    bool submitting() const { return submitting_; }
    QString descriptionText() const;

    void confirm();

private:
    OrderRejectAuthArgs args_;
    KeloFormInput* account_;
    KeloFormInput* password_;
    bool submitting_ = false;
};

Future<DialogResult> showOrderRejectAuthDialog(const QWidget* context, OrderRejectAuthArgs args);

}  // namespace kelo
