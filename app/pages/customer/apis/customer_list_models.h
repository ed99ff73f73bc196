#pragma once
// The pages of the member record lists: the balance, coupon and points logs,
// the member's bound cards, coupons and gift cards, the bindable cards, the
// gift-card and member-card orders and the stored-value orders, with their
// details.
//
// Every key is required unless the field is a std::optional or says
// otherwise. A few keys that no screen shows are kept all the same (a gift
// card's coupon list, a stored-value card's number, an order member's
// channel): the rows holding them are written back for copies, and a writing
// that its own reader refused would lose the row. Detail answers, which are
// never written back, validate such keys and drop them.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// --- Shared records -------------------------------------------------------

// The stored-value card named on a balance change or a stored-value order:
// id 0 is the member's own card, a positive id a store's card named by name.
struct BalanceOrderStoreBalanceData {
    QString cardNo;  // not shown
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(BalanceOrderStoreBalanceData)
};

// One coupon of a gift card's content.
struct GiftCardDataCouponItem {
    qint64 id = 0;
    qint64 num = 0;  // not shown
    KELO_JSON_MODEL(GiftCardDataCouponItem)
};

// What a gift card holds; the owner's giftContentType says which field
// applies: 2 cashAmount, 3 memberCardName, anything else couponNum coupons.
struct GiftCardGiftContent {
    double cashAmount = 0;
    QList<GiftCardDataCouponItem> coupon;  // not shown
    qint64 couponNum = 0;
    qint64 memberCardId = 0;  // not shown
    QString memberCardName;
    KELO_JSON_MODEL(GiftCardGiftContent)
};

// --- Logs -----------------------------------------------------------------

struct BalanceLogItem {
    double afterBalance = 0;        // principal after the change
    double afterPrice = 0;          // current balance after the change
    double afterRewardBalance = 0;  // bonus after the change
    double balance = 0;             // change of the principal
    QString consumeText;
    qint64 consumeType = 0;
    QString createTime;
    qint64 id = 0;
    double price = 0;  // change of the current balance
    QString remark;
    double rewardBalance = 0;  // change of the bonus
    BalanceOrderStoreBalanceData storeBalanceData;
    KELO_JSON_MODEL(BalanceLogItem)
};

struct BalanceLogModel {
    qint64 count = 0;
    QList<BalanceLogItem> list;
    KELO_JSON_MODEL(BalanceLogModel)
};

struct CouponLogItem {
    QString content;
    qint64 couponId = 0;
    qint64 couponType = 0;  // 1 voucher, 2 discount, 3 shipping, 4 item, 5 add-on, 6 buy A get B, 7 write-off
    QString couponTypeText;
    QString createTime;
    qint64 id = 0;
    QString name;
    QString remark;
    QList<qint64> storeList;
    qint64 storeType = 0;  // 1 all stores, 2 only the listed, 3 all but the listed
    qint64 usedOrder = 0;
    QString usedTime;
    KELO_JSON_MODEL(CouponLogItem)
};

struct CouponLogModel {
    qint64 count = 0;
    QList<CouponLogItem> list;
    KELO_JSON_MODEL(CouponLogModel)
};

struct CreditLogItem {
    QString consumeText;
    qint64 consumeType = 0;
    QString createTime;
    qint64 credit = 0;  // points added or taken
    qint64 id = 0;
    QString managerMobile;
    QString managerName;
    qint64 nowCredit = 0;
    QString remark;
    KELO_JSON_MODEL(CreditLogItem)
};

struct CreditLogModel {
    qint64 count = 0;
    QList<CreditLogItem> list;
    KELO_JSON_MODEL(CreditLogModel)
};

// --- Assets ---------------------------------------------------------------

struct MemberCardManageListItem {
    bool canRenew = false;
    QString cardNo;
    QString deleteTime;
    QString expireTime;
    qint64 goodsCount = 0;
    qint64 id = 0;  // the entry; the card list's delete and renew send it
    QString limitGoods;
    QString limitOrder;
    qint64 memberCardId = 0;
    qint64 memberId = 0;
    QString openTime;
    QString deleteUserName;
    QString deleteUserMobile;
    qint64 orderCount = 0;
    QString thumb;
    QString title;
    KELO_JSON_MODEL(MemberCardManageListItem)
};

// The member's cards of one tab; not paged further.
struct MemberCardManageListModel {
    qint64 canUseCount = 0;
    qint64 expireCount = 0;
    qint64 deleteCount = 0;
    QList<MemberCardManageListItem> list;
    KELO_JSON_MODEL(MemberCardManageListModel)
};

struct MemberCouponListItem {
    QString content;
    qint64 couponType = 0;
    QString couponTypeText;
    QString createTime;
    QString transferTime;
    QString startTime;
    QString endTime;
    QString formChannelText;  // the back-end's spelling
    qint64 id = 0;            // the member's coupon: the key for deleting it
    QString name;
    QString remark;
    QList<qint64> storeList;
    qint64 storeType = 0;
    KELO_JSON_MODEL(MemberCouponListItem)
};

struct MemberCouponListModel {
    qint64 notUseCount = 0;    // expired
    qint64 canUseCount = 0;    // not yet used
    qint64 transferCount = 0;  // gifted; 0 when absent or null
    qint64 count = 0;          // of the asked state, over all pages
    QList<MemberCouponListItem> list;
    KELO_JSON_MODEL(MemberCouponListModel)
};

struct MemberGiftManageListItem {
    QString exchangeTime;
    QString fromText;
    QString giftCardImage;
    QString giftCardName;
    GiftCardGiftContent giftContent;
    qint64 giftContentType = 0;
    qint64 id = 0;
    QString payTime;
    qint64 styleType = 0;
    KELO_JSON_MODEL(MemberGiftManageListItem)
};

// The member's gift cards of one tab; not paged further.
struct MemberGiftManageListModel {
    qint64 canUseCount = 0;  // unredeemed
    qint64 notUseCount = 0;  // redeemed
    QList<MemberGiftManageListItem> list;
    KELO_JSON_MODEL(MemberGiftManageListModel)
};

// The card selector's query; its maker sets every field.
struct MemberCardListReq {
    QString title;     // "" for no search
    qint64 state = 0;  // 1 on sale, 0 off sale, -1 any
    qint64 memberId = 0;
    qint64 page = 1;
    qint64 pageSize = 5;
    KELO_JSON_MODEL(MemberCardListReq)
};

// A brand card that can be bound to the member (read only).
struct MemberCardListItem {
    QString createTime;
    QString effectiveDate;     // used when effectiveType is 1
    qint64 effectiveDays = 0;  // used otherwise
    qint64 effectiveType = 0;
    qint64 id = 0;
    double price = 0;
    qint64 state = 0;  // 1 on sale
    QString title;
    KELO_JSON_MODEL(MemberCardListItem)
};

struct MemberCardListModel {
    qint64 count = 0;
    QList<MemberCardListItem> list;
    KELO_JSON_MODEL(MemberCardListModel)
};

// --- Gift-card and member-card orders --------------------------------------

// The tabs of the member detail, in their order. Never sent.
enum class CustomerOrderType {
    customer360,
    goods,
    stored,
    memberCard,
    giftCard,
    payCode,
    couponRecord,
    balance,
    credits
};
// The tab's title in the current language.
QString customerOrderTypeTitle(CustomerOrderType type);

// A colour held as its four 8-bit channels (sRGB), alpha in the top byte.
struct ArgbColor {
    quint32 argb = 0;  // 0: fully transparent
    int alpha() const { return int(argb >> 24); }
    int red() const { return int((argb >> 16) & 0xff); }
    int green() const { return int((argb >> 8) & 0xff); }
    int blue() const { return int(argb & 0xff); }
    bool operator==(const ArgbColor&) const = default;
};

// Gift-card order state: 10 completed, -10 refunded, anything else pending.
struct GiftCardOrderListItem {
    qint64 canRefund = 0;  // 1: may be refunded (an integer here, unlike the other orders)
    QString cardNo;
    qint64 giftCardId = 0;
    QString giftCardImage;
    QString giftCardName;
    GiftCardGiftContent giftContent;
    qint64 giftContentType = 0;
    qint64 giftType = 0;  // 1 coupon, 2 cash, 3 member card, 4 combo
    QString giftTypeText;
    qint64 id = 0;
    qint64 memberId = 0;
    QString memberMobile;
    QString orderNo;
    std::optional<qint64> orderChannel;
    double payPrice = 0;
    QString payTime;
    qint64 payType = 0;
    QString payTypeText;
    QString refundTime;
    qint64 state = 0;
    qint64 styleType = 0;
    KELO_JSON_MODEL(GiftCardOrderListItem)
};

struct GiftCardOrderListModel {
    qint64 count = 0;
    QList<GiftCardOrderListItem> list;
    KELO_JSON_MODEL(GiftCardOrderListModel)
};

// One gift-card order in full (read only).
struct GiftCardOrderDetailModel {
    qint64 canRefund = 0;  // 1: the refund is offered
    QString cardNo;
    QString giftCardImage;
    QString giftCardName;
    GiftCardGiftContent giftContent;
    QString giftTypeText;
    qint64 id = 0;
    qint64 memberId = 0;
    QString memberMobile;
    QString orderChannelText;
    QString orderNo;
    double payPrice = 0;
    QString payTime;
    qint64 payType = 0;
    QString payTypeText;
    QString refundChannelText;
    QString refundStoreName;
    QString refundTime;
    QString refundUserMobile;
    QString refundUserName;
    qint64 state = 0;
    qint64 storeId = 0;
    QString storeName;
    qint64 styleType = 0;
    QString userMobile;
    QString userName;
    KELO_JSON_MODEL(GiftCardOrderDetailModel)
};

// Member-card order state: 1 completed, 2 refunded. getType: 0 buy, 1 renew,
// 2 manual add, 3 manual renew, 4 gift card, 5 code, 6 lucky draw, 7 upgrade.
struct MemberCardOrderListItem {
    bool canRefund = false;
    qint64 createUserId = 0;
    QString createUserMobile;
    QString createUserName;
    qint64 getType = 0;
    QString getTypeText;
    qint64 id = 0;
    qint64 memberCardId = 0;
    QString memberCardNo;
    QString memberCardTitle;
    qint64 memberId = 0;
    QString memberMobile;
    qint64 orderChannel = 0;
    QString orderChannelText;
    QString orderNo;
    double payPrice = 0;
    QString payTime;
    qint64 payType = 0;
    QString payTypeText;
    double refundPrice = 0;
    QString refundTime;
    qint64 refundUserId = 0;
    QString refundUserMobile;
    QString refundUserName;
    qint64 state = 0;
    QString stateText;
    QString storeCode;
    qint64 storeId = 0;
    QString storeName;
    KELO_JSON_MODEL(MemberCardOrderListItem)
};

struct MemberCardOrderListModel {
    qint64 count = 0;
    QList<MemberCardOrderListItem> list;
    KELO_JSON_MODEL(MemberCardOrderListModel)
};

// One reward line of a member-card order.
struct RewardList {
    QString name;
    double num = 0;
    qint64 rewardType = 0;
    QString rewardTypeText;
    QString unit;
    KELO_JSON_MODEL(RewardList)
};

// One member-card order in full (read only).
struct MemberCardOrderDetailModel {
    bool canRefund = false;
    QString createUserMobile;
    QString createUserName;
    std::optional<QString> effectiveDate;
    qint64 effectiveDays = 0;
    std::optional<qint64> effectiveType;
    qint64 getType = 0;
    QString getTypeText;
    qint64 id = 0;
    QString memberCardFontColor;  // as the back-end writes it
    ArgbColor fontColor;          // hexadecimal AARRGGBB; transparent when absent
    QString memberCardNo;
    QString memberCardThumb;
    QString memberCardThumbDefault;
    qint64 memberCardThumbType = 0;
    QString memberCardTitle;
    qint64 memberId = 0;
    QString memberMobile;
    QString orderChannelText;
    QString orderNo;
    double payPrice = 0;
    QString payTime;
    qint64 payType = 0;
    QString payTypeText;
    QString refundChannelText;
    double refundPrice = 0;
    QString refundStoreName;
    QString refundTime;
    QString refundUserMobile;
    QString refundUserName;
    QList<RewardList> rewardList;
    qint64 state = 0;
    QString stateText;
    qint64 storeId = 0;
    QString storeName;
    QString expireTime;
    KELO_JSON_MODEL(MemberCardOrderDetailModel)
};

// --- Stored-value orders ---------------------------------------------------

// A store named on a stored-value order.
struct BalanceOrderStoreData {
    QString code;
    qint64 id = 0;
    QString name;  // may be empty
    KELO_JSON_MODEL(BalanceOrderStoreData)
};

// The member of a stored-value order.
struct BalanceOrderMember {
    QString avatar;
    qint64 channel = 0;   // not shown
    QString channelText;  // not shown
    qint64 id = 0;
    QString mobile;
    QString nickname;
    KELO_JSON_MODEL(BalanceOrderMember)
};

struct BalanceReward {
    bool join = false;
    double value = 0;
    KELO_JSON_MODEL(BalanceReward)
};

struct CouponRewardItem {
    qint64 id = 0;
    qint64 num = 0;
    std::optional<QString> name;
    KELO_JSON_MODEL(CouponRewardItem)
};

struct CouponReward {
    bool join = false;
    QList<CouponRewardItem> value;
    KELO_JSON_MODEL(CouponReward)
};

struct CreditReward {
    bool join = false;
    qint64 value = 0;
    KELO_JSON_MODEL(CreditReward)
};

// What a top-up gave besides the principal; a part counts when join is true.
struct BalanceItemReward {
    BalanceReward balanceReward;
    CouponReward couponReward;
    CreditReward creditReward;
    // The order's detail shows a reward section only then.
    bool anyJoined() const { return balanceReward.join || couponReward.join || creditReward.join; }
    KELO_JSON_MODEL(BalanceItemReward)
};

// One custom payment method of the store.
struct StoredOrderCustomPaymentItem {
    qint64 displayOrder = 0;
    QString explain;
    qint64 id = 0;
    QString name;
    qint64 payType = 0;  // what the order filter sends for this method
    std::optional<qint64> storeBalanceCardId;
    KELO_JSON_MODEL(StoredOrderCustomPaymentItem)
};

// Stored-value order state: 1 done, -2 refunded. channel: 1 WeChat, 3 POS,
// 5 Alipay, 13 Douyin.
struct StoredOrderListItem {
    qint64 channel = 0;
    QString channelText;
    qint64 id = 0;
    BalanceOrderMember memberInfo;
    QString orderNo;
    double payPrice = 0;
    QString payTime;
    qint64 payType = 0;
    QString payTypeText;
    QString refundTime;
    QString refundUserMobile;
    QString refundUserName;
    BalanceItemReward reward;
    QString ruleName;
    qint64 state = 0;
    QString stateText;
    BalanceOrderStoreBalanceData storeBalanceData;
    BalanceOrderStoreData storeData;
    QString userMobile;
    QString userName;
    QString refundChannelText;
    BalanceOrderStoreData refundStoreData;
    bool canRefund = false;
    KELO_JSON_MODEL(StoredOrderListItem)
};

struct StoredOrderListModel {
    qint64 count = 0;
    QList<StoredOrderCustomPaymentItem> customPaymentList;
    QList<StoredOrderListItem> list;
    KELO_JSON_MODEL(StoredOrderListModel)
};

// One stored-value order in full.
struct BalanceOrderDetailResp {
    bool canRefund = false;
    qint64 channel = 0;
    QString channelText;
    qint64 id = 0;
    BalanceOrderMember memberInfo;
    QString orderNo;
    double payPrice = 0;
    QString payTime;
    qint64 payType = 0;
    QString payTypeText;
    qint64 refundChannel = 0;
    QString refundChannelText;
    BalanceOrderStoreData refundStoreData;
    QString refundTime;
    QString refundUserMobile;
    QString refundUserName;
    BalanceItemReward reward;
    QString ruleName;
    qint64 state = 0;
    QString stateText;
    BalanceOrderStoreBalanceData storeBalanceData;
    BalanceOrderStoreData storeData;
    QString userMobile;
    QString userName;
    KELO_JSON_MODEL(BalanceOrderDetailResp)
};

}  // namespace kelo
