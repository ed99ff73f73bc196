#include "pages/checkstand/third_party_coupon/redemption_holders.h"

#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/local/check_stand_notifier.h"

#include <QWidget>

namespace kelo {

namespace {

bool confirmedOk(const Result<BaseApiModel>& r) { return r && r->code == 0; }

}  // namespace

Future<bool> CouponVerifyConfig::fetch(const std::optional<QString>& code) {
    if (code) code_ = *code;
    QPointer<CouponVerifyConfig> self(this);
    return CheckstandApi().couponVerifyDetailGet(code_).map(
        [self](const Result<BaseApiModelEx<AssistantMemberCouponVerifyDetailResp>>& r) {
            // An answer without a coupon is no coupon.
            const bool ok = r && r->code == 0 && r->data;
            if (!self) return ok;
            self->stale_ = !ok;
            if (ok) self->state_ = *r->data;
            emit self->changed();
            return ok;
        });
}

Future<bool> CouponVerifyConfig::confirmVerify() {
    return CheckstandApi().couponConfirmVerify({{QStringLiteral("id"), Json(state_.id)}}).map(&confirmedOk);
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
    return CheckstandApi().verifyDetailGet(code_).map([self](const Result<BaseApiModelEx<CreditShopVerifyDetailResp>>& r) {
        const bool ok = r && r->code == 0 && r->data;
        if (!self) return ok;
        self->stale_ = !ok;
        if (ok) {
            self->state_ = *r->data;
            if (self->scope_)
                self->scope_->read(integralMallGoodsSelectedAttrsProvider)->set(defaultChoices(self->state_));
        }
        emit self->changed();
        return ok;
    });
}

Future<bool> IntegralMallConfig::confirmVerify() {
    const MallChosenValues chosen =
        scope_ ? scope_->read(integralMallGoodsSelectedAttrsProvider)->state() : MallChosenValues{};
    return CheckstandApi().confirmMallVerify(confirmBody(state_, chosen)).map(&confirmedOk);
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
