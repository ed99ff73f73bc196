#pragma once
// The row of quick payment entries under the goods panel: scan to pay, show
// the pay code, cash, the cash drawer and custom items, as the cash settings
// list them (4, the store discounts, are the discount strip's buttons). Each
// payment entry checks the bag as Pay does and pays without the settlement
// page; every tap goes through the application's click lock.
#include "utils/future.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kelo {

class KeloButton;

struct QuickPayVisibility {
    QList<qint64> types;     // the cash setting quickBuyTypeList
    bool cashDrawer = true;  // the account may open the drawer
    bool deskMode = false;
    bool preOrder = false;
    bool scanPay = true;     // the pay settings' switches
    bool payCode = true;
    bool tempGoods = false;  // custom items are sold here
};

// The entries shown, in order: a custom item first, the others ascending.
QList<qint64> quickPayTypes(const QuickPayVisibility& v);

class QuickCashWidget : public QWidget {
    Q_OBJECT
public:
    // What a tap on an entry does once the checks passed (the checkout's quick
    // pay for 0 to 2, the cash drawer for 3); installed by start-up. A custom
    // item (5) opens its dialog here. It resolves once the payment has ended:
    // true when it went on to pay, false when it stopped before paying.
    using Pay = std::function<Future<bool>(QWidget* from, qint64 type)>;
    static void setPay(Pay pay);
    // Whether a quick pay runs (shared by every bar): from the tap until its
    // payment has ended.
    static bool quickPaying();

    explicit QuickCashWidget(bool hasDiscountButtons = false, QWidget* parent = nullptr);
    ~QuickCashWidget() override;

    QList<KeloButton*> buttons() const { return buttons_; }
    QList<qint64> shownTypes() const { return shown_; }
    // The divider while it shows (nullptr when hidden).
    QWidget* divider() const { return divider_ && !divider_->isHidden() ? divider_ : nullptr; }
    void rebuild();
    // Whether discount buttons follow the entries (the divider between them).
    void setHasDiscountButtons(bool has);
    void tap(qint64 type);

private:
    void quickPay(qint64 type);

    bool hasDiscountButtons_;
    class KeloKeyedChildren* entries_ = nullptr;
    QList<KeloButton*> buttons_;
    QList<qint64> shown_;
    QWidget* divider_ = nullptr;
};

}  // namespace kelo
