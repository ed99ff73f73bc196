#pragma once
// The state of one full refund (by goods quantities) for its page: the
// refundable info, the request map every recalculation and the submission
// are built from, and the latest recalculation that answered.
//
//   auto* flow = new FullRefundFlow(orderId, orderType, this);
//   connect(flow, &FullRefundFlow::changed, this, &Page::rebuild);
//   flow->start();                      // get-can-refund, then the first calc
//   flow->setQuantity(lineId, 2);       // one calc per report of a stepper
//   flow->submit(std::nullopt);         // or with an authorising account: a RefundOutcome
//
// Recalculations are numbered: only the answer of the latest one is taken,
// so a slow answer of an earlier choice never stands over a newer split.
// Once an authoriser has signed, the account and the encrypted password stay
// in the map, so every later calc and submission carries them. A submission
// that brings no success back is settled from the order's refund records
// (RefundSubmission), never from what the page read as it opened.
#include "pages/order/api/order_api.h"
#include "pages/order/models/order_refund_calc_models.h"
#include "pages/order/refund/refund_submission.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QHash>
#include <QObject>

#include <optional>

namespace kelo {

// What the tender table reports after an edit: the amounts per tender and
// which kind the cashier edited last (0 cash, 1 custom, 2 on account, 3 deposit).
struct RefundTenderReport {
    double cash = 0;
    QList<RefundCustomPayItem> custom;
    double iccard = 0;
    double onAccount = 0;
    double deposit = 0;
    int diyType = 0;
};

struct RefundAuthorisation {
    QString account;
    QString encryptedPassword;
};

class FullRefundFlow : public QObject {
    Q_OBJECT
public:
    FullRefundFlow(qint64 orderId, qint64 orderType, QObject* parent = nullptr);

    qint64 orderId() const { return orderId_; }
    qint64 orderType() const { return orderType_; }
    bool isShop() const { return orderType_ == 4; }
    // The request map, in its keys' order.
    const Json& params() const { return params_; }
    const OrderCanRefundInfoModel& info() const { return info_; }
    const OrderRefundDataCalcModel& calc() const { return calc_; }
    bool loaded() const { return loaded_; }
    // How many answers of what is refundable were taken in (the page builds its rows anew for each).
    int infoReads() const { return infoReads_; }
    int orderedTotal() const { return orderedTotal_; }
    int selectedTotal() const { return selectedTotal_; }
    int refundedTotal() const { return refundedTotal_; }
    // Every ordered unit counts as refunded (chosen now or before).
    bool allItemsRefunded() const { return selectedTotal_ + refundedTotal_ == orderedTotal_; }
    int refundType() const { return refundType_; }
    bool submitting() const { return submitting_; }
    bool printKitchenTicket() const;
    // A calc is out that has not answered yet.
    bool calcPending() const { return answered_ < sent_; }
    // The latest calc answered with success: the split shown is the one of
    // the map as it is now.
    bool splitCurrent() const { return okSeq_ == sent_ && sent_ > 0; }
    int calcsSent() const { return int(sent_); }

    // The chosen quantity of a line and the most that may be chosen.
    int quantityOf(qint64 orderGoodsId) const;
    static int refundableUnits(const CanRefundGoods& line);
    // This request's refund of a line, by the latest calc (0 without one).
    double lineRefund(qint64 orderGoodsId) const { return lineRefunds_.value(orderGoodsId, 0); }

    // 3 → 1, 1 → 2, anything else → 1.
    static int defaultRefundType(qint64 rule);

    // get-can-refund, then the first calc; nothing follows a refusal. A
    // submission not taken reads it again: held as before, nothing changes;
    // changed, the same way as at the start, each line keeping what was
    // chosen of it, cut to what is left.
    void start();
    // The quantity of a line, cut into 0..its refundable units, then a calc:
    // every report sends one, also one that repeats the quantity (a stepper
    // reports each tap twice). False (and nothing sent) for an unknown line.
    bool setQuantity(qint64 orderGoodsId, int quantity);
    // The cashier's tender amounts, each cut into 0..its cap, then a calc.
    void reportTenders(const RefundTenderReport& report);
    void setRefundType(int type);
    void setPrintKitchenTicket(bool print);
    void setReason(const QString& reason);
    // submit-refund-data of the map (an authorisation is written into the
    // map first and stays there), settled from the order's refund records
    // when no success comes back (RefundSubmission). Not taken and not sent
    // at once while one is in flight.
    Future<RefundOutcome> submit(const std::optional<RefundAuthorisation>& auth);
    // Asked before the same refund, still without proof, goes again (the page's question).
    RefundSubmission::Decide decideResend;
    // The body a submission sends.
    Json submissionBody() const;
    // The order's refunds whose result is not known yet: the next
    // submission reads the records first.
    QList<OpenRefundAttempt> openRefunds() const;
    // A submission of this page may have changed the order without a known
    // success: a result not known.
    bool mayHaveRefunded() const { return mayHaveRefunded_; }

signals:
    // After every calc answer taken or refused (the first one brings the
    // info to the page), and as a submission starts and ends.
    void changed();

private:
    void readInfo();
    void recalculate();
    void onCalc(qint64 seq, const ApiOutcome<OrderRefundDataCalcInterface>& answer);
    void resetTenders(bool deposit);
    void countSelected();
    void set(const QString& key, Json value) { params_.set(key, std::move(value)); }
    double cap(double refundable) const;
    // What the order's refund record of `body` shows: its type, reason and
    // channel, its goods and units, and the tender amounts it sets.
    RefundAsked askedOf(const Json& body) const;

    qint64 orderId_;
    qint64 orderType_;
    OrderApi api_;
    RefundSubmission* submission_;
    Json params_;
    OrderCanRefundInfoModel info_;
    OrderRefundDataCalcModel calc_;
    QHash<qint64, double> lineRefunds_;
    QHash<qint64, int> lineIndex_;  // orderGoodsId → entry of "refundData" (the last of a repeated id)
    bool loaded_ = false;
    int infoReads_ = 0;
    int orderedTotal_ = 0;
    int selectedTotal_ = 0;
    int refundedTotal_ = 0;
    int refundType_ = -1;
    bool submitting_ = false;
    bool mayHaveRefunded_ = false;
    qint64 sent_ = 0;      // number of the latest calc sent
    qint64 answered_ = 0;  // number of the latest calc answered (taken or not)
    qint64 okSeq_ = 0;     // number of the latest calc whose answer was taken
};

}  // namespace kelo
