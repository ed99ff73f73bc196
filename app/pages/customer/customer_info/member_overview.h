#pragma once
// The member at the head of the member detail: who the member is and what
// the member holds.
//
// MemberOverviewCard is the 336-wide light-blue row of the member: avatar,
// name, level tag, mobile, the lifecycle corner tag (or "Blacklist") and the
// "New Card" and "Top Up" buttons; on the customer page the buttons follow
// the user's permissions (grey without, a toast when tapped). A tap on the
// level reports EquityType::level.
//
// MemberAssetsPanel is the grid of asset tiles: level, balance, points,
// coupons, member cards, gift cards and, when the brand runs one for the
// member, the collect-points activity. A tap opens the asset's dialog, which
// the member-record screens give (MemberAssetDialogs); a dialog may ask for a
// record tab of the member ("open the balance log"), which the panel hands
// to its opener.
//
//   auto* card = new MemberOverviewCard({.member = m, .scene = 0, .fromPath = u"/customer/manage"_s,
//                                        .onEquityTap = [this](EquityType) { openLevels(); }}, this);
//   auto* assets = new MemberAssetsPanel({.member = m, .scene = 0, .onOpenOrders = [this](CustomerOrderType t) { ... }}, this);
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/customer/customer_360/state/customer_analysis_store.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "utils/seam.h"
#include "widgets/common/kelo_tap_area.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QLabel;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;

// The asset dialogs of a member (level, balance, points, coupons, member
// cards, gift cards, collect points), given by the member-record screens.
// `open` shows the dialog of `kind` for the member over `context`; the
// future completes with the dialog's result (1: something changed).
enum class MemberAssetKind { level, balance, credit, coupon, card, gift, collect };
// What a dialog gets from its opener besides the member.
struct MemberAssetContext {
    std::function<void(CustomerOrderType)> openRecord;  // the record tab a dialog's link asks for
    std::function<Future<bool>()> refresh;              // reads the opener's member again
    std::optional<MemberCollectInfoResp> collect;       // the collect-points standing the tile shows
    QString fromPath;                                   // the opener's route (the member-sale pages' holder)
};
struct MemberAssetDialogs {
    Seam<Future<DialogResult>(const QWidget* context, MemberAssetKind kind, const MemberSearchModel& member,
                              const MemberAssetContext& opener),
         "MemberAssetDialogs.open", "pages/customer">
        open;
};
inline const Provider<StateNotifier<MemberAssetDialogs>> memberAssetDialogsProvider{
    "memberAssetDialogs", [](ProviderScope&) { return std::make_shared<StateNotifier<MemberAssetDialogs>>(); },
    ProviderLife::process};

struct MemberOverviewSpec {
    MemberSearchModel member;
    qint64 scene = 0;  // 0 the customer page, 1 the member drawer
    QString fromPath;
    std::function<void(EquityType)> onEquityTap;  // the level tag; none: no tap
};

class MemberOverviewCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 336;
    static constexpr int kHeight = 60;
    explicit MemberOverviewCard(const MemberOverviewSpec& spec, QWidget* parent = nullptr);
    // Another member, or the member read again: the card stays and shows it
    // (a press on its buttons survives); another member's lifecycle is read.
    void setMember(const MemberSearchModel& member);
    const MemberSearchModel& member() const { return spec_.member; }

    QString nameText() const;
    QString mobileText() const;
    // The corner tag's text ("" when none).
    QString cornerTagText() const;
    KeloTapArea* levelTag() const { return level_; }
    KeloButton* memberCardButton() const { return cardButton_; }
    KeloButton* topUpButton() const { return topUpButton_; }
    // The buttons' taps (tests call them as taps do): "closeBusy" to the
    // customer display, the sale page, and after a paid sale the member read
    // again through the holder of the card's route.
    void openSalePage(bool topUp);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void redraw();
    void watchDetail(ProviderScope* scope);
    bool permitted(bool topUp) const;

    MemberOverviewSpec spec_;
    std::shared_ptr<CustomerOperationDetailProvider> detail_;
    QMetaObject::Connection detailWatch_;
    class KeloImage* avatar_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* mobile_ = nullptr;
    QLabel* corner_ = nullptr;
    KeloTapArea* level_ = nullptr;
    QLabel* levelText_ = nullptr;
    KeloButton* cardButton_ = nullptr;
    KeloButton* topUpButton_ = nullptr;
};

struct MemberAssetsSpec {
    MemberSearchModel member;
    qint64 scene = 0;
    QString fromPath;  // empty: the customer page's
    std::function<void()> onRefresh;  // none: the customer page's member read again by id
    std::function<void(CustomerOrderType)> onOpenOrders;
};

class MemberAssetsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 72;
    static constexpr int kPerRow = 3;
    explicit MemberAssetsPanel(const MemberAssetsSpec& spec, QWidget* parent = nullptr);

    // Another member: the collect-points activity is dropped and read again.
    // The tiles stay and show the new figures.
    void setMember(const MemberSearchModel& member);
    // The tiles in their order, and the value each shows.
    QList<KeloTapArea*> tiles() const;
    QString tileValue(MemberAssetKind kind) const;
    // The member takes part in a collect-points activity (its id is not 0).
    bool hasCollect() const;
    // A tile's tap (tests call it as a tap does).
    void openAsset(MemberAssetKind kind);

private:
    void loadCollect();
    void watchDetail();
    void refresh();
    double shownBalance() const;
    // The opener's way, else the customer page's member read again by id.
    Future<bool> refreshMember(qint64 memberId);

    MemberAssetsSpec spec_;
    std::shared_ptr<CustomerOperationDetailProvider> detail_;
    std::optional<MemberCollectInfoResp> collect_;
    int collectSerial_ = 0;
    QGridLayout* grid_ = nullptr;
    KeloKeyedChildren* tiles_ = nullptr;
};

}  // namespace kelo
