#pragma once
// The member side drawer of a sale screen, with three views: the search
// ("select": mobile on the pad, the member's code, the customer's
// authorisation), the registration form ("add") and the attached member
// ("detail"). The sale's drawer card key picks the view, and an attached
// member always shows its details; views change with a 300 ms sideways
// transition. Choosing or registering a member moves the sale onto the
// member's prices and server cart and, at a desk, links the member to the
// table's order; clearing undoes both. A step still running when the member,
// the store or the brand changed, or when the drawer closed, ends silently.
//
//   auto* drawer = new MemberDrawer(QStringLiteral("/checkstand/menu"));
//   scaffold->setDrawer(drawer);
#include "pages/customer/customer_360/customer_360_panel.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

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

class CheckStandNotifier;

class KeloButton;
class KeloDrawerHeader;
class KeloTextController;
class MemberAddForm;
class MemberDetailView;
class MemberSelectPanel;

class MemberDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kMax360Width = 400;
    static constexpr int kWidenMs = 240;
    explicit MemberDrawer(const QString& fromPath, QWidget* parent = nullptr);

    QString fromPath() const { return fromPath_; }
    // "select", "add" or "detail", as shown.
    QString view() const;
    bool busy() const { return busy_; }
    // The views while shown, else null.
    MemberSelectPanel* selectPanel() const;
    MemberAddForm* addForm() const;
    MemberDetailView* detailView() const { return shown_ == u"detail" ? detail_ : nullptr; }
    // Widened beside the detail view for the customer 360 panel (the drawer
    // starts from the user's auto-expand choice).
    bool expanded() const { return expanded_; }
    // The width the drawer is on its way to: 360, and beside the detail view
    // while expanded as much of the rest of the screen as the 360 panel takes.
    int targetWidth() const;
    // The widening has ended: the 360 header and panel may be built.
    bool contentReady() const { return contentReady_; }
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
    // its cart and table link are done.
    void memberChanged(bool chosen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Future<bool> completeSelection();
    void rebuild();
    void showView(const QString& key);
    void setBusy(bool busy);
    void widen();
    void setDrawerWidth(int width);
    void showSide360();

    QString fromPath_;
    QPointer<CheckStandNotifier> sale_;
    bool busy_ = false;
    KeloDrawerHeader* header_ = nullptr;
    QStackedWidget* views_ = nullptr;
    QString shown_;
    QPointer<QWidget> transient_;  // the search or registration view while shown
    MemberDetailView* detail_ = nullptr;
    bool expanded_ = false;
    bool expandedRead_ = false;
    bool contentReady_ = false;
    QVariantAnimation* widthAnimation_ = nullptr;
    QWidget* side360Header_ = nullptr;
    QWidget* side360Panel_ = nullptr;
    QPointer<Customer360Panel> panel360_;
};

}  // namespace kelo
