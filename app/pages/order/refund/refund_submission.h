#pragma once
// One refund submission of a refund page and what became of it, asked of the
// order itself. The submission answers with a code only: code 0 is the one
// proof that it was taken. A refund whose answer is lost is looked for in
// the order's refund records: no record new since it went (or none at all,
// when the records before it are not known) shows every field it sent (its
// kind, type, reason and channel, its goods and units or its lines, and the
// amount it sent for each tender), so it was not made. A record that does
// show them is no proof either: a record names neither the terminal nor the
// request, and another checkstand of the same cashier sending the same
// refund meanwhile leaves the very same one. A whole-order cancel is looked
// for by its record of the whole order (its type, reason and channel); where
// none is read, the order still open proves it not made and the order closed
// since proves nothing (another terminal may have closed it).
//
// Without proof (such a record, or records that cannot be read), the attempt
// stays open: it is kept for the order beyond the page (RefundAttempts, for
// the life of the process), so a page opened again tells it, and the next
// submission reads the records first. Found not made, the refund on screen
// is sent; a different one is sent, the open one left open; the same one,
// still without proof, is sent only when the cashier, shown the records,
// says so (`decide`), else nothing is sent.
//
// The client leaves a lost answer's failure to the submission (a change's
// unknown outcome is its caller's): the outcome is told once, as unknown
// while it is, and that failure only once the refund is known not made. A
// refusal is the back-end's word that nothing was done: not taken, its words
// shown by the client.
//
//   auto* submission = new RefundSubmission(orderId, this);
//   submission->submit(asked, [body] { return OrderApi().orderRefundSubmit(body); })
//       .then(this, [this](const RefundOutcome& outcome) { ... });
#include "pages/order/api/order_api.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelo {

// What a refund request sent, as the order's refund record of it must show it.
struct RefundAsked {
    struct Line {
        QString goodsName;
        QString optionName;
        QStringList attribute;
        QStringList ingredient;
        qint64 units = 0;  // an item refund's units; 0 for a partial refund's chosen line
        bool operator==(const Line&) const = default;
    };
    using Amount = double BrandOrderRefundDetailsNewItemRefundPriceItem::*;

    // A whole-order cancel (recorded with allRefund 1 and its type).
    bool wholeOrder = false;
    // None: an item refund (recorded with its type); else the partial
    // refund's mode (recorded as type 3 with this part type).
    std::optional<qint64> partType;
    qint64 refundType = 0;  // an item refund's type as sent
    qint64 channel = 5;
    QString reason;
    // An item refund's goods and units; a partial refund's chosen goods lines
    // (by items only: a custom amount names no line).
    QList<Line> lines;
    QList<qint64> serviceFees;  // a partial refund's chosen service fees (line ids)
    bool delivery = false;      // a partial refund of the delivery fee
    // The amount sent for each tender the record shows, by its key of the
    // record's refundPrice, and the custom tenders' amounts one by one.
    QList<std::pair<Amount, double>> tenders;
    QList<double> customAmounts;

    // What the cashier saw refunded: not a field of the record, for telling.
    double shownAmount = 0;

    // The same refund: every field a record shows alike (shownAmount aside).
    bool sameRefund(const RefundAsked& other) const;
};

// Whether an order's refund record shows every field of `asked`.
bool refundRecordIs(const BrandOrderRefundDetailsNewItem& record, const RefundAsked& asked);

enum class RefundFate {
    taken,     // code 0
    notTaken,  // refused or lost, and the records show it was not made
    unknown,   // no proof either way: the next submission reads first
};

using RefundRecordList = QList<BrandOrderRefundDetailsNewItem>;

// A submission whose fate is not known, kept for its order.
struct OpenRefundAttempt {
    RefundAsked asked;
    // The keys of the records there just before it went; none when they
    // could not be read then.
    std::optional<QSet<QString>> before;
    // The records last read about it (after it, else before it), none when
    // neither read answered; and among them those that show every field it
    // sent but cannot be told from an earlier refund (no `before`).
    std::optional<RefundRecordList> records;
    bool recordsAfter = false;
    RefundRecordList alike;
    // The order read closed (after it): for a whole-order cancel, what the records show.
    bool orderClosed = false;
};

// The order's refund records as read, and whether the order is closed then.
struct RefundRecordsRead {
    RefundRecordList records;
    bool orderClosed = false;
};

struct RefundOutcome {
    RefundFate fate = RefundFate::notTaken;
    bool sent = false;  // this submission went to the store
    // Unknown: what the records showed, as kept for the open attempt.
    std::optional<OpenRefundAttempt> open;
    // Unknown: the cashier, asked over the records, chose not to send it again.
    bool decided = false;
    // Not taken, its answer lost: the failure the client held back, to tell
    // now that the refund is known not made.
    std::optional<QString> untold;
};

// The open attempts of every order, for the life of the process: a page
// that is left and opened again, or the other refund page of the order,
// settles them before it sends.
class RefundAttempts {
public:
    QList<OpenRefundAttempt> of(qint64 orderId) const { return open_.value(orderId); }
    void set(qint64 orderId, QList<OpenRefundAttempt> attempts);
    void add(qint64 orderId, OpenRefundAttempt attempt);

private:
    QHash<qint64, QList<OpenRefundAttempt>> open_;
};

inline const Provider<RefundAttempts> refundAttemptsProvider{
    "refundAttempts", [](ProviderScope&) { return std::make_shared<RefundAttempts>(); }, ProviderLife::process};

class RefundSubmission : public QObject {
    Q_OBJECT
public:
    // Sends the refund.
    using Send = std::function<Future<ApiOutcome<BaseApiModel>>()>;

    // The open attempts are those of the scope that `parent` is shown in.
    explicit RefundSubmission(qint64 orderId, QObject* parent = nullptr);

    // Asked when the refund on screen is an open attempt still without
    // proof: true sends it again.
    using Decide = std::function<Future<bool>(const OpenRefundAttempt& open)>;

    // Reads the order's refund records, settles the order's open attempts
    // against them, and sends unless the same refund is still without proof
    // and `decide` (none: no) does not say to send it again. A read that
    // fails sends anyway when nothing of the order is open, else sends
    // nothing (unknown).
    Future<RefundOutcome> submit(const RefundAsked& asked, Send send, Decide decide = {});
    // The order's attempts whose fate is not known yet.
    QList<OpenRefundAttempt> openAttempts() const;

private:
    RefundAttempts& attempts() const;
    // The order's refund records as they are now, none when they cannot be read.
    Future<std::optional<RefundRecordsRead>> readRecords() const;
    void send(const RefundAsked& asked, const Send& send, const std::optional<RefundRecordsRead>& before,
              const Promise<RefundOutcome>& out);

    qint64 orderId_;
    OrderApi api_;
    // Where no scope is found (a page not on a stack): the submission's own.
    mutable std::unique_ptr<RefundAttempts> ownAttempts_;
};

}  // namespace kelo
