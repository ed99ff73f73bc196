#pragma once
// The spec picker "选择规格" / "Select Spec": the catalogue's spec groups, the
// values of the current group and the chosen ones; groups and values can be
// created in place. A goods item has one spec group: choosing a value of
// another group replaces the choice. Works on a copy; Confirm hands it back.
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "pages/goods/store_goods/apis/store_goods_lost_creates.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

class GoodsSpecSelector : public store_goods::GoodsSelectorDialog {
    Q_OBJECT
public:
    GoodsSpecSelector(const store_goods::GoodsExtraList& spec,
                      std::function<void(const store_goods::GoodsExtraList&)> onConfirm, QWidget* parent = nullptr);

    // Loads the spec groups; whether they were read.
    Future<bool> handleSpecListGet();
    void handleSpecChoose(qint64 valueId, bool checked);
    void handleSpecRemove(qint64 id);
    void selectSpecGroup(qint64 groupId);
    void createSpecValue(const QString& name);
    void createSpecGroup(const QList<QString>& names);
    void confirm() override;

    const store_goods::GoodsExtraList& selected() const { return selected_; }
    const QList<store_goods::GoodsSpecListStruct>& groups() const { return list_; }
    std::optional<qint64> currentGroup() const { return current_; }

private:
    void load() override { handleSpecListGet(); }
    // What a lost create of `name` under `parentId` is known by.
    Json lostKey(const QString& name, qint64 parentId) const;
    bool shown(const QString& name, qint64 parentId);
    void refresh() override;
    store_goods::GoodsSpecListStruct* groupOf(qint64 id);
    Future<ApiOutcome<store_goods::StoreSpecCreateInterface>> specCreate(const QString& name, qint64 parentId);

    store_goods::GoodsExtraList selected_;
    std::function<void(const store_goods::GoodsExtraList&)> onConfirm_;
    store_goods::StoreGoodsApi api_;
    QList<store_goods::GoodsSpecListStruct> list_;
    std::optional<qint64> current_;
    bool busy_ = false;
    // A create whose answer was lost: the same again reads the groups first.
    store_goods::LostCreates lostCreates_;
};

}  // namespace kelo
