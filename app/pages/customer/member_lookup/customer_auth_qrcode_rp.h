#pragma once
// The member authorisation of the search pad ("Member Auth"): a customer who
// would rather not say the mobile number scans a QR code, shown on the
// terminal and on the customer display, with WeChat and agrees; the back-end
// then tells the customer's mobile, which the search panel looks up.
//
//   auth->fetch(this).then(this, [this](PayStatus s) {
//       if (s == PayStatus::succeed) keywordSearch(auth->authorizedMobile());
//   });
//
// While the QR dialog is open the back-end is asked every 3 s whether the
// customer has agreed, for as long as the dialog stays open. A refused check
// ends it at once. An answer that comes after the dialog closed closes
// nothing.
#include "pages/customer/apis/customer_models.h"
#include "pages/settlement/flow/settlement_types.h"
#include "provider/notifier.h"
#include "utils/future.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace kelo {

class SecondScreenUtils;

class CustomerAuthQrcodeRp : public Notifier {
    Q_OBJECT
public:
    static constexpr int kPollMs = 3000;

    explicit CustomerAuthQrcodeRp(QObject* parent = nullptr);
    ~CustomerAuthQrcodeRp() override;

    const AssistantMemberAuthQrcodeResp& state() const { return state_; }
    // The customer's mobile once an authorisation succeeded, else "".
    const QString& authorizedMobile() const { return mobile_; }
    bool polling() const;
    // The checks sent since the poll started.
    int checksSent() const { return checks_; }
    // The open QR dialog, or null.
    QWidget* dialog() const { return dialog_; }
    // Tests shorten the 3 s between checks.
    void setPollInterval(int ms);

    // One authorisation for the screen of `context`: succeed with the mobile
    // in authorizedMobile(); failed when the QR code or a check was refused or
    // the cashier closed the dialog.
    Future<PayStatus> fetch(QWidget* context);
    // (Re)starts the checks.
    void handleAuthorizationCheck(QWidget* context);

private:
    void stopPoll();
    void closeDialog(PayStatus status);
    void send(const QString& key, const QVariantMap& value = {});

    AssistantMemberAuthQrcodeResp state_;
    QString mobile_;
    QTimer* poll_ = nullptr;
    int checks_ = 0;
    QPointer<QWidget> dialog_;
    QPointer<QWidget> context_;
};

// The QR dialog: the title over the QR picture (200 × 200) and a close icon,
// which closes it as failed.
class QrcodeAuthDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPicture = 200;
    explicit QrcodeAuthDialog(CustomerAuthQrcodeRp* auth, QWidget* parent = nullptr);
    // The picture shown; null when the data does not decode.
    const QImage& picture() const { return picture_; }
    QWidget* closeIcon() const { return close_; }

private:
    void rebuild();

    QPointer<CustomerAuthQrcodeRp> auth_;
    QLabel* title_ = nullptr;
    QLabel* qr_ = nullptr;
    QWidget* close_ = nullptr;
    QImage picture_;
};

}  // namespace kelo
