/*
 * Draws the new-order notice in two forms and takes a tap to the order list. The counters and the
 * latest order stay in GlobalNotifier: its changed signal calls refresh(), which sets the button
 * form's dot and asks for a repaint, and the wide form reads the state again in paintEvent(). The
 * button form is put together from child widgets that let the mouse through, so in both forms the
 * press lands on this widget and ends in tapFn().
 */
#include "widgets/business/new_order_notice.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "pages/order/state/order_list_state.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/business/business_navigation.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/business/feature_entries.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

namespace kelo {

namespace {

const QColor kDot{0xE3, 0x4D, 0x59};
const QColor kBorder{0xE5, 0xE6, 0xEB};

// Null without a scope; the callers then show the state without orders and without a dot.
GlobalNotifier* globalOf(const QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    return scope ? scope->read(globalNotifierRiver) : nullptr;
}

// Takes the corner the dot touches, not its centre: (40, 0) fills x 30 to 40 and y 0 to 10. It
// leaves its own pen and brush on the painter, so the caller sets both again before drawing on.
void paintDot(QPainter& p, QPointF topRight) {
    p.setPen(Qt::NoPen);
    p.setBrush(kDot);
    p.drawEllipse(QRectF(topRight.x() - 10, topRight.y(), 10, 10));
}

// The red dot over the button form's top right corner.
class NoticeDot : public QWidget {
public:
    explicit NoticeDot(QWidget* parent) : QWidget(parent) {
        setFixedSize(10, 10);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintDot(p, QPointF(10, 0));
    }
};

}  // namespace

// The letter comes from the current translations on each call, so it is asked for again at every
// paint instead of being stored. An unlisted type gets an empty letter and an invalid colour,
// which the painter takes as no square.
OrderTypeMark orderTypeMark(qint64 orderType) {
    const auto& types = t().widgets.orderNotice.types;
    switch (orderType) {
    case 0: return {types.selfPickup, QColor(0x00, 0xA8, 0x70)};
    case 1: return {types.delivery, QColor(0xED, 0x7B, 0x2F)};
    case 2: return {types.dineIn, QColor(0x47, 0x87, 0xF0)};
    case 10: return {types.preorder, QColor(0xFE, 0xF3, 0xE6)};
    default: return {};
    }
}

NewOrderNoticeWidget::NewOrderNoticeWidget(bool isInlet, QWidget* parent) : KeloTapArea(parent), inlet_(isInlet) {
    setObjectName(QStringLiteral("NewOrderNoticeWidget"));
    if (inlet_) {
        setFixedSize(CsInletButton::side, CsInletButton::side);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        button_ = new CsInletButton(KeloIcon::orderLs, QStringLiteral("dark"), t().widgets.inletButtons.orderNotice, this);
        // CsInletButton would otherwise take the press itself and onTap() here would not run.
        button_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(button_);
        dot_ = new NoticeDot(this);
        // The fixed size set above already gives width() its final value. The dot is left out of
        // the row layout, which would otherwise place it beside the button.
        dot_->move(width() - 10, 0);
        dot_->hide();
    } else {
        setFixedSize(150, 40);
    }
    // Deferred until the creating code is done, so that the widget can be placed under its scope
    // first. refresh() follows the connection to show orders that came in earlier.
    QTimer::singleShot(0, this, [this] {
        if (GlobalNotifier* g = globalOf(this)) connect(g, &Notifier::changed, this, &NewOrderNoticeWidget::refresh);
        refresh();
    });
    // The button form needs its caption replaced; the wide form draws its texts while painting, so
    // a repaint is enough.
    bindTexts(this, [this](const Translations& tr) {
        if (button_) button_->setCaption(tr.widgets.inletButtons.orderNotice);
        update();
    });
}

void NewOrderNoticeWidget::refresh() {
    if (dot_) {
        dot_->setVisible(showsDot());
        // Keeps the dot above the button, which covers the same corner.
        dot_->raise();
    }
    update();
}

// Strictly greater: 5 orders with 3 seen show the dot, 5 with 5 do not.
bool NewOrderNoticeWidget::showsDot() const {
    GlobalNotifier* g = globalOf(this);
    return g && g->newOrderCount > g->seenOrderCount;
}

QString NewOrderNoticeWidget::typeLetter() const {
    GlobalNotifier* g = globalOf(this);
    return g ? orderTypeMark(g->latestOrderNotice.orderType).letter : QString();
}

QColor NewOrderNoticeWidget::typeColour() const {
    GlobalNotifier* g = globalOf(this);
    return g ? orderTypeMark(g->latestOrderNotice.orderType).colour : QColor();
}

// A negative type means there is no order to show. Type 1 with code "A12" gives the delivery
// letter followed by "A12", an unlisted type gives "A12" alone, and an order without a code gives
// just the letter.
QString NewOrderNoticeWidget::noticeText() const {
    GlobalNotifier* g = globalOf(this);
    if (!g || g->latestOrderNotice.orderType < 0) return t().widgets.orderNotice.noNewOrder;
    return typeLetter() + g->latestOrderNotice.code.value_or(QString());
}

// The checks that can refuse come before the resets, so a cashier who is turned back keeps the dot
// and the order list's request as they were. Either of the two view permissions is enough.
void NewOrderNoticeWidget::tapFn() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    AccountPermRp* perms = scope->read(accountPermRpProvider);
    if (!perms->has(QStringLiteral("CheckstandOrder.view")) && !perms->has(QStringLiteral("CheckstandOrderMall.view"))) {
        KeloNavigator::showToast(this, t().widgets.orderNotice.noPermission);
        return;
    }
    if (douyinCouponBlocksLeaving(this)) return;
    scope->read(orderListReqRpProvider)->reset();
    scope->read(globalNotifierRiver)->newOrderNoticeCountReset();
    // Comes last because it replaces the current page, while the steps above still need this
    // widget and its scope.
    if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pushReplacementNamed(kOrderListRoute);
}

// The wide form is laid out across 150: the tile from 0 to 40 with the dot in its right corner,
// the type square from 48 to 72, and the code from 78 to 146.
void NewOrderNoticeWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (inlet_) {
        // The button draws itself; the dot goes over its top right corner.
        return;
    }
    GlobalNotifier* g = globalOf(this);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(isPressed() ? KeloColor::softFill : KeloColor::white);
    // Moving the box in by half a pixel puts the 1 wide border on whole pixels, which keeps it
    // sharp under antialiasing and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // The tile with the icon, its left corners rounded like the box.
    QPainterPath tile;
    tile.setFillRule(Qt::WindingFill);  // the square half overlaps the rounded one: keep both
    tile.addRoundedRect(QRectF(0, 0, 40, 40), 4, 4);
    // Covers the rounded corners on the right, so the tile meets the text part with a straight
    // edge.
    tile.addRect(QRectF(20, 0, 20, 40));
    p.fillPath(tile.simplified(), KeloColor::accent);
    paintKeloGlyph(p, QRectF(10, 10, 20, 20), KeloIcon::orderLs, KeloColor::white);
    if (showsDot()) paintDot(p, QPointF(40, 0));
    const QRectF rest(40, 0, width() - 40, height());
    if (!g || g->latestOrderNotice.orderType < 0) {
        p.setFont(KeloTheme::font(14));
        p.setPen(KeloColor::secondaryText);
        p.drawText(rest, Qt::AlignCenter, t().widgets.orderNotice.noNewOrder);
        return;
    }
    const OrderTypeMark mark = orderTypeMark(g->latestOrderNotice.orderType);
    const QRectF square(48, 8, 24, 24);
    if (mark.colour.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark.colour);
        p.drawRoundedRect(square, 4, 4);
    }
    // The light preorder square takes a dark letter.
    p.setPen(g->latestOrderNotice.orderType == 10 ? QColor(0xED, 0x7B, 0x2F) : KeloColor::white);
    // A translation may use more than one character for the type; the smaller font lets it fit the
    // 24 wide square.
    p.setFont(KeloTheme::font(mark.letter.size() > 1 ? 10 : 14, 600));
    p.drawText(square, Qt::AlignCenter, mark.letter);
    p.setFont(KeloTheme::font(14, 600));
    p.setPen(KeloColor::text);
    // With the square ending at 72, the box starts at 78 and is 150 - 72 - 10 = 68 wide, which
    // leaves 4 free before the border.
    const QRectF codeBox(square.right() + 6, 0, width() - square.right() - 10, height());
    // The code is shortened with the metrics of the font set just above, so the measured width
    // matches what is drawn.
    p.drawText(codeBox, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(p.font()).elidedText(g->latestOrderNotice.code.value_or(QString()), Qt::ElideRight, int(codeBox.width())));
}

}  // namespace kelo

#include "moc_new_order_notice.cpp"
