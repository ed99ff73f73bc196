#pragma once
// Every kind of reduction the table's linked order received, with the
// order's total reduction: read from the order's detail as the dialog opens
// (until then only its header shows). A row with no amount above 0 or no
// title is not shown.
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace kelo {

struct OrderDetailModel;

struct DeskDiscountDetailRow {
    QString title;
    double amount = 0;
    bool isTotal = false;
    QString remark;
    bool shown() const { return amount > 0 && !title.isEmpty(); }
};

// The dialog's 22 kinds (one row per item discount among them), in order, hidden ones included.
QList<DeskDiscountDetailRow> deskDiscountDetailRows(const OrderDetailModel& order);

class DeskDiscountDetailDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 300;
    explicit DeskDiscountDetailDialog(qint64 orderId, QWidget* parent = nullptr);

    bool isLoaded() const { return loaded_; }

private:
    void load();
    void show(const OrderDetailModel& order);

    qint64 orderId_;
    bool loaded_ = false;
    QWidget* rows_ = nullptr;
};

Future<QVariant> showDeskDiscountDetailDialog(const QWidget* context, qint64 orderId);

}  // namespace kelo
