#pragma once
// The middle column of the refund pages: what the order being refunded was
// paid and has had refunded, from the page's latest recalculation and its
// refundable info. The order number (copyable), channel, type, the paid
// amount with the fee it includes, the amount refunded so far with a link
// to the refund records, and the paid and refunded amount per tender.
//
//   auto* info = new RefundOrderInfo(272, this);
//   info->setData(calcResult, canRefundInfo);      // after every successful calc
//   connect(info, &RefundOrderInfo::refundDetailsRequested, this, &Page::openRecords);
#include "pages/order/models/order_refund_calc_models.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

class QLabel;

namespace kelo {

class KeloTable;
class KeloTableModel;
class OrderClampedText;
class KeloTapArea;

// The paid and refunded amount per tender: the tenders that took money, in
// their order, header 40 and rows 36 high.
// The tender table's rows: one per shown item, its tender's text, what it
// paid and what it has refunded, as money with `symbol`.
QList<QVariantMap> refundDetailListSource(const QString& symbol, const QList<CalcRefundDataRespRefundDetailsItem>& items);

class RefundDetailTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 40;
    static constexpr int kRowHeight = 36;
    static constexpr int kTenderColumn = 100;
    static constexpr int kPaidColumn = 110;
    static constexpr int kRefundedMin = 110;

    explicit RefundDetailTable(int width, QWidget* parent = nullptr);
    void setDetails(const QList<CalcRefundDataRespRefundDetailsItem>& details);
    // The rows as shown: tender, paid and refunded texts.
    QList<QStringList> shownRows() const;
    KeloTable* table() const { return table_; }

private:
    KeloTableModel* rows_;
    KeloTable* table_;
};

class RefundOrderInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 88;

    explicit RefundOrderInfo(int width, QWidget* parent = nullptr);

    void setData(const OrderRefundDataCalcModel& calc, const OrderCanRefundInfoModel& info);

    // The paid amount with the fee it includes: the service fee's remark
    // when there is one, else the delivery (or, for a mall order, shipping)
    // fee's.
    static QString paidText(const OrderRefundDataCalcModel& calc, const OrderCanRefundInfoModel& info,
                            const QString& symbol);

    QString orderNo() const { return orderNo_; }
    QString channelText() const;
    QString typeText() const;
    QString paidText() const;
    QString refundedText() const;
    // The "Refund Details" link, shown while something was refunded.
    KeloTapArea* detailsLink() const { return link_; }
    KeloTapArea* orderNoArea() const { return orderNoArea_; }
    RefundDetailTable* detailTable() const { return detail_; }

signals:
    void refundDetailsRequested();

private:
    void retranslate();

    QString orderNo_;
    OrderRefundDataCalcModel calc_;
    OrderCanRefundInfoModel info_;
    QLabel* title_;
    KeloTapArea* orderNoArea_;
    QLabel* orderNoLabel_;
    OrderClampedText* orderNoText_;
    QList<QLabel*> labels_;
    QList<QLabel*> values_;
    KeloTapArea* link_;
    QLabel* linkText_;
    RefundDetailTable* detail_;
};

}  // namespace kelo
