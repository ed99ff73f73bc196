#pragma once
// The product group tab (brand scope): the status menu, name search and
// reset over the grid of groups (20 a page) with their goods and actions
// (edit, enable or disable, delete) and "+ New Product Group".
#include "pages/goods/store_goods/apis/store_goods_catalogue_models.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class KeloTable;
class KeloTableModel;
class StoreGoodsFooter;
class StoreGoodsNotifier;
class StoreGoodsSearchBox;

// The goods of a group as one line: name, "/" and the spec when it has one,
// " +" and the extra price with at least one decimal; "，" between them; "-"
// for none.
QString storeGoodsCombinationGoodsText(const QList<store_goods::GoodsCombinationGoodsInfo>& goods);

class StoreGoodsCombination : public QWidget {
    Q_OBJECT
public:
    explicit StoreGoodsCombination(QWidget* parent = nullptr);
    KeloTable* table() const { return table_; }
    StoreGoodsSearchBox* searchBox() const { return search_; }
    QWidget* statusBox() const { return statusBox_; }
    StoreGoodsFooter* footer() const { return footer_; }
    void openStatusMenu();
    void toggleStatus(qint64 id, std::optional<qint64> status);
    void deleteGroup(qint64 id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void open();
    void rebuild();
    void buildTable(bool canEdit);

    QPointer<StoreGoodsNotifier> goods_;
    bool opened_ = false;
    QVBoxLayout* layout_;
    StoreGoodsSearchBox* search_;
    QWidget* statusBox_;
    qint64 chosenStatus_ = -1;
    QPointer<QWidget> tableArea_;
    KeloTable* table_ = nullptr;
    KeloTableModel* rows_;
    QPointer<QWidget> noData_;
    QString tableShape_;   // the rights and language the table's columns were made for
    StoreGoodsFooter* footer_;
};

}  // namespace kelo
