#pragma once
// What the member screens share about a member's assets and the member
// sales: the kinds of asset a tap reports, the side a member card opens the
// member drawer from, and the member-sale pages (top-up and member-card
// purchase) that the member-sale screens give.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace kelo {

// The member asset a tap is about, in this order (screens branch on the index).
enum class EquityType { level, card, gift, coupon, credit, balance };
// The side the card opens the member drawer from: the page's drawer (left)
// or its end drawer (right).
enum class MemberDrawerFrom { left, right };

// The member-sale pages the card's buttons open (the top-up page and the
// member-card purchase page), given by the member-sale screens. Each opens
// its page for the member over `context` and completes with the value the
// page closed with.
struct MemberSalePages {
    using Open = std::function<Future<QVariant>(const QWidget* context, qint64 memberId, const QString& fromPath)>;
    Seam<Future<QVariant>(const QWidget* context, qint64 memberId, const QString& fromPath), "MemberSalePages.deposit",
         "pages/customer">
        deposit;
    Seam<Future<QVariant>(const QWidget* context, qint64 memberId, const QString& fromPath),
         "MemberSalePages.memberCard", "pages/customer">
        memberCard;
};
inline const Provider<StateNotifier<MemberSalePages>> memberSalePagesProvider{
    "memberSalePages", [](ProviderScope&) { return std::make_shared<StateNotifier<MemberSalePages>>(); },
    ProviderLife::process};

// What a closed top-up page reports as paid: "success" (cash, a custom
// method) or the pay status succeed (an online payment).
bool isMemberDepositSuccess(const QVariant& result);

}  // namespace kelo
