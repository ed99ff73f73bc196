#pragma once
// The thinnest forms of what the menu page places from areas that have not
// landed yet, in one place; each owner replaces its part with the real one:
//   - the redemption entry of the tool bar (group-buy and member coupons),
//   - the member drawer (member lookup),
//   - the parked-orders drawer (park and recall),
//   - the desk deposit dialog (desk detail),
//   - the New Item dialog (goods library),
//   - the coupon redemption panels of the goods panel key,
//   - the hold-until-called check box of a desk's dishes (desk detail),
//   - the store-discount strip under the goods grid (store discounts),
//   - the window's resizable switch (window service).
#include "widgets/business/cs_inlet_button.h"

#include <QWidget>

namespace kelo {

class KeloCheckBox2;

// The tool bar's redemption entry: opens nothing yet.
class ThirdPartyCouponVerifyWidget : public CsInletButton {
    Q_OBJECT
public:
    explicit ThirdPartyCouponVerifyWidget(QWidget* parent = nullptr);
};

// The hold-until-called check box of the goods dialogs at a desk: the round
// box and "Hold"; a tap on either toggles it and reports 1 or 0.
class DeskDishHoldOnCheckbox : public KeloTapArea {
    Q_OBJECT
public:
    explicit DeskDishHoldOnCheckbox(qint64 value, QWidget* parent = nullptr);
    qint64 value() const { return value_; }
    void setValue(qint64 value);
    void toggle();

signals:
    void changed(qint64 value);

protected:
    void onTap() override { toggle(); }

private:
    qint64 value_ = 0;
    KeloCheckBox2* box_;
};

// A side drawer or left panel of an area not built yet: an empty white box.
class MenuPlaceholderPanel : public QWidget {
    Q_OBJECT
public:
    // `key` names what it stands for (the panel key or drawer name).
    explicit MenuPlaceholderPanel(const QString& key, int width = 0, QWidget* parent = nullptr);
    QString key() const { return key_; }

private:
    QString key_;
};

// The New Item dialog of the goods library (a store goods of a kind the
// cashier chooses, in `categoryId`); nothing opens yet.
void openNewStoreGoodsDialog(QWidget* from, qint64 categoryId);

// The desk deposit question for a desk order; nothing is asked yet.
void openDeskDepositDialog(QWidget* from, qint64 deskOrderId);

// The main window may be resized from now on.
void setMainWindowResizable(QWidget* anyWidgetOfIt, bool resizable);

}  // namespace kelo
