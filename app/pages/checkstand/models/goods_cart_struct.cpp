/*
 * Maps cart lines to and from JSON, normalises the loosely typed newcomer block and composes a
 * line's option text. The normalising works on raw JSON: fromAnyJson() reduces whatever stands in
 * the block to three typed values, and cartJsonWithNewcomerDefaults() writes them into a copy of
 * the line and of its set-meal parts. The field lists tie members to keys and must keep in step
 * with the structs, because lines are copied by writing and reading them back.
 */
#include "pages/checkstand/models/goods_cart_struct.h"

#include "utils/json/model_def.h"

namespace kelo {

// Each key is looked up on its own, so one unusable entry does not spoil the others. The unit
// price stays an optional to keep "no unit price" apart from a price of 0.
GoodsCartNewcomerPriceStruct GoodsCartNewcomerPriceStruct::fromAnyJson(const Json& value) {
    GoodsCartNewcomerPriceStruct out;
    out.newcomerPrice = newcomerPriceFromJson(value[u"newcomerPrice"]);
    out.newcomerUsable = value[u"newcomerUsable"].toBool();
    out.unitNewcomerActivityPrice = nullableNewcomerPriceFromJson(value[u"unitNewcomerActivityPrice"]);
    return out;
}

Json cartJsonWithNewcomerDefaults(const Json& line) {
    if (!line.isObject()) return line;
    Json out = line;
    const GoodsCartNewcomerPriceStruct newcomer = GoodsCartNewcomerPriceStruct::fromAnyJson(line[u"newcomerActivity"]);
    // The block is built anew, so other keys the old one held are dropped, and a line without a
    // block gets one.
    Json block = Json::object({{QStringLiteral("newcomerPrice"), newcomer.newcomerPrice},
                               {QStringLiteral("newcomerUsable"), newcomer.newcomerUsable}});
    // With no unit price the key is left out instead of being written as null or 0.
    if (newcomer.unitNewcomerActivityPrice)
        block.set(QStringLiteral("unitNewcomerActivityPrice"), *newcomer.unitNewcomerActivityPrice);
    out.set(QStringLiteral("newcomerActivity"), std::move(block));
    // Parts are replaced inside `out`, which leaves `line` as it was given. The recursion also
    // reaches parts of parts; list entries that are not objects stay as they are.
    if (Json* parts = out.find(u"subCartItem"); parts && parts->isArray())
        for (Json& part : parts->toArray())
            if (part.isObject()) part = cartJsonWithNewcomerDefaults(part);
    return out;
}

KELO_JSON_FIELDS(GoodsCartMemberPriceStruct, memberPrice, memberPriceUsable, unitMemberPrice)
KELO_JSON_FIELDS(GoodsCartMemberCardPriceStruct, memberCardPrice, memberCardPriceUsable, unitMemberCardPrice)
KELO_JSON_FIELDS(GoodsCartBalanceEquityPriceStruct, balanceEquityPrice, balanceEquityUsable, unitBalanceEquityPrice)
KELO_JSON_FIELDS(GoodsCartFriendsPriceStruct, friendsPrice, friendsPriceUsable, unitFriendsPrice)
KELO_JSON_FIELDS(GoodsCartMemberDayPriceStruct, memberDayPrice, memberDayPriceUsable, unitMemberDayPrice)
KELO_JSON_FIELDS(GoodsCartMemberBirthdayPriceStruct, memberBirthdayPrice, memberBirthdayPriceUsable,
                 unitMemberBirthdayPrice)
KELO_JSON_FIELDS(GoodsCartNewcomerPriceStruct, newcomerPrice, newcomerUsable, unitNewcomerActivityPrice)
KELO_JSON_FIELDS(MemberLevelDiscountStruct, open, discountPrice)
KELO_JSON_FIELDS(GoodsCartNdiscountStruct, isJoin, label)

KELO_JSON_DEFINE(GoodsCartExtra) {
    KELO_FIELDS(id, parentId, name);
    // The member is `number` but its key is "num"; renaming either side alone would break the
    // exchange with stored and received lines.
    KELO_FIELD_KEY(number, "num");
    KELO_FIELDS(price);
}

KELO_JSON_DEFINE(GoodsCartStruct) {
    KELO_FIELDS(cartId, isExchangeGoods, attrStruct, goodsId, goodsName, goodsThumb, goodsType, id, ingredientPrice,
                ingredientStruct, invalid, memberId, memberPrice, memberCardPrice, memberDayPrice, memberBirthdayPrice,
                memberLevelDiscount, ndiscountInfo, balanceEquity, limitedTimeDiscount, friendsPrice, newcomerActivity);
    KELO_FIELD_KEY(number, "num");
    // A key listed under KELO_DEFAULTS may be missing and then leaves the default, here 0 for
    // both.
    KELO_DEFAULTS(weightValue, weightUnit);
    KELO_FIELDS(originalPrice, packPrice, specId, specName, stock, stockType, storeId, subCartItem, totalPrice,
                unitPrice, limitBuy, orderQuantity, startQuantity, startQuantityLimit, orderQuantityLimit, cateIds,
                specStr, name, realPrice, reqParams, selfUnitPrice, selfTotalPrice, optionalId, collocationType,
                waitCall);
    KELO_DEFAULTS(randomSalt);
    KELO_FIELDS(orderGoodsId);
    KELO_DEFAULTS(unit);
    KELO_FIELDS(uuid, md5, cashDiscountPrice, goodsCashDiscountInfo, tiktokCouponInfo, meituanCouponInfo,
                thirdCouponDiscount, md5AndNumLsForDiscountMerge, isNewReverseGoods, isOldReverseGoodsRefund,
                isInvalidReverseGoods, originIndex, isRequired, printerId, isTempGoods, isTimePriceGoods);
    KELO_DEFAULTS(saleMethod);
    KELO_FIELDS(discountPrice, goodsUnitPrice);
    KELO_DEFAULTS(notJoinDiscountPrice);
}

// Spec "Large", attribute "Hot" and add-on "Egg" with number 0 give "Large/Hot/Egg x1". Attributes
// show no count.
QString goodsCartOptionText(const GoodsCartStruct& line) {
    QString text = line.specName;
    if (line.attrStruct)
        for (const GoodsCartExtra& a : *line.attrStruct) text += u'/' + a.name;
    if (line.ingredientStruct)
        for (const GoodsCartExtra& i : *line.ingredientStruct)
            text += u'/' + i.name + QStringLiteral(" x") + QString::number(i.number > 0 ? i.number : 1);
    // Needed when the spec name is empty: "/Hot" becomes "Hot". Only the first character goes, so
    // later separators stay.
    if (text.startsWith(u'/')) text.remove(0, 1);
    return text;
}

}  // namespace kelo
