#pragma once
// The start of a reverse checkout: which paid order is reopened, why, and at
// which table for which member. The order detail screen stores it before it
// opens the settlement page; the flag it raises is what the checkout and the
// settlement page test to know they re-settle a paid order. It lives for the
// whole process and is cleared when the settlement page is left.
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QString>

namespace kelo {

class OrderConfirmRp;

struct SettlementReverseInfo {
    QString reason;     // trimmed; sent with the return step
    qint64 orderId = 0;  // 1 or more switches reverse mode on
    QString deskTitle;
    qint64 memberId = 0;  // below 1: no member
    qint64 deskId = 0;
    qint64 orderType = 0;
};

class SettlementReverseOrderInfoRp : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;
    bool isReverse() const { return isReverse_; }
    const SettlementReverseInfo& reverseInfo() const { return info_; }
    // A record with an order id of 0 or less is kept but leaves the flag as it was.
    void reverseInfoSet(const SettlementReverseInfo& info);
    // Ends reverse mode; the confirm given forgets its reverse order, so
    // later confirms are ordinary ones.
    void reverseInfoClear(OrderConfirmRp* confirm = nullptr);

private:
    bool isReverse_ = false;
    SettlementReverseInfo info_;
};

extern const Provider<SettlementReverseOrderInfoRp> settlementReverseOrderInfoRpProvider;

}  // namespace kelo
