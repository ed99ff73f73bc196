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
#include "pages/desk/texts/desk_i18n.h"
#include "pages/settlement/flow/timer_source.h"
#include "router/navigator.h"
#include "widgets/common/kelo_route_stack.h"

#include <QHash>
#include <QSet>

#include <utility>

namespace kelo {

using namespace Qt::StringLiterals;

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
    QPointer<ProviderScope> scopeRef(&scope_);
    QPointer<DeskDetailRepository> self(this);
    DeskServiceFeeEnv* env = scope_.read(deskServiceFeeEnvProvider);
    const DeskConsoleApi api = env ? env->api() : DeskConsoleApi();
    const qint64 asked = deskId;
    api.deskOrderDetail(deskId).then(this, [this, args, done, scopeRef, asked](const ApiOutcome<BaseApiModelEx<DeskOrderDetail>>& r) {
        loading_ = false;
        const auto* answer = r.taken();
        const bool ok = answer && answer->data;
        // A load that fails keeps this table's order as it was read: a
        // network fault shows no table empty, and its deposit still guards a
        // clear. Another table's order is held no more: nothing may be done
        // to it (a deposit, a payment) as if it were this one.
        if (!ok && state().deskInfo.id != asked) setState(DeskOrderDetail::empty());
        if (ok) {
            readFirst_ = false;
            DeskOrderDetail detail = *answer->data;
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
    });
}

void DeskDetailRepository::toast(const QString& text) const {
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}

Future<bool> DeskDetailRepository::guarded(const QString& mark, std::function<Future<ApiOutcome<BaseApiModel>>()> send,
                                           std::function<void()> after,
                                           std::function<Future<bool>(const Unknown&)> lost) {
    if (loading_) return Future<bool>::ready(false);
    if (!mark.isEmpty()) scope_.read(deskDetailHooksProvider)->mark(mark);
    loading_ = true;
    QPointer<DeskDetailRepository> self(this);
    Promise<bool> done;
    send().then(this, [self, after, lost, done](const ApiOutcome<BaseApiModel>& r) {
        if (!self) return done.resolve(r.taken() != nullptr);
        self->loading_ = false;
        if (r.taken() && after) after();
        // A load asked for while the operation ran (a pushed change of the
        // table) runs now, whatever the answer: else it waited for a load
        // that no one started, and the change stayed unseen.
        self->runTrailing();
        const Unknown* unknown = r.unknown();
        if (!unknown || !lost) return done.resolve(r.taken() != nullptr);
        lost(*unknown).then(self.data(), [done](bool ok) { done.resolve(ok); });
    });
    return done.future();
}

bool DeskDetailRepository::holdsTable() const { return deskId > 0 && state().deskInfo.id == deskId; }

Future<bool> DeskDetailRepository::readIfUnsettled() {
    if (!readFirst_ && holdsTable()) return Future<bool>::ready(true);
    return fetch();
}

template <typename R>
Future<R> DeskDetailRepository::readFirst(std::function<Future<R>()> operation, R refused) {
    if (!readFirst_ && holdsTable()) return operation();
    const qint64 desk = deskId;
    const bool held = holdsTable();
    const qint64 order = state().deskOrderId;
    const qint64 at = state().state;
    Promise<R> done;
    QPointer<DeskDetailRepository> self(this);
    fetch().then(this, [self, operation, refused, done, desk, held, order, at](bool read) {
        if (!self) return done.resolve(refused);
        if (!read) {
            self->tellChange(u"desk.detail.feedback.changeUnread"_s);
            return done.resolve(refused);
        }
        // The tap was meant for the order as the cashier saw it: one not
        // shown then, or found changed, is left as it is, and its screen now
        // shows what may be done (a deposit that guards a clear among it).
        if (!held || self->deskId != desk || self->state().deskOrderId != order || self->state().state != at) {
            self->toast(t().desk.detail.feedback.orderReadAgain);
            return done.resolve(refused);
        }
        operation().then(self.data(), [done](const R& r) { done.resolve(r); });
    });
    return done.future();
}

void DeskDetailRepository::tellChange(const QString& contentKey, QVariantMap args) {
    showDeskOutcomeUnknown(u"desk.detail.feedback.outcomeUnknownTitle"_s, contentKey, std::move(args));
}

Future<bool> DeskDetailRepository::readAfterLost(FetchArgs args) {
    QPointer<DeskDetailRepository> self(this);
    return fetch(args).map([self](bool read) {
        if (!read && self) self->readFirst_ = true;
        return read;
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
    DeskConsoleApi().deskClose(deskId, t().desk.detail.clearReason.afterCheckout).then(this, [=](const ApiOutcome<BaseApiModel>&) {
        if (!self) return done.resolve(false);
        DeskDetailHooks* h = self->scope_.read(deskDetailHooksProvider);
        h->mark(QStringLiteral("selfOpenDesk"));
        h->deskOpen(held.diningNum, servedId, held.remark.value_or(QString())).then(self, [=](bool opened) {
            if (!self) return done.resolve(false);
            if (!opened) {
                self->deskOrderAdding = false;
                if (Navigator* nav = Global::navigator()) nav->hideLoading();
                // The table as the store holds it now (cleared, opened by an
                // open whose answer was lost): the next Order starts from it.
                (void)self->fetch();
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
    SentDishes sent{.deskId = deskId,
                    .units = menu ? bagUnits(menu->cartInfo().list) : QHash<QString, double>{},
                    .remark = req.remark,
                    .knownBefore = holdsTable()};
    for (const AssistantAddGoodsOrder& batch : state().addGoodsOrder) sent.batchesBefore.insert(batch.id);
    unknownAdd_.reset();
    QPointer<DeskDetailRepository> self(this);
    DeskConsoleApi().deskOrderAdd(req).then(this, [self, done, sent](const ApiOutcome<BaseApiModel>& r) {
        if (!self) return done.resolve(r.taken() != nullptr);
        if (!r.unknown()) return self->deskOrderAnswered(r.taken() != nullptr, done);
        // No answer came (a dropped connection, a gateway's page): the store
        // may have taken the dishes all the same, and a second send would have
        // the kitchen cook them twice. The table's order says so.
        const QString told = r.unknown()->told;
        DeskConsoleApi()
            .deskOrderDetail(sent.deskId)
            .then(self.data(), [self, done, sent, told](const ApiOutcome<BaseApiModelEx<DeskOrderDetail>>& d) {
                if (!self) return done.resolve(false);
                if (const auto* read = d.taken(); read && read->data) {
                    const Landed landed = landedIn(*read->data, sent);
                    if (landed == Landed::others) return self->deskOrderOthers(done);
                    // Not in the order: the send never reached the kitchen,
                    // and the cashier reads why.
                    if (landed == Landed::none)
                        if (Navigator* nav = Global::navigator(); nav && !told.isEmpty()) nav->showToast(told);
                    return self->deskOrderAnswered(landed == Landed::ours, done);
                }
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

DeskDetailRepository::Landed DeskDetailRepository::landedIn(const DeskOrderDetail& detail, const SentDishes& sent) {
    if (sent.units.isEmpty()) return Landed::none;
    bool covered = false;
    for (const AssistantAddGoodsOrder& batch : detail.addGoodsOrder) {
        if (sent.batchesBefore.contains(batch.id)) continue;
        QHash<QString, double> held;
        for (const AssistantAddGoodsItem& dish : batch.addGoods)
            held[dish.md5] += dish.goodsType == 2 ? 1.0 : double(dish.num);
        bool all = true;
        for (auto it = sent.units.cbegin(); it != sent.units.cend(); ++it)
            all = all && held.value(it.key()) >= it.value();
        if (!all) continue;
        // The table's cart is every terminal's: a batch sent from elsewhere
        // takes this terminal's lines with its own, and a guest's is placed
        // from the table. Only a till's batch of exactly what was sent, new
        // since the send, is this send's.
        if (sent.knownBefore && batch.orderMemberType == 0 && held == sent.units && batch.remark == sent.remark)
            return Landed::ours;
        covered = true;
    }
    return covered ? Landed::others : Landed::none;
}

void DeskDetailRepository::deskOrderOthers(Promise<bool> done) {
    // Told, not settled either way: the bag stays for the cashier to check
    // against the table's order, and the next Order sends what it holds.
    unknownAdd_.reset();
    tellAdd(QString(), QStringLiteral("desk.detail.feedback.addFoundOthers"));
    (void)fetch();
    done.resolve(false);
    deskOrderAddRelease(false);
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
        .then(this, [self, sent, out](const ApiOutcome<BaseApiModelEx<DeskOrderDetail>>& d) {
            if (!self) return out.resolve(AddOutcome::unknown);
            const auto* read = d.taken();
            if (!read || !read->data) {
                self->tellAdd(QStringLiteral("desk.detail.feedback.addUnknownTitle"),
                              QStringLiteral("desk.detail.feedback.addUnknown"));
                self->deskOrderAddRelease(false);
                return out.resolve(AddOutcome::unknown);
            }
            self->unknownAdd_.reset();
            Navigator* nav = Global::navigator();
            const Landed landed = landedIn(*read->data, sent);
            if (landed == Landed::others) {
                self->deskOrderOthers(Promise<bool>());
                return out.resolve(AddOutcome::unknown);
            }
            if (landed == Landed::none) {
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
        if (Navigator* nav = Global::navigator(); nav && nav->hasState()) {
            // Back to the table from the menu even with a notice up over it
            // (a failed print's): the menu page goes, the notice stays to be read.
            KeloRouteStack* stack = KeloRouteStack::primary();
            QWidget* page = stack ? stack->currentPage() : nullptr;
            if (!page || stack->routeCount() - stack->dialogCount() < 2 || !stack->removeRouteOf(page)) nav->pop();
        }
        orderRemark.clear();
    }
    done.resolve(ok);
    deskOrderAddRelease(ok);
}

Future<bool> DeskDetailRepository::diningNumChange(qint64 diningNum) {
    if (diningNum < 1) return Future<bool>::ready(false);
    Promise<bool> done;
    QPointer<DeskDetailRepository> self(this);
    DeskConsoleApi().deskDiningNumEdit(deskId, diningNum).then(this, [self, done, diningNum](const ApiOutcome<BaseApiModel>& r) {
        if (!self || r.refusal()) return done.resolve(false);
        // Lost, the size may stand at the store: the order read again shows it.
        const bool lost = r.unknown() != nullptr;
        self->fetch().then(self.data(), [self, done, lost, diningNum](bool) {
            done.resolve(self && (!lost || self->state().diningNum == diningNum));
        });
    });
    return done.future();
}

Future<bool> DeskDetailRepository::deskAndMemberLink(qint64 memberId) {
    scope_.read(deskDetailHooksProvider)->mark(QStringLiteral("selfMemberLink"));
    QPointer<ProviderScope> scopeRef(&scope_);
    QPointer<DeskDetailRepository> self(this);
    Promise<bool> done;
    auto linked = [self, scopeRef, memberId] {
        if (DeskOrderCartLsRepo* cart = scopeRef ? scopeRef->read(deskOrderCartLsRepoProvider) : nullptr) {
            cart->cartListReq.memberId = memberId;
            (void)cart->fetch();
        }
        if (memberId == 0 && scopeRef)
            if (CheckStandNotifier* sale = scopeRef->read(checkStandNotifierRiver)) sale->handleSelectedMemberInfoClear(true);
    };
    DeskConsoleApi().deskLinkMember(deskId, memberId).then(this, [self, scopeRef, memberId, done, linked](const ApiOutcome<BaseApiModel>& r) {
        if (!self || !scopeRef || r.refusal()) return done.resolve(r.taken() != nullptr);
        if (r.taken()) {
            (void)self->fetch({.notClearMember = memberId != 0});
            linked();
            return done.resolve(true);
        }
        // Lost: linking only sets the order's member; the order read again
        // says whether it is this one.
        self->fetch({.notClearMember = memberId != 0}).then(self.data(), [self, memberId, done, linked](bool read) {
            const bool isLinked = self && read && self->state().memberId == memberId;
            if (isLinked) linked();
            done.resolve(isLinked);
        });
    });
    return done.future();
}

Future<bool> DeskDetailRepository::openDeskRemarkChange(const QString& note) {
    Promise<bool> done;
    QPointer<DeskDetailRepository> self(this);
    DeskConsoleApi().openDeskRemarkEdit(deskId, note).then(this, [self, done, note](const ApiOutcome<BaseApiModel>& r) {
        if (!self || r.refusal()) return done.resolve(false);
        const bool lost = r.unknown() != nullptr;
        self->fetch().then(self.data(), [self, done, lost, note](bool) {
            done.resolve(self && (!lost || self->state().remark.value_or(QString()) == note));
        });
    });
    return done.future();
}

Future<bool> DeskDetailRepository::deskClose(const QString& reason, std::optional<bool> print,
                                             std::optional<qint64> refundType) {
    // A table whose order is not held as read is read first: no clear goes
    // past a deposit a failed read did not show.
    return readFirst<bool>([this, reason, print, refundType] { return closeNow(reason, print, refundType); }, false);
}

Future<bool> DeskDetailRepository::closeNow(const QString& reason, std::optional<bool> print,
                                            std::optional<qint64> refundType) {
    scope_.read(deskDetailHooksProvider)->mark(QStringLiteral("selfDeskClear"));
    const qint64 closing = deskId;
    const qint64 orderId = state().deskOrderId;
    // No table is held while the clear is answered: a pushed reload finds none.
    deskId = 0;
    QPointer<DeskDetailRepository> self(this);
    QPointer<ProviderScope> scopeRef(&scope_);
    auto kept = [self, scopeRef] {
        DeskInService* served = scopeRef ? scopeRef->read(deskInServiceProvider) : nullptr;
        self->deskId = served ? served->state().id : 0;
    };
    Promise<bool> done;
    DeskConsoleApi().deskClose(closing, reason, print, refundType).then(this, [=](const ApiOutcome<BaseApiModel>& r) {
        if (!self || !scopeRef) return done.resolve(r.taken() != nullptr);
        if (r.taken()) {
            self->cleared();
            return done.resolve(true);
        }
        if (r.refusal()) {
            kept();
            return done.resolve(false);
        }
        // Lost: a second clear would clear the order that comes next. The
        // table read says whether its order is still there; gone, it may
        // have been any terminal's clear, and the cashier is told so.
        const QString told = r.unknown()->told;
        DeskConsoleApi().deskOrderDetail(closing, false).then(self.data(), [=](const ApiOutcome<BaseApiModelEx<DeskOrderDetail>>& d) {
            if (!self) return done.resolve(false);
            const auto* read = d.answer();
            if (read && read->code == 0 && read->data && read->data->deskOrderId == orderId && read->data->state != 0) {
                // Still there: the clear never reached the store.
                kept();
                self->toast(told);
                (void)self->fetch();
                return done.resolve(false);
            }
            if (read) {
                // Told once the table's screens are left (the caller's pops
                // would close the notice).
                self->clearUnknown_ = true;
                self->cleared();
                return done.resolve(true);
            }
            kept();
            self->readFirst_ = true;
            self->tellChange(u"desk.detail.feedback.changeUnread"_s);
            done.resolve(false);
        });
    });
    return done.future();
}

bool DeskDetailRepository::takeClearUnknown() { return std::exchange(clearUnknown_, false); }

void DeskDetailRepository::cleared() {
    if (DeskInService* served = scope_.read(deskInServiceProvider)) served->reset();
    unknownAdd_.reset();
    depositUnknown.reset();
    readFirst_ = false;
    // The cleared table's order is held no more.
    setState(DeskOrderDetail::empty());
    QPointer<ProviderScope> scopeRef(&scope_);
    TimerSource& clock = timers ? *timers : QtTimerSource::shared();
    clock.singleShot(kPanelReloadDelayMs, this, [scopeRef] {
        DeskDetailHooks* hooks = scopeRef ? scopeRef->read(deskDetailHooksProvider) : nullptr;
        if (hooks && hooks->reloadDeskPanel) hooks->reloadDeskPanel();
    });
}

Future<bool> DeskDetailRepository::settleMoved(qint64 from, qint64 orderId, const AssistantDeskItem& target,
                                               const QString& told) {
    Promise<bool> done;
    QPointer<DeskDetailRepository> self(this);
    DeskConsoleApi().deskOrderDetail(from, false).then(this, [=](const ApiOutcome<BaseApiModelEx<DeskOrderDetail>>& d) {
        if (!self) return done.resolve(false);
        const auto* read = d.answer();
        if (!read) {
            self->readFirst_ = true;
            self->tellChange(u"desk.detail.feedback.changeUnread"_s);
            return done.resolve(false);
        }
        if (read->code == 0 && read->data && read->data->deskOrderId == orderId && read->data->state != 0) {
            // Still where it was: the move never reached the store.
            self->toast(told);
            (void)self->fetch({.fetchServiceFee = true});
            return done.resolve(false);
        }
        // Gone from its table: the holder follows it, and the cashier is
        // told it may have been another terminal's doing.
        self->deskId = target.id;
        self->fetch({.fetchServiceFee = true}).then(self.data(), [self, done, target](bool) {
            if (self) self->tellChange(u"desk.detail.feedback.movedUnknown"_s, {{u"desk"_s, target.title}});
            done.resolve(true);
        });
    });
    return done.future();
}

Future<bool> DeskDetailRepository::deskTransform(bool print, const AssistantDeskItem& target) {
    if (loading_) return Future<bool>::ready(false);
    return readFirst<bool>(
        [this, print, target] {
            const qint64 from = deskId;
            const qint64 orderId = state().deskOrderId;
            const qint64 targetId = target.id;
            QPointer<DeskDetailRepository> self(this);
            // Unmarked: the move dialog marks the move before it asks for it.
            return guarded(
                QString(), [=] { return DeskConsoleApi().deskTransform(targetId, orderId, print); },
                [self, targetId] {
                    self->deskId = targetId;
                    (void)self->fetch({.fetchServiceFee = true});
                },
                [self, from, orderId, target](const Unknown& lost) {
                    return self ? self->settleMoved(from, orderId, target, lost.told) : Future<bool>::ready(false);
                });
        },
        false);
}

Future<bool> DeskDetailRepository::deskMerge(const AssistantDeskItem& target) {
    if (loading_) return Future<bool>::ready(false);
    return readFirst<bool>(
        [this, target] {
            const qint64 from = deskId;
            const qint64 orderId = state().deskOrderId;
            const qint64 targetId = target.id;
            Promise<bool> done;
            QPointer<DeskDetailRepository> self(this);
            bool lost = false;
            auto lostHere = std::make_shared<bool>(false);
            (void)lost;
            // The merge is answered once the merged order is read, so the page
            // shows it. The holder follows the order before a load asked for
            // meanwhile runs.
            guarded(
                QString(), [=] { return DeskConsoleApi().deskMerge(targetId, from); },
                [self, targetId] { self->deskId = targetId; },
                [self, from, orderId, target, lostHere](const Unknown& unknown) {
                    *lostHere = true;
                    return self ? self->settleMoved(from, orderId, target, unknown.told) : Future<bool>::ready(false);
                })
                .then(this, [self, done, lostHere](bool ok) {
                    if (!ok || !self || *lostHere) return done.resolve(ok);
                    self->fetch({.fetchServiceFee = true}).then(self.data(), [done](bool) { done.resolve(true); });
                });
            return done.future();
        },
        false);
}

Future<std::optional<bool>> DeskDetailRepository::dishTransform(qint64 dishId, const QList<qint64>& ids,
                                                               qint64 targetDeskId) {
    return readFirst<std::optional<bool>>(
        [this, dishId, ids, targetDeskId] {
            DeskOrderDishTransformReq req;
            req.deskId = targetDeskId;
            req.deskOrderId = state().deskOrderId;
            req.dishId = dishId;
            req.ids = ids;
            Promise<std::optional<bool>> done;
            QPointer<DeskDetailRepository> self(this);
            DeskConsoleApi().deskOrderDishTransform(req).then(this, [self, done](const ApiOutcome<BaseApiModel>& r) {
                if (!self || r.refusal()) return done.resolve(r.taken() != nullptr);
                if (r.taken()) {
                    (void)self->fetch();
                    return done.resolve(true);
                }
                // Lost: the dishes may have moved; the order read again shows
                // where they are before any goes again.
                self->readAfterLost().then(self.data(), [self, done](bool read) {
                    if (self)
                        self->tellChange(read ? u"desk.detail.feedback.dishTransferUnknown"_s
                                              : u"desk.detail.feedback.changeUnread"_s);
                    done.resolve(std::nullopt);
                });
            });
            return done.future();
        },
        std::optional<bool>(false));
}

Future<std::optional<bool>> DeskDetailRepository::goodsRefund(const DeskGoodsRefundReq& req) {
    if (loading_) return Future<std::optional<bool>>::ready(false);
    return readFirst<std::optional<bool>>(
        [this, req] {
            Promise<std::optional<bool>> done;
            QPointer<DeskDetailRepository> self(this);
            auto lostHere = std::make_shared<bool>(false);
            guarded(
                QString(), [req] { return DeskConsoleApi().deskGoodsRefund(req); }, [self] { (void)self->fetch(); },
                [self, lostHere](const Unknown&) {
                    // A second return would take more of the dish: the order
                    // read again shows what was returned.
                    *lostHere = true;
                    if (!self) return Future<bool>::ready(false);
                    return self->readAfterLost().map([self](bool read) {
                        if (self)
                            self->tellChange(read ? u"desk.detail.feedback.refundUnknown"_s
                                                  : u"desk.detail.feedback.changeUnread"_s);
                        return false;
                    });
                })
                .then(this, [done, lostHere](bool ok) {
                    if (*lostHere) return done.resolve(std::nullopt);
                    done.resolve(ok);
                });
            return done.future();
        },
        std::optional<bool>(false));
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
        [self] { self->toast(t().desk.detail.printing.sentToPrinter); },
        [self](const Unknown&) {
            // One more copy does no harm: the cashier looks at the printer.
            if (self) self->toast(t().desk.detail.feedback.printUnknown);
            return Future<bool>::ready(false);
        });
}

Future<bool> DeskDetailRepository::orderEatInCustomerOrderPrint(qint64 goodsOrderId) {
    DeskDetailHooks* hooks = scope_.read(deskDetailHooksProvider);
    const QString equipment = hooks->cashierEquipmentId ? hooks->cashierEquipmentId() : QString();
    QPointer<DeskDetailRepository> self(this);
    return DeskConsoleApi()
        .orderEatInCustomerOrderPrint(equipment, state().deskOrderId, goodsOrderId)
        .map([self](const ApiOutcome<BaseApiModel>& r) {
            if (r.unknown() && self) self->toast(t().desk.detail.feedback.printUnknown);
            return r.taken() != nullptr;
        });
}

Future<bool> DeskDetailRepository::billStep(const QString& mark, std::function<Future<ApiOutcome<BaseApiModel>>(qint64)> send,
                                            qint64 stateAfter) {
    const qint64 orderId = state().deskOrderId;
    QPointer<DeskDetailRepository> self(this);
    return guarded(
        mark, [send, orderId] { return send(orderId); }, [self] { (void)self->fetch({.notClearMember = true}); },
        [self, stateAfter](const Unknown&) {
            // Billing only sets the order's state: the order read again shows it.
            if (!self) return Future<bool>::ready(false);
            return self->readAfterLost({.notClearMember = true}).map([self, stateAfter](bool read) {
                if (!read && self) self->tellChange(u"desk.detail.feedback.changeUnread"_s);
                return self && read && self->state().state == stateAfter;
            });
        });
}

Future<bool> DeskDetailRepository::deskOrderToWillCheck() {
    return billStep(
        QStringLiteral("selfWillCheckout"), [](qint64 orderId) { return DeskConsoleApi().deskWillCheckout(orderId); }, 3);
}

Future<bool> DeskDetailRepository::deskOrderPayCancel() {
    return billStep(
        QStringLiteral("selfWillCheckoutCancel"), [](qint64 orderId) { return DeskConsoleApi().deskOrderPayCancel(orderId); },
        2);
}

Future<bool> DeskDetailRepository::cancelRollback() {
    return readFirst<bool>(
        [this] {
            const qint64 orderId = state().deskOrderId;
            QPointer<DeskDetailRepository> self(this);
            return guarded(
                QStringLiteral("selfPayCancel"), [orderId] { return DeskConsoleApi().deskOrderRollback(orderId); },
                [self] { (void)self->fetch(); },
                [self](const Unknown&) {
                    // A second undo would undo a checkout made since: told,
                    // with the order read again.
                    if (!self) return Future<bool>::ready(false);
                    return self->readAfterLost().map([self](bool read) {
                        if (self)
                            self->tellChange(read ? u"desk.detail.feedback.undoCheckoutUnknown"_s
                                                  : u"desk.detail.feedback.changeUnread"_s);
                        return false;
                    });
                });
        },
        false);
}

}  // namespace kelo

#include "moc_desk_detail_repository.cpp"
