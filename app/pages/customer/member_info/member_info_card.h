#pragma once
// The card of the sale's member: without a member a row that invites the
// cashier to choose one; with a member the avatar, name, phone and level,
// and a row of assets (balance, points, coupons, rights cards) that report
// their kind when tapped. A tap on the card itself opens the member drawer
// from the given side, when changing the member is allowed. The screen keys
// the card by the member's id: a new member gets a new card.
//
//   auto* card = new MemberInfoCard({.member = sale->selectedMemberInfo, .width = 344,
//                                    .onAsset = [this](EquityType kind) { openAsset(kind); }});
#include "pages/customer/apis/member_search_model.h"
#include "widgets/common/kelo_tap_area.h"

#include <QPixmap>

#include <functional>

class QLabel;

namespace kelo {

// The kinds of member asset that the card reports and the member-rights gate takes.
enum class EquityType { balance, level, card, coupon, credit, gift };
// The side the card opens the member drawer from.
enum class MemberDrawerFrom { left, right };
// Where the card's customer strategy rows are shown.
enum class CustomerStrategyScene { checkstand, settlement };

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
};

class MemberInfoCard : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr int emptyHeight = 64;
    static constexpr int memberHeight = 124;
    static constexpr auto defaultBackground = ":/assets/images/member_card/default_bg.png";
    explicit MemberInfoCard(const MemberInfoCardSpec& spec, QWidget* parent = nullptr);

    const MemberInfoCardSpec& spec() const { return spec_; }
    // The asset tiles, in their order (none without a member or assets).
    QList<KeloTapArea*> assetTiles() const { return assets_; }
    // A member's card draws the built-in background picture.
    bool hasBackgroundPicture() const { return !background_.isNull(); }

protected:
    bool acceptsTap() const override { return spec_.canChange && bool(spec_.openDrawer); }
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildEmpty();
    void buildMember();

    MemberInfoCardSpec spec_;
    QPixmap background_;
    QList<KeloTapArea*> assets_;
};

}  // namespace kelo
