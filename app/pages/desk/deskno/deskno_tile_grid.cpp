/*
 * Lays tiles out in rows of equal height, paints them, and turns mouse events into edit taps, add
 * taps, scrolls and drags. A slot is a place in the layout and an index a place in tiles_; the two
 * agree until a drag, when tileInSlot and tileRect map between them. In sort mode a press on a
 * draggable tile starts the hold timer, whose timeout calls beginDrag; moves then go to moveDrag
 * and the release to endDrag. The drop is reported as a signal, and tiles_ itself changes through
 * setTiles.
 */
#include "pages/desk/deskno/deskno_tile_grid.h"

#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

namespace kelo {

namespace {

constexpr int kDeskNoHoldMs = 400;     // a held finger picks a tile up
constexpr qreal kDeskNoSlop = 8;       // a finger moved this far scrolls instead
constexpr qreal kDeskNoEdge = 48;      // a dragged tile this near an edge scrolls the area
// Side of the square tap target at the tile's top right; the 18 px icon is drawn inside it, so a
// finger need not hit the icon itself.
constexpr qreal kDeskNoEditCorner = 48;

const QColor kDeskNoTileBorder{0xE5, 0xE6, 0xEB};

// The title in at most two lines, the second cut with an ellipsis.
QStringList deskNoTitleLines(const QString& title, const QFont& font, qreal width) {
    QTextLayout layout(title, font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    QStringList lines;
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return lines;
    }
    // The width decides where the line breaks, so it must be set before the line's start and
    // length are read.
    first.setLineWidth(width);
    lines.append(title.mid(first.textStart(), first.textLength()));
    QTextLine second = layout.createLine();
    if (second.isValid()) {
        second.setLineWidth(width);
        // Takes everything after the first line, not just what fits the second, so that elidedText
        // sees the overflow and adds the ellipsis.
        const QString rest = title.mid(second.textStart());
        lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
    }
    layout.endLayout();
    return lines;
}

}  // namespace

DeskNoTileGrid::DeskNoTileGrid(QScrollArea* area, QWidget* parent)
    : QWidget(parent), area_(area), hold_(new QTimer(this)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);  // the holding area sizes the grid by it
    setSizePolicy(policy);
    hold_->setSingleShot(true);
    hold_->setInterval(kDeskNoHoldMs);
    // The drag starts from the press point; a finger that moved past the slop has already stopped
    // this timer.
    connect(hold_, &QTimer::timeout, this, [this] {
        if (pressed_ && !scrolling_ && pressIndex_ >= 0) beginDrag(pressIndex_, pressAt_);
    });
}

// Replaces the tiles and abandons a running drag or press, because its indices refer to the old
// list. No dropped signal is sent, and with pressed_ cleared the remaining moves and the release
// of that press are ignored.
void DeskNoTileGrid::setTiles(QList<DeskNoTile> tiles, bool sortMode) {
    if (dragging()) {
        dragFrom_ = dragTo_ = -1;
    }
    hold_->stop();
    pressed_ = false;
    tiles_ = std::move(tiles);
    // sortMode_ starts false, so a first call with false leaves the area's scroll gesture as it
    // is.
    if (sortMode != sortMode_) {
        sortMode_ = sortMode;
        setScrollGesture(!sortMode_);
    }
    // The height follows from the number of tiles, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void DeskNoTileGrid::setAddLabel(const QString& label) {
    addLabel_ = label;
    update();
}

// A 1024 wide page gives 707 / 168 = 4.2, so 4 columns. The minimum of one also keeps tileWidthFor
// from dividing by zero on a narrow page.
int DeskNoTileGrid::columnsFor(double pageWidth) {
    return std::max(1, int(std::lround((pageWidth - 317) / 168)));
}

// Shares what the rounding left over, or took too much, among the columns. At 1024 that is 35 / 4
// - 0.1 + 160 = 168.65; at 1080 five columns overshoot by 77, so each tile shrinks to 144.5.
// Tiles, gaps and both margins then add up to slightly less than the grid's width.
double DeskNoTileGrid::tileWidthFor(double pageWidth) {
    const int n = columnsFor(pageWidth);
    return (pageWidth - 317 - 168.0 * n) / n - 0.1 + 160;
}

// The formulas expect the page's width, so the area column is added back to the grid's own.
int DeskNoTileGrid::columns() const { return columnsFor(width() + areaColumnWidth); }
double DeskNoTileGrid::tileWidth() const { return tileWidthFor(width() + areaColumnWidth); }

// Rows are rounded up: 9 tiles at width 724 make 4 columns and 3 rows, so 24 + 330 + 16 = 370.
// Without tiles just the two margins remain.
int DeskNoTileGrid::heightForWidth(int width) const {
    const int n = columnsFor(width + areaColumnWidth);
    const int rows = tiles_.isEmpty() ? 0 : int((tiles_.size() + n - 1) / n);
    return 2 * margin + rows * tileHeight + std::max(0, rows - 1) * spacing;
}

QSize DeskNoTileGrid::sizeHint() const {
    const int w = area_ ? area_->viewport()->width() : 724;
    return {w, heightForWidth(w)};
}

QRectF DeskNoTileGrid::slotRect(int slot) const {
    const int n = columns();
    const double w = tileWidth();
    const int row = slot / n;
    const int col = slot % n;
    return {margin + col * (w + spacing), double(margin + row * (tileHeight + spacing)), w, double(tileHeight)};
}

int DeskNoTileGrid::tileInSlot(int slot) const {
    if (!dragging()) return slot;
    // The order as it would be after a drop at dragTo_: the lifted tile's slot is empty.
    if (slot == dragTo_) return -1;
    // Tiles between the two places shift by one towards the gap. Dragging 1 to 3, slots 0 to 4
    // show tiles 0, 2, 3, none, 4; dragging 3 to 1 they show 0, none, 1, 2, 4.
    int i = slot;
    if (dragFrom_ < dragTo_ && slot >= dragFrom_ && slot < dragTo_) i = slot + 1;
    if (dragFrom_ > dragTo_ && slot > dragTo_ && slot <= dragFrom_) i = slot - 1;
    return i;
}

// The inverse of tileInSlot. For the lifted tile it gives the landing slot, while paintEvent draws
// that tile at the finger.
QRectF DeskNoTileGrid::tileRect(int index) const {
    if (!dragging()) return slotRect(index);
    if (index == dragFrom_) return slotRect(dragTo_);
    int slot = index;
    if (dragFrom_ < dragTo_ && index > dragFrom_ && index <= dragTo_) slot = index - 1;
    if (dragFrom_ > dragTo_ && index >= dragTo_ && index < dragFrom_) slot = index + 1;
    return slotRect(slot);
}

QRectF DeskNoTileGrid::editRect(int index) const {
    const QRectF r = tileRect(index);
    return {r.right() - kDeskNoEditCorner, r.top(), kDeskNoEditCorner, kDeskNoEditCorner};
}

// Gives -1 for the margins, the gaps between tiles, the space after the last tile and, during a
// drag, the open landing slot.
int DeskNoTileGrid::indexAt(QPointF point) const {
    const int n = columns();
    const double w = tileWidth();
    const double x = point.x() - margin;
    const double y = point.y() - margin;
    // Must come before the int conversions, which cut towards zero and would put a point in the
    // margin into the first column or row.
    if (x < 0 || y < 0) return -1;
    const int col = int(x / (w + spacing));
    const int row = int(y / (tileHeight + spacing));
    if (col >= n) return -1;
    if (x - col * (w + spacing) > w || y - row * (tileHeight + spacing) > tileHeight) return -1;
    const int slot = row * n + col;
    if (slot >= tiles_.size()) return -1;
    return tileInSlot(slot);
}

void DeskNoTileGrid::beginDrag(int index, QPointF at) {
    if (index < 0 || index >= tiles_.size() || !tiles_[index].draggable) return;
    hold_->stop();
    dragFrom_ = dragTo_ = index;
    dragAt_ = at;
    // Remembers where in the tile it was taken, so that it doesn't jump under the finger. No tile
    // has shifted yet, so the index is still its own slot.
    grabOffset_ = at - slotRect(index).topLeft();
    update();
}

void DeskNoTileGrid::moveDrag(QPointF at) {
    if (!dragging()) return;
    dragAt_ = at;
    // The slot under the lifted tile's centre, kept among the draggable tiles.
    const QRectF lifted(at - grabOffset_, slotRect(0).size());
    const int n = columns();
    const double w = tileWidth();
    const int col = std::clamp(int((lifted.center().x() - margin) / (w + spacing)), 0, n - 1);
    const int row = std::max(0, int((lifted.center().y() - margin) / (tileHeight + spacing)));
    // Tiles at the end that can't be dragged keep their place. With 9 tiles of which the last is
    // fixed, a finger over slot 8 still gives 7.
    int last = int(tiles_.size()) - 1;
    while (last > 0 && !tiles_[last].draggable) --last;
    dragTo_ = std::clamp(row * n + col, 0, last);
    autoScroll(at);
    update();
}

void DeskNoTileGrid::endDrag() {
    if (!dragging()) return;
    const int from = dragFrom_;
    const int to = dragTo_;
    // Cleared before the signal, so a receiver that calls setTiles or asks for a tile's place
    // finds the drag finished. A drop on the starting slot sends nothing.
    dragFrom_ = dragTo_ = -1;
    update();
    if (from != to) emit dropped(from, to);
}

void DeskNoTileGrid::autoScroll(QPointF at) {
    if (!area_) return;
    QScrollBar* bar = area_->verticalScrollBar();
    // The finger's height within the visible part. The step grows with the depth into the edge
    // zone: in a 600 high viewport a finger at 580 scrolls down by 28, one at 20 up by 28.
    const qreal top = at.y() - bar->value();
    const qreal height = area_->viewport()->height();
    if (top < kDeskNoEdge) bar->setValue(bar->value() - int(kDeskNoEdge - top));
    else if (top > height - kDeskNoEdge) bar->setValue(bar->value() + int(top - (height - kDeskNoEdge)));
}

void DeskNoTileGrid::setScrollGesture(bool on) {
    if (!area_) return;
    QWidget* viewport = area_->viewport();
    if (on) {
        QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    } else {
        // Ends a flick still in motion, which would otherwise go on moving the grid under a held
        // finger.
        QScroller::scroller(viewport)->stop();
        QScroller::ungrabGesture(viewport);
    }
}

void DeskNoTileGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    scrolling_ = false;
    pressAt_ = event->position();
    pressIndex_ = indexAt(pressAt_);
    // A press on a gap or a fixed tile starts no hold but can still scroll.
    if (sortMode_ && pressIndex_ >= 0 && tiles_[pressIndex_].draggable) hold_->start();
    event->accept();
}

void DeskNoTileGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    const QPointF at = event->position();
    if (dragging()) {
        moveDrag(at);
        return;
    }
    if (!sortMode_) return;  // the area's touch scrolling has it
    // The distance is the sum of both directions, so 6 across and 3 down already scrolls. Once
    // set, scrolling_ lasts until the next press, and this press can no longer become a drag.
    if (!scrolling_ && (at - pressAt_).manhattanLength() > kDeskNoSlop) {
        scrolling_ = true;
        hold_->stop();
    }
    if (scrolling_ && area_) {
        // The grid moves under the finger, so the finger's place in it stays put.
        QScrollBar* bar = area_->verticalScrollBar();
        // pressAt_ must stay unchanged here: a finger 20 px higher raises the bar by 20, which
        // brings the same spot of the grid back under it.
        bar->setValue(bar->value() - int(at.y() - pressAt_.y()));
    }
}

void DeskNoTileGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    hold_->stop();
    if (dragging()) {
        endDrag();
        return;
    }
    if (scrolling_ || sortMode_) return;
    const QPointF at = event->position();
    const int index = indexAt(at);
    // A tap counts when press and release hit the same tile; for an edit both must also lie in its
    // corner.
    if (index < 0 || index != pressIndex_) return;
    if (tiles_[index].add) emit addTapped();
    else if (editRect(index).contains(at) && editRect(index).contains(pressAt_)) emit editTapped(index);
}

void DeskNoTileGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void DeskNoTileGrid::paintTile(QPainter& p, const DeskNoTile& tile, const QRectF& r, bool lifted) const {
    p.setPen(QPen(lifted ? KeloColor::accent : kDeskNoTileBorder, 1));
    p.setBrush(KeloColor::white);
    // The half pixel inset keeps the 1 px border sharp and inside the tile.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (tile.add) {
        const QFont icon = keloIconFont(24);
        const QFont label = KeloTheme::font(14);
        const QRectF iconBox(r.center().x() - 12, r.center().y() - 24, 24, 24);
        p.setPen(KeloColor::accent);
        p.setFont(icon);
        p.drawText(iconBox, Qt::AlignCenter, KeloIcon::add.text());
        p.setFont(label);
        p.drawText(QRectF(r.left() + 8, r.center().y() + 4, r.width() - 16, 22), Qt::AlignCenter,
                   QFontMetricsF(label).elidedText(addLabel_, Qt::ElideRight, r.width() - 16));
        return;
    }
    const qreal pad = 12;
    // Title, with room for the corner icon.
    const QFont titleFont = KeloTheme::font(20, 600);
    const qreal titleWidth = r.width() - 2 * pad - 24;
    const QStringList lines = deskNoTitleLines(tile.title, titleFont, titleWidth);
    p.setFont(titleFont);
    p.setPen(KeloColor::text);
    const qreal lineHeight = QFontMetricsF(titleFont).height();
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(r.left() + pad, r.top() + 10 + i * lineHeight, titleWidth, lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    // Corner: move in sort mode, else edit.
    p.setFont(keloIconFont(18));
    p.setPen(sortMode_ ? KeloColor::secondaryText : KeloColor::accent);
    p.drawText(QRectF(r.right() - pad - 18, r.top() + 12, 18, 18), Qt::AlignCenter,
               (sortMode_ ? KeloIcon::move : KeloIcon::edit).text());
    // Capacity and the disabled mark.
    const qreal bottom = r.bottom() - 12 - 18;
    p.setPen(KeloColor::secondaryText);
    p.setFont(keloIconFont(16));
    p.drawText(QRectF(r.left() + pad, bottom + 1, 16, 16), Qt::AlignCenter, KeloIcon::user.text());
    p.setFont(KeloTheme::font(14));
    p.drawText(QRectF(r.left() + pad + 20, bottom, r.width() / 2, 18), Qt::AlignLeft | Qt::AlignVCenter,
               tile.capacity);
    if (tile.disabled) {
        p.setFont(keloIconFont(18));
        p.setPen(KeloColor::danger);
        p.drawText(QRectF(r.right() - pad - 18, bottom, 18, 18), Qt::AlignCenter, KeloIcon::removeCircle.text());
    }
}

void DeskNoTileGrid::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (tiles_.isEmpty()) return;
    const QRect exposed = event->rect();
    const int n = columns();
    const int rowStep = tileHeight + spacing;
    // Paints just the rows that the exposed area touches, which keeps large areas cheap. With a
    // row step of 118, an exposed top of 250 starts at row 2.
    const int firstRow = std::max(0, (exposed.top() - margin) / rowStep);
    const int lastRow = std::max(0, (exposed.bottom() - margin) / rowStep);
    const int first = firstRow * n;
    const int last = std::min(int(tiles_.size()) - 1, (lastRow + 1) * n - 1);
    for (int slot = first; slot <= last; ++slot) {
        const int index = tileInSlot(slot);
        const QRectF r = slotRect(slot);
        if (index < 0) {
            // Where the lifted tile would land.
            QPen pen(KeloColor::accent, 1, Qt::DashLine);
            p.setPen(pen);
            p.setBrush(KeloColor::accentLight);
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            continue;
        }
        paintTile(p, tiles_[index], r, false);
    }
    // Painted last so that the lifted tile lies over the others, slightly see-through.
    if (dragging()) {
        const QRectF lifted(dragAt_ - grabOffset_, slotRect(0).size());
        p.setOpacity(0.92);
        paintTile(p, tiles_[dragFrom_], lifted, true);
    }
}

}  // namespace kelo

#include "moc_deskno_tile_grid.cpp"
