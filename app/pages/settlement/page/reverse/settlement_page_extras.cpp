#include "pages/settlement/page/reverse/settlement_page_extras.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/bag/plate_number.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/order/api/order_api.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/settlement/flow/ic_card_reader_server.h"
#include "pages/settlement/flow/order_submit_rp.h"
#include "pages/settlement/flow/wiring/checkout_app_services.h"
#include "pages/settlement/page/settlement_env.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// The close type of an order that a reverse checkout replaced.
constexpr qint64 kClosedByReverseCheckout = 11;
// A desk order's pay time shorter than this says it is not paid.
constexpr qsizetype kPaidTimeLength = 7;

}  // namespace

void installCartEngineServices(CheckoutServices& services, ProviderScope* scope) {
    if (!scope) return;
    QPointer<CheckStandNotifier> sale = scope->read(checkStandNotifierRiver);
    QPointer<KeloMenuDatabase> menu = scope->read(keloMenuDatabaseProvider);
    // The selections the cart lines carry go out with every confirm.
    services.sale = [sale, menu] {
        CheckoutSale out;
        if (sale) {
            out.memberId = sale->selectedMemberInfo.id;
            // The balance payment asks for the pay password only when told so.
            out.memberOpenPayPassword = sale->selectedMemberInfo.openPayPassword;
        }
        if (menu) {
            for (const auto& [key, coupon] : menu->tiktokVerifyGoodsMap) out.tiktokCoupons.append(coupon);
            for (const auto& [key, coupon] : menu->meituanVerifyGoodsMap) out.meituanCoupons.append(coupon);
            out.cashierDiscountJoinOrder = menu->cashierDiscountJoinOrder;
            for (const auto& [key, entry] : menu->cashierDiscountJoinGoods) out.cashierDiscountJoinGoods.append(entry);
        }
        return out;
    };
    services.meituanCouponLines = [sale] {
        QList<GoodsCartStruct> lines;
        if (sale)
            for (const GoodsCartStruct& l : sale->shoppingBagList)
                if (l.meituanCouponInfo) lines.append(l);
        return lines;
    };
    // The server cart is not asked again: the pay dialog refreshes the bag after the last removal.
    services.cartGoodsRemove = [sale](const GoodsCartStruct& line) {
        if (!sale) return Future<bool>::ready(false);
        CartGoodsRemoveArgs args;
        args.cartId = line.id;
        args.goodsId = line.goodsId;
        args.specId = line.specId;
        args.notRequestCartLs = true;
        return sale->cartGoodsRemove(false, args);
    };
    services.shoppingBagListGet = [sale] { return sale ? sale->shoppingBagListGet() : Future<bool>::ready(false); };
    services.lostSubmitTaken = [sale](const OrderSubmitRequest& body) -> Future<LostSubmitRead> {
        using Kind = LostSubmitRead::Kind;
        // A reverse checkout's submit closes the order it reopened.
        if (const qint64 reopened = body.reverseCheckoutOrderId.value_or(0); reopened > 0)
            return OrderApi().orderDetailGet(reopened, false).map([](const ApiOutcome<OrderDetailInterface>& r) {
                const OrderDetailInterface* a = r.taken();
                if (!a || !a->data) return LostSubmitRead{};
                return LostSubmitRead::of(a->data->closeType == kClosedByReverseCheckout);
            });
        // A desk's submit pays the desk's order (and may clear the desk). The
        // paid order names neither the terminal nor the tenders that paid it:
        // another terminal's checkout of the table reads the same, so a paid
        // or cleared desk is no proof of this submit.
        if (const qint64 deskId = body.deskId.value_or(0); deskId > 0) {
            Promise<LostSubmitRead> out;
            (void)DeskConsoleApi().deskOrderDetail(deskId).map([out, deskId](const ApiOutcome<BaseApiModelEx<DeskOrderDetail>>& r) {
                const auto& told = t().settlement.runtime;
                if (const auto* read = r.taken(); read && read->data) {
                    const DeskOrderDetail& order = *read->data;
                    if (order.payTime.size() >= kPaidTimeLength || order.state == desk_state::waitClear)
                        out.resolve({.kind = Kind::closedUnproven,
                                     .seen = told.tablePaidUnproven(order.orderNo,
                                                                    CurrencyFormat::formatByRef(nullptr, order.payPrice),
                                                                    order.payTime)});
                    else if (order.state == desk_state::empty)
                        out.resolve({.kind = Kind::closedUnproven, .seen = told.tableClearedUnproven});
                    else
                        out.resolve({.kind = Kind::notTaken});
                    return true;
                }
                // No order to read: a submit that cleared the desk it paid
                // leaves none, and the desk refuses to show one. The desk list
                // tells whether the desk was closed.
                (void)DeskConsoleApi().deskListForConsole({}).map([out, deskId](const ApiOutcome<BaseApiModelEx<DeskListForConsole>>& answer) {
                    const auto* list = answer.taken();
                    if (!list || !list->data) {
                        out.resolve({});
                        return true;
                    }
                    for (const AssistantDeskItem& desk : list->data->list)
                        if (desk.id == deskId) {
                            if (desk.state == desk_state::empty || desk.state == desk_state::waitClear)
                                out.resolve({.kind = Kind::closedUnproven, .seen = t().settlement.runtime.tableClearedUnproven});
                            else
                                out.resolve({.kind = Kind::notTaken});
                            return true;
                        }
                    out.resolve({});
                    return true;
                });
                return true;
            });
            return out.future();
        }
        // A counter sale's submit empties its server cart.
        if (!sale) return Future<LostSubmitRead>::ready({});
        return sale->serverCartHoldsLines().map(
            [](const std::optional<bool>& holds) { return holds ? LostSubmitRead::of(!*holds) : LostSubmitRead{}; });
    };
    services.keepLostSubmit = [menu](std::any submit) {
        if (!menu) return;
        const auto* sale = std::any_cast<LostSaleSubmit>(&submit);
        const QString text = sale ? QString::fromUtf8(json::toText(*sale)) : QString();
        menu->holdLostSaleSubmit(std::move(submit), text);
    };
    // The back-end learns of a desk payment that ended without success; its answer does not matter.
    services.deskOrderPayStatusCancel = [](qint64 deskId) { DeskConsoleApi().deskOrderPayStatusCancel(deskId); };
    services.meituanVerifyReset = [sale, menu] {
        if (menu) menu->meituanVerifyGoodsMap.clear();
        if (sale) sale->meituanVerifyInfo = CheckStandNotifier::emptyMeituanCoupon();
    };
}

void installLostSaleCloseUp(ProviderScope* scope) {
    if (!scope) return;
    QPointer<ProviderScope> ref(scope);
    KeloMenuDatabase* menu = scope->read(keloMenuDatabaseProvider);
    // A sale saved with the bag by an earlier run, read back with it.
    menu->readLostSale = [](const QString& text) -> Result<std::any> {
        Result<LostSaleSubmit> sale = json::readModel<LostSaleSubmit>(text.toUtf8());
        if (!sale) return sale.error();
        return std::any(std::move(*sale));
    };
    menu->closeUpLostSale = [ref](const std::any& held) {
        const auto* sale = std::any_cast<LostSaleSubmit>(&held);
        if (!ref || !sale) return;
        CheckoutServices services;
        installCartEngineServices(services, ref.data());
        installAppServices(services, ref.data());
        OrderSubmitRp::closeUpLostSale(services, *sale);
    };
}

void installAppServices(CheckoutServices& services, ProviderScope* scope) {
    QPointer<ProviderScope> ref(scope);
    installCheckoutAppServices(services, scope, [ref](const QString& counter) {
        return getAutoCode(counter, ref ? ref->peek(sharedPreferencesProvider) : nullptr, true);
    });
    // The terminal's own settings when the scope has them; the defaults only without a scope.
    if (!services.cashSettings) services.cashSettings = [] { return CashSettings{}; };
}

SettlementPageExtras::SettlementPageExtras(ProviderScope* scope, SettlementEnv& env, const CheckoutServices& services,
                                           TimerSource& timers, QObject* parent)
    : QObject(parent), scope_(scope), confirm_(env.checkout.confirm) {
    env.checkout.icCardReader = &relay_;
    if (scope) info_ = scope->read(settlementReverseOrderInfoRpProvider);
    if (!info_ || !info_->isReverse() || !env.checkout.request || !env.checkout.confirm) {
        env.reverseMode = [] { return false; };
        // No paid order is re-settled, so no refund of one waits for confirmation.
        env.reverseRefundConfirmed = [] { return false; };
        env.reverseStillPaid = [] { return 0.0; };
        return;
    }
    QPointer<CheckStandNotifier> sale = scope->read(checkStandNotifierRiver);
    KeloMenuDatabase* menu = scope->read(keloMenuDatabaseProvider);
    ReverseCheckoutServices rs;
    rs.storeId = [menu] { return menu ? menu->storeId() : qint64(0); };
    rs.currencySymbol = [scope] { return CurrencyFormat::symbolByRef(scope); };
    QPointer<ComputedOdrPriceRp> bill = env.checkout.bill;
    rs.servicePrice = [bill] { return bill ? bill->state().servicePrice : 0.0; };
    rs.checkstandCartLines = [sale] { return sale ? sale->shoppingBagList : QList<GoodsCartStruct>{}; };
    rs.checkstandCartEmpty = [sale] {
        if (!sale) return;
        sale->cartGoodsEmpty({.removeOnline = true});
        sale->isSettlementReverse = false;
        sale->notifyListenersDebounced();
    };
    // The table's service fees: the old order's set is offered through the desk's fee holders, priced on
    // the final cart, and once refunded the holders' set (with the cashier's choice) goes out.
    QPointer<ProviderScope> scopeRef(scope);
    rs.serviceFeeResolve = [scopeRef](const DeskServiceFeeResp& set, qint64 dining, const QString& source) {
        if (!scopeRef) return;
        if (DeskServiceFeeInfoRp* info = scopeRef->read(deskServiceFeeInfoRpProvider))
            info->serviceFeeResolve(set, dining, source);
    };
    rs.serviceFeePriceCalc = [scopeRef] {
        if (!scopeRef) return;
        if (SelectedDeskServiceFeeRp* selected = scopeRef->read(selectedDeskServiceFeeRpProvider)) selected->priceCalc();
    };
    rs.deskServiceFee = [scopeRef]() -> std::optional<DeskServiceFeeResp> {
        if (!scopeRef) return std::nullopt;
        SelectedDeskServiceFeeRp* selected = scopeRef->peek(selectedDeskServiceFeeRpProvider);
        DeskServiceFeeInfoRp* info = scopeRef->peek(deskServiceFeeInfoRpProvider);
        // Only a set resolved for this reverse checkout stands for the table's.
        if (!selected || !info || selected->situation != service_fee_situation::orderReverse) return std::nullopt;
        return info->state();
    };
    // A refund whose answer was lost: the reopened order read back, its
    // payment given back and no longer reversible once refunded.
    rs.reverseRefundSeen = [](qint64 orderId) {
        return OrderApi().orderDetailGet(orderId, false).map([](const ApiOutcome<OrderDetailInterface>& outcome) {
            const OrderDetailInterface* r = outcome.taken();
            if (!r || !r->data) return std::optional<ReverseRefundSeen>();
            return std::optional<ReverseRefundSeen>(
                ReverseRefundSeen{.refunded = !r->data->canReverseCheckout, .time = r->data->refundTime});
        });
    };
    reverse_ = std::make_unique<SettlementReverseCheckout>(*env.checkout.request, *env.checkout.confirm, menu, services, rs, timers);
    // The fee holders live while the page does and price the reverse checkout's final cart.
    watchDeskServiceFee(*scope, this);
    if (DeskServiceFeeEnv* feeEnv = scope->read(deskServiceFeeEnvProvider)) {
        QPointer<SettlementReverseCheckout> finalOf = reverse_.get();
        feeEnv->orderReverseLines = [finalOf] { return finalOf ? finalOf->finalCart.state() : QList<GoodsCartStruct>{}; };
    }
    env.checkout.confirm->reverse = reverse_.get();
    if (env.checkout.submit) {
        env.checkout.submit->reverse = reverse_.get();
        env.checkout.submit->reverseInfo = info_;
    }
    QPointer<SettlementReverseCheckout> state = reverse_.get();
    env.reverseMode = [] { return true; };
    env.reverseRefundConfirmed = [state] { return state && state->refund.isRefunded; };
    env.reverseStillPaid = [state] { return state && !state->refund.isRefunded ? state->oldCart.paidTotal() : 0.0; };

    context_.state = state;
    context_.info = info_;
    context_.memberId = [sale] { return sale ? sale->selectedMemberInfo.id : qint64(0); };
    CheckoutNotifiers checkout = env.checkout;
    context_.leave = [sale, checkout] {
        if (sale) {
            sale->cartGoodsEmpty({.removeOnline = true});
            sale->setMealParamsClear();
            sale->currentEditingCartIndex = -1;
            sale->handleSelectedMemberInfoClear();
        }
        if (checkout.request) checkout.request->invalidate();
        if (checkout.confirm) checkout.confirm->clear();
        if (Navigator* nav = Global::navigator()) nav->pop();
    };
    context_.addGoods = [sale](qint64 nextOpenItemNo) {
        if (sale) {
            sale->unNumberedGoodsIdx = nextOpenItemNo;
            sale->isSettlementReverse = true;
        }
        Navigator* nav = Global::navigator();
        if (!nav) return Future<bool>::ready(false);
        // The menu page takes its origin from the arguments' "origin".
        const QVariantMap origin{{u"origin"_s, u"settlementReverse"_s}};
        return nav->pushNamedForResult(u"/checkstand/menu"_s, origin).map([](const QVariant& result) {
            return result.isValid() && result.toInt() == 1;
        });
    };
}

SettlementPageExtras::~SettlementPageExtras() {
    if (server_) server_->stop();
    if (reverse_ && info_) info_->reverseInfoClear(confirm_);
}

void SettlementPageExtras::setEditLine(std::function<void(QWidget*, qint64, const GoodsCartStruct&)> editLine) {
    if (!reverse_) return;
    context_.editLine = [editLine = std::move(editLine)](QWidget* from, qint64 index, const GoodsCartStruct& line, bool) {
        if (editLine) editLine(from, index, line);
    };
}

FirstConfirmArgs SettlementPageExtras::firstConfirmArgs() const {
    FirstConfirmArgs args;
    if (!reverse_ || !info_) return args;
    const SettlementReverseInfo& start = info_->reverseInfo();
    args.reverseOrderId = start.orderId;
    args.deskId = start.deskId;
    args.isPayLater = false;
    args.orderType = start.orderType;
    return args;
}

void SettlementPageExtras::startIcCardReader() {
    if (!server_) server_ = std::make_unique<IcCardReaderServer>(relay_);
    server_->init(scope_ ? scope_->read(icCardReaderSettingsRpProvider)->state() : IcCardReaderSettings{});
}

}  // namespace kelo

#include "moc_settlement_page_extras.cpp"
