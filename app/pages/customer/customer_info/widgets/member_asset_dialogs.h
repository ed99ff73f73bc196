#pragma once
// The member's money and points from the assets panel: the balance dialog
// (the total, the frozen part and one card per stored-value account, at most
// the first 10, with the record links), the adjustment of one account's
// principal and bonus, and the points adjustment. An adjustment needs an
// amount, then a remark, then the confirmation; a deduction is capped by
// what the account or the member holds. Both adjustments close with 1 after
// the back-end took them.
//
//   auto* d = new DialogCreditEdit(member.id, member.credit);
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/customer_models.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "utils/guards.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"

#include <QHash>
#include <QPair>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloFormInput;
class KeloKeyedChildren;
class KeloPopup;
class KeloTextField;

// The signed request of a balance adjustment (mode 1 add, -1 deduct).
BrandBalanceRechargeReq memberBalanceAdjustRequest(qint64 memberId, const StoreBalanceMemberBalanceStruct& card, int mode,
                                                   double principal, double bonus, const QString& remark);
// The local checks of an adjustment in their order: the toast, or "".
QString memberBalanceAdjustError(double principal, double bonus, const QString& remark);
QString memberCreditAdjustError(qint64 credit, const QString& remark);

// One amount row of an adjustment: the direction's label, its sign and the
// entry. A new direction is shown on the row there is: the entry starts
// again from the spec's value under its new cap (none: uncapped).
class MemberAdjustAmount : public QWidget {
    Q_OBJECT
public:
    explicit MemberAdjustAmount(const KeloFormInputSpec& entry, QWidget* parent = nullptr);
    // The entries of the adjustments: whole points from 0, money with two
    // decimals from 0.0 (80 × 30).
    static KeloFormInputSpec points();
    static KeloFormInputSpec money();
    KeloFormInput* input() const { return input_; }
    void setDirection(const QString& label, bool add, std::optional<Number> cap);

private:
    QString start_;
    QLabel* label_;
    QLabel* sign_;
    KeloFormInput* input_;
};

// The bordered remark box of an adjustment (312 × 90, three lines, at most
// 200 characters) in a row of `column`; every change is stored in `into`.
KeloTextField* memberAssetRemarkField(QVBoxLayout* column, const QString& hint, QString* into, QWidget* parent);

// One direction toggle pair ("+ 增加" / "- 扣减") under a summary card; the
// words are the balance adjustment's unless given.
class MemberAdjustDirection : public QWidget {
    Q_OBJECT
public:
    explicit MemberAdjustDirection(bool deduct, QWidget* parent = nullptr, const QString& addWord = {},
                                   const QString& deductWord = {});
    KeloButton* add() const { return add_; }
    // Marks the chosen side.
    void setDeduct(bool deduct);
    KeloButton* deduct() const { return deduct_; }
signals:
    void chosen(bool deduct);

private:
    KeloButton* add_;
    KeloButton* deduct_;
};

// The adjustments whose answers were lost and that no read has settled yet,
// for the life of the process: a dialog left and opened again reads the
// member (or the account) before it sends, as the one that lost it does.
struct MemberAdjustLost {
    QHash<qint64, qint64> credit;  // by member: the points it was sent on
    // by member and account (0: the general one): the account as it was sent on
    QHash<QPair<qint64, qint64>, StoreBalanceMemberBalanceStruct> balance;
};

inline const Provider<MemberAdjustLost> memberAdjustLostProvider{
    "memberAdjustLost", [](ProviderScope&) { return std::make_shared<MemberAdjustLost>(); }, ProviderLife::process};

class DialogCreditEdit : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogCreditEdit(qint64 memberId, qint64 credit, QWidget* parent = nullptr);
    int mode() const { return mode_; }
    KeloFormInput* amount() const { return amount_; }
    KeloTextField* remark() const { return remarkField_; }
    void setMode(int mode);
    void confirm();

private:
    // Shows the direction on the amount row: from 0 again, capped when deducting.
    void showAmount();
    void ask();
    void send();
    // The member's points read again and shown (none: not read).
    void readBack(std::function<void(std::optional<qint64>)> then);
    void showCredit(qint64 credit);
    // Sets lostOn_, kept for the member beyond the dialog.
    void keepLost(std::optional<qint64> sentOn);

    qint64 memberId_;
    qint64 credit_;
    int mode_ = 0;  // 0 add, 1 deduct
    qint64 creditAmount_ = 0;
    QString remark_;
    OneAtATime send_;  // a second Confirm while the adjustment or a read is out sends nothing
    // An adjustment whose answer was lost: the points it was sent on. It
    // may have been made, so the next Confirm reads the member first.
    std::optional<qint64> lostOn_;
    QLabel* current_ = nullptr;
    MemberAdjustAmount* amountRow_ = nullptr;
    KeloFormInput* amount_ = nullptr;
    KeloTextField* remarkField_ = nullptr;
    MemberAdjustDirection* direction_ = nullptr;
};

class DialogBalanceEdit : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogBalanceEdit(qint64 memberId, StoreBalanceMemberBalanceStruct card, QWidget* parent = nullptr);
    int mode() const { return mode_; }
    KeloFormInput* principal() const { return principal_; }
    KeloFormInput* bonus() const { return bonus_; }
    KeloTextField* remark() const { return remarkField_; }
    QString summaryText() const;
    void setMode(int mode);
    void confirm();

private:
    // Shows the direction on both amount rows: from 0 again, capped when deducting.
    void showAmounts();
    void refreshSummary();
    void ask();
    // The account read again and shown (none: not read).
    void readBack(std::function<void(std::optional<StoreBalanceMemberBalanceStruct>)> then);
    void showCard();
    // Sets lostOn_, kept for the member's account beyond the dialog.
    void keepLost(std::optional<StoreBalanceMemberBalanceStruct> sentOn);

    qint64 memberId_;
    StoreBalanceMemberBalanceStruct card_;
    int mode_ = 1;  // 1 add, -1 deduct
    double principalAmount_ = 0;
    double rewardAmount_ = 0;
    QString remark_;
    OneAtATime send_;  // the alert stays until the answer: a second tap sends nothing
    // An adjustment whose answer was lost: the account as it was sent on.
    // It may have been made, so the next Confirm reads the account first.
    std::optional<StoreBalanceMemberBalanceStruct> lostOn_;
    QLabel* total_ = nullptr;
    QLabel* frozen_ = nullptr;
    QLabel* principalShown_ = nullptr;
    QLabel* bonusShown_ = nullptr;
    MemberAdjustAmount* principalRow_ = nullptr;
    MemberAdjustAmount* bonusRow_ = nullptr;
    KeloFormInput* principal_ = nullptr;
    KeloFormInput* bonus_ = nullptr;
    KeloTextField* remarkField_ = nullptr;
    QLabel* summary_ = nullptr;
    MemberAdjustDirection* direction_ = nullptr;
};

// The balance dialog. With `showTopUp` (the user may top up) its Top Up
// opens the top-up page for the member; a paid top-up, like an adjustment,
// reads the member (onRefresh) and then the accounts again.
class DialogStoreBalance : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogStoreBalance(qint64 memberId, std::function<Future<bool>()> onRefresh,
                       std::function<void(CustomerOrderType)> onNavigate, bool showHistory, bool showTopUp = false,
                       QWidget* parent = nullptr);
    const MemberStoreBalanceListModel& accounts() const { return accounts_; }
    QList<QWidget*> cards() const;
    KeloButton* topUpButton() const { return topUp_; }
    KeloPopup* frozenTip() const { return frozenTip_; }
    void load();
    void openEdit(const StoreBalanceMemberBalanceStruct& card);
    void openTopUp();
    void navigateToCustomerOrder(CustomerOrderType type);

private:
    void rebuild();
    void refreshThenLoad();

    qint64 memberId_;
    std::function<Future<bool>()> onRefresh_;
    std::function<void(CustomerOrderType)> onNavigate_;
    MemberStoreBalanceListModel accounts_;
    QLabel* total_ = nullptr;
    QLabel* frozen_ = nullptr;
    KeloPopup* frozenTip_ = nullptr;
    KeloButton* topUp_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    KeloKeyedChildren* cards_ = nullptr;
};

}  // namespace kelo
