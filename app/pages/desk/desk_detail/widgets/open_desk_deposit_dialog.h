#pragma once
// The deposit form of a table in service: the amount (digit pad with a
// point, two decimals at most; typed text that is no amount keeps the old
// value), the contact and the form of address, the mobile (11 digits at
// most), a remark with the store's opening presets cut at 200. Collect
// checks amount, mobile and its form, then opens the deposit payment; once
// that is paid the form closes with "success". Cancel closes with nothing.
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_text_controller.h"

#include <QString>

#include <optional>

class QLabel;
class QStackedWidget;

namespace kelo {

class DeskNoteInput;
class KeloButton;
class KeloElidedLabel;
class KeloNumericKeypad;
class KeloTapArea;
class KeloTextField;

// One pad key on a field of the form; nothing when the key is refused.
std::optional<KeloTextEditingValue> depositFormKey(const KeloTextEditingValue& value, const QString& key,
                                                   bool allowDecimal, std::optional<int> maxLength);
// Typed amount text: kept when empty or an amount of two decimals at most.
bool depositAmountTypedOk(const QString& text);
bool depositMobileOk(const QString& mobile);

class OpenDeskDepositDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kMobileMax = 11;
    static constexpr int kContactMax = 20;
    static constexpr int kRemarkMax = 200;

    // `deskOrderId` 0: the open order the desk detail holds when Collect is tapped.
    explicit OpenDeskDepositDialog(qint64 deskOrderId, QWidget* parent = nullptr);

    double amount() const;
    QString input() const { return input_; }
    qint64 sex() const { return sex_; }
    void selectType(const QString& name, bool requestFocus = false);
    void keyPressed(const QString& key);
    void submit();

    KeloTextController* amountCtrl() const { return amountCtrl_; }
    KeloTextController* contactCtrl() const { return contactCtrl_; }
    KeloTextController* mobileCtrl() const { return mobileCtrl_; }
    DeskNoteInput* remarkInput() const { return remark_; }
    KeloTapArea* amountRow() const { return amountRow_; }
    KeloTapArea* mobileRow() const { return mobileRow_; }
    KeloTapArea* remarkRow() const { return remarkRow_; }
    KeloButton* femaleButton() const { return female_; }
    KeloButton* maleButton() const { return male_; }
    KeloNumericKeypad* keypad() const { return keypad_; }
    KeloButton* cancelButton() const { return cancel_; }
    KeloButton* collectButton() const { return collect_; }
    QString currencyUnit() const;

private:
    void refresh();
    void rebuildKeypad();

    qint64 deskOrderId_;
    QString input_ = QStringLiteral("amount");
    qint64 sex_ = 0;
    KeloTextController* amountCtrl_;
    KeloTextController* contactCtrl_;
    KeloTextController* mobileCtrl_;
    KeloTextField* amountField_;
    KeloTextField* contactField_;
    KeloTextField* mobileField_;
    QLabel* unit_;
    KeloTapArea* amountRow_;
    KeloTapArea* mobileRow_;
    KeloTapArea* remarkRow_;
    KeloElidedLabel* remarkValue_;
    KeloButton* female_;
    KeloButton* male_;
    QStackedWidget* panel_;
    QWidget* keypadHolder_;
    KeloNumericKeypad* keypad_ = nullptr;
    DeskNoteInput* remark_;
    KeloButton* cancel_;
    KeloButton* collect_;
};

// Opens the form over `context`; "success" once the deposit is paid.
Future<QVariant> showOpenDeskDepositDialog(const QWidget* context, qint64 deskOrderId);

}  // namespace kelo
