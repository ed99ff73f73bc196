#pragma once
// The pay entries of a pay-later collection and the amounts derived from
// them. Every partial sum is cut to two decimals, so the remainder shown,
// the remainder checked and the pay data sent always agree.
//
//   CollectEntries e(88.5);
//   e.upsert({.kind = CollectPayKind::cash, .name = tr.cash, .amount = 88.5, .payType = 4, .received = 100});
//   e.remainingPrice();   // 0
//   e.giveChangePrice();  // 11.5
//   e.buildPayData();     // [{"payType":4,"price":100.0,"giveChangePrice":11.5}]
#include "utils/json/json.h"

#include <QList>
#include <QString>

#include <functional>

namespace kelo {

enum class CollectPayKind { custom, cash, balance, icCard, onAccount };
QString enumName(CollectPayKind kind);

// Pay types of the collect request.
inline constexpr qint64 kCollectBalancePayType = 1;
inline constexpr qint64 kCollectCashPayType = 4;
inline constexpr qint64 kCollectIcCardPayType = 16384;
inline constexpr qint64 kCollectOnAccountPayType = 1048576;

struct CollectPayEntry {
    CollectPayKind kind = CollectPayKind::cash;
    QString name;
    double amount = 0;       // applied to the order
    qint64 payType = 0;      // custom: the method's; 4 cash, 1 balance, else 0
    double received = 0;     // cash handed over
    qint64 onAccountPersonId = 0;
    QString onAccountRemark;
    qint64 iccardId = 0;
    bool operator==(const CollectPayEntry&) const = default;
};

// The outcome of one collect request.
enum class CollectOfflineResult { finished, needOnline, failed };
QString enumName(CollectOfflineResult result);

class CollectEntries {
public:
    using Test = std::function<bool(const CollectPayEntry&)>;

    explicit CollectEntries(double payPrice = 0) : payPrice_(payPrice) {}
    void setPayPrice(double payPrice) { payPrice_ = payPrice; }
    double payPrice() const { return payPrice_; }

    const QList<CollectPayEntry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }
    // A custom entry replaces the one of its pay type, any other the one of
    // its kind; else it is appended.
    void upsert(const CollectPayEntry& entry);
    void remove(const CollectPayEntry& entry);
    void clear() { entries_.clear(); }

    double paidPrice() const;
    double remainingPrice() const;
    double giveChangePrice() const;
    // The amount of the first entry passing `test`, or 0.
    double usedPriceOf(const Test& test) const;
    // What one method may cover when its own entry is replaced.
    double restPriceOf(const Test& test) const;
    bool cashTaken() const;

    // The collect request's "payData", one object per entry in list order.
    Json::Array buildPayData() const;

    static Test ofKind(CollectPayKind kind);
    static Test ofCustomType(qint64 payType);

private:
    double payPrice_ = 0;
    QList<CollectPayEntry> entries_;
};

// Money cut to two decimals, as every collect amount is.
double collectCut(double value);

}  // namespace kelo
