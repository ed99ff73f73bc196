/*
 * Paints and drives the side menu and the button that opens it. Showing the menu resets its
 * version and badge data, draws what the providers hold, then asks for the booking count, the
 * version and the shift state. rebuild() copies provider state into the widgets, so signals,
 * answers and language changes all lead there. Tapping a tile first passes the coupon check, then
 * updates shared state, then navigates. The button opens the drawer or, during a temporary sale,
 * ends that sale and returns to the desk panel.
 */
#include "widgets/business/global_menu.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_open.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "pages/order/state/order_list_state.h"
#include "provider/provider_scope.h"
#include "request/api/base_api.h"
#include "router/navigator.h"
#include "widgets/business/account_info.h"
#include "widgets/business/business_navigation.h"
#include "widgets/business/kelo_version_and_update.h"
#include "widgets/business/start_work_dialog.h"
#include "widgets/business/state/app_update_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kelo {

namespace {

const QColor kTileGrey{0xF2, 0xF3, 0xF5};

// A white rounded card.
class MenuCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, QRectF(rect()), 8, KeloColor::white);
    }
};

}  // namespace

// --- tiles -------------------------------------------------------------------

global_menu::MenuItem::MenuItem(const FeatureEntry& entry, std::optional<qint64> badgeCount, bool selected,
                                QWidget* parent)
    : KeloTapArea(parent), entry_(entry), badge_(badgeCount), selected_(selected) {
    setObjectName(QStringLiteral("GlobalMenuItem"));
    // A title still too long at the smallest size ends in "…".
    setProperty("keloElides", true);
    setFixedSize(tileSize);
}

// Gives an existing tile new content without replacing the widget. An unchanged tile returns
// early, so frequent rebuilds cost no repaint.
void global_menu::MenuItem::showEntry(const FeatureEntry& entry, std::optional<qint64> badgeCount, bool selected) {
    if (entry == entry_ && badgeCount == badge_ && selected == selected_) return;
    entry_ = entry;
    badge_ = badgeCount;
    selected_ = selected;
    update();
}

KeloFittedLines global_menu::MenuItem::titleLines() const {
    // Long English titles take two lines, clear of the tile's rounded edges.
    return keloFitLines(KeloTheme::font(14), entry_.title, width() - 2 * kTitleSide, 2);
}

// Empty for a tile without a count and for a count of zero or less; the paint code takes an empty
// text as "no badge".
QString global_menu::MenuItem::badgeText() const {
    return badge_ && *badge_ > 0 ? QString::number(*badge_) : QString();
}

void global_menu::MenuItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = selected_ ? KeloColor::accent : kTileGrey;
    if (isPressed()) fill = fill.darker(108);
    KeloTheme::fillRounded(p, QRectF(rect()), 8, fill);
    const QColor icon = selected_ ? KeloColor::white : QColor(Qt::black);
    const QColor title = selected_ ? KeloColor::white : KeloColor::text;
    paintKeloGlyph(p, QRectF((width() - 22) / 2.0, 28, 22, 22), entry_.icon, icon);
    const KeloFittedLines lines = titleLines();
    p.setFont(lines.font);
    p.setPen(title);
    // Measured on the fitted font, which may be smaller than 14, so that two lines stay close
    // together: with a height of 17 they start at 56 and 73.
    const qreal lineHeight = QFontMetricsF(lines.font).height();
    for (qsizetype i = 0; i < lines.lines.size(); ++i)
        p.drawText(QRectF(kTitleSide, 56 + i * lineHeight, width() - 2 * kTitleSide, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                   lines.lines[i]);
    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        const QFont bf = KeloTheme::font(10, 600);
        // The badge keeps its left edge at 56 and grows to the right. A 6-pixel digit gives 14,
        // raised to 16, which the corner radius of 8 turns into a circle; a 20-pixel number gives
        // a pill of 28.
        const int w = std::max(16, QFontMetrics(bf).horizontalAdvance(badge) + 8);
        const QRectF box(56, 16, w, 16);
        p.setBrush(KeloColor::danger);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(box, 8, 8);
        p.setFont(bf);
        p.setPen(KeloColor::white);
        p.drawText(box, Qt::AlignCenter, badge);
    }
}

// --- the menu ----------------------------------------------------------------

GlobalMenu::GlobalMenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GlobalMenu"));
    setFixedWidth(menuWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    auto* card = new MenuCard(this);
    card->setFixedSize(336, 143);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(12, 12, 12, 10);
    cardColumn->setSpacing(6);
    auto* who = new QHBoxLayout;
    who->setSpacing(10);
    // The radius of 28 is half the side of 56, which makes the picture round.
    avatar_ = new KeloImage({.thumb = QString(), .defaultImg = QStringLiteral("assets/images/common/default.admin.png"),
                             .width = 56, .height = 56, .radius = 28, .exactSize = true},
                            card);
    who->addWidget(avatar_);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    nickname_ = new KeloElidedLabel(QString(), KeloTheme::font(16, 600), KeloColor::text, card);
    mobile_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::secondaryText, card);
    names->addStretch(1);
    names->addWidget(nickname_);
    names->addWidget(mobile_);
    names->addStretch(1);
    who->addLayout(names, 1);
    exit_ = new KeloGlyphButton(KeloIcon::exit, 20, KeloColor::secondaryText, card);
    exit_->setFixedSize(36, 36);
    connect(exit_, &KeloTapArea::tapped, this, [this] { showLogoutDialog(this); });
    who->addWidget(exit_, 0, Qt::AlignTop);
    cardColumn->addLayout(who);
    cardColumn->addWidget(new KeloDottedLine(312, card));
    auto* lower = new QHBoxLayout;
    lower->setSpacing(6);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    login_ = new KeloElidedLabel(QString(), KeloTheme::font(12), KeloColor::message, card);
    lines->addWidget(login_);
    // The shift text and the start link share a widget of their own, so that rebuild() can hide
    // them together with one call.
    shiftRow_ = new QWidget(card);
    auto* shiftLayout = new QHBoxLayout(shiftRow_);
    shiftLayout->setContentsMargins(0, 0, 0, 0);
    shiftLayout->setSpacing(2);
    shift_ = new KeloElidedLabel(QString(), KeloTheme::font(12), KeloColor::message, shiftRow_);
    shiftLayout->addWidget(shift_);
    startWork_ = new KeloTapArea(shiftRow_);
    auto* link = new QHBoxLayout(startWork_);
    link->setContentsMargins(0, 0, 0, 0);
    link->setSpacing(2);
    startWorkText_ = new KeloElidedLabel(QString(), KeloTheme::font(12), KeloColor::accent, startWork_);
    link->addWidget(startWorkText_);
    link->addWidget(new KeloIconView(KeloIcon::arrowRight, 12, KeloColor::accent, startWork_));
    connect(startWork_, &KeloTapArea::tapped, this, [this] { showStartWorkDialog(this); });
    shiftLayout->addWidget(startWork_);
    shiftLayout->addStretch(1);
    lines->addWidget(shiftRow_);
    lower->addLayout(lines, 1);
    handover_ = new KeloButton({.type = KeloButtonType::primary, .text = QString(), .size = {96, 38}, .fontSize = 14}, card);
    connect(handover_, &KeloButton::tapped, this, [] {
        // On top of the current page; the menu stays open underneath.
        if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pushNamed(kHandoverRoute);
    });
    lower->addWidget(handover_, 0, Qt::AlignVCenter);
    cardColumn->addLayout(lower);
    column->addWidget(card, 0, Qt::AlignHCenter);

    gridArea_ = new QScrollArea(this);
    gridArea_->setFrameShape(QFrame::NoFrame);
    gridArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridArea_->setWidgetResizable(true);
    gridArea_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Both scroll bars are off, so dragging with the left button has to move the grid. The gesture
    // is grabbed on the viewport because that is the widget which receives the mouse events of a
    // scroll area.
    QScroller::grabGesture(gridArea_->viewport(), QScroller::LeftMouseButtonGesture);
    grid_ = new QWidget;
    gridLayout_ = new QGridLayout(grid_);
    gridLayout_->setContentsMargins(12, 0, 12, 0);
    gridLayout_->setHorizontalSpacing(15);
    gridLayout_->setVerticalSpacing(12);
    gridLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    gridArea_->setWidget(grid_);
    column->addWidget(gridArea_, 1);
    tiles_ = new KeloKeyedChildren(gridLayout_, this);
    // Three to a row; only a tile whose cell changed moves.
    tiles_->setPlacer(KeloKeyedChildren::gridPlacer(3));

    version_ = new KeloTapArea(this);
    version_->setFixedHeight(40);
    auto* versionRow = new QHBoxLayout(version_);
    versionRow->setContentsMargins(0, 0, 0, 0);
    versionRow->setSpacing(0);
    versionRow->addStretch(1);
    versionText_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::secondaryText, version_);
    updateText_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::accent, version_);
    versionRow->addWidget(versionText_);
    versionRow->addWidget(updateText_);
    newBadge_ = new KeloNewBadge(QSize(36, 20), version_);
    versionRow->addSpacing(4);
    versionRow->addWidget(newBadge_);
    versionRow->addStretch(1);
    // The row takes taps at any time but acts only while check_ reports a newer version, the same
    // test that shows the update text and the badge.
    connect(version_, &KeloTapArea::tapped, this, [this] {
        if (hasNewVersion(check_)) newVersionGet(this, check_.version, check_.downloadUrl);
    });
    column->addWidget(version_);

    // Bound last, because the callback runs rebuild(), which uses the labels, the buttons and
    // tiles_ created above.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Null when the current conditions leave the route out. Look the tile up again after a rebuild(),
// which may have removed it.
global_menu::MenuItem* GlobalMenu::item(const QString& route) const {
    for (global_menu::MenuItem* i : items_)
        if (i->entry().route == route) return i;
    return nullptr;
}

QString GlobalMenu::shiftLine() const {
    // isVisibleTo() tells whether the row would show if the menu did, so the line can be read
    // while the menu itself is hidden; isVisible() would be false then.
    if (!shiftRow_->isVisibleTo(this)) return {};
    return startWork_->isVisibleTo(this) ? shift_->text() + startWorkText_->text() : shift_->text();
}

QString GlobalMenu::loginLine() const { return login_->text(); }

QString GlobalMenu::versionLine() const {
    return updateText_->isVisibleTo(this) ? versionText_->text() + updateText_->text() : versionText_->text();
}

// Empty when the menu is not inside a route stack; rebuild() then highlights no tile.
QString GlobalMenu::hostRoute() const {
    const KeloRouteStack* stack = KeloRouteStack::of(this);
    return stack ? stack->currentRouteName() : QString();
}

void GlobalMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    opened();
}

// Each asynchronous step keeps the number of the opening it belongs to and stops once opening_ has
// moved on. If the menu is shown again while opening 4 still waits, opening_ becomes 5 and the
// answers for 4 change nothing.
void GlobalMenu::opened() {
    // Every opening starts afresh; answers of an earlier one are dropped.
    const quint64 opening = ++opening_;
    bookingCount_ = 0;
    check_ = CheckNewVersionModel{};
    // Draws at once from what the providers already hold, with the badge count at 0, so the menu
    // does not wait for the requests below.
    rebuild();
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // opened() runs at every show. Without UniqueConnection each show would add one more
    // connection, and a single change would rebuild several times. Qt can recognise duplicates
    // only for member functions, so these slots must not become lambdas.
    connect(scope->read(handoverOpenProvider), &Notifier::changed, this, &GlobalMenu::rebuild, Qt::UniqueConnection);
    connect(scope->read(settleCartTypeProvider), &Notifier::changed, this, &GlobalMenu::rebuild, Qt::UniqueConnection);
    connect(scope->read(saveLiquorSwitchRpProvider), &Notifier::changed, this, &GlobalMenu::rebuild, Qt::UniqueConnection);
    // The requests start from the event loop, after the show event has returned. With this as the
    // context object, the call is dropped if the menu is destroyed first.
    QTimer::singleShot(0, this, [this, opening, scope] {
        if (opening != opening_) return;
        goodsBookingOrderCountGet();
        // The shift state is asked for after the version answer, whether that succeeded or failed.
        // check_ is stored without a redraw of its own; the rebuild at the end of the chain shows
        // it along with the shift state.
        scope->read(appUpdateCheckProvider)->checkNewVersion().then(this, [this, opening, scope](const Result<CheckNewVersionModel>& r) {
            if (opening != opening_) return;
            // A failed check falls back to the running version, which the version line then shows.
            check_ = r ? *r : AppUpdateCheck::runningVersion();
            scope->read(handoverOpenProvider)->fetch().then(this, [this, opening](bool) {
                if (opening == opening_ && isVisible()) rebuild();
            });
        });
    });
}

// Asks only when the account has the permission that also puts the booking entry in the menu,
// since no other tile carries a count.
void GlobalMenu::goodsBookingOrderCountGet() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || !scope->read(accountPermRpProvider)->has(QStringLiteral("CheckstandOrderBooking.view"))) return;
    const quint64 opening = opening_;
    BaseApi().goodsBookingOrderCountGet().then(this, [this, opening](const auto& outcome) {
        // An answer that arrives while the menu is hidden can be dropped, because the next show
        // asks again.
        if (opening != opening_ || !isVisible()) return;
        // A failed request or an answer without data leaves the count as it was, which is 0 after
        // opened(), so no badge appears.
        if (const auto* r = outcome.taken(); r && r->data) {
            bookingCount_ = r->data->count;
            rebuild();
        }
    });
}

// Can be called at any time and as often as needed. The part above the scope check needs no
// providers, so button texts and the version line are filled even without a scope; the account
// card, the shift row and the tiles then keep what they had.
void GlobalMenu::rebuild() {
    const Translations& tr = t();
    ProviderScope* scope = ProviderScope::of(this);
    handover_->setText(tr.widgets.accountInfo.handover);
    startWorkText_->setText(tr.widgets.accountInfo.startWork);
    versionText_->setText(tr.widgets.menu.currentVersion(check_.currentVersion));
    updateText_->setText(QStringLiteral("  ") + tr.widgets.updater.updateNow);
    updateText_->setVisible(hasNewVersion(check_));
    newBadge_->setVisible(hasNewVersion(check_));
    if (!scope) return;

    const UsrInfoModel& user = scope->read(usrInfoRpProvider)->state();
    avatar_->setThumb(user.avatar);
    nickname_->setText(user.nickname);
    mobile_->setText(user.mobile);
    // Works on a copy, so the notifier keeps its own text. Every dash becomes a slash: "1-2" is
    // shown as "1/2".
    QString signIn = scope->read(globalNotifierRiver)->handoverStartTime;
    signIn.replace(u'-', u'/');
    login_->setText(tr.widgets.accountInfo.loginTime(signIn));
    const PadCashStoreHandoverOpenCheckResp& open = scope->read(handoverOpenProvider)->state();
    // An open shift is enough by itself to show the shift row and the handover button, whatever
    // the store's handoverState says.
    const bool shifts = open.isOpen || scope->read(storeInfoRpProvider)->state().handoverState == 1;
    shiftRow_->setVisible(shifts);
    handover_->setVisible(shifts);
    // An open shift shows its time and no link. With none open the time is empty and the link to
    // start work follows the text.
    shift_->setText(tr.widgets.accountInfo.startWorkTime(open.isOpen ? open.openTime : QString()));
    startWork_->setVisible(!open.isOpen);

    // The tiles by route: a tile that stays keeps its widget (and a press on
    // it) and takes its new title, badge and highlight.
    const QString host = hostRoute();
    const QList<FeatureEntry> entries = featureEntries(featureConditions(scope));
    QStringList keys;
    for (const FeatureEntry& e : entries) keys << e.route;
    const auto badgeOf = [this](const FeatureEntry& e) {
        return e.route == kOrderBookingRoute ? std::optional<qint64>(bookingCount_) : std::nullopt;
    };
    // The first callback creates the tile for a new route, the second refreshes a tile that stays;
    // i is the position in both keys and entries. Routes serve as keys, so each entry needs a
    // route of its own. The callbacks hold references to locals of this method and must not be
    // kept beyond this call.
    tiles_->update(
        keys,
        [&](int i) -> QWidget* {
            const FeatureEntry& e = entries[i];
            auto* tile = new global_menu::MenuItem(e, badgeOf(e), !host.isEmpty() && e.route == host, grid_);
            // Reads the entry from the tile at the time of the tap, because showEntry() may have
            // replaced it since the tile was made.
            connect(tile, &KeloTapArea::tapped, this, [this, tile] { tapTile(tile->entry()); });
            return tile;
        },
        [&](QWidget* w, int i) {
            const FeatureEntry& e = entries[i];
            static_cast<global_menu::MenuItem*>(w)->showEntry(e, badgeOf(e), !host.isEmpty() && e.route == host);
        });
    // items_ holds plain pointers and is refilled from tiles_ at every rebuild, so that removed
    // tiles drop out of it. The show() call is for tiles added while the menu is on screen:
    // creating a child under a visible parent does not show it.
    items_.clear();
    for (QWidget* w : tiles_->children()) {
        items_ << static_cast<global_menu::MenuItem*>(w);
        w->show();
    }
}

// The order matters. The checks that can stop the tap come first, so a refused one changes no
// state; shared state is updated next, while the old page is still current; navigation comes last.
// A tap on the tile of the current page returns at once and leaves the drawer open.
void GlobalMenu::tapTile(const FeatureEntry& entry) {
    const QString current = hostRoute();
    if (entry.route == current) return;
    if (current == kCheckstandRoute && douyinCouponBlocksLeaving(this)) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (scope) {
        // The sale notifier is given the route of the page being left, not of the one being
        // opened.
        if (CheckStandNotifier* sale = scope->read(checkStandNotifierRiver)) sale->currentRoute = current;
        scope->read(orderListReqRpProvider)->reset(false, true);
        if (current == kSettingsRoute && entry.route != kSettingsRoute) scope->read(globalNotifierRiver)->cashSettingsInfoSet();
    }
    // Copied because entry is a reference, and what it refers to may go away with this page during
    // the navigation.
    const QString route = entry.route;
    // A route without its page opens over this page instead of removing it:
    // the page is found again on the way back, without the menu over it.
    QPointer<KeloScaffold> frame = KeloScaffold::of(this);
    if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pushNamedAndRemoveUntil(route);
    // The navigation may have destroyed the page together with this menu. The QPointer is null in
    // that case, and no member is used from here on.
    if (frame) frame->closeDrawer();
}

void GlobalMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), KeloColor::pageGrey);
}

// --- the menu button ---------------------------------------------------------

GlobalMenuButton::GlobalMenuButton(QWidget* parent) : KeloTapArea(parent) {
    setObjectName(QStringLiteral("GlobalMenuButton"));
    setFixedSize(buttonSize);
    // During construction the button may not be placed in its page yet, so the scope is looked up
    // on the next turn of the event loop. Without a scope the button keeps the list icon and
    // ignores taps.
    QTimer::singleShot(0, this, [this] {
        ProviderScope* scope = ProviderScope::of(this);
        if (!scope) return;
        // The repaint is enough to change the icon, since glyph() reads the cart type anew each
        // time. qOverload<>() picks the update() without arguments among its overloads.
        connect(scope->read(settleCartTypeProvider), &Notifier::changed, this, qOverload<>(&QWidget::update));
        scope->read(appUpdateCheckProvider)->checkNewVersion().then(this, [this](const Result<CheckNewVersionModel>& r) {
            // A failed check counts as no new version, so the dot stays away.
            hasNewVersion_ = r && kelo::hasNewVersion(*r);
            update();
        });
    });
}

// Uses the same comparison as onTap(), so the icon matches the action: the list opens the menu,
// the arrow goes back to the desk panel. Change both together.
KeloGlyph GlobalMenuButton::glyph() const {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return KeloIcon::viewList;
    SettleCartType* type = scope->read(settleCartTypeProvider);
    return type->state() == type->savedType() ? KeloIcon::viewList : KeloIcon::navBack;
}

void GlobalMenuButton::onTap() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    SettleCartType* type = scope->read(settleCartTypeProvider);
    if (type->state() == type->savedType()) {
        // The key is set before the drawer opens, so that the opening already finds the global
        // menu chosen.
        scope->read(menuDrawerKeyRpProvider)->setState(MenuDrawerKeys::global);
        if (KeloScaffold* page = KeloScaffold::of(this)) page->openDrawer();
        return;
    }
    // Coupons redeemed into the takeout sale do not follow it back to the desk.
    endTemporaryCartType(this);
    // The navigation may remove the page that holds this button, so it waits until the tap handler
    // has returned. The lambda captures nothing and has no context object, which lets it run even
    // if the button is gone by then.
    QTimer::singleShot(0, [] {
        if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pushNamedAndRemoveUntil(kDeskPanelRoute);
    });
}

void GlobalMenuButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const KeloGlyph g = glyph();
    paintKeloGlyph(p, QRectF(4, 8, 24, 24), g, KeloColor::secondaryText);
    // The dot belongs to the menu, so it is left out while the back arrow is shown.
    if (hasNewVersion_ && g == KeloIcon::viewList) {
        const QRectF dot(22, 4, 10, 10);
        p.setBrush(KeloColor::danger);
        p.setPen(Qt::NoPen);
        p.drawEllipse(dot);
        p.setFont(KeloTheme::font(7, 600));
        p.setPen(KeloColor::white);
        p.drawText(dot, Qt::AlignCenter, QStringLiteral("N"));
    }
    // Loaded at the first paint and then shared by all buttons. A QPixmap needs a running
    // QGuiApplication, which a paint event guarantees and a namespace-level constant would not.
    static const QPixmap logo(QStringLiteral(":/assets/images/common/logo.kelo.png"));
    p.drawPixmap(QRect(36, 0, 40, 40), logo);
}

}  // namespace kelo

#include "moc_global_menu.cpp"
