/*
 * Ties the member area's log, asset and order models to their JSON form, and gives each order tab
 * its translated title. Most models need just a list of field names; those that mix in defaults or
 * checks use the longer block form. Entry types are described ahead of the list models that carry
 * them. The colour codec comes before all of these, because C++ requires an explicit
 * specialization to be declared before any use that would instantiate the template.
 */
#include "pages/customer/apis/customer_list_models.h"

#include "i18n/translations.h"
#include "utils/json/model_def.h"

// A card face's text colour: the whole text read as one hexadecimal number
// whose low 32 bits are alpha, red, green and blue (bits above are dropped);
// no "#", no "0x", no sign. Written back as eight upper-case digits.
template <>
struct kelo::json::Codec<kelo::ArgbColor> {
    // In keeping with this, read refuses a JSON null: it is not a string, so it fails the first
    // test.
    static constexpr bool nullable = false;
    // On success sets out and returns true. On failure out keeps its former value, because the
    // number is gathered in a local and stored only after every test has passed.
    static bool read(const Json& v, ArgbColor& out, Error& error) {
        if (!v.isString()) return mismatch(v, "String", error);
        const QString& text = v.toString();
        quint32 argb = 0;
        for (QChar c : text) {
            // QChar::isDigit also accepts decimal digits of other scripts, so this value can be
            // far above 15. For U+0661 it is 0x661 - 0x30 = 1585, which is not negative; only the
            // ASCII test that follows refuses it.
            const int digit = c.isDigit()              ? c.unicode() - u'0'
                              : c >= u'a' && c <= u'f' ? c.unicode() - u'a' + 10
                              : c >= u'A' && c <= u'F' ? c.unicode() - u'A' + 10
                                                       : -1;
            if (digit < 0 || c.unicode() > 0x7f) {
                error = Error::type(QStringLiteral("not a hexadecimal colour: ") + text);
                return false;
            }
            // Each digit moves the earlier ones up four bits. "FF8800" ends as 0x00FF8800, so six
            // digits leave alpha at 0. With nine digits, "1FF336699" loses its leading 1 and ends
            // as 0xFF336699. The shift is on an unsigned type, so dropping the high bits is well
            // defined.
            argb = (argb << 4) | quint32(digit);
        }
        // An empty text skips the loop and would otherwise pass as colour 0, fully transparent
        // black.
        if (text.isEmpty()) {
            error = Error::type(QStringLiteral("not a hexadecimal colour: empty text"));
            return false;
        }
        out.argb = argb;
        return true;
    }
    static Json write(const ArgbColor& v) {
        // Width 8 with a '0' fill keeps leading zeros, and toUpper is needed because arg writes
        // hexadecimal letters in lower case. A colour read from "ff8800" is written as "00FF8800":
        // the text differs, but reading it again gives the same value.
        return Json(QStringLiteral("%1").arg(v.argb, 8, 16, QChar(u'0')).toUpper());
    }
};

namespace kelo {

// Small types that are parts of larger entries, so they come first.
KELO_JSON_FIELDS(BalanceOrderStoreBalanceData, cardNo, id, name)
KELO_JSON_FIELDS(GiftCardDataCouponItem, id, num)
KELO_JSON_FIELDS(GiftCardGiftContent, cashAmount, coupon, couponNum, memberCardId, memberCardName)

KELO_JSON_FIELDS(BalanceLogItem, afterBalance, afterPrice, afterRewardBalance, balance, consumeText, consumeType,
                 createTime, id, price, remark, rewardBalance, storeBalanceData)
KELO_JSON_FIELDS(BalanceLogModel, count, list)
KELO_JSON_FIELDS(CouponLogItem, content, couponId, couponType, couponTypeText, createTime, id, name, remark, storeList,
                 storeType, usedOrder, usedTime)
KELO_JSON_FIELDS(CouponLogModel, count, list)
KELO_JSON_FIELDS(CreditLogItem, consumeText, consumeType, createTime, credit, id, managerMobile, managerName, nowCredit,
                 remark)
KELO_JSON_FIELDS(CreditLogModel, count, list)

KELO_JSON_FIELDS(MemberCardManageListItem, canRenew, cardNo, deleteTime, expireTime, goodsCount, id, limitGoods,
                 limitOrder, memberCardId, memberId, openTime, deleteUserName, deleteUserMobile, orderCount, thumb,
                 title)
KELO_JSON_FIELDS(MemberCardManageListModel, canUseCount, expireCount, deleteCount, list)
KELO_JSON_FIELDS(MemberCouponListItem, content, couponType, couponTypeText, createTime, transferTime, startTime,
                 endTime, formChannelText, id, name, remark, storeList, storeType)
KELO_JSON_DEFINE(MemberCouponListModel) {
    // The block form is used here because transferCount is declared through KELO_DEFAULTS, apart
    // from the other counts.
    KELO_FIELDS(notUseCount, canUseCount);
    KELO_DEFAULTS(transferCount);
    KELO_FIELDS(count, list);
}
// giftContent has its own description above, in GiftCardGiftContent; giftContentType is a separate
// field beside it.
KELO_JSON_FIELDS(MemberGiftManageListItem, exchangeTime, fromText, giftCardImage, giftCardName, giftContent,
                 giftContentType, id, payTime, styleType)
KELO_JSON_FIELDS(MemberGiftManageListModel, canUseCount, notUseCount, list)
KELO_JSON_FIELDS(MemberCardListReq, title, state, memberId, page, pageSize)
KELO_JSON_DEFINE(MemberCardListItem) {
    KELO_FIELDS(createTime, effectiveDate, effectiveDays, effectiveType, id, price, state);
    // KELO_CHECK is given the type explicitly, whereas KELO_FIELDS takes names alone.
    KELO_CHECK(QString, stateText);
    KELO_FIELDS(title);
}
KELO_JSON_FIELDS(MemberCardListModel, count, list)

QString customerOrderTypeTitle(CustomerOrderType type) {
    // The texts are looked up on every call and no title is cached here.
    const auto& tabs = t().customer.customerDetail.tabs;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a tab is added.
    switch (type) {
        case CustomerOrderType::customer360:
            return tabs.customer360;
        case CustomerOrderType::goods:
            return tabs.goodsOrder;
        case CustomerOrderType::stored:
            return tabs.storedOrder;
        case CustomerOrderType::memberCard:
            return tabs.memberCardOrder;
        case CustomerOrderType::giftCard:
            return tabs.giftCardOrder;
        case CustomerOrderType::payCode:
            return tabs.paycodeOrder;
        case CustomerOrderType::couponRecord:
            return tabs.couponRecord;
        case CustomerOrderType::balance:
            return tabs.balanceLog;
        case CustomerOrderType::credits:
            return tabs.creditLog;
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum; the title
    // is then an empty string.
    return {};
}

// The list entry and the detail model are described separately, so a field added to one does not
// appear in the other.
KELO_JSON_FIELDS(GiftCardOrderListItem, canRefund, cardNo, giftCardId, giftCardImage, giftCardName, giftContent,
                 giftContentType, giftType, giftTypeText, id, memberId, memberMobile, orderNo, orderChannel, payPrice,
                 payTime, payType, payTypeText, refundTime, state, styleType)
KELO_JSON_FIELDS(GiftCardOrderListModel, count, list)
KELO_JSON_DEFINE(GiftCardOrderDetailModel) {
    KELO_FIELDS(canRefund, cardNo);
    // giftCardId, giftContentType, giftType and orderChannel are plain fields in the list entry
    // above but checks in this detail. Compare both descriptions before moving code from one to
    // the other.
    KELO_CHECK(qint64, giftCardId);
    KELO_FIELDS(giftCardImage, giftCardName, giftContent);
    KELO_CHECK(qint64, giftContentType, giftType);
    KELO_FIELDS(giftTypeText, id, memberId, memberMobile);
    KELO_CHECK(qint64, orderChannel);
    KELO_FIELDS(orderChannelText, orderNo, payPrice, payTime, payType, payTypeText);
    KELO_CHECK(qint64, refundChannel);
    KELO_FIELDS(refundChannelText);
    KELO_CHECK(qint64, refundStoreId);
    KELO_FIELDS(refundStoreName, refundTime);
    KELO_CHECK(qint64, refundUid);
    KELO_FIELDS(refundUserMobile, refundUserName, state, storeId, storeName, styleType);
    KELO_CHECK(qint64, uid);
    KELO_FIELDS(userMobile, userName);
}

// RewardList, further down, describes a single reward with its name, num and unit, despite its
// name; it has no count or list of its own.
KELO_JSON_FIELDS(MemberCardOrderListItem, canRefund, createUserId, createUserMobile, createUserName, getType,
                 getTypeText, id, memberCardId, memberCardNo, memberCardTitle, memberId, memberMobile, orderChannel,
                 orderChannelText, orderNo, payPrice, payTime, payType, payTypeText, refundPrice, refundTime,
                 refundUserId, refundUserMobile, refundUserName, state, stateText, storeCode, storeId, storeName)
KELO_JSON_FIELDS(MemberCardOrderListModel, count, list)
KELO_JSON_FIELDS(RewardList, name, num, rewardType, rewardTypeText, unit)
KELO_JSON_DEFINE(MemberCardOrderDetailModel) {
    KELO_FIELDS(canRefund);
    // As with gift cards, createUserId, memberCardId, orderChannel, refundUserId and storeCode are
    // plain fields in the list entry and checks here.
    KELO_CHECK(qint64, createUserId);
    KELO_FIELDS(createUserMobile, createUserName, effectiveDate, effectiveDays, effectiveType, getType, getTypeText, id,
                memberCardFontColor);
    // Kept apart from memberCardFontColor, which is a plain field: the two are distinct names with
    // different handling.
    KELO_DEFAULTS(fontColor);
    KELO_CHECK(qint64, memberCardId);
    KELO_FIELDS(memberCardNo, memberCardThumb, memberCardThumbDefault, memberCardThumbType, memberCardTitle, memberId,
                memberMobile);
    KELO_CHECK(qint64, orderChannel);
    KELO_FIELDS(orderChannelText, orderNo, payPrice, payTime, payType, payTypeText);
    KELO_CHECK(qint64, refundChannel);
    KELO_FIELDS(refundChannelText, refundPrice);
    KELO_CHECK(qint64, refundStoreId);
    KELO_FIELDS(refundStoreName, refundTime);
    KELO_CHECK(qint64, refundUserId);
    KELO_FIELDS(refundUserMobile, refundUserName, rewardList, state, stateText);
    // The one check in this model made against QString; the others are against qint64.
    KELO_CHECK(QString, storeCode);
    KELO_FIELDS(storeId, storeName, expireTime);
}

// The reward types build up in steps: balance, coupon and credit rewards each have join and value,
// and BalanceItemReward groups the three. StoredOrderListModel differs from the other order lists
// in having customPaymentList beside count and list.
KELO_JSON_FIELDS(BalanceOrderStoreData, code, id, name)
KELO_JSON_FIELDS(BalanceOrderMember, avatar, channel, channelText, id, mobile, nickname)
KELO_JSON_FIELDS(BalanceReward, join, value)
KELO_JSON_FIELDS(CouponRewardItem, id, num, name)
KELO_JSON_FIELDS(CouponReward, join, value)
KELO_JSON_FIELDS(CreditReward, join, value)
KELO_JSON_FIELDS(BalanceItemReward, balanceReward, couponReward, creditReward)
KELO_JSON_FIELDS(StoredOrderCustomPaymentItem, displayOrder, explain, id, name, payType, storeBalanceCardId)
KELO_JSON_FIELDS(StoredOrderListItem, channel, channelText, id, memberInfo, orderNo, payPrice, payTime, payType,
                 payTypeText, refundTime, refundUserMobile, refundUserName, reward, ruleName, state, stateText,
                 storeBalanceData, storeData, userMobile, userName, refundChannelText, refundStoreData, canRefund)
KELO_JSON_FIELDS(StoredOrderListModel, count, customPaymentList, list)
KELO_JSON_FIELDS(BalanceOrderDetailResp, canRefund, channel, channelText, id, memberInfo, orderNo, payPrice, payTime,
                 payType, payTypeText, refundChannel, refundChannelText, refundStoreData, refundTime, refundUserMobile,
                 refundUserName, reward, ruleName, state, stateText, storeBalanceData, storeData, userMobile, userName)

}  // namespace kelo
