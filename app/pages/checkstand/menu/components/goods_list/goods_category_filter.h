#pragma once
// The category bar of the goods panel (and, in search mode, of the search
// panel): the main categories as buttons that wrap into the rows the cash
// settings ask for (`cateLine`: 0 as many as needed, 1 one scrolling row with
// scroll buttons, 2 and more at most that many), each with the bag quantity
// of its goods as a badge, and under them the selected category's
// sub-categories as chips in a scrolling row. The selected category is
// scrolled to the middle of the bar. A main button is made when its place
// comes within a screen's width of the row's shown part, so a menu of many
// categories does not make all their buttons at each change of the sale.
#include "pages/checkstand/menu/components/goods_list/goods_dimens.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "widgets/common/kelo_tap_area.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVariantAnimation;
class QHBoxLayout;
class QVBoxLayout;

namespace kelo {

class CheckStandNotifier;
class KeloButton;
class KeloKeyedChildren;
struct KeloButtonSpec;

// The quantity in the bag of a category's goods: a category without children
// sums the lines of its own goods; one with children sums the lines of its
// children's goods, each bag line counted once.
qint64 categoryBagQuantity(const GoodsCategoryListStruct& category, const QList<GoodsCartStruct>& bag);

// The categories the bar shows: Favourites (-999) and All (-1) in front when
// switched on (search mode: All always, Favourites never), then the menu's.
QList<GoodsCategoryListStruct> shownCategories(const QList<GoodsCategoryListStruct>& menu, bool allGoodsCate,
                                               bool popularGoodsCate, bool inSearch);

struct GoodsCategoryFilterArgs {
    std::optional<qint64> selectedId;     // absent: the sale's current category
    std::optional<qint64> selectedSubId;  // absent: the sale's current sub-category
    std::optional<qint64> selectedIndex;  // absent: the sale's current index
    bool inSearch = false;
    // A tap; absent: the sale's current category is set.
    std::function<void(const GoodsCategoryListStruct&, qint64 index)> onSelect;
};

// The left or right scroll button of the bar: moves the row by 600.
class GoodsScrollBtn : public KeloTapArea {
    Q_OBJECT
public:
    GoodsScrollBtn(QScrollArea* row, bool left, int height, QWidget* parent = nullptr);
    bool isLeft() const { return left_; }

protected:
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QScrollArea> row_;
    bool left_;
    QVariantAnimation* animation_;
};

class GoodsCategoryFilter : public QWidget {
    Q_OBJECT
public:
    explicit GoodsCategoryFilter(GoodsCategoryFilterArgs args = {}, QWidget* parent = nullptr);
    ~GoodsCategoryFilter() override;

    // For tests and the host.
    const QList<GoodsCategoryListStruct>& categories() const { return shown_; }
    // The main buttons made so far, in the bar's order.
    QList<KeloButton*> mainButtons() const;
    // The button of the index-th shown category, or null while it is not made.
    KeloButton* mainButton(qsizetype index) const { return index >= 0 && index < mainButtons_.size() ? mainButtons_[index] : nullptr; }
    QList<KeloButton*> subButtons() const { return subButtons_; }
    qint64 highlightedId() const { return highlightedId_; }
    qint64 highlightedSubId() const { return highlightedSubId_; }
    const CateRowGeometry& geometryInUse() const { return geometry_; }
    QScrollArea* mainRow() const { return mainRow_; }
    QScrollArea* subRow() const { return subRow_; }
    GoodsScrollBtn* leftButton() const { return left_; }
    GoodsScrollBtn* rightButton() const { return right_; }

    void rebuild();
    // A host that holds the selection itself (the search panel) marks a new
    // pick on the bar there is: its buttons and scroll stay.
    void setSelection(qint64 id, qint64 subId, qint64 index) {
        args_.selectedId = id;
        args_.selectedSubId = subId;
        args_.selectedIndex = index;
        rebuild();
    }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void start();
    // Makes the main buttons whose places lie near the row's shown part.
    void makeNearButtons();
    KeloButtonSpec mainButtonSpec(qsizetype index) const;
    KeloButton* makeMainButton(qsizetype index);
    QRect mainSlot(qsizetype index) const;
    void scrollItemToCenter(qint64 index);
    void placeScrollButtons();
    void select(const GoodsCategoryListStruct& category, qint64 index);
    CheckStandNotifier* sale() const;

    GoodsCategoryFilterArgs args_;
    bool started_ = false;
    qint64 lastCentredIndex_ = 0;
    QList<GoodsCategoryListStruct> shown_;
    QList<KeloButton*> mainButtons_;  // one per shown category, null until made
    int mainButtonWidth_ = 0;
    int mainPerLine_ = 1;
    QList<KeloButton*> subButtons_;
    KeloKeyedChildren* subKeys_ = nullptr;
    QList<GoodsCategoryListStruct> subShown_;  // the chips' categories, read at a tap
    qint64 highlightedId_ = 0;
    qint64 highlightedSubId_ = 0;
    CateRowGeometry geometry_;

    QVBoxLayout* column_;
    QScrollArea* mainRow_;
    QWidget* mainContent_;
    QWidget* subLine_;
    class KeloElidedLabel* subTitle_;
    QScrollArea* subRow_;
    QWidget* subContent_;
    QHBoxLayout* subChips_;
    GoodsScrollBtn* left_ = nullptr;
    GoodsScrollBtn* right_ = nullptr;
    QVariantAnimation* centring_;
};

}  // namespace kelo
