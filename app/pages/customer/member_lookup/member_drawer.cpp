#include "pages/customer/member_lookup/member_drawer.h"

#include "pages/customer/customer_360/customer_360_panel.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/member_lookup/member_add_form.h"
#include "pages/customer/member_lookup/member_detail_view.h"
#include "pages/customer/member_lookup/member_select_panel.h"
#include "pages/desk/api/desk_console_api.h"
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

namespace kelo {

using namespace Qt::StringLiterals;

namespace {


// The brand and store the terminal works for: a step that outlives a switch
// of either drops its result.
std::pair<qint64, qint64> memberDrawerStore(ProviderScope* scope) {
    PreferenceStore* prefs = scope ? scope->read(sharedPreferencesProvider) : nullptr;
    if (!prefs) return {0, 0};
    return {prefs->getInt(u"KELO_BRAND_ID"_s).value_or(0), prefs->getInt(u"KELO_STORE_ID"_s).value_or(0)};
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

MemberDrawer::MemberDrawer(const QString& fromPath, QWidget* parent) : QWidget(parent), fromPath_(fromPath) {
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
        if (isVisible() && targetWidth() > kWidth) contentReady_ = true;
        showSide360();
    });

    // The detail view: the attached member, Clear, Select Customer and Details.
    QPointer<MemberDrawer> self(this);
    detail_ = new MemberDetailView(fromPath_,
                                   {.busy = [self] { return !self || self->busy(); },
                                    .clear = [self] { if (self) self->cancelSelection(); },
                                    .close = [self] { if (self) self->closeDrawer(); },
                                    .toggleDetails = [self] { if (self) self->toggleExpanded(); }},
                                   views_);
    views_->addWidget(detail_);

    if (ProviderScope* scope = ProviderScope::of(parent)) sale_ = scope->read(checkStandNotifierRiver);
    if (sale_) connect(sale_, &Notifier::changed, this, &MemberDrawer::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

QString MemberDrawer::view() const { return shown_.isEmpty() ? u"select"_s : shown_; }

MemberSelectPanel* MemberDrawer::selectPanel() const { return shown_ == u"select" ? qobject_cast<MemberSelectPanel*>(transient_) : nullptr; }

MemberAddForm* MemberDrawer::addForm() const { return shown_ == u"add" ? qobject_cast<MemberAddForm*>(transient_) : nullptr; }

KeloTextController* MemberDrawer::mobileController() const {
    MemberSelectPanel* panel = selectPanel();
    return panel ? panel->controller() : nullptr;
}

void MemberDrawer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!sale_)
        if (ProviderScope* scope = ProviderScope::of(this)) {
            sale_ = scope->read(checkStandNotifierRiver);
            connect(sale_, &Notifier::changed, this, &MemberDrawer::rebuild);
        }
    rebuild();
}

void MemberDrawer::rebuild() {
    const auto& tx = t().customer;
    header_->setTitle(tx.memberDrawer.titleDefault);
    // The views are made once the drawer knows its sale (its page's scope).
    if (!sale_) return;
    const MemberSearchModel& m = sale_->selectedMemberInfo;
    // An attached member always shows its details, whatever the card key says.
    const QString key = m.id > 0 ? u"detail"_s : (sale_ && sale_->memberDrawerCardKey == u"add" ? u"add"_s : u"select"_s);
    // The member first: the switch slides in a picture of the view.
    if (m.id > 0) detail_->setMember(m);
    showView(key);
    if (!expandedRead_)
        if (ProviderScope* scope = ProviderScope::of(this)) {
            expandedRead_ = true;
            expanded_ = scope->read(customer360AutoExpandProvider)->state();
        }
    widen();
}

int MemberDrawer::targetWidth() const {
    if (!expanded_ || shown_ != u"detail") return kWidth;
    const KeloScaffold* page = KeloScaffold::of(this);
    const int screen = page ? page->width() : window()->width();
    return kWidth + std::clamp(screen - kWidth, 0, kMax360Width);
}

void MemberDrawer::widen() {
    const int target = targetWidth();
    const int end = widthAnimation_->state() == QAbstractAnimation::Running ? widthAnimation_->endValue().toInt() : width();
    if (end == target) {
        // Opened already widened: nothing to wait for.
        if (widthAnimation_->state() != QAbstractAnimation::Running && target > kWidth && isVisible()) contentReady_ = true;
        showSide360();
        return;
    }
    contentReady_ = false;
    showSide360();
    widthAnimation_->stop();
    widthAnimation_->setStartValue(width());
    widthAnimation_->setEndValue(target);
    widthAnimation_->start();
}

void MemberDrawer::setDrawerWidth(int w) {
    setFixedWidth(w);
    side360Header_->setFixedWidth(w - kWidth);
    side360Panel_->setFixedWidth(w - kWidth);
    side360Header_->setVisible(w > kWidth);
    side360Panel_->setVisible(w > kWidth);
    // An end drawer keeps its right edge on the screen's.
    if (KeloScaffold* page = KeloScaffold::of(this); page && page->endDrawer() == this && parentWidget() == page)
        move(page->width() - w, y());
    else resize(w, height());
}

void MemberDrawer::showSide360() {
    // The 360 content waits for the end of the widening.
    static_cast<KeloDrawerHeader*>(side360Header_)->setTitle(contentReady_ ? t().customer.customerDetail.customer360.title
                                                                            : QString());
    const qint64 memberId = sale_ && shown_ == u"detail" ? sale_->selectedMemberInfo.id : 0;
    if (!contentReady_ || memberId <= 0) {
        if (panel360_) panel360_->deleteLater();
        panel360_ = nullptr;
        return;
    }
    // Built once per member: the sale's other changes leave the panel alone.
    if (panel360_ && panel360_->spec().member.id == memberId) return;
    if (panel360_) panel360_->deleteLater();
    QPointer<ProviderScope> scope = ProviderScope::of(this);
    panel360_ = new Customer360Panel(
        {.member = sale_->selectedMemberInfo,
         .scene = 1,
         .mode = Customer360PanelMode::compact,
         .showFooter = true,
         .fromPath = fromPath_,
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
    if (key == u"select") next = new MemberSelectPanel(fromPath_, complete, views_);
    else if (key == u"add")
        next = new MemberAddForm(fromPath_, complete, [self] { if (self) self->closeDrawer(); }, views_);
    if (next != detail_) views_->addWidget(next);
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
    // The 360 content waits for the new width before it is built again.
    contentReady_ = false;
    expanded_ = !expanded_;
    widen();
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
    if (busy_ || !sale_ || !scope) return Future<bool>::ready(false);
    const qint64 memberId = sale_->selectedMemberInfo.id;
    if (memberId <= 0) return Future<bool>::ready(false);
    const auto store = memberDrawerStore(scope);
    QPointer<MemberDrawer> self(this);
    QPointer<CheckStandNotifier> sale = sale_;
    QPointer<ProviderScope> scopeRef(scope);
    auto isCurrent = [self, sale, scopeRef, memberId, store] {
        return self && self->isVisible() && sale && sale->selectedMemberInfo.id == memberId &&
               memberDrawerStore(scopeRef) == store;
    };
    setBusy(true);
    Promise<bool> done;
    auto end = [self, isCurrent, done](bool ok) {
        if (!ok && isCurrent()) KeloNavigator::showToast(self, t().customer.customerDetail.customer360.selectionRefreshFailed);
        if (self) self->setBusy(false);
        if (isCurrent()) emit self->memberChanged(true);
        done.resolve(ok);
    };
    // The desk detail keeps its own cart: only the table link there.
    Future<bool> refreshed = fromPath_ == u"/desk/detail" ? Future<bool>::ready(true) : sale_->refreshMemberCart();
    refreshed.then(scope, [sale, memberId, isCurrent, end](bool ok) {
        if (!isCurrent() || !sale) return end(ok);
        const AssistantDeskItem& desk = sale->deskInService;
        if (desk.id <= 0 || desk.state >= 4) return end(ok);
        DeskConsoleApi().deskLinkMember(desk.id, memberId).then(sale, [end, ok](const Result<BaseApiModel>& linked) {
            end(ok && linked && linked->code == 0);
        });
    });
    return done.future();
}

Future<bool> MemberDrawer::cancelSelection() {
    ProviderScope* scope = ProviderScope::of(this);
    if (busy_ || !sale_ || !scope) return Future<bool>::ready(false);
    setBusy(true);
    QPointer<MemberDrawer> self(this);
    QPointer<CheckStandNotifier> sale = sale_;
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
    auto clearMember = [sale, end](bool unlinked) {
        if (!sale) return end(false);
        sale->memberClear().then(sale, [end, unlinked](bool) { end(unlinked); });
    };
    const AssistantDeskItem desk = sale_->deskInService;
    if (desk.id <= 0) {
        clearMember(true);
        return done.future();
    }
    const bool menu = fromPath_ == u"/checkstand/menu";
    auto afterUnlink = [self, sale, menu, clearMember, done](bool unlinked) {
        if (!self || !self->isVisible() || !sale) return done.resolve(false);
        // The member's server cart goes; the lines stay for the table.
        if (menu) sale->cartGoodsEmpty({.notRemoveLocal = true, .removeOnline = true});
        clearMember(unlinked);
    };
    if (desk.state >= 4) {
        afterUnlink(true);
        return done.future();
    }
    DeskConsoleApi().deskLinkMember(desk.id, 0).then(scope, [afterUnlink](const Result<BaseApiModel>& r) {
        afterUnlink(r && r->code == 0);
    });
    return done.future();
}

void MemberDrawer::closeDrawer() {
    contentReady_ = false;
    showSide360();
    if (sale_ && sale_->memberDrawerCardKey == u"add") sale_->setMemberDrawerCardKey(u"select"_s);
    if (KeloScaffold* page = KeloScaffold::of(this)) {
        if (page->endDrawer() == this) page->closeEndDrawer();
        else page->closeDrawer();
        return;
    }
    KeloNavigator::pop(this);
}

}  // namespace kelo
