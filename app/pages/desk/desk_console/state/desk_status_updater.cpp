/*
 * Turns one desk push event into a reload of the panel's desk list, a reload of the served desk's
 * detail, a notice, or none of these. deskStatusChange checks the cart type and passes the event
 * to handle, at once or, for type 5, after a delay and a wait for open dialogs. handle drops
 * events that carry this terminal's own mark, then weighs the registered page's route against the
 * type. Marks, cart type and page are shared members, so an operation has to set its mark before
 * its event is handled.
 */
#include "pages/desk/desk_console/state/desk_status_updater.h"

#include "i18n/translations.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/texts/desk_i18n.h"
#include "provider/app_wide/settle_cart_type.h"
#include "router/navigator.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/mqtt/kelo_mqtt_router.h"

#include <QTimer>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kPanelRoute = u"/desk/panel"_s;
const QString kDetailRoute = u"/desk/detail"_s;
const QString kDiscountRoute = u"/desk/order-discount"_s;
const QString kMenuRoute = u"/checkstand/menu"_s;
const QString kSettlementRoute = u"/settlement"_s;

enum class DeskReaction { nothing, reloadOnly, notice, reloadThenNotice };

// What a registered page does with an event of its served desk that has a tip.
DeskReaction reactionFor(const QString& route, qint64 type) {
    auto in = [type](std::initializer_list<qint64> types) { return std::find(types.begin(), types.end(), type) != types.end(); };
    // Tested before the route, so these two types give a notice on a registered page whose route
    // is not listed below as well.
    if (in({6, 12})) return DeskReaction::notice;
    // The same type can differ by page: type 8 reloads and tells on the detail page, only reloads
    // on the discount and menu pages, and only tells on the settlement page.
    if (route == kDetailRoute) {
        if (in({10, 13, 14})) return DeskReaction::reloadOnly;
        if (in({2, 3, 4, 5, 7, 8, 15})) return DeskReaction::reloadThenNotice;
    } else if (route == kDiscountRoute) {
        if (in({2, 3, 8, 13, 14})) return DeskReaction::reloadOnly;
        if (in({4, 5, 7, 15})) return DeskReaction::notice;
    } else if (route == kMenuRoute) {
        if (in({2, 3, 8, 10, 13, 14})) return DeskReaction::reloadOnly;
        if (in({4, 5, 7, 15})) return DeskReaction::notice;
    } else if (route == kSettlementRoute) {
        if (in({5, 7, 8, 15})) return DeskReaction::notice;
    }
    return DeskReaction::nothing;
}

}  // namespace

DeskStatusUpdaterHooks defaultDeskStatusUpdaterHooks(ProviderScope& scope) {
    // The hooks may outlive the scope; once it is gone the served desk reads as 0 and the reload
    // does nothing. `after` stays empty, which sends afterMs to its own timer.
    QPointer<ProviderScope> ref(&scope);
    // The holder's table, not the sale's copy: the menu page empties that
    // when it closes, while the table's screen below still serves the table.
    return {.deskInServiceId = [ref]() -> qint64 {
                DeskInService* served = ref ? ref->read(deskInServiceProvider) : nullptr;
                return served ? served->state().id : 0;
            },
            // The served desk's detail, as its page holds it.
            .reloadDeskDetail =
                [ref] {
                    if (DeskDetailRepository* detail = ref ? ref->read(deskDetailRepositoryProvider) : nullptr)
                        (void)detail->fetch();
                },
            .after = {}};
}

const QStringList& DeskStatusUpdater::suppressingMarks() {
    static const QStringList marks{u"selfOpenDesk"_s,     u"selfAddDish"_s,   u"selfWillCheckout"_s,
                                   u"selfWillCheckoutCancel"_s, u"selfPayed"_s, u"selfPayCancel"_s,
                                   u"selfDeskClear"_s,    u"selfChangeDesk"_s, u"selfDiscountChange"_s,
                                   u"selfMemberLink"_s};
    return marks;
}

// Types 2 and 3 share a mark, so one selfAddDish on a desk hides both. Types such as 13 and 14
// fall to the default and are handled even when this terminal caused them.
QString DeskStatusUpdater::markFor(qint64 type) {
    switch (type) {
    case 1: return u"selfOpenDesk"_s;
    case 2:
    case 3: return u"selfAddDish"_s;
    case 4: return u"selfWillCheckout"_s;
    case 5: return u"selfPayed"_s;
    case 6: return u"selfDeskClear"_s;
    case 7: return u"selfPayCancel"_s;
    case 8: return u"selfWillCheckoutCancel"_s;
    case 10: return u"selfDiscountChange"_s;
    case 12: return u"selfChangeDesk"_s;
    case 15: return u"selfMemberLink"_s;
    default: return {};
    }
}

DeskStatusUpdater::DeskStatusUpdater(ProviderScope& scope) : scope_(scope) {}

void DeskStatusUpdater::followCartType() {
    // Only a cart type that exists: the panel builds it before it registers.
    SettleCartType* current = scope_.peek(settleCartTypeProvider);
    if (!current) return;
    // Copied before the identity test, so each event sees the current value even when the holder
    // is unchanged. A value given through setCartType is overwritten here as soon as a holder
    // exists.
    cartType_ = current->state();
    if (current == followed_) return;
    // Without this a replaced holder that is still alive would stay connected beside the new one.
    if (followed_) disconnect(followed_, nullptr, this, nullptr);
    followed_ = current;
    connect(current, &Notifier::changed, this, [this, current] {
        if (current == followed_) cartType_ = current->state();
    });
}

void DeskStatusUpdater::afterMs(int ms, std::function<void()> fn) {
    const DeskStatusUpdaterHooks* hooks = scope_.read(deskStatusUpdaterHooksProvider);
    if (hooks && hooks->after) return hooks->after(ms, this, std::move(fn));
    // With the updater as context the call is dropped if the updater is destroyed first, so
    // callers may capture `this`.
    QTimer::singleShot(ms, this, std::move(fn));
}

void DeskStatusUpdater::selfStatusChangeMark(const QString& mark, std::optional<qint64> deskId) {
    const bool suppressing = suppressingMarks().contains(mark);
    if (!suppressing && mark != u"selfToPay" && mark != u"selfToPayCancel") return;
    if (!suppressing) return;  // recorded for the callers' symmetry; they suppress nothing
    const DeskStatusUpdaterHooks* hooks = scope_.read(deskStatusUpdaterHooksProvider);
    // The desk is fixed now, so the timer below lowers the flag of this same desk even if another
    // one is in service by then.
    const qint64 desk = deskId ? *deskId : (hooks && hooks->deskInServiceId ? hooks->deskInServiceId() : 0);
    selfChange_.set(mark, desk, true);
    // Each mark's own timer lowers the flag: a second mark does not extend the window.
    afterMs(mark == u"selfPayed" ? 5000 : 3000, [this, mark, desk] { selfChange_.set(mark, desk, false); });
}

bool DeskStatusUpdater::isMarked(const QString& mark, qint64 deskId) const { return selfChange_.isSet(mark, deskId); }

Future<bool> DeskStatusUpdater::deskStatusChange(qint64 deskId, qint64 type) {
    followCartType();
    if (cartType_ != SettleCartType::kDesk) return Future<bool>::ready(false);
    if (type != 5) return Future<bool>::ready(handle(deskId, type));
    // Tested 3 s later, so this terminal's payment can mark "selfPayed" first.
    Promise<bool> done;
    // The wait is shorter than the 5 s life of selfPayed: a mark set just as the event arrives
    // still has about 2 s left when the dialogs are first looked at.
    afterMs(3000, [this, deskId, type, done] { handleOnceNoDialog(deskId, type, done, false); });
    return done.future();
}

// A payment's result dialog ("Paid") closes before its close-up marks
// "selfPayed": while a dialog shows, the paid desk's event waits, so its
// notice neither covers the result nor closes it with its OK; once the
// dialogs are gone it is looked at on a later turn, after the close-up.
void DeskStatusUpdater::handleOnceNoDialog(qint64 deskId, qint64 type, Promise<bool> done, bool looked) {
    Navigator* nav = Global::navigator();
    if (nav && nav->dialogShowing()) {
        // Polls until no dialog shows; `done` travels along, so the caller's future stays open for
        // the whole wait.
        afterMs(250, [this, deskId, type, done] { handleOnceNoDialog(deskId, type, done, false); });
        return;
    }
    if (!looked) {
        // One more turn after the last dialog is gone. If a new dialog has opened by then, the 250
        // ms polling starts over.
        afterMs(0, [this, deskId, type, done] { handleOnceNoDialog(deskId, type, done, true); });
        return;
    }
    done.resolve(handle(deskId, type));
}

bool DeskStatusUpdater::handle(qint64 deskId, qint64 type) {
    const QString mark = markFor(type);
    // With selfDeskClear raised for desk 7, type 6 on desk 7 stops here, before the list reload
    // too, while type 6 on desk 8 goes on.
    if (!mark.isEmpty() && isMarked(mark, deskId)) return false;
    if (type != 9 && type != 10 && type != 11 && type != 14) {
        // peek does not build the list, so an event arriving while no panel is watched loads
        // nothing.
        if (DeskPanelDeskLs* desks = scope_.peek(deskPanelDeskLsProvider)) (void)desks->fetch();
    }
    const QString tip = deskStatusUpdaterTipText(type);
    const DeskStatusUpdaterHooks* hooks = scope_.read(deskStatusUpdaterHooksProvider);
    const qint64 served = hooks && hooks->deskInServiceId ? hooks->deskInServiceId() : 0;
    // pageContext clears itself when its page is destroyed but pageRoute keeps its last text, so
    // the context has to be tested as well. The list reload above has already been asked for,
    // hence true.
    if (!pageContext || pageRoute.isEmpty() || pageRoute == kPanelRoute || tip.isEmpty() || served != deskId)
        return true;
    switch (reactionFor(pageRoute, type)) {
    case DeskReaction::nothing: break;
    case DeskReaction::reloadOnly: reloadDetail(); break;
    case DeskReaction::reloadThenNotice:
        // Reloaded before the notice so the page catches up behind it; the OK handler reloads once
        // more.
        reloadDetail();
        notice(type, tip);
        break;
    case DeskReaction::notice: notice(type, tip); break;
    }
    return true;
}

void DeskStatusUpdater::reloadDetail() {
    const DeskStatusUpdaterHooks* hooks = scope_.read(deskStatusUpdaterHooksProvider);
    if (hooks && hooks->reloadDeskDetail) hooks->reloadDeskDetail();
}

void DeskStatusUpdater::notice(qint64 type, const QString& tip) {
    Navigator* nav = Global::navigator();
    // With no context to show it on, the notice is dropped and not retried.
    if (!nav || !nav->hasCurrentContext()) return;
    const auto& texts = t().desk.statusUpdater;
    nav->showAlert({.title = texts.dialogTitle, .content = tip, .hideCancel = true, .hideClose = true,
                    .confirmText = texts.confirm})
        .then(this, [this, type](DialogResult r) {
            if (r != 1) return;
            // Fetched again, since the answer comes at some later time and the earlier pointer may
            // no longer hold.
            Navigator* n = Global::navigator();
            if (type == 6 || type == 12) {
                // The served desk no longer holds this order.
                if (n) n->pushNamedAndRemoveUntil(kPanelRoute);
                return;
            }
            reloadDetail();
            if (!n) return;
            // The route is read when OK is pressed, not when the notice opened, so a page
            // registered in between decides what closes. The detail page matches neither branch
            // and stays open.
            if (pageRoute == kDiscountRoute) {
                // Type 4 leaves the discount page open with its reloaded detail; types 5, 7 and 15
                // close it.
                if (type != 4) n->pop();
            } else if (pageRoute == kMenuRoute || pageRoute == kSettlementRoute) {
                n->pop();
            }
        });
}

const Provider<DeskStatusUpdater> deskStatusUpdater{
    "deskStatusUpdater",
    [](ProviderScope& scope) {
        auto updater = std::make_shared<DeskStatusUpdater>(scope);
        updater->followCartType();
        // The slot is filled only in this creation step, so the push client and its router have to
        // exist when the updater is first read.
        if (KeloMqttClient* mqtt = scope.read(keloMqttClient); mqtt && mqtt->router()) {
            QPointer<DeskStatusUpdater> guarded(updater.get());
            mqtt->router()->targets().injectFunction.deskStatusChange = [guarded](qint64 deskId, qint64 type) {
                if (guarded) (void)guarded->deskStatusChange(deskId, type);
            };
        }
        return updater;
    },
    ProviderLife::process};

}  // namespace kelo

#include "moc_desk_status_updater.cpp"
