#pragma once
// The details of a desk's timed fee: amount, duration, opening, start and
// end of charging, the back-end's breakdown and the charging rules of each
// period. Read-only it offers no Edit of the start (the order detail, the
// refund drawer, a reverse checkout, a timer not started).
#include "pages/desk/models/desk_service_fee_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QStringList>

#include <functional>

class QVBoxLayout;

namespace kelo {

class DeskServiceFeeTimerInfoDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    // `onEdit` opens the start editor with the start and the opening;
    // `money` formats amounts (the store's currency when absent).
    DeskServiceFeeTimerInfoDialog(DeskServiceFeeTimerInfo info, bool readOnly,
                                  std::function<void(const QString& start, const QString& open)> onEdit = {},
                                  std::function<QString(double)> money = {}, QWidget* parent = nullptr);

    // Shows `info` instead (the fee selector's live view after a reload).
    void setInfo(DeskServiceFeeTimerInfo info);
    void setOnEdit(std::function<void(const QString& start, const QString& open)> onEdit) { onEdit_ = std::move(onEdit); }

    // Every label-and-value row in order as "label|value" (tests).
    QStringList rowTexts() const { return rows_; }
    QWidget* editAction() const { return edit_; }

private:
    void build();
    QWidget* row(QVBoxLayout* into, const QString& label, const QString& value, int below, int labelWidth = -1,
                 int valueWidth = -1, QWidget* instead = nullptr, const QString& action = {},
                 std::function<void()> onAction = {});

    DeskServiceFeeTimerInfo info_;
    bool readOnly_;
    std::function<void(const QString&, const QString&)> onEdit_;
    std::function<QString(double)> money_;
    QWidget* body_ = nullptr;
    QWidget* edit_ = nullptr;
    QStringList rows_;
};

}  // namespace kelo
