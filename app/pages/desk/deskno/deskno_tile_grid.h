#pragma once
// The desk-number page's tile grid, drawn in one widget so that an area of
// hundreds of desks scrolls and drags smoothly. Each tile says whether it may
// be dragged; in sort mode a long press on such a tile picks it up, the others
// make room as it moves, and the drop reports the old and the new index.
// Outside a drag the grid scrolls with the finger: through the area's touch
// scrolling normally, by itself in sort mode (where a held finger means a
// drag, not a flick).
//
//   grid->setTiles(tiles, sortMode);
//   connect(grid, &DeskNoTileGrid::dropped, this, [](int from, int to) { ... });
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class QScrollArea;
class QTimer;

namespace kelo {

struct DeskNoTile {
    QString title;
    QString capacity;  // "-" when none
    bool disabled = false;
    bool draggable = false;
    bool add = false;  // the "Add Table" tile
};

class DeskNoTileGrid : public QWidget {
    Q_OBJECT
public:
    // `area` holds the grid; the grid takes over its scrolling in sort mode.
    explicit DeskNoTileGrid(QScrollArea* area, QWidget* parent = nullptr);

    void setTiles(QList<DeskNoTile> tiles, bool sortMode);
    const QList<DeskNoTile>& tiles() const { return tiles_; }
    void setAddLabel(const QString& label);

    // Columns and tile width for a page `pageWidth` wide (the area column
    // takes 300 of it): n = round((W − 317) / 168), (W − 317 − 168 n) / n − 0.1 + 160.
    static int columnsFor(double pageWidth);
    static double tileWidthFor(double pageWidth);
    static constexpr int tileHeight = 110;
    static constexpr int spacing = 8;
    static constexpr int margin = 12;
    static constexpr int areaColumnWidth = 300;

    int columns() const;
    double tileWidth() const;
    // Where the tile at `index` is drawn now, in grid coordinates.
    QRectF tileRect(int index) const;
    // The tile's edit corner (the tap target of its edit icon).
    QRectF editRect(int index) const;
    int indexAt(QPointF point) const;

    bool dragging() const { return dragFrom_ >= 0; }
    int dragFrom() const { return dragFrom_; }
    int dragTo() const { return dragTo_; }
    // The drag without a finger (the long press's end, a move, the drop).
    void beginDrag(int index, QPointF at);
    void moveDrag(QPointF at);
    void endDrag();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void editTapped(int index);
    void addTapped();
    void dropped(int oldIndex, int newIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF slotRect(int slot) const;
    // The tile drawn in slot `slot` while a drag shows its drop place.
    int tileInSlot(int slot) const;
    void paintTile(class QPainter& p, const DeskNoTile& tile, const QRectF& r, bool lifted) const;
    void setScrollGesture(bool on);
    void autoScroll(QPointF at);

    QPointer<QScrollArea> area_;
    QList<DeskNoTile> tiles_;
    QString addLabel_;
    bool sortMode_ = false;
    QTimer* hold_;
    QPointF pressAt_;
    int pressIndex_ = -1;
    bool pressed_ = false;
    bool scrolling_ = false;
    int dragFrom_ = -1;
    int dragTo_ = -1;
    QPointF dragAt_;
    QPointF grabOffset_;
};

}  // namespace kelo
