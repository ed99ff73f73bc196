/*
 * Switches the customer page between the search view, the member detail and the store's order
 * lists, driven by shared notifiers and not by direct calls. A tap on a button only writes the tab
 * key; the key's change signal runs rebuild, which checks the wanted page against permissions and
 * store mode, refreshes the buttons and replaces the body when the page differs. Drawer keys
 * arrive the same way in showEndDrawer. The entry widget prepares the provider scope first and
 * makes the page last, because the page looks up its providers through its parent while it is
 * constructed.
 */
#include "pages/customer/manage/customer_manage_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/customer_info/member_record_panels.h"
#include "pages/customer/customer_info/member_select.h"
#include "pages/customer/manage/member_detail.h"
#include "pages/customer/customer_info/widgets/customer_record_tabs.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/customer/gift_card_order/gift_card_order_page.h"
#include "pages/customer/member_card_order/member_card_order_page.h"
#include "pages/customer/paycode_order/paycode_order_page.h"
#include "pages/customer/stored_order/stored_order_page.h"
#include "pages/order/state/order_list_state.h"
#include "pages/order/widgets/address/order_info_drawers.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/providers.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// 20 more than kButtonHeight, so a centred button has 10 free above and below it.
constexpr int kButtonRowHeight = 60;
constexpr int kButtonLead = 102;

// One button stands for both the search view and the member detail, so the two share a text. The
// text is looked up at each call, which is how a language switch reaches the buttons through
// rebuild.
QString pageButtonText(CustomerManagerPage page) {
    const auto& tx = t().customer;
    switch (page) {
    case CustomerManagerPage::select:
    case CustomerManagerPage::detail: return tx.manage.customerInfo;
    case CustomerManagerPage::storedOrder: return tx.customerDetail.tabs.storedOrder;
    case CustomerManagerPage::payCodeOrder: return tx.customerDetail.tabs.paycodeOrder;
    case CustomerManagerPage::memberCardOrder: return tx.customerDetail.tabs.memberCardOrder;
    case CustomerManagerPage::giftCardOrder: return tx.customerDetail.tabs.giftCardOrder;
    }
    // The switch has no default, so a compiler that checks enum switches can point out a page
    // without a text. This return only serves a value outside the listed ones.
    return {};
}

}  // namespace

CustomerManage::CustomerManage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"CustomerManage"_s);
    ProviderScope* scope = ProviderScope::of(parent);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* buttons = new QWidget(body);
    buttons->setFixedHeight(kButtonRowHeight);
    buttonRow_ = new QHBoxLayout(buttons);
    buttonRow_->setContentsMargins(kButtonLead, 0, 0, 0);
    buttonRow_->setSpacing(12);
    buttonRow_->addStretch(1);
    buttonKeys_ = new KeloKeyedChildren(buttonRow_, this);
    column->addWidget(buttons);
    stack_ = new QStackedWidget(body);
    column->addWidget(stack_, 1);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setAppBar(new WindowsTitleBarContainer(QLatin1StringView(kCustomerManageRoute)));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    // Without a scope nothing is connected and rebuild returns early: the title bar and side menu
    // are there, but no buttons and no body.
    if (scope) {
        tabKey_ = scope->read(customerTabKeyProvider);
        connect(tabKey_, &Notifier::changed, this, &CustomerManage::rebuild);
        info_ = scope->read(customerInfoRpProvider);
        info_->hold(this);
        connect(info_, &Notifier::changed, this, &CustomerManage::rebuild);
        // Store mode and permissions both decide which buttons exist and which page may be shown,
        // so a change in either runs the whole check again.
        connect(scope->read(isSingleStoreRpProvider), &Notifier::changed, this, &CustomerManage::rebuild);
        connect(scope->read(accountPermRpProvider), &Notifier::changed, this, &CustomerManage::rebuild);
        connect(scope->read(orderChildPageDrawerProvider), &Notifier::changed, this, &CustomerManage::showEndDrawer);
    }
    // Nothing else in the constructor calls rebuild, so the first body comes through this callback
    // or a later notifier change. It has to stay below the layout code, because rebuild fills
    // buttonRow_ and stack_.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Finds the button by the object name rebuild gave it; null when the page has no button at
// present, for example for want of a permission.
KeloButton* CustomerManage::button(CustomerManagerPage page) const {
    for (KeloButton* b : buttons_)
        if (b->objectName() == customerPageButtonName(page)) return b;
    return nullptr;
}

// Null while another kind of body is shown, or when there is none.
MemberSelect* CustomerManage::search() const { return qobject_cast<MemberSelect*>(body_.data()); }
MemberDetail* CustomerManage::detail() const { return qobject_cast<MemberDetail*>(body_.data()); }

// The customer button has two targets: with a member chosen (say id 42) it leads to the detail,
// with id 0 to the search.
void CustomerManage::tapButton(CustomerManagerPage page) {
    if (!tabKey_) return;
    if (page == CustomerManagerPage::select) {
        ProviderScope* scope = ProviderScope::of(this);
        const bool member = scope && scope->read(customerInfoRpProvider)->member().id >= 1;
        tabKey_->set(member ? CustomerManagerPage::detail : CustomerManagerPage::select);
        return;
    }
    // Passed on unchecked: customerPageShown in rebuild has the last word on what appears.
    tabKey_->set(page);
}

// The buttons are refreshed on every run, before the early return further down, since their texts
// and number can change while the page stays the same.
void CustomerManage::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const AccountPermRp* perms = scope->read(accountPermRpProvider);
    const CustomerPermissions has = [perms](const QString& key) { return perms->has(key); };
    const bool single = scope->read(isSingleStoreRpProvider)->state();
    const CustomerManagerPage wanted = tabKey_ ? tabKey_->state() : CustomerManagerPage::select;
    // The key keeps the wanted page even when another one is shown, so a permission that arrives
    // later can bring it up without a new tap.
    const CustomerManagerPage shown = customerPageShown(wanted, has, single);

    // The buttons are keyed by their page: an answer, a permission or a page
    // change sets the look and text of the kept ones, so a press begun on one
    // lands, and only a button that comes or goes is made or dropped.
    const bool customerCurrent = shown == CustomerManagerPage::select || shown == CustomerManagerPage::detail;
    const QList<CustomerManagerPage> pages = customerPageButtons(has, single);
    auto specOf = [&](CustomerManagerPage page) {
        // With the detail shown, the customer button is primary although its own page is select;
        // the other buttons compare directly.
        const bool current = page == CustomerManagerPage::select ? customerCurrent : page == shown;
        return KeloButtonSpec{.type = current ? KeloButtonType::primary : KeloButtonType::outline,
                              .text = pageButtonText(page),
                              .size = {kButtonWidth, kButtonHeight},
                              .fontSize = 14,
                              .fontWeight = 600};
    };
    QStringList keys;
    for (CustomerManagerPage page : pages) keys << customerPageButtonName(page);
    // Both callbacks capture this method's locals by reference, so they may run only during the
    // update call. The tap handler outlives it and therefore takes its page by value.
    buttonKeys_->update(
        keys,
        [&](int i) -> QWidget* {
            const CustomerManagerPage page = pages[i];
            auto* b = new KeloButton(specOf(page), buttonRow_->parentWidget());
            b->setObjectName(customerPageButtonName(page));
            connect(b, &KeloTapArea::tapped, this, [this, page] { tapButton(page); });
            return b;
        },
        [&](QWidget* w, int i) {
            auto* b = static_cast<KeloButton*>(w);
            const KeloButtonSpec spec = specOf(pages[i]);
            // Type and text are the only parts of the spec that vary between runs; size and font
            // are constant, so comparing these two is enough.
            if (b->spec().type != spec.type || b->text() != spec.text) b->setSpec(spec);
        });
    // Refilled each time, because update may have dropped buttons that the old list still points
    // to.
    buttons_.clear();
    for (QWidget* w : buttonKeys_->children()) buttons_ << static_cast<KeloButton*>(w);

    // shown_ starts as select, so without built_ a first run on the search view would return here
    // and leave the stack empty.
    if (built_ && shown == shown_) return;
    built_ = true;
    shown_ = shown;
    QWidget* next = nullptr;
    if (shown == CustomerManagerPage::select) next = new MemberSelect(stack_);
    else if (shown == CustomerManagerPage::detail) next = new MemberDetail(stack_);
    else if (shown == CustomerManagerPage::storedOrder) next = new StoredOrder(stack_);
    else if (shown == CustomerManagerPage::memberCardOrder) next = new MemberCardOrder(stack_);
    else if (shown == CustomerManagerPage::giftCardOrder) next = new GiftCardOrder(stack_);
    else next = new PayCodeOrder(stack_);
    // Another side button's page: the one before leaves whole.
    next->setProperty(kKeloStepProperty, true);
    QWidget* old = body_;
    // Set before the transition, so body(), search() and detail() already answer for the new page
    // while the old one leaves.
    body_ = next;
    PanelTransition::replace(stack_, old, next);
}

// Tries the key as the registration drawer, then as a member's order, then as a drawer of the open
// order. Only the last branch also opens the drawer itself.
void CustomerManage::showEndDrawer() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const QString key = scope->read(orderChildPageDrawerProvider)->state();
    // The registration drawer; the record tabs' order details come with their panels.
    if (key == u"addMember") {
        auto* drawer = new MemberDrawer(MemberDrawerOptions{.fromPath = QString::fromLatin1(kCustomerManageRoute),
                                                            .title = t().customer.customerSelect.registerMember});
        drawer->setObjectName(u"customerManageMemberDrawer"_s);
        scaffold_->setEndDrawer(drawer);
    } else if (QWidget* drawer = makeMemberOrderDrawer(key, this)) {
        scaffold_->setEndDrawer(drawer);
    } else {
        // The open order's own drawers (its log, refunds, delivery ...): the
        // pay-code page's order, or the member's goods order of the record tab.
        auto* payCode = qobject_cast<PayCodeOrder*>(body_.data());
        // The pay-code page holds its own order; the other pages use the one in the scope, which
        // CustomerManageEntry overrides for this page.
        OrderDetailRp* order = payCode ? payCode->holders()->detail() : scope->read(orderDetailRpProvider);
        // Without a loaded order, or with a key that yields no drawer, the present end drawer is
        // left as it is.
        if (QWidget* orderDrawer = order && order->orderDetail() ? orderDetailDrawerFor(key, order) : nullptr) {
            scaffold_->setEndDrawer(orderDrawer);
            scaffold_->openEndDrawer();
        }
    }
}

// --- Entry -------------------------------------------------------------------

std::optional<CustomerManageNavigation> CustomerManageEntry::navigationOf(const QVariant& argument) {
    // canConvert also accepts types with a registered conversion; the type comparison narrows it
    // to exactly a navigation. Anything else, an empty variant included, gives nullopt.
    if (argument.canConvert<CustomerManageNavigation>() &&
        argument.metaType() == QMetaType::fromType<CustomerManageNavigation>())
        return argument.value<CustomerManageNavigation>();
    return std::nullopt;
}

CustomerManageEntry::CustomerManageEntry(const std::optional<CustomerManageNavigation>& navigation, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"CustomerManageEntry"_s);
    ProviderScope* outer = ProviderScope::of(parent);
    if (outer) {
        // The order a record tab opens is the page's own: it goes with the
        // page, and an order page left underneath keeps its selected order.
        scope_ = ProviderScope::nested(outer, this);
        // Attached before CustomerManage is made, since that looks for its scope from this widget
        // upwards.
        scope_->attachTo(this);
        auto order = std::make_shared<OrderDetailRp>(scope_);
        // No row of the order centre's list is on this page: an operation's
        // patch of its list row has none to go to.
        order->setRowPatch([](qint64, qint64, std::optional<qint64>) {});
        scope_->overrideWith(orderDetailRpProvider, std::move(order));
    }
    if (navigation && outer) {
        // The page's own member and keys, dropped with the page.
        auto tab = std::make_shared<CustomerTabKey>(CustomerManagerPage::detail);
        scope_->overrideWith(customerTabKeyProvider, tab);
        scope_->overrideWith(customerOrderTypeKeyProvider, std::make_shared<CustomerOrderTypeKey>(navigation->orderType));
        scope_->overrideWith(customerInfoRpProvider,
                             std::make_shared<CustomerInfoRp>(tab.get(), outer->read(sharedPreferencesProvider),
                                                              navigation->member));
    } else if (outer) {
        // A page opened afresh starts on the search with the first record tab.
        outer->read(customerTabKeyProvider)->set(CustomerManagerPage::select);
        outer->read(customerOrderTypeKeyProvider)->set(CustomerOrderType::customer360);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = new CustomerManage(this);
    layout->addWidget(page_);
}

}  // namespace kelo

#include "moc_customer_manage_page.cpp"
