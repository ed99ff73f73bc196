/*
 * Shows one order-level discount as a painted chip and lets the cashier drop it. refresh() is the
 * single place that builds the chip: it takes the discount handed in, or else the one in the menu
 * cache reached through the provider scope, and hides the whole widget when there is none. Locale
 * changes and setDiscount() both end in refresh(), so the label, width and colour are worked out
 * together each time. A tap on the close icon goes to remove(), which hands over to the owner's
 * callback or else resets the cache and reloads the bag.
 */
#include "pages/checkstand/menu/components/bag/order_cash_discount_name.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelo {

namespace {

class OrderDiscountChip : public QWidget {
public:
    OrderDiscountChip(const QString& label, int width, const QColor& fill, QWidget* parent)
        : QWidget(parent), label_(label), fill_(fill) {
        setObjectName(QStringLiteral("orderDiscountChip"));
        setFixedSize(width, 22);
    }
    QString label_;
    QColor fill_;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, rect(), 4, fill_);
        p.setPen(Qt::white);
        p.setFont(KeloTheme::font(12));
        // The 20 kept free on the right is the width refresh() gives the close icon; change both
        // together or the label runs under the icon.
        p.drawText(rect().adjusted(6, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, label_);
    }
};

// The close icon over the chip's right end.
class OrderDiscountChipClose : public KeloTapArea {
public:
    using KeloTapArea::KeloTapArea;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Qt::white);
        p.setFont(keloIconFont(16));
        p.drawText(rect(), Qt::AlignCenter, KeloIcon::close.text());
    }
};

}  // namespace

// Kind 0 passes the value without trailing zeros, kind 1 formats it as money with the given
// symbol, and every other kind gets the gift text, whatever its value.
QString OrderCashDiscountName::label(const AssistantCashierDiscountJoinOrder& d, const QString& symbol) {
    const auto& tx = t().checkstand.cashDiscount.tag;
    if (d.discountType == 0) return tx.discount(Decimal::dropZero(d.discountValue));
    if (d.discountType == 1) return tx.reduce(CurrencyFormat::format(d.discountValue, {.dropZero = true, .symbol = symbol}));
    return tx.gift;
}

int OrderCashDiscountName::chipWidth(const AssistantCashierDiscountJoinOrder& d, const QString& label) {
    const int extra = d.discountType == 0 || d.discountType == 1 ? 50 : 30;
    // The estimate counts a Latin character as 1.5 points, far less than it
    // takes; the chip never gets narrower than its label, its padding and
    // the close icon need.
    const int needed = QFontMetrics(KeloTheme::font(12)).horizontalAdvance(label) + 6 + 4 + 16 + 4;
    // With a label 60 wide, needed is 60 + 30 = 90; should the estimate come to 30 for kind 0, 30
    // + 50 = 80 loses and the chip is 90 wide.
    return std::max(int(stringWidth(label, 12, 8)) + extra, needed);
}

OrderCashDiscountName::OrderCashDiscountName(std::optional<AssistantCashierDiscountJoinOrder> discount,
                                             std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), discount_(std::move(discount)), onRemove_(std::move(onRemove)) {
    setObjectName(QStringLiteral("orderCashDiscountName"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(0);
    onLocaleChanged(this, [this](const Translations&) { refresh(); });
    refresh();
}

void OrderCashDiscountName::refresh() {
    // Deleting the chip also deletes its close icon, which is its child, and takes it out of the
    // row. The pointer is cleared at once because the early return below leaves no chip, and
    // chip() must then give null.
    delete chip_;
    chip_ = nullptr;
    ProviderScope* scope = ProviderScope::of(this);
    AssistantCashierDiscountJoinOrder d = AssistantCashierDiscountJoinOrder::none();
    if (discount_) d = *discount_;
    else if (scope) d = scope->read(keloMenuDatabaseProvider)->cashierDiscountJoinOrder;
    // A negative id marks the absence of a discount; 0 and above are shown.
    if (d.cashierDiscountId < 0) {
        hide();
        return;
    }
    const QString text = label(d, CurrencyFormat::symbolByRef(scope));
    auto* chip = new OrderDiscountChip(text, chipWidth(d, text), CsOrderGoodsItem::discountColor(d.color.value_or(QString())), this);
    auto* close = new OrderDiscountChipClose(chip);
    close->setObjectName(QStringLiteral("orderDiscountClose"));
    close->setGeometry(chip->width() - 20, 0, 20, 22);
    connect(close, &KeloTapArea::tapped, this, &OrderCashDiscountName::remove);
    chip_ = chip;
    static_cast<QHBoxLayout*>(layout())->addWidget(chip, 0, Qt::AlignLeft);
    show();
}

void OrderCashDiscountName::setDiscount(std::optional<AssistantCashierDiscountJoinOrder> discount) {
    // Without one the chip reads the menu cache's, which may have changed.
    if (discount && discount_ && json::toText(*discount) == json::toText(*discount_)) return;
    // Equality is judged on the JSON text, so a change in any field written there makes a new
    // chip. Passing no discount skips that comparison and always refreshes.
    discount_ = std::move(discount);
    refresh();
}

// A callback replaces the default removal entirely: the cache is left alone and the owner decides
// what is shown next, for example through setDiscount().
void OrderCashDiscountName::remove() {
    if (onRemove_) return onRemove_();
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    KeloMenuDatabase* menu = scope->read(keloMenuDatabaseProvider);
    // The discount is reset before the two calls below, so that whatever they read from the cache
    // no longer holds it. The chip itself is not rebuilt here; that takes a later refresh().
    menu->cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
    menu->cartPriceInfoUpdate();
    scope->read(checkStandNotifierRiver)->shoppingBagListGet();
}

}  // namespace kelo

#include "moc_order_cash_discount_name.cpp"
