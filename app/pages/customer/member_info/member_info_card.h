#pragma once
// The card of a screen's member: the member row (avatar, name, level tag,
// mobile, the lifecycle or blacklist corner tag, "New Card" and "Top Up"),
// the five assets (balance, points, coupons, member cards, gift cards) and,
// where the screen asks for them, the member's strategy rows. Without a
// member a row invites the cashier to choose one. A tap on the card opens the
// member drawer from the given side, when changing the member is allowed.
//
// Its height follows its content: no member 60 (126 when it starts
// expanded); with strategy rows 61, or 115 with the assets always shown,
// plus 40 a row; otherwise 115 with the assets always shown, else 136
// expanded and 82 folded with the fold handle, 126 and 62 without it.
//
// A card that follows its holder (followHolder) reads the member of its
// route's holder and is rebuilt only when that member changes: the sale's
// other changes (the bag, prices) leave it alone. On the sale's member it
// tells the screen when the member's assets changed (another member, or
// the same with other figures), never for attaching to an empty sale or
// clearing.
//
// "New Card" and "Top Up" show on every screen but the reservation-order
// settlement and the member-sale pages; on the customer page they follow
// the user's permissions (grey without, a toast when tapped). After a top-up
// or a card bought from the card, its member is read again (after a top-up
// at the sale once more 5 s later) while the holder still has that member in
// the same store and brand; a bought card first runs the screen's action.
//
//   auto* card = new MemberInfoCard({.width = 344, .fromPath = u"/checkstand/menu"_s, .followHolder = true,
//                                    .showStrategy = true, .strategyScene = CustomerStrategyScene::shoppingBag}, this);
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "pages/customer/customer_360/state/customer_analysis_store.h"
#include "pages/customer/member_info/member_sale_pages.h"
#include "pages/customer/member_info/member_info_strip.h"
#include "pages/customer/state/member_holder.h"
#include "widgets/common/kelo_tap_area.h"

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace kelo {

class KeloIconView;
class KeloKeyedChildren;

// The member of a sale page read again into its holder, with the analysis
// (of the member drawer's and of the customer page's views) whose balance
// the member cards and tiles show: after a top-up or a sale whose outcome is
// unknown every screen shows the store's figures.
void readSaleMemberAgain(ProviderScope* scope, const MemberHolder& holder, qint64 memberId);

// The top-up or member-card page opened from a member's card or row:
// "closeBusy" to the customer display, the page, and once it closes paid
// while the member, store and brand are still the current ones the
// screen's own action, then the member read again (readSaleMemberAgain); a
// top-up for the sale's member once more kTopUpRecheckMs later by the
// settable clock, when the back-end has counted it.
struct MemberSaleOpening {
    static constexpr int kTopUpRecheckMs = 5000;
    bool topUp = true;
    qint64 memberId = 0;
    QString fromPath;
    std::function<void()> afterPaid;  // the screen's own action; none: nothing
};
void openMemberSalePage(QWidget* from, const MemberSaleOpening& opening);

struct MemberInfoCardSpec {
    MemberSearchModel member;  // the member shown, unless the card follows its holder
    int width = 344;
    int radius = 4;
    bool canChange = true;  // a tap opens the member drawer
    MemberDrawerFrom from = MemberDrawerFrom::right;
    bool showAssets = true;  // starts expanded (the assets row shown)
    std::function<void(EquityType)> onAsset;          // none: asset taps do nothing
    std::function<void(MemberDrawerFrom)> openDrawer;  // none: the card takes no tap
    QString fromPath;              // the screen's route: picks the holder; the reservation page shows no sale buttons
    bool hideSaleButtons = false;  // the member-sale pages themselves
    std::function<void()> onMemberCardBought;  // after a member card bought from the card
    std::function<void()> onToppedUp;          // after a paid top-up started from the card
    std::function<void(qint64 memberId)> onRemark;  // the member's service remarks; none: not offered
    bool followHolder = false;     // the member of the route's holder, watched
    bool showExpandArrow = false;  // the fold handle at the card's foot
    bool showStrategy = false;     // the member's strategy rows
    std::optional<CustomerStrategyScene> strategyScene;
    bool alwaysShowAssets = false;  // the assets row whatever the fold
    std::function<void()> onMemberAssetsChanged;  // the sale's member changed its assets (followHolder only)
};

class MemberInfoCard : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr int emptyHeight = 60;
    static constexpr int emptyExpandedHeight = 126;
    static constexpr int expandedHeight = 126;
    static constexpr int foldedHeight = 62;
    static constexpr int toggleExtra = 10;  // expanded with the handle: 136; folded: 82 (twice)
    static constexpr int strategyBase = 61;
    static constexpr int assetsBase = 115;
    static constexpr int strategyLine = 40;
    static constexpr int assetWidth = 67;
    static constexpr int heightMs = 300;
    explicit MemberInfoCard(const MemberInfoCardSpec& spec, QWidget* parent = nullptr);
    ~MemberInfoCard() override;

    const MemberInfoCardSpec& spec() const { return spec_; }
    const MemberSearchModel& member() const { return member_; }
    bool expanded() const { return expanded_; }
    // The height the card is on its way to.
    int targetHeight() const { return target_; }
    // How many times the card built its content (once, then once per member change).
    int builds() const { return builds_; }
    // The asset tiles, in their order (none without a member or while folded).
    QList<KeloTapArea*> assetTiles() const { return assets_; }
    // "New Card" and "Top Up", while shown (else null).
    KeloTapArea* memberCardButton() const { return cardButton_; }
    KeloTapArea* topUpButton() const { return topUpButton_; }
    // The corner tag's text ("" without one).
    QString cornerTag() const;
    QWidget* cornerTagWidget() const { return tag_; }
    CustomerStrategyStrip* strategyStrip() const { return strip_; }
    KeloTapArea* toggleHandle() const { return toggle_; }
    QLabel* nameLabel() const { return name_; }
    QWidget* levelTag() const { return level_; }
    // The width the name may take before it is cut.
    int nameLimit() const;

    // Another answer for the card's member (a card that does not follow its
    // holder): the same member with other figures changes them in place, so
    // a press on the card or an asset survives; a member that looks otherwise
    // different gets new content in the same card.
    void showMember(const MemberSearchModel& member, bool canChange);

    // The buttons' and the handle's actions (tests call them as taps do).
    void openMemberCard();
    void openTopUp();
    void slideToggle();
    // The remark action for the card's member (nothing without a member or an action).
    void openRemark();
    // How long after a top-up the member is read the second time (tests shorten it).

protected:
    bool acceptsTap() const override { return spec_.canChange && bool(spec_.openDrawer); }
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildMemberRow(int height, bool squareCorner);
    QWidget* buildAssetsRow();
    // The asset figures in tile order: balance, points, coupons, member cards, gift cards.
    QStringList assetFigures() const;
    void updateTag();
    int computeHeight(int lines) const;
    void applyHeight(int height, bool animate);
    void holderChanged();
    // At the bag: the goods in hand changed; only another set of goods
    // changes what the strategy rows offer.
    void orderedGoodsChanged();
    int strategyLines() const;
    std::optional<CustomerOperationDetail> detail() const;
    bool salePermitted(bool topUp) const;
    void openSalePage(bool topUp);

    MemberInfoCardSpec spec_;
    MemberSearchModel member_;
    MemberHolder holder_;
    bool expanded_ = false;
    int target_ = 0;
    int builds_ = 0;
    std::shared_ptr<CustomerOperationDetailProvider> detail_;
    QSet<qint64> orderedGoods_;
    QWidget* content_ = nullptr;
    QList<KeloTapArea*> assets_;
    QList<QLabel*> assetValues_;
    KeloTapArea* cardButton_ = nullptr;
    KeloTapArea* topUpButton_ = nullptr;
    QLabel* tag_ = nullptr;
    QLabel* name_ = nullptr;
    QWidget* level_ = nullptr;
    CustomerStrategyStrip* strip_ = nullptr;
    KeloTapArea* toggle_ = nullptr;  // shown while the card folds; hidden, kept
    KeloIconView* toggleUp_ = nullptr;
    KeloIconView* toggleDown_ = nullptr;
    KeloKeyedChildren* parts_ = nullptr;  // content_'s rows: the member, the line, the assets, the strategies
    QVariantAnimation* heightAnimation_ = nullptr;
};

}  // namespace kelo
