#pragma once
// The table's discount page: the table's order as a discount cart on the
// left (the sale's member card, opening the member drawer from the left; its
// rows and the table's chosen service fees; the whole-order chip beside the
// Service Fee button, whose confirmed change re-prices the cart and reloads
// the table; the totals before and after, the Confirm bar) and the store's cashier discounts on the right, on an item tab
// for the row being edited and an order tab. Every choice re-prices the cart
// through the back-end; Confirm saves the discounts to the table's order
// (marked as this terminal's own change) and closes the page, a refused save
// keeps it open. Back leaves without saving. The page is built once and
// updated in place after every change, when it also points the push updater
// at itself ("/desk/order-discount").
//
//   deskOpenOrderDiscount(detailPage);   // from the operator panel's Discount
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "utils/future.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;
class KeloTabs;
class OrderCashDiscountName;
class ProviderScope;

// The tile width of the selector for a screen `screenWidth` wide: the room
// right of the 360-wide column parted into tiles about 151 wide, 8 apart.
double deskDiscountTileWidth(int screenWidth);

// The page's own state: whether its first load of the cart has finished.
struct DeskOrderDiscountState {
    bool started = false;
    bool loading = true;
    bool refreshQueued = false;
};

// The selector's state: the open tab ("single" item discounts or "whole"
// order discounts), the row the item tab is for with the discounts that match
// it, and whether a tapped tile is still being applied.
struct DeskOrderDiscountSelectorState {
    QString currentTab = QStringLiteral("single");
    qint64 edited = -1;
    GoodsCartStruct editedLine;
    bool editedStoreGoods = false;
    QList<StoreCashierDiscountItem> editedItems;
    bool busy = false;
};

// The page's right column: the store's cashier discounts under the
// selector's title, with the item tab (for the row being edited) and the
// order tab. The page fills it once and brings it up to date in place.
class DeskOrderDiscountSelector : public QWidget {
    Q_OBJECT
public:
    explicit DeskOrderDiscountSelector(QWidget* parent = nullptr);
};

class DeskOrderDiscount : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemPauseMs = 300;
    explicit DeskOrderDiscount(QWidget* parent = nullptr);

    bool isLoading() const { return state_.loading; }
    QString currentTab() const { return selectorState_.currentTab; }
    // The row whose item discounts the item tab offers, -1 for none.
    qint64 editedIndex() const { return selectorState_.edited; }
    bool itemBusy() const { return selectorState_.busy; }

    void selectTab(const QString& tab);
    // Makes row `index` the edited one (the goods detail is read first).
    void editRow(qint64 index, bool withLoading);
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    // The page's frame, once; refresh() updates it in place after every change.
    void build();
    void refresh();
    void refreshRows();
    void refreshTotals();
    // The selector's frame (title, tabs, tiles), once; updateSelector() brings it up to date.
    void buildSelector();
    void updateSelector();
    QWidget* leftColumn();
    void itemTap(const StoreCashierDiscountItem& discount);
    void customItem();
    void applyItem(const AssistantCashierDiscountJoinGoods& join, bool guarded);

    DeskOrderDiscountState state_;
    DeskOrderDiscountSelectorState selectorState_;
    QPointer<ProviderScope> scope_;
    QWidget* loadingView_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<QWidget> selector_;
    QVBoxLayout* selectorColumn_ = nullptr;
    QLabel* title_ = nullptr;
    KeloTabs* tabs_ = nullptr;
    QWidget* tiles_ = nullptr;
    KeloKeyedChildren* tileKeyed_ = nullptr;  // "customItem", "item:<discount>", "customWhole", "order:<discount>"
    QPointer<QWidget> empty_;
    QWidget* rowsList_ = nullptr;
    KeloKeyedChildren* rowKeyed_ = nullptr;  // "goods:<md5 or uuid>", then "fee:<id>"
    QWidget* wholeRow_ = nullptr;
    OrderCashDiscountName* wholeChip_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* saved_ = nullptr;
    QLabel* amount_ = nullptr;
};

// Invalidates the discount cart, opens the page over `detailPage` and points
// the push updater back at the detail once it closes.
void deskOpenOrderDiscount(QWidget* detailPage);

}  // namespace kelo
