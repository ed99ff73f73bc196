#pragma once
// Returning an ordered dish of the table's open order: how many (the whole
// count proposed, a stepper from 0 to the count; a weighed dish goes back
// whole), what becomes of its stock (by the store's rule, chosen when the
// rule asks each time), a required note with the store's return presets, and
// whether the kitchen prints a return ticket. Confirm sends the return
// through the desk detail and closes once it went through; a refused or
// failed return leaves everything as entered. The discount and coupon flags
// travel when the dish carries them. No money moves here: the new amounts
// come with the reloaded detail.
#include "pages/desk/api/desk_models.h"
#include "pages/desk/api/desk_requests.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QVariant>

class QLabel;

namespace kelo {

class DeskNoteInput;
class DeskRefundTypeRow;
class KeloCheckbox;
class KeloTable;
class KeloTableModel;
class RefundAddMinus;

// The request a return starts from: the whole count, the type by the rule
// (1 restocked for rule 1, else written off) and the flags of the dish's
// item discount and coupons (null when absent).
DeskGoodsRefundReq deskGoodsRefundStart(const AssistantAddGoodsItem& dish, qint64 refundRule);

class DeskGoodsRefundDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    DeskGoodsRefundDialog(const AssistantAddGoodsItem& dish, qint64 refundRule, QWidget* parent = nullptr);
    const DeskGoodsRefundReq& request() const { return req_; }
    // Null for a weighed dish.
    RefundAddMinus* stepper() const { return stepper_; }
    DeskRefundTypeRow* refundType() const { return type_; }
    DeskNoteInput* note() const { return note_; }
    KeloCheckbox* printBox() const { return print_; }
    QString totalText() const;
    QString refundQuantityText() const;
    KeloTable* table() const { return table_; }
    KeloDialogFooter* footer() const { return footer_; }
    void confirm();

private:
    void setRefundTotal(int total);

    AssistantAddGoodsItem dish_;
    DeskGoodsRefundReq req_;
    KeloTableModel* rows_ = nullptr;
    KeloTable* table_ = nullptr;
    RefundAddMinus* stepper_ = nullptr;
    DeskRefundTypeRow* type_ = nullptr;
    DeskNoteInput* note_ = nullptr;
    KeloCheckbox* print_ = nullptr;
    QLabel* total_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
};

// Opens the dialog over `context` with the rule of the desk detail state's
// order; a tap outside closes it. No result.
Future<QVariant> showDeskGoodsRefundDialog(const QWidget* context, const AssistantAddGoodsItem& dish);

}  // namespace kelo
