#pragma once
// A delivery platform's request to refund one of its orders, with the
// answers the store gives it. Approving answers the platform first, then
// refunds the store's own order the same way: the whole order is cancelled,
// or the listed goods are refunded. Rejecting only answers the platform.
//
// Approve waits until the request has loaded: an empty request would tell
// the platform the refund is approved and refund nothing of the store's
// order, or refund a whole order as no lines. A second Approve after a
// failed store step sends both requests again.
//
// The store step is a refund of the order (RefundSubmission): an answer lost
// is settled only by the order's refund records, a record new since it went
// with all it sent; else the cashier is told the result is unknown, with
// what the records show, and the next Approve reads them before it sends.
#include "pages/order/models/order_refund_record_models.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCheckBox2;
class KeloDrawerHeader;
class KeloTable;
class KeloTableModel;
class KeloTapArea;
class OrderDetailRp;
class OrderInfoItem;
class RefundSubmission;
struct RefundAsked;
struct KeloTableColumn;

// How the store refunds an approved platform request: 1 refund only, 2 with
// restock; and whether the kitchen refund ticket prints.
class RefundConfirmDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 202;
    explicit RefundConfirmDialog(std::function<void(qint64 refundType, bool orderPrint)> onConfirm,
                                 QWidget* parent = nullptr);

    qint64 refundType() const { return refundType_; }
    bool orderPrint() const { return orderPrint_; }
    // The option of `type` (1 or 2), the print row and its box, the buttons.
    KeloTapArea* option(qint64 type) const;
    KeloTapArea* printRow() const { return printRow_; }
    KeloCheckBox2* printBox() const { return printBox_; }
    KeloButton* confirmButton() const;
    KeloButton* cancelButton() const;

private:
    void choose(qint64 type);

    std::function<void(qint64, bool)> onConfirm_;
    qint64 refundType_ = 1;
    bool orderPrint_ = true;
    QWidget* frame_;
    class KeloDialogHeader* header_;
    QLabel* typeLabel_;
    QLabel* optionTexts_[2] = {nullptr, nullptr};
    QLabel* printText_;
    KeloTapArea* options_[2] = {nullptr, nullptr};
    QList<KeloCheckBox2*> marks_;
    KeloTapArea* printRow_;
    KeloCheckBox2* printBox_;
    class KeloDialogFooter* footer_;
};

class ThirdTakeoutOrderRefundApplyInfoDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;
    static constexpr int kLabelWidth = 86;

    explicit ThirdTakeoutOrderRefundApplyInfoDrawer(OrderDetailRp* detail, QWidget* parent = nullptr);
    // The page's drawer slot takes the drawer's own width.
    QSize sizeHint() const override { return {kWidth, QWidget::sizeHint().height()}; }

    qint64 orderId() const { return orderId_; }
    const ThirdTakeoutGetRefundDataResp& refundRequest() const { return request_; }
    bool loaded() const { return loaded_; }
    bool submitting() const { return submitting_; }

    // The shown value of an information row by its key (refundType,
    // applyTime, reason, orderNo, platformOrderNo, ecoOrderNo, orderTime,
    // store, serialNo, total); empty when the row is absent.
    QString rowValue(const QString& key) const;
    // The copy area of the row (orderNo, platformOrderNo, ecoOrderNo).
    KeloTapArea* copyArea(const QString& key) const;
    // The goods of a partial request; nullptr for a whole-order one.
    KeloTable* goodsTable() const { return request_.refundType == 1 ? nullptr : goods_; }
    // Absent without the permission to answer platform requests.
    KeloButton* approveButton() const { return approve_; }
    KeloButton* rejectButton() const { return reject_; }

    void approve();
    void reject();
    void closeDrawer();

signals:
    void refreshed();

private:
    void load();
    void build();
    void showRequest();
    QList<KeloTableColumn> goodsColumns() const;
    void submitApproval(qint64 refundType, bool orderPrint);
    void storeStep(qint64 refundType, bool orderPrint);
    // The platform's answer came back unknown: the order read again, the cashier told.
    void answerUnknown();
    // The refund the store step sends, as the order's record of it shows it.
    RefundAsked askedOf(qint64 refundType) const;
    void finish();
    bool isOpen() const;

    QPointer<OrderDetailRp> detail_;
    qint64 orderId_ = 0;
    ThirdTakeoutGetRefundDataResp request_;
    bool loaded_ = false;
    bool submitting_ = false;
    bool mayAnswer_ = false;
    struct Api;
    Api* api_;
    RefundSubmission* submission_;
    KeloDrawerHeader* header_;
    QVBoxLayout* column_;
    QMap<QString, OrderInfoItem*> items_;
    QLabel* orderInfoTitle_ = nullptr;
    QWidget* goodsPart_ = nullptr;  // the section title, the table and the total of a partial request
    QLabel* goodsTitle_ = nullptr;
    QLabel* goodsTotal_ = nullptr;
    QMap<QString, QString> values_;
    QMap<QString, KeloTapArea*> copies_;
    KeloTableModel* rows_;
    KeloTable* goods_ = nullptr;
    KeloButton* approve_ = nullptr;
    KeloButton* reject_ = nullptr;
};

}  // namespace kelo
