#pragma once
// The frame of an editor section that lists the record's rows or cards (the
// attribute and add-on groups, the fixed items, the product groups) with its
// add button, made once: the rows are keyed (KeloKeyedChildren), so a kept
// row keeps its widgets, a removed one goes and a moved one moves, and they
// are reordered by a long press and a drag.
#include "widgets/common/kelo_drag_reorder.h"
#include "widgets/common/kelo_keyed_children.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QVBoxLayout;
class QWidget;

namespace kelo {

namespace store_goods {
class StoreGoodsEditorButton;
}

class StoreGoodsCardColumn : public QObject {
public:
    // `above`: widgets over the rows (a header row, a loading line), shown or
    // hidden by the section.
    StoreGoodsCardColumn(QWidget* section, QVBoxLayout* column, int spacing, const QString& addName,
                         std::function<void()> onAdd, KeloDragReorder::Move move, const QList<QWidget*>& above = {});

    QWidget* addButton() const;
    QWidget* list() const { return list_; }
    KeloKeyedChildren* rows() const { return rows_; }

    // The rows are now `keys`, in this order; the add button reads `addLabel`.
    void show(const QStringList& keys, const KeloKeyedChildren::Make& make, const KeloKeyedChildren::Update& update,
              const QString& addLabel);

private:
    QWidget* section_;
    KeloDragReorder::Move move_;
    QWidget* list_;
    KeloKeyedChildren* rows_;
    QPointer<KeloDragReorder> reorder_;
    QStringList reorderKeys_;
    store_goods::StoreGoodsEditorButton* add_;
};

}  // namespace kelo
