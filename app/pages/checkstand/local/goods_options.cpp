/*
 * Finds the option groups a unit still lacks a choice for, and turns the chosen parts of a set
 * meal into records. goodsOptionGaps matches the unit's chosen values to the groups of the goods
 * by parentId, and the validator only turns those gaps into keys, so the two cannot disagree.
 * selectedSubGoodsLsGet walks the parts and then their items, passing the item index to GoodsUtils
 * as the unit index, so a record's uuid, text and price come from the same unit's choices. Nothing
 * is kept between calls.
 */
#include "pages/checkstand/local/goods_options.h"

#include "pages/checkstand/local/goods_utils.h"

namespace kelo {

bool checkDiscountTimeValid(const StoreCashierDiscountItem& discount, const QDateTime& now) {
    return discount.isValidAt(now);
}

namespace {

// A missing list or an index outside it reads as nothing chosen. The empty list is static because
// a reference to it is returned.
const QList<GoodsExtraStruct>& unitChoices(const SharedOptional<QList<QList<GoodsExtraStruct>>>& perUnit, int unit) {
    static const QList<GoodsExtraStruct> none;
    if (!perUnit || unit < 0 || unit >= perUnit->size()) return none;
    return perUnit->at(unit);
}

bool hasSelectedIn(const QList<GoodsExtraStruct>& chosen, qint64 groupId) {
    for (const GoodsExtraStruct& v : chosen)
        if (v.parentId == groupId && v.selected == true) return true;
    return false;
}

// A chosen add-on counts as its number, or 1 when it is selected without one.
qint64 chosenCount(const QList<GoodsExtraStruct>& chosen, qint64 groupId) {
    qint64 n = 0;
    for (const GoodsExtraStruct& v : chosen) {
        if (v.parentId != groupId) continue;
        const qint64 number = v.number.value_or(0);
        n += number > 0 ? number : (v.selected == true ? 1 : 0);
    }
    return n;
}

bool hasNoOptions(const GoodsDetailModel& part) {
    return part.attributeList.value_or(QList<GoodsExtraList>{}).isEmpty() &&
           part.ingredientList.value_or(QList<GoodsExtraList>{}).isEmpty();
}

}  // namespace

// Both add-on kinds share one prefix: group 7 gives "ingredient_7" whether it lacks its required
// choice or falls short of its minimum.
QString OptionGap::key() const {
    return (kind == Kind::attribute ? QStringLiteral("attr_") : QStringLiteral("ingredient_")) +
           QString::number(groupId);
}

QList<OptionGap> goodsOptionGaps(const GoodsDetailModel& goods, int unitIndex) {
    QList<OptionGap> gaps;
    const QList<GoodsExtraStruct>& attrs = unitChoices(goods.selectedAttrs, unitIndex);
    const QList<GoodsExtraStruct>& ingreds = unitChoices(goods.selectedIngreds, unitIndex);
    for (const GoodsExtraList& g : goods.attributeList.value_or(QList<GoodsExtraList>{}))
        if (!hasSelectedIn(attrs, g.id)) gaps.push_back({OptionGap::Kind::attribute, g.id, g.name, 0});
    for (const GoodsExtraList& g : goods.ingredientList.value_or(QList<GoodsExtraList>{})) {
        // A required group needs one selected value and skips the count check, so its minimum is
        // not read.
        if (g.required == 1) {
            if (!hasSelectedIn(ingreds, g.id)) gaps.push_back({OptionGap::Kind::requiredIngredient, g.id, g.name, 0});
            continue;
        }
        // An unset minimum is 0, which no count falls below. With a minimum of 3, an add-on
        // numbered 2 leaves a gap, and another one selected without a number closes it.
        const qint64 least = g.ingredientMin.value_or(0);
        if (chosenCount(ingreds, g.id) < least) gaps.push_back({OptionGap::Kind::ingredientMin, g.id, g.name, least});
    }
    return gaps;
}

GoodsOptionsValidationResult GoodsOptionsValidator::validate(const GoodsDetailModel& goods, int unitIndex) {
    GoodsOptionsValidationResult result;
    for (const OptionGap& gap : goodsOptionGaps(goods, unitIndex)) result.invalidOptionKeys << gap.key();
    return result;
}

SubGoodsSelection selectedSubGoodsLsGet(QList<GoodsDetailModel> goodsList, qint64 storeId, SubGoodsMode mode,
                                        double memberLevelRate, std::optional<qint64> optionalId) {
    SubGoodsSelection out;
    for (GoodsDetailModel& part : goodsList) {
        const QString specName =
            part.selectedSpecs && part.selectedSpecs->name ? *part.selectedSpecs->name : QString();
        part.selectedOptionStr = specName;
        // The spec name is written before this skip, so unselected parts also come back with a
        // fresh option text.
        if (mode == SubGoodsMode::optional && part.selected != true) continue;
        const qint64 items = mode == SubGoodsMode::settled ? part.fixedGoodsNum.value_or(0) : part.addNum.value_or(0);
        const bool plain = hasNoOptions(part);
        for (int i = 0; i < items; ++i) {
            if (plain) {
                // Without options the items of a part cannot differ, so unit 0 stands for all of
                // them. The search covers the whole result, so two parts with the same uuid share
                // a record as well.
                const QString uuid = GoodsUtils::uuidCalculator(part, storeId, 0).uuid;
                auto same = std::find_if(out.selectedList.begin(), out.selectedList.end(),
                                         [&](const SetMealSelectedInfo& r) { return r.uuid == uuid; });
                if (same != out.selectedList.end()) {
                    // Only the number and the name change; the price stays that of one item.
                    same->number += 1;
                    same->name = part.name + part.selectedOptionStr.value_or(QString()) + QStringLiteral(" x ") +
                                 QString::number(same->number);
                    continue;
                }
            }
            const UuidCalculatorRes ids = GoodsUtils::uuidCalculator(part, storeId, i);
            const QString optionText = GoodsUtils::selectedOptStrCalculator(part, i).str;
            part.selectedOptionStr = optionText;
            const GoodsCalcPrice price = GoodsUtils::priceCalculator(part, PriceKind::setmeal, i, memberLevelRate);
            SetMealSelectedInfo r;
            r.attrStruct = ids.attrStruct;
            r.channel = 0;
            r.goodsId = part.id;
            r.ingredientStruct = ids.ingredientStruct;
            r.number = 1;
            if (mode == SubGoodsMode::optional) r.optionalId = optionalId;
            // Parts of type 1 take the price after level discount or special offer; the others are
            // recorded at their price before either.
            r.price = part.type == 1 ? price.price : price.originPrice;
            r.specId = ids.specId;
            r.uuid = ids.uuid;
            r.goodsKey = part.goodsKey.value_or(QString());
            r.name = part.name + optionText + QStringLiteral(" x 1");
            r.originPrice = price.originPrice;
            r.goodsName = part.name;
            // A spec id of 1 or more puts a dash before the spec name, as in "Tea-Large"; id 0
            // without a spec name leaves "Tea".
            r.setmealName = part.name + (ids.specId >= 1 ? QStringLiteral("-") : QString()) + specName;
            r.isSoldOut = part.isSoldOut;
            r.priceMarkup = part.priceMarkup.value_or(0);
            r.customed = part.customed.has_value() ? *part.customed : plain;
            r.additionalPackingCharges = part.additionalPackingCharges;
            out.selectedList.push_back(std::move(r));
        }
        out.addedCount += part.addNum.value_or(0);
    }
    out.goodsList = std::move(goodsList);
    return out;
}

}  // namespace kelo
