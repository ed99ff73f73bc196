/*
 * Applies a cashier's pick to one item of a goods record, which the editor holds by reference and
 * changes in place. A blocked option is refused; otherwise the edit writes the choice and the
 * item's exclusion map, which isBlocked() reads for the next pick. Add-on marks sit on one list
 * shared by all items, so an add-on edit loads them from the item, changes them and rebuilds the
 * item's own list from them, in that order. The static checks need no editor and read the goods
 * record alone.
 */
#include "pages/checkstand/menu/components/goods_add/goods_options_editor.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/goods_options.h"

#include <cmath>

namespace kelo {

namespace {

// Specs, attribute values and add-ons share one exclusion map per item, so the prefix keeps spec
// 10 ("spec_10") apart from attribute value 10 ("attr_10").
const QString kSpecKeyPrefix = QStringLiteral("spec_");

void mapRemove(MutualRulesMap& map, const QString& key) {
    std::erase_if(map, [&](const auto& entry) { return entry.first == key; });
}

// Overwrites the entry of a known key and appends a new one, so setting a key twice still leaves
// one entry.
void mapSet(MutualRulesMap& map, const QString& key, const QList<SelectMutualRules>& refs) {
    for (auto& entry : map)
        if (entry.first == key) {
            entry.second = refs;
            return;
        }
    map.emplace_back(key, refs);
}

// The side of the rule that a reference names, which is the side whose ids become blocked. Any
// other key gives null, and isBlocked() then skips the reference.
const GoodsAttributeMutualRules* ruleSide(const MutualRules& rule, const QString& key) {
    if (key == u"mutualRulesOne") return &rule.mutualRulesOne;
    if (key == u"mutualRulesTwo") return &rule.mutualRulesTwo;
    return nullptr;
}

const GoodsExtraStruct* entryWithId(const QList<GoodsExtraStruct>& list, qint64 id) {
    for (const GoodsExtraStruct& e : list)
        if (e.id == id) return &e;
    return nullptr;
}

// Stock limits the count only for stockType 1, cut to whole pieces: a stock of 2.7 allows 2. No
// value means no cap, which differs from a cap of 0.
std::optional<qint64> stockCap(const GoodsExtraStruct& v) {
    if (v.stockType != 1) return std::nullopt;
    return qint64(std::trunc(v.stock));
}

// Points into the goods' own list, so that marks set through the pointer stay on the record. Don't
// keep it past a change of that list.
GoodsExtraList* groupIn(SharedOptional<QList<GoodsExtraList>>& groups, qint64 id) {
    if (!groups) return nullptr;
    for (GoodsExtraList& g : *groups)
        if (g.id == id) return &g;
    return nullptr;
}

}  // namespace

// The goods must outlive the editor, which keeps a reference. A negative index counts as the first
// item.
GoodsOptionsEditor::GoodsOptionsEditor(GoodsDetailModel& goods, int index, qint64 specId)
    : goods_(goods), index_(std::max(0, index)), specId_(specId) {}

// At least 1 in every case: two attribute lists give 2 whatever fixedGoodsNum says, no lists with
// fixedGoodsNum 3 give 3, and neither gives 1.
int GoodsOptionsEditor::itemCount(const GoodsDetailModel& goods) {
    if (goods.selectedAttrs && !goods.selectedAttrs->isEmpty()) return int(goods.selectedAttrs->size());
    if (goods.fixedGoodsNum && *goods.fixedGoodsNum > 0) return int(*goods.fixedGoodsNum);
    return 1;
}

QList<GoodsDetailSpecData> GoodsOptionsEditor::currentSpecs() {
    if (!goods_.spec) return {};
    if (specId_ == 0) return *goods_.spec;
    QList<GoodsDetailSpecData> shown;
    for (GoodsDetailSpecData& s : *goods_.spec)
        if (s.specId == specId_) {
            // The mark goes on the record before the copy is taken, so both carry it. This write
            // is why the method can't be const.
            if (shown.isEmpty()) s.selected = true;
            shown << s;
        }
    return shown;
}

// Gives a copy, empty when the item has no map yet. Changes count once storeItemMap() puts the
// copy back.
MutualRulesMap GoodsOptionsEditor::itemMap() const {
    if (!goods_.selectMutualRulesArr || index_ >= goods_.selectMutualRulesArr->size()) return {};
    return goods_.selectMutualRulesArr->at(index_);
}

// Pads with empty maps up to the item: storing for index 2 in an empty list leaves three maps, the
// first two empty.
void GoodsOptionsEditor::storeItemMap(const MutualRulesMap& map) {
    if (!goods_.selectMutualRulesArr) goods_.selectMutualRulesArr = QList<MutualRulesMap>{};
    while (goods_.selectMutualRulesArr->size() <= index_) goods_.selectMutualRulesArr->push_back({});
    (*goods_.selectMutualRulesArr)[index_] = map;
}

// Creates and pads the list as needed, so the reference is valid even for an item without choices.
// Don't hold it while the outer list may grow.
QList<GoodsExtraStruct>& GoodsOptionsEditor::itemList(SharedOptional<QList<QList<GoodsExtraStruct>>>& lists) {
    if (!lists) lists = QList<QList<GoodsExtraStruct>>{};
    while (lists->size() <= index_) lists->push_back({});
    return (*lists)[index_];
}

QList<GoodsExtraStruct> GoodsOptionsEditor::chosenAttributes() const {
    if (!goods_.selectedAttrs || index_ >= goods_.selectedAttrs->size()) return {};
    return goods_.selectedAttrs->at(index_);
}

QList<GoodsExtraStruct> GoodsOptionsEditor::chosenIngredients() const {
    if (!goods_.selectedIngreds || index_ >= goods_.selectedIngreds->size()) return {};
    return goods_.selectedIngreds->at(index_);
}

QList<SelectMutualRules> GoodsOptionsEditor::activeReferences() const {
    QList<SelectMutualRules> refs;
    for (const auto& [key, list] : itemMap()) refs << list;
    return refs;
}

// Checks the option against the references of all chosen options. For example, a reference with
// index 0 and key "mutualRulesTwo" blocks attribute 7 when the second side of rule 0 lists 7 among
// its attributeIds. References to a rule outside the list are passed over.
bool GoodsOptionsEditor::isBlocked(OptionKind kind, qint64 id) const {
    for (const SelectMutualRules& ref : activeReferences()) {
        if (ref.index < 0 || ref.index >= goods_.mutualRules.size()) continue;
        const GoodsAttributeMutualRules* side = ruleSide(goods_.mutualRules.at(ref.index), ref.key);
        if (!side) continue;
        const QList<qint64>& ids = kind == OptionKind::spec        ? side->specIds
                                   : kind == OptionKind::attribute ? side->attributeIds
                                                                   : side->ingredientIds;
        if (ids.contains(id)) return true;
    }
    return false;
}

// Choosing is no toggle: tapping the chosen spec again leaves it chosen. The loop clears the mark
// and the exclusion key of each shown spec before setting those of the chosen one, so the old
// spec's blocks end with it.
OptionEdit GoodsOptionsEditor::selectSpec(const GoodsDetailSpecData& spec) {
    if (spec.isSoldOut() || isBlocked(OptionKind::spec, spec.specId) || !goods_.spec) return {};
    MutualRulesMap map = itemMap();
    for (GoodsDetailSpecData& s : *goods_.spec) {
        // With a fixed spec the other specs keep their marks and keys.
        if (specId_ != 0 && s.specId != specId_) continue;
        s.selected = false;
        const QString key = kSpecKeyPrefix + QString::number(s.specId);
        mapRemove(map, key);
        if (s.specId != spec.specId) continue;
        s.selected = true;
        // Taken after the mark is set, so the copy in selectedSpecs is marked as well.
        goods_.selectedSpecs = s;
        if (s.mutualRulesKey && !s.mutualRulesKey->isEmpty()) mapSet(map, key, *s.mutualRulesKey);
    }
    storeItemMap(map);
    return {.changed = true};
}

// One value per group: the group's earlier value leaves the item before the new one is added.
// `value` must not refer into the item's own list, because that list is changed before `value` is
// copied.
OptionEdit GoodsOptionsEditor::selectAttribute(const GoodsExtraStruct& value, qint64 groupId) {
    if (isBlocked(OptionKind::attribute, value.id)) return {};
    QList<GoodsExtraStruct>& chosen = itemList(goods_.selectedAttrs);
    chosen.removeIf([&](const GoodsExtraStruct& e) { return e.parentId == groupId; });
    GoodsExtraStruct picked = value;
    picked.selected = true;
    // The group id stored here is what the removal above matches at the next pick.
    picked.parentId = groupId;
    chosen << picked;
    MutualRulesMap map = itemMap();
    if (const GoodsExtraList* group = groupIn(goods_.attributeList, groupId))
        for (const GoodsExtraStruct& v : group->values) {
            if (!v.mutualRulesKey || v.mutualRulesKey->isEmpty()) continue;
            // The references of the picked value come first, those of the group's copy stand in
            // when it has none. The other values of the group lose their keys, so their blocks
            // end.
            if (v.id == value.id) mapSet(map, attributeKey(v.id), value.mutualRulesKey.value_or(*v.mutualRulesKey));
            else mapRemove(map, attributeKey(v.id));
        }
    storeItemMap(map);
    // Map entries are keyed by value id but a missing mark by group id; both use the "attr_" form,
    // in separate collections.
    return {.changed = true, .clearedKey = attributeKey(groupId)};
}

// Without this step the marks left by an edit of another item would be taken for this item's
// choices. The number of an add-on that isn't chosen stays as it was, which does no harm since
// counts are read from marked add-ons.
void GoodsOptionsEditor::refreshIngredientsFromItem(bool withCounts) {
    if (!goods_.ingredientList) return;
    const QList<GoodsExtraStruct> chosen = chosenIngredients();
    for (GoodsExtraList& g : *goods_.ingredientList)
        for (GoodsExtraStruct& v : g.values) {
            const GoodsExtraStruct* entry = entryWithId(chosen, v.id);
            v.selected = entry != nullptr;
            if (withCounts && entry) v.number = entry->number;
        }
}

void GoodsOptionsEditor::rebuildItemIngredients(bool zeroCountsAsOne) {
    MutualRulesMap map = itemMap();
    QList<GoodsExtraStruct> rebuilt;
    for (const GoodsExtraList& g : goods_.ingredientList.value_or(QList<GoodsExtraList>{}))
        for (const GoodsExtraStruct& v : g.values) {
            const QString key = ingredientKey(v.id);
            // Dropped for every add-on and set again below for marked ones, so an add-on just
            // removed stops blocking others.
            mapRemove(map, key);
            if (v.selected != true) continue;
            GoodsExtraStruct copy;
            copy.id = v.id;
            copy.name = v.name;
            copy.price = v.price;
            copy.stock = v.stock;
            copy.stockType = v.stockType;
            copy.recommend = v.recommend;
            copy.realPrice = v.realPrice;
            copy.selected = true;
            const qint64 n = v.number.value_or(0);
            // After a tap a chosen add-on without a count stands for one piece; after a stepper
            // change the count is kept as it is.
            copy.number = zeroCountsAsOne && n == 0 ? 1 : n;
            copy.parentId = g.id;
            rebuilt << copy;
            if (v.mutualRulesKey && !v.mutualRulesKey->isEmpty()) mapSet(map, key, *v.mutualRulesKey);
        }
    storeItemMap(map);
    itemList(goods_.selectedIngreds) = rebuilt;
}

OptionEdit GoodsOptionsEditor::selectIngredient(const GoodsExtraStruct& value, const GoodsExtraList& group) {
    // `value.number` must hold the item's present count: with 2 chosen, a tap asks for 3.
    if (group.isCounted()) return changeIngredientCount(QStringLiteral("add"), value.number.value_or(0) + 1, value, group);
    if (value.isSoldOut() || isBlocked(OptionKind::ingredient, value.id)) return {};
    refreshIngredientsFromItem(false);
    GoodsExtraList* g = groupIn(goods_.ingredientList, group.id);
    if (!g) return {};
    // A required group works like radio buttons: the tapped add-on replaces the others, and
    // tapping it again doesn't clear it.
    if (g->required == 1) {
        for (GoodsExtraStruct& v : g->values) v.selected = v.id == value.id;
    } else {
        const qint64 chosen = std::count_if(g->values.cbegin(), g->values.cend(),
                                            [](const GoodsExtraStruct& v) { return v.selected == true; });
        for (GoodsExtraStruct& v : g->values) {
            if (v.id != value.id) continue;
            const qint64 max = g->ingredientMax.value_or(0);
            // A maximum of 0 means no limit. With a maximum of 2 and two chosen, a third is
            // refused, but a tap on a chosen one still takes it off.
            if (max > 0 && chosen >= max && v.selected != true)
                return {.toast = t().checkstand.goodsOptions.ingredientMax(g->name, max)};
            v.selected = v.selected != true;
        }
    }
    rebuildItemIngredients(true);
    return {.changed = true, .clearedKey = ingredientKey(group.id)};
}

OptionEdit GoodsOptionsEditor::changeIngredientCount(const QString& action, qint64 count, const GoodsExtraStruct& value,
                                                     const GoodsExtraList& group) {
    if (value.isSoldOut() || isBlocked(OptionKind::ingredient, value.id)) return {};
    const bool adding = action == u"add";
    const GoodsExtraStruct* entry = entryWithId(chosenIngredients(), value.id);
    const qint64 current = entry ? entry->number.value_or(0) : 0;
    const std::optional<qint64> cap = stockCap(value);
    // Refused without a toast: at stock 3.8 the cap is 3, and a fourth piece changes nothing.
    if (adding && cap && current >= *cap) return {};
    // The maximum per add-on applies when everyIngredientLimit is false, the reverse of what the
    // name suggests.
    if (adding && group.everyIngredientLimit == false && current >= group.everyIngredientMax.value_or(0))
        return {.toast = t().checkstand.goodsOptions.ingredientMax(value.name, group.everyIngredientMax.value_or(0))};
    refreshIngredientsFromItem(true);
    GoodsExtraList* g = groupIn(goods_.ingredientList, group.id);
    if (!g) return {};
    // The group's limit counts pieces, not add-ons: 2 of one and 1 of another make 3, so a maximum
    // of 3 refuses the next "add". Lowering a count is not held back by it.
    qint64 total = 0;
    for (const GoodsExtraStruct& v : g->values)
        if (v.selected == true) total += v.number.value_or(0) == 0 ? 1 : *v.number;
    const qint64 max = g->ingredientMax.value_or(0);
    if (max > 0 && total >= max && adding) return {.toast = t().checkstand.goodsOptions.ingredientMax(g->name, max)};
    // Below zero becomes 0 and above the stock becomes the cap: with a cap of 3, a count of 5 ends
    // as 3.
    qint64 next = std::max<qint64>(0, count);
    if (cap) next = std::min(next, *cap);
    for (GoodsExtraStruct& v : g->values)
        if (v.id == value.id) {
            v.number = next;
            // Reaching 0 unmarks the add-on, so the rebuild drops it from the item together with
            // its blocks.
            v.selected = next > 0;
        }
    rebuildItemIngredients(false);
    return {.changed = true, .clearedKey = ingredientKey(group.id)};
}

QStringList GoodsOptionsEditor::invalidOptionKeys(const GoodsDetailModel& goods, int index) {
    return GoodsOptionsValidator::validate(goods, index).invalidOptionKeys;
}

// Item 0 is checked even when nothing has been chosen yet, since itemCount() is never below 1.
std::optional<int> GoodsOptionsEditor::firstInvalidGoodsOptionsIndex(const GoodsDetailModel& goods) {
    const int items = itemCount(goods);
    for (int i = 0; i < items; ++i)
        if (!invalidOptionKeys(goods, i).isEmpty()) return i;
    return std::nullopt;
}

// The item's number is put before the group name when there are at least two items, counted from
// 1: index 1 is announced as item 2. A key without a gap gives an empty text.
QString GoodsOptionsEditor::missingOptionToast(const GoodsDetailModel& goods, int index, const QString& key) {
    for (const OptionGap& gap : goodsOptionGaps(goods, index)) {
        if (gap.key() != key) continue;
        const bool several = goods.selectedAttrs && goods.selectedAttrs->size() >= 2;
        const QString prefix = several ? t().checkstand.goodsAttrDialog.itemPrefix(index + 1) : QString();
        const QString target = prefix + u'"' + gap.groupName + u'"';
        const auto& f = t().checkstand.feedback;
        switch (gap.kind) {
            case OptionGap::Kind::attribute: return f.selectBeforeAdd(target);
            case OptionGap::Kind::requiredIngredient: return f.requiredIngredientBeforeAdd(target);
            case OptionGap::Kind::ingredientMin: return f.ingredientMinRequired(target, gap.ingredientMin);
        }
    }
    return {};
}

}  // namespace kelo
