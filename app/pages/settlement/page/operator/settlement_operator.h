#pragma once
// The operator column of the settlement page: its title bar, a scrolling
// body with the payment section under its caption, and the footer with the
// Note button (the order remark) and Checkout. Checkout is blue and pays
// once nothing is left to pay (or a deposit surplus is handed back), grey
// and without effect otherwise, and ignores taps for the first 2 s after the
// page's amounts were first computed.
#include "pages/settlement/page/settlement_env.h"

#include <QWidget>

class QVBoxLayout;

namespace kelo {

class KeloButton;
class MemberInfoCard;
class SettlementOperatorDiscount;
class SettlementOperatorMemberRights;
class SettlementOperatorSingleGoodsDiscount;
class SettlementOperatorPayment;

class SettlementOperatorFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 64;
    static const QColor noteColor;      // #ED7B2F
    static const QColor activeColor;    // #5369F8
    static const QColor inactiveColor;  // #C9CDD4

    explicit SettlementOperatorFooter(SettlementEnv env, QWidget* parent = nullptr);
    KeloButton* noteButton() const { return note_; }
    KeloButton* checkoutButton() const { return checkout_; }
    bool checkoutActive() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void checkoutTap();

    SettlementEnv env_;
    KeloButton* note_;
    KeloButton* checkout_;
};

class SettlementOperator : public QWidget {
    Q_OBJECT
public:
    explicit SettlementOperator(SettlementEnv env, int width, QWidget* parent = nullptr);
    SettlementOperatorPayment* payment() const { return payment_; }
    SettlementOperatorFooter* footer() const { return footer_; }
    SettlementOperatorDiscount* discount() const { return discount_; }
    SettlementOperatorSingleGoodsDiscount* singleGoodsDiscount() const { return singleGoods_; }
    SettlementOperatorMemberRights* memberRights() const { return rights_; }
    MemberInfoCard* memberCard() const { return card_; }

private:
    // A new card (and the rights section) for another member; the same member
    // with other asset figures has the order confirmed again.
    void refreshMember();

    SettlementEnv env_;
    int width_;
    QVBoxLayout* cardSlot_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    MemberInfoCard* card_ = nullptr;
    MemberSearchModel shownMember_;
    SettlementOperatorDiscount* discount_;
    SettlementOperatorSingleGoodsDiscount* singleGoods_;
    SettlementOperatorMemberRights* rights_ = nullptr;
    SettlementOperatorPayment* payment_;
    SettlementOperatorFooter* footer_;
};

}  // namespace kelo
