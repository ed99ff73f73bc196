#pragma once
// The product group dialogs a set meal's optional items use: the add dialog
// (pick existing groups, or create one), the selector (a searchable, paged
// list of the groups with tick boxes, at most ten ticked) and the read-only
// detail of one group. Results leave only through the callbacks.
//
//   DialogGoodsCombinationAdd::show(this, {.selectedIds = ids, .canCreate = true,
//                                          .onSelected = [](const auto& groups) { ... }});
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "pages/goods/store_goods/apis/store_goods_catalogue_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;
class KeloPagination;
struct KeloTableColumn;
class KeloTable;
class KeloTableModel;
class KeloTapArea;
class StoreGoodsNotifier;
class StoreGoodsSearchBox;
class StoreGoodsMenuBox;

// A set meal holds at most this many product groups.
inline constexpr int kCombinationGroupLimit = 10;

using CombinationGroupsPicked = std::function<void(const QList<store_goods::GoodsCombinationListItem>&)>;

// ---- detail

// The rule line's parts, in order, each with whether it stands out in the accent colour.
QList<std::pair<QString, bool>> combinationRuleParts(const store_goods::GoodsCombinationStruct& group);

class DialogGoodsCombinationDetail : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogGoodsCombinationDetail(StoreGoodsNotifier* goods, qint64 id, QWidget* parent = nullptr);
    static Future<QVariant> show(const QWidget* from, qint64 id);
    bool isLoading() const { return loading_; }
    const std::optional<store_goods::GoodsCombinationStruct>& detail() const { return detail_; }
    KeloTable* table() const { return table_; }

private:
    void detailGet();
    // Shows the spinner, No data or the group in the widgets there are.
    void showDetail();
    QList<KeloTableColumn> columns();
    const store_goods::GoodsCombinationGoodsInfo* goodsAt(int i) const;
    QPointer<StoreGoodsNotifier> goods_;
    qint64 id_;
    std::optional<store_goods::GoodsCombinationStruct> detail_;
    bool loading_ = false;
    QVBoxLayout* column_ = nullptr;
    QWidget* spinner_ = nullptr;
    QLabel* none_ = nullptr;
    QLabel* name_ = nullptr;
    QWidget* facts_ = nullptr;
    QLabel* groupId_ = nullptr;
    QLabel* status_ = nullptr;
    KeloKeyedChildren* ruleParts_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* rows_ = nullptr;
};

// ---- selector

struct DialogGoodsCombinationSelectorSpec {
    QList<qint64> selectedIds;
    CombinationGroupsPicked onSelected;
};

class DialogGoodsCombinationSelector : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit DialogGoodsCombinationSelector(DialogGoodsCombinationSelectorSpec spec, QWidget* parent = nullptr);
    static Future<QVariant> show(const QWidget* from, DialogGoodsCombinationSelectorSpec spec);

    void combinationListGet(int page);
    // A tap on a row's box.
    void selectedChange(const store_goods::GoodsCombinationListItem& group);
    void chooseStatus(qint64 status);
    void search(const QString& keywords);
    void reset();
    void confirm();

    bool isLoading() const { return loading_; }
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }
    qint64 total() const { return total_; }
    qint64 status() const { return status_; }
    const QList<store_goods::GoodsCombinationListItem>& list() const { return list_; }
    QList<qint64> selectedIds() const;
    KeloTable* table() const { return table_; }
    StoreGoodsSearchBox* searchBox() const { return search_; }
    QWidget* pagination() const { return pager_; }

private:
    void rebuild();
    void buildTable();
    void openStatusMenu();
    QString keywords_;
    qint64 status_ = 1;
    int page_ = 1;
    qint64 total_ = 0;
    int pageCount_ = 0;
    int reloadCount_ = 0;
    bool loading_ = false;
    QList<store_goods::GoodsCombinationListItem> list_;
    // The ticked groups, in the order ticked.
    QList<store_goods::GoodsCombinationListItem> selected_;
    DialogGoodsCombinationSelectorSpec spec_;
    store_goods::StoreGoodsApi api_;
    StoreGoodsSearchBox* search_ = nullptr;
    StoreGoodsMenuBox* statusBox_ = nullptr;
    QVBoxLayout* tableSlot_ = nullptr;
    QPointer<QWidget> tableArea_;
    QPointer<QWidget> pager_;               // the pager while the list has pages
    QPointer<KeloPagination> pagerMade_;    // made at the first page count, then kept
    KeloTable* table_ = nullptr;
    KeloTableModel* rows_ = nullptr;
    QWidget* countLine_ = nullptr;
};

// ---- add

struct DialogGoodsCombinationAddSpec {
    QList<qint64> selectedIds;
    bool canCreate = false;
    CombinationGroupsPicked onSelected;
};

class DialogGoodsCombinationAdd : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit DialogGoodsCombinationAdd(DialogGoodsCombinationAddSpec spec, QWidget* parent = nullptr);
    static Future<QVariant> show(const QWidget* from, DialogGoodsCombinationAddSpec spec);
    void pick();
    void create();
    QList<KeloTapArea*> choices() const { return choices_; }

private:
    DialogGoodsCombinationAddSpec spec_;
    QPointer<QWidget> from_;  // the screen the next dialog opens over
    QList<KeloTapArea*> choices_;
};

}  // namespace kelo
