#pragma once
// The arithmetic of the partial refund's tender table, apart from its
// widgets: which tenders show, how much each may take, and the amounts the
// cashier typed, kept within them.
//
// Every tender has a cap: the balance its own refundable balance, every
// other tender the smaller of what it can refund and what may be spread
// over the non-balance tenders (`distributable`: refundable in all less the
// balance). A typed amount is held within 0 and the cap; the non-balance
// tenders together never pass `distributable`, whether the amount came by
// typing or by the keyboard's done action.
//
//   PartialRefundTenders t;
//   t.takeCalc(calc);                 // new figures reset every amount to 0
//   t.type(u"refundCash"_s, u"40"_s);  // 40, or less when the others leave less
//   PartialRefundAmounts a = t.amounts();
#include "pages/order/models/order_refund_calc_models.h"

#include <QList>
#include <QMap>
#include <QString>

namespace kelo {

// What the table reports to the page.
struct PartialRefundAmounts {
    double balance = 0;
    double wechat = 0;
    double alipay = 0;
    double iccard = 0;
    double cash = 0;
    QList<RefundCustomPayItem> custom;
    double onAccount = 0;
    double depositDeduct = 0;
    double douyin = 0;
    double unionPay = 0;
    double total = 0;
    // The plain sum of the custom tenders' amounts.
    double customTotal() const;
    bool operator==(const PartialRefundAmounts&) const = default;
};

struct PartialRefundTenderRow {
    QString key;           // "refundCash", "refundCustom_3" ...
    QString label;
    double refundable = 0;  // what the row shows, also its cap
    double amount = 0;
    qint64 customPayType = 0;
};

class PartialRefundTenders {
public:
    static inline const QString kCustomPrefix = QStringLiteral("refundCustom_");

    // Takes the figures of a calc answer. When they are the ones taken last
    // it keeps every amount and returns false; otherwise it takes them, sets
    // every amount to 0 and returns true.
    bool takeCalc(const OrderRefundDataCalcModel& calc);

    // The rows that show (refundable above 0), in the table's order.
    QList<PartialRefundTenderRow> rows() const;
    double distributable() const { return distributable_; }
    double cap(const QString& key) const;
    double amount(const QString& key) const;

    // A typed text: its number (0 when there is none), held within 0 and
    // the row's cap, then cut to what the other non-balance tenders leave.
    // Returns the amount the row holds afterwards.
    double type(const QString& key, const QString& text);
    // The keyboard's done action: the same limits as typing.
    double done(const QString& key, const QString& text) { return type(key, text); }

    double enteredTotal() const;
    PartialRefundAmounts amounts() const;

    // The number a typed text stands for: empty or unreadable text is 0, and
    // only two fraction digits count.
    static double readAmount(const QString& text);

private:
    struct Figures {
        double refundPrice = 0;
        double refundBalance = 0;
        double refundWechat = 0, refundAlipay = 0, refundCash = 0, refundIccard = 0, refundOnAccount = 0;
        double refundDeposit = 0, refundDouyin = 0, refundUnion = 0;
        QMap<qint64, double> customProposal;
        QString customRows;
        bool operator==(const Figures&) const = default;
    };
    static Figures figuresOf(const OrderRefundDataCalcModel& calc);
    QList<RefundCustomPayItem> customRows() const;

    bool taken_ = false;
    Figures figures_;
    OrderRefundDataCalcModel calc_;
    double distributable_ = 0;
    QMap<QString, double> caps_;
    QMap<QString, double> amounts_;
};

}  // namespace kelo
