/*
 * Loads the cards a member may buy, keeps the chosen card's detail and turns both into a sale for
 * the shared pay flow. Loading the list starts the detail load of its first card, and that card
 * becomes the chosen id once its detail is in. A submit gathers card, price, payments and print
 * choice into one sale and hands it to the flow, which also serves the order pay and status check
 * calls. The detail reads the buying member back from the card list's object, so the two are wired
 * together when that object is built.
 */
#include "pages/customer/member_card/state/member_card_state.h"

#include "i18n/translations.h"
#include "pages/customer/member_deposit/state/member_sale_orders.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The api object is captured by value, as these calls outlive this function. The texts are
// functions, so each is looked up when it is asked for, in the language of that moment.
MemberSalePayFlow::Config cardPayConfig() {
    MemberCardApi api;
    return {.pay = [api](const Json::Object& p) { return api.cardOrderPay(p); },
            .check = [api](const Json::Object& p) { return api.cardOrderPayCheck(p); },
            .paymentUnsetText = [] { return t().customer.memberCardPage.pay.brandPaymentUnset; },
            .paySuccessText = [] { return t().customer.memberCardPage.pay.paySuccess; },
            .checkFailedText = [] { return t().customer.memberCardPage.pay.checkFailed; },
            .statusExceptionText = [] { return t().customer.memberCardPage.pay.statusException; },
            .errorTopic = u"mcard checkout error"_s,
            .toastRefusedPay = false,
            .tellDisplay = false};
}

}  // namespace

MemberCard::MemberCard(Parts parts, MemberSaleServices services, TimerSource& timers, QObject* parent)
    : StateNotifier({}, parent), parts_(std::move(parts)), flow_(cardPayConfig(), std::move(services), timers, this) {
    // Once paid, the order state and the custom method choice are cleared, so the next sale starts
    // without them.
    flow_.onPaid = [this](bool) { reset(); };
}

Future<bool> MemberCard::fetch(qint64 id) {
    // Set before the request, because the detail load started in the answer reads the member from
    // here.
    memberId = id;
    Promise<bool> out;
    api_.memberCardListGet(id).then(this, [this, out](const ApiOutcome<BaseApiModelEx<MemberCardInfoResp>>& r) {
        const auto* a = r.taken();
        if (!a) return out.resolve(false);
        setState(a->data ? a->data->list : QList<AssistantMemberCardListItem>{});
        if (!state().isEmpty() && parts_.detail) parts_.detail->fetch(state().front().id);
        out.resolve(true);
    });
    return out.future();
}

void MemberCard::reset() {
    selectedCustomPayType = 0;
    flow_.reset();
}

void MemberCard::handleCardSubmit(const QWidget* context, const QString& payKey) {
    // Card, price, print choice and payments are read once here, so a later change on the page
    // does not alter the sale being started. A part that is gone gives an empty detail, card 0,
    // printing on and no payments.
    const AssistantMemberCardDetailResp detail = parts_.detail ? parts_.detail->detail() : AssistantMemberCardDetailResp{};
    const qint64 cardId = parts_.detail ? parts_.detail->state() : 0;
    const bool print = parts_.print ? parts_.print->state() : true;
    const QList<qint64> payments = parts_.support ? parts_.support->state().payments : QList<qint64>{};
    MemberSalePayFlow::Sale sale;
    sale.payWay = payKey;
    sale.memberId = memberId;
    sale.amount = detail.price;
    sale.payments = payments;
    // The card and the renewal make the same sale; with the print choice, the same submit.
    const Json::Object money{{u"memberId"_s, Json(memberId)}, {u"memberCardId"_s, Json(cardId)}, {u"isRenew"_s, detail.canRenew}};
    // Two keys from the same fields: toggling the print choice changes saleKey but leaves moneyKey
    // equal, while another member, card or renewal flag changes both.
    Json::Object submitted = money;
    submitted.push_back({u"isPrint"_s, print});
    sale.saleKey = QString::fromUtf8(Json::write(Json(submitted)));
    sale.moneyKey = QString::fromUtf8(Json::write(Json(money)));
    // A custom method picked earlier would otherwise stay set and go out with a cash or online
    // order, since the submit passes selectedCustomPayType whatever the pay way.
    sale.beforeSubmit = [this, payKey] {
        if (payKey != memberPayWay::custom) selectedCustomPayType = 0;
    };
    sale.customPayType = [this] { return selectedCustomPayType; };
    // Card, renewal flag and print choice are copied in, while the member and the custom method
    // are read when the submit runs.
    sale.submit = [this, payKey, cardId, canRenew = detail.canRenew, print]() {
        return api_.cardOrderSubmit(memberId, cardId, payKey == memberPayWay::cash, canRenew, print, selectedCustomPayType)
            .map([](const ApiOutcome<qint64>& id) { return memberSaleSubmitted(id); });
    };
    const QString mobile = memberMobile ? memberMobile() : QString();
    QString title;
    for (const AssistantMemberCardListItem& card : state())
        if (card.id == cardId) title = card.title;
    // Orders are looked up by mobile, so without one the sale gets no listedOrders. The shape
    // holds the title, price and renewal flag to look for; the title stays empty if the chosen
    // card is not in the list.
    if (!mobile.isEmpty()) {
        const MemberCardSaleShape shape{.title = title, .price = detail.price, .renew = detail.canRenew};
        sale.listedOrders = [mobile, shape] { return memberCardOrders(mobile, shape); };
    }
    sale.memberReread = memberReread;
    flow_.start(context, std::move(sale));
}

Future<PayResult> MemberCard::handleCardOrderPay(const Json::Object& payMap) { return flow_.orderPay(payMap); }

void MemberCard::handleCardPayStatusCheck(PayCheckCallback checkCb, const Json::Object& checkParams) {
    flow_.statusCheck(checkParams, std::move(checkCb));
}

Future<bool> MemberCardDetailRp::fetch(qint64 cardId) {
    // One load at a time: a second call is turned away at once, not queued, and the running one
    // goes on. Each path that ends the load must clear the flag, or no other card could be chosen.
    if (isFetching_) return Future<bool>::ready(false);
    isFetching_ = true;
    Promise<bool> out;
    api_.memberCardDetailGet(cardId, memberId ? memberId() : 0)
        .then(this, [this, out, cardId](const ApiOutcome<BaseApiModelEx<AssistantMemberCardDetailResp>>& r) {
            const auto* a = r.taken();
            if (!a || !a->data) {
                isFetching_ = false;
                return out.resolve(false);
            }
            detail_ = *a->data;
            QList<GiveCouponMonthCouponRules> rules = detail_.giveCouponMonthCouponRules.value_or(
                QList<GiveCouponMonthCouponRules>{});
            detail_.giveCouponMonthCouponRules = rules;
            // The last step of a successful load: the card id becomes the state after the detail
            // is filled in, so a reader of the new id finds its detail ready.
            auto select = [this, out, cardId] {
                setState(cardId);
                isFetching_ = false;
                out.resolve(true);
            };
            if (rules.isEmpty() || detail_.giveCouponMonthCoupon != 1) return select();
            // Keeps the open rules, sums their counts and collects each coupon id once. Open rules
            // of 2 and 3 for coupon 5 and a closed one of 4 for coupon 6 give total 5 and ids {5}.
            rules.removeIf([](const GiveCouponMonthCouponRules& rule) { return rule.open != 1; });
            qint64 total = 0;
            QList<qint64> ids;
            for (const GiveCouponMonthCouponRules& rule : rules) {
                total += rule.num;
                if (rule.couponId != 0 && !ids.contains(rule.couponId)) ids << rule.couponId;
            }
            // Stored before the coupon request, because its answer writes the names into these
            // stored rules. The card is selected even if that request fails, then without the
            // fetched names.
            detail_.giveCouponMonthCouponRules = rules;
            detail_.giveCouponMonthCouponTotal = total;
            getCouponListByIdFn(ids).then(this, [select](bool) { select(); });
        });
    return out.future();
}

Future<bool> MemberCardDetailRp::getCouponListByIdFn(const QList<qint64>& couponIds) {
    Promise<bool> out;
    couponApi_.getCouponListById(couponIds).then(
        this, [this, out](const ApiOutcome<BaseApiModelEx<BrandCouponListByIdsResp>>& r) {
            const auto* a = r.taken();
            if (!a) return out.resolve(false);
            const QList<CouponListItem> coupons = a->data ? a->data->list : QList<CouponListItem>{};
            if (detail_.giveCouponMonthCouponRules) {
                // Goes rule by rule, as several rules may share one coupon and each needs the
                // name. A rule whose coupon is not in the answer keeps the name it had.
                for (GiveCouponMonthCouponRules& rule : *detail_.giveCouponMonthCouponRules) {
                    for (const CouponListItem& c : coupons) {
                        if (c.id != rule.couponId) continue;
                        rule.couponName = c.name;
                        break;
                    }
                }
            }
            out.resolve(true);
        });
    return out.future();
}

std::shared_ptr<MemberCard> makeMemberCard(ProviderScope& scope) {
    auto* detail = scope.read(memberCardDetailRpProvider);
    auto card = std::make_shared<MemberCard>(
        MemberCard::Parts{detail, scope.read(supportPaymentRpProvider), scope.read(isPrintCardTicketRpProvider)},
        memberSaleAppServices(&scope), QtTimerSource::shared());
    // A weak pointer, since the card object already points to the detail and either may go first;
    // with the card object gone, the detail asks with member 0.
    QPointer<MemberCard> weak = card.get();
    detail->memberId = [weak] { return weak ? weak->memberId : 0; };
    return card;
}

}  // namespace kelo

#include "moc_member_card_state.cpp"
