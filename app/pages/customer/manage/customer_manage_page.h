#pragma once
// The customer page ("/customer/manage"): the window's title bar, a row of
// buttons (Customer Info, and by permission the store's top-up, pay-code,
// card and gift-card orders) and below it the search view or the member
// detail, switched with the page's transition; the side menu as its drawer
// and, as its end drawer, what the side-drawer key names (the registration
// drawer for "addMember", a record tab's order, and that order's log, refund
// and delivery drawers, as for the pay-code page's order).
//
// Opened without an argument it starts on the search view with the page's
// member as the holder has it; opened with a CustomerManageNavigation it
// runs in a scope of its own (its member holder and keys), starting on that
// member's detail at the asked record tab, and drops them when it goes.
//
//   auto* page = new CustomerManageEntry(argument, parent);   // the route table
#include "pages/customer/state/customer_page_keys.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QStackedWidget;

namespace kelo {

class CustomerInfoRp;
class MemberDetail;
class KeloButton;
class KeloKeyedChildren;
class KeloScaffold;
class MemberSelect;
class ProviderScope;

class CustomerManage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 158;
    static constexpr int kButtonHeight = 40;
    explicit CustomerManage(QWidget* parent = nullptr);

    KeloScaffold* scaffold() const { return scaffold_; }
    QList<KeloButton*> buttons() const { return buttons_; }
    KeloButton* button(CustomerManagerPage page) const;
    // The body shown now (the search view, the member detail or a store list).
    QWidget* body() const { return body_; }
    CustomerManagerPage shown() const { return shown_; }
    MemberSelect* search() const;
    MemberDetail* detail() const;
    void tapButton(CustomerManagerPage page);

private:
    void rebuild();
    void showEndDrawer();

    QPointer<CustomerTabKey> tabKey_;
    QPointer<CustomerInfoRp> info_;
    KeloScaffold* scaffold_ = nullptr;
    QHBoxLayout* buttonRow_ = nullptr;
    KeloKeyedChildren* buttonKeys_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QList<KeloButton*> buttons_;
    QPointer<QWidget> body_;
    CustomerManagerPage shown_ = CustomerManagerPage::select;
    bool built_ = false;
};

class CustomerManageEntry : public QWidget {
    Q_OBJECT
public:
    explicit CustomerManageEntry(const std::optional<CustomerManageNavigation>& navigation, QWidget* parent = nullptr);
    // The route's argument as a navigation, when it is one.
    static std::optional<CustomerManageNavigation> navigationOf(const QVariant& argument);

    CustomerManage* page() const { return page_; }
    // The page's own scope (its member and keys with a navigation, and the
    // order its record tabs open), null without an outer scope.
    ProviderScope* ownScope() const { return scope_; }

private:
    ProviderScope* scope_ = nullptr;
    CustomerManage* page_ = nullptr;
};

}  // namespace kelo
