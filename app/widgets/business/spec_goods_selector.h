#pragma once
// The spec-goods picker: goods by spec (one row per goods and spec, keyed
// "goodsId_specId") in pages of 20, with a name search, a category filter,
// a sale-status filter, a select-all box for the page and an optional limit
// on the rows chosen. It hands back the chosen keys and, when asked, their
// records (preselected records count without their page being opened).
#include "router/navigator.h"
#include "utils/future.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "widgets/business/selector_parts.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace kelo {

class KeloCheckbox;
class KeloFormSelectLayout;

class KeloTable;
class KeloTableModel;
class SelectorSearchField;

struct SpecGoodsSelectorSpec {
    QStringList selectedKeys;
    QList<store_goods::GoodsSpecMapList> selectedGoods;  // records of preselected rows
    std::optional<qint64> isSaveLiquor;               // absent: 0
    std::optional<int> maxCount;                      // absent: no limit
    std::function<void(const QStringList& keys)> onConfirm;
    std::function<void(const QList<store_goods::GoodsSpecMapList>& goods)> onGoodsConfirm;
};

class SpecGoodsSelector : public SelectorFrame {
    Q_OBJECT
public:
    // The count the limit's toast names.
    static constexpr int limitNamed = 30;

    explicit SpecGoodsSelector(SpecGoodsSelectorSpec spec, QWidget* parent = nullptr);

    // "12_345" for goods 12 with spec 345.
    static QString rowKey(qint64 goodsId, qint64 specId);
    // The price as the shortest text of the number, always with a fraction (12.0).
    static QString priceText(double price);

    void goodsListGet(int page);
    // A tap on the row's box: the row joins or leaves the choice.
    void toggleRow(int index);
    // The select-all box, over the rows on show.
    void goodsSelectedAll();
    bool canSelectMore();
    void reset();
    void setKeyword(const QString& keyword);
    void setStatus(qint64 status);
    void setCategories(const QList<qint64>& ids, const QString& text);
    void openCategoryPicker();
    void openStatusMenu();
    void confirm() override;

    const QStringList& selected() const { return selected_; }
    QList<store_goods::GoodsSpecMapList> selectedRecords() const;
    const QList<store_goods::GoodsSpecMapList>& goods() const { return goodsLs_; }
    bool allSelected() const { return allSelected_; }
    bool loading() const { return loading_; }
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }
    qint64 status() const { return status_; }
    QString keyword() const { return keyword_; }
    QString categoryText() const { return categoryText_; }
    KeloTable* table() const { return table_; }
    KeloCheckbox* allBox() const { return allBox_; }
    SelectorSearchField* search() const { return search_; }
    KeloFormSelectLayout* categoryField() const { return category_; }
    KeloFormSelectLayout* statusButton() const { return statusButton_; }
    QWidget* statusMenu() const { return statusMenu_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isChosen(const QString& key) const { return selected_.contains(key); }
    void storeRecord(const QString& key, const store_goods::GoodsSpecMapList& record);
    void dropRecord(const QString& key);
    bool pageAllChosen() const;
    void rebuild();
    void retranslate();
    QString statusText() const;
    QWidget* nameCell(int index);
    QWidget* statusCell(int index) const;

    SpecGoodsSelectorSpec spec_;
    QList<store_goods::GoodsSpecMapList> goodsLs_;
    QString keyword_;
    qint64 status_ = -1;
    QList<qint64> categoryIds_;
    QString categoryText_;
    QStringList selected_;
    QList<QPair<QString, store_goods::GoodsSpecMapList>> selectedMap_;
    bool loading_ = false;
    qint64 total_ = 0;
    int pageCount_ = 0;
    bool allSelected_ = false;
    int pageKey_ = 0;
    int page_ = 1;
    bool started_ = false;

    SelectorSearchField* search_ = nullptr;
    KeloFormSelectLayout* category_ = nullptr;
    KeloFormSelectLayout* statusButton_ = nullptr;
    QPointer<QWidget> statusMenu_;
    QWidget* resetButton_ = nullptr;
    QWidget* headerRow_ = nullptr;
    KeloCheckbox* allBox_ = nullptr;
    QLabel* nameTitle_ = nullptr;
    QList<QLabel*> headerTitles_;
    KeloTableModel* rows_ = nullptr;
    KeloTable* table_ = nullptr;
};

Future<QVariant> showSpecGoodsSelector(const QWidget* context, SpecGoodsSelectorSpec spec);

}  // namespace kelo
