#pragma once
// The cart line, the one line type of the system: the local cart, the server
// cart, parked orders, the required-items plan, the settlement page, the desk
// order lists and the customer display all hold their lines as
// GoodsCartStruct and exchange them as JSON. A copy is a write and read back.
//
// Each price block holds the line's price under one price rule, whether the
// rule applies, and the per-unit price. Lines the client builds carry every
// block in its empty form; real member prices come only from the back-end.
//
// The newcomer block is read leniently (missing, null, a number or a list
// give price 0, not usable, no unit price; a price may come as text), in the
// line and in each of its set-meal parts; every other block is required.
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_spec_models.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct GoodsCartMemberPriceStruct {
    double memberPrice = 0;
    bool memberPriceUsable = false;
    std::optional<double> unitMemberPrice;
    KELO_JSON_MODEL(GoodsCartMemberPriceStruct)
};

struct GoodsCartMemberCardPriceStruct {
    double memberCardPrice = 0;
    bool memberCardPriceUsable = false;
    std::optional<double> unitMemberCardPrice;
    KELO_JSON_MODEL(GoodsCartMemberCardPriceStruct)
};

struct GoodsCartBalanceEquityPriceStruct {
    double balanceEquityPrice = 0;
    bool balanceEquityUsable = false;
    std::optional<double> unitBalanceEquityPrice;
    KELO_JSON_MODEL(GoodsCartBalanceEquityPriceStruct)
};

struct GoodsCartFriendsPriceStruct {
    double friendsPrice = 0;
    bool friendsPriceUsable = false;
    std::optional<double> unitFriendsPrice;
    KELO_JSON_MODEL(GoodsCartFriendsPriceStruct)
};

struct GoodsCartMemberDayPriceStruct {
    double memberDayPrice = 0;
    bool memberDayPriceUsable = false;
    std::optional<double> unitMemberDayPrice;
    KELO_JSON_MODEL(GoodsCartMemberDayPriceStruct)
};

struct GoodsCartMemberBirthdayPriceStruct {
    double memberBirthdayPrice = 0;
    bool memberBirthdayPriceUsable = false;
    std::optional<double> unitMemberBirthdayPrice;
    KELO_JSON_MODEL(GoodsCartMemberBirthdayPriceStruct)
};

// Lenient (see the file comment).
struct GoodsCartNewcomerPriceStruct {
    double newcomerPrice = 0;
    bool newcomerUsable = false;
    std::optional<double> unitNewcomerActivityPrice;
    static GoodsCartNewcomerPriceStruct fromAnyJson(const Json& value);
    KELO_JSON_MODEL(GoodsCartNewcomerPriceStruct)
};

struct MemberLevelDiscountStruct {
    bool open = false;         // the member-level discount applies
    double discountPrice = 0;  // the line's price after it
    KELO_JSON_MODEL(MemberLevelDiscountStruct)
};

struct GoodsCartNdiscountStruct {
    bool isJoin = false;  // the line takes part in an n-th-item discount
    QString label;        // the tag shown on the line
    KELO_JSON_MODEL(GoodsCartNdiscountStruct)
};

// One chosen attribute value or add-on of a line.
struct GoodsCartExtra {
    qint64 id = 0;
    std::optional<qint64> parentId;  // its group
    QString name;
    qint64 number = 0;            // "num": 1 for an attribute, the count of an add-on
    std::optional<double> price;  // an add-on's unit price; none for attributes
    KELO_JSON_MODEL(GoodsCartExtra)
};

struct GoodsCartStruct {
    std::optional<qint64> cartId;  // given by the back-end, carried
    std::optional<qint64> isExchangeGoods;
    std::optional<QList<GoodsCartExtra>> attrStruct;
    qint64 goodsId = 0;  // -100: the open item
    QString goodsName;
    QString goodsThumb;
    qint64 goodsType = 0;        // 0 ordinary, 1 set meal, 2 weighed
    qint64 id = 0;               // local: creation time in µs; server: the back-end's line id
    double ingredientPrice = 0;  // add-ons of one unit (a set meal counts its parts' add-ons too)
    std::optional<QList<GoodsCartExtra>> ingredientStruct;
    bool invalid = false;  // the back-end's flag of an unavailable line, carried
    qint64 memberId = 0;
    GoodsCartMemberPriceStruct memberPrice;
    GoodsCartMemberCardPriceStruct memberCardPrice;
    GoodsCartMemberDayPriceStruct memberDayPrice;
    GoodsCartMemberBirthdayPriceStruct memberBirthdayPrice;
    MemberLevelDiscountStruct memberLevelDiscount;
    GoodsCartNdiscountStruct ndiscountInfo;
    GoodsCartBalanceEquityPriceStruct balanceEquity;
    std::optional<LimitedTimeDiscount> limitedTimeDiscount;
    GoodsCartFriendsPriceStruct friendsPrice;
    GoodsCartNewcomerPriceStruct newcomerActivity;  // lenient
    qint64 number = 0;                              // "num": the count
    double weightValue = 0;                         // default 0
    qint64 weightUnit = 0;                          // default 0; 0 g, 1 kg, 2 jin (500 g), 3 kg
    double originalPrice = 0;
    double packPrice = 0;  // packing fee of one unit
    qint64 specId = 0;
    QString specName;
    double stock = 0;
    qint64 stockType = 0;
    qint64 storeId = 0;
    std::optional<QList<GoodsCartStruct>> subCartItem;  // set-meal parts, each a line
    double totalPrice = 0;                              // unitPrice × count (× weight for weighed goods)
    double unitPrice = 0;
    std::optional<qint64> limitBuy;
    std::optional<qint64> orderQuantity;
    std::optional<qint64> startQuantity;
    std::optional<qint64> startQuantityLimit;
    std::optional<qint64> orderQuantityLimit;
    std::optional<QList<qint64>> cateIds;
    std::optional<QString> specStr;
    std::optional<QString> name;
    std::optional<double> realPrice;
    std::optional<Json::Object> reqParams;  // the add-to-cart request the line was made from
    std::optional<double> selfUnitPrice;
    std::optional<double> selfTotalPrice;
    std::optional<qint64> optionalId;       // on a set-meal part: its optional group
    std::optional<qint64> collocationType;  // on a set-meal part: 1 fixed, 2 optional
    std::optional<qint64> waitCall;         // 1: held until called
    QString randomSalt;                     // default ""
    std::optional<qint64> orderGoodsId;
    QString unit;  // default ""
    QString uuid;
    QString md5;  // the merge key; "" on set-meal parts
    std::optional<double> cashDiscountPrice;
    std::optional<AssistantCashierDiscountJoinGoods> goodsCashDiscountInfo;
    std::optional<TiktokVerifySelectedCoupon> tiktokCouponInfo;
    std::optional<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituanCouponInfo;
    std::optional<double> thirdCouponDiscount;
    std::optional<QList<QString>> md5AndNumLsForDiscountMerge;  // "<md5>__<count>" per merged line
    std::optional<qint64> isNewReverseGoods;
    std::optional<qint64> isOldReverseGoodsRefund;
    std::optional<qint64> isInvalidReverseGoods;
    std::optional<qint64> originIndex;
    std::optional<bool> isRequired;
    std::optional<qint64> printerId;
    std::optional<bool> isTempGoods;
    std::optional<qint64> isTimePriceGoods;
    qint64 saleMethod = 0;  // default 0; 2: exclusive sale
    std::optional<double> discountPrice;
    std::optional<double> goodsUnitPrice;
    double notJoinDiscountPrice = 0;  // default 0; the part of the unit price outside discounts
    KELO_JSON_MODEL(GoodsCartStruct)
};

// A normalised copy of a line's JSON map: "newcomerActivity" becomes
// {"newcomerPrice": real, "newcomerUsable": bool[, "unitNewcomerActivityPrice":
// real]}, in the line and in every object of a "subCartItem" list. The given
// value is not changed. (GoodsCartStruct::fromJson reads a line as if it had
// been passed through this first.)
Json cartJsonWithNewcomerDefaults(const Json& line);

// A line's options as the screens list them: the spec, "/" and each
// attribute, "/" and each add-on with " x" and its count (1 when it carries
// none), without a leading "/".
QString goodsCartOptionText(const GoodsCartStruct& line);

}  // namespace kelo
