/*
 * Offers discounts for the one cart line that is open on the settlement page and applies the
 * chosen one. The singleDiscount holder carries the line, its discounts and the selection; its
 * change signal runs rebuild(). A tap passes the order discount gate, may ask for an amount or a
 * reason, and ends in handleDiscountItemClick(), which records the selection, applies it and
 * confirms the order after a short pause. The busy_ flag keeps a second application out meanwhile.
 */
#include "pages/settlement/page/discount/settlement_operator_single_goods_discount.h"

#include "i18n/translations.h"
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/menu/components/discount/cash_discount_slider.h"
#include "pages/checkstand/local/goods_options.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "router/navigator.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_lines.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

namespace {

constexpr int kItemButtonHeight = 38;
constexpr int kItemButtonGap = 8;
constexpr qint64 kWeighedGoods = 2;

}  // namespace

// Ties the discount to the line through its md5 and takes the line's full quantity. A reason that
// was not given becomes an empty text, and the whole discount travels along in selectedDiscount.
AssistantCashierDiscountJoinGoods singleGoodsDiscountJoin(const StoreCashierDiscountItem& item, const GoodsCartStruct& line) {
    AssistantCashierDiscountJoinGoods join;
    join.md5 = line.md5;
    join.goodsNum = line.number;
    join.name = item.name;
    join.color = item.color;
    join.cashierDiscountId = item.id;
    join.discountType = item.discountType;
    join.discountValue = item.discountValue;
    join.reason = item.writeReason.value_or(QString());
    join.selectedDiscount = item;
    return join;
}

SettlementOperatorSingleGoodsDiscount::SettlementOperatorSingleGoodsDiscount(SettlementEnv env, int width, QWidget* parent)
    : QWidget(parent), env_(std::move(env)), width_(width) {
    setFixedWidth(width);
    // Built once; the opened line shows or hides the section and keeps the button of every choice that stays.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    section_ = new QWidget(this);
    auto* inner = new QVBoxLayout(section_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addSpacing(10);
    inner->addWidget(new KeloCutLine({.width = width_, .margin = QMargins(0, 20, 0, 20),
                                      .text = t().settlement.discount.singleGoodsSectionTitle},
                                     section_));
    buttonsHost_ = new QWidget(section_);
    auto* flow = new KeloFlowLayout(buttonsHost_, kItemButtonGap, kItemButtonGap);
    flow->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(buttonsHost_);
    column->addWidget(section_);
    buttons_ = new KeloKeyedChildren(flow, this);
    // Without a holder there is nothing to listen to, and rebuild() then finds no open line and
    // hides the section.
    if (env_.singleDiscount)
        connect(env_.singleDiscount.data(), &Notifier::changed, this, &SettlementOperatorSingleGoodsDiscount::rebuild);
    rebuild();
}

void SettlementOperatorSingleGoodsDiscount::rebuild() {
    busy_ = false;  // a new state starts a fresh application
    SingleCashierDiscountConfig* config = env_.singleDiscount;
    // A negative index means no line is open. The line and its items are read only behind this
    // flag.
    const bool open = config && config->index() >= 0;
    const SettlementCashierDiscounts store = env_.cashierDiscounts ? env_.cashierDiscounts() : SettlementCashierDiscounts{};
    // Store goods may always take a custom discount, other goods only while reduceOpen is set;
    // goods of type 2 get none in either case.
    const bool custom = open && (config->isStoreGoods() || store.reduceOpen) && config->line().goodsType != kWeighedGoods;
    // Kept as a member because the button callbacks below index into it. It must hold exactly the
    // discounts behind the keys, in the same order.
    shownItems_.clear();
    if (open)
        for (const StoreCashierDiscountItem& d : config->items())
            if (checkDiscountTimeValid(d)) shownItems_ << d;
    QStringList keys;
    if (custom) keys << QStringLiteral("custom");
    for (const StoreCashierDiscountItem& d : std::as_const(shownItems_)) keys << QStringLiteral("item:") + QString::number(d.id);
    // Shifts a button index to its discount: with the custom button shown, index 2 is
    // shownItems_[1]; without it, index 2 is shownItems_[2].
    const int fixed = custom ? 1 : 0;
    const int w = int(std::floor(SettlementOperatorDiscount::buttonWidth(width_)));
    buttons_->update(
        keys,
        [&, this](int i) -> QWidget* {
            if (i < fixed) {
                auto* b = new KeloButton({.type = KeloButtonType::primary, .text = t().settlement.discount.custom,
                                          .size = QSize(w, kItemButtonHeight), .fontSize = 14},
                                         buttonsHost_);
                connect(b, &KeloButton::tapped, this, &SettlementOperatorSingleGoodsDiscount::openCustom);
                return b;
            }
            // The button hands over the discount as the latest rebuild brought it up to date.
            const QList<CashDiscountItem*> made = singleCashDiscountBtnGet(
                buttonsHost_, {shownItems_[i - fixed]}, [this](const StoreCashierDiscountItem& d) { itemTap(d); },
                kItemButtonHeight, w);
            return made.isEmpty() ? nullptr : made.first();
        },
        [&](QWidget* child, int i) {
            if (i < fixed) return static_cast<KeloButton*>(child)->setText(t().settlement.discount.custom);
            cashDiscountBtnUpdate(qobject_cast<CashDiscountItem*>(child), shownItems_[i - fixed]);
        });
    custom_ = qobject_cast<KeloButton*>(buttons_->child(QStringLiteral("custom")));
    items_.clear();
    for (int i = fixed; i < buttons_->count(); ++i)
        if (auto* b = qobject_cast<CashDiscountItem*>(buttons_->at(i))) items_ << b;
    buttonsHost_->setFixedHeight(SettlementOperatorDiscount::buttonsHeight(width_, buttons_->count()));
    section_->setVisible(!keys.isEmpty());  // an empty section takes no space
}

// Skips the "already selected" test of itemTap(), so a second custom discount can replace the
// first although both have id 0.
void SettlementOperatorSingleGoodsDiscount::openCustom() {
    QPointer<SettlementOperatorSingleGoodsDiscount> self(this);
    canAdjustOrderDiscount(this, env_, 0).then(this, [self](bool ok) {
        if (!ok || !self || !self->env_.singleDiscount) return;
        // Read after the gate, whose dialog may have taken time. The line's unit price, not its
        // total, is the limit handed to the dialog.
        const double max = self->env_.singleDiscount->line().unitPrice;
        openCashDiscountCustomDialog(self, max, 1).then(self.data(), [self](const std::optional<CashDiscountCustomAnswer>& a) {
            if (!a || !self || !self->env_.itemReduceDiscount) return;
            // Type 1 is an amount off; anything else a rate, which becomes the amount it takes off the line.
            StoreCashierDiscountItem item =
                self->env_.itemReduceDiscount(a->type == 1 ? QStringLiteral("reduce") : QStringLiteral("discount"), a->value);
            // Gives the computed discount the identity of a custom one: id 0, no time limit and no
            // reason to ask for, whatever the conversion filled in.
            item.color = QStringLiteral("5369F8");
            item.id = 0;
            item.name = t().settlement.discount.custom;
            item.reasonOpen = 0;
            item.saleTime = 0;
            item.saleTimeDetail.clear();
            item.writeReason = QString();
            self->handleDiscountItemClick(item);
        });
    });
}

// The item is copied into the callbacks because the reference may not last until the cashier has
// answered.
void SettlementOperatorSingleGoodsDiscount::itemTap(const StoreCashierDiscountItem& item) {
    QPointer<SettlementOperatorSingleGoodsDiscount> self(this);
    canAdjustOrderDiscount(this, env_, item.id).then(this, [self, item](bool ok) {
        if (!ok || !self || !self->env_.singleDiscount) return;
        const auto& selected = self->env_.singleDiscount->selectedDiscount();
        // Tapping the discount the line already has does nothing, so it is neither applied nor
        // confirmed twice.
        if (selected && selected->id == item.id) return;
        const QList<QString> reasons = item.reason.value_or(QList<QString>{});
        // A reason is asked only when reasonOpen is 1 and there are reasons to choose from; with
        // an empty list the discount goes through without one.
        if (item.reasonOpen != 1 || reasons.isEmpty()) return self->handleDiscountItemClick(item);
        openCashDiscountReasonDialog(self, reasons).then(self.data(), [self, item](const std::optional<QString>& reason) {
            // Cancelling, or an empty reason, drops the whole tap, so a discount that asks for a
            // reason is not applied without it.
            if (!self || !reason || reason->isEmpty()) return;
            StoreCashierDiscountItem withReason = item;
            withReason.writeReason = *reason;
            self->handleDiscountItemClick(withReason);
        });
    });
}

// The item must not refer into shownItems_: the selection below triggers a rebuild that clears
// that list. The callers here pass their own copies.
void SettlementOperatorSingleGoodsDiscount::handleDiscountItemClick(const StoreCashierDiscountItem& item) {
    if (busy_ || !env_.singleDiscount) return;
    busy_ = true;
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().common.pleaseWait);
    // Built from the line before the holder changes, so it describes the line the cashier tapped
    // for.
    const AssistantCashierDiscountJoinGoods join = singleGoodsDiscountJoin(item, env_.singleDiscount->line());
    env_.singleDiscount->setSelectedDiscount(item);
    busy_ = true;  // the holder's change rebuilt the panel; this application still runs
    QPointer<SettlementOperatorSingleGoodsDiscount> self(this);
    // Shared end of both paths below: pause, confirm, then take the overlay off and release busy_.
    auto finish = [self] {
        // With the panel as context, the timer does not fire once the panel has been deleted.
        QTimer::singleShot(pauseMs, self.data(), [self] {
            // Left meanwhile: no confirm; the overlay belongs to the next screen's flow.
            if (!self || !self->isVisible()) return;
            const SettlementEnv env = self->env_;
            auto done = [self] {
                if (Navigator* n = Global::navigator()) n->hideLoading();
                if (self) self->busy_ = false;
            };
            if (env.checkout.confirm) {
                // The overlay comes off whatever the confirm returned, so a failed confirm does
                // not leave the page covered.
                env.checkout.confirm->orderConfirm().then(self.data(), [done](const auto&) { done(); });
            } else {
                done();
            }
        });
    };
    // Without an apply callback the selection alone is recorded, and the pause and the confirm
    // still follow.
    if (!env_.applyItemDiscount) return finish();
    // The result is not looked at: the confirm follows either way and brings back the current
    // amounts, and its end also closes the overlay.
    env_.applyItemDiscount(item, join).then(this, [finish](bool) { finish(); });
}

}  // namespace kelo

#include "moc_settlement_operator_single_goods_discount.cpp"
