#pragma once
// The right-hand column of the partial refund page: for each tender that
// paid the order, what it can still refund and an input for what it gives
// back now, with the sum at the foot. It reports the amounts to the page
// 500 ms after the last keystroke, at once on the keyboard's done action
// (the report of the typing still comes),
// and at once when a recalculation repeats the figures it holds (the page
// has then cleared its copies, and the inputs still show amounts).
//
//   auto* tenders = new PartialRefundTenderTable(this);
//   connect(tenders, &PartialRefundTenderTable::amountsChanged, this, &Page::takeAmounts);
//   tenders->setCalc(calcResult);
#include "pages/order/refund/partial/partial_refund_tenders.h"
#include "pages/order/widgets/refund/refund_price_table_item.h"
#include "widgets/common/kelo_form_input.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;

class PartialRefundTenderTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 332;
    static constexpr int kReportDelayMs = 500;

    explicit PartialRefundTenderTable(QWidget* parent = nullptr);

    void setCalc(const OrderRefundDataCalcModel& calc);
    const PartialRefundTenders& tenders() const { return tenders_; }
    // The input of a row by its key ("refundCash", "refundCustom_3"), null when the row does not show.
    KeloFormInput* input(const QString& key) const { return inputs_.value(key); }
    RefundPriceTableItem* row(const QString& key) const { return rows_.value(key); }
    QStringList shownKeys() const { return order_; }
    bool reportPending() const { return timer_.isActive(); }
    // Reports now what a pending report would carry (nothing when none is
    // pending): the amounts on screen are the ones a submission sends.
    void flushReport();
    QString refundableFooterText() const;
    QString refundFooterText() const;

signals:
    void amountsChanged(const PartialRefundAmounts& amounts);

private:
    // Shows a row for each tender, keeping the widget of every tender that
    // stays: a field being typed in keeps its focus; its text follows the
    // held amount.
    void showRows();
    void typed(const QString& key, const QString& text);
    void doneTyping(const QString& key, const QString& text);
    void report();
    void retranslate();
    QString symbol() const;

    PartialRefundTenders tenders_;
    double refundPrice_ = 0;
    bool writing_ = false;
    QTimer timer_;
    QVBoxLayout* rowsBox_;
    KeloKeyedChildren* keyed_ = nullptr;
    QLabel* headPay_;
    QLabel* headRefundable_;
    QLabel* headRefund_;
    QLabel* footRefundable_;
    QLabel* footRefund_;
    QStringList order_;
    QHash<QString, QPointer<KeloFormInput>> inputs_;
    QHash<QString, QPointer<RefundPriceTableItem>> rows_;
};

}  // namespace kelo
