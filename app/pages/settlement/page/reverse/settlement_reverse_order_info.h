#pragma once
// The bill column of a reverse checkout, 320 wide: the settlement page's
// bill with the refund block under its rows (what the old order was paid,
// by which payments, and Refunds) until the refund is made, and the return
// panel that slides in over it while a paid line's return is entered (how
// many, written off or back into stock, a note). The refund dialog sends
// every return in one request.
#include "pages/settlement/page/reverse/settlement_reverse_context.h"
#include "pages/settlement/page/settlement_env.h"

#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace kelo {

class KeloButton;
class KeloButtonGroup;
class KeloCheckBox2;
class KeloKeyedChildren;
class OrderRemarkInput;
class KeloTapArea;
class KeloTextController;
class KeloTextField;
class SettlementOrderInfo;

// The return count's stepper: minus, the number field (216 × 38), plus.
class SettlementRefundAddMinus : public QWidget {
    Q_OBJECT
public:
    SettlementRefundAddMinus(int value, int max, QWidget* parent = nullptr);
    void setValue(int value, int max);
    int value() const { return value_; }
    KeloTapArea* plusButton() const { return plus_; }
    KeloTapArea* minusButton() const { return minus_; }
    KeloTextField* field() const { return field_; }
    KeloTextController* controller() const { return controller_; }
    // What a typed text counts as: not a number (empty too) 1, above max max, below 0 0.
    static int parsed(const QString& text, int max);

signals:
    void changed(const QString& action, int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step(int by);
    void typed(const QString& text);
    void refresh();

    int value_;
    int max_;
    bool settingText_ = false;
    KeloTapArea* minus_;
    KeloTapArea* plus_;
    KeloTextController* controller_;
    KeloTextField* field_;
};

// The refund confirmation, 412 × 236.
class SettlementReverseRefundDialog : public QWidget {
    Q_OBJECT
public:
    explicit SettlementReverseRefundDialog(SettlementReverseContext context, QWidget* parent = nullptr);
    bool printTicket() const { return print_; }
    KeloCheckBox2* printBox() const { return printBox_; }
    KeloButton* confirmButton() const;
    void confirm();

private:
    SettlementReverseContext context_;
    bool print_ = true;
    KeloCheckBox2* printBox_;
    class KeloDialogFooter* footer_;
};

class SettlementReverseOrderInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 320;
    static constexpr int slideMs = 300;

    SettlementReverseOrderInfo(const SettlementEnv& env, SettlementReverseContext context, QWidget* parent = nullptr);

    SettlementOrderInfo* bill() const { return bill_; }
    QWidget* refundBlock() const { return refundBlock_; }
    QWidget* returnPanel() const { return panel_; }
    SettlementRefundAddMinus* stepper() const { return stepper_; }
    KeloButtonGroup* typeGroup() const { return typeGroup_; }
    OrderRemarkInput* note() const { return note_; }
    KeloButton* refundButton() const { return refundButton_; }
    KeloButton* panelConfirm() const { return panelConfirm_; }
    const SettlementReverseRefundInfo& workingEntry() const { return working_; }
    // The panel's Confirm and close icon; the refund block's button.
    void confirmReturn();
    void closePanel();
    void tapRefund();
    // Opens the refund dialog (the Douyin voucher check passed).
    virtual void openRefundDialog();

private:
    void rebuild();
    void rebuildRefundBlock();
    void rebuildPanel();
    void slide(bool panelShown);

    SettlementEnv env_;
    SettlementReverseContext context_;
    SettlementOrderInfo* bill_;
    QWidget* refundBlock_;
    QWidget* refundRows_ = nullptr;
    KeloKeyedChildren* refundKeyed_ = nullptr;  // the paid total and the payments
    KeloButton* refundButton_;
    QWidget* panel_;
    QLabel* goodsName_;
    QWidget* countSection_;
    SettlementRefundAddMinus* stepper_;
    KeloButtonGroup* typeGroup_;
    OrderRemarkInput* note_;
    KeloButton* panelConfirm_;
    QVariantAnimation* slide_;
    SettlementReverseRefundInfo working_;
    qint64 confirmedCount_ = 1;
    bool returnedBefore_ = false;
    bool panelShown_ = false;
};

}  // namespace kelo
