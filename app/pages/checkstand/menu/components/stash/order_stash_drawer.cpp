/*
 * Builds the drawer that lists the parked orders and shows the lines and total of the selected
 * one. Two notifiers drive it, stash_ with the rows and current_ with the selected order; their
 * signals and the sale's end in rebuild(), which matches the widgets to the state by key and then
 * calls rebuildGoods(). A tap on a row just asks the store to select it, and the view follows from
 * the notification. Add More and Pay share busy_, so one recall runs at a time.
 * showOrderStashDrawer makes the widget under its context, detaches it and shows it as a dialog.
 */
#include "pages/checkstand/menu/components/stash/order_stash_drawer.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/order_stash.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kParkOrange = QColor::fromRgba(0xFFF7C797);

// One parked order: its number on orange, then the amount and the time.
class StashOrderItem : public KeloTapArea {
public:
    // The number box is 90 wide and the info box 228, so together they fill 318 by 60. paintEvent
    // repeats these numbers and has to change with them. The left column leaves 360 - 1 - 2 * 20 =
    // 319 for a row.
    StashOrderItem(const DbOrderStash& row, bool selected, const QString& symbol, QWidget* parent)
        : KeloTapArea(parent), selected_(selected) {
        setObjectName(u"stashOrderItem"_s);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        auto* number = new QWidget(this);
        number->setFixedSize(90, 60);
        number->setAutoFillBackground(true);
        QPalette np = number->palette();
        np.setColor(QPalette::Window, kParkOrange);
        number->setPalette(np);
        auto* nl = new QVBoxLayout(number);
        nl->setContentsMargins(6, 0, 6, 0);
        auto* numberText = new KeloElidedLabel(row.number, KeloTheme::font(16, 700), KeloColor::text, number);
        numberText->setAlignment(Qt::AlignCenter);
        nl->addWidget(numberText);
        h->addWidget(number);
        // Has no background of its own, so the tint that paintEvent lays under it shows through.
        auto* info = new QWidget(this);
        info->setObjectName(u"stashOrderInfo"_s);
        info->setFixedSize(228, 60);
        auto* il = new QVBoxLayout(info);
        il->setContentsMargins(12, 6, 8, 6);
        il->setSpacing(2);
        il->addWidget(keloLabel(CurrencyFormat::format(row.totalPrice, {.dropZero = true, .symbol = symbol}), 16, 600,
                                KeloColor::text, info));
        il->addWidget(keloLabel(row.createTime, 12, 400, KeloColor::secondaryText, info));
        h->addWidget(info);
        h->addStretch(1);
        v->addLayout(h);
        // An order without a remark gets no label at all, so its row ends with the 60 high boxes.
        if (!row.remark.isEmpty()) {
            auto* note = new KeloElidedLabel(t().checkstand.stashDrawer.remarkLine(row.remark), KeloTheme::font(12),
                                             KeloColor::secondaryText, this);
            note->setObjectName(u"stashOrderNote"_s);
            v->addWidget(note);
        }
    }
    // Reached through rebuild(), which runs on every notification of the sale, so an unchanged
    // value returns before asking for a repaint.
    void setSelected(bool selected) {
        if (selected == selected_) return;
        selected_ = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The info box is tinted while the order is the selected one.
        p.fillRect(QRect(90, 0, 228, 60), selected_ ? KeloColor::accentLight : KeloColor::white);
        p.setPen(QPen(KeloColor::separator, 1));
        p.setBrush(Qt::NoBrush);
        // A pen one pixel wide also draws on the far edge, so a rectangle of 317 by 59 outlines
        // the full 318 by 60.
        p.drawRect(QRect(0, 0, 317, 59));
    }

private:
    bool selected_;
};

// Makes a white scrolling column and hands its layout back through `layout`, so the caller can
// fill it later. The stretch takes the spare height, which keeps a few rows from spreading down
// the view.
QScrollArea* stashTouchColumn(QWidget* parent, QVBoxLayout** layout, int margin) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto* column = new QWidget;
    *layout = new QVBoxLayout(column);
    (*layout)->setContentsMargins(margin, margin, margin, margin);
    (*layout)->setSpacing(12);
    (*layout)->addStretch(1);
    // The area takes ownership of the column here, which is why the column was made without a
    // parent.
    area->setWidget(column);
    for (QWidget* w : {static_cast<QWidget*>(area->viewport()), column}) {
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, KeloColor::white);
        w->setPalette(pal);
    }
    keloTouchScroll(area);
    return area;
}

}  // namespace

// The HexRgb name leaves out the alpha, so a translucent colour comes out solid. The side "left"
// with QColor(0xCF, 0xCF, 0xCF) gives "border-left: 1px solid #CFCFCF;", and the closing semicolon
// lets other declarations follow it.
QString getBorderSty(const QString& side, const QColor& colour) {
    return u"border-"_s + side + u": 1px solid "_s + colour.name(QColor::HexRgb).toUpper() + u";"_s;
}

// Without a scope above `parent` the two notifiers stay null: the frame is still built, but
// rebuild() returns early and the four actions do nothing.
OrderStashDrawer::OrderStashDrawer(QWidget* parent) : QWidget(parent) {
    setObjectName(u"orderStashDrawer"_s);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    const auto& tx = t().checkstand.stashDrawer;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = tx.title, .showBack = true, .showClose = true, .showBorder = true, .width = kWidth},
                                        this);
    connect(header, &KeloDrawerHeader::backTapped, this, [this] { KeloNavigator::pop(this); });
    connect(header, &KeloDrawerHeader::closeTapped, this, [this] { KeloNavigator::pop(this); });
    v->addWidget(header);

    auto* panels = new QHBoxLayout;
    panels->setSpacing(0);
    v->addLayout(panels, 1);

    auto* left = new QWidget(this);
    left->setObjectName(u"stashOrderList"_s);
    left->setFixedWidth(360);
    // The id selector keeps the border on this panel and off the widgets inside it.
    left->setStyleSheet(u"#stashOrderList { "_s + getBorderSty(u"right"_s) + u" }"_s);
    auto* lv = new QVBoxLayout(left);
    // Leaves one pixel on the right for the border.
    lv->setContentsMargins(0, 0, 1, 0);
    lv->setSpacing(0);
    lv->addWidget(stashTouchColumn(left, &listLayout_, 20), 1);
    auto* leftFooter = new QHBoxLayout;
    leftFooter->setContentsMargins(20, 10, 20, 10);
    auto* clear = new KeloButton({.text = t().checkstand.shoppingBag.clear, .size = {100, 44}, .fontSize = 16}, left);
    clear->setObjectName(u"stashClear"_s);
    connect(clear, &KeloTapArea::tapped, this, &OrderStashDrawer::clearAll);
    leftFooter->addWidget(clear);
    leftFooter->addStretch(1);
    lv->addLayout(leftFooter);
    panels->addWidget(left);

    auto* right = new QWidget(this);
    right->setFixedWidth(360);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(0);
    QScrollArea* goodsArea = stashTouchColumn(right, &goodsLayout_, 0);
    // Replaces the spacing of 12 that stashTouchColumn sets, so the goods lines follow each other
    // without a gap.
    goodsLayout_->setSpacing(0);
    goods_ = goodsArea->widget();
    rv->addWidget(goodsArea, 1);
    auto* summaryBar = new QWidget(right);
    summaryBar->setFixedHeight(44);
    summaryBar->setAutoFillBackground(true);
    QPalette sp = summaryBar->palette();
    sp.setColor(QPalette::Window, KeloColor::accentLight);
    summaryBar->setPalette(sp);
    auto* sh = new QHBoxLayout(summaryBar);
    sh->setContentsMargins(12, 0, 12, 0);
    summary_ = keloLabel(QString(), 14, 400, KeloColor::text, summaryBar);
    receivable_ = keloLabel(QString(), 14, 600, KeloColor::text, summaryBar);
    sh->addWidget(summary_);
    sh->addStretch(1);
    sh->addWidget(receivable_);
    rv->addWidget(summaryBar);
    auto* rf = new QHBoxLayout;
    rf->setContentsMargins(12, 10, 12, 10);
    rf->setSpacing(10);
    auto* del = new KeloButton({.text = t().checkstand.shoppingBag.delete_, .size = {100, 44}, .fontSize = 16}, right);
    del->setObjectName(u"stashDelete"_s);
    auto* append = new KeloButton({.text = tx.append, .size = {100, 44}, .fontSize = 16}, right);
    append->setObjectName(u"stashAppend"_s);
    pay_ = new KeloButton({.type = KeloButtonType::primary, .text = tx.cashier, .size = {100, 44}, .fontSize = 16}, right);
    pay_->setObjectName(u"stashPay"_s);
    connect(del, &KeloTapArea::tapped, this, &OrderStashDrawer::deleteSelected);
    connect(append, &KeloTapArea::tapped, this, &OrderStashDrawer::addMore);
    connect(pay_, &KeloTapArea::tapped, this, &OrderStashDrawer::cashOut);
    rf->addStretch(1);
    rf->addWidget(del);
    rf->addWidget(append);
    rf->addWidget(pay_);
    rv->addLayout(rf);
    panels->addWidget(right);
    // Both need the layouts that stashTouchColumn handed back above, and rebuild() at the end uses
    // both, so they are made between the two.
    items_ = new KeloKeyedChildren(listLayout_, this);
    goodsRows_ = new KeloKeyedChildren(goodsLayout_, this);

    // The scope is looked up from `parent` now, because showOrderStashDrawer detaches the drawer
    // right after construction.
    if (ProviderScope* scope = ProviderScope::of(parent)) {
        stash_ = scope->read(orderStashRpProvider);
        current_ = scope->read(currentStashedOrderRpProvider);
        // Connected before the list is loaded below, so a change the load announces reaches
        // rebuild().
        connect(stash_, &Notifier::changed, this, &OrderStashDrawer::rebuild);
        connect(current_, &Notifier::changed, this, &OrderStashDrawer::rebuild);
        connect(scope->read(checkStandNotifierRiver), &Notifier::changed, this, &OrderStashDrawer::rebuild);
        // The list as the local database holds it now, the newest selected.
        stash_->orderStashLsInit();
    }
    rebuild();
}

// The parked orders and the lines are kept across the sale's many changes:
// a tapped order selects itself from inside its own tap, and the sale
// notifies on every tick of the bag, so remaking them would drop the
// widget under the finger and move the lists. An order only shows its row,
// so it is keyed by what it shows; the selection tints it in place.
void OrderStashDrawer::rebuild() {
    // Tries the drawer itself and then its parent. With no scope on either, or with a notifier
    // gone, the view stays as it was.
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::of(parentWidget());
    if (!stash_ || !current_ || !scope) return;
    const QString symbol = CurrencyFormat::symbolByRef(scope);
    // No selected order reads as -1; addMore() and cashOut() treat a missing id the same way.
    const qint64 selected = current_->state().id.value_or(-1);
    const QString locale = LocaleSettings::instance().currentLocale().toString();
    const std::vector<DbOrderStash>& rows = stash_->state();
    // A row's texts are set once, in its constructor. Symbol and locale are therefore part of the
    // key: a new currency or language changes the keys, and the rows are made again with the right
    // texts.
    QStringList keys;
    for (const DbOrderStash& row : rows)
        keys << QString::fromUtf8(Json::write(row.toJson())) + u'|' + symbol + u'|' + locale;
    QWidget* column = listLayout_->parentWidget();
    items_->update(
        keys,
        [&](int i) {
            // A copy, because the tap handler below outlives this call, while `rows` refers to the
            // store's own list, which may change before the tap.
            const DbOrderStash row = rows[size_t(i)];
            auto* item = new StashOrderItem(row, row.id == selected, symbol, column);
            connect(item, &KeloTapArea::tapped, this, [this, row] {
                if (stash_) stash_->odrStashSelect(row);
            });
            return item;
        },
        [&](QWidget* w, int i) { static_cast<StashOrderItem*>(w)->setSelected(rows[size_t(i)].id == selected); });
    rebuildGoods();
    const bool canOrder = scope->read(checkStandNotifierRiver)->canOrder;
    // The fill is all that changes. The grey button still takes taps, so that cashOut() can show
    // the reason as a toast.
    KeloButtonSpec spec = pay_->spec();
    spec.fillColor = canOrder ? KeloColor::accent : QColor(0xCF, 0xCF, 0xCF);
    pay_->setSpec(spec);
}

QList<QWidget*> OrderStashDrawer::items() const { return items_->children(); }

// Called from rebuild() after its checks, so current_ and a scope are known to be there.
void OrderStashDrawer::rebuildGoods() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::of(parentWidget());
    const GoodsTemporaryListStruct& order = current_->state();
    // A line brings its view up to date itself (a press on it survives).
    QStringList keys;
    // The keys are positions, not goods. Going from an order with one line to an order with two
    // keeps the widget "0", which showLine() refills, and adds a widget "1".
    for (int i = 0; i < order.list.size(); ++i) keys << QString::number(i);
    const CsOrderGoodsArgs args{.from = u"stash"_s};
    goodsRows_->update(
        keys, [&](int i) { return new CsOrderGoods(order.list[i], args, goods_); },
        [&](QWidget* w, int i) { static_cast<CsOrderGoods*>(w)->showLine(order.list[i], args); });
    const auto& tx = t().checkstand.stashDrawer;
    summary_->setText(tx.summary(QString::number(order.count)));
    receivable_->setText(tx.receivable(CurrencyFormat::formatByRef(scope, order.totalPrice)));
}

// Asks first and clears in the callback of the answer. The drawer or the store may be gone by
// then, so both are tested again; a result other than 1 leaves the list alone.
void OrderStashDrawer::clearAll() {
    Navigator* nav = Global::navigator();
    if (!nav || !stash_) return;
    QPointer<OrderStashDrawer> self(this);
    nav->showAlert({.title = t().checkstand.stashDrawer.clearListConfirmTitle, .confirmText = t().checkstand.shoppingBag.clear})
        .then(this, [self](DialogResult r) {
            if (self && r == 1 && self->stash_) self->stash_->orderStashListClear();
        });
}

// Asks first, in the same way as clearAll(). No id is passed on, so the store settles which order
// goes once the answer is in.
void OrderStashDrawer::deleteSelected() {
    Navigator* nav = Global::navigator();
    if (!nav || !stash_) return;
    QPointer<OrderStashDrawer> self(this);
    nav->showAlert({.title = t().checkstand.stashDrawer.currentDeleteConfirmTitle,
                    .confirmText = t().checkstand.shoppingBag.delete_})
        .then(this, [self](DialogResult r) {
            if (self && r == 1 && self->stash_) self->stash_->orderStashDelete();
        });
}

// Does nothing without a selected order, or while a recall begun here or in cashOut() is still
// running, so a double tap cannot pop twice.
void OrderStashDrawer::addMore() {
    if (!stash_ || busy_ || current_->state().id.value_or(-1) < 0) return;
    busy_ = true;
    QPointer<OrderStashDrawer> self(this);
    // The result is not looked at: busy_ is released after a failed recall too, and the cashier
    // can try again.
    stash_->orderStashPop().then(this, [self](bool) {
        if (self) self->busy_ = false;
    });
}

void OrderStashDrawer::cashOut() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!stash_ || !scope || busy_ || current_->state().id.value_or(-1) < 0) return;
    CheckStandNotifier* sale = scope->read(checkStandNotifierRiver);
    // Tested before busy_ is set and before the store is called, so a refused tap leaves the order
    // parked and the buttons usable.
    if (!sale->canOrder) return KeloNavigator::showToast(this, sale->canNotOrderTip);
    busy_ = true;
    QPointer<OrderStashDrawer> self(this);
    stash_->orderStashCashOut().then(this, [self](bool) {
        if (self) self->busy_ = false;
    });
}

Future<QVariant> showOrderStashDrawer(const QWidget* context) {
    // The constructor finds its notifiers through the parent, so the context is passed as one. The
    // drawer is then detached before showDialog gets it.
    auto* drawer = new OrderStashDrawer(const_cast<QWidget*>(context));
    drawer->setParent(nullptr);
    KeloRouteStack* stack = KeloRouteStack::of(context);
    // Without a route stack around the context the drawer is 700 high.
    const int height = stack ? stack->height() : 700;
    drawer->setFixedHeight(height);
    return KeloNavigator::showDialog(context, drawer, {.barrierDismissible = true, .alignment = Qt::AlignRight});
}

}  // namespace kelo

#include "moc_order_stash_drawer.cpp"
