#pragma once
// The stored-value top-up page: the tiers (the custom amount first), the
// amount with its rewards (the store's, or the cashier's own for a custom
// amount), the member with the payment tiles, and the print choice. It
// works on the application's one top-up state; it holds the window's size
// while it lives, stops a running pay poll and closes the loading layer
// when it leaves, and closes with "success" (cash, a custom method) or the
// pay status succeed (online) after a paid top-up.
//
//   nav->pushNamedForResult(memberDepositRoute(), memberSaleRouteArgs(id, u"/customer/manage"_s));
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/customer/member_deposit/state/member_deposit_notifier.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class CustomPaymentListRp;
class KeloCheckbox;
class KeloRadioGroup;
class KeloKeyedChildren;
class RewardCustomPanel;
class MemberInfoCard;
class NavigatorPayDialogs;
class QtTimerSource;
struct CheckoutServices;

QString memberDepositRoute();
QString memberCardRoute();
// {memberId, fromPath} of a member-sale route.
// The mobile of the member a sale page works on (the holder of its source
// route), while that holder still holds the page's member; empty otherwise.
std::function<QString()> memberSaleMobile(ProviderScope* scope, const QString& fromPath, qint64 memberId);
// Reads that member again (readSaleMemberAgain), while its holder still holds it.
std::function<void()> memberSaleReread(ProviderScope* scope, const QString& fromPath, qint64 memberId);
QVariant memberSaleRouteArgs(qint64 memberId, const QString& fromPath);
qint64 memberSaleRouteMember(const QVariant& args);
QString memberSaleRouteFrom(const QVariant& args);

// The tier list: 360 wide, its cards keyed by tier, brought up to date only
// when the tier counter moves.
class MemberDepositCategoryList : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 360;
    static constexpr QSize cardSize{320, 80};
    MemberDepositCategoryList(MemberDepositNotifier* deposit, QWidget* parent = nullptr);
    int builds() const { return builds_; }
    QList<QWidget*> cards() const;

private:
    void rebuild();
    QWidget* depositItem(const AssistantBalanceStoredItem& info, bool active);

    QPointer<MemberDepositNotifier> deposit_;
    QVBoxLayout* list_;
    KeloKeyedChildren* cardKeys_ = nullptr;
    int version_ = -1;
    int builds_ = 0;
};

// The amount, its frozen part, the reward mode and the rewards.
class MemberDepositRewardList : public QWidget {
    Q_OBJECT
public:
    explicit MemberDepositRewardList(MemberDepositNotifier* deposit, QWidget* parent = nullptr);
    int builds() const { return builds_; }
    KeloRadioGroup* modeChoice() const { return mode_; }
    QWidget* editIcon() const { return edit_; }

private:
    void rebuild();

    QPointer<MemberDepositNotifier> deposit_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    KeloKeyedChildren* parts_ = nullptr;        // the amount, the mode, the caption, the rewards
    QPointer<KeloKeyedChildren> rewardRows_;    // the tier's rewards, by what each shows
    QPointer<RewardCustomPanel> customPanel_;   // the cashier's own rewards
    KeloRadioGroup* mode_ = nullptr;
    QWidget* edit_ = nullptr;
    int builds_ = 0;
    QString shown_;  // what the last build showed, so other changes leave it alone
};

// The member card and the payment tiles.
class MemberDepositOperator : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 361;
    MemberDepositOperator(MemberDepositNotifier* deposit, CustomPaymentListRp* customPayments, const QString& fromPath,
                          QWidget* parent = nullptr);
    MemberSalePayTiles* tiles() const { return tiles_; }
    MemberInfoCard* memberCard() const { return card_; }

private:
    void refreshTiles();
    // A payment tile tapped while the tiers load is taken once they are in.
    void payOnceChosen(std::function<void()> pay);
    void takeKeptTap();

    QPointer<MemberDepositNotifier> deposit_;
    QPointer<CustomPaymentListRp> customPayments_;
    MemberSalePayTiles* tiles_;
    MemberInfoCard* card_;
    std::function<void()> keptTap_;
};

// The print choice and the grey Confirm Top-Up, which starts nothing.
class MemberDepositFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 64;
    explicit MemberDepositFooter(MemberDepositNotifier* deposit, QWidget* parent = nullptr);
    KeloCheckbox* printBox() const { return print_; }
    class KeloButton* confirmButton() const { return confirm_; }

private:
    QPointer<MemberDepositNotifier> deposit_;
    KeloCheckbox* print_;
    class KeloButton* confirm_;
};

class MemberDeposit : public QWidget {
    Q_OBJECT
public:
    MemberDeposit(qint64 memberId, QString fromPath, QWidget* parent = nullptr);
    ~MemberDeposit() override;

    MemberDepositNotifier* deposit() const { return deposit_; }
    MemberDepositCategoryList* tiers() const { return tiers_; }
    MemberDepositRewardList* rewards() const { return rewards_; }
    MemberDepositOperator* checkout() const { return operator_; }
    MemberDepositFooter* footer() const { return footer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();

    qint64 memberId_;
    QString fromPath_;
    QPointer<MemberDepositNotifier> deposit_;
    std::unique_ptr<CheckoutServices> services_;
    std::unique_ptr<NavigatorPayDialogs> dialogs_;
    MemberDepositCategoryList* tiers_ = nullptr;
    MemberDepositRewardList* rewards_ = nullptr;
    MemberDepositOperator* operator_ = nullptr;
    MemberDepositFooter* footer_ = nullptr;
    QPointer<QWidget> heldWindow_;
};

// The pay dialogs of a member-sale page over `page`, with the customer
// display, the cash settings and the crash reporter of the application.
std::unique_ptr<NavigatorPayDialogs> memberSalePayDialogs(QWidget* page, CheckoutServices& services);
// The offer of the tiles from the sale's payments and the store's methods.
MemberSalePayOffer memberSaleOffer(ProviderScope* scope, const SupportPaymentMethod& support,
                                   const CustomPaymentListRp* customPayments);
// The page pushed for its result (the opener has told the display "closeBusy").
Future<QVariant> openMemberSalePage(const QWidget* context, const QString& route, qint64 memberId,
                                    const QString& fromPath);
// The member card's "New Card" and "Top Up" and the top-up strategy open these pages.
void installMemberSalePages(ProviderScope& scope);

}  // namespace kelo
