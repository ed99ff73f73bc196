#pragma once
// The bill column of the settlement page, 320 wide: the title bar, the rows
// of the bill (totals, discounts, amount due, payments, each discount and
// payment with its close icon), an optional refund block, and the footer
// with the receipt choice and what remains to pay. It rebuilds from the
// confirm answer, the request and the computed amounts, and tells the
// customer display the prices at every rebuild that has an answer. The rows
// are kept by key and updated in place, so the scroll and the folds stay.
#include "pages/settlement/page/bill/settlement_bill_rows.h"
#include "pages/settlement/page/settlement_env.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloCheckbox;
class KeloKeyedChildren;
class SettlementHeader;

class SettlementOrderInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 320;
    static constexpr int footerHeight = 64;
    static constexpr int separatorWidth = 296;
    static const QColor footerColor;  // #EEF0FE

    explicit SettlementOrderInfo(SettlementEnv env, QWidget* refundInfo = nullptr, QWidget* parent = nullptr);

    // Builds the rows again now (rebuilds are otherwise gathered into one per turn).
    void rebuild();
    const QList<BillRow>& rows() const { return rows_; }
    // The shown row widgets by key (a key may occur more than once).
    QList<QWidget*> rowWidgets(const QString& key) const;
    QWidget* rowsArea() const;
    QWidget* footer() const { return footer_; }
    QLabel* remainingLabel() const { return remainingFigure_; }
    KeloCheckbox* printBox() const { return printBox_; }
    int rebuildCount() const { return rebuilds_; }

private:
    void scheduleRebuild();
    void buildFooter();
    BillRowActions actions();
    void removeBalance();
    void refundDeposit();

    SettlementEnv env_;
    QScrollArea* scroll_;
    QWidget* rowsHost_ = nullptr;
    KeloKeyedChildren* rowKeyed_ = nullptr;  // the rows, keyed by bill key and shape
    QList<BillRow> rows_;
    QList<std::pair<QString, QWidget*>> shown_;
    QWidget* footer_;
    QWidget* footerLeft_ = nullptr;
    KeloCheckbox* printBox_ = nullptr;
    QWidget* receiptChoice_ = nullptr;
    QWidget* depositChoice_ = nullptr;
    KeloCheckbox* receiptBox_ = nullptr;
    KeloCheckbox* depositBox_ = nullptr;
    QLabel* receiptLabel_ = nullptr;
    QLabel* depositLabel_ = nullptr;
    QLabel* remainingTitle_;
    QLabel* remainingSymbol_;
    QLabel* remainingFigure_;
    bool pending_ = false;
    int rebuilds_ = 0;
};

}  // namespace kelo
