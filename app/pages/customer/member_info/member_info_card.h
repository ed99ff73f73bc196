#pragma once
// The card of the sale's member: without a member a row that invites the
// cashier to choose one; with a member the avatar, name, phone and level,
// the "New Card" and "Top Up" buttons, and a row of assets (balance, points,
// coupons, rights cards) that report their kind when tapped. A tap on the
// card itself opens the member drawer from the given side, when changing
// the member is allowed. The screen keys the card by the member's id: a new
// member gets a new card.
//
// After a top-up or a member card bought from the card, the sale's member is
// read again (after a top-up once more 5 s later), while the sale still has
// that member in the same store and brand; a bought card first runs the
// screen's own action.
//
//   auto* card = new MemberInfoCard({.member = sale->selectedMemberInfo, .width = 344,
//                                    .onAsset = [this](EquityType kind) { openAsset(kind); }});
#include "pages/customer/apis/member_search_model.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"
#include "widgets/common/kelo_tap_area.h"

#include <QPixmap>
#include <QPointer>
#include <QVariant>

#include <functional>

class QLabel;

namespace kelo {

// The kinds of member asset that the card reports and the member-rights gate takes.
enum class EquityType { balance, level, card, coupon, credit, gift };
// The side the card opens the member drawer from.
enum class MemberDrawerFrom { left, right };
// Where the card's customer strategy rows are shown.
enum class CustomerStrategyScene { checkstand, settlement };

// The member-sale pages the card's buttons open (the top-up page and the
// member-card purchase page), given by the member-sale screens; a page that
// is not given has no button. Each opens its page for the member over
// `context` and completes with the value the page closed with.
struct MemberSalePages {
    using Open = std::function<Future<QVariant>(const QWidget* context, qint64 memberId, const QString& fromPath)>;
    Seam<Future<QVariant>(const QWidget* context, qint64 memberId, const QString& fromPath), "MemberSalePages.deposit",
         "pages/customer">
        deposit;
    Seam<Future<QVariant>(const QWidget* context, qint64 memberId, const QString& fromPath),
         "MemberSalePages.memberCard", "pages/customer">
        memberCard;
};
inline const Provider<StateNotifier<MemberSalePages>> memberSalePagesProvider{
    "memberSalePages", [](ProviderScope&) { return std::make_shared<StateNotifier<MemberSalePages>>(); },
    ProviderLife::process};

// What a closed top-up page reports as paid: "success" (cash, a custom
// method) or the pay status succeed (an online payment).
bool isMemberDepositSuccess(const QVariant& result);

struct MemberInfoCardSpec {
    MemberSearchModel member;
    int width = 344;
    int radius = 4;
    bool canChange = true;  // a tap opens the member drawer
    MemberDrawerFrom from = MemberDrawerFrom::right;
    CustomerStrategyScene scene = CustomerStrategyScene::settlement;
    bool showAssets = true;
    std::function<void(EquityType)> onAsset;          // none: asset taps do nothing
    std::function<void(MemberDrawerFrom)> openDrawer;  // none: the card takes no tap
    QString fromPath;              // the screen's route; the reservation page shows no sale buttons
    bool hideSaleButtons = false;  // the member-sale pages themselves
    std::function<void()> onMemberCardBought;  // after a member card bought from the card
    std::function<void(qint64 memberId)> onRemark;  // the member's service remarks; none: not offered
};

class MemberInfoCard : public KeloTapArea {
    Q_OBJECT
public:
    // No member; a member with the assets row (expanded); a member row alone
    // (folded). The card has no fold handle.
    static constexpr int emptyHeight = 60;
    static constexpr int expandedHeight = 126;
    static constexpr int foldedHeight = 62;
    static constexpr auto defaultBackground = ":/assets/images/member_card/default_bg.png";
    explicit MemberInfoCard(const MemberInfoCardSpec& spec, QWidget* parent = nullptr);

    const MemberInfoCardSpec& spec() const { return spec_; }
    // The asset tiles, in their order (none without a member or assets).
    QList<KeloTapArea*> assetTiles() const { return assets_; }
    // A member's card draws the built-in background picture.
    bool hasBackgroundPicture() const { return !background_.isNull(); }
    // "New Card" and "Top Up", while shown (else null).
    KeloTapArea* memberCardButton() const { return cardButton_; }
    KeloTapArea* topUpButton() const { return topUpButton_; }
    // The buttons' actions (tests call them as taps do).
    void openMemberCard();
    void openTopUp();
    // The remark action for the card's member (nothing without a member or an action).
    void openRemark();
    // How long after a top-up the member is read the second time (tests shorten it).
    static void setTopUpRecheckMs(int ms);

protected:
    bool acceptsTap() const override { return spec_.canChange && bool(spec_.openDrawer); }
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildEmpty();
    void buildMember();

    void openSalePage(bool topUp);

    MemberInfoCardSpec spec_;
    QPixmap background_;
    QList<KeloTapArea*> assets_;
    KeloTapArea* cardButton_ = nullptr;
    KeloTapArea* topUpButton_ = nullptr;
};

}  // namespace kelo
