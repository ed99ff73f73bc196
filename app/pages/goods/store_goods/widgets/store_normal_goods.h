#pragma once
// The goods tab of the library: the category column on the left; on the
// right the search and filter bar, the goods table and the bottom bar (sort,
// new item; in sort mode cancel and save). Everything it shows lives in the
// one StoreGoodsNotifier; opening the tab resets the category to "All",
// leaves sort mode and loads the categories and the first page.
#include "pages/goods/store_goods/store_goods_manage.h"
#include "i18n/app_locale.h"
#include "utils/json/json.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
class KeloTable;
struct KeloTableColumn;
class KeloTableModel;
class StoreGoodsFooter;
class StoreGoodsNotifier;
class StoreGoodsSearchBox;
class SubMenuItem;
namespace goods {
struct FilterSubTabOpt;
}

class StoreNormalGoodsLs : public QWidget {
    Q_OBJECT
public:
    explicit StoreNormalGoodsLs(std::function<void(StoreGoodsType)> mainTabChange, QWidget* parent = nullptr);

    KeloTable* table() const { return table_; }
    QList<SubMenuItem*> categoryEntries() const { return entries_; }
    KeloButton* categoryButton() const { return categoryButton_; }
    StoreGoodsFooter* footer() const { return footer_; }
    // The bar's controls (sort mode: Move Off-sale Down and the locate field).
    QWidget* typeFilter() const { return typeBox_; }
    QWidget* stateFilter() const { return stateBox_; }
    StoreGoodsSearchBox* searchBox() const { return search_; }
    KeloButton* resetButton() const { return reset_; }
    KeloButton* bottomButton() const { return bottom_; }
    void openTypeMenu();
    void openStateMenu();
    // The category column's selection callback.
    void selectCategory(const goods::FilterSubTabOpt& option);
    // A row's Delete: asks first, then deletes.
    void deleteGoods(qint64 id, const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void open();
    void rebuild();
    void rebuildColumn();
    void rebuildBar();
    void dropTableArea();
    void rebuildTable();
    // The table's columns as they read in the current language.
    QList<KeloTableColumn> tableColumns(bool sort);
    // The price column's text of a goods row.
    QString priceText(const Json::Object& row) const;
    void rebuildFooter();
    void editGoods(qint64 id);
    void newGoods();

    std::function<void(StoreGoodsType)> mainTabChange_;
    QPointer<StoreGoodsNotifier> goods_;
    bool opened_ = false;
    QMap<qint64, bool> expanded_;
    QWidget* column_;
    QVBoxLayout* columnList_;
    KeloKeyedChildren* entriesKeyed_;
    QList<SubMenuItem*> entries_;
    KeloButton* categoryButton_;
    QWidget* right_;
    QVBoxLayout* rightLayout_;
    QWidget* bar_;
    QWidget* typeBox_ = nullptr;
    QWidget* stateBox_ = nullptr;
    StoreGoodsSearchBox* search_ = nullptr;
    int barMode_ = -1;  // what the bar was made for: 0 filtering, 1 sorting
    KeloButton* reset_ = nullptr;
    KeloButton* bottom_ = nullptr;
    qint64 chosenType_ = -1;
    qint64 chosenState_ = -1;
    QPointer<QWidget> tableArea_;
    KeloTable* table_ = nullptr;
    KeloTableModel* rows_;
    bool tableSortMode_ = false;
    AppLocale tableLocale_ = AppLocale::zh;  // the language of the table's titles
    StoreGoodsFooter* footer_;
};

}  // namespace kelo
