#pragma once
// The search panel of the menu page (panel key "searchList"), shown in place
// of the goods grid: a back arrow and the search field, the category bar led
// by "All", and the goods whose name, pinyin, product number or goods code
// hold the text, as tiles that add goods as the grid's do. The search runs
// over an index of the menu's goods kept here, never through the back-end.
//
// The field is searched 300 ms after the last change; focusing it clears it
// (every goods again, category "All"); a category narrows the matches; when
// the sale's member changes the index is built again 2 s later (the menu is
// reloaded with the member's prices) and the search and category re-applied.
#include "pages/checkstand/menu/components/search/goods_search_index.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "utils/guards.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QStackedLayout;
class QVBoxLayout;

namespace kelo {

class CheckStandNotifier;
class GoodsCategoryFilter;
class GoodsListWrapper;
class GoodsSearchInput;
class KeloDrawerHeader;
class KeloNoData;
class KeloTextController;

class SearchGoodsList : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDebounceMs = 300;
    static constexpr int memberChangeDelayMs = 2000;

    explicit SearchGoodsList(QWidget* parent = nullptr);
    ~SearchGoodsList() override;

    // Builds the index from the menu's goods (on the pool); with reInit a
    // search text or a category in force is applied again once it is built.
    void goodsInit(bool reInit = false);
    // The same non-empty text twice does nothing (unless unRender). A new
    // search puts the category back on "All" and redraws, unless unRender.
    void goodsSearch(const QString& text, bool unRender = false);
    // Narrows the matches to the chosen category and redraws.
    void goodsSearchByCate();
    // The category bar's choice.
    void selectCategory(const GoodsCategoryListStruct& category, qint64 index);

    // What the panel shows, for the page and tests.
    const QString& searchText() const { return searchText_; }
    QList<qint64> shownGoodsIds() const;
    qint64 categoryId() const { return cateId_; }
    qint64 categoryIndex() const { return cateIndex_; }
    qint64 subCategoryId() const { return subCateId_; }
    KeloTextController* controller() const { return controller_; }
    GoodsSearchInput* input() const { return input_; }
    KeloDrawerHeader* header() const { return back_; }
    GoodsCategoryFilter* categoryFilter() const { return filter_; }
    GoodsListWrapper* grid() const { return grid_; }
    KeloNoData* emptyState() const { return empty_; }
    bool showsEmptyState() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CheckStandNotifier* sale() const;
    void start();
    void redraw();
    void placeFilter();
    void onSaleChanged();

    bool started_ = false;
    QString searchText_;
    qint64 memberId_ = 0;
    QList<GoodsListStruct> goods_;  // the menu's goods as indexed, in menu order
    // None until the first build on the pool has come.
    std::shared_ptr<GoodsSearchIndex> index_;
    quint64 indexBuild_ = 0;  // the build whose index is taken
    std::optional<QString> typedWhileBuilding_;
    std::vector<int> matched_;      // positions in goods_
    std::vector<int> shown_;
    qint64 cateId_ = -1;  // -1: "All"
    qint64 cateIndex_ = 0;
    qint64 subCateId_ = 0;

    KeloTextController* controller_;
    Debounced<QString> searchDebounce_;
    QTimer memberChange_;
    QVBoxLayout* column_;
    KeloDrawerHeader* back_;
    GoodsSearchInput* input_;
    GoodsCategoryFilter* filter_ = nullptr;
    QStackedLayout* body_;
    GoodsListWrapper* grid_;
    QWidget* emptyBox_;
    KeloNoData* empty_;
};

}  // namespace kelo
