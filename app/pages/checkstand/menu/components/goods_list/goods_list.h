#pragma once
// The goods panel of the menu page (panel key "goodsList"): the tool bar,
// the category bar, the goods grid and the store discount strip, top to
// bottom, as wide as the screen less the bag.
//
// The grid builds tiles only for the rows on screen (and one row either
// side), so a category of thousands of goods opens and scrolls at the cost of
// the few tiles shown. A finger drags the grid up and down; a sideways swipe
// of more than 80 moves to the next or previous category.
#include "pages/checkstand/menu/components/goods_list/goods_dimens.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace kelo {

class CheckStandNotifier;
class GoodsCategoryFilter;
class KeloNoData;

// Which category a swipe selects: "left" moves on, "right" back; none past
// either end. Favourites and All take the first positions when switched on.
std::optional<GoodsCategoryListStruct> swipeTargetCategory(const QList<GoodsCategoryListStruct>& cateList,
                                                           qint64 currentIndex, bool left, bool popularGoodsCate,
                                                           bool allGoodsCate, qint64* newIndex);

class GoodsListWrapper : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int swipeDistance = 80;
    static constexpr int dragSlop = 8;

    explicit GoodsListWrapper(QWidget* parent = nullptr);

    // Shows `goods` (and the last cell) with tiles of `dims`.
    void setGoods(const QList<GoodsListStruct>& goods, bool favourites, const GoodsItemWidthAndLineCount& dims,
                  const GoodsTileContext& context, bool newButtonShown);
    void setContext(const GoodsTileContext& context);

    int cellCount() const { return int(goods_.size()) + (newButtonShown_ ? 1 : 0); }
    int goodsCount() const { return int(goods_.size()); }
    // The goods as given (shared with the caller's list, never copied).
    const QList<GoodsListStruct>& goods() const { return goods_; }
    int builtTileCount() const { return int(tiles_.size()); }
    const GoodsItemWidthAndLineCount& dims() const { return dims_; }
    // The tile of goods `index` when it is built.
    GoodsItem* tileAt(int index) const { return tiles_.value(index); }
    QList<GoodsItem*> builtTiles() const { return tiles_.values(); }
    NewGoodsCreateButton* newButton() const { return newButton_; }
    // The cell's box in content coordinates (before scrolling).
    QRect cellRect(int index) const;
    int contentHeight() const;

signals:
    // A sideways swipe: true to the left (the next category).
    void swiped(bool left);
    void favouritesRequested();
    void newGoodsRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    void updateRange();
    QWidget* cellWidgetAt(QPoint viewportPos) const;
    bool cellHolds(const QWidget* cell, QPoint viewportPos) const;
    // The built tiles of the goods in `goods` too, by their new index; the others go.
    QHash<int, GoodsItem*> keptTiles(const QList<GoodsListStruct>& goods);

    QList<GoodsListStruct> goods_;
    bool favourites_ = false;
    bool newButtonShown_ = false;
    GoodsItemWidthAndLineCount dims_;
    GoodsTileContext context_;
    QHash<int, GoodsItem*> tiles_;
    NewGoodsCreateButton* newButton_ = nullptr;

    // The finger.
    std::optional<QPoint> pressAt_;
    QPointer<QWidget> pressedCell_;  // the tile (or the last cell) under the finger as it went down
    std::optional<int> swipeStartX_;
    int pressScroll_ = 0;
    bool dragging_ = false;
    bool swipedThisPress_ = false;
};

// A panel's goods grid with its empty state in its place: the picture and
// `emptyText` a fifth of the screen down (the search and the coupon lists).
struct GoodsGridWithEmpty {
    QWidget* host = nullptr;  // holds both; the caller places it
    QStackedLayout* body = nullptr;
    GoodsListWrapper* grid = nullptr;
    QWidget* emptyBox = nullptr;
    KeloNoData* empty = nullptr;
};
GoodsGridWithEmpty goodsGridWithEmpty(const QString& emptyText, QWidget* parent);

class GoodsList : public QWidget {
    Q_OBJECT
public:
    // The tool bar and the discount strip are the page's; the panel places them.
    GoodsList(QWidget* utilsBar, QWidget* discountStrip, QWidget* parent = nullptr);

    GoodsCategoryFilter* categoryFilter() const { return filter_; }
    GoodsListWrapper* grid() const { return grid_; }
    KeloNoData* emptyState() const { return empty_; }
    bool showsEmptyState() const;
    NewGoodsCreateButton* emptyNewButton() const { return emptyNewButton_; }

    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CheckStandNotifier* sale() const;
    void onSwipe(bool left);

    GoodsCategoryFilter* filter_;
    GoodsListWrapper* grid_;
    QWidget* emptyBox_;
    KeloNoData* empty_;
    NewGoodsCreateButton* emptyNewButton_ = nullptr;
    QStackedLayout* body_;
    // The swipe reads the settings of when the grid was made.
    std::optional<bool> swipePopular_;
    std::optional<bool> swipeAll_;
};

}  // namespace kelo
