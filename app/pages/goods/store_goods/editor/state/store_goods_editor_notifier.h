#pragma once
// The one state holder behind the goods editor: the goods record being edited,
// the category tree and unit names the editor offers, and the push of an
// edited store item to the store's sales list. Every section of the editor
// page writes straight into `goodsInfo`; the page's footer saves it. The
// checkstand's custom item dialog fills the same record and saves it as a
// temporary goods.
//
// One instance lives for the whole process (created by the root scope). Each
// use starts and ends with `init`, so nothing of one item reaches the next:
//
//   auto* editor = ProviderScope::of(this)->read(storeGoodsEditorNotifierProvider);
//   editor->init();
//   editor->goodsInfo.name = name;
//   editor->handleStoreGoodsSubmit(u"add"_s).then(this, [](qint64 id) { ... });
//
// Which catalogue is edited (the brand's or the store's own) is the
// preference "isStoreAddBrand", read through `goodsEditorBrandScope`, the one
// source the editor, its pickers and its creates use.
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace kelo {

class PreferenceStore;

// True while the brand's catalogue, not the store's own goods, is edited.
bool goodsEditorBrandScope(const PreferenceStore* prefs);
bool goodsEditorBrandScope(ProviderScope* scope);
// The signed-in store (the preference KELO_STORE_ID), 0 before sign-in.
qint64 goodsEditorStoreId(ProviderScope* scope);

// The default goods picture: the release environment's attachment host (or
// the attachment base the run was given, so tests and the demo stay local).
QString storeGoodsDefaultThumb();

// A spec row's price: a number, or nothing while its text is empty or not a number.
std::optional<double> storeGoodsSpecPrice(const Json& price);

// The names of the categories of `ids` in tree order (each top-level
// category before its own children), joined with `separator`.
QString storeGoodsCategoryNames(const QList<store_goods::GoodsCategoryListStruct>& tree, const QList<qint64>& ids,
                                const QString& separator = QStringLiteral(","));

// The save checks of the editor's footer, in their order: the message of the
// last failing one, or an empty text when the record may be saved.
QString storeGoodsSaveCheck(const store_goods::GoodsStruct& goods);

class StoreGoodsEditorNotifier : public Notifier {
    Q_OBJECT
public:
    explicit StoreGoodsEditorNotifier(ProviderScope& scope);

    store_goods::StoreGoodsApi storeGoodsApi;
    qint64 storeId = 0;
    store_goods::GoodsStruct goodsInfo;
    store_goods::StoreGoodsSyncReq goodsSyncReq;
    QString cateNames;
    QList<store_goods::GoodsCategoryListStruct> cateLs;
    bool isSubmitting = false;
    QList<QString> unitLs;

    // The empty template of a new notifier (`fresh`) or after `init`.
    static store_goods::GoodsStruct emptyGoods(bool fresh);
    // A single-spec row as a new item starts with (price an empty text).
    static store_goods::GoodsDetailSpecData emptySpecRow();

    // A fresh template, an empty sync request and no category names; does not notify.
    void init();
    // Loads goods `id` into `goodsInfo` and notifies; a failed load changes nothing.
    Future<ApiOutcome<BaseApiModelEx<store_goods::StoreGoodsDetailModel>>> storeGoodsDetailGet(qint64 id);
    // True when the unit names were loaded (an empty list gives the one default unit).
    Future<bool> goodsUnitListGet();
    // Loads the category tree of the edited catalogue; true on success.
    Future<bool> handleCateLsGet();
    // Fills the absent shelf-life, reminder and booking fields.
    static void normalizeExpiryFields(store_goods::GoodsStruct& goods);
    // `goodsInfo` replaced by a copy through its JSON form; notifies.
    void goodsInfoUpdater();
    // Saves `goodsInfo` ("add" creates, anything else updates). The new or
    // updated goods id, or 0 when nothing was saved (a save already running,
    // a refused request, a lost answer) or the goods was found made.
    // A create names only what the cashier typed: one whose answer was lost
    // is told unknown, and the same create saved again reads the catalogue
    // first and goes only when no goods of the name is there (the page then
    // closes as saved). An update whose answer was lost may be saved again.
    Future<qint64> handleStoreGoodsSubmit(const QString& editType, bool isAddTempGoods = false);
    // The request a save sends, after the record has been prepared (visible for tests).
    store_goods::StoreGoodsStructReq submitRequest(bool isAddTempGoods);

private:
    void tellSaveLost(const QString& name, bool adding, bool temporary, bool brand);
    // Whether the catalogue shows a goods named `name`; nothing when it cannot be read.
    Future<std::optional<bool>> goodsNamedShown(const QString& name, bool brand);

    ProviderScope& scope_;
    // The goods (its name, and whether the brand's) of a create whose answer
    // was lost, until a read settles it: a create of it again, however else
    // put right, is the same goods asked for again.
    std::optional<std::pair<QString, bool>> lostCreate_;
};

inline const Provider<StoreGoodsEditorNotifier> storeGoodsEditorNotifierProvider{
    "storeGoodsEditorNotifierProvider",
    [](ProviderScope& s) { return std::make_shared<StoreGoodsEditorNotifier>(s); }, ProviderLife::process};

}  // namespace kelo
