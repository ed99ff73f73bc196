#pragma once
// The rules and building blocks of store cashier discounts that the menu
// page, the settlement page and the desk order-discount page share: the
// short text of a discount, the button widths, the coloured discount button,
// the keypad of the custom discount, its largest amount off, and applying an
// order discount (store or custom) to the local cart.
//
//   auto* item = new CashDiscountItem({.width = 80, .height = 44, .color = discountColor(d),
//                                      .optionText = getCashDiscountOptionName(d, symbol), .name = d.name});
//   orderCashDiscountConfig(this, discount).then(this, [](bool applied) { ... });
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "utils/future.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QScrollArea>
#include <QString>

#include <optional>

namespace kelo {

// The discount's text: "8.5折" / "Pay 8.5/10", the symbol and the amount, or
// "赠送" / "Free".
QString getCashDiscountOptionName(const StoreCashierDiscountItem& discount, const QString& currencySymbol);
// "0xff" + the six hex digits read as ARGB; a colour that does not read is
// the accent blue.
QColor cashDiscountColor(const QString& rgb);

// Widths that follow the text: `base` plus `narrow` per ASCII letter, digit
// or one of "[\]^_`", `wide` per other character.
int cashDiscountTextWidth(const QString& text, int base, int narrow, int wide);
// An order-discount button: 32 + 8 / 14 per character, at least 80.
int orderCashDiscountButtonWidth(const QString& optionText);
// A shortcut-reason button: 24 + 8 / 14 per character.
int cashDiscountReasonButtonWidth(const QString& reason);
// An item-discount button: 32 (51 when chosen) + 9 / 16 per character.
int goodsCashDiscountButtonWidth(const QString& optionText, bool chosen);

// The largest custom amount off: the base less what the lines keep out of
// order discounts (notJoinDiscountPrice × count), never below 0.
double customCashDiscountMaxPrice(const QList<GoodsCartStruct>& lines, double base);

// The custom dialog's entry: "changePrice" an amount off (at most 2
// decimals, below `maxAmount`), "discount" a rate (1 decimal, below 9.9).
struct CashDiscountEntry {
    QString text;
    qsizetype caret = 0;
};
inline const QString kCashDiscountChangePrice = QStringLiteral("changePrice");
inline const QString kCashDiscountRate = QStringLiteral("discount");
// One keypad key ("0"-"9", ".", "del") at the caret; an entry reaching the
// limit becomes the limit ("9.9", "100.0").
CashDiscountEntry cashDiscountKeyApply(const CashDiscountEntry& entry, const QString& key, const QString& type,
                                       double maxAmount);

// The coloured button of one discount: its text and, below, its name.
struct CashDiscountItemSpec {
    int width = 80;
    int height = 44;
    QColor color;
    QString optionText;
    QString name;
    int rightPadding = 0;
};

class CashDiscountItem : public KeloTapArea {
    Q_OBJECT
public:
    explicit CashDiscountItem(const CashDiscountItemSpec& spec, QWidget* parent = nullptr);
    const CashDiscountItemSpec& spec() const { return spec_; }
    // Shows another text, name, colour or size in place (a press on the
    // button goes on).
    void setSpec(const CashDiscountItemSpec& spec);
    // The store discount a button of the row builders acts on when tapped.
    const StoreCashierDiscountItem& discount() const { return discount_; }
    void setDiscount(const StoreCashierDiscountItem& discount) { discount_ = discount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CashDiscountItemSpec spec_;
    StoreCashierDiscountItem discount_;
};

// The white arrow (30 wide, a 24-point chevron) at either end of a discount
// row that pages it.
class CashDiscountRowArrow : public KeloTapArea {
    Q_OBJECT
public:
    CashDiscountRowArrow(bool left, int height, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool left_;
};

// Pages a discount row by `dx` points, animated over 500 ms (ease in and out).
void cashDiscountRowScroll(QScrollArea* area, int dx);

// The order discount that a store discount gives, with the cashier's reason.
AssistantCashierDiscountJoinOrder orderDiscountFromStore(const StoreCashierDiscountItem& discount, const QString& reason);
// The custom order discount: type 1 amount off, 0 rate.
AssistantCashierDiscountJoinOrder customOrderDiscount(qint64 type, double value, const QString& reason);

// What an order discount works on during a reverse checkout: the checkout's
// final cart (paid lines less returns, and the added goods) instead of the
// bag, and the order amount the checkout computed instead of the bag's price.
struct ReverseOrderDiscountBasis {
    QList<GoodsCartStruct> lines;
    double orderAmount = 0;
};

// Applies an order-level store discount to the local cart (asking for a
// reason first when it wants one); false when it is out of its time (an
// alert offers to reload the discounts), there are no goods (the bag's, or
// the reverse checkout's), the reason was not given or `from` is gone
// meanwhile. For a desk's order the discount is staged on the desk order's
// discount cart instead, which reloads; the answer is then false as well
// (nothing changed in the local cart).
Future<bool> orderCashDiscountConfig(QWidget* from, const StoreCashierDiscountItem& discount,
                                     bool isFromDeskOrderDiscount = false,
                                     const std::optional<ReverseOrderDiscountBasis>& reverse = std::nullopt);
// The custom order discount through its dialogs; true when applied (for a
// desk's order: staged on its discount cart, the desk order's price before
// its order discount less the fees outside store discounts as the most; in
// a reverse checkout the computed order amount less what its final cart
// keeps out of discounts).
Future<bool> customCashDiscountConfig(QWidget* from, bool isFromDeskOrderDiscount = false,
                                      const std::optional<ReverseOrderDiscountBasis>& reverse = std::nullopt);

}  // namespace kelo
