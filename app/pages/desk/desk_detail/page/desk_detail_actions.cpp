/*
 * Carries the table's screens through steps that span several state holders: handing the table to
 * the sale and opening the menu, closing the table and popping its routes, and checking out
 * through the settlement page. Providers are read from the widget's scope, and callbacks that come
 * back later hold guarded pointers, since the page or the scope may be gone by then. Once a pushed
 * page closes, the detail is registered with the push updater again. A checkout may end by closing
 * the table through deskCloseFrom().
 */
#include "pages/desk/desk_detail/page/desk_detail_actions.h"

#include "pages/desk/desk_detail/page/desk_detail_page.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "i18n/translations.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// A null widget, or one outside every scope, gets the root scope. The result is still null when
// there is no root, so callers test it.
ProviderScope* scopeOf(QWidget* w) {
    ProviderScope* scope = w ? ProviderScope::of(w) : nullptr;
    return scope ? scope : ProviderScope::root();
}

// One guard for the whole application: a second hand-off while one starts is a double tap.
bool checkoutGuard = false;

// A static inside the function is built on first use, so a sink can be set at any point of the
// start-up.
DeskClipboardSink& clipboardSink() {
    static DeskClipboardSink sink;
    return sink;
}

}  // namespace

void setDeskClipboardSink(DeskClipboardSink sink) { clipboardSink() = std::move(sink); }

void deskCopyText(const QString& text) {
    if (clipboardSink()) return clipboardSink()(text);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

void deskDetailRegister(QWidget* page) {
    ProviderScope* scope = scopeOf(page);
    if (DeskStatusUpdater* updater = scope ? scope->read(deskStatusUpdater) : nullptr)
        updater->registerPage(page, QString::fromLatin1(kDeskDetailRoute));
}

void deskClearCartGoods(QWidget* context) {
    ProviderScope* scope = scopeOf(context);
    // The table's server cart is shared with the other terminals serving it:
    // only this terminal's lines go, never what another one added.
    if (CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr)
        (void)sale->cartGoodsEmpty({.removeOnline = true, .ownTableLinesOnly = true});
}

void deskToAddDish(QWidget* context) {
    ProviderScope* scope = scopeOf(context);
    if (!scope) return;
    DeskDetailRepository* detail = scope->read(deskDetailRepositoryProvider);
    if (CheckStandNotifier* sale = scope->read(checkStandNotifierRiver)) {
        // Both go to the sale before the menu is pushed, because the route's arguments carry only
        // the origin and a flag, not the table.
        sale->unNumberedGoodsIdx = detail->nextUnNumberedNo;
        sale->deskInService = scope->read(deskInServiceProvider)->state();
    }
    Navigator* nav = Global::navigator();
    if (!nav || !nav->hasState()) return;
    QPointer<QWidget> page(context);
    nav->pushNamedForResult(u"/checkstand/menu"_s, QVariantMap{{u"origin"_s, u"/desk/panel"_s}, {u"openDeposit"_s, false}})
        .then(context, [page](const QVariant&) {
            if (page) deskDetailRegister(page);
        });
}

// The future yields what deskClose() answered. Leaving the screens is a side effect, skipped when
// the call failed or the widget went away while it ran.
Future<bool> deskCloseFrom(QWidget* context, const QString& reason, std::optional<bool> print,
                           std::optional<qint64> refundType) {
    ProviderScope* scope = scopeOf(context);
    if (!scope) return Future<bool>::ready(false);
    QPointer<QWidget> ctx(context);
    QPointer<DeskDetailRepository> repo = scope->read(deskDetailRepositoryProvider);
    return repo->deskClose(reason, print, refundType).map([ctx, repo](bool ok) {
        if (!ok || !ctx) return ok;
        // Looked up before the first pop, since afterwards the widget may no longer sit under the
        // stack.
        KeloRouteStack* stack = KeloRouteStack::of(ctx);
        // The cleared table's route goes, and the one under it while there is
        // one to go back to: a dialog's clear closes the dialog and the
        // table's screen, the screen's own clear the screen and the page it
        // was opened over (the panel, the only route left, stays).
        KeloNavigator::pop(ctx);
        if (ctx && stack && stack->canPop()) stack->pop();
        // Comes after the pops, so that the notice is not opened on a route that is about to
        // close.
        if (repo && repo->takeClearUnknown())
            showDeskOutcomeUnknown(u"desk.detail.feedback.outcomeUnknownTitle"_s, u"desk.detail.feedback.clearedUnknown"_s);
        return ok;
    });
}

void deskCheckout(QWidget* page) {
    if (checkoutGuard) return;
    checkoutGuard = true;
    // The timer has no context object, so the guard is lifted even when the page closes meanwhile
    // or the hand-off stops early. With taps at 0, 1500 and 2100 ms, the second is ignored and the
    // third accepted.
    QTimer::singleShot(kCheckoutGuardMs, [] { checkoutGuard = false; });
    ProviderScope* scope = scopeOf(page);
    if (!scope) return;
    deskClearCartGoods(page);
    QPointer<QWidget> self(page);
    QPointer<ProviderScope> scopeRef(scope);
    // The settlement page is pushed from this callback, so it opens only once the load of the
    // priced cart has completed. With `page` as context, the callback ends with the page.
    scope->read(deskOrderCartLsRepoProvider)->fetch(true).then(page, [self, scopeRef](const CartListModel&) {
        if (!self || !scopeRef) return;
        if (DeskStatusUpdater* updater = scopeRef->peek(deskStatusUpdater)) updater->selfStatusChangeMark(u"selfToPay"_s);
        DeskDetailRepository* detail = scopeRef->read(deskDetailRepositoryProvider);
        // The back-end hears of the payment; its answer changes nothing here.
        (void)DeskConsoleApi().deskOrderPayingNotice(detail->state().deskInfo.id);
        Navigator* nav = Global::navigator();
        if (!nav) return;
        nav->pushNamedForResult(u"/settlement"_s).then(self.data(), [self, scopeRef](const QVariant&) {
            if (!self || !scopeRef) return;
            deskDetailRegister(self);
            DeskDetailRepository* order = scopeRef->read(deskDetailRepositoryProvider);
            // The order held here dates from before the settlement page, so it is loaded again
            // before its state decides about the automatic clear.
            order->fetch().then(self.data(), [self, scopeRef](bool loaded) {
                if (!loaded || !self || !scopeRef) return;
                GlobalNotifier* global = scopeRef->read(globalNotifierRiver);
                const bool autoFinish = global && global->cashSettings.deskOrderAutoFinish;
                // Read anew after the load. Only state 4 together with deskOrderAutoFinish goes on
                // to clear the table; otherwise the detail stays open with the fresh order.
                if (scopeRef->read(deskDetailRepositoryProvider)->state().state != 4 || !autoFinish) return;
                deskClearCartGoods(self);
                // Drops the priced cart of the finished order; the next read of the provider
                // builds a new one.
                scopeRef->invalidate(deskOrderCartLsRepoProvider);
                (void)deskCloseFrom(self, t().desk.detail.clearReason.afterCheckout);
            });
        });
    });
}

}  // namespace kelo
