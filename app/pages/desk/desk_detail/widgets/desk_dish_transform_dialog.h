#pragma once
// Moving dishes of one add-order to another table. The dishes that were not
// returned are listed, all ticked at first (returned ones are not listed);
// the footer counts the ticked units (a weighed dish counts its `num`).
// Select Table asks the desk selector for the target and moves the ticked
// dishes through the desk detail; the dialog closes after a move and stays
// as it was when the selector is left without a choice or the move fails.
// Whole dishes move: there are no partial quantities.
#include "pages/desk/api/desk_models.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QVariant>

class QLabel;

namespace kelo {

class KeloTable;
class KeloTableModel;

// The units the ticked dishes make: the `num` of each dish among `ids`.
qint64 deskDishTransformCount(const QList<AssistantAddGoodsItem>& dishes, const QList<qint64>& ids);
// The option text of a dish's goods cell: its spec, attributes and add-ons.
QString deskDishGoodsOptions(const AssistantAddGoodsItem& dish);
// The quantity cell: "x " and the weight with its unit for a weighed dish, else "x " and the count.
QString deskDishQuantityText(const AssistantAddGoodsItem& dish);

class DeskDishTransformDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    DeskDishTransformDialog(const QList<AssistantAddGoodsItem>& dishes, qint64 addOrderId, QWidget* parent = nullptr);
    const QList<AssistantAddGoodsItem>& movable() const { return movable_; }
    QList<qint64> selectedIds() const { return selected_; }
    qint64 count() const { return count_; }
    QString countText() const;
    KeloTable* table() const { return table_; }
    KeloDialogFooter* footer() const { return footer_; }

private:
    void setSelected(const QVariantList& keys);
    void confirm();

    qint64 addOrderId_;
    QList<AssistantAddGoodsItem> movable_;
    QList<qint64> selected_;
    qint64 count_ = 0;
    bool busy_ = false;
    KeloTableModel* rows_ = nullptr;
    KeloTable* table_ = nullptr;
    QLabel* countLabel_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
};

// Shown over `context`; a tap outside closes it. No result.
Future<QVariant> showDeskDishTransformDialog(const QWidget* context, const QList<AssistantAddGoodsItem>& dishes,
                                             qint64 addOrderId);

}  // namespace kelo
