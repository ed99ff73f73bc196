#include "pages/checkstand/third_party_coupon/redemption_holders.h"

#include "i18n/translations.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "router/navigator.h"

#include <QCoreApplication>
#include <QWidget>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// A redemption whose answer was lost, as its code read back shows it: the
// code still reads (nothing was redeemed: the cashier hears the lost
// answer's text and may confirm again), it is refused (redeemed, here or at
// another terminal: the cashier is told, and the store's words with it), or
// the read failed too (told unknown). Until the code reads again, each
// confirm reads it and sends nothing.
template <typename Detail>
bool redemptionSettled(const ApiOutcome<Detail>& read, const QString& told, bool& unsettled) {
    const auto& tr = t().checkstand.couponVerify.detail;
    Navigator* nav = Global::navigator();
    if (read.taken()) {
        unsettled = false;
        if (nav) nav->showToast(told);
        return false;
    }
    // Redeemed, or not to be read: nothing goes again for the code; each
    // later confirm reads it once more and tells what it shows.
    QString content = tr.confirmUnknown;
    if (const Refusal* refused = read.refusal()) content = tr.confirmUnproven + u'\n' + refused->message;
    if (nav)
        nav->showAlert({.content = content,
                        .height = 236,
                        .hideCancel = true,
                        .titleKey = {u"checkstand.couponVerify.detail.confirmUnknownTitle"_s}});
    return false;
}

}  // namespace

Future<bool> CouponVerifyConfig::fetch(const std::optional<QString>& code) {
    if (code) code_ = *code;
    QPointer<CouponVerifyConfig> self(this);
    return CheckstandApi().couponVerifyDetailGet(code_).map(
        [self](const ApiOutcome<BaseApiModelEx<AssistantMemberCouponVerifyDetailResp>>& r) {
            // An answer without a coupon is no coupon.
            const auto* a = r.taken();
            const bool ok = a && a->data;
            if (!self) return ok;
            self->stale_ = !ok;
            if (ok) self->state_ = *a->data;
            emit self->changed();
            return ok;
        });
}

Future<bool> CouponVerifyConfig::confirmVerify() {
    QPointer<CouponVerifyConfig> self(this);
    auto settle = [self](const QString& told) {
        if (!self) return Future<bool>::ready(false);
        self->lostConfirm_ = told;
        return CheckstandApi().couponVerifyDetailGet(self->code_, false).map(
            [self, told](const ApiOutcome<BaseApiModelEx<AssistantMemberCouponVerifyDetailResp>>& read) {
                bool unsettled = true;
                redemptionSettled(read, told, unsettled);
                if (self && !unsettled) self->lostConfirm_.reset();
                return false;
            });
    };
    // The last redemption's answer was lost: its code is read before anything goes again.
    if (lostConfirm_) return settle(*lostConfirm_);
    Promise<bool> done;
    CheckstandApi().couponConfirmVerify({{QStringLiteral("id"), Json(state_.id)}}).then(this, [settle, done](const ApiOutcome<BaseApiModel>& r) {
        if (r.taken() || r.refusal()) return done.resolve(r.taken() != nullptr);
        settle(r.unknown()->told).then(QCoreApplication::instance(), [done](bool ok) { done.resolve(ok); });
    });
    return done.future();
}

MallChosenValues IntegralMallConfig::defaultChoices(const CreditShopVerifyDetailResp& order) {
    MallChosenValues out;
    for (const CreditShopVerifyDetailGoodsExtraList& group : order.goods.attributeList) {
        std::optional<CreditShopVerifyDetailGoodsExtraStruct> pick;
        if (group.defaultId == 0 || group.defaultId == -1) {
            if (!group.values.isEmpty()) pick = group.values.first();
        } else {
            for (const auto& v : group.values)
                if (v.id == group.defaultId) pick = v;
        }
        out << pick;
    }
    return out;
}

Json::Object IntegralMallConfig::confirmBody(const CreditShopVerifyDetailResp& order, const MallChosenValues& chosen) {
    Json attrs = Json::array();
    for (const auto& value : chosen)
        if (value) attrs.append(CreditShopConfirmVerifyGoodsExtra(*value).toJson());
    const Json goods = Json::object({{QStringLiteral("attrStruct"), attrs},
                                     {QStringLiteral("goodsId"), Json(order.goods.id)},
                                     {QStringLiteral("goodsType"), Json(qint64(0))},
                                     {QStringLiteral("num"), Json(qint64(1))},
                                     {QStringLiteral("specId"), Json(order.goods.specId)}});
    Json list = Json::array();
    list.append(goods);
    return {{QStringLiteral("creditShopOrderId"), Json(order.id)}, {QStringLiteral("goods"), list}};
}

Future<bool> IntegralMallConfig::fetch(const std::optional<QString>& code) {
    if (code) code_ = *code;
    QPointer<IntegralMallConfig> self(this);
    return CheckstandApi().verifyDetailGet(code_).map([self](const ApiOutcome<BaseApiModelEx<CreditShopVerifyDetailResp>>& r) {
        const auto* a = r.taken();
        const bool ok = a && a->data;
        if (!self) return ok;
        self->stale_ = !ok;
        if (ok) {
            self->state_ = *a->data;
            if (self->scope_)
                self->scope_->read(integralMallGoodsSelectedAttrsProvider)->set(defaultChoices(self->state_));
        }
        emit self->changed();
        return ok;
    });
}

Future<bool> IntegralMallConfig::confirmVerify() {
    QPointer<IntegralMallConfig> self(this);
    auto settle = [self](const QString& told) {
        if (!self) return Future<bool>::ready(false);
        self->lostConfirm_ = told;
        return CheckstandApi().verifyDetailGet(self->code_, false).map(
            [self, told](const ApiOutcome<BaseApiModelEx<CreditShopVerifyDetailResp>>& read) {
                bool unsettled = true;
                redemptionSettled(read, told, unsettled);
                if (self && !unsettled) self->lostConfirm_.reset();
                return false;
            });
    };
    // The last redemption's answer was lost: its code is read before anything goes again.
    if (lostConfirm_) return settle(*lostConfirm_);
    const MallChosenValues chosen =
        scope_ ? scope_->read(integralMallGoodsSelectedAttrsProvider)->state() : MallChosenValues{};
    Promise<bool> done;
    CheckstandApi().confirmMallVerify(confirmBody(state_, chosen)).then(this, [settle, done](const ApiOutcome<BaseApiModel>& r) {
        if (r.taken() || r.refusal()) return done.resolve(r.taken() != nullptr);
        settle(r.unknown()->told).then(QCoreApplication::instance(), [done](bool ok) { done.resolve(ok); });
    });
    return done.future();
}

void redemptionPanelGoBack(QWidget* from, const ProviderBase& holder) {
    ProviderScope* scope = ProviderScope::of(from);
    if (!scope) scope = ProviderScope::root();
    if (!scope) return;
    if (CheckStandNotifier* sale = scope->read(checkStandNotifierRiver)) sale->setGoodsPanelKey(QStringLiteral("goodsList"));
    scope->invalidate(holder);
}

}  // namespace kelo

#include "moc_redemption_holders.cpp"
