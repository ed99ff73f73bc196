#pragma once
// The member detail's record tabs, one per CustomerOrderType but the
// customer 360: the balance, points and coupon logs, the goods and pay-code
// orders (every store's, by the member's id) and the gift-card, member-card
// and top-up orders, each with its filter bar and grid. A tab makes its
// request and list when it opens and ends them when it goes, so every visit
// starts from the last 30 days and no filter.
//
// An order number opens the order in the customer page's end drawer, once
// its detail has loaded: a goods order loads into the page's selected order
// (orderDetailRpProvider, which the customer page gives its own value), a
// card order into the tab's holder, lent to the page through
// MemberOrderDrawerSource; the tab names the panel in OrderChildPageDrawer.
//
//   QWidget* tab = makeCustomerRecordTab(CustomerOrderType::balance, member, parent);
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QPointer>
#include <QWidget>

namespace kelo {

class GiftCardOrderDetailRp;
class GiftCardOrderListRp;
class MemberCardOrderDetailRp;
class MemberCardOrderListRp;
class StoredOrderDetailRp;
class StoredOrderIndex;
class StoredOrderListReqRp;

// The drawer names of the record tabs' orders.
namespace memberOrderDrawer {
inline constexpr QStringView goods = u"goodsOrderDetail";
inline constexpr QStringView giftCard = u"giftCardOrderDetail";
inline constexpr QStringView memberCard = u"memberCardOrderDetail";
inline constexpr QStringView stored = u"storedOrderDetail";
}  // namespace memberOrderDrawer

// The detail holders behind the customer page's end drawer, but the goods
// order's (orderDetailRpProvider). The top-up detail and its row index live
// with the scope; the card details belong to the tab that loaded them (gone
// with it).
class MemberOrderDrawerSource : public Notifier {
public:
    explicit MemberOrderDrawerSource(QObject* parent = nullptr);
    StoredOrderDetailRp* stored = nullptr;
    StoredOrderIndex* storedIndex = nullptr;
    QPointer<StoredOrderListReqRp> storedReq;
    QPointer<GiftCardOrderDetailRp> giftCard;
    QPointer<MemberCardOrderDetailRp> memberCard;
};
inline const Provider<MemberOrderDrawerSource> memberOrderDrawerSourceProvider{
    "memberOrderDrawerSource", [](ProviderScope&) { return std::make_shared<MemberOrderDrawerSource>(); }};

// The record tabs by the names the customer page gives them, one type per
// CustomerOrderType: each is the host of its filter bar and grid.
template <CustomerOrderType Type>
class CustomerRecordTab final : public QWidget {
public:
    static constexpr CustomerOrderType type = Type;
    using QWidget::QWidget;
};
using CustomerGoodsOrder = CustomerRecordTab<CustomerOrderType::goods>;
using CustomerPayCodeOrder = CustomerRecordTab<CustomerOrderType::payCode>;
using CustomerCouponLog = CustomerRecordTab<CustomerOrderType::couponRecord>;
using CustomerBalanceLog = CustomerRecordTab<CustomerOrderType::balance>;
using CustomerCreditLog = CustomerRecordTab<CustomerOrderType::credits>;
using CustomerGiftCardOrder = CustomerRecordTab<CustomerOrderType::giftCard>;
using CustomerMemberCardOrder = CustomerRecordTab<CustomerOrderType::memberCard>;
using CustomerStoredOrder = CustomerRecordTab<CustomerOrderType::stored>;

// The tab of `type` (one of the types above; nullptr for the customer 360).
QWidget* makeCustomerRecordTab(CustomerOrderType type, const MemberSearchModel& member, QWidget* parent);

// The customer page's end drawer for a record tab's order key (664 wide,
// "订单详情" / "Order Details" over the order), or nullptr for any other key.
QWidget* makeMemberOrderDrawer(QStringView key, QWidget* page);

}  // namespace kelo
