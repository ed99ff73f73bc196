#pragma once
// The rules of the option panel for one item of a goods: which specs show,
// choosing a spec, an attribute value or add-ons (tap and stepper), group and
// per-add-on limits, stock caps, mutual exclusion, and the check that every
// group has its choice with the message that names the first gap. The
// selection lives on the goods record, which the editor changes in place; the
// panel (GoodsOptionsWrapper) draws it and hands every change to its host.
//
//   GoodsOptionsEditor editor(goods, 0);
//   const OptionEdit e = editor.selectIngredient(value, group);
//   if (!e.toast.isEmpty()) toast(e.toast);
//   if (e.changed) host->handleGoodsDetailUpdate(goods);
#include "pages/checkstand/models/goods_detail_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelo {

// What one tap or stepper change did.
struct OptionEdit {
    bool changed = false;  // the selection changed: the host reprices
    QString toast;         // a refusal the cashier is told of
    QString clearedKey;    // the group whose missing mark goes
};

enum class OptionKind { spec, attribute, ingredient };

class GoodsOptionsEditor {
public:
    // `specId` non-zero: only that spec is shown (and chosen).
    GoodsOptionsEditor(GoodsDetailModel& goods, int index, qint64 specId = 0);

    // The specs to show; with a spec id the one shown is marked chosen.
    QList<GoodsDetailSpecData> currentSpecs();
    // The item's active exclusion references.
    QList<SelectMutualRules> activeReferences() const;
    // Blocked for the item by a chosen option's exclusion rule.
    bool isBlocked(OptionKind kind, qint64 id) const;

    OptionEdit selectSpec(const GoodsDetailSpecData& spec);
    OptionEdit selectAttribute(const GoodsExtraStruct& value, qint64 groupId);
    OptionEdit selectIngredient(const GoodsExtraStruct& value, const GoodsExtraList& group);
    OptionEdit changeIngredientCount(const QString& action, qint64 count, const GoodsExtraStruct& value,
                                     const GoodsExtraList& group);

    // The item's chosen attribute values or add-ons (empty when none).
    QList<GoodsExtraStruct> chosenAttributes() const;
    QList<GoodsExtraStruct> chosenIngredients() const;

    static QString attributeKey(qint64 id) { return QStringLiteral("attr_") + QString::number(id); }
    static QString ingredientKey(qint64 id) { return QStringLiteral("ingredient_") + QString::number(id); }
    // The number of items: the length of the attribute selection, else
    // `fixedGoodsNum`, else 1.
    static int itemCount(const GoodsDetailModel& goods);
    // The groups of the item lacking a choice, attribute groups first.
    static QStringList invalidOptionKeys(const GoodsDetailModel& goods, int index);
    // The first item with a gap, or none.
    static std::optional<int> firstInvalidGoodsOptionsIndex(const GoodsDetailModel& goods);
    // The message for the group of `key` of item `index`; empty when the key
    // names no group of the goods.
    static QString missingOptionToast(const GoodsDetailModel& goods, int index, const QString& key);

private:
    MutualRulesMap itemMap() const;
    void storeItemMap(const MutualRulesMap& map);
    QList<GoodsExtraStruct>& itemList(SharedOptional<QList<QList<GoodsExtraStruct>>>& lists);
    // Marks every add-on chosen (and, with counts, its count) from the item.
    void refreshIngredientsFromItem(bool withCounts);
    // Rebuilds the item's add-on list and exclusion keys from the marks.
    void rebuildItemIngredients(bool zeroCountsAsOne);

    GoodsDetailModel& goods_;
    int index_;
    qint64 specId_;
};

}  // namespace kelo
