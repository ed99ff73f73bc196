#pragma once
// The hand-over detail, route "/handover/detail" with the open shift's id:
// the shift's takings as the back-end computed them, the corrections of the
// opening cash and the cash handed over (each with a note when it differs
// from the expected amount), the cash drawer, and the confirmation that
// hands the shift over and signs the terminal out.
//
// PettyCashDialog takes an amount on the numeric keypad; it closes with the
// amount or with nothing. HandoverPriceRemarkDialog takes the note of a
// correction and hands it to its confirm callback.
#include "pages/account/shift/handover_page_frame.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace kelo {

class HandoverIncomeOverview;
class HandoverOrderColumns;
class HandoverPaymentSections;
class HandoverPreviewDetail;
class HandoverReqNew;
class HandoverSession;
class KeloButton;
class KeloCheckbox;
class KeloTapArea;
class KeloTextField;

class PettyCashDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    PettyCashDialog(const QString& title, double amount, QWidget* parent = nullptr);
    KeypadAmountField* amountField() const { return amount_; }

private:
    KeypadAmountField* amount_ = nullptr;
};

// Closes with the entered amount on Confirm, with nothing otherwise.
Future<std::optional<double>> showPettyCashDialog(const QWidget* context, const QString& title, double amount);

class HandoverPriceRemarkDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int maxLength = 200;

    HandoverPriceRemarkDialog(const QString& title, const QString& remark, std::function<void(const QString&)> onConfirm,
                              QWidget* parent = nullptr);
    QString remark() const { return remark_; }
    KeloTextField* field() const { return field_; }
    QString counterText() const;
    KeloDialogFooter* footer() const { return footer_; }

private:
    QString remark_;
    std::function<void(const QString&)> onConfirm_;
    KeloTextField* field_;
    QLabel* counter_;
    KeloDialogFooter* footer_;
};

Future<DialogResult> showHandoverPriceRemarkDialog(const QWidget* context, const QString& title, const QString& remark,
                                                   std::function<void(const QString&)> onConfirm);

// The confirmation: the print choice and "Handover & Exit", which starts the
// hand-over and closes with 1 at once.
class ConfirmHandoverDialog : public KeloAlertCustom {
    Q_OBJECT
public:
    explicit ConfirmHandoverDialog(HandoverReqNew* request, QWidget* parent = nullptr);
    KeloCheckbox* printBox() const { return print_; }

private:
    QPointer<HandoverReqNew> request_;
    KeloCheckbox* print_;
};

class HandoverDetail : public QWidget {
    Q_OBJECT
public:
    // `routeArgument` is the shift's id.
    explicit HandoverDetail(const QVariant& routeArgument = {}, QWidget* parent = nullptr);

    // The amounts as shown: opening cash, cash in, cash out.
    QStringList cardAmounts() const;
    QString timesLine() const;
    KeloTapArea* pettyCashBox() const { return pettyBox_; }
    // The cash-out box; nullptr in an open hand-over, whose cash out cannot be edited.
    KeloTapArea* submitAmountBox() const { return submitBox_; }
    KeloButton* drawerButton() const { return drawer_; }
    KeloButton* confirmButton() const { return confirm_; }
    HandoverPaymentSections* paymentSections() const { return payments_; }
    HandoverOrderColumns* orderColumns() const { return orders_; }

    void correctPettyCash();
    void correctSubmitAmount();
    void confirmHandover();

private:
    // Makes the page's widgets once; a language switch sets their texts in
    // place (retranslate), so a scrolled page stays where the cashier left it.
    void build();
    void retranslate();
    void refresh();

    QVariant routeArgument_;
    HandoverPageFrame frame_;
    QPointer<HandoverPreviewDetail> detail_;
    QPointer<HandoverReqNew> request_;
    QPointer<HandoverSession> session_;
    QLabel* times_ = nullptr;
    QLabel* type_ = nullptr;
    HandoverIncomeOverview* income_ = nullptr;
    QLabel* cardLabels_[3] = {};
    QLabel* cardAmounts_[3] = {};
    KeloTapArea* pettyBox_ = nullptr;
    KeloTapArea* submitBox_ = nullptr;
    HandoverPaymentSections* payments_ = nullptr;
    HandoverOrderColumns* orders_ = nullptr;
    KeloButton* drawer_ = nullptr;
    KeloButton* confirm_ = nullptr;
};

}  // namespace kelo
