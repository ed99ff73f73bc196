#pragma once
// The confirmation before a pay-later order is cancelled: whether to print
// the kitchen refund ticket (ticked at first), then Confirm hands that choice
// to the caller and closes with 1; Cancel closes with 0.
//
//   showOrderCancelDialog(this, [rp](bool print) { rp->orderCancel(8, id, print, type); });
#include "widgets/common/kelo_dialog.h"

#include <functional>

namespace kelo {

class KeloCheckBox2;
class KeloTapArea;

class OrderCancelDialog : public KeloAlertCustom {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 210;

    explicit OrderCancelDialog(std::function<void(bool orderPrint)> onConfirm, QWidget* parent = nullptr);

    bool printChoice() const { return print_; }
    KeloCheckBox2* printBox() const { return box_; }
    KeloTapArea* printLabel() const { return label_; }

    void confirm();

private:
    std::function<void(bool)> onConfirm_;
    bool print_ = true;
    KeloCheckBox2* box_;
    KeloTapArea* label_;
};

Future<DialogResult> showOrderCancelDialog(const QWidget* context, std::function<void(bool orderPrint)> onConfirm);

}  // namespace kelo
