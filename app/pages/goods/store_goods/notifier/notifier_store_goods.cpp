#include "pages/goods/store_goods/notifier/notifier_store_goods.h"

#include "i18n/translations.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo {

Q_LOGGING_CATEGORY(lcStoreGoods, "kelo.store_goods")

using namespace store_goods;

namespace {

const QString kStoreGoodsScopeKey = u"isStoreAddBrand"_s;

// Steps 1 and 2 of a paged load: false when the load is refused.
bool storeGoodsPageStart(bool isReset, bool loading, qint64& page, bool& hasMore) {
    if (isReset && !loading) {
        page = 1;
        hasMore = true;
    }
    return !loading && hasMore;
}

// Step 5: the received page replaces (page 1) or extends the list.
template <typename T>
void storeGoodsPageTake(QList<T>& list, QList<T> rows, qint64 count, qint64 pageSize, qint64& page, bool& hasMore) {
    if (page == 1) list = std::move(rows);
    else list.append(std::move(rows));
    hasMore = pageSize * page < count;
    if (hasMore) ++page;
}

// One row moved: taken out at index, put back at position - 1.
template <typename T>
bool storeGoodsMove(QList<T>& list, qint64 position, qsizetype index) {
    if (index < 0 || index >= list.size()) return false;
    const qsizetype to = std::clamp<qint64>(position, 1, list.size()) - 1;
    list.move(index, to);
    return true;
}

// The rows whose status is not 0 first, then the others, each in order;
// false when there is no row of status 0.
template <typename T, typename Status>
bool storeGoodsBottom(QList<T>& list, Status status) {
    auto split = std::stable_partition(list.begin(), list.end(), [&](const T& row) { return status(row) != 0; });
    return split != list.end();
}

qint64 storeGoodsRowInt(const Json::Object& row, QStringView key, qint64 otherwise = 0) {
    for (const auto& [k, v] : row)
        if (k == key) return v.isNumber() ? v.toInt() : otherwise;
    return otherwise;
}

QString storeGoodsRowText(const Json::Object& row, QStringView key) {
    for (const auto& [k, v] : row)
        if (k == key) return v.isString() ? v.toString() : QString();
    return {};
}

template <typename T>
goods::FilterSubTabOpt storeGoodsOption(const T& entry) {
    return {.name = entry.name, .id = entry.id, .isStore = entry.storeId > 0, .children = std::nullopt};
}

// Spec and attribute twins: the options from the entries, the selection
// kept when it still exists, else the first entry; the values shown.
template <typename T>
void storeGoodsOptions(const QList<T>& entries, QList<goods::FilterSubTabOpt>& options, qint64& selected,
                       QList<T>& values) {
    options.clear();
    for (const T& e : entries) options.append(storeGoodsOption(e));
    if (entries.isEmpty()) {
        values.clear();
        return;
    }
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const T& e) { return e.id == selected; });
    const T& chosen = it != entries.end() ? *it : entries.first();
    selected = chosen.id;
    values = chosen.children.value_or(QList<T>{});
}

template <typename T>
void storeGoodsSelect(const QList<T>& entries, qint64 id, qint64& selected, QList<T>& values) {
    values.clear();
    for (const T& e : entries)
        if (e.id == id) values = e.children.value_or(QList<T>{});
    selected = id;
}

// The keyword filter of the twins: case-sensitive, without a request.
template <typename T>
void storeGoodsFilter(const QList<T>& all, const QString& keywords, QList<goods::FilterSubTabOpt>& options,
                      qint64& selected, QList<T>& values) {
    QList<T> matches;
    for (const T& e : all)
        if (e.name.contains(keywords, Qt::CaseSensitive)) matches.append(e);
    options.clear();
    for (const T& e : matches) options.append(storeGoodsOption(e));
    if (matches.isEmpty()) {
        values.clear();
        return;
    }
    const auto it = std::find_if(matches.begin(), matches.end(), [&](const T& e) { return e.id == selected; });
    const T& chosen = it != matches.end() ? *it : matches.first();
    selected = chosen.id;
    values = chosen.children.value_or(QList<T>{});
}

}  // namespace

// ---- sort map

void StoreGoodsSortMap::set(qint64 key, StoreGoodsSortList list) {
    if (!values_.contains(key)) keys_.append(key);
    values_[key] = std::move(list);
}

const StoreGoodsSortList* StoreGoodsSortMap::find(qint64 key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

StoreGoodsSortList StoreGoodsSortMap::take(qint64 key) {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    StoreGoodsSortList out = std::move(it->second);
    it->second = StoreGoodsSortList{};
    return out;
}

// ---- the state

StoreGoodsNotifier::StoreGoodsNotifier(ProviderScope& scope, QObject* parent) : Notifier(parent), scope_(scope) {}

StoreGoodsNotifier::~StoreGoodsNotifier() { qCDebug(lcStoreGoods) << "goods dispose"; }

bool StoreGoodsNotifier::hasRight(const QList<QString>& permissions, bool brandScope, QStringView area) {
    const QString key = (brandScope ? u"CheckstandGoodsBrand."_s : u"CheckstandGoodsStore."_s) + area;
    return permissions.contains(key);
}

PreferenceStore* StoreGoodsNotifier::prefs() const { return scope_.read(sharedPreferencesProvider); }

bool StoreGoodsNotifier::brandScope() const {
    const PreferenceStore* p = prefs();
    return p && p->getBool(kStoreGoodsScopeKey).value_or(false);
}

void StoreGoodsNotifier::toast(const QString& text) const {
    if (Navigator* nav = Global::navigator()) nav->showToast(text, 2000);
}

void StoreGoodsNotifier::scrollTo(const QPointer<QScrollBar>& bar, int offset, const char* what) const {
    if (!bar || !bar->isVisible()) {
        qCDebug(lcStoreGoods).noquote() << what << "not init or other error: no shown list";
        return;
    }
    auto* animation = new QVariantAnimation(bar);
    animation->setStartValue(bar->value());
    animation->setEndValue(std::clamp(offset, bar->minimum(), std::max(bar->minimum(), bar->maximum())));
    animation->setDuration(200);
    animation->setEasingCurve(QEasingCurve::Linear);
    QPointer<QScrollBar> target = bar;
    connect(animation, &QVariantAnimation::valueChanged, animation, [target](const QVariant& v) {
        if (target) target->setValue(v.toInt());
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QList<GoodsCategoryListStruct> StoreGoodsNotifier::categoryRows(const QList<GoodsCategoryListStruct>& tree) {
    QList<GoodsCategoryListStruct> rows;
    rows.reserve(tree.size() * 4);
    for (const GoodsCategoryListStruct& c : tree) {
        rows.append(c);
        for (qsizetype i = 0; i < c.children.size(); ++i) {
            rows.append(c.children[i]);
            if (i == 0) rows.last().firstChild = true;
        }
    }
    return rows;
}

void StoreGoodsNotifier::takeGoodsPage(QList<Json::Object> rows, qint64 count) {
    storeGoodsPageTake(goodsLs, std::move(rows), count, goodsPageSize, goodsPage, goodsHasMore);
    goodsTotal = count;
}

GoodsCategoryStruct StoreGoodsNotifier::blankCategory() {
    GoodsCategoryStruct c;
    c.name = QString();
    c.status = 1;
    c.isMustSelect = 0;
    c.thumb = QString();
    c.putOnType = 0;
    c.parentId = 0;
    return c;
}

// ---- goods

Json::Object StoreGoodsNotifier::goodsListQuery(bool brand, qint64 page, qint64 category, qint64 state, const QString& keywords,
                                                qint64 type) const {
    Json::Object query{{u"page"_s, Json(page)},
                       {u"pageSize"_s, Json(goodsPageSize)},
                       {u"storeId"_s, Json(brand ? 0 : storeId)},
                       {u"categoryId"_s, Json(category)}};
    if (brand) {
        query.push_back({u"status"_s, Json(state)});
        query.push_back({u"name"_s, Json(keywords)});
        query.push_back({u"type"_s, Json(type)});
    } else {
        query.push_back({u"type"_s, Json(type)});
        query.push_back({u"disabled"_s, Json(state == 0 ? 1 : state == 1 ? 0 : -1)});
        query.push_back({u"name"_s, Json(keywords)});
    }
    query.push_back({u"isStoreAddBrand"_s, Json(brand)});
    query.push_back({u"sortType"_s, Json(1)});
    return query;
}

Future<std::optional<BaseApiModel>> StoreGoodsNotifier::goodsListGet(GoodsListGetArgs args) {
    // Ignoring a reset here would file the running answer, asked for another
    // category or filter, under the one now chosen (and a sort saved from
    // it would send goods that are not the category's).
    if (args.isReset && goodsLoading) {
        // Only the last of several waits: the ones before it answer nothing.
        if (goodsResetWaiting) goodsResetWaiting->second.resolve(std::nullopt);
        goodsResetWaiting.emplace(std::move(args), Promise<std::optional<BaseApiModel>>());
        return goodsResetWaiting->second.future();
    }
    if (!storeGoodsPageStart(args.isReset, goodsLoading, goodsPage, goodsHasMore))
        return Future<std::optional<BaseApiModel>>::ready(std::nullopt);
    goodsLoading = true;
    if (args.keywords) goodsKeywords = *args.keywords;
    if (!goodsKeywords.isEmpty()) categoryId = -1;  // a name search covers every category
    if (args.type) goodsType = *args.type;
    if (args.state) goodsState = *args.state;

    const bool brand = brandScope();
    Json::Object query = goodsListQuery(brand, goodsPage, args.categoryId.value_or(categoryId), goodsState, goodsKeywords, goodsType);
    for (const auto& [key, value] : {std::pair{u"specId", args.specId}, {u"attributeId", args.attributeId},
                                     {u"ingredientId", args.ingredientId}})
        if (value) query.push_back({QString::fromUtf16(key), Json(*value)});

    Promise<std::optional<BaseApiModel>> done;
    // Both answers carry the same rows; only their counts' records differ.
    // A reset asked for meanwhile replaces this answer.
    auto superseded = [this, done] {
        goodsLoading = false;
        if (!goodsResetWaiting) return false;
        auto [next, waiting] = *std::exchange(goodsResetWaiting, std::nullopt);
        goodsListGet(std::move(next)).then(this, [done, waiting](const auto& r) {
            waiting.resolve(r);
            done.resolve(r);
        });
        return true;
    };
    auto take = [this, done, brand, args, superseded](qint64 code, const QString& msg, const QList<Json::Object>* rows,
                                                      qint64 count) {
        if (superseded()) return;
        if (brand != brandScope()) {
            // Asked in the other catalogue: ask the same again in this one.
            GoodsListGetArgs again = args;
            again.isReset = true;
            goodsListGet(std::move(again)).then(this, [done](const auto& r) { done.resolve(r); });
            return;
        }
        if (code == 0) {
            takeGoodsPage(rows ? *rows : QList<Json::Object>{}, count);
            if (args.isReset) scrollTo(goodsListScrollCtrl, 0, "goodsListScrollCtrl");
        } else {
            goodsLs.clear();
            goodsTotal = 0;
            goodsHasMore = false;
        }
        emit changed();
        done.resolve(BaseApiModel{.code = code, .msg = msg});
    };
    auto unreadable = [this, done, superseded] {
        if (superseded()) return;
        goodsLs.clear();
        goodsTotal = 0;
        goodsHasMore = false;
        emit changed();
        done.resolve(std::nullopt);
    };
    if (brand) {
        api_.storeBrandGoodsListGet(query).then(this, [take, unreadable](const Result<StoreBrandGoodsInterface>& r) {
            if (!r) return unreadable();
            take(r->code, r->msg, r->data ? &r->data->list : nullptr, r->data ? r->data->count : 0);
        });
    } else {
        api_.storePrivateGoodsListGet(query).then(this, [take, unreadable](const Result<StorePrivateGoodsInterface>& r) {
            if (!r) return unreadable();
            take(r->code, r->msg, r->data ? &r->data->list : nullptr, r->data ? r->data->count : 0);
        });
    }
    return done.future();
}

Future<bool> StoreGoodsNotifier::goodsDelete(qint64 id) {
    Promise<bool> done;
    api_.storePrivateGoodsDelete(id, storeId).then(this, [this, done](const Result<BaseApiModel>& r) {
        const bool ok = r && r->code == 0;
        if (ok) goodsListGet({.isReset = true});
        done.resolve(ok);
    });
    return done.future();
}

// ---- categories

Future<bool> StoreGoodsNotifier::goodsCateGet(bool isList) {
    const bool brand = brandScope();
    Json::Object query{{u"page"_s, Json(1)}, {u"pageSize"_s, Json(9999)}, {u"storeId"_s, Json(storeId)},
                       {u"sortType"_s, Json(1)}, {u"isStoreAddBrand"_s, Json(brand)}};
    if (isList) query.push_back({u"name"_s, Json(cateKeywords)});
    Promise<bool> done;
    api_.storeGoodsCate(query).then(this, [this, done, brand, isList](const Result<StoreGoodsCateInterface>& r) {
        if (!r || r->code != 0 || brand != brandScope()) return done.resolve(false);
        const QList<GoodsCategoryListStruct> tree = r->data ? r->data->list : QList<GoodsCategoryListStruct>{};
        if (isList) {
            goodsCateTree = tree;
            goodsCateLs = categoryRows(tree);
            scrollTo(goodsCateScrollCtrl, 0, "goodsCateScrollCtrl");
        } else {
            goodsCateOpts.clear();
            goodsCateOpts.append({.name = t().common.all, .id = -1, .isStore = std::nullopt, .children = std::nullopt});
            for (const GoodsCategoryListStruct& c : tree) {
                QList<goods::FilterSubTabOpt> children;
                for (const GoodsCategoryListStruct& child : c.children)
                    children.append({.name = child.name, .id = child.id.value_or(0), .isStore = c.storeId > 0,
                                     .children = std::nullopt});
                goodsCateOpts.append({.name = c.name, .id = c.id.value_or(0), .isStore = false,
                                      .children = std::move(children)});
            }
        }
        emit changed();
        done.resolve(true);
    });
    return done.future();
}

void StoreGoodsNotifier::clearGoodsCategory() { goodsCategory = blankCategory(); }

Future<bool> StoreGoodsNotifier::goodsCateDetail(qint64 id) {
    Promise<bool> done;
    api_.storeCateDetailGet(id).then(this, [this, done](const Result<BaseApiModelEx<GoodsCateDetailModel>>& r) {
        if (!r || r->code != 0 || !r->data) return done.resolve(false);
        goodsCategory = r->data->data;
        emit changed();
        done.resolve(true);
    });
    return done.future();
}

Future<bool> StoreGoodsNotifier::goodsCateCreate() {
    Promise<bool> done;
    api_.storeCategoryCreate(goodsCategory, brandScope())
        .then(this, [this, done](const Result<GoodsCategoryCreateInterface>& r) {
            if (!r || r->code != 0) return done.resolve(false);
            goodsCateGet(true).then(this, [this, done](bool) {
                emit changed();
                done.resolve(true);
            });
        });
    return done.future();
}

Future<bool> StoreGoodsNotifier::goodsCateUpdate() {
    Promise<bool> done;
    api_.storeCategoryUpdate(goodsCategory)
        .then(this, [this, done](const Result<BaseApiModelEx<BasePostModel>>& r) {
            if (!r || r->code != 0) return done.resolve(false);
            goodsCateGet(true).then(this, [this, done](bool) {
                emit changed();
                done.resolve(true);
            });
        });
    return done.future();
}

Future<bool> StoreGoodsNotifier::goodsCateDelete(qint64 id) {
    Promise<bool> done;
    api_.storeCateDelete(id).then(this, [this, done, id](const Result<BaseApiModel>& r) {
        if (!r || r->code != 0) return done.resolve(false);
        QList<GoodsCategoryListStruct> rows = goodsCateLs;
        rows.removeIf([id](const GoodsCategoryListStruct& c) { return c.id == id; });
        goodsCateLs = std::move(rows);
        emit changed();
        done.resolve(true);
    });
    return done.future();
}

// ---- specs and attributes

void StoreGoodsNotifier::rebuildSpecOptions() { storeGoodsOptions(goodsSpecLs, goodsSpecOpts, currentSpecId, currentSpecs); }
void StoreGoodsNotifier::rebuildAttrOptions() { storeGoodsOptions(goodsAttrLs, goodsAttrOpts, currentAttrId, currentAttrs); }

Future<bool> StoreGoodsNotifier::goodsSpecLsGet() {
    const bool brand = brandScope();
    Promise<bool> done;
    api_.storeSpecListGet(9999, storeId, brand).then(this, [this, done, brand](const Result<StoreSpecsInterface>& r) {
        if (brand != brandScope()) return done.resolve(false);
        const bool ok = r && r->code == 0;
        if (ok) {
            goodsSpecLs = r->data ? r->data->list : QList<GoodsSpecListStruct>{};
            rebuildSpecOptions();
        }
        emit changed();
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> StoreGoodsNotifier::goodsAttributeLsGet() {
    const bool brand = brandScope();
    Promise<bool> done;
    api_.storeAttrListGet(storeId, brand).then(this, [this, done, brand](const Result<StoreGoodsAttrLsInterface>& r) {
        if (brand != brandScope()) return done.resolve(false);
        const bool ok = r && r->code == 0;
        if (ok) {
            goodsAttrLs = r->data ? r->data->list : QList<GoodsAttributeListStruct>{};
            rebuildAttrOptions();
        }
        emit changed();
        done.resolve(ok);
    });
    return done.future();
}

void StoreGoodsNotifier::currentSpecsGet(qint64 id) {
    storeGoodsSelect(goodsSpecLs, id, currentSpecId, currentSpecs);
    emit changed();
}

void StoreGoodsNotifier::currentAttrsGet(qint64 id) {
    storeGoodsSelect(goodsAttrLs, id, currentAttrId, currentAttrs);
    emit changed();
}

void StoreGoodsNotifier::goodsSpecKeywordsFilter() {
    storeGoodsFilter(goodsSpecLs, specKeywords, goodsSpecOpts, currentSpecId, currentSpecs);
    emit changed();
}

void StoreGoodsNotifier::goodsAttrKeywordsFilter() {
    storeGoodsFilter(goodsAttrLs, attrKeywords, goodsAttrOpts, currentAttrId, currentAttrs);
    emit changed();
}

namespace {

// A group with its values, or values under a group: the first name, then
// (only when it was created) each further one under the id its answer gave,
// one after the other. True when every create succeeded.
template <typename Record, typename Answer, typename Create>
void storeGoodsCreateChain(QObject* receiver, Create create, QList<QString> names, qint64 parentId, qint64 storeId,
                           bool first, bool allOk, std::function<void(bool firstOk, bool allOk)> done) {
    if (names.isEmpty()) return done(!first, allOk);
    Record record;
    record.name = names.takeFirst();
    record.parentId = parentId;
    record.storeId = storeId;
    create(record).then(receiver, [=](const Result<Answer>& r) {
        const bool ok = r && r->code == 0;
        if (first) {
            if (!ok) return done(false, false);
            const qint64 groupId = parentId != 0 ? parentId : createdId(r->data).value_or(0);
            return storeGoodsCreateChain<Record, Answer>(receiver, create, names, groupId, storeId, false, true, done);
        }
        storeGoodsCreateChain<Record, Answer>(receiver, create, names, parentId, storeId, false, allOk && ok, done);
    });
}

}  // namespace

Future<bool> StoreGoodsNotifier::goodsSpecCreate(QList<QString> names, std::optional<qint64> parentId) {
    const bool brand = brandScope();
    Promise<bool> done;
    auto create = [this, brand](const GoodsSpecStruct& s) { return api_.storeSpecCreate(s, brand); };
    storeGoodsCreateChain<GoodsSpecStruct, StoreSpecCreateInterface>(
        this, create, std::move(names), parentId.value_or(0), storeId, true, true,
        [this, done](bool firstOk, bool allOk) {
            goodsSpecLsGet();
            if (allOk) toast(t().goods.storeGoods.notifier.toasts.createSuccess);
            done.resolve(firstOk && allOk);
        });
    return done.future();
}

Future<bool> StoreGoodsNotifier::goodsAttrCreate(QList<QString> names, std::optional<qint64> parentId) {
    const bool brand = brandScope();
    Promise<bool> done;
    auto create = [this, brand](const GoodsAttributeStruct& a) { return api_.storeAttrCreate(a, brand); };
    storeGoodsCreateChain<GoodsAttributeStruct, StoreAttrCreateInterface>(
        this, create, std::move(names), parentId.value_or(0), storeId, true, true,
        [this, done](bool firstOk, bool allOk) {
            goodsAttributeLsGet();
            if (allOk) toast(t().goods.storeGoods.notifier.toasts.createSuccess);
            done.resolve(firstOk && allOk);
        });
    return done.future();
}

namespace {

// A plain edit: on code 0 `then` runs (a reload, a toast) and true follows.
Future<bool> storeGoodsEdit(QObject* receiver, const Future<Result<BaseApiModel>>& call, std::function<void()> then) {
    Promise<bool> done;
    call.then(receiver, [done, then](const Result<BaseApiModel>& r) {
        const bool ok = r && r->code == 0;
        if (ok && then) then();
        done.resolve(ok);
    });
    return done.future();
}

}  // namespace

Future<bool> StoreGoodsNotifier::goodsSpecUpdate(qint64 id, const QString& name, std::optional<qint64> parentId) {
    return storeGoodsEdit(this, api_.storeSpecUpdate(id, name, parentId.value_or(0), storeId), [this] {
        goodsSpecLsGet();
        toast(t().goods.storeGoods.notifier.toasts.updateSuccess);
    });
}

Future<bool> StoreGoodsNotifier::goodsSpecDelete(qint64 id) {
    return storeGoodsEdit(this, api_.storeSpecDelete(id, storeId), [this] {
        goodsSpecLsGet();
        toast(t().goods.storeGoods.notifier.toasts.deleteSuccess);
    });
}

Future<bool> StoreGoodsNotifier::goodsSpecStickTop(qint64 id) {
    return storeGoodsEdit(this, api_.storeGoodsSpecStickTop(id), [this] { goodsSpecLsGet(); });
}

Future<bool> StoreGoodsNotifier::goodsAttrUpdate(const QString& name, qint64 id) {
    return storeGoodsEdit(this, api_.storeAttrUpdate(id, name, storeId), [this] {
        goodsAttributeLsGet();
        toast(t().goods.storeGoods.notifier.toasts.updateSuccess);
    });
}

Future<bool> StoreGoodsNotifier::goodsAttrDelete(qint64 id) {
    return storeGoodsEdit(this, api_.storeAttrDelete(id, storeId), [this] {
        goodsAttributeLsGet();
        toast(t().goods.storeGoods.notifier.toasts.deleteSuccess);
    });
}

Future<bool> StoreGoodsNotifier::goodsAttrUpStick(qint64 id, qsizetype index) {
    Promise<bool> done;
    api_.storeAttrUpStick(id).then(this, [this, done, index](const Result<BaseApiModel>& r) {
        const bool ok = r && r->code == 0;
        if (ok && index >= 0 && index < goodsAttrOpts.size()) {
            QList<goods::FilterSubTabOpt> moved = goodsAttrOpts;
            moved.move(index, 0);
            goodsAttrOpts = std::move(moved);
        }
        emit changed();
        done.resolve(ok);
    });
    return done.future();
}

// ---- add-ons

Future<bool> StoreGoodsNotifier::goodsIngredientCateGet() {
    const bool brand = brandScope();
    StoreIngredientsCateLsReq query;
    query.hasIngredient = 0;
    query.page = 1;
    query.pageSize = 9999;
    query.storeId = storeId;
    query.isStoreAddBrand = brand;
    Promise<bool> done;
    api_.storeIngredientCateLsGet(query).then(
        this, [this, done, brand](const Result<BaseApiModelEx<BaseListModel<GoodsIngredientCategoryListStruct>>>& r) {
            if (!r || r->code != 0 || brand != brandScope()) return done.resolve(false);
            const QList<GoodsIngredientCategoryListStruct> rows =
                r->data ? r->data->list : QList<GoodsIngredientCategoryListStruct>{};
            ingredientCateOpts.clear();
            ingredientCateOpts.append({.name = t().common.all, .id = -1, .isStore = std::nullopt, .children = std::nullopt});
            for (const GoodsIngredientCategoryListStruct& c : rows)
                ingredientCateOpts.append({.name = c.name, .id = c.id.value_or(0), .isStore = false, .children = std::nullopt});
            emit changed();
            done.resolve(true);
        });
    return done.future();
}

Future<std::optional<BaseApiModel>> StoreGoodsNotifier::ingredientListGet(IngredientListGetArgs args) {
    if (!storeGoodsPageStart(args.isReset, ingredientLoading, ingredientPage, ingredientHasMore))
        return Future<std::optional<BaseApiModel>>::ready(std::nullopt);
    ingredientLoading = true;
    if (args.keywords) ingredientKeywords = *args.keywords;
    const bool brand = brandScope();
    StoreIngredientLsReq query;
    query.isStoreAddBrand = brand;
    query.categoryId = ingredientCateId;
    query.name = ingredientKeywords;
    query.page = ingredientPage;
    query.pageSize = kPageSize;
    query.storeId = storeId;
    query.channel = 0;
    Promise<std::optional<BaseApiModel>> done;
    api_.storeIngredientLsGet(query).then(
        this, [this, done, brand, args](const Result<BaseApiModelEx<BaseListModel<GoodsIngredientListStruct>>>& r) {
            ingredientLoading = false;
            if (brand != brandScope()) {
                ingredientListGet({.isReset = true}).then(this, [done](const auto& again) { done.resolve(again); });
                return;
            }
            if (r && r->code == 0) {
                const qint64 count = r->data ? r->data->count : 0;
                storeGoodsPageTake(ingredientLs, r->data ? r->data->list : QList<GoodsIngredientListStruct>{}, count,
                                   kPageSize, ingredientPage, ingredientHasMore);
                ingredientTotal = count;
                if (args.isReset) scrollTo(ingredientLsScrollCtrl, 0, "ingredientLsScrollCtrl");
            } else {
                ingredientLs.clear();
                ingredientTotal = 0;
                ingredientHasMore = false;
            }
            emit changed();
            done.resolve(r ? std::optional<BaseApiModel>(BaseApiModel{.code = r->code, .msg = r->msg}) : std::nullopt);
        });
    return done.future();
}

Future<bool> StoreGoodsNotifier::ingredientDelete(qint64 id) {
    return storeGoodsEdit(this, api_.storeIngredientDelete(id), [this] { ingredientListGet({.isReset = true}); });
}

Future<bool> StoreGoodsNotifier::ingredientsCateCreate(const QString& name) {
    Promise<bool> done;
    api_.storeIngredientCateCreate(name, storeId, brandScope())
        .then(this, [this, done, name](const Result<BaseApiModelEx<BasePostModel>>& r) {
            if (!r || r->code != 0) return done.resolve(false);
            const qint64 id = r->data ? r->data->id.value_or(0) : 0;
            QList<goods::FilterSubTabOpt> options = ingredientCateOpts;
            options.append({.name = name, .id = id, .isStore = false, .children = std::nullopt});
            ingredientCateOpts = std::move(options);
            emit changed();
            done.resolve(true);
        });
    return done.future();
}

Future<bool> StoreGoodsNotifier::ingredientCateUpdate(const QString& name, qint64 id) {
    return storeGoodsEdit(this, api_.storeIngredientCateUpdate(id, name),
                          [this] { goodsIngredientCateGet(); });
}

Future<bool> StoreGoodsNotifier::ingredientCateDelete(qint64 id) {
    return storeGoodsEdit(this, api_.storeIngredientCateDelete(id), [this] { goodsIngredientCateGet(); });
}

Future<bool> StoreGoodsNotifier::ingredientCateUpStick(qint64 id) {
    return storeGoodsEdit(this, api_.storeIngredientCateUpStick(id), [this] { goodsIngredientCateGet(); });
}

// ---- product groups

Future<std::optional<BaseApiModel>> StoreGoodsNotifier::combinationListGet(CombinationListGetArgs args) {
    if (!storeGoodsPageStart(args.isReset, combinationLoading, combinationPage, combinationHasMore))
        return Future<std::optional<BaseApiModel>>::ready(std::nullopt);
    combinationLoading = true;
    if (args.keywords) combinationKeywords = *args.keywords;
    if (args.status) combinationStatus = *args.status;
    StoreCombinationLsReq query;
    query.name = combinationKeywords;
    query.page = combinationPage;
    query.pageSize = kPageSize;
    if (combinationStatus != -1) query.status = combinationStatus;
    Promise<std::optional<BaseApiModel>> done;
    api_.storeCombinationLsGet(query).then(
        this, [this, done, args](const Result<BaseApiModelEx<GoodsCombinationListResp>>& r) {
            combinationLoading = false;
            if (r && r->code == 0) {
                QList<GoodsCombinationListItem> rows = r->data ? r->data->list : QList<GoodsCombinationListItem>{};
                for (const GoodsCombinationListItem& g : std::as_const(rows))
                    if (g.goodsInfo) combinationGoodsMap[g.id] = *g.goodsInfo;
                storeGoodsPageTake(combinationLs, std::move(rows), r->data ? r->data->count : 0, kPageSize,
                                   combinationPage, combinationHasMore);
                if (args.isReset && !args.keepOffset) scrollTo(combinationLsScrollCtrl, 0, "combinationLsScrollCtrl");
            } else {
                combinationLs.clear();
                combinationGoodsMap.clear();
                combinationHasMore = false;
            }
            emit changed();
            done.resolve(r ? std::optional<BaseApiModel>(BaseApiModel{.code = r->code, .msg = r->msg}) : std::nullopt);
        });
    return done.future();
}

Future<Result<BaseApiModelEx<GoodsCombinationDetailModel>>> StoreGoodsNotifier::combinationDetailGet(qint64 id) {
    Promise<Result<BaseApiModelEx<GoodsCombinationDetailModel>>> done;
    api_.storeCombinationDetailGet(id).then(
        this, [this, done, id](const Result<BaseApiModelEx<GoodsCombinationDetailModel>>& r) {
            if (r && r->code == 0 && r->data) {
                combinationGoodsMap[id] = r->data->data.goodsInfo;
                emit changed();
            }
            done.resolve(r);
        });
    return done.future();
}

Future<Result<BaseApiModelEx<BasePostModel>>> StoreGoodsNotifier::combinationCreate(const GoodsCombinationStruct& group) {
    Promise<Result<BaseApiModelEx<BasePostModel>>> done;
    api_.storeCombinationCreate({.data = group}).then(this, [this, done](const Result<BaseApiModelEx<BasePostModel>>& r) {
        if (r && r->code == 0) {
            toast(t().goods.storeGoods.notifier.toasts.newCreateSuccess);
            combinationListGet({.isReset = true, .keywords = QString(), .status = -1});
        }
        done.resolve(r);
    });
    return done.future();
}

namespace {

Future<Result<BaseApiModel>> storeGoodsGroupEdit(QObject* receiver, const Future<Result<BaseApiModel>>& call,
                                                 std::function<void()> then) {
    Promise<Result<BaseApiModel>> done;
    call.then(receiver, [done, then](const Result<BaseApiModel>& r) {
        if (r && r->code == 0) then();
        done.resolve(r);
    });
    return done.future();
}

}  // namespace

Future<Result<BaseApiModel>> StoreGoodsNotifier::combinationUpdate(const GoodsCombinationStruct& group) {
    return storeGoodsGroupEdit(this, api_.storeCombinationUpdate({.data = group}), [this] {
        toast(t().goods.storeGoods.notifier.toasts.saveSuccess);
        combinationListGet({.isReset = true, .keepOffset = true});
    });
}

Future<Result<BaseApiModel>> StoreGoodsNotifier::combinationDelete(qint64 id) {
    return storeGoodsGroupEdit(this, api_.storeCombinationDelete(id), [this] {
        toast(t().goods.storeGoods.notifier.toasts.deleteSuccess);
        combinationListGet({.isReset = true});
    });
}

Future<Result<BaseApiModel>> StoreGoodsNotifier::combinationStatusChange(qint64 id, std::optional<qint64> currentStatus) {
    const qint64 status = currentStatus == 1 ? 0 : 1;
    return storeGoodsGroupEdit(this, api_.storeCombinationStatusChange({id}, status), [this, status] {
        toast(status == 1 ? t().goods.storeGoods.notifier.toasts.enableSuccess
                          : t().goods.storeGoods.notifier.toasts.disableSuccess);
        combinationListGet({.isReset = true, .keepOffset = true});
    });
}

// ---- sort mode

void StoreGoodsNotifier::setSortState(bool on) {
    sortMap.clear();
    sortState = on;
    goodsPageSize = on ? kSortPageSize : kPageSize;
    const auto first = std::find_if(goodsCateOpts.begin(), goodsCateOpts.end(),
                                    [](const goods::FilterSubTabOpt& o) { return o.id != -1; });
    categoryId = on && first != goodsCateOpts.end() ? first->id : -1;
    goodsKeywords.clear();
    goodsType = -1;
    goodsState = -1;
    // A first category with sub-categories is loaded when the goods tab
    // selects its first sub-category; without one the list loads here.
    if (first == goodsCateOpts.end() || !first->hasChildren() || !on) goodsListGet({.isReset = true});
    emit changed();
}

void StoreGoodsNotifier::setGoodsSort(qint64 position, qsizetype index) {
    if (index < 0 || index >= goodsLs.size()) return;
    QList<Json::Object> rows = std::move(goodsLs);
    sortMap.take(categoryId);  // unshare, so the move does not copy the rows
    storeGoodsMove(rows, position, index);
    goodsLs = std::move(rows);
    sortMap.set(categoryId, goodsLs);
    emit changed();
}

void StoreGoodsNotifier::setBottom() {
    const bool brand = brandScope();
    QList<Json::Object> rows = goodsLs;
    // Brand rows carry their state in "status" (0 off sale), the store's own
    // in "disabled" (not 0 off sale).
    const bool moved = storeGoodsBottom(rows, [brand](const Json::Object& row) {
        return brand ? storeGoodsRowInt(row, u"status", 1) : (storeGoodsRowInt(row, u"disabled", 1) != 0 ? 0 : 1);
    });
    if (moved) {
        goodsLs = std::move(rows);
        sortMap.set(categoryId, goodsLs);
    }
    emit changed();
}

void StoreGoodsNotifier::goodsPosition(const QString& name) {
    for (qsizetype i = 0; i < goodsLs.size(); ++i)
        if (storeGoodsRowText(goodsLs[i], u"name") == name)
            return scrollTo(goodsListScrollCtrl, int(i * kRowHeight), "goodsListScrollCtrl");
}

template <typename Rows>
Future<bool> StoreGoodsNotifier::saveOrders(const Rows& requests) {
    Promise<bool> done;
    if (requests.isEmpty()) {
        toast(t().goods.storeGoods.notifier.toasts.noSortChange);
        done.resolve(false);
        return done.future();
    }
    // One request after another, each group whatever the one before was
    // answered. "Saved" and the way out of sort mode follow only when every
    // group was taken: after a refusal (its toast is the client's) the
    // changes stay to be saved again instead of being dropped as saved.
    auto step = std::make_shared<std::function<void(qsizetype, bool)>>();
    QPointer<StoreGoodsNotifier> self(this);
    *step = [self, requests, done, step](qsizetype i, bool allTaken) {
        if (!self) return;
        if (i == requests.size()) {
            if (allTaken) self->toast(t().goods.storeGoods.notifier.toasts.saveSuccess);
            done.resolve(allTaken);
            *step = nullptr;
            return;
        }
        requests[i]().then(self, [step, i, allTaken](const Result<BaseApiModel>& r) {
            (*step)(i + 1, allTaken && r && r->code == 0);
        });
    };
    (*step)(0, true);
    return done.future();
}

Future<bool> StoreGoodsNotifier::saveSort() {
    QList<std::function<Future<Result<BaseApiModel>>()>> requests;
    for (qint64 key : sortMap.keys()) {
        const auto* rows = std::get_if<QList<Json::Object>>(sortMap.find(key));
        if (!rows) continue;
        QList<qint64> ids;
        for (const Json::Object& row : *rows)
            for (const auto& [k, v] : row)
                if (k == u"id" && v.isInt()) ids.append(v.toInt());
        requests.append([this, key, ids] { return api_.updateGoodsIdsSort(key, ids); });
    }
    Promise<bool> done;
    saveOrders(requests).then(this, [this, done](bool ok) {
        if (ok) setSortState(false);
        done.resolve(ok);
    });
    return done.future();
}

void StoreGoodsNotifier::setCateSortState(bool on) {
    sortMap.clear();
    sortState = on;
    categoryId = -1;
    cateKeywords.clear();
    goodsCateGet(true);
    emit changed();
}

QList<GoodsCategoryListStruct> StoreGoodsNotifier::cateSortRows() const {
    if (categoryId == -1) return goodsCateTree;
    for (const GoodsCategoryListStruct& c : goodsCateTree)
        if (c.id == categoryId) return c.children;
    return goodsCateTree;
}

void StoreGoodsNotifier::setCateSort(qint64 position, qsizetype index, const std::function<void()>& callback) {
    QList<GoodsCategoryListStruct> tree = goodsCateTree;
    if (categoryId == -1) {
        if (!storeGoodsMove(tree, position, index)) return;
        sortMap.set(-1, tree);
    } else {
        auto it = std::find_if(tree.begin(), tree.end(), [this](const GoodsCategoryListStruct& c) { return c.id == categoryId; });
        if (it == tree.end() || !storeGoodsMove(it->children, position, index)) return;
        sortMap.set(categoryId, it->children);
    }
    goodsCateTree = std::move(tree);
    if (callback) callback();
}

void StoreGoodsNotifier::setCateBottom(const std::function<void()>& callback) {
    QList<GoodsCategoryListStruct> tree = goodsCateTree;
    auto status = [](const GoodsCategoryListStruct& c) { return c.status; };
    if (categoryId == -1) {
        if (!storeGoodsBottom(tree, status)) return;
        sortMap.set(-1, tree);
        goodsCateTree = std::move(tree);
        if (callback) callback();
        return;
    }
    auto it = std::find_if(tree.begin(), tree.end(), [this](const GoodsCategoryListStruct& c) { return c.id == categoryId; });
    if (it == tree.end() || !storeGoodsBottom(it->children, status)) return;
    sortMap.set(categoryId, it->children);
    goodsCateTree = std::move(tree);
    if (callback) callback();
    emit changed();
}

Future<bool> StoreGoodsNotifier::saveCateSort() {
    QList<std::function<Future<Result<BaseApiModel>>()>> requests;
    for (qint64 key : sortMap.keys()) {
        const auto* rows = std::get_if<QList<GoodsCategoryListStruct>>(sortMap.find(key));
        if (!rows) continue;
        QList<qint64> ids;
        for (const GoodsCategoryListStruct& c : *rows)
            if (c.id) ids.append(*c.id);
        requests.append([this, ids] { return api_.batchSetDisplayOrder(ids); });
    }
    Promise<bool> done;
    saveOrders(requests).then(this, [this, done](bool ok) {
        if (ok) setCateSortState(false);
        done.resolve(ok);
    });
    return done.future();
}

void StoreGoodsNotifier::catePosition(const QString& name) {
    const QList<GoodsCategoryListStruct> rows = cateSortRows();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return scrollTo(goodsCateScrollCtrl, int(i * kRowHeight), "goodsCateScrollCtrl");
}

void StoreGoodsNotifier::setIngredientSortState(bool on) {
    sortMap.clear();
    sortState = on;
    const auto first = std::find_if(ingredientCateOpts.begin(), ingredientCateOpts.end(),
                                    [](const goods::FilterSubTabOpt& o) { return o.id != -1; });
    ingredientCateId = on && first != ingredientCateOpts.end() ? first->id : -1;
    ingredientKeywords.clear();
    ingredientListGet({.isReset = true});
    emit changed();
}

void StoreGoodsNotifier::setIngredientSort(qint64 position, qsizetype index) {
    if (index < 0 || index >= ingredientLs.size()) return;
    QList<GoodsIngredientListStruct> rows = std::move(ingredientLs);
    sortMap.take(ingredientCateId);
    storeGoodsMove(rows, position, index);
    ingredientLs = std::move(rows);
    sortMap.set(ingredientCateId, ingredientLs);
    emit changed();
}

Future<bool> StoreGoodsNotifier::saveIngredientSort() {
    QList<std::function<Future<Result<BaseApiModel>>()>> requests;
    for (qint64 key : sortMap.keys()) {
        const auto* rows = std::get_if<QList<GoodsIngredientListStruct>>(sortMap.find(key));
        if (!rows) continue;
        QList<GoodsIngredientSetDisplayOrderItem> items;
        for (qsizetype i = 0; i < rows->size(); ++i)
            items.append({.displayOrder = i + 1, .id = (*rows)[i].id.value_or(0)});
        requests.append([this, items] { return api_.setIngredientDisplayOrder(items); });
    }
    Promise<bool> done;
    saveOrders(requests).then(this, [this, done](bool ok) {
        if (ok) setIngredientSortState(false);
        done.resolve(ok);
    });
    return done.future();
}

void StoreGoodsNotifier::ingredientPosition(const QString& name) {
    for (qsizetype i = 0; i < ingredientLs.size(); ++i)
        if (ingredientLs[i].name == name)
            return scrollTo(ingredientLsScrollCtrl, int(i * kRowHeight), "ingredientLsScrollCtrl");
}

}  // namespace kelo

#include "moc_notifier_store_goods.cpp"
