#pragma once
// What the shift area reads of the signed-in terminal and asks of its
// neighbours: the user and the store on the shift screens, the account's
// permissions, the parked-order count, the cash drawer, the print engine's
// equipment id and jobs, the clock, and what a confirmed hand-over does
// outside the shift area (the sign-out). Start-up overrides
// handoverSessionProvider with the app-wide state wired in; a hook that is
// not given reads as empty (no user, no store, no permission, no parked
// order) and asks for nothing.
//
//   auto* session = ProviderScope::of(this)->read(handoverSessionProvider);
//   if (session->hasPermission(u"CheckstandDaily.manageView"_s)) ...
//   connect(session, &Notifier::changed, this, &Page::rebuild);   // user, store or count published
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "services/printer/model/kelo_printer_model.h"
#include "utils/clock.h"
#include "utils/seam.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace kelo {

// The local clock of the shift screens and the default queries; tests replace it.
using HandoverClock = std::function<QDateTime()>;

// What a confirmed hand-over does outside the shift area.
struct HandoverSignOut {
    // Forget token, brand and store and go to the login page. Not given: the
    // login page is opened in place of every route (it ends the sign-in itself).
    Seam<void(), "HandoverSignOut.clearSignIn", "pages/account"> clearSignIn;
    Seam<void(), "HandoverSignOut.mqttDisconnect", "pages/account"> mqttDisconnect;  // 6 s after the hand-over
    Seam<void(), "HandoverSignOut.printerLogout", "pages/account"> printerLogout;    // 6 s after the hand-over
    Seam<void(const PrintInfoFromMqtt&), "HandoverSignOut.printHandoverJob", "pages/account">
        printHandoverJob;  // newTask with viaHandOver true
};

struct HandoverSessionUser {
    QString avatar;
    QString nickname;
    QString mobile;
};

struct HandoverSessionStore {
    QString name;
    bool vazovevPsiOpen = false;  // the store closes its day with the outside stock service
    qint64 handoverMode = 0;      // 0 blind hand-over, else open
    qint64 handoverType = 0;      // 1 by shift, else by cashier
};

struct HandoverSessionHooks {
    Seam<HandoverSessionUser(), "HandoverSessionHooks.user", "pages/account"> user;
    Seam<HandoverSessionStore(), "HandoverSessionHooks.store", "pages/account"> store;
    Seam<bool(const QString& key), "HandoverSessionHooks.hasPermission", "pages/account"> hasPermission;
    Seam<int(), "HandoverSessionHooks.orderStashCount", "pages/account"> orderStashCount;
    // Counts the parked orders again; the owner calls HandoverSession::publish
    // when the new count is there.
    Seam<void(), "HandoverSessionHooks.recountOrderStash", "pages/account"> recountOrderStash;
    // Hands the print engine the local cash-drawer job.
    Seam<void(), "HandoverSessionHooks.openCashDrawer", "pages/account"> openCashDrawer;
    Seam<QString(), "HandoverSessionHooks.cashierEquipmentId", "pages/account"> cashierEquipmentId;
    HandoverClock clock;
    HandoverSignOut signOut;
};

class HandoverSession : public Notifier {
public:
    static inline const QString kCashDrawerPermission = QStringLiteral("CheckstandPay.cashDrawer");
    static inline const QString kDailySettlementPermission = QStringLiteral("CheckstandDaily.manageView");

    explicit HandoverSession(HandoverSessionHooks hooks = {});

    HandoverSessionUser user() const { return hooks_.user ? hooks_.user() : HandoverSessionUser{}; }
    HandoverSessionStore store() const { return hooks_.store ? hooks_.store() : HandoverSessionStore{}; }
    bool hasPermission(const QString& key) const { return hooks_.hasPermission && hooks_.hasPermission(key); }
    int orderStashCount() const { return hooks_.orderStashCount ? hooks_.orderStashCount() : 0; }
    void recountOrderStash() const {
        if (hooks_.recountOrderStash) hooks_.recountOrderStash();
    }
    QString cashierEquipmentId() const { return hooks_.cashierEquipmentId ? hooks_.cashierEquipmentId() : QString(); }
    QDateTime now() const { return hooks_.clock ? hooks_.clock() : kelo::Clock::now(); }
    const HandoverClock& clock() const { return hooks_.clock; }
    const HandoverSignOut& signOut() const { return hooks_.signOut; }

    // The cash drawer opens only for an account with the cash-drawer
    // permission; without it nothing happens and nothing is shown.
    void openCashBox() const;

    // Tells the watching screens that the user, the store or the count changed.
    void publish() { emit changed(); }

private:
    HandoverSessionHooks hooks_;
};

inline const Provider<HandoverSession> handoverSessionProvider{
    "handoverSession", [](ProviderScope&) { return std::make_shared<HandoverSession>(); }};

}  // namespace kelo
