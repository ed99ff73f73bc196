#pragma once
// The goods editor page ("/goods/store-goods-editor"): a store's own goods
// item or one of the brand's catalogue created or edited on one page, its
// sections writing straight into the one StoreGoodsEditorNotifier. The page
// pops with true after a save (the notifier closes it) and with no result
// when it is left by the back arrow or Cancel; however it is left, the
// notifier is reset so the next use starts empty.
//
//   pushNamedForResult(u"/goods/store-goods-editor"_s,
//                      QVariantMap{{"mode", "add"}, {"categoryId", 12}, {"preset", QVariantMap{{"type", 0}}}});
#include "pages/goods/store_goods/apis/store_goods_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCheckbox;
class KeloDrawerHeader;
class KeloKeyedChildren;
class StoreGoodsEditorNotifier;

struct StoreGoodsEditorParams {
    QString editType = QStringLiteral("add");  // "add" or "edit"
    std::optional<qint64> goodsId;
    std::optional<qint64> cateId;
    qint64 kindType = 0;     // goodsKind "type"
    qint64 kindHasSpec = 0;  // goodsKind "hasSpec"

    // From the route's arguments {mode, id, categoryId, preset {type, hasSpec}}.
    static StoreGoodsEditorParams fromRoute(const QVariant& arguments);
};

// The confirmation of a store item's edit: "Sync goods stock" unticked keeps
// the store's stock (isRetainStock true); ticked overwrites it.
class GoodsSyncDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit GoodsSyncDialog(std::function<void(const store_goods::StoreGoodsSyncReq&)> onConfirm,
                             QWidget* parent = nullptr);
    KeloCheckbox* syncStockBox() const { return box_; }
    const store_goods::StoreGoodsSyncReq& request() const { return req_; }
    void confirm();

private:
    std::function<void(const store_goods::StoreGoodsSyncReq&)> onConfirm_;
    store_goods::StoreGoodsSyncReq req_{.goodsId = 0, .isRetainPrice = false, .isRetainStock = true, .storeId = 0};
    KeloCheckbox* box_;
};

// The scrolling form: the loading, the brand's sync banner and the sections.
class StoreGoodsEditorForm : public QWidget {
    Q_OBJECT
public:
    StoreGoodsEditorForm(const StoreGoodsEditorParams& params, StoreGoodsEditorNotifier* editor,
                         QWidget* parent = nullptr);
    ~StoreGoodsEditorForm() override;
    bool isLoading() const { return loading_; }
    QWidget* section(const char* objectName) const;

private:
    void start();
    // Shows the record: the sections its kind has, each kept and brought up to date.
    void refresh();
    QWidget* makeSection(const QString& key);

    StoreGoodsEditorParams params_;
    QPointer<StoreGoodsEditorNotifier> editor_;
    bool loading_ = true;
    QVBoxLayout* column_;
    QWidget* loadingView_;
    QWidget* content_;
    KeloKeyedChildren* sections_;
};

class StoreGoodsEditor : public QWidget {
    Q_OBJECT
public:
    explicit StoreGoodsEditor(const StoreGoodsEditorParams& params, QWidget* parent = nullptr);
    QString title() const { return title_; }
    StoreGoodsEditorForm* form() const { return form_; }
    QWidget* footer() const { return footer_; }
    KeloButton* saveButton() const { return save_; }
    KeloButton* cancelButton() const { return cancel_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The footer's save: the checks, the confirmation, then the notifier's save.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void submit();

    StoreGoodsEditorParams params_;
    QPointer<StoreGoodsEditorNotifier> editor_;
    QString title_;
    bool built_ = false;
    KeloDrawerHeader* header_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    StoreGoodsEditorForm* form_ = nullptr;
    QWidget* footer_ = nullptr;
    KeloButton* cancel_ = nullptr;
    KeloButton* save_ = nullptr;
};

// Fills the goods library's hook that opens the add-on creator, and the
// optional groups section's hook that opens the library's add-group dialog.
void installStoreGoodsEditorHooks();

}  // namespace kelo
