#pragma once
// The Hold dialog of the bag at a desk: the bag's lines with a tick for each
// dish to hold until called (those already held start ticked), All and the
// count of ticked units. Hold writes the marks on every line of the local
// cart (lines of one key go together), sends the cart to the server cart
// when a member holds it, refreshes the bag and closes; Cancel and a tap
// outside change nothing.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QSet>
#include <QString>

namespace kelo {

class DeskDishSelectAll;
class KeloCheckBox2;
class KeloTapArea;

class DeskDishHoldOnDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit DeskDishHoldOnDialog(const QList<GoodsCartStruct>& lines, QWidget* parent = nullptr);

    // A line's options: the spec, "/" and each attribute, "/" and each add-on
    // with " x" and its count (1 when it carries none), without a leading "/".
    static QString goodsAttr(const GoodsCartStruct& line);
    // The price shown for a line: its real price (else its total), replaced,
    // unless a store item discount holds it, by each member price that applies.
    static double goodsTotalPrice(const GoodsCartStruct& line);

    int selectedCount() const;
    bool isAllSelected() const;
    void toggleSelectAll();
    void toggleSelectItem(const QString& key);
    bool isSelected(const QString& key) const { return selected_.contains(key); }
    void handleConfirm();

    QList<KeloTapArea*> rows() const { return rows_; }
    KeloTapArea* selectAllArea() const;
    KeloDialogFooter* footer() const { return footer_; }
    QString selectedCountText() const;

private:
    QWidget* buildRow(const GoodsCartStruct& line, QWidget* parent);
    void refresh();

    QList<GoodsCartStruct> lines_;
    QSet<QString> selected_;
    QList<KeloTapArea*> rows_;
    QList<KeloCheckBox2*> rowBoxes_;
    DeskDishSelectAll* selectAll_;
    KeloDialogFooter* footer_;
    bool confirming_ = false;
};

// Opens the dialog over `context` with the bag's lines.
Future<QVariant> showDeskDishHoldOnDialog(const QWidget* context, const QList<GoodsCartStruct>& lines);

}  // namespace kelo
