/*
 * Declares the form that gathers an OrderExpressSendItem and the function that opens it.
 * setNeedLogistics and the input handlers change parcel_, refresh brings the widgets in line with
 * it, and confirm hands it on. The getters expose the live widgets and the parcel as filled so
 * far, before any check by confirm.
 */
#pragma once
// Ships a mall order: by courier (company and tracking number) or without
// logistics, with an optional note the member sees. Confirm hands one parcel
// in a one-element list to the caller, which posts it, and closes at once
// with 1; cancel closes with 0.
#include "pages/order/models/order_detail_models.h"
#include "pages/order/models/order_operation_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>

#include <functional>

namespace kelo {

class KeloFormInput;
class KeloFormSelect;
class KeloRadio;
class KeloTextController;
class KeloTextField;

class MallOrderSendDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 400;
    static constexpr QSize kField{270, 38};
    // Longest remark stored in the parcel; onTextChange cuts the text to it.
    static constexpr int kMaxRemark = 100;

    using OnConfirm = std::function<void(const QList<OrderExpressSendItem>&)>;
    // Keeps its own copy of the order, so the caller's need not outlive the dialog.
    MallOrderSendDialog(const OrderDetailModel& order, OnConfirm onConfirm, QWidget* parent = nullptr);
    // Needed to detach ctrl_ before the members are destroyed.
    ~MallOrderSendDialog() override;

    const OrderExpressSendItem& parcel() const { return parcel_; }
    QString addressText() const;
    KeloRadio* needRadio() const { return needRadio_; }
    KeloRadio* noNeedRadio() const { return noNeedRadio_; }
    QWidget* needChoice() const { return needChoice_; }
    QWidget* noNeedChoice() const { return noNeedChoice_; }
    KeloFormSelect* expressSelect() const { return expressSelect_; }
    KeloFormInput* trackingInput() const { return trackingInput_; }
    KeloTextField* remarkField() const { return remarkField_; }
    QWidget* expressRow() const { return expressRow_; }
    QWidget* trackingRow() const { return trackingRow_; }
    KeloDialogFooter* footer() const { return footer_; }

    void setNeedLogistics(bool need);
    void confirm();

private:
    void onTextChange();
    void refresh();

    OrderDetailModel order_;
    OnConfirm onConfirm_;
    // The form's state; a field the user has not touched keeps its value from the constructor.
    OrderExpressSendItem parcel_;
    // Taken from remarkField_, so it is valid only while that field exists.
    KeloTextController* ctrl_;
    KeloRadio* needRadio_;
    KeloRadio* noNeedRadio_;
    QWidget* needChoice_;
    QWidget* noNeedChoice_;
    QWidget* expressRow_;
    QWidget* trackingRow_;
    KeloFormSelect* expressSelect_;
    KeloFormInput* trackingInput_;
    KeloTextField* remarkField_;
    class QLabel* counter_;
    KeloDialogFooter* footer_;
};

Future<DialogResult> showMallOrderSendDialog(const QWidget* context, const OrderDetailModel& order,
                                             MallOrderSendDialog::OnConfirm onConfirm);

}  // namespace kelo
