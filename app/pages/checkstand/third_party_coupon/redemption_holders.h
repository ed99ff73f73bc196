#pragma once
// The state behind the menu's two redemption panels: the member coupon and
// the points-mall order that a redemption code loaded, and the option values
// chosen for the points-mall goods. The redemption flow fetches by code and
// turns the left panel only when the fetch succeeded; the panel fetches once
// more when it opens and sends the confirmation. Leaving a panel
// (`redemptionPanelGoBack`) shows the goods list and drops the holder, so the
// next code starts from an empty one.
//
//   auto* coupon = scope->read(couponVerifyConfigProvider);
//   coupon->fetch(u"0012"_s).then(this, [=](bool ok) { if (ok) sale->setGoodsPanelKey(u"couponVerifyDetail"_s); });
#include "pages/checkstand/models/redemption_models.h"
#include "request/api_outcome.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace kelo {

class CouponVerifyConfig : public Notifier {
    Q_OBJECT
public:
    // With a code, keeps it first; then loads the coupon of the kept code.
    // True when the back-end gave one (it then replaces the held one).
    Future<bool> fetch(const std::optional<QString>& code = std::nullopt);
    // Redeems the held coupon {"id"}; true on the back-end's code 0. One
    // whose answer was lost is settled by the code read back (its detail
    // still reads: not redeemed; refused: redeemed, here or elsewhere, told
    // so), and until that read has answered each confirm reads, not sends.
    Future<bool> confirmVerify();

    const QString& code() const { return code_; }
    const AssistantMemberCouponVerifyDetailResp& state() const { return state_; }
    // The last fetch failed: what is held is the coupon as fetched before.
    bool stale() const { return stale_; }

private:
    QString code_;
    AssistantMemberCouponVerifyDetailResp state_;
    bool stale_ = false;
    // A confirm whose answer was lost, with the client's text of it.
    std::optional<QString> lostConfirm_;
};

// The chosen value of each option group, at the group's place; a group
// without a choice holds nothing.
using MallChosenValues = QList<std::optional<CreditShopVerifyDetailGoodsExtraStruct>>;

class IntegralMallGoodsSelectedAttrs : public StateNotifier<MallChosenValues> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
    void set(const MallChosenValues& values) { setState(values); }
};

class IntegralMallConfig : public Notifier {
    Q_OBJECT
public:
    explicit IntegralMallConfig(ProviderScope& scope) : scope_(&scope) {}

    // As CouponVerifyConfig::fetch; a success also resets the chosen values
    // to the groups' defaults.
    Future<bool> fetch(const std::optional<QString>& code = std::nullopt);
    // Redeems the held order with the values chosen now; true on code 0. A
    // lost answer is settled as CouponVerifyConfig's is.
    Future<bool> confirmVerify();

    const QString& code() const { return code_; }
    const CreditShopVerifyDetailResp& state() const { return state_; }
    bool stale() const { return stale_; }

    // One value per group: its first for defaultId 0 or -1, else the value
    // of that id (nothing when the group has no such value).
    static MallChosenValues defaultChoices(const CreditShopVerifyDetailResp& order);
    // The confirmation body: {"creditShopOrderId", "goods": [{"attrStruct",
    // "goodsId", "goodsType": 0, "num": 1, "specId"}]}.
    static Json::Object confirmBody(const CreditShopVerifyDetailResp& order, const MallChosenValues& chosen);

private:
    QPointer<ProviderScope> scope_;
    QString code_;
    CreditShopVerifyDetailResp state_;
    bool stale_ = false;
    std::optional<QString> lostConfirm_;
};

inline const Provider<CouponVerifyConfig> couponVerifyConfigProvider{
    "couponVerifyConfig", [](ProviderScope&) { return std::make_shared<CouponVerifyConfig>(); }};
inline const Provider<IntegralMallConfig> integralMallConfigProvider{
    "integralMallConfig", [](ProviderScope& s) { return std::make_shared<IntegralMallConfig>(s); }};
inline const Provider<IntegralMallGoodsSelectedAttrs> integralMallGoodsSelectedAttrsProvider{
    "integralMallGoodsSelectedAttrs", [](ProviderScope&) { return std::make_shared<IntegralMallGoodsSelectedAttrs>(); }};

// Back to the goods list from a redemption panel: the left-panel key
// "goodsList", and the panel's holder dropped.
void redemptionPanelGoBack(QWidget* from, const ProviderBase& holder);

}  // namespace kelo
