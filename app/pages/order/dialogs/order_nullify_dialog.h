#pragma once
// The void confirmation of an order-list row: what was paid, with which
// tenders, the warning that a void cannot be undone, and on confirm the void
// request (one at a time). The result is 1 once the order was voided; the list
// marks its row itself.
#include "pages/order/models/order_list_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QStringList>

class QLabel;

namespace kelo {

class ProviderScope;
class SettlementInfoItem;

class OrderNullifyDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 500;

    // `ref`: the scope whose store currency the amounts show; absent: the parent's.
    explicit OrderNullifyDialog(const OrderListItem& order, ProviderScope* ref = nullptr, QWidget* parent = nullptr);

    // The paid amount with its fee notes, as shown after the label.
    QString amountText() const;
    QString goodsCountText() const;
    // The tender rows that show, top to bottom.
    QList<SettlementInfoItem*> tenderRows() const;
    // "title=amount" of those rows.
    QStringList tenderTexts() const { return tenderTexts_; }
    KeloDialogFooter* footer() const { return footer_; }
    bool busy() const { return busy_; }

    void handleOrderNullify();

private:
    qint64 id_;
    QLabel* amount_;
    QLabel* count_;
    QList<SettlementInfoItem*> rows_;
    QStringList tenderTexts_;
    KeloDialogFooter* footer_;
    bool busy_ = false;
};

Future<DialogResult> showOrderNullifyDialog(const QWidget* context, const OrderListItem& order);

}  // namespace kelo
