#pragma once
// Adds or edits an account holder: name, mobile, note, credit limit and the
// PIN asked at on-account purchases. Closes with true once the back-end
// accepted the save; Cancel or a tap outside closes it without a value.
// An add whose answer was lost is settled by the holders read back: the one
// new since the add with all it sent proves it; none, and it was not taken;
// several, and the cashier is told it is unknown. Until a read settles it,
// every Confirm to add reads the holders before anything is sent. An edit
// whose answer was lost is read back; sending it again does no harm.
//
//   KeloNavigator::showDialog(this, new PersonEditorDialog(req, usedAmount))
//       .then(this, [this](const QVariant& saved) { if (saved.isValid()) reload(); });
#include "pages/on_account/api/on_account_apis_model.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"

#include <QPointer>
#include <QSet>

#include <optional>

class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloFormInput;
class KeloRadioCircle;

// The first check that the holder fails, in the editor's order; none when it may be saved.
// `hadPin`: the holder had a PIN when the editor opened.
std::optional<QString> personEditorCheck(const OnAccountPersonEditReq& req, bool hadPin);

class PersonEditorDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 590;
    static constexpr int dialogHeight = 578;

    PersonEditorDialog(OnAccountPersonEditReq req, double minAmount, QWidget* parent = nullptr);

    const OnAccountPersonEditReq& request() const { return req_; }
    bool saving() const { return saving_; }
    KeloFormInput* nameInput() const { return name_; }
    KeloFormInput* mobileInput() const { return mobile_; }
    KeloFormInput* amountInput() const { return amount_; }
    // The PIN fields; shown while the PIN is on.
    KeloFormInput* pinInput() const { return pin_; }
    KeloFormInput* confirmInput() const { return confirm_; }
    // Taps on the PIN switch's choices.
    void choosePin(bool on);
    void confirm();
    // The credit-limit input lost the focus: raised to the lower bound.
    void amountLeft();

private:
    // The form, made once; the PIN switch, the eye and a raised limit change
    // what its fields show.
    void buildForm();
    void showPin();
    QString amountText() const;
    // The add, with the ids of the holders listed under its name before it.
    void sendCreate(const QSet<qint64>& before);
    // Reads the holders after a lost add; `sendIfNotTaken`: a tap that goes
    // on with this add when nothing shows the lost one taken.
    void settleLostCreate(bool sendIfNotTaken);
    void saveEdit();

    OnAccountPersonEditReq req_;
    double minAmount_;
    bool hadPin_;
    bool pinHidden_ = true;
    bool confirmHidden_ = true;
    bool saving_ = false;
    QVBoxLayout* form_ = nullptr;
    QPointer<KeloFormInput> name_, mobile_, remark_, amount_, pin_, confirm_;
    QWidget* pinRow_ = nullptr;
    QWidget* confirmRow_ = nullptr;
    KeloRadioCircle* pinOnMark_ = nullptr;
    KeloRadioCircle* pinOffMark_ = nullptr;
};

}  // namespace kelo
