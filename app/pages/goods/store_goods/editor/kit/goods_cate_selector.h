#pragma once
// The category picker "选择分类" / "Choose Categories" (428 × 410): the store's
// or brand's two-level category tree with expandable parents, partly ticked
// parents, disabled entries and, unless hidden, a row that creates a
// first-level category in place. The picker works on its own copy of the
// selection and hands it back only on Confirm (ids, and the names joined by
// "，" / ", "); categories created meanwhile stay on the back-end.
//
//   KeloNavigator::showDialog(this, new store_goods::GoodsCateSelector(
//       {.selectedIds = goods.categoryList, .onConfirm = [](const QList<qint64>& ids, const QString& names) { ... }}));
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "pages/goods/store_goods/apis/store_goods_lost_creates.h"
#include "widgets/common/kelo_dialog.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCheckbox;
class KeloFormInput;
class KeloKeyedChildren;

namespace store_goods {

struct GoodsCateSelectorSpec {
    QList<qint64> selectedIds;
    bool showBrand = false;   // sent as the list's showBrand
    bool createRow = true;    // the create row (the goods-with-specs picker hides it)
    std::function<void(const QList<qint64>& ids, const QString& names)> onConfirm;
};

class GoodsCateSelector : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit GoodsCateSelector(GoodsCateSelectorSpec spec, QWidget* parent = nullptr);

    // Loads the tree (once per opening; the dialog starts it itself).
    // Loads the category tree; whether it was read.
    Future<bool> handleCateLsGet();
    // Creates a first-level category with the typed name.
    void handleCateCreate();
    void confirm();

    // A category's box ticked (true) or unticked, as a tap on its row does.
    void toggle(qint64 id, bool checked);
    void toggleExpand(qint64 id);
    // The tree as a list answer gives it (names of the selection collected again).
    void setCategories(QList<GoodsCategoryListStruct> tree);

    const QList<GoodsCategoryListStruct>& categories() const { return cateLs_; }
    const QList<qint64>& selectedIds() const { return selectedIds_; }
    const QStringList& selectedNames() const { return selectedNames_; }
    bool isExpanded(qint64 id) const { return expanded_.value(id, false); }
    bool canCreate() const { return canCreate_; }
    // The row's box of a listed (shown) category, or none.
    KeloCheckbox* boxOf(qint64 id) const { return boxes_.value(id); }
    KeloFormInput* nameInput() const { return nameInput_; }
    KeloButton* createButton() const { return createButton_; }
    bool isLoaded() const { return loaded_; }

    // Check state of a listed category: ticked, and partly ticked.
    bool isChecked(const GoodsCategoryListStruct& c) const;
    bool isIndeterminate(const GoodsCategoryListStruct& c) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildList();
    void refreshChecks();
    QWidget* categoryRow(const GoodsCategoryListStruct& c, bool child);
    const GoodsCategoryListStruct* find(qint64 id) const;
    void select(const GoodsCategoryListStruct& c);
    void unselect(const GoodsCategoryListStruct& c);

    GoodsCateSelectorSpec spec_;
    StoreGoodsApi api_;
    QList<GoodsCategoryListStruct> cateLs_;
    QList<qint64> selectedIds_;
    QStringList selectedNames_;
    QHash<qint64, bool> expanded_;
    QString typedName_;
    qint64 storeId_ = 0;
    bool brand_ = false;
    bool canCreate_ = false;
    bool creating_ = false;
    // A create whose answer was lost: the same again reads the tree first and
    // goes only when no first-level category has the name.
    LostCreates lostCreates_;
    bool started_ = false;
    bool loaded_ = false;
    QScrollArea* scroll_ = nullptr;
    QPointer<QWidget> list_;
    KeloKeyedChildren* rows_ = nullptr;
    QHash<qint64, KeloCheckbox*> boxes_;
    KeloFormInput* nameInput_ = nullptr;
    KeloButton* createButton_ = nullptr;
};

}  // namespace store_goods
}  // namespace kelo
