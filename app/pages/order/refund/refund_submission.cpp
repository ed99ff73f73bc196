#include "pages/order/refund/refund_submission.h"

#include "utils/json/model.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace kelo {

namespace {

// The module's category (the page's flow logs under the same name).
Q_LOGGING_CATEGORY(lcRefundSubmission, "kelo.order_refund")

bool sameMoney(double a, double b) { return std::abs(a - b) < 0.005; }

constexpr qint64 kOrderClosedState = -10;

// A record's identity: its refund number, or, without one, all of it.
QString recordKey(const BrandOrderRefundDetailsNewItem& r) {
    return r.refundNo.isEmpty() ? QString::fromUtf8(json::toText(r)) : r.refundNo;
}

QSet<QString> recordKeys(const RefundRecordList& records) {
    QSet<QString> keys;
    for (const auto& r : records) keys.insert(recordKey(r));
    return keys;
}

QString lineKey(const QString& name, const QString& option, const QStringList& attribute, const QStringList& ingredient,
                qint64 units) {
    return name + u'\x1f' + option + u'\x1f' + attribute.join(u'/') + u'\x1f' + ingredient.join(u'/') + u'\x1f' +
           QString::number(units);
}

QList<double> sortedPositive(QList<double> amounts) {
    amounts.removeIf([](double v) { return !(v >= 0.005); });
    std::sort(amounts.begin(), amounts.end());
    return amounts;
}

bool sameAmounts(const QList<double>& a, const QList<double>& b) {
    const QList<double> x = sortedPositive(a), y = sortedPositive(b);
    if (x.size() != y.size()) return false;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (!sameMoney(x[i], y[i])) return false;
    return true;
}

// The goods a record gave back, as the lines of an asked refund: with their
// units for an item refund, without for a partial refund's chosen lines.
QStringList goodsOf(const BrandOrderRefundDetailsNewItem& record, bool withUnits) {
    QStringList got;
    for (const auto& g : record.refundGoods)
        if (!withUnits || g.refundTotal > 0)
            got << lineKey(g.goodsName, g.optionName, g.attribute, g.ingredient, withUnits ? g.refundTotal : 0);
    got.sort();
    return got;
}

QStringList goodsOf(const RefundAsked& asked, bool withUnits) {
    QStringList want;
    for (const RefundAsked::Line& l : asked.lines)
        if (!withUnits || l.units > 0) want << lineKey(l.goodsName, l.optionName, l.attribute, l.ingredient, withUnits ? l.units : 0);
    want.sort();
    return want;
}

enum class Settled { notTaken, unproven };

// What the records show of an open attempt: none of its fields new since it
// went (or none at all, its records before not known), not made; but a
// whole-order cancel without a record of it is not made only while the order
// still reads open (closed since, it may be another's doing). A record of
// every field it sent proves nothing: a record names neither the terminal
// nor the request, so another checkstand of the same cashier sending the
// same refund meanwhile leaves the very same record.
Settled settle(const OpenRefundAttempt& a, const RefundRecordsRead& read, RefundRecordList* alike) {
    RefundRecordList same;
    for (const auto& r : read.records)
        if (refundRecordIs(r, a.asked) && (!a.before || !a.before->contains(recordKey(r)))) same << r;
    if (same.isEmpty()) return a.asked.wholeOrder && read.orderClosed ? Settled::unproven : Settled::notTaken;
    if (alike) *alike = same;
    return Settled::unproven;
}

}  // namespace

bool RefundAsked::sameRefund(const RefundAsked& o) const {
    return wholeOrder == o.wholeOrder && partType == o.partType && refundType == o.refundType && channel == o.channel && reason == o.reason &&
           goodsOf(*this, !partType) == goodsOf(o, !o.partType) && QSet<qint64>(serviceFees.cbegin(), serviceFees.cend()) ==
               QSet<qint64>(o.serviceFees.cbegin(), o.serviceFees.cend()) &&
           delivery == o.delivery && tenders.size() == o.tenders.size() &&
           std::equal(tenders.cbegin(), tenders.cend(), o.tenders.cbegin(),
                      [](const auto& a, const auto& b) { return a.first == b.first && sameMoney(a.second, b.second); }) &&
           sameAmounts(customAmounts, o.customAmounts);
}

bool refundRecordIs(const BrandOrderRefundDetailsNewItem& record, const RefundAsked& asked) {
    // A whole-order cancel is recorded as one, its goods all the order's.
    if (asked.wholeOrder)
        return record.allRefund == 1 && record.refundType == asked.refundType && record.refundReason == asked.reason &&
               record.refundChannel == asked.channel;
    if (record.allRefund != 0 || record.refundReason != asked.reason || record.refundChannel != asked.channel) return false;
    if (asked.partType) {
        if (record.refundType != 3 || record.refundPartType.value_or(-1) != *asked.partType) return false;
        // By items: the record names only lines it chose, and at least one
        // (a line the amount did not reach may go unnamed, the store spreads
        // the amount over them); a custom amount is spread over the order.
        if (*asked.partType != 0) {
            const QStringList chosen = goodsOf(asked, false);
            const QSet<QString> goods(chosen.cbegin(), chosen.cend());
            const QSet<qint64> fees(asked.serviceFees.cbegin(), asked.serviceFees.cend());
            qsizetype named = 0;
            for (const QString& g : goodsOf(record, false)) {
                if (!goods.contains(g)) return false;
                ++named;
            }
            for (const auto& f : record.serviceFee) {
                if (!fees.contains(f.orderGoodsId)) return false;
                ++named;
            }
            if (record.refundPrice.refundPayDeliveryPrice >= 0.005) {
                if (!asked.delivery) return false;
                ++named;
            }
            if (named == 0) return false;
        }
    } else {
        if (record.refundType != asked.refundType) return false;
        const QStringList want = goodsOf(asked, true);
        if (want.isEmpty() || want != goodsOf(record, true)) return false;
    }
    for (const auto& [amount, sent] : asked.tenders)
        if (!sameMoney(record.refundPrice.*amount, sent)) return false;
    // The custom tenders one by one where the record lists them.
    if (const auto& custom = record.refundPrice.refundCustomData; custom && !custom->isEmpty()) {
        QList<double> got;
        for (const RefundCustomDataItem& c : *custom) got << c.refundCustomPrice;
        if (!sameAmounts(got, asked.customAmounts)) return false;
    }
    return true;
}

void RefundAttempts::set(qint64 orderId, QList<OpenRefundAttempt> attempts) {
    if (attempts.isEmpty()) open_.remove(orderId);
    else open_.insert(orderId, std::move(attempts));
}

void RefundAttempts::add(qint64 orderId, OpenRefundAttempt attempt) { open_[orderId].append(std::move(attempt)); }

RefundSubmission::RefundSubmission(qint64 orderId, QObject* parent) : QObject(parent), orderId_(orderId) {}

RefundAttempts& RefundSubmission::attempts() const {
    if (ProviderScope* scope = ProviderScope::of(this))
        if (RefundAttempts* shared = scope->read(refundAttemptsProvider)) return *shared;
    if (!ownAttempts_) ownAttempts_ = std::make_unique<RefundAttempts>();
    return *ownAttempts_;
}

QList<OpenRefundAttempt> RefundSubmission::openAttempts() const { return attempts().of(orderId_); }

Future<std::optional<RefundRecordsRead>> RefundSubmission::readRecords() const {
    // Quiet: the outcome's notice tells a records read that failed, without a toast over it.
    return api_.orderRefundInfoGet(orderId_, false).map(
        [](const ApiOutcome<BaseApiModelEx<OrderRefundInfoModel>>& r) -> std::optional<RefundRecordsRead> {
            const auto* a = r.taken();
            if (!a || !a->data) return std::nullopt;
            return RefundRecordsRead{.records = a->data->refundDetail, .orderClosed = a->data->state == kOrderClosedState};
        });
}

Future<RefundOutcome> RefundSubmission::submit(const RefundAsked& asked, Send send, Decide decide) {
    Promise<RefundOutcome> out;
    readRecords().then(this, [this, out, asked, send, decide](const std::optional<RefundRecordsRead>& records) {
        QList<OpenRefundAttempt> open = openAttempts();
        if (!records) {
            if (open.isEmpty()) {
                // Nothing of the order is open: the refund goes as the page
                // would send it, and a lost answer is settled without a
                // record of before.
                qCInfo(lcRefundSubmission) << "refund records of order" << orderId_ << "unreadable; sent without them";
                this->send(asked, send, std::nullopt, out);
                return;
            }
            // An open attempt is settled before anything else goes.
            qCWarning(lcRefundSubmission) << "refund records of order" << orderId_ << "unreadable; nothing sent";
            out.resolve({.fate = RefundFate::unknown, .open = open.last()});
            return;
        }
        std::optional<OpenRefundAttempt> sameOpen;
        QList<OpenRefundAttempt> still;
        for (OpenRefundAttempt& a : open) {
            RefundRecordList alike;
            switch (settle(a, *records, &alike)) {
            case Settled::notTaken:
                qCInfo(lcRefundSubmission) << "an earlier refund of order" << orderId_ << "was not made";
                break;
            case Settled::unproven:
                a.records = records->records;
                a.recordsAfter = true;
                a.alike = alike;
                a.orderClosed = records->orderClosed;
                if (a.asked.sameRefund(asked)) sameOpen = a;
                still << a;
                break;
            }
        }
        attempts().set(orderId_, still);
        if (sameOpen && !decide) {
            qCWarning(lcRefundSubmission) << "the same refund of order" << orderId_ << "is still without proof; not sent";
            out.resolve({.fate = RefundFate::unknown, .open = sameOpen});
            return;
        }
        if (sameOpen) {
            // Only the cashier, shown the records, can tell whether it went
            // through: sent again only on the cashier's word.
            const OpenRefundAttempt open = *sameOpen;
            const RefundRecordsRead now = *records;
            decide(open).then(this, [this, out, asked, send, open, now](bool again) {
                if (!again) {
                    out.resolve({.fate = RefundFate::unknown, .open = open, .decided = true});
                    return;
                }
                qCInfo(lcRefundSubmission) << "the cashier sends the refund of order" << orderId_ << "again";
                QList<OpenRefundAttempt> left = openAttempts();
                left.removeIf([&open](const OpenRefundAttempt& a) { return a.asked.sameRefund(open.asked); });
                attempts().set(orderId_, left);
                this->send(asked, send, now, out);
            });
            return;
        }
        this->send(asked, send, records, out);
    });
    return out.future();
}

void RefundSubmission::send(const RefundAsked& asked, const Send& send, const std::optional<RefundRecordsRead>& before,
                            const Promise<RefundOutcome>& out) {
    OpenRefundAttempt attempt{.asked = asked};
    if (before) {
        attempt.records = before->records;
        attempt.before = recordKeys(before->records);
    }
    send().then(this, [this, attempt, out](const ApiOutcome<BaseApiModel>& r) {
        if (r.taken()) {
            out.resolve({.fate = RefundFate::taken, .sent = true});
            return;
        }
        // Refused: nothing was done, the client has shown why.
        if (r.refusal()) {
            out.resolve({.fate = RefundFate::notTaken, .sent = true});
            return;
        }
        // No answer: taken or not, the order's records, read again, tell
        // whether it was not made.
        const std::optional<QString> untold = r.unknown()->told;
        readRecords().then(this, [this, attempt, untold, out](const std::optional<RefundRecordsRead>& records) {
            OpenRefundAttempt a = attempt;
            if (!records) {
                qCWarning(lcRefundSubmission) << "what became of the refund of order" << orderId_ << "is not known yet";
                attempts().add(orderId_, a);
                out.resolve({.fate = RefundFate::unknown, .sent = true, .open = a});
                return;
            }
            RefundRecordList alike;
            const Settled s = settle(a, *records, &alike);
            if (s == Settled::unproven) {
                qCWarning(lcRefundSubmission) << "the refund of order" << orderId_ << "has a record alike but no proof";
                a.records = records->records;
                a.recordsAfter = true;
                a.alike = alike;
                a.orderClosed = records->orderClosed;
                attempts().add(orderId_, a);
                out.resolve({.fate = RefundFate::unknown, .sent = true, .open = a});
                return;
            }
            out.resolve({.fate = RefundFate::notTaken, .sent = true, .untold = untold});
        });
    });
}

}  // namespace kelo

#include "moc_refund_submission.cpp"
