#pragma once
// The row of item-level store discounts in the add-goods dialog: the
// discounts that apply to the goods being added, the chosen one marked. It
// keeps no choice of its own; the dialog passes the offer and the chosen id
// on each redraw (`setOffer`, in place: the button of a discount that stays is
// kept, so a press on it survives the redraw its tap causes) and gets every
// tap through the callback.
#include "pages/checkstand/models/cashier_discount_models.h"

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QScrollArea;
#include <optional>

namespace kelo {

class KeloKeyedChildren;

class GoodsCashDiscountSlider : public QWidget {
    Q_OBJECT
public:
    using TapFn = std::function<void(const StoreCashierDiscountItem&)>;
    GoodsCashDiscountSlider(const QList<StoreCashierDiscountItem>& discounts, std::optional<qint64> chosenId,
                            TapFn onTap, QWidget* parent = nullptr);

    // Shows `discounts` with `chosenId` marked.
    void setOffer(const QList<StoreCashierDiscountItem>& discounts, std::optional<qint64> chosenId);
    // Whether the row is wider than 495 and shows its arrows.
    bool hasArrows() const { return arrows_; }

private:
    void scrollBy(int dx);
    QList<StoreCashierDiscountItem> discounts_;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    KeloKeyedChildren* buttons_ = nullptr;
    QWidget* left_ = nullptr;
    QWidget* right_ = nullptr;
    bool arrows_ = false;
    std::optional<qint64> chosenId_;
    TapFn onTap_;
};

}  // namespace kelo
