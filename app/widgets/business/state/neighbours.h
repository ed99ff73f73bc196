#pragma once
// The thinnest forms of what the business components need of areas that have
// not landed yet, in one place; each owner replaces its part here with the
// real one:
//   - the drawer key of the checkstand and desk pages (cart engine),
//   - the store's saved-liquor switch (store settings),
//   - the store goods API's two goods list calls and their records, and the
//     categories the category picker offers (goods library; the picker and
//     the goods tag chip are widgets: business_neighbour_widgets.h).
// They live in their own namespace so that they never clash with the real
// ones while those land.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "request/models/base_api_model.h"
#include "request/models/interface_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/json/model.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kelo::standin {

// ---- goods library

struct StatusNum {
    qint64 putawayNum = 0;
    qint64 soldOutNum = 0;
    KELO_JSON_MODEL(StatusNum)
};

// One page of the store and brand catalogue; the goods stay plain maps.
struct StoreBrandGoodsLs {
    qint64 count = 0;
    StatusNum statusNum;
    QList<Json::Object> list;
    KELO_JSON_MODEL(StoreBrandGoodsLs)
};

KELO_INTERFACE_MODEL(StoreBrandGoodsInterface, StoreBrandGoodsLs)

// The spec list query; every field left unset is written as null.
struct GetSpecListReq {
    std::optional<qint64> categoryId;
    std::optional<QList<qint64>> categoryIds;
    std::optional<qint64> containStoreGoods;
    std::optional<QList<qint64>> goodsIds;
    std::optional<QList<qint64>> goodsOptionIds;
    std::optional<QString> goodsOptionIdsString;
    std::optional<QString> name;
    std::optional<qint64> notIsTimePriceGoods;
    std::optional<qint64> page;
    std::optional<qint64> pageSize;
    std::optional<QString> productSn;
    std::optional<qint64> shopSell;
    std::optional<QList<qint64>> specIds;
    std::optional<qint64> status;
    std::optional<qint64> storeId;
    std::optional<qint64> type;
    std::optional<qint64> isSaveLiquor;
    KELO_JSON_MODEL(GetSpecListReq)
};

// One goods with one of its specs.
struct GoodsSpecMapList {
    QList<QString> categoryName;
    double costPrice = 0;
    QString goodsCode;
    qint64 goodsId = 0;
    QString goodsName;
    qint64 goodsType = 0;
    qint64 hasSpec = 0;
    qint64 isFullOfNextDay = 0;
    QString name;          // the spec's name; empty for goods without specs
    qint64 optionId = 0;   // the spec id
    double packingFee = 0;
    double price = 0;
    QString productSn;
    qint64 shopSell = 0;
    qint64 status = 0;     // 0 off sale
    double stock = 0;
    qint64 stockType = 0;
    QString thumb;
    double weight = 0;
    std::optional<QString> id;  // the row key "goodsId_optionId" once a picker met the row
    qint64 depositExpireDay = 0;
    KELO_JSON_MODEL(GoodsSpecMapList)
};

struct GoodsSpecMapListResp {
    qint64 count = 0;
    QList<GoodsSpecMapList> list;
    KELO_JSON_MODEL(GoodsSpecMapListResp)
};

// A goods-status option: its text and its status value.
struct GoodsStateItem {
    QString text;
    qint64 value = 0;
};

inline const seam::StandIn storeGoodsApiStandIn{"standin::StoreGoodsApi", "widgets/business", "goods library"};

class StoreGoodsApi {
public:
    // GET "api/goods/v1/goods/get-list" with `query` as its parameters.
    Future<Result<StoreBrandGoodsInterface>> storeBrandGoodsListGet(const Json::Object& query) const;
    // GET "api/goods/v1/goods/getSpecList" with the written query as its parameters.
    Future<Result<BaseApiModelEx<GoodsSpecMapListResp>>> specListGet(const GetSpecListReq& query) const;
};

// The categories the category picker offers, as the goods library will load
// them; empty until somebody sets them.
struct GoodsCategoryChoice {
    qint64 id = 0;
    QString name;
};

class GoodsCategoryChoices : public StateNotifier<QList<GoodsCategoryChoice>> {
    Q_OBJECT
public:
    GoodsCategoryChoices() : StateNotifier(QList<GoodsCategoryChoice>{}) {}
};

inline const seam::StandIn goodsCategoryChoicesStandIn{"standin::goodsCategoryChoicesProvider", "widgets/business",
                                                       "goods library"};
inline const Provider<GoodsCategoryChoices> goodsCategoryChoicesProvider{
    "goodsCategoryChoicesProvider", [](ProviderScope&) { return std::make_shared<GoodsCategoryChoices>(); }};

// The left drawers of the checkstand screen and the desk panel.
enum class MenuDrawerKeys { global, orderStash, member, orderCallingNotice };
// "MenuDrawerKeys." + the value's name.
QString menuDrawerKeyText(MenuDrawerKeys key);

class MenuDrawerKeyRp : public StateNotifier<MenuDrawerKeys> {
    Q_OBJECT
public:
    MenuDrawerKeyRp() : StateNotifier(MenuDrawerKeys::global) {}
};

inline const seam::StandIn menuDrawerKeyRpStandIn{"standin::menuDrawerKeyRpProvider", "widgets/business",
                                                  "cart engine"};
inline const Provider<MenuDrawerKeyRp> menuDrawerKeyRpProvider{
    "menuDrawerKeyRpProvider", [](ProviderScope&) { return std::make_shared<MenuDrawerKeyRp>(); }};

// The store's saved-liquor switch (1 on); off until the store settings read it.
class SaveLiquorSwitch : public StateNotifier<int> {
    Q_OBJECT
public:
    SaveLiquorSwitch() : StateNotifier(0) {}
};

inline const seam::StandIn saveLiquorSwitchStandIn{"standin::saveLiquorSwitchProvider", "widgets/business",
                                                   "store settings"};
inline const Provider<SaveLiquorSwitch> saveLiquorSwitchProvider{
    "saveLiquorSwitchProvider", [](ProviderScope&) { return std::make_shared<SaveLiquorSwitch>(); }};

}  // namespace kelo::standin
