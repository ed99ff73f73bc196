/*
 * Wraps items into rows with a single routine, doLayout(), that both measures and places.
 * heightForWidth() runs it without touching the items and setGeometry() runs it with apply on, so
 * the height promised matches the rows laid out. The layout owns its items, and takeAt() hands an
 * item over to the caller.
 */
#include "widgets/common/kelo_flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace kelo {

KeloFlowLayout::KeloFlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent), hSpacing_(hSpacing), vSpacing_(vSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

// takeAt() returns null once the list is empty, which ends the loop. The widgets belong to their
// parent and are not deleted with their items.
KeloFlowLayout::~KeloFlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void KeloFlowLayout::setSpacings(int hSpacing, int vSpacing) {
    hSpacing_ = hSpacing;
    vSpacing_ = vSpacing;
    invalidate();
}

void KeloFlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* KeloFlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* KeloFlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int KeloFlowLayout::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), false); }

// Wide enough for the widest item alone in a row; the height needed for several rows comes from
// heightForWidth().
QSize KeloFlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize KeloFlowLayout::sizeHint() const {
    // One row when nothing constrains the width.
    int w = 0, h = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        w += (w ? hSpacing_ : 0) + s.width();
        h = std::max(h, s.height());
    }
    const QMargins m = contentsMargins();
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

void KeloFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

// Width 100, spacings 10 and 5, three items of 40 x 20: the second ends at 90 and fits, the third
// would end at 140 and wraps to y = 25, so the height is 45.
int KeloFlowLayout::doLayout(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        // right() is the last pixel inside, hence the + 1. The first test keeps an item wider than
        // the area in the row it starts, instead of leaving an empty row above it.
        if (x > area.x() && x + s.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + vSpacing_;
            rowHeight = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + hSpacing_;
        rowHeight = std::max(rowHeight, s.height());
    }
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}

}  // namespace kelo
