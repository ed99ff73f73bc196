#pragma once
// The attribute picker "选择做法" / "Select Option" and the add-on picker
// "选择加料" / "Select Add-ons": the catalogue's groups, the current group's
// values, and the chosen groups with their values; groups and values can be
// created in place (they stay on the back-end whatever the picker ends
// with). Each works on a copy of the goods' groups and hands the choice back
// only on Confirm; the catalogue is fetched once per opening.
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "pages/goods/store_goods/apis/store_goods_lost_creates.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"

#include <QList>

#include <functional>
#include <optional>

namespace kelo {

class GoodsAttrSelector : public store_goods::GoodsSelectorDialog {
    Q_OBJECT
public:
    GoodsAttrSelector(const QList<store_goods::GoodsExtraList>& groups,
                      std::function<void(const QList<store_goods::GoodsExtraList>&)> onConfirm, QWidget* parent = nullptr);

    // Loads the attribute groups; whether they were read.
    Future<bool> handleAttrListGet();
    void handleAttrChoose(qint64 valueId, bool checked);
    void selectAttrGroup(qint64 groupId);
    void removeAttrValue(qint64 groupId, qint64 valueId);
    void removeAttrGroup(qint64 groupId);
    void createAttrGroup(const QList<QString>& texts);
    void createAttrValue(const QString& name);
    void confirm() override;

    const QList<store_goods::GoodsExtraList>& selected() const { return selected_; }
    const QList<store_goods::GoodsAttributeListStruct>& catalogue() const { return list_; }
    std::optional<qint64> currentGroup() const { return current_; }

private:
    void load() override { handleAttrListGet(); }
    void refresh() override;
    store_goods::GoodsAttributeListStruct* groupOf(qint64 id);
    Future<ApiOutcome<store_goods::StoreAttrCreateInterface>> attrCreate(const QString& name, qint64 parentId);
    // What a lost create of `name` under `parentId` is known by.
    Json lostKey(const QString& name, qint64 parentId) const;
    bool shown(const QString& name, qint64 parentId);

    QList<store_goods::GoodsExtraList> selected_;
    std::function<void(const QList<store_goods::GoodsExtraList>&)> onConfirm_;
    store_goods::StoreGoodsApi api_;
    QList<store_goods::GoodsAttributeListStruct> list_;
    // A create whose answer was lost: the same again reads the list first.
    store_goods::LostCreates lostCreates_;
    std::optional<qint64> current_;
    bool busy_ = false;
};

class GoodsIngredientSelector : public store_goods::GoodsSelectorDialog {
    Q_OBJECT
public:
    GoodsIngredientSelector(const QList<store_goods::GoodsExtraList>& groups,
                            std::function<void(const QList<store_goods::GoodsExtraList>&)> onConfirm,
                            QWidget* parent = nullptr);

    // Loads the add-on categories; whether they were read.
    Future<bool> handleIngredientListGet();
    void handleIngredientChoose(qint64 addOnId, bool checked);
    void selectIngredientGroup(qint64 categoryId);
    void removeIngredientValue(qint64 groupId, qint64 addOnId);
    void removeIngredientGroup(qint64 groupId);
    void createIngredientCategory(const QString& name);
    void createIngredientValue();
    // An add-on the creator saved in the current category.
    void addCreated(qint64 categoryId, const store_goods::GoodsIngredientStruct& saved);
    void confirm() override;

    const QList<store_goods::GoodsExtraList>& selected() const { return selected_; }
    const QList<store_goods::GoodsIngredientCategoryListStruct>& catalogue() const { return list_; }
    std::optional<qint64> currentCategory() const { return current_; }
    // A group the picker adds: Optional, 0 to no limit, 1 of each, prices shown.
    static store_goods::GoodsExtraList newGroup(qint64 id, const QString& name);

private:
    void load() override;
    void refresh() override;
    store_goods::GoodsIngredientCategoryListStruct* categoryOf(qint64 id);
    QString label(const QString& name, double price) const;

    QList<store_goods::GoodsExtraList> selected_;
    std::function<void(const QList<store_goods::GoodsExtraList>&)> onConfirm_;
    store_goods::StoreGoodsApi api_;
    QList<store_goods::GoodsIngredientCategoryListStruct> list_;
    // A create whose answer was lost: the same again reads the list first.
    store_goods::LostCreates lostCreates_;
    std::optional<qint64> current_;
    bool busy_ = false;
    QString symbol_;
};

}  // namespace kelo
