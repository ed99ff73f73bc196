#pragma once
// The rules for the actions the back-end recommends for a member while the
// member is served: which kind an action is (a top-up, a favourite goods, or
// nothing to carry out), which actions a place shows (the bag, the desk
// detail, the settlement, or all), and carrying one out: the goods go into
// the sale through the cart engine, a top-up opens the top-up page and then
// looks the member up again twice, 5 s apart. Every step after a wait checks
// that the screen is still there and that the member, the store and the brand
// are those the action started with; a stale run stops silently.
//
//   const auto shown = customerStrategyActions(detail, CustomerStrategyScene::shoppingBag, orderedIds);
//   executeCustomerStrategyAction(this, member.id, shown.first(), fromPath);
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/desk/api/desk_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kelo {

enum class CustomerStrategyActionKind { storedValue, goods, unknown };
// Where a member's strategies are shown while ordering.
enum class CustomerStrategyScene { shoppingBag, deskDetail, settlement };

bool isCustomerFavoriteProductAction(const CustomerRecommendedAction& action);
// Balance reminders count as stored value for listing, not for carrying out.
bool isCustomerStoredValueAction(const CustomerRecommendedAction& action);
bool isCustomerBalanceReminderAction(const CustomerRecommendedAction& action);
CustomerStrategyActionKind customerStrategyActionKind(const CustomerRecommendedAction& action);

// The actions with text, for a scene: none at the settlement, the first
// top-up at a desk, the first top-up or else the first favourite goods not
// ordered yet in the bag; without a scene all top-ups, then the favourite
// goods not ordered yet.
QList<CustomerRecommendedAction> customerStrategyActions(const CustomerOperationDetail& detail,
                                                         std::optional<CustomerStrategyScene> scene,
                                                         const QSet<qint64>& orderedGoodsIds = {});

// The goods ids of bag lines and desk goods that are really ordered (a count
// or a weight above 0; desk goods not returned, their id the second part of
// the uuid "a:id:b"), set-meal parts included.
QSet<qint64> customerOrderedGoodsIds(const QList<GoodsCartStruct>& cartLines,
                                     const QList<AssistantAddGoodsItem>& deskGoods);
// The goods ordered in the sale in hand: the bag's lines and, at a desk in
// service, its open order's goods.
QSet<qint64> customerOrderingGoodsIds(ProviderScope* scope);

// The trimmed name, else the trimmed nickname.
QString customerDisplayName(const QString& name, const QString& nickname);

// The member being worked on by a screen, and its lookup by id.
struct CustomerMemberHolder {
    std::function<MemberSearchModel()> current;
    std::function<Future<ApiOutcome<BaseApiModelEx<MemberSearchModel>>>(qint64 memberId)> lookup;
    explicit operator bool() const { return current && lookup; }
};

// "/customer/manage" the customer page's member, "save_liquor/order-add" the
// deposit's, any other source the sale's.
CustomerMemberHolder customerMemberHolderFor(ProviderScope* scope, const QString& fromPath);

// The add-goods dialog of the sale screens, opened in its "add" mode for the
// goods just loaded; given by start-up.
struct CustomerStrategyHooks {
    Seam<Future<DialogResult>(const QWidget* context), "CustomerStrategyHooks.goodsAddDialog", "pages/customer">
        goodsAddDialog;
};
inline const Provider<StateNotifier<CustomerStrategyHooks>> customerStrategyHooksProvider{
    "customerStrategyHooks", [](ProviderScope&) { return std::make_shared<StateNotifier<CustomerStrategyHooks>>(); },
    ProviderLife::process};

// Carries the action out for the member (see above); completes when it and
// its follow-up are over.
Future<bool> executeCustomerStrategyAction(const QWidget* context, qint64 memberId,
                                           const CustomerRecommendedAction& action, const QString& fromPath = {});
// The wait between the two look-ups after a top-up (tests shorten it).
void setCustomerStrategyRecheckMs(int ms);

}  // namespace kelo
