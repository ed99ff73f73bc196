#include "pages/desk/desk_console/desk_open_flow.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/widgets/desk_conflict_selector_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "router/navigator.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// One run of the flow; it deletes itself at the end.
class DeskOpenRun : public QObject {
public:
    DeskOpenRun(DeskItem* tile, ProviderScope* scope)
        : tile_(tile), scope_(scope), desk_(tile->desk()), booking_(tile->booking()),
          hooks_(*scope->read(deskOpenFlowHooksProvider)) {
        s0_ = desk_->state;
    }

    void start() {
        // A desk merged into another opens the target.
        if (desk_->mergeDeskAimDeskId.value_or(0) > 0) {
            desk_->id = *desk_->mergeDeskAimDeskId;
            desk_->deskOrderId = desk_->mergeDeskAimOrderId.value_or(0);
        }
        if (s0_ != 0) return afterOpen();
        if (booking_->id > 0 && booking_->isAboutToExpire && hooks_.conflictDialog) {
            hooks_.conflictDialog(tile_, booking_, desk_).then(this, [this](const std::optional<int>& choice) {
                if (!choice) return finish(false);
                choose(*choice);
            });
            return;
        }
        booking_->id = 0;  // opens without the booking; its mark goes until the bookings reload
        choose(1);
    }

private:
    void choose(int choice) {
        if (choice == 2) {
            // The booking is seated first; a seat the store refused opens nothing.
            guests_ = booking_->seats;
            if (!hooks_.seatBooking) return finish(false);
            hooks_.seatBooking(booking_->id, 1, false).then(this, [this](bool seated) {
                if (!seated) return finish(false);
                seated_ = true;
                open();
            });
            return;
        }
        if (!hooks_.openDeskDialog) return finish(false);
        hooks_.openDeskDialog(tile_, desk_->title, 1, desk_->holdNum)
            .then(this, [this](const std::optional<DeskOpenDialogAnswer>& answer) {
                if (!answer) return finish(false);
                guests_ = answer->num;
                remark_ = answer->remark;
                memberId_ = answer->memberId;
                collectDeposit_ = answer->collectDeposit;
                open();
            });
    }

    void open() {
        if (!tile_) return finish(false);
        if (DeskStatusUpdater* updater = scope_ ? scope_->read(deskStatusUpdater) : nullptr)
            updater->selfStatusChangeMark(u"selfOpenDesk"_s, desk_->id);
        DeskPanelDeskLs* desks = scope_ ? scope_->peek(deskPanelDeskLsProvider) : nullptr;
        if (!desks) return finish(true);
        desks->deskOpen(guests_, desk_->id, remark_, memberId_, booking_->id).then(this, [this](bool ok) {
            if (ok) desk_->state = 1;
            afterOpen();
        });
    }

    void afterOpen() {
        if (!tile_) return finish(false);
        if (desk_->state <= 0) return finish(true);
        if (hooks_.setDeskInService) hooks_.setDeskInService(*desk_);
        if (seated_ && hooks_.loadPreOrderCart) {
            hooks_.loadPreOrderCart(booking_->preOrderCartId.value_or(QString())).then(this, [this](bool) { detail(); });
            return;
        }
        detail();
    }

    void detail() {
        if (!tile_) return finish(false);
        if (hooks_.setReserveOpenData) hooks_.setReserveOpenData(2);
        if (hooks_.openDeskDetail) {
            QPointer<DeskItem> tile = tile_;
            QPointer<ProviderScope> scope = scope_;
            auto hooks = hooks_;
            // The return steps belong to the tile, not to this run, which ends below.
            hooks_.openDeskDetail(tile_, desk_->id).then(tile_, [tile, scope, hooks](const QVariant&) {
                if (!tile || !scope) return;
                if (DeskPanelDeskLs* desks = scope->peek(deskPanelDeskLsProvider)) (void)desks->fetch();
                if (DeskStatusUpdater* updater = scope->read(deskStatusUpdater))
                    updater->registerPage(tile, u"/desk/panel"_s);
                if (hooks.resetServiceFee) hooks.resetServiceFee();
            });
        }
        if (s0_ != 0) return finish(true);
        auto menu = [this] {
            if (hooks_.setNextOpenItemNumber) hooks_.setNextOpenItemNumber(1);
            if (hooks_.openMenu) hooks_.openMenu(tile_, collectDeposit_);
            finish(true);
        };
        if (booking_->id > 0 && scope_) {
            scope_->read(reserveDeskListRespProvider)->fetch().then(this, [menu](bool) { menu(); });
            return;
        }
        menu();
    }

    void finish(bool clearMember) {
        Q_UNUSED(clearMember);
        if (tile_ && hooks_.memberClear) hooks_.memberClear();
        deleteLater();
    }

    QPointer<DeskItem> tile_;
    QPointer<ProviderScope> scope_;
    DeskRecord desk_;
    DeskBooking booking_;
    DeskOpenFlowHooks hooks_;
    qint64 s0_ = 0;
    qint64 guests_ = 0;
    QString remark_;
    qint64 memberId_ = 0;
    bool collectDeposit_ = false;
    bool seated_ = false;
};

}  // namespace

DeskOpenFlowHooks DeskOpenFlowHooks::defaults(ProviderScope& scope) {
    DeskOpenFlowHooks h;
    QPointer<ProviderScope> ref(&scope);
    auto sale = [ref]() -> CheckStandNotifier* { return ref ? ref->read(checkStandNotifierRiver) : nullptr; };
    h.setDeskInService = [ref](const AssistantDeskItem& desk) {
        if (DeskInService* served = ref ? ref->read(deskInServiceProvider) : nullptr) served->set(desk);
    };
    h.clearDeskInService = [ref] {
        if (DeskInService* served = ref ? ref->read(deskInServiceProvider) : nullptr) served->reset();
    };
    h.memberClear = [sale] {
        if (CheckStandNotifier* s = sale()) (void)s->memberClear();
    };
    h.emptyCart = [sale] {
        // The desk in service goes first: what the table's cart holds is the
        // party's, and the other terminals serving it go on filling it.
        if (CheckStandNotifier* s = sale())
            (void)s->cartGoodsEmpty({.notRemoveLocal = false, .removeOnline = true, .deskLetGo = true});
    };
    h.openDeskDetail = [ref](QWidget*, qint64 deskId) {
        // The served desk's open order is loaded as its detail opens: the
        // screens stacked over the detail read it (the bag's opening line, the
        // desk header), and without the load a new desk showed no opening
        // time, or the previous desk's. A load already running is not repeated.
        if (DeskDetailRepository* detail = ref ? ref->read(deskDetailRepositoryProvider) : nullptr) {
            detail->deskId = deskId;
            (void)detail->fetch({.fetchServiceFee = true});
        }
        Navigator* nav = Global::navigator();
        if (!nav) return Future<QVariant>::ready(QVariant());
        return nav->pushNamedForResult(u"/desk/detail"_s, deskId);
    };
    h.conflictDialog = [](QWidget* context, const DeskBooking& booking, const DeskRecord& desk) {
        // A tap outside closes it without a choice.
        auto* dialog = new DeskConflictSelectorDialog(booking ? *booking : ReserveDeskStoreDeskListItem{},
                                                      desk ? desk->title : QString());
        return KeloNavigator::showDialog(context, dialog, {.barrierDismissible = true})
            .map([](const QVariant& result) -> std::optional<int> {
                bool ok = false;
                const int choice = result.toInt(&ok);
                if (!ok || (choice != 1 && choice != 2)) return std::nullopt;
                return choice;
            });
    };
    h.openDeskDialog = [](QWidget* context, const QString& title, qint64 initialGuests, qint64 holdNum) {
        auto* dialog = new OpenDeskDialog(title, int(initialGuests), holdNum);
        return KeloNavigator::showDialog(context, dialog).map([](const QVariant& result) -> std::optional<DeskOpenDialogAnswer> {
            if (result.typeId() != QMetaType::QVariantMap) return std::nullopt;
            const QVariantMap m = result.toMap();
            DeskOpenDialogAnswer a;
            a.num = m.value(u"num"_s).toLongLong();
            a.remark = m.value(u"remark"_s).toString();
            a.memberId = m.value(u"memberId"_s).toLongLong();
            // Only a true value asks for the deposit.
            a.collectDeposit = m.value(u"collectDeposit"_s).typeId() == QMetaType::Bool && m.value(u"collectDeposit"_s).toBool();
            return a;
        });
    };
    h.setReserveOpenData = [ref](int how) {
        if (IsReserveDeskOpenData* data = ref ? ref->read(isReserveDeskOpenDataProvider) : nullptr) data->set(how);
    };
    // The open items of a new desk's order count from 1.
    h.setNextOpenItemNumber = [sale](qint64 n) {
        if (CheckStandNotifier* s = sale()) s->unNumberedGoodsIdx = n;
    };
    // A seated booking's pre-order cart comes into the bag.
    h.loadPreOrderCart = [sale](const QString& cartId) {
        CheckStandNotifier* s = sale();
        if (!s) return Future<bool>::ready(false);
        return s->shoppingBagGoodsStatusCheck({.fromOdrStash = true, .preOrderCartId = cartId});
    };
    // Seating a booking through the reservations' own finish (its guard
    // included): true only when the back-end took it.
    h.seatBooking = [ref](qint64 bookingId, qint64 finishType, bool isFetch) {
        ReserveDeskDetailRp* detail = ref ? ref->read(reserveDeskDetailRpProvider) : nullptr;
        if (!detail) return Future<bool>::ready(false);
        return detail->deskOrderFinish(bookingId, finishType, isFetch).map([](const std::optional<bool>& r) {
            return r.value_or(false);
        });
    };
    QPointer<ProviderScope> menuScope(&scope);
    h.resetServiceFee = [menuScope] {
        if (!menuScope) return;
        if (KeloMenuDatabase* menu = menuScope->read(keloMenuDatabaseProvider))
            menu->setServiceFeeGetFn([] { return ServiceFeeMap{}; });
    };
    h.openMenu = [](QWidget* tile, bool collectDeposit) {
        Navigator* nav = Global::navigator();
        if (!nav) return;
        QPointer<QWidget> from(tile);
        Future<QVariant> back = nav->pushNamedForResult(
            u"/checkstand/menu"_s, QVariantMap{{u"origin"_s, u"/desk/panel"_s}, {u"openDeposit"_s, collectDeposit}});
        if (!tile) return;
        // The menu took the pushes while it was up; the table's screen it goes
        // back to (opened just before it) takes them again, or another
        // terminal's dishes, bill or undone checkout would never reach it.
        back.then(tile, [from](const QVariant&) {
            KeloRouteStack* stack = KeloRouteStack::primary();
            ProviderScope* scope = from ? ProviderScope::of(from) : nullptr;
            if (!stack || !scope || stack->currentRouteName() != u"/desk/detail"_s) return;
            if (DeskStatusUpdater* updater = scope->read(deskStatusUpdater))
                updater->registerPage(stack->currentPage(), u"/desk/detail"_s);
        });
    };
    return h;
}

void runDeskOpenFlow(DeskItem* tile) {
    ProviderScope* scope = tile ? ProviderScope::of(tile) : nullptr;
    if (!scope) return;
    auto* run = new DeskOpenRun(tile, scope);
    run->setParent(scope);
    run->start();
}

}  // namespace kelo
