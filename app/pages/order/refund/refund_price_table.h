#pragma once
// The tender table of the full refund page: per tender what can still be
// refunded and what this refund gives back, as the latest recalculation
// split it. The cash, custom-tender, on-account and deposit parts are open
// to correction while part of the ordered quantity is chosen (neither none
// nor all); a typed amount is cut into 0..its cap and reported 1500 ms after
// the last keystroke, and at once with the keyboard's done key (which leaves
// the report of the typing to come as well).
//
//   auto* tenders = new RefundPriceTable(this);
//   tenders->setData({.calc = flow->calc(), .selectedTotal = s, .orderedTotal = o, .symbol = sym});
//   connect(tenders, &RefundPriceTable::reported, flow, &FullRefundFlow::reportTenders);
#include "pages/order/refund/full_refund_flow.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace kelo {

class KeloFormInput;
class RefundPriceTableItem;
class KeloKeyedChildren;

struct RefundPriceTableData {
    OrderRefundDataCalcModel calc;
    int selectedTotal = 0;
    int orderedTotal = 0;
    QString symbol;
};

class RefundPriceTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kReportDelayMs = 1500;
    static constexpr QSize kInput{96, 36};

    explicit RefundPriceTable(QWidget* parent = nullptr);

    // The page's latest figures. A result whose amounts the table already
    // holds leaves the inputs alone (a field being typed in keeps its text).
    void setData(const RefundPriceTableData& data);

    bool editable() const;
    // The input of "cash", "onAccount", "reserveDeskDepositDeduct", or of a
    // custom tender by its type ("custom:<type>"); nullptr when not shown.
    KeloFormInput* input(const QString& key) const { return inputs_.value(key); }
    // The row of a tender by its key ("total", "balance", "wechat", "alipay",
    // "douyin", "unionPay", "iccard", the editable keys above).
    RefundPriceTableItem* row(const QString& key) const { return rows_.value(key); }
    bool reportPending() const;
    // Reports now what the pending report would carry (nothing when none is
    // pending), so a submission never leaves with amounts the fields no longer show.
    void flushReport();
    double cashPrice() const { return cash_; }
    double onAccountPrice() const { return onAccount_; }
    double depositPrice() const { return deposit_; }
    double customPrice(qint64 type) const { return custom_.value(type, 0); }
    double cap(const QString& key) const;
    // What a report now would carry.
    RefundTenderReport currentReport(const QString& key) const;
    // The sum of every refund amount the table holds.
    double enteredTotal() const;

signals:
    void reported(const RefundTenderReport& report);

private:
    // Shows the rows of the tenders there are, keeping the widget of every
    // tender that stays (a field being typed in keeps its focus and text).
    void showRows();
    void typed(const QString& key, const QString& text);
    // The number of `text`, cut into 0..the cap of `key` (the field shows the cap), stored.
    void take(const QString& key, const QString& text);
    void done(const QString& key, const QString& text);
    void store(const QString& key, double value);
    void report(const QString& key);
    void writeInputs();
    KeloFormInput* makeInput(const QString& key, double value);

    RefundPriceTableData data_;
    bool hasData_ = false;
    // The amounts held: the server's, until the cashier edits one.
    double balance_ = 0, wechat_ = 0, alipay_ = 0, douyin_ = 0, union_ = 0, iccard_ = 0;
    double cash_ = 0, onAccount_ = 0, deposit_ = 0;
    QMap<qint64, double> custom_;
    double cashMax_ = 0, onAccountMax_ = 0, depositMax_ = 0;
    QList<RefundCustomPayItem> customRows_;
    QString pendingKey_;
    QTimer* debounce_;
    QLabel* header_[3];
    QVBoxLayout* body_;
    KeloKeyedChildren* keyed_ = nullptr;
    QHash<QString, RefundPriceTableItem*> rows_;
    QHash<QString, KeloFormInput*> inputs_;
};

}  // namespace kelo
