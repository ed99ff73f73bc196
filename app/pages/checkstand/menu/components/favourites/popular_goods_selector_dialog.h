#pragma once
// The favourites selector: the cashier picks the goods of the Favourites
// category from the menu's goods (left, searchable like the goods search)
// and orders them (right: pin to the top, or hold and drag). Confirm stores
// the ids under "KELO_POPULAR_GOODS" + store id, hands them to the sale
// state and, when asked, makes Favourites the current category; Cancel drops
// the edits.
//
//   openPopularGoodsSelector(this, true);   // from the Add Favorites cell
#include "pages/checkstand/menu/components/search/goods_search_index.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "utils/future.h"
#include "utils/guards.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_tap_area.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloElidedLabel;
class KeloKeyedChildren;
class KeloTextField;

// The selection the dialog edits, without any screen. Stored ids whose goods
// the menu does not offer (goods of the other channel) are kept, after the
// shown ones, and saved again; the shown ones keep the order shown.
class PopularGoodsSelection {
public:
    static QString preferenceKey(qint64 storeId);

    void init(const QString& stored, const QList<GoodsListStruct>& offered);
    // Nothing for the same non-empty text twice; empty shows every goods.
    // True when the shown goods were searched anew.
    bool search(const QString& text);
    // Adds the goods at the end, or takes it out when it is selected.
    void select(const GoodsListStruct& goods);
    // Moves the selected goods at `position` to the top; false on the first row.
    bool upStick(int position);
    void drag(int to, int from);

    const QList<GoodsListStruct>& shown() const { return shown_; }
    const QList<GoodsListStruct>& selected() const { return selected_; }
    bool isSelected(qint64 id) const;
    // Every id to store, in order: the selected goods, then the hidden ids.
    QList<qint64> ids() const;
    QString storedText() const;

private:
    QList<GoodsListStruct> offered_;
    QHash<qint64, int> offeredAt_;
    QList<GoodsListStruct> shown_;
    QList<GoodsListStruct> selected_;
    QList<qint64> hidden_;
    GoodsSearchIndex index_;
    QString lastText_;
};

// One goods row, 358 × 50: in the left list it toggles the goods, in the
// right list it shows the pin and move icons.
class PopularGoodsItem : public KeloTapArea {
    Q_OBJECT
public:
    PopularGoodsItem(const GoodsListStruct& goods, bool selectable, int position, bool selected,
                     const QString& priceText, QWidget* parent = nullptr);
    const GoodsListStruct& goods() const { return goods_; }
    int position() const { return position_; }
    QRect pinRect() const;
    QRect moveRect() const;

signals:
    void pinRequested(int position);
    // A hold on the row then a move: the row wants to go where `globalY` is.
    void dragFinished(int from, int globalY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    GoodsListStruct goods_;
    bool selectable_;
    int position_;
    bool selected_;
    QString priceText_;
    QTimer hold_;
    bool dragging_ = false;
    bool pinPressed_ = false;
};

class PopularGoodsSelectorDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 781;
    static constexpr int dialogHeight = 580;
    static constexpr int columnWidth = 358;

    explicit PopularGoodsSelectorDialog(bool switchToFavourites, QWidget* parent = nullptr);

    PopularGoodsSelection& selection() { return selection_; }
    KeloTextField* searchField() const { return search_; }
    QList<PopularGoodsItem*> leftRows() const { return leftRows_; }
    QList<PopularGoodsItem*> rightRows() const { return rightRows_; }
    bool showsEmptyRight() const;

    void goodsSearch(const QString& text);
    void goodsSelect(const GoodsListStruct& goods);
    void goodsUpStick(int position);
    void goodsDrag(int to, int from);
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void goodsInit();
    void rebuildLeft();
    void rebuildRight();
    QString priceText(const GoodsListStruct& goods) const;

    bool switchToFavourites_;
    bool inited_ = false;
    PopularGoodsSelection selection_;
    Debounced<QString> goodsSearchDebounce_;
    KeloTextField* search_;
    QScrollArea* leftArea_;
    QWidget* leftBody_;
    QVBoxLayout* leftList_;
    QScrollArea* rightArea_;
    QWidget* rightBody_;
    QVBoxLayout* rightList_;
    KeloElidedLabel* empty_;
    QList<PopularGoodsItem*> leftRows_;
    QList<PopularGoodsItem*> rightRows_;
    KeloKeyedChildren* leftKeys_ = nullptr;  // the rows of both lists, keyed by goods, place and mark
    KeloKeyedChildren* rightKeys_ = nullptr;
};

Future<DialogResult> openPopularGoodsSelector(const QWidget* from, bool switchToFavourites);

}  // namespace kelo
