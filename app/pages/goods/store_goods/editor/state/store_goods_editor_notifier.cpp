/*
 * Builds, loads, checks and saves the single goods record that the editor's sections write into
 * directly. A load passes the fetched record through normalizeExpiryFields, stores it, then waits
 * for the category tree before it announces the change. A save lets submitRequest tidy that same
 * record, sends a create or an update, and follows an update of a store's own goods with a sync
 * request. isSubmitting turns away a save while another runs, and lostCreate_ remembers a create
 * whose answer never came, so that repeating it starts with a catalogue lookup. The submit path
 * does not call storeGoodsSaveCheck, so a caller that wants the checks runs them first.
 */
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"

#include "i18n/translations.h"
#include "provider/providers.h"
#include "request/kelo_env_config.h"
#include "router/navigator.h"
#include "utils/json/model.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace kelo {

Q_LOGGING_CATEGORY(lcGoodsEditor, "kelo.goods_editor")

using namespace store_goods;

namespace {

const QString kGoodsEditorBrandKey = u"isStoreAddBrand"_s;

}  // namespace

// A null store and a preference that was never set both read as false, so the store's own
// catalogue is the default.
bool goodsEditorBrandScope(const PreferenceStore* prefs) {
    return prefs && prefs->getBool(kGoodsEditorBrandKey).value_or(false);
}

bool goodsEditorBrandScope(ProviderScope* scope) {
    return scope && goodsEditorBrandScope(scope->read(sharedPreferencesProvider));
}

qint64 goodsEditorStoreId(ProviderScope* scope) {
    const PreferenceStore* prefs = scope ? scope->read(sharedPreferencesProvider) : nullptr;
    // A null scope, a null store and an unset key all end as 0.
    return prefs ? prefs->getInt(u"KELO_STORE_ID"_s).value_or(0) : 0;
}

QString storeGoodsDefaultThumb() { return KeloEnvConfig::defaultGoodsThumb(); }

// A JSON number is taken as it is, and text is trimmed and then parsed, so " 12.5 " gives 12.5.
// Empty text, "abc" and JSON null give nothing. A typed "0" gives 0.0, which counts as a price, so
// callers must test for presence and not for a non-zero value.
std::optional<double> storeGoodsSpecPrice(const Json& price) {
    if (price.isNumber()) return price.toReal();
    if (price.isString()) {
        bool ok = false;
        const double v = price.toString().trimmed().toDouble(&ok);
        if (ok) return v;
    }
    return std::nullopt;
}

// The walk follows the tree and not `ids`, so the order of `ids` has no effect and an id the tree
// lacks adds nothing. Two levels are visited. With 1 (children 11 and 12) followed by 2, the ids
// {2, 12, 99} give the name of 12 and then the name of 2.
QString storeGoodsCategoryNames(const QList<GoodsCategoryListStruct>& tree, const QList<qint64>& ids,
                                const QString& separator) {
    QStringList names;
    for (const GoodsCategoryListStruct& top : tree) {
        if (top.id && ids.contains(*top.id)) names << top.name;
        for (const GoodsCategoryListStruct& child : top.children)
            if (child.id && ids.contains(*child.id)) names << child.name;
    }
    return names.join(separator);
}

// There is no early return: each failing check overwrites `message`, so a later block outranks an
// earlier one. A record with neither price nor name reports the name. Moving a block therefore
// changes which message the user sees when several checks fail.
QString storeGoodsSaveCheck(const GoodsStruct& goods) {
    const auto& tr = t().goods.storeGoods.editor.validations;
    const qint64 type = goods.type.value_or(0);
    const QList<GoodsDetailSpecData> specs = goods.spec.value_or(QList<GoodsDetailSpecData>{});
    QString message;
    // 1: a set meal needs fixed or optional items.
    qsizetype fixedCount = 0;
    // Entries are optional, and empty ones are not counted: a list holding one empty entry still
    // leaves a set meal without items.
    if (goods.fixedGoods)
        for (const auto& f : *goods.fixedGoods) fixedCount += f ? 1 : 0;
    qsizetype optionalCount = 0;
    if (goods.optionalGoods)
        for (const auto& id : *goods.optionalGoods) optionalCount += id ? 1 : 0;
    if (type == 1 && fixedCount == 0 && optionalCount == 0) message = tr.noCombinationGoods;
    // 2: several specs need at least one row.
    if (goods.hasSpec == 1 && specs.isEmpty()) message = tr.addSpec;
    // 3: the first row without a price (then, same row, without a weight).
    const QString segment = goods.hasSpec == 1 ? t().goods.storeGoods.editor.specSegment : QString();
    // The loop stops at the first failing row, so a second row without a weight hides a third row
    // without a price.
    for (const GoodsDetailSpecData& row : specs) {
        if (!storeGoodsSpecPrice(row.price)) {
            message = tr.fillGoodsPrice(segment);
            break;
        }
        // Type 2 goods skip the weight test. For the others an absent weight counts as 0 and
        // fails.
        if (type != 2 && row.weight.value_or(0) <= 0) {
            message = tr.fillGoodsWeight(segment);
            break;
        }
    }
    // 4: name, then category, then channel.
    if (goods.name.isEmpty()) message = tr.enterGoodsName;
    else if (goods.categoryList.isEmpty()) message = tr.selectGoodsCategory;
    else if (goods.saleChannel.isEmpty()) message = tr.selectSaleChannel;
    // 5: a weighed item's codes are of their length, or empty (an absent code is empty).
    if (type == 2 && !specs.isEmpty()) {
        // The codes of the first row are the ones looked at, and the length is counted in
        // characters of any kind, so "1234.56" passes as 7.
        const QString sn = specs.first().productSn.value_or(QString());
        if (!sn.isEmpty() && sn.size() != 7) message = tr.productSnLength;
        const QString plu = specs.first().pluCode.value_or(QString());
        if (!plu.isEmpty() && plu.size() != 4) message = tr.pluCodeLength;
    }
    // 6: an add-on group's maximum below its minimum (unless unlimited).
    for (const GoodsExtraList& g : goods.ingredientList.value_or(QList<GoodsExtraList>{}))
        if (!g.ingredientLimit.value_or(false) && g.ingredientMax.value_or(0) < g.ingredientMin.value_or(0)) {
            // Absent bounds count as 0: a group with a minimum of 2 and no maximum fails, while
            // one with neither bound passes.
            message = tr.ingredientMaxLessThanMin;
            break;
        }
    // 7: fixed items of at least 1 each.
    if (goods.fixedGoods)
        for (const auto& f : *goods.fixedGoods)
            if (f && f->num < 1) {
                message = tr.fixedGoodsQuantityPositive;
                break;
            }
    // 8: at most 10 optional groups.
    if (optionalCount > 10) message = tr.optionalGoodsMax;
    // 9: goods codes without the letter E.
    for (const GoodsDetailSpecData& row : specs)
        if (row.goodsCode.value_or(QString()).toLower().contains(u'e')) {
            // The code is lowercased before the search, so "ab3e" and "E1" are both caught.
            message = tr.goodsCodeContainsE;
            break;
        }
    return message;
}

// storeId stays 0 here, and init does not touch it either. It has to be assigned before categories
// are loaded or a store item is saved, because both send it.
StoreGoodsEditorNotifier::StoreGoodsEditorNotifier(ProviderScope& scope) : goodsInfo(emptyGoods(true)), scope_(scope) {}

GoodsDetailSpecData StoreGoodsEditorNotifier::emptySpecRow() {
    GoodsDetailSpecData row;
    row.costPrice = 0.0;
    row.goodsCode = QString();
    row.isFullOfNextDay = 1;
    row.name = QString();
    // An optionId of 0 marks the row as a placeholder, which submitRequest drops once the goods
    // has several specs.
    row.optionId = 0;
    row.packingFee = 0.0;
    // The price starts as empty text and not as 0.0, because storeGoodsSpecPrice would accept 0.0
    // and the save check would no longer ask for a price.
    row.price = Json(QString());
    row.productSn = QString();
    row.stock = Number(qint64(0));
    row.stockType = 0;
    row.weight = 1;
    row.weightUnit = 3;
    row.recommend = 0;
    row.pluCode = QString();
    row.thumb = QString();
    return row;
}

// `fresh` changes two things: the id of the spec group (0 or -1) and whether the unit is empty
// text or absent.
GoodsStruct StoreGoodsEditorNotifier::emptyGoods(bool fresh) {
    GoodsStruct g;
    g.attributeList = QList<GoodsExtraList>{};
    g.categoryId = -1;
    g.categoryName = QString();
    g.hasSpec = 0;
    g.storeId = 0;
    g.ingredientList = QList<GoodsExtraList>{};
    g.ingredientMax = 0;
    g.markExpiryDateType = 2;
    g.underlinedPrice = 0.0;
    // One row exists even without specs, so code that writes the price of the first row has a row
    // to write to.
    g.spec = QList<GoodsDetailSpecData>{emptySpecRow()};
    GoodsExtraList group;
    group.id = fresh ? 0 : -1;
    // The id -1 marks this value as a placeholder; submitRequest removes values whose id is 0 or
    // less.
    group.values = {GoodsExtraStruct{.id = -1, .parentId = std::nullopt, .name = {}, .price = std::nullopt, .recommend = 0}};
    g.specStruct = {group};
    g.status = 1;
    g.thumb = storeGoodsDefaultThumb();
    g.thumbDetailShow = 1;
    g.thumbs = QList<std::optional<QString>>{};
    g.type = 0;
    g.saleMethod = 0;
    g.saleChannel = {1, 2};
    g.isTempGoods = false;
    if (fresh) g.unit = QString();
    g.isTimePriceGoods = 0;
    g.freightTemplateId = 0;
    g.bookingRuleId = 0;
    g.bookingInitialStock = 0;
    g.bookingStockType = 0;
    g.bookingIsFullOfNextDay = 0;
    g.shelfLifeValue = 0;
    g.shelfLifeUnit = 2;
    g.expiryReminderValue = 0;
    g.expiryReminderUnit = 1;
    g.saveType = QString();
    return g;
}

// The category tree, the unit names, storeId, isSubmitting and lostCreate_ survive this call, so a
// create with a lost answer is still remembered when the next item is started.
void StoreGoodsEditorNotifier::init() {
    goodsInfo = emptyGoods(false);
    goodsSyncReq = StoreGoodsSyncReq{};
    cateNames.clear();
}

// Apart from the booking stock, which type 0 clears, a field that has a value keeps it. Running
// this twice gives the same result as once, which matters because it runs on load and again before
// each save.
void StoreGoodsEditorNotifier::normalizeExpiryFields(GoodsStruct& g) {
    if (!g.shelfLifeValue) g.shelfLifeValue = 0;
    if (!g.shelfLifeUnit) g.shelfLifeUnit = 2;
    if (!g.expiryReminderValue) g.expiryReminderValue = 0;
    if (!g.expiryReminderUnit) g.expiryReminderUnit = 1;
    if (!g.saveType) g.saveType = QString();
    // An absent type is derived from the stock: a stock of 5 gives type 1 and keeps the 5, while
    // no stock gives type 0.
    if (!g.bookingStockType) g.bookingStockType = g.bookingInitialStock.value_or(0) > 0 ? 1 : 0;
    if (!g.bookingIsFullOfNextDay) g.bookingIsFullOfNextDay = 0;
    // This comes after the derivation so that a type just set to 0 also gets its stock written as
    // 0. An explicit type 0 with a stock of 8 ends with a stock of 0.
    if (g.bookingStockType == 0) g.bookingInitialStock = 0;
}

Future<ApiOutcome<BaseApiModelEx<StoreGoodsDetailModel>>> StoreGoodsEditorNotifier::storeGoodsDetailGet(qint64 id) {
    using Answer = ApiOutcome<BaseApiModelEx<StoreGoodsDetailModel>>;
    Promise<Answer> done;
    storeGoodsApi.storeGoodsDetailGet(id).then(this, [this, done](const Answer& r) {
        const auto* a = r.taken();
        // A refused, lost or empty answer is handed on before goodsInfo is touched, and no
        // category request follows.
        if (!a || !a->data) return done.resolve(r);
        GoodsStruct g = a->data->data;
        normalizeExpiryFields(g);
        if (g.spec)
            for (GoodsDetailSpecData& row : *g.spec)
                if (!row.recommend) row.recommend = 0;
        // A maximum of 0 stands for no limit, so such a group gets the flag here, and
        // submitRequest turns the flag back into 0. An absent maximum does not set it.
        QList<GoodsExtraList> groups = g.ingredientList.value_or(QList<GoodsExtraList>{});
        for (GoodsExtraList& group : groups)
            if (group.ingredientMax == 0) group.ingredientLimit = true;
        g.ingredientList = groups;
        goodsInfo = std::move(g);
        // The names need the tree, so the notification and the caller's answer both wait for this
        // request. Its success is not examined: after a failure the names come from the tree
        // already held.
        handleCateLsGet().then(this, [this, done, r](bool) {
            cateNames = storeGoodsCategoryNames(cateLs, goodsInfo.categoryList);
            emit changed();
            done.resolve(r);
        });
    });
    return done.future();
}

Future<bool> StoreGoodsEditorNotifier::goodsUnitListGet() {
    // Unlike then(this, ...), map is given no owner here, so the callback checks through this
    // pointer whether the notifier still exists before writing to it.
    QPointer<StoreGoodsEditorNotifier> self(this);
    return storeGoodsApi.unitListGet().map([self](const ApiOutcome<BaseApiModelEx<GoodsUnitListResp>>& outcome) {
        const auto* r = outcome.taken();
        if (!r) return false;
        if (!self || !r->data) return true;
        self->unitLs = r->data->list;
        if (self->unitLs.isEmpty()) self->unitLs = {t().goods.storeGoods.editor.defaultUnit};
        emit self->changed();
        return true;
    });
}

// One page of 9999 is asked for so that the tree arrives in a single request. Nothing is emitted
// here; storeGoodsDetailGet notifies after it has built the names from the new tree.
Future<bool> StoreGoodsEditorNotifier::handleCateLsGet() {
    const Json::Object query{{u"status"_s, Json(1)},          {u"page"_s, Json(1)},
                             {u"pageSize"_s, Json(9999)},     {u"storeId"_s, Json(storeId)},
                             {u"sortType"_s, Json(1)},        {u"isStoreAddBrand"_s, Json(goodsEditorBrandScope(&scope_))}};
    QPointer<StoreGoodsEditorNotifier> self(this);
    return storeGoodsApi.storeCategoryListGet(query).map(
        [self](const ApiOutcome<StoreGoodsCategoryListInterface>& outcome) {
            const auto* r = outcome.taken();
            if (!r) return false;
            // A failed request keeps the old tree, whereas a successful answer without data clears
            // it.
            if (self) self->cateLs = r->data ? r->data->list : QList<GoodsCategoryListStruct>{};
            return true;
        });
}

// Listeners are notified even when the copy fails; the record then stays as it was and a warning
// is logged.
void StoreGoodsEditorNotifier::goodsInfoUpdater() {
    if (auto copy = json::copy(goodsInfo)) goodsInfo = std::move(copy).value();
    else qCWarning(lcGoodsEditor) << "the goods record could not be copied:" << copy.error().message;
    emit changed();
}

// The changes are made to goodsInfo itself and not to a copy, so the removed placeholders and
// filled fields also show in the editor's record afterwards.
StoreGoodsStructReq StoreGoodsEditorNotifier::submitRequest(bool isAddTempGoods) {
    GoodsStruct& g = goodsInfo;
    // Placeholders (values without an id, rows without a spec value) never reach the back-end.
    if (g.hasSpec == 1 && g.spec && !g.spec->isEmpty()) {
        if (!g.specStruct.isEmpty()) {
            QList<GoodsExtraStruct>& values = g.specStruct.first().values;
            values.removeIf([](const GoodsExtraStruct& v) { return v.id <= 0; });
        }
        g.spec->removeIf([](const GoodsDetailSpecData& row) { return row.optionId <= 0; });
    }
    // A temporary goods keeps the storeId its caller put in the record.
    if (!isAddTempGoods) g.storeId = storeId;
    normalizeExpiryFields(g);
    QList<GoodsExtraList> groups = g.ingredientList.value_or(QList<GoodsExtraList>{});
    for (GoodsExtraList& group : groups)
        if (group.ingredientLimit.value_or(false)) group.ingredientMax = 0;
    g.ingredientList = groups;
    // Temporary goods ignore the brand preference, so they are sent as the store's own with isSync
    // 1.
    const bool brand = !isAddTempGoods && goodsEditorBrandScope(&scope_);
    StoreGoodsStructReq req;
    req.data = g;
    req.isSync = brand ? 0 : 1;
    req.syncChannel = {.selffetch = 1, .takeout = isAddTempGoods ? 0 : 1, .eatIn = 1,
                       .booking = g.saleChannel.contains(4) ? 1 : 0};
    req.isStoreAddBrand = brand;
    return req;
}

// The request is built once and captured by value, so edits made to the record while the save runs
// do not alter what is sent.
Future<qint64> StoreGoodsEditorNotifier::handleStoreGoodsSubmit(const QString& editType, bool isAddTempGoods) {
    const StoreGoodsStructReq req = submitRequest(isAddTempGoods);
    if (isSubmitting) return Future<qint64>::ready(0);
    isSubmitting = true;
    const bool adding = editType == u"add";
    const bool brand = req.isStoreAddBrand;
    Promise<qint64> done;
    // The page closes (and the flag clears) once the store has the item too,
    // so a tap meanwhile saves nothing.
    auto finish = [this, done, isAddTempGoods](qint64 id) {
        QPointer<StoreGoodsEditorNotifier> self(this);
        // Closing the page and clearing the flag are posted, so isSubmitting can still be true
        // when the returned future is resolved.
        detail::postToEventLoop([self, isAddTempGoods] {
            if (!isAddTempGoods)
                if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pop(QVariant(true));
            if (self) self->isSubmitting = false;
        });
        done.resolve(id);
    };
    auto send = [this, req, done, finish, adding, brand, isAddTempGoods] {
        auto sent = adding ? storeGoodsApi.storeGoodsCreate(req) : storeGoodsApi.storeGoodsUpdate(req);
        sent.then(this, [this, req, done, finish, adding, brand,
                         isAddTempGoods](const ApiOutcome<StoreGoodsCreateInterface>& r) {
            const auto* a = r.taken();
            if (!a) {
                // A refusal leaves nothing to remember, but an unknown outcome may have created
                // the goods and goes to tellSaveLost. Both clear the flag, leave the page open and
                // resolve with 0.
                if (r.unknown()) tellSaveLost(req.data.name, adding, isAddTempGoods, brand);
                isSubmitting = false;
                return done.resolve(0);
            }
            // Taken: a lost create of this goods is settled; another goods' is not.
            if (adding && !isAddTempGoods && lostCreate_ == std::pair(req.data.name, brand)) lostCreate_.reset();
            const qint64 id = a->data ? a->data->id : 0;
            if (!isAddTempGoods)
                if (Navigator* nav = Global::navigator())
                    nav->showToast(t().goods.storeGoods.notifier.toasts.saveSuccess);
            // A create or a brand update is finished here; an update of a store's own goods goes
            // on to the sync.
            if (adding || brand) return finish(id);
            // The sync sets the sales list to the saved item: a lost answer
            // leaves nothing to tell that a second save would not mend.
            storeGoodsApi.storeGoodsSync(goodsSyncReq).then(this, [finish, id](const ApiOutcome<BaseApiModel>&) {
                finish(id);
            });
        });
    };
    // Name and catalogue must both match the lost create for the lookup to happen. An empty
    // lostCreate_ equals no pair, so an ordinary create is sent at once.
    if (!adding || isAddTempGoods || lostCreate_ != std::pair(req.data.name, brand)) {
        send();
        return done.future();
    }
    // The same goods as a create whose answer was lost: the catalogue is
    // read first, and the create goes only when the goods is not there.
    goodsNamedShown(req.data.name, brand).then(this, [this, req, done, finish, send](std::optional<bool> shown) {
        // Without a readable catalogue lostCreate_ is kept, so the next attempt looks again before
        // it creates.
        if (!shown) {
            if (Navigator* nav = Global::navigator()) nav->showToast(t().goods.storeGoods.notifier.toasts.createUnread);
            isSubmitting = false;
            return done.resolve(0);
        }
        lostCreate_.reset();
        if (!*shown) return send();
        if (Navigator* nav = Global::navigator())
            nav->showToast(t().goods.storeGoods.notifier.toasts.alreadyThere(req.data.name));
        finish(0);
    });
    return done.future();
}

void StoreGoodsEditorNotifier::tellSaveLost(const QString& name, bool adding, bool temporary, bool brand) {
    Navigator* nav = Global::navigator();
    if (!adding) {
        if (nav) nav->showToast(t().goods.storeGoods.editor.saveUnknown);
        return;
    }
    // A custom item is never listed, so nothing read could show it: the
    // cashier is told a second save makes another.
    if (temporary) {
        if (nav) nav->showToast(t().goods.storeGoods.editor.tempCreateLost);
        return;
    }
    // This is recorded before the navigator is tested, so a repeated create is held back for the
    // lookup even when no alert could be shown.
    lostCreate_ = std::pair(name, brand);
    if (nav && nav->hasState())
        nav->showAlert({.height = 200,
                        .hideCancel = true,
                        .titleKey = {u"goods.storeGoods.notifier.createLostTitle"_s, {}},
                        .contentKey = {u"goods.storeGoods.editor.createLost"_s, {{u"name"_s, name}}}});
}

Future<std::optional<bool>> StoreGoodsEditorNotifier::goodsNamedShown(const QString& name, bool brand) {
    const Json::Object query{{u"page"_s, Json(1)},
                             {u"pageSize"_s, Json(20)},
                             {u"storeId"_s, Json(brand ? 0 : storeId)},
                             {u"name"_s, Json(name)},
                             {u"isStoreAddBrand"_s, Json(brand)}};
    // There are three results: nothing when the list was not read, true for a row with exactly
    // this name, and false otherwise, also when the answer has no data. Names are compared in full
    // because the back-end's own name filter may be looser.
    auto named = [name](const auto& r) -> std::optional<bool> {
        const auto* a = r.taken();
        if (!a) return std::nullopt;
        if (a->data)
            for (const Json::Object& row : a->data->list)
                for (const auto& [key, value] : row)
                    if (key == u"name" && value.isString() && value.toString() == name) return true;
        return false;
    };
    if (brand) return storeGoodsApi.storeBrandGoodsListGet(query).map(named);
    return storeGoodsApi.storePrivateGoodsListGet(query).map(named);
}

}  // namespace kelo

#include "moc_store_goods_editor_notifier.cpp"
