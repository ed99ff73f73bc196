#pragma once
// The attribute ("做法") and add-on ("加料") sections of a normal goods item:
// its groups with their value chips (star, delete), the attribute default,
// the add-on group's mode and limits, and the pickers that choose them.
// Everything is written straight into the record.
#include "pages/goods/store_goods/apis/store_goods_models.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class StoreGoodsCardColumn;
class StoreGoodsEditorNotifier;

class StoreGoodsAttrEditor : public QWidget {
    Q_OBJECT
public:
    explicit StoreGoodsAttrEditor(StoreGoodsEditorNotifier* editor, QWidget* parent = nullptr);
    // Shows the record: the card of every group that stays is kept and shows it.
    void refresh();

    void removeGroup(qint64 groupId);
    void removeValue(qint64 groupId, qint64 valueId);
    void setRecommend(qint64 groupId, qint64 valueId, qint64 recommend);
    void setDefault(qint64 groupId, qint64 valueId);
    // A group, or a value of a group, moved from one place to another, as
    // the drag hands it on.
    void moveGroup(int from, int to);
    void moveValue(qint64 groupId, int from, int to);
    void openSelector();
    void applySelected(const QList<store_goods::GoodsExtraList>& groups);
    QWidget* addButton() const;

private:
    QPointer<StoreGoodsEditorNotifier> editor_;
    QVBoxLayout* column_;
    StoreGoodsCardColumn* cards_ = nullptr;
};

class StoreGoodsIngredientEditor : public QWidget {
    Q_OBJECT
public:
    explicit StoreGoodsIngredientEditor(StoreGoodsEditorNotifier* editor, QWidget* parent = nullptr);
    // Shows the record: the card of every group that stays is kept and shows it.
    void refresh();

    void removeGroup(qint64 groupId);
    void removeValue(qint64 groupId, qint64 valueId);
    void setRecommend(qint64 groupId, qint64 valueId, qint64 recommend);
    void setMode(qint64 groupId, qint64 required);
    void moveGroup(int from, int to);
    void moveValue(qint64 groupId, int from, int to);
    void openSelector();
    void applySelected(const QList<store_goods::GoodsExtraList>& groups);
    QWidget* addButton() const;
    // Counts as the number inputs store them: whole numbers of 0 to 127.
    static qint64 boundedCount(const QString& text, qint64 lowest = 0);

private:
    store_goods::GoodsExtraList* groupOf(qint64 groupId);

    QPointer<StoreGoodsEditorNotifier> editor_;
    QVBoxLayout* column_;
    StoreGoodsCardColumn* cards_ = nullptr;
};

}  // namespace kelo
