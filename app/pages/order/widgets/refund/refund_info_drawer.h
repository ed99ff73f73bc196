#pragma once
// The after-sales view of one order at the right edge of its page: the
// order's goods with what was refunded of each, its refunded service and
// delivery fees, what was paid beside what was refunded per tender, and one
// card per refund. Read-only: it closes, copies a refund number and opens the
// timer rule of a by-time fee, nothing else.
//
// The order pages show it for their drawer key "refund"; the refund pages
// open it from their order summary:
//
//   openRefundInfoDrawer(this, orderId);
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloTable;
class OrderDetailRp;
struct OrderRefundInfoModel;

// One line of a summary card: a line with an amount of 0 is left out.
struct RefundInfoItemConf {
    QString label;
    QString value;
    bool bold = false;
    QString note;
    std::optional<double> amount;  // none: always shown
};

// One row of a summary card: the label in a right-aligned column, the value
// in a second one (red when highlighted), the note straight after it.
class RefundInfoCardItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 56;
    static constexpr int kValueWidth = 104;
    RefundInfoCardItem(const QString& label, const QString& value, bool bold, const QString& note, bool highlight,
                       int labelWidth = kLabelWidth, QWidget* parent = nullptr);
    QString label() const;
    QString value() const;
    QString note() const;
    QColor valueColor() const;

private:
    QLabel* label_;
    QLabel* value_;
    QLabel* note_ = nullptr;
};

// The paid or the refunded summary: its lines in order, those of amount 0 left out.
class RefundInfoCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    RefundInfoCard(const QList<RefundInfoItemConf>& items, bool highlight, QWidget* parent = nullptr);
    QList<RefundInfoCardItem*> rows() const { return rows_; }

private:
    QList<RefundInfoCardItem*> rows_;
};

// The lines of the paid card and of the refunded card of an answer (none
// before the answer), with amounts in `symbol`.
QList<RefundInfoItemConf> refundPaidCardItems(const OrderRefundInfoModel* info, const QString& symbol);
QList<RefundInfoItemConf> refundRefundedCardItems(const OrderRefundInfoModel* info, const QString& symbol);

class RefundInfoDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 664;

    // The refunds of `orderId`, asked once as the drawer is made; 0 (no
    // order) shows the empty drawer and asks nothing.
    explicit RefundInfoDrawer(qint64 orderId, QWidget* parent = nullptr);
    ~RefundInfoDrawer() override;
    // The page's drawer slot takes the drawer's own width.
    QSize sizeHint() const override { return {kWidth, QWidget::sizeHint().height()}; }

    qint64 orderId() const { return orderId_; }
    // Whether an answer has been shown, all its record cards included.
    bool loaded() const;
    void closeDrawer();

    KeloTable* goodsTable() const;
    RefundInfoCard* paidCard() const;
    RefundInfoCard* refundedCard() const;
    // One per refund record, in the answer's order.
    QList<QWidget*> recordCards() const;
    // The record tables and fee tables of the drawer, by class, for tests.
    QWidget* body() const;
    // Draws a refund detail answer (the request's, or a measurement's).
    void showInfo(const OrderRefundInfoModel& info);

signals:
    // An answer was shown whole (tests and the pages wait on it).
    void refreshed();

private:
    struct State;
    void request();
    void rebuild();
    void addRecordCards();

    qint64 orderId_;
    State* state_;
};

// The drawer for the order the detail shows (0 when none is loaded).
RefundInfoDrawer* makeRefundInfoDrawer(const OrderDetailRp* detail, QWidget* parent = nullptr);

// Opens the refund records of `orderId` as the end drawer of the page that
// holds `context`; false when no page holds it.
bool openRefundInfoDrawer(const QWidget* context, qint64 orderId);

}  // namespace kelo
