#include "pages/order/refund/refund_submission.h"

#include "utils/json/model.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace kelo {

namespace {

// The module's category (the page's flow logs under the same name).
Q_LOGGING_CATEGORY(lcRefundSubmission, "kelo.order_refund")

// A record's identity: its refund number, or, without one, all of it.
QString recordKey(const BrandOrderRefundDetailsNewItem& r) {
    return r.refundNo.isEmpty() ? QString::fromUtf8(json::toText(r)) : r.refundNo;
}

QSet<QString> recordKeys(const QList<BrandOrderRefundDetailsNewItem>& records) {
    QSet<QString> keys;
    for (const auto& r : records) keys.insert(recordKey(r));
    return keys;
}

QString lineKey(const QString& name, const QString& option, const QStringList& attribute, const QStringList& ingredient,
                qint64 units) {
    return name + u'\x1f' + option + u'\x1f' + attribute.join(u'/') + u'\x1f' + ingredient.join(u'/') + u'\x1f' +
           QString::number(units);
}

// A record of this refund among those that were not there before.
bool takenAmong(const QList<BrandOrderRefundDetailsNewItem>& records, const QSet<QString>& before,
                const RefundAsked& asked) {
    return std::any_of(records.cbegin(), records.cend(), [&](const BrandOrderRefundDetailsNewItem& r) {
        return !before.contains(recordKey(r)) && refundRecordIs(r, asked);
    });
}

}  // namespace

bool refundRecordIs(const BrandOrderRefundDetailsNewItem& record, const RefundAsked& asked) {
    if (record.refundReason != asked.reason) return false;
    if (asked.partType) {
        // A partial refund: its mode and what it gave back.
        return record.refundPartType == asked.partType &&
               std::abs(record.refundPrice.refundPayPrice - asked.amount) < 0.005;
    }
    // An item refund: the goods and units it gave back, however the record orders them.
    QStringList want, got;
    for (const RefundAsked::Line& l : asked.lines)
        if (l.units > 0) want << lineKey(l.goodsName, l.optionName, l.attribute, l.ingredient, l.units);
    for (const auto& g : record.refundGoods)
        if (g.refundTotal > 0) got << lineKey(g.goodsName, g.optionName, g.attribute, g.ingredient, g.refundTotal);
    want.sort();
    got.sort();
    return !want.isEmpty() && want == got;
}

RefundSubmission::RefundSubmission(qint64 orderId, QObject* parent) : QObject(parent), orderId_(orderId) {}

Future<std::optional<QList<BrandOrderRefundDetailsNewItem>>> RefundSubmission::readRecords() const {
    return api_.orderRefundInfoGet(orderId_).map([](const Result<BaseApiModelEx<OrderRefundInfoModel>>& r)
                                                     -> std::optional<QList<BrandOrderRefundDetailsNewItem>> {
        if (!r || r->code != 0 || !r->data) return std::nullopt;
        return r->data->refundDetail;
    });
}

Future<RefundFate> RefundSubmission::submit(const RefundAsked& asked, Send send) {
    Promise<RefundFate> out;
    readRecords().then(
        this, [this, out, asked, send](const std::optional<QList<BrandOrderRefundDetailsNewItem>>& records) {
            if (!records) {
                // The fate of an open refund stays open; a new one is not sent
                // without the records it will be settled against.
                qCWarning(lcRefundSubmission) << "refund records of order" << orderId_ << "unreadable; nothing sent";
                out.resolve(open_ ? RefundFate::unknown : RefundFate::notTaken);
                return;
            }
            if (open_) {
                const Open earlier = *open_;
                open_.reset();
                if (takenAmong(*records, earlier.before, earlier.asked)) {
                    qCInfo(lcRefundSubmission) << "an earlier refund of order" << orderId_ << "was taken after all";
                    out.resolve(RefundFate::taken);
                    return;
                }
            }
            this->send(recordKeys(*records), asked, send, out);
        });
    return out.future();
}

void RefundSubmission::send(const QSet<QString>& before, const RefundAsked& asked, const Send& send,
                            const Promise<RefundFate>& out) {
    send().then(this, [this, before, asked, out](const Result<BaseApiModel>& r) {
        if (r && r->code == 0) {
            out.resolve(RefundFate::taken);
            return;
        }
        // Refused, or taken with its answer lost: the order's records, read
        // again, tell which.
        readRecords().then(this, [this, before, asked,
                                  out](const std::optional<QList<BrandOrderRefundDetailsNewItem>>& records) {
            if (!records) {
                qCWarning(lcRefundSubmission) << "what became of the refund of order" << orderId_ << "is not known yet";
                open_ = Open{before, asked};
                out.resolve(RefundFate::unknown);
                return;
            }
            const bool taken = takenAmong(*records, before, asked);
            if (taken)
                qCInfo(lcRefundSubmission) << "the refund of order" << orderId_ << "was taken; its answer was lost";
            out.resolve(taken ? RefundFate::taken : RefundFate::notTaken);
        });
    });
}

}  // namespace kelo

#include "moc_refund_submission.cpp"
