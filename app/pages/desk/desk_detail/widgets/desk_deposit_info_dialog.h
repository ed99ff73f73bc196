#pragma once
// A table's deposit: what was paid, by whom, how and when, and its refund.
//
// DeskDepositInfoDialog shows the deposit record of the open desk order in two
// columns of rows, and offers Refund Deposit while the deposit may go back:
// a reserved table's deposit always, an open-table deposit only while the
// store takes deposits, and neither once the table is paid and waits to be
// cleared (the button follows the desk order's state while the dialog is
// open). Refunding asks DeskDepositRefundConfirmDialog, which also chooses the
// refund receipt, sends the refund, reloads the desk detail and closes; a
// refused refund leaves the dialog open (the HTTP client has said why). A tap
// while a refund is being sent is ignored.
#include "pages/desk/api/desk_models.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QVariant>

class QLabel;

namespace kelo {

class KeloButton;
class KeloCheckBox2;
class KeloTapArea;

// HH:mm of a time of the form yyyy-MM-dd HH:mm:ss; a shorter text unchanged.
QString deskDepositPayTimeText(const QString& payTime);
// Whether the deposit may be refunded: a reserved table's (type 0) always, an
// open-table deposit (type 1) only with the store's deposits on; none while
// the desk order is to be cleared (state 4).
bool deskDepositRefundable(qint64 depositType, bool storeDepositOpen, qint64 deskOrderState);

class DeskDepositRefundConfirmDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit DeskDepositRefundConfirmDialog(bool cash, QWidget* parent = nullptr);
    bool printChosen() const { return print_; }
    QLabel* cashNotice() const { return cashNotice_; }
    KeloTapArea* printRow() const { return printRow_; }
    KeloButton* cancelButton() const { return cancel_; }
    KeloButton* confirmButton() const { return confirm_; }

private:
    bool print_ = true;
    QLabel* cashNotice_ = nullptr;
    KeloTapArea* printRow_ = nullptr;
    KeloCheckBox2* printBox_ = nullptr;
    KeloButton* cancel_ = nullptr;
    KeloButton* confirm_ = nullptr;
};

// Closes with the print choice on Confirm; with nothing on Cancel or outside.
Future<QVariant> showDeskDepositRefundConfirmDialog(const QWidget* context, bool cash);

class DeskDetailRepository;

class DeskDepositInfoDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit DeskDepositInfoDialog(const DepositInfo& deposit, QWidget* parent = nullptr);
    // The rows' values, left column then right column.
    QStringList rowTexts() const;
    QWidget* remarkValue() const { return remark_; }
    KeloTapArea* backButton() const { return back_; }
    KeloButton* refundButton() const { return refund_; }
    KeloButton* confirmButton() const { return confirm_; }
    bool busy() const { return busy_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateFooter();
    // A refund left unknown with its read failed is read first; a deposit
    // found given back closes the dialog, told.
    void refundDeposit();
    void askAndRefund();
    bool depositHeld(const DeskDetailRepository& held) const;
    void tellRefund(const QString& contentKey);

    DepositInfo deposit_;
    bool busy_ = false;
    bool watching_ = false;
    QList<QWidget*> values_;
    QWidget* remark_ = nullptr;
    KeloTapArea* back_ = nullptr;
    KeloButton* refund_ = nullptr;
    KeloButton* confirm_ = nullptr;
};

// Shown over `context`; a tap outside does not close it. No result.
Future<QVariant> showDeskDepositInfoDialog(const QWidget* context, const DepositInfo& deposit);

}  // namespace kelo
