#pragma once
// The menu's two redemption panels, shown on the left while the sale's
// left-panel key is "couponVerifyDetail" or "integralMallVerifyDetail". The
// menu makes each once and opens it (`open`) each time the key turns to it:
// it then shows the holder of that moment, afresh, in the widgets it has.
//
// CouponVerifyDetail: the member coupon of a redemption code: the code and
// the member's mobile, the coupon card ("x1") and Confirm Redeem.
// IntegralMallVerifyDetail: a points-mall order: the goods to hand over with
// one chosen value in each option group, the order, and Confirm Redeem
// (refused while sold out or while a group has no value).
//
// Each fetches its code once more when it opens (a panel shown on its own, out
// of the menu, opens at its first showing); when that refresh fails the
// panel says that it shows what was fetched before. Confirm shows "Please
// wait..." and ignores taps until the answer; success shows "Redeemed" and
// goes back to the goods list, as Cancel and the back arrow do.
#include "pages/checkstand/third_party_coupon/redemption_holders.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloDrawerHeader;
class KeloElidedLabel;

// The panels' footer: Cancel and Confirm Redeem, 155 × 44 each, at its right end.
class RedemptionPanelFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize buttonSize{155, 44};
    explicit RedemptionPanelFooter(QWidget* parent = nullptr);
    KeloButton* cancelButton() const { return cancel_; }
    KeloButton* confirmButton() const { return confirm_; }
    bool busy() const { return busy_; }
    void setBusy(bool busy);
    void setSoldOut(bool soldOut);

signals:
    void cancelTapped();
    void confirmTapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintConfirm();

    KeloButton* cancel_;
    KeloButton* confirm_;
    bool busy_ = false;
    bool soldOut_ = false;
};

class CouponVerifyDetail : public QWidget {
    Q_OBJECT
public:
    explicit CouponVerifyDetail(QWidget* parent = nullptr);
    ~CouponVerifyDetail() override;
    RedemptionPanelFooter* footer() const { return footer_; }
    KeloDrawerHeader* header() const { return header_; }
    // The key turned to the panel: it follows the holder of now and fetches its code once more.
    void open();
    void confirm();
    void goBack();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CouponVerifyConfig* config() const;
    void redraw();

    bool opened_ = false;
    QPointer<CouponVerifyConfig> followed_;
    KeloDrawerHeader* header_;
    KeloElidedLabel* code_;
    KeloElidedLabel* member_;
    QLabel* stale_;
    QLabel* name_;
    RedemptionPanelFooter* footer_;
};

class IntegralMallVerifyDetail : public QWidget {
    Q_OBJECT
public:
    explicit IntegralMallVerifyDetail(QWidget* parent = nullptr);
    ~IntegralMallVerifyDetail() override;
    RedemptionPanelFooter* footer() const { return footer_; }
    KeloDrawerHeader* header() const { return header_; }
    // The value buttons, by group and value position.
    QWidget* valueButton(int group, int value) const;
    // Chooses the value (its group's id and its own) as a tap on its button does.
    void choose(qint64 groupId, qint64 valueId);
    // The key turned to the panel: no value chosen, the order holder of now
    // followed and its code fetched once more (which sets the defaults).
    void open();
    void confirm();
    void goBack();

protected:
    void showEvent(QShowEvent* event) override;

private:
    IntegralMallConfig* config() const;
    IntegralMallGoodsSelectedAttrs* chosen() const;
    void redraw();

    bool opened_ = false;
    QPointer<ProviderScope> scope_;
    QPointer<IntegralMallConfig> followed_;
    QPointer<IntegralMallGoodsSelectedAttrs> followedChoice_;
    KeloDrawerHeader* header_;
    KeloElidedLabel* code_;
    KeloElidedLabel* member_;
    QLabel* stale_;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    QWidget* goodsBox_ = nullptr;   // the goods, its spec and stock (shown in place)
    QWidget* orderBox_ = nullptr;   // the order's line
    QList<QWidget*> infoRows_;      // time, points, order number
    QList<QList<QWidget*>> valueButtons_;
    RedemptionPanelFooter* footer_;
};

}  // namespace kelo
