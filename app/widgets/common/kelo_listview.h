#pragma once
// The list states that list screens share:
//  - KeloListview: a vertical list that builds only the items on screen, asks
//    for the next page (loadMore()) when the user scrolls near its end, and
//    ends with a loading or end-of-list footer;
//  - KeloNoData: the empty-state picture with "暂无数据" / "No data";
//  - KeloPageLoading: the full-area loading state with a spinning picture.
//
//   auto* list = new KeloListview({.itemCount = int(rows.size()),
//                                  .itemBuilder = [this](int i) { return new ParkedOrderRow(rows[i]); },
//                                  .showFooter = true}, this);
//   connect(list, &KeloListview::loadMore, this, &ParkedOrders::fetchNextPage);  // ignore while fetching
//   ...
//   list->setItemCount(int(rows.size()));   // a page arrived: the items built so far stay
//   list->setLoading(false);
//
// Items are built on demand and dropped when they leave the screen, so a list
// of any length costs only what shows. When the data changes, updateItems()
// keeps the widget of every built item whose key (`itemKey`) stays, moves it
// to its new index and brings it up to date through `itemUpdater`; only the
// others are built or dropped, and the item at the top of the view stays
// where it was, so focus, a press and the scroll position survive a reload. An item's height is its
// heightForWidth() (or sizeHint().height()) at the list's width; items not yet
// built count `itemExtent` (or the height of the first built item).
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QAbstractScrollArea>
#include <QWidget>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class QScrollBar;
class QVariantAnimation;

namespace kelo {

enum class KeloListviewType { list };

struct KeloListviewSpec {
    QMargins padding;
    bool loading = false;                     // the footer shows the spinner
    int itemCount = 0;
    std::function<QWidget*(int index)> itemBuilder;
    qreal loadMoreThreshold = 120;            // logical pixels before the end
    KeloListviewType type = KeloListviewType::list;
    // Called once from the constructor with the list's scroll controller (the
    // vertical scroll bar: value() is the position, setValue(0) jumps to top).
    std::function<void(QScrollBar*)> onControllerReady;
    bool showFooter = false;
    std::optional<int> itemExtent;            // the height assumed for items not yet built
    // The record grids' footer: 30 high, the spinner alone under a thin top
    // line while loading, else `endText` in 12-pixel grey (with any count).
    bool slimFooter = false;
    // The text at the end of the list when no page is loading, with any
    // count; absent: "已经到底了" / "No more" from two items on.
    std::function<QString()> endText;
    // What identifies item `index` across updateItems() (absent: the index).
    std::function<QString(int index)> itemKey;
    // Brings a kept item's widget up to date for its (maybe new) index;
    // absent: a kept widget stays as it is (it reads its data itself).
    std::function<void(QWidget* item, int index)> itemUpdater;
};

// A picture turning once a second, for as long as it is on screen.
class KeloSpinningPicture : public QWidget {
    Q_OBJECT
public:
    KeloSpinningPicture(const QString& asset, QSize size, QWidget* parent = nullptr);
    bool isSpinning() const;
    qreal turn() const { return turn_; }  // 0 … 1

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* anim_;
    QPixmap picture_;  // scaled for the box; null until it is read
    qreal turn_ = 0;
};

class KeloListview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit KeloListview(const KeloListviewSpec& spec, QWidget* parent = nullptr);
    ~KeloListview() override;

    const KeloListviewSpec& spec() const { return spec_; }
    // More (or fewer) items: items built so far keep their widgets.
    void setItemCount(int count);
    void setLoading(bool loading);
    void setShowFooter(bool show);
    void setPadding(const QMargins& padding);
    // The part of the list's width that shows (a list wider than its view,
    // scrolled sideways): the footer centres its text there. Negative width:
    // the whole width.
    void setFooterBand(int left, int width);
    // The data changed (a reload, a page, a patch): `count` items now. Built
    // items whose key stays keep their widget (moved and updated in place);
    // the others are dropped, and the view keeps its top item in place.
    void updateItems(int count);
    // Drops every built item and builds what shows anew (its items changed
    // kind; a data change goes through updateItems()).
    void reset();
    // Builds item `index` anew if it is built (its data or height changed).
    void rebuildItem(int index);

    QScrollBar* scrollController() const;
    // The built widget of item `index`, or nullptr while it is not on screen.
    QWidget* itemWidget(int index) const;
    int builtItemCount() const { return int(built_.size()); }
    void forEachBuiltItem(const std::function<void(int index, QWidget* item)>& fn) const;
    // The top of item `index` in content coordinates (padding included).
    int itemOffset(int index) const;
    int contentHeight() const;
    // The footer as it shows: the spinner row or the end-of-list text.
    QWidget* footer() const { return footer_; }
    QString footerText() const;
    bool footerSpinnerShown() const;

signals:
    // The position is within loadMoreThreshold of the end; emitted on every
    // scroll there, and when a short list leaves room below its last item.
    void loadMore();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Heights of the items, with sums for offset look-ups (a Fenwick tree).
    void resetHeights();
    void rebuildTree();
    void setHeight(int index, int height);
    int prefix(int count) const;  // sum of the first `count` heights
    int indexAt(int contentY) const;

    int measure(QWidget* w) const;
    QString keyAt(int index) const;
    QWidget* build(int index);
    void drop(int index);
    void layoutItems();
    void updateFooter();
    void checkLoadMore(bool layoutChanged);

    KeloListviewSpec spec_;
    std::vector<int> heights_;
    std::vector<int> tree_;
    bool measuredAny_ = false;
    int estimate_ = 0;
    std::unordered_map<int, QWidget*> built_;
    QWidget* footer_;
    QWidget* footerRow_;
    KeloSpinningPicture* footerSpinner_;
    QWidget* footerLabel_;
    int footerBandLeft_ = 0;
    int footerBandWidth_ = -1;
    int lastCount_ = -1;
    int lastViewportHeight_ = -1;
    bool laying_ = false;
    bool loadMoreQueued_ = false;
    bool quietScroll_ = false;                     // a position set by updateItems() asks no page
    std::unordered_map<QWidget*, QString> keyOf_;  // the key each built widget was built for
};

struct KeloNoDataSpec {
    QString text;                     // empty: "暂无数据" / "No data"
    std::optional<QFont> textFont;    // absent: 14 pixels
    QColor textColor;                 // invalid: #4E5969
    QString image;                    // empty: "assets/images/common/empty_res.png"
    QSize imageSize{90, 90};
    int spacing = 8;
};

class KeloNoData : public QWidget {
    Q_OBJECT
public:
    explicit KeloNoData(const KeloNoDataSpec& spec = {}, QWidget* parent = nullptr);
    QString text() const;
    // The caption in place (empty: "暂无数据" / "No data" in the current language).
    void setText(const QString& text);
    QWidget* picture() const { return picture_; }

private:
    void retranslate();

    KeloNoDataSpec spec_;
    QWidget* picture_;
    class KeloElidedLabel* label_;
};

struct KeloPageLoadingSpec {
    QString text;          // empty: no caption
    std::optional<QSize> size;  // absent: the whole screen
    QColor color;          // invalid: white
};

class KeloPageLoading : public QWidget {
    Q_OBJECT
public:
    explicit KeloPageLoading(const KeloPageLoadingSpec& spec = {}, QWidget* parent = nullptr);
    KeloSpinningPicture* spinner() const { return spinner_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloPageLoadingSpec spec_;
    KeloSpinningPicture* spinner_;
};

}  // namespace kelo
