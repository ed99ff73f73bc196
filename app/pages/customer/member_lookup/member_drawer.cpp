#include "pages/customer/member_lookup/member_drawer.h"

#include "pages/customer/customer_360/customer_360_panel.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/member_lookup/member_add_form.h"
#include "pages/customer/member_lookup/member_detail_view.h"
#include "pages/customer/member_lookup/member_select_panel.h"
#include "pages/customer/state/customer_info_rp.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "provider/providers.h"
#include "utils/decimal.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Links the member to the table (0 unlinks). Where the desk detail holds
// that table, through its own link: the change is marked as its own (the
// pushed notice of it reloads nothing twice) and the desk and its discount
// cart are read again. Elsewhere only the back-end is told.
Future<bool> linkTableMember(ProviderScope* scope, qint64 deskId, qint64 memberId) {
    if (DeskDetailRepository* desk = scope ? scope->peek(deskDetailRepositoryProvider) : nullptr;
        desk && desk->deskId == deskId)
        return desk->deskAndMemberLink(memberId);
    return DeskConsoleApi().deskLinkMember(deskId, memberId).map([](const ApiOutcome<BaseApiModel>& r) {
        return r.taken() != nullptr;
    });
}

// An open drawer holds the 360 flags; the last one to let go drops them, so
// the next opening builds them afresh.
template <typename N>
N* hold360Flag(ProviderScope& scope, const Provider<N>& provider) {
    N* flag = scope.read(provider);
    if (flag) ++flag->holders;
    return flag;
}

template <typename N>
void letGo360Flag(ProviderScope* scope, const Provider<N>& provider, N* flag) {
    if (!flag || --flag->holders > 0) return;
    if (scope && scope->peek(provider) == flag) scope->invalidate(provider);
}

}  // namespace

Customer360AutoExpand::Customer360AutoExpand(PreferenceStore* prefs)
    : StateNotifier<bool>(prefs ? prefs->getBool(QLatin1StringView(kPreference)).value_or(true) : true), prefs_(prefs) {}

void Customer360AutoExpand::set(bool on) {
    setState(on);
    if (prefs_) (void)prefs_->setBool(QLatin1StringView(kPreference), on);
}

const Provider<Customer360AutoExpand> customer360AutoExpandProvider{
    "customer360AutoExpand",
    [](ProviderScope& s) { return std::make_shared<Customer360AutoExpand>(s.read(sharedPreferencesProvider)); }};

// The expansion starts from the auto-expand choice as it is when a drawer opens.
const Provider<CustomerDrawer360Expanded> customerDrawer360ExpandedProvider{
    "customerDrawer360Expanded", [](ProviderScope& s) {
        return std::make_shared<CustomerDrawer360Expanded>(s.read(customer360AutoExpandProvider)->state());
    }};

const Provider<CustomerDrawer360ContentReady> customerDrawer360ContentReadyProvider{
    "customerDrawer360ContentReady", [](ProviderScope&) { return std::make_shared<CustomerDrawer360ContentReady>(false); }};

MemberDrawer::MemberDrawer(const QString& fromPath, QWidget* parent) : MemberDrawer(MemberDrawerOptions{.fromPath = fromPath}, parent) {}

MemberDrawer::MemberDrawer(MemberDrawerOptions options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName(u"memberDrawer"_s);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new KeloDrawerHeader({.centerTitle = true, .showBack = true, .showClose = true, .width = kWidth, .height = 60},
                                   this);
    connect(header_, &KeloDrawerHeader::backTapped, this, &MemberDrawer::closeDrawer);
    connect(header_, &KeloDrawerHeader::closeTapped, this, &MemberDrawer::closeDrawer);
    // Beside the 360 of the drawer, while widened: the customer 360 header and panel.
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(0);
    headerRow->addWidget(header_);
    side360Header_ = new KeloDrawerHeader({.height = 60}, this);
    side360Header_->setObjectName(u"memberDrawer360Header"_s);
    side360Header_->hide();
    headerRow->addWidget(side360Header_);
    column->addLayout(headerRow);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    views_ = new QStackedWidget(this);
    views_->setFixedWidth(kWidth);
    body->addWidget(views_);
    auto* side = new QFrame(this);
    side->setObjectName(u"memberDrawer360Panel"_s);
    side->setStyleSheet(u"#memberDrawer360Panel { border: none; border-left: 1px solid #E5E6EB; }"_s);
    side->hide();
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(1, 0, 0, 0);
    sideColumn->setSpacing(0);
    side360Panel_ = side;
    body->addWidget(side360Panel_);
    column->addLayout(body, 1);
    widthAnimation_ = new QVariantAnimation(this);
    widthAnimation_->setDuration(kWidenMs);
    widthAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(widthAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& w) { setDrawerWidth(w.toInt()); });
    connect(widthAnimation_, &QVariantAnimation::finished, this, [this] {
        if (isVisible() && targetWidth() > kWidth) setContentReady(true);
        showSide360();
    });

    // The detail view: the attached member, Clear, Select Customer and Details.
    QPointer<MemberDrawer> self(this);
    detail_ = new MemberDetailView(options_.fromPath,
                                   {.busy = [self] { return !self || self->busy(); },
                                    .clear = [self] { if (self) self->cancelSelection(); },
                                    .close = [self] { if (self) self->closeDrawer(); },
                                    .toggleDetails = [self] { if (self) self->toggleExpanded(); }},
                                   views_);
    views_->addWidget(detail_);

    if (parent) bindHolder(ProviderScope::of(parent));
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

MemberDrawer::~MemberDrawer() { letGo360(); }

void MemberDrawer::hold360() {
    if (expanded360_ && ready360_) return;
    letGo360();
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    scope360_ = scope;
    expanded360_ = hold360Flag(*scope, customerDrawer360ExpandedProvider);
    ready360_ = hold360Flag(*scope, customerDrawer360ContentReadyProvider);
    // The width follows the expansion; the 360 header and panel follow the flag.
    if (expanded360_) connect(expanded360_, &Notifier::changed, this, &MemberDrawer::widen);
    if (ready360_) connect(ready360_, &Notifier::changed, this, &MemberDrawer::showSide360);
    freshOpening_ = true;
}

void MemberDrawer::letGo360() {
    if (expanded360_) disconnect(expanded360_, nullptr, this, nullptr);
    if (ready360_) disconnect(ready360_, nullptr, this, nullptr);
    letGo360Flag(scope360_.data(), customerDrawer360ExpandedProvider, expanded360_.data());
    letGo360Flag(scope360_.data(), customerDrawer360ContentReadyProvider, ready360_.data());
    expanded360_ = nullptr;
    ready360_ = nullptr;
}

void MemberDrawer::setContentReady(bool ready) {
    if (ready360_) ready360_->set(ready);
}

QString MemberDrawer::view() const { return shown_.isEmpty() ? u"select"_s : shown_; }

MemberSelectPanel* MemberDrawer::selectPanel() const { return shown_ == u"select" ? qobject_cast<MemberSelectPanel*>(transient_) : nullptr; }

MemberAddForm* MemberDrawer::addForm() const { return shown_ == u"add" ? qobject_cast<MemberAddForm*>(transient_) : nullptr; }

KeloTextController* MemberDrawer::mobileController() const {
    MemberSelectPanel* panel = selectPanel();
    return panel ? panel->controller() : nullptr;
}

bool MemberDrawer::bindHolder(ProviderScope* scope) {
    if (holder_.valid() || !scope) return holder_.valid();
    holder_ = MemberHolder::of(scope, options_.fromPath);
    holder_.watch(this, [this] { rebuild(); });
    return holder_.valid();
}

void MemberDrawer::setSettlementSteps(MemberDrawerSettlementSteps steps) { settlement_ = std::move(steps); }

bool MemberDrawer::isSettlement() const { return options_.fromPath == u"/settlement"; }

void MemberDrawer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    bindHolder(ProviderScope::of(this));
    // Closed by its page (a tap beside it) as well as through its header.
    if (KeloScaffold* page = KeloScaffold::of(this); page && !scaffoldBound_) {
        scaffoldBound_ = true;
        QPointer<KeloScaffold> scaffold(page);
        auto closed = [this, scaffold](bool) {
            if (!scaffold) return;
            const bool open = scaffold->drawer() == this      ? scaffold->isDrawerOpen()
                              : scaffold->endDrawer() == this ? scaffold->isEndDrawerOpen()
                                                              : true;
            if (!open) letGo360();
        };
        connect(page, &KeloScaffold::drawerChanged, this, closed);
        connect(page, &KeloScaffold::endDrawerChanged, this, closed);
    }
    hold360();
    rebuild();
}

void MemberDrawer::rebuild() {
    const auto& tx = t().customer;
    header_->setTitle(options_.title.isEmpty() ? tx.memberDrawer.titleDefault : options_.title);
    // The views are made once the drawer knows its holder (its page's scope).
    if (!holder_.valid()) return;
    const MemberSearchModel m = holder_.member();
    // An attached member always shows its details, whatever the card key says.
    const QString key = m.id > 0 ? u"detail"_s : (holder_.cardKey() == u"add" ? u"add"_s : u"select"_s);
    // The member first: the switch slides in a picture of the view.
    if (m.id > 0) detail_->setMember(m);
    showView(key);
    widen();
}

int MemberDrawer::targetWidth() const {
    if (!expanded() || shown_ != u"detail") return kWidth;
    const KeloScaffold* page = KeloScaffold::of(this);
    const int screen = page ? page->width() : window()->width();
    return kWidth + std::clamp(screen - kWidth, 0, kMax360Width);
}

void MemberDrawer::widen() {
    const int target = targetWidth();
    if (std::exchange(freshOpening_, false) && isVisible() && width() != target) {
        // A new opening takes its width at once: only a change while open is
        // animated. Its page slides it in from beside the screen, at that width.
        widthAnimation_->stop();
        setDrawerWidth(target, false);
        if (KeloScaffold* page = KeloScaffold::of(this); page && parentWidget() == page) {
            if (page->drawer() == this) move(-target, y());
            else if (page->endDrawer() == this) move(page->width(), y());
        }
    }
    const int end = widthAnimation_->state() == QAbstractAnimation::Running ? widthAnimation_->endValue().toInt() : width();
    if (end == target) {
        // Opened already widened: nothing to wait for.
        if (widthAnimation_->state() != QAbstractAnimation::Running && target > kWidth && isVisible()) setContentReady(true);
        showSide360();
        return;
    }
    setContentReady(false);
    showSide360();
    widthAnimation_->stop();
    widthAnimation_->setStartValue(width());
    widthAnimation_->setEndValue(target);
    widthAnimation_->start();
}

void MemberDrawer::setDrawerWidth(int w, bool keepEdge) {
    setFixedWidth(w);
    side360Header_->setFixedWidth(w - kWidth);
    side360Panel_->setFixedWidth(w - kWidth);
    side360Header_->setVisible(w > kWidth);
    side360Panel_->setVisible(w > kWidth);
    // An end drawer keeps its right edge on the screen's.
    if (KeloScaffold* page = KeloScaffold::of(this);
        keepEdge && page && page->endDrawer() == this && parentWidget() == page)
        move(page->width() - w, y());
    else resize(w, height());
}

void MemberDrawer::showSide360() {
    // The 360 content waits for the end of the widening.
    static_cast<KeloDrawerHeader*>(side360Header_)->setTitle(contentReady() ? t().customer.customerDetail.customer360.title
                                                                             : QString());
    const qint64 memberId = shown_ == u"detail" ? holder_.memberId() : 0;
    if (!contentReady() || memberId <= 0) {
        if (panel360_) panel360_->deleteLater();
        panel360_ = nullptr;
        return;
    }
    // Built once per member: the sale's other changes leave the panel alone.
    if (panel360_ && panel360_->spec().member.id == memberId) return;
    if (panel360_) panel360_->deleteLater();
    QPointer<ProviderScope> scope = ProviderScope::of(this);
    panel360_ = new Customer360Panel(
        {.member = holder_.member(),
         .scene = 1,
         .mode = Customer360PanelMode::compact,
         .showFooter = true,
         .fromPath = options_.fromPath,
         .autoExpand = [scope] { return !scope || scope->read(customer360AutoExpandProvider)->state(); },
         .setAutoExpand = [scope](bool on) { if (scope) scope->read(customer360AutoExpandProvider)->set(on); }},
        side360Panel_);
    side360Panel_->layout()->addWidget(panel360_);
}

void MemberDrawer::showView(const QString& key) {
    if (key == shown_ && (key == u"detail" || transient_)) return;
    QPointer<MemberDrawer> self(this);
    auto complete = [self]() { return self ? self->completeSelection() : Future<bool>::ready(false); };
    QWidget* next = detail_;
    if (key == u"select") next = new MemberSelectPanel(options_.fromPath, complete, views_);
    else if (key == u"add")
        next = new MemberAddForm(options_.fromPath, complete, [self] { if (self) self->closeDrawer(); }, views_);
    if (next != detail_) {
        // A search or a registration is a step of its own: it leaves whole.
        next->setProperty(kKeloStepProperty, true);
        views_->addWidget(next);
    }
    QPointer<QWidget> old = transient_;
    transient_ = next == detail_ ? nullptr : next;
    shown_ = key;
    PanelTransition::switchTo(views_, next);
    // The search and registration views start afresh each time they show.
    if (old && old != next) {
        views_->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

void MemberDrawer::setBusy(bool busy) { busy_ = busy; }

void MemberDrawer::toggleExpanded() {
    // The 360 content waits for the new width before it is built again; the
    // new width follows the expansion.
    setContentReady(false);
    if (expanded360_) expanded360_->toggle();
}

void MemberDrawer::pressKey(const QString& key) {
    if (MemberSelectPanel* panel = selectPanel()) panel->pressKey(key);
}

Future<bool> MemberDrawer::search() {
    MemberSelectPanel* panel = selectPanel();
    if (busy_ || !panel) return Future<bool>::ready(false);
    return panel->keywordSearch(panel->controller()->text());
}

Future<bool> MemberDrawer::completeSelection() {
    ProviderScope* scope = ProviderScope::of(this);
    if (busy_ || !isVisible() || !holder_.valid() || !scope) return Future<bool>::ready(false);
    switch (holder_.kind()) {
    case MemberHolderKind::savedLiquor: return Future<bool>::ready(true);
    case MemberHolderKind::customerPage:
        scope->read(customerTabKeyProvider)->set(CustomerManagerPage::detail);
        return Future<bool>::ready(true);
    case MemberHolderKind::sale: break;
    }
    QPointer<CheckStandNotifier> sale = holder_.sale();
    const qint64 memberId = sale ? sale->selectedMemberInfo.id : 0;
    if (memberId <= 0) return Future<bool>::ready(false);
    const auto store = savedBrandAndStore(scope);
    QPointer<MemberDrawer> self(this);
    QPointer<ProviderScope> scopeRef(scope);
    auto isCurrent = [self, sale, scopeRef, memberId, store] {
        return self && self->isVisible() && sale && sale->selectedMemberInfo.id == memberId &&
               savedBrandAndStore(scopeRef) == store;
    };
    setBusy(true);
    const bool selectOnly = options_.selectOnly;
    Promise<bool> done;
    // Every follow-up that waited ends here; a failed one keeps the member.
    auto end = [self, isCurrent, done](bool ok) {
        if (!ok && isCurrent()) KeloNavigator::showToast(self, t().customer.customerDetail.customer360.selectionRefreshFailed);
        if (self) self->setBusy(false);
        if (isCurrent()) emit self->memberChanged(true);
        done.resolve(ok);
    };
    // The settlement page reloads its exchange-goods offers for the member,
    // then confirms again (not waited for: it shows its own outcome), the
    // offers or not: the order must carry the member's prices. A failed
    // cart refresh or table link skips the steps after it.
    auto settle = [self, isCurrent, selectOnly, end] {
        if (!isCurrent() || selectOnly || !self->isSettlement() || !self->settlement_ ||
            !self->settlement_->fetchExchangeGoods)
            return end(true);
        self->settlement_->fetchExchangeGoods().then(self, [self, isCurrent, end](bool fetched) {
            if (isCurrent() && self->settlement_->firstConfirm) self->settlement_->firstConfirm(false);
            end(fetched);
        });
    };
    auto link = [sale, scopeRef, memberId, isCurrent, selectOnly, settle, end](bool refreshed) {
        if (!refreshed || !isCurrent()) return end(refreshed);
        const AssistantDeskItem desk = sale->deskInService;
        if (selectOnly || desk.id <= 0 || desk.state >= 4) return settle();
        linkTableMember(scopeRef, desk.id, memberId).then(sale, [settle, end](bool linked) {
            if (linked) return settle();
            end(false);
        });
    };
    // The desk detail keeps its own cart: only the table link there.
    const bool refreshCart = !selectOnly && options_.fromPath != u"/desk/detail";
    Future<bool> refreshed = Future<bool>::ready(true);
    if (refreshCart && isSettlement()) {
        // The checkout posted the bag's lines to the server cart when it
        // opened: they go before the member's post, or the order would hold
        // every line twice. The local lines stay.
        Promise<bool> posted;
        sale->cartGoodsEmpty({.notGetShoppingBagLs = true, .notRemoveLocal = true, .removeOnline = true})
            .then(sale, [sale, posted](const Result<BaseApiModel>& emptied) {
                if (!sale || !emptied || emptied->code != 0) return posted.resolve(false);
                sale->refreshMemberCart().then(sale, [posted](bool ok) { posted.resolve(ok); });
            });
        refreshed = posted.future();
    } else if (refreshCart) {
        refreshed = sale->refreshMemberCart();
    }
    refreshed.then(sale, link);
    return done.future();
}

Future<bool> MemberDrawer::cancelSelection() {
    ProviderScope* scope = ProviderScope::of(this);
    if (busy_ || !holder_.valid() || !scope) return Future<bool>::ready(false);
    setBusy(true);
    QPointer<MemberDrawer> self(this);
    const MemberHolder holder = holder_;
    QPointer<CheckStandNotifier> sale = holder_.sale();
    const bool selectOnly = options_.selectOnly;
    Promise<bool> done;
    auto end = [self, done](bool ok) {
        if (self && ok) emit self->memberChanged(false);
        if (self && self->isVisible()) {
            if (ok) self->closeDrawer();
            else KeloNavigator::showToast(self, t().customer.customerDetail.customer360.selectionClearFailed);
        }
        if (self) self->setBusy(false);
        done.resolve(ok);
    };
    auto finish = [self, selectOnly, end](bool ok) {
        if (!self || !self->isVisible()) return end(false);
        // The settlement page confirms again for the walk-in, with its offers.
        if (ok && !selectOnly && self->isSettlement() && self->settlement_ && self->settlement_->firstConfirm)
            self->settlement_->firstConfirm(true);
        end(ok);
    };
    auto clearMember = [holder, sale, selectOnly, finish](bool unlinked) {
        if (holder.kind() != MemberHolderKind::sale || selectOnly) {
            holder.clear();
            return finish(unlinked);
        }
        if (!sale) return finish(false);
        sale->memberClear().then(sale, [finish, unlinked](bool) { finish(unlinked); });
    };
    const AssistantDeskItem desk = sale ? sale->deskInService : AssistantDeskItem{};
    // Only the sale's member is linked to a table (the customer page's and
    // the deposit's never are).
    if (selectOnly || desk.id <= 0 || holder.kind() != MemberHolderKind::sale) {
        clearMember(true);
        return done.future();
    }
    const bool menu = options_.fromPath == u"/checkstand/menu";
    auto afterUnlink = [self, sale, menu, clearMember, end, done](bool unlinked) {
        // A table still linked keeps its member: nothing else is undone.
        if (!unlinked) return end(false);
        if (!self || !self->isVisible() || !sale) {
            if (self) self->setBusy(false);
            return done.resolve(false);
        }
        // The member's server cart goes; the lines stay for the table.
        if (menu) sale->cartGoodsEmpty({.notRemoveLocal = true, .removeOnline = true});
        clearMember(true);
    };
    if (desk.state >= 4) {
        afterUnlink(true);
        return done.future();
    }
    linkTableMember(scope, desk.id, 0).then(scope, afterUnlink);
    return done.future();
}

void MemberDrawer::closeDrawer() {
    setContentReady(false);
    showSide360();
    if (holder_.valid() && holder_.cardKey() == u"add") holder_.setCardKey(u"select"_s);
    if (KeloScaffold* page = KeloScaffold::of(this)) {
        if (page->endDrawer() == this) page->closeEndDrawer();
        else page->closeDrawer();
        return;
    }
    KeloNavigator::pop(this);
}

}  // namespace kelo

#include "moc_member_drawer.cpp"
