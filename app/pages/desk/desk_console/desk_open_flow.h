#pragma once
// What a tap on a desk tile does: for an empty desk, the booking-conflict
// choice or the open dialog, seating a booking, the own-change mark and the
// open request; then, for a desk in use or just opened, the desk in service,
// the desk detail and, for a new desk, the menu page on top; the sale's
// member dropped at the end in every case. When the desk detail closes the
// panel reloads and registers again with the push updater.
//
// The dialogs and pages it opens belong to the desk detail, the
// reservations and the checkstand; they are reached through these hooks.
// The defaults open the routes through the application's navigator and use
// the cashier's sale; the open dialog, the conflict dialog and the booking
// seat are the desk detail's and the reservations' to install (without them
// an empty desk does not open).
#include "pages/desk/api/desk_models.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace kelo {

class DeskItem;

struct DeskOpenDialogAnswer {
    qint64 num = 0;
    QString remark;
    qint64 memberId = 0;
    bool collectDeposit = false;
};

struct DeskOpenFlowHooks {
    // The booking-conflict choice: 1 walk-in, 2 the booking's guests, nothing when closed.
    Seam<Future<std::optional<int>>(QWidget* context, const DeskBooking& booking, const DeskRecord& desk),
         "DeskOpenFlowHooks.conflictDialog", "pages/desk">
        conflictDialog;
    // Guests, remark, member and deposit of a desk being opened; nothing when closed.
    Seam<Future<std::optional<DeskOpenDialogAnswer>>(QWidget* context, const QString& title, qint64 initialGuests,
                                                     qint64 holdNum),
         "DeskOpenFlowHooks.openDeskDialog", "pages/desk">
        openDeskDialog;
    // Marks a booking as seated (finish type 1); true when it was.
    Seam<Future<bool>(qint64 bookingId, qint64 finishType, bool isFetch), "DeskOpenFlowHooks.seatBooking", "pages/desk">
        seatBooking;
    Seam<void(const AssistantDeskItem& desk), "DeskOpenFlowHooks.setDeskInService", "pages/desk"> setDeskInService;
    // Loads a booking's pre-order cart into the shopping bag.
    Seam<Future<bool>(const QString& preOrderCartId), "DeskOpenFlowHooks.loadPreOrderCart", "pages/desk">
        loadPreOrderCart;
    // "opened from the desk panel" for the reservations (2).
    Seam<void(int), "DeskOpenFlowHooks.setReserveOpenData", "pages/desk"> setReserveOpenData;
    // Opens the desk detail; the future completes when that route closes.
    Seam<Future<QVariant>(QWidget* context, qint64 deskId), "DeskOpenFlowHooks.openDeskDetail", "pages/desk">
        openDeskDetail;
    Seam<void(qint64), "DeskOpenFlowHooks.setNextOpenItemNumber", "pages/desk"> setNextOpenItemNumber;
    // The menu page over the desk detail, returning to the panel.
    Seam<void(QWidget* context, bool collectDeposit), "DeskOpenFlowHooks.openMenu", "pages/desk"> openMenu;
    // Drops the member of the cashier's sale.
    Seam<void(), "DeskOpenFlowHooks.memberClear", "pages/desk"> memberClear;
    // Sets the menu cache's service-fee callback back to one without fees.
    Seam<void(), "DeskOpenFlowHooks.resetServiceFee", "pages/desk"> resetServiceFee;
    // Leaving the panel: no desk in service, and (with a store signed in) the
    // cashier's cart emptied on the server and here, the cart of the table
    // that was in service left as it is.
    Seam<void(), "DeskOpenFlowHooks.clearDeskInService", "pages/desk"> clearDeskInService;
    Seam<void(), "DeskOpenFlowHooks.emptyCart", "pages/desk"> emptyCart;

    // The routes through the application's navigator and the cashier's sale of `scope`.
    static DeskOpenFlowHooks defaults(ProviderScope& scope);
};

inline const Provider<DeskOpenFlowHooks> deskOpenFlowHooksProvider{
    "deskOpenFlowHooks", [](ProviderScope& s) { return std::make_shared<DeskOpenFlowHooks>(DeskOpenFlowHooks::defaults(s)); },
    ProviderLife::process};

// Runs the flow for `tile`; it stops at each of its checks once the tile is gone.
void runDeskOpenFlow(DeskItem* tile);

}  // namespace kelo
