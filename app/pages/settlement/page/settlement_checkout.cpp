#include "pages/settlement/page/settlement_checkout.h"

#include "pages/settlement/page/reverse/settlement_page_extras.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/on_account/api/on_account_apis.h"
#include "pages/settlement/flow/exchange_goods_fetch.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "pages/settlement/page/member/settlement_operator_member_rights.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settings/hardware/state/ic_card_reader_settings.h"
#include "pages/settlement/widgets/balance_pay_dialog.h"
#include "pages/settlement/widgets/coupon_verify_dialogs.h"
#include "pages/settlement/widgets/ic_card_pay_dialog.h"
#include "pages/settlement/widgets/navigator_pay_dialogs.h"
#include "pages/settlement/widgets/on_account_dialogs.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "router/navigator.h"
#include "widgets/common/kelo_navigator.h"

#include <QCoreApplication>

namespace kelo {

namespace {

// During a reverse checkout the order discounts work on its final cart and
// on the order amount this checkout computed, not on the (empty) bag.
std::function<std::optional<ReverseOrderDiscountBasis>()> reverseDiscountBasisOf(
    QPointer<SettlementReverseCheckout> reverse, CheckoutNotifiers checkout) {
    const bool reversing = reverse != nullptr;
    return [reversing, reverse, checkout]() -> std::optional<ReverseOrderDiscountBasis> {
        if (!reversing) return std::nullopt;
        ReverseOrderDiscountBasis basis;
        if (reverse) basis.lines = reverse->finalCart.state();
        if (checkout.bill) basis.orderAmount = checkout.bill->state().salePrice;
        return basis;
    };
}

}  // namespace

SettlementCheckout::SettlementCheckout(ProviderScope* scope, QObject* parent) : QObject(parent) {
    QPointer<CheckStandNotifier> sale;
    if (scope) sale = scope->read(checkStandNotifierRiver);
    CheckoutServices services;
    services.sale = [sale] {
        CheckoutSale out;
        if (sale) out.memberId = sale->selectedMemberInfo.id;
        return out;
    };
    // The order carries the goods remarks the sale's lines were given (the
    // bag's and the settlement rows' remark lines keep them in the sale's map).
    QPointer<OrderRemarkConfigRp> remarks = scope ? scope->read(orderRemarkConfigRpProvider) : nullptr;
    services.side = [this, remarks] {
        if (remarks)
            for (const auto& [uuid, remark] : remarks->state()) side_.setGoodsRemark(uuid, remark);
        return &side_;
    };
    services.goodsRemarksClear = [remarks] {
        if (remarks) remarks->restore({});
    };
    env_.member = [sale] { return sale ? sale->selectedMemberInfo : pureMemberInfo(); };
    // Member prices or a level discount that hold only when paid from the balance.
    env_.balanceBoundCart = [sale] {
        if (!sale) return false;
        auto balanceOnly = [](qint64 payType) { return payType == 1 || payType == 2; };
        return balanceOnly(sale->memberPriceBalancePayType) || balanceOnly(sale->memberLevelDiscountBalancePayType) ||
               sale->hasBalanceEquityDiscount;
    };
    installCartEngineServices(services, scope);
    // The terminal's cash settings, drawer and display, and the cart type.
    installAppServices(services, scope);
    QPointer<SettleCartType> cartType;
    if (scope) cartType = scope->read(settleCartTypeProvider);
    services.deskMode = [cartType] { return cartType && cartType->state() == SettleCartType::kDesk; };
    TimerSource& timers = QtTimerSource::shared();
    request_ = std::make_unique<OrderConfirmReqRp>();
    confirm_ = std::make_unique<OrderConfirmRp>(*request_, services);
    bill_ = std::make_unique<ComputedOdrPriceRp>(timers);
    dialogs_ = std::make_unique<NavigatorPayDialogs>(services, timers);
    submit_ = std::make_unique<OrderSubmitRp>(*request_, *confirm_, *bill_, services, *dialogs_, timers);
    dialogs_->setSubmit(submit_.get());
    env_.checkout = {request_.get(), confirm_.get(), bill_.get(), submit_.get(), nullptr};
    extras_ = std::make_unique<SettlementPageExtras>(scope, env_, services, timers);
    env_.services = services;
    // The pay dialogs read the member from here: without it a balance payment
    // would skip the member's pay password.
    env_.checkout.sale = services.sale;
    env_.saleChanged = &saleChanged_;
    // The account's permission keys and the terminal's pay switches, read when a panel builds.
    QPointer<AccountPermRp> perms;
    QPointer<PaySettingsRp> pay;
    if (scope) {
        perms = scope->read(accountPermRpProvider);
        pay = scope->read(paySettingsRpProvider);
    }
    env_.permissions = [perms] { return perms ? QStringList(perms->state()) : QStringList{}; };
    env_.paySettings = [pay] { return pay ? pay->state() : PaySettings{}; };
    QPointer<SecondScreenUtils> display;
    if (scope) display = scope->read(secondScreenUtils);
    env_.display = [display](const QString& key, const QVariantMap& value) {
        if (display) display->sendDataToSecondScreen(key, value);
    };
    // The add-on deal offers of this sale, announced when they arrive.
    exchange_ = std::make_unique<SaleExchangeGoodsListRp>(side_);
    QPointer<SaleExchangeGoodsListRp> exchange = exchange_.get();
    env_.fetchExchangeOffers = [exchange, sale, cartType, this] {
        if (!exchange || !sale) return Future<bool>::ready(false);
        const qint64 type = cartType ? cartType->state() : 0;
        QPointer<Notifier> changed = &saleChanged_;
        Promise<bool> done;
        exchange->fetch(type, sale->deskInService.id, sale->orderType == 1, sale->selectedMemberInfo.id)
            .then(exchange.data(), [changed, done](bool ok) {
                if (changed) emit changed->changed();
                done.resolve(ok);
            });
        return done.future();
    };
    // The tiles' own pay dialogs, over the checkout of this visit.
    const CheckoutNotifiers checkout = env_.checkout;
    env_.openBalancePay = [checkout](const QWidget* context) { return showBalancePayDialog(context, checkout); };
    // The card dialog takes the reader's manual-entry rule of the hardware settings.
    QPointer<IcCardReaderSettingsRp> reader(scope ? scope->read(icCardReaderSettingsRpProvider) : nullptr);
    env_.openIcCardPay = [checkout, reader](const QWidget* context) {
        return showIcCardPayDialog(context, checkout,
                                   {.keyboardInputType = reader ? reader->state().keyboardInputType : 1});
    };
    env_.openOnAccountPay = [checkout](const QWidget* context) {
        return runOnAccountPayment(context, checkout).map([](bool charged) { return QVariant(charged); });
    };
    // The group-buy tiles: shown for the platforms the store is bound to, and
    // each opens the redemption flow of checkout, every coupon kind of its
    // platform; the tile's road goes on once a code was prepared.
    QPointer<StoreInfoRp> storeInfo;
    if (scope) storeInfo = scope->read(storeInfoRpProvider);
    env_.meituanStoreId = [storeInfo] { return storeInfo ? storeInfo->state().meituanStoreId : QString(); };
    env_.douyinStoreId = [storeInfo] { return storeInfo ? storeInfo->state().douyinStoreId : QString(); };
    env_.verifyThirdPartyCoupon = [](const QWidget* context, bool meituan, std::function<void()> found) {
        thirdPartyCouponVerifyButtonClick(
            context, {.couponType = meituan ? ThirdPartyCouponType::meituanAll : ThirdPartyCouponType::tiktokAll,
                      .trace = QStringLiteral("settlement"),
                      .callback = std::move(found)});
    };
    // The bill's member-right rows pass the same gate as the tiles.
    QPointer<SettlementCheckout> self(this);
    env_.canAdjustEquity = [self](EquityType kind) {
        return Future<bool>::ready(self && canAdjustEquity(self->payContext_, self->env_, kind));
    };
    if (sale) connect(sale.data(), &Notifier::changed, &saleChanged_, &Notifier::changed);
    wireCashierDiscounts(scope);
    wirePayMethods();
    keepBillComputed(env_.checkout, this);
}

void SettlementCheckout::wirePayMethods() {
    // The store's own methods, loaded after the first confirm; their tiles and bill rows follow.
    customPayments_ = std::make_unique<PaymentCustomRp>();
    QPointer<PaymentCustomRp> methods = customPayments_.get();
    confirm_->fetchCustomPayments = [methods] {
        if (methods) methods->fetch();
    };
    env_.customPayments = [methods] { return methods ? methods->state() : QList<CustomPayment>{}; };
    connect(methods.data(), &Notifier::changed, &saleChanged_, &Notifier::changed);
    // Whether the store has on-account customers to charge: the person list's personOnAccount.
    env_.personOnAccount = [] { return OnAccountApi().personOnAccountGet(); };
}

namespace {
// A notifier the page owns, given to its nested scope without taking its
// life (the scope goes first).
template <typename T>
std::shared_ptr<T> borrowed(T* value) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), value);
}
}  // namespace

void SettlementCheckout::lendTo(ProviderScope& page) {
    page.overrideWith(orderConfirmReqRpProvider, borrowed(request_.get()));
    page.overrideWith(orderConfirmRpProvider, borrowed(confirm_.get()));
    page.overrideWith(orderSubmitRpProvider, borrowed(submit_.get()));
    page.overrideWith(computedOdrPriceRpProvider, borrowed(bill_.get()));
    page.overrideWith(saleExchangeGoodsListRpProvider, borrowed(exchange_.get()));
    page.overrideWith(paymentCustomRpProvider, borrowed(customPayments_.get()));
    page.overrideWith(isPrintRpProvider, side_.isPrint);
    page.overrideWith(depositPrintRpProvider, side_.depositPrint);
}

void SettlementCheckout::wireCashierDiscounts(ProviderScope* scope) {
    singleDiscount_ = std::make_unique<SingleCashierDiscountConfig>();
    env_.singleDiscount = singleDiscount_.get();
    if (!scope) return;
    QPointer<GlobalNotifier> global = scope->read(globalNotifierRiver);
    QPointer<CheckStandNotifier> sale = scope->read(checkStandNotifierRiver);
    QPointer<KeloMenuDatabase> menu = scope->read(keloMenuDatabaseProvider);
    env_.cashierDiscounts = [global] {
        SettlementCashierDiscounts out;
        if (!global) return out;
        out.customSetting = global->cashDiscountCustom;
        out.orderDiscountList = global->orderDiscountList;
        out.goodsDiscountList = global->goodsDiscountList;
        out.reduceOpen = global->cashReduceOpen;
        return out;
    };
    env_.appliedOrderDiscountId = [menu] { return menu ? menu->cashierDiscountJoinOrder.cashierDiscountId : qint64(-1); };
    env_.orderDiscountVerify = [sale](const QList<qint64>& goodsIds, qint64 goodsType) {
        return sale && sale->orderDiscountVerify(goodsIds, goodsType);
    };
    const auto basis = reverseDiscountBasisOf(extras_ ? extras_->reverse() : nullptr, env_.checkout);
    env_.applyOrderDiscount = [basis](QWidget* from, const StoreCashierDiscountItem& d) {
        return orderCashDiscountConfig(from, d, false, basis());
    };
    env_.applyCustomOrderDiscount = [basis](QWidget* from) { return customCashDiscountConfig(from, false, basis()); };
    env_.bagOrderType = [sale] { return sale ? sale->orderType : qint64(0); };
    // A booking's deposit taken off the bill goes back through the reservations.
    QPointer<ReserveDeskDetailRp> reserve = scope ? scope->read(reserveDeskDetailRpProvider) : nullptr;
    env_.depositRefund = [reserve](qint64 depositOrderId, qint64 bookingId, bool print) {
        if (!reserve) return Future<bool>::ready(false);
        return reserve->deskOrderRefund(depositOrderId, bookingId, print ? 1 : 0);
    };
    env_.shoppingList = [sale] { return sale ? sale->shoppingBagList : QList<GoodsCartStruct>{}; };
    env_.itemReduceDiscount = [sale](const QString& kind, double value) {
        return sale ? sale->goodsReduceDiscountConfGet(kind, value) : StoreCashierDiscountItem{};
    };
    // A counter sale: the edited line goes back into the cart with its new
    // discount, the server cart is emptied and filled again from the local lines.
    QPointer<SingleCashierDiscountConfig> config = singleDiscount_.get();
    // A reverse checkout: the discount goes on the paid or the added line of that md5.
    QPointer<SettlementReverseCheckout> reverse = extras_ ? extras_->reverse() : nullptr;
    env_.applyItemDiscount = [sale, global, config, reverse](const StoreCashierDiscountItem& item,
                                                             const AssistantCashierDiscountJoinGoods& join) {
        if (reverse) {
            reverse->oldCart.singleGoodsDiscountSet(join);
            reverse->newCart.singleGoodsDiscountSet(join);
            return Future<bool>::ready(true);
        }
        if (!sale || !config) return Future<bool>::ready(false);
        sale->goodsDetail.selectedDiscount = item;
        CartGoodsRemoveArgs args;
        args.index = config->index();
        args.noBack = true;
        Promise<bool> out;
        sale->cartGoodsRemove(false, args).then(sale.data(), [sale, out](bool) {
            if (!sale) return out.resolve(false);
            sale->cartGoodsEmpty({.notGetShoppingBagLs = true, .notRemoveLocal = true, .removeOnline = true})
                .then(sale.data(), [sale, out](const auto&) {
                    if (!sale) return out.resolve(false);
                    sale->batchAddToCart().then(sale.data(), [sale, out](const auto&) {
                        if (sale) sale->shoppingBagListGet();
                        out.resolve(true);
                    });
                });
        });
        (void)global;
        return out.future();
    };
    // Opening a line for its item discounts: refused lines say why; the
    // goods detail and the line's own choices are loaded first.
    const std::function<bool()> deskMode = env_.services.deskMode;
    const bool reversing = reverse != nullptr;
    auto openLine = [sale, global, config, deskMode, reversing](QWidget* from, qint64 index, const GoodsCartStruct& line,
                                                                bool loading) {
        if (!sale || !config) return;
        if (const QString refusal = SingleCashierDiscountConfig::editRefusal(line); !refusal.isEmpty())
            return KeloNavigator::showToast(from, refusal);
        if (sale->goodsPanelKey == u"tiktokVerifyList" || sale->goodsPanelKey == u"meituanVerifyList")
            return KeloNavigator::showToast(from, t().checkstand.feedback.verifying);
        Navigator* nav = loading ? Global::navigator() : nullptr;
        if (nav) nav->showLoading(t().common.pleaseWait);
        GoodsDetailQuery query;
        query.id = line.goodsId;
        // A desk's line is its order's: its goods come from the back-end.
        const bool desk = !reversing && deskMode && deskMode();
        query.isFromDeskOrderDiscount = desk;
        QPointer<QWidget> screen(from);
        sale->handleGoodsDetailGet(line.cateIds.value_or(QList<qint64>{}), sale->selectedMemberInfo.id, query)
            .then(sale.data(), [sale, global, config, screen, index, line, desk, loading](const GoodsDetailGetRes&) {
                if (!sale) return;
                sale->cartGoodsInfoMixinGoodsDetail(line, index, desk).then(sale.data(), [sale, global, config, screen, index, line, loading](const Result<void>&) {
                    if (Navigator* n = Global::navigator(); n && loading) n->hideLoading();
                    if (!sale || !config || !screen) return;
                    sale->currentEditingCartGoods = line;
                    sale->currentEditingCartIndex = index;
                    const QList<StoreCashierDiscountItem> all = global ? global->goodsDiscountList : QList<StoreCashierDiscountItem>{};
                    config->open(index, line, SingleCashierDiscountConfig::matching(all, line.goodsId, sale->now()),
                                 sale->goodsDetail.isStoreGoods);
                });
            });
    };
    env_.editLine = [openLine](QWidget* from, qint64 index, const GoodsCartStruct& line) { openLine(from, index, line, true); };
    env_.editLineQuietly = [openLine](QWidget* from, qint64 index, const GoodsCartStruct& line) {
        openLine(from, index, line, false);
    };
    if (extras_) extras_->setEditLine(env_.editLine);
    wireDiscountRemovals(sale, menu);
    wireDeskDiscounts(scope);
}

void SettlementCheckout::wireDeskDiscounts(ProviderScope* scope) {
    // At a desk (outside a reverse checkout) the discounts belong to the
    // desk's order: they change its discount cart and are saved to the desk
    // before the order is confirmed again, each save marked as this
    // terminal's own so that its echo push is ignored. The counter roads
    // stay for every other sale.
    QPointer<SettlementReverseCheckout> reverse = extras_ ? extras_->reverse() : nullptr;
    const std::function<bool()> deskMode = env_.services.deskMode;
    const bool reversing = reverse != nullptr;
    auto atDesk = [deskMode, reversing] { return !reversing && deskMode && deskMode(); };
    QPointer<DeskOrderCartLsRepo> cart = scope->read(deskOrderCartLsRepoProvider);
    QPointer<DeskOrderGoodsLsForRender> shown = scope->read(deskOrderGoodsLsForRenderProvider);
    QPointer<CheckStandNotifier> sale = scope->read(checkStandNotifierRiver);
    const std::function<void(const QString&)> mark = env_.services.deskSelfStatusChangeMark;
    auto ownChange = [mark](const QString& kind) {
        if (mark) mark(kind);
    };
    auto save = [cart, ownChange](bool notClearMember) {
        ownChange(QStringLiteral("selfDiscountChange"));
        return cart ? cart->discountConfirm(notClearMember) : Future<bool>::ready(false);
    };
    env_.deskDiscountConfirm = [save] { return save(true); };
    const auto basis = reverseDiscountBasisOf(reverse, env_.checkout);
    env_.applyOrderDiscount = [atDesk, basis](QWidget* from, const StoreCashierDiscountItem& d) {
        return orderCashDiscountConfig(from, d, atDesk(), basis());
    };
    env_.applyCustomOrderDiscount = [atDesk, basis](QWidget* from) {
        return customCashDiscountConfig(from, atDesk(), basis());
    };
    // The desk's goods are the lines a discount is checked against and opened from.
    env_.orderDiscountVerify = [atDesk, sale, shown](const QList<qint64>& goodsIds, qint64 goodsType) {
        if (!sale) return false;
        if (!atDesk() || !shown) return sale->orderDiscountVerify(goodsIds, goodsType);
        QList<qint64> ids;
        for (const GoodsCartStruct& row : shown->goodsLs()) ids << row.goodsId;
        return sale->orderDiscountVerify(goodsIds, goodsType, ids);
    };
    const auto counterList = env_.shoppingList;
    env_.shoppingList = [atDesk, shown, counterList] {
        if (atDesk()) return shown ? shown->goodsLs() : QList<GoodsCartStruct>{};
        return counterList ? counterList() : QList<GoodsCartStruct>{};
    };
    const auto counterItem = env_.applyItemDiscount;
    env_.applyItemDiscount = [atDesk, cart, ownChange, counterItem, config = QPointer<SingleCashierDiscountConfig>(singleDiscount_.get())](
                                 const StoreCashierDiscountItem& item, const AssistantCashierDiscountJoinGoods& join) {
        if (!atDesk()) return counterItem ? counterItem(item, join) : Future<bool>::ready(false);
        if (!cart || !config) return Future<bool>::ready(false);
        ownChange(QStringLiteral("selfDiscountChange"));
        (void)cart->singleDiscountChange(config->line(), join);
        // A failed save does not hold the confirm back: the bill shows what the back-end has.
        return cart->discountConfirm().map([ownChange](bool) {
            ownChange(QStringLiteral("selfToPay"));
            return true;
        });
    };
    const auto counterOrderRemove = env_.orderCashierDiscountRemove;
    env_.orderCashierDiscountRemove = [atDesk, cart, save, counterOrderRemove] {
        if (!atDesk()) return counterOrderRemove ? counterOrderRemove() : Future<bool>::ready(true);
        if (!cart) return Future<bool>::ready(false);
        cart->wholeDiscountDelete();
        // Only a saved removal leaves the cart and confirms again.
        return save(true).map([counterOrderRemove](bool saved) {
            if (saved && counterOrderRemove) (void)counterOrderRemove();
            return saved;
        });
    };
    const auto counterGoodsRemove = env_.goodsCashierDiscountRemove;
    env_.goodsCashierDiscountRemove = [atDesk, cart, save, counterGoodsRemove](const AssistantOrderCashierDiscountGoods& d) {
        if (!atDesk()) return counterGoodsRemove ? counterGoodsRemove(d) : Future<bool>::ready(true);
        if (!cart) return Future<bool>::ready(false);
        Promise<bool> done;
        cart->singleDiscountBatchRemove(d).then(cart.data(), [save, done](bool) {
            save(true).then(QCoreApplication::instance(), [done](bool saved) { done.resolve(saved); });
        });
        return done.future();
    };
}

void SettlementCheckout::wireDiscountRemovals(QPointer<CheckStandNotifier> sale, QPointer<KeloMenuDatabase> menu) {
    QPointer<SettlementReverseCheckout> reverse = extras_ ? extras_->reverse() : nullptr;
    // The order discount leaves the cart; the bag shows it gone after the re-confirm.
    env_.orderCashierDiscountRemove = [sale, menu] {
        if (menu) {
            menu->cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
            menu->cartPriceInfoUpdate();
        }
        if (sale) sale->shoppingBagListGet();
        return Future<bool>::ready(true);
    };
    // An item discount leaves every line that carries it: in a reverse checkout
    // the paid and added lines, else the local cart (lines now equal merge) and
    // the server cart rebuilt from it.
    env_.goodsCashierDiscountRemove = [sale, menu, reverse](const AssistantOrderCashierDiscountGoods& discount) {
        QStringList md5s;
        for (const auto& line : discount.goodsDiscountPrice) md5s << line.md5;
        if (reverse) {
            reverse->oldCart.singleGoodsDiscountRemove(discount.id, md5s);
            reverse->newCart.singleGoodsDiscountRemove(discount.id, md5s);
            return Future<bool>::ready(true);
        }
        if (!menu || !sale) return Future<bool>::ready(false);
        QList<AssistantCashierDiscountJoinGoods> entries;
        for (const auto& [key, entry] : menu->cashierDiscountJoinGoods) {
            const QStringList parts = key.split(QStringLiteral("__"));
            if (parts.size() >= 2 && parts.at(1).toLongLong() == discount.id) entries << entry;
        }
        for (const AssistantCashierDiscountJoinGoods& entry : entries) {
            menu->selectedGoodsDiscountRemove(entry.cashierDiscountId, entry.discountValue, entry.md5);
            if (!sale->shoppingBagList.isEmpty()) menu->keloCartGoodsCountChange(entry, 0, entry.md5, 0);
        }
        menu->cartGoodsMergeByDiscount();
        Promise<bool> out;
        sale->cartGoodsEmpty({.notGetShoppingBagLs = true, .notRemoveLocal = true, .removeOnline = true})
            .then(sale.data(), [sale, out](const Result<BaseApiModel>&) {
                if (!sale) return out.resolve(false);
                // However the post went, the bag shows the cart read back.
                sale->batchAddToCart().then(sale.data(), [sale, out](const ApiOutcome<BaseApiModel>&) {
                    if (!sale) return out.resolve(false);
                    sale->shoppingBagListGet().then(sale.data(), [out](bool) { out.resolve(true); });
                });
            });
        return out.future();
    };
}

SettlementCheckout::~SettlementCheckout() {
    // Ends the reverse checkout while the confirm it resets still lives.
    extras_.reset();
    exchange_.reset();
    if (singleDiscount_) singleDiscount_->clearMatchedGoodsCashDiscountList();
    // The submit holds the dialogs and the confirm; it goes first.
    submit_.reset();
    dialogs_.reset();
}

void SettlementCheckout::setPayContext(QWidget* context) {
    payContext_ = context;
    dialogs_->setContext(context);
}

}  // namespace kelo

#include "moc_settlement_checkout.cpp"
