/*
 * Shows one member in two halves: a fixed-width column with overview, assets and basic data, and
 * beside it a record area whose tab strip picks the panel. Both read the member from the shared
 * info notifier and follow its change signal. The chosen record tab lives in a key of its own, so
 * a tap in the assets panel switches the record area without either knowing the other. The rebuild
 * methods keep existing widgets where they can, so a press or a loaded panel survives a fresh read
 * of the member. Edit and level dialogs are looked up from providers and opened from here.
 */
#include "pages/customer/manage/member_detail.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/customer_360/customer_360_panel.h"
#include "pages/customer/customer_info/member_overview.h"
#include "pages/customer/customer_info/member_record_panels.h"
#include "pages/customer/customer_info/widgets/customer_record_tabs.h"
#include "pages/customer/member_lookup/member_add_form.h"
#include "pages/customer/state/customer_info_rp.h"
#include "pages/customer/state/customer_page_keys.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Shared by the assets panel and the switch button so their edges line up. With the 12 margin on
// each side the left column has to offer at least 360.
constexpr int kInfoWidth = 336;
const QColor kStripPosition = QColor::fromRgba(0x33000000);  // black at 20 % over the white strip
constexpr int kInfoValueWidth = 200;

// Without a scope the answer is no for every key. The returned function holds a plain pointer to
// the permissions, so callers use it at once and do not store it.
CustomerPermissions permissionsOf(const QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    const AccountPermRp* perms = scope ? scope->read(accountPermRpProvider) : nullptr;
    return [perms](const QString& key) { return perms && perms->has(key); };
}

QString recordTabTitle(CustomerOrderType type) {
    const auto& tabs = t().customer.customerDetail.tabs;
    switch (type) {
    case CustomerOrderType::customer360: return tabs.customer360;
    case CustomerOrderType::goods: return tabs.goodsOrder;
    case CustomerOrderType::stored: return tabs.storedOrder;
    case CustomerOrderType::memberCard: return tabs.memberCardOrder;
    case CustomerOrderType::giftCard: return tabs.giftCardOrder;
    case CustomerOrderType::payCode: return tabs.paycodeOrder;
    case CustomerOrderType::couponRecord: return tabs.couponRecord;
    case CustomerOrderType::balance: return tabs.balanceLog;
    case CustomerOrderType::credits: return tabs.creditLog;
    }
    return {};
}

// One tab of the strip: bold text, dark when chosen, a 2-high blue line under it.
class RecordTab : public KeloTapArea {
public:
    RecordTab(const QString& text, bool chosen, QWidget* parent) : KeloTapArea(parent), chosen_(chosen) {
        setFixedHeight(CustomerRecordArea::kTabHeight);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        label_ = keloLabel(text, 14, 600, chosen ? KeloColor::text : KeloColor::secondaryText, this);
        // The label fills the whole tab; without this it would be the widget under the finger and
        // not the tab.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(label_);
    }
    // The tab there is takes its title (a new language) and its choice.
    void showTab(const QString& text, bool chosen) {
        label_->setText(text);
        // The text is set in any case, as a language switch changes it without changing the
        // choice; colour and repaint are needed only when the choice changes.
        if (chosen == chosen_) return;
        chosen_ = chosen;
        QPalette pal = label_->palette();
        pal.setColor(QPalette::WindowText, chosen ? KeloColor::text : KeloColor::secondaryText);
        label_->setPalette(pal);
        // The line under the text is drawn by paintEvent and not by the label, so the tab itself
        // has to be repainted.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!chosen_) return;
        QPainter p(this);
        // The lowest two pixel rows: at a height of 40 the bar starts at 38.
        p.fillRect(QRect(0, height() - 2, width(), 2), KeloColor::accent);
    }

private:
    QLabel* label_;
    bool chosen_;
};

// Made without text; the bindTexts callback in MemberDetail fills it, so the first text and a
// language switch take the same path.
QLabel* detailSectionTitle(QWidget* parent) { return keloLabel(QString(), 14, 600, KeloColor::text, parent); }

}  // namespace

// Handed to MemberBasicRows as its sex formatter. A value outside 0 to 2 gives an empty text
// instead of a wrong one, so 1 reads as female and 3 as nothing.
QString customerPageSexText(qint64 sex) {
    const auto& tr = t().customer.sexEdit;
    switch (sex) {
    case 0: return tr.male;
    case 1: return tr.female;
    case 2: return tr.secret;
    default: return {};
    }
}

// --- Record area --------------------------------------------------------------

CustomerRecordArea::CustomerRecordArea(QWidget* parent) : QWidget(parent) {
    setObjectName(u"customerRecordArea"_s);
    ProviderScope* scope = ProviderScope::of(parent);
    // Without a scope both stay null: choose then does nothing, and rebuild asks for the 360 tab
    // with an empty member.
    if (scope) {
        key_ = scope->read(customerOrderTypeKeyProvider);
        info_ = scope->read(customerInfoRpProvider);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    strip_ = new QScrollArea(this);
    strip_->setObjectName(u"customerRecordTabs"_s);
    strip_->setFrameShape(QFrame::NoFrame);
    strip_->setFixedHeight(kTabHeight + 8);
    // The row grows to fill a wide strip, while the minimum width set in rebuild stops it from
    // shrinking below its tabs. Tabs needing 900 in a strip of 600 scroll by 300; in a strip of
    // 1000 the row becomes 1000 wide.
    strip_->setWidgetResizable(true);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(strip_);
    auto* tabsBox = new QWidget(strip_);
    tabRow_ = new QHBoxLayout(tabsBox);
    tabRow_->setContentsMargins(20, 0, 0, 0);
    tabRow_->setSpacing(20);
    tabRow_->addStretch(1);
    tabKeys_ = new KeloKeyedChildren(tabRow_, this);
    strip_->setWidget(tabsBox);
    // The strip's scroll bar, under the tabs' own line: the cashier sees at
    // rest that more tabs lie beyond the edge.
    auto* position = new KeloRowPosition(strip_, kStripPosition);
    position->setObjectName(u"customerRecordTabsPosition"_s);
    // The strip and its row reach their widths only once laid out.
    strip_->viewport()->installEventFilter(this);
    tabsBox->installEventFilter(this);
    column->addWidget(strip_);
    stack_ = new QStackedWidget(this);
    column->addWidget(stack_, 1);
    if (key_) connect(key_, &Notifier::changed, this, &CustomerRecordArea::rebuild);
    if (info_) connect(info_, &Notifier::changed, this, &CustomerRecordArea::rebuild);
    // Placed after the strip, its keyed row and the stack are made, since rebuild uses all three.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Null when the kind has no tab at present, such as one the permissions rule out; revealShownTab
// counts on that.
KeloTapArea* CustomerRecordArea::tab(CustomerOrderType type) const {
    for (KeloTapArea* t : tabs_)
        if (t->objectName() == customerRecordTabName(type)) return t;
    return nullptr;
}

// Only writes the key. The panel follows through the key's change signal and rebuild, the same
// path a tap in the assets panel takes.
void CustomerRecordArea::choose(CustomerOrderType type) {
    if (key_) key_->set(type);
}

void CustomerRecordArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A narrower area can push the chosen tab out of sight, so it is scrolled back.
    revealShownTab();
}

bool CustomerRecordArea::eventFilter(QObject* watched, QEvent* event) {
    // Watches the viewport and the tab row, because either can get its final width after this
    // widget's own resize. The event is only observed and goes on to the base class.
    if (event->type() == QEvent::Resize && strip_ && (watched == strip_->viewport() || watched == strip_->widget()))
        revealShownTab();
    return QWidget::eventFilter(watched, event);
}

void CustomerRecordArea::revealShownTab() {
    // The margin of 40 leaves part of the next tab visible. In a strip 600 wide, a tab spanning
    // 700 to 780 scrolls the row to about 220, where 780 plus 40 just fits.
    if (KeloTapArea* t = tab(shown_)) strip_->ensureWidgetVisible(t, 40, 0);
}

// Works in three steps: settle which tab may be shown, bring the strip in line with it, then
// replace the panel only if the tab or the member is another one. The strip comes before the early
// return, because titles and permissions can change while the panel stays.
void CustomerRecordArea::rebuild() {
    const CustomerPermissions has = permissionsOf(this);
    const CustomerOrderType wanted = key_ ? key_->state() : CustomerOrderType::customer360;
    const CustomerOrderType shown = customerRecordTabShown(wanted, has);
    // Setting the key right here could start another rebuild in the middle of this one, with the
    // strip half updated.
    if (shown != wanted) {
        // Corrected after this frame, and only if nobody changed the tab meanwhile.
        QPointer<CustomerRecordArea> self(this);
        // Both kinds are captured by value. If giftCard was wanted and customer360 is shown, the
        // key moves to customer360 only while it still says giftCard; a tap on goods in between
        // wins.
        QTimer::singleShot(0, this, [self, wanted, shown] {
            if (self && self->key_ && self->key_->state() == wanted) self->key_->set(shown);
        });
    }
    // The tabs keyed by kind: a member read again, a tab chosen or a
    // language switch keeps them (a press on one goes on).
    const QList<CustomerOrderType> types = customerRecordTabs(has);
    QStringList keys;
    for (CustomerOrderType type : types) keys << customerRecordTabName(type);
    // The callbacks refer to the local list of types and may run only inside this call; the tap
    // handler keeps its own copy of the kind.
    tabKeys_->update(
        keys,
        [this, &types, shown](int i) -> QWidget* {
            const CustomerOrderType type = types[i];
            auto* tab = new RecordTab(recordTabTitle(type), type == shown, strip_->widget());
            tab->setObjectName(customerRecordTabName(type));
            connect(tab, &KeloTapArea::tapped, this, [this, type] { choose(type); });
            return tab;
        },
        [&types, shown](QWidget* w, int i) { static_cast<RecordTab*>(w)->showTab(recordTabTitle(types[i]), types[i] == shown); });
    // update may have dropped tabs, so the list is taken afresh; otherwise tab() could return a
    // pointer to one that is gone.
    tabs_.clear();
    for (QWidget* w : tabKeys_->children()) tabs_ << static_cast<KeloTapArea*>(w);
    // The strip scrolls: its content is as wide as its tabs.
    strip_->widget()->setMinimumWidth(tabRow_->sizeHint().width());
    // Applies the new tab positions now; otherwise the row would keep its old geometry until Qt
    // delivers the posted layout request.
    strip_->widget()->layout()->activate();
    // The chosen tab in sight, once the strip has laid its tabs out.
    QPointer<CustomerRecordArea> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->revealShownTab();
    });

    const MemberSearchModel member = info_ ? info_->member() : pureMemberInfo();
    // builtOnce_ forces the first build even if the starting values happen to match. After that
    // the id decides: member 7 read again keeps its panel, while a change from 7 to 8 builds a new
    // one.
    if (builtOnce_ && shown == shown_ && member.id == panelMember_) {
        // The same member read again or edited: the 360 panel shows its new name in place.
        if (auto* panel360 = qobject_cast<Customer360Panel*>(panel_.data())) panel360->setMember(member);
        return;
    }
    builtOnce_ = true;
    shown_ = shown;
    panelMember_ = member.id;
    QWidget* next = nullptr;
    if (shown == CustomerOrderType::customer360) {
        // This panel goes into the stack directly, while the record tabs get a wrapper that
        // carries their margins.
        next = new Customer360Panel({.member = member, .scene = 0, .mode = Customer360PanelMode::adaptive,
                                     .fromPath = QLatin1StringView(kCustomerManageRoute)},
                                    stack_);
    } else {
        // 12 above and below the record tabs, none around the 360 panel.
        next = new QWidget(stack_);
        auto* v = new QVBoxLayout(next);
        v->setContentsMargins(0, 12, 0, 12);
        v->addWidget(makeCustomerRecordTab(shown, member, next));
    }
    next->setObjectName(u"customerRecordPanel-"_s + customerRecordTabName(shown));
    QWidget* old = panel_;
    // panel_ already names the new panel here, so a rebuild during the transition works on that
    // one. On the first build old is null.
    panel_ = next;
    PanelTransition::replace(stack_, old, next);
}

// --- Member detail -------------------------------------------------------------

MemberDetail::MemberDetail(QWidget* parent) : QWidget(parent) {
    setObjectName(u"customerMemberDetail"_s);
    ProviderScope* scope = ProviderScope::of(parent);
    if (scope) info_ = scope->read(customerInfoRpProvider);
    // A plain child widget paints no background of its own; with the fill on, Qt uses the
    // palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* topLine = new QFrame(this);
    topLine->setFixedHeight(1);
    topLine->setStyleSheet(u"background: #E9ECF0;"_s);
    outer->addWidget(topLine);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);

    // The left column.
    auto* left = new QWidget(this);
    left->setObjectName(u"customerDetailLeft"_s);
    left->setFixedWidth(kColumnWidth);
    // A plain QWidget draws a style sheet border only with this attribute. The selector names the
    // widget, so the border does not spread to its children.
    left->setAttribute(Qt::WA_StyledBackground, true);
    left->setStyleSheet(u"QWidget#customerDetailLeft { border-right: 1px solid #E9ECF0; }"_s);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(12, 12, 12, 0);
    leftColumn->setSpacing(12);
    // Starts empty; rebuild puts the overview card in. It lies outside the scroll area, so the
    // overview stays in place while assets and basic data scroll.
    head_ = new QVBoxLayout;
    head_->setContentsMargins(0, 0, 0, 0);
    leftColumn->addLayout(head_);
    auto* scroll = new QScrollArea(left);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(10);
    QLabel* assetsTitle = detailSectionTitle(content);
    column->addWidget(assetsTitle);
    assets_ = new MemberAssetsPanel({.member = info_ ? info_->member() : pureMemberInfo(),
                                     .scene = 0,
                                     .onOpenOrders =
                                         [this](CustomerOrderType type) {
                                             // Writes the key that CustomerRecordArea listens to,
                                             // so the matching record tab opens beside the panel.
                                             // The scope is looked up at the tap, not kept from
                                             // construction.
                                             if (ProviderScope* s = ProviderScope::of(this))
                                                 s->read(customerOrderTypeKeyProvider)->set(type);
                                         }},
                                    content);
    assets_->setFixedWidth(kInfoWidth);
    column->addWidget(assets_);
    QLabel* infoTitle = detailSectionTitle(content);
    column->addWidget(infoTitle);
    // The rows get 200 less 20, that is 180, for their values.
    basic_ = new MemberBasicRows({.valueWidth = kInfoValueWidth - 20, .rowNamePrefix = u"customerDetailRow-"_s,
                                  .emptyStore = u"-"_s,
                                  .sexText = customerPageSexText},
                                 content);
    basic_->setObjectName(u"customerDetailInfo"_s);
    connect(basic_, &MemberBasicRows::tapped, this, &MemberDetail::openEdit);
    column->addWidget(basic_);
    column->addStretch(1);
    scroll->setWidget(content);
    leftColumn->addWidget(scroll, 1);
    auto* footLine = new QFrame(left);
    footLine->setFixedHeight(1);
    footLine->setStyleSheet(u"background: #E9ECF0;"_s);
    leftColumn->addWidget(footLine);
    switch_ = new KeloButton({.size = {kInfoWidth, 44}, .fontSize = 16, .isOutlineLight = true}, left);
    switch_->setObjectName(u"customerSwitchMember"_s);
    connect(switch_, &KeloTapArea::tapped, this, &MemberDetail::switchCustomer);
    leftColumn->addWidget(switch_);
    leftColumn->addSpacing(12);
    row->addWidget(left);
    row->addSpacing(12);
    records_ = new CustomerRecordArea(this);
    row->addWidget(records_, 1);

    if (info_) connect(info_, &Notifier::changed, this, &MemberDetail::rebuild);
    // Permissions decide which basic rows can be edited, so a change has to redraw them even
    // though the member is the same.
    if (scope) connect(scope->read(accountPermRpProvider), &Notifier::changed, this, &MemberDetail::rebuild);
    // Placed last, since rebuild needs the assets panel, the basic rows, the head layout and the
    // switch button, which are all made above.
    bindTexts(this, [this, assetsTitle, infoTitle](const Translations& tr) {
        assetsTitle->setText(tr.customer.memberDrawer.detail.assets);
        infoTitle->setText(tr.customer.memberDrawer.detail.basicInfo);
        rebuild();
    });
}

// Asks the permissions at each call, so openEdit goes by the present state and not by the one the
// rows were drawn with. No scope means no editing.
bool MemberDetail::canEdit() const {
    ProviderScope* scope = ProviderScope::of(this);
    return scope && scope->read(accountPermRpProvider)->has(u"CheckstandCustomer.edit"_s);
}

KeloTapArea* MemberDetail::row(MemberEditField field) const { return basic_->row(field); }

QString MemberDetail::rowValue(MemberEditField field) const { return basic_->rowValue(field); }

bool MemberDetail::rowHasArrow(MemberEditField field) const { return basic_->rowHasArrow(field); }

// Runs on a change of member, permissions or language, so much of what it sets is often unchanged.
void MemberDetail::rebuild() {
    const MemberSearchModel m = info_ ? info_->member() : pureMemberInfo();
    // The overview stays; another member, or the member read again, is shown
    // in it (it then watches that member's analysis).
    if (overview_ && overview_->property("memberJson").toByteArray() != json::toText(m)) {
        overview_->setProperty("memberJson", json::toText(m));
        overview_->setMember(m);
    } else if (!overview_) {
        // Made on the first run and kept afterwards. A tap on any of its equities leads to the
        // level dialog, whichever was tapped.
        overview_ = new MemberOverviewCard({.member = m,
                                            .scene = 0,
                                            .fromPath = QLatin1StringView(kCustomerManageRoute),
                                            .onEquityTap = [this](EquityType) { openLevels(); }},
                                           this);
        overview_->setProperty("memberJson", json::toText(m));
        head_->addWidget(overview_);
    }
    assets_->setMember(m);
    const bool editable = canEdit();
    // The permission goes in as a value, so the rows keep this answer until the next rebuild. A
    // field needs both the permission and an editable kind.
    basic_->setMember(m, [editable](MemberEditField field) { return editable && memberFieldEditable(field); });
    switch_->setText(t().customer.customerDetail.switchMember);
}

// Clears the member as well as changing the page: with a member still held, the customer button in
// CustomerManage would lead straight back to this detail.
void MemberDetail::switchCustomer() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    CustomerTabKey* tab = scope->read(customerTabKeyProvider);
    if (info_) info_->handleSelectedMemberInfoClear();
    // Comes last, because this change makes CustomerManage replace this very view.
    tab->set(CustomerManagerPage::select);
}

void MemberDetail::openEdit(MemberEditField field) {
    // The permission is asked again at the tap, as it may have changed since the rows were drawn.
    // A true canEdit also means there is a scope, so the lookup below needs no check of its own.
    if (!memberFieldEditable(field) || !canEdit() || !info_) return;
    ProviderScope* scope = ProviderScope::of(this);
    const auto& open = scope->read(memberEditDialogsProvider)->state().open;
    // No dialog function has been registered, so the tap has no effect.
    if (!open) return;
    const MemberSearchModel member = info_->member();
    QPointer<MemberDetail> self(this);
    // Only a mobile or blacklist change reads the member again here; the
    // other dialogs patch the page's member themselves.
    auto reload = [self, id = member.id]() -> Future<bool> {
        if (!self || !self->info_ || self->info_->member().id != id) return Future<bool>::ready(false);
        // Searches by id alone, with the other two criteria left out; the result is true only when
        // the answer was taken.
        return self->info_->memberSearch(std::nullopt, std::nullopt, id).map([](const auto& r) { return r.taken() != nullptr; });
    };
    // A mobile change passes the reload function along; a field outside these two passes an empty
    // one.
    const bool reloads = field == MemberEditField::mobile || field == MemberEditField::blacklist;
    (void)open(this, field, member, reloads ? std::function<Future<bool>()>(reload) : std::function<Future<bool>()>());
}

// Asks for the level list first and opens the dialog only once that was taken, so a refusal shows
// as a toast with no dialog behind it.
void MemberDetail::openLevels() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || !info_) return;
    QPointer<MemberDetail> self(this);
    CustomerApi().memberLevelListGet().then(this, [self](const auto& r) {
        // The view can be gone by the time the answer arrives, for instance after a switch to
        // another page.
        if (!self) return;
        if (!r.taken()) {
            // Shows the refusal's message, or an empty text when the request failed without one.
            KeloNavigator::showToast(self, r.refusal() ? r.refusal()->message : QString());
            return;
        }
        ProviderScope* s = ProviderScope::of(self);
        const auto& open = s->read(memberAssetDialogsProvider)->state().open;
        if (open) (void)open(self, MemberAssetKind::level, self->info_->member(), {});
    });
}

}  // namespace kelo

#include "moc_member_detail.cpp"
