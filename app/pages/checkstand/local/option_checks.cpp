// The checks that the goods being configured carry every choice they demand:
// attribute and add-on groups per unit, the options of each set-meal part,
// and the must-select categories before Pay Now. Also the bag as the local
// cart holds it.
#include "pages/checkstand/local/check_stand_notifier.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "router/navigator.h"

#include <QSet>

namespace kelo {

namespace {

// The choice must name this group as its parent and also be one of the values the group offers. A
// choice whose value is no longer in the group does not count.
bool hasValueOf(const GoodsExtraList& group, const QList<GoodsCartExtra>& chosen) {
    for (const GoodsCartExtra& c : chosen)
        if (c.parentId == group.id &&
            std::any_of(group.values.cbegin(), group.values.cend(), [&](const GoodsExtraStruct& v) { return v.id == c.id; }))
            return true;
    return false;
}

// A set-meal part's own attributes and add-ons against its goods.
bool partComplete(const GoodsDetailModel& goods, const SetMealSelectedInfo& part) {
    const QList<GoodsCartExtra> attrs = part.attrStruct.value_or(QList<GoodsCartExtra>{});
    const QList<GoodsCartExtra> ingreds = part.ingredientStruct.value_or(QList<GoodsCartExtra>{});
    // Attribute groups carry no required mark here: each one needs a choice, so a part without any
    // attributes fails as soon as its goods has a group.
    for (const GoodsExtraList& g : goods.attributeList.value_or(QList<GoodsExtraList>{}))
        if (!hasValueOf(g, attrs)) return false;
    for (const GoodsExtraList& g : goods.ingredientList.value_or(QList<GoodsExtraList>{})) {
        // A required group is content with one value and its minimum is not looked at. The other
        // groups are judged by their minimum alone.
        if (g.required == 1) {
            if (!hasValueOf(g, ingreds)) return false;
            continue;
        }
        // Adds up quantities, not different add-ons: with a minimum of 2, one add-on taken twice
        // is enough. A group without a minimum passes with 0.
        qint64 n = 0;
        for (const GoodsCartExtra& c : ingreds)
            if (c.parentId == g.id) n += c.number;
        if (n < g.ingredientMin.value_or(0)) return false;
    }
    return true;
}

// The same part may be in the meal several times; its bracketed name is listed once.
void addOnce(QStringList& names, const SetMealSelectedInfo& part) {
    const QString name = u'[' + part.setmealName.value_or(QString()) + u']';
    if (!names.contains(name)) names << name;
}

}  // namespace

void saleToast(const QString& text) {
    // An empty text shows nothing, and without a navigator the message is dropped, so callers need
    // no checks of their own.
    if (text.isEmpty()) return;
    if (auto* nav = Global::navigator()) nav->showToast(text);
}

QString CheckStandNotifier::runtimeListSeparator() {
    return LocaleSettings::instance().currentLocale() == AppLocale::zh ? QStringLiteral("、") : QStringLiteral(", ");
}

// Goes through the units one by one and stops at the first that lacks something, telling just its
// first gap, so the user is led through one message at a time. Goods without selectedAttrs have no
// units and pass.
bool CheckStandNotifier::checkRequiredIngredientsStatus(const GoodsDetailModel& goods) {
    const qsizetype units = goods.selectedAttrs ? goods.selectedAttrs->size() : 0;
    for (int i = 0; i < units; ++i) {
        const QList<OptionGap> gaps = goodsOptionGaps(goods, i);
        if (gaps.isEmpty()) continue;
        const OptionGap& gap = gaps.first();
        // The unit is named only when there are several; index 0 is shown as item 1.
        const QString prefix = units > 1 ? t().checkstand.goodsAttrDialog.itemPrefix(i + 1) : QString();
        const QString target = prefix + u'"' + gap.groupName + u'"';
        const auto& f = t().checkstand.feedback;
        switch (gap.kind) {
            case OptionGap::Kind::attribute: saleToast(f.selectBeforeAdd(target)); break;
            case OptionGap::Kind::requiredIngredient: saleToast(f.requiredIngredientBeforeAdd(target)); break;
            case OptionGap::Kind::ingredientMin: saleToast(f.ingredientMinRequired(target, gap.ingredientMin)); break;
        }
        return false;
    }
    return true;
}

// Returns up to two messages, one for the fixed and one for the optional parts, and shows none
// itself. An empty list means that no gap was found. A part whose goods is not in goodsDetail is
// passed over.
QStringList CheckStandNotifier::checkCustomGoodsRequiredStatus() const {
    QStringList fixedNames, optionalNames;
    for (const SetMealSelectedInfo& part : fixedGoodsCart)
        for (const GoodsDetailModel& g : goodsDetail.fixedGoods.value_or(QList<GoodsDetailModel>{}))
            if (g.id == part.goodsId && !partComplete(g, part)) {
                addOnce(fixedNames, part);
                break;
            }
    for (const SetMealSelectedInfo& part : optionalGoodsCart)
        for (const GoodsCombinationStruct& group : goodsDetail.appOptionalGoods.value_or(QList<GoodsCombinationStruct>{}))
            if (group.id == part.combineId)
                for (const GoodsDetailModel& g : group.goodsInfo)
                    if (g.id == part.goodsId && !partComplete(g, part)) addOnce(optionalNames, part);
    QStringList out;
    const QString sep = runtimeListSeparator();
    if (!fixedNames.isEmpty()) out << t().checkstand.feedback.customizeFixedSetMeal(fixedNames.join(sep));
    if (!optionalNames.isEmpty()) out << t().checkstand.feedback.customizeOptionalSetMeal(optionalNames.join(sep));
    return out;
}

bool CheckStandNotifier::mustSelectCheckForImmediateCash() {
    bool ok = false;
    if (goodsDetail.type == 1) {
        // A set meal is judged by its parts: the categories of all chosen parts are put together,
        // and each must-select category has to be among them. A part that the menu does not know
        // adds no category.
        QSet<qint64> covered;
        auto gather = [&](const QList<SetMealSelectedInfo>& parts) {
            for (const SetMealSelectedInfo& p : parts)
                if (const GoodsDetailModel* g =
                        menuDatabase ? menuDatabase->goodsDetail(KeloMenuDatabase::kTakeAwayChannel, p.goodsId) : nullptr)
                    for (qint64 id : g->categoryIds) covered.insert(id);
        };
        gather(fixedGoodsCart);
        gather(optionalGoodsCart);
        ok = std::all_of(mustSelectCateIds.cbegin(), mustSelectCateIds.cend(),
                         [&](qint64 id) { return covered.contains(id); });
    } else {
        // A single goods is sold alone here, so it can satisfy one must-select category at most;
        // with two or more the check fails.
        ok = mustSelectCateIds.isEmpty() || (mustSelectCateIds.size() == 1 && cateIds.contains(mustSelectCateIds.first()));
    }
    if (!ok) saleToast(t().checkstand.feedback.mustGoodsInstantCashier);
    return ok;
}

}  // namespace kelo
