#pragma once
// The Recall drawer of the checkstand page: the parked orders on the left
// (newest first, the selected one tinted), the lines of the selected one on
// the right with its total, and the actions Clear (all), Delete, Add More
// (recall into the cart) and Pay (recall and check out). The park store of
// the sale state does the storing and restoring.
#include "utils/future.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class KeloButton;
class OrderStashRp;
class CurrentStashedOrderRp;

// A one-pixel border side in `colour` (#E9ECF0 when none is given), as a
// style sheet fragment for one side ("border-right: 1px solid #E9ECF0").
QString getBorderSty(const QString& side, const QColor& colour = QColor(0xE9, 0xEC, 0xF0));

class OrderStashDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 720;
    explicit OrderStashDrawer(QWidget* parent = nullptr);

    QList<QWidget*> items() const;
    QWidget* goodsColumn() const { return goods_; }
    KeloButton* payButton() const { return pay_; }
    void rebuild();

    // The actions (tests call them as a tap does).
    void clearAll();
    void deleteSelected();
    void addMore();
    void cashOut();

private:
    void rebuildGoods();

    QPointer<OrderStashRp> stash_;
    QPointer<CurrentStashedOrderRp> current_;
    QVBoxLayout* listLayout_ = nullptr;
    QVBoxLayout* goodsLayout_ = nullptr;
    QWidget* goods_ = nullptr;
    class QLabel* summary_ = nullptr;
    class QLabel* receivable_ = nullptr;
    KeloButton* pay_ = nullptr;
    class KeloKeyedChildren* items_ = nullptr;
    class KeloKeyedChildren* goodsRows_ = nullptr;
    bool busy_ = false;
};

// Opens the drawer at the right edge of the screen, full height.
Future<QVariant> showOrderStashDrawer(const QWidget* context);

}  // namespace kelo
