/*
 * Fetches the fees configured for the served desk, or for an order in reverse checkout, and turns
 * them into the items the terminal shows. fetch() first decides whether fees apply, then stores
 * the answer and passes it to serviceFeeResolve(), which builds one item per configured type and
 * hands the list to the selection holder. The watcher function at the end releases both holders
 * when the last object using them is destroyed.
 */
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"

#include "i18n/translations.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/service_fee/service_fee_price.h"
#include "pages/desk/texts/desk_i18n.h"

#include <set>

namespace kelo {

namespace {

namespace sit = service_fee_situation;

// A template because the fee types are separate structs that share these member names. It fills
// only what they have in common; prices, texts and limits are added per type.
template <typename Fee>
ServiceFeeForRender renderBase(const Fee& fee, qint64 type) {
    ServiceFeeForRender item;
    item.id = fee.id;
    item.name = fee.name;
    item.cashierDiscount = fee.cashierDiscount;
    item.invalid = fee.invalid;
    item.join = fee.join;
    // The pending choice starts equal to the committed one, so a newly built item has no unsaved
    // change.
    item.tempJoin = fee.join;
    item.serviceType = type;
    return item;
}

// The fee holders' watchers, kept in the scope beside them.
class DeskServiceFeeWatchers : public QObject {
public:
    // Used only as a set of addresses; the objects are not reached through it.
    std::set<QObject*> live;
};

const Provider<DeskServiceFeeWatchers> deskServiceFeeWatchersProvider{
    "deskServiceFeeWatchers", [](ProviderScope&) { return std::make_shared<DeskServiceFeeWatchers>(); }};

}  // namespace

// The initial state holds all five types, so hasAny() on it is true before anything is fetched;
// hasServiceFee is what fetch() sets from the answer.
DeskServiceFeeInfoRp::DeskServiceFeeInfoRp(ProviderScope& scope)
    : StateNotifier(DeskServiceFeeResp::initial()), scope_(scope), env_(scope.read(deskServiceFeeEnvProvider)) {}

DeskServiceFeeInfoRp::~DeskServiceFeeInfoRp() {
    loaded = false;
    hasServiceFee = false;
}

Future<bool> DeskServiceFeeInfoRp::fetch(FetchArgs args) {
    if (!env_) return Future<bool>::ready(false);
    const AssistantDeskItem desk = env_->deskInService();
    // Fees are chosen in the menu only for a desk that has no order yet.
    if (desk.state != desk_state::waitOrder && args.situation == sit::menu) {
        // The state is not replaced on this path, so `changed` is emitted by hand to let listeners
        // see the flag.
        hasServiceFee = false;
        emit changed();
        return Future<bool>::ready(false);
    }
    // Outside the reverse checkout only cart type 2 has desk fees: with type 1 and "deskDetail"
    // the fetch ends here, while "orderReverse" passes with any type.
    if (env_->settleCartType() != 2 && args.situation != sit::orderReverse) {
        hasServiceFee = false;
        emit changed();
        return Future<bool>::ready(false);
    }
    if (args.reverseAfterPayOrderId) {
        reverseAfterPayOrderId = *args.reverseAfterPayOrderId;
        isReverseAfterPay = true;
    } else {
        isReverseAfterPay = false;
    }
    const DeskConsoleApi api = env_->api();
    // The request names either the order or the desk, never both; the order wins when its id is
    // given.
    auto answer = args.reverseAfterPayOrderId ? api.deskServiceFeeGet(args.reverseAfterPayOrderId, std::nullopt)
                                              : api.deskServiceFeeGet(std::nullopt, desk.id);
    Promise<bool> done;
    answer.then(this, [this, args, done](const ApiOutcome<BaseApiModelEx<DeskServiceFeeResp>>& r) {
        const auto* a = r.taken();
        // A failed request leaves the state and the flags as they were and only resolves to false.
        if (!a || !env_) {
            done.resolve(false);
            return;
        }
        // An answer without data counts as a desk with no fees: hasServiceFee becomes false, yet
        // the fetch resolves to true.
        const DeskServiceFeeResp resp = a->data ? *a->data : DeskServiceFeeResp{};
        // Both flags are set before the state, so a listener notified by setState() reads flags
        // that match it.
        loaded = true;
        hasServiceFee = resp.hasAny();
        setState(resp);
        serviceFeeResolve(resp, args.diningNum.value_or(env_->deskInService().diningNum), args.situation);
        done.resolve(true);
    });
    return done.future();
}

void DeskServiceFeeInfoRp::serviceFeeResolve(const DeskServiceFeeResp& resp, qint64 diningNum,
                                             const QString& situation) {
    // In the reverse checkout a direct call also replaces the held answer; in other situations
    // only fetch() stores it.
    if (situation == sit::orderReverse) setState(resp);
    if (!env_) return;
    const auto& rule = t().desk.serviceFee.rule;
    // Falls back to plain number text when no money formatter is installed.
    const auto money = [this](double v) { return env_->money ? env_->money(v) : QString::number(v); };
    QList<ServiceFeeForRender> items;
    // The types are taken in the order 0 to 4, so the items always come in that order, with absent
    // types skipped.
    if (const auto& f = resp.serviceType0) {
        ServiceFeeForRender item = renderBase(*f, 0);
        const double base = service_fee::configuredPrice(f->basePrice, f->id);
        item.price = base;
        item.diningNum = 1;
        item.basePrice = base;
        // The text is made from the item as filled so far, so basePrice has to be set before this
        // call.
        item.ruleText = SelectedDeskServiceFeeRp::ruleTextOf(item, money);
        items.append(item);
    }
    if (const auto& f = resp.serviceType1) {
        ServiceFeeForRender item = renderBase(*f, 1);
        const double base = service_fee::configuredPrice(f->basePrice, f->id);
        // The amount is not worked out here: with 4 guests the item leaves with price 0, the text
        // for 0 guests, diningNum 4 and the price per guest in basePrice.
        item.detailText = rule.guestCount(QString::number(0));
        item.price = 0;
        item.diningNum = diningNum;
        item.basePrice = base;
        item.ruleText = SelectedDeskServiceFeeRp::ruleTextOf(item, money);
        items.append(item);
    }
    if (const auto& f = resp.serviceType2) {
        ServiceFeeForRender item = renderBase(*f, 2);
        const qint64 rate = f->baseRate;
        item.detailText = rule.originalPrice(money(0));
        // A rate needs the goods' total, which is not known here, so the price starts at 0 and the
        // rate, goods and limit travel with the item.
        item.price = 0;
        item.diningNum = 1;
        item.baseRate = rate;
        item.goodsType = f->goodsType;
        item.goodsIds = f->goodsIds;
        item.serviceLimit = f->serviceLimit;
        item.serviceLimitHas = f->serviceLimitHas;
        item.ruleText = SelectedDeskServiceFeeRp::ruleTextOf(item, money);
        items.append(item);
    }
    if (const auto& f = resp.serviceType3) {
        ServiceFeeForRender item = renderBase(*f, 3);
        const double base = service_fee::configuredPrice(f->basePrice, f->id);
        item.detailText = rule.minChargeBase(money(base));
        item.price = base;
        item.diningNum = 1;
        item.basePrice = base;
        item.goodsType = f->goodsType;
        item.goodsIds = f->goodsIds;
        item.ruleText = SelectedDeskServiceFeeRp::ruleTextOf(item, money);
        items.append(item);
    }
    if (const auto& f = resp.serviceType4) {
        ServiceFeeForRender item = renderBase(*f, 4);
        item.chargingTime = f->chargingTime;
        item.ruleText = SelectedDeskServiceFeeRp::ruleTextOf(item, money);
        item.detailText = t().desk.serviceFee.state.pending;
        // The back-end's amount is used as the price; a timed fee without one counts as 0.
        item.price = service_fee::configuredPrice(f->price.value_or(0), f->id);
        item.diningNum = 1;
        item.serviceLimit = f->serviceLimit;
        item.serviceLimitHas = f->serviceLimitHas;
        item.chargingState = f->chargingState;
        // The fee answer has no start time, so this is set to an empty text rather than left
        // without a value.
        item.chargingStartTime = QString();
        items.append(item);
    }
    // Nothing configured: the previous items stay (the fee button clears them where it must).
    if (items.isEmpty()) return;
    SelectedDeskServiceFeeRp* selected = scope_.read(selectedDeskServiceFeeRpProvider);
    if (!selected) return;
    // Set before the items are added, so they arrive under the situation they were built for.
    selected->situation = situation;
    selected->add(items);
}

void watchDeskServiceFee(ProviderScope& scope, QObject* watcher) {
    if (!watcher) return;
    DeskServiceFeeWatchers* w = scope.read(deskServiceFeeWatchersProvider);
    // A watcher registered twice is connected once, so its destruction is handled a single time.
    if (!w->live.insert(watcher).second) return;
    QPointer<ProviderScope> scopeRef(&scope);
    QPointer<DeskServiceFeeWatchers> self(w);
    // By the time this runs the watcher is being destroyed, so its pointer serves only as the key
    // to erase.
    QObject::connect(watcher, &QObject::destroyed, w, [scopeRef, self, watcher] {
        if (!self || !scopeRef) return;
        self->live.erase(watcher);
        // With two pages watching, closing the first leaves one entry and keeps the holders;
        // closing the second empties the set and releases them.
        if (!self->live.empty()) return;
        // The selection holder first: its release puts the empty calculator back.
        for (const ProviderBase* p : std::initializer_list<const ProviderBase*>{
                 &selectedDeskServiceFeeRpProvider, &deskServiceFeeInfoRpProvider, &deskServiceFeeWatchersProvider})
            scopeRef->invalidate(*p);
    });
}

}  // namespace kelo

#include "moc_desk_service_fee_info_rp.cpp"
