#pragma once
// The member-card sale: the cards the member may buy (MemberCard), the
// chosen card's detail (MemberCardDetailRp), the print choice
// (IsPrintCardTicketRp) and the purchase with its payment. The purchase
// page gives its own values of these providers, so leaving the page drops
// them (and stops a running poll with them).
//
//   auto* cards = scope->read(memberCardProvider);
//   cards->fetch(memberId);                          // the first card's detail follows
//   cards->handleCardSubmit(page, memberPayWay::cash);
#include "pages/customer/member_card/apis/member_card_api.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/customer/member_deposit/state/member_sale_pay_flow.h"
#include "pages/customer/send_coupon/apis/send_coupon_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QList>
#include <QPointer>

namespace kelo {

class MemberCardDetailRp;
class IsPrintCardTicketRp;

class MemberCard : public StateNotifier<QList<AssistantMemberCardListItem>> {
    Q_OBJECT
public:
    // The sale reads the chosen card, the print choice and the payments from these.
    struct Parts {
        QPointer<MemberCardDetailRp> detail;
        QPointer<SupportPaymentRp> support;
        QPointer<IsPrintCardTicketRp> print;
    };

    MemberCard(Parts parts, MemberSaleServices services, TimerSource& timers, QObject* parent = nullptr);

    qint64 memberId = 0;
    // The member's mobile, as the page holds the member: the member's card
    // orders are listed by it.
    std::function<QString()> memberMobile;
    // Reads the member again, so the screens show the store's figures (after
    // a sale whose outcome is unknown).
    std::function<void()> memberReread;
    qint64 selectedCustomPayType = 0;

    // Loads the member's cards; the first card's detail is asked for, not awaited.
    Future<bool> fetch(qint64 memberId);
    // No order, no poll, no custom choice; the cards stay.
    void reset();
    void handleCardSubmit(const QWidget* context, const QString& payKey);
    Future<PayResult> handleCardOrderPay(const Json::Object& payMap);
    void handleCardPayStatusCheck(PayCheckCallback checkCb, const Json::Object& checkParams);
    // The page left: its poll stops.
    void cancelPoll() { flow_.cancelPoll(); }

    bool isSubmitting() const { return flow_.isSubmitting(); }
    qint64 orderId() const { return flow_.orderId(); }
    const OrderPayModel& payModel() const { return flow_.payModel(); }
    int checkCount() const { return flow_.checkCount(); }
    int checkErrorCount() const { return flow_.checkErrorCount(); }
    bool polling() const { return flow_.polling(); }
    MemberSalePayFlow& payFlow() { return flow_; }

private:
    Parts parts_;
    MemberCardApi api_;
    MemberSalePayFlow flow_;
};

// The chosen card (its id; 0 before one is chosen, matching no card) and its detail.
class MemberCardDetailRp : public StateNotifier<qint64> {
    Q_OBJECT
public:
    explicit MemberCardDetailRp(QObject* parent = nullptr) : StateNotifier(0, parent) {}
    // The buying member, read at each fetch.
    std::function<qint64()> memberId;

    const AssistantMemberCardDetailResp& detail() const { return detail_; }
    bool isFetching() const { return isFetching_; }
    // Makes the card the chosen one once its detail arrived; false when it
    // failed or while another fetch runs.
    Future<bool> fetch(qint64 cardId);
    Future<bool> getCouponListByIdFn(const QList<qint64>& couponIds);

private:
    MemberCardApi api_;
    SendCouponApi couponApi_;
    AssistantMemberCardDetailResp detail_;
    bool isFetching_ = false;
};

// Print a ticket after the purchase; on until the cashier turns it off.
class IsPrintCardTicketRp : public StateNotifier<bool> {
    Q_OBJECT
public:
    explicit IsPrintCardTicketRp(QObject* parent = nullptr) : StateNotifier(true, parent) {}
    void toggle() { setState(!state()); }
};

inline const Provider<MemberCardDetailRp> memberCardDetailRpProvider{
    "memberCardDetailRpProvider", [](ProviderScope&) { return std::make_shared<MemberCardDetailRp>(); }};
inline const Provider<IsPrintCardTicketRp> isPrintCardTicketRpProvider{
    "isPrintCardTicketRpProvider", [](ProviderScope&) { return std::make_shared<IsPrintCardTicketRp>(); }};
// Reads the detail, payment and print providers of the same scope.
std::shared_ptr<MemberCard> makeMemberCard(ProviderScope& scope);
inline const Provider<MemberCard> memberCardProvider{"memberCardProvider", makeMemberCard};

}  // namespace kelo
