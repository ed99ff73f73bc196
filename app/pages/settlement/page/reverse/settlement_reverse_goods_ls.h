#pragma once
// The goods column of a reverse checkout, 360 wide: the final cart's lines
// tagged as added, returned or voided, the table's service fees, and the
// footer with the count and the Return / Undo Return and Add Item buttons.
// The fees are the table's chosen ones (the desk's fee holder that the
// reverse checkout fills with the paid order's fees), as rows like those
// of the ordinary settlement list, kept while the choice changes.
// Tapping a paid line selects it for a return; the first selectable line is
// selected by itself while none is. Before the refund the cashier may
// return paid lines and leave; after it only added lines change, the
// table's fees may be chosen again (the Service Fee button, at a table's
// order only) and the page stays until the corrected order is paid.
#include "pages/settlement/page/reverse/settlement_reverse_context.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace kelo {

class DeskServiceFeeBtn;
class KeloButton;
class KeloKeyedChildren;
class SettlementHeader;

class SettlementReverseGoodsLs : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 360;
    static constexpr int footerHeight = 64;
    static constexpr int feeButtonRowHeight = 58;

    explicit SettlementReverseGoodsLs(SettlementReverseContext context, QWidget* parent = nullptr);

    void rebuild();
    // A tap on the row at `index` of the final cart.
    void select(qint64 index);
    // The back arrow.
    void leave();
    int rowCount() const { return rows_; }
    QWidget* footer() const { return footer_; }
    KeloButton* returnButton() const { return returnButton_; }
    KeloButton* addButton() const { return addButton_; }
    QLabel* totalLabel() const { return total_; }
    // The holder of the fee rows, shown while there are fees.
    QWidget* feeRows() const { return fees_; }
    SettlementHeader* header() const { return header_; }
    // The row of the Service Fee button: after the refund, at a table.
    QWidget* feeButtonRow() const { return feeButtonRow_; }
    DeskServiceFeeBtn* feeButton() const { return feeButton_; }

private:
    void rebuildFooter();
    void rebuildFees();
    void rebuildFeeButton();
    void feesLoaded();
    void confirmAgain();
    void tapReturn();
    void tapAdd();

    SettlementReverseContext context_;
    SettlementHeader* header_;
    QLabel* deskTitle_;
    QScrollArea* scroll_;
    QWidget* footer_;
    KeloButton* returnButton_;
    KeloButton* addButton_;
    QLabel* total_;
    int rows_ = 0;
    KeloKeyedChildren* rowKeyed_ = nullptr;  // the lines' rows, by md5
    QWidget* lines_ = nullptr;  // the lines' rows, 12 in from the sides
    QWidget* fees_ = nullptr;
    KeloKeyedChildren* feeKeyed_ = nullptr;  // the fee rows, by fee
    QWidget* feeButtonRow_ = nullptr;
    DeskServiceFeeBtn* feeButton_ = nullptr;  // made when its row first shows: it loads the fees then
    bool pending_ = false;
};

}  // namespace kelo
