/*
 * Draws the totals row and action bar under the bag from the sale state, and turns a tap on the
 * pay button into the right kind of checkout. Changes in the sale, the settle type or the
 * required-goods plan lead to rebuild(), which refills the labels and button states; a changed
 * parked count refreshes only its badge. A tap runs pay(), which settles an unanswered desk send
 * first, then runs checkIsCanOrder and branches by mode. These steps are asynchronous, so their
 * handlers hold guarded pointers and test them before touching the bar or the sale. paying_ turns
 * away a second tap while a check or a pre-order push started here is still running.
 */
#include "pages/checkstand/menu/components/bag/bag_goods_price.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/local/order_stash_count.h"
#include "pages/checkstand/menu/components/bag/bag_actions.h"
#include "pages/checkstand/menu/components/bag/code_plate_dialog.h"
#include "pages/checkstand/menu/components/bag/plate_number.h"
#include "pages/checkstand/menu/components/must_goods/must_goods_dialogs.h"
#include "pages/checkstand/menu/components/stash/order_stash_drawer.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "pages/checkstand/menu/menu_neighbours.h"
#include "pages/desk/desk_detail/desk_order_goods_remark.h"
#include "pages/desk/desk_detail/widgets/desk_remark_dialogs.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/guards.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kPayBlue{0x41, 0x51, 0xDE};
const QColor kPayGrey{0xCF, 0xCF, 0xCF};
const QColor kStashOrange{0xED, 0x7B, 0x2F};

void bagToast(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}

// A filled tap area of one colour.
class BagFillButton : public KeloTapArea {
public:
    // There is no fixed link between the colour and a state: the owner sets the fill, and painting
    // only darkens it while pressed. darker(115) divides the brightness by 1.15, so the orange's
    // 237 becomes about 206.
    BagFillButton(const QColor& fill, QWidget* parent) : KeloTapArea(parent), fill_(fill) {}
    void setFill(const QColor& fill) {
        fill_ = fill;
        update();
    }
    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), isPressed() ? fill_.darker(115) : fill_);
    }

private:
    QColor fill_;
};

QLabel* bagWhiteLabel(qreal px, int weight, QWidget* parent) {
    auto* l = keloLabel(QString(), px, weight, Qt::white, parent);
    // The label lies on top of a tap area; without this attribute it would be the mouse target
    // instead of the button beneath it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

}  // namespace

// The minimum is tested first, then the maximum, and both bounds are allowed values. With a start
// of 2 and a limit of 5, 1 gives the start message, 2 to 5 give an empty string and 6 gives the
// limit message. An orderQuantity of 0 means no upper limit.
QString purchaseLimitMessage(const QString& name, double nums, qint64 startQuantity, qint64 orderQuantity,
                             const QString& unit) {
    const auto& fb = t().checkstand.feedback;
    const QString added = Decimal::dropZero(nums);
    if (nums < double(startQuantity)) return fb.goodsStartPurchase(name, QString::number(startQuantity), unit, added);
    if (orderQuantity > 0 && nums > double(orderQuantity))
        return fb.goodsLimitReached(name, QString::number(orderQuantity), unit, added);
    return {};
}

// totalPrice is already net of the saving, so the goods price is found by adding the saving back.
// With 90 to pay and 10 saved, goodsPrice is 100, discountPrice 10 and needPayPrice 90.
QVariantMap cardPriceMessage(double totalPrice, double preferentialAmount) {
    return {{u"goodsPrice"_s, Decimal::add(totalPrice, preferentialAmount)},
            {u"discountPrice"_s, preferentialAmount},
            {u"needPayPrice"_s, totalPrice}};
}

// The checks run in a fixed order and the first that fails ends the call, so the cashier sees one
// toast at a time. Refusals come back as ready futures, while the push to the server cart may
// finish later. The call also has side effects: it can move the grid to another category or switch
// the goods panel.
Future<bool> checkIsCanOrder(ProviderScope* scope) {
    if (!scope) return Future<bool>::ready(false);
    CheckStandNotifier* sale = scope->read(checkStandNotifierRiver);
    const auto& tx = t().checkstand.shoppingBag;
    if (!sale->canOrder) {
        bagToast(sale->canNotOrderTip);
        return Future<bool>::ready(false);
    }
    // Both must be empty to refuse: a bag with lines but a count of 0 still goes on to the later
    // checks.
    if (sale->cartCount == 0 && sale->shoppingBagList.isEmpty()) {
        bagToast(tx.noGoodsToast);
        return Future<bool>::ready(false);
    }
    const CateMustSelect& must = sale->cateMustSelect;
    // A table whose open order has had dishes added to it needs no must-select goods again.
    const bool deskHasOrders = scope->read(settleCartTypeProvider)->state() == 2 &&
                               !scope->read(deskDetailRepositoryProvider)->state().addGoodsOrder.isEmpty();
    if (!must.isSelected && !must.missCateIds.isEmpty() && !deskHasOrders) {
        // The grid goes to the first missing category and shows its goods.
        const qint64 missing = must.missCateIds.first();
        // If the missing category is not in the list, the grid stays where it is, but the order is
        // still refused below.
        for (qsizetype i = 0; i < sale->cateList.size(); ++i)
            if (sale->cateList[i].id == missing) {
                // A copy, not a reference, because currentCateSet works on the same sale state
                // that owns this list. The break then ends the walk over it.
                const GoodsCategoryListStruct category = sale->cateList[i];
                sale->currentCateSet(category, i);
                break;
            }
        bagToast(tx.requiredBeforeCheckout);
        return Future<bool>::ready(false);
    }
    for (const auto& [key, limit] : sale->goodsLimitBuyInfo.goodsLimitBuyMap) {
        const QString message =
            purchaseLimitMessage(limit.goodsName, limit.addedNum, limit.startQuantity, limit.orderQuantity, limit.unitText);
        // A record with nothing added is skipped even when it yields a message: 0 added against a
        // start quantity of 2 is below the minimum, but those goods are not being bought.
        if (!message.isEmpty() && limit.addedNum > 0) {
            bagToast(message);
            return Future<bool>::ready(false);
        }
    }
    // Holds a plain pointer, so it may run only while the sale is known to live; the delayed path
    // tests its guard before calling it. It returns ok unchanged and switches the panel to the
    // goods list even when ok is false.
    const auto passed = [sale](bool ok) {
        if (sale) sale->setGoodsPanelKey(u"goodsList"_s);
        return ok;
    };
    // A pre-order's lines are not pushed here because sendPreOrder() sends them itself, into the
    // booking's cart.
    if (sale->hasMember() || sale->deskInService.isPreOrder.value_or(false)) return Future<bool>::ready(passed(true));
    QPointer<CheckStandNotifier> guard(sale);
    // If the sale is gone when the push ends, the answer is false, so callers do not go on to
    // checkout.
    return sale->localizeCash().map([guard, passed](bool ok) { return guard ? passed(ok) : false; });
}

BagGoodsPrice::BagGoodsPrice(QWidget* parent) : QWidget(parent) {
    setObjectName(u"bagGoodsPrice"_s);
    // kHeight is the sum of the two fixed rows below, 50 for the totals and 64 for the bar. Change
    // them together, or the layout no longer fits.
    setFixedHeight(kHeight);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* totals = new QWidget(this);
    totals->setObjectName(u"bagTotals"_s);
    totals->setFixedHeight(50);
    totals->setAutoFillBackground(true);
    QPalette tp = totals->palette();
    tp.setColor(QPalette::Window, KeloColor::accentLight);
    totals->setPalette(tp);
    auto* th = new QHBoxLayout(totals);
    th->setContentsMargins(12, 0, 12, 0);
    count_ = keloLabel(QString(), 14, 400, KeloColor::text, totals);
    total_ = keloLabel(QString(), 14, 400, KeloColor::text, totals);
    saved_ = keloLabel(QString(), 14, 400, KeloColor::text, totals);
    th->addWidget(count_);
    th->addStretch(1);
    th->addWidget(total_);
    th->addStretch(1);
    th->addWidget(saved_);
    v->addWidget(totals);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(64);
    auto* bh = new QHBoxLayout(bar);
    bh->setContentsMargins(0, 0, 0, 0);
    bh->setSpacing(0);
    auto* stash = new BagFillButton(kStashOrange, bar);
    stash->setObjectName(u"bagStashList"_s);
    stash->setFixedSize(120, 64);
    auto* sh = new QHBoxLayout(stash);
    sh->setContentsMargins(16, 0, 16, 0);
    auto* stashIcon = new QLabel(KeloIcon::filePaste.text(), stash);
    stashIcon->setFont(keloIconFont(24));
    stashIcon->setStyleSheet(u"color: white;"_s);
    stashIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    sh->addWidget(stashIcon);
    stashCount_ = bagWhiteLabel(24, 600, stash);
    sh->addWidget(stashCount_);
    stash_ = stash;
    // The parked orders open in a drawer at the screen's right edge.
    connect(stash, &KeloTapArea::tapped, this, [this] { showOrderStashDrawer(this); });
    bh->addWidget(stash);

    auto* remark = new BagFillButton(kStashOrange, bar);
    remark->setObjectName(u"bagDeskRemark"_s);
    remark->setFixedSize(110, 64);
    auto* rh = new QHBoxLayout(remark);
    rh->setContentsMargins(0, 0, 0, 0);
    remarkText_ = bagWhiteLabel(16, 600, remark);
    remarkText_->setAlignment(Qt::AlignCenter);
    rh->addWidget(remarkText_);
    remark_ = remark;
    connect(remark, &KeloTapArea::tapped, this, [this] { (void)showDeskOrderRemarkDialog(this); });
    bh->addWidget(remark);

    auto* pay = new BagFillButton(kPayBlue, bar);
    pay->setObjectName(u"bagPay"_s);
    auto* ph = new QHBoxLayout(pay);
    ph->setContentsMargins(16, 0, 16, 0);
    ph->setSpacing(2);
    payText_ = bagWhiteLabel(16, 600, pay);
    paySymbol_ = bagWhiteLabel(16, 400, pay);
    payAmount_ = bagWhiteLabel(24, 600, pay);
    ph->addWidget(payText_);
    ph->addStretch(1);
    ph->addWidget(paySymbol_, 0, Qt::AlignBottom);
    ph->addWidget(payAmount_, 0, Qt::AlignBottom);
    // The amount is set in 24 px and the symbol in 16 px, both aligned to the bottom. The larger
    // margin under the symbol lifts the smaller text towards the amount's baseline.
    payAmount_->setContentsMargins(0, 0, 0, 10);
    paySymbol_->setContentsMargins(0, 0, 0, 13);
    pay_ = pay;
    connect(pay, &KeloTapArea::tapped, this, &BagGoodsPrice::pay);
    // Only the pay button stretches, so it takes over the 120 or 110 pixels of a neighbour that is
    // hidden.
    bh->addWidget(pay, 1);
    v->addWidget(bar);

    // Without a scope sale_ stays null; rebuild() and pay() then return at once and the bar keeps
    // its empty labels.
    if (ProviderScope* scope = ProviderScope::of(parent)) {
        sale_ = scope->read(checkStandNotifierRiver);
        connect(sale_, &Notifier::changed, this, &BagGoodsPrice::rebuild);
        OrderStashCount* parked = scope->read(orderStashCountProvider);
        // Only the badge: a count tells the customer display nothing new.
        connect(parked, &Notifier::changed, this, &BagGoodsPrice::rebuildStashBadge);
        // The badge counts the orders parked before a restart too, not only
        // from the next park on.
        parked->change();
        // The settle type decides the pay label, the stash badge and the remark button together,
        // so a change needs the full rebuild.
        connect(scope->read(settleCartTypeProvider), &Notifier::changed, this, &BagGoodsPrice::rebuild);
        connect(scope->read(mustPlanRequireProvider), &Notifier::changed, this, &BagGoodsPrice::rebuild);
    }
    // The labels were created with empty text and get their words in rebuild(), so translated
    // texts go through it as well.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

QString BagGoodsPrice::stashCountText() const { return stashCount_->text(); }

// The button shows only when something is parked and the sale is not in desk mode. The remark
// button needs desk mode, so after a full rebuild the two are never both shown. Without a scope
// the count is 0 and the button hides.
void BagGoodsPrice::rebuildStashBadge() {
    ProviderScope* scope = ProviderScope::of(this);
    const int parked = scope ? scope->read(orderStashCountProvider)->state() : 0;
    const bool deskMode = scope && scope->read(settleCartTypeProvider)->state() == 2;
    stashCount_->setText(QString::number(parked));
    stash_->setVisible(parked > 0 && !deskMode);
}

QString BagGoodsPrice::payLabel() const {
    const auto& tx = t().checkstand.shoppingBag;
    ProviderScope* scope = ProviderScope::of(this);
    if (!sale_ || !scope) return tx.checkout;
    // Tested before the required goods, so a pre-order reads as placing an order even when some
    // are missing; pay() likewise gives it no warning.
    if (sale_->deskInService.isPreOrder.value_or(false)) return tx.placeOrder;
    const bool deskMode = scope->read(settleCartTypeProvider)->state() == 2;
    const bool missing = scope->read(mustPlanRequireProvider)->state();
    // A reverse checkout shares the desk's wording because neither goes on to the settlement page
    // from here.
    if (deskMode || sale_->isSettlementReverse) return missing ? tx.selectRequiredAndOrder : tx.placeOrder;
    return missing ? tx.selectRequiredAndCheckout : tx.checkout;
}

// The totals row shows the price before the saving, the pay button the price after it: with 90 to
// pay and 10 saved, the row reads 100 and the button 90. The figures sent to the customer display
// come from the same map, so the two agree.
void BagGoodsPrice::rebuild() {
    if (!sale_) return;
    ProviderScope* scope = ProviderScope::of(this);
    const auto& tx = t().checkstand.shoppingBag;
    const double totalPrice = sale_->bagTotals.totalPrice;
    const double saved = sale_->bagTotals.preferentialAmount;
    const QVariantMap amounts = cardPriceMessage(totalPrice, saved);
    count_->setText(tx.totalCount(QString::number(sale_->cartCount)));
    total_->setText(tx.totalAmount(CurrencyFormat::formatByRef(scope, amounts.value(u"goodsPrice"_s).toDouble())));
    saved_->setText(tx.totalDiscount(CurrencyFormat::formatByRef(scope, saved)));
    payText_->setText(payLabel());
    paySymbol_->setText(CurrencyFormat::symbolByRef(scope));
    payAmount_->setText(Decimal::dropZero(totalPrice));
    // Grey is only a look. The button still takes taps, and checkIsCanOrder then tells the cashier
    // why the bag cannot be ordered. The cast holds because the constructor stores a BagFillButton
    // in pay_.
    static_cast<BagFillButton*>(pay_)->setFill(sale_->canOrder ? kPayBlue : kPayGrey);
    rebuildStashBadge();
    const bool deskMode = scope && scope->read(settleCartTypeProvider)->state() == 2;
    remarkText_->setText(tx.remark);
    remark_->setVisible(deskMode && !sale_->deskInService.isPreOrder.value_or(false));
    sendToDisplay(scope, u"cardPrice"_s, amounts);
}

// The modes are worked out once at the tap and carried into the handlers, except the reverse flag,
// which is read again after the check. Pre-order and desk send exclude each other. Desk mode with
// a desk id of 0 is neither, and goes the way of a normal checkout.
void BagGoodsPrice::pay() {
    if (!sale_ || paying_) return;
    ProviderScope* scope = ProviderScope::of(this);
    const bool deskMode = scope && scope->read(settleCartTypeProvider)->state() == 2;
    const bool missing = scope && scope->read(mustPlanRequireProvider)->state();
    const bool preOrder = deskMode && sale_->deskInService.isPreOrder.value_or(false);
    const bool toDesk = deskMode && !preOrder && sale_->deskInService.id > 0;
    QPointer<BagGoodsPrice> self(this);
    // The last send to the table went unanswered and unread: its dishes may
    // be in the kitchen. The table's order is read before anything goes.
    if (DeskDetailRepository* desk = toDesk ? scope->read(deskDetailRepositoryProvider) : nullptr;
        desk && desk->deskOrderAddUnknown()) {
        // Stays set until the desk's order has been read, so further taps do nothing meanwhile.
        paying_ = true;
        desk->deskOrderAddSettle().then(this, [self](DeskDetailRepository::AddOutcome outcome) {
            if (!self) return;
            // Must be cleared before the call to pay() below, which would otherwise return at its
            // first line. Only notTaken starts over; after another outcome this tap sends nothing.
            self->paying_ = false;
            if (outcome == DeskDetailRepository::AddOutcome::notTaken) self->pay();
        });
        return;
    }
    // Missing required goods: the warning first, whose Skip runs the checks.
    // A reverse checkout and a pre-order have no warning and are checked at once.
    if (missing && !sale_->isSettlementReverse && !preOrder) {
        // Reverse checkout and pre-order were ruled out by the condition above, so only the desk
        // send and the settlement page remain as ends of this path.
        mustGoodsCheckThen(this, [self, toDesk] {
            if (!self) return;
            checkIsCanOrder(ProviderScope::of(self)).then(self, [self, toDesk](bool ok) {
                // The check may finish late; if the bar has been hidden by then, neither a send
                // nor a dialog starts from it.
                if (!ok || !self || !self->isVisible()) return;
                if (toDesk) self->confirmPayLater();
                else self->verifyPlateNumber();
            });
        });
        return;
    }
    paying_ = true;
    checkIsCanOrder(ProviderScope::of(this)).then(this, [self, preOrder, toDesk](bool ok) {
        if (!self) return;
        // Released before the branches, since sendPreOrder() takes the flag again for its own
        // push.
        self->paying_ = false;
        if (!ok || !self->sale_) return;
        // Comes before the other modes: a reverse checkout only closes the menu with the result 1,
        // and its caller goes on from there.
        if (self->sale_->isSettlementReverse) {
            KeloNavigator::pop(self, 1);
            return;
        }
        if (preOrder) return self->sendPreOrder();
        if (toDesk) {
            self->confirmPayLater();
            return;
        }
        if (self->isVisible()) self->verifyPlateNumber();
    });
}

// Each tap does one of two things: it reads the booking's cart back if the last push is in doubt,
// or it pushes the bag. Keeping them apart stops the same dishes from being added twice after a
// lost answer.
void BagGoodsPrice::sendPreOrder() {
    if (!sale_) return;
    QPointer<BagGoodsPrice> self(this);
    // Held apart from the bar, so that the handler can empty the bag after a successful push even
    // if the bar has gone.
    QPointer<CheckStandNotifier> sale = sale_;
    paying_ = true;
    const std::optional<QString> preOrderCartId = sale_->deskInService.preOrderCartId;
    // The last push's answer was lost: the pre-order's cart is read back and
    // shown first, and this tap sends nothing.
    if (preOrderUnsettled_) {
        sale_->shoppingBagListGet({.preOrderCartId = preOrderCartId}).then(this, [self](bool read) {
            if (!self) return;
            self->paying_ = false;
            // Cleared only by a successful read. A failed one leaves the flag set, so the next tap
            // reads again instead of sending.
            if (read) self->preOrderUnsettled_ = false;
            else saleToast(t().checkstand.feedback.cartChangeUnknown);
        });
        return;
    }
    sale_->batchAddToCart(preOrderCartId).then(this, [self, sale](const ApiOutcome<BaseApiModel>& r) {
        if (self) self->paying_ = false;
        // A refused push keeps the bag and the page: nothing is lost and the
        // cashier may send again (the HTTP client shows the back-end's reason).
        // A lost one may be in the pre-order's cart: the next tap reads it first.
        if (r.unknown()) {
            if (self) self->preOrderUnsettled_ = true;
            saleToast(t().checkstand.feedback.cartChangeUnknown);
            return;
        }
        // A refused push ends here with the bag untouched; emptying it is right only once the
        // lines have been taken.
        if (!sale || !r.taken()) return;
        // The lines went into the booking's own cart, none into the table's:
        // the table may be served meanwhile, its cart filled by the terminals
        // serving it, and nothing of that goes.
        sale->cartGoodsEmpty({.removeOnline = true, .ownTableLinesOnly = true, .tableCartSent = true});
        // The flag lives in the sale state, not in this bar, and both payLabel() and pay() branch
        // on it, so it must not carry over into the next sale.
        sale->isSettlementReverse = false;
        // With the bar gone there is no widget to find the page from, so the global navigator
        // closes the top page.
        if (self) KeloNavigator::pop(self);
        else if (Navigator* nav = Global::navigator()) nav->pop();
    });
}

// Builds the goods remarks from the current cart lines and the remark state before sending, so
// both must still be filled when this is called. The future gives the send's result, or false at
// once without a scope or a sale.
Future<bool> BagGoodsPrice::confirmPayLater() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || !sale_) return Future<bool>::ready(false);
    OrderRemarkConfigRp* remarks = scope->read(orderRemarkConfigRpProvider);
    const QList<OrderGoodsRemarkModel> goodsRemarks =
        buildDeskOrderGoodsRemarks(deskOrderGoodsRemarkItemsFromCart(sale_->shoppingBagList), remarks->state());
    QPointer<OrderRemarkConfigRp> remarksRef(remarks);
    // The menu page goes on success: the scope, not the bar, outlives the send.
    QPointer<ProviderScope> scopeRef(scope);
    return scope->read(deskDetailRepositoryProvider)
        ->deskOrderAdd(sale_->selectedMemberInfo.id, goodsRemarks)
        .map([remarksRef, scopeRef](bool ok) {
            // The remarks are cleared only after a successful send; after a failure they stay for
            // the next try. The closeBusy message goes out in both cases.
            if (ok && remarksRef) remarksRef->setState({});
            sendToDisplay(scopeRef, u"closeBusy"_s);
            return ok;
        });
}

// Settlement opens at once unless a tag has to be asked for first, and it opens after the dialog
// too, whether or not a tag was typed.
void BagGoodsPrice::verifyPlateNumber() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || !sale_) return;
    const CashSettings& cash = scope->read(globalNotifierRiver)->cashSettings;
    // An orderType of 0 uses the self-fetch tag and code setting; other values use the eat-in
    // ones.
    const bool eatIn = sale_->orderType != 0;
    const QString tag = eatIn ? sale_->eatInPlateNumber : sale_->selfFetchPlateNumber;
    const qint64 mode = eatIn ? cash.eatInOrderCodeType : cash.selfFetchOrderCodeType;
    // Captures nothing from the bar, so it can still run after the bar is destroyed while the
    // dialog is open.
    const auto settle = [] {
        if (Navigator* nav = Global::navigator()) nav->pushNamed(u"/settlement"_s);
    };
    // The store setting, mode 2 and a tag of -1 must all hold for the dialog to appear. With mode
    // 2 and a tag of 12 already set, the page opens directly.
    if (!(cash.popCodePlate && mode == 2 && tag == u"-1")) return settle();
    QPointer<BagGoodsPrice> self(this);
    showCodePlateDialog(this, QString(), t().checkstand.plate.skipOnce)
        .then(this, [self, eatIn, settle](const std::optional<QString>& typed) {
            if (self && self->sale_ && typed) {
                // eatIn was fixed before the dialog opened, so the typed tag goes into the same
                // field that was found to be -1. Without a typed tag the field keeps that value.
                if (eatIn) self->sale_->eatInPlateNumber = padPlateNumber(*typed);
                else self->sale_->selfFetchPlateNumber = padPlateNumber(*typed);
                self->sale_->notifyListenersDebounced();
            }
            settle();
        });
}

}  // namespace kelo

#include "moc_bag_goods_price.cpp"
