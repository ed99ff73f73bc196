#pragma once
// The partial refund page: a free amount spread by the back-end over the
// whole order ("Custom Amount"), or the refundable amount of chosen goods
// lines, service fees and the delivery fee ("Specific Items"), then split by
// the cashier over the tenders that paid the order. Every figure comes from
// the back-end: the page loads what is refundable, asks for a recalculation
// after each change of choice and finally sends one partial-refund request.
//
// Recalculations are numbered and only the answer to the latest one is
// taken, so a late answer to an older choice never stands over a newer one
// (and is never what is submitted). Confirm waits for a recalculation still
// out and goes on with what it leaves on screen: the amounts of its split, or
// those entered before when it was refused.
// Once an authoriser has signed, the account stays in the map for every
// later calc and submission. A submission that brings no success back is
// settled from the order's refund records (RefundSubmission); one whose
// result is not known is told, kept for the order and told again when a
// refund page of the order opens. A submission not taken reads what is
// refundable again; when the store holds it otherwise (a line refunded at
// another terminal meanwhile) the page splits anew and shows what is left,
// else it stays as entered.
//
//   openPartialRefundPage(this, {.orderId = o.id, .orderType = o.orderType,
//                                .shownOrderType = o.orderType, .goodsBooking = o.isGoodsBooking == 1})
//       .then(this, [](bool refunded) { if (refunded) reload(); });
#include "pages/order/api/order_api.h"
#include "pages/order/models/order_refund_calc_models.h"
#include "pages/order/refund/partial/partial_refund_tenders.h"
#include "pages/order/refund/refund_submission.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloButtonGroup;
class KeloTapArea;
class OrderClampedText;
class OrderRemarkInput;
class PartialRefundTenderTable;
class PartialRefundDeliveryFeeTable;
class PartialRefundGoodsTable;
class RefundOrderInfo;
class PartialRefundServiceFeeTable;

struct OrderRefundPartialArgs {
    qint64 orderId = 0;
    qint64 orderType = 0;  // 3 QR pay, 4 mall (the shop path)
    // The type of the order the detail shows, which picks the refund right;
    // absent counts as an ordinary order.
    std::optional<qint64> shownOrderType;
    bool goodsBooking = false;  // a goods-booking order: its partial-refund right counts too
};

// The chosen lines in the order the bodies carry them: goods, then service
// fees, then the delivery fee as its fixed line id.
QList<qint64> partialRefundLineIds(const QList<qint64>& goods, const QList<qint64>& serviceFees, bool deliveryFee);

class OrderRefundPartial : public QWidget {
    Q_OBJECT
public:
    // The reason column gives way to the order summary, whose tender table
    // needs 320 of its own at 1024 wide.
    static constexpr int kLeftColumn = 300;

    explicit OrderRefundPartial(const OrderRefundPartialArgs& args, QWidget* parent = nullptr);
    ~OrderRefundPartial() override;

    // The request map every recalculation starts from.
    const Json& refundParams() const { return refundParams_; }
    // The body of the next recalculation.
    Json calcBody() const;
    // The submission as it would go now: the authorising account of the map,
    // null until an authoriser has signed.
    RefundPartialSubmitReq submitRequest() const;

    qint64 partRefundType() const;
    const OrderCanRefundInfoModel& canRefundInfo() const { return canRefundInfo_; }
    const OrderRefundDataCalcModel& calcResult() const { return calcResult_; }
    bool loaded() const { return loaded_; }
    // The load has been answered, whatever the answer.
    bool loadAnswered() const { return loadAnswered_; }
    bool calcSucceeded() const { return calcSucceeded_; }
    // Recalculations sent and not yet answered.
    int calcsInFlight() const { return calcsInFlight_; }
    int calcsAnswered() const { return calcsAnswered_; }
    const PartialRefundAmounts& amounts() const { return amounts_; }
    bool submitting() const { return submitting_; }

    // What the page's controls do.
    void chooseMethod(qint64 partRefundType);
    void setGoodsTicks(const QList<qint64>& ids);
    void setServiceFeeTicks(const QList<qint64>& ids);
    void setDeliveryFeeTick(bool ticked);
    void takeAmounts(const PartialRefundAmounts& amounts);
    void confirm();
    void cancel();

    // The parts, for tests.
    KeloButtonGroup* methodButtons() const { return method_; }
    QLabel* methodNote() const { return note_; }
    PartialRefundGoodsTable* goodsTable() const { return goods_; }
    PartialRefundServiceFeeTable* serviceFeeTable() const { return serviceFees_; }
    PartialRefundDeliveryFeeTable* deliveryFeeTable() const { return delivery_; }
    PartialRefundTenderTable* tenderTable() const { return tenders_; }
    OrderRemarkInput* reasonInput() const { return reason_; }
    RefundOrderInfo* orderInfo() const { return orderInfo_; }
    KeloButton* confirmButton() const { return confirm_; }
    KeloButton* cancelButton() const { return cancel_; }
    KeloTapArea* orderNoArea() const { return orderNoArea_; }
    QLabel* totalLabel() const { return total_; }
    QScrollArea* scrollArea() const { return scroll_; }

signals:
    // A recalculation was answered (whatever its code) or a load ended.
    void calcAnswered();
    void loadEnded(bool ok);

private:
    void load();
    // What is refundable read again after a submission not taken, split again when it changed.
    void readAgain();
    void calc();
    void redraw();
    void retranslate();
    Future<bool> refundSubmit();
    // What the order's refund record of `req` shows: its mode, reason and
    // channel, the lines chosen by items, and every tender amount it sends.
    RefundAsked askedOf(const RefundPartialSubmitReq& req) const;
    void close(const QVariant& result);

    OrderRefundPartialArgs args_;
    OrderApi api_;
    RefundSubmission* submission_;
    Json refundParams_;
    OrderCanRefundInfoModel canRefundInfo_;
    OrderRefundDataCalcModel calcResult_;
    QList<qint64> selectedGoodsIds_;
    QList<qint64> selectedServiceFeeIds_;
    bool deliveryFeeSelected_ = false;
    PartialRefundAmounts amounts_;
    bool submitting_ = false;
    bool mayHaveRefunded_ = false;  // a submission's result not known
    bool loaded_ = false;
    bool loadAnswered_ = false;
    bool calcSucceeded_ = false;
    bool closed_ = false;
    quint64 calcSeq_ = 0;
    quint64 answeredSeq_ = 0;  // the latest calc sent that has answered
    bool confirmWaiting_ = false;  // Confirm waits for the latest calc
    int calcsInFlight_ = 0;
    int calcsAnswered_ = 0;

    QScrollArea* scroll_;
    QVBoxLayout* tables_;
    QLabel* orderNoLabel_;
    OrderClampedText* orderNo_;
    KeloTapArea* orderNoArea_;
    QLabel* methodLabel_;
    KeloButtonGroup* method_ = nullptr;
    QWidget* methodRow_;
    QLabel* note_;
    PartialRefundGoodsTable* goods_;
    PartialRefundServiceFeeTable* serviceFees_ = nullptr;
    PartialRefundDeliveryFeeTable* delivery_ = nullptr;
    QLabel* leftHeading_;
    QLabel* reasonLabel_;
    OrderRemarkInput* reason_;
    RefundOrderInfo* orderInfo_;
    QLabel* rightHeading_;
    PartialRefundTenderTable* tenders_;
    QLabel* total_;
    KeloButton* cancel_;
    KeloButton* confirm_;
};

// Pushes the page over the stack that shows `context`; true once a refund was submitted
// (or may have been: its result not known).
Future<bool> openPartialRefundPage(const QWidget* context, const OrderRefundPartialArgs& args);

}  // namespace kelo
