/*
 * Holds the offline payments entered against one order price and works out the paid, remaining and
 * change amounts from them on each call. No total is stored, so upsert, remove or a new price
 * needs no refresh step afterwards. The sums pass through collectCut at every step, and
 * buildPayData reads the same list, so the request follows the same entries as the amounts.
 */
#include "pages/order/widgets/collect/order_collect_entries.h"

#include "utils/decimal.h"

namespace kelo {

using namespace Qt::StringLiterals;

QString enumName(CollectPayKind kind) {
    switch (kind) {
        case CollectPayKind::custom: return u"_CollectPayKind.custom"_s;
        case CollectPayKind::cash: return u"_CollectPayKind.cash"_s;
        case CollectPayKind::balance: return u"_CollectPayKind.balance"_s;
        case CollectPayKind::icCard: return u"_CollectPayKind.icCard"_s;
        case CollectPayKind::onAccount: return u"_CollectPayKind.onAccount"_s;
    }
    return {};
}

QString enumName(CollectOfflineResult result) {
    switch (result) {
        case CollectOfflineResult::finished: return u"_OfflineResult.finished"_s;
        case CollectOfflineResult::needOnline: return u"_OfflineResult.needOnline"_s;
        case CollectOfflineResult::failed: return u"_OfflineResult.failed"_s;
    }
    return {};
}

double collectCut(double value) { return Decimal::getPrecisionNum(Number(value), 2); }

void CollectEntries::upsert(const CollectPayEntry& entry) {
    for (CollectPayEntry& e : entries_) {
        // Custom entries count as the same only when the pay type matches too, so two store
        // methods can stand side by side. Cash 50 followed by cash 30 leaves one cash entry of 30,
        // in the old position.
        const bool same = e.kind == entry.kind && (entry.kind != CollectPayKind::custom || e.payType == entry.payType);
        if (same) {
            e = entry;
            return;
        }
    }
    entries_.push_back(entry);
}

void CollectEntries::remove(const CollectPayEntry& entry) {
    // The match compares every field, so a copy taken before an upsert changed the entry finds
    // nothing and the list stays as it is.
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entries_[i] == entry) {
            entries_.removeAt(i);
            return;
        }
}

double CollectEntries::paidPrice() const {
    double sum = 0;
    // Cutting after each addition stops binary error from building up: 0.1 + 0.2 gives
    // 0.30000000000000004 and goes on as 0.3.
    for (const CollectPayEntry& e : entries_) sum = collectCut(sum + e.amount);
    return sum;
}

// Not clamped at zero: entries of 60 against a price of 50 give -10.
double CollectEntries::remainingPrice() const { return collectCut(payPrice_ - paidPrice()); }

double CollectEntries::giveChangePrice() const {
    double sum = 0;
    // Only cash counts here. A balance entry of 30 has received at 0 and would otherwise add -30
    // to the change.
    for (const CollectPayEntry& e : entries_)
        if (e.kind == CollectPayKind::cash) sum = collectCut(sum + collectCut(e.received - e.amount));
    return sum;
}

double CollectEntries::usedPriceOf(const Test& test) const {
    for (const CollectPayEntry& e : entries_)
        if (test(e)) return e.amount;
    return 0;
}

// With a price of 100, cash 60 and balance 30, 10 remains, and the balance may cover 10 + 30 = 40
// because its new entry replaces the old one.
double CollectEntries::restPriceOf(const Test& test) const { return collectCut(remainingPrice() + usedPriceOf(test)); }

bool CollectEntries::cashTaken() const {
    for (const CollectPayEntry& e : entries_)
        if (e.kind == CollectPayKind::cash && e.amount > 0) return true;
    return false;
}

Json::Array CollectEntries::buildPayData() const {
    Json::Array out;
    for (const CollectPayEntry& e : entries_) {
        Json::Object o;
        // The built-in kinds send their fixed pay type whatever the entry's payType holds; only a
        // custom entry sends its own.
        switch (e.kind) {
            case CollectPayKind::balance:
                o = {{u"payType"_s, Json(kCollectBalancePayType)}, {u"price"_s, Json(e.amount)}};
                break;
            case CollectPayKind::cash:
                // The money handed over goes as the price; the change is its difference.
                o = {{u"payType"_s, Json(kCollectCashPayType)},
                     {u"price"_s, Json(e.received)},
                     {u"giveChangePrice"_s, Json(collectCut(e.received - e.amount))}};
                break;
            case CollectPayKind::icCard:
                o = {{u"payType"_s, Json(kCollectIcCardPayType)}, {u"price"_s, Json(e.amount)},
                     {u"iccardId"_s, Json(e.iccardId)}};
                break;
            case CollectPayKind::onAccount:
                o = {{u"payType"_s, Json(kCollectOnAccountPayType)}, {u"price"_s, Json(e.amount)},
                     {u"onAccountPersonId"_s, Json(e.onAccountPersonId)}, {u"onAccountRemark"_s, Json(e.onAccountRemark)}};
                break;
            case CollectPayKind::custom:
                o = {{u"payType"_s, Json(e.payType)}, {u"price"_s, Json(e.amount)}};
                break;
        }
        out.push_back(Json(std::move(o)));
    }
    return out;
}

CollectEntries::Test CollectEntries::ofKind(CollectPayKind kind) {
    // The kind is captured by value, so the returned test stays valid after this call ends.
    return [kind](const CollectPayEntry& e) { return e.kind == kind; };
}

CollectEntries::Test CollectEntries::ofCustomType(qint64 payType) {
    return [payType](const CollectPayEntry& e) { return e.kind == CollectPayKind::custom && e.payType == payType; };
}

}  // namespace kelo
