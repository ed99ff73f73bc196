#pragma once
// The order pages' further end drawers of the selected order: the courier
// shipment of a mall order, the rider of a platform delivery, and the
// operation log; and the drawer for each of the order pages' drawer keys
// (the refund records and the platform's refund request among them).
#include "pages/order/detail/order_detail_rp.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class Translations;
class KeloButton;
class KeloDrawerHeader;
class KeloGlyphButton;
class KeloTable;
class KeloTableModel;
struct KeloTableColumn;

// The white side panel with its header, whose back action closes the drawer.
class OrderSideDrawer : public QWidget {
    Q_OBJECT
public:
    OrderSideDrawer(int width, const QString& title, QWidget* parent = nullptr);
    void closeDrawer();
    // The shown value of a row by its key; empty when the row is absent.
    QString rowValue(const QString& key) const;

protected:
    // A label-value row into `layout`; its texts come from setRow.
    QLabel* addRow(QVBoxLayout* layout, const QString& key);
    // The texts of the row of `key`, in place (a language switch keeps the rows).
    void setRow(const QString& key, const QString& label, const QString& value);
    QVBoxLayout* column_;
    KeloDrawerHeader* header_;
    QMap<QString, QLabel*> labels_;
    QMap<QString, QLabel*> values_;
};

class ExpressInfoDrawer : public OrderSideDrawer {
    Q_OBJECT
public:
    static constexpr int kWidth = 670;
    explicit ExpressInfoDrawer(OrderDetailRp* detail, QWidget* parent = nullptr);
    KeloGlyphButton* copyButton() const { return copy_; }

private:
    void showTexts(const Translations& tr);
    std::optional<OrderDetailModel> order_;  // as it was when the drawer opened
    KeloGlyphButton* copy_ = nullptr;
};

class ThirdDeliveryInfoDrawer : public OrderSideDrawer {
    Q_OBJECT
public:
    static constexpr int kWidth = 580;
    explicit ThirdDeliveryInfoDrawer(OrderDetailRp* detail, QWidget* parent = nullptr);
    KeloButton* closeButton() const { return close_; }

private:
    void showTexts(const Translations& tr);
    ThirdTakeoutStoreGetDeliveryInfoResp info_;  // as it was when the drawer opened
    KeloButton* close_;
};

class OrderOperateLogDrawer : public OrderSideDrawer {
    Q_OBJECT
public:
    static constexpr int kWidth = 670;
    explicit OrderOperateLogDrawer(OrderDetailRp* detail, QWidget* parent = nullptr);
    KeloTable* table() const { return table_; }

private:
    static QList<KeloTableColumn> columns();
    void rebuild();
    QPointer<OrderDetailRp> detail_;
    KeloTableModel* rows_;
    KeloTable* table_;
};

// The drawer of one of the order pages' keys ("addressEditor", "delivery",
// "express", "thirdDelivery", "log", "refund", "refundApply"), or nullptr for
// any other key.
QWidget* orderDetailDrawerFor(QStringView key, OrderDetailRp* detail);

}  // namespace kelo
