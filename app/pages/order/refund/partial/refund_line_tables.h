#pragma once
// The three tables of the partial refund page that list what can be
// refunded: the goods lines, the service fees and the delivery fee. Each row
// shows what was paid, what was refunded before and what the latest
// recalculation makes refundable now; with "Specific Items" (mode 1) a tick
// column lets the cashier choose the lines. A table reports each change of
// its ticks; it sends nothing itself.
//
//   auto* goods = new PartialRefundGoodsTable({.refundGoods = info.refundGoods, .orderType = info.orderType}, 1024, this);
//   connect(goods, &PartialRefundGoodsTable::selectionChanged, this, &Page::onGoodsTicks);
//   goods->setInput({...});   // after every calc answer: only the rows that changed are drawn again
#include "pages/order/models/order_refund_calc_models.h"
#include "pages/order/refund/partial/refund_line_grid.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kelo {


// Refundable amount of a line in the calc answer: of several entries for the
// same line the last counts; a line without one has 0.
double refundableOf(const QList<CalcRefundGoods>& data, qint64 orderGoodsId);

// What the three tables share: a grid over a row model, rebuilt when the
// columns change (mode, order type), otherwise updated row by row.
class PartialRefundLineTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSelectWidth = 50;
    static constexpr int kHeaderHeight = 40;

    RefundLineGrid* grid() const { return grid_; }
    KeloTableModel* rows() const { return rows_; }
    int pageWidth() const { return pageWidth_; }

protected:
    PartialRefundLineTable(int pageWidth, QWidget* parent);
    // Puts up a new grid when the column keys or widths differ from the
    // shown ones, then gives the model these rows (only changed rows are
    // drawn again while the line ids stay the same).
    void show(const QList<KeloTableColumn>& columns, int frozenCount, int rowHeight, QList<QVariantMap> rows);
    // The tick column: each row's round mark in a 40 × 40 tap box; a tap
    // gives the row's id.
    KeloTableColumn tickColumn(std::function<void(qint64 id)> onTap) const;
    QWidget* tickCell(bool ticked, std::function<void()> onTap) const;
    QString money(double value) const;
    QString moneyTitle(const QString& title) const;

private:
    int pageWidth_;
    QVBoxLayout* box_;
    KeloTableModel* rows_;
    QPointer<RefundLineGrid> grid_;
    QStringList shownColumns_;
};

struct PartialRefundGoodsTableInput {
    QList<CanRefundGoods> refundGoods;
    QList<CalcRefundGoods> refundGoodsData;
    qint64 partRefundType = 0;  // 0 custom amount, 1 specific items
    qint64 orderType = -1;      // 2 dine-in: no packaging column
};

class PartialRefundGoodsTable : public PartialRefundLineTable {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;
    static constexpr int kColumnWidth = 136;
    static constexpr int kNameMin = 240;

    PartialRefundGoodsTable(const PartialRefundGoodsTableInput& input, int pageWidth, QWidget* parent = nullptr);
    void setInput(const PartialRefundGoodsTableInput& input);
    const QList<qint64>& selectedIds() const { return selected_; }
    // What a tap on a line's tick does.
    void toggle(qint64 id);

    // The goods-name column: the page less the other columns and 24, less
    // 40 more with ticks, never below 240.
    static int nameColumnWidth(int pageWidth, qint64 orderType, qint64 partRefundType);
    // The "Ordered/Refunded" cell's two texts: "3" or "1(1.5kg)", and "/1".
    static QString orderedText(const CanRefundGoods& line);
    static QString refundedCountText(const CanRefundGoods& line);
    // Height on the page: 80 per line and 50.
    int pageHeight() const { return kRowHeight * int(input_.refundGoods.size()) + 50; }

signals:
    void selectionChanged(const QList<qint64>& ids);

private:
    void rebuild();
    QVariantMap rowOf(const CanRefundGoods& line) const;

    PartialRefundGoodsTableInput input_;
    QList<qint64> selected_;
};

struct PartialRefundServiceFeeTableInput {
    QList<CanRefundServiceFee> refundServiceFee;
    qint64 partRefundType = 0;
    QList<CalcRefundGoods> refundGoodsData;
    QList<qint64> selectedIds;  // read once, when the table is made
};

class PartialRefundServiceFeeTable : public PartialRefundLineTable {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 56;
    static constexpr int kFirstMin = 180;

    PartialRefundServiceFeeTable(const PartialRefundServiceFeeTableInput& input, int pageWidth, QWidget* parent = nullptr);
    void setInput(const PartialRefundServiceFeeTableInput& input);
    const QList<qint64>& selectedIds() const { return selected_; }
    void toggle(qint64 orderGoodsId);

    static int firstColumnWidth(int pageWidth, qint64 partRefundType);
    // The fee type's text; "" for a type with no name.
    static QString serviceTypeText(qint64 serviceType);

signals:
    void selectionChanged(const QList<qint64>& ids);

private:
    void rebuild();

    PartialRefundServiceFeeTableInput input_;
    QList<qint64> selected_;
};

struct PartialRefundDeliveryFeeTableInput {
    CanRefundDelivery refundDeliveryInfo;
    qint64 partRefundType = 0;
    bool selected = false;        // read once, when the table is made
    double refundableDelivery = 0;  // the calc answer's deliveryPrice
};

class PartialRefundDeliveryFeeTable : public PartialRefundLineTable {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 56;
    static constexpr int kFirstMin = 180;
    static constexpr int kHeight = 96;

    PartialRefundDeliveryFeeTable(const PartialRefundDeliveryFeeTableInput& input, int pageWidth, QWidget* parent = nullptr);
    void setInput(const PartialRefundDeliveryFeeTableInput& input);
    bool selected() const { return selected_; }
    void toggle();

    static int firstColumnWidth(int pageWidth, qint64 partRefundType);

signals:
    void selectionChanged(bool selected);

private:
    void rebuild();

    PartialRefundDeliveryFeeTableInput input_;
    bool selected_ = false;
};

}  // namespace kelo
