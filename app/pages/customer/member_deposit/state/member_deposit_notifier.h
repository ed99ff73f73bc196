#pragma once
// The stored-value top-up: the tiers offered to a member (the custom amount
// first when the store allows one), the chosen amount with its frozen part,
// the rewards that go with it (the back-end's own, or the cashier's for a
// custom amount), the print choice and the payment. One instance lives for
// the application; the top-up page sets the member, starts the loads and
// resets it right after it opens, and the table deposit reads its
// supported payments.
//
//   auto* deposit = scope->read(memberDepositNotifierRiver);
//   deposit->memberId = id;
//   deposit->handleMemberDepositLsGet();
//   deposit->handleSupportPaymentMethodGet();
//   connect(deposit, &Notifier::changed, this, &Pane::rebuild);
#include "pages/customer/member_deposit/apis/member_deposit_api.h"
#include "pages/customer/member_deposit/state/member_sale_pay_flow.h"
#include "pages/customer/send_coupon/apis/send_coupon_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

// One reward line of a top-up, shown on the page.
struct DepositRewardInfo {
    QString name;  // a coupon's name; empty for balance and points
    QString type;  // "coupon", "balanceReward" or "creditReward"
    double value = 0;  // coupon: couponPrice; balance: the bonus; points: the points
    qint64 count = 1;  // coupons given; 1 for balance and points
    std::optional<qint64> id;  // the coupon's id
    std::optional<qint64> couponType, freightType, effectiveTimeType, effectiveDayStart, effectiveDayEnd;
    std::optional<QString> effectiveTimeEnd;
    std::optional<qint64> thresholdType, thresholdPrice;
    double frozenValue = 0;  // of the automatic bonus balance: the part frozen until the next day
    bool operator==(const DepositRewardInfo&) const = default;
};

namespace depositReward {
inline const QString coupon = QStringLiteral("coupon");
inline const QString balance = QStringLiteral("balanceReward");
inline const QString credit = QStringLiteral("creditReward");
}  // namespace depositReward

class MemberDepositNotifier : public Notifier {
    Q_OBJECT
public:
    static constexpr qint64 kCustomTierId = -1;

    MemberDepositNotifier(MemberSaleServices services, TimerSource& timers, QObject* parent = nullptr);

    qint64 memberId = 0;
    // The member's mobile, as the page holds the member: the member's
    // top-up orders are listed by it.
    std::function<QString()> memberMobile;
    // Reads the member again, so the screens show the store's figures (after
    // a sale whose outcome is unknown).
    std::function<void()> memberReread;
    qint64 customPayType = 0;    // the custom method last confirmed in its dialog
    double customPayPrice = 0;   // the amount confirmed there

    int depositLsVersion() const { return depositLsVersion_; }
    const QList<AssistantBalanceStoredItem>& memberDepositLs() const { return memberDepositLs_; }
    qint64 selectedDepositId() const { return selectedDepositId_; }
    // The tiers asked for and not answered yet: no tier is chosen before.
    bool tiersLoading() const { return tiersLoading_; }
    double depositPrice() const { return depositPrice_; }
    double depositFrozenPrice() const { return depositFrozenPrice_; }
    const AssistantBalanceCustomRule& customRule() const { return customRule_; }
    int rewardVersion() const { return rewardVersion_; }
    const QList<DepositRewardInfo>& depositRewardLs() const { return depositRewardLs_; }
    qint64 customRewardMode() const { return customRewardMode_; }
    const QList<DepositRewardInfo>& customRewardLs() const { return customRewardLs_; }
    const QList<AssistantCouponListItem>& customCouponLs() const { return customCouponLs_; }
    bool customCouponLoading() const { return customCouponLoading_; }
    const SupportPaymentMethod& supportPayment() const { return supportPayment_; }
    qint64 selectedCustomPayType() const { return selectedCustomPayType_; }
    bool printDeposit() const { return printDeposit_; }
    bool isSubmitting() const { return flow_.isSubmitting(); }
    qint64 orderId() const { return flow_.orderId(); }
    const OrderPayModel& payModel() const { return flow_.payModel(); }
    int checkCount() const { return flow_.checkCount(); }
    int checkErrorCount() const { return flow_.checkErrorCount(); }
    bool polling() const { return flow_.polling(); }
    MemberSalePayFlow& payFlow() { return flow_; }

    // The state of a new top-up; a running poll is stopped first.
    void reset();
    Future<bool> handleMemberDepositLsGet();
    void handleMemberDepositLsUpdate();
    // The online payments of a top-up (`from` 1); true on code 0.
    Future<bool> handleSupportPaymentMethodGet();
    void handleDepositSelect(const AssistantBalanceStoredItem& tier);
    void handleDepositReward(const AssistantBalanceStoredItem& tier);
    void handleMemberDepositRewardUpdate();
    static QList<DepositRewardInfo> buildRewardLs(const AssistantBalanceStoredItem& tier);
    Future<bool> handleDepositCustomPrice(double amount);

    double customBalanceReward() const;
    qint64 customCreditReward() const;
    void handleCustomBalanceUpdate(double amount);
    void handleCustomCreditUpdate(qint64 points);
    Future<bool> handleCustomCouponLsGet();
    // Coupon id → count, in the cashier's order.
    void handleCustomCouponsUpdate(const QList<QPair<qint64, qint64>>& selection);
    void handleCustomCouponTotalUpdate(qint64 couponId, qint64 total);
    void handleCustomRewardRemove(const QString& type, std::optional<qint64> couponId = std::nullopt);
    CustomBalanceDiyReward customBalanceDiyReward() const;
    // The own reward kinds the rule allows, in the order balance, points, coupon.
    QStringList customRewardTypes() const;
    void handleRewardModeUpdate(qint64 mode);
    void handlePrintDepositChoose();
    void handleSelectedCustomPaymentUpdate(qint64 payType);

    // One tap on a pay method: "cash", "custom", "wechatScanned", "wechatPrimaryScan".
    void handleDepositSubmit(const QWidget* context, const QString& payWay);
    Future<PayResult> handleDepositOrderPay(const Json::Object& params);
    void handleDepositPayStatusCheck(PayCheckCallback checkCb, const Json::Object& checkParams);
    // The page left: its poll stops.
    void cancelPoll() { flow_.cancelPoll(); }

private:
    void setRewardLine(const QString& type, double value);
    static DepositRewardInfo couponLine(const QString& name, qint64 couponPrice, qint64 count, qint64 id,
                                        qint64 couponType, qint64 freightType, qint64 effectiveTimeType,
                                        qint64 effectiveDayStart, qint64 effectiveDayEnd, const QString& effectiveTimeEnd,
                                        qint64 thresholdType, qint64 thresholdPrice);

    MemberDepositApi api_;
    SendCouponApi couponApi_;
    MemberSalePayFlow flow_;
    int depositLsVersion_ = 0;
    QList<AssistantBalanceStoredItem> memberDepositLs_;
    qint64 selectedDepositId_ = 0;
    bool tiersLoading_ = false;
    double depositPrice_ = 0;
    double depositFrozenPrice_ = 0;
    AssistantBalanceCustomRule customRule_;  // open 0, range 1 to 1, isMatchRule 1 until loaded
    int rewardVersion_ = 0;
    QList<DepositRewardInfo> depositRewardLs_;
    qint64 customRewardMode_ = 0;
    QList<DepositRewardInfo> customRewardLs_;
    QList<AssistantCouponListItem> customCouponLs_;
    bool customCouponLoading_ = false;
    SupportPaymentMethod supportPayment_;
    qint64 selectedCustomPayType_ = 0;
    bool printDeposit_ = true;
};

// The application's one top-up state, never dropped with a screen.
inline const Provider<MemberDepositNotifier> memberDepositNotifierRiver{
    "member_deposit",
    [](ProviderScope& s) {
        return std::make_shared<MemberDepositNotifier>(memberSaleAppServices(&s), QtTimerSource::shared());
    },
    ProviderLife::process};

}  // namespace kelo
