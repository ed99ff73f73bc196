#pragma once
// Which goods the diners of the area the desk-number page shows may order:
// all goods, the goods of chosen categories, only chosen goods, or all but
// chosen goods. Read when the dialog opens, saved on Confirm; both id lists
// travel whatever the mode, so switching modes loses neither.
//
//   DeskAreaMenuDialog::show(this);   // closes with 1 once saved
#include "pages/desk/api/desk_no_manage_api.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloButtonGroup;
class KeloTable;
class KeloFormItem;
class KeloTableModel;
class ProviderScope;

class DeskAreaMenuDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 780;
    static constexpr int dialogHeight = 580;

    explicit DeskAreaMenuDialog(ProviderScope& scope, QWidget* parent = nullptr);
    static Future<DialogResult> show(const QWidget* context);

    const AreaGetMenuResp& setting() const { return setting_; }
    const QList<store_goods::GoodsCategorySelectorListItem>& categoryRows() const { return categories_; }
    const QList<Json::Object>& goodsRows() const { return goods_; }
    bool busy() const { return busy_; }
    // The saved setting has been read; only then can it be saved over.
    bool loaded() const { return loaded_; }
    KeloButtonGroup* modes() const { return modes_; }
    KeloButton* chooseButton() const { return choose_; }
    QLabel* countLabel() const { return count_; }
    KeloTable* table() const { return table_; }
    KeloDialogFooter* footer() const { return footer_; }

    void handlePrinterGoodsAndDeskConfGet();
    void handleCategoryListGet();
    void handleGoodsListGet();
    void handlePrinterGoodsAndDeskConfSet();
    void setGoodsType(qint64 type);
    void deleteRow(qint64 id);
    void openChooser();

private:
    void build();
    // A new language on the widgets there are: the lists, their rows and
    // their scroll place stay.
    void retext();
    void rebuild();

    ProviderScope& scope_;
    DeskNoManageApi api_;
    store_goods::StoreGoodsApi goodsApi_;
    AreaGetMenuResp setting_;
    QList<store_goods::GoodsCategorySelectorListItem> categories_;
    QList<Json::Object> goods_;
    bool busy_ = false;
    bool loaded_ = false;
    KeloDialogHeader* header_ = nullptr;
    KeloButtonGroup* modes_ = nullptr;
    KeloFormItem* modesItem_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QPointer<QWidget> list_;
    KeloButton* choose_ = nullptr;
    QLabel* count_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* rows_ = nullptr;
    // The list of each kind (categories, goods), made once on its first
    // showing and shown in turn.
    struct KindList {
        QPointer<QWidget> list;
        KeloFormItem* item = nullptr;
        KeloButton* choose = nullptr;
        QLabel* count = nullptr;
        KeloTable* table = nullptr;
        KeloTableModel* rows = nullptr;
    };
    KindList kinds_[2];
    KindList& kindList(int kind);
    KeloDialogFooter* footer_ = nullptr;
};

}  // namespace kelo
