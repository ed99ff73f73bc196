#pragma once
// The details of a desk's timed fee: amount, duration, opening, start and
// end of charging, the back-end's breakdown and the charging rules of each
// period. Read-only it offers no Edit of the start (the order detail, the
// refund drawer, a reverse checkout, a timer not started).
#include "pages/desk/models/desk_service_fee_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QStringList>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloDialogHeader;
class KeloKeyedChildren;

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
    // The body is made once; a new fee or a language sets its texts, and
    // only a breakdown line or a period that changed is made anew.
    void build();
    void fill();

    struct Row {
        QWidget* widget = nullptr;
        QLabel* label = nullptr;
        QLabel* value = nullptr;
    };
    Row row(QVBoxLayout* into, int below, int labelWidth = -1, int valueWidth = -1, QWidget* instead = nullptr,
            bool action = false);
    void setRow(const Row& r, const QString& label, const QString& value);

    DeskServiceFeeTimerInfo info_;
    bool readOnly_;
    std::function<void(const QString&, const QString&)> onEdit_;
    std::function<QString(double)> money_;
    QWidget* body_ = nullptr;
    QWidget* edit_ = nullptr;
    QStringList rows_;
    KeloDialogHeader* header_ = nullptr;
    QLabel* detailHeading_ = nullptr;
    QLabel* ruleHeading_ = nullptr;
    Row amount_, duration_, open_, start_, end_, breakdownRow_, timing_, periodRule_, effective_;
    QWidget* breakdown_ = nullptr;
    KeloKeyedChildren* lines_ = nullptr;    // the breakdown's lines
    KeloKeyedChildren* periods_ = nullptr;  // a row per charging period
    int language_ = 0;
};

}  // namespace kelo
