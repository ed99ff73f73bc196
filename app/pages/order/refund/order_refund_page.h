#pragma once
// The full refund page: the cashier picks per goods line how many units to
// refund, the back-end splits the refund over the tenders after every
// change, the cashier may correct the cash, custom, on-account and deposit
// parts, chooses the refund type where the brand lets them, enters a reason
// and confirms. The page closes with true only after a successful
// submission, so that the order detail reloads the order; a submission
// without success whose refund the order's refund records, read again,
// show taken (its answer was lost) counts as successful, and one whose fate
// could not be read is told to the cashier, kept for the order and asked
// again at the next Confirm, also on this page opened again. Left after
// such a refund, the page closes with true too: the detail reads the order
// again rather than show what it held before. A submission not taken reads
// what is refundable again; when the store holds it otherwise (a line
// refunded at another terminal meanwhile) the line shows fully refunded and
// what was chosen of a line is cut to what is left of it, else the page
// stays as entered.
//
//   openFullRefundPage(this, {.orderId = o.id, .orderType = o.orderType, .shownOrderType = o.orderType,
//                              .goodsBooking = o.isGoodsBooking == 1})
//       .then(this, [](bool refunded) { if (refunded) reload(); });
//
// Confirm waits until the latest recalculation has answered, so what is
// submitted is the split on screen; an amount typed within the tender
// table's pause is reported first and Confirm goes on with the split made of it.
#include "pages/order/refund/full_refund_flow.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;

namespace kelo {

class KeloButton;
class KeloButtonGroup;
class KeloCheckBox2;
class KeloScaffold;
class KeloTable;
class KeloTableModel;
class KeloTapArea;
class OrderRemarkInput;
class RefundAddMinus;
class RefundOrderInfo;
class RefundPriceTable;

struct OrderRefundArgs {
    qint64 orderId = 0;
    qint64 orderType = 0;  // 4 mall: the shop path, no kitchen ticket, "Shipping"
    // The type of the order the detail shows, which picks the refund right;
    // absent counts as an ordinary order.
    std::optional<qint64> shownOrderType;
    bool goodsBooking = false;  // a goods-booking order: its refund right counts too
};

class OrderRefundPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 12;
    static constexpr int kLeftColumn = 296;
    static constexpr int kMiddleColumn = 344;
    static constexpr int kRowHeight = 58;
    static constexpr int kHeaderHeight = 44;
    static constexpr int kVisibleRows = 5;

    explicit OrderRefundPage(const OrderRefundArgs& args, QWidget* parent = nullptr);

    FullRefundFlow* flow() const { return flow_; }
    KeloTable* goodsTable() const { return table_; }
    // The stepper of a line while its row is on screen.
    RefundAddMinus* stepperOf(qint64 orderGoodsId) const;
    RefundPriceTable* tenders() const { return tenders_; }
    OrderRemarkInput* reasonInput() const { return reason_; }
    RefundOrderInfo* orderInfo() const { return info_; }
    KeloButtonGroup* refundTypeGroup() const { return typeGroup_; }
    QLabel* refundTypeNotice() const { return typeNotice_; }
    KeloCheckBox2* printBox() const { return printBox_; }
    QWidget* printRow() const { return printRow_; }
    KeloButton* confirmButton() const { return confirm_; }
    KeloButton* cancelButton() const { return cancel_; }
    KeloTapArea* orderNoArea() const { return orderNoArea_; }
    QString summaryText() const;
    QString deliveryNoteText() const;
    QString serviceNoteText() const;
    QString creditNoteText() const;
    // Rebuilds after a calc answer as the page does (the benchmark's measure).
    void rebuild();

    void confirm();
    void openRefundRecords();

private:
    void buildRows();
    void refreshRows();
    void onStep(qint64 orderGoodsId, int value);
    void refreshNotes();
    void refreshFooter();
    void refreshRefundType();
    // A Confirm that waited for the split of the amounts it reported goes on.
    void resumeConfirm();
    void submitDirect();
    void submitAuthorised();
    void close(bool refunded);
    QWidget* stepperCell(qint64 orderGoodsId);

    OrderRefundArgs args_;
    FullRefundFlow* flow_;
    int rowsBuiltFor_ = 0;  // the read of what is refundable the rows show (0: none yet)
    bool confirmWaiting_ = false;  // Confirm waits for the split of amounts it reported
    KeloScaffold* scaffold_;
    QScrollArea* scroll_;
    KeloTapArea* orderNoArea_;
    QLabel* orderNo_;
    KeloTableModel* rows_;
    KeloTable* table_;
    QHash<qint64, QPointer<RefundAddMinus>> steppers_;
    QLabel* deliveryNote_;
    QLabel* serviceNote_;
    QLabel* creditNote_;
    KeloButtonGroup* typeGroup_;
    QLabel* typeNotice_;
    QWidget* typeBox_;
    QLabel* typeBoxNotice_;
    OrderRemarkInput* reason_;
    RefundOrderInfo* info_;
    RefundPriceTable* tenders_;
    QWidget* printRow_;
    KeloCheckBox2* printBox_;
    QLabel* summary_;
    KeloButton* cancel_;
    KeloButton* confirm_;
};

// Pushes the page over the stack that shows `context`; true once a refund was submitted
// (or may have been: its result not known).
Future<bool> openFullRefundPage(const QWidget* context, const OrderRefundArgs& args);

}  // namespace kelo
