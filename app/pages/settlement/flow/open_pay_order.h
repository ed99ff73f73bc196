#pragma once
// The online order whose payment may still go through: held from the moment
// its pay call goes out until the order is known paid or cancelled. It lives
// in the preference store, so neither a closed settlement page nor a restart
// forgets it; while it is held the checkout sends no new submit or pay
// before it has settled this order. Paid after all, it closes up the sale it
// was made for; a different sale is told of it and goes on as itself. Until
// the cashier gives it up (or its wait ends), the customer may still be
// paying it: found unpaid, it is waited for again, never cancelled at once.
#include <QString>

#include <optional>

namespace kelo {

class PreferenceStore;

struct OpenPayOrder {
    qint64 orderId = 0;
    qint64 memberId = 0;  // for the status query
    qint64 deskId = 0;    // a desk's order is given up at the desk, not cancelled
    // The sale it was made for (its cart lines and amount): a payment that
    // comes late closes up that sale only, never another one on the terminal.
    QString sale;
    double amount = 0;     // what the customer was asked to pay online
    double cashPrice = 0;  // the cash taken beside it (a drawer to open once paid)
    // The cashier gave the payment up, or its wait came to an end (timed
    // out, refused): found unpaid, it is cancelled. Otherwise its wait was
    // cut off (a lapsed sign-in, a restart) and the customer may be paying.
    bool givenUp = false;
    bool operator==(const OpenPayOrder&) const = default;
};

class OpenPayOrderGuard {
public:
    static const QString kPreferenceKey;

    // No store: the guard lives as long as this object (tests, a start without preferences).
    explicit OpenPayOrderGuard(PreferenceStore* store = nullptr);

    std::optional<OpenPayOrder> held() const;
    void hold(const OpenPayOrder& order);
    // Forgets the order once it is known paid or cancelled; another held order stays.
    void release(qint64 orderId);
    // Marks the held order given up (see OpenPayOrder::givenUp); another held order stays as it is.
    void giveUp(qint64 orderId);

private:
    PreferenceStore* store_;
    std::optional<OpenPayOrder> memory_;
};

}  // namespace kelo
