#pragma once
// The option rules the goods option dialogs and the sale state share: whether
// a store cashier discount may be used now, the records a set meal's chosen
// parts make, and which attribute and add-on groups of one unit still lack a
// choice.
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_detail_model.h"
#include "pages/checkstand/models/set_meal_models.h"
#include "utils/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelo {

// True when the discount may be used at `now` (its time window and weekly
// slots; a slot whose end is before its start runs past midnight).
bool checkDiscountTimeValid(const StoreCashierDiscountItem& discount,
                            const QDateTime& now = kelo::Clock::now());

// The records of a set meal's chosen parts: "settled" the fixed parts (each
// `fixedGoodsNum` items), "optional" the selected parts of group
// `optionalId` (each `addNum` items). Parts without options merge into one
// record per uuid. `goodsList` gives the parts back with their option texts.
struct SubGoodsSelection {
    qint64 addedCount = 0;
    QList<SetMealSelectedInfo> selectedList;
    QList<GoodsDetailModel> goodsList;
};

enum class SubGoodsMode { settled, optional };

SubGoodsSelection selectedSubGoodsLsGet(QList<GoodsDetailModel> goodsList, qint64 storeId, SubGoodsMode mode,
                                        double memberLevelRate, std::optional<qint64> optionalId = std::nullopt);

// One attribute or add-on group of a unit that lacks its choice.
struct OptionGap {
    enum class Kind { attribute, requiredIngredient, ingredientMin };
    Kind kind = Kind::attribute;
    qint64 groupId = 0;
    QString groupName;
    qint64 ingredientMin = 0;
    // "attr_<id>" or "ingredient_<id>", the dialogs' mark of the group.
    QString key() const;
};

// Every group of unit `unitIndex` that lacks its choice, attribute groups
// first, each in list order.
QList<OptionGap> goodsOptionGaps(const GoodsDetailModel& goods, int unitIndex);

// The marks of the failing groups of one unit, in list order.
struct GoodsOptionsValidationResult {
    QStringList invalidOptionKeys;
    bool isValid() const { return invalidOptionKeys.isEmpty(); }
    std::optional<QString> firstInvalidOptionKey() const {
        if (invalidOptionKeys.isEmpty()) return std::nullopt;
        return invalidOptionKeys.first();
    }
};

class GoodsOptionsValidator {
public:
    // The failing groups of one unit; no toast.
    static GoodsOptionsValidationResult validate(const GoodsDetailModel& goods, int unitIndex);
};

}  // namespace kelo
