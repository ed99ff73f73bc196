/*
 * Picks the recommended actions to show for a scene, leaving out goods already ordered, and
 * carries a chosen one out. Carrying out builds one shared run that remembers the member, store
 * and brand at the start and travels through the asynchronous callbacks. Later steps check that
 * these still hold before they touch the sale or refresh the analysis. The run reports through a
 * single future, true for success and false for a refused, failed or outdated action.
 */
#include "pages/customer/customer_360/customer_strategy_actions.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/customer_360/state/customer_analysis_store.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/customer/member_info/member_sale_pages.h"
#include "pages/customer/state/member_holder.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/providers.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_navigator.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace kelo {

namespace {

// Shared by all runs and read when the wait for the second refresh begins.
int strategyRecheckMs = 5000;

// These codes count only together with the action type stored_value; the balance reminder is
// recognised apart from them.
const QSet<QString> kStoredValueCodes{QStringLiteral("potential_stored_value_entry"),
                                      QStringLiteral("new_stored_value_hint"),
                                      QStringLiteral("active_stored_value_main"),
                                      QStringLiteral("loyal_stored_value_high"),
                                      QStringLiteral("returned_stored_value_entry")};

// A count or a weight above 0; a weight that is not a number counts as one.
bool isOrdered(qint64 number, double weight) { return number > 0 || weight > 0 || std::isnan(weight); }

// A line that is not ordered returns before its parts are looked at, so they are left out with it.
// An ordered line without a valid goods id still adds its parts.
void addCartIds(const GoodsCartStruct& line, QSet<qint64>& ids) {
    if (!isOrdered(line.number, line.weightValue)) return;
    if (line.goodsId > 0) ids.insert(line.goodsId);
    if (line.subCartItem)
        for (const GoodsCartStruct& part : *line.subCartItem) addCartIds(part, ids);
}

void addDeskIds(const AssistantAddGoodsItem& item, QSet<qint64>& ids) {
    if (item.state != 0 || !isOrdered(item.num, item.weightValue)) return;
    // The goods id is the second of at least three parts: "a:42:b" gives 42, while "42:b" and
    // "a:x:b" add nothing.
    const QStringList parts = item.uuid.split(u':');
    if (parts.size() >= 3) {
        bool ok = false;
        const qint64 id = parts.at(1).toLongLong(&ok, 10);
        if (ok && id > 0) ids.insert(id);
    }
    if (item.subCartItem)
        for (const AssistantAddGoodsItem& part : *item.subCartItem) addDeskIds(part, ids);
}

// The terminal's store and brand when an action starts.
struct StrategyIdentity {
    qint64 storeId = 0;
    std::optional<qint64> brandId;
    // Compares both fields; two missing brand ids count as equal.
    bool operator==(const StrategyIdentity&) const = default;
};

// Reads the present values on every call, so comparing with a stored identity reveals a change of
// store or brand.
StrategyIdentity identityOf(ProviderScope* scope) {
    StrategyIdentity id;
    id.storeId = scope->read(storeIdProvider)->state();
    if (PreferenceStore* prefs = scope->read(sharedPreferencesProvider)) id.brandId = prefs->getInt(QStringLiteral("KELO_BRAND_ID"));
    return id;
}

// One carrying out of an action, alive until its last step.
struct StrategyRun {
    // The widget and the scope can be destroyed while a step waits; the QPointers then become
    // null.
    QPointer<const QWidget> context;
    QPointer<ProviderScope> scope;
    qint64 memberId = 0;
    CustomerRecommendedAction action;
    CustomerMemberHolder holder;
    StrategyIdentity identity;
    Promise<bool> done;

    // The order matters: the pointers and the holder are tested before the member and the identity
    // are read through them. False as soon as the widget is gone or the member, store or brand has
    // changed.
    bool isCurrent() const {
        return context && scope && holder && holder.current().id == memberId && identityOf(scope) == identity;
    }
    // The promise is resolved once; a later call changes nothing, so every exit may call it.
    void finish(bool ok) const {
        if (!done.resolved()) done.resolve(ok);
    }
};

void toast(const QWidget* context, const QString& text) {
    if (!text.isEmpty()) KeloNavigator::showToast(context, text);
}

// Fetches the goods detail for the member, then either adds the goods straight to the bag or opens
// the add dialog for the user's choice.
void addRecommendedGoods(const std::shared_ptr<StrategyRun>& run) {
    if (!run->context) return run->finish(false);
    if (run->action.goodsId <= 0) {
        toast(run->context, t().checkstand.goodsPanel.empty);
        return run->finish(false);
    }
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().common.pleaseWait);
    QPointer<CheckStandNotifier> sale = run->scope->read(checkStandNotifierRiver);
    sale->handleGoodsDetailGet({}, run->memberId, {.id = run->action.goodsId, .showMsg = false})
        .then(run->scope, [run, sale](const GoodsDetailGetRes& r) {
            // The loading cover goes before the answer is judged, so all exits below leave it
            // closed. The navigator is asked for again instead of being kept across the wait.
            if (Navigator* n = Global::navigator()) n->hideLoading();
            if (r.resp.code != 0 || !r.resp.data) {
                toast(run->context, r.resp.msg);
                return run->finish(false);
            }
            // Goods fetched for one member must not end up in the sale of another one chosen
            // during the wait.
            if (!run->isCurrent() || !sale) return run->finish(false);
            if (r.canQuickAdd) {
                sale->handleAddToShoppingBag({.noBack = true}).then(run->scope, [run](const std::optional<BaseApiModel>& added) {
                    // A missing answer counts as a failure, as does any code other than 0.
                    run->finish(added && added->code == 0);
                });
                // Without this return the dialog would open as well.
                return;
            }
            const CustomerStrategyHooks hooks = run->scope->read(customerStrategyHooksProvider)->state();
            if (!run->context || !hooks.goodsAddDialog) return run->finish(false);
            hooks.goodsAddDialog(run->context).then(run->scope, [run](const DialogResult& result) {
                // Only the dialog result 1 counts as added.
                run->finish(result == 1);
            });
        });
}

// Reads the member again right after the top-up as attempt 1 and once more after the delay as
// attempt 2. Every exit reports true because the top-up itself has already succeeded. The future
// therefore stays open until the second attempt ends, by default a little over 5 seconds, unless
// the first one fails or the run is outdated.
void refreshAfterTopUp(const std::shared_ptr<StrategyRun>& run, int attempt) {
    if (!run->isCurrent()) return run->finish(true);
    run->holder.lookup(run->memberId).then(run->scope, [run, attempt](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>& r) {
        const auto* a = r.taken();
        const bool failed = !a;
        // A failed lookup ends the refresh, also on the first attempt; the message appears only
        // while the member is still the current one.
        if (failed) {
            if (run->isCurrent()) toast(run->context, t().customer.customerDetail.customer360.rechargeRefreshFailed);
            return run->finish(true);
        }
        if (run->isCurrent()) {
            CustomerAnalysisStore* store = run->scope->read(customerAnalysisProvider);
            // Scene 1 is the member drawer; its analysis is invalidated only if something is
            // watching it.
            if (store->watchesOperationDetail(run->memberId, 1)) store->invalidateOperationDetail(run->memberId, 1);
        }
        if (attempt == 2) return run->finish(true);
        // The timer is bound to the scope and does not fire once that is destroyed; the captured
        // run keeps its data alive until then.
        QTimer::singleShot(strategyRecheckMs, run->scope, [run] { refreshAfterTopUp(run, 2); });
    });
}

void topUp(const std::shared_ptr<StrategyRun>& run, const QString& fromPath) {
    // Anything but an explicit true refuses, and does so without a message, unlike the missing
    // permission below.
    if (run->holder.current().canBalance != true) return run->finish(false);
    if (!run->scope->read(accountPermRpProvider)->has(QStringLiteral("CheckstandCustomer.stored"))) {
        toast(run->context, t().customer.memberInfoCard.noPermission);
        return run->finish(false);
    }
    const MemberSalePages pages = run->scope->read(memberSalePagesProvider)->state();
    // Checked before the message to the customer display, so that screen is left alone when there
    // is no page to open.
    if (!pages.deposit) return run->finish(false);
    // The customer display leaves its busy screen for the top-up page.
    run->scope->read(secondScreenUtils)->sendDataToSecondScreen(QStringLiteral("closeBusy"));
    pages.deposit(run->context, run->memberId, fromPath).then(run->scope, [run](const QVariant& result) {
        // The refresh starts only after a successful deposit with the same member, store and brand
        // still in place.
        if (!isMemberDepositSuccess(result) || !run->isCurrent()) return run->finish(false);
        refreshAfterTopUp(run, 1);
    });
}

}  // namespace

bool isCustomerFavoriteProductAction(const CustomerRecommendedAction& action) {
    return action.actionType == u"hint" && action.actionCode == u"favorite_product";
}

// The code alone decides, whatever the action type.
bool isCustomerBalanceReminderAction(const CustomerRecommendedAction& action) {
    return action.actionCode == u"balance_reminder";
}

bool isCustomerStoredValueAction(const CustomerRecommendedAction& action) {
    return isCustomerBalanceReminderAction(action) ||
           (action.actionType == u"stored_value" && kStoredValueCodes.contains(action.actionCode));
}

// The reminder has to be tested first because it also counts as a stored value action. It is thus
// listed among the actions, but carrying it out ends at once with false.
CustomerStrategyActionKind customerStrategyActionKind(const CustomerRecommendedAction& action) {
    if (isCustomerBalanceReminderAction(action)) return CustomerStrategyActionKind::unknown;
    if (isCustomerStoredValueAction(action)) return CustomerStrategyActionKind::storedValue;
    if (isCustomerFavoriteProductAction(action)) return CustomerStrategyActionKind::goods;
    return CustomerStrategyActionKind::unknown;
}

// Keeps the given order within each group and puts stored value before goods. From goods A, stored
// value B and goods C, no scene gives B, A, C; the shopping bag and the desk detail give B.
// Without B the bag gives A and the desk detail nothing.
QList<CustomerRecommendedAction> customerStrategyActions(const CustomerOperationDetail& detail,
                                                         std::optional<CustomerStrategyScene> scene,
                                                         const QSet<qint64>& orderedGoodsIds) {
    QList<CustomerRecommendedAction> storedValue;
    QList<CustomerRecommendedAction> goods;
    for (const CustomerRecommendedAction& a : detail.recommendedActions) {
        if (a.content.trimmed().isEmpty()) continue;
        if (isCustomerStoredValueAction(a)) storedValue << a;
        // Ordered ids are above 0, so a goods hint without a valid id is never filtered out here.
        if (isCustomerFavoriteProductAction(a) && !orderedGoodsIds.contains(a.goodsId)) goods << a;
    }
    if (!scene) return storedValue + goods;
    switch (*scene) {
    case CustomerStrategyScene::settlement: return {};
    case CustomerStrategyScene::deskDetail: return storedValue.mid(0, 1);
    case CustomerStrategyScene::shoppingBag: return !storedValue.isEmpty() ? storedValue.mid(0, 1) : goods.mid(0, 1);
    }
    return {};
}

// The set merges goods that are both in the cart and in the desk's order.
QSet<qint64> customerOrderedGoodsIds(const QList<GoodsCartStruct>& cartLines,
                                     const QList<AssistantAddGoodsItem>& deskGoods) {
    QSet<qint64> ids;
    for (const GoodsCartStruct& line : cartLines) addCartIds(line, ids);
    for (const AssistantAddGoodsItem& item : deskGoods) addDeskIds(item, ids);
    return ids;
}

QSet<qint64> customerOrderingGoodsIds(ProviderScope* scope) {
    if (!scope) return {};
    CheckStandNotifier* sale = scope->read(checkStandNotifierRiver);
    if (!sale) return {};
    // The open order of the desk in service counts too, once it is that desk's.
    QList<AssistantAddGoodsItem> deskGoods;
    // The repository may still hold another desk, whose goods must not count, so its id has to
    // match the desk in service.
    if (sale->deskInService.id >= 1)
        if (DeskDetailRepository* desk = scope->peek(deskDetailRepositoryProvider);
            desk && desk->state().deskInfo.id == sale->deskInService.id)
            for (const AssistantAddGoodsOrder& batch : desk->state().addGoodsOrder) deskGoods += batch.addGoods;
    return customerOrderedGoodsIds(sale->shoppingBagList, deskGoods);
}

// A name of blanks only counts as missing: "  " with the nickname " VIP " gives "VIP".
QString customerDisplayName(const QString& name, const QString& nickname) {
    const QString n = name.trimmed();
    return n.isEmpty() ? nickname.trimmed() : n;
}

// Both functions hold their own copy of the holder and ask it at each call, so current follows a
// change of member. Without a scope or a valid holder the result is empty.
CustomerMemberHolder customerMemberHolderFor(ProviderScope* scope, const QString& fromPath) {
    if (!scope) return {};
    const MemberHolder holder = MemberHolder::of(scope, fromPath);
    if (!holder.valid()) return {};
    return {.current = [holder] { return holder.member(); },
            .lookup = [holder](qint64 memberId) { return holder.memberSearch(std::nullopt, std::nullopt, memberId); }};
}

Future<bool> executeCustomerStrategyAction(const QWidget* context, qint64 memberId,
                                           const CustomerRecommendedAction& action, const QString& fromPath) {
    ProviderScope* scope = ProviderScope::of(context);
    if (!scope) return Future<bool>::ready(false);
    auto run = std::make_shared<StrategyRun>();
    run->context = context;
    run->scope = scope;
    run->memberId = memberId;
    run->action = action;
    run->holder = customerMemberHolderFor(scope, fromPath);
    run->identity = identityOf(scope);
    // Taken before any step runs, since a refusal can resolve the promise before this function
    // returns.
    Future<bool> result = run->done.future();
    // Refuses at the start if there is no holder for the path or it shows a member other than
    // memberId.
    if (!run->isCurrent()) {
        run->finish(false);
        return result;
    }
    switch (customerStrategyActionKind(action)) {
    case CustomerStrategyActionKind::goods: addRecommendedGoods(run); break;
    case CustomerStrategyActionKind::storedValue: topUp(run, fromPath); break;
    case CustomerStrategyActionKind::unknown: run->finish(false); break;
    }
    return result;
}

// Applies to waits that begin later; a timer already running keeps its delay.
void setCustomerStrategyRecheckMs(int ms) { strategyRecheckMs = ms; }

}  // namespace kelo
