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
class QVBoxLayout;

namespace kelo {

class StoreGoodsEditorNotifier;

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
    QWidget* addButton() const { return add_; }
    QScrollArea* scrollArea() const { return scroll_; }

    void rebuild();

private:
    QWidget* buildRow(store_goods::GoodsDetailSpecData& spec, int index);
    QWidget* buildCell(store_goods::GoodsDetailSpecData& spec, const QString& key);
    QWidget* thumbCell(qint64 optionId);

    QPointer<StoreGoodsEditorNotifier> editor_;
    QVBoxLayout* column_;
    QPointer<QWidget> content_;
    QScrollArea* scroll_ = nullptr;
    QWidget* add_ = nullptr;
    QHash<qint64, QWidget*> rows_;
};

}  // namespace kelo
