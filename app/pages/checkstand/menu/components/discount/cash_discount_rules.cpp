/*
 * Turns cashier discounts into short texts, button widths and painted buttons, and carries a
 * chosen or typed discount through to an order. Both config functions first settle which goods and
 * price count (the bag, a reverse checkout or a desk order), ask their dialogs, then build an
 * AssistantCashierDiscountJoinOrder. That goes into the menu database of the sale, followed by a
 * new price calculation and a new bag list, or to the desk's cart repository. The dialogs answer
 * later, so whatever the callbacks touch is held in QPointers and tested again before use.
 */
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_theme.h"

#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>

namespace kelo {

namespace {

// The range from A to z is one comparison, so the six signs between Z and a count as narrow too. A
// full stop does not: in "8.5" the two digits are narrow and the point is wide.
bool narrowChar(QChar c) { return (c >= u'A' && c <= u'z') || c.isDigit(); }

}  // namespace

// Type 0 is a rate and type 1 an amount with the currency symbol in front; any other type reads as
// a gift, whatever its value.
QString getCashDiscountOptionName(const StoreCashierDiscountItem& d, const QString& symbol) {
    const auto& tx = t().checkstand.cashDiscount.option;
    if (d.discountType == 0) return tx.discount(Decimal::dropZero(d.discountValue));
    if (d.discountType == 1) return tx.reduce(symbol + Decimal::dropZero(d.discountValue));
    return tx.gift;
}

// A string that is not six characters long never reaches toUInt, so ok stays false and the accent
// blue is used. "5369F8" becomes 0xFF5369F8, fully opaque.
QColor cashDiscountColor(const QString& rgb) {
    bool ok = false;
    const uint v = rgb.size() == 6 ? rgb.toUInt(&ok, 16) : 0;
    return ok ? QColor::fromRgba(0xff000000u | v) : QColor(0xFF5369F8);
}

// This is an estimate from character classes, not a font measurement, so it gives the same width
// before any widget or font exists.
int cashDiscountTextWidth(const QString& text, int base, int narrow, int wide) {
    int w = base;
    for (QChar c : text) w += narrowChar(c) ? narrow : wide;
    return w;
}

// "8.5折" gives 32 + 8 + 14 + 8 + 14 = 76, which the minimum raises to 80.
int orderCashDiscountButtonWidth(const QString& optionText) {
    return std::max(80, cashDiscountTextWidth(optionText, 32, 8, 14));
}

int cashDiscountReasonButtonWidth(const QString& reason) { return cashDiscountTextWidth(reason, 24, 8, 14); }

// The same "8.5折" is 32 + 9 + 16 + 9 + 16 = 82 wide here, and 101 once chosen.
int goodsCashDiscountButtonWidth(const QString& optionText, bool chosen) {
    return cashDiscountTextWidth(optionText, chosen ? 51 : 32, 9, 16);
}

// Rounds after the product and again after the sum, so errors of floating point do not build up
// over many lines. With a base of 100 and one line of 2 pieces that keeps 12.5 each out of
// discounts, 25 is excluded and 75 remains. Without lines the base itself is the limit.
double customCashDiscountMaxPrice(const QList<GoodsCartStruct>& lines, double base) {
    double excluded = 0;
    for (const GoodsCartStruct& l : lines)
        excluded = cartFixed2(Decimal::add(excluded, cartFixed2(Decimal::multi(cartFinite(l.notJoinDiscountPrice), l.number))));
    const double max = cartNum(DecimalMethod::subt, base, excluded);
    return max < 0 ? 0 : max;
}

// Works on a copy and returns the entry unchanged when a key is not accepted, so the caller can
// store the result without checking it. The tests run in a fixed order: delete, second point, full
// decimals, then the value against the limit.
CashDiscountEntry cashDiscountKeyApply(const CashDiscountEntry& entry, const QString& key, const QString& type,
                                       double maxAmount) {
    const bool amount = type == kCashDiscountChangePrice;
    const double limit = amount ? maxAmount : 9.9;
    const QString& text = entry.text;
    // The caret comes from outside and may lie beyond the text; clamping keeps the insert and
    // remove positions valid.
    const qsizetype caret = std::clamp<qsizetype>(entry.caret, 0, text.size());
    if (key == u"del") {
        if (caret == 0) return entry;
        return {QString(text).remove(caret - 1, 1), caret - 1};
    }
    const qsizetype point = text.indexOf(u'.');
    if (key == u"." && point >= 0) return entry;
    // Counts the digits behind the point: two fill an amount, one fills a rate. After "9.5" a
    // further digit is ignored for a rate, while an amount still takes one more.
    if (point >= 0 && text.size() - point - 1 >= (amount ? 2 : 1)) return entry;
    const QString next = QString(text).insert(caret, key);
    bool ok = false;
    const double value = next.toDouble(&ok);
    // Text that is no number is refused here, such as a lone "." typed into an empty entry.
    if (!ok) return entry;
    // Reaching the limit counts as passing it. For a rate, "9" followed by "9" would be 99 and
    // becomes "9.9"; with a largest amount of 100, "10" followed by "0" becomes "100.0". A largest
    // amount of 0 turns the first digit into "0.0".
    if (value >= limit) {
        QString v = QString::number(limit, 'g', QLocale::FloatingPointShortest);
        if (!v.contains(u'.')) v += u".0";
        // The text was replaced as a whole, so the old caret means nothing and it goes to the end.
        return {v, v.size()};
    }
    return {next, caret + key.size()};
}

CashDiscountItem::CashDiscountItem(const CashDiscountItemSpec& spec, QWidget* parent) : KeloTapArea(parent), spec_(spec) {
    setObjectName(QStringLiteral("cashDiscountItem"));
    setFixedSize(spec_.width, spec_.height);
    setAccessibleName(spec_.optionText);
}

// The comparison must cover every field of the spec: a field added there and not here would change
// without being shown. Equal specs return early, which spares a repaint when the strip refreshes
// its buttons on a notification.
void CashDiscountItem::setSpec(const CashDiscountItemSpec& spec) {
    const bool same = spec.width == spec_.width && spec.height == spec_.height && spec.color == spec_.color &&
                      spec.optionText == spec_.optionText && spec.name == spec_.name &&
                      spec.rightPadding == spec_.rightPadding;
    if (same) return;
    spec_ = spec;
    setFixedSize(spec_.width, spec_.height);
    setAccessibleName(spec_.optionText);
    update();
}

CashDiscountRowArrow::CashDiscountRowArrow(bool left, int height, QWidget* parent) : KeloTapArea(parent), left_(left) {
    setFixedSize(30, height);
}

void CashDiscountRowArrow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(KeloColor::text);
    p.setFont(keloIconFont(24));
    p.drawText(rect(), Qt::AlignCenter, (left_ ? KeloIcon::navBack : KeloIcon::arrowRight).text());
}

// The target is kept inside the bar's range, so a page near an end stops there: from 200 with dx
// -300 and a minimum of 0 it moves to 0. The animation belongs to the area and deletes itself when
// it stops.
void cashDiscountRowScroll(QScrollArea* area, int dx) {
    if (!area) return;
    QScrollBar* bar = area->horizontalScrollBar();
    auto* move = new QPropertyAnimation(bar, "value", area);
    move->setDuration(500);
    move->setEasingCurve(QEasingCurve::InOutCubic);
    move->setStartValue(bar->value());
    move->setEndValue(std::clamp(bar->value() + dx, bar->minimum(), bar->maximum()));
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void CashDiscountItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour fills the whole button, but the text is centred in what is left of the right
    // padding, which stays free for whatever lies over it.
    const QRect box = rect().adjusted(0, 0, -spec_.rightPadding, 0);
    KeloTheme::fillRounded(p, rect(), 4, spec_.color);
    QColor ink = Qt::white;
    ink.setAlphaF(0.9);
    p.setPen(ink);
    const QFont big = KeloTheme::font(16, 600);
    const QFontMetrics bigMetrics(big);
    if (spec_.name.isEmpty()) {
        p.setFont(big);
        p.drawText(box, Qt::AlignCenter, spec_.optionText);
        return;
    }
    const QFont small = KeloTheme::font(8, 600);
    const QFontMetrics smallMetrics(small);
    // Text and name are centred as one block whose lines overlap by one point, hence the -1 here
    // and again in the top of the name box. Changing one needs the other.
    const int total = bigMetrics.height() + smallMetrics.height() - 1;
    const int top = box.top() + (box.height() - total) / 2;
    p.setFont(big);
    p.drawText(QRect(box.left(), top, box.width(), bigMetrics.height()), Qt::AlignCenter, spec_.optionText);
    p.setFont(small);
    const QRect nameBox(box.left() + 8, top + bigMetrics.height() - 1, box.width() - 16, smallMetrics.height());
    // The name is cut with an ellipsis to the box less 8 points on both sides; the discount text
    // above is not shortened, as the width is meant to follow it.
    p.drawText(nameBox, Qt::AlignCenter, smallMetrics.elidedText(spec_.name, Qt::ElideRight, nameBox.width()));
}

// Copies the goods limits along with the value, so the order discount still knows which goods it
// is for without the store discount at hand.
AssistantCashierDiscountJoinOrder orderDiscountFromStore(const StoreCashierDiscountItem& d, const QString& reason) {
    AssistantCashierDiscountJoinOrder o;
    o.name = d.name;
    o.color = d.color;
    o.cashierDiscountId = d.id;
    o.discountType = d.discountType;
    o.discountValue = d.discountValue;
    o.reason = reason;
    o.goodsType = d.goodsType;
    o.goodsIds = d.goodsIds;
    return o;
}

// No store discount stands behind this one, so its id is 0 and the goods limits stay at their
// defaults. The colour is the same blue that cashDiscountColor falls back to.
AssistantCashierDiscountJoinOrder customOrderDiscount(qint64 type, double value, const QString& reason) {
    AssistantCashierDiscountJoinOrder o;
    o.name = t().checkstand.cashDiscount.customName;
    o.color = QStringLiteral("5369F8");
    o.cashierDiscountId = 0;
    o.discountType = type;
    o.discountValue = value;
    o.reason = reason;
    return o;
}

namespace {

// The order discount in the local cart, replacing any other, and the bag anew.
void applyOrderDiscount(CheckStandNotifier* sale, const AssistantCashierDiscountJoinOrder& discount) {
    if (!sale || !sale->menuDatabase) return;
    // The discount has to be in the database before the prices are worked out, and the prices
    // before the bag list is fetched; another order would show the bag with figures from before
    // the discount.
    sale->menuDatabase->cashierDiscountJoinOrder = discount;
    sale->menuDatabase->cartPriceInfoUpdate();
    sale->shoppingBagListGet();
}

}  // namespace

Future<bool> orderCashDiscountConfig(QWidget* from, const StoreCashierDiscountItem& discount, bool isFromDeskOrderDiscount,
                                     const std::optional<ReverseOrderDiscountBasis>& reverse) {
    ProviderScope* scope = ProviderScope::of(from);
    if (!scope) return Future<bool>::ready(false);
    CheckStandNotifier* sale = scope->read(checkStandNotifierRiver);
    if (!checkDiscountTimeValid(discount)) {
        QPointer<GlobalNotifier> global(scope->read(globalNotifierRiver));
        AlertSpec spec;
        spec.titleKey = {QStringLiteral("checkstand.cashDiscount.invalidTimeTitle")};
        spec.contentKey = {QStringLiteral("checkstand.cashDiscount.invalidTimeContent")};
        // The caller gets false at once and does not wait for the alert. The reload happens later,
        // on answer 1, if the global state still exists.
        showKeloAlert(from, spec).then(from, [global](DialogResult r) {
            if (r == 1 && global) global->cashDiscountInfoGet();
        });
        return Future<bool>::ready(false);
    }
    if (!sale) return Future<bool>::ready(false);
    const QList<GoodsCartStruct>& lines = reverse ? reverse->lines : sale->shoppingBagList;
    // An empty bag stops a counter sale or a reverse checkout, but not a desk order, whose goods
    // are not in the bag.
    if (lines.isEmpty() && !isFromDeskOrderDiscount) return Future<bool>::ready(false);
    QPointer<DeskOrderCartLsRepo> desk = isFromDeskOrderDiscount ? scope->read(deskOrderCartLsRepoProvider) : nullptr;
    // One function for both ways out, so the direct path and the path through the reason dialog
    // cannot differ. Its result is the answer of the whole call.
    auto apply = [desk, isFromDeskOrderDiscount](CheckStandNotifier* s, const AssistantCashierDiscountJoinOrder& d) {
        if (!isFromDeskOrderDiscount) {
            applyOrderDiscount(s, d);
            return true;
        }
        if (desk) desk->wholeDiscountChange(d);
        return false;
    };
    const QList<QString> reasons = discount.reason.value_or(QList<QString>{});
    // With the reason switched on but an empty list there is nothing to pick, so the discount is
    // applied at once with an empty reason.
    if (discount.reasonOpen != 1 || reasons.isEmpty())
        return Future<bool>::ready(apply(sale, orderDiscountFromStore(discount, QString())));
    Promise<bool> done;
    QPointer<QWidget> screen(from);
    QPointer<CheckStandNotifier> saleGuard(sale);
    openCashDiscountReasonDialog(from, reasons).then(sale, [screen, saleGuard, discount, done, apply](const std::optional<QString>& reason) {
        // The dialog may be dismissed, or the screen hidden or deleted while it is open. Each case
        // still resolves the promise, so a waiting caller gets its answer.
        if (!reason || !screen || !screen->isVisible() || !saleGuard) return done.resolve(false);
        done.resolve(apply(saleGuard, orderDiscountFromStore(discount, *reason)));
    });
    return done.future();
}

Future<bool> customCashDiscountConfig(QWidget* from, bool isFromDeskOrderDiscount,
                                      const std::optional<ReverseOrderDiscountBasis>& reverse) {
    ProviderScope* scope = ProviderScope::of(from);
    if (!scope) return Future<bool>::ready(false);
    CheckStandNotifier* sale = scope->read(checkStandNotifierRiver);
    if (!sale || !sale->menuDatabase) return Future<bool>::ready(false);
    // A reverse checkout's discount goes on the local cart like a counter sale's.
    if (reverse) isFromDeskOrderDiscount = false;
    QPointer<DeskOrderCartLsRepo> desk = isFromDeskOrderDiscount ? scope->read(deskOrderCartLsRepoProvider) : nullptr;
    const QList<GoodsCartStruct> lines = reverse                   ? reverse->lines
                                         : isFromDeskOrderDiscount ? scope->read(deskOrderGoodsLsForRenderProvider)->goodsLs()
                                                                   : sale->shoppingBagList;
    if (lines.isEmpty() && !isFromDeskOrderDiscount) return Future<bool>::ready(false);
    // Taken before any cashier discount, because a new one replaces the old: the discount already
    // on the order must not shrink the limit.
    double base = reverse ? reverse->orderAmount : sale->menuDatabase->cartInfo().beforeCashierDiscountOrderPrice;
    if (desk) {
        // The desk's fees that take no store discount are not the cashier's to reduce.
        double fees = 0;
        // A fee counts when it has joined the order and its cashierDiscount is 0. With a price of
        // 100 and one such fee of 10, the base is 90.
        for (const ServiceFeeForRender& fee : scope->read(selectedDeskServiceFeeRpProvider)->state())
            if (fee.join && fee.cashierDiscount == 0) fees = cartFixed2(Decimal::add(fees, fee.price));
        base = cartNum(DecimalMethod::subt, desk->state().beforeCashierDiscountOrderPrice, fees);
    }
    const double max = customCashDiscountMaxPrice(lines, base);
    // Copied before the dialog opens, so a reload of the settings meanwhile does not change
    // whether a reason is asked for.
    const StoreCashierDiscountCustom custom = scope->read(globalNotifierRiver)->cashDiscountCustom;
    Promise<bool> done;
    QPointer<QWidget> screen(from);
    QPointer<CheckStandNotifier> saleGuard(sale);
    openCashDiscountCustomDialog(from, max, std::nullopt).then(sale, [screen, saleGuard, custom, done, desk, isFromDeskOrderDiscount](const std::optional<CashDiscountCustomAnswer>& answer) {
        if (!answer || !screen || !screen->isVisible() || !saleGuard) return done.resolve(false);
        // May run after a second dialog, so it tests the sale again instead of relying on the test
        // made when the first one closed.
        auto apply = [saleGuard, answer, done, desk, isFromDeskOrderDiscount](const QString& reason) {
            if (!saleGuard) return done.resolve(false);
            const AssistantCashierDiscountJoinOrder d = customOrderDiscount(answer->type, answer->value, reason);
            if (!isFromDeskOrderDiscount) applyOrderDiscount(saleGuard, d);
            else if (desk) desk->wholeDiscountChange(d);
            done.resolve(true);
        };
        // Unlike for a store discount, an empty list of shortcut reasons still opens the reason
        // dialog; the switch alone decides. Dismissing that dialog drops the amount or rate
        // already entered.
        if (!custom.discountReason) return apply(QString());
        openCashDiscountReasonDialog(screen, custom.shortcutReason.value_or(QList<QString>{}))
            .then(saleGuard, [screen, apply, done](const std::optional<QString>& reason) {
                if (!reason || !screen || !screen->isVisible()) return done.resolve(false);
                apply(*reason);
            });
    });
    return done.future();
}

}  // namespace kelo

#include "moc_cash_discount_rules.cpp"
