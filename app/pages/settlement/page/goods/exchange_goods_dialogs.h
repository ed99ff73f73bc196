#pragma once
// Add-on deals: the offer dialog, where the cashier sets a count per offer
// (an offer with attributes through the add dialog, which also takes the
// values, shows prices and subtotal and lets the count be typed), and the
// rules they share. Both work on deep copies; the held offers change only by
// the offer dialog's Confirm, after which the order is confirmed again.
//
//   showExchangeGoodsDialog(page, side).then(page, [](const QVariant& r) { if (r == 1) ...; });
#include "pages/settlement/flow/checkout_services.h"
#include "utils/future.h"

#include <QVariant>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QTimer;

namespace kelo {

class KeloAddAndMinus;
class KeloButton;
class KeloDialogFooter;
class KeloElidedLabel;
class KeloKeyedChildren;
class KeypadFocusSelection;

// The most pieces of an offer: its own limit when between 1 and the stock, else the stock.
qint64 exchangeLimit(const SaleExchangeGoodsListItem& offer);
// The footer's text: the spec name, then "/" and each chosen value's name.
QString exchangeSelectedText(const SaleExchangeGoodsListItem& offer);
// The tile's text: the spec name and, while chosen, the values; no leading "/".
QString exchangeTileSpecText(const SaleExchangeGoodsListItem& offer);
// `value` becomes the only chosen value of its group, in the group's place among the chosen values.
void exchangeAttrSelect(SaleExchangeGoodsListItem& offer, const GoodsExtraStruct& value, qint64 groupId);

class ExchangeGoodsItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int pictureSize = 80;
    ExchangeGoodsItem(SaleExchangeGoodsListItem offer, int width, std::function<void(const SaleExchangeGoodsListItem&)> changed,
                      QWidget* parent = nullptr);
    KeloAddAndMinus* stepper() const { return stepper_; }
    const SaleExchangeGoodsListItem& offer() const { return offer_; }
    // The offer as it stands now: its values and count, in this tile.
    void show(const SaleExchangeGoodsListItem& offer);
    void setChanged(std::function<void(const SaleExchangeGoodsListItem&)> changed) { changed_ = std::move(changed); }
    void plus();
    void minus();

private:
    SaleExchangeGoodsListItem offer_;
    std::function<void(const SaleExchangeGoodsListItem&)> changed_;
    KeloElidedLabel* spec_ = nullptr;
    KeloAddAndMinus* stepper_ = nullptr;
};

class ExchangeGoodsDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize dialogSize{860, 590};
    explicit ExchangeGoodsDialog(CheckoutSideState* side, QWidget* parent = nullptr);
    const QList<SaleExchangeGoodsListItem>& working() const { return working_; }
    QList<ExchangeGoodsItem*> items() const { return items_; }
    KeloDialogFooter* footer() const { return footer_; }
    void confirm();

private:
    void rebuild();

    CheckoutSideState* side_;
    QList<SaleExchangeGoodsListItem> working_;
    QList<ExchangeGoodsItem*> items_;
    QWidget* grid_ = nullptr;
    KeloKeyedChildren* tiles_ = nullptr;  // one tile an offer, keyed by goods and spec
    KeloDialogFooter* footer_ = nullptr;
};

// The add dialog's options: the spec as one chip, always chosen, when the
// offer has one; then a block of chips per attribute group. A chip makes its
// value the only chosen one of its group (`handleAttrSelect`) and hands the
// groups and the chosen values to the dialog (`handleChange`); the chips are
// marked in place.
class ExchangeGoodsOptionsWrapper : public QWidget {
    Q_OBJECT
public:
    using Changed = std::function<void(const QList<GoodsExtraList>& groups, const QList<GoodsExtraStruct>& chosen)>;
    ExchangeGoodsOptionsWrapper(const SaleExchangeGoodsListItem& offer, const QList<GoodsExtraList>& groups,
                                const QList<GoodsExtraStruct>& chosen, Changed changed, QWidget* parent = nullptr);
    QList<KeloButton*> chips() const { return chips_; }
    void handleAttrSelect(const GoodsExtraStruct& value, qint64 groupId);
    void handleChange();

private:
    void mark();

    SaleExchangeGoodsListItem offer_;  // the groups and chosen values edited here
    Changed changed_;
    QList<KeloButton*> chips_;
    QList<std::optional<qint64>> chipValueIds_;  // per chip: its value, none for the spec's
};

class ExchangeGoodsAddDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize dialogSize{858, 590};
    // `done` gets the offer with its count and values after Confirm (or Delete: count 0).
    ExchangeGoodsAddDialog(SaleExchangeGoodsListItem offer, std::function<void(const SaleExchangeGoodsListItem&)> done,
                           QWidget* parent = nullptr);
    qint64 count() const { return count_; }
    double total() const;
    const SaleExchangeGoodsListItem& offer() const { return offer_; }
    KeloButton* deleteButton() const { return delete_; }
    KeloButton* confirmButton() const { return confirm_; }
    QList<KeloButton*> chips() const;
    ExchangeGoodsOptionsWrapper* options() const { return options_; }
    // A keypad key ("0"-"9", ".", "del"): typed into the count at its caret
    // while the count has the focus; "." never.
    void key(const QString& key);
    bool countKeypad() const { return countKeypad_; }
    KeloAddAndMinus* stepper() const { return stepper_; }
    // From the last key to the count's loss of focus that does not end its keypad.
    static constexpr std::chrono::milliseconds kKeyWindow{210};
    void confirm();
    void remove();

private:
    void build();
    // The count, the totals, the chosen text and the chips' marks, in place.
    void refresh();

    SaleExchangeGoodsListItem offer_;
    std::function<void(const SaleExchangeGoodsListItem&)> done_;
    qint64 received_ = 0;
    qint64 count_ = 1;
    bool countKeypad_ = true;  // the keypad feeds the count (its box has the focus at the opening)
    QTimer* keyWindow_ = nullptr;
    KeypadFocusSelection* countSelection_ = nullptr;
    QWidget* body_ = nullptr;
    KeloButton* delete_ = nullptr;
    KeloButton* confirm_ = nullptr;
    ExchangeGoodsOptionsWrapper* options_ = nullptr;
    KeloAddAndMinus* stepper_ = nullptr;
    QLabel* subtotal_ = nullptr;
    QLabel* total_ = nullptr;
    KeloElidedLabel* selected_ = nullptr;
};

Future<QVariant> showExchangeGoodsDialog(const QWidget* context, CheckoutSideState* side);
Future<QVariant> showExchangeGoodsAddDialog(const QWidget* context, const SaleExchangeGoodsListItem& offer,
                                            std::function<void(const SaleExchangeGoodsListItem&)> done);

}  // namespace kelo
