#pragma once
// The add-on creator "新建加料商品" / "New Add-on" (and "编辑加料商品" / "Edit
// Add-on" with an id): category, name, price and base stock of one add-on,
// saved through the catalogue's API and handed to the opener. An edit passes
// through IngredientSyncDialog, which asks whether the store's stock is
// synchronised too.
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "pages/goods/store_goods/apis/store_goods_lost_creates.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloCheckbox;
class KeloFormInput;

struct GoodsIngredientCreatorSpec {
    std::optional<QString> categoryName;  // given: shown as text, not changeable
    qint64 categoryId = -1;
    std::optional<qint64> ingredientId;   // given: the add-on is loaded and edited
    QList<KeloFormSelectOption> categoryOptions;
    std::function<void(const store_goods::GoodsIngredientStruct&)> onSaved;
    // A create whose answer was lost, or found made when asked again: the
    // caller's list is to be read again to show what the store holds.
    std::function<void()> onLost;
};

class GoodsIngredientCreator : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit GoodsIngredientCreator(GoodsIngredientCreatorSpec spec, QWidget* parent = nullptr);

    // The record as a new add-on starts.
    static store_goods::GoodsIngredientStruct emptyRecord();
    const store_goods::GoodsIngredientStruct& record() const { return record_; }
    store_goods::GoodsIngredientStruct& record() { return record_; }
    bool isLoading() const { return loading_; }
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void build();
    // What the kept fields show: the stock row by the stock type, the texts.
    void showRecord();
    bool checked();
    void handleIngredientCreate();
    // Reads the add-ons of the record's category and name; whether they were read.
    Future<bool> ingredientNamedRead(const store_goods::GoodsIngredientStruct& record);
    void handleIngredientUpdate();

    GoodsIngredientCreatorSpec spec_;
    store_goods::StoreGoodsApi api_;
    store_goods::GoodsIngredientStruct record_;
    // A create whose answer was lost: the same again reads the add-ons first.
    store_goods::LostCreates lostCreates_;
    bool namedShown_ = false;  // the last read showed an add-on of the record's name
    qint64 storeId_ = 0;
    bool brand_ = false;
    bool retainStock_ = false;
    bool loading_ = true;
    bool started_ = false;
    bool saving_ = false;
    QVBoxLayout* body_ = nullptr;
    QPointer<QWidget> form_;
    KeloDialogHeader* header_ = nullptr;
    QLabel* categoryLabel_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* priceLabel_ = nullptr;
    QLabel* stockLabel_ = nullptr;
    KeloFormInput* name_ = nullptr;
    KeloFormInput* price_ = nullptr;
    KeloFormSelect* stockType_ = nullptr;
    KeloFormInput* stock_ = nullptr;
    QWidget* refill_ = nullptr;
    KeloCheckbox* refillBox_ = nullptr;
    QLabel* refillText_ = nullptr;
};

// "您确认编辑当前加料商品吗？": "Sync goods stock" starts ticked (the store's
// stock is overwritten); Confirm reports the retain-stock flag and closes with true.
class IngredientSyncDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit IngredientSyncDialog(std::function<void(bool isRetainStock)> onConfirm, QWidget* parent = nullptr);
    KeloCheckbox* syncStockBox() const { return box_; }
    void confirm();

private:
    std::function<void(bool)> onConfirm_;
    bool retainStock_ = false;
    KeloCheckbox* box_;
};

}  // namespace kelo
