/*
 * Holds the state of one stored-value top-up and turns a tap on a pay method into a sale for the
 * payment flow. Tiers, supported payments, coupons and the reward of a custom amount load
 * asynchronously; the answers are written into the members and announced through changed().
 * Choosing a tier or an amount sets the price and its automatic rewards, while the cashier's own
 * rewards sit in a separate list that counts only for a custom amount in reward mode 1. Submitting
 * reads the chosen price, rewards, print choice and member, so these must be settled before the
 * tap.
 */
#include "pages/customer/member_deposit/state/member_deposit_notifier.h"

#include "i18n/translations.h"
#include "pages/customer/member_deposit/state/member_sale_orders.h"
#include "utils/json/json.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The entry that stands for a freely entered amount. Both coupon lists are present but empty
// rather than absent. Its id, -1, stays on this side: handleDepositSubmit sends 0 in its place.
AssistantBalanceStoredItem customTier() {
    AssistantBalanceStoredItem tier;
    tier.id = MemberDepositNotifier::kCustomTierId;
    tier.firstReward.couponReward.value = QList<AssistantCouponRewardItem>{};
    tier.reward.couponReward.value = QList<AssistantCouponRewardItem>{};
    return tier;
}

// The rule in force before the tiers are loaded, and again when an answer carries no data. With
// isMatchRule at 1 the load cannot switch to the cashier's own rewards, which needs a 0 there.
AssistantBalanceCustomRule startRule() {
    AssistantBalanceCustomRule rule;
    rule.minPrice = 1;
    rule.maxPrice = 1;
    rule.isMatchRule = 1;
    return rule;
}

// The lambdas capture a copy of the api and not the notifier, so the config can be built in the
// constructor's initializer list. The texts are functions too: t() is called when a text is
// wanted, not when the notifier is made.
MemberSalePayFlow::Config depositPayConfig() {
    MemberDepositApi api;
    return {.pay = [api](const Json::Object& p) { return api.depositOrderPay(p); },
            .check = [api](const Json::Object& p) { return api.depositOrderPayCheck(p); },
            .paymentUnsetText = [] { return t().customer.memberDepositPage.pay.brandStorePaymentUnset; },
            .paySuccessText = [] { return t().customer.memberDepositPage.pay.paySuccess; },
            .checkFailedText = [] { return t().customer.memberDepositPage.pay.checkFailed; },
            .statusExceptionText = [] { return t().customer.memberDepositPage.pay.statusException; },
            .errorTopic = u"member deposit checkout error"_s,
            .toastRefusedPay = true,
            .tellDisplay = true};
}

}  // namespace

// The callback keeps a plain pointer to this notifier, which holds because flow_ is its member and
// is destroyed with it.
MemberDepositNotifier::MemberDepositNotifier(MemberSaleServices services, TimerSource& timers, QObject* parent)
    : Notifier(parent), flow_(depositPayConfig(), std::move(services), timers, this), customRule_(startRule()) {
    // An online top-up ends in a fresh state; a counter one leaves the page
    // closing with the flag still up, until the next top-up resets it.
    flow_.onPaid = [this](bool online) {
        if (online) reset();
    };
}

// The member id and the callbacks set by the page are kept, so the page can set them first and
// reset afterwards. Loads under way are not cancelled either: their answers fill the emptied lists
// later. The signal comes last, once flow_ is reset too, so that listeners see the finished state.
void MemberDepositNotifier::reset() {
    depositLsVersion_ = 0;
    memberDepositLs_.clear();
    selectedDepositId_ = 0;
    depositPrice_ = 0;
    rewardVersion_ = 0;
    depositRewardLs_.clear();
    customRewardMode_ = 0;
    customRewardLs_.clear();
    customCouponLs_.clear();
    customCouponLoading_ = false;
    supportPayment_ = {};
    selectedCustomPayType_ = 0;
    printDeposit_ = true;
    flow_.reset();
    emit changed();
}

// Resolves false when there is no accepted answer; the former tiers then stay, and changed() only
// tells that loading is over. An accepted answer without data counts as success with no tiers.
Future<bool> MemberDepositNotifier::handleMemberDepositLsGet() {
    Promise<bool> out;
    tiersLoading_ = true;
    api_.memberDepositInfoGet(memberId).then(this, [this, out](const ApiOutcome<BaseApiModelEx<MemberDepositInfoResp>>& r) {
        tiersLoading_ = false;
        const auto* a = r.taken();
        if (!a) {
            emit changed();
            return out.resolve(false);
        }
        const MemberDepositInfoResp data = a->data.value_or(MemberDepositInfoResp{});
        memberDepositLs_ = data.list;
        // The fallback is startRule() and not the rule of the empty response, so the range stays 1
        // to 1 when the answer has no data.
        customRule_ = a->data ? data.balanceCustomRule : startRule();
        if (!memberDepositLs_.isEmpty()) {
            // A copy, because handleDepositSelect emits changed() while it still uses the tier,
            // and a listener may alter the list a reference would point into.
            const AssistantBalanceStoredItem first = memberDepositLs_.front();
            selectedDepositId_ = first.id;
            depositPrice_ = first.price;
            handleDepositSelect(first);
        }
        // Added only after the first tier was chosen, so the default choice is a tier of the store
        // and not the custom entry, although that one is shown first.
        if (customRule_.open == 1) memberDepositLs_.prepend(customTier());
        // Must follow handleDepositSelect, which puts the mode back to 0. The cashier's own
        // rewards become the default only if the rule names at least one reward kind.
        if (customRule_.isMatchRule == 0 && !customRule_.rewardType.isEmpty()) customRewardMode_ = 1;
        handleMemberDepositLsUpdate();
        out.resolve(true);
    });
    return out.future();
}

// The signal says nothing about what changed; this counter rises for the tiers and the chosen
// amount, rewardVersion_ for the reward lines. A listener can compare them with the numbers it
// last saw.
void MemberDepositNotifier::handleMemberDepositLsUpdate() {
    ++depositLsVersion_;
    emit changed();
}

// A failed load leaves the former payments in place and emits nothing.
Future<bool> MemberDepositNotifier::handleSupportPaymentMethodGet() {
    Promise<bool> out;
    api_.supportPaymentMethodGet(1).then(this, [this, out](const ApiOutcome<BaseApiModelEx<SupportPaymentMethod>>& r) {
        const auto* a = r.taken();
        if (!a) return out.resolve(false);
        supportPayment_ = a->data.value_or(SupportPaymentMethod{});
        emit changed();
        out.resolve(true);
    });
    return out.future();
}

// Drops the cashier's own rewards, since they belong to a custom amount. It emits changed() twice,
// once for the choice and once for the rewards.
void MemberDepositNotifier::handleDepositSelect(const AssistantBalanceStoredItem& tier) {
    customRewardMode_ = 0;
    customRewardLs_.clear();
    selectedDepositId_ = tier.id;
    depositPrice_ = tier.price;
    depositFrozenPrice_ = tier.frozenPrice;
    handleMemberDepositLsUpdate();
    handleDepositReward(tier);
}

void MemberDepositNotifier::handleDepositReward(const AssistantBalanceStoredItem& tier) {
    depositRewardLs_ = buildRewardLs(tier);
    handleMemberDepositRewardUpdate();
}

void MemberDepositNotifier::handleMemberDepositRewardUpdate() {
    ++rewardVersion_;
    emit changed();
}

// Shared by the automatic rewards and the cashier's picks, so both kinds of coupon line carry the
// same fields. The price is stored undivided: 500 stays 500.0.
DepositRewardInfo MemberDepositNotifier::couponLine(const QString& name, qint64 couponPrice, qint64 count, qint64 id,
                                                    qint64 couponType, qint64 freightType, qint64 effectiveTimeType,
                                                    qint64 effectiveDayStart, qint64 effectiveDayEnd,
                                                    const QString& effectiveTimeEnd, qint64 thresholdType,
                                                    qint64 thresholdPrice) {
    DepositRewardInfo line;
    line.name = name;
    line.type = depositReward::coupon;
    line.value = double(couponPrice);
    line.count = count;
    line.id = id;
    line.couponType = couponType;
    line.freightType = freightType;
    line.effectiveTimeType = effectiveTimeType;
    line.effectiveDayStart = effectiveDayStart;
    line.effectiveDayEnd = effectiveDayEnd;
    line.effectiveTimeEnd = effectiveTimeEnd;
    line.thresholdType = thresholdType;
    line.thresholdPrice = thresholdPrice;
    return line;
}

// The lines come in the order coupons, balance, points, and a kind that is not open gives none.
// For example, two coupons with totals 2 and 0, an open balance reward of 20 with 5 frozen and
// closed points give two lines: the first coupon with count 2, then the balance with value 20 and
// frozenValue 5.
QList<DepositRewardInfo> MemberDepositNotifier::buildRewardLs(const AssistantBalanceStoredItem& tier) {
    // A tier with joinFirst set gives its first-time rewards instead of the regular ones, not on
    // top of them.
    const AssistantBalanceStoredReward& set = tier.joinFirst ? tier.firstReward : tier.reward;
    QList<DepositRewardInfo> lines;
    if (set.couponReward.open && set.couponReward.value) {
        for (const AssistantCouponRewardItem& c : *set.couponReward.value) {
            if (c.total <= 0) continue;
            lines << couponLine(c.name, c.couponPrice, c.total, c.id, c.couponType, c.freightType, c.effectiveTimeType,
                                c.effectiveDayStart, c.effectiveDayEnd, c.effectiveTimeEnd, c.thresholdType,
                                c.thresholdPrice);
        }
    }
    if (set.balanceReward.open) {
        DepositRewardInfo line;
        line.type = depositReward::balance;
        line.value = set.balanceReward.value;
        line.frozenValue = set.frozenBalanceReward ? set.frozenBalanceReward->value : 0;
        lines << line;
    }
    if (set.creditReward.open) {
        DepositRewardInfo line;
        line.type = depositReward::credit;
        line.value = double(set.creditReward.value);
        lines << line;
    }
    return lines;
}

// The amount is shown at once with a frozen part of 0; the back-end's reward for it follows with
// the answer. If the cashier enters 100 and then 200, the answer for 100 finds depositPrice_ at
// 200 and resolves false. The exact comparison of doubles works because both sides are copies of
// one value, with no arithmetic between.
Future<bool> MemberDepositNotifier::handleDepositCustomPrice(double amount) {
    selectedDepositId_ = kCustomTierId;
    depositPrice_ = amount;
    depositFrozenPrice_ = 0;
    handleMemberDepositLsUpdate();
    Promise<bool> out;
    api_.memberCustomBalanceRewardGet(memberId, amount)
        .then(this, [this, out, amount](const ApiOutcome<BaseApiModelEx<AssistantBalanceStoredItem>>& r) {
            const auto* a = r.taken();
            // An answer for an amount no longer chosen changes nothing.
            if (!a || !a->data || selectedDepositId_ != kCustomTierId || depositPrice_ != amount)
                return out.resolve(false);
            depositFrozenPrice_ = a->data->frozenPrice;
            handleMemberDepositLsUpdate();
            // Only the rewards are taken over. handleDepositSelect would replace the custom id and
            // price by those of the answer and clear the cashier's own rewards.
            handleDepositReward(*a->data);
            out.resolve(true);
        });
    return out.future();
}

double MemberDepositNotifier::customBalanceReward() const {
    for (const DepositRewardInfo& l : customRewardLs_)
        if (l.type == depositReward::balance) return l.value;
    return 0;
}

// The points are stored as a double like the other values; whole numbers up to 2^53 come back
// unchanged.
qint64 MemberDepositNotifier::customCreditReward() const {
    for (const DepositRewardInfo& l : customRewardLs_)
        if (l.type == depositReward::credit) return qint64(l.value);
    return 0;
}

// Keeps at most one line per type, which is why the getters may stop at the first match. From an
// empty list, 20 appends a line, 30 then changes it in place, and 0 removes it.
void MemberDepositNotifier::setRewardLine(const QString& type, double value) {
    auto it = std::find_if(customRewardLs_.begin(), customRewardLs_.end(),
                           [&](const DepositRewardInfo& l) { return l.type == type; });
    if (value > 0) {
        if (it != customRewardLs_.end()) {
            it->value = value;
        } else {
            DepositRewardInfo line;
            line.type = type;
            line.value = value;
            customRewardLs_ << line;
        }
    } else if (it != customRewardLs_.end()) {
        customRewardLs_.erase(it);
    }
    handleMemberDepositRewardUpdate();
}

void MemberDepositNotifier::handleCustomBalanceUpdate(double amount) { setRewardLine(depositReward::balance, amount); }

void MemberDepositNotifier::handleCustomCreditUpdate(qint64 points) {
    setRewardLine(depositReward::credit, double(points));
}

// Asks for a single page of up to 500 coupons. On failure the list is emptied rather than kept, so
// handleCustomCouponsUpdate then finds no coupon to add.
Future<bool> MemberDepositNotifier::handleCustomCouponLsGet() {
    customCouponLoading_ = true;
    emit changed();
    CouponListReq req;
    req.couponType = 0;
    req.effective = 0;
    req.name = QString();
    req.page = 1;
    req.pageSize = 500;
    req.sendType = 4;
    req.storeId = -999;
    Promise<bool> out;
    couponApi_.couponListGet(req).then(this, [this, out](const ApiOutcome<BaseApiModelEx<CouponInfoResp>>& r) {
        const auto* a = r.taken();
        customCouponLoading_ = false;
        const bool ok = a != nullptr;
        customCouponLs_ = ok && a->data ? a->data->list : QList<AssistantCouponListItem>{};
        emit changed();
        out.resolve(ok);
    });
    return out.future();
}

// Replaces all coupon lines and leaves balance and points alone. The details come from
// customCouponLs_, so that list must be loaded first: a pair whose id is not in it, or whose count
// is 0 or less, is skipped.
void MemberDepositNotifier::handleCustomCouponsUpdate(const QList<QPair<qint64, qint64>>& selection) {
    customRewardLs_.removeIf([](const DepositRewardInfo& l) { return l.type == depositReward::coupon; });
    for (const auto& [id, count] : selection) {
        if (count <= 0) continue;
        auto it = std::find_if(customCouponLs_.cbegin(), customCouponLs_.cend(),
                               [id](const AssistantCouponListItem& c) { return c.id == id; });
        if (it == customCouponLs_.cend()) continue;
        customRewardLs_ << couponLine(it->name, it->couponPrice, count, it->id, it->couponType, it->freightType,
                                      it->effectiveTimeType, it->effectiveDayStart, it->effectiveDayEnd,
                                      it->effectiveTimeEnd, it->thresholdType, it->thresholdPrice);
    }
    handleMemberDepositRewardUpdate();
}

// Changes a coupon already picked and never adds one: an unknown id returns without a signal. A
// total of 0 or less removes the line.
void MemberDepositNotifier::handleCustomCouponTotalUpdate(qint64 couponId, qint64 total) {
    auto it = std::find_if(customRewardLs_.begin(), customRewardLs_.end(), [couponId](const DepositRewardInfo& l) {
        return l.type == depositReward::coupon && l.id == couponId;
    });
    if (it == customRewardLs_.end()) return;
    if (total <= 0) customRewardLs_.erase(it);
    else it->count = total;
    handleMemberDepositRewardUpdate();
}

void MemberDepositNotifier::handleCustomRewardRemove(const QString& type, std::optional<qint64> couponId) {
    customRewardLs_.removeIf([&](const DepositRewardInfo& l) {
        if (l.type != type) return false;
        // The id narrows the removal only for coupons. Type "coupon" with id 7 removes that
        // coupon, "coupon" without an id removes every coupon line, and for balance or points a
        // given id is ignored.
        return !(couponId && type == depositReward::coupon) || l.id == couponId;
    });
    handleMemberDepositRewardUpdate();
}

// Each open flag follows from the content, so a kind without a reward is sent as closed. With a
// balance of 20, no points and no coupons, only balanceReward is open.
CustomBalanceDiyReward MemberDepositNotifier::customBalanceDiyReward() const {
    CustomBalanceDiyReward diy;
    const double balance = customBalanceReward();
    const qint64 credit = customCreditReward();
    diy.balanceReward = {.open = balance > 0, .value = balance};
    diy.creditReward = {.open = credit > 0, .value = credit};
    for (const DepositRewardInfo& l : customRewardLs_)
        if (l.type == depositReward::coupon && l.id) diy.couponReward.value << CustomCouponRewardItem{*l.id, l.count};
    diy.couponReward.open = !diy.couponReward.value.isEmpty();
    return diy;
}

// The order of the result is fixed here and does not follow the rule: a rewardType of 3, 1 gives
// points, then coupon.
QStringList MemberDepositNotifier::customRewardTypes() const {
    QStringList types;
    if (customRule_.rewardType.contains(2)) types << depositReward::balance;
    if (customRule_.rewardType.contains(1)) types << depositReward::credit;
    if (customRule_.rewardType.contains(3)) types << depositReward::coupon;
    return types;
}

// The cashier's lines survive a change of mode, so going back to mode 1 finds them again. Choosing
// the same mode emits nothing.
void MemberDepositNotifier::handleRewardModeUpdate(qint64 mode) {
    if (mode == customRewardMode_) return;
    customRewardMode_ = mode;
    handleMemberDepositRewardUpdate();
}

void MemberDepositNotifier::handlePrintDepositChoose() {
    printDeposit_ = !printDeposit_;
    emit changed();
}

void MemberDepositNotifier::handleSelectedCustomPaymentUpdate(qint64 payType) {
    selectedCustomPayType_ = payType;
    emit changed();
}

// A custom amount goes out as id 0 with its price, a store tier as its id with a custom price of
// 0. The cashier's rewards are added only for a custom amount in mode 1. They are copied here with
// price, mode and print choice, so later changes on the page do not alter this sale.
void MemberDepositNotifier::handleDepositSubmit(const QWidget* context, const QString& payWay) {
    const bool custom = selectedDepositId_ == kCustomTierId;
    const bool diy = custom && customRewardMode_ == 1;
    const std::optional<CustomBalanceDiyReward> reward = diy ? std::optional(customBalanceDiyReward()) : std::nullopt;
    const qint64 tierId = custom ? 0 : selectedDepositId_;
    const double customPrice = custom ? depositPrice_ : 0;
    const qint64 mode = customRewardMode_;
    const bool print = printDeposit_;
    // The same amount and rewards make the same sale; with the print choice, the same submit.
    const Json::Object money{
        {u"memberId"_s, Json(memberId)},
        {u"id"_s, Json(tierId)},
        {u"customBalancePrice"_s, Json(customPrice)},
        {u"customRewardMode"_s, Json(mode)},
        {u"customBalanceDiyReward"_s, reward ? reward->toJson() : Json(Json::Object{})},
    };
    // The print choice enters only saleKey: switching it gives a new saleKey but the same
    // moneyKey. The pay method is in neither, so going from cash to a scan for the same top-up
    // keeps both keys.
    Json::Object submitted = money;
    submitted.push_back({u"print"_s, print});
    const QString key = QString::fromUtf8(Json::write(Json(submitted)));
    MemberSalePayFlow::Sale sale;
    sale.payWay = payWay;
    sale.memberId = memberId;
    sale.amount = depositPrice_;
    sale.payments = supportPayment_.payments;
    sale.saleKey = key;
    sale.moneyKey = QString::fromUtf8(Json::write(Json(money)));
    sale.beforeSubmit = [this, payWay] {
        if (payWay != memberPayWay::custom) handleSelectedCustomPaymentUpdate(0);
    };
    // Read when the flow asks and not at the tap, so a method chosen or cleared in between counts.
    sale.customPayType = [this] { return selectedCustomPayType_; };
    sale.submit = [this, payWay, tierId, print, customPrice, mode, reward]() {
        return api_.depositOrderSubmit(memberId, tierId, payWay == memberPayWay::cash, print, selectedCustomPayType_,
                                       customPrice, mode, reward)
            .map([](const ApiOutcome<qint64>& id) { return memberSaleSubmitted(id); });
    };
    // The callback may be unset, and calling an empty std::function throws. Without a mobile the
    // sale gets no listedOrders, because the member's orders are looked up by it.
    const QString mobile = memberMobile ? memberMobile() : QString();
    if (!mobile.isEmpty()) {
        const double amount = depositPrice_;
        sale.listedOrders = [mobile, amount] { return memberTopUpOrders(mobile, amount); };
    }
    sale.memberReread = memberReread;
    flow_.start(context, std::move(sale));
}

Future<PayResult> MemberDepositNotifier::handleDepositOrderPay(const Json::Object& params) { return flow_.orderPay(params); }

void MemberDepositNotifier::handleDepositPayStatusCheck(PayCheckCallback checkCb, const Json::Object& checkParams) {
    flow_.statusCheck(checkParams, std::move(checkCb));
}

}  // namespace kelo

#include "moc_member_deposit_notifier.cpp"
