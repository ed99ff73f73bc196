#pragma once
// The rewards of a top-up as the page shows them: one reward row (the
// store's rule), the frozen-part tip, the cashier's own rewards for a custom
// amount (entry buttons, one card per reward) and the bonus-coupon picker.
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/customer/member_deposit/state/member_deposit_notifier.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
class KeloNoData;

// "{amount} will be frozen…" under an amount; nothing for 0 or below.
QWidget* frozenPriceTip(ProviderScope* ref, double amount, QWidget* parent = nullptr);

// One reward of the store's rule: the title, the value and, for a coupon, its validity and threshold.
class RewardItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int couponHeight = 101;
    static constexpr int minHeight = 60;
    RewardItemView(ProviderScope* ref, int width, const DepositRewardInfo& reward, QWidget* parent = nullptr);
};

// One of the cashier's own rewards.
class RewardCustomCard : public QWidget {
    Q_OBJECT
public:
    RewardCustomCard(ProviderScope* ref, int width, const DepositRewardInfo& reward, std::function<void()> onEdit,
                     std::function<void()> onDelete, std::function<void(qint64)> onCountChanged,
                     QWidget* parent = nullptr);
};

// What a reward line shows, as a key of the child showing it.
QString depositRewardKey(const DepositRewardInfo& reward);

// The own rewards of a custom amount: an entry button per allowed kind, then the cards.
class RewardCustomPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int entryGap = 10;
    RewardCustomPanel(MemberDepositNotifier* deposit, int width, QWidget* parent = nullptr);
    const QList<KeloButton*>& entries() const { return entries_; }
    void openGiftDialog(const QString& kind);
    // The top-up's own rewards on the cards there are.
    void showRewards(ProviderScope* ref);

private:
    QPointer<MemberDepositNotifier> deposit_;
    int width_;
    QList<KeloButton*> entries_;
    KeloKeyedChildren* cards_ = nullptr;
};

// One coupon of the picker: the dot, the texts and, while picked, its quantity.
class CouponOptionCard : public KeloTapArea {
    Q_OBJECT
public:
    CouponOptionCard(ProviderScope* ref, int width, const AssistantCouponListItem& coupon, bool selected, qint64 count,
                     std::function<void(qint64)> onCountChanged, QWidget* parent = nullptr);
    void setSelected(bool selected, qint64 count);
    bool selected() const { return selected_; }

private:
    void build();
    void showPick();
    ProviderScope* ref_;
    int width_;
    AssistantCouponListItem coupon_;
    bool selected_;
    qint64 count_;
    std::function<void(qint64)> onCountChanged_;
    RadioDot* dot_ = nullptr;
    QWidget* countPart_ = nullptr;
    RewardQuantityStepper* stepper_ = nullptr;
};

// The bonus coupons of a custom top-up: the brand's first 500, the picked
// ones with their counts; Confirm replaces the own coupon rewards.
class GiftCouponDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr QSize size{494, 500};
    static constexpr int cardWidth = 454;
    explicit GiftCouponDialog(MemberDepositNotifier* deposit, QWidget* parent = nullptr);
    const QList<QPair<qint64, qint64>>& selection() const { return selection_; }
    QList<CouponOptionCard*> cards() const { return cards_; }
    void toggle(qint64 couponId);
    void setCount(qint64 couponId, qint64 count);

private:
    void rebuildBody();
    qint64 countOf(qint64 couponId) const;

    QPointer<MemberDepositNotifier> deposit_;
    QList<QPair<qint64, qint64>> selection_;  // coupon id → count, in the order picked
    QVBoxLayout* body_;
    QWidget* list_ = nullptr;
    KeloNoData* noCoupons_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    KeloKeyedChildren* couponCards_ = nullptr;
    QList<CouponOptionCard*> cards_;
    bool shownLoading_ = true;
    int shownCount_ = -1;
};

}  // namespace kelo
