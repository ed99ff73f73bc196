#pragma once
// The one app-wide state of the goods sale pages: the goods list of the
// sale, sold-out and booking tabs, the add-on list, the spec and attribute
// values, their filters and paging, the channel shown, the channels and
// sold-out type the next operation applies to, the batch selection, and the
// index the checkstand's goods option dialogs focus. It runs every goods
// sale operation against GoodsApi, shows the operation's toasts and
// confirmations through the navigator, and changes its rows in place or
// reloads them. The lists, dialogs and tabs read and set its fields directly
// and rebuild on changed().
//
//   auto* goods = ProviderScope::of(this)->read(goodsNotifierProvider);
//   goods->channel = 1;
//   goods->init({.keepOffset = true, .state = 1}).then(this, [this](bool) { rebuild(); });
#include "pages/goods/api/goods_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/latest_read.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace kelo {

// Readers of a goods row kept as the JSON object the back-end sent: a key
// that is absent or of another type reads as the fallback, so a damaged row
// still shows and its actions use defaults.
namespace goods_row {
qint64 integer(const Json& row, QStringView key, qint64 fallback = 0);
double real(const Json& row, QStringView key, double fallback = 0);
QString text(const Json& row, QStringView key);
const Json::Array& specs(const Json& row);  // "allSpec", empty when missing
Json::Array* specsOf(Json& row);            // null when the row has no "allSpec" list
// The sold-out list's selection key of one spec: "goodsId:specId" ("0" without specs).
QString sellOffKey(qint64 goodsId, qint64 specId);
}  // namespace goods_row

// The goods list's filters given to goodsListGet; unset keeps the notifier's.
struct GoodsListArgs {
    bool isReset = false;
    bool keepOffset = false;
    std::optional<QString> keywords;
    std::optional<qint64> state;  // 2: sold out only
    std::optional<qint64> sellOff;
    std::optional<qint64> type;
    std::optional<qint64> categoryId;
    std::optional<qint64> specId;
    std::optional<qint64> attributeId;
    std::optional<qint64> ingredientId;
    // Only when no goods read runs: the page's own opening read, which gives
    // way to the one its first tab started.
    bool onlyWhenIdle = false;
};

struct GoodsInitArgs {
    bool keepOffset = false;
    qint64 state = -1;
    bool listOnlyWhenIdle = false;  // the goods list's onlyWhenIdle
};

// What the stock cell hands handleGoodsStockEdit.
struct GoodsStockEditArgs {
    bool hasSpec = false;
    qint64 goodsId = 0;
    double maxPrice = 0;
    double minPrice = 0;
    QString name;
    bool isSellOffList = false;
    std::optional<qint64> specId;
    QString thumb;
    qint64 type = 0;
};

// The stock editors, opened by the list over its screen: the ordinary one
// hands the edited rows at its Confirm to the function it is given (true once
// the store took them) and closes; the booking one saves by itself.
struct GoodsStockEditors {
    std::function<void(const GoodsStockEditArgs&, const QList<goods::GoodsStoreGoodsStockData>&,
                       std::function<Future<bool>(const QList<goods::GoodsStoreGoodsStockData>&)>)>
        openStock;
    std::function<void(const GoodsStockEditArgs&, const QList<goods::GoodsBookingStockStruct>&)> openBooking;
};

// Writes confirmed stock rows into the loaded goods rows of that goods item:
// the spec entries with the same spec id (and the row's own stock for goods
// without specs). The sold-out list's rows are its specs, so there each
// spec's entry is patched alike.
QList<Json> syncGoodsStockCache(qint64 goodsId, QList<Json> goodsList, bool isSellOffList,
                                const QList<goods::GoodsStoreGoodsStockData>& rows);

// Groups booking stock rows by spec, in order of first appearance.
QList<goods::GoodsBookingStockStruct> groupBookingStock(const QList<goods::GoodsStoreGoodsStockData>& rows);

class GoodsNotifier : public Notifier {
    Q_OBJECT
public:
    static constexpr qint64 kEmptyResult = 314004;
    static constexpr qint64 kForceRequired = 314009;

    explicit GoodsNotifier(ProviderScope* scope = nullptr, QObject* parent = nullptr);

    // ---- fields (the views read and set them)
    qint64 channel = 0;
    qint64 storeId = 0;
    qint64 categoryId = 0;
    QList<goods::FilterSubTabOpt> goodsCateList;
    qint64 status = -1;
    qint64 sellOff = -1;
    qint64 goodsType = -1;
    qint64 sellOut = -1;
    QString keywords;
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 total = 0;
    bool hasMore = true;
    bool isLoading = false;
    QList<Json> goodsList;
    bool isBatch = false;
    bool isSelectedAll = false;
    QList<QVariant> selectedIds;  // goods ids, "goodsId:specId" texts or add-on ids
    QList<qint64> channels;
    qint64 sellOffType = 1;
    QList<goods::GoodsSpecListStruct> specList;
    QList<goods::FilterSubTabOpt> specCateList;
    QList<goods::GoodsSpecListStruct> currentSpecs;
    QList<goods::GoodsAttributeListStruct> attrList;
    QList<goods::FilterSubTabOpt> attrCateList;
    QList<goods::GoodsAttributeListStruct> currentAttrs;
    QList<goods::FilterSubTabOpt> ingredientCateList;
    QString ingredientKeywords;
    qint64 ingredientPage = 1;
    qint64 ingredientPageSize = 20;
    bool ingredientHasMore = true;
    qint64 ingredientTotal = 0;
    bool ingredientLoading = false;
    QList<goods::GoodsStoreIngredientListStruct> ingredientList;
    int goodsOptionsIndex = 0;
    QMap<QString, qint64> filterStatus{{QStringLiteral("attr"), -1},
                                       {QStringLiteral("spec"), -1},
                                       {QStringLiteral("ingredient"), -1}};
    // Scroll the goods list and the add-on list on screen back to their tops
    // after a reset; each set by its list when it is shown.
    std::function<void()> goodsListScrollToTop;
    std::function<void()> ingredientListScrollToTop;

    // ---- loading
    Future<bool> init(const GoodsInitArgs& args = {});
    Future<bool> goodsCateGet();
    Future<bool> goodsListGet(const GoodsListArgs& args = {});
    Future<bool> ingredientCateGet();
    Future<bool> ingredientListGet(bool isReset = false, bool keepOffset = false,
                                   std::optional<qint64> sellOff = std::nullopt);
    Future<bool> goodsSpecListGet();
    Future<bool> goodsAttrListGet();
    void currentSpecsGet(qint64 groupId);
    void currentAttrsGet(qint64 groupId);

    // ---- filters and selection
    void setFilterStatue(const QString& kind, qint64 value);
    void setChooseChannel(qint64 channel);
    void setSellOff(qint64 value);
    void setGoodsOptionsIndex(int index);
    // Flips select-all for the list kind ("sale", "booking", "sellOff",
    // "ingredient"). Goods not loaded yet are loaded first, so the
    // selection covers every goods of the filtered list, not just a page.
    void goodsSelectedAll(const QString& kind);
    void toggleSelected(const QVariant& key);
    void batchReset();
    // The channels of the next operation: the shown channel alone.
    void chooseShownChannelOnly();
    bool touchesShownChannel() const { return channels.contains(channel); }
    bool selectAllPending() const { return !pendingSelectAll_.isEmpty(); }

    // ---- operations (context: the screen the operation started from;
    // a confirmation shows only while it is there)
    void handleGoodsStatusChange(QObject* context, QList<QVariant> ids, qint64 status,
                                 std::function<void()> cb = {}, const QString& type = {});
    void handleGoodsStatusForceChange(QObject* context, const QString& message, Json::Object body);
    void handleGoodsSellOff(const QString& goodsId = {}, std::function<void()> cb = {});
    void handleIngredientSellOff(qint64 ingredientId = 0, std::function<void()> cb = {});
    Future<bool> handleIngredientStatusChange(qint64 ingredientId, qint64 status);
    Future<bool> handleSpecSaleStatusChange(qint64 specId, qint64 status);
    Future<bool> handleAttrSaleStatusChange(qint64 attributeId, qint64 status);
    Future<bool> handleIngredientStockSet(const goods::GoodsStoreIngredientListStruct& row);
    void handleGoodsStockEdit(std::function<void()> onDone, const GoodsStockEditArgs& args,
                              const GoodsStockEditors& editors);
    // Saves a goods' edited stock rows: true once the store took them.
    Future<bool> saveGoodsStock(std::function<void()> onDone, const GoodsStockEditArgs& args, const GoodsQuery& query,
                                const QList<goods::GoodsStoreGoodsStockData>& edited);
    void handlePlatformStatusUpdate(qint64 id, const QString& kind);
    // A batch adjustment of the booking stock. One adds or takes away, so
    // one whose answer was lost may have been made: the cashier is told so,
    // and the same adjustment asked again reads the goods' stock first and
    // goes only when the cashier confirms it on what the store shows.
    void handleBatchStock(const goods::GoodsStoreGoodsBatchSetStockReq& req);

    const GoodsApi& api() const { return goodsApi_; }

signals:
    void goodsOptionsIndexChanged(int index);

private:
    struct IngredientListAsk {
        bool isReset = false;
        bool keepOffset = false;
    };

    Json::Object goodsQuery(const GoodsListArgs& args) const;
    // The filters a goods read asks for, taken into the fields.
    void takeListFilters(const GoodsListArgs& args);
    void applyGoodsPage(const ApiOutcome<goods::StoreGoodsListInterface>& r, bool isReset, bool keepOffset);
    // The spec (or attribute) values read again, the group shown kept.
    void rereadValues(bool spec);
    void selectAllNow(const QString& kind);
    void sendGoodsStatus(QPointer<QObject> context, Json::Object body, qint64 status, qint64 firstId,
                         std::function<void()> cb);
    void readStoreId();
    void sendBatchStock(const goods::GoodsStoreGoodsBatchSetStockReq& req);

    ProviderScope* scope_;
    GoodsApi goodsApi_;
    // One read of each list at a time; a switch made meanwhile reads after it.
    LatestRead<GoodsListArgs> goodsReads_;
    LatestRead<IngredientListAsk> ingredientReads_;
    QString pendingSelectAll_;  // the kind waiting for the rest of the goods to load
    std::optional<Json> lostBatchStock_;  // the batch adjustment whose answer was lost, until read
};

inline const Provider<GoodsNotifier> goodsNotifierProvider{
    "goodsNotifier", [](ProviderScope& s) { return std::make_shared<GoodsNotifier>(&s); }, ProviderLife::process};

// The brand's goods-booking setting, the empty one until fetched.
class GoodsBookingSettingRp : public StateNotifier<goods::GoodsBookingGetSettingResp> {
public:
    GoodsBookingSettingRp() = default;
    Future<bool> fetch();

private:
    GoodsApi goodsApi_;
};

inline const Provider<GoodsBookingSettingRp> goodsBookingSettingRpProvider{
    "goodsBookingSettingRpProvider", [](ProviderScope&) { return std::make_shared<GoodsBookingSettingRp>(); }};

}  // namespace kelo
