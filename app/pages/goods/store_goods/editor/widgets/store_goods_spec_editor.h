#pragma once
// The spec section of the goods editor: one row per spec of the record with
// its price, stock, codes and (for several specs) picture and recommend
// switch, the title bar's stick and delete, and "Add Spec", which opens the
// spec picker. Rows are keyed by their spec value (optionId).
#include "pages/goods/store_goods/apis/store_goods_models.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QScrollArea;

namespace kelo {

class KeloKeyedChildren;
class StoreGoodsEditorNotifier;
namespace store_goods {
class StoreGoodsEditorButton;
}

class StoreGoodsSpecEditor : public QWidget {
    Q_OBJECT
public:
    explicit StoreGoodsSpecEditor(StoreGoodsEditorNotifier* editor, QWidget* parent = nullptr);

    // The column keys shown for a kind of goods (hidden ones included, zero wide).
    static QStringList columnsOf(qint64 type);
    // Whether a column's cells are drawn for this goods.
    static bool columnShown(const QString& key, qint64 type, bool hasSpec);
    static int columnWidth(const QString& key);

    void handleStick(qint64 optionId);
    void handleDelete(qint64 optionId);
    // The spec picker's confirmed group, applied to the rows.
    void applySelected(const store_goods::GoodsExtraList& group);
    void openSelector();

    // The row widget of a spec value, and its cell of a column.
    QWidget* row(qint64 optionId) const { return rows_.value(optionId); }
    QWidget* cell(qint64 optionId, const QString& key) const;
    // "Add Spec" while the goods has several specs, nullptr otherwise.
    QWidget* addButton() const;
    QScrollArea* scrollArea() const { return scroll_; }

    // Shows the record: the row of every spec value that stays is kept.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The frame as high as the table, so no row scrolls inside it.
    void fitTable();
    QWidget* buildRow(const store_goods::GoodsDetailSpecData& spec);
    QWidget* buildCell(const store_goods::GoodsDetailSpecData& spec, const QString& key, QWidget* row);
    QWidget* thumbCell(qint64 optionId, QWidget* row);

    QPointer<StoreGoodsEditorNotifier> editor_;
    QWidget* table_;
    KeloKeyedChildren* headers_;
    KeloKeyedChildren* specRows_;
    QScrollArea* scroll_;
    QWidget* addGap_;
    QPointer<store_goods::StoreGoodsEditorButton> addButton_;
    QHash<qint64, QWidget*> rows_;
};

}  // namespace kelo
