/*
 * Prices the fee rows of the served desk, sums the joined ones for the cart, and carries the
 * cashier's choices and timer commands to the back-end. Rows enter through add, which publishes
 * them and runs priceCalc; that rewrites them silently, asks for the timer when a timed fee is
 * present, publishes and returns the totals. While the calculator is installed the cart calls
 * priceCalc itself, so a cart refresh started from pricing has to be deferred. Two flags hold the
 * selection: tempJoin is the pending tick, join the one that counts, and both save methods copy
 * the first into the second.
 */
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/service_fee_price.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/settlement/flow/timer_source.h"
#include "utils/decimal.h"

#include <QSignalBlocker>

#include <cmath>

namespace kelo {

namespace {

namespace sit = service_fee_situation;

// The keys of the totals map; priceCalc returns both each time, with 0 where nothing counts.
const QString kTotal = QStringLiteral("totalServiceFee");
const QString kDiscountable = QStringLiteral("canJoinOrderDiscountServiceFee");

// The pointer reaches into the passed list, so it holds only until that list is resized or moved.
// Walking a non-const list detaches it from the state it was copied from, so writes stay private
// until setState.
ServiceFeeForRender* firstOfType(QList<ServiceFeeForRender>& items, qint64 type) {
    for (ServiceFeeForRender& item : items)
        if (item.serviceType == type) return &item;
    return nullptr;
}

// The reverse checkout's final cart without the returned parts of paid
// lines, the lines the back-end no longer settles and the exchange goods.
QList<GoodsCartStruct> reverseCandidates(const QList<GoodsCartStruct>& lines) {
    QList<GoodsCartStruct> out;
    for (const GoodsCartStruct& l : lines) {
        // A flag without a value counts as 0, so an ordinary line stays; one flag at 1 is enough
        // to drop a line.
        if (l.isOldReverseGoodsRefund.value_or(0) == 1 || l.isInvalidReverseGoods.value_or(0) == 1 ||
            l.isExchangeGoods.value_or(0) == 1)
            continue;
        out.append(l);
    }
    return out;
}

// a + b to the cent; a term without a plain value (NaN, infinite) adds nothing.
double sumOf(double a, double b) {
    if (!std::isfinite(b)) return a;
    Result<double> r = Decimal::toFixed(Decimal::add(a, b), 2);
    // A sum that cannot be rounded leaves the running total a as it was, so one bad row does not
    // wipe out the rows before it.
    return r && std::isfinite(*r) ? *r : a;
}

TimerSource& timersOf(const DeskServiceFeeEnv* env) {
    return env && env->timers ? *env->timers : QtTimerSource::shared();
}

}  // namespace

// Without an environment nothing is wired and priceCalc answers zeros. Otherwise the desk's guests
// and state are remembered first, as the baseline for the change callback below.
SelectedDeskServiceFeeRp::SelectedDeskServiceFeeRp(ProviderScope& scope)
    : StateNotifier(QList<ServiceFeeForRender>{}), scope_(scope), env_(scope.read(deskServiceFeeEnvProvider)) {
    if (!env_) return;
    const AssistantDeskItem desk = env_->deskInService();
    lastDiningNum_ = desk.diningNum;
    lastState_ = desk.state;
    syncCalculator();
    // The rule and detail lines are kept as texts: a switch words them anew.
    onLocaleChanged(this, [this](const Translations&) { reword(); });
    if (env_->onDeskChanged) {
        // The callback says only that something changed, so the remembered figures tell what.
        // Going from 3 to 4 guests reprices at once; going from state 1 to 2 with the same guests
        // just takes the calculator away.
        env_->onDeskChanged(this, [this] {
            if (!env_) return;
            const AssistantDeskItem d = env_->deskInService();
            const bool diners = d.diningNum != lastDiningNum_;
            const bool stateChanged = d.state != lastState_;
            lastDiningNum_ = d.diningNum;
            lastState_ = d.state;
            if (stateChanged) syncCalculator();
            if (diners) priceCalc();
        });
    }
}

SelectedDeskServiceFeeRp::~SelectedDeskServiceFeeRp() {
    calculated = false;
    if (env_ && env_->setCalculator) env_->setCalculator({});
}

// Fills or empties the calculator slot from the desk's state and the situation, so it has to run
// after either of them changes. Running it again merely overwrites the slot.
void SelectedDeskServiceFeeRp::syncCalculator() {
    if (!env_ || !env_->setCalculator) return;
    const AssistantDeskItem desk = env_->deskInService();
    if (desk.state == desk_state::waitOrder && situation != sit::orderReverse) {
        // The slot lies outside this object, so the function holds a guarded pointer and answers
        // an empty map once the holder is gone.
        QPointer<SelectedDeskServiceFeeRp> self(this);
        env_->setCalculator([self] { return self ? self->priceCalc() : ServiceFeeMap{}; });
    } else {
        env_->setCalculator({});
    }
}

// Signals are blocked for the length of setState: state() is new, but watchers are not told.
// Callers publish later, or leave it silent on purpose as saveForOrderReverse does.
void SelectedDeskServiceFeeRp::replaceQuietly(QList<ServiceFeeForRender> items) {
    const QSignalBlocker quiet(this);
    setState(std::move(items));
}

QString SelectedDeskServiceFeeRp::money(double value) const {
    return env_ && env_->money ? env_->money(value) : QString::number(value);
}

// Static, with the money formatter passed in, so a row can be worded without a holder. Missing
// amounts read as 0, and an unknown type keeps the text it has.
QString SelectedDeskServiceFeeRp::ruleTextOf(const ServiceFeeForRender& fee,
                                             const std::function<QString(double)>& money) {
    const auto& rule = t().desk.serviceFee.rule;
    switch (fee.serviceType) {
    case 0: return rule.fixedPerOrder(money(fee.basePrice.value_or(0)));
    case 1: return rule.fixedPerGuest(money(fee.basePrice.value_or(0)));
    case 2: {
        const QString limit = fee.serviceLimitHas.value_or(0) == 1 ? rule.rateLimit(money(fee.serviceLimit.value_or(0)))
                                                                    : QString();
        return rule.rate(QString::number(fee.baseRate.value_or(0)), limit);
    }
    case 3: return rule.minCharge(money(fee.basePrice.value_or(0)));
    case 4: return rule.elapsed(deskDurationText(fee.chargingTime));
    default: return fee.ruleText;
    }
}

// Prices nothing: guest count, goods and timer state are those left by the last pricing or timer
// answer, so the new words carry the same figures.
void SelectedDeskServiceFeeRp::reword() {
    QList<ServiceFeeForRender> items = state();
    if (items.isEmpty()) return;
    const auto& rule = t().desk.serviceFee.rule;
    const auto moneyText = [this](double v) { return money(v); };
    for (ServiceFeeForRender& fee : items) {
        fee.ruleText = ruleTextOf(fee, moneyText);
        switch (fee.serviceType) {
        case 1: fee.detailText = rule.guestCount(QString::number(fee.diningNum)); break;
        case 2:
            // This call writes each line's own price into the kept copies; they already went
            // through it in priceCalc, so a second pass changes nothing.
            fee.detailText = rule.originalPrice(money(service_fee::suitableGoodsOriginalPriceGet(rateSuitableGoods)));
            break;
        case 3: fee.detailText = rule.minChargeBase(money(fee.basePrice.value_or(0))); break;
        case 4: fee.detailText = deskServiceFeeChargingStateText(timerInfo.chargingState); break;
        default: break;
        }
    }
    setState(std::move(items));
}

// Sets the state to a copy of itself just to notify, which makes up for an earlier replaceQuietly.
void SelectedDeskServiceFeeRp::publish() { setState(QList<ServiceFeeForRender>(state())); }

// The caller sets situation beforehand, because the calculator choice and the pricing both read
// it.
void SelectedDeskServiceFeeRp::add(const QList<ServiceFeeForRender>& items) {
    setState(items);
    // The situation may have become or stopped being the reverse checkout.
    syncCalculator();
    priceCalc();
}

// Types 1, 2 and 3 are computed here. Type 0 keeps the price its row came with, and type 4 the one
// from the configuration or the last timer answer.
ServiceFeeMap SelectedDeskServiceFeeRp::priceCalc() {
    if (!env_) return {{kTotal, 0.0}, {kDiscountable, 0.0}};
    const AssistantDeskItem desk = env_->deskInService();
    if (!calculated && desk.state == desk_state::waitOrder && situation == sit::menu) {
        // The bag's totals include the fees from the first run on.
        QPointer<DeskServiceFeeEnv> env = env_;
        // Deferred because this run may itself be part of a cart recomputation, and the refresh
        // recomputes the cart.
        timersOf(env_).singleShot(kFirstRunRefreshMs, this, [env] {
            if (!env) return;
            if (env->cartPriceInfoUpdate) env->cartPriceInfoUpdate();
            if (env->shoppingBagListGet) env->shoppingBagListGet();
        });
    }
    // Set before the refresh fires: its own call of priceCalc then finds the flag true and plans
    // no further refresh.
    calculated = true;

    QList<ServiceFeeForRender> items = state();
    bool hasType[5] = {};
    for (const ServiceFeeForRender& item : items)
        if (item.serviceType >= 0 && item.serviceType <= 4) hasType[item.serviceType] = true;
    const auto money = [this](double v) { return env_->money ? env_->money(v) : QString::number(v); };
    const auto& rule = t().desk.serviceFee.rule;

    if (ServiceFeeForRender* fee = hasType[1] ? firstOfType(items, 1) : nullptr) {
        // A reverse checkout charges for the guests stored in the row, the other situations for
        // those at the desk now. With 2.35 per guest, 3 guests give 7.05.
        const qint64 n = situation == sit::orderReverse ? fee->diningNum : desk.diningNum;
        fee->price = service_fee::perGuestPrice(fee->basePrice.value_or(0), n);
        fee->detailText = rule.guestCount(QString::number(n));
        // Kept in the row so that reword can repeat the count.
        fee->diningNum = n;
    }
    QList<GoodsCartStruct> candidates;
    // The lines are fetched only for fees that depend on goods. A situation not named below leaves
    // the list empty, and the minimum charge then asks its whole basePrice.
    if (hasType[2] || hasType[3]) {
        if (situation == sit::menu) {
            if (env_->menuCartLines) candidates = env_->menuCartLines();
        } else if (situation == sit::deskDetail || situation == sit::deskDiscount || situation == sit::settlement) {
            if (env_->deskOrderLines) candidates = env_->deskOrderLines();
        } else if (situation == sit::orderReverse) {
            if (env_->orderReverseLines) candidates = reverseCandidates(env_->orderReverseLines());
        }
    }
    if (ServiceFeeForRender* fee = hasType[2] ? firstOfType(items, 2) : nullptr) {
        rateSuitableGoods = service_fee::suitableGoodsGet(candidates, fee->goodsIds, fee->goodsType);
        const double original = service_fee::suitableGoodsOriginalPriceGet(rateSuitableGoods);
        // The limit caps as the store set it, a negative one too; without a value it caps nothing.
        std::optional<double> limit;
        if (fee->serviceLimitHas.value_or(0) == 1 && fee->serviceLimit) limit = fee->serviceLimit;
        // With 90.05 at 10 % the customer's part is 81.045, rounded up to 81.05, which leaves a
        // fee of 9.00.
        fee->price = service_fee::ratePrice(original, fee->baseRate.value_or(0), limit);
        fee->detailText = rule.originalPrice(money(original));
    }
    if (ServiceFeeForRender* fee = hasType[3] ? firstOfType(items, 3) : nullptr) {
        minChargeSuitableGoods = service_fee::suitableGoodsGet(candidates, fee->goodsIds, fee->goodsType);
        minChargeOriginalPrice = service_fee::suitableGoodsOriginalPriceGet(minChargeSuitableGoods);
        // Goods of 60 against a minimum of 100 cost 40 more; goods of 130.05 cost nothing more.
        fee->price = service_fee::minChargePrice(fee->basePrice.value_or(0), minChargeOriginalPrice);
    }
    // Comes after the last use of the row pointers, which end with this move, and before totals(),
    // which reads the state.
    replaceQuietly(std::move(items));
    if (hasType[4]) {
        DeskServiceFeeInfoRp* info = scope_.peek(deskServiceFeeInfoRpProvider);
        // Without a paid order there is no id to ask by, so the timed row keeps its configured
        // price.
        const bool reverseWithoutOrder =
            situation == sit::orderReverse && (!info || info->reverseAfterPayOrderId == 0);
        if (!reverseWithoutOrder) requestTimerInfo();
    }
    // A timed fee alone is not published here; its answer does that when it arrives.
    if (hasType[1] || hasType[2] || hasType[3]) publish();
    // The timer request is still open at this point, so the timed fee counts with its previous
    // price.
    return totals();
}

ServiceFeeMap SelectedDeskServiceFeeRp::totals() const {
    double total = 0;
    double discountable = 0;
    for (const ServiceFeeForRender& item : state()) {
        // Counts join and not tempJoin, so ticks still pending in the selector leave the cart's
        // total alone.
        if (!item.join) continue;
        total = sumOf(total, item.price);
        if (item.cashierDiscount == 1) discountable = sumOf(discountable, item.price);
    }
    return {{kTotal, total}, {kDiscountable, discountable}};
}

// Needs a live env_, which priceCalc has checked. An after-pay reverse checkout asks by its order,
// everything else by the desk.
void SelectedDeskServiceFeeRp::requestTimerInfo() {
    DeskServiceFeeInfoRp* info = scope_.peek(deskServiceFeeInfoRpProvider);
    const DeskConsoleApi api = env_->api();
    auto answer = info && info->isReverseAfterPay
                      ? api.deskServiceFeeTimerInfoGet(info->reverseAfterPayOrderId, std::nullopt)
                      : api.deskServiceFeeTimerInfoGet(std::nullopt, env_->deskInService().id);
    // Two quick requests: the later answer wins.
    const quint64 mine = ++timerRequest_;
    answer.then(this, [this, mine](const ApiOutcome<BaseApiModelEx<DeskServiceFeeTimerInfo>>& r) {
        const auto* a = r.taken();
        // An outdated, refused or empty answer leaves rows and timerInfo untouched.
        if (mine != timerRequest_ || !a || !a->data || !env_) return;
        timerInfo = *a->data;
        QList<ServiceFeeForRender> items = state();
        // Looked up again in the current state, because the rows may have been replaced while the
        // request was under way.
        ServiceFeeForRender* fee = firstOfType(items, 4);
        if (!fee) return;
        fee->price = service_fee::configuredPrice(timerInfo.price, fee->id);
        fee->chargingState = timerInfo.chargingState;
        fee->chargingStartTime = timerInfo.chargingStartTime;
        fee->chargingTime = timerInfo.chargingTime;
        fee->ruleText = ruleTextOf(*fee, [this](double v) { return money(v); });
        fee->detailText = deskServiceFeeChargingStateText(timerInfo.chargingState);
        // Only the rows are published: the cart is not priced again here.
        // Every price calculation asks for the timer, so repricing on each
        // answer would ask again and again while the fee runs; the new price
        // counts from the next calculation (the next change of the cart, the
        // fee button, the checkout's own).
        setState(items);
    });
}

// Flips the pending tick alone; nothing counts until a save. An unknown id changes no row but
// still notifies.
void SelectedDeskServiceFeeRp::selectToggle(qint64 id) {
    QList<ServiceFeeForRender> items = state();
    for (ServiceFeeForRender& item : items) {
        if (item.id == id) {
            item.tempJoin = !item.tempJoin;
            break;
        }
    }
    setState(items);
}

// Drops the pending ticks by returning each row to its committed choice.
void SelectedDeskServiceFeeRp::resetTempJoin() {
    QList<ServiceFeeForRender> items = state();
    for (ServiceFeeForRender& item : items) item.tempJoin = item.join;
    setState(items);
}

Future<bool> SelectedDeskServiceFeeRp::saveToDesk() {
    if (!env_) return Future<bool>::ready(false);
    DeskServiceFeeSaveReq req;
    req.deskId = env_->deskInService().id;
    QList<ServiceFeeForRender> items = state();
    for (ServiceFeeForRender& item : items) {
        // Committed before the request goes out and without notifying; a refusal does not roll it
        // back.
        item.join = item.tempJoin;
        if (item.tempJoin)
            if (AssistantDeskSaveServiceType* entry = req.entry(item.serviceType)) entry->join = true;
    }
    replaceQuietly(std::move(items));
    Promise<bool> done;
    env_->api().deskServiceFeeSave(req).then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        // A lost answer is handled before the refusal check, which would otherwise report it as a
        // plain failure.
        if (r.unknown()) return readBackUnknown(done);
        if (!r.taken() || !env_) {
            done.resolve(false);
            return;
        }
        if (env_->toast) env_->toast(t().desk.serviceFee.feedback.saveSuccess);
        publish();
        if (env_->shoppingBagListGet) env_->shoppingBagListGet();
        done.resolve(true);
    });
    return done.future();
}

// Writes the choice twice, into the rows and into the configuration's join flags, so that the two
// agree.
void SelectedDeskServiceFeeRp::saveForOrderReverse() {
    DeskServiceFeeInfoRp* info = scope_.read(deskServiceFeeInfoRpProvider);
    DeskServiceFeeResp resp = info ? info->state() : DeskServiceFeeResp{};
    QList<ServiceFeeForRender> items = state();
    for (ServiceFeeForRender& item : items) {
        item.join = item.tempJoin;
        switch (item.serviceType) {
        // A fee type missing from the configuration has no entry to flag, hence the check in each
        // case.
        case 0: if (resp.serviceType0) resp.serviceType0->join = item.tempJoin; break;
        case 1: if (resp.serviceType1) resp.serviceType1->join = item.tempJoin; break;
        case 2: if (resp.serviceType2) resp.serviceType2->join = item.tempJoin; break;
        case 3: if (resp.serviceType3) resp.serviceType3->join = item.tempJoin; break;
        case 4: if (resp.serviceType4) resp.serviceType4->join = item.tempJoin; break;
        default: break;
        }
    }
    // Nothing is published and nothing is sent: the reverse checkout copies
    // the configuration into its requests.
    replaceQuietly(std::move(items));
    if (info) {
        const QSignalBlocker quiet(info);
        info->setState(resp);
    }
}

Future<bool> SelectedDeskServiceFeeRp::startServiceFeeTimer() {
    if (!env_) return Future<bool>::ready(false);
    Promise<bool> done;
    env_->api().deskServiceFeeTimerStart(env_->deskInService().id).then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        if (r.unknown()) return readBackUnknown(done);
        if (!r.taken() || !env_) {
            done.resolve(false);
            return;
        }
        QPointer<SelectedDeskServiceFeeRp> self(this);
        // The new timer state is fetched by repricing a moment later; priceCalc sends that request
        // because the timed row is present.
        timersOf(env_).singleShot(kTimerRecalcMs, this, [self] {
            if (self) self->priceCalc();
        });
        done.resolve(true);
    });
    return done.future();
}

Future<bool> SelectedDeskServiceFeeRp::modifyServiceFeeTimerStartTime(const QString& time) {
    if (!env_) return Future<bool>::ready(false);
    Promise<bool> done;
    env_->api().deskServiceFeeTimerModify(env_->deskInService().id, time).then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        if (r.unknown()) return readBackUnknown(done);
        if (!r.taken()) {
            done.resolve(false);
            return;
        }
        // The reload rebuilds every item: pending choices go, the saved ones come back.
        if (DeskServiceFeeInfoRp* info = scope_.read(deskServiceFeeInfoRpProvider))
            info->fetch({.situation = situation});
        // Answers as soon as the change is accepted; the reload may still be running.
        done.resolve(true);
    });
    return done.future();
}

void SelectedDeskServiceFeeRp::readBackUnknown(Promise<bool> done) {
    // A choice or a timer whose answer was lost may stand at the store: the
    // table's fees are read again and shown as the store holds them (a
    // choice pending in the dialog goes), and the cashier is told so rather
    // than told it failed. Saving once more sets the same again.
    if (env_ && env_->toast) env_->toast(t().desk.serviceFee.feedback.outcomeUnknown);
    if (DeskServiceFeeInfoRp* info = scope_.read(deskServiceFeeInfoRpProvider)) (void)info->fetch({.situation = situation});
    // Resolved as false without waiting for the reload started above.
    done.resolve(false);
}

}  // namespace kelo

#include "moc_selected_desk_service_fee_rp.cpp"
