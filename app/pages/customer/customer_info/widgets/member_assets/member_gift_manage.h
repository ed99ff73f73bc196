#pragma once
// A member's gift cards, unredeemed and redeemed (one page of 20 each), and
// the redemption of one: a small confirmation that sends only once its tick
// is set, one request at a time, and shows the back-end's refusal itself.
// A redemption whose answer was lost is told with the card as the store
// lists it (still unredeemed or not); the card is read again before it can
// be redeemed again.
//
//   KeloNavigator::showDialog(this, new DialogGiftManage(memberId));
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/customer_info/widgets/member_assets/member_asset_list.h"
#include "pages/customer/lists/member_record_lists.h"

#include <QSet>

namespace kelo {

class KeloCheckbox;
class ProviderScope;

// The content of a gift card: its cash as money, its member card's name
// with "卡" / " Card", else its coupon count.
QString memberGiftContentText(const MemberGiftManageListItem& card, ProviderScope* ref);

class DialogGiftManage : public MemberAssetListDialog {
    Q_OBJECT
public:
    explicit DialogGiftManage(qint64 memberId, QWidget* parent = nullptr);

    MemberGiftManageListReqRp* request() const { return lists_.req; }
    MemberGiftManageListRp* list() const { return lists_.list; }
    // The redeem link of a row: the exchange dialog, then the list again.
    void handleExchange(qint64 giftCardId);

protected:
    void tabChosen(qint64 value) override;

private:
    void rebuild();
    // Whether the list shown holds the gift card.
    bool listed(qint64 giftCardId) const;
    void tellLost(const QString& content);

    qint64 memberId_;
    MemberGiftManageLists lists_;
    // The gift cards whose redemption's answer was lost: read before they are redeemed again.
    QSet<qint64> lostExchange_;
};

// Closes with true once redeemed, with kOutcomeUnknown when the answer was lost.
class DialogGiftExchange : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kOutcomeUnknown = 2;
    DialogGiftExchange(qint64 giftCardId, qint64 memberId, QWidget* parent = nullptr);
    bool ticked() const { return ticked_; }
    bool busy() const { return busy_; }
    KeloCheckbox* checkbox() const { return box_; }
    QWidget* tickLabel() const { return label_; }
    KeloDialogFooter* footer() const { return footer_; }
    void setTicked(bool ticked);
    void handleConfirm();

private:
    qint64 giftCardId_;
    qint64 memberId_;
    bool ticked_ = false;
    bool busy_ = false;
    KeloCheckbox* box_ = nullptr;
    QWidget* label_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
};

}  // namespace kelo
