#pragma once
// The add-on tab: the add-on categories on the left (create, rename, pin,
// delete), on the right the search row, the add-ons of the chosen category
// (20 a page) with their linked goods and actions, and the footer (sort,
// new add-on; in sort mode cancel and save). Add-ons are created and edited
// in the goods editor's add-on dialog.
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;
class KeloTable;
class KeloTableModel;
class StoreGoodsFooter;
class StoreGoodsNotifier;
class StoreGoodsSearchBox;
class SubMenuItem;

class StoreGoodsIngredient : public QWidget {
    Q_OBJECT
public:
    explicit StoreGoodsIngredient(QWidget* parent = nullptr);
    KeloTable* table() const { return table_; }
    QList<SubMenuItem*> entries() const { return entries_; }
    StoreGoodsSearchBox* searchBox() const { return search_; }
    StoreGoodsFooter* footer() const { return footer_; }
    StoreGoodsFooter* columnFooter() const { return columnFooter_; }

    void addCategory();
    void editCategory(qint64 id, const QString& name);
    void deleteCategory(qint64 id, const QString& name);
    void openCreator(std::optional<qint64> id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void open();
    void rebuild();

    QPointer<StoreGoodsNotifier> goods_;
    bool opened_ = false;
    QWidget* column_;
    QVBoxLayout* list_;
    KeloKeyedChildren* entriesKeyed_;
    QList<SubMenuItem*> entries_;
    StoreGoodsFooter* columnFooter_;
    QWidget* right_;
    QVBoxLayout* rightLayout_;
    StoreGoodsSearchBox* search_;
    QPointer<QWidget> tableArea_;
    KeloTable* table_ = nullptr;
    KeloTableModel* rows_;
    bool tableSortMode_ = false;
    StoreGoodsFooter* footer_;
};

}  // namespace kelo
