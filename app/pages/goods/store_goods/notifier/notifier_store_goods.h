#pragma once
// The one state of the goods library: the goods list, the category tree,
// the specs, the attributes, the add-ons with their categories and the
// product groups, each with its filters, paging and selection; the edit
// operations and the sort mode. Every tab and dialog of the library reads
// the one instance (storeGoodsNotifierProvider) and keeps nothing of its
// own; the goods sale control's linked-goods dialog loads the goods list
// through it as well.
//
//   auto* goods = kelo::ProviderScope::of(this)->read(kelo::storeGoodsNotifierProvider);
//   connect(goods, &kelo::Notifier::changed, this, &Tab::rebuild);
//   goods->goodsListGet({.isReset = true, .keywords = u""_s, .type = -1, .state = -1});
//
// Scope: each request reads the preference "isStoreAddBrand" (missing is
// false) when it is built: true the brand's catalogue, false the store's
// own. An answer that comes back after the scope changed is dropped (the
// goods list then asks the same again in the new scope, a paged list starts
// again), so a slow brand answer never fills the store tab.
//
// Paged lists (goods, add-ons, product groups) load 20 rows a page; one load
// of a list runs at a time: a next page asked for meanwhile is dropped, a
// reset runs once the load has answered, whose rows are then not shown
// (utils/latest_read.h). A reset load starts at page 1 and, on success,
// scrolls its list back to the top over 200 ms.
//
// Outcomes: the operations that the library's screens follow up complete
// with true on success. Failures have been shown by the HTTP client's error
// toast; the state adds only success toasts. A spec or attribute create
// whose value failed, and a sort save whose request failed, report failure:
// no "Created" / "Saved" follows, and sort mode stays on.
#include "pages/goods/api/goods_models.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "pages/goods/store_goods/apis/store_goods_lost_creates.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/latest_read.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <map>
#include <optional>
#include <variant>

class QScrollBar;

namespace kelo {

class PreferenceStore;

// A goods type filter option: -1 all, 100 standard, 101 multi-spec, 2 weighed, 1 set meal.
struct GoodsTypeItem {
    qint64 type = 0;
};

struct GoodsListGetArgs {
    bool isReset = false;
    std::optional<QString> keywords;
    std::optional<qint64> type;
    std::optional<qint64> state;
    // Filters of this request only (the linked-goods dialog).
    std::optional<qint64> categoryId;
    std::optional<qint64> specId;
    std::optional<qint64> attributeId;
    std::optional<qint64> ingredientId;
};

struct IngredientListGetArgs {
    bool isReset = false;
    std::optional<QString> keywords;
};

struct CombinationListGetArgs {
    bool isReset = false;
    bool keepOffset = false;  // a reset that leaves the list where it was scrolled
    std::optional<QString> keywords;
    std::optional<qint64> status;
};

// The reorders of sort mode not yet saved, by the id of the reordered group
// (goods: the category; categories: the parent, -1 the top level; add-ons:
// the add-on category), in the order the groups were first reordered.
using StoreGoodsSortList = std::variant<QList<Json::Object>, QList<store_goods::GoodsCategoryListStruct>,
                                        QList<store_goods::GoodsIngredientListStruct>>;
class StoreGoodsSortMap {
public:
    bool isEmpty() const { return keys_.isEmpty(); }
    qsizetype size() const { return keys_.size(); }
    void clear() { keys_.clear(), values_.clear(); }
    // A second reorder of a group replaces its entry and keeps its place.
    void set(qint64 key, StoreGoodsSortList list);
    const StoreGoodsSortList* find(qint64 key) const;
    StoreGoodsSortList take(qint64 key);  // empty goods list when absent
    const QList<qint64>& keys() const { return keys_; }

private:
    QList<qint64> keys_;
    std::map<qint64, StoreGoodsSortList> values_;
};

class StoreGoodsNotifier : public Notifier {
    Q_OBJECT
public:
    explicit StoreGoodsNotifier(ProviderScope& scope, QObject* parent = nullptr);
    ~StoreGoodsNotifier() override;

    // The rights of the library: "CheckstandGoodsBrand." in brand scope,
    // "CheckstandGoodsStore." in store scope, followed by the area (add,
    // edit, delete, category, attribute, optional).
    static bool hasRight(const QList<QString>& permissions, bool brandScope, QStringView area);
    // The scope the next request is built in (the preference "isStoreAddBrand").
    bool brandScope() const;
    // What a sort-mode jump scrolls by: one row.
    static constexpr int kRowHeight = 70;
    static constexpr qint64 kPageSize = 20;
    static constexpr qint64 kSortPageSize = 99999;

    // ---- loads (part of the state)
    // The next or first goods page; nothing when refused (a load runs, or no page is left).
    Future<std::optional<BaseApiModel>> goodsListGet(GoodsListGetArgs args = {});
    // The category tree: the table's rows (isList) or the goods list's options.
    Future<bool> goodsCateGet(bool isList = false);
    Future<bool> goodsSpecLsGet();
    Future<bool> goodsAttributeLsGet();
    void currentSpecsGet(qint64 id);
    void currentAttrsGet(qint64 id);
    void goodsSpecKeywordsFilter();
    void goodsAttrKeywordsFilter();
    Future<bool> goodsIngredientCateGet();
    Future<std::optional<BaseApiModel>> ingredientListGet(IngredientListGetArgs args = {});
    Future<std::optional<BaseApiModel>> combinationListGet(CombinationListGetArgs args = {});
    // The group as the back-end holds it; its goods are cached under its id.
    Future<ApiOutcome<BaseApiModelEx<store_goods::GoodsCombinationDetailModel>>> combinationDetailGet(qint64 id);

    // ---- edits
    // A create (a category, a spec or attribute with its values, an add-on
    // category, a product group) names only what the cashier typed, and
    // another terminal may make the same meanwhile: one whose answer was
    // lost is told unknown, and the same create asked again reads its list
    // first and goes only when the record is not there (true then, as for
    // one made). An edit, a removal or a reorder whose answer was lost is
    // told so and its list read again.
    Future<bool> goodsDelete(qint64 id);
    void clearGoodsCategory();
    Future<bool> goodsCateDetail(qint64 id);
    Future<bool> goodsCateCreate();
    Future<bool> goodsCateUpdate();
    Future<bool> goodsCateDelete(qint64 id);
    // [group, value, ...] without parentId; [value] with it.
    Future<bool> goodsSpecCreate(QList<QString> names, std::optional<qint64> parentId = std::nullopt);
    Future<bool> goodsSpecUpdate(qint64 id, const QString& name, std::optional<qint64> parentId = std::nullopt);
    Future<bool> goodsSpecDelete(qint64 id);
    Future<bool> goodsSpecStickTop(qint64 id);
    Future<bool> goodsAttrCreate(QList<QString> names, std::optional<qint64> parentId = std::nullopt);
    Future<bool> goodsAttrUpdate(const QString& name, qint64 id);
    Future<bool> goodsAttrDelete(qint64 id);
    Future<bool> goodsAttrUpStick(qint64 id, qsizetype index);
    Future<bool> ingredientDelete(qint64 id);
    Future<bool> ingredientsCateCreate(const QString& name);
    Future<bool> ingredientCateUpdate(const QString& name, qint64 id);
    Future<bool> ingredientCateDelete(qint64 id);
    Future<bool> ingredientCateUpStick(qint64 id);
    // The new group's id (0 when its answer named none, or when the same
    // group lost before is found made); nothing when it was not made or its
    // answer was lost.
    Future<std::optional<qint64>> combinationCreate(const store_goods::GoodsCombinationStruct& group);
    Future<ApiOutcome<BaseApiModel>> combinationUpdate(const store_goods::GoodsCombinationStruct& group);
    Future<ApiOutcome<BaseApiModel>> combinationDelete(qint64 id);
    Future<ApiOutcome<BaseApiModel>> combinationStatusChange(qint64 id, std::optional<qint64> currentStatus);

    // ---- sort mode (positions count from 1, indices from 0)
    void setSortState(bool on);
    void setGoodsSort(qint64 position, qsizetype index);
    void setBottom();
    Future<bool> saveSort();
    void goodsPosition(const QString& name);
    void setCateSortState(bool on);
    void setCateSort(qint64 position, qsizetype index, const std::function<void()>& callback = {});
    void setCateBottom(const std::function<void()>& callback = {});
    Future<bool> saveCateSort();
    void catePosition(const QString& name);
    // The scope rows of category sort mode: the primaries (categoryId -1) or one primary's children.
    QList<store_goods::GoodsCategoryListStruct> cateSortRows() const;
    void setIngredientSortState(bool on);
    void setIngredientSort(qint64 position, qsizetype index);
    Future<bool> saveIngredientSort();
    void ingredientPosition(const QString& name);

    // ---- fields
    qint64 storeId = 0;
    bool createStoreGoodsOpen = true;
    bool sortState = false;
    StoreGoodsSortMap sortMap;
    QString cateKeywords;
    QList<goods::FilterSubTabOpt> goodsCateOpts;
    QList<store_goods::GoodsCategoryListStruct> goodsCateLs;
    QList<store_goods::GoodsCategoryListStruct> goodsCateTree;
    QPointer<QScrollBar> goodsCateScrollCtrl;
    store_goods::GoodsCategoryStruct goodsCategory = blankCategory();
    QList<store_goods::GoodsStateItem> goodsStateItems{{{}, -1}, {{}, 1}, {{}, 0}};
    QList<GoodsTypeItem> goodsTypeItems{{-1}, {100}, {101}, {2}, {1}};
    qint64 goodsState = -1;
    qint64 goodsType = -1;
    QString goodsKeywords;
    qint64 goodsPage = 1;
    qint64 goodsPageSize = kPageSize;
    qint64 goodsTotal = 0;
    bool goodsHasMore = true;
    qint64 categoryId = -1;
    bool goodsLoading = false;
    // A fresh first page asked for while a page loads: it runs once that
    // answer lands, which is then dropped (it was asked under the old filters).
    LatestRead<GoodsListGetArgs, std::optional<BaseApiModel>> goodsReads;
    LatestRead<IngredientListGetArgs, std::optional<BaseApiModel>> ingredientReads;
    LatestRead<CombinationListGetArgs, std::optional<BaseApiModel>> combinationReads;
    QPointer<QScrollBar> goodsListScrollCtrl;
    QList<Json::Object> goodsLs;
    qint64 combinationStatus = -1;
    QString combinationKeywords;
    qint64 combinationPage = 1;
    bool combinationHasMore = true;
    bool combinationLoading = false;
    QPointer<QScrollBar> combinationLsScrollCtrl;
    QList<store_goods::GoodsCombinationListItem> combinationLs;
    std::map<qint64, QList<store_goods::GoodsCombinationGoodsInfo>> combinationGoodsMap;
    qint64 currentSpecId = -1;
    QString specKeywords;
    QList<store_goods::GoodsSpecListStruct> goodsSpecLs;
    QList<store_goods::GoodsSpecListStruct> currentSpecs;
    QList<goods::FilterSubTabOpt> goodsSpecOpts;
    qint64 currentAttrId = -1;
    QString attrKeywords;
    QList<store_goods::GoodsAttributeListStruct> goodsAttrLs;
    QList<store_goods::GoodsAttributeListStruct> currentAttrs;
    QList<goods::FilterSubTabOpt> goodsAttrOpts;
    qint64 ingredientCateId = -1;
    QList<goods::FilterSubTabOpt> ingredientCateOpts;
    QString ingredientKeywords;
    qint64 ingredientPage = 1;
    qint64 ingredientTotal = 0;
    bool ingredientHasMore = true;
    bool ingredientLoading = false;
    QPointer<QScrollBar> ingredientLsScrollCtrl;
    QList<store_goods::GoodsIngredientListStruct> ingredientLs;

    // Name empty, status 1, not required, no picture, sale time 0, primary.
    static store_goods::GoodsCategoryStruct blankCategory();
    // The rows of the category table: each first-level category followed by
    // its sub-categories, the first of them marked firstChild.
    static QList<store_goods::GoodsCategoryListStruct> categoryRows(const QList<store_goods::GoodsCategoryListStruct>& tree);
    // A received goods page: page 1 replaces the list, a later one extends it.
    void takeGoodsPage(QList<Json::Object> rows, qint64 count);

private:
    // The goods list's query in that scope, before the request's own filters.
    Json::Object goodsListQuery(bool brand, qint64 page, qint64 category, qint64 state, const QString& keywords,
                                qint64 type) const;
    PreferenceStore* prefs() const;
    void toast(const QString& text) const;
    // Animates `bar` to `offset` over 200 ms; skipped (with a debug line
    // naming `what`) when the list is not shown.
    void scrollTo(const QPointer<QScrollBar>& bar, int offset, const char* what) const;
    template <typename Rows>
    Future<bool> saveOrders(const Rows& requests);
    void rebuildSpecOptions();
    void rebuildAttrOptions();
    Future<bool> optionCreate(bool spec, QList<QString> names, qint64 parentId);

    ProviderScope& scope_;
    store_goods::StoreGoodsApi api_;
    store_goods::LostCreates lostCreates_;
};

inline const Provider<StoreGoodsNotifier> storeGoodsNotifierProvider{
    "storeGoodsNotifier", [](ProviderScope& s) { return std::make_shared<StoreGoodsNotifier>(s); }};

}  // namespace kelo
