#pragma once
// The small fixed-height tables of the refund records drawer: one refund's
// goods, service fees and amount per tender, and the order's refunded
// service fees and delivery fee. Each is a bordered box exactly as tall as
// its rows (the drawer's body scrolls, never a table), made again from the
// drawer's answer whenever the drawer is drawn.
//
//   column->addWidget(new MultiRefundGoodsTable(record.refundGoods, record.refundType, symbol));
#include "pages/order/models/order_refund_record_models.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

namespace kelo {

class KeloTable;
class KeloTableModel;

// One line of a refund's tender table.
struct RefundPriceLine {
    QString name;
    double amount = 0;
    bool operator==(const RefundPriceLine&) const = default;
};

// The tenders a refund paid back, in the drawer's order, each only when its
// amount is above 0; then, for a platform source above 0, the platform's
// line with the refund's amount whatever it is.
QList<RefundPriceLine> refundPriceLines(const BrandOrderRefundDetailsNewItemRefundPriceItem& price,
                                        qint64 platformSource);

// The fee type text of a service fee; "-" for a type outside 0 to 4.
QString refundServiceFeeTypeText(qint64 serviceType);

// The rows of the refund's goods, the refund's service fees and the order's
// service fees: one per record, the cells by their column keys.
QList<QVariantMap> refundGoodsLsSource(const QList<BrandOrderRefundDetailsNewItemGoodsItem>& goods,
                                       const QString& symbol);
QList<QVariantMap> multiRefundServiceFeeDataSource(const QList<BrandOrderRefundDetailsNewItemServiceFeeRefundItem>& fees,
                                                   const QString& symbol);
QList<QVariantMap> refundServiceFeeDataSource(const QList<OrderServiceFeeRefundItem>& fees, const QString& symbol);

// The note beside a paid or refunded amount naming the fee it includes:
// the service fee when above 0, else the delivery fee when above 0, else "".
QString refundIncludedFeeNote(double deliveryFee, double serviceFee, const QString& symbol);

// The bordered box every record table sits in: its rows, no more.
class RefundRecordTableBox : public QWidget {
    Q_OBJECT
public:
    RefundRecordTableBox(int width, int height, QWidget* parent = nullptr);
    // The tables inside, in order (one, or two for a frozen first column).
    QList<KeloTable*> tables() const;
    // The shown text of row `row`, column `key`, from whichever table has it.
    QString cellText(int row, const QString& key) const;
    int rowCount() const;
    // The titles of all columns, in order.
    QStringList columnTitles() const;

protected:
    KeloTable* addTable(KeloTable* table);
    KeloTableModel* rows_;

private:
    QList<KeloTable*> tables_;
};

// A refund's goods: name and spec, refunded quantity (not on a partial
// refund) and amount. 308 wide, 42 + 60 per goods; the name stays in place
// while the rest scrolls sideways.
class MultiRefundGoodsTable : public RefundRecordTableBox {
    Q_OBJECT
public:
    static constexpr int kWidth = 308;
    MultiRefundGoodsTable(const QList<BrandOrderRefundDetailsNewItemGoodsItem>& goods, qint64 refundType,
                          const QString& symbol, QWidget* parent = nullptr);
    static int heightFor(int goods) { return 60 * goods + 42; }
};

// The service fees one refund paid back. 40 + 36 per fee, as wide as asked.
class MultiRefundServiceFeeTable : public RefundRecordTableBox {
    Q_OBJECT
public:
    MultiRefundServiceFeeTable(const QList<BrandOrderRefundDetailsNewItemServiceFeeRefundItem>& fees,
                               const QString& symbol, int width, QWidget* parent = nullptr);
    static int heightFor(int fees) { return 36 * fees + 40; }
};

// What one refund paid back per tender. 308 wide, 42 + 36 per line.
class MultiRefundPriceTable : public RefundRecordTableBox {
    Q_OBJECT
public:
    static constexpr int kWidth = 308;
    MultiRefundPriceTable(const BrandOrderRefundDetailsNewItemRefundPriceItem& price, qint64 platformSource,
                          const QString& symbol, QWidget* parent = nullptr);
    static int heightFor(int lines) { return 36 * lines + 42; }
};

// The order's service fees with paid and refunded amounts; a by-time fee's
// rule links to its timer rule.
class RefundServiceFeeTable : public RefundRecordTableBox {
    Q_OBJECT
public:
    static constexpr int kWidth = 640;
    RefundServiceFeeTable(const QList<OrderServiceFeeRefundItem>& fees, const QString& symbol,
                          QWidget* parent = nullptr);
    static int heightFor(int fees) { return 36 * fees + 40; }
    // The Details link of row `row`; nullptr for a fee that is not by time.
    QWidget* timerLink(int row) const;
    // Opens the timer rule of row `row` (what its link does).
    void openTimerRule(int row);

private:
    QList<OrderServiceFeeRefundItem> fees_;
};

// The order's refunded delivery fee: one row, the same amount paid and refunded.
class RefundDeliveryFeeTable : public RefundRecordTableBox {
    Q_OBJECT
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 76;
    RefundDeliveryFeeTable(const QString& name, double amount, const QString& symbol, QWidget* parent = nullptr);
};

}  // namespace kelo
