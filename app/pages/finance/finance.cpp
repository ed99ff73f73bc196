/*
 * Shows a bar of report tabs over one report body, both driven by the page type held in
 * financeProvider. A tap only writes that type; the notifier's change signal then restyles the
 * tabs and swaps the body, so a change from elsewhere takes the same path. Nothing is filled in
 * until start() runs at the first showing that finds a scope. It takes the permissions once, and
 * these decide which tabs exist and which one is chosen after a short delay.
 */
#include "pages/finance/finance.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

// The starting type, businessIncome, belongs to no tab in financeTabs(), so no tab is marked until
// start() or a tap chooses one.
const Provider<FinancePageNotifier> financeProvider{
    "financeProvider",
    [](ProviderScope&) { return std::make_shared<FinancePageNotifier>(FinancePageType::businessIncome); },
    ProviderLife::process};

// The order here is the order in the bar. The labels are in the current language, so the list is
// made anew at each rebuild. Permission and page type are paired by hand and their names may
// differ, as with receivables and paymentReconciliation.
QList<FinanceTab> financeTabs() {
    const auto& n = t().finance.nav;
    return {{u"CheckstandFinance.businessIncome"_s, FinancePageType::overallBusiness, n.overallBusiness},
            {u"CheckstandFinance.goodsSummary"_s, FinancePageType::goodsSummary, n.goodsSummary},
            {u"CheckstandFinance.timeSpanSummary"_s, FinancePageType::timeSpanSummary, n.timeSpanSummary},
            {u"CheckstandFinance.deskSummary"_s, FinancePageType::deskSummary, n.deskSummary},
            {u"CheckstandFinance.businessData"_s, FinancePageType::businessData, n.businessData},
            {u"CheckstandFinance.receivables"_s, FinancePageType::paymentReconciliation, n.paymentReconciliation},
            {u"CheckstandFinance.groupPurchaseReconciliation"_s, FinancePageType::groupPurchaseReconciliation,
             n.groupPurchaseReconciliation},
            {u"CheckstandFinance.dailySummary"_s, FinancePageType::dailySummary, n.dailySummary}};
}

std::optional<FinancePageType> financeFirstPermitted(const QList<QString>& permissions) {
    // This order is not that of the bar: group purchase reconciliation comes second here but
    // seventh there. A user with only that and the goods summary therefore starts on the former,
    // though the goods tab stands further left.
    static const std::pair<QLatin1StringView, FinancePageType> order[] = {
        {"CheckstandFinance.businessIncome"_L1, FinancePageType::overallBusiness},
        {"CheckstandFinance.groupPurchaseReconciliation"_L1, FinancePageType::groupPurchaseReconciliation},
        {"CheckstandFinance.goodsSummary"_L1, FinancePageType::goodsSummary},
        {"CheckstandFinance.timeSpanSummary"_L1, FinancePageType::timeSpanSummary},
        {"CheckstandFinance.deskSummary"_L1, FinancePageType::deskSummary},
        {"CheckstandFinance.businessData"_L1, FinancePageType::businessData},
        {"CheckstandFinance.receivables"_L1, FinancePageType::paymentReconciliation},
        {"CheckstandFinance.dailySummary"_L1, FinancePageType::dailySummary}};
    for (const auto& [key, type] : order)
        if (permissions.contains(key)) return type;
    return std::nullopt;
}

Finance::Finance(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Finance"_s);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QScrollArea(body);
    bar->setObjectName(u"financeTabBar"_s);
    bar->setFixedHeight(60);
    bar->setFrameShape(QFrame::NoFrame);
    bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the row of tabs fill the bar when it is narrower than the bar, so the stretch at its
    // end can hold the tabs to the left.
    bar->setWidgetResizable(true);
    keloTouchScroll(bar);
    auto* tabs = new QWidget;
    tabRow_ = new QHBoxLayout(tabs);
    tabRow_->setContentsMargins(12, 10, 8, 10);
    tabRow_->setSpacing(8);
    tabRow_->addStretch(1);
    bar->setWidget(tabs);
    column->addWidget(bar);
    stack_ = new QStackedWidget(body);
    emptyBody_ = new QWidget(stack_);
    emptyBody_->setObjectName(u"financeEmptyBody"_s);
    // Added first, so the stack has a current widget before any report is made. It stays for the
    // life of the page, for types that have no report body.
    stack_->addWidget(emptyBody_);
    column->addWidget(stack_, 1);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::pageGrey);
    scaffold_->setAppBar(new WindowsTitleBarContainer(u"/finance2"_s));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    // Before start() there are no permissions to build tabs from, so a language change has nothing
    // to redo.
    bindTexts(this, [this](const Translations&) {
        if (started_) rebuildTabs();
    });
}

void Finance::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) start();
}

void Finance::start() {
    // The route table makes the page before it sits in the window: the scope
    // is read once it shows.
    ProviderScope* scope = ProviderScope::of(this);
    // Returns with started_ still false, so the next showing tries again.
    if (!scope) return;
    started_ = true;
    notifier_ = scope->read(financeProvider);
    // One snapshot per opening: a change while open keeps the tabs.
    perms_ = scope->read(accountPermRpProvider)->state();
    connect(notifier_, &Notifier::changed, this, [this] {
        rebuildTabs();
        showBody();
    });
    // Draws the state the notifier already holds; its signal comes only with later changes.
    rebuildTabs();
    showBody();
    // Moves to the first permitted page whatever the notifier held before, or leaves it when
    // nothing is permitted. The timer is bound to this page, so it does not fire once the page is
    // destroyed.
    QTimer::singleShot(kFirstTabDelayMs, this, [this] {
        if (const auto first = financeFirstPermitted(perms_); first && notifier_) notifier_->setState(*first);
    });
}

// Finds a button by the property rebuildTabs() put on it; null means the tab has not been made,
// for instance for want of permission.
KeloButton* Finance::tabButton(FinancePageType type) const {
    for (KeloButton* b : buttons_)
        if (b->property("financePageType").toInt() == int(type)) return b;
    return nullptr;
}

// Changes the state only; the tabs and the body follow through the signal connected in start(). A
// tap before that has no effect.
void Finance::tapTab(FinancePageType type) {
    if (notifier_) notifier_->setState(type);
}

// Buttons already there get a new spec in place of being made again, so a tab survives the rebuild
// its own tap sets off.
void Finance::rebuildTabs() {
    const FinancePageType current = notifier_ ? notifier_->state() : FinancePageType::businessIncome;
    QList<KeloButton*> kept;
    int at = 0;
    for (const FinanceTab& tab : financeTabs()) {
        // A tab without permission does not advance the position, so the next button closes up to
        // the one before it.
        if (!perms_.contains(tab.permission)) continue;
        // One width in every language, so the row ends where the cashier
        // sees it go on: a longer (English) label takes two lines, then is
        // set smaller (cut only when even that fails), alike on the chosen
        // tab and the others.
        const KeloButtonSpec spec{.type = tab.type == current ? KeloButtonType::primary : KeloButtonType::outline,
                                  .text = tab.label,
                                  .size = {kTabWidth, kTabHeight},
                                  .fontSize = 14,
                                  .fontWeight = 600,
                                  .padding = QMargins(kTabLabelInset, 0, kTabLabelInset, 0),
                                  .fitLabel = true,
                                  .labelLines = 2};
        KeloButton* b = tabButton(tab.type);
        if (b) {
            b->setSpec(spec);
        } else {
            b = new KeloButton(spec, tabRow_->parentWidget());
            b->setObjectName(u"financeTab_"_s + QString::number(int(tab.type)));
            b->setProperty("financePageType", int(tab.type));
            const FinancePageType type = tab.type;
            connect(b, &KeloTapArea::tapped, this, [this, type] { tapTab(type); });
            // Inserting at the counted position keeps the order of financeTabs() and leaves the
            // stretch last.
            tabRow_->insertWidget(at, b);
        }
        ++at;
        kept << b;
    }
    // The permissions do not change after start(), so every earlier button is among those kept and
    // none is left behind in the row.
    buttons_ = kept;
}

// Looks only at transitions directly in the stack, not at any inside a report. With none there, it
// is settled.
bool Finance::bodySettled() const {
    const QList<PanelTransition*> fades = stack_->findChildren<PanelTransition*>(Qt::FindDirectChildrenOnly);
    return std::all_of(fades.begin(), fades.end(), [](const PanelTransition* f) { return f->finished(); });
}

void Finance::showBody() {
    const FinancePageType type = notifier_ ? notifier_->state() : FinancePageType::businessIncome;
    // The current tab tapped again keeps its body.
    if (type == shownType_ && (body_ || stack_->currentWidget() == emptyBody_)) return;
    shownType_ = type;
    // A null result means the type has no report, and the empty body is shown in its place.
    QWidget* next = financeReportBody(type, stack_);
    QWidget* old = body_;
    body_ = next;
    if (next) {
        stack_->addWidget(next);
        PanelTransition::fadeTo(stack_, next);
    } else {
        PanelTransition::fadeTo(stack_, emptyBody_);
    }
    // The next body is in the stack before the old one leaves. QStackedWidget does not delete what
    // is removed from it, so the old report must be deleted here. The empty body is never held in
    // body_ and so is never deleted by this.
    if (old) {
        stack_->removeWidget(old);
        old->deleteLater();
    }
    // Sent last, so a listener finds the new body already in the stack.
    emit bodyChanged(type);
}

}  // namespace kelo

#include "moc_finance.cpp"
