#include "pages/desk/desk_detail/desk_detail_repository.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/desk_detail/desk_detail_hooks.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/settlement/flow/timer_source.h"
#include "router/navigator.h"

namespace kelo {

namespace {

// The desk item the sale serves after a load of its order.
AssistantDeskItem deskItemOf(const DeskOrderDetail& d) {
    AssistantDeskItem item;
    item.deskOrderId = d.deskOrderId;
    item.diningNum = d.diningNum;
    item.floorName = d.areaInfo.floorName;
    item.holdNum = d.deskInfo.holdNum;
    item.id = d.deskInfo.id;
    item.price = d.payPrice;
    item.name = d.areaInfo.name;
    item.orderGoodsNum = d.orderGoodsNum;
    item.refundGoodsNum = d.refundGoodsNum;
    item.state = d.state;
    item.title = d.deskInfo.name;
    return item;
}

}  // namespace

DeskDetailRepository::DeskDetailRepository(ProviderScope& scope) : scope_(scope) {}

Future<bool> DeskDetailRepository::fetch(FetchArgs args) {
    DeskServiceFeeEnv* env = scope_.read(deskServiceFeeEnvProvider);
    if (!env || loading_) return Future<bool>::ready(false);
    const qint64 deskId = env->deskInService ? env->deskInService().id : 0;
    if (deskId < 1) return Future<bool>::ready(false);
    if (!args.notClearMember)
        if (CheckStandNotifier* sale = scope_.read(checkStandNotifierRiver)) (void)sale->memberClear();
    loading_ = true;
    Promise<bool> done;
    QPointer<ProviderScope> scopeRef(&scope_);
    env->api().deskOrderDetail(deskId).then(this, [this, args, done, scopeRef](const Result<BaseApiModelEx<DeskOrderDetail>>& r) {
        loading_ = false;
        if (!r || r->code != 0 || !r->data) {
            done.resolve(false);
            return;
        }
        // The sale serves the desk as loaded before the watchers of the order rebuild.
        if (scopeRef)
            if (CheckStandNotifier* sale = scopeRef->peek(checkStandNotifierRiver)) sale->deskInService = deskItemOf(*r->data);
        setState(*r->data);
        // The order's member is the sale's: a new one is looked up, none clears it.
        if (CheckStandNotifier* sale = scopeRef ? scopeRef->peek(checkStandNotifierRiver) : nullptr) {
            const qint64 memberId = state().memberId;
            if (memberId >= 1 && memberId != sale->selectedMemberInfo.id)
                (void)sale->memberSearch(std::nullopt, std::nullopt, memberId);
            else if (memberId == 0)
                sale->handleSelectedMemberInfoClear(true);
        }
        if (args.fetchServiceFee && state().servicePrice > 0) {
            TimerSource& clock = timers ? *timers : QtTimerSource::shared();
            clock.singleShot(kServiceFeeDelayMs, this, [scopeRef] {
                if (!scopeRef) return;
                if (DeskServiceFeeInfoRp* info = scopeRef->read(deskServiceFeeInfoRpProvider))
                    (void)info->fetch({.situation = service_fee_situation::deskDetail});
            });
        }
        done.resolve(true);
    });
    return done.future();
}

void DeskDetailRepository::deskOrderAddingStateCancel() { deskOrderAdding = false; }

void DeskDetailRepository::deskOrderAddRelease(bool accepted) {
    // The overlay stays a moment, so a second tap meets the busy flag.
    TimerSource& clock = timers ? *timers : QtTimerSource::shared();
    clock.singleShot(accepted ? kAddAcceptedHoldMs : kAddRefusedHoldMs, this, [this] {
        deskOrderAdding = false;
        if (Navigator* nav = Global::navigator()) nav->hideLoading();
    });
}

Future<bool> DeskDetailRepository::deskOrderAdd(qint64 memberId, const QList<AssistantAddDeskOrderGoodsRemark>& goodsRemarks) {
    if (deskOrderAdding) return Future<bool>::ready(false);
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
    deskOrderAdding = true;
    Promise<bool> done;
    if (state().state != 4) {
        deskOrderSend(memberId, goodsRemarks, done);
        return done.future();
    }
    // A paid desk waiting to be cleared is cleared and opened again for this order;
    // a refused clear goes unnoticed, the opening decides.
    DeskDetailHooks* hooks = scope_.read(deskDetailHooksProvider);
    DeskServiceFeeEnv* env = scope_.read(deskServiceFeeEnvProvider);
    const qint64 deskId = env && env->deskInService ? env->deskInService().id : 0;
    const DeskOrderDetail held = state();
    QPointer<DeskDetailRepository> self(this);
    hooks->mark(QStringLiteral("selfDeskClear"));
    DeskConsoleApi().deskClose(deskId, t().desk.detail.clearReason.afterCheckout).then(this, [=](const Result<BaseApiModel>&) {
        if (!self) return done.resolve(false);
        DeskDetailHooks* h = self->scope_.read(deskDetailHooksProvider);
        h->mark(QStringLiteral("selfOpenDesk"));
        h->deskOpen(held.diningNum, deskId, held.remark.value_or(QString())).then(self, [=](bool opened) {
            if (!self) return done.resolve(false);
            if (!opened) {
                self->deskOrderAdding = false;
                if (Navigator* nav = Global::navigator()) nav->hideLoading();
                return done.resolve(false);
            }
            self->deskAndMemberLink(memberId).then(self, [=](bool) {
                if (!self) return done.resolve(false);
                self->deskOrderSend(memberId, goodsRemarks, done);
            });
        });
    });
    return done.future();
}

void DeskDetailRepository::deskOrderSend(qint64 memberId, const QList<AssistantAddDeskOrderGoodsRemark>& goodsRemarks,
                                         Promise<bool> done) {
    (void)memberId;
    QPointer<CheckStandNotifier> sale = scope_.read(checkStandNotifierRiver);
    QPointer<KeloMenuDatabase> menu = scope_.read(keloMenuDatabaseProvider);
    DeskServiceFeeEnv* env = scope_.read(deskServiceFeeEnvProvider);
    DeskDetailHooks* hooks = scope_.read(deskDetailHooksProvider);
    DeskOrderAddReq req;
    req.deskId = env && env->deskInService ? env->deskInService().id : 0;
    if (!goodsRemarks.isEmpty()) req.orderGoodsRemark = goodsRemarks;
    req.remark = orderRemark;
    if (hooks->cashierEquipmentId) req.cashierEquipmentId = hooks->cashierEquipmentId();
    QList<AssistantSubmitOrderGoodsPrinter> printers;
    QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituan;
    if (menu) {
        for (const GoodsCartStruct& line : menu->cartInfo().list) {
            const Json::Object params = line.reqParams.value_or(Json::Object{});
            const qint64 printerId = Json(params)[u"printerId"].toInt();
            if (printerId > 0) printers.append({printerId, Json(params)[u"goodsId"].toInt()});
        }
        // One entry per unit a Meituan coupon covers.
        for (const auto& [key, c] : menu->meituanVerifyGoodsMap)
            for (qint64 i = 0; i < c.goodsNum.value_or(0); ++i) meituan.append(c);
        if (!menu->tiktokVerifyGoodsMap.empty()) {
            QList<TiktokVerifySelectedCoupon> douyin;
            for (const auto& [key, c] : menu->tiktokVerifyGoodsMap) douyin.append(c);
            req.saleDouyinVerifySelectedCoupon = douyin;
        }
        if (menu->cashierDiscountJoinOrder.cashierDiscountId >= 0) req.cashierDiscountJoinOrder = menu->cashierDiscountJoinOrder;
        if (!menu->cashierDiscountJoinGoods.empty()) {
            QList<AssistantCashierDiscountJoinGoods> items;
            for (const auto& [key, d] : menu->cashierDiscountJoinGoods) items.append(d);
            req.cashierDiscountJoinGoods = items;
        }
    }
    req.goodsPrinter = printers;
    req.saleMeituanVerifySelectedCoupon = meituan;
    hooks->mark(QStringLiteral("selfAddDish"));
    QPointer<DeskDetailRepository> self(this);
    DeskConsoleApi().deskOrderAdd(req).then(this, [self, sale, menu, done](const Result<BaseApiModel>& r) {
        const bool ok = r && r->code == 0;
        if (!self) return done.resolve(ok);
        if (!ok) {
            if (sale && sale->selectedMemberInfo.id < 1)
                (void)sale->cartGoodsEmpty({.notRemoveLocal = true, .removeOnline = true});
        } else {
            if (sale) {
                (void)sale->cartGoodsEmpty({.removeOnline = true});
                sale->setGoodsPanelKey(QStringLiteral("goodsList"));
            }
            if (menu) {
                menu->tiktokVerifyGoodsMap.clear();
                menu->meituanVerifyGoodsMap.clear();
                AssistantCashierDiscountJoinOrder none;
                none.name = QString();
                none.color = QString();
                none.cashierDiscountId = -1;
                menu->cashierDiscountJoinOrder = none;
                menu->cashierDiscountJoinGoods.clear();
            }
            (void)self->fetch();
            if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pop();
            self->orderRemark.clear();
        }
        done.resolve(ok);
        self->deskOrderAddRelease(ok);
    });
}

Future<bool> DeskDetailRepository::diningNumChange(qint64 diningNum) {
    if (diningNum < 1) return Future<bool>::ready(false);
    DeskServiceFeeEnv* env = scope_.read(deskServiceFeeEnvProvider);
    const qint64 deskId = env && env->deskInService ? env->deskInService().id : 0;
    Promise<bool> done;
    QPointer<DeskDetailRepository> self(this);
    DeskConsoleApi().deskDiningNumEdit(deskId, diningNum).then(this, [self, done](const Result<BaseApiModel>& r) {
        if (!self || !r || r->code != 0) return done.resolve(false);
        self->fetch().then(self.data(), [done](bool) { done.resolve(true); });
    });
    return done.future();
}

Future<bool> DeskDetailRepository::deskAndMemberLink(qint64 memberId) {
    DeskServiceFeeEnv* env = scope_.read(deskServiceFeeEnvProvider);
    const qint64 deskId = env && env->deskInService ? env->deskInService().id : 0;
    scope_.read(deskDetailHooksProvider)->mark(QStringLiteral("selfMemberLink"));
    QPointer<ProviderScope> scopeRef(&scope_);
    QPointer<DeskDetailRepository> self(this);
    return DeskConsoleApi().deskLinkMember(deskId, memberId).map([self, scopeRef, memberId](const Result<BaseApiModel>& r) {
        const bool ok = r && r->code == 0;
        if (!ok || !self || !scopeRef) return ok;
        (void)self->fetch({.notClearMember = memberId != 0});
        if (DeskOrderCartLsRepo* cart = scopeRef->read(deskOrderCartLsRepoProvider)) {
            cart->cartListReq.memberId = memberId;
            (void)cart->fetch();
        }
        if (memberId == 0)
            if (CheckStandNotifier* sale = scopeRef->read(checkStandNotifierRiver)) sale->handleSelectedMemberInfoClear(true);
        return ok;
    });
}

}  // namespace kelo
