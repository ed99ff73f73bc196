#pragma once
// The two set-meal sections: the fixed items (goods with their spec, price
// and quantity, at most 30, picked through the goods-with-specs picker) and
// the optional product groups (at most 10, shown with their rule, note and
// goods; each group's detail fetched once). Both edit the record in place.
#include "pages/goods/store_goods/apis/store_goods_catalogue_models.h"
#include "pages/goods/store_goods/apis/store_goods_models.h"

#include "utils/seam.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class StoreGoodsCardColumn;
class StoreGoodsEditorNotifier;

// The goods library's add-product-group dialog, which the optional groups
// section opens with the attached ids, whether groups may be created, and
// what to do with the groups chosen or created.
struct StoreGoodsComboHooks {
    Seam<void(QWidget* from, const QList<qint64>& attached, bool canCreate,
              std::function<void(const QList<store_goods::GoodsCombinationListItem>&)> onSelected),
         "StoreGoodsComboHooks.combinationAdd", "pages/goods/store_goods/editor">
        combinationAdd;
};
StoreGoodsComboHooks& storeGoodsComboHooks();

class StoreGoodsFixedGoodsEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxItems = 30;
    explicit StoreGoodsFixedGoodsEditor(StoreGoodsEditorNotifier* editor, QWidget* parent = nullptr);
    // Shows the record: the row of every goods and spec that stays is kept.
    void refresh();

    // The record's fixed items without empty entries, stored back.
    QList<store_goods::GoodsDetailFixedGoods> fixedGoodsList();
    // The picker's rows as fixed items, quantities kept for pairs picked again.
    void applyPicked(const QList<store_goods::GoodsSpecMapList>& rows);
    void removeAt(int index);
    void move(int from, int to);
    void openPicker();
    QWidget* addButton() const;

    static store_goods::GoodsSpecMapList toSpecGoods(const store_goods::GoodsDetailFixedGoods& item);

private:
    void store(const QList<store_goods::GoodsDetailFixedGoods>& list);
    // The place of the row of `key` (its goods and spec), or -1.
    int indexOf(const QString& key);

    QPointer<StoreGoodsEditorNotifier> editor_;
    QVBoxLayout* column_;
    QWidget* header_;
    StoreGoodsCardColumn* rows_;
};

class StoreGoodsOptionalGoodsEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxGroups = 10;
    explicit StoreGoodsOptionalGoodsEditor(StoreGoodsEditorNotifier* editor, QWidget* parent = nullptr);
    // Shows the record: the card of every group that stays is kept.
    void refresh();

    // The record's group ids without empty entries, stored back.
    QList<qint64> optionalIds();
    void addGroups(const QList<store_goods::GoodsCombinationListItem>& groups);
    void removeGroup(qint64 id);
    // A card moved among the shown cards: applied by group id to the id list.
    void moveShown(int from, int to);
    void openAdd();
    bool isLoading() const { return loading_; }
    const QHash<qint64, store_goods::GoodsCombinationListItem>& cache() const { return cache_; }
    QWidget* addButton() const;

    // "组内商品必须选择" n "件" … or the range rule, as one line of text.
    static QString ruleText(const store_goods::GoodsCombinationListItem& group);

private:
    void loadDetails();
    void storeIds(const QList<qint64>& ids);
    QList<qint64> shownIds();

    QPointer<StoreGoodsEditorNotifier> editor_;
    QHash<qint64, store_goods::GoodsCombinationListItem> cache_;
    bool loading_ = false;
    QVBoxLayout* column_;
    QWidget* waiting_;
    StoreGoodsCardColumn* cards_;
};

}  // namespace kelo
