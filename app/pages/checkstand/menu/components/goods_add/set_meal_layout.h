#pragma once
// The set-meal panel of the add-goods dialog: the fixed parts, then one group
// per optional group of the set meal, each a column of part tiles with its
// rule. Every change of a group goes into the sale state's set-meal records,
// which reprices the set meal; before adding, validateRequiredSelection()
// checks every group's rule, then every chosen part's options, and leads the
// cashier to the first gap.
#include "pages/checkstand/models/goods_detail_model.h"
#include "pages/checkstand/models/set_meal_models.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace kelo {

class CheckStandNotifier;
class ProviderScope;
class SetMealGroupView;

// What the panel keeps: the sale state (read once at start), the optional
// groups in order, and each group's last reported rule result.
struct SetMealLayoutState {
    QPointer<CheckStandNotifier> csNotifier;
    QList<GoodsCombinationStruct> groups;
    QMap<qint64, bool> statuses;
};

class SetMealLayout : public QWidget {
    Q_OBJECT
public:
    SetMealLayout(ProviderScope* scope, const QList<GoodsDetailModel>& fixedGoods,
                  const QList<GoodsCombinationStruct>& optionalGroups, bool editing, QWidget* parent = nullptr);
    ~SetMealLayout() override;

    // Every group's rule, then the fixed parts' options, then the optional
    // parts' options; the first gap alone is shown.
    bool validateRequiredSelection();

    // The fixed parts' group (null without fixed parts) and the optional groups in order.
    SetMealGroupView* fixedGroup() const { return fixed_; }
    const QList<SetMealGroupView*>& optionalGroups() const { return optional_; }

    // A group's new records (kind "settled" or "optional").
    void handleSetMealSelectChange(bool optional, qint64 groupId, const QList<SetMealSelectedInfo>& records,
                                   bool matchedRule);

private:
    QPointer<ProviderScope> scope_;
    SetMealLayoutState state_;
    SetMealGroupView* fixed_ = nullptr;
    QList<SetMealGroupView*> optional_;
};

// One group: the fixed parts, or one optional group.
class SetMealGroupView : public QWidget {
    Q_OBJECT
public:
    // `group` absent: the fixed parts.
    SetMealGroupView(ProviderScope* scope, const QList<GoodsDetailModel>& parts,
                     const std::optional<GoodsCombinationStruct>& group, QWidget* parent = nullptr);

    QString title() const;
    bool isFixed() const { return !group_; }
    qint64 maximum() const;
    const QList<GoodsDetailModel>& goodsList() const { return goodsList_; }
    bool hintShown() const { return hint_; }
    QWidget* tile(qint64 index) const;
    class GoodsOptionsWrapper* inlineOptions() const { return inline_; }

    void handleGoodsChoose(const QString& goodsKey);
    void handleGoodsNumChange(const QString& goodsKey, const QString& action);
    void handleOptionSelectChange(const GoodsDetailModel& changed);
    void handleSelectedGoodsInfoCollect();
    bool validateGroupRule();
    bool validateGoodsOptions();
    bool matchesOptionalGoodsRule() const;
    // The first chosen part with an item lacking options, as its index.
    std::optional<qsizetype> firstSelectedGoodsWithMissingOptions() const;

    // Where the part options dialog opens; tests may watch it.
    std::function<void(const GoodsDetailModel& part, bool validateOnOpen)> openOptions;

signals:
    void recordsChanged(bool optional, qint64 groupId, const QList<kelo::SetMealSelectedInfo>& records, bool matched);

private:
    // Brings the title, the part tiles and the inline options up to the
    // parts in place: a press, a stepper tap or a scroll spanning it stays.
    void refresh();
    void openGoodsOptionsDialog(const GoodsDetailModel& part, bool validateOnOpen);
    void scrollToSection();
    GoodsDetailModel* partWithKey(const QString& goodsKey);

    QPointer<ProviderScope> scope_;
    QPointer<CheckStandNotifier> sale_;
    std::optional<GoodsCombinationStruct> group_;
    QList<GoodsDetailModel> goodsList_;
    qint64 chosenCount_ = 0;
    bool hint_ = false;
    bool dialogOpen_ = false;
    QString currentKey_;
    qint64 storeId_ = 0;
    double ratio_ = 1;
    QLabel* title_ = nullptr;
    QLabel* hintLabel_ = nullptr;
    class KeloKeyedChildren* tiles_ = nullptr;
    class KeloKeyedChildren* inlineOptions_ = nullptr;
    class GoodsOptionsWrapper* inline_ = nullptr;
};

// Whether the chosen parts of a group meet its rule.
bool isOptionalGoodsRuleMatched(const GoodsCombinationStruct& group, const QList<GoodsDetailModel>& goodsList);

}  // namespace kelo
