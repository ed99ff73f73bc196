#include "pages/settlement/page/order_settlement.h"

#include "widgets/business/state/kelo_window_service.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/menu_neighbours.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/operator/settlement_operator.h"
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settlement/page/reverse/settlement_page_extras.h"
#include "pages/settlement/page/reverse/settlement_reverse_goods_ls.h"
#include "pages/settlement/page/reverse/settlement_reverse_order_info.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/common/kelo_scaffold.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPointer>
#include <QTimer>

namespace kelo {

namespace {

constexpr int kBillAndGoods = 680;
const QString kMenuRoute = QStringLiteral("/checkstand/menu");
const QString kSettlementPageRoute = QStringLiteral("/settlement");

}  // namespace

OrderSettlement::OrderSettlement(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

OrderSettlement::~OrderSettlement() {
    // The nested scope only borrows the checkout's notifiers: it goes first.
    delete pageScope_;
}

void OrderSettlement::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (checkout_) return;
    build();
    enter();
    // The first confirm waits for the page to be in place, and is skipped
    // when the page was taken away before.
    QTimer::singleShot(0, this, &OrderSettlement::open);
}

void OrderSettlement::build() {
    ProviderScope* scope = ProviderScope::of(this);
    checkout_ = new SettlementCheckout(scope, this);
    checkout_->setPayContext(this);
    if (scope) {
        pageScope_ = ProviderScope::nested(scope, this);
        checkout_->lendTo(*pageScope_);
        pageScope_->attachTo(this);
    }
    int width = 1024;
    if (auto size = screenSize(scope)) width = size->width();
    // The page frame: the three columns, and the member drawer at the right.
    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    scaffold_ = new KeloScaffold(columns, this);
    memberDrawer_ = new MemberDrawer(QStringLiteral("/settlement"));
    memberDrawer_->setSettlementSteps(memberDrawerSteps());
    scaffold_->setEndDrawer(memberDrawer_);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scaffold_);
    if (SettlementPageExtras* extras = checkout_->extras(); extras && extras->reverseMode()) {
        // A paid order settled again: its own goods list and the bill with the refund.
        auto* reverseBill = new SettlementReverseOrderInfo(checkout_->env(), extras->reverseContext(), columns);
        bill_ = reverseBill->bill();
        row->addWidget(new SettlementReverseGoodsLs(extras->reverseContext(), columns));
        row->addWidget(reverseBill);
    } else {
        goods_ = new SettlementGoodsList(checkout_->env(), [this] { leave(); }, columns);
        bill_ = new SettlementOrderInfo(checkout_->env(), nullptr, columns);
        row->addWidget(goods_);
        row->addWidget(bill_);
    }
    operator_ = new SettlementOperator(checkout_->env(), width - kBillAndGoods, columns);
    row->addWidget(operator_);
    row->addStretch(1);
}

void OrderSettlement::enter() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // The menu's periodic refresh of categories and bag looks at the route:
    // it must not rebuild the cart under the bill.
    if (CheckStandNotifier* sale = scope->read(checkStandNotifierRiver)) sale->currentRoute = kSettlementPageRoute;
    // A push about the served desk (paid or cleared elsewhere) is noticed here.
    if (DeskStatusUpdater* updater = scope->read(deskStatusUpdater)) updater->registerPage(this, kSettlementPageRoute);
    // The menu page makes the window resizable again when it opens.
    KeloWindowService::setResizable(this, false);
}

void OrderSettlement::open() {
    const SettlementEnv& env = checkout_->env();
    // While the page works on the local cart, a push update keeps the lines
    // whose spec left the menu, so the bill does not change under the cashier.
    setMenuCartPaying(true);
    checkout_->side().setBookingTime(false, {});
    checkout_->side().setBookingTime(true, {});
    checkout_->side().startVisit();
    if (pageScope_) checkout_->lendTo(*pageScope_);
    env.checkout.request->clear();
    env.checkout.confirm->clear();
    env.checkout.confirm->odrFirstConfirm(checkout_->extras() ? checkout_->extras()->firstConfirmArgs() : FirstConfirmArgs{});
    if (checkout_->extras()) checkout_->extras()->startIcCardReader();
    if (!env.deskMode() && env.fetchExchangeOffers) env.fetchExchangeOffers();
    bill_->rebuild();
}

MemberDrawerSettlementSteps OrderSettlement::memberDrawerSteps() {
    QPointer<OrderSettlement> self(this);
    MemberDrawerSettlementSteps steps;
    // A member of their own may have add-on offers of their own; at a desk
    // there are none to fetch.
    steps.fetchExchangeGoods = [self] {
        if (!self) return Future<bool>::ready(false);
        const SettlementEnv& env = self->checkout_->env();
        if (env.deskMode() || !env.fetchExchangeOffers) return Future<bool>::ready(true);
        return env.fetchExchangeOffers();
    };
    steps.firstConfirm = [self](bool reloadExchangeGoods) {
        if (!self) return;
        const SettlementEnv& env = self->checkout_->env();
        QPointer<OrderConfirmRp> confirm = env.checkout.confirm;
        FirstConfirmArgs args = self->checkout_->extras() ? self->checkout_->extras()->firstConfirmArgs() : FirstConfirmArgs{};
        args.isMemberChange = true;
        auto again = [confirm, args](bool) {
            if (confirm) confirm->odrFirstConfirm(args);
        };
        if (reloadExchangeGoods && !env.deskMode() && env.fetchExchangeOffers)
            return env.fetchExchangeOffers().then(self, again);
        again(true);
    };
    return steps;
}

void OrderSettlement::setMenuCartPaying(bool paying) {
    ProviderScope* scope = ProviderScope::of(this);
    if (KeloMenuDatabase* menu = scope ? scope->read(keloMenuDatabaseProvider) : nullptr) menu->setOnPaying(paying);
}

void OrderSettlement::leave() {
    // A submit whose answer was lost is settled before anything of the sale
    // goes: emptying its server cart would wipe what tells whether the
    // back-end took it, and the menu's next checkout would sell it again.
    if (OrderSubmitRp* pending = checkout_ ? checkout_->env().checkout.submit.data() : nullptr;
        pending && pending->submitUnsettled()) {
        QPointer<OrderSettlement> self(this);
        pending->settleBeforeLeaving().then(this, [self](bool go) {
            if (self && go) self->leave();
        });
        return;
    }
    ProviderScope* scope = ProviderScope::of(this);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    KeloMenuDatabase* menu = scope ? scope->read(keloMenuDatabaseProvider) : nullptr;
    const bool desk = checkout_ && checkout_->env().deskMode();
    setMenuCartPaying(false);
    // A walk-in's server cart goes; the lines stay on the terminal for the menu.
    // A table's server cart is shared with the other terminals serving it:
    // only this terminal's lines go, never what another one added.
    if (sale && sale->selectedMemberInfo.id < 1)
        sale->cartGoodsEmpty({.notRemoveLocal = true, .removeOnline = true, .ownTableLinesOnly = true});
    // An order already submitted holds the group-buy coupons redeemed into the cart: it is cancelled, so
    // they are free again. The cancel goes out at once: the page and its checkout go with the route.
    OrderSubmitRp* submit = checkout_ ? checkout_->env().checkout.submit.data() : nullptr;
    if (menu && (!menu->tiktokVerifyGoodsMap.empty() || !menu->meituanVerifyGoodsMap.empty()) && submit &&
        submit->orderId() > 0) {
        // Its answer goes with the page: an order still unpaid is a payment the
        // held order's guard settles before the next one.
        if (!desk) (void)SettlementApi().orderCancel(AssistantOrderCancelReq::unpaidOrder(submit->orderId()));
        menu->tiktokVerifyGoodsMap.clear();
        menu->meituanVerifyGoodsMap.clear();
    }
    if (sale) {
        sale->setMealParamsClear();
        sale->currentEditingCartIndex = -1;
    }
    Navigator* nav = Global::navigator();
    if (desk) {
        // Back to the table: its pay state is given up and the display stops showing the sale.
        if (submit) submit->deskOrderPayStatusCancel();
        if (sale) sale->backFromSettlement = false;
        if (nav) nav->pop();
        if (checkout_ && checkout_->env().display) checkout_->env().display(QStringLiteral("closeBusy"), {});
        return;
    }
    // The menu page, when it is taken down, leaves the display alone once.
    if (sale) sale->backFromSettlement = true;
    if (nav) nav->pushNamedAndRemoveUntil(kMenuRoute);
}

}  // namespace kelo

#include "moc_order_settlement.cpp"
