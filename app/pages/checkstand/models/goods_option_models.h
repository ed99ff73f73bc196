#pragma once
// The option groups of a goods (attribute groups such as sweetness, add-on
// groups such as toppings), their values, and the mutual-exclusion rules
// between options with the keys the client records for them.
//
// Exclusion keys: a chosen option carries, per rule i of the goods'
// `mutualRules` that lists it, the key {i, side it excludes}. The goods keeps
// them in its exclusion map under "attr_<value id>", "ingredient_<value id>"
// or "spec_<spec id>" (GoodsDetailModel::selectMutualRules).
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// One exclusion key: the rule's position in `mutualRules` and the side
// ("mutualRulesOne" or "mutualRulesTwo") that the owning option excludes.
struct SelectMutualRules {
    qint64 index = 0;
    QString key;
    KELO_JSON_MODEL(SelectMutualRules)
};

// One side of an exclusion rule: value ids per kind of option.
struct GoodsAttributeMutualRules {
    QList<qint64> attributeIds;
    QList<qint64> ingredientIds;
    QList<qint64> specIds;
    KELO_JSON_MODEL(GoodsAttributeMutualRules)
};

// Choosing any option of one side makes every option of the other side
// unavailable, and the reverse.
struct MutualRules {
    GoodsAttributeMutualRules mutualRulesOne;
    GoodsAttributeMutualRules mutualRulesTwo;
    KELO_JSON_MODEL(MutualRules)
};

// One attribute value or add-on. The optional fields after `recommend` are
// the client's selection state.
struct GoodsExtraStruct {
    qint64 id = 0;
    QString name;
    double price = 0;  // per unit of the goods, per count of an add-on
    double stock = 0;
    qint64 stockType = 0;             // 1: stock is counted
    qint64 recommend = 0;             // 1: shown with the recommended icon
    std::optional<double> realPrice;  // price times the member rate
    std::optional<bool> selected;
    std::optional<qint64> number;    // "num": count of a counted add-on; none counts as 1
    std::optional<qint64> parentId;  // the group's id
    std::optional<QString> parentName;
    std::optional<QList<SelectMutualRules>> mutualRulesKey;

    // Counted stock that has run out: the value cannot be chosen.
    bool isSoldOut() const { return stockType == 1 && stock <= 0; }
    KELO_JSON_MODEL(GoodsExtraStruct)
};

// One option group; attribute and add-on groups share the record.
struct GoodsExtraList {
    qint64 defaultId = 0;
    qint64 id = 0;
    std::optional<qint64> ingredientMax;       // above 0: the most chosen at once (counts summed); 0: no limit
    std::optional<qint64> ingredientMin;       // least total to choose when not required; none means 0
    std::optional<qint64> everyIngredientMax;  // highest count of one value unless unlimited
    std::optional<bool> everyIngredientLimit;  // true: the count of each value is not limited
    QString name;
    std::optional<qint64> required;  // 1: one value must be chosen, single choice
    QList<GoodsExtraStruct> values;

    // Choosing a value adds 1 to its count instead of toggling it: a free
    // choice group (`required` 0) whose values may be taken more than once.
    bool isCounted() const {
        return required == 0 && (everyIngredientLimit == true || everyIngredientMax.value_or(0) > 1);
    }
    KELO_JSON_MODEL(GoodsExtraList)
};

}  // namespace kelo
