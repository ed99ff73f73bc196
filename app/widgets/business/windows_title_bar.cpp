/*
 * Draws the blue bar at the top of the cashier window, with a logo block that drags the window, a
 * scrolling row of feature buttons that switch pages, and the minimise, zoom and close buttons.
 * The bar turns the feature entries into buttons keyed by route, then sizes the row so that either
 * a filler takes the spare width or the row scrolls. Window actions go through KeloWindowService,
 * while a full-screen flag read from the ProviderScope decides how the window buttons look. The
 * bar hooks up its close listener and provider connections when it is first shown, and removes the
 * listener in its destructor. A changed language, cart type, store switch or full-screen flag
 * leads back to rebuild().
 */
#include "widgets/business/windows_title_bar.h"

#include "widgets/common/kelo_label.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "pages/order/state/order_list_state.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/business/account_info.h"
#include "widgets/business/business_navigation.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/business/state/win_full_screen.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>

namespace kelo {

namespace {

constexpr int kWindowIconSize = 16;
constexpr int kItemIconSize = 18;
constexpr int kTitleGap = 4;  // between the icon and the title
const QColor kHover = QColor::fromRgba(0x33FFFFFF);       // light blue over the bar's blue
const QColor kCloseHover{0xE8, 0x11, 0x23};                // the red of a window's close button
const QColor kMinDisabled = QColor::fromRgba(0x80FFFFFF);  // grey on the bar
const QColor kRowPosition = QColor::fromRgba(0x99FFFFFF);  // white at 60 % over the bar's blue
const QString kLogoAsset = QStringLiteral(":/assets/images/common/logo_windows.kelo.png");

// Null when the widget has no provider scope above it; callers treat that as "not full screen" or
// do nothing.
WinFullScreen* fullScreenFlag(const QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    return scope ? scope->read(winFullScreenProvider) : nullptr;
}

// Follows the full-screen flag: counted among its watchers, repainted on change.
void watchFullScreen(QWidget* w) {
    // Button constructors call this, so the lookup waits for the next turn of the event loop, when
    // the button may have been placed under a scope. With w as the timer's context, the call is
    // dropped if the button is destroyed first.
    QTimer::singleShot(0, w, [w] {
        if (WinFullScreen* flag = fullScreenFlag(w)) {
            flag->watch(w);
            QObject::connect(flag, &Notifier::changed, w, qOverload<>(&QWidget::update), Qt::UniqueConnection);
            w->update();
        }
    });
}

// Centres a 16-pixel glyph box on the widget: in a 40-wide button it starts at 20 - 8 = 12. The
// hover colour is laid down first, so the glyph stays on top.
void paintWindowButton(QWidget* w, bool pressedOrHovered, const QColor& hover, KeloGlyph glyph, const QColor& icon) {
    QPainter p(w);
    if (pressedOrHovered) p.fillRect(w->rect(), hover);
    const QRectF box(QPointF(w->width() / 2.0 - kWindowIconSize / 2.0, w->height() / 2.0 - kWindowIconSize / 2.0),
                     QSizeF(kWindowIconSize, kWindowIconSize));
    paintKeloGlyph(p, box, glyph, icon);
}

}  // namespace

// Shared by the zoom button and a double click on a drag area. Both the flag and the window
// service must be found before either is touched, so the flag does not change without the window.
void toggleWindowFullScreen(QWidget* context) {
    WinFullScreen* flag = fullScreenFlag(context);
    KeloWindowService* win = KeloWindowService::of(context);
    if (!flag || !win) return;
    // The flag as read now; the window follows it, then the flag records it.
    const bool wasFull = flag->state();
    win->setFullScreen(!wasFull);
    flag->change();
}

// --- feature buttons -------------------------------------------------------

windows_title_bar::MenuItem::MenuItem(const FeatureEntry& entry, const QString& currentRoute, QWidget* parent)
    : KeloTapArea(parent), entry_(entry), currentRoute_(currentRoute) {
    setFixedSize(itemWidth, itemHeight);
    setObjectName(QStringLiteral("WindowsTitleBarMenuItem"));
}

// Only the page's route is normalised, so a page with an empty route marks the checkstand button
// as selected.
bool windows_title_bar::MenuItem::isSelected() const {
    return entry_.route == WindowsTitleBarContainer::effectiveRoute(currentRoute_);
}

// A tap on the button of the page already shown ends before any guard, reset or navigation.
void windows_title_bar::MenuItem::onTap() {
    const QString current = WindowsTitleBarContainer::effectiveRoute(currentRoute_);
    if (entry_.route == current) return;
    ProviderScope* scope = ProviderScope::of(this);
    // Asked before the resets below, so a refused departure leaves the order request and the
    // settings as they were.
    if (current == kCheckstandRoute && douyinCouponBlocksLeaving(this)) return;
    // The order list starts with a fresh request when entered from elsewhere, but coming from the
    // booking page keeps the request as it is.
    if (scope && current != kOrderListRoute && current != kOrderBookingRoute && entry_.route == kOrderListRoute)
        scope->read(orderListReqRpProvider)->reset();
    if (scope && current == kSettingsRoute && entry_.route != kSettingsRoute)
        scope->read(globalNotifierRiver)->cashSettingsInfoSet();
    // The page is replaced at once; its route carries no name.
    const QString route = entry_.route;
    // The local copy of the route stays valid even if replacing the page deletes this button and
    // its entry_.
    if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pushReplacementNamed(route, {}, false);
}

void windows_title_bar::MenuItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    // The selected button is a white tab with rounded top corners and a square foot. In a 100-wide
    // button the left curve runs from (0, 6) to (6, 0) with the corner as control point, and the
    // right one from (94, 0) to (100, 6).
    if (selected) {
        QPainterPath path;
        const QRectF r(rect());
        const qreal radius = 6;
        path.moveTo(r.bottomLeft());
        path.lineTo(r.left(), r.top() + radius);
        path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
        path.lineTo(r.right() - radius, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
        path.lineTo(r.bottomRight());
        path.closeSubpath();
        p.fillPath(path, KeloColor::white);
    } else if (isPressed()) {
        p.fillRect(rect(), kHover);
    }
    const QColor iconColor = selected ? KeloColor::accent : KeloColor::white;
    const QColor textColor = selected ? KeloColor::text : KeloColor::white;
    const KeloFittedLines layout = titleLayout();
    p.setFont(layout.font);
    int textWidth = 0;
    // The widest line sets the width of the whole block, so both lines of a two-line title start
    // at the same x.
    for (const QString& line : layout.lines) textWidth = std::max(textWidth, keloTextWidth(layout.font, line));
    const qreal lineHeight = QFontMetricsF(layout.font).height();
    const int contentWidth = kItemIconSize + kTitleGap + textWidth;
    // Icon, gap and text are centred as one block. With a text width of 42 in a 100-wide button
    // the content is 18 + 4 + 42 = 64, so the icon starts at 18 and the text at 40.
    const qreal x = (width() - contentWidth) / 2.0;
    paintKeloGlyph(p, QRectF(x, (height() - kItemIconSize) / 2.0, kItemIconSize, kItemIconSize), entry_.icon, iconColor);
    p.setPen(textColor);
    // The lines are centred together: two lines of 16 in a height of 40 start at 4.
    const qreal top = (height() - lineHeight * layout.lines.size()) / 2.0;
    for (qsizetype i = 0; i < layout.lines.size(); ++i)
        p.drawText(QRectF(x + kItemIconSize + kTitleGap, top + i * lineHeight, textWidth + 1, lineHeight),
                   Qt::AlignVCenter | Qt::AlignLeft, layout.lines[i]);
}

// Used by the bar's rebuild() for a button whose route stays, so a new title or icon shows without
// replacing the widget. The page route given at construction is kept.
void windows_title_bar::MenuItem::setEntry(const FeatureEntry& entry) {
    entry_ = entry;
    update();
}

// The icon and the title, centred, keep 3 free at each side of the button.
int windows_title_bar::MenuItem::titleRoom() const { return width() - 6 - kItemIconSize - kTitleGap; }

KeloFittedLines windows_title_bar::MenuItem::titleLayout() const {
    // English titles run past the 100-wide button: a smaller size beside the
    // icon first; one still too long ("Deposit Management") takes two lines.
    const QFont font = KeloTheme::font(14, isSelected() ? 600 : 400);
    // In a 100-wide button the title has 100 - 6 - 18 - 4 = 72 to fit in. The weight is part of
    // the measurement: a title that fits at 400 may need a smaller size or a second line at 600
    // when selected.
    const KeloFittedLines one = keloFitLines(font, entry_.title, titleRoom(), 1);
    return one.cut ? keloFitLines(font, entry_.title, titleRoom(), 2) : one;
}

// --- moving and full screen ------------------------------------------------

WindowsTitleBarDragArea::WindowsTitleBarDragArea(QWidget* parent) : QWidget(parent) {}

// A left press starts moving the window at once, without waiting for the pointer to travel. Other
// buttons do nothing, but every press is accepted so that it does not pass on to the parent
// widget.
void WindowsTitleBarDragArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (KeloWindowService* win = KeloWindowService::of(this)) win->startSystemMove();
    event->accept();
}

// Qt sends the first press of a double click to mousePressEvent(), so a move has already been
// started when this toggles full screen.
void WindowsTitleBarDragArea::mouseDoubleClickEvent(QMouseEvent* event) {
    toggleWindowFullScreen(this);
    event->accept();
}

// --- window buttons --------------------------------------------------------

WindowsTitleBarMinButton::WindowsTitleBarMinButton(QWidget* parent) : KeloTapArea(parent) {
    setFixedSize(WindowsTitleBarContainer::buttonWidth, WindowsTitleBarContainer::barHeight);
    // With this attribute Qt repaints the button when the pointer enters or leaves, which keeps
    // the underMouse() test in paintEvent() current.
    setAttribute(Qt::WA_Hover);
    watchFullScreen(this);
}

// The widget is not disabled in Qt's sense: onTap() and paintEvent() both ask here instead.
// Without a flag the button counts as usable.
bool WindowsTitleBarMinButton::looksDisabled() const {
    WinFullScreen* flag = fullScreenFlag(this);
    return flag && flag->state();
}

void WindowsTitleBarMinButton::onTap() {
    if (looksDisabled()) return;
    if (KeloWindowService* win = KeloWindowService::of(this)) win->minimize();
}

void WindowsTitleBarMinButton::paintEvent(QPaintEvent*) {
    const bool disabled = looksDisabled();
    // In full screen neither a press nor the pointer lights the button, since a tap has no effect
    // then.
    paintWindowButton(this, !disabled && (isPressed() || underMouse()), kHover, KeloIcon::windowsMin,
                      disabled ? kMinDisabled : KeloColor::white);
}

WindowsTitleBarZoomButton::WindowsTitleBarZoomButton(QWidget* parent) : KeloTapArea(parent) {
    setFixedSize(WindowsTitleBarContainer::buttonWidth, WindowsTitleBarContainer::barHeight);
    setAttribute(Qt::WA_Hover);
    watchFullScreen(this);
}

// Read afresh at each paint, so the repaint that follows a flag change is enough to swap the
// glyph. Without a flag the maximise glyph is shown.
KeloGlyph WindowsTitleBarZoomButton::glyph() const {
    WinFullScreen* flag = fullScreenFlag(this);
    return flag && flag->state() ? KeloIcon::windowsZoom : KeloIcon::windowsMax;
}

void WindowsTitleBarZoomButton::onTap() { toggleWindowFullScreen(this); }

void WindowsTitleBarZoomButton::paintEvent(QPaintEvent*) {
    paintWindowButton(this, isPressed() || underMouse(), kHover, glyph(), KeloColor::white);
}

WindowsTitleBarCloseButton::WindowsTitleBarCloseButton(QWidget* parent) : KeloTapArea(parent) {
    setFixedSize(WindowsTitleBarContainer::buttonWidth, WindowsTitleBarContainer::barHeight);
    setAttribute(Qt::WA_Hover);
}

// Asks the service to close, which is the request the bar listens for in onCloseRequested().
// Without a service the Qt window is closed directly.
void WindowsTitleBarCloseButton::onTap() {
    if (KeloWindowService* win = KeloWindowService::of(this)) win->close();
    else window()->close();
}

void WindowsTitleBarCloseButton::paintEvent(QPaintEvent*) {
    paintWindowButton(this, isPressed() || underMouse(), kCloseHover, KeloIcon::windowsClose, KeloColor::white);
}

WindowsTitleBarCloseButtonDirect::WindowsTitleBarCloseButtonDirect(QWidget* parent) : KeloTapArea(parent) {
    setFixedSize(WindowsTitleBarContainer::buttonWidth, WindowsTitleBarContainer::buttonWidth);
    setAttribute(Qt::WA_Hover);
}

// Calls destroy() where the bar's own close button calls close(); onCloseRequested() makes the
// same call once close prevention is off.
void WindowsTitleBarCloseButtonDirect::onTap() {
    if (KeloWindowService* win = KeloWindowService::of(this)) win->destroy();
    else window()->close();
}

// Hover is kept in a flag of its own and set before the base handler runs; paintEvent() reads it
// together with the pressed state.
void WindowsTitleBarCloseButtonDirect::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    KeloTapArea::enterEvent(event);
}

void WindowsTitleBarCloseButtonDirect::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    KeloTapArea::leaveEvent(event);
}

void WindowsTitleBarCloseButtonDirect::paintEvent(QPaintEvent*) {
    const bool hot = hovered_ || isPressed();
    QPainter p(this);
    // Unlike the buttons on the blue bar, this one fills its background at rest too, so its glyph
    // is dark until it turns white on red.
    p.fillRect(rect(), hot ? kCloseHover : KeloColor::disabledFill);
    const QRectF box((width() - kWindowIconSize) / 2.0, (height() - kWindowIconSize) / 2.0, kWindowIconSize,
                     kWindowIconSize);
    paintKeloGlyph(p, box, KeloIcon::windowsClose, hot ? KeloColor::white : KeloColor::text);
}

// --- the bar ---------------------------------------------------------------

WindowsTitleBarContainer::WindowsTitleBarContainer(const QString& currentRoute, QWidget* parent)
    : QWidget(parent), currentRoute_(currentRoute) {
    setObjectName(QStringLiteral("WindowsTitleBarContainer"));
    setFixedHeight(barHeight);
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);

    logo_ = new WindowsTitleBarDragArea(this);
    logo_->setObjectName(QStringLiteral("WindowsTitleBarLogo"));
    logo_->setFixedSize(logoBlockWidth, barHeight);
    auto* logoRow = new QHBoxLayout(logo_);
    logoRow->setContentsMargins(20, 0, 110, 0);
    auto* logoPicture = new QLabel(logo_);
    logoPicture->setFixedSize(logoSize);
    // Every work page makes a title bar: the picture is decoded and scaled once.
    static const QPixmap logo = QPixmap(kLogoAsset).scaled(logoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The static pixmap is made when the first bar is constructed, by which time the GUI
    // application exists, as QPixmap requires.
    logoPicture->setPixmap(logo);
    // Presses on the picture fall through to the drag area beneath, so the logo moves the window
    // as well.
    logoPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    logoRow->addWidget(logoPicture);
    bar->addWidget(logo_);

    state_.featureRow = new QScrollArea(this);
    state_.featureRow->setFrameShape(QFrame::NoFrame);
    state_.featureRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    state_.featureRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area must not resize the row, because placeFiller() sets its size itself.
    state_.featureRow->setWidgetResizable(false);
    // Transparent over the bar's blue without a style sheet, which would
    // restyle every button of the row at each build.
    state_.featureRow->setAutoFillBackground(false);
    state_.featureRow->viewport()->setAutoFillBackground(false);
    keloTouchScroll(state_.featureRow);
    // A drag through an overflowing row comes to rest on a button's edge.
    QScroller::scroller(state_.featureRow->viewport())->setSnapPositionsX(0, windows_title_bar::MenuItem::itemWidth);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    row_ = new QWidget;
    row_->setAutoFillBackground(false);
    rowLayout_ = new QHBoxLayout(row_);
    // The top margin takes up the difference between bar and button height, so the buttons stand
    // on the bar's lower edge and the selected tab meets the page.
    rowLayout_->setContentsMargins(0, barHeight - windows_title_bar::MenuItem::itemHeight, 0, 0);
    rowLayout_->setSpacing(0);
    itemKeys_ = new KeloKeyedChildren(rowLayout_, this);
    state_.featureRow->setWidget(row_);
    row_->setAutoFillBackground(false);  // setWidget() turned it on
    // The only stretching part of the bar: it receives what the fixed-width parts leave, so
    // widening rest_ narrows the row's visible area by the same amount.
    bar->addWidget(state_.featureRow, 1);
    // The row's own scroll bar: the cashier sees that more buttons lie beyond its end.
    rowPosition_ = new KeloRowPosition(state_.featureRow, kRowPosition);
    rowPosition_->setObjectName(QStringLiteral("WindowsTitleBarRowPosition"));
    // What an overflowing row leaves of its area short of a whole button:
    // empty, so that no button shows cut at the row's end.
    rest_ = new QWidget(this);
    rest_->setFixedSize(0, barHeight);
    bar->addWidget(rest_);

    min_ = new WindowsTitleBarMinButton(this);
    zoom_ = new WindowsTitleBarZoomButton(this);
    close_ = new WindowsTitleBarCloseButton(this);
    bar->addWidget(min_);
    bar->addWidget(zoom_);
    bar->addWidget(close_);

    // Must stay last. It runs rebuild() at once, which uses itemKeys_ and, through placeFiller(),
    // row_, rest_ and rowPosition_.
    bindTexts(this, [this](const Translations&) { rebuild(); });  // also the first build
}

// The listener registered in showEvent() captures this bar, so it has to be removed before the bar
// goes; otherwise a later close request would call into a deleted object.
WindowsTitleBarContainer::~WindowsTitleBarContainer() {
    // Close prevention stays on; only this bar stops listening.
    if (state_.windowService) state_.windowService->removeCloseListener(this);
}

// Both an empty route and "/settlement/" stand for the checkstand; any other route is returned
// unchanged. Buttons use it too, so selection and taps agree on which page is current.
QString WindowsTitleBarContainer::effectiveRoute(const QString& route) {
    if (route.isEmpty() || route == u"/settlement/") return kCheckstandRoute;
    return route;
}

// Null when the current conditions offer no entry for the route. The pointer holds until a rebuild
// drops that route.
windows_title_bar::MenuItem* WindowsTitleBarContainer::item(const QString& route) const {
    for (windows_title_bar::MenuItem* i : items_)
        if (i->entry().route == route) return i;
    return nullptr;
}

void WindowsTitleBarContainer::rebuild() {
    // The buttons are keyed by route: a language, cart-type or store-switch
    // change keeps the button of every route that stays, so a press on it
    // lands; the filler stays after them.
    const QList<FeatureEntry> entries = featureEntries(featureConditions(ProviderScope::of(this)));
    QStringList keys;
    for (const FeatureEntry& e : entries) keys << e.route;
    // Keys and entries share their indexes. Both callbacks hold entries by reference, so they may
    // run only inside this call and must not be stored.
    itemKeys_->update(
        keys,
        [&](int i) -> QWidget* {
            auto* button = new windows_title_bar::MenuItem(entries[i], currentRoute_, row_);
            // A child made after its parent is already on screen stays hidden until it is shown
            // explicitly.
            button->show();
            return button;
        },
        [&](QWidget* w, int i) { static_cast<windows_title_bar::MenuItem*>(w)->setEntry(entries[i]); });
    // Filled again in row order, because placeFiller() uses both the count and each button's index
    // to work out positions.
    items_.clear();
    for (QWidget* w : itemKeys_->children()) items_ << static_cast<windows_title_bar::MenuItem*>(w);
    placeFiller();
}

QWidget* WindowsTitleBarContainer::rowPosition() const { return rowPosition_; }

// Runs after each rebuild, show and resize, since both the number of buttons and the window's
// width decide the layout.
void WindowsTitleBarContainer::placeFiller() {
    // The buttons take 100 each of the width between the logo block and the
    // window buttons; a filler takes the rest, or none when they overflow.
    const int area = (window() && window() != this ? window()->width() : width()) - logoBlockWidth - 3 * buttonWidth;
    // With an area of 850, six buttons leave a fill of 250, while ten give -150 and the row
    // overflows. A fill of exactly 0 takes the overflow branch, but with nothing left over and
    // nothing to scroll.
    const int fill = area - windows_title_bar::MenuItem::itemWidth * int(items_.size());
    if (fill > 0) {
        if (!filler_) {
            filler_ = new WindowsTitleBarDragArea(row_);
            filler_->setObjectName(QStringLiteral("WindowsTitleBarFiller"));
            rowLayout_->addWidget(filler_);
        }
        filler_->setFixedSize(fill, windows_title_bar::MenuItem::itemHeight);
        filler_->show();
        rest_->setFixedWidth(0);
    } else {
        // A drag begun on the filler goes on: it is hidden, not deleted.
        if (filler_) filler_->hide();
        // For an area of 850 this reserves 50, so the row shows eight whole buttons. The clamp
        // matters in a very narrow window: a negative area would give a negative remainder, and so
        // a negative width.
        rest_->setFixedWidth(std::max(area, 0) % windows_title_bar::MenuItem::itemWidth);
    }
    // A negative fill is not subtracted: ten buttons keep a row of 1000 and the scroll area shows
    // part of it.
    row_->setFixedSize(windows_title_bar::MenuItem::itemWidth * int(items_.size()) + std::max(fill, 0), barHeight);
    rowPosition_->place();
    if (fill <= 0) {
        // The page's own button stays in view when the row scrolls; the
        // scroll range follows the row's new size a moment later.
        const int visible = area - rest_->width();
        // Scrolls just far enough to bring the selected button's right edge into view. With 800
        // visible, the tenth button gives 1000 - 800 = 200, while the fourth gives a negative
        // value and stays at 0. The timer is dropped if the bar is destroyed first.
        QTimer::singleShot(0, this, [this, visible] {
            for (qsizetype n = 0; n < items_.size(); ++n)
                if (items_[n]->isSelected())
                    state_.featureRow->horizontalScrollBar()->setValue(
                        std::max(0, int(n + 1) * windows_title_bar::MenuItem::itemWidth - visible));
        });
    }
}

void WindowsTitleBarContainer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The set-up is done once, when the service is found. If none is found, the next show tries
    // again, and the unique connections keep the signals from being joined twice.
    if (!state_.windowService) {
        state_.windowService = KeloWindowService::of(this);
        if (state_.windowService) {
            state_.windowService->addCloseListener(this, [this] { onCloseRequested(); });
            // With prevention on, onCloseRequested() shows the logout dialog; with it off, it
            // would destroy the window at once.
            if (!state_.windowService->isPreventClose()) state_.windowService->setPreventClose(true);
        }
        ProviderScope* scope = ProviderScope::of(this);
        if (scope) {
            connect(scope->read(settleCartTypeProvider), &Notifier::changed, this, &WindowsTitleBarContainer::rebuild,
                    Qt::UniqueConnection);
            // The saved-liquor entry follows the store's switch, read after the bar was made.
            connect(scope->read(saveLiquorSwitchRpProvider), &Notifier::changed, this,
                    &WindowsTitleBarContainer::rebuild, Qt::UniqueConnection);
            WinFullScreen* flag = scope->read(winFullScreenProvider);
            flag->watch(this);
            connect(flag, &Notifier::changed, this, &WindowsTitleBarContainer::rebuild, Qt::UniqueConnection);
        }
        // The constructor's build may have run before a scope could be reached, so the entries are
        // worked out again from the providers.
        rebuild();
    }
    // Needed on later shows too, when the set-up above is skipped but the window may have changed
    // width while this bar was hidden.
    placeFiller();
}

void WindowsTitleBarContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFiller();
}

// Called by the window service for each close request. The prevention test comes before the
// visibility test, so with prevention off even a hidden bar lets the window go.
void WindowsTitleBarContainer::onCloseRequested() {
    if (!state_.windowService) return;
    if (!state_.windowService->isPreventClose()) return state_.windowService->destroy();
    // Pages below the top one keep their bars; only the bar on screen asks.
    if (!isVisible()) return;
    showLogoutDialog(this);
}

void WindowsTitleBarContainer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), KeloColor::accent);
}

// A single close button in place of the whole bar. It registers no close listener and has no drag
// area, so its button acts on the window directly.
WindowsTitleBarOnlyClose::WindowsTitleBarOnlyClose(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WindowsTitleBarOnlyClose"));
    setFixedSize(WindowsTitleBarContainer::buttonWidth, WindowsTitleBarContainer::barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    close_ = new WindowsTitleBarCloseButtonDirect(this);
    row->addWidget(close_, 0, Qt::AlignTop | Qt::AlignRight);
}

}  // namespace kelo

#include "moc_windows_title_bar.cpp"
