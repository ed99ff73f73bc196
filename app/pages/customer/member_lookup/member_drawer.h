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
#include "utils/future.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;

namespace kelo {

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
    explicit MemberDrawer(const QString& fromPath, QWidget* parent = nullptr);

    QString fromPath() const { return fromPath_; }
    // "select", "add" or "detail", as shown.
    QString view() const;
    bool busy() const { return busy_; }
    // The views while shown, else null.
    MemberSelectPanel* selectPanel() const;
    MemberAddForm* addForm() const;
    MemberDetailView* detailView() const { return shown_ == u"detail" ? detail_ : nullptr; }
    // Widened beside the detail view for the customer 360 panel.
    bool expanded() const { return expanded_; }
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

    QString fromPath_;
    QPointer<CheckStandNotifier> sale_;
    bool busy_ = false;
    KeloDrawerHeader* header_ = nullptr;
    QStackedWidget* views_ = nullptr;
    QString shown_;
    QPointer<QWidget> transient_;  // the search or registration view while shown
    MemberDetailView* detail_ = nullptr;
    bool expanded_ = false;
    bool contentReady_ = false;
};

}  // namespace kelo
