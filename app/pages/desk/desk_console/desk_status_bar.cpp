/*
 * Shows the desk state filters with their counts and turns a tap into a change of the shared desk
 * query. A tapped filter writes its code to the request holder, which reloads the desk list; the
 * answer refreshes the counts, and a change in either holder leads back to rebuild(). So a filter
 * does not mark itself as selected: the mark comes from the query. Quick Pay leaves the panel for
 * the checkstand menu.
 */
#include "pages/desk/desk_console/desk_status_bar.h"

#include "i18n/translations.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_console/desk_open_flow.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "provider/app_wide/settle_cart_type.h"
#include "router/navigator.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QColor kFilterSelectedFill(0xE5, 0xE6, 0xEB);
constexpr int kFilterHeight = 40;

// The default branch serves code 4 and also takes a code outside the known range, so a new state
// needs its own case or it shows the waitClear text.
QString filterText(const Translations& tr, qint64 code, const AssistantStateItem& c) {
    const auto& s = tr.desk.panel.status;
    switch (code) {
    case -1: return s.all(c.all);
    case 0: return s.empty(c.empty);
    case 1: return s.waitOrder(c.waitOrder);
    case 2: return s.waitPay(c.waitPay);
    case 3: return s.preCheckout(c.closed);
    default: return s.waitClear(c.waitEmpty);
    }
}

}  // namespace

DeskStatusFilterButton::DeskStatusFilterButton(qint64 code, QWidget* parent) : QWidget(parent), code_(code) {
    setObjectName(QStringLiteral("deskStatusFilter%1").arg(code));
    setFixedHeight(kFilterHeight);
}

// The text is stored before sizeHint() measures it. The width is fixed anew on each call because
// it follows the count: going from 9 to 10 makes the button wider.
void DeskStatusFilterButton::setTextAndSelected(const QString& text, bool selected) {
    text_ = text;
    selected_ = selected;
    updateGeometry();
    setFixedWidth(sizeHint().width());
    update();
}

QSize DeskStatusFilterButton::sizeHint() const {
    // 16 margin, 8 dot and 6 gap put the text at x = 30, where paintEvent draws it; 16 + 2 follow
    // it. A text 50 wide gives 98, of which paintEvent leaves 98 - 42 = 56 for the text. Change
    // both places together.
    return {16 + 8 + 6 + QFontMetrics(KeloTheme::font(14)).horizontalAdvance(text_) + 16 + 2, kFilterHeight};
}

void DeskStatusFilterButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-wide outline drawn below on whole pixels and keeps it inside
    // the widget.
    KeloTheme::fillRounded(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4,
                           selected_ || pressed_ ? kFilterSelectedFill : KeloColor::white);
    if (!selected_) {
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(DeskItem::statusColor(code_));
    p.drawEllipse(QPointF(16 + 4, height() / 2.0), 4, 4);
    p.setPen(KeloColor::text);
    p.setFont(KeloTheme::font(14));
    p.drawText(QRect(16 + 8 + 6, 0, width() - 30 - 12, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

void DeskStatusFilterButton::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    update();
    event->accept();
}

void DeskStatusFilterButton::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the button and released outside is no tap. The flag is cleared
    // before the signal goes out, so a slot finds the button already at rest.
    const bool inside = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    update();
    if (inside) emit tapped();
}

DeskStatusBar::DeskStatusBar(ProviderScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope), fold_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("deskStatusBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#deskStatusBar { background: #FFFFFF; }"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, -1);
    shadow->setColor(QColor::fromRgba(0x14000000));
    setGraphicsEffect(shadow);
    // Registers the bar as a watcher, so the holders it reads stay until it is destroyed.
    watchDeskPanel(scope_, this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addStretch();
    quickPay_ = new KeloButton({.type = KeloButtonType::primary, .size = {-1, kFilterHeight}, .fontSize = 14}, this);
    quickPay_->setObjectName(QStringLiteral("deskQuickPay"));
    auto* icon = new QLabel(KeloIcon::payQuick.text());
    icon->setFont(keloIconFont(16));
    icon->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    quickPay_->setPrefix(icon);
    row->addWidget(quickPay_);
    for (qint64 code : {-1, 0, 1, 2, 3, 4}) {
        auto* f = new DeskStatusFilterButton(code, this);
        filters_ << f;
        row->addWidget(f);
        connect(f, &DeskStatusFilterButton::tapped, this,
                [this, code] { scope_.read(deskPanelDeskLsReqProvider)->set(u"state"_s, code); });
    }
    row->addStretch();
    setFixedHeight(kHeight);
    fold_->setDuration(200);
    // The fold drives the fixed height, so the layout around the bar moves with it. At 0 the bar
    // is hidden as well.
    connect(fold_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        setFixedHeight(v.toInt());
        setVisible(v.toInt() > 0);
    });
    connect(quickPay_, &KeloTapArea::tapped, this, [this] { quickPay(); });
    connect(scope_.read(deskPanelDeskStatusCountProvider), &Notifier::changed, this, [this] { rebuild(); });
    connect(scope_.read(deskPanelDeskLsReqProvider), &Notifier::changed, this, [this] { rebuild(); });
    bindTexts(this, [this](const Translations& tr) {
        quickPay_->setText(tr.desk.panel.quickCheckout);
        rebuild();
    });
}

// Runs on a change of query, counts or language. The filters are refreshed each time, while the
// fold starts only when the target height changes; otherwise each new count would restart the
// animation.
void DeskStatusBar::rebuild() {
    const Translations& tr = t();
    const DeskListForConsoleReq& q = scope_.read(deskPanelDeskLsReqProvider)->state();
    const AssistantStateItem& counts = scope_.read(deskPanelDeskStatusCountProvider)->state();
    for (DeskStatusFilterButton* f : filters_) f->setTextAndSelected(filterText(tr, f->code(), counts), f->code() == q.state);
    const int target = q.name.isEmpty() ? kHeight : 0;
    if (target == target_) return;
    target_ = target;
    fold_->stop();
    // Starting from the present height lets a fold turn round midway: a keyword cleared when the
    // bar is down to 30 grows it from 30 to 64, without a jump.
    fold_->setStartValue(height());
    fold_->setEndValue(target);
    if (target > 0) setVisible(true);
    fold_->start();
}

// The fee and the cart are prepared before the navigation, as the replacement takes this page off
// the stack. Each step is skipped by itself when its hook, cart or navigator is missing.
void DeskStatusBar::quickPay() {
    const DeskOpenFlowHooks* hooks = scope_.read(deskOpenFlowHooksProvider);
    if (hooks && hooks->resetServiceFee) hooks->resetServiceFee();
    if (SettleCartType* cart = scope_.read(settleCartTypeProvider)) cart->set(0, true);
    if (Navigator* nav = Global::navigator()) nav->pushReplacementNamed(u"/checkstand/menu"_s);
}

}  // namespace kelo

#include "moc_desk_status_bar.cpp"
