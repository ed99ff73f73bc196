/*
 * Offers the order-level discounts on the settlement page and turns a tap into a changed confirm
 * request and a new confirm. The confirm holder's change signal drives rebuild(), which picks the
 * buttons from the latest answer, the permissions and the store's settings. A tap first passes a
 * gate that reads the request and the answer; when an earlier payment or adjustment blocks it, a
 * notice offers to undo that. Wipe-zero and the override write into the shared request directly,
 * while custom and store discounts run through their own flows and end in afterOrderDiscount().
 */
#include "pages/settlement/page/discount/settlement_operator_discount.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/menu/components/discount/cash_discount_slider.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/discount/price_change_dialog.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

namespace {

constexpr int kButtonHeight = 38;
constexpr int kButtonGap = 8;

}  // namespace

// Working on the text keeps binary rounding out of the cents: in doubles 12.34 - 12 is
// 0.33999999999999986, while the digits "34" put behind "0." parse to 0.34. An amount without a
// fraction gives 0 for either kind.
double smallPriceDropAmount(double due, qint64 priceType) {
    const QString text = numberText(due);
    const qsizetype point = text.indexOf(u'.');
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (priceType == 0) return fraction.isEmpty() ? 0 : QString(QStringLiteral("0.") + fraction).toDouble();
    // Only a fraction of exactly two digits has a cent digit to take, so 12.5 and 12.345 both give
    // 0 here.
    if (fraction.size() != 2) return 0;
    return QString(QStringLiteral("0.0") + fraction.at(1)).toDouble();
}

// The first match wins, from the widest obstacle to the narrowest: on account, then payments, then
// the opposite adjustment. An adjustment of the same kind is no obstacle, so a tap can reopen a
// standing override or wipe-zero to change it.
std::optional<DropOrChangeRefusal> dropOrChangeRefusal(const PaymentUseStatus& s, PriceDropOrChange kind) {
    const auto& tr = t().settlement.discount;
    const QString option = kind == PriceDropOrChange::drop ? tr.type.drop : tr.type.change;
    if (s.onAccountUsed) return DropOrChangeRefusal{tr.tips.cancelOnAccountThenSelect(option), tr.confirm.cancelOnAccount};
    if (s.paymentUsed) {
        // With an override already standing the cashier wants to alter it rather than choose it,
        // hence the other wording; the confirm text and the undo are the same as for any payment.
        if (kind == PriceDropOrChange::change && s.priceChangeJoin)
            return DropOrChangeRefusal{tr.tips.cancelPaymentThenAdjustChange, tr.confirm.cancelPayment};
        return DropOrChangeRefusal{tr.tips.cancelPaymentThenSelect(option), tr.confirm.cancelPayment};
    }
    if (kind == PriceDropOrChange::drop && s.priceChangeJoin)
        return DropOrChangeRefusal{tr.tips.cancelChangeThenDrop, tr.confirm.cancelChange};
    if (kind == PriceDropOrChange::change && s.priceSmallJoin)
        return DropOrChangeRefusal{tr.tips.cancelDropThenChange, tr.confirm.cancelDrop};
    return std::nullopt;
}

// Takes off one group of obstacles per call. If a payment and a wipe-zero both stand, only the
// payments are undone, and the next tap meets the wipe-zero notice.
void removeAdjustmentObstacle(const SettlementEnv& env, const PaymentUseStatus& status) {
    // The notice may have stood open for a while, so the request is checked again here although
    // the gate had already seen it.
    if (!env.checkout.request) return;
    OrderConfirmReq& req = env.checkout.request->state();
    // The undo follows the flags, not the text.
    if (status.paymentUsed || status.onAccountUsed) paymentWayCancel(req);
    else if (status.priceSmallJoin) priceDropOrChangeCancel(req, PriceDropOrChange::drop);
    else if (status.priceChangeJoin) priceDropOrChangeCancel(req, PriceDropOrChange::change);
    env.reconfirm();
}

namespace {

// Shows the notice (not awaited); its confirm takes the obstacle off.
void showObstacleNotice(const QWidget* context, const SettlementEnv& env, const PaymentUseStatus& status,
                        const DropOrChangeRefusal& refusal) {
    // The reply is bound to the application object instead of the panel, and env and status are
    // copied, so the undo does not depend on the widget that was tapped. The status is the one
    // from the moment of the tap, which keeps the undo in line with the notice the cashier read.
    showKeloAlert(context, {.content = refusal.content, .confirmText = refusal.confirmText})
        .then(QCoreApplication::instance(), [env, status](DialogResult r) {
            // Only result 1, the confirm button, undoes anything; any other way out leaves the
            // request as it was.
            if (r == 1) removeAdjustmentObstacle(env, status);
        });
}

}  // namespace

// Answers at once. After false the caller must simply stop: the undo runs later from the notice,
// and nothing resumes the tap that was refused.
bool canAdjustPriceDropOrChange(const QWidget* context, const SettlementEnv& env, PriceDropOrChange kind) {
    if (!env.checkout.request) return false;
    const PaymentUseStatus status = paymentUseCheck(env.checkout.request->state(), env.answer());
    const auto refusal = dropOrChangeRefusal(status, kind);
    if (!refusal) return true;
    showObstacleNotice(context, env, status, *refusal);
    return false;
}

// Stricter than dropOrChangeRefusal(): wipe-zero and the override each block an order discount,
// whichever is standing.
std::optional<DropOrChangeRefusal> orderDiscountRefusal(const PaymentUseStatus& s) {
    const auto& tr = t().settlement.discount;
    const QString option = tr.type.order;
    if (s.onAccountUsed) return DropOrChangeRefusal{tr.tips.cancelOnAccountThenSelect(option), tr.confirm.cancelOnAccount};
    if (s.paymentUsed) return DropOrChangeRefusal{tr.tips.cancelPaymentThenSelect(option), tr.confirm.cancelPayment};
    if (s.priceSmallJoin) return DropOrChangeRefusal{tr.tips.cancelDropThenOrder, tr.confirm.cancelDrop};
    if (s.priceChangeJoin) return DropOrChangeRefusal{tr.tips.cancelChangeThenOrder, tr.confirm.cancelChange};
    return std::nullopt;
}

// The checks run from hard stops to a question: no request, the goods range, payments and
// adjustments, then the discount already applied. Only the last step can leave the future pending,
// until the cashier answers the replace dialog.
Future<bool> canAdjustOrderDiscount(const QWidget* context, const SettlementEnv& env, qint64 discountId,
                                    const std::optional<StoreCashierDiscountItem>& item) {
    if (!env.checkout.request) return Future<bool>::ready(false);
    // Without an item, or with its fields unset, the check gets an empty goods list and goods type
    // 1.
    const QList<qint64> goodsIds = item ? item->goodsIds.value_or(QList<qint64>{}) : QList<qint64>{};
    const qint64 goodsType = item ? item->goodsType.value_or(1) : 1;
    // A true result from this callback means the discount is blocked, not that it passed. No
    // notice is raised here in that case.
    if (env.orderDiscountVerify && env.orderDiscountVerify(goodsIds, goodsType)) return Future<bool>::ready(false);
    const PaymentUseStatus status = paymentUseCheck(env.checkout.request->state(), env.answer());
    if (const auto refusal = orderDiscountRefusal(status)) {
        showObstacleNotice(context, env, status, *refusal);
        return Future<bool>::ready(false);
    }
    // A negative id stands for no applied discount, whereas 0 is a custom one, so the two must not
    // be mixed up.
    const qint64 applied = env.appliedOrderDiscountId ? env.appliedOrderDiscountId() : -1;
    // Custom discounts share id 0, so equal ids do not mean an equal discount there; a custom tap
    // goes on, which lets the cashier enter a new value.
    if (applied == discountId && discountId != 0) {
        KeloNavigator::showToast(context, t().settlement.discount.alreadyAdded);
        return Future<bool>::ready(false);
    }
    // With 7 applied, tapping 9 asks to replace it and tapping 0 passes without a question; with
    // nothing applied (-1), 9 passes too. A standing custom discount (0) does make a tap on 9 ask.
    if (applied < 0 || discountId == 0) return Future<bool>::ready(true);
    Promise<bool> out;
    // Every result resolves the promise, a dismissal as false, so the caller's continuation is not
    // left waiting once the dialog has closed.
    showKeloAlert(context, {.contentKey = {QStringLiteral("settlement.discount.replaceContent")},
                            .confirmKey = {QStringLiteral("settlement.discount.confirm.replaceDiscount")}})
        .then(QCoreApplication::instance(), [out](DialogResult r) { out.resolve(r == 1); });
    return out.future();
}

// Outside desk mode an order discount that was not applied ends here without a confirm. Desk mode
// goes on even then, so the save still runs.
void afterOrderDiscount(const SettlementEnv& env, bool applied) {
    if (!applied && !env.deskMode()) return;
    // A reverse checkout skips the desk save and goes straight to the confirm, as does a desk
    // without a save callback.
    const bool reverse = env.reverseMode && env.reverseMode();
    if (env.deskMode() && !reverse && env.deskDiscountConfirm) {
        env.deskDiscountConfirm().then(QCoreApplication::instance(), [env](bool saved) {
            if (saved) env.reconfirm();
        });
        // Returning here keeps the confirm behind the save; falling through would confirm before
        // the desk order holds the discount.
        return;
    }
    env.reconfirm();
}

// A typed zero is a valid amount and comes back as 0, which callers must keep apart from nothing.
std::optional<double> overrideAmount(const QString& text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (text.isEmpty() || !ok) return std::nullopt;
    return v;
}

// Aims at 88 wide buttons plus the 8 gap, so 96 per column, and spreads the remainder over the
// row. For 400, 408 / 96 rounds to 4 columns and each gets 24 / 4 + 88 = 94; four of those and
// three gaps fill 400 again. The minimum of one column avoids a division by zero on narrow panels.
qreal SettlementOperatorDiscount::buttonWidth(int usable) {
    const int n = std::max(1, int(std::lround((usable + kButtonGap) / 96.0)));
    return (usable + kButtonGap - 96.0 * n) / n + 88;
}

int SettlementOperatorDiscount::buttonsHeight(int usable, int count) {
    if (count <= 0) return 0;
    // Must round down as rebuild() does for the real buttons. For 410 the width is 96.5: with 96
    // four fit a row (418 / 104), with 97 only three would, and the height would no longer match
    // the flow.
    const int w = int(std::floor(buttonWidth(usable)));
    const int perRow = std::max(1, (usable + kButtonGap) / (w + kButtonGap));
    // Rounds up to whole rows: five buttons at four a row give (5 + 3) / 4 = 2 rows, so 2 * 38 + 8
    // = 84 high.
    const int rows = (count + perRow - 1) / perRow;
    return rows * kButtonHeight + (rows - 1) * kButtonGap;
}

// The argument is moved into env_ before the body runs, so the body has to read env_ and not env.
SettlementOperatorDiscount::SettlementOperatorDiscount(SettlementEnv env, int width, QWidget* parent)
    : QWidget(parent), env_(std::move(env)), width_(width) {
    setFixedWidth(width);
    // Built once; each answer shows or hides the section and keeps the button of every choice that stays.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title line and the buttons share this one wrapper, so hiding it removes both together.
    section_ = new QWidget(this);
    auto* inner = new QVBoxLayout(section_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addSpacing(10);
    inner->addWidget(new KeloCutLine({.width = width_, .margin = QMargins(0, 20, 0, 20), .text = t().settlement.discount.sectionTitle},
                                     section_));
    buttonsHost_ = new QWidget(section_);
    auto* flow = new KeloFlowLayout(buttonsHost_, kButtonGap, kButtonGap);
    flow->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(buttonsHost_);
    column->addWidget(section_);
    buttons_ = new KeloKeyedChildren(flow, this);
    if (env_.checkout.confirm)
        connect(env_.checkout.confirm.data(), &Notifier::changed, this, &SettlementOperatorDiscount::rebuild);
    // Shows the current state right away, since the signal only reports later changes.
    rebuild();
}

// Can run at any time while the panel lives, so it works from fresh values and keeps no state
// beyond the buttons and the pointers to them. The order of keys is what ties a button index to
// its discount.
void SettlementOperatorDiscount::rebuild() {
    const OrderConfirmModel* m = env_.answer();
    const QStringList perms = env_.permissions ? env_.permissions() : QStringList{};
    // Without an answer neither adjustment is offered, but custom and store discounts do not
    // depend on one and can still show.
    const bool drop = m && m->priceSmall.open && perms.contains(QStringLiteral("CheckstandPay.zero"));
    const bool change = m && m->priceChange.open && perms.contains(QStringLiteral("CheckstandPay.changePrice"));
    // Cashier discounts only while the terminal offers the quick-buy type "Discounts".
    const bool discounts = env_.cashSettings().quickBuyTypeList.contains(4);
    const SettlementCashierDiscounts store = env_.cashierDiscounts ? env_.cashierDiscounts() : SettlementCashierDiscounts{};
    const bool custom = discounts && (store.customSetting.reduceOpen || store.customSetting.discountOpen);
    // Time limits are judged at the moment of the rebuild.
    QList<StoreCashierDiscountItem> ready;
    if (discounts)
        for (const StoreCashierDiscountItem& d : store.orderDiscountList)
            if (checkDiscountTimeValid(d)) ready << d;
    const auto& tr = t().settlement.discount;
    const int w = int(std::floor(buttonWidth(width_)));
    QStringList keys;
    if (custom) keys << QStringLiteral("custom");
    if (drop) keys << QStringLiteral("drop");
    if (change) keys << QStringLiteral("change");
    for (const StoreCashierDiscountItem& d : ready) keys << QStringLiteral("store:") + QString::number(d.id);
    // The number of keys before the store discounts. With custom, change and two store discounts
    // it is 4 - 2 = 2, so index 3 is ready[1]. The store keys must therefore stay last and in the
    // order of ready.
    const int fixed = int(keys.size() - ready.size());
    // A store discount's button: the gate, then the cart engine's flow (staged on the
    // desk's order in desk mode outside a reverse checkout), then the desk save and the confirm.
    QPointer<SettlementOperatorDiscount> self(this);
    // The button callbacks outlive this call, so they hold a copy of the environment and a guarded
    // pointer instead of references to locals.
    const SettlementEnv env = env_;
    const auto check = [self, env](const StoreCashierDiscountItem& d) {
        if (!self) return Future<bool>::ready(false);
        return canAdjustOrderDiscount(self, env, d.id, d);
    };
    OrderDiscountButtonOptions storeOptions{.btnHeight = kButtonHeight,
                                            .btnWidth = w,
                                            .afterAdd = [env](bool applied) { afterOrderDiscount(env, applied); },
                                            .isFromDeskOrderDiscount = env_.deskMode() && !(env_.reverseMode && env_.reverseMode())};
    // The page's flow carries the reverse checkout's goods and amount besides.
    if (env_.applyOrderDiscount)
        storeOptions.apply = [env](QWidget* from, const StoreCashierDiscountItem& d) { return env.applyOrderDiscount(from, d); };
    // Both callbacks capture rebuild's locals by reference, so they are valid only while this call
    // runs.
    buttons_->update(
        keys,
        [&, this](int i) -> QWidget* {
            const QString& key = keys[i];
            QWidget* made = nullptr;
            if (key == u"custom") {
                auto* b = new KeloButton({.type = KeloButtonType::primary, .text = tr.custom, .size = QSize(w, kButtonHeight),
                                          .fontSize = 14},
                                         buttonsHost_);
                connect(b, &KeloButton::tapped, this, &SettlementOperatorDiscount::openCustom);
                made = b;
            } else if (key == u"drop") {
                auto* b = new KeloButton({.text = tr.drop, .size = QSize(w, kButtonHeight), .fontSize = 14}, buttonsHost_);
                connect(b, &KeloButton::tapped, this, &SettlementOperatorDiscount::openDrop);
                made = b;
            } else if (key == u"change") {
                auto* b = new KeloButton({.text = tr.change, .size = QSize(w, kButtonHeight), .fontSize = 14}, buttonsHost_);
                connect(b, &KeloButton::tapped, this, &SettlementOperatorDiscount::openChange);
                made = b;
            } else {
                // The button taps with the discount as the latest rebuild brought it up to date.
                const OrderDiscountButtons one = orderCashDiscountBtnGet(buttonsHost_, {ready[i - fixed]}, check, storeOptions);
                if (!one.buttons.isEmpty()) made = one.buttons.first();
            }
            // Qt does not show a child that is added to a parent already visible, so a new button
            // needs it here. While the section is hidden, showing the section later brings its
            // children along.
            if (made && section_->isVisible()) made->show();
            return made;
        },
        [&](QWidget* child, int i) {
            // Keys below fixed are created as KeloButton above, which is what makes the static
            // cast valid. Setting the text again gives a kept button the current wording.
            if (i < fixed) {
                const QString& key = keys[i];
                static_cast<KeloButton*>(child)->setText(key == u"custom" ? QString(tr.custom)
                                                         : key == u"drop" ? QString(tr.drop)
                                                                          : QString(tr.change));
                return;
            }
            cashDiscountBtnUpdate(qobject_cast<CashDiscountItem*>(child), ready[i - fixed]);
        });
    // Looked up anew after every update, so that the accessors follow the buttons that now exist.
    drop_ = qobject_cast<KeloButton*>(buttons_->child(QStringLiteral("drop")));
    change_ = qobject_cast<KeloButton*>(buttons_->child(QStringLiteral("change")));
    custom_ = qobject_cast<KeloButton*>(buttons_->child(QStringLiteral("custom")));
    store_.clear();
    for (int i = fixed; i < buttons_->count(); ++i)
        if (auto* b = qobject_cast<CashDiscountItem*>(buttons_->at(i))) store_ << b;
    // The height is computed rather than left to the flow layout, so it has to use the same width,
    // gap and count.
    buttonsHost_->setFixedHeight(buttonsHeight(width_, buttons_->count()));
    section_->setVisible(!keys.isEmpty());  // an empty section takes no space
}

// Id 0 passes the gate without the "already added" or replace steps. Both waits end in a check of
// the panel, which may have been closed while a dialog stood open.
void SettlementOperatorDiscount::openCustom() {
    QPointer<SettlementOperatorDiscount> self(this);
    auto env = env_;
    canAdjustOrderDiscount(this, env_, 0).then(this, [self, env](bool ok) {
        if (!ok || !self || !env.applyCustomOrderDiscount) return;
        env.applyCustomOrderDiscount(self).then(self.data(), [env](bool applied) { afterOrderDiscount(env, applied); });
    });
}

void SettlementOperatorDiscount::openChange() {
    if (!canAdjustPriceDropOrChange(this, env_, PriceDropOrChange::change)) return;
    // The gate has just returned true, which it does only with a request present, so this needs no
    // check. The reference is not carried into the callback, which fetches the state again.
    const OrderConfirmReq& req = env_.checkout.request->state();
    const QString start = numberText(req.priceChange ? req.priceChange->changePrice : 0.0);
    const OrderConfirmModel* m = env_.answer();
    auto env = env_;
    // The amount due already reflects a standing override, so what that override takes off is
    // handed over beside it.
    showPriceChangeDialog(this, start, m ? m->priceChange.discountPrice : 0, env_.price().needPayPrice)
        .then(this, [env](const std::optional<QString>& text) {
            if (!text || !env.checkout.request) return;
            const auto amount = overrideAmount(*text);
            if (!amount) return;
            // Stores the new amount due, not the reduction: typing 80 on an order of 100 stores
            // 80. Replacing the whole struct also replaces an earlier override.
            env.checkout.request->state().priceChange = AssistantPriceChange{.changePrice = *amount, .join = true};
            env.reconfirm();
        });
}

// The dialog only edits its own check mark; the request changes on confirm, so closing it leaves
// the order alone.
void SettlementOperatorDiscount::openDrop() {
    if (!canAdjustPriceDropOrChange(this, env_, PriceDropOrChange::drop)) return;
    const OrderConfirmModel* m = env_.answer();
    const OrderConfirmReq& req = env_.checkout.request->state();
    const double due = env_.price().needPayPrice;
    // Once wipe-zero is joined the amount due may have no cents left: computing from 12 would give
    // 0, and the tap below would then refuse to clear the mark. The answer's own figure is used in
    // that case.
    const double amount = m && m->priceSmall.join ? m->priceSmall.discountPrice
                                                  : smallPriceDropAmount(due, m ? m->priceSmall.priceType : 0);
    const auto& tr = t().settlement.discount.smallPrice;
    ProviderScope* scope = ProviderScope::of(this);
    auto* box = new KeloTapArea;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    auto* texts = new QVBoxLayout;
    texts->addWidget(keloLabel(tr.needPay(CurrencyFormat::formatByRef(scope, due)), 14, 400, KeloColor::text, box));
    auto* dropLine = new QHBoxLayout;
    dropLine->addWidget(keloLabel(tr.dropAmount, 14, 400, KeloColor::text, box));
    dropLine->addWidget(keloLabel(u'-' + CurrencyFormat::formatByRef(scope, amount), 14, 400,
                                  SettlementInfoItem::highlightColor, box));
    dropLine->addStretch(1);
    texts->addLayout(dropLine);
    auto* note = keloLabel(tr.note, 12, 400, KeloColor::secondaryText, box);
    note->setWordWrap(true);
    texts->addWidget(note);
    row->addLayout(texts, 1);
    auto* mark = new KeloCheckbox({.checked = req.priceSmall ? req.priceSmall->join : false}, box);
    // Lets the click fall through to the box, so a tap on the mark and one beside it take the same
    // path and meet the same amount check.
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    // A plain widget paints its palette's window colour only with this set.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, KeloColor::accentLight);
    box->setPalette(pal);
    connect(box, &KeloTapArea::tapped, box, [box, mark, amount] {
        // With no cents to take off the mark stays as it is and a toast says why.
        if (amount <= 0) return KeloNavigator::showToast(box, t().settlement.discount.smallPrice.invalid);
        mark->setChecked(!mark->isChecked());
    });
    auto env = env_;
    auto* alert = new KeloAlertCustom(
        {.height = 280, .titleKey = {QStringLiteral("settlement.discount.drop")}}, {.onConfirm = [env, mark] {
            // Confirming with the mark cleared writes join false, which is how a standing
            // wipe-zero is taken off here.
            if (env.checkout.request)
                env.checkout.request->state().priceSmall = AssistantPriceSmall{.join = mark->isChecked()};
            env.reconfirm();
            // Comes last because the mark belongs to the dialog being closed and its state must be
            // read before.
            KeloNavigator::pop(mark, 1);
        }});
    alert->setContentWidget(box);
    KeloNavigator::showDialog(this, alert);
}

}  // namespace kelo

#include "moc_settlement_operator_discount.cpp"
