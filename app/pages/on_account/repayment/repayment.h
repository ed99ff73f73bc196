#pragma once
// The repayment page ("/on_account/repayment", the holder's id as the route
// argument): the holder, the bill (by account or chosen orders, the amount,
// the discount, the note) and the payment tiles. A paid repayment pops the
// page ("success" at the counter, PayStatus succeed online).
#include "pages/on_account/repayment/repayment_state.h"
#include "pages/settlement/apis/custom_payment.h"
#include "pages/settlement/flow/checkout_services.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_table.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace kelo {

class CustomPaymentListRp;
class KeloButton;
class KeloKeyedChildren;
class MemberSaleAmountDialog;
class MemberSalePayTiles;
class NavigatorPayDialogs;
class SettlementHeader;

class OnAccountRepayment : public QWidget {
    Q_OBJECT
public:
    explicit OnAccountRepayment(const QVariant& personId, QWidget* parent = nullptr);
    ~OnAccountRepayment() override;
    OnAccountRepaymentState& state() { return *state_; }
    MemberSalePayTiles* tiles() const { return tiles_; }
    void chooseType(qint64 repaymentType);
    void openOrders();
    void openPrice(const QString& priceKey);
    void openRemark();
    void payCash();
    void payCustom(const CustomPayment& payment);
    void payOnline(const QString& method);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildPerson();
    void showPerson();
    void buildBill();
    void showBill();
    void refreshTiles();

    std::unique_ptr<OnAccountRepaymentState> state_;
    std::unique_ptr<CheckoutServices> services_;
    std::unique_ptr<NavigatorPayDialogs> dialogs_;
    QPointer<CustomPaymentListRp> customPayments_;
    QPointer<QWidget> heldWindow_;
    QVBoxLayout* person_;
    QVBoxLayout* bill_;
    SettlementHeader* personHeader_ = nullptr;
    KeloKeyedChildren* personCard_ = nullptr;
    KeloButton* back_ = nullptr;
    SettlementHeader* billHeader_ = nullptr;
    KeloKeyedChildren* billRows_ = nullptr;
    QLabel* billBarTitle_ = nullptr;
    QLabel* due_ = nullptr;
    QLabel* remark_ = nullptr;
    QLabel* total_ = nullptr;
    MemberSalePayTiles* tiles_ = nullptr;
};

// The amount or the discount of the repayment.
MemberSaleAmountDialog* repaymentPriceDialog(OnAccountRepaymentState& state, const QString& priceKey);
MemberSaleAmountDialog* repaymentCashPayDialog(OnAccountRepaymentState& state);
MemberSaleAmountDialog* repaymentCustomPayDialog(OnAccountRepaymentState& state, const CustomPayment& payment);

// The repayment's note, up to 200 characters.
class RepaymentRemarkDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int maxLength = 200;
    RepaymentRemarkDialog(QString remark, std::function<void(const QString&)> onConfirm, QWidget* parent = nullptr);
    QString remark() const { return remark_; }

private:
    QString remark_;
    std::function<void(const QString&)> onConfirm_;
};

// The charged orders a by-orders repayment settles.
class OnAccountRepaymentOrderDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit OnAccountRepaymentOrderDialog(OnAccountRepaymentState& state, QWidget* parent = nullptr);
    const QList<qint64>& selectedIds() const { return selectedIds_; }
    // The orders' grid (rows built while on screen).
    KeloTable* table() const { return table_; }
    void toggle(qint64 id);
    // The choice replaced whole (the rows' marks follow).
    void setSelected(const QList<qint64>& ids);
    void confirm();
    double selectedTotal() const;

private:
    void rebuildList();
    void refreshMarks();
    void refetch();
    OnAccountRepaymentState& state_;
    QList<qint64> selectedIds_;
    QVBoxLayout* list_;
    QLabel* summary_;
    KeloTableModel* rows_;
    QPointer<KeloTable> table_;
};

}  // namespace kelo
