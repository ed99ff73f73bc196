/*
 * Lays out the rows of a section with fixed widgets above and the add button below, and keeps drag
 * reordering in step with the rows. The constructor builds the frame once; the section then calls
 * show() with the current keys whenever its record changes. A drop is reported only through the
 * move callback, so the section has to change its record and call show() again.
 */
#include "pages/goods/store_goods/editor/widgets/store_goods_card_column.h"

#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"

#include <QVBoxLayout>

namespace kelo {

using store_goods::StoreGoodsEditorButton;
using store_goods::StoreGoodsEditorLayout;

StoreGoodsCardColumn::StoreGoodsCardColumn(QWidget* section, QVBoxLayout* column, int spacing, const QString& addName,
                                           std::function<void()> onAdd, KeloDragReorder::Move move,
                                           const QList<QWidget*>& above)
    : QObject(section), section_(section), move_(std::move(move)) {
    auto* c = new QWidget(section);
    auto* outer = new QVBoxLayout(c);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    list_ = new QWidget;
    auto* rows = new QVBoxLayout(list_);
    rows->setContentsMargins(16, 16, 16, 0);
    rows->setSpacing(spacing);
    for (QWidget* w : above) rows->addWidget(w);
    outer->addWidget(new StoreGoodsEditorLayout(list_));
    column->addWidget(c);
    // The rows start after the widgets above them: with one header the first row sits at layout
    // index 1.
    rows_ = new KeloKeyedChildren(rows, this, int(above.size()));
    add_ = new StoreGoodsEditorButton(QString(), list_);
    add_->setObjectName(addName);
    QObject::connect(add_, &KeloTapArea::tapped, this, std::move(onAdd));
    rows->addSpacing(10);
    rows->addWidget(add_);
}

QWidget* StoreGoodsCardColumn::addButton() const { return add_; }

void StoreGoodsCardColumn::show(const QStringList& keys, const KeloKeyedChildren::Make& make,
                                const KeloKeyedChildren::Update& update, const QString& addLabel) {
    rows_->update(keys, make, update);
    // The reorder is made again when the rows changed (after a drop, a
    // removal or a pick; never under a drag).
    if (!reorder_ || reorderKeys_ != rows_->keys()) {
        // The old reorder object goes before a new one is made on the same list, so two never
        // handle one drag. The callback is copied from move_, which stays for the next rebuild.
        delete reorder_.data();
        reorder_ = new KeloDragReorder(list_, KeloDragReorder::Arrangement::column, move_);
        for (QWidget* row : rows_->children()) reorder_->addItem(row);
        reorderKeys_ = rows_->keys();
    }
    if (rows_->lastMade() || rows_->lastDropped()) {
        // New rows show at once, and the form takes the section's new height now.
        for (QWidget* row : rows_->children())
            if (row->isHidden()) row->show();
        goodsEditorRelayout(section_);
    }
    add_->setLabel(addLabel);
}

}  // namespace kelo
