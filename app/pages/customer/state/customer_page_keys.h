#pragma once
// What the customer page shows: its body (search, member detail or one of
// the store's order lists, CustomerTabKey) and the member detail's record
// tab (CustomerOrderTypeKey), with the rules that pick the buttons and tabs
// the signed-in user may see.
//
// A page opened for one member gets a CustomerManageNavigation {member,
// record tab}: it then runs with its own member holder and keys, starting on
// that member's detail and tab.
//
//   nav->pushNamed(u"/customer/manage"_s, QVariant::fromValue(CustomerManageNavigation{member, CustomerOrderType::customer360}));
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/state/customer_info_rp.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>

namespace kelo {

class CustomerOrderTypeKey : public StateNotifier<CustomerOrderType> {
public:
    explicit CustomerOrderTypeKey(CustomerOrderType initial = CustomerOrderType::customer360) : StateNotifier(initial) {}
    void set(CustomerOrderType type) {
        if (type != state()) setState(type);
    }
};
extern const Provider<CustomerOrderTypeKey> customerOrderTypeKeyProvider;

// The argument of "/customer/manage" that opens it on one member's records.
struct CustomerManageNavigation {
    MemberSearchModel member;
    CustomerOrderType orderType = CustomerOrderType::customer360;
};

using CustomerPermissions = std::function<bool(const QString& key)>;

// The record tabs shown, in their order: Customer 360, then goods, top-up,
// card and gift-card orders each with its own permission, then pay-code
// orders, coupon use, balance and points always.
QList<CustomerOrderType> customerRecordTabs(const CustomerPermissions& has);
// The record tab shown for `wanted`: a tab without its permission gives way
// to the next in the order goods, top-up, card, gift-card, pay-code orders.
CustomerOrderType customerRecordTabShown(CustomerOrderType wanted, const CustomerPermissions& has);

// The buttons of the page's top row, left to right: the customer, then the
// store's top-up and pay-code orders by permission, then card and gift-card
// orders only in a single store with their permissions.
QList<CustomerManagerPage> customerPageButtons(const CustomerPermissions& has, bool singleStore);
// The body shown for `page`: card or gift-card orders whose button is
// hidden show the member detail instead.
CustomerManagerPage customerPageShown(CustomerManagerPage page, const CustomerPermissions& has, bool singleStore);

// The stable names of the record tabs and the page buttons (object names).
QString customerRecordTabName(CustomerOrderType type);
QString customerPageButtonName(CustomerManagerPage page);

}  // namespace kelo

Q_DECLARE_METATYPE(kelo::CustomerManageNavigation)
