#pragma once
// Reordering by touch, for any list of widgets that the user puts in order
// (the rows of a column, the chips of a wrap, the tiles of a grid): a long
// press on an item lifts it, a picture of it follows the finger, a bar marks
// where it will land, and lifting the finger hands the move to the owner,
// which changes its data and rebuilds. A press that moves before the long
// press is over stays a drag scroll of the area around, and a tap stays a tap.
//
//   auto* reorder = new KeloDragReorder(list, KeloDragReorder::Arrangement::column,
//                                       [this](int from, int to) { moveGroup(from, to); });
//   for (QWidget* row : rows) reorder->addItem(row);
//
// The items must lie inside `container`; the helper is a child of it, so a
// rebuild that replaces the container takes it along. A press taken by a
// button or a field of the item stays theirs. When lists nest (chips inside a
// reorderable row), the innermost item under the finger is lifted.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>

class QTimer;

namespace kelo {

class KeloDragReorderProxy;

class KeloDragReorder : public QObject {
    Q_OBJECT
public:
    // column: one item under another; wrap: items left to right in rows
    // (a flow or a grid).
    enum class Arrangement { column, wrap };
    // Called after the drop, from the event loop, only when the place changed;
    // positions as for QList::move.
    using Move = std::function<void(int from, int to)>;

    KeloDragReorder(QWidget* container, Arrangement arrangement, Move onMove);
    ~KeloDragReorder() override;

    void addItem(QWidget* item);
    QList<QWidget*> items() const;

    // A finger rests on an item and may still lift it.
    bool isPressing() const { return pressed_ != nullptr; }
    bool isDragging() const { return dragging_; }
    int draggedIndex() const { return dragging_ ? from_ : -1; }
    // Where the lifted item would land now (its own place while not moved).
    int targetIndex() const { return dragging_ ? to_ : -1; }
    // The lifted picture under the finger while dragging, else nullptr.
    QWidget* proxy() const;

    // How long a finger rests on an item before it lifts, and how far it may
    // wander meanwhile.
    static constexpr int longPressMs = 500;
    static constexpr int pressSlop = 8;
    // A lifted item held this close to an edge of the area around the list
    // scrolls the area, a step every tick, while the finger stays there.
    static constexpr int scrollEdge = 48;

    // The place an item dragged from `from` takes for a finger at `point`,
    // given the items' rectangles as they stood when it was lifted.
    static int targetFor(Arrangement arrangement, const QList<QRect>& rects, int from, QPoint point);

signals:
    void dragStarted(int index);
    void targetChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class KeloDragReorderProxy;
    void beginDrag();
    void follow(QPoint global);
    void drop(QPoint global);
    void cancelPress();
    void endDrag();
    void autoScroll();
    void placeMarker();
    QRect rectOf(QWidget* item) const;

    QPointer<QWidget> container_;
    Arrangement arrangement_;
    Move onMove_;
    QList<QPointer<QWidget>> items_;

    // The press waiting to become a long press.
    QPointer<QWidget> pressed_;
    QPoint pressGlobal_;
    QTimer* longPress_;

    // The drag.
    bool dragging_ = false;
    int from_ = -1;
    int to_ = -1;
    QPoint grabOffset_;
    QPoint lastGlobal_;
    QList<QRect> rects_;
    QPointer<KeloDragReorderProxy> proxy_;
    QPointer<QWidget> marker_;
    QPointer<QWidget> veil_;
    QTimer* scrollTimer_;
};

}  // namespace kelo
