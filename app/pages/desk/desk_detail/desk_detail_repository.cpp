#include "pages/desk/desk_detail/desk_detail_repository.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/desk_detail/desk_detail_hooks.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/desk_order_spread.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/settlement/flow/timer_source.h"
#include "router/navigator.h"

#include <QHash>
#include <QSet>

namespace kelo {

namespace {

// The desk in service after a load: the order's table without its merge marks.
AssistantDeskItem deskItemOf(const DeskOrderDetail& d) {
    AssistantDeskItem item = d.toDeskItem();
    item.isMerge.reset();
    item.mergeDeskAimOrderId.reset();
    return item;
}

}  // namespace

DeskDetailRepository::DeskDetailRepository(ProviderScope& scope) : scope_(scope) {}

Future<bool> DeskDetailRepository::fetch(FetchArgs args) {
    if (deskId < 1) return Future<bool>::ready(false);
    if (loading_) {
        // The running load may have been answered before the change that asks
        // for this one: one more load follows it, whoever else asks meanwhile.
        if (!trailing_) {
            trailing_ = Trailing{args, Promise<bool>()};
        } else {
            trailing_->args.fetchServiceFee = trailing_->args.fetchServiceFee || args.fetchServiceFee;
            trailing_->args.notClearMember = trailing_->args.notClearMember && args.notClearMember;
        }
        return trailing_->done.future();
    }
    Promise<bool> done;
    load(args, done);
    return done.future();
}

void DeskDetailRepository::runTrailing() {
    if (!trailing_ || loading_) return;
    Trailing next = std::move(*trailing_);
    trailing_.reset();
    if (deskId < 1)
        next.done.resolve(false);
    else
        load(next.args, next.done);
}

void DeskDetailRepository::load(FetchArgs args, Promise<bool> done) {
    if (!args.notClearMember)
        if (CheckStandNotifier* sale = scope_.read(checkStandNotifierRiver)) sale->handleSelectedMemberInfoClear(true);
    loading_ = true;
    reading_ = true;
    QPointer<ProviderScope> scopeRef(&scope_);
    QPointer<DeskDetailRepository> self(this);
    DeskServiceFeeEnv* env = scope_.read(deskServiceFeeEnvProvider);
    const DeskConsoleApi api = env ? env->api() : DeskConsoleApi();
    api.deskOrderDetail(deskId).then(this, [this, args, done, scopeRef](const Result<BaseApiModelEx<DeskOrderDetail>>& r) {
        loading_ = false;
        reading_ = false;
        const bool ok = r && r->code == 0 && r->data;
        // A load that fails leaves no order held: nothing may be done to the
        // order of a table read before (a deposit, a payment) as if it were this one.
        if (!ok) setState(DeskOrderDetail::empty());
        if (ok) {
            DeskOrderDetail detail = *r->data;
            spreadDeskOrderDiscounts(detail);
            nextUnNumberedNo = nextUnNumberedNoOf(detail);
            setState(std::move(detail));
            // The desk in service follows the order as loaded.
            if (scopeRef)
                if (DeskInService* served = scopeRef->read(deskInServiceProvider)) served->set(deskItemOf(state()));
            // The order's member is the sale's: another one is looked up, none clears it.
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
                    // Only while the table's screen is in front: the menu or the
                    // settlement opened over it prices the same fee holder from
                    // its own cart, and a read for the table's order would turn
                    // the holder to the order's lines (none yet at a new table).
                    if (Navigator* nav = Global::navigator();
                        nav && nav->currentRoute() != QLatin1StringView(kDeskDetailRoute))
                        return;
                    if (DeskServiceFeeInfoRp* info = scopeRef->read(deskServiceFeeInfoRpProvider))
                        (void)info->fetch({.situation = service_fee_situation::deskDetail});
                });
            }
        }
        done.resolve(ok);
        runTrailing();
        runWaiting();
    });
}

Future<bool> DeskDetailRepository::afterLoad(std::function<Future<bool>()> operation) {
    // Only a load is waited for: another operation still refuses it, and a
    // second tap while one waits is the same tap again.
    if (!reading_) return operation();
    if (waiting_) return Future<bool>::ready(false);
    waiting_ = Waiting{deskId, state().deskOrderId, state().state, std::move(operation), Promise<bool>()};
    return waiting_->done.future();
}

void DeskDetailRepository::runWaiting() {
    // A load asked for meanwhile (a pushed change) is waited for too.
    if (!waiting_ || loading_) return;
    Waiting next = std::move(*waiting_);
    waiting_.reset();
    // The tap was meant for the order as the cashier saw it: one the load
    // found changed (billed from another terminal, moved, unreadable) is
    // left as it is, and its screen now shows what may be done.
    if (deskId != next.deskId || state().deskOrderId != next.deskOrderId || state().state != next.state)
        return next.done.resolve(false);
    next.run().then(this, [done = next.done](bool ok) { done.resolve(ok); });
}

void DeskDetailRepository::toast(const QString& text) const {
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}

Future<bool> DeskDetailRepository::guarded(const QString& mark, std::function<Future<Result<BaseApiModel>>()> send,
                                           std::function<void()> after) {
    if (loading_) return Future<bool>::ready(false);
    if (!mark.isEmpty()) scope_.read(deskDetailHooksProvider)->mark(mark);
    loading_ = true;
    QPointer<DeskDetailRepository> self(this);
    return send().map([self, after](const Result<BaseApiModel>& r) {
        const bool ok = r && r->code == 0;
        if (!self) return ok;
        self->loading_ = false;
        if (ok && after) after();
        // A load asked for while the operation ran (a pushed change of the
        // table) runs now, whatever the answer: else it waited for a load
        // that no one started, and the change stayed unseen.
        self->runTrailing();
        return ok;
    });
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
    DeskInService* served = scope_.read(deskInServiceProvider);
    const qint64 servedId = served ? served->state().id : 0;
    const DeskOrderDetail held = state();
    QPointer<DeskDetailRepository> self(this);
    hooks->mark(QStringLiteral("selfDeskClear"));
    DeskConsoleApi().deskClose(deskId, t().desk.detail.clearReason.afterCheckout).then(this, [=](const Result<BaseApiModel>&) {
        if (!self) return done.resolve(false);
        DeskDetailHooks* h = self->scope_.read(deskDetailHooksProvider);
        h->mark(QStringLiteral("selfOpenDesk"));
        h->deskOpen(held.diningNum, servedId, held.remark.value_or(QString())).then(self, [=](bool opened) {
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
    QPointer<KeloMenuDatabase> menu = scope_.read(keloMenuDatabaseProvider);
    DeskDetailHooks* hooks = scope_.read(deskDetailHooksProvider);
    DeskOrderAddReq req;
    req.deskId = deskId;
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
    // This round's lines and the batches the order held before, for a send
    // whose answer is lost.
    SentDishes sent{.deskId = deskId, .units = menu ? bagUnits(menu->cartInfo().list) : QHash<QString, double>{}};
    for (const AssistantAddGoodsOrder& batch : state().addGoodsOrder) sent.batchesBefore.insert(batch.id);
    unknownAdd_.reset();
    QPointer<DeskDetailRepository> self(this);
    DeskConsoleApi().deskOrderAdd(req).then(this, [self, done, sent](const Result<BaseApiModel>& r) {
        if (!self) return done.resolve(r && r->code == 0);
        if (r) return self->deskOrderAnswered(r->code == 0, done);
        // No answer came (a dropped connection, a gateway's page): the store
        // may have taken the dishes all the same, and a second send would have
        // the kitchen cook them twice. The table's order says so.
        DeskConsoleApi()
            .deskOrderDetail(sent.deskId)
            .then(self.data(), [self, done, sent](const Result<BaseApiModelEx<DeskOrderDetail>>& d) {
                if (!self) return done.resolve(false);
                if (d && d->code == 0 && d->data) return self->deskOrderAnswered(landedIn(*d->data, sent), done);
                // Nor could the order be read: taken as refused, the bag's dishes
                // would go again. Nothing moves until a read tells.
                self->unknownAdd_ = sent;
                self->tellAdd(QStringLiteral("desk.detail.feedback.addUnknownTitle"),
                              QStringLiteral("desk.detail.feedback.addUnknown"));
                done.resolve(false);
                self->deskOrderAddRelease(false);
            });
    });
}

QHash<QString, double> DeskDetailRepository::bagUnits(const QList<GoodsCartStruct>& lines) {
    QHash<QString, double> units;
    for (const GoodsCartStruct& line : lines)
        if (!line.md5.isEmpty()) units[line.md5] += line.goodsType == 2 ? 1.0 : double(line.number);
    return units;
}

bool DeskDetailRepository::landedIn(const DeskOrderDetail& detail, const SentDishes& sent) {
    if (sent.units.isEmpty()) return false;
    for (const AssistantAddGoodsOrder& batch : detail.addGoodsOrder) {
        if (sent.batchesBefore.contains(batch.id)) continue;
        QHash<QString, double> held;
        for (const AssistantAddGoodsItem& dish : batch.addGoods)
            held[dish.md5] += dish.goodsType == 2 ? 1.0 : double(dish.num);
        bool all = true;
        for (auto it = sent.units.cbegin(); it != sent.units.cend(); ++it)
            all = all && held.value(it.key()) >= it.value();
        if (all) return true;
    }
    return false;
}

void DeskDetailRepository::tellAdd(const QString& titleKey, const QString& contentKey) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    nav->hideLoading();
    // Tall enough for the English words of either notice.
    nav->showAlert({.height = 236, .hideCancel = true, .titleKey = {titleKey}, .contentKey = {contentKey}});
}

bool DeskDetailRepository::deskOrderAddUnknown() const { return unknownAdd_ && unknownAdd_->deskId == deskId; }

Future<DeskDetailRepository::AddOutcome> DeskDetailRepository::deskOrderAddSettle() {
    if (!deskOrderAddUnknown()) {
        unknownAdd_.reset();
        return Future<AddOutcome>::ready(AddOutcome::notTaken);
    }
    if (deskOrderAdding) return Future<AddOutcome>::ready(AddOutcome::unknown);
    deskOrderAdding = true;
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
    const SentDishes sent = *unknownAdd_;
    Promise<AddOutcome> out;
    QPointer<DeskDetailRepository> self(this);
    DeskConsoleApi()
        .deskOrderDetail(sent.deskId)
        .then(this, [self, sent, out](const Result<BaseApiModelEx<DeskOrderDetail>>& d) {
            if (!self) return out.resolve(AddOutcome::unknown);
            if (!d || d->code != 0 || !d->data) {
                self->tellAdd(QStringLiteral("desk.detail.feedback.addUnknownTitle"),
                              QStringLiteral("desk.detail.feedback.addUnknown"));
                self->deskOrderAddRelease(false);
                return out.resolve(AddOutcome::unknown);
            }
            self->unknownAdd_.reset();
            Navigator* nav = Global::navigator();
            if (!landedIn(*d->data, sent)) {
                self->deskOrderAdding = false;
                if (nav) nav->hideLoading();
                return out.resolve(AddOutcome::notTaken);
            }
            KeloMenuDatabase* menu = self->scope_.read(keloMenuDatabaseProvider);
            if (menu && bagUnits(menu->cartInfo().list) == sent.units) {
                if (nav) nav->showToast(t().desk.detail.feedback.addFoundTaken);
                self->deskOrderAnswered(true, Promise<bool>());
                return out.resolve(AddOutcome::taken);
            }
            // The cashier changed the bag since: what was sent is in the kitchen;
            // the bag stays, for the cashier to take those dishes out of it.
            if (CheckStandNotifier* sale = self->scope_.read(checkStandNotifierRiver))
                (void)sale->cartGoodsEmpty(
                    {.notRemoveLocal = true, .removeOnline = true, .ownTableLinesOnly = true, .tableCartSent = true});
            (void)self->fetch();
            self->tellAdd(QString(), QStringLiteral("desk.detail.feedback.addFoundTakenBagChanged"));
            self->deskOrderAddRelease(true);
            out.resolve(AddOutcome::taken);
        });
    return out.future();
}

void DeskDetailRepository::deskOrderAnswered(bool ok, Promise<bool> done) {
    CheckStandNotifier* sale = scope_.read(checkStandNotifierRiver);
    KeloMenuDatabase* menu = scope_.read(keloMenuDatabaseProvider);
    // The table's server cart is shared with the other terminals serving
    // it: only this terminal's lines go, never what another one added.
    if (!ok) {
        if (sale && sale->selectedMemberInfo.id < 1)
            (void)sale->cartGoodsEmpty({.notRemoveLocal = true, .removeOnline = true, .ownTableLinesOnly = true});
    } else {
        if (sale) {
            // The table's cart went into the batch; what another terminal adds now stays.
            (void)sale->cartGoodsEmpty({.removeOnline = true, .ownTableLinesOnly = true, .tableCartSent = true});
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
        (void)fetch();
        if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pop();
        orderRemark.clear();
    }
    done.resolve(ok);
    deskOrderAddRelease(ok);
}

Future<bool> DeskDetailRepository::diningNumChange(qint64 diningNum) {
    if (diningNum < 1) return Future<bool>::ready(false);
    Promise<bool> done;
    QPointer<DeskDetailRepository> self(this);
    DeskConsoleApi().deskDiningNumEdit(deskId, diningNum).then(this, [self, done](const Result<BaseApiModel>& r) {
        if (!self || !r || r->code != 0) return done.resolve(false);
        self->fetch().then(self.data(), [done](bool) { done.resolve(true); });
    });
    return done.future();
}

Future<bool> DeskDetailRepository::deskAndMemberLink(qint64 memberId) {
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

Future<bool> DeskDetailRepository::openDeskRemarkChange(const QString& note) {
    Promise<bool> done;
    QPointer<DeskDetailRepository> self(this);
    DeskConsoleApi().openDeskRemarkEdit(deskId, note).then(this, [self, done](const Result<BaseApiModel>& r) {
        if (!self || !r || r->code != 0) return done.resolve(false);
        self->fetch().then(self.data(), [done](bool) { done.resolve(true); });
    });
    return done.future();
}

Future<bool> DeskDetailRepository::deskClose(const QString& reason, std::optional<bool> print,
                                             std::optional<qint64> refundType) {
    scope_.read(deskDetailHooksProvider)->mark(QStringLiteral("selfDeskClear"));
    const qint64 closing = deskId;
    // No table is held while the clear is answered: a pushed reload finds none.
    deskId = 0;
    QPointer<DeskDetailRepository> self(this);
    QPointer<ProviderScope> scopeRef(&scope_);
    return DeskConsoleApi().deskClose(closing, reason, print, refundType).map([self, scopeRef](const Result<BaseApiModel>& r) {
        const bool ok = r && r->code == 0;
        if (!self || !scopeRef) return ok;
        DeskInService* served = scopeRef->read(deskInServiceProvider);
        if (!ok) {
            self->deskId = served ? served->state().id : 0;
            return ok;
        }
        if (served) served->reset();
        self->unknownAdd_.reset();
        self->depositUnknown.reset();
        // The cleared table's order is held no more.
        self->setState(DeskOrderDetail::empty());
        TimerSource& clock = self->timers ? *self->timers : QtTimerSource::shared();
        clock.singleShot(kPanelReloadDelayMs, self.data(), [scopeRef] {
            DeskDetailHooks* hooks = scopeRef ? scopeRef->read(deskDetailHooksProvider) : nullptr;
            if (hooks && hooks->reloadDeskPanel) hooks->reloadDeskPanel();
        });
        return ok;
    });
}

Future<bool> DeskDetailRepository::deskTransform(bool print, const AssistantDeskItem& target) {
    const qint64 orderId = state().deskOrderId;
    const qint64 targetId = target.id;
    QPointer<DeskDetailRepository> self(this);
    // Unmarked: the move dialog marks the move before it asks for it.
    return guarded(
        QString(), [=] { return DeskConsoleApi().deskTransform(targetId, orderId, print); },
        [self, targetId] {
            self->deskId = targetId;
            (void)self->fetch({.fetchServiceFee = true});
        });
}

Future<bool> DeskDetailRepository::deskMerge(const AssistantDeskItem& target) {
    if (loading_) return Future<bool>::ready(false);
    const qint64 from = deskId;
    const qint64 targetId = target.id;
    Promise<bool> done;
    QPointer<DeskDetailRepository> self(this);
    // The merge is answered once the merged order is read, so the page shows
    // it. The holder follows the order before a load asked for meanwhile runs.
    guarded(
        QString(), [=] { return DeskConsoleApi().deskMerge(targetId, from); },
        [self, targetId] { self->deskId = targetId; })
        .then(this, [self, done](bool ok) {
            if (!ok || !self) return done.resolve(ok);
            self->fetch({.fetchServiceFee = true}).then(self.data(), [done](bool) { done.resolve(true); });
        });
    return done.future();
}

Future<bool> DeskDetailRepository::dishTransform(qint64 dishId, const QList<qint64>& ids, qint64 targetDeskId) {
    DeskOrderDishTransformReq req;
    req.deskId = targetDeskId;
    req.deskOrderId = state().deskOrderId;
    req.dishId = dishId;
    req.ids = ids;
    QPointer<DeskDetailRepository> self(this);
    return DeskConsoleApi().deskOrderDishTransform(req).map([self](const Result<BaseApiModel>& r) {
        const bool ok = r && r->code == 0;
        if (ok && self) (void)self->fetch();
        return ok;
    });
}

Future<bool> DeskDetailRepository::goodsRefund(const DeskGoodsRefundReq& req) {
    QPointer<DeskDetailRepository> self(this);
    return guarded(
        QString(), [req] { return DeskConsoleApi().deskGoodsRefund(req); },
        [self] { (void)self->fetch(); });
}

Future<bool> DeskDetailRepository::deskOrderPrint(qint64 kitchenPrint, qint64 kitchenAllPrint) {
    if (loading_) return Future<bool>::ready(false);
    if (kitchenPrint == 0 && kitchenAllPrint == 0) {
        toast(t().desk.detail.feedback.selectPrintType);
        return Future<bool>::ready(false);
    }
    DeskDetailHooks* hooks = scope_.read(deskDetailHooksProvider);
    const QString equipment = hooks->cashierEquipmentId ? hooks->cashierEquipmentId() : QString();
    const qint64 orderId = state().deskOrderId;
    QPointer<DeskDetailRepository> self(this);
    return guarded(
        QString(), [=] { return DeskConsoleApi().deskOrderPrint(equipment, orderId, kitchenAllPrint, kitchenPrint); },
        [self] { self->toast(t().desk.detail.printing.sentToPrinter); });
}

Future<bool> DeskDetailRepository::orderEatInCustomerOrderPrint(qint64 goodsOrderId) {
    DeskDetailHooks* hooks = scope_.read(deskDetailHooksProvider);
    const QString equipment = hooks->cashierEquipmentId ? hooks->cashierEquipmentId() : QString();
    return DeskConsoleApi()
        .orderEatInCustomerOrderPrint(equipment, state().deskOrderId, goodsOrderId)
        .map([](const Result<BaseApiModel>& r) { return r && r->code == 0; });
}

Future<bool> DeskDetailRepository::deskOrderToWillCheck() {
    return afterLoad([this] {
        const qint64 orderId = state().deskOrderId;
        QPointer<DeskDetailRepository> self(this);
        return guarded(
            QStringLiteral("selfWillCheckout"), [orderId] { return DeskConsoleApi().deskWillCheckout(orderId); },
            [self] { (void)self->fetch({.notClearMember = true}); });
    });
}

Future<bool> DeskDetailRepository::deskOrderPayCancel() {
    return afterLoad([this] {
        const qint64 orderId = state().deskOrderId;
        QPointer<DeskDetailRepository> self(this);
        return guarded(
            QStringLiteral("selfWillCheckoutCancel"), [orderId] { return DeskConsoleApi().deskOrderPayCancel(orderId); },
            [self] { (void)self->fetch({.notClearMember = true}); });
    });
}

Future<bool> DeskDetailRepository::cancelRollback() {
    return afterLoad([this] {
        const qint64 orderId = state().deskOrderId;
        QPointer<DeskDetailRepository> self(this);
        return guarded(
            QStringLiteral("selfPayCancel"), [orderId] { return DeskConsoleApi().deskOrderRollback(orderId); },
            [self] { (void)self->fetch(); });
    });
}

}  // namespace kelo

#include "moc_desk_detail_repository.cpp"
