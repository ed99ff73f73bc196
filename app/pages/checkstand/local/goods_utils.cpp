/*
 * Prices goods, sets up their default options and builds the texts and uuids by which chosen goods
 * are told apart. selectedOptInitCalculator works out one set of choices per unit; once these are
 * stored on the goods, the price, text and uuid calculators read them by unit index.
 * uuidMd5Calculator joins such a uuid with the parts of a set meal into one hash. The cart helpers
 * used in the price sums turn non-finite or missing results into 0. GoodsPlaces alone keeps state
 * between calls: an id index over the last list it was given.
 */
#include "pages/checkstand/local/goods_utils.h"

#include "request/kelo_env_config.h"
#include "utils/decimal.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace kelo {

// NaN or an infinity would spread through every later sum, so it counts as 0.
double cartFinite(double v) { return std::isfinite(v) ? v : 0.0; }

// Rounds to two decimals; 0 also stands for a rounding that gave no result.
double cartFixed2(double v) {
    auto r = Decimal::toFixed(cartFinite(v), 2);
    return r ? *r : 0.0;
}

double cartNum(DecimalMethod m, double a, double b) {
    auto r = Decimal::getNum(m, cartFinite(a), cartFinite(b));
    return r ? *r : 0.0;
}

namespace {

// A selected discount with a negative id counts as none. When this is true, priceCalculator
// applies neither the level rate nor a special price.
bool hasCashierDiscount(const GoodsDetailModel& goods) {
    return goods.selectedDiscount && goods.selectedDiscount->id >= 0;
}

// The pointer leads into the caller's list, so it holds only while that list is neither changed
// nor destroyed. Null covers both a missing list and an index out of range.
template <typename T>
const T* entryAt(const SharedOptional<QList<T>>& perUnit, int unitIndex) {
    if (!perUnit || unitIndex < 0 || unitIndex >= perUnit->size()) return nullptr;
    return &(*perUnit)[unitIndex];
}

const QList<GoodsExtraStruct>& unitValues(const SharedOptional<QList<QList<GoodsExtraStruct>>>& perUnit, int unitIndex) {
    static const QList<GoodsExtraStruct> none;
    const auto* e = entryAt(perUnit, unitIndex);
    return e ? *e : none;
}

enum class OptionKind { attribute, ingredient };

const QList<qint64>& idsOf(const GoodsAttributeMutualRules& side, OptionKind kind) {
    return kind == OptionKind::attribute ? side.attributeIds : side.ingredientIds;
}

bool anyIn(const QList<GoodsExtraStruct>& chosen, const QList<qint64>& ids) {
    return std::any_of(chosen.begin(), chosen.end(), [&](const GoodsExtraStruct& v) { return ids.contains(v.id); });
}

// Whether choosing `id` of `kind` clashes with what is chosen so far.
bool conflicts(const QList<MutualRules>& rules, OptionKind kind, qint64 id, const GoodsDetailSpecData& spec,
               const QList<GoodsExtraStruct>& attrs, const QList<GoodsExtraStruct>& ingreds) {
    // A rule works in both directions. If side one holds attribute 5 and side two holds spec 9,
    // attribute 5 clashes once spec 9 is chosen; the second test handles a value that stands on
    // side two.
    for (const MutualRules& r : rules) {
        if (idsOf(r.mutualRulesOne, kind).contains(id) &&
            (anyIn(attrs, r.mutualRulesTwo.attributeIds) || r.mutualRulesTwo.specIds.contains(spec.specId) ||
             anyIn(ingreds, r.mutualRulesTwo.ingredientIds)))
            return true;
        if (idsOf(r.mutualRulesTwo, kind).contains(id) &&
            (anyIn(attrs, r.mutualRulesOne.attributeIds) || r.mutualRulesOne.specIds.contains(spec.specId) ||
             anyIn(ingreds, r.mutualRulesOne.ingredientIds)))
            return true;
    }
    return false;
}

// For each rule naming the value, keeps the rule's index and the side opposite the value, which is
// the one to check against. A value on side one of rule 2 gives {2, "mutualRulesTwo"}; a value on
// both sides of a rule still gets a single entry.
QList<SelectMutualRules> valueRuleKeys(const QList<MutualRules>& rules, OptionKind kind, qint64 id) {
    QList<SelectMutualRules> keys;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (idsOf(rules[i].mutualRulesOne, kind).contains(id))
            keys.append({qint64(i), QStringLiteral("mutualRulesTwo")});
        else if (idsOf(rules[i].mutualRulesTwo, kind).contains(id))
            keys.append({qint64(i), QStringLiteral("mutualRulesOne")});
    }
    return keys;
}

// The map is a sequence of pairs in order of choice. A repeated key keeps its place and takes the
// new rules, and a value without rules is left out.
void putRule(MutualRulesMap& map, const QString& key, const QList<SelectMutualRules>& keys) {
    if (keys.isEmpty()) return;
    for (auto& [k, v] : map)
        if (k == key) {
            v = keys;
            return;
        }
    map.emplace_back(key, keys);
}

}  // namespace

// Built once, on the first call, and shared by reference, so a caller that needs changes must copy
// it, as placeholderSpec does.
const GoodsDetailSpecData& GoodsUtils::pureGoodsDetailSpecData() {
    static const GoodsDetailSpecData pure = [] {
        GoodsDetailSpecData s;
        s.specId = -1;
        s.weightUnit = 3;
        s.memberPrice.disableShow = true;
        s.memberCardPrice.hasMemberCard = true;
        s.balanceEquityPrice.hasBalance = true;
        s.friendsPrice.hasFriendsPrice = true;
        return s;
    }();
    return pure;
}

GoodsDetailSpecData GoodsUtils::placeholderSpec() {
    GoodsDetailSpecData s = pureGoodsDetailSpecData();
    s.specId = 0;
    // 10 is the neutral discount: priceCalculator divides it by 10, which gives a rate of 1.
    s.memberDayPrice.discount = 10;
    return s;
}

// Sums the unit's choices into a base price, then picks a special price or the level price. For a
// normal price with spec 20, an attribute at 2, two add-ons at 3 and a markup of 1, the base is 20
// + 2 + 6 + 1 = 29; a level rate of 0.9 makes it 26.1. With isRequired set, attributes and add-ons
// are left out.
GoodsCalcPrice GoodsUtils::priceCalculator(const GoodsDetailModel& goods, PriceKind kind, int unitIndex,
                                           double levelRate, bool isRequired) {
    const GoodsDetailSpecData* spec = goods.selectedSpecs ? &*goods.selectedSpecs : nullptr;
    const QList<GoodsExtraStruct>& attrs = unitValues(goods.selectedAttrs, unitIndex);
    const QList<GoodsExtraStruct>& ingreds = unitValues(goods.selectedIngreds, unitIndex);
    const bool discounted = hasCashierDiscount(goods);

    // For a set meal part neither the spec price nor the attributes count, so its base is add-ons
    // plus markup.
    double value = kind == PriceKind::normal && spec ? cartFinite(spec->price) : 0.0;
    if (kind == PriceKind::normal && !isRequired)
        for (const GoodsExtraStruct& a : attrs) value = cartFixed2(Decimal::add(value, cartFinite(a.price)));
    if (!isRequired)
        for (const GoodsExtraStruct& i : ingreds) {
            // Each line is rounded before it is added and the sum is rounded again, so the order
            // of rounding is part of the result. An unset number counts as one.
            const double line = cartFixed2(Decimal::multi(cartFinite(i.price), i.number.value_or(1)));
            value = cartFixed2(Decimal::add(value, line));
        }
    const double base = cartNum(DecimalMethod::add, value, goods.priceMarkup.value_or(0));
    const double levelValue = cartNum(DecimalMethod::multi, base, discounted ? 1.0 : levelRate);
    // 0 means the goods take no part in level discounts, so the base stands whatever the level
    // rate is.
    const double levelPrice = goods.joinMemberLevelDiscount == 0 ? base : levelValue;

    // The special price alone, with each add-on's unit price once.
    auto withAddOns = [&](double p) {
        p = cartFinite(p);
        if (!isRequired)
            for (const GoodsExtraStruct& i : ingreds) p = cartFixed2(Decimal::add(p, cartFinite(i.price)));
        return p;
    };
    // Discounts are given in tenths: 8 means 0.8 of the base, so a base of 29 becomes 23.2.
    // Add-ons and markup are already in the base and are discounted with it.
    auto rated = [&](double discount) {
        return cartNum(DecimalMethod::multi, base, cartNum(DecimalMethod::div, discount, 10));
    };
    std::optional<double> special;
    // The first offer that applies wins, even if a later one would be cheaper, so the order of the
    // branches sets the priority. The member price comes last and is skipped for set meals and
    // their parts.
    if (spec && !discounted) {
        if (spec->memberCardPrice.offered()) special = withAddOns(spec->memberCardPrice.memberCardPrice);
        else if (spec->balanceEquityPrice.offered()) special = withAddOns(spec->balanceEquityPrice.balanceEquityPrice);
        else if (spec->limitedTimeDiscount && spec->limitedTimeDiscount->join)
            special = withAddOns(spec->limitedTimeDiscount->discountPrice);
        else if (spec->newcomerActivity.offered()) special = withAddOns(spec->newcomerActivity.newcomerPrice);
        else if (spec->friendsPrice.offered()) special = withAddOns(spec->friendsPrice.friendsPrice);
        else if (spec->memberBirthdayPrice.offered()) special = rated(spec->memberBirthdayPrice.discount);
        else if (spec->memberDayPrice.offered()) special = rated(spec->memberDayPrice.discount);
        else if (spec->memberPrice.offered() && !goods.isSetMeal() && kind != PriceKind::setmeal)
            special = withAddOns(spec->memberPrice.memberPrice);
    }
    GoodsCalcPrice out;
    out.originPrice = cartNum(DecimalMethod::add, base, 0);
    out.price = special ? *special : levelPrice;
    // -1 marks that no special price applied, since 0 can be a real price.
    out.specialPrice = special ? *special : -1;
    // A special price counts as a discount even when it is not below the base.
    out.isDiscounted = out.price < base || special.has_value();
    return out;
}

namespace {
// Where the first of each id is among `count` ids (idAt(i) the i-th), -1
// where it is not; one pass that stops once all are found.
template <typename IdAt>
QHash<qint64, qsizetype> placesAmong(qsizetype count, IdAt idAt, const QList<qint64>& ids) {
    QHash<qint64, qsizetype> at;
    at.reserve(ids.size());
    for (qint64 id : ids) at.insert(id, -1);
    // Counted from the hash and not from ids, since a repeated id takes one entry; counting it
    // twice would keep the scan from stopping early.
    qsizetype missing = at.size();
    for (qsizetype i = 0; missing > 0 && i < count; ++i)
        if (auto it = at.find(idAt(i)); it != at.end() && *it < 0) {
            *it = i;
            // Reached once per id, as a place already set is not negative; this keeps the first
            // place and the count right.
            --missing;
        }
    return at;
}
}  // namespace

// Scans the list on each call and keeps nothing, which suits a single lookup; GoodsPlaces serves
// repeated lookups in the same list.
QHash<qint64, qsizetype> GoodsUtils::placesOfIds(const QList<GoodsListStruct>& list, const QList<qint64>& ids) {
    return placesAmong(list.size(), [&list](qsizetype i) { return list[i].id; }, ids);
}

// Ids not in the list come back as -1. The index is rebuilt only when another list is passed.
QHash<qint64, qsizetype> GoodsPlaces::of(const QList<GoodsListStruct>& list, const QList<qint64>& ids) {
    if (ids.isEmpty()) return {};
    if (!madeFor(list)) makeFor(list);
    QHash<qint64, qsizetype> at;
    at.reserve(ids.size());
    for (qint64 id : ids) at.insert(id, firstPlaces_.value(id, -1));
    return at;
}

// Gives the goods in the order of ids, not of the list. Ids without goods are dropped, and a
// repeated id gives its goods again.
QList<GoodsListStruct> GoodsPlaces::goodsOf(const QList<GoodsListStruct>& list, const QList<qint64>& ids) {
    if (ids.isEmpty()) return {};
    if (!madeFor(list)) makeFor(list);
    // An empty lastIds_ means no result is kept; empty requests have returned already, so the two
    // cannot be confused. makeFor clears the pair, so a kept result belongs to the current list.
    if (!lastIds_.isEmpty() && lastIds_ == ids) return lastGoods_;
    QList<GoodsListStruct> out;
    out.reserve(ids.size());
    for (qint64 id : ids)
        if (const qsizetype i = firstPlaces_.value(id, -1); i >= 0) out.append(list[i]);
    lastIds_ = ids;
    lastGoods_ = out;
    return out;
}

// The list kept is shared, so its data cannot be another list's while kept.
bool GoodsPlaces::madeFor(const QList<GoodsListStruct>& list) const {
    // Compares the data pointer and size, not the contents, so the check costs the same for any
    // length. A holder that changes its list while it is shared gets a new buffer and no longer
    // matches.
    return list_.constData() == list.constData() && list_.size() == list.size();
}

void GoodsPlaces::makeFor(const QList<GoodsListStruct>& list) {
    // Keeping this copy holds the buffer in use. Without it the memory could be freed and reused
    // for another list, and madeFor would accept a stale index.
    list_ = list;
    lastIds_ = {};
    lastGoods_ = {};
    firstPlaces_.clear();
    firstPlaces_.reserve(list.size());
    // From the end, so that of goods sharing an id the first stays.
    for (qsizetype i = list.size() - 1; i >= 0; --i) firstPlaces_.insert(list[i].id, i);
}

// Drops the index and the shared copy unless they belong to this list, so an old list's memory is
// not held on to.
void GoodsPlaces::keepOnly(const QList<GoodsListStruct>& list) {
    if (madeFor(list)) return;
    list_ = {};
    firstPlaces_ = {};
    lastIds_ = {};
    lastGoods_ = {};
}

// Fills realPrice in the caller's list and also returns that list. The offers are tried in the
// same order as in priceCalculator, but start from minPrice and take no add-ons into account.
QList<GoodsListStruct> GoodsUtils::goodsListPriceCalc(QList<GoodsListStruct>& list) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Read through as_const because the plain operator[] of a shared QList would copy it even
        // for a read.
        const GoodsListStruct& g = std::as_const(list)[i];
        double real = g.minPrice;
        // The level price is only the starting value; an offer that applies below replaces it.
        if (g.joinMemberLevelDiscount == 1 && g.memberLevelDiscount->open) real = g.memberLevelDiscount->discountPrice;
        auto rated = [&](double discount) {
            // The rate is rounded to two decimals before it is used: a discount of 8.5 gives 0.85,
            // and a minPrice of 20 becomes 17.
            return cartFixed2(Decimal::multi(cartFinite(g.minPrice), cartFixed2(Decimal::div(cartFinite(discount), 10))));
        };
        if (g.memberCardPrice->offered()) real = g.memberCardPrice->memberCardPrice;
        else if (g.balanceEquityPrice->offered()) real = g.balanceEquityPrice->balanceEquityPrice;
        else if (g.limitedTimeDiscount && g.limitedTimeDiscount->join) real = g.limitedTimeDiscount->discountPrice;
        else if (g.newcomerActivity->offered()) real = g.newcomerActivity->newcomerPrice;
        else if (g.friendsPrice->offered()) real = g.friendsPrice->friendsPrice;
        else if (g.memberBirthdayPrice->memberBirthdayPriceUsable) real = rated(g.memberBirthdayPrice->discount);
        else if (g.memberDayPrice->memberDayPriceUsable) real = rated(g.memberDayPrice->discount);
        else if (g.memberPrice->offered()) real = g.memberPrice->memberPrice;
        // Written only when it changes: a list priced before (the menu
        // cache's, priced where it was read) stays shared with its holder
        // instead of being copied whole.
        if (g.realPrice != real) list[i].realPrice = real;
    }
    return list;
}

// The surcharge of a spec over the cheapest one: with prices 10, 12 and 15, a price of 12 gives 2.
// The cheapest spec itself, or an empty list, gives nothing, so a result is always above 0.
std::optional<double> GoodsUtils::specMarkupPrice(const QList<double>& specPrices, double price) {
    if (specPrices.isEmpty()) return std::nullopt;
    const double lowest = *std::min_element(specPrices.begin(), specPrices.end());
    const double surcharge = Decimal::subt(cartFinite(price), cartFinite(lowest));
    if (surcharge > 0) return surcharge;
    return std::nullopt;
}

// True when the goods can be added without asking for a choice. An unset type counts as 0; type 1
// is always refused, and other non-zero types pass only when found by code.
bool GoodsUtils::canQuickAdd(const GoodsDetailModel& goods, bool foundByCode) {
    const qint64 type = goods.type.value_or(0);
    if (type == 1) return false;
    if (type != 0 && !foundByCode) return false;
    // A single spec leaves nothing to choose, so it does not stand in the way.
    if (goods.spec && goods.spec->size() > 1) return false;
    if (goods.attributeList && !goods.attributeList->isEmpty()) return false;
    if (goods.ingredientList && !goods.ingredientList->isEmpty()) return false;
    return true;
}

// Chooses in a fixed order: spec, then attributes, then add-ons, each checked against what is
// chosen before it. Changing the order would change which defaults survive a clash. It also writes
// into goods, marking selected values and filling in parents and rule keys; the lists in the
// result are taken after that.
GoodsOptions GoodsUtils::selectedOptInitCalculator(GoodsDetailModel& goods, double levelRate) {
    GoodsOptions out;
    out.hasSpec = goods.hasSpec;
    const QList<MutualRules>& rules = goods.mutualRules;
    const bool anySpec = goods.spec && !goods.spec->isEmpty();
    // Goods 12 with first spec 34 give "12_34"; without specs the key is "12_0".
    out.goodsKey = QString::number(goods.id) + u'_' +
                   QString::number(goods.hasSpec != 0 && anySpec ? goods.spec->first().specId : 0);

    // Stays in place when no spec is in stock, so the clash checks below always have a spec to
    // read.
    GoodsDetailSpecData chosenSpec = placeholderSpec();
    bool specChosen = false;
    int soldOut = 0;
    MutualRulesMap map;
    if (goods.spec) {
        for (GoodsDetailSpecData& s : *goods.spec) {
            QList<SelectMutualRules> keys;
            for (qsizetype i = 0; i < rules.size(); ++i)
                if (rules[i].mutualRulesOne.specIds.contains(s.specId))
                    keys.append({qint64(i), QStringLiteral("mutualRulesTwo")});
            s.mutualRulesKey = keys;
            // Stock 0 means sold out only for stockType 1. The rule keys are set before this skip,
            // so sold-out specs carry them too.
            if (s.stock == 0 && s.stockType == 1) {
                ++soldOut;
                continue;
            }
            if (!specChosen) {
                specChosen = true;
                s.selected = true;
                // Copied after the rule keys and the selected mark are set, so the copy carries
                // both.
                chosenSpec = s;
                putRule(map, u"spec_" + QString::number(s.specId), keys);
            }
        }
    }

    QList<GoodsExtraStruct> attrs;
    if (goods.attributeList) {
        for (GoodsExtraList& group : *goods.attributeList) {
            bool groupChosen = false;
            for (GoodsExtraStruct& v : group.values) {
                v.parentId = group.id;
                v.parentName = group.name;
                v.mutualRulesKey = valueRuleKeys(rules, OptionKind::attribute, v.id);
                // The add-on list is empty here because no add-on has been chosen yet; add-ons are
                // checked against the attributes later.
                if (v.selected == true && !conflicts(rules, OptionKind::attribute, v.id, chosenSpec, attrs, {})) {
                    groupChosen = true;
                    attrs.append(v);
                    putRule(map, u"attr_" + QString::number(v.id), *v.mutualRulesKey);
                }
            }
            if (groupChosen) continue;
            // The default gets its turn only after the whole group was searched, so a preselected
            // value further down still comes first. If the default clashes, the group is left
            // without a choice.
            for (GoodsExtraStruct& v : group.values) {
                if (v.id != group.defaultId || conflicts(rules, OptionKind::attribute, v.id, chosenSpec, attrs, {}))
                    continue;
                v.selected = true;
                attrs.append(v);
                putRule(map, u"attr_" + QString::number(v.id), *v.mutualRulesKey);
                break;
            }
        }
    }

    QList<GoodsExtraStruct> ingreds;
    if (goods.ingredientList) {
        for (GoodsExtraList& group : *goods.ingredientList) {
            bool groupChosen = false;
            for (GoodsExtraStruct& v : group.values) {
                v.parentId = group.id;
                v.parentName = group.name;
                v.mutualRulesKey = valueRuleKeys(rules, OptionKind::ingredient, v.id);
                bool take = false;
                // Earlier picks of ingreds are part of the check, so two preselected add-ons that
                // exclude each other are not both taken: the first in list order stays.
                if (v.selected == true && !conflicts(rules, OptionKind::ingredient, v.id, chosenSpec, attrs, ingreds)) {
                    take = true;
                    groupChosen = true;
                } else if (!groupChosen && group.required == 1 && v.id == group.defaultId &&
                           !conflicts(rules, OptionKind::ingredient, v.id, chosenSpec, attrs, ingreds)) {
                    take = true;
                    v.selected = true;
                }
                if (take) {
                    ingreds.append(v);
                    putRule(map, u"ingredient_" + QString::number(v.id), *v.mutualRulesKey);
                }
            }
            // The chosen values were copied into ingreds before this price is set, which is why
            // the copies are priced again after the loop.
            for (GoodsExtraStruct& v : group.values) v.realPrice = cartNum(DecimalMethod::multi, v.price, levelRate);
        }
    }
    // The chosen add-ons carry their member price too.
    for (GoodsExtraStruct& v : ingreds) v.realPrice = cartNum(DecimalMethod::multi, v.price, levelRate);

    out.isSoldOut = soldOut == (goods.spec ? goods.spec->size() : 0);
    out.spec = goods.spec.value_or(QList<GoodsDetailSpecData>{});
    out.attributeList = goods.attributeList.value_or(QList<GoodsExtraList>{});
    out.ingredientList = goods.ingredientList.value_or(QList<GoodsExtraList>{});
    out.selectedSpecs = chosenSpec;
    // Each unit gets its own copy of the defaults, so units can be changed apart from each other.
    // With fixedGoodsNum 3 the valid unit indexes are 0 to 2; unset means one unit.
    const qint64 units = goods.fixedGoodsNum.value_or(1);
    for (qint64 i = 0; i < units; ++i) {
        out.selectedAttrs.append(attrs);
        out.selectedIngreds.append(ingreds);
        out.selectMutualRulesArr.append(map);
    }
    out.defaultSelectedAttrs = attrs;
    out.defaultSelectedIngreds = ingreds;
    out.selectMutualRules = map;
    return out;
}

// For spec "Large", attribute "Hot" and two "Pearl", str is "Large/Hot/Pearl x2" and
// strWithoutSpec is "Hot/Pearl x2".
GoodsUtils::OptionTexts GoodsUtils::selectedOptStrCalculator(const GoodsDetailModel& goods, int unitIndex) {
    OptionTexts t;
    if (goods.selectedSpecs && goods.selectedSpecs->name) t.str = *goods.selectedSpecs->name;
    for (const GoodsExtraStruct& a : unitValues(goods.selectedAttrs, unitIndex)) {
        t.str += u'/' + a.name;
        t.strWithoutSpec += u'/' + a.name;
    }
    for (const GoodsExtraStruct& i : unitValues(goods.selectedIngreds, unitIndex)) {
        const QString piece = u'/' + i.name + u" x" + QString::number(i.number.value_or(1));
        t.str += piece;
        t.strWithoutSpec += piece;
    }
    // Each piece brings its own slash, so a text that does not begin with a spec name starts with
    // one too many.
    if (t.str.startsWith(u'/')) t.str.remove(0, 1);
    if (t.strWithoutSpec.startsWith(u'/')) t.strWithoutSpec.remove(0, 1);
    return t;
}

// Builds a key that is equal for equal choices. Store 3, goods 12, spec 0, attributes 9 and 4 and
// two of add-on 8 give "3:12:0---4/9---8-2". The two struct lists keep the order of choice; only
// the key is sorted.
UuidCalculatorRes GoodsUtils::uuidCalculator(const GoodsDetailModel& goods, qint64 storeId, int unitIndex) {
    UuidCalculatorRes out;
    out.specId = goods.selectedSpecs ? goods.selectedSpecs->specId : 0;
    QList<qint64> attrIds;
    for (const GoodsExtraStruct& a : unitValues(goods.selectedAttrs, unitIndex)) {
        out.attrStruct.append(GoodsCartExtra{a.id, a.parentId, a.name, 1, std::nullopt});
        attrIds.append(a.id);
    }
    // Without sorting, the same options picked in another order would give another uuid and would
    // not merge.
    std::sort(attrIds.begin(), attrIds.end());
    QStringList addOns;
    for (const GoodsExtraStruct& i : unitValues(goods.selectedIngreds, unitIndex)) {
        const qint64 n = i.number.value_or(1);
        out.ingredientStruct.append(GoodsCartExtra{i.id, i.parentId, i.name, n, i.price});
        addOns.append(QString::number(i.id) + u'-' + QString::number(n));
    }
    // Sorted as text, so "10-1" comes before "9-1"; the order only has to be the same each time.
    std::sort(addOns.begin(), addOns.end());
    QStringList attrTexts;
    for (qint64 id : attrIds) attrTexts.append(QString::number(id));
    out.uuid = QString::number(storeId) + u':' + QString::number(goods.id) + u':' + QString::number(out.specId) +
               u"---" + attrTexts.join(u'/') + u"---" + addOns.join(u'/');
    return out;
}

// Hashes the goods' uuid, its owner and the parts of a set meal with their numbers. A ready text
// in options replaces all of these, and only the salt is still added.
UuidMd5CalcRes GoodsUtils::uuidMd5Calculator(const QList<SetMealSelectedInfo>& fixedParts,
                                             const QList<SetMealSelectedInfo>& optionalParts,
                                             const std::optional<QString>& salt, qint64 storeId, qint64 userId,
                                             const QString& uuid, const Md5Options& options) {
    UuidMd5CalcRes out;
    out.randomSalt = salt.value_or(QString());
    if (options.uuidStrForMd5) {
        out.uuidStrForMd5 = *options.uuidStrForMd5;
    } else {
        QStringList list;
        const QString store = QString::number(storeId);
        // With a desk id above 0 the user id is left out, so the same choice at one desk gives the
        // same text whoever makes it.
        if (options.deskId && *options.deskId > 0) {
            list << u"store:" + store + u":desk:" + QString::number(*options.deskId) << uuid;
        } else {
            list << u"store:" + store + u":uid:" + QString::number(userId) << QStringLiteral("0") << store << uuid;
        }
        // Each part is written as its uuid, a star and its number, so two of a part and one of it
        // hash differently.
        for (const auto* parts : {&fixedParts, &optionalParts})
            for (const SetMealSelectedInfo& p : *parts) list << p.uuid + u'*' + QString::number(p.number);
        // Sorting the whole list makes the text independent of the order of the parts. The fixed
        // and optional parts are mixed by it.
        std::sort(list.begin(), list.end());
        out.uuidStrForMd5 = list.join(u'/');
    }
    // The salt goes only into the hash, so uuidStrForMd5 can be passed in again with another salt.
    out.md5 = md5Hex(out.uuidStrForMd5 + out.randomSalt);
    return out;
}

// Hashes the UTF-8 bytes and gives 32 lower-case hex digits.
QString GoodsUtils::md5Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString GoodsUtils::defaultGoodsThumb() {
    return KeloEnvConfig::defaultGoodsThumb();
}

}  // namespace kelo
