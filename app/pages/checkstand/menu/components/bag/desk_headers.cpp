/*
 * Draws the headers shown above the bag for a desk order and for adding goods to a reverse
 * checkout, and clears the sale when the cashier goes back. The widgets keep no copy of the sale's
 * data: they look the sale up through the provider scope and cope with finding none. Shortly after
 * it is built, the desk header also requests the required-items plan or resets it. Both `back()`
 * methods empty the cart first, then reset the related state, and use the navigator last.
 */
#include "pages/checkstand/menu/components/bag/desk_headers.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/menu/components/must_goods/must_goods_dialogs.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "pages/desk/desk_detail/widgets/desk_dining_num_editor.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The tap area may be wider than the glyph, which is drawn in the left 30 pixels: at width 60, the
// right half is tappable but empty.
class HeaderBackChevron : public KeloTapArea {
public:
    HeaderBackChevron(int width, QWidget* parent) : KeloTapArea(parent) {
        setObjectName(u"headerBack"_s);
        setFixedSize(width, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(isPressed() ? KeloColor::text : KeloColor::secondaryText);
        p.setFont(keloIconFont(30));
        p.drawText(QRect(0, 0, 30, 30), Qt::AlignCenter, KeloIcon::chevronLeft.text());
    }
};

// Opens its own painter on the widget, so it must be called from a paint event while no other
// painter is active there.
void headerBottomBorder(QWidget* w) {
    QPainter p(w);
    p.fillRect(QRect(0, w->height() - 1, w->width(), 1), KeloColor::separator);
}

// Null when the widget has no provider scope; callers have to check the result.
CheckStandNotifier* headerSaleOf(const QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    return scope ? scope->read(checkStandNotifierRiver) : nullptr;
}

}  // namespace

DeskNoInfoCard::DeskNoInfoCard(QWidget* parent) : QWidget(parent) {
    setObjectName(u"deskNoInfoCard"_s);
    setFixedSize(154, 40);
    bindTexts(this, [this](const Translations&) { update(); });
}

// Read afresh at each paint, so a repaint is enough to show a changed title.
QString DeskNoInfoCard::title() const {
    CheckStandNotifier* sale = headerSaleOf(this);
    return sale ? sale->deskInService.title : QString();
}

void DeskNoInfoCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::controlBorder, 1));
    p.setBrush(Qt::white);
    // The inset of half a pixel centres the 1-pixel outline within the outermost pixels, so it is
    // not cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    QPainterPath left;
    left.addRoundedRect(QRectF(0, 0, 64, 40), 4, 4);
    QPainterPath cut;
    cut.addRect(QRectF(60, 0, 4, 40));
    // Cutting off x 60 to 64 removes the rounded right corners: the coloured part is round on the
    // left and ends in a straight edge at 60.
    p.fillPath(left.subtracted(cut), KeloColor::accent);
    p.setPen(Qt::white);
    p.setFont(KeloTheme::font(14));
    p.drawText(QRect(0, 0, 60, 40), Qt::AlignCenter, t().checkstand.orderType.eatIn);
    p.setPen(KeloColor::text);
    const QFont f = KeloTheme::font(14, 600);
    p.setFont(f);
    p.drawText(QRect(68, 0, 80, 40), Qt::AlignVCenter | Qt::AlignLeft, keloElide(f, title(), 80));
}

DeskNoInfo::DeskNoInfo(bool showBottomBorder, QWidget* parent) : QWidget(parent), border_(showBottomBorder) {
    setObjectName(u"deskNoInfo"_s);
    setFixedSize(360, 64);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    back_ = new HeaderBackChevron(36, this);
    connect(back_, &KeloTapArea::tapped, this, &DeskNoInfo::back);
    row->addWidget(back_);
    // A booking's pre-order has no guests yet: no party size then.
    guests_ = new DeskDiningNumEditor({134, 42}, {}, this);
    row->addWidget(guests_);
    row->addStretch(1);
    auto* card = new DeskNoInfoCard(this);
    card->setProperty("keloElides", true);
    row->addWidget(card);
    CheckStandNotifier* sale = headerSaleOf(parent);
    // An unset pre-order flag, or no sale at all, counts as an ordinary order, and the party size
    // is shown.
    auto guestsShown = [this, sale] { guests_->setVisible(!(sale && sale->deskInService.isPreOrder.value_or(false))); };
    guestsShown();
    if (sale) {
        connect(sale, &Notifier::changed, card, qOverload<>(&QWidget::update));
        // The editor is the connection's context, so the lambda is no longer called once the
        // editor is destroyed. The same holds for the card above.
        connect(sale, &Notifier::changed, guests_, guestsShown);
    }
    // A send still held from an earlier visit to the menu must not refuse this one.
    if (ProviderScope* scope = ProviderScope::of(parent)) scope->read(deskDetailRepositoryProvider)->deskOrderAddingStateCancel();
    // The desk's open order loads first; then the plan is known to be wanted or not.
    QTimer::singleShot(planDelay, this, &DeskNoInfo::loadRequiredPlan);
}

// The conditions are read when the timer fires, not when the header is built, so goods that arrive
// during the delay count. The timer is bound to this header and does not fire if it is destroyed
// first.
void DeskNoInfo::loadRequiredPlan() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    CheckStandNotifier* sale = headerSaleOf(this);
    const bool desk = scope->read(settleCartTypeProvider)->state() == SettleCartType::kDesk;
    const bool noGoodsYet = scope->read(deskDetailRepositoryProvider)->state().allGoodsNum == 0;
    const bool preOrder = sale && sale->deskInService.isPreOrder.value_or(false);
    // A desk's first order is where the store's required items are asked for.
    if (desk && noGoodsYet && !preOrder) {
        (void)getMustPlan(this);
        // Leaves before the reset below, which would otherwise follow at once on the plan just
        // requested.
        return;
    }
    scope->read(mustPlanRpProvider)->reset();
}

void DeskNoInfo::paintEvent(QPaintEvent*) {
    if (border_) headerBottomBorder(this);
}

// Without a sale nothing happens, not even leaving the page. Without a provider scope or a
// navigator the steps that need it are skipped.
void DeskNoInfo::back() {
    CheckStandNotifier* sale = headerSaleOf(this);
    if (!sale) return;
    // The table's server cart is shared with the other terminals serving it:
    // only this terminal's lines go, never what another one added.
    sale->cartGoodsEmpty({.removeOnline = true, .ownTableLinesOnly = true});
    sale->setGoodsPanelKey(u"goodsList"_s);
    // -1 matches no line, so no index into the emptied cart is left behind.
    sale->currentEditingCartIndex = -1;
    // The verified goods and the cashier's discounts live in the menu database, not in the cart's
    // lines, so they are cleared separately here.
    if (KeloMenuDatabase* menu = sale->menuDatabase) {
        menu->tiktokVerifyGoodsMap.clear();
        menu->meituanVerifyGoodsMap.clear();
        menu->cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
        menu->cashierDiscountJoinGoods.clear();
    }
    ProviderScope* scope = ProviderScope::of(this);
    int openedFrom = 0;
    if (scope) {
        scope->read(deskDetailRepositoryProvider)->orderRemark.clear();
        IsReserveDeskOpenData* marker = scope->read(isReserveDeskOpenDataProvider);
        // Has to be read before `reset()`, as the choice of route below depends on it. With no
        // scope it stays 0, which leads to a plain pop.
        openedFrom = marker->openFrom();
        marker->reset();
    }
    Navigator* nav = Global::navigator();
    if (!nav) return;
    // A desk opened from the booking list goes back to the panel, with no
    // route behind it; otherwise back to where the desk was opened.
    if (openedFrom == 1) nav->pushNamedAndRemoveUntil(u"/desk/panel"_s);
    else nav->pop();
}

ReverseAddGoods::ReverseAddGoods(QWidget* parent) : QWidget(parent) {
    setObjectName(u"reverseAddGoods"_s);
    setFixedSize(360, 64);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(4);
    back_ = new HeaderBackChevron(60, this);
    connect(back_, &KeloTapArea::tapped, this, &ReverseAddGoods::back);
    row->addWidget(back_);
    auto* title = keloLabel(QString(), 16, 600, KeloColor::text, this);
    row->addWidget(title);
    row->addStretch(1);
    // The label is created empty; its text is set only through this callback.
    bindTexts(this, [title](const Translations& tr) { title->setText(tr.checkstand.reverseAddGoods); });
}

void ReverseAddGoods::paintEvent(QPaintEvent*) { headerBottomBorder(this); }

// Unlike the desk header, this passes no `ownTableLinesOnly`, so the emptying is not narrowed to
// this terminal's lines.
void ReverseAddGoods::back() {
    CheckStandNotifier* sale = headerSaleOf(this);
    if (!sale) return;
    sale->cartGoodsEmpty({.removeOnline = true});
    sale->isSettlementReverse = false;
    // Comes after the cart and the flag are changed, so listeners are told once both are in their
    // final state.
    sale->notifyListenersDebounced();
    if (Navigator* nav = Global::navigator()) nav->pop();
}

}  // namespace kelo

#include "moc_desk_headers.cpp"
