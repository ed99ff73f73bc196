#pragma once
// The add-on list of the sale tab ("sale": on/off sale, price, stock, the
// goods that use it) and of the sold-out tab ("sellOff": sold-out marks and
// their batch), with its status or sell-off filter and search bar. The rows
// are the goods notifier's add-ons.
#include "pages/goods/manage/widgets/goods_kit.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class GoodsNotifier;
class KeloButton;
class KeloCheckbox;
class KeloTable;
class KeloTableModel;
class KeloTextField;

// The add-on list's row source: its table, the rows it is filled with and
// its empty picture (the goods list's is the same kind).
using IngredientDataSource = GoodsListBody;

class IngredientLs : public QWidget {
    Q_OBJECT
public:
    IngredientLs(const QString& listType, GoodsNotifier* goods, QWidget* parent = nullptr);

    KeloTable* table() const { return grid_.table; }
    QWidget* noData() const { return grid_.noData; }
    GoodsBatchBar* batchBar() const { return batchBar_; }
    KeloTextField* searchField() const { return search_; }
    KeloButton* batchButton(const QString& name) const;
    KeloCheckbox* selectAllBox() const;
    QString selectedCountText() const;

    void tapOperate(int row);
    void tapStock(int row);
    void tapPrice(int row);
    void tapLinked(int row);
    void tapPlatform(int row);
    void enterBatch();
    void batchSellOff(bool undo);

private:
    void rebuild();
    void rebuildTable();
    // What a row's cells show, so an answer updates a kept cell in place.
    QString ingredientNameShape(const goods::GoodsStoreIngredientListStruct& a) const;
    QString ingredientStockText(const goods::GoodsStoreIngredientListStruct& a) const;
    QString ingredientStockPermission() const;
    using IngredientOperateShown = GoodsOperateShown;
    IngredientOperateShown ingredientOperateShown(const goods::GoodsStoreIngredientListStruct& a) const;
    void buildBatchBar();
    void rebuildBatchBar();
    bool permitted(const QString& key) const { return perms_.contains(key); }
    bool priceEditable(int row) const;

    QString listType_;
    QPointer<GoodsNotifier> goods_;
    QList<QString> perms_;
    qint64 sellOffFilter_ = -1;
    QVBoxLayout* column_ = nullptr;
    QWidget* bar_ = nullptr;
    QList<KeloButton*> filterButtons_;
    KeloTextField* search_ = nullptr;
    QWidget* clear_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    IngredientDataSource grid_;
    GoodsBatchBar* batchBar_ = nullptr;
};

// The spec-value (GoodsSpec, "spec") or attribute-value (GoodsAttr, "attr")
// pane of the sale tab: the values of the chosen group with their status, the
// goods that use them and the on/off sale action.
class GoodsOptionValues : public QWidget {
    Q_OBJECT
public:
    GoodsOptionValues(const QString& kind, GoodsNotifier* goods, QWidget* parent = nullptr);
    KeloTable* table() const { return table_; }
    QWidget* noData() const { return noData_; }
    void tapOperate(int row);
    void tapLinked(int row);

private:
    void rebuild();
    QString kind_;
    QPointer<GoodsNotifier> goods_;
    bool permitted_ = false;
    QVBoxLayout* bodyLayout_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* model_ = nullptr;
    QWidget* noData_ = nullptr;
};

}  // namespace kelo
