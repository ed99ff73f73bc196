#pragma once
// The member side drawer of a screen that works on a member, with three
// views: the search ("select": mobile on the pad, the member's code, the
// customer's authorisation), the registration form ("add") and the attached
// member ("detail"). The screen's route picks the member the drawer works on
// (the sale's, the saved-liquor deposit's or the customer page's) and the
// view key; an attached member always shows its details; views change with a
// 300 ms sideways transition.
//
// Choosing or registering a member runs the route's follow-ups: the sale's
// member prices and server cart (not at the desk detail, which keeps its
// own), the link to the table in service, and on the settlement page the
// exchange-goods offers and a new confirm; the customer page turns to the
// member's details; the deposit needs nothing more. A follow-up that fails
// keeps the member and says so. Clearing unlinks the table, empties the
// server cart at the menu and clears the member; when it fails the drawer
// stays open. A drawer that only sets or clears (selectOnly) skips every
// follow-up. A step still running when the member, the store or the brand
// changed, or when the drawer closed, ends silently.
//
//   auto* drawer = new MemberDrawer({.fromPath = u"/checkstand/menu"_s});
//   scaffold->setDrawer(drawer);
#include "pages/customer/customer_360/customer_360_panel.h"
#include "provider/notifier.h"
#include "pages/customer/state/member_holder.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QVariantAnimation;

namespace kelo {

class PreferenceStore;

// The user's choice whether the member drawer opens widened with the customer
// 360 panel beside the member: the preference "customer.auto_expand_360",
// on when it was never set.
class Customer360AutoExpand : public StateNotifier<bool> {
public:
    static constexpr auto kPreference = "customer.auto_expand_360";
    explicit Customer360AutoExpand(PreferenceStore* prefs);
    void set(bool on);

private:
    PreferenceStore* prefs_;
};
extern const Provider<Customer360AutoExpand> customer360AutoExpandProvider;

// Whether the open member drawer is widened to show the customer 360 panel
// beside the member. It lives while a drawer holds it: a drawer opened
// later starts again from the user's auto-expand choice, read once.
class CustomerDrawer360Expanded : public StateNotifier<bool> {
public:
    using StateNotifier<bool>::StateNotifier;
    void toggle() { setState(!state()); }
    int holders = 0;  // the open drawers holding it; the last to let go drops it
};
extern const Provider<CustomerDrawer360Expanded> customerDrawer360ExpandedProvider;

// Whether the drawer's widening has ended, so the 360 header and panel may
// be built (an empty box until then). The drawer sets it; it lives as the
// expansion does.
class CustomerDrawer360ContentReady : public StateNotifier<bool> {
public:
    using StateNotifier<bool>::StateNotifier;
    void set(bool ready) {
        if (ready != state()) setState(ready);
    }
    int holders = 0;
};
extern const Provider<CustomerDrawer360ContentReady> customerDrawer360ContentReadyProvider;

class CheckStandNotifier;

class KeloButton;
class KeloDrawerHeader;
class KeloTextController;
class MemberAddForm;
class MemberDetailView;
class MemberSelectPanel;

struct MemberDrawerOptions {
    QString fromPath;      // the host screen's route; none for the open-desk dialog
    QString title;         // empty: "Select Customer"
    bool selectOnly = false;  // only set or clear the member, no cart, table or settlement follow-up
};

// What the settlement page lends the drawer for its follow-ups: reloading the
// exchange-goods offers for the member (true when they came), and confirming
// the order again for the new member, first reloading the offers when asked.
struct MemberDrawerSettlementSteps {
    Seam<Future<bool>(), "MemberDrawerSettlementSteps.fetchExchangeGoods", "member lookup"> fetchExchangeGoods;
    Seam<void(bool reloadExchangeGoods), "MemberDrawerSettlementSteps.firstConfirm", "member lookup"> firstConfirm;
};

class MemberDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kMax360Width = 400;
    static constexpr int kWidenMs = 240;
    explicit MemberDrawer(MemberDrawerOptions options, QWidget* parent = nullptr);
    explicit MemberDrawer(const QString& fromPath, QWidget* parent = nullptr);
    ~MemberDrawer() override;

    QString fromPath() const { return options_.fromPath; }
    const MemberDrawerOptions& options() const { return options_; }
    // The settlement page's follow-ups (only that page gives them).
    void setSettlementSteps(MemberDrawerSettlementSteps steps);
    // The holder of the member the drawer works on (by its route).
    const MemberHolder& holder() const { return holder_; }
    // "select", "add" or "detail", as shown.
    QString view() const;
    bool busy() const { return busy_; }
    // The views while shown, else null.
    MemberSelectPanel* selectPanel() const;
    MemberAddForm* addForm() const;
    MemberDetailView* detailView() const { return shown_ == u"detail" ? detail_ : nullptr; }
    // Widened beside the detail view for the customer 360 panel (each opening
    // starts from the user's auto-expand choice).
    bool expanded() const { return expanded360_ && expanded360_->state(); }
    // The width the drawer is on its way to: 360, and beside the detail view
    // while expanded as much of the rest of the screen as the 360 panel takes.
    int targetWidth() const;
    // The widening has ended: the 360 header and panel may be built.
    bool contentReady() const { return ready360_ && ready360_->state(); }
    QWidget* side360Header() const { return side360Header_; }
    QWidget* side360Panel() const { return side360Panel_; }
    // The customer 360 panel of the attached member, once the widening has ended.
    Customer360Panel* panel360() const { return panel360_; }
    // The detail view's Details.
    void toggleExpanded();
    // The search field's text (null while the search view is not shown).
    KeloTextController* mobileController() const;

    // The pad's and buttons' actions (tests call them as taps do).
    void pressKey(const QString& key);
    // The pad's Confirm: the keyword search of the field's text.
    Future<bool> search();
    Future<bool> cancelSelection();
    void closeDrawer();

signals:
    // A member was taken (chosen true) or cleared through the drawer, once
    // the route's follow-ups are done.
    void memberChanged(bool chosen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Future<bool> completeSelection();
    void rebuild();
    void showView(const QString& key);
    void setBusy(bool busy);
    void widen();
    // An end drawer keeps its right edge where it is unless `keepEdge` is false.
    void setDrawerWidth(int width, bool keepEdge = true);
    void showSide360();
    // Finds the page's holders once the drawer is in its page.
    bool bindHolder(ProviderScope* scope);
    bool isSettlement() const;
    // Takes the 360 flags of the scope while the drawer is open, and lets
    // them go when it closes.
    void hold360();
    void letGo360();
    void setContentReady(bool ready);

    MemberDrawerOptions options_;
    MemberHolder holder_;
    std::optional<MemberDrawerSettlementSteps> settlement_;
    bool busy_ = false;
    KeloDrawerHeader* header_ = nullptr;
    QStackedWidget* views_ = nullptr;
    QString shown_;
    QPointer<QWidget> transient_;  // the search or registration view while shown
    MemberDetailView* detail_ = nullptr;
    QPointer<ProviderScope> scope360_;
    QPointer<CustomerDrawer360Expanded> expanded360_;
    QPointer<CustomerDrawer360ContentReady> ready360_;
    bool freshOpening_ = false;  // the next width is taken at once, not animated
    bool scaffoldBound_ = false;
    QVariantAnimation* widthAnimation_ = nullptr;
    QWidget* side360Header_ = nullptr;
    QWidget* side360Panel_ = nullptr;
    QPointer<Customer360Panel> panel360_;
};

}  // namespace kelo
