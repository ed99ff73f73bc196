#pragma once
// One refund submission of a refund page and what became of it, asked of the
// order itself. Just before the submission goes, the order's refund records
// are read afresh; when it brings no success back (refused, or taken with
// its answer lost), they are read once more, and the refund counts as taken
// only when a record that was not there before is this refund: the goods and
// units it asked for (an item refund), or its mode and amount (a partial
// refund), with its reason. A refund of the same order made elsewhere in the
// meantime is a record of its own and does not count, and what the page
// read as it opened plays no part.
//
// When the second read fails, the refund's fate stays open: the next
// submission reads the records first and, when that earlier refund was taken
// after all, ends there (submitted again, it would be given back twice).
//
//   auto* submission = new RefundSubmission(orderId, this);
//   submission->submit(RefundAsked::items(reason, lines), [body] { return OrderApi().orderRefundSubmit(body); })
//       .then(this, [this](RefundFate fate) { ... });
#include "pages/order/api/order_api.h"
#include "utils/future.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

// What a submission's record must show to be that submission.
struct RefundAsked {
    struct Line {
        QString goodsName;
        QString optionName;
        QStringList attribute;
        QStringList ingredient;
        qint64 units = 0;
    };
    // None: an item refund (by goods units); else the partial refund's mode.
    std::optional<qint64> partType;
    QString reason;
    QList<Line> lines;  // an item refund's goods with their units
    double amount = 0;  // a partial refund's amount
};

// Whether an order's refund record is the refund `asked` for.
bool refundRecordIs(const BrandOrderRefundDetailsNewItem& record, const RefundAsked& asked);

enum class RefundFate {
    taken,     // code 0, or the order's records show this refund
    notTaken,  // refused or lost, and the records show it was not made; or nothing was sent
    unknown,   // no success came back and the records could not be read: the next submission asks first
};

class RefundSubmission : public QObject {
    Q_OBJECT
public:
    using Send = std::function<Future<Result<BaseApiModel>>()>;

    explicit RefundSubmission(qint64 orderId, QObject* parent = nullptr);

    // Reads the order's refund records, sends, and settles a submission
    // without success from the records read again. A submission whose fate
    // is still open is settled first: taken, this one is not sent. When the
    // first read fails nothing is sent (the client has told why).
    Future<RefundFate> submit(const RefundAsked& asked, Send send);
    // A submission whose fate is not known yet.
    bool unsettled() const { return open_.has_value(); }

private:
    // The order's refund records as they are now, none when they cannot be read.
    Future<std::optional<QList<BrandOrderRefundDetailsNewItem>>> readRecords() const;
    void send(const QSet<QString>& before, const RefundAsked& asked, const Send& send, const Promise<RefundFate>& out);

    struct Open {
        QSet<QString> before;
        RefundAsked asked;
    };
    qint64 orderId_;
    OrderApi api_;
    std::optional<Open> open_;
};

}  // namespace kelo
