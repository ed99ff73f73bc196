#pragma once
// The bag's header row (and the settlement page's, with the page key
// "settlement"): the Takeout / Dine-in switch and the tag box. The tag box
// shows the current order type's tag by its tag mode (0 none, 1 the daily
// counter, 2 typed by the cashier); in mode 2 a tap opens the tag keypad.
#include "utils/future.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace kelo {

class GlobalMenuButton;
class SettleCartType;

class CheckStandNotifier;
class KeloButton;
class KeloTapArea;
struct CashSettings;

// What the settlement page adds to a switch of order type made on it: the
// add-on deal offers reloaded for the new order type, then the order
// confirmed again with it (2 dine-in, 0 takeout) and the previous member and
// desk. The settlement page owns both and sets them.
struct OrderTypeSettlementHooks {
    std::function<Future<bool>()> reloadExchangeOffers;
    std::function<void(qint64 wireOrderType)> confirmAgain;
};

class OrderTypeAndCode : public QWidget {
    Q_OBJECT
public:
    explicit OrderTypeAndCode(const QString& page = {}, QWidget* parent = nullptr);

    // The tag box as shown: its text ("" for none) and colour.
    QString codeText() const { return codeText_; }
    QColor codeColor() const { return codeColor_; }
    // The tag mode of the current order type.
    int codeMode() const { return mode_; }
    // The global menu button: shown during a temporary counter sale.
    QWidget* menuButton() const;

    // The tap handlers (tests call them as a tap does). The switch is done
    // once the new order type's required-items plan is in.
    Future<bool> switchOrderType(int type);
    void editCode();
    void setSettlementHooks(OrderTypeSettlementHooks hooks) { settlementHooks_ = std::move(hooks); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initTypeAndCode();
    void getCurrentCodeValue();
    void render();
    const CashSettings& settings() const;
    // The settlement page's part of a switch; done when the order is confirmed
    // again or the page was closed for missing required goods.
    Future<bool> settlementSwitch(qint64 type);

    QString page_;
    OrderTypeSettlementHooks settlementHooks_;
    QPointer<CheckStandNotifier> sale_;
    bool started_ = false;
    int mode_ = -1;
    QString codeText_;
    QColor codeColor_;
    qint64 shownType_ = -2;
    QString shownSelf_, shownEatIn_;
    QPointer<SettleCartType> cartType_;
    QWidget* menuSlot_ = nullptr;
    GlobalMenuButton* menuButton_ = nullptr;
    QWidget* switch_ = nullptr;
    KeloButton* takeout_ = nullptr;
    KeloButton* eatIn_ = nullptr;
    KeloTapArea* box_ = nullptr;
    class KeloElidedLabel* boxLabel_ = nullptr;
    class KeloElidedLabel* boxValue_ = nullptr;
};

}  // namespace kelo
