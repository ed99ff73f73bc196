#pragma once
// The order remark of a checkout: a box of up to three lines and 200
// characters with a counter, the store's default remark as its hint, and
// the store's preset remarks as buttons that append their text. Confirm
// hands the text (empty clears the remark) to the caller; Cancel keeps it.
#include "pages/settlement/apis/order_confirm_models.h"
#include "widgets/common/kelo_dialog.h"

#include <functional>

class QLabel;

namespace kelo {

class KeloButton;
class KeloTextField;

class SettlementRemarkDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 600;
    static constexpr int heightWithPresets = 262;
    static constexpr int heightWithout = 222;
    static constexpr QSize inputSize{552, 90};
    static constexpr int maxLength = 200;

    SettlementRemarkDialog(const QString& remark, const OrderConfirmModel* answer, std::function<void(QString)> onConfirm,
                           QWidget* parent = nullptr);
    // A preset button's width: 14 per ideograph, 7 per other character, plus 24.
    static int presetWidth(const QString& text);
    QString text() const;
    QString hint() const { return hint_; }
    QList<KeloButton*> presets() const { return presets_; }
    KeloTextField* field() const { return field_; }
    KeloDialogFooter* footer() const { return footer_; }

private:
    QString hint_;
    KeloTextField* field_;
    QLabel* counter_;
    QList<KeloButton*> presets_;
    KeloDialogFooter* footer_;
};

void showSettlementRemarkDialog(const QWidget* context, const QString& remark, const OrderConfirmModel* answer,
                                std::function<void(QString)> onConfirm);

}  // namespace kelo
