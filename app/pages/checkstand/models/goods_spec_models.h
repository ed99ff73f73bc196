#pragma once
// The specs of a goods (sizes, portions) with their special-price blocks,
// the limited-time campaign, and the lenient newcomer block.
//
// The back-end works out the special prices for the member attached to the
// sale; each block says whether it is offered to this sale. Which offered
// block wins is the business of the price rules.
//
// The newcomer block arrives in many shapes (missing, null, a list, a price
// given as text): it is read by fromAnyJson and never fails a read.
#include "pages/checkstand/models/goods_option_models.h"
#include "utils/json/model.h"
#include "utils/shared_optional.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The newcomer price readers shared by every lenient newcomer block: a JSON
// number gives its value, a text its value as a finite real once white space
// is trimmed, anything else (an empty or unreadable text included) nothing.
std::optional<double> nullableNewcomerPriceFromJson(const Json& value);
// The same, nothing becoming 0.
double newcomerPriceFromJson(const Json& value);

// The five blocks below carry the same keys in goods-list entries, so the
// goods-list names are aliases of these (goods_list_models.h).
struct GoodsDetailSpecMemberPrice {
    double memberPrice = 0;
    bool memberPriceUsable = false;
    bool disableShow = false;  // the member price is neither shown nor taken
    bool offered() const { return memberPriceUsable && !disableShow; }
    KELO_JSON_MODEL(GoodsDetailSpecMemberPrice)
};

struct GoodsDetailSpecMemberCardPrice {
    double memberCardPrice = 0;
    bool memberCardPriceUsable = false;
    bool hasMemberCard = false;
    bool offered() const { return memberCardPriceUsable && hasMemberCard; }
    KELO_JSON_MODEL(GoodsDetailSpecMemberCardPrice)
};

// The stored-value (balance equity) price.
struct GoodsDetailSpecBalanceEquityPrice {
    double balanceEquityPrice = 0;
    bool balanceEquityUsable = false;
    bool hasBalance = false;
    bool offered() const { return balanceEquityUsable && hasBalance; }
    KELO_JSON_MODEL(GoodsDetailSpecBalanceEquityPrice)
};

struct GoodsDetailSpecFriendsPrice {
    double friendsPrice = 0;
    bool friendsPriceUsable = false;
    bool hasFriendsPrice = false;
    bool offered() const { return friendsPriceUsable && hasFriendsPrice; }
    KELO_JSON_MODEL(GoodsDetailSpecFriendsPrice)
};

// Lenient: a value that is not an object reads as price 0, not usable; only
// the boolean true makes it usable.
struct GoodsDetailSpecNewcomerActivityPrice {
    double newcomerPrice = 0;
    bool newcomerUsable = false;
    bool offered() const { return newcomerUsable; }
    static GoodsDetailSpecNewcomerActivityPrice fromAnyJson(const Json& value);
    KELO_JSON_MODEL(GoodsDetailSpecNewcomerActivityPrice)
};

// `discount` is a rate in tenths (8.5: the customer pays 85 %) applied to the
// base price; `memberDayPrice` is the back-end's own result, only carried.
struct GoodsDetailSpecMemberDayPrice {
    double discount = 0;
    double memberDayPrice = 0;
    bool memberDayPriceUsable = false;
    bool offered() const { return memberDayPriceUsable; }
    KELO_JSON_MODEL(GoodsDetailSpecMemberDayPrice)
};

struct GoodsDetailSpecMemberBirthdayPrice {
    double discount = 0;
    double memberBirthdayPrice = 0;
    bool memberBirthdayPriceUsable = false;
    bool offered() const { return memberBirthdayPriceUsable; }
    KELO_JSON_MODEL(GoodsDetailSpecMemberBirthdayPrice)
};

// A limited-time campaign of a spec, goods-list entry or cart line; only
// while `join` is true is `discountPrice` offered.
struct LimitedTimeDiscount {
    double discount = 0;
    double discountPrice = 0;
    qint64 discountType = 0;
    bool join = false;
    double price = 0;  // before the campaign
    QString tagColor;
    QString tagName;
    QString tagTextColor;
    KELO_JSON_MODEL(LimitedTimeDiscount)
};

struct GoodsDetailSpecData {
    GoodsDetailSpecMemberPrice memberPrice;
    GoodsDetailSpecMemberCardPrice memberCardPrice;
    std::optional<QString> name;
    double packingFee = 0;  // per unit
    double price = 0;       // unit price
    qint64 specId = 0;
    double stock = 0;
    qint64 stockType = 0;          // 1: stock is counted; other values: not limited
    std::optional<bool> selected;  // client: the chosen spec
    GoodsDetailSpecBalanceEquityPrice balanceEquityPrice;
    SharedOptional<LimitedTimeDiscount> limitedTimeDiscount;
    GoodsDetailSpecFriendsPrice friendsPrice;
    GoodsDetailSpecNewcomerActivityPrice newcomerActivity;  // lenient
    GoodsDetailSpecMemberDayPrice memberDayPrice;
    GoodsDetailSpecMemberBirthdayPrice memberBirthdayPrice;
    std::optional<qint64> weightUnit;  // 0 g, 1 kg, 2 jin (500 g), 3 kg; none reads as 3 where a unit is shown
    qint64 recommend = 0;
    qint64 showStock = 0;
    std::optional<QList<SelectMutualRules>> mutualRulesKey;  // client: exclusion keys of the spec

    // Counted stock that has run out: the spec cannot be chosen.
    bool isSoldOut() const { return stockType == 1 && stock <= 0; }
    KELO_JSON_MODEL(GoodsDetailSpecData)
};

}  // namespace kelo
