#pragma once
// The bottom of the bag: the totals row (items, goods total, saved) and the
// bar with the parked-orders button, a desk's note button and the pay button.
// Every build sends the amounts to the customer display ("cardPrice"). The
// pay button checks the bag (checkIsCanOrder) and then, by the sale's mode,
// asks for a tag when the store wants a typed one and opens the settlement
// page, closes the menu with 1 in a reverse checkout, sends the bag to the
// desk's order, or pushes it into a booking's pre-order cart.
#include "utils/future.h"

#include <QPointer>
#include <QVariantMap>
#include "widgets/common/kelo_tap_area.h"

#include <QWidget>

#include <functional>

namespace kelo {

class CheckStandNotifier;
class ProviderScope;

// The bag may go to checkout: the back-end's can-order flag, an empty bag,
// must-select categories and purchase limits, each refused with a toast; then
// the local lines are pushed to the server cart unless a member holds them
// there already.
Future<bool> checkIsCanOrder(ProviderScope* scope);

// The message of one purchase-limit record, empty when it holds.
QString purchaseLimitMessage(const QString& name, double nums, qint64 startQuantity, qint64 orderQuantity,
                             const QString& unit);

// {"goodsPrice", "discountPrice", "needPayPrice"} of the bag's totals.
QVariantMap cardPriceMessage(double totalPrice, double preferentialAmount);

class BagGoodsPrice : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 114;
    explicit BagGoodsPrice(QWidget* parent = nullptr);

    QString payLabel() const;
    QWidget* payButton() const { return pay_; }
    QWidget* stashButton() const { return stash_; }
    QString stashCountText() const;
    QWidget* remarkButton() const { return remark_; }
    void rebuild();
    // The pay button's action (tests call it as a tap does).
    void pay();

private:
    void rebuildStashBadge();
    void verifyPlateNumber();
    // Sends the bag to the desk's order; the table pays later.
    Future<bool> confirmPayLater();
    void sendPreOrder();

    QPointer<CheckStandNotifier> sale_;
    KeloTapArea* pay_ = nullptr;
    KeloTapArea* stash_ = nullptr;
    KeloTapArea* remark_ = nullptr;
    class QLabel* remarkText_ = nullptr;
    class QLabel* count_ = nullptr;
    class QLabel* total_ = nullptr;
    class QLabel* saved_ = nullptr;
    class QLabel* payText_ = nullptr;
    class QLabel* paySymbol_ = nullptr;
    class QLabel* payAmount_ = nullptr;
    class QLabel* stashCount_ = nullptr;
    bool paying_ = false;
    // A push of the pre-order's dishes whose answer was lost: the next tap
    // reads the pre-order's cart back before anything goes again.
    bool preOrderUnsettled_ = false;
};

}  // namespace kelo
