#include "widgets/common/kelo_keyed_children.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHash>
#include <QLayout>

#include <algorithm>

namespace kelo {

KeloKeyedChildren::KeloKeyedChildren(QLayout* layout, QObject* parent, int first)
    : QObject(parent), layout_(layout), first_(first) {}

KeloKeyedChildren::Placer KeloKeyedChildren::gridPlacer(int perRow, Qt::Alignment alignment) {
    return [perRow, alignment](QLayout* layout, const QList<QWidget*>& children) {
        auto* grid = static_cast<QGridLayout*>(layout);
        for (int i = 0; i < children.size(); ++i) {
            const int at = grid->indexOf(children[i]);
            int row = -1, col = -1, rowSpan = 0, colSpan = 0;
            if (at >= 0) grid->getItemPosition(at, &row, &col, &rowSpan, &colSpan);
            if (row == i / perRow && col == i % perRow) continue;
            if (at >= 0) grid->removeWidget(children[i]);
            grid->addWidget(children[i], i / perRow, i % perRow, alignment);
        }
    };
}

QList<QWidget*> KeloKeyedChildren::children() const {
    QList<QWidget*> out;
    out.reserve(children_.size());
    for (const QPointer<QWidget>& w : children_) out.append(w.data());
    return out;
}

void KeloKeyedChildren::update(const QStringList& keys, const Make& make, const Update& update) {
    // The same keys in the same order (a count changed, a price): each child
    // shows its item where it is; nothing is looked up, made or moved.
    if (keys == keys_ && std::all_of(children_.cbegin(), children_.cend(), [](const QPointer<QWidget>& w) { return !w.isNull(); })) {
        lastMade_ = 0;
        lastDropped_ = 0;
        if (update)
            for (int j = 0; j < children_.size(); ++j) update(children_[j].data(), j);
        return;
    }
    // The kept widgets by key, in their old order.
    QHash<QString, QList<QWidget*>> pool;
    for (int i = 0; i < children_.size(); ++i)
        if (children_[i]) pool[keys_[i]].append(children_[i].data());
    QList<QPointer<QWidget>> next;
    next.reserve(keys.size());
    lastMade_ = 0;
    lastDropped_ = 0;
    QList<int> made;
    for (int j = 0; j < keys.size(); ++j) {
        auto it = pool.find(keys[j]);
        if (it != pool.end() && !it->isEmpty()) {
            next.append(it->takeFirst());
        } else {
            next.append(nullptr);
            made.append(j);
        }
    }
    for (auto it = pool.begin(); it != pool.end(); ++it)
        for (QWidget* w : std::as_const(*it)) {
            if (layout_) layout_->removeWidget(w);
            // Out of its parent at once, so no look-up finds it until it is deleted.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
            ++lastDropped_;
        }
    if (update)
        for (int j = 0; j < next.size(); ++j)
            if (next[j]) update(next[j], j);
    for (int j : std::as_const(made)) {
        next[j] = make ? make(j) : nullptr;
        if (!next[j]) next[j] = new QWidget;
        ++lastMade_;
    }
    keys_ = keys;
    children_ = std::move(next);
    place();
}

void KeloKeyedChildren::place() {
    if (!layout_) return;
    const QList<QWidget*> all = children();
    if (placer_) {
        placer_(layout_, all);
        return;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout_.data())) {
        // Only the children not yet in their slot move.
        for (int j = 0; j < all.size(); ++j) {
            // The slot itself is read: a look-up of each child's index would
            // make a long list's update quadratic.
            if (QLayoutItem* item = box->itemAt(first_ + j); item && item->widget() == all[j]) continue;
            box->removeWidget(all[j]);
            box->insertWidget(first_ + j, all[j]);
        }
        return;
    }
    bool inOrder = true;
    for (int j = 0; j < all.size() && inOrder; ++j) inOrder = layout_->indexOf(all[j]) == first_ + j;
    if (inOrder) return;
    for (QWidget* w : all) layout_->removeWidget(w);
    for (QWidget* w : all) layout_->addWidget(w);
}

}  // namespace kelo

#include "moc_kelo_keyed_children.cpp"
