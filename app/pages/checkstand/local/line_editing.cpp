// Opening a bag line again in the add-goods dialog: its choices are read
// back from its uuid, counts, set-meal part lines and item-discount entry.
#include "pages/checkstand/local/check_stand_notifier.h"

#include "pages/checkstand/local/kelo_menu_database.h"
#include "utils/preference_store.h"

namespace kelo {

namespace {

// The whole text has to parse as a number, so an empty piece such as the count in "8-" becomes an
// error and never a silent 0. `what` only names the piece in the message.
Result<qint64> wholeNumber(QStringView text, const char* what) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok) return Error::argument(QStringLiteral("the line's %1 \"%2\" is not a whole number").arg(QLatin1String(what), text));
    return v;
}

// A copy of an option value as a unit's choice carries it.
GoodsExtraStruct unitChoice(const GoodsExtraStruct& v) {
    // `mutualRulesKey` is not among the copied fields; callers hand it to `putKey` from the option
    // value itself.
    GoodsExtraStruct c;
    c.id = v.id;
    c.name = v.name;
    c.price = v.price;
    c.stock = v.stock;
    c.stockType = v.stockType;
    c.recommend = v.recommend;
    c.realPrice = v.realPrice;
    c.selected = v.selected;
    c.number = v.number;
    c.parentId = v.parentId;
    return c;
}

// Adds nothing when the option has no rules, so each entry in the map carries at least one. It
// appends without looking for an equal key.
void putKey(MutualRulesMap& map, const QString& key, const std::optional<QList<SelectMutualRules>>& keys) {
    if (!keys || keys->isEmpty()) return;
    map.emplace_back(key, *keys);
}

// The three pieces of a line uuid, still as text. In "9:4:31---5/6---8-2" the head is "9:4:31",
// whose third field is the spec id, the attribute ids are 5 and 6, and add-on 8 is taken twice.
struct UuidPieces {
    QString head;
    QString attrs;
    QString addOns;
};

Result<UuidPieces> splitUuid(const QString& uuid) {
    // `split` keeps empty pieces, so "9:4:31------" still gives three parts, with no attributes
    // and no add-ons. The size test therefore rejects only a wrong number of separators.
    const QStringList parts = uuid.split(QStringLiteral("---"));
    if (parts.size() != 3) return Error::argument(u"the line's uuid \"" + uuid + u"\" has not two \"---\"");
    return UuidPieces{parts[0], parts[1], parts[2]};
}

// One part of a set meal as the line's selection records it: `title` and
// `number` name it ("<title><options> x <number>").
SetMealSelectedInfo partSelection(const GoodsDetailModel& part, const GoodsUtils::OptionTexts& texts, qint64 storeId,
                                  double rate, const QString& title, qint64 number) {
    const UuidCalculatorRes ids = GoodsUtils::uuidCalculator(part, storeId, 0);
    const GoodsCalcPrice price = GoodsUtils::priceCalculator(part, PriceKind::setmeal, 0, rate);
    SetMealSelectedInfo info;
    info.attrStruct = ids.attrStruct;
    info.ingredientStruct = ids.ingredientStruct;
    info.specId = ids.specId;
    info.uuid = ids.uuid;
    info.channel = 0;
    info.goodsId = part.id;
    info.goodsKey = part.goodsKey.value_or(QString());
    info.goodsName = part.name;
    info.originPrice = price.originPrice;
    info.price = price.price;
    info.isSoldOut = part.isSoldOut;
    info.customed = true;
    // With title "Tea", no option text and number 2 this reads "Tea x 2". The caller chooses the
    // title, so `name` can differ from `goodsName`, which is the part's own name.
    info.name = title + texts.str + u" x " + QString::number(number);
    info.number = number;
    QString mealName = part.name;
    // The spec name is added only when a spec id was worked out and the part holds a selected
    // spec: "Tea" with spec "Large" becomes "Tea-Large".
    if (ids.specId > 0 && part.selectedSpecs) mealName += u'-' + part.selectedSpecs->name.value_or(QString());
    info.setmealName = mealName;
    return info;
}

}  // namespace

const GoodsCartStruct& CheckStandNotifier::pureCartGoods() {
    // Built once, on the first call, and then shared: callers get a const reference that stays
    // valid between calls and must copy it to change anything.
    static const GoodsCartStruct pure = [] {
        GoodsCartStruct l;
        l.weightUnit = 3;
        return l;
    }();
    return pure;
}

// Turns each uuid into one unit of `goods`, in list order. The first pass only parses, the second
// writes the choices. The `selected` flags and `selectedSpecs` hold a single state, so with
// several uuids they are rewritten per unit, while the per-unit lists keep every unit's choices.
// An empty uuid list succeeds and changes nothing.
Result<void> CheckStandNotifier::cartGoodsUuidMatch(GoodsDetailModel& goods, const QStringList& uuids, double levelRate) {
    // Every uuid is read before the goods changes, so a bad one leaves it alone.
    struct Unit {
        qint64 specId = 0;
        QList<qint64> attrIds;
        QList<std::pair<qint64, qint64>> addOns;  // id, count
        bool hasAttrs = false;
        bool hasAddOns = false;
    };
    QList<Unit> units;
    for (const QString& uuid : uuids) {
        auto pieces = splitUuid(uuid);
        if (!pieces) return pieces.error();
        Unit u;
        // The head is looked at only for goods with specs; for others `specId` stays 0 and the
        // second pass does not read it.
        if (goods.hasSpec == 1) {
            const QStringList head = pieces->head.split(u':');
            if (head.size() < 3) return Error::argument(u"the line's uuid \"" + uuid + u"\" names no spec");
            auto spec = wholeNumber(head[2], "spec id");
            if (!spec) return spec.error();
            u.specId = *spec;
        }
        // An empty piece has to be told apart here, because splitting an empty text gives one
        // empty entry, which `wholeNumber` would refuse.
        u.hasAttrs = !pieces->attrs.isEmpty();
        if (u.hasAttrs)
            for (const QString& id : pieces->attrs.split(u'/')) {
                auto v = wholeNumber(id, "attribute id");
                if (!v) return v.error();
                u.attrIds.append(*v);
            }
        u.hasAddOns = !pieces->addOns.isEmpty();
        if (u.hasAddOns)
            for (const QString& text : pieces->addOns.split(u'/')) {
                // "8-2" means add-on 8 with count 2, and a bare "8" means count 1. The cut is at
                // the first dash.
                const qsizetype dash = text.indexOf(u'-');
                auto id = wholeNumber(dash < 0 ? QStringView(text) : QStringView(text).left(dash), "add-on id");
                if (!id) return id.error();
                qint64 count = 1;
                if (dash >= 0) {
                    auto n = wholeNumber(QStringView(text).mid(dash + 1), "add-on count");
                    if (!n) return n.error();
                    count = *n;
                }
                u.addOns.append({*id, count});
            }
        units.append(u);
    }

    for (qsizetype at = 0; at < units.size(); ++at) {
        const Unit& u = units[at];
        MutualRulesMap map;
        // Runs for each unit before that unit's choices are written, so the flags set from the
        // uuid below come after anything it does.
        GoodsUtils::selectedOptInitCalculator(goods, levelRate);
        if (goods.hasSpec == 1 && goods.spec) {
            for (GoodsDetailSpecData& s : *goods.spec) {
                s.selected = s.specId == u.specId;
                if (s.specId == u.specId) {
                    // Copied after `s.selected` is set, so the copy is marked selected too.
                    goods.selectedSpecs = s;
                    putKey(map, u"spec_" + QString::number(s.specId), s.mutualRulesKey);
                }
            }
        }
        QList<GoodsExtraStruct> attrs, addOns;
        if (u.hasAttrs && goods.attributeList)
            for (GoodsExtraList& group : *goods.attributeList)
                for (GoodsExtraStruct& v : group.values) {
                    // Written for each value, not just the chosen ones, so a choice from the
                    // previous unit is cleared when this uuid lists other attributes.
                    v.selected = u.attrIds.contains(v.id);
                    if (*v.selected) {
                        attrs.append(unitChoice(v));
                        putKey(map, u"attr_" + QString::number(v.id), v.mutualRulesKey);
                    }
                }
        if (u.hasAddOns && goods.ingredientList)
            for (GoodsExtraList& group : *goods.ingredientList)
                for (GoodsExtraStruct& v : group.values) {
                    const auto hit = std::find_if(u.addOns.cbegin(), u.addOns.cend(),
                                                  [&](const auto& p) { return p.first == v.id; });
                    v.selected = hit != u.addOns.cend();
                    if (hit != u.addOns.cend()) {
                        // The count must be set before `unitChoice` copies the value, or the
                        // unit's add-on would carry the old number.
                        v.number = hit->second;
                        addOns.append(unitChoice(v));
                        putKey(map, u"ingredient_" + QString::number(v.id), v.mutualRulesKey);
                    }
                }
        // The first unit replaces whatever choices the goods held, and later ones append. Uuids
        // with attributes 5 and then 6 give `selectedAttrs` {{5}, {6}}. A unit without attributes
        // or add-ons still adds an empty list, which keeps its place in the order.
        if (at == 0 || !goods.selectedAttrs) {
            goods.selectedAttrs = QList<QList<GoodsExtraStruct>>{attrs};
            goods.selectedIngreds = QList<QList<GoodsExtraStruct>>{addOns};
            goods.selectMutualRulesArr = QList<MutualRulesMap>{map};
        } else {
            goods.selectedAttrs->append(attrs);
            if (!goods.selectedIngreds) goods.selectedIngreds = QList<QList<GoodsExtraStruct>>{};
            goods.selectedIngreds->append(addOns);
            if (!goods.selectMutualRulesArr) goods.selectMutualRulesArr = QList<MutualRulesMap>{};
            goods.selectMutualRulesArr->append(map);
        }
    }
    return {};
}

Future<Result<void>> CheckStandNotifier::cartGoodsInfoMixinGoodsDetail(const GoodsCartStruct& line, qint64 index,
                                                                       bool isFromDeskOrderDiscount) {
    // Expects `goodsDetail` to already hold the detail of the line's goods. All matching works on
    // this copy and on local lists, so an early error return leaves the notifier's state as it
    // was. The returned future is ready in every case.
    GoodsDetailModel goods = goodsDetail;
    if (auto matched = cartGoodsUuidMatch(goods, {line.uuid}, memberDiscountRate); !matched)
        return Future<Result<void>>::ready(matched.error());

    QList<SetMealSelectedInfo> fixed, optional;
    QList<OptionalGroupStatus> statuses;
    QMap<qint64, QList<SetMealSelectedInfo>> groupSelections = optionalGroupSelections;
    if (goods.type == 1) {
        const PreferenceStore* prefs = menuDatabase ? menuDatabase->preferences() : nullptr;
        // Needed for the uuids of the part records, so only a set meal fails when it is absent.
        const std::optional<qint64> storeId = prefs ? prefs->getInt(QStringLiteral("KELO_STORE_ID")) : std::nullopt;
        if (!storeId)
            return Future<Result<void>>::ready(Error::argument(QStringLiteral("no saved store id to edit a set meal with")));
        const QList<GoodsCartStruct> partLines = line.subCartItem.value_or(QList<GoodsCartStruct>{});
        const double rate = memberDiscountRate;

        // One part: its units from the part lines, its record under its group.
        auto partStep = [&](GoodsDetailModel& part, const GoodsCombinationStruct* group, qint64* groupCount) -> Result<void> {
            // A part is matched by its first spec, with -1 standing for a part without specs,
            // which then matches only part lines whose `specId` is -1.
            const qint64 firstSpec = part.spec && !part.spec->isEmpty() ? part.spec->first().specId : -1;
            QList<const GoodsCartStruct*> mine;
            for (const GoodsCartStruct& p : partLines) {
                if (p.goodsId != part.id || p.specId != firstSpec) continue;
                // The same goods may be offered in several groups, so the goods id alone is not
                // enough: the part line must also name this group. An absent or zero `optionalId`
                // belongs to no group.
                if (group && !(p.optionalId.value_or(0) > 0 && p.optionalId == group->id)) continue;
                mine.append(&p);
            }
            // Not chosen in this line: the part is cleared, and it adds neither to the group's
            // count nor to the selections.
            if (mine.isEmpty()) {
                part.selected = false;
                part.addNum = 0;
                return {};
            }
            QStringList uuids;
            for (const GoodsCartStruct* p : mine) uuids << p->uuid;
            if (auto m = cartGoodsUuidMatch(part, uuids, rate); !m) return m.error();
            part.customed = true;
            part.selected = true;
            const bool firstHasAttrs = part.selectedAttrs && !part.selectedAttrs->isEmpty() && !part.selectedAttrs->first().isEmpty();
            // Units with attributes are counted by part lines, others by the line's number. For a
            // fixed part, three lines with attributes give 3, and one line without attributes and
            // number 3 also gives 3. In a group the number of lines decides: two or more are
            // counted, a single one supplies its own number.
            if (!group) part.addNum = firstHasAttrs ? qint64(mine.size()) : mine.first()->number;
            else part.addNum = mine.size() >= 2 ? qint64(mine.size()) : mine.first()->number;
            if (group && groupCount) *groupCount += *part.addNum;

            const GoodsUtils::OptionTexts texts = GoodsUtils::selectedOptStrCalculator(part, 0);
            SetMealSelectedInfo info =
                partSelection(part, texts, *storeId, rate, group ? group->name : part.name, *part.addNum);
            if (group) info.optionalId = group->id;
            // Optional parts are filed under their group's id, fixed parts under their own id, in
            // the same map.
            groupSelections[group ? group->id : part.id].append(info);
            return {};
        };

        if (goods.appOptionalGoods)
            for (GoodsCombinationStruct& group : *goods.appOptionalGoods) {
                qint64 count = 0;
                for (GoodsDetailModel& part : group.goodsInfo)
                    if (auto r = partStep(part, &group, &count); !r) return Future<Result<void>>::ready(r.error());
                // Rule 0 wants an exact count and rule 1 an inclusive range: with a minimum of 1
                // and a maximum of 3, counts 1 to 3 pass. Any other rule value leaves the group
                // unsatisfied. That is recorded in the status and does not stop the edit.
                const bool satisfied = (group.rule == 0 && count == group.rule0Num) ||
                                       (group.rule == 1 && group.rule1MinNum <= count && count <= group.rule1MaxNum);
                optional << groupSelections.value(group.id);
                statuses.append(OptionalGroupStatus{group.id, group.name, satisfied, count});
            }
        if (goods.fixedGoods) {
            for (GoodsDetailModel& part : *goods.fixedGoods)
                if (auto r = partStep(part, nullptr, nullptr); !r) return Future<Result<void>>::ready(r.error());
            // Runs after the parts are matched, since the option texts come from their restored
            // choices. Unlike `partStep`, it records every fixed part, even one without a part
            // line, and takes the number from `fixedGoodsNum` instead of `addNum`.
            for (GoodsDetailModel& part : *goods.fixedGoods) {
                const GoodsUtils::OptionTexts texts = GoodsUtils::selectedOptStrCalculator(part, 0);
                part.selectedOptionStr = texts.strWithoutSpec;
                SetMealSelectedInfo info =
                    partSelection(part, texts, *storeId, rate, part.name, part.fixedGoodsNum.value_or(0));
                // Zero marks a part outside any optional group, in line with the "greater than 0"
                // test in `partStep`.
                info.optionalId = 0;
                fixed.append(info);
            }
        }
    }

    // Every check has passed: the editing state takes the line.
    currentEditingCartGoods = line;
    currentEditingCartIndex = index;
    goods.waitCall = line.waitCall.value_or(0);
    // `goods` is moved from here, so everything below reads and writes `goodsDetail`.
    goodsDetail = std::move(goods);
    if (goodsDetail.type == 1) {
        optionalGoodsCart = optional;
        optionalGroupStatus = statuses;
        fixedGoodsCart = fixed;
        optionalGroupSelections = groupSelections;
    }
    const std::optional<AssistantCashierDiscountJoinGoods>& shown = line.goodsCashDiscountInfo;
    // Must give the same text as the key the discount entry was stored under. A line without a
    // discount uses its md5 plus a fixed ending: "ab12" gives "ab12__null".
    const QString key = shown ? KeloMenuDatabase::goodsDiscountKey(line.md5, shown->cashierDiscountId, shown->discountValue)
                              : line.md5 + QStringLiteral("__null");
    if (menuDatabase)
        for (const auto& [k, e] : menuDatabase->cashierDiscountJoinGoods)
            if (k == key) {
                goodsDetail.selectedDiscount = e.selectedDiscount;
                editingGoodsDiscount = e;
                break;
            }
    // For a desk order the discount is rebuilt from the line itself and replaces anything the
    // lookup above found. The fields the line's entry does not supply here get fixed values.
    if (isFromDeskOrderDiscount && shown) {
        StoreCashierDiscountItem d;
        d.color = shown->color.value_or(QString());
        d.discountRange = 1;
        d.discountType = shown->discountType;
        d.discountValue = shown->discountValue;
        d.id = shown->cashierDiscountId;
        d.name = shown->name.value_or(QString());
        d.reasonOpen = 0;
        d.saleTime = 0;
        goodsDetail.selectedDiscount = d;
        editingGoodsDiscount = *shown;
    }
    goodsCount = line.number;
    goodsWeight = line.weightValue;
    // Comes after the goods, discount, count and weight are in place, so the prices are worked out
    // for the reopened line; listeners are told last.
    handleSelectedPricesCalc();
    notifyListenersDebounced();
    return Future<Result<void>>::ready(Result<void>{});
}

}  // namespace kelo
