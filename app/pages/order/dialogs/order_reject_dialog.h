#pragma once
// The whole-order refund confirmation ("reject"): what the back-end will
// refund (total with its fee notes, item count, the amount per tender), the
// restock choice where the order allows it and the kitchen refund ticket. It
// sends no cancel itself: confirm hands (print choice, refund type) to the
// caller and closes with 1; cancel closes with 0. Confirm does not wait for
// the refund information: before it arrives the refund type is 2, and the
// back-end decides whether the cancel is possible.
#include "pages/order/models/order_operation_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;

namespace kelo {

class KeloButtonGroup;
class KeloCheckBox2;
class KeloKeyedChildren;
class ProviderScope;

// One refund tender of the dialog: its label on the left, the amount in red
// on the right, 32 high.
class OrderRejectDetailItem : public QWidget {
    Q_OBJECT
public:
    OrderRejectDetailItem(const QString& label, const QString& amount, QWidget* parent = nullptr);
    QString label() const;
    QString amount() const;

private:
    QLabel* label_;
    QLabel* amount_;
};

struct OrderRejectDialogArgs {
    qint64 orderId = 0;
    qint64 orderType = 0;  // 4: mall order, no kitchen ticket
    std::function<void(bool orderPrint, int refundType)> onConfirm;
};

class OrderRejectDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 500;
    static constexpr int kDetailsHeight = 118;
    static constexpr QSize kTypeOption{214, 38};
    static constexpr QSize kNoticeBand{440, 52};

    // `ref`: the scope whose store currency the totals show; absent: the parent's.
    explicit OrderRejectDialog(OrderRejectDialogArgs args, ProviderScope* ref = nullptr, QWidget* parent = nullptr);

    bool loaded() const { return loaded_; }
    bool printChoice() const { return print_; }
    int refundType() const { return refundType_; }
    QString amountText() const;
    QString goodsCountText() const;
    // "label=amount" of the detail rows, top to bottom.
    QStringList detailRows() const;
    QString noticeText() const;
    bool noticeOnBand() const;
    KeloButtonGroup* typeGroup() const { return group_; }
    KeloCheckBox2* printBox() const { return printBox_; }
    QWidget* printLabel() const { return printLabel_; }
    KeloDialogFooter* footer() const { return footer_; }

    void confirm();

private:
    void apply(const std::optional<OrderFullRefundInfoResp>& info);
    void rebuild();

    OrderRejectDialogArgs args_;
    ProviderScope* ref_;
    std::optional<OrderFullRefundInfoResp> info_;
    bool loaded_ = false;
    bool print_ = true;
    int refundType_ = 2;
    QLabel* amount_;
    QLabel* count_;
    QWidget* detailsHost_;
    KeloKeyedChildren* detailRows_;
    QList<QPair<QString, QString>> details_;
    QWidget* typeHost_;
    KeloButtonGroup* group_ = nullptr;
    QLabel* choiceNotice_ = nullptr;
    QWidget* band_ = nullptr;
    QLabel* bandNotice_ = nullptr;
    QLabel* notice_ = nullptr;  // the one shown
    KeloCheckBox2* printBox_ = nullptr;
    QWidget* printLabel_ = nullptr;
    KeloDialogFooter* footer_;
};

Future<DialogResult> showOrderRejectDialog(const QWidget* context, OrderRejectDialogArgs args);

}  // namespace kelo
