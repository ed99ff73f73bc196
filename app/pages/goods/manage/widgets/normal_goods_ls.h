#pragma once
// The store goods list the sale, sold-out and booking tabs share, by list
// mode: "sale" (a row per goods: on/off sale, stock, store price, platform
// push), "sellOff" (a row per spec of an on-sale goods: sold-out marks) and
// "booking" (a row per goods: on/off sale, booking stock, store price). Above
// it the status, type and search bar; under it the batch bar. The rows are
// the goods notifier's; every change goes through its operations.
#include "pages/goods/manage/widgets/goods_kit.h"
#include "i18n/app_locale.h"
#include "utils/json/json.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>

class QLabel;
class QVBoxLayout;

namespace kelo {

class GoodsNotifier;
class KeloButton;
class KeloCheckbox;
class KeloTable;
struct KeloTableColumn;
class KeloTableModel;
class KeloTextField;

// How many goods the selection keys name ("goodsId:specId" counts its goods once).
int calculateCount(const QList<QVariant>& keys);
// The rows the sold-out list shows: one per spec of the on-sale goods that
// passes the sell-off filter, with the goods' fields.
QList<Json> goodsSellOffRows(const QList<Json>& goodsList, qint64 sellOffFilter);
// The selection key of a row of the list mode.
QVariant goodsRowKey(const Json& row, const QString& listType);
// The count the batch bar shows for the list mode ("sale", "sellOff",
// "booking" or "ingredient"): under select-all the total of the filtered
// list's last answer (goods or add-ons not loaded yet count too), else the
// goods the selection names (add-ons: the ids selected).
qint64 goodsSelectedCount(const GoodsNotifier& goods, const QString& listType);

// The store goods list's row source: its table, the rows it is filled
// with and its empty picture (the add-on list's is the same kind).
using GoodsDataSource = GoodsListBody;

class NormalGoodsLs : public QWidget {
    Q_OBJECT
public:
    NormalGoodsLs(const QString& listType, GoodsNotifier* goods, QWidget* parent = nullptr);

    QString listType() const { return listType_; }
    const QList<Json>& rows() const { return rows_; }
    KeloTable* table() const { return grid_.table; }
    QWidget* noData() const { return grid_.noData; }
    GoodsBatchBar* batchBar() const { return batchBar_; }
    KeloTextField* searchField() const { return search_; }
    QList<KeloButton*> filterButtons() const { return filterButtons_; }
    QWidget* typeBox() const { return typeBox_; }
    // The batch bar's buttons, by their object names ("goodsBatchEnter", "goodsBatchPutOn" ...).
    KeloButton* batchButton(const QString& name) const;
    KeloCheckbox* selectAllBox() const;
    QString selectedCountText() const;

    // The row actions, as their cells' taps run them.
    void tapOperate(int row);
    void tapStock(int row);
    void tapPrice(int row);
    void tapPlatform(int row);
    void toggleRow(int row);
    void openTypeMenu();

    // The batch bar's actions.
    void enterBatch();
    void leaveBatch();
    void batchStatus(qint64 status);
    void batchSellOff(bool undo);
    void batchInitialStock();
    void batchCurrentStock();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildBar();
    void rebuildTable();
    // The table's columns as they read in the current language.
    QList<KeloTableColumn> tableColumns(int windowWidth, bool* frozen);
    QList<std::pair<QString, qint64>> filterChoices() const;
    void retextBar();
    void buildBatchBar();
    void rebuildBatchBar();
    QWidget* nameCell(const Json& row, int index);
    QWidget* operateCell(const Json& row, int index);
    QWidget* stockCell(const Json& row, int index);
    QWidget* priceCell(const Json& row, int index);
    // A row's answer brings its built cells up to date in place (false: the
    // cell is of another shape and is built anew).
    QString nameShape(const Json& row) const;
    bool updateNameCell(QWidget* cell, const Json& row);
    bool updatePriceCell(QWidget* cell, const Json& row);
    bool updateStockCell(QWidget* cell, const Json& row);
    bool updateOperateCell(QWidget* cell, const Json& row);
    std::pair<QString, QColor> stockShown(const Json& row) const;
    using OperateShown = GoodsOperateShown;
    OperateShown operateShown(const Json& row) const;
    bool permitted(const QString& key) const;
    QString statusPermission() const;
    QString stockPermission() const;
    QString pricePermission() const;
    bool hasBatchBar() const;

    QString listType_;
    QPointer<GoodsNotifier> goods_;
    QList<QString> perms_;
    QList<Json> rows_;
    qint64 statusFilter_ = -1;
    qint64 sellOffFilter_ = -1;
    qint64 typeFilter_ = -1;
    QVBoxLayout* column_ = nullptr;
    QWidget* bar_ = nullptr;
    KeloTextField* search_ = nullptr;
    QWidget* clear_ = nullptr;
    QList<KeloButton*> filterButtons_;
    QWidget* typeBox_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    GoodsDataSource grid_;
    int nameColumnWidth_ = 200;
    AppLocale tableLocale_ = AppLocale::zh;  // the language of the table's titles
    GoodsBatchBar* batchBar_ = nullptr;
};

}  // namespace kelo
